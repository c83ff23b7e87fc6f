#include "VxPersistable.h"

#include <algorithm>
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

// Numbers below this always fit the vector of the object table.
constexpr std::int64_t kDenseSlack = 4096;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Object table

VxObjectTable::VxObjectTable(
    std::initializer_list<std::pair<std::int64_t, std::shared_ptr<VxPersistable>>> aEntries) {
  for (const auto& [number, object] : aEntries) Register(number, object);
}

void VxObjectTable::Register(std::int64_t aNumber, std::shared_ptr<VxPersistable> aObject) {
  if (mSize == 0) {
    mLowest = aNumber;
    mHighest = aNumber;
  } else {
    mLowest = std::min(mLowest, aNumber);
    mHighest = std::max(mHighest, aNumber);
  }
  if (VxObjectTable* adopted = AdoptedHolding(*this, aNumber)) {
    *OwnSlot(*adopted, aNumber) = std::move(aObject);
    return;
  }
  if (mRegistrations == 0) mDenseBase = aNumber;
  ++mRegistrations;
  const std::size_t denseLimit = 2 * mRegistrations + kDenseSlack;
  // The distance from the base, when the number is not below it (no overflow for any pair).
  const bool above = aNumber >= mDenseBase;
  const std::uint64_t index = static_cast<std::uint64_t>(aNumber) - static_cast<std::uint64_t>(mDenseBase);
  if (above && index < denseLimit) {
    const auto at = static_cast<std::size_t>(index);
    if (at >= mDense.size()) mDense.resize(std::min(denseLimit, std::max(at + 1, mDense.size() * 2)));
    if (!mDense[at]) {
      const auto old = mSparse.empty() ? mSparse.end() : mSparse.find(aNumber);
      if (old != mSparse.end()) {
        mSparse.erase(old);
      } else {
        ++mSize;
      }
    }
    mDense[at] = std::move(aObject);
    return;
  }
  if (mSparse.insert_or_assign(aNumber, std::move(aObject)).second) ++mSize;
}

template <class Table>
auto VxObjectTable::OwnSlot(Table& aTable, std::int64_t aNumber) -> decltype(&aTable.mDense[0]) {
  const std::uint64_t index = static_cast<std::uint64_t>(aNumber) - static_cast<std::uint64_t>(aTable.mDenseBase);
  if (aNumber >= aTable.mDenseBase && index < aTable.mDense.size()) {
    auto& object = aTable.mDense[static_cast<std::size_t>(index)];
    if (object) return &object;
  }
  if (aTable.mSparse.empty()) return nullptr;
  const auto it = aTable.mSparse.find(aNumber);
  return it == aTable.mSparse.end() ? nullptr : &it->second;
}

template <class Table>
auto VxObjectTable::AdoptedHolding(Table& aTable, std::int64_t aNumber) -> decltype(aTable.mAdopted[0].get()) {
  const auto& adopted = aTable.mAdopted;
  if (adopted.empty() || aNumber < adopted.front()->mLowest || aNumber > adopted.back()->mHighest) return nullptr;
  // The last adopted table that starts at or below the number.
  const auto after = std::upper_bound(adopted.begin(), adopted.end(), aNumber,
                                      [](std::int64_t aValue, const auto& aOne) { return aValue < aOne->mLowest; });
  auto* table = (after - 1)->get();
  return aNumber <= table->mHighest && OwnSlot(*table, aNumber) ? table : nullptr;
}

void VxObjectTable::AddBlock(const VxPersistable* aFirst, std::size_t aBytes, std::shared_ptr<const void> aBlock) {
  mBlocks[reinterpret_cast<std::uintptr_t>(aFirst)] = Block{aBytes, std::move(aBlock)};
}

void VxObjectTable::RegisterInBlock(std::int64_t aNumber, VxPersistable* aObject) {
  // A pointer that owns nothing: copying and dropping it counts no references.
  Register(aNumber, std::shared_ptr<VxPersistable>(std::shared_ptr<VxPersistable>(), aObject));
}

std::shared_ptr<VxPersistable> VxObjectTable::OwnedByBlock(VxPersistable* aObject) const {
  const auto address = reinterpret_cast<std::uintptr_t>(aObject);
  auto after = mBlocks.upper_bound(address);
  if (after != mBlocks.begin()) {
    const auto& [first, block] = *std::prev(after);
    if (address - first < block.mBytes) return std::shared_ptr<VxPersistable>(block.mOwner, aObject);
  }
  for (const auto& adopted : mAdopted) {
    if (auto owned = adopted->OwnedByBlock(aObject)) return owned;
  }
  return nullptr;
}

std::shared_ptr<VxPersistable> VxObjectTable::Find(std::int64_t aNumber) const {
  const std::shared_ptr<VxPersistable>* slot = OwnSlot(*this, aNumber);
  if (!slot) {
    if (const VxObjectTable* adopted = AdoptedHolding(*this, aNumber)) slot = OwnSlot(*adopted, aNumber);
  }
  if (!slot) return nullptr;
  // An object of a block is handed out owned by its block.
  if (slot->use_count() == 0) return OwnedByBlock(slot->get());
  return *slot;
}

void VxObjectTable::TakeOver(VxObjectTable&& aOther) {
  if (aOther.mSize == 0) {
    aOther = VxObjectTable();
    return;
  }
  // A table whose numbers all lie above this one's (the objects of the next item of a list) is kept
  // whole, so that taking it costs nothing per object.
  if (aOther.mAdopted.empty() && (mSize == 0 || aOther.mLowest > mHighest)) {
    if (mSize == 0) mLowest = aOther.mLowest;
    mHighest = aOther.mHighest;
    mSize += aOther.mSize;
    mAdopted.push_back(std::make_unique<VxObjectTable>(std::move(aOther)));
    aOther = VxObjectTable();
    return;
  }
  for (std::size_t i = 0; i < aOther.mDense.size(); ++i) {
    if (aOther.mDense[i]) Register(aOther.mDenseBase + static_cast<std::int64_t>(i), std::move(aOther.mDense[i]));
  }
  for (auto& [number, object] : aOther.mSparse) Register(number, std::move(object));
  mBlocks.merge(aOther.mBlocks);
  for (auto& adopted : aOther.mAdopted) TakeOver(std::move(*adopted));
  aOther = VxObjectTable();
}

// ---------------------------------------------------------------------------------------------
// Save passes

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

// ---------------------------------------------------------------------------------------------
// The base

std::pair<std::int64_t, bool> VxPersistable::TakeSaveNumber() {
  const std::int64_t pass = gCurrentPass.load(std::memory_order_relaxed);
  if (mSavePass == pass) return {mSaveNumber, false};
  // Only the thread that holds the pass hands out numbers (every writer runs inside a VxSavePass, and
  // StartSavePass takes the pass lock too), so a plain read and write do.
  mSaveNumber = gNextObjectNumber.load(std::memory_order_relaxed);
  gNextObjectNumber.store(mSaveNumber + 1, std::memory_order_relaxed);
  mSavePass = pass;
  return {mSaveNumber, true};
}

void VxPersistable::WriteSaved(VxSavedWriter& aOut, std::string_view aKey) {
  aOut.BeginMap(aKey);
  const auto [number, first] = TakeSaveNumber();
  if (!first) {
    aOut.Int("SID", number);
    aOut.EndMap();
    return;
  }
  aOut.Int("ID", number);
  WriteSavedEntries(aOut);
  aOut.EndMap();
}

VxJson VxPersistable::SaveToMap() {
  VxSavedMapWriter out;
  WriteSaved(out);
  return out.Take();
}

void VxPersistable::WriteSavedEntries(VxSavedWriter&) {}

int VxPersistable::ReadSavedEntries(VxSavedReader&) { return 0; }

int VxPersistable::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  if (!aMap.is_object()) {
    throw VxLoadError(VxLoadError::Kind::WrongType, "", "an object's saved map is not a map");
  }
  const std::int64_t number = ReadJsonInt(aMap, "ID");
  std::shared_ptr<VxPersistable> self = weak_from_this().lock();
  if (!self) throw std::logic_error("an object is loaded that no std::shared_ptr owns");
  aObjectTable.Register(number, std::move(self));
  VxSavedMapReader reader(aMap, aObjectTable, aFormatVersion);
  return ReadSavedEntries(reader);
}

// ---------------------------------------------------------------------------------------------
// Flat items

void VxSavedWriter::IntMap(std::string_view aKey, std::span<const std::string_view> aKeys,
                           const std::int64_t* aValues) {
  BeginMap(aKey);
  for (std::size_t i = 0; i < aKeys.size(); ++i) Int(aKeys[i], aValues[i]);
  EndMap();
}

void VxSavedReader::ReadFlatChildren(std::string_view aKey, std::span<const std::string_view>, Maker aMake,
                                     FlatItems& aItems) {
  ReadChildren(aKey, aMake, false, [&](Loaded&& aItem) {
    aItems.BeforeOther();
    aItems.TakeOther(std::move(aItem));
  });
}

// ---------------------------------------------------------------------------------------------
// The map form

VxJson& VxSavedMapWriter::Slot(std::string_view aKey) {
  if (mOpen.empty()) return mRoot;
  VxJson& open = *mOpen.back();
  if (open.is_array()) {
    open.push_back(VxJson());
    return open.back();
  }
  return open[std::string(aKey)];
}

void VxSavedMapWriter::BeginMap(std::string_view aKey) {
  VxJson& slot = Slot(aKey);
  slot = VxJson::object();
  mOpen.push_back(&slot);
}

void VxSavedMapWriter::BeginList(std::string_view aKey) {
  VxJson& slot = Slot(aKey);
  slot = VxJson::array();
  mOpen.push_back(&slot);
}

bool VxSavedMapReader::Has(std::string_view aKey) {
  for (const auto& entry : mMap.get_ref<const VxJson::object_t&>()) {
    if (entry.first == aKey) return true;
  }
  return false;
}

VxSavedReader::Loaded VxSavedMapReader::LoadItem(const VxJson& aItem, Maker aMake, VxObjectTable& aTable,
                                                 int aVersion) {
  if (!aItem.is_object()) {
    throw VxLoadError(VxLoadError::Kind::WrongType, "", "a nested object is not a map");
  }
  Loaded loaded;
  if (IsBackReference(aItem)) {
    loaded.mNumber = ReadJsonInt(aItem, "SID");
    loaded.mReference = true;
    loaded.mObject = aTable.Find(loaded.mNumber);
    if (!loaded.mObject) {
      throw VxLoadError(VxLoadError::Kind::BadReference, "SID",
                        "back-reference " + std::to_string(loaded.mNumber) + " names no loaded object");
    }
    return loaded;
  }
  loaded.mObject = aMake();
  loaded.mObject->LoadFromMap(aVersion, aTable, aItem);
  return loaded;
}

VxSavedReader::Loaded VxSavedMapReader::ReadChild(std::string_view aKey, Maker aMake) {
  return LoadItem(NeedJsonKey(mMap, aKey), aMake, mTable, Version());
}

void VxSavedMapReader::ReadChildren(std::string_view aKey, Maker aMake, bool, const Taker& aTake) {
  const VxJson& list = ReadJsonList(mMap, aKey);
  for (const VxJson& item : list) aTake(LoadItem(item, aMake, mTable, Version()));
}
