#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <string>
#include <thread>

#include "VxWriteAll.h"

namespace {

// A payload several times a pipe's buffer, so that the writer blocks and sees short writes.
std::string Payload(std::size_t aBytes) {
  std::string bytes(aBytes, '\0');
  for (std::size_t i = 0; i < aBytes; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
  return bytes;
}

std::string ReadToEnd(int aFd) {
  std::string got;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(aFd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return got;
    got.append(chunk, static_cast<std::size_t>(n));
  }
}

extern "C" void OnTestSignal(int) {}

// Installs a handler for SIGUSR1 without SA_RESTART, so that a blocked write returns EINTR or short.
class InterruptingSignal {
 public:
  InterruptingSignal() {
    struct sigaction action {};
    action.sa_handler = &OnTestSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(SIGUSR1, &action, &mPrevious);
  }
  ~InterruptingSignal() { ::sigaction(SIGUSR1, &mPrevious, nullptr); }

 private:
  struct sigaction mPrevious {};
};

struct PipeCase {
  const char* mName;
  std::size_t mBytes;
  bool mInterrupt;  // signals reach the writer while it waits for the reader
};

TEST(VxWriteAllTest, EveryByteArrivesInOrderThroughShortAndInterruptedWrites) {
  const PipeCase cases[] = {
      {"small", 100, false},
      {"larger than the pipe", 1 << 20, false},
      {"interrupted while the pipe is full", 1 << 20, true},
  };
  InterruptingSignal handler;
  for (const PipeCase& c : cases) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string payload = Payload(c.mBytes);
    std::atomic<bool> done{false};
    bool written = false;
    std::thread writer([&] {
      written = VxWriteAll(fds[1], payload.data(), payload.size());
      ::close(fds[1]);
      done = true;
    });
    if (c.mInterrupt) {
      // The writer fills the pipe and blocks; each signal interrupts that write.
      for (int i = 0; i < 20 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::pthread_kill(writer.native_handle(), SIGUSR1);
      }
    }
    const std::string got = ReadToEnd(fds[0]);
    writer.join();
    ::close(fds[0]);
    EXPECT_TRUE(written) << c.mName;
    EXPECT_EQ(got.size(), payload.size()) << c.mName;
    EXPECT_TRUE(got == payload) << c.mName;
  }
}

TEST(VxWriteAllTest, AFailedWriteReportsItsError) {
  // A closed descriptor, and a pipe nobody reads any more (SIGPIPE ignored, as the programs do).
  const std::string bytes = "some bytes";
  errno = 0;
  EXPECT_FALSE(VxWriteAll(-1, bytes.data(), bytes.size()));
  EXPECT_EQ(errno, EBADF);

  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  errno = 0;
  EXPECT_FALSE(VxWriteAll(fds[1], bytes.data(), bytes.size()));
  EXPECT_EQ(errno, EPIPE);
  ::close(fds[1]);
  std::signal(SIGPIPE, previous);
}

TEST(VxWriteAllTest, NothingToWriteSucceedsWithoutWriting) { EXPECT_TRUE(VxWriteAll(-1, nullptr, 0)); }

}  // namespace
