// VxRefFileStore: the files of the unsigned downloads (song files, article pictures), below one root
// folder: the server's public folder. Several server processes, on one machine or on several, share
// the files by sharing that folder (a path on a shared file system); nothing of the store is kept in
// a process.
//
// New files (AddUnique) get names that are never used again: a folder of their kind, then
// "<2 hex>/<32 hex>" of random bits. A file is written under a draft name, flushed to disk and given
// its name (which fails rather than replaces a file of that name), and its folder is flushed, before
// AddUnique returns: the caller commits the database row that names it afterwards. A write that fails
// or is repeated therefore never touches another file; what it leaves (a file no row names, a draft of
// a stopped process) is an orphan, which SweepOrphans removes once it is older than any write can take.
//
// Files with a name of their own (Replace: an article's picture) are written whole under a draft
// name and renamed over the old one, so that a download gets the old file or the new one, whole.
//
// The folders below the root are reached part by part by their names alone, and files are written
// only as new files there (VxRefOwnFiles.h): a symbolic link that a user who may write the public
// folder put in place of a folder or a file of the store is never followed, so that the store never
// writes, replaces or removes a file outside it (such a write fails). Each folder is taken only where it
// is the server's user's (or the administrator's) and no other user may write it, and a file is served
// only where it is a regular file of such a user (VxRefOpenOwnFileBelow): the start does not list the
// song files, thousands to a folder, and a file that another user left there while he could write its
// folder is never served (nor is anything written through a folder of his); the log names it once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <sys/stat.h>

class VxRefFileStore {
 public:
  explicit VxRefFileStore(std::string aRoot);
  ~VxRefFileStore();
  VxRefFileStore(const VxRefFileStore&) = delete;
  VxRefFileStore& operator=(const VxRefFileStore&) = delete;
  const std::string& Root() const { return mRoot; }
  // The path of a file of the store by its name (a path relative to the root).
  std::string PathOf(std::string_view aName) const;

  // Stores aBytes as a new file in aFolder (relative to the root): its name. Raises std::system_error.
  std::string AddUnique(const std::string& aFolder, std::span<const std::uint8_t> aBytes) const;
  // Writes the file aName, replacing the one there at once. Raises std::system_error.
  void Replace(const std::string& aName, std::span<const std::uint8_t> aBytes) const;
  // Removes the file aName when it is there.
  void Remove(const std::string& aName) const;
  // Opens the file aName to read it (VxRefOpenOwnFileBelow), with what fstat says of it in aInfo: its
  // descriptor, or -1 when nothing is there or what is there is never served (logged once for each
  // file).
  int OpenToRead(std::string_view aName, struct stat& aInfo) const;

  // Removes the files AddUnique made in aFolder that aNamed does not name (by their name) and the
  // drafts there, of both only those last changed more than aMinAge ago: a younger one may belong to
  // a write whose row is not committed yet. The number removed.
  std::size_t SweepOrphans(const std::string& aFolder, const std::function<bool(const std::string&)>& aNamed,
                           std::chrono::seconds aMinAge) const;

 private:
  std::string mRoot;
  int mRootFd = -1;  // the root, where it was there when the store was made: the downloads read below it
  mutable std::mutex mRefusedLock;
  mutable std::set<std::string> mRefused;  // the files never served, logged once each
};
