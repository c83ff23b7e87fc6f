/*
 * Turns the shown phrase or passage into two lists of canvas items: Redraw rebuilds both,
 * RedrawPlayhead only the playhead's. Redraw copies the note values under mNotesLock, draws from
 * the copies and tells the repaint listener. Selecting is a by-product of drawing: SelectNoteAt
 * stores the point, and DrawNotes finds the bar that holds it. mNotesLock is not recursive, and
 * Redraw and ShownMeasures take it themselves, so code that holds it must not call either.
 */
#include "VxPianoRollModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "VxConstants.h"
#include "VxLog.h"

namespace {

constexpr VxRgba kBackground{0.05, 0.05, 0.05, 1.0};
constexpr VxRgba kCountIn{1.0, 0.0, 0.0, 0.5};
constexpr VxRgba kBlackKey{0.1, 0.1, 0.1, 1.0};
constexpr VxRgba kMeasureLine{0.6, 0.6, 0.6, 0.5};
constexpr VxRgba kBeatLine{0.2, 0.2, 0.2, 0.5};
constexpr VxRgba kSelected{1.0, 0.0, 0.0, 1.0};
constexpr VxRgba kLabelBack{0.0, 0.0, 0.0, 0.5};
constexpr VxRgba kLabel{1.0, 1.0, 0.0, 1.0};
constexpr VxRgba kWhiteKey{0.9, 0.9, 0.9, 1.0};
constexpr VxRgba kWhiteKeyOutsidePiano{0.6, 0.6, 0.6, 1.0};
constexpr VxRgba kMiddleC{0.9, 0.6, 0.6, 1.0};
constexpr VxRgba kOctaveMark{0.4, 0.4, 0.4, 1.0};
constexpr VxRgba kKeyGap{0.05, 0.05, 0.05, 1.0};
constexpr VxRgba kOctaveNumber{1.0, 0.5, 0.4, 1.0};
constexpr VxRgba kPlainText{1.0, 1.0, 1.0, 1.0};

constexpr int kCountInTextSize = 150;
constexpr int kLabelTextSize = 16;
constexpr int kOctaveTextSize = 14;
constexpr std::int64_t kPitchCount = 128;
constexpr std::int64_t kTicksPerMeasure = 4 * VX_RESOLUTION;
constexpr std::int64_t kTicksPerBeat = kTicksPerMeasure / 4;
// Offsets far beyond any screen are held here, so that later sums cannot overflow.
constexpr double kOffsetLimit = 4.0e15;

bool IsBlackKey(std::int64_t aPitch) {
  const std::int64_t pitchClass = aPitch % 12;
  return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// E and B: white keys whose upper neighbour is white too.
bool IsWhiteBelowWhite(std::int64_t aPitch) {
  const std::int64_t pitchClass = aPitch % 12;
  // DrawKeyboard asks this for pitch - 1, so pitch 0 passes -1 and must get false: the lowest C
  // has no white neighbour beneath it and keeps the plain key shape.
  return aPitch >= 0 && (pitchClass == 4 || pitchClass == 11);
}

VxRgba VelocityColour(std::int64_t aVelocity) {
  const double shade = static_cast<double>(aVelocity) / 127.0;
  return {shade, shade, 1.0, 1.0};
}

}  // namespace

// The table's default of 0 would be a valid start tick, so the free mark -1 is filled in
// explicitly. The estimating measure lets the model lay out text before a widget supplies its own.
VxPianoRollModel::VxPianoRollModel() : mMeasure(VxEstimateTextSize) { mHeldStart.fill(-1); }

void VxPianoRollModel::SetTextMeasure(VxTextMeasure aMeasure) {
  // An empty function falls back to the estimate, which keeps mMeasure callable. Text already laid
  // out keeps its size until the next Redraw.
  mMeasure = aMeasure ? std::move(aMeasure) : VxTextMeasure(VxEstimateTextSize);
}

void VxPianoRollModel::Repaint(const VxRepaintRequest& aRequest) {
  if (mRepaintListener) mRepaintListener(aRequest);
}

// ---- What is shown ----

void VxPianoRollModel::ShowItem(VxRollItem aItem) {
  {
    std::lock_guard<std::mutex> guard(mNotesLock);
    mShown = std::move(aItem);
  }
  // The selection is held by list position and would mark an unrelated note of the new item, and a
  // leftover touch point could select one, so both go before the redraw.
  mPlayheadTick = -1;
  mTouchPoint = {-1, -1};
  mSelected.reset();
  Redraw();
}

std::int64_t VxPianoRollModel::ShownMeasures() const {
  std::lock_guard<std::mutex> guard(mNotesLock);
  if (const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&mShown); phrase && *phrase) {
    return (*phrase)->GetLengthInMeasures();
  }
  if (const auto* passage = std::get_if<std::shared_ptr<VxPassage>>(&mShown); passage && *passage) {
    return (*passage)->GetLengthInMeasures();
  }
  return 0;
}

// ---- Size and scrolling ----

void VxPianoRollModel::SetViewSize(std::int64_t aWidth, std::int64_t aHeight) {
  mWidth = aWidth;
  mHeight = aHeight;
  // A view 400 high starts at offset 262; one 1000 high gets -38, which leaves 38 pixels free
  // above and below the content.
  mScrollOffset = (VX_ROLL_CONTENT_HEIGHT - aHeight) / 2;
  Redraw();
}

void VxPianoRollModel::ScrollBy(std::int64_t aDelta) {
  // In a taller view the clamp below would get an upper bound under 0, which std::clamp does not
  // allow.
  if (mHeight >= VX_ROLL_CONTENT_HEIGHT) return;
  const std::int64_t old = mScrollOffset;
  // Deltas beyond the content's height all scroll to an end.
  const std::int64_t delta = std::clamp(aDelta, -2 * VX_ROLL_CONTENT_HEIGHT, 2 * VX_ROLL_CONTENT_HEIGHT);
  // At height 400 the range is 0 to 524: from 262 a delta of 21 gives 241. The selected bar's
  // stored row then rises by the same 21, because Redraw does not recompute it.
  mScrollOffset = std::clamp(old - delta, std::int64_t{0}, VX_ROLL_CONTENT_HEIGHT - mHeight);
  if (mSelected) mSelected->barRow += old - mScrollOffset;
  Redraw();
}

// ---- Scales ----

std::int64_t VxPianoRollModel::PitchOffset(std::int64_t aPitch) { return aPitch * VX_PIANO_ROLL_ROW_HEIGHT; }

std::int64_t VxPianoRollModel::TickOffset(std::int64_t aTick, std::int64_t aMeasures) const {
  ReportIfFalse(VX_SITE_ROLL_SCALE_LENGTH, aMeasures > 0);
  if (aMeasures <= 0) return 0;
  const double usable = static_cast<double>(mWidth - VX_ROLL_GRID_LEFT - VX_ROLL_GRID_RIGHT_MARGIN);
  const double ticks = static_cast<double>(VX_RESOLUTION) * 4.0 * static_cast<double>(aMeasures);
  // With a width of 860 and 2 measures, 800 pixels cover 8000 ticks, so tick 1000 has offset 100
  // and TickColumn puts it at x = 150.
  const double offset = usable / ticks * static_cast<double>(aTick);
  // Clamped while still a double, because casting a value outside the integer's range is
  // undefined.
  return static_cast<std::int64_t>(std::clamp(offset, -kOffsetLimit, kOffsetLimit));
}

std::int64_t VxPianoRollModel::PitchRow(std::int64_t aPitch) const { return BaseRow() + PitchOffset(aPitch); }

std::int64_t VxPianoRollModel::TickColumn(std::int64_t aTick, std::int64_t aMeasures) const {
  return VX_ROLL_GRID_LEFT + TickOffset(aTick, aMeasures);
}

// ---- Selection ----

VxSelectedNote* VxPianoRollModel::SelectNoteAt(std::int64_t aX, std::int64_t aY) {
  print_("Selected at " + std::to_string(aX) + ", " + std::to_string(aY), "STRUCTURE");
  // DrawNotes tests the touch point only while nothing is selected, so the old selection has to go
  // first or the redraw would keep it.
  mSelected.reset();
  mTouchPoint = {aX, aY};
  Redraw();
  // The pointer refers to the model's own record and is good only until the selection is next
  // reset. After a miss the point stays pending, so a later redraw can still select a note that
  // has come to lie under it.
  return mSelected ? &*mSelected : nullptr;
}

void VxPianoRollModel::ClearNoteSelection() {
  if (!mSelected) return;
  mSelected.reset();
  // Left in place, the point would select the bar under it again at the next redraw.
  mTouchPoint = {-1, -1};
}

// ---- Playhead ----

void VxPianoRollModel::MovePlayhead(std::int64_t aTick) {
  if (aTick == mPlayheadTick) return;
  mPlayheadTick = aTick;
  RedrawPlayhead();
}

void VxPianoRollModel::MovePlayheadAndRedraw(std::int64_t aTick) {
  mPlayheadTick = aTick;
  Redraw();
}

void VxPianoRollModel::HidePlayhead() {
  mPlayheadTick = -1;
  RedrawPlayhead();
}

// ---- Live recording ----

void VxPianoRollModel::StartRecording(std::int64_t aChannel, std::int64_t aAnchorX, std::int64_t aAnchorY) {
  {
    std::lock_guard<std::mutex> guard(mNotesLock);
    // Emptying the tables only ends the holding; notes of an earlier take stay in their phrase
    // with the length they had reached.
    mHeldStart.fill(-1);
    mHeldNote.fill(nullptr);
    mRecordingTablesReady = true;
  }
  mRecordingChannel = aChannel;
  mCountInAnchor = {aAnchorX, aAnchorY};
  mCountIn = VX_ROLL_COUNT_IN_START;
  Redraw();
}

void VxPianoRollModel::SetCountIn(std::int64_t aValue) {
  mCountIn = aValue;
  Redraw();
}

void VxPianoRollModel::GrowHeldNotes(std::int64_t aTick) {
  std::lock_guard<std::mutex> guard(mNotesLock);
  if (!mRecordingTablesReady) return;
  for (std::size_t key = 0; key < mHeldStart.size(); ++key) {
    if (mHeldStart[key] >= 0 && mHeldNote[key]) mHeldNote[key]->SetLength(aTick - mHeldStart[key]);
  }
}

void VxPianoRollModel::RecordMidiMessage(std::int64_t aTick, VxLiveMidiMessage& aMessage) {
  const bool noteOn = aMessage.type == VX_MIDI_NOTE_ON && aMessage.value > 0;
  // In MIDI a note-on with velocity 0 stands for a note-off, so both end the held note.
  const bool noteOff = aMessage.type == VX_MIDI_NOTE_OFF || (aMessage.type == VX_MIDI_NOTE_ON && aMessage.value <= 0);
  if (!noteOn && !noteOff) return;
  if (aMessage.key < 0 || aMessage.key >= kPitchCount) return;
  const auto key = static_cast<std::size_t>(aMessage.key);
  // Keeps a held start from being negative, which would read as a free entry.
  const std::int64_t tick = std::max<std::int64_t>(aTick, 0);
  std::lock_guard<std::mutex> guard(mNotesLock);
  if (!mRecordingTablesReady) return;
  if (noteOn) {
    const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&mShown);
    if (phrase == nullptr || !*phrase) return;
    // The note enters the phrase at once with length 1 and grows through GrowHeldNotes until its
    // release: pressed at tick 1000 and released at 1500, it ends with length 500.
    mHeldNote[key] = (*phrase)->AddNote(aMessage.key, tick, 1, aMessage.value);
    mHeldStart[key] = tick;
  } else {
    if (mHeldStart[key] < 0) return;
    if (mHeldNote[key]) mHeldNote[key]->SetLength(tick - mHeldStart[key]);
    mHeldStart[key] = -1;
    mHeldNote[key] = nullptr;
  }
  aMessage.channel = mRecordingChannel;
}

std::int64_t VxPianoRollModel::HeldNoteStart(std::int64_t aKey) const {
  if (aKey < 0 || aKey >= kPitchCount) return -1;
  std::lock_guard<std::mutex> guard(mNotesLock);
  return mHeldStart[static_cast<std::size_t>(aKey)];
}

// ---- Drawing ----

void VxPianoRollModel::Redraw() {
  mMainLayer.clear();
  // Items are stacked in list order, so the opaque background comes first, and the count-in lies
  // under the rows and notes.
  mMainLayer.push_back(VxFillItem({0, 0, mWidth, mHeight}, kBackground));
  DrawCountIn();
  const std::int64_t base = BaseRow();
  for (std::int64_t pitch = 0; pitch < kPitchCount; ++pitch) {
    if (!IsBlackKey(pitch)) continue;
    const std::int64_t row = base + PitchOffset(pitch);
    mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 20, row, 5), kBlackKey));
    mMainLayer.push_back(
        VxFillItem(VxHorizontalLine(VX_ROLL_GRID_LEFT, mWidth - VX_ROLL_GRID_RIGHT_MARGIN, row, 1), kBlackKey));
  }

  // Copy what the drawing needs of the shown item under the lock, so that the MIDI-input thread waits
  // at most for one copy and never for the drawing.
  bool shown = false;
  std::int64_t measures = 0;
  std::int64_t track = 0;
  {
    std::lock_guard<std::mutex> guard(mNotesLock);
    mNoteCopies.clear();
    auto copyNotes = [&](const auto& aItem) {
      shown = true;
      measures = aItem->GetLengthInMeasures();
      track = aItem->GetTrackNumber();
      const auto notes = aItem->GetNotes();
      if (!notes) return;
      mNoteCopies.reserve(notes->size());
      for (const auto& note : *notes) {
        if (!note) {
          // A null entry still takes a slot, because a copy's position doubles as the note's index
          // in the item's list, which the selection stores. Kind -1 makes DrawNotes pass over it.
          mNoteCopies.push_back({-1, 0, 0, 0, 0});
          continue;
        }
        mNoteCopies.push_back(
            {note->GetEventKind(), note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity()});
      }
    };
    if (const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&mShown); phrase && *phrase) {
      copyNotes(*phrase);
    } else if (const auto* passage = std::get_if<std::shared_ptr<VxPassage>>(&mShown); passage && *passage) {
      copyNotes(*passage);
    }
  }

  if (shown) {
    ReportIfFalse(VX_SITE_ROLL_DRAW_LENGTH, measures > 0);
    // An item without a measure has no time scale: it shows no time lines and no notes.
    if (measures > 0) {
      DrawTimeLines(measures);
      DrawNotes(measures, track);
      DrawSelectedLabel();
    }
  }
  DrawKeyboard();
  BuildPlayheadLayer();
  Repaint({true, {}});
}

void VxPianoRollModel::DrawCountIn() {
  const std::int64_t anchorX = mCountInAnchor[0];
  const std::int64_t anchorY = mCountInAnchor[1];
  if (mCountIn > 0) {
    // Rounds up: 30 to 21 show 3, 20 to 11 show 2 and 10 to 1 show 1.
    const std::string digit = std::to_string((mCountIn + 9) / 10);
    print_("Displaying " + digit, "FRAGMENT");
    const VxTextSize size = mMeasure(digit, kCountInTextSize);
    mMainLayer.push_back(VxTextItem({anchorX + 135, anchorY + mHeight - 200, size.width, size.height}, digit,
                                    kCountInTextSize, VxTintedColour(kCountIn, kCountIn)));
  } else if (mCountIn == 0) {
    mMainLayer.push_back(VxEllipseItem({anchorX + 100, anchorY + mHeight - 200, 150, 150}, kCountIn));
  }
}

void VxPianoRollModel::DrawTimeLines(std::int64_t aMeasures) {
  const std::int64_t base = BaseRow();
  const std::int64_t bottom = base - VX_PIANO_ROLL_ROW_HEIGHT;
  const std::int64_t top = base + kPitchCount * VX_PIANO_ROLL_ROW_HEIGHT;
  // More measures than pixel columns (a damaged length): the lines would pile up on the same columns,
  // so only every stride-th measure line is drawn, and no beat lines.
  const std::int64_t usable = std::max<std::int64_t>(mWidth - VX_ROLL_GRID_LEFT - VX_ROLL_GRID_RIGHT_MARGIN, 1);
  // With 800 usable pixels and 2000 measures the stride is 3, which gives 667 lines instead of
  // 2001.
  const std::int64_t stride = aMeasures <= usable ? 1 : aMeasures / usable + 1;
  for (std::int64_t measure = 0; measure <= aMeasures; measure += stride) {
    const std::int64_t start = measure * kTicksPerMeasure;
    mMainLayer.push_back(VxFillItem(VxVerticalLine(TickColumn(start, aMeasures), bottom, top, 1), kMeasureLine));
    // The loop includes the item's end, whose line closes the grid but has no beats after it.
    if (measure == aMeasures || stride > 1) continue;
    for (std::int64_t beat = 1; beat <= 3; ++beat) {
      const std::int64_t column = TickColumn(start + kTicksPerBeat * beat, aMeasures);
      mMainLayer.push_back(VxFillItem(VxVerticalLine(column, bottom, top, 1), kBeatLine));
    }
  }
}

void VxPianoRollModel::DrawNotes(std::int64_t aMeasures, std::int64_t aTrack) {
  // Without a touch point (0, 0) is tested instead. It lies left of the grid, so in a view wider
  // than its margins it meets no bar that starts at tick 0 or later.
  const std::int64_t touchX = mTouchPoint[0] >= 0 && mTouchPoint[1] >= 0 ? mTouchPoint[0] : 0;
  const std::int64_t touchY = mTouchPoint[0] >= 0 && mTouchPoint[1] >= 0 ? mTouchPoint[1] : 0;
  for (std::size_t position = 0; position < mNoteCopies.size(); ++position) {
    const NoteCopy& note = mNoteCopies[position];
    if (note.type != VX_EVENT_NOTE) continue;
    const std::int64_t pitch = std::clamp<std::int64_t>(note.pitch, 0, kPitchCount - 1);
    const std::int64_t row = PitchRow(pitch);
    const std::int64_t left = TickColumn(note.tick, aMeasures);
    // Stopping one column short leaves a gap before a note that follows directly: at 0.1 pixel per
    // tick, tick 1000 with length 500 spans x = 150 to 199. The saturating sum keeps a huge length
    // from overflowing.
    std::int64_t right = TickColumn(VxSaturatingAdd(note.tick, note.length), aMeasures) - 1;
    if (right == left) right = left + 1;
    VxRgba colour = VelocityColour(note.velocity);
    const auto index = static_cast<std::int64_t>(position);
    // While nothing is selected each bar is tested against the touch point, so the first bar in list
    // order that holds it becomes the selection and later bars are only compared by position.
    if (mSelected) {
      // Matching is by position alone, so an edit that shifts the list moves the mark to another
      // note unless the selection is cleared.
      if (mSelected->index == index) colour = kSelected;
    } else if (left - 2 <= touchX && touchX <= right + 1 && row - 5 <= touchY && touchY <= row + 3) {
      // The box tested is 9 pixels high while rows are 7 apart, so neighbouring rows share two
      // pixels, where list order decides. The bar's position is stored because later redraws place
      // the label from it.
      mSelected = VxSelectedNote{index, note.pitch, note.tick, note.velocity, note.length, aTrack, left, right, row};
      print_("SELECTED NOTE: Note: " + std::to_string(note.pitch) + "; Tick: " + std::to_string(note.tick) +
                 "; Length: " + std::to_string(note.length) + "; Velocity: " + std::to_string(note.velocity),
             "FRAGMENT");
      colour = kSelected;
    }
    mMainLayer.push_back(VxFillItem(VxHorizontalLine(left, right, row, 3), colour));
  }
}

void VxPianoRollModel::DrawSelectedLabel() {
  if (!mSelected) return;
  const std::string text =
      "Note: " + std::to_string(mSelected->pitch) + ", Velocity: " + std::to_string(mSelected->velocity);
  const VxTextSize size = mMeasure(text, kLabelTextSize);
  // Centres the label on the bar: a bar from 150 to 199 and a text 120 wide give 114.5, cut to
  // 114.
  const double middle = static_cast<double>(mSelected->barLeft) +
                        static_cast<double>(mSelected->barRight - mSelected->barLeft) / 2.0 -
                        static_cast<double>(size.width) / 2.0;
  std::int64_t left = static_cast<std::int64_t>(std::clamp(middle, -kOffsetLimit, kOffsetLimit));
  if (left < VX_ROLL_GRID_LEFT) left = VX_ROLL_GRID_LEFT;
  if (left + size.width > mWidth) left = mWidth - size.width;
  const VxCanvasBox box{left, mSelected->barRow + 4, size.width, size.height};
  mMainLayer.push_back(VxFillItem(box, kLabelBack));
  mMainLayer.push_back(VxTextItem(box, text, kLabelTextSize, VxTintedColour(kLabel, kLabel)));
}

void VxPianoRollModel::DrawKeyboard() {
  const std::int64_t base = BaseRow();
  // -1 matches no key, and neither does a selected pitch outside 0 to 127, although its bar is
  // drawn on the nearest edge row.
  const std::int64_t selectedPitch = mSelected ? mSelected->pitch : -1;
  for (std::int64_t pitch = 0; pitch < kPitchCount; ++pitch) {
    if (IsBlackKey(pitch)) continue;
    const std::int64_t row = base + PitchOffset(pitch);
    const bool selected = pitch == selectedPitch;
    const VxRgba colour =
        selected ? kSelected
                 : (pitch >= VX_PIANO_KEY_LOWEST && pitch <= VX_PIANO_KEY_HIGHEST ? kWhiteKey : kWhiteKeyOutsidePiano);
    // No black key separates E from F or B from C, so these keys are made thinner and moved apart:
    // E and B one pixel down, F and C one up.
    if (IsWhiteBelowWhite(pitch)) {
      mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 30, row - 1, 5), colour));
    } else if (IsWhiteBelowWhite(pitch - 1)) {
      mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 30, row + 1, 5), colour));
    } else {
      mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 30, row, 6), colour));
    }
    // Has the same shape as the white key under it, since 60 follows the B at 59. Left out when
    // selected, or it would hide the red.
    if (pitch == 60 && !selected) mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 30, row + 1, 5), kMiddleC));
  }
  for (std::int64_t pitch = 0; pitch < kPitchCount; ++pitch) {
    if (!IsBlackKey(pitch)) continue;
    const std::int64_t row = base + PitchOffset(pitch);
    mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 20, row, 5), pitch == selectedPitch ? kSelected : kBlackKey));
  }
  for (std::int64_t pitch = 0; pitch < kPitchCount; ++pitch) {
    const std::int64_t row = base + PitchOffset(pitch);
    if (pitch % 12 == 0) mMainLayer.push_back(VxFillItem(VxHorizontalLine(35, 46, row - 3, 1), kOctaveMark));
    if (IsWhiteBelowWhite(pitch)) mMainLayer.push_back(VxFillItem(VxHorizontalLine(10, 30, row + 4, 1), kKeyGap));
  }
  for (std::int64_t octave = -1; octave <= 9; ++octave) {
    const std::string text = std::to_string(octave);
    const VxTextSize size = mMeasure(text, kOctaveTextSize);
    // The row of each C: octave 4 gives 7 * 12 * 5 = 420, the offset of pitch 60. Octave 9 is
    // pitch 120, the last C below 128.
    const std::int64_t row = base + VX_PIANO_ROLL_ROW_HEIGHT * 12 * (octave + 1);
    VxCanvasItem label = VxTextItem({42, row - 11, size.width, size.height}, text, kOctaveTextSize,
                                    VxTintedColour(kPlainText, kOctaveNumber));
    label.quarterTurn = true;
    label.pivotX = 38;
    label.pivotY = row;
    mMainLayer.push_back(label);
  }
}

void VxPianoRollModel::BuildPlayheadLayer() {
  mPlayheadLayer.clear();
  if (mPlayheadTick < 0) return;
  const std::int64_t measures = ShownMeasures();
  if (measures <= 0) return;
  const std::int64_t base = BaseRow();
  const std::int64_t column = TickColumn(mPlayheadTick, measures);
  mPlayheadLayer.push_back(VxFillItem(
      VxVerticalLine(column, base - VX_PIANO_ROLL_ROW_HEIGHT, base + kPitchCount * VX_PIANO_ROLL_ROW_HEIGHT, 1),
      kSelected));
}

void VxPianoRollModel::RedrawPlayhead() {
  VxRepaintRequest request;
  // The old strip has to be collected before the rebuild empties the layer. The listener then gets
  // both strips, so the line is erased where it was and painted where it is now.
  for (const auto& item : mPlayheadLayer) request.boxes.push_back(item.Bounds());
  BuildPlayheadLayer();
  for (const auto& item : mPlayheadLayer) request.boxes.push_back(item.Bounds());
  if (!request.boxes.empty()) Repaint(request);
}
