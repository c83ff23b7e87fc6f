// The user list cache: one community user (artist) list for one list filter (an artists view mode)
// and one user id, with the time of its store, the selected index and the displayed flag.
//
// User records are the server's dictionaries; the cache reads "id" and "followers" and writes "rank".
// It hands out its stored list and records themselves, not copies.
#pragma once

#include <cstdint>

#include "VxPersistable.h"
#include "VxStampedList.h"

// Site codes of the two range checks.
inline constexpr std::int64_t VX_USERFEED_SELECT_CHECK = 51231790;
inline constexpr std::int64_t VX_USERFEED_RECORD_CHECK = 29683541;

class VxUserFeed : public VxPersistable {
 public:
  // The list key: list filter (artists view mode) and user id (0 = not tied to one user).
  VxUserFeed(std::int64_t aFilter, std::int64_t aUserId);

  std::int64_t GetFilter() const { return mFilter; }
  std::int64_t GetUserId() const { return mUserId; }

  bool IsDisplayed() const;               // displayed flag
  void SetDisplayed(bool aDisplayed);     // sets the displayed flag
  VxStamp GetStamp() const;               // time of the last store, none before it
  void SetStamp(VxStamp aStamp);          // sets the time stamp as given
  std::int64_t GetSelection() const;      // selected index, -1 = none
  VxServerRecordListPtr GetList() const;  // the stored list itself

  // Stores the list itself (no copy): every dictionary without "rank" gets "rank" 0, then the list is
  // stamped now and the selection cleared.
  void StoreList(VxServerRecordListPtr aList);
  // Selects -1 .. count-1; another index is reported (51231790) and ignored.
  void Select(std::int64_t aIndex);
  // The record at 0 .. count-1 itself; another index is reported (29683541) and gives a new empty record.
  VxRecord RecordAt(std::int64_t aIndex) const;
  // The first record whose "id" is the user id, itself, or a new empty record.
  VxRecord FindUser(std::int64_t aUserId) const;
  // Adds the change to "followers" of every record of that id, never below 0. A matching record
  // without a number under "followers" is left as it is.
  void ChangeFollowers(std::int64_t aUserId, std::int64_t aFollowerChange);

  void SetClock(VxStampClock aClock);

 private:
  const std::int64_t mFilter;
  const std::int64_t mUserId;
  VxStampedList<VX_USERFEED_SELECT_CHECK, VX_USERFEED_RECORD_CHECK, true> mList;
};
