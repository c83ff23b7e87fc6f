// Reading the fields of a checked request and writing status answers. A field that is missing, of a
// wrong type or out of its bounds raises VxRefFieldError; the server answers it with VX_REF_BAD_FIELD
// and the error's text, and nothing of the request is stored.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxJsonText.h"

class VxRefFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request refused for a while (too many tries, or too busy): the server answers VX_REF_TRY_LATER
// with the text as "message" and "retry_after" seconds. Nothing of the request is stored.
class VxRefTryLater : public std::runtime_error {
 public:
  VxRefTryLater(const std::string& aMessage, std::int64_t aRetryAfter)
      : std::runtime_error(aMessage), mRetryAfter(aRetryAfter) {}
  std::int64_t RetryAfter() const { return mRetryAfter; }

 private:
  std::int64_t mRetryAfter;
};

// A request refused with a status of its own (the text becomes the answer's "message", and the fields
// of aFields, a dictionary, go into the answer too). Nothing of the request is stored.
class VxRefRefused : public std::runtime_error {
 public:
  VxRefRefused(int aStatus, const std::string& aMessage, VxJson aFields = VxJson::object())
      : std::runtime_error(aMessage), mStatus(aStatus), mFields(std::move(aFields)) {}
  int Status() const { return mStatus; }
  const VxJson& Fields() const { return mFields; }

 private:
  int mStatus;
  VxJson mFields;
};

// Longest texts the account fields accept, in bytes.
inline constexpr std::size_t VX_REF_NAME_MAX = 64;  // user name: letters, digits, "_"
inline constexpr std::size_t VX_REF_EMAIL_MAX = 254;
inline constexpr std::size_t VX_REF_PASSWORD_MAX = 1024;
inline constexpr std::size_t VX_REF_DISPLAY_MAX = 200;
inline constexpr std::size_t VX_REF_BIO_MAX = 4000;
inline constexpr std::size_t VX_REF_AVATAR_MAX = 8192;
inline constexpr std::size_t VX_REF_SERIAL_MAX = 128;
inline constexpr std::size_t VX_REF_TOKEN_MAX = 128;
inline constexpr std::size_t VX_REF_CODE_MAX = 32;
inline constexpr std::size_t VX_REF_QUESTION_MAX = 1000;
inline constexpr std::size_t VX_REF_SHORT_TEXT_MAX = 64;  // song ids, formats, languages

// {"status": aStatus} and, when given, "message".
VxJson VxRefStatus(int aStatus, std::string_view aMessage = {});

// A whole number (JSON integer that fits 64 bits; no real, no truth value).
std::int64_t VxRefNeedInt(const VxJson& aData, std::string_view aKey);
// A text of at most aMaxBytes bytes without NUL characters.
std::string VxRefNeedText(const VxJson& aData, std::string_view aKey, std::size_t aMaxBytes);
const VxJson& VxRefNeedList(const VxJson& aData, std::string_view aKey);
const VxJson& VxRefNeedMap(const VxJson& aData, std::string_view aKey);
// A whole-number value (not a key): aWhat names it in the error.
std::int64_t VxRefIntValue(const VxJson& aValue, std::string_view aWhat);

// A GET path item that is a decimal whole number ("-" allowed), else VxRefFieldError.
std::int64_t VxRefIntItem(const std::string& aItem, std::string_view aWhat);

// Account texts.
bool VxRefIsUserName(std::string_view aName);         // 1..64 of A-Z a-z 0-9 _
bool VxRefIsEmailAddress(std::string_view aAddress);  // one "@", a dot inside the domain, no blanks
// The address as an account key and as the subject of the mail limits: one form for every spelling
// of one mailbox. The local part in NFKC with its case folded (fullwidth letters are their plain ones,
// characters that show nothing such as zero-width spaces go), unquoted ("x"@host is x@host), without a
// tag after "+" (x+tag@host is x@host); the domain folded likewise and in its ASCII form (IDNA: upper
// and lower case and the "xn--" form of a non-ASCII domain are one); all in lower case.
std::string VxRefEmailKey(std::string_view aAddress);
// The keys that servers before gave the address, the newer first: without the folding of Unicode
// letters, and the ASCII lower case of the whole address. Rows whose key of a newer form would have
// collided with another account's keep the one they had.
std::vector<std::string> VxRefEarlierEmailKeys(std::string_view aAddress);
// The address as a recovery answer shows it: first character, "***", then "@" and the domain.
std::string VxRefMaskedAddress(std::string_view aAddress);
