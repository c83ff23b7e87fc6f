/*
 * Forwards its calls to one stamped list, which keeps the comments, their store time and the
 * selection; the song key is set once at construction.
 */
#include "VxStampCacheA.h"

VxStampCacheA::VxStampCacheA(std::int64_t aSongType, std::int64_t aUploadId)
    : mSongType(aSongType), mUploadId(aUploadId) {}

VxStamp VxStampCacheA::GetStamp() const { return mList.Stamp(); }
std::int64_t VxStampCacheA::GetSelection() const { return mList.Selection(); }
VxServerRecordListPtr VxStampCacheA::GetList() const { return mList.List(); }
// The selected index survives a store, so it may afterwards point at a different comment.
void VxStampCacheA::StoreList(VxServerRecordListPtr aList) { mList.Store(std::move(aList)); }
void VxStampCacheA::Select(std::int64_t aIndex) { mList.Select(aIndex); }
VxRecord VxStampCacheA::RecordAt(std::int64_t aIndex) const { return mList.RecordAt(aIndex); }
void VxStampCacheA::MarkOutdated() { mList.Outdate(); }
void VxStampCacheA::SetClock(VxStampClock aClock) { mList.SetClock(std::move(aClock)); }
