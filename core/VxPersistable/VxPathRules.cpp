/*
 * Checks names byte by byte and joins folder paths only from parts that pass. FolderBelow puts
 * each part through IsPlainFileName and works on text alone. PathBelowHasLink reads the disk, one
 * component at a time.
 */
#include "VxPathRules.h"

#include <iterator>

namespace fs = std::filesystem;

bool IsPlainFileName(std::string_view aName) {
  if (aName.empty() || aName.size() > 255 || aName == "." || aName == "..") return false;
  for (const char c : aName) {
    // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative and
    // be refused as control characters.
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

bool IsPlainArchiveName(std::string_view aName) {
  if (aName.empty() || aName.size() > 128 || aName == "." || aName == "..") return false;
  for (const char c : aName) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<fs::path> FolderBelow(const fs::path& aRoot, std::string_view aRelative) {
  fs::path folder = aRoot;
  if (aRelative.empty()) return folder;
  std::size_t start = 0;
  // The <= lets a trailing slash yield one more, empty part: for "a/" start becomes 2, the length,
  // and that empty part is refused.
  while (start <= aRelative.size()) {
    std::size_t slash = aRelative.find('/', start);
    if (slash == std::string_view::npos) slash = aRelative.size();
    const std::string_view part = aRelative.substr(start, slash - start);
    if (!IsPlainFileName(part)) return std::nullopt;
    folder /= part;
    start = slash + 1;
  }
  return folder;
}

bool PathBelowHasLink(const fs::path& aRoot, const fs::path& aPath) {
  const fs::path root = aRoot.lexically_normal();
  const fs::path path = aPath.lexically_normal();
  auto r = root.begin();
  auto p = path.begin();
  // A root with a trailing slash ends in an empty component, so the comparison stops there.
  for (; r != root.end() && !r->empty(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  if (p == path.end()) return false;
  fs::path walk = root;
  for (; p != path.end(); ++p) {
    if (p->empty()) continue;
    walk /= *p;
    std::error_code ec;
    // symlink_status describes the link itself, where status would follow it.
    const fs::file_status status = fs::symlink_status(walk, ec);
    if (ec || !fs::exists(status)) return false;  // nothing further exists
    if (fs::is_symlink(status)) return true;
    if (std::next(p) != path.end() && !fs::is_directory(status)) return true;
  }
  return false;
}
