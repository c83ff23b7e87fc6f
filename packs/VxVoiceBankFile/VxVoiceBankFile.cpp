/*
 * Opens one instrument pack and hands out its sounds. Loading reads the whole index but only the
 * header of the data file, whose descriptor then stays open. A sound is fetched later by the
 * offset and size in its entry, unscrambled in place and parsed as a SoundFont before the caller
 * gets it. Parsing index bytes from memory alone gives entries but no data file, so reading a
 * sound then fails until a full load succeeds.
 */
#include "VxVoiceBankFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "VxConstants.h"
#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxSf2File.h"
#include "VxText.h"

static_assert(VX_VOICE_HEADER_SIZE == static_cast<std::size_t>(VX_INSTRUMENT_INDEX_HEADER_BYTES),
              "instrument pack header size differs from the shared constant");
// The highest key is 226, and one step makes it 255, which still fits a byte. The lowest sum that
// wraps is 227, which becomes 0, so the key cannot go negative either.
static_assert(VX_PACK_SCRAMBLE_LIMIT + VX_PACK_SCRAMBLE_STEP <= 255 &&
                  VX_PACK_SCRAMBLE_WRAP <= VX_PACK_SCRAMBLE_LIMIT + 1,
              "the scramble key must stay within 0..255");

namespace {

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The key of every byte of one cycle of the scramble: after kScrambleCycle bytes the key is back at its
// start, and the cycle is a whole number of 8-byte words, so a sound is unscrambled a word at a time.
constexpr std::size_t kScrambleCycle = 8 * static_cast<std::size_t>(VX_PACK_SCRAMBLE_WRAP);

// From the start value the keys run 113, 142, 171, 200; the next sum, 229, is above 226 and wraps
// to 2.
constexpr int NextScrambleKey(int aKey) {
  aKey += VX_PACK_SCRAMBLE_STEP;
  return aKey > VX_PACK_SCRAMBLE_LIMIT ? aKey - VX_PACK_SCRAMBLE_WRAP : aKey;
}

// Built at compile time: 8 x 227 = 1816 keys, the running key written out for one cycle.
constexpr std::array<uint8_t, kScrambleCycle> kScrambleKeys = [] {
  std::array<uint8_t, kScrambleCycle> keys{};
  int key = VX_PACK_SCRAMBLE_START;
  for (uint8_t& k : keys) {
    k = static_cast<uint8_t>(key);
    key = NextScrambleKey(key);
  }
  return keys;
}();

// Steps through one whole cycle and compares the key with its start. The table may be reused for
// block after block only while this holds, so a change of the scramble constants must pass it.
constexpr bool ScrambleKeysRepeatAfterOneCycle() {
  int key = VX_PACK_SCRAMBLE_START;
  for (std::size_t i = 0; i < kScrambleCycle; ++i) key = NextScrambleKey(key);
  return key == VX_PACK_SCRAMBLE_START;
}
static_assert(ScrambleKeysRepeatAfterOneCycle(), "the scramble key must repeat after one cycle of whole words");

}  // namespace

// Each block starts again at the first table key, which equals the running key at that point
// because blocks are one cycle long. aData must be the first byte of a sound: starting in the
// middle would apply the wrong keys.
void ScramblePackBytes(uint8_t* aData, std::size_t aSize) {
  for (std::size_t done = 0; done < aSize; done += kScrambleCycle) {
    uint8_t* block = aData + done;
    const std::size_t n = std::min(kScrambleCycle, aSize - done);
    std::size_t i = 0;
    for (; i + sizeof(uint64_t) <= n; i += sizeof(uint64_t)) {
      uint64_t word;
      uint64_t key;
      // Copying through memcpy allows any alignment of the buffer. The byte order of the machine
      // does not matter, since data and key are loaded and stored the same way.
      std::memcpy(&word, block + i, sizeof word);
      std::memcpy(&key, kScrambleKeys.data() + i, sizeof key);
      word ^= key;
      std::memcpy(block + i, &word, sizeof word);
    }
    // Only the last block can leave bytes here, as a full cycle is a whole number of words. With
    // 1821 bytes the second block has 5, less than a word, and all 5 are done singly.
    for (; i < n; ++i) {
      block[i] = static_cast<uint8_t>(block[i] ^ kScrambleKeys[i]);
    }
  }
}

std::string VoiceBankIndexName(int aPackNumber, int aIndexVersion) {
  char name[64];
  // The pack number is padded to at least three digits: pack 7, version 2 gives "inst007_2.tid".
  std::snprintf(name, sizeof name, "inst%03d_%d.tid", aPackNumber, aIndexVersion);
  return name;
}

std::string VoiceBankDataName(int aPackNumber, int aDataVersion) {
  char name[64];
  std::snprintf(name, sizeof name, "inst%03d_%d.til", aPackNumber, aDataVersion);
  return name;
}

VxVoiceBankFile::VxVoiceBankFile(const std::string& aFolder, int aPackNumber, int aIndexVersion, int aDataVersion)
    : mFolder(aFolder),
      mPackNumber(aPackNumber),
      mIndexName(VoiceBankIndexName(aPackNumber, aIndexVersion)),
      mDataName(VoiceBankDataName(aPackNumber, aDataVersion)) {}

// Forgets the loaded content but keeps the folder, pack number and file names, so the same object
// can be loaded again.
void VxVoiceBankFile::Clear() {
  mUsable = false;
  mData.reset();
  mName.clear();
  mVersion = 0;
  mDay = mMonth = mYear = 0;
  mEntries.clear();
}

int VxVoiceBankFile::Load() {
  Clear();
  std::vector<uint8_t> index;
  if (!ReadWholeFile(std::filesystem::path(mFolder) / mIndexName, index)) {
    print_("Instrument pack cannot be read: " + mIndexName, "LIBRARY");
    return VX_VOICE_PACK_UNREADABLE;
  }
  // The data file: only its header is read here. It stays open for the sounds, which are read when
  // asked for.
  const std::filesystem::path dataPath = std::filesystem::path(mFolder) / mDataName;
  std::error_code ec;
  // With the error code argument a failed lookup gives false instead of an exception. A directory
  // is refused here too, although it could be opened for reading.
  if (!std::filesystem::is_regular_file(dataPath, ec)) {
    print_("Instrument pack cannot be read: " + mDataName, "LIBRARY");
    return VX_VOICE_PACK_UNREADABLE;
  }
  auto data = std::make_shared<VxPackDataFile>();
  // The descriptor belongs to the shared object from the start, so each early return below closes
  // it. O_CLOEXEC keeps it out of programs started with exec.
  data->mDescriptor = ::open(dataPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (data->mDescriptor < 0 || ::fstat(data->mDescriptor, &status) != 0) {
    print_("Instrument pack cannot be read: " + mDataName, "LIBRARY");
    return VX_VOICE_PACK_UNREADABLE;
  }
  data->mSize = static_cast<uint64_t>(status.st_size);
  uint8_t head[VX_VOICE_DATA_HEADER_SIZE] = {};
  if (data->mSize < sizeof head || !data->ReadAt(0, head, sizeof head) || std::memcmp(head, VX_VOICE_DATA_ID, 4) != 0 ||
      head[4] != VX_VOICE_PACK_VERSION) {
    print_("Instrument pack " + mDataName + " does not check: wrong header", "LIBRARY");
    // The file could be read but its content does not check, so the status is 0 and the pack stays
    // unusable; the caller can go on with other packs.
    return 0;
  }
  std::string error;
  if (!LoadBytes(index.data(), index.size(), data->mSize, error)) {
    print_("Instrument pack " + mIndexName + " does not check: " + error, "LIBRARY");
    return 0;
  }
  // Stored only now, because LoadBytes begins by clearing the object, which would drop the data
  // file.
  mData = std::move(data);
  return 0;
}

// Entries are collected in a local list and the members set only after the whole index has
// checked, so a failure leaves the pack cleared and unusable.
bool VxVoiceBankFile::LoadBytes(const uint8_t* aData, std::size_t aSize, uint64_t aDataFileSize, std::string& aError) {
  Clear();
  if (!aData || aSize < VX_VOICE_HEADER_SIZE) {
    aError = "file too short";
    return false;
  }
  if (std::memcmp(aData, VX_VOICE_INDEX_ID, 4) != 0) {
    aError = "wrong id";
    return false;
  }
  if (aData[4] != VX_VOICE_PACK_VERSION) {
    aError = "unknown version " + std::to_string(aData[4]);
    return false;
  }
  const uint32_t count = Be32(aData + VX_VOICE_COUNT_AT);
  // Dividing avoids an overflowing product and bounds the reservation below: an index of 110 bytes
  // has room for at most (110 - 44) / 11 = 6 entries.
  if (count > (aSize - VX_VOICE_HEADER_SIZE) / VX_VOICE_ENTRY_FIXED) {
    aError = "entry count " + std::to_string(count) + " does not fit the file";
    return false;
  }
  std::vector<VxVoiceBankEntry> entries;
  entries.reserve(count);
  std::size_t pos = VX_VOICE_HEADER_SIZE;
  int outside = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // The count check assumed empty paths, so each entry is checked again. pos never passes aSize,
    // which keeps this unsigned subtraction from wrapping.
    if (aSize - pos < VX_VOICE_ENTRY_FIXED) {
      aError = "entry " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    VxVoiceBankEntry e;
    e.mOffset = Be32(aData + pos);
    e.mSize = Be32(aData + pos + 4);
    e.mKind = aData[pos + 8];
    const uint16_t pathLength = Be16(aData + pos + 9);
    pos += VX_VOICE_ENTRY_FIXED;
    if (aSize - pos < pathLength) {
      aError = "entry " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    e.mPath = SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(aData + pos), pathLength));
    pos += pathLength;
    // Added in 64 bits: offset 4294967295 with size 2 would wrap to 1 in 32 bits and seem to lie
    // inside the file.
    const uint64_t end = static_cast<uint64_t>(e.mOffset) + e.mSize;
    if (e.mOffset < VX_VOICE_DATA_HEADER_SIZE || e.mSize == 0 || end > aDataFileSize) {
      // The first three such entries are reported by path; beyond that only the total is printed,
      // after the loop.
      if (++outside <= 3) {
        print_("Instrument pack " + mIndexName + ": entry \"" + e.mPath + "\" points outside " + mDataName +
                   " and is not used",
               "LIBRARY");
      }
      continue;
    }
    entries.push_back(std::move(e));
  }
  // The entries must fill the index exactly; bytes left over make the whole index fail.
  if (pos != aSize) {
    aError = std::to_string(aSize - pos) + " bytes after the last entry";
    return false;
  }
  if (outside > 3) {
    print_("Instrument pack " + mIndexName + ": " + std::to_string(outside) + " entries outside the data file",
           "LIBRARY");
  }
  // Header layout: id in bytes 0 to 3, version in 4, day, month and year in 5 to 7, name in 8 to
  // 39, entry count from 40.
  mName = FixedFieldText(reinterpret_cast<const char*>(aData + 8), VX_VOICE_NAME_SIZE);
  mVersion = aData[4];
  mDay = aData[5];
  mMonth = aData[6];
  mYear = aData[7];
  mEntries = std::move(entries);
  mUsable = true;
  return true;
}

std::vector<int> VxVoiceBankFile::GetDate() const { return {mDay, mMonth, mYear}; }

VxJson VxVoiceBankFile::EntryToJson(const VxVoiceBankEntry& aEntry) const {
  VxJson j = VxJson::object();
  // The name of the data file, not of the index: VxVoiceBanks finds the pack of a reference by
  // comparing it.
  j["filename"] = mDataName;
  j["name"] = aEntry.mPath;
  j["offset"] = static_cast<int64_t>(aEntry.mOffset);
  j["size"] = static_cast<int64_t>(aEntry.mSize);
  j["type"] = static_cast<int64_t>(aEntry.mKind);
  return j;
}

std::shared_ptr<VxInstrumentRef> VxVoiceBankFile::GetFirstInstrument() const {
  if (mEntries.empty()) {
    return nullptr;
  }
  auto ref = std::make_shared<VxInstrumentRef>();
  ref->SetFromPackEntry(EntryToJson(mEntries.front()));
  return ref;
}

// Compares paths byte for byte, in index order. The pointer leads into mEntries and is valid until
// the pack is loaded or parsed again.
const VxVoiceBankEntry* VxVoiceBankFile::FindEntry(const std::string& aPath) const {
  for (const VxVoiceBankEntry& e : mEntries) {
    if (e.mPath == aPath) {
      return &e;
    }
  }
  return nullptr;
}

VxPackDataFile::~VxPackDataFile() {
  if (mDescriptor >= 0) {
    ::close(mDescriptor);
  }
}

bool VxPackDataFile::ReadAt(uint64_t aOffset, uint8_t* aOut, std::size_t aSize) const {
  std::size_t done = 0;
  while (done < aSize) {
    // pread takes its own offset and leaves the shared file position alone, so concurrent reads do
    // not disturb each other. It may deliver less than asked, hence the loop.
    const ssize_t got = ::pread(mDescriptor, aOut + done, aSize - done, static_cast<off_t>(aOffset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // Zero means the end of the file, reached when it has become shorter since it was opened.
    if (got <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

template <class Buffer>
bool VxVoiceBankFile::ReadSound(const VxVoiceBankEntry& aEntry, Buffer& aBytes, std::string& aError) const {
  if (!mData) {
    aError = mDataName + " cannot be read";
    return false;
  }
  // The entry comes from the caller and need not be one of this pack's, so its range is checked
  // against the open file.
  if (aEntry.mOffset < VX_VOICE_DATA_HEADER_SIZE ||
      static_cast<uint64_t>(aEntry.mOffset) + aEntry.mSize > mData->mSize) {
    aError = "the sound lies outside " + mDataName;
    return false;
  }
  // Every byte is written by the read: the buffer's allocator need not fill it first.
  aBytes.resize(aEntry.mSize);
  if (!mData->ReadAt(aEntry.mOffset, aBytes.data(), aBytes.size())) {
    aError = mDataName + " cannot be read";
    return false;
  }
  ScramblePackBytes(aBytes.data(), aBytes.size());
  // The parse result serves only as a check and is dropped; the caller gets the raw bytes. Sample
  // data is not copied, as that option stays off.
  VxSf2Data parsed;
  VxSf2ReadOptions options;
  options.mStrict = true;
  std::string parseError;
  if (!ReadSf2Bytes(aBytes.data(), aBytes.size(), parsed, options, parseError)) {
    aError = "\"" + aEntry.mPath + "\" is not a SoundFont: " + parseError;
    return false;
  }
  bool hasFirstPreset = false;
  for (const VxSf2Preset& preset : parsed.mPresets) {
    hasFirstPreset = hasFirstPreset || (preset.mBank == 0 && preset.mPreset == 0);
  }
  // The buffer already holds the sound's bytes when this or the parse fails, so callers must go by
  // the result, not by the buffer.
  if (!hasFirstPreset) {
    aError = "\"" + aEntry.mPath + "\" has no preset at bank 0, preset 0";
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> VxVoiceBankFile::ReadSoundData(const VxVoiceBankEntry& aEntry,
                                                                   std::string& aError) const {
  std::vector<uint8_t> bytes;
  if (!ReadSound(aEntry, bytes, aError)) {
    return std::nullopt;
  }
  return bytes;
}

bool VxVoiceBankFile::ReadSoundInto(const VxVoiceBankEntry& aEntry, VxSoundBuffer& aBytes, std::string& aError) const {
  return ReadSound(aEntry, aBytes, aError);
}
