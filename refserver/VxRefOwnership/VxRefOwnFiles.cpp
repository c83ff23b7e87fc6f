/*
 * Opens, judges, reads, lists and replaces the files and folders that the server keeps as its own.
 * Paths below a root are walked one name at a time from open descriptors, and what was opened is
 * judged through its descriptor, so that a name exchanged in between does not change the verdict.
 * The opening functions return -1 with errno and put a reason into aRefusal or aOther where the
 * entry itself is the cause; an empty reason with ENOENT means that nothing is there. Cleanup
 * calls may change errno, so it is saved and set again around them. VxRefReplaceOwnFile throws
 * instead, through Fail.
 */
#include "VxRefOwnFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <filesystem>
#include <system_error>
#include <vector>

#include "VxRefOwnFolders.h"
#include "VxWriteAll.h"

namespace {

// The error number is an argument because cleanup before the throw may already have changed errno.
[[noreturn]] void Fail(int aError, const std::string& aWhat) {
  throw std::system_error(aError, std::generic_category(), aWhat);
}

// Why the open folder aFd at aPath may not be reached as one of the server's own (VxRefOpenFolderBelow),
// or "".
std::string NotOwnFolder(int aFd, const std::string& aPath) {
  struct stat info {};
  if (::fstat(aFd, &info) != 0) return "the folder " + aPath + " cannot be looked at: " + std::strerror(errno);
  if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    return "the folder " + VxRefDescribed(aPath, info) + " belongs to another user than " +
           VxRefUserNamed(::geteuid()) + " and the administrator";
  }
  if ((info.st_mode & VX_REF_OTHERS_WRITE) != 0 && !VxRefAboutToBeClosed(info)) {
    return "the folder " + VxRefDescribed(aPath, info) + " may be written by other users";
  }
  return "";
}

// Opens the entry aName of the open folder aFolder as a folder, by its name alone, where it is one of
// the server's own: -1 with errno, and with aRefusal (naming the folder by aPath(), made only then) for
// EPERM and for a symbolic link (ELOOP).
template <typename PathOf>
int OpenOwnFolderEntry(int aFolder, const char* aName, const PathOf& aPath, std::string& aRefusal) {
  // O_NOFOLLOW guards just the last part of a name, so aName must be a single entry without a
  // slash.
  const int fd = ::openat(aFolder, aName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat entry {};
    if (error == ELOOP && ::fstatat(aFolder, aName, &entry, AT_SYMLINK_NOFOLLOW) == 0) {
      aRefusal = "the folder " + aPath() + " is a symbolic link, not a folder of the server's own";
    }
    errno = error;
    return -1;
  }
  struct stat info {};
  // The same conditions as in NotOwnFolder, tested first without building a path, so that the
  // usual case costs no string.
  if (::fstat(fd, &info) == 0 && (info.st_uid == ::geteuid() || info.st_uid == 0) &&
      ((info.st_mode & VX_REF_OTHERS_WRITE) == 0 || VxRefAboutToBeClosed(info))) {
    return fd;
  }
  aRefusal = NotOwnFolder(fd, aPath());
  if (aRefusal.empty()) return fd;  // closed meanwhile
  ::close(fd);
  errno = EPERM;
  return -1;
}

// The folder aRelative below the open folder aFrom (at aFromPath; closed here where aOwnsFrom holds),
// opened part by part as VxRefOpenFolderBelow opens them: its descriptor, or -1 with errno (and
// aRefusal).
int OpenOwnFoldersBelow(int aFrom, bool aOwnsFrom, const std::string& aFromPath, std::string_view aRelative, bool aMake,
                        std::string& aRefusal) {
  // The folder reached so far. Each step opens the next part from it, so a parent renamed during
  // the walk cannot lead elsewhere.
  int folder = aFrom;
  bool owned = aOwnsFrom;
  std::size_t at = 0;
  while (at < aRelative.size()) {
    std::size_t end = aRelative.find('/', at);
    if (end == std::string_view::npos) end = aRelative.size();
    const std::string part(aRelative.substr(at, end - at));
    at = end + 1;
    // Empty parts and "." stay in the same folder: "a//b/." opens a, then b.
    if (part.empty() || part == ".") continue;
    // The path up to the part in hand, for messages: with "a/b/c" at the part b, end is 3 and the
    // result is aFromPath + "/a/b".
    const auto path = [&] { return aFromPath + "/" + std::string(aRelative.substr(0, end)); };
    int next = -1;
    // The error of a ".." part, which is never opened: the walk cannot climb above aFrom.
    int error = EINVAL;
    if (part != "..") {
      next = OpenOwnFolderEntry(folder, part.c_str(), path, aRefusal);
      error = errno;
      // A folder made by another writer between the open and mkdirat gives EEXIST and is opened
      // like one made here, with the same checks on its owner and mode.
      if (next < 0 && error == ENOENT && aMake) {
        // Made here, or by another writer meanwhile.
        if (::mkdirat(folder, part.c_str(), VX_REF_FOLDER_MODE) == 0 || errno == EEXIST)
          next = OpenOwnFolderEntry(folder, part.c_str(), path, aRefusal);
        error = errno;
      }
    }
    // Before the first step the folder may be the caller's and then stays open; from there on it
    // was opened here. On failure the parent is closed as well, so no descriptor is left over.
    if (owned) ::close(folder);
    folder = next;
    owned = true;
    errno = error;
    if (folder < 0) return -1;
  }
  // Reached with no part opened when aRelative is empty or holds just "." parts. The caller's own
  // descriptor is then duplicated, so that the result can be closed without closing aFrom.
  return owned ? folder : ::dup(folder);
}

}  // namespace

// An empty result means that the entry is of the wanted kind. A regular file must have exactly one
// name: with a link count of 2 it can also be reached, and changed, under a name outside the
// server's folders.
std::string VxRefOtherEntry(const struct stat& aEntry, bool aFolder) {
  if (S_ISLNK(aEntry.st_mode)) return "a symbolic link";
  if (S_ISDIR(aEntry.st_mode)) return aFolder ? "" : "a folder";
  if (S_ISREG(aEntry.st_mode)) {
    if (aFolder) return "a regular file";
    return aEntry.st_nlink == 1 ? "" : "a file of " + std::to_string(aEntry.st_nlink) + " names (hard links)";
  }
  if (S_ISFIFO(aEntry.st_mode)) return "a named pipe";
  if (S_ISSOCK(aEntry.st_mode)) return "a socket";
  return "a device";
}

std::string VxRefNotOwnEntry(const std::string& aWhat, const std::string& aPath, const std::string& aOther,
                             bool aFolder) {
  return aWhat + " " + aPath + " is " + aOther + ", not a " + (aFolder ? "folder" : "file") +
         " of the server's own: a user who may write its folder may have put it there";
}

// The owner of the folder that holds aPath is accepted too, since that user can replace its
// entries anyway. With a server running as user 1000, a file of user 1001 passes where its folder
// belongs to 1001, and fails where the folder belongs to 1000. A folder that cannot be looked at
// gives false.
bool VxRefOwnedByTrustedUser(uid_t aOwner, const std::string& aPath) {
  if (aOwner == ::geteuid() || aOwner == 0) return true;
  const std::filesystem::path folder = std::filesystem::path(aPath).parent_path();
  struct stat parent {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &parent) == 0 && parent.st_uid == aOwner;
}

std::string VxRefOwnedByAnotherUser(const std::string& aWhat, const std::string& aPath, uid_t aOwner) {
  return aWhat + " " + aPath + " belongs to another user (user id " + std::to_string(aOwner) +
         ") than the server's (user id " + std::to_string(::geteuid()) +
         "), the administrator and the owner of its folder: a user who may write the folder may have put it there";
}

// Judges by path without opening: kind first, then owner, then write permission. Nothing is
// returned for ENOENT alone and leaves aRefusal as it was; any other failure of lstat counts as
// OtherEntry, with the reason.
VxRefFound VxRefLookAtOwnEntry(const std::string& aWhat, const std::string& aPath, bool aFolder,
                               std::string& aRefusal) {
  struct stat entry {};
  if (::lstat(aPath.c_str(), &entry) != 0) {
    if (errno == ENOENT) return VxRefFound::Nothing;
    aRefusal = aWhat + " " + aPath + " cannot be looked at: " + std::strerror(errno);
    return VxRefFound::OtherEntry;
  }
  const std::string other = VxRefOtherEntry(entry, aFolder);
  if (!other.empty()) {
    aRefusal = VxRefNotOwnEntry(aWhat, aPath, other, aFolder);
    return VxRefFound::OtherEntry;
  }
  if (!VxRefOwnedByTrustedUser(entry.st_uid, aPath)) {
    aRefusal = VxRefOwnedByAnotherUser(aWhat, aPath, entry.st_uid);
    return VxRefFound::OtherEntry;
  }
  // One that others may write loses that write at the start, which only its owner can take.
  if ((entry.st_mode & VX_REF_OTHERS_WRITE) != 0 && entry.st_uid != ::geteuid()) {
    aRefusal = aWhat + " " + VxRefDescribed(aPath, entry) + " may be written by other users, and " +
               VxRefUserNamed(::geteuid()) +
               ", as whom this program runs, cannot take their write away: take it (chmod go-w " + aPath + ")";
    return VxRefFound::OtherEntry;
  }
  return VxRefFound::OwnEntry;
}

// Judges the kind of the entry, not its owner. aOther stays empty when the name is missing, or
// when a plain file of one name cannot be opened; errno then tells the reason.
int VxRefOpenOwnFileAt(int aFolder, const std::string& aName, int aFlags, mode_t aMode, std::string& aOther) {
  aOther.clear();
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a named pipe; the pipe is
  // then turned away by its kind below.
  const int fd = ::openat(aFolder, aName.c_str(), aFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, aMode);
  if (fd < 0) {
    const int error = errno;
    struct stat entry {};
    // ELOOP for a link; a folder or a device that cannot be opened so says what it is as well.
    if (error != ENOENT && ::fstatat(aFolder, aName.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
      aOther = VxRefOtherEntry(entry, false);
    }
    errno = error;
    return -1;
  }
  struct stat entry {};
  if (::fstat(fd, &entry) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  aOther = VxRefOtherEntry(entry, false);
  if (!aOther.empty()) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// A relative path starts at the working directory. Links among the folders of aPath are followed;
// just the last name may not be one.
int VxRefOpenOwnFile(const std::string& aPath, int aFlags, mode_t aMode, std::string& aOther) {
  return VxRefOpenOwnFileAt(AT_FDCWD, aPath, aFlags, aMode, aOther);
}

// The owner is handed out through aOwner, not judged here: a caller that cares must check it. When
// the open fails, aBytes and aOwner are left untouched.
bool VxRefReadOwnFileAt(int aFolder, const std::string& aName, std::string& aBytes, std::string& aOther,
                        uid_t* aOwner) {
  const int fd = VxRefOpenOwnFileAt(aFolder, aName, O_RDONLY, 0, aOther);
  if (fd < 0) return false;
  struct stat entry {};
  bool read = ::fstat(fd, &entry) == 0;
  if (read && aOwner) *aOwner = entry.st_uid;
  aBytes.clear();
  char block[4096];
  while (read) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Zero bytes is the end of the file and a success, also for an empty file. After a read
      // error aBytes may hold a first part of the file and must not be used.
      read = got == 0;
      break;
    }
    aBytes.append(block, static_cast<std::size_t>(got));
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return read;
}

bool VxRefReadOwnFile(const std::string& aPath, std::string& aBytes, std::string& aOther, uid_t* aOwner) {
  return VxRefReadOwnFileAt(AT_FDCWD, aPath, aBytes, aOther, aOwner);
}

// The caller closes the descriptor returned. The root must exist, as aMake makes only folders
// below it.
int VxRefOpenOwnFolderBelow(const std::string& aRoot, std::string_view aRelative, bool aMake, std::string& aRefusal) {
  aRefusal.clear();
  const int root = ::open(aRoot.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (root < 0) return -1;
  aRefusal = NotOwnFolder(root, aRoot);
  if (!aRefusal.empty()) {
    ::close(root);
    errno = EPERM;
    return -1;
  }
  // The root's descriptor is handed over with true: the walk closes it or returns it as the
  // result.
  return OpenOwnFoldersBelow(root, true, aRoot, aRelative, aMake, aRefusal);
}

int VxRefOpenFolderBelow(const std::string& aRoot, std::string_view aRelative, bool aMake) {
  std::string refusal;
  return VxRefOpenOwnFolderBelow(aRoot, aRelative, aMake, refusal);
}

// Without a reason for the caller: EPERM in errno tells that the folder was opened and turned down
// for its owner or mode.
int VxRefOpenOwnFolderAt(int aFolder, const std::string& aName) {
  std::string refusal;
  return OpenOwnFolderEntry(
      aFolder, aName.c_str(), [&] { return aName; }, refusal);
}

// For callers that hold the root open themselves: the overload of VxRefOpenOwnFileBelow that takes
// a descriptor does not judge the root, so it must be judged beforehand.
std::string VxRefNotOwnRoot(int aRoot, const std::string& aRootPath) { return NotOwnFolder(aRoot, aRootPath); }

int VxRefOpenOwnFileBelow(int aRoot, const std::string& aRootPath, std::string_view aRelative, struct stat& aInfo,
                          std::string& aRefusal) {
  aRefusal.clear();
  // "articles/a.png" gives the folder "articles" and the name "a.png"; "a.png" gives an empty
  // folder part, for which the walk returns a duplicate of aRoot. A trailing slash leaves an empty
  // name, which openat answers with ENOENT.
  const std::size_t slash = aRelative.rfind('/');
  const std::string name(slash == std::string_view::npos ? aRelative : aRelative.substr(slash + 1));
  const auto path = [&] { return aRootPath + "/" + std::string(aRelative); };
  const int folder = OpenOwnFoldersBelow(
      aRoot, false, aRootPath, slash == std::string_view::npos ? std::string_view() : aRelative.substr(0, slash), false,
      aRefusal);
  if (folder < 0) return -1;
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  int error = errno;
  if (fd < 0 && error != ENOENT && ::fstatat(folder, name.c_str(), &aInfo, AT_SYMLINK_NOFOLLOW) == 0) {
    // A link, or what this user may not open: whose it is says why.
    bool othersMayWrite = false;
    aRefusal = VxRefNotOwnFile(path(), aInfo, othersMayWrite);
    if (aRefusal.empty()) aRefusal = "the file " + path() + " is " + VxRefOtherEntry(aInfo, false);
    error = EPERM;
  }
  ::close(folder);
  if (fd < 0) {
    errno = error;
    return -1;
  }
  if (::fstat(fd, &aInfo) != 0) {
    aRefusal = "the file " + path() + " cannot be looked at: " + std::strerror(errno);
  } else if (S_ISDIR(aInfo.st_mode)) {
    ::close(fd);
    errno = EISDIR;  // a folder of the server's own: no file is there
    return -1;
  } else if (!S_ISREG(aInfo.st_mode)) {
    aRefusal = "the file " + path() + " is " + VxRefOtherEntry(aInfo, false) + ", not a regular file";
  } else if ((aInfo.st_uid != ::geteuid() && aInfo.st_uid != 0) || (aInfo.st_mode & VX_REF_OTHERS_WRITE) != 0) {
    // Where VxRefNotOwnFile finds no reason to refuse but reports that others may write, that
    // write is taken away and the file is still served. aInfo was filled before this change, so
    // its mode is corrected to match.
    bool othersMayWrite = false;
    aRefusal = VxRefNotOwnFile(path(), aInfo, othersMayWrite);
    if (aRefusal.empty() && othersMayWrite && VxRefTakeOthersWrite(fd, path(), aInfo, aRefusal)) {
      aInfo.st_mode &= ~VX_REF_OTHERS_WRITE;
    }
  }
  if (aRefusal.empty()) return fd;
  ::close(fd);
  errno = EPERM;
  return -1;
}

// The file's details are dropped here; callers that need them use the overload with aInfo.
int VxRefOpenOwnFileBelow(const std::string& aRoot, std::string_view aRelative, std::string& aRefusal) {
  aRefusal.clear();
  const int root = ::open(aRoot.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (root < 0) return -1;
  const VxRefOwnedFd held(root);
  aRefusal = NotOwnFolder(root, aRoot);
  if (!aRefusal.empty()) {
    errno = EPERM;
    return -1;
  }
  struct stat info {};
  return VxRefOpenOwnFileBelow(root, aRoot, aRelative, info, aRefusal);
}

// Closes the file to writing by others; no descriptor of the caller is closed. True also covers
// what is left alone: a missing name, something other than a regular file, and a file of another
// user.
bool VxRefCloseOwnFile(const std::string& aPath, std::string& aRefusal) {
  aRefusal.clear();
  // O_PATH needs no read permission on the file and does not set off a device or pipe behind the
  // name.
  const int fd = ::open(aPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;
  const VxRefOwnedFd held(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & VX_REF_OTHERS_WRITE) == 0) {
    return true;
  }
  return VxRefTakeOthersWrite(fd, aPath, info, aRefusal);
}

bool VxRefListFolder(int aFolder, std::vector<VxRefFolderEntry>& aEntries) {
  aEntries.clear();
  // closedir closes the descriptor that fdopendir took, so a duplicate is given and aFolder stays
  // open. Both share one position, hence the rewind: a second listing of the same folder would
  // otherwise start at the end.
  const int listed = ::dup(aFolder);
  DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!dir) {
    const int error = errno;
    if (listed >= 0) ::close(listed);
    errno = error;
    return false;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folder = entry->d_type == DT_DIR;
    // Some file systems do not report the kind with the name. A link to a folder counts as no
    // folder in either case.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      folder = ::fstatat(aFolder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    }
    aEntries.push_back({std::move(name), folder});
  }
  ::closedir(dir);
  return true;
}

// The bytes go to a draft in the same folder, which then takes the name in one step, so a reader
// gets the old file or the new one, whole. Writers that may run at once need different draft
// names, as each begins by removing the draft.
void VxRefReplaceOwnFile(int aFolder, const std::string& aName, const std::string& aDraftName, std::string_view aBytes,
                         mode_t aMode, VxRefFolderFlush aFlush) {
  ::unlinkat(aFolder, aDraftName.c_str(), 0);
  // O_EXCL makes the open fail if the draft's name is taken again after the removal, so the bytes
  // go to a newly made file.
  const int fd = ::openat(aFolder, aDraftName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, aMode);
  if (fd < 0) Fail(errno, "cannot create " + aDraftName);
  // The umask narrows the mode given to openat (0644 under 077 becomes 0600), so fchmod sets it in
  // full. fsync comes before the rename, so that after a power loss the name does not lead to a
  // file whose bytes never reached the disk.
  const bool written = ::fchmod(fd, aMode) == 0 && VxWriteAll(fd, aBytes.data(), aBytes.size()) && ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  if (written && ::renameat(aFolder, aDraftName.c_str(), aFolder, aName.c_str()) == 0) {
    if (aFlush == VxRefFolderFlush::AfterTheRename) ::fsync(aFolder);
    return;
  }
  // When the rename failed, its error is the one to report; otherwise the error saved before the
  // close stands.
  if (written) error = errno;
  ::unlinkat(aFolder, aDraftName.c_str(), 0);
  Fail(error, "cannot write " + aName);
}
