#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "VxToolbox.h"
#include "VxText.h"

namespace {

struct UnicodeDecimalRun {
  char32_t first;
  char32_t last;
  int firstValue;
};

struct UnicodeRange {
  char32_t first;
  char32_t last;
};

#include "VxUnicodeTables.inc"

template <typename Range, std::size_t N>
const Range* FindRange(const Range (&aTable)[N], char32_t aCp) {
  const Range* end = aTable + N;
  const Range* it = std::upper_bound(aTable, end, aCp, [](char32_t cp, const Range& r) { return cp < r.first; });
  if (it == aTable) return nullptr;
  --it;
  return aCp <= it->last ? it : nullptr;
}

locale_t Utf8Locale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

}  // namespace

bool IsUnicodeDecimal(char32_t aCp, int* aValue) {
  const auto* run = FindRange(kDecimalRuns, aCp);
  if (!run) return false;
  if (aValue) *aValue = run->firstValue + static_cast<int>(aCp - run->first);
  return true;
}

bool IsUnicodeDigit(char32_t aCp) { return IsUnicodeDecimal(aCp) || FindRange(kOtherDigitRanges, aCp) != nullptr; }

bool IsUnicodeNumeric(char32_t aCp) { return IsUnicodeDigit(aCp) || FindRange(kOtherNumericRanges, aCp) != nullptr; }

std::string LowerText(std::string_view aText) {
  std::u32string cps = ToCodePoints(aText);
  const locale_t locale = Utf8Locale();
  for (char32_t& cp : cps) {
    if (cp < 0x80) {
      if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    } else if (locale) {
      cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
    }
  }
  return FromCodePoints(cps);
}
