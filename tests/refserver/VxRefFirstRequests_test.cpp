// The first requests of a test program, made from several threads at once: each is answered, and a
// ThreadSanitizer build finds nothing in the HTTP client's parsing of the answers, which builds its
// patterns at that moment.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "VxRefServerKit.h"

TEST(RefFirstRequestsTest, TheFirstRequestsOfAProgramFromSeveralThreadsAtOnceAreAnswered) {
  VxRefTestServer server;
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<int> statuses(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      statuses[static_cast<std::size_t>(t)] = VxRefRawGet(server.Port(), "/").mStatus;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const int status : statuses) EXPECT_GT(status, 0) << "a request got no answer";
}
