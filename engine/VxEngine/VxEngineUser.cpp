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

// ---------------------------------------------------------------------------------------------------
// The user settings file and the folders of the dialogs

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
