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

// The keys under which a song record counts the plays and likes added to it (CountPlay, CountLike) that
// the server has not answered yet: only a record that carries them (or a copy of one) takes them back. A
// record stored from the server since holds the server's count as it came, and keeps it.
inline constexpr const char* VX_SONG_PLAYS_AWAITING_ANSWER = "plays_awaiting_answer";
inline constexpr const char* VX_SONG_LIKES_AWAITING_ANSWER = "likes_awaiting_answer";

// Score weights of a play, a remix, a like and a comment.
inline constexpr std::int64_t VX_SONG_WEIGHT_PLAY = 1;
inline constexpr std::int64_t VX_SONG_WEIGHT_REMIX = 8;
inline constexpr std::int64_t VX_SONG_WEIGHT_LIKE = 3;
inline constexpr std::int64_t VX_SONG_WEIGHT_COMMENT = 4;

class VxSongFeed : public VxPersistable {
 public:
  // The list key: list type, filter, genre, song type, upload id, user id.
  VxSongFeed(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre, std::int64_t aSongType,
             std::int64_t aUploadId, std::int64_t aUserId);

  // ---- Key ----
  std::int64_t GetListType() const { return mListType; }  // list type ("listType")
  std::int64_t GetFilter() const { return mFilter; }      // filter ("filterType")
  std::int64_t GetGenre() const { return mGenre; }
  std::int64_t GetSongType() const { return mSongType; }  // song type ("songType")
  std::int64_t GetUploadId() const { return mUploadId; }  // upload id ("songUploadID")
  std::int64_t GetUserId() const { return mUserId; }      // user id ("userID")

  // ---- State ----
  bool IsDisplayed() const;               // on-display flag
  void SetDisplayed(bool aDisplayed);     // sets the on-display flag
  VxStamp GetStamp() const;               // time of the last store, none = outdated
  void SetStamp(VxStamp aStamp);          // sets the time stamp as given
  void MarkOutdated();                    // marks the list outdated; items and selection stay
  std::int64_t GetSelection() const;      // selected index, -1 = none
  VxServerRecordListPtr GetList() const;  // the stored list itself
  std::int64_t CountItems() const;        // number of items

  // Stores the list itself (no copy), stamps it now and clears the selection.
  void StoreList(VxServerRecordListPtr aList);
  // Selects -1 .. count-1; another index is reported (37671788) and ignored.
  void Select(std::int64_t aIndex);
  // The item at 0 .. count-1 itself; another index is reported (41938255) and gives a new empty record.
  VxRecord RecordAt(std::int64_t aIndex) const;

  // Count a play, a remix, a like or a comment of a song on every item of that ("type", "id"): the
  // counter +1 and "score" + 1, 8, 3 or 4. An item without a usable counter or score is skipped
  // and logged; numbers saturate instead of overflowing. A play and a like, counted before the server
  // answers them, are marked awaiting their answer on the items they were added to
  // (VX_SONG_PLAYS_AWAITING_ANSWER, VX_SONG_LIKES_AWAITING_ANSWER).
  void CountPlay(std::int64_t aSongType, std::int64_t aUploadId);
  void CountRemix(std::int64_t aSongType, std::int64_t aUploadId);
  void CountLike(std::int64_t aSongType, std::int64_t aUploadId);
  void CountComment(std::int64_t aSongType, std::int64_t aUploadId);
  // A play or a like counted above that the server stored: the items it was added to keep it (one mark
  // fewer).
  void KeepCountedPlay(std::int64_t aSongType, std::int64_t aUploadId);
  void KeepCountedLike(std::int64_t aSongType, std::int64_t aUploadId);
  // Take back a play or a like counted above that the server did not store, from the items it was
  // added to only: the counter -1 and "score" - 1 or 3, never below 0, one mark fewer.
  void TakeBackPlay(std::int64_t aSongType, std::int64_t aUploadId);
  void TakeBackLike(std::int64_t aSongType, std::int64_t aUploadId);

  // The first item of that song itself, or a new empty record.
  VxRecord FindSong(std::int64_t aSongType, std::int64_t aUploadId) const;

  // The clock that stamps stores (tests; the hub hands its own clock to the caches it makes).
  void SetClock(VxStampClock aClock);

 private:
  // The counter + 1 and "score" + aWeight on every item of the song; with aAwaiting, the item's mark of
  // a count that awaits its answer + 1 as well.
  void ChangeCounter(std::int64_t aSongType, std::int64_t aUploadId, const char* aCounter, std::int64_t aWeight,
                     const char* aAwaiting = nullptr);
  // Every item of the song that carries the mark aAwaiting: one mark fewer, and with aTakeBack the
  // counter - 1 and "score" - aWeight as well, never below 0.
  void SettleAwaiting(std::int64_t aSongType, std::int64_t aUploadId, const char* aAwaiting, const char* aCounter,
                      std::int64_t aWeight, bool aTakeBack);

  const std::int64_t mListType;
  const std::int64_t mFilter;
  const std::int64_t mGenre;
  const std::int64_t mSongType;
  const std::int64_t mUploadId;
  const std::int64_t mUserId;
  VxStampedList<VX_SONGFEED_SELECT_CHECK, VX_SONGFEED_RECORD_CHECK, true> mList;
};
