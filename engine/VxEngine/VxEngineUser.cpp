// The engine ports' operations over the user store, the help viewer and the media library: the
// session, the help panel, the user's folders and settings, the stored account and the notices.
#include "VxEngine.h"

#include <utility>

// ---------------------------------------------------------------------------------------------------
// The session

std::int64_t VxEngine::GetUserId() const { return mUserStore->GetUserId(); }

std::string VxEngine::GetAccountName() const { return mUserStore->GetAccountName(); }

VxJson VxEngine::SendAppEvent(const VxJson& aEvent) { return mServerLink->SendAppEvent(aEvent); }

// ---------------------------------------------------------------------------------------------------
// The help panel

std::optional<std::string> VxEngine::TellHelpTopicShown(std::optional<std::string> aTopic) {
  if (aTopic && mHelpTopicShown) mHelpTopicShown(*aTopic);
  return aTopic;
}

std::optional<std::string> VxEngine::ShowHelpTopic(std::string_view aKey) {
  return TellHelpTopicShown(mHelpViewer->PutOnDisplay(aKey));
}

std::optional<std::string> VxEngine::ShowPassingHelpTopic(std::string_view aKey) {
  return TellHelpTopicShown(mHelpViewer->PutOnDisplay(aKey, true));
}

void VxEngine::SetHelpTopicListener(std::function<void(const std::string&)> aListener) {
  mHelpTopicShown = std::move(aListener);
}

std::string VxEngine::HelpTopicOnDisplay() const { return mHelpViewer->TopicOnDisplay(); }

std::optional<std::vector<VxHelpRow>> VxEngine::HelpTopicRows(const std::string& aTopic) const {
  const std::vector<std::string>* content = mHelpViewer->TopicContent(aTopic);
  if (!content) return std::nullopt;
  return VxHelpViewer::BuildRows(*content);
}

QImage VxEngine::HelpPicture(std::string_view aName) const { return mMediaShelf->GetHelpPicture(aName); }

QImage VxEngine::GetCharacterPicture(std::string_view aNamePrefix) {
  return mMediaShelf->GetCharacterPicture(aNamePrefix);
}

bool VxEngine::IsHelpPanelOpen() const { return mUserStore->IsHelpPanelOpen(); }

void VxEngine::SetHelpPanelOpen(bool aShown) { mUserStore->SetHelpPanelOpen(aShown); }

// ---------------------------------------------------------------------------------------------------
// The user settings file and the folders of the dialogs

int VxEngine::LoadUserSettings(const std::string& aPath) { return mUserStore->LoadUserSettings(aPath); }

int VxEngine::SaveUserSettings(const std::string& aPath) { return mUserStore->SaveUserSettings(aPath); }

std::string VxEngine::GetSoundfontFolder() const { return mUserStore->GetSoundfontFolder(); }

void VxEngine::SetSoundfontFolder(const std::string& aFolder) { mUserStore->SetSoundfontFolder(aFolder); }

void VxEngine::SetSoundfontPaths(std::vector<std::string> aPaths) { mUserStore->SetSoundfontPaths(std::move(aPaths)); }

std::string VxEngine::GetMidiExportFolder() const { return mUserStore->GetMidiExportFolder(); }

void VxEngine::SetMidiExportFolder(const std::string& aFolder) { mUserStore->SetMidiExportFolder(aFolder); }

std::string VxEngine::GetAudioExportFolder() const { return mUserStore->GetAudioExportFolder(); }

void VxEngine::SetAudioExportFolder(const std::string& aFolder) { mUserStore->SetAudioExportFolder(aFolder); }

std::string VxEngine::GetMidiImportFolder() const { return mUserStore->GetMidiImportFolder(); }

void VxEngine::SetMidiImportFolder(const std::string& aFolder) { mUserStore->SetMidiImportFolder(aFolder); }

std::string VxEngine::GetProjectFolder() const { return mUserStore->GetProjectFolder(); }

void VxEngine::SetProjectFolder(const std::string& aFolder) { mUserStore->SetProjectFolder(aFolder); }

void VxEngine::AddRecentProject(const std::string& aPath) { mUserStore->AddRecentProject(aPath); }

std::vector<std::string> VxEngine::GetRecentProjects() const { return mUserStore->GetRecentProjects(); }

void VxEngine::RemoveRecentProject(std::int64_t aIndex) { mUserStore->RemoveRecentProject(aIndex); }

// ---------------------------------------------------------------------------------------------------
// The stored account and the notices

VxAccountSummary VxEngine::AccountSummary() const {
  VxAccountSummary summary;
  summary.mUserName = mUserStore->GetAccountName();
  summary.mDisplayName = mUserStore->GetDisplayName();
  summary.mBio = mUserStore->GetBio();
  summary.mAvatar = mAvatarMaker->Render(mUserStore->GetAvatar(), mUserStore->GetUserId(), summary.mDisplayName);
  return summary;
}

std::string VxEngine::MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) {
  return mAvatarMaker->MakeAvatarDescription(aUserId, aDisplayName);
}

std::pair<int, VxJson> VxEngine::DownloadUpdateManifest(std::int64_t aBuild) {
  return mServerLink->DownloadUpdateManifest(aBuild);
}
