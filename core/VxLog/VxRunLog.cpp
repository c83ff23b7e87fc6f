// The run log of the program: one text file per run, which the next run reads for its crash report.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "VxLog.h"
#include "VxOwnFiles.h"
#include "VxWriteAll.h"

namespace fs = std::filesystem;

namespace {

// The count includes the log of the current run, since StartRunLog prunes after creating it.
constexpr std::size_t kKeptRunLogs = 10;
constexpr const char* kRunLogPrefix = "run_";

std::mutex gRunLock;
std::string gRunFolder;
// -1 means that no run log is open. The handler reads it without gRunLock, because a signal may
// arrive while the interrupted thread holds that lock.
volatile int gRunFd = -1;  // read by the fatal-signal handler
std::terminate_handler gPreviousTerminate = nullptr;

// Async-signal-safe: writes a fixed line and the signal number, then dies of the signal.
extern "C" void OnFatalSignal(int aSignal) {
  const int fd = gRunFd;
  if (fd >= 0) {
    char line[64] = "stderr: fatal signal ";
    std::size_t len = std::strlen(line);
    char digits[8];
    int n = 0;
    int value = aSignal;
    // The digits come out lowest first and are copied back in reverse: signal 11 gives the line
    // "stderr: fatal signal 11". No std::string or printf here, as neither may be used in a signal
    // handler.
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && n < 7);
    while (n > 0) line[len++] = digits[--n];
    line[len++] = '\n';
    VxWriteAll(fd, line, len);
  }
  // With the default action back in place, the raised signal ends the process instead of coming
  // back to this handler.
  std::signal(aSignal, SIG_DFL);
  std::raise(aSignal);
}

// Logs the exception's what() text when it derives from std::exception, and just "uncaught
// exception" otherwise. The abort that follows raises SIGABRT, so OnFatalSignal adds its own line
// after this one.
void OnTerminate() {
  std::string line = "uncaught exception";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      line += ": ";
      line += e.what();
    } catch (...) {
    }
  }
  WriteRunLog("stderr", line);
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void PruneRunLogs(const std::string& aFolder) {
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kRunLogPrefix, 0) == 0 && entry.is_regular_file(ec)) names.push_back(name);
  }
  // The names start with a fixed-width time stamp, year first, so sorting by text puts the oldest
  // in front. With 12 logs the first two are removed.
  std::sort(names.begin(), names.end());
  while (names.size() > kKeptRunLogs) {
    fs::remove(fs::path(aFolder) / names.front(), ec);
    names.erase(names.begin());
  }
}

}  // namespace

void SetRunLogFolder(const std::string& aFolder) {
  std::lock_guard<std::mutex> guard(gRunLock);
  gRunFolder = aFolder;
}

std::string RunLogFolder() {
  std::lock_guard<std::mutex> guard(gRunLock);
  return gRunFolder;
}

// The new file is opened before the earlier descriptor is closed, so a failed open returns false
// and leaves an earlier log in use. The folder is remembered even then. An error in making the
// folder isn't tested here, as the open fails in its turn.
bool StartRunLog(const std::string& aFolder) {
  std::lock_guard<std::mutex> guard(gRunLock);
  gRunFolder = aFolder;
  std::error_code ec;
  VxMakeOwnFolders(aFolder, ec);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tm);
  const std::string path =
      aFolder + "/" + kRunLogPrefix + stamp + "_" + std::to_string(static_cast<long>(::getpid())) + ".txt";
  const int fd = VxOpenOwnFile(path, O_WRONLY | O_TRUNC);
  if (fd < 0) return false;
  if (gRunFd >= 0) ::close(gRunFd);
  gRunFd = fd;
  const std::string head = std::string("info: Starting application at ") + stamp + "\n";
  VxWriteAll(fd, head.data(), head.size());
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnFatalSignal);
  // Set once only: on a second call set_terminate would return OnTerminate itself, which would
  // then call itself without end.
  if (!gPreviousTerminate) gPreviousTerminate = std::set_terminate(OnTerminate);
  PruneRunLogs(aFolder);
  return true;
}

void WriteRunLog(std::string_view aLevel, std::string_view aText) {
  std::lock_guard<std::mutex> guard(gRunLock);
  if (gRunFd < 0) return;
  std::string line;
  // The 3 extra bytes are the colon, the space and the line feed.
  line.reserve(aLevel.size() + aText.size() + 3);
  line += aLevel;
  line += ": ";
  line += aText;
  line += '\n';
  VxWriteAll(gRunFd, line.data(), line.size());
}

void LeaveRunLog() {
  std::lock_guard<std::mutex> guard(gRunLock);
  if (gRunFd < 0) return;
  static constexpr char kLeave[] = "info: Leaving application\n";
  // sizeof counts the closing null character, which doesn't belong in the file.
  VxWriteAll(gRunFd, kLeave, sizeof kLeave - 1);
  const int fd = gRunFd;
  // Cleared before the close, so that a signal arriving in between doesn't write to a closed
  // descriptor. Later WriteRunLog calls do nothing.
  gRunFd = -1;
  ::close(fd);
}
