// The community song pages on the fake widget host and the fake engine (a real community hub and a
// real user store): filling and resetting a page, the share decisions, playing a download, likes and
// comments, with the real workers of the song tasks over the fake engine's recorded requests.
// A downloaded song plays through the real transport, its failures told as a failed Play is.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "VxCommunityHub.h"
#include "VxCommunitySongPage.h"
#include "VxConstants.h"
#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxFeedRows.h"
#include "VxLogCapture.h"
#include "VxScreenCore.h"
#include "VxServerTasks.h"
#include "VxTransportPage.h"
#include "VxTuneTestKit.h"

namespace {

// The fakes of the ports the song pages and their workers use.
VxCommunitySongPagePorts Ports(VxFakeScreenPorts& aFakes) {
  return {aFakes.mSession,       aFakes.mHelp,         aFakes.mCurrentSong,        aFakes.mBrowse,
          aFakes.mCommunitySong, *aFakes.mBrowse.mHub, *aFakes.mSession.mUserStore};
}
VxServerTaskPorts Workers(VxFakeScreenPorts& aFakes) {
  return {aFakes.mCurrentSong, aFakes.mCatalogue, aFakes.mNews,          aFakes.mExport,
          aFakes.mAccount,     aFakes.mBrowse,    aFakes.mCommunitySong, *aFakes.mBrowse.mHub};
}

VxJson Song(std::int64_t aType, std::int64_t aId, std::int64_t aPlays, std::int64_t aLikes, std::int64_t aListed = 1) {
  return VxJson{{"type", aType},        {"id", aId},           {"cover", ""},     {"artist", "Ann"},
                {"title", "Tune"},      {"avatar", ""},        {"user_id", 9},    {"display_name", "[b]ann"},
                {"upload_time", 0},     {"listed", aListed},   {"plays", aPlays}, {"likes", aLikes},
                {"comments", 0},        {"remixes", 0},        {"song_desc", ""}, {"origin_disc_id", 0},
                {"origin_remix_id", 0}, {"songfile", "a.tvs"}, {"score", 0}};
}

// Community browsing whose downloads go straight to the scheduler (the browsing page's wait box is its own).
class QueueingCommunityLists : public VxFakeCommunityLists {
 public:
  explicit QueueingCommunityLists(VxScreenCore& aCore) : mCore(aCore) {}
  void QueueDownloadWithWait(int aTask, VxJson aRequest, const std::string& /*aWaitText*/) override {
    mCore.Tasks().QueueTask(aTask, std::move(aRequest));
  }

 private:
  VxScreenCore& mCore;
};

class CommunitySongPage : public ::testing::Test {
 protected:
  CommunitySongPage()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mPage(mCore, Ports(mFakes), mLists, mTransport, mProject, mProjectSongs, mCurrentSongViews),
        mWorkers(mCore, Workers(mFakes), mNewsPanel) {
    mPage.RegisterTasks(mWorkers);
    mFakes.mSession.mUserId = 1;
    // The scheduler's clock is the test's: a task queued again after a busy answer waits until the test
    // moves the clock (RunTasks moves it to the next such task once nothing else is left to run).
    mCore.Tasks().SetClock([this] { return mClock; });
  }

  // Caches a discoveries list under the hub's current settings and puts it on display.
  void CacheDiscoveries(const VxJson& aSongs) {
    VxCommunityHub& hub = *mFakes.mBrowse.mHub;
    auto list = hub.ObtainSongList(VX_LIST_DISCOVERIES, hub.GetDiscoveriesFilter(), hub.GetDiscoveriesGenre());
    list->StoreList(VxMakeRecordList(aSongs));
    hub.MarkSongListDisplayed(list);
  }

  // Runs the scheduler until every queued task and handler has run; with aWaitsPass, also every task
  // queued again after a wait, the clock moved on to each.
  void RunTasks(bool aWaitsPass = true) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    VxTaskScheduler& tasks = mCore.Tasks();
    while (std::chrono::steady_clock::now() < end) {
      if (!tasks.HasPendingTasks() && !tasks.HasRunningTask() && !tasks.HasFinishedTask()) {
        if (!aWaitsPass || !tasks.HasHeldTasks()) return;
        mClock = std::max(mClock, *tasks.FirstHeldTaskDue());
      }
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "tasks did not finish";
  }

  // The message of the popup on top ("" when it is no message box).
  std::string TopMessage() {
    if (mHost.OpenPopups().empty()) return "";
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.FindPopup(mHost.OpenPopups().back())->mRequest.mContent);
    return box ? box->mMessage : "";
  }
  std::string TopPopupName() {
    if (mHost.OpenPopups().empty()) return "";
    const auto* content = std::get_if<VxWidgetContent>(&mHost.FindPopup(mHost.OpenPopups().back())->mRequest.mContent);
    return content ? content->mName : "";
  }
  std::vector<std::string> RequestOps() {
    std::vector<std::string> ops;
    for (const VxJson& request : mFakes.mCommunitySong.CommunityRequests())
      ops.push_back(request["op"].get<std::string>());
    return ops;
  }

  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore;
  QueueingCommunityLists mLists{mCore};
  VxFakeSongTransport mTransport;
  VxFakeProjectFiles mProject;
  VxFakeProjectSongRows mProjectSongs;
  VxFakeCurrentSongViews mCurrentSongViews;
  VxFakeNewsPanel mNewsPanel;  // of the workers
  VxCommunitySongPage mPage;
  VxServerTasks mWorkers;
  std::chrono::steady_clock::time_point mClock{};  // the scheduler's (GUI thread)
};

const VxJson kBusy = {{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};

TEST_F(CommunitySongPage, FillShowsTheCountsAndTheUploaderAndResetEmptiesThePage) {
  struct Case {
    std::int64_t mPlays, mLikes, mListed;
    const char* mPlaysText;
    const char* mLikesText;
    const char* mUploader;
  };
  const Case cases[] = {
      {0, 0, 1, "0 Plays", "0 Likes", "Discovered By: [color=#ffccaa]&bl;b&br;ann[/color]"},
      {1, 1, 1, "1 Play", "1 Like", "Discovered By: [color=#ffccaa]&bl;b&br;ann[/color]"},
      {2, 2, 1, "2 Plays", "2 Likes", "Discovered By: [color=#ffccaa]&bl;b&br;ann[/color]"},
      {5, 5, 0, "", "", "Used In a Remix By: [color=#ffccaa]&bl;b&br;ann[/color]"},
  };
  for (const Case& c : cases) {
    CacheDiscoveries(VxJson::array({Song(1, 7, c.mPlays, c.mLikes, c.mListed)}));
    mPage.FillSongPage(0, "DiscoveriesList");
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_PLAYS)], c.mPlaysText);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKES)], c.mLikesText);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_UPLOADER)], c.mUploader);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_DESCRIPTION)], "(Unlisted song - No description)");
    // Not the current song: shown, but neither like nor comment is possible.
    EXPECT_TRUE(mHost.mVisible[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)]);
    EXPECT_FALSE(mHost.mEnabled[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)]);
    EXPECT_FALSE(mHost.mEnabled[std::string(VX_WIDGET_DISCOVERY_ADD_COMMENT_BUTTON)]);
  }
  EXPECT_EQ(mHost.mListRows[std::string(VX_WIDGET_DISCOVERY_REMIX_LIST)].size(), 1u);

  mPage.ResetSongPages();
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_TITLE)], "");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_COMMENTS_LABEL)], "Comments (0)");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_CHART_REMIXES_LABEL)], "Remixes (0)");
  EXPECT_TRUE(mHost.mListRows[std::string(VX_WIDGET_DISCOVERY_REMIX_LIST)].empty());
  EXPECT_FALSE(mHost.mVisible[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)]);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Like");  // the text stays
}

TEST_F(CommunitySongPage, TheChartPageShowsItsOriginAreaOnlyForARemix) {
  VxCommunityHub& hub = *mFakes.mBrowse.mHub;
  VxJson remix = Song(VX_SONG_KIND_REMIX, 8, 1, 1);
  remix["origin_disc_id"] = 7;
  remix["dartist"] = "Ann";
  remix["dtitle"] = "First";
  remix["dcover"] = "";
  hub.StoreChart(hub.GetChartsFilter(), hub.GetChartsGenre(),
                 VxMakeRecordList(VxJson::array({Song(VX_SONG_KIND_DISCOVERY, 7, 1, 1)})),
                 VxMakeRecordList(VxJson::array({remix})));
  hub.MarkSongListDisplayed(hub.GetSongList(VX_LIST_CHARTS, hub.GetChartsFilter(), hub.GetChartsGenre()));
  const std::string area(VX_WIDGET_CHART_ORIGIN_AREA);
  int shown = 0, hidden = 0;
  for (int row = 0; row < 2; ++row) {
    mHost.mVisible.erase(area);
    mPage.FillSongPage(row, "ChartsList");
    ASSERT_TRUE(mHost.mVisible.count(area)) << "row " << row;
    if (mHost.mVisible[area]) {
      ++shown;
      EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_CHART_ORIGIN_TITLE)], "First");
    } else {
      ++hidden;
      EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_CHART_ORIGIN_HEADING)], "");
    }
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(CommunitySongPage, ASecondRemixPickOpensTheRemixOnlyWithinASecondAndThreePixels) {
  std::int64_t clock = 1'000'000;
  mPage.SetClock([&clock] { return clock; });
  VxJson song = Song(VX_SONG_KIND_DISCOVERY, 7, 0, 0);
  song["remixes"] = 4;
  CacheDiscoveries(VxJson::array({song}));
  VxCommunityHub& hub = *mFakes.mBrowse.mHub;
  VxJson remixes = VxJson::array();
  for (int i = 0; i < 4; ++i) remixes.push_back(Song(VX_SONG_KIND_REMIX, 20 + i, 0, 0));
  hub.ObtainSongList(VX_LIST_DISCOVERY_REMIXES, VX_FILTER_SONG_REMIXES, VX_GENRE_ALL, VX_SONG_KIND_DISCOVERY, 7, 0)
      ->StoreList(VxMakeRecordList(remixes));
  mPage.FillSongPage(0, "DiscoveriesList");
  ASSERT_EQ(mHost.mListRows[std::string(VX_WIDGET_DISCOVERY_REMIX_LIST)].size(), 4u);

  struct Case {
    const char* mName;
    int mSecondRow;
    std::pair<int, int> mSecondPointer;  // the first pick is at (100, 200)
    std::int64_t mLaterMs;
    bool mOpens;
  };
  const Case cases[] = {
      {"the same row at once", 0, {100, 200}, 300, true},
      {"another row under the pointer's first place", 3, {102, 198}, 300, true},
      {"row 3, 40 pixels lower", 3, {100, 240}, 300, false},
      {"three pixels to the side", 0, {103, 200}, 300, false},
      {"a second later", 0, {100, 200}, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mHost.SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, "discoveriesTab");
    clock += 10'000;  // an earlier pick is long past
    mLists.mPointer = {100, 200};
    mPage.OnRemixListPick(0, "DiscoveryRemixList");
    EXPECT_EQ(mHost.CurrentTab(VX_WIDGET_COMMUNITY_LISTS), "discoveriesTab") << "a single pick opens nothing";
    clock += c.mLaterMs;
    mLists.mPointer = c.mSecondPointer;
    mPage.OnRemixListPick(c.mSecondRow, "DiscoveryRemixList");
    EXPECT_EQ(mHost.CurrentTab(VX_WIDGET_COMMUNITY_LISTS), c.mOpens ? "remixesTab" : "discoveriesTab");
    if (c.mOpens) {
      // The remixes list shows the song's remixes with the picked one selected.
      EXPECT_EQ(hub.GetRemixesUploadId(), 7);
      EXPECT_EQ(mHost.mSelectedRows[std::string(VX_WIDGET_REMIXES_LIST)], c.mSecondRow);
    }
  }
  EXPECT_TRUE(RequestOps().empty()) << "the remixes were at hand: nothing was asked";
}

TEST_F(CommunitySongPage, ShareDecidesBetweenDiscoveryRemixRefusalAndInformationEdit) {
  struct Case {
    const char* mName;
    std::int64_t mChangeTime;
    bool mExists;
    std::int64_t mListed;
    const char* mMessage;  // nullptr: the share popup opens
    std::int64_t mKind;
    std::vector<std::string> mRequests;  // after confirming the popup
  };
  const Case cases[] = {
      {"new discovery", 0, false, 0, nullptr, VX_SONG_KIND_DISCOVERY, {"check", "upload"}},
      {"already listed", 0, true, 1, "This song has already been shared.", VX_SONG_KIND_DISCOVERY, {"check"}},
      {"unlisted on the server", 0, true, 0, nullptr, VX_SONG_KIND_DISCOVERY, {"check", "edit"}},
      {"remix of an unshared song", 100, false, 0, nullptr, VX_SONG_KIND_REMIX, {"check", "upload", "upload"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    VxLogCapture log;
    VxFakeWidgetHost host;
    VxFakeScreenPorts fakes;
    VxScreenCore core(host, fakes.mSession, fakes.mHelp, fakes.mHelp);
    VxFakeCommunityLists lists;
    VxFakeSongTransport transport;
    VxFakeProjectFiles project;
    VxFakeProjectSongRows projectSongs;
    VxFakeCurrentSongViews currentSongViews;
    VxFakeNewsPanel newsPanel;
    VxCommunitySongPage page(core, Ports(fakes), lists, transport, project, projectSongs, currentSongViews);
    VxServerTasks workers(core, Workers(fakes), newsPanel);
    page.RegisterTasks(workers);
    fakes.mCurrentSong.mSong = std::make_shared<VxTune>();
    fakes.mCurrentSong.mSong->SetLastChangeTime(c.mChangeTime);
    fakes.mCurrentSong.mSongCopy = fakes.mCurrentSong.mSong->DeepCopy();
    fakes.mCommunitySong.mCheckAnswer = {
        {"status", 0}, {"exists", c.mExists}, {"listed", c.mListed}, {"upload_id", 31}};
    fakes.mCommunitySong.mUploadAnswers = {VxJson{{"status", 0}, {"new_id", 40}},
                                           VxJson{{"status", 0}, {"new_id", 41}}};
    page.ShareCurrentSong();
    auto run = [&core] {
      for (int i = 0; i < 10000 && (core.Tasks().HasPendingTasks() || core.Tasks().HasRunningTask() ||
                                    core.Tasks().HasFinishedTask());
           ++i) {
        core.RunSchedulerStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    run();
    EXPECT_EQ(fakes.mCurrentSong.mSong->GetCommunityKind(), c.mKind);
    const auto* top = std::get_if<VxMessageBoxContent>(&host.FindPopup(host.OpenPopups().back())->mRequest.mContent);
    if (c.mMessage) {
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(top->mMessage, c.mMessage);
    } else {
      ASSERT_EQ(top, nullptr);
      // The song and its original as the popup opens: the type just decided, the server's id of an
      // original that was on the server already.
      const std::string kind = "?????? (" + std::to_string(c.mKind) + ")";
      EXPECT_TRUE(log.Contains("2 Current song: Type = " + kind + "; ID = 0"));
      EXPECT_TRUE(log.Contains(c.mExists ? "2 Current original: Type = ?????? (1); ID = 31"
                                         : "2 Current original: Type = ?????? (0); ID = 0"));
      // The popup's help topic passes: "!restore" brings back the topic before it.
      EXPECT_EQ(fakes.mHelp.mPassingHelpKeys,
                std::vector<std::string>{c.mKind == VX_SONG_KIND_DISCOVERY ? "community-share-discovery!"
                                                                           : "community-share-remix!"});
      page.UploadSharedSong("my words", static_cast<int>(c.mKind), c.mExists && c.mListed == 0);
      run();
      EXPECT_EQ(std::get<VxMessageBoxContent>(host.FindPopup(host.OpenPopups().back())->mRequest.mContent).mMessage,
                "The song was successfuly shared with the community!");
    }
    const std::vector<VxJson> requests = fakes.mCommunitySong.CommunityRequests();
    std::vector<std::string> ops;
    ops.reserve(requests.size());
    for (const VxJson& request : requests) ops.push_back(request["op"].get<std::string>());
    EXPECT_EQ(ops, c.mRequests);
    if (c.mExists && c.mListed == 0) {
      EXPECT_EQ(requests.back()["fields"]["upload_id"], 31);  // the edit names the server's id
    }
    if (c.mKind == VX_SONG_KIND_REMIX) {
      // The unshared origin goes first, unlisted; the remix names it by its new id.
      EXPECT_EQ(requests[1]["fields"]["listed"], 0);
      EXPECT_EQ(requests[2]["fields"]["origin"], VX_SONG_KIND_DISCOVERY);
      EXPECT_EQ(requests[2]["fields"]["origin_id"], 40);
      EXPECT_EQ(fakes.mCurrentSong.mSong->GetCommunityId(), 41);
      // The worker hands the origin's id back; the GUI thread records it in the copy.
      EXPECT_EQ(fakes.mCurrentSong.mSongCopy->GetCommunityKind(), VX_SONG_KIND_DISCOVERY);
      EXPECT_EQ(fakes.mCurrentSong.mSongCopy->GetCommunityId(), 40);
      EXPECT_TRUE(fakes.mCurrentSong.mSong->HasUnsavedChanges());
    }
  }
}

TEST_F(CommunitySongPage, SongsWithCustomInstrumentsAreRefusedBeforeAnyRequest) {
  mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
  AddTrack(*mFakes.mCurrentSong.mSong, "SoundFont piano", 0);  // no pack instrument
  mPage.ShareCurrentSong();
  EXPECT_EQ(TopMessage(), "Sorry, but songs using custom instruments cannot be shared.");
  EXPECT_FALSE(mCore.Tasks().HasPendingTasks());
}

TEST_F(CommunitySongPage, ADownloadThatDoesNotLoadLeavesTheCurrentSong) {
  auto before = std::make_shared<VxTune>();
  before->SetTitle("Mine");
  mFakes.mCurrentSong.mSong = before;
  CacheDiscoveries(VxJson::array({Song(1, 7, 4, 0)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mFakes.mCommunitySong.mDownloads = {{0, std::vector<std::uint8_t>{1, 2, 3}, std::nullopt}};  // not a song blob
  mPage.PlayDiscovery();
  RunTasks();
  EXPECT_EQ(mFakes.mCurrentSong.mSong, before);
  EXPECT_EQ(TopMessage(), "Unable to prepare downloaded song.");
  EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("plays"), 4);  // no play counted

  // A good blob becomes current: one play event, the counter counts it, and play again does nothing.
  auto downloaded = MakeRichSong();
  downloaded->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  mFakes.mCommunitySong.mDownloads = {{0, downloaded->SaveBlob(), std::nullopt}};
  mPage.PlayDiscovery();
  RunTasks();
  ASSERT_NE(mFakes.mCurrentSong.mSong, before);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_PLAYS)], "5 Plays");
  EXPECT_EQ(RequestOps(), (std::vector<std::string>{"download", "download", "event"}));
  mPage.PlayDiscovery();
  EXPECT_FALSE(mCore.Tasks().HasPendingTasks());
}

TEST_F(CommunitySongPage, ASongIsLikedOnce) {
  CacheDiscoveries(VxJson::array({Song(1, 7, 0, 0)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mPage.LikeDiscovery();
  mPage.LikeDiscovery();
  RunTasks();
  EXPECT_EQ(RequestOps(), std::vector<std::string>{"like"});
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKES)], "1 Like");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Liked");
  EXPECT_TRUE(mFakes.mSession.mUserStore->IsDiscoveryLiked(7));
  EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("score"), 3);
}

// A like joins the member's likes only once the server stored it: the page shows it liked while it
// waits for its answer, and a like whose answer never comes (the program closed before it was sent)
// is not kept as done.
TEST_F(CommunitySongPage, ALikeWithoutItsAnswerIsShownLikedButNotKept) {
  CacheDiscoveries(VxJson::array({Song(1, 7, 0, 2)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mPage.LikeDiscovery();
  EXPECT_FALSE(mFakes.mSession.mUserStore->IsDiscoveryLiked(7));
  mPage.FillSongPage(0, "DiscoveriesList");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Liked") << "while it waits";
  mPage.LikeDiscovery();
  EXPECT_TRUE(mCore.Tasks().Shutdown(std::chrono::seconds(30)));
  EXPECT_EQ(RequestOps(), std::vector<std::string>{}) << "the like was never sent";
  EXPECT_FALSE(mFakes.mSession.mUserStore->IsDiscoveryLiked(7));
}

// A like that the server answers busy goes again after the answer's wait, within the client's
// time-out of the first sending; a like it stored (at once, on a sending again, or before) stays.
TEST_F(CommunitySongPage, ALikeAnsweredBusyGoesAgainUntilTheServerStoresIt) {
  struct Case {
    const char* mName;
    std::vector<VxJson> mAnswers;
    std::size_t mSendings;
  };
  const Case cases[] = {
      {"stored at once", {{{"status", 0}}}, 1},
      {"busy once", {kBusy, {{"status", 0}}}, 2},
      {"busy three times", {kBusy, kBusy, kBusy, {{"status", 0}}}, 4},
      {"liked before", {kBusy, {{"status", 1015}}}, 2},
  };
  std::int64_t id = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    CacheDiscoveries(VxJson::array({Song(1, id, 0, 2)}));
    mPage.FillSongPage(0, "DiscoveriesList");
    const std::size_t before = RequestOps().size();
    mFakes.mCommunitySong.mLikeAnswers = c.mAnswers;
    mPage.LikeDiscovery();
    RunTasks();
    EXPECT_EQ(RequestOps().size() - before, c.mSendings);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Liked");
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKES)], "3 Likes");
    EXPECT_TRUE(mFakes.mSession.mUserStore->IsDiscoveryLiked(id));
    EXPECT_EQ(TopMessage(), "");
    ++id;
  }
}

// A like that the server did not store (busy at every sending within the bound, or failed) is taken
// back: the button, the counter, the cached counts and the member's likes are as before the press, the
// member is told why, and the song can be liked again.
TEST_F(CommunitySongPage, ALikeTheServerDidNotStoreIsTakenBackAndSaysWhy) {
  struct Case {
    const char* mName;
    VxJson mAnswer;
    std::size_t mSendings;
    const char* mMessage;
  };
  const Case cases[] = {
      // Sent at 0 s, and after each 1 s wait up to 10 s after the first.
      {"busy every time", kBusy, 11, "The server is busy: please try again in a moment."},
      {"a busy answer whose wait is beyond the bound",
       {{"status", 1011}, {"retry_after", 11}, {"message", kBusy["message"]}},
       1,
       "The server is busy: please try again in a moment."},
      {"no answer in time", {{"error", 10003}}, 1, "Unable to like song at this time!"},
      {"the session ended", {{"status", 1005}}, 1, "Unable to like song at this time!"},
  };
  std::int64_t id = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    CacheDiscoveries(VxJson::array({Song(1, id, 0, 2)}));
    mPage.FillSongPage(0, "DiscoveriesList");
    const std::size_t before = RequestOps().size();
    mFakes.mCommunitySong.mLikeAnswers = {c.mAnswer};
    mPage.LikeDiscovery();
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Liked") << "at once, before the answer";
    RunTasks();
    EXPECT_EQ(RequestOps().size() - before, c.mSendings);
    EXPECT_EQ(TopMessage(), c.mMessage);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Like");
    EXPECT_EQ(mHost.mBackgrounds[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], mCore.PlainButtonColour());
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKES)], "2 Likes");
    EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, id)->at("likes"), 2);
    EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, id)->at("score"), 0);
    EXPECT_FALSE(mFakes.mSession.mUserStore->IsDiscoveryLiked(id));
    while (!mHost.OpenPopups().empty()) mCore.CloseTopPopup();

    // Liked again, and stored this time.
    mFakes.mCommunitySong.mLikeAnswers = {{{"status", 0}}};
    mPage.LikeDiscovery();
    RunTasks();
    EXPECT_EQ(RequestOps().size() - before, c.mSendings + 1);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKES)], "3 Likes");
    EXPECT_TRUE(mFakes.mSession.mUserStore->IsDiscoveryLiked(id));
    ++id;
  }
}

// The play that a downloaded song registers goes again while the server answers it busy; a play the
// server did not count leaves the counters, quietly: the song plays all the same.
TEST_F(CommunitySongPage, APlayAnsweredBusyGoesAgainAndAPlayNotCountedIsTakenBack) {
  auto downloaded = MakeRichSong();
  downloaded->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  mFakes.mCommunitySong.mDownloads = {{0, downloaded->SaveBlob(), std::nullopt}};
  struct Case {
    const char* mName;
    std::vector<VxJson> mAnswers;
    std::size_t mEvents;
    std::int64_t mPlays;
  };
  const Case cases[] = {
      {"busy once", {kBusy, {{"status", 0}}}, 2, 5},
      {"busy every time", {kBusy}, 11, 4},
      {"no connection", {{{"error", 10002}}}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mFakes.mCurrentSong.mSong.reset();
    CacheDiscoveries(VxJson::array({Song(1, 7, 4, 0)}));
    mPage.FillSongPage(0, "DiscoveriesList");
    const std::size_t before = RequestOps().size();
    mFakes.mCommunitySong.mEventAnswers = c.mAnswers;
    mPage.PlayDiscovery();
    RunTasks();
    const std::vector<std::string> ops = RequestOps();
    EXPECT_EQ(std::count(ops.begin() + static_cast<std::ptrdiff_t>(before), ops.end(), "event"),
              static_cast<std::ptrdiff_t>(c.mEvents));
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_PLAYS)], std::to_string(c.mPlays) + " Plays");
    EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("plays"), c.mPlays);
    EXPECT_EQ(TopMessage(), "");
  }
}

// A like that a busy server asks to send again holds no turn of the scheduler while it waits: a song's
// download asked meanwhile reaches the server before the like goes again, and the song's play goes
// only after the like's last answer (a song's like and plays reach the server in the member's order).
TEST_F(CommunitySongPage, ATaskAskedWhileABusyLikeWaitsGoesBeforeTheLikeIsSentAgain) {
  auto downloaded = MakeRichSong();
  downloaded->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  mFakes.mCommunitySong.mDownloads = {{0, downloaded->SaveBlob(), std::nullopt}};
  CacheDiscoveries(VxJson::array({Song(1, 7, 4, 2)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mFakes.mCommunitySong.mLikeAnswers = {kBusy, {{"status", 0}}};
  mPage.LikeDiscovery();
  RunTasks(false);
  EXPECT_EQ(RequestOps(), std::vector<std::string>{"like"});
  EXPECT_TRUE(mCore.Tasks().HasHeldTasks()) << "the like waits to go again";
  EXPECT_FALSE(mCore.Tasks().HasRunningTask()) << "and holds no turn meanwhile";

  mPage.PlayDiscovery();
  RunTasks(false);
  EXPECT_EQ(RequestOps(), (std::vector<std::string>{"like", "download"})) << "the play waits behind the like";
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_PLAYS)], "5 Plays");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_LIKE_BUTTON)], "Liked");

  RunTasks();
  EXPECT_EQ(RequestOps(), (std::vector<std::string>{"like", "download", "like", "event"}));
  EXPECT_TRUE(mFakes.mSession.mUserStore->IsDiscoveryLiked(7));
  EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("likes"), 3);
  EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("plays"), 5);
  // The like sent again is the same like: the same time since the like before, the same score.
  const std::vector<VxJson> requests = mFakes.mCommunitySong.CommunityRequests();
  EXPECT_EQ(requests[2]["delta"], requests[0]["delta"]);
  EXPECT_EQ(requests[2]["score"], requests[0]["score"]);
  EXPECT_EQ(TopMessage(), "");
}

// A close while a busy like waits to go again ends as a close without it: nothing runs that the
// shut-down has to stop, the like is not sent again, and it is not kept as done.
TEST_F(CommunitySongPage, ACloseWhileABusyLikeWaitsSendsNothingMore) {
  CacheDiscoveries(VxJson::array({Song(1, 7, 0, 2)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mFakes.mCommunitySong.mLikeAnswers = {kBusy};
  mPage.LikeDiscovery();
  RunTasks(false);
  ASSERT_TRUE(mCore.Tasks().HasHeldTasks());
  EXPECT_TRUE(mCore.Tasks().Shutdown(std::chrono::milliseconds(0))) << "no task ran at the close";
  EXPECT_FALSE(mCore.Tasks().HasHeldTasks());
  mClock += std::chrono::seconds(30);
  mCore.RunSchedulerStep();
  EXPECT_EQ(RequestOps(), std::vector<std::string>{"like"});
  EXPECT_FALSE(mFakes.mSession.mUserStore->IsDiscoveryLiked(7));
}

// A like or a play that the server did not store is taken back only from the cached records that took
// it, never below 0; a list stored while it awaited its answer keeps the server's count as it came (and
// so does one stored again, or first downloaded, meanwhile).
TEST_F(CommunitySongPage, ALikeOrAPlayNotStoredIsTakenBackOnlyWhereItWasCounted) {
  auto downloaded = MakeRichSong();
  downloaded->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  mFakes.mCommunitySong.mDownloads = {{0, downloaded->SaveBlob(), std::nullopt}};
  VxCommunityHub& hub = *mFakes.mBrowse.mHub;
  const auto shown = [&] {
    return hub.ObtainSongList(VX_LIST_DISCOVERIES, hub.GetDiscoveriesFilter(), hub.GetDiscoveriesGenre());
  };
  // Another list that holds the song: the most liked discoveries.
  const auto other = [&] {
    return hub.ObtainSongList(VX_LIST_DISCOVERIES, VX_FILTER_MOST_LIKED, hub.GetDiscoveriesGenre());
  };
  struct Case {
    const char* mName;
    bool mLike;                        // else a play
    std::function<void()> mMeanwhile;  // between the press and the answer
    std::int64_t mShownCount;          // the count of the list on display after the answer (and the page's)
    std::int64_t mOtherCount;          // the other list's, -1 when it holds nothing
  };
  std::int64_t id = 7;
  const Case cases[] = {
      {"a like, nothing meanwhile", true, [] {}, 2, -1},
      {"a like, the list on display stored again", true,
       [&] { shown()->StoreList(VxMakeRecordList(VxJson::array({Song(1, id, 4, 5)}))); }, 5, -1},
      {"a like, another list first downloaded", true,
       [&] { other()->StoreList(VxMakeRecordList(VxJson::array({Song(1, id, 4, 2)}))); }, 2, 2},
      {"a like, a list with a count of 0 downloaded", true,
       [&] { other()->StoreList(VxMakeRecordList(VxJson::array({Song(1, id, 0, 0)}))); }, 2, 0},
      {"a play, nothing meanwhile", false, [] {}, 4, -1},
      {"a play, the list on display stored again", false,
       [&] { shown()->StoreList(VxMakeRecordList(VxJson::array({Song(1, id, 9, 2)}))); }, 9, -1},
      {"a play, another list first downloaded", false,
       [&] { other()->StoreList(VxMakeRecordList(VxJson::array({Song(1, id, 4, 2)}))); }, 4, 4},
      {"a play, a list with a count of 0 downloaded", false,
       [&] { other()->StoreList(VxMakeRecordList(VxJson::array({Song(1, id, 0, 2)}))); }, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mFakes.mCurrentSong.mSong.reset();
    other()->StoreList(VxMakeRecordList(VxJson::array()));
    CacheDiscoveries(VxJson::array({Song(1, id, 4, 2)}));
    mPage.FillSongPage(0, "DiscoveriesList");
    const char* counter = c.mLike ? "likes" : "plays";
    if (c.mLike) {
      mFakes.mCommunitySong.mLikeAnswers = {kBusy};
      mPage.LikeDiscovery();
    } else {
      mFakes.mCommunitySong.mEventAnswers = {kBusy};
      mPage.PlayDiscovery();
    }
    RunTasks(false);
    ASSERT_TRUE(mCore.Tasks().HasHeldTasks()) << "the write waits to go again";
    EXPECT_EQ(hub.FindSong(1, id)->at(counter), c.mLike ? 3 : 5) << "counted at the press";
    c.mMeanwhile();
    RunTasks();
    const VxRecord onDisplay = shown()->FindSong(1, id);
    EXPECT_EQ(onDisplay->at(counter), c.mShownCount);
    EXPECT_GE(onDisplay->at("score"), 0);
    if (c.mOtherCount >= 0) {
      EXPECT_EQ(other()->FindSong(1, id)->at(counter), c.mOtherCount);
    }
    EXPECT_EQ(mHost.mTexts[std::string(c.mLike ? VX_WIDGET_DISCOVERY_LIKES : VX_WIDGET_DISCOVERY_PLAYS)],
              std::to_string(c.mShownCount) + (c.mLike ? " Likes" : " Plays"));
    while (!mHost.OpenPopups().empty()) mCore.CloseTopPopup();
    ++id;
  }
}

// A song file that a server too busy for it (its database away) answered 503 with a Retry-After is a
// busy answer: asked for again after that wait within the bound of the first request, without holding
// the scheduler meanwhile, and told in the program's busy words when it never comes.
TEST_F(CommunitySongPage, ASongFileThatABusyServerHoldsBackIsAskedForAgainAndToldAsBusy) {
  auto downloaded = MakeRichSong();
  downloaded->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  const VxSongFileReply busy{VX_SERVER_BUSY, std::nullopt, 1};
  const VxSongFileReply file{0, downloaded->SaveBlob(), std::nullopt};
  struct Case {
    const char* mName;
    std::vector<VxSongFileReply> mReplies;
    std::size_t mDownloads;
    const char* mMessage;
  };
  const Case cases[] = {
      {"busy once", {busy, file}, 2, ""},
      // Asked at 0 s and after each 1 s wait up to 10 s after the first.
      {"busy every time", {busy}, 11, "The server is busy: please try again in a moment."},
      {"busy without a wait named",
       {{VX_SERVER_BUSY, std::nullopt, std::nullopt}},
       1,
       "The server is busy: please try again in a moment."},
      {"any other status",
       {{VX_DOWNLOAD_SONG_STATUS, std::nullopt, std::nullopt}},
       1,
       "Unable to download song from the server!"},
  };
  std::int64_t id = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mFakes.mCurrentSong.mSong.reset();
    CacheDiscoveries(VxJson::array({Song(1, id, 4, 2)}));
    mPage.FillSongPage(0, "DiscoveriesList");
    mFakes.mCommunitySong.mDownloads = c.mReplies;
    const std::size_t before = RequestOps().size();
    mPage.PlayDiscovery();
    RunTasks(false);
    if (c.mDownloads > 1) {
      EXPECT_TRUE(mCore.Tasks().HasHeldTasks());
      EXPECT_FALSE(mCore.Tasks().HasRunningTask());
      EXPECT_EQ(TopMessage(), "") << "the wait box stays up while the file is asked for again";
    }
    RunTasks();
    const std::vector<std::string> ops = RequestOps();
    EXPECT_EQ(std::count(ops.begin() + static_cast<std::ptrdiff_t>(before), ops.end(), "download"),
              static_cast<std::ptrdiff_t>(c.mDownloads));
    EXPECT_EQ(TopMessage(), c.mMessage);
    EXPECT_EQ(mFakes.mCurrentSong.mSong != nullptr, std::string(c.mMessage).empty());
    while (!mHost.OpenPopups().empty()) mCore.CloseTopPopup();
    ++id;
  }
}

TEST_F(CommunitySongPage, CommentsAreDownloadedOnceAndShownEscaped) {
  VxJson song = Song(1, 7, 0, 0);
  song["comments"] = 1;
  CacheDiscoveries(VxJson::array({song}));
  mPage.FillSongPage(0, "DiscoveriesList");
  ASSERT_EQ(mHost.mListRows[std::string(VX_WIDGET_DISCOVERY_COMMENT_LIST)].size(), 1u);
  mFakes.mCommunitySong.mCommentsAnswer = {
      {"status", 0},
      {"result",
       VxJson::array({VxJson{
           {"avatar", ""}, {"user_id", 3}, {"display_name", "[/color]"}, {"comment", "[b]hi"}, {"comment_time", 0}}})}};
  mPage.OnCommentListPick(0, "DiscoveryComments");
  RunTasks();
  mPage.OnCommentListPick(0, "DiscoveryComments");  // at hand now: no second download
  RunTasks();
  EXPECT_EQ(RequestOps(), std::vector<std::string>{"comments"});
  const VxListRow& row = mHost.mListRows[std::string(VX_WIDGET_DISCOVERY_COMMENT_LIST)].at(0);
  EXPECT_EQ(row.mTexts.at(0).second, "[color=#ffccaa]&bl;/color&br;[/color] : &bl;b&br;hi");
}

TEST_F(CommunitySongPage, AFailedCommentChangesNoCount) {
  mFakes.mCurrentSong.mSong = MakeRichSong();
  mFakes.mCurrentSong.mSong->SetCommunityKind(1);
  mFakes.mCurrentSong.mSong->SetCommunityId(7);
  CacheDiscoveries(VxJson::array({Song(1, 7, 0, 0)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mPage.AddDiscoveryComment();
  EXPECT_EQ(TopPopupName(), "comment");
  mFakes.mCommunitySong.mCommentAnswer = {{"error", 10002}};
  mPage.PostComment(VX_LIST_DISCOVERIES, "nice");
  RunTasks();
  EXPECT_EQ(TopMessage(), "Unable to upload comment to the server!");
  EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("comments"), 0);

  mCore.CloseTopPopup();
  mPage.AddDiscoveryComment();
  mFakes.mCommunitySong.mCommentAnswer = {{"status", 0}};
  mPage.PostComment(VX_LIST_DISCOVERIES, "");  // an empty comment is sent like any other
  RunTasks();
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_COMMENTS_LABEL)], "Comments (1)");
}

// A server too busy for a request of a song page answers it 1011 with words of its own; the page tells
// the member in the program's own words, whichever request it was, and counts nothing of it.
TEST_F(CommunitySongPage, EveryRequestTellsOfABusyServerInTheProgramsOwnWords) {
  const VxJson busy = {{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};
  mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
  mFakes.mCurrentSong.mSongCopy = mFakes.mCurrentSong.mSong->DeepCopy();
  VxJson song = Song(1, 7, 0, 0);
  song["comments"] = 1;
  CacheDiscoveries(VxJson::array({song}));
  mPage.FillSongPage(0, "DiscoveriesList");
  mFakes.mCommunitySong.mCommentsAnswer = busy;
  mFakes.mCommunitySong.mCommentAnswer = busy;
  mFakes.mCommunitySong.mCheckAnswer = busy;
  struct Case {
    const char* mName;
    std::function<void()> mAsk;
  };
  const Case cases[] = {
      {"the comments of a song", [this] { mPage.OnCommentListPick(0, "DiscoveryComments"); }},
      {"a comment", [this] { mPage.PostComment(VX_LIST_DISCOVERIES, "nice"); }},
      {"the check before a share", [this] { mPage.ShareCurrentSong(); }},
      {"a share",
       [&] {
         mFakes.mCommunitySong.mCheckAnswer = {{"status", 0}, {"exists", false}, {"listed", 0}, {"upload_id", 0}};
         mFakes.mCommunitySong.mUploadAnswers = {busy};
         mPage.ShareCurrentSong();
         RunTasks();
         mPage.UploadSharedSong("my words", VX_SONG_KIND_DISCOVERY, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    c.mAsk();
    RunTasks();
    EXPECT_EQ(TopMessage(), "The server is busy: please try again in a moment.");
    while (!mHost.OpenPopups().empty()) mCore.CloseTopPopup();
  }
  EXPECT_EQ(mFakes.mBrowse.mHub->FindSong(1, 7)->at("comments"), 1);
  EXPECT_EQ(mFakes.mCurrentSong.mSong->GetCommunityId(), 0);
}

TEST_F(CommunitySongPage, AfterACommentTheListNoLongerSaysThereIsNone) {
  mFakes.mCurrentSong.mSong = MakeRichSong();
  mFakes.mCurrentSong.mSong->SetCommunityKind(1);
  mFakes.mCurrentSong.mSong->SetCommunityId(7);
  CacheDiscoveries(VxJson::array({Song(1, 7, 0, 0)}));
  mPage.FillSongPage(0, "DiscoveriesList");
  auto commentRow = [this] {
    const auto& rows = mHost.mListRows[std::string(VX_WIDGET_DISCOVERY_COMMENT_LIST)];
    return rows.size() == 1 ? rows.front().mTexts.at(0).second : std::string("(not one row)");
  };
  EXPECT_EQ(commentRow(), VX_COMMENTS_NONE);
  mFakes.mCommunitySong.mCommentAnswer = {{"status", 0}};
  mPage.PostComment(VX_LIST_DISCOVERIES, "first!");
  RunTasks();
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_DISCOVERY_COMMENTS_LABEL)], "Comments (1)");
  EXPECT_EQ(commentRow(), VX_COMMENTS_LOAD) << "the list offers the comment the count announces";
}

TEST_F(CommunitySongPage, TheButtonsActOnTheSongThePageShowsEvenWhenTheListLostItsSelection) {
  mFakes.mCurrentSong.mSong = MakeRichSong();
  mFakes.mCurrentSong.mSong->SetCommunityKind(1);
  mFakes.mCurrentSong.mSong->SetCommunityId(8);
  CacheDiscoveries(VxJson::array({Song(1, 7, 0, 0), Song(1, 8, 0, 0)}));
  mPage.FillSongPage(1, "DiscoveriesList");
  // The list is put on display again (its selection cleared) while the page still shows the song.
  VxCommunityHub& hub = *mFakes.mBrowse.mHub;
  hub.MarkSongListDisplayed(
      hub.GetSongList(VX_LIST_DISCOVERIES, hub.GetDiscoveriesFilter(), hub.GetDiscoveriesGenre()));
  ASSERT_TRUE(!hub.GetSelectedSong(VX_LIST_DISCOVERIES) || hub.GetSelectedSong(VX_LIST_DISCOVERIES)->empty());
  mPage.LikeDiscovery();
  RunTasks();
  EXPECT_EQ(RequestOps(), std::vector<std::string>{"like"});
  EXPECT_TRUE(mFakes.mSession.mUserStore->IsDiscoveryLiked(8)) << "the song shown, not another";
  mPage.AddDiscoveryComment();
  EXPECT_EQ(TopPopupName(), "comment");
  // A page put back into its empty state acts on nothing.
  mCore.CloseTopPopup();
  mPage.ResetSongPages(VX_LIST_DISCOVERIES);
  hub.MarkSongListDisplayed(
      hub.GetSongList(VX_LIST_DISCOVERIES, hub.GetDiscoveriesFilter(), hub.GetDiscoveriesGenre()));
  mPage.AddDiscoveryComment();
  EXPECT_EQ(TopPopupName(), "");
}

}  // namespace

namespace {

// The song pages with the real transport: a downloaded song plays as the play button plays it.
class CommunityPlay : public ::testing::Test {
 protected:
  CommunityPlay()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mTransport(mCore, mFakes.mCurrentSong, mFakes.mPlayback, mProjectSongs),
        mPage(mCore, Ports(mFakes), mLists, mTransport, mProject, mProjectSongs, mCurrentSongViews),
        mWorkers(mCore, Workers(mFakes), mNewsPanel) {
    mPage.RegisterTasks(mWorkers);
    mFakes.mSession.mUserId = 1;
    VxCommunityHub& hub = *mFakes.mBrowse.mHub;
    auto list = hub.ObtainSongList(VX_LIST_DISCOVERIES, hub.GetDiscoveriesFilter(), hub.GetDiscoveriesGenre());
    list->StoreList(VxMakeRecordList(VxJson::array({Song(1, 7, 0, 0), Song(1, 8, 0, 0)})));
    hub.MarkSongListDisplayed(list);
    auto downloaded = MakeRichSong();
    downloaded->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
    mFakes.mCommunitySong.mDownloads = {{0, downloaded->SaveBlob(), std::nullopt}};
  }

  void RunTasks() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    VxTaskScheduler& tasks = mCore.Tasks();
    while ((tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) &&
           std::chrono::steady_clock::now() < end) {
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::string TopMessage() {
    if (mHost.OpenPopups().empty()) return "";
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.FindPopup(mHost.OpenPopups().back())->mRequest.mContent);
    return box ? box->mMessage : "";
  }

  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore;
  VxFakeCommunityLists mLists;
  VxFakeProjectFiles mProject;
  VxFakeProjectSongRows mProjectSongs;
  VxFakeCurrentSongViews mCurrentSongViews;
  VxFakeNewsPanel mNewsPanel;  // of the workers
  VxTransportPage mTransport;
  VxCommunitySongPage mPage;
  VxServerTasks mWorkers;
};

}  // namespace

TEST_F(CommunityPlay, APlayerThatRefusesTheDownloadedSongIsToldAsAFailedPlay) {
  struct Case {
    const char* mName;
    int mRow;
    int* mResult;
    const char* mMessage;
  };
  const Case cases[] = {
      {"the song cannot be loaded", 0, &mFakes.mPlayback.mLoadResult,
       "The song could not be loaded into the player. Error 52817364."},
      {"the player cannot start it", 1, &mFakes.mPlayback.mStartResult,
       "The player could not start the song. Error 52817364."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mTransport.Playback().mSongPlayerState = VX_SONG_PLAYER_STOPPED;
    *c.mResult = 52817364;
    mPage.FillSongPage(c.mRow, "DiscoveriesList");
    mPage.PlayDiscovery();
    RunTasks();
    *c.mResult = 0;
    EXPECT_EQ(TopMessage(), c.mMessage);
    EXPECT_TRUE(mLog.Contains(c.mMessage));
    EXPECT_FALSE(mTransport.Playback().IsSongPlaying());
    mHost.PressMessageButton(mHost.OpenPopups().back());
  }
  // With a player that takes it, the song plays.
  mTransport.Playback().mSongPlayerState = VX_SONG_PLAYER_STOPPED;
  mFakes.mCurrentSong.mSong.reset();
  mPage.FillSongPage(0, "DiscoveriesList");
  mPage.PlayDiscovery();
  RunTasks();
  EXPECT_TRUE(mTransport.Playback().IsSongPlaying());
  EXPECT_EQ(TopMessage(), "");
}
