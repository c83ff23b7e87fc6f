// Pieces of the community that its source files share: reading a song's row, raising a counter with
// the scores that follow from it, activity and notification entries, the song and artist records of
// the answers, and the ranks of the global chart and of the Top Artists list. Every function runs its
// statements on the connection it is given: the writer, whose lock the caller holds, or a reader (the
// functions that only read).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <utility>

#include "VxJsonText.h"
#include "VxRefBackEnd.h"

class VxRefConnection;
class VxRefDatabase;
class VxRefStatement;

// Song types.
inline constexpr int VX_REF_DISCOVERY = 1;
inline constexpr int VX_REF_REMIX = 2;

// What a song's counters weigh in its score (the schema's "score" column computes the same sum). The
// comments count in the score by their authors: each member who commented counts once.
inline constexpr std::int64_t VX_REF_SCORE_PLAY = 1;
inline constexpr std::int64_t VX_REF_SCORE_LIKE = 3;
inline constexpr std::int64_t VX_REF_SCORE_COMMENT = 4;  // per member who commented
inline constexpr std::int64_t VX_REF_SCORE_REMIX = 8;

// The counters that a write raises on a song: FirstComment raises the comments and the commenters at
// once (in one change of the song's row: a second change of it in the transaction would check its
// uploader's row once more, and wait for any session that holds that row).
enum class VxRefSongCounter { Plays, Likes, Comments, FirstComment, Remixes };

// The fields of a song's row that the writes need.
struct VxRefSongRow {
  int mType = 0;
  std::int64_t mId = 0;
  std::int64_t mUser = 0;
  bool mListed = false;
  std::int64_t mSongId = 0;
  int mOriginType = 0;
  std::int64_t mOriginId = 0;
  std::int64_t mOriginDisc = 0;
  std::int64_t mOriginRemix = 0;
  std::int64_t mScore = 0;
  std::string mSongfile;
};

// The next number of a kind (a new song's upload id, an activity entry, a notification), taken inside
// the caller's write; none is given twice. On SQLite from the kind's counter row, so that the numbers
// of one kind follow the order in which their writes commit. On PostgreSQL, whose writers run side by
// side, a song's from a sequence of its type; an activity entry or a notification is written with a
// number that waits (below 0, which no list shows), and VxRefFeedNumbering numbers it after the
// commit, in the order of those numberings: a client that saw an entry never misses one below it
// that commits later.
enum class VxRefNumbered { Discoveries, Remixes, Activity, Notifications };
// The counter row of a kind (SQLite) and the next number of its sequence (PostgreSQL).
struct VxRefNumberSource {
  const char* mCounter;
  const char* mNextOfSequence;
};
VxRefNumberSource VxRefSourceOf(VxRefNumbered aKind);
std::int64_t VxRefTakeNumber(VxRefDatabase& aDb, VxRefNumbered aKind);
// The next aCount numbers of a kind at once (aCount > 0): the last of them; they are the aCount up to it.
// (SQLite; PostgreSQL takes one at a time.)
std::int64_t VxRefTakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount);
// The numbering of the activity entries and notifications that wait for their number, on PostgreSQL
// (nothing on SQLite): one per process. After a write that added entries (the caller holds no turn),
// NumberNewEntries returns once a numbering that began after the call has ended, which numbered the
// entries of this thread's writes since its last call, and then trims the oldest notifications of
// their recipients beyond VX_REF_NOTIFICATIONS_KEPT. A numbering takes the entries that the writers of
// the process handed over until it began, gives them their numbers in a transaction of its own under
// a lock of the database (VX_REF_FEED_NUMBERS_LOCK), and trims the activity to VX_REF_ACTIVITY_KEPT;
// the numberings pass one after the other across the processes, and a process runs one at a time for
// all its writers that wait: the more writers, the more entries one numbering takes. A numbering waits
// for that lock and for rows at most VX_REF_AFTER_COMMIT_LOCK_WAIT: one held up longer leaves its
// entries waiting, and from then on the process's writers hand their entries over and return at once,
// until the server's turn has numbered them. Inside a request a writer waits for a numbering, and a
// numbering for its locks, until the request's deadline at most (VxRefDatabase::RequestDeadline): then
// its entries wait for the next numbering of the process, or the turn's. NumberEveryWaitingEntry (the
// turn) numbers every entry that waits, of any process: those that a stopped process, a numbering that
// failed or one held up left.
class VxRefFeedNumbering {
 public:
  explicit VxRefFeedNumbering(VxRefDatabase& aDb) : mDb(aDb) {}
  void NumberNewEntries();
  void NumberEveryWaitingEntry();
  // VxRefTrimNotificationsOfEach with the members whose turns this process found held.
  void TrimNotificationsOfEach(const std::set<std::int64_t>& aMembers);

 private:
  VxRefDatabase& mDb;
  VxRefFeedNumberingState mState;
};
inline constexpr std::int64_t VX_REF_FEED_NUMBERS_LOCK = 0x5678466565644e6f;
// The longest that the work which a request does after its write's commit waits for a lock (the
// numbering of its entries, the rows of a trim of a member's notifications), and never beyond the
// request's deadline: what it cannot do within that is left to the server's turn (the numbering) or to
// the member's next trim, so that a lock that another session holds holds no worker for longer.
inline constexpr std::chrono::milliseconds VX_REF_AFTER_COMMIT_LOCK_WAIT{1000};
// The counter of the songs of a type.
VxRefNumbered VxRefSongsOfType(int aType);

std::optional<VxRefSongRow> VxRefFindSong(VxRefConnection& aDb, int aType, std::int64_t aId);
bool VxRefMemberExists(VxRefConnection& aDb, std::int64_t aUser);

// Raises a counter of the song by one; its score follows, and so does its uploader's score while the
// song is listed (on PostgreSQL after the commit, VxRefAddNewScores).
void VxRefCountOnSong(VxRefDatabase& aDb, const VxRefSongRow& aSong, VxRefSongCounter aCounter);
// On PostgreSQL the members' scores that a write raised are logged in it (table score_log, made at the
// community's start, VxRefBackEnd::MakeAfterCommitTables) and added to the members after its commit:
// VxRefAddNewScores adds those of this thread's writes since its last call (the caller holds no turn;
// a failure is logged), and VxRefAddEveryLoggedScore (the server's turn) all that wait. Neither waits
// for a member's row: the scores of a member whose row another transaction holds stay logged for the
// next turn, so that a row held for long holds no writer. Nothing on SQLite, whose writes raise the
// scores themselves.
void VxRefAddNewScores(VxRefDatabase& aDb);
void VxRefAddEveryLoggedScore(VxRefDatabase& aDb);
// Makes an unlisted song listed (shown from aTime on): its uploader's song count and score take it in.
void VxRefListSong(VxRefDatabase& aDb, const VxRefSongRow& aSong, std::int64_t aTime);

// An activity entry (a share, or a comment when aComment > 0); the oldest beyond VX_REF_ACTIVITY_KEPT go.
void VxRefAddActivity(VxRefDatabase& aDb, std::int64_t aUser, std::int64_t aTime, std::int64_t aComment, int aType,
                      std::int64_t aId);
// A notification to aRecipient (none to the actor themselves); the recipient's oldest beyond
// VX_REF_NOTIFICATIONS_KEPT go (on PostgreSQL after the commit, VxRefFeedNumbering).
void VxRefNotify(VxRefDatabase& aDb, std::int64_t aRecipient, std::int64_t aActor, std::int64_t aTime, int aKind,
                 std::int64_t aComment, int aType, std::int64_t aId);
// Deletes aRecipient's oldest notifications beyond VX_REF_NOTIFICATIONS_KEPT, under the turn of the
// member's notifications (VxRefBackEnd::TurnsOfMembersNotifications): those that wait for their number
// count as the newest, and only numbered ones go. A share's step trims its followers' likewise, those
// whose turn is free at once and the others after the step.
void VxRefTrimNotifications(VxRefDatabase& aDb, std::int64_t aRecipient);
// The trims of aMembers after a write (VxRefTrimNotifications), each in a transaction of its own, so
// that none waits for a turn while it holds another. A trim waits for its member's turn, and for rows,
// at most VX_REF_AFTER_COMMIT_LOCK_WAIT (the other trims of the member hold it for a moment): one held
// up longer passes over the member and puts it among aState's held turns, whose trims take the turn
// only when it is free at once (and then no longer count it held). Inside a request the trims end by
// its deadline (those left are passed over, counted held by none). A trim that fails is logged. What
// is passed over (or what a crash of the database lost) comes with the member's next trim.
void VxRefTrimNotificationsOfEach(VxRefDatabase& aDb, const std::set<std::int64_t>& aMembers,
                                  VxRefFeedNumberingState& aState);
// Deletes every notification of aMember, under the turn of the member's notifications, so that it never
// meets a trim of that member's notifications in the opposite order.
void VxRefClearNotifications(VxRefDatabase& aDb, std::int64_t aMember);
// A share: the activity entry and, for a remix, a notification to the uploader of the song it was made
// from; the notifications of the uploader's followers are written after the share's transaction
// (VxRefNotifyFollowers with the number returned, 0 when the uploader has no follower), so that a
// member with many followers holds other writes no longer than a short step at a time.
std::int64_t VxRefAnnounceShare(VxRefDatabase& aDb, const VxRefSongRow& aSong, std::int64_t aTime);
// Writes the followers' notifications of the share aAnnouncement (every share whose followers are not
// all notified yet when 0), in steps of a few milliseconds, each a transaction of its own (under the
// writer's lock on SQLite, which the caller does not hold; on PostgreSQL one of
// VxRefTransactionKind::AfterCommit with the share's row locked), whose entries aNumbering numbers
// after it. Inside a request the steps wait for locks until the request's deadline at most, and after
// it each step waits for none (VxRefDatabase::Write). A share that a stop cut short, or whose writer
// gave up (VxRefDatabaseError from here), goes on from its last step.
void VxRefNotifyFollowers(VxRefDatabase& aDb, VxRefFeedNumbering& aNumbering, std::int64_t aAnnouncement = 0);

// The columns of a song record (after "SELECT ") and the joins that give them (after "FROM songs s").
extern const char* const VX_REF_SONG_COLUMNS;
extern const char* const VX_REF_SONG_JOINS;
// The song record of the current row of a statement that selected VX_REF_SONG_COLUMNS.
VxJson VxRefSongRecord(const VxRefStatement& aRow);

// The artist record of the current row of a statement that selected VX_REF_ARTIST_COLUMNS.
extern const char* const VX_REF_ARTIST_COLUMNS;
VxJson VxRefArtistRecord(const VxRefStatement& aRow);

// Positions in the global chart, 1 .. 2 x VX_REF_SONG_LIST_ROWS: the first VX_REF_SONG_LIST_ROWS listed
// discoveries and remixes, each half by score (then newest first), merged by score with the
// discoveries first among equal scores, as the program merges the two halves. Keyed by (type, id).
std::map<std::pair<int, std::int64_t>, std::int64_t> VxRefGlobalChartRanks(VxRefConnection& aDb);
// Positions in the Top Artists list (1 .. VX_REF_ARTIST_LIST_ROWS), keyed by user id.
std::map<std::int64_t, std::int64_t> VxRefTopArtistRanks(VxRefConnection& aDb);
// The ORDER BY of the Top Artists list.
extern const char* const VX_REF_TOP_ARTIST_ORDER;
// The ORDER BY of a chart half.
extern const char* const VX_REF_CHART_ORDER;
// Parts of the song lists' statements (VxRefCommunityLists.cpp; ?3 is the member): the orders of the
// newest and the most liked, the suggested songs' conditions (not the member's own, not liked by
// the member; not by an artist the member follows), and the members suggested to follow (?1).
extern const char* const VX_REF_LATEST_ORDER;
extern const char* const VX_REF_MOST_LIKED_ORDER;
extern const char* const VX_REF_SUGGESTED_WHERE;
extern const char* const VX_REF_NOT_FOLLOWED_WHERE;
extern const char* const VX_REF_SUGGESTED_ARTISTS_WHERE;
// The statement of one followed artist's songs in the chart's order that the member did not like:
// ?1 artist, ?2 type, ?3 genre (aGenre), ?4 member, ?5 .. ?7 the score, time and id to go on after
// (aAfter), ?8 rows.
std::string VxRefFollowedArtistSongsText(bool aGenre, bool aAfter);
// The statements of the followed artists' part of the suggested songs on PostgreSQL, with the
// parameters of a song list (?1 type, ?2 genre when aGenre, ?3 member, ?6 rows): the score, time and
// id that the page lies at or above (no row when the artists have less than a page in all, or too few
// songs each to tell), and the page's song records in the chart's order, at or above the bound ?7 ..
// ?9 when aBounded.
std::string VxRefFollowedArtistsBoundText(bool aGenre);
// The songs of the artists aMember follows of the type aType (and the genre aGenre unless
// VX_GENRE_ALL), in the chart's order, at most aRows: the id of each (VxRefCommunityLists.cpp).
std::vector<std::int64_t> VxRefFollowedArtistsSongs(VxRefConnection& aReader, std::int64_t aMember, int aType,
                                                    std::int64_t aGenre, std::int64_t aRows);
std::string VxRefFollowedArtistsPageText(bool aGenre, bool aBounded);
