// The engine's start-up and the road from a picked catalogue song to a playable current song.
//
// BM_EngineStartUp      a new engine on a fresh data folder whose "library" links to the full default
//                       library: data folder prepared, folder set, every manager prepared (PrepareManagers).
// BM_ComposeToPlayable  ComposeCatalogueSong for a planned song of a catalogue album of one genre of
//                       the first group: first pass, the composition request to the reference server on
//                       a loopback port, completion, naming, copy, instruments and MIDI in the player.
// Every benchmark runs its repetitions and reports the median (and mean, deviation) of the iterations.
//
//   VxEngine_bench [--benchmark_filter=...]     library: $VX_BENCH_LIBRARY or <build>/bench/engine-library
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "VxEngine.h"
#include "VxRefServerKit.h"

namespace {

namespace fs = std::filesystem;

std::string LibraryFolder() {
  const char* chosen = std::getenv("VX_BENCH_LIBRARY");
  return chosen ? chosen : VX_ENGINE_BENCH_LIBRARY;
}

// A data folder whose "library" links to the default library; removed with the object.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (fs::temp_directory_path() / "vxengine-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    mPath = pattern;
    fs::create_directory_symlink(LibraryFolder(), fs::path(mPath) / "library");
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

VxEngineSettings Quiet(const VxServerLinkConfig& aServerConfig) {
  VxEngineSettings settings;
  settings.mAudioDriver = "";
  settings.mMidiInput = false;
  settings.mServer = aServerConfig;
  return settings;
}

std::unique_ptr<VxEngine> Start(const std::string& aFolder, const VxServerLinkConfig& aServerConfig, int& aResult) {
  auto engine = std::make_unique<VxEngine>(Quiet(aServerConfig));
  engine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  VxEngine::PrepareDataFolder(aFolder);
  engine->SetDataFolder(aFolder);
  aResult = engine->PrepareManagers();
  return engine;
}

void BM_EngineStartUp(benchmark::State& aState) {
  VxRefQuietLog();
  for (auto _ : aState) {
    aState.PauseTiming();
    auto folder = std::make_unique<DataFolder>();
    aState.ResumeTiming();
    int result = 0;
    auto engine = Start(folder->Path(), VxServerLinkConfig{}, result);
    aState.PauseTiming();
    if (result != 0) aState.SkipWithError("start-up failed");
    engine.reset();
    folder.reset();
    aState.ResumeTiming();
  }
}
BENCHMARK(BM_EngineStartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(9)->ReportAggregatesOnly(true);

// The server with one account, and an engine logged in to it.
struct ComposeSetup {
  std::unique_ptr<VxRefTestServer> mServer;
  std::unique_ptr<DataFolder> mFolder;
  std::unique_ptr<VxEngine> mEngine;
  std::string mError;
};

ComposeSetup& Setup() {
  static ComposeSetup setup = [] {
    ComposeSetup s;
    s.mServer = std::make_unique<VxRefTestServer>(LibraryFolder(), 1000);
    VxServerLink link(s.mServer->ClientConfig());
    if (VxRefRegisterAndSignIn(link, s.mServer->Server().MailDropFolder(), "bench_user", "bench@example.org", "pw") != 0) {
      s.mError = "no account";
      return s;
    }
    s.mFolder = std::make_unique<DataFolder>();
    int result = 0;
    s.mEngine = Start(s.mFolder->Path(), s.mServer->ClientConfig(), result);
    if (result != 0 || s.mEngine->LogIn("bench_user", "pw") != 0) s.mError = "start-up or log-in failed";
    return s;
  }();
  return setup;
}

void BM_ComposeToPlayable(benchmark::State& aState) {
  VxRefQuietLog();
  ComposeSetup& setup = Setup();
  if (!setup.mError.empty()) {
    aState.SkipWithError(setup.mError.c_str());
    return;
  }
  VxEngine& engine = *setup.mEngine;
  const auto genre = static_cast<int>(aState.range(0));
  if (engine.DrawGenreCatalogue(genre, 10) != 0) {
    aState.SkipWithError("no catalogue of the genre");
    return;
  }
  // The seeds and keys of the catalogue, as the catalogue page fetches them.
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : engine.GetCatalogueGenerator()->GetCatalogue()) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson answer = engine.GetServerLink()->RequestSeeds(albums);
  if (VxServerLink::ResultCode(answer) != 0 || engine.GetCatalogueGenerator()->SetSeedsAndKeys(answer["seeds"]) != 0) {
    aState.SkipWithError("no seeds");
    return;
  }
  const auto songs = static_cast<std::int64_t>(engine.GetAlbumPlan(0)->GetPlannedTracks().size());
  std::int64_t next = 0;
  double tracks = 0.0;
  double ticks = 0.0;
  for (auto _ : aState) {
    const int result = engine.ComposeCatalogueSong(0, next++ % songs);
    if (result != 0) aState.SkipWithError("composition failed");
    aState.PauseTiming();
    // What was made: a current song in the player.
    const auto song = engine.GetCurrentSong();
    tracks += song ? static_cast<double>(song->GetTracks().size()) : 0.0;
    ticks += static_cast<double>(engine.GetPlayer()->GetTotalTicks());
    aState.ResumeTiming();
  }
  aState.counters["tracks"] = benchmark::Counter(tracks, benchmark::Counter::kAvgIterations);
  aState.counters["song_ticks"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposeToPlayable)
    ->Arg(VX_GENRE_HOUSE)
    ->Arg(VX_GENRE_ELECTRO_HOUSE)
    ->Arg(VX_GENRE_DEEP_HOUSE)
    ->Arg(VX_GENRE_PROGRESSIVE_HOUSE)
    ->Arg(VX_GENRE_TECH_HOUSE)
    ->Arg(VX_GENRE_SYNTHWAVE)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
