#include "VxStampCacheB.h"

VxStamp VxStampCacheB::GetLastPopUpdate() const { return nReplacement.Stamp(); }
std::int64_t VxStampCacheB::SelectUserSongA() const { return nReplacement.Selection(); }
VxServerRecordListPtr VxStampCacheB::GetSystemEXPluralMIDI() const { return nReplacement.List(); }
void VxStampCacheB::SetSessionValidNotif(VxServerRecordListPtr aTellIt) { nReplacement.Store(std::move(aTellIt)); }
void VxStampCacheB::SetAutorizationNonce(std::int64_t aLNote) { nReplacement.Select(aLNote); }
VxRecord VxStampCacheB::GetSystemEXMIDI(std::int64_t aLNote) const { return nReplacement.RecordAt(aLNote); }
void VxStampCacheB::InitializeLM() { nReplacement.Outdate(); }
void VxStampCacheB::SetClock(VxStampClock aClock) { nReplacement.SetClock(std::move(aClock)); }
