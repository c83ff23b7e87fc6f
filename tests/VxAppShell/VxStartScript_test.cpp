// The two programs as processes: TuvoraStudio refuses a missing, damaged or hostile layout with one
// message and its exit code, needs a display, and keeps the window geometry from one run to the next
// (clamped onto the screen); TuvoraStarter starts the version folder's program from
// "current_version.txt" without waiting and always exits with 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "VxPackedLayout.h"
#include "VxWindowPlacement.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kStudio = std::string(VX_BINARY_DIR) + "/bin/TuvoraStudio";
const std::string kStarter = std::string(VX_BINARY_DIR) + "/bin/TuvoraStarter";

std::string ReadText(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

fs::path TempFolder(const std::string& aName) {
  fs::path folder = fs::temp_directory_path() / ("vx-start-" + std::to_string(::getpid()) + "-" + aName);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A started process whose output goes to files.
struct Process {
  pid_t mPid = -1;
  fs::path mOut;
  fs::path mErr;

  // Waits for the end: the exit code, or -1 after the time-out (the process is then killed).
  int Wait(std::chrono::milliseconds aTimeout = 20s) {
    const auto deadline = Clock::now() + aTimeout;
    int status = 0;
    while (Clock::now() < deadline) {
      const pid_t done = ::waitpid(mPid, &status, WNOHANG);
      if (done == mPid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(10ms);
    }
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, &status, 0);
    return -1;
  }
  std::string Out() const { return ReadText(mOut); }
  std::string Err() const { return ReadText(mErr); }
};

// Starts a program in a folder with the environment changed as given ("" removes a variable).
Process Start(const std::string& aProgram, const fs::path& aFolder, const std::map<std::string, std::string>& aEnv) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : aEnv) {
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  std::vector<std::string> texts;
  texts.reserve(env.size());
  for (const auto& [name, value] : env) texts.push_back(name + "=" + value);
  std::vector<char*> envp;
  envp.reserve(texts.size() + 1);
  for (std::string& text : texts) envp.push_back(text.data());
  envp.push_back(nullptr);

  Process process;
  static int serial = 0;
  const fs::path logs = fs::temp_directory_path() / ("vx-start-out-" + std::to_string(::getpid()));
  fs::create_directories(logs);
  ++serial;
  process.mOut = logs / ("out" + std::to_string(serial));
  process.mErr = logs / ("err" + std::to_string(serial));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, aFolder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, process.mOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, process.mErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(aProgram.c_str()), nullptr};
  const int error = posix_spawn(&process.mPid, aProgram.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(error, 0) << aProgram;
  return process;
}

const std::map<std::string, std::string> kOffscreen{{"QT_QPA_PLATFORM", "offscreen"},
                                                    {"TUVORA_SERVERWEB", "http://127.0.0.1:1"}};

// ---------------------------------------------------------------------------------------------------
// TuvoraStudio

TEST(StartScript, AMissingOrDamagedLayoutEndsWithOneMessageAndItsCode) {
  const std::vector<std::uint8_t> packed =
      PackLayoutText(ReadText(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui"));
  std::vector<std::uint8_t> damaged = packed;
  damaged[damaged.size() / 2] ^= 0x77;
  // A grid item whose spans once crashed Qt's grid layout while the window was built.
  const std::vector<std::uint8_t> crashing = PackLayoutText(
      R"(<ui version="4.0"><widget class="VxScreenStack" name="screens"><layout class="QGridLayout" name="g">)"
      R"(<item row="0" column="0" rowspan="2000000000" colspan="2000000000"><widget class="QLabel" name="x"/>)"
      R"(</item></layout></widget></ui>)");
  struct Case {
    const char* mName;
    std::string mFile;  // the file put into the program folder ("" : none)
    std::string mContent;
    const char* mMessage;
  };
  const Case cases[] = {
      {"no layout", "", "", "settings.bin cannot be used: the file is missing"},
      {"damaged packed file", "settings.bin", std::string(damaged.begin(), damaged.end()), "does not unpack"},
      {"short packed file", "settings.bin", "TVLAYOUT\1", "too short"},
      {"broken layout file", "tuvora_music.ui", "<ui version=\"4.0\"><widget class=\"VxScreenStack\"", "well-formed"},
      {"layout without screens", "tuvora_music.ui", "<ui version=\"4.0\"><widget class=\"QLabel\" name=\"x\"/></ui>",
       "screen stack"},
      {"packed layout with a huge grid span", "settings.bin", std::string(crashing.begin(), crashing.end()),
       "rowspan of 2000000000, more than 32768"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const fs::path root = TempFolder("layout");
    fs::create_directories(root / "1.0");
    if (!c.mFile.empty()) WriteText(root / "1.0" / c.mFile, c.mContent);
    Process studio = Start(kStudio, root / "1.0", kOffscreen);
    EXPECT_EQ(studio.Wait(), 2);
    const std::string errors = studio.Err();
    EXPECT_NE(errors.find("Tuvora Music cannot start: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.mMessage), std::string::npos) << errors;
    fs::remove_all(root);
  }
}

TEST(StartScript, WithoutADisplayItSaysSoAndEnds) {
  const fs::path root = TempFolder("display");
  fs::create_directories(root / "1.0");
  Process studio = Start(kStudio, root / "1.0", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  EXPECT_EQ(studio.Wait(), 1);
  EXPECT_NE(studio.Err().find("needs a graphical display"), std::string::npos);
  fs::remove_all(root);
}

// Runs the program until its first start-up step has run (its session log exists), then ends it as the
// desktop does at log-out; the exit code.
int SessionLogs(const fs::path& aRoot) {
  std::error_code error;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(aRoot / "logs", error)) {
    if (entry.path().filename().string().rfind("log_", 0) == 0) ++count;
  }
  return count;
}

// The offscreen platform with one screen of a size in pixels and a density.
std::map<std::string, std::string> OffscreenScreen(const fs::path& aFolder, int aWidth, int aHeight, double aDensity) {
  const fs::path config = aFolder / "screen.json";
  WriteText(config, "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " +
                        std::to_string(static_cast<int>(aWidth / aDensity)) +
                        ", \"height\": " + std::to_string(static_cast<int>(aHeight / aDensity)) +
                        ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": " + std::to_string(aDensity) + "}]}");
  std::map<std::string, std::string> env = kOffscreen;
  env["QT_QPA_PLATFORM"] = "offscreen:configfile=" + config.string();
  return env;
}

int RunUntilStarted(const fs::path& aRoot, const std::map<std::string, std::string>& aEnv,
                    std::string* aOut = nullptr) {
  const int logsBefore = SessionLogs(aRoot);
  Process studio = Start(kStudio, aRoot / "1.0", aEnv);
  const auto deadline = Clock::now() + 15s;
  while (SessionLogs(aRoot) == logsBefore && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(300ms);
  ::kill(studio.mPid, SIGTERM);
  const int code = studio.Wait();
  if (aOut) *aOut = studio.Out();
  return code;
}

TEST(StartScript, TheWindowGeometryIsKeptFromOneRunToTheNext) {
  const fs::path root = TempFolder("geometry");
  fs::create_directories(root / "1.0");
  fs::copy_file(std::string(VX_BINARY_DIR) + "/bin/settings.bin", root / "1.0" / "settings.bin");
  const std::string ini = (root / "tuvora_music.ini").string();
  const auto screen = OffscreenScreen(root, 1920, 1080, 1.0);

  // First run: the first-run size, kept at exit together with the user settings.
  std::string out;
  ASSERT_EQ(RunUntilStarted(root, screen, &out), 0);
  EXPECT_NE(out.find("Pre-Scaled Window Size X = 1900\nPre-Scaled Window Size Y = 980"), std::string::npos) << out;
  EXPECT_EQ(ReadKeptGeometry(ini), (VxWindowGeometry{10, 30, 1900, 980}));
  EXPECT_TRUE(fs::exists(root / "settings.bin")) << "the user settings file marks the next run as a later one";

  // A later run opens where the last one was left.
  ASSERT_TRUE(WriteKeptGeometry(ini, {0, 40, 1200, 700}));
  ASSERT_EQ(RunUntilStarted(root, screen, &out), 0);
  EXPECT_EQ(out.find("Pre-Scaled"), std::string::npos);
  EXPECT_EQ(ReadKeptGeometry(ini), (VxWindowGeometry{0, 40, 1200, 700}));

  // A geometry that lies off every screen now is moved onto the screen: its size kept, against the
  // screen's right edge with room for the window frame the platform draws (the position is the frame's).
  ASSERT_TRUE(WriteKeptGeometry(ini, {5000, 40, 1200, 700}));
  ASSERT_EQ(RunUntilStarted(root, screen), 0);
  const VxWindowGeometry moved = ReadKeptGeometry(ini).value_or(VxWindowGeometry{});
  EXPECT_EQ(moved.mTop, 40);
  EXPECT_EQ(moved.mWidth, 1200);
  EXPECT_EQ(moved.mHeight, 700);
  EXPECT_LE(moved.mLeft, 1920 - 1200);
  EXPECT_GE(moved.mLeft, 1920 - 1200 - 32);
  fs::remove_all(root);
}

// A second start on the data folder of a running program says that one is running and ends, without a
// run log of its own; the running program goes on and ends normally, and the next start reports no crash.
TEST(StartScript, ASecondStartSaysThatOneIsRunning) {
  const fs::path root = TempFolder("second");
  fs::create_directories(root / "1.0");
  fs::copy_file(std::string(VX_BINARY_DIR) + "/bin/settings.bin", root / "1.0" / "settings.bin");
  const auto screen = OffscreenScreen(root, 1920, 1080, 1.0);
  Process first = Start(kStudio, root / "1.0", screen);
  const auto deadline = Clock::now() + 15s;
  while (SessionLogs(root) == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(SessionLogs(root), 1);
  const auto runLogs = [&root] {
    std::error_code error;
    return std::distance(fs::directory_iterator(root / "logs" / "runs", error), fs::directory_iterator());
  };
  const auto runLogsOfFirst = runLogs();

  Process second = Start(kStudio, root / "1.0", screen);
  EXPECT_EQ(second.Wait(), 3);
  EXPECT_NE(second.Err().find("Tuvora Music is already running."), std::string::npos) << second.Err();
  EXPECT_EQ(SessionLogs(root), 1);
  EXPECT_EQ(runLogs(), runLogsOfFirst);

  EXPECT_EQ(::waitpid(first.mPid, nullptr, WNOHANG), 0) << "the first program still runs";
  ::kill(first.mPid, SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
  // Once it has ended, the next start runs (session logs are named by the second).
  std::this_thread::sleep_for(1100ms);
  EXPECT_EQ(RunUntilStarted(root, screen), 0);
  EXPECT_EQ(SessionLogs(root), 2);
  fs::remove_all(root);
}

TEST(StartScript, TheFirstRunSizeCountsInDensityIndependentPixels) {
  const fs::path root = TempFolder("density");
  fs::create_directories(root / "1.0");
  fs::copy_file(std::string(VX_BINARY_DIR) + "/bin/settings.bin", root / "1.0" / "settings.bin");
  std::string out;
  ASSERT_EQ(RunUntilStarted(root, OffscreenScreen(root, 1920, 1080, 1.25), &out), 0);
  EXPECT_NE(out.find("Pre-Scaled Window Size X = 1520\nPre-Scaled Window Size Y = 784"), std::string::npos) << out;
  EXPECT_EQ(ReadKeptGeometry((root / "tuvora_music.ini").string()), (VxWindowGeometry{10, 30, 1520, 784}));
  fs::remove_all(root);
}

// The size is kept in density-independent pixels, the toolkit's logical ones: a window of 1910 x 1030
// at 200 % (3820 x 2060 pixels) is kept as 1910 x 1030, not divided by the density once more, and
// opens at that size at 100 % too.
TEST(StartScript, TheKeptSizeIsTheLogicalSizeAtEveryDensity) {
  const fs::path root = TempFolder("kept-density");
  fs::create_directories(root / "1.0");
  fs::copy_file(std::string(VX_BINARY_DIR) + "/bin/settings.bin", root / "1.0" / "settings.bin");
  const std::string ini = (root / "tuvora_music.ini").string();
  std::string out;
  auto keptSize = [&ini] {
    const VxWindowGeometry kept = ReadKeptGeometry(ini).value_or(VxWindowGeometry{});
    return std::pair{kept.mWidth, kept.mHeight};
  };
  ASSERT_EQ(RunUntilStarted(root, OffscreenScreen(root, 3840, 2160, 2.0), &out), 0);
  EXPECT_NE(out.find("Pre-Scaled Window Size X = 1910\nPre-Scaled Window Size Y = 1030"), std::string::npos) << out;
  EXPECT_EQ(keptSize(), std::pair(1910, 1030)) << "after the first run at 200 %";
  for (const double density : {2.0, 1.0}) {
    ASSERT_EQ(RunUntilStarted(root, OffscreenScreen(root, 3840, 2160, density)), 0);
    EXPECT_EQ(keptSize(), std::pair(1910, 1030)) << "after a later run at density " << density;
  }
  fs::remove_all(root);
}

// ---------------------------------------------------------------------------------------------------
// TuvoraStarter

TEST(Starter, StartsTheVersionNamedInTheFileAndNeverFails) {
  struct Case {
    const char* mName;
    const char* mFolder;  // the version folder that holds the program ("" : none)
    std::string mFile;    // content of current_version.txt (nullptr-like "\x01" : no file)
    bool mStarted;
  };
  const std::string none = "\x01";
  const Case cases[] = {
      {"plain line", "1.2.0", "1.2.0\n", true},
      {"CR LF and more lines", "1.2.0", "1.2.0\r\n0.9.0\r\n", true},
      {"no line end", "1.2.0", "1.2.0", true},
      {"trailing slash", "1.2.0", "1.2.0/\n", true},
      {"spaces belong to the name", " v 2 ", " v 2 \n", true},
      {"absolute folder", "abs", "@ABS@\n", true},
      {"missing file", "1.2.0", none, false},
      {"empty file", "1.2.0", "", false},
      {"folder without the program", "", "1.2.0\n", false},
      {"a lone CR stays in the name", "1.2.0", "1.2.0\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const fs::path root = TempFolder("starter");
    const fs::path marker = root / "started.txt";
    fs::path versionFolder = root / c.mFolder;
    if (*c.mFolder) {
      fs::create_directories(versionFolder);
      // A stand-in program that notes its working folder and argument count, then keeps running.
      WriteText(versionFolder / "TuvoraStudio", "#!/bin/sh\necho \"$(pwd) $#\" > '" + marker.string() + "'\nsleep 6\n");
      fs::permissions(versionFolder / "TuvoraStudio", fs::perms::owner_all);
    }
    std::string file = c.mFile;
    if (const std::size_t at = file.find("@ABS@"); at != std::string::npos) file.replace(at, 5, versionFolder.string());
    if (file != none) WriteText(root / "current_version.txt", file);

    const auto start = Clock::now();
    Process starter = Start(kStarter, root, {});
    EXPECT_EQ(starter.Wait(), 0);
    // The stand-in runs for 6 s: a launcher that waited for it could not return sooner, even on a busy machine.
    EXPECT_LT(Clock::now() - start, 4500ms) << "the launcher does not wait for the program";
    if (c.mStarted) {
      const auto deadline = Clock::now() + 5s;
      // The stand-in's redirect makes the file before its line is in it: wait for the whole line.
      std::string line = ReadText(marker);
      while ((line.empty() || line.back() != '\n') && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        line = ReadText(marker);
      }
      ASSERT_FALSE(line.empty());
      line.pop_back();
      EXPECT_EQ(line, fs::canonical(versionFolder).string() + " 0");
    } else {
      std::this_thread::sleep_for(200ms);
      EXPECT_FALSE(fs::exists(marker));
      EXPECT_FALSE(ReadText(root / "logs" / "launcher.log").empty()) << "what went wrong is logged";
    }
    fs::remove_all(root);
  }
}

TEST(Starter, LooksForTheFileInItsWorkingFolderOnly) {
  const fs::path root = TempFolder("elsewhere");
  fs::create_directories(root / "install" / "1.0");
  fs::create_directories(root / "elsewhere");
  WriteText(root / "install" / "current_version.txt", "1.0\n");
  Process starter = Start(kStarter, root / "elsewhere", {});
  EXPECT_EQ(starter.Wait(), 0);
  EXPECT_NE(starter.Err().find("current_version.txt"), std::string::npos);
  fs::remove_all(root);
}

}  // namespace
