/*
 * Forwards its calls to one stamped list that holds records, store time and selection together;
 * there is no key, so one object stands for one list.
 */
#include "VxStampCacheB.h"

VxStamp VxStampCacheB::GetStamp() const { return mList.Stamp(); }
std::int64_t VxStampCacheB::GetSelection() const { return mList.Selection(); }
VxServerRecordListPtr VxStampCacheB::GetList() const { return mList.List(); }
// Ownership is shared: later changes through the caller's pointer show here.
void VxStampCacheB::StoreList(VxServerRecordListPtr aList) { mList.Store(std::move(aList)); }
void VxStampCacheB::Select(std::int64_t aIndex) { mList.Select(aIndex); }
VxRecord VxStampCacheB::RecordAt(std::int64_t aIndex) const { return mList.RecordAt(aIndex); }
void VxStampCacheB::MarkOutdated() { mList.Outdate(); }
void VxStampCacheB::SetClock(VxStampClock aClock) { mList.SetClock(std::move(aClock)); }
