// Small types that the page classes of the main screen share in their handlers' signatures.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "VxConstantsApp.h"

// The pointer button (or wheel turn) of a press that reaches a canvas of the main screen. The
// canvases' handlers read the position from the window's pointer, not from the event.
enum class VxPointerButton { Left, Right, Middle, WheelUp, WheelDown };

// Which way a move goes: earlier (left on the grid) or later (right).
enum class VxMoveDirection { Earlier, Later };

// One passage item of a structure context menu: the passage and its item text (made by the
// structure page when it fills the menu).
struct VxPassageMenuEntry;
// What a press on the arrangement grid hit (the grid's hit-test result).
struct VxGridHit;

// The last click of a page that tells a double click from two single ones: when, where (window
// pixels, {-1, -1} unknown) and on what (the page's name of the view or list).
struct VxClickMemory {
  std::int64_t mAtMs = 0;
  std::pair<int, int> mPosition{-1, -1};
  std::string mItem;

  void Remember(std::int64_t aAtMs, std::pair<int, int> aPosition, std::string_view aItem) {
    mAtMs = aAtMs;
    mPosition = aPosition;
    mItem = std::string(aItem);
  }
  // True when a click at aAtMs on aPosition and aItem makes a double click with the remembered one:
  // the same item, less than VX_DOUBLE_CLICK_MAX_MOVE pixels away on each axis and less than
  // VX_DOUBLE_CLICK_MAX_MS later.
  bool IsDoubleClick(std::int64_t aAtMs, std::pair<int, int> aPosition, std::string_view aItem) const {
    return std::abs(aPosition.first - mPosition.first) < VX_DOUBLE_CLICK_MAX_MOVE &&
           std::abs(aPosition.second - mPosition.second) < VX_DOUBLE_CLICK_MAX_MOVE &&
           aAtMs - mAtMs < VX_DOUBLE_CLICK_MAX_MS && mItem == aItem;
  }
  // The next click starts anew.
  void Forget() {
    mAtMs = 0;
    mItem.clear();
  }
};
