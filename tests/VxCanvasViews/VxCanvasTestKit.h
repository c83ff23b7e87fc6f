// Shared helpers of the canvas view tests: the offscreen Qt application, the fixed text measure of the
// model tests, the fixture songs and phrase, item look-ups in drawing layers, offscreen renders with
// pixel probes, and the screenshots.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VxCanvasItems.h"
#include "VxPhrase.h"
#include "VxTune.h"

// A widget application on the offscreen platform with DejaVu Sans as its font, so that text sizes and
// renders are the same on every machine.
class VxQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<QApplication> mApplication;
};

// Model tests measure texts with fixed numbers: half the font size per character of the longest line
// and font size + 3 per line (so a 14-pixel label is 17 high).
VxTextSize VxFixedTextSize(const std::string& aText, int aTextSize);

// ---- Songs ----

// A track numbered by the song, with an instrument named aInstrument.
std::shared_ptr<VxLane> VxAddTrack(VxTune& aSong, const std::string& aName, const std::string& aInstrument);
// A passage on the track with the part variation and variation, aMeasures long.
std::shared_ptr<VxPassage> VxMakePassage(std::int64_t aTrack, std::int64_t aMeasures, std::int64_t aPartVariation = 1,
                                         std::int64_t aVariation = 0);
// Places the passage in the part at the offset in measures and returns the placement.
std::shared_ptr<VxPlacement> VxPlace(VxPartModel& aPart, const std::shared_ptr<VxPassage>& aPassage,
                                     std::int64_t aOffset);
// Appends a slot playing the part to the song form.
std::shared_ptr<VxFormSlot> VxAppendSlot(VxTune& aSong, const std::shared_ptr<VxPartModel>& aPart);

// The song of the hit-test table: three tracks; slot 1 plays a part with a 2-measure passage on
// track 1 at 0 and a 2-measure passage on track 0 at 2; slot 2 a part with a 2-measure passage on track
// 2 at 0.
struct VxHitSong {
  std::shared_ptr<VxTune> song;
  std::shared_ptr<VxFormSlot> firstSlot;
  std::shared_ptr<VxFormSlot> secondSlot;
  std::shared_ptr<VxPlacement> trackOne;
  std::shared_ptr<VxPlacement> trackZero;
  std::shared_ptr<VxPlacement> trackTwo;
};
VxHitSong VxMakeHitSong();

// The fixture song of the renders: five tracks (Drums, Bass, Piano, Strings muted, Lead) and the form
// Intro, Verse, Chorus, Verse, Chorus (20 measures).
std::shared_ptr<VxTune> VxMakeFixtureSong();
// The fixture phrase of the renders: two measures of melody and chords on track 2 with velocities from
// 20 to 127.
std::shared_ptr<VxPhrase> VxMakeFixturePhrase();

// ---- Drawing layers ----

// The items of a layer that satisfy the test.
std::vector<VxCanvasItem> VxItemsWhere(const VxCanvasLayer& aLayer,
                                       const std::function<bool(const VxCanvasItem&)>& aTest);
std::size_t VxCountItems(const VxCanvasLayer& aLayer, const std::function<bool(const VxCanvasItem&)>& aTest);
// True when a fill item with this box and colour is in the layer.
bool VxHasFill(const VxCanvasLayer& aLayer, const VxCanvasBox& aBox, const VxRgba& aColour);

// ---- Renders ----

// Gives the widget its size and shows it (offscreen), so that it has been told its size.
void VxLayOut(QWidget& aWidget, int aWidth, int aHeight);

// The widget painted into an image at the scale (1 = 100 %, 2 = 200 %).
QImage VxRender(QWidget& aWidget, int aScale = 1);
// The colour of the pixel at the model point (x, y upwards from the widget's bottom) of a render.
QColor VxProbe(const QImage& aImage, int aX, int aY, int aScale = 1);
// aColour over aBelow, as 8-bit components.
QColor VxBlend(const VxRgba& aColour, const VxRgba& aBelow);
// True when every component differs by at most aTolerance.
bool VxSameColour(const QColor& aSeen, const QColor& aWanted, int aTolerance = 2);
std::string VxColourText(const QColor& aColour);

// Writes the image as docs/images/<aName> when VX_CANVAS_SCREENSHOT_DIR names a folder.
void VxSaveScreenshot(const QImage& aImage, const std::string& aName);
