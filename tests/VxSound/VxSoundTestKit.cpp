/*
 * Builds the inputs of the sound tests and measures their outputs. One half makes a SoundFont of
 * looped sine waves and a MIDI song as bytes in memory, so that a test knows the pitch and time of
 * each note in advance. The other half reads a rendered audio file back into interleaved floats,
 * from which a mono stretch is cut and then judged by loudness, peak or strongest frequency.
 * Failures while building throw, while an unreadable audio file is reported through mOk, which a
 * test checks before it measures.
 */
#include "VxSoundTestKit.h"

#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "VxSmfFile.h"

VxSoundTempDir::VxSoundTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vxsound-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so the string must be writable and afterwards
  // holds the real folder name.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("no temporary folder");
  }
  mPath = pattern;
}

VxSoundTempDir::~VxSoundTempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(mPath, ec);
}

std::string VxSoundTempDir::File(const std::string& aName) const {
  return (std::filesystem::path(mPath) / aName).string();
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& aPath, const std::vector<std::uint8_t>& aBytes) {
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

VxSf2Data SineSoundfontData(const std::vector<VxSinePreset>& aPresets, int aRootKey) {
  // Every sample holds exactly kCycles periods in kPoints points; its declared sample rate makes that
  // the wanted frequency, so the loop is seamless and the pitch exact.
  constexpr int kPoints = 4410;
  constexpr int kCycles = 40;
  VxSf2Data d;
  d.mInfoChunk.mBankName = "Sine test";
  for (std::size_t i = 0; i < aPresets.size(); ++i) {
    const VxSinePreset& p = aPresets[i];
    // All presets share one sample pool, so positions count from its beginning: the second sine
    // starts at 4410 + VX_SF2_SAMPLE_GAP.
    const auto start = static_cast<std::uint32_t>(d.mSampleData.size());
    for (int n = 0; n < kPoints; ++n) {
      d.mSampleData.push_back(static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * kCycles * n / kPoints)));
    }
    d.mSampleData.insert(d.mSampleData.end(), VX_SF2_SAMPLE_GAP, 0);
    VxSf2Sample s;
    s.mName = p.mName;
    s.mStart = start;
    s.mEnd = start + kPoints;
    s.mStartLoop = start;
    // The loop end is one past the last point. After 40 whole periods the next point would equal
    // the first, so the jump back makes no click.
    s.mEndLoop = start + kPoints;
    // For 440 Hz this is 440 * 4410 / 40 = 48510. Rounding to a whole rate shifts the pitch by
    // less than 0.005 Hz.
    s.mSampleRate = static_cast<std::uint32_t>(std::lround(p.mHz * kPoints / kCycles));
    s.mOriginalPitch = static_cast<std::uint8_t>(aRootKey);
    d.mSamples.push_back(s);
    VxSf2Instrument inst;
    inst.mName = p.mName;
    VxSf2Zone iz;
    iz.mGenerators.push_back({54, 1});  // sample modes: loop continuously
    // Each pass adds one sample, one instrument and one preset, so i is the index of all three and
    // links them.
    iz.mGenerators.push_back({VX_SF2_GEN_SAMPLE_ID, static_cast<std::uint16_t>(i)});
    inst.mZones.push_back(iz);
    d.mInstruments.push_back(inst);
    VxSf2Preset preset;
    preset.mName = p.mName;
    preset.mBank = static_cast<std::uint16_t>(p.mBank);
    preset.mPreset = static_cast<std::uint16_t>(p.mPreset);
    VxSf2Zone pz;
    pz.mGenerators.push_back({VX_SF2_GEN_INSTRUMENT, static_cast<std::uint16_t>(i)});
    preset.mZones.push_back(pz);
    d.mPresets.push_back(preset);
  }
  return d;
}

std::vector<std::uint8_t> SineSoundfont(const std::vector<VxSinePreset>& aPresets, int aRootKey) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!WriteSf2Bytes(SineSoundfontData(aPresets, aRootKey), bytes, error)) {
    throw std::runtime_error("sine SoundFont: " + error);
  }
  return bytes;
}

std::vector<std::uint8_t> SineSoundfont(double aHz) { return SineSoundfont({{"Sine", 0, 0, aHz}}); }

std::vector<std::uint8_t> TestSong(const std::vector<VxTestNote>& aNotes, double aBpm, std::uint32_t aEndTick) {
  struct Event {
    std::uint32_t mTick;
    int mOrder;  // note-offs before note-ons at one tick
    int mKey;
    int mVelocity;
  };
  // The map yields one track per channel in ascending order; a channel without notes gets none.
  std::map<int, std::vector<Event>> byChannel;
  for (const VxTestNote& n : aNotes) {
    byChannel[n.mChannel].push_back({n.mTick, 1, n.mKey, n.mVelocity});
    byChannel[n.mChannel].push_back({n.mTick + n.mLength, 0, n.mKey, 0});
  }
  VxSmfWriter writer(1, 1000);
  VxSmfTrackWriter& tempo = writer.AddTrack();
  tempo.Tempo(0, VxSmfTempoFromBpm(aBpm));
  tempo.TimeSignature(0, 4, 2);
  for (auto& [channel, events] : byChannel) {
    // When a key is repeated without a gap, its release at tick 500 must precede the new start at
    // tick 500, or it would end the new note. Notes therefore need a length of at least 1.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.mTick != b.mTick ? a.mTick < b.mTick : a.mOrder < b.mOrder;
    });
    VxSmfTrackWriter& track = writer.AddTrack();
    track.TrackName(0, "Channel " + std::to_string(channel));
    track.ControlChange(0, channel, 7, 100);
    std::uint32_t at = 0;
    // Track events carry the time since the previous event: ticks 0, 900 and 1000 are written as
    // 0, 900 and 100.
    for (const Event& e : events) {
      if (e.mOrder == 1) {
        track.NoteOn(e.mTick - at, channel, e.mKey, e.mVelocity);
      } else {
        track.NoteOff(e.mTick - at, channel, e.mKey);
      }
      at = e.mTick;
    }
    // A text event after the last note lengthens the track. The test also keeps the unsigned
    // difference from wrapping.
    if (aEndTick > at) {
      track.Meta(aEndTick - at, VX_SMF_META_TEXT, "end");
    }
  }
  return writer.Bytes();
}

std::vector<float> VxAudioFile::Mono(std::int64_t aFrom, std::int64_t aTo) const {
  std::vector<float> mono;
  aFrom = std::clamp<std::int64_t>(aFrom, 0, mFrames);
  // Clamping against the adjusted aFrom keeps the bounds ordered, so a reversed or out-of-range
  // request gives an empty result.
  aTo = std::clamp<std::int64_t>(aTo, aFrom, mFrames);
  mono.reserve(static_cast<std::size_t>(aTo - aFrom));
  for (std::int64_t f = aFrom; f < aTo; ++f) {
    float sum = 0;
    for (int c = 0; c < mChannels; ++c) {
      sum += mSamples[static_cast<std::size_t>(f * mChannels + c)];
    }
    mono.push_back(sum / static_cast<float>(mChannels));
  }
  return mono;
}

VxAudioFile ReadAudioFile(const std::string& aPath) {
  VxAudioFile file;
  SF_INFO info{};
  SNDFILE* sf = sf_open(aPath.c_str(), SFM_READ, &info);
  if (!sf) {
    return file;
  }
  file.mFormat = info.format;
  file.mChannels = info.channels;
  file.mRate = info.samplerate;
  file.mFrames = info.frames;
  file.mSamples.resize(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_float(sf, file.mSamples.data(), info.frames);
  sf_close(sf);
  // A file that ends before its declared frame count is not accepted.
  file.mOk = read == info.frames;
  return file;
}

double Rms(const std::vector<float>& aSamples) {
  if (aSamples.empty()) return 0.0;
  double sum = 0;
  for (float s : aSamples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(aSamples.size()));
}

double Peak(const std::vector<float>& aSamples) {
  double peak = 0;
  for (float s : aSamples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

// Tries each frequency from aLow upwards in steps of aStep, which must be positive, and keeps the
// strongest; a tie keeps the lower one. Silence returns aLow, because its power of 0 beats only
// the initial -1. Every step runs through all samples, so a narrow range saves time.
double DominantFrequency(const std::vector<float>& aMono, int aRate, double aLow, double aHigh, double aStep) {
  double best = aLow;
  double bestPower = -1;
  for (double f = aLow; f <= aHigh; f += aStep) {
    // Goertzel power at f, over a Hann window.
    const double w = 2 * M_PI * f / aRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    const std::size_t n = aMono.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
      const double s0 = aMono[i] * hann + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = f;
    }
  }
  return best;
}

// Twelve keys double the frequency: key 69 gives 440 Hz and key 81 gives 880 Hz.
double KeyHz(int aKey) { return 440.0 * std::pow(2.0, (aKey - 69) / 12.0); }
