// A form slot: one entry of a song's form, in play order. It names the part model played at that
// point (shared: several slots may play one part model) and keeps beside it a copy of that part's type
// and variation number, taken when the slot was made, and an order number (-1 = not numbered).
//
// Saved keys: order number "OO1", part type "TT1" and variation number "MM1" (set by the constructor
// only), part model "SS1" (only when present).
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
  explicit VxFormSlot(std::int64_t aPartType = 0, std::int64_t aModelNumber = 0);

  std::int64_t GetOrderNumber() const { return mOrderNumber; }
  void SetOrderNumber(std::int64_t aOrderNumber) { mOrderNumber = aOrderNumber; }
  std::int64_t GetPartType() const { return mPartType; }
  std::int64_t GetModelNumber() const { return mModelNumber; }
  // The part model itself, or null.
  const std::shared_ptr<VxPartModel>& GetPartModel() const { return mPartModel; }
  // Makes the slot play aPartModel (null accepted); type and variation stay.
  void SetPartModel(std::shared_ptr<VxPartModel> aPartModel) { mPartModel = std::move(aPartModel); }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "OO1", "TT1", "MM1" and "SS1" when present. A defect raises VxLoadError and leaves the slot as
  // it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t mOrderNumber = -1;
  std::int64_t mPartType;
  std::int64_t mModelNumber;
  std::shared_ptr<VxPartModel> mPartModel;
};
