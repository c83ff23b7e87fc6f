// Replacing files: the mode of new and replaced files, and the removal of the temporary files that
// interrupted saves leave behind (only stale ones, only ours).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "VxFileReplace.h"
#include "VxOwnFiles.h"

namespace {

namespace fs = std::filesystem;

class VxFileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vxfilereplace-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(mFolder)) names.insert(entry.path().filename().string());
    return names;
  }
  void Touch(const std::string& aName) const { std::ofstream(mFolder / aName) << "left over"; }
  static mode_t Mode(const fs::path& aPath) {
    struct stat info {};
    EXPECT_EQ(::stat(aPath.c_str(), &info), 0);
    return info.st_mode & 07777;
  }

  fs::path mFolder;
};

TEST_F(VxFileReplaceTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
    const mode_t before = ::umask(mask);
    const fs::path path = mFolder / ("new-" + std::to_string(mask));
    WriteFileReplacing(path.string(), "one");
    ::umask(before);
    EXPECT_EQ(Mode(path), 0666 & ~mask) << std::oct << mask;
  }
  const fs::path kept = mFolder / "kept";
  WriteFileReplacing(kept.string(), "one");
  fs::permissions(kept, fs::perms(0640));
  WriteFileReplacing(kept.string(), "two");
  EXPECT_EQ(Mode(kept), 0640u);
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "two");
}

// A file of the program's own folders, its folders and a file opened there take no write of the group
// or of others, whatever the umask: made so, and a replaced or reopened one that had it (an earlier
// version made it under a umask of 002) loses it; other bits stay as they were.
TEST_F(VxFileReplaceTest, TheProgramsOwnFilesAndFoldersTakeNoWriteOfOthersWhateverTheUmask) {
  struct Case {
    const char* mName;
    mode_t mUmask;
    std::optional<mode_t> mBefore;  // the mode of the file there before, if any
    mode_t mReplaced, mOpened;
  };
  const Case cases[] = {
      {"new, umask 002", 002, std::nullopt, 0644, 0644}, {"new, umask 000", 000, std::nullopt, 0644, 0644},
      {"new, umask 077", 077, std::nullopt, 0600, 0600}, {"group writable before", 002, 0664, 0644, 0644},
      {"everybody's before", 000, 0666, 0644, 0644},     {"private before", 002, 0600, 0600, 0600},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const fs::path replaced = mFolder / ("replaced-" + std::to_string(n));
    const fs::path opened = mFolder / ("opened-" + std::to_string(n));
    const fs::path folders = mFolder / ("folder-" + std::to_string(n++)) / "below" / "further";
    if (c.mBefore) {
      for (const fs::path& path : {replaced, opened}) {
        std::ofstream(path) << "before";
        fs::permissions(path, fs::perms(*c.mBefore));
      }
    }
    const mode_t before = ::umask(c.mUmask);
    WriteFileReplacing(replaced.string(), "one", VxFileWriters::OwnerOnly);
    const int fd = VxOpenOwnFile(opened, O_WRONLY | O_APPEND);
    std::error_code error;
    const bool made = VxMakeOwnFolders(folders, error);
    ::umask(before);
    EXPECT_EQ(Mode(replaced), c.mReplaced) << std::oct << Mode(replaced);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(Mode(opened), c.mOpened) << std::oct << Mode(opened);
    ASSERT_TRUE(made) << error.message();
    for (fs::path folder = folders; folder != mFolder; folder = folder.parent_path()) {
      EXPECT_EQ(Mode(folder), VX_OWN_FOLDER_MODE & ~c.mUmask) << folder;
    }
  }
  // The user's own documents are made as the umask says.
  const mode_t before = ::umask(002);
  WriteFileReplacing((mFolder / "album.tuvora").string(), "album");
  ::umask(before);
  EXPECT_EQ(Mode(mFolder / "album.tuvora"), 0664u);
  // A folder that cannot be made is said.
  std::ofstream(mFolder / "a file") << "x";
  std::error_code error;
  EXPECT_FALSE(VxMakeOwnFolders(mFolder / "a file" / "below", error));
  EXPECT_TRUE(error);
}

TEST_F(VxFileReplaceTest, TheNextWriteRemovesOnlyStaleTemporaryFilesOfOurs) {
  // Left by interrupted saves: removed.
  Touch(".album.tuvora.tmp-abcd1234");
  Touch(".settings.bin.tmp-0000zzzz");
  // Not ours by name: kept.
  const std::set<std::string> foreign = {"album.tuvora.tmp-abcd1234",
                                         ".album.tuvora.tmp-ABCD1234",
                                         ".album.tuvora.tmp-abcd123",
                                         ".album.tuvora.tmp-abcd12345",
                                         ".tmp-abcd1234",
                                         ".x.part-abcd12"};
  for (const auto& name : foreign) Touch(name);
  fs::create_directory(mFolder / ".folder.tmp-abcd1234");
  // A save still running holds its temporary file locked: kept.
  VxReplacingFile running((mFolder / "running.tuvora").string());
  running.Write("half");

  WriteFileReplacing((mFolder / "album.tuvora").string(), "new");
  std::set<std::string> expected = foreign;
  expected.insert({"album.tuvora", ".folder.tmp-abcd1234", fs::path(running.Path()).filename().string()});
  EXPECT_EQ(Names(), expected);

  // Once that save has finished, its file is the target and nothing else is left.
  running.Commit();
  EXPECT_EQ(RemoveStaleTemporaryFiles(mFolder), 0u);
  expected.erase(fs::path(running.Path()).filename().string());
  expected.insert("running.tuvora");
  EXPECT_EQ(Names(), expected);
}

TEST_F(VxFileReplaceTest, AKilledWriterLeavesAFileTheNextCleanerRemoves) {
  // A child process starts a save and is killed in the middle of it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    VxReplacingFile file((mFolder / "song.mid").string());
    file.Write("partial");
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) _exit(2);
    ::pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  // While the writer lives its file is not stale.
  EXPECT_EQ(RemoveStaleTemporaryFiles(mFolder), 0u);
  EXPECT_EQ(Names().size(), 1u);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(RemoveStaleTemporaryFiles(mFolder), 1u);
  EXPECT_TRUE(Names().empty());
}

TEST_F(VxFileReplaceTest, StartUpRemovesOnlyUnlockedDownloadLeftoversOfOurs) {
  // Leftovers of interrupted downloads: an archive and an unpack folder with a half file in it.
  Touch("temp_pack01.tfl.7z");
  fs::create_directory(mFolder / ".unpack-a1B2c3");
  std::ofstream(mFolder / ".unpack-a1B2c3" / "pack01.tfl") << "half";
  // A download still running holds its archive and its folder locked.
  Touch("temp_pack02.tfl.7z");
  fs::create_directory(mFolder / ".unpack-Zz9yY8");
  const int busyArchive = ::open((mFolder / "temp_pack02.tfl.7z").c_str(), O_RDONLY);
  const int busyFolder = ::open((mFolder / ".unpack-Zz9yY8").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(busyArchive, LOCK_EX), 0);
  ASSERT_EQ(::flock(busyFolder, LOCK_EX), 0);
  // Names that are no download's, and links in the place of leftovers (their targets stay).
  for (const char* name : {"temp_pack03.tfl.zip", "temp_.7z", ".unpack-short", ".unpack-toolong1", "pack01.tfl"}) {
    Touch(name);
  }
  fs::create_directory(mFolder / "target");
  Touch("target/kept");
  fs::create_directory_symlink(mFolder / "target", mFolder / ".unpack-link01");
  fs::create_symlink(mFolder / "pack01.tfl", mFolder / "temp_link.7z");

  EXPECT_EQ(RemoveStaleDownloadFiles(mFolder), 2u);
  EXPECT_EQ(Names(), (std::set<std::string>{"temp_pack02.tfl.7z", ".unpack-Zz9yY8", "temp_pack03.tfl.zip", "temp_.7z",
                                            ".unpack-short", ".unpack-toolong1", "pack01.tfl", "target",
                                            ".unpack-link01", "temp_link.7z"}));
  EXPECT_TRUE(fs::exists(mFolder / "target" / "kept"));
  // Once the download has ended, what it left goes too.
  ::close(busyArchive);
  ::close(busyFolder);
  EXPECT_EQ(RemoveStaleDownloadFiles(mFolder), 2u);
  EXPECT_FALSE(fs::exists(mFolder / "temp_pack02.tfl.7z"));
  EXPECT_FALSE(fs::exists(mFolder / ".unpack-Zz9yY8"));
  EXPECT_EQ(RemoveStaleDownloadFiles(mFolder / "no such folder"), 0u);
}

TEST_F(VxFileReplaceTest, AFailedOrDroppedReplacementLeavesNothing) {
  {
    VxReplacingFile dropped((mFolder / "a").string());
    dropped.Write("x");
  }
  EXPECT_TRUE(Names().empty());
  EXPECT_THROW(VxReplacingFile((mFolder / "missing" / "a").string()), std::system_error);
  EXPECT_THROW(WriteFileReplacing((mFolder / "missing" / "a").string(), "x"), std::system_error);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
