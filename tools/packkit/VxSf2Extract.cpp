/*
 * Builds one-preset SoundFonts by copying out of a larger one only what the chosen presets or drum
 * key need. Each builder resets the output with StartOutput, takes the zones of a source preset
 * from LocalPresetZones and passes their instruments through a Copier, which renumbers instruments
 * and samples as it appends them. Once the zones are done, FixLinks turns the stereo links into
 * the new numbers, and the point count is set last. The output must be a different object from the
 * source, which is read throughout. After a failure the output may be partly filled.
 */
#include "VxSf2Extract.h"

#include <algorithm>
#include <map>

namespace {

// A zone without the generator has no limit, so it matches any value. Both ends belong to the
// range.
bool InRange(const VxSf2Zone& aZone, uint16_t aOper, int aValue) {
  const VxSf2Generator* g = aZone.Find(aOper);
  return !g || (aValue >= g->RangeLow() && aValue <= g->RangeHigh());
}

// Once its key range is gone, a zone passes InRange for every key; this is how a single drum comes
// to fill the keyboard.
void RemoveGen(VxSf2Zone& aZone, uint16_t aOper) {
  auto& gens = aZone.mGenerators;
  gens.erase(std::remove_if(gens.begin(), gens.end(), [&](const VxSf2Generator& g) { return g.mOper == aOper; }),
             gens.end());
}

// A generator that is new to the zone lands at the end, behind the instrument or sample generator,
// so OrderGens has to run afterwards.
void SetGen(VxSf2Zone& aZone, uint16_t aOper, uint16_t aAmount) {
  if (VxSf2Generator* g = aZone.Find(aOper)) {
    g->mAmount = aAmount;
  } else {
    aZone.mGenerators.push_back({aOper, aAmount});
  }
}

// Puts the generators in the order the format asks for: key range, velocity range, the others, then
// the instrument or sample generator last.
void OrderGens(VxSf2Zone& aZone) {
  auto rank = [](uint16_t aOper) {
    if (aOper == VX_SF2_GEN_KEY_RANGE) return 0;
    if (aOper == VX_SF2_GEN_VEL_RANGE) return 1;
    if (aOper == VX_SF2_GEN_INSTRUMENT || aOper == VX_SF2_GEN_SAMPLE_ID) return 3;
    return 2;
  };
  // The stable sort keeps the order inside a rank: sample, velocity range, root key, key range
  // becomes key range, velocity range, root key, sample. Readers ignore generators that follow the
  // sample generator, so one left there would have no effect.
  std::stable_sort(aZone.mGenerators.begin(), aZone.mGenerators.end(),
                   [&](const VxSf2Generator& a, const VxSf2Generator& b) { return rank(a.mOper) < rank(b.mOper); });
}

// The size test comes before the access to mZones[0], so a preset without zones is fine here. A
// lone zone never counts as global.
bool IsGlobalPresetZone(const VxSf2Preset& aPreset, std::size_t aZone) {
  return aZone == 0 && aPreset.mZones.size() > 1 && !aPreset.mZones[0].Find(VX_SF2_GEN_INSTRUMENT);
}

bool IsGlobalInstrumentZone(const VxSf2Instrument& aInst, std::size_t aZone) {
  return aZone == 0 && aInst.mZones.size() > 1 && !aInst.mZones[0].Find(VX_SF2_GEN_SAMPLE_ID);
}

// A preset zone with its preset's global zone folded in (the zone's own values win).
VxSf2Zone FoldGlobal(const VxSf2Zone& aGlobal, const VxSf2Zone& aLocal) {
  VxSf2Zone z = aLocal;
  // Folding lets BuildSinglePresetSf2 layer several presets: each zone carries its own preset's
  // global values, and these cannot reach the zones of another preset.
  for (const VxSf2Generator& g : aGlobal.mGenerators) {
    if (!z.Find(g.mOper)) {
      z.mGenerators.push_back(g);
    }
  }
  for (const VxSf2Modulator& m : aGlobal.mModulators) {
    // Source, destination and amount source identify a modulator. If these three match, the local
    // one stays, whatever its other fields hold.
    const bool present = std::any_of(z.mModulators.begin(), z.mModulators.end(), [&](const VxSf2Modulator& o) {
      return o.mSrcOper == m.mSrcOper && o.mDestOper == m.mDestOper && o.mAmtSrcOper == m.mAmtSrcOper;
    });
    if (!present) {
      z.mModulators.push_back(m);
    }
  }
  OrderGens(z);
  return z;
}

// The local zones of a preset, each with the global zone folded in.
std::vector<VxSf2Zone> LocalPresetZones(const VxSf2Preset& aPreset) {
  std::vector<VxSf2Zone> zones;
  const VxSf2Zone empty;
  const bool hasGlobal = IsGlobalPresetZone(aPreset, 0);
  for (std::size_t i = hasGlobal ? 1 : 0; i < aPreset.mZones.size(); ++i) {
    // Zones without an instrument are dropped, so callers may use the result of Find for that
    // generator without a null test.
    if (aPreset.mZones[i].Find(VX_SF2_GEN_INSTRUMENT)) {
      zones.push_back(FoldGlobal(hasGlobal ? aPreset.mZones[0] : empty, aPreset.mZones[i]));
    }
  }
  return zones;
}

// Copies instruments and samples from a source into a new SoundFont, each once.
class Copier {
 public:
  Copier(const VxSf2Data& aSrc, VxSf2Data& aOut) : mSrc(aSrc), mOut(aOut) {}

  // Takes an index of the source and gives the index in the output. The map makes a sample shared
  // by several zones get copied only once.
  int Sample(int aIndex) {
    auto it = mSamples.find(aIndex);
    if (it != mSamples.end()) {
      return it->second;
    }
    const VxSf2Sample& s = mSrc.mSamples[static_cast<std::size_t>(aIndex)];
    VxSf2Sample copy = s;
    const auto start = static_cast<uint32_t>(mOut.mSampleData.size());
    // Both ends are held inside the loaded data, and an end before the start gives an empty sample
    // instead of a reversed range.
    const uint32_t from = std::min<uint32_t>(s.mStart, static_cast<uint32_t>(mSrc.mSampleData.size()));
    const uint32_t to = std::clamp<uint32_t>(s.mEnd, from, static_cast<uint32_t>(mSrc.mSampleData.size()));
    mOut.mSampleData.insert(mOut.mSampleData.end(), mSrc.mSampleData.begin() + from, mSrc.mSampleData.begin() + to);
    if (!mSrc.mSampleData24.empty()) {
      // Brings the 24-bit array to the same length as the 16-bit one had before this sample, so
      // that one index fits both.
      mOut.mSampleData24.resize(start);
      mOut.mSampleData24.insert(mOut.mSampleData24.end(), mSrc.mSampleData24.begin() + from,
                                mSrc.mSampleData24.begin() + to);
    }
    const uint32_t length = to - from;
    copy.mStart = start;
    copy.mEnd = start + length;
    // Loop points keep their distance from the sample start. With a source start of 1000, a loop
    // start of 2000 and 300 points already in the output, the new loop start is 1300.
    auto shift = [&](uint32_t aPoint) { return start + std::clamp<uint32_t>(aPoint, from, to) - from; };
    copy.mStartLoop = shift(s.mStartLoop);
    copy.mEndLoop = shift(s.mEndLoop);
    // The silent gap comes after mEnd has been fixed, so it separates samples without counting as
    // part of one.
    mOut.mSampleData.insert(mOut.mSampleData.end(), VX_SF2_SAMPLE_GAP, 0);
    if (!mSrc.mSampleData24.empty()) {
      mOut.mSampleData24.insert(mOut.mSampleData24.end(), VX_SF2_SAMPLE_GAP, 0);
    }
    const int index = static_cast<int>(mOut.mSamples.size());
    mOut.mSamples.push_back(copy);
    mSamples[aIndex] = index;
    return index;
  }

  // Copies a zone of an instrument, with its sample.
  VxSf2Zone InstrumentZone(const VxSf2Zone& aZone) {
    VxSf2Zone z = aZone;
    // A global zone has no sample generator and is copied unchanged.
    if (VxSf2Generator* g = z.Find(VX_SF2_GEN_SAMPLE_ID)) {
      g->mAmount = static_cast<uint16_t>(Sample(g->mAmount));
    }
    return z;
  }

  int Instrument(int aIndex) {
    auto it = mInstruments.find(aIndex);
    if (it != mInstruments.end()) {
      return it->second;
    }
    const VxSf2Instrument& src = mSrc.mInstruments[static_cast<std::size_t>(aIndex)];
    VxSf2Instrument inst;
    inst.mName = src.mName;
    for (const VxSf2Zone& z : src.mZones) {
      inst.mZones.push_back(InstrumentZone(z));
    }
    return mInstruments[aIndex] = Add(std::move(inst));
  }

  // Does not touch mInstruments, so the drum builder can add a trimmed instrument without it being
  // taken later for a full copy of the source instrument.
  int Add(VxSf2Instrument aInst) {
    mOut.mInstruments.push_back(std::move(aInst));
    return static_cast<int>(mOut.mInstruments.size()) - 1;
  }

  // Stereo links to samples that were not copied become mono samples.
  void FixLinks() {
    // Run once, after all copying: a partner may be copied later than the sample that links to it,
    // and a second run would read the new numbers as source indexes.
    for (VxSf2Sample& s : mOut.mSamples) {
      if ((s.mSampleType & 0x8000u) != 0) {
        continue;
      }
      const auto it = mSamples.find(s.mSampleLink);
      const bool linked = (s.mSampleType & (2 | 4 | 8)) != 0;
      if (linked && it != mSamples.end()) {
        s.mSampleLink = static_cast<uint16_t>(it->second);
      } else {
        s.mSampleLink = 0;
        s.mSampleType = 1;
      }
    }
  }

 private:
  const VxSf2Data& mSrc;
  VxSf2Data& mOut;
  std::map<int, int> mSamples;
  std::map<int, int> mInstruments;
};

void StartOutput(const VxSf2Data& aSrc, const std::string& aName, VxSf2Data& aOut) {
  aOut = VxSf2Data();
  aOut.mInfoChunk.mBankName = aName;
  aOut.mInfoChunk.mCopyright = aSrc.mInfoChunk.mCopyright;
  aOut.mInfoChunk.mComments = "Made from \"" + aSrc.mInfoChunk.mBankName + "\"";
  aOut.mInfoChunk.mSoftware = "tvinstr";
}

bool CheckSource(const VxSf2Data& aSrc, int aPreset, std::string& aError) {
  if (aPreset < 0 || static_cast<std::size_t>(aPreset) >= aSrc.mPresets.size()) {
    aError = "no such preset";
    return false;
  }
  // Catches a source whose headers were read without the sample points; copying from it would
  // yield empty samples.
  if (aSrc.mSampleData.size() < aSrc.mSampleDataPoints) {
    aError = "the source's sample data was not read";
    return false;
  }
  return true;
}

}  // namespace

int FindSf2Preset(const VxSf2Data& aSrc, int aBank, int aProgram) {
  // The first match in file order wins. The result is a position in mPresets, not a program
  // number.
  for (std::size_t i = 0; i < aSrc.mPresets.size(); ++i) {
    if (aSrc.mPresets[i].mBank == aBank && aSrc.mPresets[i].mPreset == aProgram) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool BuildSinglePresetSf2(const VxSf2Data& aSrc, const std::vector<int>& aPresets, const std::string& aName,
                          VxSf2Data& aOut, std::string& aError) {
  if (aPresets.empty()) {
    aError = "no source preset";
    return false;
  }
  StartOutput(aSrc, aName, aOut);
  Copier copier(aSrc, aOut);
  VxSf2Preset preset;
  preset.mName = aName;
  for (int p : aPresets) {
    if (!CheckSource(aSrc, p, aError)) {
      return false;
    }
    for (VxSf2Zone z : LocalPresetZones(aSrc.mPresets[static_cast<std::size_t>(p)])) {
      VxSf2Generator* g = z.Find(VX_SF2_GEN_INSTRUMENT);
      // The zone still holds the source's instrument index, which is replaced by the output's.
      g->mAmount = static_cast<uint16_t>(copier.Instrument(g->mAmount));
      preset.mZones.push_back(std::move(z));
    }
  }
  if (preset.mZones.empty()) {
    aError = "the source presets have no zones";
    return false;
  }
  aOut.mPresets.push_back(std::move(preset));
  copier.FixLinks();
  aOut.mSampleDataPoints = static_cast<uint32_t>(aOut.mSampleData.size());
  return true;
}

bool BuildDrumKeySf2(const VxSf2Data& aSrc, int aKit, int aKey, const std::string& aName, VxSf2Data& aOut,
                     std::string& aError) {
  if (!CheckSource(aSrc, aKit, aError)) {
    return false;
  }
  StartOutput(aSrc, aName, aOut);
  Copier copier(aSrc, aOut);
  VxSf2Preset preset;
  preset.mName = aName;
  for (VxSf2Zone pz : LocalPresetZones(aSrc.mPresets[static_cast<std::size_t>(aKit)])) {
    if (!InRange(pz, VX_SF2_GEN_KEY_RANGE, aKey)) {
      continue;
    }
    const VxSf2Instrument& src = aSrc.mInstruments[pz.Find(VX_SF2_GEN_INSTRUMENT)->mAmount];
    VxSf2Instrument inst;
    inst.mName = src.mName;
    const bool hasGlobal = IsGlobalInstrumentZone(src, 0);
    if (hasGlobal) {
      VxSf2Zone global = src.mZones[0];
      // The range goes, but the other global values stay, since the local zones still inherit
      // them.
      RemoveGen(global, VX_SF2_GEN_KEY_RANGE);
      inst.mZones.push_back(global);
    }
    for (std::size_t i = hasGlobal ? 1 : 0; i < src.mZones.size(); ++i) {
      const VxSf2Zone& iz = src.mZones[i];
      const VxSf2Generator* sample = iz.Find(VX_SF2_GEN_SAMPLE_ID);
      if (!sample || !InRange(iz, VX_SF2_GEN_KEY_RANGE, aKey)) {
        continue;
      }
      // The pitch at key k is (k - root) x scaleTuning cents plus the tunings. Moving the root by
      // 60 - aKey makes key 60 sound as aKey did; a root that would leave 0..127 is clamped and the
      // rest made up with the tunings.
      auto inherited = [&](uint16_t aOper, int aDefault) {
        if (const VxSf2Generator* g = iz.Find(aOper)) return static_cast<int>(g->Signed());
        if (hasGlobal) {
          if (const VxSf2Generator* g = src.mZones[0].Find(aOper)) return static_cast<int>(g->Signed());
        }
        return aDefault;
      };
      const int samplePitch = aSrc.mSamples[sample->mAmount].mOriginalPitch;
      // -1 stands for no override in the zone or its global zone; then the sample's own pitch is
      // used, or 60 if that is above 127.
      int root = inherited(VX_SF2_GEN_ROOT_KEY, -1);
      if (root < 0 || root > 127) {
        root = samplePitch <= 127 ? samplePitch : 60;
      }
      const int scale = inherited(VX_SF2_GEN_SCALE_TUNING, 100);
      const int wanted = root + 60 - aKey;
      const int newRoot = std::clamp(wanted, 0, 127);
      // With root 110 and aKey 35, wanted is 135, newRoot 127 and cents -800 at scale 100. Key 60
      // then sounds 67 + 8 = 75 semitones below the root, as key 35 did before.
      const int cents = (newRoot - wanted) * scale;
      // The velocity range is kept, so velocity layers of the drum survive.
      VxSf2Zone z = copier.InstrumentZone(iz);
      RemoveGen(z, VX_SF2_GEN_KEY_RANGE);
      SetGen(z, VX_SF2_GEN_ROOT_KEY, static_cast<uint16_t>(newRoot));
      if (cents != 0) {
        // A local value replaces the global one instead of adding to it, so the inherited tuning
        // has to be part of the sum.
        const int coarse = inherited(VX_SF2_GEN_COARSE_TUNE, 0) + cents / 100;
        const int fine = inherited(VX_SF2_GEN_FINE_TUNE, 0) + cents % 100;
        SetGen(z, VX_SF2_GEN_COARSE_TUNE, static_cast<uint16_t>(static_cast<int16_t>(coarse)));
        SetGen(z, VX_SF2_GEN_FINE_TUNE, static_cast<uint16_t>(static_cast<int16_t>(fine)));
      }
      OrderGens(z);
      inst.mZones.push_back(std::move(z));
    }
    // Nothing but the global zone was collected, so the instrument is dropped before Add and
    // leaves no unused entry in the output.
    if (inst.mZones.size() == (hasGlobal ? 1u : 0u)) {
      continue;
    }
    RemoveGen(pz, VX_SF2_GEN_KEY_RANGE);
    pz.Find(VX_SF2_GEN_INSTRUMENT)->mAmount = static_cast<uint16_t>(copier.Add(std::move(inst)));
    OrderGens(pz);
    preset.mZones.push_back(std::move(pz));
  }
  if (preset.mZones.empty()) {
    aError = "the kit has no sound at key " + std::to_string(aKey);
    return false;
  }
  aOut.mPresets.push_back(std::move(preset));
  copier.FixLinks();
  aOut.mSampleDataPoints = static_cast<uint32_t>(aOut.mSampleData.size());
  return true;
}
