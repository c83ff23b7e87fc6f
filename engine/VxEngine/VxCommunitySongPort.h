// The community song pages and sharing: the song shown on each page, its comments, likes and plays in
// the community data hub and the user store, and the server requests, which run on workers (any
// thread) and block until answered or timed out; an answer is the server client's ({"error": code} on
// failure).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "VxCommunityHub.h"
#include "VxJsonText.h"
#include "VxServerLink.h"

class VxTune;

class VxCommunitySongPort {
 public:
  virtual ~VxCommunitySongPort() = default;
  // Makes a downloaded community song current (a song blob and the song-file request whose
  // "songInfo" holds the song's information): (0, "") or (code, the message the user reads). A
  // failure leaves the current song and the player as they were.
  virtual std::pair<int, std::string> OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                        const VxJson& aRequest) = 0;

  // ---- Sharing the current song (GUI thread; nothing without a current song) ----
  // The community kind the current song is shared as (VX_SONG_KIND_DISCOVERY or VX_SONG_KIND_REMIX).
  virtual void SetSharedSongKind(std::int64_t aKind) = 0;
  // The description the current song is shared with.
  virtual void SetSharedSongDescription(const std::string& aDescription) = 0;
  // The upload id the server gave the shared current song.
  virtual void SetSharedSongId(std::int64_t aUploadId) = 0;
  // The song the current song was made from is on the server as a discovery with this upload id: its
  // copy records it, and the current song has unsaved changes (nothing without a copy).
  virtual void RecordOriginalShared(std::int64_t aUploadId) = 0;

  // ---- Covers ----
  // The one-line text of a cover description (worker).
  virtual std::string CoverText(const VxJson& aCover) const = 0;
  // The cover picture of a cover description; of a community song, page-sized, from its cover text,
  // artist and title (the avatars are MemberAvatar's). A null picture when they cannot be made.
  virtual QImage SongCover(const VxJson& aCover) = 0;
  virtual QImage CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                                    const std::string& aTitle) = 0;

  // ---- Server requests ----
  virtual VxJson CheckCommunitySong(const VxJson& aRequest) = 0;
  virtual VxJson UploadCommunitySong(const VxJson& aFields) = 0;
  // The song blob of the current song or its copy as an upload sends it (worker).
  virtual std::vector<std::uint8_t> SongBlob(const std::shared_ptr<const VxTune>& aSong) = 0;
  virtual VxJson EditCommunitySong(const VxJson& aFields) = 0;
  // The song file of a community song: 0 with its bytes, or a code above 0 without (VX_SERVER_BUSY for a
  // server too busy for it, with the wait it named).
  virtual VxSongFileReply DownloadCommunitySong(std::int64_t aSongType, const std::string& aFileName) = 0;
  virtual VxJson SendCommunityEvent(const VxJson& aEvent) = 0;
  virtual VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                             const std::string& aComment) = 0;
  virtual VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                          std::int64_t aScore, std::int64_t aLikedUser) = 0;
};
