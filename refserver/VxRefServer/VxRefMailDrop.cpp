#include "VxRefMailDrop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string MailDate(std::time_t aNow) {
  std::tm utc{};
  gmtime_r(&aNow, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

bool WriteAll(int aFd, const std::string& aText) {
  std::size_t done = 0;
  while (done < aText.size()) {
    const ssize_t n = ::write(aFd, aText.data() + done, aText.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool VxRefMailDrop::Open(const std::string& aFolder, std::string& aError) {
  std::error_code ec;
  fs::create_directories(aFolder, ec);
  if (!fs::is_directory(aFolder, ec)) {
    aError = "the mail-drop folder cannot be made: " + aFolder;
    return false;
  }
  mFolder = aFolder;
  // Mails a stopped server left half written: nobody will ever finish them.
  for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && name.front() == '.' && name.ends_with(".tmp")) fs::remove(entry.path(), ec);
  }
  return true;
}

bool VxRefMailDrop::Send(const std::string& aTo, const std::string& aSubject, const std::string& aBody) {
  const auto now = std::chrono::system_clock::now();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::string stem = std::to_string(millis) + "-" + std::to_string(++mSequence);
  const fs::path final = fs::path(mFolder) / (stem + ".mail");
  const fs::path temporary = fs::path(mFolder) / ("." + stem + ".tmp");

  const std::string text = "To: " + aTo + "\nSubject: " + aSubject + "\nDate: " +
                           MailDate(std::chrono::system_clock::to_time_t(now)) + "\n\n" + aBody;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(temporary.c_str(), final.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
