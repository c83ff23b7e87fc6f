/*
 * Stands in for the engine behind the page tests: a call is recorded or counted where a test may
 * look at it, then answered from a member the test set beforehand. Player calls, exports and
 * previews pass through Record, the song page requests through Answer, and the browsing requests
 * through AskCommunity. One mutex guards the lists that worker threads also write, and their
 * readers return copies made under it. Notes are the exception to canned answers: they are
 * recomputed by a real composer bound to whatever song the test has put in mSong.
 */
#include "VxFakeScreenEngine.h"

#include <chrono>
#include <thread>

#include "VxComposer.h"
#include "VxInstrumentRef.h"
#include "VxConstants.h"
#include "VxTune.h"
#include "VxRandom.h"
#include "VxAccountForms.h"
#include "VxInstrumentRef.h"
#include "VxToolbox.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPitchEvent.h"

VxScreenPorts VxFakeScreenEngine::Ports(const std::shared_ptr<VxFakeScreenEngine>& aFake) {
  VxFakeScreenEngine& fake = *aFake;
  // The entries are matched by position, so their order has to follow the members of
  // VxScreenPorts.
  return VxScreenPorts{
      fake, fake, fake, fake, fake, fake, fake, fake, fake, fake, fake, fake, fake, fake, fake.mAccountServer, aFake};
}

std::optional<std::string> VxFakeScreenEngine::ShowHelpTopic(std::string_view aKey) {
  mHelpKeys.emplace_back(aKey);
  return std::string(aKey);
}

// The key ends up in both lists, because the call goes on through ShowHelpTopic. A test that
// counts mHelpKeys therefore counts passing topics too.
std::optional<std::string> VxFakeScreenEngine::ShowPassingHelpTopic(std::string_view aKey) {
  mPassingHelpKeys.emplace_back(aKey);
  return ShowHelpTopic(aKey);
}

QImage VxFakeScreenEngine::GetCharacterPicture(std::string_view aNamePrefix) {
  // The name is recorded before the source is asked, so requests are listed the same way with or
  // without mPictureSource.
  mPictureNames.emplace_back(aNamePrefix);
  if (mPictureSource) return mPictureSource(aNamePrefix);
  QImage picture(64, 64, QImage::Format_ARGB32);
  picture.fill(Qt::darkCyan);
  return picture;
}

VxJson VxFakeScreenEngine::SendAppEvent(const VxJson& aEvent) {
  // The hook runs before the mutex is taken, because it may block, and the mutex is not recursive:
  // a hook that called SentEvents under it would deadlock. If the hook throws, the event is not
  // recorded.
  if (mOnSendEvent) mOnSendEvent(aEvent);
  std::lock_guard<std::mutex> guard(mLock);
  mEvents.push_back(aEvent);
  return VxJson::object();
}

// Only counts the call; the user id and the stored account stay as they were.
int VxFakeScreenEngine::LogOut() {
  ++mLogOuts;
  return 0;
}

std::vector<VxJson> VxFakeScreenEngine::SentEvents() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mEvents;
}

int VxFakeScreenEngine::PrepareDataFolder(const std::string&) { return mDataFolderResult.load(); }

void VxFakeScreenEngine::SetDataFolder(const std::string& aFolder) {
  std::lock_guard<std::mutex> guard(mLock);
  mDataFolder = aFolder;
}

std::string VxFakeScreenEngine::GetDataFolder() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mDataFolder;
}

int VxFakeScreenEngine::LoadUserSettings(const std::string& aPath) {
  std::lock_guard<std::mutex> guard(mLock);
  mLoaded.push_back(aPath);
  return 0;
}

int VxFakeScreenEngine::SaveUserSettings(const std::string& aPath) {
  std::lock_guard<std::mutex> guard(mLock);
  mSaved.push_back(aPath);
  return 0;
}

int VxFakeScreenEngine::PrepareManagers(VxScreenMidiInput aMidiInput) {
  // The attempt is counted and the callback kept even when mManagersResult is set to a failure.
  ++mManagerPreparations;
  mMidiInput = std::move(aMidiInput);
  return mManagersResult.load();
}

std::pair<std::int64_t, std::int64_t> VxFakeScreenEngine::GetNewsCountAndLastPage() const {
  // Read once, so that both numbers come from the same value even if another thread changes it
  // meanwhile.
  const std::int64_t count = mNewsCount.load();
  // The second number is three less than the count, but not below 0: 5 news give {5, 2}, while 3
  // or fewer give 0.
  return {count, count > 3 ? count - 3 : 0};
}

std::vector<std::string> VxFakeScreenEngine::LoadedSettings() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mLoaded;
}

std::vector<std::string> VxFakeScreenEngine::SavedSettings() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mSaved;
}

int VxFakeScreenEngine::LoadPreviewInstrument(const VxInstrumentRef& aInstrument) {
  mPreviewInstruments.push_back(aInstrument.GetName());
  return mPreviewLoadResult;
}

// Takes mLock itself, so no caller may hold it. Answering aResult lets a port method record and
// return in one statement.
int VxFakeScreenEngine::Record(const std::string& aCall, int aResult) {
  std::lock_guard<std::mutex> guard(mLock);
  mPlayerCalls.push_back(aCall);
  return aResult;
}

std::optional<int> VxFakeScreenEngine::AddCurrentSongToProject() {
  // Recorded before the checks, so "add" appears in the log even when there is no song to add.
  Record("add", 0);
  if (!mSong) return std::nullopt;
  // A preset result replaces the adding altogether: the song is then not marked as in the project,
  // even if the preset code is a success.
  if (mAddResult) return mAddResult;
  mSong->SetInAlbum(true);
  return VX_STATUS_ALLOK;
}

// The call is counted even without a song. The project becomes unsaved only when it holds the
// song; a song outside it gets just its own mark.
void VxFakeScreenEngine::MarkCurrentSongChanged() {
  ++mSongChangeMarks;
  if (!mSong) return;
  mSong->SetUnsavedChanges(true);
  if (mSong->IsInAlbum()) mProjectUnsaved = true;
}

void VxFakeScreenEngine::DropCurrentSong() {
  Record("drop", 0);
  mSong.reset();
  // The length is kept apart from the song, so it has to be reset here, or GetSongLength would go
  // on answering the dropped song's length.
  mLength = VxSongLength{};
}

int VxFakeScreenEngine::ExportMidi(const std::string& aPath) { return Record("midi " + aPath, mMidiExportResult); }

int VxFakeScreenEngine::ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) {
  {
    // The options are stored at the start, in a scope of their own: the hook and the wait below
    // may take long, and Record locks the same mutex. The call itself is logged only at the end,
    // so an export still running shows in AudioExportOptions but not yet in PlayerCalls.
    std::lock_guard<std::mutex> guard(mLock);
    mAudioOptions.push_back(aOptions);
  }
  if (mOnAudioExport) mOnAudioExport(aPath);
  // Polls every millisecond and ends only through the stop token, so a test that sets this member
  // must request a stop. A default-constructed token never reports one.
  if (mAudioExportUntilStopped) {
    while (!aStop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Record("audio " + aPath, *mAudioExportUntilStopped);
  }
  return Record("audio " + aPath, mAudioExportResult.load());
}

std::vector<std::string> VxFakeScreenEngine::PlayerCalls() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mPlayerCalls;
}

void VxFakeScreenEngine::ClearPlayerCalls() {
  std::lock_guard<std::mutex> guard(mLock);
  mPlayerCalls.clear();
}

std::vector<VxJson> VxFakeScreenEngine::AudioExportOptions() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mAudioOptions;
}

VxComposer& VxFakeScreenEngine::Composer() {
  if (!mComposer) mComposer = std::make_shared<VxComposer>();
  // Tests replace mSong directly, so the composer is bound again whenever it holds a different
  // song. Callers should come through here rather than use mComposer.
  if (mComposer->GetSong() != mSong) mComposer->SetSong(mSong);
  return *mComposer;
}

// Both overloads share the counter mRecomputes; ApplyPhraseNotes also uses the composer but does
// not count there.
int VxFakeScreenEngine::RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) {
  ++mRecomputes;
  return Composer().RecomputeFrom(aPassage);
}

int VxFakeScreenEngine::RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) {
  ++mRecomputes;
  return Composer().RecomputeFrom(aPhrase);
}

std::int64_t VxFakeScreenEngine::DrawSessionNumber(std::int64_t aBelow) {
  // The generator is made at the first draw, so mSessionSeed must be set before it; a later change
  // has no effect. With the same seed and the same bounds the draws repeat from test to test.
  if (!mSessionRandom) mSessionRandom = std::make_shared<VxPcg64>(mSessionSeed);
  return mSessionRandom->Integers(0, aBelow);
}

std::pair<int, VxJson> VxFakeScreenEngine::RenewPhraseSources(const std::shared_ptr<VxPhrase>&, int aWhich) {
  mRenewals.push_back(aWhich);
  return mRenewalAnswer;
}

VxJson VxFakeScreenEngine::RequestPhraseNotes(const VxJson& aRequest) {
  {
    std::lock_guard<std::mutex> guard(mLock);
    mNoteRequests.push_back(aRequest);
  }
  return mNoteAnswer;
}

int VxFakeScreenEngine::ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  return Composer().ApplyRefitRecord(aPhrase, aRecord);
}

// Makes a new store for each fake, so accounts, likes and follows are not shared between fakes.
std::shared_ptr<VxUserStore> VxFakeScreenEngine::NewUserStore() {
  auto store = std::make_shared<VxUserStore>();
  store->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  return store;
}

int VxFakeScreenEngine::LogIn(const std::string& aAccountName, const std::string& aPassword) {
  // Recorded before the result is looked at, so refused log-ins are listed as well.
  mAccountRequests.push_back({"login", aAccountName, aPassword});
  if (mLogInResult == 0) {
    // Name and id are stored only for a result of 0. The id is derived from the name by
    // UserIdOfName and goes to two places, the store and mUserId, which is what GetUserId reads.
    // The password is not stored here.
    mUserStore->SetAccountName(aAccountName);
    mUserStore->SetUserId(UserIdOfName(aAccountName));
    mUserId = UserIdOfName(aAccountName);
  }
  return mLogInResult;
}

int VxFakeScreenEngine::RegisterAccount(const std::string& aAccountName, const std::string& aPassword,
                                        const std::string& aEmail, const std::string& aCode,
                                        const std::string& aDisplayName, const std::string& aBio,
                                        const std::string& aAvatar) {
  // The first text names the request and the others follow in parameter order. Registering,
  // resetting and both changes answer the same mAccountResult and leave the user store untouched.
  mAccountRequests.push_back({"register", aAccountName, aPassword, aEmail, aCode, aDisplayName, aBio, aAvatar});
  return mAccountResult;
}

int VxFakeScreenEngine::ResetPassword(const std::string& aAccountName, const std::string& aPassword,
                                      const std::string& aEmail, const std::string& aCode) {
  mAccountRequests.push_back({"reset", aAccountName, aPassword, aEmail, aCode});
  return mAccountResult;
}

int VxFakeScreenEngine::ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                                       const std::string& aNewPassword) {
  mAccountRequests.push_back({"password", aAccountName, aOldPassword, aNewPassword});
  return mAccountResult;
}

int VxFakeScreenEngine::ChangeEmail(const std::string& aAccountName, const std::string& aEmail,
                                    const std::string& aCode) {
  mAccountRequests.push_back({"email", aAccountName, aEmail, aCode});
  return mAccountResult;
}

std::string VxFakeScreenEngine::MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) {
  return "avatar " + std::to_string(aUserId) + " " + aDisplayName;
}

std::pair<int, VxJson> VxFakeScreenEngine::DownloadUpdateManifest(std::int64_t aBuild) {
  std::lock_guard<std::mutex> lock(mLock);
  mManifestBuilds.push_back(aBuild);
  return mManifest;
}

std::shared_ptr<VxAccountServer> VxFakeScreenEngine::UnreachableAccountServer() {
  class Unreachable : public VxAccountServer {
   public:
    VxJson CheckNameAvailable(const std::string&) override { return Failed(); }
    VxJson RequestEmailVerification(const std::string&, const std::string&) override { return Failed(); }
    VxJson CheckVerificationCode(const std::string&, const std::string&, const std::string&) override {
      return Failed();
    }
    VxJson RequestRecoveryCode(const std::string&, const std::string&) override { return Failed(); }
    VxJson CheckRecoveryCode(const std::string&, const std::string&, const std::string&) override { return Failed(); }

   private:
    // One fixed error object serves all five requests, so a wizard gets an answer at once and
    // without a network.
    static VxJson Failed() { return VxJson{{"error", 10001}}; }
  };
  return std::make_shared<Unreachable>();
}

VxSongListKey VxFakeScreenEngine::BrowsedSongList(std::int64_t aKind) const {
  if (aKind == VX_LIST_DISCOVERIES) {
    // The values are matched by position: kind, filter, genre, song type, upload id, user id.
    return {aKind,
            mHub->GetDiscoveriesFilter(),
            mHub->GetDiscoveriesGenre(),
            mHub->GetDiscoveriesSongType(),
            mHub->GetDiscoveriesUploadId(),
            mHub->GetDiscoveriesUserId()};
  }
  if (aKind == VX_LIST_REMIXES) {
    return {aKind,
            mHub->GetRemixesFilter(),
            mHub->GetRemixesGenre(),
            mHub->GetRemixesSongType(),
            mHub->GetRemixesUploadId(),
            mHub->GetRemixesUserId()};
  }
  // Charts are described by filter and genre only, and any further kind by its number alone; the
  // remaining fields keep the defaults of VxSongListKey.
  VxSongListKey key;
  key.mKind = aKind;
  if (aKind == VX_LIST_CHARTS) {
    key.mFilter = mHub->GetChartsFilter();
    key.mGenre = mHub->GetChartsGenre();
  }
  return key;
}

// The counterpart of BrowsedSongList. For charts the song type, upload id and user id of the key
// are dropped, and a kind other than these three changes nothing.
void VxFakeScreenEngine::SetBrowsedSongList(const VxSongListKey& aKey) {
  if (aKey.mKind == VX_LIST_DISCOVERIES) {
    mHub->SetDiscoveriesFilter(aKey.mFilter);
    mHub->SetDiscoveriesGenre(aKey.mGenre);
    mHub->SetDiscoveriesSongType(aKey.mSongType);
    mHub->SetDiscoveriesUploadId(aKey.mUploadId);
    mHub->SetDiscoveriesUserId(aKey.mUserId);
  } else if (aKey.mKind == VX_LIST_REMIXES) {
    mHub->SetRemixesFilter(aKey.mFilter);
    mHub->SetRemixesGenre(aKey.mGenre);
    mHub->SetRemixesSongType(aKey.mSongType);
    mHub->SetRemixesUploadId(aKey.mUploadId);
    mHub->SetRemixesUserId(aKey.mUserId);
  } else if (aKey.mKind == VX_LIST_CHARTS) {
    mHub->SetChartsFilter(aKey.mFilter);
    mHub->SetChartsGenre(aKey.mGenre);
  }
}

VxJson VxFakeScreenEngine::AskCommunity(const std::string& aCall, const VxJson& aArguments) {
  std::function<VxJson(const std::string&, const VxJson&)> server;
  {
    std::lock_guard<std::mutex> guard(mLock);
    mCommunityCalls.emplace_back(aCall, aArguments);
    // The handler is copied under the lock but called after it is released, so it may block or
    // call CommunityCalls without a deadlock. The request is already recorded by then, even if the
    // handler throws.
    server = mCommunityServer;
  }
  if (server) return server(aCall, aArguments);
  return {{"status", 0}, {"result", VxJson::array()}};
}

std::vector<std::pair<std::string, VxJson>> VxFakeScreenEngine::CommunityCalls() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mCommunityCalls;
}

int VxFakeScreenEngine::PlayPreview(const VxNoteSource& aSource) {
  std::string call = "preview notes";
  // Phrases and passages are told apart first and recorded by kind only; their notes are not
  // listed.
  if (dynamic_cast<const VxPhrase*>(&aSource)) {
    call = "preview phrase";
  } else if (dynamic_cast<const VxPassage*>(&aSource)) {
    call = "preview passage";
  } else if (const std::shared_ptr<VxNoteList> notes = aSource.GetNotes()) {
    for (const auto& note : *notes) {
      // Each note is written as pitch@tick/length/velocity: pitch 60 at tick 0 with length 480 and
      // velocity 100 gives "preview notes 60@0/480/100". Without notes the text stays "preview
      // notes".
      call += " " + std::to_string(note->GetPitch()) + "@" + std::to_string(note->GetTick()) + "/" +
              std::to_string(note->GetLength()) + "/" + std::to_string(note->GetVelocity());
    }
  }
  return Record(call, mPreviewResult);
}

// ---------------------------------------------------------------------------------------------------
// Community song pages

VxJson VxFakeScreenEngine::Answer(VxJson aRequest, const VxJson& aAnswer) {
  // Recording the request and copying the answer happen under one lock, so a caller must not hold
  // it already.
  std::lock_guard<std::mutex> lock(mLock);
  mCommunityRequests.push_back(std::move(aRequest));
  return aAnswer;
}

std::vector<VxJson> VxFakeScreenEngine::CommunityRequests() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mCommunityRequests;
}

VxJson VxFakeScreenEngine::UploadCommunitySong(const VxJson& aFields) {
  VxJson fields = aFields;
  fields.erase("blob");  // the bytes are not kept; "blob_size" says how many there were
  // The size is read from aFields, since the copy has just lost its blob. A blob of 3 bytes gives
  // 3; a missing or non-binary one gives 0.
  fields["blob_size"] =
      aFields.contains("blob") && aFields["blob"].is_binary() ? aFields["blob"].get_binary().size() : 0;
  // Locks here instead of using Answer, because the request and its turn in the answer list belong
  // together: with uploads from several threads, the nth recorded upload still gets the nth
  // answer.
  std::lock_guard<std::mutex> lock(mLock);
  mCommunityRequests.push_back({{"op", "upload"}, {"fields", fields}});
  // The counter goes on rising while the index stops at the last entry: with two answers,
  // successive uploads get 0, 1, 1, 1.
  const std::size_t at = std::min(mUploads++, mUploadAnswers.size() - 1);
  return mUploadAnswers[at];
}

std::pair<int, std::vector<std::uint8_t>> VxFakeScreenEngine::DownloadCommunitySong(std::int64_t aSongType,
                                                                                    const std::string& aFileName) {
  // Used only to record the request; the empty answer is discarded and the bytes come from
  // mDownload.
  Answer({{"op", "download"}, {"type", aSongType}, {"file", aFileName}}, VxJson());
  return mDownload;
}

std::pair<int, std::string> VxFakeScreenEngine::OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                                  const VxJson& aRequest) {
  // Loads into a new tune and replaces mSong only at the end, so the current song survives a
  // failed load. It also survives a request without "songInfo" or "id", since at() then throws
  // before the assignment.
  auto song = std::make_shared<VxTune>();
  if (song->LoadBlob(aBlob) > 0) return {1, "Unable to prepare downloaded song."};
  const VxJson& info = aRequest.at("songInfo");
  song->SetCommunityId(info.at("id").get<std::int64_t>());
  mSong = song;
  // Taken after the community id is set; GetCurrentSongCopy answers this second object, not mSong.
  mSongCopy = song->DeepCopy();
  return {0, ""};
}
