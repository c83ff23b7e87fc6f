// "tuvora-music", what the desktop entry and ./run start, in an install folder of its own: the real
// launcher and reference server, a small phrase library, and stand-ins for the program (it notes
// whether a server answers while it runs) and for the seeding tool. The local server is started when
// nothing answers and none is configured, answers while the program runs, and is stopped when the
// program has ended; a server that answers already, or a configured one, is left alone.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "VxLoopbackPorts.h"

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

class DesktopStart : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = fs::temp_directory_path() / ("vx-desktop-start-" + std::to_string(::getpid()));
    fs::remove_all(mRoot);
    fs::create_directories(mRoot / "1.0");
    // The start script finds its install folder from its own path: a copy, not a link.
    fs::copy_file(kBin / "tuvora-music", mRoot / "tuvora-music");
    fs::copy_file(kBin / "TuvoraStarter", mRoot / "TuvoraStarter");
    fs::create_symlink(kBin / "TuvoraServer", mRoot / "1.0" / "TuvoraServer");
    std::ofstream(mRoot / "current_version.txt") << "1.0\n";
    ASSERT_EQ(std::system(("'" + std::string(VX_TVPHRASE) + "' build '" + (mRoot / "library").string() +
                           "' --packs 3 > /dev/null 2>&1")
                              .c_str()),
              0);
    const std::string notes = (mRoot / "program.txt").string();
    // The program: whether a server answers on the local port at its start and at its end, and the
    // server address it was given; it runs for two seconds.
    WriteProgram(mRoot / "1.0" / "TuvoraStudio",
                 "#!/usr/bin/env bash\n"
                 "probe() { if (exec 3<>/dev/tcp/127.0.0.1/$TUVORA_LOCAL_PORT) 2>/dev/null; then echo answers; "
                 "else echo silent; fi; }\n"
                 "echo \"start $(probe) ${TUVORA_SERVERWEB:-}\" >> '" +
                     notes +
                     "'\n"
                     "sleep 2\n"
                     "echo \"end $(probe)\" >> '" +
                     notes + "'\n");
    WriteProgram(mRoot / "1.0" / "TuvoraSeed", "#!/bin/sh\necho \"$@\" >> '" + (mRoot / "seeded.txt").string() + "'\n");
  }
  void TearDown() override { fs::remove_all(mRoot); }

  // Runs the start script until it ends (at most 90 s): its exit code, -1 after the time-out.
  int RunStartScript(int aPort, const std::string& aServerWeb = "") {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("TUVORA_LOCAL_PORT", std::to_string(aPort).c_str(), 1);
      if (aServerWeb.empty()) {
        ::unsetenv("TUVORA_SERVERWEB");
      } else {
        ::setenv("TUVORA_SERVERWEB", aServerWeb.c_str(), 1);
      }
      const std::string script = (mRoot / "tuvora-music").string();
      const std::string output = (mRoot / "start-script.txt").string();
      ::freopen(output.c_str(), "a", stdout);
      ::freopen(output.c_str(), "a", stderr);
      ::execl(script.c_str(), script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = Clock::now() + 90s;
    int status = 0;
    while (Clock::now() < deadline) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }

  fs::path mRoot;
};

}  // namespace

TEST_F(DesktopStart, StartsTheLocalServerForTheProgramAndStopsItAfterwards) {
  const int port = VxFreeLoopbackPort();

  EXPECT_EQ(RunStartScript(port), 0) << ReadText(mRoot / "start-script.txt");
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(ReadText(mRoot / "program.txt"), "start answers " + url + "\nend answers\n")
      << "the server answers from the program's start to its end";
  EXPECT_FALSE(Answers(port)) << "the server stops with the program";
  const std::string log = ReadText(mRoot / "server" / "server.log");
  EXPECT_TRUE(Contains(log, "listening on 127.0.0.1:" + std::to_string(port))) << log;
  EXPECT_TRUE(Contains(log, "stopped\n")) << "a clean stop: " << log;
  EXPECT_EQ(ReadText(mRoot / "seeded.txt"), "--data server --library library\n");

  // The second start finds the server's database: no seeding again, the server as before.
  fs::remove(mRoot / "program.txt");
  EXPECT_EQ(RunStartScript(port), 0) << ReadText(mRoot / "start-script.txt");
  EXPECT_EQ(ReadText(mRoot / "program.txt"), "start answers " + url + "\nend answers\n");
  EXPECT_FALSE(Answers(port));
  EXPECT_EQ(ReadText(mRoot / "seeded.txt"), "--data server --library library\n");
}

TEST_F(DesktopStart, LeavesAServerThatAnswersOrIsConfiguredAlone) {
  // Something answers on the port already: the program uses it, and it still answers afterwards.
  VxLoopbackListener busy;
  EXPECT_EQ(RunStartScript(busy.Port()), 0) << ReadText(mRoot / "start-script.txt");
  EXPECT_EQ(ReadText(mRoot / "program.txt"),
            "start answers http://127.0.0.1:" + std::to_string(busy.Port()) + "\nend answers\n");
  EXPECT_TRUE(Contains(ReadText(mRoot / "start-script.txt"), "A server already answers on 127.0.0.1:"));
  EXPECT_TRUE(Answers(busy.Port()));
  EXPECT_FALSE(fs::exists(mRoot / "server"));

  // Another server is configured: no local server, and the program keeps the configured address.
  const int port = VxFreeLoopbackPort();
  fs::remove(mRoot / "program.txt");
  EXPECT_EQ(RunStartScript(port, "https://music.example.org"), 0) << ReadText(mRoot / "start-script.txt");
  EXPECT_EQ(ReadText(mRoot / "program.txt"), "start silent https://music.example.org\nend silent\n");
  EXPECT_FALSE(fs::exists(mRoot / "server"));
}
