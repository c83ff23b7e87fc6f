// TuvoraStarter: the program the user starts. Run in the installation folder, it reads the first line
// of "current_version.txt" there, the folder of the version to start (relative to the installation
// folder or absolute), and starts that folder's "TuvoraStudio" with the folder as its working folder,
// without arguments and without a shell, then ends at once without waiting for it. It shows nothing
// and always exits with 0; what went wrong is written to standard error and to "logs/launcher.log".
//
// The line ends at the first line feed; a carriage return right before it is dropped; nothing else is
// trimmed. An empty line starts nothing (it would name the file system's root).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

constexpr const char* kVersionFile = "current_version.txt";
constexpr const char* kProgram = "TuvoraStudio";
constexpr const char* kLogFolder = "logs";
constexpr const char* kLogFile = "logs/launcher.log";

void Log(const std::string& aText) {
  std::fprintf(stderr, "TuvoraStarter: %s\n", aText.c_str());
  ::mkdir(kLogFolder, 0755);
  // A file of the install folder: never with the write of the group or of others, whatever the umask
  // (as the program's own files, VxOwnFiles.h; the launcher links no module).
  const int fd = ::open(kLogFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && (info.st_mode & 0022) != 0) ::fchmod(fd, info.st_mode & 07755);
  FILE* log = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (!log) {
    if (fd >= 0) ::close(fd);
    return;
  }
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(log, "%s %s\n", stamp, aText.c_str());
  std::fclose(log);
}

// The first line of the version file; false when the file cannot be read.
bool ReadVersionLine(std::string& aLine) {
  FILE* file = std::fopen(kVersionFile, "rb");
  if (!file) {
    Log(std::string("cannot read ") + kVersionFile + ": " + std::strerror(errno));
    return false;
  }
  int c = 0;
  while ((c = std::fgetc(file)) != EOF && c != '\n') aLine.push_back(static_cast<char>(c));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    Log(std::string("cannot read ") + kVersionFile);
    return false;
  }
  if (c == '\n' && !aLine.empty() && aLine.back() == '\r') aLine.pop_back();
  return true;
}

std::string CurrentFolder() {
  std::string folder(4096, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

}  // namespace

int main() {
  std::string line;
  if (!ReadVersionLine(line)) return 0;
  if (line.empty()) {
    Log(std::string(kVersionFile) + " names no version folder");
    return 0;
  }
  // The program path is made absolute before the working folder changes, so that a relative version
  // folder is taken from the installation folder.
  std::string folder = line;
  if (folder.front() != '/') folder = CurrentFolder() + "/" + folder;
  const std::string program = folder + "/" + kProgram;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, line.c_str());
  char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Log("cannot start " + program + ": " + std::strerror(error));
  return 0;
}
