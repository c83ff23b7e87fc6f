/*
 * Feeds UnpackExpectedFile small archives built on the spot and checks the returned code together
 * with what is left on the disk. The fixture gives each test a scratch tree holding a destination,
 * an archive inside it and a file outside it. A success hands back a work folder below the
 * destination, which the caller removes with RemoveUnpackFolder; a failure must leave just the
 * archive. Some tests change the umask, the file size limit or a signal handler, which belong to
 * the whole process, so they put them back before the first check of the result.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "VxArchiveUnpack.h"
#include "VxFetchTestKit.h"

namespace fs = std::filesystem;

namespace {

using Kind = VxTestArchiveEntry::Kind;

const std::string kName = "lib.dat";
// 14 + 5000 = 5014 bytes, the size that Expected() announces.
const std::string kContent = "library bytes\n" + std::string(5000, 'x');

// The archive lies inside the destination under a "temp_" name, as the queue stores its downloads,
// so a tree holding one entry after a failure means that just the archive is left.
class ArchiveUnpackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dest = scratch.Path() / "install" / "library";
    // A sibling of "install": from the destination, "../../outside/keep.txt" leads to the file
    // written here, so an entry that escaped would change it and show in the snapshot.
    outside = scratch.Path() / "outside";
    fs::create_directories(dest);
    WriteTestFile(outside / "keep.txt", "keep");
    archive = dest / "temp_lib.dat.7z";
  }

  // Describes kContent exactly; a test changes one field of the copy, so a refusal can be traced
  // to that field.
  VxExpectedFile Expected() const {
    VxExpectedFile expected;
    expected.mName = kName;
    expected.mSize = kContent.size();
    expected.mCrc = Crc32Of(kContent);
    expected.mSha256 = Sha256Of(kContent);
    return expected;
  }

  VxScratchFolder scratch;
  fs::path dest;
  fs::path outside;
  fs::path archive;
};

struct HostileCase {
  const char* mWhat;
  std::vector<VxTestArchiveEntry> mEntries;
  int mCode;
};

// The archive is written once and unpacked twice, so a successful unpacking must leave it in
// place.
TEST_F(ArchiveUnpackTest, TheExpectedFileComesOutCheckedWithItsPermissions) {
  WriteTestArchive(archive, {{kName, kContent}});
  for (const bool executable : {false, true}) {
    VxExpectedFile expected = Expected();
    expected.mExecutable = executable;
    const VxUnpackResult result = UnpackExpectedFile(archive, dest, expected);
    ASSERT_EQ(result.mCode, 0) << result.mDetail;
    EXPECT_EQ(result.mUnpackedFile.parent_path(), result.mWorkFolder);
    EXPECT_EQ(result.mWorkFolder.parent_path(), dest);
    EXPECT_EQ(ReadTestFile(result.mUnpackedFile), kContent);
    EXPECT_EQ(fs::status(result.mUnpackedFile).permissions(), fs::perms(executable ? 0755 : 0644));
    // The private folder is the owner's only.
    EXPECT_EQ(fs::status(result.mWorkFolder).permissions(), fs::perms::owner_all);
    // After a success the work folder belongs to the caller, who has to remove it once the file
    // has been taken.
    RemoveUnpackFolder(result);
    EXPECT_FALSE(fs::exists(result.mWorkFolder));
  }
}

// Each hostile archive is refused with its code, and nothing is left but the archive itself.
TEST_F(ArchiveUnpackTest, HostileArchivesAreRefusedAndWriteNothing) {
  const std::string big(4u << 20, '\0');
  // The 4 MiB entry exceeds both the 1 MiB cap set in the loop and the announced 5014 bytes; the
  // expected code is that of the cap. The last row is one byte too long, 5015 instead of 5014.
  const std::vector<HostileCase> cases = {
      {"parent folder", {{"../" + kName, kContent}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"deep parent folder", {{"../../outside/keep.txt", "evil"}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"absolute path", {{"/tmp/" + kName, kContent}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"sub-folder", {{"sub/" + kName, kContent}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"link out of the folder", {{kName, "", Kind::Symlink, "../../outside/keep.txt"}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"folder in place of the file", {{kName, "", Kind::Folder}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"second entry", {{kName, kContent}, {"extra.dat", "more"}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"second entry escaping", {{kName, kContent}, {"../escape.dat", "evil"}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"decompression bomb", {{kName, big}}, VX_FETCH_ARCHIVE_UNSAFE},
      {"another file", {{"other.dat", kContent}}, VX_FETCH_FILE_NOT_FOUND},
      {"no entry", {}, VX_FETCH_FILE_NOT_FOUND},
      {"other bytes", {{kName, kContent + "!"}}, VX_FETCH_FILE_MISMATCH},
  };
  // Taken over the whole scratch tree, not just the destination, so that a write beside or above
  // it shows too. The archive does not exist yet, hence its removal from each later snapshot.
  const auto before = SnapshotTree(scratch.Path());
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.mWhat);
    WriteTestArchive(archive, c.mEntries);
    VxExpectedFile expected = Expected();
    expected.mMaxBytes = 1u << 20;
    const VxUnpackResult result = UnpackExpectedFile(archive, dest, expected);
    EXPECT_EQ(result.mCode, c.mCode) << result.mDetail;
    // A failed result names no work folder, so the caller has nothing to clean up.
    EXPECT_TRUE(result.mWorkFolder.empty());
    auto after = SnapshotTree(scratch.Path());
    after.erase("install/library/temp_lib.dat.7z");
    EXPECT_EQ(after, before);
  }
}

TEST_F(ArchiveUnpackTest, BrokenArchivesAndWrongChecksAreTold) {
  WriteTestArchive(archive, {{kName, kContent}});
  // The real bytes serve the rows below: half of them for the truncated archive (a 7z file keeps
  // its directory at the end, so the cut loses it) and all of them where just the expectation is
  // wrong.
  const std::string whole = ReadTestFile(archive);
  struct Case {
    const char* mWhat;
    std::string mBytes;
    std::function<void(VxExpectedFile&)> mExpect;
    int mCode;
  };
  const std::vector<Case> cases = {
      {"no 7z archive", "PK\x03\x04 not a 7z archive at all", {}, VX_FETCH_NOT_7Z},
      {"truncated archive", whole.substr(0, whole.size() / 2), {}, VX_FETCH_NOT_7Z},
      {"empty download", "", {}, VX_FETCH_NOT_7Z},
      {"other size", whole, [](VxExpectedFile& e) { e.mSize = 3; }, VX_FETCH_FILE_MISMATCH},
      {"other CRC-32", whole, [](VxExpectedFile& e) { e.mCrc = "00000000"; }, VX_FETCH_FILE_MISMATCH},
      {"other SHA-256", whole, [](VxExpectedFile& e) { e.mSha256 = std::string(64, 'a'); }, VX_FETCH_FILE_MISMATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    WriteTestFile(archive, c.mBytes);
    VxExpectedFile expected = Expected();
    // Rows without a change hold an empty function, and calling that would throw.
    if (c.mExpect) c.mExpect(expected);
    const VxUnpackResult result = UnpackExpectedFile(archive, dest, expected);
    EXPECT_EQ(result.mCode, c.mCode) << result.mDetail;
    EXPECT_EQ(SnapshotTree(dest).size(), 1u);  // the archive alone
  }
  // A missing archive is an input/output failure, unlike the empty one above, which exists but is
  // no 7z archive.
  fs::remove(archive);
  EXPECT_EQ(UnpackExpectedFile(archive, dest, Expected()).mCode, VX_FETCH_UNPACK_IO_FAILED);
}

// An archive of a few kilobytes whose one file is far larger than the size the manifest gives: refused
// before more than that size is written (files of this process may not grow past 64 KiB meanwhile, so
// writing the whole file would fail as an input/output failure instead).
TEST_F(ArchiveUnpackTest, AFileLargerThanAnnouncedStopsAtTheAnnouncedSize) {
  WriteTestArchive(archive, {{kName, std::string(16u << 20, '\0')}});
  EXPECT_LT(fs::file_size(archive), 64u << 10);
  // Without a CRC-32 or SHA-256, the size of 1000 is the one announced value that can give the
  // mismatch.
  VxExpectedFile expected;
  expected.mName = kName;
  expected.mSize = 1000;
  // The default action of SIGXFSZ ends the process; ignored, it lets the write return an error
  // instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Just the soft limit drops; the hard one stays, so an unprivileged process may raise the soft
  // limit again afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const VxUnpackResult result = UnpackExpectedFile(archive, dest, expected);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result.mCode, VX_FETCH_FILE_MISMATCH) << result.mDetail;
  EXPECT_EQ(SnapshotTree(dest).size(), 1u);
}

// A new file (of the library or a version folder, the program's own folders) follows the umask, without
// ever the write of the group or of others (a umask of 002 left the group's write before).
TEST_F(ArchiveUnpackTest, TheUnpackedFileFollowsTheUmaskWithoutTheWriteOfOthers) {
  WriteTestArchive(archive, {{kName, kContent}});
  // The trace shows the mask in decimal: 027 appears as 23 and 077 as 63.
  for (const mode_t mask : {mode_t{027}, mode_t{077}, mode_t{002}}) {
    for (const bool executable : {false, true}) {
      SCOPED_TRACE(std::to_string(mask) + (executable ? " program" : " data"));
      VxExpectedFile expected = Expected();
      expected.mExecutable = executable;
      const mode_t before = ::umask(mask);
      const VxUnpackResult result = UnpackExpectedFile(archive, dest, expected);
      ::umask(before);
      ASSERT_EQ(result.mCode, 0) << result.mDetail;
      // With 027 a program gets 0750 and data 0640; with 077 they get 0700 and 0600; 002 takes
      // nothing away, as neither 0755 nor 0644 holds that bit.
      EXPECT_EQ(fs::status(result.mUnpackedFile).permissions(), fs::perms((executable ? 0755 : 0644) & ~mask));
      RemoveUnpackFolder(result);
    }
  }
}

// A disk that fills while the file is written: an input/output failure, and the partial file goes.
TEST_F(ArchiveUnpackTest, AFullDiskIsAnInputOutputFailure) {
  const std::string content(1u << 20, 'z');
  WriteTestArchive(archive, {{kName, content}});
  // No size is announced, so the 64 KiB limit is what stops the 1 MiB file. The archive was
  // written before the limit is set.
  VxExpectedFile expected;
  expected.mName = kName;

  // Files of this process may not grow past 64 KiB meanwhile (writes fail with EFBIG).
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const VxUnpackResult result = UnpackExpectedFile(archive, dest, expected);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(result.mCode, VX_FETCH_UNPACK_IO_FAILED) << result.mDetail;
  EXPECT_EQ(SnapshotTree(dest).size(), 1u);
}

}  // namespace
