// Saving and loading an album file of 20 songs, each with its copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "VxRecordSet.h"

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
    instrument->SetFromPackEntry({{"name", "Instrument " + std::to_string(t)}, {"filename", "inst001_1.til"},
                                           {"offset", 4096 * t}, {"size", 4096}});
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

std::shared_ptr<VxRecordSet> MakeAlbum() {
  auto album = std::make_shared<VxRecordSet>();
  for (int s = 0; s < 20; ++s) {
    auto song = MakeSong(s);
    album->AddSong(song, song->DeepCopy());
  }
  return album;
}

std::string FilePath() {
  return (std::filesystem::temp_directory_path() / ("vxrecordset-bench-" + std::to_string(::getpid()) + ".tuvora"))
      .string();
}

void BM_AlbumSave(benchmark::State& aState) {
  auto album = MakeAlbum();
  const std::string path = FilePath();
  for (auto _ : aState) {
    if (album->SaveAlbumFile(path) != 0) aState.SkipWithError("save failed");
  }
  aState.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_AlbumSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlbumLoad(benchmark::State& aState) {
  const std::string path = FilePath();
  MakeAlbum()->SaveAlbumFile(path);
  for (auto _ : aState) {
    VxRecordSet album;
    if (album.LoadAlbumFile(path) != 0) aState.SkipWithError("load failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_AlbumLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
