/*
 * Builds the picture of a song form as two lists of drawing items and turns clicks into
 * selections. Changes to the song, geometry or selection run through Redraw, which refills the
 * main layer, has RedrawPlayhead rebuild the small second layer and then asks the listener for a
 * full repaint. A playhead move touches the second layer alone and requests just the boxes it left
 * and entered. HitTest works from the same edges and row height that SetGeometry derives for
 * drawing, so geometry must be set before clicks or rows mean anything.
 */
#include "VxArrangeGridModel.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "VxLog.h"

namespace {

constexpr VxRgba kBackground{0.05, 0.05, 0.05, 1.0};
constexpr VxRgba kGridLine{0.4, 0.4, 0.4, 0.5};
constexpr VxRgba kShade{0.3, 0.3, 0.3, 0.5};
constexpr VxRgba kWhite{1.0, 1.0, 1.0, 1.0};
constexpr VxRgba kSlotBlock{0.7, 0.7, 0.7, 1.0};
constexpr VxRgba kRed{1.0, 0.0, 0.0, 1.0};
constexpr VxRgba kLabelText{0.0, 0.0, 0.0, 1.0};

constexpr int kPassageLabelSize = 14;
constexpr int kPartLabelSize = 16;
// The part row and sixteen track rows.
constexpr std::int64_t kRowCount = 17;
// Also the bound for indexing VX_TRACK_COLOURS in DrawParts, which skips a track number outside
// it.
constexpr std::int64_t kTrackRows = 16;
// Half the width of the playhead marker.
constexpr std::int64_t kMarkerHalfWidth = 7;

const char* const kLogTag = "STRUCTURE";

// The part length of a slot in measures; 0 for a slot without a part model.
std::int64_t SlotMeasures(const std::shared_ptr<VxFormSlot>& aSlot) {
  // With length 0 a slot takes no room on the timeline, and the strict comparisons in HitTest can
  // never match it.
  if (!aSlot || !aSlot->GetPartModel()) return 0;
  return aSlot->GetPartModel()->GetLengthInMeasures();
}

// Model number 3 in variation 2 gives "M3;V2". The text doubles as the key of the size table in
// DrawParts.
std::string PassageLabel(const VxPassage& aPassage) {
  return "M" + std::to_string(aPassage.GetModelNumber()) + ";V" + std::to_string(aPassage.GetVariation());
}

}  // namespace

// Starts with the estimate, so a redraw can lay out labels before a widget supplies real font
// metrics.
VxArrangeGridModel::VxArrangeGridModel() : mMeasure(VxEstimateTextSize) {}

void VxArrangeGridModel::SetTextMeasure(VxTextMeasure aMeasure) {
  // An empty function is replaced by the estimate, which keeps mMeasure callable at all times.
  // Nothing is redrawn here; the new measure takes effect at the next Redraw.
  mMeasure = aMeasure ? std::move(aMeasure) : VxTextMeasure(VxEstimateTextSize);
}

void VxArrangeGridModel::Repaint(const VxRepaintRequest& aRequest) {
  // Without a listener the request is dropped, but the layers have already been updated and can
  // still be read.
  if (mRepaintListener) mRepaintListener(aRequest);
}

// ---- Song ----

void VxArrangeGridModel::SetSong(std::shared_ptr<const VxTune> aSong) {
  mSong = std::move(aSong);
  // The fields are reset directly instead of through ClearSelection and MovePlayhead, so a song
  // change costs a single redraw, and that redraw already sees the new state.
  mPlayheadTick = 0;
  mSelectedSlot.reset();
  mSelectedPlacement.reset();
  mSelectedTrack.reset();
  Redraw();
}

// ---- Geometry ----

void VxArrangeGridModel::SetGeometry(std::int64_t aX, std::int64_t aY, std::int64_t aWidth, std::int64_t aHeight) {
  mWidth = aWidth;
  mHeight = aHeight;
  // A height of 540 leaves 510 pixels for 17 rows, so h = 30. Remainders stay unused below the
  // last row: 550 also gives 30, with 10 pixels left over. At 46 the result is 0, which turns off
  // the rows and the hit-test.
  mRowHeight = (aHeight - VX_GRID_TOP_BAND_HEIGHT) / kRowCount;
  mPixelsPerMeasure = VX_GRID_MEASURE_WIDTH;
  // Both operands are converted first, since an integer division would cut the fraction of a pixel
  // per tick to 0.
  mPixelsPerTick = static_cast<double>(mPixelsPerMeasure) / static_cast<double>(VX_TICKS_PER_MEASURE);
  print_("TICK SCALE = " + FormatReal(mPixelsPerTick), kLogTag);
  mLeftEdge = aX;
  mRightEdge = aX + aWidth;
  mBottomEdge = aY;
  mRowAreaTop = aY + aHeight - VX_GRID_TOP_BAND_HEIGHT;
  // One pixel above the row area, so the tip of the playhead marker does not touch the line that
  // ends below it.
  mHeaderStripBottom = mRowAreaTop + 1;
  mTopEdge = aY + aHeight;
  Redraw();
}

// The cap is 262144 measures, or 13107200 pixels. It is applied before the multiplication, so a
// huge length cannot overflow the product.
std::int64_t VxArrangeGridModel::WantedWidth() const {
  if (!mSong) return -1;
  // Held within what a widget can be wide (a damaged song may claim any length).
  return std::min<std::int64_t>(mSong->GetFormLength(), std::int64_t{1} << 18) * VX_GRID_MEASURE_WIDTH;
}

// ---- Selection ----

void VxArrangeGridModel::SelectSlot(std::shared_ptr<VxFormSlot> aSlot) {
  mSelectedSlot = std::move(aSlot);
  mSelectedPlacement.reset();
  mSelectedTrack.reset();
  Redraw();
}

void VxArrangeGridModel::SelectPlacement(std::shared_ptr<VxPlacement> aPlacement) {
  mSelectedSlot.reset();
  mSelectedPlacement = std::move(aPlacement);
  mSelectedTrack.reset();
  Redraw();
}

// HitTest never selects a track; this selection comes from callers. Redraw shades the row of the
// track across the full width.
void VxArrangeGridModel::SelectTrack(std::shared_ptr<VxLane> aTrack) {
  mSelectedSlot.reset();
  mSelectedPlacement.reset();
  mSelectedTrack = std::move(aTrack);
  Redraw();
}

void VxArrangeGridModel::ClearSelection() {
  mSelectedSlot.reset();
  mSelectedPlacement.reset();
  mSelectedTrack.reset();
  Redraw();
}

// ---- Hit-test ----

VxGridHit VxArrangeGridModel::Keep(VxGridHit aHit) {
  // The stored copy shares ownership of the slot or placement that was hit, so they stay alive
  // until a later hit replaces it, even if the song drops them.
  mLastHit = aHit;
  return aHit;
}

VxGridHit VxArrangeGridModel::HitTest(std::int64_t aX, std::int64_t aY) {
  // Returns without Keep, so LastHit still holds the previous answer.
  if (!mSong) return VxGridHit{};
  print_("Selected at " + std::to_string(aX) + ", " + std::to_string(aY) + ", view area", kLogTag);
  const std::int64_t top = mRowAreaTop;
  const std::int64_t rowHeight = mRowHeight;
  const std::int64_t step = VX_GRID_MEASURE_WIDTH;
  const VxFormSlotList& form = mSong->GetForm();

  // Both ends are excluded. With top = 510 and h = 30 the part row answers for y = 481 to 509; y =
  // 480 belongs neither to it nor to the track area and ends at the clearing code at the bottom.
  if (rowHeight > 0 && top - rowHeight < aY && aY < top) {
    print_("User click on Part Headers", kLogTag);
    std::int64_t measure = 0;
    for (const auto& slot : form) {
      const std::int64_t length = SlotMeasures(slot);
      // A slot of 4 measures that starts at measure 2 answers for x = 101 to 299. The shared edge
      // at 300 belongs to neither neighbour.
      if (step * measure < aX && aX < step * (measure + length)) {
        SelectSlot(slot);
        VxGridHit hit;
        hit.kind = VX_HIT_GRID_SONG_PART;
        hit.slot = slot;
        return Keep(hit);
      }
      measure += length;
    }
  } else if (rowHeight > 0 && mBottomEdge < aY && aY < top - rowHeight) {
    print_("User click on Fragment Area", kLogTag);
    std::int64_t measure = 0;
    std::shared_ptr<VxFormSlot> partSlot;
    for (const auto& slot : form) {
      const std::int64_t length = SlotMeasures(slot);
      // Noted before the placements of this slot are tested, so that a hit among them can report
      // the slot under the point.
      if (step * measure < aX && aX < step * (measure + length)) partSlot = slot;
      // A positive length proves that the slot and its part model exist, which the dereference
      // below relies on.
      if (length > 0) {
        for (const auto& placement : slot->GetPartModel()->GetPlacements()) {
          if (!placement || !placement->GetPassage()) continue;
          const VxPassage& passage = *placement->GetPassage();
          const std::int64_t track = passage.GetTrackNumber();
          const std::int64_t left = step * (measure + placement->GetOffset());
          // With top = 510 and h = 30, track 0 has its bottom at 450 and track 1 at 420. The extra
          // h skips the part row. DrawParts uses the same formula, and the two must change
          // together.
          const std::int64_t bottom = top - rowHeight - rowHeight * (track + 1);
          if (left < aX && aX < left + step * passage.GetLengthInMeasures() && bottom < aY && aY < bottom + rowHeight) {
            // The first match in form order ends the search. Selecting also redraws, so the layers
            // are already up to date when the caller gets the hit.
            SelectPlacement(placement);
            VxGridHit hit;
            hit.kind = VX_HIT_GRID_PASSAGE;
            hit.placement = placement;
            hit.track = track;
            hit.part = partSlot;
            return Keep(hit);
          }
        }
      }
      measure += length;
    }
    // No passage was hit, so the old selection goes even if the point turns out to lie in an empty
    // cell.
    ClearSelection();
    measure = 0;
    partSlot.reset();
    for (const auto& slot : form) {
      const std::int64_t length = SlotMeasures(slot);
      if (step * measure < aX && aX < step * (measure + length)) {
        partSlot = slot;
        break;
      }
      measure += length;
    }
    VxGridHit hit;
    hit.kind = 0;
    if (partSlot) {
      // Counts rows downwards from the lower edge of the part row: with that edge at 480 and h =
      // 30, y = 465 gives 0 and y = 440 gives 1. The branch condition keeps the numerator
      // positive, so the row is never negative.
      const std::int64_t row = (top - rowHeight - aY) / rowHeight;
      // Rows are drawn for 16 tracks even if the song has fewer; a click on a row without a track
      // keeps kind 0.
      if (row < static_cast<std::int64_t>(mSong->GetTracks().size())) {
        hit.kind = VX_HIT_GRID_EMPTY_CELL;
        hit.track = row;
        hit.part = partSlot;
      }
    }
    return Keep(hit);
  }
  // Reached from the header strip, from points on the row area's borders, from the part row beyond
  // the last slot and whenever the row height is 0 or less.
  ClearSelection();
  VxGridHit nothing;
  nothing.kind = 0;
  return Keep(nothing);
}

// ---- Playhead ----

std::int64_t VxArrangeGridModel::PlayheadColumn(std::int64_t aTick) const {
  const double column = static_cast<double>(aTick) * mPixelsPerTick;
  // Converting a double that does not fit an int64 is undefined, hence the clamp first. The limit
  // also leaves ample room for adding the marker's half width. Tick 1000 at 0.0125 gives 12.5 and
  // so column 12.
  return static_cast<std::int64_t>(std::clamp(column, -4.0e15, 4.0e15));
}

void VxArrangeGridModel::MovePlayhead(std::int64_t aTick) {
  if (aTick == mPlayheadTick) return;
  mPlayheadTick = aTick;
  RedrawPlayhead();
}

void VxArrangeGridModel::RedrawPlayhead() {
  VxRepaintRequest request;
  // The old boxes must be collected before the layer is cleared; otherwise the widget would not
  // repaint the place the playhead left, and the old line would stay visible.
  for (const auto& item : mPlayheadLayer) request.boxes.push_back(item.Bounds());
  mPlayheadLayer.clear();
  if (mSong) {
    const std::int64_t column = PlayheadColumn(mPlayheadTick);
    mPlayheadLayer.push_back(VxFillItem(VxVerticalLine(column, mBottomEdge, mRowAreaTop, 1), kRed));
    // The tip points down at the playhead column and the base lies 3 pixels below the top edge,
    // reaching 7 columns to either side.
    mPlayheadLayer.push_back(VxTriangleItem(column, mHeaderStripBottom, column - kMarkerHalfWidth, mTopEdge - 3,
                                            column + kMarkerHalfWidth, mTopEdge - 3, kRed));
  }
  for (const auto& item : mPlayheadLayer) request.boxes.push_back(item.Bounds());
  // Without a song and without an earlier playhead there are no boxes, and no request is sent.
  if (!request.boxes.empty()) Repaint(request);
}

// ---- Drawing ----

void VxArrangeGridModel::Redraw() {
  // Called before the layers are touched: a listener that resizes the grid re-enters Redraw
  // through SetGeometry, and this outer call then builds from the new geometry. SetGeometry
  // redraws even when nothing changed, so such a listener must stop once the width is reached.
  if (mSong && mWidthListener) mWidthListener(WantedWidth());
  mMainLayer.clear();
  // Items are painted in list order, so the background has to come first and whatever is added
  // later covers it.
  mMainLayer.push_back(VxFillItem({mLeftEdge, mBottomEdge, mWidth, mHeight}, kBackground));
  // A grid too low for its rows (row height 0 or less) shows only its background and the playhead.
  if (mSong && mRowHeight > 0) {
    const std::int64_t top = mRowAreaTop;
    const std::int64_t rowHeight = mRowHeight;
    // Measure lines up to the song's end; none beyond the grid's right edge.
    const std::int64_t measures = mSong->GetFormLength();
    for (std::int64_t measure = 0; measure < measures && VX_GRID_MEASURE_WIDTH * measure < mWidth; ++measure) {
      const std::int64_t column = mLeftEdge + VX_GRID_MEASURE_WIDTH * measure;
      mMainLayer.push_back(VxFillItem(VxVerticalLine(column, mBottomEdge, top, 1), kGridLine));
    }
    // Row 0 is the part row, so track number n sits in row n + 1. The value -1 matches no row.
    const std::int64_t selectedRow = mSelectedTrack ? mSelectedTrack->GetTrackNumber() + 1 : -1;
    for (std::int64_t row = 0; row < kRowCount; ++row) {
      const std::int64_t bottom = top - rowHeight - rowHeight * row;
      mMainLayer.push_back(VxFillItem(VxHorizontalLine(mLeftEdge, mRightEdge, bottom, 1), kGridLine));
      if (row == selectedRow) {
        // The shade is half transparent and is added before the parts, so grid lines show through
        // and passage blocks stay on top.
        mMainLayer.push_back(VxFillItem({mLeftEdge, bottom, mRightEdge - mLeftEdge, rowHeight}, kShade));
      }
    }
    DrawParts();
  }
  RedrawPlayhead();
  // Sent last, when both layers are complete, since a listener may read them at once.
  Repaint({true, {}});
}

// Requires a song and a positive row height, which Redraw checks before the call. A first pass
// measures the labels and a second one adds the items.
void VxArrangeGridModel::DrawParts() {
  const std::int64_t top = mRowAreaTop;
  const std::int64_t rowHeight = mRowHeight;
  const std::int64_t step = VX_GRID_MEASURE_WIDTH;
  const VxFormSlotList& form = mSong->GetForm();

  // Each distinct passage label is measured once per redraw.
  std::map<std::string, VxTextSize> labels;
  for (const auto& slot : form) {
    if (!slot || !slot->GetPartModel()) continue;
    for (const auto& placement : slot->GetPartModel()->GetPlacements()) {
      if (!placement || !placement->GetPassage()) continue;
      const std::string text = PassageLabel(*placement->GetPassage());
      if (!labels.contains(text)) labels.emplace(text, mMeasure(text, kPassageLabelSize));
    }
  }

  // Comparing passages rather than placements lets every placement of the selected passage turn
  // white, while the red frame goes to the selected placement alone.
  const std::shared_ptr<VxPassage> selectedPassage =
      mSelectedPlacement ? mSelectedPlacement->GetPassage() : std::shared_ptr<VxPassage>();
  std::int64_t start = 0;
  for (const auto& slot : form) {
    if (!slot || !slot->GetPartModel()) continue;
    const VxPartModel& part = *slot->GetPartModel();
    const std::int64_t length = part.GetLengthInMeasures();
    const std::int64_t left = step * start;
    const std::int64_t right = step * (start + length);
    mMainLayer.push_back(VxFillItem(VxVerticalLine(left, mBottomEdge, top, 1), kWhite));
    mMainLayer.push_back(VxFillItem(VxVerticalLine(right, mBottomEdge, top, 1), kWhite));
    const std::int64_t partBottom = top - rowHeight;
    const std::int64_t width = step * length;
    const bool slotSelected = slot == mSelectedSlot;
    // The inset of 2 pixels keeps the border lines visible: 4 measures from x = 0 give a block at
    // x = 2 that is 196 wide. A part of length 0 gives a negative width, which the painter skips.
    const VxCanvasBox block{left + 2, partBottom + 2, width - 4, rowHeight - 4};
    const VxRgba blockColour = slotSelected ? kWhite : kSlotBlock;
    mMainLayer.push_back(VxFillItem(block, blockColour));
    // Labels are drawn whole at their own size: a name wider than its block runs on until a later block
    // paints over it.
    const VxTextSize nameSize = mMeasure(part.GetName(), kPartLabelSize);
    mMainLayer.push_back(
        VxTextItem({left + 4, partBottom + (rowHeight - nameSize.height) / 2, nameSize.width, nameSize.height},
                   part.GetName(), kPartLabelSize, VxTintedColour(kLabelText, blockColour)));
    if (slotSelected) {
      // Covers the track rows under the selected slot and is added before its passages, so their
      // blocks are not dimmed.
      mMainLayer.push_back(VxFillItem({left + 2, mBottomEdge, width - 4, top - mBottomEdge - rowHeight}, kShade));
    }

    for (const auto& placement : part.GetPlacements()) {
      if (!placement || !placement->GetPassage()) continue;
      const std::shared_ptr<VxPassage>& passage = placement->GetPassage();
      const std::int64_t track = passage->GetTrackNumber();
      // No row and no colour for a track number outside 0..15.
      if (track < 0 || track >= kTrackRows) continue;
      const std::int64_t passageLeft = step * (start + placement->GetOffset());
      const std::int64_t bottom = top - rowHeight - rowHeight * (track + 1);
      const std::int64_t passageWidth = step * passage->GetLengthInMeasures();
      const std::shared_ptr<VxLane> lane = mSong->GetTrackByNumber(track);
      // A track number without a lane counts as not muted.
      const bool muted = lane && lane->IsMuted();
      VxRgba colour;
      if (selectedPassage && selectedPassage == passage) {
        if (placement == mSelectedPlacement) {
          // The frame is a filled box 1 pixel larger than the cell on each side. The block painted
          // over it is inset by 2, which leaves a red border 3 pixels wide.
          mMainLayer.push_back(VxFillItem({passageLeft - 1, bottom - 1, passageWidth + 2, rowHeight + 2}, kRed));
        }
        colour = kWhite;
      } else {
        const auto& palette = VX_TRACK_COLOURS[static_cast<std::size_t>(track)];
        colour = {palette[0], palette[1], palette[2], muted ? 0.3 : 1.0};
      }
      const VxCanvasBox passageBlock{passageLeft + 2, bottom + 2, passageWidth - 4, rowHeight - 4};
      mMainLayer.push_back(VxFillItem(passageBlock, colour));
      // A muted passage keeps its block, faint unless its passage is selected, but gets no label.
      if (muted) continue;
      const std::string text = PassageLabel(*passage);
      // The first pass visited the same placements, so the key is present and the lookup adds
      // nothing.
      const VxTextSize size = labels[text];
      mMainLayer.push_back(
          VxTextItem({passageLeft + 4, bottom + (rowHeight - size.height) / 2, size.width, size.height}, text,
                     kPassageLabelSize, VxTintedColour(kLabelText, colour)));
    }
    start += length;
  }
}

void VxArrangeGridModel::PrintStartX(std::int64_t aStartX, double /*aScale*/) const {
  // The cast matches %lld on platforms where int64_t is long. The flush makes the line appear at
  // once even when output is buffered.
  std::printf(" Start X = %lld\n", static_cast<long long>(aStartX));
  std::fflush(stdout);
}
