// Counters of the server over fixed time windows, kept in the database (table "counters"): failed
// log-ins per account, mailed codes and wrong codes per account and per e-mail address. A counter
// starts at its first event and counts until its window ends; then it starts again from nothing.
//
// The caller holds the database lock (a unit of writing), or reads on a reader where it says so. aNow
// is seconds since 1970.
#pragma once

#include <cstdint>
#include <string>

class VxRefConnection;
class VxRefDatabase;

class VxRefCounter {
 public:
  // aScope names the kind of event; aLimit events are allowed in aWindowSeconds.
  VxRefCounter(const char* aScope, int aLimit, std::int64_t aWindowSeconds)
      : mScope(aScope), mLimit(aLimit), mWindowSeconds(aWindowSeconds) {}

  // Seconds until the subject's window ends when it reached the limit; 0 when it may go on. In a unit
  // of writing, whose counting goes on from what it read, the row is locked on PostgreSQL.
  std::int64_t SecondsBlocked(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const;
  // The same on a reader (nothing is locked, nothing waits): for a look that decides no write.
  std::int64_t SecondsBlockedAsRead(VxRefConnection& aReader, const std::string& aSubject, std::int64_t aNow) const;
  // Counts one event of the subject unless it reached the limit, in one statement (writers beside each
  // other cannot all pass the last free place): false, and nothing counted, when it had. On SQLite it
  // drops every counter whose window ended.
  bool CountWithinLimit(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const;
  // Counts one event of the subject (and on SQLite drops every counter whose window ended).
  void Count(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const;
  // Takes back one event that this unit counted (CountWithinLimit, Count): the event was none after
  // all. A counter left with none goes, so that the next event starts a window of its own.
  void Uncount(VxRefDatabase& aDb, const std::string& aSubject) const;
  // Forgets the subject's events.
  void Clear(VxRefDatabase& aDb, const std::string& aSubject) const;
  // Drops every counter whose window ended: on PostgreSQL the server's turn does, outside the writes.
  // A counter whose window ended counts as none until then.
  static void DropEnded(VxRefDatabase& aDb, std::int64_t aNow);

 private:
  static void DropEndedInTheWrite(VxRefDatabase& aDb, std::int64_t aNow);
  std::int64_t SecondsBlockedBy(VxRefConnection& aDb, const char* aRowLock, const std::string& aSubject,
                                std::int64_t aNow) const;
  const char* mScope;
  int mLimit;
  std::int64_t mWindowSeconds;
};

// Counts one event against two limits (or one limit of two subjects), both or neither: 0 when both
// counted it, otherwise the seconds until both would take it (the longer wait as the two stood before
// the event; the caller's refusal rolls back the count that went through).
std::int64_t VxRefCountWithinBoth(VxRefDatabase& aDb, const VxRefCounter& aFirst, const std::string& aFirstSubject,
                                  const VxRefCounter& aSecond, const std::string& aSecondSubject, std::int64_t aNow);

// Subjects: an account (its user id) and an e-mail address (its key, VxRefEmailKey).
std::string VxRefAccountSubject(std::int64_t aUser);
std::string VxRefAddressSubject(const std::string& aEmailKey);
// "3 minutes", "1 minute", "40 seconds": a wait for a message.
std::string VxRefWaitText(std::int64_t aSeconds);
