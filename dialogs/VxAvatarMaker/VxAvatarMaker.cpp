/*
 * Turns a user id and display name into a short text description, and turns such a text back into
 * a picture. Prepare comes first: it supplies the media shelf and the font count that both
 * directions depend on. Render splits the text and checks its form, then RenderLetters checks the
 * values, paints the background and sets the letters over it. Text that fails a check gives a
 * transparent square instead of an error, so the caller gets a picture of the same size either
 * way.
 */
#include "VxAvatarMaker.h"

#include <cmath>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <optional>
#include <utility>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxRandom.h"
#include "VxText.h"

namespace {

constexpr std::string_view kLetterKind = "DEF";
constexpr std::size_t kFieldCount = 7;
constexpr std::size_t kMaxLetters = 2;
// Base size and widest width of the letters' size rule (300 x 0.9; the rule does not read it).
constexpr int kLetterBaseSize = 250;
constexpr int kLetterWidth = static_cast<int>(VX_AVATAR_SIZE * 0.9);
// Colour sums above this draw black letters on a white shadow.
constexpr int kBrightSum = 380;
constexpr int kShadowOffset = 2;

// Empty pieces are kept, and the text after the last comma is added even when it is empty:
// "1,DEF,3,200,17,96," still gives seven fields, the last one empty.
std::vector<std::string> SplitFields(std::string_view aText) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = aText.find(',', start);
    if (comma == std::string_view::npos) {
      fields.emplace_back(aText.substr(start));
      return fields;
    }
    fields.emplace_back(aText.substr(start, comma - start));
    start = comma + 1;
  }
}

// A whole number written in decimal digits only, up to aMax; nothing otherwise.
std::optional<int> ReadNumber(const std::string& aText, int aMax) {
  // At most nine digits keep the value inside an int: 999999999 fits, so the loop below cannot
  // overflow.
  if (aText.empty() || aText.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : aText) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > aMax) return std::nullopt;
  return value;
}

}  // namespace

VxAvatarMaker::VxAvatarMaker() : VxPersistable() {}

int VxAvatarMaker::Prepare(std::shared_ptr<const VxMediaShelf> aMediaShelf) {
  mMediaShelf = std::move(aMediaShelf);
  // Without a shelf the count is 0; MakeAvatarDescription then writes font 0 and RenderLetters
  // refuses every font number.
  mFontCount = mMediaShelf ? mMediaShelf->CountCoverFonts() : 0;
  return 0;
}

std::string VxAvatarMaker::MakeAvatarDescription(std::int64_t aUserId, std::string_view aDisplayName) const {
  VxPcg64 generator(aUserId);
  // The order of the draws decides what an id gets. The colours come before the font, so they do
  // not change with the number of fonts.
  const std::int64_t red = generator.Integers(0, 256);
  const std::int64_t green = generator.Integers(0, 256);
  const std::int64_t blue = generator.Integers(0, 256);
  std::int64_t font = 0;
  if (mFontCount > 0) {
    font = generator.Integers(0, mFontCount);
  } else {
    // No font to choose from: the description names font 0, which a media library with fonts holds.
    print_("Avatar description made without fonts; font 0 is written", "USER");
  }
  const std::u32string name = ToCodePoints(aDisplayName);
  // Cut by code points, not bytes, so a letter of several UTF-8 bytes stays whole. A shorter name
  // gives the letters it has.
  const std::string letters = FromCodePoints(std::u32string_view(name).substr(0, kMaxLetters));
  return std::to_string(VX_AVATAR_FORMAT_VERSION) + "," + std::string(kLetterKind) + "," + std::to_string(font) + "," +
         std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + "," + letters;
}

QImage VxAvatarMaker::TransparentSquare() {
  QImage picture(VX_AVATAR_SIZE, VX_AVATAR_SIZE, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels; the fill is what makes it transparent.
  picture.fill(QColor(0, 0, 0, 0));
  return picture;
}

QImage VxAvatarMaker::Render(std::string_view aDescription, std::int64_t aUserId, std::string_view aDisplayName) const {
  if (aDescription.empty()) return TransparentSquare();
  const std::vector<std::string> fields = SplitFields(aDescription);
  // The size test comes first because the indexed reads here and in RenderLetters rely on it.
  if (fields.size() == kFieldCount && fields[0] == std::to_string(VX_AVATAR_FORMAT_VERSION) &&
      fields[1] == kLetterKind) {
    return RenderLetters(fields);
  }
  return TransparentSquare();
}

QImage VxAvatarMaker::RenderLetters(const std::vector<std::string>& aFields) const {
  // Values from a server record are checked before anything is drawn.
  const std::optional<int> red = ReadNumber(aFields[3], 255);
  const std::optional<int> green = ReadNumber(aFields[4], 255);
  const std::optional<int> blue = ReadNumber(aFields[5], 255);
  // With no fonts the limit is -1, which every number exceeds, so the result is empty.
  const std::optional<int> fontNumber = ReadNumber(aFields[2], mFontCount - 1);
  const std::string& letters = aFields[6];
  if (!red || !green || !blue || !fontNumber || !mMediaShelf) return TransparentSquare();
  if (!IsValidUtf8(letters) || ToCodePoints(letters).size() > kMaxLetters) return TransparentSquare();

  QColor shadow(0, 0, 0, 255);
  QColor face(255, 255, 255, 255);
  // Colours 200, 17, 96 sum to 313 and keep white letters on a black shadow; 255, 255, 0 sum to
  // 510 and swap the two.
  if (*red + *green + *blue > kBrightSum) std::swap(shadow, face);

  QImage picture(VX_AVATAR_SIZE, VX_AVATAR_SIZE, QImage::Format_RGB32);
  picture.fill(QColor(*red, *green, *blue));
  if (letters.empty()) return picture;

  const std::optional<VxCoverFont> font = mMediaShelf->LoadCoverFont(*fontNumber);
  if (!font) return TransparentSquare();
  // QFont accepts only pixel sizes above zero, hence the floor of 1.
  const int size = std::max(1, VxMediaShelf::FitFontSize(letters, font->mId, kLetterBaseSize, kLetterWidth));
  QFont sized = font->mFont;
  sized.setPixelSize(size);
  const QString text = QString::fromUtf8(letters.data(), static_cast<qsizetype>(letters.size()));
  const auto [right, bottom] = VxMediaShelf::MeasureCoverText(sized, text);
  // Centred on the letters' ink, not on their advance: a letter that reaches left of its origin (the
  // "W" of a script font) stays whole.
  const QRectF ink = QFontMetricsF(sized).tightBoundingRect(text);
  // In a square of 300, ink 200 wide that starts at -10 gives x = 50 + 10 = 60, so the ink covers
  // 50 to 250.
  const int x = static_cast<int>(std::lround((VX_AVATAR_SIZE - ink.width()) / 2.0 - ink.left()));
  const int y = (VX_AVATAR_SIZE - bottom) / 2;

  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The shadow goes first so that the face covers it where the two overlap.
  VxMediaShelf::DrawCoverText(painter, sized, text, x + kShadowOffset, y + kShadowOffset, shadow);
  VxMediaShelf::DrawCoverText(painter, sized, text, x, y, face);
  painter.end();
  return picture;
}
