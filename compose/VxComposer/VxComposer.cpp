// The composer object, its two composition entry points and the helpers the passes share.
#include "VxComposer.h"

#include <limits>

#include "VxComposerInternal.h"
#include "VxLog.h"

// Runs a composition in two halves that share mSong, mStyle and mSongGenerator: StartComposition
// builds the song and the request lists, and FinishComposition later writes the service's answer
// into that same song. The passes run as lambdas inside VxComposerGuard, which turns exceptions
// into status codes. That is why VxDrawBelow, Song, PhrasePacks, InstrumentPacks and
// SourceDescriptor can throw instead of returning a code, and why a new call to them from an entry
// point belongs inside a guard.
std::int64_t VxDrawBelow(VxPcg64& aGenerator, std::int64_t aCount, const std::string& aWhat) {
  if (aCount < 1) {
    throw VxComposeFault(VX_COMPOSER_EMPTY_DRAW, "nothing to choose from for " + aWhat);
  }
  // The final false leaves aCount itself out: a count of 3 gives 0, 1 or 2, which can index a
  // three-entry list directly.
  return aGenerator.Integers(0, aCount, false);
}

// Only exceptions are reported here. A non-zero status that the body returns normally passes
// through silently, so reporting it is left to the body or the caller.
int VxComposerGuard(const std::function<int()>& aBody) {
  try {
    return aBody();
  } catch (const VxComposeFault& fault) {
    ReportError(std::string("Composition stopped: ") + fault.what(), fault.Code(), "COMPOSER");
    // VxComposeFault is itself a std::exception, so its handler must stay first; otherwise its own
    // code would be replaced by the general one.
    return fault.Code();
  } catch (const std::exception& error) {
    ReportError(std::string("Composition stopped by an unexpected fault: ") + error.what(),
                VX_COMPOSER_UNEXPECTED_FAULT, "COMPOSER");
    return VX_COMPOSER_UNEXPECTED_FAULT;
  }
}

VxComposer::VxComposer() = default;

int VxComposer::SetPacks(std::shared_ptr<const VxVoiceBanks> aInstrumentPacks,
                         std::shared_ptr<const VxPhrasePacks> aPhrasePacks) {
  mInstrumentPacks = std::move(aInstrumentPacks);
  mPhrasePacks = std::move(aPhrasePacks);
  mPhrasePackCount = mPhrasePacks ? mPhrasePacks->GetPackCount() : -1;
  return 0;
}

void VxComposer::DropSong() {
  mSong = nullptr;
  mStyle = nullptr;
}

void VxComposer::SetSong(std::shared_ptr<VxTune> aSong) {
  mSong = std::move(aSong);
  // A style left from the previous song would otherwise supply its velocity limits to this one in
  // FinishComposition.
  mStyle = nullptr;
}

std::shared_ptr<VxRuleKit> VxComposer::NewGenreStyle(std::int64_t aGenre) const {
  // Tested while still 64 bits wide: with a 32-bit int, genre 4294967297 would otherwise narrow to
  // 1 and select a different style.
  if (aGenre < std::numeric_limits<int>::min() || aGenre > std::numeric_limits<int>::max()) {
    return nullptr;
  }
  return VxNewGenreStyle(static_cast<int>(aGenre));
}

VxTune& VxComposer::Song() const {
  if (!mSong) throw VxComposeFault(VX_COMPOSER_NO_SONG, "there is no song to work on");
  return *mSong;
}

const VxPhrasePacks& VxComposer::PhrasePacks() const {
  if (!mPhrasePacks) throw VxComposeFault(VX_COMPOSER_NO_PACKS, "no phrase packs were handed over");
  return *mPhrasePacks;
}

const VxVoiceBanks& VxComposer::InstrumentPacks() const {
  if (!mInstrumentPacks) throw VxComposeFault(VX_COMPOSER_NO_PACKS, "no instrument packs were handed over");
  return *mInstrumentPacks;
}

VxJson VxComposer::SourceDescriptor(std::int64_t aPack, std::int64_t aRecord) const {
  const VxPhrasePacks& packs = PhrasePacks();
  if (aPack < 0 || aPack >= packs.GetPackCount() || aRecord < 0) {
    throw VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND, "phrase pack " + std::to_string(aPack) + ", record " +
                                                           std::to_string(aRecord) + " does not exist");
  }
  VxJson descriptor = packs.GetDescriptor(aPack, aRecord);
  // Only the lower bound of aRecord is tested above; an index past the end is recognised here by a
  // descriptor without "length".
  if (!descriptor.is_object() || !descriptor.contains("length")) {
    throw VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND, "phrase pack " + std::to_string(aPack) + ", record " +
                                                           std::to_string(aRecord) + " does not exist");
  }
  return descriptor;
}

void VxComposer::ListPassages() const {
  // Returns quietly where Song() would throw, since StartComposition calls this outside any guard.
  if (!mSong) return;
  for (const auto& passage : mSong->GetPassages()) {
    if (!passage) continue;
    print_("Fragment: " + std::to_string(passage->GetLengthInMeasures()) + " measures, track " +
               std::to_string(passage->GetTrackNumber()) + ", model " + std::to_string(passage->GetModelNumber()) +
               ", variation " + std::to_string(passage->GetVariation()),
           "COMPOSER_FRAGMENT_REPLICATE");
  }
}

VxCompositionResult VxComposer::StartComposition(std::int64_t aSeed, std::int64_t aGenre) {
  VxCompositionResult result;
  // Cleared before the pack check, so even that early return leaves no earlier song behind.
  mSong = nullptr;
  mStyle = nullptr;
  if (!mPhrasePacks || !mInstrumentPacks) {
    ReportError("Composition stopped: the pack managers were not handed over", VX_COMPOSER_NO_PACKS, "COMPOSER");
    result.mStatus = VX_COMPOSER_NO_PACKS;
    return result;
  }
  // Counted again because the number kept by SetPacks may be older than the packs' present
  // content.
  mPhrasePackCount = mPhrasePacks->GetPackCount();
  mSongGenerator = VxPcg64(aSeed);

  // Song assembly. A status of its own is reported here; a fault is reported by the guard.
  std::shared_ptr<VxTune> song;
  // Tells a returned code from a thrown one. If AssembleSong returns 58771109, assembled equals
  // status and the error is reported below; if it throws 63018427, assembled stays 0 and the guard
  // has already reported it.
  int assembled = 0;
  const int status = VxComposerGuard([&] {
    auto [code, built] = AssembleSong(aGenre);
    assembled = code;
    song = std::move(built);
    return code;
  });
  if (status != 0) {
    if (status == assembled) {
      ReportError("The song could not be assembled for genre " + std::to_string(aGenre), status, "COMPOSER");
    }
    mStyle = nullptr;
    result.mStatus = status;
    return result;
  }
  print_green("SONG OK!", "COMPOSER");
  mSong = song;
  print_cyan("Before compose:", "COMPOSER_FRAGMENT_REPLICATE");
  ListPassages();

  const int chosen = VxComposerGuard([&] { return ChoosePhrases(); });
  if (chosen > 0) {
    result.mStatus = chosen;
    return result;
  }
  // Filled as locals and moved into the result only after all three succeed, so a fault in
  // ListSections does not leave a half-filled request.
  VxJson seeds, structure, sections;
  const int listed = VxComposerGuard([&] {
    seeds = ListSeeds();
    // Must precede ListStructure, whose list consists of part-model numbers.
    mSong->NumberPassagesAndPartModels();
    structure = ListStructure();
    sections = ListSections();
    return 0;
  });
  if (listed > 0) {
    result.mStatus = listed;
    return result;
  }
  result.mSeeds = std::move(seeds);
  result.mStructure = std::move(structure);
  result.mSections = std::move(sections);
  return result;
}

std::pair<int, std::shared_ptr<VxTune>> VxComposer::FinishComposition(const VxJson& aRecords) {
  const int status = VxComposerGuard([&] {
    // Called only for its throw: without a song the operation ends here, and the later uses of
    // mSong can skip a null test.
    Song();
    int code = CheckCompositionAnswer(aRecords);
    if (code > 0) return code;
    code = FillPhraseNotes(aRecords);
    if (code > 0) return code;
    std::int64_t upper = VX_PEAK_VELOCITY_MAX_DEFAULT;
    std::int64_t lower = VX_PEAK_VELOCITY_MIN_DEFAULT;
    // After SetSong there is no style, so both defaults apply; with a style, each limit is
    // overridden independently.
    if (mStyle) {
      const VxJson& options = mStyle->GetOptions();
      if (options.contains("VelocityNormalizationMax")) upper = options["VelocityNormalizationMax"].get<std::int64_t>();
      if (options.contains("VelocityNormalizationMin")) lower = options["VelocityNormalizationMin"].get<std::int64_t>();
    }
    code = NormalizeFragmentVelocities(aRecords, upper, lower);
    if (code > 0) return code;
    // The transposition's result is not examined: the completion goes on whatever it returns.
    TransposeToKeyRanges(aRecords);
    code = SplitPercussion();
    if (code > 0) return code;
    code = VaryAllPassages();
    if (code > 0) return code;
    print_cyan("Before replicate:", "COMPOSER_FRAGMENT_REPLICATE");
    ListPassages();
    ExpandPlacements();
    print_cyan("After replicate:", "COMPOSER_FRAGMENT_REPLICATE");
    ListPassages();
    print_cyan("Final instruments:", "COMPOSER");
    for (const auto& track : mSong->GetTracks()) {
      const auto& instrument = track ? track->GetInstrumentRef() : nullptr;
      print_(instrument ? instrument->GetName() : std::string(), "COMPOSER");
    }
    return 0;
  });
  // The caller gets no song on failure, but mSong keeps it, including the changes of the passes
  // that already ran.
  if (status > 0) return {status, nullptr};
  return {0, mSong};
}
