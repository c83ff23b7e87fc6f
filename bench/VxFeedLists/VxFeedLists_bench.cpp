// Community lists of 200 rows whose covers come from the community hub's cache and whose avatars were
// drawn once: building the rows from the server records and showing them (a page's refill), for the
// activity list (avatar and cover per row) and the chart. Goal: under 100 ms. Report the medians:
//   VxFeedLists_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include <QApplication>

#include "VxFeedLists.h"
#include "VxFeedTestKit.h"

namespace {

using namespace vxfeedtest;

constexpr int kRows = 200;

// The media set, the hub with every cover of the records composed into its cache, and the avatar
// builder: made once for every benchmark.
struct Caches {
  Caches() {
    mShelf = std::make_shared<VxMediaShelf>();
    mShelf->SetFolder(VX_MEDIA_SET);
    if (mShelf->OpenLibraries() != 0) throw std::runtime_error("the media set cannot be opened: " VX_MEDIA_SET);
    mHub.SetMediaShelf(mShelf);
    mAvatars.Prepare(mShelf);
    mPictures = std::make_unique<VxFeedPictures>(HubPictures(mHub, mAvatars, *mShelf));
    std::vector<VxJson> activity;
    std::vector<VxJson> chart;
    for (int i = 0; i < kRows; ++i) {
      activity.push_back(ActivityRecord(i, CoverText(*mShelf, i % 25)));
      chart.push_back(
          SongRecord(i, i % 2 == 0 ? VX_SONG_KIND_DISCOVERY : VX_SONG_KIND_REMIX, CoverText(*mShelf, i % 25)));
    }
    mActivity = Records(activity);
    mChart = Records(chart);
    VxActivityList warmActivity;
    warmActivity.ShowRecords(mActivity, *mPictures);
    VxChartList warmChart;
    warmChart.ShowRecords(mChart, *mPictures);
  }
  std::shared_ptr<VxMediaShelf> mShelf;
  VxCommunityHub mHub;
  VxAvatarMaker mAvatars;
  std::unique_ptr<VxFeedPictures> mPictures;
  VxServerRecordList mActivity;
  VxServerRecordList mChart;
};

Caches& Shared() {
  static Caches caches;
  return caches;
}

template <typename TList>
void ShowTwoHundredRows(benchmark::State& aState, const VxServerRecordList& aRecords) {
  Caches& caches = Shared();
  TList list;
  list.resize(900, 700);
  list.show();
  QApplication::processEvents();
  for (auto _ : aState) {
    list.ShowRecords(aRecords, *caches.mPictures);
    list.repaint();
    QApplication::processEvents();
  }
}

void ActivityOfTwoHundredRows(benchmark::State& aState) {
  ShowTwoHundredRows<VxActivityList>(aState, Shared().mActivity);
}
BENCHMARK(ActivityOfTwoHundredRows)->Unit(benchmark::kMillisecond);

void ChartOfTwoHundredRows(benchmark::State& aState) { ShowTwoHundredRows<VxChartList>(aState, Shared().mChart); }
BENCHMARK(ChartOfTwoHundredRows)->Unit(benchmark::kMillisecond);

// Renewing the ages of 200 shown rows in place (a page shown again).
void RenewTwoHundredRows(benchmark::State& aState) {
  Caches& caches = Shared();
  VxActivityList list;
  list.resize(900, 700);
  list.show();
  list.ShowRecords(caches.mActivity, *caches.mPictures);
  QApplication::processEvents();
  for (auto _ : aState) {
    list.RenewRows(caches.mActivity);
    list.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(RenewTwoHundredRows)->Unit(benchmark::kMillisecond);

}  // namespace
