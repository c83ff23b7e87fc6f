// The cached community lists as the community pages use them (GUI thread, and the artists-list worker):
// song lists, artist lists, song pages, look-ups, activity and notifications. The community data hub
// keeps them and implements it; the main screen is handed the hub as this port. It lives beside the
// hub because the hub's layer does not see the engine's ports.
#pragma once

#include <cstdint>
#include <memory>

#include "VxConstants.h"
#include "VxSongFeed.h"
#include "VxStampCacheA.h"
#include "VxStampCacheB.h"
#include "VxStampCacheC.h"
#include "VxUserFeed.h"

using VxSongFeedPtr = std::shared_ptr<VxSongFeed>;
using VxUserFeedPtr = std::shared_ptr<VxUserFeed>;
using VxStampCacheAPtr = std::shared_ptr<VxStampCacheA>;

// The key of one cached community song list: its list kind (VX_LIST_...) and the five values the
// server selects the songs by.
struct VxSongListKey {
  std::int64_t mKind = 0;
  std::int64_t mFilter = 0;
  std::int64_t mGenre = VX_GENRE_ALL;
  std::int64_t mSongType = VX_SONG_KIND_REGULAR;
  std::int64_t mUploadId = 0;
  std::int64_t mUserId = 0;
};

// The key of one cached artists list: its view mode (VX_ARTISTS_VIEW_...) and, for one artist's
// view, the artist.
struct VxArtistListKey {
  std::int64_t mViewMode = 0;
  std::int64_t mUserId = 0;
};

class VxCommunityListsPort {
 public:
  virtual ~VxCommunityListsPort() = default;

  // ---- Song lists ----
  // A cached list young enough to show without asking the server / on display.
  virtual bool IsSongListFresh(const VxSongListKey& aKey) const = 0;
  virtual bool IsSongListDisplayed(const VxSongListKey& aKey) const = 0;
  // The cached list of a key (null when none is held) / made (empty, outdated) when none is held.
  virtual VxSongFeedPtr FindSongList(const VxSongListKey& aKey) const = 0;
  virtual VxSongFeedPtr ObtainSongList(const VxSongListKey& aKey) = 0;
  // Stores a chart answer in its two halves (merged and ranked).
  virtual void StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                          VxServerRecordListPtr aRemixes) = 0;
  // Puts a list on display (every other list of its kind leaves it) / takes every list of a kind off.
  virtual void MarkSongListDisplayed(const VxSongFeedPtr& aList) = 0;
  virtual void HideSongLists(std::int64_t aListKind) = 0;
  // The list of the source key under another list kind, filled from the source when it is not fresh;
  // null when the source is not held.
  virtual VxSongFeedPtr CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) = 0;

  // ---- Artist lists (the artists-list worker stores the top artists) ----
  virtual bool IsUserListFresh(const VxArtistListKey& aKey) const = 0;
  virtual bool IsUserListDisplayed(const VxArtistListKey& aKey) const = 0;
  virtual VxUserFeedPtr FindUserList(const VxArtistListKey& aKey) const = 0;
  virtual void StoreUserList(const VxArtistListKey& aKey, VxServerRecordListPtr aUsers) = 0;
  // One artist's list holding a copy of a user record already held.
  virtual void StoreArtistList(const VxRecord& aUser) = 0;
  virtual void MarkUserListDisplayed(const VxUserFeedPtr& aList) = 0;
  // Selects the entry at an index of the artists list on display and gives it / the selected entry
  // (empty records when there is none).
  virtual VxRecord SelectDisplayedUser(std::int64_t aIndex) = 0;
  virtual VxRecord GetSelectedUser() const = 0;
  // A follower change of a user in every cached list (never below 0).
  virtual void ChangeFollowers(std::int64_t aUserId, std::int64_t aChange) = 0;

  // ---- Look-ups, activity and notifications ----
  virtual VxRecord FindSong(std::int64_t aSongType, std::int64_t aUploadId) const = 0;
  virtual VxRecord FindUser(std::int64_t aUserId) const = 0;
  virtual std::shared_ptr<VxStampCacheC> ActivityCache() const = 0;
  virtual std::shared_ptr<VxStampCacheB> NotificationsCache() const = 0;
  virtual bool IsActivityFresh() const = 0;
  virtual bool AreNotificationsFresh() const = 0;
  // True when the activity list was never stored or is older than 300 s.
  virtual bool IsActivityDue() const = 0;

  // ---- Song pages ----
  // Selects the entry at an index of the song list on display of a kind and gives it / the selected
  // entry (empty records when there is none).
  virtual VxRecord SelectDisplayedSong(std::int64_t aListKind, std::int64_t aIndex) = 0;
  virtual VxRecord GetSelectedSong(std::int64_t aListKind) const = 0;
  // The comments cache of a song (null when none is held) / made when none is held.
  virtual VxStampCacheAPtr FindSongPage(std::int64_t aSongType, std::int64_t aUploadId) const = 0;
  virtual VxStampCacheAPtr ObtainSongPage(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  // A play, remix, like or comment of a song, counted in every cached list.
  virtual void CountPlay(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual void CountRemix(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual void CountLike(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual void CountComment(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  // A play or a like counted above (before its answer) that the server stored: kept where it was added.
  virtual void KeepCountedPlay(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual void KeepCountedLike(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  // A play or a like counted above that the server did not store, taken back from the cached records it
  // was added to (never below 0); a list stored since keeps the server's count as it came.
  virtual void TakeBackPlay(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual void TakeBackLike(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  // A shared song makes the lists it joins (of its kind, filter and genre) and the activity outdated.
  virtual void MarkSongListsOutdated(std::int64_t aListKind, std::int64_t aFilter, std::int64_t aGenre) = 0;
  virtual void MarkActivityOutdated() = 0;
};
