// The track-header column without its widget: the song whose tracks it shows, the selected track, the
// geometry, the hit-test and the drawing layer (VxCanvasItems.h) that the widget VxTrackHeaders paints.
//
// The column stands left of the arrangement grid with the same header strip of 30 pixels
// (VX_GRID_TOP_BAND_HEIGHT) and the same row height (height less 30, divided by 17, truncated), so that
// the two, laid out side by side at equal height, have aligned rows: below the strip one empty band
// (beside the grid's part row), then the row of track n (n = 0..15) from T - h * (n + 2) to
// T - h * (n + 1), T being the top edge less 30. Each track shows a box in its colour with its name and,
// on a second line, the last part of its instrument's name (after the last backslash), in black at 16
// device-independent pixels and its natural size, 4 pixels from the left edge and centred on the row: a
// long label runs past the box's right end, and a label taller than its row overlaps its neighbours (the
// widget's own edge is where its painting ends). The selected track is white, a muted one dimmed, its
// label too.
//
// Coordinates: whole pixels, x to the right, y UPWARDS; the hit-test takes points relative to the
// column's lower-left corner (the widget gives its own: position (0, 0)). The model reads the song's
// track list afresh at every redraw and hit-test and never changes the song. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "VxCanvasItems.h"
#include "VxConstants.h"
#include "VxLane.h"
#include "VxTune.h"

// What a press on the column hit.
//   kind absent: no song is shown (nothing was changed);
//   0: nothing, outside the track rows (the selection was cleared);
//   VX_HIT_TRACK_HEADER (4): the row of an existing track, now selected: track;
//   VX_HIT_BELOW_LAST_TRACK (5): a row below the last track (the selection was cleared).
struct VxTrackHeaderHit {
  std::optional<int> kind;
  std::shared_ptr<VxLane> track;

  // A track was hit and selected.
  bool Selected() const { return track != nullptr; }
};

class VxTrackHeadersModel {
 public:
  VxTrackHeadersModel();

  // Shows the tracks of the song (or none); clears the selection and redraws.
  void SetSong(std::shared_ptr<const VxTune> aSong);
  const std::shared_ptr<const VxTune>& Song() const { return mSong; }
  // Rebuilds the layer (after a track's settings, its mute flag or the track list changed).
  void Redraw();

  // The column's lower-left corner and size (after every move or resize); redraws.
  void SetGeometry(std::int64_t aX, std::int64_t aY, std::int64_t aWidth, std::int64_t aHeight);
  std::int64_t RowHeight() const { return mRowHeight; }
  std::int64_t RowAreaTop() const { return mRowAreaTop; }
  std::int64_t Width() const { return mWidth; }

  // Selects the track; redraws only when the selection changes.
  void SelectTrack(std::shared_ptr<VxLane> aTrack);
  // Clears the selection; redraws only when a track was selected.
  void ClearSelection();
  const std::shared_ptr<VxLane>& SelectedTrack() const { return mSelectedTrack; }

  // What lies under the point (relative to the column's lower-left corner); selects the track hit or
  // clears the selection (see VxTrackHeaderHit). A point on the edge of the row area is outside it; a
  // point on the line between two rows belongs to the lower one. A column too low for its rows (less
  // than 47 pixels) answers nothing.
  VxTrackHeaderHit HitTest(std::int64_t aX, std::int64_t aY);

  const VxCanvasLayer& MainLayer() const { return mMainLayer; }
  void SetTextMeasure(VxTextMeasure aMeasure);
  void SetRepaintListener(VxRepaintListener aListener) { mRepaintListener = std::move(aListener); }

 private:
  std::shared_ptr<const VxTune> mSong;
  std::shared_ptr<VxLane> mSelectedTrack;
  std::int64_t mLeft = 0;
  std::int64_t mBottom = 0;
  std::int64_t mWidth = 0;
  std::int64_t mHeight = 0;
  std::int64_t mRowHeight = 0;
  std::int64_t mRowAreaTop = 0;

  VxCanvasLayer mMainLayer;
  VxTextMeasure mMeasure;
  VxRepaintListener mRepaintListener;
};
