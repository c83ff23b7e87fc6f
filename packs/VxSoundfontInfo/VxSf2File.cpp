/*
 * Reads a SoundFont 2 file from disk or memory into a VxSf2Data, and writes such a structure back
 * as bytes. Both read functions wrap their input in a Source and run a Reader over it, which finds
 * the INFO, sdta and pdta lists and reads them in that order, since the sample headers in pdta may
 * be checked against the sample count found in sdta. The writer checks indexes and counts first,
 * then appends chunk after chunk through Out, filling in each size once the chunk's content is
 * there. Failures come back as false with a text in the error string.
 */
#include "VxSf2File.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

#include "VxText.h"

namespace {

// Record sizes of the "pdta" sub-chunks.
constexpr uint32_t kPhdrSize = 38;
// Two 16-bit start indexes, one into the generators and one into the modulators.
constexpr uint32_t kBagSize = 4;
constexpr uint32_t kModSize = 10;
constexpr uint32_t kGenSize = 4;
constexpr uint32_t kInstSize = 22;
constexpr uint32_t kShdrSize = 46;
// Preset, instrument and sample records all begin with a name field of this size, so their numeric
// fields start at offset 20.
constexpr std::size_t kNameSize = 20;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: the bytes
// 34 12 give 0x1234 everywhere.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, because a promoted int would reach its sign bit when p[3]
// is 0x80 or more.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool IsId(const uint8_t* p, const char* aId) { return std::memcmp(p, aId, 4) == 0; }

// Text of a fixed-size or zero-terminated field: up to the first NUL. A text that is not UTF-8 is read
// as Latin-1, as older SoundFont editors wrote it (a copyright sign as the one byte 0xA9).
std::string FieldText(const uint8_t* p, std::size_t aSize) {
  // The size limit is needed because a name that fills its whole field has no NUL.
  std::size_t n = 0;
  while (n < aSize && p[n] != 0) {
    ++n;
  }
  const std::string_view text(reinterpret_cast<const char*>(p), n);
  if (IsValidUtf8(text)) {
    return std::string(text);
  }
  std::string latin1;
  // The cast matters where char is signed: byte 0xA9 has to arrive as code point 169, not as a
  // negative number.
  for (const char c : text) {
    AppendUtf8(latin1, static_cast<unsigned char>(c));
  }
  return latin1;
}

// True for four printable ASCII characters, as every RIFF chunk id is.
bool IsChunkId(const uint8_t* p) {
  // The range starts at the space because RIFF pads ids shorter than four characters with spaces.
  return std::all_of(p, p + 4, [](uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

// Random access to the bytes of a file or of a memory buffer.
class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly aSize bytes at aOffset; false when they are not there.
  virtual bool Read(uint64_t aOffset, void* aDest, std::size_t aSize) = 0;
};

// Borrows the buffer without copying it, so the caller's bytes must stay in place while the source
// is in use.
class MemorySource : public Source {
 public:
  MemorySource(const uint8_t* aData, std::size_t aSize) : mData(aData), mSize(aSize) {}
  uint64_t Size() const override { return mSize; }
  bool Read(uint64_t aOffset, void* aDest, std::size_t aSize) override {
    // Compares by subtraction because aOffset + aSize could wrap; the first test keeps mSize -
    // aOffset from wrapping in turn. With mSize 100 and aOffset 90, up to 10 bytes can be read.
    if (aOffset > mSize || aSize > mSize - aOffset) {
      return false;
    }
    // memcpy may not be given a null pointer even for zero bytes, and an empty buffer may have
    // null data.
    if (aSize > 0) {
      std::memcpy(aDest, mData + aOffset, aSize);
    }
    return true;
  }

 private:
  const uint8_t* mData;
  std::size_t mSize;
};

// Takes the size once, on opening, and uses it as the bound of every later read.
class FileSource : public Source {
 public:
  explicit FileSource(const std::string& aPath) : mStream(aPath, std::ios::binary) {
    if (mStream) {
      mStream.seekg(0, std::ios::end);
      const auto end = mStream.tellg();
      // tellg gives -1 on failure; a size of 0 then makes each non-empty read fail.
      mSize = end < 0 ? 0 : static_cast<uint64_t>(end);
      mStream.seekg(0);
    }
  }
  // Reflects the current stream state, so it is meant to be asked right after construction: a
  // short read would turn it false as well.
  bool IsOpen() const { return static_cast<bool>(mStream); }
  uint64_t Size() const override { return mSize; }
  bool Read(uint64_t aOffset, void* aDest, std::size_t aSize) override {
    if (aOffset > mSize || aSize > mSize - aOffset) {
      return false;
    }
    // A short read leaves the fail bit set, and seekg does nothing on a failed stream. Clearing
    // first makes each read independent of the one before.
    mStream.clear();
    mStream.seekg(static_cast<std::streamoff>(aOffset));
    mStream.read(static_cast<char*>(aDest), static_cast<std::streamsize>(aSize));
    // The count of bytes delivered decides, so a file that has shrunk since opening is reported as
    // a failed read.
    return static_cast<std::size_t>(mStream.gcount()) == aSize;
  }

 private:
  std::ifstream mStream;
  uint64_t mSize = 0;
};

// mId has a fifth byte so that the four id characters are always followed by a NUL. Offsets are
// absolute positions in the Source, not relative to the parent chunk.
struct Chunk {
  char mId[5] = {0, 0, 0, 0, 0};
  uint64_t mData = 0;  // offset of the chunk's data
  uint32_t mSize = 0;
};

// Walks the chunk tree of one Source and fills the caller's structure. It holds references only,
// so source, output, options and error string must outlive it. A step that fails has already
// stored its message through Fail, and its callers just pass the false upwards.
class Reader {
 public:
  Reader(Source& aSource, VxSf2Data& aOut, const VxSf2ReadOptions& aOptions, std::string& aError)
      : mSrc(aSource), mOut(aOut), mOptions(aOptions), mError(aError) {}

  bool Run();

 private:
  bool Fail(const std::string& aText) {
    mError = aText;
    return false;
  }
  // The sub-chunks of the span [aBegin, aEnd); false when one does not fit.
  bool ListChunks(uint64_t aBegin, uint64_t aEnd, std::vector<Chunk>& aChunks);
  // True when a chunk header that fits before aEnd starts at aPos.
  bool HoldsChunkHeader(uint64_t aPos, uint64_t aEnd);
  bool ReadInfo(const Chunk& aList);
  bool ReadSdta(const Chunk& aList);
  bool ReadPdta(const Chunk& aList);
  bool ReadBytes(const Chunk& aChunk, std::vector<uint8_t>& aBytes);

  Source& mSrc;
  VxSf2Data& mOut;
  const VxSf2ReadOptions& mOptions;
  std::string& mError;
};

// Reads headers only and appends to aChunks, so large sample data is passed over without being
// loaded.
bool Reader::ListChunks(uint64_t aBegin, uint64_t aEnd, std::vector<Chunk>& aChunks) {
  uint64_t pos = aBegin;
  // Up to 7 stray bytes at the end of the span are ignored, not reported.
  while (pos + 8 <= aEnd) {
    uint8_t head[8];
    if (!mSrc.Read(pos, head, 8)) {
      return Fail("chunk header cannot be read");
    }
    Chunk c;
    std::memcpy(c.mId, head, 4);
    c.mSize = Le32(head + 4);
    c.mData = pos + 8;
    // The loop test guarantees c.mData <= aEnd, so the subtraction cannot wrap. With aEnd 100 and
    // a header at 80, the data start at 88 and may be 12 bytes long.
    if (c.mSize > aEnd - c.mData) {
      return Fail(std::string("chunk \"") + SanitizeUtf8(std::string_view(c.mId, 4)) + "\" runs past its parent");
    }
    aChunks.push_back(c);
    pos = c.mData + c.mSize;
    // An odd-sized chunk is followed by a pad byte. Some writers of compressed SoundFonts leave it out:
    // then the next chunk starts right after the data.
    if ((c.mSize & 1u) != 0 && (HoldsChunkHeader(pos + 1, aEnd) || !HoldsChunkHeader(pos, aEnd))) {
      // A 5-byte chunk with data at 100 ends at 105, so a header is looked for at 106 first, then
      // at 105. If neither place holds one, as at the end of a list, the pad byte is assumed; pos
      // may then pass aEnd by one, which simply ends the loop.
      ++pos;
    }
  }
  return true;
}

// The order of the tests matters: the first keeps aEnd - aPos - 8 from wrapping, and the read must
// succeed before head is looked at. No error text is set, because a negative answer is normal
// here.
bool Reader::HoldsChunkHeader(uint64_t aPos, uint64_t aEnd) {
  uint8_t head[8];
  return aPos + 8 <= aEnd && mSrc.Read(aPos, head, 8) && IsChunkId(head) && Le32(head + 4) <= aEnd - aPos - 8;
}

// ListChunks has already held the chunk's size to its parent's span, so the buffer allocated here
// cannot exceed the input's size.
bool Reader::ReadBytes(const Chunk& aChunk, std::vector<uint8_t>& aBytes) {
  aBytes.resize(aChunk.mSize);
  if (!mSrc.Read(aChunk.mData, aBytes.data(), aBytes.size())) {
    return Fail("chunk data cannot be read");
  }
  return true;
}

bool Reader::Run() {
  uint8_t head[12];
  if (mSrc.Size() < 12 || !mSrc.Read(0, head, 12)) {
    return Fail("file too short for a RIFF header");
  }
  if (!IsId(head, "RIFF") || !IsId(head + 8, "sfbk")) {
    return Fail("not a SoundFont 2 file (RIFF sfbk)");
  }
  const uint64_t riffSize = Le32(head + 4);
  // At least 12 bytes are present, so Size() - 8 does not wrap. The size field counts all that
  // follows it, the form type included, hence the minimum of 4. Bytes after the RIFF chunk are
  // tolerated: a 1000-byte file may state 992 or less.
  if (riffSize < 4 || riffSize > mSrc.Size() - 8) {
    return Fail("RIFF size does not fit the file");
  }
  std::vector<Chunk> top;
  if (!ListChunks(12, 8 + riffSize, top)) {
    return false;
  }
  // These point into top, which therefore must not change from here on.
  const Chunk* info = nullptr;
  const Chunk* sdta = nullptr;
  const Chunk* pdta = nullptr;
  for (const Chunk& c : top) {
    if (!IsId(reinterpret_cast<const uint8_t*>(c.mId), "LIST") || c.mSize < 4) {
      continue;
    }
    uint8_t type[4];
    if (!mSrc.Read(c.mData, type, 4)) {
      return Fail("LIST type cannot be read");
    }
    // The first list of each type wins and later ones are ignored. The lists may stand in any
    // order in the file.
    if (IsId(type, "INFO") && !info) {
      info = &c;
    } else if (IsId(type, "sdta") && !sdta) {
      sdta = &c;
    } else if (IsId(type, "pdta") && !pdta) {
      pdta = &c;
    }
  }
  if (!info || !sdta || !pdta) {
    return Fail("INFO, sdta or pdta list missing");
  }
  // Stops at the first failure, keeping that step's message. ReadSdta has to run before ReadPdta,
  // whose strict check needs mSampleDataPoints.
  return ReadInfo(*info) && ReadSdta(*sdta) && ReadPdta(*pdta);
}

bool Reader::ReadInfo(const Chunk& aList) {
  std::vector<Chunk> subs;
  // The first 4 bytes of a LIST are its type, so its sub-chunks begin after them.
  if (!ListChunks(aList.mData + 4, aList.mData + aList.mSize, subs)) {
    return false;
  }
  VxSf2Info& info = mOut.mInfoChunk;
  bool haveVersion = false;
  for (const Chunk& c : subs) {
    const auto* id = reinterpret_cast<const uint8_t*>(c.mId);
    std::vector<uint8_t> bytes;
    // Tested before ReadBytes, so an oversized chunk is never loaded.
    if (c.mSize > 65536) {
      return Fail("INFO sub-chunk too large");
    }
    if (!ReadBytes(c, bytes)) {
      return false;
    }
    if (IsId(id, "ifil") || IsId(id, "iver")) {
      // The exact size is needed because the two 16-bit reads below take bytes 0 to 3.
      if (bytes.size() != 4) {
        return Fail("version chunk of wrong size");
      }
      if (IsId(id, "ifil")) {
        info.mVersionMajor = Le16(bytes.data());
        info.mVersionMinor = Le16(bytes.data() + 2);
        haveVersion = true;
      } else {
        info.mRomMajor = Le16(bytes.data());
        info.mRomMinor = Le16(bytes.data() + 2);
      }
      continue;
    }
    // Sub-chunks whose id matches none of those below are passed over. When a text chunk occurs
    // twice the last one stays, unlike the lists in Run, where the first does.
    const std::string text = FieldText(bytes.data(), bytes.size());
    if (IsId(id, "isng")) {
      info.mSoundEngine = text;
    } else if (IsId(id, "INAM")) {
      info.mBankName = text;
    } else if (IsId(id, "irom")) {
      info.mRomName = text;
    } else if (IsId(id, "ICRD")) {
      info.mCreationDate = text;
    } else if (IsId(id, "IENG")) {
      info.mDesigners = text;
    } else if (IsId(id, "IPRD")) {
      info.mProduct = text;
    } else if (IsId(id, "ICOP")) {
      info.mCopyright = text;
    } else if (IsId(id, "ICMT")) {
      info.mComments = text;
    } else if (IsId(id, "ISFT")) {
      info.mSoftware = text;
    }
  }
  // Judged after the loop because ifil is accepted at any place in the list.
  if (!haveVersion) {
    return Fail("version chunk (ifil) missing");
  }
  // Version 3 differs from version 2 only in its samples: compressed, with sample headers that count
  // bytes of the compressed data. Read without its samples it reads alike.
  if (info.mVersionMajor == 3 && (mOptions.mSampleData || mOptions.mStrict)) {
    return Fail("the samples of a version 3 SoundFont are compressed");
  }
  // A version 3 file gets this far only in a non-strict read that leaves the samples out.
  if (info.mVersionMajor != 2 && info.mVersionMajor != 3) {
    return Fail("not a version 2 or 3 SoundFont");
  }
  return true;
}

bool Reader::ReadSdta(const Chunk& aList) {
  std::vector<Chunk> subs;
  if (!ListChunks(aList.mData + 4, aList.mData + aList.mSize, subs)) {
    return false;
  }
  const Chunk* smpl = nullptr;
  const Chunk* sm24 = nullptr;
  for (const Chunk& c : subs) {
    const auto* id = reinterpret_cast<const uint8_t*>(c.mId);
    if (IsId(id, "smpl") && !smpl) {
      smpl = &c;
    } else if (IsId(id, "sm24") && !sm24) {
      sm24 = &c;
    }
  }
  // A point takes two bytes, so a 2000-byte chunk gives 1000. The count is set even when the
  // samples are not loaded, because ReadPdta compares sample ends with it. A file without smpl is
  // accepted and counts 0.
  mOut.mSampleDataPoints = smpl ? smpl->mSize / 2 : 0;
  if (!mOptions.mSampleData || !smpl) {
    return true;
  }
  mOut.mSampleData.resize(mOut.mSampleDataPoints);
  if (!mSrc.Read(smpl->mData, mOut.mSampleData.data(), static_cast<std::size_t>(mOut.mSampleDataPoints) * 2)) {
    return Fail("sample data cannot be read");
  }
  // The bytes were read straight into the 16-bit values, which is right only on a little-endian
  // host; elsewhere each pair is swapped, 0x3412 becoming 0x1234.
  if constexpr (std::endian::native == std::endian::big) {
    for (int16_t& s : mOut.mSampleData) {
      const auto u = static_cast<uint16_t>(s);
      s = static_cast<int16_t>((u >> 8) | (u << 8));
    }
  }
  // A 24-bit chunk of another length than the 16-bit one is ignored, as the format says.
  if (sm24 && (sm24->mSize == mOut.mSampleDataPoints || sm24->mSize == mOut.mSampleDataPoints + 1)) {
    // Holds one byte per point. With 1001 points a chunk of 1001 or 1002 bytes is taken, and
    // sizing the vector by the point count drops the extra byte.
    mOut.mSampleData24.resize(mOut.mSampleDataPoints);
    if (!mSrc.Read(sm24->mData, mOut.mSampleData24.data(), mOut.mSampleData24.size())) {
      return Fail("24-bit sample data cannot be read");
    }
  }
  return true;
}

// Start indexes of one zone. Its end is the start stored in the following bag, so a bag can only
// be read together with its successor.
struct Bag {
  uint16_t mGen;
  uint16_t mMod;
};

// Loads the nine tables, then resolves their index chains into nested objects: a preset or
// instrument names its first bag, and a bag its first generator and modulator. Samples come first,
// then instruments, then presets, so that the count each reference is checked against is already
// known.
bool Reader::ReadPdta(const Chunk& aList) {
  std::vector<Chunk> subs;
  if (!ListChunks(aList.mData + 4, aList.mData + aList.mSize, subs)) {
    return false;
  }
  // The position in this list is also the index into sizes, data and found, and the fixed
  // subscripts further down rely on it: data[1] is pbag, data[4] inst, data[8] shdr. Reordering
  // the names means changing those too.
  const char* names[9] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
  const uint32_t sizes[9] = {kPhdrSize, kBagSize, kModSize, kGenSize, kInstSize,
                             kBagSize,  kModSize, kGenSize, kShdrSize};
  std::vector<uint8_t> data[9];
  bool found[9] = {};
  for (const Chunk& c : subs) {
    for (int i = 0; i < 9; ++i) {
      if (!found[i] && IsId(reinterpret_cast<const uint8_t*>(c.mId), names[i])) {
        // After the remainder test, the second one catches only an empty table. At least one
        // record must exist because the counts below subtract the terminal record.
        if (c.mSize % sizes[i] != 0 || c.mSize < sizes[i]) {
          return Fail(std::string("\"") + names[i] + "\" has a size that is not a whole number of records");
        }
        if (!ReadBytes(c, data[i])) {
          return false;
        }
        found[i] = true;
      }
    }
  }
  for (int i = 0; i < 9; ++i) {
    if (!found[i]) {
      return Fail(std::string("\"") + names[i] + "\" missing");
    }
  }

  // Converts the terminal record as well, since buildZones needs the bag that follows the last
  // zone.
  auto readBags = [&](const std::vector<uint8_t>& aBytes, std::vector<Bag>& aBags) {
    const std::size_t n = aBytes.size() / kBagSize;
    aBags.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      aBags[i] = {Le16(&aBytes[i * kBagSize]), Le16(&aBytes[i * kBagSize + 2])};
    }
  };
  auto readGens = [&](const std::vector<uint8_t>& aBytes, std::vector<VxSf2Generator>& aGens) {
    const std::size_t n = aBytes.size() / kGenSize;
    aGens.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      aGens[i] = {Le16(&aBytes[i * kGenSize]), Le16(&aBytes[i * kGenSize + 2])};
    }
  };
  auto readMods = [&](const std::vector<uint8_t>& aBytes, std::vector<VxSf2Modulator>& aMods) {
    const std::size_t n = aBytes.size() / kModSize;
    aMods.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const uint8_t* p = &aBytes[i * kModSize];
      // The amount is the one signed field: 0xFFFF becomes -1.
      aMods[i] = {Le16(p), Le16(p + 2), static_cast<int16_t>(Le16(p + 4)), Le16(p + 6), Le16(p + 8)};
    }
  };
  std::vector<Bag> pbag, ibag;
  std::vector<VxSf2Generator> pgen, igen;
  std::vector<VxSf2Modulator> pmod, imod;
  readBags(data[1], pbag);
  readMods(data[2], pmod);
  readGens(data[3], pgen);
  readBags(data[5], ibag);
  readMods(data[6], imod);
  readGens(data[7], igen);

  // Zones of the bags [aFirst, aLast): bag i owns generators [gen(i), gen(i+1)) and modulators likewise.
  auto buildZones = [&](const std::vector<Bag>& aBags, const std::vector<VxSf2Generator>& aGens,
                        const std::vector<VxSf2Modulator>& aMods, std::size_t aFirst, std::size_t aLast,
                        std::vector<VxSf2Zone>& aZones) -> bool {
    // aLast itself must be a valid index because the loop reads aBags[b + 1]. With 5 bags, first 0
    // and last 4 give four zones; first equal to last gives none.
    if (aFirst > aLast || aLast >= aBags.size()) {
      return Fail("zone index out of range");
    }
    for (std::size_t b = aFirst; b < aLast; ++b) {
      const Bag& cur = aBags[b];
      const Bag& next = aBags[b + 1];
      // Rising starts and an end inside the table together make both iterator ranges below valid;
      // cur needs no bound of its own because it is not above next.
      if (cur.mGen > next.mGen || cur.mMod > next.mMod || next.mGen > aGens.size() || next.mMod > aMods.size()) {
        return Fail("generator or modulator index out of range");
      }
      VxSf2Zone zone;
      zone.mGenerators.assign(aGens.begin() + cur.mGen, aGens.begin() + next.mGen);
      zone.mModulators.assign(aMods.begin() + cur.mMod, aMods.begin() + next.mMod);
      aZones.push_back(std::move(zone));
    }
    return true;
  };

  // Samples (the last record is the terminal one).
  const std::size_t sampleCount = data[8].size() / kShdrSize - 1;
  // Cannot have wrapped, as the table holds at least one record: 138 bytes are 3 records and give
  // 2 samples, while 46 bytes give none.
  mOut.mSamples.resize(sampleCount);
  for (std::size_t i = 0; i < sampleCount; ++i) {
    const uint8_t* p = &data[8][i * kShdrSize];
    VxSf2Sample& s = mOut.mSamples[i];
    s.mName = FieldText(p, kNameSize);
    s.mStart = Le32(p + 20);
    s.mEnd = Le32(p + 24);
    s.mStartLoop = Le32(p + 28);
    s.mEndLoop = Le32(p + 32);
    s.mSampleRate = Le32(p + 36);
    s.mOriginalPitch = p[40];
    // Stored as a signed byte: 0xFB is read as -5.
    s.mPitchCorrection = static_cast<int8_t>(p[41]);
    s.mSampleLink = Le16(p + 42);
    s.mSampleType = Le16(p + 44);
    // Bit 0x8000 marks a ROM sample in the SoundFont format, whose points are not in the file, so
    // its range is not compared with the sample count.
    if (mOptions.mStrict && (s.mSampleType & 0x8000u) == 0 && (s.mStart > s.mEnd || s.mEnd > mOut.mSampleDataPoints)) {
      return Fail("sample \"" + s.mName + "\" points outside the sample data");
    }
  }

  // Instruments.
  const std::size_t instCount = data[4].size() / kInstSize - 1;
  mOut.mInstruments.resize(instCount);
  for (std::size_t i = 0; i < instCount; ++i) {
    const uint8_t* p = &data[4][i * kInstSize];
    VxSf2Instrument& inst = mOut.mInstruments[i];
    inst.mName = FieldText(p, kNameSize);
    const uint16_t first = Le16(p + 20);
    // An instrument's zones end where those of the next record begin. The terminal record makes
    // this read possible for the last instrument too.
    const uint16_t last = Le16(p + 20 + kInstSize);
    if (!buildZones(ibag, igen, imod, first, last, inst.mZones)) {
      return false;
    }
    for (const VxSf2Zone& z : inst.mZones) {
      const VxSf2Generator* g = z.Find(VX_SF2_GEN_SAMPLE_ID);
      // A zone without a sample generator is accepted, as the format's global zones have none.
      if (g && g->mAmount >= sampleCount) {
        return Fail("instrument \"" + inst.mName + "\" refers to a missing sample");
      }
    }
  }

  // Presets.
  const std::size_t presetCount = data[0].size() / kPhdrSize - 1;
  mOut.mPresets.resize(presetCount);
  for (std::size_t i = 0; i < presetCount; ++i) {
    const uint8_t* p = &data[0][i * kPhdrSize];
    VxSf2Preset& pr = mOut.mPresets[i];
    pr.mName = FieldText(p, kNameSize);
    pr.mPreset = Le16(p + 20);
    pr.mBank = Le16(p + 22);
    const uint16_t first = Le16(p + 24);
    // Same rule as for instruments: the end is the bag index of the following record, 38 bytes
    // further on.
    const uint16_t last = Le16(p + 24 + kPhdrSize);
    pr.mLibrary = Le32(p + 26);
    pr.mGenre = Le32(p + 30);
    pr.mMorphology = Le32(p + 34);
    if (!buildZones(pbag, pgen, pmod, first, last, pr.mZones)) {
      return false;
    }
    for (const VxSf2Zone& z : pr.mZones) {
      const VxSf2Generator* g = z.Find(VX_SF2_GEN_INSTRUMENT);
      // Instruments were counted above, so an amount equal to instCount, which would be the
      // terminal record, is refused as well.
      if (g && g->mAmount >= instCount) {
        return Fail("preset \"" + pr.mName + "\" refers to a missing instrument");
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Writing

class Out {
 public:
  // Appends to the caller's vector and keeps no buffer of its own, so WriteSf2Bytes can also
  // append to that vector directly between calls.
  explicit Out(std::vector<uint8_t>& aBytes) : mBytes(aBytes) {}
  void Id(const char* aId) { mBytes.insert(mBytes.end(), aId, aId + 4); }
  void U8(uint8_t v) { mBytes.push_back(v); }
  // Low byte first, as RIFF requires: 0x1234 is written as 34 12.
  void U16(uint16_t v) {
    mBytes.push_back(static_cast<uint8_t>(v));
    mBytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // Writes exactly 20 bytes whatever the length: a longer name keeps its first 19, a shorter one
  // is filled up with NULs.
  void Name(const std::string& aName) {
    for (std::size_t i = 0; i < kNameSize; ++i) {
      // The last byte stays NUL so that every name is terminated.
      U8(i + 1 < kNameSize && i < aName.size() ? static_cast<uint8_t>(aName[i]) : 0);
    }
  }
  // Starts a chunk; returns the position of its size field.
  std::size_t Begin(const char* aId) {
    Id(aId);
    const std::size_t at = mBytes.size();
    // Holds the place of the size until End overwrites it.
    U32(0);
    return at;
  }
  // The size is everything appended since Begin, so nested chunks must be ended from the inside
  // out. aSizeAt is an index, not a pointer, and stays valid when the vector reallocates.
  void End(std::size_t aSizeAt) {
    const auto size = static_cast<uint32_t>(mBytes.size() - aSizeAt - 4);
    for (int i = 0; i < 4; ++i) {
      mBytes[aSizeAt + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    // The pad byte is left out of the chunk's own size but counts in that of the enclosing chunk,
    // which is ended later. Five bytes of data state 5 and take 6.
    if (size & 1u) {
      mBytes.push_back(0);
    }
  }
  // Writes a complete text chunk without End. Here the filler byte is part of the stated size:
  // "abc" and its NUL make 4, and "ab" with NUL and filler makes 4 too.
  void Text(const char* aId, const std::string& aText) {
    const std::size_t at = Begin(aId);
    mBytes.insert(mBytes.end(), aText.begin(), aText.end());
    mBytes.push_back(0);
    if ((aText.size() + 1) & 1u) {
      mBytes.push_back(0);
    }
    const auto size = static_cast<uint32_t>(mBytes.size() - at - 4);
    for (int i = 0; i < 4; ++i) {
      mBytes[at + i] = static_cast<uint8_t>(size >> (8 * i));
    }
  }
  std::vector<uint8_t>& Bytes() { return mBytes; }

 private:
  std::vector<uint8_t>& mBytes;
};

}  // namespace

// Returns the first match when a generator occurs more than once, and nullptr when there is none.
// The pointer holds only as long as mGenerators is not changed.
const VxSf2Generator* VxSf2Zone::Find(uint16_t aOper) const {
  for (const VxSf2Generator& g : mGenerators) {
    if (g.mOper == aOper) {
      return &g;
    }
  }
  return nullptr;
}

// Same search for a zone that may be changed, so that an amount can be altered in place.
VxSf2Generator* VxSf2Zone::Find(uint16_t aOper) {
  for (VxSf2Generator& g : mGenerators) {
    if (g.mOper == aOper) {
      return &g;
    }
  }
  return nullptr;
}

// aOut is filled while reading goes on, so after false it may hold a part of the file.
bool ReadSf2File(const std::string& aPath, VxSf2Data& aOut, const VxSf2ReadOptions& aOptions, std::string& aError) {
  FileSource src(aPath);
  if (!src.IsOpen()) {
    aError = "file cannot be opened";
    return false;
  }
  return Reader(src, aOut, aOptions, aError).Run();
}

bool ReadSf2Bytes(const uint8_t* aData, std::size_t aSize, VxSf2Data& aOut, const VxSf2ReadOptions& aOptions,
                  std::string& aError) {
  // A null pointer with size 0 goes on and is reported by Run as too short a file.
  if (!aData && aSize > 0) {
    aError = "no data";
    return false;
  }
  MemorySource src(aData, aSize);
  return Reader(src, aOut, aOptions, aError).Run();
}

// Every check that can fail stands before aOut is cleared, so a refused call leaves the caller's
// bytes as they were.
bool WriteSf2Bytes(const VxSf2Data& aData, std::vector<uint8_t>& aOut, std::string& aError) {
  constexpr std::size_t kMax16 = std::numeric_limits<uint16_t>::max();
  // Check every index and count before writing.
  std::size_t pbags = 0, pgens = 0, pmods = 0, ibags = 0, igens = 0, imods = 0;
  for (const VxSf2Preset& p : aData.mPresets) {
    pbags += p.mZones.size();
    for (const VxSf2Zone& z : p.mZones) {
      pgens += z.mGenerators.size();
      pmods += z.mModulators.size();
      const VxSf2Generator* g = z.Find(VX_SF2_GEN_INSTRUMENT);
      // The same references that ReadPdta refuses are refused here, before anything is written.
      if (g && g->mAmount >= aData.mInstruments.size()) {
        aError = "preset \"" + p.mName + "\" refers to a missing instrument";
        return false;
      }
    }
  }
  for (const VxSf2Instrument& inst : aData.mInstruments) {
    ibags += inst.mZones.size();
    for (const VxSf2Zone& z : inst.mZones) {
      igens += z.mGenerators.size();
      imods += z.mModulators.size();
      const VxSf2Generator* g = z.Find(VX_SF2_GEN_SAMPLE_ID);
      if (g && g->mAmount >= aData.mSamples.size()) {
        aError = "instrument \"" + inst.mName + "\" refers to a missing sample";
        return false;
      }
    }
  }
  // Indexes are 16 bits wide and the terminal records store the totals themselves, so at most
  // 65534 of each are allowed. The running uint16_t counters below rely on this not to wrap.
  // Presets are not in the test because no record stores a preset index.
  if (pbags >= kMax16 || pgens >= kMax16 || pmods >= kMax16 || ibags >= kMax16 || igens >= kMax16 || imods >= kMax16 ||
      aData.mInstruments.size() >= kMax16 || aData.mSamples.size() >= kMax16) {
    aError = "too many zones, generators, instruments or samples for the format";
    return false;
  }
  for (const VxSf2Sample& s : aData.mSamples) {
    // Applied regardless of any strict option. A structure that was read without its sample data
    // is therefore refused if a sample without bit 0x8000 ends above 0.
    if ((s.mSampleType & 0x8000u) == 0 && (s.mStart > s.mEnd || s.mEnd > aData.mSampleData.size())) {
      aError = "sample \"" + s.mName + "\" points outside the sample data";
      return false;
    }
  }
  if (aData.mSampleData.size() * 2 > std::numeric_limits<uint32_t>::max() - 1024 * 1024) {
    aError = "sample data too large";
    return false;
  }

  aOut.clear();
  Out o(aOut);
  // Stays open until the last line, so its size covers all that follows.
  const std::size_t riff = o.Begin("RIFF");
  o.Id("sfbk");

  // INFO
  const VxSf2Info& info = aData.mInfoChunk;
  const std::size_t infoAt = o.Begin("LIST");
  o.Id("INFO");
  {
    const std::size_t at = o.Begin("ifil");
    o.U16(info.mVersionMajor);
    o.U16(info.mVersionMinor);
    o.End(at);
  }
  // The format requires these two texts, so an empty one is replaced by a default instead of being
  // left out.
  o.Text("isng", info.mSoundEngine.empty() ? std::string("EMU8000") : info.mSoundEngine);
  o.Text("INAM", info.mBankName.empty() ? std::string("Unnamed") : info.mBankName);
  // Name and version of the ROM go together: without a name neither chunk is written, and the
  // version numbers are dropped.
  if (!info.mRomName.empty()) {
    o.Text("irom", info.mRomName);
    const std::size_t at = o.Begin("iver");
    o.U16(info.mRomMajor);
    o.U16(info.mRomMinor);
    o.End(at);
  }
  const std::pair<const char*, const std::string*> texts[] = {{"ICRD", &info.mCreationDate}, {"IENG", &info.mDesigners},
                                                              {"IPRD", &info.mProduct},      {"ICOP", &info.mCopyright},
                                                              {"ICMT", &info.mComments},     {"ISFT", &info.mSoftware}};
  for (const auto& [id, text] : texts) {
    if (!text->empty()) {
      o.Text(id, *text);
    }
  }
  o.End(infoAt);

  // sdta
  const std::size_t sdtaAt = o.Begin("LIST");
  o.Id("sdta");
  {
    const std::size_t at = o.Begin("smpl");
    // Kept as an index because the resize below may move the buffer.
    const std::size_t from = aOut.size();
    aOut.resize(from + aData.mSampleData.size() * 2);
    // On a little-endian host the values in memory already have the file's byte order and are
    // copied in one block; otherwise each is split, low byte first.
    if constexpr (std::endian::native == std::endian::little) {
      if (!aData.mSampleData.empty()) {
        std::memcpy(aOut.data() + from, aData.mSampleData.data(), aData.mSampleData.size() * 2);
      }
    } else {
      for (std::size_t i = 0; i < aData.mSampleData.size(); ++i) {
        const auto u = static_cast<uint16_t>(aData.mSampleData[i]);
        aOut[from + 2 * i] = static_cast<uint8_t>(u);
        aOut[from + 2 * i + 1] = static_cast<uint8_t>(u >> 8);
      }
    }
    o.End(at);
    // The 24-bit part is written only when it has one byte for each point; with any other length
    // it is left out without an error.
    if (!aData.mSampleData24.empty() && aData.mSampleData24.size() == aData.mSampleData.size()) {
      const std::size_t at24 = o.Begin("sm24");
      aOut.insert(aOut.end(), aData.mSampleData24.begin(), aData.mSampleData24.end());
      o.End(at24);
    }
  }
  o.End(sdtaAt);

  // pdta
  const std::size_t pdtaAt = o.Begin("LIST");
  o.Id("pdta");
  {
    std::size_t at = o.Begin("phdr");
    // Running number of the next preset's first bag. Presets with 3 and 2 zones store 0 and 3, and
    // the terminal record stores 5.
    uint16_t bag = 0;
    for (const VxSf2Preset& p : aData.mPresets) {
      o.Name(p.mName);
      o.U16(p.mPreset);
      o.U16(p.mBank);
      o.U16(bag);
      o.U32(p.mLibrary);
      o.U32(p.mGenre);
      o.U32(p.mMorphology);
      bag = static_cast<uint16_t>(bag + p.mZones.size());
    }
    // Terminal record: its bag index marks the end of the last preset's zones, and a reader does
    // not count it as a preset.
    o.Name("EOP");
    o.U16(0);
    o.U16(0);
    o.U16(bag);
    o.U32(0);
    o.U32(0);
    o.U32(0);
    o.End(at);

    // Adds up generators and modulators zone by zone. writeMods and writeGens must visit owners
    // and zones in this same order, or the stored starts would point at another zone's entries.
    auto writeBags = [&](const char* aId, const auto& aOwners) {
      const std::size_t a = o.Begin(aId);
      uint16_t gen = 0, mod = 0;
      for (const auto& owner : aOwners) {
        for (const VxSf2Zone& z : owner.mZones) {
          o.U16(gen);
          o.U16(mod);
          gen = static_cast<uint16_t>(gen + z.mGenerators.size());
          mod = static_cast<uint16_t>(mod + z.mModulators.size());
        }
      }
      // The closing bag holds both totals and so ends the last zone.
      o.U16(gen);
      o.U16(mod);
      o.End(a);
    };
    auto writeMods = [&](const char* aId, const auto& aOwners) {
      const std::size_t a = o.Begin(aId);
      for (const auto& owner : aOwners) {
        for (const VxSf2Zone& z : owner.mZones) {
          for (const VxSf2Modulator& m : z.mModulators) {
            o.U16(m.mSrcOper);
            o.U16(m.mDestOper);
            o.U16(static_cast<uint16_t>(m.mAmount));
            o.U16(m.mAmtSrcOper);
            o.U16(m.mTransOper);
          }
        }
      }
      // One all-zero record of kModSize bytes closes the table, so it is never empty even without
      // modulators.
      for (int i = 0; i < 10; ++i) {
        o.U8(0);
      }
      o.End(a);
    };
    auto writeGens = [&](const char* aId, const auto& aOwners) {
      const std::size_t a = o.Begin(aId);
      for (const auto& owner : aOwners) {
        for (const VxSf2Zone& z : owner.mZones) {
          for (const VxSf2Generator& g : z.mGenerators) {
            o.U16(g.mOper);
            o.U16(g.mAmount);
          }
        }
      }
      // Four zero bytes make up the terminal generator record.
      o.U32(0);
      o.End(a);
    };
    writeBags("pbag", aData.mPresets);
    writeMods("pmod", aData.mPresets);
    writeGens("pgen", aData.mPresets);

    at = o.Begin("inst");
    // Instrument bags form a table of their own, so counting starts again at 0.
    bag = 0;
    for (const VxSf2Instrument& inst : aData.mInstruments) {
      o.Name(inst.mName);
      o.U16(bag);
      bag = static_cast<uint16_t>(bag + inst.mZones.size());
    }
    o.Name("EOI");
    o.U16(bag);
    o.End(at);
    writeBags("ibag", aData.mInstruments);
    writeMods("imod", aData.mInstruments);
    writeGens("igen", aData.mInstruments);

    at = o.Begin("shdr");
    for (const VxSf2Sample& s : aData.mSamples) {
      o.Name(s.mName);
      o.U32(s.mStart);
      o.U32(s.mEnd);
      o.U32(s.mStartLoop);
      o.U32(s.mEndLoop);
      o.U32(s.mSampleRate);
      o.U8(s.mOriginalPitch);
      // The cast keeps the bit pattern, so -5 is written as 0xFB and read back as -5.
      o.U8(static_cast<uint8_t>(s.mPitchCorrection));
      o.U16(s.mSampleLink);
      o.U16(s.mSampleType);
    }
    o.Name("EOS");
    // The name takes 20 of the 46 bytes of a sample record, and these 26 zeros complete the
    // terminal one.
    for (int i = 0; i < 26; ++i) {
      o.U8(0);
    }
    o.End(at);
  }
  // The list is ended before the RIFF chunk around it, so that the outer size includes all of it.
  o.End(pdtaAt);
  o.End(riff);
  return true;
}
