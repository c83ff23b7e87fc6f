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
    case VX_VARIATION_OCTAVE_CHANGE:
      return need({"Octaves", "Offset"}, aOut.mFirst);
    case VX_VARIATION_RANDOM_OFFSET:
      if (!need({"MaxDelta"}, aOut.mFirst) || !need({"Seed"}, aOut.mSecond)) return false;
      if (aOut.mFirst < 0) {
        aWhy = "\"MaxDelta\" is negative";
        return false;
      }
      return true;
    case VX_VARIATION_DOUBLE_VOICE:
      return need({"Offset"}, aOut.mFirst);
    case VX_VARIATION_TRIPLE_VOICE:
      return need({"Offset1", "Offset"}, aOut.mFirst) && need({"Offset2"}, aOut.mSecond);
    case VX_VARIATION_VELOCITY_RAMP:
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
    aPassage.AddNote(pitch, note.mTick, note.mLength, note.mVelocity);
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
    aPassage.AddNote(note.mPitch, note.mTick, note.mLength, static_cast<std::int64_t>(rounded));
    v += step;
  }
}

}  // namespace

int VxComposer::ApplyVariation(const std::shared_ptr<VxPassage>& aPassage) {
  VxTune& song = Song();
  if (!aPassage) throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "no passage to vary");
  VxPassage& passage = *aPassage;
  std::shared_ptr<VxNoteList> base;
  if (passage.GetSourceVariation() > 0) {
    const auto from = song.FindPassage(passage.GetTrackNumber(), passage.GetModelNumber(), passage.GetVariation() - 1);
    if (!from) return VX_COMPOSER_NO_BASE_PASSAGE;
    base = from->GetNotes();
  } else {
    if (!passage.GetSourcePhrase()) {
      ReportError("Passage " + std::to_string(passage.GetVariation()) + " of track " +
                      std::to_string(passage.GetTrackNumber()) + " has no phrase to vary",
                  VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "COMPOSER");
      return VX_COMPOSER_PASSAGE_WITHOUT_PHRASE;
    }
    base = passage.GetSourcePhrase()->GetNotes();
  }
  Parameters parameters;
  std::string why;
  if (!ReadParameters(passage.GetParameters(), parameters, why)) {
    ReportError("The variation of passage " + std::to_string(passage.GetVariation()) + " of track " +
                    std::to_string(passage.GetTrackNumber()) + " cannot be applied: " + why,
                VX_COMPOSER_VARIATION_PARAMETERS, "COMPOSER");
    return VX_COMPOSER_VARIATION_PARAMETERS;
  }
  std::vector<BaseNote> notes;
  if (base) {
    notes.reserve(base->size());
    for (const auto& note : *base) {
      if (!note || note->GetEventKind() != VX_EVENT_NOTE) continue;
      notes.push_back({note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity()});
    }
  }
  passage.ClearNotes();
  switch (parameters.mKind) {
    case VX_VARIATION_AS_ORIGINAL:
      for (const BaseNote& n : notes) passage.AddNote(n.mPitch, n.mTick, n.mLength, n.mVelocity);
      break;
    case VX_VARIATION_OCTAVE_CHANGE: {
      const std::int64_t shift = SaturatedProduct(12, parameters.mFirst);
      for (const BaseNote& n : notes) passage.AddNote(SaturatedSum(n.mPitch, shift), n.mTick, n.mLength, n.mVelocity);
      break;
    }
    case VX_VARIATION_RANDOM_OFFSET:
      ApplyRandomOffset(passage, notes, parameters.mFirst, parameters.mSecond);
      break;
    case VX_VARIATION_DOUBLE_VOICE:
      for (const BaseNote& n : notes) {
        passage.AddNote(n.mPitch, n.mTick, n.mLength, n.mVelocity);
        passage.AddNote(SaturatedSum(n.mPitch, parameters.mFirst), n.mTick, n.mLength, n.mVelocity);
      }
      break;
    case VX_VARIATION_TRIPLE_VOICE:
      for (const BaseNote& n : notes) {
        const std::int64_t second = SaturatedSum(n.mPitch, parameters.mFirst);
        passage.AddNote(n.mPitch, n.mTick, n.mLength, n.mVelocity);
        passage.AddNote(second, n.mTick, n.mLength, n.mVelocity);
        passage.AddNote(SaturatedSum(second, parameters.mSecond), n.mTick, n.mLength, n.mVelocity);
      }
      break;
    case VX_VARIATION_VELOCITY_RAMP:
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
      ReportError("Passages of track " + std::to_string(raw->GetTrackNumber()) + " derive from each other in a ring",
                  VX_COMPOSER_VARIATION_CYCLE, "COMPOSER");
      return VX_COMPOSER_VARIATION_CYCLE;
    }
    if (!done.insert(raw).second) continue;
    const int status = aComposer.ApplyVariation(item.mPassage);
    if (status > 0) return status;
    path.push_back(raw);
    const VxPassageList derived = aDerivedOf(item.mPassage);
    for (auto it = derived.rbegin(); it != derived.rend(); ++it) stack.push_back({*it, item.mDepth + 1});
  }
  return 0;
}

}  // namespace

int VxComposer::RecomputeFrom(const std::shared_ptr<VxPassage>& aPassage) {
  return VxComposerGuard([&] {
    VxTune& song = Song();
    if (!aPassage) throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "no passage to recompute");
    return RecomputeBelow(*this, VxPassageList{aPassage}, [&](const std::shared_ptr<VxPassage>& aPassage) {
      return song.ListDerivedPassages(aPassage);
    });
  });
}

int VxComposer::RecomputeFrom(const std::shared_ptr<VxPhrase>& aPhrase) {
  return VxComposerGuard([&] {
    VxTune& song = Song();
    if (!aPhrase) throw VxComposeFault(VX_COMPOSER_REFIT_NOT_A_PHRASE, "no phrase to recompute");
    return RecomputeBelow(*this, song.ListDerivedPassages(aPhrase), [&](const std::shared_ptr<VxPassage>& aPassage) {
      return song.ListDerivedPassages(aPassage);
    });
  });
}

int VxComposer::VaryPassage(const std::shared_ptr<VxPassage>& aPassage, std::int64_t aSite, bool aLogFailure,
                            int aFailureCode) {
  ReportIfFalse(aSite, !aPassage->HasNotes());
  const int status = ApplyVariation(aPassage);
  if (status > 0) {
    if (aLogFailure) print_red("Variation error!", "COMPOSER");
    return aFailureCode > 0 ? aFailureCode : status;
  }
  return 0;
}

int VxComposer::VaryMelodyPassage(const std::shared_ptr<VxPassage>& aPassage) {
  return VaryPassage(aPassage, VX_SITE_COMPOSER_VARY_MELODY, true, 0);
}

int VxComposer::VaryBassPassage(const std::shared_ptr<VxPassage>& aPassage) {
  return VaryPassage(aPassage, VX_SITE_COMPOSER_VARY_BASS, true, 0);
}

int VxComposer::VaryDrumPassage(const std::shared_ptr<VxPassage>& aPassage) {
  return VaryPassage(aPassage, VX_SITE_COMPOSER_VARY_DRUMS, false, VX_COMPOSER_DRUM_VARIATION);
}

int VxComposer::VaryAllPassages() {
  const VxPassageList passages = Song().GetPassages();
  for (const auto& passage : passages) {
    int status = 0;
    if (passage->GetPartType() == VX_TRACK_KIND_BASS) {
      status = VaryBassPassage(passage);
    } else if (passage->GetPartType() == VX_TRACK_KIND_MELODIC) {
      status = VaryMelodyPassage(passage);
    } else if (passage->GetPartType() == VX_TRACK_KIND_PERCUSSION) {
      status = VaryDrumPassage(passage);
    } else if (passage->GetPartType() == VX_TRACK_KIND_EFFECT) {
      status = VaryMelodyPassage(passage);
    } else {
      print_red("Unknown fragment type", "COMPOSER");
      return VX_COMPOSER_UNKNOWN_KIND_VARIATION;
    }
    if (status > 0) return status;
  }
  return 0;
}
