#include "VxFormSlot.h"

VxFormSlot::VxFormSlot(std::int64_t aCodeID, std::int64_t aTemplate) : mTrModel(aCodeID), mEventChainI(aTemplate) {}

VxJson VxFormSlot::LoadObjSettings() {
  VxJson map = VxPersistable::LoadObjSettings();
  if (IsBackReference(map)) return map;
  map["OO1"] = nCompleteOrder;
  map["TT1"] = mTrModel;
  map["MM1"] = mEventChainI;
  if (mFinalOffsetTicks) map["SS1"] = mFinalOffsetTicks->LoadObjSettings();
  return map;
}

int VxFormSlot::JoinToProject(int aJunction, VxObjectTable& aEventTable, const VxJson& aTrnsltdStr) {
  const int status = VxPersistable::JoinToProject(aJunction, aEventTable, aTrnsltdStr);
  if (status > 0) return status;
  const std::int64_t order = ReadJsonInt(aTrnsltdStr, "OO1");
  const std::int64_t partType = ReadJsonInt(aTrnsltdStr, "TT1");
  const std::int64_t variation = ReadJsonInt(aTrnsltdStr, "MM1");
  std::shared_ptr<VxPartModel> part = mFinalOffsetTicks;
  if (aTrnsltdStr.contains("SS1")) {
    part = LoadChild<VxPartModel>(aJunction, aEventTable, NeedJsonKey(aTrnsltdStr, "SS1"));
  }
  nCompleteOrder = order;
  mTrModel = partType;
  mEventChainI = variation;
  mFinalOffsetTicks = std::move(part);
  return 0;
}
