// Checks of values that the user typed as text.
#include <optional>

#include "VxConstants.h"
#include "VxText.h"
#include "VxToolbox.h"
#include "VxWideIntegers.h"

namespace {

// Reads digits (of any script) with single underscores between two digits, from aPos;
// appends their values as 0-9 to aOut and returns false when no digit was read or an underscore is misplaced.
bool ReadDigitPart(const std::u32string& aText, std::size_t& aPos, std::string& aOut) {
  std::size_t start = aPos;
  bool lastWasDigit = false;
  while (aPos < aText.size()) {
    int value = 0;
    if (IsUnicodeDecimal(aText[aPos], &value)) {
      aOut += static_cast<char>('0' + value);
      lastWasDigit = true;
    } else if (aText[aPos] == U'_' && lastWasDigit && aPos + 1 < aText.size() && IsUnicodeDecimal(aText[aPos + 1])) {
      lastWasDigit = false;
    } else {
      break;
    }
    ++aPos;
  }
  return aPos > start;
}

bool EqualsIgnoringCase(const std::u32string& aText, std::string_view aWord) {
  if (aText.size() != aWord.size()) return false;
  for (std::size_t i = 0; i < aWord.size(); ++i) {
    char32_t c = aText[i];
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (c != static_cast<char32_t>(aWord[i])) return false;
  }
  return true;
}

// The text reads as a real number: sign, mantissa and exponent, or inf, infinity and nan.
bool IsRealText(std::string_view aText) {
  const std::u32string text = TrimWhiteSpace(ToCodePoints(aText));
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == U'+' || text[pos] == U'-')) ++pos;
  const std::u32string rest = text.substr(pos);
  if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity") || EqualsIgnoringCase(rest, "nan")) {
    return true;
  }
  std::string digits;
  const bool intPart = ReadDigitPart(text, pos, digits);
  bool fracPart = false;
  if (pos < text.size() && text[pos] == U'.') {
    ++pos;
    fracPart = ReadDigitPart(text, pos, digits);
  }
  if (!intPart && !fracPart) return false;
  if (pos < text.size() && (text[pos] == U'e' || text[pos] == U'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == U'+' || text[pos] == U'-')) ++pos;
    std::string exponent;
    if (!ReadDigitPart(text, pos, exponent)) return false;
  }
  return pos == text.size();
}

bool AllDigits(const std::u32string& aText) {
  if (aText.empty()) return false;
  for (char32_t cp : aText) {
    if (!IsUnicodeDigit(cp)) return false;
  }
  return true;
}

// A whole number: sign and decimal digits of any script, white space around it ignored.
// Numbers beyond 64 bits are kept as their sign and digits so that they compare correctly.
struct WholeNumber {
  bool negative;
  std::string digits;  // without leading zeros, "0" for zero
};

std::optional<WholeNumber> ReadWholeNumber(std::string_view aText) {
  const std::u32string text = TrimWhiteSpace(ToCodePoints(aText));
  std::size_t pos = 0;
  WholeNumber number{false, {}};
  if (pos < text.size() && (text[pos] == U'+' || text[pos] == U'-')) number.negative = text[pos++] == U'-';
  if (!ReadDigitPart(text, pos, number.digits) || pos != text.size()) return std::nullopt;
  const std::size_t first = number.digits.find_first_not_of('0');
  number.digits = first == std::string::npos ? "0" : number.digits.substr(first);
  if (number.digits == "0") number.negative = false;
  return number;
}

// -1, 0 or 1 as the number is below, equal to or above the bound.
int Compare(const WholeNumber& aNumber, std::int64_t aBound) {
  if (aNumber.digits.size() > 19) return aNumber.negative ? -1 : 1;
  const __int128 value = static_cast<__int128>(std::stoull(aNumber.digits)) * (aNumber.negative ? -1 : 1);
  return value < aBound ? -1 : (value > aBound ? 1 : 0);
}

}  // namespace

nlohmann::ordered_json CheckTypedValue(std::string_view aParameter, std::string_view aText, int aFlags,
                                       std::int64_t aLow, std::int64_t aHigh) {
  nlohmann::ordered_json result;
  result["param"] = std::string(aParameter);
  int status = VX_VALIDATE_PASSED;
  const std::u32string text = ToCodePoints(aText);

  if ((aFlags & VX_VALIDATE_NUMBER) && !IsRealText(aText)) {
    status = VX_VALIDATE_NUMBER;
  } else if ((aFlags & VX_VALIDATE_INTEGER) &&
             !(text.empty() ? false : (text[0] == U'-' ? AllDigits(text.substr(1)) : AllDigits(text)))) {
    status = VX_VALIDATE_INTEGER;
  } else if ((aFlags & VX_VALIDATE_DIGITS) && !AllDigits(text)) {
    status = VX_VALIDATE_DIGITS;
  } else if ((aFlags & VX_VALIDATE_NOT_ZERO) && (aText == "0" || aText == "0.0")) {
    status = VX_VALIDATE_NOT_ZERO;
  } else if (aFlags & VX_VALIDATE_RANGE) {
    const auto number = ReadWholeNumber(aText);
    if (!number) {
      status = VX_VALIDATE_INTEGER;
    } else if (Compare(*number, aLow) < 0 || Compare(*number, aHigh) > 0) {
      status = VX_VALIDATE_RANGE;
      result["status"] = status;
      result["min"] = aLow;
      result["max"] = aHigh;
      return result;
    }
  }
  result["status"] = status;
  return result;
}
