// The operations of the back end on PostgreSQL (VxRefBackEnd.h), whose writers run side by side in
// SERIALIZABLE transactions. What would make them meet is logged in the write and done after its
// commit: new numbers come from sequences, and an activity entry or a notification waits with a
// number below 0 until the numbering after the commit (VxRefFeedNumbering); a member's score is raised
// through a row of score_log, a song's plays through a row of play_log; the ended counters are
// dropped by the server's turn, which also takes up what a stopped process left.
#include <chrono>
#include <set>
#include <string>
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

// The rows of score_log that this thread's writes added, until AddNewScores takes them (a try that was
// rolled back may leave some that nothing has).
thread_local std::vector<std::int64_t> tNewScores;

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
    tNewScores.push_back(VxRefInsertedId(log));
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
      // A numbering that runs now took what waited before: the next one.
      const std::int64_t wanted = aState.mBegun + 1;
      while (aState.mDone < wanted) {
        if (aState.mRunning) {
          aState.mEnded.wait(lock);
          continue;
        }
        aState.mRunning = true;
        const std::int64_t numbering = ++aState.mBegun;
        std::vector<std::int64_t> activity = std::exchange(aState.mActivity, {});
        std::vector<std::int64_t> notifications = std::exchange(aState.mNotifications, {});
        lock.unlock();
        const bool numbered = RunNumbering(aDb, activity, notifications, false);
        lock.lock();
        if (!numbered) {
          aState.mActivity.insert(aState.mActivity.end(), activity.begin(), activity.end());
          aState.mNotifications.insert(aState.mNotifications.end(), notifications.begin(), notifications.end());
        }
        aState.mDone = numbering;
        aState.mRunning = false;
        aState.mEnded.notify_all();
      }
    }
    // The recipients' oldest notifications beyond the kept go after the write (a trim inside the write
    // would read every notification of the member there).
    VxRefTrimNotificationsOfEach(aDb, mine.mRecipients);
  }

  void NumberEveryWaitingFeedEntry(VxRefDatabase& aDb) const override { RunNumbering(aDb, {}, {}, true); }

  void AddNewScores(VxRefDatabase& aDb) const override {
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

  void AddEveryLoggedScore(VxRefDatabase& aDb) const override {
    const VxRefWriteTurn turn = aDb.Lock();
    aDb.Exec(
        "WITH taken AS (DELETE FROM score_log RETURNING user_id, points), owned AS (SELECT user_id, SUM(points) AS "
        "points FROM taken GROUP BY user_id) UPDATE users SET score = users.score + owned.points FROM owned WHERE "
        "users.id = owned.user_id");
  }

  std::int64_t SumLoggedPlays(VxRefDatabase& aDb, VxRefPlayLogTurn aTurn) const override {
    constexpr std::int64_t kPlayLogSongsAtOnce = VxRefCommunity::kPlayLogSongsAtOnce;
    // The songs of kPlayLogSongsAtOnce at a time, each such part in a transaction of its own: the sum
    // of a song raises its row and every index of its score, and the rows a part raised wait for its
    // end, with every like and comment of those songs. (The sum of all plays of a turn in one, under a
    // load of plays, held thousands of songs for seconds.) READ COMMITTED, without waiting for the
    // disk: a SERIALIZABLE part read the whole log, which every play writes, and changed the songs and
    // members that other writes read, so that nearly every try was refused. A part that a crash of the
    // database loses leaves its plays in the log for the next turn.
    const auto until = std::chrono::steady_clock::now() + VxRefCommunity::kPlayLogSumLongest;
    std::int64_t summed = 0;
    for (;;) {
      const auto [plays, songs] = aDb.Write(
          [&](VxRefTransaction& aTransaction) -> std::pair<std::int64_t, std::int64_t> {
            VxRefStatement turn(aDb, aTurn == VxRefPlayLogTurn::UnlessAnotherSums
                                         ? "SELECT CASE WHEN pg_try_advisory_xact_lock(?1) THEN 1 ELSE 0 END"
                                         : "SELECT 1 FROM (SELECT pg_advisory_xact_lock(?1)) AS waited");
            turn.Bind(1, kPlayLogSummerLock);
            if (!turn.Step() || turn.Int(0) == 0) return {0, 0};
            // The plays taken are those of the statement's snapshot; plays logged meanwhile wait for the
            // next part. A song's score column follows its plays; its member's score gains the play's
            // weight. The one statement is the whole part: a song or a member that a write changes
            // meanwhile gains its plays on top of that write.
            VxRefStatement sum(
                aDb,
                "WITH picked AS (SELECT DISTINCT song_type, song FROM play_log LIMIT ?2), "
                "taken AS (DELETE FROM play_log USING picked WHERE play_log.song_type = picked.song_type "
                "AND play_log.song = picked.song RETURNING play_log.song_type, play_log.song), "
                "counted AS (SELECT song_type, song, COUNT(*) AS plays FROM taken GROUP BY song_type, song), "
                "raised AS (UPDATE songs SET plays = songs.plays + counted.plays FROM counted "
                "WHERE songs.type = counted.song_type AND songs.id = counted.song "
                "RETURNING songs.user_id, songs.listed, counted.plays), "
                "members AS (UPDATE users SET score = users.score + ?1 * owned.plays "
                "FROM (SELECT user_id, SUM(plays) AS plays FROM raised WHERE listed = 1 GROUP BY user_id) AS owned "
                "WHERE users.id = owned.user_id) "
                "SELECT COALESCE(SUM(plays), 0), COUNT(*) FROM counted");
            sum.Bind(1, VX_REF_SCORE_PLAY).Bind(2, kPlayLogSongsAtOnce);
            const std::pair<std::int64_t, std::int64_t> part =
                sum.Step() ? std::pair{sum.Int(0), sum.Int(1)} : std::pair<std::int64_t, std::int64_t>{0, 0};
            aTransaction.Commit();
            return part;
          },
          VxRefTransactionKind::Redone);
      summed += plays;
      if (songs < kPlayLogSongsAtOnce) return summed;
      if (aTurn == VxRefPlayLogTurn::UnlessAnotherSums && std::chrono::steady_clock::now() > until) return summed;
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
