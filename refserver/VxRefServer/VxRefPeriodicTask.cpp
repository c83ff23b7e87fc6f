/*
 * Runs the work on a thread of its own, first at once and then after each interval or Wake, with
 * mLock guarding the two flags but released while the work runs.
 */
#include "VxRefPeriodicTask.h"

#include <exception>

#include "VxLog.h"
#include "VxRefDatabase.h"

VxRefPeriodicTask::VxRefPeriodicTask(std::string aName, std::chrono::milliseconds aInterval,
                                     std::function<void()> aWork)
    : mName(std::move(aName)), mInterval(aInterval), mWork(std::move(aWork)), mThread([this] { Run(); }) {}

VxRefPeriodicTask::~VxRefPeriodicTask() {
  {
    std::lock_guard lock(mLock);
    mStopping = true;
  }
  mChanged.notify_all();
  mThread.join();
}

void VxRefPeriodicTask::Wake() {
  {
    std::lock_guard lock(mLock);
    mWoken = true;
  }
  mChanged.notify_all();
}

void VxRefPeriodicTask::Run() {
  std::unique_lock lock(mLock);
  while (!mStopping) {
    // Cleared before the work, not after it: a Wake that comes during the turn then ends the wait
    // below at once.
    mWoken = false;
    lock.unlock();
    try {
      mWork();
    } catch (const VxRefDatabaseUnreachable&) {
      // The database logs that it cannot be reached; the next turn tries again.
    } catch (const std::exception& e) {
      LogError(mName + " failed: " + e.what(), 62815093, "SERVER");
    }
    lock.lock();
    mChanged.wait_for(lock, mInterval, [this] { return mStopping || mWoken; });
  }
}
