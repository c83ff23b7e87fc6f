/*
 * Starts engines for tests against a loopback server that answers from scripts, and supplies the
 * songs, seeds and file readers the tests compare with. A test makes a data folder and a server,
 * passes the server's client configuration to VxStartEngine and registers handlers by path.
 * Requests are counted and remembered under a lock, then answered by the handler outside it. The
 * log capture replaces the log's global hooks for its lifetime, so two captures must not overlap.
 */
#include "VxEngineTestKit.h"

#include <sndfile.h>

#include <httplib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "VxLoopbackPorts.h"
#include "VxRandom.h"
#include "VxServerWire.h"
#include "VxTuneTestKit.h"

namespace {

namespace fs = std::filesystem;

// Server and client configurations use the same two texts. A client signing with another text
// would get 403 for its POST requests.
constexpr const char* kSigningText = "engine-test-sign#3";
constexpr const char* kCheckText = "EngineTestCheck4";

// A URL-encoded text decoded ("+" a space, "%XX" a byte).
std::string DecodeForm(const std::string& aText) {
  std::string out;
  // "%41" becomes "A". A "%" with fewer than two characters after it is kept as it stands, so
  // "a%4" stays "a%4". The two characters after a "%" must be hexadecimal digits, or std::stoi may
  // throw.
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < aText.size()) {
      out.push_back(static_cast<char>(std::stoi(aText.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The fields of a URL-encoded form.
std::map<std::string, std::string> ParseForm(const std::string& aBody) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  // The last pair ends at the end of the body, which moves start one past it and stops the loop.
  // "a=1&b" gives a = "1" and an empty b; an empty body gives no fields, and a repeated name keeps
  // its last value.
  while (start <= aBody.size()) {
    const std::size_t end = std::min(aBody.find('&', start), aBody.size());
    const std::string pair = aBody.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (!pair.empty())
      fields[DecodeForm(pair.substr(0, eq))] = eq == std::string::npos ? "" : DecodeForm(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

}  // namespace

std::string VxEngineLibraryFolder() { return VX_ENGINE_LIBRARY; }

VxEngineDataFolder::VxEngineDataFolder(bool aLibrary) {
  std::string pattern = (fs::temp_directory_path() / "vxengine-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  mPath = pattern;
  if (aLibrary) fs::create_directory_symlink(VxEngineLibraryFolder(), fs::path(mPath) / "library");
}

VxEngineDataFolder::~VxEngineDataFolder() {
  // The error code overload keeps the destructor from throwing. The library is a symbolic link,
  // and remove_all removes the link without following it, so the shared library folder stays.
  std::error_code ec;
  fs::remove_all(mPath, ec);
}

VxEngineSettings VxQuietEngineSettings(const VxServerLinkConfig& aServerConfig) {
  VxEngineSettings settings;
  settings.mAudioDriver = "";
  settings.mMidiInput = false;
  settings.mServer = aServerConfig;
  settings.mRandomSeed = kEngineTestSeed;
  return settings;
}

VxServerLinkConfig VxDeadServerConfig() {
  VxServerLinkConfig config;
  // One port for every dead server of the test program, refusing until the program ends.
  static const auto* const refusing = new VxRefusingLoopbackPort;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(refusing->Port());
  config.mSigningText = kSigningText;
  config.mCheckText = kCheckText;
  config.mTimeout = std::chrono::milliseconds(3000);
  return config;
}

void VxSeedCatalogueDraws(VxEngine& aEngine, std::uint64_t aSeed) {
  // Generator and lock sit behind one shared pointer because std::function copies its callable:
  // the copies then continue one sequence instead of each repeating it. The lock makes draws from
  // several threads take turns.
  struct Draws {
    std::mutex mLock;
    VxPcg64 mGenerator;
  };
  auto draws = std::make_shared<Draws>();
  draws->mGenerator = VxPcg64::FromUnsigned(aSeed);
  aEngine.GetCatalogueGenerator()->SetGeneralRandom([draws](std::int64_t aLow, std::int64_t aHigh) {
    std::lock_guard<std::mutex> guard(draws->mLock);
    return draws->mGenerator.Integers(aLow, aHigh);
  });
}

std::unique_ptr<VxEngine> VxStartEngine(const std::string& aDataFolder, const VxServerLinkConfig& aServerConfig,
                                        int* aResult) {
  // Random draws and the secret store are put in place before the folder and the managers are
  // prepared. A folder that cannot be prepared throws, while a failure of PrepareManagers goes to
  // aResult and the engine is still returned, so a test can examine a failed start.
  auto engine = std::make_unique<VxEngine>(VxQuietEngineSettings(aServerConfig));
  VxSeedCatalogueDraws(*engine);
  engine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  if (const int prepared = engine->PrepareDataFolder(aDataFolder); prepared != 0) {
    throw std::runtime_error("the data folder cannot be prepared: " + std::to_string(prepared));
  }
  engine->SetDataFolder(aDataFolder);
  const int result = engine->PrepareManagers();
  if (aResult) *aResult = result;
  return engine;
}

// ---------------------------------------------------------------------------------------------------
// Log capture

VxLogCapture::VxLogCapture() {
  // Both hooks hold this object's address, so it must stay in place until its destructor has
  // replaced them. The lock is needed because lines may arrive from other threads while the test
  // reads.
  SetLogConsoleWriter([this](std::string_view aLine) {
    std::lock_guard<std::mutex> lock(mLock);
    mLines.emplace_back(aLine);
  });
  SetMessageCallback([this](const std::string&, const std::string& aText, std::int64_t aCode, const std::string& aTag,
                            const std::string&, std::int64_t) {
    std::lock_guard<std::mutex> lock(mLock);
    mReports.push_back({aText, aCode, aTag});
  });
}

VxLogCapture::~VxLogCapture() {
  SetMessageCallback({});
  ResetLogSeams();
  // Comes last, so that the log stays silent after a capture rather than going back to what the
  // reset sets.
  SetLogConsoleWriter([](std::string_view) {});
}

std::vector<std::string> VxLogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mLines;
}

std::vector<VxLogCapture::Report> VxLogCapture::Reports() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mReports;
}

bool VxLogCapture::Contains(const std::string& aText) const {
  std::lock_guard<std::mutex> lock(mLock);
  for (const std::string& line : mLines) {
    if (line.find(aText) != std::string::npos) return true;
  }
  return false;
}

void VxLogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mLock);
  mLines.clear();
  mReports.clear();
}

// ---------------------------------------------------------------------------------------------------
// Scripted server

struct VxScriptServer::Impl {
  httplib::Server mServer;
  std::thread mThread;
  // Guards the maps below, which the server's threads and the test both use. It is mutable so that
  // the const readers can lock it.
  mutable std::mutex mLock;
  std::map<std::string, Handler> mPost;
  std::map<std::string, Handler> mGet;
  std::map<std::string, std::string> mFiles;
  std::map<std::string, int> mCounts;
  std::map<std::string, VxJson> mLast;

  // "http" gives a bare status without a body and is looked at before "raw", which is sent exactly
  // as written. Other answers are wrapped by WireAnswerBody with the request's own text, so
  // {"http", 503} and {"status", 12} take different paths to the client.
  void Answer(const Handler& aHandler, const VxJson& aData, const std::string& aRequestText, bool aGet,
              httplib::Response& aResponse) {
    const VxJson answer = aHandler(aData);
    if (answer.is_object() && answer.contains("http")) {
      aResponse.status = answer["http"].get<int>();
      return;
    }
    if (answer.is_object() && answer.contains("raw")) {
      aResponse.set_content(answer["raw"].get<std::string>(), "application/json");
      return;
    }
    aResponse.set_content(WireAnswerBody(aGet, kCheckText, aRequestText, answer), "application/json");
  }
};

VxScriptServer::VxScriptServer() : mImpl(std::make_unique<Impl>()) {
  Impl& impl = *mImpl;
  impl.mServer.Post(R"(/.*)", [&impl](const httplib::Request& aRequest, httplib::Response& aResponse,
                                      const httplib::ContentReader& aReader) {
    // The body is read here: the library refuses URL-encoded forms above 8 KiB on its own.
    std::string body;
    aReader([&body](const char* aData, std::size_t aLength) {
      body.append(aData, aLength);
      return true;
    });
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(impl.mLock);
      const auto found = impl.mPost.find(aRequest.path);
      if (found == impl.mPost.end()) {
        aResponse.status = 404;
        return;
      }
      // Copied under the lock but called after it is released, so a handler may use Count or
      // OnPost without a deadlock.
      handler = found->second;
    }
    const std::map<std::string, std::string> form = ParseForm(body);
    const std::string data = form.count("data") ? form.at("data") : "";
    const std::string request = form.count("request") ? form.at("request") : "";
    // The request text is a nonce followed by the signature of the data. The length is compared
    // first, because substr would throw on a text shorter than the nonce. Refused requests return
    // before the count, so Count shows accepted POSTs only.
    if (request.size() != VX_REQUEST_TEXT_LENGTH ||
        request.substr(VX_NONCE_LENGTH) != WireSignPost(kSigningText, data)) {
      aResponse.status = 403;
      return;
    }
    VxJson parsed = VxJson::parse(data, nullptr, false);
    {
      std::lock_guard<std::mutex> lock(impl.mLock);
      ++impl.mCounts[aRequest.path];
      impl.mLast[aRequest.path] = parsed;
    }
    impl.Answer(handler, parsed, request, false, aResponse);
  });
  impl.mServer.Get(R"(/.*)", [&impl](const httplib::Request& aRequest, httplib::Response& aResponse) {
    // The longest scripted path that begins the address; the items follow it, the request text last.
    Handler handler;
    std::string path;
    {
      std::lock_guard<std::mutex> lock(impl.mLock);
      const auto file = impl.mFiles.find(aRequest.path);
      if (file != impl.mFiles.end()) {
        ++impl.mCounts[aRequest.path];
        aResponse.set_content(file->second, "application/octet-stream");
        return;
      }
      for (const auto& [prefix, candidate] : impl.mGet) {
        // The added slash stops "/a" from matching "/ab". With "/a" and "/a/b" both scripted,
        // "/a/b/7/R" goes to "/a/b" with the items ["7"] and the request text "R".
        if (aRequest.path.rfind(prefix + "/", 0) == 0 && prefix.size() > path.size()) {
          path = prefix;
          handler = candidate;
        }
      }
    }
    if (!handler) {
      aResponse.status = 404;
      return;
    }
    std::vector<std::string> segments;
    std::string rest = aRequest.path.substr(path.size() + 1);
    std::size_t start = 0;
    // Runs at least once even for an empty rest, so segments has a last element to take as the
    // request text.
    while (start <= rest.size()) {
      const std::size_t slash = rest.find('/', start);
      segments.push_back(httplib::detail::decode_url(rest.substr(start, slash - start), false));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    const std::string request = segments.back();
    segments.pop_back();
    VxJson data = VxJson::object();
    data["items"] = segments;
    {
      std::lock_guard<std::mutex> lock(impl.mLock);
      ++impl.mCounts[path];
      impl.mLast[path] = data;
    }
    impl.Answer(handler, data, request, true, aResponse);
  });
  mPort = impl.mServer.bind_to_any_port("127.0.0.1");
  if (mPort <= 0) throw std::runtime_error("the scripted server cannot bind");
  // listen_after_bind blocks until the server stops, hence the thread. The port is bound before it
  // starts, and the constructor waits until the server runs, so a test can send at once.
  impl.mThread = std::thread([&impl] { impl.mServer.listen_after_bind(); });
  while (!impl.mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

VxScriptServer::~VxScriptServer() {
  // The stop has to come first: the thread ends only when listening does, and join would otherwise
  // wait forever.
  mImpl->mServer.stop();
  if (mImpl->mThread.joinable()) mImpl->mThread.join();
}

void VxScriptServer::OnPost(const std::string& aPath, Handler aHandler) {
  std::lock_guard<std::mutex> lock(mImpl->mLock);
  mImpl->mPost[aPath] = std::move(aHandler);
}

void VxScriptServer::OnGet(const std::string& aPath, Handler aHandler) {
  std::lock_guard<std::mutex> lock(mImpl->mLock);
  mImpl->mGet[aPath] = std::move(aHandler);
}

void VxScriptServer::OnFile(const std::string& aPath, std::string aBytes) {
  std::lock_guard<std::mutex> lock(mImpl->mLock);
  mImpl->mFiles[aPath] = std::move(aBytes);
}

VxServerLinkConfig VxScriptServer::ClientConfig() const {
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(mPort);
  config.mSigningText = kSigningText;
  config.mCheckText = kCheckText;
  config.mTimeout = std::chrono::milliseconds(10000);
  return config;
}

int VxScriptServer::Count(const std::string& aPath) const {
  std::lock_guard<std::mutex> lock(mImpl->mLock);
  const auto found = mImpl->mCounts.find(aPath);
  return found == mImpl->mCounts.end() ? 0 : found->second;
}

// Gives null JSON for a path with no recorded data. Downloads from OnFile are counted but leave
// nothing here; a GET leaves its address items under "items".
VxJson VxScriptServer::LastData(const std::string& aPath) const {
  std::lock_guard<std::mutex> lock(mImpl->mLock);
  const auto found = mImpl->mLast.find(aPath);
  return found == mImpl->mLast.end() ? VxJson() : found->second;
}

// ---------------------------------------------------------------------------------------------------
// Catalogue, songs and files

void VxFillCatalogueSeeds(VxEngine& aEngine) {
  const auto forge = aEngine.GetCatalogueGenerator();
  VxJson seeds = VxJson::array();
  std::int64_t n = 0;
  for (const VxAlbumPlanPtr& plan : forge->GetCatalogue()) {
    VxJson entry = VxJson::array();
    for (std::size_t i = 0; i < plan->GetPlannedTracks().size(); ++i) {
      // Seed and second value alternate in one flat list per plan. Plan 2, track 3 gets 1000 + 37
      // x 2 + 3 = 1077 and (2 + 3) % 12 = 5.
      entry.push_back(1000 + 37 * n + static_cast<std::int64_t>(i));
      entry.push_back(static_cast<std::int64_t>((n + i) % 12));
    }
    seeds.push_back(entry);
    ++n;
  }
  if (forge->StoreCatalogueSeeds(seeds) != 0) throw std::runtime_error("the catalogue takes no seeds");
}

VxJson VxFirstPackInstrument(const VxVoiceBanks& aBanks, int aNumber) {
  const VxJson entries = aBanks.ListMatchingInstruments(VxJson{{"path", VxJson::array({"*"})}});
  // A negative number becomes a huge size_t in the cast, so it throws as well. The entry is
  // returned by value, and tests may alter it freely.
  if (!entries.is_array() || entries.size() <= static_cast<std::size_t>(aNumber)) {
    throw std::runtime_error("no pack instrument");
  }
  return entries[static_cast<std::size_t>(aNumber)];
}

std::shared_ptr<VxTune> VxMakeHandSong(const VxVoiceBanks& aBanks, int aTracks, int aSlots) {
  auto song = std::make_shared<VxTune>();
  song->SetTempo(120);
  song->SetTitle("Hand song");
  std::vector<std::shared_ptr<VxPassage>> passages;
  // Track t gets pack instrument t and one passage of three notes shifted by t: track 1 plays 61,
  // 65 and 68. The passages share the single part "A", which every form slot repeats; 0 slots
  // leave the form empty.
  for (int t = 0; t < aTracks; ++t) {
    auto lane = AddTrack(*song, "Track " + std::to_string(t), t, 100, 0, 127);
    auto instrument = std::make_shared<VxInstrumentRef>();
    instrument->SetFromPackEntry(VxFirstPackInstrument(aBanks, t));
    lane->SetInstrumentRef(instrument);
    auto passage =
        AddPassage(*song, t, 1, 1, {{60 + t, 0, 500, 90}, {64 + t, 1000, 500, 90}, {67 + t, 2000, 1500, 90}});
    passage->SetParameters(VxJson{{"Type", VX_VARIATION_AS_ORIGINAL}});
    passages.push_back(passage);
  }
  auto part = song->CreatePartModel(1, 1, "A");
  for (const auto& passage : passages) song->Place(part, passage);
  for (int s = 0; s < aSlots; ++s) {
    auto slot = song->MakeFormSlot(part);
    slot->SetOrderNumber(s);
    song->AppendFormSlot(slot);
  }
  return song;
}

int VxOpenWithCopy(VxEngine& aEngine, const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy) {
  const auto album = aEngine.GetCurrentAlbum();
  // -2 marks a song the album refused, distinct from the -1 for a song already current. Otherwise
  // the result is the code of opening the last song in the album, the one just added.
  if (album->AddSong(aSong, aCopy) != 0) return -2;
  return aEngine.OpenProjectSong(static_cast<std::int64_t>(album->GetSongs().size()) - 1).first;
}

VxAudioFacts VxReadAudio(const std::string& aPath) {
  VxAudioFacts facts;
  SF_INFO info{};
  SNDFILE* file = sf_open(aPath.c_str(), SFM_READ, &info);
  if (!file) return facts;
  facts.mFrames = info.frames;
  facts.mChannels = info.channels;
  facts.mRate = info.samplerate;
  // sf_readf_float counts frames, not samples: 4096 stereo frames fill 8192 floats, which is why
  // the loop below runs to got x channels.
  std::vector<float> buffer(4096 * static_cast<std::size_t>(std::max(1, info.channels)));
  double peak = 0.0;
  sf_count_t got = 0;
  while ((got = sf_readf_float(file, buffer.data(), 4096)) > 0) {
    for (sf_count_t i = 0; i < got * info.channels; ++i)
      peak = std::max(peak, std::fabs(static_cast<double>(buffer[i])));
  }
  sf_close(file);
  facts.mPeak = peak;
  return facts;
}

std::string VxRunCommand(const std::string& aCommand, int* aStatus) {
  std::string out;
  FILE* pipe = popen(aCommand.c_str(), "r");
  if (!pipe) {
    if (aStatus) *aStatus = -1;
    return out;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  // The status is the raw value of pclose, not the exit code: 0 still means success, but on Linux
  // an exit code of 1 arrives as 256.
  const int status = pclose(pipe);
  if (aStatus) *aStatus = status;
  return out;
}

std::string VxAlbumSavedText(VxRecordSet& aAlbum) {
  VxSavePass pass;
  return JsonSavedText(aAlbum.SaveToMap());
}
