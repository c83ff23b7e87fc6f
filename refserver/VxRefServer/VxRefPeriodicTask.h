// VxRefPeriodicTask: work that a thread of its own repeats every interval, and at once when woken
// (Wake), until the object goes. A task that throws is logged and runs again at its next turn.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class VxRefPeriodicTask {
 public:
  // aName names the work on the log when it fails.
  VxRefPeriodicTask(std::string aName, std::chrono::milliseconds aInterval, std::function<void()> aWork);
  ~VxRefPeriodicTask();  // waits for a turn that runs, then stops
  VxRefPeriodicTask(const VxRefPeriodicTask&) = delete;
  VxRefPeriodicTask& operator=(const VxRefPeriodicTask&) = delete;

  // The next turn starts now (or right after the one running).
  void Wake();

 private:
  void Run();

  const std::string mName;
  const std::chrono::milliseconds mInterval;
  const std::function<void()> mWork;
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mWoken = false;
  bool mStopping = false;
  std::thread mThread;
};
