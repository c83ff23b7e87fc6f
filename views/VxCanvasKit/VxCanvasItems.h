// Drawing lists of the canvas views. A view's model describes what it shows as a list of plain items
// (filled boxes, ellipses, triangles, texts) in its content coordinates, and the view's widget paints
// the list. The models need no widget and no display, so their pictures can be checked item by item.
//
// Coordinates: whole pixels, x grows to the right and y grows UPWARDS from the bottom edge of the
// canvas; a box's (x, y) is its lower-left corner and it covers the columns x .. x + width - 1 and the
// rows y .. y + height - 1. Only the painter turns them into the widget's top-down coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A colour: red, green, blue and opacity, each a fraction from 0 to 1.
struct VxRgba {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  double alpha = 1.0;
  bool operator==(const VxRgba&) const = default;
};

// The colour of a text drawn in aText and then tinted by the current colour aTint: each component is
// the product of the two.
VxRgba VxTintedColour(const VxRgba& aText, const VxRgba& aTint);

struct VxCanvasBox {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool operator==(const VxCanvasBox&) const = default;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(std::int64_t aX, std::int64_t aY) const {
    return aX >= x && aX < x + width && aY >= y && aY < y + height;
  }
};

enum class VxCanvasShape {
  Fill,      // the box filled with the colour
  Ellipse,   // the ellipse inscribed in the box
  Triangle,  // the triangle with the three corners
  Text,      // the text drawn from the top-left corner of the box in the colour
};

struct VxCanvasItem {
  VxCanvasShape shape = VxCanvasShape::Fill;
  VxRgba colour;
  VxCanvasBox box;
  // Triangle corners (x, y).
  std::array<std::array<std::int64_t, 2>, 3> corners{};
  // Text: the text (lines separated by "\n") and its font size in pixels.
  std::string text;
  int textSize = 0;
  // Text turned a quarter turn counter-clockwise about the pivot (it reads from bottom to top); the box
  // is where the text lies before the turn.
  bool quarterTurn = false;
  std::int64_t pivotX = 0;
  std::int64_t pivotY = 0;
  // Text only shown inside this box, when set.
  std::optional<VxCanvasBox> clip;

  // The box that the item covers on the canvas (for a turned text: after the turn).
  VxCanvasBox Bounds() const;
};

using VxCanvasLayer = std::vector<VxCanvasItem>;

VxCanvasItem VxFillItem(const VxCanvasBox& aBox, const VxRgba& aColour);
VxCanvasItem VxEllipseItem(const VxCanvasBox& aBox, const VxRgba& aColour);
VxCanvasItem VxTriangleItem(std::int64_t aX1, std::int64_t aY1, std::int64_t aX2, std::int64_t aY2, std::int64_t aX3,
                            std::int64_t aY3, const VxRgba& aColour);
VxCanvasItem VxTextItem(const VxCanvasBox& aBox, const std::string& aText, int aTextSize, const VxRgba& aColour);

// A horizontal line with flat ends from aX1 to aX2 on row aY, aWidth rows thick: the columns from the
// smaller end up to the larger end (excluded), the rows from aY - aWidth / 2 (rounded down) on.
VxCanvasBox VxHorizontalLine(std::int64_t aX1, std::int64_t aX2, std::int64_t aY, std::int64_t aWidth);
// A vertical line with flat ends from aY1 to aY2 in column aX, aWidth columns thick.
VxCanvasBox VxVerticalLine(std::int64_t aX, std::int64_t aY1, std::int64_t aY2, std::int64_t aWidth);

// The size in pixels of a rendered text (all its lines) at a font size in pixels.
struct VxTextSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};
using VxTextMeasure = std::function<VxTextSize(const std::string& aText, int aTextSize)>;

// What a model asks of its widget after a change: repaint everything, or only the boxes given (the
// playhead strip before and after the change).
struct VxRepaintRequest {
  bool whole = false;
  std::vector<VxCanvasBox> boxes;
};
using VxRepaintListener = std::function<void(const VxRepaintRequest&)>;

// A rough text measure for a model without a widget: 0.6 of the font size per character of the longest
// line, 1.2 of it per line.
VxTextSize VxEstimateTextSize(const std::string& aText, int aTextSize);
