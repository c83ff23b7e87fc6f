/*
 * Makes folders from the top down with mkdir, and opens files through open followed by a check of
 * the mode on the descriptor. The open mode counts only for a file being created, so the check is
 * what corrects one that exists already.
 */
#include "VxOwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

bool VxMakeOwnFolders(const std::filesystem::path& aFolder, std::error_code& aError) {
  namespace fs = std::filesystem;
  aError.clear();
  // The folders to make, the lowest first: up to the first that exists.
  std::vector<fs::path> missing;
  std::error_code status;
  // symlink_status doesn't follow links, so a dangling link ends the climb as an existing entry
  // and the is_directory test below rejects it.
  for (fs::path folder = aFolder; !folder.empty() && !fs::exists(fs::symlink_status(folder, status));
       folder = folder.parent_path()) {
    missing.push_back(folder);
    if (folder == folder.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is no failure: another process may have made the folder meanwhile, and "a/b/" lists
    // both "a/b/" and "a/b", which are one folder. Whether the result is a folder is decided
    // below.
    if (::mkdir(it->c_str(), VX_OWN_FOLDER_MODE) != 0 && errno != EEXIST) {
      aError = std::error_code(errno, std::generic_category());
      return false;
    }
  }
  if (!fs::is_directory(aFolder, status)) {
    aError = status ? status : std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

int VxOpenOwnFile(const std::filesystem::path& aPath, int aFlags) {
  const int fd = ::open(aPath.c_str(), aFlags | O_CREAT | O_CLOEXEC, VX_OWN_FILE_MODE);
  if (fd < 0) return -1;
  struct stat info {};
  // A file with mode 0664 becomes 0644; one without these bits isn't touched.
  if (::fstat(fd, &info) == 0 && (info.st_mode & VX_OTHERS_WRITE) != 0 &&
      ::fchmod(fd, info.st_mode & 07777 & ~VX_OTHERS_WRITE) != 0) {
    // close may overwrite errno, which the caller reads.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}
