// The saved text: written straight from the objects and read straight into them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VxJsonReader.h"
#include "VxPersistable.h"
#include "VxText.h"

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// Keys of this system are plain ASCII; anything else goes through the full string writer.
bool IsPlainKey(std::string_view aKey) {
  for (const char c : aKey) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') return false;
  }
  return true;
}

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr std::uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Writes aValue in decimal at aAt (room for 20 characters) as std::to_chars does and returns the end.
// Small non-negative numbers (notes, object numbers) are written in place, two digits at a time.
inline char* PutWhole(char* aAt, std::int64_t aValue) {
  if (aValue < 0 || aValue >= 100000000) return std::to_chars(aAt, aAt + 20, aValue).ptr;
  auto value = static_cast<std::uint32_t>(aValue);
  // The digit count from the bit length (1233 / 4096 is just above log10 2), one too many below a
  // power of ten.
  const std::uint32_t guess = static_cast<std::uint32_t>(32 - __builtin_clz(value | 1)) * 1233 >> 12;
  const std::uint32_t digits = guess + 1 - ((value | 1) < kPowersOfTen[guess] ? 1 : 0);
  char* p = aAt + digits;
  while (value >= 100) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * pair, 2);
  }
  if (value >= 10) {
    std::memcpy(p - 2, kDigitPairs + 2 * value, 2);
  } else {
    p[-1] = static_cast<char>('0' + value);
  }
  return aAt + digits;
}

// The text between the numbers of a map of whole numbers: "{\"KEY\": " before the first number,
// ", \"KEY\": " before each further one, each kept in a slot of 16 bytes that is stored whole.
struct IntMapPieces {
  static constexpr std::size_t kSlot = 16;
  char mText[VX_FLAT_KEYS_MAX + 1][kSlot] = {};
  std::uint8_t mLength[VX_FLAT_KEYS_MAX + 1] = {};
  // The most a map can take: pieces, numbers of at most 20 characters and '}', and the room that the
  // last whole slot stores past its piece.
  std::size_t mMost = kSlot + 1;

  // False when a key is too long for a slot or is no plain key.
  bool Make(std::span<const std::string_view> aKeys) {
    if (aKeys.empty() || aKeys.size() > VX_FLAT_KEYS_MAX + 1) return false;
    for (std::size_t i = 0; i < aKeys.size(); ++i) {
      const std::string_view key = aKeys[i];
      const std::string_view lead = i == 0 ? std::string_view("{\"") : std::string_view(", \"");
      const std::size_t length = lead.size() + key.size() + 3;
      if (length > kSlot || !IsPlainKey(key)) return false;
      // A slot holds bytes and their length, no C string.
      char* text = std::copy(lead.begin(), lead.end(), mText[i]);
      text = std::copy(key.begin(), key.end(), text);
      const std::string_view colon = "\": ";
      std::copy(colon.begin(), colon.end(), text);
      mLength[i] = static_cast<std::uint8_t>(length);
      mMost += length + 20;
    }
    return true;
  }

  // One map at aAt; returns its end.
  char* Put(char* aAt, const std::int64_t* aValues, std::size_t aCount) const {
    char* p = aAt;
    for (std::size_t i = 0; i < aCount; ++i) {
      std::memcpy(p, mText[i], kSlot);
      p = PutWhole(p + mLength[i], aValues[i]);
    }
    *p++ = '}';
    return p;
  }
};

}  // namespace

void VxSavedTextWriter::SetSink(std::size_t aPartBytes, std::function<void(std::string&)> aSink) {
  mPartBytes = aPartBytes;
  mSink = std::move(aSink);
}

void VxSavedTextWriter::Flush() {
  Trim();
  if (mSink && !mOut->empty()) {
    mSink(*mOut);
    mLength = 0;
  }
}

void VxSavedTextWriter::Grow(std::size_t aBytes) {
  // Within the capacity first (the room is filled with zeros once), then by doubling.
  const std::size_t need = mLength + aBytes;
  const std::size_t size = mOut->capacity() >= need ? mOut->capacity() : std::max(need, mOut->size() * 2);
  mOut->resize(std::max(size, std::size_t{4096}));
}

void VxSavedTextWriter::Entry(std::string_view aKey) {
  if (mOpen.empty()) return;
  char& state = mOpen.back();
  const bool inMap = state == 'M' || state == 'm';
  if (state == 'm' || state == 'l') {
    Put(", ");
  } else {
    state = static_cast<char>(state + ('a' - 'A'));
  }
  if (!inMap) return;
  if (IsPlainKey(aKey)) {
    char* p = Room(aKey.size() + 4);
    p[0] = '"';
    std::memcpy(p + 1, aKey.data(), aKey.size());
    p[aKey.size() + 1] = '"';
    p[aKey.size() + 2] = ':';
    p[aKey.size() + 3] = ' ';
    Commit(aKey.size() + 4);
    return;
  }
  mScratch.clear();
  AppendSavedJsonString(mScratch, aKey);
  mScratch.append(": ", 2);
  Put(mScratch);
}

void VxSavedTextWriter::Int(std::string_view aKey, std::int64_t aValue) {
  Entry(aKey);
  char* p = Room(24);
  const auto result = std::to_chars(p, p + 24, aValue);
  Commit(static_cast<std::size_t>(result.ptr - p));
}

void VxSavedTextWriter::Real(std::string_view aKey, double aValue) {
  if (!std::isfinite(aValue)) throw VxJsonWriteError("a real that is NaN or infinite cannot be saved");
  Entry(aKey);
  Put(FormatReal(aValue, true));
}

void VxSavedTextWriter::Bool(std::string_view aKey, bool aValue) {
  Entry(aKey);
  Put(aValue ? std::string_view("true") : std::string_view("false"));
}

void VxSavedTextWriter::Text(std::string_view aKey, std::string_view aValue) {
  Entry(aKey);
  mScratch.clear();
  AppendSavedJsonString(mScratch, aValue);
  Put(mScratch);
}

void VxSavedTextWriter::Value(std::string_view aKey, const VxJson& aValue) {
  mScratch.clear();
  AppendJsonText(mScratch, aValue, VxJsonStyle{});
  Entry(aKey);
  Put(mScratch);
}

void VxSavedTextWriter::IntMap(std::string_view aKey, std::span<const std::string_view> aKeys,
                               const std::int64_t* aValues) {
  IntMapPieces pieces;
  if (!pieces.Make(aKeys)) {
    VxSavedWriter::IntMap(aKey, aKeys, aValues);
    return;
  }
  Entry(aKey);
  char* const start = Room(pieces.mMost);
  Commit(static_cast<std::size_t>(pieces.Put(start, aValues, aKeys.size()) - start));
  if (mSink && mLength >= mPartBytes) Flush();
}

void VxSavedTextWriter::IntMaps(std::span<const std::string_view> aKeys, const std::int64_t* aValues,
                                std::size_t aCount) {
  IntMapPieces pieces;
  const bool inList = !mOpen.empty() && (mOpen.back() == 'L' || mOpen.back() == 'l');
  if (aCount == 0 || !inList || !pieces.Make(aKeys)) {
    VxSavedWriter::IntMaps(aKeys, aValues, aCount);
    return;
  }
  // Maps in runs of some dozens, with room for a whole run made at once.
  constexpr std::size_t kRun = 64;
  const std::size_t keys = aKeys.size();
  for (std::size_t done = 0; done < aCount;) {
    const std::size_t run = std::min(kRun, aCount - done);
    Entry({});
    char* const start = Room(run * (pieces.mMost + 2));
    char* p = pieces.Put(start, aValues + done * keys, keys);
    for (std::size_t m = 1; m < run; ++m) {
      p[0] = ',';
      p[1] = ' ';
      p = pieces.Put(p + 2, aValues + (done + m) * keys, keys);
    }
    Commit(static_cast<std::size_t>(p - start));
    done += run;
    if (mSink && mLength >= mPartBytes) Flush();
  }
}

void VxSavedTextWriter::BeginMap(std::string_view aKey) {
  Entry(aKey);
  Put('{');
  mOpen.push_back('M');
}

void VxSavedTextWriter::EndMap() {
  Put('}');
  mOpen.pop_back();
  if (mSink && mLength >= mPartBytes) Flush();
}

void VxSavedTextWriter::BeginList(std::string_view aKey) {
  Entry(aKey);
  Put('[');
  mOpen.push_back('L');
}

void VxSavedTextWriter::EndList() {
  Put(']');
  mOpen.pop_back();
}

std::string SavedTextOf(VxPersistable& aRoot) {
  std::string text;
  VxSavePass pass;
  VxSavedTextWriter out(text);
  aRoot.WriteSaved(out);
  out.Flush();
  return text;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// What every reader of one load shares.
struct TextLoad {
  VxObjectTable* mTable = nullptr;
  int mVersion = 0;
};

// A short key in one number: up to seven bytes with its length, a longer one as a hash.
std::uint64_t PackKey(std::string_view aKey) {
  if (aKey.size() <= 7) {
    std::uint64_t packed = aKey.size();
    for (const char c : aKey) packed = (packed << 8) | static_cast<unsigned char>(c);
    return packed;
  }
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : aKey) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash | (1ull << 63);
}

// A few keys, remembered as packed numbers.
class KeySet {
 public:
  void Add(std::string_view aKey) {
    if (mCount < kSize) mKeys[mCount++] = PackKey(aKey);
  }
  bool Holds(std::string_view aKey) const {
    const std::uint64_t packed = PackKey(aKey);
    for (std::size_t i = 0; i < mCount; ++i) {
      if (mKeys[i] == packed) return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kSize = 32;
  std::uint64_t mKeys[kSize];
  std::size_t mCount = 0;
};

// Equal keys; the keys of this system are a few bytes long, too short to be worth a call of memcmp.
inline bool SameKey(std::string_view aLeft, std::string_view aRight) {
  if (aLeft.size() != aRight.size()) return false;
  for (std::size_t i = 0; i < aLeft.size(); ++i) {
    if (aLeft[i] != aRight[i]) return false;
  }
  return true;
}

[[noreturn]] void Refuse(const std::string& aWhy) {
  throw VxLoadError(VxLoadError::Kind::BadText, "", "a saved map " + aWhy);
}

// The value at the reader, read as VxJson under aKey of a one-entry map, for the typed reads of
// VxJsonText.h to report what is wrong with it.
VxJson Holder(std::string_view aKey, VxJson aValue) {
  VxJson holder = VxJson::object();
  holder[std::string(aKey)] = std::move(aValue);
  return holder;
}

std::int64_t TakeInt(VxJsonReader& aJson, std::string_view aKey) {
  if (aJson.Peek() == VxJsonReader::Kind::Number) {
    const VxJsonReader::Number number = aJson.ReadNumber();
    if (number.mForm == VxJsonReader::Number::Form::Signed) return number.mSigned;
    if (number.mForm == VxJsonReader::Number::Form::Unsigned &&
        number.mUnsigned <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(number.mUnsigned);
    }
    return ReadJsonInt(Holder(aKey, number.ToJson()), aKey);
  }
  return ReadJsonInt(Holder(aKey, aJson.ReadValue()), aKey);
}

VxSavedReader::Loaded LoadItem(VxJsonReader& aJson, const TextLoad& aLoad, VxSavedReader::Maker aMake, bool aRoot,
                               int* aStatus);

static_assert(VX_FLAT_KEYS_MAX + 1 <= VxFlatIntMapShape::kMostKeys);

// The shape of the items of a list of flat items. The thread's last shape is kept for its next list
// under the same keys: a list of a few items costs less than making its shape, and the first item of
// the next list is likely laid out as the last item of the one before. A list read while another is
// (an item read the ordinary way may hold one) makes a shape of its own.
class FlatShapeLease {
 public:
  explicit FlatShapeLease(std::span<const std::string_view> aKeys) {
    Kept& kept = KeptShape();
    if (kept.mInUse) {
      mOwn.emplace(aKeys);
      mShape = &*mOwn;
      return;
    }
    if (!kept.mShape || !std::equal(aKeys.begin(), aKeys.end(), kept.mKeys.begin(), kept.mKeys.end())) {
      kept.mShape.emplace(aKeys);
      kept.mKeys.assign(aKeys.begin(), aKeys.end());
    }
    kept.mInUse = true;
    mShape = &*kept.mShape;
  }
  ~FlatShapeLease() {
    if (!mOwn) KeptShape().mInUse = false;
  }
  FlatShapeLease(const FlatShapeLease&) = delete;
  FlatShapeLease& operator=(const FlatShapeLease&) = delete;

  VxFlatIntMapShape& Shape() { return *mShape; }

 private:
  struct Kept {
    std::vector<std::string> mKeys;
    std::optional<VxFlatIntMapShape> mShape;
    bool mInUse = false;
  };
  static Kept& KeptShape() {
    thread_local Kept kept;
    return kept;
  }

  std::optional<VxFlatIntMapShape> mOwn;
  VxFlatIntMapShape* mShape = nullptr;
};

// The reader of one map of the saved text.
class TextMapReader final : public VxSavedReader {
 public:
  TextMapReader(VxJsonReader& aJson, const TextLoad& aLoad)
      : VxSavedReader(aLoad.mVersion), mJson(aJson), mLoad(aLoad) {}

  // A key that was read already (the map's "ID").
  void Consumed(std::string_view aKey) { mConsumed.Add(aKey); }

  bool Has(std::string_view aKey) override {
    if (mRest) return mRestReader->Has(aKey);
    if (Pending() && SameKey(PendingKey(), aKey)) return true;
    mAbsent.Add(aKey);
    return false;
  }

  std::int64_t Int(std::string_view aKey) override {
    if (!At(aKey)) return mRestReader->Int(aKey);
    return TakeInt(mJson, aKey);
  }

  std::int64_t RangedInt(std::string_view aKey, std::int64_t aLow, std::int64_t aHigh) override {
    if (!At(aKey)) return mRestReader->RangedInt(aKey, aLow, aHigh);
    const std::int64_t value = TakeInt(mJson, aKey);
    if (value < aLow || value > aHigh) return VxReadRangedInt(Holder(aKey, value), aKey, aLow, aHigh);
    return value;
  }

  double Real(std::string_view aKey) override {
    if (!At(aKey)) return mRestReader->Real(aKey);
    if (mJson.Peek() == VxJsonReader::Kind::Number) {
      const VxJsonReader::Number number = mJson.ReadNumber();
      switch (number.mForm) {
        case VxJsonReader::Number::Form::Signed:
          return static_cast<double>(number.mSigned);
        case VxJsonReader::Number::Form::Unsigned:
          return static_cast<double>(number.mUnsigned);
        case VxJsonReader::Number::Form::Real:
          return number.mReal;
      }
    }
    return ReadJsonReal(Holder(aKey, mJson.ReadValue()), aKey);
  }

  bool Bool(std::string_view aKey) override {
    if (!At(aKey)) return mRestReader->Bool(aKey);
    if (mJson.Peek() == VxJsonReader::Kind::Bool) return mJson.ReadBool();
    return ReadJsonBool(Holder(aKey, mJson.ReadValue()), aKey);
  }

  std::string Text(std::string_view aKey) override {
    if (!At(aKey)) return mRestReader->Text(aKey);
    if (mJson.Peek() == VxJsonReader::Kind::Text) {
      std::string text;
      mJson.ReadText(text);
      return text;
    }
    return ReadJsonText(Holder(aKey, mJson.ReadValue()), aKey);
  }

  VxJson Map(std::string_view aKey) override {
    if (!At(aKey)) return mRestReader->Map(aKey);
    VxJson value = mJson.ReadValue();
    if (value.is_object()) return value;
    // Raises the error of a value that is not a map.
    return ReadJsonMap(Holder(aKey, std::move(value)), aKey);
  }

  VxJson Value(std::string_view aKey) override {
    if (!At(aKey)) return mRestReader->Value(aKey);
    return mJson.ReadValue();
  }

  // Reads what is left of the map: unknown keys are skipped.
  void Finish() {
    if (mRest) return;
    for (;;) {
      if (!Pending()) return;
      const std::string_view key = PendingKey();
      if (key == "SID") Refuse("holds both \"ID\" and \"SID\"");
      if (mConsumed.Holds(key)) Refuse("repeats the key \"" + std::string(key) + "\"");
      if (mAbsent.Holds(key)) Refuse("holds the key \"" + std::string(key) + "\" after the entries that follow it");
      mHavePending = false;
      mJson.SkipValue();
    }
  }

 protected:
  Loaded ReadChild(std::string_view aKey, Maker aMake) override {
    if (!At(aKey)) return VxSavedMapReader::LoadItem(NeedJsonKey(*mRest, aKey), aMake, *mLoad.mTable, mLoad.mVersion);
    return LoadItem(mJson, mLoad, aMake, false, nullptr);
  }

  void ReadChildren(std::string_view aKey, Maker aMake, const Taker& aTake) override;

 public:
  void ReadFlatChildren(std::string_view aKey, std::span<const std::string_view> aKeys, Maker aMake,
                        FlatItems& aItems) override {
    if (aKeys.size() > VX_FLAT_KEYS_MAX || !At(aKey)) {
      VxSavedReader::ReadFlatChildren(aKey, aKeys, aMake, aItems);
      return;
    }
    if (mJson.Peek() != VxJsonReader::Kind::List) ReadJsonList(Holder(aKey, mJson.ReadValue()), aKey);
    // "ID" and the keys, in the order the items write them.
    std::string_view keys[VX_FLAT_KEYS_MAX + 1];
    keys[0] = "ID";
    std::copy(aKeys.begin(), aKeys.end(), keys + 1);
    const std::span<const std::string_view> itemKeys(keys, aKeys.size() + 1);
    FlatShapeLease lease(itemKeys);
    VxFlatIntMapShape& shape = lease.Shape();
    std::int64_t values[VX_FLAT_KEYS_MAX + 1];
    mJson.EnterList();
    bool more = mJson.NextItem();
    while (more) {
      const std::size_t length = mJson.PeekFlatIntMap(shape, values);
      if (length > 0 && aItems.TakePlain(values)) {
        more = mJson.SkipPeekedItem(length);
        continue;
      }
      aItems.BeforeOther();
      aItems.TakeOther(LoadItem(mJson, mLoad, aMake, false, nullptr));
      more = mJson.NextItem();
    }
  }

  void AddLoadedBlock(const VxPersistable* aFirst, std::size_t aBytes, std::shared_ptr<const void> aBlock) override {
    mLoad.mTable->AddBlock(aFirst, aBytes, std::move(aBlock));
  }
  void RegisterLoaded(std::int64_t aNumber, VxPersistable* aObject) override {
    mLoad.mTable->RegisterInBlock(aNumber, aObject);
  }

 private:
  // True when a key is waiting to be read (fetched from the text when none is).
  bool Pending() {
    if (mHavePending) return true;
    if (mEnded) return false;
    std::string_view key;
    if (!mJson.NextKey(key)) {
      mEnded = true;
      return false;
    }
    // Short keys (all of this system's) are kept in place; a longer one in a string.
    mPendingLength = key.size();
    if (key.size() <= sizeof mPendingShort) {
      std::memcpy(mPendingShort, key.data(), key.size());
    } else {
      mPendingLong.assign(key.data(), key.size());
    }
    mHavePending = true;
    return true;
  }

  // True when the reader stands at the value of aKey; otherwise the rest of the map has been read into
  // its map form, from which the caller reads.
  bool At(std::string_view aKey) {
    if (!mRest) {
      if (Pending() && SameKey(PendingKey(), aKey)) {
        mHavePending = false;
        mConsumed.Add(aKey);
        return true;
      }
      ReadRest();
    }
    return false;
  }

  void ReadRest() {
    mRest = std::make_unique<VxJson>(VxJson::object());
    auto& entries = mRest->get_ref<VxJson::object_t&>();
    VxMapEntryAdder adder(entries);
    while (Pending()) {
      std::string key(PendingKey());
      mHavePending = false;
      if (key == "SID") Refuse("holds both \"ID\" and \"SID\"");
      if (mConsumed.Holds(key)) Refuse("repeats the key \"" + key + "\"");
      adder.Put(std::move(key), mJson.ReadValue());
    }
    for (const auto& entry : entries) {
      if (mAbsent.Holds(entry.first)) {
        Refuse("holds the key \"" + entry.first + "\" after the entries that follow it");
      }
    }
    mRestReader = std::make_unique<VxSavedMapReader>(*mRest, *mLoad.mTable, mLoad.mVersion);
  }

  VxJsonReader& mJson;
  const TextLoad& mLoad;
  std::string_view PendingKey() const {
    return mPendingLength <= sizeof mPendingShort ? std::string_view(mPendingShort, mPendingLength)
                                                  : std::string_view(mPendingLong);
  }

  char mPendingShort[16];
  std::size_t mPendingLength = 0;
  std::string mPendingLong;
  bool mHavePending = false;
  bool mEnded = false;
  KeySet mConsumed;
  KeySet mAbsent;
  std::unique_ptr<VxJson> mRest;
  std::unique_ptr<VxSavedMapReader> mRestReader;
};

// The rest of a map whose first key (already read) is aFirstKey, as its map form.
VxJson RestOfMap(VxJsonReader& aJson, std::string_view aFirstKey) {
  VxJson map = VxJson::object();
  VxMapEntryAdder entries(map.get_ref<VxJson::object_t&>());
  std::string key(aFirstKey);
  for (;;) {
    entries.Put(std::move(key), aJson.ReadValue());
    std::string_view next;
    if (!aJson.NextKey(next)) break;
    key.assign(next.data(), next.size());
  }
  return map;
}

VxSavedReader::Loaded LoadItem(VxJsonReader& aJson, const TextLoad& aLoad, VxSavedReader::Maker aMake, bool aRoot,
                               int* aStatus) {
  if (aJson.Peek() != VxJsonReader::Kind::Map) {
    // Reported as the map form reports it.
    const VxJson value = aJson.ReadValue();
    if (aRoot) {
      static_cast<void>(aMake()->LoadFromMap(aLoad.mVersion, *aLoad.mTable, value));  // raises: no map
    }
    VxSavedMapReader::LoadItem(value, aMake, *aLoad.mTable, aLoad.mVersion);
    throw std::logic_error("a value that is not a map was loaded");
  }
  aJson.EnterMap();
  std::string_view key;
  VxSavedReader::Loaded loaded;
  if (!aJson.NextKey(key)) {
    throw VxLoadError(VxLoadError::Kind::MissingKey, "ID", "missing key \"ID\"");
  }
  if (key == "SID" && !aRoot) {
    loaded.mNumber = TakeInt(aJson, "SID");
    loaded.mReference = true;
    // Whatever else a back-reference holds carries no meaning.
    std::string_view other;
    while (aJson.NextKey(other)) aJson.SkipValue();
    loaded.mObject = aLoad.mTable->Find(loaded.mNumber);
    if (!loaded.mObject) {
      throw VxLoadError(VxLoadError::Kind::BadReference, "SID",
                        "back-reference " + std::to_string(loaded.mNumber) + " names no loaded object");
    }
    return loaded;
  }
  if (key != "ID") {
    // Keys in another order: the map form of the whole map gives the same result.
    const VxJson map = RestOfMap(aJson, key);
    if (aRoot) {
      loaded.mObject = aMake();
      const int status = loaded.mObject->LoadFromMap(aLoad.mVersion, *aLoad.mTable, map);
      if (aStatus) *aStatus = status;
      return loaded;
    }
    return VxSavedMapReader::LoadItem(map, aMake, *aLoad.mTable, aLoad.mVersion);
  }
  const std::int64_t number = TakeInt(aJson, "ID");
  loaded.mObject = aMake();
  aLoad.mTable->Register(number, loaded.mObject);
  TextMapReader reader(aJson, aLoad);
  reader.Consumed("ID");
  const int status = loaded.mObject->ReadSavedEntries(reader);
  reader.Finish();
  if (aStatus) *aStatus = status;
  return loaded;
}

void TextMapReader::ReadChildren(std::string_view aKey, Maker aMake, const Taker& aTake) {
  if (!At(aKey)) {
    const VxJson& list = ReadJsonList(*mRest, aKey);
    for (const VxJson& item : list) aTake(VxSavedMapReader::LoadItem(item, aMake, *mLoad.mTable, mLoad.mVersion));
    return;
  }
  if (mJson.Peek() != VxJsonReader::Kind::List) ReadJsonList(Holder(aKey, mJson.ReadValue()), aKey);
  mJson.EnterList();
  while (mJson.NextItem()) aTake(LoadItem(mJson, mLoad, aMake, false, nullptr));
}

}  // namespace

std::shared_ptr<VxPersistable> LoadSavedText(VxJsonReader& aJson, int aVersion, VxSavedReader::Maker aMake,
                                             int* aStatus) {
  VxObjectTable table;
  TextLoad load{&table, aVersion};
  int status = 0;
  VxSavedReader::Loaded loaded = LoadItem(aJson, load, aMake, true, &status);
  aJson.Finish();
  if (aStatus) *aStatus = status;
  return std::move(loaded.mObject);
}
