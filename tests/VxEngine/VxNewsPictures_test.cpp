// The pictures of the news articles: each hostile picture file is refused or read within 1 s of
// processor time and 100 MB; a refused or missing one is kept as the transparent stand-in with a log
// line, and one larger than the card needs is kept at the card's size. The engine's news pages carry
// the pictures read when the cached articles were loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <QGuiApplication>

#include "../VxPersistable/VxLoadCost.h"
#include "VxEngine.h"
#include "VxEngineTestKit.h"
#include "VxHostilePictures.h"
#include "VxNewsPictures.h"

namespace fs = std::filesystem;

namespace {

// The image plugins are found through the application object.
class OffscreenApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    mApplication = std::make_unique<QGuiApplication>(mArgc, mArgv);
  }
  void TearDown() override { mApplication.reset(); }

 private:
  int mArgc = 1;
  char mName[20] = "VxNewsPictures_test";
  char* mArgv[2] = {mName, nullptr};
  std::unique_ptr<QGuiApplication> mApplication;
};
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

const std::vector<VxHostilePicture>& Pictures() {
  static const std::vector<VxHostilePicture> pictures = HostilePictures();
  return pictures;
}

class NewsPictures : public ::testing::Test {
 protected:
  NewsPictures() {
    std::random_device seed;
    mOwnFolder = fs::temp_directory_path() / ("vx-news-pictures-" + std::to_string(seed()));
    fs::create_directories(mOwnFolder);
    mFolder = mOwnFolder;
  }
  ~NewsPictures() override { fs::remove_all(mOwnFolder); }

  std::string Write(const VxHostilePicture& aPicture) {
    const fs::path path = mFolder / aPicture.mName;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(aPicture.mBytes.data()),
               static_cast<std::streamsize>(aPicture.mBytes.size()));
    return path.string();
  }

  fs::path mOwnFolder;
  fs::path mFolder;  // where Write puts the pictures
  VxNewsPictures mPictures;
};

TEST_F(NewsPictures, EveryHostilePictureIsRefusedOrKeptAtTheCardsSize) {
  const std::vector<VxHostilePicture>& pictures = Pictures();
  // Measured first: a child process of a parent whose smooth scaling has started Qt's threads would
  // wait for those threads, which a child does not have.
  for (const VxHostilePicture& c : pictures) {
    SCOPED_TRACE(c.mName);
    const std::string path = Write(c);
    const VxLoadCost cost = MeasureLoad([&] {
      mPictures.Read(c.mName, path);
      return mPictures.Picture(c.mName).isNull() ? 0 : 1;
    });
    ASSERT_TRUE(cost.mMeasured);
    std::printf("  %-24s %7zu bytes: %.3f s, %.1f MB\n", c.mName.c_str(), c.mBytes.size(), cost.mSeconds,
                cost.mPeakGrowthMb);
    EXPECT_EQ(cost.mResult, 1);
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
  for (const VxHostilePicture& c : pictures) {
    SCOPED_TRACE(c.mName);
    VxLogCapture log;
    mPictures.Read(c.mName, (mFolder / c.mName).string());
    const QImage kept = mPictures.Picture(c.mName);
    const bool logged = log.Contains("News picture " + c.mName + " is not shown: ");
    if (c.mWidth == 0) {
      EXPECT_TRUE(IsPictureStandIn(kept));
      EXPECT_TRUE(logged);
    } else {
      // At most 144 x 144 pixels (twice the card's 72), in the picture's proportions.
      EXPECT_EQ(kept.size(), QSize(c.mWidth, c.mHeight).boundedTo(QSize(VX_NEWS_PICTURE_SIDE, VX_NEWS_PICTURE_SIDE)));
      EXPECT_FALSE(logged);
    }
  }
}

TEST_F(NewsPictures, AMissingFileStandsInAndAPictureReadAgainReplacesTheKeptOne) {
  VxLogCapture log;
  EXPECT_TRUE(mPictures.Picture("never.png").isNull()) << "nothing is kept before a read";
  mPictures.Read("gone.png", (mFolder / "gone.png").string());
  EXPECT_TRUE(IsPictureStandIn(mPictures.Picture("gone.png")));
  EXPECT_TRUE(log.Contains("News picture gone.png is not shown: the file cannot be opened"));
  // A later download of the same name is read anew.
  VxHostilePicture small = Pictures().front();
  small.mName = "gone.png";
  mPictures.Read("gone.png", Write(small));
  EXPECT_EQ(mPictures.Picture("gone.png").size(), QSize(64, 48));
}

// The pictures that an earlier run downloaded are read once, when the cached articles are loaded; the
// pages hand out what was read, whatever became of the files.
TEST_F(NewsPictures, ThePicturesOfTheCachedArticlesAreReadWhenTheyAreLoaded) {
  VxEngineDataFolder data(false);
  VxJson articles = VxJson::array();
  for (const char* picture : {"kept.png", "svg.png", "never.png"}) {
    articles.push_back({{"art_type", 1},
                        {"time", 1000 + articles.size()},
                        {"expiration", 0},
                        {"title", picture},
                        {"content", "C"},
                        {"language", "EN"},
                        {"link_text", "more"},
                        {"link_action", "https://example.org/"},
                        {"image_name", picture},
                        {"image_exists", false}});
  }
  std::ofstream(data.Path() + "/article_cache.json") << articles.dump();
  fs::create_directories(data.Path() + "/image_cache");
  mFolder = data.Path() + "/image_cache";
  VxHostilePicture kept = Pictures().front();
  kept.mName = "kept.png";
  Write(kept);
  for (const VxHostilePicture& picture : Pictures()) {
    if (picture.mName != "svg-named.png") continue;
    VxHostilePicture svg = picture;
    svg.mName = "svg.png";
    Write(svg);
  }
  const std::unique_ptr<VxEngine> engine = VxStartEngine(data.Path(), VxDeadServerConfig());
  VxLogCapture log;
  ASSERT_EQ(engine->LoadNewsCache(), 0);
  EXPECT_TRUE(log.Contains("News picture svg.png is not shown: it is neither a PNG nor a JPEG picture"));
  fs::remove_all(data.Path() + "/image_cache");
  const std::vector<VxNewsItem> page = engine->NewsPage(0);
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0].mPicture.size(), QSize(64, 48));
  EXPECT_TRUE(IsPictureStandIn(page[1].mPicture));
  EXPECT_FALSE(page[2].mPicturePresent);
  EXPECT_TRUE(page[2].mPicture.isNull());
}

}  // namespace
