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
// The data folder and the folders below it that belong to that user and that others may write (a umask
// of 002 made them so) lose that write before anything in them is looked at, and the log says which
// folder it was and its mode. Everything else is refused, with words that name the folder, its owner
// and mode, and what to do: a folder of another user (the administrator's, for a program of another
// user, or any other user's, for one of the administrator), a folder with the sticky bit, a folder
// outside the data folder that others may write, and a folder above that another user may write.
//
// The folders that these programs make are made without write for others, whatever the umask
// (VX_REF_FOLDER_MODE).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// The mode of every folder that the server and its tools make (the umask may take more away).
inline constexpr mode_t VX_REF_FOLDER_MODE = 0755;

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

// Takes the folder aFolder (known as aWhat: "the data folder", "the keys' folder") by the rule above.
// Taken: with its absolute path in aPath, without links and "..", by which the program reaches it and
// what lies below it from now on. Missing (with VxRefWhenMissing::Leave): nothing is there (every
// folder above that is there passed the rule). Refused: with the reason in aRefusal.
VxRefFolderTaken VxRefTakeOwnFolder(const std::string& aFolder, VxRefFolderPlace aPlace, VxRefWhenMissing aWhenMissing,
                                    const std::string& aWhat, std::string& aPath, std::string& aRefusal);

// A folder or file as the refusals name it: "/srv/data (owner nobody, user id 65534, mode 0755)".
std::string VxRefDescribed(const std::string& aPath, const struct stat& aInfo);
// A user as the refusals name him: "nobody (user id 65534)", or "user id 1234" for one without a name.
std::string VxRefUserNamed(uid_t aUser);
