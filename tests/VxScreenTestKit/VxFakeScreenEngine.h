// An engine for page tests: a player whose status and position the test sets, a current song the
// test gives, and records of the help topics, pictures, events and log-outs asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxScreenEngine.h"
#include "VxUserStore.h"

class VxFakeScreenEngine : public VxScreenEngine {
 public:
  int PlayerStatus() override { return mPlayerStatus.load(); }
  std::int64_t PlayerTick() override { return mPlayerTick.load(); }
  bool HasCurrentSong() const override { return mSong != nullptr; }
  std::shared_ptr<VxTune> CurrentSong() const override { return mSong; }
  VxSongLength CurrentSongLength() override { return mLength; }
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  bool IsHelpPanelShown() const override { return mHelpPanelShown; }
  std::int64_t LoggedInUserId() const override { return mUserId.load(); }
  QImage CharacterPicture(std::string_view aNamePrefix) override;
  bool IsAlbumPackReady() const override { return mAlbumPackReady; }
  int PrepareDataFolder(const std::string& aFolder) override;
  void SetDataFolder(const std::string& aFolder) override;
  std::string DataFolder() const override;
  int LoadUserSettings(const std::string& aPath) override;
  int SaveUserSettings(const std::string& aPath) override;
  int PrepareManagers(VxScreenMidiInput aMidiInput) override;
  int LoadCachedNews() override { return mNewsLoadResult.load(); }
  std::pair<std::int64_t, std::int64_t> NewsPageStart() const override;
  std::string StoredUserName() const override { return mStoredUserName; }
  void SetHelpPanelShown(bool aShown) override { mHelpPanelShown = aShown; }
  std::vector<VxPackSummary> InstrumentPacks() const override { return mInstrumentPacks; }
  std::vector<VxPackSummary> PhrasePacks() const override { return mPhrasePacks; }
  bool IsProjectUnsaved() const override { return mProjectUnsaved; }
  void MarkProjectSaved() override { mProjectUnsaved = false; }
  VxJson SendAppEvent(const VxJson& aEvent) override;
  int LogOut() override;
  int RerenderCurrentSong() override {
    ++mRerenders;
    return 0;
  }
  std::shared_ptr<const VxVoiceBanks> InstrumentLibrary() const override { return mInstrumentLibrary; }
  std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const override { return mSoundfontLibrary; }
  int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) override;
  // Log-in and account: each request is recorded (its name and texts) and answered with the value the
  // test set; a log-in answered 0 stores the user name and id as the engine does.
  std::shared_ptr<VxUserStore> UserStore() const override { return mUserStore; }
  int LogIn(const std::string& aUserName, const std::string& aPassword) override;
  int RegisterAccount(const std::string& aUserName, const std::string& aPassword, const std::string& aEmail,
                      const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                      const std::string& aAvatar) override;
  int ResetPassword(const std::string& aUserName, const std::string& aPassword, const std::string& aEmail,
                    const std::string& aCode) override;
  int ChangePassword(const std::string& aUserName, const std::string& aOldPassword,
                     const std::string& aNewPassword) override;
  int ChangeEmail(const std::string& aUserName, const std::string& aEmail, const std::string& aCode) override;
  std::shared_ptr<VxAccountServer> AccountServer() override { return mAccountServer; }
  std::string AvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) override;
  std::int64_t NewestBuild() const override { return mNewestBuild; }
  std::string NewestVersionText() const override { return mNewestVersionText; }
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
  std::vector<std::string> mPictureNames;
  // Where CharacterPicture takes its pictures from; a plain square when not set.
  std::function<QImage(std::string_view)> mPictureSource;
  // Start-up: what the preparations answer, and what they were given.
  std::atomic<int> mDataFolderResult{0};
  std::atomic<int> mManagersResult{0};
  std::atomic<int> mNewsLoadResult{0};
  std::atomic<std::int64_t> mNewsCount{0};
  std::atomic<int> mManagerPreparations{0};
  VxScreenMidiInput mMidiInput;  // the callback handed to PrepareManagers (read after the task ended)
  std::string mStoredUserName;
  std::vector<VxPackSummary> mInstrumentPacks;
  std::vector<VxPackSummary> mPhrasePacks;
  bool mProjectUnsaved = false;
  // Called by SendAppEvent before it records the event (any thread); may block or throw.
  std::function<void(const VxJson&)> mOnSendEvent;
  // Structure page: renderings asked for, the libraries the chooser lists, the instruments put on the
  // preview channel (their names) and what loading one answers.
  int mRerenders = 0;
  std::shared_ptr<const VxVoiceBanks> mInstrumentLibrary;
  std::shared_ptr<const VxSoundfontList> mSoundfontLibrary;
  std::vector<std::string> mPreviewInstruments;
  int mPreviewLoadResult = 0;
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
  std::pair<int, VxJson> mManifest{0, VxJson::object()};
  std::vector<std::int64_t> mManifestBuilds;

 private:
  static std::shared_ptr<VxUserStore> NewUserStore();
  static std::shared_ptr<VxAccountServer> UnreachableAccountServer();
  mutable std::mutex mLock;
  std::vector<VxJson> mEvents;
  std::string mDataFolder;
  std::vector<std::string> mLoaded;
  std::vector<std::string> mSaved;
  std::atomic<int> mLogOuts{0};
};
