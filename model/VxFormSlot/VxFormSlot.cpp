#include "VxFormSlot.h"

VxFormSlot::VxFormSlot(std::int64_t aPartType, std::int64_t aModelNumber) : mPartType(aPartType), mModelNumber(aModelNumber) {}

VxJson VxFormSlot::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  map["OO1"] = mOrderNumber;
  map["TT1"] = mPartType;
  map["MM1"] = mModelNumber;
  if (mPartModel) map["SS1"] = mPartModel->SaveToMap();
  return map;
}

int VxFormSlot::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  const std::int64_t order = ReadJsonInt(aMap, "OO1");
  const std::int64_t partType = ReadJsonInt(aMap, "TT1");
  const std::int64_t variation = ReadJsonInt(aMap, "MM1");
  std::shared_ptr<VxPartModel> part = mPartModel;
  if (aMap.contains("SS1")) {
    part = LoadChild<VxPartModel>(aFormatVersion, aObjectTable, NeedJsonKey(aMap, "SS1"));
  }
  mOrderNumber = order;
  mPartType = partType;
  mModelNumber = variation;
  mPartModel = std::move(part);
  return 0;
}
