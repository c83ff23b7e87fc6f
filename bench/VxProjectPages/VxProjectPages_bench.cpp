// The project page's song list and the catalogue page, drawn on real widgets (offscreen) over an
// engine started on the default content library.
//
// BM_ProjectListRefresh           the project page rebuilds its list of 50 songs (covers, lengths,
//                                 texts) with nothing changed since the last refresh: covers come from
//                                 the engine's cover cache, lengths from the songs' rendered MIDI.
// BM_ProjectListRefreshAfterEdit  the same after one song was edited (its MIDI must be rendered
//                                 again before its length is known), as after every edit of a song.
// BM_ProjectListRefreshCold       the same with every song's cover and MIDI made anew (the first
//                                 refresh after a project was opened).
// BM_CataloguePageNewPack         a new random pack of 100 albums drawn and its first album shown on
//                                 the catalogue page (names, cover, song list, counter).
// Every benchmark runs its repetitions and reports the median (and mean, deviation).
// Goals: the refresh of 50 songs under 150 ms; the catalogue page of 100 albums under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>

#include "VxCataloguePage.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxMainScreen.h"
#include "VxProjectPage.h"
#include "VxProjectSongsView.h"
#include "VxRecordSet.h"
#include "VxSongListRows.h"

namespace {

constexpr int kSongs = 50;

QString Q(std::string_view aName) { return QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())); }

// An engine on the default library, its main screen with the widgets of the two pages, and a project
// of 50 hand-made songs (4 tracks, 16 form slots) whose covers are those of 50 catalogue albums.
struct Bench {
  Bench() : mData(true) {
    VxQuietLog();
    int result = 0;
    mEngine = std::shared_ptr<VxEngine>(VxStartEngine(mData.Path(), VxDeadServerConfig(), &result));
    if (result != 0 || mEngine->DrawSeededCatalogue(20240611) != 0) return;
    const std::shared_ptr<VxRecordSet> album = mEngine->GetCurrentAlbum();
    for (int i = 0; i < kSongs; ++i) {
      std::shared_ptr<VxTune> song = VxMakeHandSong(*mEngine->GetInstrumentPacks(), 4, 16);
      song->SetTitle("Song " + std::to_string(i + 1));
      song->SetCover(mEngine->GetCoverDescription(i % mEngine->GetCatalogueSize()));
      album->AddSong(song, nullptr);
    }
    mScreen = std::make_unique<VxMainScreen>(VxScreenPortsOf(mEngine));
    mScreen->resize(1280, 800);
    mProjectList = new VxProjectSongList(mScreen.get());
    mProjectList->setObjectName(Q(VX_WIDGET_PROJECT_SONG_LIST));
    mProjectList->setGeometry(0, 0, 900, 700);
    auto* catalogueList = new VxCatalogueSongList(mScreen.get());
    catalogueList->setObjectName(Q(VX_WIDGET_CATALOGUE_SONG_LIST));
    catalogueList->setGeometry(900, 0, 380, 400);
    for (std::string_view name :
         {VX_WIDGET_ALBUM_ARTIST_TITLE, VX_WIDGET_ALBUM_GENRE, VX_WIDGET_ALBUM_COUNTER, VX_WIDGET_ALBUM_COVER}) {
      (new QLabel(mScreen.get()))->setObjectName(Q(name));
    }
    mScreen->ConnectLayout();
    mScreen->show();
    QApplication::processEvents();
    mReady = true;
  }

  VxEngineDataFolder mData;
  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxMainScreen> mScreen;
  VxProjectSongList* mProjectList = nullptr;
  bool mReady = false;
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void Refresh(Bench& aBench) {
  aBench.mScreen->Project().RedrawProjectSongList();
  aBench.mProjectList->repaint();
}

void BM_ProjectListRefresh(benchmark::State& aState) {
  Bench& bench = Shared();
  if (!bench.mReady) return aState.SkipWithError("the engine did not start");
  Refresh(bench);
  for (auto _ : aState) Refresh(bench);
  if (bench.mProjectList->RowCount() != kSongs) aState.SkipWithError("the list does not hold every song");
}
BENCHMARK(BM_ProjectListRefresh)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ProjectListRefreshAfterEdit(benchmark::State& aState) {
  Bench& bench = Shared();
  if (!bench.mReady) return aState.SkipWithError("the engine did not start");
  Refresh(bench);
  const std::shared_ptr<VxTune> edited = bench.mEngine->GetCurrentAlbum()->GetSong(kSongs / 2);
  for (auto _ : aState) {
    aState.PauseTiming();
    edited->SetTempo(edited->GetTempo() == 120 ? 121 : 120);  // the song's MIDI is out of date
    aState.ResumeTiming();
    Refresh(bench);
  }
}
BENCHMARK(BM_ProjectListRefreshAfterEdit)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ProjectListRefreshCold(benchmark::State& aState) {
  Bench& bench = Shared();
  if (!bench.mReady) return aState.SkipWithError("the engine did not start");
  const std::shared_ptr<VxRecordSet> album = bench.mEngine->GetCurrentAlbum();
  for (auto _ : aState) {
    aState.PauseTiming();
    // Covers of the other 50 catalogue albums (none in the cache) and new MIDI (a changed tempo).
    const std::int64_t offset = aState.iterations() % 2 == 0 ? kSongs : 0;
    std::int64_t i = 0;
    for (const std::shared_ptr<VxTune>& song : album->GetSongs()) {
      song->SetCover(bench.mEngine->GetCoverDescription((offset + i++) % bench.mEngine->GetCatalogueSize()));
      song->SetTempo(song->GetTempo() == 120 ? 121 : 120);
    }
    aState.ResumeTiming();
    Refresh(bench);
  }
}
BENCHMARK(BM_ProjectListRefreshCold)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CataloguePageNewPack(benchmark::State& aState) {
  Bench& bench = Shared();
  if (!bench.mReady) return aState.SkipWithError("the engine did not start");
  VxEngine& engine = *bench.mEngine;
  for (auto _ : aState) {
    if (engine.DrawRandomCatalogue() > 0) return aState.SkipWithError("the draw failed");
    bench.mScreen->Catalogue().ShowAlbum(0);
    bench.mScreen->repaint();
  }
  if (engine.GetCatalogueSize() != 100) aState.SkipWithError("the pack does not hold 100 albums");
}
BENCHMARK(BM_CataloguePageNewPack)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
