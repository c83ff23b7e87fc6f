/*
 * Records app events under a lock and gives the user store an in-memory secret store.
 */
#include "VxFakeSessionPort.h"

VxJson VxFakeSessionPort::SendAppEvent(const VxJson& aEvent) {
  // Runs before mLock is taken, so a blocking hook does not hold up SentEvents; if it throws, the
  // event stays unrecorded.
  if (mOnSendEvent) mOnSendEvent(aEvent);
  std::lock_guard<std::mutex> guard(mLock);
  mEvents.push_back(aEvent);
  return VxJson::object();
}

std::vector<VxJson> VxFakeSessionPort::SentEvents() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mEvents;
}

std::shared_ptr<VxUserStore> VxFakeSessionPort::NewUserStore() {
  auto store = std::make_shared<VxUserStore>();
  store->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  return store;
}
