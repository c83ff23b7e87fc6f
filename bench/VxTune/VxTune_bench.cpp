// Rendering a song to MIDI bytes (the rendering cache fill), and writing and reading its blob.
#include <benchmark/benchmark.h>

#include <memory>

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
  for (int s = 0; s < aSlots; ++s) song->AppendFormSlot(song->MakeFormSlot(parts[static_cast<std::size_t>(s % aParts)]));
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
  aState.counters["ns_per_note"] = benchmark::Counter(notes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// About 5,000 rendered notes: 12 tracks, 6 parts, 24 slots, 17 notes per passage (4,896).
BENCHMARK_CAPTURE(BM_RenderSong, typical_5k, 12, 6, 24, 17)->Unit(benchmark::kMillisecond)->UseRealTime();
// 200,000 rendered notes: 16 tracks, 10 parts, 100 slots, 125 notes per passage.
BENCHMARK_CAPTURE(BM_RenderSong, large_200k, 16, 10, 100, 125)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace

BENCHMARK_MAIN();
