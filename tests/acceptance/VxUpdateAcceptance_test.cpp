// The update road through the whole program, offscreen, against the reference server on a free
// loopback port: the operator publishes a newer build with the release tool, the user logs in through
// the log-in dialog, the server announces the build, the offer follows the greeting, "Update" prepares
// the new version behind the progress popup, the download dialog fetches the changed files and the
// current version is switched. Then the real launcher, run in the installation folder, starts the new
// version. A damaged release leaves the current version as it was and says so.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <thread>

#include <QPushButton>

#include "VxAcceptanceKit.h"
#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxJsonText.h"
#include "VxNoticesPage.h"
#include "VxSelfUpdate.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kUser = "update_taker";
constexpr const char* kPassword = "newer build 3";
const std::string kRunning(VX_VERSION_TEXT);
const std::string kNewest = "0.9.2";
constexpr int kNewestBuild = VX_BUILD_NUMBER + 1;
// What a started program writes into its working folder.
constexpr const char* kStartedFile = "started.txt";

// A stand-in for the program of a version: it writes its version into its working folder (whole, by a
// rename, so that a reader never sees half of it).
std::string ProgramScript(const std::string& aVersion) {
  return "#!/bin/sh\necho 'Tuvora Music " + aVersion + "' > " + kStartedFile + ".part && mv " + kStartedFile +
         ".part " + kStartedFile + "\n";
}

void WriteTestFile(const fs::path& aPath, const std::string& aBytes, bool aExecutable = false) {
  fs::create_directories(aPath.parent_path());
  std::ofstream(aPath, std::ios::binary | std::ios::trunc) << aBytes;
  if (aExecutable) fs::permissions(aPath, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
}

std::string ReadTestFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file below a folder: its relative path, permissions and bytes.
std::map<std::string, std::string> SnapshotTree(const fs::path& aFolder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(aFolder)) {
    if (!entry.is_regular_file()) continue;
    tree[fs::relative(entry.path(), aFolder).string()] =
        std::to_string(static_cast<int>(entry.status().permissions())) + ":" + ReadTestFile(entry.path());
  }
  return tree;
}

std::string Quoted(const std::string& aText) { return "'" + aText + "'"; }

int RunCommand(const std::string& aCommand) {
  const int status = std::system((aCommand + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the launcher in the installation folder as the desktop entry does; the text the started
// program wrote into its version folder ("" when none started within 10 s).
std::string Launch(const fs::path& aInstall, const std::string& aExpectedFolder) {
  fs::remove(aInstall / kRunning / kStartedFile);
  fs::remove(aInstall / kNewest / kStartedFile);
  if (RunCommand("cd " + Quoted(aInstall.string()) + " && " + Quoted(VX_TUVORA_STARTER)) != 0) return {};
  // The launcher does not wait for the program it starts.
  const fs::path started = aInstall / aExpectedFolder / kStartedFile;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    if (fs::exists(started, ec)) break;
    std::this_thread::sleep_for(20ms);
  }
  std::error_code ec;
  return fs::exists(started, ec) ? ReadTestFile(started) : std::string();
}

// What the operator spoils on the server after publishing, and what the user then sees.
struct UpdateCase {
  const char* mWhat;
  std::function<void(const fs::path& aServerData)> mDamage;
  bool mDownloadOpens;        // the preparation succeeds and the download dialog opens
  std::string_view mMessage;  // the box at the end
  std::string mStarted;       // the version the launcher starts afterwards
};

fs::path PublishedManifestPath(const fs::path& aServerData) {
  return aServerData / "public/update/manifest" / ("vx_manifest_linux_" + std::to_string(kNewestBuild) + ".json");
}

VxJson PublishedManifest(const fs::path& aServerData) {
  return ParseJsonText(ReadTestFile(PublishedManifestPath(aServerData)));
}

fs::path PublishedArchiveOf(const fs::path& aServerData, const std::string& aName) {
  const VxJson manifest = PublishedManifest(aServerData);
  for (const VxJson& entry : manifest["tuvora"]["files"]) {
    if (entry["name"] != aName) continue;
    return aServerData / "public/update/files" / (entry["archive"].get<std::string>() + ".7z");
  }
  return {};
}

void PrintTo(const UpdateCase& aCase, std::ostream* aOut) { *aOut << aCase.mWhat; }

class UpdateAcceptance : public ::testing::TestWithParam<UpdateCase> {
 protected:
  void SetUp() override {
    VxRefQuietLog();
    ::unsetenv(std::string(VX_UPDATE_KEY_ENV).c_str());
    ASSERT_NO_THROW(mServer = std::make_unique<VxAcceptanceServer>(VxEngineLibraryFolder()));
    // The download dialog fetches from the server of the program's setting.
    ::setenv(std::string(VX_SERVERWEB_ENV).c_str(), mServer->ClientConfig().mBaseAddress.c_str(), 1);
    ASSERT_TRUE(mServer->AddMember(kUser, "taker@example.org", kPassword));

    // The installation: the running version's folder and the file naming it; its data lives beside them.
    mInstall = mData.Path();
    WriteTestFile(mInstall / kRunning / "TuvoraStudio", ProgramScript(kRunning), true);
    WriteTestFile(mInstall / kRunning / "lib" / "libVxKept.so", std::string(20000, 'k'));
    WriteTestFile(mInstall / VX_CURRENT_VERSION_FILE, kRunning + "\n");

    // The operator publishes the new version (one program changed, one library kept, one file new), puts
    // the server's public key into the installation and restarts the server, which then announces it.
    const fs::path stage = fs::path(mStage.Path()) / kNewest;
    WriteTestFile(stage / "TuvoraStudio", ProgramScript(kNewest), true);
    WriteTestFile(stage / "lib" / "libVxKept.so", std::string(20000, 'k'));
    WriteTestFile(stage / "resources" / "new.dat", std::string(5000, 'n'));
    const std::string serverData = Quoted(mServer->DataFolder());
    ASSERT_EQ(RunCommand(Quoted(VX_TVRELEASE) + " publish --server-data " + serverData + " --version-folder " +
                         Quoted(stage.string()) + " --version " + kNewest + " --build " + std::to_string(kNewestBuild) +
                         " --level 1"),
              0);
    ASSERT_EQ(RunCommand(Quoted(VX_TVRELEASE) + " key --server-data " + serverData + " --install " +
                         Quoted(mInstall.string())),
              0);
    mServer->Stop();
    ASSERT_TRUE(mServer->Restart());
  }

  void TearDown() override { ::unsetenv(std::string(VX_SERVERWEB_ENV).c_str()); }

  // Ticks until the top popup shows the named button usable; the button or null.
  static QPushButton* UsableButton(VxAcceptanceProgram& aProgram, std::string_view aName) {
    QPushButton* found = nullptr;
    aProgram.TickUntil(
        [&] {
          QWidget* top = aProgram.Top();
          auto* button = top ? top->findChild<QPushButton*>(Q(aName)) : nullptr;
          found = button && button->isEnabled() && button->isVisible() ? button : nullptr;
          return found != nullptr;
        },
        30s);
    return found;
  }

  VxEngineDataFolder mData;
  VxScratchFolder mStage;
  fs::path mInstall;
  std::unique_ptr<VxAcceptanceServer> mServer;
};

TEST_P(UpdateAcceptance, TheOfferedVersionInstallsAndStarts) {
  const UpdateCase& c = GetParam();
  const fs::path serverData = mServer->DataFolder();
  if (c.mDamage) c.mDamage(serverData);
  const auto runningBefore = SnapshotTree(mInstall / kRunning);

  VxAcceptanceProgram program(mInstall.string(), mServer->ClientConfig());
  program.Start();
  if (HasFatalFailure()) return;
  program.LogIn(kUser, kPassword, false);
  if (HasFatalFailure()) return;
  ASSERT_EQ(program.Engine().GetNewestBuild(), kNewestBuild);
  ASSERT_EQ(program.BoxText(), Q(VX_TEXT_LOGGED_IN));

  // The greeting's OK leads to the offer of the announced version.
  QPushButton* ok = UsableButton(program, "boxOkButton");
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_NE(dynamic_cast<VxUpdateOfferPane*>(program.Top()), nullptr) << program.BoxText().toStdString();
  QPushButton* update = UsableButton(program, VX_UPDATE_NOW_BUTTON);
  ASSERT_NE(update, nullptr);
  QTest::mouseClick(update, Qt::LeftButton);
  EXPECT_NE(dynamic_cast<VxUpdateProgressPane*>(program.Top()), nullptr);

  if (c.mDownloadOpens) {
    // Prepared: the kept library was copied, the download dialog fetches the changed and the new file.
    QPushButton* start = UsableButton(program, VX_DOWNLOAD_START_BUTTON);
    ASSERT_NE(start, nullptr) << "the download dialog did not open: " << program.BoxText().toStdString();
    EXPECT_EQ(program.Screen().Notices().Updater().DownloadList()->size(), 2u);
    QTest::mouseClick(start, Qt::LeftButton);
    if (c.mMessage == VX_TEXT_UPDATE_DONE) {
      QPushButton* finish = UsableButton(program, VX_DOWNLOAD_FINISH_BUTTON);
      ASSERT_NE(finish, nullptr) << "the download did not reach the end of its list";
      QTest::mouseClick(finish, Qt::LeftButton);
    }
  }
  ASSERT_TRUE(program.TickUntil([&] { return program.BoxText() == Q(c.mMessage); }, 30s))
      << "the box says: " << program.BoxText().toStdString();
  QPushButton* close = UsableButton(program, "boxOkButton");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(program.SettlesQuietly());

  // The running version is untouched either way; the current-version file names the one to start.
  EXPECT_EQ(SnapshotTree(mInstall / kRunning), runningBefore);
  EXPECT_EQ(ReadTestFile(mInstall / VX_CURRENT_VERSION_FILE), c.mStarted + "\n");
  if (c.mStarted == kNewest) {
    EXPECT_EQ(ReadTestFile(mInstall / kNewest / "TuvoraStudio"), ProgramScript(kNewest));
    EXPECT_EQ(ReadTestFile(mInstall / kNewest / "lib" / "libVxKept.so"), std::string(20000, 'k'));
    EXPECT_EQ(ReadTestFile(mInstall / kNewest / "resources" / "new.dat"), std::string(5000, 'n'));
  }
  EXPECT_EQ(Launch(mInstall, c.mStarted), "Tuvora Music " + c.mStarted + "\n");
}

INSTANTIATE_TEST_SUITE_P(Releases, UpdateAcceptance,
                         ::testing::Values(UpdateCase{"as published", {}, true, VX_TEXT_UPDATE_DONE, kNewest},
                                           UpdateCase{"a program archive cut short after publishing",
                                                      [](const fs::path& aServerData) {
                                                        const fs::path archive =
                                                            PublishedArchiveOf(aServerData, "TuvoraStudio");
                                                        const std::string bytes = ReadTestFile(archive);
                                                        WriteTestFile(archive, bytes.substr(0, bytes.size() / 2));
                                                      },
                                                      true, VX_TEXT_UPDATE_FAILED, kRunning},
                                           UpdateCase{"a manifest changed after signing",
                                                      [](const fs::path& aServerData) {
                                                        VxJson manifest = PublishedManifest(aServerData);
                                                        manifest["tuvora"]["files"][0]["sha256"] = std::string(64, 'b');
                                                        WriteTestFile(PublishedManifestPath(aServerData),
                                                                      JsonIndentedText(manifest));
                                                      },
                                                      false, VX_TEXT_UPDATE_PREPARATION_FAILED, kRunning}),
                         [](const ::testing::TestParamInfo<UpdateCase>& aInfo) {
                           std::string name;
                           for (const char* c = aInfo.param.mWhat; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
