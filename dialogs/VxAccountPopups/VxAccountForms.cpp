// Answers, input checks, markup and the e-mail verification of the account forms.
#include "VxAccountForms.h"

#include <optional>
#include <utility>
#include <vector>

#include "VxLog.h"
#include "VxServerLink.h"

VxStatusTint VxStatusRgba(VxStatusColour aColour) {
  switch (aColour) {
    case VxStatusColour::Error:
      return VX_STATUS_ERROR_RGBA;
    case VxStatusColour::Success:
      return VX_STATUS_SUCCESS_RGBA;
    case VxStatusColour::Neutral:
      break;
  }
  return VX_STATUS_NEUTRAL_RGBA;
}

VxAnswer VxReadAnswer(const VxJson& aAnswer) {
  VxAnswer answer;
  if (!aAnswer.is_object()) return answer;
  if (aAnswer.contains("error")) {
    answer.mKind = VxAnswerKind::Failed;
    const VxJson& code = aAnswer["error"];
    if (code.is_number_integer()) answer.mStatus = code.get<std::int64_t>();
    return answer;
  }
  const auto status = aAnswer.find("status");
  if (status != aAnswer.end() && status->is_number_integer()) {
    answer.mKind = VxAnswerKind::Status;
    answer.mStatus = status->get<std::int64_t>();
    answer.mBusy = VxServerLink::IsBusyAnswer(aAnswer);
  }
  return answer;
}

std::string VxAnswerOutcomeText(const VxJson& aAnswer) {
  const VxAnswer answer = VxReadAnswer(aAnswer);
  switch (answer.mKind) {
    case VxAnswerKind::Failed:
      return "error " + std::to_string(answer.mStatus);
    case VxAnswerKind::Status:
      return "status " + std::to_string(answer.mStatus);
    case VxAnswerKind::Unrecognised:
      break;
  }
  return "no status";
}

bool VxIsAcceptableUserName(std::string_view aText) {
  if (aText.empty()) return false;
  for (const char c : aText) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_') return false;
  }
  return true;
}

bool VxIsEmailAddress(std::string_view aText) {
  const std::size_t at = aText.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view domain = aText.substr(at + 1);
  if (domain.find('@') != std::string_view::npos || domain.size() < 3) return false;
  // A dot with at least one character on each side of it.
  const std::size_t dot = domain.find('.', 1);
  return dot != std::string_view::npos && dot + 1 < domain.size();
}

std::size_t VxCharacterCount(std::string_view aText) {
  std::size_t count = 0;
  for (const char c : aText) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string VxEmailLine(std::string_view aAddress) {
  std::string shown;
  std::size_t characters = 0;
  std::size_t i = 0;
  for (; i < aAddress.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(aAddress[i]) & 0xC0) != 0x80;
    if (starts && ++characters > VX_EMAIL_LINE_MAX_CHARACTERS) break;
  }
  shown.assign(aAddress.substr(0, i));
  if (i < aAddress.size()) shown += "...";
  return "[b]Email Address:[/b] " + shown;
}

namespace {

void AppendEscaped(std::string& aOut, char aChar) {
  switch (aChar) {
    case '<':
      aOut += "&lt;";
      break;
    case '>':
      aOut += "&gt;";
      break;
    case '&':
      aOut += "&amp;";
      break;
    case '"':
      aOut += "&quot;";
      break;
    case '\n':
      aOut += "<br>";
      break;
    default:
      aOut += aChar;
  }
}

bool IsHexDigit(char aChar) {
  return (aChar >= '0' && aChar <= '9') || (aChar >= 'a' && aChar <= 'f') || (aChar >= 'A' && aChar <= 'F');
}

bool StartsWith(std::string_view aText, std::size_t aAt, std::string_view aPrefix) {
  return aText.substr(aAt, aPrefix.size()) == aPrefix;
}

}  // namespace

std::string VxMarkupToHtml(std::string_view aMarkup) {
  constexpr std::string_view kColourOpen = "[color=#";
  std::string html;
  std::vector<std::string_view> open;  // closing HTML tags of the tags still open, innermost last
  std::size_t i = 0;
  while (i < aMarkup.size()) {
    if (aMarkup[i] == '[') {
      if (StartsWith(aMarkup, i, "[b]")) {
        html += "<b>";
        open.push_back("</b>");
        i += 3;
        continue;
      }
      if (StartsWith(aMarkup, i, "[/b]") && !open.empty() && open.back() == "</b>") {
        html += "</b>";
        open.pop_back();
        i += 4;
        continue;
      }
      if (StartsWith(aMarkup, i, kColourOpen) && i + kColourOpen.size() + 7 <= aMarkup.size() &&
          aMarkup[i + kColourOpen.size() + 6] == ']') {
        const std::string_view hex = aMarkup.substr(i + kColourOpen.size(), 6);
        bool valid = true;
        for (const char c : hex) valid = valid && IsHexDigit(c);
        if (valid) {
          html += "<span style=\"color:#" + std::string(hex) + "\">";
          open.push_back("</span>");
          i += kColourOpen.size() + 7;
          continue;
        }
      }
      if (StartsWith(aMarkup, i, "[/color]") && !open.empty() && open.back() == "</span>") {
        html += "</span>";
        open.pop_back();
        i += 8;
        continue;
      }
    }
    AppendEscaped(html, aMarkup[i]);
    ++i;
  }
  while (!open.empty()) {
    html += open.back();
    open.pop_back();
  }
  return html;
}

namespace {

// The server client as the forms see it.
class VxServerLinkAccounts : public VxAccountServer {
 public:
  explicit VxServerLinkAccounts(VxServerLink& aLink) : mLink(aLink) {}
  VxJson CheckNameAvailable(const std::string& aTitle) override { return mLink.CheckNameAvailable(aTitle); }
  VxJson RequestEmailVerification(const std::string& aTitle, const std::string& aAddress) override {
    return mLink.RequestEmailVerification(aTitle, aAddress);
  }
  VxJson CheckVerificationCode(const std::string& aTitle, const std::string& aAddress,
                               const std::string& aCode) override {
    return mLink.CheckVerificationCode(aTitle, aAddress, aCode);
  }
  VxJson RequestRecoveryCode(const std::string& aTitle, const std::string& aAddress) override {
    return mLink.RequestRecoveryCode(aTitle, aAddress);
  }
  VxJson CheckRecoveryCode(const std::string& aTitle, const std::string& aAddress, const std::string& aCode) override {
    return mLink.CheckRecoveryCode(aTitle, aAddress, aCode);
  }

 private:
  VxServerLink& mLink;
};

}  // namespace

std::shared_ptr<VxAccountServer> VxAccountServerOf(VxServerLink& aLink) {
  return std::make_shared<VxServerLinkAccounts>(aLink);
}

void VxShowStatus(VxFormView& aView, std::string_view aLabel, VxStatusColour aColour, std::string_view aText) {
  aView.SetLabelColour(aLabel, aColour);
  aView.SetLabelText(aLabel, std::string(aText));
}

VxEmailVerification::VxEmailVerification(VxEmailVerificationWidgets aWidgets, VxEmailVerificationTexts aTexts,
                                         std::string aLogWhat)
    : mWidgets(aWidgets), mTexts(aTexts), mLogWhat(std::move(aLogWhat)) {}

void VxEmailVerification::ClearRequestState() {
  mCodeMailed = false;
  mMailedAddress.clear();
  mAcceptedCode.clear();
  mCodeAccepted = false;
  mAddressRegistered = false;
}

void VxEmailVerification::ForgetAcceptedCode() {
  mAcceptedCode.clear();
  mCodeAccepted = false;
}

void VxEmailVerification::RequestCode(VxFormView& aView, VxAccountServer& aAccountServer, const std::string& aTitle) {
  const std::string address = aView.InputText(mWidgets.mAddressInput);
  VxShowStatus(aView, mWidgets.mCheckLabel, VxStatusColour::Neutral, VX_TEXT_TYPE_CODE);
  const auto refuse = [&](std::string_view aText) {
    VxShowStatus(aView, mWidgets.mRequestLabel, VxStatusColour::Error, aText);
    aView.SetLabelText(mWidgets.mRequestLabel2, std::string(VX_TEXT_BLANK_LINE));
    ClearRequestState();
  };
  if (address.empty()) {
    refuse(mTexts.mNoAddressYet);
  } else if (!VxIsEmailAddress(address)) {
    refuse(VX_TEXT_ADDRESS_INVALID);
  } else {
    const VxJson reply = aAccountServer.RequestEmailVerification(aTitle, address);
    if (!mLogWhat.empty()) print_(mLogWhat + ": " + VxAnswerOutcomeText(reply));
    const VxAnswer answer = VxReadAnswer(reply);
    if (answer.mKind == VxAnswerKind::Failed) {
      refuse(VX_TEXT_CODE_NOT_SENT);
    } else if (answer.mBusy) {
      refuse(VX_TEXT_SERVER_BUSY);
    } else if (answer.IsSuccess()) {
      VxShowStatus(aView, mWidgets.mRequestLabel, VxStatusColour::Success, mTexts.mCodeSent);
      aView.SetLabelText(mWidgets.mRequestLabel2, std::string(VX_TEXT_BLANK_LINE));
      mCodeMailed = true;
      mMailedAddress = address;
      ForgetAcceptedCode();
      mAddressRegistered = false;
    } else if (answer.mKind == VxAnswerKind::Status && answer.mStatus == VX_ANSWER_ADDRESS_REGISTERED) {
      VxShowStatus(aView, mWidgets.mRequestLabel, VxStatusColour::Error, VX_TEXT_ADDRESS_REGISTERED);
      VxShowStatus(aView, mWidgets.mRequestLabel2, VxStatusColour::Error, VX_TEXT_ADDRESS_REGISTERED_HINT);
      ClearRequestState();
      mAddressRegistered = true;
    } else {
      refuse(VX_TEXT_UNKNOWN_ERROR);
    }
  }
  aView.SetInputText(mWidgets.mCodeInput, "");
  VxShowStatus(aView, mWidgets.mCheckLabel, VxStatusColour::Neutral, VX_TEXT_TYPE_CODE);
}

void VxEmailVerification::CheckCode(VxFormView& aView, VxAccountServer& aAccountServer, const std::string& aTitle) {
  const std::string code = aView.InputText(mWidgets.mCodeInput);
  if (code.empty()) {
    VxShowStatus(aView, mWidgets.mCheckLabel, VxStatusColour::Error, VX_TEXT_NO_CODE_YET);
    ForgetAcceptedCode();
    return;
  }
  const VxJson reply = aAccountServer.CheckVerificationCode(aTitle, mMailedAddress, code);
  const VxAnswer answer = VxReadAnswer(reply);
  if (answer.IsSuccess()) {
    VxShowStatus(aView, mWidgets.mCheckLabel, VxStatusColour::Success, VX_TEXT_CODE_CONFIRMED);
    mAcceptedCode = code;
    mCodeAccepted = true;
    return;
  }
  const std::optional<std::string> limit = VxAccountLimitText(reply, VxAccountWait::CodesHeld);
  const std::string_view text = answer.mKind == VxAnswerKind::Failed   ? VX_TEXT_SERVER_FAILURE
                                : answer.mBusy                         ? VX_TEXT_SERVER_BUSY
                                : limit                                ? std::string_view(*limit)
                                : answer.mKind == VxAnswerKind::Status ? VX_TEXT_CODE_INCORRECT
                                                                       : VX_TEXT_UNKNOWN_ERROR;
  VxShowStatus(aView, mWidgets.mCheckLabel, VxStatusColour::Error, text);
  ForgetAcceptedCode();
}

bool VxEmailVerification::PassGate(VxFormView& aView) {
  bool pass = true;
  if (!mCodeMailed) {
    if (!mAddressRegistered) {
      VxShowStatus(aView, mWidgets.mRequestLabel, VxStatusColour::Error, VX_TEXT_REQUEST_CODE_FIRST);
    } else {
      aView.SetLabelText(mWidgets.mCheckLabel, std::string(VX_TEXT_BLANK_LINE));
    }
    pass = false;
  } else if (aView.InputText(mWidgets.mAddressInput) != mMailedAddress) {
    VxShowStatus(aView, mWidgets.mRequestLabel, VxStatusColour::Error, VX_TEXT_REQUEST_CODE_FIRST);
    pass = false;
  }
  if (!mAddressRegistered) {
    if (!mCodeAccepted || aView.InputText(mWidgets.mCodeInput) != mAcceptedCode) {
      VxShowStatus(aView, mWidgets.mCheckLabel, VxStatusColour::Error, VX_TEXT_TYPE_CODE);
      return false;
    }
  }
  return pass;
}
