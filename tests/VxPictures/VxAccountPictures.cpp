// Pictures of every page of the account wizards and of every account popup for docs/images, each in the
// main screen's popup frame as the user sees it, over a scripted server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "VxAccountPanes.h"
#include "VxAccountTestKit.h"
#include "VxAccountWidgetKit.h"
#include "VxMediaShelf.h"
#include "VxMediaTestSet.h"
#include "VxPopupOverlay.h"
#include "VxRecoverWizard.h"
#include "VxSignupWizard.h"
#include "VxWidgetTestKit.h"

namespace {

// Pictures of the media set that the media builder makes for the tests.
QImage MediaPicture(std::string_view aName) { return VxMediaTestShelf()->GetCharacterPicture(aName); }

// The content in the main screen's popup frame (title bar and all), as the user sees it.
class FramedPopup {
 public:
  FramedPopup(std::string_view aTitle, VxPopupSize aSize, std::function<QWidget*(QWidget*)> aBuild) {
    mScreen.resize(1280, 800);
    mLayer = new VxPopupOverlay(&mScreen, {std::string(aTitle), VxWidgetContent{"sample", std::move(aBuild)}, aSize,
                                           VxColour{0.0, 0.0, 0.0, 0.4}});
    mScreen.show();
    mLayer->show();
    QApplication::processEvents();
  }
  QWidget* Content() const { return mLayer->Content(); }
  // Handles the waiting events first, since a step made just before (a page change, typed text)
  // may have posted layout or paint work that the picture would otherwise miss. Grabs the popup's
  // frame, not the screen around it. A failed write is an EXPECT, so the later pictures are still
  // made.
  void Save(const std::string& aFolder, const std::string& aName) const {
    QApplication::processEvents();
    EXPECT_TRUE(mLayer->Frame()->grab().save(QString::fromStdString(aFolder + "/" + aName + ".png"))) << aName;
  }

 private:
  QWidget mScreen;
  VxPopupOverlay* mLayer;
};

// The leading false goes with a width and height taken from the pane's own size. The
// change-password popup below passes true instead, with shares in place of sizes.
VxPopupSize Fixed(VxPaneSize aSize) {
  return {false, static_cast<double>(aSize.mWidth), static_cast<double>(aSize.mHeight)};
}

// One server object serves the three blocks below, and an answer set on it stays until it is
// replaced, so the answer has to be set before the step that asks for it. The braces end one popup
// before the next is built. The test checks that the files were written, not how they look.
TEST(AccountPictures, EveryWizardPageAndPopup) {
  const std::string out = VxPictureFolder().toStdString();
  // Has to stop the test here: with an empty folder, the path put together in Save would be
  // "/signup-1-welcome.png", in the root of the file system.
  ASSERT_FALSE(out.empty()) << "VX_PICTURE_DIR names no folder to write the pictures to";
  auto server = std::make_shared<FakeAccountServer>();

  {
    FramedPopup popup(VX_SIGNUP_TITLE, Fixed(VX_WIZARD_SIZE),
                      [&](QWidget* aParent) { return new VxSignupWizard(server, {}, {}, aParent); });
    // The cast is not checked at run time, so its type must stay the one that the lambda above
    // creates.
    auto* wizard = static_cast<VxSignupWizard*>(popup.Content());
    QWidget* root = wizard;
    popup.Save(out, "signup-1-welcome");
    wizard->Flow().ContinueFromWelcome();
    popup.Save(out, "signup-2-license");
    wizard->Flow().ContinueFromLicense();
    Type(root, VX_SIGNUP_NAME_INPUT, "night_owl");
    // The first ContinueFromAccount is made with this short password and the page is pictured
    // after it; the longer password and a second ContinueFromAccount then lead on to the email
    // page.
    Type(root, VX_SIGNUP_PASSWORD_INPUT, "short");
    server->mNameAnswer = VxJson::parse(R"({"status": 0, "available": true})");
    wizard->Flow().CheckNameAvailability();
    wizard->Flow().ContinueFromAccount();
    popup.Save(out, "signup-3-account");
    Type(root, VX_SIGNUP_PASSWORD_INPUT, "s3cret-pw");
    wizard->Flow().ContinueFromAccount();
    Type(root, VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
    server->mRequestAnswer = VxJson::parse(R"({"status": 0})");
    wizard->Flow().RequestVerificationCode();
    Type(root, VX_SIGNUP_CODE_INPUT, "111111");
    // The same typed code is checked twice. The answer 1004 gives the picture of the email page
    // after a failed check, and the answer 0 then lets ContinueFromEmail move on.
    server->mCheckAnswer = VxJson::parse(R"({"status": 1004})");
    wizard->Flow().CheckVerificationCode();
    popup.Save(out, "signup-4-email");
    server->mCheckAnswer = VxJson::parse(R"({"status": 0})");
    wizard->Flow().CheckVerificationCode();
    wizard->Flow().ContinueFromEmail();
    Type(root, VX_SIGNUP_DISPLAY_NAME_INPUT, "Night Owl");
    Find<QPlainTextEdit>(root, VX_SIGNUP_BIO_INPUT)->setPlainText("I write songs at night.");
    popup.Save(out, "signup-5-profile");
    wizard->Flow().ContinueFromProfile();
    popup.Save(out, "signup-6-ready");
  }
  {
    FramedPopup popup(VX_RECOVERY_TITLE, Fixed(VX_WIZARD_SIZE),
                      [&](QWidget* aParent) { return new VxRecoverWizard(server, {}, {}, aParent); });
    auto* wizard = static_cast<VxRecoverWizard*>(popup.Content());
    Type(wizard, VX_RECOVERY_ENTRY_INPUT, "night_owl");
    server->mRecoveryAnswer =
        VxJson::parse(R"({"status": 0, "username": "night_owl", "email_address": "o***@example.org"})");
    // The request is answered but the start page is still the one pictured; ShowValidatePage
    // changes the page after the picture.
    wizard->Flow().RequestRecoveryCode();
    popup.Save(out, "recovery-1-start");
    wizard->Flow().ShowValidatePage();
    Type(wizard, VX_RECOVERY_CODE_INPUT, "135790");
    server->mRecoveryCheckAnswer = VxJson::parse(R"({"status": 0})");
    wizard->Flow().CheckRecoveryCode();
    popup.Save(out, "recovery-2-validate");
    wizard->Flow().ContinueFromValidate();
    popup.Save(out, "recovery-3-password");
  }
  {
    FramedPopup popup(VX_CHANGE_EMAIL_TITLE, Fixed(VX_CHANGE_EMAIL_SIZE),
                      [&](QWidget* aParent) { return new VxChangeEmailPane(server, "night_owl", {}, {}, aParent); });
    auto* pane = static_cast<VxChangeEmailPane*>(popup.Content());
    Type(pane, VX_NEW_EMAIL_INPUT, "taken@example.org");
    // Replaces the status 0 that the sign-up block left in mRequestAnswer; without this line the
    // request would be answered with success.
    server->mRequestAnswer = VxJson::parse(R"({"status": 1007})");
    pane->RequestCode();
    popup.Save(out, "popup-change-email");
  }
  // Popups that need no step between being built and being pictured. Whatever a pane has to show
  // is set inside its lambda, which runs when the popup is built.
  const std::vector<std::tuple<std::string, std::string_view, VxPopupSize, std::function<QWidget*(QWidget*)>>> popups =
      {
          {"popup-about", VX_ABOUT_TITLE, Fixed(VX_ABOUT_SIZE),
           [](QWidget* aParent) { return new VxAboutPane(VxAboutVersionLine(), {}, aParent); }},
          {"popup-change-password", VX_CHANGE_PASSWORD_TITLE,
           VxPopupSize{true, VX_CHANGE_PASSWORD_WIDTH_SHARE, VX_CHANGE_PASSWORD_HEIGHT_SHARE},
           [](QWidget* aParent) { return new VxChangePasswordPane({}, {}, aParent); }},
          {"popup-settings", VX_SETTINGS_TITLE, Fixed(VX_SETTINGS_SIZE),
           [](QWidget* aParent) { return new VxAccountSettingsPane("night.owl@example.org", {}, {}, {}, aParent); }},
          {"popup-profile", VX_PROFILE_TITLE, Fixed(VX_PROFILE_SIZE),
           [](QWidget* aParent) { return new VxProfilePane("Night Owl", "I write songs at night.", {}, {}, aParent); }},
          {"popup-log-in", VX_LOG_IN_TITLE, Fixed(VX_LOG_IN_SIZE),
           [](QWidget* aParent) {
             return new VxLogInPane("night_owl", "stored-pw", MediaPicture("duet"), {}, {}, {}, aParent);
           }},
          {"popup-welcome", VX_WELCOME_TITLE, Fixed(VX_WELCOME_SIZE),
           [](QWidget* aParent) { return new VxWelcomePane(MediaPicture("tuvorans"), {}, aParent); }},
          {"popup-note", VX_NOTE_TITLE, Fixed(VX_NOTE_SIZE),
           [](QWidget* aParent) { return new VxNotePane({}, aParent); }},
          {"popup-update-offer", VX_UPDATE_TITLE, Fixed(VX_UPDATE_OFFER_SIZE),
           [](QWidget* aParent) { return new VxUpdateOfferPane("0.9.1", "0.9.2", {}, {}, aParent); }},
          {"popup-update-progress", VX_UPDATE_TITLE, Fixed(VX_UPDATE_PROGRESS_SIZE),
           [](QWidget* aParent) {
             // The loop below pictures the popup right after building it, so the step, file and
             // progress are set here, before the pane is returned.
             auto* pane = new VxUpdateProgressPane(aParent);
             pane->ShowStep("Copying unchanged files...");
             pane->ShowFile("Copying: [color=#ffee00]lib/libVxTune.so[/color]");
             pane->ShowProgress(62.0);
             return pane;
           }},
          {"popup-download", VX_LIBRARY_DOWNLOAD_TITLE, Fixed(VX_DOWNLOAD_SIZE),
           [](QWidget* aParent) {
             auto* pane = new VxDownloadPane({}, aParent);
             // Filled through the pane's display object. The two bars get different values, 40 for
             // the item and 25 for the list, so they can be told apart in the picture.
             auto display = pane->Display();
             display->EnableControls(false, true, false);
             display->ShowItemText("Downloading: [color=#ffdd00]Instrument pack 3[/color]");
             display->ShowStatusText("Status: [color=#ff9900]Downloading[/color]");
             display->ShowItemProgress(40.0);
             display->ShowListProgress(25.0);
             return pane;
           }},
      };
  // The popup is a temporary that lives until the end of this statement, so it is gone before the
  // next one is built.
  for (const auto& [name, title, size, build] : popups) FramedPopup(title, size, build).Save(out, name);
}

}  // namespace
