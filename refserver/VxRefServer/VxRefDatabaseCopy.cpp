#include "VxRefDatabaseCopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "VxRefAccounts.h"
#include "VxRefDatabase.h"
#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"

namespace {

// The table of the marks of a moved file, one row per copy begun (the time, the target, and the time
// the target committed the copy: NULL until it did); it is never copied. The table of earlier versions
// has no column "copied": they wrote their row before the copy as well, so a row of theirs cannot tell
// a copy that finished from one that was cut.
constexpr const char* kMovedMarkTable = "moved_to_postgresql";
constexpr const char* kCopiedColumn = "copied";
// Symbolic links followed from the database's name to its file.
constexpr int kMostDatabaseLinks = 8;

bool MarkTableHasCopiedColumn(VxRefConnection& aSqlite) {
  VxRefStatement column(aSqlite,
                        std::string("SELECT 1 FROM pragma_table_info('") + kMovedMarkTable + "') WHERE name = ?1");
  return column.Bind(1, kCopiedColumn).Step();
}

// A PostgreSQL address as the mark names it: its database, user, host and port, never its password.
std::string NamedWithoutPassword(const std::string& aUrl) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(aUrl.c_str(), &error);
  PQfreemem(error);
  if (!options) return "a PostgreSQL database";
  std::string database, user, host, port;
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    if (!option->val) continue;
    const std::string_view keyword = option->keyword;
    if (keyword == "dbname") database = option->val;
    if (keyword == "user") user = option->val;
    if (keyword == "host") host = option->val;
    if (keyword == "port") port = option->val;
  }
  PQconninfoFree(options);
  std::string named = "the database " + (database.empty() ? std::string("of the user") : database);
  if (!user.empty()) named += " of " + user;
  named += host.empty() ? " on this machine" : " on " + host;
  if (!port.empty()) named += " port " + port;
  return named;
}

// The mark of a copy begun: its row.
std::int64_t MarkCopyBegun(VxRefDatabase& aSource, const std::string& aTarget) {
  const VxRefWriteTurn turn = aSource.Lock();
  aSource.Exec(std::string("CREATE TABLE IF NOT EXISTS ") + kMovedMarkTable +
               " (time INTEGER NOT NULL, target TEXT NOT NULL, " + kCopiedColumn + " INTEGER)");
  if (!MarkTableHasCopiedColumn(aSource)) {
    aSource.Exec(std::string("ALTER TABLE ") + kMovedMarkTable + " ADD COLUMN " + kCopiedColumn + " INTEGER");
  }
  VxRefStatement mark(
      aSource, std::string("INSERT INTO ") + kMovedMarkTable + " (time, target) VALUES (?1, ?2) RETURNING rowid");
  mark.Bind(1, aSource.NowSeconds()).Bind(2, NamedWithoutPassword(aTarget));
  return VxRefInsertedId(mark);
}

// The copy of aMark is committed in the target.
void MarkCopied(VxRefDatabase& aSource, std::int64_t aMark) {
  const VxRefWriteTurn turn = aSource.Lock();
  VxRefStatement(aSource, std::string("UPDATE ") + kMovedMarkTable + " SET " + kCopiedColumn + " = ?1 WHERE rowid = ?2")
      .Bind(1, aSource.NowSeconds())
      .Bind(2, aMark)
      .Run();
}

// A copy that failed takes its mark back (the marks of earlier copies stay).
void TakeMarkBack(VxRefDatabase& aSource, std::int64_t aMark) {
  const VxRefWriteTurn turn = aSource.Lock();
  VxRefStatement(aSource, std::string("DELETE FROM ") + kMovedMarkTable + " WHERE rowid = ?1").Bind(1, aMark).Run();
}

struct Table {
  std::string mName;
  std::string mCreate;                // SQLite's text of the table
  std::vector<std::string> mIndexes;  // and of its indexes
  std::vector<std::string> mColumns;  // stored ones (no computed column)
};

std::vector<Table> TablesOf(VxRefDatabase& aSource) {
  std::vector<Table> tables;
  {
    VxRefStatement all(aSource,
                       "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "AND name <> ?1 ORDER BY rowid");
    all.Bind(1, kMovedMarkTable);
    while (all.Step()) tables.push_back({all.Text(0), all.Text(1), {}, {}});
  }
  for (Table& table : tables) {
    VxRefStatement indexes(aSource,
                           "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql "
                           "IS NOT NULL");
    indexes.Bind(1, table.mName);
    while (indexes.Step()) table.mIndexes.push_back(indexes.Text(0));
    // Hidden columns (computed ones) are made by the target itself.
    VxRefStatement columns(aSource, "SELECT name FROM pragma_table_xinfo(?1) WHERE hidden = 0 ORDER BY cid");
    columns.Bind(1, table.mName);
    while (columns.Step()) table.mColumns.push_back(columns.Text(0));
  }
  return tables;
}

bool TargetHas(VxRefDatabase& aTarget, const std::string& aTable) {
  VxRefStatement found(aTarget,
                       "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
                       "table_name = ?1");
  found.Bind(1, aTable);
  return found.Step();
}

std::string IfNotExists(std::string aCreate, const char* aWhat) {
  const std::string plain = std::string("CREATE ") + aWhat + " ";
  if (aCreate.starts_with(plain) && !aCreate.starts_with(plain + "IF NOT EXISTS")) {
    aCreate.insert(plain.size(), "IF NOT EXISTS ");
  }
  return aCreate;
}

// Rows of aTable from the source into the target: each value bound as SQLite stored it.
std::int64_t CopyRows(VxRefDatabase& aSource, VxRefDatabase& aTarget, const Table& aTable) {
  std::string names;
  std::string values;
  for (std::size_t i = 0; i < aTable.mColumns.size(); ++i) {
    names += (i ? ", " : "") + aTable.mColumns[i];
    values += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  const std::string select = "SELECT " + names + " FROM " + aTable.mName;
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(aSource.Handle(), select.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
    throw VxRefDatabaseError(std::string("the table cannot be read: ") + sqlite3_errmsg(aSource.Handle()));
  }
  std::int64_t copied = 0;
  try {
    VxRefStatement insert(aTarget, "INSERT INTO " + aTable.mName + " (" + names + ") VALUES (" + values + ")");
    while (sqlite3_step(rows) == SQLITE_ROW) {
      insert.Reset();
      for (int c = 0; c < static_cast<int>(aTable.mColumns.size()); ++c) {
        switch (sqlite3_column_type(rows, c)) {
          case SQLITE_INTEGER:
            insert.Bind(c + 1, static_cast<std::int64_t>(sqlite3_column_int64(rows, c)));
            break;
          case SQLITE_NULL:
            insert.BindNull(c + 1);
            break;
          case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(rows, c));
            insert.BindBlob(c + 1, std::vector<unsigned char>(bytes, bytes + sqlite3_column_bytes(rows, c)));
            break;
          }
          default:
            insert.Bind(c + 1, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)),
                                                static_cast<std::size_t>(sqlite3_column_bytes(rows, c))));
        }
      }
      insert.Run();
      ++copied;
    }
  } catch (...) {
    sqlite3_finalize(rows);
    throw;
  }
  sqlite3_finalize(rows);
  return copied;
}

}  // namespace

std::int64_t VxRefCopyToPostgres(const std::string& aSource, const std::string& aTarget, std::string& aError) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aSource, ec)) {
    aError = "there is no database file " + aSource;
    return -1;
  }
  if (!VxRefIsPostgresLocation(aTarget)) {
    aError = "the copy goes to a PostgreSQL database (postgresql://...)";
    return -1;
  }
  VxRefDatabaseFileHold hold;
  if (!hold.Take(aSource, VxRefDatabaseFileHold::Kind::Copying, aError)) return -1;
  VxRefDatabase source;
  VxRefDatabase target;
  if (!source.Open(hold.File(), aError, &VxRefAccounts::UpgradeSchema) ||
      !target.Open(aTarget, aError, &VxRefAccounts::UpgradeSchema)) {
    return -1;
  }
  // Marked before the copy begins: a stop in between leaves a file that refuses to be served (the copy
  // may not have finished) rather than one served beside its copy; marked as copied once the target
  // committed it.
  std::int64_t mark = 0;  // while the copy may still fail
  try {
    mark = MarkCopyBegun(source, aTarget);
    const std::vector<Table> tables = TablesOf(source);
    const std::int64_t copied = target.Write([&](VxRefTransaction& aTransaction) -> std::int64_t {
      for (const Table& table : tables) {
        if (!TargetHas(target, table.mName)) target.Exec(IfNotExists(table.mCreate, "TABLE"));
        for (const std::string& index : table.mIndexes) target.Exec(IfNotExists(index, "INDEX"));
        // The counters of a new schema start at 0; the copy's take their place.
        if (table.mName == "id_counters") target.Exec("DELETE FROM id_counters");
        VxRefStatement rows(target, "SELECT COUNT(*) FROM " + table.mName);
        if (rows.Step() && rows.Int(0) > 0) {
          aError = "the database to copy into is not empty: the table " + table.mName + " holds rows";
          return -1;
        }
      }
      std::int64_t copied = 0;
      for (const Table& table : tables) {
        copied += CopyRows(source, target, table);
        // An identity column gives the next id after the ids copied.
        if (std::find(table.mColumns.begin(), table.mColumns.end(), "id") == table.mColumns.end()) continue;
        VxRefStatement identity(target, "SELECT pg_get_serial_sequence(?1, 'id')");
        identity.Bind(1, table.mName);
        if (identity.Step() && !identity.IsNull(0)) {
          const std::string sequence = identity.Text(0);
          VxRefStatement next(
              target, "SELECT setval(?1::regclass, COALESCE((SELECT MAX(id) FROM " + table.mName + "), 0) + 1, false)");
          next.Bind(1, sequence).Run();
        }
      }
      aTransaction.Commit();
      return copied;
    });
    if (copied < 0) {
      TakeMarkBack(source, std::exchange(mark, 0));
      return -1;
    }
    try {
      MarkCopied(source, std::exchange(mark, 0));
    } catch (const VxRefDatabaseError& e) {
      aError = std::string("every row was copied, but the file cannot be marked as copied (") + e.what() +
               "): a start on it says that the copy may not have finished";
      return -1;
    }
    // The planner's statistics of the rows copied: without them it takes the lists' plans for tables
    // of a few rows until the database's own analysis comes round.
    target.Exec("ANALYZE");
    return copied;
  } catch (const VxRefDatabaseError& e) {
    aError = std::string("the copy failed: ") + e.what();
    try {
      if (mark > 0) TakeMarkBack(source, mark);
    } catch (const VxRefDatabaseError&) {
      aError += " (and the file keeps the mark of a move)";
    }
    return -1;
  }
}

std::string VxRefDatabaseHoldFile(const std::string& aFile) {
  // Beside the file the name leads to: every name of one file (a symbolic link, a relative path) has
  // the same lock file.
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(aFile, ec);
  return (ec ? aFile : resolved.string()) + "-servers.lock";
}

namespace {

// The permissions of the lock file of a database with aDatabase's: its owner's read and write where
// the database lets its owner write it, and nothing for the group and the others, whatever the
// database gives them (a start takes the write of others from the database, VxRefCloseOwnFile): so the
// lock file gives nobody more than the database does, and a user who may only read the database cannot
// open it, let alone lock it.
mode_t LockFileMode(mode_t aDatabase) { return (aDatabase & S_IWUSR) != 0 ? aDatabase & (S_IRUSR | S_IWUSR) : 0; }

// The refusal of a start or a copy that found aOther at the lock file aLockFile (VxRefOtherEntry).
std::string LockFileRefusal(const std::string& aLockFile, const std::string& aOther) {
  return VxRefNotOwnEntry("the lock file", aLockFile, aOther, false) +
         ". Remove it while no server and no copy runs on the database, and the next start makes it anew";
}

// This user's own lock file aLockFile, which it may not open to write, brought to the permissions aMode
// through a descriptor of its name alone, then opened again; -1 with errno, or with aOther saying what
// the name is instead.
int OpenOwnUnwritableLockFile(const std::string& aLockFile, mode_t aMode, std::string& aOther) {
  const int name = ::open(aLockFile.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (name < 0) return -1;
  struct stat lock {};
  const bool own = ::fstat(name, &lock) == 0 && lock.st_uid == ::geteuid();
  aOther = own ? VxRefOtherEntry(lock, false) : "";
  const bool changed = own && aOther.empty() && ::chmod(("/proc/self/fd/" + std::to_string(name)).c_str(), aMode) == 0;
  ::close(name);
  if (!changed) {
    errno = EACCES;
    return -1;
  }
  return VxRefOpenOwnFile(aLockFile, O_RDWR, 0, aOther);
}

// Opens the lock file aLockFile of the database file aFile by its name alone (VxRefOpenOwnFile: never
// through a symbolic link, and only a regular file of one name), made when it is missing, with the
// permissions of LockFileMode (without the umask) and the database's group, so that the user who may
// write the database may open its lock file. Its permissions and group are changed only where this
// start made it or where it belongs to the database's owner: so the owner's start brings one made before
// with other permissions (an earlier version gave it the database's) to the rule, also where they kept
// the owner from opening it. Opened to write, and to read where the database lets this user read it as
// well. -1 with the refusal in aError.
int OpenLockFile(const std::string& aLockFile, const std::string& aFile, std::string& aError) {
  struct stat database {};
  const bool known = ::stat(aFile.c_str(), &database) == 0;
  const mode_t mode = known ? LockFileMode(database.st_mode) : 0600;
  // A database that this start makes is this user's.
  const uid_t databaseOwner = known ? database.st_uid : ::geteuid();
  const auto bringToRule = [&](int aFd) {
    struct stat lock {};
    if (::fstat(aFd, &lock) != 0) return;
    if ((lock.st_mode & 07777) != mode) ::fchmod(aFd, mode);
    if (known && lock.st_gid != database.st_gid) {
      [[maybe_unused]] const int given = ::fchown(aFd, static_cast<uid_t>(-1), database.st_gid);
    }
  };
  std::string other;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = VxRefOpenOwnFile(aLockFile, O_RDWR | O_CREAT | O_EXCL, mode, other);
    if (fd >= 0) {
      bringToRule(fd);
      return fd;
    }
    if (!other.empty()) {
      aError = LockFileRefusal(aLockFile, other);
      return -1;
    }
    if (errno != EEXIST) {
      const int error = errno;
      aError =
          "the lock file " + aLockFile + " cannot be made: " +
          (error == EACCES ? "this user may not write the folder " +
                                 std::filesystem::path(aLockFile).parent_path().string() + " (" + std::strerror(error) +
                                 "), where the server makes the lock file and SQLite the journal of the database"
                           : std::string(std::strerror(error)));
      return -1;
    }
    fd = VxRefOpenOwnFile(aLockFile, O_RDWR, 0, other);
    if (fd < 0 && other.empty() && errno == EACCES) fd = VxRefOpenOwnFile(aLockFile, O_WRONLY, 0, other);
    if (fd < 0 && other.empty() && errno == EACCES && databaseOwner == ::geteuid()) {
      fd = OpenOwnUnwritableLockFile(aLockFile, mode, other);
    }
    if (fd >= 0) {
      struct stat lock {};
      if (::fstat(fd, &lock) == 0 && lock.st_uid == databaseOwner) bringToRule(fd);
      return fd;
    }
    if (!other.empty()) {
      aError = LockFileRefusal(aLockFile, other);
      return -1;
    }
    if (errno == ENOENT) continue;  // removed in between: made again
    const int error = errno;
    aError = "the lock file " + aLockFile + " cannot be opened: " + std::strerror(error);
    if (error == EACCES) {
      aError +=
          " (one that another user made, such as an earlier version's: remove it once while no server and "
          "no copy runs on the database, and the next start makes it anew)";
    }
    return -1;
  }
  aError = "the lock file " + aLockFile + " cannot be opened: it was removed again and again while it was opened";
  return -1;
}

// What holds the lock of a database that this process could not take.
struct LockHolder {
  enum class Kind { Copy, Server, SharedServers, Unknown };
  Kind mKind = Kind::Unknown;
  pid_t mPid = 0;  // of a copy or a server alone, while that process runs
};

constexpr std::string_view kServerRecord = "server ";
constexpr std::string_view kCopyRecord = "copy ";

// The holder of the lock file aFd (open, holding no lock) that a lock of aKind was refused on: shared
// holders only when this process could lock it shared; else the process that holds it alone, as the
// record it wrote names it (a record of a process that has ended names no holder).
LockHolder HolderOf(int aFd, VxRefDatabaseFileHold::Kind aKind) {
  LockHolder holder;
  if (aKind != VxRefDatabaseFileHold::Kind::ServingShared && ::flock(aFd, LOCK_SH | LOCK_NB) == 0) {
    ::flock(aFd, LOCK_UN);
    holder.mKind = LockHolder::Kind::SharedServers;
    return holder;
  }
  char bytes[64] = {};
  const ssize_t got = ::pread(aFd, bytes, sizeof bytes - 1, 0);
  if (got <= 0) return holder;
  const std::string_view record(bytes, static_cast<std::size_t>(got));
  std::string_view rest;
  if (record.starts_with(kServerRecord)) {
    holder.mKind = LockHolder::Kind::Server;
    rest = record.substr(kServerRecord.size());
  } else if (record.starts_with(kCopyRecord)) {
    holder.mKind = LockHolder::Kind::Copy;
    rest = record.substr(kCopyRecord.size());
  } else {
    return holder;
  }
  long long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  const bool runs = error == std::errc() && end != rest.data() && pid > 0 && pid <= INT32_MAX &&
                    (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
  if (!runs) return {};
  holder.mPid = static_cast<pid_t>(pid);
  return holder;
}

// Why a lock of aKind on the database aFile (lock file aLockFile) was refused, naming its holder.
std::string RefusalOf(const LockHolder& aHolder, VxRefDatabaseFileHold::Kind aKind, const std::string& aFile,
                      const std::string& aLockFile) {
  using Kind = VxRefDatabaseFileHold::Kind;
  const std::string database = "the database " + aFile;
  const std::string process = "process " + std::to_string(aHolder.mPid);
  switch (aHolder.mKind) {
    case LockHolder::Kind::Copy:
      return database + " is being copied (--copy-to, " + process +
             "): " + (aKind == Kind::Copying ? "that copy runs already" : "start the server once the copy has ended");
    case LockHolder::Kind::Server:
      if (aKind == Kind::Copying) {
        return database + " is in use by a running server (" + process +
               "): stop every server on it before the copy, so that no change made after the copy is left "
               "behind in the file";
      }
      return database + " is served by a server started without --shared (" + process +
             "), which serves it alone: one process serves an SQLite file, unless each of its processes is "
             "started with --shared";
    case LockHolder::Kind::SharedServers:
      if (aKind == Kind::Copying) {
        return database +
               " is in use by a running server (servers started with --shared): stop every server on "
               "it before the copy, so that no change made after the copy is left behind in the file";
      }
      return database +
             " is served by servers started with --shared: one process serves an SQLite file, unless "
             "each of its processes is started with --shared (start this one with it too)";
    case LockHolder::Kind::Unknown:
      break;
  }
  return database + " is in use: another process holds its lock file " + aLockFile + " (" +
         (aKind == Kind::Copying ? "copy" : "start") + " once it has ended)";
}

}  // namespace

bool VxRefLookAtDatabaseFile(const std::string& aFile, std::string& aResolved, std::string& aError) {
  namespace fs = std::filesystem;
  const uid_t me = ::geteuid();
  std::string file = aFile;
  for (int links = 0;; ++links) {
    const fs::path path(file);
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
      aError = "the database file " + aFile + " names no file";
      return false;
    }
    std::string folder;
    switch (VxRefTakeOwnFolder(path.has_parent_path() ? path.parent_path().string() : ".",
                               VxRefFolderPlace::OutsideTheDataFolder, VxRefWhenMissing::Leave,
                               "the folder of the database", folder, aError)) {
      case VxRefFolderTaken::Refused:
        return false;
      case VxRefFolderTaken::Missing:
        aError = "the folder of the database file " + aFile + " does not exist";
        return false;
      case VxRefFolderTaken::Taken:
        break;
    }
    file = (fs::path(folder) / name).string();
    struct stat entry {};
    if (::lstat(file.c_str(), &entry) != 0) {
      if (errno == ENOENT) break;  // the server makes it
      aError = "the database file " + file + " cannot be looked at: " + std::strerror(errno);
      return false;
    }
    if (!S_ISLNK(entry.st_mode)) {
      // SQLite keeps the journal of a database beside the name it is opened by, and the lock file is
      // named after it too: a second name of the file (a hard link) would have both of its own.
      if (S_ISREG(entry.st_mode) && entry.st_nlink > 1) {
        aError = "the database file " + aFile + " is " + VxRefOtherEntry(entry, false) +
                 ": SQLite keeps the journal of a database beside the name it is opened by, so each name would "
                 "get a journal and a lock file of its own, and servers on two names would corrupt the file. Give "
                 "it one name (remove the others; a copy is made with the backup command of sqlite3, not a link)";
        return false;
      }
      if (const std::string other = VxRefOtherEntry(entry, false); !other.empty()) {
        aError = VxRefNotOwnEntry("the database file", file, other, false) +
                 ". Remove it while no server and no copy runs on the database";
        return false;
      }
      if (!VxRefOwnedByTrustedUser(entry.st_uid, file)) {
        aError = VxRefOwnedByAnotherUser("the database file", file, entry.st_uid) +
                 ". Give it to the server's user (chown) or remove it";
        return false;
      }
      // One that others may write loses that write before it is opened, which only its owner can take.
      if ((entry.st_mode & VX_REF_OTHERS_WRITE) != 0 && entry.st_uid != me) {
        aError = "the database file " + VxRefDescribed(file, entry) + " may be written by other users, and " +
                 VxRefUserNamed(me) +
                 ", as whom this program runs, cannot take their write away: take it (chmod go-w " + file +
                 "), or give it to the server's user (chown)";
        return false;
      }
      break;
    }
    // A link that the operator made (the lock file and SQLite's journal lie beside the file it leads
    // to), not one of another user, who may have put it there before the folder was closed to him.
    if (entry.st_uid != me && entry.st_uid != 0) {
      aError = "the database file " + aFile + " is a symbolic link of another user (user id " +
               std::to_string(entry.st_uid) +
               "), not one of the server's user or of the administrator: a user who may write its folder may "
               "have put it there. Name the file itself (--database sqlite:<file>)";
      return false;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(file.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target || links >= kMostDatabaseLinks) {
      aError = "the database file " + aFile + " is a symbolic link that cannot be followed";
      return false;
    }
    const fs::path led(std::string(target, static_cast<std::size_t>(length)));
    file = (led.is_absolute() ? led : fs::path(folder) / led).string();
  }
  // What SQLite and the hold open beside it: a named pipe there would hold SQLite's open (and the start)
  // for ever, and a link would have it write elsewhere.
  for (const auto& [what, suffix] :
       {std::pair{"the journal of the database", "-journal"}, std::pair{"the write-ahead log of the database", "-wal"},
        std::pair{"the shared memory of the database", "-shm"}}) {
    if (VxRefLookAtOwnEntry(what, file + suffix, false, aError) == VxRefFound::OtherEntry) {
      aError += ". Remove it while no server and no copy runs on the database";
      return false;
    }
  }
  const std::string lockFile = VxRefDatabaseHoldFile(file);
  if (VxRefLookAtOwnEntry("the lock file", lockFile, false, aError) == VxRefFound::OtherEntry) {
    aError += ". Remove it while no server and no copy runs on the database, and the next start makes it anew";
    return false;
  }
  aError.clear();
  aResolved = file;
  return true;
}

bool VxRefDatabaseFileHold::Take(const std::string& aFile, Kind aKind, std::string& aError) {
  Release();
  std::string file;
  if (!VxRefLookAtDatabaseFile(aFile, file, aError)) return false;
  // One who may not write the database could neither serve nor copy it (the copy marks it): such a
  // user takes no lock of it.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    aError = "the database is read-only: " + aFile + " (" + std::strerror(errno) +
             "): only a user who may write it may serve or copy it";
    return false;
  }
  const std::string lockFile = VxRefDatabaseHoldFile(file);
  // The database and what SQLite and the hold keep beside it lose the write of others before any of
  // them is opened, as the files of a data folder do (VxRefOwnFolders.h): SQLite gives the journal
  // files it makes the database's mode.
  for (const std::string& own : {file, file + "-journal", file + "-wal", file + "-shm", lockFile}) {
    if (!VxRefCloseOwnFile(own, aError)) return false;
  }
  const int fd = OpenLockFile(lockFile, file, aError);
  if (fd < 0) return false;
  const bool alone = aKind != Kind::ServingShared;
  if (::flock(fd, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int error = errno;
    if (error != EWOULDBLOCK) {
      aError = "the lock file " + lockFile + " cannot be locked: " + std::strerror(error);
    } else {
      aError = RefusalOf(HolderOf(fd, aKind), aKind, aFile, lockFile);
    }
    ::close(fd);
    return false;
  }
  if (alone) {
    // What holds it, for a start or a copy that is refused meanwhile.
    const std::string record =
        std::string(aKind == Kind::Copying ? kCopyRecord : kServerRecord) + std::to_string(::getpid()) + "\n";
    // Unwritten, the hold stands all the same: a refusal meanwhile names no process.
    [[maybe_unused]] const bool written =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size());
  }
  mFd = fd;
  mAlone = alone;
  mFile = file;
  return true;
}

void VxRefDatabaseFileHold::Release() {
  if (mFd < 0) return;
  if (mAlone) {
    [[maybe_unused]] const int cleared = ::ftruncate(mFd, 0);  // a record left names a process that ended
  }
  ::close(mFd);  // ends the lock
  mFd = -1;
  mAlone = false;
  mFile.clear();
}

std::optional<VxRefMoveMark> VxRefMovedDatabaseMark(VxRefDatabase& aSqlite) {
  VxRefReader reader = aSqlite.Read();
  {
    VxRefStatement table(reader, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (!table.Bind(1, kMovedMarkTable).Step()) return std::nullopt;
  }
  // The copy begun last tells.
  const std::string copied = MarkTableHasCopiedColumn(reader) ? kCopiedColumn : "NULL";
  VxRefStatement mark(reader, "SELECT time, target, " + copied + " IS NOT NULL FROM " + kMovedMarkTable +
                                  " ORDER BY rowid DESC LIMIT 1");
  if (!mark.Step()) return std::nullopt;
  const std::time_t time = mark.Int(0);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
  return VxRefMoveMark{mark.Text(1) + ", on " + when, mark.Int(2) != 0};
}
