// TuvoraServer: the project's server for the program, for local use and tests.
//
//   TuvoraServer --data <folder> [--port N] [--library <folder>] [--listen <address>]
//                [--cert <pem> --key <pem>] [--import-news <file.json>] [--mail-notices <file>]
//                [--reuse-port] [--trusted-proxy <address or network>]... [--shared] [--keys <folder>]
//                [--database sqlite:<file> | --database postgresql://... [--read-replica postgresql://...]]
//                [--serve-moved-database]
//   TuvoraServer --data <folder> [--database sqlite:<file>] --copy-to postgresql://...
//   TuvoraServer --help | -h
//
// --port 0 (the default) takes a free port. Once serving it prints "listening on <address>:<port>" on
// standard output; SIGTERM or SIGINT stop it cleanly (it stops listening at once, so that the other
// processes of a shared port take the new connections, answers the requests in hand, each connection's
// last, and closes the database) within the stop's bound of 10 s: every 3 s meanwhile the log says what
// the stop still waits for, and at the bound the process ends with what is left, as after a kill. The
// signing and answer-check texts come from TUVORA_SIGNING_TEXT and TUVORA_CHECK_TEXT, with the
// program's defaults. --import-news adds the articles of a JSON list (article dictionaries) and copies
// their pictures, found beside the file, into the public folder "articles". Every mail the server
// writes into its mail drop (verification and recovery codes) is announced on the log with its code;
// --mail-notices appends that line to a file as well (./run gives the terminal it runs in). Exit
// status: 0 after a stop (also one that reached its bound) or --help, 1 when the server cannot start
// (the reason on standard error), 2 for a wrong command line. Log lines go to standard output one
// whole line at a time, with colours only when it is a terminal. Several processes on one port:
// --reuse-port (each of them); behind a proxy, --trusted-proxy names it (VxRefClientAddress.h).
// --shared: the processes share one database and public folder: no key is made (they are read from
// --keys, default the data folder) and TUVORA_SIGNING_TEXT and TUVORA_CHECK_TEXT must be set, so that
// every process has the same ones; on an SQLite file only processes that are each started with it
// serve one file together (a start without it serves the file alone).
// --database (else TUVORA_DATABASE_URL, else the data folder's SQLite file) names the database; a
// PostgreSQL database is one of several processes, as with --shared. --copy-to copies the SQLite
// database into an empty PostgreSQL database and ends (exit status 0 when every row was copied); it
// refuses a file that a running server holds, and marks the file as moved (a copy begun before it
// copies, copied once the target committed it): a later start on that file is refused unless
// --serve-moved-database is given, with words that say whether the copy finished.
// --read-replica (else TUVORA_READ_REPLICA_URL) names a read replica of that PostgreSQL database, where
// the community's lists are read (on the database itself while the replica cannot be reached).
#include <malloc.h>

#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "VxLog.h"
#include "VxJsonText.h"
#include "VxRefFileStore.h"
#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefMailDrop.h"
#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxRefReadFolders.h"
#include "VxRefServer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: TuvoraServer --data <folder> [--port N] [--library <folder>] [--listen <address>]\n"
    "                    [--cert <pem> --key <pem>] [--import-news <file.json>] [--mail-notices <file>]\n"
    "                    [--reuse-port] [--trusted-proxy <address or network>]... [--shared] [--keys <folder>]\n"
    "                    [--database sqlite:<file> | --database postgresql://... [--read-replica postgresql://...]]\n"
    "                    [--serve-moved-database]\n"
    "       TuvoraServer --data <folder> [--database sqlite:<file>] --copy-to postgresql://...\n"
    "  --data <folder>         the server's data (database, mail drop, public files); made when missing\n"
    "  --port N                the port to listen on, 0 (the default) for a free one\n"
    "  --library <folder>      the phrase packs (default: the data folder's \"library\")\n"
    "  --listen <address>      the address to listen on (default 127.0.0.1)\n"
    "  --cert, --key <pem>     certificate and key for HTTPS\n"
    "  --import-news <file>    adds the articles of a JSON list before serving\n"
    "  --mail-notices <file>   appends a line with the address and code of every mail sent to this file\n"
    "                          (they are on the log as well)\n"
    "  --reuse-port            shares the port with other server processes that ask for it too\n"
    "  --trusted-proxy <a>     a proxy (address or network, such as 10.0.0.0/8; repeatable) whose PROXY\n"
    "                          header or X-Forwarded-For names the client\n"
    "  --shared                one of several processes of one database: the keys and the two texts\n"
    "                          (TUVORA_SIGNING_TEXT, TUVORA_CHECK_TEXT) must be given, none is made\n"
    "  --keys <folder>         the update key pair and the mail outbox key (default: the data folder)\n"
    "  --database <location>   sqlite:<file>, or a PostgreSQL database (postgresql://...), which is shared\n"
    "                          as with --shared (default: TUVORA_DATABASE_URL, else the data folder's file)\n"
    "  --read-replica <postgresql>  a read replica of that database, where the community's lists are read\n"
    "                          (default: TUVORA_READ_REPLICA_URL); they may lag behind the writes by its delay,\n"
    "                          and are read on the database itself while the replica cannot be reached\n"
    "  --copy-to <postgresql>  copies the SQLite database into this empty PostgreSQL database and ends; it\n"
    "                          refuses a file that a running server holds (stop it first) and marks the\n"
    "                          file as moved, so that a later start on the file is refused\n"
    "  --serve-moved-database  serves an SQLite file that --copy-to moved all the same (its community then\n"
    "                          lives in two places: the file and the copy)\n"
    "  --help, -h              shows this text\n";

// How often a stop that has not ended says what it waits for.
constexpr std::chrono::seconds kStopReportEvery{3};

int Usage(const std::string& aProblem) {
  std::cerr << "TuvoraServer: " << aProblem << "\n" << kUsage;
  return 2;
}

bool TakesValue(const std::string& aOption) {
  for (const char* known :
       {"--data", "--port", "--library", "--listen", "--cert", "--key", "--import-news", "--mail-notices",
        "--trusted-proxy", "--keys", "--database", "--copy-to", "--read-replica"}) {
    if (aOption == known) return true;
  }
  return false;
}

// A console line without its colour sequences (ESC "[" ... letter), for output that is no terminal.
std::string WithoutColours(std::string_view aLine) {
  std::string out;
  out.reserve(aLine.size());
  for (std::size_t i = 0; i < aLine.size(); ++i) {
    if (aLine[i] == '\x1b' && i + 1 < aLine.size() && aLine[i + 1] == '[') {
      i += 2;
      while (i < aLine.size() && !(aLine[i] >= '@' && aLine[i] <= '~')) ++i;
      continue;
    }
    out += aLine[i];
  }
  return out;
}

bool ReadPort(const std::string& aText, int& aPort) {
  if (aText.empty() || aText.size() > 5 || aText.find_first_not_of("0123456789") != std::string::npos) return false;
  aPort = std::stoi(aText);
  return aPort <= 65535;
}

// Adds the articles of the file and copies their pictures; false with a message on standard error.
// The news file and the pictures beside it are read by the rule for the files read (VxRefReadFolders.h):
// the pictures are served to everyone, so none is read through a link, nor is another user's file.
bool ImportNews(VxRefServer& aRefServer, const std::string& aFile) {
  const fs::path given(aFile);
  const std::string name = given.filename().string();
  std::string folder;
  std::string error;
  const VxRefFolderTaken taken =
      VxRefTakeReadFolder(given.parent_path().empty() ? "." : given.parent_path().string(),
                          VxRefReadReach::TheFolderAlone, "the folder of the news file", folder, error);
  if (taken != VxRefFolderTaken::Taken) {
    std::cerr << "TuvoraServer: the news file cannot be read: "
              << (taken == VxRefFolderTaken::Missing ? "cannot open " + aFile : error) << "\n";
    return false;
  }
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) {
    std::cerr << "TuvoraServer: the news file cannot be read: cannot open " << folder << "\n";
    return false;
  }
  const VxRefOwnedFd heldFolder(folderFd);
  // The bytes of the file aName of the news file's folder; Missing where nothing is there, Refused with
  // the reason in error.
  enum class Got { Read, Missing, Refused };
  const auto read = [&](const std::string& aName, const std::string& aWhat, std::string& aBytes) {
    if (VxRefReadWholeReadFileAt(folderFd, folder, aName, aWhat, aBytes, error)) return Got::Read;
    return error.empty() ? Got::Missing : Got::Refused;
  };
  VxJson articles;
  try {
    std::string text;
    switch (name.empty() ? Got::Missing : read(name, "the news file", text)) {
      case Got::Missing:
        throw std::runtime_error("cannot open " + aFile);
      case Got::Refused:
        throw std::runtime_error(error);
      case Got::Read:
        break;
    }
    articles = ParseJsonText(text);
  } catch (const std::exception& e) {
    std::cerr << "TuvoraServer: the news file cannot be read: " << e.what() << "\n";
    return false;
  }
  const std::int64_t added = aRefServer.AddArticles(articles, error);
  if (added < 0) {
    std::cerr << "TuvoraServer: the news file is refused: " << error << "\n";
    return false;
  }
  // A picture replaces the one of its name at once: a download gets the old one or the new one, whole.
  const VxRefFileStore files(aRefServer.PublicFolder());
  for (const VxJson& article : articles) {
    const std::string image = article.at("image_name").get<std::string>();
    if (image.empty()) continue;
    std::string bytes;
    const Got got = read(image, "the picture of an article", bytes);
    if (got == Got::Missing) continue;
    if (got == Got::Refused) {
      std::cerr << "TuvoraServer: the picture " << image << " cannot be copied: " << error << "\n";
      continue;
    }
    try {
      files.Replace((fs::path("articles") / image).string(),
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
      std::cerr << "TuvoraServer: the picture " << image << " cannot be copied: " << e.what() << "\n";
    }
  }
  std::cout << "imported " << added << " articles" << std::endl;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  VxRefServerConfig config;
  std::string importFile;
  std::string mailNotices;
  std::string copyTo;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << "TuvoraServer: the server of Tuvora Music for local use and tests\n" << kUsage;
      return 0;
    }
    if (option == "--reuse-port" || option == "--shared") {
      (option == "--shared" ? config.mSharedDatabase : config.mReusePort) = true;
      continue;
    }
    if (option == "--serve-moved-database") {
      config.mServeMovedDatabase = true;
      continue;
    }
    if (!TakesValue(option)) return Usage("unknown option " + option);
    if (i + 1 >= argc) return Usage("the option " + option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--data") {
      config.mDataFolder = value;
    } else if (option == "--port") {
      if (!ReadPort(value, config.mPort)) return Usage("the port must be a number from 0 to 65535");
    } else if (option == "--library") {
      config.mLibraryFolder = value;
    } else if (option == "--listen") {
      config.mListen = value;
    } else if (option == "--cert") {
      config.mCertFile = value;
    } else if (option == "--key") {
      config.mKeyFile = value;
    } else if (option == "--trusted-proxy") {
      config.mTrustedProxies.push_back(value);
    } else if (option == "--keys") {
      config.mKeysFolder = value;
    } else if (option == "--database") {
      config.mDatabase = value;
    } else if (option == "--read-replica") {
      config.mReadReplica = value;
    } else if (option == "--copy-to") {
      copyTo = value;
    } else if (option == "--mail-notices") {
      mailNotices = value;
    } else {  // --import-news
      importFile = value;
    }
  }
  if (config.mDataFolder.empty()) return Usage("--data is required");
  if (!copyTo.empty()) {
    if (!config.mDatabase.empty() && !config.mDatabase.starts_with("sqlite:")) {
      return Usage("--copy-to copies an SQLite database (--database sqlite:<file>)");
    }
    std::string error;
    // The data folder's own database: the data folder by the server's rule first (VxRefOwnFolders.h;
    // the copy takes the database's folder by it in any case), with the database and what lies beside it
    // judged before anything is changed there. One that is missing holds no database.
    if (config.mDatabase.empty()) {
      std::string taken;
      const auto lookAtDatabase = [](const std::string& aData) {
        std::string refusal;
        std::string resolved;
        VxRefLookAtDatabaseFile((std::filesystem::path(aData) / VX_REF_DATABASE_FILE).string(), resolved, refusal);
        return refusal;
      };
      switch (VxRefTakeOwnFolder(config.mDataFolder, VxRefFolderPlace::DataFolder, VxRefWhenMissing::Leave,
                                 "the data folder", taken, error, lookAtDatabase)) {
        case VxRefFolderTaken::Refused:
          std::cerr << "TuvoraServer: " << error << std::endl;
          return 1;
        case VxRefFolderTaken::Taken:
          config.mDataFolder = taken;
          break;
        case VxRefFolderTaken::Missing:
          break;
      }
    }
    const std::int64_t rows = VxRefCopyToPostgres(VxRefDatabaseLocation(config), copyTo, error);
    if (rows < 0) {
      std::cerr << "TuvoraServer: " << error << std::endl;
      return 1;
    }
    std::cout << "copied " << rows << " rows" << std::endl;
    return 0;
  }
  if (config.mDatabase.empty()) {
    const char* url = std::getenv("TUVORA_DATABASE_URL");
    if (url) config.mDatabase = url;
  }
  if (!config.mDatabase.empty() && !config.mDatabase.starts_with("sqlite:") &&
      !VxRefIsPostgresLocation(config.mDatabase)) {
    return Usage("the database must be sqlite:<file> or postgresql://...");
  }
  if (config.mDatabase == "sqlite:") return Usage("the database sqlite: needs a file name");
  if (config.mReadReplica.empty()) {
    const char* url = std::getenv("TUVORA_READ_REPLICA_URL");
    if (url) config.mReadReplica = url;
  }
  if (!config.mReadReplica.empty() &&
      (!VxRefIsPostgresLocation(config.mDatabase) || !VxRefIsPostgresLocation(config.mReadReplica))) {
    return Usage("a read replica (postgresql://...) needs a PostgreSQL database (--database postgresql://...)");
  }
  if (VxRefIsPostgresLocation(config.mDatabase)) config.mSharedDatabase = true;
  // Processes of one database must sign and check with the same texts: none falls back to a default.
  if (config.mSharedDatabase) {
    for (const char* name : {"TUVORA_SIGNING_TEXT", "TUVORA_CHECK_TEXT"}) {
      const char* text = std::getenv(name);
      if (!text || !*text) {
        std::cerr << "TuvoraServer: a shared database needs " << name
                  << ": every process of the database must have the same" << std::endl;
        return 1;
      }
    }
  }

  // Whoever reads the log through a pipe or a file gets every line at once and no colour codes.
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  SetLogConsoleWriter([terminal](std::string_view aLine) {
    const std::string text = terminal ? std::string(aLine) : WithoutColours(aLine);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  });

  // Every thread the server starts inherits this mask: the signals reach only sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // Buffers of a megabyte and more (request bodies, song files, answers) are mapped on their own and
  // given back when freed, rather than kept by the allocator of whichever thread used them last.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);

  std::string error;
  VxRefMailDrop::AnnounceNoticesOnLog(true);
  if (!mailNotices.empty() && !VxRefMailDrop::CopyNoticesTo(mailNotices, error)) {
    std::cerr << "TuvoraServer: " << error << std::endl;
    return 1;
  }
  VxRefServer server(config);
  if (!server.Start(error)) {
    std::cerr << "TuvoraServer: " << error << std::endl;
    return 1;
  }
  if (!importFile.empty() && !ImportNews(server, importFile)) {
    server.Stop();
    return 1;
  }
  const std::string base = server.BaseAddress();
  std::cout << "listening on " << base.substr(base.find("://") + 3) << std::endl;

  int received = 0;
  sigwait(&stopSignals, &received);
  print_("Stopping on signal " + std::to_string(received), "SERVER");
  // The stop takes at most its bound: every few seconds the log says what it still waits for, and at
  // the bound the process ends with what is left, as a kill would end it (nothing acknowledged is lost:
  // the work that follows a commit is taken up by the server's turn of another process or the next
  // start).
  const auto stopBegan = std::chrono::steady_clock::now();
  std::mutex stopLock;
  std::condition_variable stopChanged;
  bool stopped = false;
  std::thread stopWatch([&] {
    std::unique_lock lock(stopLock);
    const auto giveUpAt = stopBegan + config.mStopBound;
    for (auto report = stopBegan + kStopReportEvery;; report += kStopReportEvery) {
      if (stopChanged.wait_until(lock, std::min(report, giveUpAt), [&] { return stopped; })) return;
      const std::string waitsFor = server.StopWaitsFor();
      if (std::chrono::steady_clock::now() >= giveUpAt) {
        print_red("The stop reached its bound of " + std::to_string(config.mStopBound.count()) +
                      " ms: the process ends with what it still waited for (" +
                      (waitsFor.empty() ? "its last steps" : waitsFor) +
                      "); the other processes or the next start take up the work that follows the commits",
                  "SERVER");
        std::_Exit(0);
      }
      if (!waitsFor.empty()) print_("The stop waits for " + waitsFor, "SERVER");
    }
  });
  server.Stop();
  {
    std::lock_guard lock(stopLock);
    stopped = true;
  }
  stopChanged.notify_all();
  stopWatch.join();
  std::cout << "stopped" << std::endl;
  return 0;
}
