/*
 * Supplies what the canvas tests share: a Qt application without a visible screen, songs and
 * phrases with known layouts, searches in drawn layers, and rendering with pixel probes. The song
 * builders work from the inside out, a passage going into a part and the part into a slot of the
 * form, and return shared pointers so that tests can compare what the grid reports by identity.
 * Probes use the model's axis, with y upwards, and turn it into image rows.
 */
#include "VxCanvasTestKit.h"

#include <QFont>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "VxConstants.h"
#include "VxInstrumentRef.h"

void VxQtEnvironment::SetUp() {
  // An application that already exists is left alone, as Qt allows one per process; mApplication
  // then stays empty and TearDown destroys nothing.
  if (QApplication::instance() != nullptr) return;
  // The platform must be chosen before the application is built, and a value set from outside
  // takes precedence.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv for its whole life, so they must outlive this
  // function.
  static int argc = 1;
  static char name[] = "VxCanvasViews_test";
  static char* argv[] = {name, nullptr};
  mApplication = std::make_unique<QApplication>(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(14);
  QApplication::setFont(font);
}

void VxQtEnvironment::TearDown() { mApplication.reset(); }

VxTextSize VxFixedTextSize(const std::string& aText, int aTextSize) {
  // The count starts at one, so an empty text is one line high and 0 wide, and a trailing line
  // break adds a line. Width is counted in bytes, so a character of several bytes counts several
  // times.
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
  return {longest * aTextSize / 2, lines * (aTextSize + 3)};
}

std::shared_ptr<VxLane> VxAddTrack(VxTune& aSong, const std::string& aName, const std::string& aInstrument) {
  auto track = std::make_shared<VxLane>();
  track->SetName(aName);
  auto instrument = std::make_shared<VxInstrumentRef>();
  instrument->SetSoundFontPreset(aInstrument, "fixture.sf2", 0, 0);
  track->SetInstrumentRef(instrument);
  aSong.AddTrack(track, true);
  return track;
}

std::shared_ptr<VxPassage> VxMakePassage(std::int64_t aTrack, std::int64_t aMeasures, std::int64_t aPartVariation,
                                         std::int64_t aVariation) {
  auto passage = std::make_shared<VxPassage>(0, aTrack, aPartVariation, aVariation, 0);
  // One note held for the whole length gives the passage its measures. With zero or less no note
  // is added, which is how tests get a passage without any length.
  if (aMeasures > 0) passage->AddNote(60, 0, aMeasures * VX_TICKS_PER_MEASURE, 100);
  return passage;
}

std::shared_ptr<VxPlacement> VxPlace(VxPartModel& aPart, const std::shared_ptr<VxPassage>& aPassage,
                                     std::int64_t aOffset) {
  auto placement = std::make_shared<VxPlacement>(aPassage);
  placement->SetOffset(aOffset);
  // Placements keep the order of the calls, which decides between overlapping blocks. The offset
  // counts measures from the start of the part.
  aPart.GetPlacements().push_back(placement);
  return placement;
}

std::shared_ptr<VxFormSlot> VxAppendSlot(VxTune& aSong, const std::shared_ptr<VxPartModel>& aPart) {
  // A new slot is made at each call, so one part can appear several times in the form and each
  // appearance can be selected by itself.
  auto slot = std::make_shared<VxFormSlot>();
  slot->SetPartModel(aPart);
  aSong.GetForm().push_back(slot);
  return slot;
}

// The first part lasts four measures, track 1 filling the first two and track 0 the last two; the
// second lasts two, with track 2. This leaves empty cells beside the blocks in both slots.
VxHitSong VxMakeHitSong() {
  VxHitSong made;
  made.song = std::make_shared<VxTune>();
  for (const char* name : {"Zero", "One", "Two"}) VxAddTrack(*made.song, name, "Keys\\Piano");
  auto first = std::make_shared<VxPartModel>(0, 0, "A");
  made.trackOne = VxPlace(*first, VxMakePassage(1, 2), 0);
  made.trackZero = VxPlace(*first, VxMakePassage(0, 2), 2);
  auto second = std::make_shared<VxPartModel>(0, 0, "B");
  made.trackTwo = VxPlace(*second, VxMakePassage(2, 2), 0);
  made.firstSlot = VxAppendSlot(*made.song, first);
  made.secondSlot = VxAppendSlot(*made.song, second);
  return made;
}

// Five slots of four measures make 20 measures. Verse and chorus are shared by two slots each, and
// their drum passages are placed twice inside the part, so one passage shows up in several places.
std::shared_ptr<VxTune> VxMakeFixtureSong() {
  auto song = std::make_shared<VxTune>();
  VxAddTrack(*song, "Drums", "Percussion\\Standard Kit");
  VxAddTrack(*song, "Bass", "Bass\\Fingered Bass");
  VxAddTrack(*song, "Piano", "Keys\\Grand Piano");
  auto strings = VxAddTrack(*song, "Strings", "Orchestra\\String Ensemble");
  VxAddTrack(*song, "Lead", "Square Lead");
  strings->SetMuted(true);

  auto intro = std::make_shared<VxPartModel>(1, 1, "Intro");
  VxPlace(*intro, VxMakePassage(2, 4, 1, 0), 0);
  VxPlace(*intro, VxMakePassage(3, 4, 1, 0), 0);

  auto verse = std::make_shared<VxPartModel>(2, 1, "Verse");
  auto drums = VxMakePassage(0, 2, 1, 0);
  VxPlace(*verse, drums, 0);
  VxPlace(*verse, drums, 2);
  VxPlace(*verse, VxMakePassage(1, 4, 1, 0), 0);
  VxPlace(*verse, VxMakePassage(2, 4, 2, 0), 0);

  auto chorus = std::make_shared<VxPartModel>(3, 1, "Chorus");
  auto chorusDrums = VxMakePassage(0, 2, 2, 0);
  VxPlace(*chorus, chorusDrums, 0);
  VxPlace(*chorus, chorusDrums, 2);
  VxPlace(*chorus, VxMakePassage(1, 4, 2, 0), 0);
  // Two different passages split the piano's four measures here, so selecting one leaves the other
  // in its track colour.
  VxPlace(*chorus, VxMakePassage(2, 2, 3, 0), 0);
  VxPlace(*chorus, VxMakePassage(2, 2, 3, 1), 2);
  VxPlace(*chorus, VxMakePassage(3, 4, 2, 0), 0);
  VxPlace(*chorus, VxMakePassage(4, 4, 1, 0), 0);

  for (const auto& part : {intro, verse, chorus, verse, chorus}) VxAppendSlot(*song, part);
  return song;
}

std::shared_ptr<VxPhrase> VxMakeFixturePhrase() {
  auto phrase = std::make_shared<VxPhrase>();
  phrase->SetTrackNumber(2);
  // A melody of eighths and quarters over C major and A minor chords.
  const std::int64_t melody[][4] = {{72, 0, 500, 110},    {74, 500, 500, 90},  {76, 1000, 1000, 127},
                                    {79, 2000, 500, 80},  {77, 2500, 500, 70}, {76, 3000, 1000, 100},
                                    {72, 4000, 1000, 60}, {71, 5000, 500, 50}, {69, 5500, 500, 40},
                                    {71, 6000, 1500, 90}, {72, 7500, 500, 120}};
  for (const auto& note : melody) phrase->AddNote(note[0], note[1], note[2], note[3]);
  const std::int64_t chords[][3] = {{48, 60, 64}, {45, 57, 60}};
  for (std::int64_t measure = 0; measure < 2; ++measure) {
    // The chords last 3800 of the 4000 ticks, leaving a gap before the next measure. The last
    // argument is 20 in the first measure and 50 in the second.
    for (std::int64_t pitch : chords[measure]) phrase->AddNote(pitch, measure * 4000, 3800, 20 + 30 * measure);
  }
  return phrase;
}

// Returns copies, so the result stays valid after the layer has been redrawn.
std::vector<VxCanvasItem> VxItemsWhere(const VxCanvasLayer& aLayer,
                                       const std::function<bool(const VxCanvasItem&)>& aTest) {
  std::vector<VxCanvasItem> found;
  for (const auto& item : aLayer) {
    if (aTest(item)) found.push_back(item);
  }
  return found;
}

std::size_t VxCountItems(const VxCanvasLayer& aLayer, const std::function<bool(const VxCanvasItem&)>& aTest) {
  return static_cast<std::size_t>(std::count_if(aLayer.begin(), aLayer.end(), aTest));
}

// Box and colour must match exactly and the shape must be a fill; the item's place in the painting
// order is not looked at.
bool VxHasFill(const VxCanvasLayer& aLayer, const VxCanvasBox& aBox, const VxRgba& aColour) {
  return std::any_of(aLayer.begin(), aLayer.end(), [&](const VxCanvasItem& aItem) {
    return aItem.shape == VxCanvasShape::Fill && aItem.box == aBox && aItem.colour == aColour;
  });
}

void VxLayOut(QWidget& aWidget, int aWidth, int aHeight) {
  aWidget.resize(aWidth, aHeight);
  aWidget.show();
  // Waiting for the window makes sure that it is laid out before a test renders it. A timeout
  // marks the test as failed but lets it go on.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&aWidget));
}

QImage VxRender(QWidget& aWidget, int aScale) {
  QImage image(aWidget.size() * aScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(aScale);
  // A new QImage holds undefined pixels, so it is cleared before the widget paints on it.
  image.fill(Qt::transparent);
  aWidget.render(&image);
  return image;
}

QColor VxProbe(const QImage& aImage, int aX, int aY, int aScale) {
  const int height = aImage.height() / aScale;
  // At height 540, y 495 becomes row 540 - 1 - 495 = 44, or 88 at scale 2, where the upper left of
  // the four pixels is read.
  return aImage.pixelColor(aX * aScale, (height - 1 - aY) * aScale);
}

QColor VxBlend(const VxRgba& aColour, const VxRgba& aBelow) {
  auto mix = [&](double aTop, double aBottom) {
    // The colour below is taken as opaque. A channel of 1.0 at alpha 0.3 over 0.05 gives 255 *
    // (0.3 + 0.035) = 85.4, rounded to 85.
    return static_cast<int>(std::lround(255.0 * (aTop * aColour.alpha + aBottom * (1.0 - aColour.alpha))));
  };
  return QColor(mix(aColour.red, aBelow.red), mix(aColour.green, aBelow.green), mix(aColour.blue, aBelow.blue));
}

// Allows a small difference per channel for rounding while painting; alpha is not compared, though
// VxColourText prints it.
bool VxSameColour(const QColor& aSeen, const QColor& aWanted, int aTolerance) {
  return std::abs(aSeen.red() - aWanted.red()) <= aTolerance &&
         std::abs(aSeen.green() - aWanted.green()) <= aTolerance &&
         std::abs(aSeen.blue() - aWanted.blue()) <= aTolerance;
}

std::string VxColourText(const QColor& aColour) {
  std::ostringstream text;
  text << "(" << aColour.red() << ", " << aColour.green() << ", " << aColour.blue() << ", " << aColour.alpha() << ")";
  return text.str();
}

void VxSaveScreenshot(const QImage& aImage, const std::string& aName) {
  const char* folder = std::getenv("VX_CANVAS_SCREENSHOT_DIR");
  // Without a folder in the environment the pictures are skipped and the test still passes. The
  // folder must exist already, because saving does not create it.
  if (folder == nullptr || *folder == '\0') return;
  const std::string path = std::string(folder) + "/" + aName;
  EXPECT_TRUE(aImage.save(QString::fromStdString(path), "PNG")) << path;
}
