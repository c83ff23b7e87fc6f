// The one reader of picture bytes and files: PNG and JPEG only, at most 1024 pixels a side; every
// hostile picture is refused or read within 1 s of processor time and 100 MB, and a refusal says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "../VxPersistable/VxLoadCost.h"
#include "VxHostilePictures.h"
#include "VxMediaTestSupport.h"
#include "VxPictureReader.h"

namespace {

// Runs a table of hostile pictures straight through the picture reader and then through a media
// shelf, checking sizes, refusal texts and cost. The table is built once and shared by the tests;
// a row's width and height are the expected result, and 0 x 0 marks a row that must be refused.
// The fixture copies the built media set into a temporary folder, writes three libraries of table
// pictures over it and only then opens the shelf. The environment registered here creates the Qt
// application before the first test runs.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

const std::vector<VxHostilePicture>& Pictures() {
  static const std::vector<VxHostilePicture> pictures = HostilePictures();
  return pictures;
}

// An unknown name throws, so a renamed row fails the test that uses it. The reference stays valid
// because the table is static.
const VxHostilePicture& PictureNamed(const std::string& aName) {
  for (const VxHostilePicture& picture : Pictures()) {
    if (picture.mName == aName) return picture;
  }
  throw std::invalid_argument(aName);
}

// The size of what was read as width x 10000 + height; 0 for a refusal.
int SizeCode(const QImage& aPicture) { return aPicture.isNull() ? 0 : aPicture.width() * 10000 + aPicture.height(); }

TEST(VxPictureReader, HostilePicturesAreRefusedOrReadCheaply) {
  for (const VxHostilePicture& c : Pictures()) {
    SCOPED_TRACE(c.mName);
    const VxLoadCost cost =
        MeasureLoad([&] { return SizeCode(VxReadPictureBytes(c.mBytes.data(), c.mBytes.size()).mPicture); });
    ASSERT_TRUE(cost.mMeasured);
    std::printf("  %-24s %7zu bytes: %.3f s, %.1f MB\n", c.mName.c_str(), c.mBytes.size(), cost.mSeconds,
                cost.mPeakGrowthMb);
    // A 64 x 48 row must come back as 640048 and a refused row as 0. Heights up to 1024 stay below
    // the factor 10000, so two accepted sizes cannot share a code.
    EXPECT_EQ(cost.mResult, c.mWidth * 10000 + c.mHeight);
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
}

TEST(VxPictureReader, ARefusalSaysWhy) {
  const VxTempFolder folder;
  const VxHostilePicture& small = PictureNamed("small.png");
  WriteBytes(folder.Path() / "small.png", VxBytes(small.mBytes.begin(), small.mBytes.end()));
  // Returns the refusal text of the named row, not its bytes.
  const auto bytes = [](const std::string& aName) {
    const VxPictureBytes& picture = PictureNamed(aName).mBytes;
    return VxReadPictureBytes(picture.data(), picture.size()).mRefusal;
  };
  EXPECT_EQ(bytes("svg-named.png"), "it is neither a PNG nor a JPEG picture");
  EXPECT_EQ(bytes("bitmap.png"), "it is neither a PNG nor a JPEG picture");
  EXPECT_EQ(bytes("grey-5790.png"), "it is 5790 x 5790 pixels, more than 1024 a side");
  // One side over the limit is enough, however few pixels the picture has.
  EXPECT_EQ(bytes("one-column-more.png"), "it is 1025 x 1 pixels, more than 1024 a side");
  EXPECT_EQ(bytes("cut-after-header.png"), "its size cannot be read");
  // Only the start is compared, since the text in the parentheses is left open; rfind from
  // position 0 can match nowhere else.
  EXPECT_EQ(bytes("cut-in-pixels.png").rfind("it cannot be decoded (", 0), 0u) << bytes("cut-in-pixels.png");
  EXPECT_EQ(VxReadPictureBytes(nullptr, 0).mRefusal, "it is empty");
  EXPECT_EQ(VxReadPictureFile(QString::fromStdString((folder.Path() / "missing.png").string())).mRefusal,
            "the file cannot be opened");
  const VxPictureReading file = VxReadPictureFile(QString::fromStdString((folder.Path() / "small.png").string()));
  EXPECT_EQ(file.mRefusal, "");
  EXPECT_EQ(file.mPicture.size(), QSize(64, 48));
}

// The media shelf on the built media set, whose help, character and first cover picture libraries
// hold the hostile pictures instead.
class VxHostileLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(BuiltMediaSet(), mFolder.Path(), std::filesystem::copy_options::recursive);
    std::vector<VxMediaResource> help = {{"help.txt", 0, Text("help")}};
    std::vector<VxMediaResource> covers;
    for (const VxHostilePicture& picture : Pictures()) {
      help.push_back({picture.mName, 0, VxBytes(picture.mBytes.begin(), picture.mBytes.end())});
      // Covers are found by place, so they carry no name and must keep the table's order: row 5
      // becomes cover 5.
      covers.push_back({"", 0, VxBytes(picture.mBytes.begin(), picture.mBytes.end())});
    }
    const VxHostilePicture& svg = PictureNamed("svg-named.png");
    Write("help_1.lib", "VXGL", VxMediaLayout::Named, help);
    Write("tuvorans_1.lib", "VXGL", VxMediaLayout::Named,
          {{"pose-svg.png", 0, VxBytes(svg.mBytes.begin(), svg.mBytes.end())}});
    Write("image01_1.lib", "VXML", VxMediaLayout::Indexed, covers);
    mShelf.SetFolder(mFolder.String());
    ASSERT_EQ(mShelf.OpenLibraries(), 0);
  }
  void Write(const std::string& aFile, std::string_view aId, VxMediaLayout aLayout,
             const std::vector<VxMediaResource>& aResources) {
    VxBytes bytes;
    std::string error;
    // A failed build returns before the file is written, and as a fatal failure during SetUp it
    // keeps the test body from running.
    ASSERT_TRUE(BuildMediaLibrary(aId, 1, aLayout, aResources, bytes, error)) << error;
    WriteBytes(mFolder.Path() / aFile, bytes);
  }

  // Declared before the shelf, so the shelf is destroyed first and the folder is removed after it.
  VxTempFolder mFolder;
  VxMediaShelf mShelf;
};

TEST_F(VxHostileLibraries, RefusedPicturesStandInTransparentlyWithALogLine) {
  for (const VxHostilePicture& c : Pictures()) {
    SCOPED_TRACE(c.mName);
    const VxLoadCost cost = MeasureLoad([&] { return SizeCode(mShelf.GetHelpPicture(c.mName)); });
    ASSERT_TRUE(cost.mMeasured);
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
    // The measured call above ran without a capture, so the line must appear on a second request
    // too. Each turn has its own capture, which keeps lines about earlier pictures out.
    VxLogCapture log;
    const QImage picture = mShelf.GetHelpPicture(c.mName);
    const bool logged = log.AnyLineContains("Picture " + c.mName + " of the help library is refused: ");
    if (c.mWidth == 0) {
      EXPECT_TRUE(IsPictureStandIn(picture));
      EXPECT_TRUE(logged);
    } else {
      EXPECT_EQ(picture.size(), QSize(c.mWidth, c.mHeight));
      EXPECT_FALSE(logged);
    }
  }
  VxLogCapture log;
  EXPECT_TRUE(IsPictureStandIn(mShelf.GetCharacterPicture("pose")));
  EXPECT_TRUE(log.AnyLineContains("Character picture pose-svg.png is refused: it is neither a PNG nor a JPEG"));
  // A refused cover picture fails the cover like a missing one.
  const std::int64_t svgCover = 5;  // the place of "svg-named.png" in the table
  // Guards the fixed number 5 against a reordered table.
  ASSERT_EQ(Pictures()[svgCover].mName, "svg-named.png");
  const VxCoverResult cover = mShelf.ComposeCover(CoverDescription(svgCover, 1, 0, 1, 0, 1, 0, "A", "B"));
  EXPECT_EQ(cover.second, VX_COVER_BAD_PICTURE1);
  EXPECT_TRUE(log.AnyLineContains("Cover picture 5 is refused: it is neither a PNG nor a JPEG picture"));
}

}  // namespace
