// The contents of the main screen's account, notice and update popups. The main screen (or the
// download queue) creates a content with its values and callbacks and shows it in a popup that a
// click outside does not close; a content never closes itself: its buttons call the callbacks, whose
// owner closes the popup and does the work.
//
//   content                 popup (title, size in dp)                     shows / calls
//   VxAboutPane             "About Tuvora Music", 450 x 360               the version line; dismiss()
//   VxChangeEmailPane       "Change Your Email Address", 600 x 400        code request and check for a new
//                                                                         address; ok(address, code), cancel()
//   VxChangePasswordPane    "Change Your Password", 0.2 x 0.25 of window  ok(new password), cancel()
//   VxAccountSettingsPane   "Settings", 600 x 400                         the e-mail line; changeEmail(),
//                                                                         changePassword(), close()
//   VxProfilePane           "Update Your Profile", 300 x 400              ok(display name, bio), cancel()
//   VxLogInPane             "Log to Tuvora Music", 290 x 570              ok(user name, password), cancel(),
//                                                                         recover()
//   VxWelcomePane           "Welcome!", 750 x 510                         dismiss(do not show again)
//   VxNotePane              "Please Note", 500 x 500                      close(do not show again)
//   VxUpdateOfferPane       "Software Update", 500 x 360                  both versions; later(), update()
//   VxUpdateProgressPane    "Software Update", 700 x 220                  the updater's step, file, percent
//   VxDownloadPane          the queue's title, 750 x 510                  VxDownloadDisplay; start(), pause(),
//                                                                         finish()
//
// Every password input echoes as a password. Labels that read markup ([b], [color=#rrggbb]) escape
// everything else (VxMarkupToHtml); all other labels show plain text. The forms that ask the server
// (the change-e-mail popup here, the wizards in their modules) wait for each answer before they go on,
// under a busy cursor, while the event loop keeps running (VxOffThreadAccountServer); each request ends
// within the server client's time-outs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "VxAccountForms.h"
#include "VxFetchQueue.h"

// A wait cursor while a request holds the GUI thread until it ends (within the client's time-outs);
// nothing without an application object.
class VxBusyCursor {
 public:
  VxBusyCursor() {
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~VxBusyCursor() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
  VxBusyCursor(const VxBusyCursor&) = delete;
  VxBusyCursor& operator=(const VxBusyCursor&) = delete;
};

// Runs a request on a thread of its own and waits for its end on the GUI thread with the event loop
// running (timers, painting, the application tick, the server's answers to other requests), under a
// busy cursor; what the user clicks or types meanwhile is dropped, as the waiting form takes no input.
// What the request raises is raised here. Without an application object, or off the GUI thread, the
// request runs on the calling thread.
void VxRunOffThreadKeepingEvents(const std::function<void()>& aRequest);
// The same for a request with a result.
template <typename Request>
auto VxAwaitOffThread(Request&& aRequest) {
  std::optional<decltype(aRequest())> result;
  VxRunOffThreadKeepingEvents([&] { result.emplace(aRequest()); });
  return std::move(*result);
}

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// ---- Popup titles and sizes (dp) ----
inline constexpr std::string_view VX_ABOUT_TITLE = "About Tuvora Music";
inline constexpr std::string_view VX_CHANGE_EMAIL_TITLE = "Change Your Email Address";
inline constexpr std::string_view VX_CHANGE_PASSWORD_TITLE = "Change Your Password";
inline constexpr std::string_view VX_SETTINGS_TITLE = "Settings";
inline constexpr std::string_view VX_PROFILE_TITLE = "Update Your Profile";
inline constexpr std::string_view VX_LOG_IN_TITLE = "Log to Tuvora Music";
inline constexpr std::string_view VX_WELCOME_TITLE = "Welcome!";
inline constexpr std::string_view VX_NOTE_TITLE = "Please Note";
inline constexpr std::string_view VX_UPDATE_TITLE = "Software Update";
inline constexpr std::string_view VX_SIGNUP_TITLE = "Create Your Account";
inline constexpr std::string_view VX_RECOVERY_TITLE = "Recover Account Access";
struct VxPaneSize {
  int mWidth;
  int mHeight;
};
inline constexpr VxPaneSize VX_ABOUT_SIZE{450, 360};
inline constexpr VxPaneSize VX_CHANGE_EMAIL_SIZE{600, 400};
inline constexpr VxPaneSize VX_SETTINGS_SIZE{600, 400};
inline constexpr VxPaneSize VX_PROFILE_SIZE{300, 400};
inline constexpr VxPaneSize VX_LOG_IN_SIZE{290, 570};
inline constexpr VxPaneSize VX_WIZARD_SIZE{620, 560};  // both account wizards
inline constexpr VxPaneSize VX_WELCOME_SIZE{750, 510};
inline constexpr VxPaneSize VX_NOTE_SIZE{500, 500};
inline constexpr VxPaneSize VX_UPDATE_OFFER_SIZE{500, 360};
inline constexpr VxPaneSize VX_UPDATE_PROGRESS_SIZE{700, 220};
inline constexpr VxPaneSize VX_DOWNLOAD_SIZE{static_cast<int>(VX_DOWNLOAD_POPUP_WIDTH),
                                             static_cast<int>(VX_DOWNLOAD_POPUP_HEIGHT)};
// The change-password popup follows the window: these fractions of its width and height.
inline constexpr double VX_CHANGE_PASSWORD_WIDTH_SHARE = 0.2;
inline constexpr double VX_CHANGE_PASSWORD_HEIGHT_SHARE = 0.25;

// The version line of the about box.
std::string VxAboutVersionLine();

// ---- Object names inside the contents ----
inline constexpr std::string_view VX_ABOUT_VERSION_LABEL = "aboutVersionLabel";
inline constexpr std::string_view VX_ABOUT_OK_BUTTON = "aboutOkButton";
inline constexpr std::string_view VX_NEW_EMAIL_INPUT = "newEmailInput";
inline constexpr std::string_view VX_NEW_EMAIL_CODE_INPUT = "newEmailCodeInput";
inline constexpr std::string_view VX_NEW_EMAIL_REQUEST_LABEL = "newEmailRequestLabel";
inline constexpr std::string_view VX_NEW_EMAIL_REQUEST_LABEL2 = "newEmailRequestLabel2";
inline constexpr std::string_view VX_NEW_EMAIL_CODE_LABEL = "newEmailCodeLabel";
inline constexpr std::string_view VX_NEW_EMAIL_REQUEST_BUTTON = "newEmailRequestButton";
inline constexpr std::string_view VX_NEW_EMAIL_CHECK_BUTTON = "newEmailCheckButton";
inline constexpr std::string_view VX_NEW_EMAIL_CONFIRM_BUTTON = "newEmailConfirmButton";
inline constexpr std::string_view VX_NEW_EMAIL_CANCEL_BUTTON = "newEmailCancelButton";
inline constexpr std::string_view VX_NEW_PASSWORD_INPUT = "newPasswordInput";
inline constexpr std::string_view VX_NEW_PASSWORD_OK_BUTTON = "newPasswordOkButton";
inline constexpr std::string_view VX_NEW_PASSWORD_CANCEL_BUTTON = "newPasswordCancelButton";
inline constexpr std::string_view VX_SETTINGS_EMAIL_LABEL = "settingsEmailLabel";
inline constexpr std::string_view VX_SETTINGS_CHANGE_EMAIL_BUTTON = "settingsChangeEmailButton";
inline constexpr std::string_view VX_SETTINGS_CHANGE_PASSWORD_BUTTON = "settingsChangePasswordButton";
inline constexpr std::string_view VX_SETTINGS_CLOSE_BUTTON = "settingsCloseButton";
inline constexpr std::string_view VX_PROFILE_DISPLAY_NAME_INPUT = "profileDisplayNameInput";
inline constexpr std::string_view VX_PROFILE_BIO_INPUT = "profileBioInput";
inline constexpr std::string_view VX_PROFILE_OK_BUTTON = "profileOkButton";
inline constexpr std::string_view VX_PROFILE_CANCEL_BUTTON = "profileCancelButton";
inline constexpr std::string_view VX_LOG_IN_NAME_INPUT = "logInNameInput";
inline constexpr std::string_view VX_LOG_IN_PASSWORD_INPUT = "logInPasswordInput";
inline constexpr std::string_view VX_LOG_IN_OK_BUTTON = "logInOkButton";
inline constexpr std::string_view VX_LOG_IN_CANCEL_BUTTON = "logInCancelButton";
inline constexpr std::string_view VX_LOG_IN_RECOVER_BUTTON = "logInRecoverButton";
inline constexpr std::string_view VX_PANE_PICTURE = "panePicture";  // welcome and log-in picture
inline constexpr std::string_view VX_DO_NOT_SHOW_AGAIN_CHECK = "doNotShowAgainCheck";
inline constexpr std::string_view VX_NOTICE_CLOSE_BUTTON = "noticeCloseButton";
inline constexpr std::string_view VX_UPDATE_YOUR_VERSION_LABEL = "updateYourVersionLabel";
inline constexpr std::string_view VX_UPDATE_NEXT_VERSION_LABEL = "updateNextVersionLabel";
inline constexpr std::string_view VX_UPDATE_LATER_BUTTON = "updateLaterButton";
inline constexpr std::string_view VX_UPDATE_NOW_BUTTON = "updateNowButton";
inline constexpr std::string_view VX_UPDATE_STEP_LABEL = "updateStepLabel";
inline constexpr std::string_view VX_UPDATE_FILE_LABEL = "updateFileLabel";
inline constexpr std::string_view VX_UPDATE_PROGRESS_BAR = "updateProgressBar";
inline constexpr std::string_view VX_DOWNLOAD_ITEM_LABEL = "downloadItemLabel";
inline constexpr std::string_view VX_DOWNLOAD_STATUS_LABEL = "downloadStatusLabel";
inline constexpr std::string_view VX_DOWNLOAD_LIST_PROGRESS = "downloadListProgress";
inline constexpr std::string_view VX_DOWNLOAD_ITEM_PROGRESS = "downloadItemProgress";
inline constexpr std::string_view VX_DOWNLOAD_START_BUTTON = "downloadStartButton";
inline constexpr std::string_view VX_DOWNLOAD_PAUSE_BUTTON = "downloadPauseButton";
inline constexpr std::string_view VX_DOWNLOAD_FINISH_BUTTON = "downloadFinishButton";

// ---- Shared by the forms of the three account modules ----
// The look of an account content: a dark panel on which the status colours read well.
void VxApplyAccountLook(QWidget* aPane);
// A label of plain text (never read as markup), word-wrapped.
QLabel* VxPaneText(std::string_view aText, QWidget* aParent, std::string_view aName = {});
QLabel* VxPaneHeading(std::string_view aText, QWidget* aParent);
// A one-line input; a password input echoes as a password and offers no copying.
QLineEdit* VxPaneInput(std::string_view aName, std::string_view aPlaceholder, QWidget* aParent, bool aPassword = false);
// The colour of a status label.
void VxSetStatusColour(QLabel* aLabel, VxStatusColour aColour);
// A status label (plain text, word-wrapped) with its starting text in the neutral colour.
QLabel* VxStatusLabel(std::string_view aName, std::string_view aText, QWidget* aParent);
// A button that runs the action when clicked (nothing when the action is empty).
QPushButton* VxPaneButton(std::string_view aCaption, std::string_view aName, std::function<void()> aAction,
                          QWidget* aParent);

// The server requests of a form, each run off the GUI thread while the form waits for its answer with
// the event loop running (VxAwaitOffThread).
class VxOffThreadAccountServer : public VxAccountServer {
 public:
  explicit VxOffThreadAccountServer(std::shared_ptr<VxAccountServer> aAccountServer);
  VxJson CheckNameAvailable(const std::string& aTitle) override;
  VxJson RequestEmailVerification(const std::string& aTitle, const std::string& aAddress) override;
  VxJson CheckVerificationCode(const std::string& aTitle, const std::string& aAddress,
                               const std::string& aCode) override;
  VxJson RequestRecoveryCode(const std::string& aTitle, const std::string& aAddress) override;
  VxJson CheckRecoveryCode(const std::string& aTitle, const std::string& aAddress, const std::string& aCode) override;

 private:
  std::shared_ptr<VxAccountServer> mServer;
};

// The widgets of a form by object name below a root widget: line edits and plain-text edits as inputs,
// labels as status lines, and optionally a stack of pages.
class VxQtFormView : public VxFormView {
 public:
  explicit VxQtFormView(QWidget* aRoot, QStackedWidget* aPages = nullptr) : mRoot(aRoot), mPages(aPages) {}
  std::string InputText(std::string_view aInput) const override;
  void SetInputText(std::string_view aInput, const std::string& aText) override;
  void SetLabelColour(std::string_view aLabel, VxStatusColour aColour) override;
  void SetLabelText(std::string_view aLabel, const std::string& aText) override;
  void ShowPage(int aPage) override;

 private:
  QWidget* mRoot;
  QStackedWidget* mPages;
};

// ---- The contents ----
class VxAboutPane : public QWidget {
 public:
  VxAboutPane(const std::string& aVersionLine, std::function<void()> aDismiss, QWidget* aParent = nullptr);
};

// The change of the account's e-mail address: a code mailed to the new address, checked, then ok(new
// address, accepted code) once both are still as they were requested and accepted.
class VxChangeEmailPane : public QWidget {
 public:
  using OkCallback = std::function<void(const std::string& aAddress, const std::string& aCode)>;
  VxChangeEmailPane(std::shared_ptr<VxAccountServer> aAccountServer, std::string aTitle, OkCallback aOk,
                    std::function<void()> aCancel, QWidget* aParent = nullptr);
  // The three steps (the buttons call them).
  void RequestCode();
  void CheckCode();
  void Confirm();
  const VxEmailVerification& Verification() const { return mVerification; }

 private:
  std::shared_ptr<VxAccountServer> mServer;
  std::string mUserName;
  OkCallback mOk;
  VxQtFormView mView;
  VxEmailVerification mVerification;
};

class VxChangePasswordPane : public QWidget {
 public:
  VxChangePasswordPane(std::function<void(const std::string& aPassword)> aOk, std::function<void()> aCancel,
                       QWidget* aParent = nullptr);
};

class VxAccountSettingsPane : public QWidget {
 public:
  VxAccountSettingsPane(const std::string& aEmailAddress, std::function<void()> aChangeEmail,
                        std::function<void()> aChangePassword, std::function<void()> aClose,
                        QWidget* aParent = nullptr);
  // Shows another address (after a change of it succeeded).
  void ShowEmailAddress(const std::string& aEmailAddress);
  // The e-mail line as shown (markup).
  const std::string& EmailLine() const { return mEmailLine; }

 private:
  QLabel* mEmailLabel;
  std::string mEmailLine;
};

class VxProfilePane : public QWidget {
 public:
  using OkCallback = std::function<void(const std::string& aDisplayName, const std::string& aBio)>;
  VxProfilePane(const std::string& aDisplayName, const std::string& aBio, OkCallback aOk, std::function<void()> aCancel,
                QWidget* aParent = nullptr);
};

class VxLogInPane : public QWidget {
 public:
  using OkCallback = std::function<void(const std::string& aTitle, const std::string& aPassword)>;
  VxLogInPane(const std::string& aTitle, const std::string& aPassword, const QImage& aPicture, OkCallback aOk,
              std::function<void()> aCancel, std::function<void()> aRecover, QWidget* aParent = nullptr);
  // The user name as its field now holds it.
  std::string AccountName() const;
  // The member typed in the password field since the pane filled it.
  bool IsPasswordTyped() const;
  // Puts a password into the password field as the pane's own filling (a password that reached the
  // stored account after the pane opened).
  void FillPassword(const std::string& aPassword);

 private:
  QLineEdit* mName;
  QLineEdit* mPassword;
};

// The welcome after a log-in: a picture, a few lines and the choice not to show it again.
class VxWelcomePane : public QWidget {
 public:
  VxWelcomePane(const QImage& aPicture, std::function<void(bool aDoNotShowAgain)> aDismiss, QWidget* aParent = nullptr);
};

// The start-up note "Please Note", with the choice not to show it again.
class VxNotePane : public QWidget {
 public:
  explicit VxNotePane(std::function<void(bool aDoNotShowAgain)> aClose, QWidget* aParent = nullptr);
};

class VxUpdateOfferPane : public QWidget {
 public:
  VxUpdateOfferPane(const std::string& aYourVersion, const std::string& aNextVersion, std::function<void()> aLater,
                    std::function<void()> aUpdate, QWidget* aParent = nullptr);
};

// The progress of a software update; the main screen's tick writes the updater's values into it.
class VxUpdateProgressPane : public QWidget {
 public:
  explicit VxUpdateProgressPane(QWidget* aParent = nullptr);
  void ShowStep(const std::string& aStep);
  // The file being copied (markup).
  void ShowFile(const std::string& aFile);
  void ShowProgress(double aPercent);

 private:
  QLabel* mStep;
  QLabel* mFile;
  QProgressBar* mProgress;
};

// The download dialog of the download queue: the file being fetched, the status, the progress of the
// list and of the file, and the start, pause and finish buttons. At first only Start can be used.
class VxDownloadPane : public QWidget {
 public:
  explicit VxDownloadPane(VxDownloadPopupActions aActions, QWidget* aParent = nullptr);
  // What the queue writes into the dialog. It holds no reference to the dialog's actions, and once the
  // dialog is gone it shows nothing.
  std::shared_ptr<VxDownloadDisplay> Display();
};
