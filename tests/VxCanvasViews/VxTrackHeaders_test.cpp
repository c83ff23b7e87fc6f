// The track-header column: geometry, the hit-test table, selection and when it redraws, the boxes and
// labels of tracks (selected, muted, instrument paths), low columns, and offscreen renders.
#include "VxTrackHeaders.h"

#include <QSignalSpy>
#include <QTest>

#include "VxCanvasTestKit.h"
#include "VxConstants.h"
#include "VxTrackHeadersModel.h"

namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

constexpr VxRgba kWhite{1.0, 1.0, 1.0, 1.0};
constexpr VxRgba kBackground{0.05, 0.05, 0.05, 1.0};

VxRgba TrackColour(std::size_t aTrack, double aAlpha = 1.0) {
  const auto& palette = VX_TRACK_COLOURS[aTrack];
  return {palette[0], palette[1], palette[2], aAlpha};
}

class HeadersModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mHeaders.SetTextMeasure(VxFixedTextSize);
    mHeaders.SetRepaintListener([this](const VxRepaintRequest&) { ++mRedraws; });
    mHeaders.SetGeometry(0, 0, 200, 540);
    for (const char* name : {"Drums", "Bass", "Piano"}) VxAddTrack(*mSong, name, "Keys\\Grand Piano");
  }
  std::vector<VxCanvasItem> Boxes() const {
    return VxItemsWhere(mHeaders.MainLayer(), [](const VxCanvasItem& aItem) {
      return aItem.shape == VxCanvasShape::Fill && aItem.box.x == 2;
    });
  }
  std::vector<VxCanvasItem> Labels() const {
    return VxItemsWhere(mHeaders.MainLayer(),
                        [](const VxCanvasItem& aItem) { return aItem.shape == VxCanvasShape::Text; });
  }
  VxTrackHeadersModel mHeaders;
  std::shared_ptr<VxTune> mSong = std::make_shared<VxTune>();
  int mRedraws = 0;
};

TEST_F(HeadersModelTest, GeometryAndTheFirstBox) {
  EXPECT_EQ(mHeaders.RowHeight(), 30);
  EXPECT_EQ(mHeaders.RowAreaTop(), 510);
  EXPECT_EQ(mHeaders.Width(), 200);
  mHeaders.SetSong(mSong);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].box, (VxCanvasBox{2, 452, 196, 26}));
  EXPECT_EQ(boxes[2].box, (VxCanvasBox{2, 392, 196, 26}));
  const struct { std::int64_t height, rowHeight; } cases[] = {{47, 1}, {46, 0}, {30, 0}, {12, -1}};
  for (const auto& c : cases) {
    mHeaders.SetGeometry(0, 0, 200, c.height);
    EXPECT_EQ(mHeaders.RowHeight(), c.rowHeight) << c.height;
  }
}

TEST_F(HeadersModelTest, HitTestTable) {
  mHeaders.SetSong(mSong);
  const auto& tracks = mSong->GetTracks();
  const struct {
    std::int64_t x, y;
    int kind;
    std::shared_ptr<VxLane> track;
  } cases[] = {
      {10, 470, VX_HIT_TRACK_HEADER, tracks[0]},
      {10, 450, VX_HIT_TRACK_HEADER, tracks[1]},  // the line between rows 0 and 1 belongs to row 1
      {199, 470, VX_HIT_TRACK_HEADER, tracks[0]},
      {10, 400, VX_HIT_TRACK_HEADER, tracks[2]},
      {10, 330, VX_HIT_BELOW_LAST_TRACK, nullptr},  // row 5
      {10, 1, VX_HIT_BELOW_LAST_TRACK, nullptr},    // row 15
      {10, 480, 0, nullptr},
      {10, 500, 0, nullptr},
      {0, 470, 0, nullptr},
      {200, 470, 0, nullptr},
      {10, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    mHeaders.SelectTrack(tracks[2]);
    const VxTrackHeaderHit hit = mHeaders.HitTest(c.x, c.y);
    const std::string where = std::to_string(c.x) + ", " + std::to_string(c.y);
    EXPECT_EQ(hit.kind, c.kind) << where;
    EXPECT_EQ(hit.track, c.track) << where;
    EXPECT_EQ(mHeaders.SelectedTrack(), c.track) << where;
  }
}

TEST_F(HeadersModelTest, BelowTheSixteenthRowIsNothing) {
  mHeaders.SetSong(mSong);
  // Height 545: rows of 30, 5 pixels left at the bottom below row 15.
  mHeaders.SetGeometry(0, 0, 200, 545);
  EXPECT_EQ(mHeaders.HitTest(10, 6).kind, VX_HIT_BELOW_LAST_TRACK);
  EXPECT_EQ(mHeaders.HitTest(10, 4).kind, 0);
}

TEST_F(HeadersModelTest, SongWithoutTracksAnswersEmptyRows) {
  mHeaders.SetSong(std::make_shared<VxTune>());
  EXPECT_EQ(mHeaders.HitTest(10, 470).kind, VX_HIT_BELOW_LAST_TRACK);
  EXPECT_EQ(mHeaders.HitTest(10, 20).kind, VX_HIT_BELOW_LAST_TRACK);
  EXPECT_EQ(mHeaders.HitTest(10, 490).kind, 0);
  EXPECT_EQ(mHeaders.MainLayer().size(), 1u);
}

TEST_F(HeadersModelTest, WithoutASongOnlyTheBackgroundAndTheNoSongAnswer) {
  mHeaders.SetSong(mSong);
  mHeaders.SelectTrack(mSong->GetTracks()[0]);
  mHeaders.SetSong(nullptr);
  EXPECT_EQ(mHeaders.MainLayer().size(), 1u);
  EXPECT_TRUE(VxHasFill(mHeaders.MainLayer(), {0, 0, 200, 540}, kBackground));
  const int redraws = mRedraws;
  const VxTrackHeaderHit hit = mHeaders.HitTest(10, 470);
  EXPECT_FALSE(hit.kind.has_value());
  EXPECT_FALSE(hit.Selected());
  EXPECT_EQ(mRedraws, redraws);
}

TEST_F(HeadersModelTest, RedrawsOnlyWhenTheSelectionChanges) {
  mHeaders.SetSong(mSong);
  const auto& tracks = mSong->GetTracks();
  int redraws = mRedraws;
  EXPECT_EQ(mHeaders.HitTest(10, 440).track, tracks[1]);
  EXPECT_EQ(mRedraws, ++redraws);
  EXPECT_EQ(mHeaders.HitTest(10, 440).track, tracks[1]);
  EXPECT_EQ(mRedraws, redraws);
  mHeaders.ClearSelection();
  mHeaders.ClearSelection();
  EXPECT_EQ(mRedraws, ++redraws);
  // The same song again still clears the selection and redraws.
  mHeaders.SelectTrack(tracks[0]);
  mHeaders.SetSong(mSong);
  EXPECT_EQ(mHeaders.SelectedTrack(), nullptr);
  EXPECT_EQ(mRedraws, redraws + 2);
}

TEST_F(HeadersModelTest, SelectedTrackIsWhiteAndMutedTracksAreDimmedTextIncluded) {
  const auto& tracks = mSong->GetTracks();
  tracks[0]->SetMuted(true);
  tracks[1]->SetMuted(true);
  mHeaders.SetSong(mSong);
  mHeaders.SelectTrack(tracks[1]);
  const auto boxes = Boxes();
  const auto labels = Labels();
  ASSERT_EQ(boxes.size(), 3u);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(boxes[0].colour, TrackColour(0, 0.4));
  EXPECT_EQ(labels[0].colour, (VxRgba{0.0, 0.0, 0.0, 0.4}));
  EXPECT_EQ(boxes[1].colour, kWhite);
  EXPECT_EQ(labels[1].colour, (VxRgba{0.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(boxes[2].colour, TrackColour(2));
  // Selecting a track keeps the same number of items.
  const std::size_t count = mHeaders.MainLayer().size();
  mHeaders.SelectTrack(tracks[2]);
  mHeaders.Redraw();
  EXPECT_EQ(mHeaders.MainLayer().size(), count);
}

TEST_F(HeadersModelTest, LabelShowsTheNameAndTheLastPartOfTheInstrument) {
  const auto& tracks = mSong->GetTracks();
  auto plain = std::make_shared<VxInstrumentRef>();
  plain->SetSoundFontPreset("Square Lead", "lead.sf2", 0, 0);
  tracks[1]->SetInstrumentRef(plain);
  tracks[2]->SetInstrumentRef(nullptr);
  mHeaders.SetSong(mSong);
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].text, "Drums\nGrand Piano");
  EXPECT_EQ(labels[1].text, "Bass\nSquare Lead");
  EXPECT_EQ(labels[2].text, "Piano\n");
  // Two lines of 16 pixels (19 each) are taller than the row of 30: centred on it, (30 - 38) / 2 = -4
  // from its bottom, whole and uncut.
  EXPECT_EQ(labels[0].box, (VxCanvasBox{4, 446, 88, 38}));
  EXPECT_EQ(labels[0].textSize, 16);
  EXPECT_FALSE(labels[0].clip.has_value());
}

// At every row height the label is the name and the instrument at 16 pixels in its natural size, 4
// pixels from the left edge and centred on its row by an offset truncated toward zero: in a low row it
// overlaps the rows beside it, and a long one runs past the box's right end. Nothing cuts it.
TEST_F(HeadersModelTest, TheLabelKeepsItsNaturalSizeAtEveryRowHeight) {
  const std::string longName(60, 'L');
  VxAddTrack(*mSong, longName, "Keys\\Grand Piano");
  const struct {
    std::int64_t columnHeight;  // row height h: (column height - 30) / 17
    std::int64_t labelBottom;   // the row's bottom, (height - 30) - 2h, plus (h - 38) / 2 truncated
  } cases[] = {
      {727, 616},  // h 41: 615 + 1 (1.5 truncated)
      {710, 601},  // h 40: 600 + 1
      {540, 446},  // h 30: 450 - 4
      {370, 291},  // h 20: 300 - 9
      {200, 136},  // h 10: 150 - 14
      {47, -3},    // h 1: 15 - 18 (-18.5 truncated toward zero, not down to -19)
  };
  mHeaders.SetSong(mSong);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columnHeight);
    mHeaders.SetGeometry(0, 0, 200, c.columnHeight);
    const std::int64_t row = mHeaders.RowHeight();
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, "Drums\nGrand Piano");
    EXPECT_EQ(labels[0].textSize, 16);
    EXPECT_EQ(labels[0].box, (VxCanvasBox{4, c.labelBottom, 88, 38}));
    EXPECT_FALSE(labels[0].clip.has_value());
    // Taller than its row: it reaches into the row below and the row above.
    const std::int64_t rowBottom = mHeaders.RowAreaTop() - 2 * row;
    EXPECT_EQ(row < 38, labels[0].box.y < rowBottom && labels[0].box.y + 38 > rowBottom + row);
    // The long name of the fourth track: 480 pixels wide in a box of 196, shown whole.
    EXPECT_EQ(labels[3].text, longName + "\nGrand Piano");
    EXPECT_EQ(labels[3].box.x, 4);
    EXPECT_EQ(labels[3].box.width, 480);
    EXPECT_FALSE(labels[3].clip.has_value());
  }
}

TEST_F(HeadersModelTest, TracksWithoutARowAndLowColumnsAreSafe) {
  for (int i = 0; i < 15; ++i) VxAddTrack(*mSong, "Extra", "Piano");
  mSong->GetTracks()[0]->SetTrackNumber(-4);
  mHeaders.SetSong(mSong);
  // Tracks 1..15 have rows; track 0 renumbered -4 and track 16 have none.
  EXPECT_EQ(Boxes().size(), 15u);
  for (std::int64_t height : {46, 20, 0}) {
    mHeaders.SetGeometry(0, 0, 200, height);
    EXPECT_EQ(mHeaders.MainLayer().size(), 1u);
    for (std::int64_t y = -1; y <= height + 1; ++y) EXPECT_EQ(mHeaders.HitTest(10, y).kind, 0) << height << " " << y;
  }
}

// ---- Widget ----

TEST(HeadersWidgetTest, RendersBoxesAndReportsPresses) {
  auto song = VxMakeFixtureSong();
  VxTrackHeaders widget;
  VxLayOut(widget, 200, 540);
  widget.Model().SetSong(song);
  widget.Model().SelectTrack(song->GetTracks()[4]);
  for (int scale : {1, 2}) {
    const QImage image = VxRender(widget, scale);
    const struct {
      const char* what;
      int x, y;
      QColor colour;
    } probes[] = {
        {"margin", 1, 460, VxBlend(kBackground, kBackground)},
        {"drums box", 190, 460, VxBlend(TrackColour(0), kBackground)},
        {"muted strings box", 190, 370, VxBlend(TrackColour(3, 0.4), kBackground)},
        {"selected lead box", 190, 340, QColor(255, 255, 255)},
        {"band beside the part row", 100, 495, VxBlend(kBackground, kBackground)},
    };
    for (const auto& probe : probes) {
      const QColor seen = VxProbe(image, probe.x, probe.y, scale);
      EXPECT_TRUE(VxSameColour(seen, probe.colour)) << probe.what << " at scale " << scale << ": " << VxColourText(seen)
                                                    << " instead of " << VxColourText(probe.colour);
    }
    // The label's text is drawn dark inside the drums box.
    bool dark = false;
    for (int x = 4; x < 60 && !dark; ++x) {
      for (int y = 452; y < 478 && !dark; ++y) dark = VxProbe(image, x, y, scale).lightness() < 60;
    }
    EXPECT_TRUE(dark) << scale;
    // The label is taller than its row and uncut: black text stands in the margins above and below the
    // drums box (darker than the margins' background), where its first and its second line reach.
    const auto drums = VxItemsWhere(widget.Model().MainLayer(), [](const VxCanvasItem& aItem) {
      return aItem.shape == VxCanvasShape::Text && aItem.text.starts_with("Drums");
    });
    ASSERT_EQ(drums.size(), 1u);
    const VxCanvasBox label = drums[0].box;
    int above = 0;
    int below = 0;
    for (std::int64_t y = label.y; y < label.y + label.height; ++y) {
      if (y >= 452 && y < 478) continue;  // the drums box
      for (std::int64_t x = label.x; x < label.x + label.width; ++x) {
        const bool black = VxProbe(image, static_cast<int>(x), static_cast<int>(y), scale).lightness() < 6;
        if (black && y < 452) ++below;
        if (black && y >= 478) ++above;
      }
    }
    EXPECT_GT(above, 0) << scale;
    EXPECT_GT(below, 0) << scale;
  }
  QSignalSpy pressed(&widget, &VxTrackHeaders::Pressed);
  QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(10, 69));
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][1].toLongLong(), 470);
  EXPECT_EQ(widget.Model().HitTest(10, 470).track, song->GetTracks()[0]);
}

}  // namespace
