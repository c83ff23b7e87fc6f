// The persistence base of every saved model object, the save passes that number objects, and the
// writers and readers through which a subclass saves and loads itself.
//
// Saved map of an object: the first time an object is written in a save pass its map begins with
// "ID": <its number in the pass>, followed by the subclass's own short keys; every later occurrence in
// the same pass is the back-reference {"SID": <that number>} and nothing else. Numbers are handed out in
// pre-order of first visits: 1 for the root, and every object gets its number before the objects it
// contains are written. Loading visits the maps in the same order, registers each object in the load's
// object table under its "ID" and resolves every "SID" from that table, so an object reachable from
// several places is written once and comes back as one instance.
//
// One description per class, two forms. A saved class describes its entries once, in
// WriteSavedEntries (to a VxSavedWriter) and ReadSavedEntries (from a VxSavedReader). The same code
// serves
// - the map form: SaveToMap builds the VxJson map, LoadFromMap loads from one (in-memory
//   copies of maps, tests);
// - the saved text: VxSavedTextWriter writes the text of JsonSavedText(SaveToMap()) byte for byte
//   straight from the objects, in parts, without building the map; LoadSavedText reads a text into
//   the objects as it is parsed, without building the map either (files, blobs, deep copies).
// Reading the text follows the order in which WriteSavedEntries writes the keys; a map whose keys
// come in another order is read through its map form (slower, with the same result), an entry that
// is missing is reported like the map form reports it, unknown keys are skipped. Differences from the
// map form, for texts that this system never writes: a map that begins with "ID" and also holds "SID"
// is refused (the map form takes it as a back-reference), and so is a key that repeats within one map
// or an optional key that comes after the entries that follow it.
//
// Rules for a saved class:
// - Derive from VxPersistable and create every instance with std::make_shared (loading registers the
//   object itself in the table, which needs shared ownership); give it a constructor without arguments.
// - WriteSavedEntries: write your own entries (after "ID", which the base writes) in the saved order;
//   nested objects with Child/Children.
// - ReadSavedEntries: read them in the same order; read everything into locals first and change the
//   object only once all has been read, so that a failed load leaves it as it was. A defect raises
//   VxLoadError. Return 0.
// - A writer runs the whole save inside one VxSavePass; a reader loads into a fresh object and hands
//   that object over only when the load succeeded, so a failed load changes nothing.
// - The save identity (mSaveNumber, mSavePass) is not copied with an object, and loading does not
//   restore it: a copied or loaded object gets a fresh number the next time it is written.
//
// Example: a part with a name, one shared lead note and a list of notes.
//
//   class VxDemoNote : public VxPersistable {
//    public:
//     std::int64_t mPitch = 60;
//     void WriteSavedEntries(VxSavedWriter& aOut) override { aOut.Int("NN1", mPitch); }
//     int ReadSavedEntries(VxSavedReader& aIn) override {
//       mPitch = aIn.Int("NN1");
//       return 0;
//     }
//   };
//
//   class VxDemoPart : public VxPersistable {
//    public:
//     std::string mName;
//     std::shared_ptr<VxDemoNote> mLead;                 // may also stand in mNotes or elsewhere
//     std::vector<std::shared_ptr<VxDemoNote>> mNotes;
//     void WriteSavedEntries(VxSavedWriter& aOut) override {
//       aOut.Text("NA1", mName);
//       aOut.Child("LD1", mLead);
//       aOut.Children("NT1", mNotes);
//     }
//     int ReadSavedEntries(VxSavedReader& aIn) override {
//       std::string name = aIn.Text("NA1");
//       auto lead = aIn.Child<VxDemoNote>("LD1");
//       auto notes = aIn.Children<VxDemoNote>("NT1");
//       mName = std::move(name);
//       mLead = std::move(lead);
//       mNotes = std::move(notes);
//       return 0;
//     }
//   };
//
//   Saving:   std::string text;
//             { VxSavePass pass; VxSavedTextWriter out(text); part->WriteSaved(out); out.Flush(); }
//   Loading:  try { VxJsonReader json(text, limits); auto loaded = LoadSavedText<VxDemoPart>(json, version); ... }
//             catch (const VxLoadError& e) { ...report the reader's error code; nothing changed... }
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "VxJsonReader.h"
#include "VxJsonText.h"

class VxPersistable;
class VxSavedWriter;

// Most keys (after "ID") of a flat item (VxSavedReader::ReadFlatChildren).
inline constexpr std::size_t VX_FLAT_KEYS_MAX = 15;
class VxSavedReader;

// The objects of one load, by the number read from their "ID". A later object with the same number
// replaces the earlier one.
//
// The numbers of a file this system writes rise from object to object, and the objects of a list of
// notes come one after the other in one allocation: such numbers stand in runs (a first number, a
// count and the place of the first object), so that a table costs a few bytes per run rather than per
// object. A number at or below one registered before (any file can hold one) goes to a hash map
// that is asked first.
class VxObjectTable {
 public:
  VxObjectTable() = default;
  VxObjectTable(std::initializer_list<std::pair<std::int64_t, std::shared_ptr<VxPersistable>>> aEntries);

  void Register(std::int64_t aNumber, std::shared_ptr<VxPersistable> aObject);
  // Objects made side by side in one allocation that aBlock keeps, the first at aFirst, all within
  // aBytes bytes from it: the table keeps the block, and RegisterInBlock registers objects of the
  // block added last (as Register would) without a reference count each; Find hands each out as owned
  // by its block. An object outside that block raises std::logic_error.
  void AddBlock(const VxPersistable* aFirst, std::size_t aBytes, std::shared_ptr<const void> aBlock);
  void RegisterInBlock(std::int64_t aNumber, VxPersistable* aObject);
  // The object registered under aNumber, or null.
  std::shared_ptr<VxPersistable> Find(std::int64_t aNumber) const;
  // Objects registered (each number once).
  std::size_t Size() const { return mSize; }

 private:
  // Where an object is: the address of an object of a block (even), or the place of a singly
  // registered object in mOwned, times two plus one (odd); with the block that owns it.
  struct Place {
    std::uintptr_t mEntry = 0;
    std::uint32_t mBlock = 0;
  };
  // Numbers mFirst .. mFirst + mCount - 1: the first at mEntry, each next one mStride bytes further.
  struct Run {
    std::int64_t mFirst = 0;
    std::uint64_t mCount = 0;
    std::uintptr_t mEntry = 0;
    std::uintptr_t mStride = 0;
    std::uint32_t mBlock = 0;
  };
  void Put(std::int64_t aNumber, Place aPlace);
  // The run that holds aNumber, or null.
  const Run* RunHolding(std::int64_t aNumber) const;
  std::shared_ptr<VxPersistable> ObjectAt(Place aPlace) const;

  std::vector<Run> mRuns;                          // rising numbers, in the order registered
  std::unordered_map<std::int64_t, Place> mLater;  // numbers registered at or below an earlier one
  std::int64_t mHighest = 0;                       // the highest number registered, while mSize > 0
  std::size_t mSize = 0;
  // The objects of Register, in the order of registration.
  std::vector<std::shared_ptr<VxPersistable>> mOwned;
  // The blocks of AddBlock in their order, and the address range of the last one.
  std::vector<std::shared_ptr<const void>> mBlocks;
  std::uintptr_t mBlockStart = 0;
  std::uintptr_t mBlockEnd = 0;
};

class VxPersistable : public std::enable_shared_from_this<VxPersistable> {
 public:
  VxPersistable() = default;
  // A copy is a new object: it has never been written.
  // (enable_shared_from_this's own copy leaves the copy without an owner.)
  VxPersistable(const VxPersistable& aOther) : std::enable_shared_from_this<VxPersistable>(aOther) {}
  // Assignment keeps the object's own save identity.
  VxPersistable& operator=(const VxPersistable&) { return *this; }
  virtual ~VxPersistable() = default;

  // The object's map for the current save pass: {"SID": n} when it was already written in this pass,
  // otherwise {"ID": next number, own entries...}, after which the object counts as written in this
  // pass. Call it (on the root) inside a VxSavePass; before the first pass of the process every object
  // counts as written and yields {"SID": 0}.
  VxJson SaveToMap();
  // The same, written to aOut under aKey (the key counts only inside a map).
  void WriteSaved(VxSavedWriter& aOut, std::string_view aKey = {});

  // Registers the object in aObjectTable under aMap["ID"] (replacing an earlier entry), then
  // reads its own entries from the map and returns their status (0). aFormatVersion is the format version
  // of the data being read; the base ignores it, subclasses may ask their reader for it. Raises
  // VxLoadError (nothing stored) when aMap is not a map (WrongType), has no "ID" (MissingKey)
  // or its "ID" is not a whole number (WrongType); a defect of the own entries raises VxLoadError too.
  // The object must be owned by a std::shared_ptr (std::logic_error otherwise).
  [[nodiscard]] int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap);

  // For an object that writes its whole map itself (VxSavedWriter::IntMap): its number in the running
  // save pass and true when this is its first writing in the pass, after which it counts as written;
  // exactly what WriteSaved decides between "ID" and "SID".
  std::pair<std::int64_t, bool> TakeSaveNumber();

  // The object's own entries, after "ID", in their saved order. The base writes none.
  virtual void WriteSavedEntries(VxSavedWriter& aOut);
  // Reads the own entries in the order WriteSavedEntries writes them; returns the load status (0).
  virtual int ReadSavedEntries(VxSavedReader& aIn);

  // The object's number in the save pass in which it was last written, and that pass (0 = never).
  std::int64_t mSaveNumber = 0;
  std::int64_t mSavePass = 0;
};

// Starts a save pass: the object counter goes back to 1, the pass number grows by one and is returned.
// Writers use VxSavePass, which calls it while holding the pass lock. Called on a thread that holds a
// VxSavePass it raises std::logic_error (it would renumber the running pass); called elsewhere it
// waits until no pass runs.
std::int64_t StartSavePass();

// The current pass number (0 before the first pass) and the number the next first-written object gets.
std::int64_t CurrentSavePass();
std::int64_t NextSaveObjectNumber();

// One save pass, from construction to destruction. It holds the process-wide pass lock for its whole
// life, so two saves on two threads never interleave their numbering; the second waits. Write the
// root inside the pass. A second VxSavePass on the same thread while one is alive raises
// std::logic_error instead of deadlocking.
class VxSavePass {
 public:
  VxSavePass();
  ~VxSavePass();
  VxSavePass(const VxSavePass&) = delete;
  VxSavePass& operator=(const VxSavePass&) = delete;
  // The number of this pass.
  std::int64_t Number() const { return mNumber; }

 private:
  std::unique_lock<std::mutex> mLock;
  std::int64_t mNumber = 0;
};

// True when a saved map is a back-reference (it holds "SID"; a map with both "ID" and "SID" counts as
// a back-reference).
bool IsBackReference(const VxJson& aMap);

// ---------------------------------------------------------------------------------------------
// Writing

// Where a saved object writes its entries. Keys count only inside a map.
class VxSavedWriter {
 public:
  virtual ~VxSavedWriter() = default;

  virtual void Int(std::string_view aKey, std::int64_t aValue) = 0;
  // A real that is NaN or infinite raises VxJsonWriteError in the saved text.
  virtual void Real(std::string_view aKey, double aValue) = 0;
  virtual void Bool(std::string_view aKey, bool aValue) = 0;
  virtual void Text(std::string_view aKey, std::string_view aValue) = 0;
  // Any value (free-form maps such as filter criteria), as JsonSavedText writes it.
  virtual void Value(std::string_view aKey, const VxJson& aValue) = 0;

  // A nested object: its full map or its back-reference. A null pointer raises std::invalid_argument:
  // leave the key out for an absent object.
  template <class T>
  void Child(std::string_view aKey, const std::shared_ptr<T>& aChild) {
    if (!aChild) throw std::invalid_argument("a nested object to save is missing");
    aChild->WriteSaved(*this, aKey);
  }
  // A list of nested objects in the list's order. A null entry raises std::invalid_argument, or is
  // left out with aLeaveOutMissing.
  template <class T>
  void Children(std::string_view aKey, const std::vector<std::shared_ptr<T>>& aList, bool aLeaveOutMissing = false) {
    BeginList(aKey);
    for (const auto& child : aList) {
      if (!child) {
        if (aLeaveOutMissing) continue;
        throw std::invalid_argument("a nested object to save is missing");
      }
      child->WriteSaved(*this);
    }
    EndList();
  }

  // A map of whole numbers, aValues[i] under aKeys[i] (ASCII letters and digits), such as the map of a
  // small object that writes itself: the same as BeginMap, Int for each key and EndMap.
  virtual void IntMap(std::string_view aKey, std::span<const std::string_view> aKeys, const std::int64_t* aValues);
  // aCount such maps as the next items of the open list, aKeys.size() numbers per map in aValues, one
  // map after the other: the same as IntMap for each.
  virtual void IntMaps(std::span<const std::string_view> aKeys, const std::int64_t* aValues, std::size_t aCount);

  virtual void BeginMap(std::string_view aKey) = 0;
  virtual void EndMap() = 0;
  virtual void BeginList(std::string_view aKey) = 0;
  virtual void EndList() = 0;
};

// Builds the VxJson map (SaveToMap).
class VxSavedMapWriter final : public VxSavedWriter {
 public:
  void Int(std::string_view aKey, std::int64_t aValue) override { Slot(aKey) = aValue; }
  void Real(std::string_view aKey, double aValue) override { Slot(aKey) = aValue; }
  void Bool(std::string_view aKey, bool aValue) override { Slot(aKey) = aValue; }
  void Text(std::string_view aKey, std::string_view aValue) override { Slot(aKey) = std::string(aValue); }
  void Value(std::string_view aKey, const VxJson& aValue) override { Slot(aKey) = aValue; }
  void BeginMap(std::string_view aKey) override;
  void EndMap() override { mOpen.pop_back(); }
  void BeginList(std::string_view aKey) override;
  void EndList() override { mOpen.pop_back(); }
  VxJson Take() { return std::move(mRoot); }

 private:
  VxJson& Slot(std::string_view aKey);
  VxJson mRoot;
  std::vector<VxJson*> mOpen;
};

// Writes the saved text: one line, exactly as JsonSavedText writes the map, appended to the text it is
// given. With a part size and a sink, the text is handed to the sink in parts of about that size as it
// grows (at the end of a map); Flush hands over the rest. The text is complete after Flush (or once the
// writer is gone); before, it may hold room for what comes next.
class VxSavedTextWriter final : public VxSavedWriter {
 public:
  explicit VxSavedTextWriter(std::string& aOut) : mOut(&aOut), mLength(aOut.size()) {}
  ~VxSavedTextWriter() override { Trim(); }
  VxSavedTextWriter(const VxSavedTextWriter&) = delete;
  VxSavedTextWriter& operator=(const VxSavedTextWriter&) = delete;
  // aSink takes the text so far (it may move it away or swap in another buffer); the writer then
  // starts over at the beginning of the buffer it leaves, whose bytes count as room.
  void SetSink(std::size_t aPartBytes, std::function<void(std::string&)> aSink);
  void Flush();

  void Int(std::string_view aKey, std::int64_t aValue) override;
  void Real(std::string_view aKey, double aValue) override;
  void Bool(std::string_view aKey, bool aValue) override;
  void Text(std::string_view aKey, std::string_view aValue) override;
  void Value(std::string_view aKey, const VxJson& aValue) override;
  void IntMap(std::string_view aKey, std::span<const std::string_view> aKeys, const std::int64_t* aValues) override;
  void IntMaps(std::span<const std::string_view> aKeys, const std::int64_t* aValues, std::size_t aCount) override;
  void BeginMap(std::string_view aKey) override;
  void EndMap() override;
  void BeginList(std::string_view aKey) override;
  void EndList() override;

 private:
  void Entry(std::string_view aKey);
  // Room for aBytes at the end of the text (written through the pointer, then Commit).
  char* Room(std::size_t aBytes) {
    if (mOut->size() - mLength < aBytes) Grow(aBytes);
    return mOut->data() + mLength;
  }
  void Commit(std::size_t aBytes) { mLength += aBytes; }
  void Put(std::string_view aBytes) {
    std::memcpy(Room(aBytes.size()), aBytes.data(), aBytes.size());
    mLength += aBytes.size();
  }
  void Put(char aByte) {
    *Room(1) = aByte;
    ++mLength;
  }
  void Grow(std::size_t aBytes);
  void Trim() { mOut->resize(mLength); }

  std::string* mOut;
  std::size_t mLength;   // bytes of *mOut that hold text; the rest is room
  std::string mScratch;  // a text or value before it is put in place
  // One entry per open list or map: 'M'/'L' before the first entry, 'm'/'l' after it.
  std::string mOpen;
  std::size_t mPartBytes = 0;
  std::function<void(std::string&)> mSink;
};

// ---------------------------------------------------------------------------------------------
// Reading

// Where a saved object reads its entries from. Each read names the key it wants; a missing key raises
// VxLoadError (MissingKey), a value of another type VxLoadError (WrongType), both naming the key, as
// the typed reads of VxJsonText.h do.
class VxSavedReader {
 public:
  explicit VxSavedReader(int aVersion) : mVersion(aVersion) {}
  virtual ~VxSavedReader() = default;

  // The format version of the data being read (the file's version byte).
  int Version() const { return mVersion; }

  // True when the map holds aKey (for optional entries; ask where the entry would stand).
  virtual bool Has(std::string_view aKey) = 0;
  // A whole number that fits int64 (not a real, not a truth value).
  virtual std::int64_t Int(std::string_view aKey) = 0;
  // A whole number in aLow..aHigh (outside: WrongType naming the key).
  virtual std::int64_t RangedInt(std::string_view aKey, std::int64_t aLow, std::int64_t aHigh) = 0;
  // Any finite number as a double (NaN and infinities: BadNumber).
  virtual double Real(std::string_view aKey) = 0;
  virtual bool Bool(std::string_view aKey) = 0;
  virtual std::string Text(std::string_view aKey) = 0;
  // A free-form map, or any value.
  virtual VxJson Map(std::string_view aKey) = 0;
  virtual VxJson Value(std::string_view aKey) = 0;

  // A nested object: a back-reference from the table (BadReference when it names no loaded object or
  // one of another class), or a new T filled from its map.
  template <class T>
  std::shared_ptr<T> Child(std::string_view aKey) {
    return Cast<T>(ReadChild(aKey, &Make<T>));
  }
  // The objects of a list of nested objects, in order. aCheck(object, isBackReference) may refuse an
  // item by raising VxLoadError.
  template <class T, class TCheck>
  std::vector<std::shared_ptr<T>> Children(std::string_view aKey, TCheck&& aCheck) {
    std::vector<std::shared_ptr<T>> out;
    ReadChildren(aKey, &Make<T>, [&](Loaded&& aItem) {
      const bool reference = aItem.mReference;
      auto object = Cast<T>(std::move(aItem));
      aCheck(object, reference);
      out.push_back(std::move(object));
    });
    return out;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> Children(std::string_view aKey) {
    return Children<T>(aKey, [](const std::shared_ptr<T>&, bool) {});
  }

  // One loaded item: the object and whether it came from a back-reference (with that number).
  struct Loaded {
    std::shared_ptr<VxPersistable> mObject;
    bool mReference = false;
    std::int64_t mNumber = 0;
  };
  using Maker = std::shared_ptr<VxPersistable> (*)();
  using Taker = std::function<void(Loaded&&)>;

  // The receiver of a list of flat items: objects whose map is "ID" and whole numbers only (IntMap),
  // which the receiver makes itself (many in one allocation) and registers with RegisterLoaded.
  class FlatItems {
   public:
    virtual ~FlatItems() = default;
    // An item written plainly: aValues holds its "ID" and then one number per key. False (the values
    // kept nowhere) sends the item to the ordinary read, which reports what is wrong with it.
    virtual bool TakePlain(const std::int64_t* aValues) = 0;
    // Comes before an item is read the ordinary way (a back-reference may name a plain item taken
    // before it: register what was taken), then TakeOther with that item.
    virtual void BeforeOther() = 0;
    virtual void TakeOther(Loaded&& aItem) = 0;
  };
  // Reads the list under aKey, item by item in order: a map written exactly as IntMap writes "ID" and
  // aKeys goes to TakePlain, any other item is read as Children reads it (objects made by aMake) and
  // goes to TakeOther. The result is the one Children gives when the receiver makes and registers
  // each plain item as its class would load it. aKeys holds at most VX_FLAT_KEYS_MAX keys.
  virtual void ReadFlatChildren(std::string_view aKey, std::span<const std::string_view> aKeys, Maker aMake,
                                FlatItems& aItems);
  // Objects that a FlatItems receiver made side by side in one allocation (VxObjectTable::AddBlock),
  // then each of them under the number of its "ID" (VxObjectTable::RegisterInBlock).
  virtual void AddLoadedBlock(const VxPersistable* aFirst, std::size_t aBytes, std::shared_ptr<const void> aBlock) = 0;
  virtual void RegisterLoaded(std::int64_t aNumber, VxPersistable* aObject) = 0;

  template <class T>
  static std::shared_ptr<VxPersistable> Make() {
    return std::make_shared<T>();
  }
  // The object of an item as a T (BadReference for a back-reference to another class).
  template <class T>
  static std::shared_ptr<T> Cast(Loaded&& aItem) {
    if (!aItem.mReference) return std::static_pointer_cast<T>(std::move(aItem.mObject));
    auto object = std::dynamic_pointer_cast<T>(aItem.mObject);
    if (!object) {
      throw VxLoadError(VxLoadError::Kind::BadReference, "SID",
                        "back-reference " + std::to_string(aItem.mNumber) + " names an object of another class");
    }
    return object;
  }

 protected:
  virtual Loaded ReadChild(std::string_view aKey, Maker aMake) = 0;
  virtual void ReadChildren(std::string_view aKey, Maker aMake, const Taker& aTake) = 0;

 private:
  int mVersion;
};

// Reads the entries of a VxJson map (LoadFromMap).
class VxSavedMapReader final : public VxSavedReader {
 public:
  VxSavedMapReader(const VxJson& aMap, VxObjectTable& aTable, int aVersion)
      : VxSavedReader(aVersion), mMap(aMap), mTable(aTable) {}

  bool Has(std::string_view aKey) override;
  std::int64_t Int(std::string_view aKey) override { return ReadJsonInt(mMap, aKey); }
  std::int64_t RangedInt(std::string_view aKey, std::int64_t aLow, std::int64_t aHigh) override {
    return VxReadRangedInt(mMap, aKey, aLow, aHigh);
  }
  double Real(std::string_view aKey) override { return ReadJsonReal(mMap, aKey); }
  bool Bool(std::string_view aKey) override { return ReadJsonBool(mMap, aKey); }
  std::string Text(std::string_view aKey) override { return ReadJsonText(mMap, aKey); }
  VxJson Map(std::string_view aKey) override { return ReadJsonMap(mMap, aKey); }
  VxJson Value(std::string_view aKey) override { return NeedJsonKey(mMap, aKey); }

  void AddLoadedBlock(const VxPersistable* aFirst, std::size_t aBytes, std::shared_ptr<const void> aBlock) override {
    mTable.AddBlock(aFirst, aBytes, std::move(aBlock));
  }
  void RegisterLoaded(std::int64_t aNumber, VxPersistable* aObject) override {
    mTable.RegisterInBlock(aNumber, aObject);
  }

  // One item of the map form: a back-reference from aTable, or a new object loaded with LoadFromMap.
  static Loaded LoadItem(const VxJson& aItem, Maker aMake, VxObjectTable& aTable, int aVersion);

 protected:
  Loaded ReadChild(std::string_view aKey, Maker aMake) override;
  void ReadChildren(std::string_view aKey, Maker aMake, const Taker& aTake) override;

 private:
  const VxJson& mMap;
  VxObjectTable& mTable;
};

// Loads a whole graph from its map into a new T with a new object table and returns it. The root's
// status lands in *aStatus when given. A defect raises VxLoadError and the new object is dropped, so
// whatever the caller holds stays as it was.
template <class T>
std::shared_ptr<T> LoadRoot(int aFormatVersion, const VxJson& aMap, int* aStatus = nullptr) {
  VxObjectTable table;
  auto root = std::make_shared<T>();
  const int status = root->LoadFromMap(aFormatVersion, table, aMap);
  if (aStatus) *aStatus = status;
  return root;
}

// One nested object from its item of the map form (a back-reference from the table, or a new T).
template <class T>
std::shared_ptr<T> LoadChild(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aItem) {
  return VxSavedReader::Cast<T>(
      VxSavedMapReader::LoadItem(aItem, &VxSavedReader::Make<T>, aObjectTable, aFormatVersion));
}

// Loads the saved text that aJson reads (one map, nothing after it) into a new object made by aMake,
// as the map form would load the parsed text. The root's status lands in *aStatus when given.
std::shared_ptr<VxPersistable> LoadSavedText(VxJsonReader& aJson, int aVersion, VxSavedReader::Maker aMake,
                                             int* aStatus = nullptr);
template <class T>
std::shared_ptr<T> LoadSavedText(VxJsonReader& aJson, int aVersion, int* aStatus = nullptr) {
  return std::static_pointer_cast<T>(LoadSavedText(aJson, aVersion, &VxSavedReader::Make<T>, aStatus));
}

// The saved text of aRoot, written first in a new save pass (one line, JsonSavedText's form).
std::string SavedTextOf(VxPersistable& aRoot);
