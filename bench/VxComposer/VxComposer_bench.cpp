// Composing one song, both steps (StartComposition, then FinishComposition with the answer of
// the fake composition service), per style of the first group, on the full default library. Each
// iteration composes another seed; the time of the two composer calls is measured (the fake service's
// answer is made outside the measured time) and the median over the songs is reported as "median_ms".
//
//   VxComposer_bench [--benchmark_min_time=...]     library: $VX_BENCH_LIBRARY or <build>/bench/composer-library
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "VxComposerTestKit.h"
#include "VxLog.h"

namespace {

constexpr int kPhrasePacks = 269;

VxTestLibrary& Library() {
  static std::unique_ptr<VxTestLibrary> library = [] {
    const char* chosen = std::getenv("VX_BENCH_LIBRARY");
    const std::string folder = chosen ? chosen : std::string(VX_BINARY_DIR) + "/bench/composer-library";
    std::filesystem::create_directories(folder);
    const bool built =
        std::filesystem::exists(folder + "/frag269_1.tfd") && std::filesystem::exists(folder + "/inst043_1.tid");
    return std::make_unique<VxTestLibrary>(folder, kPhrasePacks, !built);
  }();
  return *library;
}

void BM_ComposeSong(benchmark::State& aState) {
  VxQuietLog();
  VxTestLibrary& library = Library();
  if (!library.Ok()) {
    aState.SkipWithError(library.Error().c_str());
    return;
  }
  const auto genre = static_cast<std::int64_t>(aState.range(0));
  VxComposer composer;
  composer.SetPacks(library.mInstruments, library.mPhrases);
  std::vector<double> times;
  std::int64_t seed = 1;
  std::int64_t failures = 0;
  for (auto _ : aState) {
    const auto start = std::chrono::steady_clock::now();
    const VxCompositionResult request = composer.StartComposition(seed, genre);
    auto elapsed = std::chrono::steady_clock::now() - start;
    if (request.mStatus == 0) {
      const VxJson answer = VxFakeComposeAnswer(*library.mPhrases, request.mSeeds);
      const auto second = std::chrono::steady_clock::now();
      const auto [status, song] = composer.FinishComposition(answer["fragments"]);
      elapsed += std::chrono::steady_clock::now() - second;
      benchmark::DoNotOptimize(song);
      failures += status != 0;
    } else {
      ++failures;
    }
    const double seconds = std::chrono::duration<double>(elapsed).count();
    aState.SetIterationTime(seconds);
    times.push_back(seconds * 1000.0);
    ++seed;
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) aState.counters["median_ms"] = times[times.size() / 2];
  aState.counters["failed"] = static_cast<double>(failures);
  ResetLogSeams();
}

BENCHMARK(BM_ComposeSong)
    ->ArgName("genre")
    ->Arg(VX_GENRE_HOUSE)
    ->Arg(VX_GENRE_ELECTRO_HOUSE)
    ->Arg(VX_GENRE_DEEP_HOUSE)
    ->Arg(VX_GENRE_PROGRESSIVE_HOUSE)
    ->Arg(VX_GENRE_TECH_HOUSE)
    ->Arg(VX_GENRE_SYNTHWAVE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
