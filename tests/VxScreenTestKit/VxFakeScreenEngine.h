// An engine for page tests: a player whose status and position the test sets, a current song the
// test gives, and records of the help topics, pictures, events and log-outs asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <algorithm>
#include <string>
#include <vector>

#include "VxCommunityHub.h"
#include "VxScreenEngineTestBase.h"
#include "VxSoundfontList.h"

class VxComposer;
class VxPcg64;
#include "VxUserStore.h"
#include "VxCommunityHub.h"

class VxFakeScreenEngine : public VxScreenEngineTestBase {
 public:
  // The ports of this fake for a main screen (every port the fake itself, the account requests its
  // own), which keep the fake alive.
  static VxScreenPorts Ports(const std::shared_ptr<VxFakeScreenEngine>& aFake);

 public:
  int GetPlayerStatus() override { return mPlayerStatus.load(); }
  bool AudioOutputFailed() const override { return mAudioOutputFailed; }
  std::int64_t GetPlayPosition() override { return mPlayerTick.load(); }
  bool HasCurrentSong() const override { return mSong != nullptr; }
  std::shared_ptr<VxTune> GetCurrentSong() const override { return mSong; }
  VxSongLength GetSongLength() override { return mLength; }
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  // Recorded in mHelpKeys and in mPassingHelpKeys.
  std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) override;
  bool IsHelpPanelOpen() const override { return mHelpPanelShown; }
  std::int64_t GetUserId() const override { return mUserId.load(); }
  QImage GetCharacterPicture(std::string_view aNamePrefix) override;
  bool IsCatalogueReady() const override { return mAlbumPackReady; }
  int PrepareDataFolder(const std::string& aFolder) override;
  void SetDataFolder(const std::string& aFolder) override;
  std::string GetDataFolder() const override;
  int LoadUserSettings(const std::string& aPath) override;
  int SaveUserSettings(const std::string& aPath) override;
  int PrepareManagers(VxScreenMidiInput aMidiInput) override;
  int LoadNewsCache() override { return mNewsLoadResult.load(); }
  std::pair<std::int64_t, std::int64_t> GetNewsCountAndLastPage() const override;
  std::string GetAccountName() const override { return mUserStore->GetAccountName(); }
  void SetHelpPanelOpen(bool aShown) override { mHelpPanelShown = aShown; }
  std::vector<VxPackSummary> InstrumentPacks() const override { return mInstrumentPacks; }
  std::vector<VxPackSummary> PhrasePacks() const override { return mPhrasePacks; }
  bool IsProjectUnsaved() const override { return mProjectUnsaved; }
  void MarkProjectSaved() override { mProjectUnsaved = false; }
  VxProjectSummary Project() const override { return {"", "", mProjectPath}; }
  // Records the path; the project keeps its unsaved mark (a test clears it).
  int SaveProject(const std::string& aPath) override {
    mSavedProjects.push_back(aPath);
    return mSaveProjectResult;
  }
  // The song and, when the project holds it, the project are marked.
  void MarkCurrentSongChanged() override;
  VxJson SendAppEvent(const VxJson& aEvent) override;
  int LogOut() override;
  // Counted in mRerenders and recorded as "rerender".
  int RerenderCurrentSong() override {
    ++mRerenders;
    return Record("rerender", mRerenderResult);
  }
  std::shared_ptr<const VxVoiceBanks> GetInstrumentPacks() const override { return mInstrumentLibrary; }
  std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const override { return mSoundfontLibrary; }
  int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) override;
  // Transport and exports: each call is recorded in mPlayerCalls ("load", "reload", "rerender", "play",
  // "pause", "resume", "seek <tick>", "rewind", "add", "drop", "midi <path>", "audio <path>", the previews).
  int HandCurrentSongToPlayer() override { return Record("load", mLoadResult); }
  int ReloadLastRendering() override { return Record("reload", mReloadResult); }
  int Play() override { return Record("play", mStartResult); }
  int Pause() override { return Record("pause", 0); }
  int Resume() override { return Record("resume", 0); }
  int Seek(std::int64_t aTick) override { return Record("seek " + std::to_string(aTick), 0); }
  int StopAndRewind() override { return Record("rewind", 0); }
  // Records "preview phrase", "preview passage" or "preview notes <pitch>/<length>/<velocity> ..." (the
  // note run's notes) and answers mPreviewResult.
  int PlayPreview(const VxNoteSource& aSource) override;
  std::optional<int> AddCurrentSongToProject() override;
  void DropCurrentSong() override;
  int ExportMidi(const std::string& aPath) override;
  int ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) override;
  VxSoundfontList& SoundfontList() override { return mSoundfonts; }
  std::string GetSoundfontFolder() const override { return mSoundfontFolder; }
  void SetSoundfontFolder(const std::string& aFolder) override { mSoundfontFolder = aFolder; }
  void SetSoundfontPaths(std::vector<std::string> aPaths) override { mSoundfontPaths = std::move(aPaths); }
  std::string GetMidiExportFolder() const override { return mMidiExportFolder; }
  void SetMidiExportFolder(const std::string& aFolder) override { mMidiExportFolder = aFolder; }
  std::string GetAudioExportFolder() const override { return mAudioExportFolder; }
  void SetAudioExportFolder(const std::string& aFolder) override { mAudioExportFolder = aFolder; }
  // The calls recorded so far (any thread).
  std::vector<std::string> PlayerCalls() const;
  void ClearPlayerCalls();
  // The options the audio exports were given, in order (any thread).
  std::vector<VxJson> AudioExportOptions() const;
  int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) override;
  int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) override;
  int EndPreview() override {
    ++mPlayerStops;
    return 0;
  }
  std::int64_t DrawSessionNumber(std::int64_t aBelow) override;
  std::string GetMidiImportFolder() const override { return mMidiImportFolder; }
  void SetMidiImportFolder(const std::string& aFolder) override { mMidiImportFolder = aFolder; }
  std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) override;
  VxJson RequestPhraseNotes(const VxJson& aRequest) override;
  int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) override;
  // Log-in and account: each request is recorded (its name and texts) and answered with the value the
  // test set; a log-in answered 0 stores the user name and id as the engine does.
  // The stored account and the notices: the user store's.
  std::string GetStoredPassword() const override { return mUserStore->GetPassword(); }
  std::string GetStoredEmail() const override { return mUserStore->GetEmail(); }
  std::string GetStoredDisplayName() const override { return mUserStore->GetDisplayName(); }
  std::string GetStoredBio() const override { return mUserStore->GetBio(); }
  void StoreUserId(std::int64_t aUserId) override { mUserStore->SetUserId(aUserId); }
  void StoreAccountName(const std::string& aAccountName) override { mUserStore->SetAccountName(aAccountName); }
  void StorePassword(const std::string& aPassword) override { mUserStore->SetPassword(aPassword); }
  void StoreEmail(const std::string& aEmail) override { mUserStore->SetEmail(aEmail); }
  void StoreDisplayName(const std::string& aDisplayName) override { mUserStore->SetDisplayName(aDisplayName); }
  void StoreBio(const std::string& aBio) override { mUserStore->SetBio(aBio); }
  void StoreAvatar(const std::string& aAvatar) override { mUserStore->SetAvatar(aAvatar); }
  bool IsPleaseNoteShownAtLogIn() const override { return mUserStore->IsPleaseNoteShownAtLogIn(); }
  void SetPleaseNoteShownAtLogIn(bool aShown) override { mUserStore->SetPleaseNoteShownAtLogIn(aShown); }
  bool IsWelcomeShownAtLogIn() const override { return mUserStore->IsWelcomeShownAtLogIn(); }
  void SetWelcomeShownAtLogIn(bool aShown) override { mUserStore->SetWelcomeShownAtLogIn(aShown); }
  // The account panel's texts from the store (no avatar picture).
  VxAccountSummary AccountSummary() const override {
    VxAccountSummary summary;
    summary.mUserName = mUserStore->GetAccountName();
    summary.mDisplayName = mUserStore->GetDisplayName();
    summary.mBio = mUserStore->GetBio();
    return summary;
  }
  int LogIn(const std::string& aAccountName, const std::string& aPassword) override;
  int RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                      const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                      const std::string& aAvatar) override;
  int ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                    const std::string& aCode) override;
  int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                     const std::string& aNewPassword) override;
  int ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) override;
  std::string MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) override;
  std::int64_t GetNewestBuild() const override { return mNewestBuild; }
  std::string GetNewestVersionText() const override { return mNewestVersionText; }
  std::string GetLogInWaitMessage() const override { return mLogInWaitMessage; }
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) override;

  // Settings files loaded and saved, in order (any thread).
  std::vector<std::string> LoadedSettings() const;
  std::vector<std::string> SavedSettings() const;
  // Events sent so far (any thread).
  std::vector<VxJson> SentEvents() const;
  int LogOutCount() const { return mLogOuts.load(); }

  std::atomic<int> mPlayerStatus{0};
  std::atomic<std::int64_t> mPlayerTick{0};
  std::shared_ptr<VxTune> mSong;
  VxSongLength mLength;
  bool mHelpPanelShown = true;
  std::atomic<std::int64_t> mUserId{0};
  bool mAlbumPackReady = false;
  // Help keys asked for and picture names asked for, in order (GUI thread).
  std::vector<std::string> mHelpKeys;
  std::vector<std::string> mPassingHelpKeys;  // the keys shown only while a popup is open
  std::vector<std::string> mPictureNames;
  // Where GetCharacterPicture takes its pictures from; a plain square when not set.
  std::function<QImage(std::string_view)> mPictureSource;
  // Start-up: what the preparations answer, and what they were given.
  std::atomic<int> mDataFolderResult{0};
  std::atomic<int> mManagersResult{0};
  std::atomic<int> mNewsLoadResult{0};
  std::atomic<std::int64_t> mNewsCount{0};
  std::atomic<int> mManagerPreparations{0};
  VxScreenMidiInput mMidiInput;  // the callback handed to PrepareManagers (read after the task ended)
  std::vector<VxPackSummary> mInstrumentPacks;
  std::vector<VxPackSummary> mPhrasePacks;
  bool mProjectUnsaved = false;
  std::string mProjectPath;                 // the project's file, "" none
  std::vector<std::string> mSavedProjects;  // the paths SaveProject was called with
  int mSaveProjectResult = VX_ENGINE_OPERATION_MISSING;
  int mSongChangeMarks = 0;  // calls of MarkCurrentSongChanged (every song-changed hook of the transport)
  // Called by SendAppEvent before it records the event (any thread); may block or throw.
  std::function<void(const VxJson&)> mOnSendEvent;
  // Structure page: renderings asked for, the libraries the chooser lists, the instruments put on the
  // preview channel (their names) and what loading one answers.
  int mRerenders = 0;
  std::shared_ptr<const VxVoiceBanks> mInstrumentLibrary;
  std::shared_ptr<const VxSoundfontList> mSoundfontLibrary;
  std::vector<std::string> mPreviewInstruments;
  int mPreviewLoadResult = 0;
  // Transport and exports: what the calls answer.
  int mLoadResult = 0;
  int mStartResult = 0;
  bool mAudioOutputFailed = false;
  int mReloadResult = 0;
  int mRerenderResult = 0;
  int mPreviewResult = 0;
  // Without a value the song is added (marked in the project) and VX_STATUS_ALLOK answered.
  std::optional<int> mAddResult;
  int mMidiExportResult = 0;
  std::atomic<int> mAudioExportResult{0};
  // Called by ExportAudio (worker thread) before it answers; may block or throw.
  std::function<void(const std::string&)> mOnAudioExport;
  // ExportAudio runs until its stop token asks it to stop, then answers this code.
  std::optional<int> mAudioExportUntilStopped;
  // The user's SoundFont files and the dialogs' folders.
  VxSoundfontList mSoundfonts;
  std::string mSoundfontFolder;
  std::vector<std::string> mSoundfontPaths;
  std::string mMidiExportFolder;
  std::string mAudioExportFolder;

  // Phrase page: the notes are derived by a real composer on mSong; player stops; the session draws
  // (from mSessionSeed); the import folder; the source renewals asked for (which) and what they answer;
  // the note requests sent (any thread) and the service's answer to them.
  int mRecomputes = 0;
  int mPlayerStops = 0;
  std::int64_t mSessionSeed = 7;
  std::string mMidiImportFolder;
  std::vector<int> mRenewals;
  std::pair<int, VxJson> mRenewalAnswer{0, VxJson::array()};
  std::vector<VxJson> mNoteRequests;
  VxJson mNoteAnswer = VxJson::object();

  // Log-in and account: the store (a real one with an in-process secret store), the answers, the
  // requests made ({name, texts...}), the newest build and version, the update manifest.
  std::shared_ptr<VxUserStore> mUserStore = NewUserStore();
  int mLogInResult = 0;
  int mAccountResult = 0;
  std::vector<std::vector<std::string>> mAccountRequests;
  // The wizards' requests: by default a server that never answers (every request a failed exchange).
  std::shared_ptr<VxAccountServer> mAccountServer = UnreachableAccountServer();
  std::int64_t mNewestBuild = 0;
  std::string mNewestVersionText;
  std::string mLogInWaitMessage;
  std::pair<int, VxJson> mManifest{0, VxJson::object()};
  std::vector<std::int64_t> mManifestBuilds;

  // ---- Community browsing: a real hub; the server requests (any thread) are recorded as (call,
  // arguments) and answered by mCommunityServer (by default a success with an empty "result") ----
  // The hub's lists and the store's follows and likes.
  VxSongListKey BrowsedSongList(std::int64_t aKind) const override;
  void SetBrowsedSongList(const VxSongListKey& aKey) override;
  VxArtistListKey BrowsedArtists() const override { return {mHub->GetArtistsViewMode(), mHub->GetArtistsUserId()}; }
  void SetBrowsedArtists(const VxArtistListKey& aKey) override {
    mHub->SetArtistsViewMode(aKey.mViewMode);
    mHub->SetArtistsUserId(aKey.mUserId);
  }
  bool IsSongListFresh(const VxSongListKey& aKey) const override {
    return mHub->IsSongListFresh(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
  }
  bool IsSongListDisplayed(const VxSongListKey& aKey) const override {
    return mHub->IsSongListDisplayed(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId,
                                     aKey.mUserId);
  }
  VxSongFeedPtr FindSongList(const VxSongListKey& aKey) const override {
    return mHub->GetSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
  }
  VxSongFeedPtr ObtainSongList(const VxSongListKey& aKey) override {
    return mHub->ObtainSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
  }
  void StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                  VxServerRecordListPtr aRemixes) override {
    mHub->StoreChart(aChart, aGenre, std::move(aDiscoveries), std::move(aRemixes));
  }
  void MarkSongListDisplayed(const VxSongFeedPtr& aList) override { mHub->MarkSongListDisplayed(aList); }
  void HideSongLists(std::int64_t aListKind) override { mHub->HideSongLists(aListKind); }
  VxSongFeedPtr CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) override {
    return mHub->CopyList(aTargetKind, aSource.mKind, aSource.mFilter, aSource.mGenre, aSource.mSongType,
                          aSource.mUploadId, aSource.mUserId);
  }
  bool IsUserListFresh(const VxArtistListKey& aKey) const override {
    return mHub->IsUserListFresh(aKey.mViewMode, aKey.mUserId);
  }
  bool IsUserListDisplayed(const VxArtistListKey& aKey) const override {
    return mHub->IsUserListDisplayed(aKey.mViewMode, aKey.mUserId);
  }
  VxUserFeedPtr FindUserList(const VxArtistListKey& aKey) const override {
    return mHub->GetUserList(aKey.mViewMode, aKey.mUserId);
  }
  void StoreUserList(const VxArtistListKey& aKey, VxServerRecordListPtr aUsers) override {
    mHub->StoreUserList(aKey.mViewMode, aKey.mUserId, std::move(aUsers));
  }
  void StoreArtistList(const VxRecord& aUser) override { mHub->StoreArtistList(aUser); }
  void MarkUserListDisplayed(const VxUserFeedPtr& aList) override { mHub->MarkUserListDisplayed(aList); }
  VxRecord SelectDisplayedUser(std::int64_t aIndex) override { return mHub->SelectDisplayedUser(aIndex); }
  VxRecord GetSelectedUser() const override { return mHub->GetSelectedUser(); }
  void ChangeFollowers(std::int64_t aUserId, std::int64_t aChange) override { mHub->ChangeFollowers(aUserId, aChange); }
  VxRecord FindSong(std::int64_t aSongType, std::int64_t aUploadId) const override {
    return mHub->FindSong(aSongType, aUploadId);
  }
  VxRecord FindUser(std::int64_t aUserId) const override { return mHub->FindUser(aUserId); }
  std::shared_ptr<VxStampCacheC> ActivityCache() const override { return mHub->GetActivityCache(); }
  std::shared_ptr<VxStampCacheB> NotificationsCache() const override { return mHub->GetNotificationsCache(); }
  bool IsActivityFresh() const override { return mHub->IsActivityFresh(); }
  bool AreNotificationsFresh() const override { return mHub->AreNotificationsFresh(); }
  bool IsActivityDue() const override { return mHub->IsActivityDue(); }
  bool IsArtistFollowed(std::int64_t aUserId) const override { return mUserStore->IsArtistFollowed(aUserId); }
  void AddFollowedArtist(std::int64_t aUserId) override { mUserStore->AddFollowedArtist(aUserId); }
  void RemoveFollowedArtist(std::int64_t aUserId) override { mUserStore->RemoveFollowedArtist(aUserId); }
  VxRecord SelectDisplayedSong(std::int64_t aListKind, std::int64_t aIndex) override {
    return mHub->SelectDisplayedSong(aListKind, aIndex);
  }
  VxRecord GetSelectedSong(std::int64_t aListKind) const override { return mHub->GetSelectedSong(aListKind); }
  VxStampCacheAPtr FindSongPage(std::int64_t aSongType, std::int64_t aUploadId) const override {
    return mHub->GetSongPage(aSongType, aUploadId);
  }
  VxStampCacheAPtr ObtainSongPage(std::int64_t aSongType, std::int64_t aUploadId) override {
    return mHub->ObtainSongPage(aSongType, aUploadId);
  }
  void CountPlay(std::int64_t aSongType, std::int64_t aUploadId) override { mHub->CountPlay(aSongType, aUploadId); }
  void CountRemix(std::int64_t aSongType, std::int64_t aUploadId) override { mHub->CountRemix(aSongType, aUploadId); }
  void CountLike(std::int64_t aSongType, std::int64_t aUploadId) override { mHub->CountLike(aSongType, aUploadId); }
  void CountComment(std::int64_t aSongType, std::int64_t aUploadId) override {
    mHub->CountComment(aSongType, aUploadId);
  }
  void MarkSongListsOutdated(std::int64_t aListKind, std::int64_t aFilter, std::int64_t aGenre) override {
    mHub->MarkSongListsOutdated(aListKind, aFilter, aGenre);
  }
  void MarkActivityOutdated() override { mHub->GetActivityCache()->MarkOutdated(); }
  bool IsDiscoveryLiked(std::int64_t aUploadId) const override { return mUserStore->IsDiscoveryLiked(aUploadId); }
  bool IsRemixLiked(std::int64_t aUploadId) const override { return mUserStore->IsRemixLiked(aUploadId); }
  void AddLikedDiscovery(std::int64_t aUploadId) override { mUserStore->AddLikedDiscovery(aUploadId); }
  void AddLikedRemix(std::int64_t aUploadId) override { mUserStore->AddLikedRemix(aUploadId); }
  std::int64_t GetLastLikeTime() const override { return mUserStore->GetLastLike(); }
  void SetLastLikeTime(std::int64_t aSeconds) override { mUserStore->SetLastLike(aSeconds); }
  std::int64_t GetUserScore() const override { return mUserStore->GetScore(); }
  VxJson FetchCommunityList(const VxJson& aListKey) override { return AskCommunity("list", aListKey); }
  VxJson FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) override {
    return AskCommunity("artists", {{"filterType", aViewMode}, {"userID", aUserId}});
  }
  VxJson FetchActivity(std::int64_t aLastId) override { return AskCommunity("activity", {{"last", aLastId}}); }
  VxJson FetchNotifications(std::int64_t aLastId) override {
    return AskCommunity("notifications", {{"last", aLastId}});
  }
  VxJson ClearNotifications() override { return AskCommunity("notifclear", VxJson::object()); }
  VxJson FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) override {
    return AskCommunity("songinfo", {{"songType", aSongType}, {"uploadID", aUploadId}});
  }
  VxJson FollowUser(std::int64_t aUserId, std::int64_t aScore) override {
    return AskCommunity("follow", {{"id", aUserId}, {"score", aScore}});
  }
  VxJson UnfollowUser(std::int64_t aUserId) override { return AskCommunity("unfollow", {{"id", aUserId}}); }
  // The community requests made so far, in order.
  std::vector<std::pair<std::string, VxJson>> CommunityCalls() const;
  std::shared_ptr<VxCommunityHub> mHub = std::make_shared<VxCommunityHub>();
  std::function<VxJson(const std::string& aCall, const VxJson& aArguments)> mCommunityServer;
  // ---- Community song pages: a real hub; the server requests are recorded ({"op": name, ...}) and
  // answered with the value the test set (any thread) ----
  std::shared_ptr<VxTune> GetCurrentSongCopy() const override { return mSongCopy; }
  // Loads the blob as the engine does: a blob that does not load leaves the current song.
  std::pair<int, std::string> OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                const VxJson& aRequest) override;
  int MeasureSongChange() const override { return mSongChange; }
  std::string CoverText(const VxJson& aCover) const override { return aCover.is_object() ? "cover" : ""; }
  VxJson CheckCommunitySong(const VxJson& aRequest) override {
    return Answer({{"op", "check"}, {"request", aRequest}}, mCheckAnswer);
  }
  VxJson UploadCommunitySong(const VxJson& aFields) override;
  VxJson EditCommunitySong(const VxJson& aFields) override {
    return Answer({{"op", "edit"}, {"fields", aFields}}, mEditAnswer);
  }
  std::pair<int, std::vector<std::uint8_t>> DownloadCommunitySong(std::int64_t aSongType,
                                                                  const std::string& aFileName) override;
  VxJson SendCommunityEvent(const VxJson& aEvent) override {
    return Answer({{"op", "event"}, {"event", aEvent}}, VxJson{{"status", 0}});
  }
  VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                     const std::string& aComment) override {
    return Answer(
        {{"op", "comment"}, {"type", aSongType}, {"id", aUploadId}, {"uploader", aUploaderId}, {"comment", aComment}},
        mCommentAnswer);
  }
  VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId) override {
    return Answer({{"op", "comments"}, {"type", aSongType}, {"id", aUploadId}}, mCommentsAnswer);
  }
  VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                  std::int64_t aScore, std::int64_t aLikedUser) override {
    return Answer({{"op", "like"},
                   {"type", aSongType},
                   {"id", aUploadId},
                   {"delta", aSecondsSinceLastLike},
                   {"score", aScore},
                   {"liked_user", aLikedUser}},
                  VxJson{{"status", 0}});
  }
  std::vector<VxJson> CommunityRequests() const;
  std::shared_ptr<VxTune> mSongCopy;
  int mSongChange = 0;
  VxJson mCheckAnswer{{"status", 0}, {"exists", false}, {"listed", 0}, {"upload_id", 0}};
  // Uploads answer in turn from this list (the last one again when it runs out).
  std::vector<VxJson> mUploadAnswers{VxJson{{"status", 0}, {"new_id", 50}}};
  VxJson mEditAnswer{{"status", 0}};
  VxJson mCommentAnswer{{"status", 0}};
  VxJson mCommentsAnswer{{"status", 0}, {"result", VxJson::array()}};
  std::pair<int, std::vector<std::uint8_t>> mDownload{0, {}};

 private:
  VxJson AskCommunity(const std::string& aCall, const VxJson& aArguments);
  std::vector<std::pair<std::string, VxJson>> mCommunityCalls;
  int Record(const std::string& aCall, int aResult);
  VxComposer& Composer();
  std::shared_ptr<VxComposer> mComposer;
  std::shared_ptr<VxPcg64> mSessionRandom;
  static std::shared_ptr<VxUserStore> NewUserStore();
  static std::shared_ptr<VxAccountServer> UnreachableAccountServer();
  mutable std::mutex mLock;
  std::vector<std::string> mPlayerCalls;
  std::vector<VxJson> mAudioOptions;
  std::vector<VxJson> mEvents;
  VxJson Answer(VxJson aRequest, const VxJson& aAnswer);
  std::vector<VxJson> mCommunityRequests;
  std::size_t mUploads = 0;
  std::string mDataFolder;
  std::vector<std::string> mLoaded;
  std::vector<std::string> mSaved;
  std::atomic<int> mLogOuts{0};
};
