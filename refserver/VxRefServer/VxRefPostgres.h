// The server's database on PostgreSQL through libpq: one connection and its statements. The statement
// texts of the code are written for SQLite; VxRefPostgresText maps the few points where PostgreSQL
// spells them otherwise, so that every text stays at its call site.
//
// A statement is prepared once per connection for each text and the types of the values bound to it
// (64-bit integers, texts, bytes): a text may bind parameters it does not use, whose types come from
// their values as well. Rows come back whole with the statement's first step.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "VxRefDatabase.h"

struct pg_conn;
struct pg_result;

// SQLite's statement text as PostgreSQL takes it: "?N" parameters as "$N", BLOB as BYTEA, INTEGER as
// BIGINT, AUTOINCREMENT (and the row id key of SQLite) as an identity column, no NOCASE collation, a
// text's size in bytes by octet_length, and no sqlite_sequence (a database of PostgreSQL is made new).
std::string VxRefPostgresText(std::string_view aSqliteText);

class VxRefPgConnection {
 public:
  using Deadline = std::chrono::steady_clock::time_point;
  // Connects to aUrl ("postgresql://..."); otherwise VxRefDatabaseUnreachable where the server cannot be
  // reached (libpq could not make the connection or it ended: the server is stopped; or the server
  // refused it for want of room, or while it starts up, shuts down or recovers; VxRefDatabaseSilent:
  // its host does not answer in time), else VxRefDatabaseError with the server's reason (a password,
  // user or database it refuses). The attempt ends after kConnectWait, or the connect_timeout that aUrl
  // names; with aAnswerBy at that time when it comes first (a host may take the connection and never
  // answer it), and the statements that follow must be answered by then (AnswerBy). The connection
  // asks the system to look after it too, unless aUrl says otherwise: keepalives after kKeepaliveIdle
  // without traffic, and its end once what it sent has waited kUnacknowledgedWait for the host's
  // acknowledgement (tcp_user_timeout), so that a network that drops the packets ends even a wait that
  // this side does not bound (outside a request); a host that still takes the packets and answers
  // nothing (paused) ends only the waits of this side.
  explicit VxRefPgConnection(const std::string& aUrl, std::optional<Deadline> aAnswerBy = std::nullopt);
  static constexpr std::chrono::seconds kConnectWait{5};
  static constexpr std::chrono::seconds kKeepaliveIdle{5};
  static constexpr std::chrono::seconds kUnacknowledgedWait{10};
  ~VxRefPgConnection();
  VxRefPgConnection(const VxRefPgConnection&) = delete;
  VxRefPgConnection& operator=(const VxRefPgConnection&) = delete;

  // Statements without parameters, the text mapped first.
  void Exec(std::string_view aSql);
  int Changes() const { return mChanges; }
  // True while a transaction is open (also one that failed and waits for its rollback).
  bool InTransaction() const;
  // False for a connection that is lost: it failed, or the server ended it (as a restart of the
  // server does) or sent something while it waited between transactions, which only an ending
  // server does, or it was dropped for an answer that did not come in time; and for one of a pool made
  // before another connection of the pool was found ended (WatchedBy), which whatever ended that one
  // may have ended too. A pool keeps only usable connections.
  bool Usable() const;
  // A connection of a database's pool, made in aRound of aReach: a statement that finds it ended tells
  // aReach (VxRefDatabaseReach::CannotBeReached).
  void WatchedBy(VxRefDatabaseReach& aReach, std::int64_t aRound);
  // The time by which the database server must have answered each statement from now on, whatever
  // holds it up (none: no bound of this side). This side keeps it, sending and waiting for the answer
  // without blocking: a server that is paused or cut off (whose host still takes the packets) or that
  // waits for a lock ends no wait of its own. A statement not answered by then drops the connection
  // (it is no longer Usable) and fails as VxRefDatabaseSilent (VxRefDatabaseCommitUnknown where what
  // was sent may commit), told to the pool's VxRefDatabaseReach: the database did not answer.
  void AnswerBy(std::optional<Deadline> aDeadline);
  // From aTime on (none: never), a statement that the database server still runs is cancelled, and one
  // that would begin fails at once, each as VxRefDatabaseConflict; the connection stays usable (its
  // transaction failed and waits for its rollback). The wait for the answer is this side's, as with
  // AnswerBy. libpq's cancel is a connection of its own to the server, which a host that is paused or
  // cut off holds for as long as it is silent: it is sent from a thread of its own, and the statement
  // is waited for kCancelAnswerWait after it, whatever becomes of the cancel; a server that has not
  // answered by then has the connection dropped, and the statement fails as AnswerBy's does. Until the
  // cancel has gone through, the connection is not Usable (a cancel that came late would end a
  // statement of the unit that takes the connection next).
  void CancelAt(std::optional<Deadline> aTime);
  static constexpr std::chrono::seconds kCancelAnswerWait{1};
  // Runs aSql, which ends a transaction (COMMIT, ROLLBACK: neither waits for a lock), without the
  // cancel of CancelAt: what the transaction did is committed, however late, or rolled back. A
  // connection of a pool (WatchedBy) that has an answer time gives its server kCancelAnswerWait from
  // now at least to answer it, whatever was left of that time (a replica's unit keeps its one bound).
  void ExecEnd(std::string_view aSql);

 private:
  friend class VxRefPgStatement;
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view aText) const { return std::hash<std::string_view>()(aText); }
  };
  // The text as PostgreSQL takes it (VxRefPostgresText), mapped once per connection.
  const std::string& Mapped(std::string_view aSql);
  // The name of the statement prepared for aText with the parameter types aTypes.
  const std::string& Prepared(const std::string& aText, const std::vector<unsigned>& aTypes);
  // True when this side waits for the answers itself (AnswerBy, CancelAt) rather than libpq.
  bool WaitsItself() const { return mAnswerBy || mCancelAt; }
  // The result of what a call that sends (PQsend..., aSent its return) sent, as the blocking call of
  // libpq returns it, waited for until mAnswerBy; the connection is dropped when it passes (FailSilent,
  // aMayCommit telling whether what was sent may commit). A statement that still runs at mCancelAt is
  // cancelled then.
  pg_result* Answer(int aSent, bool aMayCommit);
  // Waits until the socket is ready for aEvents or aUntil passes (false; none: as long as it takes).
  bool WaitForSocket(short aEvents, std::optional<Deadline> aUntil) const;
  // Fails as VxRefDatabaseSilent when the connection was dropped.
  void CheckNotDropped() const;
  // The failure of a statement whose answer did not come in time (after its cancel, with aCancelled),
  // once the connection was dropped: VxRefDatabaseSilent, or VxRefDatabaseCommitUnknown with
  // aMayHaveCommitted, each told to the pool's VxRefDatabaseReach.
  [[noreturn]] void FailSilent(bool aCancelled, bool aMayHaveCommitted);
  // Before a statement is sent: CheckNotDropped, VxRefDatabaseUnreachable when the server ended the
  // connection (nothing more is sent), and VxRefDatabaseConflict once mCancelAt has passed.
  void CheckMaySend() const;
  // The failure of a statement (aResult, none: the connection's own message): VxRefDatabaseUnreachable
  // where it found the connection ended and aMayHaveCommitted is false, VxRefDatabaseCommitUnknown where
  // it is true (each told to the pool's VxRefDatabaseReach), else as the server's state says.
  [[noreturn]] void Fail(pg_result* aResult, const std::string& aWhat, bool aMayHaveCommitted = false);
  // Whether aText, sent now, may commit something: it is sent outside a transaction and begins none
  // (nor is it a SELECT or a ROLLBACK), or it holds a COMMIT, where it may hold several statements
  // (aStatements; a prepared statement is one).
  bool MayCommit(std::string_view aText, bool aStatements) const;
  // Before what may commit is sent: VxRefDatabaseUnreachable (told to the pool's VxRefDatabaseReach)
  // when the end of the connection has arrived already (the server's word why, or its close), so that
  // nothing is sent and nothing commits. (Sent into a connection that its server closed, it would make
  // the system reset the connection, and with it what arrived before: the answer would not say that
  // the commit was not made.)
  void CheckNotEndedBeforeCommit();
  // Asks the database server to cancel what the connection runs now, from a thread of its own.
  void SendCancel();
  void Drop();
  pg_conn* mConn = nullptr;
  std::optional<Deadline> mAnswerBy;
  std::optional<Deadline> mCancelAt;
  bool mDropped = false;                 // for an answer that did not come in time
  VxRefDatabaseReach* mReach = nullptr;  // of the pool it is one of, and its round
  std::int64_t mRound = 0;
  std::string mEndedBy;  // the server's error that ended the connection between two statements
  std::shared_ptr<std::atomic<bool>> mCancelThrough;       // of the cancel sent last: it reached the server
  std::unordered_map<std::string, std::string> mPrepared;  // text and types -> statement name
  // SQLite's text -> PostgreSQL's text
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> mMapped;
  int mChanges = 0;
};

// One statement of a connection: its bound values, and the rows of its last run.
class VxRefPgStatement final : public VxRefPreparedStatement {
 public:
  VxRefPgStatement(VxRefPgConnection& aConn, std::string_view aSql);
  ~VxRefPgStatement() override;
  VxRefPgStatement(const VxRefPgStatement&) = delete;
  VxRefPgStatement& operator=(const VxRefPgStatement&) = delete;

  void Bind(int aIndex, std::int64_t aValue) override;
  void Bind(int aIndex, std::string_view aText) override;
  void BindBytes(int aIndex, const std::vector<unsigned char>& aBytes) override;
  void BindNull(int aIndex) override;
  bool Step() override;
  void Reset() override;
  std::int64_t Int(int aColumn) const override;
  std::string Text(int aColumn) const override;
  std::vector<unsigned char> Blob(int aColumn) const override;
  bool IsNull(int aColumn) const override;

 private:
  struct Value {
    unsigned mType = 0;  // 0: NULL (its type left to the server)
    std::string mBytes;
    bool mBound = false;
  };
  Value& At(int aIndex);
  void Clear();
  VxRefPgConnection& mConn;
  const std::string& mText;
  std::vector<Value> mValues;
  pg_result* mResult = nullptr;
  int mRow = -1;
  bool mRan = false;
};
