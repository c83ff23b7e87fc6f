/*
 * Keeps one row per scope and subject in the table "counters", so a counter object holds only its
 * settings and the database holds the state. Both looks end in SecondsBlockedBy and differ in the
 * row lock alone. The counting methods first let the back end deal with ended rows, then insert or
 * update in a single statement. VxRefCountWithinBoth counts first and asks for waits only after a
 * refusal.
 */
#include "VxRefCounters.h"

#include <algorithm>

#include "VxRefBackEnd.h"
#include "VxRefDatabase.h"

std::int64_t VxRefCounter::SecondsBlocked(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const {
  // Locked on PostgreSQL, so that a READ COMMITTED write (VxRefTransactionKind::LockedRows) that goes on
  // below the limit counts before the next one looks.
  return SecondsBlockedBy(aDb, aDb.BackEnd().RowLockOfSelect(), aSubject, aNow);
}

std::int64_t VxRefCounter::SecondsBlockedAsRead(VxRefConnection& aReader, const std::string& aSubject,
                                                std::int64_t aNow) const {
  // No lock text: PostgreSQL refuses row locks such as FOR UPDATE in a read-only transaction.
  return SecondsBlockedBy(aReader, "", aSubject, aNow);
}

std::int64_t VxRefCounter::SecondsBlockedBy(VxRefConnection& aDb, const char* aRowLock, const std::string& aSubject,
                                            std::int64_t aNow) const {
  VxRefStatement find(aDb, std::string("SELECT count, expires FROM counters WHERE scope = ?1 AND subject = ?2 AND "
                                       "expires > ?3") +
                               aRowLock);
  find.Bind(1, mScope).Bind(2, aSubject).Bind(3, aNow);
  // A missing row and one whose window ended both give no row, hence 0.
  if (!find.Step() || find.Int(0) < mLimit) return 0;
  return std::max<std::int64_t>(1, find.Int(1) - aNow);
}

// The window is fixed by its first event. With limit 3 and 60 seconds, events at 100, 120 and 130
// count 1, 2, 3 with expires 160; at 140 the WHERE fails and no row returns; at 160 the count
// restarts at 1, expiring at 220.
bool VxRefCounter::CountWithinLimit(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const {
  DropEndedInTheWrite(aDb, aNow);
  // A row whose window ended (not dropped yet) starts again from this event.
  VxRefStatement count(aDb,
                       "INSERT INTO counters (scope, subject, count, expires) VALUES (?1, ?2, 1, ?3) "
                       "ON CONFLICT (scope, subject) DO UPDATE SET "
                       "count = CASE WHEN counters.expires <= ?4 THEN 1 ELSE counters.count + 1 END, "
                       "expires = CASE WHEN counters.expires <= ?4 THEN excluded.expires ELSE counters.expires END "
                       "WHERE counters.expires <= ?4 OR counters.count < ?5 RETURNING count");
  count.Bind(1, mScope).Bind(2, aSubject).Bind(3, aNow + std::max<std::int64_t>(1, mWindowSeconds));
  count.Bind(4, aNow).Bind(5, mLimit);
  const bool counted = count.Step();
  count.Run();
  return counted;
}

void VxRefCounter::DropEnded(VxRefDatabase& aDb, std::int64_t aNow) {
  VxRefStatement ended(aDb, "DELETE FROM counters WHERE expires <= ?1");
  ended.Bind(1, aNow).Run();
}

void VxRefCounter::DropEndedInTheWrite(VxRefDatabase& aDb, std::int64_t aNow) {
  aDb.BackEnd().DropEndedCountersInTheWrite(aDb, aNow);
}

// Has no limit in its statement, so the count may pass mLimit; SecondsBlockedBy still reports such
// a row as blocked.
void VxRefCounter::Count(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const {
  DropEndedInTheWrite(aDb, aNow);
  VxRefStatement count(aDb,
                       "INSERT INTO counters (scope, subject, count, expires) VALUES (?1, ?2, 1, ?3) "
                       "ON CONFLICT (scope, subject) DO UPDATE SET "
                       "count = CASE WHEN counters.expires <= ?4 THEN 1 ELSE counters.count + 1 END, "
                       "expires = CASE WHEN counters.expires <= ?4 THEN excluded.expires ELSE counters.expires END");
  count.Bind(1, mScope).Bind(2, aSubject).Bind(3, aNow + std::max<std::int64_t>(1, mWindowSeconds));
  count.Bind(4, aNow).Run();
}

void VxRefCounter::Uncount(VxRefDatabase& aDb, const std::string& aSubject) const {
  // The delete must come first: after the update, a count of 2 lowered to 1 would be deleted too,
  // losing two events.
  VxRefStatement last(aDb, "DELETE FROM counters WHERE scope = ?1 AND subject = ?2 AND count <= 1");
  last.Bind(1, mScope).Bind(2, aSubject).Run();
  VxRefStatement fewer(aDb, "UPDATE counters SET count = count - 1 WHERE scope = ?1 AND subject = ?2 AND count > 1");
  fewer.Bind(1, mScope).Bind(2, aSubject).Run();
}

void VxRefCounter::Clear(VxRefDatabase& aDb, const std::string& aSubject) const {
  VxRefStatement clear(aDb, "DELETE FROM counters WHERE scope = ?1 AND subject = ?2");
  clear.Bind(1, mScope).Bind(2, aSubject).Run();
}

std::int64_t VxRefCountWithinBoth(VxRefDatabase& aDb, const VxRefCounter& aFirst, const std::string& aFirstSubject,
                                  const VxRefCounter& aSecond, const std::string& aSecondSubject, std::int64_t aNow) {
  const bool firstCounted = aFirst.CountWithinLimit(aDb, aFirstSubject, aNow);
  if (firstCounted && aSecond.CountWithinLimit(aDb, aSecondSubject, aNow)) return 0;
  // A first counter that counted adds no wait, since this very event may have filled it: going
  // from 4 to 5 of 5 would look blocked. The 1 keeps a refusal apart from the 0 of success.
  return std::max<std::int64_t>({1, firstCounted ? 0 : aFirst.SecondsBlocked(aDb, aFirstSubject, aNow),
                                 aSecond.SecondsBlocked(aDb, aSecondSubject, aNow)});
}

std::string VxRefAccountSubject(std::int64_t aUser) { return "user:" + std::to_string(aUser); }

std::string VxRefAddressSubject(const std::string& aEmailKey) { return "mail:" + aEmailKey; }

std::string VxRefWaitText(std::int64_t aSeconds) {
  if (aSeconds < 60) return std::to_string(aSeconds) + (aSeconds == 1 ? " second" : " seconds");
  // Rounds up so that the wait is not understated: 60 gives 1 minute, 61 gives 2.
  const std::int64_t minutes = (aSeconds + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}
