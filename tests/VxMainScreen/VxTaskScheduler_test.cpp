// The background task scheduler: order, the driving rule, completion of failing workers and thread
// starts, refused codes, log lines, shut-down.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"
#include "VxLogCapture.h"
#include "VxTaskScheduler.h"

namespace {

using namespace std::chrono_literals;

// Steps until the predicate holds (workers run on their own threads); the number of steps taken.
int StepUntil(VxTaskScheduler& aTasks, const std::function<bool()>& aDone, int aLimit = 20000) {
  // Counts the steps really taken: a predicate that holds on entry gives 0. Giving up returns
  // aLimit + 1, since the counter rises before the comparison.
  int steps = 0;
  while (!aDone()) {
    // With the default limit this allows 20000 steps, each followed by a sleep of at least 100
    // microseconds, so a scheduler that hangs fails the test after two seconds or more instead of
    // blocking the run. The failure is recorded without leaving the calling test, whose later
    // checks still execute.
    if (++steps > aLimit) {
      ADD_FAILURE() << "the scheduler did not get there";
      break;
    }
    // Handlers run inside this call, on the test's own thread, so whatever a handler changed can
    // be read as soon as the loop sees the predicate hold.
    aTasks.Step();
    std::this_thread::sleep_for(100us);
  }
  return steps;
}

// A record of what happened, in order, from any thread.
class Journal {
 public:
  void Add(std::string aEntry) {
    // Workers add from their own threads while the test polls Size() from the stepping thread, so
    // both sides take the lock.
    std::lock_guard<std::mutex> guard(mLock);
    mEntries.push_back(std::move(aEntry));
  }
  std::vector<std::string> Entries() const {
    std::lock_guard<std::mutex> guard(mLock);
    // Returns a copy made under the lock; a reference would let the caller read the vector while a
    // worker appends to it.
    return mEntries;
  }
  // Goes through Entries() and so takes the lock there. Locking here as well would deadlock,
  // because std::mutex is not recursive.
  std::size_t Size() const { return Entries().size(); }

 private:
  // Mutable so that the const readers can lock it.
  mutable std::mutex mLock;
  std::vector<std::string> mEntries;
};

// Registers a task whose worker journals "start <code>" and returns the code, and whose handler
// journals "handled <code>".
void RegisterJournalled(VxTaskScheduler& aTasks, int aCode, Journal& aJournal) {
  // Both callbacks keep a reference to the journal, so the journal has to outlive the scheduler;
  // the tests declare it first for that reason. One task leaves two entries, for example "start 7"
  // and then "handled 7 = 7".
  aTasks.RegisterTask(
      aCode,
      [&aJournal, aCode](const VxTaskValue&, std::stop_token) -> VxTaskValue {
        aJournal.Add("start " + std::to_string(aCode));
        // The result is stored as exactly std::int64_t. A std::any is read back by its exact type,
        // so a plain int would be a different kind of value to the code that prints or reads it.
        return std::int64_t{aCode};
      },
      [&aJournal](const VxTaskRecord& aRecord) {
        aJournal.Add("handled " + std::to_string(aRecord.mTask) + " = " + TaskValueLogText(aRecord.mResult));
      });
}

}  // namespace

TEST(VxTaskScheduler, TasksRunInQueueOrderEachAfterThePreviousHandler) {
  VxLogCapture log;
  Journal journal;  // before the scheduler: its workers may still write while it shuts down
  VxTaskScheduler tasks;
  for (int code : {VX_TASK_COMPOSE_CATALOGUE_SONG, VX_TASK_ALBUM_PACK_SEEDS, VX_TASK_BUILD_ALBUM_PACK}) {
    RegisterJournalled(tasks, code, journal);
  }
  // All three are queued before the first step, so no worker can start in between and the waiting
  // counts in the log lines are fixed.
  ASSERT_TRUE(tasks.QueueTask(VX_TASK_COMPOSE_CATALOGUE_SONG));
  ASSERT_TRUE(tasks.QueueTask(VX_TASK_ALBUM_PACK_SEEDS));
  ASSERT_TRUE(tasks.QueueTask(VX_TASK_BUILD_ALBUM_PACK));
  EXPECT_TRUE(tasks.HasPendingTasks()) << "a yes, not a count";

  // Three tasks with two entries each make six. The sixth is written by the last handler, inside a
  // step that has returned by the time the predicate is tested, so the idle checks below do not
  // race with a worker.
  StepUntil(tasks, [&] { return journal.Size() == 6; });
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"start 7", "handled 7 = 7", "start 10", "handled 10 = 10",
                                                         "start 13", "handled 13 = 13"}));
  EXPECT_FALSE(tasks.HasPendingTasks());
  EXPECT_FALSE(tasks.HasRunningTask());
  EXPECT_FALSE(tasks.HasFinishedTask());
  const auto adding = log.Matching("Adding task");
  ASSERT_EQ(adding.size(), 3u);
  // The number in the line is the queue length before the task is added: 0 for the first and 2 for
  // the third.
  EXPECT_EQ(adding[0], "APP_BGTASK  Adding task ?????? (7). Stack contains 0 tasks waiting.");
  EXPECT_EQ(adding[2], "APP_BGTASK  Adding task ?????? (13). Stack contains 2 tasks waiting.");
}

TEST(VxTaskScheduler, EveryTaskTakesAStartStepAndALaterHandlerStep) {
  // Everything the workers use outlives the scheduler, which joins them when it goes.
  std::latch release(1);
  std::atomic<bool> handled = false;
  Journal journal;
  VxTaskScheduler tasks;
  tasks.RegisterTask(
      VX_TASK_DOWNLOAD_SONG_LIST,
      [&](const VxTaskValue&, std::stop_token) -> VxTaskValue {
        release.wait();
        return {};
      },
      [&](const VxTaskRecord&) { handled = true; });
  // This second task is there to show what stays pending while the first one is held at the latch.
  RegisterJournalled(tasks, VX_TASK_SONG_INFO, journal);
  tasks.QueueTask(VX_TASK_DOWNLOAD_SONG_LIST);
  tasks.QueueTask(VX_TASK_SONG_INFO);

  tasks.Step();  // starts the first
  EXPECT_TRUE(tasks.HasRunningTask());
  EXPECT_TRUE(tasks.HasPendingTasks());
  for (int i = 0; i < 5; ++i) tasks.Step();  // one runs: nothing else starts, nothing finishes
  EXPECT_TRUE(tasks.HasRunningTask());
  EXPECT_EQ(tasks.PendingCount(), 1u);

  // Lets the worker return. The loop below then waits without stepping, which shows that the
  // worker reports itself finished on its own and that only the handler needs a step.
  release.count_down();
  while (!tasks.HasFinishedTask()) std::this_thread::sleep_for(100us);
  tasks.Step();  // the handler; the pending task does not start in the same step
  EXPECT_TRUE(handled);
  EXPECT_FALSE(tasks.HasRunningTask());
  EXPECT_EQ(tasks.PendingCount(), 1u);
  // This step starts the second task, which leaves the queue at once. The test does not wait for
  // its handler; the scheduler joins the worker on destruction, while the journal still exists.
  tasks.Step();
  EXPECT_EQ(tasks.PendingCount(), 0u);
}

TEST(VxTaskScheduler, AStepWithNothingToDoDoesNothing) {
  VxLogCapture log;
  VxTaskScheduler tasks;
  tasks.Step();
  // Called directly as well as through Step(), so that the empty queue is covered on both paths.
  tasks.StartNextTask();
  EXPECT_TRUE(log.Lines().empty());
}

TEST(VxTaskScheduler, DataReachesTheWorkerAndTheHandlerUnchanged) {
  // Written by the worker and read by the test without a lock. That works because the test reads
  // it only after the handler has run, which comes after the worker's return.
  VxJson seen;
  VxTaskRecord handled;
  VxTaskScheduler tasks;
  tasks.RegisterTask(
      VX_TASK_DOWNLOAD_ARTICLE_IMAGE,
      [&](const VxTaskValue& aData, std::stop_token) -> VxTaskValue {
        seen = std::any_cast<const VxJson&>(aData);
        return std::int64_t{3};
      },
      [&](const VxTaskRecord& aRecord) { handled = aRecord; });
  tasks.QueueTask(VX_TASK_DOWNLOAD_ARTICLE_IMAGE, VxJson{{"image", "news/a.png"}, {"id", 4}});
  // The handler copies the whole record, so a task code other than 0 is the sign that it ran.
  StepUntil(tasks, [&] { return handled.mTask != 0; });
  // The saved text keeps the keys in the order they were given, "image" before "id", so the
  // comparison covers order as well as values.
  EXPECT_EQ(JsonSavedText(seen), R"({"image": "news/a.png", "id": 4})");
  EXPECT_EQ(handled.mTask, VX_TASK_DOWNLOAD_ARTICLE_IMAGE);
  EXPECT_EQ(JsonSavedText(std::any_cast<const VxJson&>(handled.mData)), R"({"image": "news/a.png", "id": 4})");
  EXPECT_EQ(TaskNumberOf(handled.mResult), 3);
}

TEST(VxTaskScheduler, AWorkerThatThrowsCompletesWithAFailureAndTheQueueGoesOn) {
  VxLogCapture log;
  Journal journal;
  std::optional<VxTaskFailure> failure;
  VxTaskScheduler tasks;
  // The exception must not leave the worker's thread, since that would end the process through
  // std::terminate. It arrives at the handler as a VxTaskFailure in mResult, with the exception's
  // text as its message.
  tasks.RegisterTask(
      VX_TASK_RENDER_AUDIO,
      [](const VxTaskValue&, std::stop_token) -> VxTaskValue { throw std::runtime_error("disk full"); },
      [&](const VxTaskRecord& aRecord) { failure = TaskFailureOf(aRecord.mResult); });
  RegisterJournalled(tasks, VX_TASK_UPLOAD_COMMENT, journal);
  tasks.QueueTask(VX_TASK_RENDER_AUDIO);
  tasks.QueueTask(VX_TASK_UPLOAD_COMMENT);
  // Waiting for the second task is enough: it can start only after the first one's handler, so
  // failure has been filled by then.
  StepUntil(tasks, [&] { return journal.Size() == 2; });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->mCode, VX_TASK_WORKER_FAILED);
  EXPECT_EQ(failure->mMessage, "disk full");
  EXPECT_TRUE(log.Contains("ERROR 73390518 : Background task ?????? (14) failed: disk full"));
}

TEST(VxTaskScheduler, AThreadThatCannotStartCompletesWithAFailure) {
  VxLogCapture log;
  std::atomic<int> starts = 0;
  Journal journal;
  std::optional<VxTaskFailure> failure;
  // A replacement for the way the scheduler starts its threads. The first call throws the error
  // std::jthread gives when the system has no thread to spare; later calls start a real thread,
  // and std::jthread passes its own stop token to the body.
  VxTaskScheduler tasks([&](std::function<void(std::stop_token)> aBody) {
    if (starts++ == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::jthread(std::move(aBody));
  });
  tasks.RegisterTask(
      VX_TASK_DOWNLOAD_SONG_LIST, [](const VxTaskValue&, std::stop_token) -> VxTaskValue { return {}; },
      [&](const VxTaskRecord& aRecord) { failure = TaskFailureOf(aRecord.mResult); });
  RegisterJournalled(tasks, VX_TASK_SONG_INFO, journal);
  tasks.QueueTask(VX_TASK_DOWNLOAD_SONG_LIST);
  tasks.QueueTask(VX_TASK_SONG_INFO);
  StepUntil(tasks, [&] { return journal.Size() == 2; });
  // The first worker's body never ran, yet its handler did, with a code that tells a failed thread
  // start from a worker that threw.
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->mCode, VX_TASK_THREAD_FAILED);
  EXPECT_TRUE(log.Contains("ERROR 29846071 : Background task ?????? (17) could not start"));
}

TEST(VxTaskScheduler, CodesWithoutAWorkerAreRefused) {
  for (int code : {VX_TASK_NONE, 12, VX_TASK_UNUSED_25, 31, -1}) {
    // A fresh capture and scheduler for each code, so the single error line counted below belongs
    // to this code alone. Nothing is registered on the scheduler, and a refused code leaves
    // neither a queue entry nor an "Adding task" line.
    VxLogCapture log;
    VxTaskScheduler tasks;
    EXPECT_FALSE(tasks.QueueTask(code)) << code;
    EXPECT_FALSE(tasks.HasPendingTasks()) << code;
    EXPECT_EQ(
        log.Matching("ERROR 40618837 : No worker for background task ?????? (" + std::to_string(code) + ")").size(),
        1u);
    EXPECT_TRUE(log.Matching("Adding task").empty());
  }
}

TEST(VxTaskScheduler, TasksQueuedByWorkersAndHandlersRunAfterTheEarlierOnes) {
  Journal journal;
  VxTaskScheduler tasks;
  for (int code : {VX_TASK_REPLACEMENT_PHRASE, VX_TASK_REGISTER_EVENT, VX_TASK_DOWNLOAD_ARTICLE_IMAGE})
    RegisterJournalled(tasks, code, journal);
  // The news refresh queues an image task from its worker; the compose handler queues the checksum task.
  tasks.RegisterTask(VX_TASK_REFRESH_NEWS, [&](const VxTaskValue&, std::stop_token) -> VxTaskValue {
    journal.Add("start 3");
    // Called on the worker's thread. Codes 7 and 11 are already waiting, so 4 goes behind them:
    // the queue becomes 7, 11, 4.
    tasks.QueueTask(VX_TASK_DOWNLOAD_ARTICLE_IMAGE);
    return {};
  });
  tasks.RegisterTask(
      VX_TASK_COMPOSE_CATALOGUE_SONG,
      [&](const VxTaskValue&, std::stop_token) -> VxTaskValue {
        journal.Add("start 7");
        return {};
      },
      [&](const VxTaskRecord&) {
        journal.Add("handled 7");
        // Called on the stepping thread, inside the handler. The queue holds 11 and 4 at this
        // moment, so 30 is placed last.
        tasks.QueueTask(VX_TASK_SONG_VALIDATION_TEXT);
        EXPECT_FALSE(tasks.HasRunningTask()) << "the follow-up does not start inside the handler";
      });
  RegisterJournalled(tasks, VX_TASK_SONG_VALIDATION_TEXT, journal);
  // The three starting tasks are queued before any step; the expected order depends on it, because
  // the tasks added later must find these ahead of them.
  tasks.QueueTask(VX_TASK_REFRESH_NEWS);
  tasks.QueueTask(VX_TASK_COMPOSE_CATALOGUE_SONG);
  tasks.QueueTask(VX_TASK_REPLACEMENT_PHRASE);
  StepUntil(tasks, [&] {
    // Nine entries: one from the news task, which has no handler, and two from each of the codes
    // 7, 11, 4 and 30.
    return !tasks.HasPendingTasks() && !tasks.HasRunningTask() && !tasks.HasFinishedTask() && journal.Size() == 9;
  });
  EXPECT_EQ(journal.Entries(),
            (std::vector<std::string>{"start 3", "start 7", "handled 7", "start 11", "handled 11 = 11", "start 4",
                                      "handled 4 = 4", "start 30", "handled 30 = 30"}));
}

TEST(VxTaskScheduler, StartAndCompletionLines) {
  struct Case {
    // The task is queued without data and its worker returns 0, so the completion line differs
    // between the cases only by this code.
    int mCode;
    const char* mStartLine;  // null: none
  };
  const Case cases[] = {
      {VX_TASK_PREPARE_LIBRARY, nullptr},
      {VX_TASK_PREPARE_ENGINE, nullptr},
      {VX_TASK_REFRESH_NEWS, nullptr},
      {VX_TASK_DOWNLOAD_ARTICLE_IMAGE, "ARTICLES  Downloading image..."},
      {VX_TASK_COMPOSE_CATALOGUE_SONG, "COMPOSER  Composing Tuvora song..."},
      {VX_TASK_SEND_REPORT, "APP  Reporting event..."},
      {VX_TASK_ALBUM_PACK_SEEDS, "TUVORA  Download songs for current pack..."},
      {VX_TASK_DOWNLOAD_SONG_LIST, "COMMUNITY  Displaying community song list..."},
      {VX_TASK_SONG_VALIDATION_TEXT, "COMPOSER  Requesting song checksum..."},
  };
  for (const Case& c : cases) {
    // New for each case, so that the line count starts at zero.
    VxLogCapture log;
    std::atomic<bool> handled = false;
    VxTaskScheduler tasks;
    tasks.RegisterTask(
        c.mCode, [](const VxTaskValue&, std::stop_token) -> VxTaskValue { return std::int64_t{0}; },
        [&](const VxTaskRecord&) { handled = true; });
    tasks.QueueTask(c.mCode);
    StepUntil(tasks, [&] { return handled.load(); });
    const auto lines = log.Lines();
    // One line for adding and one for completing, with the start line between them where the task
    // has one; hence index 1 below. The assertion comes first so that lines[1] and lines.back()
    // are not read from a list that is too short.
    ASSERT_EQ(lines.size(), c.mStartLine ? 3u : 2u) << c.mCode;
    if (c.mStartLine) {
      EXPECT_EQ(lines[1], c.mStartLine);
    }
    EXPECT_EQ(lines.back(), "APP_BGTASK  Completing BG Task: ?????? (" + std::to_string(c.mCode) +
                                ") = {\"task\": " + std::to_string(c.mCode) + ", \"data\": null, \"result\": 0}");
  }
}

TEST(VxTaskScheduler, TasksWithoutAHandlerAreOnlyLogged) {
  VxLogCapture log;
  std::atomic<bool> ran = false;
  VxTaskScheduler tasks;
  // Registered with a worker only. With no handler to set a flag, the test recognises the end of
  // the task by its completion line in the log.
  tasks.RegisterTask(VX_TASK_LIKE_SONG, [&](const VxTaskValue&, std::stop_token) -> VxTaskValue {
    ran = true;
    return std::int64_t{0};
  });
  tasks.QueueTask(VX_TASK_LIKE_SONG, VxJson{{"song", 5}});
  StepUntil(tasks, [&] { return log.Contains("Completing BG Task"); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(log.Contains("Completing BG Task: ?????? (24) = {\"task\": 24, \"data\": {\"song\": 5}, \"result\": 0}"));
}

TEST(VxTaskScheduler, ValuesInTheLogAreShortened) {
  // A value that holds nothing prints like a JSON null; the other kinds below print as a size, a
  // placeholder or a code with its message, so raw bytes never reach the log.
  EXPECT_EQ(TaskValueLogText(VxTaskValue()), "null");
  EXPECT_EQ(TaskValueLogText(std::vector<std::uint8_t>(2048)), "<2048 bytes>");
  EXPECT_EQ(TaskValueLogText(VxJson{{"file", VxJson::binary({1, 2, 3})}}), R"({"file": "<3 bytes>"})");
  EXPECT_EQ(TaskValueLogText(std::make_shared<int>(5)), "<object>");
  EXPECT_EQ(TaskValueLogText(VxTaskFailure{VX_TASK_WORKER_FAILED, "boom"}), "<failure 64180231: boom>");
  const std::string longText = TaskValueLogText(VxJson(std::string(1000, 'x')));
  // The limit counts the text that is kept; the three dots come on top of it.
  EXPECT_EQ(longText.size(), VX_TASK_LOG_VALUE_LIMIT + 3);
  EXPECT_TRUE(longText.ends_with("..."));
  // A cut never leaves half a character.
  const std::string accented = TaskValueLogText(VxJson(std::string(400, 'a') + std::string(200, '\xc3')));
  // The byte 0xC3 opens a two-byte UTF-8 character and no second byte follows here, so the text
  // after the 400 letters is malformed. It still has to be shortened and closed with the dots.
  EXPECT_TRUE(accented.ends_with("..."));
}

TEST(VxTaskScheduler, ShutDownJoinsARunningWorkerAndDropsThePendingTasks) {
  std::atomic<bool> sawStop = false;
  std::atomic<bool> started = false;
  VxTaskScheduler tasks;
  tasks.RegisterTask(VX_TASK_RENDER_AUDIO, [&](const VxTaskValue&, std::stop_token aStop) -> VxTaskValue {
    started = true;
    while (!aStop.stop_requested()) std::this_thread::sleep_for(1ms);
    sawStop = true;
    return {};
  });
  tasks.QueueTask(VX_TASK_RENDER_AUDIO);
  tasks.QueueTask(VX_TASK_RENDER_AUDIO);
  // Starts the first of the two tasks; the second stays in the queue. The wait below makes sure
  // that the worker is inside its loop before the shut-down asks it to stop.
  tasks.Step();
  while (!started) std::this_thread::sleep_for(1ms);
  // True means that the worker ended within the time given. It leaves its loop only on a stop
  // request, so the shut-down must have made one.
  EXPECT_TRUE(tasks.Shutdown(5s));
  EXPECT_TRUE(sawStop);
  EXPECT_FALSE(tasks.HasPendingTasks());
  EXPECT_FALSE(tasks.QueueTask(VX_TASK_RENDER_AUDIO)) << "closed";
  // A step after the shut-down finds nothing to start and must not bring the dropped task back.
  tasks.Step();
  EXPECT_FALSE(tasks.HasRunningTask());
}

TEST(VxTaskScheduler, AStoppedTaskEndsAndItsHandlerRunsWhileTheNextTasksStillRun) {
  Journal journal;
  VxTaskScheduler tasks;
  std::atomic<bool> started = false;
  tasks.RegisterTask(
      VX_TASK_RENDER_AUDIO,
      [&](const VxTaskValue&, std::stop_token aStop) -> VxTaskValue {
        started = true;
        while (!aStop.stop_requested()) std::this_thread::sleep_for(1ms);
        // Differs from the plain codes the journalled tasks return, so the entry shows that the
        // stopped worker's own result reached its handler.
        return std::int64_t{-1};
      },
      [&](const VxTaskRecord& aRecord) { journal.Add("handled stopped = " + TaskValueLogText(aRecord.mResult)); });
  RegisterJournalled(tasks, VX_TASK_SEND_REPORT, journal);
  tasks.StopRunningTask();  // nothing runs: nothing to stop, nothing stopped in advance
  tasks.QueueTask(VX_TASK_RENDER_AUDIO);
  tasks.QueueTask(VX_TASK_SEND_REPORT);
  tasks.Step();
  while (!started) std::this_thread::sleep_for(1ms);
  // Reaches only the task that is running; the report task waits in the queue and later runs to
  // its end as usual.
  tasks.StopRunningTask();
  StepUntil(tasks, [&] { return journal.Size() == 3; });
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"handled stopped = -1", "start 9", "handled 9 = 9"}));
}

// A task queued again after a wait is held outside the queue: the tasks queued meanwhile start at once,
// it starts once the scheduler's clock has passed its wait, with the start time of its first run, and a
// close drops it unsent.
TEST(VxTaskScheduler, ATaskQueuedAgainWaitsOutsideTheQueueForItsTime) {
  VxLogCapture log;
  Journal journal;
  VxTaskScheduler tasks;
  std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
  // The scheduler reads its time from this variable, which moves only when the test adds to it.
  // The wait of one second therefore passes without a real delay.
  tasks.SetClock([&now] { return now; });
  std::vector<VxTaskRecord> handled;
  tasks.RegisterTask(
      VX_TASK_LIKE_SONG,
      [&journal](const VxTaskValue&, std::stop_token) -> VxTaskValue {
        journal.Add("like");
        return {};
      },
      [&](const VxTaskRecord& aRecord) {
        handled.push_back(aRecord);
        // The first answer asks for a second sending a second later.
        if (handled.size() == 1) {
          // Only the first run asks to go again, otherwise the task would repeat without end. The
          // record passed here carries the data and the first start time over to the second run.
          EXPECT_TRUE(tasks.QueueTaskAgainAfter(aRecord, 1s));
        }
      });
  RegisterJournalled(tasks, VX_TASK_DOWNLOAD_SONG, journal);
  const auto firstStart = now;
  ASSERT_TRUE(tasks.QueueTask(VX_TASK_LIKE_SONG, VxJson{{"id", 7}}));
  StepUntil(tasks, [&] { return handled.size() == 1 && !tasks.HasFinishedTask(); });
  EXPECT_TRUE(tasks.HasHeldTasks());
  // The clock stands still at 100 s during the first run, so the task is due at 101 s.
  EXPECT_EQ(tasks.FirstHeldTaskDue(), firstStart + 1s);
  EXPECT_FALSE(tasks.HasPendingTasks() || tasks.HasRunningTask()) << "the held task holds no turn";
  EXPECT_TRUE(log.Contains("Adding task ?????? (24) again in 1000 ms."));

  // The clock is now at 100.5 s, halfway through the wait; the download task queued here must run
  // although the like task was queued long before it.
  now += 500ms;
  ASSERT_TRUE(tasks.QueueTask(VX_TASK_DOWNLOAD_SONG));
  StepUntil(tasks, [&] { return journal.Size() == 3; });
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"like", "start 18", "handled 18 = 18"}));
  // Extra steps at 100.5 s, with the queue empty, would start the held task if the scheduler
  // ignored its due time.
  for (int i = 0; i < 5; ++i) tasks.Step();
  EXPECT_EQ(journal.Size(), 3u) << "not before its time";

  // The clock reaches exactly 101 s. The task starts at this point, so being level with the due
  // time is enough.
  now += 500ms;
  StepUntil(tasks, [&] { return handled.size() == 2; });
  EXPECT_EQ(journal.Entries().back(), "like");
  EXPECT_EQ(TaskDictionaryOf(handled[1].mData), (VxJson{{"id", 7}}));
  EXPECT_EQ(handled[0].mFirstStart, firstStart);
  // The second run started at 101 s but still reports 100 s, which lets a handler measure the
  // whole time since the first attempt.
  EXPECT_EQ(handled[1].mFirstStart, firstStart) << "the first run's start";

  // Given up at the close (and by the shut-down): never started.
  EXPECT_TRUE(tasks.QueueTaskAgainAfter(handled[1], 1s));
  // Returns how many held tasks were dropped. The scheduler stays open afterwards, as the next
  // call shows by accepting the task again.
  EXPECT_EQ(tasks.GiveUpHeldTasks(), 1u);
  EXPECT_TRUE(log.Contains("Gave up 1 task(s) waiting to go again."));
  EXPECT_TRUE(tasks.QueueTaskAgainAfter(handled[1], 1s));
  // A limit of zero still succeeds, because no worker is running that would have to be waited for.
  EXPECT_TRUE(tasks.Shutdown(0ms));
  EXPECT_FALSE(tasks.HasHeldTasks());
  EXPECT_FALSE(tasks.QueueTaskAgainAfter(handled[1], 1s)) << "closed";
  // Moves the clock to 111 s, past every due time set above, so a held task left behind would
  // start in the next step and raise the count.
  now += 10s;
  tasks.Step();
  EXPECT_EQ(handled.size(), 2u);
}

TEST(VxTaskScheduler, AWorkerThatDoesNotReturnIsLeftRunningSafely) {
  // The latch and the flag live outside the inner block because the worker uses them after the
  // scheduler has been destroyed.
  std::latch release(1);
  std::atomic<bool> returned = false;
  {
    VxLogCapture log;
    VxTaskScheduler tasks;
    tasks.RegisterTask(VX_TASK_SELF_UPDATE, [&](const VxTaskValue&, std::stop_token) -> VxTaskValue {
      release.wait();  // ignores the stop request
      returned = true;
      // A result with its own heap memory, handed over when the scheduler no longer exists.
      return std::vector<std::uint8_t>(16);
    });
    tasks.QueueTask(VX_TASK_SELF_UPDATE);
    tasks.Step();
    // False reports that the worker was still running after 50 ms. The latch opens only after this
    // block, so the scheduler's destructor must not wait for the worker either, or the test would
    // hang.
    EXPECT_FALSE(tasks.Shutdown(50ms));
    EXPECT_TRUE(log.Contains("A background task did not end within 50 ms"));
  }
  // The scheduler is gone; the worker still completes into the lists it holds (the sanitizer builds
  // would report a use of freed memory here).
  release.count_down();
  while (!returned) std::this_thread::sleep_for(1ms);
  // The flag is set before the worker returns, so this pause gives the thread time to store its
  // result while the test is still running.
  std::this_thread::sleep_for(50ms);
}
