// A play and a like through the whole program, offscreen, against a reference server (seeded with a
// small community) that answers them as a server too busy for them does: 1011 "the server is busy",
// "retry_after" 1, nothing stored. Answered busy once, each is stored when the program sends it again;
// answered busy every time, the page puts back what it showed as done, the like says why, and the
// member's likes after a restart hold nothing the server does not. While a request waits to go again,
// the program's other requests go at once, and a close gives it up; a song file of a server whose
// database is away is asked for again as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>

#include "VxAcceptanceKit.h"
#include "VxCommunityHub.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "busy_day_member";
constexpr const char* kPassword = "a busy day 17";
constexpr const char* kBusySentence = "The server is busy: please try again in a moment.";

std::int64_t IntIn(const VxJson& aRecord, const char* aKey) {
  return aRecord.is_object() && aRecord.contains(aKey) && aRecord[aKey].is_number_integer()
             ? aRecord[aKey].get<std::int64_t>()
             : -1;
}

std::string Counted(std::int64_t aCount, const char* aOne, const char* aMany) {
  return std::to_string(aCount) + (aCount == 1 ? aOne : aMany);
}

class BusyCommunityRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = new VxAcceptanceServer(VxEngineLibraryFolder(),
                                     {"--members", "4", "--discoveries", "3", "--remixes", "0", "--seed", "11"});
    ASSERT_TRUE(sServer->AddMember(kUser, "busy.day@example.org", kPassword));
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }
  void SetUp() override {
    sServer->AnswerBusy(false);
    fs::create_directories(fs::path(mData.Path()) / "0.9.1");
  }
  void TearDown() override { sServer->AnswerBusy(false); }

  // A start of the program on the test's data folder, logged in.
  std::unique_ptr<VxAcceptanceProgram> StartLoggedIn() {
    auto program = std::make_unique<VxAcceptanceProgram>(mData.Path(), sServer->ClientConfig());
    program->Start();
    program->LogIn(kUser, kPassword);
    return program;
  }

  // The latest discoveries, and the one in a row selected: its upload id.
  static std::int64_t OpenDiscovery(VxAcceptanceProgram& aProgram, int aRow) {
    aProgram.ShowPage(VX_WIDGET_COMMUNITY_PAGE);
    auto* lists = aProgram.Widget<QTabWidget>(VX_WIDGET_COMMUNITY_LISTS);
    EXPECT_NE(lists, nullptr);
    if (!lists) return -1;
    QTest::mouseClick(lists->tabBar(), Qt::LeftButton, {},
                      lists->tabBar()->tabRect(lists->indexOf(aProgram.Widget(VX_WIDGET_DISCOVERIES_TAB))).center());
    EXPECT_TRUE(aProgram.SettlesQuietly());
    aProgram.Press(VX_WIDGET_LATEST_DISCOVERIES_BUTTON);
    EXPECT_TRUE(aProgram.SettlesQuietly());
    aProgram.ClickRow(VX_WIDGET_DISCOVERIES_LIST, aRow);
    EXPECT_TRUE(aProgram.SettlesQuietly());
    const VxRecord song = aProgram.Engine().GetCommunityHub()->GetSelectedSong(VX_LIST_DISCOVERIES);
    return song ? IntIn(*song, "id") : -1;
  }

  // The server's record of a discovery.
  static VxJson ServerSong(VxAcceptanceProgram& aProgram, std::int64_t aId) {
    const VxJson answer = aProgram.Engine().FetchSongInfo(VX_SONG_KIND_DISCOVERY, aId);
    EXPECT_EQ(VxServerLink::ResultCode(answer), 0) << answer.dump();
    const VxJson records = answer.value("result", VxJson::array());
    return records.is_array() && !records.empty() ? records[0] : VxJson::object();
  }

  // Plays the selected discovery with its play button and lets the play's request end.
  static void Play(VxAcceptanceProgram& aProgram) {
    aProgram.Press(VX_WIDGET_DISCOVERY_FIRST_ACTION);
    ASSERT_TRUE(aProgram.SettlesQuietly());
    ASSERT_NE(aProgram.Engine().GetCurrentSong(), nullptr);
  }

  static std::string Caption(VxAcceptanceProgram& aProgram, std::string_view aButton) {
    auto* button = aProgram.Widget<QAbstractButton>(aButton);
    return button ? button->text().toStdString() : std::string("(no button)");
  }

  // A new start of the program, logged in, shows the discovery in the row aRow (of aId, with aLikes
  // likes on the server) as one the member has not liked.
  void ExpectNotLikedAfterARestart(std::int64_t aId, std::int64_t aLikes, int aRow = 1) {
    auto again = StartLoggedIn();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(again->Engine().GetUserStore()->IsDiscoveryLiked(aId));
    ASSERT_EQ(OpenDiscovery(*again, aRow), aId);
    EXPECT_EQ(Caption(*again, VX_WIDGET_DISCOVERY_LIKE_BUTTON), "Like");
    EXPECT_EQ(again->Label(VX_WIDGET_DISCOVERY_LIKES).toStdString(), Counted(aLikes, " Like", " Likes"));
  }

  static VxAcceptanceServer* sServer;
  VxEngineDataFolder mData;
};

VxAcceptanceServer* BusyCommunityRoad::sServer = nullptr;

}  // namespace

TEST_F(BusyCommunityRoad, APlayAndALikeAnsweredBusyOnceAreStoredWhenSentAgain) {
  auto program = StartLoggedIn();
  if (HasFatalFailure()) return;
  const std::int64_t id = OpenDiscovery(*program, 0);
  ASSERT_GT(id, 0);
  const VxJson before = ServerSong(*program, id);
  const std::int64_t plays = IntIn(before, "plays");
  const std::int64_t likes = IntIn(before, "likes");
  ASSERT_GE(plays, 0);
  ASSERT_GE(likes, 0);

  const int busyPlays = sServer->BusyAnswers("play");
  sServer->AnswerBusy("play", 1);
  Play(*program);
  if (HasFatalFailure()) return;
  EXPECT_EQ(sServer->BusyAnswers("play"), busyPlays + 1);
  EXPECT_EQ(program->Label(VX_WIDGET_DISCOVERY_PLAYS).toStdString(), Counted(plays + 1, " Play", " Plays"));
  // A counted play may reach the song's counter a moment after its answer (the play log's turn).
  EXPECT_TRUE(program->TickUntil([&] { return IntIn(ServerSong(*program, id), "plays") == plays + 1; }, 30s))
      << "the play sent again is stored";

  const int busyLikes = sServer->BusyAnswers("like");
  sServer->AnswerBusy("like", 1);
  program->Press(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
  ASSERT_TRUE(program->SettlesQuietly());
  EXPECT_EQ(sServer->BusyAnswers("like"), busyLikes + 1);
  EXPECT_EQ(IntIn(ServerSong(*program, id), "likes"), likes + 1) << "the like sent again is stored";
  EXPECT_EQ(Caption(*program, VX_WIDGET_DISCOVERY_LIKE_BUTTON), "Liked");
  EXPECT_EQ(program->Label(VX_WIDGET_DISCOVERY_LIKES).toStdString(), Counted(likes + 1, " Like", " Likes"));
  EXPECT_TRUE(program->Engine().GetUserStore()->IsDiscoveryLiked(id));
}

TEST_F(BusyCommunityRoad, APlayAndALikeThatABusyServerNeverStoresAreTakenBack) {
  std::int64_t id = -1;
  std::int64_t likes = -1;
  {
    auto program = StartLoggedIn();
    if (HasFatalFailure()) return;
    id = OpenDiscovery(*program, 1);
    ASSERT_GT(id, 0);
    const VxJson before = ServerSong(*program, id);
    const std::int64_t plays = IntIn(before, "plays");
    likes = IntIn(before, "likes");
    ASSERT_GE(plays, 0);
    ASSERT_GE(likes, 0);

    // The play: the song plays, its count goes back to the server's, and nothing is said.
    const int busyPlays = sServer->BusyAnswers("play");
    sServer->AnswerBusy("play", -1);
    Play(*program);
    if (HasFatalFailure()) return;
    EXPECT_GT(sServer->BusyAnswers("play"), busyPlays + 1) << "the play was sent again";
    EXPECT_EQ(program->Label(VX_WIDGET_DISCOVERY_PLAYS).toStdString(), Counted(plays, " Play", " Plays"));
    EXPECT_EQ(IntIn(ServerSong(*program, id), "plays"), plays);

    // The like shows as done while it is sent again, then goes back and says why.
    const int busyLikes = sServer->BusyAnswers("like");
    sServer->AnswerBusy("like", -1);
    program->Press(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
    EXPECT_EQ(Caption(*program, VX_WIDGET_DISCOVERY_LIKE_BUTTON), "Liked");
    EXPECT_EQ(program->Label(VX_WIDGET_DISCOVERY_LIKES).toStdString(), Counted(likes + 1, " Like", " Likes"));
    ASSERT_TRUE(program->TickUntil([&] { return program->IsIdle() && !program->BoxText().isEmpty(); }, 60s))
        << "no word of the like that was not stored";
    EXPECT_EQ(program->BoxText().toStdString(), kBusySentence);
    EXPECT_GT(sServer->BusyAnswers("like"), busyLikes + 1) << "the like was sent again";
    EXPECT_EQ(Caption(*program, VX_WIDGET_DISCOVERY_LIKE_BUTTON), "Like");
    EXPECT_EQ(program->Label(VX_WIDGET_DISCOVERY_LIKES).toStdString(), Counted(likes, " Like", " Likes"));
    EXPECT_FALSE(program->Engine().GetUserStore()->IsDiscoveryLiked(id));
    program->DismissPopups();
    sServer->AnswerBusy(false);
    EXPECT_EQ(IntIn(ServerSong(*program, id), "likes"), likes);
  }

  // After a restart the member's likes hold nothing of it: the song can be liked.
  ExpectNotLikedAfterARestart(id, likes);
}

// A like whose answer has not come when the program closes (the server answers it busy, and the close
// cuts its sending again short) is not kept as done: the next start shows it as not liked.
TEST_F(BusyCommunityRoad, ALikeWithoutItsAnswerAtTheCloseIsNotKept) {
  std::int64_t id = -1;
  std::int64_t likes = -1;
  {
    auto program = StartLoggedIn();
    if (HasFatalFailure()) return;
    id = OpenDiscovery(*program, 1);
    ASSERT_GT(id, 0);
    likes = IntIn(ServerSong(*program, id), "likes");
    ASSERT_GE(likes, 0);
    Play(*program);
    if (HasFatalFailure()) return;
    const int busyLikes = sServer->BusyAnswers("like");
    sServer->AnswerBusy("like", -1);
    program->Press(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
    EXPECT_EQ(Caption(*program, VX_WIDGET_DISCOVERY_LIKE_BUTTON), "Liked");
    ASSERT_TRUE(program->TickUntil([&] { return sServer->BusyAnswers("like") > busyLikes; }, 30s))
        << "the like reached the server";
  }
  sServer->AnswerBusy(false);
  ExpectNotLikedAfterARestart(id, likes);
}

// A like on a busy server waits to go again without holding the program's other requests: the Play of
// another song pressed meanwhile downloads that song at once (within 1 s of the press, before the like
// goes again).
TEST_F(BusyCommunityRoad, ALikeOnABusyServerHoldsBackNoRequestAskedAfterIt) {
  auto program = StartLoggedIn();
  if (HasFatalFailure()) return;
  ASSERT_GT(OpenDiscovery(*program, 2), 0);
  Play(*program);
  if (HasFatalFailure()) return;
  sServer->AnswerBusy("like", -1);
  const int busyLikes = sServer->BusyAnswers("like");
  const std::size_t arrived = sServer->ArrivalOrder().size();
  program->Press(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
  ASSERT_TRUE(program->TickUntil([&] { return sServer->BusyAnswers("like") > busyLikes; }, 30s));

  // Another song of the list, played while the like waits.
  program->ClickRow(VX_WIDGET_DISCOVERIES_LIST, 1);
  const std::size_t files = sServer->SongFilesAskedFor().size();
  const auto pressed = std::chrono::steady_clock::now();
  program->Press(VX_WIDGET_DISCOVERY_FIRST_ACTION);
  ASSERT_TRUE(program->TickUntil([&] { return sServer->SongFilesAskedFor().size() > files; }, 30s));
  EXPECT_LT(sServer->SongFilesAskedFor()[files].second - pressed, 1s) << "the download waited";

  // The like is given up at its bound, and said.
  ASSERT_TRUE(program->TickUntil([&] { return program->IsIdle() && !program->BoxText().isEmpty(); }, 60s));
  EXPECT_EQ(program->BoxText().toStdString(), kBusySentence);
  std::vector<std::string> order = sServer->ArrivalOrder();
  order.erase(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(arrived));
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], "like");
  EXPECT_EQ(order[1], "song file") << "the download went before the like went again";
  EXPECT_GT(std::count(order.begin(), order.end(), "like"), 2) << "the like was sent again";
  program->DismissPopups();
}

// A close while a busy like waits to go again ends as a close without it: the like is not sent again,
// nothing is left running, and the settings are written as the close's log-out ends. The server is
// busy for the log-out too (another session holds what its write needs), as a busy server is for
// every write: the log-out waits for it the most a write waits.
TEST_F(BusyCommunityRoad, ACloseWhileABusyLikeWaitsSendsNothingMoreAndEndsAtOnce) {
  std::int64_t id = -1;
  std::int64_t likes = -1;
  const fs::path settings = fs::path(mData.Path()) / VX_USER_SETTINGS_FILE;
  {
    auto program = StartLoggedIn();
    if (HasFatalFailure()) return;
    id = OpenDiscovery(*program, 2);
    ASSERT_GT(id, 0);
    likes = IntIn(ServerSong(*program, id), "likes");
    Play(*program);
    if (HasFatalFailure()) return;
    sServer->AnswerBusy("like", -1);
    const int busyLikes = sServer->BusyAnswers("like");
    program->Press(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
    ASSERT_TRUE(program->TickUntil(
        [&] { return sServer->BusyAnswers("like") > busyLikes && program->Core().Tasks().HasHeldTasks(); }, 30s));
    EXPECT_FALSE(program->Core().Tasks().HasRunningTask()) << "the like waits without a turn";

    VxRefHeldForWrites held(sServer->DataFolder(), "LOCK TABLE users IN EXCLUSIVE MODE");
    ASSERT_TRUE(held.Holds());
    std::error_code error;
    fs::remove(settings, error);
    const int likesAtTheClose = sServer->BusyAnswers("like");
    EXPECT_TRUE(program->Close());
    EXPECT_TRUE(program->IsIdle()) << "nothing waits to be sent or runs after the close";
    program->mApp->ShutDown();
    EXPECT_TRUE(fs::exists(settings)) << "the settings are written";
    EXPECT_TRUE(program->mApp->StopBackgroundWork(5s));
    held.Release();
    EXPECT_EQ(sServer->BusyAnswers("like"), likesAtTheClose) << "the like was sent again after the close";
  }
  sServer->AnswerBusy(false);
  ExpectNotLikedAfterARestart(id, likes, 2);
}

// A song file that the server cannot hand out while its database is away (503, "Retry-After: 1") is a
// busy answer: asked for again after the wait, the song plays when it comes; when it never comes within
// the bound, the program says that the server is busy in its own words.
TEST_F(BusyCommunityRoad, ASongFileOfAServerWhoseDatabaseIsAwayIsAskedForAgain) {
  auto program = StartLoggedIn();
  if (HasFatalFailure()) return;
  // Not the first discovery: its play is counted by another test (one play per member and song in 30
  // minutes), in whichever order they run.
  ASSERT_GT(OpenDiscovery(*program, 2), 0);
  std::size_t files = sServer->SongFilesAskedFor().size();
  sServer->AnswerSongFilesBusy(1);
  program->Press(VX_WIDGET_DISCOVERY_FIRST_ACTION);
  ASSERT_TRUE(program->SettlesQuietly()) << "the song was downloaded on the second request";
  EXPECT_EQ(sServer->SongFilesAskedFor().size(), files + 2);
  ASSERT_NE(program->Engine().GetCurrentSong(), nullptr);

  ASSERT_GT(OpenDiscovery(*program, 1), 0);
  files = sServer->SongFilesAskedFor().size();
  sServer->AnswerSongFilesBusy(-1);
  program->Press(VX_WIDGET_DISCOVERY_FIRST_ACTION);
  ASSERT_TRUE(program->TickUntil([&] { return program->IsIdle() && !program->BoxText().isEmpty(); }, 60s));
  EXPECT_EQ(program->BoxText().toStdString(), kBusySentence);
  EXPECT_GT(sServer->SongFilesAskedFor().size(), files + 2) << "asked for again within the bound";
  program->DismissPopups();
}
