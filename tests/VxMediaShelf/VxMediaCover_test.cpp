// Cover composition, text fitting and placement, picture transforms, cover texts.
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

#include "VxConstants.h"
#include "VxMediaTestSupport.h"

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

// The default format has no alpha channel, which the checks on hasAlphaChannel rely on. Pass
// ARGB32 when the transparency of the colour has to survive the fill.
QImage Solid(int aWidth, int aHeight, QColor aColour, QImage::Format aFormat = QImage::Format_RGB32) {
  QImage picture(aWidth, aHeight, aFormat);
  picture.fill(aColour);
  return picture;
}

TEST(VxCoverFitting, SizeTable) {
  struct Case {
    int mCharacters;
    int mId;
    int mExpected;
  };
  // At id 666 the full size 40 holds up to 25 characters, and the 26th brings it down to 39. An
  // empty text also gets 40. The id counts too: 27 characters get only 35 at id 700.
  const Case cases[] = {{25, 666, 40}, {26, 666, 39}, {30, 666, 33}, {0, 666, 40}, {40, 500, 33}, {27, 700, 35}};
  for (const Case& c : cases) {
    EXPECT_EQ(VxMediaShelf::FitFontSize(std::string(c.mCharacters, 'a'), c.mId, 40, 460), c.mExpected)
        << c.mCharacters << " characters, id " << c.mId;
  }
  // Characters, not bytes: 26 two-byte letters fit like 26 plain ones.
  std::string umlauts;
  // The two bytes form one UTF-8 letter, so the string holds 52 bytes but 26 characters. Counting
  // bytes would size it as a text of 52.
  for (int i = 0; i < 26; ++i) umlauts += "\xc3\xa4";
  EXPECT_EQ(VxMediaShelf::FitFontSize(umlauts, 666, 40, 460), 39);
  // The available width takes no part.
  EXPECT_EQ(VxMediaShelf::FitFontSize(std::string(30, 'a'), 666, 40, 1), 33);
}

TEST(VxCoverPlacement, PositionsAndUnknownAnchors) {
  const VxMediaShelf shelf;
  // On the 512-pixel side the anchor is 0.95 * 512 = 486.4. The right edge sits there, so x =
  // 486.4 - 200 = 286.4, cut to 286; the bottom edge gives y = 486.4 - 30 = 456.4, cut to 456.
  EXPECT_EQ(shelf.TextPosition({"b", 0.95, "r", 0.95, 0.9}, 200, 30), std::make_pair(286, 456));
  // Centring subtracts the half extent rounded down: 256 - 50 = 206 for a width of 101. The top
  // anchor takes nothing off, so 0.05 * 512 = 25.6 becomes 25.
  EXPECT_EQ(shelf.TextPosition({"t", 0.05, "c", 0.5, 0.9}, 101, 0), std::make_pair(206, 25));
  EXPECT_EQ(shelf.TextPosition({"c", 0.5, "l", 0.05, 0.9}, 10, 31), std::make_pair(25, 241));
  EXPECT_EQ(shelf.TextPosition({"t", 0.15, "l", 0.05, 0.9}, 10, 31), std::make_pair(25, 76));

  VxLogCapture capture;
  // An unknown anchor zeroes its own axis only: x is still 486.4 - 100, cut to 386, while y falls
  // to 0.
  EXPECT_EQ(shelf.TextPosition({"x", 0.5, "r", 0.95, 0.9}, 100, 20), std::make_pair(386, 0));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0].mText, "Unknown Y alignment");
  EXPECT_EQ(capture.Errors()[0].mCode, VX_COVER_UNKNOWN_Y);
  EXPECT_EQ(capture.Errors()[0].mTag, "TUVORA");
  // Anchors are case-sensitive, so "T" and "L" are both unknown. The capture keeps adding up,
  // hence three errors in all, with the vertical one logged before the horizontal one.
  EXPECT_EQ(shelf.TextPosition({"T", 0.5, "L", 0.5, 0.9}, 100, 20), std::make_pair(0, 0));
  ASSERT_EQ(capture.Errors().size(), 3u);
  EXPECT_EQ(capture.Errors()[1].mCode, VX_COVER_UNKNOWN_Y);
  EXPECT_EQ(capture.Errors()[2].mCode, VX_COVER_UNKNOWN_X);
}

TEST(VxCoverPictures, TransformsMoveTheTopLeftPixel) {
  QImage picture = Solid(3, 2, Qt::white);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  struct Case {
    int mCode;
    QSize mSize;
    QPoint mRed;
  };
  // Codes 2 and 3 mirror left-right and top-bottom, 5 is a half turn, and 4 and 6 are quarter
  // turns that swap width and height. Code 4 turns counter-clockwise, sending the top left pixel
  // to the bottom left (0, 2); code 6 turns clockwise, sending it to (1, 0). Any other code in the
  // table, negative ones included, leaves the picture as it is.
  const Case cases[] = {{0, {3, 2}, {0, 0}},  {1, {3, 2}, {0, 0}}, {7, {3, 2}, {0, 0}},
                        {-3, {3, 2}, {0, 0}}, {2, {3, 2}, {2, 0}}, {3, {3, 2}, {0, 1}},
                        {4, {2, 3}, {0, 2}},  {5, {3, 2}, {2, 1}}, {6, {2, 3}, {1, 0}}};
  for (const Case& c : cases) {
    const QImage turned = VxMediaShelf::ApplyTransform(picture, c.mCode);
    ASSERT_EQ(turned.size(), c.mSize) << c.mCode;
    for (int y = 0; y < turned.height(); ++y) {
      for (int x = 0; x < turned.width(); ++x) {
        const bool red = QPoint(x, y) == c.mRed;
        // The alpha byte is masked off because pixel() reports 255 there for an RGB32 picture,
        // which would never match the bare colour.
        EXPECT_EQ(turned.pixel(x, y) & 0xFFFFFF, red ? 0xFF0000u : 0xFFFFFFu)
            << "code " << c.mCode << " at " << x << "," << y;
      }
    }
  }
  // A quarter turn of a picture keeps every pixel: four of them give the picture back.
  QImage round = picture;
  for (int i = 0; i < 4; ++i) round = VxMediaShelf::ApplyTransform(round, 4);
  EXPECT_EQ(round, picture);
  // Codes 4 and 6 undo each other, which fails if both turn the same way.
  EXPECT_EQ(VxMediaShelf::ApplyTransform(VxMediaShelf::ApplyTransform(picture, 4), 6), picture);
}

TEST(VxCoverPictures, BlendThroughGreyAlphaAndTwoLevelMasks) {
  const QImage first = Solid(4, 1, QColor(200, 100, 0));
  const QImage second = Solid(4, 1, QColor(0, 50, 255));
  QImage grey(4, 1, QImage::Format_Grayscale8);
  const uchar values[4] = {255, 0, 128, 1};
  for (int x = 0; x < 4; ++x) grey.scanLine(0)[x] = values[x];
  // The mask value is the weight of the first picture, and the sum is rounded to the nearest
  // integer. At mask 128 the green of 100 over 50 is 50.2 + 24.9 = 75.1, so 75. Rounding each
  // product separately could be off by one.
  auto expected = [](int aFirst, int aSecond, int aM) {
    return static_cast<int>(std::floor(aFirst * aM / 255.0 + aSecond * (255 - aM) / 255.0 + 0.5));
  };
  const QImage blend = VxMediaShelf::BlendThroughMask(first, second, grey);
  ASSERT_EQ(blend.size(), QSize(4, 1));
  for (int x = 0; x < 4; ++x) {
    const QRgb pixel = blend.pixel(x, 0);
    EXPECT_EQ(qRed(pixel), expected(200, 0, values[x])) << x;
    EXPECT_EQ(qGreen(pixel), expected(100, 50, values[x])) << x;
    EXPECT_EQ(qBlue(pixel), expected(0, 255, values[x])) << x;
  }
  // A mask with an alpha channel blends by its alpha, whatever its colour.
  QImage alpha(4, 1, QImage::Format_ARGB32);
  // The colour is black in each pixel while the alpha takes the same four values as the grey mask,
  // so a blend by brightness would show only the second picture and fail the comparison.
  for (int x = 0; x < 4; ++x) alpha.setPixel(x, 0, qRgba(0, 0, 0, values[x]));
  EXPECT_EQ(VxMediaShelf::BlendThroughMask(first, second, alpha), blend);
  // The result keeps an alpha channel only when the second picture has one.
  EXPECT_FALSE(blend.hasAlphaChannel());
  const QImage withAlpha =
      VxMediaShelf::BlendThroughMask(first, Solid(4, 1, QColor(0, 0, 0, 0), QImage::Format_ARGB32), grey);
  EXPECT_TRUE(withAlpha.hasAlphaChannel());
  // Alpha is blended like the colours: mask 255 gives the opaque first picture, mask 0 the fully
  // transparent second one.
  EXPECT_EQ(qAlpha(withAlpha.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(withAlpha.pixel(1, 0)), 0);
}

class VxCoverComposition : public ::testing::Test {
 protected:
  // Opening the libraries is done once for the suite, not per test. The tests therefore share one
  // shelf and must not change its folder or libraries. Releasing the smart pointer leaves the
  // deletion to TearDownTestSuite.
  static void SetUpTestSuite() { sShelf = OpenBuiltShelf().release(); }
  static void TearDownTestSuite() {
    delete sShelf;
    sShelf = nullptr;
  }
  // Owned by the suite and valid only between its set-up and tear-down. It is static, so the
  // lambdas in the tests can use it without capturing anything.
  static VxMediaShelf* sShelf;
};
VxMediaShelf* VxCoverComposition::sShelf = nullptr;

TEST_F(VxCoverComposition, TableOfDescriptionsGivesCoversOfTheCoverSide) {
  const int pictures = sShelf->CountCoverPictures();
  const int masks = sShelf->CountCoverMasks();
  const int fonts = sShelf->CountCoverFonts();
  // Steps that differ per field mix pictures, masks, turns and layouts, and the modulo keeps each
  // index in range. For i = 1 and 120 pictures the first picture is 37 with turn 2, the second is
  // (53 + 11) % 120 = 64 with turn 5, and the layout is 1. 28 rounds use each of the 14 layouts
  // twice.
  for (int i = 0; i < 28; ++i) {
    VxJson d = CoverDescription((i * 37) % pictures, 1 + i % 6, (i * 53 + 11) % pictures, 1 + (i + 3) % 6,
                                (i * 7) % masks, 1 + (i + 1) % 6, i % 14, i % 2 ? "The Velvet Lanterns" : "Ada Winter",
                                i % 3 ? "Midnight in Lisbon" : "A Very Long Album Title That Must Shrink To Fit");
    d["AR_F"] = i % fonts;
    d["AL_F"] = (i * 5 + 3) % fonts;
    d["AR_SH"] = i % 2 ? 4 : 1;
    const VxCoverResult cover = sShelf->ComposeCover(d);
    ASSERT_EQ(cover.second, 0) << "description " << i;
    // An assertion, since the next line dereferences the optional.
    ASSERT_TRUE(cover.first);
    EXPECT_EQ(cover.first->size(), QSize(512, 512)) << "description " << i;
    EXPECT_EQ(sShelf->CoverImage(d, VX_COMMUNITY_COVER_SIZE).size(), QSize(80, 80));
    EXPECT_EQ(sShelf->CoverImage(d, 60).size(), QSize(60, 60));
  }
}

TEST_F(VxCoverComposition, FailuresNameThePictureThatFailedFirst) {
  const int pictures = sShelf->CountCoverPictures();
  const int masks = sShelf->CountCoverMasks();
  struct Case {
    std::int64_t mIm1;
    std::int64_t mIm2;
    std::int64_t mMask;
    int mStatus;
  };
  // The counts themselves are the first indexes out of range. With all three wrong the status
  // names picture 1, with picture 1 repaired it names picture 2, and the mask comes last. The
  // final row uses the highest valid picture and mask.
  const Case cases[] = {{pictures, pictures, masks, VX_COVER_BAD_PICTURE1},
                        {-1, 0, 0, VX_COVER_BAD_PICTURE1},
                        {0, pictures, masks, VX_COVER_BAD_PICTURE2},
                        {0, 1, masks, VX_COVER_BAD_MASK},
                        {0, 1, -4, VX_COVER_BAD_MASK},
                        {pictures - 1, 0, masks - 1, VX_COVER_OK}};
  for (const Case& c : cases) {
    const VxCoverResult cover = sShelf->ComposeCover(CoverDescription(c.mIm1, 1, c.mIm2, 1, c.mMask, 1, 0, "A", "B"));
    EXPECT_EQ(cover.second, c.mStatus) << c.mIm1 << " " << c.mIm2 << " " << c.mMask;
    // The picture is present exactly when the status is OK, so a caller may test either one.
    EXPECT_EQ(cover.first.has_value(), c.mStatus == VX_COVER_OK);
  }
}

TEST_F(VxCoverComposition, BadDescriptionsGiveTheNeutralPicture) {
  struct Case {
    const char* mWhat;
    std::function<void(VxJson&)> mSpoil;
    int mStatus;
  };
  // Each entry spoils one thing in a description that otherwise composes, so the status can be
  // traced to that field. Type and range errors share one status, while a font index outside the
  // libraries has its own. The huge layout would become -1 if cut to 32 bits.
  const std::vector<Case> cases = {
      {"missing picture key", [](VxJson& d) { d.erase("IM2"); }, VX_COVER_BAD_DESCRIPTION},
      {"number as text", [](VxJson& d) { d["MSK"] = "3"; }, VX_COVER_BAD_DESCRIPTION},
      {"real number", [](VxJson& d) { d["IM1T"] = 2.5; }, VX_COVER_BAD_DESCRIPTION},
      {"missing artist", [](VxJson& d) { d.erase("AR"); }, VX_COVER_BAD_DESCRIPTION},
      {"artist not a text", [](VxJson& d) { d["AR"] = 12; }, VX_COVER_BAD_DESCRIPTION},
      {"flag missing", [](VxJson& d) { d.erase("AL_BR"); }, VX_COVER_BAD_DESCRIPTION},
      {"flag a text", [](VxJson& d) { d["AR_BR"] = "T"; }, VX_COVER_BAD_DESCRIPTION},
      {"layout past the table", [](VxJson& d) { d["OVL"] = 14; }, VX_COVER_BAD_DESCRIPTION},
      {"negative layout", [](VxJson& d) { d["OVL"] = -1; }, VX_COVER_BAD_DESCRIPTION},
      {"huge layout", [](VxJson& d) { d["OVL"] = 9223372036854775807LL; }, VX_COVER_BAD_DESCRIPTION},
      {"colour above 255", [](VxJson& d) { d["AL_G"] = 256; }, VX_COVER_BAD_DESCRIPTION},
      {"negative colour", [](VxJson& d) { d["AR_R"] = -1; }, VX_COVER_BAD_DESCRIPTION},
      {"font past the libraries", [](VxJson& d) { d["AR_F"] = 16; }, VX_COVER_BAD_FONT},
      {"negative font", [](VxJson& d) { d["AL_F"] = -2; }, VX_COVER_BAD_FONT},
      {"list instead of a dictionary",
       [](VxJson& d) {
         // The function gets the whole description by reference, so it can replace the dictionary
         // itself.
         d = VxJson::array({1, 2});
       },
       VX_COVER_BAD_DESCRIPTION},
      {"flag as a number is taken", [](VxJson& d) { d["AR_BR"] = 0; }, VX_COVER_OK},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no damage carries over to the next.
    VxJson d = CoverDescription(3, 2, 40, 5, 7, 4, 6, "Nina Vance", "Paper Hearts");
    c.mSpoil(d);
    EXPECT_EQ(sShelf->ComposeCover(d).second, c.mStatus) << c.mWhat;
    const QImage shown = sShelf->CoverImage(d, 80);
    if (c.mStatus == VX_COVER_OK) {
      EXPECT_EQ(shown.size(), QSize(80, 80)) << c.mWhat;
    } else {
      // The requested 80 is ignored on failure: the neutral picture keeps its own 64 x 64 size. A
      // caller must not assume that it gets the size it asked for.
      ASSERT_EQ(shown.size(), QSize(64, 64)) << c.mWhat;
      EXPECT_FALSE(shown.hasAlphaChannel());
      EXPECT_EQ(shown.pixel(5, 5), qRgb(50, 50, 50)) << c.mWhat;
    }
  }
}

TEST_F(VxCoverComposition, TextsShadowsAndOutlines) {
  // The lambda returns a picture, so it can use only EXPECT macros; ASSERT needs a void function.
  auto compose = [](const std::function<void(VxJson&)>& aChange) {
    VxJson d = CoverDescription(5, 1, 9, 1, 3, 1, 4, "Echo Park", "Echo Park");
    aChange(d);
    const VxCoverResult cover = sShelf->ComposeCover(d);
    EXPECT_EQ(cover.second, 0);
    // A failed composition yields a null picture instead of reading an empty optional. Two null
    // pictures compare equal, which is why the status is checked just before.
    return cover.first.value_or(QImage());
  };
  const QImage same = compose([](VxJson&) {});
  const QImage emptyAlbum = compose([](VxJson& d) { d["AL"] = ""; });
  // Differs from the artist only in letter case. That counts as another text, so the album is
  // drawn and the cover changes.
  const QImage otherCase = compose([](VxJson& d) { d["AL"] = "echo park"; });
  // With the album text equal to the artist text only the artist text is drawn.
  EXPECT_EQ(same, emptyAlbum);
  EXPECT_NE(same, otherCase);
  // The outline draws more copies than the drop shadow, and the shadow colour follows the flag.
  EXPECT_NE(compose([](VxJson& d) { d["AR_SH"] = 1; }), compose([](VxJson& d) { d["AR_SH"] = 4; }));
  // Shadow values 1 and 3 give the identical picture, so only some values select a style of their
  // own.
  EXPECT_EQ(compose([](VxJson& d) { d["AR_SH"] = 1; }), compose([](VxJson& d) { d["AR_SH"] = 3; }));
  EXPECT_NE(compose([](VxJson& d) { d["AR_BR"] = true; }), compose([](VxJson& d) { d["AR_BR"] = false; }));
  // The text colour is drawn as given: a pure colour shows up on the cover.
  const QImage green = compose([](VxJson& d) {
    d["AR"] = "WWWWWWWW";
    d["AR_R"] = 0;
    d["AR_G"] = 255;
    d["AR_B"] = 0;
  });
  int greenPixels = 0;
  for (int y = 0; y < 120; ++y) {
    // Only pixels of the exact colour count. Smoothed glyph edges mix with the background and are
    // left out, so the limit of 200 among 120 * 512 = 61440 pixels is low on purpose.
    for (int x = 0; x < 512; ++x) greenPixels += green.pixel(x, y) == qRgb(0, 255, 0);
  }
  EXPECT_GT(greenPixels, 200);
}

TEST_F(VxCoverComposition, CoversAsPictures) {
  // An empty description is no failure: it gives a transparent 64 x 64 picture, where a spoiled
  // one gives opaque grey.
  const QImage empty = sShelf->CoverImage(VxJson::object(), 80);
  ASSERT_EQ(empty.size(), QSize(64, 64));
  EXPECT_EQ(qAlpha(empty.pixel(3, 3)), 0);
  const VxJson good = CoverDescription(1, 1, 2, 1, 3, 1, 0, "Kai", "Tide");
  EXPECT_EQ(sShelf->CoverImage(good).size(), QSize(512, 512));
  // A negative size acts like the omitted argument and returns the full cover.
  EXPECT_EQ(sShelf->CoverImage(good, -5).size(), QSize(512, 512));
  // Nearest neighbour: every pixel of the small cover is a pixel of the big one.
  const QImage big = sShelf->ComposeCover(good).first.value();
  const QImage small = sShelf->CoverImage(good, 64);
  EXPECT_EQ(small, big.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Compares a composed cover with a committed golden picture at 128 x 128. Text rendering may differ
// by a shade between font engines, so a small share of pixels may differ a little.
void ExpectLikeGolden(const QImage& aCover, const char* aName) {
  // Shrinking from 512 to 128 averages neighbouring pixels, which evens out small differences at
  // glyph edges before the comparison.
  const QImage small =
      aCover.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  const QString path = QString::fromUtf8(VX_SOURCE_DIR "/tests/VxMediaShelf/golden/") + aName;
  if (qEnvironmentVariableIsSet("VX_UPDATE_GOLDEN")) {
    // A run that writes the golden pictures compares nothing, so it never counts as passed.
    ASSERT_TRUE(small.save(path, "PNG"));
    FAIL() << "VX_UPDATE_GOLDEN is set: " << aName << " was written, not compared";
  }
  // Converting a null picture gives a null picture, so an unreadable file is caught by the next
  // line.
  const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(golden.isNull()) << path.toStdString();
  ASSERT_EQ(golden.size(), small.size());
  double total = 0.0;
  int far = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const QRgb a = small.pixel(x, y);
      const QRgb b = golden.pixel(x, y);
      // The difference of a pixel is that of its worst channel, so a shift in one colour is not
      // diluted by the other two.
      const int d =
          std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      total += d;
      far += d > 40;
    }
  }
  // Two limits work together. The mean catches a slight shift over the whole cover; the count
  // below catches a small area that is badly wrong. 200 pixels off by 100 give a mean of only 1.2,
  // yet they exceed the count.
  EXPECT_LT(total / (128.0 * 128.0), 2.0) << aName;
  // Integer division gives 163, so at most 162 pixels may differ by more than 40.
  EXPECT_LT(far, 128 * 128 / 100) << aName;
}

TEST_F(VxCoverComposition, GoldenCovers) {
  VxJson first = CoverDescription(14, 1, 101, 4, 5, 2, 0, "The Velvet Lanterns", "Postcard from Lisbon");
  first["AR_F"] = 8;
  first["AL_F"] = 1;
  VxJson second = CoverDescription(63, 6, 30, 3, 40, 5, 11, "Mara Lind", "Neon Orchids");
  second["AR_F"] = 9;
  second["AL_F"] = 4;
  second["AR_BR"] = false;
  second["AR_R"] = 20;
  second["AR_G"] = 30;
  second["AR_B"] = 70;
  second["AL_BR"] = true;
  second["AL_SH"] = 4;
  second["AL_R"] = 250;
  second["AL_G"] = 220;
  second["AL_B"] = 190;
  for (const auto& [description, name] : {std::pair{first, "cover-a.png"}, std::pair{second, "cover-b.png"}}) {
    const VxCoverResult cover = sShelf->ComposeCover(description);
    ASSERT_EQ(cover.second, 0);
    // An assertion inside the helper leaves only the helper, so the loop goes on to the second
    // cover and one update run can write both files.
    ExpectLikeGolden(*cover.first, name);
  }
}

TEST(VxCoverText, WritesTheTwentyFields) {
  const VxMediaShelf shelf;
  VxJson d = VxJson::object();
  // These are 21 keys. AR and AL do not go into the text, and the other 19 follow the leading
  // version number in this order, which makes 20 fields.
  const std::pair<const char*, VxJson> values[] = {
      {"IM1", 3},  {"IM1T", 1}, {"IM2", 7},       {"IM2T", 0},  {"MSK", 2},    {"MSKT", 4},   {"OVL", 11},
      {"AR", "x"}, {"AR_F", 1}, {"AR_BR", true},  {"AR_SH", 2}, {"AR_R", 255}, {"AR_G", 200}, {"AR_B", 0},
      {"AL", "y"}, {"AL_F", 3}, {"AL_BR", false}, {"AL_SH", 0}, {"AL_R", 10},  {"AL_G", 20},  {"AL_B", 30}};
  for (const auto& [key, value] : values) d[key] = value;
  const std::string text = shelf.CoverText(d);
  EXPECT_EQ(text, "1,3,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,30");

  const VxJson back = shelf.CoverFromText(text, "Artist", "Title");
  for (const auto& [key, value] : values) {
    // The view compares characters; comparing the plain pointers would compare addresses. The two
    // texts come back from the arguments, not as the "x" and "y" put in above.
    if (std::string_view(key) == "AR") {
      EXPECT_EQ(back.at(key), "Artist");
    } else if (std::string_view(key) == "AL") {
      EXPECT_EQ(back.at(key), "Title");
    } else {
      EXPECT_EQ(back.at(key), value) << key;
    }
  }
  // The texts come last.
  EXPECT_EQ(std::prev(back.end()).key(), "AL");
  EXPECT_EQ(back.size(), 21u);

  // Flags written from numbers, missing keys written as 0 and "F".
  VxJson sparse = VxJson::object();
  sparse["AR_BR"] = 1;
  sparse["IM1"] = 42;
  // The value 1 in AR_BR counts as true and is written as "T", while the absent AL_BR becomes "F".
  EXPECT_EQ(shelf.CoverText(sparse), "1,42,0,0,0,0,0,0,0,T,0,0,0,0,0,F,0,0,0,0");
}

TEST(VxCoverText, ReadsOnlyWellFormedTexts) {
  const VxMediaShelf shelf;
  const std::string good = "1,3,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,30";
  struct Case {
    std::string mText;
    bool mReads;
  };
  // One bad field refuses the whole text. A plus sign and a number too large for 64 bits are
  // refused, but a leading zero and a minus sign are read: -3 passes here and is left for
  // ComposeCover to reject.
  const Case cases[] = {
      {good, true},
      {good + ",5", false},                      // 21 fields
      {good.substr(0, good.rfind(',')), false},  // 19 fields
      {"2" + good.substr(1), false},             // another version
      {"", false},
      {"1,,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,30", false},   // empty number
      {"1,3,1,7,0,2,4,11,1,T,2,255,2x0,0,3,F,0,10,20,30", false},  // not a number
      {"1,3,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,+30", false},
      {"1,3,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,99999999999999999999", false},
      {"01,-3,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,30", true},
  };
  for (const Case& c : cases) {
    const VxJson d = shelf.CoverFromText(c.mText, "a", "t");
    // Refusal is reported as an empty description, which CoverImage shows as the transparent
    // picture.
    EXPECT_EQ(!d.empty(), c.mReads) << c.mText;
  }
  // Only an upper-case "T" is true.
  const VxJson lower = shelf.CoverFromText("1,3,1,7,0,2,4,11,1,t,2,255,200,0,3,T,0,10,20,30", "a", "t");
  // A lower-case letter does not refuse the text; the flag is simply read as false.
  EXPECT_EQ(lower.at("AR_BR"), false);
  EXPECT_EQ(lower.at("AL_BR"), true);
}

TEST_F(VxCoverComposition, CoverTextsFromPeersNeverBreakTheComposition) {
  // Numbers a peer may send: far outside every table.
  const char* texts[] = {"1,99999,1,0,1,0,1,0,0,T,1,1,1,1,0,F,1,1,1,1", "1,0,9,1,9,0,9,13,0,T,4,1,1,1,0,F,4,1,1,1",
                         "1,0,1,1,1,0,1,-9223372036854775808,0,T,1,1,1,1,0,F,1,1,1,1",
                         "1,0,1,1,1,0,1,3,99,T,1,1,1,1,-7,F,1,1,1,1", "1,0,1,1,1,0,1,3,0,T,1,999,1,1,0,F,1,1,1,1"};
  for (const char* text : texts) {
    const VxJson d = sShelf->CoverFromText(text, "Someone", "Something");
    ASSERT_FALSE(d.empty()) << text;
    const QImage shown = sShelf->CoverImage(d, VX_COMMUNITY_COVER_SIZE);
    EXPECT_TRUE(shown.size() == QSize(80, 80) || shown.size() == QSize(64, 64)) << text;
  }
}

}  // namespace
