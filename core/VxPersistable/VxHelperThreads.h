// A few helper threads kept for the whole run, on which the writers and readers of saved files run
// their side work (compressing, decompressing, reading the songs of an album side by side), so that
// no file pays for starting threads.
//
// Rules for a job: it must end by itself, soon, without waiting for anything that another job would
// have to do (it may wait for its caller). A caller never waits for a job that has not started: it
// does that work itself instead. So the helpers can be busy, few or missing (a child process after
// fork has none until it asks) without anybody waiting forever.
#pragma once

#include <functional>

class VxHelperThreads {
 public:
  // The helper threads of the process (started on first use).
  static VxHelperThreads& Shared();

  // Queues aJob for a helper thread; false when there is none (the caller does the work itself).
  bool Run(std::function<void()> aJob);
  // The number of helper threads.
  unsigned Count();

 private:
  VxHelperThreads() = default;
  struct State;
  State* mState = nullptr;
};
