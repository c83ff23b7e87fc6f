// The community data hub: everything the community pages have fetched from the server and what they
// need to remember about what they show, for the whole run. It keeps
// - the community browser's 14 settings (filter, genre, song and user of the four browsable lists);
// - the song list caches (one per six-part list key), the user list caches (one per filter and user
//   id) and the song page caches (one per song type and upload id), in creation order, never removed;
// - the activity and notifications caches and two image caches of community song covers;
// - a reference to the media shelf, with which the covers are composed.
//
// It answers whether a cached list is fresh enough to show without asking the server (elapsed time on
// a monotonic clock, under one hour; lists of one song or one user count as fresh as soon as they are
// held), stores the server's answers (charts merged, sorted by score and ranked from the global
// chart; user lists ranked from the top-artists list), marks which list is on display, and applies
// plays, remixes, likes, comments and follows to every cached copy at once.
//
// Threads: every operation takes the hub's lock, and every cache guards its own state, so the
// artists-list worker may test and store the top-artists list while the GUI thread uses the hub.
// Records handed out are shared with the caches: change them on the GUI thread only, or through the
// hub's own counter operations.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxCommunityListsPort.h"
#include "VxConstants.h"
#include "VxImageCache.h"
#include "VxPersistable.h"
#include "VxSongFeed.h"
#include "VxStampCacheA.h"
#include "VxStampCacheB.h"
#include "VxStampCacheC.h"
#include "VxStampedList.h"
#include "VxUserFeed.h"

class VxMediaShelf;

// Site codes of the hub's consistency checks.
inline constexpr std::int64_t VX_HUB_DISPLAYED_SONGS_CHECK = 27545431;  // displayed song list not marked
inline constexpr std::int64_t VX_HUB_DISPLAYED_USERS_CHECK = 50219845;  // displayed user list not marked
inline constexpr std::int64_t VX_HUB_GLOBAL_CHART_CHECK = 50930951;     // no global chart to rank from
inline constexpr std::int64_t VX_HUB_TOP_ARTISTS_CHECK = 83122776;      // no top-artists list to rank from
inline constexpr std::int64_t VX_HUB_SONG_ON_DISPLAY_CHECK = 41109098;  // no song list of the key
inline constexpr std::int64_t VX_HUB_USER_ON_DISPLAY_CHECK = 70664243;  // no user list of the key
inline constexpr std::int64_t VX_HUB_FRESH_TARGET_CHECK = 64217472;     // a fresh copy target is missing
inline constexpr std::int64_t VX_HUB_COPY_SOURCE_CHECK = 74726421;      // no source list to copy

using VxSongFeedPtr = std::shared_ptr<VxSongFeed>;
using VxUserFeedPtr = std::shared_ptr<VxUserFeed>;

class VxCommunityHub : public VxPersistable, public VxCommunityListsPort {
 public:
  VxCommunityHub();
  VxCommunityHub(const VxCommunityHub&) = delete;
  VxCommunityHub& operator=(const VxCommunityHub&) = delete;

  // ---- Browser settings (stored as given, no range check) ----
  // Discoveries list: filter, genre, song type, song upload id, user id.
  std::int64_t GetDiscoveriesFilter() const;
  void SetDiscoveriesFilter(std::int64_t aValue);
  std::int64_t GetDiscoveriesGenre() const;
  void SetDiscoveriesGenre(std::int64_t aValue);
  std::int64_t GetDiscoveriesSongType() const;
  void SetDiscoveriesSongType(std::int64_t aValue);
  std::int64_t GetDiscoveriesUploadId() const;
  void SetDiscoveriesUploadId(std::int64_t aValue);
  std::int64_t GetDiscoveriesUserId() const;
  void SetDiscoveriesUserId(std::int64_t aValue);
  // Remixes list: filter, genre, song type, song upload id, user id.
  std::int64_t GetRemixesFilter() const;
  void SetRemixesFilter(std::int64_t aValue);
  std::int64_t GetRemixesGenre() const;
  void SetRemixesGenre(std::int64_t aValue);
  std::int64_t GetRemixesSongType() const;
  void SetRemixesSongType(std::int64_t aValue);
  std::int64_t GetRemixesUploadId() const;
  void SetRemixesUploadId(std::int64_t aValue);
  std::int64_t GetRemixesUserId() const;
  void SetRemixesUserId(std::int64_t aValue);
  // Charts: filter (which chart), genre.
  std::int64_t GetChartsFilter() const;
  void SetChartsFilter(std::int64_t aValue);
  std::int64_t GetChartsGenre() const;
  void SetChartsGenre(std::int64_t aValue);
  // Artists list: view mode, user id.
  std::int64_t GetArtistsViewMode() const;
  void SetArtistsViewMode(std::int64_t aValue);
  std::int64_t GetArtistsUserId() const;
  void SetArtistsUserId(std::int64_t aValue);

  // ---- Single caches (the hub's own objects) ----
  std::shared_ptr<VxStampCacheC> GetActivityCache() const;       // activity
  std::shared_ptr<VxStampCacheB> GetNotificationsCache() const;  // notifications
  std::shared_ptr<VxImageCache> GetDiscoveryCovers() const;
  std::shared_ptr<VxImageCache> GetRemixCovers() const;

  // Start-up step: keeps the media shelf (replacing an earlier one); always 0.
  int SetMediaShelf(std::shared_ptr<const VxMediaShelf> aMediaShelf);

  // ---- Storing server lists ----
  // The song list cache of a key, made (empty, outdated) and appended when none is held.
  VxSongFeedPtr ObtainSongList(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                               std::int64_t aSongType = VX_SONG_KIND_REGULAR, std::int64_t aUploadId = 0,
                               std::int64_t aUserId = 0);
  // Stores a chart answer: the halves get their "type", deep copies of both are merged, sorted by
  // "score" (stable, highest first) and stored under the global chart (filter 7) or "Your Chart"
  // (filter 10); for the global chart the halves are stored too (filters 8 and 9). Ranks come from the
  // global chart. Items that are not dictionaries, or have no number under "score", stay out of the
  // merged list (logged).
  void StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                  VxServerRecordListPtr aRemixes) override;
  // Stores a user list answer in the one cache of (filter, user): ranks numbered in order for the
  // top-artists list (filter 3, user 0), else taken from it (0 when absent).
  void StoreUserList(std::int64_t aViewMode, std::int64_t aUserId, VxServerRecordListPtr aUsers);
  // One artist's list (filter 5) holding a deep copy of a user record already held. A record without
  // a whole-number "id" is refused (logged).
  void StoreArtistList(const VxRecord& aUser) override;
  // The song page cache of a song, made and appended when none is held.
  VxStampCacheAPtr ObtainSongPage(std::int64_t aSongType, std::int64_t aUploadId) override;

  // ---- Freshness tests ----
  bool IsSongListFresh(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                       std::int64_t aSongType = VX_SONG_KIND_REGULAR, std::int64_t aUploadId = 0,
                       std::int64_t aUserId = 0) const;
  bool IsUserListFresh(std::int64_t aViewMode, std::int64_t aUserId = 0) const;
  bool IsSongPageFresh(std::int64_t aSongType, std::int64_t aUploadId) const;
  bool IsActivityFresh() const override;        // activity list
  bool AreNotificationsFresh() const override;  // notifications list

  // ---- Look-ups (first cache in creation order whose key matches; null when none) ----
  VxSongFeedPtr GetSongList(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                            std::int64_t aSongType = VX_SONG_KIND_REGULAR, std::int64_t aUploadId = 0,
                            std::int64_t aUserId = 0) const;
  VxUserFeedPtr GetUserList(std::int64_t aViewMode, std::int64_t aUserId = 0) const;
  VxStampCacheAPtr GetSongPage(std::int64_t aSongType, std::int64_t aUploadId) const;
  // The song list that the browser settings of a list kind (1, 2, 3) select; null for other kinds.
  VxSongFeedPtr GetDisplayedSongList(std::int64_t aListType) const;
  // The user list that the artists settings select.
  VxUserFeedPtr GetDisplayedUserList() const;
  // The entry at an index of the displayed song list of a kind, or a new empty record.
  VxRecord GetDisplayedSongAt(std::int64_t aListType, std::int64_t aIndex) const;

  // ---- Which list is on display ----
  // Clears the flag and selection of every song list of the given list's type, then puts it on display.
  void MarkSongListDisplayed(const VxSongFeedPtr& aList) override;
  // Clears the flag and selection of every song list of a list type.
  void HideSongLists(std::int64_t aListType) override;
  // Clears the flag and selection of every user list, then puts the given one on display.
  void MarkUserListDisplayed(const VxUserFeedPtr& aList) override;
  bool IsSongListDisplayed(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                           std::int64_t aSongType = VX_SONG_KIND_REGULAR, std::int64_t aUploadId = 0,
                           std::int64_t aUserId = 0) const;
  bool IsUserListDisplayed(std::int64_t aViewMode, std::int64_t aUserId) const;

  // ---- Selection, invalidation, counters ----
  // Marks outdated every song list of that type and filter whose genre is the given one or -1.
  void MarkSongListsOutdated(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre) override;
  // Selects an entry of the displayed song list of a kind and returns it (empty record when none).
  VxRecord SelectDisplayedSong(std::int64_t aListType, std::int64_t aIndex) override;
  VxRecord SelectDisplayedUser(std::int64_t aIndex) override;       // the same for the displayed user list
  VxRecord GetSelectedSong(std::int64_t aListType) const override;  // selected entry of the displayed song list
  VxRecord GetSelectedUser() const override;                        // selected entry of the displayed user list
  // A play (+1), remix (+8), like (+3) or comment (+4) of a song, in every cached song list.
  void CountPlay(std::int64_t aSongType, std::int64_t aUploadId) override;
  void CountRemix(std::int64_t aSongType, std::int64_t aUploadId) override;
  void CountLike(std::int64_t aSongType, std::int64_t aUploadId) override;
  void CountComment(std::int64_t aSongType, std::int64_t aUploadId) override;
  // A play or like counted before its answer that the server stored: kept where it was added.
  void KeepCountedPlay(std::int64_t aSongType, std::int64_t aUploadId) override;
  void KeepCountedLike(std::int64_t aSongType, std::int64_t aUploadId) override;
  // A play (-1) or like (-3) that the server did not store, taken back from the cached records it was
  // added to (VxSongFeed::TakeBackPlay), never below 0.
  void TakeBackPlay(std::int64_t aSongType, std::int64_t aUploadId) override;
  void TakeBackLike(std::int64_t aSongType, std::int64_t aUploadId) override;
  // A follower change of a user in every cached user list (never below 0).
  void ChangeFollowers(std::int64_t aUserId, std::int64_t aFollowerChange) override;

  // ---- Across caches ----
  VxRecord FindSong(std::int64_t aSongType, std::int64_t aUploadId) const override;
  VxRecord FindUser(std::int64_t aUserId) const override;
  // True when the activity list was never stored or is older than 300 s.
  bool IsActivityDue() const override;

  // ---- The lists by their keys, as the community pages ask for them (VxCommunityListsPort) ----
  bool IsSongListFresh(const VxSongListKey& aKey) const override;
  bool IsSongListDisplayed(const VxSongListKey& aKey) const override;
  VxSongFeedPtr FindSongList(const VxSongListKey& aKey) const override;
  VxSongFeedPtr ObtainSongList(const VxSongListKey& aKey) override;
  VxSongFeedPtr CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) override;
  bool IsUserListFresh(const VxArtistListKey& aKey) const override;
  bool IsUserListDisplayed(const VxArtistListKey& aKey) const override;
  VxUserFeedPtr FindUserList(const VxArtistListKey& aKey) const override;
  void StoreUserList(const VxArtistListKey& aKey, VxServerRecordListPtr aUsers) override;
  std::shared_ptr<VxStampCacheC> ActivityCache() const override { return GetActivityCache(); }
  std::shared_ptr<VxStampCacheB> NotificationsCache() const override { return GetNotificationsCache(); }
  VxStampCacheAPtr FindSongPage(std::int64_t aSongType, std::int64_t aUploadId) const override {
    return GetSongPage(aSongType, aUploadId);
  }
  void MarkActivityOutdated() override { GetActivityCache()->MarkOutdated(); }
  // The cover of a community song (type 1 or 2; null for other types), composed once at 80 px from
  // its cover text and kept by upload id for the run. Null without a media shelf (nothing cached).
  VxGuiImage GetSongCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCoverText,
                          const std::string& aArtist, const std::string& aTitle);
  // The song list of the target key; when it is not fresh, filled with a deep copy of the source
  // list (same key with the source list type) and given the source's time stamp. Null when the
  // source is not held.
  VxSongFeedPtr CopyList(std::int64_t aTargetListType, std::int64_t aListType, std::int64_t aFilter,
                         std::int64_t aGenre, std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUserId);

  // ---- Clock and diagnostics ----
  // The clock of the freshness tests and of every store (tests move it by hand); handed to every cache.
  void SetClock(VxStampClock aClock);
  // How many caches each collection holds.
  std::size_t SongListCount() const;
  std::size_t UserListCount() const;
  std::size_t SongPageCount() const;

 private:
  bool IsYoung(const VxStamp& aStamp) const;
  // Applies a count (or its taking back) of a song to every cached song list.
  void CountInSongLists(void (VxSongFeed::*aCount)(std::int64_t, std::int64_t), std::int64_t aSongType,
                        std::int64_t aUploadId);
  VxSongFeedPtr FindSongList(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre, std::int64_t aSongType,
                             std::int64_t aUploadId, std::int64_t aUserId) const;
  VxUserFeedPtr FindUserList(std::int64_t aViewMode, std::int64_t aUserId) const;
  void RankFromGlobalChart(const VxSongFeedPtr& aList);
  std::int64_t Read(const std::int64_t& aSetting) const;
  void Write(std::int64_t& aSetting, std::int64_t aValue);

  mutable std::recursive_mutex mLock;
  VxStampClock mClock = VxStampNow;

  std::vector<VxSongFeedPtr> mSongLists;     // song list caches
  std::vector<VxUserFeedPtr> mUserLists;     // user list caches
  std::vector<VxStampCacheAPtr> mSongPages;  // song page caches
  std::shared_ptr<VxStampCacheC> mActivity;
  std::shared_ptr<VxStampCacheB> mNotifications;

  std::int64_t mDiscoveriesFilter = VX_INITIAL_SONG_FILTER;
  std::int64_t mDiscoveriesGenre = VX_GENRE_ALL;
  std::int64_t mDiscoveriesSongType = VX_SONG_KIND_REGULAR;
  std::int64_t mDiscoveriesUploadId = 0;
  std::int64_t mDiscoveriesUserId = 0;
  std::int64_t mRemixesFilter = VX_INITIAL_SONG_FILTER;
  std::int64_t mRemixesGenre = VX_GENRE_ALL;
  std::int64_t mRemixesSongType = VX_SONG_KIND_REGULAR;
  std::int64_t mRemixesUploadId = 0;
  std::int64_t mRemixesUserId = 0;
  std::int64_t mChartsFilter = VX_INITIAL_CHART_FILTER;
  std::int64_t mChartsGenre = VX_GENRE_ALL;
  std::int64_t mArtistsViewMode = VX_INITIAL_ARTISTS_VIEW;
  std::int64_t mArtistsUserId = 0;

  std::shared_ptr<VxImageCache> mDiscoveryCovers;
  std::shared_ptr<VxImageCache> mRemixCovers;
  std::shared_ptr<const VxMediaShelf> mMediaShelf;
};
