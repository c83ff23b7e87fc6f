// The account wizards and popup contents as widgets, on the offscreen platform: clicks and typing
// drive the forms, password inputs echo as passwords, status lines take their colours, requests run
// under a busy cursor, markup from outside shows literally, and the download dialog serves the
// download queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "VxAccountPanes.h"
#include "VxAccountTestKit.h"
#include "VxAccountWidgetKit.h"
#include "VxMediaShelf.h"
#include "VxMediaTestSet.h"
#include "VxPopupOverlay.h"
#include "VxRecoverWizard.h"
#include "VxSignupWizard.h"

namespace {

// Drives each form through its child controls, found by name, and reads the outcome from label
// texts and colours, the current page and the values handed to callbacks. In the account form
// tests a scripted FakeAccountServer gives the answers, so a test must set an answer before it
// clicks the button that sends the request. The form callbacks count or append to locals declared
// ahead of the widget, because the lambdas refer to them and they have to outlive it. The download
// test runs a real queue instead, with PaneFetchOwner supplying the dialog and the way back to the
// event loop.
VxJson Json(const char* aText) { return VxJson::parse(aText); }

// Pictures of the media set that the media builder makes for the tests.
QImage MediaPicture(std::string_view aName) { return VxMediaTestShelf()->GetCharacterPicture(aName); }

// One walk through all pages, where each step depends on the one before: Next leaves the account
// page after an accepted name and a password, and the e-mail page after a confirmed code. The page
// checks that later steps build on are ASSERTs, so a gate that stays shut ends the test there
// instead of causing a run of misleading failures.
TEST(AccountPanes, SignupWizardByClicksAndKeys) {
  auto server = std::make_shared<FakeAccountServer>();
  int logIns = 0;
  std::vector<VxNewAccount> finished;
  VxSignupWizard wizard(
      server, [&] { ++logIns; }, [&](const VxNewAccount& aAccount) { finished.push_back(aAccount); });
  wizard.resize(VX_WIZARD_SIZE.mWidth, VX_WIZARD_SIZE.mHeight);
  wizard.show();
  wizard.activateWindow();
  // QApplication::focusWidget() is null while no window of the application is active, so the focus
  // checks below mean nothing until activation has happened.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
  // Gives an empty name when nothing has the focus, so a lost focus fails as a text comparison
  // instead of dereferencing null.
  auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
  EXPECT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_WELCOME);
  Click(&wizard, VX_SIGNUP_LOG_IN_BUTTON);
  EXPECT_EQ(logIns, 1);
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_WELCOME));
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_LICENSE));
  EXPECT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_ACCOUNT);
  // Each page starts in its first field.
  EXPECT_EQ(focused(), Q(VX_SIGNUP_NAME_INPUT));

  // Password input echoes as a password and takes at most the server's name length.
  EXPECT_EQ(Find<QLineEdit>(&wizard, VX_SIGNUP_PASSWORD_INPUT)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Find<QLineEdit>(&wizard, VX_SIGNUP_NAME_INPUT)->maxLength(), VX_SIGNUP_NAME_MAX_LENGTH);
  // White is the colour before any outcome; the same kind of line turns red for a refusal and
  // green for a success further down.
  EXPECT_EQ(LabelColour(&wizard, VX_SIGNUP_PASSWORD_LABEL), kWhite);

  // Every request under a busy cursor, none left afterwards.
  std::vector<bool> busy;
  // Called while a request is under way, the one moment at which the busy cursor can be seen. It
  // only records; the whole list is compared at the end, which also checks the number of requests.
  server->mDuringRequest = [&] {
    busy.push_back(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
  };
  // The space makes this name unacceptable to the form itself. No answer is set for it, and the
  // count of three requests at the end shows that this click sent none.
  Type(&wizard, VX_SIGNUP_NAME_INPUT, "night owl");
  Click(&wizard, VX_SIGNUP_CHECK_NAME_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_NAME_NOT_ACCEPTABLE));
  EXPECT_EQ(LabelColour(&wizard, VX_SIGNUP_NAME_LABEL), kRed);
  Type(&wizard, VX_SIGNUP_NAME_INPUT, "night_owl");
  // The green line needs both parts of this answer: status 0 says that the request worked,
  // "available" says that the name is free.
  server->mNameAnswer = Json(R"({"status": 0, "available": true})");
  Click(&wizard, VX_SIGNUP_CHECK_NAME_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_NAME_LABEL), Q(VX_TEXT_NAME_AVAILABLE));
  EXPECT_EQ(LabelColour(&wizard, VX_SIGNUP_NAME_LABEL), kGreen);
  Type(&wizard, VX_SIGNUP_PASSWORD_INPUT, "s3cret-pw");
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
  ASSERT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_EMAIL);

  Type(&wizard, VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  server->mRequestAnswer = Json(R"({"status": 0})");
  Click(&wizard, VX_SIGNUP_REQUEST_CODE_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_REQUEST_LABEL), Q(VX_TEXT_CODE_SENT_CHECK_INBOX));
  Type(&wizard, VX_SIGNUP_CODE_INPUT, "424242");
  server->mCheckAnswer = Json(R"({"status": 0})");
  Click(&wizard, VX_SIGNUP_CHECK_CODE_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_SIGNUP_CODE_LABEL), Q(VX_TEXT_CODE_CONFIRMED));
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_EMAIL));
  ASSERT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_PROFILE);
  EXPECT_EQ(focused(), Q(VX_SIGNUP_DISPLAY_NAME_INPUT));

  // The bytes c3 a9 are one accented letter in UTF-8. A hex escape takes in every hex digit that
  // follows it, so the text is right only because "u" is not one; a letter such as "e" there would
  // be swallowed by the escape.
  Type(&wizard, VX_SIGNUP_DISPLAY_NAME_INPUT, QString::fromUtf8("Nacht\xc3\xa9ule"));
  auto* bio = Find<QPlainTextEdit>(&wizard, VX_SIGNUP_BIO_INPUT);
  // The page opened with the focus in the display name, so without this the later check that the
  // focus is not in this field would hold even if Tab did nothing.
  bio->setFocus();
  QTest::keyClicks(bio, "hoots");
  // Tab in the text about oneself goes on to the next control instead of typing a tab.
  QTest::keyClick(bio, Qt::Key_Tab);
  // A typed tab would have left a sixth character after "hoots".
  EXPECT_EQ(bio->toPlainText(), "hoots");
  EXPECT_NE(QApplication::focusWidget(), bio);
  Click(&wizard, VxSignupNextButton(VX_SIGNUP_PROFILE));
  ASSERT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_READY);
  // The last page has no field: "Create Account" has the focus, and Enter presses it (not Back).
  EXPECT_EQ(focused(), Q(VX_SIGNUP_FINISH_BUTTON));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Guards the element access below: had Enter pressed Back, the list would be empty.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].mUserName, "night_owl");
  EXPECT_EQ(finished[0].mPassword, "s3cret-pw");
  EXPECT_EQ(finished[0].mEmailAddress, "owl@example.org");
  EXPECT_EQ(finished[0].mMailedCode, "424242");
  // The same UTF-8 bytes as typed: the name survives the way through QString and back to
  // std::string.
  EXPECT_EQ(finished[0].mDisplayName, "Nacht\xc3\xa9ule");
  EXPECT_EQ(finished[0].mBio, "hoots");

  // Three requests: the check of "night_owl", the request for a code and the check of the code.
  EXPECT_EQ(busy, std::vector<bool>(3, true));
  // Qt keeps override cursors on a stack, so null here means that each one set was also restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Finishing calls back but leaves the wizard usable, so its owner decides when it goes away.
  Click(&wizard, VxSignupBackButton(VX_SIGNUP_READY));
  EXPECT_EQ(CurrentPage(&wizard, VX_SIGNUP_PAGES), VX_SIGNUP_PROFILE);
}

TEST(AccountPanes, RecoverWizardByClicks) {
  auto server = std::make_shared<FakeAccountServer>();
  int cancels = 0;
  std::vector<VxRecoveredAccount> finished;
  VxRecoverWizard wizard(
      server, [&] { ++cancels; }, [&](const VxRecoveredAccount& aAccount) { finished.push_back(aAccount); });
  wizard.show();
  Type(&wizard, VX_RECOVERY_ENTRY_INPUT, "owl@example.org");
  // The answer carries the user name, which was never typed, and a masked address. Both are kept
  // by the wizard: the name appears on the password page, and the masked address, not the typed
  // one, is handed over at the end.
  server->mRecoveryAnswer = Json(R"({"status": 0, "username": "night_owl", "email_address": "o***@example.org"})");
  Click(&wizard, VX_RECOVERY_SEND_BUTTON);
  EXPECT_EQ(LabelText(&wizard, VX_RECOVERY_SEND_LABEL), Q(VX_TEXT_RECOVERY_SENT));
  EXPECT_EQ(LabelColour(&wizard, VX_RECOVERY_SEND_LABEL), kGreen);
  Click(&wizard, VX_RECOVERY_START_NEXT_BUTTON);
  EXPECT_EQ(CurrentPage(&wizard, VX_RECOVERY_PAGES), VX_RECOVERY_VALIDATE);
  Type(&wizard, VX_RECOVERY_CODE_INPUT, "13579");
  server->mRecoveryCheckAnswer = Json(R"({"status": 0})");
  Click(&wizard, VX_RECOVERY_CHECK_BUTTON);
  Click(&wizard, VX_RECOVERY_VALIDATE_NEXT_BUTTON);
  ASSERT_EQ(CurrentPage(&wizard, VX_RECOVERY_PAGES), VX_RECOVERY_PASSWORD);
  EXPECT_EQ(LabelText(&wizard, VX_RECOVERY_USER_NAME_LABEL), "Your Username:   night_owl");
  EXPECT_EQ(Find<QLineEdit>(&wizard, VX_RECOVERY_PASSWORD_INPUT)->echoMode(), QLineEdit::Password);
  Type(&wizard, VX_RECOVERY_PASSWORD_INPUT, "new-password");
  Click(&wizard, VX_RECOVERY_FINISH_BUTTON);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].mUserName, "night_owl");
  EXPECT_EQ(finished[0].mEmailAddress, "o***@example.org");
  // Back goes one page at a time, from the password to the code and then to the start, where
  // Cancel is.
  Click(&wizard, VX_RECOVERY_PASSWORD_BACK_BUTTON);
  Click(&wizard, VX_RECOVERY_VALIDATE_BACK_BUTTON);
  EXPECT_EQ(CurrentPage(&wizard, VX_RECOVERY_PAGES), VX_RECOVERY_START);
  Click(&wizard, VX_RECOVERY_CANCEL_BUTTON);
  EXPECT_EQ(cancels, 1);
}

TEST(AccountPanes, ChangeEmailConfirmsOnlyWhatWasMailedAndAccepted) {
  auto server = std::make_shared<FakeAccountServer>();
  std::vector<std::pair<std::string, std::string>> changes;
  int cancels = 0;
  VxChangeEmailPane pane(
      server, "night_owl",
      [&](const std::string& aAddress, const std::string& aCode) { changes.emplace_back(aAddress, aCode); },
      [&] { ++cancels; });
  pane.show();
  Click(&pane, VX_NEW_EMAIL_REQUEST_BUTTON);
  EXPECT_EQ(LabelText(&pane, VX_NEW_EMAIL_REQUEST_LABEL), Q(VX_TEXT_NO_NEW_ADDRESS_YET));
  // An empty address is refused by the pane itself, before any call to the server.
  EXPECT_TRUE(server->mCalls.empty());

  // A registered address: the confirmation only blanks the code line.
  Type(&pane, VX_NEW_EMAIL_INPUT, "taken@example.org");
  // Status 1007 is the answer that the pane shows as an address already registered, with the hint
  // on the second line.
  server->mRequestAnswer = Json(R"({"status": 1007})");
  Click(&pane, VX_NEW_EMAIL_REQUEST_BUTTON);
  EXPECT_EQ(LabelColour(&pane, VX_NEW_EMAIL_REQUEST_LABEL2), kRed);
  EXPECT_EQ(LabelText(&pane, VX_NEW_EMAIL_REQUEST_LABEL2), Q(VX_TEXT_ADDRESS_REGISTERED_HINT));
  Click(&pane, VX_NEW_EMAIL_CONFIRM_BUTTON);
  // The blanked line holds a single space, not an empty text.
  EXPECT_EQ(LabelText(&pane, VX_NEW_EMAIL_CODE_LABEL), " ");
  EXPECT_TRUE(changes.empty());

  Type(&pane, VX_NEW_EMAIL_INPUT, "new@example.org");
  server->mRequestAnswer = Json(R"({"status": 0})");
  Click(&pane, VX_NEW_EMAIL_REQUEST_BUTTON);
  EXPECT_EQ(LabelText(&pane, VX_NEW_EMAIL_REQUEST_LABEL), Q(VX_TEXT_CODE_SENT));
  Type(&pane, VX_NEW_EMAIL_CODE_INPUT, "777");
  server->mCheckAnswer = Json(R"({"status": 0})");
  Click(&pane, VX_NEW_EMAIL_CHECK_BUTTON);
  // The code edited after it was accepted.
  Type(&pane, VX_NEW_EMAIL_CODE_INPUT, "778");
  Click(&pane, VX_NEW_EMAIL_CONFIRM_BUTTON);
  EXPECT_EQ(LabelColour(&pane, VX_NEW_EMAIL_CODE_LABEL), kRed);
  EXPECT_TRUE(changes.empty());
  // Going back to the accepted code is enough: the confirmation passes without another click on
  // the check button.
  Type(&pane, VX_NEW_EMAIL_CODE_INPUT, "777");
  Click(&pane, VX_NEW_EMAIL_CONFIRM_BUTTON);
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"new@example.org", "777"}}));
  // No call of another kind follows the check. Confirming hands the address and code to the
  // callback and leaves the change itself to the owner.
  EXPECT_EQ(server->mCalls.back(), (FakeAccountServer::Call{"check", {"night_owl", "new@example.org", "777"}}));
  Click(&pane, VX_NEW_EMAIL_CANCEL_BUTTON);
  EXPECT_EQ(cancels, 1);
}

TEST(AccountPanes, AccountPopupsShowTheirValuesAndCallBack) {
  // Settings: the e-mail line, its markup read and the address itself shown literally.
  int changeEmail = 0, changePassword = 0, closes = 0;
  VxAccountSettingsPane settings(
      "me<b>@example.org", [&] { ++changeEmail; }, [&] { ++changePassword; }, [&] { ++closes; });
  settings.show();
  // EmailLine() is the line in bracket markup, before conversion. The label below shows it as rich
  // text: [b] becomes a real tag, while the "<b>" inside the address is escaped and stays visible.
  EXPECT_EQ(settings.EmailLine(), "[b]Email Address:[/b] me<b>@example.org");
  EXPECT_EQ(LabelText(&settings, VX_SETTINGS_EMAIL_LABEL), "<b>Email Address:</b> me&lt;b&gt;@example.org");
  settings.ShowEmailAddress("new@example.org");
  EXPECT_EQ(settings.EmailLine(), "[b]Email Address:[/b] new@example.org");
  Click(&settings, VX_SETTINGS_CHANGE_EMAIL_BUTTON);
  Click(&settings, VX_SETTINGS_CHANGE_PASSWORD_BUTTON);
  Click(&settings, VX_SETTINGS_CLOSE_BUTTON);
  EXPECT_EQ(std::vector<int>({changeEmail, changePassword, closes}), std::vector<int>({1, 1, 1}));

  // Log-in: the stored values, the picture, a password echo.
  std::vector<std::pair<std::string, std::string>> logIns;
  int cancels = 0, recovers = 0;
  // The name and password given here prefill the inputs; the name is never typed in this test, yet
  // it comes back with both log-ins.
  VxLogInPane logIn(
      "night_owl", "stored-pw", MediaPicture("duet"),
      [&](const std::string& aName, const std::string& aPassword) { logIns.emplace_back(aName, aPassword); },
      [&] { ++cancels; }, [&] { ++recovers; });
  logIn.show();
  QLineEdit* password = Find<QLineEdit>(&logIn, VX_LOG_IN_PASSWORD_INPUT);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(Find<QLabel>(&logIn, VX_PANE_PICTURE)->pixmap().isNull());
  // Type replaces the stored password: the result is "typed-pw", not the two texts joined.
  Type(&logIn, VX_LOG_IN_PASSWORD_INPUT, "typed-pw");
  Click(&logIn, VX_LOG_IN_OK_BUTTON);
  // Return in the password field does the same as the OK button, which is why two equal log-ins
  // are expected.
  QTest::keyClick(password, Qt::Key_Return);
  Click(&logIn, VX_LOG_IN_RECOVER_BUTTON);
  Click(&logIn, VX_LOG_IN_CANCEL_BUTTON);
  EXPECT_EQ(logIns, (std::vector<std::pair<std::string, std::string>>(2, {"night_owl", "typed-pw"})));
  EXPECT_EQ(cancels + recovers, 2);

  // Change of password, profile, about.
  std::vector<std::string> passwords;
  // The empty braces make an empty std::function for cancel; calling one would throw, so the pane
  // has to test it before use.
  VxChangePasswordPane change([&](const std::string& aPassword) { passwords.push_back(aPassword); }, {});
  change.show();
  EXPECT_EQ(Find<QLineEdit>(&change, VX_NEW_PASSWORD_INPUT)->echoMode(), QLineEdit::Password);
  Type(&change, VX_NEW_PASSWORD_INPUT, "changed-pw");
  Click(&change, VX_NEW_PASSWORD_OK_BUTTON);
  Click(&change, VX_NEW_PASSWORD_CANCEL_BUTTON);  // no cancel given: nothing happens
  EXPECT_EQ(passwords, std::vector<std::string>{"changed-pw"});

  std::vector<std::pair<std::string, std::string>> profiles;
  VxProfilePane profile("Owl", "old bio",
                        [&](const std::string& aName, const std::string& aBio) { profiles.emplace_back(aName, aBio); },
                        {});
  profile.show();
  EXPECT_EQ(Find<QLineEdit>(&profile, VX_PROFILE_DISPLAY_NAME_INPUT)->text(), "Owl");
  Find<QPlainTextEdit>(&profile, VX_PROFILE_BIO_INPUT)->setPlainText("new\nbio");
  Click(&profile, VX_PROFILE_OK_BUTTON);
  // The untouched name is handed over along with the edited text, and the line break is kept.
  EXPECT_EQ(profiles, (std::vector<std::pair<std::string, std::string>>{{"Owl", "new\nbio"}}));

  int dismissals = 0;
  VxAboutPane about(VxAboutVersionLine(), [&] { ++dismissals; });
  about.show();
  EXPECT_EQ(LabelText(&about, VX_ABOUT_VERSION_LABEL), "Version " + Q(VX_VERSION_TEXT));
  Click(&about, VX_ABOUT_OK_BUTTON);
  EXPECT_EQ(dismissals, 1);
}

TEST(AccountPanes, NoticesAndUpdatePopups) {
  std::vector<bool> choices;
  // Both notices report to the same list, so its order is the order of the clicks: the welcome
  // with its box unticked gives false, then the note with its box ticked gives true.
  VxWelcomePane welcome(MediaPicture("tuvorans"), [&](bool aChoice) { choices.push_back(aChoice); });
  EXPECT_FALSE(Find<QLabel>(&welcome, VX_PANE_PICTURE)->pixmap().isNull());
  VxNotePane note([&](bool aChoice) { choices.push_back(aChoice); });
  welcome.show();
  note.show();
  Click(&welcome, VX_NOTICE_CLOSE_BUTTON);
  Find<QCheckBox>(&note, VX_DO_NOT_SHOW_AGAIN_CHECK)->setChecked(true);
  Click(&note, VX_NOTICE_CLOSE_BUTTON);
  EXPECT_EQ(choices, (std::vector<bool>{false, true}));

  int later = 0, update = 0;
  VxUpdateOfferPane offer(
      "0.9.1", "", [&] { ++later; }, [&] { ++update; });
  offer.show();
  EXPECT_EQ(LabelText(&offer, VX_UPDATE_YOUR_VERSION_LABEL), "0.9.1");
  // An unknown next version, given as an empty text, leaves its line empty.
  EXPECT_EQ(LabelText(&offer, VX_UPDATE_NEXT_VERSION_LABEL), "");
  Click(&offer, VX_UPDATE_LATER_BUTTON);
  Click(&offer, VX_UPDATE_NOW_BUTTON);
  EXPECT_EQ(later + update, 2);

  VxUpdateProgressPane progress;
  EXPECT_EQ(LabelText(&progress, VX_UPDATE_STEP_LABEL), "Standby");
  // The initial text contains angle brackets of its own, so it has to be escaped like any outside
  // text to be visible in a rich-text label.
  EXPECT_EQ(LabelText(&progress, VX_UPDATE_FILE_LABEL), "&lt;No operation&gt;");
  progress.ShowStep("Copying unchanged files...");
  progress.ShowFile("Copying: [color=#ffee00]lib/<x>.so[/color]");
  EXPECT_EQ(LabelText(&progress, VX_UPDATE_STEP_LABEL), "Copying unchanged files...");
  EXPECT_EQ(LabelText(&progress, VX_UPDATE_FILE_LABEL),
            "Copying: <span style=\"color:#ffee00\">lib/&lt;x&gt;.so</span>");
  QProgressBar* bar = Find<QProgressBar>(&progress, VX_UPDATE_PROGRESS_BAR);
  // Fractions are cut, not rounded (37.9 shows 37), and values outside 0 to 100 are held at the
  // nearer end. NaN needs a case of its own: it fails every ordered comparison, so a plain clamp
  // can let it through to an integer conversion with no defined result.
  for (const auto& [percent, shown] : std::vector<std::pair<double, int>>{
           {37.9, 37}, {150.0, 100}, {-5.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}}) {
    progress.ShowProgress(percent);
    EXPECT_EQ(bar->value(), shown) << percent;
  }
}

// The download queue's owner: the dialog as its popup, tasks posted to the event loop.
class PaneFetchOwner : public VxFetchQueueOwner {
 public:
  // The pane takes over the actions and with them whatever they keep alive. The returned display
  // is shared, so the queue may still hold it after the pane is gone. A second call would destroy
  // the previous pane.
  std::shared_ptr<VxDownloadDisplay> OpenDownloadPopup(const std::string& aTitle,
                                                       VxDownloadPopupActions aActions) override {
    mTitle = aTitle;
    mPane = std::make_unique<VxDownloadPane>(std::move(aActions));
    return mPane->Display();
  }
  // Tasks are queued, never run inside the call: they wait until the event loop of qApp's thread
  // gets to them.
  VxGuiPoster GuiPoster() override {
    return [](std::function<void()> aTask) { QMetaObject::invokeMethod(qApp, std::move(aTask), Qt::QueuedConnection); };
  }
  std::string mTitle;
  std::unique_ptr<VxDownloadPane> mPane;
};

TEST(AccountPanes, DownloadDialogServesTheQueue) {
  PaneFetchOwner owner;
  std::vector<std::pair<int, std::string>> results;
  // The queue is tied to this owner, which is declared first and so outlives both the queue and
  // the result list.
  auto queue = VxFetchQueue::Create(owner, std::string(VX_LIBRARY_DOWNLOAD_TITLE),
                                    [&](int aCode, const std::string& aText) { results.emplace_back(aCode, aText); });
  // The single item is already marked complete, so Start has nothing to fetch and goes straight to
  // the end of the list; the folder set next does not have to exist.
  queue->SetItems(std::make_shared<VxJson>(Json(R"([{"file": "font01_1.lib", "desc": "Fonts", "complete": true}])")));
  queue->SetDestinationFolder("/nonexistent");
  queue->OpenPopup(VX_DOWNLOAD_LIBRARY_PACK);
  ASSERT_TRUE(owner.mPane);
  // A plain pointer for the lookups, valid only until the owner drops the pane near the end of the
  // test.
  QWidget* pane = owner.mPane.get();
  EXPECT_EQ(owner.mTitle, VX_LIBRARY_DOWNLOAD_TITLE);
  EXPECT_TRUE(Find<QPushButton>(pane, VX_DOWNLOAD_START_BUTTON)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(pane, VX_DOWNLOAD_FINISH_BUTTON)->isEnabled());
  // Drops the test's own reference before anything is clicked. The clicks below work only if the
  // actions stored in the pane own the queue rather than merely point to it.
  queue.reset();  // the dialog's buttons hold the queue

  pane->show();
  Click(pane, VX_DOWNLOAD_START_BUTTON);
  EXPECT_EQ(LabelText(pane, VX_DOWNLOAD_ITEM_LABEL), "No more downloads");
  // The status text arrives with colour markup, which the label turns into a span.
  EXPECT_EQ(LabelText(pane, VX_DOWNLOAD_STATUS_LABEL),
            "Status: <span style=\"color:#dddd00\">Success! Click 'Finish' to continue.</span>");
  EXPECT_FALSE(Find<QPushButton>(pane, VX_DOWNLOAD_START_BUTTON)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(pane, VX_DOWNLOAD_PAUSE_BUTTON)->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(pane, VX_DOWNLOAD_FINISH_BUTTON)->isEnabled());
  Click(pane, VX_DOWNLOAD_FINISH_BUTTON);
  // Exactly one result: Finish reports code 0 with "OK", and Start on its own reports nothing.
  EXPECT_EQ(results, (std::vector<std::pair<int, std::string>>{{0, "OK"}}));

  // The display of a closed dialog shows nothing and never fails.
  std::shared_ptr<VxDownloadDisplay> display = owner.mPane->Display();
  display->ShowListProgress(50.0);
  // Finish has not destroyed the pane, since the owner still holds it, so the display still
  // reaches the progress bar.
  EXPECT_EQ(Find<QProgressBar>(pane, VX_DOWNLOAD_LIST_PROGRESS)->value(), 50);
  // From here the display outlives its pane, and "pane" must not be used again. The calls that
  // follow have no result to compare; the check is that they return without touching the destroyed
  // widgets.
  owner.mPane.reset();
  display->ShowItemText("Downloading: [color=#ffdd00]x[/color]");
  display->ShowItemProgress(10.0);
  display->EnableControls(true, true, true);
}

}  // namespace
