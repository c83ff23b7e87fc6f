// Writes that race each other: many clients of one member over loopback at the same moment, against
// the limits and the once-only counts of the community (uploads per window, comments per song, one
// counted play per window, each member once among a song's commenters) and the paging of the feeds.
// Whatever the order in which the server takes them, exactly the limits pass, every upload gets an
// id of its own with its own file, and a client that pages a feed while it grows misses no entry.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"
#include "VxRefPostgres.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

constexpr int kRacers = 16;
constexpr int kUploadsAllowed = 4;
constexpr int kCommentsPerSong = 3;
constexpr int kCommenters = 8;

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// The lines of the log from the object's making on (the server's threads write them); the log is quiet
// again after it.
class LoggedLines {
 public:
  LoggedLines() {
    SetLogConsoleWriter([this](std::string_view aLine) {
      const std::lock_guard lock(mLock);
      mLines.emplace_back(aLine);
    });
  }
  ~LoggedLines() { VxRefQuietLog(); }
  LoggedLines(const LoggedLines&) = delete;
  LoggedLines& operator=(const LoggedLines&) = delete;
  // How many lines hold aWords (and aMoreWords too, when given).
  std::ptrdiff_t With(std::string_view aWords, std::string_view aMoreWords = {}) const {
    const std::lock_guard lock(mLock);
    return std::count_if(mLines.begin(), mLines.end(), [&](const std::string& aLine) {
      return aLine.find(aWords) != std::string::npos && aLine.find(aMoreWords) != std::string::npos;
    });
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
};

// A server whose clock stands still, its uploader "ann" with one song, and the racer "bob" signed in on
// kRacers clients of his own (each a session of its own, as on several devices).
class RefConcurrentWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxRefQuietLog();
    mServer = std::make_unique<VxRefTestServer>([](VxRefServerConfig& aConfig) {
      aConfig.mClock = [] { return std::int64_t{1'700'000'000}; };
      aConfig.mUploadsAllowed = kUploadsAllowed;
      aConfig.mCommentsPerSongAllowed = kCommentsPerSong;
      aConfig.mMaxSongFile = 64 * 1024;
    });
    mAnn = SignedIn("ann", true);
    const VxJson shared = mAnn->UploadCommunitySong(VxRefDiscoveryShare(5000, "Raced", VxRefTitledSongFile("Raced")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    mSong = shared["new_id"].get<std::int64_t>();
    mBob.push_back(SignedIn("bob", true));
    for (int c = 1; c < kRacers; ++c) mBob.push_back(SignedIn("bob", false));
  }
  void TearDown() override { ResetLogSeams(); }

  std::unique_ptr<VxServerLink> SignedIn(const std::string& aName, bool aRegister) {
    auto link = std::make_unique<VxServerLink>(mServer->ClientConfig());
    if (aRegister) {
      EXPECT_EQ(VxRefRegisterAndSignIn(*link, mServer->Server().MailDropFolder(), aName, aName + "@example.org", "pw"),
                0);
    } else {
      EXPECT_EQ(StatusOf(link->LogIn(UserIdOfName(aName), "pw")), 0);
    }
    return link;
  }
  std::int64_t Number(const std::string& aSql) const { return VxRefQueryNumber(mServer->DataFolder(), aSql); }
  std::string OfSong() const { return " WHERE type = 1 AND id = " + std::to_string(mSong); }

  std::unique_ptr<VxRefTestServer> mServer;
  std::unique_ptr<VxServerLink> mAnn;
  std::int64_t mSong = 0;
  std::vector<std::unique_ptr<VxServerLink>> mBob;
};

}  // namespace

TEST_F(RefConcurrentWritesTest, OneMembersRacingWritesPassExactlyTheirLimits) {
  struct Case {
    const char* mWhat;
    std::function<VxJson(VxServerLink&, int)> mWrite;
    int mPassing;
    std::int64_t mRefused;  // the status of the others
    std::function<void()> mCheck;
  };
  const std::int64_t bob = UserIdOfName("bob");
  const std::vector<Case> cases = {
      {"uploads in a window",
       [](VxServerLink& aLink, int aClient) {
         const std::string title = "Upload " + std::to_string(aClient);
         return aLink.UploadCommunitySong(VxRefDiscoveryShare(6000 + aClient, title, VxRefTitledSongFile(title)));
       },
       kUploadsAllowed, VX_REF_TRY_LATER,
       [&] {
         EXPECT_EQ(Number("SELECT COUNT(*) FROM songs WHERE user_id = " + std::to_string(bob)), kUploadsAllowed);
       }},
      {"comments on one song",
       [&](VxServerLink& aLink, int aClient) {
         return aLink.PostComment(1, mSong, UserIdOfName("ann"), "comment " + std::to_string(aClient));
       },
       kCommentsPerSong, VX_REF_TRY_LATER,
       [&] {
         EXPECT_EQ(Number("SELECT comments FROM songs" + OfSong()), kCommentsPerSong);
         EXPECT_EQ(Number("SELECT commenters FROM songs" + OfSong()), 1);
         EXPECT_EQ(Number("SELECT COUNT(*) FROM comments"), kCommentsPerSong);
       }},
      // A play within the window is taken and not counted: every answer is OK, one play counts.
      {"plays in one window",
       [&](VxServerLink& aLink, int) {
         return aLink.SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", mSong}});
       },
       kRacers, 0,
       [&] {
         mServer->Server().SumLoggedPlays();
         EXPECT_EQ(Number("SELECT plays FROM songs" + OfSong()), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    const std::vector<VxJson> answers = VxRefRace(mBob, c.mWrite);
    std::map<std::int64_t, int> expected = {{0, c.mPassing}};
    if (c.mPassing < kRacers) expected[c.mRefused] = kRacers - c.mPassing;
    EXPECT_EQ(VxRefStatusCounts(answers), expected);
    c.mCheck();
  }
  // The score follows the counts that passed: one commenter, one play.
  EXPECT_EQ(Number("SELECT score FROM songs" + OfSong()), 4 + 1);
  EXPECT_EQ(Number("SELECT score FROM users WHERE id = " + std::to_string(UserIdOfName("ann"))), 4 + 1);
}

TEST_F(RefConcurrentWritesTest, RacingUploadsTakeIdsAndFilesOfTheirOwn) {
  std::vector<std::vector<std::uint8_t>> files;
  files.reserve(kRacers);
  for (int c = 0; c < kRacers; ++c) files.push_back(VxRefTitledSongFile("Own " + std::to_string(c)));
  const std::vector<VxJson> answers = VxRefRace(mBob, [&](VxServerLink& aLink, int aClient) {
    return aLink.UploadCommunitySong(VxRefDiscoveryShare(7000 + aClient, "Own " + std::to_string(aClient),
                                                         files[static_cast<std::size_t>(aClient)]));
  });
  // Each passing upload has an id no other took, after ann's song, and its file is the one it sent.
  std::set<std::int64_t> ids;
  for (std::size_t c = 0; c < answers.size(); ++c) {
    if (StatusOf(answers[c]) != 0) continue;
    const std::int64_t id = answers[c]["new_id"].get<std::int64_t>();
    EXPECT_TRUE(ids.insert(id).second) << id;
    const VxJson info = mAnn->FetchSongInfo(1, id);
    ASSERT_EQ(info["result"].size(), 1u) << JsonPayloadText(info);
    EXPECT_EQ(info["result"][0]["title"], "Own " + std::to_string(c));
    const auto [code, bytes, retryAfter] =
        mAnn->DownloadCommunitySong(1, info["result"][0]["songfile"].get<std::string>());
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, files[c]);
  }
  if (VxRefTestsOnPostgres()) {
    // A sequence gives the ids: one taken by a write that another got in the way of, and that ran again,
    // stays unused.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kUploadsAllowed));
    EXPECT_GT(*ids.begin(), mSong);
  } else {
    std::set<std::int64_t> expected;
    for (std::int64_t id = mSong + 1; id <= mSong + kUploadsAllowed; ++id) expected.insert(id);
    EXPECT_EQ(ids, expected);
  }
}

TEST_F(RefConcurrentWritesTest, FirstCommentsCountEachMemberOnceAndTheFeedsMissNothing) {
  // kCommenters members, two clients each, comment at once while ann pages her notifications.
  std::vector<std::unique_ptr<VxServerLink>> clients;
  for (int m = 0; m < kCommenters; ++m) {
    const std::string name = "member" + std::to_string(m);
    clients.push_back(SignedIn(name, true));
    clients.push_back(SignedIn(name, false));
  }
  std::atomic<bool> done{false};
  std::set<std::int64_t> seen;
  std::int64_t last = 0;
  std::thread pager([&] {
    for (bool finalRound = false; !finalRound;) {
      finalRound = done;
      const VxJson page = mAnn->FetchNotifications(last);
      ASSERT_EQ(StatusOf(page), 0) << JsonPayloadText(page);
      for (const VxJson& entry : page["result"]) {
        const std::int64_t id = entry["notif_id"].get<std::int64_t>();
        seen.insert(id);
        last = std::max(last, id);
      }
    }
  });
  const std::vector<VxJson> answers = VxRefRace(clients, [&](VxServerLink& aLink, int aClient) {
    return aLink.PostComment(1, mSong, UserIdOfName("ann"), "hello " + std::to_string(aClient));
  });
  done = true;
  pager.join();
  EXPECT_EQ(VxRefStatusCounts(answers), (std::map<std::int64_t, int>{{0, 2 * kCommenters}}));
  EXPECT_EQ(Number("SELECT commenters FROM songs" + OfSong()), kCommenters);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM commenters"), kCommenters);
  EXPECT_EQ(Number("SELECT score FROM songs" + OfSong()), 4 * kCommenters);
  // Every notification the comments wrote was seen by the pager, which asked only for ids after the
  // newest it had: the ids follow the order of the commits.
  EXPECT_EQ(static_cast<std::int64_t>(seen.size()), 2 * kCommenters);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM notifications WHERE user_id = " + std::to_string(UserIdOfName("ann"))),
            2 * kCommenters);
  // The activity holds the share and each comment, numbered one after another.
  EXPECT_EQ(Number("SELECT COUNT(*) FROM activity"), 1 + 2 * kCommenters);
  EXPECT_EQ(Number("SELECT MAX(id) - MIN(id) FROM activity"), 2 * kCommenters);
}

// Registrations that race each other: of one name in several spellings of its case, or of several
// names with one address, exactly one goes through and the others are told what is taken; wrong codes
// that race on one code use up its tries and no more, and the right code is refused after them.
TEST_F(RefConcurrentWritesTest, RacingRegistrationsLetOneOfANameOrAnAddressThroughAndUseUpACodesTries) {
  const std::string mail = mServer->Server().MailDropFolder();
  struct Applicant {
    std::string mName;
    std::string mEmail;
  };
  struct Case {
    const char* mWhat;
    std::vector<Applicant> mApplicants;
    bool mRightCode;
    std::map<std::int64_t, int> mStatuses;
    std::string mStored;  // counts the accounts that the race made
    std::int64_t mAccounts;
  };
  const std::vector<Case> cases = {
      {"one name in several spellings",
       {{"Dee", "dee1@example.org"},
        {"dEe", "dee2@example.org"},
        {"deE", "dee3@example.org"},
        {"DEE", "dee4@example.org"}},
       true,
       {{0, 1}, {VX_REF_NAME_TAKEN, 3}},
       "SELECT COUNT(*) FROM users WHERE lower(username) = 'dee'",
       1},
      {"several names of one address",
       {{"eve1", "eve@example.org"},
        {"eve2", "eve@example.org"},
        {"eve3", "eve@example.org"},
        {"eve4", "eve@example.org"}},
       true,
       {{0, 1}, {VX_REF_ADDRESS_TAKEN, 3}},
       "SELECT COUNT(*) FROM users WHERE email = 'eve@example.org'",
       1},
      {"wrong codes of one applicant",
       std::vector<Applicant>(8, Applicant{"fay", "fay@example.org"}),
       false,
       {{VX_REF_CODE_WRONG, 8}},
       "SELECT COUNT(*) FROM users WHERE username = 'fay'",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    std::vector<std::unique_ptr<VxServerLink>> clients;
    std::vector<std::string> codes;
    for (const Applicant& a : c.mApplicants) {
      clients.push_back(std::make_unique<VxServerLink>(mServer->ClientConfig()));
      if (clients.size() == 1 || a.mName != c.mApplicants.front().mName) {
        ASSERT_EQ(StatusOf(clients.back()->RequestEmailVerification(a.mName, a.mEmail)), 0);
      }
      codes.push_back(VxRefMailedCode(mail, a.mEmail));
    }
    const std::string code = codes.front();
    const std::string wrong = std::string(code.begin(), code.end() - 1) + (code.back() == '0' ? "1" : "0");
    const std::vector<VxJson> answers = VxRefRace(clients, [&](VxServerLink& aLink, int aClient) {
      const Applicant& a = c.mApplicants[static_cast<std::size_t>(aClient)];
      return aLink.RegisterAccount(a.mName, "pw", a.mEmail,
                                   c.mRightCode ? codes[static_cast<std::size_t>(aClient)] : wrong, a.mName, "",
                                   "avatar:1");
    });
    EXPECT_EQ(VxRefStatusCounts(answers), c.mStatuses);
    EXPECT_EQ(Number(c.mStored), c.mAccounts);
    if (!c.mRightCode) {
      const Applicant& a = c.mApplicants.front();
      EXPECT_EQ(Number("SELECT attempts FROM codes WHERE user_id = " + std::to_string(UserIdOfName(a.mName))),
                VX_REF_CODE_ATTEMPTS);
      EXPECT_EQ(StatusOf(clients.front()->RegisterAccount(a.mName, "pw", a.mEmail, code, a.mName, "", "avatar:1")),
                VX_REF_CODE_WRONG);
    }
  }
}

// A write that other writers keep from its commit for longer than it may try again (PostgreSQL, whose
// writers run side by side; SQLite's one writer meets none) is answered as busy, with the time to wait,
// and nothing of it is stored: a trigger refuses each try of its insert as a serialization failure.
// Once the way is free, the same write goes through.
TEST_F(RefConcurrentWritesTest, AWriteHeldUpBeyondItsTriesGetsTheBusyAnswerAndStoresNothing) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "SQLite's one writer meets no other";
  VxRefPgConnection db(VxRefTestDatabase(mServer->DataFolder()));
  db.Exec(
      "CREATE FUNCTION refuse_as_conflict() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION "
      "''held up by another writer'' USING ERRCODE = ''40001''; END'");
  auto newcomer = std::make_unique<VxServerLink>(mServer->ClientConfig());
  ASSERT_EQ(StatusOf(newcomer->RequestEmailVerification("cy", "cy@example.org")), 0);
  const std::string code = VxRefMailedCode(mServer->Server().MailDropFolder(), "cy@example.org");
  struct Case {
    const char* mTable;
    std::function<VxJson()> mWrite;
    std::string mStored;  // counts what the write stores
  };
  const Case cases[] = {
      {"comments", [&] { return mBob[0]->PostComment(1, mSong, UserIdOfName("ann"), "held up"); },
       "SELECT COUNT(*) FROM comments WHERE comment = 'held up'"},
      {"users", [&] { return newcomer->RegisterAccount("cy", "pw", "cy@example.org", code, "Cy", "", "avatar:1"); },
       "SELECT COUNT(*) FROM users WHERE username = 'cy'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mTable);
    db.Exec(std::string("CREATE TRIGGER held_up BEFORE INSERT ON ") + c.mTable +
            " FOR EACH ROW EXECUTE FUNCTION refuse_as_conflict()");
    const auto start = std::chrono::steady_clock::now();
    const VxJson busy = c.mWrite();
    EXPECT_GE(std::chrono::steady_clock::now() - start, VxRefDatabase::kWriteRetryTime);
    EXPECT_EQ(StatusOf(busy), VX_REF_TRY_LATER) << JsonPayloadText(busy);
    EXPECT_GE(busy.value("retry_after", std::int64_t{0}), 1) << JsonPayloadText(busy);
    EXPECT_FALSE(busy.value("message", std::string()).empty());
    EXPECT_EQ(Number(c.mStored), 0);
    db.Exec(std::string("DROP TRIGGER held_up ON ") + c.mTable);
    const VxJson done = c.mWrite();
    EXPECT_EQ(StatusOf(done), 0) << JsonPayloadText(done);
    EXPECT_EQ(Number(c.mStored), 1);
  }
}

// Writes of a song whose row another session holds, more at once than the server has workers
// (PostgreSQL): those that wait for a worker first count that wait in the bound of their tries, so that
// each is answered busy within about that bound after it was sent, however many were before it.
TEST(RefWritesBehindOthersTest, WritesThatWaitedForAWorkerAreAnsweredBusyWithinTheBoundOfTheirArrival) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a row held by a session of PostgreSQL";
  VxRefQuietLog();
  constexpr int kWorkers = 4;
  constexpr int kWriters = 4 * kWorkers;
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mThreads = kWorkers; });
  auto ann = std::make_unique<VxServerLink>(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(*ann, server.Server().MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
  const VxJson shared = ann->UploadCommunitySong(VxRefDiscoveryShare(5000, "Held", VxRefTitledSongFile("Held")));
  ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  const std::int64_t song = shared["new_id"].get<std::int64_t>();
  std::vector<std::unique_ptr<VxServerLink>> writers;
  writers.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    const std::string name = "fan" + std::to_string(w);
    writers.push_back(std::make_unique<VxServerLink>(server.ClientConfig()));
    ASSERT_EQ(
        VxRefRegisterAndSignIn(*writers.back(), server.Server().MailDropFolder(), name, name + "@example.org", "pw"),
        0);
  }
  VxRefPgConnection holder(VxRefTestDatabase(server.DataFolder()));
  holder.Exec("BEGIN; SELECT id FROM songs WHERE type = 1 AND id = " + std::to_string(song) + " FOR UPDATE");
  std::vector<std::chrono::steady_clock::duration> took;
  const std::vector<VxJson> answers = VxRefTimedRace(
      writers, [&](VxServerLink& aLink, int) { return aLink.SendLike(1, song, 0, 0, UserIdOfName("ann")); }, took);
  holder.Exec("ROLLBACK");
  // The bound of the tries, and a moment for the answer on a loaded machine (without the wait for a
  // worker in the bound, each round of workers added its 5 seconds to those of the rounds before it).
  const auto bound = VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3);
  for (int w = 0; w < kWriters; ++w) {
    SCOPED_TRACE("writer " + std::to_string(w));
    EXPECT_EQ(StatusOf(answers[static_cast<std::size_t>(w)]), VX_REF_TRY_LATER)
        << JsonPayloadText(answers[static_cast<std::size_t>(w)]);
    EXPECT_LE(took[static_cast<std::size_t>(w)], bound);
  }
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM likes"), 0);
  EXPECT_EQ(StatusOf(writers[0]->SendLike(1, song, 0, 0, UserIdOfName("ann"))), 0);
}

// A unit of writing of a request whose waits follow one after the other: on PostgreSQL for a row that one
// session holds and then for a row that another holds, on SQLite for the writer's turn that another
// thread holds and then for the file's lock that another connection holds (as an operator's sqlite3).
// However its waits add up, the unit gives up as a conflict (the busy answer) by its request's deadline
// and a moment, and the database serves the next unit once they are free.
TEST(RefRequestDeadlineTest, AUnitWhoseWaitsFollowEachOtherEndsByItsRequestsDeadline) {
  using Clock = std::chrono::steady_clock;
  VxRefQuietLog();
  const VxRefScratch data;
  VxRefDatabase db;
  std::string error;
  ASSERT_TRUE(db.Open(VxRefTestDatabaseLocation(data.Path()), error)) << error;
  db.Exec("CREATE TABLE held (n INTEGER PRIMARY KEY, v INTEGER NOT NULL); INSERT INTO held VALUES (1, 0), (2, 0)");
  // The request has this much of its time left as the unit begins, and its first wait takes most of it
  // (a second wait that got the time left as the unit began would end a whole bound after the first).
  constexpr auto kLeft = std::chrono::seconds(3);
  constexpr auto kFirstWait = std::chrono::seconds(2);
  const auto start = Clock::now();
  std::thread firstHolder;
  std::unique_ptr<VxRefPgConnection> secondRow;
  sqlite3* fileHolder = nullptr;
  if (VxRefTestsOnPostgres()) {
    auto firstRow = std::make_shared<VxRefPgConnection>(VxRefTestDatabase(data.Path()));
    firstRow->Exec("BEGIN; SELECT v FROM held WHERE n = 1 FOR UPDATE");
    secondRow = std::make_unique<VxRefPgConnection>(VxRefTestDatabase(data.Path()));
    secondRow->Exec("BEGIN; SELECT v FROM held WHERE n = 2 FOR UPDATE");
    firstHolder = std::thread([firstRow, start, kFirstWait] {
      std::this_thread::sleep_until(start + kFirstWait);
      firstRow->Exec("ROLLBACK");
    });
  } else {
    ASSERT_EQ(
        sqlite3_open_v2(VxRefTestDatabaseLocation(data.Path()).c_str(), &fileHolder, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(fileHolder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::promise<void> taken;
    firstHolder = std::thread([&db, &taken, start, kFirstWait] {
      const VxRefWriteTurn turn = db.Lock();
      taken.set_value();
      std::this_thread::sleep_until(start + kFirstWait);
    });
    taken.get_future().wait();
  }
  {
    const VxRefRequestWaitedForWorker request(VxRefDatabase::kWriteRetryTime - kLeft);
    EXPECT_THROW(db.Write(
                     [&](VxRefTransaction& aTransaction) {
                       db.Exec("UPDATE held SET v = 1 WHERE n = 1");
                       db.Exec("UPDATE held SET v = 1 WHERE n = 2");
                       aTransaction.Commit();
                     },
                     VxRefTransactionKind::LockedRows),
                 VxRefDatabaseConflict);
  }
  EXPECT_LE(Clock::now() - start, kLeft + std::chrono::seconds(1));
  firstHolder.join();
  if (secondRow) secondRow->Exec("ROLLBACK");
  if (fileHolder) {
    sqlite3_exec(fileHolder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(fileHolder);
  }
  db.Write(
      [&](VxRefTransaction& aTransaction) {
        db.Exec("UPDATE held SET v = 2");
        aTransaction.Commit();
      },
      VxRefTransactionKind::LockedRows);
  auto reader = db.Read();
  VxRefStatement written(reader, "SELECT SUM(v) FROM held");
  ASSERT_TRUE(written.Step());
  EXPECT_EQ(written.Int(0), 4);
}

// Requests whose own work takes them past their deadline (the hashes of a password on a busy
// processor; here the seam right before their unit of writing, where they hold nothing) with nothing in
// their way: the deadline bounds what a request waits for, so each write gets its try all the same, is
// stored and answered 0.
TEST(RefRequestDeadlineTest, AWriteWhoseOwnWorkOutlastedItsDeadlineIsStoredWhenNothingHoldsItUp) {
  using Clock = std::chrono::steady_clock;
  VxRefQuietLog();
  constexpr auto kOwnWork = VxRefDatabase::kWriteRetryTime + std::chrono::milliseconds(500);
  std::atomic<bool> slow{false};
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mBeforeCheckedWrite = [&](std::string_view) {
      if (slow) std::this_thread::sleep_for(kOwnWork);
    };
  });
  const std::string mail = server.Server().MailDropFolder();
  const auto signedIn = [&](const std::string& aName) {
    auto link = std::make_unique<VxServerLink>(server.ClientConfig());
    EXPECT_EQ(VxRefRegisterAndSignIn(*link, mail, aName, aName + "@example.org", "pw"), 0) << aName;
    return link;
  };
  const auto number = [&](const std::string& aSql) { return VxRefQueryNumber(server.DataFolder(), aSql); };
  const std::unique_ptr<VxServerLink> ann = signedIn("ann");
  const VxJson shared = ann->UploadCommunitySong(VxRefDiscoveryShare(5000, "Own", VxRefTitledSongFile("Own")));
  ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  const std::int64_t song = shared["new_id"].get<std::int64_t>();
  const std::unique_ptr<VxServerLink> lou = signedIn("lou");
  const std::unique_ptr<VxServerLink> pam = signedIn("pam");
  const std::unique_ptr<VxServerLink> cal = signedIn("cal");
  const auto newcomer = std::make_unique<VxServerLink>(server.ClientConfig());
  ASSERT_EQ(StatusOf(newcomer->RequestEmailVerification("neo", "neo@example.org")), 0);
  const std::string code = VxRefMailedCode(mail, "neo@example.org");
  const auto sessionsOf = [&](const char* aName) {
    return number("SELECT COUNT(*) FROM sessions WHERE user_id = " + std::to_string(UserIdOfName(aName)));
  };
  struct Case {
    const char* mWhat;
    std::function<VxJson()> mWrite;
    std::function<void()> mCheckStored;  // once every case was answered
  };
  const std::int64_t lousSessions = sessionsOf("lou");
  const std::vector<Case> cases = {
      {"log-in", [&] { return lou->LogIn(UserIdOfName("lou"), "pw"); },
       [&] { EXPECT_EQ(sessionsOf("lou"), lousSessions + 1); }},
      {"registration",
       [&] { return newcomer->RegisterAccount("neo", "pw", "neo@example.org", code, "Neo", "", "avatar:1"); },
       [&] { EXPECT_EQ(number("SELECT COUNT(*) FROM users WHERE username = 'neo'"), 1); }},
      {"password change", [&] { return pam->ChangePassword("pam", "pw", "changed"); },
       [&] { EXPECT_EQ(StatusOf(VxServerLink(server.ClientConfig()).LogIn(UserIdOfName("pam"), "changed")), 0); }},
      {"comment", [&] { return cal->PostComment(1, song, UserIdOfName("ann"), "in time"); },
       [&] { EXPECT_EQ(number("SELECT COUNT(*) FROM comments WHERE comment = 'in time'"), 1); }},
  };
  slow = true;
  std::vector<std::future<std::pair<VxJson, Clock::duration>>> answers;
  answers.reserve(cases.size());
  for (const Case& c : cases) {
    answers.push_back(std::async(std::launch::async, [&c] {
      const auto sent = Clock::now();
      VxJson answer = c.mWrite();
      return std::make_pair(std::move(answer), Clock::now() - sent);
    }));
  }
  std::vector<std::pair<VxJson, Clock::duration>> answered;
  answered.reserve(answers.size());
  for (auto& answer : answers) answered.push_back(answer.get());
  slow = false;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cases[c].mWhat);
    EXPECT_EQ(StatusOf(answered[c].first), 0) << JsonPayloadText(answered[c].first);
    EXPECT_GE(answered[c].second, kOwnWork);
    cases[c].mCheckStored();
  }
}

// A PostgreSQL server that takes no more connections of the server's role (its CONNECTION LIMIT is
// reached by other sessions; "too many clients", a database's limit and a server that starts or stops
// refuse a connection alike): while likes that got a connection are held inside their unit, the likes
// that need a new one are answered busy with nothing stored, the log says so once for all of them, and
// once the database has room again they go through (and the log says that it is reached again).
TEST(RefRefusedConnectionTest, WritesThatTheDatabaseRefusesAConnectionAreAnsweredBusyAndStoreNothing) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a connection limit of PostgreSQL";
  const LoggedLines log;
  // A role of this run, limited to a few connections, that may do what the tests' own user may.
  const char* const server = std::getenv("VX_TEST_DATABASE_URL");
  ASSERT_NE(server, nullptr);
  const std::string role = "vx_limited_" + std::to_string(getpid());
  struct RoleOfTheTest {
    std::string mServer;
    std::string mRole;
    ~RoleOfTheTest() { VxRefPgConnection(mServer).Exec("DROP ROLE IF EXISTS " + mRole); }
  } const made{server, role};
  VxRefPgConnection(server).Exec("DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role +
                                 " LOGIN CONNECTION LIMIT 40; DO $$ BEGIN EXECUTE format('GRANT %I TO " + role +
                                 "', current_user); END $$");
  std::string limited;  // the address of the server's database as that role
  std::mutex holdLock;
  std::condition_variable holdChanged;
  int heldInTheUnit = 0;
  bool released = false;
  VxRefTestServer ref([&](VxRefServerConfig& aConfig) {
    limited = aConfig.mDatabase + (aConfig.mDatabase.find('?') == std::string::npos ? "?" : "&") + "user=" + role;
    aConfig.mDatabase = limited;
    aConfig.mBeforeCheckedCommit = [&](std::string_view aRequest) {
      if (aRequest != "like") return;
      std::unique_lock lock(holdLock);
      ++heldInTheUnit;
      holdChanged.notify_all();
      holdChanged.wait(lock, [&] { return released; });
    };
  });
  const std::string mail = ref.Server().MailDropFolder();
  auto ann = std::make_unique<VxServerLink>(ref.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(*ann, mail, "ann", "ann@example.org", "pw"), 0);
  const VxJson shared = ann->UploadCommunitySong(VxRefDiscoveryShare(5000, "Full", VxRefTitledSongFile("Full")));
  ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  const std::int64_t song = shared["new_id"].get<std::int64_t>();
  constexpr int kLikers = 16;
  std::vector<std::unique_ptr<VxServerLink>> likers;
  likers.reserve(kLikers);
  for (int l = 0; l < kLikers; ++l) {
    const std::string name = "liker" + std::to_string(l);
    likers.push_back(std::make_unique<VxServerLink>(ref.ClientConfig()));
    ASSERT_EQ(VxRefRegisterAndSignIn(*likers.back(), mail, name, name + "@example.org", "pw"), 0);
  }
  const auto likes = [&] { return VxRefQueryNumber(ref.DataFolder(), "SELECT COUNT(*) FROM likes"); };
  const auto like = [&](int aLiker) {
    return likers[static_cast<std::size_t>(aLiker)]->SendLike(1, song, 0, 0, UserIdOfName("ann"));
  };

  // The role's other connections take every place the server does not hold now.
  std::vector<std::unique_ptr<VxRefPgConnection>> others;
  for (bool refused = false; !refused;) {
    try {
      others.push_back(std::make_unique<VxRefPgConnection>(limited));
    } catch (const VxRefDatabaseError&) {
      refused = true;
    }
    ASSERT_LE(others.size(), 40u);
  }
  std::atomic<int> answered{0};
  std::vector<std::future<VxJson>> sent;
  sent.reserve(kLikers);
  const std::function<void()> release = [&] {
    {
      const std::lock_guard lock(holdLock);
      released = true;
    }
    holdChanged.notify_all();
  };
  // The held likes go on when the test ends, however it ends (the answers are waited for after).
  struct ReleaseAtEnd {
    const std::function<void()>& mRelease;
    ~ReleaseAtEnd() { mRelease(); }
  } const releaseAtEnd{release};
  for (int l = 0; l < kLikers; ++l) {
    sent.push_back(std::async(std::launch::async, [&, l] {
      VxJson answer = like(l);
      ++answered;
      return answer;
    }));
  }
  // Each like is held in its unit or answered: those answered found no connection.
  ASSERT_TRUE(VxRefWaitUntil(
      [&] {
        const std::lock_guard lock(holdLock);
        return heldInTheUnit + answered == kLikers;
      },
      std::chrono::seconds(30)));
  const int refused = answered;
  EXPECT_GE(refused, 2);
  EXPECT_EQ(likes(), 0);
  EXPECT_EQ(log.With("The database cannot be reached"), 1);
  release();
  std::vector<int> refusedLikers;
  for (int l = 0; l < kLikers; ++l) {
    SCOPED_TRACE("liker " + std::to_string(l));
    const VxJson answer = sent[static_cast<std::size_t>(l)].get();
    if (StatusOf(answer) == VX_REF_OK) continue;
    EXPECT_EQ(StatusOf(answer), VX_REF_TRY_LATER) << JsonPayloadText(answer);
    EXPECT_TRUE(answer.value("message", std::string()).starts_with("the server is busy")) << JsonPayloadText(answer);
    EXPECT_GE(answer.value("retry_after", std::int64_t{0}), 1);
    refusedLikers.push_back(l);
  }
  EXPECT_EQ(static_cast<int>(refusedLikers.size()), refused);
  EXPECT_EQ(likes(), kLikers - refused);

  // With room again, the likes that were refused go through.
  others.clear();
  for (const int l : refusedLikers) EXPECT_EQ(StatusOf(like(l)), VX_REF_OK) << "liker " << l;
  EXPECT_EQ(likes(), kLikers);
  EXPECT_EQ(log.With("The database cannot be reached"), 1);
  EXPECT_TRUE(VxRefWaitUntil([&] { return log.With("The database is reached again") == 1; }));
}

// A like whose connection to the database ends while its unit waits before its commit, as a stop or a
// restart of the database ends every session: the unit stored nothing, and the like is answered busy.
// One whose commit was sent and whose answer never came (the relay cuts it off; the database committed
// it) is a failure of the server, never a busy answer, which would tell the member that nothing was
// stored. The next like is served on a new connection. The database answers all along, so the log
// says once what happened (it ended a connection, with its word why, and answers new ones), never that
// it cannot be reached.
TEST(RefEndedConnectionTest, AWriteWhoseConnectionEndsIsAnsweredBusyOnlyWhenItsCommitWasNotSent) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "connections of PostgreSQL";
  enum class Ending { SessionEnded, CommitAnswerCut };
  struct Case {
    const char* mName;
    Ending mEnding;
    std::int64_t mStatus;  // of the like's answer
    std::int64_t mStored;  // its rows in likes
    const char* mWhy;      // what the log says of the ended connection
  };
  const Case cases[] = {
      {"its session ended by the database before the commit", Ending::SessionEnded, VX_REF_TRY_LATER, 0,
       "terminating connection due to administrator command"},
      {"the answer of its commit cut off", Ending::CommitAnswerCut, 500, 1, "server closed the connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const LoggedLines log;
    std::unique_ptr<VxRefDatabaseRelay> relay;
    std::function<void()> atCommit;
    VxRefTestServer ref([&](VxRefServerConfig& aConfig) {
      relay = std::make_unique<VxRefDatabaseRelay>(aConfig.mDatabase);
      aConfig.mDatabase = relay->Url();
      aConfig.mBeforeCheckedCommit = [&](std::string_view aRequest) {
        if (aRequest == "like" && atCommit) std::exchange(atCommit, {})();
      };
    });
    const std::string mail = ref.Server().MailDropFolder();
    VxServerLink ann(ref.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(ann, mail, "ann", "ann@example.org", "pw"), 0);
    const VxJson shared = ann.UploadCommunitySong(VxRefDiscoveryShare(5100, "Liked", VxRefTitledSongFile("Liked")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    const std::int64_t song = shared["new_id"].get<std::int64_t>();
    VxServerLink bob(ref.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(bob, mail, "bob", "bob@example.org", "pw"), 0);
    VxServerLink cid(ref.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(cid, mail, "cid", "cid@example.org", "pw"), 0);
    const auto likesOf = [&](const std::string& aName) {
      return VxRefQueryNumber(ref.DataFolder(),
                              "SELECT COUNT(*) FROM likes WHERE user_id = " + std::to_string(UserIdOfName(aName)));
    };

    // At bob's commit the like's own session is found by its transaction, which has written its row.
    VxRefPgConnection admin(VxRefTestDatabase(ref.DataFolder()));
    const std::string likesSession =
        "FROM pg_stat_activity WHERE datname = current_database() AND state = 'idle in transaction' AND "
        "backend_xid IS NOT NULL";
    bool ended = false;
    atCommit = [&] {
      int port = -1;
      {
        VxRefPgStatement session(admin, "SELECT client_port " + likesSession);
        if (session.Step()) port = static_cast<int>(session.Int(0));
      }
      if (c.mEnding == Ending::CommitAnswerCut) {
        relay->CutAtTheCommitOf(port);
        return;
      }
      // Ended as a stop ends it: the database says why and closes it, and the relay passes both on.
      admin.Exec("SELECT pg_terminate_backend(pid) " + likesSession);
      ended = port > 0 && VxRefWaitUntil([&] { return !relay->Relays(port); });
    };
    const VxJson answer = bob.SendLike(1, song, 0, 0, UserIdOfName("ann"));
    EXPECT_TRUE(c.mEnding == Ending::SessionEnded ? ended : relay->Cut());
    EXPECT_EQ(StatusOf(answer), c.mStatus) << JsonPayloadText(answer);
    if (c.mStatus == VX_REF_TRY_LATER) {
      EXPECT_TRUE(VxServerLink::IsBusyAnswer(answer)) << JsonPayloadText(answer);
    }
    EXPECT_EQ(likesOf("bob"), c.mStored);
    EXPECT_EQ(log.With("failed: the outcome of its commit is unknown"), c.mStatus == 500 ? 1 : 0);

    // The next like is served, on a new connection.
    EXPECT_EQ(StatusOf(cid.SendLike(1, song, 0, 0, UserIdOfName("ann"))), VX_REF_OK);
    EXPECT_EQ(likesOf("cid"), 1);
    const std::string endedLine = "The database ended a connection of this server and answers new ones";
    EXPECT_TRUE(VxRefWaitUntil([&] { return log.With(endedLine) == 1; }));
    EXPECT_EQ(log.With(endedLine, c.mWhy), 1);
    EXPECT_EQ(log.With("The database cannot be reached"), 0);
    EXPECT_EQ(log.With("The database is reached again"), 0);
  }
}

// Each wait of a request on a database whose host falls silent (a relay that keeps the connections
// open and passes nothing: libpq's cancel, a connection of its own, is held too) ends a moment after
// the request's deadline: a read, a statement of a write (nothing of it is stored), a write's COMMIT
// (a failure of the server: whether it was stored is unknown) and the new connection that a request
// needs. The log says once that the database cannot be reached, a request after it is answered busy
// at once (it waits for no connection attempt of its own), and once the host answers again the
// database's own turn reaches it and it serves.
TEST(RefSilentDatabaseTest, EachWaitOfARequestEndsByItsDeadlineWhenTheHostFallsSilent) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "connections of PostgreSQL";
  using Clock = std::chrono::steady_clock;
  enum class Held { Read, WriteStatement, Commit, NewConnection };
  struct Case {
    const char* mName;
    Held mHeld;
  };
  const Case cases[] = {
      {"a read on a connection of the pool", Held::Read},
      {"a statement of a write", Held::WriteStatement},
      {"the commit of a write", Held::Commit},
      {"a read that needs a new connection", Held::NewConnection},
  };
  // The request has this much of its time left as it begins; each wait ends a moment after that.
  constexpr auto kLeft = std::chrono::seconds(1);
  const auto bound =
      kLeft + VxRefDatabase::kCancelAfterDeadline + VxRefPgConnection::kCancelAnswerWait + std::chrono::seconds(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const LoggedLines log;
    const VxRefScratch data;
    VxRefDatabaseRelay relay(VxRefTestDatabase(data.Path()));
    VxRefDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(relay.Url(), error)) << error;
    db.Exec("CREATE TABLE held (n BIGINT PRIMARY KEY)");
    const auto rowsHeld = [&db] {
      auto reader = db.Read();
      VxRefStatement count(reader, "SELECT COUNT(*) FROM held");
      return count.Step() ? count.Int(0) : -1;
    };
    // The pool keeps the connection of a read; a reader outside the request holds it where the request
    // needs a new one.
    ASSERT_EQ(rowsHeld(), 0);
    std::optional<VxRefReader> holder;
    if (c.mHeld == Held::NewConnection) holder.emplace(db);
    // However the server waits, the relay speaks again after a while (or once the case ended), so
    // that no run holds the test.
    struct SpeaksAgain {
      explicit SpeaksAgain(VxRefDatabaseRelay& aRelay)
          : mThread([&aRelay, ended = mEnded.get_future()] {
              ended.wait_for(std::chrono::seconds(30));
              aRelay.Speak();
            }) {}
      ~SpeaksAgain() { Now(); }
      void Now() {
        if (!mThread.joinable()) return;
        mEnded.set_value();
        mThread.join();
      }
      std::promise<void> mEnded;
      std::thread mThread;
    } speaksAgain(relay);
    if (c.mHeld != Held::WriteStatement && c.mHeld != Held::Commit) relay.FallSilent();
    const auto start = Clock::now();
    bool busy = false;
    bool outcomeUnknown = false;
    bool busyAtOnce = false;
    {
      const VxRefRequestWaitedForWorker request(VxRefDatabase::kWriteRetryTime - kLeft);
      try {
        if (c.mHeld == Held::Read || c.mHeld == Held::NewConnection) {
          rowsHeld();
        } else {
          db.Write(
              [&](VxRefTransaction& aTransaction) {
                if (c.mHeld == Held::WriteStatement) relay.FallSilent();
                db.Exec("INSERT INTO held VALUES (1)");
                if (c.mHeld == Held::Commit) relay.FallSilent();
                aTransaction.Commit();
              },
              VxRefTransactionKind::LockedRows);
        }
        ADD_FAILURE() << "answered";
      } catch (const VxRefDatabaseUnreachable&) {
        busy = true;
      } catch (const VxRefDatabaseCommitUnknown&) {
        outcomeUnknown = true;
      } catch (const VxRefDatabaseError& e) {
        ADD_FAILURE() << e.what();
      }
    }
    const Clock::duration took = Clock::now() - start;
    {
      const VxRefRequestWaitedForWorker next(Clock::duration::zero());
      const auto asked = Clock::now();
      try {
        rowsHeld();
      } catch (const VxRefDatabaseUnreachable&) {
        busyAtOnce = Clock::now() - asked < VxRefPgConnection::kCancelAnswerWait;
      } catch (const VxRefDatabaseError& e) {
        ADD_FAILURE() << e.what();
      }
    }
    const std::ptrdiff_t cannotBeReached = log.With("The database cannot be reached");
    speaksAgain.Now();
    EXPECT_EQ(busy, c.mHeld != Held::Commit);
    EXPECT_EQ(outcomeUnknown, c.mHeld == Held::Commit);
    EXPECT_LT(took, bound) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_TRUE(busyAtOnce);
    EXPECT_EQ(cannotBeReached, 1);

    // Answering again, the database is reached by its own turn, and serves; a write held before its
    // commit stored nothing.
    EXPECT_TRUE(VxRefWaitUntil([&] { return log.With("The database is reached again") == 1; }));
    holder.reset();
    {
      const VxRefRequestWaitedForWorker request(Clock::duration::zero());
      const std::int64_t rows = rowsHeld();
      EXPECT_GE(rows, 0);
      if (c.mHeld != Held::Commit) {
        EXPECT_EQ(rows, 0);
      }
    }
    EXPECT_EQ(log.With("The database cannot be reached"), 1);
  }
}

// Writes that add activity entries, many at once (side by side on PostgreSQL), each holding its
// transaction open a moment after it wrote its entry, while a reader pages the activity asking only
// for the entries after the newest it saw: none of the writes runs twice, and the reader sees every
// entry, however the commits and the numberings after them fall.
TEST(RefNumberedWritesTest, EntriesWrittenAtOnceAreNumberedSoThatAPagerMissesNone) {
  VxRefQuietLog();
  const VxRefScratch data;
  VxRefDatabase db;
  std::string error;
  ASSERT_TRUE(db.Open(VxRefTestDatabaseLocation(data.Path()), error)) << error;
  constexpr int kWriters = 8;
  constexpr int kUnitsEach = 10;
  VxRefFeedNumbering numbering(db);
  std::atomic<int> runs{0};
  std::atomic<bool> written{false};
  std::set<std::int64_t> seen;  // the times of the entries the pager saw (each unit's own)
  std::thread pager([&] {
    std::int64_t last = 0;
    for (bool done = false; !done;) {
      done = written;  // one more page after the last write
      auto reader = db.Read();
      VxRefStatement page(reader, "SELECT id, time FROM activity WHERE id > ?1 ORDER BY id");
      page.Bind(1, last);
      while (page.Step()) {
        last = page.Int(0);
        seen.insert(page.Int(1));
      }
    }
  });
  std::vector<std::thread> writers;
  writers.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int u = 0; u < kUnitsEach; ++u) {
        db.Write([&](VxRefTransaction& aTransaction) {
          ++runs;
          VxRefAddActivity(db, 1, w * kUnitsEach + u, 0, 1, 1);
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          aTransaction.Commit();
        });
        numbering.NumberNewEntries();
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  written = true;
  pager.join();
  EXPECT_EQ(runs, kWriters * kUnitsEach);
  std::set<std::int64_t> every;
  for (int t = 0; t < kWriters * kUnitsEach; ++t) every.insert(t);
  EXPECT_EQ(seen, every);
  auto reader = db.Read();
  VxRefStatement numbered(reader, "SELECT COUNT(*), MIN(id) FROM activity");
  ASSERT_TRUE(numbered.Step());
  EXPECT_EQ(numbered.Int(0), kWriters * kUnitsEach);
  EXPECT_GT(numbered.Int(1), 0) << "an entry still waits for its number";
}
