/*
 * Writes a form slot as keyed entries and reads it back.
 */
#include "VxFormSlot.h"

VxFormSlot::VxFormSlot(std::int64_t aPartType, std::int64_t aModelNumber)
    : mPartType(aPartType), mModelNumber(aModelNumber) {}

void VxFormSlot::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("OO1", mOrderNumber);
  aOut.Int("TT1", mPartType);
  aOut.Int("MM1", mModelNumber);
  if (mPartModel) aOut.Child("SS1", mPartModel);
}

int VxFormSlot::ReadSavedEntries(VxSavedReader& aIn) {
  // Everything is read into locals first, so an exception from a read leaves the members
  // untouched.
  const std::int64_t order = aIn.Int("OO1");
  const std::int64_t partType = aIn.Int("TT1");
  const std::int64_t variation = aIn.Int("MM1");
  std::shared_ptr<VxPartModel> part = mPartModel;
  // Without this key the slot keeps the part model it already holds.
  if (aIn.Has("SS1")) part = aIn.Child<VxPartModel>("SS1");
  mOrderNumber = order;
  mPartType = partType;
  mModelNumber = variation;
  mPartModel = std::move(part);
  return 0;
}
