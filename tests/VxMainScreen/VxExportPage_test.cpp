// The song exports on a fake widget host and a fake engine: the save dialogs, the file names, the
// remembered folders, the audio export's wait box and task, and the outcome boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "VxExportPage.h"
#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLogCapture.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxServerTasks.h"
#include "VxTune.h"

namespace {

using namespace std::chrono_literals;

// Fixture that puts the real core, task workers and export page on top of fake ports. The tests
// act as the export pane, the user and the main loop at once: they call the page, press the fake
// host's buttons and step the scheduler by hand, then read the popups and the calls the fakes
// recorded.
class Export : public ::testing::Test {
 protected:
  Export() {
    mCore = std::make_unique<VxScreenCore>(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp);
    mWorkers = std::make_unique<VxServerTasks>(
        *mCore,
        VxServerTaskPorts{mFakes.mCurrentSong, mFakes.mCatalogue, mFakes.mNews, mFakes.mExport, mFakes.mAccount,
                          mFakes.mBrowse, mFakes.mCommunitySong, *mFakes.mBrowse.mHub},
        mNews);
    mPage = std::make_unique<VxExportPage>(*mCore, mFakes.mHelp, mFakes.mCurrentSong, mFakes.mExport, mFakes.mExport);
    // The audio export runs as a task of these workers, so the page registers with them before any
    // test saves.
    mPage->RegisterTasks(*mWorkers);
    // With no song the dialogs do not open, so every test starts with an empty tune; the first
    // test takes it away to show the refusal.
    mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
  }
  // Drops the core while the page and the workers still exist. By member order alone it would go
  // after them. Their own destructors therefore run when the core is already gone and must not use
  // it.
  ~Export() override { mCore.reset(); }

  // Steps the scheduler until nothing is pending, running or waiting to be collected. The finished
  // state counts too, because a task that has ended still needs a step to deliver its outcome. The
  // sleep gives the worker thread time. The limit of 100000 rounds, at least five seconds, keeps a
  // stuck task from hanging the run; reaching it reports nothing here, so the expectations that
  // follow have to fail.
  void RunAllTasks() {
    VxTaskScheduler& tasks = mCore->Tasks();
    for (int i = 0; i < 100000 && (tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()); ++i) {
      mCore->RunSchedulerStep();
      std::this_thread::sleep_for(50us);
    }
  }
  // The popups still open, top last.
  std::vector<VxFakeWidgetHost::Popup*> Open() {
    std::vector<VxFakeWidgetHost::Popup*> open;
    for (const VxPopupId id : mHost.OpenPopups()) open.push_back(mHost.FindPopup(id));
    return open;
  }
  // Returns a placeholder when there is no popup or the top one is of another kind, so a failed
  // comparison prints what was there instead of crashing on a null pointer.
  std::string TopMessage() {
    const auto open = Open();
    if (open.empty()) return "(none)";
    const auto* box = std::get_if<VxMessageBoxContent>(&open.back()->mRequest.mContent);
    return box ? box->mMessage : "(not a message box)";
  }
  // Opens a dialog and saves from it as its pane would.
  void SaveMidi(const std::string& aFolder, const std::string& aName) {
    mPage->OpenMidiExportDialog();
    mPage->ExportMidiFile(aFolder, aName);
  }
  // Returns with the audio export only queued. The fake engine is called, and the outcome box
  // appears, once the caller steps the scheduler.
  void SaveAudio(const std::string& aFolder, const std::string& aName, const std::string& aPattern,
                 const VxJson& aOptions = VxJson::object()) {
    mPage->OpenAudioExportDialog();
    mPage->ExportAudioFile(aFolder, aName, aPattern, aOptions);
  }

  VxLogCapture mLog;
  // The declaration order matters: the host and the fakes are handed to the core, the workers and
  // the page, so they are built before them and destroyed after them. The same holds for the news
  // panel and the workers.
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  std::unique_ptr<VxScreenCore> mCore;
  VxFakeNewsPanel mNews;  // the news panel of the workers
  std::unique_ptr<VxServerTasks> mWorkers;
  std::unique_ptr<VxExportPage> mPage;
};

}  // namespace

TEST_F(Export, TheDialogsOpenOnlyWithASongInTheRememberedOrHomeFolder) {
  mFakes.mCurrentSong.mSong.reset();
  mPage->OpenMidiExportDialog();
  mPage->OpenAudioExportDialog();
  EXPECT_TRUE(mHost.OpenPopups().empty());

  mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
  mPage->OpenMidiExportDialog();
  ASSERT_EQ(Open().size(), 1u);
  // This refers into the open popup, so it is read before that popup is closed below.
  const VxPopupRequest& request = Open().back()->mRequest;
  EXPECT_EQ(request.mTitle, "Save Song as MIDI");
  EXPECT_EQ(request.mSize, (VxPopupSize{false, 680, 660}));
  ASSERT_TRUE(std::holds_alternative<VxWidgetContent>(request.mContent));
  // Each dialog shows its help topic, which stays the page's topic.
  EXPECT_EQ(mFakes.mHelp.mHelpKeys, std::vector<std::string>{"global-export-midi-pro!"});
  mCore->CloseTopPopup();

  mPage->OpenAudioExportDialog();
  EXPECT_EQ(Open().back()->mRequest.mTitle, "Save Song as Audio");
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "global-export-audio-pro!");
  EXPECT_TRUE(mFakes.mHelp.mPassingHelpKeys.empty());
  // Cancelling remembers nothing and queues nothing.
  mCore->CloseTopPopup();
  EXPECT_EQ(mFakes.mExport.mAudioExportFolder, "");
  EXPECT_FALSE(mCore->Tasks().HasPendingTasks());
}

TEST_F(Export, MidiFileNamesGetTheirExtension) {
  // The ending is compared with case: "song.mid" and "song.midi" stay as typed, while "song.MID"
  // does not count as having one and becomes "song.MID.mid".
  const std::pair<const char*, const char*> cases[] = {{"song", "song.mid"},
                                                       {"song.mid", "song.mid"},
                                                       {"song.midi", "song.midi"},
                                                       {"song.MID", "song.MID.mid"},
                                                       {"song.txt", "song.txt.mid"}};
  for (const auto& [typed, written] : cases) {
    // Clearing the record each round lets the comparison demand exactly one engine call per save.
    mFakes.ClearPlayerCalls();
    SaveMidi("/tmp/out", typed);
    RunAllTasks();
    EXPECT_EQ(mFakes.PlayerCalls(), (std::vector<std::string>{std::string("midi /tmp/out/") + written})) << typed;
    mCore->CloseTopPopup();
  }
}

TEST_F(Export, AudioFileNamesTakeTheFirstPatternOfTheType) {
  struct Case {
    const char* typed;
    const char* pattern;
    const char* written;
  };
  // The ending comes from the pattern, not from the typed name. "*.*" and an empty pattern fall
  // back to wav, so "song.flac" under "*.*" becomes "song.flac.wav". A related ending is not
  // accepted either: "song.aif" under "*.aiff" becomes "song.aif.aiff".
  const Case cases[] = {{"song", "*.wav", "song.wav"},         {"song.wav", "*.wav", "song.wav"},
                        {"song.WAV", "*.wav", "song.WAV.wav"}, {"song.flac", "*.*", "song.flac.wav"},
                        {"song", "*.aiff", "song.aiff"},       {"song.aif", "*.aiff", "song.aif.aiff"},
                        {"song", "*.oga", "song.oga"},         {"song", "", "song.wav"}};
  for (const Case& c : cases) {
    mFakes.ClearPlayerCalls();
    SaveAudio("/tmp/out", c.typed, c.pattern);
    RunAllTasks();
    EXPECT_EQ(mFakes.PlayerCalls(), (std::vector<std::string>{std::string("audio /tmp/out/") + c.written}))
        << c.typed << " " << c.pattern;
    mCore->CloseTopPopup();
  }
  // A folder ending in a separator keeps it.
  mFakes.ClearPlayerCalls();
  // The joining slash is added regardless: "/" plus "/" plus "song.wav" gives "//song.wav".
  SaveAudio("/", "song", "*.wav");
  RunAllTasks();
  EXPECT_EQ(mFakes.PlayerCalls(), (std::vector<std::string>{"audio //song.wav"}));
}

TEST_F(Export, TheAudioExportRunsBehindAWaitBoxAndSaysItIsDone) {
  const VxJson options{{"quality", 0.8}};
  SaveAudio("/tmp/out", "song", "*.flac", options);
  // The dialog is closed, the wait box shows, the folder is remembered.
  ASSERT_EQ(Open().size(), 1u);
  // Asserted rather than expected, because std::get on the next line throws if the popup holds
  // other content.
  ASSERT_TRUE(std::holds_alternative<VxWaitBoxContent>(Open().back()->mRequest.mContent));
  EXPECT_EQ(std::get<VxWaitBoxContent>(Open().back()->mRequest.mContent).mMessage, "Exporting audio...");
  EXPECT_EQ(mFakes.mExport.mAudioExportFolder, "/tmp/out");
  EXPECT_TRUE(mLog.Contains("Filename is /tmp/out/song.flac"));
  RunAllTasks();
  ASSERT_EQ(Open().size(), 1u);
  EXPECT_EQ(TopMessage(), "The Audio file was saved successfully");
  // The options reach the engine unchanged, and the list of one shows that it was called once.
  EXPECT_EQ(mFakes.mExport.AudioExportOptions(), (std::vector<VxJson>{options}));
  // The box's button closes it.
  mHost.PressMessageButton(Open().back()->mId);
  EXPECT_TRUE(mHost.OpenPopups().empty());
}

TEST_F(Export, ClosingDuringAnAudioExportAsksAndACancelStopsTheExportBeforeTheWindowCloses) {
  // While this is set, the fake's export keeps running until it is stopped and then answers with
  // this code. Otherwise it could end by itself before the questions are answered.
  mFakes.mExport.mAudioExportUntilStopped = 52907316;  // as a render that was stopped answers
  int closes = 0;
  auto close = [&closes] { ++closes; };
  EXPECT_FALSE(mPage->IsAudioExportRunning());
  SaveAudio("/tmp/out", "song", "*.wav");
  // One step takes the task from pending to running.
  mCore->RunSchedulerStep();  // the export starts
  ASSERT_TRUE(mCore->Tasks().HasRunningTask());
  ASSERT_TRUE(mPage->IsAudioExportRunning());

  // "Continue export": the question goes, the export and the window stay.
  mPage->AskBeforeClosingDuringExport(close);
  // The wait box stays underneath and the question lies on top, so back() is the question.
  ASSERT_EQ(Open().size(), 2u);
  const auto* question = std::get_if<VxConfirmationContent>(&Open().back()->mRequest.mContent);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->mCancelCaption, "Continue export");
  EXPECT_EQ(question->mOkCaption, "Cancel export");
  EXPECT_FALSE(question->mOkIsSafe) << "continuing is the safe answer";
  mHost.PressCancel(Open().back()->mId);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(mPage->IsAudioExportRunning());
  for (int i = 0; i < 20; ++i) mCore->RunSchedulerStep();
  EXPECT_TRUE(mCore->Tasks().HasRunningTask()) << "the export goes on";

  // "Cancel export": the export is stopped, the window closes, and no box says anything afterwards.
  mPage->AskBeforeClosingDuringExport(close);
  mHost.PressOk(Open().back()->mId);
  // The window closes on the button press itself, with no scheduler step in between. The stopped
  // task is only collected afterwards by RunAllTasks, and its nonzero code must not bring up a
  // failure box.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(mPage->IsAudioExportRunning());
  RunAllTasks();
  EXPECT_TRUE(mHost.OpenPopups().empty()) << TopMessage();
  EXPECT_TRUE(mLog.Contains("The audio export was cancelled."));

  // The next export is an export like any other.
  mFakes.mExport.mAudioExportUntilStopped.reset();
  SaveAudio("/tmp/out", "again", "*.wav");
  // True before any scheduler step: an export counts as running from the save on, not from the
  // start of its task. It also shows that the earlier cancel leaves nothing behind.
  EXPECT_TRUE(mPage->IsAudioExportRunning());
  RunAllTasks();
  EXPECT_EQ(TopMessage(), "The Audio file was saved successfully");
}

TEST_F(Export, TheQuestionAboutTheRunningExportGoesWhenTheExportEnds) {
  int closes = 0;
  // No stop code is set here, so the fake's export ends by itself while the question is still
  // open.
  SaveAudio("/tmp/out", "song", "*.wav");
  mCore->RunSchedulerStep();  // the export starts
  ASSERT_TRUE(mPage->IsAudioExportRunning());
  mPage->AskBeforeClosingDuringExport([&closes] { ++closes; });
  // Asking again while the question is open must not stack a second one, or one would outlive the
  // answer to the other.
  mPage->AskBeforeClosingDuringExport([&closes] { ++closes; });
  ASSERT_EQ(Open().size(), 2u) << "the wait box and one question";
  RunAllTasks();
  // Only the outcome is left; nothing was closed, and a close asks no more.
  ASSERT_EQ(Open().size(), 1u);
  EXPECT_EQ(TopMessage(), "The Audio file was saved successfully");
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(mPage->IsAudioExportRunning());
}

TEST_F(Export, FailuresShowTheirCodeAndTheFolderIsRememberedAnyway) {
  // A nonzero result means failure. The box joins the code with a reason looked up on disk, so
  // this test relies on the folder below not existing.
  mFakes.mExport.mAudioExportResult = 74198263;
  SaveAudio("/tmp/vx-export-elsewhere", "song", "*.sd2");
  RunAllTasks();
  EXPECT_EQ(TopMessage(), "Operation failed. Error 74198263. The folder /tmp/vx-export-elsewhere does not exist.");
  EXPECT_EQ(mFakes.mExport.mAudioExportFolder, "/tmp/vx-export-elsewhere");
  EXPECT_EQ(Open().size(), 1u);  // the wait box is gone

  mCore->CloseTopPopup();
  mFakes.mExport.mMidiExportResult = 10002;
  // The folder exists this time, so the text speaks of the file instead. MIDI has a remembered
  // folder of its own, and its outcome is there without running any task.
  SaveMidi("/tmp", "song");
  EXPECT_EQ(mFakes.mExport.mMidiExportFolder, "/tmp");
  EXPECT_EQ(TopMessage(), "Operation failed. Error 10002. The file /tmp/song.mid was not written.");
  EXPECT_EQ(Open().size(), 1u);
}

// A server too busy for the render or the MIDI of an export (the engine answers VX_SERVER_BUSY): the
// program says so in its own words.
TEST_F(Export, AServerTooBusyForTheExportIsToldInTheProgramsOwnWords) {
  mFakes.mExport.mAudioExportResult = VX_SERVER_BUSY;
  SaveAudio("/tmp", "song", "*.wav");
  RunAllTasks();
  // The busy text replaces the whole failure message: no code, no path.
  EXPECT_EQ(TopMessage(), VX_TEXT_SERVER_BUSY);
  mCore->CloseTopPopup();
  mFakes.mExport.mMidiExportResult = VX_SERVER_BUSY;
  SaveMidi("/tmp", "song");
  EXPECT_EQ(TopMessage(), VX_TEXT_SERVER_BUSY);
  EXPECT_EQ(Open().size(), 1u);
}

TEST_F(Export, AFailureNamesTheFileAndWhatIsKnownOfTheReason) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vx-export-reasons-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string plainFile = (folder / "not-a-folder").string();
  std::ofstream(plainFile) << "x";
  const std::string written = (folder / "song.mid").string();
  struct Case {
    std::int64_t code;
    std::string path;
    std::string message;
  };
  // The state of the folder on disk chooses the reason. A missing folder, or a plain file in its
  // place, is named as such. When the folder is in order the code decides: the write failure says
  // "could not be written", another code such as 10004 says "was not written".
  const Case cases[] = {
      {VX_TUNE_EXPORT_WRITE_FAILED, written,
       "Operation failed. Error 34109896. The file " + written + " could not be written."},
      {10004, written, "Operation failed. Error 10004. The file " + written + " was not written."},
      {VX_TUNE_EXPORT_WRITE_FAILED, plainFile + "/song.mid",
       "Operation failed. Error 34109896. " + plainFile + " is not a folder."},
      {VX_TUNE_EXPORT_WRITE_FAILED, (folder / "gone" / "song.wav").string(),
       "Operation failed. Error 34109896. The folder " + (folder / "gone").string() + " does not exist."},
  };
  for (const Case& c : cases) EXPECT_EQ(VxExportPage::ExportFailureText(c.code, c.path), c.message);
  // The cases look at the disk, so the folder stays until all have run. EXPECT_EQ does not leave
  // the test, so this cleanup also happens after a mismatch.
  std::filesystem::remove_all(folder);
}

TEST_F(Export, AnExportThatRaisesEndsWithTheFailureBoxAllTheSame) {
  // The exception is thrown inside the task. It arrives as the code VX_TASK_WORKER_FAILED, and its
  // own text "render crashed" is not shown to the user.
  mFakes.mExport.mOnAudioExport = [](const std::string&) { throw std::runtime_error("render crashed"); };
  SaveAudio("/tmp/vx-export-nowhere", "song", "*.wav");
  RunAllTasks();
  EXPECT_EQ(TopMessage(), "Operation failed. Error " + std::to_string(VX_TASK_WORKER_FAILED) +
                              ". The folder /tmp/vx-export-nowhere does not exist.");
  // The wait box has to go on this path too, or it would stay open under the failure box.
  EXPECT_EQ(Open().size(), 1u);
}

TEST_F(Export, TheMidiExportIsWrittenAtOnceAndSaysItIsDone) {
  SaveMidi("/tmp/out", "song");
  // No wait box and no task: the file is written before the save returns.
  EXPECT_FALSE(mCore->Tasks().HasPendingTasks());
  // One popup means the save dialog has closed and only the outcome box is left.
  ASSERT_EQ(Open().size(), 1u);
  EXPECT_EQ(TopMessage(), "The MIDI file was saved successfully");
  EXPECT_EQ(mFakes.PlayerCalls(), (std::vector<std::string>{"midi /tmp/out/song.mid"}));
}
