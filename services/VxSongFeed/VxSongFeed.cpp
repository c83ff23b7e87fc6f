/*
 * Passes list, stamp, selection and display calls straight to the stamped list member and does its
 * own work on the song counters. A count raises one counter and the score in place on the matching
 * records, and plays and likes also leave a mark there. The server's answer later settles one
 * mark, either keeping the count or subtracting it again, so settling has an effect only after
 * counting. The records are shared with whoever fetched the list, so these changes show there too.
 */
#include "VxSongFeed.h"

#include <limits>
#include <optional>
#include <string>

#include "VxLog.h"

// All six parameters have the same type, so swapped arguments compile unnoticed; the members are
// const, and the key stays fixed for the life of the cache.
VxSongFeed::VxSongFeed(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre, std::int64_t aSongType,
                       std::int64_t aUploadId, std::int64_t aUserId)
    : mListType(aListType),
      mFilter(aFilter),
      mGenre(aGenre),
      mSongType(aSongType),
      mUploadId(aUploadId),
      mUserId(aUserId) {}

bool VxSongFeed::IsDisplayed() const { return mList.Displayed(); }
void VxSongFeed::SetDisplayed(bool aDisplayed) { mList.SetDisplayed(aDisplayed); }
VxStamp VxSongFeed::GetStamp() const { return mList.Stamp(); }
void VxSongFeed::SetStamp(VxStamp aStamp) { mList.SetStamp(aStamp); }
void VxSongFeed::MarkOutdated() { mList.Outdate(); }
std::int64_t VxSongFeed::GetSelection() const { return mList.Selection(); }
VxServerRecordListPtr VxSongFeed::GetList() const { return mList.List(); }
std::int64_t VxSongFeed::CountItems() const { return mList.Count(); }
// Marks live in the records, so they leave the cache with the old list: a take-back that arrives
// after a fresh store finds no mark and subtracts nothing.
void VxSongFeed::StoreList(VxServerRecordListPtr aList) { mList.Store(std::move(aList)); }
void VxSongFeed::Select(std::int64_t aIndex) { mList.Select(aIndex); }
VxRecord VxSongFeed::RecordAt(std::int64_t aIndex) const { return mList.RecordAt(aIndex); }
void VxSongFeed::SetClock(VxStampClock aClock) { mList.SetClock(std::move(aClock)); }

void VxSongFeed::CountPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  ChangeCounter(aSongType, aUploadId, "plays", VX_SONG_WEIGHT_PLAY, VX_SONG_PLAYS_AWAITING_ANSWER);
}
void VxSongFeed::CountRemix(std::int64_t aSongType, std::int64_t aUploadId) {
  // No mark key is passed, so a counted remix cannot be settled or taken back later; the same
  // holds for comments.
  ChangeCounter(aSongType, aUploadId, "remixes", VX_SONG_WEIGHT_REMIX);
}
void VxSongFeed::CountLike(std::int64_t aSongType, std::int64_t aUploadId) {
  ChangeCounter(aSongType, aUploadId, "likes", VX_SONG_WEIGHT_LIKE, VX_SONG_LIKES_AWAITING_ANSWER);
}
void VxSongFeed::CountComment(std::int64_t aSongType, std::int64_t aUploadId) {
  ChangeCounter(aSongType, aUploadId, "comments", VX_SONG_WEIGHT_COMMENT);
}

void VxSongFeed::KeepCountedPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  // Mark key, counter and weight must match those in CountPlay, or a take-back would subtract
  // something other than what was added.
  SettleAwaiting(aSongType, aUploadId, VX_SONG_PLAYS_AWAITING_ANSWER, "plays", VX_SONG_WEIGHT_PLAY, false);
}
void VxSongFeed::KeepCountedLike(std::int64_t aSongType, std::int64_t aUploadId) {
  SettleAwaiting(aSongType, aUploadId, VX_SONG_LIKES_AWAITING_ANSWER, "likes", VX_SONG_WEIGHT_LIKE, false);
}
void VxSongFeed::TakeBackPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  SettleAwaiting(aSongType, aUploadId, VX_SONG_PLAYS_AWAITING_ANSWER, "plays", VX_SONG_WEIGHT_PLAY, true);
}
void VxSongFeed::TakeBackLike(std::int64_t aSongType, std::int64_t aUploadId) {
  SettleAwaiting(aSongType, aUploadId, VX_SONG_LIKES_AWAITING_ANSWER, "likes", VX_SONG_WEIGHT_LIKE, true);
}

void VxSongFeed::SettleAwaiting(std::int64_t aSongType, std::int64_t aUploadId, const char* aAwaiting,
                                const char* aCounter, std::int64_t aWeight, bool aTakeBack) {
  // Holding the pointer keeps this list alive through the loop, even if another one is stored
  // meanwhile.
  const VxServerRecordListPtr items = mList.List();
  for (const VxRecord& item : *items) {
    if (!VxRecordIntIs(item, "type", aSongType) || !VxRecordIntIs(item, "id", aUploadId)) continue;
    const std::optional<std::int64_t> marks = VxRecordInt(*item, aAwaiting);
    if (!marks || *marks < 1) continue;
    // The last mark removes the key instead of leaving a 0: three marks become two, one mark
    // becomes no key.
    if (*marks == 1) {
      item->erase(aAwaiting);
    } else {
      (*item)[aAwaiting] = *marks - 1;
    }
    if (!aTakeBack) continue;
    // The mark went only with a counter and a score that took the count.
    VxSubtractDownToZero(*item, aCounter, 1);
    // Counter and score stop at 0 separately. A like taken back from likes 10 and score 40 gives 9
    // and 37; from likes 1 and score 2 it gives 0 and 0.
    VxSubtractDownToZero(*item, "score", aWeight);
  }
}

void VxSongFeed::ChangeCounter(std::int64_t aSongType, std::int64_t aUploadId, const char* aCounter,
                               std::int64_t aWeight, const char* aAwaiting) {
  const VxServerRecordListPtr items = mList.List();
  std::size_t skipped = 0;
  for (const VxRecord& item : *items) {
    // The type is compared before the id: a discovery and a remix may share an id.
    if (!VxRecordIntIs(item, "type", aSongType) || !VxRecordIntIs(item, "id", aUploadId)) continue;
    // Both numbers are tested before either is changed, so an item takes the whole count or none
    // of it, and a skipped item gets no mark.
    if (!VxCanAddToNumber(*item, aCounter) || !VxCanAddToNumber(*item, "score")) {
      ++skipped;
      continue;
    }
    VxAddToNumber(*item, aCounter, 1);
    VxAddToNumber(*item, "score", aWeight);
    if (aAwaiting) {
      // A missing, non-positive or largest possible mark starts again at 1, which also avoids
      // overflow; otherwise 2 becomes 3.
      const std::optional<std::int64_t> marks = VxRecordInt(*item, aAwaiting);
      (*item)[aAwaiting] = marks && *marks > 0 && *marks < std::numeric_limits<std::int64_t>::max() ? *marks + 1 : 1;
    }
  }
  if (skipped > 0) {
    print_(
        "Skipped " + std::to_string(skipped) + " song item(s) without a number under \"" + aCounter + "\" or \"score\"",
        "COMMUNITY");
  }
}

// Changes made to the returned record reach the cached list, whereas the empty record given for no
// match belongs to no list.
VxRecord VxSongFeed::FindSong(std::int64_t aSongType, std::int64_t aUploadId) const {
  const VxServerRecordListPtr items = mList.List();
  for (const VxRecord& item : *items) {
    if (VxRecordIntIs(item, "type", aSongType) && VxRecordIntIs(item, "id", aUploadId)) return item;
  }
  return VxEmptyRecord();
}
