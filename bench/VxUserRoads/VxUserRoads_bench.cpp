// The whole program in one process on the offscreen platform: the application object with the
// program's own layout, the real engine on the generated default library (its player on ALSA's null
// device), and the reference server on a free loopback port with a signed-in user.
//
// BM_ComposeToPlaying/<tick ms>   from the click on a catalogue song until the player plays it: the
//                                 song list's handler queues the composition, the application tick
//                                 runs the task and its result, the Play button is pressed as soon as
//                                 the song is the current one, and the time stops when the player
//                                 reports that it plays. With tick 50 the ticks come every 50 ms as
//                                 the program's timer gives them (the click falls anywhere between
//                                 two ticks); with tick 0 they come back to back, which shows the
//                                 program's own work without the wait for the timer. Goal: under 100 ms.
// BM_TickWhilePlaying             one application tick (every step of VxAppShell::RunTick) while a
//                                 composed catalogue song plays. Goal: under 2 ms.
// BM_MemoryAfterComposing         composes 100 catalogue songs one after the other in one run and
//                                 reports the resident memory after the 10th and after the 100th
//                                 (counters rss_after_10_MB, rss_after_100_MB, growth_percent). Goal:
//                                 the second no more than 10 % above the first.
// Run with build/bench/VxUserRoads_bench (the medians are reported with the repetitions).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QApplication>

#include "VxAppShell.h"
#include "VxCataloguePage.h"
#include "VxComposerTestKit.h"
#include "VxEngineBridge.h"
#include "VxEngineTestKit.h"
#include "VxLog.h"
#include "VxPackedLayout.h"
#include "VxRefServerKit.h"
#include "VxScreenStack.h"
#include "VxTransportPage.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kUser = "bench_composer";
constexpr const char* kPassword = "correct horse 9";
constexpr std::int64_t kAlbums = 20;

// The catalogue's seeds from the server, as the program asks for them.
std::int64_t FetchSeeds(VxEngine& aEngine) {
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : aEngine.GetCatalogueGenerator()->GetCatalogue()) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson answer = aEngine.GetServerLink()->RequestSeeds(albums);
  const std::int64_t code = VxServerLink::ResultCode(answer);
  if (code != 0) return code;
  return aEngine.GetCatalogueGenerator()->StoreCatalogueSeeds(answer["seeds"]);
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The program on the reference server, built once for all benchmarks.
class Program {
 public:
  // Made once and ended by the last benchmark (ShutDown), while the application object still exists.
  static Program& Get() {
    static Program* program = new Program();
    return *program;
  }
  void ShutDown() {
    mApp.reset();
    mEngine.reset();
    mServer.reset();
    mReady = false;
  }
  bool Ready() const { return mReady; }
  VxEngine& Engine() { return *mEngine; }
  VxAppShell& App() { return *mApp; }
  VxMainScreen& Screen() { return *mApp->MainScreen(); }

  // The next catalogue song that is not the current one: (album, song).
  std::pair<std::int64_t, int> NextSong() {
    const auto& catalogue = mEngine->GetCatalogueGenerator()->GetCatalogue();
    for (;;) {
      const std::int64_t album = mNext % static_cast<std::int64_t>(catalogue.size());
      const std::int64_t songs = static_cast<std::int64_t>(catalogue[static_cast<std::size_t>(album)]->GetPlannedTracks().size());
      const std::int64_t song = (mNext / static_cast<std::int64_t>(catalogue.size())) % std::max<std::int64_t>(songs, 1);
      ++mNext;
      if (songs > 0) return {album, static_cast<int>(song)};
    }
  }

  // One application tick, on the program's 50 ms grid when aTick > 0 (the next grid point is waited for).
  void Tick(std::chrono::milliseconds aTick) {
    if (aTick.count() > 0) {
      const auto now = Clock::now();
      const auto periods = (now - mGrid) / aTick + 1;
      std::this_thread::sleep_until(mGrid + periods * aTick);
    }
    mApp->RunTick();
    QApplication::processEvents();
  }

 private:
  Program() {
    VxQuietLog();
    mServer = std::make_unique<VxRefTestServer>(VxEngineLibraryFolder(), 1000);
    VxServerLink link(mServer->ClientConfig());
    if (VxRefRegisterAndSignIn(link, mServer->Server().MailDropFolder(), kUser, "bench@example.org", kPassword) != 0) return;
    VxEngineSettings settings = VxQuietEngineSettings(mServer->ClientConfig());
    settings.mAudioDriver = "alsa:null";
    mEngine = std::make_shared<VxEngine>(settings);
    mEngine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
    VxEngine::PrepareDataFolder(mData.Path());
    mEngine->SetDataFolder(mData.Path());
    if (mEngine->PrepareManagers() != 0 || mEngine->LogIn(kUser, kPassword) != VX_STATUS_ALLOK) return;
    if (mEngine->DrawGenreCatalogue(VX_GROUP1_GENRES[0], kAlbums) != 0) return;
    if (FetchSeeds(*mEngine) != 0) return;

    VxAppShellOptions options;
    options.mProgramFolder = mData.Path();
    options.mEngine = std::make_shared<VxEngineBridge>(mEngine);
    options.mLayoutText = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui").mText;
    mApp = std::make_unique<VxAppShell>(options);
    if (!mApp->BuildWindow()) return;
    mApp->Screens()->resize(1280, 800);
    mApp->Screens()->show();
    mApp->Screens()->setCurrentIndex(1);
    QApplication::processEvents();
    mGrid = Clock::now();
    mReady = mEngine->GetPlayer()->HasAudioOutput();
  }

  VxEngineDataFolder mData;
  std::unique_ptr<VxRefTestServer> mServer;
  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxAppShell> mApp;
  Clock::time_point mGrid;
  std::int64_t mNext = 0;
  bool mReady = false;
};

bool IsPlaying(Program& aProgram) { return aProgram.Engine().GetPlayer()->GetPlayerStatus() == VX_MIDI_PLAYER_PLAYING; }

void BM_ComposeToPlaying(benchmark::State& aState) {
  Program& program = Program::Get();
  if (!program.Ready()) {
    aState.SkipWithError("the program could not be set up (server, log-in, catalogue or ALSA's null device)");
    return;
  }
  const std::chrono::milliseconds tick(aState.range(0));
  VxMainScreen& screen = program.Screen();
  double composed = 0;  // the part of the time until the song is the current one
  for (auto _ : aState) {
    aState.PauseTiming();
    screen.Transport().StopSong(true);
    while (screen.Core().IsPopupOpen()) screen.Core().CloseTopPopup();
    const auto [album, song] = program.NextSong();
    screen.Catalogue().ShowAlbum(album);
    QApplication::processEvents();
    const auto start = Clock::now();
    aState.ResumeTiming();

    // The click on the song's row.
    screen.Catalogue().ComposeCatalogueSong(song);
    bool pressed = false;
    while (!IsPlaying(program) && Clock::now() - start < 20s) {
      program.Tick(tick);
      if (!pressed && !screen.Core().IsPopupOpen() && program.Engine().HasCurrentSong()) {
        composed += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pressed = screen.RunAction(VX_ACTION_PLAY);
      }
    }
    if (!IsPlaying(program)) {
      aState.SkipWithError("the song did not play");
      break;
    }
  }
  screen.Transport().StopSong(true);
  aState.counters["until_composed_ms"] = benchmark::Counter(composed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposeToPlaying)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_TickWhilePlaying(benchmark::State& aState) {
  Program& program = Program::Get();
  if (!program.Ready()) {
    aState.SkipWithError("the program could not be set up (server, log-in, catalogue or ALSA's null device)");
    return;
  }
  VxMainScreen& screen = program.Screen();
  const auto [album, song] = program.NextSong();
  screen.Catalogue().ShowAlbum(album);
  screen.Catalogue().ComposeCatalogueSong(song);
  for (int tick = 0; tick < 400 && (screen.Core().IsPopupOpen() || !program.Engine().HasCurrentSong()); ++tick) {
    program.Tick(5ms);
  }
  if (!screen.RunAction(VX_ACTION_PLAY) || !IsPlaying(program)) {
    aState.SkipWithError("the song does not play");
    return;
  }
  for (auto _ : aState) {
    aState.PauseTiming();
    std::this_thread::sleep_for(10ms);  // the player moves on between two ticks
    aState.ResumeTiming();
    program.App().RunTick();
    QApplication::processEvents();
  }
  if (!IsPlaying(program)) aState.SkipWithError("the song stopped during the benchmark");
  screen.Transport().StopSong(true);
}
BENCHMARK(BM_TickWhilePlaying)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5);

void BM_MemoryAfterComposing(benchmark::State& aState) {
  Program& program = Program::Get();
  if (!program.Ready()) {
    aState.SkipWithError("the program could not be set up (server, log-in, catalogue or ALSA's null device)");
    return;
  }
  for (auto _ : aState) {
    double after10 = 0;
    for (int composed = 1; composed <= 100; ++composed) {
      const auto [album, song] = program.NextSong();
      if (program.Engine().ComposeCatalogueSong(album, song) != 0) {
        aState.SkipWithError("a catalogue song could not be composed");
        return;
      }
      if (composed == 10) after10 = ResidentMegabytes();
    }
    const double after100 = ResidentMegabytes();
    aState.counters["rss_after_10_MB"] = after10;
    aState.counters["rss_after_100_MB"] = after100;
    aState.counters["growth_percent"] = (after100 / after10 - 1.0) * 100.0;
  }
  program.ShutDown();  // the last benchmark
}
BENCHMARK(BM_MemoryAfterComposing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
