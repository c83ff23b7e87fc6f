// VxAccountPage: the log-in dialog, account recovery and creation, and the password, profile, settings
// and e-mail popups. (The account panel itself is in VxAccountPage.cpp.)
//
// The password is handed from the dialogs to the engine and to the user store only: nothing here logs
// or shows it. The user store keeps it in the desktop secret store, or not at all.
#include "VxAccountPage.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <QApplication>
#include <QPointer>

#include "VxAccountPanes.h"
#include "VxConstantsApp.h"
#include "VxHelpViewer.h"
#include "VxLog.h"
#include "VxRecoverWizard.h"
#include "VxServerLink.h"
#include "VxScreenCore.h"
#include "VxSignupWizard.h"
#include "VxToolbox.h"
#include "VxAccountPort.h"
#include "VxStoredAccountPorts.h"
#include "VxHelpPort.h"
#include "VxSessionPort.h"

namespace {

VxPopupSize FixedSize(VxPaneSize aSize) {
  return {false, static_cast<double>(aSize.mWidth), static_cast<double>(aSize.mHeight)};
}

// The fields of the log-in pane, once the popup built it and as long as it lives.
class LogInPaneFields : public VxLogInFields {
 public:
  void Attach(VxLogInPane* aPane) { mPane = aPane; }
  bool IsOpen() const override { return !mPane.isNull(); }
  std::string AccountName() const override { return mPane ? mPane->AccountName() : std::string(); }
  bool IsPasswordTyped() const override { return mPane && mPane->IsPasswordTyped(); }
  void FillPassword(const std::string& aPassword) override {
    if (mPane) mPane->FillPassword(aPassword);
  }

 private:
  QPointer<VxLogInPane> mPane;
};

}  // namespace

std::string VxAccountPage::AccountFailureText(int aCode, std::string_view aFailure) const {
  const std::string limit = mAccountPort.GetAccountLimitText();
  return limit.empty() ? VxRequestFailureText(aCode, aFailure) : limit;
}

void VxAccountPage::OpenPopup(std::string_view aTitle, std::string aName, std::function<QWidget*(QWidget*)> aBuild,
                              VxPopupSize aSize) {
  mCore.OpenPopup(
      {std::string(aTitle), VxWidgetContent{std::move(aName), std::move(aBuild)}, aSize, mCore.PopupOverlayColour()});
}

// ---- Log-in ----

void VxAccountPage::OpenLogInDialog() {
  const std::string userName = mSessionPort.GetAccountName();
  const std::string password = mStoredAccount.GetPassword();
  const QImage picture = mHelpPort.GetCharacterPicture(VX_LOG_IN_PICTURE);
  auto fields = std::make_shared<LogInPaneFields>();
  OpenPopup(
      VX_LOG_IN_TITLE, "logInDialog",
      [this, userName, password, picture, fields](QWidget* aParent) -> QWidget* {
        auto* pane = new VxLogInPane(
            userName, password, picture,
            [this](const std::string& aTitle, const std::string& aPassword) {
              mCore.RunReportingFailures("Log-in", [&] { LogIn(aTitle, aPassword); });
            },
            [this] { mCore.RunReportingFailures("Log-in cancel", [this] { CancelLogIn(); }); },
            [this] { mCore.RunReportingFailures("Account recovery", [this] { OpenAccountRecovery(); }); }, aParent);
        fields->Attach(pane);
        return pane;
      },
      FixedSize(VX_LOG_IN_SIZE));
  mLatePassword.Opened(fields, userName, password);
}

void VxAccountPage::FillLatePassword() {
  if (mLatePassword.IsWatching()) mLatePassword.FillFromStore(mStoredAccount.GetPassword());
}

void VxAccountPage::LogIn(const std::string& aTitle, const std::string& aPassword) {
  mLatePassword.Closed();
  mCore.CloseTopPopup();
  mLogInWaitBox = mCore.ShowWaitBox(std::string(VX_TEXT_LOGGING_IN));
  if (!mCore.Tasks().QueueTask(VX_TASK_LOG_IN, VxLogInRequest{aTitle, aPassword})) {
    mCore.ClosePopup(*mLogInWaitBox);
    mLogInWaitBox.reset();
  }
}

void VxAccountPage::OnLoggedIn(const VxTaskRecord& aRecord) {
  if (mLogInWaitBox) mCore.ClosePopup(*mLogInWaitBox);
  mLogInWaitBox.reset();
  const auto* request = std::any_cast<VxLogInRequest>(&aRecord.mData);
  // A worker that raised an error gives its failure's code, which fails the log-in like any other.
  std::int64_t code = VX_TASK_WORKER_FAILED;
  if (const std::optional<VxTaskFailure> failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  } else if (const std::optional<std::int64_t> number = TaskNumberOf(aRecord.mResult)) {
    code = *number;
  }
  auto retry = [this] { RetryLogIn(); };
  switch (code) {
    case VX_STATUS_ALLOK: {
      if (request) {
        mStoredAccount.SetAccountName(request->mName);
        mStoredAccount.SetPassword(request->mPassword);
      }
      RedrawAccountPanel();
      mCore.ShowMessageBox(VX_MESSAGE_GREETING, std::string(VX_TEXT_LOGGED_IN),
                           [this] { mNotices.AfterLogInGreeting(); });
      mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_PROFILE);
      mCore.PostStatusMessage(std::string(VX_TEXT_WELCOME_STATUS));
      mCatalogue.ShowAlbum(0);
      break;
    }
    case VX_LOGIN_WRONG_PASSWORD:
      mCore.ShowMessageBox(VX_MESSAGE_WARNING, std::string(VX_TEXT_WRONG_PASSWORD), retry);
      break;
    case VX_LOGIN_UNKNOWN_USER:
      mCore.ShowMessageBox(VX_MESSAGE_WARNING, std::string(VX_TEXT_UNKNOWN_USER), retry);
      break;
    case VX_SERVER_BUSY:
      mCore.ShowMessageBox(VX_MESSAGE_WARNING, std::string(VX_TEXT_SERVER_BUSY), retry);
      break;
    case VX_SERVER_TRY_LATER: {
      // A paused account: until when, as the server's answer gave it.
      const std::string paused = mAccountPort.GetAccountLimitText();
      mCore.ShowMessageBox(VX_MESSAGE_WARNING,
                           paused.empty() ? VxAccountWaitText(VxAccountWait::LogInsPaused, std::nullopt) : paused,
                           retry);
      break;
    }
    case VX_SERVER_TIMED_OUT:
      mCore.ShowMessageBox(VX_MESSAGE_FAILURE, std::string(VX_TEXT_SERVER_SILENT), retry);
      break;
    default:
      mCore.ShowMessageBox(VX_MESSAGE_FAILURE, std::string(VX_TEXT_LOG_IN_FAILED), retry);
      break;
  }
}

void VxAccountPage::CancelLogIn() {
  mLatePassword.Closed();
  mCore.CloseTopPopup();
  mProject.EndProgramAfterSaveQuestion();
}

void VxAccountPage::RetryLogIn() {
  mCore.CloseTopPopup();
  OpenLogInDialog();
}

// ---- Account recovery ----

void VxAccountPage::OpenAccountRecovery() {
  mLatePassword.Closed();
  mCore.CloseTopPopup();
  OpenRecoveryWizard();
}

void VxAccountPage::OpenRecoveryWizard() {
  std::shared_ptr<VxAccountServer> server = mAccountRequests;
  OpenPopup(
      VX_RECOVERY_TITLE, "recoveryWizard",
      [this, server](QWidget* aParent) -> QWidget* {
        return new VxRecoverWizard(
            server, [this] { mCore.RunReportingFailures("Recovery cancel", [this] { RetryLogIn(); }); },
            [this](const VxRecoveredAccount& aAccount) {
              mCore.RunReportingFailures("Account recovery", [&] {
                FinishAccountRecovery(aAccount.mUserName, aAccount.mNewPassword, aAccount.mEmailAddress,
                                      aAccount.mCode);
              });
            },
            aParent);
      },
      FixedSize(VX_WIZARD_SIZE));
}

void VxAccountPage::FinishAccountRecovery(std::string aTitle, std::string aPassword, std::string aEmail,
                                          std::string aCode) {
  mCore.CloseTopPopup();
  const int code = VxAwaitOffThread([&] { return mAccountPort.ResetPassword(aTitle, aPassword, aEmail, aCode); });
  if (code == VX_STATUS_ALLOK) {
    mStoredAccount.SetUserId(UserIdOfName(aTitle));
    mStoredAccount.SetAccountName(aTitle);
    mStoredAccount.SetPassword(aPassword);
    mStoredAccount.SetEmail(aEmail);
    mCore.ShowMessageBox(VX_MESSAGE_DONE, std::string(VX_TEXT_ACCOUNT_RECOVERED), [this] { CloseMessageAndLogIn(); });
  } else {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, AccountFailureText(code, VX_TEXT_RECOVERY_FAILED),
                         [this] { ReopenAccountRecovery(); });
  }
}

void VxAccountPage::ReopenAccountRecovery() {
  mCore.CloseTopPopup();
  OpenRecoveryWizard();
}

void VxAccountPage::CloseMessageAndLogIn() {
  mCore.CloseTopPopup();
  OpenLogInDialog();
}

// ---- Account creation ----

void VxAccountPage::OpenAccountCreation() {
  std::shared_ptr<VxAccountServer> server = mAccountRequests;
  OpenPopup(
      VX_SIGNUP_TITLE, "signupWizard",
      [this, server](QWidget* aParent) -> QWidget* {
        return new VxSignupWizard(
            server, [this] { mCore.RunReportingFailures("Sign-up to log-in", [this] { SwitchToLogIn(); }); },
            [this](const VxNewAccount& aAccount) {
              mCore.RunReportingFailures("Account creation", [&] {
                FinishAccountCreation(aAccount.mUserName, aAccount.mPassword, aAccount.mEmailAddress,
                                      aAccount.mMailedCode, aAccount.mDisplayName, aAccount.mBio);
              });
            },
            aParent);
      },
      FixedSize(VX_WIZARD_SIZE));
}

void VxAccountPage::SwitchToLogIn() {
  mCore.CloseTopPopup();
  OpenLogInDialog();
}

void VxAccountPage::FinishAccountCreation(std::string aTitle, std::string aPassword, std::string aEmail,
                                          std::string aCode, std::string aDisplayName, std::string aBio) {
  mCore.CloseTopPopup();
  const std::int64_t userId = UserIdOfName(aTitle);
  const std::string avatar = mAccountPort.MakeAvatarDescription(userId, aDisplayName);
  const int code = VxAwaitOffThread(
      [&] { return mAccountPort.RegisterAccount(aTitle, aPassword, aEmail, aCode, aDisplayName, aBio, avatar); });
  if (code == VX_STATUS_ALLOK) {
    mStoredAccount.SetUserId(userId);
    mStoredAccount.SetAccountName(aTitle);
    mStoredAccount.SetPassword(aPassword);
    mStoredAccount.SetEmail(aEmail);
    mStoredAccount.SetDisplayName(aDisplayName);
    mStoredAccount.SetBio(aBio);
    mStoredAccount.SetAvatar(avatar);
    RedrawAccountPanel();
    mCore.ShowMessageBox(VX_MESSAGE_SUCCESS, std::string(VX_TEXT_ACCOUNT_CREATED), [this] { CloseMessageAndLogIn(); });
  } else {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, AccountFailureText(code, VX_TEXT_CREATION_FAILED),
                         [this] { ReopenAccountCreation(); });
  }
}

void VxAccountPage::ReopenAccountCreation() {
  mCore.CloseTopPopup();
  OpenAccountCreation();
}

// ---- Password ----

void VxAccountPage::OpenPasswordChange() {
  OpenPopup(VX_CHANGE_PASSWORD_TITLE, "passwordPopup",
            [this](QWidget* aParent) -> QWidget* {
              return new VxChangePasswordPane(
                  [this](const std::string& aPassword) {
                    mCore.RunReportingFailures("Password change", [&] { ChangePassword(aPassword); });
                  },
                  mCore.CloseTopPopupAction(), aParent);
            },
            {true, VX_CHANGE_PASSWORD_WIDTH_SHARE, VX_CHANGE_PASSWORD_HEIGHT_SHARE});
}

void VxAccountPage::ChangePassword(std::string aNewPassword) {
  mCore.CloseTopPopup();
  const std::string name = mSessionPort.GetAccountName();
  const std::string password = mStoredAccount.GetPassword();
  const int code = VxAwaitOffThread([&] { return mAccountPort.ChangePassword(name, password, aNewPassword); });
  if (code == VX_STATUS_ALLOK) {
    mCore.ShowMessageBox(VX_MESSAGE_SUCCESS, std::string(VX_TEXT_PASSWORD_CHANGED), mCore.CloseTopPopupAction());
    mStoredAccount.SetPassword(aNewPassword);
  } else {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, AccountFailureText(code, VX_TEXT_PASSWORD_CHANGE_FAILED),
                         mCore.CloseTopPopupAction());
  }
}

// ---- Profile ----

void VxAccountPage::OpenProfileEditor() {
  const std::string displayName = mStoredAccount.GetDisplayName();
  const std::string bio = mStoredAccount.GetBio();
  OpenPopup(
      VX_PROFILE_TITLE, "profilePopup",
      [this, displayName, bio](QWidget* aParent) -> QWidget* {
        return new VxProfilePane(
            displayName, bio,
            [this](const std::string& aDisplayName, const std::string& aBio) {
              mCore.RunReportingFailures("Profile change", [&] { ApplyProfile(aDisplayName, aBio); });
            },
            [this] { mCore.CloseTopPopupAndRestoreHelp(); }, aParent);
      },
      FixedSize(VX_PROFILE_SIZE));
  mHelpPort.ShowPassingHelpTopic(VX_HELP_PROFILE_EDIT);
}

void VxAccountPage::ApplyProfile(const std::string& aDisplayName, const std::string& aBio) {
  mCore.CloseTopPopup();
  mStoredAccount.SetDisplayName(aDisplayName);
  mStoredAccount.SetBio(aBio);
  RedrawAccountPanel();
  mProfileWaitBox = mCore.ShowWaitBox(std::string(VX_TEXT_UPDATING_PROFILE));
  if (!mCore.Tasks().QueueTask(VX_TASK_UPLOAD_PROFILE)) {
    // Refused (reported): the upload did not start, which the user learns at once.
    OnProfileUploaded(VxTaskRecord{VX_TASK_UPLOAD_PROFILE, {}, VxTaskFailure{}});
  }
}

void VxAccountPage::OnProfileUploaded(const VxTaskRecord& aRecord) {
  if (mProfileWaitBox) {
    mCore.ClosePopup(*mProfileWaitBox);
    mProfileWaitBox.reset();
  }
  const std::optional<std::int64_t> result = TaskNumberOf(aRecord.mResult);
  if (!TaskFailureOf(aRecord.mResult) && result && *result == 0) {
    mCore.ShowMessageBox(VX_MESSAGE_DONE, std::string(VX_TEXT_PROFILE_CHANGED), mCore.CloseTopPopupAction());
  } else {
    const std::int64_t code = TaskFailureOf(aRecord.mResult) || !result ? VX_TASK_WORKER_FAILED : *result;
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, VxRequestFailureText(code, VX_TEXT_PROFILE_CHANGE_FAILED),
                         mCore.CloseTopPopupAction());
  }
  mHelpPort.ShowHelpTopic(VX_HELP_RESTORE_KEY);
}

// ---- Settings and e-mail ----

void VxAccountPage::OpenSettings() {
  const std::string email = mStoredAccount.GetEmail();
  auto shown = std::make_shared<QPointer<VxAccountSettingsPane>>();
  OpenPopup(
      VX_SETTINGS_TITLE, "settingsPopup",
      [this, email, shown](QWidget* aParent) -> QWidget* {
        auto* pane = new VxAccountSettingsPane(
            email, [this] { mCore.RunReportingFailures("E-mail popup", [this] { OpenEmailChange(); }); },
            [this] { mCore.RunReportingFailures("Password popup", [this] { OpenPasswordChange(); }); },
            [this] { mCore.RunReportingFailures("Settings close", [this] { CloseSettings(); }); }, aParent);
        *shown = pane;
        return pane;
      },
      FixedSize(VX_SETTINGS_SIZE));
  mSettingsOpen = true;
  mShowSettingsEmail = [shown](const std::string& aEmail) {
    if (*shown) (*shown)->ShowEmailAddress(aEmail);
  };
  mHelpPort.ShowPassingHelpTopic(VX_HELP_SETTINGS);
}

void VxAccountPage::CloseSettings() {
  mCore.CloseTopPopup();
  mSettingsOpen = false;
  mShowSettingsEmail = {};
  mHelpPort.ShowHelpTopic(VX_HELP_RESTORE_KEY);
}

void VxAccountPage::OpenEmailChange() {
  std::shared_ptr<VxAccountServer> server = mAccountRequests;
  const std::string userName = mSessionPort.GetAccountName();
  OpenPopup(
      VX_CHANGE_EMAIL_TITLE, "emailPopup",
      [this, server, userName](QWidget* aParent) -> QWidget* {
        return new VxChangeEmailPane(
            server, userName,
            [this](const std::string& aEmail, const std::string& aCode) {
              mCore.RunReportingFailures("E-mail change", [&] { ChangeEmail(aEmail, aCode); });
            },
            mCore.CloseTopPopupAction(), aParent);
      },
      FixedSize(VX_CHANGE_EMAIL_SIZE));
}

void VxAccountPage::ChangeEmail(std::string aEmail, std::string aCode) {
  mCore.CloseTopPopup();
  const std::string name = mSessionPort.GetAccountName();
  const int code = VxAwaitOffThread([&] { return mAccountPort.ChangeEmail(name, aEmail, aCode); });
  if (code == VX_STATUS_ALLOK) {
    mCore.ShowMessageBox(VX_MESSAGE_DONE, std::string(VX_TEXT_EMAIL_CHANGED), mCore.CloseTopPopupAction());
    mStoredAccount.SetEmail(aEmail);
    ReportIfFalse(VX_SITE_EMAIL_WITHOUT_SETTINGS, mSettingsOpen);
    if (mShowSettingsEmail) mShowSettingsEmail(aEmail);
  } else {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, AccountFailureText(code, VX_TEXT_EMAIL_CHANGE_FAILED),
                         mCore.CloseTopPopupAction());
  }
}
