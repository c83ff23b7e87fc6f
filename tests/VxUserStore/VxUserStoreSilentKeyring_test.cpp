// The password when the desktop secret service never answers, as one that waits behind a window of its
// own ("Choose password for new keyring", an unlock) does. run-with-keyring.sh --silent starts a private
// D-Bus session without a keyring and sets VX_SILENT_SESSION; the test program plays the service
// (VxPlayedSecretService.h) and drops every call made to it. Without that session the tests are
// skipped.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "VxLog.h"
#include "VxPlayedSecretService.h"
#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Scheduling slack on top of a wait: a given-up call returns right when its wait is over.
constexpr auto kSlack = 1500ms;

// The console lines of the log while it lives.
class LogLines {
 public:
  LogLines() {
    SetLogConsoleWriter([this](std::string_view aLine) {
      std::lock_guard<std::mutex> lock(mLock);
      mLines.emplace_back(aLine);
    });
  }
  ~LogLines() { ResetLogSeams(); }
  std::vector<std::string> Matching(std::string_view aText) const {
    std::lock_guard<std::mutex> lock(mLock);
    std::vector<std::string> found;
    for (const std::string& line : mLines) {
      if (line.find(aText) != std::string::npos) found.push_back(line);
    }
    return found;
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
};

class VxUserStoreSilentKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!::getenv("VX_SILENT_SESSION")) GTEST_SKIP() << "no private session bus (run-with-keyring.sh --silent)";
    vxtest::PlayedSecretService& service = vxtest::PlayedSecretService::Get();
    ASSERT_TRUE(service.Failure().empty()) << service.Failure();
    service.Reset();
    service.SetSilent(true);
    mFolder = fs::temp_directory_path() / ("vx-user-silent-" + std::to_string(::getpid()));
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    mPath = (mFolder / "settings.bin").string();
  }
  // Also after a failed assertion: nothing of this test reaches the next one.
  void TearDown() override {
    if (::getenv("VX_SILENT_SESSION") && vxtest::PlayedSecretService::Get().Failure().empty()) EndEveryCall();
    if (!mFolder.empty()) fs::remove_all(mFolder);
  }

  static vxtest::DesktopStores& Stores() { return vxtest::DesktopStores::Get(); }

  // The service goes away and comes back, which ends every call that it dropped; then every store made
  // so far has gone and let go of the service.
  static void EndEveryCall() {
    vxtest::PlayedSecretService::Get().VanishNow();
    if (!Stores().AllEndedWithin(30s)) vxtest::EndTheProgram("the calls of a secret store did not end within 30 s");
  }

  // How long aCall took.
  static Clock::duration Timed(const std::function<void()>& aCall) {
    const auto start = Clock::now();
    aCall();
    return Clock::now() - start;
  }

  vxtest::EndsWithin mEndsWithin{90s};
  fs::path mFolder;
  std::string mPath;
};

TEST_F(VxUserStoreSilentKeyringTest, EachCallIsGivenUpAfterItsWait) {
  struct Case {
    const char* mName;
    const char* mConsequence;
    std::function<bool(VxDesktopSecretStore&)> mCall;  // true when the call reported success
  };
  const std::vector<Case> cases = {
      {"look-up", "no stored password was read",
       [](VxDesktopSecretStore& aStore) {
         return aStore.LookupPassword("zoe").mOutcome != VxSecretLookupOutcome::NotRead;
       }},
      {"store", "the password is not kept",
       [](VxDesktopSecretStore& aStore) {
         aStore.StorePassword({"zoe", vxtest::kPassword});
         return aStore.FinishStores();
       }},
      {"removal", "the password is not kept",
       [](VxDesktopSecretStore& aStore) {
         aStore.StorePassword({"zoe", ""});
         return aStore.FinishStores();
       }},
  };
  constexpr auto kWait = 400ms;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    LogLines log;
    bool succeeded = true;
    std::string error;
    const auto took = Timed([&] {
      // The store is gone as soon as the call gave up; its abandoned call must not need it.
      const auto store = Stores().Make(kWait);
      succeeded = c.mCall(*store);
      error = store->LastError();
    });
    EXPECT_FALSE(succeeded);
    // It waited for the service (no quick failure of another kind) and not longer than its wait.
    EXPECT_GE(took, kWait);
    EXPECT_LT(took, kWait + kSlack);
    EXPECT_EQ(error, "The secret service did not answer within 400 ms");
    const auto lines = log.Matching("The secret service did not answer within 400 ms");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.mConsequence), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("secret-7Qx"), std::string::npos);
  }
}

// A start whose look-up got no answer, then the exit (also the log-in box's Escape). With no log-in in
// between, the exit neither waits for the secret service nor sends anything: the entry that the look-up
// could not read is left as it is. After a log-in, the store waits behind the look-up that still runs:
// the exit waits for it once, within its one bound, and hands it, which never began, over no second
// time behind the same call.
TEST_F(VxUserStoreSilentKeyringTest, UnansweredLookUpThenExitSendsNothing) {
  vxtest::PlayedSecretService& service = vxtest::PlayedSecretService::Get();
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
  struct Case {
    const char* mName;
    const char* mLogIn;  // the password of a log-in before the exit, or none
    std::chrono::milliseconds mWait;
  };
  // After a log-in the wait is longer than the slack, so that a second wait would show.
  for (const Case& c : {Case{"no log-in", nullptr, 400ms}, Case{"a log-in", "typed at the log-in", 2000ms}}) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    service.Reset();
    service.SetSilent(true);
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(c.mWait));
    VxUserStore store;
    store.SetSecretStore(secrets);
    ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(store.GetPassword(), "");
    const std::size_t callsOfTheStart = service.Calls().size();
    EXPECT_GE(callsOfTheStart, 1u);
    if (c.mLogIn) store.SetPassword(c.mLogIn);
    LogLines log;
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(service.Calls().size(), callsOfTheStart);
    if (c.mLogIn) {
      EXPECT_GE(secrets->FinishTook(), c.mWait);
      EXPECT_LT(secrets->FinishTook(), c.mWait + kSlack);
      EXPECT_EQ(secrets->LastStoreOutcome(), VxSecretStoreOutcome::NotBegun);
      EXPECT_EQ(log.Matching("did not answer").size(), 1u);
    } else {
      EXPECT_LT(secrets->FinishTook(), c.mWait);
      EXPECT_TRUE(log.Matching("did not answer").empty());
    }
  }
}

// The desktop secret store with its own waits. What is timed is the waits for the secret service, not
// the settings file's writing and reading around them.
TEST_F(VxUserStoreSilentKeyringTest, SaveAtExitAndLoadAtStartEndWithinTheWait) {
  {
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make());
    VxUserStore store;
    store.SetSecretStore(secrets);
    vxtest::Fill(store);
    // The file is written all the same; only the password is not kept.
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_LT(secrets->FinishTook(), VX_SECRET_SERVICE_WAIT + kSlack);
  }
  const std::string bytes = vxtest::ReadBytes(mPath);
  EXPECT_EQ(vxtest::DecodeSettingsFile(bytes).find("secret-7Qx"), std::string::npos);

  auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make());
  VxUserStore next;  // a later run, with a password typed before the load
  next.SetSecretStore(secrets);
  next.SetPassword("typed");
  ASSERT_EQ(next.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_LT(secrets->LookupsTook(), VX_SECRET_SERVICE_WAIT + kSlack);
  EXPECT_EQ(next.GetAccountName(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB");
  EXPECT_EQ(next.GetPassword(), "typed");  // no entry could be read: the field keeps its value
}

}  // namespace
