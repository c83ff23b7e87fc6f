// The account: the account panel, log-in, account recovery and creation, password, profile, settings
// and e-mail popups.
//
// It offers VxAccountEntry (log-in and account creation, to the setup); after a log-in it goes on with
// the notices (VxLogInNotices) and shows the first catalogue album (VxCatalogueView); a cancelled
// log-in ends the program through the project page (VxProjectFiles), which asks about unsaved changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "VxLatePasswordFill.h"
#include "VxPageSeams.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxServerTasks;
class QWidget;
class VxAccountPort;
class VxStoredAccountPort;
class VxAccountServer;
class VxHelpPort;
class VxScreenCore;
class VxSessionPort;

// ---- Texts of the log-in and account outcomes ----
inline constexpr std::string_view VX_TEXT_LOGGED_IN = "You have successfuly logged in.";
inline constexpr std::string_view VX_TEXT_WELCOME_STATUS = "Welcome to Tuvora Music!";
inline constexpr std::string_view VX_TEXT_WRONG_PASSWORD = "The password you entered is incorrect.";
inline constexpr std::string_view VX_TEXT_UNKNOWN_USER = "The username you entered is unknown.";
inline constexpr std::string_view VX_TEXT_LOG_IN_FAILED = "The login attempt failed.";
// A log-in whose request got no reply within the server client's time-out.
inline constexpr std::string_view VX_TEXT_SERVER_SILENT = "The server does not answer.";
// The wait box while the log-in request runs.
inline constexpr std::string_view VX_TEXT_LOGGING_IN = "Logging in...";
inline constexpr std::string_view VX_TEXT_ACCOUNT_RECOVERED = "Account successfully recovered! You can login now.";
inline constexpr std::string_view VX_TEXT_RECOVERY_FAILED = "Account recovery attempt failed.";
inline constexpr std::string_view VX_TEXT_ACCOUNT_CREATED = "Account successfully created! You can login now.";
inline constexpr std::string_view VX_TEXT_CREATION_FAILED = "Account creation attempt failed.";
inline constexpr std::string_view VX_TEXT_PASSWORD_CHANGED = "Password successfully changed.";
inline constexpr std::string_view VX_TEXT_PASSWORD_CHANGE_FAILED = "Password change attempt failed.";
inline constexpr std::string_view VX_TEXT_UPDATING_PROFILE = "Updating data on server...";
inline constexpr std::string_view VX_TEXT_PROFILE_CHANGED = "Profile changed successfully";
inline constexpr std::string_view VX_TEXT_PROFILE_CHANGE_FAILED =
    "Profile could not be changed. Please try again later.";
inline constexpr std::string_view VX_TEXT_EMAIL_CHANGED = "Email address successfully changed.";
inline constexpr std::string_view VX_TEXT_EMAIL_CHANGE_FAILED = "Email address change attempt failed.";
// The picture of the log-in dialog (a character picture name prefix) and the help topics of the popups.
inline constexpr std::string_view VX_LOG_IN_PICTURE = "duet";
inline constexpr std::string_view VX_HELP_PROFILE_EDIT = "home-profile-edit!";
inline constexpr std::string_view VX_HELP_SETTINGS = "home-settings!";
// Site code of the check that an e-mail change comes from the open settings popup.
inline constexpr std::int64_t VX_SITE_EMAIL_WITHOUT_SETTINGS = 80795736;

// The task of the log-in request, numbered after the program's other tasks (VxConstantsApp.h).
inline constexpr int VX_TASK_LOG_IN = 31;
// The data of the log-in task.
struct VxLogInRequest {
  std::string mName;
  std::string mPassword;
};

// The engine ports the account page uses, and the account wizards' requests to the server.
struct VxAccountPagePorts {
  VxSessionPort& mSession;
  VxHelpPort& mHelp;
  VxAccountPort& mAccount;
  VxStoredAccountPort& mStoredAccount;
  std::shared_ptr<VxAccountServer> mAccountRequests;
};

class VxAccountPage : public VxAccountEntry {
 public:
  VxAccountPage(VxScreenCore& aCore, const VxAccountPagePorts& aPorts, VxLogInNotices& aNotices,
                VxCatalogueView& aCatalogue, VxProjectFiles& aProject);
  VxAccountPage(const VxAccountPage&) = delete;
  VxAccountPage& operator=(const VxAccountPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // Registers the page's server tasks: the workers of aWorkers, the page's result handlers.
  void RegisterTasks(VxServerTasks& aWorkers);

  // ---- Account panel ----
  // Fills the account panel: user name, display name, bio and avatar.
  void RedrawAccountPanel();

  // ---- Log-in ----
  // Opens the log-in dialog pre-filled with the stored user name and password.
  void OpenLogInDialog() override;
  // The dialog's confirm: asks the server behind a wait box, as the task VX_TASK_LOG_IN, so that the
  // window keeps running however long the server takes (the task's data is a VxLogInRequest, which the
  // task log shows as "<object>": the password never reaches the log).
  void LogIn(const std::string& aTitle, const std::string& aPassword);
  // Result handler of the log-in: greets the user, or says why not ("The server does not answer." for
  // a request without a reply, VX_TEXT_SERVER_BUSY for a busy server, VX_TEXT_LOG_INS_PAUSED for an
  // account whose log-ins pause). The account requests' failures say VX_TEXT_SERVER_BUSY for a busy
  // server as well, and the words of a limit that refused them (VxAccountLimitText).
  void OnLoggedIn(const VxTaskRecord& aRecord);
  // The dialog's cancel: closes it and ends the program, asking first whether to save the project when
  // it has unsaved changes (the dialog comes back after a log-out or an expired session).
  void CancelLogIn();
  // Dismiss of a log-in failure: closes the message and opens the log-in dialog again.
  void RetryLogIn();
  // A step of the application tick: while the log-in dialog is open, a password that reached the
  // stored account after it opened (a keyring unlocked late) goes into its password field, unless the
  // member typed one there or changed the user name (VxLatePasswordFill).
  void FillLatePassword();

  // ---- Account recovery and creation ----
  // The handlers below that ask the server take their texts by value: the popup that handed them over
  // is closed first, and it goes while the request is awaited.
  // Opens the password-recovery wizard.
  void OpenAccountRecovery();
  // The wizard's finish: sets the new password on the server.
  void FinishAccountRecovery(std::string aTitle, std::string aPassword, std::string aEmail, std::string aCode);
  // Dismiss of a recovery failure: opens the wizard again.
  void ReopenAccountRecovery();
  // Opens the new-account wizard.
  void OpenAccountCreation() override;
  // The wizard's "I have an account": closes it and opens the log-in dialog.
  void SwitchToLogIn();
  // The wizard's finish: registers the account on the server.
  void FinishAccountCreation(std::string aTitle, std::string aPassword, std::string aEmail, std::string aCode,
                             std::string aDisplayName, std::string aBio);
  // Dismiss of a success message: closes it and opens the log-in dialog.
  void CloseMessageAndLogIn();
  // Dismiss of a creation failure: opens the new-account wizard again.
  void ReopenAccountCreation();

  // ---- Password, profile, settings and e-mail ----
  // Opens the password popup (from the settings popup).
  void OpenPasswordChange();
  // The password popup's confirm: changes the password on the server.
  void ChangePassword(std::string aNewPassword);
  // The profile button: opens the profile popup.
  void OpenProfileEditor();
  // The profile popup's confirm: stores the display name and bio and uploads them.
  void ApplyProfile(const std::string& aDisplayName, const std::string& aBio);
  // Result handler of the profile upload: says how it went.
  void OnProfileUploaded(const VxTaskRecord& aRecord);
  // The settings button: opens the account settings popup.
  void OpenSettings();
  // The settings popup's close.
  void CloseSettings();
  // Opens the change-e-mail popup (from the settings popup).
  void OpenEmailChange();
  // The e-mail popup's confirm: changes the e-mail address on the server.
  void ChangeEmail(std::string aEmail, std::string aCode);

 private:
  void OpenPopup(std::string_view aTitle, std::string aName, std::function<QWidget*(QWidget*)> aBuild,
                 VxPopupSize aSize);
  void OpenRecoveryWizard();
  // The words of a failed account request: those of the limit that refused it (the account port's),
  // else VxRequestFailureText.
  std::string AccountFailureText(int aCode, std::string_view aFailure) const;

  VxScreenCore& mCore;
  VxSessionPort& mSessionPort;
  VxHelpPort& mHelpPort;
  VxAccountPort& mAccountPort;
  VxStoredAccountPort& mStoredAccount;
  std::shared_ptr<VxAccountServer> mAccountRequests;  // the wizards' requests
  VxLogInNotices& mNotices;
  VxCatalogueView& mCatalogue;
  VxProjectFiles& mProject;
  std::optional<VxPopupId> mProfileWaitBox;  // the wait box of the profile upload
  std::optional<VxPopupId> mLogInWaitBox;    // the wait box of the log-in request
  VxLatePasswordFill mLatePassword;          // the open log-in dialog's password field
  bool mSettingsOpen = false;                // the settings popup is open
  // Shows an address in the open settings popup (empty while none is open or none was built).
  std::function<void(const std::string&)> mShowSettingsEmail;
};
