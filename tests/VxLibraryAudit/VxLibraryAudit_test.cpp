/*
 * Builds a complete library in a temporary folder, damages chosen files and checks which catalogue
 * records the audit returns for fetching, and with what status. The fixture installs its console
 * writer before it prepares the audit, so the log lines land in the fixture: the paths from the
 * "Checking" lines, the messages that follow them, and the lines without the library label. The
 * tests compare these with the returned pair of status and records. Tear-down takes the writer
 * away again, since it points into the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "VxLibraryAudit.h"
#include "VxLog.h"

namespace fs = std::filesystem;

namespace {

// Bytes the process has read so far (every read() call counts).
std::int64_t BytesRead() {
  // The file holds pairs of a key and a number, so the loop reads two tokens at a time until it
  // meets "rchar:". A result of -1 means that the file could not be opened or has no such key.
  std::ifstream in("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

class LibraryAuditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vxlibrary_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A complete library: every catalogue file with its 5-byte header.
    for (const auto& record : VX_LIBRARY_CATALOGUE) {
      // The version goes in as one raw byte, not as a digit: the id "VXML" with version 1 gives
      // the five bytes V, X, M, L and 0x01.
      Write(record.mFile, std::string(record.mId) + static_cast<char>(record.mVersion));
    }
    SetLogConsoleWriter([this](std::string_view aLine) { Capture(aLine); });
    audit.Prepare(folder.string());
  }
  void TearDown() override {
    ResetLogSeams();
    fs::remove_all(folder);
  }

  void Write(std::string_view aFile, const std::string& aBytes) {
    std::ofstream(folder / aFile, std::ios::binary | std::ios::trunc) << aBytes;
  }

  // Keeps the message of every "LIBRARY" line, and groups the lines after each "Checking" line by file.
  void Capture(std::string_view aLine) {
    // A coloured LIBRARY line starts with this prefix too; its colour codes then stay in the
    // message.
    const std::string prefix = "\x1b[42m LIBRARY \x1b[0m ";
    std::string line(aLine);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind(prefix, 0) != 0) {
      other.push_back(line);
      return;
    }
    const std::string message = line.substr(prefix.size());
    if (message.rfind("Checking ", 0) == 0) {
      checked.push_back(message.substr(9));
      // Looking the path up creates an empty entry, so a file that logs nothing more is still
      // found by linesOf.at() and compares equal to an empty list.
      linesOf[checked.back()];
    } else if (!checked.empty()) {
      linesOf[checked.back()].push_back(message);
    }
  }

  std::string PathOf(std::string_view aFile) const { return folder.string() + "/" + std::string(aFile); }

  static std::vector<std::string> Files(const std::vector<VxCatalogueRecord>& aRecords) {
    std::vector<std::string> out;
    out.reserve(aRecords.size());
    for (const auto& r : aRecords) out.emplace_back(r.mFile);
    return out;
  }

  fs::path folder;
  VxLibraryAudit audit;
  std::vector<std::string> checked;
  std::map<std::string, std::vector<std::string>> linesOf;
  std::vector<std::string> other;
};

TEST_F(LibraryAuditTest, CompleteLibraryNeedsNothing) {
  EXPECT_EQ(audit.mLibraryFolder, folder.string());
  const VxLibraryCheck result = audit.FindFilesToFetch();
  EXPECT_EQ(result.first, 0);
  EXPECT_TRUE(result.second.empty());
  ASSERT_EQ(checked.size(), 371u);
  EXPECT_EQ(checked.front(), PathOf("font01_1.lib"));
  EXPECT_EQ(checked.back(), PathOf("inst043_1.til"));
  for (const auto& [path, lines] : linesOf) EXPECT_TRUE(lines.empty()) << path;
}

TEST_F(LibraryAuditTest, DefectsAreListedInCatalogueOrderWithTheirLogLines) {
  const std::string noHeader = "No header. Must download";
  const std::string wrongMagic = "Wrong magic number. Must download";
  const std::string wrongVersion = "Wrong version. Must download";
  struct Case {
    const char* file;
    std::function<void()> make;
    bool listed;
    std::vector<std::string> lines;
  };
  // The rows stand in catalogue order, because the expected list is built from them in that order.
  // The text for "mask03_1.lib" is given its length, as its version byte is zero and would
  // otherwise end the string after four characters; its two wrong parts give two log lines but one
  // record. Extra bytes after a correct header are no defect.
  const std::vector<Case> cases = {
      {"font02_1.lib", [&] { fs::remove(folder / "font02_1.lib"); }, true, {}},
      {"image01_1.lib",
       [&] {
         fs::remove(folder / "image01_1.lib");
         fs::create_directory(folder / "image01_1.lib");
       },
       true,
       {}},
      {"image02_1.lib", [&] { Write("image02_1.lib", ""); }, true, {noHeader}},
      {"image03_1.lib", [&] { Write("image03_1.lib", "VXML"); }, true, {noHeader}},
      {"mask01_1.lib", [&] { Write("mask01_1.lib", "VXMX\x01"); }, true, {wrongMagic}},
      {"mask02_1.lib", [&] { Write("mask02_1.lib", "VXML\x02"); }, true, {wrongVersion}},
      {"mask03_1.lib", [&] { Write("mask03_1.lib", std::string("XXML\x00", 5)); }, true, {wrongMagic, wrongVersion}},
      {"mask04_1.lib", [&] { Write("mask04_1.lib", "VXML\x01" + std::string(1 << 20, 'x')); }, false, {}},
      {"lang_1.lib", [&] { Write("lang_1.lib", "vXGL\x01"); }, true, {wrongMagic}},
      {"frag100_1.tfd", [&] { Write("frag100_1.tfd", "VXFD\x01trailing"); }, false, {}},
      {"inst043_1.til", [&] { Write("inst043_1.til", "VXID\x01"); }, true, {wrongMagic}},
  };
  // Made in reverse order: the result must follow the catalogue, not the order of the defects.
  for (auto it = cases.rbegin(); it != cases.rend(); ++it) it->make();

  const std::int64_t readBefore = BytesRead();
  const VxLibraryCheck result = audit.FindFilesToFetch();
  const std::int64_t read = BytesRead() - readBefore;

  EXPECT_EQ(result.first, 0);
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.listed) expected.emplace_back(c.file);
    EXPECT_EQ(linesOf.at(PathOf(c.file)), c.lines);
  }
  EXPECT_EQ(Files(result.second), expected);
  EXPECT_EQ(checked.size(), 371u);
  // No more than the header of each file is read, though one file holds a megabyte (the slack is the
  // reading of the counter itself).
  EXPECT_LE(read, 371 * 5 + 4096);
  // The records are the catalogue's own, with every key.
  EXPECT_EQ(result.second.front().mDesc, "Font Library 2");
  const VxJson map = CatalogueRecordMap(result.second.back());
  // The id is the catalogue's "VXIL", not the "VXID" that was written into the file.
  EXPECT_EQ(JsonSavedText(map),
            R"({"file": "inst043_1.til", "id": "VXIL", "version": 1, "desc": "Instrument Library 43 Data"})");
}

TEST_F(LibraryAuditTest, ReadFailureSetsStatusAndTheCheckGoesOn) {
  // Reading the start of the process's own memory file fails with an input/output error.
  fs::remove(folder / "image02_1.lib");
  fs::create_symlink("/proc/self/mem", folder / "image02_1.lib");
  // A missing file besides the unreadable one shows that the failure does not end the check. The
  // unreadable file sets the status but is not listed.
  fs::remove(folder / "frag200_1.tfd");

  const VxLibraryCheck result = audit.FindFilesToFetch();
  EXPECT_EQ(result.first, VX_LIBRARY_READ_FAILED);
  EXPECT_EQ(Files(result.second), std::vector<std::string>{"frag200_1.tfd"});
  EXPECT_EQ(checked.size(), 371u);
  EXPECT_TRUE(linesOf.at(PathOf("image02_1.lib")).empty());

  // Each check starts afresh.
  fs::remove(folder / "image02_1.lib");
  Write("image02_1.lib", "VXML\x01");
  const VxLibraryCheck again = audit.FindFilesToFetch();
  EXPECT_EQ(again.first, 0);
  EXPECT_EQ(Files(again.second), std::vector<std::string>{"frag200_1.tfd"});
}

TEST_F(LibraryAuditTest, UnreadableFileWhenNotRoot) {
  if (::geteuid() == 0) GTEST_SKIP() << "access rights do not stop the superuser";
  // The file exists but cannot be opened, which counts as a read failure and not as a file to
  // fetch.
  fs::permissions(folder / "help_1.lib", fs::perms::none);
  const VxLibraryCheck result = audit.FindFilesToFetch();
  EXPECT_EQ(result.first, VX_LIBRARY_READ_FAILED);
  EXPECT_TRUE(result.second.empty());
}

TEST_F(LibraryAuditTest, EmptyFolderReportsTheFailedCheck) {
  // Without Prepare() the folder stays empty, so the path checked is just "/" and the file name.
  // The one-record catalogue below takes the place of the full one.
  VxLibraryAudit fresh;
  EXPECT_EQ(fresh.mLibraryFolder, "");
  EXPECT_EQ(fresh.mSaveNumber, 0);
  const VxCatalogueRecord one[] = {{"no-such-file-here_1.lib", "VXGL", 1, "x"}};
  const VxLibraryCheck result = fresh.FindFilesToFetch(one);
  bool reported = false;
  for (const auto& line : other) reported = reported || line.find("ERROR 61214433") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(checked, std::vector<std::string>{"/no-such-file-here_1.lib"});
  EXPECT_EQ(result.second.size(), 1u);
}

}  // namespace
