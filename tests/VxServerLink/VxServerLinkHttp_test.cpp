// The client against a loopback server: request fields of every endpoint, answer checks, failures of
// the exchange, the unsigned downloads, one request at a time, and what reaches the log.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>

#include <openssl/evp.h>

#include "VxLog.h"
#include "VxServerLink.h"
#include "VxServerTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Installs a writer that drops each console line. Tests that capture the log call it again at the
// end, because their own writer refers to local variables that die with the test.
void QuietConsole() {
  SetLogConsoleWriter([](std::string_view) {});
}

// The request lines of every test would flood the test output.
class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { QuietConsole(); }
  // Puts the log hooks back after the last test, so no writer from this program stays installed
  // while static objects are destroyed.
  void TearDown() override { ResetLogSeams(); }
};
// The registration runs during static initialisation, so SetUp takes effect before the first test.
// GoogleTest takes ownership of the object, so it is not deleted here, and the pointer exists only
// for the side effect of its initialiser.
[[maybe_unused]] auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// Works out SHA-256 directly with OpenSSL as 64 lower-case hex digits, so the expected signatures
// do not come from the client under test. Callers keep the first 16 digits.
std::string Sha256Hex(const std::string& aText) {
  unsigned char digest[32];
  unsigned int size = 0;
  EVP_Digest(aText.data(), aText.size(), digest, &size, EVP_sha256(), nullptr);
  std::string hex;
  // Two hex digits and the terminating zero that snprintf writes.
  char buf[3];
  for (unsigned i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    hex += buf;
  }
  return hex;
}

// Reads in binary mode, so zero bytes and line ends arrive unchanged. A file that cannot be opened
// gives an empty text, which then fails the caller's comparison.
std::string ReadFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Uses the steady clock, so a change of the system time during a test cannot shorten or stretch
// the measured duration.
double SecondsSince(std::chrono::steady_clock::time_point aStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

// GoogleTest builds a new fixture for each test, so each starts with an empty request record and a
// client that has not logged in.
class ServerLinkTest : public ::testing::Test {
 protected:
  // The server outlives the client (members are destroyed in reverse order).
  TestServer server;
  // Initialised from server.Base(), so the server has to be declared above it.
  VxServerLink link{ConfigFor(server.Base())};

  // Logs in as "abc" (88385) with the token "T0k3n" and sets the installation id.
  void LogIn() {
    // Scripted answer: only the log-in endpoint hands out a token, and "path" repeats the endpoint
    // that was called.
    server.SetAnswer([](const RecordedRequest& r) {
      VxJson d = VxJson::object();
      d["status"] = 0;
      if (r.mEndpoint == "/api/users/login") d["token"] = "T0k3n";
      d["path"] = r.mEndpoint;
      return d;
    });
    // Set before the log-in because the log-in request already carries the installation id as
    // "serial".
    link.SetInstallationId("SERIAL-1234");
    ASSERT_EQ(VxServerLink::ResultCode(link.LogIn(88385, "pw")), 0);
    // Drops the scripted answer and the recorded log-in, so a test that counts requests sees only
    // its own.
    server.SetAnswer(nullptr);
    server.ClearRequests();
  }
};

// A complete upload report. The upload sends its fields in a fixed order, the edit sends a part of
// them, and a test that needs a bad report erases or replaces one field.
VxJson UploadReport() {
  VxJson r = VxJson::object();
  r["type"] = 1;
  r["song_id"] = "17";
  r["listed"] = 1;
  r["origin"] = 0;
  r["origin_id"] = 0;
  r["artist"] = "A";
  r["title"] = "T";
  r["cover"] = "c";
  r["description"] = "d";
  r["genre"] = 5;
  r["remix_level"] = 0;
  // A key the client does not know. It must be absent from the "data" text of both the upload and
  // the edit.
  r["extra"] = "not sent";
  // Holds a zero byte and 0xFF, so a path that treated the bytes as zero-terminated or as UTF-8
  // text would cut or change them.
  r["blob"] = VxJson::binary({0x01, 0x00, 0xFF, 0x7A});
  return r;
}

}  // namespace

// Runs a table of calls against one logged-in client and compares what the server recorded with
// the exact expected text. The comparison is by text, so a changed field order, spacing or escape
// fails as surely as a wrong value.
TEST_F(ServerLinkTest, EveryEndpointSendsItsFieldsInOrder) {
  // The rows share this one session. The "login" row gets an answer without a token and the
  // "logout" row ends the session on the server, yet later rows still expect "T0k3n": neither call
  // clears the token the client holds.
  LogIn();
  // One row per call. A POST row fills "data" and leaves the items empty, a GET row does the
  // reverse, and "file" defaults to empty so that only the upload row has to name it.
  struct Case {
    const char* name;
    std::function<VxJson(VxServerLink&)> call;
    const char* method;
    const char* endpoint;
    std::string data;                // POST: the exact "data" text
    std::vector<std::string> items;  // GET: the path items
    std::string file = {};           // upload: the file part
  };
  const Case cases[] = {
      {"event",
       [](auto& l) {
         // The client appends "user" and "serial" after the caller's own fields. In the next row
         // the event already holds both: the serial is overwritten where it stands, while the
         // caller's user 5 is kept.
         return l.SendAppEvent(
             ParseJsonText(R"({"type": "app_error", "code": 71182109, "text": "Fragment not found!"})"));
       },
       "POST",
       "/api/app/event",
       R"({"type": "app_error", "code": 71182109, "text": "Fragment not found!", "user": 88385, "serial": "SERIAL-1234"})",
       {}},
      {"event with user and serial",
       [](auto& l) { return l.SendAppEvent(ParseJsonText(R"({"serial": "old", "user": 5, "type": "t"})")); },
       "POST",
       "/api/app/event",
       R"({"serial": "SERIAL-1234", "user": 5, "type": "t"})",
       {}},
      {"login",
       [](auto& l) { return l.LogIn(88385, "p\u00e4 ss"); },
       "POST",
       "/api/users/login",
       R"({"user": 88385, "password": "p\u00e4 ss", "serial": "SERIAL-1234", "version_build": 2})",
       {}},
      {"logout",
       [](auto& l) {
         // The log-out gives back no answer, so the row returns an empty object to fit the common
         // signature, and the answer comparison below leaves this row out. Its path holds the user
         // id but no token.
         l.LogOut();
         return VxJson::object();
       },
       "GET",
       "/api/users/logout",
       "",
       {"88385"}},
      {"register",
       [](auto& l) { return l.RegisterAccount("abc", "pw", "a@b.c", "123456", "Abc", "bio", "avatar"); },
       "POST",
       "/api/users/register",
       R"({"username": "abc", "password": "pw", "id": 88385, "email": "a@b.c", "verify_code": "123456", "display_name": "Abc", "bio": "bio", "avatar": "avatar", "serial": "SERIAL-1234"})",
       {}},
      {"articles", [](auto& l) { return l.FetchArticles(0, "EN"); }, "GET", "/api/services/articles", "", {"0", "EN"}},
      {"profile", [](auto& l) { return l.FetchProfile(7); }, "GET", "/api/users/profile", "", {"7", "T0k3n"}},
      {"profile change",
       [](auto& l) { return l.UploadProfile(42, "Name", "Bio"); },
       "POST",
       "/api/users/profile",
       R"({"user_id": 42, "display_name": "Name", "bio": "Bio", "token": "T0k3n"})",
       {}},
      {"challenge",
       [](auto& l) { return l.SetSecurityQuestion("q?", "a!"); },
       "POST",
       "/api/users/challenge",
       R"({"user_id": 88385, "question": "q?", "answer": "a!", "token": "T0k3n"})",
       {}},
      {"availability",
       [](auto& l) { return l.CheckNameAvailable("abc"); },
       "GET",
       "/api/users/availability",
       "",
       {"88385"}},
      {"verify e-mail",
       [](auto& l) { return l.RequestEmailVerification("abc", "a@b.c"); },
       "POST",
       "/api/users/verify_email",
       R"({"username": "abc", "user_id": 88385, "email_address": "a@b.c", "serial": "SERIAL-1234"})",
       {}},
      {"verify code",
       [](auto& l) { return l.CheckVerificationCode("abc", "a@b.c", "4711"); },
       "POST",
       "/api/users/verify_code",
       R"({"user_id": 88385, "email_address": "a@b.c", "serial": "SERIAL-1234", "code": "4711"})",
       {}},
      {"recover by address",
       [](auto& l) { return l.RequestRecoveryCode("", "a@b.c"); },
       "POST",
       "/api/users/verify_recover",
       R"({"user_id": 0, "email_address": "a@b.c", "serial": "SERIAL-1234"})",
       {}},
      {"recovery code",
       [](auto& l) { return l.CheckRecoveryCode("abc", "a@b.c", "4711"); },
       "POST",
       "/api/users/verify_reccode",
       R"({"user_id": 88385, "email_address": "a@b.c", "serial": "SERIAL-1234", "code": "4711"})",
       {}},
      {"password recovery",
       [](auto& l) { return l.ResetPassword("abc", "newpw", "a@b.c", "4711"); },
       "POST",
       "/api/users/pass_recover",
       R"({"user_id": 88385, "username": "abc", "email_address": "a@b.c", "serial": "SERIAL-1234", "code": "4711", "password": "newpw"})",
       {}},
      {"password change",
       [](auto& l) { return l.ChangePassword("abc", "old", "new"); },
       "POST",
       "/api/users/pass_change",
       R"({"user_id": 88385, "username": "abc", "password": "new", "old_password": "old", "token": "T0k3n"})",
       {}},
      {"e-mail change",
       [](auto& l) { return l.ChangeEmail("abc", "n@b.c", "4711"); },
       "POST",
       "/api/users/email_change",
       R"({"user_id": 88385, "email_address": "n@b.c", "code": "4711", "serial": "SERIAL-1234", "token": "T0k3n"})",
       {}},
      {"tracks",
       [](auto& l) { return l.RequestTracks(ParseJsonText(R"(["12", 3])")); },
       "POST",
       "/api/services/tracks",
       R"({"user_id": 88385, "albums": ["12", 3], "token": "T0k3n"})",
       {}},
      {"seeds, empty list",
       [](auto& l) { return l.RequestSeeds(VxJson()); },
       "POST",
       "/api/services/seeds",
       R"({"user_id": 88385, "albums": [], "token": "T0k3n"})",
       {}},
      {"validate",
       [](auto& l) { return l.RequestValidation(-5, ParseJsonText(R"({"TI1": "x", "TP1": 120.0})"), 99); },
       "POST",
       "/api/services/validate",
       R"({"user_id": 88385, "song_id": "-5", "song": {"TI1": "x", "TP1": 120.0}, "seed": 99, "token": "T0k3n"})",
       {}},
      {"render",
       [](auto& l) { return l.RequestRender(3, ParseJsonText(R"({"a": 1})"), 0, ""); },
       "POST",
       "/api/services/render",
       R"({"user_id": 88385, "song_id": "3", "format": "", "song": {"a": 1}, "checksum": 0, "token": "T0k3n"})",
       {}},
      {"midi",
       [](auto& l) { return l.RequestMidi(0, ParseJsonText(R"({"a": [1, 2]})")); },
       "POST",
       "/api/services/midi",
       R"({"user_id": 88385, "song_id": "0", "song": {"a": [1, 2]}, "token": "T0k3n"})",
       {}},
      {"compose",
       [](auto& l) {
         // The numeric song id travels as text, here 123 as "123", just as -5 becomes "-5" in the
         // validation row. The three lists go out as they are, and an empty one is sent as [] and
         // not left out.
         return l.RequestComposition(123, ParseJsonText("[[1, 2]]"), ParseJsonText("[0, 1]"), VxJson::array());
       },
       "POST",
       "/api/services/compose",
       R"({"user_id": 88385, "song_id": "123", "seeds": [[1, 2]], "structure": [0, 1], "sections": [], "token": "T0k3n"})",
       {}},
      {"fragment",
       [](auto& l) { return l.RequestPhraseNotes(ParseJsonText("[1, 2, 3]")); },
       "POST",
       "/api/services/fragment",
       R"({"user_id": 88385, "seed": [1, 2, 3], "token": "T0k3n"})",
       {}},
      {"check",
       [](auto& l) { return l.CheckCommunitySong(ParseJsonText(R"({"song_id": 17, "extra": 1})")); },
       "GET",
       "/api/community/check",
       "",
       {"88385", "17", "T0k3n"}},
      {"upload",
       [](auto& l) { return l.UploadCommunitySong(UploadReport()); },
       "POST",
       "/api/community/upload",
       R"({"user_id": 88385, "type": 1, "song_id": "17", "listed": 1, "origin": 0, "origin_id": 0, "artist": "A", "title": "T", "cover": "c", "description": "d", "genre": 5, "remix_level": 0, "token": "T0k3n"})",
       {},
       std::string("\x01\x00\xFF\x7A", 4)},
      {"edit",
       [](auto& l) {
         // The edit takes the upload's report plus an "upload_id". It sends neither "song_id",
         // "listed", "origin", "origin_id" nor "remix_level", and although the report still holds
         // the blob, no file part goes out.
         auto r = UploadReport();
         r["upload_id"] = 44;
         return l.EditCommunitySong(r);
       },
       "POST",
       "/api/community/edit",
       R"({"user_id": 88385, "type": 1, "upload_id": 44, "artist": "A", "title": "T", "cover": "c", "description": "d", "genre": 5, "token": "T0k3n"})",
       {}},
      {"list",
       [](auto& l) {
         // The logged-in id 88385 leads the path, although the query has a "userID" of its own,
         // which is 0 here. After it come listType 1, filterType 2 and genre -1, then the three
         // zeros and the token.
         return l.FetchCommunityList(ParseJsonText(
             R"({"userID": 0, "listType": 1, "filterType": 2, "genre": -1, "songType": 0, "songUploadID": 0})"));
       },
       "GET",
       "/api/community/list",
       "",
       {"88385", "1", "2", "-1", "0", "0", "0", "T0k3n"}},
      {"song information",
       [](auto& l) { return l.FetchSongInfo(2, 44); },
       "GET",
       "/api/community/songinfo",
       "",
       {"88385", "2", "44", "T0k3n"}},
      {"community event",
       [](auto& l) { return l.SendCommunityEvent(ParseJsonText(R"({"event": 1, "song_type": 2, "id": 44})")); },
       "POST",
       "/api/community/event",
       R"({"event": 1, "song_type": 2, "id": 44, "user_id": 88385, "token": "T0k3n"})",
       {}},
      {"community event with token",
       [](auto& l) { return l.SendCommunityEvent(ParseJsonText(R"({"token": "x", "event": 1})")); },
       "POST",
       "/api/community/event",
       R"({"token": "T0k3n", "event": 1, "user_id": 88385})",
       {}},
      {"activity",
       [](auto& l) { return l.FetchActivity(0); },
       "GET",
       "/api/community/activity",
       "",
       {"88385", "0", "T0k3n"}},
      {"notifications",
       [](auto& l) { return l.FetchNotifications(0); },
       "GET",
       "/api/community/notifications",
       "",
       {"88385", "0", "T0k3n"}},
      {"comment",
       [](auto& l) { return l.PostComment(1, 44, 7, "Nice \"one\""); },
       "POST",
       "/api/community/comment",
       R"({"user_id": 88385, "type": 1, "upload_id": 44, "uploader_id": 7, "comment": "Nice \"one\"", "token": "T0k3n"})",
       {}},
      {"comments",
       [](auto& l) { return l.FetchComments(1, 44); },
       "GET",
       "/api/community/comments",
       "",
       {"88385", "1", "44", "T0k3n"}},
      {"like",
       [](auto& l) { return l.SendLike(1, 44, 30, 500, 7); },
       "POST",
       "/api/community/like",
       R"({"user_id": 88385, "type": 1, "upload_id": 44, "delta_t": 30, "score": 500, "liked_user": 7, "token": "T0k3n"})",
       {}},
      {"artists",
       [](auto& l) { return l.FetchArtists(3, 0); },
       "GET",
       "/api/community/artists",
       "",
       {"88385", "3", "0", "T0k3n"}},
      {"follow",
       [](auto& l) { return l.FollowUser(7, 120); },
       "POST",
       "/api/community/follow",
       R"({"user_id": 88385, "followed_user_id": 7, "follower_score": 120, "token": "T0k3n"})",
       {}},
      {"unfollow",
       [](auto& l) { return l.UnfollowUser(7); },
       "POST",
       "/api/community/unfollow",
       R"({"user_id": 88385, "followed_user_id": 7, "token": "T0k3n"})",
       {}},
      {"notifications clear",
       [](auto& l) { return l.ClearNotifications(); },
       "POST",
       "/api/community/notifclear",
       R"({"user_id": 88385, "token": "T0k3n"})",
       {}},
  };
  // A set, because two endpoints appear in two rows each: 40 rows give 38 entries. The method is
  // part of the entry, so GET and POST on /api/users/profile count as two.
  std::set<std::string> endpoints;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the count of one below would include the requests of earlier rows.
    server.ClearRequests();
    const VxJson answer = c.call(link);
    // Kept in a local because the reference r below points into it.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& r = requests.front();
    endpoints.insert(std::string(c.method) + " " + c.endpoint);
    EXPECT_EQ(r.mMethod, c.method);
    EXPECT_EQ(r.mEndpoint, c.endpoint);
    EXPECT_TRUE(r.mSignatureOk);
    if (r.mMethod == "POST") {
      EXPECT_EQ(r.mData, c.data);
      // The request is multipart exactly when the row expects file bytes, which is the upload row
      // alone.
      EXPECT_EQ(r.mMultipart, !c.file.empty());
      EXPECT_EQ(r.mFileContent, c.file);
      if (!r.mMultipart) {
        // The url-encoded form has two fields, and the server must receive "data" before
        // "request".
        EXPECT_EQ(r.mFieldOrder, (std::vector<std::string>{"data", "request"}));
      }
    } else {
      EXPECT_EQ(r.mItems, c.items);
    }
    // The checked answer comes back as the server sent it (the logout drops it).
    if (std::string(c.name) != "logout") {
      // Builds the expected answer around the row's endpoint, for example {"status": 0, "path":
      // "/api/app/event"}. The client must neither add to nor remove from an answer that passes
      // its check.
      EXPECT_EQ(answer, ParseJsonText(std::string(R"({"status": 0, "path": ")") + c.endpoint + "\"}"));
    }
  }
  // A new signed endpoint needs a row above as well as a higher number here.
  EXPECT_EQ(endpoints.size(), 38u);  // every signed endpoint of the client
}

// Pins the "request" text: 16 characters of nonce followed by 16 characters of signature. The
// log-in is held against a fixed value, the GET requests against a digest worked out here.
TEST_F(ServerLinkTest, LoginRequestMatchesGoldenSignatureAndGetSignatureCoversNonceAndItems) {
  // A new client: installation id of sixteen zeros.
  link.LogIn(88385, "p\u00e4ss w\"rd");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mData,
            R"({"user": 88385, "password": "p\u00e4ss w\"rd", "serial": "0000000000000000", "version_build": 2})");
  // Skips the 16 characters of the nonce and compares the signature alone with a fixed value. A
  // change in how the body is written or signed shows up here even if client and test server were
  // changed alike.
  EXPECT_EQ(requests[0].mRequest.substr(16), "23f7029466524c47");

  server.ClearRequests();
  link.FetchArticles(1700000000, "EN");
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string nonce = requests[0].mRequest.substr(0, 16);
  // The digest covers the signing text, the nonce and the path items joined without separators,
  // here "1700000000EN". Only the first 16 of its 64 hex digits travel.
  EXPECT_EQ(requests[0].mRequest.substr(16),
            Sha256Hex(std::string(kTestSigningText) + nonce + "1700000000" + "EN").substr(0, 16));
  // The request text is the last path segment, after the items.
  EXPECT_EQ(requests[0].mPath, "/api/services/articles/1700000000/EN/" + requests[0].mRequest);

  // An item holding "/" adds a path segment; the signature covers it as one text. Other characters
  // that cannot stand in a path are escaped on the wire only.
  server.ClearRequests();
  // This call is made without a token, so its last item is empty.
  link.CheckCommunitySong(ParseJsonText(R"({"song_id": "a/b c"})"));
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& r = requests[0].mRequest;
  // Compares the target as it went over the wire: the space has become %20, the slash of the song
  // id stands as it is, and the empty token leaves two slashes before the request text.
  EXPECT_EQ(requests[0].mTarget, "/api/community/check/88385/a/b%20c//" + r);
  // The signature is taken over the unescaped "a/b c". The empty token adds nothing to the text,
  // so it does not show up here.
  EXPECT_EQ(r.substr(16), Sha256Hex(std::string(kTestSigningText) + r.substr(0, 16) + "88385" + "a/b c").substr(0, 16));
}

// Follows one client through its states: never logged in, refused, logged in, then refused under
// another id. The steps build on each other, so their order matters.
TEST_F(ServerLinkTest, StateBeforeAndAfterLogIn) {
  EXPECT_EQ(link.GetUserId(), 0);
  EXPECT_EQ(link.GetInstallationId(), "0000000000000000");
  EXPECT_EQ(link.GetSessionToken(), "");
  // An empty id is accepted and replaces the sixteen zeros; the client does not fall back to its
  // default.
  EXPECT_EQ(link.SetInstallationId(""), 0);
  EXPECT_EQ(link.GetInstallationId(), "");
  EXPECT_EQ(link.SetInstallationId("abc"), 0);

  // Before any log-in: user 0 and an empty token travel all the same; no log-out is sent.
  link.FetchActivity(0);
  link.ClearNotifications();
  link.LogOut();
  auto requests = server.Requests();
  // Three calls but two requests: the log-out sends nothing while no session exists.
  ASSERT_EQ(requests.size(), 2u);
  // The items are the user id, the argument of the call and the token, so the empty token still
  // takes its place as the last item.
  EXPECT_EQ(requests[0].mItems, (std::vector<std::string>{"0", "0", ""}));
  EXPECT_EQ(requests[0].mPath, "/api/community/activity/0/0//" + requests[0].mRequest);
  EXPECT_EQ(requests[1].mData, R"({"user_id": 0, "token": ""})");

  // A refused log-in keeps the id it tried and the previous token; no log-out follows it.
  server.SetAnswer([](const RecordedRequest&) { return ParseJsonText(R"({"status": 1001})"); });
  server.ClearRequests();
  EXPECT_EQ(VxServerLink::ResultCode(link.LogIn(555, "wrong")), 1001);
  // The id is stored although the server refused the log-in, so GetUserId names the last attempt
  // and not the owner of a session.
  EXPECT_EQ(link.GetUserId(), 555);
  EXPECT_EQ(link.GetSessionToken(), "");
  link.LogOut();
  // The one request is the log-in itself; the log-out after it sent nothing.
  EXPECT_EQ(server.Requests().size(), 1u);

  // A successful log-in keeps the token; log-out leaves id and token in place.
  server.SetAnswer([](const RecordedRequest&) { return ParseJsonText(R"({"status": 0, "token": "abc123"})"); });
  link.LogIn(88385, "right");
  EXPECT_EQ(link.GetSessionToken(), "abc123");
  // A later refused attempt under another name: the session of the first user is the one logged out.
  server.SetAnswer([](const RecordedRequest&) { return ParseJsonText(R"({"status": 1002})"); });
  // From here the client holds two different ids: 999 from this attempt, and 88385, which owns the
  // session that is still open.
  link.LogIn(999, "x");
  EXPECT_EQ(link.GetSessionToken(), "abc123");
  server.ClearRequests();
  link.LogOut();
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The log-out must name the user whose session is open. With GetUserId, which is 999 by now, the
  // session of 88385 would stay open on the server.
  EXPECT_EQ(requests[0].mItems, (std::vector<std::string>{"88385"}));
  EXPECT_EQ(link.GetUserId(), 999);
  EXPECT_EQ(link.GetSessionToken(), "abc123");
}

TEST_F(ServerLinkTest, CallerDictionariesStayUntouchedAndBadOnesAreRefusedBeforeSending) {
  const VxJson event = ParseJsonText(R"({"type": "x"})");
  // Both calls send more fields than they are given (user and serial here, user id and token in
  // the next one). They must add these to a copy, or the comparison below finds them in the
  // caller's object.
  link.SendAppEvent(event);
  link.SendCommunityEvent(event);
  EXPECT_EQ(event, ParseJsonText(R"({"type": "x"})"));
  server.ClearRequests();

  VxJson missing = UploadReport();
  // The upload requires each of its fields: one missing field refuses the whole report, and no
  // default is filled in.
  missing.erase("remix_level");
  EXPECT_THROW(link.UploadCommunitySong(missing), VxServerRequestError);
  EXPECT_THROW(link.CheckCommunitySong(ParseJsonText(R"({"other": 1})")), VxServerRequestError);
  // A song id may be a whole number or a text, as other tests here use it (17 and "a/b c"). A
  // fraction is neither.
  EXPECT_THROW(link.CheckCommunitySong(ParseJsonText(R"({"song_id": 1.5})")), VxServerRequestError);
  // A null query is refused, whereas RequestSeeds takes null as an empty list; an object in place
  // of that list is refused as well.
  EXPECT_THROW(link.FetchCommunityList(VxJson()), VxServerRequestError);
  EXPECT_THROW(link.RequestSeeds(ParseJsonText(R"({"a": 1})")), VxServerRequestError);
  VxJson binary = VxJson::object();
  binary["b"] = VxJson::binary({1});
  // Binary data has no form in JSON text, so this fails while the body is being written. That is
  // why it throws a different exception type from the refusals above.
  EXPECT_THROW(link.RequestValidation(1, binary, 2), VxJsonWriteError);
  // Each failing call must throw before anything goes out, so the server has recorded nothing
  // since the record was cleared.
  EXPECT_TRUE(server.Requests().empty());

  // The lock is free again: a request from another thread gets through.
  auto next = std::async(std::launch::async, [this] { return link.ClearNotifications(); });
  ASSERT_EQ(next.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(VxServerLink::ResultCode(next.get()), 0);
}

TEST_F(ServerLinkTest, UploadWithoutBytesGoesUrlEncoded) {
  // Null, binary of length zero and an empty text all count as "no bytes", so none of them may
  // produce a file part.
  for (const VxJson& blob : {VxJson(), VxJson::binary({}), VxJson("")}) {
    server.ClearRequests();
    VxJson report = UploadReport();
    report["blob"] = blob;
    link.UploadCommunitySong(report);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].mMultipart);
    EXPECT_TRUE(requests[0].mSignatureOk);
  }
}

// Sends a POST and a GET for each fault, because the two kinds have check texts of their own. A
// 200 answer that fails its check gives VX_SERVER_CHECK_FAILED, while another HTTP status is
// passed on as the code.
TEST_F(ServerLinkTest, AnswersThatFailTheCheck) {
  struct Case {
    AnswerFault fault;
    std::int64_t code;
  };
  const Case cases[] = {
      {AnswerFault::None, 0},
      {AnswerFault::WrongDigest, VX_SERVER_CHECK_FAILED},
      {AnswerFault::UpperDigest, VX_SERVER_CHECK_FAILED},
      {AnswerFault::OtherMethod, VX_SERVER_CHECK_FAILED},
      {AnswerFault::NoResponse, VX_SERVER_CHECK_FAILED},
      {AnswerFault::NoData, VX_SERVER_CHECK_FAILED},
      {AnswerFault::NullData, VX_SERVER_CHECK_FAILED},
      {AnswerFault::ListData, VX_SERVER_CHECK_FAILED},
      {AnswerFault::TextData, VX_SERVER_CHECK_FAILED},
      {AnswerFault::NumberResponse, VX_SERVER_CHECK_FAILED},
      {AnswerFault::NotJson, VX_SERVER_CHECK_FAILED},
      {AnswerFault::JsonList, VX_SERVER_CHECK_FAILED},
      {AnswerFault::Status500, 500},
      {AnswerFault::Status404, 404},
      {AnswerFault::RedirectHttp, 302},  // a signed request follows no redirect: its status is the answer
  };
  // The answer data holds the characters that the two check texts treat apart.
  server.SetAnswer([](const RecordedRequest&) {
    return ParseJsonText(
        R"({"status": 0, "name": "K\u212a \u0130 \u00e9 it's", "x": [null, 1.5, true], "note": "a: None"})");
  });
  for (const auto& c : cases) {
    // The fault is traced by its number, since an enum class does not print as text.
    SCOPED_TRACE(static_cast<int>(c.fault));
    server.SetFault(c.fault);
    const VxJson post = link.UploadProfile(1, "n", "b");
    const VxJson get = link.FetchProfile(1);
    for (const VxJson& answer : {post, get}) {
      EXPECT_EQ(VxServerLink::ResultCode(answer), c.code);
      if (c.code != 0) {
        // On failure the caller gets a new object that holds the code and nothing from the
        // server's answer, for example {"error": 500}. ResultCode reads the 500 from it just as it
        // reads 0 from {"status": 0}.
        EXPECT_EQ(answer, ParseJsonText(R"({"error": )" + std::to_string(c.code) + "}"));
      } else {
        // The answer's escapes stand in a raw literal and are resolved by the JSON parser; in this
        // plain literal the compiler resolves them. Both yield the same characters, so the name
        // must come through the check unchanged.
        EXPECT_EQ(answer["name"], "K\u212a \u0130 \u00e9 it's");
      }
    }
  }
}

// Covers the failures below the level of an answer: no connection, no reply in time, a reply that
// is no HTTP, and addresses the client refuses. Both methods must map each of them to the same
// code.
TEST(ServerLinkTransport, FailuresOfTheExchange) {
  constexpr auto kTimeout = 1000ms;
  struct Case {
    const char* name;
    std::string base;
    std::int64_t code;
  };
  // Every failure ends, at the latest soon after the time-out: a bound generous enough for a busy machine
  // that still tells a client that waits for the sleepy server's answer or hangs on a silent one.
  constexpr double kEndsWithinSeconds = 10.0;
  TestServer sleepy;
  sleepy.SetFault(AnswerFault::Sleep);
  // Three times the client's time-out, so the answer cannot arrive before the client gives up.
  sleepy.SetSleep(3000ms);
  RawServer garbage(RawServer::Mode::Garbage);
  RawServer closing(RawServer::Mode::Close);
  RawServer truncated(RawServer::Mode::Truncated);
  RawServer silent(RawServer::Mode::Silent);
  const VxRefusingLoopbackPort refusing;
  const std::string local = "127.0.0.1:";
  const Case cases[] = {
      {"refused port", "http://" + local + std::to_string(refusing.Port()), VX_SERVER_NO_CONNECTION},
      {"reply later than the time-out", sleepy.Base(), VX_SERVER_TIMED_OUT},
      {"silent after the request", "http://" + local + std::to_string(silent.Port()), VX_SERVER_TIMED_OUT},
      {"TLS handshake never answered", "https://" + local + std::to_string(silent.Port()), VX_SERVER_NO_CONNECTION},
      {"no HTTP reply", "http://" + local + std::to_string(garbage.Port()), VX_SERVER_HTTP_ERROR},
      {"closed without a reply", "http://" + local + std::to_string(closing.Port()), VX_SERVER_REQUEST_FAILED},
      {"reply cut off", "http://" + local + std::to_string(truncated.Port()), VX_SERVER_REQUEST_FAILED},
      {"plain HTTP to another host", "http://192.0.2.1", VX_SERVER_REQUEST_FAILED},
      {"unknown scheme", "ftp://127.0.0.1", VX_SERVER_REQUEST_FAILED},
      {"malformed address", "http://[nonsense", VX_SERVER_REQUEST_FAILED},
  };
  std::vector<std::string> lines;
  std::mutex linesMutex;
  // The writer refers to the two locals above, so it has to be replaced by QuietConsole before
  // this function returns.
  SetLogConsoleWriter([&](std::string_view aLine) {
    std::lock_guard lock(linesMutex);
    lines.emplace_back(aLine);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each row, so no connection or state carries over from the failure before.
    VxServerLink link(ConfigFor(c.base, kTimeout));
    for (const bool get : {false, true}) {
      const char* const method = get ? "GET" : "POST";
      {
        // The inner block gives the lock back before the request starts. The log writer takes the
        // same mutex during the request, so holding it any longer would deadlock.
        std::lock_guard lock(linesMutex);
        lines.clear();
      }
      const auto start = std::chrono::steady_clock::now();
      const VxJson answer = get ? link.FetchActivity(0) : link.ClearNotifications();
      const double seconds = SecondsSince(start);
      EXPECT_EQ(answer, ParseJsonText(R"({"error": )" + std::to_string(c.code) + "}")) << method;
      EXPECT_LT(seconds, kEndsWithinSeconds) << method;
      if (c.code == VX_SERVER_TIMED_OUT) {
        // Shows that the client really waited and did not just report a time-out early. The limit
        // lies a little below the 1 s set, to leave room for timer rounding.
        EXPECT_GE(seconds, 0.9);
      }
      // The failure is the caller's to report: the transport logs the request line and nothing else.
      std::lock_guard lock(linesMutex);
      EXPECT_EQ(lines.size(), 1u) << method;
      // The count above is only an EXPECT and does not stop the test, so an empty list has to be
      // caught before lines[0] is read.
      if (!lines.empty()) {
        EXPECT_NE(lines[0].find(std::string("API ") + method + " = " + c.base + "/api/"), std::string::npos)
            << method << ": " << lines[0];
      }
    }
  }
  QuietConsole();
}

// The client keeps its connection between requests only while it has been idle for a second less than
// the server said it waits ("Keep-Alive: timeout=N"): a server that closes an idle connection as the
// next request goes out cannot tell the client whether it read that request.
TEST(ServerLinkTransport, AKeptConnectionIsReusedOnlyWellWithinTheIdleTimeTheServerAnnounced) {
  struct Case {
    const char* name;
    int keepAliveSeconds;
    std::chrono::milliseconds pause;
    bool sameConnection;
  };
  // With 5 s announced the connection may be reused while it has been idle for less than 4 s, so
  // 4.2 s is too long although the server would still wait. With 1 s announced nothing is left (1
  // - 1 = 0), so even an immediate request opens a new connection.
  const Case cases[] = {
      {"next request at once", 5, 0ms, true},
      {"idle for 4.2 s of the 5 s announced", 5, 4200ms, false},
      {"a server that waits 1 s", 1, 0ms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Server and client are new for each row, so the first request always opens a connection and
    // the two ports compare only this row's pair.
    TestServer server;
    server.SetKeepAliveSeconds(c.keepAliveSeconds);
    VxServerLink link(ConfigFor(server.Base()));
    ASSERT_EQ(VxServerLink::ResultCode(link.FetchActivity(0)), 0);
    std::this_thread::sleep_for(c.pause);
    ASSERT_EQ(VxServerLink::ResultCode(link.FetchActivity(0)), 0);
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The server sees the client's port. A reused connection keeps it, while a new one is opened
    // from another port.
    EXPECT_EQ(requests[0].mRemotePort == requests[1].mRemotePort, c.sameConnection);
  }
}

TEST(ServerLinkTransport, ConnectingLongerThanTheTimeoutIsNoConnection) {
  // A documentation address that nobody answers: the connection attempt runs out of time (or the
  // network refuses it at once); either way there is no connection.
  VxServerLink link(ConfigFor("https://192.0.2.1:9", 800ms));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(VxServerLink::ResultCode(link.ClearNotifications()), VX_SERVER_NO_CONNECTION);
  // Generous for a busy machine, far below the minutes a connection attempt may take without the time-out.
  EXPECT_LT(SecondsSince(start), 10.0);
}

// Eight threads share one client and mix signed requests with manifest downloads. The server
// counts how many requests it handles at the same moment, and that count must not rise above one.
TEST(ServerLinkConcurrency, EightThreadsNeverOverlapRequests) {
  TestServer server;
  // Each request stays in the server for 15 ms, which gives requests that are not serialised
  // enough time to meet.
  server.SetHold(15ms);
  server.ServeFile("/update/manifest/vx_manifest_linux_2.json", {200, R"({"version": 3})"});
  VxServerLink link(ConfigFor(server.Base()));
  // Atomic because the worker threads all add to it; the result is checked on the main thread
  // after the joins.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  threads.reserve(8);
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value, because the loop goes on changing t while the
    // threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        std::int64_t code = 0;
        // Shifts the calls by the thread number: thread 0 runs kinds 0, 1, 2, 3, 0 and thread 1
        // runs 1, 2, 3, 0, 1. So different kinds, downloads among them, compete for the client at
        // the same time.
        switch ((t + i) % 4) {
          case 0:
            code = VxServerLink::ResultCode(link.ClearNotifications());
            break;
          case 1:
            code = VxServerLink::ResultCode(link.FetchNotifications(0));
            break;
          case 2:
            code = VxServerLink::ResultCode(link.CheckNameAvailable("abc"));
            break;
          default:
            code = link.DownloadUpdateManifest(2).first;
            break;
        }
        if (code != 0) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  // 8 threads with 5 calls each. The manifest downloads are recorded as well, so the total shows
  // that no call was lost or sent twice.
  EXPECT_EQ(server.Requests().size(), 40u);
  EXPECT_EQ(server.MaxConcurrent(), 1);
}

// Sends known passwords and a known token through the client, then searches everything that was
// logged for them. The addresses themselves must still be readable.
TEST_F(ServerLinkTest, LogShowsAddressesAndNoSecrets) {
  std::string console;
  std::mutex consoleMutex;
  SetLogConsoleWriter([&](std::string_view aLine) {
    std::lock_guard lock(consoleMutex);
    console += aLine;
  });
  // This token comes back with the log-in and then stands in the path of the profile request,
  // which is where a logged address could show it.
  server.SetAnswer([](const RecordedRequest&) { return ParseJsonText(R"({"status": 0, "token": "Tok-Secret-77"})"); });
  link.LogIn(88385, "Pass-Secret-55");
  link.FetchProfile(7);
  link.ChangePassword("abc", "Pass-Secret-55", "Pass-Secret-66");
  link.DownloadUpdateManifest(3);
  // From here on the capturing writer is no longer installed, so the text is read below without
  // the lock.
  QuietConsole();

  EXPECT_NE(console.find("API POST = " + server.Base() + "/api/users/login"), std::string::npos) << console;
  // The item 7 stays readable, and the token after it appears as eight asterisks.
  EXPECT_NE(console.find("API GET = " + server.Base() + "/api/users/profile/7/********/"), std::string::npos)
      << console;
  EXPECT_NE(console.find("DOWNLOAD = " + server.Base() + "/update/manifest/vx_manifest_linux_3.json"),
            std::string::npos);
  // Besides the passwords and the token, the two texts the test kit uses for signing and checking
  // must not reach the log either.
  for (const char* secret : {"Pass-Secret-55", "Pass-Secret-66", "Tok-Secret-77", kTestSigningText, kTestCheckText}) {
    EXPECT_EQ(console.find(secret), std::string::npos) << secret;
  }
}

// ---- Unsigned downloads ----

TEST_F(ServerLinkTest, FileDownloadWritesOnlyPlainNamesAndKeepsFilesOnFailure) {
  TempFolder folder;
  // The length is given because of the zero byte inside: 4 + 1 + 4 = 9. Without it the text would
  // end after "JPEG".
  server.ServeFile("/articles/pic 1.jpg", {200, std::string("JPEG\0DATA", 9)});
  server.ServeFile("/articles/", {200, "listing"});
  server.ServeFile("/articles/a:b", {200, "colon"});
  server.ServeFile("/top.png", {200, "top"});
  server.ServeFile("/articles/gone.jpg", {404, "no"});

  // Longer than the 9 bytes served, so a file written over without being cut would show leftovers
  // of the old text. The temporary stream closes at the end of the statement, so the file is
  // complete before the download starts.
  std::ofstream(folder.mPath / "pic 1.jpg") << "an older and longer picture";
  // The last part of the path becomes the file name: "articles/pic 1.jpg" is stored as "pic 1.jpg"
  // directly in the folder.
  EXPECT_EQ(link.DownloadFile("articles/pic 1.jpg", folder.mPath.string()), 0);
  EXPECT_EQ(ReadFile(folder.mPath / "pic 1.jpg"), std::string("JPEG\0DATA", 9));  // replaced whole
  EXPECT_EQ(link.DownloadFile("top.png", folder.mPath.string()), 0);
  EXPECT_EQ(ReadFile(folder.mPath / "top.png"), "top");

  std::ofstream(folder.mPath / "gone.jpg") << "kept";
  // The server sends a body with the 404, and that body must not replace the file that is already
  // there.
  EXPECT_EQ(link.DownloadFile("articles/gone.jpg", folder.mPath.string()), VX_DOWNLOAD_FILE_STATUS);
  EXPECT_EQ(ReadFile(folder.mPath / "gone.jpg"), "kept");
  // The server answers this with 200, but nothing follows the last slash, so there is no name to
  // write to. The next two cases fail in the same way, for a name with a colon and for a folder
  // that does not exist.
  EXPECT_EQ(link.DownloadFile("articles/", folder.mPath.string()), VX_DOWNLOAD_FILE_WRITE);
  EXPECT_EQ(link.DownloadFile("articles/a:b", folder.mPath.string()), VX_DOWNLOAD_FILE_WRITE);
  EXPECT_EQ(link.DownloadFile("articles/pic 1.jpg", (folder.mPath / "missing").string()), VX_DOWNLOAD_FILE_WRITE);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.mPath)) ++files;
  // The three are "pic 1.jpg", "top.png" and "gone.jpg".
  EXPECT_EQ(files, 3u);  // no temporary file left behind

  // Paths that climb or end in a folder step write nothing outside the folder (here "cache").
  const fs::path cache = folder.mPath / "cache";
  fs::create_directories(cache);
  server.ServeFile("/outside.png", {200, "climbed"});
  // Served so that a path which ends up at the root gets an answer with content. The refusal then
  // has to come from the missing file name and not from a 404.
  server.ServeFile("/", {200, "the top"});
  for (const char* path : {"articles/..", "articles/.", "..", "articles/../..", "/"}) {
    // Only failure is required here, since the code may differ with the path.
    EXPECT_NE(link.DownloadFile(path, cache.string()), 0) << path;
  }
  EXPECT_TRUE(fs::is_empty(cache));
  // Climbing in the address is allowed and reaches /outside.png on the server. What matters is the
  // place on disk: only the last part names the file, so it lands in "cache" and not in one of the
  // folders above, which the next lines check.
  EXPECT_EQ(link.DownloadFile("articles/../../outside.png", cache.string()), 0);
  EXPECT_EQ(ReadFile(cache / "outside.png"), "climbed");
  EXPECT_FALSE(fs::exists(folder.mPath / "outside.png"));
  EXPECT_FALSE(fs::exists(folder.mPath.parent_path() / "outside.png"));

  server.SetFault(AnswerFault::Sleep);
  server.SetSleep(3000ms);
  // A second client, because the time-out comes from the configuration a client is built with. A
  // time-out is reported under its own code and not as one of the download codes.
  VxServerLink quick(ConfigFor(server.Base(), 500ms));
  EXPECT_EQ(quick.DownloadFile("top.png", folder.mPath.string()), VX_SERVER_TIMED_OUT);
}

// The number passed in becomes part of the file name. Text that is no JSON and JSON that is no
// object give the same code, a missing file gives another, and each failure comes with an empty
// object and not with null.
TEST_F(ServerLinkTest, ManifestDownload) {
  server.ServeFile("/update/manifest/vx_manifest_linux_3.json", {200, R"({"build": 3, "files": []})"});
  server.ServeFile("/update/manifest/vx_manifest_linux_4.json", {200, "not json"});
  server.ServeFile("/update/manifest/vx_manifest_linux_5.json", {200, "[1, 2]"});
  auto [code, manifest] = link.DownloadUpdateManifest(3);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(manifest, ParseJsonText(R"({"build": 3, "files": []})"));
  EXPECT_EQ(link.DownloadUpdateManifest(4), std::make_pair(VX_DOWNLOAD_MANIFEST_TEXT, VxJson::object()));
  EXPECT_EQ(link.DownloadUpdateManifest(5), std::make_pair(VX_DOWNLOAD_MANIFEST_TEXT, VxJson::object()));
  EXPECT_EQ(link.DownloadUpdateManifest(6), std::make_pair(VX_DOWNLOAD_MANIFEST_STATUS, VxJson::object()));
  const VxRefusingLoopbackPort refusing;
  VxServerLink refused(ConfigFor("http://127.0.0.1:" + std::to_string(refusing.Port())));
  // A failed connection keeps its general code instead of being turned into a manifest code.
  EXPECT_EQ(refused.DownloadUpdateManifest(3), std::make_pair(VX_SERVER_NO_CONNECTION, VxJson::object()));
}

// What each download logs: the manifest its address and a refusal of its file, the file and the song
// nothing at all, however the download ends.
TEST_F(ServerLinkTest, EachDownloadLogsOnlyItsOwnLines) {
  TempFolder folder;
  server.ServeFile("/articles/pic.jpg", {200, "JPEG"});
  server.ServeFile("/update/manifest/vx_manifest_linux_3.json", {200, R"({"build": 3})"});
  server.ServeFile("/update/manifest/vx_manifest_linux_4.json", {200, "not json"});
  server.ServeFile("/community/discoveries/7/song_17", {200, "song"});
  const VxRefusingLoopbackPort refusing;
  // Shares the log with the fixture's client, so it shows that a download which never connects
  // stays silent as well.
  VxServerLink refused(ConfigFor("http://127.0.0.1:" + std::to_string(refusing.Port())));
  const std::string manifests = server.Base() + "/update/manifest/vx_manifest_linux_";
  struct Case {
    const char* name;
    std::function<void()> download;
    // An empty list means the download must not log anything. Each entry is a part of a line, so
    // text in front of it, such as a time, does not matter.
    std::vector<std::string> lines;  // what each line holds, in order
  };
  // Of the manifest rows only the missing one expects a second line. Text that is no JSON is
  // reported through the returned code alone.
  const Case cases[] = {
      {"a file", [&] { link.DownloadFile("articles/pic.jpg", folder.mPath.string()); }, {}},
      {"a missing file", [&] { link.DownloadFile("articles/gone.jpg", folder.mPath.string()); }, {}},
      {"a file of no server", [&] { refused.DownloadFile("articles/pic.jpg", folder.mPath.string()); }, {}},
      {"a manifest", [&] { link.DownloadUpdateManifest(3); }, {"DOWNLOAD = " + manifests + "3.json"}},
      {"a manifest of no JSON", [&] { link.DownloadUpdateManifest(4); }, {"DOWNLOAD = " + manifests + "4.json"}},
      {"a missing manifest",
       [&] { link.DownloadUpdateManifest(6); },
       {"DOWNLOAD = " + manifests + "6.json", "Server returned error code"}},
      {"a song", [&] { link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "song_17"); }, {}},
      {"a missing song", [&] { link.DownloadCommunitySong(VX_SONG_KIND_REMIX, "song_17"); }, {}},
      {"a song of no community", [&] { link.DownloadCommunitySong(VX_SONG_KIND_REGULAR, "song_17"); }, {}},
  };
  std::vector<std::string> lines;
  std::mutex linesMutex;
  SetLogConsoleWriter([&](std::string_view aLine) {
    std::lock_guard lock(linesMutex);
    lines.emplace_back(aLine);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Released before the download runs, because the writer needs the same mutex.
      std::lock_guard lock(linesMutex);
      lines.clear();
    }
    c.download();
    std::lock_guard lock(linesMutex);
    EXPECT_EQ(lines.size(), c.lines.size());
    // Compares only as many lines as both lists have. A difference in number is already reported
    // above and must not lead to an index past the end.
    for (std::size_t i = 0; i < std::min(lines.size(), c.lines.size()); ++i) {
      EXPECT_NE(lines[i].find(c.lines[i]), std::string::npos) << lines[i];
    }
  }
  QuietConsole();
}

TEST_F(ServerLinkTest, CommunitySongDownload) {
  // The folder between the kind and the name is the last character of the name: "song_17" lies
  // under 7 and "ab x" under x. The length 6 is given because the content starts with a zero byte.
  server.ServeFile("/community/discoveries/7/song_17", {200, std::string("\x00\x01song", 6)});
  server.ServeFile("/community/remixes/x/ab x", {200, "remix"});
  auto [code, bytes, retryAfter] = link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "song_17");
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(bytes.has_value());
  // Built from the range of bytes, so the comparison goes on past the leading zero.
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string("\x00\x01song", 6));
  EXPECT_EQ(link.DownloadCommunitySong(VX_SONG_KIND_REMIX, "ab x").mCode, 0);
  EXPECT_EQ(link.DownloadCommunitySong(VX_SONG_KIND_REMIX, "song_17").mCode, VX_DOWNLOAD_SONG_STATUS);

  server.ClearRequests();
  // A regular song has no folder on the server, so the call must fail without sending anything.
  // The count of one request further down belongs to the next download alone.
  const auto none = link.DownloadCommunitySong(VX_SONG_KIND_REGULAR, "song_17");
  EXPECT_EQ(none.mCode, VX_DOWNLOAD_SONG_KIND);
  EXPECT_FALSE(none.mBytes.has_value());
  // A name from the server cannot reach another folder: "/" stays inside the one segment.
  EXPECT_EQ(link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "../../api/x").mCode, VX_DOWNLOAD_SONG_STATUS);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The raw target shows both slashes of the name escaped as %2F. The folder is x, the last
  // character of "../../api/x".
  EXPECT_EQ(requests[0].mTarget, "/community/discoveries/x/..%2F..%2Fapi%2Fx");
}

// A song file that a server too busy for it answers 503 is a busy answer, with the wait its
// "Retry-After" names (in seconds, or as a date); any other status is the download's own failure.
TEST_F(ServerLinkTest, ASongFileOfABusyServerIsABusyAnswerWithItsWait) {
  // An HTTP date a minute from now.
  const std::time_t later = std::time(nullptr) + 60;
  std::tm parts{};
  // HTTP dates are given in GMT, so the time is broken down as UTC and not as local time.
  gmtime_r(&later, &parts);
  char inAMinute[64];
  // strftime returns 0 when the text does not fit the buffer, so this stops the test before an
  // incomplete date is sent.
  ASSERT_GT(std::strftime(inAMinute, sizeof inAMinute, "%a, %d %b %Y %H:%M:%S GMT", &parts), 0u);
  struct Case {
    const char* mName;
    ServedFile mFile;
    int mCode;
    // The limits within which the wait must lie, in seconds. Both are empty when no wait may be
    // reported.
    std::optional<std::int64_t> mMinWait, mMaxWait;
  };
  // The date row allows 50 to 61 although the date lies 60 s ahead: time passes until the answer
  // is read, and whole seconds round. The row with 500 sends "Retry-After" as well, to show that
  // the header counts only with a 503.
  const Case cases[] = {
      {"503, a second", {503, "busy", {{"Retry-After", "1"}}}, VX_SERVER_BUSY, 1, 1},
      {"503, no wait named", {503, "busy"}, VX_SERVER_BUSY, std::nullopt, std::nullopt},
      {"503, a date a minute away", {503, "busy", {{"Retry-After", inAMinute}}}, VX_SERVER_BUSY, 50, 61},
      {"500", {500, "broken", {{"Retry-After", "1"}}}, VX_DOWNLOAD_SONG_STATUS, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    server.ServeFile("/community/discoveries/7/song_17", c.mFile);
    const VxSongFileReply reply = link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "song_17");
    EXPECT_EQ(reply.mCode, c.mCode);
    EXPECT_FALSE(reply.mBytes.has_value());
    // Compares only whether a wait is present, so a wait that was invented fails just like one
    // that was lost.
    EXPECT_EQ(reply.mRetryAfter.has_value(), c.mMinWait.has_value());
    // Both are tested again because the EXPECT above does not stop the test, and reading an empty
    // optional is undefined.
    if (reply.mRetryAfter && c.mMinWait) {
      EXPECT_GE(*reply.mRetryAfter, *c.mMinWait);
      EXPECT_LE(*reply.mRetryAfter, *c.mMaxWait);
    }
  }
}
