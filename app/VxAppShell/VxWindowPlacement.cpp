// Window placement.
#include "VxWindowPlacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "VxOwnFiles.h"

VxWindowGeometry FirstRunGeometry(int aScreenWidthPixels, int aScreenHeightPixels, double aDensity) {
  // A density that is zero, negative or NaN fails this test and counts as 1.
  const double density = aDensity > 0.0 ? aDensity : 1.0;
  VxWindowGeometry geometry;
  geometry.mLeft = VX_FIRST_RUN_LEFT;
  geometry.mTop = VX_FIRST_RUN_TOP;
  // On a 2560 x 1440 screen at density 1.5 this gives 1693 x 893; at density 1 it gives 2540 x
  // 1340, which the caps below cut to 1920 x 1080.
  geometry.mWidth = static_cast<int>(std::trunc((aScreenWidthPixels - 20) / density));
  geometry.mHeight = static_cast<int>(std::trunc((aScreenHeightPixels - 100) / density));
  geometry.mWidth = std::min(geometry.mWidth, VX_FIRST_RUN_MAX_WIDTH);
  geometry.mHeight = std::min(geometry.mHeight, VX_FIRST_RUN_MAX_HEIGHT);
  return geometry;
}

VxWindowGeometry ClampOntoScreens(VxWindowGeometry aGeometry, const std::vector<VxScreenArea>& aScreens,
                                  VxFrameMargins aFrame) {
  // With no screen there is nothing to fit to, and front() below needs at least one element.
  if (aScreens.empty()) return aGeometry;
  const int frameWidth = std::max(0, aFrame.mLeft) + std::max(0, aFrame.mRight);
  const int frameHeight = std::max(0, aFrame.mTop) + std::max(0, aFrame.mBottom);
  // The screen the window overlaps most.
  const VxScreenArea* best = &aScreens.front();
  // Starting below zero lets the first screen win even with no overlap; the strict comparison
  // below keeps the earlier screen on a tie.
  long long bestOverlap = -1;
  for (const VxScreenArea& screen : aScreens) {
    const long long width = std::min(aGeometry.mLeft + aGeometry.mWidth + frameWidth, screen.mLeft + screen.mWidth) -
                            std::max(aGeometry.mLeft, screen.mLeft);
    const long long height = std::min(aGeometry.mTop + aGeometry.mHeight + frameHeight, screen.mTop + screen.mHeight) -
                             std::max(aGeometry.mTop, screen.mTop);
    // Both extents must be positive: a window off the screen in both directions, say by -100 and
    // -50, would otherwise score 5000.
    const long long overlap = width > 0 && height > 0 ? width * height : 0;
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      best = &screen;
    }
  }
  const VxScreenArea& screen = *best;
  // The content's room on the screen once the frame is around it.
  const int roomWidth = std::max(screen.mWidth - frameWidth, 1);
  const int roomHeight = std::max(screen.mHeight - frameHeight, 1);
  VxWindowGeometry result = aGeometry;
  // Taking the smaller of minimum and room keeps the lower bound from passing the upper one, which
  // std::clamp requires. A kept width of 200 grows to 640, but becomes 500 where the room is 500.
  result.mWidth = std::clamp(result.mWidth, std::min(VX_MIN_WINDOW_WIDTH, roomWidth), roomWidth);
  result.mHeight = std::clamp(result.mHeight, std::min(VX_MIN_WINDOW_HEIGHT, roomHeight), roomHeight);
  // Uses the width already clamped, so the size has to be settled first. On a 1920 wide screen at
  // 0, a left of 1800 with width 800 and 10 of frame moves to 1110.
  result.mLeft = std::clamp(result.mLeft, screen.mLeft, screen.mLeft + screen.mWidth - result.mWidth - frameWidth);
  result.mTop = std::clamp(result.mTop, screen.mTop, screen.mTop + screen.mHeight - result.mHeight - frameHeight);
  return result;
}

std::vector<VxScreenArea> AvailableScreenAreas() {
  std::vector<VxScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) {
    const QRect area = primary->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  // The primary is skipped here because it already leads the list, the place ClampOntoScreens
  // falls back to.
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen == primary) continue;
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  return areas;
}

std::optional<VxWindowGeometry> ReadKeptGeometry(const std::string& aIniPath) {
  QSettings settings(QString::fromStdString(aIniPath), QSettings::IniFormat);
  settings.beginGroup(VX_GUI_SETTINGS_GROUP);
  VxWindowGeometry geometry;
  const std::pair<const char*, int*> keys[] = {
      {"left", &geometry.mLeft}, {"top", &geometry.mTop}, {"width", &geometry.mWidth}, {"height", &geometry.mHeight}};
  for (const auto& [key, value] : keys) {
    bool ok = false;
    *value = settings.value(key).toString().toInt(&ok);
    // A missing key reads as an empty string, which toInt rejects too, so one bad key discards the
    // whole geometry.
    if (!ok) return std::nullopt;
  }
  // Negative positions pass, since a screen may lie left of or above the primary one.
  if (geometry.mWidth <= 0 || geometry.mHeight <= 0) return std::nullopt;
  return geometry;
}

bool WriteKeptGeometry(const std::string& aIniPath, const VxWindowGeometry& aGeometry) {
  // A file of the program's data folder (VxOwnFiles.h): made, or its mode mended, before the toolkit
  // writes it, whose replacement takes over the bits of the file it replaces.
  const int own = VxOpenOwnFile(aIniPath, O_RDONLY);
  // Only the effect of opening matters; a failure here is not returned, as the status below
  // decides the result.
  if (own >= 0) ::close(own);
  QSettings settings(QString::fromStdString(aIniPath), QSettings::IniFormat);
  settings.beginGroup(VX_GUI_SETTINGS_GROUP);
  settings.setValue("left", QString::number(aGeometry.mLeft));
  settings.setValue("top", QString::number(aGeometry.mTop));
  settings.setValue("width", QString::number(aGeometry.mWidth));
  settings.setValue("height", QString::number(aGeometry.mHeight));
  settings.endGroup();
  // Writes now rather than in the destructor, so that status() covers the write itself.
  settings.sync();
  return settings.status() == QSettings::NoError;
}
