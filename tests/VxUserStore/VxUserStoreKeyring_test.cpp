// The password through a real desktop secret service. run-with-keyring.sh starts a private D-Bus
// session with its own unlocked gnome-keyring (keyring password "vx-test-keyring") in a temporary home
// folder and sets VX_KEYRING_SESSION; without it the tests are skipped.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kKeyringPassword = "vx-test-keyring";

// A call on the session bus; the reply, or nothing (and the test fails) on an error.
GVariant* CallOnTheBus(const char* aDestination, const char* aPath, const char* aInterface, const char* aMethod,
                       GVariant* aArguments) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return nullptr;
  }
  GVariant* reply = g_dbus_connection_call_sync(bus, aDestination, aPath, aInterface, aMethod, aArguments, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    ADD_FAILURE() << aMethod << ": " << error->message;
    g_error_free(error);
  }
  return reply;
}

// A call to the keyring.
GVariant* CallKeyring(const char* aPath, const char* aInterface, const char* aMethod, GVariant* aArguments) {
  return CallOnTheBus("org.freedesktop.secrets", aPath, aInterface, aMethod, aArguments);
}

// The unique bus name of the keyring daemon's connection ("" when none holds the service's name).
std::string KeyringOwner() {
  GVariant* reply = CallOnTheBus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "GetNameOwner", g_variant_new("(s)", "org.freedesktop.secrets"));
  if (!reply) return {};
  const gchar* owner = nullptr;
  g_variant_get(reply, "(&s)", &owner);
  std::string name = owner;
  g_variant_unref(reply);
  return name;
}

// The object path of the keyring's default collection.
std::string DefaultCollection() {
  GVariant* reply = CallKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
                                g_variant_new("(s)", "default"));
  if (!reply) return {};
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  std::string collection = path;
  g_variant_unref(reply);
  return collection;
}

void LockCollection(const std::string& aCollection) {
  const gchar* paths[] = {aCollection.c_str(), nullptr};
  GVariant* reply =
      CallKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock", g_variant_new("(^ao)", paths));
  if (reply) g_variant_unref(reply);
}

// Unlocks the collection with the keyring's password, as its window would, through gnome-keyring's
// interface for that (a plain session carries the password).
void UnlockCollection(const std::string& aCollection) {
  GVariant* opened = CallKeyring("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                                 g_variant_new("(sv)", "plain", g_variant_new_string("")));
  if (!opened) return;
  GVariant* output = nullptr;
  const gchar* session = nullptr;
  g_variant_get(opened, "(v&o)", &output, &session);
  GVariant* master = g_variant_new("(o@ay@ays)", session, g_variant_new_array(G_VARIANT_TYPE_BYTE, nullptr, 0),
                                   g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kKeyringPassword,
                                                             std::char_traits<char>::length(kKeyringPassword), 1),
                                   "text/plain");
  GVariant* reply = CallKeyring("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                                "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", aCollection.c_str(), master));
  if (reply) g_variant_unref(reply);
  g_variant_unref(output);
  g_variant_unref(opened);
}

// Plays the desktop's prompter, which shows gnome-keyring's windows, as one that cannot show any: it
// answers every call with an error, so that gnome-keyring ends its window as dismissed; or, stalling,
// as one whose window waits for a member who does not answer: it takes every call and never calls
// back. (It also keeps a real prompter from opening a window on a desktop the test may run on.)
class PlayedPrompter {
 public:
  static PlayedPrompter& Get() {
    static PlayedPrompter* prompter = new PlayedPrompter();  // lives until the program ends
    return *prompter;
  }
  const std::string& Failure() const { return mFailure; }
  int Calls() const { return mCalls; }
  void SetStalling(bool aStalling) { mStalling = aStalling; }
  int CallsNamed(const std::string& aName) const {
    std::lock_guard<std::mutex> lock(mLock);
    int count = 0;
    for (const std::string& name : mNames) count += name == aName ? 1 : 0;
    return count;
  }

 private:
  PlayedPrompter() {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusConnection* connection =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &error)
                : nullptr;
    g_free(address);
    if (!connection) {
      mFailure = error ? error->message : "no connection";
      if (error) g_error_free(error);
      return;
    }
    g_dbus_connection_add_filter(connection, Answer, this, nullptr);
    for (const char* name : {"org.gnome.keyring.SystemPrompter", "org.gnome.keyring.PrivatePrompter"}) {
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
      if (!reply) {
        mFailure = error->message;
        g_error_free(error);
        return;
      }
      g_variant_unref(reply);
    }
  }

  static GDBusMessage* Answer(GDBusConnection* aConnection, GDBusMessage* aMessage, gboolean aIncoming,
                              gpointer aSelf) {
    if (!aIncoming || g_dbus_message_get_message_type(aMessage) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return aMessage;
    auto* self = static_cast<PlayedPrompter*>(aSelf);
    ++self->mCalls;
    {
      std::lock_guard<std::mutex> lock(self->mLock);
      self->mNames.emplace_back(g_dbus_message_get_member(aMessage) ? g_dbus_message_get_member(aMessage) : "");
    }
    GDBusMessage* reply = self->mStalling
                              ? g_dbus_message_new_method_reply(aMessage)
                              : g_dbus_message_new_method_error_literal(aMessage, "org.freedesktop.DBus.Error.Failed",
                                                                        "no window can be shown");
    g_dbus_connection_send_message(aConnection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(reply);
    g_object_unref(aMessage);
    return nullptr;
  }

  std::string mFailure;
  std::atomic<int> mCalls{0};
  std::atomic<bool> mStalling{false};
  mutable std::mutex mLock;
  std::vector<std::string> mNames;
};

class VxUserStoreKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!::getenv("VX_KEYRING_SESSION")) GTEST_SKIP() << "no private secret service (run-with-keyring.sh)";
    mFolder = fs::temp_directory_path() / ("vx-user-keyring-" + std::to_string(::getpid()));
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    mPath = (mFolder / "settings.bin").string();
  }
  void TearDown() override {
    if (!mFolder.empty()) fs::remove_all(mFolder);
  }

  // The entry of aAccount as a fresh desktop secret store reads it.
  static VxSecretLookup Entry(const std::string& aAccount) { return VxDesktopSecretStore().LookupPassword(aAccount); }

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
  VxDesktopSecretStore secrets;
  secrets.StorePassword({"", "first"});
  secrets.StorePassword({"", "second"});
  ASSERT_TRUE(secrets.FinishStores()) << secrets.LastError();
  EXPECT_EQ(secrets.LookupPassword("").mPassword, "second");

  // A save of a run that set no password leaves the entry; an empty password set removes it.
  VxUserStore store;
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(Entry("").mPassword, "second");
  store.SetPassword("");
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(secrets.LookupPassword("").mOutcome, VxSecretLookupOutcome::NoEntry);
  EXPECT_TRUE(secrets.LastError().empty());
  secrets.StorePassword({"", ""});  // removing an absent entry is no failure
  EXPECT_TRUE(secrets.FinishStores()) << secrets.LastError();
}

TEST_F(VxUserStoreKeyringTest, EntryOfAnEarlierRunIsFound) {
  // Earlier runs looked the entry up and stored it with the schema's name among the attributes.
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
  ASSERT_TRUE(secret_password_store_sync(&earlier, SECRET_COLLECTION_DEFAULT, VX_SECRET_LABEL, "from an earlier run",
                                         nullptr, &error, "application", VX_SECRET_APPLICATION, nullptr))
      << (error ? error->message : "");
  EXPECT_EQ(Entry("zoe").mPassword, "from an earlier run");
  // A store of this run replaces that entry (no second one beside it).
  VxDesktopSecretStore secrets;
  secrets.StorePassword({"zoe", "this run"});
  ASSERT_TRUE(secrets.FinishStores()) << secrets.LastError();
  gchar* found = secret_password_lookup_sync(&earlier, nullptr, &error, "application", VX_SECRET_APPLICATION, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found, "this run");
  secret_password_free(found);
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
  {
    VxUserStore second;
    ASSERT_EQ(second.LoadUserSettings(mPath), VX_SETTINGS_DONE);
    ASSERT_EQ(second.GetPassword(), "alice-pw");
    second.SetAccountName("bob");
    second.SetPassword("bob-pw");
    // The store is kept (as 2 s of a run would let it); then the run ends without its save.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Entry("bob").mPassword != "bob-pw" && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(Entry("bob").mPassword, "bob-pw");
  }
  VxUserStore third;
  ASSERT_EQ(third.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(third.GetAccountName(), "alice");
  EXPECT_EQ(third.GetPassword(), "");
  // The one entry of the application is bob's.
  EXPECT_EQ(Entry("alice").mOutcome, VxSecretLookupOutcome::NoEntry);
  static const SecretSchema byApplication = {VX_SECRET_SCHEMA_NAME,
                                             SECRET_SCHEMA_DONT_MATCH_NAME,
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
  GList* items = secret_password_search_sync(&byApplication, SECRET_SEARCH_ALL, nullptr, &error, "application",
                                             VX_SECRET_APPLICATION, nullptr);
  EXPECT_EQ(g_list_length(items), 1u) << (error ? error->message : "");
  g_list_free_full(items, g_object_unref);
  if (error) g_error_free(error);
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
    VxDesktopSecretStore secrets;
    secrets.StorePassword({"zoe", "kept through the window"});
    ASSERT_TRUE(secrets.FinishStores()) << secrets.LastError();
  }
  const std::string collection = DefaultCollection();
  ASSERT_FALSE(collection.empty());
  LockCollection(collection);
  const std::string daemon = KeyringOwner();
  ASSERT_FALSE(daemon.empty());

  prompter.SetStalling(true);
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
  prompter.SetStalling(false);
  UnlockCollection(collection);
  const VxSecretLookup entry = Entry("zoe");
  EXPECT_EQ(entry.mOutcome, VxSecretLookupOutcome::Found);
  EXPECT_EQ(entry.mPassword, "kept through the window");
}

}  // namespace
