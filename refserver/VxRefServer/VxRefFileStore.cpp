#include "VxRefFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "VxLog.h"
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
  std::string refusal;
  int folder = VxRefOpenOwnFolderBelow(aRoot, aName.parent_path().string(), aMake, refusal);
  if (folder < 0 && errno == ENOENT && aMake) {
    ::mkdir(aRoot.c_str(), VX_REF_FOLDER_MODE);  // the root itself, when it is missing
    folder = VxRefOpenOwnFolderBelow(aRoot, aName.parent_path().string(), aMake, refusal);
  }
  if (folder < 0) {
    Fail(errno, "cannot reach the folder of " + (fs::path(aRoot) / aName).string() +
                    (refusal.empty() ? "" : " (" + refusal + ")"));
  }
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

VxRefFileStore::VxRefFileStore(std::string aRoot) : mRoot(std::move(aRoot)) {
  mRootFd = ::open(mRoot.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (mRootFd >= 0 && !VxRefNotOwnRoot(mRootFd, mRoot).empty()) {
    ::close(mRootFd);
    mRootFd = -1;
  }
}

VxRefFileStore::~VxRefFileStore() {
  if (mRootFd >= 0) ::close(mRootFd);
}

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

int VxRefFileStore::OpenToRead(std::string_view aName, struct stat& aInfo) const {
  std::string refusal;
  int fd = -1;
  if (mRootFd >= 0) {
    fd = VxRefOpenOwnFileBelow(mRootFd, mRoot, aName, aInfo, refusal);
  } else {
    fd = VxRefOpenOwnFileBelow(mRoot, aName, refusal);
    if (fd >= 0 && ::fstat(fd, &aInfo) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0 && !refusal.empty()) {
    std::lock_guard lock(mRefusedLock);
    if (mRefused.insert(PathOf(aName)).second) print_red("Never served: " + refusal, "SERVER");
  }
  return fd;
}

std::size_t VxRefFileStore::SweepOrphans(const std::string& aFolder,
                                         const std::function<bool(const std::string&)>& aNamed,
                                         std::chrono::seconds aMinAge) const {
  const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - aMinAge);
  std::size_t removed = 0;
  // Only folders of the store's own, each reached without a link (VxRefOpenFolderBelow): AddUnique's
  // files and drafts lie in the folders of aFolder.
  const int top = VxRefOpenFolderBelow(mRoot, aFolder, false);
  if (top < 0) return 0;
  const VxRefOwnedFd held(top);
  std::vector<VxRefFolderEntry> parts;
  if (!VxRefListFolder(top, parts)) return 0;
  for (const VxRefFolderEntry& part : parts) {
    if (!part.mFolder) continue;
    const int folder = VxRefOpenOwnFolderAt(top, part.mName);
    if (folder < 0) continue;
    const VxRefOwnedFd heldPart(folder);
    std::vector<VxRefFolderEntry> files;
    if (!VxRefListFolder(folder, files)) continue;
    for (const VxRefFolderEntry& entry : files) {
      const std::string& file = entry.mName;
      const bool draft = file.starts_with(kDraftPrefix);
      // AddUnique's names only: "<2 hex>/<32 hex>" with the folder the start of the name.
      const bool unique = IsHex(file, 2 * kUniqueBytes) && IsHex(part.mName, 2) && file.starts_with(part.mName);
      struct stat info {};
      if ((!draft && !unique) || ::fstatat(folder, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(info.st_mode) || info.st_mtime > before) {
        continue;
      }
      if (unique && aNamed((fs::path(aFolder) / part.mName / file).string())) continue;
      if (::unlinkat(folder, file.c_str(), 0) == 0) ++removed;
    }
  }
  return removed;
}
