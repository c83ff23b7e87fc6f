// Shared machinery of the timestamped list caches of the community data: the record types, the
// monotonic time stamp and one list with its stamp, selection and displayed flag behind a lock.
//
// A record is one dictionary of a server answer, shared (not copied) between a cache, the community
// hub and the screens; a list is shared the same way, so a store keeps the caller's list object.
// Time stamps come from a monotonic clock: a cache's age is the elapsed time since its last store,
// whatever happens to the wall clock meanwhile. Every cache takes its clock from an injectable
// function so that tests can move time by hand.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "VxJsonText.h"
#include "VxLog.h"

using VxRecord = std::shared_ptr<VxJson>;
using VxServerRecordList = std::vector<VxRecord>;
using VxServerRecordListPtr = std::shared_ptr<VxServerRecordList>;

using VxStampTime = std::chrono::steady_clock::time_point;
// The time of a cache's last store; none while the cache is outdated.
using VxStamp = std::optional<VxStampTime>;
using VxStampClock = std::function<VxStampTime()>;

inline VxStampTime VxStampNow() { return std::chrono::steady_clock::now(); }

// A new empty record (an empty dictionary); the "not found" answer of every look-up.
inline VxRecord VxEmptyRecord() { return std::make_shared<VxJson>(VxJson::object()); }

// A deep copy of a record: the copy shares no nested value with the original.
inline VxRecord VxCopyRecord(const VxRecord& aRecord) {
  return aRecord ? std::make_shared<VxJson>(*aRecord) : VxEmptyRecord();
}

// The records of a JSON list from a server answer: each dictionary becomes a record; every other entry
// (a number, a text, null, a list) is skipped and counted in *aSkipped. A value that is not a list
// gives an empty list and counts as one skipped entry.
inline VxServerRecordListPtr VxMakeRecordList(const VxJson& aList, std::size_t* aSkipped = nullptr) {
  auto out = std::make_shared<VxServerRecordList>();
  std::size_t skipped = 0;
  if (!aList.is_array()) {
    skipped = 1;
  } else {
    out->reserve(aList.size());
    for (const auto& item : aList) {
      if (item.is_object()) {
        out->push_back(std::make_shared<VxJson>(item));
      } else {
        ++skipped;
      }
    }
  }
  if (aSkipped) *aSkipped = skipped;
  return out;
}

// The integer under a key of a record, when the record is a dictionary and the value a whole number
// that fits 64 bits; none otherwise.
inline std::optional<std::int64_t> VxRecordInt(const VxJson& aRecord, const char* aKey) {
  if (!aRecord.is_object()) return std::nullopt;
  const auto it = aRecord.find(aKey);
  if (it == aRecord.end()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (it->is_number_integer()) return it->get<std::int64_t>();
  return std::nullopt;
}

// True when the record's key holds exactly that whole number.
inline bool VxRecordIntIs(const VxRecord& aRecord, const char* aKey, std::int64_t aValue) {
  if (!aRecord) return false;
  const auto value = VxRecordInt(*aRecord, aKey);
  return value && *value == aValue;
}

// Adds a change to a number held under a key, saturating at the 64-bit limits (a real takes the change
// as a real). False, with nothing changed, when the key is missing or holds no number.
inline bool VxCanAddToNumber(const VxJson& aRecord, const char* aKey) {
  if (!aRecord.is_object()) return false;
  const auto it = aRecord.find(aKey);
  if (it == aRecord.end()) return false;
  if (it->is_number_float()) return std::isfinite(it->get<double>());
  return VxRecordInt(aRecord, aKey).has_value();
}

inline void VxAddToNumber(VxJson& aRecord, const char* aKey, std::int64_t aChange) {
  VxJson& value = aRecord[aKey];
  if (value.is_number_float()) {
    value = value.get<double>() + static_cast<double>(aChange);
    return;
  }
  const std::int64_t old = *VxRecordInt(aRecord, aKey);
  std::int64_t sum = 0;
  if (__builtin_add_overflow(old, aChange, &sum)) {
    sum = aChange > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  value = sum;
}

// Takes aAmount (0 or more) from a number held under a key, stopping at 0: a count that is taken back
// never goes below nothing. A number already below 0 stays as it is; nothing changes when the key is
// missing or holds no number.
inline void VxSubtractDownToZero(VxJson& aRecord, const char* aKey, std::int64_t aAmount) {
  if (!VxCanAddToNumber(aRecord, aKey)) return;
  VxJson& value = aRecord[aKey];
  if (value.is_number_float()) {
    const double old = value.get<double>();
    if (old > 0.0) value = std::max(0.0, old - static_cast<double>(aAmount));
    return;
  }
  const std::int64_t old = *VxRecordInt(aRecord, aKey);
  if (old > 0) value = old > aAmount ? old - aAmount : 0;
}

// One stored list with its time stamp, selection and displayed flag. kSelectCode and kRecordCode are
// the site codes of the two range checks; kStoreClearsSelection says whether a store resets the
// selection to -1. Every operation takes the list's lock, so a worker that stores and the GUI thread
// that reads never see a half-changed list.
template <std::int64_t kSelectCode, std::int64_t kRecordCode, bool kStoreClearsSelection>
class VxStampedList {
 public:
  VxStampedList() : mList(std::make_shared<VxServerRecordList>()) {}
  VxStampedList(const VxStampedList&) = delete;
  VxStampedList& operator=(const VxStampedList&) = delete;

  // The clock that stamps stores (the monotonic clock unless a test gives another).
  void SetClock(VxStampClock aClock) {
    std::lock_guard<std::mutex> guard(mLock);
    mClock = aClock ? std::move(aClock) : VxStampClock(VxStampNow);
  }

  VxStamp Stamp() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mStamp;
  }
  void SetStamp(VxStamp aStamp) {
    std::lock_guard<std::mutex> guard(mLock);
    mStamp = aStamp;
  }
  void Outdate() { SetStamp(std::nullopt); }

  std::int64_t Selection() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mSelection;
  }
  bool Displayed() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mDisplayed;
  }
  void SetDisplayed(bool aDisplayed) {
    std::lock_guard<std::mutex> guard(mLock);
    mDisplayed = aDisplayed;
  }

  // The stored list itself (shared with whoever stored it). Keep the returned pointer while reading
  // the list ("for (auto& r : *cache.List())" would read a list that a store on another thread may
  // free meanwhile).
  VxServerRecordListPtr List() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mList;
  }
  std::int64_t Count() const {
    std::lock_guard<std::mutex> guard(mLock);
    return static_cast<std::int64_t>(mList->size());
  }

  // The list becomes aList itself (a missing list counts as an empty one), stamped now.
  void Store(VxServerRecordListPtr aList) {
    std::lock_guard<std::mutex> guard(mLock);
    mList = aList ? std::move(aList) : std::make_shared<VxServerRecordList>();
    mStamp = mClock();
    if constexpr (kStoreClearsSelection) mSelection = -1;
  }

  // Selects -1 .. count-1; any other index is reported under kSelectCode and leaves the selection.
  // The report is made after the lock is released, so a message callback may read the list again.
  void Select(std::int64_t aIndex) {
    bool inRange = false;
    {
      std::lock_guard<std::mutex> guard(mLock);
      inRange = aIndex >= -1 && aIndex < static_cast<std::int64_t>(mList->size());
      if (inRange) mSelection = aIndex;
    }
    ReportIfFalse(kSelectCode, inRange);
  }

  // The stored record at 0 .. count-1 itself; any other index is reported under kRecordCode and gives a
  // new empty record (so does an empty slot in the list).
  VxRecord RecordAt(std::int64_t aIndex) const {
    VxRecord record;
    bool inRange = false;
    {
      std::lock_guard<std::mutex> guard(mLock);
      inRange = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mList->size());
      if (inRange) record = (*mList)[static_cast<std::size_t>(aIndex)];
    }
    ReportIfFalse(kRecordCode, inRange);
    return record ? record : VxEmptyRecord();
  }

 private:
  mutable std::mutex mLock;
  VxStampClock mClock = VxStampNow;
  bool mDisplayed = false;       // displayed flag (song and user lists)
  VxStamp mStamp;                // time of the last store
  std::int64_t mSelection = -1;  // selected index, -1 = none
  VxServerRecordListPtr mList;   // the stored list
};
