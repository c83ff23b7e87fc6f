/*
 * Prepares a newer version beside the running one and then switches to it, through member steps
 * that share the inputs stored by TakeUpdateManifest. CheckManifest vets those inputs, and its
 * success sets mManifestTaken, without which the later steps return at once. Because of that gate,
 * the later steps read manifest keys and dereference EntryFolder without testing them again.
 * CopyUnchangedFiles splits the entries into local copies and a download list, and
 * SwitchCurrentVersion digests every listed file afresh before it touches the current-version
 * file. Failures come back as result codes, and files already copied are left in place.
 */
#include "VxSelfUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "VxFileDigest.h"
#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxOwnFiles.h"
#include "VxPathRules.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogTag = "DOWNLOAD";
constexpr std::string_view kSignedTextHeader = "Tuvora Music update manifest 1\n";
constexpr const char* kSignatureKey = "signature";

// Replaces every occurrence, not just the first. The search resumes behind the inserted text, so a
// version that itself contained the placeholder could not make the loop endless: "%VERSION%/bin"
// with "1.2" becomes "1.2/bin" and the search goes on at index 3.
std::string ReplaceVersion(std::string aText, const std::string& aVersion) {
  std::size_t at = 0;
  while ((at = aText.find(VX_VERSION_PLACEHOLDER, at)) != std::string::npos) {
    aText.replace(at, VX_VERSION_PLACEHOLDER.size(), aVersion);
    at += aVersion.size();
  }
  return aText;
}

// The folder of a (well-formed) entry with "%VERSION%" standing for aVersion; nothing when it is no
// relative folder.
std::optional<fs::path> EntryFolder(const std::string& aAppFolder, const VxJson& aEntry, const std::string& aVersion) {
  // Reading "subdir" throws when the key is missing or is no text, so FileEntryProblem must have
  // accepted the entry before this is called.
  return FolderBelow(aAppFolder, ReplaceVersion(aEntry.at("subdir").get<std::string>(), aVersion));
}

// Upper-case digits are refused because the digests are later compared as plain text, where "AB"
// and "ab" would differ.
bool IsLowerHex(const std::string& aText, std::size_t aLength) {
  if (aText.size() != aLength) return false;
  for (const char c : aText) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsString(const VxJson& aEntry, const char* aKey) { return aEntry.contains(aKey) && aEntry.at(aKey).is_string(); }

// Decodes standard base64 (with padding); nothing for any other text.
std::optional<std::vector<unsigned char>> DecodeBase64(const std::string& aText) {
  if (aText.empty() || aText.size() % 4 != 0) return std::nullopt;
  // Every 4 characters give 3 bytes, and EVP_DecodeBlock counts padding as decoded zero bytes, so
  // those are cut off afterwards. A 64-byte signature is 88 characters ending in "==": 88 / 4 * 3
  // = 66, less 2 for the padding, gives 64.
  std::vector<unsigned char> out(aText.size() / 4 * 3);
  const int length =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(aText.data()), static_cast<int>(aText.size()));
  if (length < 0) return std::nullopt;
  std::size_t padding = 0;
  if (aText.back() == '=') ++padding;
  if (aText.size() >= 2 && aText[aText.size() - 2] == '=') ++padding;
  out.resize(static_cast<std::size_t>(length) - padding);
  return out;
}

// Checks an Ed25519 signature with the public key in a PEM file; false with the reason.
bool SignatureValid(const std::string& aKeyFile, const std::string& aMessage, const std::string& aSignature,
                    std::string& aWhy) {
  FILE* file = std::fopen(aKeyFile.c_str(), "rb");
  if (!file) {
    aWhy = "the update key " + aKeyFile + " cannot be read";
    return false;
  }
  EVP_PKEY* key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  // The null test must come first, as the key type can only be asked of a loaded key. Freeing a
  // null key is harmless, so both failures share one exit.
  if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(key);
    aWhy = "the update key " + aKeyFile + " is no Ed25519 public key";
    return false;
  }
  const auto signature = DecodeBase64(aSignature);
  bool valid = false;
  // An Ed25519 signature is exactly 64 bytes; text that does not decode or has another length
  // leaves valid false and gets the same reason as a wrong signature.
  if (signature && signature->size() == 64) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so the digest argument must stay null and the whole message goes
    // in with one call. The results are compared with 1 because OpenSSL can also report errors as
    // negative values, which would count as true.
    valid = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestVerify(ctx, signature->data(), signature->size(),
                             reinterpret_cast<const unsigned char*>(aMessage.data()), aMessage.size()) == 1;
    EVP_MD_CTX_free(ctx);
  }
  EVP_PKEY_free(key);
  if (!valid) aWhy = "the signature does not check with the update key " + aKeyFile;
  return valid;
}

// Copies aSource to aTarget through a new temporary file beside it, with the source's permission bits,
// flushed to disk and renamed over the target (which may be a file or a link: the link is replaced).
bool CopyReplacing(const fs::path& aSource, const fs::path& aTarget) {
  const int in = ::open(aSource.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that is read below,
  // even if the path is changed meanwhile.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return false;
  }
  // The temporary file lies in the target's own folder because rename cannot cross file systems.
  // mkstemp needs the six X at the end and overwrites them in place, so temp afterwards holds the
  // real name.
  std::string temp = (aTarget.parent_path() / ("." + aTarget.filename().string() + ".XXXXXX")).string();
  const int out = ::mkstemp(temp.data());
  if (out < 0) {
    ::close(in);
    return false;
  }
  // A file of the program's version folders: the user's alone (VxOwnFiles.h).
  bool ok = ::fchmod(out, info.st_mode & 07777 & ~VX_OTHERS_WRITE) == 0;
  std::vector<char> buffer(65536);
  while (ok) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    // A read interrupted by a signal is repeated; otherwise 0 means the end of the file and a
    // negative result ends the copy as failed.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    // write may take fewer bytes than offered: after 4096 of 65536, the next round offers the
    // remaining 61440 from that offset. A result of 0 counts as failure, which keeps the loop from
    // spinning.
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      ok = put > 0;
      if (ok) done += put;
    }
  }
  // The call stands before "&& ok" here and in the next line, so that the descriptor is closed
  // even after a failed copy. Flushing before the rename keeps the target name from pointing at
  // data that has not reached the disk.
  ok = ::fsync(out) == 0 && ok;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  ok = ok && ::rename(temp.c_str(), aTarget.c_str()) == 0;
  // After any failure, the rename included, the temporary file is removed and the old target is
  // still in place.
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

std::string VxUpdateKeyFile(const std::string& aAppFolder) {
  // The key name is a string_view, which promises no terminating zero, so a temporary string
  // supplies one for getenv.
  const char* value = std::getenv(std::string(VX_UPDATE_KEY_ENV).c_str());
  if (value != nullptr && *value != '\0') return value;
  return (fs::path(aAppFolder) / VX_UPDATE_KEY_FILE).string();
}

std::string UpdateManifestSignedText(const VxJson& aVersionRecord) {
  // The header is part of the signed bytes, so a signature made over the bare JSON text does not
  // check.
  return std::string(kSignedTextHeader) + JsonSavedText(aVersionRecord);
}

bool IsVersionFolderName(std::string_view aVersion) {
  if (aVersion.empty() || aVersion.size() > 64 || !IsPlainArchiveName(aVersion)) return false;
  // The first-character rule also keeps out "." and "..", which would name existing folders
  // instead of a version's own.
  const char first = aVersion.front();
  return (first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

std::optional<std::string> FileEntryProblem(const VxJson& aEntry) {
  if (!aEntry.is_object()) return "an entry is no dictionary";
  // Types are checked before any value is read, since the conversions below throw on a wrong type.
  // The form of "crc" is not checked: a malformed one equals no computed text, so
  // CopyUnchangedFiles lists that file for download.
  for (const char* key : {"subdir", "name", "crc", "archive", "sha256"}) {
    if (!IsString(aEntry, key)) return std::string("an entry has no text \"") + key + "\"";
  }
  const std::string name = aEntry.at("name").get<std::string>();
  if (!IsPlainFileName(name)) return "the name \"" + name + "\" is no plain file name";
  if (!IsPlainArchiveName(aEntry.at("archive").get<std::string>()))
    return "the archive of " + name + " is no plain name";
  if (!IsLowerHex(aEntry.at("sha256").get<std::string>(), 64)) return "the SHA-256 of " + name + " is malformed";
  // A missing size becomes a null value, which fails the integer test and so shares the message of
  // a wrong one. The negative test precedes the unsigned comparison, where -1 would turn into a
  // huge number.
  const VxJson& size = aEntry.contains("size") ? aEntry.at("size") : VxJson();
  if (!size.is_number_integer() || size.get<std::int64_t>() < 0 ||
      size.get<std::uint64_t>() > VX_UPDATE_MAX_FILE_BYTES) {
    return "the size of " + name + " is missing or out of range";
  }
  if (aEntry.contains("executable") && !aEntry.at("executable").is_boolean()) {
    return "the executable flag of " + name + " is no truth value";
  }
  // "%VERSION%" stands for a folder name; any version folder name gives the same verdict.
  if (!FolderBelow("/", ReplaceVersion(aEntry.at("subdir").get<std::string>(), "v"))) {
    return "the folder of " + name + " is no relative folder";
  }
  return std::nullopt;
}

VxSelfUpdate::VxSelfUpdate() : VxPersistable() {}

std::string VxSelfUpdate::StepText() const {
  // The text is returned by value: the copy is made while the lock is held, so the caller never
  // reads a string that another thread is replacing.
  std::lock_guard lock(mShownLock);
  return mStepText;
}

void VxSelfUpdate::SetStepText(const std::string& aText) {
  std::lock_guard lock(mShownLock);
  mStepText = aText;
}

std::string VxSelfUpdate::CurrentFileText() const {
  std::lock_guard lock(mShownLock);
  return mCurrentFileText;
}

void VxSelfUpdate::SetCurrentFileText(const std::string& aText) {
  std::lock_guard lock(mShownLock);
  mCurrentFileText = aText;
}

double VxSelfUpdate::CopyProgress() const {
  std::lock_guard lock(mShownLock);
  return mCopyProgress;
}

void VxSelfUpdate::SetCopyProgress(double aPercent) {
  std::lock_guard lock(mShownLock);
  mCopyProgress = aPercent;
}

// Hands out the list itself rather than a copy, so marks set through one holder are seen by all
// the others.
std::shared_ptr<VxJson> VxSelfUpdate::DownloadList() const { return mDownloadList; }

std::pair<int, std::string> VxSelfUpdate::ComputeFileCrc32(const std::string& aPath) {
  VxFileDigest digest(false);
  if (DigestFile(aPath, digest) != 0) return {VX_UPDATE_FILE_UNREADABLE, ""};
  return {0, digest.CrcText()};
}

int VxSelfUpdate::TakeUpdateManifest(const std::string& aAppFolder, std::int64_t aRunningBuild,
                                     const std::string& aRunningVersion, std::int64_t aNewestBuild,
                                     const std::string& aNewestVersion, const VxJson& aManifest) {
  mAppFolder = aAppFolder;
  mRunningBuild = aRunningBuild;
  mRunningVersion = aRunningVersion;
  mNewestBuild = aNewestBuild;
  mNewestVersion = aNewestVersion;
  mManifest = aManifest;
  // Cleared before the check, so that after a refusal or an exception the later steps stay
  // blocked, even if an earlier manifest had been accepted. The inputs are stored first because
  // CheckManifest reads them from the fields.
  mManifestTaken = false;
  const int code = CheckManifest();
  mManifestTaken = code == 0;
  return code;
}

int VxSelfUpdate::CheckManifest() const {
  const auto refuse = [](int aCode, const std::string& aWhy) {
    print_red("Update manifest refused: " + aWhy, kLogTag);
    return aCode;
  };
  if (!mManifest.is_object() || !mManifest.contains("tuvora") || !mManifest.at("tuvora").is_object()) {
    return refuse(VX_UPDATE_MANIFEST_MISMATCH, "no version record");
  }
  const VxJson& record = mManifest.at("tuvora");
  if (!IsString(record, "version") || record.at("version").get<std::string>() != mNewestVersion) {
    return refuse(VX_UPDATE_MANIFEST_MISMATCH, "its version is not the newest one announced");
  }
  // A build written as a text or a truth value never equals the announced number.
  if (!record.contains("build") || !record.at("build").is_number_integer() ||
      record.at("build").get<std::int64_t>() != mNewestBuild) {
    return refuse(VX_UPDATE_MANIFEST_MISMATCH, "its build is not the newest one announced");
  }
  // An equal build is refused too: with build 120 running, 121 is the lowest one accepted.
  if (mNewestBuild <= mRunningBuild) return refuse(VX_UPDATE_MANIFEST_MISMATCH, "its build is not newer than this one");
  if (!IsVersionFolderName(mNewestVersion) || mNewestVersion == mRunningVersion) {
    return refuse(VX_UPDATE_MANIFEST_MISMATCH, "its version text cannot name a new version folder");
  }
  if (!IsString(mManifest, kSignatureKey)) return refuse(VX_UPDATE_MANIFEST_MISMATCH, "it is not signed");
  std::string why;
  // The signature covers only the version record, so nothing outside "tuvora" is vouched for by
  // it. It is checked before the file list is looked at.
  if (!SignatureValid(VxUpdateKeyFile(mAppFolder), UpdateManifestSignedText(record),
                      mManifest.at(kSignatureKey).get<std::string>(), why)) {
    return refuse(VX_UPDATE_MANIFEST_MISMATCH, why);
  }

  // The files: every entry well formed and placed below the installation folder, never in the running
  // version's folder nor over the current-version file.
  if (!record.contains("files") || !record.at("files").is_array()) {
    return refuse(VX_UPDATE_FILE_LIST_INVALID, "it has no file list");
  }
  for (const VxJson& entry : record.at("files")) {
    if (const auto problem = FileEntryProblem(entry)) return refuse(VX_UPDATE_FILE_LIST_INVALID, *problem);
    const std::string name = entry.at("name").get<std::string>();
    // Both versions are tried because CopyUnchangedFiles resolves each entry once for the running
    // folder and once for the new one, and dereferences the results unchecked.
    if (!EntryFolder(mAppFolder, entry, mNewestVersion) || !EntryFolder(mAppFolder, entry, mRunningVersion)) {
      return refuse(VX_UPDATE_FILE_LIST_INVALID, "the folder of " + name + " is no relative folder");
    }
    const std::string folder = ReplaceVersion(entry.at("subdir").get<std::string>(), mNewestVersion);
    // Compares the first path component. With 1.0 running, a literal "1.0/lib" is refused, while
    // "%VERSION%/lib" has become "2.1/lib" and passes. Without a slash, find gives npos and substr
    // returns the whole text.
    if (folder.substr(0, folder.find('/')) == mRunningVersion) {
      return refuse(VX_UPDATE_FILE_LIST_INVALID, name + " would be written into the running version");
    }
    if (folder.empty() && name == VX_CURRENT_VERSION_FILE) {
      return refuse(VX_UPDATE_FILE_LIST_INVALID, "an entry would replace the current-version file");
    }
  }
  return 0;
}

int VxSelfUpdate::MakeNewVersionFolder() {
  if (!mManifestTaken) return VX_UPDATE_MANIFEST_NOT_TAKEN;
  const fs::path folder = fs::path(mAppFolder) / mNewestVersion;
  std::error_code ec;
  // symlink_status does not follow links, so a link that points to a folder is seen as a link and
  // refused rather than filled.
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (fs::is_symlink(status)) {
    print_red("The new version folder " + folder.string() + " is a link", kLogTag);
    return VX_UPDATE_FOLDER_NOT_CREATED;
  }
  if (fs::is_directory(status)) return 0;
  if (!VxMakeOwnFolders(folder, ec)) return VX_UPDATE_FOLDER_NOT_CREATED;
  return fs::is_directory(fs::symlink_status(folder, ec)) ? 0 : VX_UPDATE_FOLDER_STILL_MISSING;
}

int VxSelfUpdate::CopyUnchangedFiles() {
  if (!mManifestTaken) return VX_UPDATE_MANIFEST_NOT_TAKEN;
  std::error_code ec;
  if (!fs::is_directory(fs::path(mAppFolder) / mRunningVersion, ec)) return VX_UPDATE_RUNNING_FOLDER_MISSING;
  if (!fs::is_directory(fs::path(mAppFolder) / mNewestVersion, ec)) return VX_UPDATE_NEW_FOLDER_MISSING;

  // A fresh array is created instead of clearing the old one, which another holder may still be
  // using.
  mDownloadList = std::make_shared<VxJson>(VxJson::array());
  const VxJson& files = mManifest.at("tuvora").at("files");
  const double count = static_cast<double>(files.size());
  std::size_t counter = 0;
  for (const VxJson& entry : files) {
    ++counter;
    // The counter is raised first, so four files show 25, 50, 75 and 100 percent, whether they are
    // copied or listed. With an empty list the loop does not run and the division by zero never
    // happens.
    SetCopyProgress(static_cast<double>(counter) / count * 100.0);
    const std::string name = entry.at("name").get<std::string>();
    const fs::path installed = *EntryFolder(mAppFolder, entry, mRunningVersion) / name;
    // A file that the running version lacks is new and goes straight to the download list; this is
    // no failure.
    if (!fs::is_regular_file(installed, ec)) {
      mDownloadList->push_back(entry);
      continue;
    }
    VxFileDigest digest;
    if (DigestFile(installed, digest) != 0) return VX_UPDATE_INSTALLED_UNREADABLE;
    // The CRC-32 decides as it always did; the SHA-256 makes sure that a file with the same CRC-32 but
    // other bytes is fetched rather than copied.
    if (digest.CrcText() != entry.at("crc").get<std::string>() ||
        digest.Sha256Text() != entry.at("sha256").get<std::string>()) {
      mDownloadList->push_back(entry);
      continue;
    }
    // An unchanged file of a folder that every version shares is already in place.
    if (entry.at("subdir").get<std::string>().rfind(VX_VERSION_PLACEHOLDER, 0) != 0) continue;

    SetCurrentFileText("Copying: [color=#ffee00]" + name + "[/color]");
    const fs::path target = *EntryFolder(mAppFolder, entry, mNewestVersion);
    // The link test runs after the folders exist and before anything is written into them.
    if (!VxMakeOwnFolders(target, ec) || PathBelowHasLink(mAppFolder, target)) return VX_UPDATE_TARGET_FOLDER_FAILED;
    const fs::path copied = target / name;
    if (!CopyReplacing(installed, copied) || !fs::is_regular_file(fs::symlink_status(copied, ec))) {
      return VX_UPDATE_COPY_MISSING;
    }
    // The copy is digested again from disk, which also catches a source that changed between its
    // own digest and the copying.
    VxFileDigest check;
    if (DigestFile(copied, check) != 0) return VX_UPDATE_COPY_UNREADABLE;
    if (check.CrcText() != entry.at("crc").get<std::string>() ||
        check.Sha256Text() != entry.at("sha256").get<std::string>()) {
      return VX_UPDATE_COPY_DIFFERS;
    }
  }
  return 0;
}

int VxSelfUpdate::SwitchCurrentVersion() {
  if (!mManifestTaken) return VX_UPDATE_MANIFEST_NOT_TAKEN;
  std::error_code ec;
  for (const VxJson& entry : mManifest.at("tuvora").at("files")) {
    const fs::path file = *EntryFolder(mAppFolder, entry, mNewestVersion) / entry.at("name").get<std::string>();
    VxFileDigest digest;
    // The order matters: the digest's size and text mean something only after DigestFile has
    // returned 0. Entries in shared folders are checked as well, not only those of the new
    // version's folder.
    const bool inPlace = fs::is_regular_file(fs::symlink_status(file, ec)) && !PathBelowHasLink(mAppFolder, file) &&
                         DigestFile(file, digest) == 0 && digest.Size() == entry.at("size").get<std::uint64_t>() &&
                         digest.Sha256Text() == entry.at("sha256").get<std::string>();
    if (!inPlace) {
      print_red("The new version is incomplete: " + file.string() + " is missing or differs", kLogTag);
      return VX_UPDATE_NEW_VERSION_INCOMPLETE;
    }
  }

  const fs::path path = fs::path(mAppFolder) / VX_CURRENT_VERSION_FILE;
  try {
    // Replaced at once: the launcher finds either the old version or the new one, never a part.
    WriteFileReplacing(path.string(), mNewestVersion + "\n", VxFileWriters::OwnerOnly);
  } catch (const std::exception& e) {
    print_red(std::string("The current-version file cannot be written: ") + e.what(), kLogTag);
    return VX_UPDATE_SWITCH_WRITE_FAILED;
  }
  std::ifstream in(path);
  std::string line;
  // Reaching the end without a line, as with an empty file, is no read failure here: the line
  // stays empty, and since an accepted version is never empty, the result is
  // VX_UPDATE_SWITCH_READ_DIFFERS.
  if (!in || (!std::getline(in, line) && !in.eof())) return VX_UPDATE_SWITCH_READ_FAILED;
  const auto first = line.find_first_not_of(" \t\r\n");
  const auto last = line.find_last_not_of(" \t\r\n");
  line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
  return line == mNewestVersion ? 0 : VX_UPDATE_SWITCH_READ_DIFFERS;
}
