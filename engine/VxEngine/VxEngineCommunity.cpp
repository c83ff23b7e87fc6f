// The engine ports of the community pages: the browser's settings kept by the community data hub, the
// community requests of the server client and the community pictures. (The pages reach the hub's
// cached lists and the user store's follows and likes through those owners' own ports.)
#include "VxEngine.h"

// ---------------------------------------------------------------------------------------------------
// The browser's settings

VxSongListKey VxEngine::BrowsedSongList(std::int64_t aKind) const {
  // A reference to the hub, not a copy: the getters below read the settings as they stand at this
  // call.
  const VxCommunityHub& hub = *mCommunityHub;
  if (aKind == VX_LIST_DISCOVERIES) {
    // The braces fill the key by position, so the getters must follow the field order of
    // VxSongListKey: kind, filter, genre, song type, upload id, user id. Swapping two of them
    // could still compile and would browse another list.
    return {aKind,
            hub.GetDiscoveriesFilter(),
            hub.GetDiscoveriesGenre(),
            hub.GetDiscoveriesSongType(),
            hub.GetDiscoveriesUploadId(),
            hub.GetDiscoveriesUserId()};
  }
  if (aKind == VX_LIST_REMIXES) {
    // Same field order as for the discoveries, read from the remixes' own settings; the two lists
    // keep separate filters.
    return {aKind,
            hub.GetRemixesFilter(),
            hub.GetRemixesGenre(),
            hub.GetRemixesSongType(),
            hub.GetRemixesUploadId(),
            hub.GetRemixesUserId()};
  }
  // Other kinds start from a default key that holds just the kind. The charts add a filter and a
  // genre; their song type, upload id and user id stay at the defaults.
  VxSongListKey key;
  key.mKind = aKind;
  if (aKind == VX_LIST_CHARTS) {
    key.mFilter = hub.GetChartsFilter();
    key.mGenre = hub.GetChartsGenre();
  }
  return key;
}

// The counterpart of BrowsedSongList: a key read there and stored here under the same kind leaves
// the settings as they were. The kind picks which group of hub settings is written, so storing a
// remixes key does not disturb the discoveries. A kind that is none of the three stores nothing.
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
    // The charts have just these two settings in the hub, so the song type and the ids of the key
    // are dropped here.
    hub.SetChartsFilter(aKey.mFilter);
    hub.SetChartsGenre(aKey.mGenre);
  }
}

VxArtistListKey VxEngine::BrowsedArtists() const {
  // Filled by position: the view mode first, then the user id.
  return {mCommunityHub->GetArtistsViewMode(), mCommunityHub->GetArtistsUserId()};
}

// Writes the same two settings that BrowsedArtists reads, so a key can be taken there and put back
// here.
void VxEngine::SetBrowsedArtists(const VxArtistListKey& aKey) {
  mCommunityHub->SetArtistsViewMode(aKey.mViewMode);
  mCommunityHub->SetArtistsUserId(aKey.mUserId);
}

// ---------------------------------------------------------------------------------------------------
// Server requests

VxJson VxEngine::FetchCommunityList(const VxJson& aListKey) { return mServerLink->FetchCommunityList(aListKey); }

// Like the other plain requests of this section, this hands the client's JSON answer on unread: a
// refusal or an error inside it is for the caller to tell. No exception is caught here either,
// unlike the requests that go through SafeRequest in VxEngineServer.cpp.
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

// The caller holds the song as const, while saving goes through the engine's own mutable handle,
// which OwnSong gives. No song gives no bytes, so an empty result has to be checked before it is
// uploaded.
std::vector<std::uint8_t> VxEngine::SongBlob(const std::shared_ptr<const VxTune>& aSong) {
  if (!aSong) return {};
  return OwnSong(aSong)->SaveBlob();
}

VxJson VxEngine::EditCommunitySong(const VxJson& aFields) { return mServerLink->EditCommunitySong(aFields); }

VxSongFileReply VxEngine::DownloadCommunitySong(std::int64_t aSongType, const std::string& aFileName) {
  VxSongFileReply reply = mServerLink->DownloadCommunitySong(aSongType, aFileName);
  // Code 0 must mean that there are bytes. A reply that claims success without them gets a failure
  // code here; a reply that already has another code keeps it.
  if (reply.mCode == 0 && !reply.mBytes) reply.mCode = VX_DOWNLOAD_SONG_STATUS;
  return reply;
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
  // The hub may have no picture to give; the page then gets a null QImage, which it can test with
  // isNull().
  return cover ? *cover : QImage();
}

QImage VxEngine::MemberAvatar(const std::string& aDescription, std::int64_t aUserId, const std::string& aDisplayName) {
  return mAvatarMaker->Render(aDescription, aUserId, aDisplayName);
}

// An empty description stands for a song without a cover of its own. The size is given here, while
// SongCover and CommunityPageCover leave it to CoverImage's default.
QImage VxEngine::BlankCommunityCover() { return mMediaShelf->CoverImage(VxJson::object(), VX_COMMUNITY_COVER_SIZE); }

std::string VxEngine::CoverText(const VxJson& aCover) const { return mMediaShelf->CoverText(aCover); }

QImage VxEngine::SongCover(const VxJson& aCover) { return mMediaShelf->CoverImage(aCover); }

QImage VxEngine::CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                                    const std::string& aTitle) {
  // Two steps: the text becomes a cover description, with the artist and title handed along, and
  // the description becomes the picture.
  return mMediaShelf->CoverImage(mMediaShelf->CoverFromText(aCoverText, aArtist, aTitle));
}
