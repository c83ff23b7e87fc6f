// Connections of the reference server: clients that send their request or its body slowly, idle
// kept-alive connections and floods of connections hold no worker, a request that does not arrive
// whole in time is answered 408, an oversized head 431, idle connections of one address make room for
// other clients, and requests sent back to back on one connection are served in order. One worker
// thread makes every held worker show.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(slow.Open(), 6);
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
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(slow.Open(), 6);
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
  EXPECT_GT(slow.ClosedByServer(), 0);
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
    std::this_thread::sleep_for(300ms);
    // The address keeps its newest connections; the idlest were closed.
    int open = 0;
    for (const auto& connection : idle) open += connection->HasInput() ? 0 : 1;
    EXPECT_LE(open, 16);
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

TEST_F(RefConnectionTest, ConnectionsAboveTheBoundAreClosedOnArrival) {
  VxRefTestServer server([](VxRefServerConfig& aConfig) { aConfig.mMaxConnections = 3; });
  std::vector<std::unique_ptr<VxRefRawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<VxRefRawConnection>(server.Port()));
    ASSERT_TRUE(held.back()->Send("G"));
  }
  std::this_thread::sleep_for(100ms);
  VxRefRawConnection extra(server.Port());
  const std::optional<std::string> refused = extra.ReadUntilClosed(2000ms);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(*refused, "");
  // Once one goes, a new one is served.
  held.pop_back();
  std::this_thread::sleep_for(100ms);
  VxRefRawConnection served(server.Port());
  ASSERT_TRUE(served.Send(AvailabilityRequest("anyone", "close")));
  EXPECT_EQ(served.ReadAnswer(3000ms).rfind("HTTP/1.1 200 ", 0), 0u);
}
