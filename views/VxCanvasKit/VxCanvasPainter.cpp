/*
 * Paints the item layers with a QPainter, turning bottom-up canvas coordinates into top-down
 * widget ones. VxPaintLayer goes through a layer in order, skips what lies outside the dirty area
 * and draws the rest by shape. Texts are rendered once into images that VxTextImages keeps by
 * appearance, and later paints just copy them. The measure from VxQtTextMeasure sizes fonts
 * through the same helper as the rendering, so for the same base font measured boxes fit the drawn
 * text.
 */
#include "VxCanvasPainter.h"

#include <QColor>
#include <QFontMetrics>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// Coordinates are held to 16777216 either way, so they fit an int and the differences and margins
// computed from them cannot overflow.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 24;

int HeldCoordinate(std::int64_t aValue) {
  return static_cast<int>(std::clamp(aValue, -kCoordinateLimit, kCoordinateLimit));
}

QColor ToQColor(const VxRgba& aColour) {
  return QColor::fromRgbF(
      static_cast<float>(std::clamp(aColour.red, 0.0, 1.0)), static_cast<float>(std::clamp(aColour.green, 0.0, 1.0)),
      static_cast<float>(std::clamp(aColour.blue, 0.0, 1.0)), static_cast<float>(std::clamp(aColour.alpha, 0.0, 1.0)));
}

QFont SizedFont(const QFont& aFont, int aTextSize) {
  QFont font(aFont);
  // QFont rejects a pixel size of 0 or less, hence the minimum of 1.
  font.setPixelSize(std::max(aTextSize, 1));
  return font;
}

void PaintText(QPainter& aPainter, const VxCanvasItem& aItem, std::int64_t aCanvasHeight, const QFont& aFont,
               VxTextImages& aTexts) {
  const QImage& image = aTexts.Image(aItem, aFont, aPainter.device()->devicePixelRatioF());
  const QRect area = VxWidgetRect(aItem.Bounds(), aCanvasHeight);
  // The image carries a margin on each side of the text box, so the target grows by the same
  // amount to put the text itself exactly on its box.
  QRect target(area.topLeft() - QPoint(VX_TEXT_IMAGE_MARGIN, VX_TEXT_IMAGE_MARGIN),
               area.size() + QSize(2 * VX_TEXT_IMAGE_MARGIN, 2 * VX_TEXT_IMAGE_MARGIN));
  if (!aItem.clip) {
    aPainter.drawImage(target.topLeft(), image);
    return;
  }
  // Only the part inside the clip box: the same part of the image.
  const QRect shown = target.intersected(VxWidgetRect(*aItem.clip, aCanvasHeight));
  if (shown.isEmpty()) return;
  const qreal ratio = image.devicePixelRatio();
  // The source is in image pixels and the target in logical ones: at ratio 2, a clip that cuts 10
  // pixels from the left starts the source at 20.
  const QRectF source((shown.x() - target.x()) * ratio, (shown.y() - target.y()) * ratio, shown.width() * ratio,
                      shown.height() * ratio);
  aPainter.drawImage(QRectF(shown), image, source);
}

// Rows that the raster engine fills on the painting thread: it hands a translucent fill of more rows
// to its thread pool in parts, which costs far more than the fill for the thin lines of the views.
constexpr int kBandRows = 64;

void FillBox(QPainter& aPainter, const QRect& aArea, const QColor& aColour) {
  if (aColour.alpha() == 255 || aArea.height() <= kBandRows) {
    aPainter.fillRect(aArea, aColour);
    return;
  }
  // The bands must not overlap, or a translucent colour would be blended twice where they meet. An
  // area of 150 rows is filled as 64, 64 and 22.
  for (int top = aArea.top(); top <= aArea.bottom(); top += kBandRows) {
    aPainter.fillRect(QRect(aArea.left(), top, aArea.width(), std::min(kBandRows, aArea.bottom() + 1 - top)), aColour);
  }
}

}  // namespace

QRect VxWidgetRect(const VxCanvasBox& aBox, std::int64_t aCanvasHeight) {
  // Each edge is limited before the size is taken, so an oversized box keeps its visible part
  // instead of wrapping. In a canvas 540 high, a box at y = 480 with height 30 becomes rows 30 to
  // 59 from the top.
  const int left = HeldCoordinate(aBox.x);
  const int right = HeldCoordinate(aBox.x + aBox.width);
  const int top = HeldCoordinate(aCanvasHeight - aBox.y - aBox.height);
  const int bottom = HeldCoordinate(aCanvasHeight - aBox.y);
  return QRect(left, top, right - left, bottom - top);
}

VxCanvasBox VxContentBox(const QRect& aRect, std::int64_t aCanvasHeight) {
  return {aRect.x(), aCanvasHeight - aRect.y() - aRect.height(), aRect.width(), aRect.height()};
}

const QImage& VxTextImages::Image(const VxCanvasItem& aItem, const QFont& aFont, qreal aPixelRatio) {
  const QColor colour = ToQColor(aItem.colour);
  std::string key = aItem.text;
  // The key must name everything that affects the pixels; a property left out would bring back an
  // image made for another look. Position is absent on purpose, so equal labels in different
  // places share one image.
  key += '\x1f' + std::to_string(aItem.textSize) + ' ' + std::to_string(colour.rgba()) + ' ' +
         std::to_string(aItem.box.width) + ' ' + std::to_string(aItem.box.height) + ' ' +
         (aItem.quarterTurn ? "T" : "U") + ' ' + std::to_string(aPixelRatio) + ' ' + aFont.key().toStdString();
  auto found = mImages.find(key);
  if (found != mImages.end()) return found->second;
  // Emptying the whole cache bounds its memory. It also invalidates references returned earlier,
  // so a caller must finish with an image before asking for the next.
  if (mImages.size() >= 4096) mImages.clear();

  const int width = HeldCoordinate(aItem.box.width) + 2 * VX_TEXT_IMAGE_MARGIN;
  const int height = HeldCoordinate(aItem.box.height) + 2 * VX_TEXT_IMAGE_MARGIN;
  QImage image(QSize(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096)) * aPixelRatio,
               QImage::Format_ARGB32_Premultiplied);
  // Set before painting, so that the painter below works in logical pixels while the image holds
  // the full device resolution.
  image.setDevicePixelRatio(aPixelRatio);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is turned or moved into the cache.
    QPainter painter(&image);
    painter.setFont(SizedFont(aFont, aItem.textSize));
    painter.setPen(colour);
    // Without clipping, glyph parts that reach past the measured box can run into the margin.
    painter.drawText(QRect(VX_TEXT_IMAGE_MARGIN, VX_TEXT_IMAGE_MARGIN, width, height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(aItem.text));
  }
  if (aItem.quarterTurn) {
    // A quarter turn counter-clockwise: the text reads from bottom to top.
    image = image.transformed(QTransform().rotate(-90.0));
    // Applied again to the turned image, which must also be drawn at its logical size.
    image.setDevicePixelRatio(aPixelRatio);
  }
  return mImages.emplace(std::move(key), std::move(image)).first->second;
}

void VxPaintLayer(QPainter& aPainter, const VxCanvasLayer& aLayer, std::int64_t aCanvasHeight, const QRect& aDirty,
                  const QFont& aFont, VxTextImages& aTexts) {
  for (const VxCanvasItem& item : aLayer) {
    // Triangles are drawn from their corners, so an unset box does not hide them.
    if (item.shape != VxCanvasShape::Triangle && item.box.IsEmpty()) continue;
    if (item.clip && item.clip->IsEmpty()) continue;
    QRect area = VxWidgetRect(item.Bounds(), aCanvasHeight);
    if (item.shape == VxCanvasShape::Text) {
      // Glyphs may spill into the margin, so a dirty area that touches only the margin must still
      // repaint the text.
      area.adjust(-VX_TEXT_IMAGE_MARGIN, -VX_TEXT_IMAGE_MARGIN, VX_TEXT_IMAGE_MARGIN, VX_TEXT_IMAGE_MARGIN);
    }
    if (!area.intersects(aDirty)) continue;
    switch (item.shape) {
      case VxCanvasShape::Fill:
        FillBox(aPainter, area, ToQColor(item.colour));
        break;
      case VxCanvasShape::Ellipse:
        // Saving and restoring keeps antialiasing, pen and brush from leaking into the items that
        // follow.
        aPainter.save();
        aPainter.setRenderHint(QPainter::Antialiasing, true);
        aPainter.setPen(Qt::NoPen);
        aPainter.setBrush(ToQColor(item.colour));
        aPainter.drawEllipse(area);
        aPainter.restore();
        break;
      case VxCanvasShape::Triangle: {
        QPolygonF corners;
        for (const auto& corner : item.corners) {
          corners << QPointF(HeldCoordinate(corner[0]), HeldCoordinate(aCanvasHeight - corner[1]));
        }
        aPainter.save();
        aPainter.setRenderHint(QPainter::Antialiasing, true);
        aPainter.setPen(Qt::NoPen);
        aPainter.setBrush(ToQColor(item.colour));
        aPainter.drawPolygon(corners);
        aPainter.restore();
        break;
      }
      case VxCanvasShape::Text:
        PaintText(aPainter, item, aCanvasHeight, aFont, aTexts);
        break;
    }
  }
}

VxTextMeasure VxQtTextMeasure(const QFont& aFont) {
  // Held by a shared pointer because a std::function may be copied: the copies then share one
  // table, and metrics are built once per text size.
  auto metrics = std::make_shared<std::map<int, QFontMetrics>>();
  return [aFont, metrics](const std::string& aText, int aTextSize) {
    auto found = metrics->find(aTextSize);
    if (found == metrics->end()) found = metrics->emplace(aTextSize, QFontMetrics(SizedFont(aFont, aTextSize))).first;
    // With flags 0 newlines break the text, so the size covers all its lines.
    const QSize size = found->second.size(0, QString::fromStdString(aText));
    return VxTextSize{size.width(), size.height()};
  };
}
