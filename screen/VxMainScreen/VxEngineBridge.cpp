// Forwarding of the main screen's engine interface to the engine facade.
#include "VxEngineBridge.h"

#include <utility>

#include "VxComposer.h"
#include "VxEngine.h"
#include "VxInstrumentRef.h"
#include "VxRandom.h"
#include "VxServerLink.h"
#include "VxSoundfontList.h"
#include "VxSynthDriver.h"
#include "VxUserStore.h"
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

int VxEngineBridge::RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  return composer ? composer->RecomputeFrom(aPassage) : VX_COMPOSER_NO_SONG;
}

int VxEngineBridge::RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  return composer ? composer->RecomputeFrom(aPhrase) : VX_COMPOSER_NO_SONG;
}

void VxEngineBridge::StopPlayer() { mEngine->EndPreview(); }

std::int64_t VxEngineBridge::DrawSessionNumber(std::int64_t aBelow) {
  const std::shared_ptr<VxPcg64> generator = mEngine->GetRandomGenerator();
  return generator ? generator->Integers(0, aBelow) : 0;
}

std::string VxEngineBridge::MidiImportFolder() const { return mEngine->GetUserStore()->GetMidiImportFolder(); }

void VxEngineBridge::SetMidiImportFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetMidiImportFolder(aFolder);
}

std::pair<int, VxJson> VxEngineBridge::RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  const std::shared_ptr<VxPcg64> generator = mEngine->GetRandomGenerator();
  if (!composer || !generator) return {VX_COMPOSER_NO_SONG, VxJson()};
  if (aWhich == 1) return composer->RefitFirstSource(aPhrase, *generator);
  if (aWhich == 2) return composer->RefitSecondSource(aPhrase, *generator);
  return composer->RefitBothSources(aPhrase, *generator);
}

VxJson VxEngineBridge::RequestPhraseNotes(const VxJson& aRequest) {
  return mEngine->GetServerLink()->RequestFragment(aRequest);
}

int VxEngineBridge::ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  return composer ? composer->ApplyRefitRecord(aPhrase, aRecord) : VX_COMPOSER_NO_SONG;
}
