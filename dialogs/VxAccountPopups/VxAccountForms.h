// The logic of the account forms, without widgets: the new-account and recovery wizards and the
// change-e-mail popup check their inputs, ask the server and show the outcome as coloured status lines.
// They reach their widgets through VxFormView (the Qt panes, or a recording fake in tests) and the
// server through VxAccountServer (the server client, or a test double).
//
// Server answers are read alike everywhere (VxReadAnswer): "error" present means the request failed
// (no connection, time-out, transfer error, failed answer check); otherwise "status" gives the outcome,
// 0 meaning success; an answer with neither (or with a "status" that is no whole number) is an
// unrecognised outcome. A busy server's answer (VxServerLink::IsBusyAnswer) is told in the program's
// own words (VX_TEXT_SERVER_BUSY), in place of the form's text for a refusal; so is a code check that a
// limit of the server refused (VxAccountLimitText): a code that no longer holds, or codes held back
// until a time, are no incorrect code.
//
// Nothing here stores anything or logs an answer: a code request logs only its outcome ("status N",
// "error N" or "no status"), since an answer may carry an address or a code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "VxJsonText.h"

class VxServerLink;

// ---- Status colours (red, green, blue, opacity from 0 to 1) ----
enum class VxStatusColour { Error, Success, Neutral };
struct VxStatusTint {
  double mRed;
  double mGreen;
  double mBlue;
  double mAlpha;
};
inline constexpr VxStatusTint VX_STATUS_ERROR_RGBA{0.89, 0.32, 0.32, 1.0};
inline constexpr VxStatusTint VX_STATUS_SUCCESS_RGBA{0.0, 1.0, 0.0, 1.0};
inline constexpr VxStatusTint VX_STATUS_NEUTRAL_RGBA{1.0, 1.0, 1.0, 1.0};
VxStatusTint VxStatusRgba(VxStatusColour aColour);

// ---- Texts shared by the forms ----
inline constexpr std::string_view VX_TEXT_NO_ADDRESS_YET = "You need to type your email address first.";
inline constexpr std::string_view VX_TEXT_NO_NEW_ADDRESS_YET = "You need to type your new email address first.";
inline constexpr std::string_view VX_TEXT_ADDRESS_INVALID = "Email address is invalid! Please correct.";
inline constexpr std::string_view VX_TEXT_CODE_NOT_SENT = "Could not send email! Check address or try later.";
inline constexpr std::string_view VX_TEXT_CODE_SENT_CHECK_INBOX =
    "Email sent successfully! Check your Inbox or Spam folder.";
inline constexpr std::string_view VX_TEXT_CODE_SENT = "Email sent successfully!";
inline constexpr std::string_view VX_TEXT_ADDRESS_REGISTERED = "You already registered an acount with this email!";
inline constexpr std::string_view VX_TEXT_ADDRESS_REGISTERED_HINT =
    "Go back to first step and click 'I Already Have an Account'.";
inline constexpr std::string_view VX_TEXT_UNKNOWN_ERROR = "Unknown error! Please try again later.";
inline constexpr std::string_view VX_TEXT_SERVER_FAILURE = "Server failure! Please try again later.";
inline constexpr std::string_view VX_TEXT_TYPE_CODE = "Type the code found in the email and click 'Validate'.";
inline constexpr std::string_view VX_TEXT_NO_CODE_YET = "You must type the code found in the email.";
inline constexpr std::string_view VX_TEXT_CODE_CONFIRMED = "Validation confirmed!";
inline constexpr std::string_view VX_TEXT_CODE_INCORRECT = "Code is incorrect! Please try again.";
inline constexpr std::string_view VX_TEXT_REQUEST_CODE_FIRST = "Click 'Request Code' to receive a verification code.";
// A label that shows nothing but keeps its line.
inline constexpr std::string_view VX_TEXT_BLANK_LINE = " ";

// Answer status: the address belongs to an account already.
inline constexpr std::int64_t VX_ANSWER_ADDRESS_REGISTERED = 1007;
// Answer statuses of a recovery code request: no account with this user name / address.
inline constexpr std::int64_t VX_ANSWER_USER_UNKNOWN = 1002;
inline constexpr std::int64_t VX_ANSWER_ADDRESS_UNKNOWN = 1006;

// Shortest password, in characters (code points).
inline constexpr std::size_t VX_PASSWORD_MIN_CHARACTERS = 8;
// Longest e-mail address shown whole on the settings popup, in characters.
inline constexpr std::size_t VX_EMAIL_LINE_MAX_CHARACTERS = 40;

// ---- Answers ----
enum class VxAnswerKind { Failed, Status, Unrecognised };
struct VxAnswer {
  VxAnswerKind mKind = VxAnswerKind::Unrecognised;
  std::int64_t mStatus = 0;  // the status (Status) or the failure code (Failed, 0 when not a number)
  bool mBusy = false;        // the server was too busy for the request (a Status answer)
  bool IsSuccess() const { return mKind == VxAnswerKind::Status && mStatus == 0; }
};
VxAnswer VxReadAnswer(const VxJson& aAnswer);
// The outcome of an answer as a log line may show it: "status N", "error N" or "no status".
std::string VxAnswerOutcomeText(const VxJson& aAnswer);

// ---- Inputs, taken as typed (never trimmed) ----
// One or more ASCII letters, digits and underscores, nothing else.
bool VxIsAcceptableUserName(std::string_view aText);
// The whole text is: one or more characters other than "@", "@", one or more characters other than
// "@", ".", one or more characters other than "@" (the dot neither first nor last after the "@").
bool VxIsEmailAddress(std::string_view aText);
// Characters (code points) of a UTF-8 text.
std::size_t VxCharacterCount(std::string_view aText);
// The e-mail line of the settings popup (markup): "[b]Email Address:[/b] " and the address, cut to its
// first 40 characters followed by "..." when it is longer.
std::string VxEmailLine(std::string_view aAddress);

// ---- Markup: "[b]...[/b]" and "[color=#rrggbb]...[/color]" to Qt rich text ----
// Only those four tag forms are read; every other character is escaped, so a text from the server
// inside the markup shows literally. Tags left open are closed at the end; a stray closing tag shows
// as text.
std::string VxMarkupToHtml(std::string_view aMarkup);

// ---- The server requests of the forms ----
class VxAccountServer {
 public:
  virtual ~VxAccountServer() = default;
  // Availability of a user name ("status", "available").
  virtual VxJson CheckNameAvailable(const std::string& aTitle) = 0;
  // Mails a verification code to the address (status 1007: the address belongs to an account).
  virtual VxJson RequestEmailVerification(const std::string& aTitle, const std::string& aAddress) = 0;
  // Whether the code is the one mailed to the address.
  virtual VxJson CheckVerificationCode(const std::string& aTitle, const std::string& aAddress,
                                       const std::string& aCode) = 0;
  // Mails a recovery code to the account of a user name or an address (one of them empty); with status
  // 0 the answer holds the account's "username" and "email_address".
  virtual VxJson RequestRecoveryCode(const std::string& aTitle, const std::string& aAddress) = 0;
  // Whether the recovery code is accepted.
  virtual VxJson CheckRecoveryCode(const std::string& aTitle, const std::string& aAddress,
                                   const std::string& aCode) = 0;
};
// The server client's requests (it must outlive the result).
std::shared_ptr<VxAccountServer> VxAccountServerOf(VxServerLink& aLink);

// ---- The widgets of a form, by object name ----
class VxFormView {
 public:
  virtual ~VxFormView() = default;
  virtual std::string InputText(std::string_view aInput) const = 0;
  virtual void SetInputText(std::string_view aInput, const std::string& aText) = 0;
  virtual void SetLabelColour(std::string_view aLabel, VxStatusColour aColour) = 0;
  virtual void SetLabelText(std::string_view aLabel, const std::string& aText) = 0;
  // Shows one page of a wizard (the wizard's own page numbers).
  virtual void ShowPage(int aPage) = 0;
};
// A status line: the colour first, then the text.
void VxShowStatus(VxFormView& aView, std::string_view aLabel, VxStatusColour aColour, std::string_view aText);

// ---- E-mail verification: request a code for an address, check the code, and the gate that lets
// the form go on only with a code mailed to the address now typed and accepted for the code now typed.
// Shared by the new-account wizard's e-mail page and the change-e-mail popup. ----
struct VxEmailVerificationWidgets {
  std::string_view mAddressInput;
  std::string_view mCodeInput;
  std::string_view mRequestLabel;   // outcome of the code request
  std::string_view mRequestLabel2;  // its second line
  std::string_view mCheckLabel;     // outcome of the code check, instructions of the gate
};
struct VxEmailVerificationTexts {
  std::string_view mNoAddressYet;  // the request with an empty address
  std::string_view mCodeSent;      // the request accepted
};

class VxEmailVerification {
 public:
  VxEmailVerification(VxEmailVerificationWidgets aWidgets, VxEmailVerificationTexts aTexts, std::string aLogWhat);

  // Asks the server to mail a code to the typed address for the user name. Every outcome empties the
  // code input, so an earlier code is never taken over.
  void RequestCode(VxFormView& aView, VxAccountServer& aAccountServer, const std::string& aTitle);
  // Has the server check the typed code for the address the code was mailed to.
  void CheckCode(VxFormView& aView, VxAccountServer& aAccountServer, const std::string& aTitle);
  // True when the form may go on; otherwise the refusals are shown.
  bool PassGate(VxFormView& aView);

  bool IsCodeMailed() const { return mCodeMailed; }
  const std::string& MailedAddress() const { return mMailedAddress; }
  bool IsAddressRegistered() const { return mAddressRegistered; }
  bool IsCodeAccepted() const { return mCodeAccepted; }
  const std::string& AcceptedCode() const { return mAcceptedCode; }

 private:
  void ClearRequestState();
  void ForgetAcceptedCode();

  VxEmailVerificationWidgets mWidgets;
  VxEmailVerificationTexts mTexts;
  std::string mLogWhat;
  bool mCodeMailed = false;         // a code was mailed to mMailedAddress
  std::string mMailedAddress;       // the address of the last code mailed
  bool mAddressRegistered = false;  // the server answered that the address belongs to an account
  std::string mAcceptedCode;        // the code the server accepted
  bool mCodeAccepted = false;       // mAcceptedCode holds an accepted code
};
