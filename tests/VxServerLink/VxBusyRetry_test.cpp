// A write that a busy server answered is sent again after the answer's "retry_after", while the next
// sending starts within the bound of the first; the clock is the test's and moves by the waits and by
// the time each sending takes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "VxServerLink.h"

namespace {

using namespace std::chrono_literals;

VxJson Busy(const VxJson& aRetryAfter) {
  VxJson answer{{"status", VX_SERVER_TRY_LATER}, {"message", "the server is busy: try again in a moment"}};
  if (!aRetryAfter.is_null()) answer["retry_after"] = aRetryAfter;
  return answer;
}

const VxJson kDone{{"status", 0}};

TEST(BusyRetry, ABusyAnswerIsSentAgainAfterItsWaitWithinTheBound) {
  struct Case {
    const char* mName;
    std::vector<VxJson> mAnswers;  // the last one answers every later sending
    std::chrono::seconds mSendingTakes;
    std::vector<std::chrono::milliseconds> mWaits;
    std::int64_t mLastCode;
  };
  const Case cases[] = {
      {"done at once", {kDone}, 0s, {}, 0},
      {"busy once", {Busy(1), kDone}, 0s, {1s}, 0},
      {"busy twice, the second wait longer", {Busy(1), Busy(3), kDone}, 0s, {1s, 3s}, 0},
      // Sendings at 0, 1, ..., 10 s: the one at 10 s still starts within the bound.
      {"busy every time", {Busy(1)}, 0s, std::vector<std::chrono::milliseconds>(10, 1s), VX_SERVER_TRY_LATER},
      {"busy every time, 4 s each", {Busy(4)}, 0s, {4s, 4s}, VX_SERVER_TRY_LATER},
      // Each busy answer comes 5 s after its sending: 0 -> 5, 6 -> 11, and 12 s is beyond the bound.
      {"slow busy answers", {Busy(1)}, 5s, {1s}, VX_SERVER_TRY_LATER},
      {"a wait beyond the bound", {Busy(11), kDone}, 0s, {}, VX_SERVER_TRY_LATER},
      {"a wait far beyond any clock", {Busy(VxJson(INT64_MAX)), kDone}, 0s, {}, VX_SERVER_TRY_LATER},
      {"no wait named", {Busy(VxJson()), kDone}, 0s, {}, VX_SERVER_TRY_LATER},
      {"a wait of 0", {Busy(0), kDone}, 0s, {}, VX_SERVER_TRY_LATER},
      {"a wait in words", {Busy("soon"), kDone}, 0s, {}, VX_SERVER_TRY_LATER},
      {"a limit of the member, not a busy server",
       {{{"status", VX_SERVER_TRY_LATER}, {"retry_after", 1}, {"message", "too many comments: try again in 1 minute"}},
        kDone},
       0s,
       {},
       VX_SERVER_TRY_LATER},
      {"a failure", {{{"error", VX_SERVER_TIMED_OUT}}, kDone}, 0s, {}, VX_SERVER_TIMED_OUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    std::chrono::steady_clock::time_point now{};
    std::vector<std::chrono::milliseconds> waits;
    std::size_t sendings = 0;
    VxBusyRetry retry;
    retry.mPause = [&](std::chrono::milliseconds aWait) {
      waits.push_back(aWait);
      now += aWait;
      return true;
    };
    retry.mClock = [&] { return now; };
    const VxJson last = VxSendAgainWhileBusy(
        [&] {
          now += c.mSendingTakes;
          return c.mAnswers[std::min(sendings++, c.mAnswers.size() - 1)];
        },
        retry);
    EXPECT_EQ(waits, c.mWaits);
    EXPECT_EQ(sendings, c.mWaits.size() + 1);
    EXPECT_EQ(VxServerLink::ResultCode(last), c.mLastCode);
  }
}

TEST(BusyRetry, AWaitCutShortSendsNothingMore) {
  std::size_t sendings = 0;
  VxBusyRetry retry;
  retry.mPause = [](std::chrono::milliseconds) { return false; };
  const VxJson last = VxSendAgainWhileBusy(
      [&] {
        ++sendings;
        return Busy(1);
      },
      retry);
  EXPECT_EQ(sendings, 1u);
  EXPECT_TRUE(VxServerLink::IsBusyAnswer(last));
}

}  // namespace
