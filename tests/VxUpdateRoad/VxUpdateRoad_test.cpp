// The two download roads against the reference server on a free loopback port, as the program walks
// them: the self-update (the server announces build 3 at sign-in, the manifest is fetched and checked,
// unchanged files are copied, the others downloaded, the current version switched) and the start-up's
// library download of missing files. The server's content is published with the tvrelease tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "VxFetchQueue.h"
#include "VxFetchTestKit.h"
#include "VxLibraryAudit.h"
#include "VxLog.h"
#include "VxRefRelease.h"
#include "VxRefServer.h"
#include "VxRefServerKit.h"
#include "VxSelfUpdate.h"
#include "VxServerLink.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

const std::string kRunning(VX_VERSION_TEXT);
const std::string kNewest = "0.9.2";

// Runs the release tool; its exit status.
int RunTool(const std::vector<std::string>& aArgs) {
  std::string command = VX_TVRELEASE;
  for (const auto& arg : aArgs) command += " '" + arg + "'";
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bytes that do not compress to nothing, the same for a seed.
std::string Bytes(std::size_t aCount, unsigned aSeed) {
  std::mt19937 gen(aSeed);
  std::string bytes(aCount, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0x3F);
  return bytes;
}

// What the launcher does: the first line of "current_version.txt" names the folder whose program it
// starts. Returns the program's output.
std::string Launch(const fs::path& aInstall) {
  std::string line = ReadTestFile(aInstall / VX_CURRENT_VERSION_FILE);
  line = line.substr(0, line.find('\n'));
  const std::string command = "/bin/sh '" + (aInstall / line / "TuvoraStudio").string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  return out;
}

class UpdateRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv(std::string(VX_UPDATE_KEY_ENV).c_str());
    VxRefQuietLog();
    install = scratch.Path() / "install";
    serverData = scratch.Path() / "server";
    // The installed program and its shared data.
    WriteTestFile(install / kRunning / "TuvoraStudio", "#!/bin/sh\necho 'Tuvora Music " + kRunning + "'\n", true);
    WriteTestFile(install / kRunning / "lib" / "libVxA.so", Bytes(300000, 1));
    WriteTestFile(install / kRunning / "lib" / "libVxB.so", Bytes(200000, 2));
    WriteTestFile(install / kRunning / "tuvora_music.ui", "<ui/>");
    WriteTestFile(install / VX_CURRENT_VERSION_FILE, kRunning + "\n");
    WriteTestFile(install / "library" / "font01_1.lib", "VXMF\x01");
    // The new version as built: one program and one library changed, one file new.
    const fs::path next = scratch.Path() / "stage" / kNewest;
    WriteTestFile(next / "TuvoraStudio", "#!/bin/sh\necho 'Tuvora Music " + kNewest + "'\n", true);
    WriteTestFile(next / "lib" / "libVxA.so", Bytes(300000, 1));
    WriteTestFile(next / "lib" / "libVxB.so", Bytes(250000, 3));
    WriteTestFile(next / "tuvora_music.ui", "<ui/>");
    WriteTestFile(next / "resources" / "new.dat", Bytes(1000, 4));
    stage = next;
    // Published by the operator; the install step put the server's public key in the installation.
    ASSERT_EQ(RunTool({"publish", "--server-data", serverData.string(), "--version-folder", stage.string(), "--version",
                       kNewest, "--build", "3", "--level", "1"}),
              0);
    ASSERT_EQ(RunTool({"key", "--server-data", serverData.string(), "--install", install.string()}), 0);
  }

  void StartServer() {
    VxRefServerConfig config;
    config.mDataFolder = serverData.string();
    config.mSigningText = kRefSigningText;
    config.mCheckText = kRefCheckText;
    config.mHashRounds = 1000;
    server = std::make_unique<VxRefServer>(config);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    VxServerLinkConfig client;
    client.mBaseAddress = server->BaseAddress();
    client.mSigningText = kRefSigningText;
    client.mCheckText = kRefCheckText;
    link = std::make_unique<VxServerLink>(client);
    settings.mBaseAddress = server->BaseAddress();
  }

  // Signs in; the newest build and version that the server announced.
  std::pair<std::int64_t, std::string> SignIn() {
    const std::string mail = (serverData / VX_REF_MAILDROP_DIR).string();
    EXPECT_EQ(VxRefRegisterAndSignIn(*link, mail, "updater", "updater@example.com", "long enough 1"), 0);
    const VxJson answer = link->LogIn(UserIdOfName("updater"), "long enough 1");
    return {answer.value("version_build", std::int64_t{0}), answer.value("version_text", std::string())};
  }

  // The update task, then the download popup (finished by the user), then the switch; the first
  // failing code, or 0.
  int Update(std::int64_t aBuild, const std::string& aVersion) {
    const auto [fetched, manifest] = link->DownloadUpdateManifest(aBuild);
    if (fetched != 0) return fetched;
    for (const int code :
         {updater->TakeUpdateManifest(install.string(), VX_BUILD_NUMBER, kRunning, aBuild, aVersion, manifest),
          updater->MakeNewVersionFolder(), updater->CopyUnchangedFiles()}) {
      if (code != 0) return code;
    }
    auto queue = VxFetchQueue::Create(owner, std::string(VX_UPDATE_DOWNLOAD_TITLE), outcome.Callback(), settings);
    queue->SetItems(updater->DownloadList());
    queue->SetDestinationFolder(install.string());
    queue->SetVersionText(aVersion);
    queue->OpenPopup(VX_DOWNLOAD_UPDATE_FILE);
    const int downloaded = RunFetchQueue(loop, owner, outcome, *queue);
    owner.ClosePopup();
    if (downloaded != 0) return downloaded;
    return updater->SwitchCurrentVersion();
  }

  fs::path PublishedArchiveOf(const std::string& aName) {
    const VxJson manifest = ParseJsonText(ReadTestFile(serverData / "public/update/manifest/vx_manifest_linux_3.json"));
    for (const VxJson& entry : manifest["tuvora"]["files"]) {
      if (entry["name"] == aName)
        return serverData / "public/update/files" / (entry["archive"].get<std::string>() + ".7z");
    }
    return {};
  }

  VxScratchFolder scratch;
  fs::path install;
  fs::path serverData;
  fs::path stage;
  std::unique_ptr<VxRefServer> server;
  std::unique_ptr<VxServerLink> link;
  VxFakeGuiLoop loop;
  VxFakeFetchOwner owner{loop};
  VxFetchOutcome outcome;
  VxFetchSettings settings;
  std::unique_ptr<VxSelfUpdate> updater = std::make_unique<VxSelfUpdate>();
};

TEST_F(UpdateRoadTest, TheServerOffersBuild3AndTheNextStartRunsIt) {
  StartServer();
  const auto runningBefore = SnapshotTree(install / kRunning);
  ASSERT_EQ(Launch(install), "Tuvora Music " + kRunning + "\n");

  const auto [build, version] = SignIn();
  ASSERT_EQ(build, 3);
  ASSERT_EQ(version, kNewest);
  ASSERT_GT(build, VX_BUILD_NUMBER);  // the offer is shown

  ASSERT_EQ(Update(build, version), 0) << (outcome.mResult ? outcome.mResult->second : "");
  // Only the changed and the new files were downloaded.
  std::vector<std::string> downloaded;
  for (const VxJson& entry : *updater->DownloadList()) {
    downloaded.push_back(entry["name"]);
    EXPECT_TRUE(entry.contains("complete"));
  }
  EXPECT_EQ(downloaded, (std::vector<std::string>{"TuvoraStudio", "libVxB.so", "new.dat"}));
  EXPECT_EQ(outcome.mResult->second, "OK");

  EXPECT_EQ(ReadTestFile(install / VX_CURRENT_VERSION_FILE), kNewest + "\n");
  EXPECT_EQ(SnapshotTree(install / kNewest), SnapshotTree(stage));
  EXPECT_EQ(SnapshotTree(install / kRunning), runningBefore);
  EXPECT_EQ(Launch(install), "Tuvora Music " + kNewest + "\n");
}

struct HostileCase {
  const char* mWhat;
  std::function<void()> mArrange;
  int mCode;
};

// Whatever the server hands out, the program keeps starting the running version, which stays as it
// was, and nothing is written outside the installation's new version folder.
TEST_F(UpdateRoadTest, HostileServerContentNeverBecomesCurrent) {
  const fs::path manifestPath = serverData / "public/update/manifest/vx_manifest_linux_3.json";
  const auto editManifest = [manifestPath](const std::function<void(VxJson&)>& aEdit) {
    VxJson manifest = ParseJsonText(ReadTestFile(manifestPath));
    aEdit(manifest);
    WriteTestFile(manifestPath, JsonIndentedText(manifest));
  };
  const std::vector<HostileCase> cases = {
      {"manifest changed after signing",
       [&] { editManifest([](VxJson& m) { m["tuvora"]["files"][0]["sha256"] = std::string(64, 'b'); }); },
       VX_UPDATE_MANIFEST_MISMATCH},
      {"manifest without signature", [&] { editManifest([](VxJson& m) { m.erase("signature"); }); },
       VX_UPDATE_MANIFEST_MISMATCH},
      {"archive with other bytes",
       [&] {
         WriteTestFile(PublishedArchiveOf("TuvoraStudio"), TestArchiveBytes("TuvoraStudio", "#!/bin/sh\necho evil\n"));
       },
       VX_FETCH_FILE_MISMATCH},
      {"archive writing over the current-version file",
       [&] { WriteTestFile(PublishedArchiveOf("TuvoraStudio"), TestArchiveBytes("../current_version.txt", "evil\n")); },
       VX_FETCH_ARCHIVE_UNSAFE},
      {"archive linking out of the folder",
       [&] {
         const fs::path archive = PublishedArchiveOf("TuvoraStudio");
         WriteTestArchive(
             archive, {{"TuvoraStudio", "", VxTestArchiveEntry::Kind::Symlink, "../" + kRunning + "/TuvoraStudio"}});
       },
       VX_FETCH_ARCHIVE_UNSAFE},
      {"truncated archive",
       [&] {
         const fs::path archive = PublishedArchiveOf("libVxB.so");
         const std::string bytes = ReadTestFile(archive);
         WriteTestFile(archive, bytes.substr(0, bytes.size() / 3));
       },
       VX_FETCH_NOT_7Z},
      {"archive missing", [&] { fs::remove(PublishedArchiveOf("new.dat")); }, VX_FETCH_SERVER_REFUSED},
  };
  const std::string pristine = ReadTestFile(manifestPath);
  const auto runningBefore = SnapshotTree(install / kRunning);
  StartServer();
  const auto [build, version] = SignIn();
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.mWhat);
    // A fresh start for each case: the published release as the tool made it, no new folder yet.
    WriteTestFile(manifestPath, pristine);
    for (const char* name : {"TuvoraStudio", "libVxB.so", "new.dat"}) fs::remove(PublishedArchiveOf(name));
    ASSERT_EQ(RunTool({"publish", "--server-data", serverData.string(), "--version-folder", stage.string(), "--version",
                       kNewest, "--build", "3", "--level", "1"}),
              0);
    fs::remove_all(install / kNewest);
    outcome.mResult.reset();
    updater = std::make_unique<VxSelfUpdate>();
    const auto outsideBefore = [&] {
      auto tree = SnapshotTree(install);
      std::erase_if(tree, [](const auto& aItem) { return aItem.first.rfind(kNewest, 0) == 0; });
      return tree;
    };
    const auto before = outsideBefore();

    c.mArrange();
    EXPECT_EQ(Update(build, version), c.mCode);
    EXPECT_EQ(ReadTestFile(install / VX_CURRENT_VERSION_FILE), kRunning + "\n");
    EXPECT_EQ(SnapshotTree(install / kRunning), runningBefore);
    EXPECT_EQ(outsideBefore(), before);
    EXPECT_EQ(Launch(install), "Tuvora Music " + kRunning + "\n");
    if (c.mCode == VX_UPDATE_MANIFEST_MISMATCH) {
      EXPECT_FALSE(fs::exists(install / kNewest));
    }
  }
}

// Two library files deleted: the start-up's library check finds them, the download dialog fetches them
// from the server, and the check passes again.
TEST(LibraryRoadTest, DeletedLibraryFilesAreFetchedAgain) {
  VxRefQuietLog();
  VxScratchFolder scratch;
  const fs::path source = scratch.Path() / "source-library";
  const fs::path library = scratch.Path() / "install" / "library";
  const fs::path serverData = scratch.Path() / "server";
  // A complete library: every catalogue file with its header (the check reads no further).
  for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
    const std::string bytes = std::string(record.mId) + static_cast<char>(record.mVersion) + std::string(record.mFile);
    WriteTestFile(source / record.mFile, bytes);
    WriteTestFile(library / record.mFile, bytes);
  }
  ASSERT_EQ(RunTool({"library", "--server-data", serverData.string(), "--library", source.string(), "--level", "0"}),
            0);
  VxRefServerConfig config;
  config.mDataFolder = serverData.string();
  VxRefServer server(config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;

  fs::remove(library / "font02_1.lib");
  fs::remove(library / "frag003_1.tfd");
  VxLibraryAudit audit;
  audit.Prepare(library.string());
  const VxLibraryCheck check = audit.FindFilesToFetch();
  ASSERT_EQ(check.first, 0);
  auto files = std::make_shared<VxJson>(VxJson::array());
  for (const VxCatalogueRecord& record : check.second) files->push_back(CatalogueRecordMap(record));
  ASSERT_EQ(files->size(), 2u);

  VxFakeGuiLoop loop;
  VxFakeFetchOwner owner(loop);
  VxFetchOutcome outcome;
  VxFetchSettings settings;
  settings.mBaseAddress = server.BaseAddress();
  auto queue = VxFetchQueue::Create(owner, std::string(VX_LIBRARY_DOWNLOAD_TITLE), outcome.Callback(), settings);
  queue->SetItems(files);
  queue->SetDestinationFolder(library.string());
  queue->OpenPopup(VX_DOWNLOAD_LIBRARY_PACK);
  ASSERT_EQ(RunFetchQueue(loop, owner, outcome, *queue), 0) << outcome.mResult->second;
  EXPECT_EQ(outcome.mResult->second, "OK");
  EXPECT_EQ(owner.mDisplay->mItemTexts.front(), "Downloading: [color=#ffdd00]Font Library 2[/color]");

  const VxLibraryCheck again = audit.FindFilesToFetch();
  EXPECT_EQ(again.first, 0);
  EXPECT_TRUE(again.second.empty());
  EXPECT_EQ(ReadTestFile(library / "frag003_1.tfd"), ReadTestFile(source / "frag003_1.tfd"));
}

}  // namespace
