#include "VxRefServerKit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxRefAccounts.h"
#include "VxRefPostgres.h"
#include "VxRefRelease.h"
#include "VxRandom.h"
#include "VxTune.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

extern char** environ;

namespace fs = std::filesystem;

// ---- Databases ----

std::string VxRefDatabaseOnServer(const std::string& aUrl, const std::string& aName) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(aUrl.c_str(), &error);
  PQfreemem(error);
  if (!options) throw std::runtime_error("VX_TEST_DATABASE_URL is not a database address");
  const auto encoded = [](std::string_view aValue) {
    std::string out;
    for (const char c : aValue) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') {
        out += c;
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        out += hex;
      }
    }
    return out;
  };
  std::string url = "postgresql:///" + aName;
  char separator = '?';
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    const std::string_view keyword = option->keyword;
    if (!option->val || keyword == "dbname") continue;
    if (keyword == "host" || keyword == "hostaddr" || keyword == "port" || keyword == "user" || keyword == "password" ||
        keyword == "sslmode") {
      url += separator + std::string(keyword) + "=" + encoded(option->val);
      separator = '&';
    }
  }
  PQconninfoFree(options);
  return url;
}

namespace {

// The databases of this test program: the template, and one per data folder.
struct TestDatabases {
  std::mutex mLock;
  std::string mServer;                           // VX_TEST_DATABASE_URL
  std::string mTemplate;                         // its name, once made
  std::map<std::string, std::string> mOfFolder;  // data folder -> database name
  int mMade = 0;

  // Kept to the end of the program (folders removed at its end drop their databases); the template
  // goes at the exit.
  static TestDatabases& Get() {
    static auto* databases = new TestDatabases;
    return *databases;
  }
  void Run(const std::string& aSql) { VxRefPgConnection(mServer).Exec(aSql); }
  static void DropTemplate() {
    try {
      Get().Run("DROP DATABASE IF EXISTS " + Get().mTemplate + " WITH (FORCE)");
    } catch (const VxRefDatabaseError&) {
      // The server went first.
    }
  }
};

void DropTestDatabase(const std::string& aDataFolder) {
  if (!VxRefTestsOnPostgres()) return;
  TestDatabases& databases = TestDatabases::Get();
  std::lock_guard lock(databases.mLock);
  // The folder's database and those of the data folders inside it.
  for (auto it = databases.mOfFolder.begin(); it != databases.mOfFolder.end();) {
    if (it->first == aDataFolder || it->first.starts_with(aDataFolder + "/")) {
      databases.Run("DROP DATABASE IF EXISTS " + it->second + " WITH (FORCE)");
      it = databases.mOfFolder.erase(it);
    } else {
      ++it;
    }
  }
}

// Skips every test of a PostgreSQL run that has no server to run on.
class PostgresRunNeedsServer : public testing::Environment {
 public:
  void SetUp() override {
    const char* url = std::getenv("VX_TEST_DATABASE_URL");
    if (VxRefTestsOnPostgres() && (!url || !*url)) GTEST_SKIP() << "VX_TEST_DATABASE_URL is not set";
  }
};
[[maybe_unused]] const testing::Environment* const kPostgresRunNeedsServer =
    testing::AddGlobalTestEnvironment(new PostgresRunNeedsServer);

}  // namespace

bool VxRefTestsOnPostgres() {
  const char* run = std::getenv("VX_TEST_DATABASE");
  return run && std::string_view(run) == "postgresql";
}

std::string VxRefTestDatabase(const std::string& aDataFolder) {
  if (!VxRefTestsOnPostgres()) return "";
  TestDatabases& databases = TestDatabases::Get();
  std::lock_guard lock(databases.mLock);
  const auto found = databases.mOfFolder.find(aDataFolder);
  if (found != databases.mOfFolder.end()) return VxRefDatabaseOnServer(databases.mServer, found->second);
  const std::string prefix = "vxtest_" + std::to_string(getpid()) + "_";
  if (databases.mTemplate.empty()) {
    const char* url = std::getenv("VX_TEST_DATABASE_URL");
    databases.mServer = url ? url : "";
    const std::string name = prefix + "template";
    databases.Run("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    databases.Run("CREATE DATABASE " + name);
    VxRefDatabase schema;
    std::string error;
    if (!schema.Open(VxRefDatabaseOnServer(databases.mServer, name), error, &VxRefAccounts::UpgradeSchema)) {
      throw std::runtime_error("the template database cannot be made: " + error);
    }
    schema.Close();
    databases.mTemplate = name;
    std::atexit(&TestDatabases::DropTemplate);
  }
  const std::string name = prefix + std::to_string(++databases.mMade);
  databases.Run("CREATE DATABASE " + name + " TEMPLATE " + databases.mTemplate);
  databases.mOfFolder[aDataFolder] = name;
  return VxRefDatabaseOnServer(databases.mServer, name);
}

std::string VxRefTestDatabaseLocation(const std::string& aDataFolder) {
  const std::string database = VxRefTestDatabase(aDataFolder);
  return database.empty() ? (std::filesystem::path(aDataFolder) / VX_REF_DATABASE_FILE).string() : database;
}

// ---- Folders ----

VxRefHeldForWrites::VxRefHeldForWrites(const std::string& aDataFolder, const std::string& aPostgresHold) {
  if (VxRefTestsOnPostgres()) {
    mPostgres = std::make_unique<VxRefPgConnection>(VxRefTestDatabase(aDataFolder));
    mPostgres->Exec("BEGIN; " + aPostgresHold);
    mHolds = true;
    return;
  }
  const std::string path = (std::filesystem::path(aDataFolder) / VX_REF_DATABASE_FILE).string();
  if (sqlite3_open_v2(path.c_str(), &mSqlite, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
  sqlite3_busy_timeout(mSqlite, 5000);
  mHolds = sqlite3_exec(mSqlite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

VxRefHeldForWrites::~VxRefHeldForWrites() { Release(); }

void VxRefHeldForWrites::Release() {
  if (mPostgres) mPostgres->Exec("ROLLBACK");
  mPostgres.reset();
  if (mSqlite) {
    sqlite3_exec(mSqlite, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(mSqlite);
    mSqlite = nullptr;
  }
  mHolds = false;
}

VxRefScratch::VxRefScratch(const std::string& aPrefix) {
  std::string pattern = (fs::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  mPath = pattern;
}

VxRefScratch::~VxRefScratch() {
  DropTestDatabase(mPath);
  std::error_code ec;
  fs::remove_all(mPath, ec);
}

// ---- A PostgreSQL server of the test's own ----

namespace {

// A loopback port that nothing listens on now.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

std::vector<pid_t> ChildrenOf(pid_t aParent) {
  std::vector<pid_t> children;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const pid_t pid = std::atoi(entry.path().filename().c_str());
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line)) continue;
    // "pid (name) state parent ...": the name may hold spaces and parentheses, the last ")" ends it.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) continue;
    char state = 0;
    pid_t parent = 0;
    if (std::sscanf(line.c_str() + nameEnd + 1, " %c %d", &state, &parent) == 2 && parent == aParent) {
      children.push_back(pid);
    }
  }
  return children;
}

}  // namespace

VxRefOwnPostgresServer::VxRefOwnPostgresServer() {
  std::error_code ec;
  std::vector<fs::path> versions;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) versions.push_back(entry.path());
  std::sort(versions.begin(), versions.end(), [](const fs::path& aLeft, const fs::path& aRight) {
    return std::atoi(aLeft.filename().c_str()) < std::atoi(aRight.filename().c_str());
  });
  if (versions.empty() || !fs::exists(versions.back() / "bin" / "initdb")) return;
  mBin = (versions.back() / "bin").string();
  if (VxRefRunsAsAdministrator()) {
    const passwd* postgres = getpwnam("postgres");
    if (!postgres || chown(mFolder.Path().c_str(), postgres->pw_uid, postgres->pw_gid) != 0) return;
    mAs = "runuser -u postgres -- ";
  }
  if (!Run("initdb -D '" + Data() + "' -A trust -U postgres --no-sync > /dev/null 2>&1")) return;
  for (int tries = 0; tries < 10 && mPort == 0; ++tries) {
    mPort = FreeLoopbackPort();
    if (!Start()) mPort = 0;
  }
}

VxRefOwnPostgresServer::~VxRefOwnPostgresServer() { Stop(); }

std::string VxRefOwnPostgresServer::Url() const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(mPort) + "/postgres";
}

bool VxRefOwnPostgresServer::Start() {
  // Room for the connections of a few server processes (each opens up to its workers and 4).
  return Run("pg_ctl -D '" + Data() + "' -w -l '" + mFolder.Path() + "/log' -o \"-p " + std::to_string(mPort) +
             " -k '" + mFolder.Path() +
             "' -c listen_addresses=127.0.0.1 -c max_connections=400 -c fsync=off\" start > /dev/null 2>&1");
}

bool VxRefOwnPostgresServer::Stop(StopMode aMode) {
  Resume();
  const std::string mode = aMode == StopMode::Immediate ? "immediate" : "fast";
  return mPort > 0 && Run("pg_ctl -D '" + Data() + "' -m " + mode + " -w stop > /dev/null 2>&1");
}

bool VxRefOwnPostgresServer::Pause() {
  std::ifstream pidFile(Data() + "/postmaster.pid");
  pid_t first = 0;
  if (!(pidFile >> first) || first <= 0 || kill(first, SIGSTOP) != 0) return false;
  mPaused.push_back(first);
  for (const pid_t child : ChildrenOf(first)) {
    if (kill(child, SIGSTOP) == 0) mPaused.push_back(child);
  }
  return true;
}

void VxRefOwnPostgresServer::Resume() {
  for (const pid_t paused : mPaused) kill(paused, SIGCONT);
  mPaused.clear();
}

std::string VxRefOwnPostgresServer::Data() const { return mFolder.Path() + "/data"; }

bool VxRefOwnPostgresServer::Run(const std::string& aCommand) const {
  return std::system((mAs + mBin + "/" + aCommand).c_str()) == 0;
}

// ---- A relay to the database ----

VxRefDatabaseRelay::VxRefDatabaseRelay(const std::string& aDatabaseUrl) : mUrl(aDatabaseUrl), mHost("127.0.0.1") {
  mPort = 5432;
  char* error = nullptr;
  PQconninfoOption* const options = PQconninfoParse(aDatabaseUrl.c_str(), &error);
  PQfreemem(error);
  for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
    if (!option->val) continue;
    if (std::string_view(option->keyword) == "host") mHost = option->val;
    if (std::string_view(option->keyword) == "port") mPort = std::atoi(option->val);
  }
  PQconninfoFree(options);
  mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // While it is silent, the connections that come wait in the listening queue, as the system of a
  // paused host keeps them.
  if (bind(mListener, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(mListener, 4096) == 0 &&
      getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    mListenPort = ntohs(address.sin_port);
  }
  mThread = std::thread([this] { Relay(); });
}

VxRefDatabaseRelay::~VxRefDatabaseRelay() {
  mStop = true;
  mThread.join();
  close(mListener);
  for (const Pair& pair : mPairs) {
    if (pair.mServer >= 0) close(pair.mServer);
    if (pair.mDatabase >= 0) close(pair.mDatabase);
  }
}

std::string VxRefDatabaseRelay::Url() const {
  // The address's last host and port are the ones taken.
  return mUrl + (mUrl.find('?') == std::string::npos ? "?" : "&") +
         "host=127.0.0.1&port=" + std::to_string(mListenPort);
}

void VxRefDatabaseRelay::FallSilent() {
  mSilent = true;
  while (!mHoldsStill && !mStop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool VxRefDatabaseRelay::Relays(int aPort) const {
  const std::lock_guard lock(mPortsLock);
  return mPorts.count(aPort) > 0;
}

void VxRefDatabaseRelay::Accept() {
  const int server = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
  if (server < 0) return;
  Pair pair;
  pair.mServer = server;
  pair.mDatabase = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(mPort));
  inet_pton(AF_INET, mHost.c_str(), &address.sin_addr);
  socklen_t size = sizeof address;
  if (connect(pair.mDatabase, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(pair.mDatabase, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(pair.mServer);
    close(pair.mDatabase);
    return;
  }
  pair.mDatabasePort = ntohs(address.sin_port);
  mPairs.push_back(pair);
  const std::lock_guard lock(mPortsLock);
  mPorts.insert(pair.mDatabasePort);
}

namespace {

// Passes what arrived on aFrom to aTo (none: dropped); false once aFrom has ended.
bool PassOn(int aFrom, int aTo, std::string* aPassed = nullptr) {
  char bytes[16384];
  const ssize_t got = read(aFrom, bytes, sizeof bytes);
  if (got <= 0) return false;
  if (aPassed) aPassed->assign(bytes, static_cast<std::size_t>(got));
  for (ssize_t sent = 0; aTo >= 0 && sent < got;) {
    const ssize_t wrote = write(aTo, bytes + sent, static_cast<std::size_t>(got - sent));
    if (wrote <= 0) return false;
    sent += wrote;
  }
  return true;
}

}  // namespace

void VxRefDatabaseRelay::Relay() {
  // A simple query whose text is COMMIT: "Q", its length (4 + 7), the text and its end.
  const std::string commit(
      "Q\0\0\0\x0b"
      "COMMIT\0",
      12);
  while (!mStop) {
    if (mSilent) {
      mHoldsStill = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    mHoldsStill = false;
    std::vector<pollfd> watched{{mListener, POLLIN, 0}};
    for (const Pair& pair : mPairs) {
      watched.push_back({pair.mServer, POLLIN, 0});
      watched.push_back({pair.mDatabase, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), 20) <= 0) continue;
    if (watched[0].revents != 0) Accept();
    for (std::size_t p = 0; p < mPairs.size() && 1 + 2 * p + 1 < watched.size(); ++p) {
      Pair& pair = mPairs[p];
      bool ended = false;
      if (pair.mServer >= 0 && watched[1 + 2 * p].revents != 0) {
        std::string passed;
        ended = !PassOn(pair.mServer, pair.mDatabase, &passed);
        if (!ended && pair.mDatabasePort == mCutPort && passed.find(commit) != std::string::npos) {
          // The commit went on: the server's side ends now, the database's once it has answered.
          mCut = true;
          close(pair.mServer);
          pair.mServer = -1;
          shutdown(pair.mDatabase, SHUT_WR);
        }
      }
      if (!ended && watched[2 + 2 * p].revents != 0) ended = !PassOn(pair.mDatabase, pair.mServer);
      if (ended) {
        if (pair.mServer >= 0) close(pair.mServer);
        close(pair.mDatabase);
        pair.mServer = pair.mDatabase = -1;
        const std::lock_guard lock(mPortsLock);
        mPorts.erase(pair.mDatabasePort);
      }
    }
    mPairs.erase(std::remove_if(mPairs.begin(), mPairs.end(), [](const Pair& aPair) { return aPair.mDatabase < 0; }),
                 mPairs.end());
  }
}

// ---- In this process ----

VxRefServerConfig VxRefTestConfig(const std::string& aDataFolder, int aHashRounds) {
  VxRefServerConfig config;
  config.mDataFolder = aDataFolder;
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mHashRounds = aHashRounds;
  config.mDatabase = VxRefTestDatabase(aDataFolder);
  return config;
}

VxRefTestServer::VxRefTestServer(const std::string& aLibrary, int aHashRounds)
    : VxRefTestServer([&](VxRefServerConfig& aConfig) {
        aConfig.mLibraryFolder = aLibrary;
        aConfig.mHashRounds = aHashRounds;
      }) {}

VxRefTestServer::VxRefTestServer(const std::function<void(VxRefServerConfig&)>& aAdjust) : mData("vxrefserver-data") {
  VxRefServerConfig config = VxRefTestConfig(mData.Path());
  aAdjust(config);
  mServer = std::make_unique<VxRefServer>(config);
  std::string error;
  if (!mServer->Start(error)) throw std::runtime_error("the server does not start: " + error);
}

VxRefTestServer::~VxRefTestServer() { mServer->Stop(); }

VxServerLinkConfig VxRefClientConfig(int aPort) {
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(aPort);
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mTimeout = std::chrono::milliseconds(10000);
  return config;
}

VxServerLinkConfig VxRefTestServer::ClientConfig() const { return VxRefClientConfig(mServer->Port()); }

// ---- As a process ----

namespace {

constexpr const char* kSetPriv = "/usr/bin/setpriv";

// Starts the program of aArgs (its path, then its arguments) with the test texts, as aUser when one is
// given and the tests run as the administrator; its standard output and error go to the returned pipe.
pid_t SpawnProgram(std::vector<std::string> aArgs, const VxRefTestUser* aUser, int& aPipe) {
  if (aUser && VxRefRunsAsAdministrator()) {
    aArgs.insert(aArgs.begin(), {kSetPriv, "--reuid=" + std::to_string(aUser->mUid),
                                 "--regid=" + std::to_string(aUser->mGid), "--clear-groups", "--"});
  }
  // The environment of this process with the test texts.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("TUVORA_SIGNING_TEXT=", 0) == 0 || entry.rfind("TUVORA_CHECK_TEXT=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back(std::string("TUVORA_SIGNING_TEXT=") + kRefSigningText);
  env.push_back(std::string("TUVORA_CHECK_TEXT=") + kRefCheckText);
  std::vector<char*> argv, envp;
  for (auto& a : aArgs) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("no process");
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  aPipe = fds[0];
  return pid;
}

int ExitStatusOf(int aStatus) { return WIFEXITED(aStatus) ? WEXITSTATUS(aStatus) : -1; }

// The server program with aArgs.
VxRefRunningProgram::Command ServerCommand(const std::vector<std::string>& aArgs) {
  VxRefRunningProgram::Command command{{VX_TUVORA_SERVER}};
  command.mArgs.insert(command.mArgs.end(), aArgs.begin(), aArgs.end());
  return command;
}

}  // namespace

bool VxRefRunsAsAdministrator() { return geteuid() == 0; }

std::string VxRefAsItIs(const std::string& aPath, bool aWithBytes) {
  struct stat entry {};
  if (lstat(aPath.c_str(), &entry) != 0) return "missing";
  std::ostringstream text;
  text << entry.st_uid << ":" << entry.st_gid << " " << std::oct << (entry.st_mode & 07777) << std::dec;
  if (S_ISLNK(entry.st_mode)) {
    text << " link to " << fs::read_symlink(aPath).string();
  } else if (S_ISDIR(entry.st_mode)) {
    std::vector<std::string> names;
    for (const auto& inside : fs::directory_iterator(aPath)) names.push_back(inside.path().filename().string());
    std::sort(names.begin(), names.end());
    text << " folder {";
    for (const std::string& name : names) text << " " << name << ": " << VxRefAsItIs(aPath + "/" + name, false) << ";";
    text << " }";
  } else if (S_ISFIFO(entry.st_mode)) {
    text << " named pipe";
  } else {
    text << " " << entry.st_size << " bytes";
    std::string bytes;
    if (aWithBytes && entry.st_size <= 4096 && ReadWholeFile(aPath, bytes)) text << " \"" << bytes << "\"";
  }
  return text.str();
}

void VxRefGiveToOrdinaryUser(const std::string& aPath) {
  if (!VxRefRunsAsAdministrator()) return;
  if (chown(aPath.c_str(), kRefOrdinaryUser.mUid, kRefOrdinaryUser.mGid) != 0) {
    throw std::runtime_error("cannot hand over " + aPath);
  }
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(aPath, ec)) {
    if (lchown(entry.path().c_str(), kRefOrdinaryUser.mUid, kRefOrdinaryUser.mGid) != 0) {
      throw std::runtime_error("cannot hand over " + entry.path().string());
    }
  }
}

VxRefRunningProgram::VxRefRunningProgram(const std::vector<std::string>& aArgs, bool aAsOrdinaryUser)
    : VxRefRunningProgram(ServerCommand(aArgs), aAsOrdinaryUser) {}

VxRefRunningProgram::VxRefRunningProgram(Command aCommand, bool aAsOrdinaryUser) {
  mPid = SpawnProgram(std::move(aCommand.mArgs), aAsOrdinaryUser ? &kRefOrdinaryUser : nullptr, mPipe);
}

VxRefRunningProgram::VxRefRunningProgram(Command aCommand, const VxRefTestUser& aUser) {
  mPid = SpawnProgram(std::move(aCommand.mArgs), &aUser, mPipe);
}

VxRefRunningProgram::~VxRefRunningProgram() {
  if (mPid > 0) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  if (mPipe >= 0) close(mPipe);
}

VxRefProgramRun VxRefRunningProgram::Wait(std::chrono::seconds aWait) {
  VxRefProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + aWait;
  char buffer[4096];
  for (;;) {
    pollfd p{mPipe, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = read(mPipe, buffer, sizeof buffer);
    if (n <= 0) break;
    run.mOutput.append(buffer, static_cast<std::size_t>(n));
  }
  close(mPipe);
  mPipe = -1;
  int status = 0;
  while (waitpid(mPid, &status, WNOHANG) != mPid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(mPid, SIGKILL);
      waitpid(mPid, &status, 0);
      mPid = -1;
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  mPid = -1;
  run.mExit = ExitStatusOf(status);
  return run;
}

int VxRefRunAsOrdinaryUser(const std::vector<std::string>& aCommand, std::chrono::seconds aWait) {
  return VxRefRunningProgram(VxRefRunningProgram::Command{aCommand}, true).Wait(aWait).mExit;
}

VxRefProgramRun VxRefRunServerProgram(const std::vector<std::string>& aArgs, bool aAsOrdinaryUser,
                                      std::chrono::seconds aWait) {
  return VxRefRunningProgram(aArgs, aAsOrdinaryUser).Wait(aWait);
}

int VxRefRunAs(const VxRefTestUser& aUser, const std::vector<std::string>& aCommand, std::chrono::seconds aWait) {
  return VxRefRunningProgram(VxRefRunningProgram::Command{aCommand}, aUser).Wait(aWait).mExit;
}

VxRefProgramRun VxRefRunServerProgramAs(const VxRefTestUser& aUser, const std::vector<std::string>& aArgs,
                                        std::chrono::seconds aWait) {
  return VxRefRunningProgram(ServerCommand(aArgs), aUser).Wait(aWait);
}

namespace {

// The keys of the server processes of PostgreSQL, made once by a process on an SQLite file; with
// aOfTheOrdinaryUser a copy of them in a folder of the ordinary user's (a process takes only a keys'
// folder of its own user: VxRefOwnFolders.h).
const std::string& SharedKeysFolder(bool aOfTheOrdinaryUser = false) {
  static VxRefScratch folder("vxrefserver-keys");
  static const bool made = [] {
    VxRefServerProcess maker(folder.Path(), "", {"--database", "sqlite:" + folder.Path() + "/keys.sqlite"});
    return maker.Started() && maker.Stop() == 0;
  }();
  if (!made) throw std::runtime_error("the keys of the server processes cannot be made");
  if (!aOfTheOrdinaryUser) return folder.Path();
  static VxRefScratch copy("vxrefserver-keys");
  static const bool copied = [] {
    std::error_code ec;
    for (const char* key : {VX_REF_SIGNING_KEY_FILE, VX_REF_PUBLIC_KEY_FILE, VX_REF_OUTBOX_KEY_FILE}) {
      fs::copy_file(fs::path(folder.Path()) / key, fs::path(copy.Path()) / key, ec);
      if (ec) return false;
    }
    VxRefGiveToOrdinaryUser(copy.Path());
    return true;
  }();
  if (!copied) throw std::runtime_error("the keys of the server processes cannot be copied");
  return copy.Path();
}

}  // namespace

VxRefServerProcess::VxRefServerProcess(const std::string& aDataFolder, const std::string& aLibrary,
                                       const std::vector<std::string>& aMoreArgs, bool aAsOrdinaryUser) {
  std::vector<std::string> args{VX_TUVORA_SERVER, "--data", aDataFolder, "--port", "0"};
  const auto given = [&](const char* aOption) {
    return std::find(aMoreArgs.begin(), aMoreArgs.end(), aOption) != aMoreArgs.end();
  };
  const std::string database = given("--database") ? "" : VxRefTestDatabase(aDataFolder);
  if (!database.empty()) {
    // A process of PostgreSQL is one of several: it reads the keys that a first process made.
    args.insert(args.end(), {"--database", database});
    if (!given("--keys")) {
      args.insert(args.end(), {"--keys", SharedKeysFolder(aAsOrdinaryUser && VxRefRunsAsAdministrator())});
    }
  }
  if (!aLibrary.empty()) {
    args.push_back("--library");
    args.push_back(aLibrary);
  }
  args.insert(args.end(), aMoreArgs.begin(), aMoreArgs.end());
  mPid = SpawnProgram(args, aAsOrdinaryUser ? &kRefOrdinaryUser : nullptr, mPipe);
  mReader = std::thread([this] {
    char buffer[4096];
    for (;;) {
      pollfd p{mPipe, POLLIN, 0};
      const int ready = poll(&p, 1, 20);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        const std::int64_t until = mReadUntil.load();
        if (until != 0 && std::chrono::steady_clock::now().time_since_epoch().count() > until) return;
        continue;
      }
      const ssize_t n = read(mPipe, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      std::lock_guard lock(mOutputLock);
      mOutput.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const std::string mark = "listening on 127.0.0.1:";
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mOutputLock);
      const auto at = mOutput.find(mark);
      if (at != std::string::npos && mOutput.find('\n', at) != std::string::npos) {
        mPort = std::atoi(mOutput.c_str() + at + mark.size());
        return;
      }
    }
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
      mPid = -1;
      mExitStatus = ExitStatusOf(status);
      // What it wrote last reaches the reader once the pipe ends.
      JoinReader(std::chrono::seconds(5));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

VxRefServerProcess::~VxRefServerProcess() {
  Stop();
  JoinReader(std::chrono::seconds(5));
  if (mPipe >= 0) close(mPipe);
}

void VxRefServerProcess::JoinReader(std::chrono::milliseconds aWait) {
  if (!mReader.joinable()) return;
  mReadUntil = (std::chrono::steady_clock::now() + aWait).time_since_epoch().count();
  mReader.join();
}

VxServerLinkConfig VxRefServerProcess::ClientConfig() const { return VxRefClientConfig(mPort); }

namespace {

long StatusKb(pid_t aPid, const std::string& aKey) {
  std::ifstream in("/proc/" + std::to_string(aPid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(aKey, 0) == 0) return std::atol(line.c_str() + aKey.size());
  }
  return -1;
}

}  // namespace

long VxRefServerProcess::ResidentKb() const { return StatusKb(mPid, "VmRSS:"); }

long VxRefServerProcess::PeakResidentKb() const { return StatusKb(mPid, "VmHWM:"); }

int VxRefServerProcess::Stop(int aSeconds) {
  if (mPid <= 0) return -1;
  kill(mPid, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(aSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
      mPid = -1;
      // Its last lines are in the pipe still: what Output() tells from now on is all it wrote.
      JoinReader(std::chrono::seconds(5));
      return ExitStatusOf(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(mPid, SIGKILL);
  waitpid(mPid, &status, 0);
  mPid = -1;
  JoinReader(std::chrono::seconds(5));
  return -1;
}

std::string VxRefServerProcess::Output() const {
  std::lock_guard lock(mOutputLock);
  return mOutput;
}

// ---- Mail drop ----

namespace {

std::vector<fs::path> Mails(const std::string& aFolder) {
  std::vector<std::pair<std::pair<long long, long long>, fs::path>> named;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".mail") continue;
    const auto dash = name.find('-');
    named.push_back({{std::atoll(name.c_str()), std::atoll(name.c_str() + dash + 1)}, entry.path()});
  }
  std::sort(named.begin(), named.end());
  std::vector<fs::path> out;
  out.reserve(named.size());
  for (auto& n : named) out.push_back(n.second);
  return out;
}

}  // namespace

std::string VxRefMailedCode(const std::string& aFolder, const std::string& aAddress) {
  std::string code;
  for (const fs::path& mail : Mails(aFolder)) {
    std::ifstream in(mail);
    std::string line;
    bool mine = false;
    while (std::getline(in, line)) {
      if (line == "To: " + aAddress) mine = true;
      if (mine && line.rfind("Code: ", 0) == 0) code = line.substr(6);
    }
  }
  return code;
}

std::size_t VxRefMailCount(const std::string& aFolder) { return Mails(aFolder).size(); }

std::size_t VxRefOccurrences(const std::string& aText, const std::string& aPart) {
  std::size_t count = 0;
  for (std::size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + aPart.size())) ++count;
  return count;
}

// ---- Raw HTTP ----

namespace {

VxRefRawReply ReplyOf(const httplib::Result& aResult) {
  if (!aResult) return {};
  return {aResult->status, aResult->body};
}

httplib::Client ClientOf(int aPort) {
  httplib::Client client("127.0.0.1", aPort);
  client.set_url_encode(false);
  client.set_connection_timeout(5);
  client.set_read_timeout(30);
  return client;
}

std::string FormEscape(const std::string& aText) {
  std::string out;
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : aText) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

}  // namespace

VxRefRawReply VxRefRawPost(int aPort, const std::string& aPath, const std::string& aBody,
                           const std::string& aContentType) {
  auto client = ClientOf(aPort);
  return ReplyOf(client.Post(aPath, aBody, aContentType));
}

VxRefRawReply VxRefRawGet(int aPort, const std::string& aPath) {
  auto client = ClientOf(aPort);
  return ReplyOf(client.Get(aPath));
}

VxRefRawReply VxRefRawRequest(int aPort, const std::string& aMethod, const std::string& aPath) {
  auto client = ClientOf(aPort);
  if (aMethod == "PUT") return ReplyOf(client.Put(aPath, "x", "text/plain"));
  if (aMethod == "DELETE") return ReplyOf(client.Delete(aPath));
  if (aMethod == "HEAD") return ReplyOf(client.Head(aPath));
  if (aMethod == "POST") return ReplyOf(client.Post(aPath, "", "application/x-www-form-urlencoded"));
  return ReplyOf(client.Get(aPath));
}

std::string VxRefSignedForm(const std::string& aData, const std::string& aSigningText, std::string* aRequestText) {
  const std::string request = WireDrawNonce() + WireSignPost(aSigningText, aData);
  if (aRequestText) *aRequestText = request;
  return "data=" + FormEscape(aData) + "&request=" + request;
}

std::string VxRefSignedGetPath(const std::string& aPath, const std::vector<std::string>& aItems,
                               const std::string& aSigningText, std::string* aRequestText) {
  const std::string nonce = WireDrawNonce();
  const std::string request = nonce + WireSignGet(aSigningText, nonce, aItems);
  if (aRequestText) *aRequestText = request;
  std::string path = aPath;
  for (const auto& item : aItems) {
    path += '/';
    path += WireEscapePathItem(item);
  }
  path += '/';
  path += request;
  return path;
}

VxJson VxRefCheckedData(const std::string& aBody, bool aGet, const std::string& aRequestText,
                        const std::string& aCheckText) {
  const std::optional<VxJson> data = WireCheckAnswer(aBody, aGet, aCheckText, aRequestText);
  return data ? *data : VxJson();
}

// ---- Accounts ----

std::int64_t VxRefRegisterAndSignIn(VxServerLink& aLink, const std::string& aMailFolder, const std::string& aName,
                                    const std::string& aEmail, const std::string& aPassword) {
  std::int64_t status = VxServerLink::ResultCode(aLink.RequestEmailVerification(aName, aEmail));
  if (status != 0) return status;
  const std::string code = VxRefMailedCode(aMailFolder, aEmail);
  status = VxServerLink::ResultCode(aLink.CheckVerificationCode(aName, aEmail, code));
  if (status != 0) return status;
  status = VxServerLink::ResultCode(
      aLink.RegisterAccount(aName, aPassword, aEmail, code, aName + " Display", "my bio", "avatar:1"));
  if (status != 0) return status;
  return VxServerLink::ResultCode(aLink.LogIn(UserIdOfName(aName), aPassword));
}

namespace {

// The first column of every row of aSql (NULL as ""), read on a connection of its own to the database
// of aDataFolder's server; nothing when the database or the statement cannot be opened.
std::vector<std::string> FirstColumn(const std::string& aDataFolder, const std::string& aSql) {
  std::vector<std::string> values;
  if (VxRefTestsOnPostgres()) {
    try {
      VxRefPgConnection connection(VxRefTestDatabase(aDataFolder));
      VxRefPgStatement statement(connection, aSql);
      while (statement.Step()) values.push_back(statement.Text(0));
    } catch (const VxRefDatabaseError&) {
      values.clear();
    }
    return values;
  }
  sqlite3* db = nullptr;
  const std::string path = (std::filesystem::path(aDataFolder) / VX_REF_DATABASE_FILE).string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, aSql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        values.emplace_back(text ? text : "");
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return values;
}

}  // namespace

std::int64_t VxRefQueryNumber(const std::string& aDataFolder, const std::string& aSql) {
  const std::vector<std::string> values = FirstColumn(aDataFolder, aSql);
  if (values.empty()) return -1;
  // Truth values of PostgreSQL count as 1 and 0, as SQLite gives them.
  if (values.front() == "t" || values.front() == "f") return values.front() == "t" ? 1 : 0;
  return std::strtoll(values.front().c_str(), nullptr, 10);
}

std::vector<std::string> VxRefQueryTexts(const std::string& aDataFolder, const std::string& aSql) {
  return FirstColumn(aDataFolder, aSql);
}

bool VxRefWaitUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aWait) {
  const auto deadline = std::chrono::steady_clock::now() + aWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (aDone()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return aDone();
}

void VxRefQuietLog() {
  SetLogConsoleWriter([](std::string_view) {});
}

// ---- Raw connections ----

std::string VxRefProxyHeaderBytes(unsigned char aVersionCommand, unsigned char aFamily, const std::string& aBlock) {
  std::string bytes("\x0D\x0A\x0D\x0A\x00\x0D\x0A\x51\x55\x49\x54\x0A", 12);
  bytes += static_cast<char>(aVersionCommand);
  bytes += static_cast<char>(aFamily);
  bytes += static_cast<char>(aBlock.size() >> 8);
  bytes += static_cast<char>(aBlock.size() & 0xFF);
  return bytes + aBlock;
}

std::string VxRefProxyClientBlock(const std::string& aSource) {
  in_addr source{};
  inet_pton(AF_INET, aSource.c_str(), &source);
  std::string block(reinterpret_cast<const char*>(&source), 4);
  block += std::string("\x0A\x00\x00\x01\x1F\x90\x01\xBB", 8);
  return block;
}

VxRefRawConnection::VxRefRawConnection(int aPort, const std::string& aFrom, int aReceiveBuffer) {
  mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (mFd >= 0 && aReceiveBuffer > 0) setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &aReceiveBuffer, sizeof aReceiveBuffer);
  if (mFd >= 0 && !aFrom.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    if (inet_pton(AF_INET, aFrom.c_str(), &from.sin_addr) != 1 ||
        bind(mFd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(mFd);
      mFd = -1;
      return;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(aPort));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (mFd >= 0 && connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(mFd);
    mFd = -1;
  }
}

VxRefRawConnection::~VxRefRawConnection() {
  if (mFd >= 0) close(mFd);
}

int VxRefRawConnection::LocalPort() const {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (mFd < 0 || getsockname(mFd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

bool VxRefRawConnection::HasInput() const {
  pollfd p{mFd, POLLIN, 0};
  return mFd >= 0 && poll(&p, 1, 0) > 0;
}

bool VxRefRawConnection::Send(const std::string& aBytes) {
  std::size_t done = 0;
  while (mFd >= 0 && done < aBytes.size()) {
    const ssize_t n = send(mFd, aBytes.data() + done, aBytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return mFd >= 0;
}

namespace {

// Reads what arrives within the time left; false when the connection ended or time ran out.
bool ReadSome(int aFd, std::string& aInto, std::chrono::steady_clock::time_point aDeadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(aDeadline - std::chrono::steady_clock::now());
  pollfd p{aFd, POLLIN, 0};
  if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[16384];
  const ssize_t n = recv(aFd, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  aInto.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::string VxRefRawConnection::ReadAnswer(std::chrono::milliseconds aWait) {
  const auto deadline = std::chrono::steady_clock::now() + aWait;
  for (;;) {
    const std::size_t blank = mPending.find("\r\n\r\n");
    if (blank != std::string::npos) {
      std::size_t length = 0;
      const std::string head = mPending.substr(0, blank);
      std::string lower = head;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      if (const auto at = lower.find("content-length:"); at != std::string::npos)
        length = std::atoll(head.c_str() + at + 15);
      if (mPending.size() >= blank + 4 + length) {
        std::string answer = mPending.substr(0, blank + 4 + length);
        mPending.erase(0, blank + 4 + length);
        return answer;
      }
    }
    if (mFd < 0 || !ReadSome(mFd, mPending, deadline)) return "";
  }
}

std::optional<std::string> VxRefRawConnection::ReadUntilClosed(std::chrono::milliseconds aWait) {
  const auto deadline = std::chrono::steady_clock::now() + aWait;
  std::string all = std::move(mPending);
  mPending.clear();
  while (mFd >= 0 && std::chrono::steady_clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{mFd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) break;
    char buffer[16384];
    const ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
    if (n <= 0) return all;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  mPending = std::move(all);
  return std::nullopt;
}

long VxRefRawConnection::ReadArrived(std::size_t aMax) {
  if (mFd < 0) return -1;
  std::vector<char> buffer(std::min<std::size_t>(aMax, 65536));
  const ssize_t n = recv(mFd, buffer.data(), buffer.size(), MSG_DONTWAIT);
  if (n > 0) return n;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  return -1;
}

VxRefSlowReaders::VxRefSlowReaders(int aPort, int aCount, const std::string& aPath, std::size_t aBytesPerSecond,
                                   int aPipelined, const std::string& aFrom) {
  std::vector<std::unique_ptr<VxRefRawConnection>> connections;
  std::string requests;
  for (int r = 0; r < aPipelined; ++r) requests += "GET " + aPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  for (int c = 0; c < aCount; ++c) {
    connections.push_back(std::make_unique<VxRefRawConnection>(aPort, aFrom, 4096));
    if (!connections.back()->Send(requests)) ++mClosed;
  }
  mThread = std::thread([this, connections = std::move(connections), aBytesPerSecond]() mutable {
    constexpr auto kTurn = std::chrono::milliseconds(50);
    const std::size_t perTurn = std::max<std::size_t>(1, aBytesPerSecond / 20);
    while (!mStop) {
      for (auto& connection : connections) {
        if (!connection) continue;
        const long got = connection->ReadArrived(perTurn);
        if (got < 0) {
          connection.reset();
          ++mClosed;
        } else {
          mRead += static_cast<std::size_t>(got);
        }
      }
      std::this_thread::sleep_for(kTurn);
    }
  });
}

VxRefSlowReaders::~VxRefSlowReaders() {
  mStop = true;
  mThread.join();
}

VxRefSlowClients::VxRefSlowClients(int aPort, int aCount, std::chrono::milliseconds aByteEvery, VxRefSlowPart aPart,
                                   const std::string& aFrom)
    : VxRefSlowClients(aPort, aCount, aByteEvery, aPart, std::vector<std::string>{aFrom}) {}

VxRefSlowClients::VxRefSlowClients(int aPort, int aCount, std::chrono::milliseconds aByteEvery, VxRefSlowPart aPart,
                                   const std::vector<std::string>& aFromEach) {
  mThread = std::thread([this, aPort, aCount, aByteEvery, aPart, aFromEach] {
    static const std::string kHead = "GET /api/users/availability/1/" + std::string(40, 'x') +
                                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slow\r\n" + std::string(2000, 'h') +
                                     "\r\n\r\n";
    static const std::string kBodyHead =
        "POST /api/app/event HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 1048576\r\n\r\n";
    struct Slow {
      std::string mFrom;
      std::unique_ptr<VxRefRawConnection> mConnection;
      std::size_t mSent = 0;
    };
    std::vector<Slow> clients;
    for (const std::string& from : aFromEach) {
      for (int c = 0; c < aCount; ++c) clients.push_back({from, nullptr, 0});
    }
    while (!mStop) {
      int open = 0;
      for (Slow& client : clients) {
        if (!client.mConnection || !client.mConnection->Connected()) {
          client.mConnection = std::make_unique<VxRefRawConnection>(aPort, client.mFrom);
          client.mSent = 0;
          if (aPart == VxRefSlowPart::Body && !client.mConnection->Send(kBodyHead)) client.mConnection.reset();
        }
        // One byte of the head (never its end) or of the body; a connection the server answered or
        // closed is opened anew.
        const std::string byte =
            aPart == VxRefSlowPart::Head ? std::string(1, kHead[client.mSent % (kHead.size() - 4)]) : "d";
        if (client.mConnection && !client.mConnection->HasInput() && client.mConnection->Send(byte)) {
          ++client.mSent;
          ++open;
        } else {
          client.mConnection.reset();
          ++mClosed;
        }
      }
      mOpen = open;
      std::this_thread::sleep_for(aByteEvery);
    }
  });
}

VxRefSlowClients::~VxRefSlowClients() {
  mStop = true;
  mThread.join();
}

VxRefIdleClients::VxRefIdleClients(int aPort, int aCount, const std::string& aFrom) {
  mThread = std::thread([this, aPort, aCount, aFrom] {
    std::vector<std::unique_ptr<VxRefRawConnection>> connections(static_cast<std::size_t>(aCount));
    while (!mStop) {
      int open = 0;
      for (auto& connection : connections) {
        if (connection && connection->HasInput()) {
          connection.reset();  // closed by the server
          ++mClosed;
        }
        if (!connection) connection = std::make_unique<VxRefRawConnection>(aPort, aFrom);
        if (connection->Connected()) ++open;
      }
      mOpen = open;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
}

VxRefIdleClients::~VxRefIdleClients() {
  mStop = true;
  mThread.join();
}

const std::vector<std::uint8_t>& VxRefLargestSongFile(std::size_t aTextLimit) {
  static std::mutex lock;
  static std::map<std::size_t, std::vector<std::uint8_t>> made;
  std::lock_guard guard(lock);
  if (const auto it = made.find(aTextLimit); it != made.end()) return it->second;
  const auto songOf = [](std::size_t aNotes) {
    auto song = std::make_shared<VxTune>();
    song->SetTitle("The largest song");
    song->AddTrack(std::make_shared<VxLane>(), true);
    const auto passage = song->CreatePassage(0, 0, 1, 1, 0);
    VxPcg64 random(4711);
    for (std::size_t i = 0; i < aNotes; ++i) {
      passage->AddNote(random.Integers(24, 108), static_cast<std::int64_t>(i) * 60 + random.Integers(0, 60),
                       random.Integers(1, 2000), random.Integers(1, 127));
    }
    return song;
  };
  const auto fits = [&](std::size_t aNotes, std::size_t aLimit) {
    const std::vector<std::uint8_t> file = songOf(aNotes)->SaveBlob();
    return std::make_pair(VxTune().LoadBlob(file, aLimit) == 0, file);
  };
  // The most notes whose text fits, found by halving (each note takes a few dozen bytes of text).
  std::size_t low = 1;
  std::size_t high = aTextLimit / 8;
  std::vector<std::uint8_t> best = fits(low, aTextLimit).second;
  while (high - low > std::max<std::size_t>(1, low / 200)) {
    const std::size_t middle = low + (high - low) / 2;
    auto [ok, file] = fits(middle, aTextLimit);
    if (ok) {
      low = middle;
      best = std::move(file);
    } else {
      high = middle;
    }
  }
  return made.emplace(aTextLimit, std::move(best)).first->second;
}

double VxRefLoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

cpu_set_t VxRefProcessors(int aFirst, int aCount) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = aFirst; c < aFirst + aCount; ++c) CPU_SET(c, &set);
  return set;
}

void VxRefPinProcess(pid_t aPid, const cpu_set_t& aProcessors) {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(aPid) + "/task", ec)) {
    sched_setaffinity(static_cast<pid_t>(std::stol(task.path().filename().string())), sizeof aProcessors, &aProcessors);
  }
}

VxJson VxRefDiscoveryShare(std::int64_t aSongId, const std::string& aTitle, const std::vector<std::uint8_t>& aFile) {
  return VxJson{{"type", 1},
                {"song_id", std::to_string(aSongId)},
                {"listed", 1},
                {"origin", 0},
                {"origin_id", 0},
                {"artist", "Sharer"},
                {"title", aTitle},
                {"cover", "1,2,3"},
                {"description", "About " + aTitle},
                {"genre", 5},
                {"remix_level", 0},
                {"blob", VxJson::binary(aFile)}};
}

std::vector<std::uint8_t> VxRefTitledSongFile(const std::string& aTitle) {
  const auto song = std::make_shared<VxTune>();
  song->SetTitle(aTitle);
  return song->SaveBlob();
}

std::vector<VxJson> VxRefRace(const std::vector<std::unique_ptr<VxServerLink>>& aClients,
                              const std::function<VxJson(VxServerLink&, int)>& aAction) {
  std::vector<VxJson> answers(aClients.size());
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  threads.reserve(aClients.size());
  for (std::size_t c = 0; c < aClients.size(); ++c) {
    threads.emplace_back([&, c] {
      ++ready;
      while (!go) std::this_thread::yield();
      answers[c] = aAction(*aClients[c], static_cast<int>(c));
    });
  }
  while (ready < static_cast<int>(aClients.size())) std::this_thread::yield();
  go = true;
  for (std::thread& t : threads) t.join();
  return answers;
}

std::vector<VxJson> VxRefTimedRace(const std::vector<std::unique_ptr<VxServerLink>>& aClients,
                                   const std::function<VxJson(VxServerLink&, int)>& aAction,
                                   std::vector<std::chrono::steady_clock::duration>& aTook) {
  aTook.assign(aClients.size(), {});
  return VxRefRace(aClients, [&](VxServerLink& aLink, int aClient) {
    const auto sent = std::chrono::steady_clock::now();
    VxJson answer = aAction(aLink, aClient);
    aTook[static_cast<std::size_t>(aClient)] = std::chrono::steady_clock::now() - sent;
    return answer;
  });
}

std::map<std::int64_t, int> VxRefStatusCounts(const std::vector<VxJson>& aAnswers) {
  std::map<std::int64_t, int> counts;
  for (const VxJson& answer : aAnswers) ++counts[VxServerLink::ResultCode(answer)];
  return counts;
}
