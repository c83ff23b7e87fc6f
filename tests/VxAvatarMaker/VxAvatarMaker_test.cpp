// The avatar builder: new descriptions from seeds and names, letter avatars and the transparent square.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "VxAvatarMaker.h"
#include "VxConstants.h"
#include "VxMediaShelf.h"
#include "VxToolbox.h"

namespace {

// Fonts and text need an application object; the tests run without a display.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "VxAvatarMaker_test";
    static char* argv[] = {name, nullptr};
    mApplication = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { mApplication.reset(); }

 private:
  std::unique_ptr<QGuiApplication> mApplication;
};
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::shared_ptr<VxMediaShelf> BuiltShelf() {
  static std::shared_ptr<VxMediaShelf> shelf = [] {
    auto made = std::make_shared<VxMediaShelf>();
    made->SetFolder(VX_MEDIA_SET);
    EXPECT_EQ(made->OpenLibraries(), 0);
    return made;
  }();
  return shelf;
}

class VxAvatarMakerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mMaker.Prepare(BuiltShelf()), 0); }
  VxAvatarMaker mMaker;
};

bool IsTransparentSquare(const QImage& aPicture) {
  if (aPicture.width() != VX_AVATAR_SIZE || aPicture.height() != VX_AVATAR_SIZE) return false;
  if (!aPicture.hasAlphaChannel()) return false;
  for (int y = 0; y < aPicture.height(); ++y) {
    for (int x = 0; x < aPicture.width(); ++x) {
      if (aPicture.pixel(x, y) != 0u) return false;
    }
  }
  return true;
}

struct Ink {
  int mCount = 0;
  double mX = 0;
  double mY = 0;
};

// Pixels of exactly one colour, with their centre.
Ink InkOf(const QImage& aPicture, QRgb aColour) {
  Ink ink;
  for (int y = 0; y < aPicture.height(); ++y) {
    for (int x = 0; x < aPicture.width(); ++x) {
      if ((aPicture.pixel(x, y) | 0xFF000000u) != (aColour | 0xFF000000u)) continue;
      ++ink.mCount;
      ink.mX += x;
      ink.mY += y;
    }
  }
  if (ink.mCount > 0) {
    ink.mX /= ink.mCount;
    ink.mY /= ink.mCount;
  }
  return ink;
}

}  // namespace

TEST_F(VxAvatarMakerTest, DescriptionsOfSeedsAndNames) {
  EXPECT_EQ(mMaker.FontCount(), 16);
  // Expected values from numpy's Generator(PCG64(seed)): red, green, blue from [0, 256), then the font
  // from [0, 16); the font is written third.
  const std::vector<std::tuple<std::int64_t, std::string, std::string>> table = {
      {0, "Joanna", "1,DEF,4,217,163,130,Jo"},
      {88385, "abc", "1,DEF,12,120,54,191,ab"},
      {1, "Zo\xC3\xAB", "1,DEF,15,121,131,193,Zo"},
      {-5, "X", "1,DEF,8,11,163,144,X"},
      {999999999999, "", "1,DEF,13,126,70,23,"},
      {123456789, "\xC3\x89lodie Martin", "1,DEF,14,230,7,149,\xC3\x89l"},
      {1099511627783, "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x8D", "1,DEF,4,52,212,156,\xE6\x9D\x8E\xE5\xB0\x8F"},
  };
  for (const auto& [seed, name, expected] : table) {
    EXPECT_EQ(mMaker.MakeAvatarDescription(seed, name), expected) << "seed " << seed;
    EXPECT_EQ(mMaker.MakeAvatarDescription(seed, name), expected) << "seed " << seed << ", second call";
  }
  // Account creation seeds with the number of the user name.
  EXPECT_EQ(mMaker.MakeAvatarDescription(UserIdOfName("abc"), "abc"), "1,DEF,12,120,54,191,ab");
}

TEST(VxAvatarMaker, WithoutFontsTheFontIsZero) {
  VxAvatarMaker maker;
  EXPECT_EQ(maker.Prepare(nullptr), 0);
  EXPECT_EQ(maker.FontCount(), 0);
  EXPECT_EQ(maker.MakeAvatarDescription(0, "Joanna"), "1,DEF,0,217,163,130,Jo");
  // Nothing to draw letters with: the square stays transparent.
  EXPECT_TRUE(IsTransparentSquare(maker.Render("1,DEF,0,217,163,130,Jo")));
}

TEST_F(VxAvatarMakerTest, AnythingButALetterAvatarIsTransparent) {
  const std::vector<std::string> descriptions = {
      "",
      "1,DEF,3,200,17,96",      // six fields
      "1,DEF,3,200,17,96,J,o",  // a comma among the letters
      "2,DEF,3,200,17,96,Jo",
      "1,def,3,200,17,96,Jo",
      " 1,DEF,3,200,17,96,Jo",
      "1,DEF,3,256,17,96,Jo",  // colour out of range
      "1,DEF,3,200,-1,96,Jo",
      "1,DEF,3,200,17,,Jo",
      "1,DEF,3,200,17,9x,Jo",
      "1,DEF,16,200,17,96,Jo",  // no font 16 in the media set
      "1,DEF,99999999999999999999,200,17,96,Jo",
      "1,DEF,3,200,17,96,Joa",    // three letters
      "1,DEF,3,200,17,96,J\xFF",  // not UTF-8
      "garbage",
  };
  for (const std::string& description : descriptions) {
    EXPECT_TRUE(IsTransparentSquare(mMaker.Render(description, 7, "Joanna"))) << "'" << description << "'";
  }
}

TEST_F(VxAvatarMakerTest, LetterAvatars) {
  const QImage picture = mMaker.Render("1,DEF,3,200,17,96,Jo");
  ASSERT_EQ(picture.size(), QSize(VX_AVATAR_SIZE, VX_AVATAR_SIZE));
  EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(200, 17, 96));
  EXPECT_EQ(QColor(picture.pixel(299, 299)), QColor(200, 17, 96));
  const Ink white = InkOf(picture, qRgb(255, 255, 255));
  EXPECT_GT(white.mCount, 2000) << "the letters are drawn";
  EXPECT_NEAR(white.mX, 150, 25);
  // Centred from the ascender line down to the baseline: capitals sit a little below the middle.
  EXPECT_GT(white.mY, 130);
  EXPECT_LT(white.mY, 210);

  // The picture depends on the description alone.
  EXPECT_EQ(mMaker.Render("1,DEF,3,200,17,96,Jo", 1, "Joanna"), mMaker.Render("1,DEF,3,200,17,96,Jo", 2, "Other"));
  EXPECT_NE(mMaker.Render("1,DEF,3,200,17,96,Jo"), mMaker.Render("1,DEF,3,200,17,96,Ab"));
  EXPECT_NE(mMaker.Render("1,DEF,3,200,17,96,Jo"), mMaker.Render("1,DEF,4,200,17,96,Jo"));

  // One letter; no letters give a plain square.
  EXPECT_GT(InkOf(mMaker.Render("1,DEF,0,10,20,30,J"), qRgb(255, 255, 255)).mCount, 1000);
  const QImage plain = mMaker.Render("1,DEF,0,10,20,30,");
  EXPECT_EQ(InkOf(plain, qRgb(10, 20, 30)).mCount, VX_AVATAR_SIZE * VX_AVATAR_SIZE);

  // Every font of the media set draws letters.
  for (int font = 0; font < mMaker.FontCount(); ++font) {
    const QImage letters = mMaker.Render("1,DEF," + std::to_string(font) + ",40,40,40,Mw");
    EXPECT_GT(InkOf(letters, qRgb(255, 255, 255)).mCount, 500) << "font " << font;
  }
}

// A letter that reaches left of its origin (a script font's "W") is centred on its ink: nothing of it
// touches the picture's edges in any font of the media set.
TEST_F(VxAvatarMakerTest, AWideFirstLetterStaysWholeInEveryFont) {
  const QRgb background = qRgb(40, 90, 160);
  for (const char* letters : {"W", "M", "A"}) {
    for (int font = 0; font < mMaker.FontCount(); ++font) {
      const QImage picture = mMaker.Render("1,DEF," + std::to_string(font) + ",40,90,160," + letters);
      ASSERT_EQ(picture.size(), QSize(VX_AVATAR_SIZE, VX_AVATAR_SIZE));
      int touching = 0;
      for (int y = 0; y < VX_AVATAR_SIZE; ++y) {
        for (int x : {0, VX_AVATAR_SIZE - 1}) {
          if ((picture.pixel(x, y) | 0xFF000000u) != background) ++touching;
        }
      }
      EXPECT_EQ(touching, 0) << letters << " in font " << font;
    }
  }
}

TEST_F(VxAvatarMakerTest, BrightBackgroundsTakeBlackLetters) {
  // The letters stand 2 pixels up and left of their shadow.
  struct Case {
    const char* mDescription;
    QRgb mFace;
    QRgb mShadow;
  };
  const Case cases[] = {
      {"1,DEF,1,127,127,126,Hb", qRgb(255, 255, 255), qRgb(0, 0, 0)},  // sum 380
      {"1,DEF,1,127,127,127,Hb", qRgb(0, 0, 0), qRgb(255, 255, 255)},  // sum 381
  };
  for (const Case& c : cases) {
    const QImage picture = mMaker.Render(c.mDescription);
    const Ink face = InkOf(picture, c.mFace);
    const Ink shadow = InkOf(picture, c.mShadow);
    ASSERT_GT(face.mCount, 1000) << c.mDescription;
    ASSERT_GT(shadow.mCount, 100) << c.mDescription;
    EXPECT_LT(face.mX, shadow.mX) << c.mDescription;
    EXPECT_LT(face.mY, shadow.mY) << c.mDescription;
  }
}
