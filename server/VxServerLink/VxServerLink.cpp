// The client object, its answer codes and the two signed transports.
#include "VxServerLink.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>

#include "VxLog.h"
#include "VxServerTransfer.h"
#include "VxServerWire.h"

namespace {

// The same eight characters stand for a token of any length, so the log line does not show how
// long the token is.
constexpr std::string_view kTokenMask = "********";

// The code goes under "error", the key AnswerCode looks at first, so callers read client codes and
// HTTP statuses through the same ResultCode as a server's own answer. IsBusyAnswer turns down
// whatever has this key, so an error made here is never taken for a busy server.
VxJson ErrorAnswer(std::int64_t aCode) {
  VxJson answer = VxJson::object();
  answer["error"] = aCode;
  return answer;
}

// The code of an exchange that produced no answer to check, or -1 when there is an answer.
std::int64_t ExchangeFailure(const VxServerReply& aReply) {
  if (aReply.mError != 0) return aReply.mError;
  // A signed exchange follows no redirect, so a 302 reply ends here as the answer {"error": 302}.
  if (aReply.mStatus != 200) return aReply.mStatus;
  return -1;
}

// What an endpoint's answer may cost: its bytes and its JSON values.
struct AnswerBounds {
  std::size_t mMaxBytes = VX_SERVER_MAX_ANSWER;
  std::size_t mMaxValues = VX_SERVER_MAX_ANSWER_VALUES;
};

// The path is compared whole, so these two endpoints get the larger bounds only when it is passed
// exactly as written here, without items or a trailing "/".
AnswerBounds BoundsOfAnswer(std::string_view aEndpointPath) {
  if (aEndpointPath == "/api/services/render" || aEndpointPath == "/api/services/midi") {
    return {VX_SERVER_MAX_EVENTS_ANSWER, VX_SERVER_MAX_EVENTS_ANSWER_VALUES};
  }
  // The empty braces take the member defaults of AnswerBounds: 4 MiB and 600,000 values.
  return {};
}

// The settings of a signed exchange: the client's time-outs, the endpoint's answer cap, no redirect.
VxTransferSettings SignedSettings(const VxServerLinkConfig& aConfig, const AnswerBounds& aBounds) {
  VxTransferSettings settings{aConfig.mTimeout, aConfig.mCaFile};
  settings.mMaxBodyBytes = aBounds.mMaxBytes;
  settings.mFollowRedirects = false;
  return settings;
}

// The data dictionary of a 200 answer that passes the check, else the error answer 10000.
VxJson CheckedData(const std::string& aBody, bool aGet, std::string_view aCheckText, std::string_view aRequestText,
                   const AnswerBounds& aBounds) {
  std::optional<VxJson> data = WireCheckAnswer(aBody, aGet, aCheckText, aRequestText, aBounds.mMaxValues);
  return data ? std::move(*data) : ErrorAnswer(VX_SERVER_CHECK_FAILED);
}

// Gives a number only when it fits a signed 64-bit integer. The JSON library answers
// is_number_integer() with true for unsigned values too, so those are set apart and tested against
// INT64_MAX: 9223372036854775808 gives nothing instead of wrapping to a negative code. Reals such
// as 0.0, texts and null give nothing as well.
std::optional<std::int64_t> WholeNumber(const VxJson& aValue) {
  if (aValue.is_number_integer() && !aValue.is_number_unsigned()) return aValue.get<std::int64_t>();
  if (aValue.is_number_unsigned()) {
    const auto u = aValue.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(u);
  }
  return std::nullopt;
}

// The code found under "error", else "status", else aMissing.
std::int64_t AnswerCode(const VxJson& aAnswer, std::int64_t aMissing) {
  if (!aAnswer.is_object()) return aMissing;
  for (const char* key : {"error", "status"}) {
    const auto it = aAnswer.find(key);
    // The first key present decides, even when its value is unusable: {"error": null, "status": 0}
    // gives aMissing, not 0, so a malformed error cannot pass for a success.
    if (it != aAnswer.end()) return WholeNumber(*it).value_or(aMissing);
  }
  return aMissing;
}

}  // namespace

VxServerLink::VxServerLink() : VxServerLink(VxServerLinkConfig{}) {}

VxServerLink::VxServerLink(VxServerLinkConfig aConfig)
    : mConfig(std::move(aConfig)), mTransfer(std::make_unique<VxServerTransfer>()) {}

// Defined here and not in the header, where VxServerTransfer is only declared: the unique_ptr
// needs the complete type to delete it.
VxServerLink::~VxServerLink() = default;

// Takes only the identity lock, so it does not wait for a request in flight.
int VxServerLink::SetInstallationId(const std::string& aInstallationId) {
  std::lock_guard lock(mIdentityLock);
  mInstallationId = aInstallationId;
  return 0;
}

std::int64_t VxServerLink::ResultCode(const VxJson& aAnswer) { return AnswerCode(aAnswer, VX_SERVER_NO_RESULT); }

// The fallback is not zero, so an answer without a usable code counts as a failure.
bool VxServerLink::Succeeded(const VxJson& aAnswer) { return AnswerCode(aAnswer, VX_SERVER_NO_RESULT_FLAG) == 0; }

bool VxServerLink::IsBusyAnswer(const VxJson& aAnswer) {
  if (!aAnswer.is_object() || aAnswer.contains("error")) return false;
  const auto status = aAnswer.find("status");
  const auto message = aAnswer.find("message");
  // The type is tested before the value is read, because get would raise on a text or null. The
  // busy words are compared with case, and only at the start of the message.
  return status != aAnswer.end() && status->is_number_integer() && status->get<std::int64_t>() == VX_SERVER_TRY_LATER &&
         message != aAnswer.end() && message->is_string() &&
         std::string_view(message->get_ref<const std::string&>()).starts_with(VX_SERVER_BUSY_WORDS);
}

std::int64_t VxServerLink::ResultCodeTellingBusy(const VxJson& aAnswer) {
  return IsBusyAnswer(aAnswer) ? VX_SERVER_BUSY : ResultCode(aAnswer);
}

std::optional<std::chrono::seconds> VxWaitBeforeSendingAgain(std::optional<std::int64_t> aRetryAfter,
                                                             std::chrono::steady_clock::time_point aFirstSent,
                                                             std::chrono::steady_clock::time_point aNow,
                                                             std::chrono::milliseconds aBound) {
  // A wait longer than the bound never fits it (and is never converted into a time that overflows).
  if (!aRetryAfter || *aRetryAfter < 1 || *aRetryAfter > std::chrono::ceil<std::chrono::seconds>(aBound).count()) {
    return std::nullopt;
  }
  // The range test above has to come first: it keeps the sum below from overflowing on a huge
  // number of seconds. It rounds the bound up to whole seconds, so it is only a coarse test, and
  // the exact one follows.
  const std::chrono::seconds wait{*aRetryAfter};
  // With a bound of 10 s and an answer that came 4 s after the first sending, a wait of 6 s still
  // fits (4 + 6 = 10), while 7 s gives nothing.
  if (aNow + wait - aFirstSent > aBound) return std::nullopt;
  print_("The server is busy: the request goes again in " + std::to_string(*aRetryAfter) + " s", "SERVER");
  return wait;
}

std::optional<std::chrono::seconds> VxWaitBeforeSendingAgain(const VxJson& aAnswer,
                                                             std::chrono::steady_clock::time_point aFirstSent,
                                                             std::chrono::steady_clock::time_point aNow,
                                                             std::chrono::milliseconds aBound) {
  if (!VxServerLink::IsBusyAnswer(aAnswer)) return std::nullopt;
  // value() raises on anything but an object, which the busy test has already ruled out. A missing
  // "retry_after" becomes null, then no number, and so no wait.
  return VxWaitBeforeSendingAgain(WholeNumber(aAnswer.value("retry_after", VxJson())), aFirstSent, aNow, aBound);
}

std::string VxRequestFailureText(std::int64_t aCode, std::string_view aFailure) {
  return std::string(aCode == VX_SERVER_BUSY ? VX_TEXT_SERVER_BUSY : aFailure);
}

namespace {

// The longest wait told with its end: a day and month name one within the year ("retry_after" beyond
// is no time the program names).
constexpr std::int64_t kLongestToldWaitSeconds = 300 * 86400;
// An end this far away or farther is told with its day: a clock time alone names one within a day.
constexpr std::int64_t kEndWithDaySeconds = 23 * 3600;
// Indexed by tm_mon, which counts from 0 for January.
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// "until" and the local clock time of aEnds, rounded up to a whole minute (so that a try at that time
// is past the end), with the day and month when it is kEndWithDaySeconds or more after aFrom.
std::string UntilText(std::chrono::system_clock::time_point aFrom, std::chrono::system_clock::time_point aEnds) {
  using namespace std::chrono;
  // Rounded up to whole seconds first, so a fraction is not lost: an end at 12:00:00.4 becomes
  // 12:00:01 and is then told as 12:01, not 12:00.
  std::time_t end = system_clock::to_time_t(time_point_cast<system_clock::duration>(ceil<seconds>(aEnds)));
  std::tm local{};
  if (!localtime_r(&end, &local)) return "for a while";
  if (local.tm_sec != 0) {
    end += 60 - local.tm_sec;
    // Converted again because the added seconds can carry into the next hour, day or month:
    // 23:59:20 plus 40 s is 00:00 of the following day.
    if (!localtime_r(&end, &local)) return "for a while";
  }
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
  const std::time_t from = system_clock::to_time_t(time_point_cast<system_clock::duration>(floor<seconds>(aFrom)));
  // The rounded end is what counts. From 10:00:15, a wait of 82,790 s ends at 09:00:05 and is told
  // as 09:01, which is 82,845 s away; that is above the limit of 82,800, so the day is named.
  if (end - from < kEndWithDaySeconds) return std::string("until ") + clock;
  return "until " + std::to_string(local.tm_mday) + " " + kMonthNames[local.tm_mon] + " " + clock;
}

std::string_view WaitWords(VxAccountWait aWait) {
  switch (aWait) {
    case VxAccountWait::CodesHeld:
      return VX_TEXT_CODES_HELD;
    case VxAccountWait::LogInsPaused:
      return VX_TEXT_LOG_INS_PAUSED;
    case VxAccountWait::PasswordChangesPaused:
      break;
  }
  return VX_TEXT_PASSWORD_CHANGES_PAUSED;
}

}  // namespace

std::string VxAccountWaitText(VxAccountWait aWait, std::optional<std::int64_t> aSeconds,
                              std::chrono::system_clock::time_point aFrom) {
  std::string text(WaitWords(aWait));
  // The upper limit is tested before the seconds are added, so a huge value from the server cannot
  // overflow the time point. Zero, negative, missing or too long waits all read "for a while".
  const std::string until = aSeconds && *aSeconds > 0 && *aSeconds <= kLongestToldWaitSeconds
                                ? UntilText(aFrom, aFrom + std::chrono::seconds(*aSeconds))
                                : std::string("for a while");
  const std::size_t mark = text.find(VX_TEXT_UNTIL_MARK);
  // Only the first mark is replaced, and a text without one stays as it is.
  if (mark != std::string::npos) text.replace(mark, VX_TEXT_UNTIL_MARK.size(), until);
  return text;
}

std::optional<std::string> VxAccountLimitText(const VxJson& aAnswer, VxAccountWait aWait,
                                              std::chrono::system_clock::time_point aReceived) {
  // With "error" ruled out here, the ResultCode below can only come from "status", so an HTTP
  // status or client code is never mistaken for an account limit.
  if (!aAnswer.is_object() || aAnswer.contains("error")) return std::nullopt;
  const std::int64_t status = VxServerLink::ResultCode(aAnswer);
  if (status == VX_SERVER_CODE_WRONG) {
    const auto state = aAnswer.find(VX_SERVER_CODE_STATE_KEY);
    // Comparing a JSON value of another type with a text gives false and does not raise, so a null
    // or numeric state falls through to no text.
    if (state != aAnswer.end() && (*state == VX_SERVER_CODE_VOIDED || *state == VX_SERVER_CODE_EXPIRED)) {
      return std::string(VX_TEXT_CODE_NO_LONGER_VALID);
    }
    // A code that is merely wrong is no limit; the caller gets nothing and tells the failure
    // itself.
    return std::nullopt;
  }
  if (status != VX_SERVER_TRY_LATER || VxServerLink::IsBusyAnswer(aAnswer)) return std::nullopt;
  return VxAccountWaitText(aWait, WholeNumber(aAnswer.value("retry_after", VxJson())), aReceived);
}

std::int64_t VxServerLink::GetUserId() const {
  std::lock_guard lock(mIdentityLock);
  return mUserId;
}

std::string VxServerLink::GetInstallationId() const {
  std::lock_guard lock(mIdentityLock);
  return mInstallationId;
}

std::string VxServerLink::GetSessionToken() const {
  std::lock_guard lock(mIdentityLock);
  return mSessionToken;
}

// Copies all three under one lock, so a log-in on another thread cannot pair one user's id with
// another's token. Three separate getter calls would not give that.
VxServerLink::Identity VxServerLink::ReadIdentity() const {
  std::lock_guard lock(mIdentityLock);
  return {mUserId, mInstallationId, mSessionToken};
}

// Relies on the caller's mRequestLock for both mTransfer and mPayloadText; two calls at once would
// overwrite the payload between signing and sending.
VxJson VxServerLink::PostSigned(const std::string& aEndpointPath, const VxJson& aRequestData,
                                const std::vector<std::uint8_t>* aBlob) {
  const std::string nonce = WireDrawNonce();
  // Written into the one payload buffer and signed on the way; raises before anything is sent.
  const std::string request = nonce + WireWriteSignedPayload(mConfig.mSigningText, aRequestData, mPayloadText);
  const std::string& payload = mPayloadText;
  const std::string url = mConfig.mBaseAddress + aEndpointPath;
  print_("API POST = " + url, "SERVER");

  // Used twice: the byte limit cuts the transfer, and the value limit stops the parsing in
  // CheckedData.
  const AnswerBounds bounds = BoundsOfAnswer(aEndpointPath);
  const VxTransferSettings settings = SignedSettings(mConfig, bounds);
  // The payload text that was signed is the one sent.
  const std::vector<VxFormField> form{{"data", payload}, {"request", request}};
  const VxServerReply reply = (aBlob && !aBlob->empty()) ? mTransfer->PostMultipart(url, settings, form, *aBlob)
                                                         : mTransfer->PostForm(url, settings, form);
  if (const std::int64_t failure = ExchangeFailure(reply); failure >= 0) return ErrorAnswer(failure);
  return CheckedData(reply.mBody, false, mConfig.mCheckText, request, bounds);
}

// The signature covers the items unescaped and in the order given, while the address carries them
// escaped in that same order, so both must be built from the same list.
VxJson VxServerLink::GetSigned(const std::string& aEndpointPath, const std::vector<std::string>& aRequestData) {
  const std::string nonce = WireDrawNonce();
  const std::string request = nonce + WireSignGet(mConfig.mSigningText, nonce, aRequestData);
  // Takes mIdentityLock while mRequestLock is held. Code that holds the identity lock must
  // therefore not wait for the request lock, or the two threads could block each other for good.
  const std::string token = GetSessionToken();
  std::string url = mConfig.mBaseAddress + aEndpointPath;
  std::string logged = url;
  for (const auto& item : aRequestData) {
    const std::string escaped = WireEscapePathItem(item);
    url += "/" + escaped;
    logged += "/";
    // The raw item is compared, since escaping could change it. Without the test for an empty
    // token, an empty item would be masked whenever no session exists.
    logged += (!token.empty() && item == token) ? std::string(kTokenMask) : escaped;
  }
  url += "/" + request;
  logged += "/" + request;
  print_("API GET = " + logged, "SERVER");

  const AnswerBounds bounds = BoundsOfAnswer(aEndpointPath);
  const VxServerReply reply = mTransfer->Get(url, SignedSettings(mConfig, bounds), true);
  if (const std::int64_t failure = ExchangeFailure(reply); failure >= 0) return ErrorAnswer(failure);
  return CheckedData(reply.mBody, true, mConfig.mCheckText, request, bounds);
}

// The lock is taken here and not in PostSigned because std::mutex is not recursive: code that
// already holds it must call PostSigned directly. If building the request raises, the guard frees
// the lock.
VxJson VxServerLink::SubmitLocked(const std::string& aEndpointPath, const VxJson& aFields) {
  std::lock_guard lock(mRequestLock);
  return PostSigned(aEndpointPath, aFields);
}

VxJson VxServerLink::RequestLocked(const std::string& aEndpointPath, const std::vector<std::string>& aItems) {
  std::lock_guard lock(mRequestLock);
  return GetSigned(aEndpointPath, aItems);
}

// Hands back the reply unexamined, so the caller has to look at mError and mStatus before using
// the body. Redirect handling stays at the default of VxTransferSettings, unlike in
// SignedSettings.
VxServerReply VxServerLink::Fetch(const std::string& aUrl, std::size_t aMaxBytes) {
  VxTransferSettings settings{mConfig.mTimeout, mConfig.mCaFile};
  settings.mMaxBodyBytes = aMaxBytes;
  return mTransfer->Get(aUrl, settings, false);
}
