// What the user follows and likes in the community, as the community pages use it (GUI thread, and
// the like worker for the time of the last like and the score). The user store keeps it and implements
// it; the main screen is handed the store as this port. It lives beside the store because the store's
// layer does not see the engine's ports.
#pragma once

#include <cstdint>

class VxFollowsAndLikesPort {
 public:
  virtual ~VxFollowsAndLikesPort() = default;
  // The artists the user follows; adding or removing one answers whether the list changed.
  virtual bool IsArtistFollowed(std::int64_t aUserId) const = 0;
  virtual bool AddFollowedArtist(std::int64_t aUserId) = 0;
  virtual bool RemoveFollowedArtist(std::int64_t aUserId) = 0;
  // The discoveries and remixes the user liked; adding one answers whether the list changed.
  virtual bool IsDiscoveryLiked(std::int64_t aUploadId) const = 0;
  virtual bool IsRemixLiked(std::int64_t aUploadId) const = 0;
  virtual bool AddLikedDiscovery(std::int64_t aUploadId) = 0;
  virtual bool AddLikedRemix(std::int64_t aUploadId) = 0;
  // The time of the last like in seconds since 1970, and the user's score (any thread).
  virtual std::int64_t GetLastLike() const = 0;
  virtual void SetLastLike(std::int64_t aTime) = 0;
  virtual std::int64_t GetScore() const = 0;
};
