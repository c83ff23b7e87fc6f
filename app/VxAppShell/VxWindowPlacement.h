// Where the window opens: the size of a first run, the geometry kept in the GUI settings file
// "tuvora_music.ini" of the data folder between runs, and the clamping of a kept geometry onto the
// screens there are now. Sizes are in the toolkit's density-independent pixels (Qt's logical pixels);
// left and top are the window frame's position as the toolkit reports it.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* VX_GUI_SETTINGS_FILE = "tuvora_music.ini";
inline constexpr const char* VX_GUI_SETTINGS_GROUP = "graphics";
// The first-run window: 20 pixels narrower and 100 lower than the screen, at most this large.
inline constexpr int VX_FIRST_RUN_MAX_WIDTH = 1920;
inline constexpr int VX_FIRST_RUN_MAX_HEIGHT = 1080;
inline constexpr int VX_FIRST_RUN_LEFT = 10;
inline constexpr int VX_FIRST_RUN_TOP = 30;
// The smallest kept window size taken as it is; a smaller one (a damaged settings file) grows to it, or
// to the screen when that is smaller still.
inline constexpr int VX_MIN_WINDOW_WIDTH = 640;
inline constexpr int VX_MIN_WINDOW_HEIGHT = 400;

struct VxWindowGeometry {
  int mLeft = 0;
  int mTop = 0;
  int mWidth = 0;
  int mHeight = 0;
  bool operator==(const VxWindowGeometry&) const = default;
};

// A screen's area available to windows, in the same units.
struct VxScreenArea {
  int mLeft = 0;
  int mTop = 0;
  int mWidth = 0;
  int mHeight = 0;
};

// The first-run window size of a screen of aWidth x aHeight physical pixels at a density (physical
// pixels per density-independent pixel): ((width - 20) / density, (height - 100) / density), each cut
// to a whole number and capped at 1920 x 1080.
VxWindowGeometry FirstRunGeometry(int aScreenWidthPixels, int aScreenHeightPixels, double aDensity);

// The room the window frame (title bar and borders) takes around the window's content.
struct VxFrameMargins {
  int mLeft = 0;
  int mTop = 0;
  int mRight = 0;
  int mBottom = 0;
};

// A geometry moved (and if need be shrunk) so that the window with its frame lies wholly on the screen
// it overlaps most (the first screen when it overlaps none), and no smaller than the minimum the screen
// allows. The left and top are the frame's, the width and height the content's (as the toolkit keeps
// them), so a geometry kept at any scale fits a screen of any scale.
VxWindowGeometry ClampOntoScreens(VxWindowGeometry aGeometry, const std::vector<VxScreenArea>& aScreens,
                                  VxFrameMargins aFrame = {});

// The areas of the screens there are now that windows may take (without the desktop's panels), the
// primary screen first.
std::vector<VxScreenArea> AvailableScreenAreas();

// The geometry kept in a GUI settings file: nothing when the file or any of the four keys is missing or
// not a whole number.
std::optional<VxWindowGeometry> ReadKeptGeometry(const std::string& aIniPath);
// Writes the four keys of section "graphics", keeping every other entry of the file. False when the
// file cannot be written.
bool WriteKeptGeometry(const std::string& aIniPath, const VxWindowGeometry& aGeometry);
