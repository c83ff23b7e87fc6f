// The server's MIDI and render exports, the log-in and the account requests, the news and server
// files, and the catalogue draws.
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>

#include "VxEngine.h"
#include "VxToolbox.h"
#include "VxOwnFiles.h"

namespace {

// A server or client code as an int (out-of-range values become the "no result" code).
int AsCode(std::int64_t aCode) {
  // The range is tested before the cast because a cast alone could hide a failure: 4294967296
  // would become 0, which callers read as success.
  if (aCode < std::numeric_limits<int>::min() || aCode > std::numeric_limits<int>::max()) return VX_SERVER_NO_RESULT;
  return static_cast<int>(aCode);
}

// The export answer's channel list: for each song track a whole number that indexes aLists. False when
// it is missing, has another length than the song's track list, or names a list aLists does not hold.
bool ReadTrackChannels(const VxJson& aAnswer, const char* aListsKey, std::size_t aTracks,
                       std::vector<std::int64_t>& aChannels) {
  // Both keys are tested before they are read, since operator[] on a const JSON object must not be
  // given a missing key. An answer that is no object fails here too, as contains() is then false.
  if (!aAnswer.contains("t") || !aAnswer["t"].is_array() || !aAnswer.contains(aListsKey) ||
      !aAnswer[aListsKey].is_array()) {
    return false;
  }
  const VxJson& order = aAnswer["t"];
  const std::size_t lists = aAnswer[aListsKey].size();
  // Position k in the list belongs to track k of the song, so a shorter or longer list cannot be
  // matched to the tracks.
  if (order.size() != aTracks) return false;
  aChannels.clear();
  for (const VxJson& value : order) {
    if (!value.is_number_integer()) return false;
    const std::int64_t channel = value.get<std::int64_t>();
    // The sign is tested first, so the cast to unsigned is exact. With two lists, 0 and 1 pass and
    // 2 is refused. On a refusal aChannels may hold the values read so far, so callers use it only
    // after true.
    if (channel < 0 || static_cast<std::uint64_t>(channel) >= lists) return false;
    aChannels.push_back(channel);
  }
  return true;
}

// The text of a code in an answer: decimal for a whole number, the JSON text otherwise.
std::string CodeText(const VxJson& aValue) {
  // A text value keeps its JSON quotes in the dump.
  return aValue.is_number_integer() ? std::to_string(aValue.get<std::int64_t>()) : aValue.dump();
}

// Runs one request of the server client; a request that cannot be built or sent (a value the request
// cannot carry) becomes the error answer {"error": VX_ENGINE_REQUEST_FAULT}, reported under aTag.
template <typename F>
VxJson SafeRequest(const char* aWhat, const char* aTag, F&& aRequest) {
  // The lambda runs inside the try, so building the arguments is covered as well as sending.
  // Callers get an ordinary answer in either case and need only one path for errors.
  try {
    return aRequest();
  } catch (const std::exception& e) {
    ReportError(std::string("The ") + aWhat + " request could not be sent: " + e.what(), VX_ENGINE_REQUEST_FAULT, aTag);
    return VxJson{{"error", VX_ENGINE_REQUEST_FAULT}};
  }
}

// The "error" of an answer as a failure code.
int ErrorCode(const VxJson& aAnswer) {
  // Call this only once "error" is known to be in the answer: the const operator[] does not handle
  // a missing key.
  const VxJson& error = aAnswer["error"];
  return error.is_number_integer() ? AsCode(error.get<std::int64_t>()) : VX_SERVER_NO_RESULT;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Exports

int VxEngine::ExportMidi(const std::string& aPath) {
  // The shared pointer is held to the end, so the song outlives the wait for the server even if
  // the engine changes to another one.
  const std::shared_ptr<VxTune> song = EngineSong();
  ReportIfFalse(VX_SITE_ENGINE_MIDI_EXPORT, song != nullptr);
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  const VxJson description = song->DescribeSongBrief();
  if (description.is_null()) return VX_TUNE_DESCRIBE_FAILED;
  const VxJson answer =
      SafeRequest("MIDI", "SONG", [&] { return mServerLink->RequestMidi(song->GetSongId(), description); });
  // Only a code above 0 ends the export here. An answer that passes must still have the right
  // shape, which ReadTrackChannels checks next.
  const int code = AsCode(VxServerLink::ResultCodeTellingBusy(answer));
  if (code > 0) return code;
  std::vector<std::int64_t> channels;
  if (!ReadTrackChannels(answer, "midi", song->GetTracks().size(), channels)) {
    ReportError("The MIDI answer does not fit the song", VX_ENGINE_BAD_EXPORT_ANSWER, "SONG");
    return VX_ENGINE_BAD_EXPORT_ANSWER;
  }
  VxJson lists = VxJson::array();
  // The server may send a list once for several tracks; here it is spread out to one list per
  // track. With "t" = [0, 1, 0] the result is midi[0], midi[1], midi[0].
  for (const std::int64_t channel : channels) lists.push_back(answer["midi"][static_cast<std::size_t>(channel)]);
  return song->ExportMidiFromAnswer(aPath, lists);
}

int VxEngine::ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) {
  const std::shared_ptr<VxTune> song = EngineSong();
  ReportIfFalse(VX_SITE_ENGINE_AUDIO_EXPORT, song != nullptr);
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  if (!aOptions.is_object()) return VX_ENGINE_BAD_OPTIONS;
  // A synthesiser of the export's own, without an audio driver: only the file renderer pulls samples.
  VxSynthDriver renderer("", false, {});
  // Starts from an empty synthesiser; the song's instruments are loaded channel by channel further
  // down.
  renderer.UnloadAllSoundfonts();
  const VxJson description = song->DescribeSong();
  if (description.is_null()) return VX_TUNE_DESCRIBE_FAILED;
  const std::string extension = VxFileExtension(aPath);
  // Drops the first character, the dot: ".wav" is sent as "wav". A path without an extension is
  // kept apart because substr(1) on an empty string throws.
  const std::string format = extension.empty() ? extension : extension.substr(1);
  const VxJson answer = SafeRequest("render", "SONG", [&] {
    // The validation code goes along with the description; StoreSongValidation is what sets it on
    // a song.
    return mServerLink->RequestRender(song->GetSongId(), description, song->GetValidationCode(), format);
  });
  const int code = AsCode(VxServerLink::ResultCodeTellingBusy(answer));
  if (code > 0) return code;
  const VxLaneList& tracks = song->GetTracks();
  std::vector<std::int64_t> channels;
  // The loop below loads one synthesiser channel per entry, so a song with more tracks than the
  // synthesiser has song channels is refused before anything is loaded.
  if (!ReadTrackChannels(answer, "render", tracks.size(), channels) ||
      channels.size() > static_cast<std::size_t>(VX_SYNTH_SONG_CHANNELS)) {
    ReportError("The render answer does not fit the song", VX_ENGINE_BAD_EXPORT_ANSWER, "SONG");
    return VX_ENGINE_BAD_EXPORT_ANSWER;
  }
  const auto [built, midi] = song->RenderNoteListsFromAnswer(answer["t"], answer["render"]);
  // The code is looked at before the MIDI data, so a failure in building keeps its own code and
  // the general one is left for a missing result.
  if (built > 0) return built;
  if (!midi) return VX_TUNE_RENDER_FAILED;
  // Each synthesiser channel gets the instrument of the first track that plays the list of that
  // number. When no track does, track 0 stands in. With channels {0, 1, 0}, channel 0 takes track
  // 0, channel 1 takes track 1, and channel 2, which no entry names, takes track 0 again.
  for (std::size_t channel = 0; channel < channels.size(); ++channel) {
    std::size_t track = 0;
    for (std::size_t k = 0; k < channels.size(); ++k) {
      if (channels[k] == static_cast<std::int64_t>(channel)) {
        track = k;
        break;
      }
    }
    // The conditional yields a new shared pointer, and the const reference keeps it alive for this
    // pass of the loop. A null track gives a null reference, which the next line turns into a
    // failure.
    const std::shared_ptr<VxInstrumentRef>& reference = tracks[track] ? tracks[track]->GetInstrumentRef() : nullptr;
    if (!reference) return VX_ENGINE_EXPORT_NO_DATA;
    const std::optional<std::vector<std::uint8_t>> data = mInstrumentPacks->ReadInstrumentSound(*reference);
    // One instrument without sound data stops the whole export, so no file is rendered with a
    // track missing.
    if (!data || data->empty()) return VX_ENGINE_EXPORT_NO_DATA;
    const int loaded = renderer.SetChannelInstrument(static_cast<std::int64_t>(channel), *reference, data);
    if (loaded > 0) return loaded;
  }
  // The song is loaded after its instruments, so that each channel has its sound before rendering
  // starts. The stop token goes only to RenderToFile: the request and the loading above do not
  // look at it.
  renderer.LoadSong(*midi);
  return renderer.RenderToFile(aPath, aOptions, aStop);
}

// ---------------------------------------------------------------------------------------------------
// Log-in and account

int VxEngine::LogIn(const std::string& aAccountName, const std::string& aPassword) {
  // The server is asked with the id worked out from the name, and the same id is stored after
  // success.
  const std::int64_t userId = UserIdOfName(aAccountName);
  const VxJson answer = SafeRequest("log-in", "USER", [&] { return mServerLink->LogIn(userId, aPassword); });
  // Done for every answer, before any return: an answer without a limit clears the text that an
  // earlier attempt left.
  KeepAccountLimitText(answer, VxAccountWait::LogInsPaused);
  if (answer.is_object() && answer.contains("error")) {
    print_("Could not connect to server. Error: " + CodeText(answer["error"]), "USER");
    // A server that took the request and never replied is told apart: the user hears that it does not
    // answer.
    return ErrorCode(answer) == VX_SERVER_TIMED_OUT ? VX_SERVER_TIMED_OUT : VX_ACCOUNT_NO_ANSWER;
  }
  // The type is tested as well as the presence, because get<std::int64_t>() throws on a text.
  if (!answer.is_object() || !answer.contains("status") || !answer["status"].is_number_integer()) {
    print_("Malformed server answer.", "USER");
    return VX_ACCOUNT_NO_ANSWER;
  }
  const std::int64_t status = answer["status"].get<std::int64_t>();
  // A refused log-in returns before the user store is touched, so the account stored earlier stays
  // as it was.
  if (status != 0) {
    print_("Returned status code: " + std::to_string(status), "USER");
    return AsCode(VxServerLink::ResultCodeTellingBusy(answer));
  }
  // The id stored here is what FetchOwnProfile and UploadProfile send later.
  mUserStore->SetAccountName(aAccountName);
  mUserStore->SetLastLogin(static_cast<std::int64_t>(std::time(nullptr)));
  mUserStore->SetUserId(userId);
  {
    // The inner braces release mStateLock before the catalogue is drawn. KeepAccountLimitText
    // takes the same non-recursive mutex, so it must not be called inside this block.
    std::lock_guard<std::mutex> lock(mStateLock);
    // A successful answer always carries both; one that lacks them keeps the values known so far.
    if (answer.contains("version_build") && answer["version_build"].is_number_integer()) {
      mNewestBuild = answer["version_build"].get<std::int64_t>();
    }
    if (answer.contains("version_text") && answer["version_text"].is_string()) {
      mNewestVersionText = answer["version_text"].get<std::string>();
    }
  }
  const std::shared_ptr<VxPcg64> generator = GetRandomGenerator();
  // The account is already stored at this point: a failure from here on concerns the catalogue,
  // not the log-in itself.
  if (!generator) return VX_ENGINE_NOT_STARTED;
  const std::int64_t seed = generator->Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE);
  print_("Starting pack's Seed : " + std::to_string(seed), "TUVORA");
  // The seed settles the draw, so the printed number is enough to ask DrawSeededCatalogue for the
  // same one again.
  const int code = DrawSeededCatalogue(seed);
  if (code > 0) {
    ReportError("Tuvora music provider failed to prepare albums", code, "SESSION");
    return code;
  }
  return VX_STATUS_ALLOK;
}

// Replaces the kept text with the one for this answer, or with an empty text when
// VxAccountLimitText finds no limit. aWait tells it which kind of wait the request can meet.
void VxEngine::KeepAccountLimitText(const VxJson& aAnswer, VxAccountWait aWait) {
  // A busy server is no limit of the accounts: the program says that in its own words (VX_SERVER_BUSY).
  std::string text = VxAccountLimitText(aAnswer, aWait).value_or(std::string());
  // The text is built before the lock is taken; only the move happens under it.
  std::lock_guard<std::mutex> lock(mStateLock);
  mAccountLimitText = std::move(text);
}

// The common end of the account requests: keeps the limit text, then turns the answer into one
// code. Unlike LogIn, it returns the code of an "error" answer itself and does not fold most of
// them into VX_ACCOUNT_NO_ANSWER.
int VxEngine::AccountResult(VxAccountWait aWait, const VxJson& aAnswer) {
  KeepAccountLimitText(aAnswer, aWait);
  if (aAnswer.is_object() && aAnswer.contains("error")) {
    print_("Could not connect to server. Error: " + CodeText(aAnswer["error"]), "USER");
    return ErrorCode(aAnswer);
  }
  if (!aAnswer.is_object() || !aAnswer.contains("status") || !aAnswer["status"].is_number_integer()) {
    print_("Malformed server answer.", "USER");
    return VX_ACCOUNT_NO_ANSWER;
  }
  // The status is known to be a whole number here; a status of 0 gets no further handling, as
  // these requests change nothing in the user store.
  return AsCode(VxServerLink::ResultCodeTellingBusy(aAnswer));
}

// A request that throws is reported, yet the result stays VX_STATUS_ALLOK: logging out does not
// hang on whether the server can be reached.
int VxEngine::LogOut() {
  try {
    mServerLink->LogOut();
  } catch (const std::exception& e) {
    ReportError(std::string("The log-out request could not be sent: ") + e.what(), VX_ENGINE_REQUEST_FAULT, "USER");
  }
  return VX_STATUS_ALLOK;
}

int VxEngine::RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                              const std::string& aVerificationCode, const std::string& aDisplayName,
                              const std::string& aBio, const std::string& aAvatar) {
  // The request runs while the arguments are evaluated, so AccountResult starts with the finished
  // answer. CodesHeld picks the wait that suits requests with a verification code.
  return AccountResult(VxAccountWait::CodesHeld, SafeRequest("registration", "USER", [&] {
                         return mServerLink->RegisterAccount(aAccountName, aPassword, aEmail, aVerificationCode,
                                                             aDisplayName, aBio, aAvatar);
                       }));
}

int VxEngine::ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                            const std::string& aVerificationCode) {
  return AccountResult(VxAccountWait::CodesHeld, SafeRequest("recovery", "USER", [&] {
                         return mServerLink->ResetPassword(aAccountName, aPassword, aEmail, aVerificationCode);
                       }));
}

int VxEngine::ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                             const std::string& aNewPassword) {
  // This request carries the old password in place of a verification code, hence its own kind of
  // wait.
  return AccountResult(VxAccountWait::PasswordChangesPaused, SafeRequest("password change", "USER", [&] {
                         return mServerLink->ChangePassword(aAccountName, aOldPassword, aNewPassword);
                       }));
}

int VxEngine::ChangeEmail(const std::string& aAccountName, const std::string& aNewEmail,
                          const std::string& aVerificationCode) {
  return AccountResult(VxAccountWait::CodesHeld, SafeRequest("e-mail change", "USER", [&] {
                         return mServerLink->ChangeEmail(aAccountName, aNewEmail, aVerificationCode);
                       }));
}

int VxEngine::FetchOwnProfile() {
  const std::int64_t userId = mUserStore->GetUserId();
  // Ids start above 0 here; without one no request is sent.
  if (userId <= 0) return VX_ENGINE_PROFILE_NO_USER;
  const VxJson answer = SafeRequest("profile", "USER", [&] { return mServerLink->FetchProfile(userId); });
  // Error answers are taken out first, so their own code is returned and not one derived from a
  // status.
  if (answer.is_object() && answer.contains("error")) return ErrorCode(answer);
  const int status = AsCode(VxServerLink::ResultCode(answer));
  if (status != 0) return status;
  // Every value must be there with its type before any of them reaches the user store.
  static const char* const kTexts[] = {"display_name", "bio",   "email", "avatar", "badges",
                                       "link1",        "link2", "link3", "link4",  "link5"};
  static const char* const kNumbers[] = {"score", "followers", "discoveries", "remixes"};
  // These two lists must name every key read below. A key used there but not listed here would be
  // read unchecked: missing, it breaks the const operator[]; with another type, get() throws after
  // part of the profile is already stored.
  for (const char* key : kTexts) {
    if (!answer.contains(key) || !answer[key].is_string()) return VX_SERVER_NO_RESULT;
  }
  for (const char* key : kNumbers) {
    if (!answer.contains(key) || !answer[key].is_number_integer()) return VX_SERVER_NO_RESULT;
  }
  mUserStore->SetDisplayName(answer["display_name"].get<std::string>());
  mUserStore->SetBio(answer["bio"].get<std::string>());
  mUserStore->SetEmail(answer["email"].get<std::string>());
  mUserStore->SetAvatar(answer["avatar"].get<std::string>());
  mUserStore->SetBadges(answer["badges"].get<std::string>());
  mUserStore->SetScore(answer["score"].get<std::int64_t>());
  mUserStore->SetFollowers(answer["followers"].get<std::int64_t>());
  mUserStore->SetDiscoveries(answer["discoveries"].get<std::int64_t>());
  mUserStore->SetRemixes(answer["remixes"].get<std::int64_t>());
  // The five links are replaced in one call, in the order link1 to link5.
  mUserStore->SetLinks({answer["link1"].get<std::string>(), answer["link2"].get<std::string>(),
                        answer["link3"].get<std::string>(), answer["link4"].get<std::string>(),
                        answer["link5"].get<std::string>()});
  return 0;
}

int VxEngine::UploadProfile() {
  const VxJson answer = SafeRequest("profile upload", "USER", [&] {
    // Sends what the user store holds now, so edits must be stored there before this call. Only
    // the display name and the bio go out with the id.
    return mServerLink->UploadProfile(mUserStore->GetUserId(), mUserStore->GetDisplayName(), mUserStore->GetBio());
  });
  return AsCode(VxServerLink::ResultCodeTellingBusy(answer));
}

// ---------------------------------------------------------------------------------------------------
// News and server files

std::pair<VxArticleList, int> VxEngine::FetchNews() {
  const VxJson answer = SafeRequest("news", "ARTICLES", [&] {
    // The newest time known to the news desk goes with the request, and MergeAnswer later gives
    // back what the answer added.
    return mServerLink->FetchArticles(mNewsDesk->GetNewestTime(), VX_ENGINE_NEWS_LANGUAGE);
  });
  if (answer.is_object() && answer.contains("error")) return {VxArticleList{}, ErrorCode(answer)};
  if (!answer.is_object() || !answer.contains("articles")) {
    // A refusal without articles: its code, so that the calling task finishes with a failure.
    const int code = AsCode(VxServerLink::ResultCode(answer));
    // A code of 0 without articles is still a failure: it becomes VX_SERVER_NO_RESULT.
    return {VxArticleList{}, code > 0 ? code : VX_SERVER_NO_RESULT};
  }
  // Merge first, then save, so that the cache on disk includes the new articles. If saving fails,
  // the articles are returned all the same, next to the failure code; callers should not take a
  // code above 0 to mean an empty list.
  VxArticleList added = mNewsDesk->MergeAnswer(answer);
  const int saved = mNewsDesk->SaveCache();
  return {std::move(added), saved};
}

int VxEngine::DownloadArticlePicture(const std::string& aRemotePath) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(GetDataFolder()) / VX_NEWS_PICTURE_DIR;
  std::error_code ec;
  // The folder has to exist before the download writes into it; when it cannot be made, nothing is
  // requested.
  if (!VxMakeOwnFolders(folder, ec)) return VX_NEWS_PICTURE_FOLDER;
  return mServerLink->DownloadFile(aRemotePath, folder.string());
}

std::pair<std::int64_t, std::int64_t> VxEngine::GetNewsCountAndLastPage() const {
  const std::int64_t count = mNewsDesk->CountArticles();
  // A page shows three articles, so the last full page starts at count - 3: ten articles give 7,
  // for articles 7, 8 and 9. With three or fewer the only page starts at 0.
  return {count, count > 3 ? count - 3 : 0};
}

VxArticleList VxEngine::GetArticlePage(std::int64_t aIndex) const { return mNewsDesk->GetArticlePage(aIndex); }

std::string VxEngine::GetArticleLinkAction(std::int64_t aIndex) const {
  print_("Getting link action of article " + std::to_string(aIndex), "ARTICLES");
  return mNewsDesk->GetArticleLinkAction(aIndex);
}

// ---------------------------------------------------------------------------------------------------
// Catalogue of generated albums

void VxEngine::SetShownAlbumIndex(std::int64_t aCatalogueIndex) {
  ReportIfFalse(VX_SITE_ENGINE_SHOWN_ALBUM, aCatalogueIndex >= 0 && aCatalogueIndex < VX_ENGINE_CATALOGUE_SIZE);
  // The same mutex guards the version values and the account limit text.
  std::lock_guard<std::mutex> lock(mStateLock);
  mShownAlbumIndex = aCatalogueIndex;
}

int VxEngine::DrawSeededCatalogue(std::int64_t aSeed) {
  // The album count is fixed here, so the log-in and DrawRandomCatalogue both ask for catalogues
  // of the same size.
  return mCatalogueGenerator->DrawSeededCatalogue(aSeed, VX_ENGINE_CATALOGUE_SIZE);
}

std::optional<int> VxEngine::DrawArtistCatalogue(std::int64_t aCatalogueIndex) {
  const VxAlbumPlanPtr plan = mCatalogueGenerator->GetCatalogItem(aCatalogueIndex);
  ReportIfFalse(VX_SITE_ENGINE_ARTIST_ALBUM, plan != nullptr);
  // No value means that there is no album at this index; a value is the code of the draw itself.
  // The artist's number is read from the plan before the new draw begins.
  if (!plan) return std::nullopt;
  return mCatalogueGenerator->DrawArtistCatalogue(plan->GetArtistNumber());
}

int VxEngine::DrawGenreCatalogue(std::int64_t aGenre, std::int64_t aMaxAlbums) {
  // The generator takes an int. Without the test, 4294967297 would be cast to 1 and draw another
  // genre.
  if (aGenre < std::numeric_limits<int>::min() || aGenre > std::numeric_limits<int>::max()) {
    return VX_CATALOGUE_GENRE_NOT_ACCEPTED;
  }
  return mCatalogueGenerator->DrawGenreCatalogue(static_cast<int>(aGenre), aMaxAlbums);
}

std::int64_t VxEngine::GetCatalogueSize() const {
  return static_cast<std::int64_t>(mCatalogueGenerator->GetCatalogue().size());
}

VxAlbumPlanPtr VxEngine::GetAlbumPlan(std::int64_t aCatalogueIndex) const {
  ReportIfFalse(VX_SITE_ENGINE_PLAN_INDEX, aCatalogueIndex >= 0 && aCatalogueIndex < VX_ENGINE_CATALOGUE_SIZE);
  // Before the catalogue is prepared there is no plan to give; CatalogueAlbum turns the null into
  // "no album".
  if (!mCatalogueGenerator->IsPrepared()) return nullptr;
  return mCatalogueGenerator->GetCatalogItem(aCatalogueIndex);
}

VxJson VxEngine::GetCoverDescription(std::int64_t aCatalogueIndex) const {
  ReportIfFalse(VX_SITE_ENGINE_COVER_INDEX, aCatalogueIndex >= 0 && aCatalogueIndex < VX_ENGINE_CATALOGUE_SIZE);
  // An unprepared catalogue and an album without a cover both give an empty object, never a JSON
  // null. CatalogueCover tests for that and returns a null image without composing anything.
  if (!mCatalogueGenerator->IsPrepared()) return VxJson::object();
  return mCatalogueGenerator->CoverAt(aCatalogueIndex).value_or(VxJson::object());
}
