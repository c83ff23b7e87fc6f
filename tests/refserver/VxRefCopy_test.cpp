/*
 * Fills a server on a SQLite file with two members, a shared song and the traces they leave on
 * each other, and records what the members are then told. The database is copied to PostgreSQL, a
 * second server is started on the copy, and the same questions must bring the same answers, text
 * for text. Both servers share one data folder and one fixed clock, so the database is the only
 * setting that differs between them. The steps depend on their order, as each one works on rows
 * left by those before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"
#include "VxTune.h"

namespace {

constexpr std::int64_t kNow = 1'800'000'000;

// A server in aFolder on aDatabase, its clock standing still (the answers name the times of events).
std::unique_ptr<VxRefTestServer> ServerOn(const std::string& aFolder, const std::string& aDatabase) {
  return std::make_unique<VxRefTestServer>([&](VxRefServerConfig& aConfig) {
    aConfig.mDataFolder = aFolder;
    aConfig.mDatabase = aDatabase;
    aConfig.mClock = [] { return kNow; };
  });
}

// What the members see of the community: ann's profile and notifications, the song, its comments and
// file, the latest discoveries and bob's activity.
std::vector<std::string> Answers(VxServerLink& aAnn, VxServerLink& aBob, std::int64_t aSong) {
  const VxJson info = aBob.FetchSongInfo(1, aSong);
  // An answer without a result leaves the name empty, and the download is still tried, so its
  // outcome shows up in the last entry.
  const std::string name = info.contains("result") ? info["result"][0].value("songfile", "") : "";
  const auto [status, file, retryAfter] = aAnn.DownloadCommunitySong(1, name);
  const VxJson latest{{"listType", VX_LIST_DISCOVERIES},
                      {"filterType", VX_FILTER_LATEST},
                      {"genre", -1},
                      {"songType", 0},
                      {"songUploadID", 0},
                      {"userID", 0}};
  // The order matters: the test reads entry 3 as the comments and entry 6 as the download, written
  // as status, colon and size, with size 0 when no file came back.
  return {JsonPayloadText(aAnn.FetchProfile(aAnn.GetUserId())),
          JsonPayloadText(aAnn.FetchNotifications(0)),
          JsonPayloadText(info),
          JsonPayloadText(aBob.FetchComments(1, aSong)),
          JsonPayloadText(aBob.FetchCommunityList(latest)),
          JsonPayloadText(aBob.FetchActivity(0)),
          std::to_string(status) + ":" + std::to_string(file ? file->size() : 0)};
}

}  // namespace

TEST(RefCopyTest, TheServerOnACopyInPostgresqlAnswersAsOnTheFile) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "the copy goes to PostgreSQL";
  VxRefQuietLog();
  VxRefScratch data;
  const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
  // These outlive the block below, whose end destroys both links and then the server, so the
  // SQLite file is no longer being served when it is copied.
  std::vector<std::string> before;
  std::int64_t song = 0;
  {
    const auto server = ServerOn(data.Path(), "sqlite:" + file);
    VxServerLink ann(server->ClientConfig());
    VxServerLink bob(server->ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(ann, server->Server().MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
    ASSERT_EQ(VxRefRegisterAndSignIn(bob, server->Server().MailDropFolder(), "bob", "bob@example.org", "pw"), 0);
    const auto tune = std::make_shared<VxTune>();
    tune->SetTitle("Copied");
    const std::vector<std::uint8_t> bytes = tune->SaveBlob();
    const VxJson shared = ann.UploadCommunitySong(VxJson{{"type", 1},
                                                         {"song_id", "77"},
                                                         {"listed", 1},
                                                         {"origin", 0},
                                                         {"origin_id", 0},
                                                         {"artist", "Ann"},
                                                         {"title", "Copied"},
                                                         {"cover", ""},
                                                         {"description", "d"},
                                                         {"genre", 3},
                                                         {"remix_level", 0},
                                                         {"blob", VxJson::binary(std::vector<std::uint8_t>(bytes))}});
    song = shared.value("new_id", std::int64_t{0});
    // A missing id reads as 0 and stops the test here, since everything later asks about this
    // song.
    ASSERT_GT(song, 0) << JsonPayloadText(shared);
    EXPECT_EQ(VxServerLink::ResultCode(bob.FollowUser(ann.GetUserId(), 0)), 0);
    EXPECT_EQ(VxServerLink::ResultCode(bob.PostComment(1, song, ann.GetUserId(), "nice")), 0);
    EXPECT_EQ(VxServerLink::ResultCode(bob.SendLike(1, song, 0, 0, ann.GetUserId())), 0);
    before = Answers(ann, bob, song);
    // Two equally empty answers would also compare equal later, so the recorded ones must first
    // prove to hold the comment and the whole file.
    ASSERT_NE(before[3].find("nice"), std::string::npos) << before[3];
    ASSERT_EQ(before[6], "0:" + std::to_string(bytes.size()));
  }

  VxRefScratch elsewhere;
  const std::string target = VxRefTestDatabase(elsewhere.Path());
  std::string error;
  EXPECT_GT(VxRefCopyToPostgres(file, target, error), 0) << error;
  // The copy is analysed: the planner knows its rows.
  EXPECT_EQ(VxRefQueryNumber(elsewhere.Path(),
                             "SELECT COUNT(*) FROM pg_stat_user_tables WHERE relname = 'songs' "
                             "AND last_analyze IS NOT NULL"),
            1);
  // Into a database that holds rows already, nothing is copied.
  EXPECT_EQ(VxRefCopyToPostgres(file, target, error), -1);
  EXPECT_NE(error.find("is not empty"), std::string::npos) << error;

  const auto server = ServerOn(data.Path(), target);
  VxServerLink ann(server->ClientConfig());
  VxServerLink bob(server->ClientConfig());
  // Signing in without registering again works only if the accounts and what their passwords are
  // checked against came over with the copy.
  ASSERT_EQ(VxServerLink::ResultCode(ann.LogIn(UserIdOfName("ann"), "pw")), 0);
  ASSERT_EQ(VxServerLink::ResultCode(bob.LogIn(UserIdOfName("bob"), "pw")), 0);
  // Compared before the next comment is posted, which would change the answers.
  EXPECT_EQ(Answers(ann, bob, song), before);
  // New rows go on after the copied ones.
  EXPECT_EQ(VxServerLink::ResultCode(bob.PostComment(1, song, ann.GetUserId(), "again")), 0);
  // One copied comment, "nice", and one new, "again", make 2 ids; a numbering that restarted on
  // the copied id could not give that.
  EXPECT_EQ(VxRefQueryNumber(elsewhere.Path(), "SELECT COUNT(DISTINCT id) FROM comments"), 2);
}
