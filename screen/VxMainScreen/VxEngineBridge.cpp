// Forwarding of the main screen's engine interface to the engine facade.
#include "VxEngineBridge.h"

#include <utility>

#include "VxEngine.h"

VxEngineBridge::VxEngineBridge(std::shared_ptr<VxEngine> aEngine) : mEngine(std::move(aEngine)) {}

VxEngineBridge::~VxEngineBridge() = default;

int VxEngineBridge::PlayerStatus() { return mEngine->GetPlayerStatus(); }

std::int64_t VxEngineBridge::PlayerTick() { return mEngine->GetPlayPosition(); }

bool VxEngineBridge::HasCurrentSong() const { return mEngine->HasCurrentSong(); }

std::shared_ptr<VxTune> VxEngineBridge::CurrentSong() const { return mEngine->GetCurrentSong(); }

VxSongLength VxEngineBridge::CurrentSongLength() {
  const auto [ticks, minutes, seconds] = mEngine->GetSongLength();
  return VxSongLength{ticks, minutes, seconds};
}

std::optional<std::string> VxEngineBridge::ShowHelpTopic(std::string_view aKey) {
  return mEngine->GetHelpViewer()->PutOnDisplay(aKey);
}

bool VxEngineBridge::IsHelpPanelShown() const { return mEngine->GetUserStore()->GetHelpPanelOpen(); }

std::int64_t VxEngineBridge::LoggedInUserId() const { return mEngine->GetUserStore()->GetUserId(); }

QImage VxEngineBridge::CharacterPicture(std::string_view aNamePrefix) {
  return mEngine->GetMediaShelf()->GetCharacterPicture(aNamePrefix);
}

bool VxEngineBridge::IsAlbumPackReady() const { return mEngine->GetCatalogueGenerator()->IsCatalogueReady(); }

int VxEngineBridge::PrepareDataFolder(const std::string& aFolder) { return VxEngine::PrepareDataFolder(aFolder); }

void VxEngineBridge::SetDataFolder(const std::string& aFolder) { mEngine->SetDataFolder(aFolder); }

std::string VxEngineBridge::DataFolder() const { return mEngine->GetDataFolder(); }

int VxEngineBridge::LoadUserSettings(const std::string& aPath) {
  return mEngine->GetUserStore()->LoadUserDefaults(aPath);
}

int VxEngineBridge::SaveUserSettings(const std::string& aPath) {
  return mEngine->GetUserStore()->SaveUserDefaults(aPath);
}

int VxEngineBridge::PrepareManagers(VxScreenMidiInput aMidiInput) {
  return mEngine->PrepareManagers(std::move(aMidiInput));
}

int VxEngineBridge::LoadCachedNews() { return mEngine->LoadNewsCache(); }

std::pair<std::int64_t, std::int64_t> VxEngineBridge::NewsPageStart() const { return mEngine->GetNewsCountAndLastPage(); }

std::string VxEngineBridge::StoredUserName() const { return mEngine->GetUserStore()->GetAccountName(); }

void VxEngineBridge::SetHelpPanelShown(bool aShown) { mEngine->GetUserStore()->SetHelpPanelOpen(aShown); }

namespace {

template <typename Pack>
VxPackSummary SummaryOf(const Pack& aPack, std::int64_t aItems) {
  VxPackSummary summary;
  summary.mName = aPack.GetName();
  summary.mItems = aItems;
  summary.mVersion = aPack.GetVersion();
  const std::vector<int> date = aPack.GetDate();
  if (date.size() == 3) {
    summary.mDay = date[0];
    summary.mMonth = date[1];
    summary.mYearSince2000 = date[2];
  }
  return summary;
}

}  // namespace

std::vector<VxPackSummary> VxEngineBridge::InstrumentPacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mEngine->GetInstrumentPacks()->GetPacks()) {
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountInstruments()));
  }
  return packs;
}

std::vector<VxPackSummary> VxEngineBridge::PhrasePacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mEngine->GetPhrasePacks()->GetPacks()) {
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountRecords()));
  }
  return packs;
}

bool VxEngineBridge::IsProjectUnsaved() const {
  const auto album = mEngine->GetCurrentAlbum();
  return album && album->HasUnsavedChanges();
}

void VxEngineBridge::MarkProjectSaved() {
  if (const auto album = mEngine->GetCurrentAlbum()) album->SetUnsavedChanges(false);
}

VxJson VxEngineBridge::SendAppEvent(const VxJson& aEvent) { return mEngine->GetServerLink()->SendAppEvent(aEvent); }

int VxEngineBridge::LogOut() { return mEngine->LogOut(); }

int VxEngineBridge::LoadSongIntoPlayer() { return mEngine->HandCurrentSongToPlayer(); }

int VxEngineBridge::ReloadSongRendering() { return mEngine->ReloadLastRendering(); }

int VxEngineBridge::RerenderSong() { return mEngine->RerenderCurrentSong(); }

int VxEngineBridge::StartPlayer() { return mEngine->Play(); }

int VxEngineBridge::PausePlayer() { return mEngine->Pause(); }

int VxEngineBridge::ResumePlayer() { return mEngine->Resume(); }

int VxEngineBridge::SeekPlayer(std::int64_t aTick) { return mEngine->Seek(aTick); }

int VxEngineBridge::StopAndRewindPlayer() { return mEngine->StopAndRewind(); }

std::optional<int> VxEngineBridge::AddCurrentSongToProject() { return mEngine->AddCurrentSongToAlbum(); }

void VxEngineBridge::DropCurrentSong() { mEngine->DropCurrentSong(); }

int VxEngineBridge::ExportMidi(const std::string& aPath) { return mEngine->ExportMidi(aPath); }

int VxEngineBridge::ExportAudio(const std::string& aPath, const VxJson& aOptions) {
  return mEngine->ExportAudio(aPath, aOptions);
}

VxSoundfontList& VxEngineBridge::SoundfontList() { return *mEngine->GetSoundfontList(); }

std::string VxEngineBridge::SoundfontFolder() const { return mEngine->GetUserStore()->GetSoundfontFolder(); }

void VxEngineBridge::SetSoundfontFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetSoundfontFolder(aFolder);
}

void VxEngineBridge::SetSoundfontPaths(std::vector<std::string> aPaths) {
  mEngine->GetUserStore()->SetSoundfontPaths(std::move(aPaths));
}

std::string VxEngineBridge::MidiExportFolder() const { return mEngine->GetUserStore()->GetMidiExportFolder(); }

void VxEngineBridge::SetMidiExportFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetMidiExportFolder(aFolder);
}

std::string VxEngineBridge::AudioExportFolder() const { return mEngine->GetUserStore()->GetAudioExportFolder(); }

void VxEngineBridge::SetAudioExportFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetAudioExportFolder(aFolder);
}
