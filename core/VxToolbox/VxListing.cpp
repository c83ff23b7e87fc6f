// Folder listings and path parts.
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <utility>

#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

// The size test comes first so that the subtraction cannot wrap; an empty ending matches every
// text.
bool EndsWith(std::string_view aText, std::string_view aEnding) {
  return aText.size() >= aEnding.size() && aText.compare(aText.size() - aEnding.size(), aEnding.size(), aEnding) == 0;
}

// An empty folder gives the bare name, and a closing '/' is not doubled: "a/" and "b" give "a/b".
std::string JoinPath(const std::string& aFolder, const std::string& aName) {
  if (aFolder.empty() || aFolder.back() == '/') return aFolder + aName;
  return aFolder + "/" + aName;
}

// Entry names of one folder, in the order the file system returns them.
std::vector<std::string> ListNames(const std::string& aFolder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(aFolder)) names.push_back(entry.path().filename().string());
  return names;
}

void ListTree(const std::string& aFolder, std::string_view aEnding, std::set<std::pair<dev_t, ino_t>>& aVisited,
              std::vector<std::string>& aOut) {
  struct stat st {};
  // Device and inode identify a folder whatever path leads to it, so a loop of symbolic links ends
  // here and a folder reached twice is listed once.
  if (::stat(aFolder.c_str(), &st) == 0 && !aVisited.insert({st.st_dev, st.st_ino}).second) return;
  for (const std::string& name : ListNames(aFolder)) {
    const std::string path = JoinPath(aFolder, name);
    std::error_code ec;
    // With an error code, a failed query (such as a dangling link) gives false instead of
    // throwing, and the entry is then tested as a file.
    if (fs::is_directory(path, ec)) {
      ListTree(path, aEnding, aVisited, aOut);
    } else if (EndsWith(path, aEnding)) {
      aOut.push_back(path);
    }
  }
}

}  // namespace

// Goes depth first and gives paths that begin with aFolder; folders themselves are not listed.
std::vector<std::string> ListFilesBelow(const std::string& aFolder, std::string_view aEnding) {
  std::vector<std::string> out;
  std::set<std::pair<dev_t, ino_t>> visited;
  ListTree(aFolder, aEnding, visited, out);
  return out;
}

std::vector<std::string> ListFolderEntries(const std::string& aFolder, std::string_view aEnding,
                                           std::string_view aPattern) {
  // An empty pattern takes the substring branch and matches every name.
  const std::string pattern = LowerText(aPattern);
  std::vector<std::string> out;
  for (const std::string& name : ListNames(aFolder)) {
    // The ending is compared with its case, unlike the pattern.
    if (!EndsWith(name, aEnding)) continue;
    bool take;
    if (pattern == "*") {
      take = true;
    } else if (!pattern.empty() && pattern[0] == '^') {
      // Searching backwards from position 0 tests the start of the name only.
      take = LowerText(name).rfind(std::string_view(pattern).substr(1), 0) == 0;
    } else {
      take = LowerText(name).find(pattern) != std::string::npos;
    }
    if (take) out.push_back(name);
  }
  return out;
}

// Only a backslash separates here: "a\b.txt" gives "b.txt", while "a/b.txt" stays whole.
std::string GetPathFileName(std::string_view aPath) {
  const std::size_t pos = aPath.rfind('\\');
  return std::string(pos == std::string_view::npos ? aPath : aPath.substr(pos + 1));
}

std::string GetPathFolder(std::string_view aPath) {
  const std::size_t pos = aPath.rfind('\\');
  return pos == std::string_view::npos ? std::string() : std::string(aPath.substr(0, pos));
}
