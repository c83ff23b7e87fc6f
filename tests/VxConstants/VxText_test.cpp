// Machine texts under the process's locale: ASCII letter case, real numbers read from texts and
// written as texts. Each case runs under the C locale and under a Turkish and a German locale, where
// the C library lower-cases "I" to "I" and reads "0.5" as 0.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "VxText.h"

namespace {

// The process runs under the named locale (C library and C++ global locale) while the object lives.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* aName) {
    try {
      std::locale::global(std::locale(aName));
      mActive = true;
    } catch (const std::runtime_error&) {
      mActive = false;
    }
  }
  ~ScopedLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Active() const { return mActive; }

 private:
  bool mActive = false;
};

class VxTextUnderLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(VxTextUnderLocale, MachineTextsReadAndWriteAsInTheCLocale) {
  const ScopedLocale locale(GetParam());
  if (!locale.Active()) {
    GTEST_SKIP() << "the locale " << GetParam() << " is not installed (Debian package locales-all)";
  }

  EXPECT_EQ(AsciiLowerText("SONG.AIFF"), "song.aiff");
  EXPECT_EQ(AsciiLowerText("Ircam.WAV"), "ircam.wav");
  // Only A-Z change: UTF-8 bytes and other characters stay as they are.
  EXPECT_EQ(AsciiLowerText("\xC4\xB0stanbul-\xC3\x84Z_9"), "\xC4\xB0stanbul-\xC3\x84z_9");
  EXPECT_EQ(AsciiLower('I'), 'i');
  EXPECT_EQ(AsciiLower('['), '[');

  struct Case {
    const char* mText;
    std::optional<double> mValue;
  };
  const Case cases[] = {
      {"0.5", 0.5},
      {"  \t0.25", 0.25},
      {"+1", 1.0},
      {"-0.75", -0.75},
      {"1e-3", 0.001},
      {"2.5E2", 250.0},
      {".5", 0.5},
      {"7.", 7.0},
      {"0.5 of it", 0.5},
      {"0,5", 0.0},
      {"1e", 1.0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"very good", std::nullopt},
      {"+-1", std::nullopt},
      {",5", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLeadingReal(c.mText), c.mValue) << '"' << c.mText << '"';
  }
  const std::optional<double> infinite = ReadLeadingReal("-Infinity");
  ASSERT_TRUE(infinite.has_value());
  EXPECT_EQ(*infinite, -std::numeric_limits<double>::infinity());
  const std::optional<double> missing = ReadLeadingReal("nan");
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(std::isnan(*missing));

  EXPECT_EQ(FormatReal(0.5), "0.5");
  EXPECT_EQ(FormatReal(120.0), "120.0");
  EXPECT_EQ(FormatReal(1e-5), "1e-05");
  EXPECT_EQ(FormatReal(1.5e16), "1.5e+16");
  EXPECT_EQ(FormatReal(-2.5e-300), "-2.5e-300");
}

TEST(VxText, WhiteSpaceIsTheAsciiSeparatorsAndTheUnicodeSpaces) {
  // Each run of white space and the code points just outside it.
  const std::pair<char32_t, bool> cases[] = {
      {0x08, false},  {0x09, true},    {0x0D, true},   {0x0E, false},  {0x1B, false},   {0x1C, true},
      {0x1F, true},   {0x20, true},    {0x21, false},  {0x84, false},  {0x85, true},    {0xA0, true},
      {0x1680, true}, {0x1FFF, false}, {0x2000, true}, {0x200A, true}, {0x200B, false}, {0x2028, true},
      {0x2029, true}, {0x202F, true},  {0x205F, true}, {0x3000, true}, {0xFEFF, false},
  };
  for (const auto& [cp, white] : cases) EXPECT_EQ(IsWhiteSpace(cp), white) << std::hex << static_cast<int>(cp);
  EXPECT_EQ(TrimWhiteSpace(U"\u3000\t a b\u00A0\n"), U"a b");
  EXPECT_EQ(TrimWhiteSpace(U" \u2009 "), U"");
  EXPECT_EQ(TrimWhiteSpace(U"\u200Bx\u200B"), U"\u200Bx\u200B");
}

INSTANTIATE_TEST_SUITE_P(Locales, VxTextUnderLocale, ::testing::Values("C", "tr_TR.UTF-8", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) {
                           return std::string(aInfo.param).substr(0, 5);
                         });

}  // namespace
