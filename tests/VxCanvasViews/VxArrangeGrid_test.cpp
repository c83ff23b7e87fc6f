// The arrangement grid: geometry, selection, the hit-test on every kind of point, the drawing of parts, placed
// passages, selection, muted tracks and playhead, bad songs, and offscreen renders of the widget (with
// the track-header column beside it for the screenshots).
#include "VxArrangeGrid.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>

#include "VxArrangeGridModel.h"
#include "VxCanvasTestKit.h"
#include "VxConstants.h"
#include "VxLog.h"
#include "VxTrackHeaders.h"

namespace {

// Exercises the arrangement grid in two stages: first the model alone, with fixed text sizes and
// recording listeners, then the widget, rendered to images and probed for colours. The model tests
// set a song, change geometry, selection or playhead, and read back the hit result, the main and
// playhead layers, and the collected repaint and width requests. Coordinates grow upwards from the
// bottom edge, with rows stacked down from the row area's top. The environment registered here is
// static so that it exists before the tests run, since widgets need a QApplication.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

constexpr VxRgba kWhite{1.0, 1.0, 1.0, 1.0};
constexpr VxRgba kRed{1.0, 0.0, 0.0, 1.0};
// These colours are compared with == against the drawn items, channel by channel and alpha
// included, so they must hold exactly the values the grid draws with, not near ones.
constexpr VxRgba kSlotGrey{0.7, 0.7, 0.7, 1.0};
constexpr VxRgba kShade{0.3, 0.3, 0.3, 0.5};
constexpr VxRgba kGridLine{0.4, 0.4, 0.4, 0.5};
constexpr VxRgba kBackground{0.05, 0.05, 0.05, 1.0};

// The palette supplies three channels and the alpha comes from the caller: 1.0 for a normal block,
// 0.3 for a muted track. The index is not checked, so it must lie inside the palette.
VxRgba TrackColour(std::size_t aTrack, double aAlpha = 1.0) {
  const auto& palette = VX_TRACK_COLOURS[aTrack];
  return {palette[0], palette[1], palette[2], aAlpha};
}

// Holds a model without a widget. The listeners store what the model asks for, so a test can count
// redraws and widths without an event loop.
class GridModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixed text sizes make label boxes the same on any machine, whatever fonts are installed; the
    // expected label positions depend on it.
    mGrid.SetTextMeasure(VxFixedTextSize);
    mGrid.SetRepaintListener([this](const VxRepaintRequest& aRequest) { mRequests.push_back(aRequest); });
    mGrid.SetWidthListener([this](std::int64_t aWidth) { mWidths.push_back(aWidth); });
    // The geometry comes last so that the listeners already hear whatever it causes. Tests that
    // count requests clear mRequests first, to drop those of their own preparation.
    mGrid.SetGeometry(0, 0, 800, 540);
  }
  std::size_t WholeRedraws() const {
    // Counts the requests flagged as whole, so the strip repaints of a moving playhead do not add
    // to it.
    return static_cast<std::size_t>(
        std::count_if(mRequests.begin(), mRequests.end(), [](const auto& r) { return r.whole; }));
  }
  VxArrangeGridModel mGrid;
  std::vector<VxRepaintRequest> mRequests;
  std::vector<std::int64_t> mWidths;
};

// ---- Geometry ----

TEST_F(GridModelTest, GeometryOfAGridOf800By540) {
  std::string console;
  // The writer refers to the local string, so it is taken out again by ResetLogSeams before the
  // checks. The geometry is set anew in between because the line is logged while geometry is being
  // set.
  SetLogConsoleWriter([&](std::string_view aLine) { console += aLine; });
  mGrid.SetGeometry(0, 0, 800, 540);
  ResetLogSeams();
  EXPECT_NE(console.find("TICK SCALE = 0.0125"), std::string::npos) << console;
  // 540 less the 30-pixel header strip leaves 510, shared by 17 rows: one for the parts and 16 for
  // tracks. A measure of 4000 ticks takes 50 pixels, hence 50 / 4000 = 0.0125 pixels per tick.
  EXPECT_EQ(mGrid.RowHeight(), 30);
  EXPECT_EQ(mGrid.PixelsPerMeasure(), 50);
  EXPECT_EQ(mGrid.PixelsPerTick(), 0.0125);
  EXPECT_EQ(mGrid.LeftEdge(), 0);
  EXPECT_EQ(mGrid.RightEdge(), 800);
  EXPECT_EQ(mGrid.BottomEdge(), 0);
  EXPECT_EQ(mGrid.RowAreaTop(), 510);
  EXPECT_EQ(mGrid.HeaderStripBottom(), 511);
  EXPECT_EQ(mGrid.TopEdge(), 540);
  // With an origin other than zero, the edges are offsets from it: right 10 + 300 = 310, top 20 +
  // 200 = 220, and row area top 220 - 30 = 190.
  mGrid.SetGeometry(10, 20, 300, 200);
  EXPECT_EQ(mGrid.LeftEdge(), 10);
  EXPECT_EQ(mGrid.RightEdge(), 310);
  EXPECT_EQ(mGrid.BottomEdge(), 20);
  EXPECT_EQ(mGrid.RowAreaTop(), 190);
  EXPECT_EQ(mGrid.TopEdge(), 220);
}

TEST_F(GridModelTest, TheStartXLineGoesToStandardOutputAndChangesNothing) {
  mGrid.SetGeometry(0, 0, 800, 540);
  const std::int64_t rows = mGrid.RowHeight();
  const std::size_t repaints = mRequests.size();
  ::testing::internal::CaptureStdout();
  // The second argument differs between the calls but leaves no trace in the output. A negative
  // position is printed as it is.
  mGrid.PrintStartX(-25, 0.75);
  mGrid.PrintStartX(1200, 0.0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Start X = -25\n Start X = 1200\n");
  EXPECT_EQ(mGrid.RowHeight(), rows);
  EXPECT_EQ(mRequests.size(), repaints);
}

TEST_F(GridModelTest, RowHeightIsTruncatedTowardsZero) {
  // The cases fit (height - 30) / 17 in integer division. 47 gives 17 / 17 = 1 and 46 gives 16 /
  // 17 = 0; 14 gives -16 / 17 = 0, where rounding down would give -1, and 13 gives -17 / 17 = -1.
  const struct {
    std::int64_t height, rowHeight;
  } cases[] = {{540, 30}, {539, 29}, {47, 1}, {46, 0}, {20, 0}, {14, 0}, {13, -1}, {12, -1}};
  for (const auto& c : cases) {
    mGrid.SetGeometry(0, 0, 800, c.height);
    EXPECT_EQ(mGrid.RowHeight(), c.rowHeight) << c.height;
  }
}

// ---- Song and selection ----

TEST_F(GridModelTest, SettingASongClearsTheSelectionAndRewindsThePlayhead) {
  const VxHitSong made = VxMakeHitSong();
  mGrid.SetSong(made.song);
  // Playhead and selection are both moved off their defaults first, otherwise the checks after the
  // second SetSong would pass without anything having been reset.
  mGrid.MovePlayhead(5000);
  mGrid.HitTest(100, 495);
  ASSERT_EQ(mGrid.SelectedSlot(), made.firstSlot);
  mRequests.clear();
  // The same song is set again on purpose: the reset must not depend on the pointer having
  // changed, and it costs a single whole redraw.
  mGrid.SetSong(made.song);
  EXPECT_EQ(mGrid.SelectedSlot(), nullptr);
  EXPECT_EQ(mGrid.PlayheadTick(), 0);
  EXPECT_EQ(WholeRedraws(), 1u);
  // The last hit stays until the next hit-test.
  EXPECT_EQ(mGrid.LastHit().slot, made.firstSlot);
}

TEST_F(GridModelTest, SelectionSettersAreExclusiveAndAlwaysRedraw) {
  const VxHitSong made = VxMakeHitSong();
  mGrid.SetSong(made.song);
  mRequests.clear();
  // A placement is selected first so that SelectSlot has something to displace; the same then
  // holds for SelectTrack against the slot.
  mGrid.SelectPlacement(made.trackOne);
  mGrid.SelectSlot(made.firstSlot);
  EXPECT_EQ(mGrid.SelectedSlot(), made.firstSlot);
  EXPECT_EQ(mGrid.SelectedPlacement(), nullptr);
  mGrid.SelectTrack(made.song->GetTracks()[1]);
  EXPECT_EQ(mGrid.SelectedSlot(), nullptr);
  EXPECT_EQ(mGrid.SelectedTrack(), made.song->GetTracks()[1]);
  mGrid.ClearSelection();
  mGrid.ClearSelection();
  EXPECT_EQ(mGrid.SelectedTrack(), nullptr);
  // Three setters and two clears make five. The second ClearSelection finds nothing selected and
  // still redraws, so a shortcut for an unchanged selection would break this count.
  EXPECT_EQ(WholeRedraws(), 5u);
  // Selecting through the setters leaves the last hit alone; it is filled by HitTest, which has
  // not run here.
  EXPECT_FALSE(mGrid.LastHit().kind.has_value());
}

// ---- Hit-test ----

TEST_F(GridModelTest, HitTestTable) {
  // The first slot covers x 0 to 200 and the second 200 to 300. The part row lies at y 480 to 510,
  // and the rows of tracks 0, 1 and 2 start at 450, 420 and 390.
  const VxHitSong made = VxMakeHitSong();
  mGrid.SetSong(made.song);
  enum class Selection { None, Slot, Placement };
  // Kind 0 means the press met nothing, which differs from an absent kind, the answer when there
  // is no song. A passage or empty cell reports its track and the slot above it in part, while
  // slot is filled for a press in the part row.
  const struct {
    std::int64_t x, y;
    int kind;
    std::shared_ptr<VxFormSlot> slot;
    std::shared_ptr<VxPlacement> placement;
    std::optional<std::int64_t> track;
    std::shared_ptr<VxFormSlot> part;
    Selection selection;
  } cases[] = {
      {100, 495, VX_HIT_GRID_SONG_PART, made.firstSlot, nullptr, std::nullopt, nullptr, Selection::Slot},
      {200, 495, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},  // border of the two slots
      {0, 495, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},    // left edge of the first slot
      {50, 440, VX_HIT_GRID_PASSAGE, nullptr, made.trackOne, 1, made.firstSlot, Selection::Placement},
      {150, 465, VX_HIT_GRID_PASSAGE, nullptr, made.trackZero, 0, made.firstSlot, Selection::Placement},
      {250, 400, VX_HIT_GRID_PASSAGE, nullptr, made.trackTwo, 2, made.secondSlot, Selection::Placement},
      {150, 440, VX_HIT_GRID_EMPTY_CELL, nullptr, nullptr, 1, made.firstSlot, Selection::None},
      {250, 440, VX_HIT_GRID_EMPTY_CELL, nullptr, nullptr, 1, made.secondSlot, Selection::None},
      {250, 465, VX_HIT_GRID_EMPTY_CELL, nullptr, nullptr, 0, made.secondSlot, Selection::None},
      {150, 380, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},  // row of a fourth track
      {350, 440, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},  // right of the song form
      {100, 520, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},  // header strip
      {100, 480, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},  // part row / track row border
      {100, 510, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},  // top of the row area
      {100, 0, 0, nullptr, nullptr, std::nullopt, nullptr, Selection::None},    // bottom edge
      // On the line between the rows of tracks 0 and 1, outside every block: the lower row.
      {50, 450, VX_HIT_GRID_EMPTY_CELL, nullptr, nullptr, 1, made.firstSlot, Selection::None},
  };
  for (const auto& c : cases) {
    // Start each press with the track selected, which every press on the grid ends.
    mGrid.SelectTrack(made.song->GetTracks()[2]);
    const VxGridHit hit = mGrid.HitTest(c.x, c.y);
    const std::string where = std::to_string(c.x) + ", " + std::to_string(c.y);
    EXPECT_EQ(hit.kind, c.kind) << where;
    EXPECT_EQ(hit.slot, c.slot) << where;
    // Placements are compared by pointer, so a different placement of an equal passage would not
    // pass.
    EXPECT_EQ(hit.placement, c.placement) << where;
    EXPECT_EQ(hit.track, c.track) << where;
    EXPECT_EQ(hit.part, c.part) << where;
    EXPECT_EQ(hit.Selected(), c.slot != nullptr || c.placement != nullptr) << where;
    EXPECT_EQ(mGrid.SelectedSlot(), c.selection == Selection::Slot ? c.slot : nullptr) << where;
    EXPECT_EQ(mGrid.SelectedPlacement(), c.selection == Selection::Placement ? c.placement : nullptr) << where;
    EXPECT_EQ(mGrid.SelectedTrack(), nullptr) << where;
    EXPECT_EQ(mGrid.LastHit().kind, hit.kind) << where;
  }
}

// The first block spans x 0 to 200 and the second, offset by one measure, 50 to 150. x 75 lies in
// both, and the placement stored earlier in the part wins, so the order of the VxPlace calls
// matters.
TEST_F(GridModelTest, OverlappingBlocksOfOneTrackResolveToTheFirstPlacement) {
  auto song = std::make_shared<VxTune>();
  VxAddTrack(*song, "Zero", "Piano");
  auto part = std::make_shared<VxPartModel>(0, 0, "A");
  auto first = VxPlace(*part, VxMakePassage(0, 4), 0);
  VxPlace(*part, VxMakePassage(0, 2), 1);
  VxAppendSlot(*song, part);
  mGrid.SetSong(song);
  EXPECT_EQ(mGrid.HitTest(75, 465).placement, first);
}

TEST_F(GridModelTest, WithoutASongEveryPressAnswersNoSongAndChangesNothing) {
  const VxHitSong made = VxMakeHitSong();
  mGrid.SetSong(made.song);
  // This hit is made while a song is set, so that the check at the end can tell a kept last hit
  // from one that was overwritten by the press without a song.
  mGrid.HitTest(100, 495);
  mGrid.SetSong(nullptr);
  // Removing the song may itself ask for a repaint, so the list is emptied here to leave just what
  // the press causes.
  mRequests.clear();
  std::string console;
  SetLogConsoleWriter([&](std::string_view aLine) { console += aLine; });
  const VxGridHit hit = mGrid.HitTest(100, 495);
  ResetLogSeams();
  EXPECT_FALSE(hit.kind.has_value());
  EXPECT_FALSE(hit.Selected());
  EXPECT_TRUE(console.empty());
  EXPECT_TRUE(mRequests.empty());
  EXPECT_EQ(mGrid.LastHit().slot, made.firstSlot);
}

// An empty form has no slot to hit, and the listed heights give rows of 0 or -1 pixels. In both
// cases the answer is kind 0 and not an absent one, because a song is set.
TEST_F(GridModelTest, EmptyFormAndLowGridAnswerNothing) {
  mGrid.SetSong(std::make_shared<VxTune>());
  for (const auto& point : {std::pair<int, int>{100, 495}, {100, 440}, {0, 0}}) {
    EXPECT_EQ(mGrid.HitTest(point.first, point.second).kind, 0);
  }
  const VxHitSong made = VxMakeHitSong();
  mGrid.SetSong(made.song);
  for (std::int64_t height : {46, 30, 13, 0}) {
    mGrid.SetGeometry(0, 0, 800, height);
    // The scan runs two pixels past both edges, so points outside the grid are tried as well as
    // those on its borders.
    for (std::int64_t y = -2; y <= height + 2; ++y) EXPECT_EQ(mGrid.HitTest(100, y).kind, 0) << height << " " << y;
  }
}

// ---- Drawing ----

// A song whose second slot starts at measure 4: its part holds a 2-measure passage at offset 2 on
// track 0 and the same on track 15.
struct DrawingSong {
  // Both parts last four measures, so at 50 pixels each the slots cover x 0 to 200 and 200 to 400.
  // The members with an initializer are built before the constructor body, which already needs the
  // song.
  std::shared_ptr<VxTune> song = std::make_shared<VxTune>();
  std::shared_ptr<VxFormSlot> second;
  std::shared_ptr<VxPlacement> onTrackZero;
  std::shared_ptr<VxPlacement> onTrackFifteen;
  DrawingSong() {
    // Sixteen tracks fill all the track rows, so track 15 lands in the lowest one, y 0 to 30.
    for (int track = 0; track < 16; ++track) VxAddTrack(*song, "T" + std::to_string(track), "Piano");
    auto first = std::make_shared<VxPartModel>(0, 0, "A");
    VxPlace(*first, VxMakePassage(1, 4), 0);
    auto part = std::make_shared<VxPartModel>(0, 0, "B");
    VxPlace(*part, VxMakePassage(5, 4), 0);
    onTrackZero = VxPlace(*part, VxMakePassage(0, 2, 1, 0), 2);
    onTrackFifteen = VxPlace(*part, VxMakePassage(15, 2, 1, 0), 2);
    VxAppendSlot(*song, first);
    second = VxAppendSlot(*song, part);
  }
};

// Checks boxes that combine a slot's start with a placement's offset: measure 4 + 2 = 6 puts the
// block at x 300, and the gap of 2 pixels on every side turns 300 to 400 into x 302, width 96.
TEST_F(GridModelTest, BlocksOfASlotStartingAtMeasureFour) {
  DrawingSong made;
  mGrid.SetSong(made.song);
  // Eight measures of 50 pixels. The width is asserted first because the boxes below assume this
  // scale and form length.
  ASSERT_EQ(mWidths.back(), 400);
  const VxCanvasLayer& layer = mGrid.MainLayer();
  EXPECT_TRUE(VxHasFill(layer, {200, 0, 1, 510}, kWhite));
  EXPECT_TRUE(VxHasFill(layer, {400, 0, 1, 510}, kWhite));
  EXPECT_TRUE(VxHasFill(layer, {202, 482, 196, 26}, kSlotGrey));
  EXPECT_TRUE(VxHasFill(layer, {302, 452, 96, 26}, TrackColour(0)));
  // The row of track 15 starts at 510 - 17 * 30 = 0, so its block begins 2 pixels above the bottom
  // edge.
  EXPECT_TRUE(VxHasFill(layer, {302, 2, 96, 26}, TrackColour(15)));
  // Labels: "M1;V0" 17 high in a 30-pixel row lies 6 above the row's bottom; the part name likewise.
  const auto labels = VxItemsWhere(layer, [](const VxCanvasItem& aItem) { return aItem.shape == VxCanvasShape::Text; });
  auto labelAt = [&](std::int64_t aX, std::int64_t aY) {
    return std::any_of(labels.begin(), labels.end(),
                       [&](const auto& aItem) { return aItem.box.x == aX && aItem.box.y == aY; });
  };
  EXPECT_TRUE(labelAt(304, 456));
  EXPECT_TRUE(labelAt(204, 485));
  for (const auto& label : labels) {
    EXPECT_EQ(label.colour, (VxRgba{0.0, 0.0, 0.0, 1.0}));
    // Passage labels are of size 14 and part names of size 16, so the size tells them apart; the
    // passages of this song all share one label.
    if (label.textSize == 14) {
      EXPECT_EQ(label.text, "M1;V0");
    }
  }
  // Measure lines of the 8 measures, 17 row lines.
  EXPECT_EQ(VxCountItems(layer, [](const auto& aItem) { return aItem.colour == kGridLine && aItem.box.width == 1; }),
            8u);
  EXPECT_EQ(VxCountItems(layer, [](const auto& aItem) { return aItem.colour == kGridLine && aItem.box.height == 1; }),
            17u);
  // Redrawing gives the same list.
  const std::size_t count = layer.size();
  // The layer must be rebuilt and not appended to, or the count would grow with each redraw.
  mGrid.Redraw();
  EXPECT_EQ(mGrid.MainLayer().size(), count);
}

// A song of two one-measure slots on track 0: the first part's name and its passage's label are wider
// than their blocks (46 pixels); the second part is short.
struct WideLabelSong {
  static constexpr const char* kWideName = "A name far wider than its block";
  std::shared_ptr<VxTune> song = std::make_shared<VxTune>();
  std::shared_ptr<VxFormSlot> second;
  // The second slot follows directly at x 50, so the first slot's long labels run on into blocks
  // that are drawn later.
  WideLabelSong() {
    VxAddTrack(*song, "Drums", "Kit");
    auto wide = std::make_shared<VxPartModel>(0, 0, kWideName);
    VxPlace(*wide, VxMakePassage(0, 1, 12, 34), 0);
    auto next = std::make_shared<VxPartModel>(0, 0, "B");
    VxPlace(*next, VxMakePassage(0, 1), 0);
    VxAppendSlot(*song, wide);
    second = VxAppendSlot(*song, next);
  }
};

// Labels are drawn whole at their own size, never cut to their blocks; what lies in a later block is
// painted over by that block, drawn after the label.
TEST_F(GridModelTest, LabelsAreDrawnWholeAtTheirOwnSizeBeforeTheLaterBlocks) {
  WideLabelSong made;
  mGrid.SetSong(made.song);
  const VxCanvasLayer& layer = mGrid.MainLayer();
  const struct {
    std::string text;
    int size;
    VxCanvasBox box;
  } wanted[] = {
      // 31 characters of 8 pixels, 19 high, in the part row (480 to 510): 5 above its bottom.
      {WideLabelSong::kWideName, 16, {4, 485, 248, 19}},
      // "M12;V34": 7 characters of 7 pixels, 17 high, in row 1 (450 to 480).
      {"M12;V34", 14, {4, 456, 49, 17}},
  };
  // Gives the position of the first matching item, which is also its place in the painting order,
  // or -1 if there is none.
  auto indexOf = [&](const std::function<bool(const VxCanvasItem&)>& aTest) {
    const auto found = std::find_if(layer.begin(), layer.end(), aTest);
    return found == layer.end() ? -1 : static_cast<int>(found - layer.begin());
  };
  // The second slot's part block and passage block.
  const int laterPart = indexOf([](const auto& aItem) { return aItem.box == VxCanvasBox{52, 482, 46, 26}; });
  const int laterPassage = indexOf([](const auto& aItem) { return aItem.box == VxCanvasBox{52, 452, 46, 26}; });
  ASSERT_GE(laterPart, 0);
  ASSERT_GE(laterPassage, 0);
  for (const auto& w : wanted) {
    SCOPED_TRACE(w.text);
    const int label = indexOf([&](const auto& aItem) {
      return aItem.shape == VxCanvasShape::Text && aItem.text == w.text && aItem.textSize == w.size;
    });
    // Asserted and not just expected: a label that was not found would be -1, which would index
    // outside the layer and pass the order checks below.
    ASSERT_GE(label, 0);
    EXPECT_EQ(layer[label].box, w.box);
    // No clip, and bounds equal to the full box, show that the label is not cut to the 46-pixel
    // block although it is 49 or 248 pixels wide.
    EXPECT_FALSE(layer[label].clip.has_value());
    EXPECT_EQ(layer[label].Bounds(), w.box);
    EXPECT_LT(label, laterPart);
    EXPECT_LT(label, laterPassage);
  }
}

TEST_F(GridModelTest, SelectedPlacementGetsARedFrameAndItsPassageIsWhiteEverywhere) {
  DrawingSong made;
  // The same passage placed again in a third slot.
  auto again = std::make_shared<VxPartModel>(0, 0, "C");
  // The same passage object is placed, not an equal copy, because the white highlight follows the
  // passage. In the third slot, starting at x 400, it takes the block from 402 to 498.
  auto copy = VxPlace(*again, made.onTrackZero->GetPassage(), 0);
  VxAppendSlot(*made.song, again);
  mGrid.SetSong(made.song);
  mGrid.SelectPlacement(made.onTrackZero);
  const VxCanvasLayer& layer = mGrid.MainLayer();
  // The frame reaches 3 pixels beyond the block on every side: 302 - 3 = 299 and 96 + 6 = 102
  // across, 452 - 3 = 449 and 26 + 6 = 32 upwards.
  EXPECT_TRUE(VxHasFill(layer, {299, 449, 102, 32}, kRed));
  EXPECT_TRUE(VxHasFill(layer, {302, 452, 96, 26}, kWhite));
  EXPECT_TRUE(VxHasFill(layer, {402, 452, 96, 26}, kWhite));
  // One red item means that the other placement of the passage gets no frame. The playhead is red
  // too, but it sits in its own layer and is not counted here.
  EXPECT_EQ(VxCountItems(layer, [](const auto& aItem) { return aItem.colour == kRed; }), 1u);
  // The slot's highlight marks only the selected slot; its column is shaded below the part row.
  mGrid.SelectSlot(made.second);
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {202, 482, 196, 26}, kWhite));
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {202, 0, 196, 480}, kShade));
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {2, 482, 196, 26}, kSlotGrey));
}

TEST_F(GridModelTest, MutedTrackIsDimmedWithoutLabels) {
  DrawingSong made;
  made.song->GetTracks()[0]->SetMuted(true);
  mGrid.SetSong(made.song);
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {302, 452, 96, 26}, TrackColour(0, 0.3)));
  // Fetches the layer anew at each call, so it can be used again after a selection has changed the
  // drawing. A label belongs to the row in which its lower edge lies.
  auto labelsInRow = [&](std::int64_t aBottom) {
    return VxCountItems(mGrid.MainLayer(), [&](const auto& aItem) {
      return aItem.shape == VxCanvasShape::Text && aItem.box.y >= aBottom && aItem.box.y < aBottom + 30;
    });
  };
  EXPECT_EQ(labelsInRow(450), 0u);
  // The unmuted row of track 1 keeps its label, which shows that the zero above comes from muting
  // and not from a search that finds nothing.
  EXPECT_EQ(labelsInRow(420), 1u);
  // Selection overrides the dimmed colour but does not bring the labels back.
  mGrid.SelectPlacement(made.onTrackZero);
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {302, 452, 96, 26}, kWhite));
  EXPECT_EQ(labelsInRow(450), 0u);
}

// The shade runs over the full 800 pixels although the song ends at 400. Track 1 has the row from
// 420 to 450.
TEST_F(GridModelTest, SelectedTrackRowIsShadedAcrossTheGrid) {
  DrawingSong made;
  mGrid.SetSong(made.song);
  EXPECT_EQ(VxCountItems(mGrid.MainLayer(), [](const auto& aItem) { return aItem.colour == kShade; }), 0u);
  mGrid.SelectTrack(made.song->GetTracks()[1]);
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {0, 420, 800, 30}, kShade));
}

// Collects the shapes a damaged song can take: track numbers outside 0 to 15, a passage without
// notes, null entries, a placement without a passage, a slot without a part and a part without
// placements.
TEST_F(GridModelTest, PassagesWithoutARowOrWithoutMeasuresAreSkippedSafely) {
  auto song = std::make_shared<VxTune>();
  VxAddTrack(*song, "Zero", "Piano");
  auto part = std::make_shared<VxPartModel>(0, 0, "A");
  VxPlace(*part, VxMakePassage(16, 2), 0);
  VxPlace(*part, VxMakePassage(-1, 2), 0);
  VxPlace(*part, VxMakePassage(0, 0), 0);
  part->GetPlacements().push_back(nullptr);
  part->GetPlacements().push_back(std::make_shared<VxPlacement>());
  VxAppendSlot(*song, part);
  VxAppendSlot(*song, std::make_shared<VxPartModel>(0, 0, "Empty"));
  song->GetForm().push_back(std::make_shared<VxFormSlot>());
  song->GetForm().push_back(nullptr);
  mGrid.SetSong(song);
  // Only the passage of track 0 has a block (an empty one, as it has no measure); tracks 16 and -1 have
  // no row.
  EXPECT_EQ(VxCountItems(mGrid.MainLayer(),
                         [](const auto& aItem) {
                           return aItem.shape == VxCanvasShape::Fill && aItem.box.height == 26 && aItem.box.y < 480;
                         }),
            1u);
  // The answers are ignored: the sweep over the first 120 pixels is there to show that hit-testing
  // gets through the null and empty entries.
  for (std::int64_t x = 0; x <= 120; x += 5) {
    for (std::int64_t y = 0; y <= 540; y += 15) mGrid.HitTest(x, y);
  }
  // x 50 lies inside the part although its passage on track 0 has no length, so the two-measure
  // passages without a row still give the part its width.
  EXPECT_EQ(mGrid.HitTest(50, 495).kind, VX_HIT_GRID_SONG_PART);
}

TEST_F(GridModelTest, WithoutASongOnlyTheBackgroundIsDrawn) {
  mGrid.SetSong(nullptr);
  ASSERT_EQ(mGrid.MainLayer().size(), 1u);
  EXPECT_TRUE(VxHasFill(mGrid.MainLayer(), {0, 0, 800, 540}, kBackground));
  EXPECT_TRUE(mGrid.PlayheadLayer().empty());
  // Neither the geometry nor a null song has asked for a width, unlike an empty form, which asks
  // for 0.
  EXPECT_TRUE(mWidths.empty());
}

// Measure lines depend on the form and vanish with it, while the 17 row lines depend on the height
// alone. The playhead keeps its line and marker.
TEST_F(GridModelTest, EmptyFormAsksForWidthZeroAndDrawsRowLinesAndPlayhead) {
  mGrid.SetSong(std::make_shared<VxTune>());
  EXPECT_EQ(mWidths.back(), 0);
  EXPECT_EQ(VxCountItems(mGrid.MainLayer(),
                         [](const auto& aItem) { return aItem.colour == kGridLine && aItem.box.width == 1; }),
            0u);
  EXPECT_EQ(VxCountItems(mGrid.MainLayer(),
                         [](const auto& aItem) { return aItem.colour == kGridLine && aItem.box.height == 1; }),
            17u);
  EXPECT_EQ(mGrid.PlayheadLayer().size(), 2u);
}

TEST_F(GridModelTest, LowGridDrawsOnlyItsBackgroundAndPlayhead) {
  mGrid.SetSong(VxMakeHitSong().song);
  // Height 46 gives (46 - 30) / 17 = 0 pixels per row, so nothing laid out in rows can be drawn,
  // even though a song with passages is set.
  mGrid.SetGeometry(0, 0, 800, 46);
  EXPECT_EQ(mGrid.MainLayer().size(), 1u);
}

// ---- Playhead ----

TEST_F(GridModelTest, PlayheadColumnsAndMarker) {
  // A column is 80 ticks wide and the position is truncated: 79 * 0.0125 = 0.98 stays in column 0,
  // and 3999 gives 49, not 50.
  const struct {
    std::int64_t tick, column;
  } cases[] = {{0, 0}, {79, 0}, {80, 1}, {3999, 49}, {4000, 50}, {10000, 125}};
  for (const auto& c : cases) EXPECT_EQ(mGrid.PlayheadColumn(c.tick), c.column) << c.tick;
  mGrid.SetSong(VxMakeHitSong().song);
  mGrid.MovePlayhead(10000);
  const VxCanvasLayer& playhead = mGrid.PlayheadLayer();
  ASSERT_EQ(playhead.size(), 2u);
  EXPECT_EQ(playhead[0].box, (VxCanvasBox{125, 0, 1, 510}));
  EXPECT_EQ(playhead[0].colour, kRed);
  EXPECT_EQ(playhead[1].shape, VxCanvasShape::Triangle);
  // The marker points down at the column from the strip's lower edge, 511, and reaches 7 pixels to
  // either side: 125 - 7 = 118 and 125 + 7 = 132.
  EXPECT_EQ(playhead[1].corners, (std::array<std::array<std::int64_t, 2>, 3>{{{125, 511}, {118, 537}, {132, 537}}}));
}

TEST_F(GridModelTest, PlayheadMovesRepaintOnlyItsStripAndASelectionKeepsIt) {
  mGrid.SetSong(VxMakeHitSong().song);
  mGrid.MovePlayhead(4000);
  mRequests.clear();
  // A move to the tick it already has must not ask for a repaint.
  mGrid.MovePlayhead(4000);
  EXPECT_TRUE(mRequests.empty());
  mGrid.MovePlayhead(8000);
  ASSERT_EQ(mRequests.size(), 1u);
  EXPECT_FALSE(mRequests[0].whole);
  // Four boxes fit the line and the marker at the old column, 50, and at the new one, 100. The
  // widest is the marker, 7 + 1 + 7 = 15 pixels.
  ASSERT_EQ(mRequests[0].boxes.size(), 4u);
  for (const auto& box : mRequests[0].boxes) EXPECT_LE(box.width, 15);
  // The press changes the selection and so redraws the grid; the playhead must stay at 8000 *
  // 0.0125 = 100.
  mGrid.HitTest(100, 495);
  EXPECT_EQ(mGrid.PlayheadTick(), 8000);
  EXPECT_EQ(mGrid.PlayheadLayer()[0].box.x, 100);
}

// ---- Widget ----

class GridWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture song has 20 measures, 1000 pixels at this scale, so the width it asks for agrees
    // with the one laid out here.
    VxLayOut(mWidget, 1000, 540);
    mWidget.Model().SetSong(mSong);
  }
  std::shared_ptr<VxTune> mSong = VxMakeFixtureSong();
  VxArrangeGrid mWidget;
};

TEST_F(GridWidgetTest, AsksForTheSongsWidth) {
  EXPECT_EQ(mWidget.minimumWidth(), 1000);
  EXPECT_EQ(mWidget.sizeHint().width(), 1000);
  // The form is changed behind the model's back, so Redraw is needed to read it again. Without the
  // last four-measure slot, 16 * 50 = 800 pixels remain.
  mSong->GetForm().pop_back();
  mWidget.Model().Redraw();
  EXPECT_EQ(mWidget.minimumWidth(), 800);
}

// Checks real pixels, which the item lists cannot: painting order, blending and the turned
// vertical axis. The probes lie in block corners or gaps, clear of the labels, as the letters come
// from a real font here.
TEST_F(GridWidgetTest, RendersPartsPassagesMutedTracksSelectionAndPlayheadAtBothScales) {
  VxArrangeGridModel& grid = mWidget.Model();
  // The bass passage of the first verse (track 1, measures 4 to 8) is selected.
  const VxGridHit hit = grid.HitTest(350, 425);
  ASSERT_EQ(hit.kind, VX_HIT_GRID_PASSAGE);
  ASSERT_EQ(hit.track, 1);
  grid.MovePlayhead(40000);
  for (int scale : {1, 2}) {
    const QImage image = VxRender(mWidget, scale);
    const struct {
      const char* what;
      int x, y;
      QColor colour;
    } probes[] = {
        {"background of the header strip", 300, 525, VxBlend(kBackground, kBackground)},
        {"part block", 150, 483, VxBlend(kSlotGrey, kBackground)},
        {"drums passage", 280, 455, VxBlend(TrackColour(0), kBackground)},
        {"muted strings passage", 160, 365, VxBlend(TrackColour(3, 0.3), kBackground)},
        {"selected passage", 350, 425, QColor(255, 255, 255)},
        {"frame of the selected passage", 200, 435, QColor(255, 0, 0)},
        {"playhead", 500, 300, QColor(255, 0, 0)},
        {"playhead marker", 500, 530, QColor(255, 0, 0)},
        {"white part line", 400, 250, QColor(255, 255, 255)},
    };
    for (const auto& probe : probes) {
      const QColor seen = VxProbe(image, probe.x, probe.y, scale);
      EXPECT_TRUE(VxSameColour(seen, probe.colour)) << probe.what << " at scale " << scale << ": " << VxColourText(seen)
                                                    << " instead of " << VxColourText(probe.colour);
    }
  }
}

// A part name wider than its block, with nothing drawn after it where it runs on (the grid is wider
// than its one-measure song), shows its letters beyond the block: dark text on the background.
TEST_F(GridWidgetTest, APartNameWiderThanItsBlockIsPaintedWhole) {
  auto song = std::make_shared<VxTune>();
  VxAddTrack(*song, "Drums", "Kit");
  auto part = std::make_shared<VxPartModel>(0, 0, "A name far wider than its block");
  VxPlace(*part, VxMakePassage(0, 1), 0);
  VxAppendSlot(*song, part);
  mWidget.Model().SetSong(song);
  // The widget keeps its laid-out width although the new song needs just 50 pixels, which leaves
  // bare background for the name to run into.
  ASSERT_EQ(mWidget.width(), 1000);
  for (int scale : {1, 2}) {
    const QImage image = VxRender(mWidget, scale);
    // Beyond the block (2 to 48) and its right-hand part line (50), inside the part row (480 to 510).
    int letters = 0;
    for (int x = 56; x < 400; ++x) {
      for (int y = 482; y < 508; ++y) {
        // The background's red channel is 0.05 * 255, about 13, and the text is black, so a value
        // below 6 is a letter. Grid lines are lighter than the background and are not counted.
        if (VxProbe(image, x, y, scale).red() < 6) ++letters;
      }
    }
    EXPECT_GT(letters, 40) << "at scale " << scale;
    const QColor past = VxProbe(image, 600, 495, scale);
    EXPECT_TRUE(VxSameColour(past, VxBlend(kBackground, kBackground))) << "past the name: " << VxColourText(past);
  }
}

// Qt counts y downwards from the top and the model upwards from the bottom: 540 - 1 - 40 = 499.
TEST_F(GridWidgetTest, PressIsReportedInModelCoordinates) {
  QSignalSpy pressed(&mWidget, &VxArrangeGrid::Pressed);
  QTest::mousePress(&mWidget, Qt::RightButton, {}, QPoint(120, 40));
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toLongLong(), 120);
  EXPECT_EQ(pressed[0][1].toLongLong(), 499);
  EXPECT_EQ(pressed[0][2].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(mWidget.Model().HitTest(120, 499).kind, VX_HIT_GRID_SONG_PART);
}

class PaintRecorder : public QObject {
 public:
  // Notes the region and passes the event on; returning true would swallow it and the widget would
  // not paint.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(aEvent)->region());
    return QObject::eventFilter(aWatched, aEvent);
  }
  std::vector<QRegion> regions;
};

TEST_F(GridWidgetTest, PlayheadUpdatePaintsOnlyItsStrip) {
  mWidget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWidget));
  mWidget.Model().MovePlayhead(4000);
  // The paints still pending from showing the widget and from the first move are handled before
  // the recorder is installed, or their larger regions would be recorded too.
  QApplication::processEvents();
  PaintRecorder recorder;
  mWidget.installEventFilter(&recorder);
  // 80 ticks move the playhead by one column, from 50 to 51. The two marker strips, 43 to 57 and
  // 44 to 58, together span 16 pixels, within the limit of 20.
  mWidget.Model().MovePlayhead(4080);
  QApplication::processEvents();
  mWidget.removeEventFilter(&recorder);
  ASSERT_FALSE(recorder.regions.empty());
  for (const QRegion& region : recorder.regions) EXPECT_LE(region.boundingRect().width(), 20);
}

TEST_F(GridWidgetTest, ScreenshotsBesideTheTrackHeaders) {
  // A structure page of usual height: rows of 40 pixels, room for the two lines of a track header.
  constexpr int kHeight = 710;
  VxTrackHeaders headers;
  VxLayOut(headers, 200, kHeight);
  VxLayOut(mWidget, 1000, kHeight);
  headers.Model().SetSong(mSong);
  // The two widgets have separate models, so the track is selected in both to make the highlighted
  // rows line up.
  headers.Model().SelectTrack(mSong->GetTracks()[1]);
  mWidget.Model().SelectTrack(mSong->GetTracks()[1]);
  mWidget.Model().MovePlayhead(26000);
  auto page = [&](int aScale) {
    QImage image(QSize(1200, kHeight) * aScale, QImage::Format_ARGB32_Premultiplied);
    // With the pixel ratio set before the painter starts, the drawing positions stay the same at
    // both scales.
    image.setDevicePixelRatio(aScale);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), VxRender(headers, aScale));
    painter.drawImage(QPoint(200, 0), VxRender(mWidget, aScale));
    return image;
  };
  // The pictures show the grid beside the headers, with the playhead in red across the rows.
  const int playhead = 200 + static_cast<int>(mWidget.Model().PlayheadColumn(26000));
  for (int scale : {1, 2}) {
    const QImage image = page(scale);
    const QColor seen = VxProbe(image, playhead, 300, scale);
    EXPECT_TRUE(VxSameColour(seen, QColor(255, 0, 0))) << "playhead at scale " << scale << ": " << VxColourText(seen);
    VxSaveScreenshot(image, "structure-canvases-" + std::to_string(100 * scale) + ".png");
  }
  // A placed passage selected in the second chorus; the grid clears the column's selection.
  headers.Model().ClearSelection();
  // With 40-pixel rows the row area ends at 680 and track 2 has the row from 520 to 560. The
  // second chorus starts at x 800, and its first piano passage ends at 900.
  ASSERT_EQ(mWidget.Model().HitTest(850, 545).kind, VX_HIT_GRID_PASSAGE);
  const QImage selected = page(1);
  const QColor passage = VxProbe(selected, 200 + 850, 545);
  EXPECT_TRUE(VxSameColour(passage, QColor(255, 255, 255))) << "selected passage: " << VxColourText(passage);
  VxSaveScreenshot(selected, "structure-canvases-passage-100.png");
}

}  // namespace
