/*
 * Replaces files by writing a temporary file beside the target and renaming it over the target, so
 * readers find either the old content or the new. The order is construct, Write as often as
 * needed, then Commit; destroying the object without a Commit drops the temporary file and leaves
 * the target as it was. An flock held on the open file marks it as in use. The two cleaners rely
 * on this: they try the same lock without waiting and remove just those leftovers whose lock they
 * get.
 */
#include "VxFileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "VxOwnFiles.h"

namespace {

// Takes the size from the end position and reads that many bytes at once; a file that shrank in
// between gives a short count and false. An empty file is a success with an empty buffer. Testing
// for a regular file first keeps the open from waiting on a named pipe.
template <class TBuffer>
bool ReadWholeFileInto(const std::filesystem::path& aPath, TBuffer& aBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aPath, ec)) return false;
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0) return false;
  aBytes.resize(static_cast<std::size_t>(end));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
  return static_cast<std::size_t>(in.gcount()) == aBytes.size();
}

[[noreturn]] void Fail(int aErrno, const std::string& aWhat) {
  throw std::system_error(aErrno, std::generic_category(), aWhat);
}

// IsTemporaryName tests for this alphabet and length, so a change here has to be made there too,
// or leftovers are no longer recognised.
constexpr char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kTempMark = ".tmp-";

std::string RandomSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  std::string out;
  // The minus 1 leaves out the closing null character, so the index runs from 0 to 35.
  for (std::size_t i = 0; i < kSuffixLength; ++i) out += kSuffixChars[gen() % (sizeof kSuffixChars - 1)];
  return out;
}

// True for ".<name>.tmp-<suffix>", the names VxReplacingFile gives.
bool IsTemporaryName(std::string_view aName) {
  // The shortest match has 15 characters: the dot, a name of one character, the 5 of the mark and
  // the 8 of the suffix, as in ".a.tmp-abcd1234".
  if (aName.size() < 1 + 1 + kTempMark.size() + kSuffixLength || aName[0] != '.') return false;
  const std::string_view suffix = aName.substr(aName.size() - kSuffixLength);
  for (const char c : suffix) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return aName.substr(aName.size() - kSuffixLength - kTempMark.size(), kTempMark.size()) == kTempMark;
}

}  // namespace

VxReplacingFile::VxReplacingFile(const std::string& aTarget, VxFileWriters aWriters) : mTarget(aTarget) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A rename onto a symbolic link would replace the link itself, so the file it leads to becomes
  // the target. If it can't be resolved, the path stays as given.
  if (fs::is_symlink(mTarget, ec)) {
    const fs::path resolved = fs::canonical(mTarget, ec);
    if (!ec) mTarget = resolved;
  }
  // The temporary file goes into the target's own folder because rename works only within one file
  // system.
  mFolder = mTarget.has_parent_path() ? mTarget.parent_path() : fs::path(".");

  struct stat old {};
  const bool hadFile = ::stat(mTarget.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  for (int attempt = 0; attempt < 100 && mFd < 0; ++attempt) {
    mPath = (mFolder / ("." + mTarget.filename().string() + std::string(kTempMark) + RandomSuffix())).string();
    // O_EXCL makes the open fail on a name that is taken, instead of writing into another save's
    // file; the loop then tries a new suffix.
    const int fd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          aWriters == VxFileWriters::OwnerOnly ? VX_OWN_FILE_MODE : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      Fail(errno, "cannot create a file in " + mFolder.string());
    }
    // Locked for as long as it is open (a file system without locks leaves it unlocked). A cleaner that
    // removed it before the lock was taken leaves it without a name: then another one is made.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat made {};
    if (::fstat(fd, &made) == 0 && made.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    mFd = fd;
  }
  if (mFd < 0) Fail(EEXIST, "cannot create a temporary file in " + mFolder.string());
  // The new file takes over the permissions of the one it replaces: 0664 becomes 0644 for
  // OwnerOnly and stays 0664 otherwise. It needs fchmod, since the umask cuts the mode given to
  // open. Without an old file the mode from open stands.
  const mode_t kept = old.st_mode & 07777 & (aWriters == VxFileWriters::OwnerOnly ? ~VX_OTHERS_WRITE : 07777);
  if (hadFile && ::fchmod(mFd, kept) != 0) {
    // The destructor won't run after a throw from the constructor, so the file is removed and
    // closed here. errno is saved first, as both calls may change it.
    const int error = errno;
    ::unlink(mPath.c_str());
    ::close(mFd);
    mFd = -1;
    Fail(error, "cannot set the mode of " + mPath);
  }
}

// Also runs after a Write or Commit that threw, and removes the unfinished file while its lock is
// still held. After a complete Commit mFd is -1 and nothing is left to do.
VxReplacingFile::~VxReplacingFile() {
  if (!mCommitted && mFd >= 0) ::unlink(mPath.c_str());
  if (mFd >= 0) ::close(mFd);
}

void VxReplacingFile::Write(std::string_view aBytes) {
  const char* data = aBytes.data();
  std::size_t left = aBytes.size();
  while (left > 0) {
    const ssize_t n = ::write(mFd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot write " + mPath);
    }
    data += n;
    // A short write is continued: with 100 bytes given and 60 taken, 40 remain for the next round.
    left -= static_cast<std::size_t>(n);
  }
}

void VxReplacingFile::Commit() {
  // The content has to reach the disk before the rename; otherwise a power failure could leave the
  // target's name on an incomplete file.
  if (::fsync(mFd) != 0) Fail(errno, "cannot flush " + mPath);
  // Renamed while still open and locked: no cleaner can take it for a stale one meanwhile.
  if (::rename(mPath.c_str(), mTarget.c_str()) != 0) Fail(errno, "cannot replace " + mTarget.string());
  // From here on the temporary name is gone, and the destructor must not unlink it.
  mCommitted = true;
  // Make the rename itself durable; a failure here leaves a complete file either way.
  const int dirFd = ::open(mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  ::close(mFd);
  mFd = -1;
}

void WriteFileReplacing(const std::string& aPath, std::string_view aBytes, VxFileWriters aWriters) {
  std::filesystem::path folder;
  {
    // The inner block ends the object before the cleaning starts. If a step throws, the exception
    // goes to the caller and no cleaning is done.
    VxReplacingFile file(aPath, aWriters);
    file.Write(aBytes);
    file.Commit();
    folder = std::filesystem::path(file.Path()).parent_path();
  }
  // A path without a folder part means the current folder, which the directory iterator needs
  // spelled as ".".
  RemoveStaleTemporaryFiles(folder.empty() ? std::filesystem::path(".") : folder);
}

// Returns the number of files removed. Entries that can't be opened or fail a test are passed
// over, and a folder that can't be listed gives 0.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& aFolder) {
  namespace fs = std::filesystem;
  std::size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(aFolder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name)) continue;
    const std::string path = it->path().string();
    // O_NOFOLLOW refuses a symbolic link of that name, and O_NONBLOCK keeps the open from waiting
    // on a named pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // held describes the opened file, named what the path leads to once the lock is taken.
    // Differing inode or device numbers mean that the name has passed to another file since the
    // open, which must stay.
    struct stat held {};
    struct stat named {};
    // A save still running holds its lock; only an unlocked file of ours is a leftover.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev && ::unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

namespace {

bool IsDownloadArchiveName(std::string_view aName) {
  // Strictly longer, so at least one character stands between prefix and suffix and the two can't
  // overlap.
  return aName.size() > VX_DOWNLOAD_ARCHIVE_PREFIX.size() + VX_DOWNLOAD_ARCHIVE_SUFFIX.size() &&
         aName.substr(0, VX_DOWNLOAD_ARCHIVE_PREFIX.size()) == VX_DOWNLOAD_ARCHIVE_PREFIX &&
         aName.substr(aName.size() - VX_DOWNLOAD_ARCHIVE_SUFFIX.size()) == VX_DOWNLOAD_ARCHIVE_SUFFIX;
}

bool IsUnpackFolderName(std::string_view aName) {
  // The prefix and exactly six letters or digits, the form that mkdtemp gives its names.
  if (aName.size() != VX_UNPACK_FOLDER_PREFIX.size() + 6 ||
      aName.substr(0, VX_UNPACK_FOLDER_PREFIX.size()) != VX_UNPACK_FOLDER_PREFIX) {
    return false;
  }
  for (const char c : aName.substr(VX_UNPACK_FOLDER_PREFIX.size())) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

// Works like RemoveStaleTemporaryFiles, but for two kinds of entry: archives, which must be
// regular files, and unpack folders, which must be directories and go with all they contain. Each
// counts as one in the result.
std::size_t RemoveStaleDownloadFiles(const std::filesystem::path& aFolder) {
  namespace fs = std::filesystem;
  std::size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(aFolder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool archive = IsDownloadArchiveName(name);
    if (!archive && !IsUnpackFolderName(name)) continue;
    const std::string path = it->path().string();
    // O_DIRECTORY makes the open fail when something other than a folder has an unpack folder's
    // name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (archive ? 0 : O_DIRECTORY));
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    // A download still running holds its lock; only an unlocked file or folder of ours is a leftover.
    const bool leftover = ::fstat(fd, &held) == 0 && (archive ? S_ISREG(held.st_mode) : S_ISDIR(held.st_mode)) &&
                          held.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                          ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
                          named.st_dev == held.st_dev;
    if (leftover && archive && ::unlink(path.c_str()) == 0) ++removed;
    if (leftover && !archive) {
      std::error_code removeError;
      // The lock on the folder is held until the whole tree is gone. A tree removed only in part
      // isn't counted, and what remains under that name can be tried again by a later call.
      fs::remove_all(it->path(), removeError);
      if (!removeError) ++removed;
    }
    ::close(fd);
  }
  return removed;
}

// On false aBytes may already be resized or partly filled, so its content counts only after true.
bool ReadWholeFile(const std::filesystem::path& aPath, std::vector<std::uint8_t>& aBytes) {
  return ReadWholeFileInto(aPath, aBytes);
}

bool ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes) { return ReadWholeFileInto(aPath, aBytes); }
