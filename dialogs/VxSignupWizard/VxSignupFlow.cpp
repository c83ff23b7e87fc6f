// The new-account wizard's steps.
#include "VxSignupFlow.h"

#include <utility>

#include "VxConstantsApp.h"
#include "VxServerTransfer.h"

// Every trailing slash is dropped first, so a site typed with two at its end still gets a single
// one before the page name. The check then runs on the finished address, not on the site alone.
std::string VxTermsPageAddress(const std::string& aWebSite) {
  std::string address = aWebSite;
  while (!address.empty() && address.back() == '/') address.pop_back();
  address += "/eula.html";
  return VxServerTransfer::AddressAllowed(address) ? address : std::string();
}

VxSignupFlow::VxSignupFlow(VxFormView& aView, std::shared_ptr<VxAccountServer> aAccountServer, VxSignupFinish aFinish)
    : mView(aView),
      mServer(std::move(aAccountServer)),
      mFinish(std::move(aFinish)),
      mVerification({VX_SIGNUP_EMAIL_INPUT, VX_SIGNUP_CODE_INPUT, VX_SIGNUP_REQUEST_LABEL, VX_SIGNUP_REQUEST_LABEL2,
                     VX_SIGNUP_CODE_LABEL},
                    {VX_TEXT_NO_ADDRESS_YET, VX_TEXT_CODE_SENT_CHECK_INBOX}, std::string(VX_LOG_SIGNUP_CODE_REQUEST)) {}

void VxSignupFlow::Show(int aPage) {
  mPage = aPage;
  mView.ShowPage(aPage);
}

// Used when an attempt leaves nothing to hold on to: no name, an unacceptable one or a failed
// request. ContinueFromAccount then asks for a new check, whatever name is typed.
void VxSignupFlow::ClearNameState() {
  mNameChecked = false;
  mNameAvailable = false;
  mCheckedName.clear();
}

void VxSignupFlow::CheckNameAvailability() {
  const std::string name = mView.InputText(VX_SIGNUP_NAME_INPUT);
  const auto show = [this](VxStatusColour aColour, std::string_view aText) {
    VxShowStatus(mView, VX_SIGNUP_NAME_LABEL, aColour, aText);
  };
  if (name.empty()) {
    show(VxStatusColour::Error, VX_TEXT_NO_NAME_YET);
    ClearNameState();
    return;
  }
  if (!VxIsAcceptableUserName(name)) {
    show(VxStatusColour::Error, VX_TEXT_NAME_NOT_ACCEPTABLE);
    ClearNameState();
    return;
  }
  // The reply is sifted from the outside in: failed request, unrecognised answer, busy server,
  // then status and content. Reaching the end therefore means a definite yes or no.
  const VxJson reply = mServer->CheckNameAvailable(name);
  const VxAnswer answer = VxReadAnswer(reply);
  if (answer.mKind == VxAnswerKind::Failed) {
    show(VxStatusColour::Error, VX_TEXT_SERVER_FAILURE);
    ClearNameState();
    return;
  }
  if (answer.mKind == VxAnswerKind::Unrecognised) {
    show(VxStatusColour::Error, VX_TEXT_UNKNOWN_ERROR);
    // Here and in the two branches below only the availability is withdrawn; mNameChecked and
    // mCheckedName stay from an earlier check. If "nova" was found free and a second click meets a
    // busy server, ContinueFromAccount stays on the page and leaves the busy message standing.
    mNameAvailable = false;
    return;
  }
  if (answer.mBusy) {
    show(VxStatusColour::Error, VX_TEXT_SERVER_BUSY);
    mNameAvailable = false;
    return;
  }
  const auto available = reply.find("available");
  // The order matters: end() must be ruled out before the iterator is dereferenced, and
  // is_boolean() must hold before get<bool>() converts the value.
  if (answer.mStatus != 0 || available == reply.end() || !available->is_boolean()) {
    // A status 0 that does not say whether the name is free is no answer to the question either.
    show(VxStatusColour::Error, VX_TEXT_NAME_CHECK_ERROR);
    mNameAvailable = false;
    return;
  }
  mNameChecked = true;
  mNameAvailable = available->get<bool>();
  mCheckedName = name;
  if (mNameAvailable) {
    show(VxStatusColour::Success, VX_TEXT_NAME_AVAILABLE);
  } else {
    show(VxStatusColour::Error, VX_TEXT_NAME_TAKEN);
  }
}

void VxSignupFlow::ContinueFromAccount() {
  // Both tests run before the decision, so a name problem and a password problem show together.
  bool pass = true;
  // The comparison catches an edit made after the check: with "nova" checked and "nova2" typed,
  // the old answer no longer counts.
  if (!mNameChecked || mView.InputText(VX_SIGNUP_NAME_INPUT) != mCheckedName) {
    VxShowStatus(mView, VX_SIGNUP_NAME_LABEL, VxStatusColour::Error, VX_TEXT_CHECK_NAME_FIRST);
    pass = false;
  }
  if (VxCharacterCount(mView.InputText(VX_SIGNUP_PASSWORD_INPUT)) < VX_PASSWORD_MIN_CHARACTERS) {
    VxShowStatus(mView, VX_SIGNUP_PASSWORD_LABEL, VxStatusColour::Error, VX_TEXT_PASSWORD_RULE);
    pass = false;
  } else {
    mView.SetLabelColour(VX_SIGNUP_PASSWORD_LABEL, VxStatusColour::Neutral);
  }
  // A name reported taken keeps its message where it is.
  if (mNameAvailable && pass) {
    mView.SetLabelColour(VX_SIGNUP_NAME_LABEL, VxStatusColour::Neutral);
    mView.SetLabelColour(VX_SIGNUP_PASSWORD_LABEL, VxStatusColour::Neutral);
    Show(VX_SIGNUP_EMAIL);
  }
}

// The code is requested for the checked name, not for whatever the name input holds now.
void VxSignupFlow::RequestVerificationCode() { mVerification.RequestCode(mView, *mServer, mCheckedName); }

void VxSignupFlow::CheckVerificationCode() { mVerification.CheckCode(mView, *mServer, mCheckedName); }

void VxSignupFlow::ContinueFromEmail() {
  if (!mVerification.PassGate(mView)) return;
  mView.SetLabelColour(VX_SIGNUP_REQUEST_LABEL, VxStatusColour::Neutral);
  mView.SetLabelColour(VX_SIGNUP_CODE_LABEL, VxStatusColour::Neutral);
  Show(VX_SIGNUP_PROFILE);
}

void VxSignupFlow::ContinueFromProfile() {
  if (mView.InputText(VX_SIGNUP_DISPLAY_NAME_INPUT).empty()) {
    VxShowStatus(mView, VX_SIGNUP_DISPLAY_NAME_LABEL, VxStatusColour::Error, VX_TEXT_DISPLAY_NAME_RULE);
    return;
  }
  mView.SetLabelColour(VX_SIGNUP_DISPLAY_NAME_LABEL, VxStatusColour::Neutral);
  Show(VX_SIGNUP_READY);
}

void VxSignupFlow::Finish() {
  if (!mFinish) return;
  // The braces fill VxNewAccount by position, and all six fields are strings, so the compiler
  // would not notice two swapped inputs. Keep this order equal to the struct's.
  mFinish({mView.InputText(VX_SIGNUP_NAME_INPUT), mView.InputText(VX_SIGNUP_PASSWORD_INPUT),
           mView.InputText(VX_SIGNUP_EMAIL_INPUT), mView.InputText(VX_SIGNUP_CODE_INPUT),
           mView.InputText(VX_SIGNUP_DISPLAY_NAME_INPUT), mView.InputText(VX_SIGNUP_BIO_INPUT)});
}
