// The password-recovery wizard's steps.
#include "VxRecoveryFlow.h"

#include <optional>
#include <utility>

#include "VxConstantsApp.h"
#include "VxLog.h"
#include "VxServerLink.h"

VxRecoveryFlow::VxRecoveryFlow(VxFormView& aView, std::shared_ptr<VxAccountServer> aAccountServer,
                               std::function<void()> aCancel, VxRecoveryFinish aFinish)
    : mView(aView), mServer(std::move(aAccountServer)), mCancel(std::move(aCancel)), mFinish(std::move(aFinish)) {}

void VxRecoveryFlow::Show(int aPage) {
  mPage = aPage;
  mView.ShowPage(aPage);
}

void VxRecoveryFlow::Cancel() {
  if (mCancel) mCancel();
}

void VxRecoveryFlow::RequestRecoveryCode() {
  const std::string entry = mView.InputText(VX_RECOVERY_ENTRY_INPUT);
  const auto show = [this](VxStatusColour aColour, std::string_view aText) {
    VxShowStatus(mView, VX_RECOVERY_SEND_LABEL, aColour, aText);
  };
  mCodeMailed = false;
  mTypedAddress.clear();
  mTypedUserName.clear();
  if (entry.empty()) {
    show(VxStatusColour::Error, VX_TEXT_NO_ENTRY_YET);
    return;
  }
  if (VxIsEmailAddress(entry)) {
    mTypedAddress = entry;
  } else if (VxIsAcceptableUserName(entry)) {
    mTypedUserName = entry;
  } else {
    show(VxStatusColour::Error, VX_TEXT_ENTRY_NOT_VALID);
    return;
  }

  const VxJson reply = mServer->RequestRecoveryCode(mTypedUserName, mTypedAddress);
  print_(std::string(VX_LOG_RECOVERY_CODE_REQUEST) + ": " + VxAnswerOutcomeText(reply));
  const VxAnswer answer = VxReadAnswer(reply);
  if (answer.mKind == VxAnswerKind::Failed) {
    show(VxStatusColour::Error, VX_TEXT_RECOVERY_NOT_SENT);
    return;
  }
  if (answer.mBusy) {
    show(VxStatusColour::Error, VX_TEXT_SERVER_BUSY);
    return;
  }
  if (answer.IsSuccess()) {
    const auto userName = reply.find("username");
    const auto address = reply.find("email_address");
    // An accepted answer that does not name the account cannot be continued: the code check and the
    // new password need the account's name and address.
    if (userName == reply.end() || !userName->is_string() || userName->get<std::string>().empty() ||
        address == reply.end() || !address->is_string()) {
      show(VxStatusColour::Error, VX_TEXT_UNKNOWN_ERROR);
      return;
    }
    mCodeMailed = true;
    mAccountUserName = userName->get<std::string>();
    mAccountAddress = address->get<std::string>();
    show(VxStatusColour::Success, VX_TEXT_RECOVERY_SENT);
    return;
  }
  if (answer.mKind == VxAnswerKind::Status && answer.mStatus == VX_ANSWER_USER_UNKNOWN) {
    show(VxStatusColour::Error, VX_TEXT_USER_NOT_REGISTERED);
  } else if (answer.mKind == VxAnswerKind::Status && answer.mStatus == VX_ANSWER_ADDRESS_UNKNOWN) {
    show(VxStatusColour::Error, VX_TEXT_ADDRESS_NOT_REGISTERED);
  } else {
    show(VxStatusColour::Error, VX_TEXT_UNKNOWN_ERROR);
  }
}

void VxRecoveryFlow::CheckRecoveryCode() {
  const std::string code = mView.InputText(VX_RECOVERY_CODE_INPUT);
  const auto show = [this](VxStatusColour aColour, std::string_view aText) {
    VxShowStatus(mView, VX_RECOVERY_CODE_LABEL, aColour, aText);
  };
  mConfirmedCode.clear();
  mCodeConfirmed = false;
  if (code.empty()) {
    show(VxStatusColour::Error, VX_TEXT_NO_CODE_YET);
    return;
  }
  const VxJson reply = mServer->CheckRecoveryCode(mAccountUserName, mAccountAddress, code);
  const VxAnswer answer = VxReadAnswer(reply);
  if (answer.IsSuccess()) {
    mConfirmedCode = code;
    mCodeConfirmed = true;
    show(VxStatusColour::Success, VX_TEXT_RECOVERY_CONFIRMED);
  } else if (answer.mKind == VxAnswerKind::Failed) {
    show(VxStatusColour::Error, VX_TEXT_SERVER_FAILURE);
  } else if (answer.mBusy) {
    show(VxStatusColour::Error, VX_TEXT_SERVER_BUSY);
  } else if (const std::optional<std::string> limit = VxAccountLimitText(reply, VxAccountWait::CodesHeld)) {
    show(VxStatusColour::Error, *limit);
  } else if (answer.mKind == VxAnswerKind::Status) {
    show(VxStatusColour::Error, VX_TEXT_RECOVERY_CODE_INCORRECT);
  } else {
    show(VxStatusColour::Error, VX_TEXT_UNKNOWN_ERROR);
  }
}

void VxRecoveryFlow::ContinueFromValidate() {
  if (!mCodeConfirmed || mView.InputText(VX_RECOVERY_CODE_INPUT) != mConfirmedCode) {
    VxShowStatus(mView, VX_RECOVERY_CODE_LABEL, VxStatusColour::Error, VX_TEXT_TYPE_CODE);
    return;
  }
  mView.SetLabelText(VX_RECOVERY_USER_NAME_LABEL, std::string(VX_TEXT_YOUR_USER_NAME) + mAccountUserName);
  Show(VX_RECOVERY_PASSWORD);
}

void VxRecoveryFlow::Finish() {
  const std::string password = mView.InputText(VX_RECOVERY_PASSWORD_INPUT);
  if (VxCharacterCount(password) < VX_PASSWORD_MIN_CHARACTERS) {
    VxShowStatus(mView, VX_RECOVERY_PASSWORD_LABEL, VxStatusColour::Error, VX_TEXT_PASSWORD_TOO_SHORT);
    return;
  }
  if (mFinish) mFinish({mAccountUserName, password, mAccountAddress, mConfirmedCode});
}
