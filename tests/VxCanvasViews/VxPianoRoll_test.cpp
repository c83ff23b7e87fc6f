// The piano roll: centring and scrolling, scales, bars and their hit boxes, the selected note, the
// drawing lists, the playhead layer, live MIDI recording (also from a second thread), and offscreen
// renders of the widget with pixel probes and screenshots.
#include "VxPianoRoll.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "VxCanvasTestKit.h"
#include "VxConstants.h"
#include "VxPianoRollModel.h"

namespace {

// The environment is registered while static objects are initialised, before the tests run, and
// GoogleTest takes ownership of the raw pointer. Its SetUp creates the application before the
// first fixture is built, which matters because a QWidget member cannot be constructed without a
// QApplication.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

constexpr VxRgba kRed{1.0, 0.0, 0.0, 1.0};
constexpr VxRgba kLabelBack{0.0, 0.0, 0.0, 0.5};

// A phrase of one measure with the given notes (pitch, tick, length, velocity).
std::shared_ptr<VxPhrase> PhraseOf(std::initializer_list<std::array<std::int64_t, 4>> aNotes) {
  auto phrase = std::make_shared<VxPhrase>();
  // The number 3 is no default: it comes back in the selected note's record, so a test can tell
  // that the track was taken from the phrase.
  phrase->SetTrackNumber(3);
  for (const auto& note : aNotes) phrase->AddNote(note[0], note[1], note[2], note[3]);
  return phrase;
}

// Bars are recognised by their height of 3 alone. The keys are at least 5 high, and another fill 3
// pixels high in the main layer would be counted as a bar and upset the exact counts below.
bool IsBar(const VxCanvasItem& aItem) { return aItem.shape == VxCanvasShape::Fill && aItem.box.height == 3; }

class PianoRollModelTest : public ::testing::Test {
 protected:
  // The fixed measure keeps label boxes free of real font metrics, so they can be compared to the
  // pixel. The listener stores the repaint requests in order instead of painting.
  void SetUp() override {
    mRoll.SetTextMeasure(VxFixedTextSize);
    mRoll.SetRepaintListener([this](const VxRepaintRequest& aRequest) { mRequests.push_back(aRequest); });
  }
  // A view 460 wide and 400 high (offset 262: pitch p on row 7p - 248) showing the phrase.
  void Show(const std::shared_ptr<VxPhrase>& aPhrase, std::int64_t aWidth = 460) {
    // The size comes first because the centring and the tick scale depend on it. The requests
    // raised by both calls are dropped, so a test counts just those it causes itself.
    mRoll.SetViewSize(aWidth, 400);
    mRoll.ShowItem(aPhrase);
    mRequests.clear();
  }
  VxPianoRollModel mRoll;
  std::vector<VxRepaintRequest> mRequests;
};

// ---- Centring, scrolling, scales ----

TEST_F(PianoRollModelTest, CentresOnEveryResizeTruncatingTowardsZero) {
  EXPECT_EQ(mRoll.ScrollOffset(), -1);
  const struct {
    std::int64_t height;
    std::int64_t offset;
  } cases[] = {{400, 262}, {401, 261}, {924, 0}, {1001, -38}, {1002, -39}};
  for (const auto& c : cases) {
    mRoll.SetViewSize(460, c.height);
    EXPECT_EQ(mRoll.ScrollOffset(), c.offset) << c.height;
  }
}

// A positive step lowers the offset, and the result is held between 0 and content height minus
// view height, here 924 - 400 = 524.
TEST_F(PianoRollModelTest, ScrollIsHeldWithinTheContentAndMovesTheSelectedRow) {
  mRoll.SetViewSize(460, 400);
  mRoll.ScrollBy(300);
  EXPECT_EQ(mRoll.ScrollOffset(), 0);
  mRoll.ScrollBy(-1000);
  EXPECT_EQ(mRoll.ScrollOffset(), 524);
  // The extreme steps must end at the limits too. Plainly subtracting INT64_MIN from the offset
  // would overflow before the limit could be applied.
  mRoll.ScrollBy(INT64_MIN);
  EXPECT_EQ(mRoll.ScrollOffset(), 524);
  mRoll.ScrollBy(INT64_MAX);
  EXPECT_EQ(mRoll.ScrollOffset(), 0);

  mRoll.SetViewSize(460, 400);
  // The record is written by hand with no phrase shown, so its row can change through scrolling
  // alone. The offset falls from 262 to 200 and the stored row rises by the same 62, from 300 to
  // 362; otherwise the label would part from its bar.
  mRoll.SelectedNote() = VxSelectedNote{0, 60, 0, 100, 10, 0, 50, 60, 300};
  mRoll.ScrollBy(62);
  EXPECT_EQ(mRoll.ScrollOffset(), 200);
  EXPECT_EQ(mRoll.SelectedNote()->barRow, 362);
}

// All 924 pixels fit into 1001, so the centred offset of -38 has to stay. Applying the usual
// limits here would pull the content to an edge, and a step without effect must not ask for a
// repaint.
TEST_F(PianoRollModelTest, ViewTallerThanTheContentDoesNotScrollNorRedraw) {
  mRoll.SetViewSize(460, 1001);
  mRequests.clear();
  mRoll.ScrollBy(50);
  EXPECT_EQ(mRoll.ScrollOffset(), -38);
  EXPECT_TRUE(mRequests.empty());
}

TEST_F(PianoRollModelTest, ScalesMapPitchesAndTicksToPixels) {
  EXPECT_EQ(VxPianoRollModel::PitchOffset(60), 420);
  const struct {
    // The time area is the width less 60 pixels, and a measure has 4000 ticks. For width 800 and
    // two measures, tick 3999 gives 740 * 3999 / 8000 = 369.9, which is cut to 369.
    std::int64_t width, measures, tick, offset;
  } cases[] = {{860, 4, 8000, 400}, {800, 2, 3999, 369}, {460, 1, 2000, 200}, {460, 1, 4000, 400}, {460, 1, 0, 0}};
  for (const auto& c : cases) {
    mRoll.SetViewSize(c.width, 400);
    EXPECT_EQ(mRoll.TickOffset(c.tick, c.measures), c.offset) << c.width << " " << c.tick;
  }
  mRoll.SetViewSize(460, 400);
  // A column is the tick offset plus the 50 pixels left of the time area: 50 + 400 = 450, the end
  // of the measure.
  EXPECT_EQ(mRoll.TickColumn(4000, 1), 450);
  // No measure: reported, and no division by zero.
  EXPECT_EQ(mRoll.TickOffset(1000, 0), 0);
  EXPECT_EQ(mRoll.TickOffset(1000, -3), 0);
}

// ---- Bars, hit boxes, selection ----

TEST_F(PianoRollModelTest, BarEndsAreLiftedWhenTheyMeetTheStart) {
  // Width 460, one measure: 0.1 pixel per tick.
  Show(PhraseOf({{60, 0, 1, 100}, {62, 0, 10, 100}, {64, 0, 20, 100}}));
  const auto bars = VxItemsWhere(mRoll.MainLayer(), IsBar);
  ASSERT_EQ(bars.size(), 3u);
  // x2 = 49: drawn from 50 back to 49.
  EXPECT_EQ(bars[0].box, (VxCanvasBox{49, 171, 1, 3}));
  // x2 = 50 = x1, lifted to 51.
  EXPECT_EQ(bars[1].box, (VxCanvasBox{50, 185, 1, 3}));
  // x2 = 51.
  EXPECT_EQ(bars[2].box, (VxCanvasBox{50, 199, 1, 3}));
}

TEST_F(PianoRollModelTest, HitBoxReachesTwoLeftOneRightFiveBelowAndThreeAbove) {
  // Bar from x 250 to 349 on row 172.
  auto phrase = PhraseOf({{60, 2000, 1000, 100}});
  const struct {
    std::int64_t x, y;
    bool hit;
  } cases[] = {{248, 172, true}, {247, 172, false}, {350, 172, true}, {351, 172, false},
               {300, 167, true}, {300, 166, false}, {300, 175, true}, {300, 176, false}};
  for (const auto& c : cases) {
    // The phrase is shown afresh for each point so that a hit from the previous case cannot carry
    // over into the next one.
    Show(phrase);
    const VxSelectedNote* selected = mRoll.SelectNoteAt(c.x, c.y);
    EXPECT_EQ(selected != nullptr, c.hit) << c.x << ", " << c.y;
  }
  Show(phrase);
  const VxSelectedNote* selected = mRoll.SelectNoteAt(300, 172);
  ASSERT_NE(selected, nullptr);
  // The record holds the index, pitch, tick, velocity, length, track, first and last column, and
  // row. The last column is 349 because the end tick 3000 lies at 350 and the bar stops one pixel
  // before it.
  EXPECT_EQ(*selected, (VxSelectedNote{0, 60, 2000, 100, 1000, 3, 250, 349, 172}));
  // The returned pointer refers to the model's own record, not to a copy, so an edit through
  // either one is seen by the other.
  EXPECT_EQ(&*mRoll.SelectedNote(), selected);
}

TEST_F(PianoRollModelTest, EarlierNoteWinsAndEmptyEntriesCountInTheIndex) {
  auto phrase = PhraseOf({{60, 0, 2000, 40}, {60, 1000, 2000, 90}});
  // The null entry is skipped when drawing but keeps its place in the count. The first real note
  // therefore has index 1, which is also its position in the phrase's note list.
  phrase->GetNotes()->insert(phrase->GetNotes()->begin(), nullptr);
  Show(phrase);
  // Column 160 lies on both bars, 50 to 249 and 150 to 349, so the order in the list decides.
  const VxSelectedNote* selected = mRoll.SelectNoteAt(160, 172);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->index, 1);
  EXPECT_EQ(selected->velocity, 40);
  const auto bars = VxItemsWhere(mRoll.MainLayer(), IsBar);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].colour, kRed);
  // The unselected bar keeps its velocity shade: red and green are 90 / 127 while blue stays at 1.
  EXPECT_EQ(bars[1].colour, (VxRgba{90.0 / 127.0, 90.0 / 127.0, 1.0, 1.0}));
}

TEST_F(PianoRollModelTest, TouchPointStaysAndIsResolvedByALaterRedraw) {
  auto phrase = PhraseOf({{60, 0, 1000, 100}});
  Show(phrase);
  // The only bar covers columns 50 to 149, so the point misses, yet it is kept for the next
  // drawing.
  EXPECT_EQ(mRoll.SelectNoteAt(300, 172), nullptr);
  EXPECT_FALSE(mRoll.SelectedNote());
  EXPECT_EQ(mRoll.TouchPoint(), (std::array<std::int64_t, 2>{300, 172}));
  // Clearing an empty selection keeps the point.
  mRoll.ClearNoteSelection();
  EXPECT_EQ(mRoll.TouchPoint(), (std::array<std::int64_t, 2>{300, 172}));
  // The new note covers columns 250 to 349 and so lies under the remembered point. The redraw
  // finds it without another call to SelectNoteAt.
  phrase->AddNote(60, 2000, 1000, 70);
  mRoll.Redraw();
  ASSERT_TRUE(mRoll.SelectedNote());
  EXPECT_EQ(mRoll.SelectedNote()->index, 1);
  // Clearing a selection drops the point with it.
  mRoll.ClearNoteSelection();
  EXPECT_FALSE(mRoll.SelectedNote());
  // The pair -1, -1 stands for no point. If the old point stayed, the next redraw would select the
  // same note again.
  EXPECT_EQ(mRoll.TouchPoint(), (std::array<std::int64_t, 2>{-1, -1}));
  // Nothing shown: no note.
  mRoll.ShowItem({});
  EXPECT_EQ(mRoll.SelectNoteAt(300, 172), nullptr);
}

TEST_F(PianoRollModelTest, SelectionFollowsAnEditInPlace) {
  Show(PhraseOf({{60, 0, 1000, 100}, {64, 2000, 1000, 100}}));
  ASSERT_NE(mRoll.SelectNoteAt(100, 172), nullptr);
  // The phrase editor moves the selected note up a semitone and updates the record in place.
  mRoll.SelectedNote()->pitch = 61;
  mRoll.SelectedNote()->barRow += VX_PIANO_ROLL_ROW_HEIGHT;
  mRoll.Redraw();
  const auto keyOf61 = VxItemsWhere(mRoll.MainLayer(), [&](const VxCanvasItem& aItem) {
    // The mark behind a black key's row has the same box as the key, hence two hits. The key is
    // drawn second and lies on top, so its colour is the one that shows.
    return aItem.shape == VxCanvasShape::Fill && aItem.box == VxHorizontalLine(10, 20, mRoll.PitchRow(61), 5);
  });
  ASSERT_EQ(keyOf61.size(), 2u);  // the black-key row mark and the key itself
  EXPECT_EQ(keyOf61[1].colour, kRed);
  // The label stands above the stored row.
  const auto backs =
      VxItemsWhere(mRoll.MainLayer(), [](const VxCanvasItem& aItem) { return aItem.colour == kLabelBack; });
  ASSERT_EQ(backs.size(), 1u);
  EXPECT_EQ(backs[0].box.y, 172 + 7 + 4);
}

TEST_F(PianoRollModelTest, SelectedLabelIsHeldInsideTheView) {
  // The label "Note: 60, Velocity: 100" is 184 pixels wide with the fixed measure.
  const struct {
    std::int64_t width, tick, length, left;
  } cases[] = {{460, 0, 100, 50}, {460, 3900, 100, 276}, {460, 1000, 2000, 157}, {200, 0, 100, 16}};
  for (const auto& c : cases) {
    Show(PhraseOf({{60, c.tick, c.length, 100}}), c.width);
    const std::int64_t x1 = mRoll.TickColumn(c.tick, 1);
    ASSERT_NE(mRoll.SelectNoteAt(x1 + 1, 172), nullptr) << c.width << " " << c.tick;
    const auto backs =
        VxItemsWhere(mRoll.MainLayer(), [](const VxCanvasItem& aItem) { return aItem.colour == kLabelBack; });
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(backs[0].box, (VxCanvasBox{c.left, 176, 184, 19})) << c.width << " " << c.tick;
  }
}

// ---- Drawing lists ----

TEST_F(PianoRollModelTest, DrawingHoldsKeyboardRowsLinesAndBars) {
  mRoll.SetViewSize(460, 400);
  // Background, 53 x 2 black-key marks and row lines, 75 white keys, middle C, 53 black keys, 11 octave
  // ticks, 21 key gaps, 11 octave numbers.
  const std::size_t keyboard = 1 + 106 + 75 + 1 + 53 + 11 + 21 + 11;
  EXPECT_EQ(mRoll.MainLayer().size(), keyboard);
  EXPECT_TRUE(mRoll.PlayheadLayer().empty());
  // Without an item there is no time scale to place the tick on, so the playhead layer stays
  // empty.
  mRoll.MovePlayhead(100);
  EXPECT_TRUE(mRoll.PlayheadLayer().empty());

  // Three measures: 4 measure lines, 9 beat lines, one bar per note.
  auto phrase = PhraseOf({{60, 0, 100, 100}, {62, 9000, 2000, 100}});
  ASSERT_EQ(phrase->GetLengthInMeasures(), 3);
  mRoll.ShowItem(phrase);
  EXPECT_EQ(mRoll.MainLayer().size(), keyboard + 4 + 9 + 2);
  // Redrawing again gives the same list.
  mRoll.Redraw();
  EXPECT_EQ(mRoll.MainLayer().size(), keyboard + 4 + 9 + 2);
  const auto measureLines = VxItemsWhere(mRoll.MainLayer(), [](const VxCanvasItem& aItem) {
    return aItem.colour == VxRgba{0.6, 0.6, 0.6, 0.5};
  });
  ASSERT_EQ(measureLines.size(), 4u);
  // The lines span the whole content and not just the view: 129 rows of 7 pixels are 903, starting
  // at 7 - 262 = -255.
  EXPECT_EQ(measureLines[0].box, (VxCanvasBox{50, -255, 1, 903}));
  EXPECT_EQ(measureLines[3].box.x, 450);
}

TEST_F(PianoRollModelTest, KeyColoursMarkThePianoRangeMiddleCAndTheSelectedKey) {
  mRoll.SetViewSize(460, 400);
  // The helper finds a white key by its 20-pixel width, since black keys are 10 wide. White keys
  // sit at slightly different heights around their row, so the box may start one to three pixels
  // below it.
  auto whiteKey = [&](std::int64_t aPitch) {
    auto keys = VxItemsWhere(mRoll.MainLayer(), [&](const VxCanvasItem& aItem) {
      const std::int64_t row = mRoll.PitchRow(aPitch);
      return aItem.shape == VxCanvasShape::Fill && aItem.box.x == 10 && aItem.box.width == 20 &&
             aItem.box.y >= row - 3 && aItem.box.y <= row - 1 && aItem.box.height >= 5;
    });
    return keys;
  };
  const VxRgba inside{0.9, 0.9, 0.9, 1.0};
  const VxRgba outside{0.6, 0.6, 0.6, 1.0};
  const struct {
    std::int64_t pitch;
    VxRgba colour;
  } cases[] = {{0, outside}, {19, outside}, {21, inside}, {59, inside}, {108, inside}, {110, outside}, {127, outside}};
  for (const auto& c : cases) {
    const auto keys = whiteKey(c.pitch);
    ASSERT_FALSE(keys.empty()) << c.pitch;
    EXPECT_EQ(keys[0].colour, c.colour) << c.pitch;
  }
  // Pitch 0 is a C without a key below it: centred, 6 rows.
  EXPECT_EQ(whiteKey(0)[0].box, VxHorizontalLine(10, 30, mRoll.PitchRow(0), 6));
  // Middle C: a pink mark over the key unless it is the selected note's key.
  const auto middleC = whiteKey(60);
  ASSERT_EQ(middleC.size(), 2u);
  EXPECT_EQ(middleC[1].colour, (VxRgba{0.9, 0.6, 0.6, 1.0}));
  mRoll.ShowItem(PhraseOf({{60, 0, 4000, 100}}));
  ASSERT_NE(mRoll.SelectNoteAt(200, mRoll.PitchRow(60)), nullptr);
  // With the note selected, the pink mark is left out. Drawn after the key, it would cover the
  // red.
  const auto selectedC = whiteKey(60);
  ASSERT_EQ(selectedC.size(), 1u);
  EXPECT_EQ(selectedC[0].colour, kRed);
}

TEST_F(PianoRollModelTest, VelocityShadesFromBlueToWhite) {
  // Red and green are the velocity divided by 127, and blue stays full. The velocity 200 is out of
  // range and must come out as plain white, not as a component above 1.
  Show(PhraseOf({{60, 0, 1000, 0}, {62, 0, 1000, 127}, {64, 0, 1000, 200}}));
  const auto bars = VxItemsWhere(mRoll.MainLayer(), IsBar);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].colour, (VxRgba{0.0, 0.0, 1.0, 1.0}));
  EXPECT_EQ(bars[1].colour, (VxRgba{1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(bars[2].colour, (VxRgba{1.0, 1.0, 1.0, 1.0}));
}

TEST_F(PianoRollModelTest, OctaveNumbersStandTurnedOnTheirCRows) {
  mRoll.SetViewSize(460, 400);
  // The size of 14 sets the octave numbers apart from the other texts. They run upwards from pitch
  // 0, so entry 5 belongs to pitch 5 * 12 = 60.
  const auto labels = VxItemsWhere(mRoll.MainLayer(), [](const VxCanvasItem& aItem) { return aItem.textSize == 14; });
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels[0].text, "-1");
  EXPECT_EQ(labels[5].text, "4");
  EXPECT_TRUE(labels[5].quarterTurn);
  EXPECT_EQ(labels[5].pivotY, mRoll.PitchRow(60));
  // The box is that of the unturned text, 7 wide for one character and 14 + 3 = 17 high. The
  // quarter turn about the pivot is stored beside it and not worked into the box.
  EXPECT_EQ(labels[5].box, (VxCanvasBox{42, mRoll.PitchRow(60) - 11, 7, 17}));
  EXPECT_EQ(labels[5].colour, (VxRgba{1.0, 0.5, 0.4, 1.0}));
}

TEST_F(PianoRollModelTest, CountInShowsItsDigitThenTheRecordingMark) {
  mRoll.SetViewSize(460, 400);
  mRoll.ShowItem(std::make_shared<VxPhrase>());
  // The channel is followed by the two limits of the count-in: values above 20 show 3, those above
  // 10 show 2, the other positive ones show 1. A limit itself belongs to the lower digit, so 20
  // shows 2 and 10 shows 1.
  mRoll.StartRecording(4, 10, 20);
  EXPECT_EQ(mRoll.CountIn(), VX_ROLL_COUNT_IN_START);
  const struct {
    std::int64_t value;
    const char* digit;
  } cases[] = {{30, "3"}, {21, "3"}, {20, "2"}, {11, "2"}, {10, "1"}, {1, "1"}, {0, ""}, {-1, ""}};
  for (const auto& c : cases) {
    mRoll.SetCountIn(c.value);
    const auto digits =
        VxItemsWhere(mRoll.MainLayer(), [](const VxCanvasItem& aItem) { return aItem.textSize == 150; });
    const auto marks = VxItemsWhere(mRoll.MainLayer(),
                                    [](const VxCanvasItem& aItem) { return aItem.shape == VxCanvasShape::Ellipse; });
    if (*c.digit != '\0') {
      ASSERT_EQ(digits.size(), 1u) << c.value;
      EXPECT_EQ(digits[0].text, c.digit);
      EXPECT_EQ(digits[0].box.x, 145);
      EXPECT_EQ(digits[0].box.y, 220);
      EXPECT_EQ(digits[0].colour, (VxRgba{1.0, 0.0, 0.0, 0.25}));
    } else {
      EXPECT_TRUE(digits.empty()) << c.value;
    }
    // The circle stands for exactly 0. A negative count-in shows neither digit nor circle.
    EXPECT_EQ(marks.size(), c.value == 0 ? 1u : 0u) << c.value;
    if (c.value == 0) {
      EXPECT_EQ(marks[0].box, (VxCanvasBox{110, 220, 150, 150}));
    }
  }
}

TEST_F(PianoRollModelTest, ItemWithoutMeasuresShowsNoTimeLinesNotesOrPlayhead) {
  // A phrase without notes is zero measures long, so there is no scale to divide by. The list must
  // be the same as with nothing shown.
  auto empty = std::make_shared<VxPhrase>();
  Show(empty);
  const std::size_t keyboard = 1 + 106 + 75 + 1 + 53 + 11 + 21 + 11;
  EXPECT_EQ(mRoll.MainLayer().size(), keyboard);
  mRoll.MovePlayhead(1000);
  EXPECT_TRUE(mRoll.PlayheadLayer().empty());
  EXPECT_EQ(mRoll.SelectNoteAt(60, 172), nullptr);
}

TEST_F(PianoRollModelTest, DamagedLengthDrawsABoundedNumberOfLines) {
  auto passage = std::make_shared<VxPassage>(0, 0, 1, 0, 0);
  passage->AddNote(60, VX_NOTE_TICK_LIMIT, VX_NOTE_TICK_LIMIT, 100);
  // This makes sure that the case is a real one: one line per measure would mean over a hundred
  // million items. The keyboard takes 279, which leaves the lines a limited share of the 1000.
  ASSERT_GT(passage->GetLengthInMeasures(), 100000000);
  mRoll.SetViewSize(460, 400);
  mRoll.ShowItem(passage);
  EXPECT_LT(mRoll.MainLayer().size(), 1000u);
}

// ---- Playhead ----

TEST_F(PianoRollModelTest, PlayheadRepaintsOnlyItsStripAndOnlyWhenItMoves) {
  Show(PhraseOf({{60, 0, 4000, 100}}));
  mRoll.MovePlayhead(2000);
  ASSERT_EQ(mRequests.size(), 1u);
  EXPECT_FALSE(mRequests[0].whole);
  // Tick 2000 of 4000 lies at 50 + 200 = 250, and the strip is one pixel wide over the full
  // content height.
  const VxCanvasBox strip{250, -255, 1, 903};
  EXPECT_EQ(mRequests[0].boxes, std::vector<VxCanvasBox>{strip});
  mRoll.MovePlayhead(2000);
  EXPECT_EQ(mRequests.size(), 1u);
  mRoll.MovePlayhead(3000);
  ASSERT_EQ(mRequests.size(), 2u);
  // The old strip is named along with the new one. Without it the line at 250 would stay on the
  // screen after the playhead has gone on to 350.
  EXPECT_EQ(mRequests[1].boxes, (std::vector<VxCanvasBox>{strip, {350, -255, 1, 903}}));
  mRoll.HidePlayhead();
  EXPECT_TRUE(mRoll.PlayheadLayer().empty());
  EXPECT_EQ(mRoll.PlayheadTick(), -1);
  // While recording the whole view is redrawn with the playhead.
  mRequests.clear();
  mRoll.MovePlayheadAndRedraw(1000);
  ASSERT_EQ(mRequests.size(), 1u);
  // Recorded notes change the main layer as well, so a strip would not be enough here. One request
  // for the whole view covers both layers.
  EXPECT_TRUE(mRequests[0].whole);
  EXPECT_EQ(mRoll.PlayheadLayer().size(), 1u);
  // Showing an item hides it.
  mRoll.ShowItem(PhraseOf({{60, 0, 4000, 100}}));
  EXPECT_EQ(mRoll.PlayheadTick(), -1);
}

// ---- Live recording ----

class PianoRollRecordingTest : public PianoRollModelTest {
 protected:
  void SetUp() override {
    // GoogleTest calls just the overriding SetUp, so the base version has to be called for the
    // text measure and the listener to be set.
    PianoRollModelTest::SetUp();
    mRoll.SetViewSize(460, 400);
    mRoll.ShowItem(mPhrase);
    mRoll.StartRecording(5, 0, 0);
    mRoll.SetCountIn(0);
  }
  // The messages arrive with channel 9 while the recording uses 5. The model writes its channel
  // into a message it records, so the channel afterwards tells whether the message was taken.
  VxLiveMidiMessage Message(std::int64_t aType, std::int64_t aKey, std::int64_t aValue) {
    return {aType, aKey, aValue, 9};
  }
  const VxPitchEvent& Note(std::size_t aIndex) { return *mPhrase->GetNotes()->at(aIndex); }
  std::shared_ptr<VxPhrase> mPhrase = std::make_shared<VxPhrase>();
};

TEST_F(PianoRollRecordingTest, NoteOnGrowsOnTheClockAndIsFixedByNoteOff) {
  auto on = Message(VX_MIDI_NOTE_ON, 60, 100);
  mRoll.RecordMidiMessage(1000, on);
  ASSERT_EQ(mPhrase->GetNotes()->size(), 1u);
  EXPECT_EQ(Note(0).GetPitch(), 60);
  EXPECT_EQ(Note(0).GetTick(), 1000);
  // A new note starts with length 1 and not 0. From then on its length is the clock less its
  // start, 1050 - 1000 = 50, until the note-off at 1130 sets the final 130.
  EXPECT_EQ(Note(0).GetLength(), 1);
  EXPECT_EQ(Note(0).GetVelocity(), 100);
  EXPECT_EQ(mRoll.HeldNoteStart(60), 1000);
  EXPECT_EQ(on.channel, 5);
  mRoll.GrowHeldNotes(1050);
  EXPECT_EQ(Note(0).GetLength(), 50);
  mRoll.GrowHeldNotes(1100);
  EXPECT_EQ(Note(0).GetLength(), 100);
  auto off = Message(VX_MIDI_NOTE_OFF, 60, 0);
  mRoll.RecordMidiMessage(1130, off);
  EXPECT_EQ(Note(0).GetLength(), 130);
  EXPECT_EQ(mRoll.HeldNoteStart(60), -1);
  EXPECT_EQ(off.channel, 5);
  // No more growth once released.
  mRoll.GrowHeldNotes(2000);
  EXPECT_EQ(Note(0).GetLength(), 130);
}

TEST_F(PianoRollRecordingTest, MessagesThatRecordNothing) {
  const struct {
    const char* what;
    VxLiveMidiMessage message;
  } cases[] = {{"note-off without a held note", {VX_MIDI_NOTE_OFF, 61, 0, 9}},
               {"control change", {VX_MIDI_CONTROL_CHANGE, 7, 100, 9}},
               {"pitch bend", {VX_MIDI_PITCH_BEND, 0, 64, 9}},
               {"other kind", {192, 60, 100, 9}},
               {"key above 127", {VX_MIDI_NOTE_ON, 128, 100, 9}},
               {"negative key", {VX_MIDI_NOTE_ON, -1, 100, 9}}};
  for (const auto& c : cases) {
    VxLiveMidiMessage message = c.message;
    mRoll.RecordMidiMessage(1000, message);
    // Besides leaving the phrase empty, a message that is not recorded must keep its own channel
    // 9.
    EXPECT_EQ(message.channel, 9) << c.what;
    EXPECT_TRUE(mPhrase->GetNotes()->empty()) << c.what;
  }
}

TEST_F(PianoRollRecordingTest, SecondNoteOnAtAKeyStartsANewNote) {
  auto first = Message(VX_MIDI_NOTE_ON, 64, 90);
  mRoll.RecordMidiMessage(0, first);
  mRoll.GrowHeldNotes(200);
  auto second = Message(VX_MIDI_NOTE_ON, 64, 80);
  mRoll.RecordMidiMessage(250, second);
  mRoll.GrowHeldNotes(300);
  auto off = Message(VX_MIDI_NOTE_OFF, 64, 0);
  mRoll.RecordMidiMessage(400, off);
  ASSERT_EQ(mPhrase->GetNotes()->size(), 2u);
  // The first note keeps the 200 of its last growth and is not stretched to 250, where the second
  // begins. The key now holds the second note, so the note-off gives that one 400 - 250 = 150.
  EXPECT_EQ(Note(0).GetLength(), 200);
  EXPECT_EQ(Note(1).GetTick(), 250);
  EXPECT_EQ(Note(1).GetLength(), 150);
}

TEST_F(PianoRollRecordingTest, VelocityZeroEndsTheNoteAndOffInTheSameTickGivesLengthZero) {
  auto on = Message(VX_MIDI_NOTE_ON, 50, 70);
  mRoll.RecordMidiMessage(500, on);
  // MIDI lets a note-on with velocity 0 stand for a note-off. It must end the held note and not
  // add a silent second one; 500 - 500 = 0 then replaces the starting length of 1.
  auto zero = Message(VX_MIDI_NOTE_ON, 50, 0);
  mRoll.RecordMidiMessage(500, zero);
  ASSERT_EQ(mPhrase->GetNotes()->size(), 1u);
  EXPECT_EQ(Note(0).GetLength(), 0);
  EXPECT_EQ(zero.channel, 5);
  EXPECT_EQ(mRoll.HeldNoteStart(50), -1);
}

TEST_F(PianoRollRecordingTest, HeldNoteKeepsItsLengthAfterTheEndAndANewRecordingStartsEmpty) {
  auto on = Message(VX_MIDI_NOTE_ON, 70, 70);
  mRoll.RecordMidiMessage(4000, on);
  mRoll.GrowHeldNotes(9000);
  // The end of the recording neither shortens the note nor releases the key. Its start stays at
  // 4000 until StartRecording clears the held keys, so nothing is carried into the next recording.
  mRoll.SetCountIn(-1);
  EXPECT_EQ(Note(0).GetLength(), 5000);
  // Held past the last measure: the note grows, the phrase's length does not.
  EXPECT_EQ(mPhrase->GetLengthInMeasures(), 1);
  EXPECT_EQ(mRoll.HeldNoteStart(70), 4000);
  mRoll.StartRecording(2, 0, 0);
  EXPECT_EQ(mRoll.HeldNoteStart(70), -1);
  EXPECT_EQ(mRoll.RecordingChannel(), 2);
}

TEST_F(PianoRollModelTest, RecordingNeedsStartAndAShownPhrase) {
  auto phrase = std::make_shared<VxPhrase>();
  mRoll.ShowItem(phrase);
  VxLiveMidiMessage early{VX_MIDI_NOTE_ON, 60, 100, 9};
  mRoll.RecordMidiMessage(0, early);
  EXPECT_TRUE(phrase->GetNotes()->empty());
  auto passage = VxMakePassage(0, 1);
  mRoll.ShowItem(passage);
  // Recording has been started this time, but a passage is shown and not a phrase. The message
  // must leave the passage's single note and the channel 9 as they were.
  mRoll.StartRecording(3, 0, 0);
  VxLiveMidiMessage onPassage{VX_MIDI_NOTE_ON, 60, 100, 9};
  mRoll.RecordMidiMessage(0, onPassage);
  EXPECT_EQ(passage->GetNotes()->size(), 1u);
  EXPECT_EQ(onPassage.channel, 9);
}

// The MIDI-input thread records while the GUI thread grows the held notes and redraws; every message
// is applied whole and in order.
TEST_F(PianoRollRecordingTest, SecondThreadRecordsWhileTheGuiThreadDraws) {
  constexpr int kMessages = 10000;
  std::atomic<bool> done{false};
  std::thread midi([&] {
    for (int i = 0; i < kMessages; ++i) {
      // Dividing i by 2 gives a note-on and the note-off after it the same key. The pair with i =
      // 6 and 7 uses key 39 at ticks 60 and 70, so each note starts at a multiple of 20 and is 10
      // long.
      const std::int64_t key = 36 + (i / 2) % 48;
      VxLiveMidiMessage message{i % 2 == 0 ? VX_MIDI_NOTE_ON : VX_MIDI_NOTE_OFF, key, 100, 0};
      mRoll.RecordMidiMessage(10 * i, message);
    }
    done = true;
  });
  std::int64_t clock = 0;
  while (!done) {
    // This clock runs independently of the message ticks, so a held note may have any growth in
    // between. The note-off replaces it, which is why the final lengths can be checked exactly.
    mRoll.GrowHeldNotes(clock += 10);
    mRoll.Redraw();
  }
  // The notes are read directly from here on, so the recording thread must have ended first.
  midi.join();
  const auto& notes = *mPhrase->GetNotes();
  ASSERT_EQ(notes.size(), static_cast<std::size_t>(kMessages / 2));
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i]->GetTick(), static_cast<std::int64_t>(20 * i));
    EXPECT_EQ(notes[i]->GetLength(), 10);
  }
  mRoll.Redraw();
  EXPECT_EQ(VxCountItems(mRoll.MainLayer(), IsBar), notes.size());
}

// ---- Widget ----

class PianoRollWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxLayOut(mWidget, 800, 400);
    mWidget.Model().ShowItem(mPhrase);
  }
  std::shared_ptr<VxPhrase> mPhrase = VxMakeFixturePhrase();
  VxPianoRoll mWidget;
};

TEST_F(PianoRollWidgetTest, RendersBackgroundBarsSelectionAndPlayheadAtBothScales) {
  VxPianoRollModel& roll = mWidget.Model();
  // The pixel positions below rest on this offset: pitch 79 stands on row 7 * 79 - 248 = 305. The
  // check stops the test early if the layout differs.
  ASSERT_EQ(roll.ScrollOffset(), 262);
  // Note 79 (tick 2000, velocity 80) runs from x 235 to 280 on row 305.
  ASSERT_NE(roll.SelectNoteAt(250, 305), nullptr);
  // With two measures in 740 pixels, tick 6000 lies at 50 + 555 = 605, the column of the playhead
  // probe.
  roll.MovePlayhead(6000);
  const VxRgba background{0.05, 0.05, 0.05, 1.0};
  // The probes are given in model points and are the same for both scales. VxProbe converts them
  // to image pixels.
  for (int scale : {1, 2}) {
    const QImage image = VxRender(mWidget, scale);
    const struct {
      const char* what;
      std::int64_t x, y;
      QColor colour;
    } probes[] = {
        {"background", 5, 5, VxBlend(background, background)},
        {"note 76 at velocity 127", 180, 284, QColor(255, 255, 255)},
        {"note 72 at velocity 110", 70, 256, VxBlend({110.0 / 127.0, 110.0 / 127.0, 1.0, 1.0}, background)},
        {"selected note", 250, 305, QColor(255, 0, 0)},
        {"playhead", 605, 100, QColor(255, 0, 0)},
        {"white key of pitch 62", 25, roll.PitchRow(62), VxBlend({0.9, 0.9, 0.9, 1.0}, background)},
        {"black key of pitch 61", 15, roll.PitchRow(61), VxBlend({0.1, 0.1, 0.1, 1.0}, background)},
        {"selected key of pitch 79", 25, roll.PitchRow(79), QColor(255, 0, 0)},
    };
    for (const auto& probe : probes) {
      // White keys are probed at column 25, beyond the black keys that end at 20, and the black
      // key at 15.
      const QColor seen = VxProbe(image, static_cast<int>(probe.x), static_cast<int>(probe.y), scale);
      EXPECT_TRUE(VxSameColour(seen, probe.colour)) << probe.what << " at scale " << scale << ": " << VxColourText(seen)
                                                    << " instead of " << VxColourText(probe.colour);
    }
  }
}

TEST_F(PianoRollWidgetTest, PressIsReportedInModelCoordinatesAndTheWheelScrolls) {
  QSignalSpy pressed(&mWidget, &VxPianoRoll::Pressed);
  QTest::mousePress(&mWidget, Qt::LeftButton, {}, QPoint(100, 50));
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][0].toLongLong(), 100);
  // The model counts y upwards from the bottom, so the widget's row 50 becomes 400 - 1 - 50 = 349.
  EXPECT_EQ(pressed[0][1].toLongLong(), 349);
  EXPECT_EQ(pressed[0][2].value<Qt::MouseButton>(), Qt::LeftButton);

  // An angle of 120 is one notch of a common mouse wheel. It raises the offset by 21, three rows
  // of 7, and so brings higher pitches into view.
  QWheelEvent up(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(&mWidget, &up);
  EXPECT_EQ(mWidget.Model().ScrollOffset(), 262 + 21);
}

// Records the regions of the paint events of a widget.
class PaintRecorder : public QObject {
 public:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    // The cast is valid because the event type has been checked.
    if (aEvent->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(aEvent)->region());
    // The base class returns false, so the widget still gets the event and paints as usual.
    return QObject::eventFilter(aWatched, aEvent);
  }
  std::vector<QRegion> regions;
};

TEST_F(PianoRollWidgetTest, PlayheadUpdatePaintsOnlyItsStrip) {
  mWidget.show();
  // Paint events come only once the window is exposed; without the wait there might be none to
  // record.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWidget));
  mWidget.Model().MovePlayhead(2000);
  // The first move is painted before the recorder is installed, so that earlier updates of the
  // full widget do not end up among the regions.
  QApplication::processEvents();
  PaintRecorder recorder;
  mWidget.installEventFilter(&recorder);
  // The playhead goes from column 235 to 244. The old and new strips are close together, so even
  // their common bounding box must stay below 40 pixels.
  mWidget.Model().MovePlayhead(2100);
  QApplication::processEvents();
  mWidget.removeEventFilter(&recorder);
  ASSERT_FALSE(recorder.regions.empty());
  for (const QRegion& region : recorder.regions) {
    for (const QRect& rect : region) EXPECT_LE(rect.width(), 12) << rect.x() << " " << rect.width();
    EXPECT_LT(region.boundingRect().width(), 40);
  }
}

// The pictures of the documentation show what they say: the scrolled roll with its selected note and
// playhead at both scales, then the count-in's digit and its circle over the recording roll.
TEST_F(PianoRollWidgetTest, Screenshots) {
  VxPianoRollModel& roll = mWidget.Model();
  VxLayOut(mWidget, 800, 460);
  // The taller view is centred at (924 - 460) / 2 = 232, and the step brings the offset to 192.
  // Columns and rows are therefore asked of the model from here on and not written as numbers.
  roll.ScrollBy(40);
  ASSERT_NE(roll.SelectNoteAt(roll.TickColumn(1100, 2), roll.PitchRow(76)), nullptr);
  roll.MovePlayhead(5200);
  const QColor red(255, 0, 0);
  for (int scale : {1, 2}) {
    const QImage image = VxRender(mWidget, scale);
    const struct {
      const char* what;
      std::int64_t x, y;
    } probes[] = {
        {"selected note 76", roll.TickColumn(1500, 2), roll.PitchRow(76)},
        {"playhead", roll.TickColumn(5200, 2), roll.PitchRow(50)},
    };
    for (const auto& probe : probes) {
      const QColor seen = VxProbe(image, static_cast<int>(probe.x), static_cast<int>(probe.y), scale);
      EXPECT_TRUE(VxSameColour(seen, red)) << probe.what << " at scale " << scale << ": " << VxColourText(seen);
    }
    VxSaveScreenshot(image, "piano-roll-" + std::to_string(100 * scale) + ".png");
  }
  // The playhead is hidden before the comparison picture is taken, so that the later differences
  // come from the count-in and not from the line.
  roll.HidePlayhead();
  const QImage stopped = VxRender(mWidget);
  roll.StartRecording(2, 0, 0);
  // Both limits are 0, so 25 lies above them and the digit is 3.
  roll.SetCountIn(25);
  const QImage countIn = VxRender(mWidget);
  roll.SetCountIn(0);
  const QImage recording = VxRender(mWidget);
  EXPECT_NE(countIn, stopped) << "the count-in shows its digit";
  EXPECT_NE(recording, stopped) << "the count-in's end shows its circle";
  EXPECT_NE(recording, countIn);
  // The circle's middle is tinted red by the half-transparent count-in colour.
  const QColor middle = VxProbe(recording, 175, 460 - 200 + 75);
  EXPECT_GT(middle.red(), middle.green() + 60) << VxColourText(middle);
  VxSaveScreenshot(countIn, "piano-roll-count-in-100.png");
  VxSaveScreenshot(recording, "piano-roll-recording-100.png");
}

}  // namespace
