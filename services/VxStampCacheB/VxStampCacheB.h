// The community notifications list cache: the records of the server's answer with the time at which
// they were stored. It behaves like VxStampCacheC (the activity list) and reports the same two
// site codes. A store keeps the selection.
#pragma once

#include <cstdint>

#include "VxPersistable.h"
#include "VxStampedList.h"

// Site codes of the two range checks (shared by the notifications and activity caches).
inline constexpr std::int64_t VX_NOTIFICATION_CACHE_SELECT_CHECK = 65973221;
inline constexpr std::int64_t VX_NOTIFICATION_CACHE_RECORD_CHECK = 90934396;

class VxStampCacheB : public VxPersistable {
 public:
  VxStampCacheB() = default;

  VxStamp GetStamp() const;               // time of the last store, none = outdated
  std::int64_t GetSelection() const;      // selected index, -1 = none
  VxServerRecordListPtr GetList() const;  // the stored list itself
  // Stores the list itself and stamps it now; the selection stays.
  void StoreList(VxServerRecordListPtr aList);
  // Selects -1 .. count-1; another index is reported (65973221) and ignored.
  void Select(std::int64_t aIndex);
  // The record at 0 .. count-1 itself; another index is reported (90934396) and gives a new empty record.
  VxRecord RecordAt(std::int64_t aIndex) const;
  void MarkOutdated();  // marks the list outdated; the list stays

  void SetClock(VxStampClock aClock);

 private:
  VxStampedList<VX_NOTIFICATION_CACHE_SELECT_CHECK, VX_NOTIFICATION_CACHE_RECORD_CHECK, false> mList;
};
