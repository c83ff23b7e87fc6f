/*
 * Fills the public folder with archives of one file each and with signed manifests that list a
 * version's files, and reads those manifests back to find the highest build. Publishing goes from
 * judging the source folder, through digesting and packing each file by one open descriptor, to
 * signing the record; the manifest is written last, so it does not appear before the archives it
 * names. Library files take the same packing step but are chosen by modification time instead of
 * digest. The key pair must exist before a release is signed. Reasons for failure travel back in
 * the caller's string; SignUpdateManifest throws instead, and PublishRelease turns that into such
 * a string.
 */
#include "VxRefRelease.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "VxConstants.h"
#include "VxFileDigest.h"
#include "VxLog.h"
#include "VxPathRules.h"
#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxRefReadFolders.h"
#include "VxSelfUpdate.h"

namespace fs = std::filesystem;

namespace {

// Build 42 gives the platform word followed by "_42.json". NewestPublishedRelease takes the same
// pattern apart again, so the two must change together.
std::string ManifestName(std::int64_t aBuild) {
  return "vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_" + std::to_string(aBuild) + ".json";
}

// Writes a PEM file through a new file of the given permissions; false when it cannot be made.
bool WritePem(const fs::path& aPath, mode_t aMode, EVP_PKEY* aKey, bool aPrivate) {
  // The temporary file lies beside its target, so that the rename stays within one file system and
  // replaces the old file in one step. A leftover of an interrupted run is removed first, because
  // O_EXCL would fail on it.
  const fs::path temp = aPath.string() + ".new";
  ::unlink(temp.c_str());
  // The permissions are given at creation, so the private key is at no moment readable by more
  // users than aMode allows.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, aMode);
  if (fd < 0) return false;
  // Once fdopen succeeds, the stream owns the descriptor and fclose closes both; only when it
  // fails must fd be closed by itself.
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // The null cipher and password write the private key as unencrypted PEM, so the file's
  // permissions are what keeps it private.
  bool ok = aPrivate ? PEM_write_PrivateKey(file, aKey, nullptr, nullptr, 0, nullptr, nullptr) == 1
                     : PEM_write_PUBKEY(file, aKey) == 1;
  // fflush hands the stream's buffer to the system before fsync puts it on the disk; the other
  // order would sync a file that still lacks bytes. With ok last in each line, the stream is
  // closed even after a failed write, and the rename happens only if every step succeeded.
  ok = std::fflush(file) == 0 && ::fsync(fd) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), aPath.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Why the folder aRelative of the public folder aPublicFolder cannot be made or reached by its names
// alone (VxRefOpenFolderBelow's errno).
std::string FolderRefusal(const std::string& aPublicFolder, const std::string& aRelative) {
  // Copied before any string is built, since an allocation may change errno. Callers must come
  // here directly after the call that failed.
  const int error = errno;
  const std::string folder = (fs::path(aPublicFolder) / aRelative).string();
  // An open with O_NOFOLLOW reports a link as ELOOP, and with O_DIRECTORY added Linux reports it
  // as ENOTDIR, just as it does a plain file. Hence one message covers both.
  if (error == ELOOP || error == ENOTDIR) {
    return "the folder " + folder +
           " is reached through a symbolic link or a file, not through folders of the server's own: a user who "
           "may write the public folder may have put it there";
  }
  return "the folder " + folder + " cannot be made: " + std::strerror(error);
}

// Opens the folder aRelative of the public folder aPublicFolder (both made when missing), none of whose
// parts, the public folder's own name included, is a symbolic link (a user who may write the data
// folder or the public folder may have put one there): its descriptor, or -1 with the reason.
int OpenFolderOfThePublicFolder(const std::string& aPublicFolder, const std::string& aRelative, std::string& aError) {
  ::mkdir(aPublicFolder.c_str(), VX_REF_FOLDER_MODE);
  // The result of mkdir is not looked at: it fails with EEXIST whenever the folder is already
  // there, and a folder that could not be made shows as a failure here.
  const int folder = VxRefOpenFolderBelow(aPublicFolder, aRelative, true);
  if (folder < 0) aError = FolderRefusal(aPublicFolder, aRelative);
  return folder;
}

// For callers that only need the folder to be there and go on by its path: the descriptor is
// closed again at once.
bool FolderOfThePublicFolder(const std::string& aPublicFolder, const std::string& aRelative, std::string& aError) {
  const int folder = OpenFolderOfThePublicFolder(aPublicFolder, aRelative, aError);
  if (folder < 0) return false;
  ::close(folder);
  return true;
}

// A name made of the characters that archive names may hold.
std::string ArchiveStem(const std::string& aName) {
  // Works byte by byte, so a UTF-8 letter of two bytes becomes two underscores, and "my
  // file(1).so" becomes "my_file_1_.so". Different names can give the same stem; the digest part
  // that PublishRelease appends tells different contents apart.
  std::string stem;
  for (const char c : aName) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    stem += plain ? c : '_';
  }
  // With "-", 16 characters of digest, ".7z" and the ".new" used while packing, the longest name
  // has 100 + 1 + 16 + 3 + 4 = 124 bytes, below the usual limit of 255.
  return stem.substr(0, 100);
}

}  // namespace

bool LookAtUpdateKeys(const std::string& aFolder, bool& aBoth, std::string& aError) {
  // The keys are taken by their names alone, as files of the server's own (VxRefOwnFiles.h): a link
  // there (to another key of the machine, say) or another user's key is refused, not signed with.
  aBoth = true;
  for (const auto& [name, what] : {std::pair{VX_REF_SIGNING_KEY_FILE, "the update signing key"},
                                   std::pair{VX_REF_PUBLIC_KEY_FILE, "the update public key"}}) {
    const VxRefFound found = VxRefLookAtOwnEntry(what, (fs::path(aFolder) / name).string(), false, aError);
    // aError already holds the refusal here; only the advice on what to do is added to it.
    if (found == VxRefFound::OtherEntry) {
      aError += ". Put the key file itself there (not a link), or remove both files of the key pair for a new one";
      return false;
    }
    // A missing file makes aBoth false but does not end the loop, so that a wrong entry at the
    // second name is still refused before anyone writes new keys.
    aBoth = aBoth && found == VxRefFound::OwnEntry;
  }
  return true;
}

// Leaves a complete pair alone, so it can run at every start. If one of the two files is missing,
// both are written anew from a fresh key and the remaining one is replaced, because a half cannot
// be matched with a new other half.
bool EnsureUpdateSigningKey(const std::string& aDataFolder, std::string& aError) {
  std::string taken;
  if (VxRefTakeOwnFolder(aDataFolder, VxRefFolderPlace::OutsideTheDataFolder, VxRefWhenMissing::Make,
                         "the folder of the update key", taken, aError) != VxRefFolderTaken::Taken) {
    return false;
  }
  // From here on the path that was judged is used, not the argument, so that the keys are looked
  // for and written in the folder that passed.
  const fs::path folder = taken;
  const fs::path signing = folder / VX_REF_SIGNING_KEY_FILE;
  const fs::path publicKey = folder / VX_REF_PUBLIC_KEY_FILE;
  bool both = false;
  if (!LookAtUpdateKeys(taken, both, aError)) return false;
  if (both) return true;
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (!key) {
    aError = "no Ed25519 key could be made";
    return false;
  }
  // The public key first: a signing key never stands without its public half.
  const bool ok = WritePem(publicKey, 0644, key, false) && WritePem(signing, 0600, key, true);
  EVP_PKEY_free(key);
  // If only the signing key could not be written, the new public key stays behind. The next call
  // then finds the pair incomplete and makes another one.
  if (!ok) {
    aError = "the update key cannot be written in " + folder.string();
    return false;
  }
  print_("Made the update signing key " + signing.string(), "SERVER");
  return true;
}

std::string SignUpdateManifest(const VxJson& aVersionRecord, const std::string& aSigningKeyFile) {
  FILE* file = std::fopen(aSigningKeyFile.c_str(), "rb");
  if (!file) throw std::runtime_error("the signing key " + aSigningKeyFile + " cannot be read");
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  // A file that holds no readable key gives null, which the first test catches before EVP_PKEY_id
  // would use it; EVP_PKEY_free accepts null.
  if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(key);
    throw std::runtime_error("the signing key " + aSigningKeyFile + " is no Ed25519 key");
  }
  // The signature covers this text and not the bytes of the JSON file, so the manifest's
  // indentation can change without a new signature.
  const std::string message = UpdateManifestSignedText(aVersionRecord);
  unsigned char signature[64];
  // Goes in as the room in the buffer and comes back as the length written; an Ed25519 signature
  // always has 64 bytes, which is checked below.
  std::size_t length = sizeof signature;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 does its own hashing, so OpenSSL wants no digest named here and takes the whole
  // message in one EVP_DigestSign call, not in pieces.
  const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                  EVP_DigestSign(ctx, signature, &length, reinterpret_cast<const unsigned char*>(message.data()),
                                 message.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  if (!ok || length != sizeof signature) throw std::runtime_error("signing the manifest failed");
  // Base64 turns each 3 bytes begun into 4 characters: 64 bytes give 4 * 22 = 88, and one more
  // byte is for the NUL that EVP_EncodeBlock appends. The resize below cuts that NUL off.
  std::string text(4 * ((length + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), signature, static_cast<int>(length));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

// The descriptor in aFile stays the caller's and is not closed here. An archive already at
// aArchive is replaced only after the new one is complete.
bool PackSingleFileArchive(const VxFileToPack& aFile, const std::string& aEntryName, const fs::path& aArchive,
                           int aLevel, std::string& aError) {
  aError.clear();
  std::error_code ec;
  // Written to a new file of its own (never through a link of that name) and renamed over the archive.
  const fs::path temp = aArchive.string() + ".new";
  ::unlink(temp.c_str());
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  // Readable by every client's server, written by its owner only, whatever the umask.
  if (out >= 0) ::fchmod(out, 0644);
  if (out < 0) {
    // errno is still that of the open, as fchmod runs only when the open succeeded.
    aError = "the archive " + aArchive.string() + " cannot be written: " + std::strerror(errno);
    return false;
  }
  std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
  // Level 0 stores the bytes as they are (fast, for data that hardly compresses).
  const int clamped = std::clamp(aLevel, 0, 9);
  const std::string level = std::to_string(clamped);
  // The options must be set before the archive is opened for writing. The level is passed only for
  // LZMA2, since stored bytes have none. The open by descriptor leaves closing out to this
  // function.
  bool ok = writer && archive_write_set_format_7zip(writer.get()) == ARCHIVE_OK &&
            archive_write_set_format_option(writer.get(), "7zip", "compression", clamped == 0 ? "store" : "lzma2") ==
                ARCHIVE_OK &&
            (clamped == 0 ||
             archive_write_set_format_option(writer.get(), "7zip", "compression-level", level.c_str()) == ARCHIVE_OK) &&
            archive_write_open_fd(writer.get(), out) == ARCHIVE_OK;
  bool changed = false;
  if (ok) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), aEntryName.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), aFile.mAsOpened.st_size);
    archive_entry_set_mtime(entry.get(), aFile.mAsOpened.st_mtime, 0);
    ok = archive_write_header(writer.get(), entry.get()) == ARCHIVE_OK;
    // The bytes of the descriptor, digested as they are packed: the archive holds exactly what they are.
    VxFileDigest packed(aFile.mDigest != nullptr);
    const auto size = static_cast<std::uint64_t>(aFile.mAsOpened.st_size);
    // Keeps a failed write apart from a stop on purpose: VxRefReadFromTheStart returns true
    // whenever the callback stops it, and false only for a failed read.
    bool written = true;
    const bool read = ok && VxRefReadFromTheStart(aFile.mFd, [&](std::string_view aBlock) {
                        packed.Add(aBlock.data(), aBlock.size());
                        // The file grew past the size in the entry's header. The block is counted
                        // but not written, so with 1000 bytes announced and 1200 seen the sizes
                        // differ below and the file counts as changed.
                        if (packed.Size() > size) return false;
                        written = archive_write_data(writer.get(), aBlock.data(), aBlock.size()) ==
                                  static_cast<la_ssize_t>(aBlock.size());
                        return written;
                      });
    if (ok && !read) aError = "the file " + aFile.mPath + " cannot be read: " + std::strerror(errno);
    // Catches a file that became shorter or longer and, where the caller gave a digest, one
    // rewritten at the same length. Without a digest, as from PackLibraryArchives, the size alone
    // is compared.
    changed = ok && read && written &&
              (packed.Size() != size || (aFile.mDigest && (packed.Size() != aFile.mDigest->Size() ||
                                                           packed.Sha256Text() != aFile.mDigest->Sha256Text())));
    ok = ok && read && written && !changed;
    // Closing writes out the rest of the archive, so its result counts as much as that of the
    // data. It stands before ok so that it also runs after a failure.
    ok = archive_write_close(writer.get()) == ARCHIVE_OK && ok;
  }
  // Tested before the general failure, since ok is false for a changed file too and the reader of
  // the message should learn the real cause. A reason set earlier is kept.
  if (changed && aError.empty()) {
    aError = "the file " + aFile.mPath +
             " changed while it was packed, so that its archive would not hold the bytes that were looked at: "
             "pack it again once nothing writes it";
  } else if (!ok && aError.empty()) {
    aError = "packing " + aFile.mPath + " failed: " +
             (writer && archive_error_string(writer.get()) ? archive_error_string(writer.get()) : "no archive writer");
  }
  // Freed only after its error text was used, and while out is still open, because freeing an
  // archive that was not closed may still write to it.
  writer.reset();
  // On the disk before the rename, so that a crash does not leave the final name on an archive
  // with missing bytes.
  ok = ::fsync(out) == 0 && ok;
  ::close(out);
  if (ok) {
    fs::rename(temp, aArchive, ec);
    if (ec) {
      ok = false;
      aError = "the archive " + aArchive.string() + " cannot be written: " + ec.message();
    }
  }
  // Only the temporary file goes; an earlier archive under the final name stays as it was.
  if (!ok) fs::remove(temp, ec);
  return ok;
}

std::optional<std::string> PublishRelease(const VxReleaseRequest& aRequest, std::string& aError) {
  // The version folder and everything below it by the rule for the folders read (VxRefReadFolders.h),
  // before anything is packed: then nobody but this user and the administrator can put, swap or change
  // a file there while it is published.
  std::string root;
  std::vector<std::string> files;
  switch (VxRefTakeReadFolder(aRequest.mVersionFolder, VxRefReadReach::EverythingBelow, "the version folder", root,
                              aError, &files)) {
    case VxRefFolderTaken::Missing:
      aError = "the version folder " + aRequest.mVersionFolder + " does not exist";
      return std::nullopt;
    case VxRefFolderTaken::Refused:
      // VxRefTakeReadFolder has already put its reason in aError.
      return std::nullopt;
    case VxRefFolderTaken::Taken:
      break;
  }
  if (!IsVersionFolderName(aRequest.mVersion)) {
    aError = "the version text \"" + aRequest.mVersion + "\" cannot name a version folder";
    return std::nullopt;
  }
  if (aRequest.mBuild <= 0) {
    aError = "the build number must be above 0";
    return std::nullopt;
  }
  // All names are checked before the first archive is made, so a name that cannot be published
  // leaves the public folder unchanged.
  for (const std::string& file : files) {
    const fs::path relative = file;
    if (!IsPlainFileName(relative.filename().string()) || !FolderBelow("/", relative.parent_path().string())) {
      aError = "the file " + file + " has no plain name";
      return std::nullopt;
    }
  }

  const fs::path archives = fs::path(aRequest.mPublicFolder) / "update" / "files";
  // Must come before the loop, as PackSingleFileArchive does not make the folder it writes to.
  if (!FolderOfThePublicFolder(aRequest.mPublicFolder, "update/files", aError)) return std::nullopt;
  VxJson entries = VxJson::array();
  // Every file in the order of its path, so that a version always gives the same manifest; each opened
  // once, from its folder's descriptor, by its name alone.
  for (const std::string& file : files) {
    const fs::path relative = file;
    // "lib/libVxTune.so" splits into the name "libVxTune.so" and the folder "lib"; a file at the
    // top has an empty folder, which stands for root itself.
    const std::string name = relative.filename().string();
    const std::string folder = relative.parent_path().string();
    const std::string folderPath = folder.empty() ? root : (fs::path(root) / folder).string();
    const int folderFd = VxRefOpenFolderBelow(root, folder, false);
    if (folderFd < 0) {
      aError = "the folder " + folderPath + " of the version folder cannot be opened: " + std::strerror(errno);
      return std::nullopt;
    }
    const VxRefOwnedFd heldFolder(folderFd);
    VxFileToPack toPack;
    toPack.mPath = (fs::path(root) / relative).string();
    toPack.mFd = VxRefOpenReadFileAt(folderFd, folderPath, name, "the file of the version folder", O_RDONLY,
                                     toPack.mAsOpened, aError);
    if (toPack.mFd < 0) {
      // An empty reason means that nothing is there any more: the file was listed above and has
      // gone since.
      if (aError.empty()) aError = "the file " + toPack.mPath + " cannot be read: " + std::strerror(errno);
      return std::nullopt;
    }
    const VxRefOwnedFd held(toPack.mFd);
    VxFileDigest digest;
    // A first pass for the digest alone, because the archive's name depends on it. Packing reads
    // the same descriptor a second time and compares, so a change between the two passes is
    // noticed.
    if (!VxRefReadFromTheStart(toPack.mFd, [&](std::string_view aBlock) {
          digest.Add(aBlock.data(), aBlock.size());
          return true;
        })) {
      aError = "the file " + toPack.mPath + " cannot be read: " + std::strerror(errno);
      return std::nullopt;
    }
    const std::string sha256 = digest.Sha256Text();
    const std::string archive = ArchiveStem(name) + "-" + sha256.substr(0, 16);
    const fs::path archivePath = archives / (archive + ".7z");
    std::error_code ec;
    toPack.mDigest = &digest;
    // The name carries the digest, so an archive already there is taken as that of the same bytes
    // and not packed again. A different mLevel therefore affects new archives only.
    if (!fs::is_regular_file(archivePath, ec) &&
        !PackSingleFileArchive(toPack, name, archivePath, aRequest.mLevel, aError)) {
      return std::nullopt;
    }
    VxJson entry = VxJson::object();
    entry["subdir"] =
        folder.empty() ? std::string(VX_VERSION_PLACEHOLDER) : std::string(VX_VERSION_PLACEHOLDER) + "/" + folder;
    entry["name"] = name;
    entry["crc"] = digest.CrcText();
    entry["archive"] = archive;
    entry["sha256"] = sha256;
    entry["size"] = digest.Size();
    // Taken from the owner's execute bit. The archive's entry is always 0644, so the manifest is
    // the only place that tells a program from a data file.
    entry["executable"] = (toPack.mAsOpened.st_mode & S_IXUSR) != 0;
    entries.push_back(std::move(entry));
  }

  VxJson record = VxJson::object();
  record["version"] = aRequest.mVersion;
  record["build"] = aRequest.mBuild;
  record["files"] = std::move(entries);
  std::string signature;
  try {
    // Must run before record is moved into the manifest below.
    signature = SignUpdateManifest(record, aRequest.mSigningKeyFile);
  } catch (const std::exception& e) {
    aError = e.what();
    return std::nullopt;
  }
  VxJson manifest = VxJson::object();
  manifest["tuvora"] = std::move(record);
  manifest["signature"] = signature;
  const std::string manifests = "update/manifest";
  const int folder = OpenFolderOfThePublicFolder(aRequest.mPublicFolder, manifests, aError);
  if (folder < 0) return std::nullopt;
  const std::string name = ManifestName(aRequest.mBuild);
  try {
    // A leftover temporary file starts with "." and ends in ".new", so NewestPublishedRelease does
    // not take it for a manifest.
    VxRefReplaceOwnFile(folder, name, "." + name + ".new", JsonIndentedText(manifest) + "\n", 0644,
                        VxRefFolderFlush::AfterTheRename);
  } catch (const std::exception& e) {
    ::close(folder);
    aError = std::string("the manifest cannot be written: ") + e.what();
    return std::nullopt;
  }
  ::close(folder);
  return (fs::path(aRequest.mPublicFolder) / manifests / name).string();
}

std::optional<std::size_t> PackLibraryArchives(const std::string& aLibraryFolder, const std::string& aPublicFolder,
                                               int aLevel, std::string& aError) {
  // The library folder and everything in it as the server takes them (VxRefReadFolders.h), before
  // anything is packed: a file there that may not be read refuses the run, and no archive is made.
  std::string library;
  std::vector<std::string> files;
  switch (VxRefTakeReadFolder(aLibraryFolder, VxRefReadReach::EverythingBelow, "the library folder", library, aError,
                              &files)) {
    case VxRefFolderTaken::Missing:
      aError = "the library folder " + aLibraryFolder + " does not exist";
      return std::nullopt;
    case VxRefFolderTaken::Refused:
      return std::nullopt;
    case VxRefFolderTaken::Taken:
      break;
  }
  const int folder = ::open(library.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    aError = "the library folder " + library + " cannot be opened: " + std::strerror(errno);
    return std::nullopt;
  }
  const VxRefOwnedFd held(folder);
  const fs::path archives = fs::path(aPublicFolder) / "library";
  bool folderMade = false;
  std::size_t packed = 0;
  // The catalogue decides what is packed: other files in the folder are passed over, though they
  // had to meet the folder's rule too.
  for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
    const std::string name(record.mFile);
    // files holds paths below the library folder, so "a.so" does not match a file at "sub/a.so".
    if (std::find(files.begin(), files.end(), name) == files.end()) continue;
    VxFileToPack toPack;
    toPack.mPath = (fs::path(library) / name).string();
    toPack.mFd = VxRefOpenReadFileAt(folder, library, name, "the library file", O_RDONLY, toPack.mAsOpened, aError);
    if (toPack.mFd < 0) {
      if (aError.empty()) aError = "the library file " + toPack.mPath + " cannot be read: " + std::strerror(errno);
      return std::nullopt;
    }
    const VxRefOwnedFd heldFile(toPack.mFd);
    // Kept where its archive was made after the file was last written.
    const fs::path archive = archives / (name + ".7z");
    struct stat made {};
    const struct timespec& written = toPack.mAsOpened.st_mtim;
    // Seconds decide first, nanoseconds only when they are equal. For a file written at 100 s and
    // 500 ns, an archive of 101 s and 0 ns or of exactly the same time is kept, and one of 100 s
    // and 499 ns is made again.
    if (::stat(archive.c_str(), &made) == 0 && S_ISREG(made.st_mode) &&
        (made.st_mtim.tv_sec != written.tv_sec ? made.st_mtim.tv_sec > written.tv_sec
                                               : made.st_mtim.tv_nsec >= written.tv_nsec)) {
      continue;
    }
    // Made only when the first archive is due, so a run that finds everything up to date does not
    // touch the public folder.
    if (!folderMade && !FolderOfThePublicFolder(aPublicFolder, "library", aError)) return std::nullopt;
    folderMade = true;
    // Ends the run at the first failure. Archives finished before it stay, and the next run keeps
    // them by their times.
    if (!PackSingleFileArchive(toPack, name, archive, aLevel, aError)) return std::nullopt;
    ++packed;
  }
  // Counts the archives made in this run; 0 means that nothing needed packing and is a success,
  // unlike an empty result.
  return packed;
}

std::optional<VxPublishedRelease> NewestPublishedRelease(const std::string& aPublicFolder, std::string& aRefusal) {
  aRefusal.clear();
  const std::string manifests = "update/manifest";
  // The folder and the manifests by their names alone (VxRefOwnFiles.h): a link there is refused, never
  // read, and so is a named pipe (which would hold the start for ever).
  const int folder = VxRefOpenFolderBelow(aPublicFolder, manifests, false);
  if (folder < 0) {
    // A missing folder only means that nothing was published yet, so it gives no refusal.
    if (errno != ENOENT) aRefusal = FolderRefusal(aPublicFolder, manifests);
    return std::nullopt;
  }
  const VxRefOwnedFd held(folder);
  const std::string prefix = "vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_";
  std::optional<VxPublishedRelease> newest;
  std::vector<VxRefFolderEntry> entries;
  if (!VxRefListFolder(folder, entries)) return std::nullopt;
  for (const VxRefFolderEntry& entry : entries) {
    const std::string& name = entry.mName;
    // The 5 is the length of ".json"; the size test asks for at least one character between prefix
    // and ending, and keeps the substr calls in range.
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + 5 || name.substr(name.size() - 5) != ".json")
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 5);
    // Eighteen digits reach at most 999999999999999999, which fits in 64 signed bits, so stoll
    // cannot overflow; nineteen could.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::int64_t build = std::stoll(digits);
    const std::string path = (fs::path(aPublicFolder) / manifests / name).string();
    std::string text;
    std::string other;
    uid_t owner = 0;
    if (!VxRefReadOwnFileAt(folder, name, text, other, &owner)) {
      // A wrong kind of entry at a manifest's name ends the whole search, even if a good manifest
      // was already found. Without such a reason the name is just skipped.
      if (!other.empty()) {
        aRefusal = VxRefNotOwnEntry("the update manifest", path, other, false);
        return std::nullopt;
      }
      continue;
    }
    if (!VxRefOwnedByTrustedUser(owner, path)) {
      aRefusal = VxRefOwnedByAnotherUser("the update manifest", path, owner);
      return std::nullopt;
    }
    try {
      const VxJson record = ParseJsonText(text).at("tuvora");
      // The build in the record must equal the one in the name, so a manifest for build 41 copied
      // to the name of build 42 is skipped. A missing field makes at() throw, which skips that one
      // file as well.
      if (!record.at("build").is_number_integer() || record.at("build").get<std::int64_t>() != build ||
          !record.at("version").is_string()) {
        continue;
      }
      // The highest build wins whatever the order of the listing.
      if (!newest || build > newest->mBuild)
        newest = VxPublishedRelease{build, record.at("version").get<std::string>()};
    } catch (const std::exception&) {
      continue;
    }
  }
  return newest;
}

bool AnnounceNewestRelease(const std::string& aPublicFolder, std::int64_t& aBuild, std::string& aVersion,
                           std::string& aError) {
  const auto release = NewestPublishedRelease(aPublicFolder, aError);
  // The reason is tested, not the result, because an empty result also stands for a folder without
  // releases, which is no failure.
  if (!aError.empty()) return false;
  // Never lowers the announced version: with aBuild at 42, a published 42 or 41 changes nothing
  // and still returns true.
  if (!release || release->mBuild <= aBuild) return true;
  aBuild = release->mBuild;
  aVersion = release->mVersion;
  print_("Sign-ins announce the published version " + aVersion + " (build " + std::to_string(aBuild) + ")", "SERVER");
  return true;
}
