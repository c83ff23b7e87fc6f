// Unpacking one expected file from a downloaded 7z archive, without trusting the archive: the archive
// must hold exactly one entry, a regular file stored under the expected plain name; anything else
// (absolute paths, "..", folders, links, devices, further entries) is refused before a byte of it is
// written. The file goes into a new private folder (mode 0700) inside the destination folder, so a
// refused or broken archive leaves nothing but that folder, which is removed again. Its size is
// counted while it is written (the archive's own size field is not trusted) and capped at the expected
// size when that is known (else at the largest size allowed), and its CRC-32 and SHA-256 are compared
// with the expected ones when given. The file is one of the program's own folders (VxOwnFiles.h): it
// gets the mode 0644, 0755 for a program, less the umask, never the write of the group or of others.
// The caller renames the file into place; the destination's old file stays untouched until then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Result codes (also those of the download queue).
inline constexpr int VX_FETCH_UNPACK_IO_FAILED = 26189687;  // reading or writing failed (a full disk too)
inline constexpr int VX_FETCH_NOT_7Z = 19366120;            // no valid (or a truncated) 7z archive
inline constexpr int VX_FETCH_FILE_NOT_FOUND = 90010076;    // the archive does not hold the expected file
inline constexpr int VX_FETCH_ARCHIVE_UNSAFE = 83051774;    // it holds other entries, unsafe names, links, or too much
inline constexpr int VX_FETCH_FILE_MISMATCH = 29766045;  // the file's size, CRC-32 or SHA-256 is not the expected one

// Largest file a download may bring.
inline constexpr std::uint64_t VX_FETCH_MAX_FILE_BYTES = 1ull << 30;

struct VxExpectedFile {
  std::string mName;                   // the one entry's path in the archive, a plain file name
  std::optional<std::uint64_t> mSize;  // exact size, when known
  std::string mCrc;                    // 8 upper-case hex digits; empty: not compared
  std::string mSha256;                 // 64 lower-case hex digits; empty: not compared
  bool mExecutable = false;            // a program: mode 0755 instead of 0644 (less the umask)
  std::uint64_t mMaxBytes = VX_FETCH_MAX_FILE_BYTES;
};

struct VxUnpackResult {
  int mCode = 0;
  std::string mDetail;                  // what went wrong, for the log
  std::filesystem::path mWorkFolder;    // the private folder (kept only on success)
  std::filesystem::path mUnpackedFile;  // the file inside it, on success
  std::shared_ptr<void> mFolderLock;    // holds the private folder's lock (shared by the copies)
};

// Unpacks the expected file of aArchive into a new private folder inside aFolder. On success the file
// is complete, flushed to disk and carries its permissions; the caller renames it and then calls
// RemoveUnpackFolder.
VxUnpackResult UnpackExpectedFile(const std::filesystem::path& aArchive, const std::filesystem::path& aFolder,
                                  const VxExpectedFile& aExpected);

// Removes the private folder of a result and what is left in it.
void RemoveUnpackFolder(const VxUnpackResult& aResult);

// What the log says of a write into aFolder that failed with aError: the system's text, and for a
// full disk (or quota) the folder whose disk is full and the room left on it.
std::string WriteFailureText(int aError, const std::filesystem::path& aFolder);
