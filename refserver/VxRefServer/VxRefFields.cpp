/*
 * Turns untrusted request values into checked C++ values and email addresses into comparable keys.
 * The readers of dictionary fields share one lookup, which settles that the data is a dictionary
 * and holds the field; each reader then adds its own type and bounds checks and throws
 * VxRefFieldError with a text naming the field. The two account text checks return a bool instead.
 * Keys are built apart from these checks: folding, unquoting, cutting the tag and converting the
 * domain run in a fixed order, and a step that fails leaves its text as it was. Nothing here keeps
 * state between calls.
 */
#include "VxRefFields.h"

#include <charconv>
#include <limits>

#include <idn2.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace {

std::string Quoted(std::string_view aKey) {
  std::string out = "\"";
  out += aKey;
  out += '"';
  return out;
}

// The result refers into aData, and the list and map readers pass that reference on, so aData must
// outlive it. A field that holds null counts as present here and fails the caller's type check
// instead.
const VxJson& Need(const VxJson& aData, std::string_view aKey) {
  if (!aData.is_object()) throw VxRefFieldError("the request data is not a dictionary");
  const auto it = aData.find(std::string(aKey));
  if (it == aData.end()) throw VxRefFieldError("the field " + Quoted(aKey) + " is missing");
  return *it;
}

}  // namespace

VxJson VxRefStatus(int aStatus, std::string_view aMessage) {
  VxJson answer = VxJson::object();
  answer["status"] = aStatus;
  if (!aMessage.empty()) answer["message"] = std::string(aMessage);
  return answer;
}

std::int64_t VxRefIntValue(const VxJson& aValue, std::string_view aWhat) {
  if (aValue.is_number_unsigned()) {
    const auto value = aValue.get<std::uint64_t>();
    // is_number_integer is true for unsigned numbers too, so the unsigned case comes first.
    // 9223372036854775808, one above the signed maximum, then reaches the throw instead of turning
    // negative.
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(value);
    }
  } else if (aValue.is_number_integer()) {
    return aValue.get<std::int64_t>();
  }
  throw VxRefFieldError(std::string(aWhat) + " must be a whole number");
}

std::int64_t VxRefNeedInt(const VxJson& aData, std::string_view aKey) {
  return VxRefIntValue(Need(aData, aKey), "the field " + Quoted(aKey));
}

std::string VxRefNeedText(const VxJson& aData, std::string_view aKey, std::size_t aMaxBytes) {
  const VxJson& value = Need(aData, aKey);
  if (!value.is_string()) throw VxRefFieldError("the field " + Quoted(aKey) + " must be a text");
  const auto& text = value.get_ref<const std::string&>();
  // The bound counts bytes, not characters: "é" in UTF-8 takes two.
  if (text.size() > aMaxBytes) {
    throw VxRefFieldError("the field " + Quoted(aKey) + " is longer than " + std::to_string(aMaxBytes) + " bytes");
  }
  // Code that reads the text as a C string, as EmailKeyOf does with a domain, would stop at a NUL.
  if (text.find('\0') != std::string::npos) {
    throw VxRefFieldError("the field " + Quoted(aKey) + " holds a NUL character");
  }
  return text;
}

const VxJson& VxRefNeedList(const VxJson& aData, std::string_view aKey) {
  const VxJson& value = Need(aData, aKey);
  if (!value.is_array()) throw VxRefFieldError("the field " + Quoted(aKey) + " must be a list");
  return value;
}

const VxJson& VxRefNeedMap(const VxJson& aData, std::string_view aKey) {
  const VxJson& value = Need(aData, aKey);
  if (!value.is_object()) throw VxRefFieldError("the field " + Quoted(aKey) + " must be a dictionary");
  return value;
}

std::int64_t VxRefIntItem(const std::string& aItem, std::string_view aWhat) {
  std::int64_t value = 0;
  const char* first = aItem.data();
  const char* last = aItem.data() + aItem.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars skips no blanks and stops at the first character it cannot use, so " 12" gives an
  // error and "12x" leaves end before last. A number beyond 64 bits sets error too.
  if (aItem.empty() || error != std::errc() || end != last || aItem.front() == '+') {
    throw VxRefFieldError(std::string(aWhat) + " must be a whole number");
  }
  return value;
}

bool VxRefIsUserName(std::string_view aName) {
  if (aName.empty() || aName.size() > VX_REF_NAME_MAX) return false;
  for (const char c : aName) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool VxRefIsEmailAddress(std::string_view aAddress) {
  if (aAddress.size() < 5 || aAddress.size() > VX_REF_EMAIL_MAX) return false;
  const auto at = aAddress.find('@');
  if (at == std::string_view::npos || at == 0 || aAddress.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = aAddress.substr(at + 1);
  const auto dot = domain.find('.');
  // back() is reached only after a dot was found, so the domain is not empty there.
  if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
  for (const char c : aAddress) {
    // Where char is signed, bytes of non-ASCII letters are negative and would count as control
    // characters without this cast.
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return false;  // no blanks, no control characters (one line of a mail header)
  }
  return true;
}

namespace {

std::string AsciiLowerCase(std::string_view aText) {
  std::string out(aText);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The text in NFKC with its case folded (Unicode's NFKC_Casefold): fullwidth and other compatibility
// forms become their plain letters, upper case becomes lower case, and characters that show nothing
// (zero-width spaces and joiners, soft hyphens, variation selectors) go. A text that is no UTF-8 stays.
std::string FoldedText(std::string_view aText) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU owns this shared instance; it must not be closed.
  const UNormalizer2* fold = unorm2_getNFKCCasefoldInstance(&status);
  // The size limit also bounds the buffers below: 4096 bytes give at most 4096 * 18 + 1 = 73729
  // units.
  if (U_FAILURE(status) || aText.size() > 4096) return std::string(aText);
  const auto length = static_cast<int32_t>(aText.size());
  std::u16string wide(aText.size(), u'\0');  // UTF-16 takes no more units than UTF-8 takes bytes
  int32_t wideLength = 0;
  // ASCII text fills wide exactly and leaves no room for a terminator; ICU reports that as a
  // warning, which U_FAILURE does not count.
  u_strFromUTF8(wide.data(), length, &wideLength, aText.data(), length, &status);
  if (U_FAILURE(status)) return std::string(aText);
  // NFKC case folding makes a text at most 18 times longer (one character to up to 18).
  std::u16string folded(static_cast<std::size_t>(wideLength) * 18 + 1, u'\0');
  const int32_t foldedLength =
      unorm2_normalize(fold, wide.data(), wideLength, folded.data(), static_cast<int32_t>(folded.size()), &status);
  if (U_FAILURE(status)) return std::string(aText);
  // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two
  // units.
  std::string out(static_cast<std::size_t>(foldedLength) * 3, '\0');
  int32_t outLength = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &outLength, folded.data(), foldedLength, &status);
  if (U_FAILURE(status)) return std::string(aText);
  out.resize(static_cast<std::size_t>(outLength));
  return out;
}

// The key of an address: with aFoldUnicode as the server keeps it now; without, as servers kept it
// before they folded the local part (ASCII letters only).
std::string EmailKeyOf(std::string_view aAddress, bool aFoldUnicode) {
  // The last "@" separates the domain, since a quoted local part may hold one itself.
  const std::size_t at = aAddress.rfind('@');
  if (at == std::string_view::npos) return AsciiLowerCase(aAddress);
  std::string local(aAddress.substr(0, at));
  std::string domain(aAddress.substr(at + 1));
  // Folding comes before the quotes and the tag are looked for, because it turns a fullwidth plus
  // sign into the "+" that is cut below.
  if (aFoldUnicode) {
    local = FoldedText(local);
    domain = FoldedText(domain);
  }
  if (local.size() >= 2 && local.front() == '"' && local.back() == '"') {
    std::string plain;
    for (std::size_t i = 1; i + 1 < local.size(); ++i) {
      // In "a\"b" with its outer quotes, the backslash is skipped and a"b remains. A backslash
      // right before the closing quote has nothing to escape and is kept.
      if (local[i] == '\\' && i + 2 < local.size()) ++i;  // a quoted pair stands for its character
      plain += local[i];
    }
    local = plain;
  }
  // A leading "+" is no tag, so the local part never becomes empty by this cut.
  if (const std::size_t plus = local.find('+'); plus != std::string::npos && plus > 0) local.resize(plus);
  char* ascii = nullptr;
  // A domain that IDNA refuses stays as it is, so the address still gets a key.
  if (idn2_to_ascii_8z(domain.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) == IDN2_OK && ascii)
    domain = ascii;
  idn2_free(ascii);
  return AsciiLowerCase(local + "@" + domain);
}

}  // namespace

std::string VxRefEmailKey(std::string_view aAddress) { return EmailKeyOf(aAddress, true); }

std::vector<std::string> VxRefEarlierEmailKeys(std::string_view aAddress) {
  // For "X+tag@HOST" these are "x@host" and "x+tag@host". Both entries can be equal, as for
  // "x@host".
  return {EmailKeyOf(aAddress, false), AsciiLowerCase(aAddress)};
}

std::string VxRefMaskedAddress(std::string_view aAddress) {
  const auto at = aAddress.find('@');
  if (at == std::string_view::npos || at == 0) return "***";
  // The first character may be the start of a longer UTF-8 sequence: keep the whole sequence.
  std::size_t first = 1;
  while (first < at && (static_cast<unsigned char>(aAddress[first]) & 0xC0) == 0x80) ++first;
  // The three stars stand for any number of characters, so the length of the name does not show:
  // "ann@host" becomes "a***@host".
  return std::string(aAddress.substr(0, first)) + "***" + std::string(aAddress.substr(at));
}
