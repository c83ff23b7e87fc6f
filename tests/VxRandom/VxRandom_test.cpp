// The seeded generator against golden vectors written by tools/rng/gen_golden.py (numpy's
// Generator(PCG64(seed))), plus the rules the vectors cannot show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VxRandom.h"

namespace {

// One drawing step of a golden block. Kinds 'W' and 'R' fill only mExpected; kind 'I' fills the
// bounds too. The expected value stays text, so a full unsigned 64-bit output or a real is
// compared without passing through another number type.
struct GoldenOp {
  char mKind = 'I';  // 'W' raw output, 'I' bounded draw, 'R' real
  std::int64_t mLow = 0;
  std::int64_t mHigh = 0;
  bool mEndpoint = false;
  std::string mExpected;  // decimal value, or the hex text of a real
};

// One seed with its state words and its draws in file order. The draws share one generator, so
// their order is part of the data. mLine is the line of the "gen" word and serves only to name the
// block in a failure.
struct GoldenBlock {
  std::int64_t mSeed = 0;
  std::vector<std::uint64_t> mState;
  std::vector<GoldenOp> mOps;
  int mLine = 0;
};

// Builds blocks line by line: "gen" starts one, "end" stores it. A block without its "end" is
// dropped, and a file that does not open gives an empty list, which the caller catches by counting
// blocks.
std::vector<GoldenBlock> ReadGolden() {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/tests/VxRandom/golden.txt");
  std::vector<GoldenBlock> blocks;
  std::string line;
  int number = 0;
  GoldenBlock current;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "gen") {
      // Starts from an empty block, since state words and draws are appended and would otherwise
      // pile up on those of the block before.
      current = GoldenBlock{};
      fields >> current.mSeed;
      current.mLine = number;
    } else if (word == "state") {
      std::uint64_t value = 0;
      while (fields >> value) current.mState.push_back(value);
    } else if (word == "W" || word == "R") {
      GoldenOp op;
      op.mKind = word[0];
      fields >> op.mExpected;
      current.mOps.push_back(op);
    } else if (word == "I") {
      GoldenOp op;
      int endpoint = 0;
      fields >> op.mLow >> op.mHigh >> endpoint >> op.mExpected;
      op.mEndpoint = endpoint != 0;
      current.mOps.push_back(op);
    } else if (word == "end") {
      blocks.push_back(current);
    }
  }
  return blocks;
}

// Takes values from zero up. For 0.75, frexp gives 0.75 and exponent 0, the scaled bits are
// 0x18000000000000, the mask leaves 0x8000000000000, and the text is 0x1.8000000000000p-1.
std::string HexOfReal(double aValue) {
  // Python's float.hex(): 0x0.0p+0 for zero, otherwise 0x1.<13 hex digits>p<exp>.
  if (aValue == 0.0) return "0x0.0p+0";
  int exponent = 0;
  const double mantissa = std::frexp(aValue, &exponent);  // in [0.5, 1)
  auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  // Drops bit 52, the leading one that the text already writes as "1." before the digits.
  bits &= (std::uint64_t{1} << 52) - 1;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%013llx", static_cast<unsigned long long>(bits));
  std::string text = "0x1.";
  text += digits;
  // frexp scales into [0.5, 1) but the text shows a number in [1, 2), so its exponent is one
  // lower.
  const int shown = exponent - 1;
  text += "p";
  text += shown >= 0 ? "+" : "-";
  text += std::to_string(shown >= 0 ? shown : -shown);
  return text;
}

}  // namespace

TEST(VxRandomGolden, EveryBlockMatchesNumpy) {
  const std::vector<GoldenBlock> blocks = ReadGolden();
  ASSERT_GT(blocks.size(), 100u) << "golden.txt missing or truncated";
  for (const GoldenBlock& block : blocks) {
    SCOPED_TRACE("golden.txt block at line " + std::to_string(block.mLine) + ", seed " + std::to_string(block.mSeed));
    ASSERT_EQ(block.mState.size(), 4u);
    // Low word first. The cast to unsigned comes before the shift, so seed -1 gives two words of
    // 0xffffffff.
    std::vector<std::uint32_t> words{static_cast<std::uint32_t>(static_cast<std::uint64_t>(block.mSeed)),
                                     static_cast<std::uint32_t>(static_cast<std::uint64_t>(block.mSeed) >> 32)};
    // A seed below 2^32 is a single word; seed 0 keeps its one zero word.
    if (words[1] == 0) words.pop_back();
    const auto state = VxPcg64::SeedState(words);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(state[i], block.mState[i]) << "state word " << i;

    // One generator runs through all draws of the block, so a draw that consumes too much or too
    // little also shows in the draws after it.
    VxPcg64 generator(block.mSeed);
    for (std::size_t i = 0; i < block.mOps.size(); ++i) {
      const GoldenOp& op = block.mOps[i];
      SCOPED_TRACE("op " + std::to_string(i));
      if (op.mKind == 'W') {
        EXPECT_EQ(std::to_string(generator.Next64()), op.mExpected);
      } else if (op.mKind == 'R') {
        EXPECT_EQ(HexOfReal(generator.Random()), op.mExpected);
      } else {
        EXPECT_EQ(std::to_string(generator.Integers(op.mLow, op.mHigh, op.mEndpoint)), op.mExpected)
            << "[" << op.mLow << ", " << op.mHigh << (op.mEndpoint ? "]" : ")");
      }
    }
  }
}

TEST(VxRandom, NegativeSeedIsItsTwosComplement) {
  for (const std::int64_t seed : {std::int64_t{-1}, std::int64_t{-12345}, INT64_MIN}) {
    VxPcg64 signedSeed(seed);
    VxPcg64 unsignedSeed = VxPcg64::FromUnsigned(static_cast<std::uint64_t>(seed));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signedSeed.Next64(), unsignedSeed.Next64());
  }
}

TEST(VxRandom, SeedWordsAreTheSeedsWords) {
  const std::uint32_t words[] = {0x89abcdefu, 0x01234567u};
  VxPcg64 fromWords = VxPcg64::FromSeedWords(words);
  VxPcg64 fromSeed(0x0123456789abcdefll);
  EXPECT_EQ(fromWords.Next64(), fromSeed.Next64());
  // Missing upper words count as zero words.
  const std::uint32_t small[] = {7u, 0u};
  VxPcg64 padded = VxPcg64::FromSeedWords(small);
  VxPcg64 plain(7);
  EXPECT_EQ(padded.Next64(), plain.Next64());
}

TEST(VxRandom, SingleValueRangeDoesNotAdvance) {
  VxPcg64 a(99);
  VxPcg64 b(99);
  EXPECT_EQ(a.Integers(5, 5, true), 5);
  EXPECT_EQ(a.Integers(3, 4), 3);
  // b has drawn nothing yet, so equal values here show that the two single-value draws on a used
  // up no output.
  EXPECT_EQ(a.Integers(0, 10), b.Integers(0, 10));
}

TEST(VxRandom, EmptyRangeIsRefused) {
  VxPcg64 generator(1);
  EXPECT_THROW(generator.Integers(0, 0), VxRandomRangeError);
  EXPECT_THROW(generator.Integers(5, 4, true), VxRandomRangeError);
  // With an exclusive upper bound of INT64_MIN the last allowed value would lie below the 64-bit
  // range, so the range must be found empty without computing high - 1.
  EXPECT_THROW(generator.Integers(INT64_MIN, INT64_MIN), VxRandomRangeError);
  // A refused draw leaves the stream where it was.
  VxPcg64 fresh(1);
  EXPECT_EQ(generator.Integers(0, 1000), fresh.Integers(0, 1000));
}

TEST(VxRandom, CopiesContinueAlikeAndKeepTheHalf) {
  VxPcg64 generator(2024);
  generator.Integers(0, 10);  // leaves an upper half waiting
  VxPcg64 copy = generator;
  // A copy that lost the waiting half would take a new output at its first draw and run apart from
  // the original.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(generator.Integers(0, 100), copy.Integers(0, 100));
}

TEST(VxRandom, BoundsHold) {
  VxPcg64 generator(5);
  bool sawLow = false;
  bool sawHigh = false;
  // Mixes bounded and real draws on one stream. With 98 possible values, 5000 draws are ample to
  // meet both ends, and the fixed seed makes each run the same.
  for (int i = 0; i < 5000; ++i) {
    const std::int64_t value = generator.Integers(2, 99, true);
    ASSERT_GE(value, 2);
    ASSERT_LE(value, 99);
    sawLow |= value == 2;
    sawHigh |= value == 99;
    const double real = generator.Random();
    ASSERT_GE(real, 0.0);
    ASSERT_LT(real, 1.0);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
}
