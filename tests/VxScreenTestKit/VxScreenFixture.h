// Widgets for Qt tests of the main screen without the program's layout: the widgets the core addresses,
// under their object names, in a plain arrangement, and canvases that record their calls.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

class QWidget;
class VxQtWidgetHost;

// Builds into aScreen: the current-song label, the main tabbed panel with its seven pages (community
// and library pages with their tabbed panels; the structure page with the track headers and the
// arrangement grid in its scrolling container; the phrase page with the menu buttons, the menus, the
// variation caption and the piano roll in its scrolling container), the position slider (0..10000)
// and the position label.
void BuildScreenFixture(QWidget* aScreen);

// Canvas calls in order: canvas name, "cursor" / "redraw" / "song", tick (-1 for "song").
struct VxCanvasRecorder {
  std::vector<std::tuple<std::string, std::string, std::int64_t>> mCalls;
};
// Registers the fixture's three canvases with the host, recording into aRecorder (which must outlive
// the host's use).
void RegisterFixtureCanvases(VxQtWidgetHost& aHost, VxCanvasRecorder& aRecorder);
