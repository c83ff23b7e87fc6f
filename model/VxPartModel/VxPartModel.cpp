/*
 * Arranges the placements of one part along their tracks and saves or loads them. Layout questions
 * are answered by scanning the one unsorted list and filtering by track number, so there is no
 * cached end to keep in step. Track numbers and lengths come from the shared passages at the time
 * of each call. Place and DuplicatePlacement first test every new offset and only then write,
 * because a placement moved halfway through could not be put back. MovePlacement shifts nothing
 * but its own placement and answers false where the other two throw.
 */
#include "VxPartModel.h"

#include <algorithm>
#include <stdexcept>

namespace {

// True when aPlacement's passage lies on track aTrack.
bool OnTrack(const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aTrack) {
  // The tests run in this order so that neither a null entry nor a missing passage is
  // dereferenced. After a true answer, callers read GetPassage() without testing it again.
  return aPlacement && aPlacement->GetPassage() && aPlacement->GetPassage()->GetTrackNumber() == aTrack;
}

// The passage of a placement that is to be laid out; refuses a missing placement or passage.
const VxPassage& NeedPassage(const std::shared_ptr<VxPlacement>& aPlacement, const char* aName) {
  // The result is a borrowed reference, good only while something still owns the passage; the
  // placement handed in does so during the call.
  if (!aPlacement) throw std::invalid_argument(std::string(aName) + " is missing");
  if (!aPlacement->GetPassage()) throw std::invalid_argument(std::string(aName) + " places no passage");
  return *aPlacement->GetPassage();
}

// Both 0 and VX_MEASURE_LIMIT are accepted. Only the start is tested, so the end of a passage may
// lie past the limit.
void CheckOffset(std::int64_t aOffset) {
  if (aOffset < 0 || aOffset > VX_MEASURE_LIMIT) throw std::out_of_range("a placement offset would leave its range");
}

}  // namespace

VxPartModel::VxPartModel(std::int64_t aPartType, std::int64_t aModelNumber, const std::string& aName)
    : mPartType(aPartType), mModelNumber(aModelNumber), mName(aName) {}

bool VxPartModel::HasNotes() const {
  for (const auto& placement : mPlacements) {
    // A null entry is passed over, while a placement without a passage ends the scan with false.
    if (!placement) continue;
    const auto& passage = placement->GetPassage();
    if (!passage || !passage->HasNotes()) return false;
  }
  return true;
}

// The last entry need not end last, so all are compared: offset 4 with length 4 ends at 8, offset
// 2 with length 8 ends at 10, and the answer is 10.
std::int64_t VxPartModel::GetLengthInMeasures() const {
  std::int64_t length = 0;
  for (const auto& placement : mPlacements) {
    if (!placement || !placement->GetPassage()) continue;
    const std::int64_t end = placement->GetPassage()->GetLengthInMeasures() + placement->GetOffset();
    if (end > length) length = end;
  }
  return length;
}

std::int64_t VxPartModel::GetTrackEnd(std::int64_t aTrackNumber) const {
  std::int64_t trackEnd = 0;
  for (const auto& placement : mPlacements) {
    if (!OnTrack(placement, aTrackNumber)) continue;
    const std::int64_t end = placement->GetOffset() + placement->GetPassage()->GetLengthInMeasures();
    if (end > trackEnd) trackEnd = end;
  }
  return trackEnd;
}

void VxPartModel::Place(const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aOffset) {
  const VxPassage& passage = NeedPassage(aPlacement, "aPlacement");
  const std::int64_t track = passage.GetTrackNumber();
  std::int64_t offset = 0;
  if (aOffset < 0) {
    offset = GetTrackEnd(track);
    // The track's end can itself lie past the limit when its last passage starts close to it, so
    // this derived offset is tested too.
    CheckOffset(offset);
  } else {
    CheckOffset(aOffset);
    offset = aOffset;
    const std::int64_t end = aOffset + passage.GetLengthInMeasures();
    // Starting from end lets "no hit" be the same value as end. Placing length 4 at 2 among starts
    // 0, 4 and 8 gives end 6 and firstHit 4, so push is 2 and the starts become 0, 6 and 10. A
    // start exactly at end is no hit.
    std::int64_t firstHit = end;
    for (const auto& placement : mPlacements) {
      if (!OnTrack(placement, track)) continue;
      const std::int64_t start = placement->GetOffset();
      if (start < firstHit && start >= aOffset) firstHit = start;
    }
    if (firstHit < end) {
      const std::int64_t push = end - firstHit;
      // Check every move first, so that a refused push changes nothing.
      for (const auto& placement : mPlacements) {
        if (OnTrack(placement, track) && placement->GetOffset() >= aOffset) {
          CheckOffset(placement->GetOffset() + push);
        }
      }
      // The condition must match the checking pass above, or an offset could be written that was
      // never tested.
      for (const auto& placement : mPlacements) {
        if (OnTrack(placement, track) && placement->GetOffset() >= aOffset) {
          placement->SetOffset(placement->GetOffset() + push);
        }
      }
    }
  }
  // The new placement is set and listed last, so the scans above neither count nor push it.
  aPlacement->SetOffset(offset);
  mPlacements.push_back(aPlacement);
}

// Compares pointers, not contents. A null aPassage matches the placements that have no passage;
// null list entries stay.
void VxPartModel::RemovePassagePlacements(const std::shared_ptr<VxPassage>& aPassage) {
  std::erase_if(mPlacements, [&](const std::shared_ptr<VxPlacement>& aPlacement) {
    return aPlacement && aPlacement->GetPassage() == aPassage;
  });
}

// A placement that is not in the list leaves it unchanged, and if the same object is listed twice
// the later entry remains.
void VxPartModel::RemovePlacement(const std::shared_ptr<VxPlacement>& aPlacement) {
  const auto it = std::find(mPlacements.begin(), mPlacements.end(), aPlacement);
  if (it != mPlacements.end()) mPlacements.erase(it);
}

void VxPartModel::DuplicatePlacement(const std::shared_ptr<VxPlacement>& aPlacement) {
  const VxPassage& passage = NeedPassage(aPlacement, "aPlacement");
  const std::int64_t start = aPlacement->GetOffset();
  const std::int64_t length = passage.GetLengthInMeasures();
  const std::int64_t track = passage.GetTrackNumber();
  CheckOffset(start + length);
  for (const auto& placement : mPlacements) {
    // Strictly greater keeps the original, and whatever starts together with it, in place.
    // Duplicating length 4 at offset 4 puts the copy at 8 and moves a neighbour from 8 to 12.
    if (OnTrack(placement, track) && placement->GetOffset() > start) {
      CheckOffset(placement->GetOffset() + length);
    }
  }
  // Made before the neighbours move, so a failed allocation changes nothing. It joins the list
  // only after the loop, which would otherwise push it as well, since it starts after the
  // original.
  auto copy = std::make_shared<VxPlacement>(aPlacement->GetPassage());
  copy->SetOffset(start + length);
  for (const auto& placement : mPlacements) {
    if (OnTrack(placement, track) && placement->GetOffset() > start) {
      placement->SetOffset(placement->GetOffset() + length);
    }
  }
  mPlacements.push_back(std::move(copy));
}

bool VxPartModel::MovePlacement(const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aChange) {
  if (!aPlacement) throw std::invalid_argument("aPlacement is missing");
  std::int64_t target = 0;
  // An extreme aChange would overflow a plain signed addition, which is undefined, so overflow is
  // answered as a refusal.
  if (__builtin_add_overflow(aPlacement->GetOffset(), aChange, &target)) return false;
  if (target < 0 || target > VX_MEASURE_LIMIT) return false;
  const auto& passage = aPlacement->GetPassage();
  if (passage) {
    const std::int64_t track = passage->GetTrackNumber();
    const std::int64_t length = passage->GetLengthInMeasures();
    for (const auto& placement : mPlacements) {
      // The placement must not be tested against itself, or a move shorter than its own length
      // would collide with its old position.
      if (placement == aPlacement || !OnTrack(placement, track)) continue;
      const std::int64_t otherStart = placement->GetOffset();
      // Touching is allowed: with length 4, target 4 against another at 8 compares 8 < 8 and
      // passes, while target 5 compares 8 < 9 and is refused.
      const std::int64_t otherLength = placement->GetPassage()->GetLengthInMeasures();
      // The measures target..target+length-1 and otherStart..otherStart+otherLength-1 share one.
      if (length > 0 && otherLength > 0 &&
          std::max(otherStart, target) < std::min(otherStart + otherLength, target + length)) {
        return false;
      }
    }
  }
  aPlacement->SetOffset(target);
  return true;
}

void VxPartModel::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TT1", mPartType);
  aOut.Int("MM1", mModelNumber);
  aOut.Text("NN1", mName);
  aOut.Children("FII", mPlacements, true);
}

// Everything is read into locals first, because any read may throw; the members are assigned only
// once all reads have succeeded.
int VxPartModel::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t partType = aIn.Int("TT1");
  const std::int64_t model = aIn.Int("MM1");
  std::string label = aIn.Text("NN1");
  VxPlacementList placements = aIn.Children<VxPlacement>("FII");
  mPartType = partType;
  mModelNumber = model;
  mName = std::move(label);
  mPlacements = std::move(placements);
  return 0;
}
