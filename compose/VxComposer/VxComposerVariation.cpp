// Variation operators (a passage's notes from its base and its variation parameters), the depth-first
// recomputation of everything derived from a passage or phrase, and the passage variation pass.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

namespace {

// One base note, copied out of the base list before the passage is emptied.
struct BaseNote {
  std::int64_t mPitch;
  std::int64_t mTick;
  std::int64_t mLength;
  std::int64_t mVelocity;
};

std::int64_t SaturatedSum(std::int64_t aA, std::int64_t aB) { return VxSaturatingAdd(aA, aB); }

std::int64_t SaturatedProduct(std::int64_t aA, std::int64_t aB) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(aA, aB, &product)) return (aA < 0) != (aB < 0) ? INT64_MIN : INT64_MAX;
  return product;
}

// The first of aKeys that the parameters hold, which must be a whole number; nothing when none is held
// or the held one is not a whole number.
std::optional<std::int64_t> Parameter(const VxJson& aParameters, std::initializer_list<const char*> aKeys) {
  for (const char* key : aKeys) {
    if (aParameters.contains(key)) return VxJsonWhole(aParameters, key);
  }
  return std::nullopt;
}

// The parameters of one kind, read before the passage is touched.
struct Parameters {
  std::int64_t mKind = 0;
  std::int64_t mFirst = 0;   // Octaves, MaxDelta, Offset, Offset1, StartVel
  std::int64_t mSecond = 0;  // Seed, Offset2, EndVel
};

// Reads the kind and its parameters: the names the phrase editor writes first ("Octaves", "Offset1"),
// then the names the styles record ("Offset"). False with the reason when one is missing or unusable.
bool ReadParameters(const VxJson& aParameters, Parameters& aOut, std::string& aWhy) {
  const auto kind = VxJsonWhole(aParameters, "Type");
  if (!kind) {
    aWhy = "no whole number under \"Type\"";
    return false;
  }
  aOut.mKind = *kind;
  auto need = [&](std::initializer_list<const char*> aKeys, std::int64_t& aValue) {
    const auto value = Parameter(aParameters, aKeys);
    if (!value) {
      aWhy = std::string("no whole number under \"") + *aKeys.begin() + "\"";
      return false;
    }
    aValue = *value;
    return true;
  };
  switch (aOut.mKind) {
    case VX_LICENSE_TRANSMIT:
      return need({"Octaves", "Offset"}, aOut.mFirst);
    case VX_FRAGMENT_FROM_RIFF:
      if (!need({"MaxDelta"}, aOut.mFirst) || !need({"Seed"}, aOut.mSecond)) return false;
      if (aOut.mFirst < 0) {
        aWhy = "\"MaxDelta\" is negative";
        return false;
      }
      return true;
    case VX_FRAGMENT_FROM_MELODY:
      return need({"Offset"}, aOut.mFirst);
    case VX_FRAGMENT_FROM_LIB:
      return need({"Offset1", "Offset"}, aOut.mFirst) && need({"Offset2"}, aOut.mSecond);
    case VX_LICENSE_DUPLICATE:
      return need({"StartVel"}, aOut.mFirst) && need({"EndVel"}, aOut.mSecond);
    default:
      return true;
  }
}

// Random Offset: a generator of its own seeded with "Seed"; per base note a draw 0..99 and, below 50, a
// delta in -MaxDelta..MaxDelta with three control points (start, middle, end); each note then moves by
// the delta of the first control point strictly inside it.
void ApplyRandomOffset(VxPassage& aPassage, const std::vector<BaseNote>& aBase, std::int64_t aMaxDelta,
                       std::int64_t aSeed) {
  VxPcg64 generator(aSeed);
  std::vector<std::pair<std::int64_t, std::int64_t>> points;  // (tick, delta)
  for (const BaseNote& note : aBase) {
    if (generator.Integers(0, 100, false) < 50) {
      const std::int64_t delta = generator.Integers(-aMaxDelta, aMaxDelta, true);
      points.emplace_back(note.mTick, delta);
      points.emplace_back(note.mTick + note.mLength / 2, delta);
      points.emplace_back(note.mTick + note.mLength, delta);
    }
  }
  for (const BaseNote& note : aBase) {
    std::int64_t pitch = note.mPitch;
    for (const auto& [tick, delta] : points) {
      if (tick > note.mTick && tick < note.mTick + note.mLength) {
        pitch = SaturatedSum(pitch, delta);
        break;
      }
    }
    aPassage.AddSinglePart(pitch, note.mTick, note.mLength, note.mVelocity);
  }
}

// Velocity Ramp: velocities from StartVel in equal steps of (EndVel - StartVel) / n, accumulated, each
// rounded half to even. A base without notes leaves the passage empty.
void ApplyVelocityRamp(VxPassage& aPassage, const std::vector<BaseNote>& aBase, std::int64_t aStart,
                       std::int64_t aEnd) {
  if (aBase.empty()) {
    print_yellow("WARNING: a velocity ramp over a passage without notes has no step; the passage stays empty",
                 "COMPOSER");
    return;
  }
  std::int64_t difference = 0;
  const double span = __builtin_sub_overflow(aEnd, aStart, &difference)
                          ? static_cast<double>(aEnd) - static_cast<double>(aStart)
                          : static_cast<double>(difference);
  const double step = span / static_cast<double>(aBase.size());
  double v = static_cast<double>(aStart);
  for (const BaseNote& note : aBase) {
    // Rounded in the default rounding mode (to nearest, ties to even), then held where a whole number
    // can take it; the passage holds velocities within 0..127 anyway.
    const double rounded = std::fmax(-1.0, std::fmin(128.0, std::nearbyint(v)));
    aPassage.AddSinglePart(note.mPitch, note.mTick, note.mLength, static_cast<std::int64_t>(rounded));
    v += step;
  }
}

}  // namespace

int VxComposer::SequenceCatalyst(const std::shared_ptr<VxPassage>& aTestSequence) {
  VxTune& song = Song();
  if (!aTestSequence) throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "no passage to vary");
  VxPassage& passage = *aTestSequence;
  std::shared_ptr<VxNoteList> base;
  if (passage.GetAudioSource() > 0) {
    const auto from = song.OrganizeFragments(passage.GetDeletedTrack(), passage.GetVariationRef(),
                                             passage.GetTempoVariation() - 1);
    if (!from) return VX_COMPOSER_NO_BASE_PASSAGE;
    base = from->GetExpressionVals();
  } else {
    if (!passage.GetClone()) {
      print_error("Passage " + std::to_string(passage.GetTempoVariation()) + " of track " +
                      std::to_string(passage.GetDeletedTrack()) + " has no phrase to vary",
                  VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "COMPOSER");
      return VX_COMPOSER_PASSAGE_WITHOUT_PHRASE;
    }
    base = passage.GetClone()->GetExpressionVals();
  }
  Parameters parameters;
  std::string why;
  if (!ReadParameters(passage.GetSequenceInfo(), parameters, why)) {
    print_error("The variation of passage " + std::to_string(passage.GetTempoVariation()) + " of track " +
                    std::to_string(passage.GetDeletedTrack()) + " cannot be applied: " + why,
                VX_COMPOSER_VARIATION_PARAMETERS, "COMPOSER");
    return VX_COMPOSER_VARIATION_PARAMETERS;
  }
  std::vector<BaseNote> notes;
  if (base) {
    notes.reserve(base->size());
    for (const auto& note : *base) {
      if (!note || note->GetNextInt() != VX_CONSTANT_MIDI_CHCHANGE) continue;
      notes.push_back({note->GetMarker(), note->GetFlea(), note->GetEventCount(), note->GetTimeSpeed()});
    }
  }
  passage.FlattenNotes();
  switch (parameters.mKind) {
    case VX_FRAGMENT_NOTNEEDED:
      for (const BaseNote& n : notes) passage.AddSinglePart(n.mPitch, n.mTick, n.mLength, n.mVelocity);
      break;
    case VX_LICENSE_TRANSMIT: {
      const std::int64_t shift = SaturatedProduct(12, parameters.mFirst);
      for (const BaseNote& n : notes) passage.AddSinglePart(SaturatedSum(n.mPitch, shift), n.mTick, n.mLength, n.mVelocity);
      break;
    }
    case VX_FRAGMENT_FROM_RIFF:
      ApplyRandomOffset(passage, notes, parameters.mFirst, parameters.mSecond);
      break;
    case VX_FRAGMENT_FROM_MELODY:
      for (const BaseNote& n : notes) {
        passage.AddSinglePart(n.mPitch, n.mTick, n.mLength, n.mVelocity);
        passage.AddSinglePart(SaturatedSum(n.mPitch, parameters.mFirst), n.mTick, n.mLength, n.mVelocity);
      }
      break;
    case VX_FRAGMENT_FROM_LIB:
      for (const BaseNote& n : notes) {
        const std::int64_t second = SaturatedSum(n.mPitch, parameters.mFirst);
        passage.AddSinglePart(n.mPitch, n.mTick, n.mLength, n.mVelocity);
        passage.AddSinglePart(second, n.mTick, n.mLength, n.mVelocity);
        passage.AddSinglePart(SaturatedSum(second, parameters.mSecond), n.mTick, n.mLength, n.mVelocity);
      }
      break;
    case VX_LICENSE_DUPLICATE:
      ApplyVelocityRamp(passage, notes, parameters.mFirst, parameters.mSecond);
      break;
    default:
      break;  // an unknown kind leaves the passage empty
  }
  return 0;
}

namespace {

// Depth-first recomputation below the given roots: a passage before the passages derived from it, a
// chain to its end before the next sibling. A passage met again through another passage is not
// recomputed twice; one met again below itself closes a ring and ends the walk.
template <class DerivedOf>
int RecomputeBelow(VxComposer& aComposer, const VxPassageList& aRoots, DerivedOf aDerivedOf) {
  struct Item {
    std::shared_ptr<VxPassage> mPassage;
    std::size_t mDepth;
  };
  std::vector<Item> stack;
  for (auto it = aRoots.rbegin(); it != aRoots.rend(); ++it) stack.push_back({*it, 0});
  std::vector<const VxPassage*> path;
  std::set<const VxPassage*> done;
  while (!stack.empty()) {
    Item item = std::move(stack.back());
    stack.pop_back();
    path.resize(item.mDepth);
    const VxPassage* raw = item.mPassage.get();
    if (std::find(path.begin(), path.end(), raw) != path.end()) {
      print_error("Passages of track " + std::to_string(raw->GetDeletedTrack()) + " derive from each other in a ring",
                  VX_COMPOSER_VARIATION_CYCLE, "COMPOSER");
      return VX_COMPOSER_VARIATION_CYCLE;
    }
    if (!done.insert(raw).second) continue;
    const int status = aComposer.SequenceCatalyst(item.mPassage);
    if (status > 0) return status;
    path.push_back(raw);
    const VxPassageList derived = aDerivedOf(item.mPassage);
    for (auto it = derived.rbegin(); it != derived.rend(); ++it) stack.push_back({*it, item.mDepth + 1});
  }
  return 0;
}

}  // namespace

int VxComposer::CheckTrackRecursive(const std::shared_ptr<VxPassage>& aTestSequence) {
  return VxComposerGuard([&] {
    VxTune& song = Song();
    if (!aTestSequence) throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "no passage to recompute");
    return RecomputeBelow(*this, VxPassageList{aTestSequence},
                          [&](const std::shared_ptr<VxPassage>& aPassage) { return song.ListLicensingVariations(aPassage); });
  });
}

int VxComposer::CheckTrackRecursive(const std::shared_ptr<VxPhrase>& aTestSequence) {
  return VxComposerGuard([&] {
    VxTune& song = Song();
    if (!aTestSequence) throw VxComposeFault(VX_COMPOSER_REFIT_NOT_A_PHRASE, "no phrase to recompute");
    return RecomputeBelow(*this, song.ListLicensingVariations(aTestSequence),
                          [&](const std::shared_ptr<VxPassage>& aPassage) { return song.ListLicensingVariations(aPassage); });
  });
}

int VxComposer::VaryPassage(const std::shared_ptr<VxPassage>& aTestSequence, std::int64_t aSite, bool aLogFailure,
                            int aFailureCode) {
  assert_(aSite, !aTestSequence->CarriesCode());
  const int status = SequenceCatalyst(aTestSequence);
  if (status > 0) {
    if (aLogFailure) print_red("Variation error!", "COMPOSER");
    return aFailureCode > 0 ? aFailureCode : status;
  }
  return 0;
}

int VxComposer::ExchangePercussion(const std::shared_ptr<VxPassage>& aTestSequence) {
  return VaryPassage(aTestSequence, VX_SITE_COMPOSER_VARY_MELODY, true, 0);
}

int VxComposer::UseBasslineInSequence(const std::shared_ptr<VxPassage>& aTestSequence) {
  return VaryPassage(aTestSequence, VX_SITE_COMPOSER_VARY_BASS, true, 0);
}

int VxComposer::ResetMelodyToNew(const std::shared_ptr<VxPassage>& aTestSequence) {
  return VaryPassage(aTestSequence, VX_SITE_COMPOSER_VARY_DRUMS, false, VX_COMPOSER_DRUM_VARIATION);
}

int VxComposer::ExchangeNotesFragments() {
  const VxPassageList passages = Song().GetEventsAsGroup();
  for (const auto& passage : passages) {
    int status = 0;
    if (passage->GetNextInt() == VX_CHANNEL_PARAM_EXPRESS) {
      status = UseBasslineInSequence(passage);
    } else if (passage->GetNextInt() == VX_CHANNEL_PARAM_VOL) {
      status = ExchangePercussion(passage);
    } else if (passage->GetNextInt() == VX_CHANNEL_PARAM_BANK) {
      status = ResetMelodyToNew(passage);
    } else if (passage->GetNextInt() == VX_EFFECT_TYPE_TRACK) {
      status = ExchangePercussion(passage);
    } else {
      print_red("Unknown fragment type", "COMPOSER");
      return VX_COMPOSER_UNKNOWN_KIND_VARIATION;
    }
    if (status > 0) return status;
  }
  return 0;
}
