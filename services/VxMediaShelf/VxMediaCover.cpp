// Cover composition, cover texts and covers as pictures.
#include <QByteArray>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>

#include <charconv>
#include <cmath>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxPictureReader.h"

namespace {

// Keys of the cover text, in field order after the format version.
constexpr std::array<std::string_view, 19> kCoverTextKeys{"IM1",   "IM1T",  "IM2",   "IM2T", "MSK",  "MSKT", "OVL",
                                                          "AR_F",  "AR_BR", "AR_SH", "AR_R", "AR_G", "AR_B", "AL_F",
                                                          "AL_BR", "AL_SH", "AL_R",  "AL_G", "AL_B"};

// These two keys are stored as T or F in the cover text and the other keys as whole numbers;
// CoverText and CoverFromText must branch alike on this.
bool IsFlagKey(std::string_view aKey) { return aKey == "AR_BR" || aKey == "AL_BR"; }

// A whole decimal number: an optional "-" and at least one digit, nothing else.
std::optional<std::int64_t> ParseDecimal(std::string_view aText) {
  if (aText.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* first = aText.data();
  const char* last = aText.data() + aText.size();
  if (*first == '-' && aText.size() == 1) return std::nullopt;
  // No leading space or plus sign is taken, and the number must reach the last character, so "12a"
  // and " 12" give nothing. A value beyond 64 bits ends in the error code.
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

// A float such as 3.0 or a boolean does not count, so ComposeCover refuses it in a number field.
bool IsInteger(const VxJson& aValue) { return aValue.is_number_integer(); }

// Truth of a flag of a description: a boolean, or a whole number that is not 0.
std::optional<bool> ReadFlag(const VxJson& aValue) {
  if (aValue.is_boolean()) return aValue.get<bool>();
  if (aValue.is_number_integer()) return aValue.get<std::int64_t>() != 0;
  return std::nullopt;
}

// A cover picture or mask; null when it is missing or refused (a refusal is logged).
QImage Decode(const std::optional<VxBytes>& aBytes, const std::string& aWhat) {
  // Absent or empty bytes give a null picture without a log line; the caller sees both cases as
  // the same failure.
  if (!aBytes || aBytes->empty()) return {};
  VxPictureReading reading = VxReadPictureBytes(aBytes->data(), aBytes->size());
  if (reading.mPicture.isNull()) print_(aWhat + " is refused: " + reading.mRefusal, "LIBRARY");
  return std::move(reading.mPicture);
}

// The mask value of every pixel: alpha when the mask has an alpha channel, else its grey value.
std::vector<std::uint8_t> MaskValues(const QImage& aMask) {
  const int width = aMask.width();
  const int height = aMask.height();
  std::vector<std::uint8_t> values(static_cast<std::size_t>(width) * height);
  if (aMask.hasAlphaChannel()) {
    const QImage argb = aMask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < width; ++x) values[static_cast<std::size_t>(y) * width + x] = qAlpha(line[x]);
    }
  } else {
    const QImage grey = aMask.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
      const uchar* line = grey.constScanLine(y);
      // Copied line by line because QImage pads its lines to a multiple of four bytes: a grey mask
      // 5 pixels wide has lines of 8 bytes, while the values are packed at y * width + x.
      std::copy(line, line + width, values.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
  }
  return values;
}

void Reject(const std::string& aWhy) { print_("Cover description rejected: " + aWhy, "TUVORA"); }

}  // namespace

// Code 2 mirrors left to right, 3 top to bottom, 5 both ways (a half turn); 4 and 6 are the
// quarter turns. With another code the picture comes back unchanged, so an unknown code is no
// error.
QImage VxMediaShelf::ApplyTransform(const QImage& aPicture, std::int64_t aCode) {
  if (aCode < 2 || aCode > 6 || aPicture.isNull()) return aPicture;
  if (aCode == 2) return aPicture.mirrored(true, false);
  if (aCode == 3) return aPicture.mirrored(false, true);
  if (aCode == 5) return aPicture.mirrored(true, true);
  // Turns by a quarter: exact index moves on 32-bit pixels.
  const QImage::Format format = aPicture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const QImage source = aPicture.convertToFormat(format);
  const int width = source.width();
  const int height = source.height();
  QImage turned(height, width, format);
  for (int y = 0; y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (aCode == 4) {
        // Counter-clockwise: the top edge becomes the left edge.
        reinterpret_cast<QRgb*>(turned.scanLine(width - 1 - x))[y] = line[x];
      } else {
        // Clockwise: the top edge becomes the right edge.
        reinterpret_cast<QRgb*>(turned.scanLine(x))[height - 1 - y] = line[x];
      }
    }
  }
  // A grey picture goes back to grey, so a turned mask still has no alpha channel and MaskValues
  // keeps reading its grey values.
  return aPicture.format() == QImage::Format_Grayscale8 ? turned.convertToFormat(QImage::Format_Grayscale8) : turned;
}

// The first picture shows where the mask is 255, the second where it is 0. All three must have the
// same size: the loops run over the second picture's width and height and index the others without
// a test. ComposeCover compares the sizes before it calls this.
QImage VxMediaShelf::BlendThroughMask(const QImage& aFirst, const QImage& aSecond, const QImage& aMask) {
  const QImage::Format work = aSecond.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const QImage first = aFirst.convertToFormat(QImage::Format_ARGB32);
  QImage blend = aSecond.convertToFormat(work);
  const std::vector<std::uint8_t> mask = MaskValues(aMask);
  const int width = blend.width();
  const int height = blend.height();
  // Weighted mean in whole numbers, where the 127 rounds to the nearest value. Top 200, bottom 100
  // and mask 130 give 26000 + 12500 + 127 = 38627, and divided by 255 that is 151; without the 127
  // it would be 150.
  auto mix = [](int aTop, int aBottom, int aM) { return (aTop * aM + aBottom * (255 - aM) + 127) / 255; };
  for (int y = 0; y < height; ++y) {
    const QRgb* top = reinterpret_cast<const QRgb*>(first.constScanLine(y));
    QRgb* line = reinterpret_cast<QRgb*>(blend.scanLine(y));
    const std::uint8_t* m = mask.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const int v = m[x];
      // The line already holds the second picture's pixel, so nothing has to be written.
      if (v == 0) continue;
      if (v == 255) {
        // The top pixel comes from an ARGB32 copy and may carry its own alpha, but RGB32 expects
        // the highest byte to be 0xFF.
        line[x] = work == QImage::Format_RGB32 ? (top[x] | 0xFF000000u) : top[x];
        continue;
      }
      const QRgb a = top[x];
      const QRgb b = line[x];
      const int alpha = work == QImage::Format_RGB32 ? 255 : mix(qAlpha(a), qAlpha(b), v);
      line[x] = qRgba(mix(qRed(a), qRed(b), v), mix(qGreen(a), qGreen(b), v), mix(qBlue(a), qBlue(b), v), alpha);
    }
  }
  return blend;
}

// The length is counted in code points, not bytes, so accented letters do not shrink the text
// twice. Up to a ratio of 1 the base size stays. With 54 code points, a width factor of 666 and a
// base size of 40 the ratio is 2 * 1.06 = 2.12, and 40 / 2.12 is cut down to 18.
int VxMediaShelf::FitFontSize(std::string_view aText, int aWidthFactor, int aBaseSize, int aBoxWidth) {
  const double n = static_cast<double>(ToCodePoints(aText).size());
  const double ratio = (n / 27.0) * (aWidthFactor / 666.0) * (aBaseSize / 40.0) * 1.06;
  if (ratio <= 1.0) return aBaseSize;
  return static_cast<int>(std::floor(aBaseSize / ratio));
}

// Gives the top left corner of the text. The placement holds fractions of the cover side, and the
// anchor tells which edge or middle of the text lies on that point. For a point at 500 and a text
// 81 high, "t" gives 500, "b" 419 and "c" 460, as half of 81 is cut to 40.
std::pair<int, int> VxMediaShelf::TextPosition(const VxTextPlacement& aPlacement, int aTextWidth,
                                               int aTextHeight) const {
  int x = 0;
  int y = 0;
  const int v = static_cast<int>(aPlacement.mVPos * static_cast<double>(VX_COVER_SIDE));
  if (aPlacement.mVAnchor == "t") {
    y = v;
  } else if (aPlacement.mVAnchor == "b") {
    y = v - aTextHeight;
  } else if (aPlacement.mVAnchor == "c") {
    y = v - static_cast<int>(aTextHeight / 2.0);
  } else {
    // An unknown anchor is reported and leaves the coordinate at 0; the status of the cover does
    // not change through it.
    ReportError("Unknown Y alignment", VX_COVER_UNKNOWN_Y, "TUVORA");
  }
  const int u = static_cast<int>(aPlacement.mHPos * static_cast<double>(VX_COVER_SIDE));
  if (aPlacement.mHAnchor == "l") {
    x = u;
  } else if (aPlacement.mHAnchor == "r") {
    x = u - aTextWidth;
  } else if (aPlacement.mHAnchor == "c") {
    x = u - static_cast<int>(aTextWidth / 2.0);
  } else {
    ReportError("Unknown X alignment", VX_COVER_UNKNOWN_X, "TUVORA");
  }
  return {x, y};
}

// The lock is held through the whole load, so two threads cannot register the same font twice with
// the application. A font that fails to load is remembered too, as an empty entry, and is neither
// parsed nor logged again.
std::optional<VxCoverFont> VxMediaShelf::LoadCoverFont(std::int64_t aFontNumber) const {
  std::lock_guard<std::mutex> lock(mFontLock);
  if (auto known = mFonts.find(aFontNumber); known != mFonts.end()) return known->second;
  // Without an application object the font database cannot take fonts; try again later.
  if (QGuiApplication::instance() == nullptr) return std::nullopt;

  std::optional<VxCoverFont> loaded;
  const VxFontPair pair = GetCoverFontResource(aFontNumber);
  // No bytes (a number past the libraries, or a file that could not be read): nothing to remember.
  if (!pair.first) return std::nullopt;
  // Bytes that are there but empty skip the load and end as a remembered failure, unlike missing
  // bytes above.
  if (!pair.first->empty()) {
    const QByteArray data(reinterpret_cast<const char*>(pair.first->data()),
                          static_cast<qsizetype>(pair.first->size()));
    // The raw font is read first for two reasons: data it cannot parse is never registered, and it
    // knows the style, weight and slant of this very face. The database only returns family names,
    // and one family can hold several faces.
    const QRawFont raw(data, VX_COVER_BASE_FONT);
    const int id = raw.isValid() ? QFontDatabase::addApplicationFontFromData(data) : -1;
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty()) {
      QFont font(families.first());
      font.setStyleName(raw.styleName());
      font.setWeight(static_cast<QFont::Weight>(raw.weight()));
      font.setStyle(raw.style());
      font.setHintingPreference(QFont::PreferNoHinting);
      font.setStyleStrategy(QFont::PreferAntialias);
      // The second half of the pair travels with the font as mId, which DrawOneText hands to
      // FitFontSize as the width factor.
      loaded = VxCoverFont{font, pair.second};
    }
  }
  if (!loaded) print_("Font " + std::to_string(aFontNumber) + " of the font libraries cannot be loaded", "TUVORA");
  mFonts.emplace(aFontNumber, loaded);
  return loaded;
}

// Gives the right and lower end of the text measured from its drawing origin, not the bare ink
// size. The larger of advance and ink is taken because a slanted last letter can reach past its
// advance. Ink below the baseline adds to the ascent: 30 plus 7.2 is rounded up to 38. An empty
// text has width 0 and the height of the ascent.
std::pair<int, int> VxMediaShelf::MeasureCoverText(const QFont& aFont, const QString& aText) {
  const QFontMetricsF metrics(aFont);
  const QRectF ink = aText.isEmpty() ? QRectF() : metrics.tightBoundingRect(aText);
  const double right = std::max(metrics.horizontalAdvance(aText), ink.right());
  const double bottom = metrics.ascent() + std::max(0.0, ink.bottom());
  return {static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
}

void VxMediaShelf::DrawCoverText(QPainter& aPainter, const QFont& aFont, const QString& aText, int aX, int aY,
                                 const QColor& aColour) {
  const QFontMetricsF metrics(aFont);
  aPainter.setFont(aFont);
  aPainter.setPen(aColour);
  // Qt draws from the baseline, so the ascent is added to make aY the top of the text, the same
  // origin MeasureCoverText uses.
  aPainter.drawText(QPointF(aX, aY + metrics.ascent()), aText);
}

int VxMediaShelf::DrawOneText(QPainter& aPainter, const std::string& aText, std::int64_t aFont,
                              const VxTextPlacement& aPlacement, bool aDarkShadow, std::int64_t aShadowKind,
                              const QColor& aColour) const {
  const std::optional<VxCoverFont> font = LoadCoverFont(aFont);
  if (!font) return VX_COVER_BAD_FONT;
  const int width = static_cast<int>(aPlacement.mWidth * static_cast<double>(VX_COVER_SIDE));
  // A very long text can bring the fitted size down to 0, and Qt needs a pixel size above 0.
  const int size = std::max(1, FitFontSize(aText, font->mId, VX_COVER_BASE_FONT, width));
  QFont sized = font->mFont;
  sized.setPixelSize(size);
  const QString text = QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size()));
  // Measured at the final size, since right and bottom anchors subtract these values from the
  // anchor point.
  const auto [right, bottom] = MeasureCoverText(sized, text);
  const auto [x, y] = TextPosition(aPlacement, right, bottom);
  const QColor shadow = aDarkShadow ? QColor(0, 0, 0, 255) : QColor(215, 215, 215, 255);
  const int d = VX_COVER_SHADOW_OFFSET;
  // The shadow is drawn first so that the text covers it. This lower right copy is drawn for every
  // shadow kind, 0 included; kind 4 adds the other three corners, which makes an outline.
  DrawCoverText(aPainter, sized, text, x + d, y + d, shadow);
  if (aShadowKind == 4) {
    DrawCoverText(aPainter, sized, text, x - d, y + d, shadow);
    DrawCoverText(aPainter, sized, text, x - d, y - d, shadow);
    DrawCoverText(aPainter, sized, text, x + d, y - d, shadow);
  }
  DrawCoverText(aPainter, sized, text, x, y, aColour);
  return VX_COVER_OK;
}

// Returns either a picture with VX_COVER_OK or no picture with the status of the first step that
// failed. The description is checked for keys and types first, then pictures, mask, layout and
// colours, and only then is anything blended or painted.
VxCoverResult VxMediaShelf::ComposeCover(const VxJson& aCover) const {
  const VxJson& d = aCover;
  if (!d.is_object()) {
    Reject("not a dictionary");
    return {std::nullopt, VX_COVER_BAD_DESCRIPTION};
  }
  // Every key must be there with its type before anything is read.
  static constexpr std::array<std::string_view, 17> integerKeys{"IM1",  "IM1T",  "IM2",   "IM2T", "MSK",  "MSKT",
                                                                "OVL",  "AR_F",  "AR_SH", "AR_R", "AR_G", "AR_B",
                                                                "AL_F", "AL_SH", "AL_R",  "AL_G", "AL_B"};
  // The number helper below uses the found entry without testing it, so a key it is asked for has
  // to be in this list.
  for (std::string_view key : integerKeys) {
    auto found = d.find(key);
    if (found == d.end() || !IsInteger(*found)) {
      Reject("\"" + std::string(key) + "\" missing or not a whole number");
      return {std::nullopt, VX_COVER_BAD_DESCRIPTION};
    }
  }
  for (std::string_view key : {std::string_view("AR"), std::string_view("AL")}) {
    auto found = d.find(key);
    if (found == d.end() || !found->is_string()) {
      Reject("\"" + std::string(key) + "\" missing or not a text");
      return {std::nullopt, VX_COVER_BAD_DESCRIPTION};
    }
  }
  // A flag may be a boolean or a whole number, so true and 1 mean the same. The painting below
  // relies on this check when it takes the value out of ReadFlag.
  for (std::string_view key : {std::string_view("AR_BR"), std::string_view("AL_BR")}) {
    auto found = d.find(key);
    if (found == d.end() || !ReadFlag(*found)) {
      Reject("\"" + std::string(key) + "\" missing or not a flag");
      return {std::nullopt, VX_COVER_BAD_DESCRIPTION};
    }
  }
  auto number = [&](std::string_view aKey) { return d.find(aKey)->get<std::int64_t>(); };

  QImage first = Decode(GetCoverPicture(number("IM1")), "Cover picture " + std::to_string(number("IM1")));
  if (first.isNull()) return {std::nullopt, VX_COVER_BAD_PICTURE1};
  first = ApplyTransform(first, number("IM1T"));
  QImage second = Decode(GetCoverPicture(number("IM2")), "Cover picture " + std::to_string(number("IM2")));
  if (second.isNull()) return {std::nullopt, VX_COVER_BAD_PICTURE2};
  second = ApplyTransform(second, number("IM2T"));
  QImage mask = Decode(GetCoverMask(number("MSK")), "Cover mask " + std::to_string(number("MSK")));
  if (mask.isNull()) return {std::nullopt, VX_COVER_BAD_MASK};
  mask = ApplyTransform(mask, number("MSKT"));
  // Compared after the transforms because a quarter turn swaps the sides: a picture of 300 by 200
  // with code 4 counts as 200 by 300.
  if (first.size() != second.size() || mask.size() != second.size()) {
    print_("Cover pictures and mask differ in size", "TUVORA");
    return {std::nullopt, VX_COVER_SIZE_MISMATCH};
  }

  const std::int64_t layoutIndex = number("OVL");
  // Tested while still signed; a negative index cast to std::size_t would become a huge one.
  if (layoutIndex < 0 || layoutIndex >= static_cast<std::int64_t>(mTextLayouts.size())) {
    Reject("text layout " + std::to_string(layoutIndex) + " does not exist");
    return {std::nullopt, VX_COVER_BAD_DESCRIPTION};
  }
  // Tested in 64 bits, before QColor takes the values as int: 4294967296 would otherwise be
  // narrowed to 0 and pass as a valid colour.
  for (std::string_view key : {"AR_R", "AR_G", "AR_B", "AL_R", "AL_G", "AL_B"}) {
    const std::int64_t value = number(key);
    if (value < 0 || value > 255) {
      Reject("colour \"" + std::string(key) + "\" outside 0 to 255");
      return {std::nullopt, VX_COVER_BAD_DESCRIPTION};
    }
  }

  QImage blend = BlendThroughMask(first, second, mask);
  const QImage::Format finalFormat = blend.format();
  // Qt's painter works best on premultiplied pixels, so a blend with alpha is converted for the
  // painting and turned back to finalFormat afterwards.
  if (blend.format() == QImage::Format_ARGB32) blend = blend.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const VxTextLayout& layout = mTextLayouts[static_cast<std::size_t>(layoutIndex)];
  const std::string artist = d.find("AR")->get<std::string>();
  const std::string album = d.find("AL")->get<std::string>();
  {
    // The painter lives in its own block because it must be finished before the picture it paints
    // on is converted or moved out.
    QPainter painter(&blend);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    int status = DrawOneText(painter, artist, number("AR_F"), layout[0], *ReadFlag(*d.find("AR_BR")), number("AR_SH"),
                             QColor(number("AR_R"), number("AR_G"), number("AR_B"), 255));
    // When both texts are equal, only the artist's is drawn, in its own place, font and colour.
    // The album font is then not loaded, so a bad AL_F does not fail such a cover.
    if (status == VX_COVER_OK && album != artist) {
      status = DrawOneText(painter, album, number("AL_F"), layout[1], *ReadFlag(*d.find("AL_BR")), number("AL_SH"),
                           QColor(number("AL_R"), number("AL_G"), number("AL_B"), 255));
    }
    // One text that cannot be drawn discards the whole cover, even when the artist's text is
    // already painted.
    if (status != VX_COVER_OK) return {std::nullopt, status};
  }
  if (blend.format() != finalFormat) blend = blend.convertToFormat(finalFormat);
  return {std::move(blend), VX_COVER_OK};
}

// Writes the format version and then the keys in their fixed order. Unlike ComposeCover it refuses
// nothing: a missing key or a value of the wrong type becomes 0, or F for a flag. The artist and
// album texts are not part of it.
std::string VxMediaShelf::CoverText(const VxJson& aCover) const {
  std::string text = std::to_string(VX_COVER_FORMAT_VERSION) + ",";
  for (std::size_t i = 0; i < kCoverTextKeys.size(); ++i) {
    const std::string_view key = kCoverTextKeys[i];
    const VxJson* value = nullptr;
    if (aCover.is_object()) {
      auto found = aCover.find(key);
      if (found != aCover.end()) value = &*found;
    }
    if (IsFlagKey(key)) {
      bool flag = false;
      if (value != nullptr) {
        if (value->is_boolean()) {
          flag = value->get<bool>();
        } else if (value->is_number()) {
          // A fraction counts as well, so 0.5 gives T.
          flag = value->get<double>() != 0.0;
        }
      }
      text += flag ? "T" : "F";
    } else {
      std::int64_t number = 0;
      if (value != nullptr) {
        if (value->is_number_integer()) {
          number = value->get<std::int64_t>();
        } else if (value->is_boolean()) {
          number = value->get<bool>() ? 1 : 0;
        } else if (value->is_number_float() && std::isfinite(value->get<double>()) &&
                   std::fabs(value->get<double>()) < 9.0e18) {
          // The fraction is cut off, so 3.9 gives 3 and -3.9 gives -3. Infinite, undefined or
          // larger values keep the 0, because casting a double outside the 64-bit range is
          // undefined behaviour.
          number = static_cast<std::int64_t>(value->get<double>());
        }
      }
      text += std::to_string(number);
    }
    if (i + 1 < kCoverTextKeys.size()) text += ",";
  }
  return text;
}

// Reads back what CoverText writes. A text it cannot accept gives an empty object, never a
// half-filled one, and CoverImage shows an empty object as a transparent picture.
VxJson VxMediaShelf::CoverFromText(std::string_view aCoverText, const std::string& aArtist,
                                   const std::string& aTitle) const {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Empty fields are kept, and even an empty text yields one field, so fields.front() below
  // exists. A comma at the end adds an empty field and makes the count wrong.
  while (true) {
    const std::size_t comma = aCoverText.find(',', start);
    fields.push_back(
        aCoverText.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const std::optional<std::int64_t> version = ParseDecimal(fields.front());
  // The 20 fields are the version and the 19 keys; this count also keeps fields[i + 1] in range in
  // the loop below.
  if (!version || *version != VX_COVER_FORMAT_VERSION || fields.size() != 20) return VxJson::object();
  VxJson description = VxJson::object();
  for (std::size_t i = 0; i < kCoverTextKeys.size(); ++i) {
    const std::string key(kCoverTextKeys[i]);
    const std::string_view field = fields[i + 1];
    if (IsFlagKey(key)) {
      // Anything but "T" reads as false, so a wrong flag is not refused the way a wrong number is.
      description[key] = field == "T";
      continue;
    }
    const std::optional<std::int64_t> value = ParseDecimal(field);
    if (!value) return VxJson::object();
    description[key] = *value;
  }
  // The two texts come from the caller, so a comma in a name cannot disturb the splitting above.
  description["AR"] = aArtist;
  description["AL"] = aTitle;
  return description;
}

// Gives a picture in every case: a transparent one for no description, a dark grey one when the
// composition fails, else the cover. The two substitutes are 64 by 64 whatever aSize asks for.
QImage VxMediaShelf::CoverImage(const VxJson& aCover, int aSize) const {
  if (aCover.is_null() || (aCover.is_object() && aCover.empty())) {
    QImage empty(64, 64, QImage::Format_ARGB32);
    empty.fill(QColor(0, 0, 0, 0));
    return empty;
  }
  VxCoverResult composed = ComposeCover(aCover);
  if (composed.second > 0 || !composed.first) {
    QImage grey(64, 64, QImage::Format_RGB32);
    grey.fill(QColor(50, 50, 50));
    return grey;
  }
  // A size of 0 or less keeps the composed size. Otherwise the result is exactly aSize by aSize,
  // stretched if the cover is not square, with pixels picked rather than smoothed.
  if (aSize > 0) {
    return composed.first->scaled(aSize, aSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  return std::move(*composed.first);
}
