// The song page cache: the comments of one community song (song type and upload id), with the time at
// which they were stored. A store keeps the selection.
#pragma once

#include <cstdint>

#include "VxPersistable.h"
#include "VxStampedList.h"

// Site codes of the two range checks.
inline constexpr std::int64_t VX_COMMENT_CACHE_SELECT_CHECK = 36719477;
inline constexpr std::int64_t VX_COMMENT_CACHE_RECORD_CHECK = 58474210;

class VxStampCacheA : public VxPersistable {
 public:
  // The key: song type and upload id.
  VxStampCacheA(std::int64_t aSongType, std::int64_t aUploadId);

  std::int64_t GetSongType() const { return mSongType; }
  std::int64_t GetUploadId() const { return mUploadId; }

  VxStamp GetStamp() const;               // time of the last store, none = outdated
  std::int64_t GetSelection() const;      // selected index, -1 = none
  VxServerRecordListPtr GetList() const;  // the stored comment list itself
  // Stores the list itself and stamps it now; the selection stays.
  void StoreList(VxServerRecordListPtr aList);
  // Selects -1 .. count-1; another index is reported (36719477) and ignored.
  void Select(std::int64_t aIndex);
  // The record at 0 .. count-1 itself; another index is reported (58474210) and gives a new empty record.
  VxRecord RecordAt(std::int64_t aIndex) const;
  void MarkOutdated();  // marks the page outdated; the list stays

  void SetClock(VxStampClock aClock);

 private:
  const std::int64_t mSongType;
  const std::int64_t mUploadId;
  VxStampedList<VX_COMMENT_CACHE_SELECT_CHECK, VX_COMMENT_CACHE_RECORD_CHECK, false> mList;
};
