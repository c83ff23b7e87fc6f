// The measurement of a load's cost in a child process: the figures are the load's, and a child that
// never hands them fails the measurement within its deadline instead of holding the test for ever.
#include "VxLoadCost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(LoadCost, TheFiguresAreTheLoads) {
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  const VxLoadCost cost = MeasureLoad([] {
    // 200 MB touched page by page, and a quarter of a second of processor time.
    std::vector<char> block(200u << 20);
    for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i / 4096);
    const std::clock_t start = std::clock();
    while (std::clock() - start < CLOCKS_PER_SEC / 4) {
    }
    return 7 + block[4096 * 3] - 3;
  });
  ASSERT_TRUE(cost.mMeasured);
  EXPECT_EQ(cost.mResult, 7);
  EXPECT_GE(cost.mSeconds, 0.25);
  if (kVxLoadCostMeasurable) {
    EXPECT_GT(cost.mPeakGrowthMb, 190.0);
    // The peak was the child's alone.
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "KiB";
  }
}

// A child forked while another thread of this process holds a lock finds it held for ever when it takes
// it (as AddressSanitizer's allocator did); one that ends early hands no figures: each fails the
// measurement at once or at its deadline, saying which, and no child is left behind.
TEST(LoadCost, AChildThatHandsNoFiguresFailsTheMeasurement) {
  if (!kVxLoadCostMeasurable) GTEST_SKIP() << "the sanitizer builds measure in the test's own process";
  std::mutex held;
  std::promise<void> taken;
  std::promise<void> release;
  std::thread holder([&] {
    const std::lock_guard lock(held);
    taken.set_value();
    release.get_future().wait();
  });
  taken.get_future().wait();
  struct Case {
    const char* mName;
    std::function<int()> mLoad;
    const char* mSaid;
  };
  const Case cases[] = {
      {"waits for a lock held in the parent",
       [&] {
         const std::lock_guard lock(held);
         return 0;
       },
       "did not end within 1 s and was killed"},
      {"is ended by a signal",
       [] {
         ::raise(SIGKILL);
         return 0;
       },
       "ended by signal 9"},
      {"exits",
       [] {
         std::_Exit(3);
         return 0;
       },
       "ended with 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const auto start = std::chrono::steady_clock::now();
    VxLoadCost cost;
    cost.mMeasured = true;
    EXPECT_NONFATAL_FAILURE(cost = MeasureLoad(c.mLoad, 1s), c.mSaid);
    EXPECT_FALSE(cost.mMeasured);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
    EXPECT_EQ(errno, ECHILD) << std::strerror(errno);
  }
  release.set_value();
  holder.join();
}
