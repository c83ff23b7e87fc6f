// Eight producer threads queue 10,000 tasks while the GUI thread steps the scheduler: at most one
// task is ever in flight, every handler runs on the stepping thread, each producer's tasks run in the
// order it queued them, and none is lost. Build with -DVX_TSAN=ON to have ThreadSanitizer check it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"
#include "VxLog.h"
#include "VxTaskScheduler.h"

TEST(VxTaskSchedulerStress, EightProducersTenThousandTasks) {
  constexpr int kProducers = 8;
  constexpr int kPerProducer = 1250;
  SetLogConsoleWriter([](std::string_view) {});  // 30,000 log lines are not the point here

  const std::thread::id guiThread = std::this_thread::get_id();
  std::atomic<int> inFlight = 0;
  std::atomic<int> mostInFlight = 0;
  std::atomic<int> workersOnGuiThread = 0;
  int handled = 0;
  int handlersElsewhere = 0;
  std::vector<int> nextOfProducer(kProducers, 0);
  int outOfOrder = 0;
  // Declared last, so that it joins its workers before anything they use goes.
  VxTaskScheduler tasks;

  tasks.RegisterTask(
      VX_TASK_REGISTER_EVENT,
      [&](const VxTaskValue& aData, std::stop_token) -> VxTaskValue {
        const int now = ++inFlight;
        int most = mostInFlight.load();
        while (now > most && !mostInFlight.compare_exchange_weak(most, now)) {
        }
        if (std::this_thread::get_id() == guiThread) ++workersOnGuiThread;
        const VxJson& data = std::any_cast<const VxJson&>(aData);
        VxJson result = data;
        result["done"] = true;
        return result;
      },
      [&](const VxTaskRecord& aRecord) {
        --inFlight;  // in flight until its handler ran
        if (std::this_thread::get_id() != guiThread) ++handlersElsewhere;
        const VxJson& result = std::any_cast<const VxJson&>(aRecord.mResult);
        const int producer = result["producer"].get<int>();
        if (result["sequence"].get<int>() != nextOfProducer[producer]) ++outOfOrder;
        nextOfProducer[producer] = result["sequence"].get<int>() + 1;
        ++handled;
      });

  std::vector<std::thread> producers;
  producers.reserve(kProducers);
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&tasks, p] {
      for (int i = 0; i < kPerProducer; ++i)
        tasks.QueueTask(VX_TASK_REGISTER_EVENT, VxJson{{"producer", p}, {"sequence", i}});
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (handled < kProducers * kPerProducer && std::chrono::steady_clock::now() < deadline) {
    tasks.Step();
    std::this_thread::yield();
  }
  for (std::thread& producer : producers) producer.join();
  ResetLogSeams();

  EXPECT_EQ(handled, kProducers * kPerProducer);
  EXPECT_EQ(mostInFlight.load(), 1);
  EXPECT_EQ(workersOnGuiThread.load(), 0);
  EXPECT_EQ(handlersElsewhere, 0);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_FALSE(tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask());
}
