// The software update through the main screen's popups, clicked as a user does, against the reference
// server on a free loopback port: the server announces build 3 at sign-in, the offer follows the
// notices, "Update" prepares the new version behind the progress popup, the download dialog fetches the
// changed files and the current version is switched; the next start runs the new version.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "VxAccountPanes.h"
#include "VxFakeScreenPorts.h"
#include "VxFetchTestKit.h"
#include "VxMainScreen.h"
#include "VxNoticesPage.h"
#include "VxRefServer.h"
#include "VxRefServerKit.h"
#include "VxSelfUpdate.h"
#include "VxServerLink.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kRunning(VX_VERSION_TEXT);
const std::string kNewest = "0.9.2";

int RunTool(const std::string& aArgs) {
  const int status = std::system((std::string(VX_TVRELEASE) + " " + aArgs + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(std::size_t aCount, unsigned aSeed) {
  std::mt19937 gen(aSeed);
  std::string bytes(aCount, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0x3F);
  return bytes;
}

// The account port of page tests with the newest build of a sign-in and the server client's manifest
// download.
class UpdateAccount : public VxFakeAccountPort {
 public:
  UpdateAccount(VxFakeSessionPort& aSession, VxServerLinkConfig aConfig)
      : VxFakeAccountPort(aSession), mLink(std::move(aConfig)) {}
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) override {
    return mLink.DownloadUpdateManifest(aBuild);
  }
  VxServerLink mLink;
};

// Processes events and ticks the scheduler (and the progress refresh, as the application tick does)
// until the predicate holds or 20 s passed.
bool RunUntil(VxMainScreen& aScreen, const std::function<bool()>& aDone) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!aDone() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents();
    aScreen.RunSchedulerStep();
    if (aScreen.Notices().UpdateProgress() == VX_UPDATE_POPUP_REFRESH) {
      aScreen.Notices().RefreshUpdateProgress();
    }
    std::this_thread::sleep_for(2ms);
  }
  return aDone();
}

QPushButton* UsableButton(VxMainScreen& aScreen, std::string_view aName) {
  QPushButton* found = nullptr;
  RunUntil(aScreen, [&] {
    auto* button = aScreen.findChild<QPushButton*>(QString::fromUtf8(aName.data(), static_cast<int>(aName.size())));
    if (button && button->isEnabled() && button->isVisible()) found = button;
    return found != nullptr;
  });
  return found;
}

TEST(MainScreenUpdate, TheOfferAfterTheNoticesLeadsToTheNewVersionAtTheNextStart) {
  ::unsetenv(std::string(VX_UPDATE_KEY_ENV).c_str());
  VxRefQuietLog();
  VxScratchFolder scratch;
  const fs::path install = scratch.Path() / "install";
  const fs::path serverData = scratch.Path() / "server";
  const fs::path stage = scratch.Path() / "stage" / kNewest;
  WriteTestFile(install / kRunning / "TuvoraStudio", "#!/bin/sh\necho 'Tuvora Music " + kRunning + "'\n", true);
  WriteTestFile(install / kRunning / "lib" / "libVxA.so", Bytes(300000, 1));
  WriteTestFile(install / VX_CURRENT_VERSION_FILE, kRunning + "\n");
  WriteTestFile(stage / "TuvoraStudio", "#!/bin/sh\necho 'Tuvora Music " + kNewest + "'\n", true);
  WriteTestFile(stage / "lib" / "libVxA.so", Bytes(300000, 1));
  WriteTestFile(stage / "lib" / "libVxC.so", Bytes(100000, 5));
  ASSERT_EQ(RunTool("publish --server-data '" + serverData.string() + "' --version-folder '" + stage.string() +
                    "' --version " + kNewest + " --build 3 --level 1"),
            0);
  ASSERT_EQ(RunTool("key --server-data '" + serverData.string() + "' --install '" + install.string() + "'"), 0);
  VxRefServerConfig config;
  config.mDataFolder = serverData.string();
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mHashRounds = 1000;
  VxRefServer server(config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  ::setenv("TUVORA_SERVERWEB", server.BaseAddress().c_str(), 1);
  VxServerLinkConfig client;
  client.mBaseAddress = server.BaseAddress();
  client.mSigningText = kRefSigningText;
  client.mCheckText = kRefCheckText;

  auto fakes = std::make_shared<VxFakeScreenPorts>();
  UpdateAccount account(fakes->mSession, client);
  const std::string mail = (serverData / VX_REF_MAILDROP_DIR).string();
  ASSERT_EQ(VxRefRegisterAndSignIn(account.mLink, mail, "updater", "updater@example.com", "long enough 1"), 0);
  const VxJson answer = account.mLink.LogIn(UserIdOfName("updater"), "long enough 1");
  account.mNewestBuild = answer.value("version_build", std::int64_t{0});
  account.mNewestVersionText = answer.value("version_text", std::string());
  ASSERT_EQ(account.mNewestBuild, 3);
  fakes->mStartup.SetDataFolder(install.string());
  fakes->mSession.mUserStore->SetPleaseNoteShownAtLogIn(false);
  fakes->mSession.mUserStore->SetWelcomeShownAtLogIn(false);

  VxMainScreen screen(
      VxFakeScreenPorts::Ports(fakes, {.mAccount = &account, .mSelfUpdate = std::make_shared<VxSelfUpdate>()}));
  screen.resize(1280, 800);
  screen.show();
  QApplication::processEvents();

  // The greeting's dismissal: no notice, no welcome, the offer.
  screen.Core().ShowMessageBox(VX_MESSAGE_GREETING, "You have successfuly logged in.",
                               [&screen] { screen.Notices().AfterLogInGreeting(); });
  QTest::mouseClick(UsableButton(screen, "boxOkButton"), Qt::LeftButton);
  ASSERT_NE(dynamic_cast<VxUpdateOfferPane*>(screen.TopPopupContent()), nullptr);
  QTest::mouseClick(UsableButton(screen, VX_UPDATE_NOW_BUTTON), Qt::LeftButton);
  EXPECT_NE(dynamic_cast<VxUpdateProgressPane*>(screen.TopPopupContent()), nullptr);

  // Prepared: the download dialog lists the changed and the new file.
  QPushButton* start = UsableButton(screen, VX_DOWNLOAD_START_BUTTON);
  ASSERT_NE(start, nullptr) << "the download dialog did not open";
  EXPECT_EQ(screen.Notices().Updater().DownloadList()->size(), 2u);
  QTest::mouseClick(start, Qt::LeftButton);
  QPushButton* finish = UsableButton(screen, VX_DOWNLOAD_FINISH_BUTTON);
  ASSERT_NE(finish, nullptr) << "the download did not reach the end of its list";
  QTest::mouseClick(finish, Qt::LeftButton);
  QApplication::processEvents();

  auto* message = screen.TopPopupContent()->findChild<QLabel*>("boxMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text().toStdString(), VX_TEXT_UPDATE_DONE);
  EXPECT_EQ(ReadTestFile(install / VX_CURRENT_VERSION_FILE), kNewest + "\n");
  EXPECT_EQ(ReadTestFile(install / kNewest / "lib" / "libVxC.so"), Bytes(100000, 5));
  ::unsetenv("TUVORA_SERVERWEB");
}

}  // namespace
