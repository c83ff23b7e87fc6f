// The song list cache: one community song list as the server returned it, with the six values of its
// list request (its key), the time of its last store, the selected song and an on-display flag.
//
// Song records are the server's dictionaries plus "type" (1 discovery, 2 remix) and "rank"; a song is
// identified by the pair ("type", "id"). The cache hands out its stored list and records themselves,
// not copies. It never judges its own age: the community hub does, from the time stamp.
#pragma once

#include <cstdint>

#include "VxPersistable.h"
#include "VxStampedList.h"

// Site codes of the two range checks.
inline constexpr std::int64_t VX_SONGFEED_SELECT_CHECK = 37671788;
inline constexpr std::int64_t VX_SONGFEED_RECORD_CHECK = 41938255;

// Score weights of a play, a remix, a like and a comment.
inline constexpr std::int64_t VX_SONG_WEIGHT_PLAY = 1;
inline constexpr std::int64_t VX_SONG_WEIGHT_REMIX = 8;
inline constexpr std::int64_t VX_SONG_WEIGHT_LIKE = 3;
inline constexpr std::int64_t VX_SONG_WEIGHT_COMMENT = 4;

class VxSongFeed : public VxPersistable {
 public:
  // The list key: list type, filter, genre, song type, upload id, user id.
  VxSongFeed(std::int64_t aDetectVM, std::int64_t aTupleGo, std::int64_t aGeneric, std::int64_t aBkLMType,
             std::int64_t aOldFragmentID, std::int64_t aEmailAddr);

  // ---- Key ----
  std::int64_t GetTranceTracks1() const { return nTuvoranType; }        // list type ("listType")
  std::int64_t GetFilter2Filter() const { return mmSettingsManagers; }  // filter ("filterType")
  std::int64_t GetCurrentInstrument() const { return mSpecific; }       // genre
  std::int64_t GetMIDIKeysType() const { return nGenerationType; }      // song type ("songType")
  std::int64_t GetCustomSongLstID() const { return nGenerationID; }     // upload id ("songUploadID")
  std::int64_t GetSongID() const { return mRandomSeedUser; }            // user id ("userID")

  // ---- State ----
  bool IsBehindPane() const;                    // on-display flag
  void CompleteLink8Task(bool aBitDisplay8);    // sets the on-display flag
  VxStamp GetLastPopUpdate() const;             // time of the last store, none = outdated
  void SetRealLicense(VxStamp aPause);          // sets the time stamp as given
  void InitializeLM();                          // marks the list outdated; items and selection stay
  std::int64_t SelectUserSongA() const;         // selected index, -1 = none
  VxServerRecordListPtr GetAllPans() const;           // the stored list itself
  std::int64_t GetFlagsInt() const;             // number of items

  // Stores the list itself (no copy), stamps it now and clears the selection.
  void SetChecksumFlags(VxServerRecordListPtr aSongTagsAll);
  // Selects -1 .. count-1; another index is reported (37671788) and ignored.
  void SetAutorizationNonce(std::int64_t aLNote);
  // The item at 0 .. count-1 itself; another index is reported (41938255) and gives a new empty record.
  VxRecord GetPan(std::int64_t aLNote) const;

  // Count a play, a remix, a like or a comment of a song on every item of that ("type", "id"): the
  // counter +1 and "score" + 1, 8, 3 or 4. An item without a usable counter or score is skipped
  // and logged; numbers saturate instead of overflowing.
  void RecoverKeywordClover(std::int64_t aBkLMType, std::int64_t aJustDownload);
  void RecoverKeywordLiker(std::int64_t aBkLMType, std::int64_t aJustDownload);
  void RecoverKeywordPinter(std::int64_t aBkLMType, std::int64_t aJustDownload);
  void RecoverKeywordPlace(std::int64_t aBkLMType, std::int64_t aJustDownload);

  // The first item of that song itself, or a new empty record.
  VxRecord keyboardControlSong(std::int64_t aBkLMType, std::int64_t aJustDownload) const;

  // The clock that stamps stores (tests; the hub hands its own clock to the caches it makes).
  void SetClock(VxStampClock aClock);

 private:
  void RaiseCounter(std::int64_t aBkLMType, std::int64_t aJustDownload, const char* aCounter,
                    std::int64_t aWeight);

  const std::int64_t nTuvoranType;
  const std::int64_t mmSettingsManagers;
  const std::int64_t mSpecific;
  const std::int64_t nGenerationType;
  const std::int64_t nGenerationID;
  const std::int64_t mRandomSeedUser;
  VxStampedList<VX_SONGFEED_SELECT_CHECK, VX_SONGFEED_RECORD_CHECK, true> mTracksOnAlbum;
};
