// The engine interface of the main screen over the program's one engine facade. This file's .cpp is
// the only place of the GUI that calls VxEngine's own methods, so renaming them touches one place.
#pragma once

#include <memory>
#include <mutex>

#include "VxScreenEngine.h"

class VxEngine;

class VxEngineBridge : public VxScreenEngine {
 public:
  explicit VxEngineBridge(std::shared_ptr<VxEngine> aEngine);
  ~VxEngineBridge() override;

  // The facade itself (start-up and the pages whose operations are not in the interface yet).
  const std::shared_ptr<VxEngine>& Facade() const { return mEngine; }

  int PlayerStatus() override;
  std::int64_t PlayerTick() override;
  bool HasCurrentSong() const override;
  std::shared_ptr<VxTune> CurrentSong() const override;
  VxSongLength CurrentSongLength() override;
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  bool IsHelpPanelShown() const override;
  std::int64_t LoggedInUserId() const override;
  QImage CharacterPicture(std::string_view aNamePrefix) override;
  bool IsAlbumPackReady() const override;
  int PrepareDataFolder(const std::string& aFolder) override;
  void SetDataFolder(const std::string& aFolder) override;
  std::string DataFolder() const override;
  int LoadUserSettings(const std::string& aPath) override;
  int SaveUserSettings(const std::string& aPath) override;
  int PrepareManagers(VxScreenMidiInput aMidiInput) override;
  int LoadCachedNews() override;
  std::pair<std::int64_t, std::int64_t> NewsPageStart() const override;
  std::string StoredUserName() const override;
  void SetHelpPanelShown(bool aShown) override;
  std::vector<VxPackSummary> InstrumentPacks() const override;
  std::vector<VxPackSummary> PhrasePacks() const override;
  bool IsProjectUnsaved() const override;
  void MarkProjectSaved() override;
  VxJson SendAppEvent(const VxJson& aEvent) override;
  int LogOut() override;
  int RerenderCurrentSong() override;
  std::shared_ptr<const VxVoiceBanks> InstrumentLibrary() const override;
  std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const override;
  int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) override;

  // Log-in, account and self-update.
  std::shared_ptr<VxUserStore> UserStore() const override;
  int LogIn(const std::string& aUserName, const std::string& aPassword) override;
  int RegisterAccount(const std::string& aUserName, const std::string& aPassword, const std::string& aEmail,
                      const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                      const std::string& aAvatar) override;
  int ResetPassword(const std::string& aUserName, const std::string& aPassword, const std::string& aEmail,
                    const std::string& aCode) override;
  int ChangePassword(const std::string& aUserName, const std::string& aOldPassword,
                     const std::string& aNewPassword) override;
  int ChangeEmail(const std::string& aUserName, const std::string& aEmail, const std::string& aCode) override;
  std::shared_ptr<VxAccountServer> AccountServer() override;
  std::string AvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) override;
  std::int64_t NewestBuild() const override;
  std::string NewestVersionText() const override;
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) override;

 private:
  std::shared_ptr<VxEngine> mEngine;
  std::mutex mAccountServerLock;
  std::shared_ptr<VxAccountServer> mAccountServer;  // made at the first request
};
