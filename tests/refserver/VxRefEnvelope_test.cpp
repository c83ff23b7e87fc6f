// The envelope of the reference server: signed answers that the client accepts, the settings of the
// two protocol texts, envelopes that cannot be read, unknown endpoints and methods, oversized bodies,
// data that is no dictionary, the unsigned downloads, and state that outlives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "VxLog.h"
#include "VxRefDatabase.h"
#include "VxRefServerKit.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

// Runs reference servers, in this process or as one of their own, and talks to them through the
// real client, VxServerLink, or through raw HTTP requests where the client could not send what is
// tested. Tests build their own servers on scratch data. What a request did is judged by the
// reply, by the rows it left in the database and by the captured log. The log writer is shared by
// the whole process: this environment quiets it before the first test, and LogCapture takes it
// over for one scope and then quiets it again.
class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override { ResetLogSeams(); }
};
// Registered while the statics are set up, so before any test runs. GoogleTest owns the
// environment and deletes it, so nothing here may.
[[maybe_unused]] auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// Rows of a table of the server's database (read while the server runs).
std::int64_t CountRows(const std::string& aDataFolder, const std::string& aTable) {
  // A table name cannot be a bound parameter, so it is pasted into the statement: pass fixed
  // names, as the tests do.
  return VxRefQueryNumber(aDataFolder, "SELECT COUNT(*) FROM " + aTable);
}

// Reduces an answer to one number, whether the server gave it or the client made it up: 0 for
// success, VX_SERVER_NO_CONNECTION when no server was reached.
std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// Collects the log text from construction to destruction. There is one writer, so a second capture
// would take the lines from the first; keep one alive at a time.
class LogCapture {
 public:
  LogCapture() {
    // The writer keeps a pointer to this object. It is called from the server's threads while the
    // test waits for a reply, hence the lock.
    SetLogConsoleWriter([this](std::string_view aLine) {
      std::lock_guard lock(mLock);
      mText += aLine;
    });
  }
  // Replaces the writer before the lock and the text are destroyed. Captures are declared after
  // their server, so that server is still running here and may log once more.
  ~LogCapture() { VxRefQuietLog(); }
  // Returns a copy made under the lock, so the caller can search it while further lines arrive.
  std::string Text() {
    std::lock_guard lock(mLock);
    return mText;
  }

 private:
  std::mutex mLock;
  std::string mText;
};

}  // namespace

TEST(RefServerEnvelope, SignedAnswersPassTheClientsCheck) {
  VxRefTestServer server;
  VxServerLink link(server.ClientConfig());
  // A GET and a POST: both answers pass the client's checks (else it would answer {"error": 10000}).
  const VxJson free = link.CheckNameAvailable("nobody_here");
  // The whole answer is compared, so an additional field would fail the test as well as a wrong
  // one.
  EXPECT_EQ(free, ParseJsonText(R"({"status": 0, "available": true})"));
  const VxJson news = link.FetchArticles(0, "EN");
  // The articles come as a string that holds JSON, not as a JSON array.
  EXPECT_EQ(news, ParseJsonText(R"({"status": 0, "articles": "[]"})"));
  // The raw string leaves the escape to the JSON parser, so the event carries a two-byte UTF-8
  // letter, spaces and quotes through encoding and signing.
  EXPECT_EQ(
      StatusOf(link.SendAppEvent(ParseJsonText(R"({"type": "app_error", "code": 71182109, "text": "\u00e9 'q'"})"))),
      0);
  // Status 0 says that the event was accepted; the row shows that it was stored.
  EXPECT_EQ(CountRows(server.DataFolder(), "app_events"), 1);
}

// The two texts fail on opposite sides. With another signing text the server refuses the request
// (403); with another check text the server answers and the client rejects that answer (10000).
TEST(RefServerEnvelope, ProtocolTextsAreSettingsThatMustAgree) {
  VxRefTestServer server;
  LogCapture log;

  VxServerLinkConfig otherSigning = server.ClientConfig();
  otherSigning.mSigningText = "another-signing-text";
  VxServerLink wrongSigner(otherSigning);
  EXPECT_EQ(wrongSigner.SendAppEvent(ParseJsonText(R"({"type": "secret-event-text"})")),
            ParseJsonText(R"({"error": 403})"));
  EXPECT_EQ(wrongSigner.CheckNameAvailable("abc"), ParseJsonText(R"({"error": 403})"));
  EXPECT_EQ(CountRows(server.DataFolder(), "app_events"), 0);
  // Refusals are logged by endpoint, without the request's fields or the texts.
  const std::string text = log.Text();
  EXPECT_NE(text.find("Refused POST /api/app/event: the request signature does not check (403)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Refused GET /api/users/availability: the request signature does not check (403)"),
            std::string::npos);
  EXPECT_EQ(text.find("secret-event-text"), std::string::npos);
  EXPECT_EQ(text.find(kRefSigningText), std::string::npos);

  VxServerLinkConfig otherCheck = server.ClientConfig();
  // The signing text stays right, so the requests get past the server and the error can come only
  // from the client's check of the answer.
  otherCheck.mCheckText = "AnotherCheck";
  VxServerLink wrongChecker(otherCheck);
  EXPECT_EQ(wrongChecker.CheckNameAvailable("abc"), ParseJsonText(R"({"error": 10000})"));
  EXPECT_EQ(wrongChecker.RequestTracks(VxJson::array()), ParseJsonText(R"({"error": 10000})"));
}

TEST(RefServerEnvelope, DefaultTextsOfServerAndClientAgree) {
  VxRefScratch data;
  // Neither this configuration nor the client's below sets a signing or check text, so changing
  // the built-in default of one side alone breaks this test.
  VxRefServerConfig config;
  config.mDataFolder = data.Path();
  VxRefServer server(config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  VxServerLinkConfig client;
  client.mBaseAddress = server.BaseAddress();
  VxServerLink link(client);
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("abc")), 0);
  EXPECT_EQ(StatusOf(link.SendAppEvent(VxJson::object())), 0);
}

// The rows start from one good signed form and spoil one thing at a time. 400 stands for a request
// that cannot be taken apart, 403 for a signature that does not check, 404 for an unknown endpoint
// and 405 for a wrong method.
TEST(RefServerEnvelope, EnvelopesThatCannotBeReadGetHttpErrors) {
  VxRefTestServer server;
  const int port = server.Port();
  std::string request;
  // Gives back the whole form and, through the last argument, the request text alone, which the
  // rows below combine with other data. Its data is "{}", written as %7B%7D in those rows.
  const std::string goodForm = VxRefSignedForm("{}", kRefSigningText, &request);
  const std::string goodRequest = request;
  // The request text is a nonce of 16 characters followed directly by the signature.
  const std::string nonce = goodRequest.substr(0, 16);
  std::string repeatedNonce = goodRequest;
  // The characters of a nonce must all differ: one that begins "ab" now begins "aa", with its
  // length unchanged.
  repeatedNonce[1] = repeatedNonce[0];
  std::string upperSignature = goodRequest;
  // Starts behind the nonce, so just the signature changes case.
  for (std::size_t i = 16; i < upperSignature.size(); ++i)
    upperSignature[i] = static_cast<char>(std::toupper(upperSignature[i]));

  struct Case {
    const char* name;
    std::string method;
    std::string path;
    std::string body;
    // Content type of the body, used for POST rows alone.
    std::string type;
    int status;
  };
  const std::string form = "application/x-www-form-urlencoded";
  // Rows for 404 and 405 carry a good signature where they have a request text, so it is the path
  // or the method that is refused. In the malformed escape "%7&" a second hexadecimal digit is
  // wanting; "%G1" has a first one that is none.
  const Case cases[] = {
      {"empty form", "POST", "/api/app/event", "", form, 400},
      {"no request field", "POST", "/api/app/event", "data=%7B%7D", form, 400},
      {"no data field", "POST", "/api/app/event", "request=" + goodRequest, form, 400},
      {"repeated data field", "POST", "/api/app/event", goodForm + "&data=%7B%7D", form, 400},
      {"malformed escape", "POST", "/api/app/event", "data=%7B%7&request=" + goodRequest, form, 400},
      {"not a form", "POST", "/api/app/event", goodForm, "text/plain", 400},
      {"short request text", "POST", "/api/app/event", "data=%7B%7D&request=abc", form, 403},
      {"nonce with a repeated character", "POST", "/api/app/event", "data=%7B%7D&request=" + repeatedNonce, form, 403},
      {"signature in upper case", "POST", "/api/app/event", "data=%7B%7D&request=" + upperSignature, form, 403},
      {"signature of other data", "POST", "/api/app/event", "data=%7B%22a%22%3A1%7D&request=" + goodRequest, form, 403},
      {"GET without request text", "GET", "/api/users/availability", "", "", 400},
      {"GET with a bad signature", "GET", "/api/users/availability/1/" + nonce + "0000000000000000", "", "", 403},
      {"GET with a malformed escape", "GET", "/api/users/availability/%G1/" + goodRequest, "", "", 400},
      {"unknown endpoint", "POST", "/api/users/loginx", goodForm, form, 404},
      {"unknown area", "GET", "/api/nothing/here/" + goodRequest, "", "", 404},
      {"GET of a POST endpoint", "GET", "/api/users/login/1/" + goodRequest, "", "", 405},
      {"POST to a GET endpoint", "POST", "/api/users/availability", goodForm, form, 405},
      {"PUT", "PUT", "/api/app/event", "", "", 405},
      {"HEAD of an endpoint", "HEAD", "/api/users/logout/1/" + goodRequest, "", "", 405},
      {"DELETE of a file", "DELETE", "/articles/x.jpg", "", "", 405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VxRefRawReply reply;
    if (c.method == "POST") {
      reply = VxRefRawPost(port, c.path, c.body, c.type);
    } else if (c.method == "GET") {
      reply = VxRefRawGet(port, c.path);
    } else {
      reply = VxRefRawRequest(port, c.method, c.path);
    }
    EXPECT_EQ(reply.mStatus, c.status) << reply.mBody;
  }
  // Many rows were sent to the event endpoint; none of them may have stored anything.
  EXPECT_EQ(CountRows(server.DataFolder(), "app_events"), 0);
  // The same server still answers.
  EXPECT_EQ(VxRefRawPost(port, "/api/app/event", goodForm).mStatus, 200);
  EXPECT_EQ(CountRows(server.DataFolder(), "app_events"), 1);
}

// A path that names no endpoint is logged up to its first segment that may be a secret: a session
// token (64 hexadecimal characters) whole or split over segments of any length (its hexadecimal
// characters are counted in a row across "/"), or any long or unusual segment. The areas of the
// endpoints and of the public folder are kept, and count for nothing: a token under the song files
// is cut as one under /api/ is.
TEST(RefServerEnvelope, UnknownPathsAreLoggedUpToTheirFirstSegmentThatMayBeASecret) {
  VxRefTestServer server;
  // 32 hexadecimal characters; two halves make the 64 of a session token.
  const std::string half = "0123456789abcdef0123456789abcdef";
  struct Case {
    std::string mPath;
    // The path as the log must show it, with "..." in place of the first suspicious segment and
    // all that follows.
    std::string mLogged;
    bool mFile = false;  // a POST to the public folder's files (refused 405), else a GET of /api/ (404)
  };
  // Two rows show the sum over segments. In "deadbeef/123456/song.mid" 8 + 6 and the "d" of "mid"
  // make 15, so it is logged whole. In "deadbeef/1234567/song_2.mid" 8 + 7 make 15 already, and
  // the "2" and "d" lead to 17, so the last segment is cut. The row of 33 "x" has no hexadecimal
  // character and is cut for its length.
  std::vector<Case> cases = {
      {"/api/no/such/endpoint", "/api/no/such/endpoint"},
      {"/api/x/" + half + half, "/api/x/..."},
      {"/api/x/" + half + "/" + half, "/api/x/..."},
      {"/api/x/" + half.substr(0, 16) + "/" + half.substr(16, 16) + "/end", "/api/x/..."},
      {"/api/x/0123456789ABCDEF/tail", "/api/x/..."},
      {"/api/x/bit-0123456789abcdef-of-it", "/api/x/..."},
      // 15 hexadecimal characters, then a word: logged whole, unless a character of the word joins them
      // to one more ("/t" + "a").
      {"/api/x/0123456789abcde/tool", "/api/x/0123456789abcde/tool"},
      {"/api/x/0123456789abcde/tail", "/api/x/..."},
      {"/api/x/0123456789abcde/end", "/api/x/..."},
      {"/api/x/name-cafe/babe1234567/end", "/api/x/..."},
      // Up to 15 hexadecimal characters in all after the known prefix, whatever lies between them.
      {"/api/community/deadbeef/123456/song.mid", "/api/community/deadbeef/123456/song.mid"},
      {"/api/community/deadbeef/1234567/song_2.mid", "/api/community/deadbeef/1234567/..."},
      {"/api/x/" + std::string(33, 'x'), "/api/x/..."},
      // Pieces joined by more than one character: no more than 15 hexadecimal characters in all.
      {"/api/x/b915d90276fd589../cc76ed0c9e73946../a40f1e8d2b7c5a3../end", "/api/x/b915d90276fd589../..."},
      {"/api/x/b915d90276fd589ggg/cc76ed0c9e73946ggg/end", "/api/x/b915d90276fd589ggg/..."},
      {"/api/x/one%20two/end", "/api/x/..."},
      // The song files' area and a name the program sends are logged whole; a token after the segment
      // of a name's last character is not.
      {"/community/discoveries/1/discovery_1", "/community/discoveries/1/discovery_1", true},
      {"/community/discoveries/a/b0b8cfc5//6d1e8f2a//93c04b7e//a1d2c3e4/", "/community/discoveries/...", true},
  };
  // A token cut into pieces, each piece followed by a joiner (none: the pieces alone), so many pieces to
  // a segment (0: all in one), in either case (the joiners too), under any path: nothing of it is logged.
  struct Shape {
    std::size_t mPieceLength;
    // Put after each piece, the last one too. With "/" and one piece to a segment the path gets
    // empty segments: "/b915d902//76fd589c//" and so on.
    std::string mJoiner;
    std::size_t mPiecesPerSegment;
  };
  // Pieces of 15 are the longest that a count within one segment would let through, so they are
  // caught only by counting on across the joints.
  std::vector<Shape> shapes = {{8, "", 1}, {12, "", 1}, {15, "", 1}, {8, "/", 1}};
  // Five joiners, two lengths and three groupings add 30 shapes to the 4 above. With two cases of
  // letters and seven areas, the 34 shapes make 476 paths.
  for (const std::string joiner : {".", "-", "_", "g", "x"}) {
    for (const std::size_t length : {8, 15}) {
      for (const std::size_t perSegment : {1, 2, 0}) shapes.push_back({length, joiner, perSegment});
    }
  }
  const auto upperCase = [](std::string aText) {
    std::transform(aText.begin(), aText.end(), aText.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    return aText;
  };
  const std::string token = "b915d90276fd589cc76ed0c9e73946a40f1e8d2b7c5a3960e4f1d8b2c7a59e31";
  for (const Shape& shape : shapes) {
    std::string path;
    // The last piece may be shorter, as substr stops at the end: 64 characters in pieces of 15
    // give four whole pieces and one of 4.
    for (std::size_t at = 0, piece = 0; at < token.size(); at += shape.mPieceLength, ++piece) {
      // Opens a segment at the first piece and then after every mPiecesPerSegment pieces: for 2,
      // at pieces 0, 2 and 4. The test for 0 must come before the remainder, which would otherwise
      // divide by zero.
      if (piece == 0 || (shape.mPiecesPerSegment > 0 && piece % shape.mPiecesPerSegment == 0)) path += "/";
      path += token.substr(at, shape.mPieceLength) + shape.mJoiner;
    }
    // Just the token part changes case; the areas are put in front afterwards and stay as the
    // server knows them.
    for (const std::string& cased : {path, upperCase(path)}) {
      for (const std::string area : {"/api/x", "/api/community"}) cases.push_back({area + cased, area + "/..."});
      for (const std::string area :
           {"/community/discoveries", "/community/remixes", "/articles", "/update/manifest", "/update/files"}) {
        cases.push_back({area + cased, area + "/...", true});
      }
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mPath);
    // A new capture for each path, so that a line logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    if (c.mFile) {
      EXPECT_EQ(VxRefRawPost(server.Port(), c.mPath, "x").mStatus, 405);
      // The expected text runs from the method to the line's end, so any rest of the path after
      // "..." would break the match. The line must be logged before the reply reaches the test.
      EXPECT_NE(log.Text().find("Refused POST " + c.mLogged + ": only GET reaches the files (405)\n"),
                std::string::npos)
          << log.Text();
      continue;
    }
    // These paths carry no valid signature and still get 404, not 403: an unknown endpoint is
    // refused before the signature counts.
    EXPECT_EQ(VxRefRawGet(server.Port(), c.mPath).mStatus, 404);
    EXPECT_NE(log.Text().find("Refused GET " + c.mLogged + ": unknown endpoint (404)\n"), std::string::npos)
        << log.Text();
  }
}

TEST(RefServerEnvelope, SignedRequestsWithUnreadableDataGetBadField) {
  VxRefTestServer server;
  const int port = server.Port();
  // Balanced brackets, 100000 deep: a parser that calls itself for each level could exhaust the
  // stack instead of reporting an error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Besides broken JSON there are a list and a string, which are valid JSON but no dictionaries,
  // and invalid UTF-8: 0xC3 opens a two-byte character and 0x28 cannot continue it.
  for (const std::string& data : {std::string("not json"), std::string("[1, 2]"), std::string("\"text\""),
                                  std::string("{\"a\": 1"), deep, std::string("{\"a\": \"\xC3\x28\"}")}) {
    // Cut to 20 characters, as the deep text would put 200000 into a failure message.
    SCOPED_TRACE(data.substr(0, 20));
    std::string request;
    // The signature covers the bad data and is right, so the refusal comes as a signed answer with
    // HTTP 200 and a status, not as an HTTP error.
    const VxRefRawReply reply = VxRefRawPost(port, "/api/app/event", VxRefSignedForm(data, kRefSigningText, &request));
    ASSERT_EQ(reply.mStatus, 200);
    // The answer is checked against the request text it belongs to; the flag is false for a POST
    // and true for the GETs below.
    const VxJson answer = VxRefCheckedData(reply.mBody, false, request);
    EXPECT_EQ(answer["status"], VX_REF_BAD_FIELD);
    EXPECT_EQ(answer["message"], "the field \"data\" is no JSON dictionary");
  }
  // A GET with another number of items than its endpoint takes: signed, refused as a bad field.
  std::string request;
  const VxRefRawReply reply =
      VxRefRawGet(port, VxRefSignedGetPath("/api/users/availability", {"1", "2"}, kRefSigningText, &request));
  ASSERT_EQ(reply.mStatus, 200);
  EXPECT_EQ(VxRefCheckedData(reply.mBody, true, request)["status"], VX_REF_BAD_FIELD);
  // A path item that is no whole number.
  const VxRefRawReply words =
      VxRefRawGet(port, VxRefSignedGetPath("/api/users/availability", {"12a"}, kRefSigningText, &request));
  // The second signing has overwritten the request text, so this check must follow it and the
  // first answer's check must come before it.
  EXPECT_EQ(VxRefCheckedData(words.mBody, true, request)["status"], VX_REF_BAD_FIELD);
  EXPECT_EQ(CountRows(server.DataFolder(), "app_events"), 0);
}

TEST(RefServerEnvelope, OversizedBodiesAreRefusedAndTheServerGoesOn) {
  VxRefScratch data;
  VxRefServerConfig config = VxRefTestConfig(data.Path());
  // 65536 bytes. The refused event has 102400 letters in its text, the accepted one 20480, which
  // leaves room for the form's encoding and signature.
  config.mMaxBody = 64 * 1024;
  config.mEventMaxBytes = 64 * 1024;  // the body limit is what is tested here
  VxRefServer server(config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  LogCapture log;
  const std::string big = "{\"text\": \"" + std::string(100 * 1024, 'x') + "\"}";
  const VxRefRawReply reply = VxRefRawPost(server.Port(), "/api/app/event", VxRefSignedForm(big));
  EXPECT_EQ(reply.mStatus, 413);
  EXPECT_NE(log.Text().find("the body is above the limit (413)"), std::string::npos);
  EXPECT_EQ(CountRows(data.Path(), "app_events"), 0);
  // Just below the limit is served.
  const std::string small = "{\"text\": \"" + std::string(20 * 1024, 'x') + "\"}";
  EXPECT_EQ(VxRefRawPost(server.Port(), "/api/app/event", VxRefSignedForm(small)).mStatus, 200);
  EXPECT_EQ(CountRows(data.Path(), "app_events"), 1);
}

TEST(RefServerEnvelope, UnsignedDownloadsServeOnlyThePublicFolder) {
  VxRefTestServer server;
  const fs::path pub = server.Server().PublicFolder();
  fs::create_directories(pub / "articles");
  fs::create_directories(pub / "update" / "manifest");
  fs::create_directories(pub / "community" / "discoveries" / "7");
  // The 17 bytes over 3 MiB make the last block of a transfer a partial one.
  std::string picture(3 * 1024 * 1024 + 17, '\0');
  // The pattern repeats after 251 bytes, a prime, so a block of a power of two that is lost or put
  // in the wrong place changes the content.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 131) % 251);
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is served. The space in the name has to survive the escaping of the address.
  std::ofstream(pub / "articles" / "pic 1.jpg", std::ios::binary) << picture;
  std::ofstream(pub / "update" / "manifest" / "vx_manifest_linux_2.json") << R"({"build": 3, "files": []})";
  std::ofstream(pub / "community" / "discoveries" / "7" / "song_17") << "song bytes";
  std::ofstream(pub / ".hidden") << "hidden";
  std::ofstream(fs::path(server.DataFolder()) / "outside.txt") << "outside";
  // The link lies inside the public folder, but its target does not.
  fs::create_symlink(fs::path(server.DataFolder()) / "outside.txt", pub / "link.txt");

  VxServerLink link(server.ClientConfig());
  VxRefScratch into;
  EXPECT_EQ(link.DownloadFile("articles/pic 1.jpg", into.Path()), 0);
  std::ifstream in(fs::path(into.Path()) / "pic 1.jpg", std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compared outside EXPECT_EQ, so that a failure prints the size and not megabytes of bytes.
  EXPECT_TRUE(got == picture) << got.size();
  EXPECT_EQ(link.DownloadFile("articles/missing.jpg", into.Path()), VX_DOWNLOAD_FILE_STATUS);
  EXPECT_EQ(link.DownloadUpdateManifest(2), std::make_pair(0, ParseJsonText(R"({"build": 3, "files": []})")));
  EXPECT_EQ(link.DownloadUpdateManifest(9).first, VX_DOWNLOAD_MANIFEST_STATUS);
  // The client asks by name alone; the folder "7" made above is the last character of "song_17".
  const auto song = link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "song_17");
  ASSERT_EQ(song.mCode, 0);
  EXPECT_EQ(std::string(song.mBytes->begin(), song.mBytes->end()), "song bytes");

  // Ways out of the folder, plain and escaped, then a hidden file, a link, folders, and a name
  // with a zero byte: "pic%001.jpg" decodes to "pic", the zero byte and "1.jpg". All get the same
  // 404, whether or not something lies there.
  for (const std::string path :
       {"/../tuvora_server.sqlite", "/%2e%2e/tuvora_server.sqlite", "/articles/..%2F..%2Foutside.txt", "/.hidden",
        "/link.txt", "/articles", "/", "/articles/pic%001.jpg", "/tuvora_server.sqlite"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(VxRefRawGet(server.Port(), path).mStatus, 404);
  }
}

TEST(RefServerEnvelope, StateOutlivesARestart) {
  VxRefScratch data;
  VxRefServerConfig config;
  config.mDataFolder = data.Path();
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mHashRounds = 1000;
  std::string error;
  {
    VxRefServer server(config);
    ASSERT_TRUE(server.Start(error)) << error;
    VxServerLinkConfig client;
    client.mBaseAddress = server.BaseAddress();
    client.mSigningText = kRefSigningText;
    client.mCheckText = kRefCheckText;
    VxServerLink link(client);
    ASSERT_EQ(VxRefRegisterAndSignIn(link, server.MailDropFolder(), "keeper", "keeper@example.org", "pw-keep"), 0);
    server.Stop();
    server.Stop();  // twice is harmless
    EXPECT_FALSE(server.IsRunning());
  }
  VxRefServer again(config);
  ASSERT_TRUE(again.Start(error)) << error;
  VxServerLinkConfig client;
  // The address is asked of the new server, as the old one's port need not be used again.
  client.mBaseAddress = again.BaseAddress();
  client.mSigningText = kRefSigningText;
  client.mCheckText = kRefCheckText;
  VxServerLink link(client);
  // The new link has no session, so the password has to check against the account read back from
  // the data folder.
  EXPECT_EQ(StatusOf(link.LogIn(UserIdOfName("keeper"), "pw-keep")), 0);
  EXPECT_EQ(link.CheckNameAvailable("keeper")["available"], false);
}

TEST(RefServerEnvelope, StartFailuresAreReported) {
  VxRefTestServer running;
  VxRefScratch data;
  VxRefServerConfig config;
  config.mDataFolder = data.Path();
  config.mPort = running.Port();  // taken
  VxRefServer second(config);
  std::string error;
  EXPECT_FALSE(second.Start(error));
  EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;

  VxRefServerConfig noFolder;
  VxRefServer third(noFolder);
  // The error still holds the text of the failure before, so just the result is checked here.
  EXPECT_FALSE(third.Start(error));

  // A database of a newer schema is refused, not damaged.
  VxRefScratch newer;
  {
    sqlite3* db = nullptr;
    // Opening creates the database file under the name the server looks for. It is closed again
    // below, before the server gets to it.
    ASSERT_EQ(sqlite3_open((fs::path(newer.Path()) / VX_REF_DATABASE_FILE).c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  VxRefServerConfig newerConfig;
  newerConfig.mDataFolder = newer.Path();
  VxRefServer fourth(newerConfig);
  EXPECT_FALSE(fourth.Start(error));
  EXPECT_NE(error.find("newer server"), std::string::npos) << error;

  // A read replica is one of PostgreSQL, for a database of PostgreSQL: not beside an SQLite file.
  VxRefScratch file;
  VxRefServerConfig replicaOfFile;
  replicaOfFile.mDataFolder = file.Path();
  replicaOfFile.mReadReplica = "postgresql://127.0.0.1:1/replica";
  VxRefServer fifth(replicaOfFile);
  EXPECT_FALSE(fifth.Start(error));
  // The exact text shows that the combination of settings was refused, not that a connection to
  // the replica failed.
  EXPECT_EQ(error, "a read replica needs a PostgreSQL database");
}

TEST(RefServerEnvelope, ProgramStartsOnAFreePortAndStopsOnSigterm) {
  VxRefScratch data;
  VxRefServerProcess process(data.Path());
  ASSERT_TRUE(process.Started()) << process.Output();
  VxServerLink link(process.ClientConfig());
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("abc")), 0);
  // Stop gives the exit code of the program: 0 means that it ended in order on the signal.
  EXPECT_EQ(process.Stop(), 0) << process.Output();
  EXPECT_NE(process.Output().find("stopped"), std::string::npos);
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("abc")), VX_SERVER_NO_CONNECTION);
  // Accounts and mailed codes are readable by the server's user only.
  const auto others = fs::perms::group_all | fs::perms::others_all;
  // With PostgreSQL the accounts are in no file of the data folder; the folder of mailed codes is
  // there in both setups and is checked below.
  if (!VxRefTestsOnPostgres()) {
    EXPECT_EQ(fs::status(fs::path(data.Path()) / VX_REF_DATABASE_FILE).permissions() & others, fs::perms::none);
  }
  EXPECT_EQ(fs::status(fs::path(data.Path()) / VX_REF_MAILDROP_DIR).permissions() & others, fs::perms::none);
}

TEST(RefServerEnvelope, HttpsWithACertificateAndKey) {
  VxRefScratch data;
  const std::string cert = data.Path() + "/cert.pem";
  const std::string key = data.Path() + "/key.pem";
  // Needs the openssl program. The certificate signs itself and names localhost as its alternative
  // name, which the client compares with the host of the address.
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=localhost "
      "-addext subjectAltName=DNS:localhost -keyout '" +
      key + "' -out '" + cert + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  VxRefServerConfig config;
  // This folder does not exist yet, so Start has to create it.
  config.mDataFolder = data.Path() + "/data";
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mCertFile = cert;
  config.mKeyFile = key;
  VxRefServer server(config);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  EXPECT_EQ(server.BaseAddress().rfind("https://", 0), 0u);

  VxServerLinkConfig client;
  // Built with "localhost" and not taken from BaseAddress, since the host must be the name in the
  // certificate.
  client.mBaseAddress = "https://localhost:" + std::to_string(server.Port());
  client.mSigningText = kRefSigningText;
  client.mCheckText = kRefCheckText;
  // A self-signed certificate is its own authority, so the same file serves both sides.
  client.mCaFile = cert;
  VxServerLink link(client);
  EXPECT_EQ(StatusOf(link.CheckNameAvailable("abc")), 0);
  // Without the certificate's authority the client refuses the connection.
  client.mCaFile = data.Path() + "/key.pem";
  VxServerLink untrusting(client);
  EXPECT_EQ(StatusOf(untrusting.CheckNameAvailable("abc")), VX_SERVER_NO_CONNECTION);

  VxRefServerConfig half = config;
  half.mDataFolder = data.Path() + "/other";
  // A certificate without its key must make Start fail, not fall back to plain HTTP.
  half.mKeyFile.clear();
  VxRefServer broken(half);
  EXPECT_FALSE(broken.Start(error));
}
