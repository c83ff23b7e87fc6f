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

INSTANTIATE_TEST_SUITE_P(Locales, VxTextUnderLocale, ::testing::Values("C", "tr_TR.UTF-8", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) {
                           return std::string(aInfo.param).substr(0, 5);
                         });

}  // namespace
