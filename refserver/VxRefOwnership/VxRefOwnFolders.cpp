#include "VxRefOwnFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "VxLog.h"
#include "VxRefOwnFiles.h"

namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
// Symbolic links followed on the way to one folder, as the system's own path lookup allows.
constexpr int kMostLinks = 40;

std::string ModeText(mode_t aMode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(aMode & 07777));
  return text;
}

// The name of a user, or "" for one without a name.
std::string NameOf(uid_t aUser) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(aUser, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name) return "";
  return found->pw_name;
}

// A user as "run it as ..." names it: its name, or "the user of id <n>".
std::string RunAs(uid_t aUser) {
  const std::string name = NameOf(aUser);
  return name.empty() ? "the user of id " + std::to_string(aUser) : name;
}

// A user as the refusals name it: "nobody (user id 65534)", or "user id 1234" for one without a name.
std::string UserNamed(uid_t aUser) {
  const std::string name = NameOf(aUser);
  return name.empty() ? "user id " + std::to_string(aUser) : name + " (user id " + std::to_string(aUser) + ")";
}

// A folder as the refusals name it: "/srv/data (owner nobody, user id 65534, mode 0755)".
std::string Described(const std::string& aPath, const struct stat& aInfo) {
  const std::string name = NameOf(aInfo.st_uid);
  return aPath + " (owner " + (name.empty() ? "" : name + ", ") + "user id " + std::to_string(aInfo.st_uid) +
         ", mode " + ModeText(aInfo.st_mode) + ")";
}

std::string Joined(const std::string& aFolder, const std::string& aName) {
  return aFolder == "/" ? "/" + aName : aFolder + "/" + aName;
}

std::deque<std::string> PartsOf(const std::string& aPath) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= aPath.size()) {
    std::size_t end = aPath.find('/', at);
    if (end == std::string::npos) end = aPath.size();
    if (end > at) parts.push_back(aPath.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// A folder opened on the way, with what fstat said of it.
struct OpenFolder {
  int mFd = -1;
  std::string mPath;
  struct stat mAsOpened {};
};

// The folders from "/" down to the one reached so far, closed with the object.
struct FolderChain {
  std::vector<OpenFolder> mFolders;
  ~FolderChain() {
    for (const OpenFolder& folder : mFolders) ::close(folder.mFd);
  }
  void Pop() {
    ::close(mFolders.back().mFd);
    mFolders.pop_back();
  }
};

// Why the folder aAbove (as opened), which lies above aWhat aFolder, may not lie above it, or "".
std::string AboveRefusal(const OpenFolder& aAbove, const std::string& aWhat, const std::string& aFolder) {
  const uid_t me = ::geteuid();
  const std::string where =
      "the folder " + Described(aAbove.mPath, aAbove.mAsOpened) + " above " + aWhat + " " + aFolder;
  const std::string swap = ", who may rename the folders in it and so swap the program's folders for others";
  if (aAbove.mAsOpened.st_uid != me && aAbove.mAsOpened.st_uid != 0) {
    return where + " belongs to another user" + swap + ": keep " + aWhat +
           " in a folder whose every folder above belongs to " +
           (me == 0 ? std::string("the administrator") : RunAs(me) + " or to the administrator");
  }
  if ((aAbove.mAsOpened.st_mode & kOthersWrite) != 0 && (aAbove.mAsOpened.st_mode & S_ISVTX) == 0) {
    return where + " may be written by other users" + swap + ": take their write away (chmod go-w " + aAbove.mPath +
           "), or keep " + aWhat + " elsewhere";
  }
  return "";
}

// Why the folder aWhat aPath (as opened: aInfo) may not be one of the program's own, or "". Where it
// belongs to this user and others may write it, aOthersMayWrite is set: the caller takes their write
// away (in the data folder) or refuses it (outside).
std::string OwnRefusal(const std::string& aWhat, const std::string& aPath, const struct stat& aInfo,
                       bool& aOthersMayWrite, bool aAdministratorsToo = false) {
  const uid_t me = ::geteuid();
  aOthersMayWrite = false;
  if (aInfo.st_uid != me && !(aAdministratorsToo && aInfo.st_uid == 0)) {
    return aWhat + " " + Described(aPath, aInfo) + " belongs to another user than " + UserNamed(me) +
           ", as whom this program runs: run it as " + RunAs(aInfo.st_uid) +
           ", or give the folder and what lies in it to " + RunAs(me) + " (chown -R)";
  }
  if ((aInfo.st_mode & S_ISVTX) != 0) {
    return aWhat + " " + Described(aPath, aInfo) +
           " is a shared folder with the sticky bit, where other users may make files and folders of theirs: give "
           "the program a folder of its own that no other user may write (mode 0755, or 0750 with a group that may "
           "read it)";
  }
  aOthersMayWrite = (aInfo.st_mode & kOthersWrite) != 0;
  return "";
}

// Takes the write of others away from the folder aPath (open as aFd, as fstat saw it: aInfo) of the
// data folder: false with the reason when it cannot.
bool TakeOthersWriteAway(int aFd, const std::string& aPath, const struct stat& aInfo, std::string& aRefusal) {
  const mode_t mode = aInfo.st_mode & 07777 & ~kOthersWrite;
  if (::fchmod(aFd, mode) != 0) {
    aRefusal = "the folder " + aPath + " may be written by other users (mode " + ModeText(aInfo.st_mode) +
               ") and cannot be closed to them: " + std::strerror(errno);
    return false;
  }
  print_("The folder " + aPath + " could be written by other users (mode " + ModeText(aInfo.st_mode) + "): it is " +
             ModeText(mode) + " now, so that no other user may change what lies in it",
         "SERVER");
  return true;
}

// Whether the open folder aFolder (as fstat saw it: aInfo) holds no folder, known without reading it:
// on the file systems that count a folder's subfolders in its links (2, and one more for each), 2
// links. Elsewhere (btrfs gives every folder 1) it is read. A folder of the song files holds thousands
// of files and no folder.
bool HoldsNoFolder(int aFolder, const struct stat& aInfo) {
  if (aInfo.st_nlink != 2) return false;
  struct statfs system {};
  if (::fstatfs(aFolder, &system) != 0) return false;
  return system.f_type == EXT4_SUPER_MAGIC || system.f_type == XFS_SUPER_MAGIC || system.f_type == TMPFS_MAGIC;
}

// Takes every folder below the open folder aFolder (at aPath, as fstat saw it: aInfo) of the data folder
// by the rule, each before what lies in it is looked at; aAbove holds the folders from the data folder
// down to it (a folder mounted below itself is walked once). False with the refusal.
bool TakeFoldersBelow(int aFolder, const std::string& aPath, const struct stat& aInfo,
                      std::vector<std::pair<dev_t, ino_t>>& aAbove, std::string& aRefusal) {
  if (HoldsNoFolder(aFolder, aInfo)) return true;
  std::vector<VxRefFolderEntry> entries;
  if (!VxRefListFolder(aFolder, entries)) {
    aRefusal = "the folder " + aPath + " of the data folder cannot be read: " + std::strerror(errno);
    return false;
  }
  for (const VxRefFolderEntry& entry : entries) {
    if (!entry.mFolder) continue;
    const std::string& name = entry.mName;
    const std::string path = Joined(aPath, name);
    struct stat info {};
    const int fd = ::openat(aFolder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      bool othersMayWrite = false;
      // One this user may not open is most likely another user's: the refusal names him.
      if (::fstatat(aFolder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
        aRefusal = OwnRefusal("the folder", path, info, othersMayWrite);
      }
      if (aRefusal.empty())
        aRefusal = "the folder " + path + " of the data folder cannot be opened: " + std::strerror(error);
      return false;
    }
    const VxRefOwnedFd held(fd);
    bool othersMayWrite = false;
    aRefusal = OwnRefusal("the folder", path, info, othersMayWrite);
    if (!aRefusal.empty() || (othersMayWrite && !TakeOthersWriteAway(fd, path, info, aRefusal))) return false;
    const std::pair<dev_t, ino_t> self{info.st_dev, info.st_ino};
    bool walked = false;
    for (const auto& above : aAbove) walked = walked || above == self;
    if (walked) continue;
    aAbove.push_back(self);
    const bool taken = TakeFoldersBelow(fd, path, info, aAbove, aRefusal);
    aAbove.pop_back();
    if (!taken) return false;
  }
  return true;
}

}  // namespace

VxRefFolderTaken VxRefTakeOwnFolder(const std::string& aFolder, VxRefFolderPlace aPlace, VxRefWhenMissing aWhenMissing,
                                    const std::string& aWhat, std::string& aPath, std::string& aRefusal) {
  aPath.clear();
  aRefusal.clear();
  const auto refuse = [&](std::string aReason) {
    aRefusal = std::move(aReason);
    return VxRefFolderTaken::Refused;
  };
  std::string absolute = aFolder;
  if (absolute.empty() || absolute.front() != '/') {
    char* here = ::getcwd(nullptr, 0);
    if (!here) return refuse(aWhat + " " + aFolder + " cannot be reached: " + std::strerror(errno));
    absolute = Joined(here, aFolder);
    std::free(here);
  }
  const uid_t me = ::geteuid();
  FolderChain chain;
  {
    OpenFolder root;
    root.mFd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root.mFd < 0 || ::fstat(root.mFd, &root.mAsOpened) != 0) {
      if (root.mFd >= 0) ::close(root.mFd);
      return refuse(aWhat + " " + aFolder + " cannot be reached: / cannot be opened");
    }
    root.mPath = "/";
    chain.mFolders.push_back(std::move(root));
  }
  // Each part is looked up only in a folder that passed the rule for the folders above: what is found
  // there (a link too) was put there by this user or the administrator, and stays so.
  std::deque<std::string> rest = PartsOf(absolute);
  int links = 0;
  while (!rest.empty()) {
    const std::string part = rest.front();
    rest.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (chain.mFolders.size() > 1) chain.Pop();
      continue;
    }
    const OpenFolder& parent = chain.mFolders.back();
    if (std::string refusal = AboveRefusal(parent, aWhat, aFolder); !refusal.empty()) return refuse(std::move(refusal));
    const std::string path = Joined(parent.mPath, part);
    struct stat entry {};
    if (::fstatat(parent.mFd, part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT)
        return refuse(aWhat + " " + aFolder + " cannot be reached: " + path + ": " + std::strerror(errno));
      if (aWhenMissing == VxRefWhenMissing::Leave) return VxRefFolderTaken::Missing;
      if (::mkdirat(parent.mFd, part.c_str(), VX_REF_FOLDER_MODE) != 0 && errno != EEXIST) {
        return refuse(aWhat + " " + aFolder + " cannot be made: " + path + " (" + std::strerror(errno) + ")");
      }
      if (::fstatat(parent.mFd, part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return refuse(aWhat + " " + aFolder + " cannot be made: " + path + " (" + std::strerror(errno) + ")");
      }
    }
    if (S_ISLNK(entry.st_mode)) {
      // In a shared folder (with the sticky bit) every user makes entries: only a link of this user or
      // of the administrator is followed there.
      if ((parent.mAsOpened.st_mode & S_ISVTX) != 0 && entry.st_uid != me && entry.st_uid != 0) {
        return refuse(aWhat + " " + aFolder + " is reached through the symbolic link " + path + " of " +
                      UserNamed(entry.st_uid) + " in the shared folder " + parent.mPath +
                      ", which that user may point elsewhere at any time: name the folder itself");
      }
      char target[PATH_MAX];
      const ssize_t length = ::readlinkat(parent.mFd, part.c_str(), target, sizeof target);
      if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target || ++links > kMostLinks) {
        return refuse(aWhat + " " + aFolder + " cannot be reached: the symbolic link " + path + " cannot be followed");
      }
      const std::string led(target, static_cast<std::size_t>(length));
      const std::deque<std::string> parts = PartsOf(led);
      rest.insert(rest.begin(), parts.begin(), parts.end());
      if (led.front() == '/') {
        while (chain.mFolders.size() > 1) chain.Pop();
      }
      continue;
    }
    if (!S_ISDIR(entry.st_mode)) {
      return refuse(aWhat + " " + aFolder + " cannot be reached: " + path + " is " + VxRefOtherEntry(entry, true) +
                    ", not a folder");
    }
    OpenFolder next;
    next.mFd = ::openat(parent.mFd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next.mFd < 0 || ::fstat(next.mFd, &next.mAsOpened) != 0) {
      const int error = errno;
      if (next.mFd >= 0) ::close(next.mFd);
      return refuse(aWhat + " " + aFolder + " cannot be reached: " + path + " (" + std::strerror(error) + ")");
    }
    next.mPath = path;
    chain.mFolders.push_back(std::move(next));
  }
  const OpenFolder& folder = chain.mFolders.back();
  bool othersMayWrite = false;
  if (std::string refusal = OwnRefusal(aWhat, folder.mPath, folder.mAsOpened, othersMayWrite,
                                       aPlace == VxRefFolderPlace::ReadOutsideTheDataFolder);
      !refusal.empty()) {
    return refuse(std::move(refusal));
  }
  if (othersMayWrite) {
    if (aPlace != VxRefFolderPlace::DataFolder) {
      return refuse(aWhat + " " + Described(folder.mPath, folder.mAsOpened) +
                    " may be written by other users: take their write away (chmod go-w " + folder.mPath +
                    "; mode 0755, or 0750 with a group that may read it)");
    }
    if (!TakeOthersWriteAway(folder.mFd, folder.mPath, folder.mAsOpened, aRefusal)) return VxRefFolderTaken::Refused;
  }
  if (aPlace == VxRefFolderPlace::DataFolder) {
    std::vector<std::pair<dev_t, ino_t>> above{{folder.mAsOpened.st_dev, folder.mAsOpened.st_ino}};
    if (!TakeFoldersBelow(folder.mFd, folder.mPath, folder.mAsOpened, above, aRefusal)) {
      return VxRefFolderTaken::Refused;
    }
  }
  aPath = folder.mPath;
  return VxRefFolderTaken::Taken;
}

std::string VxRefDescribed(const std::string& aPath, const struct stat& aInfo) { return Described(aPath, aInfo); }

std::string VxRefUserNamed(uid_t aUser) { return UserNamed(aUser); }
