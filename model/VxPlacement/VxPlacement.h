// A placement: one passage put into a part model at an offset in whole measures (VX_SYNTH_ACCURACY
// ticks each) from the start of the part, with a fill state and a full flag for the composer's fill
// pass. Several placements may place one passage; a save pass keeps that sharing.
//
// Accessors (names do not describe the fields):
//   GetOneSegment                                   the passage (constructor and load only) "FF1"
//   GetPositionInt / SetMIDIInitOffset              offset in measures                      "OF1"
//   GetNeuronalAIPropagatio / SetMIDIInitialStatus  fill state (VX_SONGPART_...)            "FS1"
//   GetMultiply / SetMore                           full flag, not saved
// Saved map: "ID", "OF1", "FS1", ["FF1"].
#pragma once

#include <cstdint>
#include <memory>

#include "VxConstants.h"
#include "VxPassage.h"
#include "VxPersistable.h"

class VxPlacement : public VxPersistable {
 public:
  explicit VxPlacement(std::shared_ptr<VxPassage> aTestSequence = nullptr, bool aFull = false);

  // The placed passage itself, or null.
  const std::shared_ptr<VxPassage>& GetOneSegment() const { return mMenuCache; }
  std::int64_t GetPositionInt() const { return mAbsolutePt; }
  // The offset in measures: 0..VX_MEASURE_LIMIT, else std::out_of_range and nothing changes.
  void SetMIDIInitOffset(std::int64_t aSizeBars);
  std::int64_t GetNeuronalAIPropagatio() const { return mSegmentFillState; }
  // The fill state: VX_SONGPART_DOUBLE, VX_SONGPART_UNIQUE or VX_SONGPART_SINGLE, else
  // std::out_of_range and nothing changes.
  void SetMIDIInitialStatus(std::int64_t aMergeStatus);
  bool GetMultiply() const { return mNoFiller; }
  void SetMore(bool aFull) { mNoFiller = aFull; }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "OF1" (0..VX_MEASURE_LIMIT), "FS1" (a fill state) and "FF1" when present. A defect raises
  // VxLoadError and leaves the placement as it was. The full flag keeps its value.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::shared_ptr<VxPassage> mMenuCache;
  std::int64_t mAbsolutePt = 0;
  std::int64_t mSegmentFillState = VX_SONGPART_DOUBLE;
  bool mNoFiller;
};
