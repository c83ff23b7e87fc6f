// The session for page tests: the user id the test sets, the account name of a real user store (with an
// in-process secret store, shared with the account and community fakes), the events sent and the
// log-outs asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxSessionPort.h"
#include "VxUserStore.h"

class VxFakeSessionPort : public VxSessionPort {
 public:
  std::int64_t GetUserId() const override { return mUserId.load(); }
  std::string GetAccountName() const override { return mUserStore->GetAccountName(); }
  int LogOut() override {
    ++mLogOuts;
    return 0;
  }
  // Calls mOnSendEvent, then records the event; answers an empty dictionary.
  VxJson SendAppEvent(const VxJson& aEvent) override;

  // Events sent so far (any thread).
  std::vector<VxJson> SentEvents() const;
  int LogOutCount() const { return mLogOuts.load(); }

  std::atomic<std::int64_t> mUserId{0};
  std::shared_ptr<VxUserStore> mUserStore = NewUserStore();
  // Called by SendAppEvent before it records the event (any thread); may block or throw.
  std::function<void(const VxJson&)> mOnSendEvent;

 private:
  static std::shared_ptr<VxUserStore> NewUserStore();
  mutable std::mutex mLock;
  std::vector<VxJson> mEvents;
  std::atomic<int> mLogOuts{0};
};
