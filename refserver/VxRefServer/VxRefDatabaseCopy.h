// Moving a community from its SQLite file to PostgreSQL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class VxRefDatabase;

// Copies every row of the SQLite file aSource (brought to this server's schema first) into the empty
// PostgreSQL database aTarget (its schema made first): the tables of the schema and those the server
// makes at its start, in one transaction; identity columns go on after the ids copied. The number of
// rows copied, or -1 with the reason in aError (also when aTarget holds any row already, and when a
// running server holds aSource: VxRefDatabaseFileHold). The copy holds aSource alone while it runs; it
// marks it with a copy begun (VxRefMovedDatabaseMark) before it copies, and as copied once the target
// has committed the copy; a copy that fails takes its mark back. A copy cut short (killed) leaves the
// mark of a copy begun and nothing in the target: running it again finishes the move.
std::int64_t VxRefCopyToPostgres(const std::string& aSource, const std::string& aTarget, std::string& aError);

// Looks at the SQLite file aFile and at what SQLite and the hold open beside it (its journal, its
// write-ahead log, its shared memory and the lock file) before anything opens them. The folder of the
// file is taken by the rule of VxRefOwnFolders.h (the server's user's, which no other user may write,
// below folders that no other user may write), so that what is looked at here stays so. A symbolic link
// at the file's name, of the server's user or of the administrator, is followed to the file it leads
// to, whose folder passes the rule too; one of another user (put there before the folder was closed to
// him) is refused. Each name where something is must be a regular file of one name of the server's
// user or of the administrator (VxRefOwnFiles.h): a link, a named pipe (whose open would hold the start
// for ever), a device, a folder, a file of another user or a second name (a hard link) of the database
// is refused with words that say what it is (SQLite names the journal of a database after the name it
// is opened by, so each name of one file would get a journal and a lock file of its own), and so is one
// that other users may write and that this user cannot close to them (the administrator's). True with the
// file's path, without links, in aResolved: the database is opened by that path (and by SQLite without
// following any link); false with the refusal in aError.
bool VxRefLookAtDatabaseFile(const std::string& aFile, std::string& aResolved, std::string& aError);

// The hold of an SQLite file by the processes that use it, kept in a lock file beside it
// ("<file>-servers.lock" after the file's resolved path, so that a symbolic link to it shares it;
// locked with flock, never removed). A server started without --shared holds it alone, for as long as
// it serves the file: one process serves an SQLite file. Servers started with --shared (several
// processes of one data folder, which share their keys and the bound of password hashes) hold it
// together, and a copy holds it alone. So a copy is refused while a server runs on the file, no server
// starts on a file being copied, and a second server starts on a file only when it and every server on
// the file are started with --shared; a process that ends, however it ends, lets go of its hold with
// it. A process that holds it alone writes what it is into the file ("server <pid>" or "copy <pid>"),
// so that a start or a copy that is refused names what holds it (with the process id while that
// process runs). The file and what lies beside it are looked at first (VxRefLookAtDatabaseFile), and
// those of this user that other users may write lose that write before any is opened (VxRefCloseOwnFile:
// SQLite makes the journal files with the database's mode). Only a user who may write the database may
// take its lock (one who cannot write it could neither serve nor copy it): the lock file gives the
// database's owner its read and write where the database lets the owner write it, and nobody else
// anything, and has the database's group; the start of the database's owner brings its permissions to
// that rule. A lock file
// that this user may not open (one left by an earlier version, which made it 0600 for whoever started
// first) is named in the refusal, to be removed once while nothing runs on the database, and so is one
// that cannot be made for want of the folder's write permission. SQLite's own locks of the database
// file are left as they are.
class VxRefDatabaseFileHold {
 public:
  // Serving: a server alone on the file (started without --shared); ServingShared: one of the servers
  // of the file started with --shared; Copying: a copy of the file to PostgreSQL.
  enum class Kind { Serving, ServingShared, Copying };
  VxRefDatabaseFileHold() = default;
  ~VxRefDatabaseFileHold() { Release(); }
  VxRefDatabaseFileHold(const VxRefDatabaseFileHold&) = delete;
  VxRefDatabaseFileHold& operator=(const VxRefDatabaseFileHold&) = delete;

  // Takes the hold of the SQLite file aFile; false with the reason in aError when another process
  // holds it otherwise (naming what holds it), when VxRefLookAtDatabaseFile refuses it, when this user
  // may not write the database, or when the lock file cannot be made or opened.
  bool Take(const std::string& aFile, Kind aKind, std::string& aError);
  void Release();
  // The path by which the database is opened while it is held (VxRefLookAtDatabaseFile's aResolved).
  const std::string& File() const { return mFile; }

 private:
  int mFd = -1;
  bool mAlone = false;  // held alone: the file names this process
  std::string mFile;
};

// The lock file of VxRefDatabaseFileHold for the SQLite file aFile (named after its resolved path).
std::string VxRefDatabaseHoldFile(const std::string& aFile);

// The mark that a copy leaves in the SQLite file it moved (the table moved_to_postgresql: the time of
// the copy, the database it went to, named without a password, and whether the target committed it),
// of the copy begun last; nothing for a file that was never moved. The server does not start on a
// marked file unless it is told to (VxRefServerConfig::mServeMovedDatabase).
struct VxRefMoveMark {
  std::string mWhere;    // a text that names the database and the time
  bool mCopied = false;  // the target committed the copy; else it was begun and may not have finished
                         // (cut short, or marked by an earlier version, whose mark does not tell)
};
std::optional<VxRefMoveMark> VxRefMovedDatabaseMark(VxRefDatabase& aSqlite);
