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

// The hold of an SQLite file by the processes that use it, kept in a lock file beside it
// ("<file>-servers.lock" after the file's resolved path, so that a symbolic link to it shares it;
// locked with flock, never removed): a server holds it shared for as long as it serves the file, a
// copy holds it alone. So a copy is refused while a server runs on the file, and a server does not
// start on a file being copied; a process that ends, however it ends, lets go of its hold with it. The
// lock file is made with the database file's permissions (and by the administrator for the file's
// owner), and opened to read where this user may not write it, so that a start as another user locks
// nobody out. SQLite's own locks of the database file are left as they are.
class VxRefDatabaseFileHold {
 public:
  enum class Kind { Serving, Copying };
  VxRefDatabaseFileHold() = default;
  ~VxRefDatabaseFileHold() { Release(); }
  VxRefDatabaseFileHold(const VxRefDatabaseFileHold&) = delete;
  VxRefDatabaseFileHold& operator=(const VxRefDatabaseFileHold&) = delete;

  // Takes the hold of the SQLite file aFile; false with the reason in aError when another process
  // holds it otherwise (or the lock file cannot be made).
  bool Take(const std::string& aFile, Kind aKind, std::string& aError);
  void Release();

 private:
  int mFd = -1;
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
