// A request that a busy server answered goes again after the answer's "retry_after" (a song file's
// "Retry-After"), while the next sending starts within the bound of the first: the sendings of one
// request as the program makes them, each as a task of its own queued after the wait that
// VxWaitBeforeSendingAgain gives. The clock is the test's and moves by the waits and by the time each
// sending takes; a test that does not end within its bound (a bound check that fails to end the
// sendings) ends the program with a message.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VxEndsWithin.h"
#include "VxServerLink.h"

namespace {

using namespace std::chrono_literals;

class BusyRetry : public ::testing::Test {
 protected:
  // Sends with aSend, and again after each wait the answer gives: the last answer, and the waits.
  VxJson SendWhileBusy(const std::function<VxJson()>& aSend) {
    const std::chrono::steady_clock::time_point first = mNow;
    VxJson answer = aSend();
    while (const std::optional<std::chrono::seconds> wait = VxWaitBeforeSendingAgain(answer, first, mNow)) {
      mWaits.push_back(*wait);
      mNow += *wait;
      answer = aSend();
    }
    return answer;
  }

  std::chrono::steady_clock::time_point mNow{};
  std::vector<std::chrono::milliseconds> mWaits;
  vxtest::EndsWithin mEndsWithin{std::chrono::seconds(10)};
};

VxJson Busy(const VxJson& aRetryAfter) {
  VxJson answer{{"status", VX_SERVER_TRY_LATER}, {"message", "the server is busy: try again in a moment"}};
  if (!aRetryAfter.is_null()) answer["retry_after"] = aRetryAfter;
  return answer;
}

const VxJson kDone{{"status", 0}};

TEST_F(BusyRetry, ABusyAnswerIsSentAgainAfterItsWaitWithinTheBound) {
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
    mWaits.clear();
    std::size_t sendings = 0;
    const VxJson last = SendWhileBusy([&] {
      mNow += c.mSendingTakes;
      return c.mAnswers[std::min(sendings++, c.mAnswers.size() - 1)];
    });
    EXPECT_EQ(mWaits, c.mWaits);
    EXPECT_EQ(sendings, c.mWaits.size() + 1);
    EXPECT_EQ(VxServerLink::ResultCode(last), c.mLastCode);
  }
}

// A song file's wait comes from its "Retry-After" (none named: no sending again), bounded the same way.
TEST_F(BusyRetry, ASongFilesWaitIsBoundedAsAnAnswersIs) {
  const std::chrono::steady_clock::time_point first{};
  struct Case {
    const char* mName;
    std::optional<std::int64_t> mRetryAfter;
    std::chrono::seconds mSince;  // the answer came this long after the first sending began
    std::optional<std::chrono::seconds> mWait;
  };
  const Case cases[] = {
      {"a second", 1, 0s, 1s},
      {"the last sending that fits", 1, 9s, 1s},
      {"one past the bound", 1, 10s, std::nullopt},
      {"a wait beyond the bound", 11, 0s, std::nullopt},
      {"a wait far beyond any clock", INT64_MAX, 0s, std::nullopt},
      {"no wait named", std::nullopt, 0s, std::nullopt},
      {"a wait of 0", 0, 0s, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    EXPECT_EQ(VxWaitBeforeSendingAgain(c.mRetryAfter, first, first + c.mSince), c.mWait);
  }
}

}  // namespace
