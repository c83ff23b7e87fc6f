#include "VxRefDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <thread>
#include <mutex>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <sqlite3.h>

#include "VxLog.h"
#include "VxRefBackEnd.h"
#include "VxRefKeptMapping.h"
#include "VxRefPeriodicTask.h"
#include "VxRefPostgres.h"

namespace {

// Every connection opens the file by a path without links (the server takes the database's folder by
// the rule of VxRefOwnFolders.h and opens the file by its resolved path): SQLite then follows no link
// at the database's name, on its way there, or at its journal, its log or its shared memory.
constexpr int kNoLink = SQLITE_OPEN_NOFOLLOW;

// The schema, one step per version: step i brings a database of version i to version i + 1. Later
// steps add tables and columns (the community's songs, comments, likes and follows refer to users.id).
constexpr const char* kSchemaSteps[] = {
    // Version 1: accounts, sessions, mailed codes, application events, news articles.
    R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash BLOB NOT NULL,
  password_salt BLOB NOT NULL,
  password_rounds INTEGER NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  bio TEXT NOT NULL DEFAULT '',
  avatar TEXT NOT NULL DEFAULT '',
  badges TEXT NOT NULL DEFAULT '',
  score INTEGER NOT NULL DEFAULT 0,
  link1 TEXT NOT NULL DEFAULT '',
  link2 TEXT NOT NULL DEFAULT '',
  link3 TEXT NOT NULL DEFAULT '',
  link4 TEXT NOT NULL DEFAULT '',
  link5 TEXT NOT NULL DEFAULT '',
  question TEXT NOT NULL DEFAULT '',
  answer_hash BLOB,
  answer_salt BLOB,
  answer_rounds INTEGER NOT NULL DEFAULT 0,
  serial TEXT NOT NULL DEFAULT '',
  register_time INTEGER NOT NULL,
  last_login INTEGER NOT NULL DEFAULT 0,
  last_logout INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created INTEGER NOT NULL,
  expires INTEGER NOT NULL,
  serial TEXT NOT NULL DEFAULT ''
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE codes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  purpose TEXT NOT NULL CHECK (purpose IN ('verify', 'recover')),
  user_id INTEGER NOT NULL,
  email_key TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  created INTEGER NOT NULL,
  expires INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  verified INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX codes_lookup ON codes(purpose, user_id, email_key);
CREATE TABLE app_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  time INTEGER NOT NULL,
  user_id INTEGER,
  serial TEXT,
  type TEXT,
  code INTEGER,
  body TEXT NOT NULL
);
CREATE TABLE articles (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  art_type INTEGER NOT NULL,
  time INTEGER NOT NULL,
  expiration INTEGER NOT NULL,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  language TEXT NOT NULL,
  link_text TEXT NOT NULL,
  link_action TEXT NOT NULL,
  image_name TEXT NOT NULL
);
CREATE INDEX articles_time ON articles(language, time);
)sql",
    // Version 2: counters of failed log-ins, mailed codes and wrong codes (VxRefCounters.h).
    R"sql(
CREATE TABLE counters (
  scope TEXT NOT NULL,
  subject TEXT NOT NULL,
  count INTEGER NOT NULL,
  expires INTEGER NOT NULL,
  PRIMARY KEY (scope, subject)
);
CREATE INDEX counters_expiry ON counters(expires);
)sql",
    // Version 3: the community (VxRefCommunity.h). A user's "score" becomes the artist score: the sum
    // of the scores of the user's listed songs; followers and the counts of listed songs are kept
    // beside it. Songs are numbered per type; a song's score follows from its counters.
    R"sql(
ALTER TABLE users ADD COLUMN followers INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN discoveries INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN remixes INTEGER NOT NULL DEFAULT 0;
CREATE INDEX users_top ON users(score DESC, followers DESC, register_time, id);
CREATE INDEX users_popular ON users(followers DESC, score DESC, id);
CREATE INDEX users_newest ON users(register_time DESC, id DESC);
CREATE TABLE songs (
  type INTEGER NOT NULL CHECK (type IN (1, 2)),
  id INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id),
  song_id INTEGER NOT NULL,
  listed INTEGER NOT NULL CHECK (listed IN (0, 1)),
  origin_type INTEGER NOT NULL,
  origin_id INTEGER NOT NULL,
  origin_disc_id INTEGER NOT NULL,
  origin_remix_id INTEGER NOT NULL,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  cover TEXT NOT NULL,
  description TEXT NOT NULL,
  genre INTEGER NOT NULL,
  remix_level INTEGER NOT NULL,
  songfile TEXT NOT NULL,
  upload_time INTEGER NOT NULL,
  plays INTEGER NOT NULL DEFAULT 0,
  likes INTEGER NOT NULL DEFAULT 0,
  comments INTEGER NOT NULL DEFAULT 0,
  remixes INTEGER NOT NULL DEFAULT 0,
  score INTEGER GENERATED ALWAYS AS (plays + 3 * likes + 4 * comments + 8 * remixes) STORED,
  PRIMARY KEY (type, id)
);
CREATE INDEX songs_latest ON songs(type, listed, upload_time DESC, id DESC);
CREATE INDEX songs_chart ON songs(type, listed, score DESC, upload_time DESC, id DESC);
CREATE INDEX songs_genre_chart ON songs(type, listed, genre, score DESC, upload_time DESC, id DESC);
CREATE INDEX songs_liked ON songs(type, listed, likes DESC, upload_time DESC, id DESC);
CREATE INDEX songs_user ON songs(user_id, type, listed, upload_time DESC);
CREATE INDEX songs_origin ON songs(origin_type, origin_id, listed);
CREATE INDEX songs_song_id ON songs(song_id, type);
CREATE TABLE likes (
  user_id INTEGER NOT NULL,
  type INTEGER NOT NULL,
  song INTEGER NOT NULL,
  time INTEGER NOT NULL,
  PRIMARY KEY (user_id, type, song)
);
CREATE TABLE plays (
  user_id INTEGER NOT NULL,
  type INTEGER NOT NULL,
  song INTEGER NOT NULL,
  time INTEGER NOT NULL,
  PRIMARY KEY (user_id, type, song)
);
CREATE TABLE comments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type INTEGER NOT NULL,
  song INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id),
  comment TEXT NOT NULL,
  time INTEGER NOT NULL
);
CREATE INDEX comments_song ON comments(type, song, id DESC);
CREATE TABLE follows (
  follower_id INTEGER NOT NULL REFERENCES users(id),
  followed_id INTEGER NOT NULL REFERENCES users(id),
  time INTEGER NOT NULL,
  PRIMARY KEY (follower_id, followed_id)
);
CREATE INDEX follows_followed ON follows(followed_id);
CREATE TABLE activity (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL,
  time INTEGER NOT NULL,
  comment_id INTEGER,
  song_type INTEGER NOT NULL,
  song INTEGER NOT NULL
);
CREATE TABLE notifications (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL,
  action_user_id INTEGER NOT NULL,
  time INTEGER NOT NULL,
  notif_type INTEGER NOT NULL,
  comment_id INTEGER,
  song_type INTEGER NOT NULL,
  song INTEGER NOT NULL
);
CREATE INDEX notifications_user ON notifications(user_id, id DESC);
)sql",
    // Version 4: a song's score counts the members who commented ("commenters") rather than the
    // comments (the table is made anew: its score is a computed column), and the members' scores
    // follow; user names are compared without regard to case; e-mail keys take their normalised form
    // (the step's own code, VxRefDatabase::Open's aUpgrade; rows that would collide keep theirs).
    R"sql(
CREATE TABLE songs_v4 (
  type INTEGER NOT NULL CHECK (type IN (1, 2)),
  id INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id),
  song_id INTEGER NOT NULL,
  listed INTEGER NOT NULL CHECK (listed IN (0, 1)),
  origin_type INTEGER NOT NULL,
  origin_id INTEGER NOT NULL,
  origin_disc_id INTEGER NOT NULL,
  origin_remix_id INTEGER NOT NULL,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  cover TEXT NOT NULL,
  description TEXT NOT NULL,
  genre INTEGER NOT NULL,
  remix_level INTEGER NOT NULL,
  songfile TEXT NOT NULL,
  upload_time INTEGER NOT NULL,
  plays INTEGER NOT NULL DEFAULT 0,
  likes INTEGER NOT NULL DEFAULT 0,
  comments INTEGER NOT NULL DEFAULT 0,
  commenters INTEGER NOT NULL DEFAULT 0,
  remixes INTEGER NOT NULL DEFAULT 0,
  score INTEGER GENERATED ALWAYS AS (plays + 3 * likes + 4 * commenters + 8 * remixes) STORED,
  PRIMARY KEY (type, id)
);
INSERT INTO songs_v4 (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, origin_remix_id,
                      artist, title, cover, description, genre, remix_level, songfile, upload_time, plays, likes,
                      comments, commenters, remixes)
  SELECT type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, origin_remix_id, artist, title,
         cover, description, genre, remix_level, songfile, upload_time, plays, likes, comments,
         (SELECT COUNT(DISTINCT c.user_id) FROM comments c WHERE c.type = songs.type AND c.song = songs.id), remixes
  FROM songs;
DROP TABLE songs;
ALTER TABLE songs_v4 RENAME TO songs;
CREATE INDEX songs_latest ON songs(type, listed, upload_time DESC, id DESC);
CREATE INDEX songs_chart ON songs(type, listed, score DESC, upload_time DESC, id DESC);
CREATE INDEX songs_genre_chart ON songs(type, listed, genre, score DESC, upload_time DESC, id DESC);
CREATE INDEX songs_liked ON songs(type, listed, likes DESC, upload_time DESC, id DESC);
CREATE INDEX songs_user ON songs(user_id, type, listed, upload_time DESC);
CREATE INDEX songs_origin ON songs(origin_type, origin_id, listed);
CREATE INDEX songs_song_id ON songs(song_id, type);
CREATE INDEX comments_member ON comments(type, song, user_id);
UPDATE users SET score = COALESCE((SELECT SUM(s.score) FROM songs s WHERE s.user_id = users.id AND s.listed = 1), 0);
CREATE INDEX users_name_nocase ON users(username COLLATE NOCASE);
)sql",
    // Version 5: indexes that match the filter and the order of every song list, so that a list reads
    // its rows in order and stops after them: a member's own songs by score and by time (with and
    // without a genre), a genre's songs by time and by likes, a song's remixes by time, and the
    // discoveries of a catalogue song (the share check). They replace the indexes whose columns they
    // begin with.
    R"sql(
DROP INDEX IF EXISTS songs_user;
DROP INDEX IF EXISTS songs_origin;
DROP INDEX IF EXISTS songs_song_id;
CREATE INDEX IF NOT EXISTS songs_user_latest ON songs(user_id, type, listed, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_user_genre_latest ON songs(user_id, type, listed, genre, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_user_chart ON songs(user_id, type, listed, score DESC, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_user_genre_chart ON songs(user_id, type, listed, genre, score DESC, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_genre_latest ON songs(type, listed, genre, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_genre_liked ON songs(type, listed, genre, likes DESC, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_origin_latest ON songs(origin_type, origin_id, type, listed, upload_time DESC, id DESC);
CREATE INDEX IF NOT EXISTS songs_shared ON songs(song_id, type, listed DESC, id);
)sql",
    // Version 6: the shares whose followers are still being notified, one step after another (each
    // step goes on after the follower named last); a member's followers in order; the sessions by
    // their end, which a log-in clears; the address keys take the folding of Unicode letters (the
    // step's own code, as for version 4).
    R"sql(
CREATE TABLE IF NOT EXISTS share_followers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL,
  time INTEGER NOT NULL,
  notif_type INTEGER NOT NULL,
  song_type INTEGER NOT NULL,
  song INTEGER NOT NULL,
  after_follower INTEGER
);
DROP INDEX IF EXISTS follows_followed;
CREATE INDEX IF NOT EXISTS follows_of_member ON follows(followed_id, follower_id);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires);
)sql",
    // Version 7: writes that stay right beside other writers, each one statement. New numbers (of the
    // songs of each type, of the activity and of the notifications) come from a counter row that the
    // write takes, so that they follow the order of the commits and none is given twice; the members
    // who commented on a song are a row each, whose insert tells the first comment. The counters start
    // where the numbers given so far end (a number once given is never given again). Statements are
    // written in SQL that other engines take as well: user names are compared by their lower case
    // (ASCII letters, as NOCASE compared them) along an index of it, and the events keep the size of
    // their text in bytes.
    R"sql(
ALTER TABLE app_events ADD COLUMN body_bytes INTEGER NOT NULL DEFAULT 0;
UPDATE app_events SET body_bytes = length(CAST(body AS BLOB));
CREATE TABLE IF NOT EXISTS id_counters (
  name TEXT PRIMARY KEY,
  last INTEGER NOT NULL
);
INSERT INTO id_counters (name, last) VALUES ('discoveries', 0), ('remixes', 0);
INSERT INTO id_counters (name, last)
  SELECT 'activity', COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'activity'), 0);
INSERT INTO id_counters (name, last)
  SELECT 'notifications', COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'notifications'), 0);
CREATE TABLE IF NOT EXISTS commenters (
  type INTEGER NOT NULL,
  song INTEGER NOT NULL,
  user_id INTEGER NOT NULL,
  PRIMARY KEY (type, song, user_id)
);
INSERT INTO commenters (type, song, user_id) SELECT DISTINCT type, song, user_id FROM comments;
DROP INDEX IF EXISTS comments_member;
DROP INDEX IF EXISTS users_name_nocase;
CREATE INDEX IF NOT EXISTS users_name_folded ON users(lower(username));
)sql",
};

// Rows written by SQL of their own (a copy, the data of a benchmark) may carry numbers beyond the
// counters: these start after every number in their table (run on each open, in one transaction).
constexpr const char* kIdCountersCatchUp = R"sql(
UPDATE id_counters SET last = (SELECT MAX(id) FROM songs WHERE type = 1)
  WHERE name = 'discoveries' AND last < (SELECT MAX(id) FROM songs WHERE type = 1);
UPDATE id_counters SET last = (SELECT MAX(id) FROM songs WHERE type = 2)
  WHERE name = 'remixes' AND last < (SELECT MAX(id) FROM songs WHERE type = 2);
UPDATE id_counters SET last = (SELECT MAX(id) FROM activity)
  WHERE name = 'activity' AND last < (SELECT MAX(id) FROM activity);
UPDATE id_counters SET last = (SELECT MAX(id) FROM notifications)
  WHERE name = 'notifications' AND last < (SELECT MAX(id) FROM notifications);
)sql";

// On PostgreSQL, whose writers run side by side, new numbers come from sequences (their writes never
// meet on a counter row): a song's of its type's, an activity entry's or a notification's once its
// write committed (before that the entry waits with a number below 0 of its own sequence). The
// sequences start after the counters, which the step above brought past every number in the tables.
constexpr const char* kPostgresNumbersCatchUp = R"sql(
CREATE SEQUENCE IF NOT EXISTS discovery_numbers;
CREATE SEQUENCE IF NOT EXISTS remix_numbers;
CREATE SEQUENCE IF NOT EXISTS activity_numbers;
CREATE SEQUENCE IF NOT EXISTS notification_numbers;
CREATE SEQUENCE IF NOT EXISTS pending_feed_numbers;
SELECT setval('discovery_numbers', last) FROM id_counters WHERE name = 'discoveries'
  AND last > (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM discovery_numbers);
SELECT setval('remix_numbers', last) FROM id_counters WHERE name = 'remixes'
  AND last > (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM remix_numbers);
SELECT setval('activity_numbers', last) FROM id_counters WHERE name = 'activity'
  AND last > (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM activity_numbers);
SELECT setval('notification_numbers', last) FROM id_counters WHERE name = 'notifications'
  AND last > (SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM notification_numbers);
)sql";

// The lock of PostgreSQL under which the schema is made (held to the end of the transaction).
constexpr const char* kTakeSchemaLock = "SELECT pg_advisory_xact_lock(7265101)";

// Statements a connection keeps while they are not in use; beyond, they are finalized when given back.
constexpr std::size_t kStatementsKept = 256;

std::string Message(sqlite3* aDb, const std::string& aWhat) {
  return aWhat + ": " + (aDb ? sqlite3_errmsg(aDb) : "no database");
}

// The failure aCode of SQLite: a lock that another connection holds, waited for until its time ended
// (WaitWhileBusy), is a conflict (the request is answered busy), anything else an error.
[[noreturn]] void FailSqlite(sqlite3* aDb, int aCode, const std::string& aWhat) {
  const int primary = aCode & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    throw VxRefDatabaseConflict(Message(aDb, aWhat + " (the database's lock was held by another connection until "
                                                     "the statement's time ended)"));
  }
  throw VxRefDatabaseError(Message(aDb, aWhat));
}

// The end of the lock waits of the SQLite statements that this thread runs now: of the transaction in
// which they run (VxRefTransaction), else none.
thread_local std::optional<std::chrono::steady_clock::time_point> tSqliteWaitsEnd;
// The deadline of the request that this thread serves (VxRefRequestWaitedForWorker), else none, and
// whether a wait of it reached the deadline (the wait for a worker, the tries of a unit).
thread_local std::optional<std::chrono::steady_clock::time_point> tRequestDeadline;
thread_local bool tRequestWaitReachedDeadline = false;

// The end of the waits of a unit of reading or writing that the request this thread serves begins at
// aNow: its deadline. While no wait of the request has reached the deadline, a unit that begins with
// less than kTurnAfterDeadline left (the request's own work took the time) has that much from aNow, and
// the request's deadline moves there. None outside a request.
std::optional<std::chrono::steady_clock::time_point> RequestWaitsEndFrom(std::chrono::steady_clock::time_point aNow) {
  if (tRequestDeadline && !tRequestWaitReachedDeadline &&
      *tRequestDeadline - aNow < VxRefDatabase::kTurnAfterDeadline) {
    tRequestDeadline = aNow + VxRefDatabase::kTurnAfterDeadline;
  }
  return tRequestDeadline;
}

// When a statement of the unit of reading that the request this thread serves begins now is cancelled
// (PostgreSQL): at the end of the request's waits (RequestWaitsEndFrom); past a deadline that a wait of
// the request reached, kCancelAfterDeadline from now. None outside a request.
std::optional<std::chrono::steady_clock::time_point> ReadsCancelledAt() {
  if (!tRequestDeadline) return std::nullopt;
  const auto now = std::chrono::steady_clock::now();
  const auto end = *RequestWaitsEndFrom(now);
  return now < end ? end : now + VxRefDatabase::kCancelAfterDeadline;
}

// When the PostgreSQL database must have answered what a unit of the request that this thread serves
// sends (the unit begins now, its statements cancelled at aCancelAt): kCancelAnswerWait after the
// cancel, or, for a unit that is not cancelled (work after a commit past the request's deadline),
// after kCancelAfterDeadline from now. So a host that answers nothing holds no statement of a request
// past its deadline and a moment, the connection attempt that a unit begins with included. None
// outside a request.
std::optional<std::chrono::steady_clock::time_point> RequestAnswerTime(
    std::optional<std::chrono::steady_clock::time_point> aCancelAt) {
  if (!tRequestDeadline) return std::nullopt;
  const auto cancel = aCancelAt ? *aCancelAt : std::chrono::steady_clock::now() + VxRefDatabase::kCancelAfterDeadline;
  return cancel + VxRefPgConnection::kCancelAnswerWait;
}

// How long a statement of SQLite waits, in short naps, for a lock of the file that another connection
// holds (the busy handler of every connection but the log keeper's; aTries counts the naps of this
// wait): until the end of the lock waits of its transaction, else until its request's deadline, else
// kBusyWait from the first nap. Then it gives up (0), and the statement fails as busy.
constexpr auto kBusyWait = std::chrono::seconds(5);
int WaitWhileBusy(void*, int aTries) {
  thread_local std::chrono::steady_clock::time_point tFirstNap;
  const auto now = std::chrono::steady_clock::now();
  if (aTries == 0) tFirstNap = now;
  const auto end = tSqliteWaitsEnd ? *tSqliteWaitsEnd : tRequestDeadline ? *tRequestDeadline : tFirstNap + kBusyWait;
  if (now >= end) return 0;
  // 1, 2, 4, 8 ms, then 10 ms each: a lock let go soon is taken soon.
  const auto nap = std::chrono::milliseconds(std::min(1 << std::min(aTries, 3), 10));
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(nap, end - now));
  return 1;
}

// SQLite counts every allocation in statistics that one process-wide lock guards, unless they are
// switched off before its first use (afterwards the call is refused and changes nothing).
void SwitchOffMemoryStatistics() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

// The prepared statements of one connection that are not in use, by their text.
class VxRefStatementCache {
 public:
  explicit VxRefStatementCache(sqlite3* aDb) : mDb(aDb) {}
  ~VxRefStatementCache() {
    for (auto& [text, statements] : mIdle) {
      for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    }
  }
  VxRefStatementCache(const VxRefStatementCache&) = delete;
  VxRefStatementCache& operator=(const VxRefStatementCache&) = delete;

  // A statement of the text, ready to bind and step, and the text as kept; VxRefDatabaseError when it
  // cannot be prepared.
  std::pair<sqlite3_stmt*, const std::string*> Take(std::string_view aSql) {
    std::lock_guard lock(mLock);
    auto it = mIdle.find(aSql);
    if (it == mIdle.end()) it = mIdle.emplace(std::string(aSql), std::vector<sqlite3_stmt*>()).first;
    if (!it->second.empty()) {
      sqlite3_stmt* statement = it->second.back();
      it->second.pop_back();
      --mIdleCount;
      return {statement, &it->first};
    }
    sqlite3_stmt* statement = nullptr;
    if (const int done = sqlite3_prepare_v2(mDb, aSql.data(), static_cast<int>(aSql.size()), &statement, nullptr);
        done != SQLITE_OK) {
      FailSqlite(mDb, done, "a statement cannot be prepared");
    }
    return {statement, &it->first};
  }

  void GiveBack(sqlite3_stmt* aStatement, const std::string& aText) {
    sqlite3_reset(aStatement);
    sqlite3_clear_bindings(aStatement);
    std::lock_guard lock(mLock);
    const auto it = mIdle.find(std::string_view(aText));
    if (it == mIdle.end() || mIdleCount >= kStatementsKept) {
      sqlite3_finalize(aStatement);
      return;
    }
    it->second.push_back(aStatement);
    ++mIdleCount;
  }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view aText) const { return std::hash<std::string_view>()(aText); }
  };
  sqlite3* mDb;
  std::mutex mLock;  // the writer's statements may be taken by any thread that holds the writer's lock
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> mIdle;
  std::size_t mIdleCount = 0;
};

// A connection of the pool with the statements it prepared (closed after them): a reader of the SQLite
// file, or a connection to PostgreSQL (for a reader or a writer).
struct VxRefPooledReader {
  explicit VxRefPooledReader(sqlite3* aDb) : mDb(aDb), mStatements(std::make_unique<VxRefStatementCache>(aDb)) {}
  explicit VxRefPooledReader(std::unique_ptr<VxRefPgConnection> aPg, bool aOnReplica = false)
      : mPg(std::move(aPg)), mOnReplica(aOnReplica) {}
  ~VxRefPooledReader() {
    mStatements.reset();
    if (mDb) sqlite3_close_v2(mDb);
  }
  VxRefPooledReader(const VxRefPooledReader&) = delete;
  VxRefPooledReader& operator=(const VxRefPooledReader&) = delete;
  sqlite3* mDb = nullptr;
  std::unique_ptr<VxRefStatementCache> mStatements;
  std::unique_ptr<VxRefPgConnection> mPg;
  bool mOnReplica = false;
};

namespace {

// The connections lent to this thread's writers, one per database at most.
struct VxRefLentConnection {
  const VxRefDatabase* mLender;
  std::unique_ptr<VxRefPooledReader> mConnection;
};

thread_local std::vector<VxRefLentConnection> tLentConnections;

VxRefLentConnection* LentBy(const VxRefDatabase* aLender) {
  for (VxRefLentConnection& lent : tLentConnections) {
    if (lent.mLender == aLender) return &lent;
  }
  return nullptr;
}

}  // namespace

// A statement that begins or ends a transaction: kept prepared on SQLite, sent as it is to PostgreSQL.
void VxRefRunControl(VxRefConnection& aDb, std::string_view aSql) {
  if (aDb.PostgresLink()) {
    aDb.Exec(aSql);
  } else {
    VxRefStatement(aDb, aSql).Run();
  }
}

// A statement that ends a transaction (COMMIT, ROLLBACK): on PostgreSQL it waits for nothing and is not
// cancelled, however late.
void VxRefRunEnd(VxRefConnection& aDb, std::string_view aSql) {
  if (VxRefPgConnection* const pg = aDb.PostgresLink()) {
    pg->ExecEnd(aSql);
  } else {
    VxRefStatement(aDb, aSql).Run();
  }
}

bool VxRefIsPostgresLocation(std::string_view aLocation) {
  return aLocation.starts_with("postgresql://") || aLocation.starts_with("postgres://");
}

VxRefPgConnection* VxRefConnection::PostgresLink() const { return mLender ? mLender->LentOrOwn() : mPg; }

VxRefPgConnection* VxRefDatabase::LentOrOwn() const {
  const VxRefLentConnection* lent = LentBy(this);
  return lent ? lent->mConnection->mPg.get() : mOwnPg.get();
}

VxRefWriteTurn VxRefDatabase::Lock() { return LockBy(RequestDeadline()); }

VxRefWriteTurn VxRefDatabase::LockBy(std::optional<std::chrono::steady_clock::time_point> aUntil) {
  if (IsPostgres()) {
    std::optional<std::chrono::steady_clock::time_point> cancelAt;
    if (tRequestDeadline && std::chrono::steady_clock::now() < *tRequestDeadline) {
      cancelAt = *tRequestDeadline + kCancelAfterDeadline;
    }
    const std::optional<std::chrono::steady_clock::time_point> answerBy = RequestAnswerTime(cancelAt);
    tLentConnections.push_back({this, TakeReader(false, answerBy)});
    VxRefPgConnection& lent = *tLentConnections.back().mConnection->mPg;
    lent.CancelAt(cancelAt);
    lent.AnswerBy(answerBy);
    return VxRefWriteTurn(this);
  }
  ++mWritersWaiting;
  std::unique_lock<std::timed_mutex> lock(mMutex, std::defer_lock);
  if (aUntil) {
    static_cast<void>(lock.try_lock_until(*aUntil));
  } else {
    lock.lock();
  }
  --mWritersWaiting;
  ++mWaitsEnded;
  if (!lock.owns_lock()) {
    throw VxRefDatabaseConflict("the writer's turn did not come within the time of the request's writes");
  }
  return VxRefWriteTurn(std::move(lock));
}

void VxRefDatabase::GiveBackLent() {
  const auto lent = std::find_if(tLentConnections.begin(), tLentConnections.end(),
                                 [this](const VxRefLentConnection& aLent) { return aLent.mLender == this; });
  if (lent == tLentConnections.end()) return;
  std::unique_ptr<VxRefPooledReader> connection = std::move(lent->mConnection);
  tLentConnections.erase(lent);
  // A transaction left open (its owner failed before it ended it) ends here.
  if (connection->mPg->InTransaction()) {
    try {
      connection->mPg->ExecEnd("ROLLBACK");
    } catch (const VxRefDatabaseError&) {
      return;
    }
  }
  GiveBackReader(std::move(connection));
}

VxRefRequestWaitedForWorker::VxRefRequestWaitedForWorker(std::chrono::steady_clock::duration aWaited)
    : mBefore(std::exchange(tRequestDeadline, std::chrono::steady_clock::now() -
                                                  std::max(aWaited, std::chrono::steady_clock::duration::zero()) +
                                                  VxRefDatabase::kWriteRetryTime)),
      mWaitReachedDeadlineBefore(
          std::exchange(tRequestWaitReachedDeadline, aWaited >= VxRefDatabase::kWriteRetryTime)) {}

VxRefRequestWaitedForWorker::~VxRefRequestWaitedForWorker() {
  tRequestDeadline = mBefore;
  tRequestWaitReachedDeadline = mWaitReachedDeadlineBefore;
}

std::optional<std::chrono::steady_clock::time_point> VxRefDatabase::RequestDeadline() { return tRequestDeadline; }

std::optional<std::chrono::steady_clock::time_point> VxRefDatabase::RequestTurnWaitEnds() {
  return RequestWaitsEndFrom(std::chrono::steady_clock::now());
}

std::chrono::steady_clock::time_point VxRefDatabase::WaitEndsWithin(std::chrono::steady_clock::duration aLongest) {
  const auto end = std::chrono::steady_clock::now() + aLongest;
  return tRequestDeadline ? std::min(end, *tRequestDeadline) : end;
}

std::chrono::steady_clock::time_point VxRefDatabase::TriesEnd(VxRefTransactionKind aKind) {
  const auto now = std::chrono::steady_clock::now();
  if (!tRequestDeadline) return now + kWriteRetryTime;
  if (aKind == VxRefTransactionKind::Write || aKind == VxRefTransactionKind::LockedRows) {
    // The request's own write: it waits within what is left of the request's deadline, and a request
    // whose own work took that time has a turn of its own.
    if (const auto end = *RequestWaitsEndFrom(now); now < end) return std::min(end, now + kWriteRetryTime);
    throw VxRefDatabaseConflict("the request waited for as long as its writes may wait");
  }
  if (now < *tRequestDeadline) return WaitEndsWithin(kWriteRetryTime);
  return now;  // one try, which waits for nothing
}

void VxRefDatabase::TriesReachedRequestDeadline() {
  if (tRequestDeadline && std::chrono::steady_clock::now() >= *tRequestDeadline) tRequestWaitReachedDeadline = true;
}

void VxRefDatabase::PauseBeforeAttempt(int aAttempt, std::chrono::steady_clock::time_point aUntil) {
  // Up to 2, 4, 8, ... ms (at most 32), drawn anew for each writer so that the ones that met part.
  thread_local std::minstd_rand draw(std::random_device{}());
  const int longest = 1 << std::min(aAttempt, 5);
  const auto pause = std::chrono::microseconds(std::uniform_int_distribution<int>(0, longest * 1000)(draw));
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
      pause, std::max(aUntil - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero())));
}

VxRefWriteTurn::VxRefWriteTurn(VxRefWriteTurn&& aOther) noexcept
    : mLock(std::move(aOther.mLock)), mLender(std::exchange(aOther.mLender, nullptr)) {}

VxRefWriteTurn::~VxRefWriteTurn() { Unlock(); }

void VxRefWriteTurn::Unlock() {
  if (mLock.owns_lock()) mLock.unlock();
  if (mLender) std::exchange(mLender, nullptr)->GiveBackLent();
}

VxRefDatabase::VxRefDatabase() : mBackEnd(&VxRefSqliteBackEnd()) {}

VxRefDatabase::~VxRefDatabase() { Close(); }

bool VxRefDatabase::Open(const std::string& aPath, std::string& aError, const Upgrade& aUpgrade) {
  Close();
  if (VxRefIsPostgresLocation(aPath)) {
    try {
      mOwnPg = std::make_unique<VxRefPgConnection>(aPath);
      mUrl = aPath;
      mBackEnd = &VxRefPostgresBackEnd();
      mLender = this;
      MigratePostgres(aUpgrade);
      ReadDatabaseClock();
    } catch (const VxRefDatabaseError& e) {
      aError = std::string("the PostgreSQL database cannot be used: ") + e.what();
      Close();
      return false;
    }
    mDatabaseReturn = std::make_unique<VxRefPeriodicTask>("The return of the database", kDatabaseRetryEvery,
                                                          [this] { TryDatabaseAgain(); });
    return true;
  }
  // A new database file is made readable by the owner only; SQLite gives its journal files the same
  // permissions.
  const int fd = ::open(aPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  mPath = aPath;
  SwitchOffMemoryStatistics();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | kNoLink;
  if (sqlite3_open_v2(aPath.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
    aError = Message(mDb, "the database " + aPath + " cannot be opened");
    Close();
    return false;
  }
  // SQLite opens a file it may not write read-only, and every change would fail later: refused here.
  if (sqlite3_db_readonly(mDb, "main") == 1) {
    aError = "the database is read-only: " + aPath;
    Close();
    return false;
  }
  mWriterStatements = std::make_unique<VxRefStatementCache>(mDb);
  mStatements = mWriterStatements.get();
  try {
    sqlite3_busy_handler(mDb, &WaitWhileBusy, nullptr);
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = NORMAL");
    Exec("PRAGMA foreign_keys = ON");
    Migrate(aUpgrade);
    // A write lock proves that the file and its folder take changes.
    Exec("BEGIN IMMEDIATE");
    Exec("COMMIT");
  } catch (const VxRefDatabaseError& e) {
    aError = "the database " + aPath + " cannot be used: " + e.what();
    Close();
    return false;
  }
  return true;
}

// The thread that keeps the log short, with a connection of its own.
struct VxRefDatabase::LogKeeper {
  VxRefDatabase& mOwner;
  sqlite3* mDb = nullptr;
  std::int64_t mRestartBytes = 0;
  std::int64_t mPageBytes = 4096;
  std::mutex mLock;
  std::condition_variable mWake;
  bool mStop = false;
  std::int64_t mCommitted = 0;     // commits seen since the last checkpoint
  std::int64_t mLogPages = 0;      // pages in the log after the last commit
  std::int64_t mCheckpointed = 0;  // pages in the log at the last checkpoint
  std::thread mThread;

  explicit LogKeeper(VxRefDatabase& aOwner) : mOwner(aOwner) {}
  ~LogKeeper() {
    {
      std::lock_guard lock(mLock);
      mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
    sqlite3_close_v2(mDb);
  }

  // After every commit of the writer (which holds its lock): the log holds aFrames pages.
  static int Committed(void* aKeeper, sqlite3*, const char*, int aFrames) {
    auto& keeper = *static_cast<LogKeeper*>(aKeeper);
    bool wake = false;
    {
      std::lock_guard lock(keeper.mLock);
      ++keeper.mCommitted;
      keeper.mLogPages = aFrames;
      // Woken when the commits since the last checkpoint added a few megabytes (or the log began anew).
      wake = aFrames < keeper.mCheckpointed ||
             (static_cast<std::int64_t>(aFrames) - keeper.mCheckpointed) * keeper.mPageBytes >= kPassiveBytes;
    }
    if (wake) keeper.mWake.notify_one();
    return SQLITE_OK;
  }

  // A reader that began before a restart gets this long to end, in short naps.
  static int WaitForReaders(void*, int aTries) {
    if (aTries >= kRestartWaitTries) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
  }

  void Run() {
    std::unique_lock lock(mLock);
    while (!mStop) {
      mWake.wait_for(lock, std::chrono::seconds(1));
      if (mStop || mCommitted == 0) continue;
      mCommitted = 0;
      lock.unlock();
      int logPages = 0;
      int copiedPages = 0;
      sqlite3_wal_checkpoint_v2(mDb, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
      if (static_cast<std::int64_t>(logPages) * mPageBytes >= mRestartBytes) {
        // Writers wait on the lock (and go on the moment it is free); readers go on meanwhile, those
        // that begin now read the database file alone.
        auto writer = mOwner.Lock();
        sqlite3_wal_checkpoint_v2(mDb, "main", SQLITE_CHECKPOINT_RESTART, &logPages, &copiedPages);
      }
      lock.lock();
      mCheckpointed = std::max(0, logPages);
    }
  }

  static constexpr std::int64_t kPassiveBytes = 4 << 20;
  static constexpr int kRestartWaitTries = 250;  // 50 ms
};

void VxRefDatabase::KeepLogShort(std::int64_t aRestartBytes) {
  if (!mDb || mLogKeeper) return;  // PostgreSQL keeps its log itself
  auto keeper = std::make_unique<LogKeeper>(*this);
  keeper->mRestartBytes = std::max<std::int64_t>(aRestartBytes, LogKeeper::kPassiveBytes);
  if (sqlite3_open_v2(mPath.c_str(), &keeper->mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | kNoLink, nullptr) !=
      SQLITE_OK) {
    throw VxRefDatabaseError(Message(keeper->mDb, "the checkpoints of the database cannot be set up"));
  }
  sqlite3_busy_handler(keeper->mDb, &LogKeeper::WaitForReaders, nullptr);
  // A connection takes part in the log once it has read the database.
  if (sqlite3_exec(keeper->mDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw VxRefDatabaseError(Message(keeper->mDb, "the checkpoints of the database cannot be set up"));
  }
  // The checkpoints grow the database file; in large steps, the readers map it anew only rarely.
  int chunk = 32 << 20;
  sqlite3_file_control(keeper->mDb, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
  {
    auto lock = Lock();
    VxRefStatement pageSize(*this, "PRAGMA page_size");
    if (pageSize.Step()) keeper->mPageBytes = std::max<std::int64_t>(512, pageSize.Int(0));
    Exec("PRAGMA wal_autocheckpoint = 0");
    Exec("PRAGMA journal_size_limit = " + std::to_string(keeper->mRestartBytes));
    sqlite3_wal_hook(mDb, &LogKeeper::Committed, keeper.get());
  }
  keeper->mThread = std::thread([k = keeper.get()] { k->Run(); });
  mLogKeeper = std::move(keeper);
}

std::int64_t VxRefDatabase::LogBytes() const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(mPath + "-wal", ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

void VxRefDatabase::Close() {
  mDatabaseReturn.reset();
  mReplicaReturn.reset();
  if (mLogKeeper) {
    mLogKeeper.reset();
    auto lock = Lock();
    sqlite3_wal_hook(mDb, nullptr, nullptr);
  }
  {
    std::lock_guard lock(mReadersLock);
    mIdleReaders.clear();
    mIdleReplicaReaders.clear();
    mReplicaUrl.clear();
  }
  mStatements = nullptr;
  mWriterStatements.reset();
  mLender = nullptr;
  mOwnPg.reset();
  mUrl.clear();
  mBackEnd = &VxRefSqliteBackEnd();
  if (mDb) {
    sqlite3_close_v2(mDb);
    mDb = nullptr;
  }
}

VxRefReader VxRefDatabase::Read() { return VxRefReader(*this); }

VxRefReader VxRefDatabase::ReadOneSelect() { return VxRefReader(*this, VxRefReader::Kind::OneSelect); }

namespace {

std::int64_t MachineMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

constexpr std::int64_t kClockReadEveryMs = 60000;

}  // namespace

void VxRefDatabase::ReadDatabaseClock() {
  VxRefReader reader(*this);
  VxRefStatement clock(reader, "SELECT CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");
  const std::int64_t before = MachineMs();
  if (!clock.Step()) throw VxRefDatabaseError("the database's clock cannot be read");
  const std::int64_t after = MachineMs();
  // The database read its clock about halfway through the round trip.
  mClockOffsetMs = clock.Int(0) - (before + (after - before) / 2);
  mClockReadMs = after;
}

std::int64_t VxRefDatabase::NowSeconds() {
  const std::int64_t machine = MachineMs();
  if (!IsPostgres()) return machine / 1000;
  if (machine - mClockReadMs >= kClockReadEveryMs && !mClockReading.exchange(true)) {
    try {
      ReadDatabaseClock();
    } catch (const VxRefDatabaseError&) {
      mClockReadMs = machine;  // the offset read last stands; the next try comes a minute later
    }
    mClockReading = false;
  }
  return (machine + mClockOffsetMs) / 1000;
}

namespace {

// A unit of reading on the replica also ends there a moment after this side stopped waiting for it (a
// unit waits for its answers kReplicaAnswerWait at most from before it began): a replica that answers
// but is held up (a lock that its replay of the database holds) then ends the statements of the
// connections dropped, rather than keeping one more session waiting for each of them.
const std::string& ReplicaUnitBegins() {
  static const std::string kBegin =
      "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL statement_timeout = " +
      std::to_string(std::chrono::milliseconds(VxRefDatabase::kReplicaAnswerWait + std::chrono::seconds(1)).count());
  return kBegin;
}

// Whether a replica can be read: the version of the schema, and a row of every table of its schema
// that it lets this user read (a table locked away from readers holds the read up until the
// connection's deadline, and fails it), in one unit as the lists read.
void ReadEveryTable(VxRefPgConnection& aReplica) {
  std::string reads = ReplicaUnitBegins() + "; SELECT COUNT(*) FROM schema_version";
  {
    VxRefPgStatement tables(aReplica,
                            "SELECT relname FROM pg_class WHERE relnamespace = current_schema()::regnamespace AND "
                            "relkind IN ('r', 'p') AND has_table_privilege(oid, 'SELECT')");
    while (tables.Step()) {
      std::string quoted;
      for (const char c : tables.Text(0)) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      reads += "; SELECT 1 FROM \"" + quoted + "\" LIMIT 1";
    }
  }
  aReplica.Exec(reads + "; COMMIT");
}

}  // namespace

bool VxRefDatabase::ReadBehindFrom(std::string aUrl, std::string& aError) {
  if (!IsPostgres()) {
    aError = "a read replica needs a PostgreSQL database";
    return false;
  }
  std::unique_ptr<VxRefPooledReader> first;
  try {
    // The replica must be readable now: a replica that cannot be read stops the start, not the first list.
    first = std::make_unique<VxRefPooledReader>(std::make_unique<VxRefPgConnection>(aUrl), true);
    first->mPg->AnswerBy(std::chrono::steady_clock::now() + kReplicaAnswerWait);
    ReadEveryTable(*first->mPg);
  } catch (const VxRefDatabaseError& e) {
    aError = std::string("the read replica cannot be used: ") + e.what();
    return false;
  }
  {
    std::lock_guard lock(mReadersLock);
    mIdleReplicaReaders.clear();
    mIdleReplicaReaders.push_back(std::move(first));
    mReplicaUrl = std::move(aUrl);
    mReplicaAway = false;
  }
  if (!mReplicaReturn) {
    mReplicaReturn = std::make_unique<VxRefPeriodicTask>("The return of the read replica", kReplicaRetryEvery,
                                                         [this] { TryReplicaAgain(); });
  }
  return true;
}

std::unique_ptr<VxRefPooledReader> VxRefDatabase::TakeReplicaReader() {
  const auto answerBy = std::chrono::steady_clock::now() + kReplicaAnswerWait;
  std::string url;
  {
    std::lock_guard lock(mReadersLock);
    // Away: the units read on the database until the turn of mReplicaReturn reaches it again.
    if (mReplicaUrl.empty() || mReplicaAway) return nullptr;
    while (!mIdleReplicaReaders.empty()) {
      std::unique_ptr<VxRefPooledReader> reader = std::move(mIdleReplicaReaders.back());
      mIdleReplicaReaders.pop_back();
      // A connection that the replica ended while it waited (a stop or a restart) is dropped.
      if (reader->mPg->Usable()) {
        reader->mPg->AnswerBy(answerBy);
        return reader;
      }
    }
    url = mReplicaUrl;
  }
  try {
    return std::make_unique<VxRefPooledReader>(std::make_unique<VxRefPgConnection>(url, answerBy), true);
  } catch (const VxRefDatabaseError& e) {
    ReplicaAway(e.what());
    return nullptr;
  }
}

void VxRefDatabase::TryReplicaAgain() {
  std::string url;
  {
    std::lock_guard lock(mReadersLock);
    if (mReplicaUrl.empty() || !mReplicaAway) return;
    url = mReplicaUrl;
  }
  std::unique_ptr<VxRefPooledReader> reader;
  try {
    reader = std::make_unique<VxRefPooledReader>(
        std::make_unique<VxRefPgConnection>(url, std::chrono::steady_clock::now() + kReplicaAnswerWait), true);
    ReadEveryTable(*reader->mPg);
  } catch (const VxRefDatabaseError&) {
    return;  // still away: the next turn tries again
  }
  ReplicaReached(std::move(reader));
}

void VxRefDatabase::ReplicaAway(const std::string& aReason) {
  std::lock_guard lock(mReadersLock);
  if (mReplicaAway || mReplicaUrl.empty()) return;
  mReplicaAway = true;
  mIdleReplicaReaders.clear();
  print_red(
      "The read replica cannot be reached: the community's lists are read on the database itself until it "
      "answers again (" +
          aReason + ")",
      "SERVER");
}

void VxRefDatabase::ReplicaReached(std::unique_ptr<VxRefPooledReader> aReader) {
  std::lock_guard lock(mReadersLock);
  if (!mReplicaAway || mReplicaUrl.empty()) return;
  mReplicaAway = false;
  mIdleReplicaReaders.push_back(std::move(aReader));
  print_("The read replica answers again: the community's lists are read there", "SERVER");
}

void VxRefDatabase::LetWaitingWritersGo(std::chrono::milliseconds aLongest) {
  if (IsPostgres()) return;
  const std::int64_t served = mWaitsEnded + mWritersWaiting;
  const auto until = std::chrono::steady_clock::now() + aLongest;
  while (mWaitsEnded < served && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void VxRefDatabase::KeepIdleReaders(std::size_t aCount) {
  std::lock_guard lock(mReadersLock);
  mIdleReadersKept = aCount;
}

std::unique_ptr<VxRefPooledReader> VxRefDatabase::TakeReader(
    bool aBehind, std::optional<std::chrono::steady_clock::time_point> aAttemptEnds) {
  if (aBehind) {
    if (std::unique_ptr<VxRefPooledReader> replica = TakeReplicaReader()) return replica;
  }
  // A database that does not answer would hold each request for as long as its bound: while it is
  // so, the requests are answered busy at once, and the turn of mDatabaseReturn tries it.
  if (IsPostgres() && tRequestDeadline && mReach.Silent()) {
    throw VxRefDatabaseSilent(
        "the database cannot be reached: its server did not answer in time, and is tried again by the server's turn");
  }
  {
    std::lock_guard lock(mReadersLock);
    while (!mIdleReaders.empty()) {
      std::unique_ptr<VxRefPooledReader> reader = std::move(mIdleReaders.back());
      mIdleReaders.pop_back();
      // A connection that the database server ended while it waited (a restart) is dropped.
      if (!reader->mPg || reader->mPg->Usable()) return reader;
    }
  }
  if (IsPostgres()) return std::make_unique<VxRefPooledReader>(NewPostgresConnection(aAttemptEnds));
  // Each reader serves one thread at a time: SQLite's own locking of the connection is left out.
  sqlite3* reader = nullptr;
  if (!mDb || sqlite3_open_v2(mPath.c_str(), &reader, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | kNoLink,
                              VxRefKeptMappingVfs()) != SQLITE_OK) {
    const std::string message = Message(reader, "a reader of the database cannot be opened");
    sqlite3_close_v2(reader);
    throw VxRefDatabaseError(message);
  }
  sqlite3_busy_handler(reader, &WaitWhileBusy, nullptr);
  // Readers read the file through a mapping that they keep between their transactions (VxRefKeptMapping.h):
  // a write between two of them costs the next no system call for the pages it reads. Pages of the log
  // are copied into a small cache of their own.
  if (sqlite3_exec(reader, "PRAGMA query_only = ON; PRAGMA cache_size = -1024; PRAGMA mmap_size = 2147418112", nullptr,
                   nullptr, nullptr) != SQLITE_OK) {
    const std::string message = Message(reader, "a reader of the database cannot be set up");
    sqlite3_close_v2(reader);
    throw VxRefDatabaseError(message);
  }
  return std::make_unique<VxRefPooledReader>(reader);
}

std::unique_ptr<VxRefPgConnection> VxRefDatabase::NewPostgresConnection(
    std::optional<std::chrono::steady_clock::time_point> aAttemptEnds) {
  const std::int64_t round = mReach.Round();
  std::unique_ptr<VxRefPgConnection> connection;
  try {
    connection = std::make_unique<VxRefPgConnection>(mUrl, aAttemptEnds);
  } catch (const VxRefDatabaseSilent& e) {
    mReach.CannotBeReached(round, e.what(), VxRefDatabaseFailure::Silent);
    throw;
  } catch (const VxRefDatabaseUnreachable& e) {
    mReach.CannotBeReached(round, e.what(), VxRefDatabaseFailure::AttemptFailed);
    throw;
  }
  connection->WatchedBy(mReach, mReach.Reached(round));
  return connection;
}

void VxRefDatabase::TryDatabaseAgain() {
  if (!mReach.NeedsAnAttempt()) return;
  try {
    GiveBackReader(std::make_unique<VxRefPooledReader>(NewPostgresConnection()));
  } catch (const VxRefDatabaseError&) {
    // Still away (counted by mReach): the next turn tries again.
  }
}

void VxRefDatabaseReach::CannotBeReached(std::int64_t aRound, const std::string& aReason, VxRefDatabaseFailure aHow) {
  const std::lock_guard lock(mLock);
  const bool ofThisRound = aRound == mRound;
  if (mAway) {
    ++mFailures;
  } else if (ofThisRound && aHow == VxRefDatabaseFailure::ConnectionEnded) {
    // A connection of the database as it was reached last ended: whether the database answers is for
    // the next attempt to tell (one that began before tells nothing of it).
    mEndedUnchecked = true;
    mEndedReason = aReason;
    ++mRound;
  } else if (ofThisRound) {
    // The first failure since the database was reached (or since a connection of it ended): a burst
    // begins. (A failure of a connection, or of an attempt, of a round before, found after the burst
    // of that round ended, belongs to it.)
    std::string reason = aReason;
    if (mEndedUnchecked) reason += "; before it, " + mEndedReason;
    mEndedUnchecked = false;
    mAway = true;
    ++mRound;
    mFailures = 1;
    mAwaySince = std::chrono::steady_clock::now();
    print_red(
        "The database cannot be reached: the requests that need it are answered busy until it is reached "
        "again (" +
            reason + ")",
        "SERVER");
  }
  if (aHow != VxRefDatabaseFailure::AttemptFailed) mEndedRound = mRound.load();
  // The latest failure of the burst tells how the database answers now (one of a round before tells
  // nothing of it).
  if (mAway && ofThisRound) mSilent = aHow == VxRefDatabaseFailure::Silent;
}

std::int64_t VxRefDatabaseReach::Reached(std::int64_t aRound) {
  if (!NeedsAnAttempt()) return mRound.load();
  const std::lock_guard lock(mLock);
  if (!mAway && !mEndedUnchecked) return mRound;
  // An attempt that began before the burst did (or before the connection ended) tells nothing of the
  // database now.
  if (aRound != mRound) return aRound;
  ++mRound;
  if (mEndedUnchecked) {
    mEndedUnchecked = false;
    print_("The database ended a connection of this server and answers new ones: " + mEndedReason +
               " (the request on it was answered busy, or as failed where the outcome of its commit is unknown)",
           "SERVER");
    return mRound;
  }
  mAway = false;
  mSilent = false;
  const auto away =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mAwaySince);
  print_("The database is reached again after " + std::to_string(away.count() / 1000) + "." +
             std::to_string(away.count() % 1000 / 100) + " s (" + std::to_string(mFailures) +
             " tries failed meanwhile)",
         "SERVER");
  return mRound;
}

void VxRefDatabase::GiveBackReader(std::unique_ptr<VxRefPooledReader> aReader) {
  if (aReader->mPg && !aReader->mPg->Usable()) return;  // lost: the next unit opens a new one
  std::lock_guard lock(mReadersLock);
  // The most recently returned reader is taken first; beyond the readers kept, they are closed. A
  // reader of a replica set aside or gone meanwhile is closed.
  if (aReader->mOnReplica && (mReplicaUrl.empty() || mReplicaAway)) return;
  auto& idle = aReader->mOnReplica ? mIdleReplicaReaders : mIdleReaders;
  if (idle.size() < mIdleReadersKept) idle.push_back(std::move(aReader));
}

VxRefReader::VxRefReader(VxRefDatabase& aDb, Kind aKind)
    : mPool(aDb), mReader(aDb.TakeReader(aKind == Kind::Behind, RequestAnswerTime(ReadsCancelledAt()))) {
  for (;;) {
    mDb = mReader->mDb;
    mStatements = mReader->mStatements.get();
    mPg = mReader->mPg.get();
    // Inside a request each statement on the database ends by its deadline, cancelled by this side, and
    // is answered a moment after it or the connection is dropped (on the replica each unit has
    // kReplicaAnswerWait instead).
    if (mPg && !mReader->mOnReplica) {
      const std::optional<std::chrono::steady_clock::time_point> cancelAt = ReadsCancelledAt();
      mPg->CancelAt(cancelAt);
      mPg->AnswerBy(RequestAnswerTime(cancelAt));
    }
    // SQLite begins and ends a transaction in the process (nothing to spare): the one SELECT is in one too.
    mInTransaction = !mPg || aKind != Kind::OneSelect;
    if (!mInTransaction) break;
    try {
      if (!mPg) {
        VxRefRunControl(*this, "BEGIN");
      } else {
        VxRefRunControl(*this, mReader->mOnReplica ? std::string_view(ReplicaUnitBegins())
                                                   : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
      }
      break;
    } catch (const VxRefDatabaseError& e) {
      const bool onReplica = mReader->mOnReplica;
      mPool.GiveBackReader(std::move(mReader));
      if (!onReplica) throw;
      // A connection of the replica that failed as its unit began: the unit reads on the database.
      mPool.ReplicaAway(e.what());
      mReader = mPool.TakeReader(false, RequestAnswerTime(ReadsCancelledAt()));
    }
  }
  mSelectsOnly = aKind == Kind::OneSelect;
}

bool VxRefReader::OnReplica() const { return mReader->mOnReplica; }

bool VxRefReader::ReplicaLost() const { return mReader->mOnReplica && !mReader->mPg->Usable(); }

VxRefReader::~VxRefReader() {
  // A read transaction ends without changes; a reader whose transaction cannot end is not reused.
  bool ended = false;
  const bool lostBefore = ReplicaLost();  // and said so (ReadBehind)
  try {
    mSelectsOnly = false;
    if (mInTransaction) VxRefRunEnd(*this, "COMMIT");
    ended = true;
  } catch (const VxRefDatabaseError& e) {
    ended = mPg ? !mPg->InTransaction() : sqlite3_get_autocommit(mDb) != 0;
    // A replica that stopped answering as the unit ended is away for the units after it too.
    if (!lostBefore && ReplicaLost()) mPool.ReplicaAway(e.what());
  }
  if (ended) mPool.GiveBackReader(std::move(mReader));
}

void VxRefConnection::Exec(std::string_view aSql) {
  if (VxRefPgConnection* pg = PostgresLink()) {
    pg->Exec(aSql);
    return;
  }
  const std::string sql(aSql);
  char* error = nullptr;
  if (const int done = sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &error); done != SQLITE_OK) {
    sqlite3_free(error);
    FailSqlite(mDb, done, "database statement failed");
  }
}

int VxRefConnection::Changes() const {
  const VxRefPgConnection* pg = PostgresLink();
  return pg ? pg->Changes() : sqlite3_changes(mDb);
}

void VxRefDatabase::Migrate(const Upgrade& aUpgrade) {
  int version = 0;
  {
    VxRefStatement read(*this, "PRAGMA user_version");
    if (read.Step()) version = static_cast<int>(read.Int(0));
  }
  constexpr int kSteps = static_cast<int>(std::size(kSchemaSteps));
  static_assert(kSteps == VX_REF_SCHEMA_VERSION);
  if (version > kSteps) {
    throw VxRefDatabaseError("the database was written by a newer server (schema " + std::to_string(version) + ")");
  }
  for (int step = version; step < kSteps; ++step) {
    VxRefTransaction transaction(*this);
    Exec(kSchemaSteps[step]);
    if (aUpgrade) aUpgrade(*this, step + 1);
    Exec("PRAGMA user_version = " + std::to_string(step + 1));
    transaction.Commit();
  }
  VxRefTransaction transaction(*this);
  Exec(kIdCountersCatchUp);
  transaction.Commit();
}

void VxRefDatabase::MakeSchema(std::string_view aSql) {
  const VxRefWriteTurn turn = Lock();
  if (!IsPostgres()) {
    Exec(aSql);
    return;
  }
  VxRefTransaction transaction(*this, VxRefTransactionKind::Schema);
  Exec(kTakeSchemaLock);
  Exec(aSql);
  transaction.Commit();
}

// On PostgreSQL the schema steps run in one transaction, which a lock of the database's own keeps to
// one process at a time (processes that start together); the version is a table's row.
void VxRefDatabase::MigratePostgres(const Upgrade& aUpgrade) {
  constexpr int kSteps = static_cast<int>(std::size(kSchemaSteps));
  VxRefTransaction transaction(*this, VxRefTransactionKind::Schema);
  Exec(kTakeSchemaLock);
  Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int version = 0;
  {
    VxRefStatement read(*this, "SELECT version FROM schema_version");
    if (read.Step()) {
      version = static_cast<int>(read.Int(0));
    } else {
      Exec("INSERT INTO schema_version (version) VALUES (0)");
    }
  }
  if (version > kSteps) {
    throw VxRefDatabaseError("the database was written by a newer server (schema " + std::to_string(version) + ")");
  }
  for (int step = version; step < kSteps; ++step) {
    Exec(kSchemaSteps[step]);
    if (aUpgrade) aUpgrade(*this, step + 1);
  }
  VxRefStatement(*this, "UPDATE schema_version SET version = ?1").Bind(1, std::int64_t{kSteps}).Run();
  Exec(kIdCountersCatchUp);
  Exec(kPostgresNumbersCatchUp);
  transaction.Commit();
}

// ---- Statements ----

namespace {

// A statement of SQLite: one of those the connection keeps, given back when it goes, or (on a
// connection that keeps none) one prepared for this use alone.
class VxRefSqliteStatement final : public VxRefPreparedStatement {
 public:
  VxRefSqliteStatement(sqlite3* aDb, VxRefStatementCache* aStatements, std::string_view aSql)
      : mDb(aDb), mStatements(aStatements) {
    if (mStatements) {
      std::tie(mStmt, mText) = mStatements->Take(aSql);
      return;
    }
    if (const int done = sqlite3_prepare_v2(mDb, aSql.data(), static_cast<int>(aSql.size()), &mStmt, nullptr);
        done != SQLITE_OK) {
      FailSqlite(mDb, done, "a statement cannot be prepared");
    }
  }
  ~VxRefSqliteStatement() override {
    if (mText) {
      mStatements->GiveBack(mStmt, *mText);
    } else {
      sqlite3_finalize(mStmt);
    }
  }
  VxRefSqliteStatement(const VxRefSqliteStatement&) = delete;
  VxRefSqliteStatement& operator=(const VxRefSqliteStatement&) = delete;

  void Bind(int aIndex, std::int64_t aValue) override {
    if (sqlite3_bind_int64(mStmt, aIndex, aValue) != SQLITE_OK) {
      throw VxRefDatabaseError(Message(mDb, "a value cannot be bound"));
    }
  }

  void Bind(int aIndex, std::string_view aText) override {
    if (sqlite3_bind_text64(mStmt, aIndex, aText.data(), aText.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
      throw VxRefDatabaseError(Message(mDb, "a text cannot be bound"));
    }
  }

  void BindBytes(int aIndex, const std::vector<unsigned char>& aBytes) override {
    // No bytes are bound as an empty value, not as NULL (which SQLite makes of a blob without data).
    const int rc = aBytes.empty() ? sqlite3_bind_zeroblob(mStmt, aIndex, 0)
                                  : sqlite3_bind_blob64(mStmt, aIndex, aBytes.data(), aBytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
      throw VxRefDatabaseError(Message(mDb, "bytes cannot be bound"));
    }
  }

  void BindNull(int aIndex) override {
    if (sqlite3_bind_null(mStmt, aIndex) != SQLITE_OK) {
      throw VxRefDatabaseError(Message(mDb, "a null cannot be bound"));
    }
  }

  bool Step() override {
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FailSqlite(mDb, rc, "a statement failed");
  }

  void Reset() override { sqlite3_reset(mStmt); }

  std::int64_t Int(int aColumn) const override { return sqlite3_column_int64(mStmt, aColumn); }

  std::string Text(int aColumn) const override {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, aColumn));
    const int size = sqlite3_column_bytes(mStmt, aColumn);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
  }

  std::vector<unsigned char> Blob(int aColumn) const override {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(mStmt, aColumn));
    const int size = sqlite3_column_bytes(mStmt, aColumn);
    return bytes ? std::vector<unsigned char>(bytes, bytes + size) : std::vector<unsigned char>();
  }

  bool IsNull(int aColumn) const override { return sqlite3_column_type(mStmt, aColumn) == SQLITE_NULL; }

 private:
  sqlite3* mDb;
  VxRefStatementCache* mStatements;  // the connection's (none: the statement is not kept)
  sqlite3_stmt* mStmt = nullptr;
  const std::string* mText = nullptr;  // its text as the connection keeps it (none: not kept)
};

}  // namespace

VxRefStatement::VxRefStatement(VxRefConnection& aDb, std::string_view aSql) {
  if (aDb.mSelectsOnly && !aSql.starts_with("SELECT ")) {
    throw VxRefDatabaseError("a reader of one SELECT takes no other statement");
  }
  if (VxRefPgConnection* pg = aDb.PostgresLink()) {
    mPrepared = std::make_unique<VxRefPgStatement>(*pg, aSql);
  } else {
    mPrepared = std::make_unique<VxRefSqliteStatement>(aDb.Handle(), aDb.mStatements, aSql);
  }
}

VxRefStatement::~VxRefStatement() = default;

void VxRefStatement::Run() {
  while (Step()) {
  }
}

std::int64_t VxRefInsertedId(VxRefStatement& aInsert) {
  if (!aInsert.Step()) throw VxRefDatabaseError("an insert gave no id");
  const std::int64_t id = aInsert.Int(0);
  aInsert.Run();
  return id;
}

// ---- Transactions ----

namespace {

// What a write's transaction adds to its beginning on PostgreSQL so that its lock waits end with the
// time left until aEnd (at least a millisecond: a timeout of 0 waits without end). lock_timeout ends a
// wait for one lock; a statement may wait for several in a row (the writers queued for one row take
// its tuple's lock in turn, and then wait for the one that holds the row), and statement_timeout ends
// those together: each statement of the try ends within that time from its start. (A statement that
// began later, after others waited, is cancelled by the writer's turn at the request's deadline:
// VxRefDatabase::Lock.) An end that has passed leaves each lock a millisecond, and the work its time.
std::string LockWaitsEndAt(std::optional<std::chrono::steady_clock::time_point> aEnd) {
  if (!aEnd) return "";
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*aEnd - std::chrono::steady_clock::now());
  if (left.count() <= 0) return "; SET LOCAL lock_timeout = 1";
  const std::string bound = std::to_string(left.count());
  return "; SET LOCAL lock_timeout = " + bound + "; SET LOCAL statement_timeout = " + bound;
}

// The end of a transaction's lock waits: aLockWaitsEnd, inside a request the request's deadline when
// that comes first.
std::optional<std::chrono::steady_clock::time_point> LockWaitsEndOf(
    std::optional<std::chrono::steady_clock::time_point> aLockWaitsEnd) {
  std::optional<std::chrono::steady_clock::time_point> end = aLockWaitsEnd;
  if (const auto deadline = VxRefDatabase::RequestDeadline(); deadline && (!end || *deadline < *end)) end = deadline;
  return end;
}

}  // namespace

VxRefTransaction::SqliteWaitsEnd::~SqliteWaitsEnd() {
  if (mSet) tSqliteWaitsEnd = mBefore;
}

void VxRefTransaction::SqliteWaitsEnd::Set(std::optional<std::chrono::steady_clock::time_point> aEnd) {
  mBefore = std::exchange(tSqliteWaitsEnd, aEnd);
  mSet = true;
}

VxRefTransaction::VxRefTransaction(VxRefDatabase& aDb, VxRefTransactionKind aKind,
                                   std::optional<std::chrono::steady_clock::time_point> aLockWaitsEnd)
    : mDb(aDb), mKind(aKind) {
  const std::optional<std::chrono::steady_clock::time_point> end =
      aKind == VxRefTransactionKind::Schema ? std::nullopt : LockWaitsEndOf(aLockWaitsEnd);
  if (!mDb.IsPostgres()) {
    mSqliteWaitsEnd.Set(end);
    VxRefRunControl(mDb, "BEGIN IMMEDIATE");
    return;
  }
  switch (aKind) {
    case VxRefTransactionKind::Write:
      VxRefRunControl(mDb, "BEGIN ISOLATION LEVEL SERIALIZABLE" + LockWaitsEndAt(end));
      break;
    case VxRefTransactionKind::LockedRows:
      VxRefRunControl(mDb, "BEGIN ISOLATION LEVEL READ COMMITTED" + LockWaitsEndAt(end));
      break;
    case VxRefTransactionKind::Redone:
      VxRefRunControl(mDb,
                      "BEGIN ISOLATION LEVEL READ COMMITTED; SET LOCAL synchronous_commit = off" + LockWaitsEndAt(end));
      break;
    case VxRefTransactionKind::AfterCommit:
      VxRefRunControl(mDb, "BEGIN ISOLATION LEVEL READ COMMITTED" + LockWaitsEndAt(end));
      break;
    case VxRefTransactionKind::Schema:
      VxRefRunControl(mDb, "BEGIN ISOLATION LEVEL READ COMMITTED");
      break;
  }
}

void VxRefTransaction::End(std::string_view aSql) { VxRefRunEnd(mDb, aSql); }

VxRefTransaction::~VxRefTransaction() {
  if (!mDone) {
    try {
      End("ROLLBACK");
    } catch (const VxRefDatabaseError&) {
      // The transaction is already gone (SQLite rolls back by itself after some failures).
    }
  }
}

void VxRefTransaction::Commit() {
  try {
    End("COMMIT");
  } catch (const VxRefDatabaseCommitUnknown& e) {
    if (mKind == VxRefTransactionKind::AfterCommit || mKind == VxRefTransactionKind::Redone) {
      throw VxRefDatabaseUnreachable(e.what());
    }
    throw;
  }
  mDone = true;
}
