// The answer reader against the system's JSON reader: the same value (kinds of numbers, key order,
// repeated keys) for every text the latter accepts, and a refusal for every text it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "VxServerAnswerReader.h"

namespace {

// Equal values of equal kinds, maps in the same order, reals bit for bit.
bool SameValue(const VxJson& a, const VxJson& b) {
  // The library's == takes the integer 1 and the real 1.0 as equal, so the kinds are compared
  // first; the other cases then rely on both sides having one kind.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case VxJson::value_t::object: {
      const auto& x = a.get_ref<const VxJson::object_t&>();
      const auto& y = b.get_ref<const VxJson::object_t&>();
      if (x.size() != y.size()) return false;
      // Only i is tested against its end: the equal sizes checked above keep j in range. Walking
      // in step, without a lookup by key, makes a different key order a difference.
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
      // 0.0 == -0.0 is true, so the sign bit is what tells a reader that loses the minus of
      // "-0.0".
      return x == y && std::signbit(x) == std::signbit(y);
    }
    default:
      return a == b;
  }
}

// Both readers agree on the text: both refuse it, or both give the same value.
void ExpectAgreement(const std::string& aText) {
  // An empty optional stands for a refusal, so a reader's null, which is a value, is not mistaken
  // for one.
  std::optional<VxJson> system;
  std::optional<VxJson> answer;
  try {
    system = ParseJsonText(aText);
  } catch (const VxLoadError&) {
  }
  try {
    answer = ReadAnswerJson(aText);
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.kind(), VxLoadError::Kind::BadText);
  }
  // ASSERT leaves this function alone, so the caller goes on with its next text; it also keeps
  // *answer below from being read when only the system's reader accepted.
  ASSERT_EQ(system.has_value(), answer.has_value()) << aText;
  if (system) {
    EXPECT_TRUE(SameValue(*system, *answer)) << aText;
  }
}

class RandomJson {
 public:
  explicit RandomJson(unsigned aSeed) : mRng(aSeed) {}

  std::string Value(int aDepth) {
    // Below depth 4 only cases 0 to 3 can be drawn, none of which calls Value again: this ends the
    // recursion, with at most five lists or maps inside each other.
    switch (Pick(aDepth > 4 ? 4 : 7)) {
      case 0: return Number();
      case 1: return Text();
      case 2: return std::vector<const char*>{"true", "false", "null"}[Pick(3)];
      case 3: return Number();
      case 4: return Text();
      case 5: {
        std::string s = "[" + Space();
        const int n = Pick(5);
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

  // aCount must be above 0. The plain remainder is used because the standard fixes what mt19937
  // yields for a seed, but not what its distributions make of it.
  int Pick(int aCount) { return static_cast<int>(mRng() % static_cast<unsigned>(aCount)); }

 private:
  std::string Space() {
    static const char* const kSpaces[] = {"", "", " ", "\n", "\t ", "\r\n"};
    return kSpaces[Pick(6)];
  }

  std::string Key() {
    // "a" stands twice, so that maps of up to four entries often repeat a key. The count given to
    // Pick must follow the table's length, here and in the tables below.
    static const char* const kKeys[] = {"\"a\"", "\"b\"", "\"status\"", "\"\"", "\"\\u00e9\"", "\"a\""};
    return kKeys[Pick(6)];
  }

  std::string Text() {
    // Doubled backslashes reach the reader as JSON escapes, the \x bytes as raw UTF-8: U+1F3B5
    // comes both as a surrogate pair and as its four bytes.
    static const char* const kFragments[] = {"a",      " ",      "\\\"",     "\\\\",         "\\/",      "\\b",
                                          "\\f",    "\\n",    "\\r",      "\\t",          "\\u0000",  "\\u00E9",
                                          "\\u20ac", "\\ud83c\\udfb5", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xb5",
                                          "\x7f",   ": None", "\\u212A"};
    std::string s = "\"";
    const int n = Pick(6);
    for (int i = 0; i < n; ++i) s += kFragments[Pick(20)];
    return s + "\"";
  }

  std::string Number() {
    // Integers stand on both sides of the signed and unsigned 64-bit limits, where a reader must
    // change the kind of number; 1e-400 and -1e-400 are too small for a double.
    static const char* const kNumbers[] = {
        "0", "-0", "7", "-7", "100", "9223372036854775807", "-9223372036854775808", "9223372036854775808",
        "18446744073709551615", "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890",
        "0.0", "-0.0", "1.5", "100.0", "1e5", "1E5", "1e+16", "2.5e-07", "1.2345678901234568e+17", "5e-324",
        "1e-400", "-1e-400", "4.9406564584124654e-324", "1.7976931348623157e308", "0.1", "3.141592653589793",
        "1E-5", "12.50"};
    return kNumbers[Pick(30)];
  }

  std::mt19937 mRng;
};

}  // namespace

TEST(ServerAnswerReader, AgreesWithTheSystemReaderOnChosenTexts) {
  // No verdict is listed, since the system's reader gives it. The texts become strings up to their
  // first zero byte, so one holding a raw zero byte can't be added here.
  const char* const texts[] = {
      R"({"data": {"a": 1}, "response": "x"})",
      "\xEF\xBB\xBF{\"a\": 1}",  // byte-order mark
      "\xEF\xBB{\"a\": 1}",
      R"({"a": 1, "b": 2, "a": 3})",  // a repeated key keeps its place and takes the last value
      R"([1, 2, 3,])", R"({"a": 1,})", R"([01])", R"([1.])", R"([.5])", R"([+1])", R"([1e])", R"([-])",
      R"([1e999])", R"([-1e999])", R"([1e-999])", R"(["\ud800"])", R"(["\udc00"])", R"(["\ud800\u0041"])",
      R"(["\x"])", "[\"a\tb\"]", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xE2\x82\"]",
      R"([tru])", R"([nul])", R"([true false])", "", " ", "[] []", R"({"a" 1})", R"({1: 2})", "[1]x",
      R"(NaN)", R"([Infinity])", "\"unterminated", R"(["\u12"])", "123", "\"\"", "null",
  };
  for (const char* text : texts) ExpectAgreement(text);

  std::string deep(256, '[');
  deep += std::string(256, ']');
  ExpectAgreement(deep);
  ExpectAgreement("[" + deep + "]");  // one level too deep
}

TEST(ServerAnswerReader, AgreesWithTheSystemReaderOnRandomAndDamagedTexts) {
  // The fixed seed repeats the same run; an added draw changes the texts after it.
  RandomJson gen(20240611);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = gen.Value(0);
    ExpectAgreement(text);
    // The same text damaged: a byte removed, inserted or replaced.
    std::string damaged = text;
    // Value gives at least one character, such as "0", so Pick gets a count above 0 and the
    // position lies inside the text.
    const std::size_t at = static_cast<std::size_t>(gen.Pick(static_cast<int>(damaged.size())));
    // An array of single characters has no closing zero byte, so its sizeof is exactly the number
    // of choices.
    static const char kBytes[] = {'"', '\\', ',', ':', '[', ']', '{', '}', 'e', '-', '.', '0', ' ', '\x01', '\xC3'};
    switch (gen.Pick(3)) {
      case 0: damaged.erase(at, 1); break;
      case 1: damaged.insert(at, 1, kBytes[gen.Pick(sizeof kBytes)]); break;
      default: damaged[at] = kBytes[gen.Pick(sizeof kBytes)]; break;
    }
    // Damage may leave valid JSON ("100" without a zero is "10"), so agreement is expected here,
    // not refusal.
    ExpectAgreement(damaged);
  }
}
