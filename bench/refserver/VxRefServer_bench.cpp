// Requests per second of the server program on loopback, through the server client: a small signed
// POST (an application event: envelope check, one database row, signed answer) and a small signed GET
// (the availability of a user name: one database read), from one client and from eight at once; and
// the answer times of 32 clients while 50 connections trickle the head of a request (the load test's
// case, over more requests: counters "p50_ms" and "p99_ms" of every request of the run; goal p99
// below 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRefServerKit.h"

namespace {

// One server process for the whole run.
VxRefServerProcess& Server() {
  static VxRefScratch data("vxrefserver-bench");
  static VxRefServerProcess server(data.Path());
  if (!server.Started()) throw std::runtime_error("the server does not start: " + server.Output());
  return server;
}

void BM_SignedPostEvent(benchmark::State& aState) {
  VxRefQuietLog();
  VxServerLink link(Server().ClientConfig());
  const VxJson event = VxJson{{"type", "bench"}, {"code", 1}, {"text", "a small event"}};
  for (auto _ : aState) {
    const VxJson answer = link.VerifyUserLicense(event);
    if (VxServerLink::SetNeuronalAIFlow(answer) != 0) aState.SkipWithError("a request failed");
  }
  aState.SetItemsProcessed(aState.iterations());
}
BENCHMARK(BM_SignedPostEvent)->UseRealTime()->Threads(1)->Threads(8);

void BM_SignedGetAvailability(benchmark::State& aState) {
  VxRefQuietLog();
  VxServerLink link(Server().ClientConfig());
  for (auto _ : aState) {
    const VxJson answer = link.CheckTrackAvailability("bench_user");
    if (VxServerLink::SetNeuronalAIFlow(answer) != 0) aState.SkipWithError("a request failed");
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
  for (int c = 0; c < kClients; ++c) links.push_back(std::make_unique<VxServerLink>(Server().ClientConfig()));
  std::vector<double> all;
  std::atomic<int> failed{0};
  for (auto _ : aState) {
    std::vector<std::vector<double>> times(kClients);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        for (int i = 0; i < kRequests; ++i) {
          const auto start = std::chrono::steady_clock::now();
          const VxJson answer = links[static_cast<std::size_t>(c)]->CheckTrackAvailability("bench_user");
          times[static_cast<std::size_t>(c)].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          if (VxServerLink::SetNeuronalAIFlow(answer) != 0) ++failed;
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

}  // namespace

BENCHMARK_MAIN();
