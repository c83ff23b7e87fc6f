// The main screen's core on a fake widget host and a fake engine: state, context stack, popups and
// boxes, error reports; and beside it, on fakes of the pages, tab navigation, the phrase editor's
// drop-down menus, the playback display and the current-song refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <QtCore/qnamespace.h>

#include "VxConstantsGenres.h"
#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxHomePage.h"
#include "VxLog.h"
#include "VxLogCapture.h"
#include "VxPhraseMenus.h"
#include "VxCurrentSongDisplay.h"
#include "VxPlaybackDisplay.h"
#include "VxScreenCore.h"
#include "VxStartupPhases.h"
#include "VxTabNavigation.h"
#include "VxTuneTestKit.h"

namespace {

using namespace std::chrono_literals;

// Fixture for the whole suite: a real core on a fake host and fake ports, with the menus, the
// playback display and the current-song display built on that same core. A test sets a fake, calls
// the real object, then reads what reached the fakes, the log or the task queue. The fakes are
// plain members and the objects under test are held by pointer, so a test or a derived fixture can
// replace or destroy one of them alone.
class ScreenCore : public ::testing::Test {
 protected:
  // The objects are built in the body, when every member already exists; mNoteView, mTransport and
  // mEnds are declared after mCore, so an initialiser for the menus or displays placed beside
  // mCore would bind to fakes not yet constructed.
  ScreenCore() {
    mCore = std::make_unique<VxScreenCore>(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp);
    mMenus = std::make_unique<VxPhraseMenus>(*mCore, mFakes.mHelp, mFakes.mCurrentSong, mNoteView);
    mDisplay = std::make_unique<VxPlaybackDisplay>(*mCore, mFakes.mPlayback, mTransport.mPlayback, mEnds);
    mCurrentSong = std::make_unique<VxCurrentSongDisplay>(*mCore, mFakes.mCurrentSong, mNoteView, mTransport);
  }

  // Steps the scheduler until nothing is pending, running or finished.
  void RunAllTasks() {
    // A task is pending, then running on its worker, then finished until a step handles its
    // result, so all three states are asked; leaving one out could end the loop between two of
    // them. The count bounds a task that never ends: 100000 rounds of at least 50 microseconds
    // give up after five seconds or more, without a failure of its own, so the caller's
    // expectations have to notice it.
    VxTaskScheduler& tasks = mCore->Tasks();
    for (int i = 0; i < 100000 && (tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()); ++i) {
      mCore->RunSchedulerStep();
      std::this_thread::sleep_for(50us);
    }
  }
  // Counts every queued task, not just reports, so it means "reports" only in tests that queue
  // nothing else and have not stepped the scheduler yet.
  int PendingReports() const { return static_cast<int>(mCore->Tasks().PendingCount()); }

  // Declared first and therefore destroyed last: the capture is in place before the core is built
  // and still there when a test destroys the core and logs afterwards.
  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  // Declared after the host and the ports it is built on, so it is destroyed before them. The
  // menus and displays come later still and go before the core.
  std::unique_ptr<VxScreenCore> mCore;
  // What the core's neighbours ask of the pages, seen by the tests.
  VxFakeNoteView mNoteView;
  VxFakeSongTransport mTransport;
  VxFakePlaybackEnds mEnds;
  VxFakeMidiInputSink mMidiInput;
  VxFakeNewsPanel mNewsPanel;
  VxFakeCatalogueView mCatalogue;
  VxFakeCommunityLists mCommunity;
  VxFakeProjectFiles mProject;
  std::unique_ptr<VxPhraseMenus> mMenus;
  std::unique_ptr<VxPlaybackDisplay> mDisplay;
  std::unique_ptr<VxCurrentSongDisplay> mCurrentSong;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// State, exit, context stack

TEST_F(ScreenCore, AFreshCoreAndTheStartOfThePagesState) {
  // The stack is never empty: it starts with the "none" context at its bottom, which is what makes
  // CurrentContext answerable at any time.
  EXPECT_EQ(mCore->ContextStack(), std::vector<int>{VX_UI_CONTEXT_NONE});
  EXPECT_EQ(mCore->CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_FALSE(mCore->IsPopupOpen());
  EXPECT_FALSE(mCore->Tasks().HasPendingTasks() || mCore->Tasks().HasRunningTask() || mCore->Tasks().HasFinishedTask());
  EXPECT_FALSE(mCore->IsExitRequested());
  // The core registers the report task itself, so an error raised before any page exists can
  // already be queued.
  EXPECT_TRUE(mCore->Tasks().IsRegistered(VX_TASK_SEND_REPORT));

  // Each page's own state before anything happened.
  const VxStartupPhases startup(*mCore, mFakes.mStartup, mFakes.mStartup, mFakes.mNews, nullptr, mMidiInput, mNewsPanel,
                                "/opt/tuvora/0.9.1");
  // Building the phases starts nothing; the phase stays idle until something steps it.
  EXPECT_EQ(startup.Phase(), VX_STARTUP_IDLE);
  const VxTabNavigation tabs(*mCore, mFakes.mHelp, mFakes.mCurrentSong, mFakes.mCatalogue, mTransport, mCatalogue,
                             mCommunity);
  // No tab change has been delivered yet, and the page is learnt only from one.
  EXPECT_EQ(tabs.ShownPage(), VX_PAGE_NONE);
  for (const VxDropDownMenu* menu :
       {&mMenus->TrackMenu(), &mMenus->PhraseMenu(), &mMenus->VersionMenu(), &mMenus->OperationMenu()}) {
    EXPECT_TRUE(menu->mItems.empty());
    EXPECT_EQ(menu->mPicked, -1);
  }
  const VxPlaybackState playback;
  EXPECT_EQ(playback.mSongPlayerState, VX_SONG_PLAYER_STOPPED);
  EXPECT_EQ(playback.mPreviewState, VX_PREVIEW_NOTHING);
  // -1 stands for "no position", since 0 is a real tick at the start of a preview.
  EXPECT_EQ(playback.mPreviewPositionTicks, -1);
  VxRecentProjectList recent(*mCore, mFakes.mProject);
  const VxHomePage home(*mCore, mFakes.mNews, mFakes.mProject, recent, mProject);
  EXPECT_EQ(home.FirstNewsShown(), -1);
}

// Our choice: the exit request logs the user out on the first tick only, and every later tick only
// stops again, rather than logging out on every tick while the request stands (each log-out waits for
// the server).
TEST_F(ScreenCore, TheExitLogsOutOnceAndStopsOnEveryLaterTick) {
  // Without a request the step answers false and logs nobody out.
  EXPECT_FALSE(mCore->RunExitStep());
  mCore->RequestExit();
  EXPECT_TRUE(mCore->RunExitStep());
  EXPECT_TRUE(mCore->RunExitStep());
  // A repeated request must not start the exit afresh: the log-out count stays at 1 over three
  // steps and two requests.
  mCore->RequestExit();
  EXPECT_TRUE(mCore->RunExitStep());
  EXPECT_EQ(mFakes.mSession.LogOutCount(), 1);
}

// Taking a message also clears it, so a caller that polls on each tick shows it a single time.
TEST_F(ScreenCore, StatusMessagesAreTakenOnce) {
  mCore->PostStatusMessage("!Could not save");
  EXPECT_EQ(mCore->TakeStatusMessage(), "!Could not save");
  EXPECT_EQ(mCore->TakeStatusMessage(), "");
}

// A push writes one log line and a pop writes two, the context that left and the one now current.
// The exact list is compared before the second round of pushes, whose lines would otherwise have
// to be in it too.
TEST_F(ScreenCore, ContextsArePushedAndPoppedWithTheirLogLines) {
  mCore->PushContext(VX_UI_CONTEXT_TRACK_SETTINGS);
  EXPECT_EQ(mCore->CurrentContext(), VX_UI_CONTEXT_TRACK_SETTINGS);
  // The any-thread reading is a second way to the same value, so push and pop both have to keep it
  // in step with the stack.
  EXPECT_EQ(mCore->CurrentContextFromAnyThread(), VX_UI_CONTEXT_TRACK_SETTINGS);
  mCore->PopContext();
  EXPECT_EQ(mCore->CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_EQ(mLog.Lines(),
            (std::vector<std::string>{"CONTEXT  Pushing Context: ?????? (1)", "CONTEXT  Popping Context: ?????? (1)",
                                      "CONTEXT  Current Context: ?????? (0)"}));

  mCore->PushContext(VX_UI_CONTEXT_COUNT_IN);
  mCore->PopContext();
  // Count-in is popped before recording is pushed, so the recording context lies directly on the
  // bottom one and a single pop leads back to "none".
  mCore->PushContext(VX_UI_CONTEXT_RECORDING);
  EXPECT_EQ(mCore->CurrentContext(), VX_UI_CONTEXT_RECORDING);
  mCore->PopContext();
  EXPECT_EQ(mCore->CurrentContextFromAnyThread(), VX_UI_CONTEXT_NONE);
  // Balanced pushes and pops never trip the check on the bottom of the stack.
  EXPECT_EQ(PendingReports(), 0);
}

// One pop too many fails a check but does not throw: the bottom entry stays, both log lines are
// still written with the "none" context in each, and the failure goes out as one report.
TEST_F(ScreenCore, PoppingTheBottomContextIsReportedAndKeepsIt) {
  mCore->PopContext();
  EXPECT_EQ(mCore->ContextStack(), std::vector<int>{VX_UI_CONTEXT_NONE});
  EXPECT_TRUE(mLog.Contains("ERROR 78610908 : ASSERT failed!"));
  EXPECT_TRUE(mLog.Contains("Popping Context: ?????? (0)"));
  EXPECT_TRUE(mLog.Contains("Current Context: ?????? (0)"));
  EXPECT_EQ(PendingReports(), 1) << "the failed check is queued as a report";
}

// ---------------------------------------------------------------------------------------------------
// Popups and boxes

TEST_F(ScreenCore, PopupsCloseInReverseOrder) {
  // The wait box is opened first and so lies underneath; after the first close the core's top and
  // the host's open popups must both be back at it.
  const VxPopupId a = mCore->ShowWaitBox("Downloading list...");
  // CloseTopPopupAction only hands over a callable for the button; nothing closes until it is
  // called, and this test closes through the core instead.
  const VxPopupId b = mCore->ShowMessageBox(VX_MESSAGE_INFORMATION, "Hello", mCore->CloseTopPopupAction());
  EXPECT_EQ(mCore->TopPopup(), b);
  mCore->CloseTopPopup();
  EXPECT_EQ(mHost.OpenPopups(), std::vector<VxPopupId>{a});
  EXPECT_EQ(mCore->TopPopup(), a);
  EXPECT_TRUE(mCore->IsPopupOpen());
  mCore->CloseTopPopup();
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_FALSE(mCore->IsPopupOpen());
  EXPECT_EQ(PendingReports(), 0);
}

// Neither call may touch an empty stack. Each reports under its own number, so the log tells which
// of the two was misused, and TopPopup answers with an empty optional rather than an invalid
// identity.
TEST_F(ScreenCore, ClosingOrAskingWithNoPopupOpenIsReported) {
  mCore->CloseTopPopup();
  EXPECT_TRUE(mLog.Contains("ERROR 11311290 : ASSERT failed!"));
  EXPECT_EQ(mCore->TopPopup(), std::nullopt);
  EXPECT_TRUE(mLog.Contains("ERROR 57778132 : ASSERT failed!"));
  EXPECT_TRUE(mHost.mPopups.empty());
}

// A wait box belongs to work that can finish while the user has opened something above it. Closing
// by position would take the dialog, so ClosePopup finds the entry by its identity and removes it
// from the middle of the stack.
TEST_F(ScreenCore, AWaitBoxIsClosedByItsIdentityUnderAnotherPopup) {
  const VxPopupId wait = mCore->ShowWaitBox("Exporting audio...");
  const VxPopupId dialog =
      mCore->OpenPopup({"Downloads", VxWidgetContent{"download dialog", {}}, {false, 500, 300}, {}});
  mCore->ClosePopup(wait);
  EXPECT_EQ(mHost.OpenPopups(), std::vector<VxPopupId>{dialog});
  EXPECT_EQ(mCore->PopupStack(), std::vector<VxPopupId>{dialog});
  // The identity is used up by now. A second close is reported and must not fall back to the top
  // popup, so the dialog is still open afterwards.
  mCore->ClosePopup(wait);
  EXPECT_TRUE(mLog.Contains("ERROR 35020764 : ASSERT failed!"));
  EXPECT_EQ(mHost.OpenPopups(), std::vector<VxPopupId>{dialog});
}

// The restoring close does two things: it removes the popup and asks the help port for the special
// key "!restore", which brings back the topic from before the popup.
TEST_F(ScreenCore, ClosingWithHelpRestoreShowsTheEarlierTopic) {
  mCore->OpenPopup({"About", VxWidgetContent{"about", {}}, {false, 600, 400}, mCore->PopupOverlayColour()});
  mCore->CloseTopPopupAndRestoreHelp();
  EXPECT_FALSE(mCore->IsPopupOpen());
  EXPECT_EQ(mFakes.mHelp.mHelpKeys, std::vector<std::string>{"!restore"});
}

// The overlay colour is worked out when a popup opens and stored in its request. The first box
// therefore keeps opacity 0.4 after the help panel is switched off, while the second, opened
// without the panel, gets the darker 0.7.
TEST_F(ScreenCore, TheOverlayFollowsTheHelpPanelSettingForNewPopups) {
  const VxPopupId first = mCore->ShowWaitBox("one");
  mFakes.mHelp.mHelpPanelShown = false;
  const VxPopupId second = mCore->ShowWaitBox("two");
  EXPECT_EQ(mHost.FindPopup(first)->mRequest.mOverlay, (VxColour{0, 0, 0, 0.4}));
  EXPECT_EQ(mHost.FindPopup(second)->mRequest.mOverlay, (VxColour{0, 0, 0, 0.7}));
}

// All three boxes are open at once, so their requests can be compared side by side and the order
// of closing at the end matters.
TEST_F(ScreenCore, TheThreeBoxes) {
  int cancels = 0;
  int oks = 0;
  const VxPopupId message =
      mCore->ShowMessageBox(VX_MESSAGE_DONE, "The MIDI file was saved successfully", mCore->CloseTopPopupAction());
  // Captions and callbacks both come with the cancelling one first: "No" belongs to the cancel
  // counter and "Yes" to the OK counter. Swapping either pair would make a refusal proceed.
  const VxPopupId question = mCore->ShowConfirmation(
      VX_MESSAGE_WARNING, "The current project has not been saved! Proceed?", "No", "Yes", [&] { ++cancels; },
      [&] { ++oks; });
  const VxPopupId wait = mCore->ShowWaitBox("Downloading song list...");

  const auto& messageRequest = mHost.FindPopup(message)->mRequest;
  EXPECT_EQ(messageRequest.mTitle, "");
  EXPECT_EQ(messageRequest.mSize, (VxPopupSize{false, 780, 280}));
  EXPECT_EQ(std::get<VxMessageBoxContent>(messageRequest.mContent).mMessage, "The MIDI file was saved successfully");
  EXPECT_FALSE(std::get<VxMessageBoxContent>(messageRequest.mContent).mPicture.isNull());

  const auto& questionRequest = mHost.FindPopup(question)->mRequest;
  EXPECT_EQ(questionRequest.mTitle, "Please Confirm:");
  EXPECT_EQ(questionRequest.mSize, (VxPopupSize{false, 780, 280}));
  const auto& confirmation = std::get<VxConfirmationContent>(questionRequest.mContent);
  EXPECT_EQ(confirmation.mCancelCaption, "No");
  EXPECT_EQ(confirmation.mOkCaption, "Yes");

  const auto& waitRequest = mHost.FindPopup(wait)->mRequest;
  EXPECT_EQ(waitRequest.mTitle, "");
  EXPECT_EQ(waitRequest.mSize, (VxPopupSize{false, 780, 180}));
  EXPECT_EQ(std::get<VxWaitBoxContent>(waitRequest.mContent).mMessage, "Downloading song list...");
  // Two names for three boxes: one for the message and one for the question.
  EXPECT_EQ(mFakes.mHelp.mPictureNames.size(), 2u) << "the wait box has no picture";

  // One cancel and two OK presses on the same box are all counted, so a press neither closes the
  // box nor disarms its buttons. Closing is up to the callback the caller passes.
  mHost.PressCancel(question);
  mHost.PressOk(question);
  mHost.PressOk(question);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oks, 2);
  EXPECT_EQ(mHost.OpenPopups().size(), 3u) << "the boxes close nothing themselves";

  // The message box's action closes whatever popup is on top, not its own box, so the wait box and
  // the question have to go first; pressed earlier, the button would have closed the wait box.
  mCore->CloseTopPopup();  // the wait box
  mCore->CloseTopPopup();  // the question
  mHost.PressMessageButton(message);
  EXPECT_TRUE(mHost.OpenPopups().empty());
}

TEST_F(ScreenCore, OneCallableCanServeBothButtons) {
  int presses = 0;
  // Passed as a named object for both buttons, so neither use may move it away from the other. The
  // counter is captured by reference, which lets separate copies add to the same number.
  auto both = [&] { ++presses; };
  const VxPopupId question = mCore->ShowConfirmation(VX_MESSAGE_QUESTION, "Sure?", "Cancel", "OK", both, both);
  mHost.PressCancel(question);
  mHost.PressOk(question);
  EXPECT_EQ(presses, 2);
}

// The core wraps the button's callback, so an exception ends there and its text goes into the log.
// Without that it would pass through the host's event handling, where nobody expects it.
TEST_F(ScreenCore, AButtonCallbackThatFailsIsReported) {
  const VxPopupId box = mCore->ShowMessageBox(VX_MESSAGE_FAILURE, "Oops", [] { throw std::runtime_error("no file"); });
  EXPECT_NO_THROW(mHost.PressMessageButton(box));
  EXPECT_TRUE(mLog.Contains("ERROR 47771358 : Message box button failed: no file"));
}

// ChooseBoxPicture takes the random draw as a callable, which makes the choice repeatable here.
// The draw receives the number of pictures for the kind and returns an index into them: a failure
// box with draw 0 gives "sad", a success box with draw 2 gives "ok".
TEST_F(ScreenCore, BoxPictures) {
  struct Case {
    int mKind;
    std::size_t mDrawn;  // what the draw returns
    // The picture expected for that draw; a failure and a warning may both end up with "sad".
    const char* mPicture;
    // Whether a draw is made at all: the question box has a single fixed picture and leaves the
    // draw uncalled.
    bool mDraws;
  };
  const Case cases[] = {
      {VX_MESSAGE_INFORMATION, 8, "studio", true}, {VX_MESSAGE_QUESTION, 0, "question", false},
      {VX_MESSAGE_SUCCESS, 2, "ok", true},         {VX_MESSAGE_FAILURE, 0, "sad", true},
      {VX_MESSAGE_DONE, 1, "listening", true},     {VX_MESSAGE_GREETING, 0, "heart", true},
      {VX_MESSAGE_WARNING, 0, "sad", true},        {VX_MESSAGE_IDEA, 1, "idea", true},
  };
  for (const Case& c : cases) {
    int draws = 0;
    std::size_t drawnFrom = 0;
    const std::string picture = VxScreenCore::ChooseBoxPicture(c.mKind, [&](std::size_t aCount) {
      ++draws;
      drawnFrom = aCount;
      return c.mDrawn;
    });
    EXPECT_EQ(picture, c.mPicture) << c.mKind;
    EXPECT_EQ(draws, c.mDraws ? 1 : 0) << c.mKind;
    if (c.mDraws) {
      // The draw must be told the length of this kind's own list; with another kind's length the
      // index could fall outside it.
      EXPECT_EQ(drawnFrom, VxMessageKindPictures(c.mKind).size());
    }
  }
  // A kind outside the eight is reported and shown as information.
  const std::string fallback = VxScreenCore::ChooseBoxPicture(9, [](std::size_t) { return std::size_t{0}; });
  // The unknown kind draws from the information pictures: index 0 gives "cassette" here, where
  // index 8 gave "studio" in the table.
  EXPECT_EQ(fallback, "cassette");
  EXPECT_TRUE(mLog.Contains("ERROR 66013952 : Unknown message kind 9"));
}

// ---------------------------------------------------------------------------------------------------
// Error reports

TEST_F(ScreenCore, AnErrorIsLoggedAndSentWithTheLoggedInUser) {
  // Set before the error is raised. The error goes from the free function to the log and to the
  // living core, which queues a send task; the scheduler then runs it and the session fake records
  // the event.
  mFakes.mSession.mUserId = 42;
  ReportError("Fragment not found!", 71182109, "FRAGMENT");
  const auto lines = mLog.Matching("ERROR 71182109 : Fragment not found!");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("FRAGMENT")) << lines[0];
  // Read before the tasks run, because sending empties the queue.
  EXPECT_EQ(PendingReports(), 1);
  RunAllTasks();
  const auto events = mFakes.mSession.SentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(JsonSavedText(events[0]),
            R"({"type": "app_error", "code": 71182109, "text": "Fragment not found!", "user": 42})");
  EXPECT_TRUE(mLog.Contains("APP  Reporting event..."));
}

// A user given with the event wins only when positive: 17 is sent whether or not someone is logged
// in, while 0 and -5 fall back to the logged-in user, 42. With neither, 0 is sent.
TEST_F(ScreenCore, TheReportedUser) {
  struct Case {
    std::int64_t mLoggedIn;
    std::int64_t mGiven;
    std::int64_t mSent;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{42, 0, 42}, Case{42, -5, 42}, Case{42, 17, 17}, Case{0, 17, 17}}) {
    // Each case gets its own fakes and core, so exactly one event is recorded and events[0] is the
    // one just sent. ReportEvent is called on this core directly, which keeps the fixture's core
    // out of it.
    VxFakeWidgetHost host;
    VxFakeScreenPorts fakes;
    fakes.mSession.mUserId = c.mLoggedIn;
    VxScreenCore core(host, fakes.mSession, fakes.mHelp, fakes.mHelp);
    core.ReportEvent("app_crash", "Application did not close correctly! No error lines found.", 36844210, "", "",
                     c.mGiven);
    // RunAllTasks steps only the fixture's core, so the local one is drained here in the same way.
    while (core.Tasks().HasPendingTasks() || core.Tasks().HasRunningTask() || core.Tasks().HasFinishedTask()) {
      core.RunSchedulerStep();
      std::this_thread::sleep_for(50us);
    }
    const auto events = fakes.mSession.SentEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "app_crash");
    EXPECT_EQ(events[0]["code"], 36844210);
    EXPECT_EQ(events[0]["user"], c.mSent) << c.mLoggedIn << " " << c.mGiven;
  }
}

// Two limits work together within a time window: one on repeats of an error and one on reports
// altogether. The scheduler is never stepped here, so the pending count is the sum of all admitted
// reports. Logging is not limited.
TEST_F(ScreenCore, ABurstOfErrorsQueuesABoundedNumberOfReports) {
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  // The core reads this variable through the lambda's reference, so time stands still during the
  // loops and moves only when the test adds to it.
  mCore->SetReportClock([&] { return now; });
  for (int i = 0; i < 100; ++i) ReportError("Widget \"pianoRoll\": no widget", 93660145, "APP");
  EXPECT_EQ(mLog.Matching("ERROR 93660145").size(), 100u) << "every error is logged";
  EXPECT_EQ(PendingReports(), VX_REPORT_REPEAT_LIMIT);
  // The texts differ, so these are not repeats of the first error. They fill up what it left of
  // the window, and the total stops at the window limit although another hundred arrive.
  for (int i = 0; i < 100; ++i) ReportError("Error number " + std::to_string(i), 11111111, "APP");
  EXPECT_EQ(PendingReports(), VX_REPORT_WINDOW_LIMIT);
  // Moving on by exactly one window is enough to start a new one, with both limits counted from
  // the beginning.
  now += VX_REPORT_WINDOW;
  ReportError("Widget \"pianoRoll\": no widget", 93660145, "APP");
  EXPECT_EQ(PendingReports(), VX_REPORT_WINDOW_LIMIT + 1) << "a new window admits it again";
}

// The worker's exception must not leave its thread. It becomes a report under the scheduler's own
// site number, and that report is itself a queued task, so RunAllTasks keeps going until it has
// been sent as well.
TEST_F(ScreenCore, AFailingWorkerIsReportedFromItsThread) {
  mCore->Tasks().RegisterTask(VX_TASK_DOWNLOAD_SONG_LIST, [](const VxTaskValue&, std::stop_token) -> VxTaskValue {
    throw std::runtime_error("bad list");
  });
  mCore->Tasks().QueueTask(VX_TASK_DOWNLOAD_SONG_LIST);
  RunAllTasks();
  const auto events = mFakes.mSession.SentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["code"], VX_SITE_TASK_WORKER_FAILED);
}

// Reports need a living core. Once it is destroyed, the free function must no longer reach it and
// only the log line remains; the session fake outlives the core and can still be asked. None of
// the menus or displays built on the core is used after this point.
TEST_F(ScreenCore, ErrorsBeforeAndAfterTheCoreAreOnlyLogged) {
  mCore.reset();
  ReportError("Late error", 12345678, "APP");
  EXPECT_TRUE(mLog.Contains("ERROR 12345678 : Late error"));
  EXPECT_TRUE(mFakes.mSession.SentEvents().empty());
}

// The handler, unlike the worker, runs inside the scheduler step. The first call throws after
// counting itself, and the second task must still be handled, hence two calls and one logged
// failure.
TEST_F(ScreenCore, AHandlerThatFailsIsReportedAndTheTickGoesOn) {
  int handled = 0;
  mCore->Tasks().RegisterTask(
      VX_TASK_SONG_INFO, [](const VxTaskValue&, std::stop_token) -> VxTaskValue { return {}; },
      [&](const VxTaskRecord&) {
        if (++handled == 1) throw std::runtime_error("no song page");
      });
  mCore->Tasks().QueueTask(VX_TASK_SONG_INFO);
  mCore->Tasks().QueueTask(VX_TASK_SONG_INFO);
  EXPECT_NO_THROW(RunAllTasks());
  EXPECT_EQ(handled, 2);
  EXPECT_TRUE(mLog.Contains("ERROR 47771358 : Background task step failed: no song page"));
}

// ---------------------------------------------------------------------------------------------------
// Tab navigation

namespace {

// The catalogue and community browsing as the tab navigation asks them, in one log: "album pack, page
// <the page shown at the request>", and the community lists as VxFakeCommunityLists names them.
struct NavigationCalls {
  // Writes down the page shown at the moment of the request, which proves an order: "album pack,
  // page 3" can only appear if the navigation sets its page before asking for the pack.
  class Catalogue : public VxFakeCatalogueView {
   public:
    explicit Catalogue(NavigationCalls& aCalls) : mCalls(aCalls) {}
    void RequestAlbumPack() override {
      VxFakeCatalogueView::RequestAlbumPack();
      // Reads through mTabs, so a test has to set that pointer before it sends the first tab
      // change.
      mCalls.mLog.push_back("album pack, page " + std::to_string(mCalls.mTabs->ShownPage()));
    }

   private:
    NavigationCalls& mCalls;
  };
  // The base fake adds a name for each request to mShown; each override lets it do so first and
  // then copies that newest name into the shared log.
  class Community : public VxLoggedFake<VxFakeCommunityLists> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void ShowActivityLists() override {
      VxFakeCommunityLists::ShowActivityLists();
      Log(mShown.back());
    }
    void ShowSongList(int aKind, bool aRedraw) override {
      VxFakeCommunityLists::ShowSongList(aKind, aRedraw);
      Log(mShown.back());
    }
    void ShowArtistList() override {
      VxFakeCommunityLists::ShowArtistList();
      Log(mShown.back());
    }
  };

  // Declared before mCommunity, which is given this vector to write to.
  std::vector<std::string> mLog;
  const VxTabNavigation* mTabs = nullptr;  // set once the navigation is built
  // Holds a reference to the enclosing object, so a NavigationCalls has to stay where it was
  // built: a copy's catalogue would go on writing into the source.
  Catalogue mCatalogue{*this};
  Community mCommunity{mLog};
};

}  // namespace

// Each row is one main tab with the conditions that change its outcome: the sub-tab, whether a
// song is loaded and whether the album pack is ready. The expected lists are compared whole, so an
// extra request or help topic fails as much as a missing one.
TEST_F(ScreenCore, MainTabs) {
  struct Case {
    const char* mTab;
    const char* mSubTab;  // community or library tab
    bool mSong;
    bool mPackReady;
    int mPage;
    std::vector<std::string> mCalls;
    std::vector<std::string> mHelp;
  };
  const std::vector<Case> cases = {
      {"homePage", "", false, true, VX_PAGE_HOME, {}, {"home"}},
      {"communityPage", "discoveriesTab", false, true, VX_PAGE_COMMUNITY, {"song list 1"}, {"community-discoveries"}},
      {"communityPage", "activityTab", false, true, VX_PAGE_COMMUNITY, {"activity"}, {"community-activity"}},
      {"cataloguePage", "", false, true, VX_PAGE_CATALOGUE, {}, {"songs"}},
      {"cataloguePage", "", false, false, VX_PAGE_CATALOGUE, {"album pack, page 3"}, {"songs"}},
      {"projectPage", "", false, true, VX_PAGE_PROJECT, {}, {"project"}},
      {"structurePage", "", false, true, VX_PAGE_STRUCTURE, {}, {"structure-empty!"}},
      {"structurePage", "", true, true, VX_PAGE_STRUCTURE, {}, {"structure"}},
      {"phrasePage", "", false, true, VX_PAGE_PHRASES, {}, {"fragments-empty!"}},
      {"phrasePage", "", true, true, VX_PAGE_PHRASES, {}, {"fragments"}},
      {"libraryPage", "systemLibraryTab", false, true, VX_PAGE_LIBRARY, {}, {"library-system"}},
      {"libraryPage", "soundfontsTab", false, true, VX_PAGE_LIBRARY, {}, {"library-soundfonts"}},
      {"noSuchPage", "", false, true, VX_PAGE_NONE, {}, {}},
  };
  // Everything is built anew for each row; with shared fakes the help keys and calls of earlier
  // rows would pile up.
  for (const Case& c : cases) {
    VxFakeWidgetHost host;
    VxFakeScreenPorts fakes;
    VxScreenCore core(host, fakes.mSession, fakes.mHelp, fakes.mHelp);
    VxFakeSongTransport transport;
    NavigationCalls calls;
    VxTabNavigation tabs(core, fakes.mHelp, fakes.mCurrentSong, fakes.mCatalogue, transport, calls.mCatalogue,
                         calls.mCommunity);
    calls.mTabs = &tabs;
    fakes.mCatalogue.mAlbumPackReady = c.mPackReady;
    // A song without tracks is enough: its mere presence turns "structure-empty!" into "structure"
    // and "fragments-empty!" into "fragments".
    if (c.mSong) fakes.mCurrentSong.mSong = std::make_shared<VxTune>();
    host.mCurrentTabs["mainPages"] = c.mTab;
    // Both panels receive the same sub-tab name and the main tab decides which of them is read;
    // the library rows thereby also check that no community list is requested.
    host.mCurrentTabs["communityLists"] = c.mSubTab;
    host.mCurrentTabs["libraryLists"] = c.mSubTab;
    // A position other than 0 shows that the grid's cursor is taken from the transport when the
    // structure tab opens, not merely reset.
    transport.mPlayback.mSongPositionTicks = 1234;
    tabs.OnTabChanged("main");
    EXPECT_EQ(tabs.ShownPage(), c.mPage) << c.mTab;
    EXPECT_EQ(calls.mLog, c.mCalls) << c.mTab;
    EXPECT_EQ(fakes.mHelp.mHelpKeys, c.mHelp) << c.mTab;
    const bool structure = std::string(c.mTab) == "structurePage";
    // Asked with count, because the subscript operator would create the entry whose absence is
    // being checked.
    EXPECT_EQ(host.mCursors.count("arrangementGrid"), structure ? 1u : 0u) << c.mTab;
    if (structure) {
      EXPECT_EQ(host.mCursors["arrangementGrid"], 1234);
    }
  }
}

// Changes of the inner panels request their list and help topic but are no change of page: the
// project page, opened first, is still the one shown after all of them.
TEST_F(ScreenCore, CommunityAndLibraryPanelsLeaveThePageId) {
  NavigationCalls calls;
  VxTabNavigation navigation(*mCore, mFakes.mHelp, mFakes.mCurrentSong, mFakes.mCatalogue, mTransport, calls.mCatalogue,
                             calls.mCommunity);
  calls.mTabs = &navigation;
  mHost.mCurrentTabs["mainPages"] = "projectPage";
  navigation.OnTabChanged("main");
  mFakes.mHelp.mHelpKeys.clear();
  const std::pair<const char*, const char*> tabs[] = {{"activityTab", "activity"},
                                                      {"discoveriesTab", "song list 1"},
                                                      {"remixesTab", "song list 2"},
                                                      {"chartsTab", "song list 3"},
                                                      {"artistsTab", "artists"}};
  for (const auto& [tab, call] : tabs) {
    mHost.mCurrentTabs["communityLists"] = tab;
    navigation.OnTabChanged("community");
    EXPECT_EQ(calls.mLog.back(), call);
  }
  mHost.mCurrentTabs["libraryLists"] = "soundfontsTab";
  navigation.OnTabChanged("library");
  // A panel name the navigation does not handle adds no help key, so the list below ends with the
  // library's topic.
  navigation.OnTabChanged("settings");
  EXPECT_EQ(mFakes.mHelp.mHelpKeys,
            (std::vector<std::string>{"community-activity", "community-discoveries", "community-remixes",
                                      "community-charts", "community-artists", "library-soundfonts"}));
  EXPECT_EQ(navigation.ShownPage(), VX_PAGE_PROJECT);
}

// ---------------------------------------------------------------------------------------------------
// Phrase editor drop-down menus

namespace {

// Tracks "Bass" and "Lead"; Bass has phrase "Bass 2" with passages of variations 1 and 3 made from one
// library phrase, and phrase "Bass 5" whose passage has no library phrase; Lead has "Lead 1".
struct MenuSong {
  // The numbers given to AddPassage are track, phrase and variation, so the first two passages are
  // "Bass 2" in variations 1 and 3. Sharing one source phrase makes both lead back to the same
  // "Original", and the gap at variation 2 keeps a menu position from passing for a variation
  // number.
  MenuSong() : mSong(std::make_shared<VxTune>()), mPhrase(std::make_shared<VxPhrase>()) {
    AddTrack(*mSong, "Bass", 0);
    AddTrack(*mSong, "Lead", 1);
    mVariation1 = AddPassage(*mSong, 0, 2, 1, {{40, 0, 500, 100}});
    mVariation3 = AddPassage(*mSong, 0, 2, 3, {{43, 0, 500, 100}});
    mVariation1->SetSourcePhrase(mPhrase);
    mVariation3->SetSourcePhrase(mPhrase);
    AddPassage(*mSong, 0, 5, 1, {})->SetSourcePhrase(nullptr);
    AddPassage(*mSong, 1, 1, 1, {})->SetSourcePhrase(std::make_shared<VxPhrase>());
  }
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxPhrase> mPhrase;
  std::shared_ptr<VxPassage> mVariation1;
  std::shared_ptr<VxPassage> mVariation3;
};

}  // namespace

// Puts the song into the port and fills the track menu, the state in which a pick can be resolved.
// The phrase and version menus stay empty until a track is picked.
class PhraseMenus : public ScreenCore {
 protected:
  PhraseMenus() {
    mFakes.mCurrentSong.mSong = mFixture.mSong;
    mMenus->SetMenuItems(mMenus->TrackMenu(), VX_WIDGET_TRACK_MENU, mFixture.mSong->GetTrackNames());
  }

  MenuSong mFixture;
};

// Picking a track clears what depends on it: the note view is given null and the lower two buttons
// go back to "(No Selection)". The phrase menu then lists the phrases of that track alone, with
// "Bass 2" once despite its two passages.
TEST_F(PhraseMenus, ATrackPickFillsThePhraseAndVersionMenus) {
  mMenus->PhraseMenu().mPicked = 4;
  mMenus->OnDropDownPick("FragmentTrack", 0);
  EXPECT_EQ(mMenus->TrackMenu().mPicked, 0);
  EXPECT_EQ(mNoteView.mShown, (std::vector<std::shared_ptr<VxNoteSource>>{nullptr}));
  EXPECT_EQ(mHost.Text("trackMenuButton"), "Bass");
  EXPECT_EQ(mHost.Text("phraseMenuButton"), "(No Selection)");
  EXPECT_EQ(mHost.Text("versionMenuButton"), "(No Selection)");
  EXPECT_EQ(mHost.Text("variationCaption"), "");
  EXPECT_EQ(mHost.mRows["phraseMenu"], (std::vector<std::string>{"Bass 2", "Bass 5"}));
  EXPECT_EQ(mHost.mRows["versionMenu"], (std::vector<std::string>{"Original", "Variation 1", "Variation 3"}))
      << "every version label of the whole song";
  EXPECT_EQ(mMenus->PhraseMenu().mPicked, 4) << "left as it was";
  EXPECT_TRUE(mLog.Contains("APP  Dropdown FragmentTrack selected 0"));
}

TEST_F(PhraseMenus, APhrasePickShowsTheLibraryPhrase) {
  mMenus->OnDropDownPick("FragmentTrack", 0);
  // Drops the null shown by the track pick, so that the single entry expected below comes from the
  // phrase pick.
  mNoteView.mShown.clear();
  mMenus->OnDropDownPick("FragmentModel", 0);
  EXPECT_EQ(mMenus->PhraseMenu().mPicked, 0);
  EXPECT_EQ(mHost.Text("phraseMenuButton"), "Bass 2");
  EXPECT_EQ(mHost.Text("versionMenuButton"), "Original");
  EXPECT_EQ(mMenus->VersionMenu().mPicked, 0);
  EXPECT_EQ(mHost.mRows["versionMenu"], (std::vector<std::string>{"Original", "Variation 1", "Variation 3"}));
  ASSERT_EQ(mNoteView.mShown.size(), 1u);
  // The same object as in the song, not an equal copy: edits in the note view have to reach the
  // phrase that the passages share.
  EXPECT_EQ(mNoteView.mShown[0], mFixture.mPhrase);
  EXPECT_EQ(mNoteView.mCaptions, 1);
}

// The menu's label decides, not the position: position 2 reads "Variation 3" and so finds the
// passage with variation 3. A variation shows the passage itself, while "Original" shows the
// library phrase behind it.
TEST_F(PhraseMenus, VersionPicks) {
  mMenus->OnDropDownPick("FragmentTrack", 0);
  mMenus->OnDropDownPick("FragmentModel", 0);
  mNoteView.mShown.clear();
  mFakes.mHelp.mHelpKeys.clear();
  mMenus->OnDropDownPick("FragmentVariation", 2);  // "Variation 3"
  mMenus->OnDropDownPick("FragmentVariation", 0);  // "Original"
  EXPECT_EQ(mNoteView.mShown, (std::vector<std::shared_ptr<VxNoteSource>>{mFixture.mVariation3, mFixture.mPhrase}));
  EXPECT_EQ(mFakes.mHelp.mHelpKeys,
            (std::vector<std::string>{"fragments-variation-selected!", "fragments-original-selected!"}));
  EXPECT_EQ(mMenus->VersionMenu().mPicked, 0);
  EXPECT_EQ(mHost.Text("versionMenuButton"), "Original");
}

TEST_F(PhraseMenus, NothingFoundIsReportedAndTheNoteViewKeepsItsContent) {
  mMenus->OnDropDownPick("FragmentTrack", 0);
  mNoteView.mShown.clear();
  mMenus->OnDropDownPick("FragmentModel", 1);  // "Bass 5": its passage has no library phrase
  EXPECT_TRUE(mLog.Contains("ERROR 71182109 : Fragment not found!"));
  EXPECT_EQ(mHost.Text("phraseMenuButton"), "Bass 5") << "set before the look-up";
  // Two labels that lead nowhere: a variation number no passage has, and a text that is no
  // variation label at all. Both take the same error path and leave the note view alone.
  mMenus->VersionMenu().mItems = {"Original", "Variation 7", "Something"};
  mMenus->OnDropDownPick("FragmentVariation", 1);
  EXPECT_TRUE(mLog.Contains("ERROR 11087542 : Fragment not found!"));
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "fragments-variation-selected!") << "shown all the same";
  mMenus->OnDropDownPick("FragmentVariation", 2);
  EXPECT_EQ(mLog.Matching("ERROR 11087542").size(), 2u);
  EXPECT_TRUE(mNoteView.mShown.empty());
}

// A position is checked against its menu before anything is stored. With tracks "Bass" and "Lead"
// the valid positions are 0 and 1, so 2 is the first one refused, and -1 is refused everywhere.
TEST_F(PhraseMenus, PositionsThatNameNoItemChangeNothing) {
  struct Case {
    const char* mMenu;
    int mPosition;
    const char* mError;
  };
  const Case cases[] = {
      {"FragmentTrack", -1, "ERROR 52906183 : Fragment not found!"},
      {"FragmentTrack", 2, "ERROR 52906183 : Fragment not found!"},
      {"FragmentModel", -1, "ERROR 71182109 : Fragment not found!"},
      {"FragmentModel", 2, "ERROR 71182109 : Fragment not found!"},
      {"FragmentVariation", -1, "ERROR 11087542 : Fragment not found!"},
      {"FragmentVariation", 3, "ERROR 11087542 : Fragment not found!"},
      {"FragmentVariateOps", -1, "ERROR 90541277 : No variation operation at position -1"},
      {"FragmentVariateOps", 5, "ERROR 90541277 : No variation operation at position 5"},
  };
  // Valid picks come first, so there are real selections, captions and rows that a refused pick
  // could spoil; the snapshots below are taken after them.
  mMenus->OnDropDownPick("FragmentTrack", 1);
  mMenus->OnDropDownPick("FragmentModel", 0);
  const auto picked = [this] {
    return std::vector<int>{mMenus->TrackMenu().mPicked, mMenus->PhraseMenu().mPicked, mMenus->VersionMenu().mPicked,
                            mMenus->OperationMenu().mPicked};
  };
  const std::vector<int> positions = picked();
  const auto texts = mHost.mTexts;
  const auto rows = mHost.mRows;
  for (const Case& c : cases) {
    // Pairs of cases expect the same error text, so without clearing, the second would pass on the
    // first one's line.
    mLog.Clear();
    mNoteView.mShown.clear();
    mMenus->OnDropDownPick(c.mMenu, c.mPosition);
    EXPECT_TRUE(mLog.Contains(c.mError)) << c.mMenu << " " << c.mPosition;
    EXPECT_EQ(picked(), positions) << c.mMenu << " " << c.mPosition;
    EXPECT_EQ(mHost.mTexts, texts) << c.mMenu << " " << c.mPosition;
    EXPECT_EQ(mHost.mRows, rows) << c.mMenu << " " << c.mPosition;
    EXPECT_TRUE(mNoteView.mShown.empty());
    EXPECT_TRUE(mNoteView.mVariationDialogs.empty());
  }
}

TEST_F(PhraseMenus, PicksBeforeAnyTrackOrWithoutASongAreReported) {
  mMenus->OnDropDownPick("FragmentModel", 0);  // no track picked yet
  EXPECT_TRUE(mLog.Contains("ERROR 71182109 : Fragment not found!"));
  // The track menu still holds its items, so position 0 does name one; it is the missing song that
  // makes the pick fail, before the position is stored.
  mFakes.mCurrentSong.mSong.reset();
  mMenus->OnDropDownPick("FragmentTrack", 0);
  EXPECT_TRUE(mLog.Contains("ERROR 52906183 : Fragment not found!"));
  EXPECT_EQ(mMenus->TrackMenu().mPicked, -1);
}

// Operations are numbered from 1 while positions start at 0, so position 2 opens the dialog for
// operation 3. A menu name that is not known is logged and otherwise ignored.
TEST_F(PhraseMenus, OperationsAndUnknownMenus) {
  mMenus->OnDropDownPick("FragmentVariateOps", 2);  // "Double Voice"
  EXPECT_EQ(mMenus->OperationMenu().mPicked, 2);
  EXPECT_EQ(mNoteView.mVariationDialogs, std::vector<int>{3});
  mMenus->OnDropDownPick("SomethingElse", 4);
  EXPECT_TRUE(mLog.Contains("APP  Dropdown SomethingElse selected 4"));
  EXPECT_EQ(mNoteView.mVariationDialogs.size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Playback display and current-song refresh

class Playback : public ScreenCore {
 protected:
  // Replaces the base fixture's display with one whose ends of playback also change the state, as
  // the steps that follow an end depend on that change.
  Playback() {
    mDisplay = std::make_unique<VxPlaybackDisplay>(*mCore, mFakes.mPlayback, mTransport.mPlayback, mEndingPlayback);
  }
  // mEndingPlayback belongs to this class and is destroyed before the base's members, so the
  // display that refers to it has to go first.
  ~Playback() override { mDisplay.reset(); }
  // Sets both sides that a step compares: what the screen believes is playing and what the player
  // reports. With only one of them set, the step would see an end or nothing to follow.
  void Play(std::int64_t aTick, std::int64_t aLengthTicks, std::int64_t aLengthSeconds) {
    VxPlaybackState& state = mTransport.mPlayback;
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
    state.mSongLengthTicks = aLengthTicks;
    state.mSongLengthSeconds = aLengthSeconds;
    mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
    mFakes.mPlayback.mPlayerTick = aTick;
  }
  // The transport's ends of playback: the song ended, the preview stopped.
  class EndingPlayback : public VxFakePlaybackEnds {
   public:
    explicit EndingPlayback(VxPlaybackState& aPlayback) : mPlayback(aPlayback) {}
    void FinishSongPlayback() override {
      // The base fake counts the call; the state change after it is what keeps the next step from
      // handling the same end again.
      VxFakePlaybackEnds::FinishSongPlayback();
      mPlayback.mSongPlayerState = VX_SONG_PLAYER_ENDED;
    }
    void FinishStoppedPreview() override {
      VxFakePlaybackEnds::FinishStoppedPreview();
      // With the position back at -1, the cursor call later in the same step hides the cursor.
      mPlayback.mPreviewPositionTicks = -1;
      mPlayback.mPreviewState = VX_PREVIEW_STOPPED;
    }

   private:
    VxPlaybackState& mPlayback;
  };
  EndingPlayback mEndingPlayback{mTransport.mPlayback};
};

TEST_F(Playback, SliderAndElapsedTime) {
  struct Case {
    std::int64_t mTick, mLengthTicks, mLengthSeconds;
    double mSlider;
    const char* mLabel;
  };
  // At 18500 ticks for 185 seconds, tick 7400 is 0.4 of the song and 74 seconds, "01:14". Tick
  // 7500 is exactly 75 seconds and must not be rounded down to 74. 6005 seconds read "100:05", as
  // minutes do not turn into hours. A length of 0 gives 0 instead of a division by zero, and tick
  // 20000 is held at the end, 1.0 and "03:05".
  const Case cases[] = {
      {0, 18500, 185, 0.0, "00:00"},     {7400, 18500, 185, 0.4, "01:14"}, {7500, 18500, 185, 7500.0 / 18500, "01:15"},
      {6005, 6005, 6005, 1.0, "100:05"}, {500, 0, 0, 0.0, "00:00"},        {20000, 18500, 185, 1.0, "03:05"},
  };
  for (const Case& c : cases) {
    Play(c.mTick, c.mLengthTicks, c.mLengthSeconds);
    mDisplay->RunPlaybackStep();
    // The stored position is the player's own tick, even 20000 of 18500; only the slider and the
    // label are held to the song's length.
    EXPECT_EQ(mTransport.mPlayback.mSongPositionTicks, c.mTick);
    EXPECT_DOUBLE_EQ(mHost.SliderValue("songPositionSlider"), c.mSlider) << c.mTick;
    EXPECT_EQ(mHost.Text("songPositionLabel"), c.mLabel) << c.mTick;
  }
  // A tick past the length does not end the song; only the player's status does.
  EXPECT_EQ(mEndingPlayback.mSongEnds, 0);
}

TEST_F(Playback, TheEndOfTheSongIsHandledOnceWithoutAnUpdate) {
  Play(7400, 18500, 185);
  mHost.mCurrentTabs["mainPages"] = "structurePage";
  // The player reports its end while its tick still reads 7400; the step must handle the end and
  // not show that tick any more.
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_FINISHED;
  mHost.ClearCalls();
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mEndingPlayback.mSongEnds, 1);
  EXPECT_EQ(mHost.mSliders.count("songPositionSlider"), 0u);
  EXPECT_EQ(mHost.mTexts.count("songPositionLabel"), 0u);
  EXPECT_EQ(mHost.mCursors["arrangementGrid"], 0) << "the grid's call of the same tick still runs";
  // The first step left the state at "ended", so the still finished player is no news now.
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mEndingPlayback.mSongEnds, 1);
}

TEST_F(Playback, WhileTheUserHoldsTheSliderOnlyTheTransportMovesTheGridCursor) {
  Play(7400, 18500, 185);
  mHost.mCurrentTabs["mainPages"] = "structurePage";
  mTransport.mPlayback.mUserHoldsPositionSlider = true;
  // Different from the player's 7400, so an overwritten position would show. While the slider is
  // held, its position belongs to the user.
  mTransport.mPlayback.mSongPositionTicks = 100;
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mTransport.mPlayback.mSongPositionTicks, 100);
  EXPECT_TRUE(mHost.mSliders.empty());
  EXPECT_TRUE(mHost.mCanvasCalls.empty());
  // The direct call ignores the held slider, which lets the transport move the cursor as the user
  // drags.
  mDisplay->MoveGridPlayCursor(9000);
  EXPECT_EQ(mHost.mCursors["arrangementGrid"], 9000);
}

// Song and preview both count as playing, so only the open tab decides which widget is moved; the
// hidden one gets no call at all.
TEST_F(Playback, OnlyTheViewOnDisplayFollows) {
  Play(7400, 18500, 185);
  mTransport.mPlayback.mPreviewState = VX_PREVIEW_PLAYING;
  mHost.mCurrentTabs["mainPages"] = "phrasePage";
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mHost.mCanvasCalls, (std::vector<VxFakeWidgetHost::CanvasCall>{{"pianoRoll", "cursor", 7400}}));
  mHost.ClearCalls();
  mHost.mCurrentTabs["mainPages"] = "structurePage";
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mHost.mCanvasCalls, (std::vector<VxFakeWidgetHost::CanvasCall>{{"arrangementGrid", "cursor", 7400}}));
}

// The end of the preview has to be handled before the cursor is drawn: FinishStoppedPreview sets
// the position to -1, and the same step passes it on. In the other order the cursor would stay at
// the last tick, since no later step follows a stopped preview.
TEST_F(Playback, APreviewThatEndsHidesThePianoRollCursorInTheSameTick) {
  mTransport.mPlayback.mPreviewState = VX_PREVIEW_PLAYING;
  mHost.mCurrentTabs["mainPages"] = "phrasePage";
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes.mPlayback.mPlayerTick = 2500;
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mTransport.mPlayback.mPreviewPositionTicks, 2500);
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_STOPPING;
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mEndingPlayback.mPreviewEnds, 1);
  EXPECT_EQ(mHost.mCanvasCalls.back(), (VxFakeWidgetHost::CanvasCall{"pianoRoll", "cursor", -1}));
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mEndingPlayback.mPreviewEnds, 1);
}

// While recording, the notes themselves change as the player moves on, so moving the cursor alone
// would leave them undrawn.
TEST_F(Playback, WhileRecordingThePianoRollIsRedrawnWhole) {
  mTransport.mPlayback.mPreviewState = VX_PREVIEW_PLAYING;
  mHost.mCurrentTabs["mainPages"] = "phrasePage";
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes.mPlayback.mPlayerTick = 800;
  mCore->PushContext(VX_UI_CONTEXT_RECORDING);
  mDisplay->RunPlaybackStep();
  EXPECT_EQ(mHost.mCanvasCalls, (std::vector<VxFakeWidgetHost::CanvasCall>{{"pianoRoll", "redraw", 800}}));
}

// Called directly, without Play, so the screen's state says stopped. The failed check is only
// reported: the position is still taken from the player.
TEST_F(Playback, ASongRefreshWhileNotPlayingIsReportedAndGoesOn) {
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes.mPlayback.mPlayerTick = 10;
  mDisplay->RefreshSongPosition();
  EXPECT_TRUE(mLog.Contains("ERROR 85268573 : ASSERT failed!"));
  EXPECT_EQ(mTransport.mPlayback.mSongPositionTicks, 10);
}

// Checks the order across widgets, note view and transport in one list. The menus are refilled and
// the length refreshed before the note view is set, which comes last.
TEST_F(ScreenCore, RefreshForCurrentSong) {
  // The note view and the transport write into the host's log, so that their order beside the widgets shows.
  class LoggedNoteView : public VxLoggedFake<VxFakeNoteView> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void RefillTrackAndPhraseMenus() override {
      VxFakeNoteView::RefillTrackAndPhraseMenus();
      Log("refill menus");
    }
    void ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) override {
      VxFakeNoteView::ShowInNoteViewWithSelectors(aShown);
      Log("note view");
    }
  };
  class LoggedTransport : public VxLoggedFake<VxFakeSongTransport> {
   public:
    using VxLoggedFake::VxLoggedFake;
    void RefreshLengthAndRewind() override {
      VxFakeSongTransport::RefreshLengthAndRewind();
      Log("refresh length");
    }
  };
  // Both fakes are given the host's own call list, so entries from all three interleave in the
  // order of the calls.
  LoggedNoteView noteView(mHost.mCalls);
  LoggedTransport transport(mHost.mCalls);
  VxCurrentSongDisplay currentSong(*mCore, mFakes.mCurrentSong, noteView, transport);

  currentSong.RefreshForCurrentSong();
  EXPECT_EQ(mHost.mCalls,
            (std::vector<std::string>{
                "SetText currentSongLabel (No song)", "SetEnabled playButton false", "SetEnabled pauseButton false",
                "SetEnabled stopButton false", "SetEnabled exportMidiButton false",
                "SetEnabled exportAudioButton false", "SetEnabled shareSongButton false", "ShowSong trackHeaders none",
                "ShowSong arrangementGrid none", "SetScrollPosition arrangementScroll h 0.0",
                "SetScrollPosition pianoRollScroll v 0.5", "refill menus", "refresh length", "note view"}));
  // Null is passed on purpose: a phrase of the previous song must not stay on display after a
  // change of song.
  EXPECT_EQ(noteView.mShown, (std::vector<std::shared_ptr<VxNoteSource>>{nullptr}));

  mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
  currentSong.RefreshForCurrentSong();
  EXPECT_EQ(mHost.Text("currentSongLabel"), "(no artist) - (no title)");
  EXPECT_EQ(mHost.mSongs["arrangementGrid"], mFakes.mCurrentSong.mSong);
  EXPECT_EQ(mHost.mSongs["trackHeaders"], mFakes.mCurrentSong.mSong);
  // The song is changed in place, so the pointer is the same as in the last refresh; the label has
  // to be read from the song again and not skipped for an unchanged pointer.
  mFakes.mCurrentSong.mSong->SetArtist("Nova");
  mFakes.mCurrentSong.mSong->SetTitle("Blue Hour");
  currentSong.RefreshForCurrentSong();
  EXPECT_EQ(mHost.Text("currentSongLabel"), "Nova - Blue Hour");
  EXPECT_EQ(noteView.mMenuRefills, 3);
  EXPECT_EQ(std::count(transport.mCalls.begin(), transport.mCalls.end(), "length"), 3);
}

// The transport bar's buttons can be pressed only while there is a song to play, pause, stop, export
// or share.
TEST_F(ScreenCore, TheTransportButtonsFollowTheCurrentSong) {
  const std::string buttons[] = {"playButton",       "pauseButton",       "stopButton",
                                 "exportMidiButton", "exportAudioButton", "shareSongButton"};
  // Starts and ends with a song, so both directions of the switch are checked.
  for (const bool withSong : {true, false, true}) {
    SCOPED_TRACE(withSong);
    mFakes.mCurrentSong.mSong = withSong ? std::make_shared<VxTune>() : nullptr;
    mCurrentSong->RefreshForCurrentSong();
    for (const std::string& button : buttons) EXPECT_EQ(mHost.mEnabled[button], withSong) << button;
  }
  // A song is still present from the last round, so it is the drop itself that has to switch the
  // buttons off, without another call to refresh.
  mCurrentSong->DropCurrentSong();
  for (const std::string& button : buttons) EXPECT_FALSE(mHost.mEnabled[button]) << button;
}
