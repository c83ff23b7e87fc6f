// The start-up's download of missing library files through the main screen's download dialog, clicked
// as a user does, against the reference server on a free loopback port.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "VxDownloadDialogs.h"
#include "VxFakeScreenPorts.h"
#include "VxFetchTestKit.h"
#include "VxLibraryAudit.h"
#include "VxMainScreen.h"
#include "VxRefServer.h"
#include "VxRefServerKit.h"
#include "VxScreenFixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the release tool through the shell and returns its exit code, or -1 when it did not exit
// normally, for example when a signal ended it. The arguments are pasted into the command line as
// they are, so callers quote their paths.
int RunTool(const std::string& aArgs) {
  const int status = std::system((std::string(VX_TVRELEASE) + " " + aArgs + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A button of the open download dialog once it can be used.
QPushButton* UsableButton(QWidget& aScreen, const char* aName) {
  // The loop handles GUI events itself, because a plain sleep on this thread would keep the dialog
  // from changing. The button is looked up anew in each round, as it may not exist yet; after 20 s
  // the result is null.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents();
    auto* button = aScreen.findChild<QPushButton*>(aName);
    if (button && button->isEnabled() && button->isVisible()) return button;
    std::this_thread::sleep_for(2ms);
  }
  return nullptr;
}

TEST(LibraryDownloadDialog, TwoDeletedFilesAreFetchedThroughTheDialogAndTheStartGoesOn) {
  VxRefQuietLog();
  VxScratchFolder scratch;
  const fs::path source = scratch.Path() / "source-library";
  const fs::path library = scratch.Path() / "data" / "library";
  const fs::path serverData = scratch.Path() / "server";
  // Both folders get the same small files (id, one version byte, file name), so a fetched file can
  // later be compared with its source.
  for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
    const std::string bytes = std::string(record.mId) + static_cast<char>(record.mVersion) + std::string(record.mFile);
    WriteTestFile(source / record.mFile, bytes);
    WriteTestFile(library / record.mFile, bytes);
  }
  ASSERT_EQ(
      RunTool("library --server-data '" + serverData.string() + "' --library '" + source.string() + "' --level 0"), 0);
  VxRefServerConfig config;
  config.mDataFolder = serverData.string();
  VxRefServer server(config);
  std::string error;
  // The port is known only once the server has started, so the address goes into the environment
  // after this and before the screen is built.
  ASSERT_TRUE(server.Start(error)) << error;
  ::setenv("TUVORA_SERVERWEB", server.BaseAddress().c_str(), 1);

  fs::remove(library / "font02_1.lib");
  fs::remove(library / "frag003_1.tfd");
  VxLibraryAudit audit;
  audit.Prepare(library.string());
  const VxLibraryCheck check = audit.FindFilesToFetch();
  // Missing files are no failure of the check: the code stays 0 and the records to fetch come in
  // the second member.
  ASSERT_EQ(check.first, 0);
  VxJson records = VxJson::array();
  for (const VxCatalogueRecord& record : check.second) records.push_back(CatalogueRecordMap(record));
  ASSERT_EQ(records.size(), 2u);

  VxMainScreen screen(VxFakeScreenPorts::Ports(std::make_shared<VxFakeScreenPorts>()));
  BuildScreenFixture(&screen);
  screen.resize(1280, 800);
  screen.show();
  QApplication::processEvents();

  // What start-up does when the library check names missing files.
  std::optional<std::pair<int, std::string>> finished;
  // The optional stays empty until the callback runs, which tells a dialog that never reported
  // from one that reported code 0.
  screen.Downloads().OpenLibraryDownload(records, library.string(),
                                         [&](int aCode, const std::string& aText) { finished.emplace(aCode, aText); });
  QApplication::processEvents();
  EXPECT_TRUE(screen.Core().IsPopupOpen());
  // Finish starts disabled, so waiting below for it to become usable also waits for the download
  // to end.
  EXPECT_EQ(screen.findChild<QPushButton*>("downloadFinishButton")->isEnabled(), false);

  QPushButton* start = UsableButton(screen, "downloadStartButton");
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  QPushButton* finish = UsableButton(screen, "downloadFinishButton");
  ASSERT_NE(finish, nullptr) << "the download did not reach the end of its list";
  QTest::mouseClick(finish, Qt::LeftButton);
  QApplication::processEvents();

  ASSERT_TRUE(finished.has_value());
  EXPECT_EQ(finished->first, 0);
  EXPECT_EQ(finished->second, "OK");
  // The same audit looks at the folder again without a new Prepare and must now find nothing to
  // fetch.
  const VxLibraryCheck again = audit.FindFilesToFetch();
  EXPECT_EQ(again.first, 0);
  EXPECT_TRUE(again.second.empty());
  EXPECT_EQ(ReadTestFile(library / "font02_1.lib"), ReadTestFile(source / "font02_1.lib"));
  ::unsetenv("TUVORA_SERVERWEB");
}

}  // namespace
