/*
 * Unpacks the one file a 7z archive is expected to hold into a new private folder, and hands back
 * its path, the folder and a lock on it. The first header is judged before anything is made on
 * disk; the data is then copied in blocks, counted and digested on the way. The file is flushed
 * and closed before the archive is asked for a second entry and the size and digests are compared.
 * From the folder's creation on, a failure goes through one helper that removes the folder and
 * empties the result's paths, so a caller gets either a complete, matching file or a code with its
 * reason.
 */
#include "VxArchiveUnpack.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "VxFileDigest.h"
#include "VxFileReplace.h"
#include "VxOwnFiles.h"
#include "VxPathRules.h"
#include "VxWriteAll.h"

namespace fs = std::filesystem;

namespace {

// Serves both as the block size for reading the archive and as the size of the copy buffer.
constexpr std::size_t kBlock = 65536;

// The archive reader, closed whatever happens.
class Reader {
 public:
  // 7z is the only format registered, so another kind of archive is not recognised and ends as
  // VX_FETCH_NOT_7Z.
  Reader() : mArchive(archive_read_new()) {
    if (mArchive) archive_read_support_format_7zip(mArchive);
  }
  ~Reader() {
    if (mArchive) archive_read_free(mArchive);
  }
  // A copy would free the same handle twice.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  archive* Get() const { return mArchive; }

 private:
  archive* mArchive;
};

// An input/output failure of the reader (the file itself could not be read), as opposed to bytes that
// are no valid archive.
bool IsInputFailure(archive* aArchive) {
  const int error = archive_errno(aArchive);
  // ENOMEM counts here too: running short of memory says nothing about the archive's bytes.
  return error == EIO || error == ENOENT || error == EACCES || error == EISDIR || error == ENOMEM;
}

std::string ReaderText(archive* aArchive) {
  // The library returns null when it has recorded no message.
  const char* text = archive_error_string(aArchive);
  return text ? text : "unknown archive error";
}

// Works on its own copy of the result. The folder must go before mWorkFolder is cleared, as the
// removal finds it by that path, and before the lock is let go. Failures from before the folder
// was made have an empty path and remove nothing.
VxUnpackResult Failed(VxUnpackResult aResult, int aCode, std::string aDetail) {
  RemoveUnpackFolder(aResult);
  aResult.mCode = aCode;
  aResult.mDetail = std::move(aDetail);
  aResult.mWorkFolder.clear();
  aResult.mUnpackedFile.clear();
  aResult.mFolderLock.reset();
  return aResult;
}

// Why an entry cannot be the expected file: nothing when it is a regular file under the expected name;
// otherwise the code (a safe regular file of another name is "not found", anything else unsafe).
std::optional<std::pair<int, std::string>> EntryProblem(archive_entry* aEntry, const VxExpectedFile& aExpected) {
  const char* path = archive_entry_pathname(aEntry);
  const std::string name = path ? path : "";
  // Asked before the file type, since a hard link entry may otherwise pass for a regular file.
  if (archive_entry_symlink(aEntry) || archive_entry_hardlink(aEntry)) {
    return std::pair{VX_FETCH_ARCHIVE_UNSAFE, "the entry \"" + name + "\" is a link"};
  }
  if (archive_entry_filetype(aEntry) != AE_IFREG) {
    return std::pair{VX_FETCH_ARCHIVE_UNSAFE, "the entry \"" + name + "\" is no regular file"};
  }
  if (!IsPlainFileName(name)) {
    return std::pair{VX_FETCH_ARCHIVE_UNSAFE, "the entry \"" + name + "\" is no plain file name"};
  }
  // A header may leave the size out; such an entry passes here and is held to the limit by the
  // copy loop. The test for a negative size comes before the cast, which would turn -1 into a huge
  // number.
  if (archive_entry_size_is_set(aEntry) && archive_entry_size(aEntry) >= 0 &&
      static_cast<std::uint64_t>(archive_entry_size(aEntry)) > aExpected.mMaxBytes) {
    return std::pair{VX_FETCH_ARCHIVE_UNSAFE, "the entry \"" + name + "\" is larger than allowed"};
  }
  if (name != aExpected.mName) return std::pair{VX_FETCH_FILE_NOT_FOUND, "the archive holds \"" + name + "\""};
  if (aExpected.mSize && archive_entry_size_is_set(aEntry) && archive_entry_size(aEntry) >= 0 &&
      static_cast<std::uint64_t>(archive_entry_size(aEntry)) != *aExpected.mSize) {
    return std::pair{VX_FETCH_FILE_MISMATCH, "the entry \"" + name + "\" has " +
                                                 std::to_string(archive_entry_size(aEntry)) + " bytes instead of " +
                                                 std::to_string(*aExpected.mSize)};
  }
  return std::nullopt;
}

}  // namespace

std::string WriteFailureText(int aError, const fs::path& aFolder) {
  // Copied at once, because a later call may reuse the buffer of strerror.
  std::string system = std::strerror(aError);
  if (aError != ENOSPC && aError != EDQUOT) return system;
  std::string text = "the disk of " + aFolder.string() + " is full";
  // A used-up quota is reported as a full disk as well. The free space is what an ordinary user
  // may still take: 256 blocks of 4096 bytes read as 1048576 bytes free. If statvfs fails, the
  // number is left out.
  struct statvfs disk {};
  if (::statvfs(aFolder.c_str(), &disk) == 0) {
    text += " (" + std::to_string(static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize) + " bytes free)";
  }
  return text + ": " + system;
}

// Does nothing for an empty path, and a removal that fails is passed over silently.
void RemoveUnpackFolder(const VxUnpackResult& aResult) {
  if (aResult.mWorkFolder.empty()) return;
  std::error_code ec;
  fs::remove_all(aResult.mWorkFolder, ec);
}

VxUnpackResult UnpackExpectedFile(const fs::path& aArchive, const fs::path& aFolder, const VxExpectedFile& aExpected) {
  VxUnpackResult result;
  // The name is later joined to the private folder's path, so it must not lead out of that folder.
  if (!IsPlainFileName(aExpected.mName))
    return Failed(result, VX_FETCH_FILE_NOT_FOUND, "no plain file name is expected");

  Reader reader;
  if (!reader.Get()) return Failed(result, VX_FETCH_UNPACK_IO_FAILED, "no archive reader");
  if (archive_read_open_filename(reader.Get(), aArchive.c_str(), kBlock) != ARCHIVE_OK) {
    return Failed(result, IsInputFailure(reader.Get()) ? VX_FETCH_UNPACK_IO_FAILED : VX_FETCH_NOT_7Z,
                  ReaderText(reader.Get()));
  }
  archive_entry* entry = nullptr;
  int status = archive_read_next_header(reader.Get(), &entry);
  if (status == ARCHIVE_EOF) return Failed(result, VX_FETCH_FILE_NOT_FOUND, "the archive is empty");
  if (status != ARCHIVE_OK) {
    return Failed(result, IsInputFailure(reader.Get()) ? VX_FETCH_UNPACK_IO_FAILED : VX_FETCH_NOT_7Z,
                  ReaderText(reader.Get()));
  }
  if (const auto problem = EntryProblem(entry, aExpected)) return Failed(result, problem->first, problem->second);

  // mkdtemp writes the final name over the six X in place, hence a string of its own. The folder
  // is open to this user only.
  std::string folder = (aFolder / (std::string(VX_UNPACK_FOLDER_PREFIX) + "XXXXXX")).string();
  if (!::mkdtemp(folder.data())) {
    return Failed(result, VX_FETCH_UNPACK_IO_FAILED,
                  "no private folder in " + aFolder.string() + ": " + std::strerror(errno));
  }
  // Set as soon as the folder exists, so that each failure below removes it.
  result.mWorkFolder = folder;
  // Locked until the last copy of the result goes, so that another start of the program never takes
  // it for a leftover (RemoveStaleDownloadFiles).
  const int lockFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lockFd < 0 || ::flock(lockFd, LOCK_EX) != 0) {
    if (lockFd >= 0) ::close(lockFd);
    return Failed(result, VX_FETCH_UNPACK_IO_FAILED,
                  std::string("the private folder cannot be locked: ") + std::strerror(errno));
  }
  // The pointer is null, but its deleter still runs when the last copy goes. It closes the
  // descriptor, which ends the lock, and deletes no files; testing the pointer for null does not
  // tell whether the lock is held.
  result.mFolderLock = std::shared_ptr<void>(nullptr, [lockFd](void*) { ::close(lockFd); });
  result.mUnpackedFile = result.mWorkFolder / aExpected.mName;
  // A file of the program's own folders (the library, a version folder): made with VX_OWN_FILE_MODE, or
  // VX_OWN_FOLDER_MODE for a program, less the umask; the private folder keeps it from others until it
  // is complete.
  const int fd = ::open(result.mUnpackedFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        aExpected.mExecutable ? VX_OWN_FOLDER_MODE : VX_OWN_FILE_MODE);
  if (fd < 0)
    return Failed(result, VX_FETCH_UNPACK_IO_FAILED, std::string("the file cannot be made: ") + std::strerror(errno));

  // Counted here, whatever the archive's header claims; a file of a known size ends there.
  const std::uint64_t cap = aExpected.mSize ? std::min(*aExpected.mSize, aExpected.mMaxBytes) : aExpected.mMaxBytes;
  VxFileDigest digest;
  std::vector<char> buffer(kBlock);
  int error = 0;
  int code = 0;
  std::string detail;
  for (;;) {
    const la_ssize_t got = archive_read_data(reader.Get(), buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      code = IsInputFailure(reader.Get()) ? VX_FETCH_UNPACK_IO_FAILED : VX_FETCH_NOT_7Z;
      detail = ReaderText(reader.Get());
      break;
    }
    // Tested before the write, so the file on disk never exceeds the cap. With a cap of 100000,
    // the first 65536 bytes are written and a second full block, making 131072, is refused.
    if (digest.Size() + static_cast<std::uint64_t>(got) > cap) {
      // With an expected size of 1000 and a limit of 5000 the cap is 1000, and growing past it is
      // a mismatch. With no expected size, or one at or above the limit, the cap is the limit
      // itself and the archive counts as unsafe.
      code = cap < aExpected.mMaxBytes ? VX_FETCH_FILE_MISMATCH : VX_FETCH_ARCHIVE_UNSAFE;
      detail = "the file grows past " + std::to_string(cap) + " bytes";
      break;
    }
    if (!VxWriteAll(fd, buffer.data(), static_cast<std::size_t>(got))) {
      error = errno;
      code = VX_FETCH_UNPACK_IO_FAILED;
      detail = "writing failed: " + WriteFailureText(error, aFolder);
      break;
    }
    digest.Add(buffer.data(), static_cast<std::size_t>(got));
  }
  if (code == 0 && ::fsync(fd) != 0) {
    code = VX_FETCH_UNPACK_IO_FAILED;
    detail = "flushing failed: " + WriteFailureText(errno, aFolder);
  }
  // close stands first so that it runs after a failed copy too; its own error is taken only when
  // no earlier one is set. Some file systems report a failed write only here.
  if (::close(fd) != 0 && code == 0) {
    code = VX_FETCH_UNPACK_IO_FAILED;
    detail = "closing failed: " + WriteFailureText(errno, aFolder);
  }
  if (code != 0) return Failed(result, code, detail);

  // Only the end of the archive is accepted: a second entry refuses the whole archive, even though
  // the expected file is already written.
  status = archive_read_next_header(reader.Get(), &entry);
  if (status == ARCHIVE_OK) {
    const char* path = archive_entry_pathname(entry);
    return Failed(result, VX_FETCH_ARCHIVE_UNSAFE, std::string("a further entry \"") + (path ? path : "") + "\"");
  }
  if (status != ARCHIVE_EOF) {
    return Failed(result, IsInputFailure(reader.Get()) ? VX_FETCH_UNPACK_IO_FAILED : VX_FETCH_NOT_7Z,
                  ReaderText(reader.Get()));
  }

  // The cap stops a file that is too long; one that ends early is found here.
  if (aExpected.mSize && digest.Size() != *aExpected.mSize) {
    return Failed(result, VX_FETCH_FILE_MISMATCH,
                  std::to_string(digest.Size()) + " bytes instead of " + std::to_string(*aExpected.mSize));
  }
  // An empty expected digest skips its check. The texts are compared exactly, letter case
  // included.
  if (!aExpected.mCrc.empty() && digest.CrcText() != aExpected.mCrc) {
    return Failed(result, VX_FETCH_FILE_MISMATCH, "CRC-32 " + digest.CrcText() + " instead of " + aExpected.mCrc);
  }
  if (!aExpected.mSha256.empty() && digest.Sha256Text() != aExpected.mSha256) {
    return Failed(result, VX_FETCH_FILE_MISMATCH,
                  "SHA-256 " + digest.Sha256Text() + " instead of " + aExpected.mSha256);
  }
  return result;
}
