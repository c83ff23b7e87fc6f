#include "VxRefFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxRefSecrets.h"
#include "VxWriteAll.h"

namespace fs = std::filesystem;

namespace {

// Files being written are named so until they get their name.
constexpr std::string_view kDraftPrefix = ".draft-";
constexpr std::size_t kUniqueBytes = 16;
constexpr std::size_t kDraftBytes = 8;

[[noreturn]] void Fail(int aError, const std::string& aWhat) {
  throw std::system_error(aError, std::generic_category(), aWhat);
}

// The folder of the file aName of the store below aRoot, opened part by part by its names alone
// (VxRefOwnFiles.h), its parts made when missing with aMake: a link that a user who may write the
// public folder put there is never followed. Raises std::system_error.
int OpenFolderOf(const std::string& aRoot, const fs::path& aName, bool aMake) {
  int folder = VxRefOpenFolderBelow(aRoot, aName.parent_path().string(), aMake);
  if (folder < 0 && errno == ENOENT && aMake) {
    ::mkdir(aRoot.c_str(), VX_REF_FOLDER_MODE);  // the root itself, when it is missing
    folder = VxRefOpenFolderBelow(aRoot, aName.parent_path().string(), aMake);
  }
  if (folder < 0) Fail(errno, "cannot reach the folder of " + (fs::path(aRoot) / aName).string());
  return folder;
}

// A new draft of aBytes in the open folder aFolder, readable by everyone and on disk: its name.
std::string WriteDraft(int aFolder, std::span<const std::uint8_t> aBytes) {
  for (;;) {
    std::string name = std::string(kDraftPrefix) + VxRefRandomHex(kDraftBytes);
    const int fd = ::openat(aFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) Fail(errno, "cannot create a file");
    const bool written = VxWriteAll(fd, reinterpret_cast<const char*>(aBytes.data()), aBytes.size()) &&
                         ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written) {
      ::unlinkat(aFolder, name.c_str(), 0);
      Fail(error, "cannot write " + name);
    }
    return name;
  }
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
    const VxRefOwnedFd folder(OpenFolderOf(mRoot, name, true));
    const std::string draft = WriteDraft(folder.mFd, aBytes);
    // A link fails where the name is taken (also on shared file systems), so no file is ever replaced.
    const bool linked = ::linkat(folder.mFd, draft.c_str(), folder.mFd, unique.c_str(), 0) == 0;
    const int error = errno;
    ::unlinkat(folder.mFd, draft.c_str(), 0);
    if (linked) {
      ::fsync(folder.mFd);
      return name;
    }
    if (error != EEXIST) Fail(error, "cannot name the file " + PathOf(name));
  }
}

void VxRefFileStore::Replace(const std::string& aName, std::span<const std::uint8_t> aBytes) const {
  const VxRefOwnedFd folder(OpenFolderOf(mRoot, aName, true));
  VxRefReplaceOwnFile(folder.mFd, fs::path(aName).filename().string(),
                      std::string(kDraftPrefix) + VxRefRandomHex(kDraftBytes),
                      std::string_view(reinterpret_cast<const char*>(aBytes.data()), aBytes.size()), 0644,
                      VxRefFolderFlush::AfterTheRename);
}

void VxRefFileStore::Remove(const std::string& aName) const {
  const int folder = VxRefOpenFolderBelow(mRoot, fs::path(aName).parent_path().string(), false);
  if (folder < 0) return;
  ::unlinkat(folder, fs::path(aName).filename().c_str(), 0);
  ::close(folder);
}

std::size_t VxRefFileStore::SweepOrphans(const std::string& aFolder,
                                         const std::function<bool(const std::string&)>& aNamed,
                                         std::chrono::seconds aMinAge) const {
  const fs::path root = mRoot;
  const auto before = fs::file_time_type::clock::now() - aMinAge;
  std::size_t removed = 0;
  // Only a folder of the store's own, reached without a link (the iteration follows none inside it).
  const int folder = VxRefOpenFolderBelow(mRoot, aFolder, false);
  if (folder < 0) return 0;
  ::close(folder);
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
