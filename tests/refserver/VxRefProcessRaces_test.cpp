// Writes that race each other across server processes: 64 clients of one member, spread over two
// TuvoraServer processes of one PostgreSQL database (on SQLite, whose file a second process cannot
// share, all of them on one process), against the limits the program keeps by default (uploads an
// hour, comments per song), the once-only counts (one counted play per window, each member once
// among a song's commenters) and the paging of the feeds, which clients of every process page while
// the races run: a client that paged past an id never misses a lower one committed later. Then shares
// at once by members who follow each other: each is answered as stored once it is, and its followers'
// notifications all arrive, each member's trimmed to the number kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRefAccounts.h"
#include "VxRefDatabase.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

constexpr int kClients = 64;
constexpr int kCommentingMembers = kClients / 2;  // two clients each
constexpr const char* kPassword = "pw";

// The limits of the server program, which the processes run with.
const VxRefServerConfig kProgramDefaults;

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

bool StartsWith(const VxJson& aAnswer, const std::string& aWords) {
  return aAnswer.value("message", std::string()).rfind(aWords, 0) == 0;
}

// An upload again while the server says that it reads as many song files as it can: the race is the
// one of the limit, not of the queue before it.
VxJson UploadPastTheQueue(VxServerLink& aLink, const VxJson& aSong) {
  for (;;) {
    VxJson answer = aLink.UploadCommunitySong(aSong);
    if (StatusOf(answer) != VX_REF_TRY_LATER || !StartsWith(answer, "the server is busy")) return answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// One feed read page after page by a client of its own, each time only for the entries above the
// newest one it has seen (as the program asks): every page is newest first, above that id, and holds
// no entry seen before; what went wrong is kept for the test.
class FeedPager {
 public:
  FeedPager(std::unique_ptr<VxServerLink> aLink, const std::string& aFeed) : mLink(std::move(aLink)), mFeed(aFeed) {
    // Where the client stands when the races begin: the newest entry there is.
    for (const std::int64_t id : Page(0)) mLast = std::max(mLast, id);
    mStart = mLast;
    mThread = std::thread([this] {
      for (bool finalRound = false; !finalRound;) {
        finalRound = mStop;
        for (const std::int64_t id : Page(mLast)) {
          if (!mSeen.insert(id).second) mFaults.push_back(mFeed + ": id " + std::to_string(id) + " came twice");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~FeedPager() { Finish(); }
  FeedPager(const FeedPager&) = delete;
  FeedPager& operator=(const FeedPager&) = delete;

  // Stops after a last page; then the ids it saw above where it stood, and what went wrong.
  void Finish() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  std::int64_t Start() const { return mStart; }
  const std::set<std::int64_t>& Seen() const { return mSeen; }
  const std::vector<std::string>& Faults() const { return mFaults; }

 private:
  std::vector<std::int64_t> Page(std::int64_t aAbove) {
    const bool activity = mFeed == "activity";
    const VxJson page = activity ? mLink->FetchActivity(aAbove) : mLink->FetchNotifications(aAbove);
    std::vector<std::int64_t> ids;
    if (StatusOf(page) != 0) {
      mFaults.push_back(mFeed + ": " + JsonPayloadText(page));
      return ids;
    }
    for (const VxJson& entry : page["result"]) {
      const std::int64_t id = entry[activity ? "activity_id" : "notif_id"].get<std::int64_t>();
      if (aAbove > 0 && id <= aAbove) mFaults.push_back(mFeed + ": id " + std::to_string(id) + " on a page above it");
      if (!ids.empty() && id >= ids.back()) mFaults.push_back(mFeed + ": a page not newest first");
      ids.push_back(id);
      mLast = std::max(mLast, id);
    }
    return ids;
  }

  std::unique_ptr<VxServerLink> mLink;
  std::string mFeed;
  std::int64_t mLast = 0;
  std::int64_t mStart = 0;
  std::set<std::int64_t> mSeen;
  std::vector<std::string> mFaults;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

// The uploader "ann" with one song, "bob" who races, and kCommentingMembers members with a song each,
// who comment:
// registered by a server in this process (with quick password hashes), which then stops; the
// processes serve what it stored, and the clients sign in on them in turn.
class RefProcessRacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxRefQuietLog();
    {
      VxRefServer setup(VxRefTestConfig(mData.Path()));
      std::string error;
      ASSERT_TRUE(setup.Start(error)) << error;
      const auto registered = [&](const std::string& aName) {
        auto link = std::make_unique<VxServerLink>(VxRefClientConfig(setup.Port()));
        EXPECT_EQ(VxRefRegisterAndSignIn(*link, setup.MailDropFolder(), aName, aName + "@example.org", kPassword), 0);
        return link;
      };
      const auto share = [&](VxServerLink& aLink, int aSongId) {
        const std::string title = "Raced " + std::to_string(aSongId);
        const VxJson shared =
            aLink.UploadCommunitySong(VxRefDiscoveryShare(aSongId, title, VxRefTitledSongFile(title)));
        EXPECT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
        return shared.value("new_id", std::int64_t{0});
      };
      mSong = share(*registered("ann"), 5000);
      registered("bob");
      for (int m = 0; m < kCommentingMembers; ++m) mMembersSongs.push_back(share(*registered(MemberName(m)), 5001 + m));
      setup.Stop();
    }
    const int processes = VxRefTestsOnPostgres() ? 2 : 1;
    for (int p = 0; p < processes; ++p) {
      mServers.push_back(std::make_unique<VxRefServerProcess>(mData.Path()));
      ASSERT_TRUE(mServers.back()->Started()) << mServers.back()->Output();
    }
    for (int p = 0; p < processes; ++p) {
      for (const char* feed : {"activity", "notifications"}) {
        mPagers.push_back(std::make_unique<FeedPager>(SignedIn("ann", p), feed));
      }
    }
  }
  void TearDown() override { ResetLogSeams(); }

  static std::string MemberName(int aMember) { return "member" + std::to_string(aMember); }
  // A client of aName on the process that aClient falls to (the clients take turns).
  std::unique_ptr<VxServerLink> SignedIn(const std::string& aName, int aClient) {
    const VxRefServerProcess& server = *mServers[static_cast<std::size_t>(aClient) % mServers.size()];
    auto link = std::make_unique<VxServerLink>(server.ClientConfig());
    EXPECT_EQ(StatusOf(link->LogIn(UserIdOfName(aName), kPassword)), 0) << aName;
    return link;
  }
  std::int64_t Number(const std::string& aSql) const { return VxRefQueryNumber(mData.Path(), aSql); }
  std::string OfSong() const { return " WHERE type = 1 AND id = " + std::to_string(mSong); }

  VxRefScratch mData{"vxrefserver-races"};
  std::int64_t mSong = 0;
  std::vector<std::int64_t> mMembersSongs;  // a song of each commenting member
  std::vector<std::unique_ptr<VxRefServerProcess>> mServers;
  std::vector<std::unique_ptr<VxServerLink>> mRacers;
  std::vector<std::unique_ptr<FeedPager>> mPagers;
};

}  // namespace

TEST_F(RefProcessRacesTest, ExactlyTheLimitsPassAndEveryPagerSeesEveryEntryOnce) {
  const std::int64_t bob = UserIdOfName("bob");
  const std::int64_t ann = UserIdOfName("ann");
  const int uploadsAllowed = kProgramDefaults.mUploadsAllowed;
  const int commentsAllowed = kProgramDefaults.mCommentsPerSongAllowed;
  ASSERT_LT(uploadsAllowed, kClients);
  ASSERT_LT(commentsAllowed, kClients);
  std::vector<std::vector<std::uint8_t>> files;
  files.reserve(kClients);
  for (int c = 0; c < kClients; ++c) files.push_back(VxRefTitledSongFile("Upload " + std::to_string(c)));

  struct Case {
    const char* mWhat;
    bool mManyMembers;  // the clients: bob's, or two of each commenting member
    std::function<VxJson(VxServerLink&, int)> mWrite;
    int mPassing;
    const char* mRefusal;  // the message of the others' 1011
    std::function<void(const std::vector<VxJson>&)> mCheck;
  };
  const std::vector<Case> cases = {
      // Each passing upload takes the next id of its own, and its file is the one it sent.
      {"uploads in an hour", false,
       [&](VxServerLink& aLink, int aClient) {
         return UploadPastTheQueue(aLink, VxRefDiscoveryShare(6000 + aClient, "Upload " + std::to_string(aClient),
                                                              files[static_cast<std::size_t>(aClient)]));
       },
       uploadsAllowed, "too many songs were shared",
       [&](const std::vector<VxJson>& aAnswers) {
         EXPECT_EQ(Number("SELECT COUNT(*) FROM songs WHERE user_id = " + std::to_string(bob)), uploadsAllowed);
         std::set<std::int64_t> ids;
         for (std::size_t c = 0; c < aAnswers.size(); ++c) {
           if (StatusOf(aAnswers[c]) != 0) continue;
           const std::int64_t id = aAnswers[c]["new_id"].get<std::int64_t>();
           EXPECT_TRUE(ids.insert(id).second) << id;
           const VxJson info = mRacers[0]->FetchSongInfo(1, id);
           ASSERT_EQ(info["result"].size(), 1u) << JsonPayloadText(info);
           const auto [code, bytes, retryAfter] =
               mRacers[0]->DownloadCommunitySong(1, info["result"][0]["songfile"].get<std::string>());
           EXPECT_EQ(code, 0) << id;
           EXPECT_TRUE(bytes && *bytes == files[c]) << "the file of " << id;
         }
         ASSERT_FALSE(ids.empty());
         if (VxRefTestsOnPostgres()) {
           // A sequence gives the ids: one taken by a write that another got in the way of, and that ran
           // again, stays unused.
           EXPECT_GT(*ids.begin(), mMembersSongs.back());
         } else {
           EXPECT_EQ(*ids.begin(), mMembersSongs.back() + 1);
           EXPECT_EQ(*ids.rbegin(), mMembersSongs.back() + uploadsAllowed);
         }
       }},
      {"comments of one member on one song", false,
       [&](VxServerLink& aLink, int aClient) {
         return aLink.PostComment(1, mSong, ann, "comment " + std::to_string(aClient));
       },
       commentsAllowed, "too many comments",
       [&](const std::vector<VxJson>&) {
         EXPECT_EQ(Number("SELECT comments FROM songs" + OfSong()), commentsAllowed);
         EXPECT_EQ(Number("SELECT commenters FROM songs" + OfSong()), 1);
       }},
      // A play within the window is taken and not counted: every answer is OK, the member's last play
      // of the song is the one row of the window, and one play is counted. On PostgreSQL a counted
      // play waits in the play log until a process sums it into the counter (both in one snapshot).
      {"plays in one window", false,
       [&](VxServerLink& aLink, int) {
         return aLink.SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", mSong}});
       },
       kClients, "",
       [&](const std::vector<VxJson>&) {
         EXPECT_EQ(Number("SELECT COUNT(*) FROM plays WHERE user_id = " + std::to_string(bob)), 1);
         const std::string logged =
             VxRefTestsOnPostgres()
                 ? " + (SELECT COUNT(*) FROM play_log WHERE song_type = 1 AND song = " + std::to_string(mSong) + ")"
                 : "";
         EXPECT_EQ(Number("SELECT plays" + logged + " FROM songs" + OfSong()), 1);
       }},
      // Every member's two clients comment at once: each member is one commenter.
      {"first comments of many members", true,
       [&](VxServerLink& aLink, int aClient) {
         return aLink.PostComment(1, mSong, ann, "hello " + std::to_string(aClient));
       },
       kClients, "",
       [&](const std::vector<VxJson>&) {
         EXPECT_EQ(Number("SELECT comments FROM songs" + OfSong()), commentsAllowed + kClients);
         EXPECT_EQ(Number("SELECT COUNT(*) FROM comments"), commentsAllowed + kClients);
         EXPECT_EQ(Number("SELECT commenters FROM songs" + OfSong()), 1 + kCommentingMembers);
         EXPECT_EQ(Number("SELECT COUNT(*) FROM commenters"), 1 + kCommentingMembers);
       }},
      // Comments on the songs of many uploaders, two on each (of other members), which share no row
      // but the feed's order.
      {"comments on the songs of other members", true,
       [&](VxServerLink& aLink, int aClient) {
         const int uploader = (aClient / 2 + 1 + aClient % 2) % kCommentingMembers;
         return aLink.PostComment(1, mMembersSongs[static_cast<std::size_t>(uploader)],
                                  UserIdOfName(MemberName(uploader)), "yours");
       },
       kClients, "",
       [&](const std::vector<VxJson>&) {
         EXPECT_EQ(Number("SELECT COUNT(*) FROM songs WHERE commenters = 2 AND comments = 2"), kCommentingMembers);
       }},
  };
  // The clients of a race are signed in when it begins, those of the one before it gone: the racers
  // and the pagers stay within the connections one address may hold (128), also on one process.
  std::optional<bool> signedIn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    if (signedIn != c.mManyMembers) {
      mRacers.clear();
      for (int client = 0; client < kClients; ++client) {
        mRacers.push_back(SignedIn(c.mManyMembers ? MemberName(client / 2) : "bob", client));
      }
      signedIn = c.mManyMembers;
    }
    const std::vector<VxJson> answers = VxRefRace(mRacers, c.mWrite);
    std::map<std::int64_t, int> expected = {{0, c.mPassing}};
    if (c.mPassing < kClients) expected[VX_REF_TRY_LATER] = kClients - c.mPassing;
    EXPECT_EQ(VxRefStatusCounts(answers), expected);
    for (const VxJson& answer : answers) {
      if (StatusOf(answer) != 0) {
        EXPECT_TRUE(StartsWith(answer, c.mRefusal)) << JsonPayloadText(answer);
      }
    }
    c.mCheck(answers);
  }

  // Every pager, on every process, saw each entry written while it paged exactly once: the ids of
  // each feed follow one another without a gap, and none was committed below one already seen.
  const std::map<std::string, std::string> feedIds = {
      {"activity", "SELECT id FROM activity WHERE id > "},
      {"notifications", "SELECT id FROM notifications WHERE user_id = " + std::to_string(ann) + " AND id > "}};
  for (std::size_t p = 0; p < mPagers.size(); ++p) {
    FeedPager& pager = *mPagers[p];
    const std::string feed = p % 2 == 0 ? "activity" : "notifications";
    SCOPED_TRACE(feed + " on process " + std::to_string(p / 2));
    pager.Finish();
    EXPECT_EQ(pager.Faults(), std::vector<std::string>{});
    std::set<std::int64_t> stored;
    for (const std::string& id : VxRefQueryTexts(mData.Path(), feedIds.at(feed) + std::to_string(pager.Start()))) {
      stored.insert(std::stoll(id));
    }
    // Activity: the uploads that passed and every comment; notifications: ann's, of every comment.
    const std::size_t written =
        feed == "activity" ? uploadsAllowed + commentsAllowed + 2 * kClients : commentsAllowed + kClients;
    ASSERT_EQ(stored.size(), written);
    EXPECT_EQ(*stored.rbegin() - *stored.begin() + 1, static_cast<std::int64_t>(written));
    std::vector<std::int64_t> missed;
    std::set_difference(stored.begin(), stored.end(), pager.Seen().begin(), pager.Seen().end(),
                        std::back_inserter(missed));
    EXPECT_EQ(missed, std::vector<std::int64_t>{}) << "ids the pager never saw";
    EXPECT_EQ(pager.Seen().size(), stored.size());
  }
}

namespace {

// Members who all follow each other, each holding as many notifications as are kept, on three
// processes of one PostgreSQL database (one process on SQLite): every share's followers are the others,
// and every step of its notifications trims the oldest of theirs.
class RefShareFanOutTest : public ::testing::Test {
 protected:
  static constexpr int kMembers = 10;
  static constexpr int kSharesEach = 3;  // at once, from clients of their own
  static constexpr std::int64_t kKept = 500;

  void SetUp() override {
    VxRefQuietLog();
    {
      VxRefServer setup(VxRefTestConfig(mData.Path()));
      std::string error;
      ASSERT_TRUE(setup.Start(error)) << error;
      std::vector<std::unique_ptr<VxServerLink>> links;
      for (int m = 0; m < kMembers; ++m) {
        links.push_back(std::make_unique<VxServerLink>(VxRefClientConfig(setup.Port())));
        ASSERT_EQ(
            VxRefRegisterAndSignIn(*links.back(), setup.MailDropFolder(), Name(m), Name(m) + "@example.org", kPassword),
            0);
      }
      for (int m = 0; m < kMembers; ++m) {
        for (int other = 0; other < kMembers; ++other) {
          if (other == m) continue;
          const VxJson followed = links[static_cast<std::size_t>(m)]->FollowUser(UserIdOfName(Name(other)), 0);
          ASSERT_EQ(StatusOf(followed), 0) << JsonPayloadText(followed);
        }
      }
      setup.Stop();
    }
    // The notifications they hold: the kept number each, older than any of the shares.
    {
      VxRefDatabase db;
      std::string error;
      ASSERT_TRUE(db.Open(VxRefTestDatabaseLocation(mData.Path()), error, &VxRefAccounts::UpgradeSchema)) << error;
      const auto turn = db.Lock();
      db.Exec("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < " + std::to_string(kKept) +
              ") INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, song_type, song) "
              "SELECT 1000000 + m.place * 1000 + k.n, m.id, m.id, 1000, 5, 0, 0 "
              "FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY id) AS place FROM users) AS m, k");
    }
    const int processes = VxRefTestsOnPostgres() ? 3 : 1;
    for (int p = 0; p < processes; ++p) {
      mServers.push_back(std::make_unique<VxRefServerProcess>(mData.Path()));
      ASSERT_TRUE(mServers.back()->Started()) << mServers.back()->Output();
    }
  }
  void TearDown() override { ResetLogSeams(); }

  static std::string Name(int aMember) { return "fan" + std::to_string(aMember); }
  std::int64_t Number(const std::string& aSql) const { return VxRefQueryNumber(mData.Path(), aSql); }

  VxRefScratch mData{"vxrefserver-fanout"};
  std::vector<std::unique_ptr<VxRefServerProcess>> mServers;
};

}  // namespace

TEST_F(RefShareFanOutTest, EveryStoredShareIsAnsweredAsStoredAndReachesEveryFollower) {
  std::vector<std::unique_ptr<VxServerLink>> clients;
  for (int c = 0; c < kMembers * kSharesEach; ++c) {
    const VxRefServerProcess& server = *mServers[static_cast<std::size_t>(c) % mServers.size()];
    clients.push_back(std::make_unique<VxServerLink>(server.ClientConfig()));
    ASSERT_EQ(StatusOf(clients.back()->LogIn(UserIdOfName(Name(c % kMembers)), kPassword)), 0);
  }
  std::vector<std::vector<std::uint8_t>> files;
  for (std::size_t c = 0; c < clients.size(); ++c) files.push_back(VxRefTitledSongFile("Fan " + std::to_string(c)));
  const auto songIdOf = [](int aClient) { return 7000 + aClient; };
  const auto storedShares = [&](int aClient) {
    return Number("SELECT COUNT(*) FROM songs WHERE song_id = " + std::to_string(songIdOf(aClient)));
  };
  // A share is sent again only while the server says that it is busy and the share is not stored (an
  // answer of a full queue of song files); a stored share answered otherwise than 0 is a fault.
  std::vector<std::string> faults(clients.size());
  const std::vector<VxJson> answers = VxRefRace(clients, [&](VxServerLink& aLink, int aClient) {
    const std::string title = "Fan " + std::to_string(aClient);
    for (;;) {
      VxJson answer = aLink.UploadCommunitySong(
          VxRefDiscoveryShare(songIdOf(aClient), title, files[static_cast<std::size_t>(aClient)]));
      if (StatusOf(answer) == 0) return answer;
      if (storedShares(aClient) > 0) {
        faults[static_cast<std::size_t>(aClient)] = "stored, answered " + JsonPayloadText(answer);
        return answer;
      }
      if (StatusOf(answer) != VX_REF_TRY_LATER) return answer;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const int shares = kMembers * kSharesEach;
  EXPECT_EQ(VxRefStatusCounts(answers), (std::map<std::int64_t, int>{{0, shares}}));
  EXPECT_EQ(faults, std::vector<std::string>(clients.size()));
  EXPECT_EQ(Number("SELECT COUNT(*) FROM songs"), shares);

  // Every share's notifications reach every follower once they are numbered, and each member keeps the
  // newest of them: the shares of the others, then the newest of those held before.
  EXPECT_TRUE(VxRefWaitUntil(
      [&] {
        return Number("SELECT COUNT(*) FROM share_followers") == 0 &&
               Number("SELECT COUNT(*) FROM notifications WHERE id < 0") == 0;
      },
      std::chrono::seconds(30)))
      << Number("SELECT COUNT(*) FROM share_followers") << " shares wait for their followers";
  for (int m = 0; m < kMembers; ++m) {
    SCOPED_TRACE(Name(m));
    const std::string member = std::to_string(UserIdOfName(Name(m)));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM notifications WHERE user_id = " + member), kKept);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM notifications WHERE notif_type = 1 AND user_id = " + member),
              (kMembers - 1) * kSharesEach);
  }
}

// A share whose followers cannot be notified after its commit (the database refuses their
// notifications for a while) is answered as stored all the same, and its followers are notified once
// the database takes them: by the server's turn on PostgreSQL, at the next start on SQLite.
TEST_F(RefShareFanOutTest, AShareIsAnsweredAsStoredWhenItsFollowersCannotBeNotifiedYet) {
  VxRefServerProcess& server = *mServers.front();
  VxServerLink sharer(server.ClientConfig());
  ASSERT_EQ(StatusOf(sharer.LogIn(UserIdOfName(Name(0)), kPassword)), 0);
  const auto refuseNotifications = [&](bool aRefuse) {
    VxRefDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(VxRefTestDatabaseLocation(mData.Path()), error, &VxRefAccounts::UpgradeSchema)) << error;
    const auto turn = db.Lock();
    if (!db.IsPostgres()) {
      db.Exec(aRefuse ? "CREATE TRIGGER refuse_notifications BEFORE INSERT ON notifications BEGIN "
                        "SELECT RAISE(ABORT, 'notifications refused by the test'); END"
                      : "DROP TRIGGER refuse_notifications");
    } else {
      // Refused as a conflict with another writer, which the server tries again until it gives up.
      db.Exec(aRefuse ? "CREATE FUNCTION refuse_notifications() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                        "'notifications refused by the test' USING ERRCODE = 'serialization_failure'; END $$ "
                        "LANGUAGE plpgsql; CREATE TRIGGER refuse_notifications BEFORE INSERT ON notifications "
                        "FOR EACH STATEMENT EXECUTE FUNCTION refuse_notifications()"
                      : "DROP TRIGGER refuse_notifications ON notifications; DROP FUNCTION refuse_notifications()");
    }
  };
  refuseNotifications(true);
  const VxJson shared =
      sharer.UploadCommunitySong(VxRefDiscoveryShare(7100, "Held up", VxRefTitledSongFile("Held up")));
  EXPECT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM songs WHERE song_id = 7100"), 1);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM share_followers"), 1);
  EXPECT_TRUE(VxRefWaitUntil([&] {
    return server.Output().find("The followers of a share were not all notified") != std::string::npos;
  })) << server.Output();
  refuseNotifications(false);
  if (!VxRefTestsOnPostgres()) {
    ASSERT_EQ(server.Stop(), 0);
    mServers.front() = std::make_unique<VxRefServerProcess>(mData.Path());
    ASSERT_TRUE(mServers.front()->Started()) << mServers.front()->Output();
  }
  EXPECT_TRUE(VxRefWaitUntil(
      [&] {
        return Number("SELECT COUNT(*) FROM share_followers") == 0 &&
               Number("SELECT COUNT(*) FROM notifications WHERE id < 0") == 0;
      },
      std::chrono::seconds(20)));
  EXPECT_EQ(Number("SELECT COUNT(*) FROM notifications WHERE notif_type = 1"), kMembers - 1);
  for (int m = 1; m < kMembers; ++m) {
    EXPECT_EQ(Number("SELECT COUNT(*) FROM notifications WHERE user_id = " + std::to_string(UserIdOfName(Name(m)))),
              kKept)
        << Name(m);
  }
}
