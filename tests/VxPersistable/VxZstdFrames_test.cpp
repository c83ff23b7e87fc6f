// Zstandard frames of the saved files: written in parts (on a helper thread or not) with the content
// checksum, read in parts (ahead on a helper thread or not) as exactly one frame within the limits.
#include <gtest/gtest.h>
#include <zstd.h>

#include <random>

#include "VxZstdFrames.h"

namespace {

// A text that compresses, but not to nothing.
std::string SampleText(std::size_t aBytes, unsigned aSeed) {
  std::mt19937 gen(aSeed);
  std::string text;
  while (text.size() < aBytes) text += "{\"ID\": " + std::to_string(gen() % 100000) + ", \"TY1\": 1}, ";
  text.resize(aBytes);
  return text;
}

std::string ReadAll(VxTextSource& aSource) {
  std::string text;
  while (aSource.AppendNext(text)) {
  }
  return text;
}

TEST(ZstdFrames, WrittenInPartsOnAHelperOrNotReadsBackWithTheChecksum) {
  const std::string text = SampleText(3 * VX_ZSTD_PART_BYTES + 12345, 1);
  for (const bool helper : {false, true}) {
    SCOPED_TRACE(helper);
    VxZstdFrameWriter writer(helper);
    for (std::size_t at = 0; at < text.size(); at += 100000) {
      std::string part = writer.TakeBuffer();
      part.assign(text, at, 100000);
      writer.Add(std::move(part));
    }
    const std::vector<std::uint8_t> frame = writer.Finish();
    EXPECT_EQ((frame.at(4) >> 2) & 1, 1) << "content checksum";
    EXPECT_EQ(VxZstdDecompress(frame, text.size()), text);
    EXPECT_EQ(VxZstdDecompress(frame, text.size() - 1), std::nullopt) << "one byte over the limit";
    for (const bool ahead : {false, true}) {
      VxZstdFrameSource source(frame, text.size(), ahead);
      EXPECT_EQ(ReadAll(source), text);
    }
  }
  const std::vector<std::uint8_t> whole = VxZstdCompress(text);
  EXPECT_EQ(ZSTD_getFrameContentSize(whole.data(), whole.size()), text.size());
  EXPECT_EQ(VxZstdDecompress(whole, text.size()), text);
}

TEST(ZstdFrames, DamagedFramesAreRefusedWhereverTheDamageIs) {
  const std::string text = SampleText(2 * VX_ZSTD_PART_BYTES, 2);
  const std::vector<std::uint8_t> frame = VxZstdCompress(text);
  std::vector<std::uint8_t> plain(ZSTD_compressBound(text.size()));
  plain.resize(ZSTD_compress(plain.data(), plain.size(), text.data(), text.size(), 3));
  EXPECT_EQ(VxZstdDecompress(plain, text.size()), text) << "a frame without a checksum still reads";

  const auto refused = [&](std::vector<std::uint8_t> aFrame, const char* aName) {
    EXPECT_EQ(VxZstdDecompress(aFrame, text.size()), std::nullopt) << aName;
    for (const bool ahead : {false, true}) {
      try {
        VxZstdFrameSource source(aFrame, text.size(), ahead);
        ReadAll(source);
        ADD_FAILURE() << aName << " read";
      } catch (const VxLoadError& e) {
        EXPECT_EQ(e.kind(), VxLoadError::Kind::BadText) << aName;
      }
    }
  };
  ASSERT_GT(frame.size(), 8u);
  std::vector<std::uint8_t> checksum(frame.begin(), frame.end() - 1);
  checksum.push_back(static_cast<std::uint8_t>(frame.back() ^ 0x80));
  refused(checksum, "a wrong checksum");
  auto trailing = frame;
  trailing.push_back(0);
  refused(trailing, "a byte after the frame");
  refused(std::vector<std::uint8_t>(frame.begin(), frame.end() - 1), "cut short");
  auto twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  refused(twice, "two frames");
  refused({}, "nothing");
  // A flip in the middle of the data: the decoder or the checksum finds it.
  for (std::size_t at = 20; at < frame.size() - 4; at += frame.size() / 17) {
    auto flipped = frame;
    flipped[at] ^= 0x04;
    refused(flipped, "a flipped bit");
  }
}

TEST(ZstdFrames, TextLimitsFollowTheFrameSize) {
  const VxJsonLimits small = VxSavedTextLimits(100, std::size_t{512} << 20, 128);
  EXPECT_EQ(small.mMaxTextBytes, VX_SAVED_TEXT_FLOOR);
  EXPECT_EQ(small.mMaxDepth, 128u);
  EXPECT_EQ(small.mMaxTextLength, VX_SAVED_TEXT_LENGTH_MAX);
  EXPECT_EQ(small.mMaxKeptValues, VX_SAVED_TEXT_FLOOR / VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE);
  EXPECT_EQ(VxSavedTextLimits(1 << 20, std::size_t{512} << 20, 128).mMaxTextBytes, VX_SAVED_TEXT_RATIO << 20);
  EXPECT_EQ(VxSavedTextLimits(std::size_t{64} << 20, std::size_t{512} << 20, 128).mMaxTextBytes,
            std::size_t{512} << 20);
  EXPECT_EQ(VxSavedTextLimits(SIZE_MAX, std::size_t{512} << 20, 128).mMaxTextBytes, std::size_t{512} << 20);
}

}  // namespace
