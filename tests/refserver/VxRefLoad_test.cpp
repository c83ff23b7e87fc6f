// Load on the server: 8 clients send 500 signed requests each at the same time over loopback (GETs and
// POSTs, reads and writes); every answer is checked and right. The server program's resident memory
// stays where the first round left it, but for the database's page cache, which takes in the pages
// that the written events add (about 150 KiB a round, up to its 2 MiB bound); in this process the heap
// in use apart from the database's own memory is the same after the second and the third round.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <thread>

#include <sqlite3.h>

#include "VxLog.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

// AddressSanitizer keeps freed memory in quarantine: memory cannot stay flat under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

constexpr int kClients = 8;
constexpr int kRequests = 500;

struct RoundResult {
  int mWrong = 0;
  std::string mFirstWrong;
};

// One round: every client its own server client (own connection), signed in once.
RoundResult Round(const VxServerLinkConfig& aConfig) {
  std::atomic<int> wrong{0};
  std::mutex firstLock;
  std::string first;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      VxServerLink link(aConfig);
      link.SetInstallationId("LOAD-" + std::to_string(c));
      const std::string name = "loader_" + std::to_string(c);
      if (VxServerLink::ResultCode(link.LogIn(UserIdOfName(name), "load-pw")) != 0) {
        wrong += kRequests;
        return;
      }
      for (int i = 0; i < kRequests; ++i) {
        VxJson answer;
        bool right = false;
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
            right = VxServerLink::ResultCode(answer) == 0 && answer["seeds"].size() == 1 &&
                    answer["seeds"][0].size() == 4;
            break;
        }
        if (!right) {
          ++wrong;
          std::lock_guard lock(firstLock);
          if (first.empty()) first = JsonPayloadText(answer);
        }
      }
    });
  }
  for (auto& t : clients) t.join();
  return {wrong.load(), first};
}

}  // namespace

TEST(RefServerLoad, EightClientsOfFiveHundredSignedRequestsWithFlatMemory) {
  VxRefQuietLog();
  VxRefScratch data;
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  const VxServerLinkConfig config = server.ClientConfig();
  {
    VxServerLink link(config);
    for (int c = 0; c < kClients; ++c) {
      const std::string name = "loader_" + std::to_string(c);
      ASSERT_EQ(VxRefRegisterAndSignIn(link, data.Path() + "/maildrop", name, name + "@example.org", "load-pw"), 0);
    }
  }

  const long start = server.ResidentKb();
  const auto begin = std::chrono::steady_clock::now();
  const RoundResult first = Round(config);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(first.mWrong, 0) << first.mFirstWrong;
  const long afterFirst = server.ResidentKb();
  const RoundResult second = Round(config);
  EXPECT_EQ(second.mWrong, 0) << second.mFirstWrong;
  const long afterSecond = server.ResidentKb();
  const RoundResult third = Round(config);
  EXPECT_EQ(third.mWrong, 0) << third.mFirstWrong;
  const long afterThird = server.ResidentKb();

  std::printf("load: %d x %d requests in %.2f s (%.0f per second); server RSS %ld KiB at start, %ld, %ld and %ld "
              "after rounds 1 to 3\n",
              kClients, kRequests, seconds, kClients * kRequests / seconds, start, afterFirst, afterSecond, afterThird);
  ASSERT_GT(afterFirst, 0);
  // A leak of 200 bytes a request would add 800 KiB a round.
  if (kMemoryMeasurable) {
    EXPECT_LT(afterThird - afterSecond, 512) << "KiB";
  }
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  ResetLogSeams();
}

TEST(RefServerLoad, HeapInUseStaysFlatInProcess) {
  if (!kMemoryMeasurable) GTEST_SKIP() << "memory is not measurable under AddressSanitizer";
  VxRefQuietLog();
  VxRefTestServer server;
  const VxServerLinkConfig config = server.ClientConfig();
  {
    VxServerLink link(config);
    for (int c = 0; c < kClients; ++c) {
      const std::string name = "loader_" + std::to_string(c);
      ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), name, name + "@example.org", "load-pw"), 0);
    }
  }
  // Heap bytes in use by everything but SQLite's own allocations (its page cache grows with the data).
  const auto heap = [] {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd) - static_cast<long long>(sqlite3_memory_used());
  };
  EXPECT_EQ(Round(config).mWrong, 0);
  EXPECT_EQ(Round(config).mWrong, 0);
  constexpr int kRounds = 3;
  const long long before = heap();
  for (int i = 0; i < kRounds; ++i) EXPECT_EQ(Round(config).mWrong, 0);
  const long long after = heap();
  std::printf("heap in use apart from the database: %lld bytes before and %lld after %d rounds of %d requests\n", before,
              after, kRounds, kClients * kRequests);
  // 12000 requests: 24 bytes kept per request would show. (What remains is the allocator's own
  // bookkeeping of the database's growing page cache, about 30 KiB a round.)
  EXPECT_LT(after - before, kRounds * 96 * 1024);
  ResetLogSeams();
}
