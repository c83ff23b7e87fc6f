// The password through a real desktop secret service. run-with-keyring.sh starts a private D-Bus
// session with its own unlocked gnome-keyring in a temporary home folder and sets VX_KEYRING_SESSION;
// without it the tests are skipped.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;

namespace {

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

  VxDesktopSecretStore secrets;
  EXPECT_EQ(secrets.LookupPassword(), std::optional<std::string>(vxtest::kPassword)) << secrets.LastError();

  VxUserStore next;  // a later run
  ASSERT_EQ(next.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(next.GetPassword(), vxtest::kPassword);
  EXPECT_EQ(next.GetAccountName(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB");
}

TEST_F(VxUserStoreKeyringTest, EntryIsReplacedAndRemoved) {
  VxDesktopSecretStore secrets;
  ASSERT_TRUE(secrets.StorePassword("first")) << secrets.LastError();
  ASSERT_TRUE(secrets.StorePassword("second")) << secrets.LastError();
  EXPECT_EQ(secrets.LookupPassword(), std::optional<std::string>("second"));

  // A save with an empty password removes the entry; a later load keeps what the field holds.
  VxUserStore store;
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(secrets.LookupPassword(), std::nullopt);
  EXPECT_TRUE(secrets.LastError().empty());
  EXPECT_TRUE(secrets.StorePassword(""));  // removing an absent entry is no failure
}

TEST_F(VxUserStoreKeyringTest, OldFilePasswordMovesIntoTheKeyring) {
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\", \"PD1\": \"legacy-pass\"}"));
  VxUserStore store;
  ASSERT_EQ(store.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(store.GetPassword(), "legacy-pass");
  EXPECT_EQ(VxDesktopSecretStore().LookupPassword(), std::optional<std::string>("legacy-pass"));
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath)).find("legacy-pass"), std::string::npos);
}

}  // namespace
