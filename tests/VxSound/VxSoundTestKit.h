// Helpers of the sound tests: temporary folders, SoundFonts and MIDI files made in code, reading audio
// files back with libsndfile, and measuring what was rendered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VxSf2File.h"

inline constexpr const char* VX_TEST_TIMGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";
inline constexpr const char* VX_TEST_FLUIDR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// A fresh folder below the system's temporary folder, removed with the object.
class VxSoundTempDir {
 public:
  VxSoundTempDir();
  ~VxSoundTempDir();
  VxSoundTempDir(const VxSoundTempDir&) = delete;
  VxSoundTempDir& operator=(const VxSoundTempDir&) = delete;
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& aName) const;

 private:
  std::string mPath;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& aPath);
void WriteFileBytes(const std::string& aPath, const std::vector<std::uint8_t>& aBytes);

// A SoundFont whose presets each play one looped sine wave. Preset i is named aPresets[i].mName at the
// given bank and preset number and plays aPresets[i].mHz at key aRootKey (other keys transposed).
struct VxSinePreset {
  std::string mName;
  int mBank = 0;
  int mPreset = 0;
  double mHz = 440.0;
};
VxSf2Data SineSoundfontData(const std::vector<VxSinePreset>& aPresets, int aRootKey = 69);
std::vector<std::uint8_t> SineSoundfont(const std::vector<VxSinePreset>& aPresets, int aRootKey = 69);
// One preset "Sine" at bank 0, preset 0.
std::vector<std::uint8_t> SineSoundfont(double aHz = 440.0);

// A note of a test song: channel, key, start and length in ticks (1000 per beat), velocity.
struct VxTestNote {
  int mChannel = 0;
  int mKey = 60;
  std::uint32_t mTick = 0;
  std::uint32_t mLength = 1000;
  int mVelocity = 100;
};
// A type 1 MIDI file at 1000 ticks per beat: a tempo track, then one track per channel used, each
// with its notes (and, when aEndTick is above the last note-off, an End of Track there).
std::vector<std::uint8_t> TestSong(const std::vector<VxTestNote>& aNotes, double aBpm = 120.0,
                                   std::uint32_t aEndTick = 0);

// An audio file read back with libsndfile.
struct VxAudioFile {
  bool mOk = false;
  int mFormat = 0;  // libsndfile format (major | subtype)
  int mChannels = 0;
  int mRate = 0;
  std::int64_t mFrames = 0;
  std::vector<float> mSamples;  // interleaved
  double Seconds() const { return mRate > 0 ? static_cast<double>(mFrames) / mRate : 0.0; }
  // Mono mix of the frames [aFrom, aTo).
  std::vector<float> Mono(std::int64_t aFrom, std::int64_t aTo) const;
};
VxAudioFile ReadAudioFile(const std::string& aPath);

double Rms(const std::vector<float>& aSamples);
double Peak(const std::vector<float>& aSamples);
// The frequency in [aLow, aHigh] (steps of aStep Hz) with the strongest DFT component.
double DominantFrequency(const std::vector<float>& aMono, int aRate, double aLow, double aHigh, double aStep = 0.25);
// Frequency of a MIDI key in equal temperament (A4 = 440 Hz).
double KeyHz(int aKey);
