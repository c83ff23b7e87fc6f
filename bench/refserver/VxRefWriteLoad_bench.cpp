// Mixed writes on the community of 10,000 members and 100,000 songs (VxRefLargeCommunity.h), through the
// server client, and reads beside them. The writes are plays, likes, comments and shares of small songs
// (70/20/8/2), each by one of 1,280 signed-in members (so that no member reaches a limit of comments or
// shares); the reads are song lists, song information, comments and artist lists of 16 other members.
// - BM_WriteCeiling: 32 clients write as fast as the answers come, for 20 s: "writes_per_s" (the write
//   ceiling; goal at least 1,500), "write_p50_ms", "write_p99_ms" (goal below 100).
// - BM_ManyClientsOfOneSqliteProcess, BM_WritesOfManyClientsAcrossProcesses/N: 128 clients (one member
//   each) read, then write, as fast as the answers come, then 128 others write 2,000 a second together,
//   against the one SQLite process and against N processes on one port that share a copy of the
//   community in PostgreSQL (below).
// - BM_HotSongsAndRegistrationsOfOneSqliteProcess, BM_HotSongsAndRegistrationsAcrossProcesses/3: the
//   mix at 1,000 writes a second with half of the song writes on 2 songs, beside registrations, against
//   the one SQLite process and three processes on PostgreSQL: no server failure, no registration
//   refused, comments within 500 ms (below).
// - BM_KilledProcessesLoseNoAcknowledgedWrite: three processes on PostgreSQL under the writes of 128
//   clients, killed one by one and PostgreSQL stopped once: no acknowledged write may be lost (below).
// The PostgreSQL server is VX_BENCH_DATABASE_URL, or else a cluster that the benchmark starts itself
// in a temporary folder and stops at its end (VxRefBenchPostgres.h).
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
// The server runs on the first eight processors (each of N processes on PostgreSQL on two of them), the
// reading and the writing clients each on half of the others (clients that run alone on all of them,
// beside the PostgreSQL cluster of the benchmark), where the machine has at least four more. The machine's load average over the last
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
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRandom.h"
#include "VxRefBenchPostgres.h"
#include "VxRefLargeCommunity.h"
#include "VxRefPostgres.h"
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

// Where the clients of a round run: on the reading clients' share of the processors beside the
// server's, on the writing ones', or on all of them (clients that run alone).
enum class ClientSide { Reading, Writing, Alone };

// Keeps the calling thread on its clients' share of the processors.
void KeepClientApart(ClientSide aSide) {
  const int processors = ClientProcessors();
  if (processors == 0) return;
  const int reading = processors / 2;
  const cpu_set_t set = aSide == ClientSide::Reading ? VxRefProcessors(kServerProcessors, reading)
                        : aSide == ClientSide::Writing
                            ? VxRefProcessors(kServerProcessors + reading, processors - reading)
                            : VxRefProcessors(kServerProcessors, processors);
  sched_setaffinity(0, sizeof set, &set);
}

// Signs in the members of aSlots through the server of aConfig, a few at once (the server hashes two
// passwords at a time): "" or how many cannot sign in.
std::string SignIn(const VxServerLinkConfig& aConfig, const std::vector<int>& aSlots,
                   std::vector<std::unique_ptr<VxServerLink>>& aLinks) {
  aLinks.resize(aSlots.size());
  std::atomic<std::size_t> next{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> workers;
  workers.reserve(4);
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < aSlots.size(); i = next++) {
        aLinks[i] = std::make_unique<VxServerLink>(aConfig);
        if (VxServerLink::ResultCode(aLinks[i]->LogIn(VxBenchMemberId(aSlots[i]), VX_BENCH_PASSWORD)) != 0) ++failed;
      }
    });
  }
  for (auto& t : workers) t.join();
  return failed > 0 ? std::to_string(failed.load()) + " members cannot sign in" : "";
}

std::vector<VxServerLink*> Pointers(const std::vector<std::unique_ptr<VxServerLink>>& aLinks, std::size_t aCount) {
  std::vector<VxServerLink*> pointers;
  for (std::size_t i = 0; i < std::min(aCount, aLinks.size()); ++i) pointers.push_back(aLinks[i].get());
  return pointers;
}

// The members of the writing clients: kSessionsPerWriter for each, the writing clients one after the
// other.
std::vector<int> WriterSlots() {
  std::vector<int> slots;
  for (int w = 0; w < kWriters; ++w) {
    for (int s = 0; s < kSessionsPerWriter; ++s) slots.push_back(100 + w * 100 + s);
  }
  return slots;
}

// The members of the writing and the reading clients on the server of the SQLite community, signed in.
struct Clients {
  std::vector<std::unique_ptr<VxServerLink>> mWriters;  // the writing clients' members, one after the other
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
    std::vector<int> readers(kReaders);
    std::iota(readers.begin(), readers.end(), 6000);
    c.mError = SignIn(config, WriterSlots(), c.mWriters);
    if (c.mError.empty()) c.mError = SignIn(config, readers, c.mReaders);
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
    // A "try later" says why: a limit of the member, or a busy server.
    if (code == VX_REF_TRY_LATER)
      ++mTryLater[aAnswer.value("message", std::string()).starts_with("the server is busy")];
    return false;
  }
  // The "try later" answers of a busy server and of the members' limits, and forgets them.
  std::pair<int, int> TakeTryLater() {
    std::lock_guard lock(mLock);
    const std::pair<int, int> counts{mTryLater[true], mTryLater[false]};
    mTryLater.clear();
    return counts;
  }
  // The count of each status, and forgets them.
  std::map<std::int64_t, int> Counts() {
    std::lock_guard lock(mLock);
    return std::exchange(mCount, {});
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
  std::map<bool, int> mTryLater;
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
  // The median and the 99th percentile of each kind, named "<aPrefix><kind>_p50_ms" and
  // "<aPrefix><kind>_p99_ms", and forgets them.
  std::map<std::string, double> Take(const std::string& aPrefix = "") {
    std::lock_guard lock(mLock);
    const char* names[Kinds] = {"play", "like", "comment", "share"};
    std::map<std::string, double> counters;
    for (int k = 0; k < Kinds; ++k) {
      counters[aPrefix + names[k] + "_p50_ms"] = Percentile(mTimes[k], 50);
      counters[aPrefix + names[k] + "_p99_ms"] = Percentile(mTimes[k], 99);
      mTimes[k].clear();
    }
    return counters;
  }
  // The same as counters of aState.
  void TakeInto(benchmark::State& aState) {
    for (const auto& [name, value] : Take()) aState.counters[name] = value;
  }

 private:
  std::mutex mLock;
  std::vector<double> mTimes[Kinds];
};
WriteTimes gWriteTimes;

// One write of the mix on the member's session: its kind, its song, the answer, and whether the
// server took it.
struct Written {
  WriteTimes::Kind mKind = WriteTimes::Play;
  std::int64_t mType = 0;
  std::int64_t mId = 0;
  VxJson mAnswer;
  bool mTaken = false;
};
constexpr const char* kCommentText = "A comment of the write benchmark.";
// The songs that aHotPercent of the writes of a song go to (MixedWrite): the first discoveries.
constexpr int kHotSongs = 2;
// aDue: when the write was to be sent, from which its time counts (a write sent late because the
// last answer came late waits as long as a user would). aHotPercent of the plays, likes and comments
// go to one of the kHotSongs songs, the others to any song.
Written MixedWrite(VxServerLink& aLink, VxPcg64& aRandom, const std::string& aComment = kCommentText,
                   std::optional<Clock::time_point> aDue = std::nullopt, int aHotPercent = 0) {
  static std::atomic<std::int64_t> nextSongId{50'000'000};
  const std::int64_t pick = aRandom.Integers(0, 100);
  const bool hot = aRandom.Integers(0, 100) < aHotPercent;
  const bool discovery = hot || aRandom.Integers(0, 5) < 3;
  const std::int64_t type = discovery ? 1 : 2;
  const std::int64_t id = 1 + aRandom.Integers(0, hot         ? kHotSongs
                                                  : discovery ? VX_BENCH_DISCOVERIES
                                                              : VX_BENCH_REMIXES);
  VxJson answer;
  const Clock::time_point start = std::min(Clock::now(), aDue.value_or(Clock::time_point::max()));
  WriteTimes::Kind kind = WriteTimes::Play;
  if (pick < 70) {
    answer = aLink.SendCommunityEvent(VxJson{{"event", VX_COMMUNITY_EVENT_PLAYED}, {"song_type", type}, {"id", id}});
  } else if (pick < 90) {
    kind = WriteTimes::Like;
    answer = aLink.SendLike(type, id, 0, 0, 0);
    if (VxServerLink::ResultCode(answer) == VX_REF_ALREADY_LIKED) answer = VxJson{{"status", 0}};  // it was there
  } else if (pick < 98) {
    kind = WriteTimes::Comment;
    answer = aLink.PostComment(type, id, 0, aComment);
  } else {
    kind = WriteTimes::Share;
    answer = aLink.UploadCommunitySong(Share(nextSongId++));
  }
  gWriteTimes.Note(kind, Milliseconds(Clock::now() - start));
  const bool taken = gFailures.Note(answer);
  return {kind, type, id, std::move(answer), taken};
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
// aOne(client, random, due) aPerSecondEach times a second, each call due at its turn (0: as fast as the
// answers come, each due when the last answer came). A call's time counts from when it was due, so
// that a client which falls behind its rate counts the wait of the calls it could not send in time.
Round RunClients(int aClients, Clock::duration aLength, double aPerSecondEach, ClientSide aSide,
                 const std::function<bool(int, VxPcg64&, Clock::time_point)>& aOne) {
  std::vector<std::vector<double>> times(static_cast<std::size_t>(aClients));
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(aClients));
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + aLength;
  for (int c = 0; c < aClients; ++c) {
    threads.emplace_back([&, c] {
      KeepClientApart(aSide);
      VxPcg64 random(static_cast<std::uint64_t>(1000 + c));
      const auto interval =
          aPerSecondEach > 0
              ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / aPerSecondEach))
              : Clock::duration::zero();
      // Each client begins at another point of its interval, so that the requests do not come in waves.
      Clock::time_point due = start + interval * c / std::max(1, aClients);
      while (Clock::now() < end) {
        Clock::time_point began = Clock::now();
        if (interval > Clock::duration::zero()) {
          std::this_thread::sleep_until(due);
          began = due;
          due += interval;
        }
        if (!aOne(c, random, began)) ++failed;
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

// Mixed writes of aClients clients, which share the members aMembers out among them: client c takes
// turns with the members c, c + aClients, c + 2 x aClients, ..., at most aMembersEach of them (each
// member's session is a connection of its own).
Round Writes(const std::vector<VxServerLink*>& aMembers, Clock::duration aLength, double aPerSecond, int aClients,
             std::size_t aMembersEach, ClientSide aSide = ClientSide::Writing, int aHotPercent = 0) {
  const auto count = static_cast<std::size_t>(aClients);
  std::vector<std::size_t> turn(count, 0);
  return RunClients(
      aClients, aLength, aPerSecond / aClients, aSide, [&](int aClient, VxPcg64& aRandom, Clock::time_point aDue) {
        const auto client = static_cast<std::size_t>(aClient);
        const std::size_t own = std::min(aMembersEach, (aMembers.size() - client + count - 1) / count);
        return MixedWrite(*aMembers[client + count * (turn[client]++ % own)], aRandom, kCommentText, aDue, aHotPercent)
            .mTaken;
      });
}

// The writes of the writing clients on the SQLite community.
Round Writes(Clock::duration aLength, double aPerSecond) {
  const Clients& clients = SignedInClients();
  return Writes(Pointers(clients.mWriters, clients.mWriters.size()), aLength, aPerSecond, kWriters, kSessionsPerWriter);
}

// Mixed reads, one client for each member.
Round Reads(const std::vector<VxServerLink*>& aMembers, Clock::duration aLength,
            ClientSide aSide = ClientSide::Reading) {
  return RunClients(static_cast<int>(aMembers.size()), aLength, 0, aSide,
                    [&](int aClient, VxPcg64& aRandom, Clock::time_point) {
                      return MixedRead(*aMembers[static_cast<std::size_t>(aClient)], aRandom);
                    });
}

Round Reads(Clock::duration aLength) {
  const Clients& clients = SignedInClients();
  return Reads(Pointers(clients.mReaders, kReaders), aLength);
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

// ---- Several processes on PostgreSQL ----

constexpr int kScaleOutClients = 128;
constexpr int kMostProcesses = 4;
// Each process of PostgreSQL has processors of its own, as if on a machine of its own: the four of
// the largest round together have the server processors of the SQLite process.
constexpr int kProcessorsEachProcess = kServerProcessors / kMostProcesses;

// The processors of the PostgreSQL cluster: those beside the server processes (with the clients), or
// any where the machine has too few to keep them apart.
std::string ClusterProcessors() {
  const int processors = ClientProcessors();
  return processors == 0 ? ""
                         : std::to_string(kServerProcessors) + "-" + std::to_string(kServerProcessors + processors - 1);
}

VxBenchPostgres& Postgres() { return VxBenchPostgres::Shared(ClusterProcessors()); }

// The writes a second of the paced round: the scale-out's goal at 4 processes.
constexpr double kPacedWritesPerSecond = 2000;

// What a round of many clients did: reads, then writes, of the same clients on the same data, then
// writes at a set pace of as many other clients.
struct ReadsThenWrites {
  Round mReads;
  Round mWrites;
  std::map<std::string, double> mWriteKinds;  // the times of each kind of write (WriteTimes::Take)
  Round mPaced;
  std::map<std::string, double> mPacedKinds;
};

// The first kScaleOutClients of aMembers (one client each) read as fast as the answers come for a
// round, then write the mix as fast as the answers come for a round. Then the next kScaleOutClients
// write the mix for a round at kPacedWritesPerSecond together, each write timed from when it was due.
// They are other members, so that none of them has written in this round and the limits of comments
// an hour answer none of their writes.
ReadsThenWrites ReadThenWrite(const std::vector<VxServerLink*>& aMembers) {
  const auto half = aMembers.begin() + std::min<std::ptrdiff_t>(kScaleOutClients, std::ssize(aMembers));
  const std::vector<VxServerLink*> members(aMembers.begin(), half);
  const std::vector<VxServerLink*> pacedMembers(half, aMembers.end());
  ReadsThenWrites r;
  r.mReads = Reads(members, kRound, ClientSide::Alone);
  gWriteTimes.Take();
  r.mWrites = Writes(members, kRound, 0, kScaleOutClients, 1, ClientSide::Alone);
  r.mWriteKinds = gWriteTimes.Take();
  r.mPaced = Writes(pacedMembers, kRound, kPacedWritesPerSecond, kScaleOutClients, 1, ClientSide::Alone);
  r.mPacedKinds = gWriteTimes.Take("paced_");
  return r;
}

void CountReadsThenWrites(benchmark::State& aState, const ReadsThenWrites& aRound, double aLoadBefore) {
  aState.counters["clients"] = kScaleOutClients;
  aState.counters["reads_per_s"] = aRound.mReads.mPerSecond;
  aState.counters["read_p50_ms"] = Percentile(aRound.mReads.mMilliseconds, 50);
  aState.counters["read_p99_ms"] = Percentile(aRound.mReads.mMilliseconds, 99);
  aState.counters["writes_per_s"] = aRound.mWrites.mPerSecond;
  aState.counters["write_p50_ms"] = Percentile(aRound.mWrites.mMilliseconds, 50);
  aState.counters["write_p99_ms"] = Percentile(aRound.mWrites.mMilliseconds, 99);
  aState.counters["failed"] = aRound.mReads.mFailed + aRound.mWrites.mFailed;
  aState.counters["paced_writes_per_s"] = aRound.mPaced.mPerSecond;
  aState.counters["paced_p50_ms"] = Percentile(aRound.mPaced.mMilliseconds, 50);
  aState.counters["paced_p99_ms"] = Percentile(aRound.mPaced.mMilliseconds, 99);
  aState.counters["paced_failed"] = aRound.mPaced.mFailed;
  for (const auto& kinds : {aRound.mWriteKinds, aRound.mPacedKinds}) {
    for (const auto& [name, value] : kinds) aState.counters[name] = value;
  }
  aState.counters["load_before"] = aLoadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}

// The reference of the scale-out: the same 128 clients and rounds against the one SQLite process (on
// the eight server processors).
void BM_ManyClientsOfOneSqliteProcess(benchmark::State& aState) {
  if (!Ready(aState)) return;
  const double loadBefore = VxRefLoadAverage();
  ReadsThenWrites round;
  // One member each: the clients share one address, whose bound of connections (128) holds them all.
  for (auto _ : aState) round = ReadThenWrite(Pointers(SignedInClients().mWriters, 2 * kScaleOutClients));
  CountReadsThenWrites(aState, round, loadBefore);
  aState.SetLabel(gFailures.Take());
}
BENCHMARK(BM_ManyClientsOfOneSqliteProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The server processes of a fresh copy of the community in PostgreSQL, and the members that sign in
// through them.
struct PostgresServers {
  std::unique_ptr<VxBenchCommunityCopy> mDatabase;
  std::unique_ptr<VxBenchServerGroup> mServers;
  std::vector<std::unique_ptr<VxServerLink>> mMembers;
  std::string mError;

  PostgresServers(const std::string& aDatabase, int aProcesses, const std::vector<int>& aSlots) {
    VxRefQuietLog();
    mError = Postgres().Error();
    if (!mError.empty()) return;
    mDatabase = std::make_unique<VxBenchCommunityCopy>(aDatabase);
    mError = mDatabase->Error();
    if (!mError.empty()) return;
    mServers = std::make_unique<VxBenchServerGroup>(mDatabase->Url(), aProcesses,
                                                    ClientProcessors() > 0 ? kProcessorsEachProcess : 0);
    mError = mServers->Error();
    if (mError.empty()) mError = SignIn(mServers->ClientConfig(), aSlots, mMembers);
  }
  ~PostgresServers() {
    mMembers.clear();  // before the servers, before their database
    mServers.reset();
  }
};

// The reads a second of one process, for the reads of more.
double gReadsOfOneProcess = 0;

// The scale-out: 128 clients read, then write, as fast as the answers come, for a round each, against
// 1, 2 and 4 server processes on one port, each on two processors of its own, on a fresh copy of the
// community in PostgreSQL (with fsync and synchronous_commit on: every acknowledged write is on disk):
// "reads_per_s" (goal at 2 processes: 1.7 x one process's, "reads_vs_one_process"), "writes_per_s"
// (the ceiling; goal at 4 processes: at least 2,000 a second), "write_p50_ms", "write_p99_ms" (the
// times at the ceiling). Then 128 other clients write 2,000 a second together for a round:
// "paced_writes_per_s", "paced_p50_ms", "paced_p99_ms" (goal at 4 processes: 99 % within 100 ms, each
// write timed from when it was due). "refused_tries_per_100_writes": the tries of both rounds that
// PostgreSQL refused as serialization failures or deadlocks. Beside the figures of the one SQLite
// process (BM_ManyClientsOfOneSqliteProcess) of the same run.
void BM_WritesOfManyClientsAcrossProcesses(benchmark::State& aState) {
  const auto processes = static_cast<int>(aState.range(0));
  std::vector<int> slots = WriterSlots();
  slots.resize(2 * kScaleOutClients);  // the clients, then those of the paced round
  PostgresServers servers("vxbench_scale_out", processes, slots);
  if (!servers.mError.empty()) {
    aState.SkipWithError(servers.mError.c_str());
    return;
  }
  const double loadBefore = VxRefLoadAverage();
  const std::int64_t refusedBefore = Postgres().RefusedTries();
  ReadsThenWrites round;
  for (auto _ : aState) round = ReadThenWrite(Pointers(servers.mMembers, 2 * kScaleOutClients));
  // The tries that PostgreSQL refused (and the server ran again), per 100 writes of both rounds.
  const double writes =
      (round.mWrites.mPerSecond + round.mPaced.mPerSecond) * std::chrono::duration<double>(kRound).count();
  if (const std::int64_t refusedAfter = Postgres().RefusedTries(); refusedBefore >= 0 && writes > 0) {
    aState.counters["refused_tries_per_100_writes"] =
        100.0 * static_cast<double>(refusedAfter - refusedBefore) / writes;
  }
  aState.counters["processes"] = processes;
  aState.counters["processors_each"] = ClientProcessors() > 0 ? kProcessorsEachProcess : 0;
  aState.counters["community_copy_s"] = VxBenchCommunityCopy::CopySeconds();
  if (processes == 1) gReadsOfOneProcess = round.mReads.mPerSecond;
  if (processes > 1 && gReadsOfOneProcess > 0) {
    aState.counters["reads_vs_one_process"] = round.mReads.mPerSecond / gReadsOfOneProcess;
  }
  CountReadsThenWrites(aState, round, loadBefore);
  const std::string failures = gFailures.Take();
  const std::string causes = failures.empty() ? "" : servers.mServers->FailedRequests();
  aState.SetLabel(Postgres().Settings() + (failures.empty() ? "" : "; " + failures) +
                  (causes.empty() ? "" : " (" + causes + ")"));
}
BENCHMARK(BM_WritesOfManyClientsAcrossProcesses)
    ->Arg(1)
    ->Arg(2)
    ->Arg(kMostProcesses)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- Hot songs and registrations ----

// 124 clients write the mix at 1,000 a second together, each write timed from when it was due, with
// half of the plays, likes and comments on kHotSongs songs (the writes of one song wait for each other,
// and on PostgreSQL they were refused as serialization failures); beside them kRegistrars clients
// register new members one after the other (a mailed code, then the registration: the checks of a
// name and an address). Counted: "writes_per_s", "<kind>_p50_ms" and "<kind>_p99_ms" of the writes
// (goal for the comments: 99 % within 500 ms), "server_failures" (HTTP 500, goal 0), "busy" (answered
// "try later": "busy_server" for a write held up beyond its tries, "member_limits" for a member's
// comments beyond the limits), "registered", "registrations_refused" (goal 0) and "register_p99_ms" (the registration
// request), and on PostgreSQL "refused_tries_per_100_writes" (the serialization failures and
// deadlocks of the cluster's log, each a try that ran again). Against the one SQLite process
// (BM_HotSongsAndRegistrationsOfOneSqliteProcess) and three processes of one PostgreSQL database
// (BM_HotSongsAndRegistrationsAcrossProcesses/3/...), in the same run; then the same as fast as the
// answers come (the pace 0), for half a round.
constexpr int kHotRoundWritesPerSecond = 1000;
constexpr int kHotPercent = 50;
constexpr int kRegistrars = 4;
// The members of the round: writers that no earlier round of the program had write.
constexpr std::size_t kHotRoundFirstMember = 2 * kScaleOutClients;

struct HotRound {
  Round mWrites;
  std::map<std::string, double> mKinds;
  std::map<std::int64_t, int> mStatuses;  // of the writes that failed, by status (or HTTP status)
  int mRegistered = 0;
  std::map<std::int64_t, int> mRegistrationsRefused;  // by status
  std::vector<double> mRegisterMilliseconds;
  std::int64_t mRefusedTries = -1;
  double mSeconds = 0;
  int mBusyServer = 0;    // answered "try later" for a busy server
  int mMemberLimits = 0;  // answered "try later" for a limit of the member
};

// Registrations of new members until aEnd, one after the other: the mailed code (read from
// aMailDrop), then the registration.
void Register(const VxServerLinkConfig& aConfig, const std::string& aMailDrop, int aRegistrar, Clock::time_point aEnd,
              HotRound& aRound, std::mutex& aLock) {
  static const std::string run =
      std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1'000'000);
  static std::atomic<int> next{0};
  VxServerLink link(aConfig);
  while (Clock::now() < aEnd) {
    const std::string name = "newcomer_" + run + "_" + std::to_string(aRegistrar) + "_" + std::to_string(next++);
    const std::string email = name + "@example.org";
    std::int64_t status = VxServerLink::ResultCode(link.RequestEmailVerification(name, email));
    std::string code;
    for (const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
         status == 0 && code.empty() && Clock::now() < until;) {
      code = VxRefMailedCode(aMailDrop, email);
      if (code.empty()) std::this_thread::sleep_for(milliseconds(20));
    }
    double took = 0;
    if (status == 0 && !code.empty()) {
      const Clock::time_point start = Clock::now();
      status = VxServerLink::ResultCode(link.RegisterAccount(name, VX_BENCH_PASSWORD, email, code, name, "", ""));
      took = Milliseconds(Clock::now() - start);
    } else if (status == 0) {
      status = -1;  // no mail came
    }
    std::lock_guard lock(aLock);
    if (status == 0) {
      ++aRound.mRegistered;
      aRound.mRegisterMilliseconds.push_back(took);
    } else {
      ++aRound.mRegistrationsRefused[status];
    }
  }
}

// aPerSecond: the writes a second of all writers together (0: as fast as the answers come, for half a
// round, so that no member reaches the limit of comments on a song).
HotRound HotSongsAndRegistrations(const std::vector<VxServerLink*>& aMembers, const VxServerLinkConfig& aConfig,
                                  const std::string& aMailDrop, VxBenchPostgres* aPostgres, double aPerSecond) {
  HotRound r;
  gWriteTimes.Take();
  gFailures.Take();
  gFailures.TakeTryLater();
  const std::int64_t refusedBefore = aPostgres ? aPostgres->RefusedTries() : -1;
  std::mutex lock;
  std::vector<std::thread> registrars;
  const Clock::duration length = aPerSecond > 0 ? Clock::duration(kRound) : Clock::duration(kRound) / 2;
  const Clock::time_point end = Clock::now() + length;
  for (int g = 0; g < kRegistrars; ++g) {
    registrars.emplace_back([&, g] {
      KeepClientApart(ClientSide::Alone);
      Register(aConfig, aMailDrop, g, end, r, lock);
    });
  }
  // The registrars' connections and the writers' are within the bound of one client address (128).
  r.mWrites = Writes(aMembers, length, aPerSecond, kScaleOutClients - kRegistrars, 1, ClientSide::Alone, kHotPercent);
  r.mSeconds = std::chrono::duration<double>(length).count();
  for (auto& t : registrars) t.join();
  r.mKinds = gWriteTimes.Take();
  r.mStatuses = gFailures.Counts();
  std::tie(r.mBusyServer, r.mMemberLimits) = gFailures.TakeTryLater();
  const std::int64_t refusedAfter = aPostgres ? aPostgres->RefusedTries() : -1;
  if (refusedBefore >= 0 && refusedAfter >= 0) r.mRefusedTries = refusedAfter - refusedBefore;
  return r;
}

// The figures of aRound as counters of aState, and its failures as the label (with aCauses, the
// causes that the server processes logged).
void CountHotRound(benchmark::State& aState, const HotRound& aRound, double aLoadBefore,
                   const std::string& aCauses = "") {
  aState.counters["writes_per_s"] = aRound.mWrites.mPerSecond;
  aState.counters["write_p50_ms"] = Percentile(aRound.mWrites.mMilliseconds, 50);
  aState.counters["write_p99_ms"] = Percentile(aRound.mWrites.mMilliseconds, 99);
  for (const auto& [name, value] : aRound.mKinds) aState.counters[name] = value;
  int serverFailures = 0;
  int busy = 0;
  int other = 0;
  for (const auto& [status, count] : aRound.mStatuses) {
    (status == 500 ? serverFailures : status == VX_REF_TRY_LATER ? busy : other) += count;
  }
  int registrationsRefused = 0;
  for (const auto& [status, count] : aRound.mRegistrationsRefused) {
    registrationsRefused += count;
    if (status == 500) serverFailures += count;
  }
  aState.counters["server_failures"] = serverFailures;
  aState.counters["busy"] = busy;
  aState.counters["busy_server"] = aRound.mBusyServer;
  aState.counters["member_limits"] = aRound.mMemberLimits;
  aState.counters["other_failures"] = other;
  aState.counters["registered"] = aRound.mRegistered;
  aState.counters["registrations_refused"] = registrationsRefused;
  aState.counters["register_p50_ms"] = Percentile(aRound.mRegisterMilliseconds, 50);
  aState.counters["register_p99_ms"] = Percentile(aRound.mRegisterMilliseconds, 99);
  if (aRound.mRefusedTries >= 0) {
    const double writes = aRound.mWrites.mPerSecond * aRound.mSeconds + aRound.mRegistered;
    aState.counters["refused_tries_per_100_writes"] = writes > 0 ? 100.0 * aRound.mRefusedTries / writes : 0;
  }
  std::string label;
  for (const auto& [status, count] : aRound.mStatuses) {
    label += (label.empty() ? "failed writes " : ", ") + std::to_string(status) + ": " + std::to_string(count);
  }
  for (const auto& [status, count] : aRound.mRegistrationsRefused) {
    label += (label.empty() ? "" : "; ") + std::string("refused registrations ") + std::to_string(status) + ": " +
             std::to_string(count);
  }
  if (!aCauses.empty()) label += (label.empty() ? "" : " (") + aCauses + (label.empty() ? "" : ")");
  aState.SetLabel(label);
  aState.counters["load_before"] = aLoadBefore;
  aState.counters["load_after"] = VxRefLoadAverage();
}

// The members of the round at aPerSecond: others for each pace.
std::vector<VxServerLink*> HotRoundMembers(const std::vector<std::unique_ptr<VxServerLink>>& aLinks,
                                           double aPerSecond) {
  const std::size_t first = kHotRoundFirstMember + (aPerSecond > 0 ? 0 : kScaleOutClients);
  std::vector<VxServerLink*> members;
  for (std::size_t i = first; i < std::min(aLinks.size(), first + kScaleOutClients); ++i)
    members.push_back(aLinks[i].get());
  return members;
}

// The writes a second of a round (aState.range(0) for the SQLite process, range(1) on PostgreSQL).
void BM_HotSongsAndRegistrationsOfOneSqliteProcess(benchmark::State& aState) {
  if (!Ready(aState)) return;
  const double loadBefore = VxRefLoadAverage();
  const VxBenchCommunity& community = VxBenchSharedCommunity();
  const auto pace = static_cast<double>(aState.range(0));
  HotRound round;
  for (auto _ : aState) {
    round =
        HotSongsAndRegistrations(HotRoundMembers(SignedInClients().mWriters, pace), community.mServer->ClientConfig(),
                                 community.mData->Path() + "/" + VX_REF_MAILDROP_DIR, nullptr, pace);
  }
  CountHotRound(aState, round, loadBefore);
}
BENCHMARK(BM_HotSongsAndRegistrationsOfOneSqliteProcess)
    ->Arg(kHotRoundWritesPerSecond)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_HotSongsAndRegistrationsAcrossProcesses(benchmark::State& aState) {
  const auto processes = static_cast<int>(aState.range(0));
  const auto pace = static_cast<double>(aState.range(1));
  std::vector<int> slots = WriterSlots();
  slots.resize(kHotRoundFirstMember + 2 * kScaleOutClients);
  PostgresServers servers("vxbench_hot_songs", processes, slots);
  if (!servers.mError.empty()) {
    aState.SkipWithError(servers.mError.c_str());
    return;
  }
  const double loadBefore = VxRefLoadAverage();
  HotRound round;
  for (auto _ : aState) {
    round = HotSongsAndRegistrations(HotRoundMembers(servers.mMembers, pace), servers.mServers->ClientConfig(),
                                     servers.mServers->MailDropFolder(), &Postgres(), pace);
  }
  aState.counters["processes"] = processes;
  CountHotRound(aState, round, loadBefore, servers.mServers->FailedRequests());
}
BENCHMARK(BM_HotSongsAndRegistrationsAcrossProcesses)
    ->Args({3, kHotRoundWritesPerSecond})
    ->Args({3, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- Killed processes ----

// What the clients of the kill run were told was done, and when their failed writes were sent.
struct Acknowledged {
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> mLikes;  // member, song type, song
  std::set<std::string> mComments;                                        // their texts, each its own
  std::set<std::int64_t> mUploads;                                        // the shared discoveries' ids
  std::vector<std::pair<Clock::time_point, Clock::time_point>> mFailed;   // sent, answered
  std::int64_t mWrites = 0;
  void Add(const Acknowledged& aOther) {
    mLikes.insert(aOther.mLikes.begin(), aOther.mLikes.end());
    mComments.insert(aOther.mComments.begin(), aOther.mComments.end());
    mUploads.insert(aOther.mUploads.begin(), aOther.mUploads.end());
    mFailed.insert(mFailed.end(), aOther.mFailed.begin(), aOther.mFailed.end());
    mWrites += aOther.mWrites;
  }
};

// Each song's counters less the rows they count: a write that counts its rows keeps them as they were.
constexpr const char* kCounterGaps =
    "SELECT s.type, s.id, s.likes - COALESCE(l.rows, 0) AS likes_gap, s.comments - COALESCE(c.rows, 0) AS "
    "comments_gap, s.commenters - COALESCE(c.members, 0) AS commenters_gap FROM songs s LEFT JOIN (SELECT type, "
    "song, COUNT(*) AS rows FROM likes GROUP BY type, song) l ON l.type = s.type AND l.song = s.id LEFT JOIN "
    "(SELECT type, song, COUNT(*) AS rows, COUNT(DISTINCT user_id) AS members FROM comments GROUP BY type, song) c "
    "ON c.type = s.type AND c.song = s.id";

// What of the acknowledged writes the database does not hold, and the songs whose counters do not
// follow their rows.
struct Lost {
  std::int64_t mLikes = 0;
  std::int64_t mComments = 0;
  std::int64_t mUploads = 0;
  std::int64_t mFiles = 0;  // acknowledged uploads whose file does not download as it was sent
  std::int64_t mCounters = 0;
};

Lost LostOf(const Acknowledged& aDone, const std::string& aDatabase, const VxServerLinkConfig& aConfig) {
  Lost lost;
  VxRefPgConnection db(aDatabase);
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> likes;
  for (VxRefPgStatement rows(db, "SELECT user_id, type, song FROM likes"); rows.Step();) {
    likes.insert({rows.Int(0), rows.Int(1), rows.Int(2)});
  }
  for (const auto& like : aDone.mLikes) lost.mLikes += likes.count(like) == 0 ? 1 : 0;
  std::set<std::string> comments;
  for (VxRefPgStatement rows(db, "SELECT comment FROM comments WHERE comment LIKE 'A comment of the kill run%'");
       rows.Step();) {
    comments.insert(rows.Text(0));
  }
  for (const std::string& comment : aDone.mComments) lost.mComments += comments.count(comment) == 0 ? 1 : 0;
  std::set<std::int64_t> songs;
  for (VxRefPgStatement rows(db, "SELECT id FROM songs WHERE type = 1"); rows.Step();) songs.insert(rows.Int(0));
  for (const std::int64_t id : aDone.mUploads) lost.mUploads += songs.count(id) == 0 ? 1 : 0;
  VxRefPgStatement counters(db,
                            std::string("SELECT COUNT(*) FROM (") + kCounterGaps +
                                ") now LEFT JOIN counter_gaps_before b ON b.type = now.type AND b.id = now.id WHERE "
                                "now.likes_gap <> COALESCE(b.likes_gap, 0) OR now.comments_gap <> "
                                "COALESCE(b.comments_gap, 0) OR now.commenters_gap <> COALESCE(b.commenters_gap, 0)");
  if (counters.Step()) lost.mCounters = counters.Int(0);
  // Every acknowledged upload's file, through the server as the program downloads it.
  const std::vector<std::int64_t> uploads(aDone.mUploads.begin(), aDone.mUploads.end());
  std::atomic<std::size_t> next{0};
  std::atomic<std::int64_t> missing{0};
  constexpr int kDownloaders = 8;
  std::vector<std::thread> downloaders;
  downloaders.reserve(kDownloaders);
  for (int d = 0; d < kDownloaders; ++d) {
    downloaders.emplace_back([&, d] {
      VxServerLink link(aConfig);
      link.LogIn(VxBenchMemberId(6000 + d), VX_BENCH_PASSWORD);
      for (std::size_t i = next++; i < uploads.size(); i = next++) {
        const VxJson info = link.FetchSongInfo(1, uploads[i]);
        const VxJson found = info.value("result", VxJson::array());
        const auto [code, bytes, retryAfter] = found.size() == 1
                                                   ? link.DownloadCommunitySong(1, found[0].value("songfile", ""))
                                                   : VxSongFileReply{-1, {}, {}};
        if (code != 0 || !bytes || *bytes != SmallSongFile()) ++missing;
      }
    });
  }
  for (auto& d : downloaders) d.join();
  lost.mFiles = missing;
  return lost;
}

constexpr int kKillProcesses = 3;
constexpr auto kKillEvery = std::chrono::seconds(10);
constexpr int kWritesOfOneMember = 200;  // then the client signs in as its next member (limits an hour)

// Writes of one client of the kill run until aEnd: the members 100 + aClient + 128 x t one after the
// other, each for kWritesOfOneMember writes; what the server acknowledged is noted.
Acknowledged KillRunClient(int aClient, const VxServerLinkConfig& aConfig, Clock::time_point aEnd) {
  KeepClientApart(ClientSide::Alone);
  Acknowledged done;
  VxPcg64 random(static_cast<std::uint64_t>(7000 + aClient));
  for (int turn = 0; Clock::now() < aEnd; ++turn) {
    const int slot = 100 + aClient + kScaleOutClients * (turn % 70);
    const std::int64_t member = VxBenchMemberId(slot);
    VxServerLink link(aConfig);
    // A sign-in is no write of the count; it is tried again until it passes.
    while (Clock::now() < aEnd && VxServerLink::ResultCode(link.LogIn(member, VX_BENCH_PASSWORD)) != 0) {
      std::this_thread::sleep_for(milliseconds(50));
    }
    for (int w = 0; w < kWritesOfOneMember && Clock::now() < aEnd; ++w) {
      const std::string comment =
          "A comment of the kill run " + std::to_string(aClient) + "-" + std::to_string(done.mWrites);
      const Clock::time_point sent = Clock::now();
      const Written written = MixedWrite(link, random, comment);
      ++done.mWrites;
      if (!written.mTaken) {
        done.mFailed.push_back({sent, Clock::now()});
      } else if (written.mKind == WriteTimes::Like) {
        done.mLikes.insert({member, written.mType, written.mId});
      } else if (written.mKind == WriteTimes::Comment) {
        done.mComments.insert(comment);
      } else if (written.mKind == WriteTimes::Share) {
        done.mUploads.insert(written.mAnswer.value("new_id", std::int64_t{0}));
      }
    }
  }
  return done;
}

// Three processes under the load of the scale-out (128 clients writing the mix as fast as the answers
// come) on a fresh copy of the community in PostgreSQL (fsync and synchronous_commit on); every 10 s one
// of them is killed with SIGKILL and started again, and once, halfway, PostgreSQL is stopped at once
// ("pg_ctl stop -m immediate", as a crash would) and started again 3 s later. The run lasts
// VX_BENCH_KILL_SECONDS seconds (100 unless set). Afterwards: every acknowledged like, comment and
// upload must be in the database and every acknowledged upload's file must download as sent ("lost",
// goal 0; "files_missing"), and every song's counters must follow its rows as they did before the run
// ("counters_off": likes, comments, commenters = the distinct members who commented; plays are left
// out). Failures are counted by when they were sent: in flight at a kill (sent before it or within
// 0.1 s after it, answered after it), while the database was stopped (until 1 s after it was started
// again), and otherwise (goal 0).
void BM_KilledProcessesLoseNoAcknowledgedWrite(benchmark::State& aState) {
  const char* secondsText = std::getenv("VX_BENCH_KILL_SECONDS");
  const double seconds = secondsText ? std::max(10.0, std::atof(secondsText)) : 100.0;
  const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  PostgresServers servers("vxbench_kill_run", kKillProcesses, {});
  if (!servers.mError.empty()) {
    aState.SkipWithError(servers.mError.c_str());
    return;
  }
  VxBenchPostgres& postgres = Postgres();
  const std::string database = servers.mDatabase->Url();
  VxRefPgConnection(database).Exec(std::string("CREATE TABLE counter_gaps_before AS ") + kCounterGaps);
  const double loadBefore = VxRefLoadAverage();
  const VxServerLinkConfig config = servers.mServers->ClientConfig();
  Acknowledged done;
  std::vector<Clock::time_point> kills;
  Clock::time_point databaseStopped;
  Clock::time_point databaseBack;
  bool databaseRestarted = false;
  int restartsFailed = 0;
  for (auto _ : aState) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + length;
    std::vector<Acknowledged> ofClient(kScaleOutClients);
    std::vector<std::thread> clients;
    clients.reserve(kScaleOutClients);
    for (int c = 0; c < kScaleOutClients; ++c) {
      clients.emplace_back([&, c] { ofClient[static_cast<std::size_t>(c)] = KillRunClient(c, config, end); });
    }
    std::thread crash([&] {
      if (!postgres.OwnCluster()) return;
      std::this_thread::sleep_until(start + length * 45 / 100);
      databaseStopped = Clock::now();
      if (!postgres.StopAtOnce()) return;
      std::this_thread::sleep_for(std::chrono::seconds(3));
      databaseRestarted = postgres.StartAgain();
      databaseBack = Clock::now();
    });
    for (int k = 1; start + kKillEvery * k < end; ++k) {
      std::this_thread::sleep_until(start + kKillEvery * k);
      const int victim = k % kKillProcesses;
      kills.push_back(Clock::now());
      servers.mServers->Kill(victim);
      // A start while the database is stopped fails; it is tried again until the database is back.
      bool restarted = servers.mServers->Restart(victim);
      for (int attempt = 0; !restarted && attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        restarted = servers.mServers->Restart(victim);
      }
      if (!restarted) ++restartsFailed;
    }
    for (auto& c : clients) c.join();
    crash.join();
    for (const Acknowledged& mine : ofClient) done.Add(mine);
  }
  const double loadAfter = VxRefLoadAverage();
  const Lost lost = LostOf(done, database, config);
  int atKill = 0;
  int whileStopped = 0;
  for (const auto& [sent, answered] : done.mFailed) {
    const bool inFlightAtKill = std::any_of(kills.begin(), kills.end(), [sent = sent, answered = answered](auto aKill) {
      return sent <= aKill + milliseconds(100) && answered >= aKill;
    });
    if (inFlightAtKill) {
      ++atKill;
    } else if (databaseRestarted && sent <= databaseBack + std::chrono::seconds(1) && answered >= databaseStopped) {
      ++whileStopped;
    }
  }
  aState.counters["seconds"] = seconds;
  aState.counters["processes"] = kKillProcesses;
  aState.counters["kills"] = static_cast<double>(kills.size());
  aState.counters["restarts_failed"] = restartsFailed;
  aState.counters["database_restarted"] = databaseRestarted ? 1 : 0;
  aState.counters["database_down_s"] =
      databaseRestarted ? std::chrono::duration<double>(databaseBack - databaseStopped).count() : 0;
  aState.counters["writes"] = static_cast<double>(done.mWrites);
  aState.counters["writes_per_s"] = static_cast<double>(done.mWrites) / seconds;
  aState.counters["acknowledged_likes"] = static_cast<double>(done.mLikes.size());
  aState.counters["acknowledged_comments"] = static_cast<double>(done.mComments.size());
  aState.counters["acknowledged_uploads"] = static_cast<double>(done.mUploads.size());
  aState.counters["lost"] = static_cast<double>(lost.mLikes + lost.mComments + lost.mUploads);
  aState.counters["lost_likes"] = static_cast<double>(lost.mLikes);
  aState.counters["lost_comments"] = static_cast<double>(lost.mComments);
  aState.counters["lost_uploads"] = static_cast<double>(lost.mUploads);
  aState.counters["files_missing"] = static_cast<double>(lost.mFiles);
  aState.counters["counters_off"] = static_cast<double>(lost.mCounters);
  aState.counters["failed"] = static_cast<double>(done.mFailed.size());
  aState.counters["failed_at_kill"] = atKill;
  aState.counters["failed_database_stopped"] = whileStopped;
  aState.counters["failed_otherwise"] = static_cast<double>(done.mFailed.size()) - atKill - whileStopped;
  aState.counters["load_before"] = loadBefore;
  aState.counters["load_after"] = loadAfter;
  gWriteTimes.TakeInto(aState);
  const std::string failures = gFailures.Take();
  aState.SetLabel(postgres.Settings() + (postgres.OwnCluster() ? "" : " (not stopped: not the benchmark's own)") +
                  (failures.empty() ? "" : "; " + failures));
}
BENCHMARK(BM_KilledProcessesLoseNoAcknowledgedWrite)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
  VxServerLink& player = *SignedInClients().mWriters[0];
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
