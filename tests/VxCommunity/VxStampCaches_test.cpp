// The five timestamped list caches: the shared machinery for each class (table-driven), and the own
// operations of the song list and user list caches.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <limits>
#include <string>

#include "VxCommunityTestSupport.h"
#include "VxImageCache.h"
#include "VxSongFeed.h"
#include "VxStampCacheA.h"
#include "VxStampCacheB.h"
#include "VxStampCacheC.h"
#include "VxUserFeed.h"

namespace {

// The shared operations of one cache class, bound to a fresh cache.
struct CacheOps {
  // MakeCache fills these members by position in a braced list, so their order here is part of the
  // contract. A member added in the middle needs a value at the same place in each of the lists
  // there.
  std::int64_t selectCode = 0;
  std::int64_t recordCode = 0;
  // True where StoreList puts the selection back to -1, false where the old index outlives the new
  // list.
  bool storeClearsSelection = false;
  std::function<void(VxServerRecordListPtr)> store;
  std::function<void(std::int64_t)> select;
  std::function<std::int64_t()> selection;
  std::function<VxRecord(std::int64_t)> record;
  std::function<VxServerRecordListPtr()> list;
  std::function<VxStamp()> stamp;
  std::function<void()> outdate;  // empty for the user list cache, which has none
  std::function<void(VxStampClock)> clock;
};

// Binds the operations whose calls look the same for each cache class. The lambdas hold the shared
// pointer by value, so the cache lives as long as any of them, even after MakeCache has returned.
template <typename T>
void BindCommon(CacheOps& aOps, const std::shared_ptr<T>& aCache) {
  aOps.select = [aCache](std::int64_t i) { aCache->Select(i); };
  aOps.selection = [aCache] { return aCache->GetSelection(); };
  aOps.stamp = [aCache] { return aCache->GetStamp(); };
  aOps.clock = [aCache](VxStampClock c) { aCache->SetClock(std::move(c)); };
}

// Builds the cache named by the test parameter and wraps it, so that one test body can drive
// unrelated classes. The last branch takes any name not matched before it, so a misspelt parameter
// would quietly test VxStampCacheC.
CacheOps MakeCache(const std::string& aName) {
  CacheOps ops;
  if (aName == "VxSongFeed") {
    auto cache = std::make_shared<VxSongFeed>(1, 2, -1, 0, 0, 0);
    BindCommon(ops, cache);
    // BindCommon has to run first: the list copies ops.select, ops.selection, ops.stamp and
    // ops.clock into a temporary, which is complete before it replaces ops. Without the earlier
    // binding those four would be empty functions.
    ops = {VX_SONGFEED_SELECT_CHECK,
           VX_SONGFEED_RECORD_CHECK,
           true,
           [cache](VxServerRecordListPtr l) { cache->StoreList(std::move(l)); },
           ops.select,
           ops.selection,
           [cache](std::int64_t i) { return cache->RecordAt(i); },
           [cache] { return cache->GetList(); },
           ops.stamp,
           [cache] { cache->MarkOutdated(); },
           ops.clock};
  } else if (aName == "VxUserFeed") {
    auto cache = std::make_shared<VxUserFeed>(3, 0);
    BindCommon(ops, cache);
    // The nullptr leaves outdate empty, and calling an empty std::function throws
    // std::bad_function_call. Only the OutdatableCache tests call it, and their parameter list
    // leaves this class out.
    ops = {VX_USERFEED_SELECT_CHECK,
           VX_USERFEED_RECORD_CHECK,
           true,
           [cache](VxServerRecordListPtr l) { cache->StoreList(std::move(l)); },
           ops.select,
           ops.selection,
           [cache](std::int64_t i) { return cache->RecordAt(i); },
           [cache] { return cache->GetList(); },
           ops.stamp,
           nullptr,
           ops.clock};
  } else if (aName == "VxStampCacheA") {
    auto cache = std::make_shared<VxStampCacheA>(1, 57);
    BindCommon(ops, cache);
    ops = {VX_COMMENT_CACHE_SELECT_CHECK,
           VX_COMMENT_CACHE_RECORD_CHECK,
           false,
           [cache](VxServerRecordListPtr l) { cache->StoreList(std::move(l)); },
           ops.select,
           ops.selection,
           [cache](std::int64_t i) { return cache->RecordAt(i); },
           [cache] { return cache->GetList(); },
           ops.stamp,
           [cache] { cache->MarkOutdated(); },
           ops.clock};
  } else if (aName == "VxStampCacheB") {
    auto cache = std::make_shared<VxStampCacheB>();
    BindCommon(ops, cache);
    ops = {VX_NOTIFICATION_CACHE_SELECT_CHECK,
           VX_NOTIFICATION_CACHE_RECORD_CHECK,
           false,
           [cache](VxServerRecordListPtr l) { cache->StoreList(std::move(l)); },
           ops.select,
           ops.selection,
           [cache](std::int64_t i) { return cache->RecordAt(i); },
           [cache] { return cache->GetList(); },
           ops.stamp,
           [cache] { cache->MarkOutdated(); },
           ops.clock};
  } else {
    auto cache = std::make_shared<VxStampCacheC>();
    BindCommon(ops, cache);
    ops = {VX_ACTIVITY_CACHE_SELECT_CHECK,
           VX_ACTIVITY_CACHE_RECORD_CHECK,
           false,
           [cache](VxServerRecordListPtr l) { cache->StoreList(std::move(l)); },
           ops.select,
           ops.selection,
           [cache](std::int64_t i) { return cache->RecordAt(i); },
           [cache] { return cache->GetList(); },
           ops.stamp,
           [cache] { cache->MarkOutdated(); },
           ops.clock};
  }
  return ops;
}

// Gives each test a new cache for its parameter, a clock that moves only when the test advances
// it, and a collector for the codes the cache reports.
class StampedCache : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    mOps = MakeCache(GetParam());
    // The fake clock goes in before any list is stored, so the stamps can be compared for equality
    // with mClock.Now().
    mOps.clock(mClock.Function());
  }
  CacheOps mOps;
  FakeClock mClock;
  ReportedCodes mReports;
};

TEST_P(StampedCache, StartsEmptyAndOutdated) {
  // A cache without a stamp counts as outdated, so there is no separate flag to look at.
  EXPECT_FALSE(mOps.stamp().has_value());
  EXPECT_EQ(mOps.selection(), -1);
  EXPECT_TRUE(mOps.list()->empty());
  // An empty list: -1 is accepted silently, 0 is reported and ignored.
  mOps.select(-1);
  // Take also empties the collector. Each check therefore sees only the codes reported since the
  // one before it.
  EXPECT_TRUE(mReports.Take().empty());
  mOps.select(0);
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{mOps.selectCode});
  EXPECT_EQ(mOps.selection(), -1);
  // An index outside the list gives an empty record and not a null pointer, so callers may
  // dereference the result without a test.
  EXPECT_TRUE(mOps.record(0)->empty());
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{mOps.recordCode});
}

// With three records the selection accepts -1 to 2 but a record look-up only 0 to 2. The index -1
// means "nothing selected", so it is a valid selection and still an error as a record index.
TEST_P(StampedCache, SelectionAndRecordBoundsOnThreeRecords) {
  mOps.store(Records(R"([{"n": 0}, {"n": 1}, {"n": 2}])"));
  mReports.Take();

  struct Case {
    std::int64_t index;
    bool selectAccepted;
    bool recordFound;
  };
  // The largest 64-bit value shows that the bounds check neither narrows the index nor overflows
  // on it.
  const Case cases[] = {{-2, false, false}, {-1, true, false},
                        {0, true, true},    {2, true, true},
                        {3, false, false},  {std::numeric_limits<std::int64_t>::max(), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Each case starts from selection 1, an index that is not in the table. A refused selection
    // must leave exactly this 1, so it can't be mistaken for an accepted one.
    mOps.select(1);
    mReports.Take();
    mOps.select(c.index);
    EXPECT_EQ(mOps.selection(), c.selectAccepted ? c.index : 1);
    EXPECT_EQ(mReports.Take(),
              c.selectAccepted ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{mOps.selectCode});

    const VxRecord record = mOps.record(c.index);
    if (c.recordFound) {
      // The stored record itself, not a copy.
      EXPECT_EQ(record.get(), (*mOps.list())[static_cast<std::size_t>(c.index)].get());
      EXPECT_TRUE(mReports.Take().empty());
    } else {
      EXPECT_TRUE(record->empty());
      EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{mOps.recordCode});
    }
  }
}

// StoreList adopts the caller's list instead of copying it, so caller and cache go on sharing one
// vector. The test shows this by pointer, and then by a record that is pushed from outside and
// appears in the cache.
TEST_P(StampedCache, StoreKeepsTheCallersListStampsAndTreatsTheSelectionByClass) {
  auto first = Records(R"([{"n": 0}, {"n": 1}, {"n": 2}])");
  mOps.store(first);
  const VxStamp stamped = mOps.stamp();
  ASSERT_TRUE(stamped.has_value());
  EXPECT_EQ(*stamped, mClock.Now());
  EXPECT_EQ(mOps.list().get(), first.get());
  first->push_back(VxEmptyRecord());
  EXPECT_EQ(mOps.list()->size(), 4u);

  // Index 2 is valid in the present list of four but lies beyond the one-record list stored next,
  // which makes it the interesting value for the classes that keep their selection.
  mOps.select(2);
  // Without this step the second stamp would equal the first, and a StoreList that forgot to renew
  // it would pass.
  mClock.AdvanceSeconds(5);
  mOps.store(Records(R"([{"n": 9}])"));
  EXPECT_EQ(*mOps.stamp(), mClock.Now());
  // Song and user lists start a new selection; the page, notification and activity caches keep it,
  // even beyond the new list.
  EXPECT_EQ(mOps.selection(), mOps.storeClearsSelection ? -1 : 2);

  // A change made through a record handed out shows in the list.
  (*mOps.record(0))["n"] = 10;
  EXPECT_EQ((*mOps.list())[0]->at("n"), 10);
}

// The user list cache has no operation that outdates it.
class OutdatableCache : public StampedCache {};

// Outdating removes the stamp alone. List, records and selection stay usable, so the old content
// can still be read until a new list is stored.
TEST_P(OutdatableCache, OutdatingKeepsTheList) {
  mOps.store(Records(R"([{"n": 0}, {"n": 1}])"));
  mOps.select(1);
  mOps.outdate();
  EXPECT_FALSE(mOps.stamp().has_value());
  EXPECT_EQ(mOps.list()->size(), 2u);
  EXPECT_EQ(mOps.record(1)->at("n"), 1);
  EXPECT_EQ(mOps.selection(), 1);
}

// The class name becomes the suffix of the test name. GoogleTest allows only letters, digits and
// underscores there, which a new parameter has to respect.
INSTANTIATE_TEST_SUITE_P(AllClasses, StampedCache,
                         ::testing::Values("VxSongFeed", "VxUserFeed", "VxStampCacheA", "VxStampCacheB",
                                           "VxStampCacheC"),
                         [](const auto& aInfo) { return aInfo.param; });
// OutdatableCache needs its own instantiation: it inherits the fixture, but not the tests written
// for StampedCache.
INSTANTIATE_TEST_SUITE_P(AllButUserLists, OutdatableCache,
                         ::testing::Values("VxSongFeed", "VxStampCacheA", "VxStampCacheB", "VxStampCacheC"),
                         [](const auto& aInfo) { return aInfo.param; });

// ---------------------------------------------------------------------------------------------
// Song list cache

TEST(SongFeed, KeepsItsKeyInOrder) {
  // The six arguments all differ, so two swapped constructor parameters would show up in the
  // getters below.
  const VxSongFeed feed(2, 6, -1, 1, 57, 9);
  EXPECT_EQ(feed.GetListType(), 2);
  EXPECT_EQ(feed.GetFilter(), 6);
  EXPECT_EQ(feed.GetGenre(), -1);
  EXPECT_EQ(feed.GetSongType(), 1);
  EXPECT_EQ(feed.GetUploadId(), 57);
  EXPECT_EQ(feed.GetUserId(), 9);
  EXPECT_FALSE(feed.IsDisplayed());
  EXPECT_EQ(feed.CountItems(), 0);
}

// Each count raises its own field by 1 and the score by a weight: remix 8, like 3, comment 4, play
// 1. The first item's score goes 10, 18, 21, 25, 26.
TEST(SongFeed, CountersRaiseEveryMatchingItemByTypeAndId) {
  VxSongFeed feed(1, 2, -1, 0, 0, 0);
  feed.StoreList(Records(R"([
      {"type": 1, "id": 5, "plays": 0, "remixes": 4, "likes": 0, "comments": 0, "score": 10},
      {"type": 2, "id": 5, "plays": 0, "remixes": 0, "likes": 0, "comments": 0, "score": 0},
      {"type": 1, "id": 5, "plays": 7, "remixes": 0, "likes": 2, "comments": 0, "score": 1}])"));
  feed.CountRemix(1, 5);
  EXPECT_EQ(feed.RecordAt(0)->at("remixes"), 5);
  EXPECT_EQ(feed.RecordAt(0)->at("score"), 18);
  feed.CountLike(1, 5);
  EXPECT_EQ(feed.RecordAt(0)->at("score"), 21);
  feed.CountComment(1, 5);
  EXPECT_EQ(feed.RecordAt(0)->at("score"), 25);
  feed.CountPlay(1, 5);
  EXPECT_EQ(feed.RecordAt(0)->at("score"), 26);
  // The duplicate got the same four raises (8 + 3 + 4 + 1); the remix of the same id none.
  EXPECT_EQ(feed.RecordAt(2)->at("score"), 17);
  EXPECT_EQ(feed.RecordAt(2)->at("plays"), 8);
  EXPECT_EQ(feed.RecordAt(2)->at("likes"), 3);
  // Comparing the whole record also proves that no field was added to the item whose type differs.
  EXPECT_EQ(*feed.RecordAt(1), ParseJsonText(R"({"type": 2, "id": 5, "plays": 0, "remixes": 0, "likes": 0,
                                                "comments": 0, "score": 0})"));
  // The look-up hands out the first stored item itself.
  EXPECT_EQ(feed.FindSong(1, 5).get(), feed.RecordAt(0).get());
  EXPECT_TRUE(feed.FindSong(3, 5)->empty());
}

// An item is raised only if type and id are integers equal to those asked for and both the counter
// and the score are numbers. Any other item is left whole, and the walk goes on to the next one.
TEST(SongFeed, MalformedServerItemsAreSkippedNotFatal) {
  VxSongFeed feed(1, 2, -1, 0, 0, 0);
  auto items = Records(R"([
      {"type": 1, "id": 5, "score": 3},
      {"type": 1, "id": 5, "likes": "many", "score": 3},
      {"type": 1, "id": 5, "likes": 1, "score": null},
      {"type": "1", "id": 5, "likes": 1, "score": 1},
      {"type": 1, "id": 5.0, "likes": 1, "score": 1},
      {"type": 1, "id": 5, "likes": 9223372036854775807, "score": 9223372036854775806},
      {"type": 1, "id": 5, "likes": 1.5, "score": 2.5},
      {"type": 1, "id": 5, "likes": 1, "score": 1}])");
  items->push_back(nullptr);
  // The number put in front moves every item by one: the first object of the text is at index 1,
  // the good last one at index 8 and the null pointer at index 9.
  items->insert(items->begin(), std::make_shared<VxJson>(17));
  feed.StoreList(items);
  feed.CountLike(1, 5);
  const auto& list = *feed.GetList();
  // A missing counter isn't created, and the score stays 3 as well: the item is raised in both
  // fields or in neither.
  EXPECT_EQ(*list[1], ParseJsonText(R"({"type": 1, "id": 5, "score": 3})"));
  EXPECT_EQ(list[2]->at("likes"), "many");
  EXPECT_TRUE(list[3]->at("score").is_null());
  EXPECT_EQ(list[4]->at("likes"), 1);
  // The id 5.0 is a floating-point number in JSON and doesn't match the integer 5, although the
  // two compare equal as numbers.
  EXPECT_EQ(list[5]->at("likes"), 1);
  // Counts at the 64-bit limit stay there instead of wrapping round.
  EXPECT_EQ(list[6]->at("likes"), std::numeric_limits<std::int64_t>::max());
  // The score starts one below the limit, so the like's 3 points would overflow; it stops at the
  // limit instead.
  EXPECT_EQ(list[6]->at("score"), std::numeric_limits<std::int64_t>::max());
  // Fractions are valid counts and stay fractions: 1.5 + 1 = 2.5, and the score 2.5 + 3 = 5.5.
  EXPECT_EQ(list[7]->at("likes"), 2.5);
  EXPECT_EQ(list[7]->at("score"), 5.5);
  // This item follows all the malformed objects, so its raise proves that none of them ended the
  // loop.
  EXPECT_EQ(list[8]->at("likes"), 2);
  EXPECT_EQ(*feed.RecordAt(0), VxJson(17));
  // The null entry is inside the list, yet it reads as an empty record, like an index out of
  // range.
  EXPECT_TRUE(feed.RecordAt(9)->empty());
}

TEST(SongFeed, SetRealLicenseSetsOrClearsTheStamp) {
  FakeClock clock;
  VxSongFeed feed(1, 2, -1, 0, 0, 0);
  feed.SetClock(clock.Function());
  feed.StoreList(Records(R"([{"id": 1}])"));
  // Clearing the stamp by hand outdates the list but leaves its one item in place.
  feed.SetStamp(std::nullopt);
  EXPECT_FALSE(feed.GetStamp().has_value());
  EXPECT_EQ(feed.CountItems(), 1);
  const VxStampTime earlier = clock.Now() - std::chrono::seconds(30);
  // A given time is stored as it is, even one before the clock's present time.
  feed.SetStamp(earlier);
  EXPECT_EQ(feed.GetStamp(), VxStamp(earlier));
}

// ---------------------------------------------------------------------------------------------
// User list cache

TEST(UserFeed, StoreRanksRecordsWithoutRank) {
  VxUserFeed feed(3, 0);
  EXPECT_EQ(feed.GetFilter(), 3);
  EXPECT_EQ(feed.GetUserId(), 0);
  // Storing fills in only a missing rank, which becomes 0 for the first record. An existing rank
  // stays, even one that isn't a number, such as "x".
  feed.StoreList(Records(R"([{"id": 1}, {"id": 2, "rank": 2}, {"id": 3, "rank": "x"}])"));
  EXPECT_EQ(feed.RecordAt(0)->at("rank"), 0);
  EXPECT_EQ(feed.RecordAt(1)->at("rank"), 2);
  EXPECT_EQ(feed.RecordAt(2)->at("rank"), "x");
  EXPECT_TRUE(feed.GetStamp().has_value());
}

// The change applies to every record with the id, so both the first (4 to 5) and the third (0 to
// 1) are raised. A missing or non-numeric count is left alone.
TEST(UserFeed, FollowersNeverGoBelowZero) {
  VxUserFeed feed(1, 0);
  feed.StoreList(Records(R"([{"id": 4, "followers": 4}, {"id": 7, "followers": 0},
                                   {"id": 4, "followers": 0}, {"id": 4}, {"id": 4, "followers": "x"},
                                   {"id": 8, "followers": -9223372036854775807}])"));
  feed.ChangeFollowers(4, 1);
  feed.ChangeFollowers(7, -1);
  // Here -9223372036854775807 - 5 doesn't fit into 64 bits. The result must be the floor of 0 and
  // not a large positive number from wrapping round.
  feed.ChangeFollowers(8, -5);
  EXPECT_EQ(feed.RecordAt(0)->at("followers"), 5);
  EXPECT_EQ(feed.RecordAt(1)->at("followers"), 0);
  EXPECT_EQ(feed.RecordAt(2)->at("followers"), 1);
  EXPECT_FALSE(feed.RecordAt(3)->contains("followers"));
  EXPECT_EQ(feed.RecordAt(4)->at("followers"), "x");
  EXPECT_EQ(feed.RecordAt(5)->at("followers"), 0);
  EXPECT_EQ(feed.FindUser(4).get(), feed.RecordAt(0).get());
  EXPECT_TRUE(feed.FindUser(99)->empty());
  // The failed look-up above returned an empty record without adding it to the list.
  EXPECT_EQ(feed.GetList()->size(), 6u);
}

// ---------------------------------------------------------------------------------------------
// Image cache

TEST(ImageCache, AddsOnceAndHandsBackTheSameObject) {
  ReportedCodes reports;
  VxImageCache cache;
  EXPECT_TRUE(cache.GetImages().empty());
  EXPECT_FALSE(cache.HasImage(7));
  // Unlike the record look-ups of the list caches, a missing image is a null pointer, so callers
  // must test for it.
  EXPECT_EQ(cache.GetImage(7), nullptr);

  // The two images have the same size and format. The checks compare shared pointers, so only the
  // identity of the object tells them apart.
  const VxGuiImage a = std::make_shared<const QImage>(4, 4, QImage::Format_RGB32);
  const VxGuiImage b = std::make_shared<const QImage>(4, 4, QImage::Format_RGB32);
  // Zero and negative numbers are ordinary ids here, and one image may be stored under several of
  // them.
  for (std::int64_t id : {7, 0, -3}) cache.AddImage(id, id == 7 ? a : b);
  EXPECT_TRUE(reports.Take().empty());
  // An id that is taken keeps its first image. The second one is refused and reported, so code
  // that wants to replace an image can't do it by adding again.
  cache.AddImage(7, b);
  EXPECT_EQ(reports.Take(), std::vector<std::int64_t>{VX_IMAGECACHE_ADD_CHECK});
  EXPECT_EQ(cache.GetImage(7), a);
  EXPECT_TRUE(cache.HasImage(0));
  EXPECT_TRUE(cache.HasImage(-3));
  EXPECT_EQ(cache.GetImages().size(), 3u);
}

}  // namespace
