// The password through a real desktop secret service. run-with-keyring.sh starts a private D-Bus
// session with its own unlocked gnome-keyring (keyring password "vx-test-keyring") in a temporary home
// folder and sets VX_KEYRING_SESSION; without it the tests are skipped.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeyringPassword = "vx-test-keyring";

// A call on the session bus to the keyring; the reply, or nothing (and the test fails) on an error.
GVariant* CallKeyring(const char* aPath, const char* aInterface, const char* aMethod, GVariant* aArguments) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return nullptr;
  }
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", aPath, aInterface, aMethod, aArguments,
                                                nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    ADD_FAILURE() << aMethod << ": " << error->message;
    g_error_free(error);
  }
  return reply;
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
// answers every call with an error, so that gnome-keyring ends its window as dismissed. (It also keeps
// a real prompter from opening a window on a desktop the test may run on.)
class RefusingPrompter {
 public:
  static RefusingPrompter& Get() {
    static RefusingPrompter* prompter = new RefusingPrompter();  // lives until the program ends
    return *prompter;
  }
  const std::string& Failure() const { return mFailure; }
  int Calls() const { return mCalls; }

 private:
  RefusingPrompter() {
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
    g_dbus_connection_add_filter(connection, Refuse, this, nullptr);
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

  static GDBusMessage* Refuse(GDBusConnection* aConnection, GDBusMessage* aMessage, gboolean aIncoming,
                              gpointer aSelf) {
    if (!aIncoming || g_dbus_message_get_message_type(aMessage) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return aMessage;
    ++static_cast<RefusingPrompter*>(aSelf)->mCalls;
    GDBusMessage* reply = g_dbus_message_new_method_error_literal(aMessage, "org.freedesktop.DBus.Error.Failed",
                                                                  "no window can be shown");
    g_dbus_connection_send_message(aConnection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(reply);
    g_object_unref(aMessage);
    return nullptr;
  }

  std::string mFailure;
  std::atomic<int> mCalls{0};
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

  // The entry as a fresh desktop secret store reads it.
  static VxSecretLookup Entry() { return VxDesktopSecretStore().LookupPassword(); }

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

  EXPECT_EQ(Entry().mPassword, vxtest::kPassword);

  VxUserStore next;  // a later run
  ASSERT_EQ(next.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(next.GetPassword(), vxtest::kPassword);
  EXPECT_EQ(next.GetAccountName(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB");
}

TEST_F(VxUserStoreKeyringTest, EntryIsReplacedAndRemoved) {
  VxDesktopSecretStore secrets;
  secrets.StorePassword("first");
  secrets.StorePassword("second");
  ASSERT_TRUE(secrets.FinishStores()) << secrets.LastError();
  EXPECT_EQ(secrets.LookupPassword().mPassword, "second");

  // A save of a run that set no password leaves the entry; an empty password set removes it.
  VxUserStore store;
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(Entry().mPassword, "second");
  store.SetPassword("");
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(secrets.LookupPassword().mOutcome, VxSecretLookupOutcome::NoEntry);
  EXPECT_TRUE(secrets.LastError().empty());
  secrets.StorePassword("");  // removing an absent entry is no failure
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
  EXPECT_EQ(Entry().mPassword, "from an earlier run");
  // A store of this run replaces that entry (no second one beside it).
  VxDesktopSecretStore secrets;
  secrets.StorePassword("this run");
  ASSERT_TRUE(secrets.FinishStores()) << secrets.LastError();
  gchar* found = secret_password_lookup_sync(&earlier, nullptr, &error, "application", VX_SECRET_APPLICATION, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found, "this run");
  secret_password_free(found);
}

TEST_F(VxUserStoreKeyringTest, LockedKeyringAsksForItsUnlockAndKeepsTheEntry) {
  RefusingPrompter& prompter = RefusingPrompter::Get();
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
  const VxSecretLookup entry = Entry();
  EXPECT_EQ(entry.mOutcome, VxSecretLookupOutcome::Found);
  EXPECT_EQ(entry.mPassword, "kept through the lock");
}

TEST_F(VxUserStoreKeyringTest, OldFilePasswordMovesIntoTheKeyring) {
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\", \"PD1\": \"legacy-pass\"}"));
  VxUserStore store;
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(store.GetPassword(), "legacy-pass");
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);  // waits for the store handed over at the load
  EXPECT_EQ(Entry().mPassword, "legacy-pass");
  EXPECT_EQ(vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath)).find("legacy-pass"), std::string::npos);
}

}  // namespace
