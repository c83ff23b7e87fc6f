#include "VxRefKeptMapping.h"

#include <sqlite3.h>

#include <mutex>

namespace {

constexpr const char* kVfsName = "vx-kept-mapping";

// A file of this VFS: the file of the VFS below, which lives right after it; for the database file,
// the size it had when its mapping was last given up (-1: never).
struct KeptMappingFile {
  sqlite3_file mBase;
  sqlite3_file* mBelow;
  bool mKeepsMapping;
  sqlite3_int64 mSizeAtUnmap;
};

sqlite3_vfs* gBelow = nullptr;

sqlite3_file* Below(sqlite3_file* aFile) { return reinterpret_cast<KeptMappingFile*>(aFile)->mBelow; }

int Close(sqlite3_file* aFile) {
  sqlite3_file* below = Below(aFile);
  const int rc = below->pMethods ? below->pMethods->xClose(below) : SQLITE_OK;
  aFile->pMethods = nullptr;
  return rc;
}
int Read(sqlite3_file* aFile, void* aBuffer, int aAmount, sqlite3_int64 aOffset) {
  return Below(aFile)->pMethods->xRead(Below(aFile), aBuffer, aAmount, aOffset);
}
int Write(sqlite3_file* aFile, const void* aBuffer, int aAmount, sqlite3_int64 aOffset) {
  return Below(aFile)->pMethods->xWrite(Below(aFile), aBuffer, aAmount, aOffset);
}
int Truncate(sqlite3_file* aFile, sqlite3_int64 aSize) {
  return Below(aFile)->pMethods->xTruncate(Below(aFile), aSize);
}
int Sync(sqlite3_file* aFile, int aFlags) { return Below(aFile)->pMethods->xSync(Below(aFile), aFlags); }
int FileSize(sqlite3_file* aFile, sqlite3_int64* aSize) {
  return Below(aFile)->pMethods->xFileSize(Below(aFile), aSize);
}
int Lock(sqlite3_file* aFile, int aLevel) { return Below(aFile)->pMethods->xLock(Below(aFile), aLevel); }
int Unlock(sqlite3_file* aFile, int aLevel) { return Below(aFile)->pMethods->xUnlock(Below(aFile), aLevel); }
int CheckReservedLock(sqlite3_file* aFile, int* aOut) {
  return Below(aFile)->pMethods->xCheckReservedLock(Below(aFile), aOut);
}
int FileControl(sqlite3_file* aFile, int aOp, void* aArg) {
  return Below(aFile)->pMethods->xFileControl(Below(aFile), aOp, aArg);
}
int SectorSize(sqlite3_file* aFile) { return Below(aFile)->pMethods->xSectorSize(Below(aFile)); }
int DeviceCharacteristics(sqlite3_file* aFile) { return Below(aFile)->pMethods->xDeviceCharacteristics(Below(aFile)); }
int ShmMap(sqlite3_file* aFile, int aRegion, int aSize, int aExtend, void volatile** aOut) {
  return Below(aFile)->pMethods->xShmMap(Below(aFile), aRegion, aSize, aExtend, aOut);
}
int ShmLock(sqlite3_file* aFile, int aOffset, int aCount, int aFlags) {
  return Below(aFile)->pMethods->xShmLock(Below(aFile), aOffset, aCount, aFlags);
}
void ShmBarrier(sqlite3_file* aFile) { Below(aFile)->pMethods->xShmBarrier(Below(aFile)); }
int ShmUnmap(sqlite3_file* aFile, int aDelete) { return Below(aFile)->pMethods->xShmUnmap(Below(aFile), aDelete); }
int Fetch(sqlite3_file* aFile, sqlite3_int64 aOffset, int aAmount, void** aOut) {
  return Below(aFile)->pMethods->xFetch(Below(aFile), aOffset, aAmount, aOut);
}
// SQLite gives up the whole mapping (aPage null) whenever the database changed; kept here while the
// file has the size it had the last time, given up (and made anew at the next fetch) otherwise. A page
// given back (aPage set) always goes below.
int Unfetch(sqlite3_file* aFile, sqlite3_int64 aOffset, void* aPage) {
  auto* file = reinterpret_cast<KeptMappingFile*>(aFile);
  if (aPage == nullptr && file->mKeepsMapping) {
    sqlite3_int64 size = -1;
    if (file->mBelow->pMethods->xFileSize(file->mBelow, &size) == SQLITE_OK && size == file->mSizeAtUnmap) {
      return SQLITE_OK;
    }
    file->mSizeAtUnmap = size;
  }
  return file->mBelow->pMethods->xUnfetch(file->mBelow, aOffset, aPage);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename aName, sqlite3_file* aFile, int aFlags, int* aOutFlags) {
  auto* file = reinterpret_cast<KeptMappingFile*>(aFile);
  file->mBase.pMethods = nullptr;
  file->mBelow = reinterpret_cast<sqlite3_file*>(file + 1);
  file->mSizeAtUnmap = -1;
  // Only the database file keeps its mapping; the log and the others pass everything below.
  file->mKeepsMapping = (aFlags & SQLITE_OPEN_MAIN_DB) != 0;
  const int rc = gBelow->xOpen(gBelow, aName, file->mBelow, aFlags, aOutFlags);
  if (rc != SQLITE_OK || !file->mBelow->pMethods) return rc;
  if (file->mBelow->pMethods->iVersion < 3) {
    file->mBelow->pMethods->xClose(file->mBelow);
    return SQLITE_CANTOPEN;
  }
  file->mBase.pMethods = &kMethods;
  return SQLITE_OK;
}

}  // namespace

const char* VxRefKeptMappingVfs() {
  static std::once_flag once;
  std::call_once(once, [] {
    gBelow = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs = *gBelow;
    vfs.pNext = nullptr;
    vfs.zName = kVfsName;
    vfs.szOsFile = static_cast<int>(sizeof(KeptMappingFile)) + gBelow->szOsFile;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 0);
  });
  return kVfsName;
}
