// The arrangement grid without its widget: the song shown, the geometry, the one selection (a song-form
// slot, a placed passage or a track), the hit-test, the playhead and the two drawing layers
// (VxCanvasItems.h) that the widget VxArrangeGrid paints.
//
// The grid shows the song form as a timeline, 50 pixels (VX_GRID_MEASURE_WIDTH) per measure from x = 0:
// the slots in play order, each as wide as its part. From the top: a header strip of 30 pixels
// (VX_GRID_TOP_BAND_HEIGHT) that holds the playhead marker, the part row (one block per slot), then one
// row per track number 0..15 with a block per placed passage. The row height h is the height less 30,
// divided by 17 and truncated towards zero. With T the top of the row area (the top edge less 30): the
// part row spans T - h .. T, the row of track n spans T - h * (n + 2) .. T - h * (n + 1).
//
// Coordinates: whole pixels, x to the right, y UPWARDS, in the space in which the grid's position is
// given (the widget gives its own: position (0, 0)). The model reads the song afresh at every redraw and
// hit-test and never changes it; it keeps no copy of its structure, so an edit needs only Redraw.
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "VxCanvasItems.h"
#include "VxConstants.h"
#include "VxFormSlot.h"
#include "VxLane.h"
#include "VxPlacement.h"
#include "VxTune.h"

// What a press on the grid hit.
//   kind absent: no song is shown (nothing was changed);
//   0: nothing (the selection was cleared);
//   VX_HIT_GRID_EMPTY_CELL (1): an empty cell of an existing track under a slot (the selection was
//      cleared): track = the row index (0 = first track row), part = the slot under the point;
//   VX_HIT_GRID_SONG_PART (2): a slot in the part row, now selected: slot;
//   VX_HIT_GRID_PASSAGE (3): a placed passage, now selected: placement, track = the passage's track
//      number, part = the slot that holds the placement.
struct VxGridHit {
  std::optional<int> kind;
  std::shared_ptr<VxFormSlot> slot;
  std::shared_ptr<VxPlacement> placement;
  std::optional<std::int64_t> track;
  std::shared_ptr<VxFormSlot> part;

  // A slot or a placement was hit and selected.
  bool Selected() const { return slot != nullptr || placement != nullptr; }
};

class VxArrangeGridModel {
 public:
  VxArrangeGridModel();

  // ---- Song ----

  // Shows the song (or none): the playhead goes back to tick 0, the selection is cleared, redraws. The
  // last hit stays until the next hit-test.
  void SetSong(std::shared_ptr<const VxTune> aSong);
  const std::shared_ptr<const VxTune>& Song() const { return mSong; }
  // Rebuilds both layers from the song (after an edit of the form, the parts or the tracks).
  void Redraw();
  // Writes " Start X = <x>" to standard output (not to the log's channels); the scale fraction is
  // taken and not used, nothing changes and nothing is redrawn.
  void PrintStartX(std::int64_t aStartX, double aScale) const;

  // ---- Geometry ----

  // The grid's lower-left corner and size (after every move or resize): recomputes the row height and
  // the edges, logs the tick scale and redraws.
  void SetGeometry(std::int64_t aX, std::int64_t aY, std::int64_t aWidth, std::int64_t aHeight);
  std::int64_t RowHeight() const { return mRowHeight; }
  std::int64_t PixelsPerMeasure() const { return mPixelsPerMeasure; }
  double PixelsPerTick() const { return mPixelsPerTick; }
  std::int64_t LeftEdge() const { return mLeftEdge; }
  std::int64_t RightEdge() const { return mRightEdge; }
  std::int64_t BottomEdge() const { return mBottomEdge; }
  std::int64_t RowAreaTop() const { return mRowAreaTop; }
  std::int64_t HeaderStripBottom() const { return mHeaderStripBottom; }
  std::int64_t TopEdge() const { return mTopEdge; }
  // The width that shows the whole song form (its length in measures x 50), or -1 without a song.
  std::int64_t WantedWidth() const;

  // ---- Selection (each setter clears the other two and redraws) ----

  void SelectSlot(std::shared_ptr<VxFormSlot> aSlot);
  void SelectPlacement(std::shared_ptr<VxPlacement> aPlacement);
  void SelectTrack(std::shared_ptr<VxLane> aTrack);
  void ClearSelection();
  const std::shared_ptr<VxFormSlot>& SelectedSlot() const { return mSelectedSlot; }
  const std::shared_ptr<VxPlacement>& SelectedPlacement() const { return mSelectedPlacement; }
  const std::shared_ptr<VxLane>& SelectedTrack() const { return mSelectedTrack; }

  // ---- Hit-test ----

  // What lies under the point (grid coordinates); selects it or clears the selection (see VxGridHit)
  // and keeps the answer as LastHit (except the no-song answer). A point on an edge hits nothing there.
  // A grid too low for its rows (less than 47 pixels) answers nothing.
  VxGridHit HitTest(std::int64_t aX, std::int64_t aY);
  const VxGridHit& LastHit() const { return mLastHit; }

  // ---- Playhead ----

  // Moves the playhead to the song tick and repaints only its strip; nothing when unchanged.
  void MovePlayhead(std::int64_t aTick);
  std::int64_t PlayheadTick() const { return mPlayheadTick; }
  // x of the playhead at a tick: trunc(tick x 0.0125).
  std::int64_t PlayheadColumn(std::int64_t aTick) const;
  // Rebuilds only the playhead layer.
  void RedrawPlayhead();

  // ---- Drawing ----

  const VxCanvasLayer& MainLayer() const { return mMainLayer; }
  const VxCanvasLayer& PlayheadLayer() const { return mPlayheadLayer; }
  void SetTextMeasure(VxTextMeasure aMeasure);
  void SetRepaintListener(VxRepaintListener aListener) { mRepaintListener = std::move(aListener); }
  // Told at each redraw with a song the width that shows the whole song (the widget takes it as its
  // minimum width).
  void SetWidthListener(std::function<void(std::int64_t)> aListener) { mWidthListener = std::move(aListener); }

 private:
  void DrawParts();
  void Repaint(const VxRepaintRequest& aRequest);
  VxGridHit Keep(VxGridHit aHit);

  std::shared_ptr<const VxTune> mSong;
  std::int64_t mPlayheadTick = 0;
  std::shared_ptr<VxFormSlot> mSelectedSlot;
  std::shared_ptr<VxPlacement> mSelectedPlacement;
  std::shared_ptr<VxLane> mSelectedTrack;
  VxGridHit mLastHit;
  std::int64_t mRowHeight = 0;
  std::int64_t mPixelsPerMeasure = 0;
  double mPixelsPerTick = 0.0;
  std::int64_t mLeftEdge = 0;
  std::int64_t mRightEdge = 0;
  std::int64_t mBottomEdge = 0;
  std::int64_t mRowAreaTop = 0;
  std::int64_t mHeaderStripBottom = 0;
  std::int64_t mTopEdge = 0;
  std::int64_t mWidth = 0;
  std::int64_t mHeight = 0;

  VxCanvasLayer mMainLayer;
  VxCanvasLayer mPlayheadLayer;
  VxTextMeasure mMeasure;
  VxRepaintListener mRepaintListener;
  std::function<void(std::int64_t)> mWidthListener;
};
