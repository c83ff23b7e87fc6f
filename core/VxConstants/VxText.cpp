/*
 * Converts between UTF-8 and code points, cleans and splits texts, and turns doubles into text and
 * back without regard to the locale. DecodeUtf8At is the base of the reading side: validation and
 * ToCodePoints step through a text by the length it returns and treat 0 as a bad byte. AppendUtf8
 * is its counterpart for writing. SanitizeUtf8 chains both directions, and FixedFieldText ends in
 * it. The functions share no mutable state, so they can be called in any order and from several
 * threads.
 */
#include "VxText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// The lead byte gives the length and the top bits, and each further byte adds six bits. For E2 82
// AC: cp starts at 2, becomes 0x82 after the second byte and 0x20AC after the third. On a return
// of 0, aOut is left as it was.
std::size_t DecodeUtf8At(std::string_view aText, std::size_t aPos, char32_t& aOut) {
  const auto b0 = static_cast<unsigned char>(aText[aPos]);
  if (b0 < 0x80) {
    aOut = b0;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
    return 0;
  }
  // Must come before the loop, which reads up to aPos + len - 1.
  if (aPos + len > aText.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(aText[aPos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // min is the smallest value that needs this length, so it rejects overlong forms: C0 80 would
  // decode to 0, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  aOut = cp;
  return len;
}

// Each branch writes a lead byte that carries the length, then six bits per byte from the top
// down. 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& aOut, char32_t aCp) {
  if (aCp > 0x10FFFF || (aCp >= 0xD800 && aCp <= 0xDFFF)) aCp = kReplacement;
  if (aCp < 0x80) {
    aOut += static_cast<char>(aCp);
  } else if (aCp < 0x800) {
    aOut += static_cast<char>(0xC0 | (aCp >> 6));
    aOut += static_cast<char>(0x80 | (aCp & 0x3F));
  } else if (aCp < 0x10000) {
    aOut += static_cast<char>(0xE0 | (aCp >> 12));
    aOut += static_cast<char>(0x80 | ((aCp >> 6) & 0x3F));
    aOut += static_cast<char>(0x80 | (aCp & 0x3F));
  } else {
    aOut += static_cast<char>(0xF0 | (aCp >> 18));
    aOut += static_cast<char>(0x80 | ((aCp >> 12) & 0x3F));
    aOut += static_cast<char>(0x80 | ((aCp >> 6) & 0x3F));
    aOut += static_cast<char>(0x80 | (aCp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view aText) {
  char32_t cp;
  for (std::size_t i = 0; i < aText.size();) {
    const std::size_t n = DecodeUtf8At(aText, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::u32string ToCodePoints(std::string_view aText) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is an upper bound for the result.
  out.reserve(aText.size());
  char32_t cp;
  for (std::size_t i = 0; i < aText.size();) {
    const std::size_t n = DecodeUtf8At(aText, i, cp);
    if (n == 0) {
      // Only one byte is skipped, so that a good character right behind a broken sequence is kept.
      // E2 82 41 gives two replacement characters and then "A".
      out += kReplacement;
      ++i;
    } else {
      out += cp;
      i += n;
    }
  }
  return out;
}

std::string FromCodePoints(std::u32string_view aCodePoints) {
  std::string out;
  out.reserve(aCodePoints.size());
  for (char32_t cp : aCodePoints) AppendUtf8(out, cp);
  return out;
}

bool IsWhiteSpace(char32_t aCp) {
  if (aCp == U' ' || (aCp >= 0x09 && aCp <= 0x0D) || (aCp >= 0x1C && aCp <= 0x1F)) return true;
  switch (aCp) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return aCp >= 0x2000 && aCp <= 0x200A;
  }
}

std::u32string TrimWhiteSpace(std::u32string_view aText) {
  std::size_t begin = 0;
  std::size_t end = aText.size();
  while (begin < end && IsWhiteSpace(aText[begin])) ++begin;
  while (end > begin && IsWhiteSpace(aText[end - 1])) --end;
  return std::u32string(aText.substr(begin, end - begin));
}

std::string SanitizeUtf8(std::string_view aText) {
  // Well-formed text is copied as it is; only broken text takes the way through code points.
  if (IsValidUtf8(aText)) return std::string(aText);
  return FromCodePoints(ToCodePoints(aText));
}

std::string FixedFieldText(const char* aField, std::size_t aSize) {
  // The NUL is looked for first, then the blanks before it are dropped. A field "AB", two blanks,
  // NUL, "xy" gives length 4, then 2. The field need not hold a NUL at all.
  std::size_t length = 0;
  while (length < aSize && aField[length] != '\0') ++length;
  while (length > 0 && aField[length - 1] == ' ') --length;
  return SanitizeUtf8(std::string_view(aField, length));
}

// Takes the shortest digits from to_chars and lays them out anew. 1234.5 arrives as "1.2345e+03":
// the digits are "12345", the exponent is 3, so four digits go before the point.
std::string FormatReal(double aValue, bool aJsonNonFinite) {
  if (std::isnan(aValue)) return aJsonNonFinite ? "NaN" : "nan";
  if (std::isinf(aValue)) {
    if (aJsonNonFinite) return aValue > 0 ? "Infinity" : "-Infinity";
    return aValue > 0 ? "inf" : "-inf";
  }
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e[+-]xx
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, aValue, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  const std::size_t ePos = sci.find('e');
  int exponent = 0;
  const char* expText = sci.c_str() + ePos + 1;
  // from_chars does not accept a plus sign, which to_chars writes for exponents from 0 up.
  if (*expText == '+') ++expText;
  std::from_chars(expText, sci.c_str() + sci.size(), exponent);
  std::string mantissa = sci.substr(0, ePos);
  // The sign is read from the text, not by comparing with 0, so negative zero keeps it and becomes
  // "-0.0".
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= 16) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int absExp = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in "1e-05".
    if (absExp < 10) out += '0';
    out += std::to_string(absExp);
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    // 0.00012 has the exponent -4 and the digits "12", so three zeros follow the point.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const auto intDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= intDigits) {
    out += digits;
    // 1500 has the digits "15" and needs four before the point: two zeros are added, then ".0"
    // marks it as a real number.
    out.append(intDigits - digits.size(), '0');
    out += ".0";
  } else {
    out += digits.substr(0, intDigits);
    out += '.';
    out += digits.substr(intDigits);
  }
  return out;
}

// Works on bytes and looks for the UTF-8 form of each boundary. The byte 0x85 counts only behind
// 0xC2, since it also occurs inside other characters. Two boundaries in a row give an empty line
// between them.
std::vector<std::string> SplitTextLines(std::string_view aText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t pos = 0;
  const std::size_t size = aText.size();
  while (pos < size) {
    const auto byte = static_cast<unsigned char>(aText[pos]);
    std::size_t boundary = 0;  // length in bytes of a boundary at pos
    if (byte == '\n' || byte == 0x0B || byte == 0x0C || byte == 0x1C || byte == 0x1D || byte == 0x1E) {
      boundary = 1;
    } else if (byte == '\r') {
      boundary = (pos + 1 < size && aText[pos + 1] == '\n') ? 2 : 1;
    } else if (byte == 0xC2 && pos + 1 < size && static_cast<unsigned char>(aText[pos + 1]) == 0x85) {
      boundary = 2;  // U+0085
    } else if (byte == 0xE2 && pos + 2 < size && static_cast<unsigned char>(aText[pos + 1]) == 0x80 &&
               (static_cast<unsigned char>(aText[pos + 2]) == 0xA8 ||
                static_cast<unsigned char>(aText[pos + 2]) == 0xA9)) {
      boundary = 3;  // U+2028, U+2029
    }
    if (boundary == 0) {
      ++pos;
      continue;
    }
    lines.emplace_back(aText.substr(start, pos - start));
    pos += boundary;
    start = pos;
  }
  if (start < size) lines.emplace_back(aText.substr(start));
  return lines;
}

char AsciiLower(char aByte) { return aByte >= 'A' && aByte <= 'Z' ? static_cast<char>(aByte - 'A' + 'a') : aByte; }

std::string AsciiLowerText(std::string_view aText) {
  std::string out(aText);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::optional<double> ReadLeadingReal(std::string_view aText) {
  std::size_t pos = 0;
  while (pos < aText.size() && (aText[pos] == ' ' || (aText[pos] >= '\t' && aText[pos] <= '\r'))) ++pos;
  // from_chars takes a minus sign but no plus sign.
  if (pos + 1 < aText.size() && aText[pos] == '+' && aText[pos + 1] != '-') ++pos;
  double value = 0.0;
  const char* first = aText.data() + pos;
  const auto [end, error] = std::from_chars(first, aText.data() + aText.size(), value);
  // A value out of range also sets the error, so it gives nothing rather than infinity or 0.
  if (error != std::errc() || end == first) return std::nullopt;
  return value;
}
