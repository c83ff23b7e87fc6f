// The community of the server: shared songs (discoveries and remixes) with their song files, plays,
// likes, comments and remix links, follows between members, the activity list, notifications, song
// lists, charts and artist lists. The record shapes and the score formula are written down in
// docs/protocol.md ("The community").
//
// Songs are named by their type (1 discovery, 2 remix) and their upload id; each type is numbered on
// its own from 1. A song's score is plays + 3 x likes + 4 x commenters (the members who commented on
// it) + 8 x remixes (a column the database computes from the counters); a member's score is the sum of the scores of the member's
// listed songs. Every change of a counter, of a score and of a follower count happens in the
// transaction of the request that causes it.
//
// Who may do what: every request names a live session of its "user_id" (else VX_REF_NOT_SIGNED_IN), so
// that a member follows, unfollows, likes, comments, clears notifications and uploads only as
// themselves; only the uploader edits a song's information (VX_REF_NOT_OWNER). An uploaded song file
// is read by the song blob reader before it is stored (on threads of its own, at most
// VxRefServerConfig::mSongReadsAtOnce at once, which give the memory back after each; the file's size
// is checked before); a damaged or oversized one, or one whose version
// byte is not a song format version this server knows (1 .. VX_SONG_FORMAT_VERSION), is refused
// (VX_REF_BAD_SONG) and nothing is kept. Song files are kept in the file store under names of their
// own (VxRefFileStore::AddUnique), which the table song_files gives for their public names
// "community/discoveries|remixes/<last character>/<songfile>", where the unsigned download asks.
//
// Threads: the endpoints run on the server's worker threads. The lists, the song information, the
// activity, the notifications, the comments, the artists and the share check read on a reader of the
// database's pool, side by side; every change takes the writer's lock for its one transaction. Reading
// and checking a song file happen outside the lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "VxJsonText.h"
#include "VxRefCommunityStore.h"
#include "VxRefCounters.h"
#include "VxRefFileStore.h"
#include "VxRefSecrets.h"
#include "VxRefServer.h"

class VxRefAccounts;
class VxRefDatabase;

// Whether a sum of the play log gives way to another process that is summing (the periodic turn), or
// waits for it and then sums what is left (a stop, or a caller that wants the counters now).
enum class VxRefPlayLogTurn { UnlessAnotherSums, AfterAnotherSums };

// Rows of a song list or a chart half, of the Top Artists list and of the other artist lists, and
// entries of the activity, notification and comment answers.
inline constexpr std::int64_t VX_REF_SONG_LIST_ROWS = 200;
inline constexpr std::int64_t VX_REF_ARTIST_LIST_ROWS = 100;
inline constexpr std::int64_t VX_REF_ACTIVITY_ROWS = 100;
inline constexpr std::int64_t VX_REF_COMMENT_ROWS = 500;
// Entries the server keeps: the activity of everyone, the notifications of each member.
inline constexpr std::int64_t VX_REF_ACTIVITY_KEPT = 10000;
inline constexpr std::int64_t VX_REF_NOTIFICATIONS_KEPT = 500;
// Longest texts of a song and of a comment, in bytes.
inline constexpr std::size_t VX_REF_SONG_NAME_MAX = 200;  // artist, title
inline constexpr std::size_t VX_REF_COVER_MAX = 1000;     // cover text (20 decimal fields)
inline constexpr std::size_t VX_REF_DESCRIPTION_MAX = 4000;
inline constexpr std::size_t VX_REF_COMMENT_MAX = 2000;

// The session a request was made in: its member and token, found live before the request's write.
struct VxRefRequestSession {
  std::int64_t mUser = 0;
  std::string mToken;
};

// A song as an upload (or the seeding) gives it.
struct VxRefNewSong {
  int mType = 0;               // 1 discovery, 2 remix
  std::int64_t mSongId = 0;    // the song's id within its album; 0: none (never "the same song")
  bool mListed = true;         // shown in the lists
  int mOriginType = 0;         // 0, or the type of the song it was made from
  std::int64_t mOriginId = 0;  // upload id of that song (0 with origin type 0)
  std::string mArtist, mTitle, mCover, mDescription;
  int mGenre = 0;       // 0 .. VX_GENRE_LAST
  int mRemixLevel = 0;  // 0 .. 100
};

class VxRefCommunity {
 public:
  VxRefCommunity(VxRefDatabase& aDb, VxRefAccounts& aAccounts, const VxRefServerConfig& aConfig,
                 const VxRefFileStore& aFiles);

  // ---- Endpoints: the checked request (POST data or GET path items) in, the answer out ----
  VxJson Check(const std::vector<std::string>& aItems);
  // aFile: the bytes of the upload's file part, none when it had none. aStored (when set) is called
  // once the file is stored, before the song's write: aFile is not read after it.
  VxJson Upload(const VxJson& aData, const std::string* aFile, const std::function<void()>& aStored = {});
  VxJson Edit(const VxJson& aData);
  VxJson List(const std::vector<std::string>& aItems);
  VxJson SongInfo(const std::vector<std::string>& aItems);
  VxJson Event(const VxJson& aData);
  VxJson Activity(const std::vector<std::string>& aItems);
  VxJson Notifications(const std::vector<std::string>& aItems);
  VxJson ClearNotifications(const VxJson& aData);
  VxJson Comment(const VxJson& aData);
  VxJson Comments(const std::vector<std::string>& aItems);
  VxJson Like(const VxJson& aData);
  VxJson Artists(const std::vector<std::string>& aItems);
  VxJson Follow(const VxJson& aData);
  VxJson Unfollow(const VxJson& aData);

  // The store's name of the song file with the public name aPublicName (a path below the public
  // folder, "community/discoveries/1/discovery_1"); nothing for another path or an unknown song file.
  std::optional<std::string> StoredSongFile(std::string_view aPublicName) const;
  // Removes the song files of the store that no song names, once older than
  // VxRefServerConfig::mOrphanFileAge; the number removed.
  std::size_t SweepSongFiles() const;

  // ---- The operations behind the endpoints, with the time given (the seeding uses them too) ----
  // Each runs in one transaction and refuses with VxRefFieldError (a value out of its range) or
  // VxRefRefused (a status of its own: an unknown song or member, a song id shared before, a damaged
  // song file); nothing is stored then. aSession (a request's; none for the seeding) is looked up again
  // inside the transaction, which refuses with VX_REF_NOT_SIGNED_IN when it ended meanwhile.
  // Checks the song file with the song blob reader, stores it and the song: the new upload id. With
  // aCountUpload the upload counts against the member's uploads per window (VX_REF_TRY_LATER beyond).
  // aStored (when set) is called once the file is stored: aFile is not read after it.
  std::int64_t AddSong(std::int64_t aUser, const VxRefNewSong& aSong, std::span<const std::uint8_t> aFile,
                       std::int64_t aTime, bool aCountUpload = false, const std::function<void()>& aStored = {},
                       const VxRefRequestSession* aSession = nullptr);
  // Counts a play unless the member played the song within VxRefServerConfig::mPlayWindowSeconds;
  // true when it was counted.
  bool AddPlay(std::int64_t aUser, int aType, std::int64_t aId, std::int64_t aTime,
               const VxRefRequestSession* aSession = nullptr);
  // On PostgreSQL: adds the plays of the play log to their songs' counters and the scores of the
  // members who own them (listed songs), the plays of kPlayLogSongsAtOnce songs in each write, under
  // an advisory lock that makes one process the summer at a time; the plays summed. A turn of the
  // server's (UnlessAnotherSums) sums for at most kPlayLogSumLongest and leaves the rest to the next.
  // Nothing on SQLite, where AddPlay counts at once.
  std::int64_t SumLoggedPlays(VxRefPlayLogTurn aTurn);
  static constexpr std::int64_t kPlayLogSongsAtOnce = 128;
  static constexpr std::chrono::seconds kPlayLogSumLongest{2};
  // Numbers the activity entries and notifications that wait for their number (VxRefFeedNumbering):
  // those of a process that stopped between a write's commit and their numbering.
  void NumberWaitingFeedEntries() { mFeedNumbering.NumberEveryWaitingEntry(); }
  // Adds the members' scores that wait in the score log (VxRefAddEveryLoggedScore).
  void AddWaitingScores() { VxRefAddEveryLoggedScore(mDb); }
  // Notifies the followers of every share whose followers are not all notified yet (VxRefNotifyFollowers):
  // those of a share whose writer gave up after its commit, or of a process that stopped in between.
  void NotifyWaitingFollowers() { VxRefNotifyFollowers(mDb, mFeedNumbering); }
  // Drops the counters of every kind whose window ended (VxRefCounter::DropEnded), by the windows' clock.
  void DropEndedCounters();
  // True when the like is new (a member likes a song once).
  bool AddLike(std::int64_t aUser, int aType, std::int64_t aId, std::int64_t aTime,
               const VxRefRequestSession* aSession = nullptr);
  // A comment counts in the song's "comments"; in its score only when it is the member's first on the
  // song. With aCountComment it counts against the member's comments per window (VX_REF_TRY_LATER beyond).
  std::int64_t AddComment(std::int64_t aUser, int aType, std::int64_t aId, const std::string& aText, std::int64_t aTime,
                          bool aCountComment = false, const VxRefRequestSession* aSession = nullptr);
  // True when the follow is new.
  bool AddFollow(std::int64_t aFollower, std::int64_t aFollowed, std::int64_t aTime,
                 const VxRefRequestSession* aSession = nullptr);

 private:
  std::int64_t Now() const;
  // After a share's write: the notifications of its followers (VxRefAnnounceShare's number), else the
  // numbers of its entries. The share is committed: a failure here is logged and leaves the followers
  // not notified yet to the share's row, which the server's turn (or the next start) goes on from.
  void NotifyFollowersOf(std::int64_t aAnnouncement);
  // The session of a request whose "user_id" and "token" (or first and last path items) name a live
  // one (of a read: its user id); VxRefRefused(VX_REF_NOT_SIGNED_IN) otherwise.
  VxRefRequestSession NeedSession(const VxJson& aData);
  std::int64_t NeedSession(const std::vector<std::string>& aItems);
  // Inside a request's unit of writing, last before its commit: the session is still live, and held
  // until the unit ends (VxRefAccounts::HoldSessionInTheWrite); VxRefRefused(VX_REF_NOT_SIGNED_IN)
  // otherwise. Then the seam of the tests between that check and the commit, with the request's name
  // aRequest (VxRefServerConfig::mBeforeCheckedCommit). Nothing without a session (the seeding).
  void NeedSessionStill(const VxRefRequestSession* aSession, std::string_view aRequest);
  // The seam of the tests between a request's check and its unit of writing
  // (VxRefServerConfig::mBeforeCheckedWrite).
  void BeforeWrite(std::string_view aRequest) const;
  // Counts a share against the member's uploads per window (the caller's write holds the lock);
  // VxRefTryLater beyond.
  void CountUpload(const std::string& aSubject, std::int64_t aTime);

  VxRefDatabase& mDb;
  VxRefAccounts& mAccounts;
  const VxRefServerConfig& mConfig;
  const VxRefFileStore& mFiles;
  const VxRefCounter mUploads;
  const VxRefCounter mComments;        // a member's comments
  const VxRefCounter mCommentsOnSong;  // a member's comments on one song
  VxRefWorkThreads mSongReads;         // song files read at once (VxRefServerConfig::mSongReadsAtOnce)
  VxRefFeedNumbering mFeedNumbering;
};
