// Offline rendering of a three-minute song: the synthesiser driver (load the SoundFont, the song and
// render it to WAV) against Debian's fluidsynth command rendering the same MIDI file with the same
// SoundFont (fluidsynth -F). Both load the SoundFont and write 16-bit stereo WAV at 44.1 kHz.
// The SoundFont is FluidR3 (the one the instrument packs are built from) unless VX_BENCH_SF2 names
// another. Prints both medians and their ratio at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VxLog.h"
#include "VxSmfFile.h"
#include "VxSynthDriver.h"

namespace {

std::string gFolder;
std::string gMidi;
std::string gSoundfont;

// 180 s at 120 beats per minute: 360 beats on six channels (chords, bass, pad, lead, arpeggio, drums).
std::vector<std::uint8_t> ThreeMinuteSong() {
  VxSmfWriter writer(1, 1000);
  VxSmfTrackWriter& head = writer.AddTrack();
  head.Tempo(0, VxSmfTempoFromBpm(120.0));
  head.TimeSignature(0, 4, 2);
  const int programs[6] = {0, 33, 48, 80, 46, 0};
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int channel : {0, 1, 2, 3, 4, 9}) {
    VxSmfTrackWriter& t = writer.AddTrack();
    const int slot = channel == 9 ? 5 : channel;
    t.ProgramChange(0, channel, programs[slot]);
    t.ControlChange(0, channel, 7, 100);
    std::uint32_t last = 0;
    auto note = [&](std::uint32_t aStart, std::uint32_t aLength, int aKey, int aVelocity) {
      t.NoteOn(aStart - last, channel, aKey, aVelocity);
      t.NoteOff(aLength, channel, aKey);
      last = aStart + aLength;
    };
    for (std::uint32_t beat = 0; beat < 360; ++beat) {
      const int* chord = chords[(beat / 4) % 4];
      const std::uint32_t at = beat * 1000;
      switch (channel) {
        case 0:  // chords, one per beat, three notes together
          t.NoteOn(at - last, 0, chord[0], 80);
          t.NoteOn(0, 0, chord[1], 80);
          t.NoteOn(0, 0, chord[2], 80);
          t.NoteOff(900, 0, chord[0]);
          t.NoteOff(0, 0, chord[1]);
          t.NoteOff(0, 0, chord[2]);
          last = at + 900;
          break;
        case 1:
          note(at, 450, chord[0] - 24, 100);
          note(at + 500, 450, chord[0] - 17, 90);
          break;
        case 2:
          if (beat % 4 == 0) note(at, 3900, chord[1], 60);
          break;
        case 3:
          note(at, 480, chord[beat % 3] + 12, 90);
          note(at + 500, 230, chord[(beat + 1) % 3] + 12, 85);
          break;
        case 4:
          for (std::uint32_t q = 0; q < 4; ++q) note(at + q * 250, 200, chord[q % 3] + 12, 70);
          break;
        case 9:
          note(at, 200, beat % 2 ? 38 : 36, 110);
          note(at + 500, 200, 42, 80);
          break;
        default:
          break;
      }
    }
  }
  return writer.Bytes();
}

double Seconds(std::chrono::steady_clock::time_point aStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

// Processor time of this process (aChildren false) or of its finished children (true), in seconds.
double CpuSeconds(bool aChildren) {
  rusage usage{};
  getrusage(aChildren ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
  double mWall = 0;
  double mCpu = 0;
};

std::vector<Timing> gOurs;
std::vector<Timing> gTheirs;

bool RenderOurs(const std::vector<std::uint8_t>& aSong, Timing& aTiming) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = CpuSeconds(false);
  {
    VxSynthDriver driver;
    for (int channel : {0, 1, 2, 3, 4, 9}) {
      VxInstrumentRef ref;
      // The song's own program changes pick the presets; the driver loads the file once.
      ref.SetSoundFontPreset("bench", gSoundfont, channel == 9 ? 128 : 0, 0);
      if (driver.SetChannelInstrument(channel, ref, nullptr) != 0) {
        return false;
      }
    }
    driver.LoadSong(aSong);
    if (driver.RenderToFile(gFolder + "/ours.wav", VxJson::object()) != 0) {
      return false;
    }
  }
  aTiming = {Seconds(start), CpuSeconds(false) - cpu};
  return true;
}

bool RenderTheirs(Timing& aTiming) {
  const std::string command = "fluidsynth -ni -q -r 44100 -T wav -O s16 -F '" + gFolder + "/theirs.wav' '" +
                              gSoundfont + "' '" + gMidi + "' > /dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const double cpu = CpuSeconds(true);
  if (std::system(command.c_str()) != 0) {
    return false;
  }
  aTiming = {Seconds(start), CpuSeconds(true) - cpu};
  return true;
}

// Each iteration renders with both, in alternating order, so that both meet the same machine load.
void BM_SideBySide(benchmark::State& aState) {
  std::ifstream in(gMidi, std::ios::binary);
  const std::vector<std::uint8_t> song((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : aState) {
    Timing ours, theirs;
    const bool oursFirst = gOurs.size() % 2 == 0;
    bool ok =
        oursFirst ? RenderOurs(song, ours) && RenderTheirs(theirs) : RenderTheirs(theirs) && RenderOurs(song, ours);
    if (!ok) {
      aState.SkipWithError("a render failed");
      return;
    }
    gOurs.push_back(ours);
    gTheirs.push_back(theirs);
    aState.SetIterationTime(ours.mWall);
    aState.counters["fluidsynth_s"] = theirs.mWall;
    aState.counters["ratio"] = ours.mWall / theirs.mWall;
  }
}

double Median(std::vector<double> aValues) {
  if (aValues.empty()) return 0.0;
  std::sort(aValues.begin(), aValues.end());
  const std::size_t n = aValues.size();
  return n % 2 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2;
}

}  // namespace

BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
  const char* chosen = std::getenv("VX_BENCH_SF2");
  gSoundfont = chosen ? chosen : "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  std::string pattern = (std::filesystem::temp_directory_path() / "vxsoundbench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  gFolder = pattern;
  gMidi = gFolder + "/song.mid";
  {
    const auto bytes = ThreeMinuteSong();
    std::ofstream out(gMidi, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The driver's log lines would time the console too.
  SetLogConsoleWriter([](std::string_view) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto median = [](const std::vector<Timing>& aTimings, double Timing::*aField) {
    std::vector<double> values;
    values.reserve(aTimings.size());
    for (const Timing& t : aTimings) values.push_back(t.*aField);
    return Median(values);
  };
  const double oursWall = median(gOurs, &Timing::mWall);
  const double theirsWall = median(gTheirs, &Timing::mWall);
  const double oursCpu = median(gOurs, &Timing::mCpu);
  const double theirsCpu = median(gTheirs, &Timing::mCpu);
  std::printf("SoundFont %s, %zu runs each\n", gSoundfont.c_str(), gOurs.size());
  std::printf("wall time: median VxSynthDriver %.3f s, median fluidsynth -F %.3f s, ratio %.3f\n", oursWall, theirsWall,
              theirsWall > 0 ? oursWall / theirsWall : 0.0);
  std::printf("processor time: median VxSynthDriver %.3f s, median fluidsynth -F %.3f s, ratio %.3f\n", oursCpu,
              theirsCpu, theirsCpu > 0 ? oursCpu / theirsCpu : 0.0);
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
  return 0;
}
