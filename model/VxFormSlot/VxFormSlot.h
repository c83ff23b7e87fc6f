// A form slot: one entry of a song's form, in play order. It names the part model played at that
// point (shared: several slots may play one part model) and keeps beside it a copy of that part's type
// and variation number, taken when the slot was made, and an order number (-1 = not numbered).
//
// Accessors:
//   GetFirstOrderPasskey / SetExtendedNonceCode  order number      "OO1"
//   GetNextInt                                   part type         "TT1" (constructor only)
//   GetVariationRef                              variation number  "MM1" (constructor only)
//   GetThisModel / SetSongPartRef                the part model    "SS1" (only when present)
// Saved map: "ID", "OO1", "TT1", "MM1", ["SS1"].
#pragma once

#include <cstdint>
#include <memory>

#include "VxConstants.h"
#include "VxPartModel.h"
#include "VxPersistable.h"

class VxFormSlot : public VxPersistable {
 public:
  // Part type and variation number.
  explicit VxFormSlot(std::int64_t aCodeID = 0, std::int64_t aTemplate = 0);

  std::int64_t GetFirstOrderPasskey() const { return nCompleteOrder; }
  void SetExtendedNonceCode(std::int64_t aDisorder) { nCompleteOrder = aDisorder; }
  std::int64_t GetNextInt() const { return mTrModel; }
  std::int64_t GetVariationRef() const { return mEventChainI; }
  // The part model itself, or null.
  const std::shared_ptr<VxPartModel>& GetThisModel() const { return mFinalOffsetTicks; }
  // Makes the slot play aUseSongPart (null accepted); type and variation stay.
  void SetSongPartRef(std::shared_ptr<VxPartModel> aUseSongPart) { mFinalOffsetTicks = std::move(aUseSongPart); }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "OO1", "TT1", "MM1" and "SS1" when present. A defect raises VxLoadError and leaves the slot as
  // it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t nCompleteOrder = -1;
  std::int64_t mTrModel;
  std::int64_t mEventChainI;
  std::shared_ptr<VxPartModel> mFinalOffsetTicks;
};
