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

VxJson VxEngineBridge::SendAppEvent(const VxJson& aEvent) { return mEngine->GetSrChannel()->VerifyUserLicense(aEvent); }

int VxEngineBridge::LogOut() { return mEngine->generalSetLaserOut(); }
