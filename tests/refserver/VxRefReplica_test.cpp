// The read replica of two server processes stopped and started again: meanwhile the community's lists
// and the song information are read on the database itself, and each process says so once when the
// replica goes and once when it answers again. A replica that stops answering (its processes paused,
// or a table of it locked) holds no read longer than the replica's deadline.
//
// The "replica" is a PostgreSQL server of the test's own (in a temporary folder, on a free port) with
// the schema and nothing copied into it, rather than a streaming standby of the database: what a list
// shows tells where it was read (the database holds the song, the replica does not), and stopping it
// is what a stop of a standby is to the server processes, an address that answers no more; pausing
// its processes (SIGSTOP) is a frozen host, whose system still takes the connections and the packets
// and answers none. One server and no base backup keep the test light enough to run with every other
// test.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

namespace {

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// What a member reads of the community, with the status of each answer and how long it took: the
// newest discoveries (their ids), the song's information (its title), its comments, the activity, the
// notifications and the newest artists.
struct Reads {
  std::vector<std::int64_t> mLatest;
  std::string mTitle;
  std::vector<std::int64_t> mStatuses;
  std::vector<std::chrono::milliseconds> mTook;
};

Reads ReadTheCommunity(VxServerLink& aLink, std::int64_t aSong) {
  Reads reads;
  const auto timed = [&](const std::function<VxJson()>& aRead) {
    const auto start = std::chrono::steady_clock::now();
    VxJson answer = aRead();
    reads.mTook.push_back(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
    reads.mStatuses.push_back(StatusOf(answer));
    return answer;
  };
  const VxJson latest = timed([&] {
    return aLink.FetchCommunityList(VxJson{{"listType", VX_LIST_DISCOVERIES},
                                           {"filterType", VX_FILTER_LATEST},
                                           {"genre", -1},
                                           {"songType", 0},
                                           {"songUploadID", 0},
                                           {"userID", 0}});
  });
  const VxJson info = timed([&] { return aLink.FetchSongInfo(1, aSong); });
  for (const VxJson& song : latest.value("result", VxJson::array()))
    reads.mLatest.push_back(song["id"].get<std::int64_t>());
  if (StatusOf(info) == 0) reads.mTitle = info["result"][0]["title"].get<std::string>();
  timed([&] { return aLink.FetchComments(1, aSong); });
  timed([&] { return aLink.FetchActivity(0); });
  timed([&] { return aLink.FetchNotifications(0); });
  timed([&] { return aLink.FetchArtists(VX_ARTISTS_VIEW_NEWEST, 0); });
  return reads;
}

const std::vector<std::int64_t> kAnswered = {0, 0, 0, 0, 0, 0};
const std::vector<std::int64_t> kOnTheReplica = {0, VX_REF_NO_SUCH_SONG, VX_REF_NO_SUCH_SONG, 0, 0, 0};
const std::string kAway = "The read replica cannot be reached: the community's lists are read on the database itself";
const std::string kBack = "The read replica answers again: the community's lists are read there";

// A replica of the test's own with the schema and no rows.
class RefReadReplicaStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a read replica is a PostgreSQL database";
    VxRefQuietLog();
    mReplica = std::make_unique<VxRefOwnPostgresServer>();
    ASSERT_TRUE(mReplica->Started()) << "no PostgreSQL server of the test's own";
    VxRefDatabase schema;
    std::string error;
    ASSERT_TRUE(schema.Open(mReplica->Url(), error, &VxRefAccounts::UpgradeSchema)) << error;
  }

  // The member ann and a song of hers, "On the database", on the database of aData's server (none on
  // the replica).
  static void ShareASongOnTheDatabase(const VxRefScratch& aData, std::int64_t& aSong) {
    VxRefServer setup(VxRefTestConfig(aData.Path()));
    std::string error;
    ASSERT_TRUE(setup.Start(error)) << error;
    VxServerLink ann(VxRefClientConfig(setup.Port()));
    ASSERT_EQ(VxRefRegisterAndSignIn(ann, setup.MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
    const VxJson shared =
        ann.UploadCommunitySong(VxRefDiscoveryShare(9200, "On the database", VxRefTitledSongFile("x")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    aSong = shared["new_id"].get<std::int64_t>();
  }

  std::unique_ptr<VxRefOwnPostgresServer> mReplica;
};

// How a replica stops answering: its processes paused (a frozen host, or a network that drops the
// packets: the system of the host still takes connections and acknowledges what is sent), the same
// after it ended the server's sessions (a read then connects anew, to a host that takes the connection
// and never answers it), or a table of it that the lists read locked by another of its sessions.
enum class Silence { Paused, PausedAfterItsSessionsEnded, TableLocked };

// The replica silent from the object's start until End (or the object's end, also when a test fails
// midway: no paused server outlives it).
class SilencedReplica {
 public:
  SilencedReplica(VxRefOwnPostgresServer& aReplica, Silence aHow) : mReplica(aReplica) {
    if (aHow == Silence::PausedAfterItsSessionsEnded) {
      VxRefPgConnection(mReplica.Url())
          .Exec(
              "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE backend_type = 'client backend' "
              "AND pid <> pg_backend_pid()");
    }
    if (aHow == Silence::TableLocked) {
      mHolder = std::make_unique<VxRefPgConnection>(mReplica.Url());
      mHolder->Exec("BEGIN");
      mHolder->Exec("LOCK TABLE songs IN ACCESS EXCLUSIVE MODE");
      mSilent = true;
    } else {
      mSilent = mReplica.Pause();
    }
  }
  ~SilencedReplica() { End(); }
  SilencedReplica(const SilencedReplica&) = delete;
  SilencedReplica& operator=(const SilencedReplica&) = delete;

  bool Silent() const { return mSilent; }
  void End() {
    mReplica.Resume();
    mHolder.reset();  // its transaction, and the lock, end with its connection
  }

 private:
  VxRefOwnPostgresServer& mReplica;
  std::unique_ptr<VxRefPgConnection> mHolder;
  bool mSilent = false;
};

struct SilentReplicaCase {
  const char* mName;
  Silence mSilence;
  int mReaders;
};

}  // namespace

TEST_F(RefReadReplicaStopTest, TheListsAreReadOnTheDatabaseWhileTheReplicaIsAway) {
  VxRefScratch data;
  std::int64_t song = 0;
  ASSERT_NO_FATAL_FAILURE(ShareASongOnTheDatabase(data, song));
  std::vector<std::unique_ptr<VxRefServerProcess>> servers;
  std::vector<std::unique_ptr<VxServerLink>> links;
  for (int p = 0; p < 2; ++p) {
    servers.push_back(std::make_unique<VxRefServerProcess>(
        data.Path(), "", std::vector<std::string>{"--read-replica", mReplica->Url()}));
    ASSERT_TRUE(servers.back()->Started()) << servers.back()->Output();
    links.push_back(std::make_unique<VxServerLink>(servers.back()->ClientConfig()));
    ASSERT_EQ(StatusOf(links.back()->LogIn(UserIdOfName("ann"), "pw")), 0);
  }
  // The replica holds no song: what is read there shows none.
  for (auto& link : links) {
    const Reads reads = ReadTheCommunity(*link, song);
    EXPECT_EQ(reads.mLatest, std::vector<std::int64_t>{});
    EXPECT_EQ(reads.mStatuses, kOnTheReplica);
  }

  // Away: every read is answered, from the database, however often each process is asked.
  ASSERT_TRUE(mReplica->Stop());
  for (int round = 0; round < 5; ++round) {
    for (auto& link : links) {
      const Reads reads = ReadTheCommunity(*link, song);
      EXPECT_EQ(reads.mLatest, std::vector<std::int64_t>{song}) << round;
      EXPECT_EQ(reads.mTitle, "On the database") << round;
      EXPECT_EQ(reads.mStatuses, kAnswered) << round;
    }
  }
  for (const auto& server : servers) EXPECT_EQ(VxRefOccurrences(server->Output(), kAway), 1u) << server->Output();

  // Back: the reads go to the replica again, within about a second of its start.
  ASSERT_TRUE(mReplica->Start());
  for (auto& link : links) {
    EXPECT_TRUE(VxRefWaitUntil([&] { return ReadTheCommunity(*link, song).mLatest.empty(); }));
    EXPECT_EQ(ReadTheCommunity(*link, song).mStatuses, kOnTheReplica);
  }
  for (const auto& server : servers) {
    EXPECT_EQ(server->Stop(), 0);
    EXPECT_EQ(VxRefOccurrences(server->Output(), kAway), 1u) << server->Output();
    EXPECT_EQ(VxRefOccurrences(server->Output(), kBack), 1u) << server->Output();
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

// A connection that waits for its answers with a deadline (as every one to the replica does) answers as
// one that blocks, failures and several statements in one text among them; a statement that its server
// holds up past the deadline fails then and drops the connection, and so does a connection attempt to
// a host that takes the connection and never answers it (a listener of the test's own).
TEST_F(RefReadReplicaStopTest, AConnectionWithADeadlineAnswersAsOneWithoutAndIsDroppedWhenItPasses) {
  using std::chrono::steady_clock;
  VxRefPgConnection connection(mReplica->Url(), steady_clock::now() + std::chrono::minutes(1));
  connection.Exec("CREATE TEMPORARY TABLE kept (n BIGINT PRIMARY KEY); INSERT INTO kept VALUES (1), (2)");
  EXPECT_EQ(connection.Changes(), 2);
  {
    VxRefPgStatement rows(connection, "SELECT n FROM kept WHERE n >= ?1 ORDER BY n");
    rows.Bind(1, std::int64_t{1});
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), 1);
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), 2);
    EXPECT_FALSE(rows.Step());
  }
  EXPECT_THROW(connection.Exec("INSERT INTO kept VALUES (2)"), VxRefDatabaseDuplicate);
  // The text stops at its failed statement, whose failure is the answer.
  EXPECT_THROW(connection.Exec("SELECT 1; SELECT 1 / 0; INSERT INTO kept VALUES (4)"), VxRefDatabaseError);
  ASSERT_TRUE(connection.Usable());
  connection.Exec("INSERT INTO kept VALUES (3)");
  {
    VxRefPgStatement count(connection, "SELECT COUNT(*) FROM kept");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 3);
  }

  const auto dropsAtItsDeadline = [](const std::function<void()>& aWait) {
    const auto start = steady_clock::now();
    try {
      aWait();
      ADD_FAILURE() << "answered";
    } catch (const VxRefDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("did not answer in time"), std::string::npos) << e.what();
    }
    // (The deadline is a tenth of a second away; a wait that ignored it would take half a minute, or
    // the 5 seconds of a connection attempt.)
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(3));
  };
  connection.AnswerBy(steady_clock::now() + std::chrono::milliseconds(100));
  dropsAtItsDeadline([&] { connection.Exec("SELECT pg_sleep(30)"); });
  EXPECT_FALSE(connection.Usable());
  EXPECT_THROW(connection.Exec("SELECT 1"), VxRefDatabaseError);

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string silent = "postgresql://postgres@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/postgres";
  dropsAtItsDeadline([&] { VxRefPgConnection(silent, steady_clock::now() + std::chrono::milliseconds(100)); });
  close(listener);
}

// A replica that stops answering holds each read at most its deadline: every read is answered from the
// database, the first of each reader within about the deadline (before the 5 s that a connection
// attempt may wait, and well before the client's 10 s) and every one after it at once, without a try
// of the replica inside a request; the replica is counted as lost once, and the server's own turn
// reaches it again when it answers (no request asked), after which the reads go there again. The
// sessions of a locked replica whose reads the server stopped waiting for end there too.
TEST_F(RefReadReplicaStopTest, AReplicaThatStopsAnsweringHoldsNoReadLongerThanItsDeadline) {
  VxRefScratch data;
  std::int64_t song = 0;
  ASSERT_NO_FATAL_FAILURE(ShareASongOnTheDatabase(data, song));
  const SilentReplicaCase cases[] = {
      {"paused, one reader on the connection the server has", Silence::Paused, 1},
      {"paused, two readers at once", Silence::Paused, 2},
      {"paused after it ended the server's sessions: the read connects anew", Silence::PausedAfterItsSessionsEnded, 1},
      {"a table locked by another session, two readers at once", Silence::TableLocked, 2},
  };
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  const milliseconds deadline = VxRefDatabase::kReplicaAnswerWait;
  const milliseconds connectWait = VxRefPgConnection::kConnectWait;
  for (const SilentReplicaCase& c : cases) {
    SCOPED_TRACE(c.mName);
    VxRefServerProcess server(data.Path(), "", {"--read-replica", mReplica->Url()});
    ASSERT_TRUE(server.Started()) << server.Output();
    std::vector<std::unique_ptr<VxServerLink>> links;
    for (int r = 0; r < c.mReaders; ++r) {
      links.push_back(std::make_unique<VxServerLink>(server.ClientConfig()));
      ASSERT_EQ(StatusOf(links.back()->LogIn(UserIdOfName("ann"), "pw")), 0);
      ASSERT_EQ(ReadTheCommunity(*links.back(), song).mStatuses, kOnTheReplica);
    }

    SilencedReplica silence(*mReplica, c.mSilence);
    ASSERT_TRUE(silence.Silent());
    // Each reader reads on until the replica would have been tried again twice since its first read
    // ended (by a request that tried it, such a read would wait the deadline too), or until a read
    // waited longer than any may.
    std::vector<std::vector<Reads>> readsOf(links.size());
    std::vector<std::thread> readers;
    for (std::size_t r = 0; r < links.size(); ++r) {
      readers.emplace_back([&, r] {
        const auto start = steady_clock::now();
        bool tooLong = false;
        while (!tooLong && steady_clock::now() - start < deadline + 2 * VxRefDatabase::kReplicaRetryEvery) {
          readsOf[r].push_back(ReadTheCommunity(*links[r], song));
          const auto& took = readsOf[r].back().mTook;
          tooLong = *std::max_element(took.begin(), took.end()) >= connectWait;
        }
      });
    }
    for (std::thread& reader : readers) reader.join();
    for (std::size_t r = 0; r < readsOf.size(); ++r) {
      for (std::size_t round = 0; round < readsOf[r].size(); ++round) {
        const Reads& reads = readsOf[r][round];
        EXPECT_EQ(reads.mStatuses, kAnswered) << "reader " << r << ", round " << round;
        EXPECT_EQ(reads.mLatest, std::vector<std::int64_t>{song}) << "reader " << r << ", round " << round;
        EXPECT_EQ(reads.mTitle, "On the database") << "reader " << r << ", round " << round;
        for (std::size_t i = 0; i < reads.mTook.size(); ++i) {
          EXPECT_LT(reads.mTook[i], connectWait) << "reader " << r << ", round " << round << ", read " << i;
          if (round > 0 || i > 0) {
            EXPECT_LT(reads.mTook[i], deadline) << "reader " << r << ", round " << round << ", read " << i;
          }
        }
      }
    }
    EXPECT_EQ(VxRefOccurrences(server.Output(), kAway), 1u) << server.Output();
    if (c.mSilence == Silence::TableLocked) {
      // The replica's sessions that waited for the lock when the reads ended end a moment after the
      // server stopped waiting for them, while the lock is still held.
      VxRefPgConnection observer(mReplica->Url());
      observer.Exec("CREATE TEMPORARY TABLE reads_ended AS SELECT clock_timestamp() AS at");
      EXPECT_TRUE(VxRefWaitUntil([&] {
        VxRefPgStatement waiting(observer,
                                 "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                 "query_start < (SELECT at FROM reads_ended)");
        return waiting.Step() && waiting.Int(0) == 0;
      }));
    }

    // Answering again, the replica is reached by the server's turn before any request asks, and read.
    silence.End();
    EXPECT_TRUE(VxRefWaitUntil([&] { return VxRefOccurrences(server.Output(), kBack) == 1; }, std::chrono::seconds(20)))
        << server.Output();
    for (auto& link : links) {
      const Reads reads = ReadTheCommunity(*link, song);
      EXPECT_EQ(reads.mLatest, std::vector<std::int64_t>{});
      EXPECT_EQ(reads.mStatuses, kOnTheReplica);
    }
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(VxRefOccurrences(server.Output(), kAway), 1u) << server.Output();
    EXPECT_EQ(VxRefOccurrences(server.Output(), kBack), 1u) << server.Output();
  }
}
