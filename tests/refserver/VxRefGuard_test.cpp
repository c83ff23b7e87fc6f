// The reference server against an attacker: sessions that end when the password or the address
// changes, failed log-ins and mailed codes counted per account and per address, bounded password
// hashing, and application events and request bodies of bounded size.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "VxLog.h"
#include "VxRefDatabase.h"
#include "VxRefFields.h"
#include "VxRefPostgres.h"
#include "VxRefServerKit.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// A clock the test moves: the windows of the counters and the lifetimes of codes follow it.
struct TestClock {
  std::shared_ptr<std::atomic<std::int64_t>> mNow = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000);
  std::function<std::int64_t()> Function() const {
    return [now = mNow] { return now->load(); };
  }
  void Advance(std::int64_t aSeconds) const { *mNow += aSeconds; }
};

// A code of six digits other than aCode.
std::string WrongCodeFor(const std::string& aCode) { return aCode == "000000" ? "000001" : "000000"; }

class RefGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override { ResetLogSeams(); }
};

// The "try later" answer: its status, a wait in seconds and a message for the user.
void ExpectTryLater(const VxJson& aAnswer, std::int64_t aMaxWait, const std::string& aWords) {
  EXPECT_EQ(StatusOf(aAnswer), VX_REF_TRY_LATER) << JsonPayloadText(aAnswer);
  ASSERT_TRUE(aAnswer.contains("retry_after") && aAnswer["retry_after"].is_number_integer())
      << JsonPayloadText(aAnswer);
  EXPECT_GT(aAnswer["retry_after"].get<std::int64_t>(), 0);
  EXPECT_LE(aAnswer["retry_after"].get<std::int64_t>(), aMaxWait);
  ASSERT_TRUE(aAnswer.contains("message") && aAnswer["message"].is_string());
  EXPECT_NE(aAnswer["message"].get<std::string>().find(aWords), std::string::npos) << aAnswer["message"];
}

// Holds the next account request of one name at a seam of the server until released: the seam between
// its check and its unit of writing (VxRefServerConfig::mBeforeCheckedWrite), or the one inside the unit
// of a community write between the check of its session and its commit (mBeforeCheckedCommit). Other
// requests, and the later ones of that name, pass.
class HeldAccountRequest {
 public:
  std::function<void(std::string_view)> Seam() {
    return [this](std::string_view aRequest) {
      std::unique_lock lock(mLock);
      if (mArmed.empty() || aRequest != mArmed) return;
      mArmed.clear();
      mHeld = true;
      mChanged.notify_all();
      mChanged.wait(lock, [this] { return mReleased; });
    };
  }
  void Arm(const std::string& aRequest) {
    const std::lock_guard lock(mLock);
    mArmed = aRequest;
    mHeld = false;
    mReleased = false;
  }
  bool WaitUntilHeld() {
    std::unique_lock lock(mLock);
    return mChanged.wait_for(lock, std::chrono::seconds(30), [this] { return mHeld; });
  }
  void Release() {
    const std::lock_guard lock(mLock);
    mArmed.clear();
    mReleased = true;
    mChanged.notify_all();
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  std::string mArmed;
  bool mHeld = false;
  bool mReleased = false;
};

// Releases the held request when the case ends, however it ends (a thread that waits for its answer
// is joined after it).
struct ReleaseAtEnd {
  HeldAccountRequest& mHold;
  ~ReleaseAtEnd() { mHold.Release(); }
};

// A server whose account requests can be held between their check and their write (mHold), and whose
// community writes inside their unit between the check of their session and their commit
// (mHoldInTheUnit), with the member "owner" signed in.
class RefHeldAccountRequestTest : public RefGuardTest {
 protected:
  void SetUp() override {
    RefGuardTest::SetUp();
    mServer = std::make_unique<VxRefTestServer>([this](VxRefServerConfig& aConfig) {
      aConfig.mBeforeCheckedWrite = mHold.Seam();
      aConfig.mBeforeCheckedCommit = mHoldInTheUnit.Seam();
      aConfig.mCodeIssuesAllowed = 100;
    });
    mOwner = std::make_unique<VxServerLink>(mServer->ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(*mOwner, Mail(), "owner", "owner@example.org", mPassword), 0);
  }
  void TearDown() override {
    mHold.Release();
    mHoldInTheUnit.Release();
    mArtistLink.reset();
    mOwner.reset();
    mServer.reset();
    RefGuardTest::TearDown();
  }
  std::string Mail() const { return mServer->Server().MailDropFolder(); }
  std::string Stored(const std::string& aSql) const {
    const std::vector<std::string> rows = VxRefQueryTexts(mServer->DataFolder(), aSql);
    return rows.empty() ? std::string("(none)") : rows.front();
  }
  std::int64_t Sessions() const {
    return VxRefQueryNumber(mServer->DataFolder(),
                            "SELECT COUNT(*) FROM sessions WHERE user_id = " + std::to_string(mId));
  }
  // Runs aAct held at the seam of aRequest, between its session's check and its write, while the
  // owner moves the account's address to aMoved in mOwner's session, which ends every other session:
  // its answer in aAnswer.
  void ActWhileTheAddressMoves(const char* aRequest, const std::string& aMoved, const std::function<VxJson()>& aAct,
                               VxJson& aAnswer) {
    ASSERT_EQ(StatusOf(mOwner->RequestEmailVerification("owner", aMoved)), 0);
    const std::string movedCode = VxRefMailedCode(Mail(), aMoved);
    mHold.Arm(aRequest);
    std::jthread acting([&] { aAnswer = aAct(); });
    const ReleaseAtEnd release{mHold};
    ASSERT_TRUE(mHold.WaitUntilHeld());
    EXPECT_EQ(StatusOf(mOwner->ChangeEmail("owner", aMoved, movedCode)), 0);
  }

  // The community's writes that a member makes in a session, each with the query of what it stores.
  // mPrepare makes the owner's state one that the write changes (the owner follows the artist before
  // an unfollow and not before a follow, and has a notification before a clear).
  struct CommunityWrite {
    const char* mRequest;
    std::function<void()> mPrepare;
    std::function<VxJson(VxServerLink&)> mAct;
    std::string mStored;
  };
  // Another member, "artist", signed in at mArtistLink, with a song of theirs (mTheirs) and one of the
  // owner's (mOwn): what CommunityWrites act on.
  void ShareSongsForTheCommunityWrites() {
    mArtistLink = std::make_unique<VxServerLink>(mServer->ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(*mArtistLink, Mail(), "artist", "artist@example.org", "artist-pw"), 0);
    const VxJson shared =
        mArtistLink->UploadCommunitySong(VxRefDiscoveryShare(4100, "Theirs", VxRefTitledSongFile("Theirs")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    mTheirs = shared.value("new_id", std::int64_t{0});
    const VxJson mine = mOwner->UploadCommunitySong(VxRefDiscoveryShare(4101, "Mine", VxRefTitledSongFile("Mine")));
    ASSERT_EQ(StatusOf(mine), 0) << JsonPayloadText(mine);
    mOwn = mine.value("new_id", std::int64_t{0});
  }
  std::vector<CommunityWrite> CommunityWrites() {
    const std::string ofOwner = " WHERE user_id = " + std::to_string(mId);
    const auto nothing = [] {};
    return {
        {"share", nothing,
         [](VxServerLink& aLink) {
           return aLink.UploadCommunitySong(VxRefDiscoveryShare(4102, "Taken", VxRefTitledSongFile("Taken")));
         },
         "SELECT COUNT(*) FROM songs" + ofOwner},
        {"edit", nothing,
         [this](VxServerLink& aLink) {
           return aLink.EditCommunitySong(VxJson{{"type", 1},
                                                 {"upload_id", mOwn},
                                                 {"artist", "Taken"},
                                                 {"title", "Taken"},
                                                 {"cover", "1"},
                                                 {"description", "taken over"},
                                                 {"genre", 2}});
         },
         "SELECT title FROM songs WHERE type = 1 AND id = " + std::to_string(mOwn)},
        {"play", nothing,
         [this](VxServerLink& aLink) {
           return aLink.SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", mTheirs}});
         },
         "SELECT COUNT(*) FROM plays" + ofOwner},
        {"like", nothing, [this](VxServerLink& aLink) { return aLink.SendLike(1, mTheirs, 0, 0, mArtist); },
         "SELECT COUNT(*) FROM likes" + ofOwner},
        {"comment", nothing,
         [this](VxServerLink& aLink) { return aLink.PostComment(1, mTheirs, mArtist, "taken over"); },
         "SELECT COUNT(*) FROM comments" + ofOwner},
        {"follow", [this] { EXPECT_EQ(StatusOf(mOwner->UnfollowUser(mArtist)), 0); },
         [this](VxServerLink& aLink) { return aLink.FollowUser(mArtist, 0); },
         "SELECT COUNT(*) FROM follows WHERE follower_id = " + std::to_string(mId)},
        {"unfollow", [this] { EXPECT_EQ(StatusOf(mOwner->FollowUser(mArtist, 0)), 0); },
         [this](VxServerLink& aLink) { return aLink.UnfollowUser(mArtist); },
         "SELECT COUNT(*) FROM follows WHERE follower_id = " + std::to_string(mId)},
        {"clear", [this] { EXPECT_EQ(StatusOf(mArtistLink->PostComment(1, mOwn, mId, "hello")), 0); },
         [](VxServerLink& aLink) { return aLink.ClearNotifications(); },
         "SELECT COUNT(*) FROM notifications" + ofOwner},
    };
  }

  HeldAccountRequest mHold;
  HeldAccountRequest mHoldInTheUnit;
  std::unique_ptr<VxRefTestServer> mServer;
  std::unique_ptr<VxServerLink> mOwner;
  const std::int64_t mId = UserIdOfName("owner");
  std::string mPassword = "pw-0";
  std::unique_ptr<VxServerLink> mArtistLink;
  const std::int64_t mArtist = UserIdOfName("artist");
  std::int64_t mTheirs = 0;
  std::int64_t mOwn = 0;
};

}  // namespace

// ---- Sessions end with the secrets they were opened with ----

TEST_F(RefGuardTest, PasswordChangeRecoveryAndAddressChangeEndTheOtherSessions) {
  VxRefTestServer server;
  const std::string mail = server.Server().MailDropFolder();
  const std::int64_t id = UserIdOfName("owner");
  VxServerLink owner(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(owner, mail, "owner", "owner@example.org", "pw-1"), 0);
  const auto signedInElsewhere = [&](const std::string& aPassword) {
    auto thief = std::make_unique<VxServerLink>(server.ClientConfig());
    EXPECT_EQ(StatusOf(thief->LogIn(id, aPassword)), 0);
    EXPECT_EQ(StatusOf(thief->FetchProfile(id)), 0);
    return thief;
  };

  // A password change keeps the session it was made in and ends every other one.
  auto thief = signedInElsewhere("pw-1");
  ASSERT_EQ(StatusOf(owner.ChangePassword("owner", "pw-1", "pw-2")), 0);
  EXPECT_EQ(StatusOf(thief->FetchProfile(id)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(thief->UploadProfile(id, "stolen", "")), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(owner.FetchProfile(id)), 0);

  // An address change likewise.
  thief = signedInElsewhere("pw-2");
  ASSERT_EQ(StatusOf(owner.RequestEmailVerification("owner", "moved@example.org")), 0);
  ASSERT_EQ(StatusOf(owner.ChangeEmail("owner", "moved@example.org", VxRefMailedCode(mail, "moved@example.org"))), 0);
  EXPECT_EQ(StatusOf(thief->FetchProfile(id)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(owner.FetchProfile(id)), 0);

  // A recovery carries no session: it ends every one.
  thief = signedInElsewhere("pw-2");
  VxServerLink stranger(server.ClientConfig());
  ASSERT_EQ(StatusOf(stranger.RequestRecoveryCode("owner", "")), 0);
  const std::string code = VxRefMailedCode(mail, "moved@example.org");
  ASSERT_EQ(StatusOf(stranger.ResetPassword("owner", "pw-3", "moved@example.org", code)), 0);
  EXPECT_EQ(StatusOf(thief->FetchProfile(id)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(owner.FetchProfile(id)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(owner.LogIn(id, "pw-3")), 0);
  EXPECT_EQ(StatusOf(owner.FetchProfile(id)), 0);
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM sessions"), 1);
}

// A log-in whose password matched, held between that check and the write of its session while the
// member's password changes (by the old password in the member's session, or by a mailed recovery
// code), is answered as a wrong password and leaves no session: the change ended every session it
// did not keep, and the log-in's session would have been made with the old password. On PostgreSQL the
// change may also still be writing when the log-in writes (the test makes it wait inside its unit):
// the log-in then waits for the account's row and finds the new password.
TEST_F(RefHeldAccountRequestTest, ALogInWithTheOldPasswordKeepsNoSessionPastAPasswordChange) {
  VxServerLink stranger(mServer->ClientConfig());
  struct Case {
    const char* mWhat;
    bool mStillWriting;                                                     // PostgreSQL only
    std::function<VxJson(const std::string&, const std::string&)> mChange;  // from, to
    std::int64_t mSessionsLeft;                                             // the member's
  };
  const auto changeInTheSession = [&](const std::string& aOld, const std::string& aNew) {
    return mOwner->ChangePassword("owner", aOld, aNew);
  };
  const std::vector<Case> cases = {
      {"a change by the old password", false, changeInTheSession, 1},
      {"a recovery by a mailed code", false,
       [&](const std::string&, const std::string& aNew) {
         EXPECT_EQ(StatusOf(stranger.RequestRecoveryCode("owner", "")), 0);
         return stranger.ResetPassword("owner", aNew, "owner@example.org",
                                       VxRefMailedCode(Mail(), "owner@example.org"));
       },
       0},
      {"a change still writing when the log-in writes", true, changeInTheSession, 1},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.mWhat);
    if (c.mStillWriting && !VxRefTestsOnPostgres()) continue;  // SQLite's one writer writes one unit at a time
    if (mOwner->GetSessionToken().empty() || StatusOf(mOwner->FetchProfile(mId)) != 0) {
      ASSERT_EQ(StatusOf(mOwner->LogIn(mId, mPassword)), 0);
    }
    const std::string oldPassword = mPassword;
    const std::string newPassword = "pw-" + std::to_string(i + 1);
    std::unique_ptr<VxRefPgConnection> database;
    if (c.mStillWriting) {
      // The change's unit waits a moment after it wrote the new password, holding the account's row.
      database = std::make_unique<VxRefPgConnection>(VxRefTestDatabase(mServer->DataFolder()));
      database->Exec(
          "CREATE FUNCTION slow_password_change() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
          "PERFORM pg_sleep(2); RETURN NEW; END $$; CREATE TRIGGER slow_password_change AFTER UPDATE OF "
          "password_hash ON users FOR EACH ROW EXECUTE FUNCTION slow_password_change()");
    }
    VxServerLink oldPasswordHolder(mServer->ClientConfig());
    VxJson logIn;
    VxJson change;
    {
      mHold.Arm("login");
      std::jthread loggingIn([&] { logIn = oldPasswordHolder.LogIn(mId, oldPassword); });
      const ReleaseAtEnd release{mHold};
      ASSERT_TRUE(mHold.WaitUntilHeld());
      if (!c.mStillWriting) {
        change = c.mChange(oldPassword, newPassword);
        mHold.Release();
      } else {
        std::jthread changing([&] { change = c.mChange(oldPassword, newPassword); });
        EXPECT_TRUE(VxRefWaitUntil([&] {
          return VxRefQueryNumber(mServer->DataFolder(),
                                  "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND "
                                  "datname = current_database()") > 0;
        })) << "the change does not reach its unit";
        mHold.Release();
      }
    }
    if (database) {
      database->Exec("DROP TRIGGER slow_password_change ON users; DROP FUNCTION slow_password_change()");
    }
    ASSERT_EQ(StatusOf(change), 0) << JsonPayloadText(change);
    mPassword = newPassword;
    EXPECT_EQ(StatusOf(logIn), VX_REF_WRONG_PASSWORD) << JsonPayloadText(logIn);
    EXPECT_EQ(StatusOf(oldPasswordHolder.FetchProfile(mId)), VX_REF_NOT_SIGNED_IN);
    EXPECT_EQ(Sessions(), c.mSessionsLeft);
    EXPECT_EQ(StatusOf(stranger.LogIn(mId, newPassword)), 0);
  }
}

// A request of the member's that found its session, held before its write while the member's
// address change (made in another session) ends that session, changes nothing and is answered as
// not signed in: the session is looked up again in the write, after the account's row.
TEST_F(RefHeldAccountRequestTest, ARequestWhoseSessionEndedBeforeItsWriteChangesNothing) {
  const std::string hashText = VxRefTestsOnPostgres() ? "encode(password_hash, 'hex')" : "hex(password_hash)";
  const std::string ofOwner = " FROM users WHERE id = " + std::to_string(mId);
  struct Case {
    const char* mRequest;
    std::function<VxJson(VxServerLink&)> mAct;
    std::string mStored;  // what the request would change (the address change changes the address)
  };
  std::string taker;  // the address that the e-mail change asks for, and its code
  std::string code;
  const std::vector<Case> cases = {
      {"profile", [&](VxServerLink& aLink) { return aLink.UploadProfile(mId, "taken over", ""); },
       "SELECT display_name || '|' || bio" + ofOwner},
      {"challenge", [&](VxServerLink& aLink) { return aLink.SetSecurityQuestion("whose?", "mine"); },
       "SELECT question" + ofOwner},
      {"email_change", [&](VxServerLink& aLink) { return aLink.ChangeEmail("owner", taker, code); },
       "SELECT COUNT(*) FROM users WHERE email LIKE 'taker%'"},
      {"pass_change", [&](VxServerLink& aLink) { return aLink.ChangePassword("owner", mPassword, "taken-pw"); },
       "SELECT " + hashText + ofOwner},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.mRequest);
    VxServerLink other(mServer->ClientConfig());
    ASSERT_EQ(StatusOf(other.LogIn(mId, mPassword)), 0);
    taker = "taker" + std::to_string(i) + "@example.org";
    ASSERT_EQ(StatusOf(other.RequestEmailVerification("owner", taker)), 0);
    code = VxRefMailedCode(Mail(), taker);
    const std::string before = Stored(c.mStored);
    VxJson answer;
    ASSERT_NO_FATAL_FAILURE(ActWhileTheAddressMoves(
        c.mRequest, "moved" + std::to_string(i) + "@example.org", [&] { return c.mAct(other); }, answer));
    EXPECT_EQ(StatusOf(answer), VX_REF_NOT_SIGNED_IN) << JsonPayloadText(answer);
    EXPECT_EQ(Stored(c.mStored), before);
    EXPECT_EQ(StatusOf(mOwner->FetchProfile(mId)), 0);
    EXPECT_EQ(Sessions(), 1);
  }
}

// The community's writes likewise: a share, an edit, a play, a like, a comment, a follow, an unfollow
// or a clear of the notifications, held between the check of its session and its write while the
// member's address change ends that session, stores nothing and is answered as not signed in.
TEST_F(RefHeldAccountRequestTest, ACommunityWriteWhoseSessionEndedBeforeItsWriteStoresNothing) {
  ASSERT_NO_FATAL_FAILURE(ShareSongsForTheCommunityWrites());
  const std::vector<CommunityWrite> writes = CommunityWrites();
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const CommunityWrite& c = writes[i];
    SCOPED_TRACE(c.mRequest);
    ASSERT_NO_FATAL_FAILURE(c.mPrepare());
    VxServerLink other(mServer->ClientConfig());
    ASSERT_EQ(StatusOf(other.LogIn(mId, mPassword)), 0);
    const std::string before = Stored(c.mStored);
    VxJson answer;
    ASSERT_NO_FATAL_FAILURE(ActWhileTheAddressMoves(
        c.mRequest, "moved-community" + std::to_string(i) + "@example.org", [&] { return c.mAct(other); }, answer));
    EXPECT_EQ(StatusOf(answer), VX_REF_NOT_SIGNED_IN) << JsonPayloadText(answer);
    EXPECT_EQ(Stored(c.mStored), before);
    EXPECT_EQ(Sessions(), 1);
  }
}

// A community write held inside its unit, after it found its session live again and before its
// commit, holds that session: a password change made meanwhile in another session of the member's
// waits for the write (on PostgreSQL at the session's row, which the write holds shared; on SQLite
// behind the one writer). The write is stored and answered as done; the change then ends its session,
// and the next write made in it is answered as not signed in.
TEST_F(RefHeldAccountRequestTest, APasswordChangeWaitsForACommunityWriteThatHoldsItsSession) {
  ASSERT_NO_FATAL_FAILURE(ShareSongsForTheCommunityWrites());
  // On PostgreSQL: the change waits for a lock that another session holds.
  const auto changeWaitsForALock = [&] {
    return VxRefQueryNumber(mServer->DataFolder(),
                            "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                            "cardinality(pg_blocking_pids(pid)) > 0 AND (query LIKE '%password_hash%' OR "
                            "query LIKE '%FROM sessions%')") > 0;
  };
  const std::vector<CommunityWrite> writes = CommunityWrites();
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const CommunityWrite& c = writes[i];
    SCOPED_TRACE(c.mRequest);
    ASSERT_NO_FATAL_FAILURE(c.mPrepare());
    VxServerLink other(mServer->ClientConfig());
    ASSERT_EQ(StatusOf(other.LogIn(mId, mPassword)), 0);
    const std::string before = Stored(c.mStored);
    const std::string oldPassword = mPassword;
    const std::string newPassword = "pw-changed-" + std::to_string(i);
    VxJson written;
    VxJson changed;
    std::atomic<bool> writeReleased{false};
    std::atomic<bool> changeAnswered{false};
    bool changeAnsweredWhileTheWriteWasHeld = false;
    {
      mHoldInTheUnit.Arm(c.mRequest);
      std::jthread writing([&] { written = c.mAct(other); });
      std::jthread changing;
      const ReleaseAtEnd releaseTheWrite{mHoldInTheUnit};  // before the threads are joined
      ASSERT_TRUE(mHoldInTheUnit.WaitUntilHeld()) << "the write does not reach its commit";
      changing = std::jthread([&] {
        changed = mOwner->ChangePassword("owner", oldPassword, newPassword);
        changeAnsweredWhileTheWriteWasHeld = !writeReleased;
        changeAnswered = true;
      });
      // SQLite shows no wait: the change waits for the one writer at its first write (the count of its
      // password's try), inside the process.
      if (VxRefTestsOnPostgres()) {
        EXPECT_TRUE(VxRefWaitUntil([&] { return changeAnswered || changeWaitsForALock(); }));
      }
      writeReleased = true;
    }
    EXPECT_FALSE(changeAnsweredWhileTheWriteWasHeld) << "the change did not wait for the write";
    ASSERT_EQ(StatusOf(changed), 0) << JsonPayloadText(changed);
    mPassword = newPassword;
    EXPECT_EQ(StatusOf(written), 0) << JsonPayloadText(written);
    const std::string after = Stored(c.mStored);
    EXPECT_NE(after, before);
    EXPECT_EQ(Sessions(), 1);
    const VxJson again = c.mAct(other);
    EXPECT_EQ(StatusOf(again), VX_REF_NOT_SIGNED_IN) << JsonPayloadText(again);
    EXPECT_EQ(Stored(c.mStored), after);
  }
}

// ---- Guessing ----

TEST_F(RefGuardTest, RepeatedWrongPasswordsPauseTheAccountsLogInsEvenForTheRightOne) {
  TestClock clock;
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mClock = clock.Function();
    aConfig.mLoginFailuresAllowed = 3;
    aConfig.mLoginPauseSeconds = 600;
  });
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink owner(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(owner, mail, "target", "target@example.org", "right-pw"), 0);
  ASSERT_EQ(VxRefRegisterAndSignIn(owner, mail, "bystander", "by@example.org", "by-pw"), 0);
  const std::int64_t id = UserIdOfName("target");
  VxServerLink attacker(server.ClientConfig());

  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(StatusOf(attacker.LogIn(id, "guess-" + std::to_string(i))), VX_REF_WRONG_PASSWORD);
  ExpectTryLater(attacker.LogIn(id, "guess-3"), 600, "failed log-ins");
  ExpectTryLater(attacker.LogIn(id, "right-pw"), 600, "try again in 10 minutes");
  // A signed-in session cannot guess through the password change either.
  ASSERT_EQ(StatusOf(owner.LogIn(UserIdOfName("bystander"), "by-pw")), 0);
  VxServerLink session(server.ClientConfig());
  // Other accounts sign in as before.
  EXPECT_EQ(StatusOf(session.LogIn(UserIdOfName("bystander"), "by-pw")), 0);

  // The pause ends with its window; a right password then clears the count.
  clock.Advance(601);
  EXPECT_EQ(StatusOf(attacker.LogIn(id, "guess-4")), VX_REF_WRONG_PASSWORD);
  EXPECT_EQ(StatusOf(owner.LogIn(id, "right-pw")), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(StatusOf(attacker.LogIn(id, "again")), VX_REF_WRONG_PASSWORD);
  EXPECT_EQ(StatusOf(owner.LogIn(id, "right-pw")), 0);

  // Wrong old passwords of the password change count as well.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(StatusOf(owner.ChangePassword("target", "not-it", "new-pw")), VX_REF_WRONG_PASSWORD);
  ExpectTryLater(owner.ChangePassword("target", "right-pw", "new-pw"), 600, "failed log-ins");
  ExpectTryLater(owner.LogIn(id, "right-pw"), 600, "failed log-ins");
}

TEST_F(RefGuardTest, ParallelWrongPasswordsCheckNoMoreThanThePauseAllows) {
  TestClock clock;
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mClock = clock.Function();
    aConfig.mHashRounds = 200000;  // slow enough that every log-in is under way before the first ends
    aConfig.mHashConcurrency = 16;
    aConfig.mHashWaiting = 16;
    aConfig.mLoginFailuresAllowed = 5;
    aConfig.mLoginPauseSeconds = 900;
  });
  VxServerLink owner(server.ClientConfig());
  ASSERT_EQ(
      VxRefRegisterAndSignIn(owner, server.Server().MailDropFolder(), "sprayed", "sprayed@example.org", "right-pw"), 0);
  const std::int64_t id = UserIdOfName("sprayed");

  // Two waves of sixteen wrong log-ins at once: only five passwords are checked in the window.
  for (int wave = 0; wave < 2; ++wave) {
    SCOPED_TRACE(wave);
    constexpr int kClients = 16;
    std::vector<VxJson> answers(kClients);
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        VxServerLink client(server.ClientConfig());
        answers[static_cast<std::size_t>(c)] = client.LogIn(id, "guess-" + std::to_string(c));
      });
    }
    for (auto& t : clients) t.join();
    int checked = 0;
    for (const VxJson& answer : answers) {
      if (StatusOf(answer) == VX_REF_WRONG_PASSWORD) {
        ++checked;
      } else {
        ExpectTryLater(answer, 900, "too many failed log-ins for this account");
      }
    }
    EXPECT_EQ(checked, wave == 0 ? 5 : 0);
  }
  ExpectTryLater(owner.LogIn(id, "right-pw"), 900, "failed log-ins");
  // When the window ends, the right password signs in and clears what the try reserved.
  clock.Advance(901);
  EXPECT_EQ(StatusOf(owner.LogIn(id, "right-pw")), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(StatusOf(owner.LogIn(id, "wrong")), VX_REF_WRONG_PASSWORD);
  EXPECT_EQ(StatusOf(owner.LogIn(id, "right-pw")), 0);
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM counters WHERE scope = 'login_failed'"), 0);
}

TEST_F(RefGuardTest, WrongCodesCountAcrossNewCodesPerAccountAndPerAddress) {
  TestClock clock;
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mClock = clock.Function();
    aConfig.mCodeFailuresAllowed = 4;
    aConfig.mCodeIssuesAllowed = 100;
    aConfig.mCodeWindowSeconds = 3600;
  });
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "victim", "victim@example.org", "pw"), 0);
  VxServerLink attacker(server.ClientConfig());

  // Recovery: two wrong tries, a new code, two more: the right code is no longer checked.
  ASSERT_EQ(StatusOf(attacker.RequestRecoveryCode("victim", "")), 0);
  std::string code = VxRefMailedCode(mail, "victim@example.org");
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(StatusOf(attacker.CheckRecoveryCode("victim", "victim@example.org", WrongCodeFor(code))),
              VX_REF_CODE_WRONG);
  ASSERT_EQ(StatusOf(attacker.RequestRecoveryCode("victim", "")), 0);
  code = VxRefMailedCode(mail, "victim@example.org");
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(StatusOf(attacker.ResetPassword("victim", "taken", "victim@example.org", WrongCodeFor(code))),
              VX_REF_CODE_WRONG);
  ExpectTryLater(attacker.ResetPassword("victim", "taken", "victim@example.org", code), 3600, "wrong codes");
  ExpectTryLater(attacker.CheckRecoveryCode("victim", "victim@example.org", code), 3600, "wrong codes");
  EXPECT_EQ(StatusOf(link.LogIn(UserIdOfName("victim"), "pw")), 0);

  // The address counts apart from the account: codes of new names for one address.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "newcomer_" + std::to_string(i);
    ASSERT_EQ(StatusOf(attacker.RequestEmailVerification(name, "shared@example.org")), 0);
    EXPECT_EQ(StatusOf(attacker.CheckVerificationCode(name, "shared@example.org",
                                                      WrongCodeFor(VxRefMailedCode(mail, "shared@example.org")))),
              VX_REF_CODE_WRONG);
  }
  ASSERT_EQ(StatusOf(attacker.RequestEmailVerification("newcomer_9", "shared@example.org")), 0);
  const std::string fresh = VxRefMailedCode(mail, "shared@example.org");
  ExpectTryLater(attacker.CheckVerificationCode("newcomer_9", "shared@example.org", fresh), 3600, "wrong codes");
  ExpectTryLater(attacker.RegisterAccount("newcomer_9", "pw", "shared@example.org", fresh, "", "", ""), 3600,
                 "wrong codes");

  // Once the window ends (and with it the code's life), a new code works.
  clock.Advance(3601);
  ASSERT_EQ(StatusOf(attacker.RequestEmailVerification("newcomer_9", "shared@example.org")), 0);
  const std::string later = VxRefMailedCode(mail, "shared@example.org");
  EXPECT_EQ(StatusOf(attacker.RegisterAccount("newcomer_9", "pw", "shared@example.org", later, "", "", "")), 0);
}

// A code that wrong tries voided or whose time ended is answered apart from a wrong code (1004 with its
// "code_state"), whatever code is typed, and neither is counted as a wrong try: the member asks for a new
// code instead of typing this one again. The limit of wrong codes is answered 1011 with its wait. So on
// the checks of the three kinds of codes and on the requests that use them.
TEST_F(RefGuardTest, ACodeThatNoLongerHoldsIsToldApartFromAWrongOne) {
  struct Kind {
    const char* mName;
    std::string mAddress;
    std::function<VxJson(VxServerLink&)> mMail;
    std::function<VxJson(VxServerLink&, const std::string&)> mCheck;
    std::function<VxJson(VxServerLink&, const std::string&)> mUse;
  };
  const Kind kinds[] = {
      {"sign-up", "new@example.org",
       [](VxServerLink& aLink) { return aLink.RequestEmailVerification("newcomer", "new@example.org"); },
       [](VxServerLink& aLink, const std::string& aCode) {
         return aLink.CheckVerificationCode("newcomer", "new@example.org", aCode);
       },
       [](VxServerLink& aLink, const std::string& aCode) {
         return aLink.RegisterAccount("newcomer", "new-pw", "new@example.org", aCode, "", "", "");
       }},
      {"recovery", "member@example.org", [](VxServerLink& aLink) { return aLink.RequestRecoveryCode("member", ""); },
       [](VxServerLink& aLink, const std::string& aCode) {
         return aLink.CheckRecoveryCode("member", "member@example.org", aCode);
       },
       [](VxServerLink& aLink, const std::string& aCode) {
         return aLink.ResetPassword("member", "new-pw", "member@example.org", aCode);
       }},
      {"address change", "moved@example.org",
       [](VxServerLink& aLink) { return aLink.RequestEmailVerification("member", "moved@example.org"); },
       [](VxServerLink& aLink, const std::string& aCode) {
         return aLink.CheckVerificationCode("member", "moved@example.org", aCode);
       },
       [](VxServerLink& aLink, const std::string& aCode) {
         return aLink.ChangeEmail("member", "moved@example.org", aCode);
       }},
  };
  const auto codeState = [](const VxJson& aAnswer) {
    return aAnswer.value(VX_SERVER_CODE_STATE_KEY, std::string("(none)"));
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.mName);
    TestClock clock;
    VxRefTestServer server([&](VxRefServerConfig& aConfig) {
      aConfig.mClock = clock.Function();
      aConfig.mCodeSeconds = 600;
      aConfig.mCodeIssuesAllowed = 100;
      aConfig.mCodeFailuresAllowed = 7;
      aConfig.mCodeWindowSeconds = 3600;
    });
    const std::string mail = server.Server().MailDropFolder();
    VxServerLink link(server.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "member", "member@example.org", "pw"), 0);

    // Five wrong tries are wrong codes; after them the code is void, also for the right one.
    ASSERT_EQ(StatusOf(kind.mMail(link)), 0);
    std::string code = VxRefMailedCode(mail, kind.mAddress);
    for (int i = 0; i < VX_REF_CODE_ATTEMPTS; ++i) {
      const VxJson wrong = kind.mCheck(link, WrongCodeFor(code));
      EXPECT_EQ(StatusOf(wrong), VX_REF_CODE_WRONG) << i;
      EXPECT_EQ(codeState(wrong), "(none)") << i;
    }
    for (const VxJson& answer :
         {kind.mCheck(link, code), kind.mUse(link, code), kind.mCheck(link, WrongCodeFor(code))}) {
      EXPECT_EQ(StatusOf(answer), VX_REF_CODE_WRONG) << JsonPayloadText(answer);
      EXPECT_EQ(codeState(answer), VX_SERVER_CODE_VOIDED) << JsonPayloadText(answer);
    }

    // A new code replaces it; once its time ended it is expired, also for the right one.
    ASSERT_EQ(StatusOf(kind.mMail(link)), 0);
    code = VxRefMailedCode(mail, kind.mAddress);
    clock.Advance(601);
    for (const VxJson& answer : {kind.mCheck(link, code), kind.mUse(link, code)}) {
      EXPECT_EQ(StatusOf(answer), VX_REF_CODE_WRONG) << JsonPayloadText(answer);
      EXPECT_EQ(codeState(answer), VX_SERVER_CODE_EXPIRED) << JsonPayloadText(answer);
    }

    // The tries of codes that no longer held were not counted: two more wrong ones reach the limit of
    // seven, and then no code is checked until the window ends.
    ASSERT_EQ(StatusOf(kind.mMail(link)), 0);
    code = VxRefMailedCode(mail, kind.mAddress);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(codeState(kind.mCheck(link, WrongCodeFor(code))), "(none)") << i;
    ExpectTryLater(kind.mCheck(link, code), 3600 - 601, "wrong codes");
    ExpectTryLater(kind.mUse(link, code), 3600 - 601, "wrong codes");
    clock.Advance(3600);
    ASSERT_EQ(StatusOf(kind.mMail(link)), 0);
    EXPECT_EQ(StatusOf(kind.mUse(link, VxRefMailedCode(mail, kind.mAddress))), 0);
  }
}

TEST_F(RefGuardTest, MailedCodesAreLimitedPerAccountAndPerAddress) {
  TestClock clock;
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mClock = clock.Function();
    aConfig.mCodeIssuesAllowed = 2;
    aConfig.mCodeWindowSeconds = 3600;
  });
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "member", "member@example.org", "pw"), 0);  // one code mailed
  VxServerLink attacker(server.ClientConfig());
  const std::size_t before = VxRefMailCount(mail);

  struct Case {
    const char* mWhat;
    std::function<VxJson(int)> mRequest;
  };
  const Case cases[] = {
      // Any address flooded under ever new names.
      {"one address",
       [&](int i) { return attacker.RequestEmailVerification("flood_" + std::to_string(i), "inbox@example.org"); }},
      // One name drawing codes for ever new addresses.
      {"one name",
       [&](int i) { return attacker.RequestEmailVerification("drawer", "box" + std::to_string(i) + "@example.org"); }},
      // Recovery codes of one account (its first code was the registration's).
      {"one account", [&](int) { return attacker.RequestRecoveryCode("member", ""); }},
  };
  std::size_t mailed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    int i = 0;
    while (StatusOf(c.mRequest(i)) == 0) {
      ++i;
      ++mailed;
      ASSERT_LE(i, 2);
    }
    EXPECT_EQ(i, std::string(c.mWhat) == "one account" ? 1 : 2);
    ExpectTryLater(c.mRequest(i + 1), 3600, "too many codes");
  }
  EXPECT_EQ(VxRefMailCount(mail), before + mailed);
  clock.Advance(3601);
  EXPECT_EQ(StatusOf(attacker.RequestEmailVerification("flood_late", "inbox@example.org")), 0);
}

TEST_F(RefGuardTest, PasswordHashingIsBoundedAndAFloodIsToldToWait) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mHashRounds = VX_REF_HASH_ROUNDS;  // the real cost
    aConfig.mHashConcurrency = 1;
    aConfig.mHashWaiting = 1;
    aConfig.mLoginFailuresAllowed = 1000;
  });
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), "popular", "popular@example.org", "pw"), 0);
  const std::int64_t id = UserIdOfName("popular");

  // Eight log-ins at once: one hashes, one waits, the others are told to wait at once.
  constexpr int kClients = 8;
  std::vector<VxJson> answers(kClients);
  std::vector<std::thread> clients;
  clients.reserve(kClients);
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      VxServerLink client(server.ClientConfig());
      answers[static_cast<std::size_t>(c)] = client.LogIn(id, c % 2 ? "pw" : "wrong");
    });
  }
  for (auto& t : clients) t.join();
  int hashed = 0;
  for (const VxJson& answer : answers) {
    if (StatusOf(answer) == VX_REF_TRY_LATER) {
      ExpectTryLater(answer, 5, "busy");
    } else {
      EXPECT_TRUE(StatusOf(answer) == 0 || StatusOf(answer) == VX_REF_WRONG_PASSWORD) << JsonPayloadText(answer);
      ++hashed;
    }
  }
  EXPECT_GE(hashed, 1);
  EXPECT_LE(hashed, 4) << "log-ins that began at once all hashed";
  // A busy refusal counts as no failed log-in; afterwards the account signs in.
  EXPECT_EQ(StatusOf(link.LogIn(id, "pw")), 0);
}

TEST_F(RefGuardTest, SongFilesAreReadAFewAtATimeAndAFloodIsToldToWait) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mSongReadsAtOnce = 1;
    aConfig.mSongReadsWaiting = 0;
    aConfig.mUploadsTakenAtOnce = 8;
  });
  constexpr int kSharers = 4;
  std::vector<std::unique_ptr<VxServerLink>> links;
  for (int c = 0; c < kSharers; ++c) {
    links.push_back(std::make_unique<VxServerLink>(server.ClientConfig()));
    const std::string name = "sharer_" + std::to_string(c);
    ASSERT_EQ(
        VxRefRegisterAndSignIn(*links.back(), server.Server().MailDropFolder(), name, name + "@example.org", "pw"), 0);
  }
  // The largest song takes a moment to read: while one is read, the others are told to wait.
  const std::vector<std::uint8_t>& file = VxRefLargestSongFile();
  const auto share = [&](VxServerLink& aLink, int aSongId) {
    return aLink.UploadCommunitySong(VxRefDiscoveryShare(aSongId, "Large", file));
  };

  std::vector<VxJson> answers(kSharers);
  std::vector<std::thread> sharers;
  sharers.reserve(kSharers);
  for (int c = 0; c < kSharers; ++c) sharers.emplace_back([&, c] { answers[c] = share(*links[c], 100 + c); });
  for (auto& t : sharers) t.join();
  int shared = 0;
  for (const VxJson& answer : answers) {
    if (StatusOf(answer) == VX_REF_OK) {
      ++shared;
    } else {
      ExpectTryLater(answer, 5, "busy");
    }
  }
  EXPECT_GE(shared, 1);
  EXPECT_LT(shared, kSharers);
  // Nothing of a refused one was kept; once the reading is done, a share goes through.
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM songs"), shared);
  EXPECT_EQ(StatusOf(share(*links[0], 200)), VX_REF_OK);
}

// An upload waits for a turn of taking uploads apart only until its deadline, as every other wait of a
// request does: the uploads ahead hold their turns until their own deadlines, and many of them would
// hold the last past the client's time-out. Told busy, it stores nothing; once the turn is free, a
// share goes through.
TEST_F(RefGuardTest, AnUploadThatGetsNoTurnToBeTakenApartByItsDeadlineIsAnsweredBusy) {
  // The first share is held in its turn (before its file is stored) until the test lets it go.
  HeldAccountRequest hold;
  hold.Arm("share");
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mUploadsTakenAtOnce = 1;
    aConfig.mBeforeCheckedWrite = hold.Seam();
  });
  std::vector<std::unique_ptr<VxServerLink>> links;
  for (int c = 0; c < 2; ++c) {
    links.push_back(std::make_unique<VxServerLink>(server.ClientConfig()));
    const std::string name = "sharer_" + std::to_string(c);
    ASSERT_EQ(
        VxRefRegisterAndSignIn(*links.back(), server.Server().MailDropFolder(), name, name + "@example.org", "pw"), 0);
  }
  const std::vector<std::uint8_t> file = VxRefTitledSongFile("Held");
  const auto share = [&](VxServerLink& aLink, int aSongId) {
    return aLink.UploadCommunitySong(VxRefDiscoveryShare(aSongId, "Held", file));
  };
  std::future<VxJson> sharer = std::async(std::launch::async, [&] { return share(*links[0], 100); });
  const ReleaseAtEnd releaseAtEnd{hold};  // before the sharer is waited for, however the test ends
  ASSERT_TRUE(hold.WaitUntilHeld());
  const VxJson second = share(*links[1], 101);
  hold.Release();
  const VxJson first = sharer.get();
  ExpectTryLater(second, 5, "busy");
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM songs"), StatusOf(first) == VX_REF_OK ? 1 : 0)
      << JsonPayloadText(first);
  EXPECT_EQ(StatusOf(share(*links[1], 102)), VX_REF_OK);
}

// ---- Floods of data ----

TEST_F(RefGuardTest, ApplicationEventsAreBoundedInSizeRowsAndBytes) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mEventMaxBytes = 2048;
    aConfig.mEventsKept = 50;
    aConfig.mEventBytesKept = 40 * 1024;
  });
  VxServerLink link(server.ClientConfig());
  const auto event = [](std::size_t aText) {
    return VxJson{{"type", "app_error"}, {"code", 1}, {"text", std::string(aText, 'e')}};
  };

  // An event above the size is refused with a clear message and not stored.
  const VxJson refused = link.SendAppEvent(event(4096));
  EXPECT_EQ(StatusOf(refused), VX_REF_BAD_FIELD);
  EXPECT_EQ(refused["message"], "the event is larger than 2048 bytes");
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM app_events"), 0);

  // Large events: the table keeps to its bytes. Small ones: it keeps to its rows. The newest stay.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(StatusOf(link.SendAppEvent(event(1900))), 0);
  EXPECT_LE(VxRefQueryNumber(server.DataFolder(), "SELECT SUM(length(body)) FROM app_events"), 40 * 1024);
  EXPECT_GE(VxRefQueryNumber(server.DataFolder(), "SELECT SUM(length(body)) FROM app_events"), 30 * 1024);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(StatusOf(link.SendAppEvent(event(10))), 0);
  EXPECT_LE(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM app_events"), 50);
  EXPECT_GE(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM app_events"), 40);
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT MAX(id) FROM app_events"), 180);
}

TEST_F(RefGuardTest, OnlyTheSongUploadTakesALargeBody) {
  VxRefTestServer server;  // the default limits
  const int port = server.Port();
  const std::string large = "{\"text\": \"" + std::string(5u << 20, 'x') + "\"}";
  for (const char* path : {"/api/app/event", "/api/users/login", "/api/services/render"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(VxRefRawPost(port, path, VxRefSignedForm(large)).mStatus, 413);
  }
  // The upload takes it (and answers through the envelope).
  std::string request;
  const std::string form = VxRefSignedForm(large, kRefSigningText, &request);
  const VxRefRawReply upload = VxRefRawPost(port, VX_REF_UPLOAD_PATH, form);
  ASSERT_EQ(upload.mStatus, 200);
  EXPECT_EQ(VxRefCheckedData(upload.mBody, false, request)["status"], VX_REF_BAD_FIELD);
  // A refused body is never read: the server closes that connection and serves the next one.
  VxServerLink link(server.ClientConfig());
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("after_the_flood")), 0);
}

// ---- One mailbox, one name ----

TEST_F(RefGuardTest, SpellingsOfOneMailboxAreOneAddressAndNamesDifferingInCaseAreOneName) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mCodeIssuesAllowed = 3; });
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "alice_x", "alice@example.org", "pw"), 0);
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "bea",
                                   "bea@b\xC3\xBC"
                                   "cher.example",
                                   "pw"),
            0);

  // Every spelling of a mailbox that holds an account is taken: quoted, tagged, in other cases, in
  // fullwidth letters, with characters that show nothing.
  for (const char* spelling : {"\"alice\"@example.org", "alice+tag@example.org", "ALICE+x@Example.ORG",
                               "\xEF\xBD\x81lice@example.org",  // fullwidth a
                               "ali\xE2\x80\x8B"
                               "ce@example.org",  // zero-width space
                               "al\xC2\xAD"
                               "ice\xEF\xBC\x8Btag@example.org",  // soft hyphen, fullwidth plus
                               "alice@ex\xEF\xBD\x81mple.org",    // fullwidth a in the domain
                               // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the split ends the hex escape
                               "bea@B\xC3\x9C"
                               "CHER.example",
                               "bea@xn--bcher-kva.example", "BEA+1@XN--BCHER-KVA.example"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(StatusOf(link.RequestEmailVerification("newcomer", spelling)), VX_REF_ADDRESS_TAKEN);
  }
  // A recovery by another spelling finds the account.
  EXPECT_EQ(StatusOf(link.RequestRecoveryCode("", "\xEF\xBC\xA1LICE+x@Example.ORG")), 0);  // a fullwidth A
  EXPECT_EQ(StatusOf(link.RequestRecoveryCode("alice_x", "\"alice\"@example.org")), 0);
  EXPECT_EQ(StatusOf(link.RequestRecoveryCode("", "bea@xn--bcher-kva.example")), 0);

  // The mail limits count the mailbox, not its spellings.
  VxServerLink attacker(server.ClientConfig());
  const char* spellings[] = {"inbox@example.org", "\"inbox\"@example.org", "inbox+2@example.org",
                             "INBOX+3@example.org"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(StatusOf(attacker.RequestEmailVerification("flood_" + std::to_string(i), spellings[i])), 0) << i;
  ExpectTryLater(attacker.RequestEmailVerification("flood_3", spellings[3]), 3600, "too many codes");

  // A name that differs only in case is taken; the member's spelling is kept.
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("Alice_X", "second@example.org")), 0);
  const std::string code = VxRefMailedCode(mail, "second@example.org");
  EXPECT_EQ(StatusOf(link.RegisterAccount("Alice_X", "pw", "second@example.org", code, "", "", "")), VX_REF_NAME_TAKEN);
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM users WHERE username = 'alice_x'"), 1);
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM users"), 2);
}

TEST_F(RefGuardTest, AccountsOfAnOlderServerKeepWorkingWhenTheirAddressesShareAMailbox) {
  VX_REF_SQLITE_ONLY();
  VxRefScratch data;
  const std::string database = (fs::path(data.Path()) / VX_REF_DATABASE_FILE).string();
  {
    VxRefServerProcess server(data.Path());
    ASSERT_TRUE(server.Started()) << server.Output();
    VxServerLink link(server.ClientConfig());
    const std::string mail = data.Path() + "/" + VX_REF_MAILDROP_DIR;
    ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "plain", "plain@example.org", "pw-plain"), 0);
    ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "tagged", "x+tag@example.org", "pw-tagged"), 0);
    ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "single", "Solo+news@Example.org", "pw-single"), 0);
    ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "wide", "wide@example.org", "pw-wide"), 0);
    ASSERT_EQ(server.Stop(), 0);
  }
  // The database as an older server left it: keys in lower case only, and two accounts of one mailbox.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    const char* older =
        "UPDATE users SET email = 'x@example.org' WHERE username = 'plain';"
        "UPDATE users SET email = '\xEF\xBD\x97ide@example.org' WHERE username = 'wide';"  // a fullwidth w
        "UPDATE users SET email_key = 'moving:' || id; UPDATE users SET email_key = lower(email);"
        "DROP TABLE id_counters; DROP TABLE commenters; DROP INDEX users_name_folded;"
        "ALTER TABLE app_events DROP COLUMN body_bytes;"
        "PRAGMA user_version = 3;";
    ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  EXPECT_EQ(VxRefQueryNumber(data.Path(), "PRAGMA user_version"), VX_REF_SCHEMA_VERSION);
  // The colliding accounts keep their keys; the other takes the normalised one.
  EXPECT_EQ(VxRefQueryNumber(data.Path(),
                             "SELECT COUNT(*) FROM users WHERE email_key IN ('x@example.org', 'x+tag@example.org')"),
            2);
  EXPECT_EQ(VxRefQueryNumber(data.Path(), "SELECT COUNT(*) FROM users WHERE email_key = 'solo@example.org'"), 1);
  EXPECT_EQ(VxRefQueryNumber(data.Path(), "SELECT COUNT(*) FROM users WHERE email_key = 'wide@example.org'"), 1);
  VxServerLink link(server.ClientConfig());
  EXPECT_EQ(StatusOf(link.LogIn(UserIdOfName("plain"), "pw-plain")), 0);
  EXPECT_EQ(StatusOf(link.LogIn(UserIdOfName("tagged"), "pw-tagged")), 0);
  for (const auto& [name, address] : {std::pair{"tagged", "x+tag@example.org"}, std::pair{"plain", "X@example.org"},
                                      std::pair{"single", "solo@EXAMPLE.org"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(StatusOf(link.RequestRecoveryCode(name, address)), 0);
  }
  // A new account cannot take the shared mailbox, nor the plain spelling of a fullwidth one.
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("late", "x+other@example.org")), VX_REF_ADDRESS_TAKEN);
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("later", "Wide@example.org")), VX_REF_ADDRESS_TAKEN);
  EXPECT_EQ(StatusOf(link.RequestRecoveryCode("wide", "wide@example.org")), 0);
  EXPECT_EQ(server.Stop(), 0);
}
