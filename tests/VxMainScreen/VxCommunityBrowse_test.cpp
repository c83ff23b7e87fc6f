// The community browsing page on the fakes: song lists from the cache or the server (freshness, the
// chart's two halves, the failure box that leaves the cache alone), the genre filter, the double-click
// rule of the activity lists, the artists list and following an artist.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "VxCommunityBrowse.h"
#include "VxCommunitySongPage.h"
#include "VxFakeFeedLists.h"
#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFeedRows.h"
#include "VxFakeWidgetHost.h"
#include "VxLogCapture.h"
#include "VxScreenCore.h"
#include "VxServerTasks.h"

namespace {

using namespace std::chrono_literals;

VxJson Song(std::int64_t aId, std::int64_t aScore = 0) {
  return {{"id", aId},       {"artist", "Artist " + std::to_string(aId)},
          {"title", "Song"}, {"upload_time", 1},
          {"likes", 2},      {"listed", 1},
          {"cover", ""},     {"genre", 3},
          {"score", aScore}, {"user_id", 7}};
}

VxJson Artist(std::int64_t aId, std::int64_t aFollowers) {
  return {{"id", aId},    {"display_name", "<b>x</b>"}, {"avatar", "DEF"},
          {"bio", "bio"}, {"register_time", 1},         {"followers", aFollowers},
          {"score", 40},  {"discoveries", 2},           {"remixes", 0}};
}

VxJson Ok(VxJson aResult) { return {{"status", 0}, {"result", std::move(aResult)}}; }

// The reference server's refusal of a song it does not hold ("there is no such song").
constexpr std::int64_t kNoSuchSong = 1012;

class CommunityBrowseTest : public ::testing::Test {
 protected:
  CommunityBrowseTest() {
    mFakes.mBrowse.mHub->SetClock([this] { return mNow; });
    mFakes.mSession.mUserId = 7;
    mPage.SetFeedLists(&mLists);
    mPage.AttachSongPages(mSongPages);
    mPage.SetClock([this] { return mClockMs; });
    mPage.RegisterTasks(mWorkers);
    mLists.mPickHandlers[std::string(VX_WIDGET_ARTISTS_LIST)] = [this](int aRow) {
      mPage.OnArtistRowPick(aRow, "CommunityArtistsList");
    };
  }

  void RunTasks() {
    VxTaskScheduler& tasks = mCore.Tasks();
    for (int i = 0; i < 100000 && (tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()); ++i) {
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(100us);
    }
  }
  std::vector<std::pair<std::string, VxJson>> Calls(const std::string& aCall) const {
    std::vector<std::pair<std::string, VxJson>> calls;
    for (auto& call : mFakes.mBrowse.CommunityCalls()) {
      if (call.first == aCall) calls.push_back(call);
    }
    return calls;
  }
  // Texts of the message boxes still open.
  std::vector<std::string> OpenMessages() {
    std::vector<std::string> texts;
    for (VxPopupId id : mHost.OpenPopups()) {
      const auto& content = mHost.FindPopup(id)->mRequest.mContent;
      if (const auto* box = std::get_if<VxMessageBoxContent>(&content)) texts.push_back(box->mMessage);
      if (const auto* wait = std::get_if<VxWaitBoxContent>(&content)) texts.push_back("wait: " + wait->mMessage);
    }
    return texts;
  }
  std::vector<std::int64_t> ShownIds(std::string_view aList) {
    std::vector<std::int64_t> ids;
    for (const VxJson& record : mLists.mLists[std::string(aList)].mRecords) ids.push_back(record.value("id", -1));
    return ids;
  }

  VxStampTime mNow = VxStampTime{} + 10h;
  std::int64_t mClockMs = 1'000'000;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore{mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp};
  VxFakeCommunitySongPages mSongPages;
  VxFakeNewsPanel mNewsPanel;  // of the workers
  VxServerTasks mWorkers{
      mCore,
      VxServerTaskPorts{mFakes.mCurrentSong, mFakes.mCatalogue, mFakes.mNews, mFakes.mExport, mFakes.mAccount,
                        mFakes.mBrowse, mFakes.mCommunitySong, *mFakes.mBrowse.mHub},
      mNewsPanel};
  VxCommunityBrowse mPage{mCore, mFakes.mSession, mFakes.mBrowse, *mFakes.mBrowse.mHub, *mFakes.mSession.mUserStore};
  VxFakeFeedLists mLists;
};

TEST_F(CommunityBrowseTest, SongListsComeFromTheServerOnceAnHourInTheServersOrder) {
  mFakes.mBrowse.mCommunityServer = [](const std::string&, const VxJson&) {
    return Ok({Song(5), 17, Song(3), Song(9)});
  };
  VxLogCapture log;
  mPage.ShowSongList(VX_LIST_DISCOVERIES);
  EXPECT_EQ(OpenMessages(), std::vector<std::string>{"wait: Downloading list..."});
  RunTasks();
  ASSERT_EQ(Calls("list").size(), 1u);
  EXPECT_EQ(
      Calls("list")[0].second,
      (VxJson{{"listType", 1}, {"filterType", 2}, {"genre", -1}, {"songType", 0}, {"songUploadID", 0}, {"userID", 0}}));
  EXPECT_TRUE(OpenMessages().empty());
  // The entry that is no record is left out and logged; the others keep the server's order.
  EXPECT_EQ(ShownIds(VX_WIDGET_DISCOVERIES_LIST), (std::vector<std::int64_t>{5, 3, 9}));
  EXPECT_TRUE(log.Contains("left out"));
  EXPECT_EQ(mLists.mLists[std::string(VX_WIDGET_DISCOVERIES_LIST)].mSelected, 0);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERIES_TITLE)], "Latest Discoveries");
  // Assistive technology hears the same name as the title shows.
  EXPECT_EQ(mHost.mAccessibleNames[std::string(VX_WIDGET_DISCOVERIES_LIST)], "Latest Discoveries");
  EXPECT_EQ(mLists.mLists[std::string(VX_WIDGET_DISCOVERIES_LIST)].mRecords[0]["type"], VX_SONG_KIND_DISCOVERY);

  // Within the hour: no request; the list on display only has its changing texts renewed when forced.
  mNow += 3599s;
  mPage.ShowSongList(VX_LIST_DISCOVERIES);
  mPage.ShowSongList(VX_LIST_DISCOVERIES, true);
  RunTasks();
  EXPECT_EQ(Calls("list").size(), 1u);
  EXPECT_EQ(mLists.mLists[std::string(VX_WIDGET_DISCOVERIES_LIST)].mRenewals, 1);
  // An hour after the store the list is asked for again.
  mNow += 1s;
  mPage.ShowSongList(VX_LIST_DISCOVERIES);
  RunTasks();
  EXPECT_EQ(Calls("list").size(), 2u);
}

TEST_F(CommunityBrowseTest, AFailedDownloadShowsTheWarningAndLeavesTheCachedListAsItWas) {
  mPage.ShowSongList(VX_LIST_REMIXES);
  mFakes.mBrowse.mCommunityServer = [](const std::string&, const VxJson&) { return Ok({Song(1), Song(2)}); };
  RunTasks();
  const VxSongFeedPtr cached = mFakes.mBrowse.mHub->GetSongList(VX_LIST_REMIXES, VX_FILTER_LATEST, VX_GENRE_ALL);
  ASSERT_TRUE(cached);
  // The first answer came with the default (empty) list; store two songs, then fail the next download.
  mNow += 2h;
  mPage.ShowSongList(VX_LIST_REMIXES);
  RunTasks();
  ASSERT_EQ(cached->CountItems(), 2);
  mNow += 2h;
  mFakes.mBrowse.mCommunityServer = [](const std::string&, const VxJson&) { return VxJson{{"error", 10002}}; };
  mPage.ShowSongList(VX_LIST_REMIXES);
  RunTasks();
  EXPECT_EQ(OpenMessages(), std::vector<std::string>{"Unable to download song list from the server!"});
  EXPECT_EQ(cached->CountItems(), 2);
  EXPECT_EQ(ShownIds(VX_WIDGET_REMIXES_LIST), (std::vector<std::int64_t>{1, 2}));
  mHost.PressMessageButton(mHost.OpenPopups().back());
  EXPECT_TRUE(mHost.OpenPopups().empty());
}

TEST_F(CommunityBrowseTest, ChartsComeInTwoHalvesMergedByScore) {
  struct Case {
    std::int64_t mFilter;
    std::int64_t mFirstHalf, mSecondHalf;   // filters sent
    std::vector<std::int64_t> mFreshAfter;  // chart filters cached afterwards
    bool mRemixesFail;
  };
  const Case cases[] = {
      {VX_FILTER_CHART_GLOBAL, 8, 9, {7, 8, 9}, false},
      {VX_FILTER_CHART_OWN, 11, 12, {10}, false},
      {VX_FILTER_CHART_DISCOVERIES, 8, 8, {7, 8, 9}, false},
      {VX_FILTER_CHART_GLOBAL, 8, 9, {}, true},
  };
  for (const Case& c : cases) {
    // The page holds the one hub: each case begins when every list of the one before has gone stale.
    mNow += 2h;
    mFakes.mBrowse.mHub->SetClock([this] { return mNow; });
    mFakes.mBrowse.mCommunityServer = [&c](const std::string&, const VxJson& aKey) {
      if (aKey["listType"] == 2) return c.mRemixesFail ? VxJson{{"status", 5}} : Ok({Song(20, 50)});
      return Ok({Song(10, 10), Song(11, 90)});
    };
    const std::size_t before = Calls("list").size();
    mFakes.mBrowse.mHub->SetChartsFilter(c.mFilter);
    mPage.ShowSongList(VX_LIST_CHARTS);
    RunTasks();
    const auto calls = Calls("list");
    ASSERT_EQ(calls.size(), before + 2) << c.mFilter;
    EXPECT_EQ(calls[before].second["listType"], 1);
    EXPECT_EQ(calls[before].second["filterType"], c.mFirstHalf);
    EXPECT_EQ(calls[before + 1].second["listType"], 2);
    EXPECT_EQ(calls[before + 1].second["filterType"], c.mSecondHalf);
    for (std::int64_t filter = 7; filter <= 10; ++filter) {
      const bool expected = std::find(c.mFreshAfter.begin(), c.mFreshAfter.end(), filter) != c.mFreshAfter.end();
      EXPECT_EQ(mFakes.mBrowse.mHub->IsSongListFresh(VX_LIST_CHARTS, filter, VX_GENRE_ALL), expected)
          << c.mFilter << " " << filter;
    }
    if (c.mRemixesFail) {
      EXPECT_EQ(OpenMessages(), std::vector<std::string>{"Unable to download song list from the server!"});
      mHost.PressMessageButton(mHost.OpenPopups().back());
    } else if (c.mFilter == VX_FILTER_CHART_GLOBAL) {
      EXPECT_EQ(ShownIds(VX_WIDGET_CHARTS_LIST), (std::vector<std::int64_t>{11, 20, 10}));
      EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_CHARTS_TITLE)], "Global Chart");
    }
  }
}

TEST_F(CommunityBrowseTest, AChosenGenreNarrowsTheRequestAndSurvivesTheFilterButtons) {
  mPage.OpenRemixesGenreFilter();
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  EXPECT_EQ(mHost.FindPopup(mHost.OpenPopups()[0])->mRequest.mTitle, "Filter By Genre");
  EXPECT_EQ(mHost.FindPopup(mHost.OpenPopups()[0])->mRequest.mSize, (VxPopupSize{false, 350, 550}));
  mPage.ApplyGenreFilter(VX_LIST_REMIXES, {{"string", "Drum & Bass"}, {"id", 19}});
  RunTasks();
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_REMIXES_GENRE_LABEL)], "Genre: Drum & Bass");
  EXPECT_EQ(mFakes.mBrowse.mHub->GetDiscoveriesGenre(), VX_GENRE_ALL);
  mPage.ShowMostLikedRemixes();
  RunTasks();
  const auto calls = Calls("list");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].second["genre"], 19);
  EXPECT_EQ(calls[1].second["genre"], 19);
  EXPECT_EQ(calls[1].second["filterType"], VX_FILTER_MOST_LIKED);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_REMIXES_GENRE_LABEL)], "Genre: Drum & Bass");
  // "ALL" gives every genre back.
  mPage.OpenRemixesGenreFilter();
  mPage.ApplyGenreFilter(VX_LIST_REMIXES, {{"string", "ALL"}, {"id", -1}});
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_REMIXES_GENRE_LABEL)], "Genre: All");
}

TEST_F(CommunityBrowseTest, ASecondClickOnTheSameListWithinASecondAndThreePixelsOpensTheSong) {
  mFakes.mBrowse.mCommunityServer = [](const std::string& aCall, const VxJson&) {
    if (aCall == "activity") {
      return Ok({{{"user_id", 3},
                  {"display_name", "Ann"},
                  {"avatar", "DEF"},
                  {"activity_time", 1},
                  {"comm_ref_id", 0},
                  {"disc_ref_id", 4711},
                  {"remix_ref_id", 12}}});
    }
    if (aCall == "songinfo") return Ok({Song(4711)});
    return Ok(VxJson::array());
  };
  mPage.ShowActivityLists();
  RunTasks();
  ASSERT_EQ(mLists.mLists[std::string(VX_WIDGET_ACTIVITY_LIST)].mRecords.size(), 1u);

  struct Click {
    std::int64_t mAfterMs;
    int mDx, mDy;
    const char* mList;
    bool mOpens;
  };
  // Each table starts from a single click at (100, 100) on the activity list.
  const std::vector<std::vector<Click>> roads = {
      {{999, 2, 2, "CommunityActivityList", true}},
      {{1000, 0, 0, "CommunityActivityList", false}},
      {{10, 3, 0, "CommunityActivityList", false}},
      {{10, 0, -3, "CommunityActivityList", false}},
      {{10, 0, 0, "CommunityNotificationsList", false}},
      // A double click leaves the memory as it was: a third click within the second opens again.
      {{400, 1, 1, "CommunityActivityList", true}, {800, 0, 0, "CommunityActivityList", true}},
  };
  for (const auto& road : roads) {
    mPage.ForgetLastClick();
    mLists.mPointer = {100, 100};
    mClockMs += 10'000;
    const std::int64_t start = mClockMs;
    mPage.OnActivityRowPick(0, "CommunityActivityList");
    for (const Click& click : road) {
      // An opened song ends selected in the discoveries list.
      mLists.mLists[std::string(VX_WIDGET_DISCOVERIES_LIST)].mSelected = -1;
      mClockMs = start + click.mAfterMs;
      mLists.mPointer = {100 + click.mDx, 100 + click.mDy};
      mPage.OnActivityRowPick(0, click.mList);
      RunTasks();
      EXPECT_EQ(mLists.mLists[std::string(VX_WIDGET_DISCOVERIES_LIST)].mSelected == 0, click.mOpens)
          << click.mAfterMs << " " << click.mList;
    }
  }
  // The song opened in the discoveries list under its own single-song key.
  EXPECT_EQ(mFakes.mBrowse.mHub->GetDiscoveriesFilter(), VX_FILTER_SELECTED_SONG);
  EXPECT_EQ(mFakes.mBrowse.mHub->GetDiscoveriesUploadId(), 4711);
  EXPECT_EQ(mHost.mCurrentTabs[std::string(VX_WIDGET_COMMUNITY_LISTS)], VX_WIDGET_DISCOVERIES_TAB);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERIES_TITLE)], "Selected Discovery");
  // Once held, the song opens from the cache with no request.
  const std::size_t asked = Calls("songinfo").size();
  mClockMs += 10'000;
  mPage.OnActivityRowPick(0, "CommunityActivityList");
  mClockMs += 5;
  mPage.OnActivityRowPick(0, "CommunityActivityList");
  RunTasks();
  EXPECT_EQ(Calls("songinfo").size(), asked);
}

// A discovery wins over a remix; a remix alone is asked for as one; an id of 0 is a reference too. An
// entry that names no song (both null) fails its check (93765982) and goes on as the song (0, 0): the
// server is asked for it and refuses, and the refusal shows as any failed song information does.
TEST_F(CommunityBrowseTest, ADoubleClickOnAnEntryAsksForItsSongAndOneOfNoSongAsksForSongZero) {
  struct Case {
    const char* mWhat;
    VxJson mDiscovery;
    VxJson mRemix;
    std::int64_t mSongType;
    std::int64_t mUploadId;
  };
  const Case cases[] = {
      {"a discovery and a remix", 4711, 12, VX_SONG_KIND_DISCOVERY, 4711},
      {"a remix only", nullptr, 12, VX_SONG_KIND_REMIX, 12},
      // Only null stands for no reference: an id of 0 is asked for as it is.
      {"a discovery of id 0 and a remix", 0, 12, VX_SONG_KIND_DISCOVERY, 0},
      {"a remix of id 0 only", nullptr, 0, VX_SONG_KIND_REMIX, 0},
      {"no song", nullptr, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    const bool noSong = c.mSongType == 0;
    const VxJson entry = {
        {"user_id", 3},     {"display_name", "Ann"},       {"avatar", "DEF"},         {"activity_time", 1},
        {"comm_ref_id", 0}, {"disc_ref_id", c.mDiscovery}, {"remix_ref_id", c.mRemix}};
    mFakes.mBrowse.mCommunityServer = [entry](const std::string& aCall, const VxJson& aRequest) {
      if (aCall == "activity") return Ok({entry});
      if (aCall == "songinfo" && aRequest.value("songType", -1) == 0) return VxJson{{"error", kNoSuchSong}};
      return Ok(VxJson::array());
    };
    mNow += 1h;  // the cached activity list is stale: the page downloads the case's entry
    mPage.ShowActivityLists();
    RunTasks();
    ASSERT_EQ(mLists.mLists[std::string(VX_WIDGET_ACTIVITY_LIST)].mRecords.size(), 1u);
    const std::size_t asked = Calls("songinfo").size();
    VxLogCapture log;
    mPage.ForgetLastClick();
    mClockMs += 10'000;
    mPage.OnActivityRowPick(0, "CommunityActivityList");
    mClockMs += 5;
    mPage.OnActivityRowPick(0, "CommunityActivityList");
    EXPECT_EQ(OpenMessages(), std::vector<std::string>{"wait: Getting song information..."});
    RunTasks();
    const auto calls = Calls("songinfo");
    ASSERT_EQ(calls.size(), asked + 1);
    EXPECT_EQ(calls.back().second, (VxJson{{"songType", c.mSongType}, {"uploadID", c.mUploadId}}));
    EXPECT_EQ(log.Contains("93765982"), noSong);
    // The refusal closes the wait box and shows its warning; an answer of no song opens nothing.
    EXPECT_EQ(OpenMessages(), noSong ? std::vector<std::string>{"Unable to download song info from the server!"}
                                     : std::vector<std::string>{});
    EXPECT_EQ(log.Contains(std::to_string(kNoSuchSong)), noSong);
    for (VxPopupId id : mHost.OpenPopups()) mCore.ClosePopup(id);
  }
}

// The refresh of a stale activity list asks for what the activity refresh asks for: the activity list
// ("get_activity" true, "last_activity_id" 0), which the worker sends as the last id 0. The notifications
// are not asked for; a fresh list is not asked for at all.
TEST_F(CommunityBrowseTest, TheRefreshOfAStaleActivityListAsksForTheActivityListOnly) {
  mFakes.mBrowse.mCommunityServer = [](const std::string& aCall, const VxJson&) {
    if (aCall == "activity") {
      return Ok({{{"user_id", 3},
                  {"display_name", "Ann"},
                  {"avatar", "DEF"},
                  {"activity_time", 1},
                  {"comm_ref_id", 0},
                  {"disc_ref_id", 5},
                  {"remix_ref_id", nullptr}}});
    }
    return Ok(VxJson::array());
  };
  mPage.RefreshActivityList();  // never stored: due
  EXPECT_EQ(OpenMessages(), std::vector<std::string>{"wait: Downloading activity list..."});
  RunTasks();
  ASSERT_EQ(Calls("activity").size(), 1u);
  EXPECT_EQ(Calls("activity")[0].second, (VxJson{{"last", 0}}));
  EXPECT_TRUE(Calls("notifications").empty());
  EXPECT_EQ(mLists.mLists[std::string(VX_WIDGET_ACTIVITY_LIST)].mRecords.size(), 1u);
  mNow += 20s;
  mPage.RefreshActivityList();
  RunTasks();
  EXPECT_EQ(Calls("activity").size(), 1u) << "stored 20 seconds ago";
  mNow += 10min;
  mPage.RefreshActivityList();
  RunTasks();
  EXPECT_EQ(Calls("activity").size(), 2u) << "stored 10 minutes ago";
  EXPECT_TRUE(Calls("notifications").empty());
  EXPECT_TRUE(OpenMessages().empty());
}

TEST_F(CommunityBrowseTest, FollowingAndUnfollowingCountOnceAndAskBeforeUnfollowing) {
  mFakes.mBrowse.mCommunityServer = [](const std::string& aCall, const VxJson&) {
    if (aCall == "artists") return Ok({Artist(42, 1)});
    if (aCall == "follow") return VxJson{{"status", 0}, {"followed", true}};
    return VxJson{{"status", 0}};
  };
  // What the follow button shows, and what a screen reader hears for it (its name and its tool tip).
  auto followButton = [this] {
    const std::string button(VX_WIDGET_FOLLOW_ARTIST_BUTTON);
    return std::vector<std::string>{mHost.mTexts[button], mHost.mAccessibleNames[button], mHost.mToolTips[button]};
  };
  const std::vector<std::string> follow{"Follow", "Follow the artist", "Follow the artist"};
  const std::vector<std::string> following{"Following", "Following the artist", "Following the artist"};
  mPage.ShowArtistList();
  RunTasks();
  // The top artists are both the ranking list and the asked one: asked twice on the first visit.
  EXPECT_EQ(Calls("artists").size(), 2u);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTISTS_TITLE)], "Top Artists");
  // The member's name is shown as typed.
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_NAME)], "<b>x</b>");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_FOLLOWERS)], "1 Follower");
  EXPECT_EQ(followButton(), follow);
  EXPECT_EQ(mLists.mLists[std::string(VX_WIDGET_ARTIST_DISCOVERIES_LIST)].mMessage, VX_ARTIST_SONGS_LOAD);

  mPage.ToggleFollowArtist();
  RunTasks();
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_FOLLOWERS)], "2 Followers");
  EXPECT_EQ(followButton(), following);
  EXPECT_EQ(mHost.mBackgrounds[std::string(VX_WIDGET_FOLLOW_ARTIST_BUTTON)], VX_FOLLOWING_COLOUR);
  EXPECT_EQ(OpenMessages(), std::vector<std::string>{"You are now following <b>x</b>!"});
  // An information box: its picture is one of the information pictures.
  const std::vector<std::string> information{"cassette",   "cd",         "computer", "disco", "information",
                                             "instrument", "microphone", "sheet",    "studio"};
  ASSERT_FALSE(mFakes.mHelp.mPictureNames.empty());
  EXPECT_NE(std::find(information.begin(), information.end(), mFakes.mHelp.mPictureNames.back()), information.end())
      << mFakes.mHelp.mPictureNames.back();
  mHost.PressMessageButton(mHost.OpenPopups().back());
  EXPECT_TRUE(mFakes.mSession.mUserStore->IsArtistFollowed(42));

  // Unfollowing asks first; "No" changes nothing.
  mPage.ToggleFollowArtist();
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  mHost.PressCancel(mHost.OpenPopups()[0]);
  RunTasks();
  EXPECT_TRUE(Calls("unfollow").empty());
  mPage.ToggleFollowArtist();
  mHost.PressOk(mHost.OpenPopups()[0]);
  RunTasks();
  ASSERT_EQ(Calls("unfollow").size(), 1u);
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_FOLLOWERS)], "1 Follower");
  EXPECT_EQ(followButton(), follow);
  EXPECT_FALSE(mFakes.mSession.mUserStore->IsArtistFollowed(42));
  EXPECT_EQ(mFakes.mBrowse.mHub->FindUser(42)->value("followers", -1), 1);

  // A failed follow leaves the count and the button alone.
  mFakes.mBrowse.mCommunityServer = [](const std::string&, const VxJson&) { return VxJson{{"error", 10003}}; };
  mPage.ToggleFollowArtist();
  RunTasks();
  EXPECT_EQ(OpenMessages(), std::vector<std::string>{"Unable to follow user at this time!"});
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_FOLLOWERS)], "1 Follower");
  EXPECT_EQ(followButton(), follow);
  EXPECT_FALSE(mFakes.mSession.mUserStore->IsArtistFollowed(42));
}

TEST_F(CommunityBrowseTest, AnArtistsListThatComesBackEmptyLeavesNoMemberOnTheArtistPage) {
  // The real song pages do the reset.
  VxFakeSongTransport transport;
  VxFakeProjectFiles project;
  VxFakeProjectSongRows projectSongs;
  VxFakeCurrentSongViews currentSong;
  VxCommunitySongPage songPages(
      mCore,
      VxCommunitySongPagePorts{mFakes.mSession, mFakes.mHelp, mFakes.mCurrentSong, mFakes.mBrowse,
                               mFakes.mCommunitySong, *mFakes.mBrowse.mHub, *mFakes.mSession.mUserStore},
      mPage, transport, project, projectSongs, currentSong);
  mPage.AttachSongPages(songPages);
  mFakes.mBrowse.mCommunityServer = [](const std::string& aCall, const VxJson& aRequest) {
    if (aCall != "artists") return VxJson{{"status", 0}};
    // The top artists hold one member, the newest none.
    return aRequest.value("filterType", 0) == VX_ARTISTS_VIEW_NEWEST ? Ok(VxJson::array()) : Ok({Artist(42, 1)});
  };
  mPage.ShowArtistList();
  RunTasks();
  ASSERT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_NAME)], "<b>x</b>");
  ASSERT_TRUE(mHost.mVisible[std::string(VX_WIDGET_FOLLOW_ARTIST_BUTTON)]);
  ASSERT_TRUE(mHost.mEnabled[std::string(VX_WIDGET_FOLLOW_ARTIST_BUTTON)]);
  ASSERT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_DISCOVERIES_LABEL)], "Discoveries (2)");
  ASSERT_EQ(mLists.mLists[std::string(VX_WIDGET_ARTIST_DISCOVERIES_LIST)].mMessage, VX_ARTIST_SONGS_LOAD);

  mPage.ShowNewestArtists();
  RunTasks();
  EXPECT_TRUE(ShownIds(VX_WIDGET_ARTISTS_LIST).empty());
  for (std::string_view label : {VX_WIDGET_ARTIST_NAME, VX_WIDGET_ARTIST_BIO, VX_WIDGET_ARTIST_JOINED,
                                 VX_WIDGET_ARTIST_SCORE, VX_WIDGET_ARTIST_FOLLOWERS}) {
    EXPECT_EQ(mHost.mTexts[std::string(label)], "") << label;
  }
  const QImage& avatar = mHost.mPictures[std::string(VX_WIDGET_ARTIST_AVATAR)];
  EXPECT_EQ(avatar.size(), QSize(64, 64));
  EXPECT_EQ(avatar.pixelColor(10, 10).alpha(), 0);
  // Follow and the message button are hidden: nothing can be followed on an empty page.
  for (std::string_view button : {VX_WIDGET_FOLLOW_ARTIST_BUTTON, VX_WIDGET_ARTIST_MESSAGE_BUTTON}) {
    EXPECT_FALSE(mHost.mVisible[std::string(button)]) << button;
    EXPECT_FALSE(mHost.mEnabled[std::string(button)]) << button;
  }
  // The member's two song lists go with the member: no row of them is left to click, and their counts
  // read 0.
  const std::pair<std::string_view, std::string_view> songLists[] = {
      {VX_WIDGET_ARTIST_DISCOVERIES_LIST, VX_WIDGET_ARTIST_DISCOVERIES_LABEL},
      {VX_WIDGET_ARTIST_REMIXES_LIST, VX_WIDGET_ARTIST_REMIXES_LABEL}};
  for (const auto& [list, label] : songLists) {
    ASSERT_EQ(mHost.mListRows.count(list), 1u) << list;
    EXPECT_TRUE(mHost.mListRows.find(list)->second.empty()) << list;
    EXPECT_EQ(mHost.mSelectedRows[std::string(list)], -1) << list;
  }
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_DISCOVERIES_LABEL)], "Discoveries (0)");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ARTIST_REMIXES_LABEL)], "Remixes (0)");
  // The song pages keep what they showed: only the artist page was reset.
  EXPECT_EQ(mHost.mTexts.count(std::string(VX_WIDGET_DISCOVERY_COMMENTS_LABEL)), 0u);
}

// A server too busy for a request of the community pages answers it 1011 with words of its own; the
// page tells the member in the program's own words, whichever list or write it was, and stores
// nothing of it.
TEST_F(CommunityBrowseTest, EveryRequestTellsOfABusyServerInTheProgramsOwnWords) {
  bool busy = false;
  mFakes.mBrowse.mCommunityServer = [&busy](const std::string& aCall, const VxJson&) {
    if (busy) {
      return VxJson{{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};
    }
    if (aCall == "artists") return Ok({Artist(42, 1)});
    return Ok(VxJson::array());
  };
  mPage.ShowArtistList();  // an artist to follow
  RunTasks();
  ASSERT_TRUE(OpenMessages().empty());
  struct Case {
    const char* mName;
    std::function<void()> mAsk;
  };
  const Case cases[] = {
      {"a song list", [this] { mPage.ShowSongList(VX_LIST_REMIXES); }},
      {"the activity list", [this] { mPage.RefreshActivityList(); }},
      {"the artists list", [this] { mPage.ShowArtistList(); }},
      {"a follow", [this] { mPage.ToggleFollowArtist(); }},
      {"the clearing of the notifications", [this] { mPage.ClearNotifications(); }},
  };
  busy = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mNow += 2h;  // every list is due
    c.mAsk();
    RunTasks();
    EXPECT_EQ(OpenMessages(), std::vector<std::string>{"The server is busy: please try again in a moment."});
    while (!mHost.OpenPopups().empty()) mHost.PressMessageButton(mHost.OpenPopups().back());
  }
  EXPECT_FALSE(mFakes.mSession.mUserStore->IsArtistFollowed(42));
}

}  // namespace
