// The operations in which the two databases of the server differ, one implementation each: SQLite's
// (VxRefSqliteBackEnd.cpp), whose one writer at a time does a write's whole work inside it, and
// PostgreSQL's (VxRefPostgresBackEnd.cpp), whose writers run side by side: what would make them meet
// (a counter row of new numbers, a member's score, a song's plays, the trims of the feeds) is logged in
// the write and done after its commit, by the writer or by the server's turn. VxRefDatabase::Open
// chooses the one of its database (VxRefDatabase::BackEnd()); the community's code calls it at the
// named steps and reads as one algorithm for both.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "VxJsonText.h"

class VxRefConnection;
class VxRefDatabase;
class VxRefStatement;
struct VxRefSongRow;
enum class VxRefNumbered;
enum class VxRefPlayLogTurn;

// The numberings of the feeds' entries of one process (VxRefFeedNumbering): those that run, and the
// entries handed over for the next.
struct VxRefFeedNumberingState {
  std::mutex mLock;
  std::condition_variable mEnded;
  bool mRunning = false;
  std::int64_t mBegun = 0;                   // numberings begun in this process
  std::int64_t mDone = 0;                    // the last of them that ended
  std::vector<std::int64_t> mActivity;       // the waiting numbers handed over for the next numbering
  std::vector<std::int64_t> mNotifications;  // (of entries that are committed, or of tries rolled back)
  // A numbering waited for a lock as long as a request's may (VX_REF_AFTER_COMMIT_LOCK_WAIT): the
  // writers hand their entries over without waiting for a numbering until the server's turn has
  // numbered every waiting entry.
  bool mHeldUp = false;
  // The members whose turn of their notifications a trim waited for as long as a request's may: their
  // trims take the turn only when it is free at once, until one has it (VxRefTrimNotificationsOfEach).
  std::set<std::int64_t> mTurnsHeld;
};

class VxRefBackEnd {
 public:
  virtual ~VxRefBackEnd() = default;

  // ---- Inside a write ----

  // The next aCount numbers of a kind (VxRefTakeNumbers): the last of them.
  virtual std::int64_t TakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) const = 0;
  // What a statement that reads rows it goes on from adds to lock them for the transaction ("" where
  // the writer's lock already keeps every other writer out).
  virtual const char* RowLockOfSelect() const = 0;
  // The same, passing over the rows that another transaction holds instead of waiting for them.
  virtual const char* FreeRowLockOfSelect() const = 0;
  // What a statement that reads rows adds to keep another writer from changing or removing them until
  // the transaction ends, while other readers of the same kind share them.
  virtual const char* SharedRowLockOfSelect() const = 0;
  // Waits until no other write holds the turn of (aLock, aKey in any case), and holds it until the
  // transaction ends: writes of one key take turns (nothing to do where one writer at a time writes).
  virtual void TakeTurnOfKey(VxRefDatabase& aDb, std::int32_t aLock, const std::string& aKey) const = 0;
  // The statement that waits for the turn of the notifications of every member that aMembers gives
  // (a SELECT of one column of member ids in ascending order, with the caller's parameters) and holds
  // those turns until the transaction ends: the trims of a member's oldest notifications pass one
  // after the other, each seeing what the one before left, and take their members in one order, so
  // that they never wait for each other in a circle. "" where one writer at a time writes.
  virtual std::string TurnsOfMembersNotifications(const std::string& aMembers) const = 0;
  // Without waiting: the statement that takes the turns of those members of aMembers (a SELECT of one
  // column "member") that no other transaction holds now, and selects the others ("" where one writer
  // at a time writes); and a SELECT of the members of aMembers whose turns the transaction holds (or
  // takes now that they are free), as the column "member". A trim that takes several members' turns so
  // waits for none, and leaves the members whose trim runs now elsewhere to one of their own after it.
  virtual std::string FreeTurnsOfMembersNotifications(const std::string& aMembers) const = 0;
  virtual std::string MembersOfOwnTurns(const std::string& aMembers) const = 0;
  // A member's score raised by aPoints (VxRefCountOnSong).
  virtual void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) const = 0;
  // A counted play of aSong (VxRefCommunity::AddPlay).
  virtual void CountPlay(VxRefDatabase& aDb, const VxRefSongRow& aSong) const = 0;
  // The counters whose window ended, dropped within a write that counts (VxRefCounter).
  virtual void DropEndedCountersInTheWrite(VxRefDatabase& aDb, std::int64_t aNow) const = 0;

  // The new entry's id in an insert of an activity entry or a notification, where aParameter is the
  // parameter that a number taken before would be bound to, and what the insert adds at its end.
  virtual std::string NewFeedEntryId(const char* aParameter) const = 0;
  virtual const char* NewFeedEntryInsertEnd() const = 0;
  // Runs the insert of an activity entry, written with NewFeedEntryId(?aIdParameter): the oldest
  // entries beyond the kept go (now, or after the commit with the numbering).
  virtual void AddActivityEntry(VxRefDatabase& aDb, VxRefStatement& aInsert, int aIdParameter) const = 0;
  // Runs the insert of a notification to aRecipient, as AddActivityEntry: the recipient's oldest go.
  virtual void AddNotification(VxRefDatabase& aDb, VxRefStatement& aInsert, int aIdParameter,
                               std::int64_t aRecipient) const = 0;
  // Runs the insert of aCount notifications of a share, whose ids are ?aIdParameter + 1 .. + aCount in
  // the followers' order: the notifications it added.
  virtual std::int64_t AddFollowerNotifications(VxRefDatabase& aDb, VxRefStatement& aInsert, int aIdParameter,
                                                std::int64_t aCount) const = 0;

  // ---- After a write ----

  // The entries that this thread's writes added since its last call, numbered (VxRefFeedNumbering).
  virtual void NumberNewFeedEntries(VxRefDatabase& aDb, VxRefFeedNumberingState& aState) const = 0;
  // Every entry that waits for its number, of any process (the server's turn): those that aState's
  // writers handed over included.
  virtual void NumberEveryWaitingFeedEntry(VxRefDatabase& aDb, VxRefFeedNumberingState& aState) const = 0;
  // The members' scores that this thread's writes raised, added (VxRefAddNewScores), and those that
  // every process left waiting (VxRefAddEveryLoggedScore): those of members whose rows no other
  // transaction holds; the others wait for the server's next turn.
  virtual void AddNewScores(VxRefDatabase& aDb) const = 0;
  virtual void AddEveryLoggedScore(VxRefDatabase& aDb) const = 0;
  // The counted plays summed into their songs (VxRefCommunity::SumLoggedPlays): the plays summed.
  virtual std::int64_t SumLoggedPlays(VxRefDatabase& aDb, VxRefPlayLogTurn aTurn) const = 0;

  // ---- The community's start and the server's turn ----

  // The tables of the work that follows the commits (made at the community's start).
  virtual void MakeAfterCommitTables(VxRefDatabase& aDb) const = 0;
  // True when the writes leave work after their commits that the server's turn takes up when their
  // writer could not (a process that stopped in between): numbers, scores, plays, ended counters.
  virtual bool LeavesWorkForTheServersTurn() const = 0;

  // ---- Reading ----

  // Appends to aSongs the records of the songs of the artists aMember follows (type aType, genre
  // aGenre or every one), in the chart's order, up to aRows in all: the first part of the suggested
  // songs.
  virtual void AddFollowedArtistsSongs(VxRefConnection& aReader, std::int64_t aMember, int aType, std::int64_t aGenre,
                                       std::int64_t aRows, VxJson& aSongs) const = 0;
};

// The two implementations (they keep no state of their own: what a thread's writes leave for after
// their commits is the thread's, VxRefFeedNumberingState the caller's).
const VxRefBackEnd& VxRefSqliteBackEnd();
const VxRefBackEnd& VxRefPostgresBackEnd();
