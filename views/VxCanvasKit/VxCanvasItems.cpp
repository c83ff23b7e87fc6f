/*
 * Makes the plain drawing items that view models collect in layers, and computes the boxes they
 * cover. The factories fill in the fields that their shape needs and leave the rest at defaults,
 * so a quarter turn or a clip is set by the caller afterwards. Bounds serves both repaint requests
 * and the painter.
 */
#include "VxCanvasItems.h"

#include <algorithm>

VxRgba VxTintedColour(const VxRgba& aText, const VxRgba& aTint) {
  return {aText.red * aTint.red, aText.green * aTint.green, aText.blue * aTint.blue, aText.alpha * aTint.alpha};
}

VxCanvasBox VxCanvasItem::Bounds() const {
  if (shape == VxCanvasShape::Triangle) {
    std::int64_t left = corners[0][0];
    std::int64_t right = corners[0][0];
    std::int64_t bottom = corners[0][1];
    std::int64_t top = corners[0][1];
    for (const auto& corner : corners) {
      left = std::min(left, corner[0]);
      right = std::max(right, corner[0]);
      bottom = std::min(bottom, corner[1]);
      top = std::max(top, corner[1]);
    }
    // Corners are pixels that belong to the shape, hence the + 1: corners from x = 93 to 107 give
    // a width of 15.
    return {left, bottom, right - left + 1, top - bottom + 1};
  }
  if (shape == VxCanvasShape::Text && quarterTurn) {
    // (dx, dy) from the pivot becomes (-dy, dx).
    const std::int64_t dxLow = box.x - pivotX;
    const std::int64_t dyLow = box.y - pivotY;
    // Width and height swap. With the pivot at (0, 0), a box at (10, 0) of 40 x 12 becomes one at
    // (-12, 10) of 12 x 40.
    return {pivotX - (dyLow + box.height), pivotY + dxLow, box.height, box.width};
  }
  return box;
}

VxCanvasItem VxFillItem(const VxCanvasBox& aBox, const VxRgba& aColour) {
  VxCanvasItem item;
  item.shape = VxCanvasShape::Fill;
  item.colour = aColour;
  item.box = aBox;
  return item;
}

VxCanvasItem VxEllipseItem(const VxCanvasBox& aBox, const VxRgba& aColour) {
  VxCanvasItem item = VxFillItem(aBox, aColour);
  item.shape = VxCanvasShape::Ellipse;
  return item;
}

VxCanvasItem VxTriangleItem(std::int64_t aX1, std::int64_t aY1, std::int64_t aX2, std::int64_t aY2, std::int64_t aX3,
                            std::int64_t aY3, const VxRgba& aColour) {
  VxCanvasItem item;
  item.shape = VxCanvasShape::Triangle;
  item.colour = aColour;
  item.corners = {{{aX1, aY1}, {aX2, aY2}, {aX3, aY3}}};
  // Bounds reads the shape and the corners, so both must be set before this.
  item.box = item.Bounds();
  return item;
}

VxCanvasItem VxTextItem(const VxCanvasBox& aBox, const std::string& aText, int aTextSize, const VxRgba& aColour) {
  VxCanvasItem item = VxFillItem(aBox, aColour);
  item.shape = VxCanvasShape::Text;
  item.text = aText;
  item.textSize = aTextSize;
  return item;
}

VxCanvasBox VxHorizontalLine(std::int64_t aX1, std::int64_t aX2, std::int64_t aY, std::int64_t aWidth) {
  const std::int64_t left = std::min(aX1, aX2);
  return {left, aY - aWidth / 2, std::max(aX1, aX2) - left, aWidth};
}

VxCanvasBox VxVerticalLine(std::int64_t aX, std::int64_t aY1, std::int64_t aY2, std::int64_t aWidth) {
  const std::int64_t bottom = std::min(aY1, aY2);
  return {aX - aWidth / 2, bottom, aWidth, std::max(aY1, aY2) - bottom};
}

VxTextSize VxEstimateTextSize(const std::string& aText, int aTextSize) {
  std::int64_t lines = 1;
  std::int64_t longest = 0;
  std::int64_t current = 0;
  for (char c : aText) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else {
      longest = std::max(longest, ++current);
    }
  }
  // Adding 9 before dividing by 10 rounds up in whole numbers: one line at size 14 is 16.8 high
  // and becomes 17. An empty text has width 0 but the height of one line.
  return {(6 * aTextSize * longest + 9) / 10, (12 * aTextSize * lines + 9) / 10};
}
