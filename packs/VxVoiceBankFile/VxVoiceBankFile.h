// One instrument pack of the library: the index file "instNNN_v.tid" (header and one entry per
// instrument: where its sound lies in the data file, its kind and its path) and the data file
// "instNNN_w.til" (the sounds, each a one-preset SoundFont 2 file stored scrambled).
// Byte layouts and the scramble: docs/formats.md, "Pack files".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "VxInstrumentRef.h"
#include "VxPersistable.h"

// Ids and layout of the instrument pack files (all integers big-endian).
inline constexpr char VX_VOICE_INDEX_ID[5] = "VXID";  // ".tid"
inline constexpr char VX_VOICE_DATA_ID[5] = "VXIL";   // ".til"
inline constexpr uint8_t VX_VOICE_PACK_VERSION = 1;   // the version byte this reader understands
inline constexpr std::size_t VX_VOICE_NAME_SIZE = 32;
inline constexpr std::size_t VX_VOICE_COUNT_AT = 40;     // u32 number of entries
inline constexpr std::size_t VX_VOICE_HEADER_SIZE = 44;  // entries begin here
inline constexpr std::size_t VX_VOICE_ENTRY_FIXED = 11;  // u32 offset, u32 size, u8 kind, u16 path length
inline constexpr std::size_t VX_VOICE_DATA_HEADER_SIZE = 5;

// Load status of a pack that cannot be read (a missing file or a read error).
inline constexpr int VX_VOICE_PACK_UNREADABLE = 74520915;

// The scramble of the stored sounds: a running key XOR, restarted at the first byte of every sound so
// that each can be read alone. Key starts at START; after each byte STEP is added, and when the key is
// then above LIMIT, WRAP is subtracted. The key stays within 0..255. Applying it twice gives the input.
inline constexpr int VX_PACK_SCRAMBLE_START = 113;
inline constexpr int VX_PACK_SCRAMBLE_STEP = 29;
inline constexpr int VX_PACK_SCRAMBLE_LIMIT = 226;
inline constexpr int VX_PACK_SCRAMBLE_WRAP = 227;

// Scrambles (or unscrambles) aSize bytes in place.
void ScramblePackBytes(uint8_t* aData, std::size_t aSize);

// An allocator whose vectors leave new elements unset when they grow: for buffers that are written whole
// before they are read, such as the sound bytes read from a pack.
template <class T>
struct VxNoFillAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = VxNoFillAllocator<U>;
  };
  VxNoFillAllocator() = default;
  template <class U>
  VxNoFillAllocator(const VxNoFillAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* aPlace) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(aPlace)) U;
  }
  template <class U, class... Args>
  void construct(U* aPlace, Args&&... aArgs) {
    ::new (static_cast<void*>(aPlace)) U(std::forward<Args>(aArgs)...);
  }
};
// The bytes of one sound; a buffer kept for the next sound keeps its memory.
using VxSoundBuffer = std::vector<uint8_t, VxNoFillAllocator<uint8_t>>;

// The open data file of a pack, read at given offsets (by any number of threads at once).
struct VxPackDataFile {
  VxPackDataFile() = default;
  VxPackDataFile(const VxPackDataFile&) = delete;
  VxPackDataFile& operator=(const VxPackDataFile&) = delete;
  ~VxPackDataFile();
  // Reads aSize bytes at aOffset; false when the file ends before or cannot be read.
  [[nodiscard]] bool ReadAt(uint64_t aOffset, uint8_t* aOut, std::size_t aSize) const;

  int mDescriptor = -1;
  uint64_t mSize = 0;  // the file's size when it was opened
};

// One instrument of a pack.
struct VxVoiceBankEntry {
  std::string mPath;     // folders and preset name joined by backslashes
  uint8_t mKind = 0;     // 1 melodic, 2 drum, 3 effect (VX_TYPE_...)
  uint32_t mOffset = 0;  // byte offset of the scrambled sound in the data file
  uint32_t mSize = 0;    // its byte size
};

class VxVoiceBankFile : public VxPersistable {
 public:
  // The pack with number aPackNumber of folder aFolder: index "inst%03d_<aIndexVersion>.tid", data
  // "inst%03d_<aDataVersion>.til". Reads nothing.
  VxVoiceBankFile(const std::string& aFolder, int aPackNumber, int aIndexVersion, int aDataVersion);

  // Reads the index, opens the data file and checks its header; the data file stays open for the sounds
  // (a file replaced later is not seen). Returns 0, or VX_VOICE_PACK_UNREADABLE when a file
  // is missing or cannot be read. With status 0 the pack is usable only when both headers check
  // (IsUsable). Entries that point outside the data file are reported on "LIBRARY" and left out.
  [[nodiscard]] int Load();
  // Parses index bytes held in memory, given the size of the data file; false when they do not check.
  [[nodiscard]] bool LoadBytes(const uint8_t* aData, std::size_t aSize, uint64_t aDataFileSize, std::string& aError);
  bool IsUsable() const { return mUsable; }

  // Header.
  const std::string& GetName() const { return mName; }
  int GetVersion() const { return mVersion; }
  std::vector<int> GetDate() const;  // [day, month, year - 2000]
  int64_t CountInstruments() const { return static_cast<int64_t>(mEntries.size()); }

  // File names without folder: the index file and the data file ("inst001_1.til").
  const std::string& GetIndexFilename() const { return mIndexName; }
  const std::string& GetDataFilename() const { return mDataName; }
  int GetPackNumber() const { return mPackNumber; }

  // The instruments, in index order.
  const std::vector<VxVoiceBankEntry>& GetEntries() const { return mEntries; }
  // The index entry as a dictionary {"filename", "name", "offset", "size", "type"}.
  VxJson EntryToJson(const VxVoiceBankEntry& aEntry) const;
  // A reference filled from the first instrument of the index; nullptr when the pack has none.
  std::shared_ptr<VxInstrumentRef> GetFirstInstrument() const;
  // The first entry with that path, or nullptr.
  const VxVoiceBankEntry* FindEntry(const std::string& aPath) const;

  // The SoundFont bytes of an entry: read from the data file, unscrambled and checked to be a SoundFont
  // 2 file. Nothing, with the reason in aError, when the file cannot be read or the bytes do not parse.
  std::optional<std::vector<uint8_t>> ReadSoundData(const VxVoiceBankEntry& aEntry, std::string& aError) const;
  // The same into aBytes (resized to the sound; its memory is reused); false with the reason in aError.
  [[nodiscard]] bool ReadSoundInto(const VxVoiceBankEntry& aEntry, VxSoundBuffer& aBytes, std::string& aError) const;

 private:
  void Clear();
  template <class Buffer>
  [[nodiscard]] bool ReadSound(const VxVoiceBankEntry& aEntry, Buffer& aBytes, std::string& aError) const;

  std::string mFolder;
  int mPackNumber;
  std::string mIndexName;
  std::string mDataName;
  bool mUsable = false;
  std::string mName;
  int mVersion = 0;
  int mDay = 0, mMonth = 0, mYear = 0;
  std::vector<VxVoiceBankEntry> mEntries;
  std::shared_ptr<const VxPackDataFile> mData;  // the data file, open once Load has checked it
};

// File names of an instrument pack: "inst%03d_%d.tid" and "inst%03d_%d.til".
std::string VoiceBankIndexName(int aPackNumber, int aIndexVersion);
std::string VoiceBankDataName(int aPackNumber, int aDataVersion);
