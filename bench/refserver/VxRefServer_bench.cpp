// Requests per second of the server program on loopback, through the server client: a small signed
// POST (an application event: envelope check, one database row, signed answer) and a small signed GET
// (the availability of a user name: one database read), from one client and from eight at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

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

}  // namespace

BENCHMARK_MAIN();
