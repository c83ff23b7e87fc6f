// A list of ten thousand project songs: building the rows and showing them (the page's refill), and
// scrolling one page. Goal: a list of 10,000 rows opens in under 100 ms. Report the medians:
//   VxListViews_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "VxSongListRows.h"

namespace {

constexpr int kRows = 10000;

std::vector<VxRowRecord> SongRows() {
  static const QImage cover = [] {
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 160));
    return image;
  }();
  std::vector<VxRowRecord> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back({{"cover", cover},
                    {"song_type", "resources/type_tuvora.png"},
                    {"artist", QStringLiteral("Artist %1").arg(i)},
                    {"title", QStringLiteral("Song number %1").arg(i)},
                    {"genre", "Ambient"},
                    {"length", "03:07"},
                    {"bpm", "120"},
                    {"status", "resources/status_ok.png"}});
  }
  return rows;
}

// Builds the rows, hands them to a shown list and paints it.
void OpenTenThousandRows(benchmark::State& aState) {
  VxProjectSongList list;
  list.resize(900, 600);
  list.show();
  QApplication::processEvents();
  for (auto _ : aState) {
    list.SetRows(SongRows());
    list.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(OpenTenThousandRows)->Unit(benchmark::kMillisecond);

// Moves a list of ten thousand rows by one page and paints it.
void ScrollOnePage(benchmark::State& aState) {
  VxProjectSongList list;
  list.resize(900, 600);
  list.show();
  list.SetRows(SongRows());
  QApplication::processEvents();
  QScrollBar* bar = list.verticalScrollBar();
  int value = 0;
  for (auto _ : aState) {
    value = value + bar->pageStep() > bar->maximum() ? 0 : value + bar->pageStep();
    bar->setValue(value);
    list.repaint();
  }
}
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
