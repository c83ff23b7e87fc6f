// Mixed writes on the community of 10,000 members and 100,000 songs (VxRefLargeCommunity.h), through the
// server client, and reads beside them. The writes are plays, likes, comments and shares of small songs
// (70/20/8/2), each by one of 1,280 signed-in members (so that no member reaches a limit of comments or
// shares); the reads are song lists, song information, comments and artist lists of 16 other members.
// - BM_WriteCeiling: 32 clients write as fast as the answers come, for 20 s: "writes_per_s" (the write
//   ceiling; goal at least 1,500), "write_p50_ms", "write_p99_ms" (goal below 100).
// - BM_WritesOfManyClientsAcrossProcesses/N: the same writes from 128 clients against N processes on one
//   port (below).
// - BM_ReadsBesideWrites: 16 clients read as fast as the answers come, alone and then beside the 32
//   writing clients at half the ceiling (each round 20 s): "reads_per_s_alone" and "_beside" and their
//   "read_ratio" (goal at least 0.8), "read_p50_alone_ms" and "_beside" and their "read_p50_ratio" (goal
//   at most 1.5), the writes a second beside the reads ("writes_per_s") and the largest write-ahead log
//   meanwhile ("log_max_mb").
// - BM_ShareOfAMemberWithTenThousandFollowers: one client plays songs without pause while the member
//   that every other member follows shares a song: the share's answer time, its notifications included
//   ("share_ms"), and the longest play answer during the share against the longest before it
//   ("play_max_during_share_ms", "play_max_before_ms"; goal: the share holds other writes for at most
//   20 ms).
// - BM_LogOverLongMixedLoad: writes at half the ceiling beside the 16 readers for VX_BENCH_MINUTES minutes
//   (an environment variable; 10 unless set): the largest write-ahead log ("log_max_mb"; goal below 64)
//   and the reads and writes a second.
// The server runs on the first eight processors, the reading and the writing clients each on half of
// the others, where the machine has at least four more. The machine's load average over the last
// minute is given before and after ("load_before", "load_after"): other work on the machine moves
// every figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRandom.h"
#include "VxRefLargeCommunity.h"
#include "VxToolbox.h"
#include "VxTune.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The server runs on the first eight processors, and the reading and the writing clients each on a
// share of the others, where the machine has enough, so that the clients' own work (writing and
// checking the answers) does not take from one another what is measured.
constexpr int kServerProcessors = 8;
constexpr int kFewestClientProcessors = 4;
constexpr int kWriters = 32;
constexpr int kSessionsPerWriter = 40;  // members each writing client takes turns with
constexpr int kReaders = 16;
constexpr auto kRound = std::chrono::seconds(20);

double Milliseconds(Clock::duration aTime) { return std::chrono::duration<double, std::milli>(aTime).count(); }

double Percentile(std::vector<double> aValues, int aPercent) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[std::min(aValues.size() - 1, aValues.size() * static_cast<std::size_t>(aPercent) / 100)];
}

// The processors beside the server's for the clients (0: the machine has too few to keep them apart).
int ClientProcessors() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return processors >= kServerProcessors + kFewestClientProcessors ? processors - kServerProcessors : 0;
}

// Keeps the calling thread on the reading clients' share of the processors, or on the writing ones'.
void KeepClientApart(bool aReading) {
  const int processors = ClientProcessors();
  if (processors == 0) return;
  const int reading = processors / 2;
  const cpu_set_t set = aReading ? VxRefProcessors(kServerProcessors, reading)
                                 : VxRefProcessors(kServerProcessors + reading, processors - reading);
  sched_setaffinity(0, sizeof set, &set);
}

// The members of the writing and the reading clients, signed in.
struct Clients {
  std::vector<std::vector<std::unique_ptr<VxServerLink>>> mWriters;  // per writing client, its members
  std::vector<std::unique_ptr<VxServerLink>> mReaders;
  std::string mError;
};

Clients& SignedInClients() {
  static Clients clients = [] {
    Clients c;
    VxBenchCommunity& community = VxBenchSharedCommunity();
    c.mError = community.mError;
    if (!c.mError.empty()) return c;
    const VxServerLinkConfig config = community.mServer->ClientConfig();
    std::vector<std::pair<std::unique_ptr<VxServerLink>*, int>> signIns;
    c.mWriters.resize(kWriters);
    for (int w = 0; w < kWriters; ++w) {
      c.mWriters[w].resize(kSessionsPerWriter);
      for (int s = 0; s < kSessionsPerWriter; ++s) signIns.push_back({&c.mWriters[w][s], 100 + w * 100 + s});
    }
    c.mReaders.resize(kReaders);
    for (int r = 0; r < kReaders; ++r) signIns.push_back({&c.mReaders[r], 6000 + r});
    // A few at once: the server hashes two passwords at a time.
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    workers.reserve(4);
    for (int t = 0; t < 4; ++t) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < signIns.size(); i = next++) {
          auto link = std::make_unique<VxServerLink>(config);
          if (VxServerLink::ResultCode(link->LogIn(VxBenchMemberId(signIns[i].second), VX_BENCH_PASSWORD)) != 0)
            ++failed;
          *signIns[i].first = std::move(link);
        }
      });
    }
    for (auto& t : workers) t.join();
    if (failed > 0) c.mError = std::to_string(failed.load()) + " members cannot sign in";
    if (ClientProcessors() > 0) VxRefPinProcess(community.mServer->Pid(), VxRefProcessors(0, kServerProcessors));
    return c;
  }();
  return clients;
}

// A small song file to share (a few notes).
const std::vector<std::uint8_t>& SmallSongFile() {
  static const std::vector<std::uint8_t> file = [] {
    const auto song = std::make_shared<VxTune>();
    song->SetTitle("A song of the write benchmark");
    song->AddTrack(std::make_shared<VxLane>(), true);
    const auto passage = song->CreatePassage(0, 0, 1, 1, 0);
    for (int i = 0; i < 64; ++i) passage->AddNote(48 + i % 24, i * 120, 100, 90);
    return song->SaveBlob();
  }();
  return file;
}

VxJson Share(std::int64_t aSongId) { return VxRefDiscoveryShare(aSongId, "Shared in the benchmark", SmallSongFile()); }

// The answers that were no success, by their status (or the client's code), since the last look.
class Failures {
 public:
  bool Note(const VxJson& aAnswer) {
    const std::int64_t code = VxServerLink::ResultCode(aAnswer);
    if (code == 0) return true;
    std::lock_guard lock(mLock);
    ++mCount[code];
    return false;
  }
  // "status: count" of each, and forgets them.
  std::string Take() {
    std::lock_guard lock(mLock);
    std::string text;
    for (const auto& [code, count] : mCount) {
      text += (text.empty() ? "failures " : ", ") + std::to_string(code) + ": " + std::to_string(count);
    }
    mCount.clear();
    return text;
  }

 private:
  std::mutex mLock;
  std::map<std::int64_t, int> mCount;
};
Failures gFailures;

// The answer times of the writes by kind, since the last look.
class WriteTimes {
 public:
  enum Kind { Play, Like, Comment, Share, Kinds };
  void Note(Kind aKind, double aMilliseconds) {
    std::lock_guard lock(mLock);
    mTimes[aKind].push_back(aMilliseconds);
  }
  // The 99th percentile of each kind as counters "<kind>_p99_ms", and forgets them.
  void TakeInto(benchmark::State& aState) {
    std::lock_guard lock(mLock);
    const char* names[Kinds] = {"play", "like", "comment", "share"};
    for (int k = 0; k < Kinds; ++k) {
      aState.counters[std::string(names[k]) + "_p99_ms"] = Percentile(mTimes[k], 99);
      mTimes[k].clear();
    }
  }

 private:
  std::mutex mLock;
  std::vector<double> mTimes[Kinds];
};
WriteTimes gWriteTimes;

// One write of the mix on the member's session; true when the server took it.
bool MixedWrite(VxServerLink& aLink, VxPcg64& aRandom) {
  static std::atomic<std::int64_t> nextSongId{50'000'000};
  const std::int64_t pick = aRandom.Integers(0, 100);
  const bool discovery = aRandom.Integers(0, 5) < 3;
  const std::int64_t type = discovery ? 1 : 2;
  const std::int64_t id = 1 + aRandom.Integers(0, discovery ? VX_BENCH_DISCOVERIES : VX_BENCH_REMIXES);
  VxJson answer;
  const Clock::time_point start = Clock::now();
  WriteTimes::Kind kind = WriteTimes::Play;
  if (pick < 70) {
    answer = aLink.SendCommunityEvent(VxJson{{"event", VX_COMMUNITY_EVENT_PLAYED}, {"song_type", type}, {"id", id}});
  } else if (pick < 90) {
    kind = WriteTimes::Like;
    answer = aLink.SendLike(type, id, 0, 0, 0);
    if (VxServerLink::ResultCode(answer) == VX_REF_ALREADY_LIKED) answer = VxJson{{"status", 0}};  // it was there
  } else if (pick < 98) {
    kind = WriteTimes::Comment;
    answer = aLink.PostComment(type, id, 0, "A comment of the write benchmark.");
  } else {
    kind = WriteTimes::Share;
    answer = aLink.UploadCommunitySong(Share(nextSongId++));
  }
  gWriteTimes.Note(kind, Milliseconds(Clock::now() - start));
  return gFailures.Note(answer);
}

// One read of the mix.
bool MixedRead(VxServerLink& aLink, VxPcg64& aRandom) {
  const auto list = [&](int aKind, int aFilter) {
    return aLink.FetchCommunityList(VxJson{{"listType", aKind},
                                           {"filterType", aFilter},
                                           {"genre", VX_GENRE_ALL},
                                           {"songType", 0},
                                           {"songUploadID", 0},
                                           {"userID", 0}});
  };
  VxJson answer;
  switch (aRandom.Integers(0, 6)) {
    case 0:
      answer = list(VX_LIST_DISCOVERIES, VX_FILTER_LATEST);
      break;
    case 1:
      answer = list(VX_LIST_REMIXES, VX_FILTER_CHART_REMIXES);
      break;
    case 2:
      answer = list(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED);
      break;
    case 3:
      answer = aLink.FetchComments(2, 1 + aRandom.Integers(0, 2000));
      break;
    case 4:
      answer = aLink.FetchArtists(VX_ARTISTS_VIEW_TOP, 0);
      break;
    default:
      answer = aLink.FetchSongInfo(1, 1 + aRandom.Integers(0, VX_BENCH_DISCOVERIES));
      break;
  }
  return gFailures.Note(answer);
}

// What a round of clients did: answers a second and their times.
struct Round {
  double mPerSecond = 0;
  std::vector<double> mMilliseconds;
  int mFailed = 0;
};

// Runs aClients threads for aLength (on the reading or the writing clients' processors), each calling
// aOne(client, random) at most aPerSecondEach times a second (0: as fast as the answers come).
Round RunClients(int aClients, Clock::duration aLength, double aPerSecondEach, bool aReading,
                 const std::function<bool(int, VxPcg64&)>& aOne) {
  std::vector<std::vector<double>> times(static_cast<std::size_t>(aClients));
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(aClients));
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + aLength;
  for (int c = 0; c < aClients; ++c) {
    threads.emplace_back([&, c] {
      KeepClientApart(aReading);
      VxPcg64 random(static_cast<std::uint64_t>(1000 + c));
      const auto interval =
          aPerSecondEach > 0
              ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / aPerSecondEach))
              : Clock::duration::zero();
      // Each client begins at another point of its interval, so that the requests do not come in waves.
      Clock::time_point due = start + interval * c / std::max(1, aClients);
      while (Clock::now() < end) {
        if (interval > Clock::duration::zero()) {
          std::this_thread::sleep_until(due);
          due += interval;
        }
        const Clock::time_point began = Clock::now();
        if (!aOne(c, random)) ++failed;
        times[static_cast<std::size_t>(c)].push_back(Milliseconds(Clock::now() - began));
      }
    });
  }
  for (auto& t : threads) t.join();
  Round round;
  for (const auto& mine : times) round.mMilliseconds.insert(round.mMilliseconds.end(), mine.begin(), mine.end());
  round.mPerSecond =
      static_cast<double>(round.mMilliseconds.size()) / std::chrono::duration<double>(Clock::now() - start).count();
  round.mFailed = failed;
  return round;
}

// Mixed writes of aClients clients, which share the signed-in members of the writing clients out among
// them: client c takes turns with the members c, c + aClients, c + 2 x aClients, ..., at most aMembersEach
// of them (each member's session is a connection of its own).
Round Writes(Clock::duration aLength, double aPerSecond, int aClients = kWriters,
             std::size_t aMembersEach = kSessionsPerWriter) {
  Clients& clients = SignedInClients();
  std::vector<VxServerLink*> members;
  for (const auto& own : clients.mWriters) {
    for (const auto& member : own) members.push_back(member.get());
  }
  const auto count = static_cast<std::size_t>(aClients);
  std::vector<std::size_t> turn(count, 0);
  return RunClients(aClients, aLength, aPerSecond / aClients, false, [&](int aClient, VxPcg64& aRandom) {
    const auto client = static_cast<std::size_t>(aClient);
    const std::size_t own = std::min(aMembersEach, (members.size() - client + count - 1) / count);
    return MixedWrite(*members[client + count * (turn[client]++ % own)], aRandom);
  });
}

Round Reads(Clock::duration aLength) {
  Clients& clients = SignedInClients();
  return RunClients(kReaders, aLength, 0, true, [&](int aClient, VxPcg64& aRandom) {
    return MixedRead(*clients.mReaders[static_cast<std::size_t>(aClient)], aRandom);
  });
}

// The largest size of the write-ahead log while it runs.
class LogWatch {
 public:
  LogWatch() {
    const std::string log = VxBenchSharedCommunity().DatabasePath() + "-wal";
    mThread = std::thread([this, log] {
      while (!mStop) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(log, ec);
        if (!ec) mLargest = std::max<std::uintmax_t>(mLargest, size);
        std::this_thread::sleep_for(milliseconds(100));
      }
    });
  }
  ~LogWatch() {
    mStop = true;
    mThread.join();
  }
  double LargestMegabytes() const { return static_cast<double>(mLargest.load()) / (1 << 20); }

 private:
  std::atomic<bool> mStop{false};
  std::atomic<std::uintmax_t> mLargest{0};
  std::thread mThread;
};

// The write ceiling measured first in this run (BM_WriteCeiling), for the rounds at half of it.
std::atomic<double> gCeiling{0};

bool Ready(benchmark::State& aState) {
  VxRefQuietLog();
  Clients& clients = SignedInClients();
  if (!clients.mError.empty()) aState.SkipWithError(clients.mError.c_str());
  return clients.mError.empty();
}

double Ceiling() {
  if (gCeiling == 0) gCeiling = Writes(kRound, 0).mPerSecond;
  return gCeiling;
}

void BM_WriteCeiling(benchmark::State& aState) {
  if (!Ready(aState)) return;
  const double loadBefore = VxRefLoadAverage();
  Round round;
  for (auto _ : aState) round = Writes(kRound, 0);
  gCeiling = round.mPerSecond;
  aState.counters["writes_per_s"] = round.mPerSecond;
  aState.counters["write_p50_ms"] = Percentile(round.mMilliseconds, 50);
  aState.counters["write_p99_ms"] = Percentile(round.mMilliseconds, 99);
  aState.counters["failed"] = round.mFailed;
  aState.SetLabel(gFailures.Take());
  gWriteTimes.TakeInto(aState);
  aState.counters["load_before"] = loadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}
BENCHMARK(BM_WriteCeiling)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The scale-out: 128 clients write as fast as the answers come, for 20 s, against 1, 2 and 4 server
// processes on one port: "writes_per_s", "write_p50_ms", "write_p99_ms" (goal at 4 processes: at
// least 2,000 a second, 99 % within 100 ms), beside BM_WriteCeiling's figures of the same run. Several
// processes need a database that several processes write (PostgreSQL); on the SQLite file of the
// benchmark community only the one process runs and the other counts are skipped.
constexpr int kScaleOutClients = 128;
void BM_WritesOfManyClientsAcrossProcesses(benchmark::State& aState) {
  if (!Ready(aState)) return;
  const auto processes = static_cast<int>(aState.range(0));
  if (processes > 1) {
    aState.SkipWithError("several processes need the PostgreSQL database; the benchmark community is one SQLite file");
    return;
  }
  const double loadBefore = VxRefLoadAverage();
  Round round;
  // One member each: the clients share one address, whose bound of connections (128) holds them all.
  for (auto _ : aState) round = Writes(kRound, 0, kScaleOutClients, 1);
  aState.counters["processes"] = processes;
  aState.counters["clients"] = kScaleOutClients;
  aState.counters["writes_per_s"] = round.mPerSecond;
  aState.counters["write_p50_ms"] = Percentile(round.mMilliseconds, 50);
  aState.counters["write_p99_ms"] = Percentile(round.mMilliseconds, 99);
  aState.counters["failed"] = round.mFailed;
  aState.SetLabel(gFailures.Take());
  gWriteTimes.TakeInto(aState);
  aState.counters["load_before"] = loadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}
BENCHMARK(BM_WritesOfManyClientsAcrossProcesses)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadsBesideWrites(benchmark::State& aState) {
  if (!Ready(aState)) return;
  const double half = Ceiling() / 2;
  const double loadBefore = VxRefLoadAverage();
  Round alone;
  Round beside;
  Round writes;
  double logMegabytes = 0;
  for (auto _ : aState) {
    alone = Reads(kRound);
    LogWatch watch;
    std::thread writing([&] { writes = Writes(kRound, half); });
    beside = Reads(kRound);
    writing.join();
    logMegabytes = watch.LargestMegabytes();
  }
  aState.counters["reads_per_s_alone"] = alone.mPerSecond;
  aState.counters["reads_per_s_beside"] = beside.mPerSecond;
  aState.counters["read_ratio"] = alone.mPerSecond > 0 ? beside.mPerSecond / alone.mPerSecond : 0;
  const double p50Alone = Percentile(alone.mMilliseconds, 50);
  const double p50Beside = Percentile(beside.mMilliseconds, 50);
  aState.counters["read_p50_alone_ms"] = p50Alone;
  aState.counters["read_p50_beside_ms"] = p50Beside;
  aState.counters["read_p50_ratio"] = p50Alone > 0 ? p50Beside / p50Alone : 0;
  aState.counters["writes_per_s"] = writes.mPerSecond;
  aState.counters["write_p99_ms"] = Percentile(writes.mMilliseconds, 99);
  aState.counters["log_max_mb"] = logMegabytes;
  aState.counters["failed"] = alone.mFailed + beside.mFailed + writes.mFailed;
  aState.SetLabel(gFailures.Take());
  gWriteTimes.TakeInto(aState);
  aState.counters["load_before"] = loadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}
BENCHMARK(BM_ReadsBesideWrites)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ShareOfAMemberWithTenThousandFollowers(benchmark::State& aState) {
  if (!Ready(aState)) return;
  VxServerLink celebrity(VxBenchSharedCommunity().mServer->ClientConfig());
  if (VxServerLink::ResultCode(celebrity.LogIn(VxBenchCelebrityId(), VX_BENCH_PASSWORD)) != 0) {
    aState.SkipWithError("the member with the followers cannot sign in");
    return;
  }
  VxServerLink& player = *SignedInClients().mWriters[0][0];
  static std::int64_t nextSongId = 60'000'000;
  std::vector<double> shares;
  double before = 0;
  double during = 0;
  std::vector<double> duringAll;
  for (auto _ : aState) {
    struct Play {
      Clock::time_point mStart;
      double mMilliseconds;
    };
    std::vector<Play> plays;
    std::atomic<bool> stop{false};
    std::thread playing([&] {
      VxPcg64 random(99);
      while (!stop) {
        const Clock::time_point began = Clock::now();
        player.SendCommunityEvent(VxJson{{"event", VX_COMMUNITY_EVENT_PLAYED},
                                         {"song_type", 1},
                                         {"id", 1 + random.Integers(0, VX_BENCH_DISCOVERIES)}});
        plays.push_back({began, Milliseconds(Clock::now() - began)});
      }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Clock::time_point shareStart = Clock::now();
    const VxJson answer = celebrity.UploadCommunitySong(Share(nextSongId++));
    const Clock::time_point shareEnd = Clock::now();
    std::this_thread::sleep_for(milliseconds(500));
    stop = true;
    playing.join();
    if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("the share failed");
    shares.push_back(Milliseconds(shareEnd - shareStart));
    for (const Play& play : plays) {
      if (play.mStart < shareStart) {
        before = std::max(before, play.mMilliseconds);
      } else if (play.mStart < shareEnd) {
        during = std::max(during, play.mMilliseconds);
        duringAll.push_back(play.mMilliseconds);
      }
    }
  }
  aState.counters["share_ms"] = Percentile(shares, 50);
  aState.counters["play_max_before_ms"] = before;
  aState.counters["play_max_during_share_ms"] = during;
  aState.counters["play_p99_during_share_ms"] = Percentile(duringAll, 99);
  aState.counters["plays_during_share"] = static_cast<double>(duringAll.size());
}
BENCHMARK(BM_ShareOfAMemberWithTenThousandFollowers)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LogOverLongMixedLoad(benchmark::State& aState) {
  if (!Ready(aState)) return;
  const char* minutesText = std::getenv("VX_BENCH_MINUTES");
  const double minutes = minutesText ? std::max(0.1, std::atof(minutesText)) : 10.0;
  const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
  const double half = Ceiling() / 2;
  const double loadBefore = VxRefLoadAverage();
  Round reads;
  Round writes;
  double logMegabytes = 0;
  for (auto _ : aState) {
    LogWatch watch;
    std::thread writing([&] { writes = Writes(length, half); });
    reads = Reads(length);
    writing.join();
    logMegabytes = watch.LargestMegabytes();
  }
  aState.counters["minutes"] = minutes;
  aState.counters["log_max_mb"] = logMegabytes;
  aState.counters["reads_per_s"] = reads.mPerSecond;
  aState.counters["writes_per_s"] = writes.mPerSecond;
  aState.counters["write_p99_ms"] = Percentile(writes.mMilliseconds, 99);
  aState.counters["failed"] = reads.mFailed + writes.mFailed;
  aState.SetLabel(gFailures.Take());
  gWriteTimes.TakeInto(aState);
  aState.counters["load_before"] = loadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}
BENCHMARK(BM_LogOverLongMixedLoad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
