/*
 * Pins down the exact text that a JSON value is written as, and which texts and values are
 * refused. One value is written in the saved, payload, display and indented styles and compared
 * with literal strings, then large values are written in pieces and compared with the whole text.
 * Saved and payload text is read back through the parser to show that numbers keep their kinds and
 * strings their characters. The last tests cover refused texts and the typed reads, whose errors
 * must carry the right kind and key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "VxJsonText.h"

namespace {

// JSON has no literal for these two values, so they reach the writers only from values built in
// code.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct TextCase {
  const char* name;
  VxJson value;
  std::string saved;    // one-line saved text
  std::string payload;  // ASCII-only request text
  std::string display;  // display text
};

// The result is a map whatever the entries are, whereas nlohmann's brace form chooses between map
// and list by looking at its contents. Entries keep the order given, and a repeated key would keep
// its first place with the last value.
VxJson Map(std::initializer_list<std::pair<std::string, VxJson>> aEntries) {
  VxJson map = VxJson::object();
  for (const auto& [k, v] : aEntries) map[k] = v;
  return map;
}

// Display text uses single quotes and changes to double quotes for a text that holds a single
// quote but no double one. With both kinds it stays with single quotes and escapes the inner ones.
// Ill-formed bytes become U+FFFD in all three styles, one for each byte in the cut-off case: E6 BC
// gives two.
TEST(JsonText, StylesTable) {
  const std::vector<TextCase> cases = {
      {"zero", 0, "0", "0", "0"},
      {"negative", -5, "-5", "-5", "-5"},
      {"int64 min", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", "-9223372036854775808",
       "-9223372036854775808"},
      {"uint64 max", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615", "18446744073709551615",
       "18446744073709551615"},
      {"real 120", 120.0, "120.0", "120.0", "120.0"},
      {"real 0.1", 0.1, "0.1", "0.1", "0.1"},
      {"real 1e16", 1e16, "1e+16", "1e+16", "1e+16"},
      {"real 1.5e16", 1.5e16, "1.5e+16", "1.5e+16", "1.5e+16"},
      {"real 1e15", 1e15, "1000000000000000.0", "1000000000000000.0", "1000000000000000.0"},
      {"real 1e-7", 1e-7, "1e-07", "1e-07", "1e-07"},
      {"real 2.5e-7", 2.5e-7, "2.5e-07", "2.5e-07", "2.5e-07"},
      {"real 1e-5", 1e-5, "1e-05", "1e-05", "1e-05"},
      {"real 0.0001", 0.0001, "0.0001", "0.0001", "0.0001"},
      {"negative zero", -0.0, "-0.0", "-0.0", "-0.0"},
      {"true", true, "true", "true", "True"},
      {"false", false, "false", "false", "False"},
      {"null", nullptr, "null", "null", "None"},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")", R"('a"b\\c')"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")", R"("\b\f\n\r\t")", R"('\x08\x0c\n\r\t')"},
      {"other controls", std::string("\x01\x1f", 2), R"("\u0001\u001f")", R"("\u0001\u001f")", R"('\x01\x1f')"},
      {"nul", std::string("a\0b", 3), R"("a\u0000b")", R"("a\u0000b")", R"('a\x00b')"},
      {"delete", "\x7f", "\"\x7f\"", R"("\u007f")", R"('\x7f')"},
      {"non-ASCII", "é漢", "\"é漢\"", R"("\u00e9\u6f22")", "'é漢'"},
      {"above U+FFFF", "\U0001F600", "\"\U0001F600\"", R"("\ud83d\ude00")", "'\U0001F600'"},
      {"hidden characters", "\u00a0\u200b\ue000\u2028", "\"\u00a0\u200b\ue000\u2028\"", R"("\u00a0\u200b\ue000\u2028")",
       R"('\xa0\u200b\ue000\u2028')"},
      {"unassigned plane 16", "\U0010FFFF", "\"\U0010FFFF\"", R"("\udbff\udfff")", R"('\U0010ffff')"},
      {"ill-formed UTF-8",
       "a\xff"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\"",
       R"("a\ufffdb")",
       "'a\xEF\xBF\xBD"
       "b'"},
      {"sequence cut off at the end, C1 control", "a\xe6\xbc\xc2\x85", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\xc2\x85\"",
       R"("a\ufffd\ufffd\u0085")", "'a\xEF\xBF\xBD\xEF\xBF\xBD\\x85'"},
      {"single quote", "it's", R"("it's")", R"("it's")", R"("it's")"},
      {"both quotes", "it's \"x\"", R"("it's \"x\"")", R"("it's \"x\"")", R"('it\'s "x"')"},
      {"empty map", VxJson::object(), "{}", "{}", "{}"},
      {"empty list", VxJson::array(), "[]", "[]", "[]"},
      {"nested lists", VxJson::parse("[[1, [2, []]], {}, [[]]]"), "[[1, [2, []]], {}, [[]]]",
       "[[1, [2, []]], {}, [[]]]", "[[1, [2, []]], {}, [[]]]"},
      {"key order kept", Map({{"z", 1}, {"a", 2}, {"m", Map({{"y", 1}, {"b", 2}})}}),
       R"({"z": 1, "a": 2, "m": {"y": 1, "b": 2}})", R"({"z": 1, "a": 2, "m": {"y": 1, "b": 2}})",
       "{'z': 1, 'a': 2, 'm': {'y': 1, 'b': 2}}"},
      {"escaped key", Map({{"k\u00e9\n", 1}}), "{\"k\u00e9\\n\": 1}", R"({"k\u00e9\n": 1})", "{'k\u00e9\\n': 1}"},
      // The answer data of the server protocol's example, in every style.
      {"answer data",
       Map({{"a", "b c"},
            {"n", 100},
            {"f", 100.0},
            {"t", true},
            {"z", nullptr},
            {"l", VxJson::array({nullptr, 1})},
            {"u", "é"}}),
       R"({"a": "b c", "n": 100, "f": 100.0, "t": true, "z": null, "l": [null, 1], "u": "é"})",
       R"({"a": "b c", "n": 100, "f": 100.0, "t": true, "z": null, "l": [null, 1], "u": "\u00e9"})",
       "{'a': 'b c', 'n': 100, 'f': 100.0, 't': True, 'z': None, 'l': [None, 1], 'u': 'é'}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonSavedText(c.value), c.saved);
    EXPECT_EQ(JsonPayloadText(c.value), c.payload);
    EXPECT_EQ(JsonDisplayText(c.value), c.display);
  }
}

TEST(JsonText, NonFiniteRealsPerStyle) {
  // The literal is shared by payload and indented text, while display text has its own spelling in
  // small letters.
  struct Case {
    double value;
    const char* literal;
    const char* display;
  };
  for (const Case& c : {Case{kNaN, "NaN", "nan"}, Case{kInf, "Infinity", "inf"}, Case{-kInf, "-Infinity", "-inf"}}) {
    SCOPED_TRACE(c.literal);
    // The number sits inside a list inside a map, so the refusal of the saved style has to come
    // from deep within the value. Saved text must be readable again, and the parser refuses NaN
    // and Infinity.
    const VxJson nested = Map({{"BB1", VxJson::array({1, c.value})}});
    EXPECT_THROW(JsonSavedText(nested), VxJsonWriteError);
    EXPECT_EQ(JsonPayloadText(c.value), c.literal);
    EXPECT_EQ(JsonIndentedText(c.value), c.literal);
    EXPECT_EQ(JsonDisplayText(c.value), c.display);
  }
}

TEST(JsonText, BinaryValuesCannotBeWritten) {
  // Binary is a kind that nlohmann's values can hold but JSON text cannot express. All four styles
  // raise, including those that have a spelling for NaN.
  const VxJson value = Map({{"a", VxJson::binary({1, 2, 3})}});
  EXPECT_THROW(JsonSavedText(value), VxJsonWriteError);
  EXPECT_THROW(JsonIndentedText(value), VxJsonWriteError);
  EXPECT_THROW(JsonPayloadText(value), VxJsonWriteError);
  EXPECT_THROW(JsonDisplayText(value), VxJsonWriteError);
}

TEST(JsonText, TextInPiecesIsTheWholeTextInBoundedPieces) {
  // About 300 KB in every style: maps and lists of numbers, reals, texts with escapes and non-ASCII.
  VxJson value = VxJson::array();
  for (int i = 0; i < 3000; ++i) {
    value.push_back(Map({{"n", i},
                         {"r", i / 7.0},
                         {"t", "K\u212a \u0130 \"q\" it's \t" + std::to_string(i)},
                         {"l", VxJson::array({nullptr, true, -i})}}));
  }
  // The default style, an indented one and an ASCII-only one are covered. The default raises on
  // NaN, as the end of this test shows.
  const VxJsonStyle styles[] = {VxJsonStyle{}, VxJsonStyle{true, false, VxJsonNonFinite::Literal},
                                VxJsonStyle{false, true, VxJsonNonFinite::Literal}};
  for (const VxJsonStyle& style : styles) {
    SCOPED_TRACE(std::to_string(style.mIndented) + std::to_string(style.mAsciiOnly));
    std::string joined;
    std::size_t pieces = 0;
    // Each piece must be non-empty and shorter than 32768 bytes. About 300 KB then takes some ten
    // pieces, so the later check for more than 5 shows that the text was really divided. The
    // pieces are copied as they arrive, so the test does not rely on a view after its call.
    WriteJsonTextPieces(value, style, [&](std::string_view aPiece) {
      EXPECT_FALSE(aPiece.empty());
      EXPECT_LT(aPiece.size(), 32768u);
      joined += aPiece;
      ++pieces;
    });
    // Equality with the text written in one go shows that no byte is lost, repeated or out of
    // order where one piece ends and the next begins.
    EXPECT_EQ(joined, WriteJsonText(value, style));
    EXPECT_GT(pieces, 5u);
  }
  std::string payload;
  JsonPayloadTextPieces(value, [&](std::string_view aPiece) { payload += aPiece; });
  EXPECT_EQ(payload, JsonPayloadText(value));
  std::string display;
  JsonDisplayTextPieces(value, [&](std::string_view aPiece) { display += aPiece; });
  EXPECT_EQ(display, JsonDisplayText(value));
  // A small value is one piece; a value the style cannot write raises.
  std::vector<std::string> small;
  JsonPayloadTextPieces(Map({{"a", 1}}), [&](std::string_view aPiece) { small.emplace_back(aPiece); });
  EXPECT_EQ(small, std::vector<std::string>{"{\"a\": 1}"});
  EXPECT_THROW(WriteJsonTextPieces(VxJson::array({1, kNaN}), VxJsonStyle{}, [](std::string_view) {}), VxJsonWriteError);
}

TEST(JsonText, IndentedLayout) {
  struct Case {
    VxJson value;
    std::string text;
  };
  // Each level is indented by four spaces, and the comma is followed by a space before the line
  // break, so entries end in ", \n". Empty maps and lists stay on one line as {} and [].
  const std::vector<Case> cases = {
      {Map({{"a", 1}, {"b", VxJson::array({1, 2})}}),
       "{\n    \"a\": 1, \n    \"b\": [\n        1, \n        2\n    ]\n}"},
      {Map({{"z", 1}, {"a", 2}}), "{\n    \"z\": 1, \n    \"a\": 2\n}"},
      {Map({{"e", VxJson::object()}, {"l", VxJson::array()}}), "{\n    \"e\": {}, \n    \"l\": []\n}"},
      {VxJson::object(), "{}"},
      {5, "5"},
      {Map({{"t", "é漢\t"}}), "{\n    \"t\": \"é漢\\t\"\n}"},
      {VxJson::array({Map({{"x", 0.5}})}), "[\n    {\n        \"x\": 0.5\n    }\n]"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonIndentedText(c.value), c.text);
}

TEST(JsonText, SavedTextReadsBackWithNumberKinds) {
  // The reals are hard to write without loss: 0.1 + 0.2 needs 17 digits (0.30000000000000004),
  // 5e-324 is the least positive double and 1.7976931348623157e308 the greatest.
  VxJson value = Map({{"BB1", 120.0},
                      {"TS1", 128},
                      {"big", std::numeric_limits<std::uint64_t>::max()},
                      {"reals", VxJson::array({0.1 + 0.2, 5e-324, 1.7976931348623157e308, -0.0, 1e16, 1e-7})},
                      {"text", "é漢 \"q\" \\ \t \x01 \U0001F600"}});
  const VxJson back = ParseJsonText(JsonSavedText(value));
  // This comparison alone is too weak, as == finds 120 equal to 120.0 and 0.0 equal to -0.0. The
  // lines after it check the kinds and the sign.
  EXPECT_EQ(back, value);
  EXPECT_TRUE(back["BB1"].is_number_float());
  // is_number_integer() holds for signed and unsigned numbers alike, so it does not matter which
  // of the two the parser picks for 128.
  EXPECT_TRUE(back["TS1"].is_number_integer());
  EXPECT_TRUE(std::signbit(back["reals"][3].get<double>()));
  EXPECT_EQ(JsonSavedText(back), JsonSavedText(value));
  EXPECT_EQ(ParseJsonText(JsonPayloadText(value)), value);
}

TEST(JsonText, ParseRefusesBadText) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"a\": }"},
      {"empty", ""},
      {"trailing garbage", "{} x"},
      {"ill-formed UTF-8", "{\"a\": \"\xff\"}"},
      {"lone surrogate escape", "{\"a\": \"\\ud800\"}"},
      {"NaN literal", "{\"a\": NaN}"},
      {"Infinity literal", "[Infinity]"},
      {"real overflow", "[1e400]"},
      {"too deep", std::string(300, '[') + std::string(300, ']')},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    try {
      ParseJsonText(text);
      // Reached only if the parser accepted the text; the test then fails under the name given by
      // the trace.
      ADD_FAILURE() << "parsed";
    } catch (const VxLoadError& e) {
      EXPECT_EQ(e.kind(), VxLoadError::Kind::BadText);
    }
  }
  // Brackets inside texts do not count as nesting.
  EXPECT_NO_THROW(ParseJsonText("[\"" + std::string(300, '[') + "\\\"\"]"));
  EXPECT_NO_THROW(ParseJsonText(std::string(256, '[') + std::string(256, ']')));
  EXPECT_EQ(ParseJsonText("\xEF\xBB\xBF{\"a\": 1}"), Map({{"a", 1}}));
}

TEST(JsonText, TypedReads) {
  // "u" is the largest unsigned 64-bit number and does not fit the signed result of ReadJsonInt(),
  // so it is refused below as a wrong type. "ri" is a whole number that a read of a real must
  // accept.
  const VxJson map = ParseJsonText(
      R"({"i": 7, "u": 18446744073709551615, "r": 2.5, "ri": 3, "b": true, "t": "x", "m": {}, "l": [], "n": null})");
  EXPECT_EQ(ReadJsonInt(map, "i"), 7);
  EXPECT_DOUBLE_EQ(ReadJsonReal(map, "r"), 2.5);
  EXPECT_DOUBLE_EQ(ReadJsonReal(map, "ri"), 3.0);
  EXPECT_TRUE(ReadJsonBool(map, "b"));
  EXPECT_EQ(ReadJsonText(map, "t"), "x");
  EXPECT_TRUE(ReadJsonMap(map, "m").is_object());
  EXPECT_TRUE(ReadJsonList(map, "l").is_array());

  // The key is checked twice: as the error's key() and as part of its message, so a message
  // without the key fails the test.
  struct Bad {
    const char* key;
    std::function<void()> read;
    VxLoadError::Kind kind;
  };
  // Built by hand, since the parser would refuse NaN. It separates the two refusals of a real: a
  // text is a wrong type, while NaN has the right type but is a bad number.
  const VxJson nanMap = Map({{"r", kNaN}});
  const std::vector<Bad> bad = {
      {"missing", [&] { ReadJsonInt(map, "missing"); }, VxLoadError::Kind::MissingKey},
      {"r", [&] { ReadJsonInt(map, "r"); }, VxLoadError::Kind::WrongType},
      {"b", [&] { ReadJsonInt(map, "b"); }, VxLoadError::Kind::WrongType},
      {"u", [&] { ReadJsonInt(map, "u"); }, VxLoadError::Kind::WrongType},
      {"t", [&] { ReadJsonReal(map, "t"); }, VxLoadError::Kind::WrongType},
      {"r", [&] { ReadJsonReal(nanMap, "r"); }, VxLoadError::Kind::BadNumber},
      {"i", [&] { ReadJsonBool(map, "i"); }, VxLoadError::Kind::WrongType},
      {"n", [&] { ReadJsonText(map, "n"); }, VxLoadError::Kind::WrongType},
      {"l", [&] { ReadJsonMap(map, "l"); }, VxLoadError::Kind::WrongType},
      {"m", [&] { ReadJsonList(map, "m"); }, VxLoadError::Kind::WrongType},
      {"i", [&] { ReadJsonInt(VxJson::array({1}), "i"); }, VxLoadError::Kind::WrongType},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.key);
    try {
      c.read();
      ADD_FAILURE() << "read";
    } catch (const VxLoadError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.key(), c.key);
      EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
  }
}

}  // namespace
