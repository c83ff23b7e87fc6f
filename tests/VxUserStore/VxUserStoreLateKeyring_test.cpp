// The password through a desktop secret service that answers late, keeps its items locked until a
// window is answered, or has no collection yet. run-with-keyring.sh --silent starts a private D-Bus
// session without a keyring and sets VX_SILENT_SESSION; the test program plays the service
// (VxPlayedSecretService.h). Without that session the tests are skipped.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VxPlayedSecretService.h"
#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Service = vxtest::PlayedSecretService;

// Scheduling slack on top of a wait.
constexpr auto kSlack = 1500ms;

// The attributes of the entry as earlier runs stored it (with the schema's name).
Service::Attributes EarlierRunsEntry() {
  return {{"application", VX_SECRET_APPLICATION}, {"xdg:schema", VX_SECRET_SCHEMA_NAME}};
}

class VxUserStoreLateKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!::getenv("VX_SILENT_SESSION")) GTEST_SKIP() << "no private session bus (run-with-keyring.sh --silent)";
    ASSERT_TRUE(Played().Failure().empty()) << Played().Failure();
    Played().Reset();
    mFolder = fs::temp_directory_path() / ("vx-user-late-" + std::to_string(::getpid()));
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    mPath = (mFolder / "settings.bin").string();
    vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
  }
  void TearDown() override {
    if (!mFolder.empty()) fs::remove_all(mFolder);
  }

  static Service& Played() { return Service::Get(); }

  static Clock::duration Timed(const std::function<void()>& aCall) {
    const auto start = Clock::now();
    aCall();
    return Clock::now() - start;
  }

  // The secrets of the played service's items.
  static std::vector<std::string> Secrets() {
    std::vector<std::string> secrets;
    for (const auto& item : Played().Items()) secrets.push_back(item.mSecret);
    return secrets;
  }

  static std::size_t CallsNamed(const std::string& aName) {
    std::size_t count = 0;
    for (const auto& call : Played().Calls()) count += call == aName ? 1 : 0;
    return count;
  }

  fs::path mFolder;
  std::string mPath;
};

TEST_F(VxUserStoreLateKeyringTest, LateLookUpThenExitLeavesTheEntry) {
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetDelay(600ms);  // later than the look-up waits
  constexpr auto kWait = 400ms;
  VxUserStore store;
  store.SetSecretStore(std::make_shared<VxDesktopSecretStore>(kWait));
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(store.GetPassword(), "");
  const auto took = Timed([&] { ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE); });
  EXPECT_LT(took, kWait);
  // Give the late answers time to arrive: nothing but the look-up's calls ever reached the service.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(CallsNamed("CreateItem") + CallsNamed("Delete"), 0u);
  EXPECT_EQ(Secrets(), std::vector<std::string>{"remembered"});
}

TEST_F(VxUserStoreLateKeyringTest, ExitRightAfterALogInWaitsForTheStore) {
  Played().SetDelay(150ms);
  constexpr auto kWait = 3000ms;
  VxUserStore store;
  store.SetSecretStore(std::make_shared<VxDesktopSecretStore>(kWait));
  store.SetPassword("typed at the log-in");
  const auto took = Timed([&] { ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE); });
  EXPECT_LT(took, kWait + kSlack);
  EXPECT_EQ(Secrets(), std::vector<std::string>{"typed at the log-in"});
  EXPECT_EQ(CallsNamed("CreateItem"), 1u);  // stored once, not again at the exit
}

TEST_F(VxUserStoreLateKeyringTest, NewKeyringsWindowIsNotCutOffByTheWait) {
  // No collection yet: the store opens "Choose password for new keyring", which the member answers
  // long after the wait of a call.
  Played().SetCollection(false);
  Played().SetWindow(Service::WindowAnswer::Unlock, 1500ms);
  constexpr auto kWait = 400ms;
  VxUserStore store;
  store.SetSecretStore(std::make_shared<VxDesktopSecretStore>(kWait));
  store.SetPassword("typed at the log-in");
  // The program runs on meanwhile; the entry appears once the member has answered the window.
  const auto deadline = Clock::now() + 15s;
  while (Secrets().empty() && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(Secrets(), std::vector<std::string>{"typed at the log-in"});
  EXPECT_EQ(CallsNamed("CreateCollection"), 1u);
  const std::size_t before = Played().Calls().size();
  const auto took = Timed([&] { ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE); });
  EXPECT_LT(took, kWait);
  EXPECT_EQ(Played().Calls().size(), before);  // the exit stores nothing again
}

TEST_F(VxUserStoreLateKeyringTest, EntryOfAnEarlierRunIsFoundAlsoInALockedCollection) {
  struct Case {
    const char* mName;
    bool mLocked;
  };
  for (const Case& c : {Case{"unlocked", false}, Case{"locked, unlocked through its window", true}}) {
    SCOPED_TRACE(c.mName);
    Played().Reset();
    Played().AddItem(EarlierRunsEntry(), "remembered");
    Played().SetLocked(c.mLocked);
    // The member types the keyring's password: longer than a call's wait, within the window's.
    Played().SetWindow(Service::WindowAnswer::Unlock, 2500ms);
    VxUserStore store;
    store.SetSecretStore(std::make_shared<VxDesktopSecretStore>(1000ms, 15000ms));
    ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(store.GetPassword(), "remembered");
    EXPECT_EQ(CallsNamed("Prompt"), c.mLocked ? 1u : 0u);
    // The search names the application only: a desktop keyring matches no locked item on the schema.
    ASSERT_FALSE(Played().Searches().empty());
    for (const auto& search : Played().Searches()) {
      EXPECT_EQ(search, (Service::Attributes{{"application", VX_SECRET_APPLICATION}}));
    }
  }
}

TEST_F(VxUserStoreLateKeyringTest, RefusedUnlockIsNotReadAndTheExitLeavesTheEntry) {
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetLocked(true);
  Played().SetWindow(Service::WindowAnswer::Dismiss, 100ms);
  auto secrets = std::make_shared<VxDesktopSecretStore>(2000ms);
  EXPECT_EQ(secrets->LookupPassword().mOutcome, VxSecretLookupOutcome::NotRead);
  VxUserStore store;
  store.SetSecretStore(secrets);
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(CallsNamed("CreateItem") + CallsNamed("Delete"), 0u);
  EXPECT_EQ(Secrets(), std::vector<std::string>{"remembered"});
}

TEST_F(VxUserStoreLateKeyringTest, WindowWhoseServiceVanishesEndsItsCall) {
  // The member leaves the unlock window open; the look-up is given up and dismisses the window, and
  // the service's process ends with it (as gnome-keyring's does). The call ends, without a GLib
  // critical, and the next call of the same store is answered.
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetLocked(true);
  Played().SetWindow(Service::WindowAnswer::Never, 0ms);
  Played().SetVanishOnDismiss(true);
  VxDesktopSecretStore secrets(2000ms, 300ms);
  EXPECT_EQ(secrets.LookupPassword().mOutcome, VxSecretLookupOutcome::NotRead);
  const auto deadline = Clock::now() + 5s;
  while (CallsNamed("Dismiss") == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(CallsNamed("Dismiss"), 1u);
  Played().SetLocked(false);
  const VxSecretLookup next = secrets.LookupPassword();
  EXPECT_EQ(next.mOutcome, VxSecretLookupOutcome::Found) << secrets.LastError();
  EXPECT_EQ(next.mPassword, "remembered");
}

}  // namespace
