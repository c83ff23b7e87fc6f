// VxSelfUpdate: the self-updater. It builds the folder of a newer version beside the running one from
// the server's update manifest and, once every file of it is in place, makes it the version that the
// launcher starts.
//
// Installation folder (the application folder, the parent of the running version's folder):
//   <version>/...            one folder per installed version, named by its version text
//   current_version.txt      the version to start: its text and one "\n" (the launcher reads line 1)
//   update_public_key.pem    the key that update manifests must be signed with (setting, see below)
//   library/, logs/, ...     files and folders that every version shares
//
// Update manifest (the server's "/update/manifest/vx_manifest_<VX_PLATFORM_WORD>_<build>.json"):
//   {"tuvora": {"version": V, "build": B, "files": [entry, ...]}, "signature": S}
//   entry: {"subdir": folder below the installation folder, "%VERSION%" standing for a version
//           folder's name (entries whose "subdir" begins with it lie in the version's own folder),
//           "name": file name, "crc": CRC-32 as 8 upper-case hex digits, "archive": name of its 7z
//           archive in the server folder "update/files" (without ".7z"), "sha256": 64 lower-case hex
//           digits, "size": bytes, "executable": true for programs (optional, default false)}
//   S: base64 of the Ed25519 signature over UpdateManifestSignedText(the "tuvora" record). Other keys
//   are carried along and not read.
// A manifest is taken only when it is signed by the update key, its version and build are the newest
// ones the server announced at log-in, the build is above the running one, the version text is a plain
// folder name other than the running version's, and every entry is well formed and names a place
// below the installation folder outside the running version's folder (VX_UPDATE_FILE_LIST_INVALID
// otherwise). So nothing is created or copied for a manifest that is not trusted, and the running
// version is never written.
//
// The steps, in order, each only after the one before returned 0:
//   TakeUpdateManifest    (update task, worker thread)  keeps the inputs and checks the manifest
//   MakeNewVersionFolder  (worker thread)               makes sure the new version's folder exists
//   CopyUnchangedFiles    (worker thread)               copies the files whose CRC-32 and SHA-256 are
//                                                       those of the running version's copy; lists the
//                                                       others on DownloadList()
//   the download queue (VxFetchQueue) fetches the listed files into the new version's folders
//   SwitchCurrentVersion  (GUI thread)                  checks every file of the new version (size and
//                                                       SHA-256) and replaces "current_version.txt" at
//                                                       once (temporary file, rename), then reads it back
// A failed step leaves "current_version.txt" as it was: the running version still starts.
//
// Threads: the step text, the current-file text and the progress are read by the GUI thread while the
// worker replaces them; each is guarded by the updater's lock for one access. The other fields are
// written by the worker before its task ends and read afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "VxConstants.h"
#include "VxPersistable.h"
#include "VxSelfUpdatePort.h"

// ---- Result codes ----
inline constexpr int VX_UPDATE_MANIFEST_MISMATCH = 51625530;       // not the newest signed manifest
inline constexpr int VX_UPDATE_FILE_UNREADABLE = 17687385;         // CRC-32 routine: cannot read the file
inline constexpr int VX_UPDATE_FOLDER_NOT_CREATED = 27901172;      // the new version's folder: creation failed
inline constexpr int VX_UPDATE_FOLDER_STILL_MISSING = 28201119;    // ... missing after its creation
inline constexpr int VX_UPDATE_RUNNING_FOLDER_MISSING = 32801092;  // the running version's folder is missing
inline constexpr int VX_UPDATE_NEW_FOLDER_MISSING = 79828661;      // the new version's folder is missing
inline constexpr int VX_UPDATE_INSTALLED_UNREADABLE = 51476190;    // an installed copy cannot be read
inline constexpr int VX_UPDATE_TARGET_FOLDER_FAILED = 26141568;    // a target folder cannot be made
inline constexpr int VX_UPDATE_COPY_MISSING = 80903211;            // a copy failed or is missing
inline constexpr int VX_UPDATE_COPY_UNREADABLE = 21675439;         // a copy cannot be read back
inline constexpr int VX_UPDATE_COPY_DIFFERS = 47625447;            // a copy differs from the manifest
inline constexpr int VX_UPDATE_SWITCH_WRITE_FAILED = 41007093;     // "current_version.txt" not written
inline constexpr int VX_UPDATE_SWITCH_READ_FAILED = 57687899;      // ... cannot be read back
inline constexpr int VX_UPDATE_SWITCH_READ_DIFFERS = 67212783;     // ... reads back another version
inline constexpr int VX_UPDATE_FILE_LIST_INVALID = 64019387;       // the file list or an entry is malformed or unsafe
inline constexpr int VX_UPDATE_MANIFEST_NOT_TAKEN = 38410926;      // a step ran without a taken manifest
inline constexpr int VX_UPDATE_NEW_VERSION_INCOMPLETE = 71590362;  // a file of the new version is missing or differs

// ---- Names and settings ----
inline constexpr std::string_view VX_CURRENT_VERSION_FILE = "current_version.txt";
inline constexpr std::string_view VX_VERSION_PLACEHOLDER = "%VERSION%";
// The update key: a PEM file with the Ed25519 public key; the environment variable names another file.
inline constexpr std::string_view VX_UPDATE_KEY_FILE = "update_public_key.pem";
inline constexpr std::string_view VX_UPDATE_KEY_ENV = "TUVORA_UPDATE_KEY";
// Largest file an update or a library download may bring.
inline constexpr std::uint64_t VX_UPDATE_MAX_FILE_BYTES = 1ull << 30;

// The update key file of an installation folder: TUVORA_UPDATE_KEY when it is set and not empty,
// otherwise the installation folder's "update_public_key.pem".
std::string VxUpdateKeyFile(const std::string& aAppFolder);

// The bytes that a manifest's signature covers: a fixed first line, then the saved JSON text of the
// version record (JsonSavedText: keys in their order, so a parsed record gives the text it was signed as).
std::string UpdateManifestSignedText(const VxJson& aVersionRecord);

// True for a version text that can name a version folder: 1 to 64 characters of A-Z a-z 0-9 "." "_"
// "-", beginning with a letter or digit.
bool IsVersionFolderName(std::string_view aVersion);

// Why a file entry cannot be used (a key missing or of another type, a name that is no plain file
// name, a "subdir" that is no relative folder once "%VERSION%" is replaced, a size past
// VX_UPDATE_MAX_FILE_BYTES), or nothing when it is well formed.
std::optional<std::string> FileEntryProblem(const VxJson& aEntry);

class VxSelfUpdate : public VxPersistable, public VxSelfUpdatePort {
 public:
  VxSelfUpdate();

  // ---- What the update progress popup shows (any thread) ----
  std::string StepText() const override;
  void SetStepText(const std::string& aText) override;
  // The file being handled ("<No operation>" before the first).
  std::string CurrentFileText() const override;
  void SetCurrentFileText(const std::string& aText);
  // Progress of the copy step in percent, 0.0 to 100.0.
  double CopyProgress() const override;

  // The files to download: the manifest's entries that were not copied, in manifest order (a list of
  // dictionaries). A new list replaces it at the start of each CopyUnchangedFiles; a list handed out
  // before keeps its entries. The download queue marks finished entries in it.
  std::shared_ptr<VxJson> DownloadList() const override;

  // CRC-32 of a file, read in blocks of 65536 bytes: (0, 8 upper-case hex digits), or
  // (VX_UPDATE_FILE_UNREADABLE, "") when it cannot be opened or read (missing, a folder).
  static std::pair<int, std::string> ComputeFileCrc32(const std::string& aPath);

  // Keeps the inputs of an update (kept whatever the outcome) and checks the manifest as described
  // above: 0, VX_UPDATE_MANIFEST_MISMATCH or VX_UPDATE_FILE_LIST_INVALID.
  int TakeUpdateManifest(const std::string& aAppFolder, std::int64_t aRunningBuild, const std::string& aRunningVersion,
                         std::int64_t aNewestBuild, const std::string& aNewestVersion,
                         const VxJson& aManifest) override;
  // Makes sure the new version's folder exists (an existing one is used as it is).
  int MakeNewVersionFolder() override;
  // Copies every file of the new version that the running version holds unchanged (same CRC-32 and
  // SHA-256) into the new version's folders and lists every other one for download. Files of shared
  // folders that are unchanged stay where they are. Stops at the first failure; what was done stays.
  int CopyUnchangedFiles() override;
  // Makes the new version the one that starts: every file of the manifest must be in place with its
  // size and SHA-256 (VX_UPDATE_NEW_VERSION_INCOMPLETE otherwise, nothing written).
  int SwitchCurrentVersion() override;

  // ---- The inputs kept by TakeUpdateManifest ----
  const std::string& AppFolder() const override { return mAppFolder; }
  std::int64_t RunningBuild() const { return mRunningBuild; }
  const std::string& RunningVersion() const { return mRunningVersion; }
  std::int64_t GetNewestBuild() const { return mNewestBuild; }
  const std::string& NewestVersion() const override { return mNewestVersion; }
  const VxJson& Manifest() const { return mManifest; }

 private:
  void SetCopyProgress(double aPercent);
  // Checks the signature, the versions and the entries; 0 or the code.
  int CheckManifest() const;

  std::string mAppFolder;
  std::int64_t mRunningBuild = 0;
  std::string mRunningVersion = "0.0.0";
  std::int64_t mNewestBuild = 0;
  std::string mNewestVersion = "0.0.0";
  VxJson mManifest = VxJson::object();
  bool mManifestTaken = false;  // the last TakeUpdateManifest accepted the manifest
  std::shared_ptr<VxJson> mDownloadList = std::make_shared<VxJson>(VxJson::array());

  mutable std::mutex mShownLock;  // guards the three values below
  std::string mStepText = "Standby";
  std::string mCurrentFileText = "<No operation>";
  double mCopyProgress = 0.0;
};
