// Text helpers every module shares: UTF-8 code points, the text form of real numbers, and the letter
// case and numbers of machine texts (file extensions, keys, host names) read the same under every
// locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool IsValidUtf8(std::string_view aText);

// Decodes the code point at aPos (< aText.size()) into aOut: its length in bytes, or 0 when the bytes
// there are ill-formed.
std::size_t DecodeUtf8At(std::string_view aText, std::size_t aPos, char32_t& aOut);

// The code points of a UTF-8 text; each ill-formed byte sequence becomes U+FFFD.
std::u32string ToCodePoints(std::string_view aText);

// Appends the UTF-8 of one code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& aOut, char32_t aCp);

// UTF-8 of a sequence of code points; surrogates and values above U+10FFFF become U+FFFD.
std::string FromCodePoints(std::u32string_view aCodePoints);

// White space: the ASCII controls and separators (U+0009 to U+000D,
// U+001C to U+001F, the blank) and the Unicode spaces (U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(char32_t aCp);
// The code points without the white space at either end.
std::u32string TrimWhiteSpace(std::u32string_view aText);

// The text with every ill-formed byte sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view aText);

// The text of a fixed-size name field of a binary file: the bytes up to the first NUL (or all aSize),
// trailing blanks dropped, ill-formed UTF-8 replaced as SanitizeUtf8 does.
std::string FixedFieldText(const char* aField, std::size_t aSize);

// Shortest text that reads back to the same double: "1.0", "0.1", "1e-05", "1e+16", "nan", "inf".
// Scientific notation when the decimal exponent is below -4 or at least 16.
// aJsonNonFinite chooses the JSON spellings "NaN", "Infinity" and "-Infinity" instead.
std::string FormatReal(double aValue, bool aJsonNonFinite = false);

// ASCII letter case: A-Z become a-z and every other byte stays, whatever the process's locale (under a
// Turkish locale the C library would turn "I" into a dotless i, or leave it). For file extensions,
// keys and host names; texts of people use the Unicode lower-casing.
char AsciiLower(char aByte);
std::string AsciiLowerText(std::string_view aText);

// The real number at the start of a text, read as the C locale reads it whatever the process's locale
// (the decimal separator is always "."): ASCII blanks, an optional sign, decimal digits with an
// optional fraction and exponent, or "inf", "infinity", "nan" in any letter case. Text after the number
// is ignored. Nothing when no number starts the text or it lies beyond the range of a double.
std::optional<double> ReadLeadingReal(std::string_view aText);

// Splits a text at every Unicode line boundary: LF, CR, CR LF (one boundary), VT, FF, U+001C, U+001D,
// U+001E, U+0085, U+2028 and U+2029. The boundaries are dropped; text after the last boundary forms a
// last line, and a boundary at the very end makes no extra empty line (an empty text gives no line).
std::vector<std::string> SplitTextLines(std::string_view aText);
