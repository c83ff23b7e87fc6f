// Numbered names, comma lists and the user-name hash.
#include <limits>

#include "VxConstants.h"
#include "VxText.h"
#include "VxToolbox.h"
#include "VxWideIntegers.h"

namespace {

// Adds one to a text of decimal digits of any script; the result is written in 0-9 without leading zeros.
std::string IncrementDecimal(std::u32string_view aDigits) {
  std::string ascii;
  for (char32_t cp : aDigits) {
    int value = 0;
    // NextNumberedName has checked that each character is a decimal digit, so value is its digit 0
    // to 9.
    IsUnicodeDecimal(cp, &value);
    ascii += static_cast<char>('0' + value);
  }
  const std::size_t firstNonZero = ascii.find_first_not_of('0');
  // Zeros alone shrink to a single "0", so "000" becomes "1" and "007" becomes "8".
  ascii = firstNonZero == std::string::npos ? "0" : ascii.substr(firstNonZero);
  // Trailing nines turn to 0 from the right until a digit can take the carry: "199" becomes "200".
  // All nines end with i at -1 and get a leading 1, so "99" becomes "100". Counting on text sets
  // no integer limit on the number.
  int i = static_cast<int>(ascii.size()) - 1;
  while (i >= 0 && ascii[static_cast<std::size_t>(i)] == '9') ascii[static_cast<std::size_t>(i--)] = '0';
  if (i < 0) {
    ascii.insert(ascii.begin(), '1');
  } else {
    ++ascii[static_cast<std::size_t>(i)];
  }
  return ascii;
}

}  // namespace

// Only the word after the last space counts: "Song 9" gives "Song 10", "7" gives "8" and "Song"
// gives "Song 2".
std::string NextNumberedName(std::string_view aName) {
  const std::u32string text = ToCodePoints(aName);
  const std::size_t lastSpace = text.rfind(U' ');
  const std::size_t lastStart = lastSpace == std::u32string::npos ? 0 : lastSpace + 1;
  const std::u32string_view lastWord = std::u32string_view(text).substr(lastStart);

  // An empty last word (an empty name or one ending in a space) must start as false, since the
  // loop would not run to clear the flags.
  bool numeric = !lastWord.empty();
  bool decimal = !lastWord.empty();
  for (char32_t cp : lastWord) {
    numeric = numeric && IsUnicodeNumeric(cp);
    decimal = decimal && IsUnicodeDecimal(cp);
  }
  // A numeric word that is not written in decimal digits (a superscript, a fraction) is no number
  // that can be counted on: it gets " 2" like any other word.
  if (numeric && decimal) {
    return FromCodePoints(std::u32string_view(text).substr(0, lastStart)) + IncrementDecimal(lastWord);
  }
  return std::string(aName) + " 2";
}

// Empty items are dropped, duplicates merge and spaces stay part of an item: "b,,a,b" gives "a"
// and "b".
std::set<std::string> SplitCommaList(std::string_view aText) {
  std::set<std::string> items;
  std::size_t start = 0;
  while (start <= aText.size()) {
    std::size_t comma = aText.find(',', start);
    // The end of the text acts as a last comma, which puts start past the end and stops the loop.
    if (comma == std::string_view::npos) comma = aText.size();
    if (comma > start) items.emplace(aText.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

// SplitCommaList gives the same set back as long as the items are non-empty and hold no comma.
std::string JoinCommaList(const std::set<std::string>& aItems) {
  std::string text;
  for (const std::string& item : aItems) {
    text += ',';
    text += item;
  }
  return text.empty() ? text : text.substr(1);
}

// Sums code points times growing weights: n + 127 first, then 127, 254, 381 and so on more each
// time. For "ab" that is 97 * 129 + 98 * 256 = 37601; an empty name gives 0.
std::int64_t UserIdOfName(std::string_view aName) {
  const std::u32string cps = ToCodePoints(aName);
  const auto n = static_cast<__int128>(cps.size());
  __int128 total = 0;
  __int128 multiplier = n + 127;
  __int128 position = 1;
  constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();
  for (char32_t cp : cps) {
    total += static_cast<__int128>(cp) * multiplier;
    // The 128-bit total is compared before it is narrowed, so a sum too large for the result type
    // gives -1 instead of wrapping.
    if (total > kMax) return -1;
    multiplier += 127 * position;
    ++position;
  }
  return static_cast<std::int64_t>(total);
}

namespace {

// Scans in table order, so the first match wins; -1 means that no entry matches.
template <typename Table>
int FindExact(const Table& aTable, std::string_view aName) {
  for (const auto& [id, name] : aTable) {
    if (name == aName) return id;
  }
  return -1;
}

template <typename Table>
int FindIgnoringCase(const Table& aTable, std::string_view aName) {
  const std::string lower = LowerText(aName);
  for (const auto& [id, name] : aTable) {
    if (LowerText(name) == lower) return id;
  }
  return -1;
}

}  // namespace

// Codes must match in case, unlike the names in the two lookups below.
int GetGenreIDFromCode(std::string_view aCode) { return FindExact(VX_GENRE_CODES, aCode); }

int GetSoundKindID(std::string_view aName) { return FindIgnoringCase(VX_SOUND_KIND_NAMES, aName); }

int GetPartTypeID(std::string_view aName) { return FindIgnoringCase(VX_PART_TYPE_NAMES, aName); }
