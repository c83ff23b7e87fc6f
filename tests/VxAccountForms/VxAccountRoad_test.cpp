// The account forms against the reference server on a free loopback port, driven by clicks and keys on
// the offscreen platform: an account created through the new-account wizard (the code read from the
// server's mail drop), the password recovered through the recovery wizard, the e-mail address changed
// through its popup; a name taken, a code typed wrong three times, unknown accounts and a server that
// does not answer show the forms' texts and leave no account behind. The owner's part (registration,
// new password, address change) is played by the test through the same server client.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VxAccountPanes.h"
#include "VxAccountTestKit.h"
#include "VxAccountWidgetKit.h"
#include "VxLoopbackPorts.h"
#include "VxRecoverWizard.h"
#include "VxRefServerKit.h"
#include "VxSignupWizard.h"
#include "VxToolbox.h"

namespace {

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

class AccountRoad : public ::testing::Test {
 protected:
  AccountRoad() : mLink(mServer.ClientConfig()) {}
  std::string MailDrop() { return mServer.Server().MailDropFolder(); }

  // The wizard through to its Ready page with a checked name, a verified address and a profile.
  void WalkSignup(VxSignupWizard& aWizard, const std::string& aName, const std::string& aPassword,
                  const std::string& aAddress) {
    Click(&aWizard, VxSignupNextButton(VX_SIGNUP_WELCOME));
    Click(&aWizard, VxSignupNextButton(VX_SIGNUP_LICENSE));
    Type(&aWizard, VX_SIGNUP_NAME_INPUT, Q(aName));
    Click(&aWizard, VX_SIGNUP_CHECK_NAME_BUTTON);
    ASSERT_EQ(LabelText(&aWizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_NAME_AVAILABLE));
    Type(&aWizard, VX_SIGNUP_PASSWORD_INPUT, Q(aPassword));
    Click(&aWizard, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
    Type(&aWizard, VX_SIGNUP_EMAIL_INPUT, Q(aAddress));
    Click(&aWizard, VX_SIGNUP_REQUEST_CODE_BUTTON);
    ASSERT_EQ(LabelText(&aWizard, VX_SIGNUP_REQUEST_LABEL), Q(VX_TEXT_CODE_SENT_CHECK_INBOX));
    const std::string code = VxRefMailedCode(MailDrop(), aAddress);
    ASSERT_FALSE(code.empty());
    Type(&aWizard, VX_SIGNUP_CODE_INPUT, Q(code));
    Click(&aWizard, VX_SIGNUP_CHECK_CODE_BUTTON);
    ASSERT_EQ(LabelText(&aWizard, VX_SIGNUP_CODE_LABEL), Q(VX_TEXT_CODE_CONFIRMED));
    Click(&aWizard, VxSignupNextButton(VX_SIGNUP_EMAIL));
    Type(&aWizard, VX_SIGNUP_DISPLAY_NAME_INPUT, "Night Owl");
    Find<QPlainTextEdit>(&aWizard, VX_SIGNUP_BIO_INPUT)->setPlainText("hoots at night");
    Click(&aWizard, VxSignupNextButton(VX_SIGNUP_PROFILE));
    ASSERT_EQ(CurrentPage(&aWizard, VX_SIGNUP_PAGES), VX_SIGNUP_READY);
  }

  VxRefTestServer mServer;
  VxServerLink mLink;
};

TEST_F(AccountRoad, CreateRecoverAndChangeTheAddress) {
  LogLines log;
  const std::string name = "night_owl";
  const std::int64_t id = UserIdOfName(name);

  // Create: the wizard's six values register the account.
  std::int64_t registered = -1;
  {
    VxSignupWizard wizard(VxAccountServerOf(mLink), {}, [&](const VxNewAccount& aAccount) {
      registered =
          StatusOf(mLink.RegisterAccount(aAccount.mUserName, aAccount.mPassword, aAccount.mEmailAddress,
                                         aAccount.mMailedCode, aAccount.mDisplayName, aAccount.mBio, "avatar:1"));
    });
    wizard.show();
    WalkSignup(wizard, name, "first-Passw0rd", "owl@example.org");
    Click(&wizard, VX_SIGNUP_FINISH_BUTTON);
  }
  ASSERT_EQ(registered, 0);
  ASSERT_EQ(StatusOf(mLink.LogIn(id, "first-Passw0rd")), 0);
  const VxJson profile = mLink.FetchProfile(id);
  EXPECT_EQ(profile["display_name"], "Night Owl");
  EXPECT_EQ(profile["bio"], "hoots at night");
  EXPECT_EQ(profile["email"], "owl@example.org");
  mLink.LogOut();

  // Recover: by address; the code and the name come from the server.
  std::int64_t recovered = -1;
  {
    VxRecoverWizard wizard(VxAccountServerOf(mLink), {}, [&](const VxRecoveredAccount& aAccount) {
      EXPECT_EQ(aAccount.mUserName, name);
      recovered = StatusOf(
          mLink.ResetPassword(aAccount.mUserName, aAccount.mNewPassword, aAccount.mEmailAddress, aAccount.mCode));
    });
    wizard.show();
    Type(&wizard, VX_RECOVERY_ENTRY_INPUT, "owl@example.org");
    Click(&wizard, VX_RECOVERY_SEND_BUTTON);
    ASSERT_EQ(LabelText(&wizard, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_RECOVERY_SENT));
    Click(&wizard, VX_RECOVERY_START_NEXT_BUTTON);
    Type(&wizard, VX_RECOVERY_CODE_INPUT, Q(VxRefMailedCode(MailDrop(), "owl@example.org")));
    Click(&wizard, VX_RECOVERY_CHECK_BUTTON);
    ASSERT_EQ(LabelText(&wizard, VX_RECOVERY_CODE_LABEL), Q(VX_TEXT_RECOVERY_CONFIRMED));
    Click(&wizard, VX_RECOVERY_VALIDATE_NEXT_BUTTON);
    EXPECT_EQ(LabelText(&wizard, VX_RECOVERY_USER_NAME_LABEL), "Your Username:   night_owl");
    Type(&wizard, VX_RECOVERY_PASSWORD_INPUT, "second-Passw0rd");
    Click(&wizard, VX_RECOVERY_FINISH_BUTTON);
  }
  ASSERT_EQ(recovered, 0);
  EXPECT_NE(StatusOf(mLink.LogIn(id, "first-Passw0rd")), 0);
  ASSERT_EQ(StatusOf(mLink.LogIn(id, "second-Passw0rd")), 0);

  // Change the address (signed in): a code mailed to the new one.
  std::int64_t changed = -1;
  {
    VxChangeEmailPane pane(VxAccountServerOf(mLink), name,
                           [&](const std::string& aAddress, const std::string& aCode) {
                             changed = StatusOf(mLink.ChangeEmail(name, aAddress, aCode));
                           },
                           {});
    pane.show();
    Type(&pane, VX_NEW_EMAIL_INPUT, "owl@new.example.org");
    Click(&pane, VX_NEW_EMAIL_REQUEST_BUTTON);
    ASSERT_EQ(LabelText(&pane, VX_NEW_EMAIL_REQUEST_LABEL), Q(VX_TEXT_CODE_SENT));
    Type(&pane, VX_NEW_EMAIL_CODE_INPUT, Q(VxRefMailedCode(MailDrop(), "owl@new.example.org")));
    Click(&pane, VX_NEW_EMAIL_CHECK_BUTTON);
    ASSERT_EQ(LabelText(&pane, VX_NEW_EMAIL_CODE_LABEL), Q(VX_TEXT_CODE_CONFIRMED));
    Click(&pane, VX_NEW_EMAIL_CONFIRM_BUTTON);
  }
  ASSERT_EQ(changed, 0);
  EXPECT_EQ(mLink.FetchProfile(id)["email"], "owl@new.example.org");

  // Nothing secret reached the log: no password, no code, no address.
  const std::string all = log.All();
  EXPECT_NE(all.find("Account e-mail verification request: status 0"), std::string::npos);
  EXPECT_NE(all.find("Account recovery request: status 0"), std::string::npos);
  for (const std::string& secret :
       {std::string("Passw0rd"), std::string("example.org"), VxRefMailedCode(MailDrop(), "owl@example.org"),
        VxRefMailedCode(MailDrop(), "owl@new.example.org")}) {
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
  }
}

TEST_F(AccountRoad, RefusalsShowTheirTextsAndLeaveNoAccount) {
  VxRefQuietLog();
  VxServerLink other(mServer.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(other, MailDrop(), "taken_name", "first@example.org", "pw"), 0);

  int finishes = 0;
  VxSignupWizard wizard(VxAccountServerOf(mLink), {}, [&](const VxNewAccount&) { ++finishes; });
  wizard.show();
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_WELCOME));
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_LICENSE));
  Type(&wizard, VX_SIGNUP_PASSWORD_INPUT, "long enough");

  // A name taken: its message stays, the gate does not open.
  Type(&wizard, VX_SIGNUP_NAME_INPUT, "taken_name");
  Click(&wizard, VX_SIGNUP_CHECK_NAME_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_NAME_TAKEN));
  EXPECT_EQ(LabelColour(&wizard, VX_SIGNUP_NAME_LABEL), kRed);
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
  EXPECT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_ACCOUNT);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_NAME_TAKEN));

  // A free name; the address of the other account is refused with both lines.
  Type(&wizard, VX_SIGNUP_NAME_INPUT, "fresh_owl");
  Click(&wizard, VX_SIGNUP_CHECK_NAME_BUTTON);
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
  ASSERT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_EMAIL);
  Type(&wizard, VX_SIGNUP_EMAIL_INPUT, "first@example.org");
  Click(&wizard, VX_SIGNUP_REQUEST_CODE_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_REQUEST_LABEL), Q(VX_TEXT_ADDRESS_REGISTERED));
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_REQUEST_LABEL2), Q(VX_TEXT_ADDRESS_REGISTERED_HINT));

  // A code typed wrong three times.
  Type(&wizard, VX_SIGNUP_EMAIL_INPUT, "fresh@example.org");
  Click(&wizard, VX_SIGNUP_REQUEST_CODE_BUTTON);
  const std::string code = VxRefMailedCode(MailDrop(), "fresh@example.org");
  ASSERT_FALSE(code.empty());
  const std::string wrong = code == "123456" ? "654321" : "123456";
  for (int i = 0; i < 3; ++i) {
    Type(&wizard, VX_SIGNUP_CODE_INPUT, Q(wrong));
    Click(&wizard, VX_SIGNUP_CHECK_CODE_BUTTON);
    EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_CODE_LABEL), Q(VX_TEXT_CODE_INCORRECT)) << i;
    EXPECT_EQ(LabelColour(&wizard, VX_SIGNUP_CODE_LABEL), kRed);
  }
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_EMAIL));
  EXPECT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_EMAIL);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_CODE_LABEL), Q(VX_TEXT_TYPE_CODE));
  EXPECT_EQ(finishes, 0);
  // No account of that name on the server.
  EXPECT_EQ(StatusOf(mLink.RequestRecoveryCode("fresh_owl", "")), VX_REF_UNKNOWN_USER);

  // Recovery of accounts that do not exist, and a wrong recovery code.
  VxRecoverWizard recovery(VxAccountServerOf(mLink), {}, {});
  recovery.show();
  Type(&recovery, VX_RECOVERY_ENTRY_INPUT, "nobody_here");
  Click(&recovery, VX_RECOVERY_SEND_BUTTON);
  EXPECT_EQ(LabelText(&recovery, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_USER_NOT_REGISTERED));
  Type(&recovery, VX_RECOVERY_ENTRY_INPUT, "nobody@example.org");
  Click(&recovery, VX_RECOVERY_SEND_BUTTON);
  EXPECT_EQ(LabelText(&recovery, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_ADDRESS_NOT_REGISTERED));
  Type(&recovery, VX_RECOVERY_ENTRY_INPUT, "taken_name");
  Click(&recovery, VX_RECOVERY_SEND_BUTTON);
  EXPECT_EQ(LabelText(&recovery, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_RECOVERY_SENT));
  Click(&recovery, VX_RECOVERY_START_NEXT_BUTTON);
  const std::string recoveryCode = VxRefMailedCode(MailDrop(), "first@example.org");
  Type(&recovery, VX_RECOVERY_CODE_INPUT, recoveryCode == "123456" ? "654321" : "123456");
  Click(&recovery, VX_RECOVERY_CHECK_BUTTON);
  EXPECT_EQ(LabelText(&recovery, VX_RECOVERY_CODE_LABEL), Q(VX_TEXT_RECOVERY_CODE_INCORRECT));
  Click(&recovery, VX_RECOVERY_VALIDATE_NEXT_BUTTON);
  EXPECT_EQ(CurrentPage(&recovery, VX_RECOVERY_PAGES), VX_RECOVERY_VALIDATE);
  // The old password still holds.
  EXPECT_EQ(StatusOf(mLink.LogIn(UserIdOfName("taken_name"), "pw")), 0);
}

// The server's limits on codes, met through the three forms as a member meets them (its default limits:
// five wrong tries void a code, ten wrong codes in an hour hold every code back): the right code of a
// void code says that it no longer works, and after ten wrong codes the right code of a new mail says
// until when no code is checked. A code typed wrong keeps the form's own text.
TEST(AccountRoadLimits, CodesTheServersLimitsRefuseAreNoIncorrectCodes) {
  VxRefQuietLog();
  struct Form {
    const char* mName;
    std::string mAddress;  // where the codes go
    std::string_view mIncorrect;
    // Builds the form on aLink (its member signed in) and brings it to the page of the codes.
    std::function<std::unique_ptr<QWidget>(VxServerLink&)> mOpen;
    // Asks for a code: the request's outcome line.
    std::function<QString(QWidget*)> mRequest;
    std::string_view mCodeInput, mCheckButton, mCodeLabel;
  };
  const Form forms[] = {
      {"sign-up", "fresh@example.org", VX_TEXT_CODE_INCORRECT,
       [](VxServerLink& aLink) -> std::unique_ptr<QWidget> {
         auto wizard = std::make_unique<VxSignupWizard>(VxAccountServerOf(aLink), nullptr, nullptr);
         wizard->show();
         Click(wizard.get(), VxSignupNextButton(VX_SIGNUP_WELCOME));
         Click(wizard.get(), VxSignupNextButton(VX_SIGNUP_LICENSE));
         Type(wizard.get(), VX_SIGNUP_NAME_INPUT, "fresh_owl");
         Click(wizard.get(), VX_SIGNUP_CHECK_NAME_BUTTON);
         Type(wizard.get(), VX_SIGNUP_PASSWORD_INPUT, "long enough");
         Click(wizard.get(), VxSignupNextButton(VX_SIGNUP_ACCOUNT));
         Type(wizard.get(), VX_SIGNUP_EMAIL_INPUT, "fresh@example.org");
         return wizard;
       },
       [](QWidget* aForm) {
         Click(aForm, VX_SIGNUP_REQUEST_CODE_BUTTON);
         return LabelText(aForm, VX_SIGNUP_REQUEST_LABEL);
       },
       VX_SIGNUP_CODE_INPUT, VX_SIGNUP_CHECK_CODE_BUTTON, VX_SIGNUP_CODE_LABEL},
      {"recovery", "member@example.org", VX_TEXT_RECOVERY_CODE_INCORRECT,
       [](VxServerLink& aLink) -> std::unique_ptr<QWidget> {
         auto wizard = std::make_unique<VxRecoverWizard>(VxAccountServerOf(aLink), nullptr, nullptr);
         wizard->show();
         Type(wizard.get(), VX_RECOVERY_ENTRY_INPUT, "member");
         return wizard;
       },
       [](QWidget* aForm) {
         if (CurrentPage(aForm, VX_RECOVERY_PAGES) == VX_RECOVERY_VALIDATE)
           Click(aForm, VX_RECOVERY_VALIDATE_BACK_BUTTON);
         Click(aForm, VX_RECOVERY_SEND_BUTTON);
         QString outcome = LabelText(aForm, VX_RECOVERY_SEND_LABEL);
         Click(aForm, VX_RECOVERY_START_NEXT_BUTTON);
         return outcome;
       },
       VX_RECOVERY_CODE_INPUT, VX_RECOVERY_CHECK_BUTTON, VX_RECOVERY_CODE_LABEL},
      {"address change", "moved@example.org", VX_TEXT_CODE_INCORRECT,
       [](VxServerLink& aLink) -> std::unique_ptr<QWidget> {
         auto pane = std::make_unique<VxChangeEmailPane>(VxAccountServerOf(aLink), "member", nullptr, nullptr);
         pane->show();
         Type(pane.get(), VX_NEW_EMAIL_INPUT, "moved@example.org");
         return pane;
       },
       [](QWidget* aForm) {
         Click(aForm, VX_NEW_EMAIL_REQUEST_BUTTON);
         return LabelText(aForm, VX_NEW_EMAIL_REQUEST_LABEL);
       },
       VX_NEW_EMAIL_CODE_INPUT, VX_NEW_EMAIL_CHECK_BUTTON, VX_NEW_EMAIL_CODE_LABEL},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.mName);
    // The server's clock stands still, so that its waits are whole windows.
    VxRefTestServer server(
        [](VxRefServerConfig& aConfig) { aConfig.mClock = [] { return std::int64_t{1'700'000'000}; }; });
    const std::string mail = server.Server().MailDropFolder();
    VxServerLink link(server.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "member", "member@example.org", "pw"), 0);
    const std::unique_ptr<QWidget> widget = form.mOpen(link);
    QWidget* const shown = widget.get();
    const auto check = [&](const std::string& aCode) {
      Type(shown, form.mCodeInput, Q(aCode));
      Click(shown, form.mCheckButton);
      return LabelText(shown, form.mCodeLabel).toStdString();
    };
    const auto wrongFor = [](const std::string& aCode) { return aCode == "123456" ? "654321" : "123456"; };

    // Eight wrong codes: the right one no longer works after the fifth.
    ASSERT_NE(form.mRequest(shown).indexOf("successfully"), -1);
    std::string code = VxRefMailedCode(mail, form.mAddress);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(check(wrongFor(code)), i < VX_REF_CODE_ATTEMPTS ? form.mIncorrect : VX_TEXT_CODE_NO_LONGER_VALID) << i;
    }
    EXPECT_EQ(check(code), VX_TEXT_CODE_NO_LONGER_VALID);
    EXPECT_EQ(LabelColour(shown, form.mCodeLabel), kRed);

    // A new code, five wrong ones more: ten in the hour. The code of the next mail is not checked then.
    ASSERT_NE(form.mRequest(shown).indexOf("successfully"), -1);
    code = VxRefMailedCode(mail, form.mAddress);
    for (int i = 0; i < VX_REF_CODE_ATTEMPTS; ++i) EXPECT_EQ(check(wrongFor(code)), form.mIncorrect) << i;
    ASSERT_NE(form.mRequest(shown).indexOf("successfully"), -1);
    code = VxRefMailedCode(mail, form.mAddress);
    const auto before = std::chrono::system_clock::now();
    const std::string held = check(code);
    const auto after = std::chrono::system_clock::now();
    // The server's clock stands still: its wait is the whole hour.
    const std::string atBefore = VxAccountWaitText(VxAccountWait::CodesHeld, 3600, before);
    EXPECT_TRUE(held == atBefore || held == VxAccountWaitText(VxAccountWait::CodesHeld, 3600, after))
        << held << " / " << atBefore;
    EXPECT_EQ(held.rfind("Too many wrong codes: codes cannot be checked until ", 0), 0u) << held;
    EXPECT_EQ(LabelColour(shown, form.mCodeLabel), kRed);
  }
}

TEST(AccountRoadDown, AServerThatDoesNotAnswer) {
  VxRefQuietLog();
  const VxRefusingLoopbackPort refusing;
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(refusing.Port());
  VxServerLink link(config);

  VxSignupWizard wizard(VxAccountServerOf(link), {}, {});
  wizard.show();
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_WELCOME));
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_LICENSE));
  Type(&wizard, VX_SIGNUP_NAME_INPUT, "night_owl");
  Click(&wizard, VX_SIGNUP_CHECK_NAME_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_SERVER_FAILURE));
  EXPECT_EQ(LabelColour(&wizard, VX_SIGNUP_NAME_LABEL), kRed);
  Type(&wizard, VX_SIGNUP_PASSWORD_INPUT, "long enough");
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_CHECK_NAME_FIRST));
  wizard.Flow().BackToEmail();  // the e-mail page on its own
  Type(&wizard, VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  Click(&wizard, VX_SIGNUP_REQUEST_CODE_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_REQUEST_LABEL), Q(VX_TEXT_CODE_NOT_SENT));
  Type(&wizard, VX_SIGNUP_CODE_INPUT, "123456");
  Click(&wizard, VX_SIGNUP_CHECK_CODE_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_CODE_LABEL), Q(VX_TEXT_SERVER_FAILURE));

  VxRecoverWizard recovery(VxAccountServerOf(link), {}, {});
  recovery.show();
  Type(&recovery, VX_RECOVERY_ENTRY_INPUT, "night_owl");
  Click(&recovery, VX_RECOVERY_SEND_BUTTON);
  EXPECT_EQ(LabelText(&recovery, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_RECOVERY_NOT_SENT));

  VxChangeEmailPane pane(VxAccountServerOf(link), "night_owl", {}, {});
  pane.show();
  Type(&pane, VX_NEW_EMAIL_INPUT, "owl@example.org");
  Click(&pane, VX_NEW_EMAIL_REQUEST_BUTTON);
  EXPECT_EQ(LabelText(&pane, VX_NEW_EMAIL_REQUEST_LABEL), Q(VX_TEXT_CODE_NOT_SENT));
}

// With a server that takes the request and never answers, each request of the forms waits for its
// time-out with the event loop running (a timer fires meanwhile), and ends with the forms' texts.
TEST(AccountRoadDown, AServerThatNeverAnswersLeavesTheEventLoopRunning) {
  VxRefQuietLog();
  VxLoopbackListener silent;
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(silent.Port());
  config.mTimeout = std::chrono::milliseconds(700);
  VxServerLink link(config);
  int ticks = 0;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();
  // Clicks the button and answers whether the timer fired while the click's request waited.
  auto clickKeepsTheLoopRunning = [&](QWidget* aForm, std::string_view aButton) {
    ticks = 0;
    Click(aForm, aButton);
    return ticks > 0;
  };

  VxSignupWizard wizard(VxAccountServerOf(link), {}, {});
  wizard.show();
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_WELCOME));
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_LICENSE));
  Type(&wizard, VX_SIGNUP_NAME_INPUT, "night_owl");
  EXPECT_TRUE(clickKeepsTheLoopRunning(&wizard, VX_SIGNUP_CHECK_NAME_BUTTON));
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_SERVER_FAILURE));
  wizard.Flow().BackToEmail();  // the e-mail page on its own
  Type(&wizard, VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  EXPECT_TRUE(clickKeepsTheLoopRunning(&wizard, VX_SIGNUP_REQUEST_CODE_BUTTON));
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_REQUEST_LABEL), Q(VX_TEXT_CODE_NOT_SENT));
  Type(&wizard, VX_SIGNUP_CODE_INPUT, "123456");
  EXPECT_TRUE(clickKeepsTheLoopRunning(&wizard, VX_SIGNUP_CHECK_CODE_BUTTON));
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_CODE_LABEL), Q(VX_TEXT_SERVER_FAILURE));

  VxRecoverWizard recovery(VxAccountServerOf(link), {}, {});
  recovery.show();
  Type(&recovery, VX_RECOVERY_ENTRY_INPUT, "night_owl");
  EXPECT_TRUE(clickKeepsTheLoopRunning(&recovery, VX_RECOVERY_SEND_BUTTON));
  EXPECT_EQ(LabelText(&recovery, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_RECOVERY_NOT_SENT));

  VxChangeEmailPane pane(VxAccountServerOf(link), "night_owl", {}, {});
  pane.show();
  Type(&pane, VX_NEW_EMAIL_INPUT, "owl@example.org");
  EXPECT_TRUE(clickKeepsTheLoopRunning(&pane, VX_NEW_EMAIL_REQUEST_BUTTON));
  EXPECT_EQ(LabelText(&pane, VX_NEW_EMAIL_REQUEST_LABEL), Q(VX_TEXT_CODE_NOT_SENT));
}

}  // namespace
