#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "VxRefFileStore.h"
#include "VxRefServerKit.h"

namespace fs = std::filesystem;

namespace {

std::span<const std::uint8_t> Bytes(const std::string& aText) {
  return {reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size()};
}

std::string Contents(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Plant(const fs::path& aPath, std::chrono::seconds aAge) {
  fs::create_directories(aPath.parent_path());
  std::ofstream(aPath) << "x";
  fs::last_write_time(aPath, fs::file_time_type::clock::now() - aAge);
}

}  // namespace

TEST(RefFileStoreTest, NewFilesNeverTakeANameAgain) {
  const VxRefScratch root;
  const VxRefFileStore store(root.Path());
  // The same bytes twice, and other bytes: three files, each with what it was given.
  std::set<std::string> names;
  for (const std::string text : {"one", "one", "two"}) {
    const std::string name = store.AddUnique("community/discoveries/stored", Bytes(text));
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(Contents(store.PathOf(name)), text);
    EXPECT_EQ(fs::path(name).parent_path().parent_path(), "community/discoveries/stored");
  }
  // Nothing else is left in the folder (no drafts).
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(store.PathOf("community")))
    files += entry.is_regular_file();
  EXPECT_EQ(files, names.size());
}

TEST(RefFileStoreTest, AReplacedFileIsWholeAndAloneUnderItsName) {
  const VxRefScratch root;
  const VxRefFileStore store(root.Path());
  store.Replace("articles/news.png", Bytes("old picture"));
  store.Replace("articles/news.png", Bytes("new"));
  EXPECT_EQ(Contents(store.PathOf("articles/news.png")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(store.PathOf("articles")), fs::directory_iterator()), 1);
}

TEST(RefFileStoreTest, TheSweepRemovesOnlyOldFilesThatNoRowNames) {
  const VxRefScratch root;
  const VxRefFileStore store(root.Path());
  constexpr std::chrono::seconds kOld{7200};
  constexpr std::chrono::seconds kYoung{60};
  const std::string folder = "community/remixes/stored";
  const std::string named = folder + "/ab/ab00000000000000000000000000000a";
  struct Case {
    std::string mName;
    std::chrono::seconds mAge;
    bool mKept;
  };
  const Case cases[] = {
      {named, kOld, true},                                              // a row names it
      {folder + "/ab/ab00000000000000000000000000000b", kOld, false},   // an orphan
      {folder + "/cd/cd00000000000000000000000000000c", kYoung, true},  // maybe a write under way
      {folder + "/ab/.draft-Q1w2E3", kOld, false},                      // a stopped write's draft
      {folder + "/ab/.draft-R4t5Y6", kYoung, true},                     // a write under way
      {folder + "/ab/notes.txt", kOld, true},                           // no file of the store
      {folder + "/cd/ab00000000000000000000000000000d", kOld, true},    // not in its own folder
      {"community/remixes/7/remix_7", kOld, true},                      // outside the folder swept
  };
  for (const Case& c : cases) Plant(store.PathOf(c.mName), c.mAge);
  const std::size_t removed = store.SweepOrphans(
      folder, [&](const std::string& aName) { return aName == named; }, std::chrono::seconds(3600));
  std::size_t expected = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(store.PathOf(c.mName)), c.mKept) << c.mName;
    expected += c.mKept ? 0 : 1;
  }
  EXPECT_EQ(removed, expected);
}
