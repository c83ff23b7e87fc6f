// The folders that the server, the release tool, the seeding tool and a copy of the database keep their
// files in and read them from: the data folder and every folder below it (the public folder, the mail
// drop, ...), the folder of an SQLite database kept elsewhere, and the keys' folder. One rule holds for
// each of them, before anything in it is looked at:
//   - it belongs to the user the program runs as, and no other user may write it (neither its group
//     nor the others);
//   - every folder above it belongs to that user or to the administrator, and no other user may write
//     it either, unless it has the sticky bit (a shared folder such as /tmp, where only the owner of an
//     entry may rename or remove it).
// Then nobody but that user and the administrator can rename, link, make or remove anything in these
// folders or swap them for others: what a start looked at stays as it was while the program runs, so
// the names below them may be opened by their paths (by SQLite too). A user who may write a folder
// could otherwise exchange a file or a folder of the server's with a link of his between a look and an
// open, however each file is looked at.
//
// Below the data folder the rule holds for every file too: each belongs to that user or to the
// administrator, and no other user may write it. The start judges every folder and file first and
// changes nothing while it does: a folder or a file of another user, a folder with the sticky bit,
// and a file of the administrator's that others may write (which the program cannot close) are refused
// with words that name the path, its owner and mode, and what to do; so is what the program's own names
// check finds (VxRefNamesCheck). Only once nothing is refused do the data folder, the folders below it
// and the files there that belong to that user and that others may write (a umask of 002 made them so)
// lose that write, each on its open descriptor, and the log says which it was and its mode. A folder
// is read only after that write is taken from it, so that a folder that another user made in it in the
// moment before is found, and refused. (What another user changes in a folder in the moment between
// its judgement and its closing, while he still may, is refused after the closing; the folders stay
// closed then.) The files among the file store's song files (VX_REF_SONG_FILES_FOLDER) are not judged,
// and the folders there that hold no folder are not even read: the store looks at each of those files
// where it reaches it (VxRefOwnFiles.h) and never serves or writes through one of another user. Outside the data folder, everything else is
// refused, with the same words: a folder outside the data folder that others may write, and a folder
// above that another user may write.
//
// The folders and files that these programs make are made without write for others, whatever the umask
// (VX_REF_FOLDER_MODE).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>

// The mode of every folder that the server and its tools make (the umask may take more away).
inline constexpr mode_t VX_REF_FOLDER_MODE = 0755;
// The write of other users than a file's owner: its group's and the others'.
inline constexpr mode_t VX_REF_OTHERS_WRITE = S_IWGRP | S_IWOTH;

// The folder of the data folder that holds the file store's song files, thousands to a folder: the
// walk of the data folder judges its folders but none of its files, and reads none of the folders there
// that hold no folder (on the file systems whose links count a folder's folders), since the store looks
// at each of those files as it reaches it.
inline constexpr const char* VX_REF_SONG_FILES_FOLDER = "public/community";

// Where a folder lies: the data folder (it and every folder below it are taken, and those that others
// may write lose that write), a folder of its own outside it (the keys', an SQLite database's:
// refused where others may write it), or a folder outside it that the program only reads (the content
// library, a version folder to publish: VxRefReadFolders.h), which may belong to the administrator
// too and is refused where others may write it.
enum class VxRefFolderPlace { DataFolder, OutsideTheDataFolder, ReadOutsideTheDataFolder };

// What to do where the folder is missing: make it (and the folders above it that are missing, with
// VX_REF_FOLDER_MODE), or leave it missing.
enum class VxRefWhenMissing { Make, Leave };

enum class VxRefFolderTaken { Taken, Missing, Refused };

// What a program checks of the names it opens in and beside its folders (VxRefOwnFiles.h), given the
// folder as taken (its path without links): "" or the refusal. VxRefTakeOwnFolder calls it after it
// judged the folders, before it changes anything, and for the data folder once more after it closed
// them, so that a name changed in between is refused too. It only looks.
using VxRefNamesCheck = std::function<std::string(const std::string& aTakenFolder)>;

// Takes the folder aFolder (known as aWhat: "the data folder", "the keys' folder") by the rule above,
// with aCheckNames (when given) before anything is changed. Taken: with its absolute path in aPath,
// without links and "..", by which the program reaches it and what lies below it from now on. Missing
// (with VxRefWhenMissing::Leave): nothing is there (every folder above that is there passed the rule).
// Refused: with the reason in aRefusal.
VxRefFolderTaken VxRefTakeOwnFolder(const std::string& aFolder, VxRefFolderPlace aPlace, VxRefWhenMissing aWhenMissing,
                                    const std::string& aWhat, std::string& aPath, std::string& aRefusal,
                                    const VxRefNamesCheck& aCheckNames);
VxRefFolderTaken VxRefTakeOwnFolder(const std::string& aFolder, VxRefFolderPlace aPlace, VxRefWhenMissing aWhenMissing,
                                    const std::string& aWhat, std::string& aPath, std::string& aRefusal);

// Whether the folder aInfo (as fstat gives it) is one of a data folder whose take is looking at the
// program's names (VxRefNamesCheck, on this thread): one that its closing is about to close, which is
// looked at as it will be once closed (a folder below the data folder that others may write yet).
bool VxRefAboutToBeClosed(const struct stat& aInfo);

// A file or a folder at aPath (as lstat or fstat gives it) as the refusals name it: "/srv/data (owner
// nobody, user id 65534, mode 0755)".
std::string VxRefDescribed(const std::string& aPath, const struct stat& aInfo);
// A user as the refusals name it: "nobody (user id 65534)", or "user id 1234" for one without a name.
std::string VxRefUserNamed(uid_t aUser);

// Why the entry aPath (as lstat or fstat gives it, no folder) may not lie where the server takes only
// files of its own (below the data folder; a file of the store it serves or writes through), or "":
// it belongs to another user than this one and the administrator, or it is a regular file that other
// users may write and that this user cannot close to them (the administrator's). A regular file of this
// user's that others may write sets aOthersMayWrite: the caller takes that write (VxRefTakeOthersWrite).
std::string VxRefNotOwnFile(const std::string& aPath, const struct stat& aInfo, bool& aOthersMayWrite);

// Takes the write of others (the group's and the others') from the file or folder aPath of this user,
// open as aFd (O_PATH descriptors too) and as fstat saw it (aInfo), and says so on the log. False with
// the reason when it cannot.
bool VxRefTakeOthersWrite(int aFd, const std::string& aPath, const struct stat& aInfo, std::string& aRefusal);
