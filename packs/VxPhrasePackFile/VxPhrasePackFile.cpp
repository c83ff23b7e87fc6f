/*
 * Parses the binary directory of a phrase pack into fixed-size records plus one shared byte pool,
 * searches those records, and reads a phrase's notes from a second file on request. Load or
 * LoadBytes must succeed first: until then the pack holds no records, so searches come back empty
 * and lookups fail. LoadBytes builds its results in locals and moves them into the members at the
 * end, so a pack is either complete or empty. Searches compile JSON criteria once and test each
 * record against its slice of the pool. Notes are not cached; each request opens the data file
 * again.
 */
#include "VxPhrasePackFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxText.h"

namespace {

// The first byte is the high one: 0x01 0x2C gives 1 * 256 + 44 = 300. The caller must have checked
// that two bytes are there.
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
// Each byte is widened to uint32_t before its shift, because a byte of 0x80 or more shifted by 24
// would overflow a signed int.
uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
// The bits are assembled as an integer and copied unchanged into the float, so 0x40E00000 reads as
// 7.0. Using memcpy avoids the aliasing trouble of a pointer cast.
float BeFloat(const uint8_t* p) {
  const uint32_t bits = Be32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The double whose shortest text equals the float's shortest text (7.2f gives 7.2, not 7.199999809).
double FloatAsShortDouble(float aValue) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, aValue);
  // The plain widened value is the fallback: it is what gets returned if the text conversion
  // fails.
  double value = aValue;
  if (written.ec == std::errc()) {
    std::from_chars(text, written.ptr, value);
  }
  return value;
}

// Smallest descriptor: offset, size, three empty lists, length, tempo, range, count, density, average.
constexpr std::size_t kMinDescriptorSize = 4 + 4 + 3 + 1 + 2 + 2 + 2 + 4 + 4;

}  // namespace

// Pack 7 with version 2 gives "frag007_2.tfd". Three digits are a minimum width, so pack 1234
// keeps all four.
std::string PhrasePackIndexName(int aPackNumber, int aIndexVersion) {
  char name[64];
  std::snprintf(name, sizeof name, "frag%03d_%d.tfd", aPackNumber, aIndexVersion);
  return name;
}

std::string PhrasePackDataName(int aPackNumber, int aDataVersion) {
  char name[64];
  std::snprintf(name, sizeof name, "frag%03d_%d.tfl", aPackNumber, aDataVersion);
  return name;
}

// ---------------------------------------------------------------------------------------------
// Criteria

VxPhraseCriteria VxPhraseCriteria::FromJson(const VxJson& aCriteria) {
  VxPhraseCriteria c;
  if (!aCriteria.is_object()) {
    return c;
  }
  auto list = [&](const char* aKey, bool& aHas, std::bitset<256>& aSet) {
    const auto it = aCriteria.find(aKey);
    if (it == aCriteria.end() || !it->is_array() || it->empty()) {
      return;
    }
    // The criterion is switched on by a non-empty list, even when none of its values is usable. A
    // list such as ["x", 300] therefore leaves the set empty and matches no record, rather than
    // being ignored.
    aHas = true;
    for (const VxJson& v : *it) {
      if (v.is_number_integer()) {
        // An unsigned value is capped at 1048576 before the cast, so a huge one cannot turn into
        // something else as a signed number; the range test below then drops it.
        const int64_t x = v.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), 1u << 20))
                                                 : v.get<int64_t>();
        if (x >= 0 && x < 256) {
          aSet.set(static_cast<std::size_t>(x));
        }
      }
    }
  };
  auto range = [&](const char* aKey, Range& aRange) {
    const auto it = aCriteria.find(aKey);
    if (it == aCriteria.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      return;
    }
    // The bounds are not put in order. With [120, 90] Holds rejects every value, since nothing is
    // both at least 120 and at most 90.
    aRange.mOn = true;
    aRange.mLow = (*it)[0].get<double>();
    aRange.mHigh = (*it)[1].get<double>();
  };
  list("genre", c.mHasGenre, c.mGenres);
  list("instrument", c.mHasSoundKind, c.mSoundKinds);
  list("structure", c.mHasPartType, c.mPartTypes);
  list("measures", c.mHasMeasures, c.mMeasures);
  range("tempo", c.mTempo);
  range("note_count", c.mCount);
  range("note_density", c.mDensity);
  range("note_avg_len", c.mAverage);
  range("note_range", c.mNoteRange);
  range("note_includes", c.mNoteIncludes);
  range("note_span", c.mNoteSpan);
  return c;
}

// All criteria present must hold, and the first that fails ends the test. Records marked
// inconsistent are refused before anything else, so even empty criteria do not return them.
bool VxPhraseCriteria::Matches(const VxPhraseRecord& aRecord, const uint8_t* aPool) const {
  if (!aRecord.mSound) {
    return false;
  }
  auto anyIn = [](const std::bitset<256>& aSet, const uint8_t* aValues, std::size_t aCount) {
    for (std::size_t i = 0; i < aCount; ++i) {
      if (aSet.test(aValues[i])) {
        return true;
      }
    }
    return false;
  };
  // The three lists lie end to end in the pool without their count bytes. The pointer must move
  // past each list even when its criterion is off, or the next test would read the wrong codes. A
  // record with an empty list fails a criterion that is on.
  const uint8_t* lists = aPool + aRecord.mListsAt;
  if (mHasGenre && !anyIn(mGenres, lists, aRecord.mGenreCount)) {
    return false;
  }
  lists += aRecord.mGenreCount;
  if (mHasSoundKind && !anyIn(mSoundKinds, lists, aRecord.mSoundKindCount)) {
    return false;
  }
  lists += aRecord.mSoundKindCount;
  if (mHasPartType && !anyIn(mPartTypes, lists, aRecord.mPartTypeCount)) {
    return false;
  }
  if (mHasMeasures && !mMeasures.test(aRecord.mLength)) {
    return false;
  }
  // A NaN density or average read from the file fails its range when that range is on, because
  // comparisons with NaN are false, but passes when it is off.
  if (!mTempo.Holds(aRecord.mTempo) || !mCount.Holds(aRecord.mCount) || !mDensity.Holds(aRecord.mDensity) ||
      !mAverage.Holds(aRecord.mAverage)) {
    return false;
  }
  // The two range tests run in opposite directions. A record spanning 48 to 72 passes "note_range"
  // [40, 80], which must enclose it, and "note_includes" [60, 64], which it must enclose;
  // "note_includes" [40, 64] fails because 48 is above 40.
  if (mNoteRange.mOn && !(aRecord.mLowest >= mNoteRange.mLow && aRecord.mHighest <= mNoteRange.mHigh)) {
    return false;
  }
  if (mNoteIncludes.mOn && !(aRecord.mLowest <= mNoteIncludes.mLow && aRecord.mHighest >= mNoteIncludes.mHigh)) {
    return false;
  }
  // Both end notes count, so 60 to 71 is a span of 12.
  return mNoteSpan.Holds(static_cast<double>(aRecord.mHighest) - aRecord.mLowest + 1);
}

// ---------------------------------------------------------------------------------------------
// Pack

VxPhrasePackFile::VxPhrasePackFile(const std::string& aFolder, int aPackNumber, int aIndexVersion, int aDataVersion)
    : mFolder(aFolder),
      mPackNumber(aPackNumber),
      mIndexName(PhrasePackIndexName(aPackNumber, aIndexVersion)),
      mDataName(PhrasePackDataName(aPackNumber, aDataVersion)) {}

// Folder, pack number and file names stay, so the same object can be loaded again.
void VxPhrasePackFile::Clear() {
  mUsable = false;
  mName.clear();
  mVersion = 0;
  mDay = mMonth = mYear = 0;
  mGenreCounts.fill(0);
  mRecords.clear();
  mListPool.clear();
}

std::string VxPhrasePackFile::GetDataPath() const { return (std::filesystem::path(mFolder) / mDataName).string(); }

int VxPhrasePackFile::Load() {
  // Clearing comes before the read, so a failed reload does not leave the previous contents in
  // place.
  Clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(std::filesystem::path(mFolder) / mIndexName, bytes)) {
    print_("Phrase pack cannot be read: " + mIndexName, "LIBRARY");
    return VX_PHRASE_PACK_UNREADABLE;
  }
  std::string error;
  if (!LoadBytes(bytes.data(), bytes.size(), error)) {
    print_("Phrase pack " + mIndexName + " does not check: " + error, "LIBRARY");
  }
  return 0;
}

bool VxPhrasePackFile::LoadBytes(const uint8_t* aData, std::size_t aSize, std::string& aError) {
  Clear();
  // A file holding just the header is refused too, so a pack needs at least one descriptor.
  if (aSize <= VX_PHRASE_HEADER_SIZE || !aData) {
    aError = "file too short";
    return false;
  }
  if (std::memcmp(aData, VX_PHRASE_DIR_ID, 4) != 0) {
    aError = "wrong id";
    return false;
  }
  if (aData[4] != VX_PHRASE_PACK_VERSION) {
    aError = "unknown version " + std::to_string(aData[4]);
    return false;
  }
  const uint32_t recordCount = Be32(aData + VX_PHRASE_RECORDS_AT);
  // Bounds the stored count before it sizes the allocations below. A descriptor takes at least 26
  // bytes, so a 608-byte file, with 52 bytes after the header, can hold no more than 2.
  if (recordCount > (aSize - VX_PHRASE_HEADER_SIZE) / kMinDescriptorSize) {
    aError = "record count " + std::to_string(recordCount) + " does not fit the file";
    return false;
  }

  std::vector<VxPhraseRecord> records;
  std::vector<uint8_t> pool;
  records.reserve(recordCount);
  pool.reserve(static_cast<std::size_t>(recordCount) * 3);
  std::size_t pos = VX_PHRASE_HEADER_SIZE;
  int unsound = 0;
  for (uint32_t i = 0; i < recordCount; ++i) {
    VxPhraseRecord r;
    r.mPosition = static_cast<int64_t>(pos);
    // pos never exceeds aSize, because each advance is checked first. That keeps the unsigned
    // subtraction aSize - pos from wrapping round, here and in the checks below.
    if (aSize - pos < 8) {
      aError = "descriptor " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    r.mOffset = Be32(aData + pos);
    r.mSize = Be32(aData + pos + 4);
    pos += 8;
    // An index is stored, not a pointer, because the pool may reallocate while it grows.
    r.mListsAt = static_cast<uint32_t>(pool.size());
    uint8_t* counts[3] = {&r.mGenreCount, &r.mSoundKindCount, &r.mPartTypeCount};
    for (uint8_t* count : counts) {
      // The first test makes sure the count byte exists before the second reads it. With 4 bytes
      // left, a count of 3 fits exactly and a count of 4 fails.
      if (aSize - pos < 1 || aSize - pos - 1 < aData[pos]) {
        aError = "descriptor " + std::to_string(i) + " runs past the end of the file";
        return false;
      }
      *count = aData[pos];
      pool.insert(pool.end(), aData + pos + 1, aData + pos + 1 + *count);
      pos += 1 + *count;
    }
    if (aSize - pos < 15) {
      aError = "descriptor " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    r.mLength = aData[pos];
    r.mTempo = Be16(aData + pos + 1);
    r.mLowest = aData[pos + 3];
    r.mHighest = aData[pos + 4];
    r.mCount = Be16(aData + pos + 5);
    r.mDensity = BeFloat(aData + pos + 7);
    r.mAverage = BeFloat(aData + pos + 11);
    pos += 15;
    // A record whose note data cannot be what the descriptor says is kept in place (record indexes stay
    // as stored) but never offered to a search.
    const uint64_t dataEnd = static_cast<uint64_t>(r.mOffset) + r.mSize;
    // The size must agree with the count, so 12 notes need exactly 120 bytes; ReadPhraseNotes
    // relies on this when it cuts the data into notes. The end is computed in 64 bits so that
    // offset plus size cannot wrap.
    r.mSound = r.mCount > 0 && r.mLength > 0 && r.mLowest <= r.mHighest &&
               r.mSize == static_cast<uint64_t>(r.mCount) * VX_PHRASE_NOTE_SIZE &&
               r.mOffset >= VX_PHRASE_NOTES_HEADER_SIZE && dataEnd <= UINT32_MAX;
    // The counter goes up only for inconsistent records. Five of them give three single lines here
    // and one total after the loop.
    if (!r.mSound && ++unsound <= 3) {
      print_("Phrase pack " + mIndexName + ": record " + std::to_string(i) + " is inconsistent and is not used",
             "LIBRARY");
    }
    records.push_back(r);
  }
  // The descriptors must use up the file exactly; leftover bytes mean that the count and the
  // contents disagree.
  if (pos != aSize) {
    aError = std::to_string(aSize - pos) + " bytes after the last descriptor";
    return false;
  }
  if (unsound > 3) {
    print_("Phrase pack " + mIndexName + ": " + std::to_string(unsound) + " inconsistent records in all", "LIBRARY");
  }

  mName = FixedFieldText(reinterpret_cast<const char*>(aData + 8), VX_PHRASE_NAME_SIZE);
  mVersion = aData[4];
  mDay = aData[5];
  mMonth = aData[6];
  mYear = aData[7];
  for (std::size_t g = 0; g < 256; ++g) {
    // The counts are taken as stored and are not compared with the parsed records.
    mGenreCounts[g] = Be16(aData + VX_PHRASE_COUNTS_AT + 2 * g);
  }
  mRecords = std::move(records);
  mListPool = std::move(pool);
  mUsable = true;
  return true;
}

std::vector<int> VxPhrasePackFile::GetDate() const { return {mDay, mMonth, mYear}; }

// The span points into this pack's pool, so the record must come from this pack, and the span must
// not be used after another Load or LoadBytes.
std::span<const uint8_t> VxPhrasePackFile::Genres(const VxPhraseRecord& aRecord) const {
  return {mListPool.data() + aRecord.mListsAt, aRecord.mGenreCount};
}

std::span<const uint8_t> VxPhrasePackFile::SoundKinds(const VxPhraseRecord& aRecord) const {
  return {mListPool.data() + aRecord.mListsAt + aRecord.mGenreCount, aRecord.mSoundKindCount};
}

std::span<const uint8_t> VxPhrasePackFile::PartTypes(const VxPhraseRecord& aRecord) const {
  return {mListPool.data() + aRecord.mListsAt + aRecord.mGenreCount + aRecord.mSoundKindCount, aRecord.mPartTypeCount};
}

// Compiles the criteria on each call. To search several packs, compile them once and pass the
// result to the other overload.
std::vector<int> VxPhrasePackFile::ListMatches(const VxJson& aCriteria) const {
  return ListMatches(VxPhraseCriteria::FromJson(aCriteria));
}

std::vector<int> VxPhrasePackFile::ListMatches(const VxPhraseCriteria& aCriteria) const {
  std::vector<int> found;
  const uint8_t* pool = mListPool.data();
  for (std::size_t i = 0; i < mRecords.size(); ++i) {
    if (aCriteria.Matches(mRecords[i], pool)) {
      found.push_back(static_cast<int>(i));
    }
  }
  return found;
}

bool VxPhrasePackFile::HasMatch(const VxPhraseCriteria& aCriteria) const {
  const uint8_t* pool = mListPool.data();
  for (const VxPhraseRecord& r : mRecords) {
    if (aCriteria.Matches(r, pool)) {
      return true;
    }
  }
  return false;
}

int64_t VxPhrasePackFile::GetDescriptorPosition(int64_t aIndex) const {
  if (aIndex < 0 || aIndex >= CountRecords()) {
    print_("Order is out of range (" + std::to_string(aIndex) + ")", "LIBRARY");
    return -1;
  }
  return mRecords[static_cast<std::size_t>(aIndex)].mPosition;
}

// The binary search needs ascending positions, which hold because LoadBytes appends records in
// file order. With descriptors at 556 and 585, asking for 560 lands on the second, and the
// equality test turns that into -1.
int64_t VxPhrasePackFile::RecordAtPosition(int64_t aPosition) const {
  const auto it = std::lower_bound(mRecords.begin(), mRecords.end(), aPosition,
                                   [](const VxPhraseRecord& r, int64_t p) { return r.mPosition < p; });
  if (it == mRecords.end() || it->mPosition != aPosition) {
    return -1;
  }
  return it - mRecords.begin();
}

// Inconsistent records are described as well; only searches and note reading leave them out.
VxJson VxPhrasePackFile::GetDescriptor(int64_t aPosition) const {
  const int64_t index = RecordAtPosition(aPosition);
  if (index < 0) {
    print_("No phrase descriptor at position " + std::to_string(aPosition) + " of " + mIndexName, "LIBRARY");
    return VxJson::object();
  }
  const VxPhraseRecord& r = mRecords[static_cast<std::size_t>(index)];
  auto list = [](std::span<const uint8_t> aValues) {
    VxJson l = VxJson::array();
    for (uint8_t v : aValues) {
      l.push_back(static_cast<int64_t>(v));
    }
    return l;
  };
  VxJson d = VxJson::object();
  d["offset"] = static_cast<int64_t>(r.mOffset);
  d["size"] = static_cast<int64_t>(r.mSize);
  d["genres"] = list(Genres(r));
  d["instruments"] = list(SoundKinds(r));
  d["structure"] = list(PartTypes(r));
  d["length"] = static_cast<int64_t>(r.mLength);
  d["tempo"] = static_cast<int64_t>(r.mTempo);
  d["range"] = VxJson::array({static_cast<int64_t>(r.mLowest), static_cast<int64_t>(r.mHighest)});
  d["count"] = static_cast<int64_t>(r.mCount);
  d["density"] = FloatAsShortDouble(r.mDensity);
  d["average"] = FloatAsShortDouble(r.mAverage);
  return d;
}

bool VxPhrasePackFile::ReadPhraseNotes(int64_t aIndex, std::vector<VxStoredNote>& aNotes, std::string& aError) const {
  // Emptied first and filled only after the last check, so aNotes is empty whenever this returns
  // false.
  aNotes.clear();
  if (aIndex < 0 || aIndex >= CountRecords()) {
    aError = "record index out of range";
    return false;
  }
  const VxPhraseRecord& r = mRecords[static_cast<std::size_t>(aIndex)];
  if (!r.mSound) {
    aError = "record is inconsistent";
    return false;
  }
  const std::filesystem::path path = std::filesystem::path(mFolder) / mDataName;
  std::error_code ec;
  // The error_code form reports failure without throwing, and a directory of that name also counts
  // as missing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    aError = "note data file missing";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    aError = "note data file cannot be opened";
    return false;
  }
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  uint8_t head[VX_PHRASE_NOTES_HEADER_SIZE] = {};
  in.seekg(0);
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // A failed tellg gives a negative end, which must be caught before the cast to unsigned below
  // would make it look like an enormous file.
  if (end < 0 || in.gcount() != static_cast<std::streamsize>(sizeof head) ||
      std::memcmp(head, VX_PHRASE_NOTES_ID, 4) != 0 || head[4] != VX_PHRASE_PACK_VERSION) {
    aError = "note data file does not check";
    return false;
  }
  // Checked before the buffer is allocated, so a wrong descriptor cannot ask for more memory than
  // the file has bytes.
  if (static_cast<uint64_t>(r.mOffset) + r.mSize > static_cast<uint64_t>(end)) {
    aError = "note data lie outside the file";
    return false;
  }
  std::vector<uint8_t> bytes(r.mSize);
  in.seekg(r.mOffset);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
    aError = "note data cannot be read";
    return false;
  }
  aNotes.resize(r.mCount);
  for (std::size_t i = 0; i < aNotes.size(); ++i) {
    // Stays inside the buffer because a consistent record has exactly mCount * VX_PHRASE_NOTE_SIZE
    // bytes; note 2 starts at byte 20.
    const uint8_t* p = bytes.data() + i * VX_PHRASE_NOTE_SIZE;
    aNotes[i] = {Be32(p), Be32(p + 4), p[8], p[9]};
  }
  return true;
}
