// The start-up steps and the main-screen setup on the fake widget host and the fake engine: the phase
// trace of a start, the missing-library message and the download dialog's two endings, the start-up
// error box, a failed library check, the cached news, the user settings path; the setup's dialogs,
// pack lists, help panel and help topic, and the help panel toggle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "VxBlankA.h"
#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLog.h"
#include "VxLogCapture.h"
#include "VxPhrasePage.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxScreenSetup.h"
#include "VxStartupPhases.h"
#include "VxSynthDriver.h"

namespace {

using namespace std::chrono_literals;

// The records that a library check finds missing (the first n of the catalogue).
VxLibraryCheck Missing(std::size_t aCount) {
  // The leading 0 is the result code, so the check itself succeeded and only the list tells what
  // is missing. The iterator arithmetic has no bounds check, so aCount must not exceed the size of
  // the catalogue; the tests ask for 2 and 3.
  return {0, std::vector<VxCatalogueRecord>(VX_LIBRARY_CATALOGUE.begin(), VX_LIBRARY_CATALOGUE.begin() + aCount)};
}

// The pages the setup fills, each writing its name into one log when it is filled: "recent", "path",
// "community", "shown" / "nothing shown", "soundfonts".
struct SetupCalls {
  // Like its siblings below, it overrides a single call, runs the plain fake's version first so
  // that the fake's own bookkeeping still happens, and then adds its word to the shared log.
  class RecentRows : public VxLoggedFake<VxFakeRecentProjectRows> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void RedrawRecentProjects(const std::string& aOpenedPath) override {
      VxFakeRecentProjectRows::RedrawRecentProjects(aOpenedPath);
      Log("recent");
    }
  };
  class Project : public VxLoggedFake<VxFakeProjectFiles> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void RedrawProjectPath() override {
      VxFakeProjectFiles::RedrawProjectPath();
      Log("path");
    }
  };
  class SongPages : public VxLoggedFake<VxFakeCommunitySongPages> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void ResetSongPages() override {
      VxFakeCommunitySongPages::ResetSongPages();
      Log("community");
    }
  };
  class NoteView : public VxLoggedFake<VxFakeNoteView> {
   public:
    using VxLoggedFake::VxLoggedFake;
    // A null source is a valid call that clears the view. It gets its own word in the log, so a
    // test can tell clearing from showing.
    void ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) override {
      VxFakeNoteView::ShowInNoteViewWithSelectors(aShown);
      Log(aShown ? "shown" : "nothing shown");
    }
  };
  class Soundfonts : public VxLoggedFake<VxFakeSoundfontRows> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void RedrawSoundfontList() override {
      VxFakeSoundfontRows::RedrawSoundfontList();
      Log("soundfonts");
    }
  };

  // Has to stay the first member: the fakes below are bound to it in their initializers, and
  // members are built in declaration order.
  std::vector<std::string> mLog;
  RecentRows mRecentProjects{mLog};
  Project mProject{mLog};
  SongPages mSongPages{mLog};
  NoteView mNoteView{mLog};
  Soundfonts mSoundfonts{mLog};
};

// Wires the real core, start-up phases, song edits, phrase page and setup to fakes. A test sets
// the fakes' answers, queues a step, drives it with RunTasks and then reads the phase, the popups
// and the counters. Nothing runs by itself between those calls.
class StartupPages : public ::testing::Test {
 protected:
  // mStartup gets a null download dialog, so missing files end in a message box here; the test of
  // the dialog builds its own objects. The check lambda reads the fixture's fields only when the
  // queued check runs, so a test may set them at any time before RunTasks.
  StartupPages()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mStartup(mCore, mFakes.mStartup, mFakes.mStartup, mFakes.mNews, nullptr, mMidiInput, mNewsPanel,
                 "/opt/tuvora/0.9.1",
                 [this](const std::string& aFolder) {
                   // Noted before the possible throw, so the folder is known even for a check that
                   // raises.
                   mCheckedFolder = aFolder;
                   if (mCheckThrows) throw std::runtime_error("disk gone");
                   return mCheckResult;
                 }),
        mEdits(mCore, VxSongEditPorts{mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mProject},
               mTransport),
        mPhrase(mCore,
                VxPhrasePagePorts{mFakes.mHelp, mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mPhrase},
                mTransport, mEdits),
        mSetup(mCore, mFakes.mSession, mFakes.mHelp, mFakes.mHelp, mFakes.mLibrary, mSetupCalls.mNoteView, mPhrase,
               mAccount, mSetupCalls.mRecentProjects, mSetupCalls.mProject, mSetupCalls.mSongPages,
               mSetupCalls.mSoundfonts, mStartup) {}

  // Runs scheduler steps until no task is pending, running or waiting for its handler.
  void RunTasks() {
    // The limit turns a task that never ends into failed expectations after ten seconds instead of
    // a test run that hangs.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The three states have to be asked together. A task whose work is done still waits for its
    // handler, and it is handlers that move the phase or open a box; stopping once nothing is
    // pending or running could leave before that.
    while ((mCore.Tasks().HasPendingTasks() || mCore.Tasks().HasRunningTask() || mCore.Tasks().HasFinishedTask()) &&
           std::chrono::steady_clock::now() < deadline) {
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(1ms);
    }
  }
  int Phase() const { return mStartup.Phase(); }
  // The text of the message box opened last (empty when none).
  std::string LastBoxText() {
    // Searches from the newest popup back and skips those with other content, such as a widget
    // dialog. It does not look at whether a popup is still open, so tests check OpenPopups
    // separately for that.
    for (auto it = mHost.mPopups.rbegin(); it != mHost.mPopups.rend(); ++it) {
      if (const auto* box = std::get_if<VxMessageBoxContent>(&it->mRequest.mContent)) return box->mMessage;
    }
    return {};
  }

  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  // Declared after the host and the fakes it is built on, and before the pages that use it.
  // Destruction runs in reverse, so the pages go first and never outlive what they refer to.
  VxScreenCore mCore;
  // What start-up and the setup ask of the other pages.
  VxFakeMidiInputSink mMidiInput;
  VxFakeNewsPanel mNewsPanel;
  VxFakeSongTransport mTransport;
  VxFakeAccountEntry mAccount;
  SetupCalls mSetupCalls;
  // By default the check succeeds and finds nothing missing, so a test that does not touch these
  // fields gets a start that goes on.
  VxLibraryCheck mCheckResult{0, {}};
  bool mCheckThrows = false;
  std::string mCheckedFolder;
  // Comes after the three check fields because its lambda uses them through the fixture. mEdits,
  // mPhrase and mSetup follow in the order in which each is passed to the next.
  VxStartupPhases mStartup;
  VxSongEditService mEdits;
  VxPhrasePage mPhrase;
  VxScreenSetup mSetup;
};

TEST_F(StartupPages, AStartWithEveryFileRunsThePhasesToTheMainWindow) {
  mFakes.mNews.mNewsCount = 10;
  mStartup.QueueLibraryCheck();
  RunTasks();
  EXPECT_EQ(Phase(), VX_STARTUP_PREPARE);
  // The version folder handed to the constructor is /opt/tuvora/0.9.1; its parent is the data
  // folder, and the library lies in that parent, beside the versions.
  EXPECT_EQ(mCheckedFolder, "/opt/tuvora/library");
  EXPECT_EQ(mFakes.mStartup.GetDataFolder(), "") << "the data folder does not exist here: the engine keeps none";
  EXPECT_EQ(mStartup.SettingsFilePath(), "/opt/tuvora/settings.bin");

  // The check has left the phase at VX_STARTUP_PREPARE. The test resets it and queues the engine
  // step by hand, so the two steps are examined one at a time.
  mStartup.SetPhase(VX_STARTUP_IDLE);
  mStartup.QueueEnginePreparation();
  RunTasks();
  EXPECT_EQ(Phase(), VX_STARTUP_MAINWINDOW);
  EXPECT_GT(mNewsPanel.mRedraws.load(), 0);
  EXPECT_EQ(mFakes.mStartup.mManagerPreparations.load(), 1);
  EXPECT_EQ(mNewsPanel.mNewsCount.load(), 10);
  // This 7 belongs to the count of 10 set at the top of the test; whoever changes one has to work
  // out the other again.
  EXPECT_EQ(mNewsPanel.mFirstNewsShown.load(), 7);
  EXPECT_TRUE(mHost.OpenPopups().empty());
}

TEST_F(StartupPages, TheMidiInputReachesThePhrasePageUntilTheScreenGoesAway) {
  mStartup.QueueEnginePreparation();
  RunTasks();
  ASSERT_TRUE(mFakes.mStartup.mMidiInput);
  VxMidiInputEvent event;
  EXPECT_FALSE(mFakes.mStartup.mMidiInput(event)) << "no handler yet: the event is not taken";
  // The refused event above may have been counted already, so the count starts again. The 1
  // expected at the end is then the event that was taken, and proves that the one sent after
  // closing did not reach the sink.
  mMidiInput.mEvents = 0;
  mMidiInput.mPlayEvents = true;
  EXPECT_TRUE(mFakes.mStartup.mMidiInput(event));
  // The engine keeps its callback after this call. Closing only cuts the way to the sink, so a
  // late event is answered with false.
  mStartup.CloseMidiInput();
  EXPECT_FALSE(mFakes.mStartup.mMidiInput(event));
  EXPECT_EQ(mMidiInput.mEvents.load(), 1);
}

TEST_F(StartupPages, MissingFilesWithoutTheDownloadDialogAreNamedAndClosingEnds) {
  // Has to exist before the tasks run, since the lines looked for below are written during the
  // steps.
  VxLogCapture log;
  mCheckResult = Missing(2);
  mStartup.QueueLibraryCheck();
  RunTasks();
  // The start stops here and does not reach VX_STARTUP_PREPARE; the only way on is the box, whose
  // button asks for the exit.
  EXPECT_EQ(Phase(), VX_STARTUP_IDLE);
  const std::string text = LastBoxText();
  EXPECT_NE(text.find(std::string(VX_LIBRARY_CATALOGUE[0].mFile)), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(VX_LIBRARY_CATALOGUE[1].mFile)), std::string::npos) << text;
  EXPECT_TRUE(log.Contains("DOWNLOAD  Files must be downloaded:"));
  EXPECT_TRUE(log.Contains("DOWNLOAD    - " + std::string(VX_LIBRARY_CATALOGUE[1].mFile)));
  mHost.PressMessageButton(mHost.OpenPopups().back());
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_TRUE(mCore.IsExitRequested());
}

TEST_F(StartupPages, TheDownloadDialogsEndingsMoveOnOrEnd) {
  struct Case {
    int mCode;
    std::string mMessage;
    int mPhase;
    bool mExit;
  };
  for (const Case& c :
       {Case{0, "OK", VX_STARTUP_PREPARE, false}, Case{5, "The disk is full.", VX_STARTUP_IDLE, true}}) {
    SCOPED_TRACE(c.mCode);
    // Each case gets its own host, core and start-up, because an exit request or an open popup
    // left by one case would spoil the checks of the next.
    VxFakeWidgetHost host;
    VxFakeScreenPorts fakes;
    VxScreenCore core(host, fakes.mSession, fakes.mHelp, fakes.mHelp);
    // The dialog is a popup on the stack; its end closes it.
    class DownloadDialog : public VxFakeLibraryDownload {
     public:
      explicit DownloadDialog(VxScreenCore& aCore) : mCore(aCore) {}
      void OpenLibraryDownload(const VxJson& aRecords, const std::string& aFolder,
                               std::function<void(int, const std::string&)> aFinished) override {
        // The base fake keeps the records, the folder and the callback that the test reads below.
        // aFinished is moved from here and must not be used after this line.
        VxFakeLibraryDownload::OpenLibraryDownload(aRecords, aFolder, std::move(aFinished));
        mCore.OpenPopup(VxPopupRequest{"Library Files Download", VxWidgetContent{"download", {}}, {}, {}});
      }

     private:
      VxScreenCore& mCore;
    };
    DownloadDialog download(core);
    VxFakeMidiInputSink midiInput;
    VxFakeNewsPanel newsPanel;
    VxStartupPhases startup(core, fakes.mStartup, fakes.mStartup, fakes.mNews, &download, midiInput, newsPanel,
                            "/opt/tuvora/0.9.1", [](const std::string&) { return Missing(3); });
    // These are references, not copies: the dialog's fields are still empty here and are filled
    // only when the tasks run.
    const VxJson& records = download.mRecords;
    const std::string& folder = download.mFolder;
    const std::function<void(int, const std::string&)>& finished = download.mFinished;
    startup.QueueLibraryCheck();
    // The same three-state wait as in RunTasks, written out because RunTasks steps only the
    // fixture's own core.
    while (core.Tasks().HasPendingTasks() || core.Tasks().HasRunningTask() || core.Tasks().HasFinishedTask()) {
      core.RunSchedulerStep();
      std::this_thread::sleep_for(1ms);
    }
    // These two are assertions because the code after them depends on them: calling an empty
    // std::function throws, and records[0] needs an entry.
    ASSERT_TRUE(finished);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["file"], std::string(VX_LIBRARY_CATALOGUE[0].mFile));
    EXPECT_EQ(folder, "/opt/tuvora/library");
    EXPECT_EQ(startup.Phase(), VX_STARTUP_IDLE);
    // Plays the end of the dialog by hand. Code 0 moves the phase on to VX_STARTUP_PREPARE; code 5
    // leaves it idle and puts the dialog's message into a box whose button ends the program.
    finished(c.mCode, c.mMessage);
    EXPECT_EQ(startup.Phase(), c.mPhase);
    if (c.mExit) {
      ASSERT_EQ(host.OpenPopups().size(), 1u) << "the download dialog closed, the warning open";
      const auto& box = std::get<VxMessageBoxContent>(host.FindPopup(host.OpenPopups().back())->mRequest.mContent);
      EXPECT_EQ(box.mMessage, c.mMessage);
      host.PressMessageButton(host.OpenPopups().back());
      EXPECT_TRUE(core.IsExitRequested());
    } else {
      EXPECT_TRUE(host.OpenPopups().empty());
      EXPECT_FALSE(core.IsExitRequested());
    }
  }
}

TEST_F(StartupPages, AFailedLibraryCheckIsReportedAndTheStartGoesOn) {
  VxLogCapture log;
  // A check that could not be made differs from one that found files missing: the code is set and
  // the list is empty. It is only logged, and the phase still moves on.
  mCheckResult = {VX_LIBRARY_READ_FAILED, {}};
  mStartup.QueueLibraryCheck();
  RunTasks();
  EXPECT_EQ(Phase(), VX_STARTUP_PREPARE);
  EXPECT_TRUE(log.Contains("Error checking library files"));
}

TEST_F(StartupPages, AStartStepThatRaisesShowsTheStartupErrorInsteadOfHanging) {
  mCheckThrows = true;
  mStartup.QueueLibraryCheck();
  RunTasks();
  EXPECT_EQ(Phase(), VX_STARTUP_IDLE);
  // The box shows the fixed text followed by the task's failure code. The exception's own words,
  // "disk gone", are not part of it.
  EXPECT_EQ(LastBoxText(), std::string(VX_STARTUP_ERROR_TEXT) + std::to_string(VX_TASK_WORKER_FAILED));
  mHost.PressMessageButton(mHost.OpenPopups().back());
  EXPECT_TRUE(mCore.IsExitRequested());
}

TEST_F(StartupPages, TheEngineStepsResultDecides) {
  struct Case {
    int mManagers;
    int mNews;
    std::string mBox;  // "" : success
  };
  // The step has two results, one from the managers and one from loading the news. A positive
  // value of either stops the start and is the number appended to the error text.
  const Case cases[] = {
      {7, 0, std::string(VX_STARTUP_ERROR_TEXT) + "7"},
      {0, 31, std::string(VX_STARTUP_ERROR_TEXT) + "31"},  // the cached news could not be read
      {-2, 0, ""},                                         // below zero counts as success
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mManagers);
    VxFakeWidgetHost host;
    VxFakeScreenPorts fakes;
    fakes.mStartup.mManagersResult = c.mManagers;
    fakes.mStartup.mNewsLoadResult = c.mNews;
    VxScreenCore core(host, fakes.mSession, fakes.mHelp, fakes.mHelp);
    VxFakeMidiInputSink midiInput;
    VxFakeNewsPanel newsPanel;
    // The library check argument is left to its default, as this test queues only the engine
    // preparation.
    VxStartupPhases startup(core, fakes.mStartup, fakes.mStartup, fakes.mNews, nullptr, midiInput, newsPanel,
                            "/opt/tuvora/0.9.1");
    startup.QueueEnginePreparation();
    while (core.Tasks().HasPendingTasks() || core.Tasks().HasRunningTask() || core.Tasks().HasFinishedTask()) {
      core.RunSchedulerStep();
      std::this_thread::sleep_for(1ms);
    }
    if (c.mBox.empty()) {
      EXPECT_EQ(startup.Phase(), VX_STARTUP_MAINWINDOW);
      EXPECT_TRUE(host.OpenPopups().empty());
      continue;
    }
    EXPECT_EQ(startup.Phase(), VX_STARTUP_IDLE);
    ASSERT_EQ(host.OpenPopups().size(), 1u);
    const VxFakeWidgetHost::Popup* popup = host.FindPopup(host.OpenPopups().back());
    EXPECT_EQ(std::get<VxMessageBoxContent>(popup->mRequest.mContent).mMessage, c.mBox);
    host.PressMessageButton(popup->mId);
    EXPECT_TRUE(host.OpenPopups().empty());
    EXPECT_TRUE(core.IsExitRequested());
  }
}

TEST_F(StartupPages, TheUserSettingsAreSavedToThePathOfTheFirstStepOnly) {
  mStartup.SaveUserSettings();
  EXPECT_TRUE(mFakes.mStartup.SavedSettings().empty()) << "closed before the first step: nothing is written";
  mStartup.QueueLibraryCheck();
  RunTasks();
  mStartup.SaveUserSettings();
  // Comparing the whole list also shows that the early call was dropped and not saved up: two
  // calls, one write. The path is known although the folder does not exist on the test machine.
  EXPECT_EQ(mFakes.mStartup.SavedSettings(), std::vector<std::string>{"/opt/tuvora/settings.bin"});
}

TEST_F(StartupPages, AnExistingDataFolderGetsItsFoldersAndItsSettingsRead) {
  // The process id keeps test runs going on at the same time apart, and remove_all clears what an
  // earlier run with the same id may have left.
  const auto root = std::filesystem::temp_directory_path() / ("vx-startup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "1.0");
  std::filesystem::create_directories(root / "library");
  std::filesystem::create_directories(root / "logs");
  { std::ofstream(root / "settings.bin") << "x"; }
  // The fixture's start-up points to a folder that does not exist, so this one gets the real
  // temporary folder. It shares mCore, which lets RunTasks drive its steps.
  VxStartupPhases startup(mCore, mFakes.mStartup, mFakes.mStartup, mFakes.mNews, nullptr, mMidiInput, mNewsPanel,
                          (root / "1.0").string(), [](const std::string&) {
                            return VxLibraryCheck{0, {}};
                          });
  startup.QueueLibraryCheck();
  RunTasks();
  EXPECT_EQ(mFakes.mStartup.GetDataFolder(), root.string());
  EXPECT_EQ(mFakes.mStartup.LoadedSettings(), std::vector<std::string>{(root / "settings.bin").string()});
  // The step opened a log file under root; it is closed before the folder is listed and removed.
  CloseSessionLog();
  const auto logs = std::filesystem::directory_iterator(root / "logs");
  EXPECT_NE(logs, std::filesystem::directory_iterator()) << "the session log is opened there";
  std::filesystem::remove_all(root);
}

// The second case matters for a path with a slash at its end: the standard parent_path would only
// drop that slash and return the version folder itself.
TEST(DataFolder, IsTheParentOfTheVersionFolder) {
  EXPECT_EQ(VxDataFolderFor("/home/ann/.local/share/tuvora-music/0.9.1"), "/home/ann/.local/share/tuvora-music");
  EXPECT_EQ(VxDataFolderFor("/home/ann/.local/share/tuvora-music/0.9.1/"), "/home/ann/.local/share/tuvora-music");
  EXPECT_EQ(VxDataFolderFor("/opt/Tuvora Music/1.2.0"), "/opt/Tuvora Music");
}

// ---------------------------------------------------------------------------------------------------
// The main-screen setup and the help panel

TEST_F(StartupPages, TheSetupOpensExactlyOneAccountDialog) {
  for (const std::string user : {"", "ann"}) {
    SCOPED_TRACE(user);
    // The setup runs twice on the same fixture, so the counters are cleared for each user. An
    // empty account name leads to account creation, a kept name to the log-in.
    mAccount.mLogIns = 0;
    mAccount.mAccountCreations = 0;
    mFakes.mSession.mUserStore->SetAccountName(user);
    mSetup.SetUpMainScreen();
    EXPECT_EQ(mAccount.mLogIns, user.empty() ? 0 : 1);
    EXPECT_EQ(mAccount.mAccountCreations, user.empty() ? 1 : 0);
  }
}

TEST_F(StartupPages, TheSetupFillsThePagesAndEndsTheStartup) {
  // After the name come the item count, the version, the day, the month and the years since 2000:
  // 7, 3, 24 becomes 2024-03-07, and 31, 12, 0 becomes 2000-12-31. The list shows only the part of
  // the name after the last slash or backslash.
  mFakes.mLibrary.mInstrumentPacks = {{"Strings/Violins", 7, 1, 7, 3, 24}};
  mFakes.mLibrary.mPhrasePacks = {{"frag001_1", 322, 2, 1, 6, 5}, {"a\\b\\Bass lines", 12, 1, 31, 12, 0}};
  mHost.mBackgrounds[std::string(VX_WIDGET_EXPORT_AUDIO_BUTTON)] = VxColour{0.2, 0.3, 0.4, 1.0};
  mSetup.SetUpMainScreen();
  // The whole log is compared, so the order in which the setup fills the pages is fixed here too,
  // as is that each is filled once.
  EXPECT_EQ(mSetupCalls.mLog, (std::vector<std::string>{"recent", "path", "community", "nothing shown", "soundfonts"}));
  EXPECT_EQ(Phase(), VX_STARTUP_RUNNING);
  EXPECT_EQ(mCore.PlainButtonColour(), (VxColour{0.2, 0.3, 0.4, 1.0}));
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "home-welcome");
  EXPECT_EQ(mHost.mRows[std::string(VX_WIDGET_OPERATION_MENU)].size(), 5u);
  EXPECT_EQ(
      mHost.mRecords[std::string(VX_WIDGET_INSTRUMENT_PACK_LIST)],
      (std::vector<VxTextRecord>{{{"name", "Violins"}, {"items", "7"}, {"version", "1"}, {"date", "2024-03-07"}}}));
  const auto& phrases = mHost.mRecords[std::string(VX_WIDGET_PHRASE_PACK_LIST)];
  ASSERT_EQ(phrases.size(), 2u);
  EXPECT_EQ(phrases[0][3].second, "2005-06-01");
  EXPECT_EQ(phrases[1][0].second, "Bass lines");
  EXPECT_EQ(phrases[1][3].second, "2000-12-31");
  EXPECT_FALSE(mCore.Tasks().HasPendingTasks()) << "the news refresh waits for its worker";
}

TEST(PackRows, DatesAreYearMonthDay) {
  EXPECT_EQ(VxScreenSetup::PackDateText(7, 3, 24), "2024-03-07");
  EXPECT_EQ(VxScreenSetup::PackDateText(7, 3, 5), "2005-03-07");
  // The third argument is added to 2000, so 8000 gives a year of five digits, which is written out
  // in full. Day and month are padded to two digits.
  EXPECT_EQ(VxScreenSetup::PackDateText(1, 1, 8000), "10000-01-01");
}

TEST_F(StartupPages, TheHelpPanelToggleSwitchesWidthColourAndTheKeptFlag) {
  // The toggle of a closed panel takes the export button's colour, so that colour must be in the
  // host before the first toggle.
  mHost.mBackgrounds[std::string(VX_WIDGET_EXPORT_AUDIO_BUTTON)] = VxColour{0.2, 0.2, 0.2, 1.0};
  for (const bool shownAtStart : {true, false}) {
    SCOPED_TRACE(shownAtStart);
    mFakes.mHelp.mHelpPanelShown = shownAtStart;
    mSetup.ToggleHelpPanel();
    EXPECT_EQ(mFakes.mHelp.IsHelpPanelOpen(), !shownAtStart);
    EXPECT_EQ(mHost.Width(VX_WIDGET_HELP_PANEL), shownAtStart ? 0.0 : VX_HELP_PANEL_WIDTH);
    EXPECT_EQ(mHost.BackgroundColour(VX_WIDGET_HELP_PANEL_TOGGLE),
              (shownAtStart ? VxColour{0.2, 0.2, 0.2, 1.0} : VX_HELP_TOGGLE_ON_COLOUR));
    mSetup.ToggleHelpPanel();
    EXPECT_EQ(mFakes.mHelp.IsHelpPanelOpen(), shownAtStart) << "two toggles leave the flag as it was";
  }
}

TEST_F(StartupPages, TheSetupShowsOrFoldsTheHelpPanelAsKept) {
  mFakes.mHelp.mHelpPanelShown = false;
  mSetup.SetUpMainScreen();
  EXPECT_EQ(mHost.Width(VX_WIDGET_HELP_PANEL), 0.0);
  // Folding at setup leaves the toggle's colour unset rather than painting it plain. This has to
  // be checked before the second setup, which does set it.
  EXPECT_EQ(mHost.mBackgrounds.count(std::string(VX_WIDGET_HELP_PANEL_TOGGLE)), 0u);
  mFakes.mHelp.mHelpPanelShown = true;
  mSetup.SetUpMainScreen();
  EXPECT_EQ(mHost.Width(VX_WIDGET_HELP_PANEL), VX_HELP_PANEL_WIDTH);
  EXPECT_EQ(mHost.BackgroundColour(VX_WIDGET_HELP_PANEL_TOGGLE), VX_HELP_TOGGLE_ON_COLOUR);
}

TEST_F(StartupPages, EachResizeKeepsTheLastWindowSize) {
  mSetup.OnWindowResized(800, 600);
  mSetup.OnWindowResized(1024, 700);
  // The size is kept in static members, which outlive the fixture; the second resize replaces the
  // first completely.
  EXPECT_EQ(VxBlankA::windowWidth, 1024);
  EXPECT_EQ(VxBlankA::windowHeight, 700);
}

}  // namespace
