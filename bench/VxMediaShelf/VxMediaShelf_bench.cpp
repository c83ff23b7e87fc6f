// Cover composition: one cover at the composed size, and one as an 80-pixel community cover.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "VxLog.h"
#include "VxMediaShelf.h"

namespace {

// Times cover composition over a fixed cycle of 28 made-up descriptions, so that every run repeats
// the same work. Both benchmarks draw from one shelf, opened on first use with its fonts loaded,
// and differ only in asking for the composed cover or for an image of size 80. main creates the Qt
// application first, because Qt's font handling needs one.
VxJson Description(int aStep) {
  VxJson d = VxJson::object();
  // 37 shares no factor with 120, so the value does not repeat within the cycle: step 5 gives 185
  // % 120 = 65.
  d["IM1"] = (aStep * 37) % 120;
  d["IM1T"] = 1 + aStep % 6;
  d["IM2"] = (aStep * 53 + 11) % 120;
  d["IM2T"] = 1 + (aStep + 3) % 6;
  d["MSK"] = (aStep * 7) % 48;
  d["MSKT"] = 1 + (aStep + 1) % 6;
  d["OVL"] = aStep % 14;
  d["AR"] = "The Velvet Lanterns";
  d["AR_F"] = aStep % 16;
  d["AR_BR"] = true;
  d["AR_SH"] = 4;
  d["AR_R"] = 240;
  d["AR_G"] = 230;
  d["AR_B"] = 200;
  d["AL"] = "Postcard from Lisbon";
  d["AL_F"] = (aStep * 5 + 3) % 16;
  d["AL_BR"] = false;
  d["AL_SH"] = 1;
  d["AL_R"] = 30;
  d["AL_G"] = 20;
  d["AL_B"] = 60;
  return d;
}

VxMediaShelf& Shelf() {
  // Held by a plain pointer and never deleted, so no shelf destructor runs after main has
  // destroyed the application.
  static VxMediaShelf* shelf = [] {
    auto* opened = new VxMediaShelf;
    opened->SetFolder(VX_MEDIA_SET);
    if (opened->OpenLibraries() != 0) std::abort();
    // Fonts are registered once per run; register them before measuring.
    for (int font = 0; font < opened->CountCoverFonts(); ++font) opened->LoadCoverFont(font);
    return opened;
  }();
  return *shelf;
}

void ComposeOneCover(benchmark::State& aState) {
  VxMediaShelf& shelf = Shelf();
  int step = 0;
  for (auto _ : aState) {
    VxCoverResult cover = shelf.ComposeCover(Description(step++ % 28));
    if (cover.second != 0) aState.SkipWithError("composition failed");
    benchmark::DoNotOptimize(cover);
  }
}
BENCHMARK(ComposeOneCover)->Unit(benchmark::kMillisecond);

void CommunityCover(benchmark::State& aState) {
  VxMediaShelf& shelf = Shelf();
  int step = 0;
  for (auto _ : aState) {
    QImage cover = shelf.CoverImage(Description(step++ % 28), 80);
    benchmark::DoNotOptimize(cover);
  }
}
BENCHMARK(CommunityCover)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application is constructed, which is when Qt picks its platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // The opening logs one line per library; keep the benchmark output clean.
  SetLogConsoleWriter([](std::string_view) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
