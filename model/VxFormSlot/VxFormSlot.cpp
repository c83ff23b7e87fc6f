#include "VxFormSlot.h"

VxFormSlot::VxFormSlot(std::int64_t aCodeID, std::int64_t aTemplate) : mTrModel(aCodeID), mEventChainI(aTemplate) {}

void VxFormSlot::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("OO1", nCompleteOrder);
  aOut.Int("TT1", mTrModel);
  aOut.Int("MM1", mEventChainI);
  if (mFinalOffsetTicks) aOut.Child("SS1", mFinalOffsetTicks);
}

int VxFormSlot::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t order = aIn.Int("OO1");
  const std::int64_t partType = aIn.Int("TT1");
  const std::int64_t variation = aIn.Int("MM1");
  std::shared_ptr<VxPartModel> part = mFinalOffsetTicks;
  if (aIn.Has("SS1")) part = aIn.Child<VxPartModel>("SS1");
  nCompleteOrder = order;
  mTrModel = partType;
  mEventChainI = variation;
  mFinalOffsetTicks = std::move(part);
  return 0;
}
