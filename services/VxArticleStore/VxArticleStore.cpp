/*
 * Turns one article dictionary into typed fields and back, and checks the file names that come
 * with it. Load reads the keys through kKeys: three go through ToInteger, six are copied as raw
 * JSON by Required, and the picture flag goes through Truth. The text getters look at the JSON
 * kind only when called, so a text field of the wrong kind passes Load and raises its error at the
 * getter instead. Save writes the same fields back through the same key table. Nothing here takes
 * a lock.
 */
#include "VxArticleStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>

#include "VxText.h"

namespace {

// Load and Save both address this table by position, so the order is part of the code: 0 to 2 are
// the numbers, 3 to 8 the required raw values, 9 the optional flag. Moving an entry would silently
// pair a field with another key.
constexpr const char* kKeys[] = {"art_type", "time",      "expiration",  "title",      "content",
                                 "language", "link_text", "link_action", "image_name", "image_exists"};

// An empty text comes back as a present, empty text; only null gives none. The key serves the
// error message alone.
std::optional<std::string> TextOf(const VxJson& aValue, const char* aKey) {
  if (aValue.is_null()) return std::nullopt;
  if (aValue.is_string()) return aValue.get<std::string>();
  throw VxArticleTypeError(std::string("the article's \"") + aKey + "\" is not a text");
}

bool IsBlank(char aChar) {
  return aChar == ' ' || aChar == '\t' || aChar == '\n' || aChar == '\r' || aChar == '\f' || aChar == '\v';
}

// A whole decimal number with an optional sign and blanks around it; none for anything else or a
// number outside 64 bits.
std::optional<std::int64_t> ParseWholeNumber(const std::string& aText) {
  // The number is narrowed to the half-open range [begin, end), so nothing is copied while
  // trimming.
  std::size_t begin = 0;
  std::size_t end = aText.size();
  while (begin < end && IsBlank(aText[begin])) ++begin;
  while (end > begin && IsBlank(aText[end - 1])) --end;
  bool negative = false;
  if (begin < end && (aText[begin] == '+' || aText[begin] == '-')) {
    negative = aText[begin] == '-';
    ++begin;
  }
  // Catches the empty text, blanks alone and a lone sign, which would otherwise be read as 0.
  if (begin == end) return std::nullopt;
  // Accumulated as a negative number, so that the smallest 64-bit value fits too.
  std::int64_t value = 0;
  // Blanks were removed at the ends only, so "1 2" and "- 5" are refused here, as are "1.0" and
  // "1e3".
  for (std::size_t i = begin; i < end; ++i) {
    const char c = aText[i];
    if (c < '0' || c > '9') return std::nullopt;
    // "42" runs 0, -4, -42 and is turned round below; "-42" stays as it is. A digit that leaves
    // the 64-bit range ends the reading at once, so a wrapped value is not used.
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - '0', &value)) {
      return std::nullopt;
    }
  }
  if (!negative) {
    // "9223372036854775808" arrives here as the smallest value, which has no positive counterpart,
    // and negating it would overflow. With a leading "-" the same digits are valid.
    if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    value = -value;
  }
  return value;
}

std::int64_t ToInteger(const VxJson& aMap, const char* aKey) {
  const auto it = aMap.find(aKey);
  if (it == aMap.end()) {
    throw VxLoadError(VxLoadError::Kind::MissingKey, aKey, std::string("the article has no \"") + aKey + "\"");
  }
  const VxJson& value = *it;
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // The unsigned test has to come before the integer test, because the JSON library counts
  // unsigned numbers as integers too. A number above the signed maximum fails the inner test and
  // falls through to the WrongType error rather than wrapping to a negative one.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(number);
    }
  } else if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    // 3.9 becomes 3 and -3.9 becomes -3. The upper bound below is exclusive because 2^63 is exact
    // as a double while the largest 64-bit integer is not.
    const double number = std::trunc(value.get<double>());
    // The range test also refuses NaN and the infinities.
    if (number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
      return static_cast<std::int64_t>(number);
    }
  } else if (value.is_string()) {
    if (const auto number = ParseWholeNumber(value.get<std::string>())) return *number;
  }
  throw VxLoadError(VxLoadError::Kind::WrongType, aKey,
                    std::string("the article's \"") + aKey + "\" is not a whole number");
}

// The reference points into aMap and lives no longer than it does. Only presence is checked: a
// null or a list is returned like any text.
const VxJson& Required(const VxJson& aMap, const char* aKey) {
  const auto it = aMap.find(aKey);
  if (it == aMap.end()) {
    throw VxLoadError(VxLoadError::Kind::MissingKey, aKey, std::string("the article has no \"") + aKey + "\"");
  }
  return *it;
}

// The truth value of a JSON value: false, null, zero, the empty text, list and map are false.
bool Truth(const VxJson& aValue) {
  // Texts count by length, not by meaning, so "false" and "0" are both true.
  switch (aValue.type()) {
    case VxJson::value_t::null:
      return false;
    case VxJson::value_t::boolean:
      return aValue.get<bool>();
    case VxJson::value_t::number_integer:
      return aValue.get<std::int64_t>() != 0;
    case VxJson::value_t::number_unsigned:
      return aValue.get<std::uint64_t>() != 0;
    case VxJson::value_t::number_float:
      return aValue.get<double>() != 0.0;
    case VxJson::value_t::string:
      return !aValue.get_ref<const std::string&>().empty();
    case VxJson::value_t::array:
    case VxJson::value_t::object:
      return !aValue.empty();
    default:
      return true;
  }
}

}  // namespace

bool VxIsPlainFileName(std::string_view aName) {
  if (aName.empty() || aName == "." || aName == "..") return false;
  // The explicit length 3 is needed: built from the bare literal, the view would end before the
  // NUL and names holding one would pass.
  if (aName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // Refuses "C:" as well as "c:x.png"; a colon further on, as in "ab:c", is let through by this
  // function.
  if (aName.size() >= 2 && isLetter(aName[0]) && aName[1] == ':') return false;
  return true;
}

bool VxIsSafePictureName(std::string_view aName) {
  constexpr std::size_t kLongest = 128;
  constexpr std::string_view kExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp"};
  const auto isAlnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  // Demanding a letter or digit in front also rules out ".png", ".." and names that start with
  // "-".
  if (aName.empty() || aName.size() > kLongest || !isAlnum(aName.front())) return false;
  for (const char c : aName) {
    if (!isAlnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  // The last dot decides: "a.b.png" has the extension "png", while "a.png.exe" has "exe" and is
  // refused. A trailing dot leaves an empty extension, which matches nothing.
  const std::size_t dot = aName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string extension = AsciiLowerText(aName.substr(dot + 1));
  return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions) &&
         VxIsPlainFileName(aName);
}

std::optional<std::string> VxArticleStore::GetTitle() const { return TextOf(mTitle, "title"); }
std::optional<std::string> VxArticleStore::GetContent() const { return TextOf(mContent, "content"); }
std::optional<std::string> VxArticleStore::GetLanguage() const { return TextOf(mLanguage, "language"); }
std::optional<std::string> VxArticleStore::GetLinkText() const { return TextOf(mLinkText, "link_text"); }
std::optional<std::string> VxArticleStore::GetLinkAction() const { return TextOf(mLinkAction, "link_action"); }
std::optional<std::string> VxArticleStore::GetPictureName() const { return TextOf(mPictureName, "image_name"); }

// Unlike GetPictureName this does not throw on a stored value of another kind; a null, a number
// and an unacceptable name all give none.
std::optional<std::string> VxArticleStore::PlainPictureName() const {
  if (!mPictureName.is_string()) return std::nullopt;
  std::string name = mPictureName.get<std::string>();
  if (!VxIsSafePictureName(name)) return std::nullopt;
  return name;
}

// A failure part-way leaves a mix: without "title", the three numbers are already the new ones
// while the texts and the flag are still the old ones. A caller that catches the error should not
// go on using the article as if it were unchanged.
void VxArticleStore::Load(const VxJson& aArticle) {
  if (!aArticle.is_object()) {
    throw VxLoadError(VxLoadError::Kind::WrongType, "", "an article is not a dictionary");
  }
  mKind = ToInteger(aArticle, kKeys[0]);
  mTime = ToInteger(aArticle, kKeys[1]);
  mExpiration = ToInteger(aArticle, kKeys[2]);
  mTitle = Required(aArticle, kKeys[3]);
  mContent = Required(aArticle, kKeys[4]);
  mLanguage = Required(aArticle, kKeys[5]);
  mLinkText = Required(aArticle, kKeys[6]);
  mLinkAction = Required(aArticle, kKeys[7]);
  mPictureName = Required(aArticle, kKeys[8]);
  const auto flag = aArticle.find(kKeys[9]);
  // Without the key the flag keeps its earlier value; it is not reset to false.
  if (flag != aArticle.end()) mHasPicture.store(Truth(*flag));
}

// The numbers are written in converted form, so a "time" loaded as the text "12" is saved as the
// number 12, and the flag is written as a plain boolean.
VxJson VxArticleStore::Save() const {
  VxJson out = VxJson::object();
  out[kKeys[0]] = mKind;
  out[kKeys[1]] = mTime;
  out[kKeys[2]] = mExpiration;
  out[kKeys[3]] = mTitle;
  out[kKeys[4]] = mContent;
  out[kKeys[5]] = mLanguage;
  out[kKeys[6]] = mLinkText;
  out[kKeys[7]] = mLinkAction;
  out[kKeys[8]] = mPictureName;
  out[kKeys[9]] = mHasPicture.load();
  return out;
}

std::string VxArticleStore::GetDateText() const {
  static_assert(sizeof(std::time_t) >= sizeof(std::int64_t), "times are 64-bit");
  const std::time_t when = static_cast<std::time_t>(mTime);
  // localtime_r fills this local struct, so concurrent calls share no static buffer. The date
  // depends on the time zone: time 0 is 1970-01-01 in UTC but 1969-12-31 west of it.
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) throw std::out_of_range("the article's time has no local date");
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  if (length == 0) throw std::out_of_range("the article's time has no local date");
  return std::string(text, length);
}
