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
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "VxLog.h"
#include "VxPlayedSecretService.h"
#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Service = vxtest::PlayedSecretService;

// Scheduling slack on top of a wait.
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
  // Also after a failed assertion: nothing of this test reaches the next one.
  void TearDown() override {
    if (::getenv("VX_SILENT_SESSION") && Played().Failure().empty()) EndEveryCall();
    if (!mFolder.empty()) fs::remove_all(mFolder);
  }

  static Service& Played() { return Service::Get(); }
  static vxtest::DesktopStores& Stores() { return vxtest::DesktopStores::Get(); }

  // The service goes away and comes back, which ends every call that it has not answered and every
  // window that is open; then every store made so far has gone and let go of the service.
  static void EndEveryCall() {
    Played().VanishNow();
    if (!Stores().AllEndedWithin(30s)) vxtest::EndTheProgram("the calls of a secret store did not end within 30 s");
  }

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

  vxtest::EndsWithin mEndsWithin{90s};
  fs::path mFolder;
  std::string mPath;
};

TEST_F(VxUserStoreLateKeyringTest, LateLookUpThenExitLeavesTheEntry) {
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetDelay(600ms);  // later than the look-up waits
  constexpr auto kWait = 400ms;
  {
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(kWait));
    VxUserStore store;
    store.SetSecretStore(secrets);
    ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(store.GetPassword(), "");
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
    // The exit did not wait for the late call: nothing was handed over, so it waited for nothing.
    EXPECT_LT(secrets->FinishTook(), kWait);
  }
  // Once the look-up's late answers have all come and the program is gone, nothing but the look-up's
  // calls ever reached the service.
  ASSERT_TRUE(Stores().AllEndedWithin(30s));
  EXPECT_EQ(CallsNamed("CreateItem") + CallsNamed("Delete"), 0u);
  EXPECT_EQ(Secrets(), std::vector<std::string>{"remembered"});
}

TEST_F(VxUserStoreLateKeyringTest, ExitRightAfterALogInWaitsForTheStore) {
  Played().SetDelay(150ms);
  constexpr auto kWait = 3000ms;
  VxUserStore store;
  store.SetSecretStore(Stores().Make(kWait));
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
  auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(kWait));
  VxUserStore store;
  store.SetSecretStore(secrets);
  store.SetPassword("typed at the log-in");
  // The program runs on meanwhile; the entry appears once the member has answered the window.
  const auto deadline = Clock::now() + 15s;
  while (Secrets().empty() && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(Secrets(), std::vector<std::string>{"typed at the log-in"});
  EXPECT_EQ(CallsNamed("CreateCollection"), 1u);
  // The store ends (after the removal of other entries), then the member closes the program.
  ASSERT_EQ(secrets->LastStoreOutcomeOnceEnded(deadline), VxSecretStoreOutcome::Kept);
  const std::size_t before = Played().Calls().size();
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_LT(secrets->FinishTook(), kWait);     // nothing left to wait for
  EXPECT_EQ(Played().Calls().size(), before);  // the exit stores nothing again
}

TEST_F(VxUserStoreLateKeyringTest, ExitBesideAWindowOpenLongerThanTheWaitWaitsForTheMembersAnswer) {
  Played().SetCollection(false);
  Played().SetWindow(Service::WindowAnswer::Never, 0ms);  // until the member answers it
  constexpr auto kWait = 300ms;
  auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(kWait, 20000ms));
  VxUserStore store;
  store.SetSecretStore(secrets);
  store.SetPassword("typed at the log-in");
  // The window has been open for longer than the wait when the member closes the program, and the
  // member answers it once the exit has waited longer than that again.
  const auto deadline = Clock::now() + 15s;
  while (Played().WindowsOpened() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(Played().WindowsOpened(), 1);
  std::this_thread::sleep_for(3 * kWait);
  ASSERT_EQ(Played().WindowsEnded(), 0);
  std::thread member([&] {
    while (secrets->WaitsBegun() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(3 * kWait);
    Played().AnswerTheOpenWindow(Service::WindowAnswer::Unlock);
  });
  LogLines log;
  const int saved = store.SaveUserSettings(mPath);
  member.join();
  ASSERT_EQ(saved, VX_SETTINGS_DONE);
  // The exit waited for the member's answer and for the store after it.
  EXPECT_EQ(Played().WindowsEnded(), 1);
  EXPECT_EQ(Secrets(), std::vector<std::string>{"typed at the log-in"});
  EXPECT_TRUE(log.Matching("did not answer").empty());
  EXPECT_TRUE(log.Matching("got no answer").empty());
}

// A look-up that the start stops waiting for while the unlock window waits for the member leaves the
// window alone (a dismissal there ended a desktop keyring's daemon, and libsecret then answered the
// call twice); the member's late answer gives the password, unless a password was typed meanwhile or
// the store names another account by then (a log-in that the server accepted and whose catalogue draw
// failed after it changed the name) until the name is the one looked up again.
TEST_F(VxUserStoreLateKeyringTest, ALookUpGivenUpAtItsWindowLeavesTheWindowToTheMember) {
  struct Case {
    const char* mName;
    const char* mTypedMeanwhile;  // a password set before the member answers the window, or none
    const char* mNamedMeanwhile;  // an account name set before the member answers the window, or none
    const char* mTypedAfter;      // a password set once the store took the late answer, or none
    const char* mNamedAfter;      // an account name set once the store took the late answer (after mTypedAfter)
    std::string mPassword;        // the field in the end
    std::vector<std::string> mSecrets;
  };
  const std::vector<Case> cases = {
      {"nothing typed meanwhile: the late answer is taken",
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       "remembered",
       {"remembered"}},
      {"a log-in meanwhile: its password stays", "typed", nullptr, nullptr, nullptr, "typed", {"typed"}},
      {"another account named meanwhile: the late answer is none of its",
       nullptr,
       "bob",
       nullptr,
       nullptr,
       "",
       {"remembered"}},
      {"another account named meanwhile, then the one looked up again: the late answer is taken then",
       nullptr,
       "bob",
       nullptr,
       "zoe",
       "remembered",
       {"remembered"}},
      {"another account named meanwhile, a log-in, then the one looked up again: the log-in's password stays",
       nullptr,
       "bob",
       "typed",
       "zoe",
       "typed",
       {"typed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    Played().Reset();
    Played().AddItem(EarlierRunsEntry(), "remembered");
    Played().SetLocked(true);
    Played().SetWindow(Service::WindowAnswer::Unlock, 1500ms);
    Played().SetVanishOnDismiss(true);  // as the daemon that ended at a dismissal
    // zoe's settings file again: the exit of the case before saved its own name.
    vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(2000ms, 300ms));
    VxUserStore store;
    store.SetSecretStore(secrets);
    ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(store.GetPassword(), "");
    if (c.mNamedMeanwhile) store.SetAccountName(c.mNamedMeanwhile);
    if (c.mTypedMeanwhile) store.SetPassword(c.mTypedMeanwhile);
    // Until the late answer reached the store (each read of the password looks for it), and then its
    // password the field, where it is taken.
    const auto deadline = Clock::now() + 15s;
    while (secrets->LateLookupsTaken() == 0 && Clock::now() < deadline) {
      (void)store.GetPassword();
      std::this_thread::sleep_for(50ms);
    }
    if (c.mTypedAfter) store.SetPassword(c.mTypedAfter);
    if (c.mNamedAfter) store.SetAccountName(c.mNamedAfter);
    while ((store.GetPassword() != c.mPassword || Secrets() != c.mSecrets) && Clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(secrets->LateLookupsTaken(), 1);
    EXPECT_EQ(store.GetPassword(), c.mPassword);
    EXPECT_EQ(Secrets(), c.mSecrets);
    EXPECT_EQ(CallsNamed("Dismiss"), 0u);
    EXPECT_EQ(Played().WindowsOpened(), 1);
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(Secrets(), c.mSecrets);
  }
}

TEST_F(VxUserStoreLateKeyringTest, AWindowWhoseServiceGoesAwayEndsItsCall) {
  // The member leaves the unlock window open and the service's process ends meanwhile (no answer, no
  // Completed). The call ends, without a GLib critical, and the next call of the same store is
  // answered by the service that comes back.
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetLocked(true);
  Played().SetWindow(Service::WindowAnswer::Never, 0ms);
  auto secrets = Stores().Make(2000ms, 20000ms);
  std::thread goes([] {
    const auto deadline = Clock::now() + 10s;
    while (Played().WindowsOpened() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    Played().VanishNow();
  });
  const auto took = Timed([&] { EXPECT_EQ(secrets->LookupPassword("zoe").mOutcome, VxSecretLookupOutcome::NotRead); });
  goes.join();
  EXPECT_LT(took, 15s);  // long before the window's wait: the call ended with the service
  Played().SetLocked(false);
  const VxSecretLookup next = secrets->LookupPassword("zoe");
  EXPECT_EQ(next.mOutcome, VxSecretLookupOutcome::Found) << secrets->LastError();
  EXPECT_EQ(next.mPassword, "remembered");
}

// A store counts only once the service kept it: a new keyring's window dismissed at the first log-in
// is shown again at the next chance, a log-in with the same password or the exit.
TEST_F(VxUserStoreLateKeyringTest, AStoreWhoseWindowWasDismissedIsHandedOverAgain) {
  struct Case {
    const char* mName;
    bool mLogInAgain;  // else the exit
  };
  for (const Case& c : {Case{"the next log-in", true}, Case{"the exit", false}}) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    Played().Reset();
    Played().SetCollection(false);
    Played().SetWindow(Service::WindowAnswer::Dismiss, 100ms);
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(3000ms, 20000ms));
    VxUserStore store;
    store.SetSecretStore(secrets);
    store.SetAccountName("zoe");
    store.SetPassword("typed at the log-in");
    const auto deadline = Clock::now() + 15s;
    ASSERT_EQ(secrets->LastStoreOutcomeOnceEnded(deadline), VxSecretStoreOutcome::Refused);
    ASSERT_EQ(Played().WindowsEnded(), 1);
    ASSERT_TRUE(Secrets().empty());
    Played().SetWindow(Service::WindowAnswer::Unlock, 100ms);
    if (c.mLogInAgain) {
      store.SetPassword("typed at the log-in");
      while (Secrets().empty() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(Secrets(), std::vector<std::string>{"typed at the log-in"});
    EXPECT_EQ(CallsNamed("CreateCollection"), 2u);
  }
}

TEST_F(VxUserStoreLateKeyringTest, EntryOfAnEarlierRunIsFoundAlsoInALockedCollection) {
  struct Case {
    const char* mName;
    bool mLocked;
  };
  for (const Case& c : {Case{"unlocked", false}, Case{"locked, unlocked through its window", true}}) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    Played().Reset();
    Played().AddItem(EarlierRunsEntry(), "remembered");
    Played().SetLocked(c.mLocked);
    // The member types the keyring's password: longer than a call's wait, within the window's.
    Played().SetWindow(Service::WindowAnswer::Unlock, 2500ms);
    VxUserStore store;
    store.SetSecretStore(Stores().Make(1000ms, 15000ms));
    ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(store.GetPassword(), "remembered");
    EXPECT_EQ(CallsNamed("Prompt"), c.mLocked ? 1u : 0u);
    // The searches never name the schema (a desktop keyring matches no locked item on it): first the
    // account's entry, then the application's.
    EXPECT_EQ(Played().Searches(), (std::vector<Service::Attributes>{
                                       {{"application", VX_SECRET_APPLICATION}, {VX_SECRET_ACCOUNT_ATTRIBUTE, "zoe"}},
                                       {{"application", VX_SECRET_APPLICATION}}}));
  }
}

// Another run's store replaces the entries while a look-up reads them: an item that the search found
// is gone (at another path) before it is read. The look-up counts it as absent and asks once more,
// reads the entry that is there, and no GLib critical ends the program.
TEST_F(VxUserStoreLateKeyringTest, AnItemThatGoesAwayBetweenTheSearchAndItsReadingIsLookedUpAgain) {
  const Service::Attributes zoes = {{"application", VX_SECRET_APPLICATION},
                                    {VX_SECRET_ACCOUNT_ATTRIBUTE, "zoe"},
                                    {"xdg:schema", VX_SECRET_SCHEMA_NAME}};
  const Service::Attributes bobs = {{"application", VX_SECRET_APPLICATION},
                                    {VX_SECRET_ACCOUNT_ATTRIBUTE, "bob"},
                                    {"xdg:schema", VX_SECRET_SCHEMA_NAME}};
  struct Case {
    const char* mName;
    std::vector<std::pair<Service::Attributes, std::string>> mItems;
    Service::Attributes mMoves;
    std::string mPassword;
  };
  const std::vector<Case> cases = {
      {"the account's entry", {{zoes, "zoe-pw"}}, zoes, "zoe-pw"},
      {"an entry of an earlier run", {{EarlierRunsEntry(), "remembered"}}, EarlierRunsEntry(), "remembered"},
      {"the account's entry beside another member's", {{bobs, "bob-pw"}, {zoes, "zoe-pw"}}, zoes, "zoe-pw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    Played().Reset();
    for (const auto& [attributes, secret] : c.mItems) Played().AddItem(attributes, secret);
    Played().MoveAfterTheNextSearch(c.mMoves);
    auto secrets = Stores().Make(3000ms, 3000ms);
    const VxSecretLookup lookup = secrets->LookupPassword("zoe");
    EXPECT_EQ(lookup.mOutcome, VxSecretLookupOutcome::Found) << secrets->LastError();
    EXPECT_EQ(lookup.mPassword, c.mPassword);
  }
}

// The exit waits once, within one bound, for a store queued behind a look-up that the start left at an
// unlock window nobody answers: that window is the look-up's, not the store's, so the exit waits the
// answer wait, not the window wait, and hands the store, which never began, over no second time.
TEST_F(VxUserStoreLateKeyringTest, TheExitWaitsNotForAWindowThatTheStartsLookUpLeftOpen) {
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetLocked(true);
  Played().SetWindow(Service::WindowAnswer::Never, 0ms);
  constexpr auto kWait = 1000ms;
  constexpr auto kWindowWait = 3000ms;
  auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(kWait, kWindowWait));
  VxUserStore store;
  store.SetSecretStore(secrets);
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);  // gives up at the window
  const auto deadline = Clock::now() + 15s;
  while (Played().WindowsOpened() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(Played().WindowsOpened(), 1);
  store.SetPassword("typed at the log-in");
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_GE(secrets->FinishTook(), kWait);
  EXPECT_LT(secrets->FinishTook(), kWait + kSlack);
  EXPECT_EQ(secrets->LastStoreOutcome(), VxSecretStoreOutcome::NotBegun);
  EXPECT_EQ(Played().WindowsOpened(), 1);
  EXPECT_EQ(CallsNamed("CreateItem"), 0u);
  Played().VanishNow();  // the window goes with the service: the look-up ends
}

// The member dismisses the window of the exit's store ("Choose password for new keyring"): that is the
// member's answer. The exit asks no second time and ends at once.
TEST_F(VxUserStoreLateKeyringTest, AWindowThatTheMemberDismissesAtTheExitIsNotShownAgain) {
  Played().SetCollection(false);
  constexpr auto kMembersAnswer = 2000ms;  // after the exit began
  Played().SetWindow(Service::WindowAnswer::Dismiss, kMembersAnswer);
  auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(3000ms, 20000ms));
  VxUserStore store;
  store.SetSecretStore(secrets);
  store.SetAccountName("zoe");
  store.SetPassword("typed at the log-in");
  const auto deadline = Clock::now() + 15s;
  while (Played().WindowsOpened() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(Played().WindowsOpened(), 1);
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const auto exitEnded = Clock::now();
  ASSERT_EQ(Played().WindowsEnded(), 1);
  EXPECT_EQ(Played().WindowsOpened(), 1);
  EXPECT_EQ(CallsNamed("CreateCollection"), 1u);
  EXPECT_LT(exitEnded - Played().WindowEndedAt(), kMembersAnswer / 2);
  EXPECT_EQ(secrets->LastStoreOutcome(), VxSecretStoreOutcome::Refused);
  EXPECT_TRUE(Secrets().empty());
}

// The member declines a window of the secret service while the exit waits (presses Escape in it): the
// new keyring's window of the exit's own store, that window with a store of a changed password queued
// behind it, or the unlock window that the start's look-up left open, with the log-in's store queued
// behind it. That is the member's answer to the exit: its wait ends at once, the stores still queued
// end as never begun (the next log-in hands them over again), no later call of the exit shows a window,
// and the log says that the member declined, not what the library answered.
TEST_F(VxUserStoreLateKeyringTest, AWindowDeclinedWhileTheExitWaitsEndsTheExit) {
  struct Case {
    const char* mName;
    bool mLockedEntry;                    // an earlier run's entry in a locked collection; else no collection yet
    std::vector<std::string> mPasswords;  // set in turn before the exit, the first with its window open
    VxSecretStoreOutcome mLastStore;
    std::vector<std::string> mSecrets;
  };
  const std::vector<Case> cases = {
      {"the new keyring's window of the exit's store",
       false,
       {"typed at the log-in"},
       VxSecretStoreOutcome::Refused,
       {}},
      {"the new keyring's window, a changed password's store queued behind it",
       false,
       {"typed at the log-in", "changed"},
       VxSecretStoreOutcome::NotBegun,
       {}},
      {"the unlock window that the start left open, a log-in's store queued behind it",
       true,
       {"typed at the log-in"},
       VxSecretStoreOutcome::NotBegun,
       {"remembered"}},
  };
  // Long enough that a second window, which the exit would wait for, shows in the exit's time.
  constexpr auto kWindowWait = 4000ms;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    Played().Reset();
    Played().SetWindow(Service::WindowAnswer::Never, 0ms);  // until the member declines it
    if (c.mLockedEntry) {
      Played().AddItem(EarlierRunsEntry(), "remembered");
      Played().SetLocked(true);
    } else {
      Played().SetCollection(false);
    }
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(3000ms, kWindowWait));
    VxUserStore store;
    store.SetSecretStore(secrets);
    if (c.mLockedEntry) {
      ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);  // gives up at the unlock window
      ASSERT_EQ(store.GetPassword(), "");
    } else {
      store.SetAccountName("zoe");
    }
    const auto deadline = Clock::now() + 15s;
    for (const std::string& password : c.mPasswords) {
      store.SetPassword(password);
      while (Played().WindowsOpened() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
      ASSERT_EQ(Played().WindowsOpened(), 1);
    }
    // The member presses Escape once the exit waits.
    std::thread member([&] {
      while (secrets->WaitsBegun() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
      Played().AnswerTheOpenWindow(Service::WindowAnswer::Dismiss);
    });
    LogLines log;
    const int saved = store.SaveUserSettings(mPath);
    const auto exitEnded = Clock::now();
    member.join();
    ASSERT_EQ(saved, VX_SETTINGS_DONE);
    ASSERT_EQ(Played().WindowsEnded(), 1);
    EXPECT_EQ(Played().WindowsOpened(), 1);
    EXPECT_LT(exitEnded - Played().WindowEndedAt(), kSlack);
    EXPECT_EQ(secrets->LastStoreOutcome(), c.mLastStore);
    EXPECT_EQ(Secrets(), c.mSecrets);
    // The one call that asked for a window was the declined one's.
    EXPECT_EQ(CallsNamed("CreateCollection") + CallsNamed("Unlock"), 1u);
    EXPECT_EQ(log.Matching("The password is not kept: the member declined the keyring's window").size(), 1u);
    EXPECT_EQ(log.Matching("The password is not kept").size(), 1u);  // not what the library answered
    EXPECT_TRUE(log.Matching("got no answer").empty());
  }
}

// A window that ends without the member's answer was declined by nobody: the service could not show
// it, or went away while it was open and the exit waited. The store failed, the log gives the reason,
// and the exit hands the store over once more (which fails too: the service cannot show its window,
// or has not come back yet).
TEST_F(VxUserStoreLateKeyringTest, AWindowThatEndsWithoutTheMembersAnswerIsNoRefusal) {
  struct Case {
    const char* mName;
    bool mCanShow;  // else the service cannot show the window; if it can, it goes away at the exit
    const char* mReason;
    std::size_t mNotKept;  // lines that say so: the exit's first wait, and a store handed over after it
  };
  const std::vector<Case> cases = {
      {"a window that the service cannot show", false, "no window can be shown", 1},
      {"a window whose service goes away while the exit waits", true,
       "the secret service's window went away without an answer", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    EndEveryCall();
    Played().Reset();
    Played().SetCollection(false);
    Played().SetWindow(c.mCanShow ? Service::WindowAnswer::Never : Service::WindowAnswer::CannotShow, 0ms);
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(3000ms, 20000ms));
    VxUserStore store;
    store.SetSecretStore(secrets);
    store.SetAccountName("zoe");
    store.SetPassword("typed at the log-in");
    const auto deadline = Clock::now() + 15s;
    if (c.mCanShow) {
      while (Played().WindowsOpened() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
      ASSERT_EQ(Played().WindowsOpened(), 1);
    } else {
      ASSERT_EQ(secrets->LastStoreOutcomeOnceEnded(deadline), VxSecretStoreOutcome::Failed);
    }
    // The service goes away once the exit waits, and comes back unable to show a window.
    std::thread goes([&] {
      if (!c.mCanShow) return;
      while (secrets->WaitsBegun() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
      Played().SetWindow(Service::WindowAnswer::CannotShow, 0ms);
      Played().VanishNow();
    });
    LogLines log;
    const int saved = store.SaveUserSettings(mPath);
    goes.join();
    ASSERT_EQ(saved, VX_SETTINGS_DONE);
    EXPECT_EQ(secrets->LastStoreOutcome(), VxSecretStoreOutcome::Failed);
    EXPECT_TRUE(Secrets().empty());
    EXPECT_TRUE(log.Matching("declined").empty());
    const auto lines = log.Matching("The password is not kept: ");
    ASSERT_EQ(lines.size(), c.mNotKept);
    EXPECT_NE(lines[0].find(c.mReason), std::string::npos) << lines[0];
  }
}

TEST_F(VxUserStoreLateKeyringTest, RefusedUnlockIsNotReadAndTheExitLeavesTheEntry) {
  Played().AddItem(EarlierRunsEntry(), "remembered");
  Played().SetLocked(true);
  Played().SetWindow(Service::WindowAnswer::Dismiss, 100ms);
  auto secrets = Stores().Make(2000ms);
  EXPECT_EQ(secrets->LookupPassword("zoe").mOutcome, VxSecretLookupOutcome::NotRead);
  VxUserStore store;
  store.SetSecretStore(secrets);
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(CallsNamed("CreateItem") + CallsNamed("Delete"), 0u);
  EXPECT_EQ(Secrets(), std::vector<std::string>{"remembered"});
}

}  // namespace
