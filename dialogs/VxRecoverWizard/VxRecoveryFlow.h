// The password-recovery wizard's logic, without widgets: three pages. On Start the user types the
// account's e-mail address or user name and has the server mail a recovery code; on Validate the
// user types the code and has the server confirm it; on Password the user types the new password and
// the flow hands (user name, new password, e-mail address, code) to the owner, which submits it. The
// user name and address handed on are the ones the server returned, never the typed entry. The flow
// stores nothing and logs only the outcome of the code request.
//
//   Start     --ShowValidatePage------>  Validate  (always)
//   Validate  --ContinueFromValidate-->  Password  (a code confirmed and still typed)
//   Validate  --BackToStart; Password --BackToValidate (always; nothing is reset)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "VxAccountForms.h"

// ---- Pages ----
enum VxRecoveryPage : int {
  VX_RECOVERY_START = 0,
  VX_RECOVERY_VALIDATE = 1,
  VX_RECOVERY_PASSWORD = 2,
};

// ---- Object names of the widgets the flow reads and writes ----
inline constexpr std::string_view VX_RECOVERY_ENTRY_INPUT = "recoveryEntryInput";  // address or user name
inline constexpr std::string_view VX_RECOVERY_SEND_LABEL = "recoverySendLabel";
inline constexpr std::string_view VX_RECOVERY_CODE_INPUT = "recoveryCodeInput";
inline constexpr std::string_view VX_RECOVERY_CODE_LABEL = "recoveryCodeLabel";
inline constexpr std::string_view VX_RECOVERY_PASSWORD_INPUT = "recoveryPasswordInput";
inline constexpr std::string_view VX_RECOVERY_PASSWORD_LABEL = "recoveryPasswordLabel";
inline constexpr std::string_view VX_RECOVERY_USER_NAME_LABEL = "recoveryUserNameLabel";

// ---- Texts ----
inline constexpr std::string_view VX_TEXT_NO_ENTRY_YET = "You need to type your email or username first.";
inline constexpr std::string_view VX_TEXT_ENTRY_NOT_VALID =
    "What you entered is not a valid email address or username.";
inline constexpr std::string_view VX_TEXT_RECOVERY_NOT_SENT = "Could not send email! Please try again later.";
inline constexpr std::string_view VX_TEXT_RECOVERY_SENT = "Email sent successfully! Click 'Next'.";
inline constexpr std::string_view VX_TEXT_USER_NOT_REGISTERED = "The username you specified is not registered!";
inline constexpr std::string_view VX_TEXT_ADDRESS_NOT_REGISTERED = "The email address you specified is not registered!";
inline constexpr std::string_view VX_TEXT_RECOVERY_CONFIRMED = "Validation confirmed! Click 'Next'.";
inline constexpr std::string_view VX_TEXT_RECOVERY_CODE_INCORRECT = "Code is incorrect! Please read the email again.";
inline constexpr std::string_view VX_TEXT_PASSWORD_TOO_SHORT = "Minimum 8 characters.";
inline constexpr std::string_view VX_TEXT_YOUR_USER_NAME = "Your Username:   ";
// Log line of the code request (followed by its outcome).
inline constexpr std::string_view VX_LOG_RECOVERY_CODE_REQUEST = "Account recovery request";

// What the owner submits, in its order.
struct VxRecoveredAccount {
  std::string mUserName;  // as the server returned it
  std::string mNewPassword;
  std::string mEmailAddress;  // as the server returned it
  std::string mCode;          // the code the server confirmed
};
using VxRecoveryFinish = std::function<void(const VxRecoveredAccount& aAccount)>;

class VxRecoveryFlow {
 public:
  // The view and the server must outlive the flow. The flow opens on Start.
  VxRecoveryFlow(VxFormView& aView, std::shared_ptr<VxAccountServer> aAccountServer, std::function<void()> aCancel,
                 VxRecoveryFinish aFinish);

  // Calls the owner's cancel callback; nothing else.
  void Cancel();
  // Takes the entry of Start as an address or a user name and has the server mail a recovery code.
  void RequestRecoveryCode();
  void ShowValidatePage() { Show(VX_RECOVERY_VALIDATE); }
  void BackToStart() { Show(VX_RECOVERY_START); }
  // Has the server confirm the typed code for the account of the last accepted request.
  void CheckRecoveryCode();
  // Shows Password (with the account's user name) when the confirmed code is still typed.
  void ContinueFromValidate();
  void BackToValidate() { Show(VX_RECOVERY_VALIDATE); }
  // Hands the account, the new password and the code to the owner when the password is long enough.
  void Finish();

  // ---- State ----
  int CurrentPage() const { return mPage; }
  bool IsCodeMailed() const { return mCodeMailed; }
  const std::string& TypedAddress() const { return mTypedAddress; }
  const std::string& TypedUserName() const { return mTypedUserName; }
  const std::string& AccountUserName() const { return mAccountUserName; }
  const std::string& AccountAddress() const { return mAccountAddress; }
  bool IsCodeConfirmed() const { return mCodeConfirmed; }
  const std::string& ConfirmedCode() const { return mConfirmedCode; }

 private:
  void Show(int aPage);

  VxFormView& mView;
  std::shared_ptr<VxAccountServer> mServer;
  std::function<void()> mCancel;
  VxRecoveryFinish mFinish;
  int mPage = VX_RECOVERY_START;
  bool mCodeMailed = false;      // the server accepted the last request
  std::string mTypedAddress;     // the entry when it was taken as an address
  std::string mTypedUserName;    // the entry when it was taken as a user name
  std::string mAccountUserName;  // the account's user name, as the server returned it
  std::string mAccountAddress;   // the account's address, as the server returned it
  std::string mConfirmedCode;    // the code the server confirmed
  bool mCodeConfirmed = false;   // mConfirmedCode holds a confirmed code
};
