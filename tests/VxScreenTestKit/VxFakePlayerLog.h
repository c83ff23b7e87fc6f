// The calls the fakes of the player's ports were asked for, in order (any thread): the playback, the
// current song and the exports record into one log, so that a test sees their order.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class VxFakePlayerLog {
 public:
  // Records a call; answers aResult.
  int Record(const std::string& aCall, int aResult) {
    std::lock_guard<std::mutex> guard(mLock);
    mCalls.push_back(aCall);
    return aResult;
  }
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mCalls;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mLock);
    mCalls.clear();
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mCalls;
};
