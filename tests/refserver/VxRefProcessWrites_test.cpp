// Writes that decide by what they read, racing each other across two TuvoraServer processes of one
// PostgreSQL database (on SQLite, whose file a second process cannot share, all on one process):
// - guesses of one mailed code sent at once through the endpoints that check a code without a session
//   (verify_code, verify_reccode, pass_recover, register): the code takes no more wrong tries than it
//   allows, the wrong-code counters of its account and address count those tries and no more, and the
//   right code among the wrong ones passes only while the code was not used up yet;
// - wrong codes sent at once to the codes of one account, each mailed to an address of its own: no
//   more codes are compared than the account's limit of wrong ones, counted across its codes, allows;
// - an address change that races the registration of that address: one of them gets the address, the
//   other is told that it is taken (never a failure of the server);
// - follows and unfollows of many members at once: every answer is a success and every member's
//   follower count is the number of its followers' rows;
// - likes and comments of a song whose row another session holds locked (PostgreSQL): each is answered
//   "busy" within the bound of the write's tries, with nothing of it stored, and goes through once the
//   row is free;
// - a like and several comments of each of many members at once, of a song whose row another session
//   holds (over three processes of PostgreSQL) or of an SQLite file whose write lock another process
//   holds: each is answered "busy" within the bound of its request, from its sending, nothing of them is
//   stored, and the reads of another member's song meanwhile are answered within that bound too;
// - every request that writes, against an SQLite file whose write lock another process holds: each is
//   answered "busy" within its bound with nothing of it stored, and goes through once the lock is free;
// - many likes, comments and plays of the songs of a member whose row another session holds locked,
//   over three processes (PostgreSQL): each is answered at once and stored, and the other members'
//   reads, plays and follows go on meanwhile; only the follows of that member, which change the row,
//   are answered "busy" within their bound; once the row is free, the member's score is exact;
// - comments and follows while another session holds the lock of the feeds' numbering, or the turn of
//   the notifications of the member they notify (PostgreSQL): each is answered at once, and once the
//   lock is free every entry is numbered and the member keeps the newest notifications that it keeps;
// - a share whose follower's oldest notification another session holds (PostgreSQL): the share is
//   answered within the bound of a write's tries, and its follower is notified once the row is free.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRefCommunity.h"
#include "VxRefCommunityStore.h"
#include "VxRefCounters.h"
#include "VxRefDatabase.h"
#include "VxRefFields.h"
#include "VxRefPostgres.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPassword = "pw";
// The limits of the server program, which the processes run with.
const VxRefServerConfig kProgramDefaults;

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

std::string EmailOf(const std::string& aName) { return aName + "@example.org"; }

// Members registered by a server in this process (with quick password hashes), which then stops; the
// processes serve what it stored, and the clients take turns between them.
class RefProcessWritesTest : public ::testing::Test {
 protected:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override {
    mServers.clear();
    ResetLogSeams();
  }

  // Registers aMembers ("ann" shares a discovery, mSong) and starts aProcesses processes (one on SQLite).
  void Start(const std::vector<std::string>& aMembers, int aProcesses = 2) {
    {
      VxRefServer setup(VxRefTestConfig(mData.Path()));
      std::string error;
      ASSERT_TRUE(setup.Start(error)) << error;
      for (const std::string& name : aMembers) {
        VxServerLink link(VxRefClientConfig(setup.Port()));
        ASSERT_EQ(VxRefRegisterAndSignIn(link, setup.MailDropFolder(), name, EmailOf(name), kPassword), 0) << name;
        if (name != "ann") continue;
        const VxJson shared = link.UploadCommunitySong(VxRefDiscoveryShare(5000, "Held", VxRefTitledSongFile("Held")));
        ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
        mSong = shared["new_id"].get<std::int64_t>();
      }
      setup.Stop();
    }
    const int processes = VxRefTestsOnPostgres() ? aProcesses : 1;
    for (int p = 0; p < processes; ++p) {
      mServers.push_back(std::make_unique<VxRefServerProcess>(mData.Path()));
      ASSERT_TRUE(mServers.back()->Started()) << mServers.back()->Output();
    }
  }

  // A client of the process that aClient falls to, signed in as aName unless it is "".
  std::unique_ptr<VxServerLink> Client(int aClient, const std::string& aName = "") {
    const VxRefServerProcess& server = *mServers[static_cast<std::size_t>(aClient) % mServers.size()];
    auto link = std::make_unique<VxServerLink>(server.ClientConfig());
    if (!aName.empty()) {
      EXPECT_EQ(StatusOf(link->LogIn(UserIdOfName(aName), kPassword)), 0) << aName;
    }
    return link;
  }

  // The code of the newest mail to aAddress, once the processes' mail sender has written it.
  std::string MailedCode(const std::string& aAddress) const {
    const std::string folder = (std::filesystem::path(mData.Path()) / VX_REF_MAILDROP_DIR).string();
    std::string code;
    VxRefWaitUntil([&] { return !(code = VxRefMailedCode(folder, aAddress)).empty(); });
    return code;
  }

  std::int64_t Number(const std::string& aSql) const { return VxRefQueryNumber(mData.Path(), aSql); }

  // Changes the database beside the processes: aPostgres on PostgreSQL, aSqlite on the SQLite file.
  void Change(const std::string& aPostgres, const std::string& aSqlite) const {
    if (VxRefTestsOnPostgres()) {
      VxRefPgConnection(VxRefTestDatabase(mData.Path())).Exec(aPostgres);
      return;
    }
    sqlite3* db = nullptr;
    const std::string path = (std::filesystem::path(mData.Path()) / VX_REF_DATABASE_FILE).string();
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    const int done = sqlite3_exec(db, aSqlite.c_str(), nullptr, nullptr, &error);
    const std::string reason = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(done, SQLITE_OK) << reason;
  }

  VxRefScratch mData{"vxrefserver-writes"};
  std::int64_t mSong = 0;
  std::vector<std::unique_ptr<VxRefServerProcess>> mServers;
};

// Reads the information of the song aSong over aReaders in turn, one read after the other, from its
// making until Stop: the longest that one read took, and how many were not answered 0.
class SongReadsMeanwhile {
 public:
  SongReadsMeanwhile(const std::vector<std::unique_ptr<VxServerLink>>& aReaders, std::int64_t aSong)
      : mReading([this, &aReaders, aSong] {
          for (std::size_t r = 0; !mStopped; ++r) {
            const Clock::time_point sent = Clock::now();
            const VxJson info = aReaders[r % aReaders.size()]->FetchSongInfo(1, aSong);
            mSlowest = std::max(mSlowest, Clock::now() - sent);
            if (StatusOf(info) != 0) ++mFailed;
          }
        }) {}
  ~SongReadsMeanwhile() { Stop(); }
  SongReadsMeanwhile(const SongReadsMeanwhile&) = delete;
  SongReadsMeanwhile& operator=(const SongReadsMeanwhile&) = delete;
  // Ends the reads once the one under way is answered; Slowest and Failed are theirs from then on.
  void Stop() {
    mStopped = true;
    if (mReading.joinable()) mReading.join();
  }
  Clock::duration Slowest() const { return mSlowest; }
  std::int64_t Failed() const { return mFailed; }

 private:
  std::atomic<bool> mStopped{false};
  Clock::duration mSlowest{};
  std::int64_t mFailed = 0;
  std::thread mReading;  // the last member: it starts once the others are made
};

// Sends aRequest over aClients in turn, one request after the other, from its making until Stop: the
// longest that one took to be answered, and how many were not answered 0.
class AnsweredMeanwhile {
 public:
  AnsweredMeanwhile(const std::vector<std::unique_ptr<VxServerLink>>& aClients,
                    std::function<VxJson(VxServerLink&)> aRequest)
      : mRequest(std::move(aRequest)), mSending([this, &aClients] {
          for (std::size_t c = 0; !mStopped; ++c) {
            const Clock::time_point sent = Clock::now();
            const VxJson answer = mRequest(*aClients[c % aClients.size()]);
            mSlowest = std::max(mSlowest, Clock::now() - sent);
            if (StatusOf(answer) != 0) ++mFailed;
          }
        }) {}
  ~AnsweredMeanwhile() { Stop(); }
  AnsweredMeanwhile(const AnsweredMeanwhile&) = delete;
  AnsweredMeanwhile& operator=(const AnsweredMeanwhile&) = delete;
  // Ends the requests once the one under way is answered; Slowest and Failed are theirs from then on.
  void Stop() {
    mStopped = true;
    if (mSending.joinable()) mSending.join();
  }
  Clock::duration Slowest() const { return mSlowest; }
  std::int64_t Failed() const { return mFailed; }

 private:
  std::function<VxJson(VxServerLink&)> mRequest;
  std::atomic<bool> mStopped{false};
  Clock::duration mSlowest{};
  std::int64_t mFailed = 0;
  std::thread mSending;  // the last member: it starts once the others are made
};

}  // namespace

TEST_F(RefProcessWritesTest, RacingGuessesOfACodeStayWithinItsLimits) {
  constexpr int kGuessers = 32;
  constexpr int kRounds = 2;
  constexpr int kRightOne = 13;  // the client that sends the right code, in the bursts that have one
  const int attemptsAllowed = kProgramDefaults.mCodeAttempts;
  ASSERT_LT(attemptsAllowed, kGuessers - 1);
  ASSERT_LE(attemptsAllowed, kProgramDefaults.mCodeFailuresAllowed);
  // The accounts whose recovery codes are guessed, one for each burst of each case of recovery.
  std::vector<std::string> members;
  members.reserve(4 * kRounds);
  for (int i = 0; i < 4 * kRounds; ++i) members.push_back("lost" + std::to_string(i));
  std::size_t nextMember = 0;
  Start(members);
  // The code rows' moments of acceptance, with the wrong tries counted on the code by then (written by
  // the database, whose order of the changes is the one that counts).
  Change(
      "CREATE TABLE code_acceptances (purpose TEXT NOT NULL, user_id BIGINT NOT NULL, attempts BIGINT NOT NULL); "
      "CREATE FUNCTION note_code_acceptance() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "INSERT INTO code_acceptances VALUES (OLD.purpose, OLD.user_id, OLD.attempts); RETURN NEW; END $$; "
      "CREATE TRIGGER code_acceptance AFTER UPDATE ON codes FOR EACH ROW "
      "WHEN (NEW.verified = 1 AND OLD.verified = 0) EXECUTE FUNCTION note_code_acceptance()",
      "CREATE TABLE code_acceptances (purpose TEXT NOT NULL, user_id INTEGER NOT NULL, attempts INTEGER NOT NULL); "
      "CREATE TRIGGER code_acceptance AFTER UPDATE OF verified ON codes FOR EACH ROW "
      "WHEN NEW.verified = 1 AND OLD.verified = 0 BEGIN "
      "INSERT INTO code_acceptances VALUES (OLD.purpose, OLD.user_id, OLD.attempts); END");

  struct Case {
    const char* mWhat;
    const char* mPurpose;
    bool mExistingAccount;  // a recovery: the account of the burst; else a name not registered yet
    bool mUsesUp;           // the right code is used up by the write it allows
    std::function<VxJson(VxServerLink&, const std::string&)> mMail;  // the name; its address is EmailOf
    std::function<VxJson(VxServerLink&, const std::string&, const std::string&)> mGuess;  // the name, the code
  };
  const std::vector<Case> cases = {
      {"verify_code", "verify", false, false,
       [](VxServerLink& aLink, const std::string& aName) {
         return aLink.RequestEmailVerification(aName, EmailOf(aName));
       },
       [](VxServerLink& aLink, const std::string& aName, const std::string& aCode) {
         return aLink.CheckVerificationCode(aName, EmailOf(aName), aCode);
       }},
      {"verify_reccode", "recover", true, false,
       [](VxServerLink& aLink, const std::string& aName) { return aLink.RequestRecoveryCode(aName, EmailOf(aName)); },
       [](VxServerLink& aLink, const std::string& aName, const std::string& aCode) {
         return aLink.CheckRecoveryCode(aName, EmailOf(aName), aCode);
       }},
      {"pass_recover", "recover", true, true,
       [](VxServerLink& aLink, const std::string& aName) { return aLink.RequestRecoveryCode(aName, EmailOf(aName)); },
       [](VxServerLink& aLink, const std::string& aName, const std::string& aCode) {
         return aLink.ResetPassword(aName, "new", EmailOf(aName), aCode);
       }},
      {"register", "verify", false, true,
       [](VxServerLink& aLink, const std::string& aName) {
         return aLink.RequestEmailVerification(aName, EmailOf(aName));
       },
       [](VxServerLink& aLink, const std::string& aName, const std::string& aCode) {
         return aLink.RegisterAccount(aName, kPassword, EmailOf(aName), aCode, aName, "", "");
       }},
  };
  for (const Case& c : cases) {
    for (int burst = 0; burst < 2 * kRounds; ++burst) {
      const bool withRightCode = burst % 2 == 1;
      const std::string name =
          c.mExistingAccount ? members.at(nextMember++) : c.mWhat + std::string("_") + std::to_string(burst);
      SCOPED_TRACE(std::string(c.mWhat) + ", burst " + std::to_string(burst) +
                   (withRightCode ? " with the right code" : " of wrong codes"));
      const std::int64_t user = UserIdOfName(name);
      ASSERT_EQ(StatusOf(c.mMail(*Client(burst), name)), 0);
      const std::string code = MailedCode(EmailOf(name));
      ASSERT_EQ(code.size(), 6u);
      std::vector<std::unique_ptr<VxServerLink>> guessers;
      guessers.reserve(kGuessers);
      for (int g = 0; g < kGuessers; ++g) guessers.push_back(Client(g));
      const std::vector<VxJson> answers = VxRefRace(guessers, [&](VxServerLink& aLink, int aGuesser) {
        if (withRightCode && aGuesser == kRightOne) return c.mGuess(aLink, name, code);
        char wrong[8];
        std::snprintf(wrong, sizeof wrong, "%06d", (std::stoi(code) + 1 + aGuesser) % 1000000);
        return c.mGuess(aLink, name, wrong);
      });

      bool rightAccepted = false;
      for (int g = 0; g < kGuessers; ++g) {
        const VxJson& answer = answers[static_cast<std::size_t>(g)];
        if (withRightCode && g == kRightOne) {
          rightAccepted = StatusOf(answer) == VX_REF_OK;
          if (!rightAccepted) {
            EXPECT_EQ(StatusOf(answer), VX_REF_CODE_WRONG) << JsonPayloadText(answer);
          }
        } else {
          EXPECT_EQ(StatusOf(answer), VX_REF_CODE_WRONG) << JsonPayloadText(answer);
        }
      }
      // The code took the wrong tries it allows and no more, and the counters of its account and
      // address took each of those tries once. (A registration or a recovery that passed used the
      // code up: from then on no try was counted.)
      const std::string ofCode =
          " FROM codes WHERE purpose = '" + std::string(c.mPurpose) + "' AND user_id = " + std::to_string(user);
      const bool codeUsedUp = rightAccepted && c.mUsesUp;
      const std::int64_t attempts = Number("SELECT COALESCE(MAX(attempts), 0)" + ofCode);
      if (codeUsedUp) {
        EXPECT_EQ(Number("SELECT COUNT(*)" + ofCode), 0);
      } else {
        EXPECT_EQ(attempts, attemptsAllowed);
      }
      for (const std::string& subject :
           {VxRefAccountSubject(user), VxRefAddressSubject(VxRefEmailKey(EmailOf(name)))}) {
        const std::int64_t counted = Number(
            "SELECT COALESCE(MAX(count), 0) FROM counters WHERE scope = 'code_wrong' AND subject = '" + subject + "'");
        EXPECT_LE(counted, attemptsAllowed) << subject;
        if (!codeUsedUp) {
          EXPECT_EQ(counted, attempts) << subject;
        }
      }
      // Whenever the code was taken as right, fewer wrong tries than it allows had been counted on it.
      const std::string acceptances = " FROM code_acceptances WHERE purpose = '" + std::string(c.mPurpose) +
                                      "' AND user_id = " + std::to_string(user);
      EXPECT_EQ(Number("SELECT COUNT(*)" + acceptances + " AND attempts >= " + std::to_string(attemptsAllowed)), 0);
      if (rightAccepted || !withRightCode) {
        EXPECT_EQ(Number("SELECT COUNT(*)" + acceptances), rightAccepted ? 1 : 0);
      }
    }
  }
}

// Wrong codes sent at once to the codes of one account, each mailed to an address of its own, over the
// processes: no more codes are compared than the account's limit of wrong ones (counted across its
// codes) allows. On PostgreSQL the first try of one code is sent first and held a moment inside its
// unit after its code was compared (a trigger of the test), while the others run: a check that met no
// counter of the account yet must not compare its code beside those that count meanwhile.
TEST_F(RefProcessWritesTest, WrongCodesAtOnceAcrossAnAccountsCodesStayWithinItsLimit) {
  constexpr int kGuessers = 64;
  const int codesMailed = kProgramDefaults.mCodeIssuesAllowed;  // the most an account gets in the window
  const int limit = kProgramDefaults.mCodeFailuresAllowed;
  ASSERT_GT(codesMailed * kProgramDefaults.mCodeAttempts, limit);
  Start({});
  const std::string name = "coder";
  const std::int64_t user = UserIdOfName(name);
  std::vector<std::string> addresses;
  std::vector<std::string> codes;
  for (int a = 0; a < codesMailed; ++a) {
    addresses.push_back(name + std::to_string(a) + "@example.org");
    ASSERT_EQ(StatusOf(Client(a)->RequestEmailVerification(name, addresses.back())), 0);
    codes.push_back(MailedCode(addresses.back()));
    ASSERT_EQ(codes.back().size(), 6u);
  }
  const auto guess = [&](VxServerLink& aLink, int aAddress, int aTry) {
    char wrong[8];
    std::snprintf(wrong, sizeof wrong, "%06d",
                  (std::stoi(codes[static_cast<std::size_t>(aAddress)]) + 1 + aTry) % 1000000);
    return aLink.CheckVerificationCode(name, addresses[static_cast<std::size_t>(aAddress)], wrong);
  };
  if (VxRefTestsOnPostgres()) {
    Change(
        "CREATE FUNCTION slow_first_try() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(2); "
        "RETURN NEW; END $$; CREATE TRIGGER slow_first_try BEFORE UPDATE OF attempts ON codes FOR EACH ROW "
        "WHEN (OLD.email_key = '" +
            VxRefEmailKey(addresses[0]) + "' AND OLD.attempts = 0) EXECUTE FUNCTION slow_first_try()",
        "");
  }
  std::future<VxJson> first = std::async(std::launch::async, [&] { return guess(*Client(0), 0, 0); });
  if (VxRefTestsOnPostgres()) {
    EXPECT_TRUE(VxRefWaitUntil([&] {
      return Number(
                 "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND "
                 "datname = current_database()") > 0;
    })) << "the first try does not reach its code";
  }
  std::vector<std::unique_ptr<VxServerLink>> guessers;
  guessers.reserve(kGuessers);
  for (int g = 0; g < kGuessers; ++g) guessers.push_back(Client(g));
  std::vector<VxJson> answers = VxRefRace(guessers, [&](VxServerLink& aLink, int aGuesser) {
    return guess(aLink, aGuesser % codesMailed, 1 + aGuesser / codesMailed);
  });
  answers.push_back(first.get());
  for (const VxJson& answer : answers) {
    if (StatusOf(answer) == VX_REF_CODE_WRONG) continue;
    EXPECT_EQ(StatusOf(answer), VX_REF_TRY_LATER) << JsonPayloadText(answer);
    EXPECT_EQ(answer.value("message", std::string()).rfind("too many wrong codes", 0), 0u) << JsonPayloadText(answer);
  }
  const std::string ofAccount = " WHERE purpose = 'verify' AND user_id = " + std::to_string(user);
  EXPECT_EQ(Number("SELECT SUM(attempts) FROM codes" + ofAccount), limit) << "codes compared";
  EXPECT_EQ(
      Number("SELECT count FROM counters WHERE scope = 'code_wrong' AND subject = '" + VxRefAccountSubject(user) + "'"),
      limit);
}

TEST_F(RefProcessWritesTest, AnAddressChangeRacingARegistrationOfThatAddressLeavesItToOne) {
  Start({"carol"});
  const std::int64_t carol = UserIdOfName("carol");
  struct Case {
    const char* mWhat;
    bool mChangeHeldUp;  // the change waits for its code's row, which the test holds, until the
                         // registration committed (PostgreSQL)
  };
  const std::vector<Case> cases = {{"the registration commits while the change waits for its code", true},
                                   {"both at once", false},
                                   {"both at once again", false}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    if (c.mChangeHeldUp && !VxRefTestsOnPostgres()) continue;  // one writer at a time on SQLite
    const std::string newcomer = "newcomer" + std::to_string(round);
    const std::string address = "shared" + std::to_string(round++) + "@example.org";
    std::unique_ptr<VxServerLink> changer = Client(0, "carol");
    std::unique_ptr<VxServerLink> registrar = Client(1);
    ASSERT_EQ(StatusOf(changer->RequestEmailVerification("carol", address)), 0);
    const std::string changeCode = MailedCode(address);
    ASSERT_EQ(StatusOf(registrar->RequestEmailVerification(newcomer, address)), 0);
    std::string registrationCode;
    ASSERT_TRUE(VxRefWaitUntil([&] {
      registrationCode = MailedCode(address);
      return !registrationCode.empty() && registrationCode != changeCode;
    })) << "two mails of the same code";

    VxJson change, registration;
    if (c.mChangeHeldUp) {
      VxRefPgConnection holder(VxRefTestDatabase(mData.Path()));
      holder.Exec("BEGIN; SELECT id FROM codes WHERE user_id = " + std::to_string(carol) + " FOR UPDATE");
      std::future<VxJson> changed =
          std::async(std::launch::async, [&] { return changer->ChangeEmail("carol", address, changeCode); });
      // The change has read that no account holds the address and waits for its code.
      EXPECT_TRUE(VxRefWaitUntil([&] {
        return Number(
                   "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                   "wait_event_type = 'Lock'") > 0;
      }));
      registration = registrar->RegisterAccount(newcomer, kPassword, address, registrationCode, newcomer, "", "");
      holder.Exec("ROLLBACK");
      change = changed.get();
      EXPECT_EQ(StatusOf(registration), VX_REF_OK) << JsonPayloadText(registration);
      EXPECT_EQ(StatusOf(change), VX_REF_ADDRESS_TAKEN) << JsonPayloadText(change);
    } else {
      std::vector<std::unique_ptr<VxServerLink>> racers;
      racers.push_back(std::move(changer));
      racers.push_back(std::move(registrar));
      const std::vector<VxJson> answers = VxRefRace(racers, [&](VxServerLink& aLink, int aRacer) {
        return aRacer == 0 ? aLink.ChangeEmail("carol", address, changeCode)
                           : aLink.RegisterAccount(newcomer, kPassword, address, registrationCode, newcomer, "", "");
      });
      change = answers[0];
      registration = answers[1];
      EXPECT_EQ(VxRefStatusCounts(answers), (std::map<std::int64_t, int>{{VX_REF_OK, 1}, {VX_REF_ADDRESS_TAKEN, 1}}))
          << JsonPayloadText(change) << " " << JsonPayloadText(registration);
    }
    // The address belongs to the one that was answered 0.
    const std::int64_t owner = StatusOf(change) == VX_REF_OK ? carol : UserIdOfName(newcomer);
    const std::string ofAddress = " FROM users WHERE email_key = '" + VxRefEmailKey(address) + "'";
    EXPECT_EQ(Number("SELECT COUNT(*)" + ofAddress), 1);
    EXPECT_EQ(Number("SELECT id" + ofAddress), owner);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM users WHERE id = " + std::to_string(UserIdOfName(newcomer))),
              StatusOf(registration) == VX_REF_OK ? 1 : 0);
  }
}

TEST_F(RefProcessWritesTest, AStormOfFollowsKeepsEveryFollowerCountToItsRows) {
  constexpr int kFans = 32;
  constexpr int kOthersFollowed = 4;
  std::vector<std::string> members = {"ann"};
  for (int f = 0; f < kFans; ++f) members.push_back("fan" + std::to_string(f));
  Start(members);
  const auto fan = [](int aFan) { return UserIdOfName("fan" + std::to_string(aFan % kFans)); };
  // Two clients of each fan, which send the same follows at once.
  std::vector<std::unique_ptr<VxServerLink>> clients;
  clients.reserve(2 * kFans);
  for (int c = 0; c < 2 * kFans; ++c) clients.push_back(Client(c, "fan" + std::to_string(c / 2)));

  // Every fan follows ann and the next fans.
  const std::vector<VxJson> follows = VxRefRace(clients, [&](VxServerLink& aLink, int aClient) {
    VxJson answers = VxJson::array();
    answers.push_back(aLink.FollowUser(UserIdOfName("ann"), 0));
    for (int k = 1; k <= kOthersFollowed; ++k) answers.push_back(aLink.FollowUser(fan(aClient / 2 + k), 0));
    return answers;
  });
  // One of a fan's two clients made each follow.
  std::map<std::int64_t, int> statuses;
  std::vector<int> made(static_cast<std::size_t>(kFans) * (kOthersFollowed + 1), 0);
  for (int c = 0; c < 2 * kFans; ++c) {
    for (std::size_t k = 0; k < follows[static_cast<std::size_t>(c)].size(); ++k) {
      const VxJson& answer = follows[static_cast<std::size_t>(c)][k];
      ++statuses[StatusOf(answer)];
      if (answer.value("followed", false)) ++made[static_cast<std::size_t>(c / 2) * (kOthersFollowed + 1) + k];
    }
  }
  EXPECT_EQ(statuses, (std::map<std::int64_t, int>{{VX_REF_OK, 2 * kFans * (kOthersFollowed + 1)}}));
  EXPECT_EQ(std::count(made.begin(), made.end(), 1), static_cast<std::ptrdiff_t>(made.size()));
  const char* kCountsOffTheirRows =
      "SELECT COUNT(*) FROM users u WHERE followers <> (SELECT COUNT(*) FROM follows f WHERE f.followed_id = u.id)";
  EXPECT_EQ(Number(kCountsOffTheirRows), 0);
  EXPECT_EQ(Number("SELECT followers FROM users WHERE id = " + std::to_string(UserIdOfName("ann"))), kFans);

  // At once: the first client of each fan unfollows ann and the next fan, the second follows one more.
  const std::vector<VxJson> changes = VxRefRace(clients, [&](VxServerLink& aLink, int aClient) {
    VxJson answers = VxJson::array();
    if (aClient % 2 == 0) {
      answers.push_back(aLink.UnfollowUser(UserIdOfName("ann")));
      answers.push_back(aLink.UnfollowUser(fan(aClient / 2 + 1)));
    } else {
      answers.push_back(aLink.FollowUser(fan(aClient / 2 + kOthersFollowed + 1), 0));
    }
    return answers;
  });
  statuses.clear();
  for (const VxJson& answers : changes) {
    for (const VxJson& answer : answers) ++statuses[StatusOf(answer)];
  }
  EXPECT_EQ(statuses, (std::map<std::int64_t, int>{{VX_REF_OK, 3 * kFans}}));
  EXPECT_EQ(Number(kCountsOffTheirRows), 0);
  EXPECT_EQ(Number("SELECT followers FROM users WHERE id = " + std::to_string(UserIdOfName("ann"))), 0);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM follows"), kFans * kOthersFollowed);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM users WHERE followers = " + std::to_string(kOthersFollowed)), kFans);
}

TEST_F(RefProcessWritesTest, WritesOfASongWhoseRowAnotherSessionHoldsAreAnsweredBusyWithinTheirBound) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a row held by a session of PostgreSQL";
  constexpr int kWriters = 16;
  std::vector<std::string> members = {"ann"};
  for (int w = 0; w < kWriters; ++w) members.push_back("writer" + std::to_string(w));
  Start(members);
  const std::int64_t ann = UserIdOfName("ann");
  std::vector<std::unique_ptr<VxServerLink>> writers;
  writers.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w) writers.push_back(Client(w, "writer" + std::to_string(w)));
  // Even writers like the song, odd ones comment on it.
  const auto write = [&](VxServerLink& aLink, int aWriter) {
    return aWriter % 2 == 0 ? aLink.SendLike(1, mSong, 0, 0, ann)
                            : aLink.PostComment(1, mSong, ann, "held " + std::to_string(aWriter));
  };
  // A write may wait for rows for the time of its tries; its answer comes within a moment of that.
  const auto bound = VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3);

  VxRefPgConnection holder(VxRefTestDatabase(mData.Path()));
  holder.Exec("BEGIN; SELECT id FROM songs WHERE type = 1 AND id = " + std::to_string(mSong) + " FOR UPDATE");
  std::vector<Clock::duration> took;
  std::future<std::vector<VxJson>> raced =
      std::async(std::launch::async, [&] { return VxRefTimedRace(writers, write, took); });
  // The row is let go once every write was answered, or long after their bound.
  raced.wait_for(bound + std::chrono::seconds(10));
  holder.Exec("ROLLBACK");
  const std::vector<VxJson> answers = raced.get();
  for (int w = 0; w < kWriters; ++w) {
    const VxJson& answer = answers[static_cast<std::size_t>(w)];
    SCOPED_TRACE("writer " + std::to_string(w));
    EXPECT_EQ(StatusOf(answer), VX_REF_TRY_LATER) << JsonPayloadText(answer);
    EXPECT_GE(answer.value("retry_after", std::int64_t{0}), 1);
    EXPECT_TRUE(answer.value("message", std::string()).starts_with("the server is busy")) << JsonPayloadText(answer);
    EXPECT_LE(took[static_cast<std::size_t>(w)], bound);
  }
  // Nothing of them was stored: no like, comment, commenter, counted comment, feed entry or counter.
  const std::string ofSong = " FROM songs WHERE type = 1 AND id = " + std::to_string(mSong);
  EXPECT_EQ(Number("SELECT likes + comments + commenters" + ofSong), 0);
  for (const char* table : {"likes", "comments", "commenters", "notifications", "score_log"}) {
    EXPECT_EQ(Number(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
  }
  EXPECT_EQ(Number("SELECT COUNT(*) FROM counters WHERE scope LIKE 'comment%'"), 0);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM activity WHERE comment_id IS NOT NULL"), 0);

  // With the row free, the same writes go through.
  const VxJson liked = write(*writers[0], 0);
  const VxJson commented = write(*writers[1], 1);
  EXPECT_EQ(StatusOf(liked), VX_REF_OK) << JsonPayloadText(liked);
  EXPECT_EQ(StatusOf(commented), VX_REF_OK) << JsonPayloadText(commented);
  EXPECT_EQ(Number("SELECT likes" + ofSong), 1);
  EXPECT_EQ(Number("SELECT comments" + ofSong), 1);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM likes"), 1);
}

TEST_F(RefProcessWritesTest, EveryWriteOfMembersWhoWriteAHeldSongSeveralTimesAtOnceIsAnsweredWithinItsBound) {
  // Each member likes the song and comments on it several times at once, over three processes
  // (PostgreSQL, whose song row another session holds) or on the one process of an SQLite file whose
  // write lock another process holds. A member's comments wait for each other (at the member's
  // counters, or for the writer's turn) before they wait for the song: a comment that waited for its
  // member's other comment and then for the song as long again would be answered after twice its
  // bound. More writes at once than the processes have workers (64 each), so that the reads of another
  // member's song meanwhile wait for a worker too; an SQLite process takes fewer of them (its
  // connections of one address are bounded at 128).
  const int members = VxRefTestsOnPostgres() ? 40 : 20;
  constexpr int kCommentsEach = 4;
  constexpr int kWritesEach = kCommentsEach + 1;
  std::vector<std::string> names = {"ann", "bea"};
  for (int m = 0; m < members; ++m) names.push_back("member" + std::to_string(m));
  Start(names, 3);
  const std::int64_t ann = UserIdOfName("ann");
  std::int64_t beasSong = 0;
  {
    const VxJson shared =
        Client(1, "bea")->UploadCommunitySong(VxRefDiscoveryShare(6000, "Free", VxRefTitledSongFile("Free")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    beasSong = shared["new_id"].get<std::int64_t>();
  }
  const int writes = members * kWritesEach;
  std::vector<std::unique_ptr<VxServerLink>> writers;
  writers.reserve(static_cast<std::size_t>(writes));
  for (int w = 0; w < writes; ++w) writers.push_back(Client(w, "member" + std::to_string(w / kWritesEach)));
  std::vector<std::unique_ptr<VxServerLink>> readers;  // one of each process
  for (std::size_t r = 0; r < mServers.size(); ++r) readers.push_back(Client(static_cast<int>(r), "bea"));
  // The first write of each member likes the song, the others comment on it.
  const auto write = [&](VxServerLink& aLink, int aWriter) {
    return aWriter % kWritesEach == 0 ? aLink.SendLike(1, mSong, 0, 0, ann)
                                      : aLink.PostComment(1, mSong, ann, "held " + std::to_string(aWriter));
  };
  // Every write, and every read while they wait, is answered within the bound of its writes from its
  // sending, and a moment.
  const auto bound = VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3);

  VxRefHeldForWrites held(mData.Path(),
                          "SELECT id FROM songs WHERE type = 1 AND id = " + std::to_string(mSong) + " FOR UPDATE");
  ASSERT_TRUE(held.Holds());
  SongReadsMeanwhile reads(readers, beasSong);
  std::vector<Clock::duration> took;
  std::future<std::vector<VxJson>> raced =
      std::async(std::launch::async, [&] { return VxRefTimedRace(writers, write, took); });
  // The lock is let go once every write was answered, or long after their bound.
  raced.wait_for(bound + std::chrono::seconds(10));
  reads.Stop();
  held.Release();
  const std::vector<VxJson> answers = raced.get();
  for (std::size_t w = 0; w < writers.size(); ++w) {
    SCOPED_TRACE("writer " + std::to_string(w));
    const VxJson& answer = answers[w];
    EXPECT_EQ(StatusOf(answer), VX_REF_TRY_LATER) << JsonPayloadText(answer);
    EXPECT_TRUE(answer.value("message", std::string()).starts_with("the server is busy")) << JsonPayloadText(answer);
    EXPECT_LE(took[w], bound);
  }
  EXPECT_LE(reads.Slowest(), bound);
  EXPECT_EQ(reads.Failed(), 0);
  // Nothing of them was stored: no like, comment, commenter, counted comment, feed entry or score.
  const std::string ofSong = " FROM songs WHERE type = 1 AND id = " + std::to_string(mSong);
  EXPECT_EQ(Number("SELECT likes + comments + commenters" + ofSong), 0);
  for (const char* table : {"likes", "comments", "commenters", "notifications"}) {
    EXPECT_EQ(Number(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
  }
  if (VxRefTestsOnPostgres()) {
    EXPECT_EQ(Number("SELECT COUNT(*) FROM score_log"), 0);
  }
  EXPECT_EQ(Number("SELECT COUNT(*) FROM counters WHERE scope LIKE 'comment%'"), 0);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM activity WHERE comment_id IS NOT NULL"), 0);

  // With the song free, a member's like and comment go through.
  EXPECT_EQ(StatusOf(write(*writers[0], 0)), VX_REF_OK);
  EXPECT_EQ(StatusOf(write(*writers[1], 1)), VX_REF_OK);
  EXPECT_EQ(Number("SELECT likes + comments" + ofSong), 2);
}

TEST_F(RefProcessWritesTest, EveryWriteOfAnSqliteFileWhoseWriteLockAnotherProcessHoldsIsAnsweredBusy) {
  VX_REF_SQLITE_ONLY();
  // Another process (an operator's sqlite3, a backup) holds the file's write lock: every request that
  // writes, sent at once, is answered busy within the bound of its writes from its sending, with nothing
  // of it stored, and goes through once the lock is free. Each case has a member of its own, so that the
  // cases change nothing of each other.
  struct Case {
    const char* mWhat;
    const char* mMember;  // who sends it (signed in before the lock, but for the log-in)
    std::function<VxJson(VxServerLink&)> mWrite;
    const char* mStored;   // a count of what it stores, with the member's id after it
    std::int64_t mChange;  // of that count once it went through
  };
  const std::int64_t ann = UserIdOfName("ann");
  const std::vector<Case> cases = {
      {"log-in", "lou", [](VxServerLink& aLink) { return aLink.LogIn(UserIdOfName("lou"), kPassword); },
       "SELECT COUNT(*) FROM sessions WHERE user_id = ", 1},
      {"profile", "pia", [](VxServerLink& aLink) { return aLink.UploadProfile(UserIdOfName("pia"), "Renamed", "bio"); },
       "SELECT COUNT(*) FROM users WHERE display_name = 'Renamed' AND id = ", 1},
      {"upload", "sue",
       [](VxServerLink& aLink) {
         return aLink.UploadCommunitySong(VxRefDiscoveryShare(8000, "Locked", VxRefTitledSongFile("Locked")));
       },
       "SELECT COUNT(*) FROM songs WHERE user_id = ", 1},
      {"edit", "ann",
       [&](VxServerLink& aLink) {
         return aLink.EditCommunitySong(VxJson{{"type", 1},
                                               {"upload_id", mSong},
                                               {"artist", "Artist"},
                                               {"title", "Renamed"},
                                               {"cover", "1"},
                                               {"description", "edited"},
                                               {"genre", 5}});
       },
       "SELECT COUNT(*) FROM songs WHERE title = 'Renamed' AND user_id = ", 1},
      {"like", "lee", [&](VxServerLink& aLink) { return aLink.SendLike(1, mSong, 0, 0, ann); },
       "SELECT COUNT(*) FROM likes WHERE user_id = ", 1},
      {"comment", "cal", [&](VxServerLink& aLink) { return aLink.PostComment(1, mSong, ann, "locked"); },
       "SELECT COUNT(*) FROM comments WHERE user_id = ", 1},
      {"play", "pat",
       [&](VxServerLink& aLink) {
         return aLink.SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", mSong}});
       },
       "SELECT COUNT(*) FROM plays WHERE user_id = ", 1},
      {"follow", "fay", [&](VxServerLink& aLink) { return aLink.FollowUser(ann, 0); },
       "SELECT COUNT(*) FROM follows WHERE follower_id = ", 1},
      // uma follows ann before the lock.
      {"unfollow", "uma", [&](VxServerLink& aLink) { return aLink.UnfollowUser(ann); },
       "SELECT COUNT(*) FROM follows WHERE follower_id = ", -1},
      // ann follows cid before the lock: cid's one notification.
      {"clearing notifications", "cid", [](VxServerLink& aLink) { return aLink.ClearNotifications(); },
       "SELECT COUNT(*) FROM notifications WHERE user_id = ", -1},
  };
  std::vector<std::string> names;
  names.reserve(cases.size());
  for (const Case& c : cases) names.push_back(c.mMember);
  Start(names);
  ASSERT_EQ(StatusOf(Client(0, "uma")->FollowUser(ann, 0)), 0);
  ASSERT_EQ(StatusOf(Client(0, "ann")->FollowUser(UserIdOfName("cid"), 0)), 0);
  const auto stored = [&](const Case& aCase) {
    return Number(aCase.mStored + std::to_string(UserIdOfName(aCase.mMember)));
  };
  std::vector<std::unique_ptr<VxServerLink>> clients;
  std::vector<std::int64_t> before;
  clients.reserve(cases.size());
  before.reserve(cases.size());
  for (const Case& c : cases) {
    clients.push_back(Client(0, std::string(c.mWhat) == "log-in" ? "" : c.mMember));
    before.push_back(stored(c));
  }
  const auto bound = VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3);

  VxRefHeldForWrites held(mData.Path(), "");
  ASSERT_TRUE(held.Holds());
  std::vector<Clock::duration> took;
  std::future<std::vector<VxJson>> raced = std::async(std::launch::async, [&] {
    return VxRefTimedRace(
        clients, [&](VxServerLink& aLink, int aCase) { return cases[aCase].mWrite(aLink); }, took);
  });
  // The lock is let go once every write was answered, or long after their bound.
  raced.wait_for(bound + std::chrono::seconds(10));
  held.Release();
  const std::vector<VxJson> answers = raced.get();
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cases[c].mWhat);
    EXPECT_EQ(StatusOf(answers[c]), VX_REF_TRY_LATER) << JsonPayloadText(answers[c]);
    EXPECT_TRUE(answers[c].value("message", std::string()).starts_with("the server is busy"))
        << JsonPayloadText(answers[c]);
    EXPECT_LE(took[c], bound);
    EXPECT_EQ(stored(cases[c]), before[c]);
  }

  // With the lock free, each goes through.
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cases[c].mWhat);
    const VxJson answer = cases[c].mWrite(*clients[c]);
    EXPECT_EQ(StatusOf(answer), VX_REF_OK) << JsonPayloadText(answer);
    EXPECT_EQ(stored(cases[c]), before[c] + cases[c].mChange);
  }
}

TEST_F(RefProcessWritesTest, WritesOfTheSongsOfAMemberWhoseRowAnotherSessionHoldsAreAnsweredAtOnce) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a row held by a session of PostgreSQL";
  // More likes at once than the three processes have workers (64 each): a like that waited for the
  // member's row would hold every worker.
  constexpr int kSongs = 8;
  constexpr int kLikers = 32;
  constexpr int kLikes = kSongs * kLikers;
  constexpr int kCommenters = 16;
  constexpr int kPlayers = 16;
  constexpr int kFollowers = 8;  // of ann (whose row is held) and of bea each
  std::vector<std::string> members = {"ann", "bea"};
  for (int l = 0; l < kLikers; ++l) members.push_back("liker" + std::to_string(l));
  Start(members, 3);
  const std::int64_t ann = UserIdOfName("ann");
  const std::int64_t bea = UserIdOfName("bea");
  const auto liker = [](int aLiker) { return "liker" + std::to_string(aLiker % kLikers); };
  std::vector<std::int64_t> songs = {mSong};
  {
    const std::unique_ptr<VxServerLink> annLink = Client(0, "ann");
    for (int k = 1; k < kSongs; ++k) {
      const std::string title = "Held " + std::to_string(k);
      const VxJson shared =
          annLink->UploadCommunitySong(VxRefDiscoveryShare(5000 + k, title, VxRefTitledSongFile(title)));
      ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
      songs.push_back(shared["new_id"].get<std::int64_t>());
    }
  }
  std::int64_t beasSong = 0;
  {
    const VxJson shared =
        Client(1, "bea")->UploadCommunitySong(VxRefDiscoveryShare(6000, "Free", VxRefTitledSongFile("Free")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    beasSong = shared["new_id"].get<std::int64_t>();
  }
  // The writers, by their place among the clients: likes of each of ann's songs, comments on them, plays
  // of ann's first song and of bea's, follows of ann and of bea.
  enum class Role { Like, Comment, Play, FollowAnn, FollowBea };
  struct Writer {
    Role mRole;
    int mOf;  // the liker, commenter, player or follower
  };
  std::vector<Writer> roles;
  roles.reserve(kLikes + kCommenters + kPlayers + 2 * kFollowers);
  for (int l = 0; l < kLikes; ++l) roles.push_back({Role::Like, l});
  for (int c = 0; c < kCommenters; ++c) roles.push_back({Role::Comment, c});
  for (int p = 0; p < kPlayers; ++p) roles.push_back({Role::Play, kCommenters + p});
  for (int f = 0; f < kFollowers; ++f) roles.push_back({Role::FollowAnn, f});
  for (int f = 0; f < kFollowers; ++f) roles.push_back({Role::FollowBea, kFollowers + f});
  std::vector<std::unique_ptr<VxServerLink>> writers;
  writers.reserve(roles.size());
  for (std::size_t w = 0; w < roles.size(); ++w) {
    const Writer& writer = roles[w];
    writers.push_back(
        Client(static_cast<int>(w), liker(writer.mRole == Role::Like ? writer.mOf / kSongs : writer.mOf)));
  }
  std::vector<std::unique_ptr<VxServerLink>> readers;  // one of each process
  readers.reserve(3);
  for (int r = 0; r < 3; ++r) readers.push_back(Client(r, "bea"));
  const auto write = [&](VxServerLink& aLink, int aWriter) {
    const Writer& writer = roles[static_cast<std::size_t>(aWriter)];
    switch (writer.mRole) {
      case Role::Like:
        return aLink.SendLike(1, songs[static_cast<std::size_t>(writer.mOf % kSongs)], 0, 0, ann);
      case Role::Comment:
        return aLink.PostComment(1, songs[static_cast<std::size_t>(writer.mOf % kSongs)], ann, "while held");
      case Role::Play: {
        VxJson answers = VxJson::array();
        answers.push_back(aLink.SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", songs[0]}}));
        answers.push_back(aLink.SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", beasSong}}));
        return VxRefStatusCounts(answers) == std::map<std::int64_t, int>{{0, 2}} ? answers[0] : answers[1];
      }
      case Role::FollowAnn:
        return aLink.FollowUser(ann, 0);
      case Role::FollowBea:
        return aLink.FollowUser(bea, 0);
    }
    return VxJson();
  };
  // A write that waits for nothing is answered within a moment that leaves a loaded machine room, far
  // below the time the row is held; one that needs the row within the bound of its tries.
  constexpr auto kAtOnce = std::chrono::seconds(5);
  const auto bound = VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3);
  const auto held = std::chrono::seconds(40);

  VxRefPgConnection holder(VxRefTestDatabase(mData.Path()));
  holder.Exec("BEGIN; SELECT id FROM users WHERE id = " + std::to_string(ann) + " FOR UPDATE");
  std::vector<Clock::duration> took;
  SongReadsMeanwhile reads(readers, beasSong);
  std::future<std::vector<VxJson>> raced =
      std::async(std::launch::async, [&] { return VxRefTimedRace(writers, write, took); });
  raced.wait_for(held);
  // The plays of bea's song are counted while ann's row is held (the sum of the play log passes over
  // ann's song and takes the others).
  const std::string ofBeasSong = " FROM songs WHERE type = 1 AND id = " + std::to_string(beasSong);
  EXPECT_TRUE(VxRefWaitUntil([&] { return Number("SELECT plays" + ofBeasSong) == kPlayers; }, std::chrono::seconds(20)))
      << Number("SELECT plays" + ofBeasSong);
  const bool answeredWhileHeld = raced.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  EXPECT_TRUE(answeredWhileHeld) << "writes still wait after " << held.count() << " s";
  reads.Stop();
  holder.Exec("ROLLBACK");
  const std::vector<VxJson> answers = raced.get();

  for (std::size_t w = 0; w < writers.size(); ++w) {
    const VxJson& answer = answers[w];
    const Role role = roles[w].mRole;
    SCOPED_TRACE("writer " + std::to_string(w));
    if (role == Role::FollowAnn) {
      EXPECT_EQ(StatusOf(answer), VX_REF_TRY_LATER) << JsonPayloadText(answer);
      EXPECT_LE(took[w], bound);
    } else {
      EXPECT_EQ(StatusOf(answer), 0) << JsonPayloadText(answer);
      EXPECT_LE(took[w], kAtOnce);
    }
  }
  EXPECT_LE(reads.Slowest(), kAtOnce);
  EXPECT_EQ(reads.Failed(), 0);
  // Every like and comment was stored; the follows of ann were not; once the row is free, ann's score
  // takes in what waited: 3 a like, 4 a commenter, 1 a play.
  EXPECT_EQ(Number("SELECT COUNT(*) FROM likes"), kLikes);
  EXPECT_EQ(Number("SELECT SUM(likes) FROM songs WHERE user_id = " + std::to_string(ann)), kLikes);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM commenters"), kCommenters);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM follows WHERE followed_id = " + std::to_string(ann)), 0);
  EXPECT_EQ(Number("SELECT followers FROM users WHERE id = " + std::to_string(bea)), kFollowers);
  const std::int64_t annsScore = 3 * kLikes + 4 * kCommenters + kPlayers;
  const std::string annsScoreNow = "SELECT score FROM users WHERE id = " + std::to_string(ann);
  EXPECT_TRUE(VxRefWaitUntil([&] { return Number(annsScoreNow) == annsScore; }, std::chrono::seconds(30)))
      << Number(annsScoreNow);
  EXPECT_EQ(Number("SELECT SUM(score) FROM songs WHERE user_id = " + std::to_string(ann)), annsScore);
  EXPECT_EQ(Number("SELECT score FROM users WHERE id = " + std::to_string(bea)), kPlayers);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM score_log"), 0);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM play_log"), 0);
  EXPECT_TRUE(VxRefWaitUntil([&] {
    return Number(
               "SELECT (SELECT COUNT(*) FROM activity WHERE id < 0) + (SELECT COUNT(*) FROM notifications WHERE "
               "id < 0)") == 0;
  }));
  EXPECT_EQ(Number("SELECT COUNT(*) FROM notifications WHERE user_id = " + std::to_string(ann)), kCommenters);

  // With the row free, the follows of ann go through.
  const std::vector<VxJson> follows = VxRefRace(writers, [&](VxServerLink& aLink, int aWriter) {
    return roles[static_cast<std::size_t>(aWriter)].mRole == Role::FollowAnn ? aLink.FollowUser(ann, 0)
                                                                             : VxRefStatus(0);
  });
  EXPECT_EQ(VxRefStatusCounts(follows), (std::map<std::int64_t, int>{{0, static_cast<int>(writers.size())}}));
  EXPECT_EQ(Number("SELECT followers FROM users WHERE id = " + std::to_string(ann)), kFollowers);
}

TEST_F(RefProcessWritesTest, CommentsAndFollowsWhileAnotherSessionHoldsAFeedLockAreAnsweredAtOnce) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a lock held by a session of PostgreSQL";
  // In each case every writer comments on ann's song a few times and then follows ann, one write after
  // the other: a write that waited for the lock (even as long as a numbering may wait for it, a second)
  // would add its wait to those of the writes before it.
  constexpr int kWriters = 16;
  constexpr int kCommentsEach = 7;
  struct Case {
    const char* mWhat;
    std::string mHold;  // the statement that takes the lock in the holder's session
  };
  const std::int64_t ann = UserIdOfName("ann");
  const std::string annsTurn = "CAST(" + std::to_string(ann) + "::BIGINT >> 32 AS int4), CAST((" + std::to_string(ann) +
                               "::BIGINT & 4294967295) - 2147483648 AS int4)";
  const Case cases[] = {
      {"the numbering of the feeds", "SELECT pg_advisory_lock(" + std::to_string(VX_REF_FEED_NUMBERS_LOCK) + ")"},
      {"the turn of ann's notifications", "SELECT pg_advisory_lock(" + annsTurn + ")"},
  };
  const int caseCount = static_cast<int>(std::size(cases));
  std::vector<std::string> members = {"ann"};
  for (int w = 0; w < caseCount * kWriters; ++w) members.push_back("fan" + std::to_string(w));
  Start(members);
  // ann has as many notifications as are kept: each new one makes the oldest go.
  const std::string ofAnn = " FROM notifications WHERE user_id = " + std::to_string(ann);
  ASSERT_EQ(Number("WITH added AS (INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, "
                   "song_type, song) SELECT nextval('notification_numbers'), " +
                   std::to_string(ann) + ", 1, n, 5, 0, 0 FROM generate_series(1, " +
                   std::to_string(VX_REF_NOTIFICATIONS_KEPT) + ") AS n RETURNING 1) SELECT COUNT(*) FROM added"),
            VX_REF_NOTIFICATIONS_KEPT);
  constexpr auto kAtOnce = std::chrono::seconds(5);
  const auto held = std::chrono::seconds(30);
  int notified = 0;
  for (int c = 0; c < caseCount; ++c) {
    SCOPED_TRACE(cases[c].mWhat);
    std::vector<std::unique_ptr<VxServerLink>> writers;
    writers.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) writers.push_back(Client(w, "fan" + std::to_string(c * kWriters + w)));
    VxRefPgConnection holder(VxRefTestDatabase(mData.Path()));
    holder.Exec(cases[c].mHold);
    std::vector<Clock::duration> took;
    std::future<std::vector<VxJson>> raced = std::async(std::launch::async, [&] {
      return VxRefTimedRace(
          writers,
          [&](VxServerLink& aLink, int) {
            VxJson answers = VxJson::array();
            for (int k = 0; k < kCommentsEach; ++k) answers.push_back(aLink.PostComment(1, mSong, ann, "while locked"));
            answers.push_back(aLink.FollowUser(ann, 0));
            return answers;
          },
          took);
    });
    EXPECT_EQ(raced.wait_for(held), std::future_status::ready) << "writes still wait after " << held.count() << " s";
    holder.Exec("SELECT pg_advisory_unlock_all()");
    const std::vector<VxJson> answers = raced.get();
    for (int w = 0; w < kWriters; ++w) {
      SCOPED_TRACE("writer " + std::to_string(w));
      const VxJson& written = answers[static_cast<std::size_t>(w)];
      EXPECT_EQ(VxRefStatusCounts(std::vector<VxJson>(written.begin(), written.end())),
                (std::map<std::int64_t, int>{{0, kCommentsEach + 1}}))
          << JsonPayloadText(written);
      EXPECT_LE(took[static_cast<std::size_t>(w)], kAtOnce);
    }
    notified += kWriters * (kCommentsEach + 1);
    // Once the lock is free, every entry is numbered by the server's turn.
    EXPECT_TRUE(VxRefWaitUntil(
        [&] {
          return Number(
                     "SELECT (SELECT COUNT(*) FROM activity WHERE id < 0) + (SELECT COUNT(*) FROM notifications "
                     "WHERE id < 0)") == 0;
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM activity WHERE comment_id IS NOT NULL"), (c + 1) * kWriters * kCommentsEach);
    EXPECT_EQ(Number("SELECT followers FROM users WHERE id = " + std::to_string(ann)), (c + 1) * kWriters);
  }
  // The trims that the held turn passed over come with ann's next notification.
  EXPECT_EQ(StatusOf(Client(0, "fan0")->PostComment(1, mSong, ann, "after")), 0);
  EXPECT_EQ(Number("SELECT COUNT(*)" + ofAnn), VX_REF_NOTIFICATIONS_KEPT);
  EXPECT_EQ(Number("SELECT COUNT(*)" + ofAnn + " AND time <= " + std::to_string(VX_REF_NOTIFICATIONS_KEPT)),
            VX_REF_NOTIFICATIONS_KEPT - notified - 1);
}

TEST_F(RefProcessWritesTest, AShareWhoseFollowersNotificationAnotherSessionHoldsIsAnsweredWithinItsBound) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a row held by a session of PostgreSQL";
  Start({"ann", "fan"});
  const std::int64_t ann = UserIdOfName("ann");
  const std::int64_t fan = UserIdOfName("fan");
  ASSERT_EQ(StatusOf(Client(1, "fan")->FollowUser(ann, 0)), 0);
  // fan has as many notifications as are kept: the share's trims fan's oldest, which another session
  // holds.
  const std::string ofFan = " FROM notifications WHERE user_id = " + std::to_string(fan);
  ASSERT_EQ(Number("WITH added AS (INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, "
                   "song_type, song) SELECT nextval('notification_numbers'), " +
                   std::to_string(fan) + ", 1, n, 5, 0, 0 FROM generate_series(1, " +
                   std::to_string(VX_REF_NOTIFICATIONS_KEPT) + ") AS n RETURNING 1) SELECT COUNT(*) FROM added"),
            VX_REF_NOTIFICATIONS_KEPT);
  VxRefPgConnection holder(VxRefTestDatabase(mData.Path()));
  holder.Exec("BEGIN; SELECT id" + ofFan + " ORDER BY id LIMIT 1 FOR UPDATE");
  const std::unique_ptr<VxServerLink> annLink = Client(0, "ann");
  const Clock::time_point sent = Clock::now();
  const VxJson shared =
      annLink->UploadCommunitySong(VxRefDiscoveryShare(7000, "Shared", VxRefTitledSongFile("Shared")));
  const Clock::duration took = Clock::now() - sent;
  holder.Exec("ROLLBACK");
  EXPECT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  EXPECT_LE(took, VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3));
  // Once the row is free, the server's turn notifies fan of the share, and fan keeps the newest.
  const std::string ofShare = ofFan + " AND notif_type = 1 AND song = " + std::to_string(shared.value("new_id", 0));
  EXPECT_TRUE(VxRefWaitUntil(
      [&] { return Number("SELECT COUNT(*) FROM share_followers") == 0 && Number("SELECT COUNT(*)" + ofShare) == 1; },
      std::chrono::seconds(30)));
  EXPECT_EQ(Number("SELECT COUNT(*)" + ofShare), 1);
  EXPECT_EQ(Number("SELECT COUNT(*)" + ofFan), VX_REF_NOTIFICATIONS_KEPT);
}

TEST_F(RefProcessWritesTest, RequestsOfATableThatAnotherSessionHoldsWholeAreAnsweredBusyWithinTheirBound) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a table held whole by a session of PostgreSQL";
  // Another session holds a whole table (LOCK TABLE ... IN ACCESS EXCLUSIVE MODE, as a REINDEX without
  // CONCURRENTLY, a VACUUM FULL or an ALTER TABLE takes it) for 15 seconds, over three processes: first
  // the sessions, which the check of every signed-in member's request reads, then the comments. More
  // reads of the held table come at once than the processes have workers (64 each), and writes that
  // need it: each is answered busy within its request's bound from its sending and a moment, with
  // nothing of the writes stored, and the requests that touch neither table, sent meanwhile, are
  // answered 0 within that bound too (the held requests hold no worker past their deadline).
  constexpr int kReaderMembers = 12;
  constexpr int kReaders = 240;
  constexpr int kWriters = 20;
  constexpr auto kHold = std::chrono::seconds(15);
  std::vector<std::string> names = {"ann", "bea"};
  for (int m = 0; m < kReaderMembers; ++m) names.push_back("reader" + std::to_string(m));
  for (int w = 0; w < kWriters; ++w) names.push_back("writer" + std::to_string(w));
  Start(names, 3);
  const std::int64_t ann = UserIdOfName("ann");
  std::int64_t beasSong = 0;
  {
    const VxJson shared =
        Client(1, "bea")->UploadCommunitySong(VxRefDiscoveryShare(6000, "Free", VxRefTitledSongFile("Free")));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    beasSong = shared["new_id"].get<std::int64_t>();
  }
  // The readers and then the writers, each a client of its own.
  std::vector<std::unique_ptr<VxServerLink>> clients;
  clients.reserve(kReaders + kWriters);
  for (int r = 0; r < kReaders; ++r) clients.push_back(Client(r, "reader" + std::to_string(r % kReaderMembers)));
  for (int w = 0; w < kWriters; ++w) clients.push_back(Client(w, "writer" + std::to_string(w)));
  std::vector<std::unique_ptr<VxServerLink>> strangers;  // one of each process, signed in as nobody
  std::vector<std::unique_ptr<VxServerLink>> beas;       // one of each process
  for (std::size_t p = 0; p < mServers.size(); ++p) {
    strangers.push_back(Client(static_cast<int>(p)));
    beas.push_back(Client(static_cast<int>(p), "bea"));
  }
  struct Case {
    const char* mTable;
    std::function<VxJson(VxServerLink&)> mRead;           // of the held table
    std::function<VxJson(VxServerLink&, int)> mWrite;     // that needs it
    std::vector<std::unique_ptr<VxServerLink>>* mOthers;  // send a request that touches neither table
    std::function<VxJson(VxServerLink&)> mOther;
  };
  const std::vector<Case> cases = {
      {"sessions", [&](VxServerLink& aLink) { return aLink.FetchSongInfo(1, mSong); },
       [&](VxServerLink& aLink, int aWriter) {
         return aWriter % 2 == 0 ? aLink.SendLike(1, mSong, 0, 0, ann)
                                 : aLink.PostComment(1, mSong, ann, "held " + std::to_string(aWriter));
       },
       &strangers, [](VxServerLink& aLink) { return aLink.CheckNameAvailable("ann"); }},
      {"comments", [&](VxServerLink& aLink) { return aLink.FetchComments(1, mSong); },
       [&](VxServerLink& aLink, int aWriter) {
         return aLink.PostComment(1, mSong, ann, "held " + std::to_string(aWriter));
       },
       &beas, [&](VxServerLink& aLink) { return aLink.FetchSongInfo(1, beasSong); }},
  };
  const auto bound = VxRefDatabase::kWriteRetryTime + std::chrono::seconds(3);
  const auto stored = [&] { return Number("SELECT COUNT(*) FROM likes") + Number("SELECT COUNT(*) FROM comments"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mTable);
    const std::int64_t storedBefore = stored();
    VxRefPgConnection holder(VxRefTestDatabase(mData.Path()));
    holder.Exec(std::string("BEGIN; LOCK TABLE ") + c.mTable + " IN ACCESS EXCLUSIVE MODE");
    AnsweredMeanwhile others(*c.mOthers, c.mOther);
    std::vector<Clock::duration> took;
    std::future<std::vector<VxJson>> raced = std::async(std::launch::async, [&] {
      return VxRefTimedRace(
          clients,
          [&](VxServerLink& aLink, int aClient) {
            return aClient < kReaders ? c.mRead(aLink) : c.mWrite(aLink, aClient - kReaders);
          },
          took);
    });
    // The table is let go once every request was answered, or after the hold.
    raced.wait_for(kHold);
    others.Stop();
    holder.Exec("ROLLBACK");
    const std::vector<VxJson> answers = raced.get();
    for (std::size_t a = 0; a < answers.size(); ++a) {
      SCOPED_TRACE((a < kReaders ? "reader " : "writer ") + std::to_string(a));
      EXPECT_EQ(StatusOf(answers[a]), VX_REF_TRY_LATER) << JsonPayloadText(answers[a]);
      EXPECT_TRUE(answers[a].value("message", std::string()).starts_with("the server is busy"))
          << JsonPayloadText(answers[a]);
      EXPECT_LE(took[a], bound);
    }
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_LE(others.Slowest(), bound);
    EXPECT_EQ(others.Failed(), 0);

    // With the table free, the same read and write are answered.
    EXPECT_EQ(StatusOf(c.mRead(*clients.front())), VX_REF_OK);
    EXPECT_EQ(StatusOf(c.mWrite(*clients.back(), 1)), VX_REF_OK);
    EXPECT_EQ(stored(), storedBefore + 1);
  }
}
