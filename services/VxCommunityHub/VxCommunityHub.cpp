/*
 * Keeps the community's song lists, artist lists, song pages, activity, notifications and covers
 * in memory and tells callers whether a stored copy is still young enough to use. A song list is
 * found by six numbers and an artist list by two; the settings hold the numbers of the list now on
 * display. Server answers enter through the Store and Obtain methods, which also write song types
 * and chart ranks into the records. One recursive mutex, mLock, guards the collections and
 * settings, and it must be recursive because locked methods call one another. Feeds and records
 * are handed out as shared pointers, so callers hold the stored objects themselves.
 */
#include "VxCommunityHub.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include <QImage>

#include "VxLog.h"
#include "VxMediaShelf.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Orders two chart scores, highest first; whole numbers compare exactly, anything else as reals.
bool ScoreAbove(const VxJson& aLeft, const VxJson& aRight) {
  // Reals would merge large neighbours: 9007199254740993 and 9007199254740992 are the same double.
  // Equal scores give false in both directions, which the sort requires. The fallback throws on a
  // missing score, so StoreChart sorts only records that HasScore has accepted.
  const auto left = VxRecordInt(aLeft, "score");
  const auto right = VxRecordInt(aRight, "score");
  if (left && right) return *left > *right;
  return aLeft.at("score").get<double>() > aRight.at("score").get<double>();
}

bool HasScore(const VxRecord& aItem) { return aItem && VxCanAddToNumber(*aItem, "score"); }

}  // namespace

// The getters of these four caches return the pointers without taking mLock, which holds as long
// as the pointers are not replaced after construction.
VxCommunityHub::VxCommunityHub()
    : mActivity(std::make_shared<VxStampCacheC>()),
      mNotifications(std::make_shared<VxStampCacheB>()),
      mDiscoveryCovers(std::make_shared<VxImageCache>()),
      mRemixCovers(std::make_shared<VxImageCache>()) {}

// ---------------------------------------------------------------------------------------------
// Settings

std::int64_t VxCommunityHub::Read(const std::int64_t& aSetting) const {
  // The setting comes in by reference so that it is read here, under the lock; passed by value it
  // would be read by the caller before the lock is taken.
  Lock guard(mLock);
  return aSetting;
}

// Each call locks for one setting only. A thread that reads between two setter calls sees the new
// filter with the old genre, for example, and so may look up a list that nobody chose.
void VxCommunityHub::Write(std::int64_t& aSetting, std::int64_t aValue) {
  Lock guard(mLock);
  aSetting = aValue;
}

// Together these settings form the look-up key used by GetDisplayedSongList and
// GetDisplayedUserList. Changing one neither creates a list nor moves the on-display mark;
// MarkSongListDisplayed and MarkUserListDisplayed do the latter.
std::int64_t VxCommunityHub::GetDiscoveriesFilter() const { return Read(mDiscoveriesFilter); }
void VxCommunityHub::SetDiscoveriesFilter(std::int64_t aValue) { Write(mDiscoveriesFilter, aValue); }
std::int64_t VxCommunityHub::GetDiscoveriesGenre() const { return Read(mDiscoveriesGenre); }
void VxCommunityHub::SetDiscoveriesGenre(std::int64_t aValue) { Write(mDiscoveriesGenre, aValue); }
std::int64_t VxCommunityHub::GetDiscoveriesSongType() const { return Read(mDiscoveriesSongType); }
void VxCommunityHub::SetDiscoveriesSongType(std::int64_t aValue) { Write(mDiscoveriesSongType, aValue); }
std::int64_t VxCommunityHub::GetDiscoveriesUploadId() const { return Read(mDiscoveriesUploadId); }
void VxCommunityHub::SetDiscoveriesUploadId(std::int64_t aValue) { Write(mDiscoveriesUploadId, aValue); }
std::int64_t VxCommunityHub::GetDiscoveriesUserId() const { return Read(mDiscoveriesUserId); }
void VxCommunityHub::SetDiscoveriesUserId(std::int64_t aValue) { Write(mDiscoveriesUserId, aValue); }
std::int64_t VxCommunityHub::GetRemixesFilter() const { return Read(mRemixesFilter); }
void VxCommunityHub::SetRemixesFilter(std::int64_t aValue) { Write(mRemixesFilter, aValue); }
std::int64_t VxCommunityHub::GetRemixesGenre() const { return Read(mRemixesGenre); }
void VxCommunityHub::SetRemixesGenre(std::int64_t aValue) { Write(mRemixesGenre, aValue); }
std::int64_t VxCommunityHub::GetRemixesSongType() const { return Read(mRemixesSongType); }
void VxCommunityHub::SetRemixesSongType(std::int64_t aValue) { Write(mRemixesSongType, aValue); }
std::int64_t VxCommunityHub::GetRemixesUploadId() const { return Read(mRemixesUploadId); }
void VxCommunityHub::SetRemixesUploadId(std::int64_t aValue) { Write(mRemixesUploadId, aValue); }
std::int64_t VxCommunityHub::GetRemixesUserId() const { return Read(mRemixesUserId); }
void VxCommunityHub::SetRemixesUserId(std::int64_t aValue) { Write(mRemixesUserId, aValue); }
// Charts have just a filter and a genre of their own; the other parts of their key are constants
// in GetDisplayedSongList and StoreChart.
std::int64_t VxCommunityHub::GetChartsFilter() const { return Read(mChartsFilter); }
void VxCommunityHub::SetChartsFilter(std::int64_t aValue) { Write(mChartsFilter, aValue); }
std::int64_t VxCommunityHub::GetChartsGenre() const { return Read(mChartsGenre); }
void VxCommunityHub::SetChartsGenre(std::int64_t aValue) { Write(mChartsGenre, aValue); }
std::int64_t VxCommunityHub::GetArtistsViewMode() const { return Read(mArtistsViewMode); }
void VxCommunityHub::SetArtistsViewMode(std::int64_t aValue) { Write(mArtistsViewMode, aValue); }
std::int64_t VxCommunityHub::GetArtistsUserId() const { return Read(mArtistsUserId); }
void VxCommunityHub::SetArtistsUserId(std::int64_t aValue) { Write(mArtistsUserId, aValue); }

std::shared_ptr<VxStampCacheC> VxCommunityHub::GetActivityCache() const { return mActivity; }
std::shared_ptr<VxStampCacheB> VxCommunityHub::GetNotificationsCache() const { return mNotifications; }
std::shared_ptr<VxImageCache> VxCommunityHub::GetDiscoveryCovers() const { return mDiscoveryCovers; }
std::shared_ptr<VxImageCache> VxCommunityHub::GetRemixCovers() const { return mRemixCovers; }

// Until a shelf is set, GetSongCover can return only covers already in its caches. Setting another
// shelf leaves those cached covers as they are. The result is 0 in all cases.
int VxCommunityHub::SetMediaShelf(std::shared_ptr<const VxMediaShelf> aMediaShelf) {
  Lock guard(mLock);
  mMediaShelf = std::move(aMediaShelf);
  return 0;
}

void VxCommunityHub::SetClock(VxStampClock aClock) {
  Lock guard(mLock);
  // An empty function is replaced by the default clock, since IsYoung and IsActivityDue call
  // mClock without testing it.
  mClock = aClock ? std::move(aClock) : VxStampClock(VxStampNow);
  // Existing caches must change clocks together with the hub, because the hub compares their
  // stamps with its own mClock. Stamps already set are not converted; one that lies ahead of the
  // new clock counts as not young.
  for (const auto& list : mSongLists) list->SetClock(mClock);
  for (const auto& list : mUserLists) list->SetClock(mClock);
  for (const auto& page : mSongPages) page->SetClock(mClock);
  mActivity->SetClock(mClock);
  mNotifications->SetClock(mClock);
}

std::size_t VxCommunityHub::SongListCount() const {
  Lock guard(mLock);
  return mSongLists.size();
}
std::size_t VxCommunityHub::UserListCount() const {
  Lock guard(mLock);
  return mUserLists.size();
}
std::size_t VxCommunityHub::SongPageCount() const {
  Lock guard(mLock);
  return mSongPages.size();
}

// ---------------------------------------------------------------------------------------------
// Look-ups and freshness

VxSongFeedPtr VxCommunityHub::FindSongList(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                                           std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUserId) const {
  // Takes no lock itself, so the caller must hold mLock. All six numbers have to match and 0 is no
  // wildcard: a search with user 0 does not find the list of user 7.
  for (const auto& list : mSongLists) {
    if (list->GetListType() == aListType && list->GetFilter() == aFilter && list->GetGenre() == aGenre &&
        list->GetSongType() == aSongType && list->GetUploadId() == aUploadId && list->GetUserId() == aUserId) {
      return list;
    }
  }
  return nullptr;
}

// As with the song lists, the caller holds mLock. The view mode is what the feed carries as its
// filter.
VxUserFeedPtr VxCommunityHub::FindUserList(std::int64_t aViewMode, std::int64_t aUserId) const {
  for (const auto& list : mUserLists) {
    if (list->GetFilter() == aViewMode && list->GetUserId() == aUserId) return list;
  }
  return nullptr;
}

// Young: stored less than VX_COMMUNITY_CACHE_SECONDS whole seconds ago on the monotonic clock. A stamp that lies
// ahead of the clock (only a copied stamp can) counts as not young.
bool VxCommunityHub::IsYoung(const VxStamp& aStamp) const {
  // A cache without a stamp is not young, which makes the caller load it. The caller holds mLock,
  // since mClock may be exchanged by SetClock.
  if (!aStamp) return false;
  const auto now = mClock();
  if (now < *aStamp) return false;
  // The cast drops fractions, so an age of 9.9 seconds counts as 9. An age that reaches the limit
  // exactly is no longer young.
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - *aStamp).count();
  return age < VX_COMMUNITY_CACHE_SECONDS;
}

VxSongFeedPtr VxCommunityHub::GetSongList(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                                          std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUserId) const {
  // The result is the stored feed, not a copy, and the lock ends with this call. Later stores and
  // counts therefore show through the pointer.
  Lock guard(mLock);
  return FindSongList(aListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
}

VxUserFeedPtr VxCommunityHub::GetUserList(std::int64_t aViewMode, std::int64_t aUserId) const {
  Lock guard(mLock);
  return FindUserList(aViewMode, aUserId);
}

VxStampCacheAPtr VxCommunityHub::GetSongPage(std::int64_t aSongType, std::int64_t aUploadId) const {
  // Takes the lock itself although IsSongPageFresh and ObtainSongPage call it with the lock held;
  // this is one of the places that rely on the mutex being recursive.
  Lock guard(mLock);
  for (const auto& page : mSongPages) {
    if (page->GetSongType() == aSongType && page->GetUploadId() == aUploadId) return page;
  }
  return nullptr;
}

bool VxCommunityHub::IsSongListFresh(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                                     std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUserId) const {
  Lock guard(mLock);
  const auto list = FindSongList(aListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
  // A missing list is not fresh, whatever its key. For a single song the mere presence of the list
  // decides and its stamp is not looked at, so an old stamp does not cause another fetch.
  if (!list) return false;
  // The list of one song is fetched once per run.
  if (aUploadId > 0) return true;
  return IsYoung(list->GetStamp());
}

bool VxCommunityHub::IsUserListFresh(std::int64_t aViewMode, std::int64_t aUserId) const {
  Lock guard(mLock);
  const auto list = FindUserList(aViewMode, aUserId);
  // The same rule as for songs: with a user id above 0 presence is enough, and otherwise the stamp
  // decides.
  if (!list) return false;
  // The list of one artist is fetched once per run.
  if (aUserId > 0) return true;
  return IsYoung(list->GetStamp());
}

bool VxCommunityHub::IsSongPageFresh(std::int64_t aSongType, std::int64_t aUploadId) const {
  Lock guard(mLock);
  // Pages have no once-per-run exception; even the page of one song ages by its stamp.
  const auto page = GetSongPage(aSongType, aUploadId);
  return page && IsYoung(page->GetStamp());
}

bool VxCommunityHub::IsActivityFresh() const {
  Lock guard(mLock);
  return IsYoung(mActivity->GetStamp());
}

bool VxCommunityHub::AreNotificationsFresh() const {
  Lock guard(mLock);
  return IsYoung(mNotifications->GetStamp());
}

VxSongFeedPtr VxCommunityHub::GetDisplayedSongList(std::int64_t aListType) const {
  Lock guard(mLock);
  VxSongFeedPtr list;
  // The list is found through the current settings, not by searching for the one marked as
  // displayed. When the settings name a list that has not been stored yet, the result is null.
  if (aListType == VX_LIST_DISCOVERIES) {
    list = FindSongList(VX_LIST_DISCOVERIES, mDiscoveriesFilter, mDiscoveriesGenre, mDiscoveriesSongType,
                        mDiscoveriesUploadId, mDiscoveriesUserId);
  } else if (aListType == VX_LIST_REMIXES) {
    list = FindSongList(VX_LIST_REMIXES, mRemixesFilter, mRemixesGenre, mRemixesSongType, mRemixesUploadId,
                        mRemixesUserId);
  } else if (aListType == VX_LIST_CHARTS) {
    list = FindSongList(VX_LIST_CHARTS, mChartsFilter, mChartsGenre, VX_SONG_KIND_REGULAR, 0, 0);
  } else {
    return nullptr;
  }
  // A list that is chosen but not marked is reported and still returned, so callers must not take
  // a result as proof of the mark.
  if (list) ReportIfFalse(VX_HUB_DISPLAYED_SONGS_CHECK, list->IsDisplayed());
  return list;
}

VxUserFeedPtr VxCommunityHub::GetDisplayedUserList() const {
  Lock guard(mLock);
  auto list = FindUserList(mArtistsViewMode, mArtistsUserId);
  if (list) ReportIfFalse(VX_HUB_DISPLAYED_USERS_CHECK, list->IsDisplayed());
  return list;
}

VxRecord VxCommunityHub::GetDisplayedSongAt(std::int64_t aListType, std::int64_t aIndex) const {
  Lock guard(mLock);
  // The list look-up and the record access share one lock, so the settings cannot change between
  // them. Without a list the caller gets the empty record rather than null.
  const auto list = GetDisplayedSongList(aListType);
  return list ? list->RecordAt(aIndex) : VxEmptyRecord();
}

// ---------------------------------------------------------------------------------------------
// On display

void VxCommunityHub::MarkSongListDisplayed(const VxSongFeedPtr& aList) {
  // A null list changes nothing here, whereas MarkUserListDisplayed with null hides everything.
  if (!aList) return;
  Lock guard(mLock);
  // Hiding comes first because it also clears the mark of aList when that list is among the stored
  // ones; the other way round the list would end up hidden. Lists of other types keep their marks,
  // so discoveries and charts can each have one on display.
  HideSongLists(aList->GetListType());
  aList->SetDisplayed(true);
  aList->Select(-1);
}

void VxCommunityHub::HideSongLists(std::int64_t aListType) {
  Lock guard(mLock);
  for (const auto& list : mSongLists) {
    if (list->GetListType() != aListType) continue;
    list->SetDisplayed(false);
    // -1 means no selection; GetSelectedSong and GetSelectedUser treat negative values that way.
    list->Select(-1);
  }
}

void VxCommunityHub::MarkUserListDisplayed(const VxUserFeedPtr& aList) {
  Lock guard(mLock);
  // Artist lists have no types to keep apart, so at most one stored list is marked afterwards. A
  // null argument just hides them all.
  for (const auto& list : mUserLists) {
    list->SetDisplayed(false);
    list->Select(-1);
  }
  if (aList) aList->SetDisplayed(true);
}

bool VxCommunityHub::IsSongListDisplayed(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                                         std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUserId) const {
  Lock guard(mLock);
  const auto list = FindSongList(aListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
  // Asking about a list that was not stored is reported and answered with false, so false does not
  // tell a hidden list from an absent one.
  ReportIfFalse(VX_HUB_SONG_ON_DISPLAY_CHECK, list != nullptr);
  return list && list->IsDisplayed();
}

bool VxCommunityHub::IsUserListDisplayed(std::int64_t aViewMode, std::int64_t aUserId) const {
  Lock guard(mLock);
  const auto list = FindUserList(aViewMode, aUserId);
  ReportIfFalse(VX_HUB_USER_ON_DISPLAY_CHECK, list != nullptr);
  return list && list->IsDisplayed();
}

// ---------------------------------------------------------------------------------------------
// Storing server lists

VxSongFeedPtr VxCommunityHub::ObtainSongList(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre,
                                             std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUserId) {
  // Search and insertion happen under one lock, so two threads asking for the same key get the
  // same list and no duplicate arises. A new list gets the hub's clock before it can be found, so
  // its stamps are comparable with mClock from the start.
  Lock guard(mLock);
  if (auto list = FindSongList(aListType, aFilter, aGenre, aSongType, aUploadId, aUserId)) return list;
  auto list = std::make_shared<VxSongFeed>(aListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
  list->SetClock(mClock);
  mSongLists.push_back(list);
  return list;
}

VxStampCacheAPtr VxCommunityHub::ObtainSongPage(std::int64_t aSongType, std::int64_t aUploadId) {
  Lock guard(mLock);
  // Finds or creates in the same way as ObtainSongList, with song type and upload id as the whole
  // key.
  if (auto page = GetSongPage(aSongType, aUploadId)) return page;
  auto page = std::make_shared<VxStampCacheA>(aSongType, aUploadId);
  page->SetClock(mClock);
  mSongPages.push_back(page);
  return page;
}

// Merges two halves into one ranked chart. With discoveries scoring 9 and 5 and remixes scoring 9
// and 7, the order is discovery 9, remix 9, remix 7, discovery 5. The records passed in are
// changed: they gain a type and, for the global chart, a rank. A null half counts as an empty one.
void VxCommunityHub::StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                                VxServerRecordListPtr aRemixes) {
  if (!aDiscoveries) aDiscoveries = std::make_shared<VxServerRecordList>();
  if (!aRemixes) aRemixes = std::make_shared<VxServerRecordList>();
  Lock guard(mLock);

  // Each half learns its song type, in place.
  for (const auto& item : *aDiscoveries) {
    // The types must be written before the copies are made, so that the merged records carry them
    // too. RankFromGlobalChart compares type and id together, because a discovery and a remix may
    // share an id.
    if (item && item->is_object()) (*item)["type"] = VX_SONG_KIND_DISCOVERY;
  }
  for (const auto& item : *aRemixes) {
    if (item && item->is_object()) (*item)["type"] = VX_SONG_KIND_REMIX;
  }

  // Deep copies of both halves, discoveries first; a stable sort keeps that order among equal scores.
  auto merged = std::make_shared<VxServerRecordList>();
  std::size_t skipped = 0;
  for (const auto* half : {aDiscoveries.get(), aRemixes.get()}) {
    for (const auto& item : *half) {
      if (HasScore(item)) {
        // Copies let the merged chart hold ranks without touching the records of the halves, which
        // are stored as lists of their own below.
        merged->push_back(VxCopyRecord(item));
      } else {
        // Such an item is missing from the merged chart only. For a global chart it still stays in
        // the list of its half.
        ++skipped;
      }
    }
  }
  if (skipped > 0) {
    print_("Left " + std::to_string(skipped) + " chart item(s) without a score out of the chart", "COMMUNITY");
  }
  std::stable_sort(merged->begin(), merged->end(),
                   [](const VxRecord& aLeft, const VxRecord& aRight) { return ScoreAbove(*aLeft, *aRight); });

  // Any filter other than the own chart is stored as the global one.
  const std::int64_t chart = aChart == VX_FILTER_CHART_OWN ? VX_FILTER_CHART_OWN : VX_FILTER_CHART_GLOBAL;
  const auto chartList = ObtainSongList(VX_LIST_CHARTS, chart, aGenre);
  chartList->StoreList(merged);

  // Only the global chart over all genres sets ranks by position, starting at 1. It is the
  // reference for the others, so the first song of a genre chart may well carry rank 37.
  if (chart == VX_FILTER_CHART_GLOBAL && aGenre == VX_GENRE_ALL) {
    std::int64_t rank = 1;
    // The entries need no null test here, as HasScore let no null record into the merged list.
    for (const auto& item : *merged) (*item)["rank"] = rank++;
  } else {
    RankFromGlobalChart(chartList);
  }

  // The two halves become charts of their own under the same genre; an own chart has no such
  // split. This has to follow the ranking above, so that after an update of the all-genre chart
  // the halves pick up the new ranks.
  if (chart == VX_FILTER_CHART_GLOBAL) {
    const auto discoveries = ObtainSongList(VX_LIST_CHARTS, VX_FILTER_CHART_DISCOVERIES, aGenre);
    discoveries->StoreList(aDiscoveries);
    const auto remixes = ObtainSongList(VX_LIST_CHARTS, VX_FILTER_CHART_REMIXES, aGenre);
    remixes->StoreList(aRemixes);
    RankFromGlobalChart(discoveries);
    RankFromGlobalChart(remixes);
  }
}

// Copies ranks from the stored global all-genre chart into aList; the caller holds mLock. It runs
// only while a chart is being stored, so a later global chart does not renew the ranks of genre
// charts stored earlier.
void VxCommunityHub::RankFromGlobalChart(const VxSongFeedPtr& aList) {
  const auto global = FindSongList(VX_LIST_CHARTS, VX_FILTER_CHART_GLOBAL, VX_GENRE_ALL, VX_SONG_KIND_REGULAR, 0, 0);
  ReportIfFalse(VX_HUB_GLOBAL_CHART_CHECK, global != nullptr);
  // Without a global chart the records keep whatever rank they had, or none. That differs from a
  // song the chart does not list, which gets 0.
  if (!global) return;
  const auto globalItems = global->GetList();
  const auto items = aList->GetList();
  for (const auto& item : *items) {
    if (!item || !item->is_object()) continue;
    // Real ranks start at 1, so 0 stands for not ranked. It also applies when the record lacks a
    // whole-number type or id, or when the matching chart entry has no rank.
    VxJson rank = 0;
    const auto type = VxRecordInt(*item, "type");
    const auto id = VxRecordInt(*item, "id");
    if (type && id) {
      for (const auto& ranked : *globalItems) {
        if (VxRecordIntIs(ranked, "type", *type) && VxRecordIntIs(ranked, "id", *id)) {
          rank = ranked->value("rank", VxJson(0));
          // The first match wins. Each item scans the chart from the start, so the cost grows with
          // the product of both lengths.
          break;
        }
      }
    }
    (*item)["rank"] = rank;
  }
}

// Stores an artist list and writes a rank into each of its records. The records in aUsers are
// changed in place, and a null list is stored as an empty one.
void VxCommunityHub::StoreUserList(std::int64_t aViewMode, std::int64_t aUserId, VxServerRecordListPtr aUsers) {
  if (!aUsers) aUsers = std::make_shared<VxServerRecordList>();
  Lock guard(mLock);
  auto list = FindUserList(aViewMode, aUserId);
  const bool isNew = !list;
  if (isNew) {
    list = std::make_shared<VxUserFeed>(aViewMode, aUserId);
    list->SetClock(mClock);
  }

  if (aViewMode == VX_ARTISTS_VIEW_TOP && aUserId == 0) {
    std::int64_t rank = 1;
    for (const auto& user : *aUsers) {
      // Entries that are not dictionaries use up no rank: for A, null, B the ranks are 1 for A and
      // 2 for B.
      if (user && user->is_object()) (*user)["rank"] = rank++;
    }
  } else {
    // Lists other than the top list take their ranks from it by id, with 0 for artists it does not
    // hold. If no top list is stored, this is reported and the ranks stay as they came.
    const auto top = FindUserList(VX_ARTISTS_VIEW_TOP, 0);
    ReportIfFalse(VX_HUB_TOP_ARTISTS_CHECK, top != nullptr);
    if (top) {
      const auto topUsers = top->GetList();
      for (const auto& user : *aUsers) {
        if (!user || !user->is_object()) continue;
        VxJson rank = 0;
        if (const auto id = VxRecordInt(*user, "id")) {
          for (const auto& ranked : *topUsers) {
            if (VxRecordIntIs(ranked, "id", *id)) {
              rank = ranked->value("rank", VxJson(0));
              break;
            }
          }
        }
        (*user)["rank"] = rank;
      }
    }
  }

  list->StoreList(aUsers);
  // A new list joins the collection only once it is filled. If an earlier step throws, no empty
  // one-artist list remains, which IsUserListFresh would take for fresh.
  if (isNew) mUserLists.push_back(list);
}

void VxCommunityHub::StoreArtistList(const VxRecord& aUser) {
  // The id becomes part of the list's key, so a null record or one without a whole-number id is
  // logged and dropped.
  const auto id = aUser ? VxRecordInt(*aUser, "id") : std::nullopt;
  if (!id) {
    print_("A user record without a whole-number \"id\" cannot make an artist's list", "COMMUNITY");
    return;
  }
  auto single = std::make_shared<VxServerRecordList>();
  // StoreUserList writes a rank into the record; the copy keeps that away from the caller's own.
  single->push_back(VxCopyRecord(aUser));
  StoreUserList(VX_ARTISTS_VIEW_ONE_ARTIST, *id, single);
}

// ---------------------------------------------------------------------------------------------
// Selection, invalidation, counters

void VxCommunityHub::MarkSongListsOutdated(std::int64_t aListType, std::int64_t aFilter, std::int64_t aGenre) {
  Lock guard(mLock);
  for (const auto& list : mSongLists) {
    if (list->GetListType() != aListType || list->GetFilter() != aFilter) continue;
    const auto genre = list->GetGenre();
    // A song of genre 5 can stand in the list of genre 5 and in the list of all genres, so both
    // are marked. Passing VX_GENRE_ALL marks the all-genre lists alone. Song type, upload id and
    // user id are not compared, so several lists may be hit.
    if (genre == aGenre || genre == VX_GENRE_ALL) list->MarkOutdated();
  }
}

VxRecord VxCommunityHub::SelectDisplayedSong(std::int64_t aListType, std::int64_t aIndex) {
  Lock guard(mLock);
  const auto list = GetDisplayedSongList(aListType);
  if (!list) return VxEmptyRecord();
  // The index goes to the feed as given, and the record is read under the same lock, so the
  // selection and the returned record belong to the same list contents as far as the hub's own
  // methods change them.
  list->Select(aIndex);
  return list->RecordAt(aIndex);
}

VxRecord VxCommunityHub::SelectDisplayedUser(std::int64_t aIndex) {
  // Works like SelectDisplayedSong, on the artist list that the current view mode and user id
  // name.
  Lock guard(mLock);
  const auto list = GetDisplayedUserList();
  if (!list) return VxEmptyRecord();
  list->Select(aIndex);
  return list->RecordAt(aIndex);
}

VxRecord VxCommunityHub::GetSelectedSong(std::int64_t aListType) const {
  Lock guard(mLock);
  const auto list = GetDisplayedSongList(aListType);
  if (!list) return VxEmptyRecord();
  const auto selection = list->GetSelection();
  // A negative selection is answered here with the empty record and is not passed on as an index.
  return selection >= 0 ? list->RecordAt(selection) : VxEmptyRecord();
}

VxRecord VxCommunityHub::GetSelectedUser() const {
  Lock guard(mLock);
  const auto list = GetDisplayedUserList();
  if (!list) return VxEmptyRecord();
  const auto selection = list->GetSelection();
  return selection >= 0 ? list->RecordAt(selection) : VxEmptyRecord();
}

void VxCommunityHub::CountInSongLists(void (VxSongFeed::*aCount)(std::int64_t, std::int64_t), std::int64_t aSongType,
                                      std::int64_t aUploadId) {
  // The same song may stand in several lists, each with a record of its own, so the chosen member
  // runs on every song list. One lock spans the loop, so another hub call does not see some lists
  // counted and others not.
  Lock guard(mLock);
  for (const auto& list : mSongLists) ((*list).*aCount)(aSongType, aUploadId);
}

// This and the following counter methods differ only in the feed member they hand to
// CountInSongLists. The keep and take-back forms exist for plays and likes, not for remixes and
// comments.
void VxCommunityHub::CountPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::CountPlay, aSongType, aUploadId);
}
void VxCommunityHub::CountRemix(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::CountRemix, aSongType, aUploadId);
}
void VxCommunityHub::CountLike(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::CountLike, aSongType, aUploadId);
}
void VxCommunityHub::CountComment(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::CountComment, aSongType, aUploadId);
}
void VxCommunityHub::KeepCountedPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::KeepCountedPlay, aSongType, aUploadId);
}
void VxCommunityHub::KeepCountedLike(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::KeepCountedLike, aSongType, aUploadId);
}
void VxCommunityHub::TakeBackPlay(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::TakeBackPlay, aSongType, aUploadId);
}
void VxCommunityHub::TakeBackLike(std::int64_t aSongType, std::int64_t aUploadId) {
  CountInSongLists(&VxSongFeed::TakeBackLike, aSongType, aUploadId);
}

void VxCommunityHub::ChangeFollowers(std::int64_t aUserId, std::int64_t aFollowerChange) {
  Lock guard(mLock);
  // An artist can appear in several views, so the change goes to each stored list.
  for (const auto& list : mUserLists) list->ChangeFollowers(aUserId, aFollowerChange);
}

// ---------------------------------------------------------------------------------------------
// Across caches

VxRecord VxCommunityHub::FindSong(std::int64_t aSongType, std::int64_t aUploadId) const {
  Lock guard(mLock);
  for (const auto& list : mSongLists) {
    auto song = list->FindSong(aSongType, aUploadId);
    // Absence shows as an empty record, not as null. The first list in order of creation that
    // knows the song wins, and fields written per list, such as the rank, are those of that list's
    // record.
    if (!song->empty()) return song;
  }
  return VxEmptyRecord();
}

VxRecord VxCommunityHub::FindUser(std::int64_t aUserId) const {
  // Searches the artist lists by the same rule as FindSong: first list wins, empty record when
  // none has the id.
  Lock guard(mLock);
  for (const auto& list : mUserLists) {
    auto user = list->FindUser(aUserId);
    if (!user->empty()) return user;
  }
  return VxEmptyRecord();
}

bool VxCommunityHub::IsActivityDue() const {
  Lock guard(mLock);
  const auto stamp = mActivity->GetStamp();
  if (!stamp) return true;
  const auto now = mClock();
  if (now < *stamp) return true;
  // Has a limit of its own, apart from the one in IsActivityFresh, and a strict comparison: at
  // exactly the limit the activity is not yet due, one whole second later it is. A missing stamp
  // or one ahead of the clock is due at once.
  return std::chrono::duration_cast<std::chrono::seconds>(now - *stamp).count() > VX_ACTIVITY_RELOAD_SECONDS;
}

VxGuiImage VxCommunityHub::GetSongCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCoverText,
                                        const std::string& aArtist, const std::string& aTitle) {
  Lock guard(mLock);
  std::shared_ptr<VxImageCache> cache;
  // The caches are keyed by upload id alone, so discovery 7 and remix 7 need separate ones to keep
  // their covers apart. Other song types get no picture.
  if (aSongType == VX_SONG_KIND_DISCOVERY) {
    cache = mDiscoveryCovers;
  } else if (aSongType == VX_SONG_KIND_REMIX) {
    cache = mRemixCovers;
  } else {
    return nullptr;
  }
  // A cached cover is returned whatever texts are passed, so the cover text, artist and title
  // matter only the first time.
  if (cache->HasImage(aUploadId)) return cache->GetImage(aUploadId);
  if (!mMediaShelf) {
    print_("No media shelf yet: the cover of community song " + std::to_string(aUploadId) + " is not composed",
           "COMMUNITY");
    // The null result is not cached, so a later call can compose the cover once a shelf is set.
    return nullptr;
  }
  // The shelf range-checks every number of the cover text and gives its placeholder picture for a
  // text it cannot use, so a hostile cover text from the server never reaches past its tables.
  const VxJson description = mMediaShelf->CoverFromText(aCoverText, aArtist, aTitle);
  // The picture is composed while mLock is held. Two threads therefore do not compose the same
  // cover twice, but other hub calls wait meanwhile.
  auto picture = std::make_shared<const QImage>(mMediaShelf->CoverImage(description, VX_COMMUNITY_COVER_SIZE));
  cache->AddImage(aUploadId, picture);
  return picture;
}

// Copies a list to the same key under another list type, for instance from one tab's type to
// another's, so the records need not be fetched again.
VxSongFeedPtr VxCommunityHub::CopyList(std::int64_t aTargetListType, std::int64_t aListType, std::int64_t aFilter,
                                       std::int64_t aGenre, std::int64_t aSongType, std::int64_t aUploadId,
                                       std::int64_t aUserId) {
  Lock guard(mLock);
  // A target that is still fresh is returned untouched, even if the source has changed since. With
  // an upload id above 0 an existing target is enough.
  if (IsSongListFresh(aTargetListType, aFilter, aGenre, aSongType, aUploadId, aUserId)) {
    auto target = FindSongList(aTargetListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
    ReportIfFalse(VX_HUB_FRESH_TARGET_CHECK, target != nullptr);
    return target;
  }
  const auto source = FindSongList(aListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
  ReportIfFalse(VX_HUB_COPY_SOURCE_CHECK, source != nullptr);
  if (!source) return nullptr;

  // Obtained only after the source is known to exist; otherwise a failed copy would leave an empty
  // target behind, which for a single song would count as fresh.
  auto target = ObtainSongList(aTargetListType, aFilter, aGenre, aSongType, aUploadId, aUserId);
  auto copy = std::make_shared<VxServerRecordList>();
  const auto sourceItems = source->GetList();
  copy->reserve(sourceItems->size());
  // Deep copies keep the lists independent, so a rank written into or a play counted in one list's
  // record does not change the other's.
  for (const auto& item : *sourceItems) copy->push_back(VxCopyRecord(item));
  target->StoreList(copy);
  // The copy takes over the age of its source, since copying brings no newer data: a source loaded
  // 50 seconds ago gives a target that is 50 seconds old. This comes after StoreList so that the
  // source's stamp is the one that remains.
  target->SetStamp(source->GetStamp());
  return target;
}

// ---------------------------------------------------------------------------------------------------
// The lists by their keys

bool VxCommunityHub::IsSongListFresh(const VxSongListKey& aKey) const {
  // The overloads taking a key unpack it and call the methods above, which do the locking. The
  // order of the arguments matters: all are 64-bit integers, so the compiler would not notice two
  // of them swapped.
  return IsSongListFresh(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
}

bool VxCommunityHub::IsSongListDisplayed(const VxSongListKey& aKey) const {
  return IsSongListDisplayed(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
}

VxSongFeedPtr VxCommunityHub::FindSongList(const VxSongListKey& aKey) const {
  // Goes through GetSongList because the FindSongList with six numbers expects the lock to be held
  // already.
  return GetSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
}

VxSongFeedPtr VxCommunityHub::ObtainSongList(const VxSongListKey& aKey) {
  return ObtainSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
}

VxSongFeedPtr VxCommunityHub::CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) {
  // The kind in aSource names the list to copy from; the target shares all the other parts of the
  // key.
  return CopyList(aTargetKind, aSource.mKind, aSource.mFilter, aSource.mGenre, aSource.mSongType, aSource.mUploadId,
                  aSource.mUserId);
}

bool VxCommunityHub::IsUserListFresh(const VxArtistListKey& aKey) const {
  return IsUserListFresh(aKey.mViewMode, aKey.mUserId);
}

bool VxCommunityHub::IsUserListDisplayed(const VxArtistListKey& aKey) const {
  return IsUserListDisplayed(aKey.mViewMode, aKey.mUserId);
}

VxUserFeedPtr VxCommunityHub::FindUserList(const VxArtistListKey& aKey) const {
  // Uses GetUserList for its lock, as the two-number FindUserList takes none.
  return GetUserList(aKey.mViewMode, aKey.mUserId);
}

void VxCommunityHub::StoreUserList(const VxArtistListKey& aKey, VxServerRecordListPtr aUsers) {
  // Moving hands over the pointer only; the caller's records are still the ones that receive the
  // ranks.
  StoreUserList(aKey.mViewMode, aKey.mUserId, std::move(aUsers));
}
