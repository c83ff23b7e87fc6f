// The operations of the back end on PostgreSQL (VxRefBackEnd.h), whose writers run side by side in
// SERIALIZABLE transactions. What would make them meet is logged in the write and done after its
// commit: new numbers come from sequences, and an activity entry or a notification waits with a
// number below 0 until the numbering after the commit (VxRefFeedNumbering); a member's score is raised
// through a row of score_log, a song's plays through a row of play_log; the ended counters are
// dropped by the server's turn, which also takes up what a stopped process left.
#include <chrono>
#include <condition_variable>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRefBackEnd.h"
#include "VxRefCommunity.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"

namespace {

// The activity entries and notifications that this thread's writes added with a number that waits,
// and the members those notifications went to, until VxRefFeedNumbering takes them. A write run again
// may leave the numbers of a try that was rolled back: nothing has them, and the numbering passes them
// by.
struct NewFeedEntries {
  std::vector<std::int64_t> mActivity;
  std::vector<std::int64_t> mNotifications;
  std::set<std::int64_t> mRecipients;
};
thread_local NewFeedEntries tNewFeedEntries;

// The two keys of the advisory lock of a member's notifications, of the column "member".
constexpr const char* kMemberTurn = "CAST(member >> 32 AS int4), CAST((member & 4294967295) - 2147483648 AS int4)";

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

// How a numbering ended: Late when the deadline of the request that ran it came first (its entries
// wait for the next numbering).
enum class NumberingEnd { Numbered, HeldUp, Failed, Late };

// One round trip: the turn of the numbers, the entries numbered, the oldest activity beyond the kept
// trimmed, the commit. READ COMMITTED, so that each statement sees what the writers committed before
// it, the turn's holder before this one included. Each lock is waited for at most
// VX_REF_AFTER_COMMIT_LOCK_WAIT (a numbering, or a row of an entry, that another session holds for
// longer ends it HeldUp), inside a request until the request's deadline at most, when that comes first
// (Late; not begun once it has passed, and cancelled past it by the writer's turn); a failure of
// another kind is logged.
NumberingEnd RunNumbering(VxRefDatabase& aDb, const std::vector<std::int64_t>& aActivity,
                          const std::vector<std::int64_t>& aNotifications, bool aEvery) {
  const auto began = std::chrono::steady_clock::now();
  const auto end = VxRefDatabase::WaitEndsWithin(VX_REF_AFTER_COMMIT_LOCK_WAIT);
  const bool cutByRequest = end < began + VX_REF_AFTER_COMMIT_LOCK_WAIT;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - began);
  if (left.count() <= 0) return NumberingEnd::Late;
  std::string numbering =
      "BEGIN ISOLATION LEVEL READ COMMITTED; SET LOCAL lock_timeout = " + std::to_string(left.count()) +
      "; SELECT pg_advisory_xact_lock(" + std::to_string(VX_REF_FEED_NUMBERS_LOCK) + "); ";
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
    return NumberingEnd::Numbered;
  } catch (const VxRefDatabaseUnreachable&) {
    // The writes themselves are committed: their entries wait for the next numbering. The database
    // logs that it cannot be reached.
    return NumberingEnd::Failed;
  } catch (const VxRefDatabaseCommitUnknown&) {
    // The same, whether this numbering committed or not: the next one numbers what still waits.
    return NumberingEnd::Failed;
  } catch (const VxRefDatabaseConflict&) {
    // The writes themselves are committed: their entries wait for the server's turn (or, when the
    // request's deadline ended the wait, for the next numbering).
    return cutByRequest ? NumberingEnd::Late : NumberingEnd::HeldUp;
  } catch (const VxRefDatabaseError& e) {
    // The writes themselves are committed: their entries wait for the next numbering (of any writer,
    // or of the play log's turn).
    LogError(std::string("The new activity entries and notifications were not numbered: ") + e.what(), 29340716,
             "SERVER");
    return NumberingEnd::Failed;
  }
}

// The rows of score_log that this thread's writes added and their members, until AddNewScores takes
// them (a try that was rolled back may leave some that nothing has).
struct LoggedScore {
  std::int64_t mRow;
  std::int64_t mMember;
};
thread_local std::vector<LoggedScore> tNewScores;

// Counted plays waiting to be summed into their songs' counters.
void EnsurePlayLogTable(VxRefDatabase& aDb) {
  aDb.MakeSchema("CREATE TABLE IF NOT EXISTS play_log (song_type INTEGER NOT NULL, song INTEGER NOT NULL)");
}

// Members' scores waiting to be added to the members (the table of score_log).
void EnsureScoreLogTable(VxRefDatabase& aDb) {
  aDb.MakeSchema(
      "CREATE TABLE IF NOT EXISTS score_log (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, user_id BIGINT NOT "
      "NULL, points BIGINT NOT NULL)");
}

// The advisory lock of the process that sums the play log (a number of this server's own).
constexpr std::int64_t kPlayLogSummerLock = 0x56785061794c6f67;

class VxRefPostgresOperations final : public VxRefBackEnd {
 public:
  std::int64_t TakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) const override {
    const VxRefNumberSource source = VxRefSourceOf(aKind);
    if (aCount != 1) throw VxRefDatabaseError("numbers of PostgreSQL are taken one at a time");
    VxRefStatement take(aDb, std::string("SELECT ") + source.mNextOfSequence);
    if (!take.Step()) throw VxRefDatabaseError("no number was taken for " + std::string(source.mCounter));
    return take.Int(0);
  }

  const char* RowLockOfSelect() const override { return " FOR UPDATE"; }
  const char* FreeRowLockOfSelect() const override { return " FOR UPDATE SKIP LOCKED"; }
  const char* SharedRowLockOfSelect() const override { return " FOR SHARE"; }

  void TakeTurnOfKey(VxRefDatabase& aDb, std::int32_t aLock, const std::string& aKey) const override {
    VxRefStatement turn(aDb, "SELECT 1 FROM (SELECT pg_advisory_xact_lock(" + std::to_string(aLock) +
                                 ", hashtext(lower(?1)))) AS waited");
    turn.Bind(1, aKey).Run();
  }

  // An advisory lock of the transaction per member, keyed by the member id's two halves (the pairs
  // of two 32-bit keys are a space of their own beside the single keys of the other locks), so that
  // no two members share one; taken in the members' order.
  std::string TurnsOfMembersNotifications(const std::string& aMembers) const override {
    return std::string("SELECT COUNT(*) FROM (SELECT pg_advisory_xact_lock(") + kMemberTurn + ") FROM (" + aMembers +
           ") AS members (member)) AS waited";
  }
  std::string FreeTurnsOfMembersNotifications(const std::string& aMembers) const override {
    return "SELECT member FROM (" + aMembers + ") AS members (member) WHERE NOT pg_try_advisory_xact_lock(" +
           kMemberTurn + ")";
  }
  std::string MembersOfOwnTurns(const std::string& aMembers) const override {
    return "SELECT member FROM (" + aMembers + ") AS members (member) WHERE pg_try_advisory_xact_lock(" + kMemberTurn +
           ")";
  }

  // Raises a member's score through a row of score_log, added to the member after the commit. (Each
  // raise in the write would read and write the member's row there, and every two writes that raise
  // members near each other would meet in SERIALIZABLE's checks.)
  void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) const override {
    VxRefStatement log(aDb, "INSERT INTO score_log (user_id, points) VALUES (?1, ?2) RETURNING id");
    log.Bind(1, aMember).Bind(2, aPoints);
    tNewScores.push_back({VxRefInsertedId(log), aMember});
  }

  void CountPlay(VxRefDatabase& aDb, const VxRefSongRow& aSong) const override {
    VxRefStatement log(aDb, "INSERT INTO play_log (song_type, song) VALUES (?1, ?2)");
    log.Bind(1, aSong.mType).Bind(2, aSong.mId).Run();
  }

  // The drop would read the ended counters of every member in each write, and so meet every writer
  // that counts: the server's turn drops them (VxRefServer).
  void DropEndedCountersInTheWrite(VxRefDatabase&, std::int64_t) const override {}

  std::string NewFeedEntryId(const char*) const override {
    return VxRefSourceOf(VxRefNumbered::Activity).mNextOfSequence;
  }
  const char* NewFeedEntryInsertEnd() const override { return " RETURNING id"; }

  // The entries waiting for their number are numbered, and the oldest trimmed, after the commit
  // (VxRefFeedNumbering).
  void AddActivityEntry(VxRefDatabase&, VxRefStatement& aInsert, int) const override {
    tNewFeedEntries.mActivity.push_back(VxRefInsertedId(aInsert));
  }

  // The recipient's oldest go after the commit, with the numbering (VxRefFeedNumbering).
  void AddNotification(VxRefDatabase&, VxRefStatement& aInsert, int, std::int64_t aRecipient) const override {
    tNewFeedEntries.mNotifications.push_back(VxRefInsertedId(aInsert));
    tNewFeedEntries.mRecipients.insert(aRecipient);
  }

  std::int64_t AddFollowerNotifications(VxRefDatabase&, VxRefStatement& aInsert, int, std::int64_t) const override {
    std::int64_t added = 0;
    for (; aInsert.Step(); ++added) tNewFeedEntries.mNotifications.push_back(aInsert.Int(0));
    return added;
  }

  void NumberNewFeedEntries(VxRefDatabase& aDb, VxRefFeedNumberingState& aState) const override {
    NewFeedEntries mine = std::exchange(tNewFeedEntries, {});
    if (mine.mActivity.empty() && mine.mNotifications.empty()) return;
    {
      std::unique_lock lock(aState.mLock);
      aState.mActivity.insert(aState.mActivity.end(), mine.mActivity.begin(), mine.mActivity.end());
      aState.mNotifications.insert(aState.mNotifications.end(), mine.mNotifications.begin(), mine.mNotifications.end());
      // A numbering that runs now took what waited before: the next one. While the numbering is held
      // up, the entries wait for the server's turn and the writer does not; once its request's deadline
      // has passed, they wait for the next numbering (of any writer of the process, or the turn's).
      const std::int64_t wanted = aState.mBegun + 1;
      const std::optional<std::chrono::steady_clock::time_point> deadline = VxRefDatabase::RequestDeadline();
      while (aState.mDone < wanted && !aState.mHeldUp) {
        if (aState.mRunning) {
          if (!deadline) {
            aState.mEnded.wait(lock);
          } else if (aState.mEnded.wait_until(lock, *deadline) == std::cv_status::timeout) {
            break;
          }
          continue;
        }
        aState.mRunning = true;
        const std::int64_t numbering = ++aState.mBegun;
        std::vector<std::int64_t> activity = std::exchange(aState.mActivity, {});
        std::vector<std::int64_t> notifications = std::exchange(aState.mNotifications, {});
        lock.unlock();
        const NumberingEnd end = RunNumbering(aDb, activity, notifications, false);
        if (end == NumberingEnd::Late) {
          // The entries go back for the next numbering, which another writer (whose request has time
          // left) or the turn runs; this one ended nothing.
          lock.lock();
          aState.mActivity.insert(aState.mActivity.end(), activity.begin(), activity.end());
          aState.mNotifications.insert(aState.mNotifications.end(), notifications.begin(), notifications.end());
          aState.mRunning = false;
          aState.mEnded.notify_all();
          break;
        }
        if (end == NumberingEnd::HeldUp) {
          LogError(
              "The numbering of the new activity entries and notifications waits for a lock that another "
              "session holds: their numbers come with the server's turn",
              29340720, "SERVER");
        }
        lock.lock();
        if (end != NumberingEnd::Numbered) {
          aState.mActivity.insert(aState.mActivity.end(), activity.begin(), activity.end());
          aState.mNotifications.insert(aState.mNotifications.end(), notifications.begin(), notifications.end());
        }
        if (end == NumberingEnd::HeldUp) aState.mHeldUp = true;
        aState.mDone = numbering;
        aState.mRunning = false;
        aState.mEnded.notify_all();
      }
    }
    // The recipients' oldest notifications beyond the kept go after the write (a trim inside the write
    // would read every notification of the member there).
    VxRefTrimNotificationsOfEach(aDb, mine.mRecipients, aState);
  }

  void NumberEveryWaitingFeedEntry(VxRefDatabase& aDb, VxRefFeedNumberingState& aState) const override {
    // While the process's numbering is held up, no writer waits for the entries handed over: those
    // handed over before this numbering began are committed before its statements look, and once it
    // has numbered them with every other waiting one they are handed over no more. (Otherwise a writer
    // may wait for the next numbering of the process to number its entries, and they stay with it.)
    std::vector<std::int64_t> activity;
    std::vector<std::int64_t> notifications;
    {
      const std::lock_guard lock(aState.mLock);
      if (aState.mHeldUp) {
        activity = std::exchange(aState.mActivity, {});
        notifications = std::exchange(aState.mNotifications, {});
      }
    }
    const NumberingEnd end = RunNumbering(aDb, {}, {}, true);
    const std::lock_guard lock(aState.mLock);
    if (end == NumberingEnd::Numbered) {
      aState.mHeldUp = false;
      return;
    }
    aState.mActivity.insert(aState.mActivity.end(), activity.begin(), activity.end());
    aState.mNotifications.insert(aState.mNotifications.end(), notifications.begin(), notifications.end());
  }

  void AddNewScores(VxRefDatabase& aDb) const override {
    // The scores of this thread's writes, each added only when its member's row is free at once: two
    // writes that raise the same members never wait for each other, and a member's row that another
    // session holds holds none of them (those scores wait in the log for the server's turn; a log row
    // that the turn takes now is the turn's). A crash of the database may lose an addition, never the
    // log row it took: that waits for the turn as well.
    const std::vector<LoggedScore> logged = std::exchange(tNewScores, {});
    if (logged.empty()) return;
    try {
      const VxRefWriteTurn turn = aDb.Lock();
      VxRefTransaction transaction(aDb, VxRefTransactionKind::Redone);
      VxRefStatement add(
          aDb,
          "WITH free AS (SELECT id FROM users WHERE id = ?2 FOR NO KEY UPDATE SKIP LOCKED), "
          "taken AS (DELETE FROM score_log USING free WHERE score_log.id = ?1 AND score_log.user_id = "
          "free.id RETURNING score_log.user_id, score_log.points) "
          "UPDATE users SET score = users.score + taken.points FROM taken WHERE users.id = taken.user_id");
      for (const LoggedScore& score : logged) add.Reset().Bind(1, score.mRow).Bind(2, score.mMember).Run();
      transaction.Commit();
    } catch (const VxRefDatabaseUnreachable&) {
      // The scores wait in the log for the server's turn; the database logs that it cannot be reached.
    } catch (const VxRefDatabaseError& e) {
      LogError(std::string("A member's new score waits for the server's turn: ") + e.what(), 29340718, "SERVER");
    }
  }

  void AddEveryLoggedScore(VxRefDatabase& aDb) const override {
    // Every logged score whose member's row is free at once, passing over the log rows that a writer
    // adds now; it waits for no lock.
    const VxRefWriteTurn turn = aDb.Lock();
    aDb.Exec(
        "WITH logged AS (SELECT id, user_id, points FROM score_log FOR UPDATE SKIP LOCKED), "
        "free AS (SELECT id FROM users WHERE id IN (SELECT user_id FROM logged) FOR NO KEY UPDATE SKIP LOCKED), "
        "taken AS (DELETE FROM score_log USING logged JOIN free ON free.id = logged.user_id "
        "WHERE score_log.id = logged.id RETURNING score_log.user_id, score_log.points) "
        "UPDATE users SET score = users.score + added.points FROM (SELECT user_id, SUM(points) AS points FROM taken "
        "GROUP BY user_id) AS added WHERE users.id = added.user_id");
  }

  std::int64_t SumLoggedPlays(VxRefDatabase& aDb, VxRefPlayLogTurn aTurn) const override {
    constexpr std::int64_t kPlayLogSongsAtOnce = VxRefCommunity::kPlayLogSongsAtOnce;
    // The songs of kPlayLogSongsAtOnce at a time, each such part in a transaction of its own: the sum
    // of a song raises its row and every index of its score, and the rows a part raised wait for its
    // end, with every like and comment of those songs. (The sum of all plays of a turn in one, under a
    // load of plays, held thousands of songs for seconds.) READ COMMITTED, without waiting for the
    // disk: a SERIALIZABLE part read the whole log, which every play writes, and changed the songs and
    // members that other writes read, so that nearly every try was refused. A part that a crash of the
    // database loses leaves its plays in the log for the next turn. A part waits for no song's row and
    // no member's: the plays of a song whose row, or whose member's row, another transaction holds stay
    // in the log (a part that waited for such a row held the rows of the other songs it took, and every
    // like and comment of them, for as long), and the parts go on through the log after them. A caller
    // that wants the counters now goes through the log again for the songs passed over, for a while.
    const auto began = std::chrono::steady_clock::now();
    const auto until = began + VxRefCommunity::kPlayLogSumLongest;
    const auto passedOverUntil = began + VxRefDatabase::kWriteRetryTime;
    std::int64_t summed = 0;
    for (;;) {
      std::int64_t afterType = 0;
      std::int64_t afterSong = 0;
      std::int64_t passedOver = 0;
      for (;;) {
        struct Part {
          bool mTurn = false;
          std::int64_t mPlays = 0;
          std::int64_t mSongs = 0;       // taken from the log
          std::int64_t mPassedOver = 0;  // of them, those whose rows another transaction holds
          std::int64_t mLastType = 0;    // the last of them, by type and id
          std::int64_t mLastSong = 0;
        };
        const Part part = aDb.Write(
            [&](VxRefTransaction& aTransaction) {
              Part taken;
              VxRefStatement turn(aDb, aTurn == VxRefPlayLogTurn::UnlessAnotherSums
                                           ? "SELECT CASE WHEN pg_try_advisory_xact_lock(?1) THEN 1 ELSE 0 END"
                                           : "SELECT 1 FROM (SELECT pg_advisory_xact_lock(?1)) AS waited");
              turn.Bind(1, kPlayLogSummerLock);
              if (!turn.Step() || turn.Int(0) == 0) return taken;
              taken.mTurn = true;
              // The plays taken are those of the statement's snapshot; plays logged meanwhile wait for
              // the next part. A song's score column follows its plays; its member's score gains the
              // play's weight. The one statement is the whole part: a song or a member that a write
              // changes meanwhile gains its plays on top of that write. The plays of a song that is
              // not there leave the log as well.
              VxRefStatement sum(
                  aDb,
                  "WITH picked AS (SELECT DISTINCT song_type, song FROM play_log WHERE song_type > ?3 OR "
                  "(song_type = ?3 AND song > ?4) ORDER BY song_type, song LIMIT ?2), "
                  "free AS (SELECT s.type, s.id FROM songs s JOIN picked ON s.type = picked.song_type AND "
                  "s.id = picked.song JOIN users u ON u.id = s.user_id FOR NO KEY UPDATE OF s, u SKIP LOCKED), "
                  "summed AS (SELECT song_type, song FROM picked WHERE EXISTS (SELECT 1 FROM free WHERE "
                  "free.type = picked.song_type AND free.id = picked.song) OR NOT EXISTS (SELECT 1 FROM songs s "
                  "WHERE s.type = picked.song_type AND s.id = picked.song)), "
                  "taken AS (DELETE FROM play_log USING summed WHERE play_log.song_type = summed.song_type "
                  "AND play_log.song = summed.song RETURNING play_log.song_type, play_log.song), "
                  "counted AS (SELECT song_type, song, COUNT(*) AS plays FROM taken GROUP BY song_type, song), "
                  "raised AS (UPDATE songs SET plays = songs.plays + counted.plays FROM counted "
                  "WHERE songs.type = counted.song_type AND songs.id = counted.song "
                  "RETURNING songs.user_id, songs.listed, counted.plays), "
                  "members AS (UPDATE users SET score = users.score + ?1 * owned.plays "
                  "FROM (SELECT user_id, SUM(plays) AS plays FROM raised WHERE listed = 1 GROUP BY user_id) AS owned "
                  "WHERE users.id = owned.user_id) "
                  "SELECT COALESCE((SELECT SUM(plays) FROM counted), 0), (SELECT COUNT(*) FROM picked), "
                  "(SELECT COUNT(*) FROM picked) - (SELECT COUNT(*) FROM summed), farthest.song_type, farthest.song "
                  "FROM (SELECT 0) AS one LEFT JOIN (SELECT song_type, song FROM picked ORDER BY song_type DESC, "
                  "song DESC LIMIT 1) AS farthest ON true");
              sum.Bind(1, VX_REF_SCORE_PLAY).Bind(2, kPlayLogSongsAtOnce).Bind(3, afterType).Bind(4, afterSong);
              if (sum.Step()) {
                taken.mPlays = sum.Int(0);
                taken.mSongs = sum.Int(1);
                taken.mPassedOver = sum.Int(2);
                taken.mLastType = sum.Int(3);
                taken.mLastSong = sum.Int(4);
              }
              aTransaction.Commit();
              return taken;
            },
            VxRefTransactionKind::Redone);
        if (!part.mTurn) return summed;
        summed += part.mPlays;
        passedOver += part.mPassedOver;
        afterType = part.mLastType;
        afterSong = part.mLastSong;
        if (part.mSongs < kPlayLogSongsAtOnce) break;
        if (aTurn == VxRefPlayLogTurn::UnlessAnotherSums && std::chrono::steady_clock::now() > until) return summed;
      }
      if (aTurn == VxRefPlayLogTurn::UnlessAnotherSums || passedOver == 0 ||
          std::chrono::steady_clock::now() >= passedOverUntil) {
        return summed;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void MakeAfterCommitTables(VxRefDatabase& aDb) const override {
    EnsurePlayLogTable(aDb);
    EnsureScoreLogTable(aDb);
  }

  bool LeavesWorkForTheServersTurn() const override { return true; }

  void AddFollowedArtistsSongs(VxRefConnection& aReader, std::int64_t aMember, int aType, std::int64_t aGenre,
                               std::int64_t aRows, VxJson& aSongs) const override {
    // The followed artists' songs with their records in two statements (each one a round trip to the
    // database): the bound that the page lies above, then the page, each artist's songs read only
    // down to it (without one, when the artists have few songs, as far as a page).
    const bool byGenre = aGenre != VX_GENRE_ALL;
    VxRefStatement bound(aReader, VxRefFollowedArtistsBoundText(byGenre));
    bound.Bind(1, aType).Bind(2, aGenre).Bind(3, aMember).Bind(6, aRows);
    const bool bounded = bound.Step();
    VxRefStatement followed(aReader, VxRefFollowedArtistsPageText(byGenre, bounded));
    followed.Bind(1, aType).Bind(2, aGenre).Bind(3, aMember).Bind(6, aRows);
    if (bounded) followed.Bind(7, bound.Int(0)).Bind(8, bound.Int(1)).Bind(9, bound.Int(2));
    while (followed.Step()) aSongs.push_back(VxRefSongRecord(followed));
  }
};

}  // namespace

const VxRefBackEnd& VxRefPostgresBackEnd() {
  // Never destroyed: statements may still run while a program's static objects go at its exit.
  static const VxRefBackEnd& kOperations = *new VxRefPostgresOperations;
  return kOperations;
}
