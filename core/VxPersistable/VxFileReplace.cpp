#include "VxFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace {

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

std::string RandomSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  for (int i = 0; i < 8; ++i) out += kChars[gen() % (sizeof kChars - 1)];
  return out;
}

// Closes the descriptor and removes the temporary file unless the write was completed.
class TempFile {
 public:
  TempFile(int aFd, std::string aPath) : mFd(aFd), mPath(std::move(aPath)) {}
  ~TempFile() {
    if (mFd >= 0) ::close(mFd);
    if (!mKept) ::unlink(mPath.c_str());
  }
  int Fd() const { return mFd; }
  int Close() {
    const int rc = ::close(mFd);
    mFd = -1;
    return rc;
  }
  void Keep() { mKept = true; }

 private:
  int mFd;
  std::string mPath;
  bool mKept = false;
};

}  // namespace

void WriteFileReplacing(const std::string& aPath, std::string_view aBytes) {
  namespace fs = std::filesystem;
  fs::path target(aPath);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  struct stat old {};
  const bool hadFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  int fd = -1;
  std::string tempPath;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = (folder / ("." + target.filename().string() + ".tmp-" + RandomSuffix())).string();
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) Fail(errno, "cannot create a file in " + folder.string());
  }
  if (fd < 0) Fail(EEXIST, "cannot create a temporary file in " + folder.string());
  TempFile temp(fd, tempPath);

  if (hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) Fail(errno, "cannot set the mode of " + tempPath);
  const char* data = aBytes.data();
  std::size_t left = aBytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot write " + tempPath);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) Fail(errno, "cannot flush " + tempPath);
  if (temp.Close() != 0) Fail(errno, "cannot close " + tempPath);
  if (::rename(tempPath.c_str(), target.c_str()) != 0) Fail(errno, "cannot replace " + target.string());
  temp.Keep();

  // Make the rename itself durable; a failure here leaves a complete file either way.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

bool ReadWholeFile(const std::filesystem::path& aPath, std::vector<std::uint8_t>& aBytes) {
  return ReadWholeFileInto(aPath, aBytes);
}

bool ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes) { return ReadWholeFileInto(aPath, aBytes); }
