// The audio export of a song of about three minutes, side by side with Debian's fluidsynth.
//
// BM_ExportWavFromCommand  the export page's handler for "<folder>/bench.wav" (wait box, task 14 queued),
//                          the scheduler's steps until its result handler closed the wait box: the
//                          render request to the reference server on a loopback port, the instruments
//                          loaded into a renderer of the export's own, the WAV written beside the
//                          target and moved in.
// BM_FluidsynthFastRender  "fluidsynth -ni -q -F <wav> <TimGM6mb.sf2> <song.mid>" as a process, on the
//                          song's MIDI file as the MIDI export wrote it and the SoundFont that the
//                          library's instruments were made from.
// The song is the catalogue song nearest to three minutes among the first ones of a House album; its
// length is reported as the counter "song_seconds". Medians of the repetitions are the figures to compare.
//
//   VxAudioExport_bench [--benchmark_filter=...]   library: $VX_BENCH_LIBRARY or <build>/bench/engine-library
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <QApplication>

#include "VxEngine.h"
#include "VxEngineBridge.h"
#include "VxExportPage.h"
#include "VxMainScreen.h"
#include "VxRefServerKit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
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

void Prepare(ExportSetup& aSetup) {
  aSetup.mServer = std::make_unique<VxRefTestServer>(LibraryFolder(), 1000);
  VxServerLink link(aSetup.mServer->ClientConfig());
  if (VxRefRegisterAndSignIn(link, aSetup.mServer->Server().MailDropFolder(), "bench_user", "bench@example.org", "pw") != 0) {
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
  VxEngine::PrepareDataFolder(data);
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
  if (VxServerLink::ResultCode(answer) != 0 || engine.GetCatalogueGenerator()->SetSeedsAndKeys(answer["seeds"]) != 0) {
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
  aSetup.mScreen = std::make_unique<VxMainScreen>(std::make_shared<VxEngineBridge>(aSetup.mEngine));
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

void BM_ExportWavFromCommand(benchmark::State& aState) {
  VxRefQuietLog();
  ExportSetup& setup = Setup();
  if (!setup.mError.empty()) {
    aState.SkipWithError(setup.mError.c_str());
    return;
  }
  VxMainScreen& screen = *setup.mScreen;
  VxTaskScheduler& tasks = screen.Core().Tasks();
  const std::string path = setup.mFolder + "/bench.wav";
  for (auto _ : aState) {
    screen.Export().ExportAudioFile(setup.mFolder, "bench", "*.wav", VxJson::object());
    while (tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) {
      screen.RunSchedulerStep();
      std::this_thread::sleep_for(1ms);
    }
    aState.PauseTiming();
    if (!fs::exists(path)) aState.SkipWithError("no WAV written");
    // The outcome box.
    while (screen.Core().IsPopupOpen()) screen.Core().CloseTopPopup();
    fs::remove(path);
    aState.ResumeTiming();
  }
  aState.counters["song_seconds"] = setup.mSongSeconds;
}
BENCHMARK(BM_ExportWavFromCommand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_FluidsynthFastRender(benchmark::State& aState) {
  ExportSetup& setup = Setup();
  if (!setup.mError.empty()) {
    aState.SkipWithError(setup.mError.c_str());
    return;
  }
  const std::string path = setup.mFolder + "/fluidsynth.wav";
  const std::string command = "fluidsynth -ni -q -F '" + path + "' '" + kSoundfont + "' '" + setup.mFolder +
                              "/song.mid' > /dev/null 2>&1";
  for (auto _ : aState) {
    if (std::system(command.c_str()) != 0) aState.SkipWithError("fluidsynth failed");
    aState.PauseTiming();
    fs::remove(path);
    aState.ResumeTiming();
  }
  aState.counters["song_seconds"] = setup.mSongSeconds;
}
BENCHMARK(BM_FluidsynthFastRender)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

// The main screen needs an application (offscreen unless another platform is set) for its whole life.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sSetup.reset();
  return 0;
}
