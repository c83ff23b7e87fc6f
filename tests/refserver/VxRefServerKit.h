// Helpers of the reference server's tests and benchmark: the server in this process or as a process of
// its own on a free loopback port, the client configured for it, the mail drop, and raw HTTP requests
// that the client would never send.
#pragma once

#include <sched.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VxRefServer.h"
#include "VxServerLink.h"

// Protocol texts of the tests (not the defaults: the server must use its settings).
inline constexpr const char* kRefSigningText = "ref-test-signing#1";
inline constexpr const char* kRefCheckText = "RefTestCheck2";

// The server tests run on an SQLite file, or on PostgreSQL when VX_TEST_DATABASE is "postgresql": then
// every data folder of a test server has a database of its own on the server of VX_TEST_DATABASE_URL,
// made from a template that has the schema (prepared once per test program), and dropped with its
// folder. Without VX_TEST_DATABASE_URL the tests of a PostgreSQL run are skipped.
bool VxRefTestsOnPostgres();
// The database location of aDataFolder's server: "" for its SQLite file, else its PostgreSQL database
// (made at the first call for the folder).
std::string VxRefTestDatabase(const std::string& aDataFolder);
// What VxRefDatabase::Open opens for aDataFolder's server: its PostgreSQL database, or its SQLite file.
std::string VxRefTestDatabaseLocation(const std::string& aDataFolder);
// The address of the database aName on the PostgreSQL server of aUrl (its host, port, user and
// password); std::runtime_error when aUrl is no database address.
std::string VxRefDatabaseOnServer(const std::string& aUrl, const std::string& aName);
// In a test of SQLite's file (its log, its permissions, the file opened directly): skips the test on
// PostgreSQL.
#define VX_REF_SQLITE_ONLY()                                                 \
  do {                                                                       \
    if (VxRefTestsOnPostgres()) GTEST_SKIP() << "a test of the SQLite file"; \
  } while (false)

class VxRefPgConnection;

// Holds, from a session of the test's own (a process other than the servers'), what the server's writes
// wait for: on PostgreSQL what aPostgresHold locks, in a transaction; on SQLite the file's write lock
// (BEGIN IMMEDIATE), as an operator's sqlite3 or a backup takes it. Let go with Release or the object.
class VxRefHeldForWrites {
 public:
  VxRefHeldForWrites(const std::string& aDataFolder, const std::string& aPostgresHold);
  ~VxRefHeldForWrites();
  VxRefHeldForWrites(const VxRefHeldForWrites&) = delete;
  VxRefHeldForWrites& operator=(const VxRefHeldForWrites&) = delete;
  bool Holds() const { return mHolds; }
  void Release();

 private:
  std::unique_ptr<VxRefPgConnection> mPostgres;
  struct sqlite3* mSqlite = nullptr;
  bool mHolds = false;
};

// A fresh folder below the system's temporary folder, removed with the object.
class VxRefScratch {
 public:
  explicit VxRefScratch(const std::string& aPrefix = "vxrefserver");
  ~VxRefScratch();
  VxRefScratch(const VxRefScratch&) = delete;
  VxRefScratch& operator=(const VxRefScratch&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// A PostgreSQL server of the test's own: made in a temporary folder (as the user postgres when the test
// runs as the administrator, whom PostgreSQL refuses), started on a free loopback port, stopped and
// removed with the object. Not Started when this machine has no PostgreSQL programs (or they fail).
class VxRefOwnPostgresServer {
 public:
  VxRefOwnPostgresServer();
  ~VxRefOwnPostgresServer();
  VxRefOwnPostgresServer(const VxRefOwnPostgresServer&) = delete;
  VxRefOwnPostgresServer& operator=(const VxRefOwnPostgresServer&) = delete;

  bool Started() const { return mPort > 0; }
  // Its database "postgres" as the user postgres.
  std::string Url() const;
  // pg_ctl's start and stop, each waited for; a stop ends the server's sessions at once (Fast: each
  // ends its transaction and says so to its client) or kills its processes (Immediate: the next start
  // recovers from its log, as after a crash).
  enum class StopMode { Fast, Immediate };
  bool Start();
  bool Stop(StopMode aMode = StopMode::Fast);
  // Stops every process of the server (SIGSTOP): the first, which starts the others, before them, so
  // that it starts no other meanwhile. Resume (or the end of the object) continues them.
  bool Pause();
  void Resume();

 private:
  std::string Data() const;
  bool Run(const std::string& aCommand) const;
  VxRefScratch mFolder{"vxrefserver-postgres"};
  std::string mBin;
  std::string mAs;
  int mPort = 0;
  std::vector<pid_t> mPaused;
};

// A TCP relay between server processes and the PostgreSQL server of a database address, on a loopback
// port of its own (Url: the same database through the relay). It passes every byte both ways, except
// on the connection that it is told to cut at its commit: there it passes the next COMMIT on to the
// database and closes the server's side at once, so that the database commits and the server never
// hears how its commit went (as when the database's host goes in that moment). Silent from FallSilent
// until Speak, it passes nothing and takes no connection while it keeps every connection open, as a
// host that is paused or whose network drops the packets: the system takes new connections into the
// listening queue and what is sent into its buffers, and nothing answers; once it speaks again it
// passes on what waited. A thread of its own relays, until the object goes.
class VxRefDatabaseRelay {
 public:
  explicit VxRefDatabaseRelay(const std::string& aDatabaseUrl);
  ~VxRefDatabaseRelay();
  VxRefDatabaseRelay(const VxRefDatabaseRelay&) = delete;
  VxRefDatabaseRelay& operator=(const VxRefDatabaseRelay&) = delete;

  int Port() const { return mListenPort; }
  std::string Url() const;
  // Whether it relays a connection whose side towards the database has the local port aPort.
  bool Relays(int aPort) const;
  // The connection whose side towards the database has the local port aPort (the client_port of its
  // session there) is cut once it has passed its next COMMIT on.
  void CutAtTheCommitOf(int aPort) { mCutPort = aPort; }
  bool Cut() const { return mCut; }
  // Nothing passes once FallSilent has returned.
  void FallSilent();
  void Speak() { mSilent = false; }

 private:
  struct Pair {
    int mServer = -1;
    int mDatabase = -1;
    int mDatabasePort = 0;  // the local port of mDatabase
  };
  void Accept();
  void Relay();
  std::string mUrl;
  std::string mHost;
  int mPort = 0;
  int mListener = -1;
  int mListenPort = 0;
  std::vector<Pair> mPairs;  // the relay's thread alone
  mutable std::mutex mPortsLock;
  std::set<int> mPorts;  // of mPairs
  std::atomic<int> mCutPort{-1};
  std::atomic<bool> mCut{false};
  std::atomic<bool> mSilent{false};
  std::atomic<bool> mHoldsStill{false};  // the relay's thread has seen mSilent
  std::atomic<bool> mStop{false};
  std::thread mThread;  // the last member: it starts once the others are made
};

// The settings of a test server in aDataFolder: the test texts, a free loopback port, and few hash
// rounds (they keep tests of many registrations quick; the default is the real count).
VxRefServerConfig VxRefTestConfig(const std::string& aDataFolder, int aHashRounds = 1000);

// A client with the test texts for a server on 127.0.0.1 at aPort.
VxServerLinkConfig VxRefClientConfig(int aPort);

// The server in this process with a fresh data folder, started on a free loopback port.
class VxRefTestServer {
 public:
  explicit VxRefTestServer(const std::string& aLibrary = "", int aHashRounds = 1000);
  // The settings of VxRefTestConfig, changed by aAdjust.
  explicit VxRefTestServer(const std::function<void(VxRefServerConfig&)>& aAdjust);
  ~VxRefTestServer();
  VxRefServer& Server() { return *mServer; }
  const std::string& DataFolder() const { return mData.Path(); }
  int Port() const { return mServer->Port(); }
  // A client with the test texts and this server's address.
  VxServerLinkConfig ClientConfig() const;

 private:
  VxRefScratch mData;
  std::unique_ptr<VxRefServer> mServer;
};

// A user that a test run by the administrator runs programs as (through setpriv, without supplementary
// groups): its user and group id. No account of the machine is needed for either.
struct VxRefTestUser {
  uid_t mUid;
  gid_t mGid;
};
// The usual user of the server programs that a test starts as an ordinary user ("nobody").
inline constexpr VxRefTestUser kRefOrdinaryUser{65534, 65534};
// Another user than the usual one and the administrator, of the usual user's group: one who may write a
// folder that the usual user's group may write (to put a link there, or to start a server there).
inline constexpr VxRefTestUser kRefAnotherUser{65533, 65534};

// The server as a process of its own (the TuvoraServer program), started on a free loopback port with
// the test texts; stopped with SIGTERM. aMoreArgs follow the data folder, port and library; with
// aAsOrdinaryUser a test run by the administrator starts it as the user "nobody" (65534), whom the
// folders it needs must then belong to (VxRefGiveToOrdinaryUser).
class VxRefServerProcess {
 public:
  VxRefServerProcess(const std::string& aDataFolder, const std::string& aLibrary = "",
                     const std::vector<std::string>& aMoreArgs = {}, bool aAsOrdinaryUser = false);
  ~VxRefServerProcess();
  VxRefServerProcess(const VxRefServerProcess&) = delete;
  VxRefServerProcess& operator=(const VxRefServerProcess&) = delete;

  bool Started() const { return mPort > 0; }
  // The exit status when the program ended before it served (-1 otherwise).
  int ExitStatus() const { return mExitStatus; }
  int Port() const { return mPort; }
  pid_t Pid() const { return mPid; }
  VxServerLinkConfig ClientConfig() const;
  // Resident memory of the process in KiB (VmRSS), and the most it held so far (VmHWM); -1 when it
  // cannot be read.
  long ResidentKb() const;
  long PeakResidentKb() const;
  // SIGTERM, then waits (at most aSeconds); the exit status, or -1 when it had to be killed.
  int Stop(int aSeconds = 10);
  // Everything the process wrote so far.
  std::string Output() const;

 private:
  pid_t mPid = -1;
  int mPort = 0;
  int mExitStatus = -1;
  int mPipe = -1;
  std::thread mReader;
  // Steady-clock ticks after which the reader stops waiting for the end of the output (0: no limit yet).
  std::atomic<std::int64_t> mReadUntil{0};
  mutable std::mutex mOutputLock;
  std::string mOutput;

  // Waits until the reader has taken everything the process wrote (its output ends with the process),
  // at most aWait: a child that kept the pipe open would hold it forever.
  void JoinReader(std::chrono::milliseconds aWait);
};

// Runs the server program with exactly aArgs until it ends (at most aWait): its exit status (-1 when it
// had to be killed) and everything it wrote.
struct VxRefProgramRun {
  int mExit = -1;
  std::string mOutput;
};
VxRefProgramRun VxRefRunServerProgram(const std::vector<std::string>& aArgs, bool aAsOrdinaryUser = false,
                                      std::chrono::seconds aWait = std::chrono::seconds(30));
// The same run as aUser (when the tests run as the administrator).
VxRefProgramRun VxRefRunServerProgramAs(const VxRefTestUser& aUser, const std::vector<std::string>& aArgs,
                                        std::chrono::seconds aWait = std::chrono::seconds(30));
// The same run, begun: the test may signal the process while it runs. Killed with the object unless
// it was waited for.
class VxRefRunningProgram {
 public:
  explicit VxRefRunningProgram(const std::vector<std::string>& aArgs, bool aAsOrdinaryUser = false);
  // Another program than the server's: mArgs is a program, named by its path, and its arguments.
  struct Command {
    std::vector<std::string> mArgs;
  };
  explicit VxRefRunningProgram(Command aCommand, bool aAsOrdinaryUser = false);
  // As aUser (when the tests run as the administrator).
  VxRefRunningProgram(Command aCommand, const VxRefTestUser& aUser);
  ~VxRefRunningProgram();
  VxRefRunningProgram(const VxRefRunningProgram&) = delete;
  VxRefRunningProgram& operator=(const VxRefRunningProgram&) = delete;
  pid_t Pid() const { return mPid; }
  // Waits until it ends (at most aWait, then it is killed): its exit status (-1 when a signal ended
  // it) and everything it wrote. Once only.
  VxRefProgramRun Wait(std::chrono::seconds aWait = std::chrono::seconds(30));

 private:
  pid_t mPid = -1;
  int mPipe = -1;
};
// Runs aCommand (a program, named by its path, and its arguments) until it ends, as the user of
// aAsOrdinaryUser when the tests run as the administrator, at most aWait: its exit status (-1 when a
// signal ended it or it had to be killed).
int VxRefRunAsOrdinaryUser(const std::vector<std::string>& aCommand,
                           std::chrono::seconds aWait = std::chrono::seconds(10));
// The same as aUser.
int VxRefRunAs(const VxRefTestUser& aUser, const std::vector<std::string>& aCommand,
               std::chrono::seconds aWait = std::chrono::seconds(10));
// True when this process runs as the administrator (whom no file permission stops).
bool VxRefRunsAsAdministrator();
// A file, a folder or a link as a test of what the server leaves alone sees it: its owner, group and
// mode, a file's size (with aWithBytes its bytes too, up to 4 KiB), a named pipe as such, a folder's
// entries (each the same way, by name, without their bytes), or where a link leads; "missing" when
// there is nothing.
std::string VxRefAsItIs(const std::string& aPath, bool aWithBytes = true);
// Hands the folder and everything in it to the user the server program runs as with aAsOrdinaryUser.
void VxRefGiveToOrdinaryUser(const std::string& aPath);

// A raw TCP connection to 127.0.0.1, closed with the object; from aFrom (another loopback address such
// as "127.0.0.2", which the server sees as another client) when given; with a receive buffer of
// aReceiveBuffer bytes when given (a small one makes the server's side of an answer fill up soon).
// A PROXY protocol version 2 header (VxRefClientAddress.h): the signature, aVersionCommand (0x21: a
// connection of a client, 0x20: the proxy's own), aFamily (0x11: TCP over IPv4) and aBlock after its
// length; and the block of a TCP/IPv4 client at aSource (to 10.0.0.1, ports 8080 and 443).
std::string VxRefProxyHeaderBytes(unsigned char aVersionCommand, unsigned char aFamily, const std::string& aBlock);
std::string VxRefProxyClientBlock(const std::string& aSource);

class VxRefRawConnection {
 public:
  explicit VxRefRawConnection(int aPort, const std::string& aFrom = "", int aReceiveBuffer = 0);
  ~VxRefRawConnection();
  VxRefRawConnection(const VxRefRawConnection&) = delete;
  VxRefRawConnection& operator=(const VxRefRawConnection&) = delete;
  bool Connected() const { return mFd >= 0; }
  // The port of this end of the connection (0 when it is not connected).
  int LocalPort() const;
  // True when the server sent something or closed the connection (nothing read yet).
  bool HasInput() const;
  bool Send(const std::string& aBytes);
  // One answer (head and Content-Length body) within aWait; "" when none came.
  std::string ReadAnswer(std::chrono::milliseconds aWait);
  // Everything until the server closes the connection; nothing when it is still open after aWait.
  std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds aWait);
  // Reads at most aMax bytes that have arrived, without waiting: the count (0 when none is there), or
  // -1 when the server closed the connection.
  long ReadArrived(std::size_t aMax);

 private:
  int mFd = -1;
  std::string mPending;
};

// Clients that hold connections open by sending a request one byte at a time: the head (Head), or a
// whole head that announces a body of 1 MiB and then the body (Body); a connection the server closes is
// opened again at once. aCount connections from aFrom, or from each address of aFromEach. A thread of
// their own sends the bytes.
enum class VxRefSlowPart { Head, Body };
class VxRefSlowClients {
 public:
  VxRefSlowClients(int aPort, int aCount, std::chrono::milliseconds aByteEvery,
                   VxRefSlowPart aPart = VxRefSlowPart::Head, const std::string& aFrom = "");
  VxRefSlowClients(int aPort, int aCount, std::chrono::milliseconds aByteEvery, VxRefSlowPart aPart,
                   const std::vector<std::string>& aFromEach);
  ~VxRefSlowClients();
  VxRefSlowClients(const VxRefSlowClients&) = delete;
  VxRefSlowClients& operator=(const VxRefSlowClients&) = delete;
  // Connections open now, and how many the server has closed so far.
  int Open() const { return mOpen; }
  int ClosedByServer() const { return mClosed; }

 private:
  std::atomic<bool> mStop{false};
  std::atomic<int> mOpen{0};
  std::atomic<int> mClosed{0};
  std::thread mThread;
};

// Clients that take their answers slowly: each of aCount connections (from aFrom) sends aPipelined GETs
// of aPath at once and then reads at most aBytesPerSecond of the answers, with a small receive buffer;
// a connection the server closes stays closed. A thread of their own reads.
class VxRefSlowReaders {
 public:
  VxRefSlowReaders(int aPort, int aCount, const std::string& aPath, std::size_t aBytesPerSecond, int aPipelined,
                   const std::string& aFrom = "");
  ~VxRefSlowReaders();
  VxRefSlowReaders(const VxRefSlowReaders&) = delete;
  VxRefSlowReaders& operator=(const VxRefSlowReaders&) = delete;
  // Bytes read so far over every connection, and how many connections the server has closed.
  std::size_t BytesRead() const { return mRead; }
  int ClosedByServer() const { return mClosed; }

 private:
  std::atomic<bool> mStop{false};
  std::atomic<std::size_t> mRead{0};
  std::atomic<int> mClosed{0};
  std::thread mThread;
};

// Clients that open connections and send nothing; a connection the server closes is opened again
// (they look every 200 ms). A thread of their own keeps them.
class VxRefIdleClients {
 public:
  VxRefIdleClients(int aPort, int aCount, const std::string& aFrom = "");
  ~VxRefIdleClients();
  VxRefIdleClients(const VxRefIdleClients&) = delete;
  VxRefIdleClients& operator=(const VxRefIdleClients&) = delete;
  // Connections open when last looked at, and how many the server has closed so far.
  int Open() const { return mOpen; }
  int ClosedByServer() const { return mClosed; }

 private:
  std::atomic<bool> mStop{false};
  std::atomic<int> mOpen{0};
  std::atomic<int> mClosed{0};
  std::thread mThread;
};

// The code of the newest mail to the address in the mail-drop folder, "" when there is none.
std::string VxRefMailedCode(const std::string& aFolder, const std::string& aAddress);
// Number of mails in the folder.
std::size_t VxRefMailCount(const std::string& aFolder);
// How many times aPart occurs in aText (a log line in a server's output, say).
std::size_t VxRefOccurrences(const std::string& aText, const std::string& aPart);

// Raw exchanges with a server on 127.0.0.1.
struct VxRefRawReply {
  int mStatus = 0;  // 0: no reply
  std::string mBody;
};
VxRefRawReply VxRefRawPost(int aPort, const std::string& aPath, const std::string& aBody,
                           const std::string& aContentType = "application/x-www-form-urlencoded");
VxRefRawReply VxRefRawGet(int aPort, const std::string& aPath);
VxRefRawReply VxRefRawRequest(int aPort, const std::string& aMethod, const std::string& aPath);
// The URL-encoded body of a POST with this data text, signed with aSigningText.
std::string VxRefSignedForm(const std::string& aData, const std::string& aSigningText = kRefSigningText,
                            std::string* aRequestText = nullptr);
// A signed GET path: aPath + "/" items + "/" request text.
std::string VxRefSignedGetPath(const std::string& aPath, const std::vector<std::string>& aItems,
                               const std::string& aSigningText = kRefSigningText, std::string* aRequestText = nullptr);
// The data of a checked answer body, or null when it fails the check.
VxJson VxRefCheckedData(const std::string& aBody, bool aGet, const std::string& aRequestText,
                        const std::string& aCheckText = kRefCheckText);

// Queries of the server's database in aDataFolder, read beside the running server: the first column
// of the first row as a number (-1 when there is none), and the first column of every row as text
// (NULL as "").
std::int64_t VxRefQueryNumber(const std::string& aDataFolder, const std::string& aSql);
std::vector<std::string> VxRefQueryTexts(const std::string& aDataFolder, const std::string& aSql);

// Registers an account through the client (mailed code and all) and signs in; the password's user id
// is UserIdOfName(aName). Returns the sign-in status (0 when all went well).
std::int64_t VxRefRegisterAndSignIn(VxServerLink& aLink, const std::string& aMailFolder, const std::string& aName,
                                    const std::string& aEmail, const std::string& aPassword);

// The request of a listed discovery as the program shares it (no origin, genre 5), with the song file.
VxJson VxRefDiscoveryShare(std::int64_t aSongId, const std::string& aTitle, const std::vector<std::uint8_t>& aFile);
// The file of an empty song with this title.
std::vector<std::uint8_t> VxRefTitledSongFile(const std::string& aTitle);

// Runs aAction on each client at once (the threads released together): the answers, by client.
std::vector<VxJson> VxRefRace(const std::vector<std::unique_ptr<VxServerLink>>& aClients,
                              const std::function<VxJson(VxServerLink&, int)>& aAction);
// VxRefRace that also keeps how long each client waited for its answer: aTook[c] (sized here).
std::vector<VxJson> VxRefTimedRace(const std::vector<std::unique_ptr<VxServerLink>>& aClients,
                                   const std::function<VxJson(VxServerLink&, int)>& aAction,
                                   std::vector<std::chrono::steady_clock::duration>& aTook);
// How many answers carry each status.
std::map<std::int64_t, int> VxRefStatusCounts(const std::vector<VxJson>& aAnswers);

// A song file of the largest kind the server takes: its text is just below aTextLimit (the server's
// mMaxSongText) with notes of many pitches, lengths and velocities, none of them placed, so that the
// song plays within every bound. Made once per limit (a second or two).
const std::vector<std::uint8_t>& VxRefLargestSongFile(std::size_t aTextLimit = VX_REF_SONG_TEXT_MAX);

// For the benchmarks: the machine's load average over the last minute (other work moves every figure
// measured), aCount processors from aFirst on, and keeping every thread of a process (those it has now
// and those they start) on a set of processors.
double VxRefLoadAverage();
cpu_set_t VxRefProcessors(int aFirst, int aCount);
void VxRefPinProcess(pid_t aPid, const cpu_set_t& aProcessors);

// Waits until aDone holds, looking every 10 ms, at most aWait; whether it held (looked at once more at
// the end, so that a false answer is the condition's own).
bool VxRefWaitUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aWait = std::chrono::seconds(10));

// Silences the console of the log; ResetLogSeams restores it.
void VxRefQuietLog();
