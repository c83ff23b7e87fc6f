// The report of the previous run: errors it left in its run log, or the fact that it did not end normally.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "VxLog.h"

namespace fs = std::filesystem;

// Implemented in VxLog.cpp.
bool LogStandaloneSwitch();
VxMessageCallback CurrentMessageCallback();

namespace {

constexpr std::int64_t kCrashErrorLinesCode = 81063275;
constexpr std::int64_t kCrashAbruptEndCode = 36844210;
constexpr const char* kCrashAbruptEndText = "Application did not close correctly! No error lines found.";
// A line that names the numeric array module is a harmless notice, not an error.
constexpr const char* kIgnoredErrorMarker = "_multiarray_umath";

struct RunFile {
  std::int64_t created;
  std::string name;
  fs::path path;
};

// Creation time where the file system keeps one, else the time of the last change.
std::int64_t CreationTime(const fs::path& aPath) {
  // Returns nanoseconds, so 2 s and 5 ns become 2000000005. When statx fails the result is 0,
  // which sorts the file as the oldest.
  struct statx stx {};
  if (::statx(AT_FDCWD, aPath.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) == 0) {
    const auto& t = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  }
  return 0;
}

// Cuts at LF, CR and CR LF only. Empty lines inside the text are kept, and a line end at the very
// end adds no further line.
std::vector<std::string> SplitLines(const std::string& aText) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(current);
      current.clear();
      // Skips the LF of a CR LF pair, which would otherwise give an extra empty line.
      if (c == '\r' && i + 1 < aText.size() && aText[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

}  // namespace

// Does nothing unless the standalone switch is on, a message callback is set and the log folder
// exists. At most one message is sent per call.
void ReportPreviousRun(std::int64_t aUserId) {
  if (!LogStandaloneSwitch()) return;
  const VxMessageCallback callback = CurrentMessageCallback();
  if (!callback) return;
  const std::string folder = RunLogFolder();
  if (folder.empty()) return;

  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<RunFile> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (!entry.is_regular_file()) continue;
    files.push_back({CreationTime(entry.path()), name, entry.path()});
  }
  // With fewer than two logs there is no earlier run to report.
  if (files.size() < 2) return;
  std::sort(files.begin(), files.end(), [](const RunFile& a, const RunFile& b) {
    return std::tie(a.created, a.name) < std::tie(b.created, b.name);
  });
  // The newest file is taken as the log of the current run, so that log must be open before this
  // call; otherwise the report would concern one run too early. Equal times are ordered by name.
  const RunFile& previous = files[files.size() - 2];

  std::ifstream in(previous.path, std::ios::binary);
  // Bytes cut off in the middle of a character are replaced here, so the callback gets well-formed
  // UTF-8. A file that cannot be opened reads as empty.
  const std::string content = SanitizeUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  const std::vector<std::string> lines = SplitLines(content);

  std::string errors;
  for (const auto& line : lines) {
    // Looks for the word anywhere in the line, whether in the tag or in the text.
    if (line.find("stderr") != std::string::npos && line.find(kIgnoredErrorMarker) == std::string::npos) {
      errors += line;
      errors += '\n';
    }
  }
  if (!errors.empty()) {
    // Error lines take precedence: when there are any, the way the run ended is not examined.
    callback("app_crash", errors, kCrashErrorLinesCode, "", "", aUserId);
  } else if (lines.empty() || lines.back().find("Leaving application") == std::string::npos) {
    callback("app_crash", kCrashAbruptEndText, kCrashAbruptEndCode, "", "", aUserId);
  }
}
