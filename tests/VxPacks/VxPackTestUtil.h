// Helpers of the pack tests: temporary folders, small SoundFonts made in code, and rendering a
// SoundFont held in memory with FluidSynth.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "VxSf2File.h"

// A fresh folder below the system's temporary folder, removed with the object.
class VxTempFolder {
 public:
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
  // then holds the name of the folder it made.
  VxTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vxpacks-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::abort();
    }
    mPath = pattern;
  }
  ~VxTempFolder() {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  // A copy would remove the same folder a second time, and under the object still using it.
  VxTempFolder(const VxTempFolder&) = delete;
  VxTempFolder& operator=(const VxTempFolder&) = delete;
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& aName) const { return (std::filesystem::path(mPath) / aName).string(); }

 private:
  std::string mPath;
};

// A path that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadBytes(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& aPath, const std::vector<uint8_t>& aBytes) {
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

// A SoundFont with one looped sine sample of aHz, one instrument and one preset at bank 0, preset 0.
inline VxSf2Data SineSoundFont(const std::string& aName, double aHz = 440.0) {
  VxSf2Data d;
  d.mInfoChunk.mBankName = aName;
  const int rate = 22050;
  // 22050 / 10 = 2205 points last a tenth of a second, which is 44 whole periods at 440 Hz.
  const int points = rate / 10;
  for (int i = 0; i < points; ++i) {
    d.mSampleData.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * aHz * i / rate)));
  }
  // The gap lies behind mEnd, so it belongs to the data but not to the sample.
  d.mSampleData.insert(d.mSampleData.end(), VX_SF2_SAMPLE_GAP, 0);
  VxSf2Sample s;
  s.mName = aName;
  s.mStart = 0;
  s.mEnd = static_cast<uint32_t>(points);
  s.mStartLoop = 8;
  s.mEndLoop = static_cast<uint32_t>(points - 8);
  s.mSampleRate = rate;
  // Key 69 is 440 Hz in MIDI tuning, so a sample made with another aHz sounds transposed by that
  // ratio.
  s.mOriginalPitch = 69;
  d.mSamples.push_back(s);
  VxSf2Instrument inst;
  inst.mName = aName;
  VxSf2Zone iz;
  iz.mGenerators.push_back({54, 1});  // sample modes: loop
  // The SoundFont standard wants the sample id last in its zone; 0 is the index in mSamples.
  iz.mGenerators.push_back({VX_SF2_GEN_SAMPLE_ID, 0});
  inst.mZones.push_back(iz);
  d.mInstruments.push_back(inst);
  VxSf2Preset p;
  p.mName = aName;
  VxSf2Zone pz;
  pz.mGenerators.push_back({VX_SF2_GEN_INSTRUMENT, 0});
  p.mZones.push_back(pz);
  d.mPresets.push_back(p);
  // Taken after the gap was added, so the count covers it too.
  d.mSampleDataPoints = static_cast<uint32_t>(d.mSampleData.size());
  return d;
}

inline std::vector<uint8_t> SineSoundFontBytes(const std::string& aName, double aHz = 440.0) {
  std::vector<uint8_t> bytes;
  std::string error;
  // Throwing lets the function return the bytes directly, so it can stand inside an initializer
  // list.
  if (!WriteSf2Bytes(SineSoundFont(aName, aHz), bytes, error)) throw std::runtime_error("the sine SoundFont: " + error);
  return bytes;
}
