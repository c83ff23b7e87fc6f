/*
 * Sends each log message to up to three outputs: the console, the session file and an HTML trace.
 * The print functions and LogError all end in WriteLogMessage, which asks RouteLogMessage for the
 * outputs, builds the lines and writes them under one lock. ReportError goes to the message
 * callback if one is set and to the log otherwise; the callback has a lock of its own. Without an
 * open session file the file output is skipped, so logging works before OpenSessionLog and after
 * CloseSessionLog.
 */
#include "VxLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "VxBlankA.h"
#include "VxConstants.h"
#include "VxOwnFiles.h"

namespace {

using StyleTable = std::array<std::pair<std::string_view, std::string_view>, 18>;

constexpr StyleTable kConsoleStyles{{
    {"BLACK", "\x1b[30m"},
    {"RED", "\x1b[31m"},
    {"GREEN", "\x1b[32m"},
    {"YELLOW", "\x1b[33m"},
    {"BLUE", "\x1b[34m"},
    {"MAGENTA", "\x1b[35m"},
    {"CYAN", "\x1b[36m"},
    {"WHITE", "\x1b[37m"},
    {"BBLACK", "\x1b[40m"},
    {"BRED", "\x1b[41m"},
    {"BGREEN", "\x1b[42m"},
    {"BYELLOW", "\x1b[43m"},
    {"BBLUE", "\x1b[44m"},
    {"BMAGENTA", "\x1b[45m"},
    {"BCYAN", "\x1b[46m"},
    {"BWHITE", "\x1b[47m"},
    {"UNDERLINE", "\x1b[4m"},
    {"RESET", "\x1b[0m"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTraceStyles{{
    {"BLACK", "<span style=\"color:black;\">"},
    {"RED", "<span style=\"color:red;\">"},
    {"GREEN", "<span style=\"color:green;\">"},
    {"YELLOW", "<span style=\"color:orange;\">"},
    {"BLUE", "<span style=\"color:blue;\">"},
    {"MAGENTA", "<span style=\"color:magenta;\">"},
    {"CYAN", "<span style=\"color:dodgerblue;\">"},
    {"WHITE", "<span style=\"color:grey;\">"},
    {"UNDERLINE", "<span style=\"text-decoration:underline;\">"},
    {"RESET", "</span>"},
}};

// Gives a pointer into the table, or null for an unknown name. The tables are constexpr at
// namespace scope, so the pointer stays valid. Names must match in letter case.
template <typename Table>
const std::string_view* FindStyle(const Table& aTable, std::string_view aName) {
  for (const auto& entry : aTable) {
    if (entry.first == aName) return &entry.second;
  }
  return nullptr;
}

// Throws for an unknown name, so a misspelt colour shows up at the first message that reaches the
// console.
std::string_view ConsoleStyle(std::string_view aName) {
  const auto* style = FindStyle(kConsoleStyles, aName);
  if (!style) throw std::out_of_range("unknown console colour " + std::string(aName));
  return *style;
}

const std::string_view* FindTag(std::string_view aTag) {
  for (const auto& entry : VX_LOG_CHANNELS) {
    if (entry.first == aTag) return &entry.second;
  }
  return nullptr;
}

constexpr VxLogSwitches kBuildSwitches{VX_BUILD_RELEASE_MODE, VX_BUILD_STANDALONE, VX_BUILD_TRACE};

// All state of the log lives behind one lock: the three outputs, the session file and the seams.
struct LogState {
  std::mutex lock;
  // Null while no session is open. OpenSessionLog and CloseSessionLog are the only places that
  // change it.
  std::FILE* sessionFile = nullptr;
  VxLogSwitches switches = kBuildSwitches;
  // When empty, console lines go to stdout.
  std::function<void(std::string_view)> console;
  // When empty, the system clock is used.
  std::function<std::chrono::system_clock::time_point()> clock;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during exit
  return *state;
}

// Kept apart from the lock of LogState, so that reading the callback never waits for a log line
// being written. Like the state, it is never destroyed.
std::mutex& CallbackLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

VxMessageCallback& Callback() {
  static VxMessageCallback* callback = new VxMessageCallback();
  return *callback;
}

// The caller must hold the state's lock. A replaced clock runs under that lock, so it must not log
// or change the log's settings: the mutex is not recursive.
std::chrono::system_clock::time_point NowLocked(LogState& aState) {
  return aState.clock ? aState.clock() : std::chrono::system_clock::now();
}

std::string FormatLocal(std::chrono::system_clock::time_point aTime, const char* aFormat) {
  const std::time_t t = std::chrono::system_clock::to_time_t(aTime);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, aFormat, &tm);
  return std::string(buf, n);
}

// Called with the lock held; a replaced writer must not call the log itself, or it would block on
// the same mutex.
void WriteConsoleLocked(LogState& aState, const std::string& aLine) {
  if (aState.console) {
    aState.console(aLine);
  } else {
    std::fwrite(aLine.data(), 1, aLine.size(), stdout);
  }
}

}  // namespace

// Starts with all outputs open (the trace only if switched on) and lets the tag's flags close
// some. Each flag counts only while its switch is on. With all three switches on, the flags "CF-"
// keep console and file and close the trace. A tag without an entry closes nothing.
VxLogRouting RouteLogMessage(const VxLogSwitches& aSwitches, std::string_view aTag, std::string_view aText) {
  VxLogRouting routing{true, true, aSwitches.trace};
  // Texts that begin with "ERROR" skip the flags, so no channel setting can silence them. LogError
  // relies on this prefix.
  if (aText.rfind("ERROR", 0) == 0) return routing;
  if (const auto* flags = FindTag(aTag)) {
    // The positions are fixed: console, file, trace. An entry in VX_LOG_CHANNELS therefore needs
    // at least three characters.
    if (aSwitches.releaseMode && (*flags)[0] != 'C') routing.console = false;
    if (aSwitches.standalone && (*flags)[1] != 'F') routing.file = false;
    if (aSwitches.trace && (*flags)[2] != 'T') routing.trace = false;
  }
  return routing;
}

std::string BuildConsoleLine(std::string_view aText, std::string_view aColour, std::string_view aTag) {
  std::string line;
  // The extras take at most 21 bytes: 12 around the tag and 9 for the colour and its reset. With
  // the line feed added later that is 22, so 24 avoids a second allocation.
  line.reserve(aText.size() + aTag.size() + 24);
  if (!aTag.empty()) {
    line += ConsoleStyle("BGREEN");
    line += ' ';
    line += aTag;
    line += ' ';
    line += ConsoleStyle("RESET");
    line += ' ';
  }
  if (!aColour.empty()) line += ConsoleStyle(aColour);
  line += aText;
  if (!aColour.empty()) line += ConsoleStyle("RESET");
  return line;
}

// An element wraps the line in its own tags; without one a line break ends it. The text goes in as
// it is, so markup in it takes effect in the trace.
std::string BuildTraceLine(std::string_view aText, std::string_view aColour, std::string_view aElement) {
  // Background colours have no trace style: their lines are written without one.
  const std::string_view* style = nullptr;
  if (!aColour.empty()) {
    style = FindStyle(kTraceStyles, aColour);
    // Throws only for names unknown to both tables. "BRED", which LogError uses, is in the console
    // table and passes.
    if (!style && !FindStyle(kConsoleStyles, aColour)) {
      throw std::out_of_range("unknown trace colour " + std::string(aColour));
    }
  }
  std::string line;
  if (!aElement.empty()) {
    line += '<';
    line += aElement;
    line += '>';
  }
  if (style) line += *style;
  line += aText;
  if (style) line += "</span>";
  if (!aElement.empty()) {
    line += "</";
    line += aElement;
    line += '>';
  } else {
    line += "<br/>";
  }
  line += '\n';
  return line;
}

// The lock is held from routing to the last write, so lines from several threads do not mix and
// all outputs keep the same order.
void WriteLogMessage(const VxLogText& aText, std::string_view aColour, std::string_view aTag,
                     std::string_view aElement) {
  const std::string& text = aText.str();
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  const VxLogRouting routing = RouteLogMessage(state.switches, aTag, text);
  // Build every line first, so that an unknown colour writes nothing.
  std::string consoleLine;
  if (routing.console) {
    consoleLine = BuildConsoleLine(text, aColour, aTag);
    consoleLine += '\n';
  }
  std::string traceLine;
  if (routing.trace) traceLine = BuildTraceLine(text, aColour, aElement);

  if (routing.trace && VxBlankA::traceFile) {
    VxBlankA::traceFile->write(traceLine.data(), static_cast<std::streamsize>(traceLine.size()));
  }
  if (routing.file && state.sessionFile) {
    std::string fileLine;
    // The 4 covers the three characters of the separator and the line feed.
    fileLine.reserve(aTag.size() + text.size() + 4);
    fileLine += aTag;
    fileLine += " | ";
    fileLine += text;
    fileLine += '\n';
    // Each line reaches the file at once: a crash must not take the last lines of the log with it.
    std::fwrite(fileLine.data(), 1, fileLine.size(), state.sessionFile);
    std::fflush(state.sessionFile);
  }
  if (routing.console) WriteConsoleLocked(state, consoleLine);
}

// The empty colour leaves out the style codes. The coloured variants below differ only in the name
// they pass, which must be in the console table.
void print_(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "", aTag, aElement);
}
void print_red(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "RED", aTag, aElement);
}
void print_green(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "GREEN", aTag, aElement);
}
void print_yellow(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "YELLOW", aTag, aElement);
}
void print_blue(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "BLUE", aTag, aElement);
}
void print_magenta(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "MAGENTA", aTag, aElement);
}
void print_cyan(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "CYAN", aTag, aElement);
}
void print_white(const VxLogText& aText, std::string_view aTag, std::string_view aElement) {
  WriteLogMessage(aText, "WHITE", aTag, aElement);
}

// The prefix with the site code makes the line pass every channel filter; for example code 42
// gives "ERROR 42 : " and then the text.
void LogError(std::string_view aText, std::int64_t aSiteCode, std::string_view aTag, std::string_view aElement) {
  std::string line = "ERROR " + std::to_string(aSiteCode) + " : ";
  line += aText;
  WriteLogMessage(VxLogText(std::move(line)), "BRED", aTag, aElement);
}

// With a callback set, nothing is written to the log here; the message is left to the callback.
void ReportError(std::string_view aText, std::int64_t aSiteCode, std::string_view aTag, std::string_view aElement) {
  VxMessageCallback callback;
  {
    // The callback is copied under the lock and called after its release. It may therefore log or
    // set another callback without blocking itself.
    std::lock_guard<std::mutex> guard(CallbackLock());
    callback = Callback();
  }
  if (callback) {
    callback("app_error", std::string(aText), aSiteCode, std::string(aTag), std::string(aElement), 0);
    return;
  }
  LogError(aText, aSiteCode, aTag, aElement);
}

// What a failed condition does depends on the switches: release mode throws VxAssertFailure,
// standalone alone reports an error, and with neither the call has no effect. Release mode is
// tested first, so it wins when both are on. Code after the call must expect to run with the
// condition false.
void ReportIfFalse(std::int64_t aSiteCode, bool aCondition) {
  if (aCondition) return;
  VxLogSwitches switches;
  {
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Copied so that the lock is free again before ReportError, which can reach WriteLogMessage
    // and take the same lock.
    switches = state.switches;
  }
  if (switches.releaseMode) throw VxAssertFailure{aSiteCode};
  if (switches.standalone) ReportError("ASSERT failed!", aSiteCode);
}

std::string UnknownConstantText(std::string_view /*aPrefix*/, std::int64_t aValue) {
  return "?????? (" + std::to_string(aValue) + ")";
}

void SetMessageCallback(VxMessageCallback aCallback) {
  std::lock_guard<std::mutex> guard(CallbackLock());
  Callback() = std::move(aCallback);
}

// The time is read once, so the file name and the head line agree. If the new file cannot be
// opened, the earlier session stays open and in use.
bool OpenSessionLog(const std::string& aFolder) {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto now = NowLocked(state);
  const std::string path = aFolder + "/log_" + FormatLocal(now, "%Y%m%d_%H%M%S") + ".txt";
  // A file of the program's own folders (VxOwnFiles.h).
  const int fd = VxOpenOwnFile(path, O_WRONLY | O_TRUNC);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!file) {
    // When fdopen fails it does not take over the descriptor, so it must be closed here; after
    // success fclose does that.
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (state.sessionFile) std::fclose(state.sessionFile);
  state.sessionFile = file;
  const std::string head = "Session started at " + FormatLocal(now, "%Y-%m-%d, %H:%M:%S") + "\n\n";
  // False here means the head could not be written. The file is still installed as the session
  // file, so later messages go on to it.
  return std::fwrite(head.data(), 1, head.size(), file) == head.size() && std::fflush(file) == 0 &&
         std::ferror(file) == 0;
}

void CloseSessionLog() {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // Makes a second call, or one without an open session, do nothing.
  if (!state.sessionFile) return;
  const std::string tail = "\nSession ended at " + FormatLocal(NowLocked(state), "%Y-%m-%d, %H:%M:%S") + "\n";
  std::fwrite(tail.data(), 1, tail.size(), state.sessionFile);
  std::fclose(state.sessionFile);
  // Must be cleared after fclose: WriteLogMessage tests this pointer before it writes.
  state.sessionFile = nullptr;
}

bool LogStandaloneSwitch() {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.switches.standalone;
}

// Returns a copy, so the caller can test and call it without holding the lock.
VxMessageCallback CurrentMessageCallback() {
  std::lock_guard<std::mutex> guard(CallbackLock());
  return Callback();
}

void SetLogSwitches(const VxLogSwitches& aSwitches) {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.switches = aSwitches;
}

void SetLogConsoleWriter(std::function<void(std::string_view)> aWriter) {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.console = std::move(aWriter);
}

void SetLogClock(std::function<std::chrono::system_clock::time_point()> aClock) {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.clock = std::move(aClock);
}

// Puts back the build's switches, stdout and the system clock. The session file and the message
// callback are not touched.
void ResetLogSeams() {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.switches = kBuildSwitches;
  state.console = nullptr;
  state.clock = nullptr;
}
