// The operations of the back end on PostgreSQL (VxRefBackEnd.h), whose writers run side by side in
// SERIALIZABLE transactions. What would make them meet is logged in the write and done after its
// commit: new numbers come from sequences, and an activity entry or a notification waits with a
// number below 0 until the numbering after the commit (VxRefFeedNumbering); a member's score is raised
// through a row of score_log, a song's plays through a row of play_log; the ended counters are
// dropped by the server's turn, which also takes up what a stopped process left.
#include <string>
#include <utility>
#include <vector>

#include "VxLog.h"
#include "VxRefBackEnd.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"

namespace {

// The rows of score_log that this thread's writes added, until AddNewScores takes them (a try that was
// rolled back may leave some that nothing has).
thread_local std::vector<std::int64_t> tNewScores;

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

  // Raises a member's score through a row of score_log, added to the member after the commit. (Each
  // raise in the write would read and write the member's row there, and every two writes that raise
  // members near each other would meet in SERIALIZABLE's checks.)
  void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) const override {
    VxRefStatement log(aDb, "INSERT INTO score_log (user_id, points) VALUES (?1, ?2) RETURNING id");
    log.Bind(1, aMember).Bind(2, aPoints);
    tNewScores.push_back(VxRefInsertedId(log));
  }

  // The drop would read the ended counters of every member in each write, and so meet every writer
  // that counts: the server's turn drops them (VxRefServer).
  void DropEndedCountersInTheWrite(VxRefDatabase&, std::int64_t) const override {}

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
};

}  // namespace

const VxRefBackEnd& VxRefPostgresBackEnd() {
  // Never destroyed: statements may still run while a program's static objects go at its exit.
  static const VxRefBackEnd& kOperations = *new VxRefPostgresOperations;
  return kOperations;
}
