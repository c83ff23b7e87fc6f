/*
 * Keeps a user list in a stamped list member and adds two things of its own: a rank default at
 * storing and follower changes on the stored records. Both write into the shared records, so
 * holders of the list see them.
 */
#include "VxUserFeed.h"

#include <string>

#include "VxLog.h"

VxUserFeed::VxUserFeed(std::int64_t aFilter, std::int64_t aUserId) : mFilter(aFilter), mUserId(aUserId) {}

bool VxUserFeed::IsDisplayed() const { return mList.Displayed(); }
void VxUserFeed::SetDisplayed(bool aDisplayed) { mList.SetDisplayed(aDisplayed); }
VxStamp VxUserFeed::GetStamp() const { return mList.Stamp(); }
void VxUserFeed::SetStamp(VxStamp aStamp) { mList.SetStamp(aStamp); }
std::int64_t VxUserFeed::GetSelection() const { return mList.Selection(); }
VxServerRecordListPtr VxUserFeed::GetList() const { return mList.List(); }
void VxUserFeed::Select(std::int64_t aIndex) { mList.Select(aIndex); }
VxRecord VxUserFeed::RecordAt(std::int64_t aIndex) const { return mList.RecordAt(aIndex); }
void VxUserFeed::SetClock(VxStampClock aClock) { mList.SetClock(std::move(aClock)); }

void VxUserFeed::StoreList(VxServerRecordListPtr aList) {
  // A null list becomes an empty one, because the loop below dereferences it.
  if (!aList) aList = std::make_shared<VxServerRecordList>();
  // The rank pass runs before the list is published, so no reader ever sees a record without a rank.
  for (const VxRecord& record : *aList) {
    // Null or non-object entries are passed over, and a rank already present stays, whatever its
    // value.
    if (record && record->is_object() && !record->contains("rank")) (*record)["rank"] = 0;
  }
  mList.Store(std::move(aList));
}

VxRecord VxUserFeed::FindUser(std::int64_t aUserId) const {
  const VxServerRecordListPtr users = mList.List();
  for (const VxRecord& user : *users) {
    if (VxRecordIntIs(user, "id", aUserId)) return user;
  }
  return VxEmptyRecord();
}

void VxUserFeed::ChangeFollowers(std::int64_t aUserId, std::int64_t aFollowerChange) {
  const VxServerRecordListPtr users = mList.List();
  std::size_t skipped = 0;
  for (const VxRecord& user : *users) {
    if (!VxRecordIntIs(user, "id", aUserId)) continue;
    // Tested first because the add and the read-back below need a number.
    if (!VxCanAddToNumber(*user, "followers")) {
      ++skipped;
      continue;
    }
    VxAddToNumber(*user, "followers", aFollowerChange);
    const VxJson& followers = (*user)["followers"];
    // Floats are compared as doubles so that a fraction below zero is caught too. With 1 follower
    // and a change of -3, the sum -2 is replaced by 0.
    if (followers.is_number_float() ? followers.get<double>() < 0.0 : *VxRecordInt(*user, "followers") < 0) {
      (*user)["followers"] = 0;
    }
  }
  if (skipped > 0) {
    print_("Skipped " + std::to_string(skipped) + " user record(s) without a number under \"followers\"", "COMMUNITY");
  }
}
