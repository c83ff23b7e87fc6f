#include "VxPartModel.h"

#include <algorithm>
#include <stdexcept>

namespace {

// True when aPlacement's passage lies on track aTrack.
bool OnTrack(const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aTrack) {
  return aPlacement && aPlacement->GetOneSegment() && aPlacement->GetOneSegment()->GetDeletedTrack() == aTrack;
}

// The passage of a placement that is to be laid out; refuses a missing placement or passage.
const VxPassage& NeedPassage(const std::shared_ptr<VxPlacement>& aPlacement, const char* aName) {
  if (!aPlacement) throw std::invalid_argument(std::string(aName) + " is missing");
  if (!aPlacement->GetOneSegment()) throw std::invalid_argument(std::string(aName) + " places no passage");
  return *aPlacement->GetOneSegment();
}

void CheckOffset(std::int64_t aOffset) {
  if (aOffset < 0 || aOffset > VX_MEASURE_LIMIT) throw std::out_of_range("a placement offset would leave its range");
}

}  // namespace

VxPartModel::VxPartModel(std::int64_t aCodeID, std::int64_t aTemplate, const std::string& aSolo)
    : mTrModel(aCodeID), mEventChainI(aTemplate), mMIDIChanText(aSolo) {}

bool VxPartModel::CarriesCode() const {
  for (const auto& placement : mTestInstruments) {
    if (!placement) continue;
    const auto& passage = placement->GetOneSegment();
    if (!passage || !passage->CarriesCode()) return false;
  }
  return true;
}

std::int64_t VxPartModel::GetEventCount() const {
  std::int64_t length = 0;
  for (const auto& placement : mTestInstruments) {
    if (!placement || !placement->GetOneSegment()) continue;
    const std::int64_t end = placement->GetOneSegment()->GetEventCount() + placement->GetPositionInt();
    if (end > length) length = end;
  }
  return length;
}

std::int64_t VxPartModel::GetAverageNoteCount(std::int64_t aPitchBend) const {
  std::int64_t trackEnd = 0;
  for (const auto& placement : mTestInstruments) {
    if (!OnTrack(placement, aPitchBend)) continue;
    const std::int64_t end = placement->GetPositionInt() + placement->GetOneSegment()->GetEventCount();
    if (end > trackEnd) trackEnd = end;
  }
  return trackEnd;
}

void VxPartModel::AddRhythmSequence(const std::shared_ptr<VxPlacement>& aSampleRate, std::int64_t aSizeBars) {
  const VxPassage& passage = NeedPassage(aSampleRate, "aSampleRate");
  const std::int64_t track = passage.GetDeletedTrack();
  std::int64_t offset = 0;
  if (aSizeBars < 0) {
    offset = GetAverageNoteCount(track);
    CheckOffset(offset);
  } else {
    CheckOffset(aSizeBars);
    offset = aSizeBars;
    const std::int64_t end = aSizeBars + passage.GetEventCount();
    std::int64_t firstHit = end;
    for (const auto& placement : mTestInstruments) {
      if (!OnTrack(placement, track)) continue;
      const std::int64_t start = placement->GetPositionInt();
      if (start < firstHit && start >= aSizeBars) firstHit = start;
    }
    if (firstHit < end) {
      const std::int64_t push = end - firstHit;
      // Check every move first, so that a refused push changes nothing.
      for (const auto& placement : mTestInstruments) {
        if (OnTrack(placement, track) && placement->GetPositionInt() >= aSizeBars) {
          CheckOffset(placement->GetPositionInt() + push);
        }
      }
      for (const auto& placement : mTestInstruments) {
        if (OnTrack(placement, track) && placement->GetPositionInt() >= aSizeBars) {
          placement->SetMIDIInitOffset(placement->GetPositionInt() + push);
        }
      }
    }
  }
  aSampleRate->SetMIDIInitOffset(offset);
  mTestInstruments.push_back(aSampleRate);
}

void VxPartModel::DeletePlayedFragments(const std::shared_ptr<VxPassage>& aTestSequence) {
  std::erase_if(mTestInstruments, [&](const std::shared_ptr<VxPlacement>& aPlacement) {
    return aPlacement && aPlacement->GetOneSegment() == aTestSequence;
  });
}

void VxPartModel::RemoveRVListObjects(const std::shared_ptr<VxPlacement>& aGeneralData) {
  const auto it = std::find(mTestInstruments.begin(), mTestInstruments.end(), aGeneralData);
  if (it != mTestInstruments.end()) mTestInstruments.erase(it);
}

void VxPartModel::CheckGenreLicensing(const std::shared_ptr<VxPlacement>& aGeneralData) {
  const VxPassage& passage = NeedPassage(aGeneralData, "aGeneralData");
  const std::int64_t start = aGeneralData->GetPositionInt();
  const std::int64_t length = passage.GetEventCount();
  const std::int64_t track = passage.GetDeletedTrack();
  CheckOffset(start + length);
  for (const auto& placement : mTestInstruments) {
    if (OnTrack(placement, track) && placement->GetPositionInt() > start) {
      CheckOffset(placement->GetPositionInt() + length);
    }
  }
  auto copy = std::make_shared<VxPlacement>(aGeneralData->GetOneSegment());
  copy->SetMIDIInitOffset(start + length);
  for (const auto& placement : mTestInstruments) {
    if (OnTrack(placement, track) && placement->GetPositionInt() > start) {
      placement->SetMIDIInitOffset(placement->GetPositionInt() + length);
    }
  }
  mTestInstruments.push_back(std::move(copy));
}

bool VxPartModel::MoveWavePostpone(const std::shared_ptr<VxPlacement>& aGeneralData, std::int64_t aColor) {
  if (!aGeneralData) throw std::invalid_argument("aGeneralData is missing");
  std::int64_t target = 0;
  if (__builtin_add_overflow(aGeneralData->GetPositionInt(), aColor, &target)) return false;
  if (target < 0 || target > VX_MEASURE_LIMIT) return false;
  const auto& passage = aGeneralData->GetOneSegment();
  if (passage) {
    const std::int64_t track = passage->GetDeletedTrack();
    const std::int64_t length = passage->GetEventCount();
    for (const auto& placement : mTestInstruments) {
      if (placement == aGeneralData || !OnTrack(placement, track)) continue;
      const std::int64_t otherStart = placement->GetPositionInt();
      const std::int64_t otherLength = placement->GetOneSegment()->GetEventCount();
      // The measures target..target+length-1 and otherStart..otherStart+otherLength-1 share one.
      if (length > 0 && otherLength > 0 &&
          std::max(otherStart, target) < std::min(otherStart + otherLength, target + length)) {
        return false;
      }
    }
  }
  aGeneralData->SetMIDIInitOffset(target);
  return true;
}

void VxPartModel::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TT1", mTrModel);
  aOut.Int("MM1", mEventChainI);
  aOut.Text("NN1", mMIDIChanText);
  aOut.Children("FII", mTestInstruments, true);
}

int VxPartModel::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t partType = aIn.Int("TT1");
  const std::int64_t model = aIn.Int("MM1");
  std::string label = aIn.Text("NN1");
  VxPlacementList placements = aIn.Children<VxPlacement>("FII");
  mTrModel = partType;
  mEventChainI = model;
  mMIDIChanText = std::move(label);
  mTestInstruments = std::move(placements);
  return 0;
}
