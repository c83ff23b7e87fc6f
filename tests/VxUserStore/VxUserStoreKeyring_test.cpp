// The password through a real desktop secret service. run-with-keyring.sh starts a private D-Bus
// session with its own unlocked gnome-keyring (keyring password "vx-test-keyring") in a temporary home
// folder and sets VX_KEYRING_SESSION; without it the tests are skipped.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "VxPlayedPrompter.h"
#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kKeyringPassword = "vx-test-keyring";
constexpr auto kCheckWait = 10000ms;
// How many stores the other run of ALookUpBesideTheStoresOfAnotherRunReadsTheEntryThatIsThere makes.
constexpr int kStoresInTurn = 200;

// One connection to the session bus, held for as long as the object lives: a session opened with the
// keyring belongs to the connection that opened it.
class SessionBus {
 public:
  SessionBus() {
    GError* error = nullptr;
    mConnection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!mConnection) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
  }
  ~SessionBus() {
    if (mConnection) g_object_unref(mConnection);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // The reply, or nothing (and the test fails) on an error.
  GVariant* Call(const char* aDestination, const char* aPath, const char* aInterface, const char* aMethod,
                 GVariant* aArguments) {
    if (!mConnection) {
      if (aArguments) g_variant_unref(g_variant_ref_sink(aArguments));
      return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(mConnection, aDestination, aPath, aInterface, aMethod, aArguments,
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (!reply) {
      ADD_FAILURE() << aMethod << ": " << error->message;
      g_error_free(error);
    }
    return reply;
  }
  // A call to the keyring.
  GVariant* CallKeyring(const char* aPath, const char* aInterface, const char* aMethod, GVariant* aArguments) {
    return Call("org.freedesktop.secrets", aPath, aInterface, aMethod, aArguments);
  }
  GVariant* CallTheBus(const char* aMethod, GVariant* aArguments) {
    return Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", aMethod, aArguments);
  }

 private:
  GDBusConnection* mConnection = nullptr;
};

// The unique bus name of the keyring daemon's connection ("" when none holds the service's name).
std::string KeyringOwner() {
  SessionBus bus;
  GVariant* reply = bus.CallTheBus("GetNameOwner", g_variant_new("(s)", "org.freedesktop.secrets"));
  if (!reply) return {};
  const gchar* owner = nullptr;
  g_variant_get(reply, "(&s)", &owner);
  std::string name = owner;
  g_variant_unref(reply);
  return name;
}

// The object path of the keyring's default collection.
std::string DefaultCollection() {
  SessionBus bus;
  GVariant* reply = bus.CallKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
                                    g_variant_new("(s)", "default"));
  if (!reply) return {};
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  std::string collection = path;
  g_variant_unref(reply);
  return collection;
}

void LockCollection(const std::string& aCollection) {
  SessionBus bus;
  const gchar* paths[] = {aCollection.c_str(), nullptr};
  GVariant* reply = bus.CallKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                                    g_variant_new("(^ao)", paths));
  if (reply) g_variant_unref(reply);
}

// Unlocks the collection with the keyring's password, as its window would, through gnome-keyring's
// interface for that (a plain session, on the same connection, carries the password).
void UnlockCollection(const std::string& aCollection) {
  SessionBus bus;
  GVariant* opened = bus.CallKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                                     g_variant_new("(sv)", "plain", g_variant_new_string("")));
  if (!opened) return;
  GVariant* output = nullptr;
  const gchar* session = nullptr;
  g_variant_get(opened, "(v&o)", &output, &session);
  GVariant* master = g_variant_new("(o@ay@ays)", session, g_variant_new_array(G_VARIANT_TYPE_BYTE, nullptr, 0),
                                   g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kKeyringPassword,
                                                             std::char_traits<char>::length(kKeyringPassword), 1),
                                   "text/plain");
  GVariant* reply =
      bus.CallKeyring("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                      "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", aCollection.c_str(), master));
  if (reply) g_variant_unref(reply);
  g_variant_unref(output);
  g_variant_unref(opened);
}

// Deletes the collection (gnome-keyring asks nothing for it): the keyring has no default collection
// then, and the next store opens the window "Choose password for new keyring".
void DeleteCollection(const std::string& aCollection) {
  SessionBus bus;
  GVariant* reply =
      bus.CallKeyring(aCollection.c_str(), "org.freedesktop.Secret.Collection", "Delete", g_variant_new("()"));
  if (reply) g_variant_unref(reply);
}

// Ends the keyring daemon and has the bus start a new one, which loads the keyring from its file on
// disk, locked, as after a reboot. True when the new daemon holds the service's name.
bool RestartKeyringDaemon() {
  SessionBus bus;
  const std::string owner = KeyringOwner();
  if (owner.empty()) return false;
  GVariant* reply = bus.CallTheBus("GetConnectionUnixProcessID", g_variant_new("(s)", owner.c_str()));
  if (!reply) return false;
  guint32 daemon = 0;
  g_variant_get(reply, "(u)", &daemon);
  g_variant_unref(reply);
  if (daemon == 0 || ::kill(static_cast<pid_t>(daemon), SIGTERM) != 0) return false;
  // The daemon gives up its name as it ends (its keyring file was written at each change).
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    GVariant* has = bus.CallTheBus("NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"));
    gboolean owned = TRUE;
    if (has) {
      g_variant_get(has, "(b)", &owned);
      g_variant_unref(has);
    }
    if (!owned) break;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  GVariant* started = bus.CallTheBus("StartServiceByName", g_variant_new("(su)", "org.freedesktop.secrets", 0u));
  if (started) g_variant_unref(started);
  return !KeyringOwner().empty() && KeyringOwner() != owner;
}

// The application's entries as the keyring lists them (its own service object, released after).
struct ListedEntry {
  std::string mAccount;  // "" when the entry names none
  std::string mPassword;
};
std::vector<ListedEntry> ApplicationEntries() {
  GError* error = nullptr;
  SecretService* service =
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  std::vector<ListedEntry> entries;
  if (!service) {
    ADD_FAILURE() << (error ? error->message : "no secret service");
    if (error) g_error_free(error);
    return entries;
  }
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("application"), const_cast<char*>(VX_SECRET_APPLICATION));
  GList* items = secret_service_search_sync(
      service, nullptr, attributes,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      &error);
  g_hash_table_unref(attributes);
  if (error) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  for (GList* each = items; each; each = each->next) {
    auto* item = static_cast<SecretItem*>(each->data);
    ListedEntry entry;
    GHashTable* itemAttributes = secret_item_get_attributes(item);
    if (const auto* account =
            static_cast<const char*>(g_hash_table_lookup(itemAttributes, VX_SECRET_ACCOUNT_ATTRIBUTE))) {
      entry.mAccount = account;
    }
    g_hash_table_unref(itemAttributes);
    if (SecretValue* value = secret_item_get_secret(item)) {
      entry.mPassword = secret_value_get_text(value) ? secret_value_get_text(value) : "";
      secret_value_unref(value);
    }
    entries.push_back(std::move(entry));
  }
  g_list_free_full(items, g_object_unref);
  g_object_unref(service);
  return entries;
}

// Removes every entry of the application (its own service object, released after).
void RemoveApplicationEntries() {
  GError* error = nullptr;
  SecretService* service =
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) {
    ADD_FAILURE() << (error ? error->message : "no secret service");
    if (error) g_error_free(error);
    return;
  }
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("application"), const_cast<char*>(VX_SECRET_APPLICATION));
  secret_service_clear_sync(service, nullptr, attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  g_object_unref(service);
}

using vxtest::PlayedPrompter;

class VxUserStoreKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!::getenv("VX_KEYRING_SESSION")) GTEST_SKIP() << "no private secret service (run-with-keyring.sh)";
    mFolder = fs::temp_directory_path() / ("vx-user-keyring-" + std::to_string(::getpid()));
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    mPath = (mFolder / "settings.bin").string();
  }
  // Also after a failed assertion: nothing of this test reaches the next one. The prompter refuses new
  // windows again and declines the open ones (those of this program's stores, and those that a child
  // left in the daemon), the stores' calls end, and the keyring is unlocked, with its default
  // collection.
  void TearDown() override {
    if (::getenv("VX_KEYRING_SESSION")) {
      PlayedPrompter& prompter = PlayedPrompter::Get();
      if (prompter.Failure().empty() && !prompter.EndEveryWindow(30s)) {
        vxtest::EndTheProgram("a window of the keyring was still open 30 s after it was declined");
      }
      if (!Stores().AllEndedWithin(30s)) vxtest::EndTheProgram("the calls of a secret store did not end within 30 s");
      const std::string collection = DefaultCollection();
      if (collection == "/") {
        EXPECT_EQ(MakeTheDefaultCollection(), "");
      } else if (!collection.empty()) {
        UnlockCollection(collection);
      }
    }
    if (!mFolder.empty()) fs::remove_all(mFolder);
  }

  static vxtest::DesktopStores& Stores() { return vxtest::DesktopStores::Get(); }

  // A default collection again, where a test deleted it: a store opens the new keyring's window, and
  // the prompter types the keyring's password into it. The store's error, or "" once it was kept.
  static std::string MakeTheDefaultCollection() {
    PlayedPrompter& prompter = PlayedPrompter::Get();
    prompter.SetAnswer(PlayedPrompter::Answer::Type, kKeyringPassword);
    std::string error;
    {
      const auto again = Stores().Make(kCheckWait, kCheckWait);
      again->StorePassword({"zoe", "for the new keyring"});
      if (!again->FinishStores()) error = "not kept: " + again->LastError();
    }
    if (!prompter.EndEveryWindow(30s)) vxtest::EndTheProgram("the new keyring's window did not close within 30 s");
    RemoveApplicationEntries();
    return error;
  }

  // The entry of aAccount as a fresh desktop secret store reads it. Its waits are short: a keyring
  // that answers does within a second, and a test that left the keyring locked fails soon.
  static VxSecretLookup Entry(const std::string& aAccount) {
    return Stores().Make(kCheckWait, kCheckWait)->LookupPassword(aAccount);
  }
  // bob logs in on alice's settings file; once the keyring kept his store (its removal of the other
  // entries included, as 2 s of a run would let it), the run ends without its save (a crash, a kill, a
  // session that ends while a question holds the window).
  static void LogInAsBobAndEndWithoutTheSave(const std::string& aPath) {
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make());
    VxUserStore second;
    second.SetSecretStore(secrets);
    ASSERT_EQ(second.LoadUserSettings(aPath), VX_SETTINGS_DONE);
    ASSERT_EQ(second.GetPassword(), "alice-pw");
    second.SetAccountName("bob");
    second.SetPassword("bob-pw");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    ASSERT_EQ(secrets->LastStoreOutcomeOnceEnded(deadline), VxSecretStoreOutcome::Kept);
  }
  // An entry as earlier runs stored it: the application and the schema's name, no account.
  static void StoreEarlierRunsEntry(const char* aPassword) {
    static const SecretSchema earlier = {VX_SECRET_SCHEMA_NAME,
                                         SECRET_SCHEMA_NONE,
                                         {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
                                         0,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};
    GError* error = nullptr;
    SecretService* service =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    ASSERT_NE(service, nullptr) << (error ? error->message : "");
    GHashTable* attributes = secret_attributes_build(&earlier, "application", VX_SECRET_APPLICATION, nullptr);
    SecretValue* value = secret_value_new(aPassword, -1, "text/plain");
    const gboolean stored = secret_service_store_sync(service, &earlier, attributes, SECRET_COLLECTION_DEFAULT,
                                                      VX_SECRET_LABEL, value, nullptr, &error);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    g_object_unref(service);
    ASSERT_TRUE(stored) << (error ? error->message : "");
  }

  vxtest::EndsWithin mEndsWithin{90s};
  fs::path mFolder;
  std::string mPath;
};

TEST_F(VxUserStoreKeyringTest, PasswordComesBackOnTheNextLoad) {
  {
    VxUserStore store;  // the default secret store: the desktop's
    vxtest::Fill(store);
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  }
  const std::string bytes = vxtest::ReadBytes(mPath);
  EXPECT_EQ(vxtest::DecodeSettingsFile(bytes).find("secret-7Qx"), std::string::npos);
  EXPECT_EQ(bytes.find("secret-7Qx"), std::string::npos);

  EXPECT_EQ(Entry(vxtest::kAccountName).mPassword, vxtest::kPassword);

  VxUserStore next;  // a later run
  ASSERT_EQ(next.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(next.GetPassword(), vxtest::kPassword);
  EXPECT_EQ(next.GetAccountName(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB");
}

TEST_F(VxUserStoreKeyringTest, EntryIsReplacedAndRemoved) {
  const auto secrets = Stores().Make();
  secrets->StorePassword({"", "first"});
  secrets->StorePassword({"", "second"});
  ASSERT_TRUE(secrets->FinishStores()) << secrets->LastError();
  EXPECT_EQ(secrets->LookupPassword("").mPassword, "second");

  // A save of a run that set no password leaves the entry; an empty password set removes it.
  VxUserStore store;
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(Entry("").mPassword, "second");
  store.SetPassword("");
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(secrets->LookupPassword("").mOutcome, VxSecretLookupOutcome::NoEntry);
  EXPECT_TRUE(secrets->LastError().empty());
  secrets->StorePassword({"", ""});  // removing an absent entry is no failure
  EXPECT_TRUE(secrets->FinishStores()) << secrets->LastError();
}

TEST_F(VxUserStoreKeyringTest, EntryOfAnEarlierRunIsFound) {
  StoreEarlierRunsEntry("from an earlier run");
  EXPECT_EQ(Entry("zoe").mPassword, "from an earlier run");
  // A store of this run replaces that entry (no second one beside it).
  const auto secrets = Stores().Make();
  secrets->StorePassword({"zoe", "this run"});
  ASSERT_TRUE(secrets->FinishStores()) << secrets->LastError();
  const std::vector<ListedEntry> entries = ApplicationEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].mAccount, "zoe");
  EXPECT_EQ(entries[0].mPassword, "this run");
}

TEST_F(VxUserStoreKeyringTest, LockedKeyringAsksForItsUnlockAndKeepsTheEntry) {
  PlayedPrompter& prompter = PlayedPrompter::Get();
  ASSERT_TRUE(prompter.Failure().empty()) << prompter.Failure();
  {
    VxUserStore store;
    store.SetPassword("kept through the lock");
    ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  }
  const std::string collection = DefaultCollection();
  ASSERT_FALSE(collection.empty());
  LockCollection(collection);

  // The start's look-up asks for the unlock; the window cannot be shown, so the entry is not read.
  const int promptsBefore = prompter.Calls();
  VxUserStore next;
  ASSERT_EQ(next.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_GT(prompter.Calls(), promptsBefore);
  EXPECT_EQ(next.GetPassword(), "");
  // The exit sends nothing: once the keyring is unlocked the entry is there.
  ASSERT_EQ(next.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  UnlockCollection(collection);
  const VxSecretLookup entry = Entry("");
  EXPECT_EQ(entry.mOutcome, VxSecretLookupOutcome::Found);
  EXPECT_EQ(entry.mPassword, "kept through the lock");
}

TEST_F(VxUserStoreKeyringTest, OldFilePasswordMovesIntoTheKeyring) {
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\", \"PD1\": \"legacy-pass\"}"));
  VxUserStore store;
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(store.GetPassword(), "legacy-pass");
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);  // waits for the store handed over at the load
  EXPECT_EQ(Entry("zoe").mPassword, "legacy-pass");
  EXPECT_EQ(vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath)).find("legacy-pass"), std::string::npos);
}

// Two runs of two members: alice logs in and exits; bob logs in and the run ends without its save (a
// crash, a kill, a session that ends while a question holds the window). The next start reads
// alice's name from the settings file: it must never fill in bob's password beside it.
TEST_F(VxUserStoreKeyringTest, ANameIsNeverPairedWithTheLastRunsPasswordOfAnotherAccount) {
  {
    VxUserStore first;
    first.SetAccountName("alice");
    first.SetPassword("alice-pw");
    ASSERT_EQ(first.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  }
  LogInAsBobAndEndWithoutTheSave(mPath);
  ASSERT_EQ(Entry("bob").mPassword, "bob-pw");
  VxUserStore third;
  ASSERT_EQ(third.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(third.GetAccountName(), "alice");
  EXPECT_EQ(third.GetPassword(), "");
  // The one entry of the application is bob's.
  EXPECT_EQ(Entry("alice").mOutcome, VxSecretLookupOutcome::NoEntry);
  const std::vector<ListedEntry> entries = ApplicationEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].mAccount, "bob");
}

// After a restart (a reboot, an automatic log-in) the keyring daemon loads the keyring from its file,
// locked, and shows each item's attributes only hashed ("gkr:compat:hashed:account") until the member
// unlocks it. The start fills in the entry of the settings file's user, or one that names nobody (an
// earlier run's), through the unlock window that the member answers (the played prompter types the
// keyring's password); another member's entry it never takes, and asks no unlock for it.
TEST_F(VxUserStoreKeyringTest, AKeyringLoadedLockedFromDiskGivesTheFilesUserOnlyTheirEntry) {
  PlayedPrompter& prompter = PlayedPrompter::Get();
  ASSERT_TRUE(prompter.Failure().empty()) << prompter.Failure();
  const auto aliceLogsInAndExits = [](const std::string& aPath) {
    VxUserStore first;
    first.SetAccountName("alice");
    first.SetPassword("alice-pw");
    ASSERT_EQ(first.SaveUserSettings(aPath), VX_SETTINGS_DONE);
  };
  struct Case {
    const char* mName;
    std::function<void(const std::string& aPath)> mRunsBefore;  // before the restart
    const char* mPassword;                                      // what the start of alice's settings file fills in
    bool mUnlocks;                                              // through the unlock window
  };
  const std::vector<Case> cases = {
      {"bob's entry, of a run that ended without its save",
       [&](const std::string& aPath) {
         aliceLogsInAndExits(aPath);
         LogInAsBobAndEndWithoutTheSave(aPath);
       },
       "", false},
      {"alice's own entry", aliceLogsInAndExits, "alice-pw", true},
      {"an entry of an earlier run",
       [](const std::string& aPath) {
         vxtest::WriteBytes(aPath, vxtest::EncodeSettingsFile("{\"NN1\": \"alice\"}"));
         StoreEarlierRunsEntry("from an earlier run");
       },
       "from an earlier run", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    RemoveApplicationEntries();
    c.mRunsBefore(mPath);
    ASSERT_TRUE(RestartKeyringDaemon());
    prompter.SetAnswer(PlayedPrompter::Answer::Type, kKeyringPassword);
    const int windowsBefore = prompter.CallsNamed("PerformPrompt");
    VxUserStore next;
    ASSERT_EQ(next.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(next.GetAccountName(), "alice");
    EXPECT_EQ(next.GetPassword(), c.mPassword);
    EXPECT_EQ(prompter.CallsNamed("PerformPrompt") > windowsBefore, c.mUnlocks);
    prompter.SetAnswer(PlayedPrompter::Answer::Refuse);
    UnlockCollection(DefaultCollection());  // for what comes next
  }
}

// The member declines a window of the keyring while the exit waits (the played prompter holds each
// window until the member presses Escape): the unlock window that the start's look-up left open, with
// the log-in's store queued behind it, or the new keyring's window of the log-in's store, with the
// store of a changed password queued behind it. The exit ends at once, shows no second window, and
// leaves the keyring as it was.
TEST_F(VxUserStoreKeyringTest, AWindowDeclinedWhileTheExitWaitsIsTheExitsLastWindow) {
  PlayedPrompter& prompter = PlayedPrompter::Get();
  ASSERT_TRUE(prompter.Failure().empty()) << prompter.Failure();
  struct Case {
    const char* mName;
    bool mLockedEntry;                    // zoe's entry in a keyring locked in the running daemon; else no keyring yet
    std::vector<std::string> mPasswords;  // set in turn before the exit, the first with its window open
  };
  const std::vector<Case> cases = {
      {"the unlock window that the start left open, a log-in's store queued behind it", true, {"typed at the log-in"}},
      {"the new keyring's window, a changed password's store queued behind it",
       false,
       {"typed at the log-in", "changed"}},
  };
  // The start's look-up gives up at its window after this; a window of the exit's own stores would be
  // waited for as long.
  constexpr auto kWindowWait = 1500ms;
  constexpr auto kSlack = 2000ms;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    RemoveApplicationEntries();
    if (c.mLockedEntry) {
      const auto earlier = Stores().Make(kCheckWait, kCheckWait);
      earlier->StorePassword({"zoe", "kept before"});
      ASSERT_TRUE(earlier->FinishStores()) << earlier->LastError();
      vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
      LockCollection(DefaultCollection());
    } else {
      DeleteCollection(DefaultCollection());
      ASSERT_EQ(DefaultCollection(), "/");
    }
    prompter.SetAnswer(PlayedPrompter::Answer::Hold);
    const int windowsBefore = prompter.CallsNamed("BeginPrompting");
    auto secrets = std::make_shared<vxtest::WatchedSecretStore>(Stores().Make(5000ms, kWindowWait));
    VxUserStore store;
    store.SetSecretStore(secrets);
    if (c.mLockedEntry) {
      ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);  // gives up at the unlock window
      ASSERT_EQ(store.GetPassword(), "");
    } else {
      store.SetAccountName("zoe");
    }
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (const std::string& password : c.mPasswords) {
      store.SetPassword(password);
      while (prompter.WindowsHeld() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
      }
      ASSERT_EQ(prompter.WindowsHeld(), 1);
    }
    // The member presses Escape once the exit waits.
    std::chrono::steady_clock::time_point declined;
    std::thread member([&] {
      while (secrets->WaitsBegun() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
      }
      declined = std::chrono::steady_clock::now();
      prompter.DeclineTheOpenWindows();
    });
    const int saved = store.SaveUserSettings(mPath);
    const auto exitEnded = std::chrono::steady_clock::now();
    member.join();
    ASSERT_EQ(saved, VX_SETTINGS_DONE);
    EXPECT_EQ(prompter.CallsNamed("BeginPrompting") - windowsBefore, 1);
    EXPECT_EQ(prompter.WindowsHeld(), 0);
    EXPECT_LT(exitEnded - declined, kSlack);
    EXPECT_EQ(secrets->LastStoreOutcome(), VxSecretStoreOutcome::NotBegun);

    // The keyring as it was: zoe's entry of before, or no keyring.
    prompter.SetAnswer(PlayedPrompter::Answer::Type, kKeyringPassword);
    if (c.mLockedEntry) {
      UnlockCollection(DefaultCollection());
      const VxSecretLookup entry = Entry("zoe");
      EXPECT_EQ(entry.mOutcome, VxSecretLookupOutcome::Found);
      EXPECT_EQ(entry.mPassword, "kept before");
    } else {
      EXPECT_EQ(DefaultCollection(), "/");
      // A keyring again for what comes next (the prompter types its password into the new one's window).
      ASSERT_EQ(MakeTheDefaultCollection(), "");
    }
    prompter.SetAnswer(PlayedPrompter::Answer::Refuse);
  }
}

// The member declines the new keyring's window while an exit waits: that is the answer of that exit
// only. A later exit of the same store, and a new store of the same program (on the same bus
// connection, beside the same daemon), show the window again and keep the entry once the member types
// the keyring's password there.
TEST_F(VxUserStoreKeyringTest, ARefusalIsTheAnswerOfItsOwnExitOnly) {
  PlayedPrompter& prompter = PlayedPrompter::Get();
  ASSERT_TRUE(prompter.Failure().empty()) << prompter.Failure();
  struct Case {
    const char* mName;
    bool mSameStore;  // else a new store
  };
  for (const Case& c : {Case{"a later exit of the same store", true}, Case{"a new store", false}}) {
    SCOPED_TRACE(c.mName);
    RemoveApplicationEntries();
    DeleteCollection(DefaultCollection());
    ASSERT_EQ(DefaultCollection(), "/");
    prompter.SetAnswer(PlayedPrompter::Answer::Hold);
    const int windowsBefore = prompter.CallsNamed("BeginPrompting");
    const auto first = Stores().Make(kCheckWait, kCheckWait);
    auto watched = std::make_shared<vxtest::WatchedSecretStore>(first);
    watched->StorePassword({"zoe", "declined"});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (prompter.WindowsHeld() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(prompter.WindowsHeld(), 1);
    // The member presses Escape once the exit waits.
    std::thread member([&] {
      while (watched->WaitsBegun() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
      }
      prompter.DeclineTheOpenWindows();
    });
    const bool kept = watched->FinishStores();
    member.join();
    ASSERT_FALSE(kept);
    EXPECT_NE(watched->LastError().find("the member declined the keyring's window"), std::string::npos)
        << watched->LastError();
    ASSERT_EQ(DefaultCollection(), "/");

    prompter.SetAnswer(PlayedPrompter::Answer::Type, kKeyringPassword);
    const auto next = c.mSameStore ? first : Stores().Make(kCheckWait, kCheckWait);
    next->StorePassword({"zoe", "typed at the next log-in"});
    EXPECT_TRUE(next->FinishStores()) << next->LastError();
    EXPECT_EQ(prompter.CallsNamed("BeginPrompting") - windowsBefore, 2);
    EXPECT_EQ(Entry("zoe").mPassword, "typed at the next log-in");
    prompter.SetAnswer(PlayedPrompter::Answer::Refuse);
  }
}

// The child's part of ALookUpBesideTheStoresOfAnotherRunReadsTheEntryThatIsThere: another run, in a
// process of its own, that stores alice's and bob's entries in turn, each store removing the other's.
TEST(VxUserStoreKeyringChild, StoresTwoAccountsInTurn) {
  if (!::getenv("VX_KEYRING_STORING_CHILD")) GTEST_SKIP() << "the child of a test of VxUserStoreKeyringTest";
  VxDesktopSecretStore secrets(kCheckWait, kCheckWait);
  std::printf("storing\n");
  std::fflush(stdout);
  for (int store = 0; store < kStoresInTurn; ++store) {
    secrets.StorePassword(store % 2 == 0 ? VxSecretEntry{"alice", "alice-pw"} : VxSecretEntry{"bob", "bob-pw"});
    ASSERT_TRUE(secrets.FinishStores()) << secrets.LastError();
  }
}

// A start looks up alice's entry while another run stores alice's and bob's entries in turn: every
// look-up reads the entry that is there, alice's password or none, never nothing (an item found by the
// search and removed before it was read) nor bob's, and no GLib critical ends the program.
TEST_F(VxUserStoreKeyringTest, ALookUpBesideTheStoresOfAnotherRunReadsTheEntryThatIsThere) {
  RemoveApplicationEntries();
  const std::string command = "VX_KEYRING_STORING_CHILD=1 /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=VxUserStoreKeyringChild.StoresTwoAccountsInTurn 2>&1";
  FILE* child = ::popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  std::atomic<bool> storing{false};
  std::atomic<bool> ended{false};
  std::thread reader([&] {
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
      output += line;
      if (std::string(line) == "storing\n") storing = true;
    }
    ended = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!storing && !ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  int found = 0;
  int none = 0;
  std::vector<std::string> failures;
  const auto secrets = Stores().Make(kCheckWait, kCheckWait);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    const VxSecretLookup lookup = secrets->LookupPassword("alice");
    if (lookup.mOutcome == VxSecretLookupOutcome::Found && lookup.mPassword == "alice-pw") {
      ++found;
    } else if (lookup.mOutcome == VxSecretLookupOutcome::NoEntry) {
      ++none;
    } else {
      failures.push_back(lookup.mOutcome == VxSecretLookupOutcome::Found ? "another password"
                                                                         : "not read: " + secrets->LastError());
    }
  }
  reader.join();
  EXPECT_EQ(::pclose(child), 0) << output;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << found + none + failures.size()
                                << " look-ups, the first: " << failures.front();
  // The look-ups met both entries.
  EXPECT_GT(found, 0);
  EXPECT_GT(none, 0);
}

// The child's part of ALookUpGivenUpAtTheUnlockWindowLeavesTheDaemonRunning: a start whose unlock
// window nobody answers, in a process of its own, which says when it stopped waiting and ends a
// moment later.
TEST(VxUserStoreKeyringChild, LookUpGivenUpAtItsWindow) {
  if (!::getenv("VX_KEYRING_CHILD")) GTEST_SKIP() << "the child of a test of VxUserStoreKeyringTest";
  VxDesktopSecretStore secrets(5000ms, 500ms);
  EXPECT_EQ(secrets.LookupPassword("zoe").mOutcome, VxSecretLookupOutcome::NotRead);
  std::printf("given up\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(1500ms);
  std::printf("ending\n");
  std::fflush(stdout);
}

// A start that stops waiting for an unlock window nobody answers leaves the window (no dismissal,
// which a desktop keyring's daemon did not survive while it unlocked), and the daemon keeps running
// through the program's end with its window open.
TEST_F(VxUserStoreKeyringTest, ALookUpGivenUpAtTheUnlockWindowLeavesTheDaemonRunning) {
  PlayedPrompter& prompter = PlayedPrompter::Get();
  ASSERT_TRUE(prompter.Failure().empty()) << prompter.Failure();
  {
    const auto secrets = Stores().Make();
    secrets->StorePassword({"zoe", "kept through the window"});
    ASSERT_TRUE(secrets->FinishStores()) << secrets->LastError();
  }
  const std::string collection = DefaultCollection();
  ASSERT_FALSE(collection.empty());
  LockCollection(collection);
  const std::string daemon = KeyringOwner();
  ASSERT_FALSE(daemon.empty());

  prompter.SetAnswer(PlayedPrompter::Answer::Stall);
  const std::string command = "VX_KEYRING_CHILD=1 /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=VxUserStoreKeyringChild.LookUpGivenUpAtItsWindow 2>&1";
  FILE* child = ::popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char line[512];
  // The windows the daemon closed (StopPrompting) when the child stopped waiting and as it ends.
  int closedAtTheGiveUp = -1;
  int closedAtTheEnd = -1;
  while (std::fgets(line, sizeof line, child)) {
    output += line;
    if (std::string(line) == "given up\n") closedAtTheGiveUp = prompter.CallsNamed("StopPrompting");
    if (std::string(line) == "ending\n") closedAtTheEnd = prompter.CallsNamed("StopPrompting");
  }
  const int childEnded = ::pclose(child);
  EXPECT_EQ(childEnded, 0) << output;
  ASSERT_GE(closedAtTheGiveUp, 0) << output;
  EXPECT_GT(prompter.CallsNamed("BeginPrompting"), 0) << "no unlock window was asked for";
  // The window stayed open after the start stopped waiting.
  EXPECT_EQ(closedAtTheEnd, closedAtTheGiveUp) << output;
  // The daemon that held the service's name still does, and answers.
  EXPECT_EQ(KeyringOwner(), daemon);
  prompter.SetAnswer(PlayedPrompter::Answer::Refuse);
  UnlockCollection(collection);
  const VxSecretLookup entry = Entry("zoe");
  EXPECT_EQ(entry.mOutcome, VxSecretLookupOutcome::Found);
  EXPECT_EQ(entry.mPassword, "kept through the window");
}

}  // namespace
