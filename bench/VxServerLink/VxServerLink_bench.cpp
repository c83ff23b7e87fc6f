// Signing a 1 MB request payload and checking a 1 MB answer (read, check text, SHA-256, compare).
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

#include "VxServerWire.h"

namespace {

constexpr const char* kSigning = "tuvora-local-sig!";
constexpr const char* kCheck = "TuvoraCheck1";
constexpr std::size_t kSize = 1 << 20;

// About 1 MB of answer data shaped like the large answers: per-track note events of a rendering and
// a community song list with texts.
VxJson LargeData() {
  std::mt19937 rng(7);
  VxJson data = VxJson::object();
  data["status"] = 0;
  data["t"] = VxJson::array();
  data["render"] = VxJson::array();
  data["result"] = VxJson::array();
  std::size_t size = 0;
  int track = 0;
  while (size < kSize) {
    VxJson events = VxJson::array();
    for (int i = 0; i < 2000; ++i) {
      events.push_back(VxJson::array({static_cast<int>(rng() % 400000), static_cast<int>(rng() % 2),
                                      36 + static_cast<int>(rng() % 60), static_cast<int>(rng() % 128)}));
    }
    data["t"].push_back(track++);
    data["render"].push_back(std::move(events));
    for (int i = 0; i < 100; ++i) {
      VxJson song = VxJson::object();
      song["upload_id"] = rng();
      song["title"] = "Night Drive \u00e9 " + std::to_string(rng());
      song["artist"] = "The Quiet Ones";
      song["score"] = (rng() % 100000) / 100.0;
      song["listed"] = true;
      song["origin"] = nullptr;
      data["result"].push_back(std::move(song));
    }
    size = JsonPayloadText(data).size();
  }
  return data;
}

const VxJson& Data() {
  static const VxJson data = LargeData();
  return data;
}

const std::string kRequest = std::string("AbCdEfGhIjKlMnOp") + "0123456789abcdef";

// What the client does with an answer body: read it into the tree, write the check text anew,
// digest, compare; the tree is released at the end.
void ReceiveAnswer(const std::string& aBody, bool aGet) {
  if (!WireCheckAnswer(aBody, aGet, kCheck, kRequest)) throw std::runtime_error("check failed");
}

// What the client does with a request: the payload text written into its one payload buffer (kept
// from request to request) and signed on the way.
std::string Sign(const VxJson& aFields) {
  static std::string payload;
  return WireWriteSignedPayload(kSigning, aFields, payload);
}

// Signing a 1 MB request: its payload text and signature.
void BM_SignPayload1MB(benchmark::State& state) {
  const VxJson& fields = Data();
  benchmark::DoNotOptimize(Sign(fields));
  for (auto _ : state) benchmark::DoNotOptimize(Sign(fields));
}

// The check of a 1 MB answer already read: check text, SHA-256, comparison.
void BM_CheckPost1MB(benchmark::State& state) {
  const VxJson& data = Data();
  const std::string expected = WirePostAnswerDigest(kCheck, kRequest, data);
  for (auto _ : state) {
    if (WirePostAnswerDigest(kCheck, kRequest, data) != expected) state.SkipWithError("check failed");
  }
}

void BM_CheckGet1MB(benchmark::State& state) {
  const VxJson& data = Data();
  const std::string expected = WireGetAnswerDigest(kCheck, kRequest, data);
  for (auto _ : state) {
    if (WireGetAnswerDigest(kCheck, kRequest, data) != expected) state.SkipWithError("check failed");
  }
}

// Signing a 1 MB request and checking a 1 MB answer.
void BM_SignAndCheck1MB(benchmark::State& state) {
  const VxJson& data = Data();
  const std::string expected = WirePostAnswerDigest(kCheck, kRequest, data);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sign(data));
    if (WirePostAnswerDigest(kCheck, kRequest, data) != expected) state.SkipWithError("check failed");
  }
}

// A server signing a 1 MB answer: the answer body with its digest.
void BM_AnswerBodyPost1MB(benchmark::State& state) {
  const VxJson& data = Data();
  for (auto _ : state) benchmark::DoNotOptimize(WireAnswerBody(false, kCheck, kRequest, data));
}

void BM_AnswerBodyGet1MB(benchmark::State& state) {
  const VxJson& data = Data();
  for (auto _ : state) benchmark::DoNotOptimize(WireAnswerBody(true, kCheck, kRequest, data));
}

// The whole receipt of a 1 MB answer body: reading it into the tree, the check, releasing the tree.
void BM_ReceivePost1MB(benchmark::State& state) {
  const std::string body = WireAnswerBody(false, kCheck, kRequest, Data());
  ReceiveAnswer(body, false);
  for (auto _ : state) ReceiveAnswer(body, false);
}

void BM_ReceiveGet1MB(benchmark::State& state) {
  const std::string body = WireAnswerBody(true, kCheck, kRequest, Data());
  ReceiveAnswer(body, true);
  for (auto _ : state) ReceiveAnswer(body, true);
}

// The same body read by the system's general JSON reader, for comparison.
void BM_ReadWithSystemReader1MB(benchmark::State& state) {
  const std::string body = WireAnswerBody(false, kCheck, kRequest, Data());
  for (auto _ : state) benchmark::DoNotOptimize(ParseJsonText(body).size());
}

}  // namespace

BENCHMARK(BM_SignPayload1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckPost1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckGet1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SignAndCheck1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnswerBodyPost1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnswerBodyGet1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReceivePost1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReceiveGet1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadWithSystemReader1MB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
