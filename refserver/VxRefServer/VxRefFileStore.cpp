#include "VxRefFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "VxFileReplace.h"
#include "VxRefSecrets.h"
#include "VxWriteAll.h"

namespace fs = std::filesystem;

namespace {

// Files being written are named so until they get their name.
constexpr std::string_view kDraftPrefix = ".draft-";
constexpr std::size_t kUniqueBytes = 16;

[[noreturn]] void Fail(int aError, const std::string& aWhat) {
  throw std::system_error(aError, std::generic_category(), aWhat);
}

// Makes the entries of a folder durable (after a file was named in it).
void FlushFolder(const fs::path& aFolder) {
  const int fd = ::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A draft of aBytes in aFolder, readable by everyone and on disk: its path.
std::string WriteDraft(const fs::path& aFolder, std::span<const std::uint8_t> aBytes) {
  std::error_code ec;
  fs::create_directories(aFolder, ec);
  std::string path = (aFolder / (std::string(kDraftPrefix) + "XXXXXX")).string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) Fail(errno, "cannot create a file in " + aFolder.string());
  const bool written = VxWriteAll(fd, reinterpret_cast<const char*>(aBytes.data()), aBytes.size()) &&
                       ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    Fail(error, "cannot write " + path);
  }
  return path;
}

bool IsHex(std::string_view aText, std::size_t aLength) {
  return aText.size() == aLength && aText.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

VxRefFileStore::VxRefFileStore(std::string aRoot) : mRoot(std::move(aRoot)) {}

std::string VxRefFileStore::PathOf(std::string_view aName) const { return (fs::path(mRoot) / aName).string(); }

std::string VxRefFileStore::AddUnique(const std::string& aFolder, std::span<const std::uint8_t> aBytes) const {
  for (;;) {
    const std::string unique = VxRefRandomHex(kUniqueBytes);
    std::string name = (fs::path(aFolder) / unique.substr(0, 2) / unique).string();
    const fs::path path = PathOf(name);
    const std::string draft = WriteDraft(path.parent_path(), aBytes);
    // A link fails where the name is taken (also on shared file systems), so no file is ever replaced.
    const bool linked = ::link(draft.c_str(), path.c_str()) == 0;
    const int error = errno;
    ::unlink(draft.c_str());
    if (linked) {
      FlushFolder(path.parent_path());
      return name;
    }
    if (error != EEXIST) Fail(error, "cannot name the file " + path.string());
  }
}

void VxRefFileStore::Replace(const std::string& aName, std::span<const std::uint8_t> aBytes) const {
  const fs::path path = PathOf(aName);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  WriteFileReplacing(path.string(), std::string_view(reinterpret_cast<const char*>(aBytes.data()), aBytes.size()));
}

void VxRefFileStore::Remove(const std::string& aName) const {
  std::error_code ec;
  fs::remove(PathOf(aName), ec);
}

std::size_t VxRefFileStore::SweepOrphans(const std::string& aFolder,
                                         const std::function<bool(const std::string&)>& aNamed,
                                         std::chrono::seconds aMinAge) const {
  const fs::path root = mRoot;
  const auto before = fs::file_time_type::clock::now() - aMinAge;
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root / aFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    const std::string file = it->path().filename().string();
    const bool draft = file.starts_with(kDraftPrefix);
    const std::string parent = it->path().parent_path().filename().string();
    // AddUnique's names only: "<2 hex>/<32 hex>" with the folder the start of the name.
    const bool unique = IsHex(file, 2 * kUniqueBytes) && IsHex(parent, 2) && file.starts_with(parent);
    if (!draft && !unique) continue;
    const auto changed = it->last_write_time(fileError);
    if (fileError || changed > before) continue;
    if (unique && aNamed(it->path().lexically_relative(root).string())) continue;
    if (fs::remove(it->path(), fileError)) ++removed;
  }
  return removed;
}
