#include "VxStampCacheA.h"

VxStampCacheA::VxStampCacheA(std::int64_t aBkLMType, std::int64_t aJustDownload)
    : nGenerationType(aBkLMType), nCommunityPageID(aJustDownload) {}

VxStamp VxStampCacheA::GetLastPopUpdate() const { return mBibliography.Stamp(); }
std::int64_t VxStampCacheA::SelectUserSongA() const { return mBibliography.Selection(); }
VxServerRecordListPtr VxStampCacheA::SetGenerativeStyle() const { return mBibliography.List(); }
void VxStampCacheA::SetFormComments(VxServerRecordListPtr aReportPrev) { mBibliography.Store(std::move(aReportPrev)); }
void VxStampCacheA::SetAutorizationNonce(std::int64_t aLNote) { mBibliography.Select(aLNote); }
VxRecord VxStampCacheA::GetVCParameter(std::int64_t aLNote) const { return mBibliography.RecordAt(aLNote); }
void VxStampCacheA::InitializeLM() { mBibliography.Outdate(); }
void VxStampCacheA::SetClock(VxStampClock aClock) { mBibliography.SetClock(std::move(aClock)); }
