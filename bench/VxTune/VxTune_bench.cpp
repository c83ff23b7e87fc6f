// Rendering a song to MIDI bytes (the rendering cache fill), and writing and reading its blob.
//
// BM_FirstRenderInProcess times the first rendering of a 200,000-note song in a fresh process (as
// after a start of the program): each iteration runs this program again with --first-render, which
// builds the song, renders it once and prints the nanoseconds the rendering took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "VxTune.h"

namespace {

// A song of aTracks tracks and aParts part models, each part placing one passage per track (a passage
// of aNotes notes over 4 measures), played by aSlots slots in turn: aSlots * aTracks * aNotes notes.
std::shared_ptr<VxTune> MakeSong(int aTracks, int aParts, int aSlots, int aNotes) {
  auto song = std::make_shared<VxTune>();
  song->SetTempo(124);
  for (int t = 0; t < aTracks; ++t) {
    auto lane = std::make_shared<VxLane>();
    lane->SetName("Track " + std::to_string(t));
    lane->SetChannel(t % 16);
    lane->SetVolume(100);
    lane->SetModulation(0);
    lane->SetExpression(127);
    song->AddTrack(lane, true);
  }
  std::vector<std::shared_ptr<VxPartModel>> parts;
  for (int p = 0; p < aParts; ++p) {
    auto part = song->CreatePartModel(p % 6, p, "Part " + std::to_string(p));
    for (int t = 0; t < aTracks; ++t) {
      auto passage = song->CreatePassage(p % 6, t, p, 1, 0);
      const int step = 16000 / aNotes;
      for (int n = 0; n < aNotes; ++n) {
        // Overlapping notes of varying length, so that note-offs interleave with later note-ons.
        passage->AddNote(36 + (n * 7 + t) % 60, n * step, step + (n % 3) * step / 2, 60 + n % 60);
      }
      song->Place(part, passage);
    }
    parts.push_back(part);
  }
  for (int s = 0; s < aSlots; ++s)
    song->AppendFormSlot(song->MakeFormSlot(parts[static_cast<std::size_t>(s % aParts)]));
  return song;
}

void BM_RenderSong(benchmark::State& aState, int aTracks, int aParts, int aSlots, int aNotes) {
  auto song = MakeSong(aTracks, aParts, aSlots, aNotes);
  for (auto _ : aState) {
    if (song->RenderSong() != 0) aState.SkipWithError("rendering failed");
    benchmark::DoNotOptimize(song->GetRenderedMidi());
  }
  const double notes = static_cast<double>(aSlots) * aTracks * aNotes;
  aState.counters["notes"] = notes;
  aState.counters["bytes"] = static_cast<double>(song->GetRenderedMidi()->size());
  aState.counters["ns_per_note"] =
      benchmark::Counter(notes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// About 5,000 rendered notes: 12 tracks, 6 parts, 24 slots, 17 notes per passage (4,896).
BENCHMARK_CAPTURE(BM_RenderSong, typical_5k, 12, 6, 24, 17)->Unit(benchmark::kMillisecond)->UseRealTime();
// 200,000 rendered notes: 16 tracks, 10 parts, 100 slots, 125 notes per passage.
BENCHMARK_CAPTURE(BM_RenderSong, large_200k, 16, 10, 100, 125)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rendering time in nanoseconds that a fresh run of this program with --first-render reports, or -1.
long long FirstRenderInFreshProcess() {
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::FILE* child = popen(("'" + self + "' --first-render").c_str(), "r");
  if (!child) return -1;
  long long nanoseconds = -1;
  if (std::fscanf(child, "%lld", &nanoseconds) != 1) nanoseconds = -1;
  return pclose(child) == 0 ? nanoseconds : -1;
}

void BM_FirstRenderInProcess(benchmark::State& aState) {
  for (auto _ : aState) {
    const long long nanoseconds = FirstRenderInFreshProcess();
    if (nanoseconds < 0) {
      aState.SkipWithError("the fresh process failed");
      return;
    }
    aState.SetIterationTime(static_cast<double>(nanoseconds) * 1e-9);
  }
  aState.counters["notes"] = 200000;
}
BENCHMARK(BM_FirstRenderInProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(5);

void BM_BlobWrite(benchmark::State& aState) {
  auto song = MakeSong(12, 6, 24, 70);  // 5,040 saved notes
  std::size_t size = 0;
  for (auto _ : aState) size = song->SaveBlob().size();
  aState.counters["blob_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_BlobWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlobRead(benchmark::State& aState) {
  auto song = MakeSong(12, 6, 24, 70);
  const auto blob = song->SaveBlob();
  for (auto _ : aState) {
    VxTune loaded;
    if (loaded.LoadBlob(blob) != 0) aState.SkipWithError("read failed");
  }
}
BENCHMARK(BM_BlobRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// --first-render: the song of large_200k built, rendered once, the rendering's nanoseconds printed.
int RenderOnce() {
  auto song = MakeSong(16, 10, 100, 125);
  const auto start = std::chrono::steady_clock::now();
  const int status = song->RenderSong();
  const auto end = std::chrono::steady_clock::now();
  if (status != 0 || !song->GetRenderedMidi()) return 1;
  std::printf("%lld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--first-render") == 0) return RenderOnce();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
