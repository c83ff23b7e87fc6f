// The files and folders that the server and the release tool make, read back as their own or rewrite:
// the lock file beside an SQLite database, the keys, the mail drop and the public folder of the data
// folder, and what is written below the last two. Their folders are taken by one rule first
// (VxRefOwnFolders.h): no other user may write them, so nobody else can put anything there once a start
// has taken them. What a user put there while he still could (before a start closed a folder that a
// umask of 002 had opened to him), such as a symbolic link in place of the server's own file or folder,
// leading to a file of the administrator's or of the server's user, or a second name (a hard link) of
// such a file, is refused by what follows. Each is taken by its name alone: never through a symbolic
// link at its name, a file only as a regular file of one name, a folder only as a folder; whatever is
// there instead is refused with words that name its path and what it is. A file is written anew under a
// name of its own and renamed over the old one, which replaces a link at that name rather than what the
// link leads to. The files that a start does not list (the file store's song files, VxRefOwnFolders.h)
// are looked at where they are used: each folder on the way and the file itself as one of this user or
// the administrator that no other user may write (VxRefOpenOwnFileBelow).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

// A descriptor that closes with the object.
struct VxRefOwnedFd {
  explicit VxRefOwnedFd(int aFd) : mFd(aFd) {}
  ~VxRefOwnedFd() { ::close(mFd); }
  VxRefOwnedFd(const VxRefOwnedFd&) = delete;
  VxRefOwnedFd& operator=(const VxRefOwnedFd&) = delete;
  int mFd;
};

// What aEntry (as lstat or fstat gives it) is where the server takes only a regular file of one name
// (aFolder false) or only a folder (aFolder true): "" when it is that; else "a symbolic link", "a
// folder", "a regular file", "a named pipe", "a socket", "a device" or "a file of <n> names (hard
// links)".
std::string VxRefOtherEntry(const struct stat& aEntry, bool aFolder);

// The reason a start refuses what it found at aPath, which it knows as aWhat ("the lock file", "the
// mail-drop folder"), that is aOther (VxRefOtherEntry): "<aWhat> <aPath> is <aOther>, not a file (or
// folder) of the server's own: a user who may write its folder may have put it there".
std::string VxRefNotOwnEntry(const std::string& aWhat, const std::string& aPath, const std::string& aOther,
                             bool aFolder);

// Whether a file or folder of the user aOwner at aPath may be taken as one of the server's own: one of
// this process's user, of the administrator, or of the owner of the folder it lies in (who may replace
// any entry of that folder anyway); never one of another user who may write that folder.
bool VxRefOwnedByTrustedUser(uid_t aOwner, const std::string& aPath);

// The reason a start refuses the file or folder aPath (aWhat, as in VxRefNotOwnEntry) of the user
// aOwner, whom VxRefOwnedByTrustedUser does not trust.
std::string VxRefOwnedByAnotherUser(const std::string& aWhat, const std::string& aPath, uid_t aOwner);

// What a start finds at the name of a file or folder of the server's own, looked at by its name alone
// (VxRefLookAtOwnEntry).
enum class VxRefFound {
  Nothing,     // nothing is there
  OwnEntry,    // a regular file of one name (or a folder) of a trusted user (VxRefOwnedByTrustedUser)
  OtherEntry,  // anything else, or a file or folder of another user
};
// Looks at aPath, where the server takes a regular file of one name (aFolder false) or a folder (aFolder
// true) that it knows as aWhat; for OtherEntry, the refusal is in aRefusal (VxRefNotOwnEntry,
// VxRefOwnedByAnotherUser, why it cannot be looked at, or that others may write it and this user cannot
// take their write: one of the administrator's).
VxRefFound VxRefLookAtOwnEntry(const std::string& aWhat, const std::string& aPath, bool aFolder, std::string& aRefusal);

// Opens the file aPath by its name alone, with aFlags and O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC (made
// with aMode where aFlags hold O_CREAT): the descriptor of a regular file of one name. -1 otherwise,
// with aOther saying what is there instead (VxRefOtherEntry), or with aOther empty and errno set when it
// cannot be opened (ENOENT: there is nothing).
int VxRefOpenOwnFile(const std::string& aPath, int aFlags, mode_t aMode, std::string& aOther);
// The same for the entry aName of the open folder aFolder.
int VxRefOpenOwnFileAt(int aFolder, const std::string& aName, int aFlags, mode_t aMode, std::string& aOther);

// Reads the whole file aPath, opened by VxRefOpenOwnFile; with aOwner (when given) its owner. False with
// aOther set when something else is there, or with aOther empty and errno set when it cannot be read
// (ENOENT: it is missing).
bool VxRefReadOwnFile(const std::string& aPath, std::string& aBytes, std::string& aOther, uid_t* aOwner = nullptr);
// The same for the entry aName of the open folder aFolder.
bool VxRefReadOwnFileAt(int aFolder, const std::string& aName, std::string& aBytes, std::string& aOther,
                        uid_t* aOwner = nullptr);

// The folder aRelative (parts separated by "/") below the folder aRoot, opened part by part by its name
// alone, each part made (with VX_REF_FOLDER_MODE, VxRefOwnFolders.h) when it is missing and aMake holds; aRoot
// itself is opened without following a link at its own name. Each folder on the way, aRoot too, is taken
// only where it is a folder of this user or of the administrator that no other user may write (one of
// another user, or one that others may write, could hold whatever he put there). Its descriptor, or -1
// with errno (ELOOP or ENOTDIR where a part is a symbolic link or no folder, ENOENT where one is missing,
// EINVAL for a part "..", EPERM for a folder of another user or one that others may write).
int VxRefOpenFolderBelow(const std::string& aRoot, std::string_view aRelative, bool aMake);
// The same, with the reason of a refusal in aRefusal (errno EPERM): the folder, its owner and mode.
int VxRefOpenOwnFolderBelow(const std::string& aRoot, std::string_view aRelative, bool aMake, std::string& aRefusal);
// The folder aName of the open folder aFolder, opened as VxRefOpenFolderBelow opens each part.
int VxRefOpenOwnFolderAt(int aFolder, const std::string& aName);

// Opens the file aRelative below the folder aRoot to read it, as the file store serves its files: each
// folder on the way as VxRefOpenFolderBelow takes it, the file by its name alone as a regular file of
// this user or of the administrator; where others may write a file of this user, their write is taken
// first (VxRefTakeOthersWrite, VxRefOwnFolders.h). Its descriptor, or -1 with errno (ENOENT, ENOTDIR or
// EISDIR where no file is there), or with aRefusal set (errno EPERM) for what the store never serves nor
// writes through: a folder or a file of another user, one that others may write and that this user
// cannot close, a link or anything but a regular file.
int VxRefOpenOwnFileBelow(const std::string& aRoot, std::string_view aRelative, std::string& aRefusal);
// The same below the open folder aRoot (at aRootPath, taken by the caller as VxRefNotOwnRoot takes it),
// with what fstat says of the file in aInfo.
int VxRefOpenOwnFileBelow(int aRoot, const std::string& aRootPath, std::string_view aRelative, struct stat& aInfo,
                          std::string& aRefusal);
// Why the open folder aRoot at aRootPath may not be the root of VxRefOpenOwnFileBelow (VxRefOpenFolderBelow's
// rule), or "".
std::string VxRefNotOwnRoot(int aRoot, const std::string& aRootPath);

// Takes the write of others from the file aPath where it is a regular file of this user (reached without
// a link at its name), as a start does for the files of its folders (VxRefTakeOthersWrite): true when
// there is nothing to take (or nothing there, or something else, which the caller looks at), false
// with the reason when it cannot.
bool VxRefCloseOwnFile(const std::string& aPath, std::string& aRefusal);

// The entries of the open folder aFolder (but "." and ".."), each with whether it is a folder (never a
// link to one); false with errno when the folder cannot be read.
struct VxRefFolderEntry {
  std::string mName;
  bool mFolder = false;
};
bool VxRefListFolder(int aFolder, std::vector<VxRefFolderEntry>& aEntries);

// Whether VxRefReplaceOwnFile flushes the folder after the rename, so that the new name is on disk
// before it returns, or leaves that to the system.
enum class VxRefFolderFlush { AfterTheRename, LeftToTheSystem };

// Writes aBytes as the file aName of the open folder aFolder: to the new file aDraftName there (mode
// aMode; a leftover of that name is removed first), flushed and renamed over aName, so that a reader
// finds the old file or the new one, whole, and a link at aName is replaced, never followed; the folder
// is flushed after as aFlush says. Raises std::system_error (the draft is removed).
void VxRefReplaceOwnFile(int aFolder, const std::string& aName, const std::string& aDraftName, std::string_view aBytes,
                         mode_t aMode, VxRefFolderFlush aFlush);
