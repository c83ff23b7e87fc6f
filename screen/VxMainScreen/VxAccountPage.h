// The account: the account panel, log-in, account recovery and creation, password, profile, settings
// and e-mail popups.
//
// Each handler is declared here with what it does; the page's issue defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <string>

#include "VxTaskScheduler.h"

class VxScreenCore;

class VxAccountPage {
 public:
  explicit VxAccountPage(VxScreenCore& aCore);
  VxAccountPage(const VxAccountPage&) = delete;
  VxAccountPage& operator=(const VxAccountPage&) = delete;

  // ---- Account panel ----
  // Fills the account panel: user name, display name, bio and avatar.
  void RedrawAccountPanel();

  // ---- Log-in ----
  // Opens the log-in dialog pre-filled with the stored user name and password.
  void OpenLogInDialog();
  // The dialog's confirm: logs in on the server and greets the user, or says why not.
  void LogIn(const std::string& aTitle, const std::string& aPassword);
  // The dialog's cancel: closes it and ends the program.
  void CancelLogIn();
  // Dismiss of a log-in failure: closes the message and opens the log-in dialog again.
  void RetryLogIn();

  // ---- Account recovery and creation ----
  // Opens the password-recovery wizard.
  void OpenAccountRecovery();
  // The wizard's finish: sets the new password on the server.
  void FinishAccountRecovery(const std::string& aTitle, const std::string& aPassword, const std::string& aEmail, const std::string& aCode);
  // Dismiss of a recovery failure: opens the wizard again.
  void ReopenAccountRecovery();
  // Opens the new-account wizard.
  void OpenAccountCreation();
  // The wizard's "I have an account": closes it and opens the log-in dialog.
  void SwitchToLogIn();
  // The wizard's finish: registers the account on the server.
  void FinishAccountCreation(const std::string& aTitle, const std::string& aPassword, const std::string& aEmail, const std::string& aCode, const std::string& aDisplayName, const std::string& aBio);
  // Dismiss of a success message: closes it and opens the log-in dialog.
  void CloseMessageAndLogIn();
  // Dismiss of a creation failure: opens the new-account wizard again.
  void ReopenAccountCreation();

  // ---- Password, profile, settings and e-mail ----
  // Opens the password popup (from the settings popup).
  void OpenPasswordChange();
  // The password popup's confirm: changes the password on the server.
  void ChangePassword(const std::string& aNewPassword);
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
  void ChangeEmail(const std::string& aEmail, const std::string& aCode);

 private:
  VxScreenCore& mCore;
};
