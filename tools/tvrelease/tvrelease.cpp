// tvrelease: publishes what the reference server offers for download (VxRefRelease.h).
//
//   tvrelease key --server-data <folder> [--install <folder>]
//       makes the update key pair in the server's data folder unless it is there; with --install,
//       copies its public key into that installation folder as "update_public_key.pem" (a folder of
//       this user's that no other user may write)
//   tvrelease publish --server-data <folder> --version-folder <folder> --version <text> --build <n>
//                     [--level <0-9>]
//       packs every file of an installed version folder into the server's public folder and writes
//       the manifest of the build, signed with the server's key
//   tvrelease library --server-data <folder> --library <folder> [--level <0-9>]
//       packs the library files present in the folder for the library download (only those whose
//       archive is missing or older than the file)
//
// --level: LZMA2 compression level 1 to 9, or 0 to store the bytes as they are (default 6).
// Exit status: 0 on success, 1 when the work failed (the reason on standard error), 2 for a wrong
// command line. A running server announces a newly published version from its next start on. The data
// folder is taken as the server takes it (VxRefOwnFolders.h): run the tool as the server's user. The
// version folder and the library folder are read by the rule of VxRefReadFolders.h: of this user or the
// administrator, no other user may write them, and no file there is read through a link.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxRefReadFolders.h"
#include "VxRefRelease.h"
#include "VxSelfUpdate.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: tvrelease key --server-data <folder> [--install <folder>]\n"
    "       tvrelease publish --server-data <folder> --version-folder <folder> --version <text> --build <n>\n"
    "                         [--level <0-9>]\n"
    "       tvrelease library --server-data <folder> --library <folder> [--level <0-9>]\n";

int Usage(const std::string& aProblem) {
  std::cerr << "tvrelease: " << aProblem << "\n" << kUsage;
  return 2;
}

int Failed(const std::string& aProblem) {
  std::cerr << "tvrelease: " << aProblem << "\n";
  return 1;
}

bool ReadNumber(const std::string& aText, long long aMin, long long aMax, long long& aValue) {
  if (aText.empty() || aText.size() > 18 || aText.find_first_not_of("0123456789") != std::string::npos) return false;
  aValue = std::stoll(aText);
  return aValue >= aMin && aValue <= aMax;
}

// Copies the public key of the data folder aData into the installation folder aInstall (made when
// missing), where the program checks its updates with it. The installation folder is taken by the
// rule of VxRefOwnFolders.h as a folder of this user's own outside the data folder (refused where
// others may write it), and the key is written anew and renamed over its name there, which replaces a
// link at that name rather than writing through it. False with the reason.
bool InstallPublicKey(const std::string& aData, const std::string& aInstall, std::string& aError) {
  std::string folder;
  if (VxRefTakeOwnFolder(aInstall, VxRefFolderPlace::OutsideTheDataFolder, VxRefWhenMissing::Make,
                         "the installation folder", folder, aError) != VxRefFolderTaken::Taken) {
    return false;
  }
  const std::string source = (fs::path(aData) / VX_REF_PUBLIC_KEY_FILE).string();
  std::string key;
  std::string other;
  if (!VxRefReadOwnFile(source, key, other)) {
    aError = other.empty() ? "the update public key " + source + " cannot be read: " + std::strerror(errno)
                           : VxRefNotOwnEntry("the update public key", source, other, false);
    return false;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    aError = "the installation folder " + folder + " cannot be opened: " + std::strerror(errno);
    return false;
  }
  const VxRefOwnedFd held(fd);
  try {
    const std::string name(VX_UPDATE_KEY_FILE);
    VxRefReplaceOwnFile(fd, name, "." + name + ".new", key, 0644, VxRefFolderFlush::AfterTheRename);
  } catch (const std::exception& e) {
    aError = "the public key cannot be copied into " + folder + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string command = argv[1];
  std::map<std::string, std::string> options;
  for (int i = 2; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option.rfind("--", 0) != 0) return Usage("unexpected " + option);
    if (i + 1 >= argc) return Usage("the option " + option + " needs a value");
    options[option.substr(2)] = argv[i + 1];
  }
  const auto take = [&](const std::string& aName) {
    const auto it = options.find(aName);
    if (it == options.end()) return std::string();
    std::string value = it->second;
    options.erase(it);
    return value;
  };
  const std::string given = take("server-data");
  if (given.empty()) return Usage("--server-data is required");
  long long level = 6;
  if (const std::string text = take("level"); !text.empty() && !ReadNumber(text, 0, 9, level)) {
    return Usage("--level must be a number from 0 to 9");
  }
  if (command != "key" && command != "publish" && command != "library") return Usage("unknown command " + command);
  // The server's data folder is taken by the server's own rule before anything in it is looked at
  // (VxRefOwnFolders.h): nobody but this user and the administrator may then swap a folder below it
  // for a link while the archives are written.
  // The key pair that key and publish use is judged with the folders, before anything is changed there.
  const auto lookAtKeys = [](const std::string& aData) {
    std::string refusal;
    bool both = false;
    return LookAtUpdateKeys(aData, both, refusal) ? std::string() : refusal;
  };
  // The folder that publish or library reads as well (VxRefReadFolders.h).
  const std::string versionFolder = command == "publish" ? take("version-folder") : "";
  const std::string library = command == "library" ? take("library") : "";
  const auto lookAtNames = [&](const std::string& aData) {
    if (command == "library") return VxRefJudgeReadFolderOutside(library, aData, "the library folder");
    std::string refusal = lookAtKeys(aData);
    if (refusal.empty() && command == "publish") {
      refusal = VxRefJudgeReadFolderOutside(versionFolder, aData, "the version folder");
    }
    return refusal;
  };
  std::string data;
  std::string error;
  if (VxRefTakeOwnFolder(given, VxRefFolderPlace::DataFolder, VxRefWhenMissing::Make, "the data folder", data, error,
                         lookAtNames) != VxRefFolderTaken::Taken) {
    return Failed(error);
  }

  if (command == "key") {
    const std::string install = take("install");
    if (!options.empty()) return Usage("unknown option --" + options.begin()->first);
    if (!EnsureUpdateSigningKey(data, error)) return Failed(error);
    if (!install.empty() && !InstallPublicKey(data, install, error)) return Failed(error);
    return 0;
  }
  if (command == "publish") {
    VxReleaseRequest request;
    request.mVersionFolder = versionFolder;
    request.mVersion = take("version");
    const std::string build = take("build");
    if (!options.empty()) return Usage("unknown option --" + options.begin()->first);
    long long number = 0;
    if (request.mVersionFolder.empty() || request.mVersion.empty() || !ReadNumber(build, 1, 1LL << 53, number)) {
      return Usage("publish needs --version-folder, --version and a --build above 0");
    }
    request.mBuild = number;
    request.mPublicFolder = (fs::path(data) / "public").string();
    request.mSigningKeyFile = (fs::path(data) / VX_REF_SIGNING_KEY_FILE).string();
    request.mLevel = static_cast<int>(level);
    if (!EnsureUpdateSigningKey(data, error)) return Failed(error);
    const auto manifest = PublishRelease(request, error);
    if (!manifest) return Failed(error);
    std::cout << "published " << request.mVersion << " (build " << number << "): " << *manifest << std::endl;
    return 0;
  }
  if (command == "library") {
    if (!options.empty()) return Usage("unknown option --" + options.begin()->first);
    if (library.empty()) return Usage("library needs --library");
    const auto packed =
        PackLibraryArchives(library, (fs::path(data) / "public").string(), static_cast<int>(level), error);
    if (!packed) return Failed(error);
    std::cout << "packed " << *packed << " library archives" << std::endl;
    return 0;
  }
  return Usage("unknown command " + command);
}
