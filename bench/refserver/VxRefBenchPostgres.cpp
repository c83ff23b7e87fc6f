/*
 * Provides the PostgreSQL side of the server benchmarks by running shell commands for the
 * cluster's programs and SQL over short-lived connections. One shared server object either adopts
 * the given address or makes, starts and later removes a cluster. The community is loaded into a
 * template database once, and each copy object clones that template and drops its clone. A server
 * group then starts processes on such a database one after the other, since the later ones need
 * the port of the first. Failures are mostly kept as error texts, so callers test Error() before
 * they use an object.
 */
#include "VxRefBenchPostgres.h"

#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefLargeCommunity.h"
#include "VxRefPostgres.h"

namespace fs = std::filesystem;

namespace {

// The database that holds the community as copied from its file, the template of every copy.
constexpr const char* kCommunityDatabase = "vxbench_community";

// Settings of the cluster: it keeps what it acknowledged (fsync, synchronous_commit), holds the whole
// community in its buffers, takes the connections of four processes of up to 64 workers each and the
// benchmark's own, and keeps at most about 1 GB of log in its folder.
constexpr const char* kClusterSettings[] = {"fsync=on", "synchronous_commit=on", "shared_buffers=1GB",
                                            "max_connections=600", "max_wal_size=1GB"};

// The newest installed PostgreSQL's programs ("" when there is none).
std::string PostgresPrograms() {
  // Versions are compared as numbers: "9.6" reads as 9 and "16" as 16, so 16 wins, where text
  // order would prefer "9.6". A missing folder only sets ec and the loop runs zero times, which
  // gives "".
  std::string newest;
  int newestVersion = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > newestVersion && fs::exists(entry.path() / "bin" / "pg_ctl", ec)) {
      newestVersion = version;
      newest = (entry.path() / "bin").string();
    }
  }
  return newest;
}

// Runs a shell command (the paths in it are those of the benchmark's own folders, made by mkdtemp)
// without the files this program holds open (the clients' connections), which the cluster's programs
// would otherwise count against their own limit: its exit status.
int RunCommand(const std::string& aCommand) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close_range(3, ~0U, 0);
    execl("/bin/sh", "sh", "-c", aCommand.c_str(), static_cast<char*>(nullptr));
    // Reached only when the shell cannot be executed. _exit skips the exit handlers and static
    // destructors copied from the parent, which must not run in the child.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait; without the retry the child would stay unreaped and status
  // unset.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A command ended by a signal gives -1, so callers that compare with 0 count it as failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Only the first call's aProcessors counts; later calls get the same server whatever they pass. A
// benchmark that wants pinning must therefore call this before anything else asks for the server.
VxBenchPostgres& VxBenchPostgres::Shared(const std::string& aProcessors) {
  static VxBenchPostgres server(aProcessors);
  return server;
}

VxBenchPostgres::VxBenchPostgres(const std::string& aProcessors) : mProcessors(aProcessors) {
  if (const char* url = std::getenv("VX_BENCH_DATABASE_URL"); url && *url) {
    mServer = url;
    return;
  }
  mBin = PostgresPrograms();
  if (mBin.empty()) {
    mError = "PostgreSQL is not installed (no /usr/lib/postgresql/<version>/bin) and VX_BENCH_DATABASE_URL is not set";
    return;
  }
  // mkdtemp writes the final name over the X characters, so it needs a writable string.
  std::string pattern = (fs::temp_directory_path() / "vx-bench-postgres-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    mError = "no folder for the PostgreSQL cluster";
    return;
  }
  // From here OwnCluster() is true, even if a later step fails, and the destructor removes the
  // folder.
  mFolder = pattern;
  // mkdtemp makes the folder accessible to its owner alone, so it must be handed to postgres
  // before initdb runs as that user.
  if (geteuid() == 0) {
    const passwd* postgres = getpwnam("postgres");
    if (!postgres || chown(mFolder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
      mError = "the PostgreSQL cluster needs the user postgres";
      return;
    }
    mAsPostgres = "runuser -u postgres -- ";
  }
  // With trust authentication the server asks for no password, which is why the address below
  // carries none.
  if (RunCommand(mAsPostgres + mBin + "/initdb -D " + mFolder + "/data -A trust -U postgres >/dev/null") != 0) {
    mError = "initdb failed";
    return;
  }
  std::minstd_rand draw(std::random_device{}());
  // A drawn port may be taken, so up to ten are tried. mPort returns to 0 after each failed start,
  // which also tells the destructor that there is no cluster to stop.
  for (int attempt = 0; attempt < 10 && mPort == 0; ++attempt) {
    mPort = std::uniform_int_distribution<int>(20000, 59999)(draw);
    if (!StartCluster()) mPort = 0;
  }
  if (mPort == 0) {
    mError = "PostgreSQL does not start (see " + mFolder + "/log)";
    return;
  }
  mServer = "postgresql://postgres@127.0.0.1:" + std::to_string(mPort) + "/postgres";
}

VxBenchPostgres::~VxBenchPostgres() {
  if (mFolder.empty()) {
    if (!mServer.empty()) {
      try {
        Run(std::string("DROP DATABASE IF EXISTS ") + kCommunityDatabase + " WITH (FORCE)");
      } catch (const VxRefDatabaseError&) {
        // The server went first.
      }
    }
    return;
  }
  // A fast stop disconnects open sessions instead of waiting for them, and the server must be down
  // before its folder is deleted.
  if (mPort > 0) RunCommand(mAsPostgres + mBin + "/pg_ctl -D " + mFolder + "/data -m fast stop >/dev/null 2>&1");
  std::error_code ec;
  fs::remove_all(mFolder, ec);
}

bool VxBenchPostgres::StartCluster() {
  // The socket goes into the cluster's own folder, so the start does not depend on access to the
  // system's socket folder.
  std::string options = "-p " + std::to_string(mPort) + " -k " + mFolder + " -c listen_addresses=127.0.0.1";
  for (const char* setting : kClusterSettings) options += std::string(" -c ") + setting;
  // taskset stands first because the processor set is inherited by runuser, pg_ctl and the server
  // it starts.
  const std::string pinned = mProcessors.empty() ? "" : "taskset -c " + mProcessors + " ";
  return RunCommand(pinned + mAsPostgres + mBin + "/pg_ctl -D " + mFolder + "/data -w -l " + mFolder + "/log -o \"" +
                    options + "\" start >/dev/null") == 0;
}

std::string VxBenchPostgres::DatabaseUrl(const std::string& aName) const {
  return VxRefDatabaseOnServer(mServer, aName);
}

// The connection lasts for this one statement. A failure is thrown as VxRefDatabaseError, which
// callers in destructors have to catch.
void VxBenchPostgres::Run(const std::string& aSql) const { VxRefPgConnection(mServer).Exec(aSql); }

std::string VxBenchPostgres::Settings() const {
  if (!OwnCluster()) return "PostgreSQL of VX_BENCH_DATABASE_URL";
  std::string text = "PostgreSQL";
  for (const char* setting : kClusterSettings) text += std::string(" ") + setting;
  return text + (mProcessors.empty() ? "" : " on processors " + mProcessors);
}

// An immediate stop writes no shutdown checkpoint, so the next start has to recover from the
// write-ahead log.
bool VxBenchPostgres::StopAtOnce() {
  return OwnCluster() &&
         RunCommand(mAsPostgres + mBin + "/pg_ctl -D " + mFolder + "/data -m immediate stop >/dev/null") == 0;
}

// Uses the same port and data folder again, so addresses handed out earlier stay valid.
bool VxBenchPostgres::StartAgain() { return OwnCluster() && StartCluster(); }

// The whole log is read at each call and restarts append to it, so the count is cumulative: 12
// before a run and 15 after it mean 3 refusals in the run.
std::int64_t VxBenchPostgres::RefusedTries() const {
  if (!OwnCluster()) return -1;
  std::ifstream log(mFolder + "/log");
  std::int64_t refused = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.find("could not serialize access") != std::string::npos ||
        line.find("deadlock detected") != std::string::npos) {
      ++refused;
    }
  }
  return refused;
}

// ---- The community ----

namespace {

struct CommunityOnServer {
  std::string mError;
  double mSeconds = 0;
};

// The static runs the copy at the first call and keeps its outcome, a failure included, so a
// failed copy is not tried again.
const CommunityOnServer& CopiedCommunity() {
  static const CommunityOnServer copied = [] {
    CommunityOnServer c;
    const VxBenchPostgres& server = VxBenchPostgres::Shared();
    VxBenchCommunity& community = VxBenchSharedCommunity();
    c.mError = !server.Error().empty() ? server.Error() : community.mError;
    if (!c.mError.empty()) return c;
    // The copy reads a file of its own: the kept one stays as it was written.
    const VxRefScratch source("vxrefserver-community-source");
    const std::string file = source.Path() + "/" + VX_REF_DATABASE_FILE;
    std::error_code ec;
    fs::copy_file(community.mKeptFile, file, ec);
    if (ec) {
      c.mError = "the community cannot be copied: " + ec.message();
      return c;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
      // A server given by address may still hold this database from an earlier run.
      server.Run(std::string("DROP DATABASE IF EXISTS ") + kCommunityDatabase + " WITH (FORCE)");
      server.Run(std::string("CREATE DATABASE ") + kCommunityDatabase);
      const std::string url = server.DatabaseUrl(kCommunityDatabase);
      if (VxRefCopyToPostgres(file, url, c.mError) < 0) return c;
      // Clones of the template inherit these statistics. The temporary connection closes with the
      // statement, as a database with open sessions cannot serve as a template.
      VxRefPgConnection(url).Exec("VACUUM ANALYZE");
    } catch (const VxRefDatabaseError& e) {
      c.mError = std::string("the community cannot be copied into PostgreSQL: ") + e.what();
    }
    c.mSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return c;
  }();
  return copied;
}

}  // namespace

// aName goes into the SQL without quotes, so it must be a plain identifier. mUrl is set last and
// thereby marks that the database exists and has to be dropped.
VxBenchCommunityCopy::VxBenchCommunityCopy(const std::string& aName) : mName(aName) {
  mError = CopiedCommunity().mError;
  if (!mError.empty()) return;
  const VxBenchPostgres& server = VxBenchPostgres::Shared();
  try {
    server.Run("DROP DATABASE IF EXISTS " + mName + " WITH (FORCE)");
    server.Run("CREATE DATABASE " + mName + " TEMPLATE " + kCommunityDatabase);
    mUrl = server.DatabaseUrl(mName);
  } catch (const VxRefDatabaseError& e) {
    mError = std::string("the community's database cannot be copied: ") + e.what();
  }
}

VxBenchCommunityCopy::~VxBenchCommunityCopy() {
  if (mUrl.empty()) return;
  try {
    VxBenchPostgres::Shared().Run("DROP DATABASE IF EXISTS " + mName + " WITH (FORCE)");
  } catch (const VxRefDatabaseError&) {
    // The server is gone; its folder goes with it.
  }
}

// Makes the copy first if nothing has asked for it yet, so this call can take long.
double VxBenchCommunityCopy::CopySeconds() { return CopiedCommunity().mSeconds; }

// ---- Server processes ----

VxBenchServerGroup::VxBenchServerGroup(const std::string& aDatabaseUrl, int aCount, int aProcessorsEach)
    : mDatabaseUrl(aDatabaseUrl), mProcessorsEach(aProcessorsEach) {
  // mPort is 0 for process 0 and must hold its real port before process 1 starts. The first
  // failure ends the loop, but the failed process stays in the list and in Count().
  for (int i = 0; i < aCount && mError.empty(); ++i) {
    mProcesses.push_back(StartOne(i));
    if (i == 0 && mError.empty()) mPort = mProcesses[0]->Port();
  }
}

std::unique_ptr<VxRefServerProcess> VxBenchServerGroup::StartOne(int aIndex) {
  // The first process takes a free port, the others join it; every one reads the keys that the
  // community's server made.
  auto process = std::make_unique<VxRefServerProcess>(
      mData.Path(), "",
      std::vector<std::string>{"--database", mDatabaseUrl, "--keys", VxBenchSharedCommunity().mData->Path(),
                               "--reuse-port", "--port", std::to_string(mPort)});
  if (!process->Started()) {
    mError = "a server process does not start: " + process->Output();
  } else if (mProcessorsEach > 0) {
    VxRefPinProcess(process->Pid(), VxRefProcessors(aIndex * mProcessorsEach, mProcessorsEach));
  }
  return process;
}

// All processes share one port, so the first one's configuration serves for the group; the group
// must not be empty.
VxServerLinkConfig VxBenchServerGroup::ClientConfig() const { return mProcesses.front()->ClientConfig(); }

std::string VxBenchServerGroup::MailDropFolder() const { return mData.Path() + "/" + VX_REF_MAILDROP_DIR; }

// The text after " failed: " (9 characters) is the cause, and the map sorts the causes: three
// timeouts and one full disk could give "1 x disk full; 3 x timeout". Output of a process replaced
// by Restart is no longer counted.
std::string VxBenchServerGroup::FailedRequests() const {
  std::map<std::string, int> causes;
  for (const auto& process : mProcesses) {
    std::istringstream output(process->Output());
    for (std::string line; std::getline(output, line);) {
      if (const std::size_t failed = line.find(" failed: "); failed != std::string::npos)
        ++causes[line.substr(failed + 9)];
    }
  }
  std::string text;
  for (const auto& [cause, count] : causes) text += (text.empty() ? "" : "; ") + std::to_string(count) + " x " + cause;
  return text;
}

void VxBenchServerGroup::Kill(int aIndex) {
  // kill() with 0 or a negative number would signal a whole group of processes, so a process
  // without a valid number is skipped.
  if (mProcesses[static_cast<std::size_t>(aIndex)]->Pid() > 0) {
    kill(mProcesses[static_cast<std::size_t>(aIndex)]->Pid(), SIGKILL);
  }
}

bool VxBenchServerGroup::Restart(int aIndex) {
  auto& process = mProcesses[static_cast<std::size_t>(aIndex)];
  process.reset();  // reaps the killed process
  // mPort is set by now, so even process 0 comes back on the port that clients already use.
  process = StartOne(aIndex);
  return process->Started();
}
