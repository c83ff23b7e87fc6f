// The log-in dialog, the account dialogs, the notices after the log-in, the software update, the About
// popup and the home page's recent projects on the fake widget host and the fake engine (with a real
// user store on an in-process secret store).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "VxAccountPage.h"
#include "VxConstants.h"
#include "VxFakeScreenPorts.h"
#include "VxFakePageSeams.h"
#include "VxFakeWidgetHost.h"
#include "VxHomePage.h"
#include "VxLogCapture.h"
#include "VxNoticesPage.h"
#include "VxProjectPage.h"
#include "VxSongEditService.h"
#include "VxScreenCore.h"
#include "VxSelfUpdate.h"
#include "VxServerLink.h"
#include "VxToolbox.h"

namespace {

using namespace std::chrono_literals;

// Real pages run over fake ports here. Members are built in the order they are declared, and the
// pages hold on to earlier ones: mCore takes mHost and mFakes, mNotices takes mCore, and mAccount
// takes mNotices, mCatalogue and mProject. Moving a page above something it is given would hand it
// an object that does not exist yet. gtest makes a new fixture for every TEST_F, so store contents
// and queued tasks do not pass from one test to the next.
class AccountPages : public ::testing::Test {
 protected:
  AccountPages()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mNotices(mCore, mFakes.mHelp, mFakes.mStartup, mFakes.mAccount, *mFakes.mSession.mUserStore,
                 mFakes.mSelfUpdate),
        mAccount(mCore,
                 VxAccountPagePorts{mFakes.mSession, mFakes.mHelp, mFakes.mAccount, *mFakes.mSession.mUserStore,
                                    mFakes.mAccount.mAccountServer},
                 mNotices, mCatalogue, mProject),
        mRecentProjects(mCore, mFakes.mProject),
        mHome(mCore, mFakes.mNews, mFakes.mProject, mRecentProjects, mProject) {
    // Builds a task body that notes its run in the given vector and answers with a fixed result.
    // The vector is captured by reference and the result by value, because the lambda outlives
    // this call.
    auto count = [](std::vector<int>& aCounter, int aResult) {
      return [&aCounter, aResult](const VxTaskValue&, std::stop_token) -> VxTaskValue {
        aCounter.push_back(1);
        return std::int64_t{aResult};
      };
    };
    // A successful log-in queues this task. The stub answers 0, so the queue can be drained
    // without a server.
    mCore.Tasks().RegisterTask(VX_TASK_DOWNLOAD_PROFILE, count(mProfileDownloads, 0));
    // The body reads mUploadResult when the task runs, not when it is registered, so a test may
    // set the result at any time before RunTasks. The second callable is the finish handler, which
    // passes the record on to the account page, as its outcome box is opened there.
    mCore.Tasks().RegisterTask(
        VX_TASK_UPLOAD_PROFILE,
        [this](const VxTaskValue&, std::stop_token) -> VxTaskValue { return std::int64_t{mUploadResult}; },
        [this](const VxTaskRecord& aRecord) { mAccount.OnProfileUploaded(aRecord); });
    mNotices.RegisterTasks();
    // These three values are the baseline for the refusal tests: after a failed request the store
    // must still hold exactly them.
    Store().SetAccountName("old_name");
    Store().SetPassword("old password");
    Store().SetEmail("old@example.com");
  }

  VxUserStore& Store() { return *mFakes.mSession.mUserStore; }

  // Steps the scheduler until nothing is pending, running or finished. The finished state counts
  // too, because a task whose work is done may still be waiting for its handler, and it is the
  // handler that opens the outcome box. After ten seconds the loop gives up without failing by
  // itself; the expectations that follow then show what is missing.
  void RunTasks() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((mCore.Tasks().HasPendingTasks() || mCore.Tasks().HasRunningTask() || mCore.Tasks().HasFinishedTask()) &&
           std::chrono::steady_clock::now() < deadline) {
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(1ms);
    }
  }

  // Steps the scheduler until the log-in's handler has closed its wait box (later tasks stay queued).
  void FinishLogIn() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The emptiness test has to come first, since back() on an empty vector is undefined. Only the
    // text of the top box is compared, so the loop ends as soon as the handler replaces the wait
    // box, and the profile download it queued can still be counted.
    while (!OpenPopups().empty() && OpenPopups().back() == "Logging in..." &&
           std::chrono::steady_clock::now() < deadline) {
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(1ms);
    }
  }

  // What the open popups are: a dialog's name, or the text of a box, bottom first.
  std::vector<std::string> OpenPopups() {
    std::vector<std::string> shown;
    for (const VxPopupId id : mHost.OpenPopups()) shown.push_back(Describe(*mHost.FindPopup(id)));
    return shown;
  }
  static std::string Describe(const VxFakeWidgetHost::Popup& aPopup) {
    // get_if gives null for every alternative but the one held, so the first match names the
    // popup. Content of another kind, such as a confirmation, comes out as "?"; the LogInCancel
    // test therefore reads its question from the host directly.
    if (const auto* dialog = std::get_if<VxWidgetContent>(&aPopup.mRequest.mContent)) return dialog->mName;
    if (const auto* box = std::get_if<VxMessageBoxContent>(&aPopup.mRequest.mContent)) return box->mMessage;
    if (const auto* wait = std::get_if<VxWaitBoxContent>(&aPopup.mRequest.mContent)) return wait->mMessage;
    return "?";
  }
  // Needs at least one open popup, as back() on an empty list is undefined. The reference points
  // into the host's own record, so use it before anything closes that popup.
  VxFakeWidgetHost::Popup& Top() { return *mHost.FindPopup(mHost.OpenPopups().back()); }
  void PressTopMessage() { mHost.PressMessageButton(mHost.OpenPopups().back()); }

  // Declared first, so it is built before the pages and destroyed after them.
  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore;
  VxFakeCatalogueView mCatalogue;
  VxFakeProjectFiles mProject;
  VxNoticesPage mNotices;
  VxAccountPage mAccount;
  VxRecentProjectList mRecentProjects;
  VxHomePage mHome;
  std::vector<int> mProfileDownloads;
  // What the upload stub answers: 0 is success, and other values take the failure or busy path in
  // OnProfileUploaded.
  int mUploadResult = 0;
};

// ---- Log-in ----

TEST_F(AccountPages, TheLogInDialogIsTheFixedSizePopupAndEveryAnswerHasItsOutcome) {
  struct Case {
    int mCode;
    std::string mText;
    int mKindOfBox;
    std::string mLimitWords;  // the engine's words for the limit that refused the log-in
  };
  // Code 1011 appears twice to cover both sources of its text. With limit words from the engine
  // the box repeats them, "paused until 15:42"; with empty words it falls back to "paused for a
  // while". Code 1005 has no text of its own here and ends in the general failure message.
  const Case cases[] = {
      {VX_STATUS_ALLOK, "You have successfuly logged in.", VX_MESSAGE_GREETING, ""},
      {VX_LOGIN_WRONG_PASSWORD, "The password you entered is incorrect.", VX_MESSAGE_WARNING, ""},
      {VX_LOGIN_UNKNOWN_USER, "The username you entered is unknown.", VX_MESSAGE_WARNING, ""},
      {VX_ACCOUNT_NO_ANSWER, "The login attempt failed.", VX_MESSAGE_FAILURE, ""},
      {VX_SERVER_TIMED_OUT, "The server does not answer.", VX_MESSAGE_FAILURE, ""},
      {1005, "The login attempt failed.", VX_MESSAGE_FAILURE, ""},
      {1011, "Too many wrong passwords: log-ins to this account are paused until 15:42.", VX_MESSAGE_WARNING,
       "Too many wrong passwords: log-ins to this account are paused until 15:42."},
      {1011, "Too many wrong passwords: log-ins to this account are paused for a while.", VX_MESSAGE_WARNING, ""},
      // A server too busy for the log-in (the engine tells it apart from a paused account).
      {VX_SERVER_BUSY, "The server is busy: please try again in a moment.", VX_MESSAGE_WARNING, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mCode);
    // The cases share one fixture and the successful one comes first, leaving "ann_1" in the
    // store. Without this reset the refusals after it would be compared with the wrong account.
    Store().SetAccountName("old_name");
    Store().SetPassword("old password");
    mFakes.mAccount.mLogInResult = c.mCode;
    mFakes.mAccount.mAccountLimitText = c.mLimitWords;
    mCatalogue.mAlbumsShown.clear();
    mAccount.OpenLogInDialog();
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"logInDialog"});
    EXPECT_EQ(Top().mRequest.mTitle, "Log to Tuvora Music");
    EXPECT_EQ(Top().mRequest.mSize, (VxPopupSize{false, 290, 570}));
    mAccount.LogIn("ann_1", "new password");
    // The request runs as a task behind a wait box; its handler brings the outcome.
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Logging in..."});
    // RunTasks would be wrong at this point: it would also run the profile download, and the
    // pending count of 1 checked below would be 0.
    FinishLogIn();
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{c.mText});
    if (c.mCode == VX_STATUS_ALLOK) {
      EXPECT_EQ(Store().GetAccountName(), "ann_1");
      EXPECT_EQ(Store().GetPassword(), "new password");
      EXPECT_EQ(mCore.TakeStatusMessage(), "Welcome to Tuvora Music!");
      EXPECT_EQ(mCatalogue.mAlbumsShown, std::vector<std::int64_t>{0});
      EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ACCOUNT_USER_NAME)], "ann_1");
      EXPECT_EQ(mCore.Tasks().PendingCount(), 1u);  // the profile download
      // Drains the profile download so that the next case starts with an empty queue.
      RunTasks();
      // The greeting's button leads on (here to the welcome, the notice being off).
      Store().SetPleaseNoteShownAtLogIn(false);
      Store().SetWelcomeShownAtLogIn(false);
      PressTopMessage();
      EXPECT_TRUE(OpenPopups().empty());
    } else {
      // Nothing stored; the dialog comes back with what the store held.
      EXPECT_EQ(Store().GetAccountName(), "old_name");
      EXPECT_EQ(Store().GetPassword(), "old password");
      EXPECT_TRUE(mCatalogue.mAlbumsShown.empty());
      PressTopMessage();
      EXPECT_EQ(OpenPopups(), std::vector<std::string>{"logInDialog"});
      // The reopened dialog has to go, because the next case expects its own log-in dialog to be
      // the single open popup.
      mCore.CloseTopPopup();
    }
  }
  // No password or log-in text reaches the log.
  EXPECT_FALSE(mLog.Contains("new password"));
}

// The fixture's project page is a fake that counts requests to end the program, so this shows just
// that the cancel is passed on. What the real page does with it is covered by LogInCancel.
TEST_F(AccountPages, CancellingTheLogInEndsTheProgram) {
  mAccount.OpenLogInDialog();
  mAccount.CancelLogIn();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(mProject.mProgramEnds, 1) << "through the project page, which asks about unsaved changes";
}

// The log-in dialog comes back after a log-out or an expired session: its cancel over unsaved changes
// asks about them before the program ends.
TEST(LogInCancel, OverUnsavedChangesAsksBeforeTheProgramEnds) {
  // None means that no question is expected at all. The last value presses Yes and then closes the
  // save dialog that follows.
  enum class Answer { None, Yes, No, YesThenCancelTheDialog };
  struct Case {
    const char* mName;
    bool mUnsaved;
    std::string mProjectFile;  // "" the project has no file yet
    Answer mAnswer;
    bool mEnds;
    std::vector<std::string> mSaved;
  };
  // The last case traced: the project is unsaved and has no path, so Yes cannot save straight away
  // and opens "Save Project". Closing that dialog leaves the exit unrequested, the list of saved
  // projects empty and the project still marked unsaved.
  const Case cases[] = {
      {"nothing unsaved: it ends at once", false, "/tmp/album.tuvora", Answer::None, true, {}},
      {"Yes: saved to its file, then it ends", true, "/tmp/album.tuvora", Answer::Yes, true, {"/tmp/album.tuvora"}},
      {"No: it ends without saving", true, "/tmp/album.tuvora", Answer::No, true, {}},
      {"Yes without a file, the dialog cancelled: it keeps running",
       true,
       "",
       Answer::YesThenCancelTheDialog,
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    // Everything is built anew for each case, since an exit request or a saved path left by one
    // case would decide the checks of the next. The order matters, as the later objects take
    // references to the earlier ones. The project page is the real one here, unlike in the
    // fixture.
    VxFakeWidgetHost host;
    VxFakeScreenPorts fakes;
    VxScreenCore core(host, fakes.mSession, fakes.mHelp, fakes.mHelp);
    VxFakeSongTransport transport;
    VxFakeCurrentSongViews currentSong;
    VxFakeCatalogueView catalogue;
    VxProjectSongListDrawer songList(core, fakes.mProject);
    VxRecentProjectList recent(core, fakes.mProject);
    VxSongEditService edits(core, VxSongEditPorts{fakes.mCurrentSong, fakes.mPlayback, fakes.mPhrase, fakes.mProject},
                            transport);
    VxProjectPage project(core, fakes.mCurrentSong, edits, fakes.mProject, fakes.mProject, transport, songList, recent,
                          currentSong);
    VxNoticesPage notices(core, fakes.mHelp, fakes.mStartup, fakes.mAccount, *fakes.mSession.mUserStore,
                          fakes.mSelfUpdate);
    VxAccountPage account(core,
                          VxAccountPagePorts{fakes.mSession, fakes.mHelp, fakes.mAccount, *fakes.mSession.mUserStore,
                                             fakes.mAccount.mAccountServer},
                          notices, catalogue, project);
    // The project's state has to be set before CancelLogIn, which decides at once between ending
    // the program and asking. A save result of 0 lets the Yes case save successfully.
    fakes.mProject.mProjectUnsaved = c.mUnsaved;
    fakes.mProject.mProjectPath = c.mProjectFile;
    fakes.mProject.mSaveProjectResult = 0;

    account.OpenLogInDialog();
    account.CancelLogIn();
    if (c.mAnswer != Answer::None) {
      ASSERT_EQ(host.OpenPopups().size(), 1u);
      // The pointer leads into the host's popup, so the message is read before a button is
      // pressed. The assertion after it stops the test before a null could be dereferenced.
      const auto* question =
          std::get_if<VxConfirmationContent>(&host.FindPopup(host.OpenPopups()[0])->mRequest.mContent);
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->mMessage, "Project was not saved! Do you want to save?");
      EXPECT_FALSE(core.IsExitRequested()) << "nothing ends before the answer";
      // A second cancel (another log-in dialog) does not ask twice.
      project.EndProgramAfterSaveQuestion();
      EXPECT_EQ(host.OpenPopups().size(), 1u);
      if (c.mAnswer == Answer::No) {
        host.PressCancel(host.OpenPopups()[0]);
      } else {
        host.PressOk(host.OpenPopups()[0]);
      }
      if (c.mAnswer == Answer::YesThenCancelTheDialog) {
        // One open popup means that the question has closed and the save dialog has taken its
        // place, not been stacked on top of it.
        ASSERT_EQ(host.OpenPopups().size(), 1u);
        const auto* dialog = std::get_if<VxWidgetContent>(&host.FindPopup(host.OpenPopups()[0])->mRequest.mContent);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mName, "Save Project");
        core.CloseTopPopup();  // the dialog's cancel
      }
    }
    EXPECT_EQ(core.IsExitRequested(), c.mEnds);
    EXPECT_EQ(fakes.mProject.mSavedProjects, c.mSaved);
    if (!c.mEnds) {
      EXPECT_TRUE(fakes.mProject.IsProjectUnsaved()) << "the work is kept";
    }
  }
}

// ---- Notices after the log-in ----

TEST_F(AccountPages, TheNoticesFollowTheGreetingAsTheFlagsAndTheNewestBuildSay) {
  // One row gives the two stored flags, the newest build the server reports, and the popups
  // expected in order. Build 3 brings the update offer and build 2 does not. For example {false,
  // true, 3} skips the notice, shows the welcome, and closing that leads to the offer.
  struct Case {
    bool mNotice;
    bool mWelcome;
    std::int64_t mNewestBuild;
    std::vector<std::string> mChain;
  };
  const Case cases[] = {
      {true, true, 2, {"noticePopup", "welcomePopup"}},
      {true, true, 3, {"noticePopup", "welcomePopup", "updateOfferPopup"}},
      {false, true, 3, {"welcomePopup", "updateOfferPopup"}},
      {true, false, 3, {"noticePopup", "updateOfferPopup"}},
      {false, false, 3, {"updateOfferPopup"}},
      {false, false, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mNotice << c.mWelcome << c.mNewestBuild);
    Store().SetPleaseNoteShownAtLogIn(c.mNotice);
    Store().SetWelcomeShownAtLogIn(c.mWelcome);
    mFakes.mAccount.mNewestBuild = c.mNewestBuild;
    // Stands in for the log-in: pressing the box's button runs the callback, which starts the
    // chain in the same way as the real greeting.
    mCore.ShowMessageBox(VX_MESSAGE_GREETING, "greeting", [this] { mNotices.AfterLogInGreeting(); });
    std::vector<std::string> chain;
    PressTopMessage();
    // Closing one popup opens the next, so the loop follows the chain until a close opens nothing.
    // The assertion inside also demands that the popups come one at a time.
    while (!OpenPopups().empty()) {
      ASSERT_EQ(OpenPopups().size(), 1u);
      const std::string shown = OpenPopups().front();
      chain.push_back(shown);
      if (shown == "noticePopup") {
        // The argument is the user's choice not to see the popup again. False leaves the stored
        // flag alone, which the checks after the loop confirm.
        mNotices.CloseNotice(false);
      } else if (shown == "welcomePopup") {
        mNotices.CloseWelcome(false);
      } else {
        mCore.CloseTopPopup();  // the offer's "later"
      }
    }
    EXPECT_EQ(chain, c.mChain);
    // Closing without the choice keeps each popup for the next log-in.
    EXPECT_EQ(Store().IsPleaseNoteShownAtLogIn(), c.mNotice);
    EXPECT_EQ(Store().IsWelcomeShownAtLogIn(), c.mWelcome);
  }
  EXPECT_EQ(mCore.Tasks().PendingCount(), 0u);  // "later" leaves no task
}

TEST_F(AccountPages, TheChoiceNotToSeeAPopupAgainIsStored) {
  Store().SetPleaseNoteShownAtLogIn(true);
  Store().SetWelcomeShownAtLogIn(true);
  mCore.ShowMessageBox(VX_MESSAGE_GREETING, "greeting", [this] { mNotices.AfterLogInGreeting(); });
  PressTopMessage();
  mNotices.CloseNotice(true);
  EXPECT_FALSE(Store().IsPleaseNoteShownAtLogIn());
  // The exact list shows both that the notice is gone and that the welcome followed it, even
  // though the notice's flag has just been switched off.
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"welcomePopup"});
  EXPECT_EQ(Top().mRequest.mSize, (VxPopupSize{false, 750, 510}));
  mNotices.CloseWelcome(true);
  EXPECT_FALSE(Store().IsWelcomeShownAtLogIn());
  EXPECT_EQ(mFakes.mHelp.mPictureNames.back(), "tuvorans");
}

// ---- Software update ----

TEST_F(AccountPages, AFailedPreparationOfTheUpdateSaysSo) {
  mFakes.mAccount.mNewestBuild = 3;
  mFakes.mAccount.mNewestVersionText = "0.9.2";
  // A first field other than 0 marks the manifest request as failed, and the JSON stays empty. The
  // preparation test further down uses 0 with an object for a manifest that arrived.
  mFakes.mAccount.mManifest = {41937022, VxJson()};
  mNotices.OfferUpdate();
  EXPECT_EQ(Top().mRequest.mSize, (VxPopupSize{false, 500, 360}));
  // Taken before StartUpdate, so that the later check for at least one second covers the worker's
  // whole pause.
  const auto started = std::chrono::steady_clock::now();
  mNotices.StartUpdate();
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"updateProgressPopup"});
  // The worker pauses a second before it asks for the manifest, with its step shown meanwhile.
  mCore.RunSchedulerStep();
  // 300 ms falls well inside the worker's pause of one second, so the progress and step text are
  // read while the first step is still showing. The scheduler step before it is needed to get the
  // queued task started.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(mNotices.UpdateProgress(), VX_UPDATE_POPUP_REFRESH);
  EXPECT_EQ(mNotices.Updater().StepText(), "Downloading update manifest...");
  RunTasks();
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_EQ(mFakes.mAccount.mManifestBuilds, std::vector<std::int64_t>{3});
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"The update process failed! Please try again later."});
  EXPECT_EQ(mNotices.UpdateProgress(), VX_UPDATE_POPUP_UNCHANGED);
}

TEST_F(AccountPages, TheUpdatePreparationRunsItsStepsInOrderUntilOneFails) {
  struct Case {
    int mFolderResult;
    std::vector<std::string> mSteps;
  };
  // The line the fake port is expected to record for the manifest: data folder, running build and
  // version, then the newest build and version. A swapped argument would show up as a different
  // string.
  const std::string manifestStep =
      "manifest /data " + std::to_string(VX_BUILD_NUMBER) + " " + std::string(VX_VERSION_TEXT) + " 3 0.9.2";
  // With folder result 0 the steps run on to "copy". With VX_UPDATE_FOLDER_NOT_CREATED the list
  // ends at "folder", which proves that nothing is copied after a failed step.
  for (const Case& c :
       {Case{0, {manifestStep, "folder", "copy"}}, Case{VX_UPDATE_FOLDER_NOT_CREATED, {manifestStep, "folder"}}}) {
    SCOPED_TRACE(c.mFolderResult);
    VxFakeSelfUpdatePort update;
    // A second notices page on the fixture's mCore, given its own update port so that each case
    // starts with an empty step list. Its RegisterTasks call is needed because the fixture's tasks
    // belong to mNotices and would record their steps in mFakes.mSelfUpdate.
    VxNoticesPage notices(mCore, mFakes.mHelp, mFakes.mStartup, mFakes.mAccount, *mFakes.mSession.mUserStore, update);
    notices.RegisterTasks();
    mFakes.mAccount.mNewestBuild = 3;
    mFakes.mAccount.mNewestVersionText = "0.9.2";
    mFakes.mAccount.mManifest = {0, VxJson::object()};
    mFakes.mStartup.SetDataFolder("/data");
    update.mFolderResult = c.mFolderResult;
    notices.StartUpdate();
    RunTasks();
    EXPECT_EQ(update.Steps(), c.mSteps);
    // Without a download owner even a prepared version cannot be fetched: the offer says it failed.
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"The update process failed! Please try again later."});
    // Closes the failure box, since the next case expects exactly one open popup.
    PressTopMessage();
  }
}

TEST_F(AccountPages, ADownloadedVersionThatBecomesCurrentSaysSo) {
  // This result is what makes the switch succeed. The next test leaves it unset, and there a
  // download with status 0 still ends in the failure text.
  mFakes.mSelfUpdate.mSwitchResult = 0;
  // Opened by hand because no download runs here. The single popup expected afterwards shows that
  // OnUpdateFilesDownloaded closes it before it tells the outcome.
  mCore.OpenPopup({"Download New Version Files", VxWidgetContent{"downloadPopup", {}}, {}, {}});
  mNotices.OnUpdateFilesDownloaded(0, "OK");
  EXPECT_EQ(mFakes.mSelfUpdate.Steps(), std::vector<std::string>{"switch"});
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{std::string(VX_TEXT_UPDATE_DONE)});
}

TEST_F(AccountPages, AFailedDownloadOfTheNewVersionSaysSoAndLogsTheStatus) {
  mCore.OpenPopup({"Download New Version Files", VxWidgetContent{"downloadPopup", {}}, {}, {}});
  mNotices.OnUpdateFilesDownloaded(26189687, "I/O error");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"An error occurred while updating the application."});
  EXPECT_TRUE(mLog.Contains("An error occurred while updating the application (download status 26189687)"));
  // A finished download whose version cannot be switched to (here: no manifest was taken) fails too.
  PressTopMessage();
  mCore.OpenPopup({"Download New Version Files", VxWidgetContent{"downloadPopup", {}}, {}, {}});
  // Status 0 means the files arrived, so the failure comes from the switch alone. The log check
  // looks for "(download status 0)" with its bracket, which the earlier line with 26189687 cannot
  // match.
  mNotices.OnUpdateFilesDownloaded(0, "OK");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"An error occurred while updating the application."});
  EXPECT_TRUE(mLog.Contains("(download status 0)"));
}

// ---- About ----

TEST_F(AccountPages, TheAboutPopupShowsItsHelpTopic) {
  mNotices.OpenAbout();
  EXPECT_EQ(Top().mRequest.mTitle, "About Tuvora Music");
  EXPECT_EQ(Top().mRequest.mSize, (VxPopupSize{false, 450, 360}));
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "home-about!");
  EXPECT_EQ(mFakes.mHelp.mPassingHelpKeys.back(), "home-about!") << "\"!restore\" brings back the topic before it";
}

// ---- Account recovery and creation ----

TEST_F(AccountPages, ARecoveryStoresTheAccountOnlyWhenTheServerSetThePassword) {
  // The fixture seeds no user id, so this one is set to show that a refused recovery leaves it
  // alone and a successful one replaces it.
  Store().SetUserId(77);
  mFakes.mAccount.mAccountResult = 1006;
  mCore.OpenPopup({"", VxWidgetContent{"recoveryWizard", {}}, {}, {}});
  mAccount.FinishAccountRecovery("bob_2", "fresh password", "bob@example.com", "123456");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Account recovery attempt failed."});
  EXPECT_EQ(Store().GetUserId(), 77);
  EXPECT_EQ(Store().GetAccountName(), "old_name");
  EXPECT_EQ(Store().GetPassword(), "old password");
  EXPECT_EQ(Store().GetEmail(), "old@example.com");

  mFakes.mAccount.mAccountResult = 0;
  // The wizard is not opened again: the failure box is still on top, and this call closes that
  // instead. Pressing the success box therefore leaves just the log-in dialog.
  mAccount.FinishAccountRecovery("bob_2", "fresh password", "bob@example.com", "123456");
  EXPECT_EQ(Store().GetUserId(), UserIdOfName("bob_2"));
  EXPECT_EQ(Store().GetAccountName(), "bob_2");
  EXPECT_EQ(Store().GetPassword(), "fresh password");
  EXPECT_EQ(Store().GetEmail(), "bob@example.com");
  EXPECT_EQ(mFakes.mAccount.mAccountRequests.back(),
            (std::vector<std::string>{"reset", "bob_2", "fresh password", "bob@example.com", "123456"}));
  PressTopMessage();
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"logInDialog"});
}

TEST_F(AccountPages, ACreatedAccountIsStoredWithItsAvatarAndShownOnThePanel) {
  mFakes.mAccount.mAccountResult = 1007;
  mCore.OpenPopup({"", VxWidgetContent{"signupWizard", {}}, {}, {}});
  mAccount.FinishAccountCreation("cy_3", "long password", "cy@example.com", "654321", "Cy", "Plays drums");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Account creation attempt failed."});
  EXPECT_EQ(Store().GetAccountName(), "old_name");
  // The fixture seeds no display name, so an empty one shows that the refused creation stored
  // nothing of the profile either.
  EXPECT_EQ(Store().GetDisplayName(), "");

  mFakes.mAccount.mAccountResult = 0;
  mAccount.FinishAccountCreation("cy_3", "long password", "cy@example.com", "654321", "Cy", "Plays drums");
  // The avatar is made from the new user id and the display name. The same text must go out as the
  // last field of the request and end up in the store, so it is built once and compared in both
  // places.
  const std::string avatar = "avatar " + std::to_string(UserIdOfName("cy_3")) + " Cy";
  EXPECT_EQ(mFakes.mAccount.mAccountRequests.back(),
            (std::vector<std::string>{"register", "cy_3", "long password", "cy@example.com", "654321", "Cy",
                                      "Plays drums", avatar}));
  EXPECT_EQ(Store().GetUserId(), UserIdOfName("cy_3"));
  EXPECT_EQ(Store().GetAccountName(), "cy_3");
  EXPECT_EQ(Store().GetPassword(), "long password");
  EXPECT_EQ(Store().GetEmail(), "cy@example.com");
  EXPECT_EQ(Store().GetDisplayName(), "Cy");
  EXPECT_EQ(Store().GetBio(), "Plays drums");
  EXPECT_EQ(Store().GetAvatar(), avatar);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ACCOUNT_DISPLAY_NAME)], "Cy");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ACCOUNT_BIO)], "Plays drums");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Account successfully created! You can login now."});
}

// ---- Password, profile, settings and e-mail ----

TEST_F(AccountPages, ANewPasswordIsStoredOnlyOnceTheServerTookIt) {
  mFakes.mAccount.mAccountResult = 1001;
  mAccount.OpenPasswordChange();
  // The flag is true here and the sizes are fractions, 0.2 and 0.25, while the other popups in
  // these tests use false with whole numbers such as 500 and 360.
  EXPECT_EQ(Top().mRequest.mSize, (VxPopupSize{true, 0.2, 0.25}));
  mAccount.ChangePassword("next password");
  // The request carries the stored name and the old password beside the new one, so the store must
  // not be overwritten until the answer is in.
  EXPECT_EQ(mFakes.mAccount.mAccountRequests.back(),
            (std::vector<std::string>{"password", "old_name", "old password", "next password"}));
  EXPECT_EQ(Store().GetPassword(), "old password");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Password change attempt failed."});
  PressTopMessage();
  mFakes.mAccount.mAccountResult = 0;
  mAccount.OpenPasswordChange();
  mAccount.ChangePassword("next password");
  EXPECT_EQ(Store().GetPassword(), "next password");
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Password successfully changed."});
}

TEST_F(AccountPages, AProfileIsStoredAtOnceAndAFailedUploadKeepsIt) {
  // The failure runs first, and the result is part of the name, "Dee 1" and then "Dee 0". The
  // second round therefore cannot pass on what the first one stored.
  for (const int result : {1, 0}) {
    SCOPED_TRACE(result);
    mUploadResult = result;
    mAccount.OpenProfileEditor();
    EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "home-profile-edit!");
    EXPECT_EQ(mFakes.mHelp.mPassingHelpKeys.back(), "home-profile-edit!");
    mAccount.ApplyProfile("Dee " + std::to_string(result), "Sings");
    EXPECT_EQ(Store().GetDisplayName(), "Dee " + std::to_string(result));
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ACCOUNT_DISPLAY_NAME)], "Dee " + std::to_string(result));
    // The store and the panel already hold the new name while the upload is still waiting, so a
    // failed upload has nothing to bring back.
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Updating data on server..."});
    RunTasks();
    EXPECT_EQ(OpenPopups(),
              std::vector<std::string>{result == 0 ? "Profile changed successfully"
                                                   : "Profile could not be changed. Please try again later."});
    EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "!restore");
    EXPECT_EQ(Store().GetDisplayName(), "Dee " + std::to_string(result));
    PressTopMessage();
  }
}

TEST_F(AccountPages, AnEmailChangeFromTheSettingsPopupIsStoredOnSuccessOnly) {
  mAccount.OpenSettings();
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "home-settings!");
  EXPECT_EQ(mFakes.mHelp.mPassingHelpKeys.back(), "home-settings!");
  // The e-mail popup lies above the settings popup. ChangeEmail has to close just the upper one,
  // which is why the lists below still begin with "settingsPopup", after a failure as well as
  // after a success.
  mCore.OpenPopup({"", VxWidgetContent{"emailPopup", {}}, {}, {}});
  mFakes.mAccount.mAccountResult = 1007;
  mAccount.ChangeEmail("new@example.com", "111111");
  EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"settingsPopup", "Email address change attempt failed."}));
  EXPECT_EQ(Store().GetEmail(), "old@example.com");
  PressTopMessage();
  mCore.OpenPopup({"", VxWidgetContent{"emailPopup", {}}, {}, {}});
  mFakes.mAccount.mAccountResult = 0;
  mAccount.ChangeEmail("new@example.com", "111111");
  EXPECT_EQ(mFakes.mAccount.mAccountRequests.back(),
            (std::vector<std::string>{"email", "old_name", "new@example.com", "111111"}));
  EXPECT_EQ(Store().GetEmail(), "new@example.com");
  EXPECT_EQ(OpenPopups(), (std::vector<std::string>{"settingsPopup", "Email address successfully changed."}));
  PressTopMessage();
  mAccount.CloseSettings();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), "!restore");
}

// An account request that a limit of the server refused is told in the engine's words for that limit,
// in place of the request's failure text, and nothing of it is stored.
TEST_F(AccountPages, EveryAccountRequestTellsTheLimitThatRefusedIt) {
  // mAsk holds the request as a callable, so that it runs inside the loop, after the result and
  // the limit words for its case have been set.
  struct Case {
    const char* mName;
    int mResult;
    std::string mWords;
    std::function<void()> mAsk;
  };
  const std::string spent(VX_TEXT_CODE_NO_LONGER_VALID);
  const std::string held = "Too many wrong codes: codes cannot be checked until 15:42.";
  const Case cases[] = {
      {"a recovery", 1004, spent,
       [this] { mAccount.FinishAccountRecovery("bob_2", "fresh password", "bob@example.com", "1"); }},
      {"a new account", 1011, held,
       [this] { mAccount.FinishAccountCreation("cy_3", "long password", "cy@example.com", "2", "Cy", "Bio"); }},
      {"a password change", 1011, "Too many wrong passwords: password changes of this account are paused until 15:42.",
       [this] {
         mAccount.OpenPasswordChange();
         mAccount.ChangePassword("next password");
       }},
      {"an e-mail change", 1004, spent, [this] { mAccount.ChangeEmail("new@example.com", "111111"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mFakes.mAccount.mAccountResult = c.mResult;
    mFakes.mAccount.mAccountLimitText = c.mWords;
    c.mAsk();
    // Guards the back() on the next line, which is undefined for an empty list. Only the top popup
    // is compared, because these cases are about the text and not about what lies beneath it.
    ASSERT_FALSE(OpenPopups().empty());
    EXPECT_EQ(OpenPopups().back(), c.mWords);
    EXPECT_EQ(Store().GetAccountName(), "old_name");
    EXPECT_EQ(Store().GetPassword(), "old password");
    EXPECT_EQ(Store().GetEmail(), "old@example.com");
    while (!mHost.OpenPopups().empty()) mCore.CloseTopPopup();
  }
}

// A server too busy for an account request (the engine answers VX_SERVER_BUSY) is told in the
// program's own words, whichever request it was, and nothing of the request is stored.
TEST_F(AccountPages, EveryAccountRequestTellsOfABusyServerInTheProgramsOwnWords) {
  struct Case {
    const char* mName;
    std::function<void()> mAsk;
  };
  const Case cases[] = {
      {"a recovery", [this] { mAccount.FinishAccountRecovery("bob_2", "fresh password", "bob@example.com", "1"); }},
      {"a new account",
       [this] { mAccount.FinishAccountCreation("cy_3", "long password", "cy@example.com", "2", "Cy", "Bio"); }},
      {"a password change",
       [this] {
         mAccount.OpenPasswordChange();
         mAccount.ChangePassword("next password");
       }},
      {"a profile change",
       [this] {
         // The profile goes out through a task, so its outcome box appears only after RunTasks.
         // The other requests open theirs before the call returns.
         mAccount.ApplyProfile("Dee", "Sings");
         RunTasks();
       }},
      {"an e-mail change", [this] { mAccount.ChangeEmail("new@example.com", "111111"); }},
  };
  // Two settings are needed because the answers come from two places: the account requests read
  // the fake account port, while the profile upload answers from the fixture's stub.
  mFakes.mAccount.mAccountResult = VX_SERVER_BUSY;
  mUploadResult = VX_SERVER_BUSY;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    c.mAsk();
    ASSERT_FALSE(OpenPopups().empty());
    EXPECT_EQ(OpenPopups().back(), "The server is busy: please try again in a moment.");
    // The checks cover name, password and e-mail. The display name is left out on purpose, as
    // ApplyProfile stores that at once, whatever the upload answers.
    EXPECT_EQ(Store().GetAccountName(), "old_name");
    EXPECT_EQ(Store().GetPassword(), "old password");
    EXPECT_EQ(Store().GetEmail(), "old@example.com");
    while (!mHost.OpenPopups().empty()) mCore.CloseTopPopup();
  }
}

}  // namespace
