// The server's database: opening, the schema and its versions, and a small statement wrapper. Every
// value reaches SQL through a bound parameter; statement texts are constants of the code, written for
// SQLite; on PostgreSQL (VxRefPostgres.h) a small mapping adapts the few that it spells otherwise.
//
// On an SQLite file one writer connection serves every change: a caller takes the writer's turn
// (Lock()) for a whole unit of work and runs its statements inside it. On PostgreSQL the turn holds no
// lock: it lends the calling thread a connection of the pool for the unit, and the unit's transaction
// is SERIALIZABLE (or of the kind the unit asks for, VxRefTransactionKind); the server orders the writers of
// every process (VxRefDatabaseConflict). Reads that change nothing take a connection of the read pool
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
class VxRefStatementCache;
class VxRefPgConnection;
class VxRefDatabase;
class VxRefBackEnd;

class VxRefPeriodicTask;

class VxRefDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A write that another writer got in the way of: on PostgreSQL a serialization failure, a deadlock, or
// a lock it waited for until the bound of its tries (VxRefDatabase::Write); on either database a lock
// or a turn waited for until then (on SQLite the writer's turn, or the file's lock that another
// connection holds, as an operator's sqlite3 or a backup takes it). Its transaction is rolled back and
// the unit may run again from its start; a request that meets one where no unit runs it again is
// answered busy.
class VxRefDatabaseConflict : public VxRefDatabaseError {
 public:
  using VxRefDatabaseError::VxRefDatabaseError;
};

// A row that a write of PostgreSQL would add under a unique key that another writer's row, committed
// after the write's checks looked, holds already (its transaction is failed and rolls back). On
// SQLite, whose one writer checks and writes in one turn, a write meets none.
class VxRefDatabaseDuplicate : public VxRefDatabaseError {
 public:
  using VxRefDatabaseError::VxRefDatabaseError;
};

// A database that cannot be reached (PostgreSQL): a new connection that its server refused or that
// could not be made (the server is stopped, starts up, shuts down or recovers; it has as many
// connections as it takes: "too many clients", a role's or a database's connection limit; its host
// does not answer within the connect time-out), or a connection of the pool that ended (a stop or a
// restart of the server ended it) before the unit that took it sent its COMMIT, or with the server's
// error in answer to it, or that its server did not answer in time (VxRefDatabaseSilent). Nothing of
// the unit was stored. The database is away, not broken: the request is answered busy, no unit tries
// again for it (each try would be one more connection that the server refuses), and the log says it
// once for the failures that follow each other (VxRefDatabaseReach).
class VxRefDatabaseUnreachable : public VxRefDatabaseConflict {
 public:
  using VxRefDatabaseConflict::VxRefDatabaseConflict;
};

// A database whose server did not answer in time (PostgreSQL): a connection attempt that got no
// answer within its bound, or a statement of a request that was not answered by the request's
// deadline and a moment (nor its cancel), as a host that is paused or whose network drops the packets
// answers nothing while its system still takes the connections and what is sent. The connection was
// dropped. Until a new connection is made (the database's own turn tries one each second), the
// requests that need one fail so at once (each attempt would hold its request as long).
class VxRefDatabaseSilent : public VxRefDatabaseUnreachable {
 public:
  using VxRefDatabaseUnreachable::VxRefDatabaseUnreachable;
};

// A unit whose connection ended after its COMMIT was sent and before its answer came: whether the
// database stored it is unknown. It is not tried again (it may be stored), and its request is answered
// as a failure of the server, never as busy, which would say that nothing of it was stored.
class VxRefDatabaseCommitUnknown : public VxRefDatabaseError {
 public:
  using VxRefDatabaseError::VxRefDatabaseError;
};

// How a connection of the PostgreSQL database's pool, or an attempt at one, failed
// (VxRefDatabaseReach::CannotBeReached): an attempt that the server refused or that could not be made;
// a connection that its server ended (its word why, or its close: a stop, a restart, an ended
// session); or a connection attempt or a statement that the server did not answer in time.
enum class VxRefDatabaseFailure { AttemptFailed, ConnectionEnded, Silent };

// Whether the PostgreSQL database can be reached, as the connections of its pool find it. The first
// failure of a burst (an attempt that failed, a server that did not answer in time, or a commit whose
// outcome the end of its connection made unknown) is logged ("The database cannot be reached: ..."),
// the others are only counted, and the first new connection whose attempt began after them ends the
// burst ("The database is reached again ..."; while it cannot be reached, a turn of the database tries
// one each VxRefDatabase::kDatabaseRetryEvery). A connection that its server ended begins no burst by
// itself: a database that is up ends a session now and then (an operator's pg_terminate_backend, a
// session's time-out), and a stop or a restart ends them all. The next connection attempt that begins
// after it tells which: made, the log says that the database ended a connection and answers new ones
// ("The database ended a connection of this server and answers new ones: ..."); failed, the burst
// begins, the reason of the ended connection with it. The beginning and the end of a burst, and of
// such a wait for an attempt, each begin a round: a failure found later of a connection made, or of an
// attempt begun, in an earlier round belongs to the burst of that round, and begins none. Once a
// connection was found ended, or not answering, those made before it are not taken again (whatever
// ended one, a stop or a restart of the server, may have ended them all; a host that does not answer
// one answers none).
class VxRefDatabaseReach {
 public:
  // Whether the database cannot be reached, or a connection of it ended and no attempt has told since
  // whether it answers: a turn of the database tries a new connection then.
  bool NeedsAnAttempt() const {
    return mAway.load(std::memory_order_relaxed) || mEndedUnchecked.load(std::memory_order_relaxed);
  }
  // The round of the connections whose attempts begin now.
  std::int64_t Round() const { return mRound.load(std::memory_order_relaxed); }
  // Whether the database cannot be reached, and the latest failure found was one of silence: an
  // attempt or a statement that its server did not answer in time. Then a request that needs a new
  // connection is answered busy at once (each attempt would hold it for as long as its bound), and the
  // turn of the database tries one each second.
  bool Silent() const { return mSilent.load(std::memory_order_relaxed); }
  // A connection attempt that began in aRound failed, or a statement found a connection of aRound
  // ended or not answering (aHow), for aReason.
  void CannotBeReached(std::int64_t aRound, const std::string& aReason, VxRefDatabaseFailure aHow);
  // A new connection was made, whose attempt began in aRound: the end of the burst (or of the wait for
  // an attempt after an ended connection), when the attempt began after the burst did. The
  // connection's round.
  std::int64_t Reached(std::int64_t aRound);
  // Whether a connection of the pool was found ended after the connections of aRound were made.
  bool EndedSince(std::int64_t aRound) const { return aRound < mEndedRound.load(std::memory_order_relaxed); }

 private:
  std::mutex mLock;
  std::atomic<bool> mAway{false};
  std::atomic<bool> mEndedUnchecked{false};  // a connection ended, and no attempt has begun and ended since
  std::atomic<bool> mSilent{false};          // away, the latest failure one of silence
  std::atomic<std::int64_t> mRound{0};
  std::atomic<std::int64_t> mEndedRound{0};  // the round in which a connection was last found ended
  std::int64_t mFailures = 0;                // of the burst
  std::string mEndedReason;                  // of the connection that ended, while unchecked
  std::chrono::steady_clock::time_point mAwaySince;
};

// True when aLocation names a PostgreSQL database ("postgresql://..." or "postgres://...") rather than
// an SQLite file.
bool VxRefIsPostgresLocation(std::string_view aLocation);

// Version of the schema this code writes. Each version adds to the one before (see VxRefDatabase.cpp);
// an older database is brought up to date on open, a newer one is refused.
inline constexpr int VX_REF_SCHEMA_VERSION = 7;

// One connection to the database: the writer, or a reader of the pool.
class VxRefConnection {
 public:
  // The SQLite connection (none on PostgreSQL).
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
  friend class VxRefTransaction;
  friend void VxRefRunControl(VxRefConnection& aDb, std::string_view aSql);
  friend void VxRefRunEnd(VxRefConnection& aDb, std::string_view aSql);
  // The PostgreSQL connection that statements run on now (none on SQLite).
  VxRefPgConnection* PostgresLink() const;
  sqlite3* mDb = nullptr;
  VxRefStatementCache* mStatements = nullptr;  // the statements this connection prepared
  VxRefPgConnection* mPg = nullptr;            // a reader's connection, or the database's own
  const VxRefDatabase* mLender = nullptr;      // the database itself: its writers' connections are lent
  bool mSelectsOnly = false;                   // a reader without a transaction of its own
};

// The writer's turn for one unit of work, from VxRefDatabase::Lock(): on SQLite the writer's lock, on
// PostgreSQL a connection of the pool lent to this thread (statements on the database run on it) until
// Unlock() or the end of the object.
class VxRefWriteTurn {
 public:
  VxRefWriteTurn(VxRefWriteTurn&& aOther) noexcept;
  VxRefWriteTurn& operator=(VxRefWriteTurn&&) = delete;
  VxRefWriteTurn(const VxRefWriteTurn&) = delete;
  VxRefWriteTurn& operator=(const VxRefWriteTurn&) = delete;
  ~VxRefWriteTurn();
  void Unlock();

 private:
  friend class VxRefDatabase;
  explicit VxRefWriteTurn(std::unique_lock<std::timed_mutex> aLock) : mLock(std::move(aLock)) {}
  explicit VxRefWriteTurn(VxRefDatabase* aLender) : mLender(aLender) {}
  std::unique_lock<std::timed_mutex> mLock;
  VxRefDatabase* mLender = nullptr;
};

// The kinds of transaction (VxRefTransaction): a write (Write) is SERIALIZABLE on PostgreSQL. One of
// the schema (Schema) is READ COMMITTED instead: its statements see what other processes committed
// before each of them, after the lock of the schema they wait for. So is a step of the work that
// follows a write's commit (AfterCommit, such as a share's notifications of its followers): whatever
// the step goes on from it locks first ("SELECT ... FOR UPDATE"), so that another run of the same work
// waits for it and then reads it as the first left it, and nothing else it reads decides what it
// writes. It takes no part in the checks of SERIALIZABLE, which made such steps, reading many rows,
// the writes that other writers most often got in the way of. Work after a commit that the server does
// again by itself when a crash of the database lost it (Redone: adding the logged scores and the logged
// plays, trimming the oldest notifications) is READ COMMITTED as well, and its commit does not wait for
// the database's log to reach the disk; it is visible at once all the same. A write whose every
// decision rests on a statement that looks and writes at once (an insert that does nothing on a key
// that is there, a counter raised only below its limit, a counter row raised in place) or on rows it
// locks before it reads them ("SELECT ... FOR UPDATE" of one row) is READ COMMITTED too (LockedRows),
// and its commit waits for the disk as a Write's: writers of one row wait for each other there and
// then go on from the row as the one before left it, instead of being refused by the checks of
// SERIALIZABLE, which refused most writes of a song that many wrote at once (and a few others beside
// them, for the pages of an index that they read). Like a Write it is run again after a deadlock. The
// lock waits of a Write, of LockedRows and of AfterCommit end with the bound of the write's tries
// (VxRefDatabase::Write); those of Redone with the bound its caller gives (VxRefTransaction); those of
// every kind but Schema inside a request by the request's deadline at the latest.
enum class VxRefTransactionKind { Write, Schema, AfterCommit, Redone, LockedRows };

// For as long as it lives: the request that this thread serves waited aWaited for a worker before the
// worker took it up. Its deadline (VxRefDatabase::RequestDeadline) is kWriteRetryTime after its
// arrival, that wait included, and every wait of the request for a lock or a turn ends by it, however
// many come one after the other: the tries of its units (VxRefDatabase::Write) and each statement of
// them, the writer's turn and a file that another connection locked (SQLite), each statement of its
// reads and the check of its session (VxRefReader), the work after a commit (its numbering, trims,
// scores and a share's steps). So a request held up is answered busy about kWriteRetryTime after it
// arrived, and the workers that such requests hold are free by then. The deadline bounds what the
// request waits for, not its own work (the hashes of a password, on a busy processor): while no wait of
// the request has reached its deadline, a unit of writing (or of reading, on PostgreSQL) that begins
// with less than kTurnAfterDeadline left, or after the deadline, has kTurnAfterDeadline from its
// beginning for its waits, and that is the request's deadline from then on (VxRefDatabase::TriesEnd).
// A request whose wait reached the deadline (the wait for a worker, or the tries of a unit) has none
// left. On PostgreSQL what a request waits for also ends when the database does not answer at all (a
// host that is paused or cut off ends none of its own waits): every statement of a request, its
// COMMIT and a new connection that a unit of it needs are answered a moment after its deadline, or the
// connection is dropped (VxRefDatabaseSilent; VxRefPgConnection::AnswerBy), so that a request as a
// whole is answered within the client's time-out; and while the database does not answer, a request
// that needs a new connection is answered busy at once.
class VxRefRequestWaitedForWorker {
 public:
  explicit VxRefRequestWaitedForWorker(std::chrono::steady_clock::duration aWaited);
  ~VxRefRequestWaitedForWorker();
  VxRefRequestWaitedForWorker(const VxRefRequestWaitedForWorker&) = delete;
  VxRefRequestWaitedForWorker& operator=(const VxRefRequestWaitedForWorker&) = delete;

 private:
  std::optional<std::chrono::steady_clock::time_point> mBefore;  // the deadline of an enclosing one
  bool mWaitReachedDeadlineBefore = false;                       // and whether a wait of it reached it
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
  // Opens (or creates) the SQLite file aPath, a path without symbolic links (none is followed: give the
  // resolved path, VxRefLookAtDatabaseFile), or connects to the PostgreSQL database aPath names
  // (VxRefIsPostgresLocation), and brings its schema up to date. False with the reason in aError.
  bool Open(const std::string& aPath, std::string& aError, const Upgrade& aUpgrade = {});
  void Close();
  bool IsPostgres() const { return !mUrl.empty(); }
  // The operations in which the two databases differ (VxRefBackEnd.h), chosen at the open: SQLite's
  // until then and after Close.
  const VxRefBackEnd& BackEnd() const { return *mBackEnd; }

  // The writer's turn. On SQLite a thread that serves a request waits for it until the request's
  // deadline at most (then VxRefDatabaseConflict); any other as long as it takes. On PostgreSQL a
  // statement of a request's turn taken before its deadline that still runs kCancelAfterDeadline after
  // it is cancelled, and one begun then fails at once (VxRefDatabaseConflict; the end of a transaction
  // excepted): a statement that began after others of its unit waited ends with the request's time,
  // not with what the time-outs that the database counts from its own start leave it. Each statement
  // of the turn must be answered kCancelAnswerWait after its cancel (a turn taken past the deadline,
  // whose statements are not cancelled: kCancelAfterDeadline and kCancelAnswerWait after it begins),
  // its end kCancelAnswerWait after it is sent at least, and a new connection that it needs within the
  // same time (VxRefPgConnection::AnswerBy): else the connection is dropped and the statement fails as
  // VxRefDatabaseSilent (VxRefDatabaseCommitUnknown for a COMMIT), and the database counts as not
  // reached (VxRefDatabaseReach).
  VxRefWriteTurn Lock();
  static constexpr std::chrono::milliseconds kCancelAfterDeadline{100};
  // The deadline of the request that this thread serves (VxRefRequestWaitedForWorker); none outside a
  // request.
  static std::optional<std::chrono::steady_clock::time_point> RequestDeadline();
  // When a wait of at most aLongest that begins now ends: after aLongest, or at the request's deadline
  // when that comes first (also when it has passed).
  static std::chrono::steady_clock::time_point WaitEndsWithin(std::chrono::steady_clock::duration aLongest);
  // When a wait for a turn of the request that this thread serves, beginning now, ends: at the
  // request's deadline, with the turn that a request whose own work took its time has (as a unit of
  // writing that begins now); none outside a request.
  static std::optional<std::chrono::steady_clock::time_point> RequestTurnWaitEnds();
  // Runs the schema statements of a part of the server that makes its tables at its start (CREATE ...
  // IF NOT EXISTS), under the writer's turn; on PostgreSQL in a transaction under the lock of the
  // schema, so that processes that start together make them once.
  void MakeSchema(std::string_view aSql);
  // One unit of writing: aUnit(VxRefTransaction&) runs in a transaction of its own under the writer's
  // turn and commits it; its result is Write's. On PostgreSQL a unit that another writer got in the
  // way of (VxRefDatabaseConflict, also at its commit) is rolled back and runs again from its start,
  // after a short random pause, until it has tried for kWriteRetryTime (then the conflict reaches the
  // caller, and the request is answered as busy); so aUnit changes nothing outside the database, and
  // whatever follows the commit comes after Write. (Writers of one row, such as the
  // counter of new notifications, pass one after the other: of n at once the last may need n tries,
  // and n grows with the processes and their workers, so the bound is one of time, not of tries.)
  // A unit of kind aKind (VxRefTransactionKind) runs in a transaction of that kind. A Write, LockedRows
  // or AfterCommit unit waits for a lock (a row that another writer or any other session holds, the
  // turn of a key; on SQLite the writer's turn inside a request, and the file's lock that another
  // connection holds) only within that time: a wait that reaches its end is a conflict as well, so that
  // a row held for long makes its writers busy rather than holding them (and their workers) for as
  // long. Inside a request the tries end by its deadline at the latest (RequestDeadline), and so does
  // every statement of a try, whatever it waited for before: a Write or LockedRows unit of a request
  // whose wait reached its deadline gives up before its first try (nothing of it is stored), one whose
  // request's own work took it past the deadline (or close to it) has kTurnAfterDeadline for its tries
  // (VxRefRequestWaitedForWorker), and the work after a commit (AfterCommit, Redone) past the deadline
  // has one try that waits for no lock of another session or connection; on SQLite it still waits for
  // the writer's turn behind this process's other writes, up to kTurnAfterDeadline (so that a share's
  // notifications, whose steps take turns with the other writes, are not left for the next start on a
  // busy server). A unit that cannot reach the database (VxRefDatabaseUnreachable), or whose commit's
  // outcome is unknown (VxRefDatabaseCommitUnknown), is not tried again.
  template <typename Unit>
  auto Write(Unit&& aUnit, VxRefTransactionKind aKind = VxRefTransactionKind::Write);
  static constexpr std::chrono::seconds kWriteRetryTime{5};
  static constexpr std::chrono::seconds kTurnAfterDeadline{1};
  // For work done in steps, each under the lock (the caller holds it not): lets the writers that wait
  // for the lock now have it once before the caller takes it again (at most aLongest). A lock taken
  // again at once would go to the caller again and again, however many waited. (Nothing on
  // PostgreSQL, whose writers take no lock.)
  void LetWaitingWritersGo(std::chrono::milliseconds aLongest = std::chrono::milliseconds(100));
  // A reader of the pool for one unit of reading (a new one is opened when every reader is taken).
  // Inside a request its waits end by the request's deadline (VxRefRequestWaitedForWorker): on
  // PostgreSQL a statement that still runs then (a table that another session holds whole) is
  // cancelled by this side, which costs nothing before (no round trip of its own), and one begun after
  // it fails at once, each as VxRefDatabaseConflict; past a deadline that a wait of the request reached,
  // a unit's statements have kCancelAfterDeadline from its beginning. Each statement must be answered
  // kCancelAnswerWait after its cancel, as in Lock. On SQLite a wait for the file's lock ends by the
  // deadline (and waits for nothing past it). The end of the unit waits for nothing and is not
  // cancelled.
  VxRefReader Read();
  // A reader for one SELECT (nothing else is taken), whose waits end as those of Read: on PostgreSQL
  // without a transaction around it (the statement reads one snapshot of its own), which spares the
  // round trips that begin and end one.
  VxRefReader ReadOneSelect();
  // On PostgreSQL: the units of reading of ReadBehind connect to aUrl, a read replica of the database,
  // in a pool of their own. (Writes, and the reads of Read, stay on the database itself.) False with
  // the reason in aError on SQLite, which has none, and when the replica cannot be read now (every
  // table of the schema within kReplicaAnswerWait).
  bool ReadBehindFrom(std::string aUrl, std::string& aError);
  // Runs aRead(VxRefReader&), a unit of reading that may see the database as it was a moment ago, and
  // returns its result: on the read replica when one is set (its lag behind the database's commits
  // shows), else as Read (with the deadline of Read, also where a unit falls back to the database). A
  // unit on the replica ends within kReplicaAnswerWait of its start, however the replica holds it up
  // (a new connection to it, each statement, the commit): this side waits for the answers no longer,
  // drops the connection and the unit reads on the database itself. While the replica cannot be
  // reached (a connection to it cannot be made or does not answer in time, or one fails as its unit
  // begins or while it reads) the units read on the database itself, and a thread of the database (not
  // a unit) tries the replica again each kReplicaRetryEvery, reading every table of the schema within
  // kReplicaAnswerWait before the units read there again; the log says once when the replica goes and
  // once when it answers again. A unit that fails on the replica runs once more on the database, so
  // aRead changes nothing outside its reader.
  template <typename ReadUnit>
  auto ReadBehind(ReadUnit&& aRead);
  static constexpr std::chrono::seconds kReplicaRetryEvery{1};
  // While the database (PostgreSQL) cannot be reached, or once a connection of it ended, a thread of
  // the database (not a unit) tries a new connection this often, so that the log says when it is
  // reached again (or that it answers) without a request (VxRefDatabaseReach); the connection made
  // joins the pool.
  static constexpr std::chrono::seconds kDatabaseRetryEvery{1};
  static constexpr std::chrono::seconds kReplicaAnswerWait{3};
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

  // The time in whole seconds since 1970 by which windows and expiries are counted: on PostgreSQL the
  // database's clock (this machine's, set right by the database's as read at the open and every
  // minute after), so that every process of the database counts by one clock; else this machine's.
  std::int64_t NowSeconds();

 private:
  friend class VxRefReader;
  friend class VxRefConnection;
  friend class VxRefWriteTurn;
  void Migrate(const Upgrade& aUpgrade);
  void MigratePostgres(const Upgrade& aUpgrade);
  // A short random pause, ending by aUntil at the latest.
  static void PauseBeforeAttempt(int aAttempt, std::chrono::steady_clock::time_point aUntil);
  // When the tries of a Write unit of kind aKind that begins now end. For a request's own write (Write,
  // LockedRows): the request's deadline, moved to kTurnAfterDeadline from now when less is left and no
  // wait of the request reached it (VxRefRequestWaitedForWorker); VxRefDatabaseConflict when one did
  // and the deadline has passed.
  static std::chrono::steady_clock::time_point TriesEnd(VxRefTransactionKind aKind);
  // The tries of a unit of the request that this thread serves reached the request's deadline: its
  // later units have no time of their own (TriesEnd).
  static void TriesReachedRequestDeadline();
  // The connections of PostgreSQL that the pool opens, each of the round of mReach in which it was
  // made: one that cannot be made counts in mReach, and one made ends a burst of failures. Its attempt
  // ends by aAttemptEnds at the latest (inside a request, the time by which the request's unit must be
  // answered).
  std::unique_ptr<VxRefPgConnection> NewPostgresConnection(
      std::optional<std::chrono::steady_clock::time_point> aAttemptEnds = std::nullopt);
  // The writer's turn, waited for until aUntil at most on SQLite (none: as long as it takes).
  VxRefWriteTurn LockBy(std::optional<std::chrono::steady_clock::time_point> aUntil);
  // The connection lent to this thread's writer, else the database's own.
  VxRefPgConnection* LentOrOwn() const;
  void GiveBackLent();
  // A connection of the pool (of the replica with aBehind, while it is there), a new one made when none
  // is idle (its attempt ending by aAttemptEnds at the latest). Inside a request, while the database
  // cannot be reached for want of an answer (VxRefDatabaseReach::Silent), none of the database:
  // VxRefDatabaseSilent at once.
  std::unique_ptr<VxRefPooledReader> TakeReader(
      bool aBehind = false, std::optional<std::chrono::steady_clock::time_point> aAttemptEnds = std::nullopt);
  // A reader of the read replica that answers within kReplicaAnswerWait from now, or none when there
  // is none or it cannot be reached (ReadBehind).
  std::unique_ptr<VxRefPooledReader> TakeReplicaReader();
  // The replica cannot be reached (aReason); or it answers again, read through aReader.
  void ReplicaAway(const std::string& aReason);
  void ReplicaReached(std::unique_ptr<VxRefPooledReader> aReader);
  // The turn of mDatabaseReturn: a database that cannot be reached is tried again.
  void TryDatabaseAgain();
  // The turn of mReplicaReturn: a replica that is away is tried again.
  void TryReplicaAgain();
  void GiveBackReader(std::unique_ptr<VxRefPooledReader> aReader);
  void ReadDatabaseClock();
  std::atomic<std::int64_t> mClockOffsetMs{0};  // the database's clock less this machine's
  std::atomic<std::int64_t> mClockReadMs{0};    // this machine's time when it was read
  std::atomic<bool> mClockReading{false};
  std::timed_mutex mMutex;
  std::atomic<std::int64_t> mWritersWaiting{0};
  std::atomic<std::int64_t> mWaitsEnded{0};  // of writers that took the lock, or gave up waiting for it
  VxRefDatabaseReach mReach;                 // of PostgreSQL: whether it can be reached
  std::string mPath;
  std::string mUrl;  // of a PostgreSQL database
  const VxRefBackEnd* mBackEnd;
  std::unique_ptr<VxRefPgConnection> mOwnPg;
  std::unique_ptr<VxRefStatementCache> mWriterStatements;
  struct LogKeeper;
  std::unique_ptr<LogKeeper> mLogKeeper;
  std::mutex mReadersLock;
  std::vector<std::unique_ptr<VxRefPooledReader>> mIdleReaders;  // readers not taken; taken ones come
                                                                 // back before Close
  std::string mReplicaUrl;                                       // of a read replica
  std::vector<std::unique_ptr<VxRefPooledReader>> mIdleReplicaReaders;
  bool mReplicaAway = false;                           // it cannot be reached: the units of
                                                       // ReadBehind read on the database
  std::unique_ptr<VxRefPeriodicTask> mReplicaReturn;   // tries it again while it is away
  std::unique_ptr<VxRefPeriodicTask> mDatabaseReturn;  // tries the database while it cannot be reached
  std::size_t mIdleReadersKept = 16;
};

// A connection of the read pool, taken for one unit of reading inside one read transaction: every
// statement on it sees the same state of the database. Statements that change anything are refused.
// Returned to the pool with the object.
class VxRefReader : public VxRefConnection {
 public:
  enum class Kind { Unit, Behind, OneSelect };
  explicit VxRefReader(VxRefDatabase& aDb, Kind aKind = Kind::Unit);
  ~VxRefReader();
  // On the read replica (VxRefDatabase::ReadBehind), and whether the replica ended its connection.
  bool OnReplica() const;
  bool ReplicaLost() const;

 private:
  VxRefDatabase& mPool;
  std::unique_ptr<VxRefPooledReader> mReader;
  bool mInTransaction = true;
};

// A prepared statement of one of the two databases, behind VxRefStatement: SQLite's (VxRefDatabase.cpp)
// or PostgreSQL's (VxRefPgStatement, VxRefPostgres.h). Parameters are numbered from 1, columns from 0.
class VxRefPreparedStatement {
 public:
  virtual ~VxRefPreparedStatement() = default;
  virtual void Bind(int aIndex, std::int64_t aValue) = 0;
  virtual void Bind(int aIndex, std::string_view aText) = 0;
  virtual void BindBytes(int aIndex, const std::vector<unsigned char>& aBytes) = 0;
  virtual void BindNull(int aIndex) = 0;
  virtual bool Step() = 0;
  virtual void Reset() = 0;
  virtual std::int64_t Int(int aColumn) const = 0;
  virtual std::string Text(int aColumn) const = 0;
  virtual std::vector<unsigned char> Blob(int aColumn) const = 0;
  virtual bool IsNull(int aColumn) const = 0;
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
  VxRefStatement& Bind(int aIndex, std::int64_t aValue) {
    mPrepared->Bind(aIndex, aValue);
    return *this;
  }
  VxRefStatement& Bind(int aIndex, std::string_view aText) {
    mPrepared->Bind(aIndex, aText);
    return *this;
  }
  VxRefStatement& BindBlob(int aIndex, const std::vector<unsigned char>& aBytes) {
    mPrepared->BindBytes(aIndex, aBytes);
    return *this;
  }
  VxRefStatement& BindNull(int aIndex) {
    mPrepared->BindNull(aIndex);
    return *this;
  }

  // True while a row is ready; false when the statement is done.
  bool Step() { return mPrepared->Step(); }
  // Steps to the end (statements that return no rows).
  void Run();
  // Makes the statement ready to step again from its first row (its parameters keep their values).
  VxRefStatement& Reset() {
    mPrepared->Reset();
    return *this;
  }

  // Columns of the current row, numbered from 0.
  std::int64_t Int(int aColumn) const { return mPrepared->Int(aColumn); }
  std::string Text(int aColumn) const { return mPrepared->Text(aColumn); }
  std::vector<unsigned char> Blob(int aColumn) const { return mPrepared->Blob(aColumn); }
  bool IsNull(int aColumn) const { return mPrepared->IsNull(aColumn); }

 private:
  std::unique_ptr<VxRefPreparedStatement> mPrepared;  // of the connection's database
};

// The id of the row an insert added, from its first result row ("... RETURNING id"); the statement is
// run to its end.
std::int64_t VxRefInsertedId(VxRefStatement& aInsert);

// Begins a transaction of aKind that rolls back unless committed (the caller holds the writer's turn).
// The lock waits of a Write, LockedRows, AfterCommit or Redone transaction end at aLockWaitsEnd when one
// is given, and inside a request by the request's deadline at the latest (VxRefDatabase::RequestDeadline),
// failing as a VxRefDatabaseConflict. On PostgreSQL the time left as the transaction begins bounds each
// statement from its start (lock_timeout, and statement_timeout for the locks one statement waits for in
// a row; a statement that runs that long for any other reason ends too); when that end has passed
// already, each lock is waited for a millisecond at most (and the work is not bounded). (Past the
// request's deadline the writer's turn cancels what still runs: VxRefDatabase::Lock.) On SQLite a
// statement waits for the file's lock that another connection holds until the end.
class VxRefTransaction {
 public:
  explicit VxRefTransaction(VxRefDatabase& aDb, VxRefTransactionKind aKind = VxRefTransactionKind::Write,
                            std::optional<std::chrono::steady_clock::time_point> aLockWaitsEnd = std::nullopt);
  ~VxRefTransaction();
  VxRefTransaction(const VxRefTransaction&) = delete;
  VxRefTransaction& operator=(const VxRefTransaction&) = delete;
  // On PostgreSQL a commit whose outcome the end of its connection made unknown fails as
  // VxRefDatabaseCommitUnknown; in work that the server does again by itself (AfterCommit, Redone),
  // whose next turn goes on from whatever the database holds, as VxRefDatabaseUnreachable.
  void Commit();

 private:
  // The end of the lock waits of SQLite's statements on this thread (VxRefDatabase.cpp) while the
  // transaction lives; the one before comes back with it.
  struct SqliteWaitsEnd {
    ~SqliteWaitsEnd();
    void Set(std::optional<std::chrono::steady_clock::time_point> aEnd);
    std::optional<std::chrono::steady_clock::time_point> mBefore;
    bool mSet = false;
  };
  // Runs aSql (COMMIT, ROLLBACK), which waits for no lock, on PostgreSQL without the cancel of the
  // request's deadline: what the transaction did is committed, however late, or rolled back.
  void End(std::string_view aSql);
  VxRefDatabase& mDb;
  VxRefTransactionKind mKind;
  SqliteWaitsEnd mSqliteWaitsEnd;
  bool mDone = false;
};

template <typename ReadUnit>
auto VxRefDatabase::ReadBehind(ReadUnit&& aRead) {
  {
    VxRefReader reader(*this, VxRefReader::Kind::Behind);
    if (!reader.OnReplica()) return aRead(reader);
    try {
      return aRead(reader);
    } catch (const VxRefDatabaseError& e) {
      // A replica that went while the unit read is away for the units after it too.
      if (reader.ReplicaLost()) ReplicaAway(e.what());
    }
  }
  VxRefReader reader(*this);
  return aRead(reader);
}

template <typename Unit>
auto VxRefDatabase::Write(Unit&& aUnit, VxRefTransactionKind aKind) {
  const auto giveUp = TriesEnd(aKind);
  // Outside a request the writer's turn of SQLite is waited for as long as it takes (as by Lock).
  std::optional<std::chrono::steady_clock::time_point> turnBy;
  if (RequestDeadline()) {
    const bool afterCommit = aKind == VxRefTransactionKind::AfterCommit || aKind == VxRefTransactionKind::Redone;
    turnBy = afterCommit ? std::max(giveUp, std::chrono::steady_clock::now() + kTurnAfterDeadline) : giveUp;
  }
  for (int attempt = 1;; ++attempt) {
    try {
      const VxRefWriteTurn turn = LockBy(turnBy);
      VxRefTransaction transaction(*this, aKind, giveUp);
      return aUnit(transaction);
    } catch (const VxRefDatabaseUnreachable&) {
      throw;
    } catch (const VxRefDatabaseConflict&) {
      if (std::chrono::steady_clock::now() >= giveUp) {
        TriesReachedRequestDeadline();
        throw;
      }
    }
    PauseBeforeAttempt(attempt, giveUp);
  }
}
