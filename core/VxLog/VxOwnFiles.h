// The files and folders that the program makes in its own folders (the install folder and its data
// folder: settings, caches, logs, the library, the version folders): never with the write of the
// group or of others, whatever the umask. A member of the user's group (a umask of 002 lets the group
// write what the user makes) could otherwise change the settings and caches the program reads back, or
// replace what lies in a folder. The user's own documents (albums, exports) are made as the umask says.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <system_error>

// The bits a file and a folder of the program's own folders are made with (less the umask).
inline constexpr mode_t VX_OWN_FILE_MODE = 0644;
inline constexpr mode_t VX_OWN_FOLDER_MODE = 0755;
// The write of the group and of others.
inline constexpr mode_t VX_OTHERS_WRITE = 0022;

// Makes aFolder and the folders above it that are missing, each with VX_OWN_FOLDER_MODE (less the
// umask). True when aFolder is a folder afterwards; false, with aError saying why, otherwise. Folders
// that exist already are left as they are.
bool VxMakeOwnFolders(const std::filesystem::path& aFolder, std::error_code& aError);

// Opens a file of the program's own folders with aFlags (O_WRONLY and O_APPEND or O_TRUNC, say; O_CREAT
// and O_CLOEXEC are added): a missing one is made with VX_OWN_FILE_MODE (less the umask), and one that
// the group or others may write (left so by an earlier version) loses that write. The descriptor, or -1
// with errno set.
int VxOpenOwnFile(const std::filesystem::path& aPath, int aFlags);
