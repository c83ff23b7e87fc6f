// A placement: one passage put into a part model at an offset in whole measures (VX_TICKS_PER_MEASURE
// ticks each) from the start of the part, with a fill state and a full flag for the composer's fill
// pass. Several placements may place one passage; a save pass keeps that sharing.
//
// Saved keys: passage "FF1" (constructor and load only), offset in measures "OF1", fill state "FS1"
// (VX_FILL_...); the full flag is not saved.
// Saved map: "ID", "OF1", "FS1", ["FF1"].
#pragma once

#include <cstdint>
#include <memory>

#include "VxConstants.h"
#include "VxPassage.h"
#include "VxPersistable.h"

class VxPlacement : public VxPersistable {
 public:
  explicit VxPlacement(std::shared_ptr<VxPassage> aPassage = nullptr, bool aFull = false);

  // The placed passage itself, or null.
  const std::shared_ptr<VxPassage>& GetPassage() const { return mPassage; }
  std::int64_t GetOffset() const { return mOffset; }
  // The offset in measures: 0..VX_MEASURE_LIMIT, else std::out_of_range and nothing changes.
  void SetOffset(std::int64_t aOffset);
  std::int64_t GetFillState() const { return mFillState; }
  // The fill state: VX_FILL_PLAIN, VX_FILL_FIRST or VX_FILL_REPEAT, else
  // std::out_of_range and nothing changes.
  void SetFillState(std::int64_t aFillState);
  bool IsFull() const { return mFull; }
  void SetFull(bool aFull) { mFull = aFull; }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "OF1" (0..VX_MEASURE_LIMIT), "FS1" (a fill state) and "FF1" when present. A defect raises
  // VxLoadError and leaves the placement as it was. The full flag keeps its value.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::shared_ptr<VxPassage> mPassage;
  std::int64_t mOffset = 0;
  std::int64_t mFillState = VX_FILL_PLAIN;
  bool mFull;
};
