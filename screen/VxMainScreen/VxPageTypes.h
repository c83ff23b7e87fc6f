// Small types that the page classes of the main screen share in their handlers' signatures.
#pragma once

// The pointer button (or wheel turn) of a press that reaches a canvas of the main screen. The
// canvases' handlers read the position from the window's pointer, not from the event.
enum class VxPointerButton { Left, Right, Middle, WheelUp, WheelDown };

// One passage item of a structure context menu: the passage and its item text (made by the
// structure page when it fills the menu).
struct VxPassageMenuEntry;
// What a press on the arrangement grid hit (the grid's hit-test result).
struct VxGridHit;
