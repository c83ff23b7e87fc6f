// Community browsing: the browser's settings (GUI thread), the server requests (workers; each blocks
// until answered or timed out and gives the server client's answer, with {"error": code} for a failed
// exchange) and the pictures of the community rows (GUI thread). The cached lists are the community
// data hub's own port (VxCommunityListsPort), the followed artists the user store's
// (VxFollowsAndLikesPort).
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
