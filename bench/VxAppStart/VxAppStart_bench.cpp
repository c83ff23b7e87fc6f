// From exec of the program to its usable main window, as a whole process under Xvfb.
//
// BM_StartToMainWindow   spawns TuvoraStudio in the version folder of an installation folder of its
//                        own that holds the full default library (269 phrase packs, 43 instrument packs,
//                        the media libraries; built once into <build>/default-library), and measures
//                        the wall time from the spawn until the program reports that its main window
//                        is set up (TUVORA_READY_FILE), then ends it. A later run each time (the user
//                        settings file exists), so no first-run placement. Goal: median under 2 s.
//
// Xvfb: the benchmark starts its own server on a free display unless DISPLAY is set. Run with
//   build-bench/bench/VxAppStart_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const fs::path kBuild = VX_BINARY_DIR;

pid_t Spawn(const std::vector<std::string>& aArguments, const fs::path& aFolder, const std::vector<std::string>& aEnv,
            const fs::path& aOutput) {
  std::vector<char*> argv;
  argv.reserve(aArguments.size() + 1);
  for (const std::string& argument : aArguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
  env.insert(env.end(), aEnv.begin(), aEnv.end());
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, aFolder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, aOutput.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, aOutput.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitFor(pid_t aPid) {
  int status = 0;
  ::waitpid(aPid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Run(const std::vector<std::string>& aArguments) {
  const pid_t pid = Spawn(aArguments, kBuild, {}, kBuild / "default-library.log");
  return pid > 0 && WaitFor(pid) == 0;
}

// The full default library, built once (the tools of the build tree, as the install step runs them).
bool EnsureLibrary(const fs::path& aLibrary) {
  if (fs::exists(aLibrary / ".complete")) return true;
  std::fprintf(stderr, "Building the default library into %s (once)...\n", aLibrary.c_str());
  fs::create_directories(aLibrary);
  const std::string bin = (kBuild / "bin").string();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!Run({bin + "/tvphrase", "build", aLibrary.string()}) ||
      !Run({bin + "/tvinstr", "--sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2", "--out", aLibrary.string(),
            "--if-changed"}) ||
      !Run({bin + "/tvmedia", "build", aLibrary.string()})) {
    return false;
  }
  unsetenv("QT_QPA_PLATFORM");
  std::ofstream(aLibrary / ".complete") << "built\n";
  return true;
}

// An Xvfb server of its own when no display is set, for the whole run of the benchmark; its process id,
// or -1.
pid_t gDisplay = -1;

void StopDisplay() {
  if (gDisplay > 0) {
    ::kill(gDisplay, SIGTERM);
    WaitFor(gDisplay);
    gDisplay = -1;
  }
}

pid_t StartDisplay() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return -1;
  for (int number = 90; number < 140; ++number) {
    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
        fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
      continue;
    }
    const std::string name = ":" + std::to_string(number);
    const pid_t pid =
        Spawn({"/usr/bin/Xvfb", name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, "/", {}, "/dev/null");
    const auto deadline = Clock::now() + 10s;
    while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && Clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    setenv("DISPLAY", name.c_str(), 1);
    std::atexit(StopDisplay);
    return pid;
  }
  return -1;
}

void BM_StartToMainWindow(benchmark::State& aState) {
  const fs::path library = kBuild / "default-library";
  if (!EnsureLibrary(library)) {
    aState.SkipWithError("the default library could not be built");
    return;
  }
  if (gDisplay < 0) gDisplay = StartDisplay();
  const fs::path root = fs::temp_directory_path() / ("vx-start-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "0.9.1");
  fs::copy_file(kBuild / "bin" / "settings.bin", root / "0.9.1" / "settings.bin");
  fs::create_directory_symlink(fs::canonical(library), root / "library");
  const fs::path ready = root / "ready.txt";
  const fs::path output = root / "output.txt";
  const std::string program = (kBuild / "bin" / "TuvoraStudio").string();
  const std::vector<std::string> env{"TUVORA_READY_FILE=" + ready.string(), "TUVORA_SERVERWEB=http://127.0.0.1:1"};

  // One start first, so that the user settings file exists and the runs measured are later runs.
  for (bool warmUp = true;; warmUp = false) {
    if (!warmUp && !aState.KeepRunning()) break;
    fs::remove(ready);
    const auto start = Clock::now();
    const pid_t pid = Spawn({program}, root / "0.9.1", env, output);
    bool reached = false;
    while (Clock::now() - start < 30s) {
      if (fs::exists(ready)) {
        reached = true;
        break;
      }
      std::this_thread::sleep_for(1ms);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::kill(pid, SIGTERM);
    WaitFor(pid);
    if (!reached) {
      aState.SkipWithError("the main window was not reached (see the output in the temporary folder)");
      break;
    }
    if (!warmUp) aState.SetIterationTime(seconds);
  }
  fs::remove_all(root);
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
