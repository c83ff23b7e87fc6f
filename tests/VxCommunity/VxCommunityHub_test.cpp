// The community data hub: settings, store -> look-up -> freshness -> invalidation on a hand-moved
// monotonic clock, chart and user-list ranking, on-display marks, counters across caches, list copies,
// covers, malformed server lists, and a worker storing the top artists while the GUI thread reads.
#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <functional>
#include <thread>

#include "VxCommunityHub.h"
#include "VxCommunityTestSupport.h"
#include "VxMediaShelf.h"

namespace {

class Hub : public ::testing::Test {
 protected:
  void SetUp() override { mHub.SetClock(mClock.Function()); }

  // Stores a song list under a key, as the list task's result handler does.
  VxSongFeedPtr StoreSongs(std::int64_t aType, std::int64_t aFilter, std::int64_t aGenre, const char* aItems,
                           std::int64_t aSongType = 0, std::int64_t aUpload = 0, std::int64_t aUser = 0) {
    auto list = mHub.ObtainSongList(aType, aFilter, aGenre, aSongType, aUpload, aUser);
    list->StoreList(Records(aItems));
    return list;
  }

  static std::vector<std::int64_t> Column(const VxServerRecordListPtr& aList, const char* aKey) {
    std::vector<std::int64_t> out;
    for (const auto& item : *aList) out.push_back(item->at(aKey).get<std::int64_t>());
    return out;
  }

  FakeClock mClock;
  VxCommunityHub mHub;
  ReportedCodes mReports;
};

TEST_F(Hub, StartsWithTheInitialSettingsAndEmptyCaches) {
  const std::vector<std::int64_t> settings = {
      mHub.GetDiscoveriesFilter(),   mHub.GetDiscoveriesGenre(),  mHub.GetDiscoveriesSongType(),
      mHub.GetDiscoveriesUploadId(), mHub.GetDiscoveriesUserId(), mHub.GetRemixesFilter(),
      mHub.GetRemixesGenre(),        mHub.GetRemixesSongType(),   mHub.GetRemixesUploadId(),
      mHub.GetRemixesUserId(),       mHub.GetChartsFilter(),      mHub.GetChartsGenre(),
      mHub.GetArtistsViewMode(),     mHub.GetArtistsUserId()};
  EXPECT_EQ(settings, (std::vector<std::int64_t>{2, -1, 0, 0, 0, 2, -1, 0, 0, 0, 7, -1, 3, 0}));
  EXPECT_EQ(mHub.SongListCount() + mHub.UserListCount() + mHub.SongPageCount(), 0u);
  EXPECT_TRUE(mHub.GetActivityCache()->GetList()->empty());
  EXPECT_EQ(mHub.GetActivityCache(), mHub.GetActivityCache());
  EXPECT_EQ(mHub.GetNotificationsCache(), mHub.GetNotificationsCache());
  EXPECT_TRUE(mHub.GetDiscoveryCovers()->GetImages().empty());
  EXPECT_NE(mHub.GetDiscoveryCovers(), mHub.GetRemixCovers());
  EXPECT_EQ(mHub.SetMediaShelf(nullptr), 0);
}

TEST_F(Hub, EachSetterChangesOnlyItsSetting) {
  using Setter = void (VxCommunityHub::*)(std::int64_t);
  const Setter setters[] = {&VxCommunityHub::SetDiscoveriesFilter,   &VxCommunityHub::SetDiscoveriesGenre,
                            &VxCommunityHub::SetDiscoveriesSongType, &VxCommunityHub::SetDiscoveriesUploadId,
                            &VxCommunityHub::SetDiscoveriesUserId,   &VxCommunityHub::SetRemixesFilter,
                            &VxCommunityHub::SetRemixesGenre,        &VxCommunityHub::SetRemixesSongType,
                            &VxCommunityHub::SetRemixesUploadId,     &VxCommunityHub::SetRemixesUserId,
                            &VxCommunityHub::SetChartsFilter,        &VxCommunityHub::SetChartsGenre,
                            &VxCommunityHub::SetArtistsViewMode,     &VxCommunityHub::SetArtistsUserId};
  const auto read = [](const VxCommunityHub& h) {
    return std::vector<std::int64_t>{h.GetDiscoveriesFilter(),   h.GetDiscoveriesGenre(),  h.GetDiscoveriesSongType(),
                                     h.GetDiscoveriesUploadId(), h.GetDiscoveriesUserId(), h.GetRemixesFilter(),
                                     h.GetRemixesGenre(),        h.GetRemixesSongType(),   h.GetRemixesUploadId(),
                                     h.GetRemixesUserId(),       h.GetChartsFilter(),      h.GetChartsGenre(),
                                     h.GetArtistsViewMode(),     h.GetArtistsUserId()};
  };
  std::size_t index = 0;
  for (const Setter setter : setters) {
    VxCommunityHub hub;
    auto expected = read(hub);
    std::invoke(setter, hub, -987654321012LL);
    expected.at(index) = -987654321012LL;
    EXPECT_EQ(read(hub), expected) << "setter " << index;
    ++index;
  }
}

// ---------------------------------------------------------------------------------------------
// Store -> freshness

TEST_F(Hub, SongListFreshnessFollowsElapsedMonotonicTime) {
  struct Case {
    const char* what;
    std::int64_t elapsedMs;
    bool fresh;
  };
  // Elapsed time counts in whole seconds; a day later is a day later (no wrap at midnight).
  const Case cases[] = {{"just stored", 0, true},
                        {"3599.9 s", 3599'900, true},
                        {"3600 s", 3600'000, false},
                        {"one day and 100 s", 86'500'000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VxCommunityHub hub;
    FakeClock clock;
    hub.SetClock(clock.Function());
    hub.ObtainSongList(1, 2, -1)->StoreList(Records("[]"));
    clock.Advance(std::chrono::milliseconds(c.elapsedMs));
    EXPECT_EQ(hub.IsSongListFresh(1, 2, -1), c.fresh);
    EXPECT_EQ(hub.IsSongListFresh(1, 2, -1, 0, 0, 0), c.fresh);
  }
}

TEST_F(Hub, FreshnessOfStampsAheadOfTheClockNeverStoredAndOutdatedLists) {
  EXPECT_FALSE(mHub.IsSongListFresh(1, 2, -1));  // no cache of the key
  auto list = mHub.ObtainSongList(1, 2, -1);
  EXPECT_FALSE(mHub.IsSongListFresh(1, 2, -1));  // held, never stored
  list->StoreList(Records("[]"));
  list->SetStamp(mClock.Now() + std::chrono::seconds(10));
  EXPECT_FALSE(mHub.IsSongListFresh(1, 2, -1));  // a copied stamp ahead of the clock
  list->StoreList(Records("[]"));
  EXPECT_TRUE(mHub.IsSongListFresh(1, 2, -1));
  list->MarkOutdated();
  EXPECT_FALSE(mHub.IsSongListFresh(1, 2, -1));
  // The three-value form looks for song type 0, upload id 0 and user id 0 only.
  StoreSongs(1, 2, -1, "[]", 1, 57, 0);
  EXPECT_FALSE(mHub.IsSongListFresh(1, 2, -1));
  EXPECT_EQ(mHub.GetSongList(1, 2, -1), list);
}

TEST_F(Hub, ListsOfOneSongOrOneArtistAreFreshOnceHeld) {
  auto remixes = StoreSongs(2, 6, -1, "[]", 1, 57, 0);
  auto userSongs = StoreSongs(1, 4, -1, "[]", 0, 0, 42);
  mHub.StoreUserList(3, 0, Records(R"([{"id": 1}])"));
  mHub.StoreUserList(5, 42, Records(R"([{"id": 42}])"));
  mClock.AdvanceSeconds(7200);
  EXPECT_TRUE(mHub.IsSongListFresh(2, 6, -1, 1, 57, 0));
  remixes->MarkOutdated();
  EXPECT_TRUE(mHub.IsSongListFresh(2, 6, -1, 1, 57, 0));
  EXPECT_FALSE(mHub.IsSongListFresh(1, 4, -1, 0, 0, 42));  // one user's songs follow their stamp
  EXPECT_TRUE(mHub.IsUserListFresh(5, 42));
  EXPECT_FALSE(mHub.IsUserListFresh(3));
  EXPECT_FALSE(mHub.IsUserListFresh(4));
  mHub.StoreUserList(3, 0, Records(R"([{"id": 1}])"));
  mClock.AdvanceSeconds(600);
  EXPECT_TRUE(mHub.IsUserListFresh(3));
}

TEST_F(Hub, SongPageActivityAndNotificationFreshness) {
  EXPECT_FALSE(mHub.IsSongPageFresh(1, 57));
  EXPECT_FALSE(mHub.IsActivityFresh());
  EXPECT_FALSE(mHub.AreNotificationsFresh());
  auto page = mHub.ObtainSongPage(1, 57);
  EXPECT_EQ(mHub.ObtainSongPage(1, 57), page);
  EXPECT_NE(mHub.ObtainSongPage(2, 57), page);
  EXPECT_EQ(mHub.SongPageCount(), 2u);
  EXPECT_FALSE(mHub.IsSongPageFresh(1, 57));
  page->StoreList(Records(R"([{"comment": "hi"}])"));
  mHub.GetActivityCache()->StoreList(Records("[]"));
  mHub.GetNotificationsCache()->StoreList(Records("[]"));
  mClock.AdvanceSeconds(600);
  EXPECT_TRUE(mHub.IsSongPageFresh(1, 57));
  EXPECT_TRUE(mHub.IsActivityFresh());
  EXPECT_TRUE(mHub.AreNotificationsFresh());
  mClock.AdvanceSeconds(3000);
  EXPECT_FALSE(mHub.IsSongPageFresh(1, 57));
  EXPECT_FALSE(mHub.IsActivityFresh());
  EXPECT_FALSE(mHub.AreNotificationsFresh());
}

TEST_F(Hub, ActivityIsDueAfterThreeHundredSeconds) {
  struct Case {
    const char* what;
    std::int64_t elapsedMs;
    bool due;
  };
  const Case cases[] = {{"300 s", 300'000, false},
                        {"300.9 s", 300'900, false},
                        {"301 s", 301'000, true},
                        {"one day and 120 s", 86'520'000, true},
                        {"400 s ahead of the clock", -400'000, true}};
  EXPECT_TRUE(mHub.IsActivityDue());  // never stored
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mHub.GetActivityCache()->StoreList(Records("[]"));
    mClock.Advance(std::chrono::milliseconds(c.elapsedMs));
    EXPECT_EQ(mHub.IsActivityDue(), c.due);
    mClock.Advance(std::chrono::milliseconds(1'000'000));
  }
}

// ---------------------------------------------------------------------------------------------
// Charts and user lists

TEST_F(Hub, GlobalChartIsMergedSortedRankedAndSplit) {
  auto discoveries = Records(R"([{"id": 9, "score": 9}, {"id": 5, "score": 5}])");
  auto remixes = Records(R"([{"id": 7, "score": 7}, {"id": 5, "score": 5}])");
  mHub.StoreChart(7, -1, discoveries, remixes);

  const auto global = mHub.GetSongList(3, 7, -1)->GetList();
  EXPECT_EQ(Column(global, "id"), (std::vector<std::int64_t>{9, 7, 5, 5}));
  EXPECT_EQ(Column(global, "type"), (std::vector<std::int64_t>{1, 2, 1, 2}));
  EXPECT_EQ(Column(global, "rank"), (std::vector<std::int64_t>{1, 2, 3, 4}));

  // The halves hold the lists that were passed in, in server order, ranked from their copies.
  const auto discoveryChart = mHub.GetSongList(3, 8, -1);
  const auto remixChart = mHub.GetSongList(3, 9, -1);
  EXPECT_EQ(discoveryChart->GetList(), discoveries);
  EXPECT_EQ(Column(discoveries, "rank"), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(Column(remixChart->GetList(), "rank"), (std::vector<std::int64_t>{2, 4}));
  EXPECT_NE((*global)[0].get(), (*discoveries)[0].get());
  EXPECT_TRUE(mReports.Take().empty());
  EXPECT_EQ(mHub.SongListCount(), 3u);

  // A like reaches the copy in the global chart and the item of the half, once each.
  (*discoveries)[0]->update(ParseJsonText(R"({"likes": 0})"));
  (*global)[0]->update(ParseJsonText(R"({"likes": 0})"));
  mHub.CountLike(1, 9);
  EXPECT_EQ((*discoveries)[0]->at("score"), 12);
  EXPECT_EQ((*global)[0]->at("score"), 12);
}

TEST_F(Hub, OtherChartsRankFromTheGlobalChart) {
  mHub.StoreChart(7, -1, Records(R"([{"id": 9, "score": 9}, {"id": 5, "score": 5}])"),
                  Records(R"([{"id": 5, "score": 7}])"));
  // A filter other than 10 is stored as the global chart of its genre.
  mHub.StoreChart(8, 12, Records(R"([{"id": 5, "score": 1}])"), Records(R"([{"id": 5, "score": 2}])"));
  EXPECT_EQ(mHub.GetSongList(3, 8, 12)->CountItems(), 1);
  const auto genreChart = mHub.GetSongList(3, 7, 12)->GetList();
  EXPECT_EQ(Column(genreChart, "type"), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(Column(genreChart, "rank"), (std::vector<std::int64_t>{2, 3}));

  // "Your Chart": one merged list, 0 for songs outside the global chart, no halves.
  mHub.StoreChart(10, -1, Records(R"([{"id": 5, "score": 1}, {"id": 77, "score": 100}])"), Records("[]"));
  EXPECT_EQ(Column(mHub.GetSongList(3, 10, -1)->GetList(), "rank"), (std::vector<std::int64_t>{0, 3}));
  EXPECT_EQ(mHub.GetSongList(3, 8, -1)->CountItems(), 2);
  EXPECT_TRUE(mReports.Take().empty());
}

TEST_F(Hub, ChartsWithoutAGlobalChartKeepTheRanksTheyCameWith) {
  mHub.StoreChart(7, 12, Records(R"([{"id": 1, "score": 3, "rank": 40}])"), Records(R"([{"id": 2, "score": 4}])"));
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>(3, VX_HUB_GLOBAL_CHART_CHECK));
  const auto chart = mHub.GetSongList(3, 7, 12)->GetList();
  EXPECT_FALSE((*chart)[0]->contains("rank"));
  EXPECT_EQ((*chart)[1]->at("rank"), 40);
}

TEST_F(Hub, ChartStoreSurvivesMalformedServerItems) {
  auto discoveries = Records(R"([{"id": 1, "score": 3}, {"id": 2}, {"id": 3, "score": "high"},
                                 {"id": 4, "score": 9223372036854775807}, {"id": 5, "score": 2.5}])");
  discoveries->push_back(nullptr);
  discoveries->push_back(std::make_shared<VxJson>("not a song"));
  mHub.StoreChart(7, -1, discoveries, nullptr);
  const auto global = mHub.GetSongList(3, 7, -1)->GetList();
  EXPECT_EQ(Column(global, "id"), (std::vector<std::int64_t>{4, 1, 5}));
  EXPECT_EQ(Column(global, "rank"), (std::vector<std::int64_t>{1, 2, 3}));
  // The half keeps every entry it came with; each dictionary gets its rank (0 outside the chart).
  const auto half = mHub.GetSongList(3, 8, -1);
  EXPECT_EQ(half->CountItems(), 7);
  std::vector<std::int64_t> ranks;
  const auto halfItems = half->GetList();
  for (const auto& item : *halfItems) {
    if (item && item->is_object()) ranks.push_back(item->at("rank").get<std::int64_t>());
  }
  EXPECT_EQ(ranks, (std::vector<std::int64_t>{2, 0, 0, 1, 3}));
}

TEST_F(Hub, StoringAKeyAgainReusesItsCache) {
  auto list = StoreSongs(1, 2, -1, R"([{"id": 1}, {"id": 2}])");
  list->Select(1);
  mClock.AdvanceSeconds(5);
  EXPECT_EQ(mHub.ObtainSongList(1, 2, -1), list);  // unchanged: stamp, items, selection
  EXPECT_EQ(list->GetSelection(), 1);
  StoreSongs(1, 2, -1, R"([{"id": 3}, {"id": 4}])");
  EXPECT_EQ(mHub.SongListCount(), 1u);
  EXPECT_EQ(list->GetSelection(), -1);
  EXPECT_EQ(list->GetStamp(), VxStamp(mClock.Now()));
}

TEST_F(Hub, UserListsReuseOneCachePerKeyAndRankFromTheTopArtists) {
  mHub.StoreUserList(3, 0, Records(R"([{"id": 8, "score": 1}, {"id": 3, "score": 50}, {"id": 4},
                                          {"id": 6}, {"id": 11, "rank": 99}])"));
  const auto top = mHub.GetUserList(3);
  EXPECT_EQ(Column(top->GetList(), "rank"), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));

  mHub.StoreUserList(2, 0, Records(R"([{"id": 4}, {"id": 12}, {"name": "no id"}])"));
  EXPECT_EQ(Column(mHub.GetUserList(2)->GetList(), "rank"), (std::vector<std::int64_t>{3, 0, 0}));

  // The one-artist list from a user record: rank 5 from the top artists, the given record untouched.
  EXPECT_EQ(mHub.FindUser(11)->at("rank"), 5);
  const auto held = std::make_shared<VxJson>(ParseJsonText(R"({"id": 11, "rank": 1234})"));
  mHub.StoreArtistList(held);
  EXPECT_EQ(mHub.GetUserList(5, 11)->RecordAt(0)->at("rank"), 5);
  EXPECT_EQ(held->at("rank"), 1234);

  // Storing the top artists again refills the same cache.
  mClock.AdvanceSeconds(4000);
  mHub.StoreUserList(3, 0, Records(R"([{"id": 6}])"));
  EXPECT_EQ(mHub.GetUserList(3), top);
  EXPECT_EQ(mHub.UserListCount(), 3u);
  EXPECT_EQ(top->GetStamp(), VxStamp(mClock.Now()));
  EXPECT_TRUE(mReports.Take().empty());

  // Without a usable "id" no artist's list is made.
  mHub.StoreArtistList(std::make_shared<VxJson>(ParseJsonText(R"({"id": "11"})")));
  mHub.StoreArtistList(nullptr);
  EXPECT_EQ(mHub.UserListCount(), 3u);
}

TEST_F(Hub, UserListWithoutTopArtistsKeepsItsRanks) {
  mHub.StoreUserList(1, 0, Records(R"([{"id": 4, "rank": 7}, {"id": 5}])"));
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_HUB_TOP_ARTISTS_CHECK});
  EXPECT_EQ(Column(mHub.GetUserList(1)->GetList(), "rank"), (std::vector<std::int64_t>{7, 0}));
}

// ---------------------------------------------------------------------------------------------
// On display, selection, invalidation

TEST_F(Hub, OnDisplayMarksAndSelections) {
  auto a = StoreSongs(1, 2, -1, R"([{"id": 0}, {"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}])");
  auto b = StoreSongs(1, 3, -1, R"([{"id": 0}, {"id": 1}, {"id": 2}])");
  auto c = StoreSongs(2, 2, -1, R"([{"id": 0}, {"id": 1}])");
  a->Select(4);
  b->Select(2);
  b->SetDisplayed(true);
  c->Select(1);
  c->SetDisplayed(true);

  mHub.MarkSongListDisplayed(a);
  EXPECT_TRUE(a->IsDisplayed());
  EXPECT_FALSE(b->IsDisplayed());
  EXPECT_EQ(a->GetSelection(), -1);
  EXPECT_EQ(b->GetSelection(), -1);
  EXPECT_TRUE(c->IsDisplayed());
  EXPECT_EQ(c->GetSelection(), 1);
  EXPECT_TRUE(mHub.IsSongListDisplayed(1, 2, -1));
  EXPECT_FALSE(mHub.IsSongListDisplayed(1, 3, -1));

  mHub.HideSongLists(2);
  EXPECT_FALSE(c->IsDisplayed());
  EXPECT_EQ(c->GetSelection(), -1);
  EXPECT_TRUE(a->IsDisplayed());

  EXPECT_FALSE(mHub.IsSongListDisplayed(1, 9, -1));
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_HUB_SONG_ON_DISPLAY_CHECK});
}

TEST_F(Hub, UserListOnDisplay) {
  mHub.StoreUserList(3, 0, Records(R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}])"));
  mHub.StoreUserList(2, 0, Records(R"([{"id": 1}])"));
  const auto u = mHub.GetUserList(2);
  const auto v = mHub.GetUserList(3);
  v->SetDisplayed(true);
  v->Select(3);
  mHub.MarkUserListDisplayed(u);
  EXPECT_TRUE(u->IsDisplayed());
  EXPECT_FALSE(v->IsDisplayed());
  EXPECT_EQ(v->GetSelection(), -1);

  // A list the hub does not hold is put on display as it is; every held list is cleared.
  auto w = std::make_shared<VxUserFeed>(9, 9);
  w->StoreList(Records(R"([{"id": 1}, {"id": 2}])"));
  w->Select(1);
  mHub.MarkUserListDisplayed(w);
  EXPECT_TRUE(w->IsDisplayed());
  EXPECT_EQ(w->GetSelection(), 1);
  EXPECT_FALSE(u->IsDisplayed());
  EXPECT_FALSE(mHub.IsUserListDisplayed(9, 9));
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_HUB_USER_ON_DISPLAY_CHECK});
}

TEST_F(Hub, DisplayedListsFollowTheBrowserSettings) {
  EXPECT_EQ(mHub.GetDisplayedSongList(3), nullptr);
  auto chart = StoreSongs(3, 7, -1, R"([{"id": 1}, {"id": 2}, {"id": 3}])");
  StoreSongs(4, 2, -1, R"([{"id": 1}])");
  EXPECT_EQ(mHub.GetDisplayedSongList(4), nullptr);
  EXPECT_EQ(mHub.GetDisplayedSongList(3), chart);
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_HUB_DISPLAYED_SONGS_CHECK});  // returned all the same
  mHub.MarkSongListDisplayed(chart);

  EXPECT_EQ(mHub.GetDisplayedSongAt(3, 2).get(), chart->RecordAt(2).get());
  EXPECT_TRUE(mHub.GetDisplayedSongAt(3, 3)->empty());
  EXPECT_TRUE(mHub.GetDisplayedSongAt(1, 0)->empty());
  mReports.Take();

  EXPECT_TRUE(mHub.GetSelectedSong(3)->empty());
  EXPECT_EQ(mHub.SelectDisplayedSong(3, 1)->at("id"), 2);
  EXPECT_EQ(mHub.GetSelectedSong(3)->at("id"), 2);
  EXPECT_EQ(chart->GetSelection(), 1);
  EXPECT_TRUE(mHub.SelectDisplayedSong(1, 0)->empty());

  // Changing the chart setting points the look-ups at another key at once.
  mHub.SetChartsFilter(10);
  EXPECT_EQ(mHub.GetDisplayedSongList(3), nullptr);
  EXPECT_TRUE(mHub.GetSelectedSong(3)->empty());

  mHub.StoreUserList(3, 0, Records(R"([{"id": 1}, {"id": 2}])"));
  mHub.MarkUserListDisplayed(mHub.GetUserList(3));
  EXPECT_TRUE(mHub.GetSelectedUser()->empty());
  EXPECT_EQ(mHub.SelectDisplayedUser(1)->at("id"), 2);
  EXPECT_EQ(mHub.GetSelectedUser()->at("id"), 2);
  EXPECT_TRUE(mReports.Take().empty());
}

TEST_F(Hub, InvalidationMarksTheGenreAndTheAllGenreLists) {
  struct Key {
    std::int64_t type, filter, genre, songType, upload, user;
    bool outdated;
  };
  const Key keys[] = {{1, 2, 5, 0, 0, 0, true},   {1, 2, -1, 0, 0, 0, true}, {1, 2, 5, 1, 57, 0, true},
                      {1, 2, -1, 0, 0, 42, true}, {1, 2, 7, 0, 0, 0, false}, {1, 4, 5, 0, 0, 0, false},
                      {2, 2, 5, 0, 0, 0, false}};
  for (const Key& k : keys) StoreSongs(k.type, k.filter, k.genre, "[{}]", k.songType, k.upload, k.user);
  mHub.MarkSongListsOutdated(1, 2, 5);
  for (const Key& k : keys) {
    const auto list = mHub.GetSongList(k.type, k.filter, k.genre, k.songType, k.upload, k.user);
    EXPECT_EQ(!list->GetStamp().has_value(), k.outdated)
        << k.type << "," << k.filter << "," << k.genre << "," << k.upload << "," << k.user;
    EXPECT_EQ(list->CountItems(), 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Across caches

TEST_F(Hub, CountersAndFollowersReachEveryCachedCopy) {
  const char* song = R"([{"type": 1, "id": 5, "plays": 2, "remixes": 0, "likes": 0, "comments": 0, "score": 9}])";
  auto genreList = StoreSongs(1, 2, 12, song);
  auto allList = StoreSongs(1, 2, -1, song);
  auto stale = StoreSongs(3, 7, -1, song);
  stale->MarkOutdated();
  mHub.CountPlay(1, 5);
  for (const auto& list : {genreList, allList, stale}) {
    EXPECT_EQ(list->RecordAt(0)->at("plays"), 3);
    EXPECT_EQ(list->RecordAt(0)->at("score"), 10);
  }
  mHub.CountPlay(2, 5);  // a remix of the same id is another song
  EXPECT_EQ(allList->RecordAt(0)->at("plays"), 3);
  // The first list made wins the cross-cache look-up, fresh or not.
  EXPECT_EQ(mHub.FindSong(1, 5).get(), genreList->RecordAt(0).get());
  EXPECT_TRUE(mHub.FindSong(1, 6)->empty());

  mHub.StoreUserList(3, 0, Records(R"([{"id": 4, "followers": 0}])"));
  mHub.StoreUserList(2, 0, Records(R"([{"id": 4, "followers": 0}])"));
  mHub.ChangeFollowers(4, 1);
  mHub.ChangeFollowers(4, -1);
  mHub.ChangeFollowers(4, -1);
  mHub.ChangeFollowers(4, 1);
  EXPECT_EQ(mHub.GetUserList(3)->RecordAt(0)->at("followers"), 1);
  EXPECT_EQ(mHub.GetUserList(2)->RecordAt(0)->at("followers"), 1);
}

// A play and a like counted at the press and not stored by the server are taken back from the records
// that took them (and the copies made of those since), never below 0; a list stored from the server
// since keeps the server's count as it came. One that the server stored stays where it was counted.
TEST_F(Hub, APlayOrALikeTakenBackLeavesTheRecordsThatNeverTookIt) {
  const char* song = R"([{"type": 1, "id": 5, "plays": 3, "likes": 2, "score": 12}])";
  auto counted = StoreSongs(1, 2, -1, song, 0, 0, 42);
  auto atZero = StoreSongs(1, 4, -1, song);
  mHub.CountPlay(1, 5);
  mHub.CountLike(1, 5);
  auto copied = mHub.CopyList(8, 1, 2, -1, 0, 0, 42);  // a copy of the counted list
  ASSERT_NE(copied, nullptr);
  auto storedAgain = StoreSongs(3, 7, -1, song);  // the server's count, after the press
  auto none = StoreSongs(1, 3, -1, R"([{"type": 1, "id": 5, "plays": 0, "likes": 0, "score": 0}])");
  // A record that took the like and reads 0 since: it goes back to 0, not below.
  (*atZero->RecordAt(0))["likes"] = 0;
  (*atZero->RecordAt(0))["score"] = 1;
  mHub.TakeBackLike(1, 5);

  struct Expected {
    VxSongFeedPtr mList;
    std::int64_t mPlays, mLikes, mScore;
  };
  const Expected taken[] = {
      {counted, 4, 2, 13}, {copied, 4, 2, 13}, {storedAgain, 3, 2, 12}, {none, 0, 0, 0}, {atZero, 4, 0, 0}};
  for (const Expected& e : taken) {
    SCOPED_TRACE(e.mList->GetListType() * 10 + e.mList->GetFilter());
    EXPECT_EQ(e.mList->RecordAt(0)->at("plays"), e.mPlays);
    EXPECT_EQ(e.mList->RecordAt(0)->at("likes"), e.mLikes);
    EXPECT_EQ(e.mList->RecordAt(0)->at("score"), e.mScore);
  }
  // The like taken back a second time finds no record awaiting it: nothing changes.
  mHub.TakeBackLike(1, 5);
  EXPECT_EQ(counted->RecordAt(0)->at("likes"), 2);
  EXPECT_EQ(none->RecordAt(0)->at("likes"), 0);

  // The play stored: kept where it was counted, the mark gone, so that nothing takes it back later.
  mHub.KeepCountedPlay(1, 5);
  mHub.TakeBackPlay(1, 5);
  EXPECT_EQ(counted->RecordAt(0)->at("plays"), 4);
  EXPECT_EQ(copied->RecordAt(0)->at("plays"), 4);
  EXPECT_EQ(none->RecordAt(0)->at("plays"), 0);
  for (const auto& list : {counted, copied, storedAgain, none, atZero}) {
    EXPECT_FALSE(list->RecordAt(0)->contains(VX_SONG_PLAYS_AWAITING_ANSWER));
    EXPECT_FALSE(list->RecordAt(0)->contains(VX_SONG_LIKES_AWAITING_ANSWER));
  }
}

TEST_F(Hub, CopyListCopiesDeeplyWithTheSourceStamp) {
  auto source = StoreSongs(8, 4, -1, R"([{"type": 1, "id": 5, "likes": 0, "score": 0, "tags": ["a"]}])", 0, 0, 42);
  mClock.AdvanceSeconds(100);
  const VxStamp sourceStamp = source->GetStamp();

  auto target = mHub.CopyList(1, 8, 4, -1, 0, 0, 42);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetListType(), 1);
  EXPECT_EQ(target->GetStamp(), sourceStamp);
  EXPECT_EQ(*target->RecordAt(0), *source->RecordAt(0));
  EXPECT_NE(target->RecordAt(0).get(), source->RecordAt(0).get());
  (*target->RecordAt(0))["tags"].push_back("b");
  EXPECT_EQ(source->RecordAt(0)->at("tags").size(), 1u);

  // A fresh target comes back untouched, whatever the source holds now.
  source->StoreList(Records("[]"));
  EXPECT_EQ(mHub.CopyList(1, 8, 4, -1, 0, 0, 42), target);
  EXPECT_EQ(target->CountItems(), 1);

  mHub.CountLike(1, 5);
  EXPECT_EQ(target->RecordAt(0)->at("likes"), 1);

  // An outdated target is refilled in place: one cache per key.
  mClock.AdvanceSeconds(4000);
  source->StoreList(Records(R"([{"id": 1}, {"id": 2}])"));
  source->MarkOutdated();
  EXPECT_EQ(mHub.CopyList(1, 8, 4, -1, 0, 0, 42), target);
  EXPECT_EQ(target->CountItems(), 2);
  EXPECT_FALSE(target->GetStamp().has_value());  // as old as its source: outdated
  EXPECT_EQ(mHub.SongListCount(), 2u);
  EXPECT_TRUE(mReports.Take().empty());

  EXPECT_EQ(mHub.CopyList(2, 9, 4, -1, 0, 0, 42), nullptr);
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_HUB_COPY_SOURCE_CHECK});
  EXPECT_EQ(mHub.SongListCount(), 2u);
}

TEST_F(Hub, CoversAreComposedOncePerTypeAndUploadId) {
  const char* cover = "1,3,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,30";
  EXPECT_EQ(mHub.GetSongCover(1, 17, cover, "Artist", "Title"), nullptr);  // no media shelf yet
  EXPECT_FALSE(mHub.GetDiscoveryCovers()->HasImage(17));

  // A shelf without libraries: every composition falls back to the shelf's placeholder picture.
  mHub.SetMediaShelf(std::make_shared<VxMediaShelf>());
  const VxGuiImage discovery = mHub.GetSongCover(1, 17, cover, "Artist", "Title");
  const VxGuiImage remix = mHub.GetSongCover(2, 17, cover, "Artist", "Title");
  ASSERT_NE(discovery, nullptr);
  ASSERT_NE(remix, nullptr);
  EXPECT_NE(discovery, remix);
  EXPECT_FALSE(discovery->isNull());
  EXPECT_EQ(mHub.GetSongCover(1, 17, "2,hostile,999999,-1", "Other", "Title"), discovery);
  EXPECT_EQ(mHub.GetDiscoveryCovers()->GetImage(17), discovery);
  EXPECT_EQ(mHub.GetRemixCovers()->GetImage(17), remix);
  EXPECT_EQ(mHub.GetSongCover(0, 18, cover, "A", "T"), nullptr);
  EXPECT_FALSE(mHub.GetDiscoveryCovers()->HasImage(18));

  // Hostile cover texts from the server give a placeholder, never a crash.
  std::int64_t id = 100;
  for (const char* text :
       {"", "1,,,,,,,,,,,,,,,,,,,", "1,999999999,1,7,0,2,4,11,1,T,2,255,200,0,3,F,0,10,20,30",
        "1,3,1,7,0,2,4,-5,1,T,2,255,200,0,3,F,0,10,20,30", "1,3,1,7,0,2,4,11,99999,T,2,999,200,0,3,F,0,10,20,30"}) {
    EXPECT_NE(mHub.GetSongCover(2, ++id, text, "A", "T"), nullptr) << text;
  }
  EXPECT_TRUE(mReports.Take().empty());
}

TEST(HubRecords, ServerListsWithWrongTypesBecomeDictionariesOnly) {
  std::size_t skipped = 0;
  const auto list = VxMakeRecordList(ParseJsonText(R"([{"id": 1}, 2, "three", null, [4], {"id": 5}])"), &skipped);
  EXPECT_EQ(list->size(), 2u);
  EXPECT_EQ(skipped, 4u);
  EXPECT_TRUE(VxMakeRecordList(ParseJsonText(R"({"result": []})"), &skipped)->empty());
  EXPECT_EQ(skipped, 1u);
}

// ---------------------------------------------------------------------------------------------
// Threads

// The artists-list worker tests and stores the top artists while the GUI thread reads, marks and
// follows; every operation goes through the hub's lock or a cache's own lock.
TEST(HubThreads, WorkerStoresTopArtistsWhileTheGuiThreadReads) {
  ReportedCodes reports;
  VxCommunityHub hub;
  hub.StoreUserList(2, 0, Records(R"([{"id": 1, "followers": 0}])"));
  std::atomic<bool> stop{false};
  std::atomic<bool> reading{false};
  std::thread worker([&] {
    while (!reading) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
      if (!hub.IsUserListFresh(VX_ARTISTS_VIEW_TOP) || i % 3 == 0) {
        hub.StoreUserList(VX_ARTISTS_VIEW_TOP, 0, Records(R"([{"id": 1, "followers": 3}, {"id": 2, "followers": 1}])"));
      }
    }
    stop = true;
  });
  std::size_t reads = 0;
  while (!stop) {
    reading = true;
    if (const auto top = hub.GetUserList(VX_ARTISTS_VIEW_TOP)) {
      hub.MarkUserListDisplayed(top);
      // Hold the list while reading it: a store on the worker may drop the cache's reference meanwhile.
      const VxServerRecordListPtr users = top->GetList();
      for (const auto& user : *users) EXPECT_TRUE(user->contains("rank"));
      hub.SelectDisplayedUser(0);
      hub.GetSelectedUser();
    }
    hub.ChangeFollowers(1, 1);
    hub.FindUser(2);
    ++reads;
  }
  worker.join();
  EXPECT_EQ(hub.UserListCount(), 2u);
  EXPECT_GT(reads, 0u);
}

}  // namespace
