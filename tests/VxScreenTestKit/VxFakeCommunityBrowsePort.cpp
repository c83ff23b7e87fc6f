/*
 * Translates between a song list key and the hub's separate browsing fields, and gives the port's
 * server requests one shared path. The hub holds the browsing state, so a key set here is read
 * back from it, and a test can also change it through mHub. The Fetch, Follow, Unfollow and Clear
 * methods go through AskCommunity, which records the call before it is answered.
 */
#include "VxFakeCommunityBrowsePort.h"

#include "VxConstants.h"

VxSongListKey VxFakeCommunityBrowsePort::BrowsedSongList(std::int64_t aKind) const {
  if (aKind == VX_LIST_DISCOVERIES) {
    // The values are matched by position, so their order must follow the members of VxSongListKey.
    return {aKind,
            mHub->GetDiscoveriesFilter(),
            mHub->GetDiscoveriesGenre(),
            mHub->GetDiscoveriesSongType(),
            mHub->GetDiscoveriesUploadId(),
            mHub->GetDiscoveriesUserId()};
  }
  if (aKind == VX_LIST_REMIXES) {
    return {aKind,
            mHub->GetRemixesFilter(),
            mHub->GetRemixesGenre(),
            mHub->GetRemixesSongType(),
            mHub->GetRemixesUploadId(),
            mHub->GetRemixesUserId()};
  }
  // Charts fill in only filter and genre; another kind returns just its kind, with the other
  // members as VxSongListKey initialises them.
  VxSongListKey key;
  key.mKind = aKind;
  if (aKind == VX_LIST_CHARTS) {
    key.mFilter = mHub->GetChartsFilter();
    key.mGenre = mHub->GetChartsGenre();
  }
  return key;
}

// For charts the song type, upload id and user id of aKey are dropped; an unlisted kind changes
// nothing.
void VxFakeCommunityBrowsePort::SetBrowsedSongList(const VxSongListKey& aKey) {
  if (aKey.mKind == VX_LIST_DISCOVERIES) {
    mHub->SetDiscoveriesFilter(aKey.mFilter);
    mHub->SetDiscoveriesGenre(aKey.mGenre);
    mHub->SetDiscoveriesSongType(aKey.mSongType);
    mHub->SetDiscoveriesUploadId(aKey.mUploadId);
    mHub->SetDiscoveriesUserId(aKey.mUserId);
  } else if (aKey.mKind == VX_LIST_REMIXES) {
    mHub->SetRemixesFilter(aKey.mFilter);
    mHub->SetRemixesGenre(aKey.mGenre);
    mHub->SetRemixesSongType(aKey.mSongType);
    mHub->SetRemixesUploadId(aKey.mUploadId);
    mHub->SetRemixesUserId(aKey.mUserId);
  } else if (aKey.mKind == VX_LIST_CHARTS) {
    mHub->SetChartsFilter(aKey.mFilter);
    mHub->SetChartsGenre(aKey.mGenre);
  }
}

VxJson VxFakeCommunityBrowsePort::AskCommunity(const std::string& aCall, const VxJson& aArguments) {
  std::function<VxJson(const std::string&, const VxJson&)> server;
  {
    std::lock_guard<std::mutex> guard(mLock);
    mCommunityCalls.emplace_back(aCall, aArguments);
    // The function is copied under the lock but called after its release, so it may itself call
    // CommunityCalls() without deadlocking on mLock.
    server = mCommunityServer;
  }
  if (server) return server(aCall, aArguments);
  return {{"status", 0}, {"result", VxJson::array()}};
}

std::vector<std::pair<std::string, VxJson>> VxFakeCommunityBrowsePort::CommunityCalls() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mCommunityCalls;
}
