/*
 * Checks the log from the routing decision down to the bytes that reach the console, the session
 * file and the trace, and then the report on how the previous run ended. The routing and
 * line-building functions are called directly, while the fixture replaces the console writer, and
 * some tests the clock, and compares real files in a temporary folder. The writer, the callback
 * and the trace stream are shared by the whole process, so tear-down removes them before the next
 * test. Two tests fork a child that dies by a signal, to see what a real death leaves on disk.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "VxBlankA.h"
#include "VxLog.h"

namespace fs = std::filesystem;

namespace {

const std::string ESC = "\x1b";

// std::tm counts years from 1900 and months from 0, so March 2025 is 125 and 2. With tm_isdst at
// -1, mktime works out summer time itself. It takes the fields as local time, so the log's file
// names and headings show the numbers given here.
std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string ReadFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vxlog_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The string has no lock of its own, so the test with many threads relies on the log calling
    // the writer for one line at a time.
    SetLogConsoleWriter([this](std::string_view line) { console += line; });
  }
  void TearDown() override {
    // The session is closed while the test's clock is still in place. The callback and the trace
    // stream are dropped because they refer to variables of the test body.
    CloseSessionLog();
    SetMessageCallback(nullptr);
    ResetLogSeams();
    VxBlankA::traceFile = nullptr;
    fs::remove_all(folder);
  }

  fs::path folder;
  std::string console;
};

TEST(LogRouting, ChannelTableAndSwitches) {
  struct Case {
    VxLogSwitches switches;
    const char* tag;
    const char* text;
    VxLogRouting expected;
  };
  // The three switches are, in order, release, standalone and tracing; each of the other sets
  // differs from this one in a single switch.
  const VxLogSwitches delivered{false, true, false};
  const VxLogSwitches release{true, true, false};
  const VxLogSwitches tracing{false, true, true};
  const VxLogSwitches notStandalone{false, false, false};
  // The expected values are console, file and trace. In release the HELP tag is silent unless the
  // text has "ERROR" in capitals; "ERRORS" passes too, as no word end is required. With the
  // delivered switches an unknown tag is routed like an empty one, to both console and file.
  const Case cases[] = {
      {delivered, "LIBRARY", "Checking", {true, true, false}},
      {delivered, "SERVER", "x", {true, false, false}},
      {delivered, "HELP", "x", {true, false, false}},
      {delivered, "SYNTH_INSTRUMENTS", "x", {true, false, false}},
      {delivered, "NOT_A_TAG", "x", {true, true, false}},
      {delivered, "", "x", {true, true, false}},
      {release, "HELP", "x", {false, false, false}},
      {release, "SERVER", "x", {true, false, false}},
      {release, "HELP", "ERROR 1 : x", {true, true, false}},
      {release, "HELP", "ERRORS", {true, true, false}},
      {release, "HELP", "Error x", {false, false, false}},
      {tracing, "SERVER", "x", {true, false, true}},
      {tracing, "SYNTH_INSTRUMENTS", "x", {true, false, false}},
      {tracing, "", "x", {true, true, true}},
      {notStandalone, "SERVER", "x", {true, true, false}},
  };
  for (const auto& c : cases) {
    const VxLogRouting r = RouteLogMessage(c.switches, c.tag, c.text);
    EXPECT_EQ(r.console, c.expected.console) << c.tag << " / " << c.text;
    EXPECT_EQ(r.file, c.expected.file) << c.tag << " / " << c.text;
    EXPECT_EQ(r.trace, c.expected.trace) << c.tag << " / " << c.text;
  }
}

TEST(LogLines, ConsoleAndTraceBytes) {
  EXPECT_EQ(BuildConsoleLine("Checking a", "", "LIBRARY"), ESC + "[42m LIBRARY " + ESC + "[0m Checking a");
  EXPECT_EQ(BuildConsoleLine("Checking a", "RED", "LIBRARY"),
            ESC + "[42m LIBRARY " + ESC + "[0m " + ESC + "[31mChecking a" + ESC + "[0m");
  EXPECT_EQ(BuildConsoleLine("bare", "", ""), "bare");
  EXPECT_EQ(BuildConsoleLine("u", "UNDERLINE", ""), ESC + "[4mu" + ESC + "[0m");
  // An unknown colour is an error here, while the trace builder below simply leaves the colour out
  // for "BRED".
  EXPECT_THROW(BuildConsoleLine("x", "PURPLE", ""), std::out_of_range);

  // Without an element the text is followed by a line break; an element encloses the text and
  // replaces that break. A colour goes inside the element, and YELLOW and CYAN become orange and
  // dodgerblue.
  EXPECT_EQ(BuildTraceLine("t", "", ""), "t<br/>\n");
  EXPECT_EQ(BuildTraceLine("t", "", "p"), "<p>t</p>\n");
  EXPECT_EQ(BuildTraceLine("t", "YELLOW", ""), "<span style=\"color:orange;\">t</span><br/>\n");
  EXPECT_EQ(BuildTraceLine("t", "CYAN", "b"), "<b><span style=\"color:dodgerblue;\">t</span></b>\n");
  EXPECT_EQ(BuildTraceLine("t", "BRED", ""), "t<br/>\n");
}

TEST_F(LogTest, PrintFamilyReachesConsoleAndSessionFile) {
  // This clock fixes the file name and the start line. The second one, set just before closing,
  // shows that the end line takes its own time.
  SetLogClock([] { return LocalTime(2025, 3, 7, 14, 5, 9); });
  ASSERT_TRUE(OpenSessionLog(folder.string()));
  print_("Checking a", "LIBRARY");
  print_red("Checking a", "LIBRARY");
  print_("quiet", "SERVER");
  print_("no tag");
  print_(42, "SONG");
  print_(120.0, "SONG");
  print_(true, "SONG");
  LogError("bad read", 80046722, "LIBRARY");
  SetLogClock([] { return LocalTime(2025, 3, 7, 14, 6, 0); });
  CloseSessionLog();

  const fs::path file = folder / "log_20250307_140509.txt";
  ASSERT_TRUE(fs::exists(file));
  // The file gets no colour codes, so the plain and the red line come out the same. "quiet" is
  // missing because the SERVER tag goes to the console alone here, and a line without a tag keeps
  // the separator.
  EXPECT_EQ(ReadFile(file),
            "Session started at 2025-03-07, 14:05:09\n"
            "\n"
            "LIBRARY | Checking a\n"
            "LIBRARY | Checking a\n"
            " | no tag\n"
            "SONG | 42\n"
            "SONG | 120.0\n"
            "SONG | True\n"
            "LIBRARY | ERROR 80046722 : bad read\n"
            "\n"
            "Session ended at 2025-03-07, 14:06:00\n");

  const std::string label = ESC + "[42m LIBRARY " + ESC + "[0m ";
  EXPECT_EQ(console, label + "Checking a\n" + label + ESC + "[31mChecking a" + ESC + "[0m\n" + ESC + "[42m SERVER " +
                         ESC + "[0m quiet\nno tag\n" + ESC + "[42m SONG " + ESC + "[0m 42\n" + ESC + "[42m SONG " +
                         ESC + "[0m 120.0\n" + ESC + "[42m SONG " + ESC + "[0m True\n" + label + ESC +
                         "[41mERROR 80046722 : bad read" + ESC + "[0m\n");
}

TEST_F(LogTest, SessionLogLifecycle) {
  EXPECT_FALSE(OpenSessionLog((folder / "missing").string()));
  print_("console only", "LIBRARY");
  EXPECT_NE(console.find("console only"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(folder));

  // Two openings in the same second share a name: the second truncates the first.
  SetLogClock([] { return LocalTime(2025, 1, 2, 3, 4, 5); });
  ASSERT_TRUE(OpenSessionLog(folder.string()));
  print_("first", "LIBRARY");
  ASSERT_TRUE(OpenSessionLog(folder.string()));
  print_("second", "LIBRARY");
  CloseSessionLog();
  CloseSessionLog();  // closing twice does nothing
  print_("after close", "LIBRARY");
  const std::string content = ReadFile(folder / "log_20250102_030405.txt");
  EXPECT_EQ(content.find("first"), std::string::npos);
  EXPECT_NE(content.find("LIBRARY | second\n"), std::string::npos);
  EXPECT_EQ(content.find("after close"), std::string::npos);
}

// A program killed without a chance to close its session log still leaves every line it logged.
TEST_F(LogTest, ALineIsInTheSessionFileAsSoonAsItIsLogged) {
  SetLogClock([] { return LocalTime(2025, 4, 5, 6, 7, 8); });
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child leaves through _exit so that it does not run on into the rest of the test program.
    if (!OpenSessionLog(folder.string())) ::_exit(1);
    print_("the first step", "LIBRARY");
    print_("the last step before the end", "LIBRARY");
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // SIGKILL cannot be caught, so no destructor or stream flush runs in the child. The lines are
  // here only if the log handed them to the system as they were logged, and no closing line
  // follows them.
  EXPECT_EQ(ReadFile(folder / "log_20250405_060708.txt"),
            "Session started at 2025-04-05, 06:07:08\n"
            "\n"
            "LIBRARY | the first step\n"
            "LIBRARY | the last step before the end\n");
}

TEST_F(LogTest, LinesFromManyThreadsAreNeverTorn) {
  ASSERT_TRUE(OpenSessionLog(folder.string()));
  constexpr int kThreads = 8;
  constexpr int kLines = 2000;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) print_("thread " + std::to_string(t) + " line " + std::to_string(i), "SONG");
    });
  }
  for (auto& th : threads) th.join();
  CloseSessionLog();
  std::ifstream in(fs::directory_iterator(folder)->path());
  std::string line;
  // These two reads skip the start line and the blank line after it; the loop then ends at the
  // blank line before the closing one.
  std::getline(in, line);
  std::getline(in, line);
  const std::regex pattern("SONG \\| thread [0-7] line [0-9]+");
  int count = 0;
  while (std::getline(in, line) && !line.empty()) {
    EXPECT_TRUE(std::regex_match(line, pattern)) << line;
    ++count;
  }
  // 8 threads with 2000 lines each make 16000. The count catches lost lines, the pattern catches
  // mixed ones.
  EXPECT_EQ(count, kThreads * kLines);
  const std::regex consolePattern(ESC + "\\[42m SONG " + ESC + "\\[0m thread [0-7] line [0-9]+");
  std::istringstream consoleLines(console);
  int consoleCount = 0;
  while (std::getline(consoleLines, line)) {
    EXPECT_TRUE(std::regex_match(line, consolePattern)) << line;
    ++consoleCount;
  }
  EXPECT_EQ(consoleCount, kThreads * kLines);
}

TEST_F(LogTest, ErrorsGoToTheCallbackWhenOneIsRegistered) {
  ReportError("no callback", 12345678, "LIBRARY");
  EXPECT_NE(console.find("ERROR 12345678 : no callback"), std::string::npos);
  console.clear();

  std::vector<std::string> calls;
  SetMessageCallback([&](const std::string& kind, const std::string& text, std::int64_t code, const std::string& tag,
                         const std::string& element, std::int64_t user) {
    calls.push_back(kind + "|" + text + "|" + std::to_string(code) + "|" + tag + "|" + element + "|" +
                    std::to_string(user));
    // A callback that logs through the log itself must not deadlock.
    LogError(text, code, tag, element);
  });
  ReportError("with callback", 80046722, "LIBRARY", "el");
  ReportIfFalse(11112222, true);
  ReportIfFalse(33334444, false);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "app_error|with callback|80046722|LIBRARY|el|0");
  EXPECT_EQ(calls[1], "app_error|ASSERT failed!|33334444|||0");
  EXPECT_NE(console.find("ERROR 80046722 : with callback"), std::string::npos);

  // In release a false condition throws instead of reaching the callback. With the standalone
  // switch off, further down, it has no effect on the callback and does not throw.
  SetLogSwitches({true, true, false});
  EXPECT_THROW(ReportIfFalse(55556666, false), VxAssertFailure);
  EXPECT_EQ(calls.size(), 2u);
  SetLogSwitches({false, false, false});
  ReportIfFalse(77778888, false);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LogTest, TraceLinesGoToTheTraceFileWhenTracing) {
  std::ostringstream trace;
  VxBlankA::traceFile = &trace;
  // Having a trace stream is not enough: nothing is written to it until the tracing switch is on.
  print_("hidden", "SERVER");
  EXPECT_EQ(trace.str(), "");
  SetLogSwitches({false, true, true});
  print_green("shown", "SERVER", "li");
  print_("not traced", "SYNTH_INSTRUMENTS");
  EXPECT_EQ(trace.str(), "<li><span style=\"color:green;\">shown</span></li>\n");
}

TEST(LogText, ConstLiteralIgnoresItsPrefix) {
  EXPECT_EQ(UnknownConstantText("TU_CTX", 2), "?????? (2)");
  EXPECT_EQ(UnknownConstantText("TU_BGTASK", 2), UnknownConstantText("", 2));
}

class CrashReportTest : public LogTest {
 protected:
  // Only the modification time is set back by ageSeconds. The creation time cannot be set this
  // way, which is why the tests sleep between two files.
  void WriteRun(const std::string& name, const std::string& content, int ageSeconds) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
  }
  std::vector<std::string> Report() {
    std::vector<std::string> calls;
    SetMessageCallback([&](const std::string& kind, const std::string& text, std::int64_t code, const std::string& tag,
                           const std::string& element, std::int64_t user) {
      calls.push_back(kind + "|" + text + "|" + std::to_string(code) + "|" + tag + "|" + element + "|" +
                      std::to_string(user));
    });
    SetRunLogFolder(folder.string());
    // The 77 is passed through to the callback as its last argument, so the expected texts end in
    // it.
    ReportPreviousRun(77);
    return calls;
  }
};

TEST_F(CrashReportTest, PreviousRunCases) {
  struct Case {
    const char* name;
    std::string previous;
    std::vector<std::string> expected;
  };
  const std::string abrupt = "app_crash|Application did not close correctly! No error lines found.|36844210|||77";
  // A run that ends with the leaving message closed normally, and an empty file counts as an
  // abrupt end. Error lines are reported even after a normal end. In the last case CR LF, a lone
  // CR and a lone LF all end a line, the numpy notice is left out, and the two lines that remain
  // each get a newline.
  const Case cases[] = {
      {"normal end", "info: Starting\ninfo: Leaving application\n", {}},
      {"abrupt end", "info: Starting\ninfo: working\n", {abrupt}},
      {"empty file", "", {abrupt}},
      {"error lines and normal end",
       "info: a\r\nstderr: boom\r\nstderr: numpy _multiarray_umath notice\rstderr: bang\ninfo: Leaving application\n",
       {"app_crash|stderr: boom\nstderr: bang\n|81063275|||77"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Creation order is the order of writing; the newest file is the run in progress.
    WriteRun("run_1.txt", c.previous, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteRun("run_2.txt", "info: Starting application\n", 0);
    EXPECT_EQ(Report(), c.expected) << c.name;
  }
}

TEST_F(CrashReportTest, NothingToCompare) {
  EXPECT_TRUE(Report().empty());  // no previous run
  WriteRun("run_1.txt", "stderr: x\n", 0);
  EXPECT_TRUE(Report().empty());  // only the run in progress
  fs::remove_all(folder);
  EXPECT_TRUE(Report().empty());  // no folder at all
}

TEST_F(CrashReportTest, NotMadeOutsideTheStandaloneBuild) {
  WriteRun("run_1.txt", "stderr: x\n", 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  WriteRun("run_2.txt", "", 0);
  // The previous run holds an error line, so it is the standalone switch alone that keeps the
  // report away.
  SetLogSwitches({false, false, false});
  EXPECT_TRUE(Report().empty());
}

TEST_F(CrashReportTest, RunLogOfACrashedChildIsReported) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartRunLog(folder.string());
    // This line by itself would lead to the report that finds no error lines. The code checked at
    // the end shows that the crash left a "stderr:" line of its own.
    WriteRunLog("info", "about to fail");
    std::abort();
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next run gets a later name and time
  // The parent starts its own run log so that the child's file becomes the previous run and not
  // the one in progress.
  ASSERT_TRUE(StartRunLog(folder.string()));
  const auto calls = Report();
  LeaveRunLog();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("stderr: fatal signal 6"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("|81063275|"), std::string::npos);
}

}  // namespace
