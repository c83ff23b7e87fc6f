// The current song: handing it to the player, composing a catalogue song, opening album and community
// songs, playback and previews, and the album operations.
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>

#include "VxEngine.h"

namespace {

std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A composition's result as a failure code: a server or composer code that is not above 0 would read
// as success to the caller although nothing was composed.
int AsFailure(std::int64_t aCode, int aFallback) {
  if (aCode <= 0 || aCode > std::numeric_limits<int>::max()) return aFallback;
  return static_cast<int>(aCode);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The current song in the player

int VxEngine::HandOver(const std::shared_ptr<VxTune>& aSong) {
  const std::shared_ptr<VxSynthDriver> player = GetFluidSequencer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const int rendered = aSong->PlayGeneratedAudio();
  if (rendered > 0) return rendered;
  // Instruments that the previous song already loaded stay loaded; only the new ones are read from
  // the packs. A track without an instrument reference (or one with no source) cannot be loaded.
  std::vector<VxChannelInstrument> channels;
  for (const std::shared_ptr<VxLane>& track : aSong->GetNewTracksAsList()) {
    if (!track) continue;
    channels.push_back({track->GetTrackIndexInt(), track->GetLibFragment().get()});
  }
  const int loaded = player->HandOverInstruments(
      channels, [this](const VxInstrumentRef& aInstrument, std::vector<std::uint8_t>& aBytes) {
        std::optional<std::vector<std::uint8_t>> data = mFragmentLibFromFile->LoadNewSong(aInstrument);
        if (!data || data->empty()) return VX_ENGINE_INSTRUMENT_NO_DATA;
        aBytes = std::move(*data);
        return 0;
      });
  if (loaded > 0) return loaded;
  const VxMidiBytes& rendering = aSong->GetAudioBin();
  player->LoadSingleLibrary(rendering ? *rendering : std::vector<std::uint8_t>{});
  mCommunityCh->EditSectionTransition(aSong);
  return 0;
}

int VxEngine::LoadInstrumentFromLib() {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (!song) return VX_ENGINE_LOAD_NO_SONG;
  return HandOver(song);
}

int VxEngine::CancelCurrentOperation() {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (!song) return VX_ENGINE_RESELECT_NO_SONG;
  const std::shared_ptr<VxSynthDriver> player = GetFluidSequencer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const int selected = player->UpdateMIDISeqData();
  if (selected > 0) return selected;
  const VxMidiBytes& rendering = song->GetAudioBin();
  player->LoadSingleLibrary(rendering ? *rendering : std::vector<std::uint8_t>{});
  return 0;
}

int VxEngine::RebuildAudioTrackSingle() {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (!song) return VX_ENGINE_REBUILD_NO_SONG;
  const std::shared_ptr<VxSynthDriver> player = GetFluidSequencer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const int selected = player->UpdateMIDISeqData();
  if (selected > 0) return selected;
  song->PlayGeneratedAudio();
  const VxMidiBytes& rendering = song->GetAudioBin();
  player->LoadSingleLibrary(rendering ? *rendering : std::vector<std::uint8_t>{});
  return 0;
}

void VxEngine::RestoreCurrent(const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy) {
  SetCurrent(aSong, aCopy);
  if (aSong) {
    const int reloaded = HandOver(aSong);
    if (reloaded > 0) print_error("The previous song could not be loaded again", reloaded, "SONG");
  } else {
    mCommunityCh->ClearLicenseRegistry();
  }
}

void VxEngine::RestoreComposer() {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (song) {
    mCommunityCh->EditSectionTransition(song);
  } else {
    mCommunityCh->ClearLicenseRegistry();
  }
}

// ---------------------------------------------------------------------------------------------------
// Composing a catalogue song

int VxEngine::ChooseTuvoraSimulation(std::int64_t aNoteIndex, std::int64_t aNoteIndexer) {
  assert_(VX_SITE_ENGINE_ALBUM_INDEX, aNoteIndex >= 0);
  if (aNoteIndex < 0) return VX_SITE_ENGINE_ALBUM_INDEX;
  assert_(VX_SITE_ENGINE_SONG_INDEX, aNoteIndexer >= 0);
  if (aNoteIndexer < 0) return VX_SITE_ENGINE_SONG_INDEX;

  using Clock = std::chrono::system_clock;
  const Clock::time_point start = Clock::now();

  const VxAlbumPlanPtr plan = mTempProviderDL->GetCatalogItem(aNoteIndex);
  if (!plan) return VX_ENGINE_PLAN_MISSING;
  const auto& planned = plan->GetAllPans();
  const bool inside = aNoteIndexer < static_cast<std::int64_t>(planned.size());
  assert_(VX_SITE_ENGINE_SONG_COUNT, inside);
  if (!inside) return VX_SITE_ENGINE_SONG_COUNT;
  const auto entry = planned.find(aNoteIndexer + 1);
  if (entry == planned.end()) return VX_ENGINE_PLAN_MISSING;
  if (!entry->second.key) return VX_ENGINE_PLAN_NOT_READY;
  std::int64_t songId = 0;
  if (__builtin_add_overflow(plan->GetHashCode(), entry->second.seed, &songId)) return VX_ENGINE_PLAN_MISSING;
  const std::int64_t key = *entry->second.key;
  const std::string title = entry->second.title;

  print_("Selected Tuvora song: " + std::to_string(songId), "TUVORA");

  const std::shared_ptr<VxRecordSet> album = GetSongInController();
  if (album->IsFreeSong(songId)) {
    const std::int64_t position = album->GetSongPartIndex(songId);
    assert_(VX_SITE_ENGINE_FOUND_POSITION, position >= 0);
    if (position < 0) return VX_SITE_ENGINE_FOUND_POSITION;
    return ChooseSongPart(position).first;
  }

  const VxCompositionResult firstPass = mCommunityCh->CompleteCompositionSend(songId, plan->GetBandType());
  if (firstPass.mStatus > 0) {
    RestoreComposer();
    return firstPass.mStatus;
  }
  const Clock::time_point firstPassEnd = Clock::now();

  VxJson answer;
  try {
    answer = mCertificateLoc->GetSectionFragments(songId, firstPass.mSeeds, firstPass.mStructure, firstPass.mSections);
  } catch (const std::exception& e) {
    print_error(std::string("The composition request could not be sent: ") + e.what(), VX_ENGINE_REQUEST_FAULT,
                "COMPOSER");
    RestoreComposer();
    return VX_ENGINE_REQUEST_FAULT;
  }
  // The song the user has stays current when the service did not compose.
  const bool composed = answer.is_object() && answer.contains("status") && answer["status"].is_number_integer() &&
                        answer["status"].get<std::int64_t>() == 0;
  if (!composed) {
    RestoreComposer();
    return AsFailure(VxServerLink::SetNeuronalAIFlow(answer), VX_SERVER_NO_RESULT);
  }
  if (!answer.contains("fragments")) {
    RestoreComposer();
    return VX_ENGINE_NO_FRAGMENTS;
  }
  auto [completed, song] = mCommunityCh->NormalizeMIDIRender(answer["fragments"]);
  if (!song) {
    RestoreComposer();
    return AsFailure(completed, VX_ENGINE_NO_FRAGMENTS);
  }

  song->SetUserName(plan->GetTuvoraCubeName());
  song->SetNameStr(title);
  song->SetTuvoraAlbumID(songId);
  song->SetKey(key);
  song->SetMIDISource(VX_FRAGMENT_FROMTUVORA);
  song->SetSongInitLicense(VX_SONG_ALLOWED_BASIC);
  song->UnsetUndoVersion(VX_LICENSE_VERSION_BUILD);
  song->UnsetMethodRemix(NowSeconds());
  // The cover of the album plan in hand (the catalogue may have been drawn anew meanwhile).
  VxJson cover = mTempProviderDL->CoverOfAlbum(plan->GetHashCode(), plan->GetTuvoraCubeName(), plan->GetLabelStr())
                     .value_or(VxJson::object());
  cover["AL"] = song->GetLabelStr();
  song->UnsetMethodMix(cover);

  const std::shared_ptr<VxTune> previousSong = GetThisProject();
  const std::shared_ptr<VxTune> previousCopy = GetMeasuresUsed();
  SetCurrent(song, song->DeepCopy());
  const int handed = HandOver(song);
  if (handed > 0) {
    RestoreCurrent(previousSong, previousCopy);
    return handed;
  }
  const Clock::time_point end = Clock::now();
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  print_("Compose time: " + VxElapsedText(duration_cast<microseconds>(firstPassEnd - start)), "COMPOSER");
  print_("Total time: " + VxElapsedText(duration_cast<microseconds>(end - start)), "COMPOSER");
  return 0;
}

// ---------------------------------------------------------------------------------------------------
// Opening album and community songs

VxEngineOutcome VxEngine::ChooseSongPart(std::int64_t aNoteIndexer) {
  const std::shared_ptr<VxRecordSet> album = GetSongInController();
  const std::shared_ptr<VxTune> song = album->GetPan(aNoteIndexer);
  if (!song) return {VX_ENGINE_NO_ALBUM_SONG, VX_ENGINE_MSG_CANNOT_LOAD};
  const std::shared_ptr<VxTune> previousSong = GetThisProject();
  if (song == previousSong) return {-1, ""};
  const std::shared_ptr<VxTune> previousCopy = GetMeasuresUsed();
  SetCurrent(song, album->GetOriginalUserSequence(aNoteIndexer));
  const int handed = HandOver(song);
  if (handed > 0) {
    RestoreCurrent(previousSong, previousCopy);
    return {handed, VX_ENGINE_MSG_CANNOT_LOAD};
  }
  return {0, ""};
}

VxEngineOutcome VxEngine::CompleteAIProcess(const std::vector<std::uint8_t>& aAlbumData, const VxJson& aServerReport) {
  // The song information is checked before anything changes.
  const VxJson* info = nullptr;
  if (aServerReport.is_object() && aServerReport.contains("songInfo") && aServerReport["songInfo"].is_object()) {
    info = &aServerReport["songInfo"];
  }
  if (!info || !info->contains("id") || !(*info)["id"].is_number_integer() || !info->contains("song_desc") ||
      !(*info)["song_desc"].is_string()) {
    return {VX_ENGINE_BAD_SONG_INFO, VX_ENGINE_MSG_BAD_DOWNLOAD};
  }
  auto song = std::make_shared<VxTune>();
  const int read = song->infoSecOffset(aAlbumData);
  if (read > 0) return {read, VX_ENGINE_MSG_BAD_DOWNLOAD};
  song->SetCommunityGeneration((*info)["id"].get<std::int64_t>());
  song->DefineSongConst((*info)["song_desc"].get<std::string>());
  song->SetOutFromProject(false);

  const std::shared_ptr<VxTune> previousSong = GetThisProject();
  const std::shared_ptr<VxTune> previousCopy = GetMeasuresUsed();
  SetCurrent(song, song->DeepCopy());
  const int handed = HandOver(song);
  if (handed > 0) {
    RestoreCurrent(previousSong, previousCopy);
    return {handed, VX_ENGINE_MSG_CANNOT_LOAD};
  }
  return {0, ""};
}

// ---------------------------------------------------------------------------------------------------
// Playback and previews

void VxEngine::SetCurrentSongAsFavorite() { SetCurrent(nullptr, nullptr); }

int VxEngine::PlaySongFromTuvora() {
  const auto player = GetFluidSequencer();
  return player ? player->ModifySong() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::StopPlayingCurrSong() {
  const auto player = GetFluidSequencer();
  return player ? player->RestartSong() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::PauseSynthSong() {
  const auto player = GetFluidSequencer();
  return player ? player->TransferSongToFSynth() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::SeekSyncProblems(std::int64_t aFlea) {
  const auto player = GetFluidSequencer();
  return player ? player->DetectNormalize(aFlea) : VX_ENGINE_NOT_STARTED;
}

int VxEngine::MuteSound() {
  const auto player = GetFluidSequencer();
  return player ? player->GuiStopSynth() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::AbortMIDIGeneration() { return MuteSound(); }

int VxEngine::StartBlueprintCheck(const VxNoteSource& aTestSequence) {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  const auto player = GetFluidSequencer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const auto [preview, status] = song->GenerateAlbumCoverGraphic(aTestSequence);
  if (status > 0) return status;
  if (!preview) return VX_TUNE_RENDER_FAILED;
  const int selected = player->UpdateMIDISeqData();
  if (selected > 0) return selected;
  player->LoadSingleLibrary(*preview);
  player->ModifySong();
  return 0;
}

std::tuple<std::int64_t, std::int64_t, std::int64_t> VxEngine::GetProjectLenSongs() {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (!song) return {0, 0, 0};
  const std::int64_t ticks = song->GetSizeOfFragment();
  const auto [minutes, seconds] = song->GetEventCount();
  return {ticks, minutes, seconds};
}

std::int64_t VxEngine::GetSongMeasureTickPos() {
  const auto player = GetFluidSequencer();
  return player ? player->GetGenPointerFluid() : 0;
}

int VxEngine::GetSongMeasureTickStatus() {
  const auto player = GetFluidSequencer();
  return player ? player->GetResultInt() : VX_PLAYER_READY;
}

// ---------------------------------------------------------------------------------------------------
// Album operations and album files

bool VxEngine::AllTracksReady() const { return GetThisProject() != nullptr; }

std::string VxEngine::GetAuthorNameStr() const { return GetSongInController()->GetUserNameAsStr(); }

std::optional<int> VxEngine::AddTrackToCurrentSong() {
  const std::shared_ptr<VxTune> song = GetThisProject();
  if (!song) return std::nullopt;
  return GetSongInController()->AddSingleSection(song, GetMeasuresUsed());
}

int VxEngine::RemoveOptionsSet(std::int64_t aLNote) { return GetSongInController()->RemoveAuthorizationToRender(aLNote); }

void VxEngine::NewSegment() {
  auto album = std::make_shared<VxRecordSet>();
  std::lock_guard<std::mutex> lock(mStateLock);
  mTuvoraAlbumSelected = std::move(album);
}

int VxEngine::SaveProjectInstruments(const std::string& aRootName) {
  return GetSongInController()->SaveFragmentToCache(aRootName);
}

int VxEngine::LoadGeneratorDefaults(const std::string& aRootName) {
  auto album = std::make_shared<VxRecordSet>();
  const int read = album->LoadFragmentFromCache(aRootName);
  if (read != 0) return read;
  {
    std::lock_guard<std::mutex> lock(mStateLock);
    mTuvoraAlbumSelected = album;
  }
  int result = 0;
  for (const std::shared_ptr<VxTune>& song : album->GetAllPans()) {
    if (!song) continue;
    for (const std::shared_ptr<VxLane>& track : song->GetNewTracksAsList()) {
      if (!track) continue;
      const std::shared_ptr<VxInstrumentRef>& reference = track->GetLibFragment();
      const VxInstrumentRef none;
      const VxInstrumentRef& instrument = reference ? *reference : none;
      const std::string& file = instrument.GetOldDirFilename();
      if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".til") == 0) {
        if (mFragmentLibFromFile->ConfirmFragmentMatch(instrument) > 0) {
          song->SetLicenseStatusNow(VX_ARTIST_BASSIST);
          result = -1;
        }
      } else {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
          song->SetLicenseStatusNow(VX_ARTIST_AUDIENCE);
          result = -1;
        }
      }
    }
  }
  return result;
}
