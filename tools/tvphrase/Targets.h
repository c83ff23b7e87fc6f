// What the library generates: one target per phrase filter of every style, with the role, the genre tag,
// the sound kinds and the windows its phrases aim at, and the filters of other roles they should miss.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Content.h"
#include "StyleCatalog.h"

// How many packs hold phrases of a target, and how many phrases each of them holds.
inline constexpr double VX_PHRASE_PACK_SHARE = 0.5;
inline constexpr double VX_PHRASE_LENGTH_ONLY_SHARE = 0.6;  // filters naming only length and genre
inline constexpr int VX_PHRASE_LENGTH_ONLY_COPIES = 3;
inline constexpr int VX_PHRASE_MELODY_COPIES = 2;

struct PhraseTarget {
  int mIndex = 0;
  const StyleInfo* mStyle = nullptr;
  const StyleModel* mModel = nullptr;
  PhraseRole mRole = PhraseRole::Melody;
  std::vector<uint8_t> mGenres, mSoundKinds, mPartTypes;
  const HarmonicFamily* mFamily = nullptr;  // nullptr: written with tonic and fifth only
  std::vector<int> mMeasures;               // lengths it may use
  int mRegisterLow = 36, mRegisterHigh = 96;
  int mMaxSpan = 127;
  int mIncludeLow = -1, mIncludeHigh = -1;
  std::vector<int> mSingleKeys;          // single-pitch drums: the keys it may use
  bool mEveryPack = false;               // drums: every pack holds one
  bool mSecondDrum = false;              // drums: some packs hold a second one (when no bass intro filter takes them)
  bool mGenreZero = false;               // tagged with genre 0 (kept few)
  double mShare = VX_PHRASE_PACK_SHARE;  // share of the packs that hold phrases of the target
  int mCopies = 1;                       // phrases per pack that holds the target
  std::vector<const PhraseFilter*> mAvoid;      // same genre, another role: miss them when possible
  std::vector<const PhraseFilter*> mGenreless;  // no genre: only neutral phrases may meet them

  bool Neutral() const { return mFamily == nullptr; }
  std::string Label() const;  // "House/Melody"
};

class TargetSet {
 public:
  bool Build(const StyleCatalog& aCatalog, const HarmonyTable& aHarmony, std::string& aError);
  const std::vector<PhraseTarget>& Targets() const { return mTargets; }

  // One phrase for a target from its own random stream; it meets the target's filter (checked). False
  // with a message when no attempt did.
  bool Generate(const PhraseTarget& aTarget, uint64_t aSeed, VxPackPhrase& aPhrase, std::string& aError) const;

 private:
  std::vector<PhraseTarget> mTargets;
};

// The role a style's phrase model stands for (from its filter, name and the tracks that use it).
PhraseRole RoleOfModel(const StyleInfo& aStyle, const StyleModel& aModel);
// Descriptor facts of a phrase, computed as the pack writer computes them.
PhraseFacts FactsOf(const VxPackPhrase& aPhrase);
