/*
 * Guards offset and fill state with the same bounds in the setters and in the load, so a saved
 * placement reads back within them.
 */
#include "VxPlacement.h"

#include <stdexcept>

VxPlacement::VxPlacement(std::shared_ptr<VxPassage> aPassage, bool aFull)
    : mPassage(std::move(aPassage)), mFull(aFull) {}

void VxPlacement::SetOffset(std::int64_t aOffset) {
  if (aOffset < 0 || aOffset > VX_MEASURE_LIMIT) throw std::out_of_range("aOffset out of range");
  mOffset = aOffset;
}

void VxPlacement::SetFillState(std::int64_t aFillState) {
  // A plain range test suffices only while the fill states have consecutive values.
  if (aFillState < VX_FILL_PLAIN || aFillState > VX_FILL_REPEAT) {
    throw std::out_of_range("aFillState out of range");
  }
  mFillState = aFillState;
}

void VxPlacement::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("OF1", mOffset);
  aOut.Int("FS1", mFillState);
  if (mPassage) aOut.Child("FF1", mPassage);
}

int VxPlacement::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t offset = aIn.RangedInt("OF1", 0, VX_MEASURE_LIMIT);
  const std::int64_t fillState = aIn.RangedInt("FS1", VX_FILL_PLAIN, VX_FILL_REPEAT);
  // The writer omits "FF1" for a null passage; a load without that key keeps the passage already
  // held.
  std::shared_ptr<VxPassage> passage = mPassage;
  if (aIn.Has("FF1")) passage = aIn.Child<VxPassage>("FF1");
  mOffset = offset;
  mFillState = fillState;
  mPassage = std::move(passage);
  return 0;
}
