// The time and memory one load costs, measured in a child process of its own, so that the peak of the
// memory the load takes is the child's alone. For the tests of hostile files: whatever a file holds,
// reading it is refused or done within the bounds.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <type_traits>

// The sanitizer builds are no measure of a load's cost: AddressSanitizer keeps freed memory in quarantine and
// both sanitizers add shadow memory and make every step several times slower. There the tests of hostile
// files check only what a load returns, and the load runs in the test's own process: a child forked from a
// process of several threads may find a lock of the sanitizer's runtime (AddressSanitizer's allocator) held
// for ever by a thread that the child does not have, and ThreadSanitizer does not follow such a child.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kVxLoadCostMeasurable = false;
#else
inline constexpr bool kVxLoadCostMeasurable = true;
#endif

struct VxLoadCost {
  bool mMeasured = false;    // the load ran to its end
  int mResult = -1;          // what the load returned
  double mSeconds = 0;       // processor time of the load (all its threads; other work on the machine
                             // does not count, so the figure stays steady on a busy machine)
  double mPeakGrowthMb = 0;  // growth of the child's peak resident memory during the load
};
// The child hands its figures to the parent as they lie in memory.
static_assert(std::is_trivially_copyable_v<VxLoadCost>);

// How long a child may take before its measurement fails: far more than any load that keeps its bounds
// takes, also on a busy machine, and less than the time-out of a test.
inline constexpr std::chrono::seconds kVxLoadDeadline{30};

// Runs aLoad and returns what it took from the process: processor time of all its threads and growth of
// its peak resident memory.
inline VxLoadCost RunAndMeasureLoad(const std::function<int()>& aLoad) {
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  VxLoadCost measured;
  measured.mResult = aLoad();
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  const auto seconds = [](const timeval& aTime) { return static_cast<double>(aTime.tv_sec) + aTime.tv_usec / 1e6; };
  measured.mSeconds =
      seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
  measured.mPeakGrowthMb = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
  measured.mMeasured = true;
  return measured;
}

// Runs aLoad in a child process and returns what it cost. A child that has not handed its figures within
// aDeadline is killed, and the measurement fails (the test with it) instead of waiting for ever. Under the
// sanitizers aLoad runs in this process: its figures are then those of the whole process, and no bound is
// checked on them (kVxLoadCostMeasurable).
inline VxLoadCost MeasureLoad(const std::function<int()>& aLoad,
                              std::chrono::milliseconds aDeadline = kVxLoadDeadline) {
  if constexpr (!kVxLoadCostMeasurable) {
    return RunAndMeasureLoad(aLoad);
  }
  VxLoadCost cost;
  int channel[2];
  if (::pipe(channel) != 0) {
    ADD_FAILURE() << "no pipe to a child process for the load: errno " << errno;
    return cost;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const VxLoadCost measured = RunAndMeasureLoad(aLoad);
    const bool sent = ::write(channel[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
    _exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  if (child < 0) {
    ADD_FAILURE() << "no child process for the load: errno " << errno;
    ::close(channel[0]);
    return cost;
  }
  // The figures, read within the deadline.
  auto* const bytes = reinterpret_cast<char*>(&cost);
  std::size_t got = 0;
  bool late = false;
  const auto deadline = std::chrono::steady_clock::now() + aDeadline;
  while (got < sizeof cost) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      late = true;
      break;
    }
    pollfd ready{channel[0], POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) break;
    if (polled == 0) continue;  // the deadline is checked above
    const ssize_t count = ::read(channel[0], bytes + got, sizeof cost - got);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;  // the child ended without its figures
    got += static_cast<std::size_t>(count);
  }
  ::close(channel[0]);
  if (late) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == sizeof cost) return cost;
  cost = VxLoadCost();
  if (late) {
    ADD_FAILURE() << "the load's child process did not end within " << std::chrono::duration<double>(aDeadline).count()
                  << " s and was killed (it may wait for a lock that another thread held when it was forked)";
  } else if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the load's child process was ended by signal " << WTERMSIG(status) << " before its figures";
  } else {
    ADD_FAILURE() << "the load's child process ended with " << WEXITSTATUS(status) << " before its figures";
  }
  return cost;
}
