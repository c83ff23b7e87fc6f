/*
 * Forwards its calls to one stamped list and keeps no logic of its own, so range checks, stamping
 * and selection rules are changed there, not here.
 */
#include "VxStampCacheC.h"

VxStamp VxStampCacheC::GetStamp() const { return mList.Stamp(); }
std::int64_t VxStampCacheC::GetSelection() const { return mList.Selection(); }
VxServerRecordListPtr VxStampCacheC::GetList() const { return mList.List(); }
void VxStampCacheC::StoreList(VxServerRecordListPtr aList) { mList.Store(std::move(aList)); }
// Select before RecordAt is not required; RecordAt takes its own index.
void VxStampCacheC::Select(std::int64_t aIndex) { mList.Select(aIndex); }
VxRecord VxStampCacheC::RecordAt(std::int64_t aIndex) const { return mList.RecordAt(aIndex); }
void VxStampCacheC::MarkOutdated() { mList.Outdate(); }
void VxStampCacheC::SetClock(VxStampClock aClock) { mList.SetClock(std::move(aClock)); }
