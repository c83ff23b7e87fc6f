// Catalogue draws: one catalogue page of 100 albums with every genre that has a style accepted, the
// same page when only one rare genre is accepted, and a genre search.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxNameForge.h"

namespace {

// Times catalogue draws, each benchmark on a forge of its own over one shared media shelf. The
// genres handed to Prepared set the workload, from every styled genre down to a single one. Seeds
// and clock are stepped by hand, so each draw gets a new input that is the same in every run.
constexpr std::int64_t kCataloguePage = 100;

std::unique_ptr<VxNameForge> Prepared(std::vector<int> aGenres) {
  SetLogConsoleWriter([](std::string_view) {});
  // Opened by the first call only; later forges share it, so the libraries are not opened again.
  static std::shared_ptr<VxMediaShelf> shelf = [] {
    auto made = std::make_shared<VxMediaShelf>();
    made->SetFolder(VX_MEDIA_SET);
    if (made->OpenLibraries() != 0) throw std::runtime_error("the media set cannot be opened: " VX_MEDIA_SET);
    return made;
  }();
  auto forge = std::make_unique<VxNameForge>();
  // Always answers the lower bound, which keeps this source from varying the results between runs.
  forge->SetGeneralRandom([](std::int64_t aLow, std::int64_t) { return aLow; });
  forge->Prepare(shelf, std::move(aGenres));
  return forge;
}

std::vector<int> GenresWithStyle() {
  std::vector<int> genres;
  for (int genre = 1; genre <= VX_GENRE_LAST; ++genre) {
    if (VxGenreHasStyle(genre)) genres.push_back(genre);
  }
  return genres;
}

void BM_CataloguePage(benchmark::State& aState) {
  auto forge = Prepared(GenresWithStyle());
  // Starts at 1 on each call of the function, so the n-th draw uses seed n here and in the
  // rare-genre benchmark, and the two can be compared.
  std::int64_t seed = 1;
  for (auto _ : aState) {
    if (forge->DrawSeededCatalogue(seed++, kCataloguePage) != 0) aState.SkipWithError("draw failed");
  }
}
BENCHMARK(BM_CataloguePage)->Unit(benchmark::kMillisecond);

void BM_CataloguePageOneRareGenre(benchmark::State& aState) {
  auto forge = Prepared({VX_GENRE_ARABIC});  // 2 of the 1693 entries of the genre weight map
  std::int64_t seed = 1;
  for (auto _ : aState) {
    if (forge->DrawSeededCatalogue(seed++, kCataloguePage) != 0) aState.SkipWithError("draw failed");
  }
}
BENCHMARK(BM_CataloguePageOneRareGenre)->Unit(benchmark::kMillisecond);

void BM_GenreSearch(benchmark::State& aState) {
  auto forge = Prepared(GenresWithStyle());
  std::int64_t clock = 1700000000;
  // Captures clock by reference, so the increment in the loop moves the forge's time on: the first
  // search runs at 1700000001.
  forge->SetClock([&clock] { return clock; });
  for (auto _ : aState) {
    ++clock;
    if (forge->DrawGenreCatalogue(1, kCataloguePage) != 0) aState.SkipWithError("search failed");
  }
}
BENCHMARK(BM_GenreSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
