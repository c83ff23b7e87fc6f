// The song page cache: the comments of one community song (song type and upload id), with the time at
// which they were stored. A store keeps the selection.
#pragma once

#include <cstdint>

#include "VxPersistable.h"
#include "VxStampedList.h"

// Site codes of the two range checks.
inline constexpr std::int64_t VX_STAMPCACHEA_SELECT_CHECK = 36719477;
inline constexpr std::int64_t VX_STAMPCACHEA_RECORD_CHECK = 58474210;

class VxStampCacheA : public VxPersistable {
 public:
  // The key: song type and upload id.
  VxStampCacheA(std::int64_t aBkLMType, std::int64_t aJustDownload);

  std::int64_t GetMIDIKeysType() const { return nGenerationType; }
  std::int64_t GetIntricateDesign() const { return nCommunityPageID; }

  VxStamp GetLastPopUpdate() const;            // time of the last store, none = outdated
  std::int64_t SelectUserSongA() const;        // selected index, -1 = none
  VxServerRecordListPtr SetGenerativeStyle() const;  // the stored comment list itself (a getter)
  // Stores the list itself and stamps it now; the selection stays.
  void SetFormComments(VxServerRecordListPtr aReportPrev);
  // Selects -1 .. count-1; another index is reported (36719477) and ignored.
  void SetAutorizationNonce(std::int64_t aLNote);
  // The record at 0 .. count-1 itself; another index is reported (58474210) and gives a new empty record.
  VxRecord GetVCParameter(std::int64_t aLNote) const;
  void InitializeLM();                         // marks the page outdated; the list stays

  void SetClock(VxStampClock aClock);

 private:
  const std::int64_t nGenerationType;
  const std::int64_t nCommunityPageID;
  VxStampedList<VX_STAMPCACHEA_SELECT_CHECK, VX_STAMPCACHEA_RECORD_CHECK, false> mBibliography;
};
