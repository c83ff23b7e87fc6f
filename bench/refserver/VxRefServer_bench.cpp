// Requests per second of the server program on loopback, through the server client: a small signed
// POST (an application event: envelope check, one database row, signed answer) and a small signed GET
// (the availability of a user name: one database read), from one client and from eight at once; and
// the answer times of 32 clients while 50 connections trickle the head of a request (the load test's
// case, over more requests: counters "p50_ms" and "p99_ms" of every request of the run; goal p99
// below 100 ms); the answer times of 32 signed-in clients alone and while another address holds 50
// connections that trickle a body and 600 idle ones (rounds of both in one run: "p99_alone_ms" and
// "p99_attacked_ms", the medians of the rounds' p99, and their "ratio"; goal: no error, p99 below
// 100 ms); and the community's charts on a server of 1,000 members and 10,000 songs: one
// 200-row chart half, a genre's chart half and the artists' Top list ("median_ms"; goal for a 200-row
// chart: below 20 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRandom.h"
#include "VxRefDatabase.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

// One server process for the whole run.
VxRefScratch& ServerFolder() {
  static VxRefScratch data("vxrefserver-bench");
  return data;
}

VxRefServerProcess& Server() {
  static VxRefServerProcess server(ServerFolder().Path());
  if (!server.Started()) throw std::runtime_error("the server does not start: " + server.Output());
  return server;
}

void BM_SignedPostEvent(benchmark::State& aState) {
  VxRefQuietLog();
  VxServerLink link(Server().ClientConfig());
  const VxJson event = VxJson{{"type", "bench"}, {"code", 1}, {"text", "a small event"}};
  for (auto _ : aState) {
    const VxJson answer = link.SendAppEvent(event);
    if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
  }
  aState.SetItemsProcessed(aState.iterations());
}
BENCHMARK(BM_SignedPostEvent)->UseRealTime()->Threads(1)->Threads(8);

void BM_SignedGetAvailability(benchmark::State& aState) {
  VxRefQuietLog();
  VxServerLink link(Server().ClientConfig());
  for (auto _ : aState) {
    const VxJson answer = link.CheckNameAvailable("bench_user");
    if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
  }
  aState.SetItemsProcessed(aState.iterations());
}
BENCHMARK(BM_SignedGetAvailability)->UseRealTime()->Threads(1)->Threads(8);

// One iteration: 32 clients, each on its own connection in a thread of its own, send 500 requests
// each, beside 50 slow connections held open all along.
void BM_ThirtyTwoClientsBesideSlowConnections(benchmark::State& aState) {
  VxRefQuietLog();
  constexpr int kClients = 32;
  constexpr int kRequests = 500;
  VxRefSlowClients slow(Server().Port(), 50, std::chrono::milliseconds(1000));
  std::vector<std::unique_ptr<VxServerLink>> links;
  links.reserve(kClients);
  for (int c = 0; c < kClients; ++c) links.push_back(std::make_unique<VxServerLink>(Server().ClientConfig()));
  std::vector<double> all;
  std::atomic<int> failed{0};
  for (auto _ : aState) {
    std::vector<std::vector<double>> times(kClients);
    std::vector<std::thread> threads;
    threads.reserve(kClients);
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        for (int i = 0; i < kRequests; ++i) {
          const auto start = std::chrono::steady_clock::now();
          const VxJson answer = links[static_cast<std::size_t>(c)]->CheckNameAvailable("bench_user");
          times[static_cast<std::size_t>(c)].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          if (VxServerLink::ResultCode(answer) != 0) ++failed;
        }
      });
    }
    for (auto& t : threads) t.join();
    for (const auto& mine : times) all.insert(all.end(), mine.begin(), mine.end());
  }
  if (failed > 0) aState.SkipWithError("a request failed");
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    aState.counters["p50_ms"] = all[all.size() / 2];
    aState.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  aState.SetItemsProcessed(aState.iterations() * kClients * kRequests);
}
BENCHMARK(BM_ThirtyTwoClientsBesideSlowConnections)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One round: every client sends 500 requests of the load test's mix (a name's availability, an
// application event, the news, seeds); the answer time of each request, and the failures.
struct SignedRound {
  std::vector<double> mMilliseconds;
  int mFailed = 0;
};

SignedRound RunSignedRound(const std::vector<std::unique_ptr<VxServerLink>>& aLinks) {
  constexpr int kRequests = 500;
  std::vector<std::vector<double>> times(aLinks.size());
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (std::size_t c = 0; c < aLinks.size(); ++c) {
    threads.emplace_back([&, c] {
      VxServerLink& link = *aLinks[c];
      for (int i = 0; i < kRequests; ++i) {
        const auto start = std::chrono::steady_clock::now();
        VxJson answer;
        switch (i % 4) {
          case 0:
            answer = link.CheckNameAvailable("bench_signed_0");
            break;
          case 1:
            answer = link.SendAppEvent(VxJson{{"type", "bench"}, {"code", i}, {"text", "signed client"}});
            break;
          case 2:
            answer = link.FetchArticles(0, "EN");
            break;
          default:
            answer = link.RequestSeeds(VxJson::array({std::to_string(1000 * static_cast<int>(c) + i), 2}));
            break;
        }
        times[c].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (VxServerLink::ResultCode(answer) != 0) ++failed;
      }
    });
  }
  for (auto& t : threads) t.join();
  SignedRound round;
  round.mFailed = failed;
  for (const auto& mine : times) round.mMilliseconds.insert(round.mMilliseconds.end(), mine.begin(), mine.end());
  return round;
}

double P99(std::vector<double> aValues) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[std::min(aValues.size() - 1, aValues.size() * 99 / 100)];
}

double Median(std::vector<double> aValues) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[aValues.size() / 2];
}

// One iteration: a round of 32 signed-in clients x 500 requests alone, then one while the address
// 127.0.0.2 holds 50 connections that trickle a body (a byte every 125 ms) and 600 idle connections.
void BM_SignedClientsBesideSlowBodiesAndIdleConnections(benchmark::State& aState) {
  VxRefQuietLog();
  constexpr int kClients = 32;
  constexpr int kAccounts = 8;
  const VxServerLinkConfig config = Server().ClientConfig();
  {
    VxServerLink signUp(config);
    for (int a = 0; a < kAccounts; ++a) {
      const std::string name = "bench_signed_" + std::to_string(a);
      VxRefRegisterAndSignIn(signUp, ServerFolder().Path() + "/" + VX_REF_MAILDROP_DIR, name, name + "@example.org",
                             "pw");
    }
  }
  std::vector<std::unique_ptr<VxServerLink>> links;
  for (int c = 0; c < kClients; ++c) {
    links.push_back(std::make_unique<VxServerLink>(config));
    if (VxServerLink::ResultCode(
            links.back()->LogIn(UserIdOfName("bench_signed_" + std::to_string(c % kAccounts)), "pw")) != 0) {
      aState.SkipWithError("a client cannot sign in");
      return;
    }
  }
  std::vector<double> alone;
  std::vector<double> attacked;
  int failed = 0;
  for (auto _ : aState) {
    const SignedRound quiet = RunSignedRound(links);
    alone.push_back(P99(quiet.mMilliseconds));
    failed += quiet.mFailed;
    VxRefSlowClients slow(Server().Port(), 50, std::chrono::milliseconds(125), VxRefSlowPart::Body, "127.0.0.2");
    VxRefIdleClients idle(Server().Port(), 600, "127.0.0.2");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SignedRound loud = RunSignedRound(links);
    attacked.push_back(P99(loud.mMilliseconds));
    failed += loud.mFailed;
  }
  if (failed > 0) aState.SkipWithError("a request failed");
  aState.counters["p99_alone_ms"] = Median(alone);
  aState.counters["p99_attacked_ms"] = Median(attacked);
  aState.counters["ratio"] = Median(alone) > 0 ? Median(attacked) / Median(alone) : 0;
  aState.counters["failed"] = failed;
  aState.SetItemsProcessed(aState.iterations() * 2 * kClients * 500);
}
BENCHMARK(BM_SignedClientsBesideSlowBodiesAndIdleConnections)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A data folder with 1,000 members and 10,000 songs (6,000 discoveries, 4,000 remixes; one in twenty
// unlisted) of every genre, with skewed counters, written straight into the database (the charts read
// rows only, so the songs have no files).
std::string FillCommunity(const std::string& aFolder) {
  constexpr int kMembers = 1000;
  constexpr int kSongs = 10000;
  VxRefDatabase db;
  std::string error;
  if (!db.Open(aFolder + "/" + VX_REF_DATABASE_FILE, error)) return error;
  VxPcg64 random(2024);
  const auto skewed = [&](std::int64_t aHigh) {
    const double r = random.Random();
    return static_cast<std::int64_t>(r * r * r * static_cast<double>(aHigh));
  };
  auto lock = db.Lock();
  VxRefTransaction transaction(db);
  for (int m = 1; m <= kMembers; ++m) {
    VxRefStatement add(
        db,
        "INSERT INTO users (id, username, email, email_key, password_hash, password_salt, password_rounds, "
        "display_name, avatar, register_time, followers) VALUES (?1, ?2, ?3, ?3, X'', X'', 0, ?4, "
        "'1,DEF,1,10,20,30,Me', ?5, ?6)");
    const std::string name = "member_" + std::to_string(m);
    add.Bind(1, m).Bind(2, name).Bind(3, name + "@members.invalid").Bind(4, "Member " + std::to_string(m));
    add.Bind(5, 1'600'000'000 + m * 3600).Bind(6, skewed(500)).Run();
  }
  for (int i = 0; i < kSongs; ++i) {
    const int type = i < 6000 ? 1 : 2;
    const int id = type == 1 ? i + 1 : i - 5999;
    VxRefStatement add(db,
                       "INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, "
                       "origin_remix_id, artist, title, cover, description, genre, remix_level, songfile, upload_time, "
                       "plays, likes, comments, remixes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, 0, ?8, ?9, "
                       "'1,98,4,70,6,30,5,5,5,F,1,51,71,0,5,F,1,56,71,70', 'A song of the benchmark.', ?10, 20, ?11, "
                       "?12, ?13, ?14, ?15, ?16)");
    add.Bind(1, type)
        .Bind(2, id)
        .Bind(3, 1 + skewed(kMembers - 1))
        .Bind(4, 1000 + i)
        .Bind(5, random.Integers(0, 20) ? 1 : 0);
    add.Bind(6, type == 2 ? 1 : 0).Bind(7, type == 2 ? 1 + skewed(5999) : 0);
    add.Bind(8, "Artist " + std::to_string(i % 700)).Bind(9, "Song " + std::to_string(i));
    add.Bind(10, random.Integers(1, 78, true))
        .Bind(11, std::string(type == 1 ? "discovery_" : "remix_") + std::to_string(id));
    add.Bind(12, 1'650'000'000 + i * 600)
        .Bind(13, skewed(2000))
        .Bind(14, skewed(300))
        .Bind(15, skewed(40))
        .Bind(16, skewed(20))
        .Run();
  }
  db.Exec(
      "UPDATE users SET score = (SELECT COALESCE(SUM(score), 0) FROM songs WHERE user_id = users.id AND listed = 1), "
      "discoveries = (SELECT COUNT(*) FROM songs WHERE user_id = users.id AND listed = 1 AND type = 1), "
      "remixes = (SELECT COUNT(*) FROM songs WHERE user_id = users.id AND listed = 1 AND type = 2)");
  transaction.Commit();
  return "";
}

// One server process on the filled community, and a member signed in.
struct Community {
  std::unique_ptr<VxRefScratch> mData;
  std::unique_ptr<VxRefServerProcess> mServer;
  std::unique_ptr<VxServerLink> mLink;
  std::string mError;
};

Community& FilledCommunity() {
  static Community community = [] {
    Community c;
    c.mData = std::make_unique<VxRefScratch>("vxrefserver-community");
    c.mError = FillCommunity(c.mData->Path());
    if (!c.mError.empty()) return c;
    c.mServer = std::make_unique<VxRefServerProcess>(c.mData->Path());
    if (!c.mServer->Started()) {
      c.mError = "the server does not start";
      return c;
    }
    c.mLink = std::make_unique<VxServerLink>(c.mServer->ClientConfig());
    const std::string mail = c.mData->Path() + "/" + VX_REF_MAILDROP_DIR;
    if (VxRefRegisterAndSignIn(*c.mLink, mail, "chart_reader", "chart@example.org", "pw") != 0) c.mError = "no sign-in";
    return c;
  }();
  return community;
}

// Answer times of one request, repeated; the median in "median_ms", the rows in "rows".
void MeasureRequests(benchmark::State& aState, const std::function<VxJson(VxServerLink&)>& aRequest) {
  VxRefQuietLog();
  Community& community = FilledCommunity();
  if (!community.mError.empty()) {
    aState.SkipWithError(community.mError.c_str());
    return;
  }
  std::vector<double> times;
  std::size_t rows = 0;
  for (auto _ : aState) {
    const auto start = std::chrono::steady_clock::now();
    const VxJson answer = aRequest(*community.mLink);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
    rows = answer.value("result", VxJson::array()).size();
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) aState.counters["median_ms"] = times[times.size() / 2];
  aState.counters["rows"] = static_cast<double>(rows);
}

VxJson ListKey(int aKind, int aFilter, int aGenre) {
  return VxJson{{"listType", aKind}, {"filterType", aFilter}, {"genre", aGenre},
                {"songType", 0},     {"songUploadID", 0},     {"userID", 0}};
}

void BM_ChartHalfOf200Rows(benchmark::State& aState) {
  MeasureRequests(aState, [](VxServerLink& aLink) { return aLink.FetchCommunityList(ListKey(1, 8, -1)); });
}
BENCHMARK(BM_ChartHalfOf200Rows)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GenreChartHalf(benchmark::State& aState) {
  MeasureRequests(aState, [](VxServerLink& aLink) { return aLink.FetchCommunityList(ListKey(2, 9, 17)); });
}
BENCHMARK(BM_GenreChartHalf)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_LatestDiscoveries(benchmark::State& aState) {
  MeasureRequests(aState, [](VxServerLink& aLink) { return aLink.FetchCommunityList(ListKey(1, 2, -1)); });
}
BENCHMARK(BM_LatestDiscoveries)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_TopArtists(benchmark::State& aState) {
  MeasureRequests(aState, [](VxServerLink& aLink) { return aLink.FetchArtists(3, 0); });
}
BENCHMARK(BM_TopArtists)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
