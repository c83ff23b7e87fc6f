#include "VxPersistable.h"

#include <atomic>

namespace {

// The process-wide pass counters: the number the next first-written object gets, and the current pass.
std::atomic<std::int64_t> gNextObjectNumber{1};
std::atomic<std::int64_t> gCurrentPass{0};

// Held for the whole of a save pass.
std::mutex gPassMutex;
thread_local bool tHoldsPass = false;

std::int64_t StepCounters() {
  gNextObjectNumber.store(1, std::memory_order_relaxed);
  return gCurrentPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

std::int64_t StartSavePass() {
  if (tHoldsPass) throw std::logic_error("a save pass is already running on this thread");
  std::lock_guard<std::mutex> lock(gPassMutex);
  return StepCounters();
}

std::int64_t CurrentSavePass() {
  return gCurrentPass.load(std::memory_order_relaxed);
}

std::int64_t NextSaveObjectNumber() {
  return gNextObjectNumber.load(std::memory_order_relaxed);
}

VxSavePass::VxSavePass() {
  if (tHoldsPass) throw std::logic_error("a save pass is already running on this thread");
  mLock = std::unique_lock<std::mutex>(gPassMutex);
  tHoldsPass = true;
  mNumber = StepCounters();
}

VxSavePass::~VxSavePass() {
  tHoldsPass = false;
}

bool IsBackReference(const VxJson& aMap) {
  return aMap.is_object() && aMap.contains("SID");
}

VxJson VxPersistable::SaveToMap() {
  VxJson map = VxJson::object();
  const std::int64_t pass = gCurrentPass.load(std::memory_order_relaxed);
  if (mSavePass == pass) {
    map["SID"] = mSaveNumber;
    return map;
  }
  mSaveNumber = gNextObjectNumber.fetch_add(1, std::memory_order_relaxed);
  mSavePass = pass;
  map["ID"] = mSaveNumber;
  return map;
}

int VxPersistable::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  (void)aFormatVersion;
  if (!aMap.is_object()) {
    throw VxLoadError(VxLoadError::Kind::WrongType, "", "an object's saved map is not a map");
  }
  const std::int64_t number = ReadJsonInt(aMap, "ID");
  std::shared_ptr<VxPersistable> self = weak_from_this().lock();
  if (!self) throw std::logic_error("an object is loaded that no std::shared_ptr owns");
  aObjectTable.insert_or_assign(number, std::move(self));
  return 0;
}
