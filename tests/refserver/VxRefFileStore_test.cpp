#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

#include "VxConstants.h"
#include "VxRefFileStore.h"
#include "VxRefRelease.h"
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

// A folder outside the store, as it is: its files by name with their bytes, below it too.
std::string Listing(const std::string& aFolder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(aFolder)) {
    files.insert(entry.path().lexically_relative(aFolder).string() +
                 (entry.is_regular_file() ? ": " + Contents(entry.path().string()) : "/"));
  }
  std::string text;
  for (const std::string& file : files) text += file + "\n";
  return text;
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

// A user who may write the public folder puts symbolic links where the store writes, leading outside
// it: in place of an article's picture, of the folder of a kind of song files, of a folder of pictures.
// No write, replacement or sweep goes through one: the picture replaces the link at its name, a file
// whose folder is a link is refused, and what the links lead to stays as it was.
TEST(RefFileStoreTest, ALinkInPlaceOfAFileOrAFolderOfTheStoreIsNeverFollowed) {
  const VxRefScratch scratch;
  const std::string root = scratch.Path() + "/public";
  const std::string outside = scratch.Path() + "/outside";
  fs::create_directories(root + "/articles");
  Plant(outside + "/discoveries/stored/ab/ab00000000000000000000000000000b", std::chrono::seconds(7200));
  std::ofstream(outside + "/private.txt") << "private";
  const std::string before = Listing(outside);
  const VxRefFileStore store(root);

  fs::create_symlink(outside + "/private.txt", root + "/articles/news.png");
  store.Replace("articles/news.png", Bytes("picture"));
  EXPECT_FALSE(fs::is_symlink(root + "/articles/news.png"));
  EXPECT_EQ(Contents(root + "/articles/news.png"), "picture");

  fs::create_symlink(outside, root + "/community");
  EXPECT_THROW(store.AddUnique("community/discoveries/stored", Bytes("song")), std::system_error);
  EXPECT_EQ(store.SweepOrphans(
                "community/discoveries/stored", [](const std::string&) { return false; }, std::chrono::seconds(3600)),
            0u);
  fs::create_symlink(outside, root + "/pictures");
  EXPECT_THROW(store.Replace("pictures/private.txt", Bytes("picture")), std::system_error);
  EXPECT_EQ(Listing(outside), before);
}

// A release published into a public folder where a user who may write it put symbolic links, leading
// outside it: the manifest replaces a link at its name, a folder of archives that is a link is refused
// with words that say so, and what the links lead to stays as it was.
TEST(RefReleaseFilesTest, APublishedReleaseWritesNothingThroughALinkInThePublicFolder) {
  const VxRefScratch scratch;
  const std::string keys = scratch.Path() + "/keys";
  std::string error;
  ASSERT_TRUE(EnsureUpdateSigningKey(keys, error)) << error;
  const std::string version = scratch.Path() + "/version";
  fs::create_directories(version);
  std::ofstream(version + "/TuvoraStudio") << "the program";
  const std::string outside = scratch.Path() + "/outside";
  fs::create_directories(outside);
  std::ofstream(outside + "/private.txt") << "private";
  const std::string before = Listing(outside);
  const std::string pub = scratch.Path() + "/public";
  fs::create_directories(pub + "/update/manifest");
  const std::string manifest = pub + "/update/manifest/vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_7.json";
  fs::create_symlink(outside + "/private.txt", manifest);

  VxReleaseRequest request;
  request.mVersionFolder = version;
  request.mVersion = "1.2.3";
  request.mBuild = 7;
  request.mPublicFolder = pub;
  request.mSigningKeyFile = keys + "/" + VX_REF_SIGNING_KEY_FILE;
  ASSERT_EQ(PublishRelease(request, error), manifest) << error;
  EXPECT_FALSE(fs::is_symlink(manifest));
  std::string refusal;
  EXPECT_EQ(NewestPublishedRelease(pub, refusal)->mBuild, 7);

  fs::remove_all(pub + "/update/files");
  fs::create_symlink(outside, pub + "/update/files");
  request.mBuild = 8;
  EXPECT_FALSE(PublishRelease(request, error));
  EXPECT_EQ(error, "the folder " + pub +
                       "/update/files is reached through a symbolic link or a file, not through folders of the "
                       "server's own: a user who may write the public folder may have put it there");
  EXPECT_EQ(Listing(outside), before);
}
