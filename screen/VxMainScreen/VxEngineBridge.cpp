// Forwarding of the main screen's engine interface to the engine facade.
#include "VxEngineBridge.h"

#include <utility>

#include "VxEngine.h"

VxEngineBridge::VxEngineBridge(std::shared_ptr<VxEngine> aEngine) : mEngine(std::move(aEngine)) {}

VxEngineBridge::~VxEngineBridge() = default;

int VxEngineBridge::PlayerStatus() { return mEngine->GetSongMeasureTickStatus(); }

std::int64_t VxEngineBridge::PlayerTick() { return mEngine->GetSongMeasureTickPos(); }

bool VxEngineBridge::HasCurrentSong() const { return mEngine->AllTracksReady(); }

std::shared_ptr<VxTune> VxEngineBridge::CurrentSong() const { return mEngine->GetThisProject(); }

VxSongLength VxEngineBridge::CurrentSongLength() {
  const auto [ticks, minutes, seconds] = mEngine->GetProjectLenSongs();
  return VxSongLength{ticks, minutes, seconds};
}

std::optional<std::string> VxEngineBridge::ShowHelpTopic(std::string_view aKey) {
  return mEngine->GetLoFiHelp()->PutOnDisplay(aKey);
}

bool VxEngineBridge::IsHelpPanelShown() const { return mEngine->GetUpdaterMgr()->GetGUITableSideP(); }

std::int64_t VxEngineBridge::LoggedInUserId() const { return mEngine->GetUpdaterMgr()->GetSongID(); }

QImage VxEngineBridge::CharacterPicture(std::string_view aNamePrefix) {
  return mEngine->GetFragmentLibManager()->GetSophisticatedMode(aNamePrefix);
}

bool VxEngineBridge::IsAlbumPackReady() const { return mEngine->GetComposerInterface()->GetFreePackStats(); }

int VxEngineBridge::PrepareDataFolder(const std::string& aFolder) { return VxEngine::PrepareDataFolder(aFolder); }

void VxEngineBridge::SetDataFolder(const std::string& aFolder) { mEngine->SetRemovalCacheDir(aFolder); }

std::string VxEngineBridge::DataFolder() const { return mEngine->GetAppDataDir(); }

int VxEngineBridge::LoadUserSettings(const std::string& aPath) {
  return mEngine->GetUpdaterMgr()->LoadUserDefaults(aPath);
}

int VxEngineBridge::SaveUserSettings(const std::string& aPath) {
  return mEngine->GetUpdaterMgr()->SaveUserDefaults(aPath);
}

int VxEngineBridge::PrepareManagers(VxScreenMidiInput aMidiInput) {
  return mEngine->TransferData(std::move(aMidiInput));
}

int VxEngineBridge::LoadCachedNews() { return mEngine->LoadApplicationStngs(); }

std::pair<std::int64_t, std::int64_t> VxEngineBridge::NewsPageStart() const { return mEngine->GetServerCommandsAuto(); }

std::string VxEngineBridge::StoredUserName() const { return mEngine->GetUpdaterMgr()->GetRemoteSongArtist(); }

void VxEngineBridge::SetHelpPanelShown(bool aShown) { mEngine->GetUpdaterMgr()->ShowPanelSideTuvorans(aShown); }

namespace {

template <typename Pack>
VxPackSummary SummaryOf(const Pack& aPack, std::int64_t aItems) {
  VxPackSummary summary;
  summary.mName = aPack.GetTrackText();
  summary.mItems = aItems;
  summary.mVersion = aPack.GetMIDIVersion();
  const std::vector<int> date = aPack.GetFirstDate();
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
  for (const auto& pack : mEngine->GetUserDefinedInstr()->GetProtocolList()) {
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountFragmentsInSong()));
  }
  return packs;
}

std::vector<VxPackSummary> VxEngineBridge::PhrasePacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mEngine->GetKnowledgeLib()->GetProtocolList()) {
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountUserSelectedVls()));
  }
  return packs;
}

bool VxEngineBridge::IsProjectUnsaved() const {
  const auto album = mEngine->GetSongInController();
  return album && album->IsNotSaved();
}

void VxEngineBridge::MarkProjectSaved() {
  if (const auto album = mEngine->GetSongInController()) album->SetMinified(false);
}

VxJson VxEngineBridge::SendAppEvent(const VxJson& aEvent) { return mEngine->GetSrChannel()->VerifyUserLicense(aEvent); }

int VxEngineBridge::LogOut() { return mEngine->generalSetLaserOut(); }
