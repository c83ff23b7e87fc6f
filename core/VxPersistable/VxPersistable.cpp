/*
 * Numbers objects while they are saved and finds them again by number while they are loaded. On
 * saving, a pass resets the shared counters under one lock, and WriteSaved asks TakeSaveNumber
 * whether to write an object in full or as a back-reference. On loading, LoadFromMap registers
 * each object in a VxObjectTable before reading its entries, and LoadItem resolves back-references
 * from that table. The map writer and reader at the end carry the same entries to and from VxJson.
 */
#include "VxPersistable.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

namespace {

// The process-wide pass counters: the number the next first-written object gets, and the current pass.
std::atomic<std::int64_t> gNextObjectNumber{1};
// Passes count from 1, so the mSavePass of 0 in a new object matches no pass once one has started.
std::atomic<std::int64_t> gCurrentPass{0};

// Held for the whole of a save pass.
std::mutex gPassMutex;
// Per thread, so that a nested pass is noticed before the thread tries to lock a mutex it already
// holds.
thread_local bool tHoldsPass = false;

// The caller must hold gPassMutex: the two stores are separate steps, and a writer between them
// would see a reset counter under the old pass. fetch_add returns the old value, hence the + 1.
std::int64_t StepCounters() {
  gNextObjectNumber.store(1, std::memory_order_relaxed);
  return gCurrentPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Object table

VxObjectTable::VxObjectTable(std::initializer_list<std::pair<std::int64_t, std::shared_ptr<VxPersistable>>> aEntries) {
  for (const auto& [number, object] : aEntries) Register(number, object);
}

// The index in mOwned is stored as an odd number: index 3 becomes 7, and ObjectAt gets 3 back from
// 7 / 2. A replaced object stays in mOwned, and so alive, as long as the table.
void VxObjectTable::Register(std::int64_t aNumber, std::shared_ptr<VxPersistable> aObject) {
  mOwned.push_back(std::move(aObject));
  Put(aNumber, Place{static_cast<std::uintptr_t>((mOwned.size() - 1) * 2 + 1), 0});
}

// Only the newest block's address range is kept, so all objects of a block must be registered
// before the next block is added.
void VxObjectTable::AddBlock(const VxPersistable* aFirst, std::size_t aBytes, std::shared_ptr<const void> aBlock) {
  if (mBlocks.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many blocks");
  mBlocks.push_back(std::move(aBlock));
  mBlockStart = reinterpret_cast<std::uintptr_t>(aFirst);
  mBlockEnd = mBlockStart + aBytes;
}

void VxObjectTable::RegisterInBlock(std::int64_t aNumber, VxPersistable* aObject) {
  const auto address = reinterpret_cast<std::uintptr_t>(aObject);
  if (mBlocks.empty() || address < mBlockStart || address >= mBlockEnd) {
    throw std::logic_error("an object registered in a block lies outside the block added last");
  }
  // Objects are aligned to at least two bytes, so the entry is even.
  const Place place{address, static_cast<std::uint32_t>(mBlocks.size() - 1)};
  // Only a number above all earlier ones may extend a run; others go through Put to mLater, so
  // that they replace what stood there.
  if (mSize > 0 && aNumber > mHighest && !mRuns.empty()) {
    // The next object of the block under the next number extends the last run.
    Run& last = mRuns.back();
    // An odd entry is an index into mOwned and has no neighbours in memory, so such a run never
    // grows. The unsigned subtraction cannot overflow, even for numbers at both ends of int64.
    if (last.mEntry % 2 == 0 && last.mBlock == place.mBlock && address > last.mEntry &&
        static_cast<std::uint64_t>(aNumber) - static_cast<std::uint64_t>(last.mFirst) == last.mCount) {
      // The second object sets the stride. With number 10 at address 1000 and 11 at 1064 the
      // stride is 64, so 12 joins only at 1000 + 2 * 64 = 1128; at another address it starts a new
      // run.
      if (last.mCount == 1) last.mStride = address - last.mEntry;
      if (address - last.mEntry == last.mCount * last.mStride) {
        ++last.mCount;
        mHighest = aNumber;
        ++mSize;
        return;
      }
      if (last.mCount == 1) last.mStride = 0;
    }
  }
  Put(aNumber, place);
}

// Appending only rising numbers keeps mRuns sorted, which the binary search in RunHolding needs.
// After 5, 9 and again 5, the last goes to mLater and Size stays 2.
void VxObjectTable::Put(std::int64_t aNumber, Place aPlace) {
  if (mSize == 0 || aNumber > mHighest) {
    mRuns.push_back(Run{aNumber, 1, aPlace.mEntry, 0, aPlace.mBlock});
    mHighest = aNumber;
    ++mSize;
    return;
  }
  const bool known = mLater.count(aNumber) > 0 || RunHolding(aNumber) != nullptr;
  mLater.insert_or_assign(aNumber, aPlace);
  if (!known) ++mSize;
}

const VxObjectTable::Run* VxObjectTable::RunHolding(std::int64_t aNumber) const {
  if (mRuns.empty() || aNumber < mRuns.front().mFirst || aNumber > mHighest) return nullptr;
  // The last run that starts at or below the number.
  const auto after = std::upper_bound(mRuns.begin(), mRuns.end(), aNumber,
                                      [](std::int64_t aValue, const Run& aRun) { return aValue < aRun.mFirst; });
  // The check against the front run guarantees a run before "after". Numbers may have gaps: with
  // runs 1..3 and 10..12, number 5 lands in the first run at index 4, which is not below its count
  // of 3, and gives null.
  const Run& run = *(after - 1);
  const std::uint64_t index = static_cast<std::uint64_t>(aNumber) - static_cast<std::uint64_t>(run.mFirst);
  return index < run.mCount ? &run : nullptr;
}

std::shared_ptr<VxPersistable> VxObjectTable::ObjectAt(Place aPlace) const {
  if (aPlace.mEntry % 2 == 1) return mOwned[static_cast<std::size_t>(aPlace.mEntry / 2)];
  // The entry is the address of an object of the block, kept as a number beside the odd entries.
  auto* object = reinterpret_cast<VxPersistable*>(aPlace.mEntry);  // NOLINT(performance-no-int-to-ptr)
  // Shares the block's reference count while pointing at the object, so one object still in use
  // keeps its whole block alive.
  return std::shared_ptr<VxPersistable>(mBlocks[aPlace.mBlock], object);
}

std::shared_ptr<VxPersistable> VxObjectTable::Find(std::int64_t aNumber) const {
  // mLater must be asked first: a number re-registered there may still stand in a run with its
  // older object.
  if (!mLater.empty()) {
    const auto it = mLater.find(aNumber);
    if (it != mLater.end()) return ObjectAt(it->second);
  }
  const Run* run = RunHolding(aNumber);
  if (!run) return nullptr;
  const std::uint64_t index = static_cast<std::uint64_t>(aNumber) - static_cast<std::uint64_t>(run->mFirst);
  // For a singly registered object the index is 0, so its odd entry reaches ObjectAt unchanged.
  return ObjectAt(Place{run->mEntry + static_cast<std::uintptr_t>(index) * run->mStride, run->mBlock});
}

// ---------------------------------------------------------------------------------------------
// Save passes

std::int64_t StartSavePass() {
  // Must come before the lock: locking a std::mutex that this thread already holds is undefined
  // behaviour.
  if (tHoldsPass) throw std::logic_error("a save pass is already running on this thread");
  std::lock_guard<std::mutex> lock(gPassMutex);
  return StepCounters();
}

std::int64_t CurrentSavePass() { return gCurrentPass.load(std::memory_order_relaxed); }

std::int64_t NextSaveObjectNumber() { return gNextObjectNumber.load(std::memory_order_relaxed); }

VxSavePass::VxSavePass() {
  if (tHoldsPass) throw std::logic_error("a save pass is already running on this thread");
  mLock = std::unique_lock<std::mutex>(gPassMutex);
  tHoldsPass = true;
  mNumber = StepCounters();
}

// The flag is cleared first; mLock, a member, releases the mutex after this body. The flag belongs
// to the thread, so a pass must end on the thread that began it.
VxSavePass::~VxSavePass() { tHoldsPass = false; }

bool IsBackReference(const VxJson& aMap) { return aMap.is_object() && aMap.contains("SID"); }

// ---------------------------------------------------------------------------------------------
// The base

std::pair<std::int64_t, bool> VxPersistable::TakeSaveNumber() {
  const std::int64_t pass = gCurrentPass.load(std::memory_order_relaxed);
  // Comparing pass numbers spares any reset of the objects between saves. An object numbered 7 in
  // pass 3 returns {7, false} for the rest of that pass and takes a new number in pass 4.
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
  // The number is taken before the entries are written, so an object that reaches itself through
  // its children ends in a back-reference instead of endless recursion.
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
  // Registered before its entries are read, so that nested objects can refer back to this one. If
  // reading then fails, the entry stays in the table.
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

void VxSavedWriter::IntMaps(std::span<const std::string_view> aKeys, const std::int64_t* aValues, std::size_t aCount) {
  // The values lie map after map: with 3 keys, map 2 starts at value 6. The empty key is ignored
  // because the open container is a list.
  for (std::size_t i = 0; i < aCount; ++i) IntMap({}, aKeys, aValues + i * aKeys.size());
}

void VxSavedReader::ReadFlatChildren(std::string_view aKey, std::span<const std::string_view>, Maker aMake,
                                     FlatItems& aItems) {
  // This form never calls TakePlain, so no plain item can be waiting when BeforeOther runs,
  // although the item is already loaded by then.
  ReadChildren(aKey, aMake, [&](Loaded&& aItem) {
    aItems.BeforeOther();
    aItems.TakeOther(std::move(aItem));
  });
}

// ---------------------------------------------------------------------------------------------
// The map form

VxJson& VxSavedMapWriter::Slot(std::string_view aKey) {
  // With nothing open the value becomes the root and its key is dropped.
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
  // Adding to a container can move its elements, but only the innermost open one is written to, so
  // the pointers to the outer ones stay valid. Each Begin therefore needs its matching End.
  mOpen.push_back(&slot);
}

void VxSavedMapWriter::BeginList(std::string_view aKey) {
  VxJson& slot = Slot(aKey);
  slot = VxJson::array();
  mOpen.push_back(&slot);
}

bool VxSavedMapReader::Has(std::string_view aKey) {
  // get_ref throws when mMap is not a map; LoadFromMap has checked that before it makes a reader.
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
    // The object must have been registered earlier in the load; a reference that comes before its
    // object's "ID" map is refused.
    loaded.mObject = aTable.Find(loaded.mNumber);
    if (!loaded.mObject) {
      throw VxLoadError(VxLoadError::Kind::BadReference, "SID",
                        "back-reference " + std::to_string(loaded.mNumber) + " names no loaded object");
    }
    return loaded;
  }
  loaded.mObject = aMake();
  // A nested object's status has nowhere to go but its load: anything but 0 refuses the whole load.
  if (const int status = loaded.mObject->LoadFromMap(aVersion, aTable, aItem); status != 0) {
    throw VxLoadError(VxLoadError::Kind::BadText, "",
                      "a nested object failed to load (" + std::to_string(status) + ")");
  }
  return loaded;
}

VxSavedReader::Loaded VxSavedMapReader::ReadChild(std::string_view aKey, Maker aMake) {
  return LoadItem(NeedJsonKey(mMap, aKey), aMake, mTable, Version());
}

void VxSavedMapReader::ReadChildren(std::string_view aKey, Maker aMake, const Taker& aTake) {
  const VxJson& list = ReadJsonList(mMap, aKey);
  // Each item is handed over before the next is loaded, so an exception from aTake stops the list
  // there.
  for (const VxJson& item : list) aTake(LoadItem(item, aMake, mTable, Version()));
}
