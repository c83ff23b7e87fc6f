#include "VxStampCacheC.h"

VxStamp VxStampCacheC::GetLastPopUpdate() const { return mMaturityLM.Stamp(); }
std::int64_t VxStampCacheC::SelectUserSongA() const { return mMaturityLM.Selection(); }
VxServerRecordListPtr VxStampCacheC::GetDlBurnDown() const { return mMaturityLM.List(); }
void VxStampCacheC::SetCompleteTaskDone(VxServerRecordListPtr aGenderBlob) { mMaturityLM.Store(std::move(aGenderBlob)); }
void VxStampCacheC::SetAutorizationNonce(std::int64_t aLNote) { mMaturityLM.Select(aLNote); }
VxRecord VxStampCacheC::GetHighView(std::int64_t aLNote) const { return mMaturityLM.RecordAt(aLNote); }
void VxStampCacheC::InitializeLM() { mMaturityLM.Outdate(); }
void VxStampCacheC::SetClock(VxStampClock aClock) { mMaturityLM.SetClock(std::move(aClock)); }
