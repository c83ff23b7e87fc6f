// Connections of the reference server: clients that send their request or its body slowly or take
// their answers slowly, idle kept-alive connections and floods of connections hold no worker, a
// request that does not arrive whole in time is answered 408, an oversized head 431, idle connections
// and slow heads make room for other clients, and requests sent back to back on one connection are
// served in order. Few worker threads make every held worker show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRefServerKit.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

using namespace std::chrono_literals;

namespace {

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

double SecondsSince(std::chrono::steady_clock::time_point aStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

class RefConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override { ResetLogSeams(); }
};

// A request of the client's own kind, written by hand.
std::string AvailabilityRequest(const std::string& aName, const char* aConnection = "keep-alive") {
  return "GET " + VxRefSignedGetPath("/api/users/availability", {std::to_string(UserIdOfName(aName))}) +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: " + aConnection + "\r\n\r\n";
}

// A GET of a file that is not there (404), as a proxy forwards it.
std::string ForwardedRequest(const std::string& aForwardedFor) {
  return "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         (aForwardedFor.empty() ? std::string() : "X-Forwarded-For: " + aForwardedFor + "\r\n") + "\r\n";
}

}  // namespace

TEST_F(RefConnectionTest, SlowClientsHoldNoWorkerAndAreCutAtTheHeadDeadline) {
  {
    // With a head deadline far beyond the test, six clients that trickle a byte of their head every
    // 100 ms keep their connections all the while: ordinary requests are served meanwhile by the one
    // worker (a worker held by a slow client would leave them to their time-out).
    VxRefTestServer server([](VxRefServerConfig& aConfig) {
      aConfig.mThreads = 1;
      aConfig.mHeadDeadline = 600s;
    });
    VxRefSlowClients slow(server.Port(), 6, 100ms);
    ASSERT_TRUE(VxRefWaitUntil([&] { return slow.Open() == 6; })) << slow.Open();
    VxServerLinkConfig config = server.ClientConfig();
    config.mTimeout = 10000ms;
    VxServerLink link(config);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(StatusOf(link.CheckNameAvailable("free_name")), 0) << i;
    EXPECT_EQ(slow.Open(), 6);
    EXPECT_EQ(slow.ClosedByServer(), 0);
  }

  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mThreads = 1;
    aConfig.mHeadDeadline = 800ms;
  });
  VxRefSlowClients slow(server.Port(), 6, 100ms);
  // A head still incomplete at its deadline is answered 408 and closed, although bytes keep coming (a
  // deadline that moved with each byte would never come: the loop's bound is only the test's own).
  VxRefRawConnection trickle(server.Port());
  ASSERT_TRUE(trickle.Send("GET /api/users/availability/1/"));
  const auto began = std::chrono::steady_clock::now();
  std::string answer;
  while (answer.empty() && SecondsSince(began) < 60.0) {
    trickle.Send("x");
    if (const auto closed = trickle.ReadUntilClosed(100ms)) answer = *closed;
  }
  EXPECT_EQ(answer.rfind("HTTP/1.1 408 ", 0), 0u) << answer;
  EXPECT_GT(SecondsSince(began), 0.6) << "not before the deadline";
  // The slow clients' heads are cut at their deadlines too.
  while (slow.ClosedByServer() == 0 && SecondsSince(began) < 60.0) std::this_thread::sleep_for(10ms);
  EXPECT_GT(slow.ClosedByServer(), 0);
}

TEST_F(RefConnectionTest, SlowBodiesHoldNoWorkerAndAreCutByTheRateOfWhatArrived) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mThreads = 2;
    aConfig.mHeadDeadline = 800ms;
  });
  // Clients that announce a body of 1 MiB and send a byte of it every 100 ms.
  VxRefSlowClients slow(server.Port(), 6, 100ms, VxRefSlowPart::Body);
  ASSERT_TRUE(VxRefWaitUntil([&] { return slow.Open() == 6; })) << slow.Open();
  VxServerLinkConfig config = server.ClientConfig();
  config.mTimeout = 3000ms;
  VxServerLink link(config);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(StatusOf(link.CheckNameAvailable("free_name")), 0) << i;

  // The announced length buys no time: a body that keeps coming at 100 bytes a second is cut at the
  // head deadline plus the time of the bytes that arrived (not of the megabyte announced).
  VxRefRawConnection trickle(server.Port());
  ASSERT_TRUE(trickle.Send("POST /api/app/event HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n"));
  const auto began = std::chrono::steady_clock::now();
  // With the announced megabyte the deadline would lie a minute further on (1 MiB at 16 KiB a second),
  // beyond the loop's bound.
  std::string answer;
  while (answer.empty() && SecondsSince(began) < 40.0) {
    trickle.Send(std::string(10, 'd'));
    if (const auto closed = trickle.ReadUntilClosed(100ms)) answer = *closed;
  }
  EXPECT_EQ(answer.rfind("HTTP/1.1 408 ", 0), 0u) << answer;
  // The slow bodies are cut alike (those that began after this one a little later).
  EXPECT_TRUE(VxRefWaitUntil([&] { return slow.ClosedByServer() > 0; }));
}

TEST_F(RefConnectionTest, BodiesStillComingAreBoundedInMemory) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mGateBufferMax = 1u << 20; });
  // Three bodies of 1 MiB each stop after 600 KiB: the one that goes beyond the bound is answered 503.
  const std::string head = "POST /api/app/event HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n";
  std::vector<std::unique_ptr<VxRefRawConnection>> coming;
  for (int i = 0; i < 3; ++i) {
    coming.push_back(std::make_unique<VxRefRawConnection>(server.Port()));
    ASSERT_TRUE(coming.back()->Send(head + std::string(600 * 1024, 'd')));
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_FALSE(coming[0]->HasInput());
  const std::optional<std::string> refused = coming[1]->ReadUntilClosed(3000ms);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->rfind("HTTP/1.1 503 ", 0), 0u) << *refused;
  // Ordinary requests are served.
  VxServerLink link(server.ClientConfig());
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("still_served")), 0);
}

// A file of 4 MiB (a large song file) and a small one in the server's public folder.
std::string PutFiles(VxRefTestServer& aTestServer) {
  std::string large(4u << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  const std::string folder = aTestServer.Server().PublicFolder();
  std::ofstream(folder + "/large.bin", std::ios::binary) << large;
  std::ofstream(folder + "/small.txt", std::ios::binary) << "small";
  return large;
}

TEST_F(RefConnectionTest, ClientsThatTakeALargeFileSlowlyHoldNoWorker) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mThreads = 2; });
  const std::string large = PutFiles(server);

  // Six connections of another address each ask for it four times at once and take 100 KiB a second:
  // an answer takes them 40 s. Workers that wrote the answers would all be held.
  VxRefSlowReaders slow(server.Port(), 6, "/large.bin", 100 * 1024, 4, "127.0.0.2");
  ASSERT_TRUE(VxRefWaitUntil([&] { return slow.BytesRead() > 0; })) << "their answers began";
  VxServerLinkConfig config = server.ClientConfig();
  config.mTimeout = 5000ms;
  VxServerLink link(config);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(StatusOf(link.CheckNameAvailable("free_name")), 0) << i;
  EXPECT_LT(SecondsSince(start), 5.0);
  // The slow readers keep the pace and keep receiving.
  const std::size_t read = slow.BytesRead();
  EXPECT_TRUE(VxRefWaitUntil([&] { return slow.BytesRead() > read; }));
  EXPECT_EQ(slow.ClosedByServer(), 0);

  // Answers that go out from the gate are whole and in the order of their requests.
  VxRefRawConnection both(server.Port(), "", 4096);
  ASSERT_TRUE(both.Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\nGET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n"));
  const std::string first = both.ReadAnswer(20000ms);
  ASSERT_EQ(first.rfind("HTTP/1.1 200 ", 0), 0u) << first.substr(0, 200);
  EXPECT_EQ(first.substr(first.find("\r\n\r\n") + 4), large);
  const std::string second = both.ReadAnswer(3000ms);
  ASSERT_EQ(second.rfind("HTTP/1.1 200 ", 0), 0u) << second;
  EXPECT_EQ(second.substr(second.find("\r\n\r\n") + 4), "small");
}

TEST_F(RefConnectionTest, AClientThatStopsTakingItsAnswerIsClosedAfterThePauseLimit) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mPauseTimeout = 1000ms; });
  const std::string large = PutFiles(server);
  VxRefRawConnection stalled(server.Port(), "", 4096);
  ASSERT_TRUE(stalled.Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::this_thread::sleep_for(2500ms);
  const std::optional<std::string> cut = stalled.ReadUntilClosed(5000ms);
  ASSERT_TRUE(cut.has_value());
  EXPECT_LT(cut->size(), large.size());
}

TEST_F(RefConnectionTest, IdleConnectionsOfOneAddressMakeRoomForOtherClients) {
  struct Case {
    const char* mWhat;
    const char* mFrom;  // the address that holds the idle connections
  };
  const Case cases[] = {{"another address", "127.0.0.2"}, {"the clients' own address", "127.0.0.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    VxRefTestServer server([](VxRefServerConfig& aConfig) {
      aConfig.mMaxConnections = 64;
      aConfig.mMaxConnectionsPerAddress = 16;
      aConfig.mConnectionReserve = 8;
    });
    std::vector<std::unique_ptr<VxRefRawConnection>> idle;
    for (int i = 0; i < 100; ++i) {
      idle.push_back(std::make_unique<VxRefRawConnection>(server.Port(), c.mFrom));
      ASSERT_TRUE(idle.back()->Connected()) << i;
    }
    // The address keeps its newest connections; the idlest were closed.
    const auto open = [&] {
      int count = 0;
      for (const auto& connection : idle) count += connection->HasInput() ? 0 : 1;
      return count;
    };
    EXPECT_TRUE(VxRefWaitUntil([&] { return open() <= 16; })) << open() << " still open";
    EXPECT_FALSE(idle.back()->HasInput());
    EXPECT_TRUE(idle.front()->HasInput());

    VxServerLinkConfig config = server.ClientConfig();
    config.mTimeout = 3000ms;
    for (int i = 0; i < 20; ++i) {
      VxServerLink link(config);  // a new connection each
      ASSERT_EQ(StatusOf(link.CheckNameAvailable("anyone")), 0) << i;
    }
  }
}

TEST_F(RefConnectionTest, IdleKeptAliveConnectionsHoldNoWorker) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mThreads = 1;
    aConfig.mIdleTimeout = 600s;
  });
  // Eight clients, each on its own kept-alive connection, take turns: a worker held by an idle
  // connection would make every turn wait for that connection's idle time-out, far beyond the client's.
  VxServerLinkConfig config = server.ClientConfig();
  config.mTimeout = 10000ms;
  std::vector<std::unique_ptr<VxServerLink>> links;
  links.reserve(8);
  for (int c = 0; c < 8; ++c) links.push_back(std::make_unique<VxServerLink>(config));
  for (int round = 0; round < 5; ++round) {
    for (auto& link : links) ASSERT_EQ(StatusOf(link->CheckNameAvailable("taker")), 0) << round;
  }
}

TEST_F(RefConnectionTest, RequestsThatDoNotFitAreAnsweredAndTheServerGoesOn) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mThreads = 1;
    aConfig.mHeadDeadline = 500ms;
  });
  const int port = server.Port();
  struct Case {
    const char* mWhat;
    std::string mSent;
    const char* mStatus;
  };
  const Case cases[] = {
      {"a head above 32 KiB", "GET / HTTP/1.1\r\nX-Filler: " + std::string(40000, 'f'), "HTTP/1.1 431 "},
      {"a small body that never comes whole",
       "POST /api/app/event HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\ndata=", "HTTP/1.1 408 "},
      {"a malformed request line", "NONSENSE\r\n\r\n", "HTTP/1.1 400 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    VxRefRawConnection connection(port);
    ASSERT_TRUE(connection.Send(c.mSent));
    const std::optional<std::string> answer = connection.ReadUntilClosed(3000ms);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->rfind(c.mStatus, 0), 0u) << *answer;
  }
  VxServerLink link(server.ClientConfig());
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("still_here")), 0);
}

TEST_F(RefConnectionTest, TheAnswerTellsWhetherTheConnectionStaysAndItDoes) {
  VxRefTestServer server;
  std::ofstream(server.Server().PublicFolder() + "/small.txt", std::ios::binary) << "small";
  struct Case {
    const char* mWhat;
    std::string mRequest;
    const char* mStatus;
    const char* mConnection;  // the answer's "Connection" header ("": none)
    const char* mText;        // the start of the answer's body
    bool mStays;
  };
  const Case cases[] = {
      {"HTTP/1.1", "GET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n", "200", "", "small", true},
      {"HTTP/1.1 asking to close", "GET /small.txt HTTP/1.1\r\nHost: x\r\nConnection: Close\r\n\r\n", "200", "close",
       "small", false},
      {"HTTP/1.0", "GET /small.txt HTTP/1.0\r\n\r\n", "200", "close", "small", false},
      {"HTTP/1.0 asking to keep it", "GET /small.txt HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", "200", "keep-alive",
       "small", true},
      {"HTTP/1.1 without Host", "GET /small.txt HTTP/1.1\r\n\r\n", "400", "close", "the request needs one Host", false},
      {"two Host headers", "GET /small.txt HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", "400", "close",
       "the request needs one Host", false},
      {"a body without Host", "POST /api/app/event HTTP/1.1\r\nContent-Length: 4\r\n\r\ndata", "400", "close",
       "the request needs one Host", false},
      {"a request line of 9 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414", "close",
       "the request line is too long", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    VxRefRawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send(c.mRequest));
    const std::string answer = connection.ReadAnswer(3000ms);
    ASSERT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.mStatus + " ", 0), 0u) << answer;
    const std::string head = answer.substr(0, answer.find("\r\n\r\n") + 2);
    const std::size_t at = head.find("\r\nConnection: ");
    const std::string said = at == std::string::npos ? "" : head.substr(at + 14, head.find("\r\n", at + 2) - at - 14);
    EXPECT_EQ(said, c.mConnection) << head;
    EXPECT_EQ(answer.substr(head.size() + 2).rfind(c.mText, 0), 0u) << answer;
    if (c.mStays) {
      ASSERT_TRUE(connection.Send("GET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n"));
      EXPECT_EQ(connection.ReadAnswer(3000ms).rfind("HTTP/1.1 200 ", 0), 0u);
    } else {
      EXPECT_TRUE(connection.ReadUntilClosed(3000ms).has_value());
    }
  }
}

TEST_F(RefConnectionTest, RequestsSentBackToBackAreAnsweredInOrder) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mThreads = 1; });
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), "taken_one", "t@example.org", "pw"), 0);
  VxRefRawConnection connection(server.Port());
  ASSERT_TRUE(connection.Send(AvailabilityRequest("taken_one") + AvailabilityRequest("free_one") +
                              AvailabilityRequest("taken_one", "close")));
  for (const char* available : {"false", "true", "false"}) {
    const std::string answer = connection.ReadAnswer(3000ms);
    ASSERT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u) << answer;
    EXPECT_NE(answer.find(std::string("\"available\": ") + available), std::string::npos) << answer;
  }
  EXPECT_TRUE(connection.ReadUntilClosed(3000ms).has_value());
}

TEST_F(RefConnectionTest, AtTheBoundTheLongestWaitingHeadMakesRoomAndWithoutOneNewConnectionsAreClosed) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mMaxConnections = 3; });
  const std::string large = PutFiles(server);
  {
    // Three connections whose heads are coming: the one that waited longest makes room.
    std::vector<std::unique_ptr<VxRefRawConnection>> heads;
    for (int i = 0; i < 3; ++i) {
      heads.push_back(std::make_unique<VxRefRawConnection>(server.Port()));
      ASSERT_TRUE(heads.back()->Send("G"));
      std::this_thread::sleep_for(50ms);
    }
    VxRefRawConnection next(server.Port());
    ASSERT_TRUE(next.Send(AvailabilityRequest("anyone", "close")));
    EXPECT_EQ(next.ReadAnswer(3000ms).rfind("HTTP/1.1 200 ", 0), 0u);
    const std::optional<std::string> oldest = heads.front()->ReadUntilClosed(2000ms);
    ASSERT_TRUE(oldest.has_value());
    EXPECT_EQ(*oldest, "");
    EXPECT_FALSE(heads.back()->HasInput());
  }
  std::this_thread::sleep_for(200ms);
  // Three connections being answered (their clients take nothing) cannot make room: a new one is
  // closed as it arrives.
  std::vector<std::unique_ptr<VxRefRawConnection>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(std::make_unique<VxRefRawConnection>(server.Port(), "", 4096));
    ASSERT_TRUE(readers.back()->Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  ASSERT_TRUE(VxRefWaitUntil([&] {
    return std::all_of(readers.begin(), readers.end(), [](const auto& aReader) { return aReader->HasInput(); });
  })) << "each is being answered";
  VxRefRawConnection extra(server.Port());
  const std::optional<std::string> refused = extra.ReadUntilClosed(2000ms);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(*refused, "");
  // Once one goes, a new one is served (as soon as the server has seen it go: until then a new one is
  // closed as it arrives).
  readers.pop_back();
  std::string answer;
  VxRefWaitUntil([&] {
    VxRefRawConnection served(server.Port());
    answer = served.Send(AvailabilityRequest("anyone", "close")) ? served.ReadAnswer(3000ms) : "";
    return !answer.empty();
  });
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u) << answer;
}

TEST_F(RefConnectionTest, AnAddressOrANetworkAtItsBoundWithoutRoomIsRefusedAndOthersAreServed) {
  struct Case {
    const char* mWhat;
    int mPerAddress;
    int mPerNetwork;
    std::vector<std::string> mHeldFrom;  // connections being answered (their clients take nothing)
    const char* mRefusedFrom;
    const char* mServedFrom;
  };
  const Case cases[] = {
      {"one address", 2, 8, {"127.0.0.2", "127.0.0.2"}, "127.0.0.2", "127.0.0.3"},
      {"one network of 24 bits", 8, 2, {"127.0.0.2", "127.0.0.3"}, "127.0.0.4", "127.0.1.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    VxRefTestServer server([&c](VxRefServerConfig& aConfig) {
      aConfig.mMaxConnectionsPerAddress = c.mPerAddress;
      aConfig.mMaxConnectionsPerNetwork = c.mPerNetwork;
    });
    PutFiles(server);
    std::vector<std::unique_ptr<VxRefRawConnection>> held;
    for (const std::string& from : c.mHeldFrom) {
      held.push_back(std::make_unique<VxRefRawConnection>(server.Port(), from, 4096));
      ASSERT_TRUE(held.back()->Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    ASSERT_TRUE(VxRefWaitUntil([&] {
      return std::all_of(held.begin(), held.end(), [](const auto& aHeld) { return aHeld->HasInput(); });
    })) << "each is being answered";
    VxRefRawConnection refused(server.Port(), c.mRefusedFrom);
    const std::optional<std::string> closed = refused.ReadUntilClosed(2000ms);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(*closed, "");
    VxRefRawConnection served(server.Port(), c.mServedFrom);
    ASSERT_TRUE(served.Send(AvailabilityRequest("anyone", "close")));
    EXPECT_EQ(served.ReadAnswer(3000ms).rfind("HTTP/1.1 200 ", 0), 0u);
  }
}

TEST_F(RefConnectionTest, SlowHeadsFromManyAddressesAndSlowReadersLeaveOtherClientsServed) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mThreads = 2;
    aConfig.mMaxConnections = 64;
  });
  PutFiles(server);
  // Six connections of one address that take four large answers each at 100 KiB a second, then more
  // connections than the server holds, from more addresses than it keeps places for new ones, each
  // sending a byte of its head every half second (a connection the server closes is opened again).
  VxRefSlowReaders readers(server.Port(), 6, "/large.bin", 100 * 1024, 4, "127.0.0.2");
  ASSERT_TRUE(VxRefWaitUntil([&] { return readers.BytesRead() > 0; })) << "their answers began";
  std::vector<std::string> addresses;
  addresses.reserve(60);
  for (int a = 0; a < 60; ++a) addresses.push_back("127.0.0." + std::to_string(10 + a));
  VxRefSlowClients heads(server.Port(), 2, 500ms, VxRefSlowPart::Head, addresses);
  // They fill the server: it closes some of them to make room for new connections.
  ASSERT_TRUE(VxRefWaitUntil([&] { return heads.ClosedByServer() > 0; }));

  // Clients of yet another address, each on a new connection, are answered all the while.
  VxServerLinkConfig config = server.ClientConfig();
  config.mTimeout = 5000ms;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    VxServerLink link(config);
    ASSERT_EQ(StatusOf(link.CheckNameAvailable("free_name")), 0) << i;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_LT(SecondsSince(start), 10.0);
  EXPECT_GT(heads.ClosedByServer(), 0);
  EXPECT_EQ(readers.ClosedByServer(), 0);
}

// A client that closes its connection after an answer and opens another at once is served, also while
// the server is within its reserve of places for new addresses and the worker that answered it has not
// seen the close yet (a busy processor runs it late; here the test holds it).
TEST_F(RefConnectionTest, AClientThatConnectsAgainAtOnceIsServedWhileTheWorkerOfItsLastAnswerLags) {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  VxRefTestServer server([&](VxRefServerConfig& aConfig) {
    aConfig.mMaxConnections = 64;  // the last 16 places are kept for addresses that hold none yet
    aConfig.mAfterAnswerSent = [&](std::string_view aClientAddress) {
      std::unique_lock guard(lock);
      if (aClientAddress != "127.0.0.1" || held) return;
      held = true;
      changed.notify_all();
      changed.wait(guard, [&] { return released; });
    };
  });
  // The worker goes on however the test ends (before the server stops).
  const std::shared_ptr<void> release(nullptr, [&](void*) {
    {
      std::lock_guard guard(lock);
      released = true;
    }
    changed.notify_all();
  });
  // Kept-alive connections of another address, each answered once, fill the server up to its reserve.
  std::vector<std::unique_ptr<VxRefRawConnection>> kept;
  for (int i = 0; i < 60; ++i) {
    kept.push_back(std::make_unique<VxRefRawConnection>(server.Port(), "127.0.0.2"));
    ASSERT_TRUE(kept.back()->Send(ForwardedRequest("")));
    ASSERT_EQ(kept.back()->ReadAnswer(5s).rfind("HTTP/1.1 404", 0), 0u) << i;
  }
  VxServerLinkConfig config = server.ClientConfig();
  config.mTimeout = 5000ms;
  {
    VxServerLink first(config);
    ASSERT_EQ(StatusOf(first.CheckNameAvailable("free_name")), 0);
  }  // closed, while its worker is held after the answer
  {
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, 10s, [&] { return held; }));
  }
  VxServerLink second(config);
  EXPECT_EQ(StatusOf(second.CheckNameAvailable("free_name")), 0);
}

TEST_F(RefConnectionTest, ForwardedAddressesCountOnlyFromATrustedProxy) {
  // One connection per address; a second one of the same address makes the idle first one close.
  struct Case {
    const char* mWhat;
    const char* mFrom;
    const char* mFirstClient;
    const char* mSecondClient;
    bool mFirstStays;
    bool mSecondStays;
  };
  const Case cases[] = {
      {"a forged X-Forwarded-For from an untrusted peer is ignored", "127.0.0.3", "203.0.113.5", "203.0.113.6", false,
       true},
      {"a trusted proxy's clients count apart", "127.0.0.2", "203.0.113.5", "203.0.113.6", true, true},
      {"the right-most entry is the client", "127.0.0.2", "203.0.113.6, 203.0.113.5", "203.0.113.6", true, true},
      {"one client beyond its bound is answered and closed", "127.0.0.2", "203.0.113.5", "203.0.113.5", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    VxRefTestServer server([](VxRefServerConfig& aConfig) {
      aConfig.mMaxConnectionsPerAddress = 1;
      aConfig.mTrustedProxies = {"127.0.0.2"};
    });
    VxRefRawConnection first(server.Port(), c.mFrom);
    ASSERT_TRUE(first.Send(ForwardedRequest(c.mFirstClient)));
    EXPECT_EQ(first.ReadAnswer(5s).rfind("HTTP/1.1 404", 0), 0u);
    std::this_thread::sleep_for(100ms);  // back in the gate, idle
    VxRefRawConnection second(server.Port(), c.mFrom);
    ASSERT_TRUE(second.Send(ForwardedRequest(c.mSecondClient)));
    const std::string answer = second.ReadAnswer(5s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer;
    EXPECT_EQ(answer.find("Connection: close") == std::string::npos, c.mSecondStays) << answer;
    if (c.mFirstStays) {
      std::this_thread::sleep_for(100ms);  // a close would come meanwhile
      EXPECT_FALSE(first.HasInput());
    } else {
      EXPECT_TRUE(VxRefWaitUntil([&] { return first.HasInput(); })) << "the first is closed";
    }
  }
}

TEST_F(RefConnectionTest, AProxyHeaderNamesTheClientOnlyFromATrustedProxy) {
  const std::string client = VxRefProxyHeaderBytes(0x21, 0x11, VxRefProxyClientBlock("198.51.100.7"));
  struct Case {
    const char* mWhat;
    const char* mFrom;
    std::string mHeader;
    const char* mAnswer;  // the start of the answer; "" when the connection is closed without one
  };
  const Case cases[] = {
      {"a client's header", "127.0.0.2", client, "HTTP/1.1 404"},
      {"the proxy's own header", "127.0.0.2", VxRefProxyHeaderBytes(0x20, 0x00, ""), "HTTP/1.1 404"},
      {"no header", "127.0.0.2", "", "HTTP/1.1 404"},
      {"a malformed header closes the connection", "127.0.0.2",
       VxRefProxyHeaderBytes(0x11, 0x11, VxRefProxyClientBlock("198.51.100.7")), ""},
      {"addresses cut short close it too", "127.0.0.2", VxRefProxyHeaderBytes(0x21, 0x11, "\xC6\x33"), ""},
      {"from an untrusted peer a header is no request", "127.0.0.3", client, "HTTP/1.1 400"},
  };
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mTrustedProxies = {"127.0.0.2/32"}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    VxRefRawConnection connection(server.Port(), c.mFrom);
    ASSERT_TRUE(connection.Send(c.mHeader + ForwardedRequest("")));
    if (*c.mAnswer == '\0') {
      EXPECT_EQ(connection.ReadUntilClosed(5s), std::optional<std::string>(""));
    } else {
      const std::string text = connection.ReadAnswer(5s);
      EXPECT_EQ(text.rfind(c.mAnswer, 0), 0u) << text;
    }
  }
}

TEST_F(RefConnectionTest, TheClientOfAProxyHeaderHasTheBoundsOfItsAddress) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) {
    aConfig.mMaxConnectionsPerAddress = 1;
    aConfig.mTrustedProxies = {"127.0.0.2"};
  });
  const auto answered = [&](VxRefRawConnection& aConnection, const std::string& aClient) {
    aConnection.Send(VxRefProxyHeaderBytes(0x21, 0x11, VxRefProxyClientBlock(aClient)) + ForwardedRequest(""));
    return aConnection.ReadAnswer(5s).rfind("HTTP/1.1 404", 0) == 0;
  };
  // Many clients through one proxy connection each: the proxy's address is no bound of theirs.
  VxRefRawConnection first(server.Port(), "127.0.0.2");
  VxRefRawConnection other(server.Port(), "127.0.0.2");
  ASSERT_TRUE(answered(first, "198.51.100.7"));
  ASSERT_TRUE(answered(other, "198.51.100.8"));
  std::this_thread::sleep_for(100ms);
  // A second connection of one client: its idle first one makes room.
  VxRefRawConnection again(server.Port(), "127.0.0.2");
  ASSERT_TRUE(answered(again, "198.51.100.7"));
  EXPECT_TRUE(VxRefWaitUntil([&] { return first.HasInput(); })) << "the first is closed";
  EXPECT_FALSE(other.HasInput());
  EXPECT_FALSE(again.HasInput());
}

TEST_F(RefConnectionTest, ServersThatAskForItShareOnePort) {
  VxRefTestServer first([](VxRefServerConfig& aConfig) { aConfig.mReusePort = true; });
  const int port = first.Port();
  VxRefTestServer second([port](VxRefServerConfig& aConfig) {
    aConfig.mReusePort = true;
    aConfig.mPort = port;
  });
  EXPECT_EQ(second.Port(), port);
  // One that does not ask is refused the port.
  const VxRefScratch data;
  VxRefServerConfig alone = VxRefTestConfig(data.Path());
  alone.mPort = port;
  VxRefServer third(alone);
  std::string error;
  EXPECT_FALSE(third.Start(error));
  EXPECT_NE(error.find(std::to_string(port)), std::string::npos) << error;
  // Each new connection goes to one of the two; when one stops, the other takes them all.
  VxServerLinkConfig config = first.ClientConfig();
  config.mTimeout = 3000ms;
  for (int i = 0; i < 10; ++i) {
    VxServerLink link(config);
    ASSERT_EQ(StatusOf(link.CheckNameAvailable("anyone")), 0) << i;
  }
  first.Server().Stop();
  for (int i = 0; i < 10; ++i) {
    VxServerLink link(config);
    ASSERT_EQ(StatusOf(link.CheckNameAvailable("anyone")), 0) << i;
  }
}

// A stopping server answers at most the request in hand on each connection, and closes it: a client
// whose answer is still going out when the stop begins, and that sends its next request on the kept
// connection, gets that answer whole and then the end of the connection; the next request is not
// served.
TEST_F(RefConnectionTest, AKeptConnectionThatSendsARequestOnceTheStopBeganGetsTheAnswerInHandAndIsClosed) {
  VxRefTestServer server;
  const std::string large = PutFiles(server);
  VxRefRawConnection kept(server.Port(), "", 4096);
  ASSERT_TRUE(kept.Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_TRUE(VxRefWaitUntil([&] { return kept.HasInput(); })) << "the answer goes out, and the client takes none yet";
  std::thread stopping([&] { server.Server().Stop(); });
  EXPECT_TRUE(VxRefWaitUntil([&] { return !VxRefRawConnection(server.Port()).Connected(); }))
      << "the stop began: the server listens no more";
  const std::string form = VxRefSignedForm("{}");
  EXPECT_TRUE(
      kept.Send("POST /api/app/event HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: " +
                std::to_string(form.size()) + "\r\n\r\n" + form));
  const std::optional<std::string> received = kept.ReadUntilClosed(20s);
  stopping.join();
  ASSERT_TRUE(received.has_value()) << "the connection closes";
  const std::size_t body = received->find("\r\n\r\n");
  ASSERT_EQ(received->rfind("HTTP/1.1 200 ", 0), 0u) << received->substr(0, 200);
  ASSERT_NE(body, std::string::npos);
  EXPECT_TRUE(received->substr(body + 4) == large)
      << "the answer in hand, whole, and no other: " << received->size() - body - 4 << " bytes after its head";
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM app_events"), 0);
}

// A stop waits for the requests in hand no longer than its bound: then the connections that no worker
// serves close (bodies still arriving, an answer that its client does not take) and the stop ends.
TEST_F(RefConnectionTest, AtItsBoundAStopClosesTheRequestsStillArrivingAndTheAnswersStillGoingOut) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mStopBound = 2000ms; });
  const std::string large = PutFiles(server);
  // Within their deadlines for about 10 s more.
  VxRefSlowClients bodies(server.Port(), 2, 100ms, VxRefSlowPart::Body);
  VxRefRawConnection stalled(server.Port(), "", 4096);
  ASSERT_TRUE(stalled.Send("GET /large.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_TRUE(VxRefWaitUntil([&] { return bodies.Open() == 2 && stalled.HasInput(); }));
  const auto start = std::chrono::steady_clock::now();
  server.Server().Stop();
  EXPECT_LT(SecondsSince(start), 5.0) << "the bound is 2 s";
  const std::optional<std::string> cut = stalled.ReadUntilClosed(5000ms);
  ASSERT_TRUE(cut.has_value());
  EXPECT_LT(cut->size(), large.size());
  EXPECT_TRUE(VxRefWaitUntil([&] { return bodies.ClosedByServer() >= 2; })) << bodies.ClosedByServer();
}
