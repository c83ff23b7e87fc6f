// Reading hostile and ordinary songs of the same size: a song whose cover holds a map of many keys
// beside a song of many notes, both as a 64 KB song blob (what a community song brings) and as a blob
// of 64 KB of saved text. A map of many keys should cost no more per byte than the notes of a song.
#include <benchmark/benchmark.h>
#include <zstd.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "VxTune.h"

namespace {

constexpr std::size_t kInputBytes = 64u << 10;

// The saved text of a new song whose cover holds one map of aKeys keys (the last one repeated).
std::string ManyKeysText(std::size_t aKeys) {
  std::string map;
  for (std::size_t i = 0; i < aKeys; ++i) map += "\"k" + std::to_string(i) + "\": 0, ";
  map += "\"k" + std::to_string(aKeys - 1) + "\": 1";
  auto song = std::make_shared<VxTune>();
  std::string text = SavedTextOf(*song);
  const std::string cover = "\"CVR\": {}";
  text.replace(text.find(cover), cover.size(), "\"CVR\": {\"x\": {" + map + "}}");
  return text;
}

// A song of four tracks whose passages hold aNotes notes in all, each passage placed once.
std::shared_ptr<VxTune> NotesSong(int aNotes) {
  auto song = std::make_shared<VxTune>();
  song->SetTempo(124);
  for (int t = 0; t < 4; ++t) {
    auto lane = std::make_shared<VxLane>();
    lane->SetName("Track " + std::to_string(t));
    lane->SetChannel(t);
    song->AddTrack(lane, true);
  }
  auto part = song->CreatePartModel(1, 1, "Verse");
  song->AppendFormSlot(song->MakeFormSlot(part));
  for (int t = 0; t < 4; ++t) {
    auto passage = song->CreatePassage(1, t, 1, 1, 0);
    for (int n = 0; n < aNotes / 4; ++n) {
      passage->AddNote(36 + (n * 7 + t * 5) % 60, (n * 251) % 64000, 100 + (n * 37) % 900, 40 + (n * 13) % 87);
    }
    song->Place(part, passage);
  }
  return song;
}

// The song blob around a saved text (as SaveBlob writes it).
std::vector<std::uint8_t> BlobOfText(const std::string& aText) {
  std::vector<std::uint8_t> frame(ZSTD_compressBound(aText.size()));
  frame.resize(ZSTD_compress(frame.data(), frame.size(), aText.data(), aText.size(), 3));
  std::vector<std::uint8_t> blob(2 + 40 + frame.size(), 0x5a);
  blob[0] = 1;
  blob[1] = static_cast<std::uint8_t>(40 ^ VX_BLOB_MASK_BYTE);
  std::copy(frame.begin(), frame.end(), blob.begin() + 42);
  VxMaskStart(std::span<std::uint8_t>(blob).subspan(42), VX_BLOB_MASKED_BYTES);
  return blob;
}

// The largest input of each kind that stays within kInputBytes: a search over the count of keys or
// notes between 1 and aBeyond, a count whose input is larger.
template <typename Make>
auto LargestWithin(std::size_t aBeyond, Make aMake) {
  std::size_t low = 1;
  std::size_t high = aBeyond;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (aMake(middle).size() <= kInputBytes ? low : high) = middle;
  }
  return aMake(low);
}

const std::vector<std::uint8_t>& ManyKeysBlob() {
  static const auto blob = LargestWithin(400000, [](std::size_t aKeys) { return BlobOfText(ManyKeysText(aKeys)); });
  return blob;
}
const std::vector<std::uint8_t>& NotesBlob() {
  static const auto blob =
      LargestWithin(200000, [](std::size_t aNotes) { return NotesSong(static_cast<int>(aNotes))->SaveBlob(); });
  return blob;
}
const std::string& ManyKeysSavedText() {
  static const auto text = LargestWithin(20000, [](std::size_t aKeys) { return ManyKeysText(aKeys); });
  return text;
}
const std::string& NotesSavedText() {
  static const auto text = LargestWithin(20000, [](std::size_t aNotes) {
    auto song = NotesSong(static_cast<int>(aNotes));
    return SavedTextOf(*song);
  });
  return text;
}

void BM_ReadBlob(benchmark::State& aState, const std::vector<std::uint8_t>& (*aBlob)()) {
  const auto& blob = aBlob();
  for (auto _ : aState) {
    VxTune song;
    if (song.LoadBlob(blob) != 0) aState.SkipWithError("the blob does not load");
  }
  aState.counters["input_bytes"] = static_cast<double>(blob.size());
}

void BM_ReadSavedText(benchmark::State& aState, const std::string& (*aText)()) {
  const auto& text = aText();
  const auto blob = BlobOfText(text);
  for (auto _ : aState) {
    VxTune song;
    if (song.LoadBlob(blob) != 0) aState.SkipWithError("the text does not load");
  }
  aState.counters["input_bytes"] = static_cast<double>(text.size());
}

BENCHMARK_CAPTURE(BM_ReadBlob, many_keys_64k, ManyKeysBlob)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadBlob, ordinary_song_64k, NotesBlob)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadSavedText, many_keys_64k, ManyKeysSavedText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadSavedText, ordinary_song_64k, NotesSavedText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
