// The JSON reader: the same value as nlohmann's parser (kinds of numbers, key order, repeated keys)
// for every text that parser accepts within the nesting limit, and a refusal for every text it
// refuses; the same results when the text arrives in parts of any size; the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "VxJsonReader.h"

namespace {

// Equal values of equal kinds, maps in the same order, reals bit for bit.
bool SameValue(const VxJson& a, const VxJson& b) {
  // nlohmann's own == finds the numbers 1 and 1.0 equal, so the kinds are compared first. Without
  // this line a whole number read as a real would pass as agreement.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case VxJson::value_t::object: {
      const auto& x = a.get_ref<const VxJson::object_t&>();
      const auto& y = b.get_ref<const VxJson::object_t&>();
      if (x.size() != y.size()) return false;
      // Both maps are walked in step, so {"a": 1, "b": 2} and {"b": 2, "a": 1} count as different.
      // The size check before the loop keeps j from running past the end of the second map.
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
      }
      return true;
    }
    case VxJson::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameValue(a[i], b[i])) return false;
      }
      return true;
    }
    case VxJson::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      // 0.0 == -0.0 holds for doubles, so the sign is compared apart from the value. This is what
      // tells "-0.0" from "0.0" among the test numbers.
      return x == y && std::signbit(x) == std::signbit(y);
    }
    default:
      return a == b;
  }
}

// The nesting of a text as brackets outside strings count it.
bool NestingWithin(std::string_view aText, std::size_t aLimit) {
  // This runs before nlohmann's parser and on texts that may not be JSON at all, so it must cope
  // with unbalanced brackets and strings that do not end. It counts brackets and leaves all other
  // errors to the parser.
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The limit itself is allowed: with aLimit 256 the 256th open bracket passes and the 257th
      // ends the walk with false.
      if (++depth > aLimit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closing bracket at depth 0 is ignored, because depth is unsigned and would wrap to a
      // huge value, making the next opening bracket misjudged. The parser refuses such a text
      // later.
      --depth;
    }
  }
  return true;
}

// nlohmann's parser with the nesting limit: the reference.
std::optional<VxJson> Reference(const std::string& aText) {
  // The 256 has to match the default depth limit of the reader. If that default changes, this
  // number and the deep texts in the chosen-texts test must change with it.
  if (!NestingWithin(aText, 256)) return std::nullopt;
  try {
    // A number too large for a double, such as 1e999, also throws here. It is an out_of_range
    // error rather than a parse_error, which is why the handler catches the common base class of
    // nlohmann's exceptions.
    return VxJson::parse(aText);
  } catch (const VxJson::exception&) {
    return std::nullopt;
  }
}

// Hands a text over in parts of random sizes.
// Hands the text over in parts of random lengths up to aMaxPart: appended, or (aInPlace) written where
// the reader wants it.
class PartedSource : public VxTextSource {
 public:
  // The seed fixes where the text is cut, so a failing text with the same seed and part size is
  // cut the same way again. aMaxPart must be at least 1, as the part sizes are taken modulo it.
  PartedSource(std::string aText, unsigned aSeed, std::size_t aMaxPart, bool aInPlace = false)
      : mText(std::move(aText)), mRng(aSeed), mMaxPart(aMaxPart), mInPlace(aInPlace) {}
  bool AppendNext(std::string& aOut) override {
    if (mPos >= mText.size()) return false;
    // The size lies between 1 and mMaxPart, so a part is not empty while text remains. With
    // mMaxPart 3 the sizes are 1, 2 and 3.
    const std::size_t size = 1 + mRng() % mMaxPart;
    // append() stops at the end of mText by itself, while mPos still advances by the full size and
    // may pass the end. The test for the end therefore uses >= and not ==.
    aOut.append(mText, mPos, size);
    mPos += size;
    return true;
  }
  // 0 selects AppendNext(); any other value is the room the source wants for WriteNext(), which
  // checks that it was offered exactly that much.
  std::size_t PartBytes() const override { return mInPlace ? mMaxPart : 0; }
  std::size_t WriteNext(char* aAt, std::size_t aRoom) override {
    EXPECT_EQ(aRoom, mMaxPart);
    // Here the size is cut to what remains, since the return value must be the count of bytes
    // written. It also keeps mPos from passing the end, where the unsigned difference would wrap.
    // Once the text is used up the result is 0, which marks the end.
    const std::size_t size = std::min<std::size_t>(1 + mRng() % mMaxPart, mText.size() - mPos);
    mText.copy(aAt, size, mPos);
    mPos += size;
    return size;
  }

 private:
  std::string mText;
  std::size_t mPos = 0;
  std::mt19937 mRng;
  std::size_t mMaxPart;
  bool mInPlace;
};

std::optional<VxJson> ReadParted(const std::string& aText, unsigned aSeed, std::size_t aMaxPart, bool aInPlace) {
  try {
    PartedSource source(aText, aSeed, aMaxPart, aInPlace);
    VxJsonReader reader(source, VxJsonLimits{});
    VxJson value = reader.ReadValue();
    // Finish() follows the value so that a text like "[1]x" is refused although a whole value
    // stands at its start.
    reader.Finish();
    return value;
  } catch (const VxLoadError& e) {
    // A refusal must be of this one kind. An exception of another type is not caught here and
    // fails the test that called.
    EXPECT_EQ(e.kind(), VxLoadError::Kind::BadText);
    return std::nullopt;
  }
}

// The reader agrees with the reference on the text, whole and in parts.
void ExpectAgreement(const std::string& aText, unsigned aSeed = 1) {
  const std::optional<VxJson> reference = Reference(aText);
  std::optional<VxJson> whole;
  try {
    whole = ParseJsonText(aText);
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.kind(), VxLoadError::Kind::BadText);
  }
  // This must be an ASSERT, because the comparison below dereferences both values. It leaves this
  // function alone, so the caller's loop still goes on to its next text.
  ASSERT_EQ(reference.has_value(), whole.has_value()) << aText;
  if (reference) {
    EXPECT_TRUE(SameValue(*reference, *whole)) << aText;
  }
  for (const bool inPlace : {false, true}) {
    // Parts of up to 1 byte are exactly 1 byte long and so cut inside numbers, escapes, keywords
    // and multi-byte characters alike. Together with the two ways of handing over, a text is read
    // six times in parts.
    for (const std::size_t maxPart : {std::size_t{1}, std::size_t{3}, std::size_t{17}}) {
      const std::optional<VxJson> parted = ReadParted(aText, aSeed, maxPart, inPlace);
      ASSERT_EQ(reference.has_value(), parted.has_value())
          << aText << " in parts of up to " << maxPart << (inPlace ? ", written in place" : "");
      if (reference) {
        EXPECT_TRUE(SameValue(*reference, *parted)) << aText;
      }
    }
  }
}

// Builds random valid JSON by following the grammar: Value() calls itself for the items of lists
// and maps, and the private methods supply the leaves from fixed tables. All choices come from one
// generator, so calls change the results of those after them.
class RandomJson {
 public:
  explicit RandomJson(unsigned aSeed) : mRng(aSeed) {}

  std::string Value(int aDepth) {
    // From depth 5 on only cases 0 to 3 can be picked, and none of them calls Value() again, so
    // the recursion ends and nesting stays far below the reader's limit. Numbers and texts stand
    // in two cases each, which makes them twice as likely as a list or a map.
    switch (Pick(aDepth > 4 ? 4 : 7)) {
      case 0:
        return Number();
      case 1:
        return Text();
      case 2:
        return std::vector<const char*>{"true", "false", "null"}[Pick(3)];
      case 3:
        return Number();
      case 4:
        return Text();
      case 5: {
        std::string s = "[" + Space();
        const int n = Pick(5);
        // The comma goes before each item but the first, so the undamaged text has no trailing
        // comma. With n = 0 the result is an empty list, possibly with blanks between its
        // brackets.
        for (int i = 0; i < n; ++i) s += (i ? "," + Space() : "") + Value(aDepth + 1) + Space();
        return s + "]";
      }
      default: {
        std::string s = "{" + Space();
        const int n = Pick(5);
        for (int i = 0; i < n; ++i) {
          s += (i ? "," + Space() : "") + Key() + Space() + ":" + Space() + Value(aDepth + 1) + Space();
        }
        return s + "}";
      }
    }
  }

  // aCount must be above 0, since it is a divisor. The tables below are picked from with their
  // length written as a number, so adding an entry without raising that number leaves the new
  // entry unused.
  int Pick(int aCount) { return static_cast<int>(mRng() % static_cast<unsigned>(aCount)); }

 private:
  std::string Space() {
    static const char* const kSpaces[] = {"", "", " ", "\n", "\t ", "\r\n"};
    return kSpaces[Pick(6)];
  }

  std::string Key() {
    // "a" is listed twice, so it comes up in a third of the picks and maps often repeat a key. The
    // repeats exercise the rule that a key keeps its first place and takes its last value.
    static const char* const kKeys[] = {"\"a\"", "\"b\"", "\"status\"", "\"\"", "\"\\u00e9\"", "\"a\""};
    return kKeys[Pick(6)];
  }

  std::string Text() {
    static const char* const kFragments[] = {"a",
                                             " ",
                                             "\\\"",
                                             "\\\\",
                                             "\\/",
                                             "\\b",
                                             "\\f",
                                             "\\n",
                                             "\\r",
                                             "\\t",
                                             "\\u0000",
                                             "\\u00E9",
                                             "\\u20ac",
                                             "\\ud83c\\udfb5",
                                             "\xc3\xa9",
                                             "\xe2\x82\xac",
                                             "\xf0\x9f\x8e\xb5",
                                             "\x7f",
                                             ": None",
                                             "\\u212A"};
    std::string s = "\"";
    const int n = Pick(6);
    for (int i = 0; i < n; ++i) s += kFragments[Pick(20)];
    return s + "\"";
  }

  std::string Number() {
    // Many entries sit on either side of a change of kind. 9223372036854775807 is the largest
    // signed 64-bit number, 9223372036854775808 fits only unsigned, and 18446744073709551616 fits
    // neither and becomes a real. At the small end 5e-324 is the least positive double, while
    // 1e-400 falls to zero and -1e-400 to negative zero.
    static const char* const kNumbers[] = {"0",
                                           "-0",
                                           "7",
                                           "-7",
                                           "100",
                                           "9223372036854775807",
                                           "-9223372036854775808",
                                           "9223372036854775808",
                                           "18446744073709551615",
                                           "18446744073709551616",
                                           "-9223372036854775809",
                                           "123456789012345678901234567890",
                                           "0.0",
                                           "-0.0",
                                           "1.5",
                                           "100.0",
                                           "1e5",
                                           "1E5",
                                           "1e+16",
                                           "2.5e-07",
                                           "1.2345678901234568e+17",
                                           "5e-324",
                                           "1e-400",
                                           "-1e-400",
                                           "4.9406564584124654e-324",
                                           "1.7976931348623157e308",
                                           "0.1",
                                           "3.141592653589793",
                                           "1E-5",
                                           "12.50"};
    return kNumbers[Pick(30)];
  }

  std::mt19937 mRng;
};

}  // namespace

TEST(JsonReader, AgreesWithNlohmannOnChosenTexts) {
  // No outcome is written down here; the reference decides whether a text is accepted. The raw
  // byte cases cover overlong UTF-8 (C0 AF), an encoded surrogate (ED A0 80), a code point above
  // U+10FFFF (F4 90 80 80) and a sequence cut short (E2 82). The numbers include overflow, which
  // is refused, and underflow such as 1e-999, which reads as zero.
  const char* const texts[] = {
      R"({"data": {"a": 1}, "response": "x"})",
      "\xEF\xBB\xBF{\"a\": 1}",  // byte-order mark
      "\xEF\xBB{\"a\": 1}",
      R"({"a": 1, "b": 2, "a": 3})",  // a repeated key keeps its place and takes the last value
      R"([1, 2, 3,])",
      R"({"a": 1,})",
      R"([01])",
      R"([1.])",
      R"([.5])",
      R"([+1])",
      R"([1e])",
      R"([-])",
      R"([1e999])",
      R"([-1e999])",
      R"([1e-999])",
      R"(["\ud800"])",
      R"(["\udc00"])",
      R"(["\ud800\u0041"])",
      R"(["\x"])",
      "[\"a\tb\"]",
      "[\"\xC0\xAF\"]",
      "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]",
      "[\"\xE2\x82\"]",
      R"([tru])",
      R"([nul])",
      R"([true false])",
      "",
      " ",
      "[] []",
      R"({"a" 1})",
      R"({1: 2})",
      "[1]x",
      R"(NaN)",
      R"([Infinity])",
      "\"unterminated",
      R"(["\u12"])",
      "123",
      "\"\"",
      "null",
  };
  for (const char* text : texts) ExpectAgreement(text);

  // 256 opening brackets are exactly at the limit. Wrapped once more, the text has 257, which the
  // reference refuses before nlohmann's parser sees it.
  std::string deep(256, '[');
  deep += std::string(256, ']');
  ExpectAgreement(deep);
  ExpectAgreement("[" + deep + "]");  // one level too deep
}

TEST(JsonReader, AgreesWithNlohmannOnRandomAndDamagedTexts) {
  RandomJson gen(20240611);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = gen.Value(0);
    ExpectAgreement(text, static_cast<unsigned>(i));
    // The same text damaged: a byte removed, inserted or replaced.
    std::string damaged = text;
    // The shortest generated text is one character, such as "0", so Pick() gets a positive count
    // and the position is valid for all three kinds of damage.
    const std::size_t at = static_cast<std::size_t>(gen.Pick(static_cast<int>(damaged.size())));
    // The array has no terminating zero, so sizeof gives exactly the number of bytes to pick from.
    // \x01 is a control character that may not stand raw in a text, and \xC3 begins a two-byte
    // UTF-8 sequence that the next byte rarely completes.
    static const char kBytes[] = {'"', '\\', ',', ':', '[', ']', '{', '}', 'e', '-', '.', '0', ' ', '\x01', '\xC3'};
    switch (gen.Pick(3)) {
      case 0:
        // Removing a byte can empty the text, and it can also leave valid JSON, as when "-7"
        // becomes "7". The damaged text is therefore compared with the reference and not simply
        // expected to fail.
        damaged.erase(at, 1);
        break;
      case 1:
        damaged.insert(at, 1, kBytes[gen.Pick(sizeof kBytes)]);
        break;
      default:
        damaged[at] = kBytes[gen.Pick(sizeof kBytes)];
        break;
    }
    ExpectAgreement(damaged, static_cast<unsigned>(i));
  }
}

TEST(JsonReader, MapsWithManyKeysKeepEachKeysFirstPlaceAndLastValue) {
  // Maps below, at and far beyond the size from which the reader indexes their keys, with keys repeated
  // near and far from their first place, in an order that is neither sorted nor reversed.
  std::mt19937 random(49);
  for (const std::size_t distinct : {1u, 15u, 16u, 17u, 18u, 40u, 3000u}) {
    SCOPED_TRACE(distinct);
    std::string text = "{";
    for (std::size_t i = 0; i < distinct * 2; ++i) {
      // 7919 is a prime greater than all the sizes used, so the first half names each key exactly
      // once. With 17 keys the order starts 0, 14, 11, 8. The second half repeats keys at random.
      const std::size_t key = i < distinct ? (i * 7919) % distinct : random() % distinct;
      if (i > 0) text += ", ";
      text += "\"k" + std::to_string(key) + "\": ";
      // For i = 0, 3, 6 and so on the value is itself a map with a repeated key, which has to come
      // out as {"z": 3, "a": 2}. That checks that the bookkeeping of the outer map and of the
      // inner ones stay apart.
      text += i % 3 == 0 ? "{\"z\": 1, \"a\": 2, \"z\": 3}" : std::to_string(i);
    }
    // "k0" is the first key of all sizes, as i = 0 gives key 0. Its last repeat at the very end
    // must bring the value "last" back to the first place of the map.
    text += ", \"\": 0, \"k0\": \"last\"}";
    ExpectAgreement(text);
  }
}

namespace {

// The value a reader with aLimits makes of aText, or the refusal's message.
std::string Outcome(const std::string& aText, const VxJsonLimits& aLimits) {
  try {
    return JsonSavedText(ParseJsonText(aText, aLimits));
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.kind(), VxLoadError::Kind::BadText);
    // Saved JSON cannot begin with the letter 'r', so this prefix tells a refusal from any value.
    return std::string("refused: ") + e.what();
  }
}

}  // namespace

TEST(JsonReader, LimitsAreCheckedWhileReading) {
  struct Case {
    const char* name;
    std::string text;
    VxJsonLimits limits;
  };
  // Each of these objects changes one limit and leaves the others at their defaults, so a refusal
  // below can be traced to that limit.
  VxJsonLimits text10;
  text10.mMaxTextBytes = 10;
  VxJsonLimits depth3;
  depth3.mMaxDepth = 3;
  VxJsonLimits length4;
  length4.mMaxTextLength = 4;
  VxJsonLimits kept5;
  kept5.mMaxKeptValues = 5;
  const std::vector<Case> atLimit = {
      {"text of 10 bytes", "[1, 2, 34]", text10},
      {"three levels", "[[{\"a\": 1}], []]", depth3},
      {"texts of 4 bytes", "{\"abcd\": \"\\u00e9\\u00e9\"}", length4},
      {"5 values", "[1, [2], {}]", kept5},
  };
  // rfind() with position 0 can match at the start alone, so this is a test for the prefix; npos
  // means the text was accepted.
  for (const auto& c : atLimit) EXPECT_EQ(Outcome(c.text, c.limits).rfind("refused", 0), std::string::npos) << c.name;
  // These go one step past the same limits. The last uses the default limits: "0." with 1023 zeros
  // is 1025 characters, and the accepted number checked after the loop has one zero fewer.
  const std::vector<Case> beyond = {
      {"text of 11 bytes", "[1, 2, 345]", text10},
      {"four levels", "[[{\"a\": []}]]", depth3},
      {"a key of 5 bytes", "{\"abcde\": 1}", length4},
      {"a text of 5 bytes", "[\"\\u00e9\\u00e9x\"]", length4},
      {"6 values", "[1, [2], {}, 3]", kept5},
      {"a number of 1025 characters", "[0." + std::string(1023, '0') + "]", VxJsonLimits{}},
  };
  for (const auto& c : beyond) EXPECT_EQ(Outcome(c.text, c.limits).rfind("refused", 0), 0u) << c.name;
  EXPECT_EQ(Outcome("[0." + std::string(1022, '0') + "]", VxJsonLimits{}), "[0.0]") << "a number of 1024 characters";

  // A source that goes past the text limit is refused as soon as it does, whatever follows.
  PartedSource endless(std::string(1 << 20, ' '), 5, 4096);
  VxJsonReader reader(endless, text10);
  EXPECT_THROW(reader.Peek(), VxLoadError);
}

TEST(JsonReader, CopiesAValueAsItStands) {
  // The brackets and the escaped quote inside "x]}\"" must not end the first copy early. The
  // number is expected as 12.5e3 and not as 12500.0, since the copy is the source text without the
  // blanks around it.
  const std::string text = R"([ {"a": "x]}\"", "b": [1, {"c": []}]} , "t\\" ,12.5e3, true, null,[]])";
  const std::vector<std::string> expected = {
      R"({"a": "x]}\"", "b": [1, {"c": []}]})", R"("t\\")", "12.5e3", "true", "null", "[]"};
  for (const std::size_t maxPart : {std::size_t{1}, std::size_t{4}, std::size_t{1000}}) {
    PartedSource source(text, 9, maxPart);
    VxJsonReader reader(source, VxJsonLimits{});
    reader.EnterList();
    std::vector<std::string> copies;
    // NextItem() comes before each item and the item must be consumed before the next call. When
    // it returns false the list is closed, and Finish() can check that nothing follows.
    while (reader.NextItem()) {
      copies.emplace_back();
      reader.CopyValueText(copies.back());
    }
    reader.Finish();
    EXPECT_EQ(copies, expected) << maxPart;
  }
  // Copies are checked for their brackets only; the nesting limit holds for them too.
  VxJsonLimits shallow;
  shallow.mMaxDepth = 2;
  VxJsonReader deep(std::string_view("[[[1]]]"), shallow);
  // EnterList() uses the first of the two allowed levels. The item is "[[1]]", so its second
  // bracket would be level three and the copy must throw.
  deep.EnterList();
  ASSERT_TRUE(deep.NextItem());
  std::string copy;
  EXPECT_THROW(deep.CopyValueText(copy), VxLoadError);
}

namespace {

// The order counts: a plain map must have exactly these keys in this order, and the number of key
// i is delivered at index i of the values.
constexpr std::string_view kFlatKeys[] = {"ID", "TY1", "NN1"};

// A tail that keeps every item before it away from the end of the text (an item near the end is left
// to the ordinary reads).
const std::string kAwayFromTheEnd = ", \"" + std::string(300, '.') + "\"]";

using FlatValues = std::vector<std::int64_t>;

// Reads the list that comes next as the reader of flat items does: for each item the numbers
// PeekFlatIntMap takes from it, or nothing for an item it leaves to the ordinary reads, which read it
// (into aOthers; the list ends at an item they refuse).
std::vector<std::optional<FlatValues>> ReadFlatList(VxJsonReader& aReader, VxFlatIntMapShape& aShape,
                                                    std::vector<VxJson>* aOthers = nullptr) {
  std::vector<std::optional<FlatValues>> items;
  aReader.EnterList();
  bool more = aReader.NextItem();
  while (more) {
    std::int64_t values[std::size(kFlatKeys)] = {};
    // A length of 0 means the item was not taken. The peek consumes nothing, so ReadValue() can
    // then read the same item from its start. The numbers are used only when the length is above
    // 0.
    const std::size_t length = aReader.PeekFlatIntMap(aShape, values);
    if (length > 0) {
      items.emplace_back(FlatValues(values, values + std::size(kFlatKeys)));
      // SkipPeekedItem() passes the item and also reports whether another follows. It stands in
      // for NextItem() on this path, so the two must not both be called.
      more = aReader.SkipPeekedItem(length);
      continue;
    }
    // The empty entry is added before the read, so an item that turns out to be no JSON still
    // shows up in the result.
    items.emplace_back(std::nullopt);
    try {
      VxJson other = aReader.ReadValue();
      if (aOthers) aOthers->push_back(std::move(other));
    } catch (const VxLoadError&) {
      return items;  // an item that is no JSON ends the list
    }
    more = aReader.NextItem();
  }
  return items;
}

}  // namespace

TEST(JsonReader, PeeksMapsOfWholeNumbersWrittenPlainly) {
  struct Case {
    const char* name;
    std::string item;
    std::optional<std::vector<std::int64_t>> values;
    // A plain map whose numbers stand where the item's characters do: the item is looked at again
    // after it, where the shape remembers where its numbers stood.
    std::string laidOutAlike;
  };
  using Values = FlatValues;
  // Up to 18 digits are taken because any such number fits in 64 bits: 999999999999999999 is below
  // 9223372036854775807. With 19 digits that no longer holds for all numbers, so even
  // 1000000000000000000 is left to the ordinary reads. In the other cases one character differs
  // from the neighbour at the same place, such as the '.' of 1.5 against the 2 of 125.
  const std::vector<Case> cases = {
      {"plain", R"({"ID": 123, "TY1": 1, "NN1": 67})", Values{123, 1, 67}, R"({"ID": 999, "TY1": 5, "NN1": 10})"},
      {"zeros and negatives", R"({"ID": 0, "TY1": -0, "NN1": -45})", Values{0, 0, -45},
       R"({"ID": 7, "TY1": -9, "NN1": -10})"},
      {"7, 8 and 9 digits", R"({"ID": 1234567, "TY1": 12345678, "NN1": -987654321})",
       Values{1234567, 12345678, -987654321}, R"({"ID": 7654321, "TY1": 1, "NN1": 1})"},
      {"18 digits", R"({"ID": 999999999999999999, "TY1": -100000000000000000, "NN1": 5})",
       Values{999999999999999999, -100000000000000000, 5}, R"({"ID": 1, "TY1": 1, "NN1": 1})"},
      {"19 digits", R"({"ID": 1000000000000000000, "TY1": 1, "NN1": 5})", std::nullopt,
       R"({"ID": 100000000000000000, "TY1": 1, "NN1": 5})"},
      {"a leading zero", R"({"ID": 01, "TY1": 1, "NN1": 5})", std::nullopt, R"({"ID": 11, "TY1": 1, "NN1": 5})"},
      {"a leading zero of 8 digits", R"({"ID": 01234567, "TY1": 1, "NN1": 5})", std::nullopt,
       R"({"ID": 11234567, "TY1": 1, "NN1": 5})"},
      {"a lone '-'", R"({"ID": -, "TY1": 1, "NN1": 5})", std::nullopt, R"({"ID": 12, "TY1": 1, "NN1": 5})"},
      {"a '-' where a digit stood", R"({"ID": -1, "TY1": 1, "NN1": 5})", Values{-1, 1, 5},
       R"({"ID": 12, "TY1": 1, "NN1": 5})"},
      {"a digit where a '-' stood", R"({"ID": 12, "TY1": 1, "NN1": 5})", Values{12, 1, 5},
       R"({"ID": -1, "TY1": 1, "NN1": 5})"},
      {"a fraction", R"({"ID": 1, "TY1": 1.5, "NN1": 5})", std::nullopt, R"({"ID": 1, "TY1": 125, "NN1": 5})"},
      {"an exponent", R"({"ID": 1, "TY1": 1, "NN1": 5e2})", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 512})"},
      {"a digit more than before", R"({"ID": 1, "TY1": 10, "NN1": 5})", Values{1, 10, 5},
       R"({"ID": 1, "TY1": 1, "NN1": 5})"},
      {"a text", R"({"ID": 1, "TY1": "1", "NN1": 5})", std::nullopt, R"({"ID": 1, "TY1": 111, "NN1": 5})"},
      {"no space after ':'", R"({"ID":1, "TY1": 1, "NN1": 5})", std::nullopt, R"({"ID": 11, "TY1": 1, "NN1": 5})"},
      {"a space before '}'", R"({"ID": 1, "TY1": 1, "NN1": 5 })", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 52})"},
      {"a space after '{'", R"({ "ID": 1, "TY1": 1, "NN1": 5})", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 5})"},
      {"a newline between entries", "{\"ID\": 1,\n\"TY1\": 1, \"NN1\": 5}", std::nullopt,
       R"({"ID": 1, "TY1": 1, "NN1": 5})"},
      {"keys out of order", R"({"ID": 1, "NN1": 5, "TY1": 1})", std::nullopt, R"({"ID": 1, "TY1": 5, "NN1": 1})"},
      {"a key missing", R"({"ID": 1, "NN1": 5})", std::nullopt, R"({"ID": 1, "TY1": 5, "NN1": 1})"},
      {"a key more", R"({"ID": 1, "TY1": 1, "NN1": 5, "VV1": 100})", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 5})"},
      {"a key of other case", R"({"ID": 1, "TY1": 1, "nN1": 5})", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 5})"},
      {"an escaped key", R"({"ID": 1, "TY\u0031": 1, "NN1": 5})", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 5})"},
      {"a list", R"([1, 1, 5])", std::nullopt, R"({"ID": 1, "TY1": 1, "NN1": 5})"},
  };
  for (const auto& c : cases) {
    {
      const std::string text = "[" + c.item + kAwayFromTheEnd;
      VxJsonReader reader(std::string_view(text), VxJsonLimits{});
      VxFlatIntMapShape shape(kFlatKeys);
      // The shape is new here, so the item is judged without any remembered layout. front() is the
      // item under test; the entries after it come from the closing tail.
      EXPECT_EQ(ReadFlatList(reader, shape).front(), c.values) << c.name;
    }
    const std::string text = "[" + c.laidOutAlike + ", " + c.item + kAwayFromTheEnd;
    VxJsonReader reader(std::string_view(text), VxJsonLimits{});
    VxFlatIntMapShape shape(kFlatKeys);
    const auto items = ReadFlatList(reader, shape);
    // The first map must have been taken, or the shape would have no layout to remember and the
    // second look would repeat the first one.
    EXPECT_NE(items[0], std::nullopt) << c.name << ": " << c.laidOutAlike;
    EXPECT_EQ(items[1], c.values) << c.name << ", after " << c.laidOutAlike;
  }
}

TEST(JsonReader, ReadsListsOfPlainMapsInAnyPartsAsTheOrdinaryReadsDo) {
  struct Case {
    const char* name;
    std::string list;
    // Per item: 'p' for a map taken plainly, 'o' for one left to the ordinary reads (away from the end
    // of the text).
    std::string taken;
  };
  const std::vector<Case> cases = {
      {"numbers of changing lengths",
       R"([{"ID": 1, "TY1": 2, "NN1": 3}, {"ID": 10, "TY1": -2, "NN1": 30}, {"ID": 11, "TY1": -2, "NN1": 30}, )"
       R"({"ID": 999999999999, "TY1": 2, "NN1": 3}, {"ID": 12, "TY1": 2, "NN1": 3}])",
       "ppppp"},
      {"other items between",
       R"([{"ID": 1, "TY1": 2, "NN1": 3}, {"ID": 2, "TY1": 2, "NN1": 3, "X": "a"}, 7, {"ID": 3, "TY1": 2, "NN1": 3}, )"
       R"({"ID": 4, "TY1": 2, "NN1": 3.5}, {"ID": 5, "TY1": 2, "NN1": 3}])",
       "poopop"},
      {"other separators",
       "[{\"ID\": 1, \"TY1\": 2, \"NN1\": 3},{\"ID\": 2, \"TY1\": 2, \"NN1\": 3} ,"
       "\n{\"ID\": 3, \"TY1\": 2, \"NN1\": 3}  , {\"ID\": 4, \"TY1\": 2, \"NN1\": 3} ]",
       "pppp"},
      {"long numbers last",
       R"([{"ID": 1, "TY1": 2, "NN1": 3}, {"ID": 123456789012345678, "TY1": -1234567890123, "NN1": 3}])", "pp"},
      {"one item", R"([{"ID": 1, "TY1": 2, "NN1": 3}])", "p"},
      {"no items", "[]", ""},
  };
  // Builds the map that the ordinary reads would give, with the keys in the order of kFlatKeys, so
  // that items taken plainly can be compared with the reference list.
  const auto plainMap = [](const FlatValues& aValues) {
    VxJson map = VxJson::object();
    for (std::size_t i = 0; i < std::size(kFlatKeys); ++i) map[std::string(kFlatKeys[i])] = aValues[i];
    return map;
  };
  for (const auto& c : cases) {
    // The list as the whole text (its last items end the text), and inside a text that goes on after it.
    for (const bool atTheEnd : {true, false}) {
      const std::string text = atTheEnd ? c.list : "[" + c.list + kAwayFromTheEnd;
      const VxJson reference = ParseJsonText(text);
      const VxJson& list = atTheEnd ? reference : reference[0];
      // 0 stands for the whole text in memory without a source. Writing in place has no meaning
      // there, so that pair is skipped.
      for (const std::size_t maxPart : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
        for (const bool inPlace : {false, true}) {
          if (maxPart == 0 && inPlace) continue;
          const std::string where = std::string(c.name) + (atTheEnd ? " at the end" : "") + ", parts of " +
                                    std::to_string(maxPart) + (inPlace ? " in place" : "");
          // The source and the buffer are declared before the reader and so are destroyed after
          // it. The reader draws on them for as long as it lives, so that order has to stay.
          PartedSource source(text, 3, std::max<std::size_t>(maxPart, 1), inPlace);
          // The whole text in memory of its size, so that a checked build sees any read past its end.
          const auto whole = std::make_unique<char[]>(text.size());
          text.copy(whole.get(), text.size());
          auto reader = maxPart == 0
                            ? std::make_unique<VxJsonReader>(std::string_view(whole.get(), text.size()), VxJsonLimits{})
                            : std::make_unique<VxJsonReader>(source, VxJsonLimits{});
          // When the list is the first item of an outer one, the reader must step into the outer
          // list and onto the item before ReadFlatList() can enter it. After the list, the tail is
          // skipped and the outer list closed before Finish().
          if (!atTheEnd) {
            reader->EnterList();
            ASSERT_TRUE(reader->NextItem());
          }
          VxFlatIntMapShape shape(kFlatKeys);
          std::vector<VxJson> others;
          const auto items = ReadFlatList(*reader, shape, &others);
          if (!atTheEnd) {
            ASSERT_TRUE(reader->NextItem()) << where;
            reader->SkipValue();
            EXPECT_FALSE(reader->NextItem()) << where;
          }
          reader->Finish();
          ASSERT_EQ(items.size(), list.size()) << where;
          std::size_t other = 0;
          std::string taken;
          for (std::size_t i = 0; i < items.size(); ++i) {
            taken += items[i] ? 'p' : 'o';
            // The second index advances for items left to the ordinary reads alone: in "poopop"
            // the values in others belong to items 1, 2 and 4. The comparison is nlohmann's ==,
            // because plainMap() stores signed numbers while parsed ones may be unsigned, and ==
            // compares them by value.
            EXPECT_EQ(items[i] ? plainMap(*items[i]) : others.at(other++), list[i]) << where << ", item " << i;
          }
          // How an item was read is not checked for a list that ends the text, since items near
          // the end may be left to the ordinary reads. Their values are still compared above.
          if (!atTheEnd) {
            EXPECT_EQ(taken, c.taken) << where;
          }
        }
      }
    }
  }
}
