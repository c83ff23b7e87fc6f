// The time and memory one load costs, measured in a child process of its own, so that the peak of the
// memory the load takes is the child's alone. For the tests of hostile files: whatever a file holds,
// reading it is refused or done within the bounds.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The sanitizer builds are no measure of a load's cost: AddressSanitizer keeps freed memory in quarantine and
// both sanitizers add shadow memory and make every step several times slower. There the tests of hostile
// files check only what a load returns.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kVxLoadCostMeasurable = false;
#else
inline constexpr bool kVxLoadCostMeasurable = true;
#endif

struct VxLoadCost {
  bool mMeasured = false;    // the child ran to its end
  int mResult = -1;          // what the load returned
  double mSeconds = 0;       // processor time of the load (all its threads; other work on the machine
                             // does not count, so the figure stays steady on a busy machine)
  double mPeakGrowthMb = 0;  // growth of the child's peak resident memory during the load
};

// Runs aLoad in a child process and returns what it cost.
inline VxLoadCost MeasureLoad(const std::function<int()>& aLoad) {
  VxLoadCost cost;
  int channel[2];
  if (::pipe(channel) != 0) return cost;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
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
    const bool sent = ::write(channel[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
    _exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  if (child > 0 && ::read(channel[0], &cost, sizeof cost) != static_cast<ssize_t>(sizeof cost)) cost = VxLoadCost();
  ::close(channel[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return cost;
}
