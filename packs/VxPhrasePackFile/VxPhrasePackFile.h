// One phrase pack of the library: the directory file "fragNNN_v.tfd" (header, per-genre phrase counts and
// one descriptor per stored phrase) and the note data file "fragNNN_w.tfl". The program itself reads only
// the directory; the note data is addressed by (offset, size) and read by ReadPhraseNotes where needed.
// Byte layouts: docs/formats.md, "Pack files".
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "VxPersistable.h"

// Ids and layout of the phrase pack files (all integers big-endian).
inline constexpr char VX_PHRASE_DIR_ID[5] = "VXFD";    // ".tfd"
inline constexpr char VX_PHRASE_NOTES_ID[5] = "VXFL";  // ".tfl"
inline constexpr uint8_t VX_PHRASE_PACK_VERSION = 1;   // the version byte this reader understands
inline constexpr std::size_t VX_PHRASE_NAME_SIZE = 32;
inline constexpr std::size_t VX_PHRASE_COUNTS_AT = 40;     // 256 x u16 phrase counts per genre id
inline constexpr std::size_t VX_PHRASE_RECORDS_AT = 552;   // u32 number of descriptors
inline constexpr std::size_t VX_PHRASE_HEADER_SIZE = 556;  // descriptors begin here
inline constexpr std::size_t VX_PHRASE_NOTES_HEADER_SIZE = 5;
inline constexpr std::size_t VX_PHRASE_NOTE_SIZE = 10;  // u32 tick, u32 length, u8 pitch, u8 velocity
inline constexpr int VX_PHRASE_TICKS_PER_BEAT = 1000;
inline constexpr int VX_PHRASE_BEATS_PER_MEASURE = 4;

// Load status of a pack that cannot be read (missing file or read error).
inline constexpr int VX_PHRASE_PACK_UNREADABLE = 41429783;

// The descriptor of one stored phrase, as parsed from the directory. Its three code lists lie in the
// pack's list pool (VxPhrasePackFile::Genres, SoundKinds, PartTypes).
struct VxPhraseRecord {
  int64_t mPosition = 0;  // byte position of the descriptor in the directory file
  uint32_t mOffset = 0;   // note data: byte offset in the ".tfl" file
  uint32_t mSize = 0;     // note data: byte size (10 x count)
  uint32_t mListsAt = 0;  // first byte of the genres in the list pool; sound kinds and part types follow
  uint8_t mGenreCount = 0;
  uint8_t mSoundKindCount = 0;
  uint8_t mPartTypeCount = 0;
  uint8_t mLength = 0;  // measures
  uint16_t mTempo = 0;
  uint8_t mLowest = 0;
  uint8_t mHighest = 0;
  uint16_t mCount = 0;
  float mDensity = 0;  // notes per ten beats
  float mAverage = 0;  // mean note length in tenths of a beat
  bool mSound = true;  // false: the descriptor contradicts itself; the record never matches a search
};

// Search criteria, compiled once from a criteria dictionary. Keys:
//   "genre", "instrument", "structure", "measures": lists of accepted values ("instrument" = sound kinds,
//       "structure" = part types, "measures" = length in measures); a record's list satisfies them when at
//       least one of its values is accepted.
//   "tempo", "note_count", "note_density", "note_avg_len": [low, high], both included.
//   "note_range": [low, high]: lowest note >= low and highest note <= high.
//   "note_includes": [low, high]: lowest note <= low and highest note >= high.
//   "note_span": [low, high]: low <= highest - lowest + 1 <= high.
// Other keys are ignored. An empty list, or a range that is not a list of two numbers, counts as absent.
struct VxPhraseCriteria {
  struct Range {
    bool mOn = false;
    double mLow = 0;
    double mHigh = 0;
    bool Holds(double aValue) const { return !mOn || (aValue >= mLow && aValue <= mHigh); }
  };
  bool mHasGenre = false, mHasSoundKind = false, mHasPartType = false, mHasMeasures = false;
  std::bitset<256> mGenres, mSoundKinds, mPartTypes, mMeasures;
  Range mTempo, mCount, mDensity, mAverage, mNoteRange, mNoteIncludes, mNoteSpan;

  static VxPhraseCriteria FromJson(const VxJson& aCriteria);
  // aPool is the list pool of the record's pack.
  bool Matches(const VxPhraseRecord& aRecord, const uint8_t* aPool) const;
};

// One stored note, as in the ".tfl" file.
struct VxStoredNote {
  uint32_t mTick = 0;    // from the phrase start, 1000 per beat
  uint32_t mLength = 0;  // ticks
  uint8_t mPitch = 0;
  uint8_t mVelocity = 0;
};

class VxPhrasePackFile : public VxPersistable {
 public:
  // The pack with number aPackNumber of the library folder aFolder; directory "frag%03d_<aIndexVersion>.tfd",
  // note data "frag%03d_<aDataVersion>.tfl". Reads nothing.
  VxPhrasePackFile(const std::string& aFolder, int aPackNumber, int aIndexVersion, int aDataVersion);

  // Reads the directory. Returns 0, or VX_PHRASE_PACK_UNREADABLE when the file is missing or cannot be
  // read. With status 0 the pack is usable only when its header and descriptors check (IsUsable); a
  // pack that does not check logs why on "LIBRARY".
  [[nodiscard]] int Load();
  // Parses directory bytes held in memory (what Load does after reading the file); false when they do
  // not check, with the reason in aError.
  [[nodiscard]] bool LoadBytes(const uint8_t* aData, std::size_t aSize, std::string& aError);
  bool IsUsable() const { return mUsable; }

  // Header.
  const std::string& GetName() const { return mName; }  // name, trailing padding removed
  int GetVersion() const { return mVersion; }           // version byte
  std::vector<int> GetDate() const;                     // [day, month, year - 2000]
  int64_t CountRecords() const { return static_cast<int64_t>(mRecords.size()); }
  const std::array<uint16_t, 256>& GetGenreCounts() const { return mGenreCounts; }

  // File names (without folder) and the full path of the note data file.
  const std::string& GetIndexFilename() const { return mIndexName; }
  const std::string& GetDataFilename() const { return mDataName; }
  std::string GetDataPath() const;
  int GetPackNumber() const { return mPackNumber; }

  // Indexes (0-based, file order) of the records that satisfy every criterion present.
  std::vector<int> ListMatches(const VxJson& aCriteria) const;
  std::vector<int> ListMatches(const VxPhraseCriteria& aCriteria) const;
  // True when at least one record satisfies the criteria (stops at the first).
  bool HasMatch(const VxPhraseCriteria& aCriteria) const;

  // Byte position of record aIndex's descriptor in the directory; for an index outside the records it
  // logs "Order is out of range (<index>)" on "LIBRARY" and returns -1.
  int64_t GetDescriptorPosition(int64_t aIndex) const;
  // The descriptor at byte position aPosition: {"offset", "size", "genres", "instruments", "structure",
  // "length", "tempo", "range", "count", "density", "average"}; an empty map for a position at which no
  // descriptor begins.
  VxJson GetDescriptor(int64_t aPosition) const;

  // Parsed records, in file order, and their code lists.
  const std::vector<VxPhraseRecord>& GetRecords() const { return mRecords; }
  std::span<const uint8_t> Genres(const VxPhraseRecord& aRecord) const;
  std::span<const uint8_t> SoundKinds(const VxPhraseRecord& aRecord) const;
  std::span<const uint8_t> PartTypes(const VxPhraseRecord& aRecord) const;
  // Record index of the descriptor at aPosition, or -1.
  int64_t RecordAtPosition(int64_t aPosition) const;

  // Reads the notes of record aIndex from the note data file. False with a message when the index is
  // out of range, the file is missing or does not check, or the record's data lie outside the file.
  [[nodiscard]] bool ReadPhraseNotes(int64_t aIndex, std::vector<VxStoredNote>& aNotes, std::string& aError) const;

 private:
  void Clear();

  std::string mFolder;
  int mPackNumber;
  std::string mIndexName;
  std::string mDataName;
  bool mUsable = false;
  std::string mName;
  int mVersion = 0;
  int mDay = 0, mMonth = 0, mYear = 0;
  std::array<uint16_t, 256> mGenreCounts{};
  std::vector<VxPhraseRecord> mRecords;
  std::vector<uint8_t> mListPool;
};

// The directory file name of a pack ("frag%03d_%d.tfd") and of its note data file ("frag%03d_%d.tfl").
std::string PhrasePackIndexName(int aPackNumber, int aIndexVersion);
std::string PhrasePackDataName(int aPackNumber, int aDataVersion);
