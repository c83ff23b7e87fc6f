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
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "VxLog.h"
#include "VxRefOwnFiles.h"

namespace {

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
      "the folder " + VxRefDescribed(aAbove.mPath, aAbove.mAsOpened) + " above " + aWhat + " " + aFolder;
  const std::string swap = ", who may rename the folders in it and so swap the program's folders for others";
  if (aAbove.mAsOpened.st_uid != me && aAbove.mAsOpened.st_uid != 0) {
    return where + " belongs to another user" + swap + ": keep " + aWhat +
           " in a folder whose every folder above belongs to " +
           (me == 0 ? std::string("the administrator") : RunAs(me) + " or to the administrator");
  }
  if ((aAbove.mAsOpened.st_mode & VX_REF_OTHERS_WRITE) != 0 && (aAbove.mAsOpened.st_mode & S_ISVTX) == 0 &&
      !VxRefAboutToBeClosed(aAbove.mAsOpened)) {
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
    return aWhat + " " + VxRefDescribed(aPath, aInfo) + " belongs to another user than " + VxRefUserNamed(me) +
           ", as whom this program runs: run it as " + RunAs(aInfo.st_uid) +
           ", or give the folder and what lies in it to " + RunAs(me) + " (chown -R)";
  }
  if ((aInfo.st_mode & S_ISVTX) != 0) {
    return aWhat + " " + VxRefDescribed(aPath, aInfo) +
           " is a shared folder with the sticky bit, where other users may make files and folders of theirs: give "
           "the program a folder of its own that no other user may write (mode 0755, or 0750 with a group that may "
           "read it)";
  }
  aOthersMayWrite = (aInfo.st_mode & VX_REF_OTHERS_WRITE) != 0;
  return "";
}

// Whether the open folder aFolder (as fstat saw it: aInfo) holds no folder, known without reading it:
// on the file systems that count a folder's subfolders in its links (2, and one more for each), 2
// links. Elsewhere (btrfs gives every folder 1) it is read.
bool HoldsNoFolder(int aFolder, const struct stat& aInfo) {
  if (aInfo.st_nlink != 2) return false;
  struct statfs system {};
  if (::fstatfs(aFolder, &system) != 0) return false;
  return system.f_type == EXT4_SUPER_MAGIC || system.f_type == XFS_SUPER_MAGIC || system.f_type == TMPFS_MAGIC;
}

// Whether the folder aRelative of the data folder (a path relative to it) lies in the folder of the song
// files (VX_REF_SONG_FILES_FOLDER), whose folders that hold no folder are not read.
bool AmongTheSongFiles(const std::string& aRelative) {
  const std::string_view songs = VX_REF_SONG_FILES_FOLDER;
  return aRelative.starts_with(songs) && (aRelative.size() == songs.size() || aRelative[songs.size()] == '/');
}

std::string JoinedRelative(const std::string& aRelative, const std::string& aName) {
  return aRelative.empty() ? aName : aRelative + "/" + aName;
}

// The refusal of aWhat ("the folder", "the file") aPath that changed while the start judged the data
// folder.
std::string Replaced(const std::string& aWhat, const std::string& aPath) {
  return aWhat + " " + aPath +
         " was moved or replaced while the start looked at the data folder (a user who could write the folder it "
         "lies in may have done so before the start closed it to him): look at it, and start again";
}

using EntryId = std::pair<dev_t, ino_t>;
EntryId IdOf(const struct stat& aInfo) { return {aInfo.st_dev, aInfo.st_ino}; }

// The walk of a data folder in its two steps: the judgement (nothing changed: every folder below the
// data folder is judged, and every file of the folders it reads), then the closing (the write of others
// taken from the folders and files that the judgement found open to them, each folder read again after
// it was closed, and whatever is new there judged as it is closed).
class DataFolderWalk {
 public:
  DataFolderWalk(int aData, std::string aPath) : mData(aData), mPath(std::move(aPath)) {}

  // The judgement of the data folder (as opened: aInfo, judged by the caller) and everything below it.
  // False with the refusal of a folder; the first refusal of a file is kept for FileRefusal.
  bool Judge(const struct stat& aInfo, std::string& aRefusal) {
    mKnown.insert(IdOf(aInfo));
    if ((aInfo.st_mode & VX_REF_OTHERS_WRITE) != 0) mOpen.push_back({"", IdOf(aInfo), true});
    return WalkBelow(Step::Judge, mData, "", aInfo, aRefusal);
  }
  const std::string& FileRefusal() const { return mFileRefusal; }
  // Whether the folder of aId is one that the judgement took (and that the closing closes).
  bool Judged(const struct stat& aInfo) const { return mKnown.count(IdOf(aInfo)) != 0; }

  // The closing, after a judgement that refused nothing. False with the refusal of what changed since.
  bool Close(std::string& aRefusal) {
    for (std::size_t i = 0; i < mOpen.size(); ++i) {
      const OpenEntry entry = mOpen[i];
      const std::string path = PathOf(entry.mRelative);
      const int fd = Reach(entry.mRelative, entry.mFolder);
      if (fd < 0 && errno == ENOENT) continue;  // removed since (by this user or the administrator)
      struct stat info {};
      if (fd < 0 || ::fstat(fd, &info) != 0 || IdOf(info) != entry.mId) {
        if (fd >= 0) ::close(fd);
        aRefusal = Replaced(entry.mFolder ? "the folder" : "the file", path);
        return false;
      }
      const VxRefOwnedFd held(fd);
      if (!entry.mFolder) {
        if ((info.st_mode & VX_REF_OTHERS_WRITE) != 0 && !VxRefTakeOthersWrite(fd, path, info, aRefusal)) return false;
        continue;
      }
      if ((info.st_mode & VX_REF_OTHERS_WRITE) != 0 && !CloseFolder(fd, path, info, aRefusal)) return false;
      if (!WalkBelow(Step::Close, fd, entry.mRelative, info, aRefusal)) return false;
    }
    return true;
  }

 private:
  enum class Step { Judge, Close };
  struct OpenEntry {
    std::string mRelative;  // "" for the data folder itself
    EntryId mId;
    bool mFolder;
  };

  std::string PathOf(const std::string& aRelative) const {
    return aRelative.empty() ? mPath : Joined(mPath, aRelative);
  }

  // The entry aRelative of the data folder, reached part by part without links (an O_PATH descriptor
  // of a file), or -1.
  int Reach(const std::string& aRelative, bool aFolder) const {
    if (aRelative.empty()) return ::dup(mData);
    const std::size_t slash = aRelative.rfind('/');
    const int parent =
        slash == std::string::npos ? ::dup(mData) : VxRefOpenFolderBelow(mPath, aRelative.substr(0, slash), false);
    if (parent < 0) return -1;
    const std::string name = slash == std::string::npos ? aRelative : aRelative.substr(slash + 1);
    const int fd =
        ::openat(parent, name.c_str(),
                 aFolder ? O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC : O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    return fd;
  }

  // Opens the folder aName of the open folder aFolder by its name alone: its descriptor and fstat
  // (aInfo), or -1 with the refusal (a folder of another user this user may not open names him), or -1
  // with none where the folder is gone (another user removed it while he still could).
  int OpenFolder(int aFolder, const std::string& aName, const std::string& aPath, struct stat& aInfo,
                 std::string& aRefusal) const {
    const int fd = ::openat(aFolder, aName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &aInfo) == 0) return fd;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (error == ENOENT) return -1;
    bool othersMayWrite = false;
    if (::fstatat(aFolder, aName.c_str(), &aInfo, AT_SYMLINK_NOFOLLOW) == 0) {
      // A folder of another user, or whatever another user put at the name since it was listed.
      aRefusal = S_ISDIR(aInfo.st_mode) ? OwnRefusal("the folder", aPath, aInfo, othersMayWrite)
                                        : VxRefNotOwnFile(aPath, aInfo, othersMayWrite);
      // A folder of this user's again, or a file of this user's: it was exchanged meanwhile.
      if (aRefusal.empty() && (error == ENOTDIR || error == ELOOP)) aRefusal = Replaced("the folder", aPath);
    }
    if (aRefusal.empty())
      aRefusal = "the folder " + aPath + " of the data folder cannot be opened: " + std::strerror(error);
    return -1;
  }

  // The entries of the open folder aFolder (at aRelative, as fstat saw it once no other user could
  // change it: aInfo), unless it is one of the folders of the song files that holds no folder: true with
  // aEntries (maybe none), false with the refusal.
  bool Entries(int aFolder, const std::string& aRelative, const struct stat& aInfo,
               std::vector<VxRefFolderEntry>& aEntries, std::string& aRefusal) const {
    aEntries.clear();
    if (AmongTheSongFiles(aRelative) && HoldsNoFolder(aFolder, aInfo)) return true;
    if (VxRefListFolder(aFolder, aEntries)) return true;
    aRefusal = "the folder " + PathOf(aRelative) + " of the data folder cannot be read: " + std::strerror(errno);
    return false;
  }

  // Walks what lies in the open folder aFolder (at aRelative, as fstat saw it: aInfo), the folders below
  // it too. Judging, it changes nothing: the first file refused is kept for FileRefusal, and what others
  // may write is noted for the closing. Closing (aFolder was closed to others before aInfo was taken),
  // whatever the judgement did not see there is judged and closed at once, a folder read only after
  // that. False with the refusal of a folder (of anything, closing).
  bool WalkBelow(Step aStep, int aFolder, const std::string& aRelative, const struct stat& aInfo,
                 std::string& aRefusal) {
    const bool closing = aStep == Step::Close;
    // The song files are the store's to look at, where it uses them (a folder read there because the
    // file system does not count its folders holds thousands).
    const bool songFiles = AmongTheSongFiles(aRelative);
    std::vector<VxRefFolderEntry> entries;
    if (!Entries(aFolder, aRelative, aInfo, entries, aRefusal)) return false;
    for (const VxRefFolderEntry& entry : entries) {
      if (!entry.mFolder && songFiles) continue;
      const std::string relative = JoinedRelative(aRelative, entry.mName);
      const std::string path = PathOf(relative);
      struct stat info {};
      if (!entry.mFolder) {
        // Gone meanwhile (another user removed it while he still could): nothing to judge.
        if (::fstatat(aFolder, entry.mName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        bool othersMayWrite = false;
        std::string refusal = VxRefNotOwnFile(path, info, othersMayWrite);
        if (!refusal.empty() && closing) {
          aRefusal = std::move(refusal);
          return false;
        }
        if (!refusal.empty() && mFileRefusal.empty()) mFileRefusal = std::move(refusal);
        if (othersMayWrite && !closing) mOpen.push_back({relative, IdOf(info), false});
        if (othersMayWrite && closing && !CloseFile(aFolder, entry.mName, path, aRefusal)) return false;
        continue;
      }
      const int fd = OpenFolder(aFolder, entry.mName, path, info, aRefusal);
      if (fd < 0 && aRefusal.empty()) continue;
      if (fd < 0) return false;
      const VxRefOwnedFd held(fd);
      bool othersMayWrite = false;
      aRefusal = OwnRefusal("the folder", path, info, othersMayWrite);
      if (!aRefusal.empty()) return false;
      // A folder judged already (one mounted below itself, or elsewhere in the data folder too, or one
      // that the judgement saw here) is walked once, and closed in its own turn.
      if (!mKnown.insert(IdOf(info)).second) continue;
      if (othersMayWrite && !closing) mOpen.push_back({relative, IdOf(info), true});
      if (othersMayWrite && closing && !CloseFolder(fd, path, info, aRefusal)) return false;
      if (!WalkBelow(aStep, fd, relative, info, aRefusal)) return false;
    }
    return true;
  }

  // Takes the write of others from the folder aPath (open as aFd, as fstat saw it: aInfo, which then
  // holds what fstat says of it once closed). False with the refusal.
  static bool CloseFolder(int aFd, const std::string& aPath, struct stat& aInfo, std::string& aRefusal) {
    if (!VxRefTakeOthersWrite(aFd, aPath, aInfo, aRefusal)) return false;
    if (::fstat(aFd, &aInfo) == 0) return true;
    aRefusal = "the folder " + aPath + " of the data folder cannot be looked at: " + std::strerror(errno);
    return false;
  }

  // Takes the write of others from the file aName (at aPath) of the open folder aFolder, where it is
  // still a regular file (gone meanwhile: nothing to take). False with the refusal.
  static bool CloseFile(int aFolder, const std::string& aName, const std::string& aPath, std::string& aRefusal) {
    const int fd = ::openat(aFolder, aName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    const VxRefOwnedFd held(fd);
    struct stat info {};
    return ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || VxRefTakeOthersWrite(fd, aPath, info, aRefusal);
  }

  int mData;
  std::string mPath;
  std::set<EntryId> mKnown;      // every folder judged or closed
  std::vector<OpenEntry> mOpen;  // what others may write, each folder before what lies in it
  std::string mFileRefusal;      // the first file refused by the judgement
};

// The data folder whose names the program looks at between the judgement and the closing (the names
// check of VxRefTakeOwnFolder, on this thread): a folder of it that others may write is looked at as the
// closing leaves it (VxRefAboutToBeClosed), by a take of the database's folder there too.
thread_local const DataFolderWalk* tJudgedDataFolder = nullptr;

}  // namespace

VxRefFolderTaken VxRefTakeOwnFolder(const std::string& aFolder, VxRefFolderPlace aPlace, VxRefWhenMissing aWhenMissing,
                                    const std::string& aWhat, std::string& aPath, std::string& aRefusal,
                                    const VxRefNamesCheck& aCheckNames) {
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
                      VxRefUserNamed(entry.st_uid) + " in the shared folder " + parent.mPath +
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
  if (othersMayWrite && aPlace != VxRefFolderPlace::DataFolder && !VxRefAboutToBeClosed(folder.mAsOpened)) {
    return refuse(aWhat + " " + VxRefDescribed(folder.mPath, folder.mAsOpened) +
                  " may be written by other users: take their write away (chmod go-w " + folder.mPath +
                  "; mode 0755, or 0750 with a group that may read it)");
  }
  const auto namesRefused = [&] {
    if (aCheckNames) aRefusal = aCheckNames(folder.mPath);
    return !aRefusal.empty();
  };
  if (aPlace == VxRefFolderPlace::DataFolder) {
    // Every folder and file judged first, and the names the program opens: a start refused for any of
    // them changes nothing. Only then is the write of others taken.
    DataFolderWalk walk(folder.mFd, folder.mPath);
    if (!walk.Judge(folder.mAsOpened, aRefusal)) return VxRefFolderTaken::Refused;
    const DataFolderWalk* const outer = std::exchange(tJudgedDataFolder, &walk);
    const bool refused = namesRefused();
    tJudgedDataFolder = outer;
    if (refused) return VxRefFolderTaken::Refused;
    if (!walk.FileRefusal().empty()) return refuse(walk.FileRefusal());
    if (!walk.Close(aRefusal) || namesRefused()) return VxRefFolderTaken::Refused;
  } else if (namesRefused()) {
    return VxRefFolderTaken::Refused;
  }
  aPath = folder.mPath;
  return VxRefFolderTaken::Taken;
}

VxRefFolderTaken VxRefTakeOwnFolder(const std::string& aFolder, VxRefFolderPlace aPlace, VxRefWhenMissing aWhenMissing,
                                    const std::string& aWhat, std::string& aPath, std::string& aRefusal) {
  return VxRefTakeOwnFolder(aFolder, aPlace, aWhenMissing, aWhat, aPath, aRefusal, VxRefNamesCheck());
}

bool VxRefAboutToBeClosed(const struct stat& aInfo) {
  return tJudgedDataFolder && S_ISDIR(aInfo.st_mode) && tJudgedDataFolder->Judged(aInfo);
}

std::string VxRefUserNamed(uid_t aUser) {
  const std::string name = NameOf(aUser);
  return name.empty() ? "user id " + std::to_string(aUser) : name + " (user id " + std::to_string(aUser) + ")";
}

std::string VxRefDescribed(const std::string& aPath, const struct stat& aInfo) {
  const std::string name = NameOf(aInfo.st_uid);
  return aPath + " (owner " + (name.empty() ? "" : name + ", ") + "user id " + std::to_string(aInfo.st_uid) +
         ", mode " + ModeText(aInfo.st_mode) + ")";
}

std::string VxRefNotOwnFile(const std::string& aPath, const struct stat& aInfo, bool& aOthersMayWrite) {
  aOthersMayWrite = false;
  const uid_t me = ::geteuid();
  const std::string what = S_ISLNK(aInfo.st_mode)    ? "the symbolic link "
                           : S_ISREG(aInfo.st_mode)  ? "the file "
                           : S_ISFIFO(aInfo.st_mode) ? "the named pipe "
                           : S_ISSOCK(aInfo.st_mode) ? "the socket "
                           : S_ISDIR(aInfo.st_mode)  ? "the folder "
                                                     : "the device ";
  if (aInfo.st_uid != me && aInfo.st_uid != 0) {
    return what + VxRefDescribed(aPath, aInfo) + " belongs to another user than " + VxRefUserNamed(me) +
           ", as whom this program runs, and the administrator: a user who could write its folder may have put it "
           "there. Remove it, or give it to " +
           RunAs(me) + " (chown)";
  }
  if (!S_ISREG(aInfo.st_mode) || (aInfo.st_mode & VX_REF_OTHERS_WRITE) == 0) return "";
  if (aInfo.st_uid == me) {
    aOthersMayWrite = true;
    return "";
  }
  return what + VxRefDescribed(aPath, aInfo) + " may be written by other users, and " + VxRefUserNamed(me) +
         ", as whom this program runs, cannot take their write away: take it (chmod go-w " + aPath +
         "), or give the file to " + RunAs(me) + " (chown)";
}

bool VxRefTakeOthersWrite(int aFd, const std::string& aPath, const struct stat& aInfo, std::string& aRefusal) {
  const mode_t mode = aInfo.st_mode & 07777 & ~VX_REF_OTHERS_WRITE;
  // A descriptor of the name alone (O_PATH) changes no mode itself: through its link in /proc it does,
  // and never through a symbolic link.
  bool changed = ::fchmod(aFd, mode) == 0;
  if (!changed && errno == EBADF) changed = ::chmod(("/proc/self/fd/" + std::to_string(aFd)).c_str(), mode) == 0;
  const std::string what = S_ISDIR(aInfo.st_mode) ? "folder" : "file";
  if (!changed) {
    aRefusal = "the " + what + " " + aPath + " may be written by other users (mode " + ModeText(aInfo.st_mode) +
               ") and cannot be closed to them: " + std::strerror(errno);
    return false;
  }
  print_("The " + what + " " + aPath + " could be written by other users (mode " + ModeText(aInfo.st_mode) +
             "): it is " + ModeText(mode) + " now, so that no other user may change " +
             (S_ISDIR(aInfo.st_mode) ? "what lies in it" : "it"),
         "SERVER");
  return true;
}
