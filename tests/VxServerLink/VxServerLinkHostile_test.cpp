// The client against a server that means harm, on loopback: answers far larger than any real one,
// answers that trickle, lengths and chunk sizes that overflow, compressed bombs, redirects away from
// the signed API, a listener of another local user on the port; and what no server can make the
// client do: send the shared texts, speak plain HTTP to another host. Memory and processor time of a
// hostile answer are measured in a child process of its own (VxLoadCost.h).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <future>

#include "../VxPersistable/VxLoadCost.h"
#include "VxLog.h"
#include "VxLoopbackOwner.h"
#include "VxServerLink.h"
#include "VxServerTestKit.h"
#include "VxServerWire.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override {
    SetLogConsoleWriter([](std::string_view) {});
  }
  void TearDown() override { ResetLogSeams(); }
};
[[maybe_unused]] auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// The client's own time-out.
constexpr std::chrono::milliseconds kShippedTimeout = std::chrono::seconds(VX_SERVER_TIMEOUT_SECONDS);

double SecondsSince(std::chrono::steady_clock::time_point aStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

std::int64_t CodeOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// What one request to aBase costs the client, in a child process of its own; its result is the code.
VxLoadCost MeasureRequest(const std::string& aBase, const std::function<VxJson(VxServerLink&)>& aCall) {
  return MeasureLoad([&] {
    VxServerLink link(ConfigFor(aBase, kShippedTimeout));
    return static_cast<int>(CodeOf(aCall(link)));
  });
}

VxJson ClearNotifications(VxServerLink& aLink) { return aLink.ClearNotifications(); }

// ---- Answers of a given shape and size, written as they are sent ----

// A data dictionary {"status": 0, "x": [item, item, ...]} of about aBytes, whose digest is right for
// the request: the items add nothing but their digits to a check input, so the digest is taken over
// the letters and digits alone.
struct ShapedAnswer {
  std::string mItem;    // the JSON text of one item
  std::string mDigits;  // what one item adds to a check input
  std::size_t mBytes;   // about the size of the body
  bool mChunked;        // sent in chunks without a length, else with its Content-Length
};

void SendShapedAnswer(ScriptedServer& aScripted, int aFd, const std::string& aRequest, const ShapedAnswer& aShape) {
  const std::string requestText = RequestTextOf(aRequest);
  const std::string prefix = R"({"data": {"status": 0, "x": [)";
  const std::size_t items = aShape.mBytes / (aShape.mItem.size() + 2);
  std::string input = WireKeepAlnum(kTestCheckText) + WireKeepAlnum(requestText) + "status0x";
  for (std::size_t i = 0; i < items && !aShape.mDigits.empty(); ++i) input += aShape.mDigits;
  const std::string suffix = R"(]}, "response": ")" + WireSha256Hex(input) + "\"}";
  const std::size_t length = prefix.size() + items * (aShape.mItem.size() + 2) - 2 + suffix.size();
  const auto send = [&](const std::string& aPiece) {
    if (!aShape.mChunked) return aScripted.Send(aFd, aPiece);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", aPiece.size());
    return aScripted.Send(aFd, size + aPiece + "\r\n");
  };
  const std::string head =
      aShape.mChunked ? ReplyHead(200, {"Content-Type: application/json", "Transfer-Encoding: chunked"})
                      : ReplyHead(200, {"Content-Type: application/json", "Content-Length: " + std::to_string(length)});
  if (!aScripted.Send(aFd, head) || !send(prefix)) return;
  std::string block;
  constexpr std::size_t kItemsPerBlock = 16384;
  for (std::size_t i = 0; i < kItemsPerBlock; ++i) block += aShape.mItem + ", ";
  std::size_t left = items;
  while (left > kItemsPerBlock) {
    if (!send(block)) return;
    left -= kItemsPerBlock;
  }
  std::string last;
  for (std::size_t i = 0; i < left; ++i) last += (i ? ", " : "") + aShape.mItem;
  if (!send(last) || !send(suffix)) return;
  if (aShape.mChunked) aScripted.Send(aFd, "0\r\n\r\n");
}

constexpr double kMostSeconds = 1.0;
constexpr double kMostMegabytes = 100.0;

}  // namespace

// Valid answers of 60 MB in every shape that costs a reader the most per byte are refused by the
// endpoint's bound before a tree of them is built: the ordinary answers at 4 MiB, the render and MIDI
// answers at 32 MiB, announced or not.
TEST(HostileServer, HugeValidAnswersAreRefusedWithinASecondAnd100Megabytes) {
  struct Shape {
    const char* mName;
    const char* mItem;
    const char* mDigits;
  };
  const Shape shapes[] = {
      {"empty lists", "[]", ""}, {"empty texts", "\"\"", ""}, {"empty maps", "{}", ""}, {"zeros", "0", "0"}};
  struct Endpoint {
    const char* mName;
    std::function<VxJson(VxServerLink&)> mCall;
  };
  const Endpoint endpoints[] = {
      {"community list (GET)",
       [](VxServerLink& aLink) {
         return aLink.FetchCommunityList(ParseJsonText(
             R"({"listType": 1, "filterType": 0, "genre": -1, "songType": 0, "songUploadID": 0, "userID": 0})"));
       }},
      {"render (POST)", [](VxServerLink& aLink) { return aLink.RequestRender(1, VxJson::object(), 0, "wav"); }},
  };
  for (const Shape& shape : shapes) {
    for (const bool chunked : {false, true}) {
      ShapedAnswer answer{shape.mItem, shape.mDigits, 60u << 20, chunked};
      ScriptedServer server([&](ScriptedServer& aScripted, int aFd, const std::string& aRequest) {
        SendShapedAnswer(aScripted, aFd, aRequest, answer);
      });
      for (const Endpoint& endpoint : endpoints) {
        SCOPED_TRACE(std::string(shape.mName) + (chunked ? ", in chunks, " : ", with its length, ") + endpoint.mName);
        const VxLoadCost cost = MeasureRequest(server.Base(), endpoint.mCall);
        ASSERT_TRUE(cost.mMeasured);
        EXPECT_EQ(cost.mResult, VX_SERVER_REQUEST_FAILED);
        if (kVxLoadCostMeasurable) {
          EXPECT_LT(cost.mSeconds, kMostSeconds);
          EXPECT_LT(cost.mPeakGrowthMb, kMostMegabytes);
        }
      }
    }
  }
}

// A file or song file that never ends is cut at 64 MiB, and one announced larger fails at once.
TEST(HostileServer, EndlessFilesAreCutAtTheirBound) {
  for (const bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "announced" : "in chunks");
    ScriptedServer server([announced](ScriptedServer& aScripted, int aFd, const std::string&) {
      const std::string block(1u << 16, 'x');
      if (!aScripted.Send(aFd, announced ? ReplyHead(200, {"Content-Length: 1099511627776"})
                                         : ReplyHead(200, {"Transfer-Encoding: chunked"}))) {
        return;
      }
      const std::string piece = announced ? block : "10000\r\n" + block + "\r\n";
      while (aScripted.Send(aFd, piece)) {
      }
    });
    TempFolder folder;
    const VxLoadCost cost = MeasureLoad([&] {
      VxServerLink link(ConfigFor(server.Base()));
      const int file = link.DownloadFile("articles/a.png", folder.mPath.string());
      const int song = link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "song_1").mCode;
      return file == song ? file : -1;
    });
    ASSERT_TRUE(cost.mMeasured);
    EXPECT_EQ(cost.mResult, VX_SERVER_REQUEST_FAILED);
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 2 * kMostSeconds);
      EXPECT_LT(cost.mPeakGrowthMb, kMostMegabytes);
    }
    EXPECT_TRUE(fs::is_empty(folder.mPath));
  }
}

// The render and MIDI answers have room for a song's note events that the other answers have not.
TEST(HostileServer, EventAnswersHaveRoomOfTheirOwn) {
  ShapedAnswer events{"[0, 1, 60, 100]", "0160100", 6u << 20, false};
  ScriptedServer server([&](ScriptedServer& aScripted, int aFd, const std::string& aRequest) {
    SendShapedAnswer(aScripted, aFd, aRequest, events);
  });
  VxServerLink link(ConfigFor(server.Base()));
  EXPECT_EQ(CodeOf(link.RequestRender(1, VxJson::object(), 0, "wav")), 0);
  EXPECT_EQ(CodeOf(link.RequestMidi(1, VxJson::object())), 0);
  EXPECT_EQ(CodeOf(link.RequestComposition(1, VxJson::array(), VxJson::array(), VxJson::array())),
            VX_SERVER_REQUEST_FAILED);
}

// Below the byte bound, an answer of more values than a real answer holds is refused while it is read,
// although its digest is right; a list page of a megabyte still passes.
TEST(HostileServer, TooManyValuesAreRefusedWhileReadAndAMegabyteListPasses) {
  ShapedAnswer zeros{"0", "0", 3u << 20, false};
  ScriptedServer server([&](ScriptedServer& aScripted, int aFd, const std::string& aRequest) {
    SendShapedAnswer(aScripted, aFd, aRequest, zeros);
  });
  const VxLoadCost cost = MeasureRequest(server.Base(), ClearNotifications);
  ASSERT_TRUE(cost.mMeasured);
  EXPECT_EQ(cost.mResult, VX_SERVER_CHECK_FAILED);
  if (kVxLoadCostMeasurable) {
    EXPECT_LT(cost.mSeconds, kMostSeconds);
    EXPECT_LT(cost.mPeakGrowthMb, kMostMegabytes);
  }
  // The same values in fewer bytes than the bound: the digest is right, so it passes.
  zeros.mBytes = 1u << 20;
  VxServerLink link(ConfigFor(server.Base()));
  EXPECT_EQ(CodeOf(link.ClearNotifications()), 0);

  // A megabyte of song rows, as a list page holds them.
  TestServer lists;
  lists.SetAnswer([](const RecordedRequest&) {
    VxJson rows = VxJson::array();
    std::size_t bytes = 0;
    for (int i = 0; bytes < (1u << 20); ++i) {
      VxJson row = ParseJsonText(R"({"songType": 1, "uploadID": 0, "title": "A title of a song", "artist": "Artist",
          "genre": 12, "likes": 3, "plays": 40, "comments": 2, "songfile": "song_0", "cover": "1,2,3,4,5,6,7",
          "uploaderID": 88385, "date": 1700000000, "remixes": 0, "listed": 1})");
      row["uploadID"] = i;
      bytes += JsonPayloadText(row).size() + 2;
      rows.push_back(std::move(row));
    }
    return VxJson::object({{"status", 0}, {"result", std::move(rows)}});
  });
  VxServerLink listLink(ConfigFor(lists.Base()));
  const VxJson page = listLink.FetchCommunityList(
      ParseJsonText(R"({"listType": 1, "filterType": 0, "genre": -1, "songType": 0, "songUploadID": 0, "userID": 0})"));
  EXPECT_EQ(CodeOf(page), 0);
  EXPECT_GT(JsonPayloadText(page).size(), 1u << 20);
}

// An answer that comes one byte a second is still awaited after the time-out: the real time-out of
// 10 s ends it with 10003, whether the body trickles or already its head.
TEST(HostileServer, AnAnswerOfOneByteASecondEndsWith10003WithinFifteenSeconds) {
  const auto trickle = [](ScriptedServer& aScripted, int aFd, const std::string& aHeadFirst, const std::string& aRest) {
    if (!aScripted.Send(aFd, aHeadFirst)) return;
    for (const char c : aRest) {
      if (!aScripted.Pause(1s) || !aScripted.Send(aFd, std::string(1, c))) return;
    }
  };
  const std::string body(100, ' ');
  ScriptedServer bodyTrickle([&](ScriptedServer& aScripted, int aFd, const std::string&) {
    trickle(aScripted, aFd, ReplyHead(200, {"Content-Length: 100"}), body);
  });
  ScriptedServer headTrickle([&](ScriptedServer& aScripted, int aFd, const std::string&) {
    trickle(aScripted, aFd, "HTTP/1.1 200 OK\r\n", "X-Slow: " + std::string(100, 'a') + "\r\n\r\n");
  });
  const auto run = [](const std::string& aBase, bool aGet) {
    VxServerLink link(ConfigFor(aBase, kShippedTimeout));
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t code = CodeOf(aGet ? link.FetchNotifications(0) : link.ClearNotifications());
    return std::pair{code, SecondsSince(start)};
  };
  auto bodyRun = std::async(std::launch::async, run, bodyTrickle.Base(), false);
  auto headRun = std::async(std::launch::async, run, headTrickle.Base(), true);
  for (auto* result : {&bodyRun, &headRun}) {
    const auto [code, seconds] = result->get();
    EXPECT_EQ(code, VX_SERVER_TIMED_OUT);
    EXPECT_GE(seconds, VX_SERVER_TIMEOUT_SECONDS - 0.5);
    EXPECT_LT(seconds, 15.0);
  }
}

// Replies whose head never ends, or whose length or chunk size is beyond any body, fail at once: no
// time-out is waited for (the server keeps the connection open), and nothing grows.
TEST(HostileServer, HeaderFloodsAndOverflowingLengthsFailAtOnce) {
  struct Case {
    const char* mName;
    std::string mHead;
    bool mFlood;
  };
  const Case cases[] = {
      {"length 2^63 - 1", ReplyHead(200, {"Content-Length: 9223372036854775807"}) + "{", false},
      {"length 2^63", ReplyHead(200, {"Content-Length: 9223372036854775808"}) + "{", false},
      {"chunk of 2^63", ReplyHead(200, {"Transfer-Encoding: chunked"}) + "8000000000000000\r\n{", false},
      {"endless head", "HTTP/1.1 200 OK\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    ScriptedServer server([&](ScriptedServer& aScripted, int aFd, const std::string&) {
      if (!aScripted.Send(aFd, c.mHead)) return;
      if (!c.mFlood) {
        aScripted.Pause(30s);
        return;
      }
      std::string lines;
      for (int i = 0; i < 4096; ++i) lines += "X-Flood-" + std::to_string(i) + ": some value\r\n";
      while (aScripted.Send(aFd, lines)) {
      }
    });
    const auto start = std::chrono::steady_clock::now();
    const VxLoadCost cost = MeasureRequest(server.Base(), ClearNotifications);
    ASSERT_TRUE(cost.mMeasured);
    EXPECT_TRUE(cost.mResult == VX_SERVER_HTTP_ERROR || cost.mResult == VX_SERVER_REQUEST_FAILED) << cost.mResult;
    EXPECT_LT(SecondsSince(start), 5.0) << "no time-out is waited for";
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mPeakGrowthMb, kMostMegabytes);
    }
  }
}

// A compressed body is never decoded: the client asks for none, so a gzip bomb stays the few bytes it
// is, and fails the check.
TEST(HostileServer, CompressedBodiesAreNeverDecoded) {
  // 256 MiB of spaces in about 250 KiB.
  std::string bomb(512u << 10, '\0');
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string spaces(1u << 20, ' ');
  z.next_out = reinterpret_cast<Bytef*>(bomb.data());
  z.avail_out = static_cast<uInt>(bomb.size());
  for (int i = 0; i < 256; ++i) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(spaces.data()));
    z.avail_in = static_cast<uInt>(spaces.size());
    ASSERT_EQ(deflate(&z, i == 255 ? Z_FINISH : Z_NO_FLUSH), i == 255 ? Z_STREAM_END : Z_OK);
  }
  bomb.resize(z.total_out);
  deflateEnd(&z);
  ScriptedServer server([&](ScriptedServer& aScripted, int aFd, const std::string&) {
    aScripted.Send(aFd,
                   ReplyHead(200, {"Content-Encoding: gzip", "Content-Length: " + std::to_string(bomb.size())}) + bomb);
  });
  const VxLoadCost cost = MeasureRequest(server.Base(), ClearNotifications);
  ASSERT_TRUE(cost.mMeasured);
  EXPECT_EQ(cost.mResult, VX_SERVER_CHECK_FAILED);
  if (kVxLoadCostMeasurable) {
    EXPECT_LT(cost.mPeakGrowthMb, 20.0);
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  std::string head = requests[0].substr(0, requests[0].find("\r\n\r\n"));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(head.find("accept-encoding"), std::string::npos) << head;
}

// What the signing and check texts are for stays in the client: neither is sent, in a form, an
// upload, an address or a header.
TEST(HostileServer, TheSharedTextsAreNeverSent) {
  ScriptedServer server([](ScriptedServer& aScripted, int aFd, const std::string&) {
    aScripted.Send(aFd, ReplyHead(200, {"Content-Length: 2"}) + "{}");
  });
  VxServerLink link(ConfigFor(server.Base()));
  link.LogIn(88385, "a password");
  link.FetchProfile(7);
  VxJson song = ParseJsonText(
      R"({"type": 1, "song_id": "17", "listed": 1, "origin": 0, "origin_id": 0, "artist": "A", "title": "T",
          "cover": "c", "description": "d", "genre": 5, "remix_level": 0})");
  song["blob"] = VxJson::binary({1, 2, 3});
  link.UploadCommunitySong(song);
  link.DownloadUpdateManifest(2);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  for (const std::string& request : requests) {
    for (const char* text : {kTestSigningText, kTestCheckText}) {
      EXPECT_EQ(request.find(text), std::string::npos) << request;
      EXPECT_EQ(request.find(WireKeepAlnum(text)), std::string::npos) << request;
    }
  }
}

// Plain HTTP to an address that is not loopback is refused before any connection: a listener on
// another address of this machine is never reached.
TEST(HostileServer, PlainHttpToAnotherHostIsRefusedBeforeAnyConnection) {
  std::string address;
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) == 0) {
    for (ifaddrs* i = interfaces; i && address.empty(); i = i->ifa_next) {
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
      const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
      if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
      char text[INET_ADDRSTRLEN];
      if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) address = text;
    }
    ::freeifaddrs(interfaces);
  }
  if (address.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
  ScriptedServer server([](ScriptedServer& aScripted, int aFd,
                           const std::string&) { aScripted.Send(aFd, ReplyHead(200, {"Content-Length: 2"}) + "{}"); },
                        address);
  VxServerLink link(ConfigFor(server.Base()));
  EXPECT_EQ(CodeOf(link.LogIn(88385, "a password")), VX_SERVER_REQUEST_FAILED);
  EXPECT_EQ(CodeOf(link.FetchProfile(7)), VX_SERVER_REQUEST_FAILED);
  EXPECT_EQ(link.DownloadUpdateManifest(2).first, VX_SERVER_REQUEST_FAILED);
  EXPECT_EQ(server.Connections(), 0);
}

// ---- Redirects ----

class HostileRedirects : public ::testing::Test {
 protected:
  TempFolder folder;
  TestPki pki{folder.mPath, "localhost"};
  TestServer redirecting{pki.mServerCert, pki.mServerKey};
  TestServer elsewhere{pki.mServerCert, pki.mServerKey};

  VxServerLink Link() {
    VxServerLinkConfig config = ConfigFor(redirecting.Base("https", "localhost"));
    config.mCaFile = pki.mCaFile.string();
    return VxServerLink(config);
  }
};

// A signed request follows no redirect, not even to a host of the same trust that would answer it:
// the log-in form never travels on, and the redirect's status is the answer.
TEST_F(HostileRedirects, SignedRequestsFollowNoRedirect) {
  for (const int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    redirecting.SetRedirect(status, elsewhere.Base("https", "localhost"));
    VxServerLink link = Link();
    EXPECT_EQ(CodeOf(link.LogIn(88385, "a password")), status);
    EXPECT_EQ(CodeOf(link.FetchProfile(7)), status);
    EXPECT_TRUE(elsewhere.Requests().empty());
  }
}

// The unsigned downloads follow a redirect to https of the same trust; one to plain HTTP (to another
// host or to loopback), to a file or in a loop is refused.
TEST_F(HostileRedirects, DownloadsFollowOnlyHttpsRedirects) {
  elsewhere.ServeFile("/update/manifest/vx_manifest_linux_2.json", {200, R"({"build": 2})"});
  redirecting.SetRedirect(307, elsewhere.Base("https", "localhost"));
  VxServerLink link = Link();
  EXPECT_EQ(link.DownloadUpdateManifest(2).first, 0);

  ScriptedServer plain([](ScriptedServer& aScripted, int aFd, const std::string&) {
    aScripted.Send(aFd, ReplyHead(200, {"Content-Length: 12"}) + R"({"build": 2})");
  });
  const std::string refused[] = {"http://example.com", plain.Base(), "file:///etc",
                                 redirecting.Base("https", "localhost")};
  for (const std::string& location : refused) {
    SCOPED_TRACE(location);
    redirecting.SetRedirect(302, location);
    EXPECT_EQ(link.DownloadUpdateManifest(2).first, VX_SERVER_REQUEST_FAILED);
  }
  EXPECT_EQ(plain.Connections(), 0);
}

// ---- A listener of another user ----

// Plain HTTP to loopback carries the password as it is: a listener that another local user opened
// on the port never receives a byte of a log-in; the client reports no connection.
TEST(HostileServer, AListenerOfAnotherUserNeverSeesALogIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can listen as another user";
  OtherUserListener foreign;
  ASSERT_GT(foreign.Port(), 0);
  VxServerLink link(ConfigFor("http://127.0.0.1:" + std::to_string(foreign.Port())));
  EXPECT_EQ(CodeOf(link.LogIn(88385, "the password")), VX_SERVER_NO_CONNECTION);
  EXPECT_EQ(CodeOf(link.FetchProfile(7)), VX_SERVER_NO_CONNECTION);
  EXPECT_EQ(link.DownloadUpdateManifest(2).first, VX_SERVER_NO_CONNECTION);
  EXPECT_LE(foreign.BytesReceived(1500ms), 0) << "the listener saw bytes of a request";
  VxServerLink byName(ConfigFor("http://localhost:" + std::to_string(foreign.Port())));
  EXPECT_EQ(CodeOf(byName.LogIn(88385, "the password")), VX_SERVER_NO_CONNECTION);
  EXPECT_LE(foreign.BytesReceived(1500ms), 0);
}

// Whose listener takes a connection, read from the kernel's tables: the address itself or the
// wildcard of either family, every such listener of the user, and at least one.
TEST(LoopbackOwner, EveryListenerThatTakesTheConnectionMustBeTheUsers) {
  const std::string header =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
  // 127.0.0.1:8642 listening (1000), 0.0.0.0:8643 listening (2000), 127.0.0.1:8644 connected (2000).
  const std::string tcp = header +
                          "   0: 0100007F:21C2 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000 0 1 1\n"
                          "   1: 00000000:21C3 00000000:0000 0A 00000000:00000000 00:00000000 00000000  2000 0 2 1\n"
                          "   2: 0100007F:21C4 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  2000 0 3 1\n";
  // [::]:8645 listening (2000), [::1]:8646 listening (1000), [::ffff:127.0.0.1]:8647 listening (2000).
  const std::string tcp6 = header +
                           "   0: 00000000000000000000000000000000:21C5 00000000000000000000000000000000:0000 0A "
                           "00000000:00000000 00:00000000 00000000  2000 0 4 1\n"
                           "   1: 00000000000000000000000001000000:21C6 00000000000000000000000000000000:0000 0A "
                           "00000000:00000000 00:00000000 00000000  1000 0 5 1\n"
                           "   2: 0000000000000000FFFF00000100007F:21C7 00000000000000000000000000000000:0000 0A "
                           "00000000:00000000 00:00000000 00000000  2000 0 6 1\n";
  struct Case {
    const char* mIp;
    int mPort;
    uid_t mUser;
    bool mOwn;
  };
  const Case cases[] = {
      {"127.0.0.1", 8642, 1000, true},  {"127.0.0.1", 8642, 2000, false},
      {"127.0.0.2", 8642, 1000, false}, {"127.0.0.2", 8643, 2000, true},
      {"127.0.0.1", 8643, 1000, false}, {"127.0.0.1", 8644, 2000, false},
      {"127.0.0.1", 8645, 2000, true},  {"::1", 8645, 2000, true},
      {"::1", 8646, 1000, true},        {"::1", 8646, 2000, false},
      {"127.0.0.1", 8647, 2000, true},  {"::ffff:127.0.0.1", 8642, 1000, true},
      {"127.0.0.1", 9999, 1000, false}, {"not an address", 8642, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mIp) + " port " + std::to_string(c.mPort) + " user " + std::to_string(c.mUser));
    EXPECT_EQ(ListenersInTablesBelongTo(tcp, tcp6, c.mIp, c.mPort, c.mUser), c.mOwn);
  }
  // Two listeners take the connection (one through the wildcard of IPv6): both must be the user's.
  const std::string both = tcp6 +
                           "   3: 00000000000000000000000000000000:21C2 "
                           "00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000  "
                           "2000 0 7 1\n";
  EXPECT_FALSE(ListenersInTablesBelongTo(tcp, both, "127.0.0.1", 8642, 1000));
  // The tables of this machine: a listener of this process is its user's.
  ScriptedServer own([](ScriptedServer&, int, const std::string&) {});
  EXPECT_TRUE(LoopbackListenerBelongsTo("127.0.0.1", own.Port(), ::geteuid()));
  EXPECT_FALSE(LoopbackListenerBelongsTo("127.0.0.1", own.Port(), ::geteuid() + 1));
}
