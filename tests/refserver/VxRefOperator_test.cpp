// The server program as an operator meets it: its command line, the reasons it gives when it cannot
// start, a phrase library with one bad pack, its log through a pipe, and what a stopped server left
// behind. Cases that depend on file permissions run the program as an ordinary user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxPhrasePackFile.h"
#include "VxRefAccounts.h"
#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefMailOutbox.h"
#include "VxRefPostgres.h"
#include "VxRefRelease.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RefOperatorTest : public ::testing::Test {
 protected:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override { ResetLogSeams(); }
};

bool Contains(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

// The keys that the processes of a shared SQLite file read, made by a first start in aData (on
// PostgreSQL the database holds them).
void MakeSharedKeys(const std::string& aData) {
  if (VxRefTestsOnPostgres()) return;
  VxRefServerProcess keys(aData);
  ASSERT_TRUE(keys.Started()) << keys.Output();
  ASSERT_EQ(keys.Stop(), 0);
}

// Holds both slots of the password hashes of the processes that share the data folder aData, as
// another of them would while it hashes: the lock files, opened and locked, in aSlots (the caller
// closes them).
void HoldEveryHashSlot(const std::string& aData, std::vector<int>& aSlots) {
  for (int i = 0; i < 2; ++i) {
    const std::string slot = aData + "/" + VX_REF_HASH_SLOTS_DIR + "/slot-" + std::to_string(i) + ".lock";
    aSlots.push_back(open(slot.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(aSlots.back(), 0) << slot;
    ASSERT_EQ(flock(aSlots.back(), LOCK_EX | LOCK_NB), 0);
  }
}

// The lowest port an ordinary user may bind (ports below need administrator rights).
int UnprivilegedPortStart() {
  std::ifstream in("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  int port = 1024;
  in >> port;
  return port;
}

// A new data folder inside the scratch folder that the program may use when it runs as an ordinary
// user.
std::string OrdinaryFolder(const VxRefScratch& aScratch, const std::string& aName = "data") {
  std::string folder = aScratch.Path() + "/" + aName;
  fs::create_directories(folder);
  VxRefGiveToOrdinaryUser(aScratch.Path());
  return folder;
}

// The TCP sockets of this machine on 127.0.0.1 (/proc/net/tcp): their local and remote ports, state
// and the bytes received that their process has not read yet.
struct LoopbackSocket {
  int mLocalPort = 0;
  int mRemotePort = 0;
  bool mListening = false;
  long mUnread = 0;
};
std::vector<LoopbackSocket> LoopbackSockets() {
  std::vector<LoopbackSocket> sockets;
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    if (!(fields >> slot >> local >> remote >> state >> queues)) continue;
    const auto port = [](const std::string& aAddress) {
      return aAddress.rfind("0100007F:", 0) == 0 ? std::stoi(aAddress.substr(9), nullptr, 16) : 0;
    };
    LoopbackSocket socket;
    socket.mLocalPort = port(local);
    socket.mRemotePort = port(remote);
    socket.mListening = state == "0A";
    socket.mUnread = std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
    if (socket.mLocalPort > 0) sockets.push_back(socket);
  }
  return sockets;
}

// Sockets listening on 127.0.0.1 at aPort (one per process that shares it).
int ListenersOn(int aPort) {
  const std::vector<LoopbackSocket> sockets = LoopbackSockets();
  return static_cast<int>(std::count_if(sockets.begin(), sockets.end(), [&](const LoopbackSocket& aSocket) {
    return aSocket.mListening && aSocket.mLocalPort == aPort;
  }));
}

// Bytes that the server at aServerPort has not read yet of the connection from aClientPort (-1: none).
long UnreadByServer(int aServerPort, int aClientPort) {
  for (const LoopbackSocket& socket : LoopbackSockets()) {
    if (!socket.mListening && socket.mLocalPort == aServerPort && socket.mRemotePort == aClientPort) {
      return socket.mUnread;
    }
  }
  return -1;
}

// The mark of a move that an earlier version left in the SQLite file aFile: its table, without the
// state of the copy, and its row, written before the copy.
void MarkAsAnEarlierVersionDid(const std::string& aFile) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(aFile.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TABLE moved_to_postgresql (time INTEGER NOT NULL, target TEXT NOT NULL); "
                         "INSERT INTO moved_to_postgresql VALUES (1700000000, 'the database tuvora of tuvora on db')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A signed POST of aData to aPath, as its bytes on the wire.
std::string SignedPostRequest(const std::string& aPath, const std::string& aData, std::string& aRequestText) {
  const std::string form = VxRefSignedForm(aData, kRefSigningText, &aRequestText);
  return "POST " + aPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form;
}

// A signed POST of an application event, as its bytes on the wire.
std::string AppEventRequest(std::string& aRequestText) {
  return SignedPostRequest("/api/app/event", "{}", aRequestText);
}

}  // namespace

// A rolling restart of processes that share a port: the process that is told to stop stops listening
// at once, so that the system gives every new connection to the other, and answers the request it is
// serving before it ends.
TEST_F(RefOperatorTest, AStoppingProcessHandsNewConnectionsToTheOtherOfItsPortAndAnswersItsSlowRequest) {
  VX_REF_SQLITE_ONLY();  // the test holds the stopping process's database file
  VxRefScratch stopping;
  VxRefScratch staying;
  VxRefServerProcess first(stopping.Path(), "", {"--reuse-port"});
  ASSERT_TRUE(first.Started()) << first.Output();
  const int port = first.Port();
  // The slow request's connection goes to the first process: the only one listening yet.
  VxRefRawConnection slow(port);
  ASSERT_TRUE(slow.Connected());
  VxRefServerProcess second(staying.Path(), "", {"--reuse-port", "--port", std::to_string(port)});
  ASSERT_TRUE(second.Started()) << second.Output();
  ASSERT_EQ(second.Port(), port);
  ASSERT_EQ(ListenersOn(port), 2);

  // The write of the slow request waits for the database, which the test holds (the server waits for
  // it 5 s at most).
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((stopping.Path() + "/" + VX_REF_DATABASE_FILE).c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string requestText;
  ASSERT_TRUE(slow.Send(AppEventRequest(requestText)));
  ASSERT_TRUE(VxRefWaitUntil([&] { return UnreadByServer(port, slow.LocalPort()) == 0; }))
      << "the first process reads the request";
  ASSERT_EQ(kill(first.Pid(), SIGTERM), 0);
  EXPECT_TRUE(VxRefWaitUntil([&] { return ListenersOn(port) == 1; })) << "the first process stops listening";
  EXPECT_FALSE(slow.HasInput()) << "it stopped listening only after it had answered the slow request";

  // Each new connection is the second process's.
  constexpr int kNewConnections = 8;
  for (int i = 0; i < kNewConnections; ++i) {
    EXPECT_EQ(VxRefRawPost(port, "/api/app/event", VxRefSignedForm("{}")).mStatus, 200) << i;
  }
  EXPECT_EQ(VxRefQueryNumber(staying.Path(), "SELECT COUNT(*) FROM app_events"), kNewConnections);

  EXPECT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  const std::string answer = slow.ReadAnswer(10s);
  EXPECT_TRUE(answer.rfind("HTTP/1.1 200", 0) == 0) << answer;
  EXPECT_TRUE(Contains(answer, "Connection: close\r\n")) << answer;
  const std::size_t body = answer.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos) << answer;
  EXPECT_EQ(VxRefCheckedData(answer.substr(body + 4), false, requestText).value("status", -1), 0) << answer;
  EXPECT_EQ(first.Stop(), 0) << first.Output();
  EXPECT_EQ(VxRefQueryNumber(stopping.Path(), "SELECT COUNT(*) FROM app_events"), 1);
  EXPECT_EQ(second.Stop(), 0) << second.Output();
}

// Log-ins that wait for a turn of the password hashes, whose every slot another process holds, wait no
// longer than their deadline: each is answered busy then (before the client gives up at 10 s), the one
// that waits behind the others as well.
TEST_F(RefOperatorTest, LogInsWaitingForATurnOfTheHashesThatOthersHoldAreAnsweredBusyByTheirDeadline) {
  VxRefScratch data;
  ASSERT_NO_FATAL_FAILURE(MakeSharedKeys(data.Path()));
  VxRefServerProcess server(data.Path(), "", {"--shared"});
  ASSERT_TRUE(server.Started()) << server.Output();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, data.Path() + "/" + VX_REF_MAILDROP_DIR, "ann", "ann@example.org", "pw-ann"),
            0);
  const std::int64_t ann = link.GetUserId();
  std::vector<int> slots;
  ASSERT_NO_FATAL_FAILURE(HoldEveryHashSlot(data.Path(), slots));
  constexpr int kLogIns = 3;  // two wait for a slot, the third for one of them
  std::vector<int> results(kLogIns, -1);
  std::vector<std::thread> clients;
  clients.reserve(kLogIns);
  for (int i = 0; i < kLogIns; ++i) {
    clients.emplace_back([&, i] {
      VxServerLink client(server.ClientConfig());
      results[static_cast<std::size_t>(i)] = VxServerLink::ResultCode(client.LogIn(ann, "pw-ann"));
    });
  }
  for (std::thread& client : clients) client.join();
  for (const int slot : slots) close(slot);
  for (int i = 0; i < kLogIns; ++i) {
    EXPECT_EQ(results[static_cast<std::size_t>(i)], VX_REF_TRY_LATER) << i << "\n" << server.Output();
  }
  EXPECT_EQ(VxServerLink::ResultCode(link.LogIn(ann, "pw-ann")), 0) << "with the slots free again";
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// A stop takes at most its bound (10 s): a request still held there (an upload whose body is still
// arriving) keeps the process no longer. Log-ins that wait for a slot of the password hashes, whose
// every slot another process holds, are answered busy by their deadline meanwhile. The log says what
// the stop waits for, and at the bound that the process ends; what was acknowledged before is stored,
// and the next start serves it.
TEST_F(RefOperatorTest, AStopWithRequestsHeldPastItsBoundEndsAtItAndLosesNothingAcknowledged) {
  VxRefScratch data;
  ASSERT_NO_FATAL_FAILURE(MakeSharedKeys(data.Path()));
  const std::vector<std::string> shared = {"--shared"};  // the slots of the hashes are lock files then
  std::int64_t song = 0;
  std::int64_t ann = 0;
  {
    VxRefServerProcess server(data.Path(), "", shared);
    ASSERT_TRUE(server.Started()) << server.Output();
    const std::string mail = data.Path() + "/" + VX_REF_MAILDROP_DIR;
    VxServerLink uploader(server.ClientConfig());
    VxServerLink fan(server.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(uploader, mail, "ann", "ann@example.org", "pw-ann"), 0);
    ASSERT_EQ(VxRefRegisterAndSignIn(fan, mail, "bob", "bob@example.org", "pw-bob"), 0);
    ann = uploader.GetUserId();
    const VxJson share =
        uploader.UploadCommunitySong(VxRefDiscoveryShare(9301, "Shared before the stop", VxRefTitledSongFile("s")));
    ASSERT_EQ(VxServerLink::ResultCode(share), 0) << share.dump();
    song = share.value("new_id", std::int64_t{0});
    ASSERT_EQ(VxServerLink::ResultCode(fan.SendLike(1, song, 0, 0, ann)), 0);
    ASSERT_EQ(VxServerLink::ResultCode(fan.PostComment(1, song, ann, "acknowledged before the stop")), 0);

    // Another process holds both slots of the password hashes: each log-in waits for one until its
    // deadline, the third for the first two.
    std::vector<int> slots;
    ASSERT_NO_FATAL_FAILURE(HoldEveryHashSlot(data.Path(), slots));
    std::vector<std::unique_ptr<VxRefRawConnection>> logIns;
    std::vector<std::string> logInTexts(3);
    for (std::string& requestText : logInTexts) {
      logIns.push_back(std::make_unique<VxRefRawConnection>(server.Port()));
      ASSERT_TRUE(logIns.back()->Send(SignedPostRequest(
          "/api/users/login",
          "{\"user\": " + std::to_string(ann) + ", \"password\": \"pw-ann\", \"serial\": \"0\", \"version_build\": 2}",
          requestText)));
    }
    // An upload whose body keeps arriving until long after the bound (the largest body, at most 64 KiB
    // each quarter of a second: 33 s at least), and so much faster than the lowest rate (16 KiB/s) that
    // no deadline of its own ends it however late a loaded machine wakes the sender.
    VxRefRawConnection upload(server.Port());
    ASSERT_TRUE(upload.Send(std::string("POST ") + VX_REF_UPLOAD_PATH +
                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                            "Content-Length: " +
                            std::to_string(VX_REF_MAX_UPLOAD_BODY) + "\r\n\r\n"));
    std::atomic<bool> uploading{true};
    std::thread trickle([&] {
      while (uploading && upload.Send(std::string(64 * 1024, 'b'))) std::this_thread::sleep_for(250ms);
    });
    for (const auto& logIn : logIns) {
      ASSERT_TRUE(VxRefWaitUntil([&] { return UnreadByServer(server.Port(), logIn->LocalPort()) == 0; }));
    }
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Stop(30), 0) << server.Output();
    const auto took = std::chrono::steady_clock::now() - signalled;
    uploading = false;
    trickle.join();
    for (const int slot : slots) close(slot);
    EXPECT_LT(took, 14s) << "the bound is 10 s";
    const std::string output = server.Output();
    for (std::size_t i = 0; i < logIns.size(); ++i) {
      const std::string answer = logIns[i]->ReadAnswer(1s);
      const std::size_t body = answer.find("\r\n\r\n");
      ASSERT_NE(body, std::string::npos) << answer;
      EXPECT_EQ(VxRefCheckedData(answer.substr(body + 4), false, logInTexts[i]).value("status", -1), VX_REF_TRY_LATER)
          << answer;
    }
    // Each report says what the stop still waits for (the log-ins until their deadline, the upload).
    // At the bound the upload is still arriving: the first to reach it says so, the process ending
    // there or its connection gate closing what it holds.
    EXPECT_TRUE(Contains(output, "The stop waits for ")) << output;
    const std::size_t reached = output.find("The stop reached its bound ");
    ASSERT_NE(reached, std::string::npos) << output;
    const std::size_t from = output.find('(', reached);
    ASSERT_NE(from, std::string::npos) << output;
    EXPECT_TRUE(Contains(output.substr(from, output.find(')', from) - from), "1 request still arriving")) << output;
  }
  VxRefServerProcess again(data.Path(), "", shared);
  ASSERT_TRUE(again.Started()) << again.Output();
  VxServerLink reader(again.ClientConfig());
  ASSERT_EQ(VxServerLink::ResultCode(reader.LogIn(UserIdOfName("bob"), "pw-bob")), 0) << again.Output();
  const VxJson info = reader.FetchSongInfo(1, song).value("result", VxJson::array());
  ASSERT_EQ(info.size(), 1u) << info.dump();
  EXPECT_EQ(info[0].value("likes", -1), 1);
  EXPECT_EQ(info[0].value("comments", -1), 1);
  const VxJson comments = reader.FetchComments(1, song).value("result", VxJson::array());
  ASSERT_EQ(comments.size(), 1u) << comments.dump();
  EXPECT_EQ(comments[0].value("comment", ""), "acknowledged before the stop");
  EXPECT_EQ(reader.FetchActivity(0).value("result", VxJson::array()).size(), 2u) << "the share and the comment";
  EXPECT_EQ(again.Stop(), 0);
}

// A stop sums the play log for one turn (of at most 2 seconds): the plays of many songs that wait there
// (other processes keep adding them) are left to the turns of the others or of the next start, and the
// stop ends long before its bound. (The plays are of songs that are not there, whose plays leave the
// log as they are summed: the log's size is what counts.)
TEST_F(RefOperatorTest, AStopSumsThePlayLogForOneTurnAndLeavesTheRestToTheNextStart) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "the play log is PostgreSQL's";
  VxRefScratch data;
  std::int64_t left = 0;
  {
    VxRefServerProcess server(data.Path());
    ASSERT_TRUE(server.Started()) << server.Output();
    VxRefPgConnection(VxRefTestDatabase(data.Path()))
        .Exec("INSERT INTO play_log SELECT 1, 1000000 + g FROM generate_series(1, 100000) AS g");
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Stop(60), 0) << server.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 8s);
    left = VxRefQueryNumber(data.Path(), "SELECT COUNT(*) FROM play_log");
  }
  if (left == 0) return;
  VxRefServerProcess again(data.Path());
  ASSERT_TRUE(again.Started()) << again.Output();
  EXPECT_TRUE(VxRefWaitUntil([&] { return VxRefQueryNumber(data.Path(), "SELECT COUNT(*) FROM play_log") < left; }))
      << "the turn of the next start goes on with the log";
}

TEST_F(RefOperatorTest, CommandLineHelpAndMistakes) {
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const VxRefProgramRun run = VxRefRunServerProgram({help});
    EXPECT_EQ(run.mExit, 0);
    EXPECT_TRUE(Contains(run.mOutput, "usage: TuvoraServer --data <folder>")) << run.mOutput;
  }
  struct Case {
    std::vector<std::string> mArgs;
    const char* mMessage;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--data", "/tmp/x", "--verbose"}, "unknown option --verbose"},
      {{"stray"}, "unknown option stray"},
      {{"--port"}, "the option --port needs a value"},
      {{"--data", "/tmp/x", "--port", "70000"}, "the port must be a number from 0 to 65535"},
      {{"--port", "0"}, "--data is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mMessage);
    const VxRefProgramRun run = VxRefRunServerProgram(c.mArgs);
    EXPECT_EQ(run.mExit, 2);
    EXPECT_TRUE(Contains(run.mOutput, std::string("TuvoraServer: ") + c.mMessage)) << run.mOutput;
    EXPECT_TRUE(Contains(run.mOutput, "usage:")) << run.mOutput;
  }
}

TEST_F(RefOperatorTest, StartFailuresNameTheirReason) {
  VxRefTestServer running;
  VxRefScratch scratch;   // the administrator's
  VxRefScratch ordinary;  // the ordinary user's
  const std::string port = std::to_string(running.Port());

  VxRefProgramRun run = VxRefRunServerProgram({"--data", scratch.Path() + "/in-use", "--port", port});
  EXPECT_EQ(run.mExit, 1);
  EXPECT_TRUE(Contains(run.mOutput, "cannot listen on 127.0.0.1:" + port + ": address already in use")) << run.mOutput;

  if (UnprivilegedPortStart() > 80) {
    run = VxRefRunServerProgram({"--data", OrdinaryFolder(ordinary, "low-port"), "--port", "80"}, true);
    EXPECT_EQ(run.mExit, 1);
    EXPECT_TRUE(Contains(run.mOutput, "cannot listen on 127.0.0.1:80: permission denied")) << run.mOutput;
  }

  // A library that is given must hold a readable pack.
  for (const std::string& library : {scratch.Path() + "/no-such-folder", scratch.Path()}) {
    run = VxRefRunServerProgram({"--data", scratch.Path() + "/library", "--library", library});
    EXPECT_EQ(run.mExit, 1);
    EXPECT_TRUE(Contains(run.mOutput, "the library folder " + library + " holds no readable phrase pack"))
        << run.mOutput;
  }

  // A database that is neither a file nor PostgreSQL is a wrong command line; one that cannot be
  // reached is named with its reason.
  run = VxRefRunServerProgram({"--data", scratch.Path() + "/database", "--database", "mysql://h/db"});
  EXPECT_EQ(run.mExit, 2);
  EXPECT_TRUE(Contains(run.mOutput, "the database must be sqlite:<file> or postgresql://...")) << run.mOutput;
  run = VxRefRunServerProgram({"--data", scratch.Path() + "/database", "--keys", running.DataFolder(), "--database",
                               "postgresql://127.0.0.1:1/none?connect_timeout=2"});
  EXPECT_EQ(run.mExit, 1);
  EXPECT_TRUE(Contains(run.mOutput, "the PostgreSQL database cannot be used: the database cannot be reached"))
      << run.mOutput;
  // A read replica belongs to a PostgreSQL database, and one that cannot be read stops the start.
  run = VxRefRunServerProgram({"--data", scratch.Path() + "/replica", "--read-replica", "postgresql://h/db"});
  EXPECT_EQ(run.mExit, 2);
  EXPECT_TRUE(Contains(run.mOutput, "a read replica (postgresql://...) needs a PostgreSQL database")) << run.mOutput;
  if (VxRefTestsOnPostgres()) {
    run = VxRefRunServerProgram({"--data", scratch.Path() + "/replica", "--keys", running.DataFolder(), "--database",
                                 VxRefTestDatabase(running.DataFolder()), "--read-replica",
                                 "postgresql://127.0.0.1:1/none?connect_timeout=2"});
    EXPECT_EQ(run.mExit, 1);
    EXPECT_TRUE(Contains(run.mOutput, "the read replica cannot be used: the database cannot be reached"))
        << run.mOutput;
  }

  // A database file the server may not write (made by a first start, then given to the user).
  if (VxRefTestsOnPostgres()) return;
  VxRefScratch given;
  const std::string data = given.Path() + "/read-only";
  {
    VxRefServerConfig config = VxRefTestConfig(data);
    VxRefServer once(config);
    std::string error;
    ASSERT_TRUE(once.Start(error)) << error;
  }
  const std::string database = data + "/" + VX_REF_DATABASE_FILE;
  VxRefGiveToOrdinaryUser(given.Path());
  ASSERT_EQ(chmod(database.c_str(), 0400), 0);
  run = VxRefRunServerProgram({"--data", data}, true);
  EXPECT_EQ(run.mExit, 1);
  EXPECT_TRUE(Contains(run.mOutput, "the database is read-only: " + database)) << run.mOutput;
}

TEST_F(RefOperatorTest, AReadOnlyDataFolderIsNamedWithItsReason) {
  VxRefScratch scratch;
  // A new folder, and one that holds the database of an earlier run (the database file itself may be
  // written, but its journal cannot be made beside it), both given to the user after that run.
  const std::string fresh = scratch.Path() + "/fresh";
  const std::string used = scratch.Path() + "/used";
  fs::create_directories(fresh);
  {
    VxRefServer once(VxRefTestConfig(used));
    std::string error;
    ASSERT_TRUE(once.Start(error)) << error;
  }
  VxRefGiveToOrdinaryUser(scratch.Path());
  for (const std::string& data : {fresh, used}) {
    SCOPED_TRACE(data);
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);
    const VxRefProgramRun run = VxRefRunServerProgram({"--data", data}, true);
    EXPECT_EQ(run.mExit, 1);
    EXPECT_TRUE(Contains(run.mOutput, "the data folder " + data + " cannot be written (permission denied)"))
        << run.mOutput;
    ASSERT_EQ(chmod(data.c_str(), 0755), 0);
  }
}

TEST_F(RefOperatorTest, OneUnreadablePackIsSkippedAndNamed) {
  VxRefScratch scratch;
  const std::string data = OrdinaryFolder(scratch);
  const std::string library = scratch.Path() + "/library";
  ASSERT_EQ(std::system((std::string(VX_TVPHRASE) + " build '" + library + "' --packs 3 > /dev/null 2>&1").c_str()), 0);
  const auto plan = VxPlanPacks(VX_PACKS_FRAGMENTS);
  const std::string second = PhrasePackIndexName(plan[1].mPack, plan[1].Versions()[0]);
  VxRefGiveToOrdinaryUser(scratch.Path());
  ASSERT_EQ(chmod((library + "/" + second).c_str(), 0), 0);

  VxRefServerProcess server(data, library, {}, true);
  ASSERT_TRUE(server.Started()) << server.Output();
  EXPECT_TRUE(Contains(server.Output(), "The phrase pack " + second + " cannot be read and is skipped"))
      << server.Output();
  EXPECT_TRUE(Contains(server.Output(), "Phrase library: 2 packs in " + library)) << server.Output();
  EXPECT_EQ(server.Stop(), 0);
}

TEST_F(RefOperatorTest, LogLinesReachAPipeAtOnceWithoutColourCodes) {
  VxRefScratch data;
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  // A refused request is logged; the line must arrive while the server keeps running.
  EXPECT_EQ(VxRefRawGet(server.Port(), "/api/no/such/endpoint").mStatus, 404);
  const auto start = std::chrono::steady_clock::now();
  while (!Contains(server.Output(), "Refused GET /api/no/such/endpoint: unknown endpoint (404)") &&
         std::chrono::steady_clock::now() - start < 3s) {
    std::this_thread::sleep_for(20ms);
  }
  const std::string output = server.Output();
  EXPECT_TRUE(Contains(output, "SERVER  Refused GET /api/no/such/endpoint: unknown endpoint (404)\n")) << output;
  EXPECT_FALSE(Contains(output, "\x1b")) << output;
  EXPECT_EQ(server.Stop(), 0);
}

// No part of a session token reaches the log, whatever became of the request that carried it: a GET
// that failed in the server (500), one refused before its endpoint was looked for (no "Host": 400), one
// of no endpoint (404), one with another method (405) and one whose signature does not check (403).
TEST_F(RefOperatorTest, NoPartOfASessionTokenReachesTheLog) {
  VxRefScratch data;
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, data.Path() + "/" + VX_REF_MAILDROP_DIR, "logged", "logged@example.org",
                                   "Passw0rd-logged"),
            0);
  const std::string token = link.GetSessionToken();
  ASSERT_EQ(token.size(), 64u);
  const std::vector<std::string> items = {std::to_string(link.GetUserId()), "1", "1", token};
  // The song information of a member signed in fails in the server once its table is gone.
  VxRefDatabase db;
  std::string error;
  ASSERT_TRUE(db.Open(VxRefTestDatabaseLocation(data.Path()), error, &VxRefAccounts::UpgradeSchema)) << error;
  {
    const auto turn = db.Lock();
    db.Exec("DROP TABLE songs");
  }
  db.Close();
  EXPECT_EQ(VxRefRawGet(server.Port(), VxRefSignedGetPath("/api/community/songinfo", items)).mStatus, 500);
  {
    VxRefRawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send("GET " + VxRefSignedGetPath("/api/community/songinfo", items) + " HTTP/1.1\r\n\r\n"));
    EXPECT_TRUE(Contains(connection.ReadAnswer(5s), "HTTP/1.1 400")) << "no Host";
  }
  EXPECT_EQ(VxRefRawGet(server.Port(), VxRefSignedGetPath("/api/community/songinformation", items)).mStatus, 404);
  EXPECT_EQ(VxRefRawRequest(server.Port(), "DELETE", VxRefSignedGetPath("/api/community/songinfo", items)).mStatus,
            405);
  EXPECT_EQ(VxRefRawGet(server.Port(), VxRefSignedGetPath("/api/community/songinfo", items, "another text")).mStatus,
            403);
  const std::vector<std::string> lines = {
      "Request GET /api/community/songinfo failed: ",
      "Refused GET /api/community/songinfo: the request needs one Host header (400)",
      "Refused GET /api/community/songinformation/" + items[0] + "/1/1/...: unknown endpoint (404)",
      "Refused DELETE /api/community/songinfo: this endpoint takes another method (405)",
      "Refused GET /api/community/songinfo: the request signature does not check (403)"};
  EXPECT_TRUE(VxRefWaitUntil([&] {
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& aLine) { return Contains(server.Output(), aLine); });
  })) << server.Output();
  EXPECT_EQ(server.Stop(), 0);
  const std::string output = server.Output();
  for (std::size_t at = 0; at + 8 <= token.size(); ++at) {
    ASSERT_FALSE(Contains(output, token.substr(at, 8))) << "the token's characters from " << at << ":\n" << output;
  }
}

// Moving a server from its SQLite file to PostgreSQL: the copy is refused while a server runs on the
// file, and no server starts on a file being copied; the file it moved is not served again by a
// process that was started without the database's address (two stores behind one address) unless the
// operator says so. The mark names the database without its password.
TEST_F(RefOperatorTest, TheMoveToPostgresqlWaitsForTheServersAndTheMovedFileIsNotServedByMistake) {
  VxRefScratch data;
  const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
  VxRefScratch elsewhere;
  const std::string target = VxRefTestsOnPostgres() ? VxRefTestDatabase(elsewhere.Path()) + "&password=secret-word"
                                                    : "postgresql://127.0.0.1:1/none?connect_timeout=2";
  {
    VxRefServerProcess running(data.Path(), "", {"--database", "sqlite:" + file});
    ASSERT_TRUE(running.Started()) << running.Output();
    const VxRefProgramRun copy = VxRefRunServerProgram({"--data", data.Path(), "--copy-to", target});
    EXPECT_EQ(copy.mExit, 1);
    EXPECT_TRUE(Contains(copy.mOutput, "the database " + file + " is in use by a running server (process " +
                                           std::to_string(running.Pid()) + "): stop every server"))
        << copy.mOutput;
    EXPECT_EQ(running.Stop(), 0);
  }
  {
    VxRefDatabaseFileHold copying;
    std::string error;
    ASSERT_TRUE(copying.Take(file, VxRefDatabaseFileHold::Kind::Copying, error)) << error;
    VxRefServerConfig config = VxRefTestConfig(data.Path());
    config.mDatabase = "sqlite:" + file;
    VxRefServer server(config);
    EXPECT_FALSE(server.Start(error));
    EXPECT_EQ(error, "the database " + file + " is being copied (--copy-to, process " + std::to_string(getpid()) +
                         "): start the server once the copy has ended");
  }
  if (!VxRefTestsOnPostgres()) return;
  EXPECT_EQ(VxRefQueryNumber(elsewhere.Path(), "SELECT COUNT(*) FROM users"), 0) << "nothing copied while it ran";

  const VxRefProgramRun copy = VxRefRunServerProgram({"--data", data.Path(), "--copy-to", target});
  ASSERT_EQ(copy.mExit, 0) << copy.mOutput;
  EXPECT_TRUE(Contains(copy.mOutput, "copied ")) << copy.mOutput;
  const VxRefProgramRun stale = VxRefRunServerProgram({"--data", data.Path()});
  EXPECT_EQ(stale.mExit, 1);
  EXPECT_TRUE(Contains(stale.mOutput, "TuvoraServer: the database " + file +
                                          " was copied to PostgreSQL (the database " +
                                          VxRefQueryTexts(elsewhere.Path(), "SELECT current_database()").at(0) +
                                          " of postgres on 127.0.0.1 port "))
      << stale.mOutput;
  EXPECT_TRUE(Contains(stale.mOutput,
                       "): its community is served from there now. Start the server with --database "
                       "and that database's address, or with --serve-moved-database to serve this file "
                       "all the same"))
      << stale.mOutput;
  EXPECT_FALSE(Contains(stale.mOutput, "secret-word")) << stale.mOutput;

  VxRefServerProcess anyway(data.Path(), "", {"--database", "sqlite:" + file, "--serve-moved-database"});
  ASSERT_TRUE(anyway.Started()) << anyway.Output();
  EXPECT_TRUE(Contains(anyway.Output(), "Serving the database " + file + ", which was copied to PostgreSQL"))
      << anyway.Output();
  EXPECT_EQ(anyway.Stop(), 0);
}

// A copy cut short by a signal (while it waits for a table of the target that the test holds, the
// sessions, after it copied the rows of the members before it) leaves nothing in the target, and the start on the file
// says that the copy may not have finished, for each signal that stops it; the copy run again finishes
// the move, and the file then says where its community is served. The file carries the mark of an
// earlier version's copy as well (its table has no state), which the marks of these copies go on from.
TEST_F(RefOperatorTest, ACopyCutShortLeavesAFileThatSaysSoAndTheCopyRunAgainFinishesTheMove) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "the copy goes to PostgreSQL";
  VxRefScratch data;
  const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
  {
    VxRefTestServer server([&](VxRefServerConfig& aConfig) {
      aConfig.mDataFolder = data.Path();
      aConfig.mDatabase = "sqlite:" + file;
    });
    VxServerLink link(server.ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), "moved", "moved@example.org", "pw"), 0);
  }
  MarkAsAnEarlierVersionDid(file);
  VxRefScratch elsewhere;
  const std::string target = VxRefTestDatabase(elsewhere.Path()) + "&password=secret-word";
  const std::string named = "the database " + VxRefQueryTexts(elsewhere.Path(), "SELECT current_database()").at(0) +
                            " of postgres on 127.0.0.1";
  // The holder locks the table; the watcher sees the copy's session (outside a transaction, which would
  // see the sessions as they were at its first look).
  VxRefPgConnection holder(VxRefTestDatabase(elsewhere.Path()));
  VxRefPgConnection watcher(VxRefTestDatabase(elsewhere.Path()));
  VxRefPgStatement holderPid(holder, "SELECT pg_backend_pid()");
  ASSERT_TRUE(holderPid.Step());
  const std::string ours = "(pg_backend_pid(), " + std::to_string(holderPid.Int(0)) + ")";
  const auto copySessions = [&](const std::string& aWhere) {
    VxRefPgStatement count(watcher,
                           "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid "
                           "NOT IN " +
                               ours + aWhere);
    return count.Step() ? count.Int(0) : -1;
  };
  for (const int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    holder.Exec("BEGIN; LOCK TABLE sessions IN SHARE MODE");
    VxRefRunningProgram copy({"--data", data.Path(), "--copy-to", target});
    ASSERT_TRUE(VxRefWaitUntil([&] {
      return copySessions(" AND wait_event_type = 'Lock' AND query LIKE 'INSERT INTO sessions %'") == 1;
    })) << "the copy waits for the table of the sessions";
    ASSERT_EQ(kill(copy.Pid(), signal), 0);
    const VxRefProgramRun cut = copy.Wait();
    EXPECT_EQ(cut.mExit, -1) << cut.mOutput;
    holder.Exec("ROLLBACK");
    // Its session ends as it finds its client gone.
    ASSERT_TRUE(VxRefWaitUntil([&] { return copySessions("") == 0; })) << copySessions("");
    EXPECT_EQ(VxRefQueryNumber(elsewhere.Path(), "SELECT COUNT(*) FROM users"), 0);

    const VxRefProgramRun start = VxRefRunServerProgram({"--data", data.Path()});
    EXPECT_EQ(start.mExit, 1);
    EXPECT_TRUE(Contains(start.mOutput,
                         "TuvoraServer: the database " + file + " was being copied to PostgreSQL (" + named + " port "))
        << start.mOutput;
    EXPECT_TRUE(Contains(start.mOutput,
                         ") and the copy may not have finished: that database may not hold its community. Run the "
                         "copy (--copy-to) again to finish it, or start the server with --serve-moved-database to "
                         "serve this file all the same"))
        << start.mOutput;
    EXPECT_FALSE(Contains(start.mOutput, "secret-word")) << start.mOutput;
  }
  const VxRefProgramRun again = VxRefRunServerProgram({"--data", data.Path(), "--copy-to", target});
  ASSERT_EQ(again.mExit, 0) << again.mOutput;
  EXPECT_EQ(VxRefQueryNumber(elsewhere.Path(), "SELECT COUNT(*) FROM users"), 1);
  const VxRefProgramRun stale = VxRefRunServerProgram({"--data", data.Path()});
  EXPECT_EQ(stale.mExit, 1);
  EXPECT_TRUE(
      Contains(stale.mOutput, "TuvoraServer: the database " + file + " was copied to PostgreSQL (" + named + " port "))
      << stale.mOutput;
  EXPECT_TRUE(Contains(stale.mOutput, "): its community is served from there now.")) << stale.mOutput;
}

// A file that an earlier version marked as moved: its mark was written before the copy as well and
// cannot tell a copy that finished from one that was cut, so the start says that the copy may not
// have finished.
TEST_F(RefOperatorTest, TheMarkOfAnEarlierVersionSaysThatTheCopyMayNotHaveFinished) {
  VX_REF_SQLITE_ONLY();
  VxRefScratch data;
  const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
  {
    VxRefServer once(VxRefTestConfig(data.Path()));
    std::string error;
    ASSERT_TRUE(once.Start(error)) << error;
  }
  MarkAsAnEarlierVersionDid(file);
  const VxRefProgramRun start = VxRefRunServerProgram({"--data", data.Path()});
  EXPECT_EQ(start.mExit, 1);
  EXPECT_TRUE(Contains(start.mOutput, "TuvoraServer: the database " + file +
                                          " was being copied to PostgreSQL (the database tuvora of tuvora on db, on "
                                          "2023-11-14 22:13 UTC) and the copy may not have finished"))
      << start.mOutput;
  VxRefServerProcess anyway(data.Path(), "", {"--serve-moved-database"});
  ASSERT_TRUE(anyway.Started()) << anyway.Output();
  EXPECT_TRUE(Contains(anyway.Output(), "Serving the database " + file +
                                            ", of which a copy to PostgreSQL may not have finished (the database "
                                            "tuvora of tuvora on db, on 2023-11-14 22:13 UTC)"))
      << anyway.Output();
  EXPECT_EQ(anyway.Stop(), 0);
}

// The lock file of the servers of an SQLite file is the server's user's. The administrator's start on
// the usual user's data folder is refused for the folder, and leaves the lock file as it was (it neither
// writes its record there nor empties it at the stop), so that the usual user starts again. One that the
// user may not write (as another user may have made it) is named in the refusal, to be removed once; the
// lock file made anew then keeps a copy by the user out while the user's server runs. One of the user's
// own that the user may not write is brought to the rule.
TEST_F(RefOperatorTest, TheLockFileIsTheUsersOwnAndAnAdministratorsStartOnItsFolderLeavesItAsItWas) {
  VX_REF_SQLITE_ONLY();
  VxRefScratch scratch;
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  const std::string data = scratch.Path() + "/data";
  fs::create_directories(data);
  VxRefGiveToOrdinaryUser(data);
  const std::string database = data + "/" + VX_REF_DATABASE_FILE;
  const std::string lockFile = database + "-servers.lock";
  if (VxRefRunsAsAdministrator()) {
    {
      VxRefServerProcess usual(data, "", {}, true);
      ASSERT_TRUE(usual.Started()) << usual.Output();
      EXPECT_EQ(usual.Stop(), 0);
    }
    const std::string before = VxRefAsItIs(data);
    const VxRefProgramRun administrator = VxRefRunServerProgram({"--data", data});
    EXPECT_EQ(administrator.mExit, 1);
    EXPECT_TRUE(Contains(administrator.mOutput,
                         "TuvoraServer: the data folder " + data +
                             " (owner nobody, user id 65534, mode 0755) belongs to another user than root (user id 0), "
                             "as whom this program runs: run it as nobody, or give the folder and what lies in it to "
                             "root (chown -R)"))
        << administrator.mOutput;
    EXPECT_EQ(VxRefAsItIs(data), before);
    VxRefServerProcess again(data, "", {}, true);
    ASSERT_TRUE(again.Started()) << again.Output();
    EXPECT_EQ(again.Stop(), 0);
    ASSERT_EQ(chown(lockFile.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
    const VxRefProgramRun refused = VxRefRunServerProgram({"--data", data}, true);
    EXPECT_EQ(refused.mExit, 1);
    EXPECT_TRUE(Contains(refused.mOutput, "the lock file " + lockFile +
                                              " cannot be opened: Permission denied (one that another user made, "
                                              "such as an earlier version's: remove it once while no server and no "
                                              "copy runs on the database"))
        << refused.mOutput;
    ASSERT_TRUE(fs::remove(lockFile));
  } else {
    ASSERT_TRUE(std::ofstream(lockFile).good());
    ASSERT_EQ(chmod(lockFile.c_str(), 0444), 0);  // the owner may not write it either
  }
  VxRefServerProcess writing(data, "", {}, true);
  ASSERT_TRUE(writing.Started()) << writing.Output();
  struct stat lock {};
  ASSERT_EQ(stat(lockFile.c_str(), &lock), 0);
  EXPECT_EQ(lock.st_mode & 07777, 0600u);
  const VxRefProgramRun copy =
      VxRefRunServerProgram({"--data", data, "--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"}, true);
  EXPECT_EQ(copy.mExit, 1);
  EXPECT_TRUE(Contains(copy.mOutput, "the database " + database + " is in use by a running server")) << copy.mOutput;
  EXPECT_EQ(writing.Stop(), 0);
}

// An SQLite file reached through a symbolic link has the one lock file beside the file itself: a
// server on the link and a copy of the file exclude each other.
TEST_F(RefOperatorTest, ADatabaseReachedThroughASymbolicLinkHasTheLockFileOfItsFile) {
  VX_REF_SQLITE_ONLY();
  VxRefScratch data;
  VxRefScratch elsewhere;
  const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
  const std::string link = elsewhere.Path() + "/linked.sqlite";
  const std::string linkedData = elsewhere.Path() + "/server";
  {
    VxRefServer once(VxRefTestConfig(data.Path()));
    std::string error;
    ASSERT_TRUE(once.Start(error)) << error;
  }
  fs::create_symlink(file, link);
  {
    VxRefServerProcess onLink(linkedData, "", {"--database", "sqlite:" + link});
    ASSERT_TRUE(onLink.Started()) << onLink.Output();
    const VxRefProgramRun copy =
        VxRefRunServerProgram({"--data", data.Path(), "--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"});
    EXPECT_EQ(copy.mExit, 1);
    EXPECT_TRUE(Contains(copy.mOutput, "the database " + file + " is in use by a running server")) << copy.mOutput;
    EXPECT_EQ(onLink.Stop(), 0);
  }
  {
    VxRefDatabaseFileHold copying;
    std::string error;
    ASSERT_TRUE(copying.Take(file, VxRefDatabaseFileHold::Kind::Copying, error)) << error;
    VxRefServerConfig config = VxRefTestConfig(linkedData);
    config.mDatabase = "sqlite:" + link;
    VxRefServer server(config);
    EXPECT_FALSE(server.Start(error));
    EXPECT_EQ(error, "the database " + link + " is being copied (--copy-to, process " + std::to_string(getpid()) +
                         "): start the server once the copy has ended");
  }
  EXPECT_TRUE(fs::exists(file + "-servers.lock"));
  EXPECT_FALSE(fs::exists(link + "-servers.lock"));
}

// Only a user who may write an SQLite database may hold its lock. With the database readable by
// everyone (for a backup user, a monitoring group), another user can neither lock its lock file (with
// flock, which anyone may run) nor copy the database; the owner's start brings a lock file that an
// earlier version gave the database's permissions to the rule. A database that its group may write
// loses that write at the start (and the log says so), and its lock file made anew is its owner's
// alone.
TEST_F(RefOperatorTest, OnlyAUserWhoMayWriteADatabaseMayHoldItsLock) {
  VX_REF_SQLITE_ONLY();
  if (!VxRefRunsAsAdministrator())
    GTEST_SKIP() << "runs as root only: the tries of another user (nobody) go through setpriv";
  VxRefScratch scratch;
  const std::string data = scratch.Path() + "/data";
  const std::string database = data + "/" + VX_REF_DATABASE_FILE;
  const std::string lockFile = database + "-servers.lock";
  {
    VxRefServerProcess first(data);
    ASSERT_TRUE(first.Started()) << first.Output();
    EXPECT_EQ(first.Stop(), 0);
  }
  for (const std::string& folder : {scratch.Path(), data}) ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(chmod(database.c_str(), 0644), 0);
  ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
  const auto modeOf = [](const std::string& aPath) {
    struct stat file {};
    return stat(aPath.c_str(), &file) == 0 ? file.st_mode & 07777 : 07777u;
  };
  const auto anotherUserLocksIt = [&] {
    return VxRefRunAsOrdinaryUser({"/usr/bin/flock", "--exclusive", "--nonblock", lockFile, "/bin/true"}) == 0;
  };
  {
    VxRefServerProcess owner(data);
    ASSERT_TRUE(owner.Started()) << owner.Output();
    EXPECT_EQ(owner.Stop(), 0);
  }
  EXPECT_EQ(modeOf(lockFile), 0600u);
  EXPECT_FALSE(anotherUserLocksIt());
  const VxRefProgramRun copy =
      VxRefRunServerProgram({"--data", data, "--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"}, true);
  EXPECT_EQ(copy.mExit, 1);
  EXPECT_TRUE(Contains(copy.mOutput, "TuvoraServer: the data folder " + data +
                                         " (owner root, user id 0, mode 0755) belongs to another user than nobody "
                                         "(user id 65534), as whom this program runs: run it as root"))
      << copy.mOutput;

  ASSERT_TRUE(fs::remove(lockFile));
  ASSERT_EQ(chmod(database.c_str(), 0664), 0);
  {
    VxRefServerProcess owner(data);
    ASSERT_TRUE(owner.Started()) << owner.Output();
    EXPECT_TRUE(Contains(owner.Output(),
                         "The file " + database + " could be written by other users (mode 0664): it is 0644 now"))
        << owner.Output();
    EXPECT_EQ(owner.Stop(), 0);
  }
  EXPECT_EQ(modeOf(database), 0644u);
  EXPECT_EQ(modeOf(lockFile), 0600u);
  EXPECT_FALSE(anotherUserLocksIt());
  VxRefServerProcess owner(data);
  EXPECT_TRUE(owner.Started()) << owner.Output();
}

// A user who could write the data folder (one of the group of the server's user, while an earlier
// version left the folder open to its group) put a symbolic link where the server makes or rewrites a
// file or a folder of its own (the lock file beside the database, the keys, the mail drop and the lock
// file of its sender, the public folder, an update manifest), leading to a file or a folder of the
// administrator's or of the usual user's, in a fresh data folder and in one that a first start filled.
// The start, as the administrator in a folder of the administrator's and as the usual user in one of
// the usual user's, looks at the names before it changes anything, and is refused with words that name
// the path and what it is; what the link leads to keeps its owner, mode and content, and the data
// folder is left as it was (still open to the group; no database, lock file or key made). So it is with
// a second name (a hard link) of such a file in place of the lock file, which any user may make where
// the system lets anyone link any file, and with a link of another user in place of the database itself.
TEST_F(RefOperatorTest, AServerFileThatAnotherUserReplacedWithALinkIsNeitherFollowedNorChanged) {
  VX_REF_SQLITE_ONLY();
  if (!VxRefRunsAsAdministrator()) {
    GTEST_SKIP() << "runs as root only: the usual user and another user of its group go through setpriv";
  }
  VxRefScratch scratch;
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  // What the links lead to: a file and a folder of each of the two users, in a folder of the
  // administrator's that nobody else may write.
  const std::string targets = scratch.Path() + "/targets";
  fs::create_directories(targets);
  const auto ownedBy = [&](const std::string& aName, bool aUsualUser, bool aFolder) {
    std::string path = targets + "/" + aName;
    if (aFolder) {
      fs::create_directories(path);
      std::ofstream(path + "/kept.txt") << "kept";
      chmod(path.c_str(), 0755);
    } else {
      std::ofstream(path) << "the private file of " << aName << "\n";
      chmod(path.c_str(), aUsualUser ? 0600 : 0640);
    }
    if (aUsualUser) VxRefGiveToOrdinaryUser(path);
    return path;
  };
  struct Target {
    const char* mOwner;
    std::string mFile;
    std::string mFolder;
  };
  const Target kTargets[] = {
      {"the administrator", ownedBy("root-file", false, false), ownedBy("root-folder", false, true)},
      {"the usual user", ownedBy("usual-file", true, false), ownedBy("usual-folder", true, true)}};
  enum class Planted { Link, SecondName };
  struct Entry {
    const char* mWhat;  // as the refusal names it
    std::string mName;  // in the data folder
    bool mFolder;
    Planted mPlanted;
  };
  const std::string lockFile = std::string(VX_REF_DATABASE_FILE) + "-servers.lock";
  const Entry kEntries[] = {
      {"the lock file", lockFile, false, Planted::Link},
      {"the lock file", lockFile, false, Planted::SecondName},
      {"the key file", VX_REF_OUTBOX_KEY_FILE, false, Planted::Link},
      {"the update signing key", VX_REF_SIGNING_KEY_FILE, false, Planted::Link},
      {"the update public key", VX_REF_PUBLIC_KEY_FILE, false, Planted::Link},
      {"the mail-drop folder", VX_REF_MAILDROP_DIR, true, Planted::Link},
      {"the public folder", VX_REF_PUBLIC_DIR, true, Planted::Link},
      {"the database file", VX_REF_DATABASE_FILE, false, Planted::Link},
      {"the lock file of the mail sender", std::string(VX_REF_MAILDROP_DIR) + "/" + VX_REF_MAIL_SENDER_LOCK_FILE, false,
       Planted::Link},
      {"the update manifest", "public/update/manifest/vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_99.json", false,
       Planted::Link},
  };
  int round = 0;
  for (const bool administrator : {true, false}) {
    for (const bool filled : {false, true}) {
      for (const Entry& entry : kEntries) {
        for (const Target& target : kTargets) {
          const std::string led = entry.mFolder ? target.mFolder : target.mFile;
          SCOPED_TRACE(std::string(administrator ? "as the administrator, " : "as the usual user, ") +
                       (filled ? "a filled folder, " : "a fresh folder, ") + entry.mWhat +
                       (entry.mPlanted == Planted::Link ? " a link to " : " a second name of ") + led);
          // The data folder of the user who starts (fresh, or as its first start left it), and the
          // folder of the entry opened to the group of the usual user (whose member the other user is)
          // as an earlier version left it.
          const std::string data = scratch.Path() + "/data-" + std::to_string(++round);
          const uid_t owner = administrator ? 0 : kRefOrdinaryUser.mUid;
          const std::string path = data + "/" + entry.mName;
          const std::string folder = fs::path(path).parent_path().string();
          fs::create_directories(data);
          ASSERT_EQ(chown(data.c_str(), owner, kRefOrdinaryUser.mGid), 0);
          if (filled) {
            VxRefServerProcess first(data, "", {}, !administrator);
            ASSERT_TRUE(first.Started()) << first.Output();
            ASSERT_EQ(first.Stop(), 0);
          }
          for (fs::path made = folder; made != fs::path(data); made = made.parent_path()) {
            fs::create_directories(made);
            ASSERT_EQ(chown(made.c_str(), owner, kRefOrdinaryUser.mGid), 0);
          }
          ASSERT_EQ(chown(folder.c_str(), owner, kRefOrdinaryUser.mGid), 0);
          ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
          fs::remove_all(path);
          if (entry.mPlanted == Planted::Link) {
            ASSERT_EQ(VxRefRunAs(kRefAnotherUser, {"/bin/ln", "-s", led, path}), 0);
          } else {
            ASSERT_EQ(link(led.c_str(), path.c_str()), 0);
          }
          const std::string before = VxRefAsItIs(targets);
          const std::string dataBefore = VxRefAsItIs(data);
          {
            VxRefServerProcess start(data, "", {}, !administrator);
            EXPECT_FALSE(start.Started());
            EXPECT_EQ(start.ExitStatus(), 1);
            const std::string what =
                entry.mPlanted == Planted::Link ? "a symbolic link" : "a file of 2 names (hard links)";
            EXPECT_TRUE(Contains(start.Output(), std::string(entry.mWhat) + " " + path + " is " + what))
                << start.Output();
            EXPECT_FALSE(Contains(start.Output(), "could be written by other users")) << start.Output();
          }
          EXPECT_EQ(VxRefAsItIs(targets), before) << target.mOwner;
          // As it was, the folder still open to the group: the start judged the names before it closed it.
          EXPECT_EQ(VxRefAsItIs(data), dataBefore);
          fs::remove(path);  // the next round's second name is the file's second again
        }
      }
    }
  }
}

// A second name of an SQLite file (a hard link) is refused: SQLite names the journal of a database after
// the path it is opened by, so a server on each name would keep a journal and a lock file of its own for
// the one file, beside the other's, and corrupt it. A start on either name and a copy of either are
// refused with words that say so, whether a server runs on the other name or not, and nothing is made
// beside the second name; once it is gone, the file is served again.
TEST_F(RefOperatorTest, AnSqliteFileWithASecondNameIsRefusedWithTheReason) {
  VX_REF_SQLITE_ONLY();
  VxRefScratch scratch;
  const std::string data = scratch.Path() + "/data";
  const std::string file = data + "/" + VX_REF_DATABASE_FILE;
  const std::string second = scratch.Path() + "/second.sqlite";
  const std::string otherData = scratch.Path() + "/other";
  const auto refusal = [](const std::string& aName) {
    return "the database file " + aName +
           " is a file of 2 names (hard links): SQLite keeps the journal of a database beside the name it is "
           "opened by";
  };
  {
    VxRefServerProcess first(data);
    ASSERT_TRUE(first.Started()) << first.Output();
    ASSERT_EQ(link(file.c_str(), second.c_str()), 0);
    VxRefServerProcess beside(otherData, "", {"--database", "sqlite:" + second});
    EXPECT_FALSE(beside.Started());
    EXPECT_EQ(beside.ExitStatus(), 1);
    EXPECT_TRUE(Contains(beside.Output(), refusal(second))) << beside.Output();
    EXPECT_EQ(first.Stop(), 0);
  }
  for (const std::string& name : {file, second}) {
    SCOPED_TRACE(name);
    VxRefServerProcess start(otherData, "", {"--database", "sqlite:" + name});
    EXPECT_FALSE(start.Started());
    EXPECT_TRUE(Contains(start.Output(), refusal(name))) << start.Output();
    const VxRefProgramRun copy =
        VxRefRunServerProgram({"--data", otherData, "--database", "sqlite:" + name, "--copy-to",
                               "postgresql://127.0.0.1:1/none?connect_timeout=2"});
    EXPECT_EQ(copy.mExit, 1);
    EXPECT_TRUE(Contains(copy.mOutput, refusal(name))) << copy.mOutput;
  }
  for (const char* beside : {"-servers.lock", "-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(second + beside)) << beside;
  }
  ASSERT_EQ(unlink(second.c_str()), 0);
  VxRefServerProcess again(data);
  EXPECT_TRUE(again.Started()) << again.Output();
}

// A start refused for its database makes nothing before. In a data folder that others may write (every
// user, or the group of the database's owner), a start as another user, who may only read the
// database of its owner (0644), is refused for the folder of another user and leaves it as it found it
// (no lock file, keys, mail drop or public folder of that user), so that the owner's start then serves
// it. The owner's start on a database that it may only read is refused as read-only and leaves the
// folder as it found it too. A database whose folder the user may not write (where its lock file and
// its journal would be made) is refused with those words, and a PostgreSQL database that cannot be
// reached leaves the data folder as it was too.
TEST_F(RefOperatorTest, AStartRefusedForItsDatabaseLeavesTheDataFolderAsItFoundIt) {
  {
    VxRefTestServer keys;  // whose keys a process of PostgreSQL reads
    VxRefScratch scratch;
    const std::string data = scratch.Path() + "/data";
    fs::create_directories(data);
    const std::string before = VxRefAsItIs(data);
    const VxRefProgramRun run = VxRefRunServerProgram(
        {"--data", data, "--keys", keys.DataFolder(), "--database", "postgresql://127.0.0.1:1/none?connect_timeout=2"});
    EXPECT_EQ(run.mExit, 1);
    EXPECT_TRUE(Contains(run.mOutput, "the PostgreSQL database cannot be used")) << run.mOutput;
    EXPECT_EQ(VxRefAsItIs(data), before);
  }
  if (VxRefTestsOnPostgres()) return;
  if (!VxRefRunsAsAdministrator()) {
    GTEST_SKIP() << "the rest runs as root only: the usual user and another user go through setpriv";
  }
  for (const mode_t folderMode : {0777u, 0770u}) {
    SCOPED_TRACE(folderMode);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = scratch.Path() + "/data";
    const std::string database = data + "/" + VX_REF_DATABASE_FILE;
    fs::create_directories(data);
    VxRefGiveToOrdinaryUser(data);
    {
      VxRefServerProcess owner(data, "", {}, true);
      ASSERT_TRUE(owner.Started()) << owner.Output();
      ASSERT_EQ(owner.Stop(), 0);
    }
    // The database alone, as in a folder without keys.
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.path() != database) fs::remove_all(entry.path());
    }
    ASSERT_EQ(chmod(database.c_str(), 0644), 0);
    ASSERT_EQ(chmod(data.c_str(), folderMode), 0);
    const std::string before = VxRefAsItIs(data);
    const VxRefProgramRun other = VxRefRunServerProgramAs(kRefAnotherUser, {"--data", data});
    EXPECT_EQ(other.mExit, 1);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", folderMode);
    EXPECT_TRUE(Contains(other.mOutput, "the data folder " + data + " (owner nobody, user id 65534, mode " + mode +
                                            ") belongs to another user than user id 65533, as whom this program "
                                            "runs: run it as nobody"))
        << other.mOutput;
    EXPECT_EQ(VxRefAsItIs(data), before);
    VxRefServerProcess owner(data, "", {}, true);
    EXPECT_TRUE(owner.Started()) << owner.Output();
    EXPECT_EQ(owner.Stop(), 0);
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.path() != database) fs::remove_all(entry.path());
    }
    ASSERT_EQ(chmod(database.c_str(), 0400), 0);
    const std::string beforeOwner = VxRefAsItIs(data);
    const VxRefProgramRun readOnly = VxRefRunServerProgram({"--data", data}, true);
    EXPECT_EQ(readOnly.mExit, 1);
    EXPECT_TRUE(Contains(readOnly.mOutput, "the database is read-only: " + database)) << readOnly.mOutput;
    EXPECT_EQ(VxRefAsItIs(data), beforeOwner);
  }
  VxRefScratch scratch;
  ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
  const std::string closed = scratch.Path() + "/closed";  // the usual user's, made 0555 below
  const std::string database = closed + "/served.sqlite";
  fs::create_directories(closed);
  {
    VxRefServerConfig config = VxRefTestConfig(scratch.Path() + "/first");
    config.mDatabase = "sqlite:" + database;
    VxRefServer once(config);
    std::string error;
    ASSERT_TRUE(once.Start(error)) << error;
  }
  ASSERT_TRUE(fs::remove(database + "-servers.lock"));
  VxRefGiveToOrdinaryUser(closed);
  ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
  const std::string data = scratch.Path() + "/data";
  fs::create_directories(data);
  VxRefGiveToOrdinaryUser(data);
  const std::string before = VxRefAsItIs(data);
  const VxRefProgramRun run = VxRefRunServerProgram({"--data", data, "--database", "sqlite:" + database}, true);
  EXPECT_EQ(run.mExit, 1);
  EXPECT_TRUE(Contains(run.mOutput, "the lock file " + database +
                                        "-servers.lock cannot be made: this user may not "
                                        "write the folder " +
                                        closed + " (Permission denied)"))
      << run.mOutput;
  EXPECT_FALSE(Contains(run.mOutput, "remove it")) << run.mOutput;
  EXPECT_EQ(VxRefAsItIs(data), before);
}

// One process serves an SQLite file: a second start on it is refused unless it and every server of the
// file are started with --shared (processes that share their keys and the bound of password hashes
// through the data folder). Each refusal names what holds the file, a server or a copy with its
// process id, or the servers started with --shared.
TEST_F(RefOperatorTest, OneProcessServesAnSqliteFileUnlessEachOfItsProcessesIsStartedWithShared) {
  VX_REF_SQLITE_ONLY();
  VxRefScratch data;
  const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
  const std::string copyTo = "postgresql://127.0.0.1:1/none?connect_timeout=2";
  {
    VxRefServerProcess alone(data.Path());
    ASSERT_TRUE(alone.Started()) << alone.Output();
    const std::string process = "process " + std::to_string(alone.Pid());
    for (const bool shared : {false, true}) {
      SCOPED_TRACE(shared);
      std::vector<std::string> args = {"--data", data.Path()};
      if (shared) args.push_back("--shared");
      const VxRefProgramRun second = VxRefRunServerProgram(args);
      EXPECT_EQ(second.mExit, 1);
      EXPECT_TRUE(Contains(second.mOutput, "TuvoraServer: the database " + file +
                                               " is served by a server started without --shared (" + process +
                                               "), which serves it alone: one process serves an SQLite file, "
                                               "unless each of its processes is started with --shared"))
          << second.mOutput;
    }
    const VxRefProgramRun copy = VxRefRunServerProgram({"--data", data.Path(), "--copy-to", copyTo});
    EXPECT_EQ(copy.mExit, 1);
    EXPECT_TRUE(Contains(copy.mOutput, "the database " + file + " is in use by a running server (" + process +
                                           "): stop every server on it before the copy"))
        << copy.mOutput;
    EXPECT_EQ(alone.Stop(), 0);
  }
  {
    VxRefServerProcess first(data.Path(), "", {"--shared"});
    VxRefServerProcess second(data.Path(), "", {"--shared"});
    ASSERT_TRUE(first.Started()) << first.Output();
    ASSERT_TRUE(second.Started()) << second.Output();
    const VxRefProgramRun alone = VxRefRunServerProgram({"--data", data.Path()});
    EXPECT_EQ(alone.mExit, 1);
    EXPECT_TRUE(Contains(alone.mOutput, "TuvoraServer: the database " + file +
                                            " is served by servers started with --shared: one process serves an "
                                            "SQLite file, unless each of its processes is started with --shared "
                                            "(start this one with it too)"))
        << alone.mOutput;
    const VxRefProgramRun copy = VxRefRunServerProgram({"--data", data.Path(), "--copy-to", copyTo});
    EXPECT_EQ(copy.mExit, 1);
    EXPECT_TRUE(Contains(copy.mOutput, "the database " + file +
                                           " is in use by a running server (servers started with --shared): stop "
                                           "every server on it before the copy"))
        << copy.mOutput;
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(second.Stop(), 0);
  }
  VxRefDatabaseFileHold copying;
  std::string error;
  ASSERT_TRUE(copying.Take(file, VxRefDatabaseFileHold::Kind::Copying, error)) << error;
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    std::vector<std::string> args = {"--data", data.Path()};
    if (shared) args.push_back("--shared");
    const VxRefProgramRun start = VxRefRunServerProgram(args);
    EXPECT_EQ(start.mExit, 1);
    EXPECT_TRUE(Contains(start.mOutput, "TuvoraServer: the database " + file + " is being copied (--copy-to, process " +
                                            std::to_string(getpid()) + "): start the server once the copy has ended"))
        << start.mOutput;
  }
  copying.Release();
  // Another program that holds the lock file, beside what a copy that was killed wrote there: the
  // refusal names no process that has ended.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string lockFile = file + "-servers.lock";
  const int other = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  const std::string record = "copy " + std::to_string(ended) + "\n";
  ASSERT_EQ(pwrite(other, record.data(), record.size(), 0), static_cast<ssize_t>(record.size()));
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  const VxRefProgramRun start = VxRefRunServerProgram({"--data", data.Path()});
  close(other);
  EXPECT_EQ(start.mExit, 1);
  EXPECT_TRUE(Contains(start.mOutput, "TuvoraServer: the database " + file +
                                          " is in use: another process holds its lock file " + lockFile +
                                          " (start once it has ended)"))
      << start.mOutput;
}

TEST_F(RefOperatorTest, HalfWrittenMailsOfAStoppedServerAreRemovedAtStart) {
  VxRefScratch data;
  const fs::path mail = fs::path(data.Path()) / VX_REF_MAILDROP_DIR;
  fs::create_directories(mail);
  std::ofstream(mail / ".1700000000000-3.tmp") << "To: someone@example.org\nSubject: half";
  std::ofstream(mail / "1700000000000-2.mail") << "To: someone@example.org\nSubject: whole\n\nCode: 123456\n";
  VxRefServer server(VxRefTestConfig(data.Path()));
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  EXPECT_FALSE(fs::exists(mail / ".1700000000000-3.tmp"));
  EXPECT_TRUE(fs::exists(mail / "1700000000000-2.mail"));
}

// Whoever runs a local server reads the codes it mails on its log and, with --mail-notices, in a file
// (./run gives its terminal): a verification and a recovery code, each the code the mail holds. A file
// that cannot be opened stops the start with its reason.
TEST_F(RefOperatorTest, MailedCodesReachTheLogAndTheNoticeFile) {
  VxRefScratch scratch;
  const std::string data = scratch.Path() + "/data";
  const std::string notices = scratch.Path() + "/notices.txt";
  VxRefServerProcess server(data, "", {"--mail-notices", notices});
  ASSERT_TRUE(server.Started()) << server.Output();
  VxServerLink link(server.ClientConfig());
  const std::string mail = data + "/" + VX_REF_MAILDROP_DIR;

  ASSERT_EQ(VxServerLink::ResultCode(link.RequestEmailVerification("code_reader", "reader@example.org")), 0);
  const std::string verification = VxRefMailedCode(mail, "reader@example.org");
  ASSERT_EQ(verification.size(), 6u);
  ASSERT_EQ(VxServerLink::ResultCode(link.RegisterAccount("code_reader", "Passw0rd-of-reader", "reader@example.org",
                                                          verification, "Reader", "", "a:1")),
            0);
  ASSERT_EQ(VxServerLink::ResultCode(link.RequestRecoveryCode("code_reader", "")), 0);
  const std::string recovery = VxRefMailedCode(mail, "reader@example.org");
  ASSERT_EQ(recovery.size(), 6u);

  const std::string verificationLine =
      "Mail to reader@example.org: Your Tuvora Music verification code. Code: " + verification + "\n";
  const std::string recoveryLine =
      "Mail to reader@example.org: Your Tuvora Music recovery code. Code: " + recovery + "\n";
  std::ifstream in(notices);
  const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copied, verificationLine + recoveryLine);
  const auto start = std::chrono::steady_clock::now();
  while (!Contains(server.Output(), recoveryLine) && std::chrono::steady_clock::now() - start < 3s) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(Contains(server.Output(), "MAIL  " + verificationLine)) << server.Output();
  EXPECT_TRUE(Contains(server.Output(), "MAIL  " + recoveryLine)) << server.Output();
  EXPECT_EQ(server.Stop(), 0);

  const VxRefProgramRun run =
      VxRefRunServerProgram({"--data", data, "--mail-notices", scratch.Path() + "/none/notices.txt"});
  EXPECT_EQ(run.mExit, 1);
  EXPECT_TRUE(Contains(run.mOutput, "the file for the mail notices cannot be opened: " + scratch.Path() +
                                        "/none/notices.txt: No such file or directory"))
      << run.mOutput;
}

// The terms page that the sign-up links to, as the install puts it into the local server's public folder:
// the server shows it as a web page.
TEST_F(RefOperatorTest, TheTermsPageIsServedAsAWebPage) {
  VxRefTestServer server;
  fs::copy_file(std::string(VX_SOURCE_DIR) + "/refserver/TuvoraServer/eula.html",
                fs::path(server.Server().PublicFolder()) / "eula.html");
  VxRefRawConnection connection(server.Port());
  ASSERT_TRUE(connection.Send("GET /eula.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  const std::string answer = connection.ReadAnswer(5s);
  EXPECT_TRUE(Contains(answer, "HTTP/1.1 200")) << answer;
  EXPECT_TRUE(Contains(answer, "Content-Type: text/html; charset=utf-8\r\n")) << answer;
  EXPECT_TRUE(Contains(answer, "<h1>Terms of Use</h1>")) << answer;
}

TEST_F(RefOperatorTest, ProcessesThatStartTogetherOnANewPostgresqlDatabaseAllServeIt) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "the processes share a PostgreSQL database";
  VxRefScratch data;
  // A database without the schema, which the first process makes and the others wait for.
  VxRefPgConnection(VxRefTestDatabase(data.Path())).Exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
  std::vector<std::unique_ptr<VxRefServerProcess>> servers(4);
  std::vector<std::thread> starts;
  starts.reserve(servers.size());
  for (auto& server : servers) {
    starts.emplace_back([&server, &data] { server = std::make_unique<VxRefServerProcess>(data.Path()); });
  }
  for (std::thread& start : starts) start.join();
  for (const auto& server : servers) {
    ASSERT_TRUE(server->Started()) << server->Output();
    VxServerLink link(server->ClientConfig());
    EXPECT_EQ(VxServerLink::ResultCode(link.CheckNameAvailable("abc")), 0);
  }
}

TEST_F(RefOperatorTest, AServerServesAgainOnceThePostgresqlServerEndedItsConnections) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a restart of the PostgreSQL server";
  VxRefTestServer server;
  VxServerLinkConfig config = server.ClientConfig();
  config.mTimeout = 5000ms;
  // Requests at once leave several connections in the pool.
  std::vector<std::thread> requests;
  requests.reserve(8);
  for (int i = 0; i < 8; ++i) {
    requests.emplace_back([&config] { VxServerLink(config).CheckNameAvailable("somebody"); });
  }
  for (std::thread& request : requests) request.join();
  // As a restart does: the PostgreSQL server ends every connection of the database.
  VxRefPgConnection admin(VxRefTestDatabase(server.DataFolder()));
  const std::string others = "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
  admin.Exec("SELECT pg_terminate_backend(pid) " + others);
  for (int look = 0; look < 500; ++look) {
    VxRefPgStatement left(admin, "SELECT COUNT(*) " + others);
    if (left.Step() && left.Int(0) == 0) break;
    std::this_thread::sleep_for(10ms);
  }
  // Each request after it is served, reads and writes alike, the first one included.
  VxServerLink link(config);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(VxServerLink::ResultCode(link.CheckNameAvailable("somebody")), 0) << i;
    EXPECT_EQ(VxServerLink::ResultCode(link.RequestEmailVerification("some" + std::to_string(i),
                                                                     "some" + std::to_string(i) + "@example.org")),
              0)
        << i;
  }
}

TEST_F(RefOperatorTest, ProcessesOfASharedDatabaseMakeNoKeysOfTheirOwn) {
  VxRefScratch scratch;
  const VxRefProgramRun run = VxRefRunServerProgram({"--data", scratch.Path() + "/fresh", "--shared"});
  EXPECT_EQ(run.mExit, 1);
  EXPECT_TRUE(Contains(run.mOutput, "update_signing_key.pem is missing")) << run.mOutput;

  // One process alone makes the keys; the processes of the shared database read them.
  const std::string keys = scratch.Path() + "/keys";
  const auto start = [&](const std::string& aData, const std::string& aKeys, bool aShared, std::string& aError) {
    VxRefServerConfig config = VxRefTestConfig(scratch.Path() + "/" + aData);
    config.mKeysFolder = aKeys;
    config.mSharedDatabase = aShared;
    VxRefServer server(config);
    return server.Start(aError);
  };
  std::string error;
  ASSERT_TRUE(start("alone", keys, false, error)) << error;
  std::string signing;
  std::string outbox;
  ASSERT_TRUE(ReadWholeFile(keys + "/" + VX_REF_SIGNING_KEY_FILE, signing));
  ASSERT_TRUE(ReadWholeFile(keys + "/" + VX_REF_OUTBOX_KEY_FILE, outbox));
  for (const char* data : {"first", "second"}) {
    EXPECT_TRUE(start(data, keys, true, error)) << error;
    EXPECT_FALSE(fs::exists(scratch.Path() + "/" + data + "/" + VX_REF_SIGNING_KEY_FILE));
  }
  std::string now;
  EXPECT_TRUE(ReadWholeFile(keys + "/" + VX_REF_SIGNING_KEY_FILE, now) && now == signing);
  EXPECT_TRUE(ReadWholeFile(keys + "/" + VX_REF_OUTBOX_KEY_FILE, now) && now == outbox);
  // Without the outbox key it does not start either.
  const std::string partial = scratch.Path() + "/partial";
  fs::create_directories(partial);
  fs::copy_file(keys + "/" + VX_REF_SIGNING_KEY_FILE, partial + "/" + VX_REF_SIGNING_KEY_FILE);
  EXPECT_FALSE(start("third", partial, true, error));
  EXPECT_TRUE(Contains(error, std::string(VX_REF_OUTBOX_KEY_FILE) + " is missing")) << error;
}
