// VxRefServer: the project's own server for the server client (VxServerLink), for local use and tests.
//
// It speaks the client's protocol exactly, with the client's own envelope functions (VxServerWire.h):
// every signed request is checked, every answer is signed with the request's text. It answers the
// application events, the accounts (registration with a mailed verification code, sign-in and
// sign-out, recovery, changes of password, e-mail address and profile), the news, the composition
// services (seeds, compose and fragment from the phrase packs' note data, MIDI and render note events,
// validation), the community (VxRefCommunity.h: songs, plays, likes, comments, remixes, follows,
// activity, notifications, lists, charts and artists) and the unsigned downloads below its public folder.
//
// Data folder (one per server):
//   tuvora_server.sqlite   the whole state (users, sessions, codes, events, articles, the community)
//   tuvora_server.sqlite-servers.lock
//                          held by every server running on that file (alone by one started without
//                          mSharedDatabase: one process serves an SQLite file), so that a copy of it to
//                          PostgreSQL waits for none of them (VxRefDatabaseFileHold)
//   maildrop/              one file per mail sent (verification and recovery codes)
//   public/                files of the unsigned downloads: articles/, update/manifest/, update/files/,
//                          library/, community/ (a request path maps onto this folder)
//   library/               the phrase packs (".tfd" + ".tfl") unless another library folder is given
//   update_signing_key.pem, update_public_key.pem
//                          the key pair that signs published updates, made on the first start
//                          (VxRefRelease.h); sign-ins announce the newest release published below
//                          public/update/manifest/ when it is newer than mVersionBuild
//   mail_outbox.key        the key that seals the mails waiting in the outbox (VxRefMailOutbox.h)
//   hash_slots/            with mSharedDatabase: the lock files of the password hashes computed at
//                          once by every process of the data folder (mHashConcurrency in all)
// The keys lie in mKeysFolder when one is given; with mSharedDatabase they must be there already.
// Every folder of it, the keys' folder and the folder of an SQLite database given elsewhere are taken
// by the rule of VxRefOwnFolders.h at the start, before anything in them is looked at: they belong to
// the server's user, no other user may write them or a folder above them (those of the data folder that
// others may write lose that write), and the start is refused otherwise.
//
// Answers. An envelope that cannot be read gets a plain HTTP error (400, also for an HTTP/1.1 request
// without its one "Host" header; 403 for a request text or a signature that does not check; 404 for an
// unknown path; 405 for the wrong method; 413 for a body above the limit; 414 for a request line above
// 8 KiB; 500 for a failure of the server itself), logged on "SERVER" without any field of the request.
// A request whose head does not arrive whole in time gets 408, a head above 32 KiB 431
// (VxRefHttpFront.h). Everything else gets HTTP 200 with a signed data dictionary whose "status" is 0
// or one of the codes below, with a "message" for the codes of refused input.
//
// Guessing and floods. Wrong passwords are counted per account: after mLoginFailuresAllowed of them
// within mLoginPauseSeconds the account's log-ins (and password changes) are answered
// VX_REF_TRY_LATER, without a password check, until that window ends. A try is counted before its
// hash and uncounted when right, so parallel tries check no more passwords than that. Mailed codes are counted per
// account and per e-mail address over mCodeWindowSeconds: at most mCodeIssuesAllowed codes are
// mailed, and after mCodeFailuresAllowed wrong codes (across every code issued) no code is checked
// until the window ends; a code's try is counted before the code is compared and uncounted when
// right, so parallel tries of any of the codes check no more than that. A code that mCodeAttempts
// wrong tries voided, or whose mCodeSeconds ended, is answered VX_REF_CODE_WRONG with its
// VX_SERVER_CODE_STATE_KEY, compared with nothing and not counted. At most mHashConcurrency
// password hashes are computed at once and at most mHashWaiting requests wait for one; more are
// answered VX_REF_TRY_LATER. E-mail addresses count in one normalised form per mailbox
// (VxRefEmailKey) and user names without regard to case. A member's comments are limited per song
// and in all (mCommentsPerSongAllowed, mCommentsAllowed); song files are read mSongReadsAtOnce at a
// time. Every VX_REF_TRY_LATER answer carries "retry_after" (seconds) and a "message" for the user.
//
// Threads: connections are gathered by one thread until a request has arrived whole and then served
// by a pool of worker threads, and what a slow client does not take of its answer at once that thread
// sends too (VxRefHttpFront.h); a client that sends its requests one after the other keeps its worker
// while there are workers enough. The database has one writer connection behind one lock, a pool of
// read connections (one per worker) for the requests that change nothing and a thread that keeps its
// write-ahead log short (VxRefDatabase.h); password hashing, song files and the notifications of a
// share's followers are outside that lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <chrono>
#include <functional>

#include "VxConstants.h"
#include "VxJsonText.h"
#include "VxServerLink.h"

// ---- "status" values of signed answers ----
inline constexpr int VX_REF_OK = 0;
inline constexpr int VX_REF_WRONG_PASSWORD = VX_LOGIN_WRONG_PASSWORD;  // 1001 sign-in or change: wrong password
inline constexpr int VX_REF_UNKNOWN_USER = VX_LOGIN_UNKNOWN_USER;      // 1002 no account with this user id
inline constexpr int VX_REF_NAME_TAKEN = 1003;                         // registration: the user id is taken
inline constexpr int VX_REF_CODE_WRONG = VX_SERVER_CODE_WRONG;         // 1004 a code that is wrong, used up or
                                                                       // no longer holds (voided or expired)
inline constexpr int VX_REF_NOT_SIGNED_IN = 1005;                      // no live session of this user for the token
inline constexpr int VX_REF_ADDRESS_UNKNOWN = 1006;                    // recovery: no account with this address
inline constexpr int VX_REF_ADDRESS_TAKEN = 1007;                      // the address belongs to another account
inline constexpr int VX_REF_BAD_FIELD = 1008;                          // a field missing, of a wrong type or value
inline constexpr int VX_REF_SERVICE_FAILED = 1009;                     // a service cannot serve this request
inline constexpr int VX_REF_TRY_LATER = VX_SERVER_TRY_LATER;           // 1011 too many tries, or too busy: wait
inline constexpr int VX_REF_NO_SUCH_SONG = 1012;                       // no community song of this type and id
inline constexpr int VX_REF_NOT_OWNER = 1013;                          // the song belongs to another member
inline constexpr int VX_REF_ALREADY_SHARED = 1014;                     // a discovery of this song id exists
inline constexpr int VX_REF_ALREADY_LIKED = 1015;                      // the member liked this song before
inline constexpr int VX_REF_BAD_SONG = 1016;                           // the song file is missing, too large or damaged

// Default limits and lifetimes.
inline constexpr std::size_t VX_REF_MAX_BODY = 4u << 20;  // largest request body but for uploads
inline constexpr const char* VX_REF_UPLOAD_PATH = "/api/community/upload";
inline constexpr int VX_REF_HASH_ROUNDS = 600000;                   // PBKDF2-HMAC-SHA256 iterations
inline constexpr std::int64_t VX_REF_SESSION_SECONDS = 30 * 86400;  // a session token lives 30 days
inline constexpr std::int64_t VX_REF_CODE_SECONDS = 30 * 60;        // a mailed code lives 30 minutes
inline constexpr int VX_REF_CODE_ATTEMPTS = 5;                      // wrong tries that void a code
inline constexpr std::size_t VX_REF_EVENT_MAX = 16384;              // bytes of one application event
inline constexpr std::size_t VX_REF_SONG_FILE_MAX = 8u << 20;       // bytes of one community song file
inline constexpr std::size_t VX_REF_SONG_TEXT_MAX = 16u << 20;      // bytes of the text a song file unpacks to
// Largest song upload: the largest song file and 64 KiB for the form around it (its fields take a few).
inline constexpr std::size_t VX_REF_MAX_UPLOAD_BODY = VX_REF_SONG_FILE_MAX + (64u << 10);

// File and folder names of the data folder.
inline constexpr const char* VX_REF_DATABASE_FILE = "tuvora_server.sqlite";
inline constexpr const char* VX_REF_MAILDROP_DIR = "maildrop";
inline constexpr const char* VX_REF_PUBLIC_DIR = "public";
inline constexpr const char* VX_REF_LIBRARY_DIR = "library";
inline constexpr const char* VX_REF_OUTBOX_KEY_FILE = "mail_outbox.key";
inline constexpr const char* VX_REF_HASH_SLOTS_DIR = "hash_slots";  // with mSharedDatabase

struct VxRefServerConfig {
  std::string mDataFolder;  // required; made when missing
  std::string mKeysFolder;  // the update key pair and the mail outbox key; empty: the data folder
  // Several server processes share the database (and the public folder): the keys are never made
  // then, each process reads the same ones (from mKeysFolder), and the start fails without them.
  bool mSharedDatabase = false;
  // The database: "sqlite:<file>", or a PostgreSQL address ("postgresql://...", VxRefIsPostgresLocation);
  // empty: the SQLite file VX_REF_DATABASE_FILE of the data folder. A PostgreSQL database is shared.
  std::string mDatabase;
  // An SQLite file that a copy moved to PostgreSQL (VxRefCopyToPostgres marks it) is served only when
  // this is set: else the start refuses it, so that a process started on a moved data folder without
  // its PostgreSQL address never serves the stale file beside the processes of the copy.
  bool mServeMovedDatabase = false;
  // A read replica of that PostgreSQL database (a "postgresql://..." address), or empty: the song
  // lists, song information, comments, activity, notifications and artist lists are read there, and may
  // lag behind the writes by the replica's delay; sessions, share checks and writes use the database.
  std::string mReadReplica;
  std::string mLibraryFolder;         // phrase packs; empty: the data folder's "library" (given: it
                                      // must hold a readable pack, else the server does not start);
                                      // read by the rule of VxRefReadFolders.h
  std::string mListen = "127.0.0.1";  // address to listen on
  int mPort = 0;                      // 0: a free port
  std::string mCertFile;              // PEM certificate and key: HTTPS when both are given; read by
  std::string mKeyFile;               // the rule of VxRefReadFolders.h
  std::string mSigningText = VxSigningText();
  std::string mCheckText = VxCheckText();
  std::size_t mMaxBody = VX_REF_MAX_BODY;  // every endpoint but the song upload
  std::size_t mMaxUploadBody = VX_REF_MAX_UPLOAD_BODY;
  int mHashRounds = VX_REF_HASH_ROUNDS;  // for new password hashes; stored ones keep theirs
  std::int64_t mSessionSeconds = VX_REF_SESSION_SECONDS;
  std::int64_t mCodeSeconds = VX_REF_CODE_SECONDS;
  int mCodeAttempts = VX_REF_CODE_ATTEMPTS;

  // Guessing and floods (see above).
  int mLoginFailuresAllowed = 5;
  std::int64_t mLoginPauseSeconds = 15 * 60;
  int mCodeIssuesAllowed = 5;
  int mCodeFailuresAllowed = 10;
  std::int64_t mCodeWindowSeconds = 3600;
  int mHashConcurrency = 2;
  int mHashWaiting = 8;

  // Community songs: the size of a song file and of the text it unpacks to; uploads a member may make
  // per window; a member's plays of one song count once per play window.
  std::size_t mMaxSongFile = VX_REF_SONG_FILE_MAX;
  std::size_t mMaxSongText = VX_REF_SONG_TEXT_MAX;
  int mUploadsAllowed = 60;
  std::int64_t mUploadWindowSeconds = 3600;
  // Song files read (unpacked and checked) at once, and uploads that may wait for a turn; more are
  // answered VX_REF_TRY_LATER ("the server is busy").
  int mSongReadsAtOnce = 2;
  int mSongReadsWaiting = 8;
  // Song uploads whose body is taken apart into its parts at once (the others wait for a turn): each
  // holds a copy of its song file meanwhile.
  int mUploadsTakenAtOnce = 2;
  // Comments a member may post per window: on one song, and in all.
  int mCommentsPerSongAllowed = 10;
  int mCommentsAllowed = 60;
  std::int64_t mCommentWindowSeconds = 3600;
  std::int64_t mPlayWindowSeconds = 1800;
  // On PostgreSQL a counted play is written to a play log, which one of the processes sums into the
  // songs' play counters and their members' scores every mPlayLogTurn (so that a popular song's row is
  // not a point every play waits on); a play shows in the counters within about that time.
  std::chrono::milliseconds mPlayLogTurn{2000};
  // Files of the store that no row names (a write that failed, or a process stopped between a song
  // file and its commit) are removed at the start and every mOrphanSweepSeconds, once they are older
  // than mOrphanFileAge (a younger one may belong to a write still under way in another process).
  std::int64_t mOrphanFileAge = 3600;
  std::int64_t mOrphanSweepSeconds = 600;

  // Application events: the size of one, and the rows and bytes the table keeps (the oldest go).
  std::size_t mEventMaxBytes = VX_REF_EVENT_MAX;
  std::int64_t mEventsKept = 100000;
  std::int64_t mEventBytesKept = 64ll << 20;

  // Connections (VxRefHttpFront.h).
  int mThreads = 64;                               // worker threads: requests served at once; 16 start with
                                                   // the server, more while requests wait for a worker
                                                   // (each busy client keeps one between its requests)
  int mListenBacklog = 1024;                       // connections the system queues before they are accepted
  bool mReusePort = false;                         // several processes listen on one port (SO_REUSEPORT)
  std::vector<std::string> mTrustedProxies;        // addresses or networks ("10.0.0.0/8") of proxies whose
                                                   // PROXY header or X-Forwarded-For names the client,
                                                   // whose address then counts (VxRefClientAddress.h)
  int mMaxConnections = 10000;                     // connections open at once (fewer when the limit of
                                                   // open files, raised as far as allowed, is lower);
                                                   // where a bound is reached, a waiting connection
                                                   // makes room: one closing, the idlest, the one whose
                                                   // head (then body) has waited longest; when none
                                                   // can, new ones are closed on arrival
  int mMaxConnectionsPerAddress = 128;             // connections of one client address at once (IPv6:
                                                   // its first 64 bits)
  int mMaxConnectionsPerNetwork = 512;             // of one network (IPv4: first 24 bits, IPv6: 48)
  int mConnectionReserve = 64;                     // places of mMaxConnections kept for addresses that hold
                                                   // none yet (at most a quarter of them)
  std::chrono::milliseconds mHeadDeadline{10000};  // a request's head (and a small body) must arrive
                                                   // whole within this
  std::chrono::milliseconds mIdleTimeout{15000};   // a kept-alive connection without a request closes
  std::chrono::milliseconds mPauseTimeout{10000};  // longest pause of a client that sends or receives
  std::size_t mGateBufferMax = 256u << 20;         // bytes of requests that are not whole yet, held by
                                                   // the gate at once; beyond, the request is answered
                                                   // 503 and its connection closed
  std::size_t mMinTransferRate = 16 * 1024;        // bytes per second a body or an answer needs on
                                                   // average beyond the head deadline (on the bytes
                                                   // that arrived)
  std::int64_t mLogRestartBytes = 32ll << 20;      // the database's write-ahead log is started anew
                                                   // once it holds this much (VxRefDatabase::KeepLogShort)
  std::size_t mAnswerBufferMax = 256u << 20;       // bytes of answers held for clients that take them
                                                   // slowly (the gate sends them); beyond, a worker
                                                   // waits for its client itself
  std::chrono::milliseconds mStopBound{10000};     // the longest a stop waits for the requests in hand
                                                   // and its own work (VxRefServer::Stop); the program
                                                   // ends at it, whatever is left

  // What a sign-in answers as the newest build and version of the program.
  std::int64_t mVersionBuild = VX_BUILD_NUMBER;
  std::string mVersionText = std::string(VX_VERSION_TEXT);
  // Seconds since 1970 (tests replace it); empty: the system clock.
  std::function<std::int64_t()> mClock;
  // Called by a request that goes on from a check made before its unit of writing (the password of a
  // log-in or of a password change that matched, the code of a registration, the session of the
  // request that was found) right before that unit, which checks it again: with the request's name
  // ("login", "register", "pass_change", "email_change", "profile", "challenge"; of the community:
  // "share", "edit", "play", "like", "comment", "follow", "unfollow", "clear"). Tests hold a request
  // there; empty: nothing.
  std::function<void(std::string_view aRequest)> mBeforeCheckedWrite;
  // Called by a write of the community made in a session inside its unit of writing, once it found its
  // session live again there (on PostgreSQL holding the session's row, VxRefAccounts::HoldSessionInTheWrite)
  // and right before its commit: with the request's name, as mBeforeCheckedWrite's of the community.
  // Tests hold a write there, while it holds its session; empty: nothing.
  std::function<void(std::string_view aRequest)> mBeforeCheckedCommit;
  // Called by a worker once the answer of a connection that stays open went out whole, before it looks
  // for the connection's next request: with the client's address. Tests hold the worker there, as a
  // busy processor does; empty: nothing.
  std::function<void(std::string_view aClientAddress)> mAfterAnswerSent;
  // Called before a file of the public folder is looked up (a song file, a news picture, an update
  // file), with the path asked for. Tests see when a file is asked for, or answer it as a server whose
  // database cannot be reached does (VxRefDatabaseUnreachable: 503 with "Retry-After"); empty: nothing.
  std::function<void(std::string_view aPath)> mBeforeFileServed;
};

// What VxRefDatabase::Open takes for the database of aConfig: the SQLite file (that of "sqlite:<file>",
// else the data folder's) or the PostgreSQL address.
std::string VxRefDatabaseLocation(const VxRefServerConfig& aConfig);

class VxRefServer {
 public:
  explicit VxRefServer(VxRefServerConfig aConfig);
  ~VxRefServer();  // stops the server
  VxRefServer(const VxRefServer&) = delete;
  VxRefServer& operator=(const VxRefServer&) = delete;

  // Takes the folders (VxRefOwnFolders.h), opens the database, loads the phrase library, makes the
  // folders and keys that are missing, binds and starts serving on its own thread. False with the
  // reason in aError (nothing keeps running then). A library folder without phrase packs is no
  // failure: the composition services then answer VX_REF_SERVICE_FAILED.
  bool Start(std::string& aError);
  // Stops serving, waits for the requests in hand and closes the database. Within mStopBound of the
  // call: then every connection that is not being served closes, the work of a stop that is left
  // after it (the sum of the play log) is left to the server's turn of another process or the next
  // start, and only the requests that workers are serving are still waited for. Safe to call twice.
  void Stop();
  // While Stop runs (from another thread): what it still waits for, such as "2 requests being served,
  // 1 answer going out to its client" or "the sum of the play log"; "" outside a stop.
  std::string StopWaitsFor() const;
  bool IsRunning() const;

  // The port bound (after Start), and the address clients use ("http://127.0.0.1:PORT").
  int Port() const;
  std::string BaseAddress() const;
  // Number of phrase packs the composition services read.
  std::int64_t PhrasePackCount() const;
  const std::string& MailDropFolder() const;
  const std::string& PublicFolder() const;

  // Adds news articles: a list of article dictionaries with the keys "art_type", "time", "expiration"
  // (whole numbers) and "title", "content", "language", "link_text", "link_action", "image_name"
  // (texts). Returns the number added, or -1 with the reason in aError (then none is added).
  std::int64_t AddArticles(const VxJson& aArticles, std::string& aError);
  // Sums the plays waiting in the play log into the counters now (on PostgreSQL, after the turn of
  // another process that is summing; on SQLite plays are counted in their own write, and this does
  // nothing). The plays summed.
  std::int64_t SumLoggedPlays();

  struct Impl;

 private:
  std::unique_ptr<Impl> mImpl;
};
