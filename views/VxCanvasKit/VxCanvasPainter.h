// Paints the drawing lists of the canvas views (VxCanvasItems.h) with QPainter, turning their upward
// content coordinates into the widget's downward ones.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>
#include <unordered_map>

#include "VxCanvasItems.h"

// The widget rectangle of a content box on a canvas aCanvasHeight pixels high. Coordinates far outside
// any widget are held at +-2^24 so that they fit the widget's whole numbers.
QRect VxWidgetRect(const VxCanvasBox& aBox, std::int64_t aCanvasHeight);
// The content box of a widget rectangle (the reverse of VxWidgetRect).
VxCanvasBox VxContentBox(const QRect& aRect, std::int64_t aCanvasHeight);
// The content row of a pointer row of the widget: the widget's rows count down from its top edge,
// content rows up from its bottom edge.
inline std::int64_t VxContentRow(int aWidgetRow, std::int64_t aCanvasHeight) { return aCanvasHeight - 1 - aWidgetRow; }

// Texts rendered once into images (turned where the item says so), so that repaints only copy them.
// A widget keeps one for its layers and clears it when its font changes; it never holds more than a
// few thousand texts.
class VxTextImages {
 public:
  // The image of the item's text in its colour, at the device pixel ratio, with VX_TEXT_IMAGE_MARGIN
  // pixels around the text's box.
  const QImage& Image(const VxCanvasItem& aItem, const QFont& aFont, qreal aPixelRatio);
  void Clear() { mImages.clear(); }

 private:
  std::unordered_map<std::string, QImage> mImages;
};

// Room left around a text in its image for glyphs that reach past their advance.
inline constexpr int VX_TEXT_IMAGE_MARGIN = 2;

// Paints the items of aLayer that meet aDirty (widget coordinates), in list order, with aFont (its
// family and style; the items give the pixel size) for the texts.
void VxPaintLayer(QPainter& aPainter, const VxCanvasLayer& aLayer, std::int64_t aCanvasHeight, const QRect& aDirty,
                  const QFont& aFont, VxTextImages& aTexts);

// Measures texts as VxPaintLayer draws them in aFont.
VxTextMeasure VxQtTextMeasure(const QFont& aFont);
