// Shared pieces of the catalogue generator tests: media sets with word lists of the test's own, and
// prepared generators.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxMediaLibraryFile.h"
#include "VxMediaShelf.h"
#include "VxNameForge.h"

namespace vxtest {

namespace fs = std::filesystem;

// A copy of the built media set (links to its files) whose language library holds the given word
// lists (file name -> bytes; a missing name is left out of the library).
class LangSandbox {
 public:
  explicit LangSandbox(const std::map<std::string, std::string>& aLists) {
    std::random_device seed;
    mPath = fs::temp_directory_path() / ("vxnames-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(mPath);
    for (const auto& entry : fs::directory_iterator(VX_MEDIA_SET)) {
      if (entry.path().filename() == "lang_1.lib") continue;
      fs::create_symlink(entry.path(), mPath / entry.path().filename());
    }
    std::vector<VxMediaResource> resources;
    resources.reserve(aLists.size());
    for (const auto& [name, text] : aLists) resources.push_back({name, 0, VxBytes(text.begin(), text.end())});
    std::string error;
    EXPECT_TRUE(WriteMediaLibrary(mPath / "lang_1.lib", "VXGL", 1, VxMediaLayout::Named, resources, error)) << error;
  }
  ~LangSandbox() {
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
  }
  std::shared_ptr<VxMediaShelf> Shelf() const {
    auto shelf = std::make_shared<VxMediaShelf>();
    shelf->SetFolder(mPath.string());
    EXPECT_EQ(shelf->OpenLibraries(), 0);
    return shelf;
  }

 private:
  fs::path mPath;
};

// Eight small word lists; tests replace single entries.
inline std::map<std::string, std::string> SmallLists() {
  return {
      {"nouns.txt", "Heart\nRiver\n"}, {"verbs.txt", "go,goes,went\n"}, {"adjectives.txt", "Orange\n"},
      {"locations.txt", "the city\n"}, {"songs.txt", "$A $N\n"},        {"bands.txt", "1 $F\n"},
      {"first_names.txt", "Ada\n"},    {"last_names.txt", "Baker\n"},
  };
}

// The accepted genres of a full installation: every genre that has a style.
inline std::vector<int> GenresWithStyle() {
  std::vector<int> genres;
  for (int genre = 1; genre <= VX_GENRE_LAST; ++genre) {
    if (VxGenreHasStyle(genre)) genres.push_back(genre);
  }
  return genres;
}

inline std::shared_ptr<VxMediaShelf> BuiltShelf() {
  static std::shared_ptr<VxMediaShelf> shelf = [] {
    auto made = std::make_shared<VxMediaShelf>();
    made->SetFolder(VX_MEDIA_SET);
    EXPECT_EQ(made->OpenLibraries(), 0);
    return made;
  }();
  return shelf;
}

// A generator prepared with the built media set and the given accepted genres, whose general random
// source always answers the lowest value.
inline std::unique_ptr<VxNameForge> BuiltForge(std::vector<int> aGenres = GenresWithStyle()) {
  auto forge = std::make_unique<VxNameForge>();
  forge->SetGeneralRandom([](std::int64_t aLow, std::int64_t) { return aLow; });
  EXPECT_EQ(forge->Prepare(BuiltShelf(), std::move(aGenres)), 0);
  return forge;
}

// A generator prepared with word lists of the test's own.
inline std::unique_ptr<VxNameForge> ForgeWithLists(const std::map<std::string, std::string>& aLists,
                                                   int* aResult = nullptr) {
  LangSandbox sandbox(aLists);
  auto forge = std::make_unique<VxNameForge>();
  const int result = forge->Prepare(sandbox.Shelf(), GenresWithStyle());
  if (aResult) *aResult = result;
  return forge;
}

}  // namespace vxtest
