#include "VxRefPostgres.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <regex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Types of the parameters (PostgreSQL's oids of int8, text and bytea).
constexpr unsigned kInt8 = 20;
constexpr unsigned kText = 25;
constexpr unsigned kBytea = 17;

std::string_view StateOf(const PGresult* aResult) {
  const char* state = aResult ? PQresultErrorField(aResult, PG_DIAG_SQLSTATE) : nullptr;
  return state ? std::string_view(state) : std::string_view();
}

// The states of a transaction that another one got in the way of (a serialization failure, a deadlock,
// a wait for locks until the transaction's lock_timeout or statement_timeout): it is run again from its
// start.
bool IsConflict(std::string_view aState) {
  return aState == "40001" || aState == "40P01" || aState == "55P03" || aState == "57014";
}

// A unique key that another row holds.
constexpr std::string_view kUniqueViolation = "23505";

// The states of a connection that the server ends or refuses for no fault of the client's: class 08
// (a connection exception), 53 (insufficient resources; 53300: "too many clients", a role's or a
// database's limit, the places kept for others) and 57P (an operator's: 57P01 and 57P02, the server
// stops; 57P03, it starts up, shuts down or recovers).
bool EndsOrRefusesTheConnection(std::string_view aState) {
  return aState.starts_with("08") || aState.starts_with("53") || aState.starts_with("57P");
}

// Why a connection attempt failed, from libpq's message (with the server's SQLSTATEs in it): the reason
// as the server and libpq said it, and whether the server cannot be reached: libpq could not make the
// connection or it ended (no state: the server is stopped, its host does not answer), or the server
// refused it for want of room or while it starts up, shuts down or recovers (EndsOrRefusesTheConnection).
// Any other state is the server's refusal of this client (a password, a user, a database).
struct ConnectionRefusal {
  std::string mReason;
  bool mUnreachable = true;
};

ConnectionRefusal RefusalOf(std::string_view aMessage) {
  ConnectionRefusal refusal;
  // Each message of the server reads "<severity>:  <SQLSTATE>: <text>", and a line "LOCATION:  ..." after
  // it, which the reason leaves out.
  for (std::size_t lineStart = 0; lineStart < aMessage.size();) {
    std::size_t lineEnd = aMessage.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = aMessage.size();
    std::string_view line = aMessage.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (line.starts_with("LOCATION:  ")) continue;
    std::string text(line);
    for (std::size_t at = text.find(":  "); at != std::string::npos; at = text.find(":  ", at + 1)) {
      const std::size_t code = at + 3;
      if (code + 7 > text.size() || text.compare(code + 5, 2, ": ") != 0) continue;
      const std::string_view state = std::string_view(text).substr(code, 5);
      if (!std::all_of(state.begin(), state.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); })) {
        continue;
      }
      if (!EndsOrRefusesTheConnection(state)) refusal.mUnreachable = false;
      text.erase(code, 7);
      break;
    }
    if (!refusal.mReason.empty()) refusal.mReason += "\n";
    refusal.mReason += text;
  }
  while (!refusal.mReason.empty() && (refusal.mReason.back() == '\n' || refusal.mReason.back() == ' ')) {
    refusal.mReason.pop_back();
  }
  return refusal;
}

// When a connection attempt without an answer time of its own ends: after its connect_timeout (libpq
// takes less than 2 seconds as 2), or never without one.
std::optional<std::chrono::steady_clock::time_point> ConnectAttemptEnd(PGconn* aConn) {
  std::optional<std::chrono::steady_clock::time_point> end;
  PQconninfoOption* const options = PQconninfo(aConn);
  for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
    if (std::string_view(option->keyword) != "connect_timeout" || !option->val) continue;
    int seconds = 0;
    const std::string_view value(option->val);
    std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (seconds > 0) end = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 2));
  }
  PQconninfoFree(options);
  return end;
}

// Whether aText holds the word aWord (in any case, not as a part of a longer name).
bool HoldsWord(std::string_view aText, std::string_view aWord) {
  const auto namePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = 0; at + aWord.size() <= aText.size(); ++at) {
    const bool same = std::equal(
        aWord.begin(), aWord.end(), aText.begin() + static_cast<std::ptrdiff_t>(at), [](char aLeft, char aRight) {
          return std::toupper(static_cast<unsigned char>(aLeft)) == std::toupper(static_cast<unsigned char>(aRight));
        });
    if (same && (at == 0 || !namePart(aText[at - 1])) &&
        (at + aWord.size() == aText.size() || !namePart(aText[at + aWord.size()]))) {
      return true;
    }
  }
  return false;
}

// The first word of aText (after blanks), in upper case.
std::string FirstWord(std::string_view aText) {
  std::string word;
  for (std::size_t at = aText.find_first_not_of(" \t\n");
       at < aText.size() && std::isalpha(static_cast<unsigned char>(aText[at])); ++at) {
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(aText[at])));
  }
  return word;
}

// "?N" as "$N", a bare "?" numbered after the highest number so far (as SQLite numbers it); quoted
// texts are left as they are.
std::string NumberParameters(std::string_view aText) {
  std::string out;
  out.reserve(aText.size() + 8);
  int highest = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (c == '\'') quoted = !quoted;
    if (quoted || c != '?') {
      out += c;
      continue;
    }
    std::size_t end = i + 1;
    while (end < aText.size() && aText[end] >= '0' && aText[end] <= '9') ++end;
    int number = highest + 1;
    if (end > i + 1) std::from_chars(aText.data() + i + 1, aText.data() + end, number);
    highest = std::max(highest, number);
    out += '$';
    out += std::to_string(number);
    i = end - 1;
  }
  return out;
}

// True when no mapping of VxRefPostgresText changes aText: it holds no parameter and none of the words
// that the mappings look for (found without regard to case, as the mappings find them).
bool LeftAsWritten(std::string_view aText) {
  if (aText.find('?') != std::string_view::npos) return false;
  std::string lower(aText);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string_view word : {"integer", "blob", "collate", "sqlite_sequence"}) {
    if (lower.find(word) != std::string::npos) return false;
  }
  return true;
}

}  // namespace

std::string VxRefPostgresText(std::string_view aSqliteText) {
  if (LeftAsWritten(aSqliteText)) return std::string(aSqliteText);
  struct Mapping {
    std::regex mFrom;
    const char* mTo;
  };
  // Never destroyed: statements may still be made while a program's static objects go at its exit.
  static const std::vector<Mapping>& kMappings = *[] {
    auto* mappings = new std::vector<Mapping>;
    const auto add = [&](const char* aFrom, const char* aTo) {
      mappings->push_back({std::regex(aFrom, std::regex::ECMAScript | std::regex::icase), aTo});
    };
    add(R"(\bINTEGER PRIMARY KEY( AUTOINCREMENT)?)", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    add(R"(length\(CAST\((\w+) AS BLOB\)\))", "octet_length($1)");
    add(R"(\(SELECT seq FROM sqlite_sequence WHERE name = '\w+'\))", "NULL::BIGINT");
    add(R"( COLLATE NOCASE)", "");
    add(R"(\bINTEGER\b)", "BIGINT");
    add(R"(\bBLOB\b)", "BYTEA");
    return mappings;
  }();
  std::string text = NumberParameters(aSqliteText);
  for (const Mapping& mapping : kMappings) text = std::regex_replace(text, mapping.mFrom, mapping.mTo);
  return text;
}

// ---- Connection ----

VxRefPgConnection::VxRefPgConnection(const std::string& aUrl, std::optional<Deadline> aAnswerBy)
    : mAnswerBy(aAnswerBy) {
  // A connection attempt ends after kConnectWait unless aUrl names a connect_timeout of its own (given
  // after the defaults, what aUrl names wins; so do its keepalives and tcp_user_timeout): a host that
  // does not answer holds no request for the minutes of the system's own bound. The attempt goes step
  // by step, each step's wait for the socket ending with that bound from the attempt's start, or with
  // aAnswerBy when that comes first. The server's messages name their SQLSTATE while it lasts, so that
  // a refusal for want of room is told from any other.
  const std::string wait = std::to_string(kConnectWait.count());
  const std::string idle = std::to_string(kKeepaliveIdle.count());
  const std::string unacknowledged = std::to_string(std::chrono::milliseconds(kUnacknowledgedWait).count());
  const char* const keys[] = {"connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
                              "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
  const char* const values[] = {wait.c_str(),           "1",          idle.c_str(), "1", "3",
                                unacknowledged.c_str(), aUrl.c_str(), nullptr};
  mConn = PQconnectStartParams(keys, values, 1);
  if (!mConn) throw VxRefDatabaseError("the database cannot be reached: no memory for its connection");
  PQsetErrorVerbosity(mConn, PQERRORS_VERBOSE);
  std::optional<Deadline> waitsEnd = ConnectAttemptEnd(mConn);
  if (mAnswerBy && (!waitsEnd || *mAnswerBy < *waitsEnd)) waitsEnd = mAnswerBy;
  PostgresPollingStatusType step = PGRES_POLLING_WRITING;  // libpq's first step writes
  while (PQstatus(mConn) != CONNECTION_BAD && step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
    if (!WaitForSocket(step == PGRES_POLLING_READING ? POLLIN : POLLOUT, waitsEnd)) {
      PQfinish(mConn);
      mConn = nullptr;
      throw VxRefDatabaseSilent("the database cannot be reached: its server did not answer in time");
    }
    step = PQconnectPoll(mConn);
  }
  if (PQstatus(mConn) != CONNECTION_OK) {
    const ConnectionRefusal refusal = RefusalOf(PQerrorMessage(mConn));
    PQfinish(mConn);
    mConn = nullptr;
    if (refusal.mUnreachable) throw VxRefDatabaseUnreachable("the database cannot be reached: " + refusal.mReason);
    throw VxRefDatabaseError("the database cannot be reached: " + refusal.mReason);
  }
  PQsetErrorVerbosity(mConn, PQERRORS_DEFAULT);
  // Notices (an IF NOT EXISTS that found its table) are not the server's log. libpq hands on as a
  // notice too the error with which the server ends a connection that is between two statements (a
  // stop, an ended session): it is kept, since the connection ends with it.
  PQsetNoticeReceiver(
      mConn,
      [](void* aConnection, const PGresult* aNotice) {
        const char* severity = PQresultErrorField(aNotice, PG_DIAG_SEVERITY_NONLOCALIZED);
        if (!severity || (std::string_view(severity) != "FATAL" && std::string_view(severity) != "PANIC")) return;
        std::string& endedBy = static_cast<VxRefPgConnection*>(aConnection)->mEndedBy;
        endedBy = PQresultErrorMessage(aNotice);
        while (!endedBy.empty() && (endedBy.back() == '\n' || endedBy.back() == ' ')) endedBy.pop_back();
      },
      this);
  AnswerBy(mAnswerBy);
}

VxRefPgConnection::~VxRefPgConnection() { PQfinish(mConn); }

void VxRefPgConnection::AnswerBy(std::optional<Deadline> aDeadline) {
  mAnswerBy = aDeadline;
  // Without blocking, what is sent to a server that takes nothing waits in libpq's buffer (and the
  // wait for the socket ends with the deadline), and the connection's end sends nothing that waits.
  if (mConn) PQsetnonblocking(mConn, mAnswerBy ? 1 : 0);
}

void VxRefPgConnection::CancelAt(std::optional<Deadline> aTime) { mCancelAt = aTime; }

bool VxRefPgConnection::WaitForSocket(short aEvents, std::optional<Deadline> aUntil) const {
  for (;;) {
    int wait = -1;
    if (aUntil) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*aUntil - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      wait = static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX));
    }
    pollfd socket{PQsocket(mConn), aEvents, 0};
    if (socket.fd < 0) return true;  // no socket: libpq's next call says why
    const int ready = poll(&socket, 1, wait);
    // A failure of poll itself is left to libpq's next call, which meets the socket's state.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
  }
}

void VxRefPgConnection::Drop() {
  PQfinish(mConn);
  mConn = nullptr;
  mDropped = true;
  mPrepared.clear();
}

void VxRefPgConnection::CheckNotDropped() const {
  if (mDropped) {
    throw VxRefDatabaseSilent("the connection to the database was dropped: its server did not answer in time");
  }
}

void VxRefPgConnection::FailSilent(bool aCancelled, bool aMayHaveCommitted) {
  const std::string silence =
      aCancelled ? "its server did not answer in time: neither a statement that ran past the request's time nor, "
                   "within " +
                       std::to_string(std::chrono::milliseconds(kCancelAnswerWait).count()) + " ms, its cancel"
                 : "its server did not answer in time";
  const std::string what =
      aMayHaveCommitted
          ? "the outcome of its commit is unknown: the connection to the database was dropped after the commit was "
            "sent (" +
                silence + ")"
          : "the database cannot be reached: the connection to it was dropped (" + silence + ")";
  if (mReach) mReach->CannotBeReached(mRound, what, VxRefDatabaseFailure::Silent);
  if (aMayHaveCommitted) throw VxRefDatabaseCommitUnknown(what);
  throw VxRefDatabaseSilent(what);
}

void VxRefPgConnection::CheckMaySend() const {
  CheckNotDropped();
  // Ended by the server (a statement before found it so): nothing is sent, so nothing more commits.
  if (PQstatus(mConn) == CONNECTION_BAD) {
    throw VxRefDatabaseUnreachable("the database cannot be reached: its server ended the connection");
  }
  if (mCancelAt && std::chrono::steady_clock::now() >= *mCancelAt) {
    throw VxRefDatabaseConflict("a statement was not begun: the time of its lock waits had ended");
  }
}

namespace {

// The cancels of this process on their way (each on a thread of its own, until its server closed the
// cancel's connection), at most kCancelsOnTheirWayMost: beyond them none is sent (a host that holds
// them all answers no statement either, and each statement's wait ends without its cancel).
std::atomic<int> gCancelsOnTheirWay{0};
constexpr int kCancelsOnTheirWayMost = 256;

}  // namespace

void VxRefPgConnection::SendCancel() {
  // A cancel that is not sent leaves the statement to kCancelAnswerWait.
  if (gCancelsOnTheirWay.fetch_add(1) >= kCancelsOnTheirWayMost) {
    gCancelsOnTheirWay.fetch_sub(1);
    return;
  }
  PGcancel* const cancel = PQgetCancel(mConn);
  if (!cancel) {
    gCancelsOnTheirWay.fetch_sub(1);
    return;
  }
  // PQcancel connects to the server, sends the cancel and waits until the server has taken it and
  // closed that connection, without a bound of its own; the cancel holds a copy of what it needs, so
  // the connection may go meanwhile.
  auto through = std::make_shared<std::atomic<bool>>(false);
  try {
    std::thread([cancel, through] {
      char reason[256];
      PQcancel(cancel, reason, sizeof reason);
      PQfreeCancel(cancel);
      through->store(true);
      gCancelsOnTheirWay.fetch_sub(1);
    }).detach();
  } catch (const std::system_error&) {
    PQfreeCancel(cancel);
    gCancelsOnTheirWay.fetch_sub(1);
    return;
  }
  mCancelThrough = std::move(through);
}

PGresult* VxRefPgConnection::Answer(int aSent, bool aMayCommit) {
  if (!aSent) return nullptr;  // the connection's message says why
  // Waits until the socket is ready for aEvents: false once the connection was dropped, for an answer
  // that did not come by mAnswerBy or within kCancelAnswerWait of a cancel sent at mCancelAt.
  std::optional<Deadline> cancelAt = mCancelAt;
  std::optional<Deadline> cancelAnsweredBy;
  const auto ready = [&](short aEvents) {
    for (;;) {
      const std::optional<Deadline> ownBound = cancelAnsweredBy ? cancelAnsweredBy : cancelAt;
      std::optional<Deadline> until = mAnswerBy;
      if (ownBound && (!until || *ownBound < *until)) until = ownBound;
      if (WaitForSocket(aEvents, until)) return true;
      if (cancelAt && !cancelAnsweredBy && (!mAnswerBy || *cancelAt < *mAnswerBy)) {
        SendCancel();
        cancelAnsweredBy = std::chrono::steady_clock::now() + kCancelAnswerWait;
        continue;
      }
      Drop();
      return false;
    }
  };
  // Fails once the connection was dropped: the server did not answer in time (after a cancel, the
  // statement that ran past its time).
  const auto failDropped = [&] { FailSilent(cancelAnsweredBy.has_value(), aMayCommit); };
  // What libpq could not send at once goes as the server takes it.
  for (int left = PQflush(mConn); left != 0; left = PQflush(mConn)) {
    if (left < 0) return nullptr;
    if (!ready(POLLIN | POLLOUT)) failDropped();
    if (!PQconsumeInput(mConn)) return nullptr;
  }
  // Every result of what was sent, the last one kept (as PQexec keeps it).
  PGresult* last = nullptr;
  for (;;) {
    while (PQisBusy(mConn)) {
      if (!ready(POLLIN)) {
        PQclear(last);
        failDropped();
      }
      if (!PQconsumeInput(mConn)) break;  // the connection failed: the next result says so
    }
    PGresult* result = PQgetResult(mConn);
    if (!result) break;
    // The server's error stays the answer when libpq then finds the connection ended (as PQexec keeps it).
    if (last && PQresultStatus(last) == PGRES_FATAL_ERROR && PQresultStatus(result) == PGRES_FATAL_ERROR) {
      PQclear(result);
    } else {
      PQclear(last);
      last = result;
    }
    if (PQstatus(mConn) == CONNECTION_BAD) break;
  }
  return last;
}

void VxRefPgConnection::WatchedBy(VxRefDatabaseReach& aReach, std::int64_t aRound) {
  mReach = &aReach;
  mRound = aRound;
}

bool VxRefPgConnection::MayCommit(std::string_view aText, bool aStatements) const {
  if (aStatements && HoldsWord(aText, "COMMIT")) return true;
  if (InTransaction()) return false;
  const std::string first = FirstWord(aText);
  return first != "BEGIN" && first != "SELECT" && first != "ROLLBACK";
}

void VxRefPgConnection::CheckNotEndedBeforeCommit() {
  // Nothing is owed between two statements: what arrived is the server's error that ends the
  // connection (kept in mEndedBy) and its close, or a notice.
  for (pollfd waiting{PQsocket(mConn), POLLIN, 0}; mEndedBy.empty() && poll(&waiting, 1, 0) > 0;) {
    const bool read = PQconsumeInput(mConn) != 0;
    PQisBusy(mConn);  // parses what arrived: the server's error reaches the notice receiver
    if (!read || PQstatus(mConn) == CONNECTION_BAD) break;
  }
  if (mEndedBy.empty() && PQstatus(mConn) != CONNECTION_BAD) return;
  const std::string reason = !mEndedBy.empty() ? mEndedBy : std::string(PQerrorMessage(mConn));
  const std::string what = "its server ended the connection to the database (" + reason + ")";
  if (mReach) mReach->CannotBeReached(mRound, what, VxRefDatabaseFailure::ConnectionEnded);
  throw VxRefDatabaseUnreachable(what);
}

void VxRefPgConnection::Fail(PGresult* aResult, const std::string& aWhat, bool aMayHaveCommitted) {
  std::string reason = aResult ? PQresultErrorMessage(aResult) : PQerrorMessage(mConn);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  const std::string state(StateOf(aResult));
  const bool answered = aResult != nullptr;
  PQclear(aResult);
  if (PQstatus(mConn) == CONNECTION_BAD) {
    // The connection ended (the server stops or restarts). Nothing is committed where what may commit
    // was not sent whole (no result), or where the server answered it with an error of its own (with
    // its state, as a stop or an ended session sends: the transaction ends without its commit);
    // otherwise whether the commit sent was made is unknown.
    const bool unknown = aMayHaveCommitted && answered && state.empty();
    const std::string ended = "its server ended the connection to the database (" + reason + ")";
    if (mReach) mReach->CannotBeReached(mRound, ended, VxRefDatabaseFailure::ConnectionEnded);
    if (unknown) {
      throw VxRefDatabaseCommitUnknown(
          "the outcome of its commit is unknown: the connection to the database ended after the commit was sent (" +
          reason + ")");
    }
    throw VxRefDatabaseUnreachable(ended);
  }
  if (IsConflict(state)) throw VxRefDatabaseConflict(aWhat + ": " + reason);
  if (state == kUniqueViolation) throw VxRefDatabaseDuplicate(aWhat + ": " + reason);
  throw VxRefDatabaseError(aWhat + ": " + reason);
}

void VxRefPgConnection::Exec(std::string_view aSql) {
  CheckMaySend();
  // A text that no mapping changes (a transaction's, or one made anew for each call) is sent as it is;
  // any other is mapped once per connection, as a statement's text is.
  const bool asWritten = LeftAsWritten(aSql);
  const std::string written = asWritten ? std::string(aSql) : std::string();
  const char* text = asWritten ? written.c_str() : Mapped(aSql).c_str();
  const bool mayCommit = MayCommit(text, true);
  if (mayCommit) CheckNotEndedBeforeCommit();
  PGresult* result = WaitsItself() ? Answer(PQsendQuery(mConn, text), mayCommit) : PQexec(mConn, text);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "database statement failed", mayCommit);
  mChanges = std::atoi(PQcmdTuples(result));
  PQclear(result);
}

void VxRefPgConnection::ExecEnd(std::string_view aSql) {
  // The cancel and the answer time come back with the end, whatever becomes of it.
  struct Restored {
    VxRefPgConnection& mConnection;
    std::optional<Deadline> mCancelAt;
    std::optional<Deadline> mAnswerBy;
    ~Restored() {
      mConnection.mCancelAt = mCancelAt;
      mConnection.AnswerBy(mAnswerBy);
    }
  } restored{*this, std::exchange(mCancelAt, std::nullopt), mAnswerBy};
  if (mReach && mAnswerBy) AnswerBy(std::max(*mAnswerBy, std::chrono::steady_clock::now() + kCancelAnswerWait));
  Exec(aSql);
}

bool VxRefPgConnection::InTransaction() const { return PQtransactionStatus(mConn) != PQTRANS_IDLE; }

bool VxRefPgConnection::Usable() const {
  if (mDropped || PQstatus(mConn) != CONNECTION_OK) return false;
  if (mReach && mReach->EndedSince(mRound)) return false;
  if (mCancelThrough && !mCancelThrough->load()) return false;
  // Between transactions nothing is owed: input (or the end of the connection) means the server
  // ended it.
  pollfd idle{PQsocket(mConn), POLLIN, 0};
  return poll(&idle, 1, 0) == 0;
}

const std::string& VxRefPgConnection::Mapped(std::string_view aSql) {
  const auto found = mMapped.find(aSql);
  if (found != mMapped.end()) return found->second;
  return mMapped.emplace(std::string(aSql), VxRefPostgresText(aSql)).first->second;
}

const std::string& VxRefPgConnection::Prepared(const std::string& aText, const std::vector<unsigned>& aTypes) {
  std::string key = aText;
  key += '\0';
  for (const unsigned type : aTypes) key += std::to_string(type) + ",";
  const auto found = mPrepared.find(key);
  if (found != mPrepared.end()) return found->second;
  CheckMaySend();
  std::string name = "s" + std::to_string(mPrepared.size() + 1);
  const auto count = static_cast<int>(aTypes.size());
  const auto* types = reinterpret_cast<const Oid*>(aTypes.data());
  PGresult* result = WaitsItself() ? Answer(PQsendPrepare(mConn, name.c_str(), aText.c_str(), count, types), false)
                                   : PQprepare(mConn, name.c_str(), aText.c_str(), count, types);
  if (PQresultStatus(result) != PGRES_COMMAND_OK) Fail(result, "a statement cannot be prepared");
  PQclear(result);
  return mPrepared.emplace(std::move(key), std::move(name)).first->second;
}

// ---- Statement ----

VxRefPgStatement::VxRefPgStatement(VxRefPgConnection& aConn, std::string_view aSql)
    : mConn(aConn), mText(aConn.Mapped(aSql)) {}

VxRefPgStatement::~VxRefPgStatement() { PQclear(mResult); }

VxRefPgStatement::Value& VxRefPgStatement::At(int aIndex) {
  if (aIndex < 1) throw VxRefDatabaseError("a value cannot be bound: parameters are numbered from 1");
  if (mValues.size() < static_cast<std::size_t>(aIndex)) mValues.resize(static_cast<std::size_t>(aIndex));
  return mValues[static_cast<std::size_t>(aIndex - 1)];
}

void VxRefPgStatement::Bind(int aIndex, std::int64_t aValue) { At(aIndex) = {kInt8, std::to_string(aValue), true}; }

void VxRefPgStatement::Bind(int aIndex, std::string_view aText) { At(aIndex) = {kText, std::string(aText), true}; }

void VxRefPgStatement::BindBytes(int aIndex, const std::vector<unsigned char>& aBytes) {
  At(aIndex) = {kBytea, std::string(aBytes.begin(), aBytes.end()), true};
}

void VxRefPgStatement::BindNull(int aIndex) { At(aIndex) = {0, {}, true}; }

void VxRefPgStatement::Clear() {
  PQclear(mResult);
  mResult = nullptr;
  mRow = -1;
  mRan = false;
}

bool VxRefPgStatement::Step() {
  if (!mRan) {
    std::vector<unsigned> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    types.reserve(mValues.size());
    values.reserve(mValues.size());
    lengths.reserve(mValues.size());
    formats.reserve(mValues.size());
    for (const Value& value : mValues) {
      // A parameter never bound (one the text need not use) is typed all the same, as a NULL number.
      types.push_back(value.mBound ? value.mType : kInt8);
      values.push_back(value.mType == 0 ? nullptr : value.mBytes.c_str());
      lengths.push_back(static_cast<int>(value.mBytes.size()));
      formats.push_back(value.mType == kBytea ? 1 : 0);
    }
    const std::string& name = mConn.Prepared(mText, types);
    mConn.CheckMaySend();
    const bool mayCommit = mConn.MayCommit(mText, false);
    if (mayCommit) mConn.CheckNotEndedBeforeCommit();
    mRan = true;
    PGconn* const conn = mConn.mConn;
    const auto count = static_cast<int>(values.size());
    mResult = mConn.WaitsItself()
                  ? mConn.Answer(PQsendQueryPrepared(conn, name.c_str(), count, values.data(), lengths.data(),
                                                     formats.data(), 0),
                                 mayCommit)
                  : PQexecPrepared(conn, name.c_str(), count, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(mResult);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      PGresult* failed = mResult;
      mResult = nullptr;
      mConn.Fail(failed, "a statement failed", mayCommit);
    }
    mConn.mChanges = std::atoi(PQcmdTuples(mResult));
  }
  ++mRow;
  return mRow < PQntuples(mResult);
}

void VxRefPgStatement::Reset() { Clear(); }

std::int64_t VxRefPgStatement::Int(int aColumn) const {
  if (PQgetisnull(mResult, mRow, aColumn)) return 0;
  const char* text = PQgetvalue(mResult, mRow, aColumn);
  // Truth values (of a comparison) count as 1 and 0, as in SQLite.
  if (text[0] == 't') return 1;
  if (text[0] == 'f') return 0;
  std::int64_t value = 0;
  std::from_chars(text, text + PQgetlength(mResult, mRow, aColumn), value);
  return value;
}

std::string VxRefPgStatement::Text(int aColumn) const {
  return std::string(PQgetvalue(mResult, mRow, aColumn), static_cast<std::size_t>(PQgetlength(mResult, mRow, aColumn)));
}

std::vector<unsigned char> VxRefPgStatement::Blob(int aColumn) const {
  if (PQgetisnull(mResult, mRow, aColumn)) return {};
  const auto* text = reinterpret_cast<const unsigned char*>(PQgetvalue(mResult, mRow, aColumn));
  if (PQftype(mResult, aColumn) != kBytea) {
    return std::vector<unsigned char>(text, text + PQgetlength(mResult, mRow, aColumn));
  }
  std::size_t size = 0;
  unsigned char* bytes = PQunescapeBytea(text, &size);
  if (!bytes) throw VxRefDatabaseError("bytes of the database cannot be read");
  std::vector<unsigned char> out(bytes, bytes + size);
  PQfreemem(bytes);
  return out;
}

bool VxRefPgStatement::IsNull(int aColumn) const { return PQgetisnull(mResult, mRow, aColumn) != 0; }
