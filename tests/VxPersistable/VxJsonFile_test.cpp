/*
 * Checks that writing a JSON value to a file gives exact text, keeps the mode of a replaced file
 * and changes nothing when it fails. Each test works in its own folder, made before it and removed
 * after it. Files are compared as raw bytes, and the folder's listing shows whether a temporary
 * file stayed behind. The failures are provoked for real: a value without a JSON form, a file size
 * limit, a folder in the target's place and a missing folder.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "VxJsonFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& aPath, const std::string& aBytes) { std::ofstream(aPath, std::ios::binary) << aBytes; }

class JsonFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart.
    folder = fs::temp_directory_path() / ("vxjsonfile_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The names in the folder (a failed write must leave no temporary file behind).
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to compare with a list.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path folder;
};

TEST_F(JsonFileTest, WritesIndentedText) {
  VxJson ab = VxJson::object();
  ab["a"] = 1;
  ab["b"] = VxJson::array({1, 2});
  VxJson za = VxJson::object();
  // "z" is set before "a" to show that keys come out in insertion order, not sorted.
  za["z"] = 1;
  za["a"] = 2;
  VxJson texts = VxJson::object();
  texts["t"] = "é漢\ttab";
  const std::vector<std::pair<VxJson, std::string>> cases = {
      {ab, "{\n    \"a\": 1, \n    \"b\": [\n        1, \n        2\n    ]\n}"},
      {za, "{\n    \"z\": 1, \n    \"a\": 2\n}"},
      {texts, "{\n    \"t\": \"é漢\\ttab\"\n}"},
      {VxJson::object(), "{}"},
      {5, "5"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  const fs::path path = folder / "out.json";
  // All cases share one path, so from the second on each write replaces the file before it, at
  // times a longer one.
  for (const auto& [value, text] : cases) {
    WriteJsonFile(value, path.string());
    EXPECT_EQ(ReadFile(path), text);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.json"});
}

TEST_F(JsonFileTest, ReplacingKeepsTheFileMode) {
  const fs::path path = folder / "out.json";
  // Bytes of the old text left behind the two new ones would show up in the comparison.
  WriteFile(path, "old content that is longer than the new one");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteJsonFile(VxJson::array(), path.string());
  EXPECT_EQ(ReadFile(path), "[]");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(JsonFileTest, FailuresLeaveThePreviousFileByteIdentical) {
  const fs::path path = folder / "keep.json";
  const std::string previous = "{\n    \"kept\": true\n}";
  WriteFile(path, previous);

  VxJson unwritable = VxJson::object();
  // Binary values have no JSON text, so the write must throw.
  unwritable["blob"] = VxJson::binary({1, 2});
  EXPECT_THROW(WriteJsonFile(unwritable, path.string()), VxJsonWriteError);
  EXPECT_EQ(ReadFile(path), previous);

  // The disk refuses the bytes half-way (file size limit): the old file stays, the temporary goes.
  VxJson big = VxJson::array();
  // The digits alone take 6890 bytes, far beyond the limit of 100 set below.
  for (int i = 0; i < 2000; ++i) big.push_back(i);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that can be
  // thrown.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit drops, so the process may raise it again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(WriteJsonFile(big, path.string()), std::system_error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadFile(path), previous);
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.json"});

  // A folder in the file's place, and a missing folder.
  fs::create_directories(folder / "dir.json" / "inner");
  // The folder is not empty, so it cannot simply be replaced by a file, and its content must
  // survive.
  EXPECT_THROW(WriteJsonFile(big, (folder / "dir.json").string()), std::system_error);
  EXPECT_TRUE(fs::is_directory(folder / "dir.json" / "inner"));
  EXPECT_THROW(WriteJsonFile(big, (folder / "missing" / "x.json").string()), std::system_error);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dir.json", "keep.json"}));
}

}  // namespace
