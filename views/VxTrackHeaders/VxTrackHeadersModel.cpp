#include "VxTrackHeadersModel.h"

#include <string>

#include "VxLog.h"
#include "VxToolbox.h"

namespace {

constexpr VxRgba kBackground{0.05, 0.05, 0.05, 1.0};
constexpr VxRgba kSelected{1.0, 1.0, 1.0, 1.0};
constexpr VxRgba kLabelText{0.0, 0.0, 0.0, 1.0};
// The labels' font size in device-independent pixels (the canvases' text sizes are pixel sizes).
constexpr int kLabelSize = 16;
constexpr std::int64_t kRowCount = 17;
constexpr std::int64_t kTrackRows = 16;
const char* const kLogTag = "STRUCTURE";

}  // namespace

VxTrackHeadersModel::VxTrackHeadersModel() : mMeasure(VxEstimateTextSize) {}

void VxTrackHeadersModel::SetTextMeasure(VxTextMeasure aMeasure) {
  mMeasure = aMeasure ? std::move(aMeasure) : VxTextMeasure(VxEstimateTextSize);
}

void VxTrackHeadersModel::SetSong(std::shared_ptr<const VxTune> aSong) {
  mSong = std::move(aSong);
  mSelectedTrack.reset();
  Redraw();
}

void VxTrackHeadersModel::SetGeometry(std::int64_t aX, std::int64_t aY, std::int64_t aWidth, std::int64_t aHeight) {
  mLeft = aX;
  mBottom = aY;
  mWidth = aWidth;
  mHeight = aHeight;
  mRowAreaTop = aY + aHeight - VX_GRID_TOP_BAND_HEIGHT;
  mRowHeight = (aHeight - VX_GRID_TOP_BAND_HEIGHT) / kRowCount;
  Redraw();
}

void VxTrackHeadersModel::SelectTrack(std::shared_ptr<VxLane> aTrack) {
  if (aTrack == mSelectedTrack) return;
  mSelectedTrack = std::move(aTrack);
  Redraw();
}

void VxTrackHeadersModel::ClearSelection() {
  if (!mSelectedTrack) return;
  mSelectedTrack.reset();
  Redraw();
}

VxTrackHeaderHit VxTrackHeadersModel::HitTest(std::int64_t aX, std::int64_t aY) {
  if (!mSong) return VxTrackHeaderHit{};
  print_("Selected at " + std::to_string(aX) + ", " + std::to_string(aY) + ", track area", kLogTag);
  const std::int64_t rowHeight = mRowHeight;
  const std::int64_t top = mRowAreaTop;
  if (rowHeight > 0 && aY < top - rowHeight && aY > 0 && aX > 0 && aX < mWidth) {
    print_("User click on Track Header Area", kLogTag);
    const VxLaneList& tracks = mSong->GetTracks();
    const std::int64_t row = (top - rowHeight - aY) / rowHeight;
    print_("Track Number : " + std::to_string(row), kLogTag);
    if (row < static_cast<std::int64_t>(tracks.size())) {
      VxTrackHeaderHit hit;
      hit.kind = VX_HIT_TRACK_HEADER;
      hit.track = tracks[static_cast<std::size_t>(row)];
      SelectTrack(hit.track);
      return hit;
    }
    if (row < kTrackRows) {
      ClearSelection();
      VxTrackHeaderHit hit;
      hit.kind = VX_HIT_BELOW_LAST_TRACK;
      return hit;
    }
  }
  ClearSelection();
  VxTrackHeaderHit nothing;
  nothing.kind = 0;
  return nothing;
}

void VxTrackHeadersModel::Redraw() {
  mMainLayer.clear();
  mMainLayer.push_back(VxFillItem({mLeft, mBottom, mWidth, mHeight}, kBackground));
  // A column too low for its rows shows only its background.
  if (mSong && mRowHeight > 0) {
    const std::int64_t rowHeight = mRowHeight;
    for (const auto& track : mSong->GetTracks()) {
      if (!track) continue;
      const std::int64_t number = track->GetTrackNumber();
      // Only the sixteen rows (and colours) of track numbers 0..15 exist.
      if (number < 0 || number >= kTrackRows) continue;
      const std::int64_t bottom = mRowAreaTop - rowHeight - rowHeight * (number + 1);
      VxRgba colour = kSelected;
      if (track != mSelectedTrack) {
        const auto& palette = VX_TRACK_COLOURS[static_cast<std::size_t>(number)];
        colour = {palette[0], palette[1], palette[2], track->IsMuted() ? 0.4 : 1.0};
      }
      const VxCanvasBox box{mLeft + 2, bottom + 2, mWidth - 4, rowHeight - 4};
      mMainLayer.push_back(VxFillItem(box, colour));
      const auto& instrument = track->GetInstrumentRef();
      const std::string label =
          track->GetName() + "\n" + GetPathFileName(instrument ? instrument->GetName() : std::string());
      // The label keeps its natural size, unclipped: a long one runs past the box's right end, and one
      // taller than its row (the two lines in a low row) stays centred on it and overlaps its neighbours.
      // Its offset from the row's bottom is truncated toward zero, also when it is negative.
      const VxTextSize size = mMeasure(label, kLabelSize);
      mMainLayer.push_back(VxTextItem({mLeft + 4, bottom + (rowHeight - size.height) / 2, size.width, size.height},
                                      label, kLabelSize, VxTintedColour(kLabelText, colour)));
    }
  }
  if (mRepaintListener) mRepaintListener({true, {}});
}
