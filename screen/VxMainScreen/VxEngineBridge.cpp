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

VxJson VxEngineBridge::SendAppEvent(const VxJson& aEvent) { return mEngine->GetServerLink()->SendAppEvent(aEvent); }

int VxEngineBridge::LogOut() { return mEngine->LogOut(); }
