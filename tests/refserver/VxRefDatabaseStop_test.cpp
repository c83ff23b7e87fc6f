// The PostgreSQL server of three server processes stopped and started again while members read,
// comment, follow, sign in and download song files through all of them, once stopped fast (its
// sessions end their transactions and say so) and once immediately (its processes are killed, and the
// start recovers): meanwhile every request is answered busy, with nothing of it stored; no comment that
// was answered stored is lost; and each process says once that the database cannot be reached and once
// that it is reached again, for each stop. The same load while the database's host falls silent (a
// relay of the test's own passes nothing, or the database's server is paused) is answered busy within
// the program's time-out.
//
// The stopped and the paused database are on a PostgreSQL server of the test's own (in a temporary
// folder, on a free port): the server that the other tests share must not be stopped under them. The
// one behind the relay is the shared server's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxRefPostgres.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

std::vector<std::string> LinesOf(const std::string& aText, const std::string& aPart) {
  std::vector<std::string> found;
  std::istringstream lines(aText);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(aPart) != std::string::npos) found.push_back(line);
  }
  return found;
}

std::size_t LinesWith(const std::string& aText, const std::string& aPart) { return LinesOf(aText, aPart).size(); }

// The lines of the log's errors ("ERROR <site code> : ..."; not PostgreSQL's "ERROR:" in a reason that
// a line quotes).
std::vector<std::string> ErrorLinesOf(const std::string& aText) {
  std::vector<std::string> errors;
  for (const std::string& line : LinesOf(aText, "ERROR ")) {
    const std::size_t at = line.find("ERROR ") + 6;
    if (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) errors.push_back(line);
  }
  return errors;
}

// What a failed check shows of a process's log: its lines about the database and its errors (a few of
// each kind).
std::string DatabaseLines(const std::string& aOutput) {
  std::string shown;
  for (const bool errors : {false, true}) {
    const std::vector<std::string> lines = errors ? ErrorLinesOf(aOutput) : LinesOf(aOutput, "The database");
    shown += std::to_string(lines.size()) + (errors ? " errors:\n" : " lines about the database:\n");
    for (std::size_t i = 0; i < lines.size() && i < 6; ++i) shown += "  " + lines[i].substr(0, 240) + "\n";
  }
  return shown;
}

// How many answers of each status and message, as a text ("500: 12, 1011 (too many ...): 3").
template <typename Answers>
std::string StatusCounts(const Answers& aAnswers) {
  std::map<std::pair<std::int64_t, std::string>, int> counts;
  for (const auto& answer : aAnswers) ++counts[{answer.mStatus, answer.mMessage}];
  std::string text;
  for (const auto& [status, count] : counts) {
    text += (text.empty() ? "" : ", ") + std::to_string(status.first) +
            (status.second.empty() ? "" : " (" + status.second + ")") + ": " + std::to_string(count);
  }
  return text;
}

const std::string kCannotBeReached = "The database cannot be reached";
const std::string kReachedAgain = "The database is reached again";
// The one failure of the server that a stop may bring: a commit whose answer the stop cut off.
const std::string kCommitOutcomeUnknown = "the outcome of its commit is unknown";

// One answer of the load: what was asked (a comment's text, "" for other requests), when it was sent
// and when it came, its status and message; whether it said that the server is busy.
struct Answered {
  std::string mComment;
  Clock::time_point mSent;
  Clock::time_point mCame;
  std::int64_t mStatus = 0;
  std::string mMessage;
  bool mBusy = false;
};

// Members who each, from the object's start until Stop, read a song's information, its comments, the
// activity and the newest discoveries, comment on one of the songs (a text of their own each time),
// follow or unfollow the sharer, sign in again and download a song's file (answered 200, or 503 while
// the server is busy), one request after the other, through the process that falls to them. After a
// busy answer a member waits a moment, as the program does.
class MixedLoad {
 public:
  static constexpr int kRequestKinds = 8;

  MixedLoad(const std::vector<std::unique_ptr<VxRefServerProcess>>& aServers, const std::vector<std::string>& aMembers,
            std::int64_t aSharer, const std::vector<std::int64_t>& aSongs)
      : mAnswers(aMembers.size()) {
    for (std::size_t m = 0; m < aMembers.size(); ++m) {
      auto link = std::make_unique<VxServerLink>(aServers[m % aServers.size()]->ClientConfig());
      mSignedIn = mSignedIn && StatusOf(link->LogIn(UserIdOfName(aMembers[m]), "pw")) == 0;
      mLinks.push_back(std::move(link));
    }
    for (std::size_t m = 0; m < aMembers.size(); ++m) {
      const int port = aServers[m % aServers.size()]->Port();
      mThreads.emplace_back([this, m, port, aMember = aMembers[m], aSharer, aSongs] {
        VxServerLink& link = *mLinks[m];
        for (std::int64_t n = 0; !mStopped; ++n) {
          const std::int64_t song = aSongs[static_cast<std::size_t>(n) % aSongs.size()];
          Answered answered;
          answered.mSent = Clock::now();
          const auto signedAnswer = [&](const VxJson& aAnswer) {
            answered.mStatus = StatusOf(aAnswer);
            answered.mBusy = VxServerLink::IsBusyAnswer(aAnswer);
            if (answered.mStatus != 0) answered.mMessage = aAnswer.value("message", std::string());
          };
          switch (n % kRequestKinds) {
            case 0:
              signedAnswer(link.FetchSongInfo(1, song));
              break;
            case 1:
              answered.mComment = aMember + " " + std::to_string(n);
              signedAnswer(link.PostComment(1, song, aSharer, answered.mComment));
              break;
            case 2:
              signedAnswer(link.FetchComments(1, song));
              break;
            case 3:
              signedAnswer((n / kRequestKinds) % 2 == 0 ? link.FollowUser(aSharer, 0) : link.UnfollowUser(aSharer));
              break;
            case 4:
              signedAnswer(link.FetchActivity(0));
              break;
            case 5:
              signedAnswer(link.FetchCommunityList(VxJson{{"listType", VX_LIST_DISCOVERIES},
                                                          {"filterType", VX_FILTER_LATEST},
                                                          {"genre", -1},
                                                          {"songType", 0},
                                                          {"songUploadID", 0},
                                                          {"userID", 0}}));
              break;
            case 6:
              signedAnswer(link.LogIn(UserIdOfName(aMember), "pw"));
              break;
            default: {
              // The song's file where the program downloads it (its name's last character, then its name).
              const std::string file = "discovery_" + std::to_string(song);
              const int status =
                  VxRefRawGet(port, "/community/discoveries/" + file.substr(file.size() - 1) + "/" + file).mStatus;
              answered.mStatus = status == 200 ? 0 : status;
              answered.mBusy = status == 503;
              break;
            }
          }
          answered.mCame = Clock::now();
          {
            const std::lock_guard lock(mLock);
            mAnswers[m].push_back(answered);
          }
          if (answered.mBusy) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      });
    }
  }
  ~MixedLoad() { Stop(); }
  MixedLoad(const MixedLoad&) = delete;
  MixedLoad& operator=(const MixedLoad&) = delete;

  bool SignedIn() const { return mSignedIn; }
  void Stop() {
    mStopped = true;
    for (std::thread& thread : mThreads) {
      if (thread.joinable()) thread.join();
    }
  }
  // Whether every member has aCount answers to requests sent from aSince on that meet aWanted.
  template <typename Wanted>
  bool EachHas(std::size_t aCount, Clock::time_point aSince, Wanted aWanted) const {
    const std::lock_guard lock(mLock);
    return std::all_of(mAnswers.begin(), mAnswers.end(), [&](const std::vector<Answered>& aOfMember) {
      return static_cast<std::size_t>(std::count_if(aOfMember.begin(), aOfMember.end(), [&](const Answered& aAnswer) {
               return aAnswer.mSent >= aSince && aWanted(aAnswer);
             })) >= aCount;
    });
  }
  // Every answer so far (of the members in turn), and by member.
  std::vector<Answered> Answers() const {
    std::vector<Answered> all;
    for (const std::vector<Answered>& ofMember : AnswersByMember()) {
      all.insert(all.end(), ofMember.begin(), ofMember.end());
    }
    return all;
  }
  std::vector<std::vector<Answered>> AnswersByMember() const {
    const std::lock_guard lock(mLock);
    return mAnswers;
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::vector<Answered>> mAnswers;
  std::vector<std::unique_ptr<VxServerLink>> mLinks;
  bool mSignedIn = true;
  std::atomic<bool> mStopped{false};
  std::vector<std::thread> mThreads;  // the last member: they start once the others are made
};

// Which answers of the load count: any, and those that served the request.
bool AnyAnswer(const Answered&) { return true; }
bool Served(const Answered& aAnswer) { return aAnswer.mStatus == 0; }

// The community of the load, made by a server in this process on aConfig (which makes the keys that
// the processes read): ann with 6 songs (aSongs) and 12 members (aMembers), each signed up.
void MakeTheCommunityOfTheLoad(const VxRefServerConfig& aConfig, std::vector<std::string>& aMembers,
                               std::vector<std::int64_t>& aSongs) {
  constexpr int kMembers = 12;
  for (int m = 0; m < kMembers; ++m) aMembers.push_back("member" + std::to_string(m));
  VxRefServer setup(aConfig);
  std::string error;
  ASSERT_TRUE(setup.Start(error)) << error;
  VxServerLink ann(VxRefClientConfig(setup.Port()));
  ASSERT_EQ(VxRefRegisterAndSignIn(ann, setup.MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
  for (int s = 0; s < 6; ++s) {
    const std::string title = "Song " + std::to_string(s);
    const VxJson shared = ann.UploadCommunitySong(VxRefDiscoveryShare(7000 + s, title, VxRefTitledSongFile(title)));
    ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
    aSongs.push_back(shared["new_id"].get<std::int64_t>());
  }
  for (const std::string& name : aMembers) {
    VxServerLink link(VxRefClientConfig(setup.Port()));
    ASSERT_EQ(VxRefRegisterAndSignIn(link, setup.MailDropFolder(), name, name + "@example.org", "pw"), 0) << name;
  }
  setup.Stop();
}

// Whether aAnswer refused a comment for the account's comments per hour. The load comments as fast as
// the database answers, so a fast machine reaches that limit between the stops: the refusal is the
// server's rule, counted on the database (never answered while it is away, where every answer must be
// busy), and stores nothing.
bool RefusedForTheCommentLimit(const Answered& aAnswer) {
  return !aAnswer.mComment.empty() && !aAnswer.mBusy && aAnswer.mStatus == VX_SERVER_TRY_LATER &&
         aAnswer.mMessage.starts_with("too many comments from this account");
}

// Every answer is stored or busy (or a comment refused for the account's limit): a comment answered
// stored is in the database of aDatabaseUrl, and one answered busy or refused is not. A failure of the
// server is allowed only for a commit whose answer the database never gave, each logged so in aLogged
// (what every process wrote), which holds no other error.
void ExpectEachAnswerStoredOrBusy(const std::vector<Answered>& aAnswers, const std::string& aDatabaseUrl,
                                  const std::string& aLogged) {
  VxRefPgConnection reader(aDatabaseUrl);
  std::set<std::string> comments;
  {
    VxRefPgStatement all(reader, "SELECT comment FROM comments");
    while (all.Step()) comments.insert(all.Text(0));
  }
  std::vector<Answered> other;
  std::vector<std::string> lost;
  std::vector<std::string> storedWhenBusy;
  std::vector<std::string> storedWhenRefused;
  std::int64_t stored = 0;
  std::int64_t busy = 0;
  std::int64_t failed = 0;
  for (const Answered& answer : aAnswers) {
    if (answer.mStatus == 500) {
      ++failed;
      continue;
    }
    if (RefusedForTheCommentLimit(answer)) {
      if (comments.count(answer.mComment) > 0) storedWhenRefused.push_back(answer.mComment);
      continue;
    }
    if (answer.mStatus != 0 && !answer.mBusy) other.push_back(answer);
    if (answer.mComment.empty()) continue;
    if (answer.mStatus == 0) {
      ++stored;
      if (comments.count(answer.mComment) == 0) lost.push_back(answer.mComment);
    } else if (answer.mBusy) {
      ++busy;
      if (comments.count(answer.mComment) > 0) storedWhenBusy.push_back(answer.mComment);
    }
  }
  EXPECT_TRUE(other.empty()) << "neither stored nor busy: " << StatusCounts(other);
  EXPECT_EQ(lost, std::vector<std::string>{}) << "comments answered stored, and lost";
  EXPECT_EQ(storedWhenBusy, std::vector<std::string>{}) << "comments answered busy, and stored";
  EXPECT_EQ(storedWhenRefused, std::vector<std::string>{}) << "comments refused for the account's limit, and stored";
  EXPECT_GT(stored, 0);
  EXPECT_GT(busy, 0);
  EXPECT_EQ(failed, static_cast<std::int64_t>(LinesWith(aLogged, "failed: " + kCommitOutcomeUnknown)))
      << DatabaseLines(aLogged);
  for (const std::string& line : ErrorLinesOf(aLogged)) {
    EXPECT_NE(line.find(kCommitOutcomeUnknown), std::string::npos) << line;
  }
}

}  // namespace

TEST(RefDatabaseStopTest, TheDatabaseStoppedAndStartedUnderLoadIsAnsweredBusyMeanwhileAndLosesNothingAcknowledged) {
  // One run is enough: the database is the test's own either way.
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a PostgreSQL server stopped and started";
  VxRefQuietLog();
  VxRefOwnPostgresServer database;
  if (!database.Started()) GTEST_SKIP() << "no PostgreSQL server of the test's own (its programs are missing)";

  VxRefScratch data("vxrefserver-stopped-database");
  VxRefServerConfig config = VxRefTestConfig(data.Path());
  config.mDatabase = database.Url();
  std::vector<std::string> members;
  std::vector<std::int64_t> songs;
  ASSERT_NO_FATAL_FAILURE(MakeTheCommunityOfTheLoad(config, members, songs));
  std::vector<std::unique_ptr<VxRefServerProcess>> servers;
  for (int p = 0; p < 3; ++p) {
    servers.push_back(
        std::make_unique<VxRefServerProcess>(data.Path(), "", std::vector<std::string>{"--database", database.Url()}));
    ASSERT_TRUE(servers.back()->Started()) << servers.back()->Output();
  }
  const auto outputs = [&] {
    std::string all;
    for (const auto& server : servers) all += server->Output();
    return all;
  };

  MixedLoad load(servers, members, UserIdOfName("ann"), songs);
  ASSERT_TRUE(load.SignedIn());
  ASSERT_TRUE(VxRefWaitUntil([&] { return load.EachHas(MixedLoad::kRequestKinds, Clock::time_point(), Served); },
                             std::chrono::seconds(60)));

  using StopMode = VxRefOwnPostgresServer::StopMode;
  const StopMode stops[] = {StopMode::Fast, StopMode::Immediate};
  for (std::size_t s = 0; s < std::size(stops); ++s) {
    SCOPED_TRACE(stops[s] == StopMode::Fast ? "stopped fast" : "stopped immediately");
    ASSERT_TRUE(database.Stop(stops[s]));
    // Away: every member asks each of the requests of the mix while nothing answers.
    const Clock::time_point away = Clock::now();
    EXPECT_TRUE(VxRefWaitUntil([&] { return load.EachHas(MixedLoad::kRequestKinds, away, AnyAnswer); },
                               std::chrono::seconds(60)));
    for (const auto& server : servers) {
      EXPECT_EQ(LinesWith(server->Output(), kCannotBeReached), s + 1) << DatabaseLines(server->Output());
    }
    // Back: each member is served again.
    const Clock::time_point starting = Clock::now();
    ASSERT_TRUE(database.Start());
    const Clock::time_point back = Clock::now();
    EXPECT_TRUE(VxRefWaitUntil([&] { return load.EachHas(1, back, Served); }, std::chrono::seconds(60)));
    for (const auto& server : servers) {
      EXPECT_TRUE(VxRefWaitUntil([&] { return LinesWith(server->Output(), kReachedAgain) == s + 1; }))
          << DatabaseLines(server->Output());
    }
    std::vector<Answered> notBusy;
    for (const Answered& answer : load.Answers()) {
      if (answer.mSent >= away && answer.mCame < starting && !answer.mBusy) notBusy.push_back(answer);
    }
    EXPECT_TRUE(notBusy.empty()) << "answered while the database was away, not busy: " << StatusCounts(notBusy);
  }
  load.Stop();

  // Every answer is stored or busy (a failure of the server only for a commit whose answer a stop cut
  // off).
  ExpectEachAnswerStoredOrBusy(load.Answers(), database.Url(), outputs());
  for (const auto& server : servers) {
    EXPECT_EQ(server->Stop(), 0);
    EXPECT_EQ(LinesWith(server->Output(), kCannotBeReached), std::size(stops)) << DatabaseLines(server->Output());
    EXPECT_EQ(LinesWith(server->Output(), kReachedAgain), std::size(stops)) << DatabaseLines(server->Output());
  }
}

// The host of the database of three server processes falls silent for 16 seconds under the same load,
// as a host that is paused or whose network drops the packets: the system there still takes the
// connections and what is sent, so that no failure of a connection ends a wait (libpq's cancel, a
// connection of its own, is held as well). Either a relay of the test's own between the processes and
// the database keeps every connection open and passes nothing, or the test's own PostgreSQL server is
// paused (SIGSTOP, every process of it). Every request is answered within the program's time-out of
// its sending: busy while the host is silent, with nothing of it stored (a failure of the server only
// for a commit whose answer the silence held, which the log says); each process says once that the
// database cannot be reached and once that it is reached again, and every member is served again
// within 2 seconds after the host answers again.
TEST(RefSilentDatabaseTest, AHostThatFallsSilentUnderLoadHoldsNoRequestPastTheProgramsTimeOut) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a PostgreSQL server that falls silent";
  VxRefQuietLog();
  enum class Silence { RelayPassesNothing, ServerPaused };
  struct Case {
    const char* mName;
    Silence mSilence;
  };
  const Case cases[] = {
      {"a relay that passes nothing", Silence::RelayPassesNothing},
      {"the database's server paused", Silence::ServerPaused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    VxRefScratch data("vxrefserver-silent-database");
    VxRefServerConfig config = VxRefTestConfig(data.Path());
    std::unique_ptr<VxRefOwnPostgresServer> own;
    std::unique_ptr<VxRefDatabaseRelay> relay;
    if (c.mSilence == Silence::ServerPaused) {
      own = std::make_unique<VxRefOwnPostgresServer>();
      ASSERT_TRUE(own->Started()) << "no PostgreSQL server of the test's own";
      config.mDatabase = own->Url();
    } else {
      relay = std::make_unique<VxRefDatabaseRelay>(config.mDatabase);
      ASSERT_GT(relay->Port(), 0);
    }
    std::vector<std::string> members;
    std::vector<std::int64_t> songs;
    ASSERT_NO_FATAL_FAILURE(MakeTheCommunityOfTheLoad(config, members, songs));
    std::vector<std::unique_ptr<VxRefServerProcess>> servers;
    for (int p = 0; p < 3; ++p) {
      const std::string database = relay ? relay->Url() : config.mDatabase;
      servers.push_back(
          std::make_unique<VxRefServerProcess>(data.Path(), "", std::vector<std::string>{"--database", database}));
      ASSERT_TRUE(servers.back()->Started()) << servers.back()->Output();
    }

    MixedLoad load(servers, members, UserIdOfName("ann"), songs);
    ASSERT_TRUE(load.SignedIn());
    ASSERT_TRUE(VxRefWaitUntil([&] { return load.EachHas(MixedLoad::kRequestKinds, Clock::time_point(), Served); },
                               std::chrono::seconds(60)));

    // Silent: every member asks each of the requests of the mix, and some of them more than once.
    constexpr auto kSilence = std::chrono::seconds(16);
    if (relay) {
      relay->FallSilent();
    } else {
      ASSERT_TRUE(own->Pause());
    }
    const Clock::time_point silent = Clock::now();
    std::this_thread::sleep_until(silent + kSilence);
    EXPECT_TRUE(load.EachHas(MixedLoad::kRequestKinds, silent, AnyAnswer));
    for (const auto& server : servers) {
      EXPECT_EQ(LinesWith(server->Output(), kCannotBeReached), 1u) << DatabaseLines(server->Output());
    }

    // Answering again: each member is served within 2 seconds, and each process says that the database
    // is reached again.
    if (relay) {
      relay->Speak();
    } else {
      own->Resume();
    }
    const Clock::time_point spoke = Clock::now();
    EXPECT_TRUE(VxRefWaitUntil([&] { return load.EachHas(1, spoke, Served); }, std::chrono::seconds(60)));
    for (const auto& server : servers) {
      EXPECT_TRUE(VxRefWaitUntil([&] { return LinesWith(server->Output(), kReachedAgain) == 1; }))
          << DatabaseLines(server->Output());
    }
    load.Stop();

    // Each answer within the client's time-out of its sending; busy while the database was silent; and
    // each member's first answer that served it after the silence within 2 seconds of its end.
    constexpr auto kClientTimeOut = std::chrono::seconds(VX_SERVER_TIMEOUT_SECONDS);
    std::vector<Answered> late;
    std::vector<Answered> notBusy;
    const std::vector<std::vector<Answered>> byMember = load.AnswersByMember();
    for (std::size_t m = 0; m < byMember.size(); ++m) {
      std::optional<Clock::duration> servedAfter;
      for (const Answered& answer : byMember[m]) {
        if (answer.mCame - answer.mSent >= kClientTimeOut) late.push_back(answer);
        if (answer.mSent >= silent && answer.mCame < spoke && !answer.mBusy && answer.mStatus != 500) {
          notBusy.push_back(answer);
        }
        if (!servedAfter && answer.mStatus == 0 && answer.mCame >= spoke) servedAfter = answer.mCame - spoke;
      }
      ASSERT_TRUE(servedAfter) << "member " << m;
      EXPECT_LE(*servedAfter, std::chrono::seconds(2))
          << "member " << m << " served again "
          << std::chrono::duration_cast<std::chrono::milliseconds>(*servedAfter).count()
          << " ms after the host answered again";
    }
    EXPECT_TRUE(late.empty()) << late.size() << " answered after the client's time-out: " << StatusCounts(late);
    EXPECT_TRUE(notBusy.empty()) << "answered while the database was silent, not busy: " << StatusCounts(notBusy);

    // Every answer is stored or busy (a failure of the server only for a commit whose answer the silence
    // held).
    std::string logged;
    for (const auto& server : servers) logged += server->Output();
    ExpectEachAnswerStoredOrBusy(load.Answers(), config.mDatabase, logged);
    for (const auto& server : servers) {
      EXPECT_EQ(server->Stop(), 0);
      EXPECT_EQ(LinesWith(server->Output(), kCannotBeReached), 1u) << DatabaseLines(server->Output());
      EXPECT_EQ(LinesWith(server->Output(), kReachedAgain), 1u) << DatabaseLines(server->Output());
    }
  }
}
