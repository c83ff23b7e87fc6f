// The one JSON text writer of the system, the JSON text reader, and the typed reading of saved maps.
//
// Every text that is saved (song blob, album file, settings, caches), signed (server requests) or
// compared is written here, never with nlohmann's dump(). Dictionaries in memory are VxJson
// (nlohmann::ordered_json): maps keep the order in which their keys were inserted, and that order is
// the order of the text.
//
// Text rules shared by every style:
// - "{" entries "}" and "[" items "]"; ", " between entries or items, ": " between a key and its value;
//   an empty map is "{}", an empty list "[]".
// - Whole numbers in decimal (signed and unsigned 64-bit). Reals in the shortest form that reads back to
//   the same double (FormatReal): "120.0", "0.1", "0.0001", "1e-05", "1e+16", "1.5e+16", "-0.0".
// - true, false, null.
// - Texts between double quotes; the quote and the backslash as \" and \\; backspace, form feed, line
//   feed, carriage return and tab as \b \f \n \r \t; the other control characters U+0000..U+001F as
//   \u00xx (lower-case hex). Other characters are written as UTF-8 (or as \u escapes in the ASCII
//   style). A text with ill-formed UTF-8 is written with U+FFFD in place of each ill-formed sequence,
//   so that the written text always reads back.
// - Binary and discarded values cannot be written: VxJsonWriteError.
//
// Styles:
// - JsonSavedText: one line, non-ASCII as UTF-8; a real that is NaN or infinite is refused with
//   VxJsonWriteError (the reader cannot read it back). Saved files, blobs and texts that are compared
//   use it.
// - JsonIndentedText: four spaces per level, every entry and item on a line of its own; the separator
//   ", " is followed by the line break (so such lines end in a space); the closing bracket stands on
//   its own line at the opening line's indent; no line break after the last bracket. Non-finite reals
//   as NaN, Infinity, -Infinity.
// - JsonPayloadText: one line; every character outside printable ASCII (32..126) as \uXXXX, a
//   character above U+FFFF as its UTF-16 surrogate pair; non-finite reals as NaN, Infinity, -Infinity.
//   The request payload of the server client and the check text of POST answers.
// - JsonDisplayText: the display text of GET answers: texts between single quotes (double quotes
//   when the text holds a single quote and no double quote); a backslash before the enclosing quote
//   and before a backslash; \n \r \t; other hidden characters (controls, format characters,
//   private-use and unassigned code points, separators other than the space) as \xhh up to U+00FF,
//   \uhhhh up to U+FFFF, \Uhhhhhhhh above; reals as in JSON but inf, -inf, nan; True, False, None.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using VxJson = nlohmann::ordered_json;

// A value that the chosen style cannot write. Raised before anything leaves the writer.
class VxJsonWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class VxJsonNonFinite {
  Refuse,   // NaN and infinities raise VxJsonWriteError
  Literal,  // written NaN, Infinity, -Infinity
};

struct VxJsonStyle {
  bool mIndented = false;   // four spaces per level, one entry per line
  bool mAsciiOnly = false;  // every character outside 32..126 as a \u escape
  VxJsonNonFinite mNonFinite = VxJsonNonFinite::Refuse;
};

// The JSON text of a value in the given style.
std::string WriteJsonText(const VxJson& aValue, const VxJsonStyle& aStyle);
// The same, appended to aOut (which keeps what was appended before a VxJsonWriteError).
void AppendJsonText(std::string& aOut, const VxJson& aValue, const VxJsonStyle& aStyle);
// One text as JsonSavedText writes it (between quotes, escaped, ill-formed UTF-8 replaced), appended.
void AppendSavedJsonString(std::string& aOut, std::string_view aText);

// Receives a text in pieces, in order; a piece is valid only during the call.
using VxTextPieces = std::function<void(std::string_view aPiece)>;
// The JSON text of a value in the given style, handed on in pieces of some kilobytes, so that a large
// text (a hash of it, say) never has to be held whole. A value the style cannot write raises
// VxJsonWriteError, possibly after earlier pieces were handed on.
void WriteJsonTextPieces(const VxJson& aValue, const VxJsonStyle& aStyle, const VxTextPieces& aPieces);

// Saved (and compared) text: one line, UTF-8, non-finite reals refused.
std::string JsonSavedText(const VxJson& aValue);
// Indented, human-readable text (JSON files).
std::string JsonIndentedText(const VxJson& aValue);
// ASCII-only one-line text (request payloads and the check text of their answers).
std::string JsonPayloadText(const VxJson& aValue);
// Display text of GET answers (see above).
std::string JsonDisplayText(const VxJson& aValue);
// JsonPayloadText and JsonDisplayText in pieces (see WriteJsonTextPieces).
void JsonPayloadTextPieces(const VxJson& aValue, const VxTextPieces& aPieces);
void JsonDisplayTextPieces(const VxJson& aValue, const VxTextPieces& aPieces);

// ---------------------------------------------------------------------------------------------
// Reading

// A load that cannot go on: bad text, a missing key, a value of the wrong type, a back-reference
// that names no loaded object (or one of another class), a number out of range. The readers of saved
// data catch it and turn it into their own error codes; the object being loaded must then be dropped
// (load into a fresh object and hand it over only on success).
class VxLoadError : public std::runtime_error {
 public:
  enum class Kind {
    BadText,       // not JSON, ill-formed UTF-8, nested too deeply, a number out of range
    MissingKey,    // a required key is absent (key() names it)
    WrongType,     // a value of another type than required (key() names it when known)
    BadReference,  // a "SID" that names no loaded object, or one of another class
    BadNumber,     // a real that is NaN or infinite
  };
  VxLoadError(Kind aKind, std::string aKey, const std::string& aMessage)
      : std::runtime_error(aMessage), mKind(aKind), mKey(std::move(aKey)) {}
  Kind kind() const { return mKind; }
  const std::string& key() const { return mKey; }

 private:
  Kind mKind;
  std::string mKey;
};

// Parses one JSON text with VxJsonReader (VxJsonReader.h: strict JSON and UTF-8, a leading byte-order
// mark skipped). Lists and maps may nest at most aMaxDepth levels; VxJsonReader.h has an overload
// with every limit. Any defect raises VxLoadError with kind BadText.
VxJson ParseJsonText(std::string_view aText, std::size_t aMaxDepth = 256);

// Typed access to the entries of a map. Each raises VxLoadError naming the key when aMap is not a
// map (WrongType), the key is absent (MissingKey) or the value has another type (WrongType).
const VxJson& NeedJsonKey(const VxJson& aMap, std::string_view aKey);
// A whole number that fits int64 (not a real, not a truth value).
std::int64_t ReadJsonInt(const VxJson& aMap, std::string_view aKey);
// A whole number, as ReadJsonInt reads it, in aLow..aHigh; a value outside the range also raises
// VxLoadError (WrongType) naming the key.
std::int64_t VxReadRangedInt(const VxJson& aMap, std::string_view aKey, std::int64_t aLow, std::int64_t aHigh);
// Any number, as a double; NaN and infinities raise BadNumber.
double ReadJsonReal(const VxJson& aMap, std::string_view aKey);
bool ReadJsonBool(const VxJson& aMap, std::string_view aKey);
std::string ReadJsonText(const VxJson& aMap, std::string_view aKey);
const VxJson& ReadJsonMap(const VxJson& aMap, std::string_view aKey);
const VxJson& ReadJsonList(const VxJson& aMap, std::string_view aKey);
