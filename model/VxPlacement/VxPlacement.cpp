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

VxJson VxPlacement::LoadObjSettings() {
  VxJson map = VxPersistable::LoadObjSettings();
  if (IsBackReference(map)) return map;
  map["OF1"] = mAbsolutePt;
  map["FS1"] = mSegmentFillState;
  if (mMenuCache) map["FF1"] = mMenuCache->LoadObjSettings();
  return map;
}

int VxPlacement::JoinToProject(int aJunction, VxObjectTable& aEventTable, const VxJson& aTrnsltdStr) {
  const int status = VxPersistable::JoinToProject(aJunction, aEventTable, aTrnsltdStr);
  if (status > 0) return status;
  const std::int64_t offset = VxReadRangedInt(aTrnsltdStr, "OF1", 0, VX_MEASURE_LIMIT);
  const std::int64_t fillState = VxReadRangedInt(aTrnsltdStr, "FS1", VX_SONGPART_DOUBLE, VX_SONGPART_SINGLE);
  std::shared_ptr<VxPassage> passage = mMenuCache;
  if (aTrnsltdStr.contains("FF1")) {
    passage = LoadChild<VxPassage>(aJunction, aEventTable, NeedJsonKey(aTrnsltdStr, "FF1"));
  }
  mAbsolutePt = offset;
  mSegmentFillState = fillState;
  mMenuCache = std::move(passage);
  return 0;
}
