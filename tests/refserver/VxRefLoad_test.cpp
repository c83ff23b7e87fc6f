// Load on the server: clients send 500 signed requests each at the same time over loopback (GETs and
// POSTs, reads and writes); every answer is checked and right.
// - 8 clients: round after round the server program's resident memory grows by no more than the
//   database's page cache takes in, the pages that the written events add (about 150 KiB a round, up
//   to its 2 MiB bound); in this process the heap in use apart from the database's own memory is the
//   same after the second and the third round.
// - 32 clients while 50 connections trickle the head of a request: no error, and 99 of 100 requests
//   answered within three times what 99 of 100 take in the same round without them, measured in the
//   same run (the benchmark VxRefServer_bench measures the same with more rounds).
// - 32 clients while 50 connections trickle a body and 600 idle connections of one address are held
//   open: no error.
// - 32 clients that connect anew for every request and close the connection after its answer:
//   every request answered.
// - 16 song uploads of the largest size at once, and 16 far above it: the server's memory stays bounded;
//   16 members share the largest song at once (8 under ThreadSanitizer) and one shares it ten times
//   after: the memory peaks below 300 MB and falls back after.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include <sqlite3.h>

#include "VxLog.h"
#include "VxRefServerKit.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

namespace {

// The sanitizer builds are no measure of memory or time. AddressSanitizer keeps freed memory in
// quarantine: memory cannot stay flat under it. ThreadSanitizer adds shadow memory for all memory touched,
// and its allocator is not the C library's, whose figures (mallinfo2) it leaves near nothing. Both make
// every request several times slower, so that times are no measure either, and the client waits longer
// for an answer there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif
constexpr bool kTimesMeasurable = kMemoryMeasurable;

// aConfig with the client's time-out of this build.
VxServerLinkConfig LoadConfig(VxServerLinkConfig aConfig) {
  if (!kTimesMeasurable) aConfig.mTimeout *= 6;
  return aConfig;
}

constexpr int kClients = 8;
constexpr int kRequests = 500;

struct RoundResult {
  int mWrong = 0;
  std::string mFirstWrong;
  std::vector<double> mMilliseconds;  // of every request
};

std::string LoaderName(int aClient, int aAccounts) { return "loader_" + std::to_string(aClient % aAccounts); }

// Clients signed in before a round: sign-ins hash passwords, which the server bounds.
std::vector<std::unique_ptr<VxServerLink>> SignedInClients(const VxServerLinkConfig& aConfig, int aClients,
                                                           int aAccounts) {
  std::vector<std::unique_ptr<VxServerLink>> links;
  for (int c = 0; c < aClients; ++c) {
    auto link = std::make_unique<VxServerLink>(aConfig);
    link->SetInstallationId("LOAD-" + std::to_string(c));
    const VxJson answer = link->LogIn(UserIdOfName(LoaderName(c, aAccounts)), "load-pw");
    if (VxServerLink::ResultCode(answer) != 0) {
      ADD_FAILURE() << "client " << c << " could not sign in: " << JsonPayloadText(answer);
      return {};
    }
    links.push_back(std::move(link));
  }
  return links;
}

void RegisterLoaders(const VxServerLinkConfig& aConfig, const std::string& aMailFolder, int aAccounts) {
  VxServerLink link(aConfig);
  for (int c = 0; c < aAccounts; ++c) {
    const std::string name = LoaderName(c, aAccounts);
    ASSERT_EQ(VxRefRegisterAndSignIn(link, aMailFolder, name, name + "@example.org", "load-pw"), 0);
  }
}

// One round: every client its own server client (own connection), signed in before.
RoundResult Round(const std::vector<std::unique_ptr<VxServerLink>>& aLinks, int aAccounts) {
  const int clientCount = static_cast<int>(aLinks.size());
  if (clientCount == 0) return {kRequests, "the clients could not sign in", {}};
  std::atomic<int> wrong{0};
  std::mutex firstLock;
  std::string first;
  std::vector<std::vector<double>> times(aLinks.size());
  std::vector<std::thread> clients;
  clients.reserve(clientCount);
  for (int c = 0; c < clientCount; ++c) {
    clients.emplace_back([&, c] {
      VxServerLink& link = *aLinks[static_cast<std::size_t>(c)];
      const std::string name = LoaderName(c, aAccounts);
      std::vector<double>& mine = times[static_cast<std::size_t>(c)];
      mine.reserve(kRequests);
      for (int i = 0; i < kRequests; ++i) {
        VxJson answer;
        bool right = false;
        const auto start = std::chrono::steady_clock::now();
        switch (i % 4) {
          case 0:
            answer = link.CheckNameAvailable(name);
            right = answer == VxJson{{"status", 0}, {"available", false}};
            break;
          case 1:
            answer = link.SendAppEvent(VxJson{{"type", "load"}, {"code", i}, {"text", "client " + std::to_string(c)}});
            right = answer == VxJson{{"status", 0}};
            break;
          case 2:
            answer = link.FetchArticles(0, "EN");
            right = answer == VxJson{{"status", 0}, {"articles", "[]"}};
            break;
          default:
            answer = link.RequestSeeds(VxJson::array({std::to_string(1000 * c + i), 2}));
            right =
                VxServerLink::ResultCode(answer) == 0 && answer["seeds"].size() == 1 && answer["seeds"][0].size() == 4;
            break;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!right) {
          ++wrong;
          std::lock_guard lock(firstLock);
          if (first.empty()) first = JsonPayloadText(answer);
        }
      }
    });
  }
  for (auto& t : clients) t.join();
  RoundResult result{wrong.load(), first, {}};
  for (const auto& mine : times) result.mMilliseconds.insert(result.mMilliseconds.end(), mine.begin(), mine.end());
  return result;
}

double Percentile(std::vector<double> aValues, double aFraction) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[std::min(aValues.size() - 1,
                          static_cast<std::size_t>(aFraction * static_cast<double>(aValues.size())))];
}

}  // namespace

TEST(RefServerLoad, EightClientsOfFiveHundredSignedRequestsWithFlatMemory) {
  VxRefQuietLog();
  VxRefScratch data;
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  const VxServerLinkConfig config = LoadConfig(server.ClientConfig());
  RegisterLoaders(config, data.Path() + "/maildrop", kClients);
  const auto links = SignedInClients(config, kClients, kClients);

  // Two rounds warm the server (every worker has taken requests), then each of the measured rounds
  // adds what it keeps to the resident memory.
  constexpr int kWarmingRounds = 2;
  constexpr int kMeasuredRounds = 12;
  std::vector<long> resident{server.ResidentKb()};
  double seconds = 0;
  for (int r = 0; r < kWarmingRounds + kMeasuredRounds; ++r) {
    const auto begin = std::chrono::steady_clock::now();
    const RoundResult round = Round(links, kClients);
    if (r == 0) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(round.mWrong, 0) << "round " << r + 1 << ": " << round.mFirstWrong;
    resident.push_back(server.ResidentKb());
  }
  std::vector<long> growth;
  std::string shown;
  for (std::size_t r = 0; r < resident.size(); ++r) {
    shown += (r == 0 ? "" : " ") + std::to_string(resident[r]);
    if (r > kWarmingRounds) growth.push_back(resident[r] - resident[r - 1]);
  }
  std::sort(growth.begin(), growth.end());
  const long medianGrowth = growth[growth.size() / 2];
  std::printf(
      "load: %d x %d requests in %.2f s (%.0f per second); server RSS in KiB at start and after each round: %s; "
      "median growth of the last %d rounds %ld KiB\n",
      kClients, kRequests, seconds, kClients * kRequests / seconds, shown.c_str(), kMeasuredRounds, medianGrowth);
  ASSERT_GT(resident[1], 0);
  // A leak of 200 bytes a request would add 800 KiB to every round. The database's page cache takes in
  // about 150 KiB a round (up to its bound), and the allocator grows its arenas now and then by some
  // hundred KiB at once: a few such rounds move the median growth nowhere.
  if (kMemoryMeasurable) {
    EXPECT_LT(medianGrowth, 400) << "KiB a round";
  }
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  ResetLogSeams();
}

TEST(RefServerLoad, HeapInUseStaysFlatInProcess) {
  if (!kMemoryMeasurable) GTEST_SKIP() << "memory is not measurable under the sanitizers";
  // The server switches SQLite's memory statistics off; this process keeps them, to tell SQLite's
  // memory from the rest. They can be chosen only before SQLite starts in the process (started here,
  // the server's choice is refused).
  if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) != SQLITE_OK || sqlite3_initialize() != SQLITE_OK) {
    GTEST_SKIP() << "SQLite ran before this test in this process (ctest runs each test alone)";
  }
  VxRefQuietLog();
  VxRefTestServer server;
  const VxServerLinkConfig config = LoadConfig(server.ClientConfig());
  RegisterLoaders(config, server.Server().MailDropFolder(), kClients);
  const auto links = SignedInClients(config, kClients, kClients);
  // Heap bytes in use by everything but SQLite's own allocations (its page cache grows with the data).
  const auto heap = [] {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd) - static_cast<long long>(sqlite3_memory_used());
  };
  for (int i = 0; i < 2; ++i) {
    const RoundResult warming = Round(links, kClients);
    EXPECT_EQ(warming.mWrong, 0) << warming.mFirstWrong;
  }
  // Two spans of rounds: what requests keep grows in both, while a worker that takes its first
  // request only now (its reader and its kept statements are made then) shows in one of them.
  constexpr int kRounds = 3;
  long long growth[2] = {0, 0};
  for (long long& grown : growth) {
    const long long before = heap();
    for (int i = 0; i < kRounds; ++i) {
      const RoundResult round = Round(links, kClients);
      EXPECT_EQ(round.mWrong, 0) << round.mFirstWrong;
    }
    const long long after = heap();
    std::printf("heap in use apart from the database: %lld bytes before and %lld after %d rounds of %d requests\n",
                before, after, kRounds, kClients * kRequests);
    grown = after - before;
  }
  // 12000 requests a span: 24 bytes kept per request would show. (What remains is the allocator's own
  // bookkeeping of the database's growing page cache, about 30 KiB a round.)
  EXPECT_LT(std::min(growth[0], growth[1]), kRounds * 96 * 1024);
  ResetLogSeams();
}

TEST(RefServerLoad, ThirtyTwoClientsServedWhileOneAddressHoldsSlowBodiesAndSixHundredIdleConnections) {
  VxRefQuietLog();
  VxRefTestServer server;  // the default connection settings
  const VxServerLinkConfig config = LoadConfig(server.ClientConfig());
  constexpr int kManyClients = 32;
  constexpr int kAccounts = 8;
  RegisterLoaders(config, server.Server().MailDropFolder(), kAccounts);
  const auto links = SignedInClients(config, kManyClients, kAccounts);
  ASSERT_EQ(links.size(), static_cast<std::size_t>(kManyClients));

  // Another client address holds 50 connections that trickle a body and 600 that send nothing.
  VxRefSlowClients slow(server.Port(), 50, std::chrono::milliseconds(125), VxRefSlowPart::Body, "127.0.0.2");
  VxRefIdleClients idle(server.Port(), 600, "127.0.0.2");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const RoundResult round = Round(links, kAccounts);
  std::printf(
      "load: %d x %d requests beside 50 slow bodies and 600 idle connections of one address; median %.2f ms, "
      "p99 %.2f ms; the server closed %d idle and %d slow connections\n",
      kManyClients, kRequests, Percentile(round.mMilliseconds, 0.5), Percentile(round.mMilliseconds, 0.99),
      idle.ClosedByServer(), slow.ClosedByServer());
  EXPECT_EQ(round.mWrong, 0) << round.mFirstWrong;
  EXPECT_EQ(round.mMilliseconds.size(), static_cast<std::size_t>(kManyClients * kRequests));
  EXPECT_GT(idle.ClosedByServer(), 0);
  ResetLogSeams();
}

// Clients whose connections close after every answer, as every connection does after its last
// request: a new connection takes the descriptor that a closed one gave back a moment before, while
// the gate may still hold an event of the closed one (its client's hang-up) taken from the system
// before; that event must not close the new connection before its request arrives. Each client waits
// a moment between connecting and sending, as the program's client does while it checks whose the
// listening socket is. 32 clients of 1,000 connections each, one request on each: every one answered.
TEST(RefServerLoad, ConnectionsThatCloseAfterEachAnswerAreAllAnswered) {
  VxRefQuietLog();
  VxRefTestServer server;
  constexpr int kClosingClients = 32;
  constexpr int kConnectionsEach = 1000;
  const std::string request = "GET /none HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::atomic<int> unanswered{0};
  std::vector<std::thread> clients;
  clients.reserve(kClosingClients);
  for (int c = 0; c < kClosingClients; ++c) {
    clients.emplace_back([&] {
      for (int i = 0; i < kConnectionsEach; ++i) {
        VxRefRawConnection connection(server.Port());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool answered =
            connection.Send(request) && connection.ReadAnswer(std::chrono::seconds(10)).rfind("HTTP/1.1 404", 0) == 0;
        unanswered += answered ? 0 : 1;
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(unanswered.load(), 0) << "of " << kClosingClients * kConnectionsEach;
  ResetLogSeams();
}

// A multipart song upload whose file part holds aFileBytes bytes (not a song: the size is what counts).
std::string UploadBody(std::size_t aFileBytes) {
  const std::string data = "{\"user_id\": 1, \"token\": \"none\"}";
  std::string body = "--vxbound\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n" + data +
                     "\r\n--vxbound\r\nContent-Disposition: form-data; name=\"request\"\r\n\r\n" + WireDrawNonce() +
                     WireSignPost(kRefSigningText, data) +
                     "\r\n--vxbound\r\nContent-Disposition: form-data; name=\"file\"; filename=\"blob\"\r\n"
                     "Content-Type: application/octet-stream\r\n\r\n";
  body.append(aFileBytes, '\x01');
  body += "\r\n--vxbound--\r\n";
  return body;
}

TEST(RefServerLoad, ParallelLargestUploadsKeepTheServersMemoryBounded) {
  VxRefQuietLog();
  VxRefScratch data;
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  // The client library builds the pattern that reads an answer's status line at its first use, behind a
  // guard that ThreadSanitizer cannot see (the library is not built with it): one answer is read before
  // the uploads at once.
  EXPECT_EQ(VxRefRawGet(server.Port(), "/none").mStatus, 404);
  const long start = server.PeakResidentKb();
  // Bodies far above the largest song file, and bodies of the largest song file.
  for (const std::size_t fileBytes : {std::size_t{32u << 20}, std::size_t{VX_REF_SONG_FILE_MAX}}) {
    const std::string body = UploadBody(fileBytes);
    std::vector<std::thread> uploads;
    uploads.reserve(16);
    for (int c = 0; c < 16; ++c) {
      uploads.emplace_back(
          [&] { VxRefRawPost(server.Port(), VX_REF_UPLOAD_PATH, body, "multipart/form-data; boundary=vxbound"); });
    }
    for (auto& t : uploads) t.join();
  }
  const long peak = server.PeakResidentKb();
  std::printf("16 uploads at once: server peak RSS %ld KiB (%ld KiB at start)\n", peak, start);
  // 16 bodies of 32 MiB each held once would take 512 MiB.
  EXPECT_LT(peak - start, 320 * 1024) << "KiB";
  VxServerLink link(LoadConfig(server.ClientConfig()));
  EXPECT_EQ(VxServerLink::ResultCode(link.CheckNameAvailable("after_the_uploads")), 0);
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  ResetLogSeams();
}

// Members who share the largest song at once, and how much longer than LoadConfig's their client
// waits for an answer. The server takes two songs apart at a time (mUploadsTakenAtOnce), so the others
// wait for a turn, until their deadline at most (then they are told to try again). Under
// ThreadSanitizer each takes seconds, beside other work: half as many at once, and twice the time-out
// for the room (memory is not measured there).
#if defined(__SANITIZE_THREAD__)
constexpr int kSharersAtOnce = 8;
constexpr int kShareTimeoutFactor = 2;
#else
constexpr int kSharersAtOnce = 16;
constexpr int kShareTimeoutFactor = 1;
#endif

TEST(RefServerLoad, LargestSongsSharedAtOnceAndOneAfterAnotherLeaveTheMemoryBounded) {
  VxRefQuietLog();
  VxRefScratch data;
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  VxServerLinkConfig config = LoadConfig(server.ClientConfig());
  config.mTimeout *= kShareTimeoutFactor;
  constexpr int kSharers = kSharersAtOnce;
  RegisterLoaders(config, data.Path() + "/maildrop", kSharers);
  const auto links = SignedInClients(config, kSharers, kSharers);
  ASSERT_EQ(links.size(), static_cast<std::size_t>(kSharers));
  const std::vector<std::uint8_t>& file = VxRefLargestSongFile();
  const auto share = [&](VxServerLink& aLink, int aSongId) {
    return VxServerLink::ResultCode(aLink.UploadCommunitySong(VxRefDiscoveryShare(aSongId, "The largest song", file)));
  };

  const long start = server.ResidentKb();
  std::vector<std::int64_t> results(kSharers, -1);
  {
    std::vector<std::thread> sharers;
    sharers.reserve(kSharers);
    for (int c = 0; c < kSharers; ++c) sharers.emplace_back([&, c] { results[c] = share(*links[c], 1000 + c); });
    for (auto& t : sharers) t.join();
  }
  const long peakAtOnce = server.PeakResidentKb();
  const long afterAtOnce = server.ResidentKb();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(share(*links[0], 2000 + i), 0) << i;
  const long peak = server.PeakResidentKb();
  const long after = server.ResidentKb();
  std::printf(
      "the largest song (%zu bytes) shared by %d members at once and 10 times by one: server RSS %ld KiB at start, "
      "peak %ld KiB and %ld KiB after the ones at once, peak %ld KiB and %ld KiB after the others\n",
      file.size(), kSharers, start, peakAtOnce, afterAtOnce, peak, after);
  // Those that found every turn taken until their deadline were told to try again (1011), within the
  // client's time-out; none failed otherwise, and the first ones taken apart at once were shared
  // (how many more depends on how fast this machine reads them).
  int shared = 0;
  for (const std::int64_t result : results) {
    EXPECT_TRUE(result == 0 || result == VX_REF_TRY_LATER) << result;
    shared += result == 0;
  }
  EXPECT_GE(shared, 2);
  if (kMemoryMeasurable) {
    EXPECT_LT(peak, 300 * 1024) << "KiB";
    EXPECT_LT(after - start, 64 * 1024) << "KiB";
  }
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  ResetLogSeams();
}

TEST(RefServerLoad, ThirtyTwoClientsAnsweredQuicklyWhileFiftyConnectionsTrickleTheirHead) {
  VxRefQuietLog();
  VxRefTestServer server;  // the default connection settings
  const VxServerLinkConfig config = LoadConfig(server.ClientConfig());
  constexpr int kManyClients = 32;
  constexpr int kAccounts = 8;
  RegisterLoaders(config, server.Server().MailDropFolder(), kAccounts);
  const auto links = SignedInClients(config, kManyClients, kAccounts);
  ASSERT_EQ(links.size(), static_cast<std::size_t>(kManyClients));

  // The same round without them, before and after (the first one also warms the server), is the measure
  // of this machine at this time: other work moves every time measured.
  const auto p99Alone = [&] {
    const RoundResult alone = Round(links, kAccounts);
    EXPECT_EQ(alone.mWrong, 0) << alone.mFirstWrong;
    return Percentile(alone.mMilliseconds, 0.99);
  };
  p99Alone();
  const double before = p99Alone();
  std::optional<VxRefSlowClients> slow;
  slow.emplace(server.Port(), 50, std::chrono::milliseconds(1000));
  ASSERT_TRUE(VxRefWaitUntil([&] { return slow->Open() == 50; })) << slow->Open();
  const auto begin = std::chrono::steady_clock::now();
  const RoundResult round = Round(links, kAccounts);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(slow->Open(), 50);
  slow.reset();
  const double after = p99Alone();

  const double median = Percentile(round.mMilliseconds, 0.5);
  const double p99 = Percentile(round.mMilliseconds, 0.99);
  const double reference = (before + after) / 2;
  std::printf(
      "load: %d x %d requests in %.2f s (%.0f per second) beside 50 slow connections; median %.2f ms, "
      "p99 %.2f ms, slowest %.2f ms; p99 of the round alone %.2f ms before and %.2f ms after\n",
      kManyClients, kRequests, seconds, kManyClients * kRequests / seconds, median, p99,
      Percentile(round.mMilliseconds, 1.0), before, after);
  EXPECT_EQ(round.mWrong, 0) << round.mFirstWrong;
  EXPECT_EQ(round.mMilliseconds.size(), static_cast<std::size_t>(kManyClients * kRequests));
  // A worker held by a slow connection would keep requests waiting for the head deadline, seconds.
  if (kTimesMeasurable) {
    EXPECT_LT(p99, 3 * reference) << "ms against " << reference << " ms alone";
  }
  ResetLogSeams();
}
