// The audio export of a song of about three minutes, side by side with Debian's fluidsynth.
//
// BM_ExportBesideFluidsynth  in every iteration, in alternating order:
//   the export      the export page's handler for "<folder>/bench.wav" (wait box, task 14 queued), the
//                   scheduler's steps until its result handler closed the wait box: the render request to
//                   the reference server on a loopback port, the instruments loaded into a renderer of the
//                   export's own, the WAV written beside the target and moved in;
//   fluidsynth      "fluidsynth -ni -q -F <wav> <reference.sf2> <reference.mid>" as a process, doing the
//                   same work: reference.sf2 holds the very SoundFonts the export puts on the song's
//                   channels (each channel's one at a preset of its own: program = channel, bank 128 on the
//                   drum channel 9), reference.mid is the song's MIDI file as the MIDI export wrote it with
//                   a first track that selects those presets, and the synthesiser settings (gain, reverb,
//                   sample format) are the export's.
// The song is the catalogue song nearest to three minutes among the first ones of a House album; its
// length is reported as the counter "song_seconds". At the end: the medians of both and their ratio, and
// the comparison of both WAV files sample by sample.
//
//   VxAudioExport_bench [--benchmark_filter=...]   library: $VX_BENCH_LIBRARY or <build>/bench/engine-library
//                                                  (<build>/bench/default-library: the installed one)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <QApplication>

#include "VxEngine.h"
#include "VxExportPage.h"
#include "VxMainScreen.h"
#include "VxFluidBinding.h"
#include "VxRefServerKit.h"
#include "VxSf2File.h"
#include "VxSmfFile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The MIDI channel that FluidSynth plays from the percussion bank.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr double kWantedSeconds = 180.0;
constexpr std::int64_t kSongsTried = 8;

std::string LibraryFolder() {
  const char* chosen = std::getenv("VX_BENCH_LIBRARY");
  return chosen ? chosen : VX_ENGINE_BENCH_LIBRARY;
}

// The server, an engine logged in to it with the song current, a main screen over it, and the folder
// the files are written to.
struct ExportSetup {
  std::unique_ptr<VxRefTestServer> mServer;
  std::string mFolder;
  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxMainScreen> mScreen;
  double mSongSeconds = 0.0;
  std::string mError;
  ~ExportSetup() {
    mScreen.reset();
    mEngine.reset();
    std::error_code ec;
    if (!mFolder.empty()) fs::remove_all(mFolder, ec);
  }
};

double SongSeconds(VxEngine& aEngine) {
  const auto [ticks, minutes, seconds] = aEngine.GetSongLength();
  return static_cast<double>(minutes * 60 + seconds);
}

std::vector<std::uint8_t> FileBytes(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& aPath, const std::vector<std::uint8_t>& aBytes) {
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
  return static_cast<bool>(out);
}

// One SoundFont holding each channel's pack SoundFont (its preset at bank 0, preset 0, which the export
// selects) as the preset that a program change to the channel's number selects on that channel.
bool WriteReferenceSoundfont(const std::map<int, std::vector<std::uint8_t>>& aChannels, const std::string& aPath,
                             std::string& aError) {
  VxSf2Data merged;
  merged.mInfoChunk.mBankName = "Export reference";
  for (const auto& [channel, bytes] : aChannels) {
    VxSf2Data one;
    VxSf2ReadOptions options;
    options.mSampleData = true;
    if (!ReadSf2Bytes(bytes.data(), bytes.size(), one, options, aError)) return false;
    if (!one.mSampleData24.empty()) {
      aError = "24-bit samples are not merged";
      return false;
    }
    const auto pointBase = static_cast<std::uint32_t>(merged.mSampleData.size());
    const auto sampleBase = static_cast<std::uint16_t>(merged.mSamples.size());
    const auto instrumentBase = static_cast<std::uint16_t>(merged.mInstruments.size());
    merged.mSampleData.insert(merged.mSampleData.end(), one.mSampleData.begin(), one.mSampleData.end());
    for (VxSf2Sample sample : one.mSamples) {
      sample.mStart += pointBase;
      sample.mEnd += pointBase;
      sample.mStartLoop += pointBase;
      sample.mEndLoop += pointBase;
      if ((sample.mSampleType & 0x0E) != 0)
        sample.mSampleLink = static_cast<std::uint16_t>(sample.mSampleLink + sampleBase);
      merged.mSamples.push_back(sample);
    }
    for (VxSf2Instrument instrument : one.mInstruments) {
      for (VxSf2Zone& zone : instrument.mZones) {
        if (VxSf2Generator* g = zone.Find(VX_SF2_GEN_SAMPLE_ID))
          g->mAmount = static_cast<std::uint16_t>(g->mAmount + sampleBase);
      }
      merged.mInstruments.push_back(std::move(instrument));
    }
    bool found = false;
    for (VxSf2Preset preset : one.mPresets) {
      if (preset.mBank != 0 || preset.mPreset != 0) continue;
      for (VxSf2Zone& zone : preset.mZones) {
        if (VxSf2Generator* g = zone.Find(VX_SF2_GEN_INSTRUMENT))
          g->mAmount = static_cast<std::uint16_t>(g->mAmount + instrumentBase);
      }
      preset.mBank = channel == kDrumChannel ? kDrumBank : 0;
      preset.mPreset = static_cast<std::uint16_t>(channel);
      merged.mPresets.push_back(std::move(preset));
      found = true;
      break;
    }
    if (!found) {
      aError = "no preset 0:0 for channel " + std::to_string(channel);
      return false;
    }
  }
  std::vector<std::uint8_t> bytes;
  if (!WriteSf2Bytes(merged, bytes, aError)) return false;
  if (!WriteFileBytes(aPath, bytes)) {
    aError = "cannot write " + aPath;
    return false;
  }
  return true;
}

// The MIDI file with a first track that selects, at tick 0, each channel's preset of the reference
// SoundFont; the file's own tracks follow unchanged.
bool WriteReferenceMidi(const std::string& aMidi, const std::map<int, std::vector<std::uint8_t>>& aChannels,
                        const std::string& aPath, std::string& aError) {
  const std::vector<std::uint8_t> bytes = FileBytes(aMidi);
  VxSmfFile file;
  try {
    file = VxReadSmf(bytes);
  } catch (const VxSmfError& e) {
    aError = e.what();
    return false;
  }
  if (file.mFormat != 1 || bytes.size() < 14) {
    aError = "the MIDI export is not a type 1 file";
    return false;
  }
  VxSmfWriter writer(1, file.mDivision);
  VxSmfTrackWriter& programs = writer.AddTrack();
  for (const auto& [channel, sound] : aChannels) programs.ProgramChange(0, channel, channel);
  const std::vector<std::uint8_t> programTrack = writer.Bytes();  // header and the one track
  std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + 14);
  const auto tracks = static_cast<std::uint16_t>(((bytes[10] << 8) | bytes[11]) + 1);
  out[10] = static_cast<std::uint8_t>(tracks >> 8);
  out[11] = static_cast<std::uint8_t>(tracks & 0xFF);
  out.insert(out.end(), programTrack.begin() + 14, programTrack.end());
  out.insert(out.end(), bytes.begin() + 14, bytes.end());
  if (!WriteFileBytes(aPath, out)) {
    aError = "cannot write " + aPath;
    return false;
  }
  return true;
}

// The 16-bit samples of a WAV file (all channels interleaved); empty when it has none.
std::vector<std::int16_t> WavSamples(const std::string& aPath) {
  const std::vector<std::uint8_t> bytes = FileBytes(aPath);
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) |
                               (static_cast<std::uint32_t>(bytes[at + 7]) << 24);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      const std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
      std::vector<std::int16_t> samples(n);
      std::memcpy(samples.data(), bytes.data() + at + 8, n * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

void Prepare(ExportSetup& aSetup) {
  aSetup.mServer = std::make_unique<VxRefTestServer>(LibraryFolder(), 1000);
  VxServerLink link(aSetup.mServer->ClientConfig());
  if (VxRefRegisterAndSignIn(link, aSetup.mServer->Server().MailDropFolder(), "bench_user", "bench@example.org",
                             "pw") != 0) {
    aSetup.mError = "no account";
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "vxexport-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    aSetup.mError = "no temporary folder";
    return;
  }
  aSetup.mFolder = pattern;
  const std::string data = aSetup.mFolder + "/data";
  fs::create_directories(data);
  fs::create_directory_symlink(LibraryFolder(), fs::path(data) / "library");

  VxEngineSettings settings;
  settings.mAudioDriver = "";
  settings.mMidiInput = false;
  settings.mServer = aSetup.mServer->ClientConfig();
  aSetup.mEngine = std::make_shared<VxEngine>(settings);
  VxEngine& engine = *aSetup.mEngine;
  engine.GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  if (engine.PrepareDataFolder(data) != 0) {
    aSetup.mError = "the data folder cannot be prepared";
    return;
  }
  engine.SetDataFolder(data);
  if (engine.PrepareManagers() != 0 || engine.LogIn("bench_user", "pw") != 0 ||
      engine.DrawGenreCatalogue(VX_GENRE_HOUSE, 10) != 0) {
    aSetup.mError = "start-up, log-in or catalogue failed";
    return;
  }
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : engine.GetCatalogueGenerator()->GetCatalogue()) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson answer = engine.GetServerLink()->RequestSeeds(albums);
  if (VxServerLink::ResultCode(answer) != 0 ||
      engine.GetCatalogueGenerator()->StoreCatalogueSeeds(answer["seeds"]) != 0) {
    aSetup.mError = "no seeds";
    return;
  }
  // The song nearest to three minutes becomes current.
  const auto planned = static_cast<std::int64_t>(engine.GetAlbumPlan(0)->GetPlannedTracks().size());
  std::int64_t best = -1;
  double bestDistance = 1e9;
  for (std::int64_t song = 0; song < std::min(planned, kSongsTried); ++song) {
    if (engine.ComposeCatalogueSong(0, song) != 0) continue;
    const double distance = std::abs(SongSeconds(engine) - kWantedSeconds);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = song;
    }
  }
  if (best < 0 || engine.ComposeCatalogueSong(0, best) < 0) {
    aSetup.mError = "no song composed";
    return;
  }
  aSetup.mSongSeconds = SongSeconds(engine);
  if (engine.ExportMidi(aSetup.mFolder + "/song.mid") != 0) {
    aSetup.mError = "MIDI export failed";
    return;
  }
  // The reference: each channel's SoundFont as the export loads it, selected by program changes.
  std::map<int, std::vector<std::uint8_t>> channels;
  for (const auto& track : engine.GetCurrentSong()->GetTracks()) {
    const auto& reference = track ? track->GetInstrumentRef() : nullptr;
    const auto sound = reference ? engine.GetInstrumentPacks()->ReadInstrumentSound(*reference) : std::nullopt;
    if (!sound) {
      aSetup.mError = "a track's instrument cannot be read";
      return;
    }
    channels[static_cast<int>(track->GetChannel())] = *sound;
  }
  std::string error;
  if (!WriteReferenceSoundfont(channels, aSetup.mFolder + "/reference.sf2", error) ||
      !WriteReferenceMidi(aSetup.mFolder + "/song.mid", channels, aSetup.mFolder + "/reference.mid", error)) {
    aSetup.mError = "no reference: " + error;
    return;
  }
  aSetup.mScreen = std::make_unique<VxMainScreen>(VxScreenPortsOf(aSetup.mEngine));
}

// Made by the first benchmark that runs, ended by main() while the application still exists.
std::unique_ptr<ExportSetup> sSetup;

ExportSetup& Setup() {
  if (!sSetup) {
    sSetup = std::make_unique<ExportSetup>();
    Prepare(*sSetup);
  }
  return *sSetup;
}

// The export from its command, as the export page's handler starts it, until the wait box closed.
bool ExportOnce(ExportSetup& aSetup, double& aMs) {
  VxMainScreen& screen = *aSetup.mScreen;
  VxTaskScheduler& tasks = screen.Core().Tasks();
  const std::string path = aSetup.mFolder + "/bench.wav";
  const auto start = std::chrono::steady_clock::now();
  screen.Export().ExportAudioFile(aSetup.mFolder, "bench", "*.wav", VxJson::object());
  while (tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) {
    screen.RunSchedulerStep();
    std::this_thread::sleep_for(1ms);
  }
  aMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The outcome box.
  while (screen.Core().IsPopupOpen()) screen.Core().CloseTopPopup();
  if (!fs::exists(path)) return false;
  fs::rename(path, aSetup.mFolder + "/export.wav");
  return true;
}

// fluidsynth on the reference files with the export's settings: gain, the player's reverb, 16-bit samples
// at 44.1 kHz.
bool FluidsynthOnce(ExportSetup& aSetup, double& aMs) {
  const VxReverbPreset* reverb = VxFindReverbPreset(VX_SYNTH_PLAYER_REVERB);
  char settings[512];
  std::snprintf(settings, sizeof settings,
                "-g %.9g -r 44100 -O s16 -T wav -o synth.reverb.room-size=%.9g -o synth.reverb.damp=%.9g "
                "-o synth.reverb.width=%.9g -o synth.reverb.level=%.9g",
                VX_SYNTH_BASE_GAIN * VX_MIDI_PLAYER_GAIN, reverb->mRoomSize, reverb->mDamping, reverb->mWidth,
                reverb->mLevel);
  const std::string command = "fluidsynth -ni -q " + std::string(settings) + " -F '" + aSetup.mFolder +
                              "/fluidsynth.wav' '" + aSetup.mFolder + "/reference.sf2' '" + aSetup.mFolder +
                              "/reference.mid' > /dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const bool ok = std::system(command.c_str()) == 0;
  aMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return ok;
}

std::vector<double> sExportMs;
std::vector<double> sFluidsynthMs;

// Each iteration runs both, in alternating order, so that both meet the same machine load. The
// iteration's time is the export's; the counters give fluidsynth's and the ratio.
void BM_ExportBesideFluidsynth(benchmark::State& aState) {
  VxRefQuietLog();
  ExportSetup& setup = Setup();
  if (!setup.mError.empty()) {
    aState.SkipWithError(setup.mError.c_str());
    return;
  }
  for (auto _ : aState) {
    double ours = 0.0;
    double theirs = 0.0;
    const bool exportFirst = sExportMs.size() % 2 == 0;
    const bool ok = exportFirst ? ExportOnce(setup, ours) && FluidsynthOnce(setup, theirs)
                                : FluidsynthOnce(setup, theirs) && ExportOnce(setup, ours);
    if (!ok) {
      aState.SkipWithError("the export or fluidsynth failed");
      return;
    }
    sExportMs.push_back(ours);
    sFluidsynthMs.push_back(theirs);
    aState.SetIterationTime(ours / 1000.0);
    aState.counters["fluidsynth_ms"] = theirs;
    aState.counters["ratio"] = ours / theirs;
  }
  aState.counters["song_seconds"] = setup.mSongSeconds;
}
BENCHMARK(BM_ExportBesideFluidsynth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

double Median(std::vector<double> aValues) {
  if (aValues.empty()) return 0.0;
  std::sort(aValues.begin(), aValues.end());
  const std::size_t n = aValues.size();
  return n % 2 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2;
}

}  // namespace

// The main screen needs an application (offscreen unless another platform is set) for its whole life.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!sExportMs.empty()) {
    const double ours = Median(sExportMs);
    const double theirs = Median(sFluidsynthMs);
    std::printf("\n%zu runs each: median export %.0f ms, median fluidsynth -F %.0f ms, ratio %.3f\n", sExportMs.size(),
                ours, theirs, theirs > 0 ? ours / theirs : 0.0);
  }
  if (sSetup && sSetup->mError.empty()) {
    const std::vector<std::int16_t> ours = WavSamples(sSetup->mFolder + "/export.wav");
    const std::vector<std::int16_t> theirs = WavSamples(sSetup->mFolder + "/fluidsynth.wav");
    const std::size_t common = std::min(ours.size(), theirs.size());
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < common; ++i) {
      const int difference = std::abs(static_cast<int>(ours[i]) - static_cast<int>(theirs[i]));
      differing += difference != 0;
      largest = std::max(largest, difference);
    }
    std::printf("\nSamples: export %zu, fluidsynth %zu; of the %zu both have, %zu differ (largest difference %d): %s\n",
                ours.size(), theirs.size(), common, differing, largest,
                common > 0 && differing == 0 ? "equal" : "NOT equal");
  }
  sSetup.reset();
  return 0;
}
