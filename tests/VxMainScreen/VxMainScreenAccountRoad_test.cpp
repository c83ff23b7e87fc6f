// The main screen's account handlers on real widgets (offscreen) against the reference server on a free
// loopback port: an account created through the new-account wizard (the code read from the server's
// mail drop), a wrong password and an unknown user refused, the password recovered through the recovery
// wizard, the log-in with the new one, the e-mail address and the profile changed; a server that does
// not answer. The engine's account requests are the server client's (the catalogue drawn after a
// log-in is the engine's own and not part of this road).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <string>
#include <thread>

#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxAccountWidgetKit.h"
#include "VxFakeScreenPorts.h"
#include "VxLogCapture.h"
#include "VxLoopbackPorts.h"
#include "VxMainScreen.h"
#include "VxRecoverWizard.h"
#include "VxRefServerKit.h"
#include "VxServerLink.h"
#include "VxSignupWizard.h"
#include "VxToolbox.h"

namespace {

using namespace std::chrono_literals;

// Runs the window's event loop and the scheduler's steps until every task and its handler ran.
void StepUntilIdle(VxMainScreen& aScreen) {
  VxTaskScheduler& tasks = aScreen.Core().Tasks();
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while ((tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) &&
         std::chrono::steady_clock::now() < deadline) {
    aScreen.RunSchedulerStep();
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(1ms);
  }
}

// The account port of page tests with the account requests of a real server client.
class ServerAccount : public VxFakeAccountPort {
 public:
  ServerAccount(VxFakeSessionPort& aSession, VxServerLinkConfig aConfig)
      : VxFakeAccountPort(aSession), mLink(std::move(aConfig)) {
    mAccountServer = VxAccountServerOf(mLink);
  }
  int LogIn(const std::string& aAccountName, const std::string& aPassword) override {
    const VxJson answer = mLink.LogIn(UserIdOfName(aAccountName), aPassword);
    // As the engine facade: a request without a reply in time is told apart from other failures.
    if (answer.is_object() && answer.contains("error") && Code(answer) == VX_SERVER_TIMED_OUT)
      return VX_SERVER_TIMED_OUT;
    if (!answer.is_object() || answer.contains("error") || !answer.contains("status")) return VX_ACCOUNT_NO_ANSWER;
    const int status = static_cast<int>(VxServerLink::ResultCode(answer));
    if (status == 0) {
      Store().SetAccountName(aAccountName);
      Store().SetUserId(UserIdOfName(aAccountName));
    }
    return status;
  }
  int RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                      const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                      const std::string& aAvatar) override {
    return Code(mLink.RegisterAccount(aAccountName, aPassword, aEmail, aCode, aDisplayName, aBio, aAvatar));
  }
  int ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                    const std::string& aCode) override {
    return Code(mLink.ResetPassword(aAccountName, aPassword, aEmail, aCode));
  }
  int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                     const std::string& aNewPassword) override {
    return Code(mLink.ChangePassword(aAccountName, aOldPassword, aNewPassword));
  }
  int ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) override {
    return Code(mLink.ChangeEmail(aAccountName, aEmail, aCode));
  }

  static int Code(const VxJson& aAnswer) { return static_cast<int>(VxServerLink::ResultCode(aAnswer)); }
  VxServerLink mLink;
};

class MainScreenAccountRoad : public ::testing::Test {
 protected:
  MainScreenAccountRoad()
      : mFakes(std::make_shared<VxFakeScreenPorts>()),
        mAccount(mFakes->mSession, mServer.ClientConfig()),
        mScreen(VxFakeScreenPorts::Ports(mFakes, {.mAccount = &mAccount})),
        mCheck(mServer.ClientConfig()) {
    mScreen.resize(1200, 800);
    // The account panel's labels (the layout is not loaded here).
    for (std::string_view label :
         {VX_WIDGET_ACCOUNT_USER_NAME, VX_WIDGET_ACCOUNT_DISPLAY_NAME, VX_WIDGET_ACCOUNT_BIO}) {
      (new QLabel(&mScreen))->setObjectName(Q(label));
    }
    mScreen.show();
    Store().SetPleaseNoteShownAtLogIn(false);
    Store().SetWelcomeShownAtLogIn(false);
    // The profile upload, as the server tasks do it.
    mScreen.Core().Tasks().RegisterTask(
        VX_TASK_UPLOAD_PROFILE,
        [this](const VxTaskValue&, std::stop_token) -> VxTaskValue {
          return std::int64_t{ServerAccount::Code(
              mAccount.mLink.UploadProfile(Store().GetUserId(), Store().GetDisplayName(), Store().GetBio()))};
        },
        [this](const VxTaskRecord& aRecord) { mScreen.Account().OnProfileUploaded(aRecord); });
    mScreen.Core().Tasks().RegisterTask(
        VX_TASK_DOWNLOAD_PROFILE, [](const VxTaskValue&, std::stop_token) -> VxTaskValue { return std::int64_t{0}; });
  }

  VxUserStore& Store() { return *mFakes->mSession.mUserStore; }
  QWidget* Top() { return mScreen.TopPopupContent(); }
  QString BoxText() { return LabelText(Top(), "boxMessage"); }
  std::string MailDrop() { return mServer.Server().MailDropFolder(); }
  void RunTasks() {
    VxScreenCore& core = mScreen.Core();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((core.Tasks().HasPendingTasks() || core.Tasks().HasRunningTask() || core.Tasks().HasFinishedTask()) &&
           std::chrono::steady_clock::now() < deadline) {
      core.RunSchedulerStep();
      std::this_thread::sleep_for(2ms);
    }
  }
  void LogInAs(const std::string& aName, const std::string& aPassword) {
    ASSERT_NE(Find<QLineEdit>(Top(), VX_LOG_IN_NAME_INPUT), nullptr);
    Type(Top(), VX_LOG_IN_NAME_INPUT, Q(aName));
    Type(Top(), VX_LOG_IN_PASSWORD_INPUT, Q(aPassword));
    Click(Top(), VX_LOG_IN_OK_BUTTON);
    RunTasks();
  }

  VxRefTestServer mServer;
  std::shared_ptr<VxFakeScreenPorts> mFakes;
  ServerAccount mAccount;
  VxMainScreen mScreen;
  VxServerLink mCheck;
};

TEST_F(MainScreenAccountRoad, CreateRefuseRecoverLogInAndChangeTheAccount) {
  VxLogCapture log;
  const std::string name = "lark_song";
  const std::int64_t id = UserIdOfName(name);

  // Create: the wizard's values register the account; the store and the panel hold it.
  mScreen.Account().OpenAccountCreation();
  auto* signup = dynamic_cast<VxSignupWizard*>(Top());
  ASSERT_NE(signup, nullptr);
  Click(signup, VxSignupNextButton(VX_SIGNUP_WELCOME));
  Click(signup, VxSignupNextButton(VX_SIGNUP_LICENSE));
  Type(signup, VX_SIGNUP_NAME_INPUT, Q(name));
  Click(signup, VX_SIGNUP_CHECK_NAME_BUTTON);
  Type(signup, VX_SIGNUP_PASSWORD_INPUT, "first-Passw0rd");
  Click(signup, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
  Type(signup, VX_SIGNUP_EMAIL_INPUT, "lark@example.org");
  Click(signup, VX_SIGNUP_REQUEST_CODE_BUTTON);
  Type(signup, VX_SIGNUP_CODE_INPUT, Q(VxRefMailedCode(MailDrop(), "lark@example.org")));
  Click(signup, VX_SIGNUP_CHECK_CODE_BUTTON);
  Click(signup, VxSignupNextButton(VX_SIGNUP_EMAIL));
  Type(signup, VX_SIGNUP_DISPLAY_NAME_INPUT, "Lark");
  Find<QPlainTextEdit>(signup, VX_SIGNUP_BIO_INPUT)->setPlainText("sings at dawn");
  Click(signup, VxSignupNextButton(VX_SIGNUP_PROFILE));
  Click(signup, VX_SIGNUP_FINISH_BUTTON);
  ASSERT_EQ(BoxText(), Q(VX_TEXT_ACCOUNT_CREATED));
  EXPECT_EQ(Store().GetAccountName(), name);
  EXPECT_EQ(Store().GetDisplayName(), "Lark");
  EXPECT_EQ(mScreen.Host().Text(VX_WIDGET_ACCOUNT_BIO), "sings at dawn");

  // The success message leads to the log-in dialog, pre-filled, the password masked.
  Click(Top(), "boxOkButton");
  ASSERT_EQ(Find<QLineEdit>(Top(), VX_LOG_IN_NAME_INPUT)->text(), Q(name));
  EXPECT_EQ(Find<QLineEdit>(Top(), VX_LOG_IN_PASSWORD_INPUT)->echoMode(), QLineEdit::Password);

  // Refusals: their texts; nothing stored; the dialog comes back.
  LogInAs(name, "wrong-Passw0rd");
  EXPECT_EQ(BoxText(), Q(VX_TEXT_WRONG_PASSWORD));
  EXPECT_EQ(Store().GetPassword(), "first-Passw0rd");
  Click(Top(), "boxOkButton");
  LogInAs("nobody_here", "first-Passw0rd");
  EXPECT_EQ(BoxText(), Q(VX_TEXT_UNKNOWN_USER));
  EXPECT_EQ(Store().GetAccountName(), name);
  Click(Top(), "boxOkButton");

  // Recover from the log-in dialog, then log in with the new password.
  Click(Top(), VX_LOG_IN_RECOVER_BUTTON);
  auto* recovery = dynamic_cast<VxRecoverWizard*>(Top());
  ASSERT_NE(recovery, nullptr);
  Type(recovery, VX_RECOVERY_ENTRY_INPUT, "lark@example.org");
  Click(recovery, VX_RECOVERY_SEND_BUTTON);
  Click(recovery, VX_RECOVERY_START_NEXT_BUTTON);
  Type(recovery, VX_RECOVERY_CODE_INPUT, Q(VxRefMailedCode(MailDrop(), "lark@example.org")));
  Click(recovery, VX_RECOVERY_CHECK_BUTTON);
  Click(recovery, VX_RECOVERY_VALIDATE_NEXT_BUTTON);
  Type(recovery, VX_RECOVERY_PASSWORD_INPUT, "second-Passw0rd");
  Click(recovery, VX_RECOVERY_FINISH_BUTTON);
  ASSERT_EQ(BoxText(), Q(VX_TEXT_ACCOUNT_RECOVERED));
  EXPECT_EQ(Store().GetPassword(), "second-Passw0rd");
  Click(Top(), "boxOkButton");
  EXPECT_EQ(Find<QLineEdit>(Top(), VX_LOG_IN_PASSWORD_INPUT)->text(), "second-Passw0rd");
  Click(Top(), VX_LOG_IN_OK_BUTTON);
  RunTasks();
  ASSERT_EQ(BoxText(), Q(VX_TEXT_LOGGED_IN));
  EXPECT_EQ(mScreen.Core().TakeStatusMessage(), "Welcome to Tuvora Music!");
  Click(Top(), "boxOkButton");
  RunTasks();
  EXPECT_FALSE(mScreen.Core().IsPopupOpen());

  // The e-mail address, from the settings popup, which then shows the new one.
  mScreen.Account().OpenSettings();
  auto* settings = dynamic_cast<VxAccountSettingsPane*>(Top());
  ASSERT_NE(settings, nullptr);
  Click(settings, VX_SETTINGS_CHANGE_EMAIL_BUTTON);
  Type(Top(), VX_NEW_EMAIL_INPUT, "lark@new.example.org");
  Click(Top(), VX_NEW_EMAIL_REQUEST_BUTTON);
  Type(Top(), VX_NEW_EMAIL_CODE_INPUT, Q(VxRefMailedCode(MailDrop(), "lark@new.example.org")));
  Click(Top(), VX_NEW_EMAIL_CHECK_BUTTON);
  Click(Top(), VX_NEW_EMAIL_CONFIRM_BUTTON);
  ASSERT_EQ(BoxText(), Q(VX_TEXT_EMAIL_CHANGED));
  EXPECT_NE(settings->EmailLine().find("lark@new.example.org"), std::string::npos);
  EXPECT_EQ(Store().GetEmail(), "lark@new.example.org");
  Click(Top(), "boxOkButton");
  Click(settings, VX_SETTINGS_CLOSE_BUTTON);
  EXPECT_FALSE(mScreen.Core().IsPopupOpen());
  ASSERT_EQ(ServerAccount::Code(mCheck.LogIn(id, "second-Passw0rd")), 0);
  EXPECT_EQ(mCheck.FetchProfile(id)["email"], "lark@new.example.org");
  EXPECT_EQ(mCheck.FetchProfile(id)["display_name"], "Lark");

  // The profile: stored and shown at once, then uploaded.
  mScreen.Account().OpenProfileEditor();
  Type(Top(), VX_PROFILE_DISPLAY_NAME_INPUT, "Lark Two");
  Find<QPlainTextEdit>(Top(), VX_PROFILE_BIO_INPUT)->setPlainText("sings at dusk");
  Click(Top(), VX_PROFILE_OK_BUTTON);
  EXPECT_EQ(mScreen.Host().Text(VX_WIDGET_ACCOUNT_DISPLAY_NAME), "Lark Two");
  RunTasks();
  ASSERT_EQ(BoxText(), Q(VX_TEXT_PROFILE_CHANGED));
  Click(Top(), "boxOkButton");
  const VxJson profile = mCheck.FetchProfile(id);
  EXPECT_EQ(profile["display_name"], "Lark Two");
  EXPECT_EQ(profile["bio"], "sings at dusk");

  // No password and no mailed code reached the log.
  for (const std::string& secret : {std::string("Passw0rd"), VxRefMailedCode(MailDrop(), "lark@example.org"),
                                    VxRefMailedCode(MailDrop(), "lark@new.example.org")}) {
    EXPECT_FALSE(log.Contains(secret)) << secret;
  }
}

TEST(MainScreenAccountRoadDown, AServerThatAcceptsAndNeverAnswersLeavesTheWindowRunningAndSaysSo) {
  VxRefQuietLog();
  // A loopback socket that listens and never reads: the system completes the connections, no reply
  // ever comes.
  const VxLoopbackListener listener;
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(listener.Port());
  config.mTimeout = 1s;
  auto fakes = std::make_shared<VxFakeScreenPorts>();
  ServerAccount account(fakes->mSession, config);
  fakes->mSession.mUserStore->SetAccountName("kept_name");
  fakes->mSession.mUserStore->SetPassword("kept password");
  VxMainScreen screen(VxFakeScreenPorts::Ports(fakes, {.mAccount = &account}));
  screen.resize(1200, 800);
  screen.show();
  screen.Account().OpenLogInDialog();

  // The window's event loop turns a timer while the request waits for its reply.
  int turnsWhileWaiting = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (screen.Core().Tasks().HasRunningTask()) ++turnsWhileWaiting;
  });
  timer.start(5);
  Click(screen.TopPopupContent(), VX_LOG_IN_OK_BUTTON);
  EXPECT_EQ(LabelText(screen.TopPopupContent(), "boxMessage"), Q(VX_TEXT_LOGGING_IN)) << "a wait box, at once";
  StepUntilIdle(screen);
  EXPECT_GT(turnsWhileWaiting, 0);
  EXPECT_EQ(LabelText(screen.TopPopupContent(), "boxMessage"), Q(VX_TEXT_SERVER_SILENT));
  EXPECT_EQ(fakes->mSession.mUserStore->GetPassword(), "kept password");
  Click(screen.TopPopupContent(), "boxOkButton");
  EXPECT_NE(Find<QLineEdit>(screen.TopPopupContent(), VX_LOG_IN_PASSWORD_INPUT), nullptr) << "the dialog is back";
}

TEST(MainScreenAccountRoadDown, AServerThatDoesNotAnswerFailsTheLogInAndStoresNothing) {
  VxRefQuietLog();
  const VxRefusingLoopbackPort refusing;
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(refusing.Port());
  auto fakes = std::make_shared<VxFakeScreenPorts>();
  ServerAccount account(fakes->mSession, config);
  fakes->mSession.mUserStore->SetAccountName("kept_name");
  fakes->mSession.mUserStore->SetPassword("kept password");
  VxMainScreen screen(VxFakeScreenPorts::Ports(fakes, {.mAccount = &account}));
  screen.resize(1200, 800);
  screen.show();
  screen.Account().OpenLogInDialog();
  Type(screen.TopPopupContent(), VX_LOG_IN_PASSWORD_INPUT, "typed password");
  Click(screen.TopPopupContent(), VX_LOG_IN_OK_BUTTON);
  StepUntilIdle(screen);
  EXPECT_EQ(LabelText(screen.TopPopupContent(), "boxMessage"), Q(VX_TEXT_LOG_IN_FAILED));
  EXPECT_EQ(fakes->mSession.mUserStore->GetPassword(), "kept password");
  Click(screen.TopPopupContent(), "boxOkButton");
  EXPECT_EQ(Find<QLineEdit>(screen.TopPopupContent(), VX_LOG_IN_PASSWORD_INPUT)->text(), "kept password");
  Click(screen.TopPopupContent(), VX_LOG_IN_CANCEL_BUTTON);
  EXPECT_TRUE(screen.Core().IsExitRequested());
}

}  // namespace
