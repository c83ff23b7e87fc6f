// Forwarding of the main screen's engine interface to the engine facade.
#include "VxEngineBridge.h"

#include <utility>

#include "VxAccountForms.h"
#include "VxEngine.h"
#include "VxInstrumentRef.h"
#include "VxSoundfontList.h"
#include "VxSynthDriver.h"
#include "VxVoiceBanks.h"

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

int VxEngineBridge::RerenderCurrentSong() { return mEngine->RerenderCurrentSong(); }

std::shared_ptr<const VxVoiceBanks> VxEngineBridge::InstrumentLibrary() const { return mEngine->GetInstrumentPacks(); }

std::shared_ptr<const VxSoundfontList> VxEngineBridge::SoundfontLibrary() const { return mEngine->GetSoundfontList(); }

int VxEngineBridge::LoadPreviewInstrument(const VxInstrumentRef& aInstrument) {
  const std::shared_ptr<VxSynthDriver> player = mEngine->GetPlayer();
  if (!player) return VX_SYNTH_LOAD_FAILED;
  if (aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
    const auto packs = mEngine->GetInstrumentPacks();
    const std::optional<std::vector<std::uint8_t>> sound = packs ? packs->ReadInstrumentSound(aInstrument) : std::nullopt;
    if (!sound || sound->empty()) return VX_SYNTH_LOAD_FAILED;
    return player->SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, aInstrument, &*sound);
  }
  if (aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    return player->SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, aInstrument, nullptr);
  }
  return VX_SYNTH_LOAD_FAILED;
}

// ---- Log-in, account and self-update ----

std::shared_ptr<VxUserStore> VxEngineBridge::UserStore() const { return mEngine->GetUserStore(); }

int VxEngineBridge::LogIn(const std::string& aUserName, const std::string& aPassword) {
  return mEngine->LogIn(aUserName, aPassword);
}

int VxEngineBridge::RegisterAccount(const std::string& aUserName, const std::string& aPassword,
                                    const std::string& aEmail, const std::string& aCode,
                                    const std::string& aDisplayName, const std::string& aBio,
                                    const std::string& aAvatar) {
  return mEngine->RegisterAccount(aUserName, aPassword, aEmail, aCode, aDisplayName, aBio, aAvatar);
}

int VxEngineBridge::ResetPassword(const std::string& aUserName, const std::string& aPassword,
                                  const std::string& aEmail, const std::string& aCode) {
  return mEngine->ResetPassword(aUserName, aPassword, aEmail, aCode);
}

int VxEngineBridge::ChangePassword(const std::string& aUserName, const std::string& aOldPassword,
                                   const std::string& aNewPassword) {
  return mEngine->ChangePassword(aUserName, aOldPassword, aNewPassword);
}

int VxEngineBridge::ChangeEmail(const std::string& aUserName, const std::string& aEmail, const std::string& aCode) {
  return mEngine->ChangeEmail(aUserName, aEmail, aCode);
}

std::shared_ptr<VxAccountServer> VxEngineBridge::AccountServer() {
  std::lock_guard<std::mutex> lock(mAccountServerLock);
  if (!mAccountServer) {
    const std::shared_ptr<VxServerLink> link = mEngine->GetServerLink();
    if (!link) return nullptr;
    // The requests hold the link through the engine, which the bridge keeps alive.
    mAccountServer = VxAccountServerOf(*link);
  }
  return mAccountServer;
}

std::string VxEngineBridge::AvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) {
  return mEngine->GetAvatarMaker()->MakeDescription(aUserId, aDisplayName);
}

std::int64_t VxEngineBridge::NewestBuild() const { return mEngine->GetNewestBuild(); }

std::string VxEngineBridge::NewestVersionText() const { return mEngine->GetNewestVersionText(); }

std::pair<int, VxJson> VxEngineBridge::DownloadUpdateManifest(std::int64_t aBuild) {
  return mEngine->GetServerLink()->DownloadManifest(aBuild);
}
