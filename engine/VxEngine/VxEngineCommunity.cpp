// The engine ports of the community pages: the browser's settings and the cached lists of the
// community data hub, the followed artists and liked songs of the user store, the community requests
// of the server client and the community pictures.
#include "VxEngine.h"

// ---------------------------------------------------------------------------------------------------
// The browser's settings

VxSongListKey VxEngine::BrowsedSongList(std::int64_t aKind) const {
  const VxCommunityHub& hub = *mCommunityHub;
  if (aKind == VX_LIST_DISCOVERIES) {
    return {aKind,
            hub.GetDiscoveriesFilter(),
            hub.GetDiscoveriesGenre(),
            hub.GetDiscoveriesSongType(),
            hub.GetDiscoveriesUploadId(),
            hub.GetDiscoveriesUserId()};
  }
  if (aKind == VX_LIST_REMIXES) {
    return {aKind,
            hub.GetRemixesFilter(),
            hub.GetRemixesGenre(),
            hub.GetRemixesSongType(),
            hub.GetRemixesUploadId(),
            hub.GetRemixesUserId()};
  }
  VxSongListKey key;
  key.mKind = aKind;
  if (aKind == VX_LIST_CHARTS) {
    key.mFilter = hub.GetChartsFilter();
    key.mGenre = hub.GetChartsGenre();
  }
  return key;
}

void VxEngine::SetBrowsedSongList(const VxSongListKey& aKey) {
  VxCommunityHub& hub = *mCommunityHub;
  if (aKey.mKind == VX_LIST_DISCOVERIES) {
    hub.SetDiscoveriesFilter(aKey.mFilter);
    hub.SetDiscoveriesGenre(aKey.mGenre);
    hub.SetDiscoveriesSongType(aKey.mSongType);
    hub.SetDiscoveriesUploadId(aKey.mUploadId);
    hub.SetDiscoveriesUserId(aKey.mUserId);
  } else if (aKey.mKind == VX_LIST_REMIXES) {
    hub.SetRemixesFilter(aKey.mFilter);
    hub.SetRemixesGenre(aKey.mGenre);
    hub.SetRemixesSongType(aKey.mSongType);
    hub.SetRemixesUploadId(aKey.mUploadId);
    hub.SetRemixesUserId(aKey.mUserId);
  } else if (aKey.mKind == VX_LIST_CHARTS) {
    hub.SetChartsFilter(aKey.mFilter);
    hub.SetChartsGenre(aKey.mGenre);
  }
}

VxArtistListKey VxEngine::BrowsedArtists() const {
  return {mCommunityHub->GetArtistsViewMode(), mCommunityHub->GetArtistsUserId()};
}

void VxEngine::SetBrowsedArtists(const VxArtistListKey& aKey) {
  mCommunityHub->SetArtistsViewMode(aKey.mViewMode);
  mCommunityHub->SetArtistsUserId(aKey.mUserId);
}

// ---------------------------------------------------------------------------------------------------
// Song and artist lists

bool VxEngine::IsSongListFresh(const VxSongListKey& aKey) const {
  return mCommunityHub->IsSongListFresh(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId,
                                        aKey.mUserId);
}

bool VxEngine::IsSongListDisplayed(const VxSongListKey& aKey) const {
  return mCommunityHub->IsSongListDisplayed(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId,
                                            aKey.mUserId);
}

VxSongFeedPtr VxEngine::FindSongList(const VxSongListKey& aKey) const {
  return mCommunityHub->GetSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId,
                                    aKey.mUserId);
}

VxSongFeedPtr VxEngine::ObtainSongList(const VxSongListKey& aKey) {
  return mCommunityHub->ObtainSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId,
                                       aKey.mUserId);
}

void VxEngine::StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                          VxServerRecordListPtr aRemixes) {
  mCommunityHub->StoreChart(aChart, aGenre, std::move(aDiscoveries), std::move(aRemixes));
}

void VxEngine::MarkSongListDisplayed(const VxSongFeedPtr& aList) { mCommunityHub->MarkSongListDisplayed(aList); }

void VxEngine::HideSongLists(std::int64_t aListKind) { mCommunityHub->HideSongLists(aListKind); }

VxSongFeedPtr VxEngine::CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) {
  return mCommunityHub->CopyList(aTargetKind, aSource.mKind, aSource.mFilter, aSource.mGenre, aSource.mSongType,
                                 aSource.mUploadId, aSource.mUserId);
}

bool VxEngine::IsUserListFresh(const VxArtistListKey& aKey) const {
  return mCommunityHub->IsUserListFresh(aKey.mViewMode, aKey.mUserId);
}

bool VxEngine::IsUserListDisplayed(const VxArtistListKey& aKey) const {
  return mCommunityHub->IsUserListDisplayed(aKey.mViewMode, aKey.mUserId);
}

VxUserFeedPtr VxEngine::FindUserList(const VxArtistListKey& aKey) const {
  return mCommunityHub->GetUserList(aKey.mViewMode, aKey.mUserId);
}

void VxEngine::StoreUserList(const VxArtistListKey& aKey, VxServerRecordListPtr aUsers) {
  mCommunityHub->StoreUserList(aKey.mViewMode, aKey.mUserId, std::move(aUsers));
}

void VxEngine::StoreArtistList(const VxRecord& aUser) { mCommunityHub->StoreArtistList(aUser); }

void VxEngine::MarkUserListDisplayed(const VxUserFeedPtr& aList) { mCommunityHub->MarkUserListDisplayed(aList); }

VxRecord VxEngine::SelectDisplayedUser(std::int64_t aIndex) { return mCommunityHub->SelectDisplayedUser(aIndex); }

VxRecord VxEngine::GetSelectedUser() const { return mCommunityHub->GetSelectedUser(); }

void VxEngine::ChangeFollowers(std::int64_t aUserId, std::int64_t aChange) {
  mCommunityHub->ChangeFollowers(aUserId, aChange);
}

// ---------------------------------------------------------------------------------------------------
// Look-ups, activity and notifications, song pages and counters

VxRecord VxEngine::FindSong(std::int64_t aSongType, std::int64_t aUploadId) const {
  return mCommunityHub->FindSong(aSongType, aUploadId);
}

VxRecord VxEngine::FindUser(std::int64_t aUserId) const { return mCommunityHub->FindUser(aUserId); }

std::shared_ptr<VxStampCacheC> VxEngine::ActivityCache() const { return mCommunityHub->GetActivityCache(); }

std::shared_ptr<VxStampCacheB> VxEngine::NotificationsCache() const { return mCommunityHub->GetNotificationsCache(); }

bool VxEngine::IsActivityFresh() const { return mCommunityHub->IsActivityFresh(); }

bool VxEngine::AreNotificationsFresh() const { return mCommunityHub->AreNotificationsFresh(); }

bool VxEngine::IsActivityDue() const { return mCommunityHub->IsActivityDue(); }

VxRecord VxEngine::SelectDisplayedSong(std::int64_t aListKind, std::int64_t aIndex) {
  return mCommunityHub->SelectDisplayedSong(aListKind, aIndex);
}

VxRecord VxEngine::GetSelectedSong(std::int64_t aListKind) const { return mCommunityHub->GetSelectedSong(aListKind); }

VxStampCacheAPtr VxEngine::FindSongPage(std::int64_t aSongType, std::int64_t aUploadId) const {
  return mCommunityHub->GetSongPage(aSongType, aUploadId);
}

VxStampCacheAPtr VxEngine::ObtainSongPage(std::int64_t aSongType, std::int64_t aUploadId) {
  return mCommunityHub->ObtainSongPage(aSongType, aUploadId);
}

void VxEngine::CountPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  mCommunityHub->CountPlay(aSongType, aUploadId);
}

void VxEngine::CountRemix(std::int64_t aSongType, std::int64_t aUploadId) {
  mCommunityHub->CountRemix(aSongType, aUploadId);
}

void VxEngine::CountLike(std::int64_t aSongType, std::int64_t aUploadId) {
  mCommunityHub->CountLike(aSongType, aUploadId);
}

void VxEngine::CountComment(std::int64_t aSongType, std::int64_t aUploadId) {
  mCommunityHub->CountComment(aSongType, aUploadId);
}

void VxEngine::MarkSongListsOutdated(std::int64_t aListKind, std::int64_t aFilter, std::int64_t aGenre) {
  mCommunityHub->MarkSongListsOutdated(aListKind, aFilter, aGenre);
}

void VxEngine::MarkActivityOutdated() { mCommunityHub->GetActivityCache()->MarkOutdated(); }

// ---------------------------------------------------------------------------------------------------
// Follows and likes

bool VxEngine::IsArtistFollowed(std::int64_t aUserId) const { return mUserStore->IsArtistFollowed(aUserId); }

void VxEngine::AddFollowedArtist(std::int64_t aUserId) { mUserStore->AddFollowedArtist(aUserId); }

void VxEngine::RemoveFollowedArtist(std::int64_t aUserId) { mUserStore->RemoveFollowedArtist(aUserId); }

bool VxEngine::IsDiscoveryLiked(std::int64_t aUploadId) const { return mUserStore->IsDiscoveryLiked(aUploadId); }

bool VxEngine::IsRemixLiked(std::int64_t aUploadId) const { return mUserStore->IsRemixLiked(aUploadId); }

void VxEngine::AddLikedDiscovery(std::int64_t aUploadId) { mUserStore->AddLikedDiscovery(aUploadId); }

void VxEngine::AddLikedRemix(std::int64_t aUploadId) { mUserStore->AddLikedRemix(aUploadId); }

std::int64_t VxEngine::GetLastLikeTime() const { return mUserStore->GetLastLike(); }

void VxEngine::SetLastLikeTime(std::int64_t aSeconds) { mUserStore->SetLastLike(aSeconds); }

std::int64_t VxEngine::GetUserScore() const { return mUserStore->GetScore(); }

// ---------------------------------------------------------------------------------------------------
// Server requests

VxJson VxEngine::FetchCommunityList(const VxJson& aListKey) { return mServerLink->FetchCommunityList(aListKey); }

VxJson VxEngine::FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) {
  return mServerLink->FetchArtists(aViewMode, aUserId);
}

VxJson VxEngine::FetchActivity(std::int64_t aLastId) { return mServerLink->FetchActivity(aLastId); }

VxJson VxEngine::FetchNotifications(std::int64_t aLastId) { return mServerLink->FetchNotifications(aLastId); }

VxJson VxEngine::ClearNotifications() { return mServerLink->ClearNotifications(); }

VxJson VxEngine::FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) {
  return mServerLink->FetchSongInfo(aSongType, aUploadId);
}

VxJson VxEngine::FollowUser(std::int64_t aUserId, std::int64_t aScore) {
  return mServerLink->FollowUser(aUserId, aScore);
}

VxJson VxEngine::UnfollowUser(std::int64_t aUserId) { return mServerLink->UnfollowUser(aUserId); }

VxJson VxEngine::CheckCommunitySong(const VxJson& aRequest) { return mServerLink->CheckCommunitySong(aRequest); }

VxJson VxEngine::UploadCommunitySong(const VxJson& aFields) { return mServerLink->UploadCommunitySong(aFields); }

std::vector<std::uint8_t> VxEngine::SongBlob(const std::shared_ptr<const VxTune>& aSong) {
  if (!aSong) return {};
  return OwnSong(aSong)->SaveBlob();
}

VxJson VxEngine::EditCommunitySong(const VxJson& aFields) { return mServerLink->EditCommunitySong(aFields); }

std::pair<int, std::vector<std::uint8_t>> VxEngine::DownloadCommunitySong(std::int64_t aSongType,
                                                                          const std::string& aFileName) {
  auto [code, bytes] = mServerLink->DownloadCommunitySong(aSongType, aFileName);
  if (code == 0 && !bytes) code = VX_DOWNLOAD_SONG_STATUS;
  return {code, code == 0 ? std::move(*bytes) : std::vector<std::uint8_t>()};
}

VxJson VxEngine::SendCommunityEvent(const VxJson& aEvent) { return mServerLink->SendCommunityEvent(aEvent); }

VxJson VxEngine::PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                             const std::string& aComment) {
  return mServerLink->PostComment(aSongType, aUploadId, aUploaderId, aComment);
}

VxJson VxEngine::FetchComments(std::int64_t aSongType, std::int64_t aUploadId) {
  return mServerLink->FetchComments(aSongType, aUploadId);
}

VxJson VxEngine::SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                          std::int64_t aScore, std::int64_t aLikedUser) {
  return mServerLink->SendLike(aSongType, aUploadId, aSecondsSinceLastLike, aScore, aLikedUser);
}

// ---------------------------------------------------------------------------------------------------
// Pictures

QImage VxEngine::CommunityCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                                const std::string& aArtist, const std::string& aTitle) {
  const VxGuiImage cover = mCommunityHub->GetSongCover(aSongType, aUploadId, aCover, aArtist, aTitle);
  return cover ? *cover : QImage();
}

QImage VxEngine::MemberAvatar(const std::string& aDescription, std::int64_t aUserId, const std::string& aDisplayName) {
  return mAvatarMaker->Render(aDescription, aUserId, aDisplayName);
}

QImage VxEngine::BlankCommunityCover() { return mMediaShelf->CoverImage(VxJson::object(), VX_COMMUNITY_COVER_SIZE); }

std::string VxEngine::CoverText(const VxJson& aCover) const { return mMediaShelf->CoverText(aCover); }

QImage VxEngine::SongCover(const VxJson& aCover) { return mMediaShelf->CoverImage(aCover); }

QImage VxEngine::CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                                    const std::string& aTitle) {
  return mMediaShelf->CoverImage(mMediaShelf->CoverFromText(aCoverText, aArtist, aTitle));
}
