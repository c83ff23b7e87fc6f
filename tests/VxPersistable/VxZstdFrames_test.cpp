// Zstandard frames of the saved files: written in parts (on a helper thread or not) with the content
// checksum, read in parts (ahead on a helper thread or not, appended or written in place) as exactly
// one frame within the limits.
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

// The ways a reader takes the text of a source: appended part by part (decompressed on the caller's
// thread or ahead on a helper thread), or written where the reader wants it, with room for a few
// bytes or for a whole part at a time.
struct ReadWay {
  bool mAhead;
  std::size_t mRoom;  // 0: appended
};
constexpr ReadWay kReadWays[] = {{false, 0}, {true, 0}, {false, 7001}, {false, VX_ZSTD_PART_BYTES}};

std::string ReadAll(VxTextSource& aSource, std::size_t aRoom = 0) {
  std::string text;
  if (aRoom == 0) {
    while (aSource.AppendNext(text)) {
    }
    return text;
  }
  EXPECT_EQ(aSource.PartBytes(), VX_ZSTD_PART_BYTES);
  for (;;) {
    const std::size_t before = text.size();
    text.resize(before + aRoom);
    const std::size_t got = aSource.WriteNext(text.data() + before, aRoom);
    EXPECT_LE(got, aRoom);
    text.resize(before + got);
    if (got == 0) return text;
  }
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
    for (const ReadWay way : kReadWays) {
      VxZstdFrameSource source(frame, text.size(), way.mAhead);
      EXPECT_EQ(ReadAll(source, way.mRoom), text) << way.mAhead << " " << way.mRoom;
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
    for (const ReadWay way : kReadWays) {
      try {
        VxZstdFrameSource source(aFrame, text.size(), way.mAhead);
        ReadAll(source, way.mRoom);
        ADD_FAILURE() << aName << " read " << way.mRoom;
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
