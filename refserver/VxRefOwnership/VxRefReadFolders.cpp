#include "VxRefReadFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

constexpr std::size_t kReadBlock = 65536;

std::string PathIn(const std::string& aFolder, const std::string& aName) {
  return (std::filesystem::path(aFolder) / aName).string();
}

// The users whose files and folders the program reads: this one and the administrator.
std::string TheTrustedUsers() {
  const uid_t me = ::geteuid();
  return me == 0 ? "the administrator" : VxRefUserNamed(me) + " and the administrator";
}

// Why the program may not read the entry (as lstat or fstat saw it: aInfo) that aSubject names (it ends
// where the entry's kind follows: "the news file /x/news.json (owner ...) is"), or "". aFolder: it
// takes a folder there (else a regular file of one name).
std::string EntryRefusal(const std::string& aSubject, const std::string& aPath, const struct stat& aInfo,
                         bool aFolder) {
  const std::string kind = aFolder ? "folder" : "file";
  const std::string other = VxRefOtherEntry(aInfo, aFolder);
  if (S_ISLNK(aInfo.st_mode)) {
    return aSubject + " a symbolic link, which the program never follows there: a user who could write the folder " +
           "may have left it to have another " + kind + " read in its place. Put the " + kind +
           " itself there, or remove the link";
  }
  if (!other.empty()) {
    return aSubject + " " + other + ", not a " + (aFolder ? "folder" : "regular file of one name") + ": put the " +
           kind + " itself there, or remove it";
  }
  if (aInfo.st_uid != ::geteuid() && aInfo.st_uid != 0) {
    return aSubject + " a " + kind + " of another user than " + TheTrustedUsers() +
           ", who may change what the program reads as theirs: give it to " + TheTrustedUsers() +
           " (chown), or remove it";
  }
  if ((aInfo.st_mode & VX_REF_OTHERS_WRITE) != 0) {
    return aSubject + " a " + kind + " that other users may write: take their write away (chmod go-w " + aPath + ")";
  }
  return "";
}

// The subject of the refusals of the entry aPath of aWhat's folder (aFolderPath), as lstat saw it:
// "the library folder /x/lib holds /x/lib/font01_1.lib (owner ..., mode ...),".
std::string EntryBelow(const std::string& aWhat, const std::string& aRoot, const std::string& aPath,
                       const struct stat& aInfo) {
  return aWhat + " " + aRoot + " holds " + VxRefDescribed(aPath, aInfo) + ",";
}

// Looks at every folder and file below the open folder aFolder (at aPath, below the folder aRoot that
// the program reads as aWhat, as aBelow: "" for aRoot itself), each folder before what lies in it, and
// adds the files to aFiles; aAbove holds the folders from aRoot down to it (a folder mounted below
// itself is looked at once). False with the refusal.
bool LookAtEverythingBelow(int aFolder, const std::string& aPath, const std::string& aBelow, const std::string& aRoot,
                           const std::string& aWhat, std::vector<std::pair<dev_t, ino_t>>& aAbove,
                           std::vector<std::string>& aFiles, std::string& aRefusal) {
  std::vector<VxRefFolderEntry> entries;
  if (!VxRefListFolder(aFolder, entries)) {
    aRefusal = "the folder " + aPath + " of " + aWhat + " " + aRoot + " cannot be read: " + std::strerror(errno);
    return false;
  }
  for (const VxRefFolderEntry& entry : entries) {
    const std::string path = PathIn(aPath, entry.mName);
    const std::string below = aBelow.empty() ? entry.mName : aBelow + "/" + entry.mName;
    struct stat info {};
    if (!entry.mFolder) {
      if (::fstatat(aFolder, entry.mName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        aRefusal = "the file " + path + " of " + aWhat + " " + aRoot + " cannot be looked at: " + std::strerror(errno);
        return false;
      }
      aRefusal = EntryRefusal(EntryBelow(aWhat, aRoot, path, info), path, info, false);
      if (!aRefusal.empty()) return false;
      aFiles.push_back(below);
      continue;
    }
    const int fd = ::openat(aFolder, entry.mName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      // One this user may not open is most likely another user's: the refusal names him.
      if (::fstatat(aFolder, entry.mName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        aRefusal = EntryRefusal(EntryBelow(aWhat, aRoot, path, info), path, info, true);
      if (aRefusal.empty())
        aRefusal = "the folder " + path + " of " + aWhat + " " + aRoot + " cannot be opened: " + std::strerror(error);
      return false;
    }
    const VxRefOwnedFd held(fd);
    aRefusal = EntryRefusal(EntryBelow(aWhat, aRoot, path, info), path, info, true);
    if (!aRefusal.empty()) return false;
    const std::pair<dev_t, ino_t> self{info.st_dev, info.st_ino};
    if (std::find(aAbove.begin(), aAbove.end(), self) != aAbove.end()) continue;
    aAbove.push_back(self);
    const bool looked = LookAtEverythingBelow(fd, path, below, aRoot, aWhat, aAbove, aFiles, aRefusal);
    aAbove.pop_back();
    if (!looked) return false;
  }
  return true;
}

// Looks at the entry aName of the open folder aFolder (at aFolderPath, taken by VxRefTakeReadFolder),
// where the program reads a file that it knows as aWhat ("the library file"), without opening it:
// Nothing, OwnEntry (a file the rule lets it read), or OtherEntry with the reason in aRefusal.
VxRefFound LookAtReadFileAt(int aFolder, const std::string& aFolderPath, const std::string& aName,
                            const std::string& aWhat, std::string& aRefusal) {
  aRefusal.clear();
  const std::string path = PathIn(aFolderPath, aName);
  struct stat info {};
  if (::fstatat(aFolder, aName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return VxRefFound::Nothing;
    aRefusal = aWhat + " " + path + " cannot be looked at: " + std::strerror(errno);
    return VxRefFound::OtherEntry;
  }
  aRefusal = EntryRefusal(aWhat + " " + VxRefDescribed(path, info) + " is", path, info, false);
  return aRefusal.empty() ? VxRefFound::OwnEntry : VxRefFound::OtherEntry;
}

}  // namespace

VxRefFolderTaken VxRefTakeReadFolder(const std::string& aFolder, VxRefReadReach aReach, const std::string& aWhat,
                                     std::string& aPath, std::string& aRefusal, std::vector<std::string>* aFiles) {
  if (aFiles) aFiles->clear();
  const VxRefFolderTaken taken = VxRefTakeOwnFolder(aFolder, VxRefFolderPlace::ReadOutsideTheDataFolder,
                                                    VxRefWhenMissing::Leave, aWhat, aPath, aRefusal);
  if (taken != VxRefFolderTaken::Taken || aReach == VxRefReadReach::TheFolderAlone) return taken;
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    aRefusal = aWhat + " " + aPath + " cannot be opened: " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return VxRefFolderTaken::Refused;
  }
  const VxRefOwnedFd held(fd);
  std::vector<std::pair<dev_t, ino_t>> above{{info.st_dev, info.st_ino}};
  std::vector<std::string> files;
  if (!LookAtEverythingBelow(fd, aPath, "", aPath, aWhat, above, files, aRefusal)) {
    aPath.clear();
    return VxRefFolderTaken::Refused;
  }
  if (!aFiles) return VxRefFolderTaken::Taken;
  // In the order of their paths' parts, as a listing of the folder gives them.
  std::sort(files.begin(), files.end(), [](const std::string& aLeft, const std::string& aRight) {
    return std::filesystem::path(aLeft) < std::filesystem::path(aRight);
  });
  *aFiles = std::move(files);
  return VxRefFolderTaken::Taken;
}

std::string VxRefJudgeReadFolderOutside(const std::string& aFolder, const std::string& aData,
                                        const std::string& aWhat) {
  if (aFolder.empty()) return "";
  // Which rule takes it: its links followed as far as it exists (a link of another user's there is
  // judged by the rule when it is taken).
  std::error_code error;
  const std::filesystem::path path =
      std::filesystem::weakly_canonical(std::filesystem::absolute(aFolder, error), error);
  const std::filesystem::path data(aData);
  if (!error && std::mismatch(data.begin(), data.end(), path.begin(), path.end()).first == data.end()) return "";
  std::string taken;
  std::string refusal;
  VxRefTakeReadFolder(aFolder, VxRefReadReach::EverythingBelow, aWhat, taken, refusal);
  return refusal;
}

int VxRefOpenReadFileAt(int aFolder, const std::string& aFolderPath, const std::string& aName, const std::string& aWhat,
                        int aFlags, struct stat& aInfo, std::string& aRefusal) {
  const std::string path = PathIn(aFolderPath, aName);
  // Whatever is there is judged before it is opened: an open of a device or a named pipe may already do
  // something.
  if (LookAtReadFileAt(aFolder, aFolderPath, aName, aWhat, aRefusal) == VxRefFound::OtherEntry) return -1;
  std::string other;
  const int fd = VxRefOpenOwnFileAt(aFolder, aName, aFlags, 0600, other);
  if (fd < 0) {
    const int error = errno;
    if (error != ENOENT || !other.empty()) {
      aRefusal = aWhat + " " + path +
                 (other.empty() ? " cannot be opened: " + std::string(std::strerror(error))
                                : " is " + other + ", not a regular file of one name");
    }
    errno = error;
    return -1;
  }
  aRefusal = ::fstat(fd, &aInfo) == 0
                 ? EntryRefusal(aWhat + " " + VxRefDescribed(path, aInfo) + " is", path, aInfo, false)
                 : aWhat + " " + path + " cannot be looked at: " + std::strerror(errno);
  if (!aRefusal.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int VxRefOpenReadFile(const std::string& aFile, const std::string& aWhat, int aFlags, struct stat& aInfo,
                      std::string& aRefusal) {
  const std::filesystem::path file(aFile);
  const std::string name = file.filename().string();
  if (name.empty() || name == "." || name == "..") {
    aRefusal = aWhat + " " + aFile + " names no file";
    return -1;
  }
  const std::string given = file.parent_path().empty() ? "." : file.parent_path().string();
  std::string folder;
  switch (VxRefTakeReadFolder(given, VxRefReadReach::TheFolderAlone, "the folder of " + aWhat, folder, aRefusal)) {
    case VxRefFolderTaken::Refused:
      return -1;
    case VxRefFolderTaken::Missing:
      errno = ENOENT;
      return -1;
    case VxRefFolderTaken::Taken:
      break;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    aRefusal = "the folder of " + aWhat + " " + folder + " cannot be opened: " + std::strerror(errno);
    return -1;
  }
  const VxRefOwnedFd held(fd);
  return VxRefOpenReadFileAt(fd, folder, name, aWhat, aFlags, aInfo, aRefusal);
}

bool VxRefReadFromTheStart(int aFd, const std::function<bool(std::string_view)>& aTake) {
  std::vector<char> block(kReadBlock);
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(aFd, block.data(), block.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    at += got;
    if (!aTake(std::string_view(block.data(), static_cast<std::size_t>(got)))) return true;
  }
}

namespace {

// Reads the whole open file aFd (at aPath, known as aWhat) into aBytes: false with the reason.
bool ReadWholeFrom(int aFd, const std::string& aPath, const std::string& aWhat, std::string& aBytes,
                   std::string& aRefusal) {
  const VxRefOwnedFd held(aFd);
  aBytes.clear();
  if (VxRefReadFromTheStart(aFd, [&](std::string_view aBlock) {
        aBytes.append(aBlock);
        return true;
      })) {
    return true;
  }
  aRefusal = aWhat + " " + aPath + " cannot be read: " + std::strerror(errno);
  return false;
}

}  // namespace

bool VxRefReadWholeReadFileAt(int aFolder, const std::string& aFolderPath, const std::string& aName,
                              const std::string& aWhat, std::string& aBytes, std::string& aRefusal) {
  struct stat info {};
  const int fd = VxRefOpenReadFileAt(aFolder, aFolderPath, aName, aWhat, O_RDONLY, info, aRefusal);
  const std::string path = PathIn(aFolderPath, aName);
  if (fd < 0) {
    const int error = errno;
    if (aRefusal.empty() && error != ENOENT)
      aRefusal = aWhat + " " + path + " cannot be opened: " + std::strerror(error);
    errno = error;
    return false;
  }
  return ReadWholeFrom(fd, path, aWhat, aBytes, aRefusal);
}

bool VxRefReadWholeReadFile(const std::string& aFile, const std::string& aWhat, std::string& aBytes,
                            std::string& aRefusal) {
  struct stat info {};
  const int fd = VxRefOpenReadFile(aFile, aWhat, O_RDONLY, info, aRefusal);
  if (fd < 0) {
    if (aRefusal.empty()) aRefusal = aWhat + " " + aFile + " cannot be opened: " + std::strerror(errno);
    return false;
  }
  return ReadWholeFrom(fd, aFile, aWhat, aBytes, aRefusal);
}
