// VxRefRelease: what the reference server publishes for the program's downloads, and how it is made.
//
// Below the server's public folder (served as unsigned downloads, VxRefServer.h):
//   update/manifest/vx_manifest_<VX_PLATFORM_WORD>_<build>.json   a signed update manifest
//   update/files/<archive>.7z                                        one file of a version each
//   library/<file>.7z                                                one library file each
// Every archive holds exactly one entry: the file under its plain name. Update archives are named by
// the file's name and the start of its SHA-256, so releases share the archives of unchanged files.
//
// The update key: an Ed25519 key pair in the server's data folder, made on the server's first start
// (update_signing_key.pem, readable by its owner only, and update_public_key.pem). A manifest's
// "signature" is the base64 of the signature over UpdateManifestSignedText(its "tuvora" record)
// (VxSelfUpdate.h); the program checks it with the public key, which the install step copies into the
// installation folder.
//
// The tool tvrelease (tools/) runs these operations; the server itself makes the key and announces the
// newest published release as the newest version at sign-in.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "VxJsonText.h"

class VxFileDigest;

inline constexpr const char* VX_REF_SIGNING_KEY_FILE = "update_signing_key.pem";
inline constexpr const char* VX_REF_PUBLIC_KEY_FILE = "update_public_key.pem";

// Looks at the update key pair in aFolder by its names alone, as files of the server's own: false with
// the refusal (with what to do) where a link or anything but a file of this user's stands at a name;
// aBoth says whether both files are there.
bool LookAtUpdateKeys(const std::string& aFolder, bool& aBoth, std::string& aError);

// Makes the update key pair in the data folder (or the keys' folder) unless its signing key is there;
// the folder is taken by the rule of VxRefOwnFolders.h (made when missing). False with the reason.
bool EnsureUpdateSigningKey(const std::string& aDataFolder, std::string& aError);

// The base64 signature of a manifest's version record with the signing key in a PEM file.
// Raises std::runtime_error when the key cannot be read or used.
std::string SignUpdateManifest(const VxJson& aVersionRecord, const std::string& aSigningKeyFile);

// A file to pack, open: it is read from its start by its descriptor alone, never by its path again, so
// that what is packed is the file that was looked at (VxRefReadFolders.h).
struct VxFileToPack {
  int mFd = -1;
  struct stat mAsOpened {};               // what fstat said of it (its size and time go into the archive)
  std::string mPath;                      // for the words only
  const VxFileDigest* mDigest = nullptr;  // when given: the bytes packed must have its SHA-256 and size
};

// Packs one file into a 7z archive that holds it as its only entry, under aEntryName (written to a
// temporary file and renamed) in the archive's folder, which must be there. aLevel: the LZMA2
// compression level 1 to 9, or 0 for the bytes stored as they are. False with the reason, and nothing
// written, also where the file changed while it was packed (its bytes are no longer the size fstat
// said, or not those of aFile.mDigest).
bool PackSingleFileArchive(const VxFileToPack& aFile, const std::string& aEntryName,
                           const std::filesystem::path& aArchive, int aLevel, std::string& aError);

struct VxReleaseRequest {
  std::string mVersionFolder;   // an installed version folder: every file below it is published
  std::string mVersion;         // the version text (the new folder's name)
  std::int64_t mBuild = 0;      // the build number, above every build that should update to it
  std::string mPublicFolder;    // the server's public folder
  std::string mSigningKeyFile;  // the update signing key
  int mLevel = 6;
};

// Publishes a version: packs each file of the version folder into update/files (archives already there
// are kept) and writes the signed manifest of the build. The version folder and everything in it are
// taken by the rule of VxRefReadFolders.h (a link, another user's file, a folder that others may write
// are refused before anything is packed), and each file is opened once: its digest in the manifest and
// its archive come from that one descriptor. Returns the manifest's path, or nothing with the reason.
std::optional<std::string> PublishRelease(const VxReleaseRequest& aRequest, std::string& aError);

// Packs every library catalogue file present in the library folder into library/<file>.7z of the
// public folder, unless its archive is newer than the file. The library folder and everything in it
// are taken by the rule of VxRefReadFolders.h, as the server takes them: what may not be read (a link,
// another user's file, one that others may write) refuses the whole run before anything is packed, and
// each file is packed from the descriptor it was opened as. The number of archives made, or nothing
// with the reason.
std::optional<std::size_t> PackLibraryArchives(const std::string& aLibraryFolder, const std::string& aPublicFolder,
                                               int aLevel, std::string& aError);

// The newest release published in the public folder: the manifest of this platform with the highest
// build whose record holds that build and a version text. Nothing when there is none, or when what lies
// at update/manifest or at a manifest's name is not a folder or a file of the server's own (a symbolic
// link, a named pipe, another user's file: VxRefOwnFiles.h), which is never read: then with the reason
// in aRefusal.
struct VxPublishedRelease {
  std::int64_t mBuild = 0;
  std::string mVersion;
};
std::optional<VxPublishedRelease> NewestPublishedRelease(const std::string& aPublicFolder, std::string& aRefusal);

// Raises the newest version that sign-ins announce to the newest published release, if that is newer.
// False with NewestPublishedRelease's refusal.
bool AnnounceNewestRelease(const std::string& aPublicFolder, std::int64_t& aBuild, std::string& aVersion,
                           std::string& aError);
