// The engine interface of the main screen over the program's one engine facade. This file's .cpp is
// the only place of the GUI that calls VxEngine's own methods, so renaming them touches one place.
#pragma once

#include <memory>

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
  int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) override;
  int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) override;
  void StopPlayer() override;
  std::int64_t DrawSessionNumber(std::int64_t aBelow) override;
  std::string MidiImportFolder() const override;
  void SetMidiImportFolder(const std::string& aFolder) override;
  std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) override;
  VxJson RequestPhraseNotes(const VxJson& aRequest) override;
  int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) override;

 private:
  std::shared_ptr<VxEngine> mEngine;
};
