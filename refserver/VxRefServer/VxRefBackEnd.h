// The operations in which the two databases of the server differ, one implementation each: SQLite's
// (VxRefSqliteBackEnd.cpp), whose one writer at a time does a write's whole work inside it, and
// PostgreSQL's (VxRefPostgresBackEnd.cpp), whose writers run side by side: what would make them meet
// (a counter row of new numbers, a member's score, a song's plays, the trims of the feeds) is logged in
// the write and done after its commit, by the writer or by the server's turn. VxRefDatabase::Open
// chooses the one of its database (VxRefDatabase::BackEnd()); the community's code calls it at the
// named steps and reads as one algorithm for both.
#pragma once

#include <cstdint>
#include <string>

class VxRefDatabase;
enum class VxRefNumbered;

class VxRefBackEnd {
 public:
  virtual ~VxRefBackEnd() = default;

  // ---- Inside a write ----

  // The next aCount numbers of a kind (VxRefTakeNumbers): the last of them.
  virtual std::int64_t TakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) const = 0;
  // What a statement that reads rows it goes on from adds to lock them for the transaction ("" where
  // the writer's lock already keeps every other writer out).
  virtual const char* RowLockOfSelect() const = 0;
  // A member's score raised by aPoints (VxRefCountOnSong).
  virtual void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) const = 0;
  // The counters whose window ended, dropped within a write that counts (VxRefCounter).
  virtual void DropEndedCountersInTheWrite(VxRefDatabase& aDb, std::int64_t aNow) const = 0;

  // ---- After a write ----

  // The members' scores that this thread's writes raised, added (VxRefAddNewScores), and those that
  // every process left waiting (VxRefAddEveryLoggedScore).
  virtual void AddNewScores(VxRefDatabase& aDb) const = 0;
  virtual void AddEveryLoggedScore(VxRefDatabase& aDb) const = 0;
};

// The two implementations (they keep no state of their own: what a thread's writes leave for after
// their commits is the thread's, VxRefFeedNumberingState the caller's).
const VxRefBackEnd& VxRefSqliteBackEnd();
const VxRefBackEnd& VxRefPostgresBackEnd();
