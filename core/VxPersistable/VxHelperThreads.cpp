#include "VxHelperThreads.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Helper threads at most: the readers cut the text on the caller's thread and decompress on one more.
constexpr unsigned kMostThreads = 7;

}  // namespace

struct VxHelperThreads::State {
  std::mutex mMutex;
  std::condition_variable mWork;
  std::deque<std::function<void()>> mJobs;
  unsigned mThreads = 0;
  bool mStarted = false;
};

VxHelperThreads& VxHelperThreads::Shared() {
  // Never destroyed: the threads wait for jobs until the process ends.
  static VxHelperThreads* shared = [] {
    auto* helpers = new VxHelperThreads();
    helpers->mState = new State();
    // A child process after fork has none of the threads, and the lock may have been held by one of
    // them: it starts afresh (the old state is left behind, as it may be locked).
    pthread_atfork(nullptr, nullptr, [] { Shared().mState = new State(); });
    return helpers;
  }();
  return *shared;
}

unsigned VxHelperThreads::Count() {
  State& state = *mState;
  std::lock_guard<std::mutex> lock(state.mMutex);
  if (!state.mStarted) {
    state.mStarted = true;
    const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 2u, kMostThreads + 1) - 1;
    for (unsigned i = 0; i < wanted; ++i) {
      try {
        std::thread([&state] {
          std::unique_lock<std::mutex> held(state.mMutex);
          for (;;) {
            state.mWork.wait(held, [&] { return !state.mJobs.empty(); });
            std::function<void()> job = std::move(state.mJobs.front());
            state.mJobs.pop_front();
            held.unlock();
            job();
            held.lock();
          }
        }).detach();
        ++state.mThreads;
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  return state.mThreads;
}

bool VxHelperThreads::Run(std::function<void()> aJob) {
  if (Count() == 0) return false;
  State& state = *mState;
  {
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mJobs.push_back(std::move(aJob));
  }
  state.mWork.notify_one();
  return true;
}
