#include "VxPlacement.h"

#include <stdexcept>

VxPlacement::VxPlacement(std::shared_ptr<VxPassage> aPassage, bool aFull)
    : mPassage(std::move(aPassage)), mFull(aFull) {}

void VxPlacement::SetOffset(std::int64_t aOffset) {
  if (aOffset < 0 || aOffset > VX_MEASURE_LIMIT) throw std::out_of_range("aOffset out of range");
  mOffset = aOffset;
}

void VxPlacement::SetFillState(std::int64_t aFillState) {
  if (aFillState < VX_FILL_PLAIN || aFillState > VX_FILL_REPEAT) {
    throw std::out_of_range("aFillState out of range");
  }
  mFillState = aFillState;
}

VxJson VxPlacement::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  map["OF1"] = mOffset;
  map["FS1"] = mFillState;
  if (mPassage) map["FF1"] = mPassage->SaveToMap();
  return map;
}

int VxPlacement::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  const std::int64_t offset = VxReadRangedInt(aMap, "OF1", 0, VX_MEASURE_LIMIT);
  const std::int64_t fillState = VxReadRangedInt(aMap, "FS1", VX_FILL_PLAIN, VX_FILL_REPEAT);
  std::shared_ptr<VxPassage> passage = mPassage;
  if (aMap.contains("FF1")) {
    passage = LoadChild<VxPassage>(aFormatVersion, aObjectTable, NeedJsonKey(aMap, "FF1"));
  }
  mOffset = offset;
  mFillState = fillState;
  mPassage = std::move(passage);
  return 0;
}
