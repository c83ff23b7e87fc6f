// The community's read endpoints on a server of 10,000 members and 100,000 songs (VxRefLargeCommunity.h),
// through the server client: every song list a member can ask for (the own chart, the suggested songs,
// also of a member who follows the 300 busiest uploaders, the newest, the most liked, an artist's songs,
// the charts, a song's remixes), the share check, the artist lists, the activity, the notifications
// and the comments of a much-discussed song ("median_ms" and "p90_ms"; goal: every one below 20 ms and
// 30 ms), and the answer times of another client while one member pages through their own chart
// without pause ("p90_alone_ms", "p90_beside_pager_ms": the 90th percentile of that client's answers
// alone and beside the pager).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRefLargeCommunity.h"
#include "VxToolbox.h"

namespace {

// The readers, each signed in on a client of their own.
struct Readers {
  std::vector<std::unique_ptr<VxServerLink>> mLinks;
  std::string mError;
};

Readers& SignedInReaders() {
  static Readers readers = [] {
    Readers r;
    VxBenchCommunity& community = VxBenchSharedCommunity();
    r.mError = community.mError;
    if (!r.mError.empty()) return r;
    for (int reader = 0; reader < VX_BENCH_READERS; ++reader) {
      r.mLinks.push_back(std::make_unique<VxServerLink>(community.mServer->ClientConfig()));
      if (VxServerLink::ResultCode(
              r.mLinks.back()->LogIn(UserIdOfName(VxBenchReaderName(reader)), VX_BENCH_PASSWORD)) != 0) {
        r.mError = "a reader cannot sign in";
      }
    }
    return r;
  }();
  return readers;
}

double Percentile(std::vector<double> aValues, int aPercent) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[std::min(aValues.size() - 1, aValues.size() * static_cast<std::size_t>(aPercent) / 100)];
}

// Answer times of one request of a reader, repeated: the median in "median_ms", the rows of the answer
// in "rows".
void MeasureRequests(benchmark::State& aState, const std::function<VxJson(VxServerLink&)>& aRequest, int aReader = 0) {
  VxRefQuietLog();
  Readers& readers = SignedInReaders();
  if (!readers.mError.empty()) {
    aState.SkipWithError(readers.mError.c_str());
    return;
  }
  std::vector<double> times;
  std::size_t rows = 0;
  for (auto _ : aState) {
    const auto start = std::chrono::steady_clock::now();
    const VxJson answer = aRequest(*readers.mLinks[static_cast<std::size_t>(aReader)]);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
    rows = answer.contains("result") ? answer["result"].size() : 0;
  }
  aState.counters["median_ms"] = Percentile(times, 50);
  aState.counters["p90_ms"] = Percentile(times, 90);
  aState.counters["rows"] = static_cast<double>(rows);
  aState.counters["fill_s"] = VxBenchSharedCommunity().mFillSeconds;
}

VxJson ListKey(int aKind, int aFilter, int aGenre = VX_GENRE_ALL, int aSongType = 0, std::int64_t aSongId = 0,
               std::int64_t aUser = 0) {
  return VxJson{{"listType", aKind},     {"filterType", aFilter},   {"genre", aGenre},
                {"songType", aSongType}, {"songUploadID", aSongId}, {"userID", aUser}};
}

// The song lists, named by what the member sees.
struct ListCase {
  const char* mName;
  VxJson mKey;
  int mReader = 0;  // who asks
};

std::vector<ListCase> ListCases() {
  const std::int64_t heavyUploader = UserIdOfName(VxBenchReaderName(0));
  const std::int64_t otherArtist = UserIdOfName(VxBenchReaderName(3));
  constexpr int kBusiest = VX_BENCH_READER_OF_THE_BUSIEST;
  return {
      {"OwnChartDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES)},
      {"OwnChartRemixes", ListKey(VX_LIST_REMIXES, VX_FILTER_CHART_OWN_REMIXES)},
      {"OwnChartGenre", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES, 12)},
      {"OwnChartOfLightMember", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES), VX_BENCH_LIGHT_READER},
      {"OwnChartRemixesOfLightMember", ListKey(VX_LIST_REMIXES, VX_FILTER_CHART_OWN_REMIXES), VX_BENCH_LIGHT_READER},
      {"SuggestedOfLightMember", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED), VX_BENCH_LIGHT_READER},
      {"SuggestedOfFollowerOfTheBusiest", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED), kBusiest},
      {"SuggestedRemixesOfFollowerOfTheBusiest", ListKey(VX_LIST_REMIXES, VX_FILTER_SUGGESTED), kBusiest},
      {"SuggestedGenreOfFollowerOfTheBusiest", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED, 12), kBusiest},
      {"SuggestedDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED)},
      {"SuggestedRemixes", ListKey(VX_LIST_REMIXES, VX_FILTER_SUGGESTED)},
      {"SuggestedGenre", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED, 12)},
      {"LatestDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_LATEST)},
      {"LatestGenre", ListKey(VX_LIST_REMIXES, VX_FILTER_LATEST, 33)},
      {"MostLiked", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_MOST_LIKED)},
      {"MostLikedGenre", ListKey(VX_LIST_REMIXES, VX_FILTER_MOST_LIKED, 33)},
      {"UserSongs", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_USER_SONGS, VX_GENRE_ALL, 0, 0, heavyUploader)},
      {"ArtistDiscoveries", ListKey(VX_LIST_ARTIST_DISCOVERIES, VX_FILTER_USER_SONGS, VX_GENRE_ALL, 0, 0, otherArtist)},
      {"ArtistRemixes", ListKey(VX_LIST_ARTIST_REMIXES, VX_FILTER_USER_SONGS, VX_GENRE_ALL, 0, 0, heavyUploader)},
      {"SelectedSong", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SELECTED_SONG, VX_GENRE_ALL, 1, 4242)},
      {"SongRemixes", ListKey(VX_LIST_DISCOVERY_REMIXES, VX_FILTER_SONG_REMIXES, VX_GENRE_ALL, 1, 1)},
      {"ChartDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_DISCOVERIES)},
      {"ChartRemixes", ListKey(VX_LIST_REMIXES, VX_FILTER_CHART_REMIXES)},
      {"ChartGenre", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_DISCOVERIES, 12)},
  };
}

// The other reads, each by its name.
struct ReadCase {
  const char* mName;
  std::function<VxJson(VxServerLink&)> mRequest;
};

std::vector<ReadCase> ReadCases() {
  return {
      {"ShareCheckShared",
       [](VxServerLink& l) {
         return l.CheckCommunitySong(VxJson{{"song_id", 100000 + 4242}});
       }},
      {"ShareCheckNew",
       [](VxServerLink& l) {
         return l.CheckCommunitySong(VxJson{{"song_id", 999999}});
       }},
      {"ArtistsSuggested", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_SUGGESTED, 0); }},
      {"ArtistsNewest", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_NEWEST, 0); }},
      {"ArtistsTop", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_TOP, 0); }},
      {"ArtistsPopular", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_POPULAR, 0); }},
      {"ArtistOne", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_ONE_ARTIST, VxBenchMemberId(5000)); }},
      {"Activity", [](VxServerLink& l) { return l.FetchActivity(0); }},
      {"Notifications", [](VxServerLink& l) { return l.FetchNotifications(0); }},
      {"Comments", [](VxServerLink& l) { return l.FetchComments(1, VX_BENCH_DISCUSSED_DISCOVERY); }},
      {"SongInfo", [](VxServerLink& l) { return l.FetchSongInfo(1, 4242); }},
  };
}

// The cost of a write at this size: a play of a song the member has not played yet (the play, the
// song's counter and score with every index that holds them, the uploader's score), each iteration
// another song ("median_ms").
void BM_WritePlay(benchmark::State& aState) {
  static std::int64_t next = 1;
  MeasureRequests(aState, [](VxServerLink& l) {
    return l.SendCommunityEvent(VxJson{{"event", VX_COMMUNITY_EVENT_PLAYED}, {"song_type", 1}, {"id", next++}});
  });
}

// One iteration: 300 song-information requests of the second reader, alone and while a member of few
// songs fetches their own chart without pause.
void BM_AnswersBesideChartPager(benchmark::State& aState) {
  VxRefQuietLog();
  Readers& readers = SignedInReaders();
  if (!readers.mError.empty()) {
    aState.SkipWithError(readers.mError.c_str());
    return;
  }
  VxServerLink& pager = *readers.mLinks[VX_BENCH_LIGHT_READER];
  VxServerLink& other = *readers.mLinks[1];
  const auto run = [&](std::vector<double>& aTimes) {
    for (int i = 0; i < 300; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const VxJson answer = other.FetchSongInfo(2, 1 + i);
      aTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
    }
  };
  std::vector<double> alone;
  std::vector<double> beside;
  int pages = 0;
  for (auto _ : aState) {
    run(alone);
    std::atomic<bool> stop{false};
    std::thread paging([&] {
      while (!stop) {
        pager.FetchCommunityList(ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES));
        ++pages;
      }
    });
    run(beside);
    stop = true;
    paging.join();
  }
  aState.counters["p90_alone_ms"] = Percentile(alone, 90);
  aState.counters["p90_beside_pager_ms"] = Percentile(beside, 90);
  aState.counters["pages"] = pages;
}

}  // namespace

int main(int argc, char** argv) {
  for (const ListCase& c : ListCases()) {
    benchmark::RegisterBenchmark((std::string("BM_List/") + c.mName).c_str(),
                                 [key = c.mKey, reader = c.mReader](benchmark::State& s) {
                                   MeasureRequests(
                                       s, [&key](VxServerLink& l) { return l.FetchCommunityList(key); }, reader);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
  }
  for (const ReadCase& c : ReadCases()) {
    benchmark::RegisterBenchmark((std::string("BM_Read/") + c.mName).c_str(),
                                 [request = c.mRequest](benchmark::State& s) { MeasureRequests(s, request); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
  }
  benchmark::RegisterBenchmark("BM_WritePlay", BM_WritePlay)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(100);
  benchmark::RegisterBenchmark("BM_AnswersBesideChartPager", BM_AnswersBesideChartPager)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
