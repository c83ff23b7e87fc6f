#include "VxRefCounters.h"

#include <algorithm>

#include "VxRefDatabase.h"

std::int64_t VxRefCounter::SecondsBlocked(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const {
  VxRefStatement find(aDb, "SELECT count, expires FROM counters WHERE scope = ?1 AND subject = ?2 AND expires > ?3");
  find.Bind(1, mScope).Bind(2, aSubject).Bind(3, aNow);
  if (!find.Step() || find.Int(0) < mLimit) return 0;
  return std::max<std::int64_t>(1, find.Int(1) - aNow);
}

void VxRefCounter::Count(VxRefDatabase& aDb, const std::string& aSubject, std::int64_t aNow) const {
  VxRefStatement ended(aDb, "DELETE FROM counters WHERE expires <= ?1");
  ended.Bind(1, aNow).Run();
  VxRefStatement count(aDb,
                       "INSERT INTO counters (scope, subject, count, expires) VALUES (?1, ?2, 1, ?3) "
                       "ON CONFLICT (scope, subject) DO UPDATE SET count = count + 1");
  count.Bind(1, mScope).Bind(2, aSubject).Bind(3, aNow + std::max<std::int64_t>(1, mWindowSeconds)).Run();
}

void VxRefCounter::Clear(VxRefDatabase& aDb, const std::string& aSubject) const {
  VxRefStatement clear(aDb, "DELETE FROM counters WHERE scope = ?1 AND subject = ?2");
  clear.Bind(1, mScope).Bind(2, aSubject).Run();
}

std::string VxRefAccountSubject(std::int64_t aUser) { return "user:" + std::to_string(aUser); }

std::string VxRefAddressSubject(const std::string& aEmailKey) { return "mail:" + aEmailKey; }

std::string VxRefWaitText(std::int64_t aSeconds) {
  if (aSeconds < 60) return std::to_string(aSeconds) + (aSeconds == 1 ? " second" : " seconds");
  const std::int64_t minutes = (aSeconds + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}
