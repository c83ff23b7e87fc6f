// From style filters to generation targets, and from a target to one checked phrase.
#include "Targets.h"

#include <algorithm>
#include <cmath>

#include "VxConstantsSound.h"

namespace {
constexpr double kInside = 1e-3;    // own filter: a little inside every window (f32 descriptor values)
constexpr double kOutside = -1e-3;  // filters to miss: a little outside
// Mean note lengths between these (tenths of a beat) on 2, 4 and 8 measures are left to neutral phrases:
// the genre-less bass filters (Dubstep, Future Bass) accept any phrase there, so phrases of a family
// stay out of that window.
constexpr double kKeepOutLow = 17.9;
constexpr double kKeepOutHigh = 42.1;

bool Contains(const std::vector<int>& aList, int aValue) {
  return std::find(aList.begin(), aList.end(), aValue) != aList.end();
}

bool Shares(const std::vector<int>& aList, const std::vector<uint8_t>& aValues) {
  for (uint8_t v : aValues)
    if (Contains(aList, v)) return true;
  return false;
}

bool ContainsText(const std::string& aText, const char* aPart) { return aText.find(aPart) != std::string::npos; }

struct Window {
  double mLow = 0, mHigh = 0;
  bool Empty() const { return mHigh < mLow; }
};

// The filter's window narrowed to the role's natural one when they overlap enough, else the filter's.
Window Effective(const FilterRange& aFilter, double aLow, double aHigh) {
  if (!aFilter.mOn) return {aLow, aHigh};
  const double lo = std::max(aFilter.mLow, aLow), hi = std::min(aFilter.mHigh, aHigh);
  if (hi - lo >= 0.5) return {lo, hi};
  return {aFilter.mLow + 0.05, aFilter.mHigh - 0.05};
}

// aWindow without aOther: what remains below or above it (or aWindow when too little remains).
Window Without(const Window& aWindow, const FilterRange& aOther, PhraseRandom& aRandom) {
  const Window below{aWindow.mLow, std::min(aWindow.mHigh, aOther.mLow - 0.1)};
  const Window above{std::max(aWindow.mLow, aOther.mHigh + 0.1), aWindow.mHigh};
  const double wb = below.Empty() ? 0 : below.mHigh - below.mLow;
  const double wa = above.Empty() ? 0 : above.mHigh - above.mLow;
  const double minimum = std::min(0.3, (aWindow.mHigh - aWindow.mLow) * 0.1);
  if (wb < minimum && wa < minimum) return aWindow;
  if (wb < minimum) return above;
  if (wa < minimum) return below;
  return aRandom.Chance(0.5) ? below : above;
}

double Biased(PhraseRandom& aRandom, const Window& aWindow) {
  const double u = aRandom.Unit();
  return aWindow.mLow + (aWindow.mHigh - aWindow.mLow) * u * u;  // more often near the low end
}

struct Natural {
  double mDensityLow, mDensityHigh, mAverageLow, mAverageHigh;
};

Natural NaturalOf(PhraseRole aRole, Groove aGroove) {
  switch (aRole) {
    case PhraseRole::Melody:
      return {8, 26, 2, 12};
    case PhraseRole::Arpeggio:
      return {20, 40, 1.5, 5};
    case PhraseRole::Bass: {
      // Around the densities of the groove's own bass patterns (notes per measure x 2.5).
      const auto [fewest, most] = BassPatternSizes(aGroove);
      return {std::max(2.0, fewest * 2.5 * 0.85), std::max(4.0, most * 2.5 * 1.15), 2, 16};
    }
    case PhraseRole::Pad:
      return {3.2, 10.5, 44, 90};
    case PhraseRole::Backing: {
      const double core = CompCoreStrikes(aGroove) * 3 * 2.5;
      return {std::max(3.0, core * 0.6), std::max(6.0, core * 1.4), 1.5, 60};  // stabs or held chords
    }
    case PhraseRole::Effect:
      return {1.5, 5, 60, 150};
    default:
      return {10, 60, 0.5, 0.9};
  }
}

bool Monophonic(PhraseRole aRole) {
  return aRole == PhraseRole::Melody || aRole == PhraseRole::Bass || aRole == PhraseRole::Arpeggio;
}

std::vector<uint8_t> SoundKindsOf(PhraseRole aRole, const std::string& aModel, Groove aGroove, bool aArpeggioFilter) {
  switch (aRole) {
    case PhraseRole::Drums:
    case PhraseRole::SinglePitchDrums:
      return {VX_SOUND_DRUMS};
    case PhraseRole::Bass:
      if (aGroove == Groove::Trap || aGroove == Groove::HipHop) return {VX_SOUND_BASS, 1};  // "Bass", "808"
      return {VX_SOUND_BASS};
    case PhraseRole::Arpeggio:
      if (aArpeggioFilter) return {VX_SOUND_ARPEGGIO};
      return {19, 24};  // "Pluck", "Synth"
    case PhraseRole::Pad:
      if (aModel == "Strings") return {23, 17};  // "Strings", "Pad"
      return {17};
    case PhraseRole::Backing:
      if (ContainsText(aModel, "String")) return {23, 7};  // "Strings", "Chord"
      if (aGroove == Groove::Rock || aGroove == Groove::Punk || aGroove == Groove::Metal || aGroove == Groove::Country)
        return {7, 11};  // "Chord", "Guitar"
      if (aGroove == Groove::Swing || aGroove == Groove::Ragtime || aGroove == Groove::Latin)
        return {7, 18};  // "Chord", "Piano"
      return {7};
    case PhraseRole::Effect:
      return {24};  // "Synth"
    case PhraseRole::Melody:
      if (aModel == "Brass") return {5, 16};
      if (aModel == "Wind") return {10, 16};
      if (aModel == "Lead") return {23, 16};
      if (aModel == "MelodySolo") return {15, 11};
      return {16, 15};  // "Melody", "Lead"
  }
  return {0};
}

std::vector<uint8_t> PartTypesOf(PhraseRole aRole, const std::string& aModel) {
  // Part-type ids: 1 Bridge, 2 Chorus, 3 Drop, 4 Intro, 5 Verse.
  if (ContainsText(aModel, "Intro")) return {4};
  switch (aRole) {
    case PhraseRole::Pad:
      return {4, 1};
    case PhraseRole::Effect:
      return {1, 3, 4};
    case PhraseRole::Arpeggio:
      return {2, 3};
    default:
      return {5, 2};
  }
}

// Span, register and peak rules that let the composer's key-range move be zero or whole octaves.
bool RegisterHolds(const PhraseTarget& aTarget, const PhraseFacts& aFacts) {
  switch (aTarget.mRole) {
    case PhraseRole::Drums:
      return aFacts.mLowest >= 35 && aFacts.mHighest >= aFacts.mLowest + 2;
    case PhraseRole::SinglePitchDrums:
      return aFacts.mLowest == aFacts.mHighest;
    case PhraseRole::Bass:
      return aFacts.mLowest >= VX_BASS_LOW && aFacts.mHighest <= VX_BASS_HIGH;
    default:
      return aFacts.mHighest % 12 == VX_PHRASE_TONIC_PC && aFacts.mHighest - aFacts.mLowest <= VX_PEAK_SPAN &&
             aFacts.mLowest >= aTarget.mRegisterLow && aFacts.mHighest <= aTarget.mRegisterHigh;
  }
}

// One plan for a target; false when the chosen length leaves no feasible window (the caller draws again).
bool MakePlan(const PhraseTarget& aTarget, bool aNeutral, PhraseRandom& aRandom, PhrasePlan& aPlan) {
  const PhraseFilter& f = aTarget.mModel->mFilter;
  aPlan = PhrasePlan();
  aPlan.mRole = aTarget.mRole;
  aPlan.mGenre = aTarget.mGenres.front();
  aPlan.mGroove = GrooveOfGenre(aTarget.mStyle->mGenre);
  aPlan.mFamily = aNeutral ? nullptr : aTarget.mFamily;
  aPlan.mIncludeLow = aTarget.mIncludeLow;
  aPlan.mIncludeHigh = aTarget.mIncludeHigh;
  aPlan.mMaxSpan = aTarget.mMaxSpan;

  // Length: long-note filters prefer lengths outside 2, 4 and 8 measures when they have any.
  std::vector<int> lengths = aTarget.mMeasures;
  if (!aPlan.Neutral() && f.mAverage.mOn && f.mAverage.mLow > kKeepOutLow && aRandom.Chance(0.75)) {
    std::vector<int> other;
    for (int m : lengths)
      if (m != 2 && m != 4 && m != 8) other.push_back(m);
    if (!other.empty()) lengths = other;
  }
  // Lengths that fewer filters of other roles accept are preferred (a bass intro of 2 or 6 measures
  // is not offered to the melody filters of its genre).
  {
    std::vector<double> weight;
    double total = 0;
    for (int m : lengths) {
      int takers = 0;
      for (const PhraseFilter* a : aTarget.mAvoid) takers += a->mMeasures.empty() || Contains(a->mMeasures, m) ? 1 : 0;
      weight.push_back(1.0 / (1 + takers));
      total += weight.back();
    }
    double r = aRandom.Real(0, total);
    std::size_t pick = 0;
    for (; pick + 1 < lengths.size() && r >= weight[pick]; ++pick) r -= weight[pick];
    aPlan.mMeasures = lengths[pick];
  }
  const int L = aPlan.mMeasures;

  if (aPlan.mRole == PhraseRole::Drums) return true;
  if (aPlan.mRole == PhraseRole::SinglePitchDrums) {
    aPlan.mSingleKey = aRandom.Pick(aTarget.mSingleKeys);
    const bool pulse = f.mDensity.mOn && f.mDensity.mLow >= 5;
    aPlan.mNotes = pulse ? (aRandom.Chance(0.5) ? 16 : 8) * L : L;
    return true;
  }

  const Natural nat = NaturalOf(aPlan.mRole, aPlan.mGroove);
  Window avg = Effective(f.mAverage, nat.mAverageLow, nat.mAverageHigh);
  Window dens = Effective(f.mDensity, nat.mDensityLow, nat.mDensityHigh);

  // Windows of other roles' filters that take this length are left out where room remains: first from
  // the role's natural window, else from the whole window of the filter.
  auto overlaps = [](const Window& aWindow, const FilterRange& aOther) {
    return aWindow.mHigh >= aOther.mLow && aWindow.mLow <= aOther.mHigh;
  };
  auto avoidAll = [&](Window aAvg, Window aDens, bool& aClear) {
    aClear = true;
    for (const PhraseFilter* a : aTarget.mAvoid) {
      if (!a->mMeasures.empty() && !Contains(a->mMeasures, L)) continue;
      if (a->mAverage.mOn) {
        aAvg = Without(aAvg, a->mAverage, aRandom);
        aClear = aClear && !overlaps(aAvg, a->mAverage);
      } else if (a->mDensity.mOn) {
        aDens = Without(aDens, a->mDensity, aRandom);
        aClear = aClear && !overlaps(aDens, a->mDensity);
      }
    }
    return std::make_pair(aAvg, aDens);
  };
  {
    bool clear = false;
    auto [a1, d1] = avoidAll(avg, dens, clear);
    if (!clear && (f.mAverage.mOn || f.mDensity.mOn)) {
      const Window wideAvg = f.mAverage.mOn ? Window{f.mAverage.mLow + 0.05, f.mAverage.mHigh - 0.05} : avg;
      const Window wideDens = f.mDensity.mOn ? Window{f.mDensity.mLow + 0.05, f.mDensity.mHigh - 0.05} : dens;
      bool wideClear = false;
      auto [a2, d2] = avoidAll(wideAvg, wideDens, wideClear);
      if (wideClear) {
        a1 = a2;
        d1 = d2;
      }
    }
    avg = a1;
    dens = d1;
  }
  // Keep family phrases out of the window that the genre-less bass filters accept.
  if (!aPlan.Neutral() && (L == 2 || L == 4 || L == 8)) {
    Window below{avg.mLow, std::min(avg.mHigh, kKeepOutLow)}, above{std::max(avg.mLow, kKeepOutHigh), avg.mHigh};
    const bool preferLong = aPlan.mRole == PhraseRole::Pad || aPlan.mRole == PhraseRole::Effect;
    if (!below.Empty() && !above.Empty())
      avg = (preferLong ? aRandom.Chance(0.85) : aRandom.Chance(0.15)) ? above : below;
    else if (!below.Empty())
      avg = below;
    else if (!above.Empty())
      avg = above;
  }
  // Effects sound within the phrase: their mean length stays below 60 % of it.
  if (aPlan.mRole == PhraseRole::Effect) {
    const double cap = 10.0 * 4 * L * 0.6;
    if (avg.mHigh > cap) {
      if (f.mAverage.mOn) avg.mLow = std::max(f.mAverage.mLow + 0.05, std::min(avg.mLow, cap * 0.6));
      avg.mHigh = cap;
    }
    if (avg.Empty()) return false;
  }

  double A = 0, D = 0, voices = 1.0;
  if (Monophonic(aPlan.mRole)) {
    // One line: mean length x density stays below one voice (90 % legato at most).
    const double maxVoices = aPlan.mRole == PhraseRole::Arpeggio ? 1.0 : 2.0;
    if (!f.mAverage.mOn && dens.mLow * avg.mLow > 90.0 * maxVoices)
      avg = {0.5, std::min(avg.mHigh, 90.0 * maxVoices / dens.mLow)};
    A = Biased(aRandom, avg);
    double dHigh = std::min(dens.mHigh, 90.0 / A);
    if (dHigh < dens.mLow) {
      if (f.mDensity.mOn) {
        voices = std::min(maxVoices, dens.mLow * A / 90.0 * 1.05);
        dHigh = std::min(dens.mHigh, 90.0 * voices / A);
      } else
        dens.mLow = std::max(0.5, dHigh * 0.5);
    }
    if (dHigh < dens.mLow) {
      A = aRandom.Real(avg.mLow, std::max(avg.mLow, std::min(avg.mHigh, 90.0 * voices / dens.mLow)));
      dHigh = std::min(dens.mHigh, 90.0 * voices / A);
    }
    D = aRandom.Real(dens.mLow, std::max(dens.mLow, dHigh));
    if (aPlan.mRole == PhraseRole::Melody && D * A > 90.0)
      voices = std::max(voices, std::min(2.0, D * A / 90.0 * 1.05));
  } else if (aPlan.mRole == PhraseRole::Backing) {
    // Chords struck together: each voice sounds at most until its next strike (three voices or so).
    A = aRandom.Real(avg.mLow, avg.mHigh);
    double dHigh = std::min(dens.mHigh, 300.0 / A);
    if (dHigh < dens.mLow) {
      if (f.mDensity.mOn) {
        A = std::max(avg.mLow, std::min(A, 300.0 / dens.mLow));
        dHigh = std::min(dens.mHigh, 300.0 / A);
      } else
        dens.mLow = dHigh * 0.6;
    }
    D = aRandom.Real(dens.mLow, std::max(dens.mLow, dHigh));
  } else {
    A = aRandom.Real(avg.mLow, avg.mHigh);
    D = aRandom.Real(dens.mLow, dens.mHigh);
  }
  aPlan.mAverage = A;
  aPlan.mVoices = voices;
  aPlan.mNotes = std::max(aPlan.mRole == PhraseRole::Pad ? 3 : 1, static_cast<int>(std::lround(D * 4 * L / 10.0)));
  if (aPlan.mRole == PhraseRole::Melody) aPlan.mNotes = std::max(aPlan.mNotes, 3);

  // Register.
  if (aPlan.mRole == PhraseRole::Bass) {
    aPlan.mLow = std::max(VX_BASS_LOW, aTarget.mRegisterLow);
    aPlan.mHigh = std::min(VX_BASS_HIGH, aTarget.mRegisterHigh);
  } else {
    std::vector<int> peaks;
    for (int peak : {72, 84, 60})
      if (peak <= aTarget.mRegisterHigh && peak - 5 >= aTarget.mRegisterLow) peaks.push_back(peak);
    if (peaks.empty()) return false;
    // Lines peak on C5 or C6; chords and effects mostly on C5.
    const bool line = aPlan.mRole == PhraseRole::Melody || aPlan.mRole == PhraseRole::Arpeggio;
    int peak = peaks.front();
    if (peaks.size() > 1 && peaks[1] != 60 && aRandom.Chance(line ? 0.5 : 0.2)) peak = peaks[1];
    aPlan.mHigh = peak;
    aPlan.mLow = std::max(aTarget.mRegisterLow, peak - VX_PEAK_SPAN);
  }
  return true;
}
}  // namespace

std::string PhraseTarget::Label() const { return mStyle->mDisplay + "/" + mModel->mName; }

PhraseRole RoleOfModel(const StyleInfo& aStyle, const StyleModel& aModel) {
  const PhraseFilter& f = aModel.mFilter;
  if (IsPercussionFilter(f))
    return f.mSpan.mOn && f.mSpan.mHigh <= 1 ? PhraseRole::SinglePitchDrums : PhraseRole::Drums;
  if (Contains(f.mSoundKinds, VX_SOUND_ARPEGGIO)) return PhraseRole::Arpeggio;
  int trackKind = 0;
  for (const StyleSlot* s : aStyle.SlotsOf(aModel.mName)) trackKind = s->mTrackKind;
  const std::string& name = aModel.mName;
  if (ContainsText(name, "Bass") || trackKind == 2 || Contains(f.mSoundKinds, VX_SOUND_BASS)) return PhraseRole::Bass;
  if (ContainsText(name, "Effect") || ContainsText(name, "Frag") || trackKind == 4) return PhraseRole::Effect;
  if (ContainsText(name, "Pad") || name == "Strings") return PhraseRole::Pad;
  if (ContainsText(name, "Backing") || ContainsText(name, "String")) return PhraseRole::Backing;
  return PhraseRole::Melody;
}

PhraseFacts FactsOf(const VxPackPhrase& aPhrase) {
  PhraseFacts f;
  f.mMeasures = aPhrase.measures;
  f.mTempo = aPhrase.tempo;
  f.mGenres = aPhrase.genres;
  f.mSoundKinds = aPhrase.soundKinds;
  f.mPartTypes = aPhrase.partTypes;
  f.mCount = static_cast<int>(aPhrase.notes.size());
  if (aPhrase.notes.empty()) return f;
  f.mLowest = 127;
  double total = 0;
  for (const VxPackNote& n : aPhrase.notes) {
    f.mLowest = std::min<int>(f.mLowest, n.pitch);
    f.mHighest = std::max<int>(f.mHighest, n.pitch);
    total += n.length;
  }
  f.mDensity = f.mCount * 10.0 / (4.0 * aPhrase.measures);
  f.mAverage = total / f.mCount / 100.0;
  return f;
}

bool TargetSet::Build(const StyleCatalog& aCatalog, const HarmonyTable& aHarmony, std::string& aError) {
  mTargets.clear();
  for (const StyleInfo& style : aCatalog.mStyles) {
    for (const StyleModel& model : style.mModels) {
      const PhraseFilter& f = model.mFilter;
      PhraseTarget t;
      t.mIndex = static_cast<int>(mTargets.size());
      t.mStyle = &style;
      t.mModel = &model;
      t.mRole = RoleOfModel(style, model);
      const bool drums = t.mRole == PhraseRole::Drums || t.mRole == PhraseRole::SinglePitchDrums;
      // The genre tag: the style's own genre when the filter accepts it (or names no genre).
      int tag = style.mGenre;
      bool neutral = !f.HasGenre();
      if (f.HasGenre() && !f.AcceptsGenre(style.mGenre)) {
        tag = 0;
        for (int g : f.mGenres)
          if (g > 0) {
            tag = g;
            break;
          }
      }
      if (tag == 0) {
        neutral = true;
        t.mGenreZero = true;
      }
      t.mGenres = {static_cast<uint8_t>(tag)};
      t.mFamily = (neutral || drums) ? nullptr : aHarmony.FamilyOf(tag);
      if (!neutral && !drums && t.mFamily == nullptr) {
        aError = "no harmonic family for genre " + std::to_string(tag);
        return false;
      }
      t.mSoundKinds =
          SoundKindsOf(t.mRole, model.mName, GrooveOfGenre(style.mGenre), Contains(f.mSoundKinds, VX_SOUND_ARPEGGIO));
      t.mPartTypes = PartTypesOf(t.mRole, model.mName);
      t.mMeasures = f.mMeasures.empty() ? std::vector<int>{4, 8} : f.mMeasures;
      if (f.mSpan.mOn) t.mMaxSpan = static_cast<int>(f.mSpan.mHigh);
      for (const StyleSlot* s : style.SlotsOf(model.mName))
        if (s->mLow >= 0) {
          t.mRegisterLow = std::max(t.mRegisterLow, s->mLow);
          t.mRegisterHigh = std::min(t.mRegisterHigh, s->mHigh);
        }
      if (f.mRange.mOn) {
        t.mRegisterLow = std::max(t.mRegisterLow, static_cast<int>(std::ceil(f.mRange.mLow)));
        t.mRegisterHigh = std::min(t.mRegisterHigh, static_cast<int>(std::floor(f.mRange.mHigh)));
      }
      if (drums) {
        t.mEveryPack = true;
        if (f.mIncludes.mOn) {
          t.mIncludeLow = static_cast<int>(f.mIncludes.mLow);
          t.mIncludeHigh = static_cast<int>(f.mIncludes.mHigh);
        }
        if (t.mRole == PhraseRole::SinglePitchDrums) {
          const std::vector<int> keys =
              f.mRange.mOn ? std::vector<int>{59, 60, 61, 62, 63, 57} : std::vector<int>{41, 35, 49};
          for (int k : keys)
            if (!f.mRange.mOn || (k >= f.mRange.mLow && k <= f.mRange.mHigh)) t.mSingleKeys.push_back(k);
          if (t.mSingleKeys.empty()) t.mSingleKeys.push_back(static_cast<int>(f.mRange.mLow));
        }
        // Lengths that a pitched filter of the same genre without statistics (a bass intro) would also
        // take are left out when others remain.
        std::vector<int> kept;
        for (int m : t.mMeasures) {
          bool taken = false;
          for (const StyleInfo& other : aCatalog.mStyles)
            for (const StyleModel& om : other.mModels)
              if (!IsPercussionFilter(om.mFilter) && !om.mFilter.HasStatistic() && om.mFilter.AcceptsGenre(tag) &&
                  (om.mFilter.mMeasures.empty() || Contains(om.mFilter.mMeasures, m)))
                taken = true;
          if (!taken) kept.push_back(m);
        }
        if (!kept.empty()) t.mMeasures = kept;
        // Where a length-only filter (a bass intro) takes the drum phrases too, one per pack is enough:
        // more would crowd out the bass lines there.
        t.mSecondDrum = !kept.empty();
      }
      // Melodies get more phrases than the other roles: the melody filters of a genre also take its
      // bass and backing phrases, and a melody track should mostly get melodies.
      if (t.mRole == PhraseRole::Melody && !neutral) t.mCopies = VX_PHRASE_MELODY_COPIES;
      // A filter that names only length and genre takes every phrase of its genre, drums included: its
      // own phrases (bass intros) come in greater numbers so that they make most of its matches.
      if (!f.HasStatistic()) {
        t.mShare = VX_PHRASE_LENGTH_ONLY_SHARE;
        t.mCopies = VX_PHRASE_LENGTH_ONLY_COPIES;
      }
      mTargets.push_back(std::move(t));
    }
  }

  // The filters each target should miss.
  for (PhraseTarget& t : mTargets) {
    const bool drums = t.mRole == PhraseRole::Drums || t.mRole == PhraseRole::SinglePitchDrums;
    for (const PhraseTarget& o : mTargets) {
      if (&o == &t) continue;
      const PhraseFilter& f = o.mModel->mFilter;
      if (f.HasGenre() && !Shares(f.mGenres, t.mGenres)) continue;
      if (!f.mSoundKinds.empty() && !Shares(f.mSoundKinds, t.mSoundKinds)) continue;
      if (!f.HasStatistic()) continue;  // length and genre only: no phrase of the genre can miss it
      if (!f.HasGenre()) {
        if (!t.Neutral() || drums) t.mGenreless.push_back(&f);
        continue;
      }
      const bool otherDrums = o.mRole == PhraseRole::Drums || o.mRole == PhraseRole::SinglePitchDrums;
      if (o.mRole != t.mRole && !(drums && otherDrums)) t.mAvoid.push_back(&f);
    }
  }
  return true;
}

bool TargetSet::Generate(const PhraseTarget& aTarget, uint64_t aSeed, VxPackPhrase& aPhrase,
                         std::string& aError) const {
  PhraseRandom random(aSeed);
  const PhraseFilter& own = aTarget.mModel->mFilter;
  const std::vector<int>& tempos = aTarget.mStyle->mTempos;
  const bool drums = aTarget.mRole == PhraseRole::Drums || aTarget.mRole == PhraseRole::SinglePitchDrums;
  bool found = false;
  int bestScore = 1 << 30;
  VxPackPhrase best;
  for (int pass = 0; pass < 2; ++pass) {
    const bool neutral = pass == 1;
    if (neutral && (found && bestScore < 1000)) break;
    if (neutral && (drums || aTarget.Neutral())) break;
    for (int attempt = 0; attempt < 48; ++attempt) {
      PhrasePlan plan;
      if (!MakePlan(aTarget, neutral || aTarget.Neutral(), random, plan)) continue;
      VxPackPhrase phrase;
      phrase.genres = aTarget.mGenres;
      phrase.soundKinds = aTarget.mSoundKinds;
      phrase.partTypes = aTarget.mPartTypes;
      phrase.measures = static_cast<uint8_t>(plan.mMeasures);
      phrase.tempo = static_cast<uint16_t>(tempos.empty() ? 120 : random.Pick(tempos));
      phrase.notes = MakePhrase(plan, random);
      if (phrase.notes.empty()) continue;
      const PhraseFacts facts = FactsOf(phrase);
      if (!FilterMatches(own, facts, kInside) || !RegisterHolds(aTarget, facts)) continue;
      int score = 0;
      if (!plan.Neutral() || drums)
        for (const PhraseFilter* g : aTarget.mGenreless)
          if (FilterMatches(*g, facts, kOutside)) score += 1000;
      for (const PhraseFilter* a : aTarget.mAvoid)
        if (FilterMatches(*a, facts, kOutside)) ++score;
      if (score < bestScore) {
        bestScore = score;
        best = std::move(phrase);
        found = true;
      }
      if (score == 0) break;
    }
    if (found && bestScore == 0) break;
  }
  if (!found) {
    aError = "no phrase met the filter of " + aTarget.Label();
    return false;
  }
  aPhrase = std::move(best);
  return true;
}
