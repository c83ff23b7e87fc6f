// The server's MIDI and render exports, the log-in and the account requests, the news and server
// files, and the catalogue draws.
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>

#include "VxEngine.h"
#include "VxToolbox.h"

namespace {

// A server or client code as an int (out-of-range values become the "no result" code).
int AsCode(std::int64_t aCode) {
  if (aCode < std::numeric_limits<int>::min() || aCode > std::numeric_limits<int>::max()) return VX_SERVER_NO_RESULT;
  return static_cast<int>(aCode);
}

// The export answer's channel list: for each song track a whole number that indexes aLists. False when
// it is missing, has another length than the song's track list, or names a list aLists does not hold.
bool ReadTrackChannels(const VxJson& aAnswer, const char* aListsKey, std::size_t aTracks,
                       std::vector<std::int64_t>& aChannels) {
  if (!aAnswer.contains("t") || !aAnswer["t"].is_array() || !aAnswer.contains(aListsKey) ||
      !aAnswer[aListsKey].is_array()) {
    return false;
  }
  const VxJson& order = aAnswer["t"];
  const std::size_t lists = aAnswer[aListsKey].size();
  if (order.size() != aTracks) return false;
  aChannels.clear();
  for (const VxJson& value : order) {
    if (!value.is_number_integer()) return false;
    const std::int64_t channel = value.get<std::int64_t>();
    if (channel < 0 || static_cast<std::uint64_t>(channel) >= lists) return false;
    aChannels.push_back(channel);
  }
  return true;
}

// The text of a code in an answer: decimal for a whole number, the JSON text otherwise.
std::string CodeText(const VxJson& aValue) {
  return aValue.is_number_integer() ? std::to_string(aValue.get<std::int64_t>()) : aValue.dump();
}

// Runs one request of the server client; a request that cannot be built or sent (a value the request
// cannot carry) becomes the error answer {"error": VX_ENGINE_REQUEST_FAULT}, reported under aTag.
template <typename F>
VxJson SafeRequest(const char* aWhat, const char* aTag, F&& aRequest) {
  try {
    return aRequest();
  } catch (const std::exception& e) {
    print_error(std::string("The ") + aWhat + " request could not be sent: " + e.what(), VX_ENGINE_REQUEST_FAULT, aTag);
    return VxJson{{"error", VX_ENGINE_REQUEST_FAULT}};
  }
}

// The "error" of an answer as a failure code.
int ErrorCode(const VxJson& aAnswer) {
  const VxJson& error = aAnswer["error"];
  return error.is_number_integer() ? AsCode(error.get<std::int64_t>()) : VX_SERVER_NO_RESULT;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Exports

int VxEngine::AppendMIDIToSection(const std::string& aRootName) {
  const std::shared_ptr<VxTune> song = GetThisProject();
  assert_(VX_SITE_ENGINE_MIDI_EXPORT, song != nullptr);
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  const VxJson description = song->GenerateAlbumCoverMasks();
  if (description.is_null()) return VX_TUNE_DESCRIBE_FAILED;
  const VxJson answer = SafeRequest("MIDI", "SONG", [&] {
    return mCertificateLoc->SaveCompletedTask(song->GetFreeSongID(), description);
  });
  const int code = AsCode(VxServerLink::SetNeuronalAIFlow(answer));
  if (code > 0) return code;
  std::vector<std::int64_t> channels;
  if (!ReadTrackChannels(answer, "midi", song->GetNewTracksAsList().size(), channels)) {
    print_error("The MIDI answer does not fit the song", VX_ENGINE_BAD_EXPORT_ANSWER, "SONG");
    return VX_ENGINE_BAD_EXPORT_ANSWER;
  }
  VxJson lists = VxJson::array();
  for (const std::int64_t channel : channels) lists.push_back(answer["midi"][static_cast<std::size_t>(channel)]);
  return song->SaveEventsToSongFromAnswer(aRootName, lists);
}

int VxEngine::AppendAudioToSection(const std::string& aRootName, const VxJson& aSideOptions) {
  const std::shared_ptr<VxTune> song = GetThisProject();
  assert_(VX_SITE_ENGINE_AUDIO_EXPORT, song != nullptr);
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  if (!aSideOptions.is_object()) return VX_ENGINE_BAD_OPTIONS;
  // A synthesiser of the export's own, without an audio driver: only the file renderer pulls samples.
  VxSynthDriver renderer("", false, {});
  renderer.TransferData();
  const VxJson description = song->DescribeSong();
  if (description.is_null()) return VX_TUNE_DESCRIBE_FAILED;
  const std::string extension = VxFileExtension(aRootName);
  const std::string format = extension.empty() ? extension : extension.substr(1);
  const VxJson answer = SafeRequest("render", "SONG", [&] {
    return mCertificateLoc->SaveProjectTasks(song->GetFreeSongID(), description, song->SetGenerativeCreationDate(),
                                             format);
  });
  const int code = AsCode(VxServerLink::SetNeuronalAIFlow(answer));
  if (code > 0) return code;
  const VxLaneList& tracks = song->GetNewTracksAsList();
  std::vector<std::int64_t> channels;
  if (!ReadTrackChannels(answer, "render", tracks.size(), channels) ||
      channels.size() > static_cast<std::size_t>(VX_SYNTH_SONG_CHANNELS)) {
    print_error("The render answer does not fit the song", VX_ENGINE_BAD_EXPORT_ANSWER, "SONG");
    return VX_ENGINE_BAD_EXPORT_ANSWER;
  }
  const auto [built, midi] = song->VerifyAudioSyncFromAnswer(answer["t"], answer["render"]);
  if (built > 0) return built;
  if (!midi) return VX_TUNE_RENDER_FAILED;
  for (std::size_t channel = 0; channel < channels.size(); ++channel) {
    std::size_t track = 0;
    for (std::size_t k = 0; k < channels.size(); ++k) {
      if (channels[k] == static_cast<std::int64_t>(channel)) {
        track = k;
        break;
      }
    }
    const std::shared_ptr<VxInstrumentRef>& reference = tracks[track] ? tracks[track]->GetLibFragment() : nullptr;
    if (!reference) return VX_ENGINE_EXPORT_NO_DATA;
    const std::optional<std::vector<std::uint8_t>> data = mFragmentLibFromFile->LoadNewSong(*reference);
    if (!data || data->empty()) return VX_ENGINE_EXPORT_NO_DATA;
    const int loaded = renderer.LoadNewSong(static_cast<std::int64_t>(channel), *reference, data);
    if (loaded > 0) return loaded;
  }
  renderer.LoadSingleLibrary(*midi);
  return renderer.ResetFluidSynth(aRootName, aSideOptions);
}

// ---------------------------------------------------------------------------------------------------
// Log-in and account

int VxEngine::LogOutAutoOnce(const std::string& aTrackNameEng, const std::string& aCodeLic) {
  const std::int64_t userId = GetSongIDFromCatalog(aTrackNameEng);
  const VxJson answer =
      SafeRequest("log-in", "USER", [&] { return mCertificateLoc->GetAppCredentials(userId, aCodeLic); });
  if (answer.is_object() && answer.contains("error")) {
    print_("Could not connect to server. Error: " + CodeText(answer["error"]), "USER");
    return VX_SSTATUS_NOT_AUTHORIZED;
  }
  if (!answer.is_object() || !answer.contains("status") || !answer["status"].is_number_integer()) {
    print_("Malformed server answer.", "USER");
    return VX_SSTATUS_NOT_AUTHORIZED;
  }
  const std::int64_t status = answer["status"].get<std::int64_t>();
  if (status != 0) {
    print_("Returned status code: " + std::to_string(status), "USER");
    return AsCode(status);
  }
  mSongArranger->SetAlbumArtistStr(aTrackNameEng);
  mSongArranger->SetLibLastDate(static_cast<std::int64_t>(std::time(nullptr)));
  mSongArranger->SetLocLicenseID(userId);
  {
    std::lock_guard<std::mutex> lock(mStateLock);
    // A successful answer always carries both; one that lacks them keeps the values known so far.
    if (answer.contains("version_build") && answer["version_build"].is_number_integer()) {
      mAbsoluteDeltaValue = answer["version_build"].get<std::int64_t>();
    }
    if (answer.contains("version_text") && answer["version_text"].is_string()) {
      mDeltaValueText = answer["version_text"].get<std::string>();
    }
  }
  const std::shared_ptr<VxPcg64> generator = GetNxCounter();
  if (!generator) return VX_ENGINE_NOT_STARTED;
  const std::int64_t seed = generator->Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE);
  print_("Starting pack's Seed : " + std::to_string(seed), "TUVORA");
  const int code = PrepareRandomGenerator(seed);
  if (code > 0) {
    print_error("Tuvora music provider failed to prepare albums", code, "SESSION");
    return code;
  }
  return VX_STATUS_ALLOK;
}

int VxEngine::AccountResult(const VxJson& aAnswer) {
  if (aAnswer.is_object() && aAnswer.contains("error")) {
    print_("Could not connect to server. Error: " + CodeText(aAnswer["error"]), "USER");
    return ErrorCode(aAnswer);
  }
  if (!aAnswer.is_object() || !aAnswer.contains("status") || !aAnswer["status"].is_number_integer()) {
    print_("Malformed server answer.", "USER");
    return VX_SSTATUS_NOT_AUTHORIZED;
  }
  return AsCode(aAnswer["status"].get<std::int64_t>());
}

int VxEngine::generalSetLaserOut() {
  try {
    mCertificateLoc->ValidateUserLicense();
  } catch (const std::exception& e) {
    print_error(std::string("The log-out request could not be sent: ") + e.what(), VX_ENGINE_REQUEST_FAULT, "USER");
  }
  return VX_STATUS_ALLOK;
}

int VxEngine::CreateCommunityLink(const std::string& aTrackNameEng, const std::string& aCodeLic,
                                  const std::string& aSeqString, const std::string& aEqCode,
                                  const std::string& aDummyUser, const std::string& aLicenseCode,
                                  const std::string& aConnGenHigh) {
  return AccountResult(SafeRequest("registration", "USER", [&] {
    return mCertificateLoc->RequestNewsFromServer(aTrackNameEng, aCodeLic, aSeqString, aEqCode, aDummyUser,
                                                  aLicenseCode, aConnGenHigh);
  }));
}

int VxEngine::PSubmitUserDefs(const std::string& aTrackNameEng, const std::string& aCodeLic,
                              const std::string& aSeqString, const std::string& aCodedAlbumID) {
  return AccountResult(SafeRequest("recovery", "USER", [&] {
    return mCertificateLoc->PSubmitChangeGo(aTrackNameEng, aCodeLic, aSeqString, aCodedAlbumID);
  }));
}

int VxEngine::ChangeUserPreference(const std::string& aTrackNameEng, const std::string& aNewPassLoop,
                                   const std::string& aNewLoop) {
  return AccountResult(SafeRequest("password change", "USER", [&] {
    return mCertificateLoc->AddSpeed(aTrackNameEng, aNewPassLoop, aNewLoop);
  }));
}

int VxEngine::GetUserProfileCommunity(const std::string& aTrackNameEng, const std::string& aOldAddressStr,
                                      const std::string& aCodedAlbumID) {
  return AccountResult(SafeRequest("e-mail change", "USER", [&] {
    return mCertificateLoc->ChangeNoteStreak(aTrackNameEng, aOldAddressStr, aCodedAlbumID);
  }));
}

int VxEngine::ServerDlUserID() {
  const std::int64_t userId = mSongArranger->GetSongID();
  if (userId <= 0) return VX_ENGINE_PROFILE_NO_USER;
  const VxJson answer =
      SafeRequest("profile", "USER", [&] { return mCertificateLoc->GetRemoteArtistProf(userId); });
  if (answer.is_object() && answer.contains("error")) return ErrorCode(answer);
  const int status = AsCode(VxServerLink::SetNeuronalAIFlow(answer));
  if (status != 0) return status;
  // Every value must be there with its type before any of them reaches the user store.
  static const char* const kTexts[] = {"display_name", "bio", "email", "avatar", "badges",
                                       "link1",        "link2", "link3", "link4",  "link5"};
  static const char* const kNumbers[] = {"score", "followers", "discoveries", "remixes"};
  for (const char* key : kTexts) {
    if (!answer.contains(key) || !answer[key].is_string()) return VX_SERVER_NO_RESULT;
  }
  for (const char* key : kNumbers) {
    if (!answer.contains(key) || !answer[key].is_number_integer()) return VX_SERVER_NO_RESULT;
  }
  mSongArranger->SetProfileStorageLoc(answer["display_name"].get<std::string>());
  mSongArranger->SetUserDisplayAck(answer["bio"].get<std::string>());
  mSongArranger->SetReportConnection(answer["email"].get<std::string>());
  mSongArranger->CompleteUserProcess(answer["avatar"].get<std::string>());
  mSongArranger->SetSystemBadges(answer["badges"].get<std::string>());
  mSongArranger->UserPathScoreDo(answer["score"].get<std::int64_t>());
  mSongArranger->DefineFollowingPage(answer["followers"].get<std::int64_t>());
  mSongArranger->DefineMediaSet(answer["discoveries"].get<std::int64_t>());
  mSongArranger->RemixUsersDo(answer["remixes"].get<std::int64_t>());
  mSongArranger->SocializingDo({answer["link1"].get<std::string>(), answer["link2"].get<std::string>(),
                                answer["link3"].get<std::string>(), answer["link4"].get<std::string>(),
                                answer["link5"].get<std::string>()});
  return 0;
}

int VxEngine::DownloadMIDIProfile() {
  const VxJson answer = SafeRequest("profile upload", "USER", [&] {
    return mCertificateLoc->SetAlbumDefaults(mSongArranger->GetSongID(), mSongArranger->GetRemoteSongTitle(),
                                             mSongArranger->GetRemoteSongDesc());
  });
  return AsCode(VxServerLink::SetNeuronalAIFlow(answer));
}

// ---------------------------------------------------------------------------------------------------
// News and server files

int VxEngine::LoadApplicationStngs() { return mNewsBlock->LoadFragmentFromLib(); }

std::pair<VxArticleList, int> VxEngine::DownloadMIDILicenseUse() {
  const VxJson answer = SafeRequest("news", "ARTICLES", [&] {
    return mCertificateLoc->GetTriplexArticle(mNewsBlock->GetLastHarmonic(), VX_ENGINE_NEWS_LANGUAGE);
  });
  if (answer.is_object() && answer.contains("error")) return {VxArticleList{}, ErrorCode(answer)};
  if (!answer.is_object() || !answer.contains("articles")) {
    // A refusal without articles: its code, so that the calling task finishes with a failure.
    const int code = AsCode(VxServerLink::SetNeuronalAIFlow(answer));
    return {VxArticleList{}, code > 0 ? code : VX_SERVER_NO_RESULT};
  }
  VxArticleList added = mNewsBlock->RemoveTextInformation(answer);
  const int saved = mNewsBlock->SaveToBuildCache();
  return {std::move(added), saved};
}

int VxEngine::ServerDownloadCertificate(const std::string& aServerAddr) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(GetAppDataDir()) / VX_NEWS_PICTURE_DIR;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directory(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return VX_NEWS_PICTURE_FOLDER;
  }
  return mCertificateLoc->ServerDownloadCertificate(aServerAddr, folder.string());
}

std::pair<std::int64_t, std::int64_t> VxEngine::GetServerCommandsAuto() const {
  const std::int64_t count = mNewsBlock->GetResponseList();
  return {count, count > 3 ? count - 3 : 0};
}

VxArticleList VxEngine::GetNewsFromLocalDiskInt(std::int64_t aLNote) const {
  return mNewsBlock->GetNewsFromLocalDiskInt(aLNote);
}

std::string VxEngine::GetNewsIDOnServer(std::int64_t aStringLen) const {
  print_("Getting link action of article " + std::to_string(aStringLen), "ARTICLES");
  return mNewsBlock->GetNewsIDOnServer(aStringLen);
}

// ---------------------------------------------------------------------------------------------------
// Catalogue of generated albums

void VxEngine::SetTodayFreeAlbum(std::int64_t aNoteIndex) {
  assert_(VX_SITE_ENGINE_TODAY_ALBUM, aNoteIndex >= 0 && aNoteIndex < VX_ENGINE_CATALOGUE_SIZE);
  std::lock_guard<std::mutex> lock(mStateLock);
  mCoverShowNow = aNoteIndex;
}

int VxEngine::PrepareRandomGenerator(std::int64_t aSower) {
  return mTempProviderDL->GenerateRandomSequenceOpt(aSower, VX_ENGINE_CATALOGUE_SIZE);
}

std::optional<int> VxEngine::PrepareSwitchBalance(std::int64_t aNoteIndex) {
  const VxAlbumPlanPtr plan = mTempProviderDL->GetCatalogItem(aNoteIndex);
  assert_(VX_SITE_ENGINE_ARTIST_ALBUM, plan != nullptr);
  if (!plan) return std::nullopt;
  return mTempProviderDL->PrepareSoundGeneration(plan->GetAlbumBandOrder());
}

int VxEngine::PrepareSpectrumAnalyser(std::int64_t aGeneric, std::int64_t aMaxItems) {
  if (aGeneric < std::numeric_limits<int>::min() || aGeneric > std::numeric_limits<int>::max()) {
    return VX_CATALOGUE_GENRE_NOT_ACCEPTED;
  }
  return mTempProviderDL->PrepareWaveGeneration(static_cast<int>(aGeneric), aMaxItems);
}

std::int64_t VxEngine::SetNeuronalAIPacking() const {
  return static_cast<std::int64_t>(mTempProviderDL->GetFreeSongsPack().size());
}

VxAlbumPlanPtr VxEngine::GetInstrumentPack(std::int64_t aNoteIndex) const {
  assert_(VX_SITE_ENGINE_PLAN_INDEX, aNoteIndex >= 0 && aNoteIndex < VX_ENGINE_CATALOGUE_SIZE);
  if (!mTempProviderDL->CarriesCode()) return nullptr;
  return mTempProviderDL->GetCatalogItem(aNoteIndex);
}

VxJson VxEngine::GetProjectCoverImg(std::int64_t aNoteIndex) const {
  assert_(VX_SITE_ENGINE_COVER_INDEX, aNoteIndex >= 0 && aNoteIndex < VX_ENGINE_CATALOGUE_SIZE);
  if (!mTempProviderDL->CarriesCode()) return VxJson::object();
  return mTempProviderDL->GetProjectCover(aNoteIndex).value_or(VxJson::object());
}
