// The composer object, its two composition entry points and the helpers the passes share.
#include "VxComposer.h"

#include <limits>

#include "VxComposerInternal.h"
#include "VxLog.h"

std::int64_t VxDrawBelow(VxPcg64& aGenerator, std::int64_t aCount, const std::string& aWhat) {
  if (aCount < 1) {
    throw VxComposeFault(VX_COMPOSER_EMPTY_DRAW, "nothing to choose from for " + aWhat);
  }
  return aGenerator.Integers(0, aCount, false);
}

int VxComposerGuard(const std::function<int()>& aBody) {
  try {
    return aBody();
  } catch (const VxComposeFault& fault) {
    print_error(std::string("Composition stopped: ") + fault.what(), fault.Code(), "COMPOSER");
    return fault.Code();
  } catch (const std::exception& error) {
    print_error(std::string("Composition stopped by an unexpected fault: ") + error.what(),
                VX_COMPOSER_UNEXPECTED_FAULT, "COMPOSER");
    return VX_COMPOSER_UNEXPECTED_FAULT;
  }
}

VxComposer::VxComposer() = default;

int VxComposer::TransferData(std::shared_ptr<const VxVoiceBanks> aInstrumentPacks,
                             std::shared_ptr<const VxPhrasePacks> aPhrasePacks) {
  mFragmentLibFromFile = std::move(aInstrumentPacks);
  mMenuItemsCatalog = std::move(aPhrasePacks);
  mInstrumentationList = mMenuItemsCatalog ? mMenuItemsCatalog->GetPacketQuant() : -1;
  return 0;
}

void VxComposer::ClearLicenseRegistry() {
  mEditSection = nullptr;
  mDarkRoom = nullptr;
}

void VxComposer::EditSectionTransition(std::shared_ptr<VxTune> aSong) {
  mEditSection = std::move(aSong);
  mDarkRoom = nullptr;
}

std::shared_ptr<VxRuleKit> VxComposer::TempoAdjustDefault(std::int64_t aGenericAudioMode) const {
  if (aGenericAudioMode < std::numeric_limits<int>::min() || aGenericAudioMode > std::numeric_limits<int>::max()) {
    return nullptr;
  }
  return VxNewGenreStyle(static_cast<int>(aGenericAudioMode));
}

VxTune& VxComposer::Song() const {
  if (!mEditSection) throw VxComposeFault(VX_COMPOSER_NO_SONG, "there is no song to work on");
  return *mEditSection;
}

const VxPhrasePacks& VxComposer::PhrasePacks() const {
  if (!mMenuItemsCatalog) throw VxComposeFault(VX_COMPOSER_NO_PACKS, "no phrase packs were handed over");
  return *mMenuItemsCatalog;
}

const VxVoiceBanks& VxComposer::InstrumentPacks() const {
  if (!mFragmentLibFromFile) throw VxComposeFault(VX_COMPOSER_NO_PACKS, "no instrument packs were handed over");
  return *mFragmentLibFromFile;
}

VxJson VxComposer::SourceDescriptor(std::int64_t aPack, std::int64_t aRecord) const {
  const VxPhrasePacks& packs = PhrasePacks();
  if (aPack < 0 || aPack >= packs.GetPacketQuant() || aRecord < 0) {
    throw VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND, "phrase pack " + std::to_string(aPack) + ", record " +
                                                           std::to_string(aRecord) + " does not exist");
  }
  VxJson descriptor = packs.GetMIDIChannelDefs(aPack, aRecord);
  if (!descriptor.is_object() || !descriptor.contains("length")) {
    throw VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND, "phrase pack " + std::to_string(aPack) + ", record " +
                                                           std::to_string(aRecord) + " does not exist");
  }
  return descriptor;
}

void VxComposer::ListPassages() const {
  if (!mEditSection) return;
  for (const auto& passage : mEditSection->GetEventsAsGroup()) {
    if (!passage) continue;
    print_("Fragment: " + std::to_string(passage->GetEventCount()) + " measures, track " +
               std::to_string(passage->GetDeletedTrack()) + ", model " + std::to_string(passage->GetVariationRef()) +
               ", variation " + std::to_string(passage->GetTempoVariation()),
           "COMPOSER_FRAGMENT_REPLICATE");
  }
}

VxCompositionResult VxComposer::CompleteCompositionSend(std::int64_t aSeed, std::int64_t aGenre) {
  VxCompositionResult result;
  mEditSection = nullptr;
  mDarkRoom = nullptr;
  if (!mMenuItemsCatalog || !mFragmentLibFromFile) {
    print_error("Composition stopped: the pack managers were not handed over", VX_COMPOSER_NO_PACKS, "COMPOSER");
    result.mStatus = VX_COMPOSER_NO_PACKS;
    return result;
  }
  mInstrumentationList = mMenuItemsCatalog->GetPacketQuant();
  mLicenseSeedGen = VxPcg64(aSeed);

  // Song assembly. A status of its own is reported here; a fault is reported by the guard.
  std::shared_ptr<VxTune> song;
  int assembled = 0;
  const int status = VxComposerGuard([&] {
    auto [code, built] = SongAudioBuild(aGenre);
    assembled = code;
    song = std::move(built);
    return code;
  });
  if (status != 0) {
    if (status == assembled) {
      print_error("The song could not be assembled for genre " + std::to_string(aGenre), status, "COMPOSER");
    }
    mDarkRoom = nullptr;
    result.mStatus = status;
    return result;
  }
  print_green("SONG OK!", "COMPOSER");
  mEditSection = song;
  print_cyan("Before compose:", "COMPOSER_FRAGMENT_REPLICATE");
  ListPassages();

  const int chosen = VxComposerGuard([&] { return MatchChannelsParams(); });
  if (chosen > 0) {
    result.mStatus = chosen;
    return result;
  }
  VxJson seeds, structure, sections;
  const int listed = VxComposerGuard([&] {
    seeds = ListAvailableLicenseNames();
    mEditSection->SetLicenseStatusLater();
    structure = ListLongStructure();
    sections = ListLongSections();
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

std::pair<int, std::shared_ptr<VxTune>> VxComposer::NormalizeMIDIRender(const VxJson& aCrackedNuts) {
  const int status = VxComposerGuard([&] {
    Song();
    int code = CheckCompositionAnswer(aCrackedNuts);
    if (code > 0) return code;
    code = FillPartBlueprint(aCrackedNuts);
    if (code > 0) return code;
    std::int64_t upper = VX_PHASE_GENERATORS_TREBLE;
    std::int64_t lower = VX_PHASE_GENERATORS_BASS;
    if (mDarkRoom) {
      const VxJson& options = mDarkRoom->GetOptions();
      if (options.contains("VelocityNormalizationMax")) upper = options["VelocityNormalizationMax"].get<std::int64_t>();
      if (options.contains("VelocityNormalizationMin")) lower = options["VelocityNormalizationMin"].get<std::int64_t>();
    }
    code = NormalizeFragmentVelocities(aCrackedNuts, upper, lower);
    if (code > 0) return code;
    // The transposition's result is not examined: the completion goes on whatever it returns.
    TransposeFragments(aCrackedNuts);
    code = CompleteSegmentVariations();
    if (code > 0) return code;
    code = ExchangeNotesFragments();
    if (code > 0) return code;
    print_cyan("Before replicate:", "COMPOSER_FRAGMENT_REPLICATE");
    ListPassages();
    RemovePartsFromSong();
    print_cyan("After replicate:", "COMPOSER_FRAGMENT_REPLICATE");
    ListPassages();
    print_cyan("Final instruments:", "COMPOSER");
    for (const auto& track : mEditSection->GetNewTracksAsList()) {
      const auto& instrument = track ? track->GetLibFragment() : nullptr;
      print_(instrument ? instrument->GetTrackText() : std::string(), "COMPOSER");
    }
    return 0;
  });
  if (status > 0) return {status, nullptr};
  return {0, mEditSection};
}
