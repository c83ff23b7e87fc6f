// Reader and writer of SoundFont 2 files (RIFF "sfbk"): the information texts, presets, instruments,
// sample headers and, when asked for, the sample data. Used by the SoundFont list (information only)
// and by the instrument pack tool (whole files, and writing one-preset files). The reader also takes
// SoundFont 3 files (compressed samples) when it reads neither the sample data nor strictly, and the
// files of their writers that leave out the pad byte after an odd-sized chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Generator operators that the readers and the pack tool look at.
inline constexpr uint16_t VX_SF2_GEN_COARSE_TUNE = 51;
inline constexpr uint16_t VX_SF2_GEN_FINE_TUNE = 52;
inline constexpr uint16_t VX_SF2_GEN_INSTRUMENT = 41;
inline constexpr uint16_t VX_SF2_GEN_KEY_RANGE = 43;
inline constexpr uint16_t VX_SF2_GEN_VEL_RANGE = 44;
inline constexpr uint16_t VX_SF2_GEN_SAMPLE_ID = 53;
inline constexpr uint16_t VX_SF2_GEN_SCALE_TUNING = 56;
inline constexpr uint16_t VX_SF2_GEN_ROOT_KEY = 58;

// Sample points that follow every sample in the sample data (the format asks for at least 46 zeros).
inline constexpr uint32_t VX_SF2_SAMPLE_GAP = 46;

struct VxSf2Generator {
  uint16_t mOper = 0;
  uint16_t mAmount = 0;  // raw: signed for most operators, lo/hi bytes for the two ranges

  int16_t Signed() const { return static_cast<int16_t>(mAmount); }
  uint8_t RangeLow() const { return static_cast<uint8_t>(mAmount & 0xFF); }
  uint8_t RangeHigh() const { return static_cast<uint8_t>(mAmount >> 8); }
};

struct VxSf2Modulator {
  uint16_t mSrcOper = 0;
  uint16_t mDestOper = 0;
  int16_t mAmount = 0;
  uint16_t mAmtSrcOper = 0;
  uint16_t mTransOper = 0;
};

struct VxSf2Zone {
  std::vector<VxSf2Generator> mGenerators;
  std::vector<VxSf2Modulator> mModulators;

  // The generator with that operator, or nullptr.
  const VxSf2Generator* Find(uint16_t aOper) const;
  VxSf2Generator* Find(uint16_t aOper);
};

struct VxSf2Preset {
  std::string mName;
  uint16_t mPreset = 0;
  uint16_t mBank = 0;
  uint32_t mLibrary = 0;
  uint32_t mGenre = 0;
  uint32_t mMorphology = 0;
  std::vector<VxSf2Zone> mZones;
};

struct VxSf2Instrument {
  std::string mName;
  std::vector<VxSf2Zone> mZones;
};

struct VxSf2Sample {
  std::string mName;
  uint32_t mStart = 0;
  uint32_t mEnd = 0;
  uint32_t mStartLoop = 0;
  uint32_t mEndLoop = 0;
  uint32_t mSampleRate = 44100;
  uint8_t mOriginalPitch = 60;
  int8_t mPitchCorrection = 0;
  uint16_t mSampleLink = 0;
  uint16_t mSampleType = 1;  // 1 mono, 2 right, 4 left, 8 linked; 0x8000 marks ROM samples
};

struct VxSf2Info {
  uint16_t mVersionMajor = 2;  // "ifil"
  uint16_t mVersionMinor = 1;
  std::string mSoundEngine = "EMU8000";  // "isng"
  std::string mBankName;                 // "INAM"
  std::string mRomName;                  // "irom"
  uint16_t mRomMajor = 0;                // "iver" (written only with a ROM name)
  uint16_t mRomMinor = 0;
  std::string mCreationDate;  // "ICRD"
  std::string mDesigners;     // "IENG"
  std::string mProduct;       // "IPRD"
  std::string mCopyright;     // "ICOP"
  std::string mComments;      // "ICMT"
  std::string mSoftware;      // "ISFT"
};

// A whole SoundFont. The lists hold no terminal records ("EOP", "EOI", "EOS"): presets, instruments and
// samples are exactly the real ones, in file order; zones refer to instruments and samples by index.
struct VxSf2Data {
  VxSf2Info mInfoChunk;
  std::vector<VxSf2Preset> mPresets;
  std::vector<VxSf2Instrument> mInstruments;
  std::vector<VxSf2Sample> mSamples;
  std::vector<int16_t> mSampleData;    // "smpl", empty when not read
  std::vector<uint8_t> mSampleData24;  // "sm24", empty when absent or not read
  uint32_t mSampleDataPoints = 0;      // number of points of "smpl" in the file, read or not
};

struct VxSf2ReadOptions {
  bool mSampleData = false;  // read "smpl" and "sm24" (otherwise they are skipped)
  bool mStrict = false;      // refuse sample headers that point outside the sample data
};

// Reads a SoundFont file. On failure returns false with a message; aOut then holds what was read so far.
[[nodiscard]] bool ReadSf2File(const std::string& aPath, VxSf2Data& aOut, const VxSf2ReadOptions& aOptions,
                               std::string& aError);
// The same for SoundFont bytes in memory.
[[nodiscard]] bool ReadSf2Bytes(const uint8_t* aData, std::size_t aSize, VxSf2Data& aOut,
                                const VxSf2ReadOptions& aOptions, std::string& aError);

// The bytes of a SoundFont file holding aData (with its sample data). Returns false with a message when
// the data cannot be written (an index that refers to nothing, a zone count or sample position that does
// not fit the format's fields, sample data shorter than the sample headers need).
[[nodiscard]] bool WriteSf2Bytes(const VxSf2Data& aData, std::vector<uint8_t>& aOut, std::string& aError);
