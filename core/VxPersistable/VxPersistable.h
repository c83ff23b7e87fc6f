// The persistence base of every saved model object, the save passes that number objects, and the
// helpers with which a subclass saves and loads nested objects.
//
// Saved map of an object: the first time an object is written in a save pass its map begins with
// "ID": <its number in the pass>, followed by the subclass's own short keys; every later occurrence in
// the same pass is the back-reference {"SID": <that number>} and nothing else. Numbers are handed out in
// pre-order of first visits: 1 for the root, and every object gets its number before the objects it
// contains are written. Loading visits the maps in the same order, registers each object in the load's
// object table under its "ID" and resolves every "SID" from that table, so an object reachable from
// several places is written once and comes back as one instance.
//
// Rules for a saved class:
// - Derive from VxPersistable and create every instance with std::make_shared (loading registers the
//   object itself in the table, which needs shared ownership); give it a constructor without arguments.
// - SaveToMap: call the base first; when it returned a back-reference, return it unchanged;
//   otherwise append your own entries after "ID" and write nested objects with SaveChild/SaveChildren.
// - LoadFromMap: call the base first and return its status when it is above 0; read your own entries
//   with ReadJsonInt/ReadJsonText/... (VxJsonText.h) and load nested objects with LoadChild/
//   LoadChildren, in the order in which SaveToMap wrote them. A defect raises VxLoadError.
// - A writer runs the whole save inside one VxSavePass; a reader loads into a fresh object with
//   LoadRoot and hands that object over only when the load succeeded, so a failed load changes nothing.
// - The save identity (mSaveNumber, mSavePass) is not copied with an object, and loading does not
//   restore it: a copied or loaded object gets a fresh number the next time it is written.
//
// Example: a part with a name, one shared lead note and a list of notes.
//
//   class VxDemoNote : public VxPersistable {
//    public:
//     std::int64_t mPitch = 60;
//     VxJson SaveToMap() override {
//       VxJson map = VxPersistable::SaveToMap();
//       if (IsBackReference(map)) return map;
//       map["NN1"] = mPitch;
//       return map;
//     }
//     int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) override {
//       const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
//       if (status > 0) return status;
//       mPitch = ReadJsonInt(aMap, "NN1");
//       return 0;
//     }
//   };
//
//   class VxDemoPart : public VxPersistable {
//    public:
//     std::string mName;
//     std::shared_ptr<VxDemoNote> mLead;                 // may also stand in mNotes or elsewhere
//     std::vector<std::shared_ptr<VxDemoNote>> mNotes;
//     VxJson SaveToMap() override {
//       VxJson map = VxPersistable::SaveToMap();
//       if (IsBackReference(map)) return map;
//       map["NA1"] = mName;
//       map["LD1"] = SaveChild(mLead);
//       map["NT1"] = SaveChildren(mNotes);
//       return map;
//     }
//     int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) override {
//       const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
//       if (status > 0) return status;
//       mName = ReadJsonText(aMap, "NA1");
//       mLead = LoadChild<VxDemoNote>(aFormatVersion, aObjectTable, NeedJsonKey(aMap, "LD1"));
//       for (auto& note : LoadChildren<VxDemoNote>(aFormatVersion, aObjectTable, ReadJsonList(aMap, "NT1")))
//         mNotes.push_back(note);
//       return 0;
//     }
//   };
//
//   Saving:   std::string text;
//             { VxSavePass pass; text = JsonSavedText(part->SaveToMap()); }
//   Loading:  try { auto loaded = LoadRoot<VxDemoPart>(version, ParseJsonText(text)); ...adopt it... }
//             catch (const VxLoadError& e) { ...report the reader's error code; nothing changed... }
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "VxJsonText.h"

class VxPersistable;

// The objects of one load, by the number read from their "ID".
using VxObjectTable = std::map<std::int64_t, std::shared_ptr<VxPersistable>>;

class VxPersistable : public std::enable_shared_from_this<VxPersistable> {
 public:
  VxPersistable() = default;
  // A copy is a new object: it has never been written.
  VxPersistable(const VxPersistable&) : std::enable_shared_from_this<VxPersistable>() {}
  // Assignment keeps the object's own save identity.
  VxPersistable& operator=(const VxPersistable&) { return *this; }
  virtual ~VxPersistable() = default;

  // The object's map for the current save pass: {"SID": n} when it was already written in this pass,
  // otherwise {"ID": next number}, after which the object counts as written in this pass. Call it
  // (on the root) inside a VxSavePass; before the first pass of the process every object counts as
  // written and yields {"SID": 0}.
  virtual VxJson SaveToMap();

  // Registers the object in aObjectTable under aMap["ID"] (replacing an earlier entry) and
  // returns 0. aFormatVersion is the format version of the data being read; the base ignores it, subclasses
  // pass it on to the objects they load. Raises VxLoadError (nothing stored) when aMap is not a
  // map (WrongType), has no "ID" (MissingKey) or its "ID" is not a whole number (WrongType).
  // The object must be owned by a std::shared_ptr (std::logic_error otherwise).
  virtual int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap);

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
// life, so two saves on two threads never interleave their numbering; the second waits. Build the
// root's map (and, if wanted, its text) inside the pass. A second VxSavePass on the same thread while
// one is alive raises std::logic_error instead of deadlocking.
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
// Saving nested objects

// The map of one nested object (full map or back-reference). A null pointer raises
// std::invalid_argument: leave the key out for an absent object.
template <class T>
VxJson SaveChild(const std::shared_ptr<T>& aChild) {
  if (!aChild) throw std::invalid_argument("a nested object to save is missing");
  return aChild->SaveToMap();
}

// The maps of a list of nested objects, in the list's order.
template <class T>
VxJson SaveChildren(const std::vector<std::shared_ptr<T>>& aChildren) {
  VxJson list = VxJson::array();
  for (const auto& child : aChildren) list.push_back(SaveChild(child));
  return list;
}

// ---------------------------------------------------------------------------------------------
// Loading nested objects

// The object registered under aNumber, which must be a T. Raises VxLoadError (BadReference) when no
// object has that number or it is of another class.
template <class T>
std::shared_ptr<T> FindLoaded(const VxObjectTable& aObjectTable, std::int64_t aNumber) {
  const auto it = aObjectTable.find(aNumber);
  if (it == aObjectTable.end() || !it->second) {
    throw VxLoadError(VxLoadError::Kind::BadReference, "SID",
                      "back-reference " + std::to_string(aNumber) + " names no loaded object");
  }
  auto object = std::dynamic_pointer_cast<T>(it->second);
  if (!object) {
    throw VxLoadError(VxLoadError::Kind::BadReference, "SID",
                      "back-reference " + std::to_string(aNumber) + " names an object of another class");
  }
  return object;
}

// One nested object from its item: a back-reference is taken from the table (FindLoaded), any other
// map makes a new T and loads it with LoadFromMap. The child's status lands in *aStatus when given
// (0 for a back-reference). Raises VxLoadError when the item is not a map or the load fails.
template <class T>
std::shared_ptr<T> LoadChild(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aItem,
                             int* aStatus = nullptr) {
  if (!aItem.is_object()) {
    throw VxLoadError(VxLoadError::Kind::WrongType, "", "a nested object is not a map");
  }
  if (aStatus) *aStatus = 0;
  if (IsBackReference(aItem)) return FindLoaded<T>(aObjectTable, ReadJsonInt(aItem, "SID"));
  auto object = std::make_shared<T>();
  const int status = object->LoadFromMap(aFormatVersion, aObjectTable, aItem);
  if (aStatus) *aStatus = status;
  return object;
}

// The objects of a list of items, in order (see LoadChild). aList must be a list.
template <class T>
std::vector<std::shared_ptr<T>> LoadChildren(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aList) {
  if (!aList.is_array()) {
    throw VxLoadError(VxLoadError::Kind::WrongType, "", "a list of nested objects is not a list");
  }
  std::vector<std::shared_ptr<T>> out;
  out.reserve(aList.size());
  for (const auto& item : aList) out.push_back(LoadChild<T>(aFormatVersion, aObjectTable, item));
  return out;
}

// Loads a whole graph into a new T with a new object table and returns it. The root's status lands in
// *aStatus when given. A defect raises VxLoadError and the new object is dropped, so whatever the
// caller holds stays as it was.
template <class T>
std::shared_ptr<T> LoadRoot(int aFormatVersion, const VxJson& aMap, int* aStatus = nullptr) {
  VxObjectTable table;
  auto root = std::make_shared<T>();
  const int status = root->LoadFromMap(aFormatVersion, table, aMap);
  if (aStatus) *aStatus = status;
  return root;
}
