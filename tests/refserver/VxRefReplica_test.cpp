// The read replica of two server processes stopped and started again: meanwhile the community's lists
// and the song information are read on the database itself, and each process says so once when the
// replica goes and once when it answers again.
//
// The "replica" is a PostgreSQL server of the test's own (in a temporary folder, on a free port) with
// the schema and nothing copied into it, rather than a streaming standby of the database: what a list
// shows tells where it was read (the database holds the song, the replica does not), and stopping it
// is what a stop of a standby is to the server processes, an address that answers no more. One
// server and no base backup keep the test light enough to run with every other test.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRefAccounts.h"
#include "VxRefDatabase.h"
#include "VxRefPostgres.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

std::size_t Occurrences(const std::string& aText, const std::string& aPart) {
  std::size_t count = 0;
  for (std::size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++count;
  return count;
}

// A port that nothing listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// A PostgreSQL server of the test's own: made in a temporary folder (as the user postgres when the test
// runs as the administrator, whom PostgreSQL refuses), started on a free loopback port, stopped and
// removed with the object.
class OwnPostgresServer {
 public:
  OwnPostgresServer() {
    std::error_code ec;
    std::vector<fs::path> versions;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) versions.push_back(entry.path());
    std::sort(versions.begin(), versions.end(), [](const fs::path& aLeft, const fs::path& aRight) {
      return std::atoi(aLeft.filename().c_str()) < std::atoi(aRight.filename().c_str());
    });
    if (versions.empty() || !fs::exists(versions.back() / "bin" / "initdb")) return;
    mBin = (versions.back() / "bin").string();
    if (VxRefRunsAsAdministrator()) {
      const passwd* postgres = getpwnam("postgres");
      if (!postgres || chown(mFolder.Path().c_str(), postgres->pw_uid, postgres->pw_gid) != 0) return;
      mAs = "runuser -u postgres -- ";
    }
    if (!Run("initdb -D '" + Data() + "' -A trust -U postgres --no-sync > /dev/null 2>&1")) return;
    for (int tries = 0; tries < 10 && mPort == 0; ++tries) {
      mPort = FreePort();
      if (!Start()) mPort = 0;
    }
  }
  ~OwnPostgresServer() { Stop(); }
  OwnPostgresServer(const OwnPostgresServer&) = delete;
  OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;

  bool Started() const { return mPort > 0; }
  std::string Url() const { return "postgresql://postgres@127.0.0.1:" + std::to_string(mPort) + "/postgres"; }
  bool Start() {
    return Run("pg_ctl -D '" + Data() + "' -w -l '" + mFolder.Path() + "/log' -o \"-p " + std::to_string(mPort) +
               " -k '" + mFolder.Path() + "' -c listen_addresses=127.0.0.1 -c fsync=off\" start > /dev/null 2>&1");
  }
  bool Stop() { return mPort > 0 && Run("pg_ctl -D '" + Data() + "' -m fast -w stop > /dev/null 2>&1"); }

 private:
  std::string Data() const { return mFolder.Path() + "/data"; }
  bool Run(const std::string& aCommand) const { return std::system((mAs + mBin + "/" + aCommand).c_str()) == 0; }

  VxRefScratch mFolder{"vxrefserver-replica"};
  std::string mBin;
  std::string mAs;
  int mPort = 0;
};

// What a member reads of the community, with the status of each answer: the newest discoveries (their
// ids), the song's information (its title), its comments, the activity, the notifications and the
// newest artists.
struct Reads {
  std::vector<std::int64_t> mLatest;
  std::string mTitle;
  std::vector<std::int64_t> mStatuses;
};

Reads ReadTheCommunity(VxServerLink& aLink, std::int64_t aSong) {
  const VxJson latest = aLink.FetchCommunityList(VxJson{{"listType", VX_LIST_DISCOVERIES},
                                                        {"filterType", VX_FILTER_LATEST},
                                                        {"genre", -1},
                                                        {"songType", 0},
                                                        {"songUploadID", 0},
                                                        {"userID", 0}});
  const VxJson info = aLink.FetchSongInfo(1, aSong);
  Reads reads;
  for (const VxJson& song : latest.value("result", VxJson::array()))
    reads.mLatest.push_back(song["id"].get<std::int64_t>());
  if (StatusOf(info) == 0) reads.mTitle = info["result"][0]["title"].get<std::string>();
  reads.mStatuses = {StatusOf(latest),
                     StatusOf(info),
                     StatusOf(aLink.FetchComments(1, aSong)),
                     StatusOf(aLink.FetchActivity(0)),
                     StatusOf(aLink.FetchNotifications(0)),
                     StatusOf(aLink.FetchArtists(VX_ARTISTS_VIEW_NEWEST, 0))};
  return reads;
}

// A replica of the test's own with the schema and no rows.
class RefReadReplicaStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a read replica is a PostgreSQL database";
    VxRefQuietLog();
    mReplica = std::make_unique<OwnPostgresServer>();
    ASSERT_TRUE(mReplica->Started()) << "no PostgreSQL server of the test's own";
    VxRefDatabase schema;
    std::string error;
    ASSERT_TRUE(schema.Open(mReplica->Url(), error, &VxRefAccounts::UpgradeSchema)) << error;
  }

  std::unique_ptr<OwnPostgresServer> mReplica;
};

}  // namespace

TEST_F(RefReadReplicaStopTest, TheListsAreReadOnTheDatabaseWhileTheReplicaIsAway) {
  VxRefScratch data;
  std::int64_t song = 0;
  {
    VxRefServer setup(VxRefTestConfig(data.Path()));
    std::string error;
    ASSERT_TRUE(setup.Start(error)) << error;
    VxServerLink ann(VxRefClientConfig(setup.Port()));
    ASSERT_EQ(VxRefRegisterAndSignIn(ann, setup.MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
    const VxJson shared =
        ann.UploadCommunitySong(VxRefDiscoveryShare(9200, "On the database", VxRefTitledSongFile("x")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    song = shared["new_id"].get<std::int64_t>();
  }
  std::vector<std::unique_ptr<VxRefServerProcess>> servers;
  std::vector<std::unique_ptr<VxServerLink>> links;
  for (int p = 0; p < 2; ++p) {
    servers.push_back(std::make_unique<VxRefServerProcess>(
        data.Path(), "", std::vector<std::string>{"--read-replica", mReplica->Url()}));
    ASSERT_TRUE(servers.back()->Started()) << servers.back()->Output();
    links.push_back(std::make_unique<VxServerLink>(servers.back()->ClientConfig()));
    ASSERT_EQ(StatusOf(links.back()->LogIn(UserIdOfName("ann"), "pw")), 0);
  }
  const std::vector<std::int64_t> answered = {0, 0, 0, 0, 0, 0};
  const std::vector<std::int64_t> onTheReplica = {0, VX_REF_NO_SUCH_SONG, VX_REF_NO_SUCH_SONG, 0, 0, 0};
  const std::string away = "The read replica cannot be reached: the community's lists are read on the database itself";
  const std::string back = "The read replica answers again: the community's lists are read there";

  // The replica holds no song: what is read there shows none.
  for (auto& link : links) {
    const Reads reads = ReadTheCommunity(*link, song);
    EXPECT_EQ(reads.mLatest, std::vector<std::int64_t>{});
    EXPECT_EQ(reads.mStatuses, onTheReplica);
  }

  // Away: every read is answered, from the database, however often each process is asked.
  ASSERT_TRUE(mReplica->Stop());
  for (int round = 0; round < 5; ++round) {
    for (auto& link : links) {
      const Reads reads = ReadTheCommunity(*link, song);
      EXPECT_EQ(reads.mLatest, std::vector<std::int64_t>{song}) << round;
      EXPECT_EQ(reads.mTitle, "On the database") << round;
      EXPECT_EQ(reads.mStatuses, answered) << round;
    }
  }
  for (const auto& server : servers) EXPECT_EQ(Occurrences(server->Output(), away), 1u) << server->Output();

  // Back: the reads go to the replica again, within about a second of its start.
  ASSERT_TRUE(mReplica->Start());
  for (auto& link : links) {
    EXPECT_TRUE(VxRefWaitUntil([&] { return ReadTheCommunity(*link, song).mLatest.empty(); }));
    EXPECT_EQ(ReadTheCommunity(*link, song).mStatuses, onTheReplica);
  }
  for (const auto& server : servers) {
    EXPECT_EQ(server->Stop(), 0);
    EXPECT_EQ(Occurrences(server->Output(), away), 1u) << server->Output();
    EXPECT_EQ(Occurrences(server->Output(), back), 1u) << server->Output();
  }
}

TEST_F(RefReadReplicaStopTest, AReadThatTheReplicaEndsMidwayIsAnsweredFromTheDatabase) {
  VxRefScratch data;
  VxRefServerConfig config = VxRefTestConfig(data.Path());
  config.mReadReplica = mReplica->Url();
  VxRefServer server(config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  VxServerLink ann(VxRefClientConfig(server.Port()));
  ASSERT_EQ(VxRefRegisterAndSignIn(ann, server.MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
  const VxJson shared = ann.UploadCommunitySong(VxRefDiscoveryShare(9201, "On the database", VxRefTitledSongFile("x")));
  ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  const std::int64_t song = shared["new_id"].get<std::int64_t>();
  ASSERT_EQ(StatusOf(ann.FetchSongInfo(1, song)), VX_REF_NO_SUCH_SONG) << "read on the replica, which has no song";

  // Another session of the replica holds its songs, so that the read waits there; then the replica
  // ends the waiting reader's connection, as a stop or a crash of the replica ends it.
  VxRefPgConnection holder(mReplica->Url());
  holder.Exec("BEGIN");
  holder.Exec("LOCK TABLE songs IN ACCESS EXCLUSIVE MODE");
  VxJson info;
  std::thread reading([&] { info = ann.FetchSongInfo(1, song); });
  VxRefPgConnection ender(mReplica->Url());
  const bool ended = VxRefWaitUntil([&] {
    ender.Exec(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND pid <> "
        "pg_backend_pid()");
    return ender.Changes() > 0;
  });
  reading.join();
  holder.Exec("ROLLBACK");
  ASSERT_TRUE(ended) << "the read never waited on the replica";
  ASSERT_EQ(StatusOf(info), 0) << JsonPayloadText(info);
  EXPECT_EQ(info["result"][0]["title"], "On the database");
}
