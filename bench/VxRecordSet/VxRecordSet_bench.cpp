// Saving and loading album files of 20, 80, 160 and 320 songs (each with its copy), beside Zstandard alone
// on the same text in the same process (one-call compression at level 3 and one-call decompression),
// and the memory a load takes.
//
// Goals: save and load each at most 1.5 times Zstandard on the same text; the memory a load takes at
// its peak at most twice the memory the loaded album holds. Run with
//   VxRecordSet_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and compare the medians: BM_AlbumSave/N with BM_ZstdCompress/N, BM_AlbumLoad/N with
// BM_ZstdDecompress/N. BM_AlbumLoadMemory/N reports peak_per_held (peak bytes / held bytes).
//
// The saves hand their bytes to an in-memory writer (SetAlbumFileWriter), so that the disk's flush
// does not count; loads read the file from the temporary folder, and freeing the loaded album after
// each load is not timed.
//
// Built where simdjson is installed (apt-get install libsimdjson-dev), two more show what any JSON
// text of this size costs by itself, with no album built and nothing compressed: BM_JsonParseFloor/N
// parses the same text into simdjson's document, BM_JsonWriteFloor/N writes that document out again
// as compact text (without the spaces after colons and commas: about a sixth shorter than the album
// text). Compare them with the Zstandard figures in the same way.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <zstd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>

#include "VxRecordSet.h"

#ifdef VX_BENCH_SIMDJSON
#include <simdjson.h>
#endif

// ---- Counting of the bytes allocated with operator new, switched on for the memory benchmark ----

namespace {

std::atomic<bool> gCounting{false};
std::atomic<std::int64_t> gLiveBytes{0};
std::atomic<std::int64_t> gPeakBytes{0};

void* CountedAllocate(std::size_t aSize) {
  void* p = std::malloc(aSize == 0 ? 1 : aSize);
  if (!p) throw std::bad_alloc();
  if (gCounting.load(std::memory_order_relaxed)) {
    const auto live = gLiveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
                      static_cast<std::int64_t>(malloc_usable_size(p));
    auto peak = gPeakBytes.load(std::memory_order_relaxed);
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
  }
  return p;
}

void CountedFree(void* aPointer) {
  if (!aPointer) return;
  if (gCounting.load(std::memory_order_relaxed)) {
    gLiveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(aPointer)));
  }
  std::free(aPointer);
}

}  // namespace

void* operator new(std::size_t aSize) { return CountedAllocate(aSize); }
void* operator new[](std::size_t aSize) { return CountedAllocate(aSize); }
void operator delete(void* aPointer) noexcept { CountedFree(aPointer); }
void operator delete[](void* aPointer) noexcept { CountedFree(aPointer); }
void operator delete(void* aPointer, std::size_t) noexcept { CountedFree(aPointer); }
void operator delete[](void* aPointer, std::size_t) noexcept { CountedFree(aPointer); }

namespace {

// A song of 12 tracks and 6 part models, each placing one 70-note passage per track: 5,040 notes.
std::shared_ptr<VxTune> MakeSong(int aSeed) {
  auto song = std::make_shared<VxTune>();
  song->SetTempo(100 + aSeed);
  song->SetTitle("Song " + std::to_string(aSeed));
  song->SetSongId(1000 * aSeed + 7);
  for (int t = 0; t < 12; ++t) {
    auto lane = std::make_shared<VxLane>();
    lane->SetName("Track " + std::to_string(t));
    lane->SetChannel(t);
    lane->SetVolume(100);
    lane->SetModulation(0);
    lane->SetExpression(127);
    auto instrument = std::make_shared<VxInstrumentRef>();
    instrument->SetFromPackEntry({{"name", "Instrument " + std::to_string(t)},
                                  {"filename", "inst001_1.til"},
                                  {"offset", 4096 * t},
                                  {"size", 4096}});
    lane->SetInstrumentRef(instrument);
    song->AddTrack(lane, true);
  }
  for (int p = 0; p < 6; ++p) {
    auto part = song->CreatePartModel(p, 1, "Part " + std::to_string(p));
    for (int t = 0; t < 12; ++t) {
      auto passage = song->CreatePassage(p, t, p, 1, 0);
      for (int n = 0; n < 70; ++n) {
        passage->AddNote(36 + (n * 7 + t + aSeed) % 60, n * 228, 200 + n % 5 * 10, 60 + (n + aSeed) % 60);
      }
      song->Place(part, passage);
    }
    song->AppendFormSlot(song->MakeFormSlot(part));
    song->AppendFormSlot(song->MakeFormSlot(part));
  }
  return song;
}

// One album per song count, its text and its file, made once.
struct AlbumCase {
  std::shared_ptr<VxRecordSet> mAlbum;
  std::string mText;
  std::vector<std::uint8_t> mFrame;
  std::string mPath;
};

std::vector<std::string>& MadeFiles() {
  static std::vector<std::string> files;
  return files;
}

AlbumCase& Case(int aSongs) {
  static std::map<int, AlbumCase> cases;
  AlbumCase& c = cases[aSongs];
  if (!c.mAlbum) {
    c.mAlbum = std::make_shared<VxRecordSet>();
    for (int s = 0; s < aSongs; ++s) {
      auto song = MakeSong(s);
      c.mAlbum->AddSong(song, song->DeepCopy());
    }
    c.mText = SavedTextOf(*c.mAlbum);
    c.mFrame.resize(ZSTD_compressBound(c.mText.size()));
    c.mFrame.resize(ZSTD_compress(c.mFrame.data(), c.mFrame.size(), c.mText.data(), c.mText.size(), 3));
    c.mPath = (std::filesystem::temp_directory_path() /
               ("vxrecordset-bench-" + std::to_string(::getpid()) + "-" + std::to_string(aSongs) + ".tuvora"))
                  .string();
    if (c.mAlbum->SaveAlbumFile(c.mPath) != 0) throw std::runtime_error("the album cannot be saved: " + c.mPath);
    MadeFiles().push_back(c.mPath);
  }
  return c;
}

void SetCounters(benchmark::State& aState, const AlbumCase& aCase) {
  aState.counters["text_MB"] = static_cast<double>(aCase.mText.size()) / 1e6;
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * aCase.mText.size()));
}

void BM_AlbumSave(benchmark::State& aState) {
  AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  std::size_t written = 0;
  SetAlbumFileWriter([&](const std::string&, std::string_view aBytes) { written = aBytes.size(); });
  for (auto _ : aState) {
    if (c.mAlbum->SaveAlbumFile(c.mPath) != 0) aState.SkipWithError("save failed");
  }
  SetAlbumFileWriter(nullptr);
  aState.counters["file_MB"] = static_cast<double>(written) / 1e6;
  SetCounters(aState, c);
}

void BM_ZstdCompress(benchmark::State& aState) {
  const AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  std::vector<std::uint8_t> out(ZSTD_compressBound(c.mText.size()));
  for (auto _ : aState) {
    benchmark::DoNotOptimize(ZSTD_compress(out.data(), out.size(), c.mText.data(), c.mText.size(), 3));
  }
  SetCounters(aState, c);
}

void BM_AlbumLoad(benchmark::State& aState) {
  const AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  for (auto _ : aState) {
    auto album = std::make_unique<VxRecordSet>();
    if (album->LoadAlbumFile(c.mPath) != 0) aState.SkipWithError("load failed");
    // Freeing the loaded album is no part of the load (Zstandard's output buffer is not freed either).
    aState.PauseTiming();
    album.reset();
    aState.ResumeTiming();
  }
  SetCounters(aState, c);
}

void BM_ZstdDecompress(benchmark::State& aState) {
  const AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  std::string out(c.mText.size(), '\0');
  for (auto _ : aState) {
    benchmark::DoNotOptimize(ZSTD_decompress(out.data(), out.size(), c.mFrame.data(), c.mFrame.size()));
  }
  SetCounters(aState, c);
}

// Peak of the bytes allocated while a load runs, and the bytes the loaded album holds afterwards.
void BM_AlbumLoadMemory(benchmark::State& aState) {
  const AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  double peak = 0;
  double held = 0;
  for (auto _ : aState) {
    gLiveBytes = 0;
    gPeakBytes = 0;
    gCounting = true;
    {
      VxRecordSet album;
      if (album.LoadAlbumFile(c.mPath) != 0) aState.SkipWithError("load failed");
      held = static_cast<double>(gLiveBytes.load());
      peak = static_cast<double>(gPeakBytes.load());
    }
    gCounting = false;
  }
  aState.counters["held_MB"] = held / 1e6;
  aState.counters["peak_MB"] = peak / 1e6;
  aState.counters["peak_per_held"] = held > 0 ? peak / held : 0;
  SetCounters(aState, c);
}

#ifdef VX_BENCH_SIMDJSON

void BM_JsonParseFloor(benchmark::State& aState) {
  const AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  simdjson::dom::parser parser;
  const simdjson::padded_string text(c.mText);
  // The parser's room is made and touched once before the timing, as the album's reader window is.
  if (parser.parse(text).error()) {
    aState.SkipWithError("simdjson refused the album text");
    return;
  }
  for (auto _ : aState) {
    benchmark::DoNotOptimize(parser.parse(text).error());
  }
  SetCounters(aState, c);
}

void BM_JsonWriteFloor(benchmark::State& aState) {
  const AlbumCase& c = Case(static_cast<int>(aState.range(0)));
  simdjson::dom::parser parser;
  const simdjson::padded_string text(c.mText);
  simdjson::dom::element document;
  if (parser.parse(text).get(document)) {
    aState.SkipWithError("simdjson refused the album text");
    return;
  }
  for (auto _ : aState) {
    const std::string out = simdjson::minify(document);
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(aState, c);
}

#endif

}  // namespace

// Processor time counts every thread of the process (a load that spreads over threads pays for all of
// them); compare the CPU columns. Pinned to one core (taskset -c N) the same run shows the cost when
// only one core is free.
BENCHMARK(BM_AlbumSave)
    ->Arg(20)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ZstdCompress)
    ->Arg(20)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_AlbumLoad)
    ->Arg(20)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ZstdDecompress)
    ->Arg(20)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_AlbumLoadMemory)
    ->Arg(20)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

#ifdef VX_BENCH_SIMDJSON
// Two sizes are enough for a floor: the library's own times grow far faster than the text beyond them
// on the machines measured so far.
BENCHMARK(BM_JsonParseFloor)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_JsonWriteFloor)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
#endif

int main(int argc, char** argv) {
  // The album's log lines ("Song added to project!") would drown the report.
  SetLogConsoleWriter([](std::string_view) {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& file : MadeFiles()) std::filesystem::remove(file);
  return 0;
}
