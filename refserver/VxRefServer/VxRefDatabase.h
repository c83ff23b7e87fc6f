// The server's one SQLite database: opening, the schema and its versions, and a small statement
// wrapper. Every value reaches SQL through a bound parameter; statement texts are constants of the code.
//
// One writer connection serves every change: a caller takes the lock (Lock()) for a whole unit of work
// and runs its statements inside it. Reads that change nothing take a connection of the read pool
// instead (Read()), so that reads run side by side and beside the writer: the file is in WAL mode, and
// each reader sees the database as the last change committed before its first statement left it, for
// as long as it is held. Failures of SQLite raise VxRefDatabaseError.
//
// Every connection keeps the statements it prepared: a statement text is prepared once per connection
// and reset for its next use (VxRefStatement takes it from the connection and gives it back). Readers
// stay open while idle (KeepIdleReaders), each with its statements, so that a request neither opens a
// connection nor prepares a statement once the server has warmed up. SQLite's memory statistics are
// switched off before its first use in the process: they take one lock around every allocation.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class VxRefStatementCache;

class VxRefDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Version of the schema this code writes. Each version adds to the one before (see VxRefDatabase.cpp);
// an older database is brought up to date on open, a newer one is refused.
inline constexpr int VX_REF_SCHEMA_VERSION = 7;

// One connection to the database file: the writer, or a reader of the pool.
class VxRefConnection {
 public:
  sqlite3* Handle() const { return mDb; }
  // Runs statements without parameters (schema, transactions); the caller holds the lock of a writer.
  void Exec(std::string_view aSql);
  // Rows changed by the last statement (the caller holds the lock).
  int Changes() const;

 protected:
  VxRefConnection() = default;
  ~VxRefConnection() = default;
  VxRefConnection(const VxRefConnection&) = delete;
  VxRefConnection& operator=(const VxRefConnection&) = delete;
  friend class VxRefStatement;
  sqlite3* mDb = nullptr;
  VxRefStatementCache* mStatements = nullptr;  // the statements this connection prepared
};

class VxRefReader;
struct VxRefPooledReader;

class VxRefDatabase : public VxRefConnection {
 public:
  VxRefDatabase();
  ~VxRefDatabase();

  // Work of a schema step that SQL alone cannot do: called with the version a step brings the database
  // to, inside that step's transaction (the caller holds no lock yet; the database is not shared).
  using Upgrade = std::function<void(VxRefDatabase&, int aVersion)>;
  // Opens (or creates) the file and brings its schema up to date. False with the reason in aError.
  bool Open(const std::string& aPath, std::string& aError, const Upgrade& aUpgrade = {});
  void Close();

  // The writer's lock.
  std::unique_lock<std::mutex> Lock() {
    ++mWritersWaiting;
    std::unique_lock<std::mutex> lock(mMutex);
    --mWritersWaiting;
    ++mLocksTaken;
    return lock;
  }
  // For work done in steps, each under the lock (the caller holds it not): lets the writers that wait
  // for the lock now have it once before the caller takes it again (at most aLongest). A lock taken
  // again at once would go to the caller again and again, however many waited.
  void LetWaitingWritersGo(std::chrono::milliseconds aLongest = std::chrono::milliseconds(100));
  // A reader of the pool for one unit of reading (a new one is opened when every reader is taken).
  VxRefReader Read();
  // Readers kept open while idle (16 unless set): as many as the threads that read at once, so that
  // none is opened and closed per request.
  void KeepIdleReaders(std::size_t aCount);

  // Keeps the write-ahead log short while reads go on, from a thread of its own (until Close): what
  // the writer committed is copied into the database file soon after (a passive checkpoint, which
  // waits for nobody: at the latest a second after a commit, which also makes the commits durable),
  // and once the log holds aRestartBytes the thread takes the writer's lock, waits a moment for the
  // reads that began before to end and starts the log anew; its file is cut back to aRestartBytes.
  // Commits no longer copy pages themselves, so that the writer's lock holds nothing but changes.
  void KeepLogShort(std::int64_t aRestartBytes);
  // The log's size in bytes now (0 without one).
  std::int64_t LogBytes() const;

 private:
  friend class VxRefReader;
  void Migrate(const Upgrade& aUpgrade);
  std::unique_ptr<VxRefPooledReader> TakeReader();
  void GiveBackReader(std::unique_ptr<VxRefPooledReader> aReader);
  std::mutex mMutex;
  std::atomic<std::int64_t> mWritersWaiting{0};
  std::atomic<std::int64_t> mLocksTaken{0};
  std::string mPath;
  std::unique_ptr<VxRefStatementCache> mWriterStatements;
  struct LogKeeper;
  std::unique_ptr<LogKeeper> mLogKeeper;
  std::mutex mReadersLock;
  std::vector<std::unique_ptr<VxRefPooledReader>> mIdleReaders;  // readers not taken; taken ones come
                                                                 // back before Close
  std::size_t mIdleReadersKept = 16;
};

// A connection of the read pool, taken for one unit of reading inside one read transaction: every
// statement on it sees the same state of the database. Statements that change anything are refused.
// Returned to the pool with the object.
class VxRefReader : public VxRefConnection {
 public:
  explicit VxRefReader(VxRefDatabase& aDb);
  ~VxRefReader();

 private:
  VxRefDatabase& mPool;
  std::unique_ptr<VxRefPooledReader> mReader;
};

// A prepared statement, bound and stepped by the caller (under the writer's lock, or on a reader). It
// is taken from the statements the connection keeps (prepared there the first time) and given back
// reset, its parameters cleared, when the object goes.
class VxRefStatement {
 public:
  VxRefStatement(VxRefConnection& aDb, std::string_view aSql);
  ~VxRefStatement();
  VxRefStatement(const VxRefStatement&) = delete;
  VxRefStatement& operator=(const VxRefStatement&) = delete;

  // Parameters are numbered from 1.
  VxRefStatement& Bind(int aIndex, std::int64_t aValue);
  VxRefStatement& Bind(int aIndex, std::string_view aText);
  VxRefStatement& BindBlob(int aIndex, const std::vector<unsigned char>& aBytes);
  VxRefStatement& BindNull(int aIndex);

  // True while a row is ready; false when the statement is done.
  bool Step();
  // Steps to the end (statements that return no rows).
  void Run();
  // Makes the statement ready to step again from its first row (its parameters keep their values).
  VxRefStatement& Reset();

  // Columns of the current row, numbered from 0.
  std::int64_t Int(int aColumn) const;
  std::string Text(int aColumn) const;
  std::vector<unsigned char> Blob(int aColumn) const;
  bool IsNull(int aColumn) const;

 private:
  VxRefConnection& mDb;
  sqlite3_stmt* mStmt = nullptr;
  const std::string* mText = nullptr;  // its text as the connection keeps it (none: not kept)
};

// The id of the row an insert added, from its first result row ("... RETURNING id"); the statement is
// run to its end.
std::int64_t VxRefInsertedId(VxRefStatement& aInsert);

// Begins a transaction that rolls back unless committed (the caller holds the lock).
class VxRefTransaction {
 public:
  explicit VxRefTransaction(VxRefDatabase& aDb);
  ~VxRefTransaction();
  VxRefTransaction(const VxRefTransaction&) = delete;
  VxRefTransaction& operator=(const VxRefTransaction&) = delete;
  void Commit();

 private:
  VxRefDatabase& mDb;
  bool mDone = false;
};
