// The current song: handing it to the player, composing a catalogue song, opening album and community
// songs, playback and previews, and the album operations.
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>

#include "VxEngine.h"

namespace {

// Keeps the current song, its copy, the player and the composer in step. Composing, opening an
// album song and opening a community song all end in MakeCurrentAndHandOver, which sets the
// current pair and lets HandOver render the song, load its instruments, pass on the MIDI bytes and
// inform the composer; a failure there brings the previous pair back. Result codes above 0 are
// failures. The album sits behind a shared pointer that is replaced under mStateLock, so a caller
// that already fetched it keeps working on the album it got.
std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A composition's result as a failure code: a server or composer code that is not above 0 would read
// as success to the caller although nothing was composed.
int AsFailure(std::int64_t aCode, int aFallback) {
  // 7 comes back as 7, while 0, -3 and 2147483648 (one more than an int holds) all become
  // aFallback.
  if (aCode <= 0 || aCode > std::numeric_limits<int>::max()) return aFallback;
  return static_cast<int>(aCode);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The current song in the player

int VxEngine::HandOver(const std::shared_ptr<VxTune>& aSong) {
  const std::shared_ptr<VxSynthDriver> player = GetPlayer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  // Rendering comes before the player is touched, so a song that cannot be rendered leaves the
  // player's instruments and MIDI as they were.
  const int rendered = aSong->RenderSong();
  if (rendered > 0) return rendered;
  // Instruments that the previous song already loaded stay loaded; only the new ones are read from
  // the packs. A track without an instrument reference (or one with no source) cannot be loaded.
  std::vector<VxChannelInstrument> channels;
  // The raw instrument pointers are borrowed from the tracks, which aSong keeps alive during the
  // call. A null track is skipped, but a track with a null reference is still passed on as a null
  // pointer.
  for (const std::shared_ptr<VxLane>& track : aSong->GetTracks()) {
    if (!track) continue;
    channels.push_back({track->GetChannel(), track->GetInstrumentRef().get()});
  }
  // One buffer serves every instrument read: its memory is reused, and it is never cleared before a read.
  std::lock_guard<std::mutex> bufferLock(mSoundBufferLock);
  // The lambda is how the player asks for the sound of one instrument. bufferLock stays held for
  // the whole call, because a second hand-over would otherwise overwrite bytes still being read.
  const int loaded = player->HandOverInstruments(
      channels, [this](const VxInstrumentRef& aInstrument, std::span<const std::uint8_t>& aBytes) {
        if (!mInstrumentPacks->ReadInstrumentSoundInto(aInstrument, mSoundBuffer) || mSoundBuffer.empty()) {
          return VX_ENGINE_INSTRUMENT_NO_DATA;
        }
        // The span only points into mSoundBuffer: its bytes are good until the next read refills
        // the buffer.
        aBytes = std::span<const std::uint8_t>(mSoundBuffer.data(), mSoundBuffer.size());
        return 0;
      });
  // Returning here leaves the previous MIDI in the player and the previous song in the composer.
  if (loaded > 0) return loaded;
  const VxMidiBytes& rendering = aSong->GetRenderedMidi();
  // A song without a rendering loads as an empty byte vector instead of dereferencing null.
  player->LoadSong(rendering ? *rendering : std::vector<std::uint8_t>{});
  // The composer follows last, once nothing in the hand-over can fail any more.
  mComposer->SetSong(aSong);
  return 0;
}

int VxEngine::HandCurrentSongToPlayer() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return VX_ENGINE_HAND_TO_PLAYER_NO_SONG;
  // Nothing is rolled back here: the song is current already, so there is no earlier pair to
  // return to.
  return HandOver(song);
}

int VxEngine::ReloadLastRendering() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return VX_ENGINE_RELOAD_NO_SONG;
  const std::shared_ptr<VxSynthDriver> player = GetPlayer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const int selected = player->ReselectInstruments();
  if (selected > 0) return selected;
  // The song is not rendered anew, so the player gets the bytes of its last rendering.
  const VxMidiBytes& rendering = song->GetRenderedMidi();
  player->LoadSong(rendering ? *rendering : std::vector<std::uint8_t>{});
  return 0;
}

int VxEngine::RerenderCurrentSong() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return VX_ENGINE_RERENDER_NO_SONG;
  const std::shared_ptr<VxSynthDriver> player = GetPlayer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const int selected = player->ReselectInstruments();
  if (selected > 0) return selected;
  // A rendering that fails keeps the player on the previous one: the failure is the caller's to tell.
  const int rendered = song->RenderSong();
  if (rendered > 0) return rendered;
  const VxMidiBytes& rendering = song->GetRenderedMidi();
  player->LoadSong(rendering ? *rendering : std::vector<std::uint8_t>{});
  return 0;
}

int VxEngine::MakeCurrentAndHandOver(const std::shared_ptr<VxTune>& aSong, std::shared_ptr<VxTune> aCopy) {
  // Both must be fetched before SetCurrent, after which the engine would answer with the new pair.
  const std::shared_ptr<VxTune> previousSong = EngineSong();
  const std::shared_ptr<VxTune> previousCopy = EngineSongCopy();
  SetCurrent(aSong, std::move(aCopy));
  const int handed = HandOver(aSong);
  // The caller gets the code of the failed hand-over, even when restoring the previous song fails
  // too.
  if (handed > 0) RestoreCurrent(previousSong, previousCopy);
  return handed;
}

void VxEngine::RestoreCurrent(const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy) {
  SetCurrent(aSong, aCopy);
  if (aSong) {
    // HandOver is called directly, not through MakeCurrentAndHandOver, so a second failure is
    // reported and ends here instead of starting another restore.
    const int reloaded = HandOver(aSong);
    if (reloaded > 0) ReportError("The previous song could not be loaded again", reloaded, "SONG");
  } else {
    mComposer->DropSong();
  }
}

// Enough for a composition that fails before its hand-over: until then neither the current song
// nor the player has changed, only the composer has been at work.
void VxEngine::RestoreComposer() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (song) {
    mComposer->SetSong(song);
  } else {
    mComposer->DropSong();
  }
}

// ---------------------------------------------------------------------------------------------------
// Composing a catalogue song

int VxEngine::ComposeCatalogueSong(std::int64_t aCatalogueIndex, std::int64_t aSongIndex) {
  ReportIfFalse(VX_SITE_ENGINE_ALBUM_INDEX, aCatalogueIndex >= 0);
  // ReportIfFalse does not end the method, so each check is repeated as a return, with the site
  // number as the failure code.
  if (aCatalogueIndex < 0) return VX_SITE_ENGINE_ALBUM_INDEX;
  ReportIfFalse(VX_SITE_ENGINE_SONG_INDEX, aSongIndex >= 0);
  if (aSongIndex < 0) return VX_SITE_ENGINE_SONG_INDEX;

  using Clock = std::chrono::system_clock;
  const Clock::time_point start = Clock::now();

  const VxAlbumPlanPtr plan = mCatalogueGenerator->GetCatalogItem(aCatalogueIndex);
  if (!plan) return VX_ENGINE_PLAN_MISSING;
  const auto& planned = plan->GetPlannedTracks();
  // aSongIndex counts from 0 and the keys of the plan from 1. With 10 planned tracks, index 9
  // passes and looks up key 10, while index 10 is refused.
  const bool inside = aSongIndex < static_cast<std::int64_t>(planned.size());
  ReportIfFalse(VX_SITE_ENGINE_SONG_COUNT, inside);
  if (!inside) return VX_SITE_ENGINE_SONG_COUNT;
  const auto entry = planned.find(aSongIndex + 1);
  // The check above compares with the number of tracks only; a gap in the keys still ends here.
  if (entry == planned.end()) return VX_ENGINE_PLAN_MISSING;
  // The musical key is optional in the plan, and without it the song cannot be completed below.
  if (!entry->second.key) return VX_ENGINE_PLAN_NOT_READY;
  std::int64_t songId = 0;
  // The song id is the plan's id plus the track's seed, so 5000 and 37 give 5037. The builtin
  // returns true when the sum does not fit, where a plain signed addition would be undefined.
  if (__builtin_add_overflow(plan->GetId(), entry->second.seed, &songId)) return VX_ENGINE_PLAN_MISSING;
  const std::int64_t key = *entry->second.key;
  const std::string title = entry->second.title;

  print_("Selected Tuvora song: " + std::to_string(songId), "TUVORA");

  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  // The id identifies the song, so one that the album holds already is opened, not composed again.
  if (album->HasSong(songId)) {
    const std::int64_t position = album->FindSongIndex(songId);
    ReportIfFalse(VX_SITE_ENGINE_FOUND_POSITION, position >= 0);
    if (position < 0) return VX_SITE_ENGINE_FOUND_POSITION;
    // This can be -1, when that song is the current one already; callers must test for codes above
    // 0, not for nonzero.
    return OpenProjectSong(position).first;
  }

  // The first pass yields the seeds, structure and sections that the request sends. From here on
  // each early return up to the finished song must call RestoreComposer.
  const VxCompositionResult firstPass = mComposer->StartComposition(songId, plan->GetGenre());
  if (firstPass.mStatus > 0) {
    RestoreComposer();
    return firstPass.mStatus;
  }
  const Clock::time_point firstPassEnd = Clock::now();

  VxJson answer;
  try {
    answer = mServerLink->RequestComposition(songId, firstPass.mSeeds, firstPass.mStructure, firstPass.mSections);
  } catch (const std::exception& e) {
    ReportError(std::string("The composition request could not be sent: ") + e.what(), VX_ENGINE_REQUEST_FAULT,
                "COMPOSER");
    RestoreComposer();
    return VX_ENGINE_REQUEST_FAULT;
  }
  // The song the user has stays current when the service did not compose.
  const bool composed = answer.is_object() && answer.contains("status") && answer["status"].is_number_integer() &&
                        answer["status"].get<std::int64_t>() == 0;
  // Only an object with the integer status 0 counts as composed; a missing status or the text "0"
  // does not.
  if (!composed) {
    RestoreComposer();
    return AsFailure(VxServerLink::ResultCodeTellingBusy(answer), VX_SERVER_NO_RESULT);
  }
  if (!answer.contains("fragments")) {
    RestoreComposer();
    return VX_ENGINE_NO_FRAGMENTS;
  }
  // Completes the pass begun by StartComposition with the fragments of the service, so the two
  // calls belong together in this order. A null song is the sign of failure, whatever the code
  // says; AsFailure then keeps a code of 0 from reading as success.
  auto [completed, song] = mComposer->FinishComposition(answer["fragments"]);
  if (!song) {
    RestoreComposer();
    return AsFailure(completed, VX_ENGINE_NO_FRAGMENTS);
  }

  // All details are set before DeepCopy below, so that the song and its copy start out with the
  // same ones.
  song->SetArtist(plan->GetArtistName());
  song->SetTitle(title);
  song->SetSongId(songId);
  song->SetKey(key);
  song->SetOrigin(VX_SONG_ORIGIN_CATALOGUE);
  song->SetUsageRights(VX_RIGHTS_CC_BY);
  song->SetComposerBuild(VX_BUILD_NUMBER);
  song->SetCreationTime(NowSeconds());
  // The cover of the album plan in hand (the catalogue may have been drawn anew meanwhile).
  VxJson cover = mCatalogueGenerator->CoverOfAlbum(plan->GetId(), plan->GetArtistName(), plan->GetTitle())
                     .value_or(VxJson::object());
  // The song's title replaces whatever the album cover held under "AL"; without an album cover the
  // object holds this entry alone.
  cover["AL"] = song->GetTitle();
  song->SetCover(cover);

  // The copy is an argument, so it is made before the hand-over renders the song. RestoreComposer
  // is not needed after a failure, as MakeCurrentAndHandOver restores the composer along with the
  // song.
  const int handed = MakeCurrentAndHandOver(song, song->DeepCopy());
  if (handed > 0) return handed;
  const Clock::time_point end = Clock::now();
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  // Compose time covers the plan lookup and the first pass; total time adds the request, the
  // completion and the hand-over.
  print_("Compose time: " + VxElapsedText(duration_cast<microseconds>(firstPassEnd - start)), "COMPOSER");
  print_("Total time: " + VxElapsedText(duration_cast<microseconds>(end - start)), "COMPOSER");
  return 0;
}

// ---------------------------------------------------------------------------------------------------
// Opening album and community songs

VxEngineOutcome VxEngine::OpenProjectSong(std::int64_t aSongIndex) {
  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  const std::shared_ptr<VxTune> song = album->GetSong(aSongIndex);
  if (!song) return {VX_ENGINE_NO_ALBUM_SONG, VX_ENGINE_MSG_CANNOT_LOAD};
  // Compares the objects, not the ids. -1 with an empty message means that nothing had to change,
  // so the player is not loaded again.
  if (song == EngineSong()) return {-1, ""};
  const int handed = MakeCurrentAndHandOver(song, album->GetSongCopy(aSongIndex));
  if (handed > 0) return {handed, VX_ENGINE_MSG_CANNOT_LOAD};
  return {0, ""};
}

VxEngineOutcome VxEngine::OpenCommunitySong(const std::vector<std::uint8_t>& aSongBlob, const VxJson& aSongInfo) {
  // The song information is checked before anything changes.
  const VxJson* info = nullptr;
  if (aSongInfo.is_object() && aSongInfo.contains("songInfo") && aSongInfo["songInfo"].is_object()) {
    info = &aSongInfo["songInfo"];
  }
  // These type checks also keep the get calls below from throwing on a wrong type.
  if (!info || !info->contains("id") || !(*info)["id"].is_number_integer() || !info->contains("song_desc") ||
      !(*info)["song_desc"].is_string()) {
    return {VX_ENGINE_BAD_SONG_INFO, VX_ENGINE_MSG_BAD_DOWNLOAD};
  }
  auto song = std::make_shared<VxTune>();
  // The blob is read into a new song, so a bad download is dropped without touching the current
  // one.
  const int read = song->LoadBlob(aSongBlob);
  if (read > 0) return {read, VX_ENGINE_MSG_BAD_DOWNLOAD};
  // Set after LoadBlob, so the values from the song information are the ones that stand.
  song->SetCommunityId((*info)["id"].get<std::int64_t>());
  song->SetDescription((*info)["song_desc"].get<std::string>());
  song->SetInAlbum(false);

  const int handed = MakeCurrentAndHandOver(song, song->DeepCopy());
  if (handed > 0) return {handed, VX_ENGINE_MSG_CANNOT_LOAD};
  return {0, ""};
}

// ---------------------------------------------------------------------------------------------------
// Playback and previews

void VxEngine::DropCurrentSong() { SetCurrent(nullptr, nullptr); }

int VxEngine::Play() {
  // The local shared pointer keeps the player alive until the call is over, even if the engine
  // lets go of it meanwhile; the other playback methods do the same.
  const auto player = GetPlayer();
  return player ? player->Play() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::Pause() {
  const auto player = GetPlayer();
  return player ? player->Pause() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::Resume() {
  const auto player = GetPlayer();
  return player ? player->Resume() : VX_ENGINE_NOT_STARTED;
}

int VxEngine::Seek(std::int64_t aTick) {
  const auto player = GetPlayer();
  return player ? player->Seek(aTick) : VX_ENGINE_NOT_STARTED;
}

int VxEngine::StopAndRewind() {
  const auto player = GetPlayer();
  return player ? player->StopAndRewind() : VX_ENGINE_NOT_STARTED;
}

// Loads nothing: ReloadLastRendering gives the player the song's own MIDI again, which PlayPreview
// replaced.
int VxEngine::EndPreview() { return StopAndRewind(); }

int VxEngine::PlayPreview(const VxNoteSource& aSource) {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  const auto player = GetPlayer();
  if (!player) return VX_ENGINE_NOT_STARTED;
  const auto [preview, status] = song->RenderNoteSource(aSource);
  if (status > 0) return status;
  // Guards the dereference below against a null preview that came with no failure code.
  if (!preview) return VX_TUNE_RENDER_FAILED;
  const int selected = player->ReselectInstruments();
  if (selected > 0) return selected;
  // Replaces the MIDI in the player only; the current song and its rendering for playback stay
  // those of the engine.
  player->LoadSong(*preview);
  player->Play();
  return 0;
}

VxSongLength VxEngine::GetSongLength() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return {};
  const std::int64_t ticks = song->GetRenderedLengthTicks();
  const auto [minutes, seconds] = song->GetPlayLength();
  return {ticks, minutes, seconds};
}

std::int64_t VxEngine::GetPlayPosition() {
  const auto player = GetPlayer();
  return player ? player->GetCurrentTick() : 0;
}

int VxEngine::GetPlayerStatus() {
  const auto player = GetPlayer();
  // An engine without a player reads as ready, not as an error.
  return player ? player->GetPlayerStatus() : VX_PLAYER_READY;
}

bool VxEngine::AudioOutputFailed() const {
  const std::shared_ptr<VxSynthDriver> player = GetPlayer();
  // False without a player too, so a missing player does not count as failed audio output.
  return player && player->AudioOutputFailed();
}

int VxEngine::LoadPreviewInstrument(const VxInstrumentRef& aInstrument) {
  const std::shared_ptr<VxSynthDriver> player = GetPlayer();
  if (!player) return VX_SYNTH_LOAD_FAILED;
  if (aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
    // Reads into a vector of its own, not into mSoundBuffer, and so needs no mSoundBufferLock.
    const std::optional<std::vector<std::uint8_t>> sound = mInstrumentPacks->ReadInstrumentSound(aInstrument);
    if (!sound || sound->empty()) return VX_SYNTH_LOAD_FAILED;
    // The preview has its own channel constant, apart from the track channels that HandOver
    // passes. The pointer leads into the local sound, which ends with this method.
    return player->SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, aInstrument, &*sound);
  }
  if (aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    // A SoundFont instrument has no pack bytes to pass, hence the null pointer.
    return player->SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, aInstrument, nullptr);
  }
  return VX_SYNTH_LOAD_FAILED;
}

// ---------------------------------------------------------------------------------------------------
// Album operations and album files

bool VxEngine::HasCurrentSong() const { return EngineSong() != nullptr; }

std::optional<std::int64_t> VxEngine::CurrentSongId() const {
  const std::shared_ptr<VxTune> song = EngineSong();
  // No song gives an empty optional, which stays distinct from a song whose id is 0.
  if (!song) return std::nullopt;
  return song->GetSongId();
}

void VxEngine::MarkCurrentSongChanged() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return;
  song->SetUnsavedChanges(true);
  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  // The album is marked only when it holds this very object; a composed or community song not yet
  // added leaves the album's flag alone.
  for (const std::shared_ptr<VxTune>& member : album->GetSongs()) {
    if (member == song) album->SetUnsavedChanges(true);
  }
}

void VxEngine::SetCurrentSongChangeTime(std::int64_t aSeconds) {
  if (const std::shared_ptr<VxTune> song = EngineSong()) song->SetLastChangeTime(aSeconds);
}

// ---------------------------------------------------------------------------------------------------
// Sharing the current song

void VxEngine::SetSharedSongKind(std::int64_t aKind) {
  if (const std::shared_ptr<VxTune> song = EngineSong()) song->SetCommunityKind(aKind);
}

void VxEngine::SetSharedSongDescription(const std::string& aDescription) {
  if (const std::shared_ptr<VxTune> song = EngineSong()) song->SetDescription(aDescription);
}

void VxEngine::SetSharedSongId(std::int64_t aUploadId) {
  if (const std::shared_ptr<VxTune> song = EngineSong()) song->SetCommunityId(aUploadId);
}

void VxEngine::RecordOriginalShared(std::int64_t aUploadId) {
  const std::shared_ptr<VxTune> copy = EngineSongCopy();
  if (!copy) return;
  // Kind and upload id go to the copy, so those of the current song stay as they are.
  copy->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  copy->SetCommunityId(aUploadId);
  // The change is in the copy, but the song carries the unsaved mark for it.
  if (const std::shared_ptr<VxTune> song = EngineSong()) song->SetUnsavedChanges(true);
}

std::string VxEngine::GetAlbumPath() const { return GetCurrentAlbum()->GetPath(); }

std::optional<int> VxEngine::AddCurrentSongToProject() {
  const std::shared_ptr<VxTune> song = EngineSong();
  if (!song) return std::nullopt;
  // The copy goes into the album with its song. An empty optional means there was no song, a
  // number is the answer of AddSong.
  return GetCurrentAlbum()->AddSong(song, EngineSongCopy());
}

int VxEngine::RemoveProjectSong(std::int64_t aIndex) { return GetCurrentAlbum()->RemoveSong(aIndex); }

void VxEngine::NewProject() {
  // Built before the lock is taken, so the lock covers the exchange of the pointer. The current
  // song stays current.
  auto album = std::make_shared<VxRecordSet>();
  std::lock_guard<std::mutex> lock(mStateLock);
  mCurrentAlbum = std::move(album);
}

// A file that raises an error while it is written or read is reported and refused like any other.
int VxEngine::SaveProject(const std::string& aPath) try {
  return GetCurrentAlbum()->SaveAlbumFile(aPath);
} catch (const std::exception& e) {
  ReportError("The project file cannot be written: " + std::string(e.what()), VX_PROJECT_FILE_UNWRITABLE, "PROJECT");
  return VX_PROJECT_FILE_UNWRITABLE;
}

int VxEngine::LoadProject(const std::string& aPath) try {
  auto album = std::make_shared<VxRecordSet>();
  // Loading goes into a new album, so a refused file leaves the album in use untouched.
  const int read = album->LoadAlbumFile(aPath);
  if (read != 0) return read;
  {
    std::lock_guard<std::mutex> lock(mStateLock);
    mCurrentAlbum = album;
  }
  // -1 means that the album was loaded and is current, but at least one instrument is missing; the
  // songs concerned carry the reason in their load status.
  int result = 0;
  for (const std::shared_ptr<VxTune>& song : album->GetSongs()) {
    if (!song) continue;
    for (const std::shared_ptr<VxLane>& track : song->GetTracks()) {
      if (!track) continue;
      const std::shared_ptr<VxInstrumentRef>& reference = track->GetInstrumentRef();
      const VxInstrumentRef none;
      // A track without a reference is checked like one with a default-constructed instrument.
      const VxInstrumentRef& instrument = reference ? *reference : none;
      const std::string& file = instrument.GetDataFilename();
      // For "a.til" the last 4 of 5 characters are compared, from position 1. The size test comes
      // first because size() - 4 would wrap around for a shorter name. The comparison is
      // case-sensitive.
      if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".til") == 0) {
        if (mInstrumentPacks->CheckInstrumentPresent(instrument) > 0) {
          song->SetLoadStatus(VX_SONG_CHECK_PACK_INSTRUMENT_MISSING);
          result = -1;
        }
      } else {
        std::error_code ec;
        // With the error code this overload does not throw on a file system error: it returns
        // false, and the file counts as missing.
        if (!std::filesystem::exists(file, ec)) {
          // A later track overwrites the status, so a song missing both kinds shows the last one
          // found.
          song->SetLoadStatus(VX_SONG_CHECK_SOUNDFONT_MISSING);
          result = -1;
        }
      }
    }
  }
  return result;
} catch (const std::exception& e) {
  ReportError("The project file cannot be read: " + std::string(e.what()), VX_PROJECT_FILE_UNREADABLE, "PROJECT");
  return VX_PROJECT_FILE_UNREADABLE;
}
