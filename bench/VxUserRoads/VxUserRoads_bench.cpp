// The whole program in one process on the offscreen platform: the application object with the
// program's own layout, the real engine (its player on ALSA's null device), and the reference server on
// a free loopback port with a signed-in user. The program runs on one of two content libraries: the
// test library (instrument packs cut from TimGM6mb) or the library that the install step puts beside the
// program (instrument packs from FluidR3, what a user meets; VX_BENCH_DEFAULT_LIBRARY names another).
//
// BM_ComposeToPlaying/<library>/<tick ms>
//                                 from the user's click on a song row of the catalogue album page until
//                                 the player reports that it plays: the click (a mouse click on the row
//                                 of the window) stops the song that plays and queues the composition,
//                                 the application tick starts the task and, at a later tick, runs its
//                                 result handler; as soon as the song is the current one the user
//                                 presses Play (a mouse click on the button), and the time stops when
//                                 the player reports that it plays. Library 0 is the test library, 1
//                                 the installed default one. With tick 50 the ticks are the program's
//                                 own timer at its own period, the clicks fall at spread points between
//                                 two ticks; with tick 0 the benchmark runs the ticks back to back,
//                                 which shows the program's own work without the wait for the timer.
//                                 The composing task waits a fixed pause before it composes; a thread
//                                 that waits that same pause beside it, from the click on, is the
//                                 reference. Counters (per repetition, over its picks): p50_ms, p90_ms,
//                                 the pause's pause_p50_ms and beyond_pause_p50_ms (p50 less the
//                                 pause's p50); the parts of the time: to_start_tick_p50_ms (from the
//                                 click to the end of the tick that started the task),
//                                 start_tick_to_current_p50_ms (from there until the tick whose result
//                                 handler made the song the current one: the pause, the composing and
//                                 the wait for that tick), current_to_playing_p50_ms (the Play press).
//                                 Goal: p50 under 100 ms beyond the pause.
// BM_TickWhilePlaying             one application tick (every step of VxAppShell::RunTick) while a
//                                 composed catalogue song plays (test library). Goal: under 2 ms.
// BM_MemoryAfterComposing         composes 100 catalogue songs one after the other in one run and
//                                 reports the resident memory after the 10th and after the 100th
//                                 (counters rss_after_10_MB, rss_after_100_MB, growth_percent; test
//                                 library). Goal: the second no more than 10 % above the first.
// Run with build-bench/bench/VxUserRoads_bench (the medians are reported with the repetitions).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "VxAppShell.h"
#include "VxCataloguePage.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxLog.h"
#include "VxPackedLayout.h"
#include "VxRefServerKit.h"
#include "VxRoadKit.h"
#include "VxScreenStack.h"
#include "VxServerTasks.h"
#include "VxTransportPage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kUser = "bench_composer";
constexpr const char* kPassword = "correct horse 9";
constexpr std::int64_t kAlbums = 20;

// The content libraries the program runs on.
enum Library : int { kTestLibrary = 0, kInstalledLibrary = 1 };

std::string LibraryFolder(Library aLibrary) {
  if (aLibrary == kTestLibrary) return VxEngineLibraryFolder();
  const char* chosen = std::getenv("VX_BENCH_DEFAULT_LIBRARY");
  return chosen ? chosen : VX_DEFAULT_BENCH_LIBRARY;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the event loop (timers, the program's tick among them) for a while.
void RunEventLoopFor(std::chrono::milliseconds aWhile) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(aWhile.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The p-th fraction of a list of values (nearest rank); 0 for none.
double Percentile(std::vector<double> aValues, double aFraction) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  const auto rank = static_cast<std::size_t>(aFraction * static_cast<double>(aValues.size() - 1) + 0.5);
  return aValues[std::min(rank, aValues.size() - 1)];
}

// The program on the reference server over one library, built once for all benchmarks.
class Program {
 public:
  // Made once per library and ended by the last benchmark (ShutDownAll), while the application object
  // still exists.
  static Program& Get(Library aLibrary = kTestLibrary) {
    std::unique_ptr<Program>& program = Programs()[static_cast<std::size_t>(aLibrary)];
    if (!program) program.reset(new Program(LibraryFolder(aLibrary)));
    return *program;
  }
  static void ShutDownAll() {
    for (std::unique_ptr<Program>& program : Programs()) program.reset();
  }
  ~Program() {
    mApp.reset();
    mEngine.reset();
    mServer.reset();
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
      const std::int64_t songs =
          static_cast<std::int64_t>(catalogue[static_cast<std::size_t>(album)]->GetPlannedTracks().size());
      const std::int64_t song =
          (mNext / static_cast<std::int64_t>(catalogue.size())) % std::max<std::int64_t>(songs, 1);
      ++mNext;
      if (songs > 0) return {album, static_cast<int>(song)};
    }
  }

  // One application tick run by the benchmark, with the events it leaves.
  void Tick() {
    mApp->RunTick();
    QApplication::processEvents();
  }

  // The application's tick timer: its one timer, which the program starts with its window.
  QTimer* TickTimer() {
    auto* timer = mApp->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    return timer && timer->interval() == VX_TICK_MILLISECONDS ? timer : nullptr;
  }

  // A mouse click on a row of the catalogue's song list, as the user makes it.
  bool ClickSongRow(int aRow) {
    auto* list = Widget<QListView>(VX_WIDGET_CATALOGUE_SONG_LIST);
    if (!list || aRow >= list->model()->rowCount()) return false;
    const QModelIndex index = list->model()->index(aRow, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return true;
  }

  // A mouse click on the Play button; false when it cannot be pressed.
  bool PressPlay() {
    auto* button = Widget<QAbstractButton>(VX_WIDGET_PLAY_BUTTON);
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  }

  // No task waits, runs, has a result for its handler or waits to be queued again.
  bool IsIdle() { return Screen().Core().Tasks().IsIdle(); }

 private:
  static std::array<std::unique_ptr<Program>, 2>& Programs() {
    static auto* programs = new std::array<std::unique_ptr<Program>, 2>();
    return *programs;
  }

  template <typename W>
  W* Widget(std::string_view aName) {
    return mApp->Screens()->findChild<W*>(QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())));
  }

  explicit Program(const std::string& aLibrary) : mData(false) {
    VxQuietLog();
    fs::create_directory_symlink(aLibrary, fs::path(mData.Path()) / "library");
    mServer = std::make_unique<VxRefTestServer>(aLibrary, 1000);
    VxServerLink link(mServer->ClientConfig());
    if (VxRefRegisterAndSignIn(link, mServer->Server().MailDropFolder(), kUser, "bench@example.org", kPassword) != 0)
      return;
    VxEngineSettings settings = VxQuietEngineSettings(mServer->ClientConfig());
    settings.mAudioDriver = "alsa:null";
    mEngine = std::make_shared<VxEngine>(settings);
    mEngine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
    if (mEngine->PrepareDataFolder(mData.Path()) != 0) return;
    mEngine->SetDataFolder(mData.Path());
    if (mEngine->PrepareManagers() != 0 || mEngine->LogIn(kUser, kPassword) != VX_STATUS_ALLOK) return;
    if (mEngine->DrawGenreCatalogue(VX_GROUP1_GENRES[0], kAlbums) != 0) return;
    if (VxFetchCatalogueSeeds(*mEngine) != 0) return;

    VxAppShellOptions options;
    options.mProgramFolder = mData.Path();
    options.mPorts.emplace(VxScreenPortsOf(mEngine));
    options.mLayoutText = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui").mText;
    mApp = std::make_unique<VxAppShell>(options);
    if (!mApp->BuildWindow()) return;
    mApp->Screens()->resize(1280, 800);
    mApp->Screens()->show();
    mApp->Screens()->setCurrentIndex(1);
    QApplication::processEvents();
    mReady = mEngine->GetPlayer()->HasAudioOutput() && TickTimer() != nullptr;
  }

  VxEngineDataFolder mData;
  std::unique_ptr<VxRefTestServer> mServer;
  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxAppShell> mApp;
  std::int64_t mNext = 0;
  bool mReady = false;
};

bool IsPlaying(Program& aProgram) { return aProgram.Engine().GetPlayer()->GetPlayerStatus() == VX_MIDI_PLAYER_PLAYING; }

double MillisecondsSince(Clock::time_point aStart) {
  return std::chrono::duration<double, std::milli>(Clock::now() - aStart).count();
}

void BM_ComposeToPlaying(benchmark::State& aState) {
  Program& program = Program::Get(static_cast<Library>(aState.range(0)));
  if (!program.Ready()) {
    aState.SkipWithError("the program could not be set up (library, server, log-in, catalogue or ALSA's null device)");
    return;
  }
  const bool ownTimer = aState.range(1) > 0;
  VxMainScreen& screen = program.Screen();
  QTimer* tick = program.TickTimer();
  if (ownTimer) tick->start();
  std::vector<double> total, pause, toStartTick, startTickToCurrent, currentToPlaying;
  int pick = 0;
  for (auto _ : aState) {
    // The program settles: what the last pick queued is done; the song of the last pick still plays
    // (the click stops it). The click then comes at a point between two ticks that moves from pick to
    // pick (steps of 17 ms over the 50 ms period).
    while (screen.Core().IsPopupOpen()) screen.Core().CloseTopPopup();
    const auto [album, song] = program.NextSong();
    screen.Catalogue().ShowAlbum(album);
    const auto settle = Clock::now();
    while (!program.IsIdle() && Clock::now() - settle < 20s) {
      if (ownTimer) {
        RunEventLoopFor(5ms);
      } else {
        program.Tick();
      }
    }
    if (ownTimer) RunEventLoopFor(std::chrono::milliseconds(20 + (pick * 17) % VX_TICK_MILLISECONDS));
    ++pick;
    const std::optional<VxCatalogueAlbum> shown = program.Engine().CatalogueAlbum(album);
    if (!shown || song >= static_cast<int>(shown->mSongIds.size())) {
      aState.SkipWithError("the catalogue album is not shown");
      break;
    }
    const std::int64_t songId = shown->mSongIds[static_cast<std::size_t>(song)];

    // The click on the song's row; beside it, a thread waits the composing task's pause.
    const auto start = Clock::now();
    double paused = 0;
    std::jthread reference([&paused, start] {
      PauseUnlessStopped(VX_COMPOSE_PAUSE, {});
      paused = MillisecondsSince(start);
    });
    if (!program.ClickSongRow(song)) {
      aState.SkipWithError("the song row cannot be clicked");
      break;
    }
    // The end of the tick that started the task (the tick's own timer calls this after the tick).
    double startTick = -1;
    auto noteStartTick = [&] {
      if (startTick < 0 && screen.Core().Tasks().HasRunningTask()) startTick = MillisecondsSince(start);
    };
    const QMetaObject::Connection tickWatch =
        ownTimer ? QObject::connect(tick, &QTimer::timeout, noteStartTick) : QMetaObject::Connection();
    bool pressed = false;
    double current = 0;
    while (!(pressed && IsPlaying(program)) && Clock::now() - start < 20s) {
      if (ownTimer) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      } else {
        program.Tick();
        noteStartTick();
      }
      if (!pressed && !screen.Core().IsPopupOpen() && program.Engine().CurrentSongId() == songId) {
        current = MillisecondsSince(start);
        pressed = program.PressPlay();
        if (!pressed) break;
      }
    }
    QObject::disconnect(tickWatch);
    const double elapsed = MillisecondsSince(start);
    reference.join();
    if (!pressed || !IsPlaying(program)) {
      const char* failure = "the song did not play";
      if (!pressed && current > 0) {
        failure = "the Play button could not be pressed";
      } else if (!pressed) {
        failure = screen.Core().IsPopupOpen() ? "a box stayed open: the composing failed or did not end"
                                              : "the song did not become the current one";
      }
      aState.SkipWithError(failure);
      break;
    }
    total.push_back(elapsed);
    pause.push_back(paused);
    toStartTick.push_back(startTick);
    startTickToCurrent.push_back(current - startTick);
    currentToPlaying.push_back(elapsed - current);
    aState.SetIterationTime(elapsed / 1000.0);
  }
  if (ownTimer) tick->stop();
  screen.Transport().StopSong(true);
  aState.counters["p50_ms"] = Percentile(total, 0.5);
  aState.counters["p90_ms"] = Percentile(total, 0.9);
  aState.counters["pause_p50_ms"] = Percentile(pause, 0.5);
  aState.counters["beyond_pause_p50_ms"] = Percentile(total, 0.5) - Percentile(pause, 0.5);
  aState.counters["to_start_tick_p50_ms"] = Percentile(toStartTick, 0.5);
  aState.counters["start_tick_to_current_p50_ms"] = Percentile(startTickToCurrent, 0.5);
  aState.counters["current_to_playing_p50_ms"] = Percentile(currentToPlaying, 0.5);
}
BENCHMARK(BM_ComposeToPlaying)
    ->ArgNames({"library", "tick"})
    ->Args({kInstalledLibrary, 50})
    ->Args({kInstalledLibrary, 0})
    ->Args({kTestLibrary, 50})
    ->Args({kTestLibrary, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3);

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
    program.Tick();
    std::this_thread::sleep_for(5ms);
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
  Program::ShutDownAll();  // the last benchmark
}
BENCHMARK(BM_MemoryAfterComposing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
