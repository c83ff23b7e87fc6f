// A bound on each test of a program: a test that does not end within it (a wait that never ends)
// ends the test program with a message that names the test, instead of being cut off by the test
// runner's time-out with no word of where it waited.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vxtest {

// Ends the test program at once with aMessage (after what the test runner printed so far): the tests
// after one that could not end, or could not clean up after itself, would fail for its sake or wait
// for ever.
[[noreturn]] inline void EndTheProgram(const std::string& aMessage) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", aMessage.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// Ends the test program with a message when the test that runs while it lives (its fixture's member)
// has not ended within aBound, so that a wait that never ends is said and not cut off by the test
// runner's time-out.
class EndsWithin {
 public:
  explicit EndsWithin(std::chrono::seconds aBound)
      : mThread([this, aBound] {
          std::unique_lock<std::mutex> lock(mLock);
          if (mChanged.wait_for(lock, aBound, [this] { return mEnded; })) return;
          const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
          EndTheProgram(std::string(test ? test->test_suite_name() : "") + "." + (test ? test->name() : "") +
                        " did not end within " + std::to_string(aBound.count()) + " s");
        }) {}
  ~EndsWithin() {
    {
      std::lock_guard<std::mutex> lock(mLock);
      mEnded = true;
    }
    mChanged.notify_all();
    mThread.join();
  }
  EndsWithin(const EndsWithin&) = delete;
  EndsWithin& operator=(const EndsWithin&) = delete;

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mEnded = false;
  std::thread mThread;  // last: it starts once the others are there
};

}  // namespace vxtest
