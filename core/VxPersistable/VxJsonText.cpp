/*
 * Turns VxJson values into text, either as JSON or in a display form, and reads typed fields back
 * out of maps. Both writers walk the value recursively and append to one string; when a receiver
 * of pieces is given, that string is emptied into it between entries once it is large enough, and
 * the remainder has to be handed on at the end. Parsing is left to VxJsonReader. The field readers
 * find their entry through NeedJsonKey and raise VxLoadError with the key's name, while the
 * writers raise VxJsonWriteError for values that have no text. Nothing is remembered between
 * calls.
 */
#include "VxJsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "VxJsonReader.h"
#include "VxText.h"

namespace {

using namespace std::string_view_literals;

// One run of code points, both ends included. It has to be declared before the include below,
// since the table kHiddenRanges is made of these.
struct HiddenRange {
  char32_t first;
  char32_t last;
};

#include "VxPrintableTable.inc"

constexpr char kHex[] = "0123456789abcdef";

// Finds the one range that could hold aCp by binary search, so the table must be sorted by first
// and its ranges must not overlap.
bool IsHidden(char32_t aCp) {
  const HiddenRange* end = kHiddenRanges + std::size(kHiddenRanges);
  // This is the first range that starts after aCp, so only the one before it can contain aCp. With
  // ranges 5..9 and 20..30, the value 12 lands on the second range, steps back to the first and is
  // not hidden because 12 > 9.
  const HiddenRange* it =
      std::upper_bound(kHiddenRanges, end, aCp, [](char32_t cp, const HiddenRange& r) { return cp < r.first; });
  // No range starts at or before aCp; stepping back from here would leave the table.
  if (it == kHiddenRanges) return false;
  --it;
  return aCp <= it->last;
}

// Writes exactly aDigits lower-case digits, highest first, padding with zeros and dropping any
// bits above them. For 0x1F and 4 digits the shifts 12, 8, 4, 0 give 001f.
void AppendHex(std::string& aOut, std::uint32_t aValue, int aDigits) {
  for (int shift = (aDigits - 1) * 4; shift >= 0; shift -= 4) aOut += kHex[(aValue >> shift) & 0xF];
}

void AppendInteger(std::string& aOut, std::int64_t aValue) {
  // The longest signed 64-bit number, -9223372036854775808, has 20 characters, so the conversion
  // cannot run out of room and its error code need not be looked at. The buffer gets no
  // terminating zero; res.ptr marks the end.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, aValue);
  aOut.append(buf, res.ptr);
}

// Kept apart from AppendInteger because values above 9223372036854775807 do not fit the signed
// type.
void AppendUnsigned(std::string& aOut, std::uint64_t aValue) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, aValue);
  aOut.append(buf, res.ptr);
}

// The short escape of a control character, or 0.
char ShortEscape(unsigned char aByte) {
  switch (aByte) {
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

// A JSON string, non-ASCII characters as UTF-8 bytes. The text is known to be well-formed UTF-8.
void AppendQuotedRaw(std::string& aOut, std::string_view aText) {
  aOut += '"';
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const auto b = static_cast<unsigned char>(aText[i]);
    // Bytes of multi-byte characters are 0x80 or more, so they stay in the current run and are
    // copied unchanged, as is 0x7F.
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    // Copies the run up to, but not including, the byte to be escaped; the next run starts just
    // after it.
    aOut.append(aText.data() + runStart, i - runStart);
    runStart = i + 1;
    aOut += '\\';
    if (b == '"' || b == '\\') {
      aOut += static_cast<char>(b);
    } else if (const char s = ShortEscape(b)) {
      aOut += s;
    } else {
      aOut += "u00";
      AppendHex(aOut, b, 2);
    }
  }
  // The last run has no escaped byte after it to trigger its copy.
  aOut.append(aText.data() + runStart, aText.size() - runStart);
  aOut += '"';
}

// A JSON string with every character outside printable ASCII as a \u escape.
void AppendQuotedAscii(std::string& aOut, std::string_view aText) {
  // Works whether char is signed or not: a byte of 0x80 or more is either negative or above 0x7E,
  // and fails the test both ways.
  const bool printable = std::all_of(aText.begin(), aText.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  if (printable) {
    // The common case: nothing but the quote and the backslash needs an escape.
    AppendQuotedRaw(aOut, aText);
    return;
  }
  aOut += '"';
  for (char32_t cp : ToCodePoints(aText)) {
    if (cp >= 0x20 && cp <= 0x7E) {
      if (cp == '"' || cp == '\\') aOut += '\\';
      aOut += static_cast<char>(cp);
      continue;
    }
    if (cp < 0x20) {
      // Control characters without a short form fall through to the four-digit escape below, and
      // so does 0x7F.
      if (const char s = ShortEscape(static_cast<unsigned char>(cp))) {
        aOut += '\\';
        aOut += s;
        continue;
      }
    }
    if (cp > 0xFFFF) {
      const std::uint32_t v = cp - 0x10000;
      aOut += "\\u";
      AppendHex(aOut, 0xD800 + (v >> 10), 4);
      aOut += "\\u";
      AppendHex(aOut, 0xDC00 + (v & 0x3FF), 4);
    } else {
      aOut += "\\u";
      AppendHex(aOut, cp, 4);
    }
  }
  aOut += '"';
}

// The display form of a text. It works on the UTF-8 bytes: runs of characters that need no escape are
// copied as they are; each ill-formed byte becomes U+FFFD. (The quote bytes never occur inside a
// multi-byte sequence.)
void AppendDisplayString(std::string& aOut, std::string_view aText) {
  const bool hasSingle = aText.find('\'') != std::string_view::npos;
  const bool hasDouble = aText.find('"') != std::string_view::npos;
  // Single quotes are the default; double quotes are used only when the text has a single quote
  // and no double one. If it has both, the single quotes inside are escaped.
  const char quote = (hasSingle && !hasDouble) ? '"' : '\'';
  aOut += quote;
  std::size_t runStart = 0;
  const auto flush = [&](std::size_t aEnd) { aOut.append(aText.data() + runStart, aEnd - runStart); };
  for (std::size_t i = 0; i < aText.size();) {
    const auto b = static_cast<unsigned char>(aText[i]);
    // Printable ASCII is never hidden; only the quote and the backslash among it are escaped.
    if (b >= 0x20 && b < 0x7F && b != static_cast<unsigned char>(quote) && b != '\\') {
      ++i;
      continue;
    }
    // An ASCII byte that gets here is a control character, 0x7F, the chosen quote or a backslash.
    // It needs no decoding and is escaped without asking IsHidden.
    char32_t cp = b;
    std::size_t length = 1;
    if (b >= 0x80) {
      length = DecodeUtf8At(aText, i, cp);
      if (length == 0) {
        // A length of 0 marks an ill-formed byte. Just that one byte is replaced, and decoding
        // resumes at the next, so well-formed characters after it survive.
        flush(i);
        AppendUtf8(aOut, 0xFFFD);
        runStart = ++i;
        continue;
      }
      if (!IsHidden(cp)) {
        i += length;
        continue;
      }
    }
    // The run must be copied before i moves on, or it would take in the character about to be
    // escaped.
    flush(i);
    i += length;
    runStart = i;
    if (cp == static_cast<char32_t>(quote) || cp == U'\\') {
      aOut += '\\';
      aOut += static_cast<char>(cp);
    } else if (cp == U'\n' || cp == U'\r' || cp == U'\t') {
      aOut += '\\';
      aOut += cp == U'\n' ? 'n' : (cp == U'\r' ? 'r' : 't');
    } else if (cp <= 0xFF) {
      aOut += "\\x";
      AppendHex(aOut, cp, 2);
    } else if (cp <= 0xFFFF) {
      aOut += "\\u";
      AppendHex(aOut, cp, 4);
    } else {
      aOut += "\\U";
      AppendHex(aOut, cp, 8);
    }
  }
  flush(aText.size());
  aOut += quote;
}

// Size from which a text written in pieces is handed on.
constexpr std::size_t kPieceSize = 16384;

// Hands the text written so far on when it has grown to a piece (or, with aAll, whenever there is any).
void HandOn(std::string& aOut, const VxTextPieces* aPieces, bool aAll = false) {
  // Without a receiver this does nothing and the text keeps growing in aOut. An empty piece is
  // never handed on. The string is cleared and reused after the call, and a piece can be far
  // larger than kPieceSize, since a single long text is not split.
  if (aPieces && (aOut.size() >= kPieceSize || (aAll && !aOut.empty()))) {
    (*aPieces)(aOut);
    aOut.clear();
  }
}

// Writes one value as JSON text at the end of mOut. Value chooses by type and calls itself through
// Object and Array; a Writer with a receiver must be ended with Finish, or the text since the last
// piece is lost.
class Writer {
 public:
  Writer(const VxJsonStyle& aStyle, std::string& aOut, const VxTextPieces* aPieces = nullptr)
      : mStyle(aStyle), mPieces(aPieces), mOut(aOut) {
    // Room for twice the threshold lets the text overshoot it by an entry of ordinary size without
    // a new allocation.
    if (mPieces) mOut.reserve(2 * kPieceSize);
  }

  // aDepth is the nesting level of the value itself, 0 for the outermost, and matters only for
  // indentation.
  void Value(const VxJson& aValue, int aDepth) {
    switch (aValue.type()) {
      case VxJson::value_t::object:
        Object(aValue, aDepth);
        break;
      case VxJson::value_t::array:
        Array(aValue, aDepth);
        break;
      case VxJson::value_t::string:
        String(aValue.get_ref<const VxJson::string_t&>());
        break;
      case VxJson::value_t::boolean:
        mOut += aValue.get<bool>() ? "true"sv : "false"sv;
        break;
      case VxJson::value_t::null:
        mOut += "null"sv;
        break;
      case VxJson::value_t::number_integer:
        AppendInteger(mOut, aValue.get_ref<const VxJson::number_integer_t&>());
        break;
      case VxJson::value_t::number_unsigned:
        AppendUnsigned(mOut, aValue.get_ref<const VxJson::number_unsigned_t&>());
        break;
      case VxJson::value_t::number_float:
        Real(aValue.get<double>());
        break;
      case VxJson::value_t::binary:
        throw VxJsonWriteError("a binary value cannot be written as JSON text");
      case VxJson::value_t::discarded:
        throw VxJsonWriteError("a discarded value cannot be written as JSON text");
    }
  }

  void String(const std::string& aText) { StringView(aText); }
  // Hands the rest of the text on.
  void Finish() { HandOn(mOut, mPieces, true); }

 private:
  void Object(const VxJson& aValue, int aDepth) {
    const auto& entries = aValue.get_ref<const VxJson::object_t&>();
    // An empty map is written as {} even in the indented style, with no line break between the
    // brackets.
    if (entries.empty()) {
      mOut += "{}"sv;
      return;
    }
    mOut += '{';
    bool first = true;
    for (const auto& [key, value] : entries) {
      Separator(first, aDepth + 1);
      String(key);
      mOut += ": "sv;
      Value(value, aDepth + 1);
    }
    Close('}', aDepth);
  }

  void Array(const VxJson& aValue, int aDepth) {
    const auto& items = aValue.get_ref<const VxJson::array_t&>();
    if (items.empty()) {
      mOut += "[]"sv;
      return;
    }
    mOut += '[';
    bool first = true;
    for (const auto& item : items) {
      Separator(first, aDepth + 1);
      Value(item, aDepth + 1);
    }
    Close(']', aDepth);
  }

  void Separator(bool& aFirst, int aDepth) {
    // Pieces are cut only here, before an entry, and in Finish, so no piece ends inside a text, a
    // number or a multi-byte character.
    HandOn(mOut, mPieces);
    if (!aFirst) mOut += ", "sv;
    aFirst = false;
    if (mStyle.mIndented) {
      mOut += '\n';
      mOut.append(static_cast<std::size_t>(aDepth) * 4, ' ');
    }
  }

  // aDepth is the container's own level, one less than its entries, so the closing bracket lines
  // up with the line that opened it.
  void Close(char aBracket, int aDepth) {
    if (mStyle.mIndented) {
      mOut += '\n';
      mOut.append(static_cast<std::size_t>(aDepth) * 4, ' ');
    }
    mOut += aBracket;
  }

  void StringView(std::string_view aText) {
    if (mStyle.mAsciiOnly) {
      AppendQuotedAscii(mOut, aText);
    } else if (IsValidUtf8(aText)) {
      // AppendQuotedRaw copies bytes without checking them, so ill-formed text has to go through
      // SanitizeUtf8 first to keep the output valid UTF-8.
      AppendQuotedRaw(mOut, aText);
    } else {
      AppendQuotedRaw(mOut, SanitizeUtf8(aText));
    }
  }

  void Real(double aValue) {
    // JSON has no form for NaN or infinity. The Refuse style raises an error; under any other
    // setting the value goes on to FormatReal.
    if (!std::isfinite(aValue) && mStyle.mNonFinite == VxJsonNonFinite::Refuse) {
      throw VxJsonWriteError("a real that is NaN or infinite cannot be saved");
    }
    mOut += FormatReal(aValue, true);
  }

  // Both the style and the output string are held by reference and must outlive the Writer.
  const VxJsonStyle& mStyle;
  const VxTextPieces* mPieces;
  std::string& mOut;
};

// The display counterpart of Writer::Value: one line, with True, False and None and display
// quoting for keys and texts, so the result is generally not JSON. Pieces are cut between entries
// as in Writer, but the caller hands on the rest.
void AppendDisplay(std::string& aOut, const VxJson& aValue, const VxTextPieces* aPieces) {
  switch (aValue.type()) {
    case VxJson::value_t::object: {
      aOut += '{';
      bool first = true;
      for (const auto& [key, value] : aValue.get_ref<const VxJson::object_t&>()) {
        HandOn(aOut, aPieces);
        if (!first) aOut += ", "sv;
        first = false;
        AppendDisplayString(aOut, key);
        aOut += ": "sv;
        AppendDisplay(aOut, value, aPieces);
      }
      aOut += '}';
      break;
    }
    case VxJson::value_t::array: {
      aOut += '[';
      bool first = true;
      for (const auto& item : aValue.get_ref<const VxJson::array_t&>()) {
        HandOn(aOut, aPieces);
        if (!first) aOut += ", "sv;
        first = false;
        AppendDisplay(aOut, item, aPieces);
      }
      aOut += ']';
      break;
    }
    case VxJson::value_t::string:
      AppendDisplayString(aOut, aValue.get_ref<const VxJson::string_t&>());
      break;
    case VxJson::value_t::boolean:
      aOut += aValue.get<bool>() ? "True"sv : "False"sv;
      break;
    case VxJson::value_t::null:
      aOut += "None"sv;
      break;
    case VxJson::value_t::number_integer:
      AppendInteger(aOut, aValue.get_ref<const VxJson::number_integer_t&>());
      break;
    case VxJson::value_t::number_unsigned:
      AppendUnsigned(aOut, aValue.get_ref<const VxJson::number_unsigned_t&>());
      break;
    case VxJson::value_t::number_float:
      aOut += FormatReal(aValue.get<double>(), false);
      break;
    case VxJson::value_t::binary:
      throw VxJsonWriteError("a binary value has no display text");
    case VxJson::value_t::discarded:
      throw VxJsonWriteError("a discarded value has no display text");
  }
}

// Names the type for error messages. Signed and unsigned numbers share one wording, because the
// difference only reflects how the number is stored.
const char* TypeWord(const VxJson& aValue) {
  switch (aValue.type()) {
    case VxJson::value_t::object:
      return "a map";
    case VxJson::value_t::array:
      return "a list";
    case VxJson::value_t::string:
      return "a text";
    case VxJson::value_t::boolean:
      return "a truth value";
    case VxJson::value_t::null:
      return "null";
    case VxJson::value_t::number_integer:
    case VxJson::value_t::number_unsigned:
      return "a whole number";
    case VxJson::value_t::number_float:
      return "a real";
    default:
      return "an unknown value";
  }
}

// Never returns, which lets the readers below go straight on to fetch the value after their type
// check.
[[noreturn]] void WrongType(std::string_view aKey, const VxJson& aValue, const char* aWanted) {
  throw VxLoadError(VxLoadError::Kind::WrongType, std::string(aKey),
                    "\"" + std::string(aKey) + "\" holds " + TypeWord(aValue) + " instead of " + aWanted);
}

}  // namespace

std::string WriteJsonText(const VxJson& aValue, const VxJsonStyle& aStyle) {
  std::string out;
  AppendJsonText(out, aValue, aStyle);
  return out;
}

// Adds to whatever aOut already holds. If the value cannot be written, the exception leaves the
// part written so far in aOut.
void AppendJsonText(std::string& aOut, const VxJson& aValue, const VxJsonStyle& aStyle) {
  Writer writer(aStyle, aOut);
  writer.Value(aValue, 0);
}

void AppendSavedJsonString(std::string& aOut, std::string_view aText) {
  if (IsValidUtf8(aText)) {
    AppendQuotedRaw(aOut, aText);
  } else {
    AppendQuotedRaw(aOut, SanitizeUtf8(aText));
  }
}

std::string JsonSavedText(const VxJson& aValue) { return WriteJsonText(aValue, VxJsonStyle{}); }

std::string JsonIndentedText(const VxJson& aValue) {
  return WriteJsonText(aValue, VxJsonStyle{true, false, VxJsonNonFinite::Literal});
}

std::string JsonPayloadText(const VxJson& aValue) {
  return WriteJsonText(aValue, VxJsonStyle{false, true, VxJsonNonFinite::Literal});
}

std::string JsonDisplayText(const VxJson& aValue) {
  std::string out;
  AppendDisplay(out, aValue, nullptr);
  return out;
}

// Pieces handed on before an exception cannot be taken back, so a receiver may have seen the start
// of a text that never gets completed.
void WriteJsonTextPieces(const VxJson& aValue, const VxJsonStyle& aStyle, const VxTextPieces& aPieces) {
  std::string out;
  Writer writer(aStyle, out, &aPieces);
  writer.Value(aValue, 0);
  writer.Finish();
}

void JsonPayloadTextPieces(const VxJson& aValue, const VxTextPieces& aPieces) {
  WriteJsonTextPieces(aValue, VxJsonStyle{false, true, VxJsonNonFinite::Literal}, aPieces);
}

void JsonDisplayTextPieces(const VxJson& aValue, const VxTextPieces& aPieces) {
  std::string out;
  out.reserve(2 * kPieceSize);
  AppendDisplay(out, aValue, &aPieces);
  // The last piece, and the only one when the text stays below kPieceSize or the value is not a
  // map or list.
  HandOn(out, &aPieces, true);
}

// Limits the nesting only; text size, text length and the number of kept values stay at their
// defaults, the largest std::size_t.
VxJson ParseJsonText(std::string_view aText, std::size_t aMaxDepth) {
  VxJsonLimits limits;
  limits.mMaxDepth = aMaxDepth;
  return ParseJsonText(aText, limits);
}

VxJson ParseJsonText(std::string_view aText, const VxJsonLimits& aLimits) {
  VxJsonReader reader(aText, aLimits);
  VxJson value = reader.ReadValue();
  // ReadValue stops after one value; this refuses anything but white space behind it, so that "1
  // 2" is not taken as 1.
  reader.Finish();
  return value;
}

// Returns a reference into aMap, valid only as long as aMap lives and is not changed. A value that
// is not a map gives WrongType and an absent key gives MissingKey, so callers can tell the two
// apart.
const VxJson& NeedJsonKey(const VxJson& aMap, std::string_view aKey) {
  if (!aMap.is_object()) {
    throw VxLoadError(
        VxLoadError::Kind::WrongType, std::string(aKey),
        std::string("\"") + std::string(aKey) + "\" is read from " + TypeWord(aMap) + " instead of a map");
  }
  const auto& entries = aMap.get_ref<const VxJson::object_t&>();
  // Looks through the entries in order, so each lookup takes time in proportion to the size of the
  // map.
  for (const auto& entry : entries) {
    if (entry.first == aKey) return entry.second;
  }
  throw VxLoadError(VxLoadError::Kind::MissingKey, std::string(aKey), "missing key \"" + std::string(aKey) + "\"");
}

std::int64_t ReadJsonInt(const VxJson& aMap, std::string_view aKey) {
  const VxJson& v = NeedJsonKey(aMap, aKey);
  // Has to come first: nlohmann's is_number_integer is true for unsigned numbers too, and fetching
  // those as signed would turn 9223372036854775808 into a negative number. That value is refused
  // here, while 9223372036854775807 passes.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw VxLoadError(VxLoadError::Kind::WrongType, std::string(aKey),
                        "\"" + std::string(aKey) + "\" is too large for a 64-bit whole number");
    }
    return static_cast<std::int64_t>(u);
  }
  // Reals are refused even when they are whole: 3.0 and 1e3 are both read as reals.
  if (!v.is_number_integer()) WrongType(aKey, v, "a whole number");
  return v.get<std::int64_t>();
}

// Both bounds are allowed values. A number outside them is reported as WrongType, the same kind as
// a value of another type.
std::int64_t VxReadRangedInt(const VxJson& aMap, std::string_view aKey, std::int64_t aLow, std::int64_t aHigh) {
  const std::int64_t value = ReadJsonInt(aMap, aKey);
  if (value < aLow || value > aHigh) {
    throw VxLoadError(VxLoadError::Kind::WrongType, std::string(aKey),
                      "\"" + std::string(aKey) + "\" is " + std::to_string(value) + ", outside " +
                          std::to_string(aLow) + ".." + std::to_string(aHigh));
  }
  return value;
}

// Accepts whole numbers as well; those beyond 2^53 may be rounded when converted to double.
double ReadJsonReal(const VxJson& aMap, std::string_view aKey) {
  const VxJson& v = NeedJsonKey(aMap, aKey);
  if (!v.is_number()) WrongType(aKey, v, "a number");
  const double d = v.get<double>();
  // A NaN or infinity has the right type but no usable value, hence BadNumber rather than
  // WrongType.
  if (!std::isfinite(d)) {
    throw VxLoadError(VxLoadError::Kind::BadNumber, std::string(aKey),
                      "\"" + std::string(aKey) + "\" is not a finite number");
  }
  return d;
}

bool ReadJsonBool(const VxJson& aMap, std::string_view aKey) {
  const VxJson& v = NeedJsonKey(aMap, aKey);
  if (!v.is_boolean()) WrongType(aKey, v, "a truth value");
  return v.get<bool>();
}

std::string ReadJsonText(const VxJson& aMap, std::string_view aKey) {
  const VxJson& v = NeedJsonKey(aMap, aKey);
  if (!v.is_string()) WrongType(aKey, v, "a text");
  return v.get<std::string>();
}

// Like ReadJsonList, returns a reference into aMap rather than a copy, so the result must not be
// used after aMap is changed or destroyed.
const VxJson& ReadJsonMap(const VxJson& aMap, std::string_view aKey) {
  const VxJson& v = NeedJsonKey(aMap, aKey);
  if (!v.is_object()) WrongType(aKey, v, "a map");
  return v;
}

const VxJson& ReadJsonList(const VxJson& aMap, std::string_view aKey) {
  const VxJson& v = NeedJsonKey(aMap, aKey);
  if (!v.is_array()) WrongType(aKey, v, "a list");
  return v;
}
