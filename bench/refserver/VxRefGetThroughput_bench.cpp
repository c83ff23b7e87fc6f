// Signed GETs per second of the server program against a bare HTTP echo of the same HTTP library, in
// the same run: 32 clients, each on a kept-alive connection of its own, send the same signed GET (the
// availability of a user name: the signature check, a session-free database read, a signed answer)
// as fast as the answers come, for a second per round; the rounds alternate between the server and
// the echo. Both run on the first 1, 2, 4 and 8 processors only (the benchmark's argument), the
// server as its own process, the echo on threads of this one; the clients run on any processor.
// Counters: "server_per_s" and "echo_per_s" (medians of the rounds), their "ratio" (goal: at least
// 0.7 at 32 clients, and the server's figure growing with the processors), and the machine's load
// average over the last minute before and after ("load_before", "load_after").
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "VxLog.h"
#include "VxRefServerKit.h"

namespace {

constexpr int kClients = 32;
constexpr int kRounds = 5;
constexpr auto kRoundLength = std::chrono::milliseconds(1000);

// The bare echo: the HTTP library's own server with a worker for each client, answering every GET
// with its path.
class EchoServer {
 public:
  explicit EchoServer(const cpu_set_t& aProcessors) {
    mServer.new_task_queue = [] { return new httplib::ThreadPool(kClients + 4); };
    mServer.set_tcp_nodelay(true);
    mServer.Get(".*", [](const httplib::Request& aReq, httplib::Response& aRes) {
      aRes.set_content(aReq.path, "application/json");
    });
    mPort = mServer.bind_to_any_port("127.0.0.1");
    // The workers are made by the listening thread and take its processors.
    mThread = std::thread([this, aProcessors] {
      sched_setaffinity(0, sizeof aProcessors, &aProcessors);
      mServer.listen_after_bind();
    });
    while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~EchoServer() {
    mServer.stop();
    mThread.join();
  }
  int Port() const { return mPort; }

 private:
  httplib::Server mServer;
  int mPort = 0;
  std::thread mThread;
};

// Answers per second of kClients clients that send aPath to the port for one round.
double RequestsPerSecond(int aPort, const std::string& aPath, std::atomic<int>& aFailed) {
  std::vector<std::thread> clients;
  clients.reserve(kClients);
  std::vector<long> answered(kClients, 0);
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", aPort);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      while (!go) std::this_thread::yield();
      while (!stop) {
        const auto result = client.Get(aPath);
        if (!result || result->status != 200) {
          ++aFailed;
          continue;
        }
        ++answered[static_cast<std::size_t>(c)];
      }
    });
  }
  const auto start = std::chrono::steady_clock::now();
  go = true;
  std::this_thread::sleep_for(kRoundLength);
  stop = true;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (auto& t : clients) t.join();
  long total = 0;
  for (const long n : answered) total += n;
  return static_cast<double>(total) / seconds;
}

double Median(std::vector<double> aValues) {
  std::sort(aValues.begin(), aValues.end());
  return aValues.empty() ? 0 : aValues[aValues.size() / 2];
}

void BM_SignedGetAgainstEcho(benchmark::State& aState) {
  VxRefQuietLog();
  const int processors = static_cast<int>(aState.range(0));
  const cpu_set_t set = VxRefProcessors(0, processors);
  VxRefScratch data("vxrefserver-throughput");
  VxRefServerProcess server(data.Path());
  if (!server.Started()) {
    aState.SkipWithError("the server does not start");
    return;
  }
  VxRefPinProcess(server.Pid(), set);
  EchoServer echo(set);
  // The request text is checked, never remembered: one signed path serves every request.
  const std::string path = VxRefSignedGetPath("/api/users/availability", {"bench_user"});
  const double loadBefore = VxRefLoadAverage();
  std::vector<double> serverRates;
  std::vector<double> echoRates;
  std::atomic<int> failed{0};
  for (auto _ : aState) {
    for (int r = 0; r < kRounds; ++r) {
      serverRates.push_back(RequestsPerSecond(server.Port(), path, failed));
      echoRates.push_back(RequestsPerSecond(echo.Port(), path, failed));
    }
  }
  if (failed > 0) aState.SkipWithError("a request failed");
  aState.counters["server_per_s"] = Median(serverRates);
  aState.counters["echo_per_s"] = Median(echoRates);
  aState.counters["ratio"] = Median(echoRates) > 0 ? Median(serverRates) / Median(echoRates) : 0;
  aState.counters["load_before"] = loadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}
BENCHMARK(BM_SignedGetAgainstEcho)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
