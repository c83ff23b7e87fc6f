// Community browsing: the browser's settings and the cached lists of the community data hub (GUI
// thread, and the artists-list worker), the followed artists, the server requests (workers; each
// blocks until answered or timed out and gives the server client's answer, with {"error": code} for a
// failed exchange) and the pictures of the community rows (GUI thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QImage>

#include "VxCommunityHub.h"
#include "VxConstants.h"
#include "VxJsonText.h"

// Result of a community request of an engine without a server client.
inline constexpr int VX_ENGINE_OPERATION_MISSING = 62048120;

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

class VxCommunityBrowsePort {
 public:
  virtual ~VxCommunityBrowsePort() = default;
  // ---- The browser's settings: which list each browsable list shows ----
  // The settings of the discoveries, remixes or charts list (VX_LIST_DISCOVERIES .. VX_LIST_CHARTS) as
  // the key of the list they select (the charts keep filter and genre only); storing a key sets them.
  virtual VxSongListKey BrowsedSongList(std::int64_t aKind) const = 0;
  virtual void SetBrowsedSongList(const VxSongListKey& aKey) = 0;
  // The artists list's view mode and artist.
  virtual VxArtistListKey BrowsedArtists() const = 0;
  virtual void SetBrowsedArtists(const VxArtistListKey& aKey) = 0;

  // ---- Song lists of the hub ----
  // A cached list young enough to show without asking the server / on display.
  virtual bool IsSongListFresh(const VxSongListKey& aKey) const = 0;
  virtual bool IsSongListDisplayed(const VxSongListKey& aKey) const = 0;
  // The cached list of a key (null when none is held) / made (empty, outdated) when none is held.
  virtual VxSongFeedPtr FindSongList(const VxSongListKey& aKey) const = 0;
  virtual VxSongFeedPtr ObtainSongList(const VxSongListKey& aKey) = 0;
  // Stores a chart answer in its two halves (merged and ranked by the hub).
  virtual void StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                          VxServerRecordListPtr aRemixes) = 0;
  // Puts a list on display (every other list of its kind leaves it) / takes every list of a kind off.
  virtual void MarkSongListDisplayed(const VxSongFeedPtr& aList) = 0;
  virtual void HideSongLists(std::int64_t aListKind) = 0;
  // The list of the source key under another list kind, filled from the source when it is not fresh;
  // null when the source is not held.
  virtual VxSongFeedPtr CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) = 0;

  // ---- Artist lists of the hub (the artists-list worker stores the top artists) ----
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

  // ---- The artists the user follows (the user store) ----
  virtual bool IsArtistFollowed(std::int64_t aUserId) const = 0;
  virtual void AddFollowedArtist(std::int64_t aUserId) = 0;
  virtual void RemoveFollowedArtist(std::int64_t aUserId) = 0;

  // ---- Server requests ----
  // GET /api/community/list with a list key ({"listType", "filterType", "genre", "songType",
  // "songUploadID", "userID"}).
  virtual VxJson FetchCommunityList(const VxJson& aListKey) = 0;
  // GET /api/community/artists of a view mode (and the artist of the one-artist view).
  virtual VxJson FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) = 0;
  // GET /api/community/activity and /api/community/notifications after an entry id (0: all).
  virtual VxJson FetchActivity(std::int64_t aLastId) = 0;
  virtual VxJson FetchNotifications(std::int64_t aLastId) = 0;
  // POST /api/community/notifclear for the logged-in user.
  virtual VxJson ClearNotifications() = 0;
  // GET /api/community/songinfo of one song.
  virtual VxJson FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  // POST /api/community/follow (with the follower's score) and /api/community/unfollow.
  virtual VxJson FollowUser(std::int64_t aUserId, std::int64_t aScore) = 0;
  virtual VxJson UnfollowUser(std::int64_t aUserId) = 0;

  // ---- Pictures ----
  // A community song's cover (type 1 or 2), composed once per upload id by the hub; null otherwise.
  virtual QImage CommunityCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                                const std::string& aArtist, const std::string& aTitle) = 0;
  // A member's avatar drawn from its description, user id and display name.
  virtual QImage MemberAvatar(const std::string& aDescription, std::int64_t aUserId,
                              const std::string& aDisplayName) = 0;
  // The cover of an empty cover description (the message rows and the covers of no song).
  virtual QImage BlankCommunityCover() = 0;
};
