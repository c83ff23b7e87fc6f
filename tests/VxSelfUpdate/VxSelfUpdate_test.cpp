/*
 * Runs VxSelfUpdate against an installation built in a scratch folder, with a signing key made for
 * the test and manifests signed by it. The tests follow the order of an update: take the manifest,
 * make the new version's folder, copy what has not changed, then switch the current version. They
 * check the returned codes as well as what is on disk afterwards, above all that a refused or
 * failed step leaves the installation as it was. A second fixture adds an installed running
 * version and shared files for the copy and switch steps.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "VxFetchTestKit.h"
#include "VxFileDigest.h"
#include "VxLog.h"
#include "VxRefRelease.h"
#include "VxSelfUpdate.h"

namespace fs = std::filesystem;

namespace {

const std::string kRunning = "0.9.1";
// These two versions go with builds 2 and 3, the defaults of Take and Signed. A test that passes
// neither a version nor a build therefore describes a valid step from 0.9.1 to 0.9.2.
const std::string kNewest = "0.9.2";

class SelfUpdateTest : public ::testing::Test {
 protected:
  // The environment setting is cleared first because it can name another key file, and a value
  // left in the tester's environment would then decide which signatures pass. The silent console
  // writer keeps the expected refusals out of the test output.
  void SetUp() override {
    ::unsetenv(std::string(VX_UPDATE_KEY_ENV).c_str());
    SetLogConsoleWriter([](std::string_view) {});
    app = scratch.Path() / "app";
    keys = scratch.Path() / "keys";
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without keys.
    ASSERT_TRUE(EnsureUpdateSigningKey(keys.string(), error)) << error;
    fs::create_directories(app);
    // Only the public half goes into the installation; the signing key stays in the keys folder,
    // where Signed reads it. The app folder has to exist by now, since copy_file creates no
    // folders.
    fs::copy_file(keys / VX_REF_PUBLIC_KEY_FILE, app / VX_UPDATE_KEY_FILE);
  }
  void TearDown() override { ResetLogSeams(); }

  // The CRC-32, SHA-256 and size all come from the same content, so an entry agrees with itself
  // until a test changes a field. For the content "program" the size is 7, and a file named p.so
  // gets the archive name p.so-a.
  static VxJson Entry(const std::string& aSubdir, const std::string& aName, const std::string& aContent,
                      bool aExecutable = false) {
    VxJson entry = VxJson::object();
    entry["subdir"] = aSubdir;
    entry["name"] = aName;
    entry["crc"] = Crc32Of(aContent);
    entry["archive"] = aName + "-a";
    entry["sha256"] = Sha256Of(aContent);
    entry["size"] = aContent.size();
    entry["executable"] = aExecutable;
    return entry;
  }

  // A manifest of the newest version, signed with the update key.
  VxJson Signed(const VxJson& aFiles, const std::string& aVersion = kNewest, const VxJson& aBuild = 3) const {
    VxJson record = VxJson::object();
    record["version"] = aVersion;
    record["build"] = aBuild;
    record["files"] = aFiles;
    VxJson manifest = VxJson::object();
    manifest["tuvora"] = record;
    // The signature covers the version record only and is made last, when the record is complete.
    // A later change to the record makes the signature wrong, which the tampered manifest below
    // relies on.
    manifest["signature"] = SignUpdateManifest(record, (keys / VX_REF_SIGNING_KEY_FILE).string());
    return manifest;
  }

  // Hands over the newest version and build as announced apart from the manifest, so a test can
  // make the two disagree. The defaults agree with those of Signed.
  int Take(VxSelfUpdate& aUpdater, const VxJson& aManifest, const std::string& aNewest = kNewest,
           std::int64_t aNewestBuild = 3, std::int64_t aRunningBuild = 2) {
    return aUpdater.TakeUpdateManifest(app.string(), aRunningBuild, kRunning, aNewestBuild, aNewest, aManifest);
  }

  VxScratchFolder scratch;
  fs::path app;
  fs::path keys;
};

TEST_F(SelfUpdateTest, StartValues) {
  VxSelfUpdate updater;
  EXPECT_EQ(updater.StepText(), "Standby");
  EXPECT_EQ(updater.CurrentFileText(), "<No operation>");
  EXPECT_EQ(updater.CopyProgress(), 0.0);
  EXPECT_TRUE(updater.DownloadList()->is_array());
  EXPECT_TRUE(updater.DownloadList()->empty());
  updater.SetStepText("Copying unchanged files...");
  EXPECT_EQ(updater.StepText(), "Copying unchanged files...");
}

TEST_F(SelfUpdateTest, FileCrc32) {
  const auto crcOf = [&](const std::string& aBytes) {
    WriteTestFile(scratch.Path() / "f", aBytes);
    return VxSelfUpdate::ComputeFileCrc32((scratch.Path() / "f").string());
  };
  // The CRC-32 of no bytes is 0, and the text is still padded to eight digits.
  EXPECT_EQ(crcOf(""), (std::pair<int, std::string>{0, "00000000"}));
  // CBF43926 is the well-known check value of CRC-32 for these nine digits. It also fixes the
  // order of the digits and the upper case.
  EXPECT_EQ(crcOf("123456789"), (std::pair<int, std::string>{0, "CBF43926"}));
  // Three whole blocks: the chained value equals one pass over everything.
  std::string blocks(3 * 65536, '\0');
  // The term i * 7 repeats after 256 bytes, so without the second term the three blocks would be
  // identical. Adding i / 65536 shifts them by 0, 1 and 2: byte 0 is 0 and byte 65536 is 1. A
  // block that is skipped, swapped or read twice therefore gives different data.
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<char>(i * 7 + i / 65536);
  const auto whole = crc32(0, reinterpret_cast<const Bytef*>(blocks.data()), static_cast<uInt>(blocks.size()));
  EXPECT_EQ(crcOf(blocks), (std::pair<int, std::string>{0, Crc32Text(static_cast<std::uint32_t>(whole))}));
  EXPECT_EQ(VxSelfUpdate::ComputeFileCrc32((scratch.Path() / "missing").string()),
            (std::pair<int, std::string>{VX_UPDATE_FILE_UNREADABLE, ""}));
  // A folder exists but has no bytes to read, so it must give the same code and empty text as a
  // missing file.
  EXPECT_EQ(VxSelfUpdate::ComputeFileCrc32(scratch.Path().string()),
            (std::pair<int, std::string>{VX_UPDATE_FILE_UNREADABLE, ""}));
}

// The manifest is held as a function, so it is built inside the loop under the trace that names
// its case. A code of 0 means that the manifest is taken.
struct ManifestCase {
  const char* mWhat;
  std::function<VxJson()> mManifest;
  int mCode;
};

// Only a manifest that is signed by the update key, names the newest version and holds safe entries is
// taken; for any other nothing is created, and the inputs are still kept.
TEST_F(SelfUpdateTest, OnlyATrustedManifestIsTaken) {
  // The second row of the table shows that this entry is accepted as it stands. A row that spoils
  // one field of it is therefore refused for that field alone.
  const VxJson good = Entry("%VERSION%", "TuvoraStudio", "program", true);
  // The entry is taken by value, so the change goes into a copy and good stays valid for the next
  // row.
  const auto with = [](VxJson aEntry, const char* aKey, VxJson aValue) {
    aEntry[aKey] = std::move(aValue);
    return aEntry;
  };
  const auto files = [](std::initializer_list<VxJson> aEntries) {
    VxJson list = VxJson::array();
    for (const auto& e : aEntries) list.push_back(e);
    return list;
  };
  // Signed, then changed: the signature no longer checks.
  const auto tampered = [&] {
    VxJson m = Signed(files({good}));
    // 64 zeros still have the form of a SHA-256, so the entry check would let them pass. Only the
    // signature can show the change, hence the mismatch code and not the one for an invalid file
    // list.
    m["tuvora"]["files"][0]["sha256"] = std::string(64, '0');
    return m;
  };
  std::string otherKeys = (scratch.Path() / "other").string();
  std::string error;
  // A second key pair that the installation does not know. It makes a signature that is correct in
  // itself but does not belong to the installed public key.
  ASSERT_TRUE(EnsureUpdateSigningKey(otherKeys, error));

  // The rows fall into two groups. A wrong version, build or signature gives
  // VX_UPDATE_MANIFEST_MISMATCH. The rows with a bad file list are signed after the change, so
  // their signature is right and VX_UPDATE_FILE_LIST_INVALID must come from the check of the
  // entries.
  const std::vector<ManifestCase> cases = {
      {"signed, no files", [&] { return Signed(VxJson::array()); }, 0},
      {"signed, one file", [&] { return Signed(files({good})); }, 0},
      {"other version", [&] { return Signed(files({good}), "0.9.3"); }, VX_UPDATE_MANIFEST_MISMATCH},
      {"build one higher", [&] { return Signed(files({good}), kNewest, 4); }, VX_UPDATE_MANIFEST_MISMATCH},
      {"build as a text", [&] { return Signed(files({good}), kNewest, "3"); }, VX_UPDATE_MANIFEST_MISMATCH},
      {"no version record", [] { return VxJson::object(); }, VX_UPDATE_MANIFEST_MISMATCH},
      {"version record no dictionary",
       [] {
         return VxJson{{"tuvora", 3}};
       },
       VX_UPDATE_MANIFEST_MISMATCH},
      {"not signed",
       [&] {
         VxJson m = Signed(files({good}));
         m.erase("signature");
         return m;
       },
       VX_UPDATE_MANIFEST_MISMATCH},
      {"signature no base64",
       [&] {
         VxJson m = Signed(files({good}));
         // The spaces and the exclamation mark lie outside the base64 alphabet, so this text
         // cannot be decoded into a signature at all.
         m["signature"] = "not base64!";
         return m;
       },
       VX_UPDATE_MANIFEST_MISMATCH},
      {"signed by another key",
       [&] {
         VxJson m = Signed(files({good}));
         // The record is unchanged and only the key differs, so this row fails if the check
         // accepts a signature by whatever key.
         m["signature"] = SignUpdateManifest(m["tuvora"], otherKeys + "/" + VX_REF_SIGNING_KEY_FILE);
         return m;
       },
       VX_UPDATE_MANIFEST_MISMATCH},
      {"changed after signing", tampered, VX_UPDATE_MANIFEST_MISMATCH},
      {"no file list", [&] { return Signed(VxJson::object()); }, VX_UPDATE_FILE_LIST_INVALID},
      {"entry no dictionary", [&] { return Signed(files({"TuvoraStudio"})); }, VX_UPDATE_FILE_LIST_INVALID},
      {"name with a parent folder", [&] { return Signed(files({with(good, "name", "../x")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"name with a folder", [&] { return Signed(files({with(good, "name", "lib/x.so")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"absolute folder", [&] { return Signed(files({with(good, "subdir", "/usr/bin")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"folder leaving the installation", [&] { return Signed(files({with(good, "subdir", "%VERSION%/../..")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"folder with backslashes", [&] { return Signed(files({with(good, "subdir", "%VERSION%\\lib")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"into the running version", [&] { return Signed(files({with(good, "subdir", kRunning + "/lib")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"over the current-version file",
       [&] { return Signed(files({with(with(good, "subdir", ""), "name", "current_version.txt")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"archive name with a space", [&] { return Signed(files({with(good, "archive", "a b")})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"upper-case SHA-256", [&] { return Signed(files({with(good, "sha256", std::string(64, 'A'))})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"no CRC-32",
       [&] {
         VxJson e = good;
         // A field that is absent must be refused like one of the wrong type.
         e.erase("crc");
         return Signed(files({e}));
       },
       VX_UPDATE_FILE_LIST_INVALID},
      {"size as a text", [&] { return Signed(files({with(good, "size", "7")})); }, VX_UPDATE_FILE_LIST_INVALID},
      {"negative size", [&] { return Signed(files({with(good, "size", -1)})); }, VX_UPDATE_FILE_LIST_INVALID},
      {"size past the cap", [&] { return Signed(files({with(good, "size", VX_UPDATE_MAX_FILE_BYTES + 1)})); },
       VX_UPDATE_FILE_LIST_INVALID},
      {"executable flag as a text", [&] { return Signed(files({with(good, "executable", "yes")})); },
       VX_UPDATE_FILE_LIST_INVALID},
  };
  for (const ManifestCase& c : cases) {
    SCOPED_TRACE(c.mWhat);
    // A new updater for each case keeps a manifest taken in one round from affecting the next.
    VxSelfUpdate updater;
    const VxJson manifest = c.mManifest();
    // A wrong code ends the whole test here, as the checks below depend on the result; the trace
    // names the case that failed.
    ASSERT_EQ(Take(updater, manifest), c.mCode);
    EXPECT_EQ(updater.AppFolder(), app.string());
    EXPECT_EQ(updater.RunningBuild(), 2);
    EXPECT_EQ(updater.RunningVersion(), kRunning);
    EXPECT_EQ(updater.GetNewestBuild(), 3);
    EXPECT_EQ(updater.NewestVersion(), kNewest);
    EXPECT_EQ(updater.Manifest(), manifest);
    if (c.mCode != 0) {
      // After a refusal the later steps must stop by themselves, even if a caller ignores the code
      // from Take. The missing folder then shows that they wrote nothing for the new version.
      EXPECT_EQ(updater.MakeNewVersionFolder(), VX_UPDATE_MANIFEST_NOT_TAKEN);
      EXPECT_EQ(updater.CopyUnchangedFiles(), VX_UPDATE_MANIFEST_NOT_TAKEN);
      EXPECT_EQ(updater.SwitchCurrentVersion(), VX_UPDATE_MANIFEST_NOT_TAKEN);
      EXPECT_FALSE(fs::exists(app / kNewest));
    }
  }
}

// Versions that the check refuses even when the manifest is signed for them.
TEST_F(SelfUpdateTest, VersionsThatCannotBeInstalledAreRefused) {
  // An empty file list is valid, as the first row of the table above shows, so a refusal here can
  // only come from the version or the build.
  const VxJson files = VxJson::array();
  for (const std::string& version :
       std::vector<std::string>{"../x", kRunning, " 0.9.2", "", ".hidden", std::string(65, '1')}) {
    SCOPED_TRACE(version);
    VxSelfUpdate updater;
    // The same version goes into the manifest and into the announced value, so the two agree and
    // the signature is right. What remains is the version text itself: a path, the running
    // version, a leading space, nothing, a leading dot or 65 characters.
    EXPECT_EQ(Take(updater, Signed(files, version), version), VX_UPDATE_MANIFEST_MISMATCH);
  }
  // A build that is not newer than the running one (no way back to an older version).
  VxSelfUpdate updater;
  // The signed, announced and running builds are all 2, so an equal build is refused as well,
  // although the version text is new.
  EXPECT_EQ(Take(updater, Signed(files, kNewest, 2), kNewest, 2, 2), VX_UPDATE_MANIFEST_MISMATCH);
  // No update key: nothing can be trusted.
  fs::remove(app / VX_UPDATE_KEY_FILE);
  EXPECT_EQ(Take(updater, Signed(files)), VX_UPDATE_MANIFEST_MISMATCH);
  // The key named by the setting.
  ::setenv(std::string(VX_UPDATE_KEY_ENV).c_str(), (keys / VX_REF_PUBLIC_KEY_FILE).c_str(), 1);
  // The key file in the app folder is still gone, so this success shows that the file named by the
  // setting is used in its place.
  EXPECT_EQ(Take(updater, Signed(files)), 0);
  ::unsetenv(std::string(VX_UPDATE_KEY_ENV).c_str());
}

TEST_F(SelfUpdateTest, TheNewVersionFolderIsMadeOrReused) {
  VxSelfUpdate updater;
  ASSERT_EQ(Take(updater, Signed(VxJson::array())), 0);
  ASSERT_EQ(updater.MakeNewVersionFolder(), 0);
  EXPECT_TRUE(fs::is_directory(app / kNewest));
  WriteTestFile(app / kNewest / "left.txt", "from an earlier attempt");
  // The second call must succeed and leave the contents alone, so that an update that broke off
  // can be started again.
  ASSERT_EQ(updater.MakeNewVersionFolder(), 0);
  EXPECT_EQ(ReadTestFile(app / kNewest / "left.txt"), "from an earlier attempt");

  // A link in its place is not followed.
  fs::remove_all(app / kNewest);
  fs::create_directories(scratch.Path() / "elsewhere");
  fs::create_directory_symlink(scratch.Path() / "elsewhere", app / kNewest);
  // If the link counted as an existing folder, the files of the new version would be written to
  // the folder it points to.
  EXPECT_EQ(updater.MakeNewVersionFolder(), VX_UPDATE_FOLDER_NOT_CREATED);
}

// Adds a running version with files at several depths and a shared library folder beside it, which
// belongs to no single version. The tests choose the manifest contents to match or differ from
// these bytes.
class CopyStepTest : public SelfUpdateTest {
 protected:
  void SetUp() override {
    // The base must run first, because it sets app, which the paths below are built from.
    SelfUpdateTest::SetUp();
    WriteTestFile(app / kRunning / "TuvoraStudio", "program 1", true);
    WriteTestFile(app / kRunning / "lib" / "libVxA.so", "library A");
    WriteTestFile(app / kRunning / "lib" / "libVxB.so", "library B old");
    WriteTestFile(app / kRunning / "plugins" / "deep" / "p.so", "plugin");
    WriteTestFile(app / kRunning / "crc.bin", "same CRC-32, other bytes");
    WriteTestFile(app / "library" / "font01_1.lib", "shared font");
    WriteTestFile(app / "library" / "help_1.lib", "shared help old");
  }
};

// Unchanged files are copied (with their permissions), every other file is listed for download,
// unchanged shared files stay where they are, and the running version is only read.
TEST_F(CopyStepTest, UnchangedFilesAreCopiedAndTheOthersListed) {
  VxJson lowerCrc = Entry("%VERSION%/lib", "libVxA.so", "library A");
  VxJson crcOnly = Entry("%VERSION%", "crc.bin", "same CRC-32, other bytes");
  // The CRC-32 and size still match the installed file and only the SHA-256 differs. A copy that
  // trusted the CRC-32 alone would carry the wrong bytes into the new version.
  crcOnly["sha256"] = Sha256Of("the genuine bytes");
  std::string crc = lowerCrc["crc"];
  std::transform(crc.begin(), crc.end(), crc.begin(), [](unsigned char c) { return std::tolower(c); });
  // A CRC-32 text may consist of digits only, and then lower-casing changes nothing and the file
  // counts as unchanged. The expectations below follow this flag, so the test does not depend on
  // the value for "library A".
  const bool crcHasLetters = crc != lowerCrc["crc"].get<std::string>();
  lowerCrc["crc"] = crc;
  VxJson files = VxJson::array();
  files.push_back(Entry("%VERSION%", "TuvoraStudio", "program 1", true));  // copied
  files.push_back(lowerCrc);                                               // listed when its CRC has letters
  files.push_back(Entry("%VERSION%/lib", "libVxB.so", "library B new"));   // listed: changed
  files.push_back(Entry("%VERSION%/plugins/deep", "p.so", "plugin"));      // copied into new folders
  files.push_back(Entry("%VERSION%", "new.dat", "new file"));              // listed: missing
  files.push_back(crcOnly);                                                // listed: other SHA-256
  files.push_back(Entry("library", "font01_1.lib", "shared font"));        // neither
  files.push_back(Entry("library", "help_1.lib", "shared help new"));      // listed: changed

  const auto runningBefore = SnapshotTree(app / kRunning);
  VxSelfUpdate updater;
  ASSERT_EQ(Take(updater, Signed(files)), 0);
  ASSERT_EQ(updater.MakeNewVersionFolder(), 0);
  const auto earlierList = updater.DownloadList();
  // Puts a mark into the list handed out before the copy. If CopyUnchangedFiles refilled that same
  // list, the mark would vanish or other entries would join it, and the size check below would
  // fail.
  earlierList->push_back("kept");
  ASSERT_EQ(updater.CopyUnchangedFiles(), 0);

  std::vector<std::string> listed;
  for (const VxJson& entry : *updater.DownloadList()) listed.push_back(entry["name"]);
  // The list keeps the order of the manifest, which is why libVxA.so goes to the front when it is
  // listed: its entry comes before that of libVxB.so.
  std::vector<std::string> expected = {"libVxB.so", "new.dat", "crc.bin", "help_1.lib"};
  if (crcHasLetters) expected.insert(expected.begin(), "libVxA.so");
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(earlierList->size(), 1u);  // a list handed out before keeps its entries
  // The entry is passed on whole, with its lower-case CRC as written in the manifest.
  EXPECT_EQ(updater.DownloadList()->at(0), crcHasLetters ? lowerCrc : files[2]);

  EXPECT_EQ(ReadTestFile(app / kNewest / "TuvoraStudio"), "program 1");
  EXPECT_EQ(fs::status(app / kNewest / "TuvoraStudio").permissions(), fs::perms(0755));
  EXPECT_EQ(ReadTestFile(app / kNewest / "plugins" / "deep" / "p.so"), "plugin");
  EXPECT_EQ(fs::exists(app / kNewest / "lib" / "libVxA.so"), !crcHasLetters);
  EXPECT_FALSE(fs::exists(app / kNewest / "lib" / "libVxB.so"));
  EXPECT_FALSE(fs::exists(app / kNewest / "crc.bin"));
  // Shared files stay in the library folder beside the versions, so neither the unchanged font nor
  // the changed help file may create a copy here.
  EXPECT_FALSE(fs::exists(app / kNewest / "library"));
  // Progress reaches 100 although only two or three of the eight entries were copied, so entries
  // that are listed or left in place count too.
  EXPECT_EQ(updater.CopyProgress(), 100.0);
  // p.so is the last file copied. The entries after it are listed or left where they are and do
  // not change the text.
  EXPECT_EQ(updater.CurrentFileText(), "Copying: [color=#ffee00]p.so[/color]");
  EXPECT_EQ(SnapshotTree(app / kRunning), runningBefore);

  // Without a file list the progress keeps its value and nothing is listed.
  VxSelfUpdate empty;
  ASSERT_EQ(Take(empty, Signed(VxJson::array())), 0);
  // The folder of the new version already exists from the first updater, so this one can go
  // straight to the copy.
  ASSERT_EQ(empty.CopyUnchangedFiles(), 0);
  EXPECT_EQ(empty.CopyProgress(), 0.0);
  EXPECT_TRUE(empty.DownloadList()->empty());
}

TEST_F(CopyStepTest, MissingFoldersAndLinksStopTheCopy) {
  VxJson files = VxJson::array();
  files.push_back(Entry("%VERSION%/lib", "libVxA.so", "library A"));
  VxSelfUpdate updater;
  ASSERT_EQ(Take(updater, Signed(files)), 0);
  // The manifest has been taken but MakeNewVersionFolder has not run, and the copy does not create
  // the folder on its own.
  EXPECT_EQ(updater.CopyUnchangedFiles(), VX_UPDATE_NEW_FOLDER_MISSING);
  ASSERT_EQ(updater.MakeNewVersionFolder(), 0);

  // A link where the copy's folder goes: the copy would land outside the new version.
  const fs::path outside = scratch.Path() / "outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, app / kNewest / "lib");
  EXPECT_EQ(updater.CopyUnchangedFiles(), VX_UPDATE_TARGET_FOLDER_FAILED);
  EXPECT_TRUE(fs::is_empty(outside));

  fs::remove_all(app / kRunning);
  // The link from the step before is still in place, so this code also shows that the running
  // version's folder is checked before the target folder.
  EXPECT_EQ(updater.CopyUnchangedFiles(), VX_UPDATE_RUNNING_FOLDER_MISSING);
}

// The switch happens only for a complete new version, and replaces the file at once.
TEST_F(CopyStepTest, TheCurrentVersionSwitchesOnlyToACompleteVersion) {
  WriteTestFile(app / VX_CURRENT_VERSION_FILE, kRunning + "\n");
  VxJson files = VxJson::array();
  files.push_back(Entry("%VERSION%", "TuvoraStudio", "program 2", true));
  files.push_back(Entry("%VERSION%/lib", "libVxA.so", "library A"));
  VxSelfUpdate updater;
  ASSERT_EQ(Take(updater, Signed(files)), 0);
  ASSERT_EQ(updater.MakeNewVersionFolder(), 0);
  ASSERT_EQ(updater.CopyUnchangedFiles(), 0);
  // The library is unchanged and has been copied, so the program file is the only one left to
  // download.
  ASSERT_EQ(updater.DownloadList()->size(), 1u);

  // The download has not happened: the new version is incomplete.
  EXPECT_EQ(updater.SwitchCurrentVersion(), VX_UPDATE_NEW_VERSION_INCOMPLETE);
  EXPECT_EQ(ReadTestFile(app / VX_CURRENT_VERSION_FILE), kRunning + "\n");
  // A file with other bytes is no better.
  WriteTestFile(app / kNewest / "TuvoraStudio", "program X", true);
  // "program X" has the same length as the expected "program 2", so comparing sizes would not be
  // enough: the check must look at the contents.
  EXPECT_EQ(updater.SwitchCurrentVersion(), VX_UPDATE_NEW_VERSION_INCOMPLETE);
  EXPECT_EQ(ReadTestFile(app / VX_CURRENT_VERSION_FILE), kRunning + "\n");

  WriteTestFile(app / kNewest / "TuvoraStudio", "program 2", true);
  // The test has written the right bytes itself in place of a download. The same updater now
  // succeeds, so the two refusals before have not spoiled its state.
  ASSERT_EQ(updater.SwitchCurrentVersion(), 0);
  EXPECT_EQ(ReadTestFile(app / VX_CURRENT_VERSION_FILE), kNewest + "\n");
  // The old version stays complete after the switch; only the current-version file now names the
  // new one.
  EXPECT_EQ(ReadTestFile(app / kRunning / "TuvoraStudio"), "program 1");
}

}  // namespace
