// Reading a file's whole content, and replacing it without ever leaving it half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole content of the regular file at aPath; false when it is missing, not a regular file
// or cannot be read to its end.
[[nodiscard]] bool ReadWholeFile(const std::filesystem::path& aPath, std::vector<std::uint8_t>& aBytes);
[[nodiscard]] bool ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes);

// Who may write a file that is replaced: whom the umask lets (the user's own documents, albums and
// exports), or the user alone (a file of the program's own folders, VxOwnFiles.h).
enum class VxFileWriters { AsTheUmaskLets, OwnerOnly };

// The new content of a file, written to a temporary file beside it that replaces the file only when
// it is complete.
//
// The temporary file is named ".<file name>.tmp-<eight letters or digits>" and made with the mode any
// new file gets (0666 less the umask, default ACLs of the folder applied), or with the permission bits
// of the file it replaces; for VxFileWriters::OwnerOnly with VX_OWN_FILE_MODE (less the umask), or the
// bits of the file it replaces without the write of the group and of others. It stays locked (flock)
// for as long as it is open, so that RemoveStaleTemporaryFiles never takes it for the leftover of an
// interrupted save. Dropped without Commit, it is removed. A link at the target is followed and its
// target replaced.
class VxReplacingFile {
 public:
  // Raises std::system_error when the temporary file cannot be made (the folder must exist).
  explicit VxReplacingFile(const std::string& aTarget, VxFileWriters aWriters = VxFileWriters::AsTheUmaskLets);
  ~VxReplacingFile();
  VxReplacingFile(const VxReplacingFile&) = delete;
  VxReplacingFile& operator=(const VxReplacingFile&) = delete;

  // The temporary file (another writer may open and fill it by name) and its descriptor.
  const std::string& Path() const { return mPath; }
  int Descriptor() const { return mFd; }
  // Appends aBytes. Raises std::system_error.
  void Write(std::string_view aBytes);
  // Flushes the file to disk and renames it over the target. Raises std::system_error (the target
  // keeps its previous content, the temporary file is removed when this object goes).
  void Commit();

 private:
  std::filesystem::path mTarget;
  std::filesystem::path mFolder;
  std::string mPath;
  int mFd = -1;
  bool mCommitted = false;
};

// Writes aBytes to the file at aPath, creating it or replacing its content through VxReplacingFile (with
// aWriters), so the target holds either its previous bytes or all of the new ones, and then removes the
// stale temporary files of the folder (RemoveStaleTemporaryFiles). The folder must exist.
// Raises std::system_error (nothing changed, temporary file removed) when any step fails.
void WriteFileReplacing(const std::string& aPath, std::string_view aBytes,
                        VxFileWriters aWriters = VxFileWriters::AsTheUmaskLets);

// Removes the temporary files that interrupted replacements left in aFolder: regular files named as
// VxReplacingFile names them, owned by this user and locked by no writer. Files of other programs,
// files of other users and the temporary files of saves still running stay. Returns how many were
// removed; never raises.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& aFolder);

// The names the download queue gives its temporary files in a destination folder: the archive being
// fetched ("temp_<archive>.7z") and the private folder it is unpacked into (".unpack-" and six letters
// or digits). Each stays locked (flock) while a download uses it.
inline constexpr std::string_view VX_DOWNLOAD_ARCHIVE_PREFIX = "temp_";
inline constexpr std::string_view VX_DOWNLOAD_ARCHIVE_SUFFIX = ".7z";
inline constexpr std::string_view VX_UNPACK_FOLDER_PREFIX = ".unpack-";

// Removes what interrupted downloads left in aFolder: temporary archives and unpack folders (with what
// is in them), owned by this user and locked by no download. Returns how many were removed; never
// raises.
std::size_t RemoveStaleDownloadFiles(const std::filesystem::path& aFolder);
