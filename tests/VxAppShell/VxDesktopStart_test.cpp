// "tuvora-music", what the desktop entry and ./run start, in an install folder of its own: the real
// launcher and reference server, a small phrase library, and stand-ins for the program (it notes
// whether a server answers while it runs) and for the seeding tool. The local server is started when
// no server of this user listens and none is configured, answers while the program runs, and is
// stopped when the program has ended; a server of this user that listens already, or a configured
// one, is left alone; a listener of another user is never spoken to. The program and its server
// outlive the terminal they were started from; a server that cannot start says why and where its
// log is; the log keeps what earlier starts wrote.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxLoopbackPorts.h"
#include "VxRefServerKit.h"
#include "VxServerTestKit.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path kBin = fs::path(VX_BINARY_DIR) / "bin";

std::string ReadText(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteProgram(const fs::path& aPath, const std::string& aText) {
  std::ofstream(aPath, std::ios::binary) << aText;
  fs::permissions(aPath, fs::perms::owner_all);
}

bool Contains(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

bool Answers(int aPort) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(aPort));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// How many times a text occurs in another.
std::size_t Count(const std::string& aText, const std::string& aPart) {
  std::size_t count = 0;
  for (std::size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++count;
  return count;
}

// Waits until aDone holds (at most aWait); whether it held.
bool WaitFor(const std::function<bool()>& aDone, std::chrono::milliseconds aWait) {
  const auto deadline = Clock::now() + aWait;
  while (!aDone()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class DesktopStart : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = fs::temp_directory_path() / ("vx-desktop-start-" + std::to_string(::getpid()));
    mOut = fs::temp_directory_path() / ("vx-desktop-start-out-" + std::to_string(::getpid()));
    fs::remove_all(mRoot);
    fs::remove_all(mOut);
    fs::create_directories(mRoot / "1.0");
    fs::create_directories(mOut);
    // The start script finds its install folder from its own path: a copy, not a link.
    fs::copy_file(kBin / "tuvora-music", mRoot / "tuvora-music");
    fs::copy_file(kBin / "TuvoraStarter", mRoot / "TuvoraStarter");
    fs::create_symlink(kBin / "TuvoraServer", mRoot / "1.0" / "TuvoraServer");
    std::ofstream(mRoot / "current_version.txt") << "1.0\n";
    ASSERT_EQ(std::system(("'" + std::string(VX_TVPHRASE) + "' build '" + (mRoot / "library").string() +
                           "' --packs 3 > /dev/null 2>&1")
                              .c_str()),
              0);
    // The program, whose notes live outside the install folder (which a test makes read-only): whether
    // a server answers on the port it is given at its start and at its end, the server address it was
    // given, and its process id; it runs until the test lets it end ("quit" among the notes), at most
    // VX_STANDIN_SECONDS (2 unless set).
    const std::string out = mOut.string();
    WriteProgram(mRoot / "1.0" / "TuvoraStudio",
                 "#!/usr/bin/env bash\n"
                 "port=\"$TUVORA_LOCAL_PORT\"\n"
                 "case \"${TUVORA_SERVERWEB:-}\" in http://127.0.0.1:*) port=\"${TUVORA_SERVERWEB##*:}\" ;; esac\n"
                 "probe() { if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then echo answers; "
                 "else echo silent; fi; }\n"
                 "echo $$ > '" +
                     out +
                     "/program.pid'\n"
                     "echo \"start $(probe) ${TUVORA_SERVERWEB:-}\" >> '" +
                     out +
                     "/program.txt'\n"
                     "for _ in $(seq 1 $((${VX_STANDIN_SECONDS:-2} * 10))); do\n"
                     "  [ -e '" +
                     out +
                     "/quit' ] && break\n"
                     "  sleep 0.1\n"
                     "done\n"
                     "echo \"end $(probe)\" >> '" +
                     out + "/program.txt'\n");
    WriteProgram(mRoot / "1.0" / "TuvoraSeed", "#!/bin/sh\necho \"$@\" >> '" + out + "/seeded.txt'\n");
  }
  void TearDown() override {
    // A program that a failed test left running ends here (its script then stops its server).
    std::ofstream(mOut / "quit") << "";
    const std::string pid = ReadText(mOut / "program.pid");
    if (!pid.empty()) WaitFor([&] { return ::kill(std::stoi(pid), 0) != 0; }, 5s);
    fs::remove_all(mRoot);
    fs::remove_all(mOut);
  }

  // The environment of a start: the local port, the server address (or none) and what else is given.
  void SetStartEnvironment(int aPort, const std::string& aServerWeb,
                           const std::map<std::string, std::string>& aMore = {}) {
    ::setenv("TUVORA_LOCAL_PORT", std::to_string(aPort).c_str(), 1);
    if (aServerWeb.empty()) {
      ::unsetenv("TUVORA_SERVERWEB");
    } else {
      ::setenv("TUVORA_SERVERWEB", aServerWeb.c_str(), 1);
    }
    for (const auto& [name, value] : aMore) ::setenv(name.c_str(), value.c_str(), 1);
  }

  // Starts the start script in a child process whose output goes to start-script.txt; its id.
  pid_t Launch(int aPort, const std::string& aServerWeb = "", const std::map<std::string, std::string>& aMore = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      SetStartEnvironment(aPort, aServerWeb, aMore);
      const std::string script = (mRoot / "tuvora-music").string();
      const std::string output = (mOut / "start-script.txt").string();
      ::freopen(output.c_str(), "a", stdout);
      ::freopen(output.c_str(), "a", stderr);
      ::execl(script.c_str(), script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  // Waits for a child's end (at most 90 s): its exit code (128 + the signal that ended it), -1 after
  // the time-out (it is then killed).
  static int WaitForExit(pid_t aPid) {
    const auto deadline = Clock::now() + 90s;
    int status = 0;
    while (Clock::now() < deadline) {
      if (::waitpid(aPid, &status, WNOHANG) == aPid) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    ::kill(aPid, SIGKILL);
    ::waitpid(aPid, &status, 0);
    return -1;
  }

  // Runs the start script until it ends: its exit code, -1 after the time-out.
  int RunStartScript(int aPort, const std::string& aServerWeb = "") { return WaitForExit(Launch(aPort, aServerWeb)); }

  std::string ScriptOutput() const { return ReadText(mOut / "start-script.txt"); }
  std::string ProgramNotes() const { return ReadText(mOut / "program.txt"); }

  fs::path mRoot;
  fs::path mOut;
};

}  // namespace

TEST_F(DesktopStart, StartsTheLocalServerForTheProgramAndStopsItAfterwards) {
  const int port = VxFreeLoopbackPort();

  EXPECT_EQ(RunStartScript(port), 0) << ScriptOutput();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(ProgramNotes(), "start answers " + url + "\nend answers\n")
      << "the server answers from the program's start to its end";
  EXPECT_FALSE(Answers(port)) << "the server stops with the program";
  const std::string log = ReadText(mRoot / "server" / "server.log");
  EXPECT_TRUE(Contains(log, "listening on 127.0.0.1:" + std::to_string(port))) << log;
  EXPECT_TRUE(Contains(log, "stopped\n")) << "a clean stop: " << log;
  EXPECT_EQ(ReadText(mOut / "seeded.txt"), "--data server --library library\n");

  // The second start finds the server's database: no seeding again, the server as before, and its
  // log still holds what the first start wrote.
  fs::remove(mOut / "program.txt");
  EXPECT_EQ(RunStartScript(port), 0) << ScriptOutput();
  EXPECT_EQ(ProgramNotes(), "start answers " + url + "\nend answers\n");
  EXPECT_FALSE(Answers(port));
  EXPECT_EQ(ReadText(mOut / "seeded.txt"), "--data server --library library\n");
  const std::string both = ReadText(mRoot / "server" / "server.log");
  EXPECT_EQ(Count(both, "listening on 127.0.0.1:" + std::to_string(port)), 2u) << both;
  EXPECT_TRUE(both.starts_with(log));

  // Past a megabyte, the log's older part moves aside as a whole at the next start.
  const std::string older = both + std::string(1u << 20, '.') + "\n";
  std::ofstream(mRoot / "server" / "server.log", std::ios::binary) << older;
  EXPECT_EQ(RunStartScript(port), 0) << ScriptOutput();
  EXPECT_EQ(ReadText(mRoot / "server" / "server.log.1"), older);
  const std::string fresh = ReadText(mRoot / "server" / "server.log");
  EXPECT_EQ(Count(fresh, "listening on"), 1u) << fresh;
  EXPECT_LT(fresh.size(), 64u << 10);
}

// Under a umask of 002 (the user's group may write what the user makes), on a fresh install folder and
// on the folders that an earlier version made so: the start script makes the server's data folder
// without the write of others, the server closes the folders that an earlier version left open to
// others before it looks at anything in them, says which and what their mode was, and starts for the
// program. The log that the start script writes (and reads the server's port back from)
// takes no write of the group or of others either, also one that an earlier version made so.
TEST_F(DesktopStart, UnderAUmaskOf002TheServerClosesItsFoldersToOthersAndStarts) {
  const int port = VxFreeLoopbackPort();
  const fs::path data = mRoot / "server";
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "the folders of an earlier version" : "a fresh install folder");
    fs::remove_all(data);
    fs::remove(mOut / "program.txt");
    std::vector<fs::path> opened;
    if (earlier) {
      opened = {data, data / "public", data / "public" / "community"};
      for (const fs::path& folder : opened) {
        fs::create_directories(folder);
        fs::permissions(folder, static_cast<fs::perms>(0775));
      }
      std::ofstream(data / "server.log") << "an earlier start\n";
      fs::permissions(data / "server.log", static_cast<fs::perms>(0664));
    }
    const mode_t umask = ::umask(002);
    const int exit = WaitForExit(Launch(port));
    ::umask(umask);
    EXPECT_EQ(exit, 0) << ScriptOutput();
    EXPECT_EQ(ProgramNotes(), "start answers http://127.0.0.1:" + std::to_string(port) + "\nend answers\n")
        << ScriptOutput();
    const std::string log = ReadText(data / "server.log");
    if (!earlier) {
      EXPECT_FALSE(Contains(log, "could be written by other users")) << log;
    }
    for (const fs::path& folder : opened) {
      EXPECT_TRUE(Contains(
          log, "The folder " + folder.string() + " could be written by other users (mode 0775): it is 0755 now"))
          << log;
    }
    EXPECT_TRUE(fs::is_regular_file(data / "server.log"));
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (!entry.is_directory() && !entry.is_regular_file()) continue;
      EXPECT_EQ(
          static_cast<unsigned>(entry.status().permissions() & (fs::perms::group_write | fs::perms::others_write)), 0u)
          << entry.path();
    }
  }
}

TEST_F(DesktopStart, LeavesAServerThatAnswersOrIsConfiguredAlone) {
  // A listener of this user is on the port already: the program uses it, and it still answers afterwards.
  VxLoopbackListener busy;
  EXPECT_EQ(RunStartScript(busy.Port()), 0) << ScriptOutput();
  EXPECT_EQ(ProgramNotes(), "start answers http://127.0.0.1:" + std::to_string(busy.Port()) + "\nend answers\n");
  EXPECT_TRUE(Contains(ScriptOutput(), "A server of yours already listens on 127.0.0.1:"));
  EXPECT_TRUE(Answers(busy.Port()));
  EXPECT_FALSE(fs::exists(mRoot / "server"));

  // Another server is configured: no local server, and the program keeps the configured address.
  const int port = VxFreeLoopbackPort();
  fs::remove(mOut / "program.txt");
  EXPECT_EQ(RunStartScript(port, "https://music.example.org"), 0) << ScriptOutput();
  EXPECT_EQ(ProgramNotes(), "start silent https://music.example.org\nend silent\n");
  EXPECT_FALSE(fs::exists(mRoot / "server"));
}

// A listener that another local user opened on the local port would read the log-in's password: the
// script never connects to it, says so, and starts the user's own server on a free port, where the
// program's log-in works.
TEST_F(DesktopStart, AListenerOfAnotherUserIsNeverUsedAndTheOwnServerTakesTheLogIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can listen as another user";
  OtherUserListener foreign;
  ASSERT_GT(foreign.Port(), 0);
  const pid_t script = Launch(foreign.Port(), "", {{"VX_STANDIN_SECONDS", "60"}});
  ASSERT_TRUE(WaitFor([&] { return Contains(ProgramNotes(), "start "); }, 60s)) << ScriptOutput();
  const std::string notes = ProgramNotes();
  const std::string prefix = "start answers http://127.0.0.1:";
  ASSERT_TRUE(notes.starts_with(prefix)) << notes << ScriptOutput();
  const std::string own =
      notes.substr(std::string("start answers ").size(), notes.find('\n') - std::string("start answers ").size());
  EXPECT_NE(own, "http://127.0.0.1:" + std::to_string(foreign.Port()));
  EXPECT_TRUE(Contains(ScriptOutput(), "A server of another user listens on 127.0.0.1:" +
                                           std::to_string(foreign.Port()) + ": the program does not use it"))
      << ScriptOutput();

  VxRefQuietLog();
  VxServerLinkConfig config;
  config.mBaseAddress = own;
  VxServerLink link(config);
  EXPECT_EQ(VxRefRegisterAndSignIn(link, (mRoot / "server" / "maildrop").string(), "desktop_user",
                                   "desktop@example.org", "a long password"),
            0);
  ResetLogSeams();

  std::ofstream(mOut / "quit") << "";
  EXPECT_EQ(WaitForExit(script), 0);
  EXPECT_EQ(foreign.BytesReceived(500ms), -1) << "the other user's listener was connected to";
}

// Closing the terminal that started the program leaves the program and its server running; the
// server stops when the program ends.
TEST_F(DesktopStart, ClosingTheTerminalLeavesTheProgramAndItsServerRunning) {
  const int port = VxFreeLoopbackPort();
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // On the terminal, a session leader with the terminal as its own, as a shell's job would be.
    SetStartEnvironment(port, "", {{"VX_STANDIN_SECONDS", "60"}});
    const std::string script = (mRoot / "tuvora-music").string();
    ::execl(script.c_str(), script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string shown;
  const auto drain = [&] {
    char buf[4096];
    pollfd p{terminal, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0) {
      const ssize_t got = ::read(terminal, buf, sizeof buf);
      if (got <= 0) break;
      shown.append(buf, static_cast<std::size_t>(got));
    }
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        drain();
        return Contains(ProgramNotes(), "start ");
      },
      60s))
      << shown;
  EXPECT_EQ(ProgramNotes(), "start answers http://127.0.0.1:" + std::to_string(port) + "\n");
  EXPECT_TRUE(Contains(shown, "Started the local reference server on 127.0.0.1:")) << shown;
  const pid_t program = std::stoi(ReadText(mOut / "program.pid"));

  // The terminal goes away: its session is hung up.
  ::close(terminal);
  EXPECT_NE(WaitForExit(pid), -1) << "what waited on the terminal has ended";
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(::kill(program, 0), 0) << "the program still runs";
  EXPECT_TRUE(Answers(port)) << "its server still answers";

  // The program ends: its server stops.
  std::ofstream(mOut / "quit") << "";
  EXPECT_TRUE(WaitFor([&] { return Contains(ProgramNotes(), "end "); }, 10s));
  EXPECT_EQ(ProgramNotes(), "start answers http://127.0.0.1:" + std::to_string(port) + "\nend answers\n");
  EXPECT_TRUE(WaitFor([&] { return !Answers(port); }, 10s)) << "the server stops with the program";
}

// A read-only install folder: the server cannot keep its data, and the script says on its output that
// it did not start, why, and where its log is (in the user's state folder, since the install folder
// takes none). The program starts all the same.
TEST_F(DesktopStart, AServerThatCannotStartSaysWhyAndWhereItsLogIs) {
  const int port = VxFreeLoopbackPort();
  fs::create_directories(mRoot / "server");
  const fs::path state = mOut / "state";
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string root = mRoot.string();
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      _exit(77);
    }
    _exit(WaitForExit(Launch(port, "", {{"XDG_STATE_HOME", state.string()}})));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no read-only folder can be made here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string output = ScriptOutput();
  const std::string log = (state / "tuvora-music" / "server.log").string();
  EXPECT_TRUE(Contains(output, "The local reference server did not start: the data folder " +
                                   (mRoot / "server").string() + " cannot be written (read-only file system)"))
      << output;
  EXPECT_TRUE(Contains(output, "Its log: " + log)) << output;
  EXPECT_TRUE(Contains(ReadText(log), "cannot be written (read-only file system)"));
  EXPECT_EQ(ProgramNotes(), "start silent \nend silent\n") << "the program starts all the same";
}
