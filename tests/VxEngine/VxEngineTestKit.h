// Helpers of the engine tests and benchmark: data folders on the generated default library, engines
// that run without audio device and MIDI input, a capture of the log, a small scripted server that
// speaks the protocol, hand-made songs with pack instruments, and readers of the exported files.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VxEngine.h"

// The default content library that the build made for the engine tests.
std::string VxEngineLibraryFolder();

// A fresh data folder below the system's temporary folder, removed with the object. With aLibrary its
// "library" is a link to the default content library.
class VxEngineDataFolder {
 public:
  explicit VxEngineDataFolder(bool aLibrary = true);
  ~VxEngineDataFolder();
  VxEngineDataFolder(const VxEngineDataFolder&) = delete;
  VxEngineDataFolder& operator=(const VxEngineDataFolder&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// The seed of the random generator of the tests' engines: the catalogue seed drawn at each log-in, and
// so the songs of every road, are those of every run (the program seeds it from the clock). The clock's
// seconds of 2026-12-31 00:06:04 UTC: the first song of the catalogue then starts with a part of no
// measures, which the edit road steps over.
inline constexpr std::int64_t kEngineTestSeed = 1798675564;

// Settings of an engine for tests: no audio driver, no MIDI input, the given server, and the engine's
// generator seeded with kEngineTestSeed.
VxEngineSettings VxQuietEngineSettings(const VxServerLinkConfig& aServerConfig);
// A server configuration whose address refuses every connection (a loopback port nobody listens on).
VxServerLinkConfig VxDeadServerConfig();

// Makes the catalogue's draws (its general random source) follow aSeed, so that every run of a test
// draws the same catalogue and composes the same songs.
inline constexpr std::uint64_t kVxTestCatalogueSeed = 20240611;
void VxSeedCatalogueDraws(VxEngine& aEngine, std::uint64_t aSeed = kVxTestCatalogueSeed);

// An engine on a data folder, started as the program starts it (data folder prepared, folder set,
// managers prepared) with an in-process secret store and the catalogue's draws seeded
// (VxSeedCatalogueDraws). aResult receives PrepareManagers's result.
std::unique_ptr<VxEngine> VxStartEngine(const std::string& aDataFolder, const VxServerLinkConfig& aServerConfig,
                                        int* aResult = nullptr);

// Captures the log while it lives: console lines (print_ and friends) and error reports (ReportError),
// and restores the log afterwards.
class VxLogCapture {
 public:
  struct Report {
    std::string mText;
    std::int64_t mCode = 0;
    std::string mTag;
  };
  VxLogCapture();
  ~VxLogCapture();
  std::vector<std::string> Lines() const;
  std::vector<Report> Reports() const;
  // True when a console line holds the text.
  bool Contains(const std::string& aText) const;
  void Clear();

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
  std::vector<Report> mReports;
};

// A scripted server on a free loopback port that speaks the protocol with the test texts: every POST
// handler gets the request's data dictionary and returns the answer's data dictionary (signed), or a
// number as a plain HTTP status; GET handlers get the path items. Unscripted paths answer 404.
class VxScriptServer {
 public:
  // An answer: the data dictionary, or {"http": status} for a bare HTTP status.
  using Handler = std::function<VxJson(const VxJson& aData)>;
  VxScriptServer();
  ~VxScriptServer();
  VxScriptServer(const VxScriptServer&) = delete;
  VxScriptServer& operator=(const VxScriptServer&) = delete;

  void OnPost(const std::string& aPath, Handler aHandler);
  // GET handlers receive {"items": [the path items]}.
  void OnGet(const std::string& aPath, Handler aHandler);
  // An unsigned download: the bytes of a file at a path.
  void OnFile(const std::string& aPath, std::string aBytes);
  VxServerLinkConfig ClientConfig() const;
  int Port() const { return mPort; }
  // Requests received per path.
  int Count(const std::string& aPath) const;
  // The data of the last request to a path (null when none).
  VxJson LastData(const std::string& aPath) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> mImpl;
  int mPort = 0;
};

// The three lists of a seeds answer for the engine's current catalogue, made locally as the server
// would (seed and key per planned song), and written into the catalogue.
void VxFillCatalogueSeeds(VxEngine& aEngine);

// The index entry of the first instrument of the loaded instrument packs, for hand-made tracks.
VxJson VxFirstPackInstrument(const VxVoiceBanks& aBanks, int aNumber = 0);

// A hand-made song with aTracks tracks, each with a pack instrument, one passage of a few notes on
// every track placed in part model "A", and a form of aSlots slots numbered 0 .. aSlots - 1 that all
// play "A".
std::shared_ptr<VxTune> VxMakeHandSong(const VxVoiceBanks& aBanks, int aTracks, int aSlots);

// Puts aSong with aCopy into the engine's current album and opens it: the song becomes current with
// aCopy as its copy. The result of OpenProjectSong.
int VxOpenWithCopy(VxEngine& aEngine, const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy);

// The peak sample of an audio file (0..1) and its frame count; peak -1 when it cannot be read.
struct VxAudioFacts {
  double mPeak = -1.0;
  std::int64_t mFrames = 0;
  int mChannels = 0;
  int mRate = 0;
};
VxAudioFacts VxReadAudio(const std::string& aPath);

// Runs a command and returns its standard output and exit status.
std::string VxRunCommand(const std::string& aCommand, int* aStatus = nullptr);

// The saved text of an album written first in a new pass.
std::string VxAlbumSavedText(VxRecordSet& aAlbum);
