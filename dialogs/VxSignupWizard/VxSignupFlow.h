// The new-account wizard's logic, without widgets: six pages shown one at a time, the user name
// checked against the naming rule and on the server, an e-mail address verified with a code the
// server mails, a profile, and at the end the six values handed to the owner, which registers the
// account. Each forward step checks what its page needs and shows every refusal as a coloured status
// line on the page; going back resets nothing. The flow stores nothing and logs only the outcome of
// the code request.
//
// Pages and the steps between them:
//   Welcome  --ContinueFromWelcome-->  License  --ContinueFromLicense-->  Account
//   Account  --ContinueFromAccount-->  Email    (the name checked and free, unchanged since; a password
//                                                of at least 8 characters)
//   Email    --ContinueFromEmail---->  Profile  (a code mailed to the address now typed; a code accepted
//                                                and still typed)
//   Profile  --ContinueFromProfile-->  Ready    (a display name)
//   Ready    --Finish--> the owner's finish(user name, password, address, code, display name, bio)
// and back from each page to the one before (BackTo...), which tests nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "VxAccountForms.h"

// ---- Pages ----
enum VxSignupPage : int {
  VX_SIGNUP_WELCOME = 0,
  VX_SIGNUP_LICENSE = 1,
  VX_SIGNUP_ACCOUNT = 2,
  VX_SIGNUP_EMAIL = 3,
  VX_SIGNUP_PROFILE = 4,
  VX_SIGNUP_READY = 5,
};

// ---- Object names of the widgets the flow reads and writes ----
inline constexpr std::string_view VX_SIGNUP_NAME_INPUT = "signupNameInput";
inline constexpr std::string_view VX_SIGNUP_NAME_LABEL = "signupNameLabel";  // name check, gate
inline constexpr std::string_view VX_SIGNUP_PASSWORD_INPUT = "signupPasswordInput";
inline constexpr std::string_view VX_SIGNUP_PASSWORD_LABEL = "signupPasswordLabel";  // the password rule
inline constexpr std::string_view VX_SIGNUP_EMAIL_INPUT = "signupEmailInput";
inline constexpr std::string_view VX_SIGNUP_REQUEST_LABEL = "signupRequestLabel";    // code request
inline constexpr std::string_view VX_SIGNUP_REQUEST_LABEL2 = "signupRequestLabel2";  // its second line
inline constexpr std::string_view VX_SIGNUP_CODE_INPUT = "signupCodeInput";
inline constexpr std::string_view VX_SIGNUP_CODE_LABEL = "signupCodeLabel";  // code check, gate
inline constexpr std::string_view VX_SIGNUP_DISPLAY_NAME_INPUT = "signupDisplayNameInput";
inline constexpr std::string_view VX_SIGNUP_DISPLAY_NAME_LABEL = "signupDisplayNameLabel";
inline constexpr std::string_view VX_SIGNUP_BIO_INPUT = "signupBioInput";

// ---- Texts ----
inline constexpr std::string_view VX_TEXT_NO_NAME_YET = "You need to type your username first.";
inline constexpr std::string_view VX_TEXT_NAME_NOT_ACCEPTABLE = "Your username is not acceptable.";
inline constexpr std::string_view VX_TEXT_NAME_AVAILABLE = "Username is available!";
inline constexpr std::string_view VX_TEXT_NAME_TAKEN = "Username already in use! Please try again with another.";
inline constexpr std::string_view VX_TEXT_NAME_CHECK_ERROR = "An error occurred! Please try again later.";
inline constexpr std::string_view VX_TEXT_CHECK_NAME_FIRST = "Click 'Check Availability' to confirm your username.";
inline constexpr std::string_view VX_TEXT_PASSWORD_RULE = "Choose your password. Minimum 8 chars.";
inline constexpr std::string_view VX_TEXT_DISPLAY_NAME_RULE = "Choose how you want to be known to others.";
// Log line of the code request (followed by its outcome).
inline constexpr std::string_view VX_LOG_SIGNUP_CODE_REQUEST = "Account e-mail verification request";

// The six values of a new account, in the owner's order.
struct VxNewAccount {
  std::string mUserName;
  std::string mPassword;
  std::string mEmailAddress;
  std::string mMailedCode;
  std::string mDisplayName;
  std::string mBio;
};
using VxSignupFinish = std::function<void(const VxNewAccount& aAccount)>;

// Address of the terms page ("/eula.html" of the web site), or empty when the site's address is
// neither https nor http to a loopback host (it is then not opened).
std::string VxTermsPageAddress(const std::string& aWebSite);

class VxSignupFlow {
 public:
  // The view and the server must outlive the flow. The flow opens on Welcome.
  VxSignupFlow(VxFormView& aView, std::shared_ptr<VxAccountServer> aAccountServer, VxSignupFinish aFinish);

  // ---- Plain page switches ----
  void ContinueFromWelcome() { Show(VX_SIGNUP_LICENSE); }
  void BackToWelcome() { Show(VX_SIGNUP_WELCOME); }
  void ContinueFromLicense() { Show(VX_SIGNUP_ACCOUNT); }
  void BackToLicense() { Show(VX_SIGNUP_LICENSE); }
  void BackToAccount() { Show(VX_SIGNUP_ACCOUNT); }
  void BackToEmail() { Show(VX_SIGNUP_EMAIL); }
  void BackToProfile() { Show(VX_SIGNUP_PROFILE); }

  // ---- Account page ----
  // Checks the typed user name: the naming rule, then its availability on the server.
  void CheckNameAvailability();
  // Shows Email when the typed name is the one the server reported free and the password is long enough.
  void ContinueFromAccount();

  // ---- Email page ----
  // Has the server mail a code to the typed address (for the checked user name).
  void RequestVerificationCode();
  void CheckVerificationCode();
  void ContinueFromEmail();

  // ---- Profile and Ready pages ----
  void ContinueFromProfile();
  // Hands the inputs as they stand to the owner; tests nothing (the gates did), closes nothing.
  void Finish();

  // ---- State ----
  int CurrentPage() const { return mPage; }
  bool IsNameChecked() const { return mNameChecked; }
  bool IsNameAvailable() const { return mNameAvailable; }
  const std::string& CheckedName() const { return mCheckedName; }
  const VxEmailVerification& Verification() const { return mVerification; }

 private:
  void Show(int aPage);
  void ClearNameState();

  VxFormView& mView;
  std::shared_ptr<VxAccountServer> mServer;
  VxSignupFinish mFinish;
  int mPage = VX_SIGNUP_WELCOME;
  bool mNameChecked = false;    // the server answered a name check with status 0 for mCheckedName
  bool mNameAvailable = false;  // ... and reported that name free
  std::string mCheckedName;     // the user name the server checked
  VxEmailVerification mVerification;
};
