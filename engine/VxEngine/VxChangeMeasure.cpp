// The change measure: how far the current song has moved from the copy taken when it became current,
// over its tracks, its song form and its placed passages.
#include <algorithm>
#include <cmath>
#include <exception>

#include "VxEngine.h"
#include "VxSequenceMatcher.h"

namespace {

// Items and changes of one stage.
struct VxStageCount {
  std::int64_t mItems = 0;
  std::int64_t mChanges = 0;
  // A stage without items has nothing that could have changed: it counts as unchanged.
  double Fraction() const {
    return mItems > 0 ? static_cast<double>(mChanges) / static_cast<double>(mItems) : 0.0;
  }
};

std::string InstrumentName(const VxLane& aTrack) {
  const std::shared_ptr<VxInstrumentRef>& reference = aTrack.GetLibFragment();
  return reference ? reference->GetTrackText() : std::string();
}

VxStageCount CountTracks(const VxTune& aCopy, const VxTune& aSong) {
  VxStageCount count;
  for (const std::shared_ptr<VxLane>& before : aCopy.GetNewTracksAsList()) {
    if (!before) continue;
    bool matched = false;
    for (const std::shared_ptr<VxLane>& now : aSong.GetNewTracksAsList()) {
      if (!now || now->GetVolumeOn() || now->GetOriginalPasskey() != before->GetOriginalPasskey()) continue;
      matched = true;
      count.mItems += 8;
      if (InstrumentName(*now) != InstrumentName(*before)) count.mChanges += 5;
      if (now->GetTrDelay() != before->GetTrDelay()) count.mChanges += 1;
      if (now->GetExpressionInt() != before->GetExpressionInt()) count.mChanges += 1;
      if (now->GetControlCCVal() != before->GetControlCCVal()) count.mChanges += 1;
    }
    if (!matched) {
      count.mItems += 8;
      count.mChanges += 8;
    }
  }
  for (const std::shared_ptr<VxLane>& now : aSong.GetNewTracksAsList()) {
    if (now && now->GetOriginalPasskey() < 0) {
      count.mItems += 8;
      count.mChanges += 8;
    }
  }
  return count;
}

std::vector<std::string> FormSignature(const VxTune& aSong) {
  std::vector<std::string> signature;
  for (const std::shared_ptr<VxFormSlot>& slot : aSong.GetArchitecture()) {
    signature.push_back(std::to_string(slot ? slot->GetFirstOrderPasskey() : -1));
  }
  return signature;
}

VxStageCount CountParts(const VxTune& aCopy, const VxTune& aSong) {
  VxStageCount count;
  count.mItems = static_cast<std::int64_t>(std::max(aCopy.GetArchitecture().size(), aSong.GetArchitecture().size()));
  const VxSequenceMatcher matcher(FormSignature(aCopy), FormSignature(aSong));
  for (const VxEditOperation& operation : matcher.GetOpcodes()) {
    if (operation.mTag != VxEditTag::Equal) ++count.mChanges;
  }
  return count;
}

// Changes of one placed passage of the copy in the current song: 0, 1 or 2.
std::int64_t PassageChange(const VxTune& aSong, const VxPassage& aBefore, const std::shared_ptr<VxPassage>& aBeforePtr) {
  const std::shared_ptr<VxLane> track = aSong.keyboardControlTrack(aBefore.GetDeletedTrack());
  if (!track) return 2;
  const std::shared_ptr<VxPassage> now =
      aSong.OrganizeFragments(track->GetTrackNumberLast(), aBefore.GetVariationRef(), aBefore.GetTempoVariation());
  if (!now) return 2;
  const std::shared_ptr<VxPhrase>& phrase = now->GetClone();
  if (phrase && phrase->GetXDParameter()) return 2;
  if (phrase && phrase->GetPasscodeTimeCode()) return 1;
  try {
    if (aSong.ModePageForDisplay(now, aBeforePtr)) return 2;
  } catch (const std::exception&) {
    // Variation parameters that cannot be compared (no "Type"): the passage counts as changed.
    return 2;
  }
  return 0;
}

VxStageCount CountFragments(const VxTune& aCopy, const VxTune& aSong) {
  VxStageCount count;
  for (const std::shared_ptr<VxPartModel>& model : aCopy.GetModelListOrdered()) {
    if (!model) continue;
    const std::shared_ptr<VxPartModel> current = aSong.FindEqualAvg(model->GetTrackText());
    for (const std::shared_ptr<VxPlacement>& placement : model->GetAllSegments()) {
      count.mItems += 2;
      const std::shared_ptr<VxPassage> before = placement ? placement->GetOneSegment() : nullptr;
      if (!current || !before) {
        count.mChanges += 2;
        continue;
      }
      count.mChanges += PassageChange(aSong, *before, before);
    }
  }
  return count;
}

}  // namespace

int VxEngine::ComputeDecibelScale() const {
  const std::shared_ptr<VxTune> song = GetThisProject();
  const std::shared_ptr<VxTune> copy = GetMeasuresUsed();
  if (!song || !copy) return 0;

  const VxStageCount tracks = CountTracks(*copy, *song);
  const VxStageCount parts = CountParts(*copy, *song);
  const VxStageCount fragments = CountFragments(*copy, *song);
  const double trackFraction = tracks.Fraction();
  const double partFraction = parts.Fraction();
  const double fragmentFraction = fragments.Fraction();

  print_("Track Items: " + std::to_string(tracks.mItems) + "; Track changes: " + std::to_string(tracks.mChanges), "SONG");
  print_("Part Items: " + std::to_string(parts.mItems) + "; Part changes: " + std::to_string(parts.mChanges), "SONG");
  print_("Fragment Items: " + std::to_string(fragments.mItems) + "; Fragment changes: " +
             std::to_string(fragments.mChanges),
         "SONG");
  print_("Track Percentage: " + FormatReal(trackFraction), "SONG");
  print_("Part Percentage: " + FormatReal(partFraction), "SONG");
  print_("Fragment Percentage: " + FormatReal(fragmentFraction), "SONG");

  const double weight = fragmentFraction > 0.7 ? 0.5 * (1.0 - fragmentFraction) : 0.15;
  const double global = (weight * partFraction + weight * trackFraction + fragmentFraction) * 100.0;
  // Halfway values go to the even neighbour (the default rounding mode).
  const int result = static_cast<int>(std::nearbyint(global));
  print_("GLOBAL Percentage: " + std::to_string(result), "SONG");
  return result;
}
