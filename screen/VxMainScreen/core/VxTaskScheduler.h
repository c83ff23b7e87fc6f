// The background task scheduler of the main screen: work that must not block the GUI (start-up
// preparation, server requests, composing, audio rendering, the self-update copy) runs as tasks, one
// at a time, each on a new thread of its own; its result comes back to the GUI thread.
//
// A task is a record {"task": code, "data": the worker's input, "result": the worker's result}. One
// record object moves from the pending list to the running list to the finished list and is dropped
// after its result handler ran. The three lists live under one plain mutex, which is held only for
// list operations: log lines, thread starts, workers and handlers always run outside it, so a handler
// or a worker may queue tasks and report errors freely.
//
// Life of a task:
//   QueueTask(code, data)     any thread: appends a pending record (a code without a registered worker
//                             is refused: reported, nothing queued)
//   Step()                    GUI thread, once per application tick (the driving rule):
//                               - pending, nothing running, nothing finished: StartNextTask moves the
//                                 first pending record to the running list and starts its worker on a
//                                 new std::jthread;
//                               - otherwise, a finished record: FinishNextTask takes it out and runs its
//                                 result handler on the calling (GUI) thread.
//   the worker                returns its result; the thread then moves the record to the finished list.
//                             A worker that throws completes with a VxTaskFailure result (reported), and
//                             a thread that cannot be started does too, so the queue never stalls.
// So at most one task is in flight (running or waiting for its handler), tasks start in the order they
// were queued whichever thread queued them, and a task's handler has run before the next task starts.
// Every task takes at least two steps: the one that starts it and a later one that runs its handler.
//
// A task queued again after a wait (QueueTaskAgainAfter: a write that a busy server asked to send
// again later) is held meanwhile, outside the queue: it holds no turn, the tasks queued while it waits
// start at once, and the first step after its wait appends it to the pending tasks. A held task keeps
// the start time of its first run (VxTaskRecord::mFirstStart), so that its handler can bound the runs
// by the first one. The wait is measured on the scheduler's clock (tests set their own).
//
// Inputs: a worker reads only its data, which the queuing code fills with copies made on the GUI
// thread (a copy of the song, never the song the editors show). Workers never touch a widget; they hand
// everything back through their result, and the handler, on the GUI thread, shows it.
//
// Shut-down: Shutdown(wait) refuses new tasks, drops the pending and held ones and the results no
// handler has seen, asks the running worker to stop (its std::stop_token) and joins it. A worker that
// has not returned within the wait is left running, detached: it holds only the scheduler's shared
// lists, not the scheduler, so it can still complete into them harmlessly, but whatever else it uses
// must outlive it. The application therefore ends its
// process without destroying the engine (std::quick_exit) when Shutdown returns false. Workers are
// bounded by the time-outs of the network and file operations they run, so this is the exception.
//
// Logging (channel "APP_BGTASK"; a task's log name is UnknownConstantText of its code, "?????? (<code>)"):
//   "Adding task <name>. Stack contains <pending count before adding> tasks waiting."
//   "Adding task <name> again in <wait> ms." (a task queued again after a wait)
//   "Gave up <count> task(s) waiting to go again." (GiveUpHeldTasks, Shutdown)
//   the start line of the task's code (table in VxTaskScheduler.cpp), on that code's channel
//   "Completing BG Task: <name> = {"task": <code>, "data": <data>, "result": <result>}"
// Values in the completing line are shortened: bytes as "<N bytes>", model objects as "<object>",
// texts longer than VX_TASK_LOG_VALUE_LIMIT characters cut with "...".
#pragma once

#include <any>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "VxJsonText.h"

// ---- Site codes of the scheduler's reports ----
inline constexpr std::int64_t VX_SITE_TASK_UNKNOWN_CODE = 40618837;   // queued code without a worker
inline constexpr std::int64_t VX_SITE_TASK_WORKER_FAILED = 73390518;  // a worker raised an error
inline constexpr std::int64_t VX_SITE_TASK_THREAD_FAILED = 29846071;  // a worker thread could not start

// ---- Result codes of a task that did not run to its end (in VxTaskFailure) ----
inline constexpr int VX_TASK_WORKER_FAILED = 64180231;  // the worker raised an error
inline constexpr int VX_TASK_THREAD_FAILED = 18804466;  // the worker's thread could not be started

// Longest text of one value in the "Completing BG Task" line.
inline constexpr std::size_t VX_TASK_LOG_VALUE_LIMIT = 300;

// The data and result of a task: empty, a whole number (int64), a VxJson value, bytes
// (std::vector<std::uint8_t>), a VxTaskFailure, or a shared handle to a model object.
using VxTaskValue = std::any;

// The result of a task whose worker raised an error or whose thread could not be started. Every
// result handler first checks for it (TaskFailureOf) and closes its wait box like for any result.
struct VxTaskFailure {
  int mCode = VX_TASK_WORKER_FAILED;
  std::string mMessage;
};

struct VxTaskRecord {
  int mTask = 0;        // "task": the task code (VxConstantsApp.h)
  VxTaskValue mData;    // "data": handed to the worker unchanged
  VxTaskValue mResult;  // "result": the worker's result, empty until it finished
  // When the task's first run started (the scheduler's clock): this run's start, or for a task queued
  // again (QueueTaskAgainAfter) the first start of the task it repeats. None before the first start.
  std::optional<std::chrono::steady_clock::time_point> mFirstStart = std::nullopt;
};

// The failure a result holds, if it is one.
std::optional<VxTaskFailure> TaskFailureOf(const VxTaskValue& aValue);
// A whole-number result (int or int64), if it is one.
std::optional<std::int64_t> TaskNumberOf(const VxTaskValue& aValue);
// The JSON dictionary a value holds (a task's data or result), or an empty one for anything else.
VxJson TaskDictionaryOf(const VxTaskValue& aValue);
// The text form of a value in the log ("null" for empty).
std::string TaskValueLogText(const VxTaskValue& aValue);
// {"task": <code>, "data": <data>, "result": <result>}
std::string TaskRecordLogText(const VxTaskRecord& aRecord);
// A worker's fixed pause: waits the time unless the scheduler shuts down meanwhile; false when it did.
bool PauseUnlessStopped(std::chrono::milliseconds aWait, const std::stop_token& aStop);

class VxTaskScheduler {
 public:
  // A worker: runs on the task's own thread with the record's data; returns the result. It should
  // return early when its stop token is set (shut-down).
  using Worker = std::function<VxTaskValue(const VxTaskValue& aData, std::stop_token aStop)>;
  // A result handler: runs on the GUI thread with the finished record (its "data" and "result").
  using ResultHandler = std::function<void(const VxTaskRecord& aRecord)>;
  // Starts a thread running the body (a seam for tests of a failing thread start).
  using ThreadStarter = std::function<std::jthread(std::function<void(std::stop_token)> aBody)>;

  VxTaskScheduler();
  explicit VxTaskScheduler(ThreadStarter aStarter);
  // Shuts down with the default wait (VX_TASK_SHUTDOWN_WAIT).
  ~VxTaskScheduler();
  VxTaskScheduler(const VxTaskScheduler&) = delete;
  VxTaskScheduler& operator=(const VxTaskScheduler&) = delete;

  // Gives a task code its worker and, optionally, its result handler (replacing earlier ones). The
  // pages register their tasks when the main screen is built, before the first tick.
  void RegisterTask(int aCode, Worker aWorker, ResultHandler aHandler = {});
  bool IsRegistered(int aCode) const;

  // Queues a task (any thread). False when refused: a code without a worker (reported with
  // VX_SITE_TASK_UNKNOWN_CODE) or a scheduler that was shut down; nothing is queued then.
  bool QueueTask(int aCode, VxTaskValue aData = {});
  // Queues the task of a finished record once more, with its data and its first start, to start once
  // aWait has passed (GUI thread; see "A task queued again" above). False when refused, as QueueTask.
  bool QueueTaskAgainAfter(const VxTaskRecord& aRecord, std::chrono::milliseconds aWait);
  // Whether a task queued again waits for its time, and when the first of them is due.
  bool HasHeldTasks() const;
  std::optional<std::chrono::steady_clock::time_point> FirstHeldTaskDue() const;
  // Drops the tasks that wait to be queued again (the program closes: they are not sent); how many.
  std::size_t GiveUpHeldTasks();

  // The clock of the waits and of the start times (GUI thread, before the first task; empty: the
  // steady clock) and its time now.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void SetClock(Clock aClock);
  std::chrono::steady_clock::time_point Now() const;

  // The three tests of the driving rule; each takes the lock once and answers yes or no.
  bool HasPendingTasks() const;
  bool HasRunningTask() const;
  bool HasFinishedTask() const;
  // True when no task is pending, runs, has a result for its handler or waits to be queued again.
  bool IsIdle() const;

  // GUI thread, called only by Step: starts the first pending task / runs the first finished task's
  // result handler. A handler's exception reaches the caller; the record has left the lists by then.
  void StartNextTask();
  void FinishNextTask();

  // GUI thread: asks the running worker to stop through its stop token (the user gave up on it). The
  // worker still completes and its handler runs as for any result. Nothing when no task runs.
  void StopRunningTask();

  // One scheduler step of the application tick (GUI thread): the held tasks whose wait has passed join
  // the pending ones, then at most one start or one finish.
  void Step();

  // Refuses new tasks, drops the pending and held tasks and unhandled results and joins the running worker,
  // waiting at most aWait (the destructor waits VX_TASK_SHUTDOWN_WAIT unless this ran before).
  // True when no worker runs any more; false when one is still running (left detached, see above).
  bool Shutdown(std::chrono::milliseconds aWait);

  // Number of pending records (for the log and for tests).
  std::size_t PendingCount() const;

 private:
  struct Route {
    Worker mWorker;
    ResultHandler mHandler;
  };
  // A task queued again, and when it joins the pending tasks.
  struct Held {
    std::chrono::steady_clock::time_point mDue;
    std::shared_ptr<VxTaskRecord> mRecord;
  };
  // What the worker thread needs after the scheduler may be gone: the lists and their lock.
  struct Lists {
    mutable std::mutex mLock;
    std::condition_variable mCompleted;  // signalled when the running record completes
    std::deque<std::shared_ptr<VxTaskRecord>> mPending;
    std::deque<std::shared_ptr<VxTaskRecord>> mRunning;
    std::deque<std::shared_ptr<VxTaskRecord>> mFinished;
    std::deque<Held> mHeld;  // in the order they are due
    bool mClosed = false;
  };

  // Moves the first running record to the finished list with its result.
  static void CompleteRunningTask(Lists& aLists, VxTaskValue aResult);
  std::optional<Route> FindRoute(int aCode) const;
  // Whether aCode has a worker; the error is reported where it has none.
  bool RegisteredToQueue(int aCode) const;
  // Appends the held tasks whose wait has passed to the pending ones.
  void ReleaseDueTasks();

  std::shared_ptr<Lists> mLists;
  mutable std::mutex mRoutesLock;  // guards mRoutes (registration may follow queuing threads)
  std::map<int, Route> mRoutes;
  ThreadStarter mStarter;
  Clock mClock;                // empty: the steady clock (GUI thread only)
  std::jthread mWorkerThread;  // the thread of the task started last (GUI thread only)
};

// How long the destructor waits for a running worker.
inline constexpr std::chrono::milliseconds VX_TASK_SHUTDOWN_WAIT{30000};
