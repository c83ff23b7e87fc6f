// The folders and files outside the data folder that the server and its tools read: the content
// library (--library of the server, of the seeding tool and of "tvrelease library"), the installed
// version folder that "tvrelease publish" packs, the news file that the server imports and the
// pictures beside it, the certificate and key of HTTPS; and the file that the server appends a copy of
// its mail notices to (--mail-notices). What is read there is published to every client (the archives
// of the library and of a release, the pictures of the news), signed (a release's manifest) or trusted
// (the certificate and key), so it must be what their owner put there. One rule holds for them:
//   - the folder belongs to the user the program runs as or to the administrator, and no other user may
//     write it (neither its group nor the others); every folder above it is as VxRefOwnFolders.h takes
//     the folders above the data folder (a shared folder with the sticky bit, such as /tmp, may lie
//     above it);
//   - with VxRefReadReach::EverythingBelow (the library, whose files the server and the seeding tool
//     read by their paths while they run; a version folder), every folder below it as well, and every
//     file below it as the next point says;
//   - a file is read only as a regular file of one name of that user or of the administrator that no
//     other user may write, opened once by its name alone from its folder's descriptor (never through a
//     link), and whatever the program takes of it (its digest, its archive, its bytes) comes from that
//     one descriptor.
// Then no other user can put, swap or change anything there while the program reads it. Nothing there
// is changed: whatever does not pass is refused, with words that name its path, its owner and mode, and
// what to do.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"

// How much of a folder read the rule takes: the folder alone (the folders of a news file or a
// certificate, which hold other files too), or the folder and everything below it.
enum class VxRefReadReach { TheFolderAlone, EverythingBelow };

// Takes the folder aFolder that the program reads (known as aWhat: "the library folder") by the rule
// above. Taken: with its absolute path without links and ".." in aPath, and with EverythingBelow the
// files below it (their paths below it, such as "lib/libVxTune.so", in name order) in *aFiles when
// given. Missing: nothing is there (every folder above that is there passed the rule). Refused: with
// the reason in aRefusal.
VxRefFolderTaken VxRefTakeReadFolder(const std::string& aFolder, VxRefReadReach aReach, const std::string& aWhat,
                                     std::string& aPath, std::string& aRefusal,
                                     std::vector<std::string>* aFiles = nullptr);

// The refusal of the folder aFolder that the program reads (aWhat, with everything below it) where it
// lies outside the data folder aData (as taken), or "": what a program judges of it with the data
// folder's names (VxRefNamesCheck), before anything is changed there, so that a start refused for it
// leaves the data folder as it found it. A folder inside the data folder is judged with the data folder
// (and taken by the rule above once the data folder is closed). Changes nothing.
std::string VxRefJudgeReadFolderOutside(const std::string& aFolder, const std::string& aData, const std::string& aWhat);

// Opens the file aName of the open folder aFolder (at aFolderPath, taken by VxRefTakeReadFolder) by the
// rule, with aFlags: O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT for the file appended to (made 0600
// where it is missing). Its descriptor, with what fstat says of it in aInfo; -1 with aRefusal empty and
// errno ENOENT where nothing is there (without O_CREAT); -1 with the reason in aRefusal for anything
// else (a symbolic link, a folder, a named pipe, a device, a file of several names, another user's
// file, one that others may write), which is never opened.
int VxRefOpenReadFileAt(int aFolder, const std::string& aFolderPath, const std::string& aName, const std::string& aWhat,
                        int aFlags, struct stat& aInfo, std::string& aRefusal);

// The same for the file aFile, whose folder is taken first (VxRefReadReach::TheFolderAlone): -1 with
// aRefusal empty and errno ENOENT where that folder is missing too.
int VxRefOpenReadFile(const std::string& aFile, const std::string& aWhat, int aFlags, struct stat& aInfo,
                      std::string& aRefusal);

// Hands the bytes of the open file aFd from its start to its end to aTake, block by block, by that
// descriptor alone; aTake returns false to stop. True once every byte was handed over or aTake stopped;
// false with errno where a read failed.
bool VxRefReadFromTheStart(int aFd, const std::function<bool(std::string_view)>& aTake);

// Reads the whole file aName of the open folder aFolder (as for VxRefOpenReadFileAt) by the rule:
// false with the reason in aRefusal, or with aRefusal empty and errno ENOENT where nothing is there.
bool VxRefReadWholeReadFileAt(int aFolder, const std::string& aFolderPath, const std::string& aName,
                              const std::string& aWhat, std::string& aBytes, std::string& aRefusal);
// The same for the file aFile (as for VxRefOpenReadFile), but with a reason in aRefusal where nothing
// is there too.
bool VxRefReadWholeReadFile(const std::string& aFile, const std::string& aWhat, std::string& aBytes,
                            std::string& aRefusal);
