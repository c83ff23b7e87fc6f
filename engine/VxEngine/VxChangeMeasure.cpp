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
  double Fraction() const { return mItems > 0 ? static_cast<double>(mChanges) / static_cast<double>(mItems) : 0.0; }
};

std::string InstrumentName(const VxLane& aTrack) {
  const std::shared_ptr<VxInstrumentRef>& reference = aTrack.GetInstrumentRef();
  return reference ? reference->GetName() : std::string();
}

// Pairs tracks by kept number, not by position, so reordering costs nothing. Each pair weighs 8
// items, split as 5 for the instrument and 1 each for volume, modulation and expression: with four
// paired tracks, one of them with another instrument and volume, the result is 6 changes in 32
// items.
VxStageCount CountTracks(const VxTune& aCopy, const VxTune& aSong) {
  VxStageCount count;
  for (const std::shared_ptr<VxLane>& before : aCopy.GetTracks()) {
    if (!before) continue;
    bool matched = false;
    for (const std::shared_ptr<VxLane>& now : aSong.GetTracks()) {
      // Muted tracks are passed over, so a track that was only muted ends up unmatched below and
      // counts as fully changed.
      if (!now || now->IsMuted() || now->GetKeptNumber() != before->GetKeptNumber()) continue;
      matched = true;
      count.mItems += 8;
      if (InstrumentName(*now) != InstrumentName(*before)) count.mChanges += 5;
      if (now->GetVolume() != before->GetVolume()) count.mChanges += 1;
      if (now->GetModulation() != before->GetModulation()) count.mChanges += 1;
      if (now->GetExpression() != before->GetExpression()) count.mChanges += 1;
    }
    if (!matched) {
      count.mItems += 8;
      count.mChanges += 8;
    }
  }
  // A negative kept number stands for a track added since the copy; it counts as fully changed,
  // muted or not.
  for (const std::shared_ptr<VxLane>& now : aSong.GetTracks()) {
    if (now && now->GetKeptNumber() < 0) {
      count.mItems += 8;
      count.mChanges += 8;
    }
  }
  return count;
}

// An empty slot becomes "-1" instead of being left out, so the later slots keep their places in
// the comparison.
std::vector<std::string> FormSignature(const VxTune& aSong) {
  std::vector<std::string> signature;
  for (const std::shared_ptr<VxFormSlot>& slot : aSong.GetForm()) {
    signature.push_back(std::to_string(slot ? slot->GetOrderNumber() : -1));
  }
  return signature;
}

// Counts edit operations, not slots, against the longer of the two forms: two new parts appended
// to a form of eight are one insertion, so 1 change in 10 items.
VxStageCount CountParts(const VxTune& aCopy, const VxTune& aSong) {
  VxStageCount count;
  count.mItems = static_cast<std::int64_t>(std::max(aCopy.GetForm().size(), aSong.GetForm().size()));
  const VxSequenceMatcher matcher(FormSignature(aCopy), FormSignature(aSong));
  for (const VxEditOperation& operation : matcher.GetOpcodes()) {
    if (operation.mTag != VxEditTag::Equal) ++count.mChanges;
  }
  return count;
}

// Changes of one placed passage of the copy in the current song: 0, 1 or 2.
std::int64_t PassageChange(const VxTune& aSong, const VxPassage& aBefore,
                           const std::shared_ptr<VxPassage>& aBeforePtr) {
  // The kept number leads from the copy's track to the present one, whose track number may differ
  // by now; the passage lookup needs the present number.
  const std::shared_ptr<VxLane> track = aSong.FindTrackByKeptNumber(aBefore.GetTrackNumber());
  if (!track) return 2;
  const std::shared_ptr<VxPassage> now =
      aSong.FindPassage(track->GetTrackNumber(), aBefore.GetModelNumber(), aBefore.GetVariation());
  if (!now) return 2;
  const std::shared_ptr<VxPhrase>& phrase = now->GetSourcePhrase();
  // Replaced is tested before edited, so a phrase that is both counts 2. An edited phrase returns
  // 1 without its variation being compared.
  if (phrase && phrase->IsReplaced()) return 2;
  if (phrase && phrase->IsEdited()) return 1;
  try {
    if (aSong.VariationsDiffer(now, aBeforePtr)) return 2;
  } catch (const std::exception&) {
    // Variation parameters that cannot be compared (no "Type"): the passage counts as changed.
    return 2;
  }
  return 0;
}

// Walks the placements of the copy only, at 2 items each to match the 0 to 2 of PassageChange.
// Passages added to the song since then bring neither items nor changes.
VxStageCount CountFragments(const VxTune& aCopy, const VxTune& aSong) {
  VxStageCount count;
  for (const std::shared_ptr<VxPartModel>& model : aCopy.GetPartModels()) {
    if (!model) continue;
    // Part models are matched by name; when the name is gone from the song, each placement of the
    // model counts as fully changed.
    const std::shared_ptr<VxPartModel> current = aSong.FindPartModel(model->GetName());
    for (const std::shared_ptr<VxPlacement>& placement : model->GetPlacements()) {
      count.mItems += 2;
      const std::shared_ptr<VxPassage> before = placement ? placement->GetPassage() : nullptr;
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

int VxEngine::MeasureSongChange() const {
  const std::shared_ptr<VxTune> song = EngineSong();
  const std::shared_ptr<VxTune> copy = EngineSongCopy();
  if (!song || !copy) return 0;

  const VxStageCount tracks = CountTracks(*copy, *song);
  const VxStageCount parts = CountParts(*copy, *song);
  const VxStageCount fragments = CountFragments(*copy, *song);
  const double trackFraction = tracks.Fraction();
  const double partFraction = parts.Fraction();
  const double fragmentFraction = fragments.Fraction();

  print_("Track Items: " + std::to_string(tracks.mItems) + "; Track changes: " + std::to_string(tracks.mChanges),
         "SONG");
  print_("Part Items: " + std::to_string(parts.mItems) + "; Part changes: " + std::to_string(parts.mChanges), "SONG");
  print_("Fragment Items: " + std::to_string(fragments.mItems) +
             "; Fragment changes: " + std::to_string(fragments.mChanges),
         "SONG");
  print_("Track Percentage: " + FormatReal(trackFraction), "SONG");
  print_("Part Percentage: " + FormatReal(partFraction), "SONG");
  print_("Fragment Percentage: " + FormatReal(fragmentFraction), "SONG");

  // Passages dominate. Form and tracks add at most 0.15 each, and above 0.7 they share only what
  // is left up to 1, so the total stays within 100. Both formulas give 0.15 at 0.7, so the result
  // does not jump there. Example: 0.4 for passages, 0.5 for form and 0.25 for tracks give 0.4 +
  // 0.075 + 0.0375 = 0.5125, so 51.
  const double weight = fragmentFraction > 0.7 ? 0.5 * (1.0 - fragmentFraction) : 0.15;
  const double global = (weight * partFraction + weight * trackFraction + fragmentFraction) * 100.0;
  // Halfway values go to the even neighbour (the default rounding mode).
  const int result = static_cast<int>(std::nearbyint(global));
  print_("GLOBAL Percentage: " + std::to_string(result), "SONG");
  return result;
}
