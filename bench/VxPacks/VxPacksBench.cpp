// Start-up loading of every pack of the plan, and one criteria search over all phrase packs.
// The library is VX_BENCH_LIBRARY when set (a full built library folder), otherwise a synthetic one of
// 269 phrase packs (VX_BENCH_PHRASES phrases each, default 300) and 43 instrument packs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "VxPackKit.h"
#include "VxPhrasePacks.h"
#include "VxSf2File.h"
#include "VxVoiceBanks.h"

namespace {

// Times loading all phrase and voice packs from disk and searching the loaded phrase packs. Both
// benchmarks get their folder from Library, which settles it once per process: the folder named by
// the environment, or a synthetic one written here. The synthetic packs come from a generator with
// a fixed seed, so a given build writes the same phrases each time. A pack that cannot be written
// ends the program.
std::string MakeLibrary() {
  std::string folder = (std::filesystem::temp_directory_path() / "vxpacks-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const char* env = std::getenv("VX_BENCH_PHRASES");
  const int perPack = env ? std::atoi(env) : 300;
  std::mt19937 rng(7);
  auto pick = [&](int aLow, int aHigh) { return std::uniform_int_distribution<int>(aLow, aHigh)(rng); };
  std::string error;
  for (int pack = 1; pack <= 269; ++pack) {
    std::vector<VxPackPhrase> phrases;
    for (int i = 0; i < perPack; ++i) {
      VxPackPhrase p;
      p.genres = {static_cast<uint8_t>(pick(1, 70))};
      // One phrase in four gets a second genre, which may equal the first.
      if (pick(0, 3) == 0) p.genres.push_back(static_cast<uint8_t>(pick(1, 70)));
      // Half the draws give 9 outright and the rest spread over 2 to 17, 9 included, so about 53%
      // of the phrases are of kind 9.
      p.soundKinds = {static_cast<uint8_t>(pick(0, 1) ? 9 : pick(2, 17))};
      // A power of two: 1, 2, 4 or 8 measures.
      p.measures = static_cast<uint8_t>(1 << pick(0, 3));
      p.tempo = static_cast<uint16_t>(pick(80, 170));
      const int notes = pick(4, 64);
      const int low = pick(30, 70);
      for (int n = 0; n < notes; ++n) {
        // Notes start 250 apart but last 100 to 2000, so many overlap. The highest possible key is
        // 70 + 24 = 94, inside the MIDI limit of 127.
        p.notes.push_back({static_cast<uint32_t>(n * 250), static_cast<uint32_t>(pick(100, 2000)),
                           static_cast<uint8_t>(low + pick(0, 24)), 100});
      }
      phrases.push_back(std::move(p));
    }
    if (!WritePhrasePack(folder, pack, "Bench", 1, 1, 2025, phrases, error)) std::abort();
  }
  VxSf2Data sf2;
  sf2.mInfoChunk.mBankName = "Bench";
  std::vector<uint8_t> bytes(1, 0);
  for (int pack = 1; pack <= 43; ++pack) {
    constexpr int kInstruments = 7;
    std::vector<VxPackInstrument> instruments;
    instruments.reserve(kInstruments);
    for (int i = 0; i < kInstruments; ++i) {
      // pack * 10 + i keeps the names distinct while there are at most ten instruments per pack:
      // pack 1 has 10 to 16, pack 2 has 20 to 26. The data is a single zero byte.
      instruments.push_back({"Synth\\Pad\\Pad " + std::to_string(pack * 10 + i), 1, bytes});
    }
    if (!WriteVoicePack(folder, pack, "Bench", 1, 1, 2025, instruments, error)) std::abort();
  }
  return folder;
}

const std::string& Library() {
  static const std::string folder = [] {
    const char* env = std::getenv("VX_BENCH_LIBRARY");
    return env ? std::string(env) : MakeLibrary();
  }();
  return folder;
}

void BM_LoadAllPacks(benchmark::State& aState) {
  for (auto _ : aState) {
    // Made anew in each pass, so that every pass loads into empty objects.
    VxPhrasePacks phrases;
    VxVoiceBanks voices;
    phrases.SetFolder(Library());
    voices.SetFolder(Library());
    if (phrases.LoadPacks() != 0 || voices.LoadPacks() != 0) {
      aState.SkipWithError("library does not load");
      break;
    }
    benchmark::DoNotOptimize(phrases.GetPackCount());
  }
}
BENCHMARK(BM_LoadAllPacks)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_SearchAllPacks(benchmark::State& aState) {
  VxPhrasePacks phrases;
  phrases.SetFolder(Library());
  if (phrases.LoadPacks() != 0) {
    aState.SkipWithError("library does not load");
    return;
  }
  // A melody filter of a style: genre, lengths, span and average length.
  const VxJson criteria =
      VxJson::parse(R"({"measures": [4, 8, 16], "genre": [36], "note_span": [3, 127], "note_avg_len": [2, 20]})");
  std::size_t found = 0;
  for (auto _ : aState) {
    const auto matches = phrases.ListMatchesPerPack(criteria);
    // Reset for each pass, so the reported counter is the matches of one search and not a sum that
    // grows with the iterations.
    found = 0;
    for (const auto& m : matches) found += m.size();
    benchmark::DoNotOptimize(found);
  }
  aState.counters["records"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchAllPacks)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
