#include "VxRefMailDrop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "VxLog.h"
#include "VxRefOwnFiles.h"
#include "VxRefReadFolders.h"
#include "VxWriteAll.h"

namespace fs = std::filesystem;

namespace {

std::string MailDate(std::time_t aNow) {
  std::tm utc{};
  gmtime_r(&aNow, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

// The file that gets a copy of every notice line (-1: none), shared by the mail drops of the process.
std::mutex gNoticeCopyLock;
int gNoticeCopy = -1;
// Whether the notice lines go to the log too (the server program's own log; off for a server that a
// program runs in its own process, whose log must hold no code).
std::atomic<bool> gNoticesOnLog{false};

// Opens the file aPath for the copies of the notice lines (VxRefMailDrop::CopyNoticesTo): its
// descriptor, or -1 with the reason.
int OpenNoticeFile(const std::string& aPath, std::string& aError) {
  const std::string what = "the file for the mail notices";
  for (const std::string_view ownDescriptors : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!std::string_view(aPath).starts_with(ownDescriptors)) continue;
    const std::string number = aPath.substr(ownDescriptors.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) break;
    const int fd = ::fcntl(std::stoi(number), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) aError = what + " cannot be opened: " + aPath + ": " + std::strerror(errno);
    return fd;
  }
  struct stat info {};
  const int fd = VxRefOpenReadFile(aPath, what, O_WRONLY | O_APPEND | O_CREAT, info, aError);
  if (fd < 0 && aError.empty()) aError = what + " cannot be opened: " + aPath + ": " + std::strerror(errno);
  return fd;
}

}  // namespace

void VxRefMailDrop::AnnounceNoticesOnLog(bool aAnnounce) { gNoticesOnLog.store(aAnnounce); }

bool VxRefMailDrop::CopyNoticesTo(const std::string& aPath, std::string& aError) {
  int fd = -1;
  if (!aPath.empty()) {
    fd = OpenNoticeFile(aPath, aError);
    if (fd < 0) return false;
  }
  std::lock_guard lock(gNoticeCopyLock);
  if (gNoticeCopy >= 0) ::close(gNoticeCopy);
  gNoticeCopy = fd;
  return true;
}

std::string VxRefMailDrop::NoticeOf(const std::string& aTo, const std::string& aSubject, const std::string& aBody) {
  std::string notice = "Mail to " + aTo + ": " + aSubject + ".";
  constexpr std::string_view kCodeLine = "Code: ";
  std::size_t at = 0;
  while (at < aBody.size()) {
    std::size_t end = aBody.find('\n', at);
    if (end == std::string::npos) end = aBody.size();
    const std::string_view line(aBody.data() + at, end - at);
    if (line.starts_with(kCodeLine)) {
      notice += " " + std::string(line);
      break;
    }
    at = end + 1;
  }
  return notice;
}

bool VxRefMailDrop::Open(const std::string& aFolder, std::string& aError) {
  // The mail drop and its files are taken by their names alone (VxRefOwnFiles.h): a user who may write
  // the data folder may have put a link there, or a folder of another user.
  const bool made = ::mkdir(aFolder.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) {
    aError = "the mail-drop folder cannot be made: " + aFolder + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (!made && VxRefLookAtOwnEntry("the mail-drop folder", aFolder, true, aError) != VxRefFound::OwnEntry) {
    aError += ". Remove it, and the server makes the folder anew";
    return false;
  }
  const int folder = VxRefOpenFolderBelow(aFolder, "", false);
  if (folder < 0) {
    aError = "the mail-drop folder cannot be opened: " + aFolder + " (" + std::strerror(errno) + ")";
    return false;
  }
  mFolder = aFolder;
  // Mails carry codes: readable by the server's user only.
  ::fchmod(folder, 0700);
  // Mails a stopped server left half written: nobody will ever finish them.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && name.front() == '.' && name.ends_with(".tmp")) ::unlinkat(folder, name.c_str(), 0);
  }
  ::close(folder);
  return true;
}

bool VxRefMailDrop::Send(const std::string& aName, std::int64_t aTime, const std::string& aTo,
                         const std::string& aSubject, const std::string& aBody) {
  const std::string text =
      "To: " + aTo + "\nSubject: " + aSubject + "\nDate: " + MailDate(static_cast<std::time_t>(aTime)) + "\n\n" + aBody;
  // The folder by its name (one that is gone, or something else in its place, takes no mail).
  const int folder = VxRefOpenFolderBelow(mFolder, "", false);
  if (folder < 0) return false;
  try {
    // As before: the name of a mail reaches the disk when the system writes it.
    VxRefReplaceOwnFile(folder, aName + ".mail", "." + aName + ".tmp", text, 0600, VxRefFolderFlush::LeftToTheSystem);
  } catch (const std::system_error&) {
    ::close(folder);
    return false;
  }
  ::close(folder);
  const std::string notice = NoticeOf(aTo, aSubject, aBody);
  if (gNoticesOnLog.load()) print_(notice, "MAIL");
  std::lock_guard lock(gNoticeCopyLock);
  if (gNoticeCopy >= 0) {
    const std::string line = notice + "\n";
    VxWriteAll(gNoticeCopy, line.data(), line.size());
  }
  return true;
}
