// A play and a like through the whole program, offscreen, against a reference server (seeded with a
// small community) that answers them as a server too busy for them does: 1011 "the server is busy",
// "retry_after" 1, nothing stored. Answered busy once, each is stored when the program sends it again;
// answered busy every time, the page puts back what it showed as done, the like says why, and the
// member's likes after a restart hold nothing the server does not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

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

  // A new start of the program, logged in, shows the discovery in the second row (of aId, with aLikes
  // likes on the server) as one the member has not liked.
  void ExpectNotLikedAfterARestart(std::int64_t aId, std::int64_t aLikes) {
    auto again = StartLoggedIn();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(again->Engine().GetUserStore()->IsDiscoveryLiked(aId));
    ASSERT_EQ(OpenDiscovery(*again, 1), aId);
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
