#include "VxPlacement.h"

#include <stdexcept>

VxPlacement::VxPlacement(std::shared_ptr<VxPassage> aTestSequence, bool aFull)
    : mMenuCache(std::move(aTestSequence)), mNoFiller(aFull) {}

void VxPlacement::SetMIDIInitOffset(std::int64_t aSizeBars) {
  if (aSizeBars < 0 || aSizeBars > VX_MEASURE_LIMIT) throw std::out_of_range("aSizeBars out of range");
  mAbsolutePt = aSizeBars;
}

void VxPlacement::SetMIDIInitialStatus(std::int64_t aMergeStatus) {
  if (aMergeStatus < VX_SONGPART_DOUBLE || aMergeStatus > VX_SONGPART_SINGLE) {
    throw std::out_of_range("aMergeStatus out of range");
  }
  mSegmentFillState = aMergeStatus;
}

void VxPlacement::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("OF1", mAbsolutePt);
  aOut.Int("FS1", mSegmentFillState);
  if (mMenuCache) aOut.Child("FF1", mMenuCache);
}

int VxPlacement::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t offset = aIn.RangedInt("OF1", 0, VX_MEASURE_LIMIT);
  const std::int64_t fillState = aIn.RangedInt("FS1", VX_SONGPART_DOUBLE, VX_SONGPART_SINGLE);
  std::shared_ptr<VxPassage> passage = mMenuCache;
  if (aIn.Has("FF1")) passage = aIn.Child<VxPassage>("FF1");
  mAbsolutePt = offset;
  mSegmentFillState = fillState;
  mMenuCache = std::move(passage);
  return 0;
}
