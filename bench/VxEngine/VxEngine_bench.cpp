// The engine's start-up and the road from a picked catalogue song to a playable current song.
//
// BM_EngineStartUp      a new engine on a fresh data folder whose "library" links to the full default
//                       library: data folder prepared, folder set, every manager prepared (PrepareManagers).
// BM_ComposeToPlayable  ComposeCatalogueSong for a planned song of a catalogue album of one genre of
//                       the first group: first pass, the composition request to the reference server on
//                       a loopback port, completion, naming, copy, instruments and MIDI in the player.
// BM_PicksOnLibrary     a user's picks on one library (the small test library cut from TimGM6mb, and the
//                       library the install step builds from FluidR3): a fresh engine, then the songs of
//                       catalogue albums picked one after another, every pick timed alone. Each round runs
//                       the player twice in alternating order: dropping a song's instruments with the song
//                       (the former behaviour, the reference) and keeping them for later songs. Reported:
//                       first pick, median and 90th percentile of the later picks, share over 50 ms; the
//                       goal (first pick under 150 ms, 90th percentile under 50 ms) beside them.
// BM_ReadSounds         the sounds of the instruments of a library's first catalogue songs, read from the
//                       packs: the former reader (opening the data file per sound, checking its header, a
//                       zero-filled buffer, a byte-by-byte unscramble) beside the reader of the program.
// Every benchmark runs its repetitions and reports the median (and mean, deviation) of the iterations.
//
//   VxEngine_bench [--benchmark_filter=...]     library: $VX_BENCH_LIBRARY or <build>/bench/engine-library;
//                                               installed default library: $VX_BENCH_DEFAULT_LIBRARY or
//                                               <build>/bench/default-library
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "VxEngine.h"
#include "VxRefServerKit.h"
#include "VxSf2File.h"
#include "VxVoiceBankFile.h"

namespace {

namespace fs = std::filesystem;

std::string LibraryFolder() {
  const char* chosen = std::getenv("VX_BENCH_LIBRARY");
  return chosen ? chosen : VX_ENGINE_BENCH_LIBRARY;
}

// The library that the install step builds (instrument packs from FluidR3).
std::string DefaultLibraryFolder() {
  const char* chosen = std::getenv("VX_BENCH_DEFAULT_LIBRARY");
  return chosen ? chosen : VX_DEFAULT_BENCH_LIBRARY;
}

// A data folder whose "library" links to a library (the benchmark library unless given); removed with
// the object.
class DataFolder {
 public:
  explicit DataFolder(const std::string& aLibrary = LibraryFolder()) {
    std::string pattern = (fs::temp_directory_path() / "vxengine-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    mPath = pattern;
    fs::create_directory_symlink(aLibrary, fs::path(mPath) / "library");
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

VxEngineSettings Quiet(const VxServerLinkConfig& aServerConfig) {
  VxEngineSettings settings;
  settings.mAudioDriver = "";
  settings.mMidiInput = false;
  settings.mServer = aServerConfig;
  return settings;
}

std::unique_ptr<VxEngine> Start(const std::string& aFolder, const VxServerLinkConfig& aServerConfig, int& aResult) {
  auto engine = std::make_unique<VxEngine>(Quiet(aServerConfig));
  engine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  aResult = engine->PrepareDataFolder(aFolder);
  if (aResult != 0) return engine;
  engine->SetDataFolder(aFolder);
  aResult = engine->PrepareManagers();
  return engine;
}

void BM_EngineStartUp(benchmark::State& aState) {
  VxRefQuietLog();
  for (auto _ : aState) {
    aState.PauseTiming();
    auto folder = std::make_unique<DataFolder>();
    aState.ResumeTiming();
    int result = 0;
    auto engine = Start(folder->Path(), VxServerLinkConfig{}, result);
    aState.PauseTiming();
    if (result != 0) aState.SkipWithError("start-up failed");
    engine.reset();
    folder.reset();
    aState.ResumeTiming();
  }
}
BENCHMARK(BM_EngineStartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(9)->ReportAggregatesOnly(true);

// The server with one account, and an engine logged in to it.
struct ComposeSetup {
  std::unique_ptr<VxRefTestServer> mServer;
  std::unique_ptr<DataFolder> mFolder;
  std::unique_ptr<VxEngine> mEngine;
  std::string mError;
};

ComposeSetup& Setup() {
  static ComposeSetup setup = [] {
    ComposeSetup s;
    s.mServer = std::make_unique<VxRefTestServer>(LibraryFolder(), 1000);
    VxServerLink link(s.mServer->ClientConfig());
    if (VxRefRegisterAndSignIn(link, s.mServer->Server().MailDropFolder(), "bench_user", "bench@example.org", "pw") !=
        0) {
      s.mError = "no account";
      return s;
    }
    s.mFolder = std::make_unique<DataFolder>();
    int result = 0;
    s.mEngine = Start(s.mFolder->Path(), s.mServer->ClientConfig(), result);
    if (result != 0 || s.mEngine->LogIn("bench_user", "pw") != 0) s.mError = "start-up or log-in failed";
    return s;
  }();
  return setup;
}

void BM_ComposeToPlayable(benchmark::State& aState) {
  VxRefQuietLog();
  ComposeSetup& setup = Setup();
  if (!setup.mError.empty()) {
    aState.SkipWithError(setup.mError.c_str());
    return;
  }
  VxEngine& engine = *setup.mEngine;
  const auto genre = static_cast<int>(aState.range(0));
  if (engine.DrawGenreCatalogue(genre, 10) != 0) {
    aState.SkipWithError("no catalogue of the genre");
    return;
  }
  // The seeds and keys of the catalogue, as the catalogue page fetches them.
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : engine.GetCatalogueGenerator()->GetCatalogue()) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson answer = engine.GetServerLink()->RequestSeeds(albums);
  if (VxServerLink::ResultCode(answer) != 0 ||
      engine.GetCatalogueGenerator()->StoreCatalogueSeeds(answer["seeds"]) != 0) {
    aState.SkipWithError("no seeds");
    return;
  }
  const auto songs = static_cast<std::int64_t>(engine.GetAlbumPlan(0)->GetPlannedTracks().size());
  std::int64_t next = 0;
  double tracks = 0.0;
  double ticks = 0.0;
  for (auto _ : aState) {
    const int result = engine.ComposeCatalogueSong(0, next++ % songs);
    if (result != 0) aState.SkipWithError("composition failed");
    aState.PauseTiming();
    // What was made: a current song in the player.
    const auto song = engine.GetCurrentSong();
    tracks += song ? static_cast<double>(song->GetTracks().size()) : 0.0;
    ticks += static_cast<double>(engine.GetPlayer()->GetTotalTicks());
    aState.ResumeTiming();
  }
  aState.counters["tracks"] = benchmark::Counter(tracks, benchmark::Counter::kAvgIterations);
  aState.counters["song_ticks"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposeToPlayable)
    ->Arg(VX_GENRE_HOUSE)
    ->Arg(VX_GENRE_ELECTRO_HOUSE)
    ->Arg(VX_GENRE_DEEP_HOUSE)
    ->Arg(VX_GENRE_PROGRESSIVE_HOUSE)
    ->Arg(VX_GENRE_TECH_HOUSE)
    ->Arg(VX_GENRE_SYNTHWAVE)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- Picks on the small and the installed library ----

constexpr double kGoalFirstPickMs = 150.0;
constexpr double kGoalLaterPicksP90Ms = 50.0;
constexpr int kPickRounds = 4;
constexpr std::int64_t kPickAlbums = 3;
// Genres whose albums a user browses in one sitting.
constexpr std::int64_t kPickGenres[] = {VX_GENRE_HOUSE, VX_GENRE_SYNTHWAVE};

double Percentile(std::vector<double> aValues, double aShare) {
  if (aValues.empty()) return 0.0;
  std::sort(aValues.begin(), aValues.end());
  const double at = aShare * static_cast<double>(aValues.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, aValues.size() - 1);
  return aValues[low] + (aValues[high] - aValues[low]) * (at - static_cast<double>(low));
}

// The picks of both players on one library, gathered over the rounds.
struct PickFigures {
  std::vector<double> mFirst;  // ms
  std::vector<double> mLater;  // ms
};

struct LibraryServer {
  std::unique_ptr<VxRefTestServer> mServer;
  std::string mError;
};

LibraryServer& ServerFor(const std::string& aLibrary) {
  static std::map<std::string, LibraryServer> servers;
  auto found = servers.find(aLibrary);
  if (found != servers.end()) return found->second;
  LibraryServer& s = servers[aLibrary];
  s.mServer = std::make_unique<VxRefTestServer>(aLibrary, 1000);
  VxServerLink link(s.mServer->ClientConfig());
  if (VxRefRegisterAndSignIn(link, s.mServer->Server().MailDropFolder(), "bench_user", "bench@example.org", "pw") !=
      0) {
    s.mError = "no account";
  }
  return s;
}

// One user session: a fresh engine on the library, logged in, then every song of the first albums of the
// genres picked in turn. aKeepBytes is the player's bound for instruments kept across songs.
bool RunPicks(const std::string& aLibrary, std::uint64_t aKeepBytes, PickFigures& aFigures, std::string& aError) {
  LibraryServer& server = ServerFor(aLibrary);
  if (!server.mError.empty()) {
    aError = server.mError;
    return false;
  }
  DataFolder folder(aLibrary);
  int result = 0;
  auto engine = Start(folder.Path(), server.mServer->ClientConfig(), result);
  if (result != 0 || engine->LogIn("bench_user", "pw") != 0) {
    aError = "start-up or log-in failed";
    return false;
  }
  engine->GetPlayer()->SetKeptSoundfontBytes(aKeepBytes);
  bool first = true;
  for (const std::int64_t genre : kPickGenres) {
    if (engine->DrawGenreCatalogue(genre, 10) != 0) {
      aError = "no catalogue of the genre";
      return false;
    }
    VxJson albums = VxJson::array();
    for (const VxAlbumPlanPtr& plan : engine->GetCatalogueGenerator()->GetCatalogue()) {
      albums.push_back(std::to_string(plan->GetId()));
      albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
    }
    const VxJson answer = engine->GetServerLink()->RequestSeeds(albums);
    if (VxServerLink::ResultCode(answer) != 0 ||
        engine->GetCatalogueGenerator()->StoreCatalogueSeeds(answer["seeds"]) != 0) {
      aError = "no seeds";
      return false;
    }
    const auto albumCount = std::min<std::int64_t>(
        kPickAlbums, static_cast<std::int64_t>(engine->GetCatalogueGenerator()->GetCatalogue().size()));
    for (std::int64_t album = 0; album < albumCount; ++album) {
      const auto songs = static_cast<std::int64_t>(engine->GetAlbumPlan(album)->GetPlannedTracks().size());
      for (std::int64_t song = 0; song < songs; ++song) {
        const auto start = std::chrono::steady_clock::now();
        if (engine->ComposeCatalogueSong(album, song) != 0) {
          aError = "composition failed";
          return false;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        (first ? aFigures.mFirst : aFigures.mLater).push_back(ms);
        first = false;
      }
    }
  }
  return true;
}

void PrintPicks(const char* aLibraryName, const PickFigures& aDropping, const PickFigures& aKeeping) {
  auto over = [](const std::vector<double>& aValues) {
    const auto n = std::count_if(aValues.begin(), aValues.end(), [](double v) { return v > kGoalLaterPicksP90Ms; });
    return aValues.empty() ? 0.0 : 100.0 * static_cast<double>(n) / static_cast<double>(aValues.size());
  };
  const double firstDrop = Percentile(aDropping.mFirst, 0.5);
  const double firstKeep = Percentile(aKeeping.mFirst, 0.5);
  const double medianDrop = Percentile(aDropping.mLater, 0.5);
  const double medianKeep = Percentile(aKeeping.mLater, 0.5);
  const double p90Drop = Percentile(aDropping.mLater, 0.9);
  const double p90Keep = Percentile(aKeeping.mLater, 0.9);
  std::printf("\n%s: %zu sessions each, %zu later picks each\n", aLibraryName, aKeeping.mFirst.size(),
              aKeeping.mLater.size());
  std::printf("  %-28s %12s %12s %8s %8s %12s\n", "", "dropping", "keeping", "ratio", "goal", "keeping/goal");
  std::printf("  %-28s %10.1f ms %10.1f ms %8.2f %5.0f ms %12.2f\n", "first pick (median)", firstDrop, firstKeep,
              firstKeep / firstDrop, kGoalFirstPickMs, firstKeep / kGoalFirstPickMs);
  std::printf("  %-28s %10.1f ms %10.1f ms %8.2f %8s %12s\n", "later picks, median", medianDrop, medianKeep,
              medianKeep / medianDrop, "", "");
  std::printf("  %-28s %10.1f ms %10.1f ms %8.2f %5.0f ms %12.2f\n", "later picks, 90th percentile", p90Drop, p90Keep,
              p90Keep / p90Drop, kGoalLaterPicksP90Ms, p90Keep / kGoalLaterPicksP90Ms);
  std::printf("  %-28s %10.1f %%  %10.1f %%\n", "later picks over 50 ms", over(aDropping.mLater),
              over(aKeeping.mLater));
}

// Every round runs both players, the one that went second last time first.
void PicksOnLibrary(benchmark::State& aState, const std::string& aLibrary, const char* aLibraryName) {
  VxRefQuietLog();
  PickFigures dropping, keeping;
  int round = 0;
  for (auto _ : aState) {
    for (int r = 0; r < kPickRounds; ++r, ++round) {
      std::string error;
      const bool keepFirst = round % 2 == 1;
      const bool ok = keepFirst ? RunPicks(aLibrary, VX_SYNTH_KEPT_SOUNDFONT_BYTES, keeping, error) &&
                                      RunPicks(aLibrary, 0, dropping, error)
                                : RunPicks(aLibrary, 0, dropping, error) &&
                                      RunPicks(aLibrary, VX_SYNTH_KEPT_SOUNDFONT_BYTES, keeping, error);
      if (!ok) {
        aState.SkipWithError(error.c_str());
        return;
      }
    }
  }
  aState.counters["first_ms"] = Percentile(keeping.mFirst, 0.5);
  aState.counters["p90_ms"] = Percentile(keeping.mLater, 0.9);
  aState.counters["p90_dropping_ms"] = Percentile(dropping.mLater, 0.9);
  aState.counters["first_dropping_ms"] = Percentile(dropping.mFirst, 0.5);
  PrintPicks(aLibraryName, dropping, keeping);
}

void BM_PicksOnLibrary(benchmark::State& aState) {
  if (aState.range(0) == 0) {
    PicksOnLibrary(aState, LibraryFolder(), "test library (TimGM6mb)");
  } else {
    PicksOnLibrary(aState, DefaultLibraryFolder(), "installed default library (FluidR3_GM)");
  }
}
BENCHMARK(BM_PicksOnLibrary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Reading the sounds ----

// The former reader of a sound: the data file opened, checked and read for every sound, into a
// zero-filled buffer, unscrambled a byte at a time.
bool ReadSoundFormerly(const std::string& aFolder, const VxVoiceBankFile& aPack, const VxVoiceBankEntry& aEntry,
                       std::vector<std::uint8_t>& aOut) {
  const fs::path path = fs::path(aFolder) / aPack.GetDataFilename();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0 || static_cast<std::uint64_t>(aEntry.mOffset) + aEntry.mSize > static_cast<std::uint64_t>(end))
    return false;
  std::uint8_t head[VX_VOICE_DATA_HEADER_SIZE] = {};
  in.seekg(0);
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (std::memcmp(head, VX_VOICE_DATA_ID, 4) != 0) return false;
  std::vector<std::uint8_t> bytes(aEntry.mSize);
  in.seekg(aEntry.mOffset);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  int key = VX_PACK_SCRAMBLE_START;
  for (std::uint8_t& b : bytes) {
    b = static_cast<std::uint8_t>(b ^ key);
    key += VX_PACK_SCRAMBLE_STEP;
    if (key > VX_PACK_SCRAMBLE_LIMIT) key -= VX_PACK_SCRAMBLE_WRAP;
  }
  VxSf2Data parsed;
  VxSf2ReadOptions options;
  options.mStrict = true;
  std::string error;
  if (!ReadSf2Bytes(bytes.data(), bytes.size(), parsed, options, error)) return false;
  aOut = std::move(bytes);
  return true;
}

// The instruments of the first songs of the first House album, as pack entries.
struct SoundSet {
  std::string mFolder;  // the library
  std::shared_ptr<const VxVoiceBanks> mBanks;
  std::vector<std::pair<const VxVoiceBankFile*, VxVoiceBankEntry>> mSounds;
  std::uint64_t mBytes = 0;
  std::string mError;
};

SoundSet& SoundsOf(const std::string& aLibrary) {
  static std::map<std::string, SoundSet> sets;
  auto found = sets.find(aLibrary);
  if (found != sets.end()) return found->second;
  SoundSet& set = sets[aLibrary];
  set.mFolder = aLibrary;
  LibraryServer& server = ServerFor(aLibrary);
  DataFolder folder(aLibrary);
  int result = 0;
  auto engine = Start(folder.Path(), server.mServer->ClientConfig(), result);
  if (result != 0 || engine->LogIn("bench_user", "pw") != 0 || engine->DrawGenreCatalogue(VX_GENRE_HOUSE, 10) != 0) {
    set.mError = "start-up failed";
    return set;
  }
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : engine->GetCatalogueGenerator()->GetCatalogue()) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson answer = engine->GetServerLink()->RequestSeeds(albums);
  if (VxServerLink::ResultCode(answer) != 0 ||
      engine->GetCatalogueGenerator()->StoreCatalogueSeeds(answer["seeds"]) != 0) {
    set.mError = "no seeds";
    return set;
  }
  set.mBanks = engine->GetInstrumentPacks();
  std::set<std::pair<std::string, std::string>> seen;
  for (std::int64_t song = 0; song < 3; ++song) {
    if (engine->ComposeCatalogueSong(0, song) != 0) continue;
    for (const auto& track : engine->GetCurrentSong()->GetTracks()) {
      const auto& ref = track ? track->GetInstrumentRef() : nullptr;
      if (!ref || ref->GetSourceKind() != VX_INSTRUMENT_SOURCE_PACK) continue;
      if (!seen.insert({ref->GetDataFilename(), ref->GetName()}).second) continue;
      for (const auto& pack : set.mBanks->GetPacks()) {
        const VxVoiceBankEntry* entry =
            pack->GetDataFilename() == ref->GetDataFilename() ? pack->FindEntry(ref->GetName()) : nullptr;
        if (entry) {
          set.mSounds.push_back({pack.get(), *entry});
          set.mBytes += entry->mSize;
          break;
        }
      }
    }
  }
  if (set.mSounds.empty()) set.mError = "no sounds";
  return set;
}

// Arg 0: library (0 test, 1 installed default); arg 1: reader (0 former, 1 the program's).
void BM_ReadSounds(benchmark::State& aState) {
  VxRefQuietLog();
  const std::string library = aState.range(0) == 0 ? LibraryFolder() : DefaultLibraryFolder();
  SoundSet& set = SoundsOf(library);
  if (!set.mError.empty()) {
    aState.SkipWithError(set.mError.c_str());
    return;
  }
  std::vector<std::uint8_t> former;
  VxSoundBuffer buffer;
  for (auto _ : aState) {
    for (const auto& [pack, entry] : set.mSounds) {
      std::string error;
      const bool ok = aState.range(1) == 0 ? ReadSoundFormerly(set.mFolder, *pack, entry, former)
                                           : pack->ReadSoundInto(entry, buffer, error);
      if (!ok) {
        aState.SkipWithError("a sound could not be read");
        return;
      }
    }
  }
  aState.counters["sounds"] = static_cast<double>(set.mSounds.size());
  aState.counters["MB_per_pass"] = static_cast<double>(set.mBytes) / 1e6;
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations()) * static_cast<std::int64_t>(set.mBytes));
}
BENCHMARK(BM_ReadSounds)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"default_library", "new_reader"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
