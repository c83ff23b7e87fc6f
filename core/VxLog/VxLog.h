// Logging of every module: tagged channels to the console, the session log file and the HTML trace.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "VxText.h"

// The text form of a logged value: texts as they are, numbers in their ordinary form,
// truth values as True and False.
class VxLogText {
 public:
  VxLogText(const char* aText) : mText(aText ? aText : "") {}
  VxLogText(std::string_view aText) : mText(aText) {}
  VxLogText(const std::string& aText) : mText(aText) {}
  VxLogText(std::string&& aText) : mText(std::move(aText)) {}
  template <typename T>
  requires std::is_arithmetic_v<T> VxLogText(T aValue) {
    if constexpr (std::is_same_v<T, bool>) {
      mText = aValue ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
      mText = FormatReal(static_cast<double>(aValue));
    } else if constexpr (std::is_same_v<T, char>) {
      mText = std::string(1, aValue);
    } else {
      mText = std::to_string(aValue);
    }
  }
  const std::string& str() const { return mText; }

 private:
  std::string mText;
};

// The message callback: kind ("app_error" or "app_crash"), message text, site code, tag,
// trace element name, user id (0 when not given).
using VxMessageCallback =
    std::function<void(const std::string& aKind, const std::string& aText, std::int64_t aCode, const std::string& aTag,
                       const std::string& aElement, std::int64_t aUserId)>;

// Raised by ReportIfFalse in a release-mode build when its condition is false.
struct VxAssertFailure {
  std::int64_t code;
};

void print_(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_red(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_green(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_yellow(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_blue(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_magenta(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_cyan(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");
void print_white(const VxLogText& aText, std::string_view aTag = "", std::string_view aElement = "");

// Hands the error to the registered message callback, or logs it when none is registered.
void ReportError(std::string_view aText, std::int64_t aSiteCode, std::string_view aTag = "",
                 std::string_view aElement = "");
// Logs "ERROR <site code> : <text>".
void LogError(std::string_view aText, std::int64_t aSiteCode, std::string_view aTag = "",
              std::string_view aElement = "");

// The sink: writes one message to the outputs that the channel table and the switches choose.
// An unknown colour name throws std::out_of_range.
void WriteLogMessage(const VxLogText& aText, std::string_view aColour = "", std::string_view aTag = "",
                     std::string_view aElement = "");

// Consistency check. A false condition is reported as "ASSERT failed!" with the site code (standalone
// switch on) and the caller goes on, guarding the same condition itself; a release-mode build throws
// VxAssertFailure instead; with neither switch nothing happens.
void ReportIfFalse(std::int64_t aSiteCode, bool aCondition);

// "?????? (<number>)"; the prefix only names the constant family.
std::string UnknownConstantText(std::string_view aPrefix, std::int64_t aValue);

// Registers the message callback (replacing an earlier one).
void SetMessageCallback(VxMessageCallback aCallback);
// Opens the session log file "log_<time>.txt" in the folder; false on an operating-system error. Each
// line is in the file as soon as it is logged, so a program that dies keeps its log up to its end.
bool OpenSessionLog(const std::string& aFolder);
// Writes the end line and closes the session log file.
void CloseSessionLog();
// Reports the errors or the abrupt end of the previous run, from its run log.
void ReportPreviousRun(std::int64_t aUserId);

// ---------------------------------------------------------------------------------------------
// Run logs: one text file per run of the program, read by the next run's crash report.
// Lines of errors carry "stderr"; a normal end writes "Leaving application" last.

// Starts the run log of this run in the folder (created when missing); keeps the newest files only.
// Fatal signals and uncaught exceptions are written to it as "stderr" lines.
bool StartRunLog(const std::string& aFolder);
// Writes one line of the given level ("info", "warning", "stderr") to the run log.
void WriteRunLog(std::string_view aLevel, std::string_view aText);
// Writes "Leaving application" and closes the run log.
void LeaveRunLog();
// The folder of the run logs that the crash report reads; StartRunLog sets it too.
void SetRunLogFolder(const std::string& aFolder);
std::string RunLogFolder();

// ---------------------------------------------------------------------------------------------
// Seams for tests and for the application: the clock, the console and the switches.

struct VxLogSwitches {
  bool releaseMode;
  bool standalone;
  bool trace;
};

struct VxLogRouting {
  bool console;
  bool file;
  bool trace;
};

// Which outputs take a message, from the channel table and the switches.
VxLogRouting RouteLogMessage(const VxLogSwitches& aSwitches, std::string_view aTag, std::string_view aText);
// The exact console line (without the line end) and trace line (with its line feed).
std::string BuildConsoleLine(std::string_view aText, std::string_view aColour, std::string_view aTag);
std::string BuildTraceLine(std::string_view aText, std::string_view aColour, std::string_view aElement);

// Replaces the switches of this build (tests); the values the build was configured with (VX_RELEASEMODE,
// VX_STANDALONE, VX_TRACE) are restored by ResetLogSeams.
void SetLogSwitches(const VxLogSwitches& aSwitches);
// Replaces standard output as the console (tests); the writer gets each whole line with its line end.
void SetLogConsoleWriter(std::function<void(std::string_view)> aWriter);
// Replaces the wall clock that names and stamps the session log (tests).
void SetLogClock(std::function<std::chrono::system_clock::time_point()> aClock);
// Restores the switches, the console and the clock of this build.
void ResetLogSeams();
