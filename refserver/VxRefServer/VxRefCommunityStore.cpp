#include "VxRefCommunityStore.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRefCommunity.h"
#include "VxRefDatabase.h"

const char* const VX_REF_SONG_COLUMNS =
    "s.type, s.id, s.cover, s.artist, s.title, u.avatar, s.user_id, u.display_name, s.upload_time, s.listed, "
    "s.plays, s.likes, s.comments, s.remixes, s.description, s.origin_disc_id, d.cover, d.artist, d.title, "
    "s.origin_remix_id, r.cover, r.artist, r.title, s.songfile, s.genre, s.score";
const char* const VX_REF_SONG_JOINS =
    " JOIN users u ON u.id = s.user_id"
    " LEFT JOIN songs d ON d.type = 1 AND d.id = s.origin_disc_id"
    " LEFT JOIN songs r ON r.type = 2 AND r.id = s.origin_remix_id ";
const char* const VX_REF_ARTIST_COLUMNS =
    "id, display_name, avatar, bio, register_time, followers, score, discoveries, remixes";
const char* const VX_REF_TOP_ARTIST_ORDER = " ORDER BY score DESC, followers DESC, register_time, id ";
const char* const VX_REF_CHART_ORDER = " ORDER BY s.score DESC, s.upload_time DESC, s.id DESC ";

namespace {

// The counter row of a kind (SQLite) and the next number of its sequence (PostgreSQL).
struct NumberSource {
  const char* mCounter;
  const char* mNextOfSequence;
};

NumberSource SourceOf(VxRefNumbered aKind) {
  switch (aKind) {
    case VxRefNumbered::Discoveries:
      break;
    case VxRefNumbered::Remixes:
      return {"remixes", "nextval('remix_numbers')"};
    case VxRefNumbered::Activity:
      return {"activity", "-nextval('pending_feed_numbers')"};
    case VxRefNumbered::Notifications:
      return {"notifications", "-nextval('pending_feed_numbers')"};
  }
  return {"discoveries", "nextval('discovery_numbers')"};
}

}  // namespace

std::int64_t VxRefTakeNumber(VxRefDatabase& aDb, VxRefNumbered aKind) { return VxRefTakeNumbers(aDb, aKind, 1); }

std::int64_t VxRefTakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) {
  const NumberSource source = SourceOf(aKind);
  if (aDb.IsPostgres()) {
    if (aCount != 1) throw VxRefDatabaseError("numbers of PostgreSQL are taken one at a time");
    VxRefStatement take(aDb, std::string("SELECT ") + source.mNextOfSequence);
    if (!take.Step()) throw VxRefDatabaseError("no number was taken for " + std::string(source.mCounter));
    return take.Int(0);
  }
  VxRefStatement take(aDb,
                      "INSERT INTO id_counters (name, last) VALUES (?1, ?2) "
                      "ON CONFLICT (name) DO UPDATE SET last = id_counters.last + ?2 RETURNING last");
  take.Bind(1, source.mCounter).Bind(2, aCount);
  if (!take.Step()) throw VxRefDatabaseError("no number was taken from the counter " + std::string(source.mCounter));
  return take.Int(0);
}

namespace {

// The activity entries and notifications that this thread's writes added with a number that waits
// (PostgreSQL), and the members those notifications went to, until VxRefFeedNumbering takes them. A
// write run again may leave the numbers of a try that was rolled back: nothing has them, and the
// numbering passes them by.
struct NewFeedEntries {
  std::vector<std::int64_t> mActivity;
  std::vector<std::int64_t> mNotifications;
  std::set<std::int64_t> mRecipients;
};
thread_local NewFeedEntries tNewFeedEntries;

// The statement that gives the entries of aTable whose waiting numbers aWaiting names (all that wait
// when it is empty) the next numbers of aSequence, in the order in which they were written.
std::string NumberingOf(const char* aTable, const char* aSequence, const std::vector<std::int64_t>& aWaiting,
                        bool aEvery) {
  std::string waiting = aEvery ? "id < 0" : "id = ANY('{";
  if (!aEvery) {
    for (std::size_t i = 0; i < aWaiting.size(); ++i) waiting += (i > 0 ? "," : "") + std::to_string(aWaiting[i]);
    waiting += "}'::bigint[])";
  }
  return std::string("UPDATE ") + aTable + " SET id = numbered.id FROM (SELECT waiting.id AS pending, nextval('" +
         aSequence + "') AS id FROM (SELECT id FROM " + aTable + " WHERE " + waiting +
         " ORDER BY id DESC) AS waiting) AS numbered WHERE " + aTable + ".id = numbered.pending; ";
}

// One round trip: the turn of the numbers, the entries numbered, the oldest activity beyond the kept
// trimmed, the commit. READ COMMITTED, so that each statement sees what the writers committed before
// it, the turn's holder before this one included. False when it failed (logged).
bool RunNumbering(VxRefDatabase& aDb, const std::vector<std::int64_t>& aActivity,
                  const std::vector<std::int64_t>& aNotifications, bool aEvery) {
  std::string numbering = "BEGIN ISOLATION LEVEL READ COMMITTED; SELECT pg_advisory_xact_lock(" +
                          std::to_string(VX_REF_FEED_NUMBERS_LOCK) + "); ";
  if (aEvery || !aActivity.empty()) {
    numbering += NumberingOf("activity", "activity_numbers", aActivity, aEvery);
    numbering += "DELETE FROM activity WHERE id > 0 AND id <= (SELECT MAX(id) FROM activity) - " +
                 std::to_string(VX_REF_ACTIVITY_KEPT) + "; ";
  }
  if (aEvery || !aNotifications.empty()) {
    numbering += NumberingOf("notifications", "notification_numbers", aNotifications, aEvery);
  }
  numbering += "COMMIT";
  try {
    const VxRefWriteTurn turn = aDb.Lock();
    aDb.Exec(numbering);
    return true;
  } catch (const VxRefDatabaseError& e) {
    // The writes themselves are committed: their entries wait for the next numbering (of any writer,
    // or of the play log's turn).
    LogError(std::string("The new activity entries and notifications were not numbered: ") + e.what(), 29340716,
             "SERVER");
    return false;
  }
}

}  // namespace

void VxRefFeedNumbering::NumberNewEntries() {
  if (!mDb.IsPostgres()) return;
  NewFeedEntries mine = std::exchange(tNewFeedEntries, {});
  if (mine.mActivity.empty() && mine.mNotifications.empty()) return;
  {
    std::unique_lock lock(mLock);
    mActivity.insert(mActivity.end(), mine.mActivity.begin(), mine.mActivity.end());
    mNotifications.insert(mNotifications.end(), mine.mNotifications.begin(), mine.mNotifications.end());
    // A numbering that runs now took what waited before: the next one.
    const std::int64_t wanted = mBegun + 1;
    while (mDone < wanted) {
      if (mRunning) {
        mEnded.wait(lock);
        continue;
      }
      mRunning = true;
      const std::int64_t numbering = ++mBegun;
      std::vector<std::int64_t> activity = std::exchange(mActivity, {});
      std::vector<std::int64_t> notifications = std::exchange(mNotifications, {});
      lock.unlock();
      const bool numbered = RunNumbering(mDb, activity, notifications, false);
      lock.lock();
      if (!numbered) {
        mActivity.insert(mActivity.end(), activity.begin(), activity.end());
        mNotifications.insert(mNotifications.end(), notifications.begin(), notifications.end());
      }
      mDone = numbering;
      mRunning = false;
      mEnded.notify_all();
    }
  }
  // The recipients' oldest notifications beyond the kept go after the write, each member in a
  // transaction of its own (a trim inside the write would read every notification of the member
  // there). A trim that a crash of the database lost comes again with the member's next notification.
  for (const std::int64_t recipient : mine.mRecipients) {
    try {
      const VxRefWriteTurn turn = mDb.Lock();
      VxRefTransaction transaction(mDb, VxRefTransactionKind::Redone);
      VxRefTrimNotifications(mDb, recipient);
      transaction.Commit();
    } catch (const VxRefDatabaseError& e) {
      LogError(std::string("The oldest notifications of a member were not trimmed: ") + e.what(), 29340717, "SERVER");
    }
  }
}

void VxRefFeedNumbering::NumberEveryWaitingEntry() {
  if (mDb.IsPostgres()) RunNumbering(mDb, {}, {}, true);
}

VxRefNumbered VxRefSongsOfType(int aType) {
  return aType == VX_REF_DISCOVERY ? VxRefNumbered::Discoveries : VxRefNumbered::Remixes;
}

std::optional<VxRefSongRow> VxRefFindSong(VxRefConnection& aDb, int aType, std::int64_t aId) {
  VxRefStatement find(aDb,
                      "SELECT user_id, listed, song_id, origin_type, origin_id, origin_disc_id, origin_remix_id, "
                      "score, songfile FROM songs WHERE type = ?1 AND id = ?2");
  find.Bind(1, aType).Bind(2, aId);
  if (!find.Step()) return std::nullopt;
  VxRefSongRow row;
  row.mType = aType;
  row.mId = aId;
  row.mUser = find.Int(0);
  row.mListed = find.Int(1) != 0;
  row.mSongId = find.Int(2);
  row.mOriginType = static_cast<int>(find.Int(3));
  row.mOriginId = find.Int(4);
  row.mOriginDisc = find.Int(5);
  row.mOriginRemix = find.Int(6);
  row.mScore = find.Int(7);
  row.mSongfile = find.Text(8);
  return row;
}

bool VxRefMemberExists(VxRefConnection& aDb, std::int64_t aUser) {
  VxRefStatement find(aDb, "SELECT 1 FROM users WHERE id = ?1");
  find.Bind(1, aUser);
  return find.Step();
}

namespace {

// The rows of score_log that this thread's writes added (PostgreSQL), until VxRefAddNewScores takes
// them (a try that was rolled back may leave some that nothing has).
thread_local std::vector<std::int64_t> tNewScores;

// Raises a member's score by aPoints: on PostgreSQL through a row of score_log, added to the member
// after the commit. (Each raise in the write would read and write the member's row there, and every
// two writes that raise members near each other would meet in SERIALIZABLE's checks.)
void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) {
  if (aDb.IsPostgres()) {
    VxRefStatement log(aDb, "INSERT INTO score_log (user_id, points) VALUES (?1, ?2) RETURNING id");
    log.Bind(1, aMember).Bind(2, aPoints);
    tNewScores.push_back(VxRefInsertedId(log));
    return;
  }
  VxRefStatement member(aDb, "UPDATE users SET score = score + ?1 WHERE id = ?2");
  member.Bind(1, aPoints).Bind(2, aMember).Run();
}

}  // namespace

void VxRefCountOnSong(VxRefDatabase& aDb, const VxRefSongRow& aSong, VxRefSongCounter aCounter) {
  // The column is chosen among constant statements; nothing of a request reaches the text.
  const char* raise = nullptr;
  std::int64_t weight = 0;
  switch (aCounter) {
    case VxRefSongCounter::Plays:
      raise = "UPDATE songs SET plays = plays + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_PLAY;
      break;
    case VxRefSongCounter::Likes:
      raise = "UPDATE songs SET likes = likes + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_LIKE;
      break;
    case VxRefSongCounter::Comments:
      raise = "UPDATE songs SET comments = comments + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      break;
    case VxRefSongCounter::Commenters:
      raise = "UPDATE songs SET commenters = commenters + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_COMMENT;
      break;
    case VxRefSongCounter::Remixes:
      raise = "UPDATE songs SET remixes = remixes + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_REMIX;
      break;
  }
  // Whether the song is listed as the raise found it (a READ COMMITTED write may have read the song
  // before another listed it).
  VxRefStatement song(aDb, raise);
  song.Bind(1, aSong.mType).Bind(2, aSong.mId);
  const bool listed = song.Step() ? song.Int(0) != 0 : aSong.mListed;
  song.Run();
  if (listed && weight != 0) RaiseMemberScore(aDb, aSong.mUser, weight);
}

void VxRefEnsureScoreLogTable(VxRefDatabase& aDb) {
  aDb.MakeSchema(
      "CREATE TABLE IF NOT EXISTS score_log (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, user_id BIGINT NOT "
      "NULL, points BIGINT NOT NULL)");
}

void VxRefAddNewScores(VxRefDatabase& aDb) {
  if (!aDb.IsPostgres()) return;
  // Each addition in a transaction of its own, which holds one member's row: two that raise the same
  // members in another order never wait for each other. A crash of the database may lose an addition,
  // never the log row it took: that waits for the server's turn (VxRefAddEveryLoggedScore).
  for (const std::int64_t logged : std::exchange(tNewScores, {})) {
    try {
      const VxRefWriteTurn turn = aDb.Lock();
      VxRefTransaction transaction(aDb, VxRefTransactionKind::Redone);
      VxRefStatement add(
          aDb,
          "WITH taken AS (DELETE FROM score_log WHERE id = ?1 RETURNING user_id, points) "
          "UPDATE users SET score = users.score + taken.points FROM taken WHERE users.id = taken.user_id");
      add.Bind(1, logged).Run();
      transaction.Commit();
    } catch (const VxRefDatabaseError& e) {
      LogError(std::string("A member's new score waits for the server's turn: ") + e.what(), 29340718, "SERVER");
    }
  }
}

void VxRefAddEveryLoggedScore(VxRefDatabase& aDb) {
  if (!aDb.IsPostgres()) return;
  const VxRefWriteTurn turn = aDb.Lock();
  aDb.Exec(
      "WITH taken AS (DELETE FROM score_log RETURNING user_id, points), owned AS (SELECT user_id, SUM(points) AS "
      "points FROM taken GROUP BY user_id) UPDATE users SET score = users.score + owned.points FROM owned WHERE "
      "users.id = owned.user_id");
}

void VxRefListSong(VxRefDatabase& aDb, const VxRefSongRow& aSong, std::int64_t aTime) {
  if (aSong.mListed) return;
  VxRefStatement list(aDb, "UPDATE songs SET listed = 1, upload_time = ?1 WHERE type = ?2 AND id = ?3");
  list.Bind(1, aTime).Bind(2, aSong.mType).Bind(3, aSong.mId).Run();
  VxRefStatement member(aDb, aSong.mType == VX_REF_DISCOVERY
                                 ? "UPDATE users SET discoveries = discoveries + 1, score = score + ?1 WHERE id = ?2"
                                 : "UPDATE users SET remixes = remixes + 1, score = score + ?1 WHERE id = ?2");
  member.Bind(1, aSong.mScore).Bind(2, aSong.mUser).Run();
}

namespace {

// The new entry's id in an insert of an activity entry or a notification: on PostgreSQL a number that
// waits for the commit, taken in the insert itself; on SQLite the parameter aParameter (VxRefTakeNumber).
std::string NewFeedEntryId(const VxRefDatabase& aDb, const char* aParameter) {
  return aDb.IsPostgres() ? SourceOf(VxRefNumbered::Activity).mNextOfSequence : aParameter;
}

}  // namespace

void VxRefAddActivity(VxRefDatabase& aDb, std::int64_t aUser, std::int64_t aTime, std::int64_t aComment, int aType,
                      std::int64_t aId) {
  VxRefStatement add(aDb,
                     "INSERT INTO activity (user_id, time, comment_id, song_type, song, id) VALUES (?1, ?2, ?3, "
                     "?4, ?5, " +
                         NewFeedEntryId(aDb, "?6") + ")" + (aDb.IsPostgres() ? " RETURNING id" : ""));
  add.Bind(1, aUser).Bind(2, aTime);
  aComment > 0 ? add.Bind(3, aComment) : add.BindNull(3);
  add.Bind(4, aType).Bind(5, aId);
  // On PostgreSQL the entries waiting for their number are numbered, and the oldest trimmed, after the
  // commit (VxRefFeedNumbering).
  if (aDb.IsPostgres()) {
    tNewFeedEntries.mActivity.push_back(VxRefInsertedId(add));
    return;
  }
  const std::int64_t entry = VxRefTakeNumber(aDb, VxRefNumbered::Activity);
  add.Bind(6, entry).Run();
  VxRefStatement trim(aDb, "DELETE FROM activity WHERE id <= ?1");
  trim.Bind(1, entry - VX_REF_ACTIVITY_KEPT).Run();
}

void VxRefNotify(VxRefDatabase& aDb, std::int64_t aRecipient, std::int64_t aActor, std::int64_t aTime, int aKind,
                 std::int64_t aComment, int aType, std::int64_t aId) {
  if (aRecipient == aActor) return;
  VxRefStatement add(aDb,
                     "INSERT INTO notifications (user_id, action_user_id, time, notif_type, comment_id, song_type, "
                     "song, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, " +
                         NewFeedEntryId(aDb, "?8") + ")" + (aDb.IsPostgres() ? " RETURNING id" : ""));
  add.Bind(1, aRecipient).Bind(2, aActor).Bind(3, aTime).Bind(4, aKind);
  aComment > 0 ? add.Bind(5, aComment) : add.BindNull(5);
  add.Bind(6, aType).Bind(7, aId);
  // On PostgreSQL the recipient's oldest go after the commit, with the numbering (VxRefFeedNumbering).
  if (aDb.IsPostgres()) {
    tNewFeedEntries.mNotifications.push_back(VxRefInsertedId(add));
    tNewFeedEntries.mRecipients.insert(aRecipient);
    return;
  }
  add.Bind(8, VxRefTakeNumber(aDb, VxRefNumbered::Notifications)).Run();
  VxRefTrimNotifications(aDb, aRecipient);
}

void VxRefTrimNotifications(VxRefDatabase& aDb, std::int64_t aRecipient) {
  VxRefStatement trim(aDb,
                      "DELETE FROM notifications WHERE user_id = ?1 AND id > 0 AND id <= (SELECT id FROM notifications "
                      "WHERE user_id = ?1 AND id > 0 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
  trim.Bind(1, aRecipient).Bind(2, VX_REF_NOTIFICATIONS_KEPT).Run();
}

namespace {

// The notifications of a share for aFollowers (the sharer's followers above aFrom, ascending), as
// VxRefNotify would write them one after the other (numbers in the followers' order, each member's
// newest kept), in three statements however many they are.
void NotifyFollowersBetween(VxRefDatabase& aDb, std::int64_t aSharer, std::int64_t aFrom,
                            const std::vector<std::int64_t>& aFollowers, std::int64_t aTime, int aKind, int aType,
                            std::int64_t aSong) {
  const auto notified = static_cast<std::int64_t>(std::count_if(
      aFollowers.begin(), aFollowers.end(), [&](std::int64_t aFollower) { return aFollower != aSharer; }));
  if (notified == 0) return;
  // Numbers in the followers' order; on PostgreSQL numbers that wait for the commit (VxRefTakeNumber).
  const bool waiting = aDb.IsPostgres();
  VxRefStatement add(aDb, std::string("INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, "
                                      "song_type, song) SELECT ") +
                              NewFeedEntryId(aDb, "?8 + ROW_NUMBER() OVER (ORDER BY follower_id)") +
                              ", follower_id, ?1, ?2, ?3, ?4, ?5 FROM (SELECT follower_id FROM follows "
                              "WHERE followed_id = ?1 AND follower_id > ?6 AND follower_id <= ?7 "
                              "AND follower_id <> ?1 ORDER BY follower_id) AS notified" +
                              (waiting ? " RETURNING id" : ""));
  add.Bind(1, aSharer).Bind(2, aTime).Bind(3, aKind).Bind(4, aType).Bind(5, aSong).Bind(6, aFrom);
  add.Bind(7, aFollowers.back());
  std::int64_t added = 0;
  if (waiting) {
    for (; add.Step(); ++added) tNewFeedEntries.mNotifications.push_back(add.Int(0));
  } else {
    add.Bind(8, VxRefTakeNumbers(aDb, VxRefNumbered::Notifications, notified) - notified).Run();
    added = aDb.Changes();
  }
  // A step sees each statement's own moment on PostgreSQL (VxRefTransactionKind::AfterCommit): a follow
  // or an unfollow in between makes it run again.
  if (added != notified) throw VxRefDatabaseConflict("the followers of a share changed within its step");
  VxRefStatement trim(aDb,
                      "DELETE FROM notifications WHERE id IN (SELECT id FROM (SELECT n.id, ROW_NUMBER() OVER "
                      "(PARTITION BY n.user_id ORDER BY n.id DESC) AS place FROM notifications n JOIN follows f "
                      "ON f.follower_id = n.user_id WHERE n.id > 0 AND f.followed_id = ?1 AND f.follower_id > ?2 "
                      "AND f.follower_id <= ?3 AND f.follower_id <> ?1) AS ranked WHERE place > ?4)");
  trim.Bind(1, aSharer).Bind(2, aFrom).Bind(3, aFollowers.back()).Bind(4, VX_REF_NOTIFICATIONS_KEPT).Run();
}

}  // namespace

std::int64_t VxRefAnnounceShare(VxRefDatabase& aDb, const VxRefSongRow& aSong, std::int64_t aTime) {
  VxRefAddActivity(aDb, aSong.mUser, aTime, 0, aSong.mType, aSong.mId);
  const int kind = aSong.mType == VX_REF_DISCOVERY ? VX_NOTIFY_DISCOVERY : VX_NOTIFY_REMIX;
  // The uploader of the song a remix was made from hears of it once: as a follower, or else here.
  if (aSong.mType == VX_REF_REMIX && aSong.mOriginId > 0) {
    if (const std::optional<VxRefSongRow> origin = VxRefFindSong(aDb, aSong.mOriginType, aSong.mOriginId)) {
      VxRefStatement follows(aDb, "SELECT 1 FROM follows WHERE follower_id = ?1 AND followed_id = ?2");
      follows.Bind(1, origin->mUser).Bind(2, aSong.mUser);
      if (!follows.Step()) VxRefNotify(aDb, origin->mUser, aSong.mUser, aTime, kind, 0, aSong.mType, aSong.mId);
    }
  }
  {
    VxRefStatement followed(aDb, "SELECT 1 FROM follows WHERE followed_id = ?1 LIMIT 1");
    followed.Bind(1, aSong.mUser);
    if (!followed.Step()) return 0;
  }
  VxRefStatement pending(aDb,
                         "INSERT INTO share_followers (user_id, time, notif_type, song_type, song) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id");
  pending.Bind(1, aSong.mUser).Bind(2, aTime).Bind(3, kind).Bind(4, aSong.mType).Bind(5, aSong.mId);
  return VxRefInsertedId(pending);
}

void VxRefNotifyFollowers(VxRefDatabase& aDb, VxRefFeedNumbering& aNumbering, std::int64_t aAnnouncement) {
  // A step holds the writer's lock about this long; the followers are taken a few at a time, and the
  // writes that waited meanwhile go before the next step.
  constexpr auto kStep = std::chrono::milliseconds(5);
  constexpr std::int64_t kFollowersAtOnce = 32;
  for (bool first = true;; first = false) {
    if (!first) aDb.LetWaitingWritersGo();
    const bool goOn = aDb.Write(
        [&](VxRefTransaction& aTransaction) {
          // The share's row is locked for the step: a second run of its followers waits, then goes on from
          // where this one left them.
          VxRefStatement share(
              aDb, std::string(aAnnouncement > 0 ? "SELECT id, user_id, time, notif_type, song_type, song, "
                                                   "after_follower FROM share_followers WHERE id = ?1"
                                                 : "SELECT id, user_id, time, notif_type, song_type, song, "
                                                   "after_follower FROM share_followers ORDER BY id LIMIT 1") +
                       (aDb.IsPostgres() ? " FOR UPDATE" : ""));
          if (aAnnouncement > 0) share.Bind(1, aAnnouncement);
          if (!share.Step()) return false;
          const std::int64_t id = share.Int(0);
          const std::int64_t sharer = share.Int(1);
          const std::int64_t time = share.Int(2);
          const int kind = static_cast<int>(share.Int(3));
          const int type = static_cast<int>(share.Int(4));
          const std::int64_t song = share.Int(5);
          std::optional<std::int64_t> after;
          if (!share.IsNull(6)) after = share.Int(6);
          const auto stepEnds = std::chrono::steady_clock::now() + kStep;
          bool done = false;
          while (!done && std::chrono::steady_clock::now() < stepEnds) {
            const std::int64_t from = after.value_or(std::numeric_limits<std::int64_t>::min());
            std::vector<std::int64_t> followers;
            {
              VxRefStatement next(aDb,
                                  "SELECT follower_id FROM follows WHERE followed_id = ?1 AND follower_id > ?2 "
                                  "ORDER BY follower_id LIMIT ?3");
              next.Bind(1, sharer).Bind(2, from).Bind(3, kFollowersAtOnce);
              while (next.Step()) followers.push_back(next.Int(0));
            }
            if (!followers.empty()) {
              NotifyFollowersBetween(aDb, sharer, from, followers, time, kind, type, song);
              after = followers.back();
            }
            done = static_cast<std::int64_t>(followers.size()) < kFollowersAtOnce;
          }
          if (done) {
            VxRefStatement(aDb, "DELETE FROM share_followers WHERE id = ?1").Bind(1, id).Run();
          } else {
            VxRefStatement(aDb, "UPDATE share_followers SET after_follower = ?1 WHERE id = ?2")
                .Bind(1, *after)
                .Bind(2, id)
                .Run();
          }
          aTransaction.Commit();
          return !(done && aAnnouncement > 0);
        },
        VxRefTransactionKind::AfterCommit);
    aNumbering.NumberNewEntries();
    if (!goOn) return;
  }
}

VxJson VxRefSongRecord(const VxRefStatement& aRow) {
  VxJson song = VxJson::object();
  song["type"] = aRow.Int(0);
  song["id"] = aRow.Int(1);
  song["cover"] = aRow.Text(2);
  song["artist"] = aRow.Text(3);
  song["title"] = aRow.Text(4);
  song["avatar"] = aRow.Text(5);
  song["user_id"] = aRow.Int(6);
  song["display_name"] = aRow.Text(7);
  song["upload_time"] = aRow.Int(8);
  song["listed"] = aRow.Int(9);
  song["plays"] = aRow.Int(10);
  song["likes"] = aRow.Int(11);
  song["comments"] = aRow.Int(12);
  song["remixes"] = aRow.Int(13);
  song["song_desc"] = aRow.Text(14);
  // An origin that is not there (never for songs of this server) reads as none.
  const bool disc = !aRow.IsNull(16);
  song["origin_disc_id"] = disc ? aRow.Int(15) : 0;
  song["dcover"] = aRow.Text(16);
  song["dartist"] = aRow.Text(17);
  song["dtitle"] = aRow.Text(18);
  const bool remix = !aRow.IsNull(20);
  song["origin_remix_id"] = remix ? aRow.Int(19) : 0;
  song["rcover"] = aRow.Text(20);
  song["rartist"] = aRow.Text(21);
  song["rtitle"] = aRow.Text(22);
  song["songfile"] = aRow.Text(23);
  song["genre"] = aRow.Int(24);
  song["score"] = aRow.Int(25);
  return song;
}

VxJson VxRefArtistRecord(const VxRefStatement& aRow) {
  VxJson artist = VxJson::object();
  artist["id"] = aRow.Int(0);
  artist["display_name"] = aRow.Text(1);
  artist["avatar"] = aRow.Text(2);
  artist["bio"] = aRow.Text(3);
  artist["register_time"] = aRow.Int(4);
  artist["followers"] = aRow.Int(5);
  artist["score"] = aRow.Int(6);
  artist["discoveries"] = aRow.Int(7);
  artist["remixes"] = aRow.Int(8);
  return artist;
}

std::map<std::pair<int, std::int64_t>, std::int64_t> VxRefGlobalChartRanks(VxRefConnection& aDb) {
  struct Entry {
    std::int64_t mId;
    std::int64_t mScore;
  };
  std::vector<Entry> halves[2];
  for (int type : {VX_REF_DISCOVERY, VX_REF_REMIX}) {
    VxRefStatement half(aDb, std::string("SELECT s.id, s.score FROM songs s WHERE s.type = ?1 AND s.listed = 1") +
                                 VX_REF_CHART_ORDER + "LIMIT ?2");
    half.Bind(1, type).Bind(2, VX_REF_SONG_LIST_ROWS);
    while (half.Step()) halves[type - 1].push_back({half.Int(0), half.Int(1)});
  }
  // A stable merge by score: among equal scores the discoveries come first, each half in its order.
  std::map<std::pair<int, std::int64_t>, std::int64_t> ranks;
  std::size_t d = 0, r = 0;
  std::int64_t position = 0;
  while (d < halves[0].size() || r < halves[1].size()) {
    const bool takeDiscovery =
        r >= halves[1].size() || (d < halves[0].size() && halves[0][d].mScore >= halves[1][r].mScore);
    if (takeDiscovery) {
      ranks[{VX_REF_DISCOVERY, halves[0][d++].mId}] = ++position;
    } else {
      ranks[{VX_REF_REMIX, halves[1][r++].mId}] = ++position;
    }
  }
  return ranks;
}

std::map<std::int64_t, std::int64_t> VxRefTopArtistRanks(VxRefConnection& aDb) {
  std::map<std::int64_t, std::int64_t> ranks;
  VxRefStatement top(aDb, std::string("SELECT id FROM users") + VX_REF_TOP_ARTIST_ORDER + "LIMIT ?1");
  top.Bind(1, VX_REF_ARTIST_LIST_ROWS);
  std::int64_t position = 0;
  while (top.Step()) ranks[top.Int(0)] = ++position;
  return ranks;
}
