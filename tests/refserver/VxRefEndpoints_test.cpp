// Every operation of the server client against the reference server: each of the 38 signed endpoints
// gets a checked answer with the status and the keys its callers read, and the three unsigned downloads
// fetch what the server's public folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "VxLog.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override { ResetLogSeams(); }
};
[[maybe_unused]] auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// A short and a full description of a song of two tracks: a part of two measures played twice.
VxJson ShortSong() {
  return ParseJsonText(
      R"({"t": [{"n": 0, "c": 0, "v": 100, "m": 0, "e": 127}, {"n": 1, "c": 9, "v": 90, "m": 0, "e": 127}],
    "f": [{"t": 0, "e": [{"t": 0, "l": 1000, "n": 60, "v": 100}, {"t": 4000, "l": 500, "n": 64, "v": 90}]},
          {"t": 1, "e": [{"t": 0, "l": 100, "n": 36, "v": 110}]}],
    "s": [{"i": [{"f": 0, "o": 0}, {"f": 1, "o": 1}], "l": 2}],
    "p": [0, 0]})");
}

VxJson FullSong() {
  return ParseJsonText(
      R"({"t": [{"n": 0, "g": 0, "c": 0, "v": 100, "m": 0, "e": 127}, {"n": 1, "g": 1, "c": 9, "v": 90, "m": 0, "e": 127}],
    "f": [{"t": 0, "m": 1, "v": 0, "e": [{"t": 0, "l": 1000, "n": 60, "v": 100}, {"t": 4000, "l": 500, "n": 64, "v": 90}]},
          {"t": 1, "m": 1, "v": 0, "e": [{"t": 0, "l": 100, "n": 36, "v": 110}]}],
    "o": [{"t": 0, "m": 1, "c": 1234}],
    "s": [{"i": [{"f": 0, "o": 0, "s": 1}, {"f": 1, "o": 1, "s": 1}], "l": 2}],
    "p": [0, 0]})");
}

struct Case {
  const char* name;
  std::function<VxJson(VxServerLink&)> call;
  std::int64_t status;
  std::vector<const char*> keys;  // keys the callers read (besides "status")
  const char* endpoint;
};

}  // namespace

TEST(RefServerEndpoints, EveryClientOperationGetsACheckedAnswer) {
  VxRefTestServer server;
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  link.SetInstallationId("SERIAL-1234");
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "abc", "abc@example.org", "pw"), 0);
  ASSERT_EQ(link.GetUserId(), 88385);
  std::string recoveryCode;
  std::string masked;
  std::string verifyCode;
  const std::vector<const char*> profileKeys = {"display_name", "bio",       "email",       "avatar",  "badges",
                                                "score",        "followers", "discoveries", "remixes", "link1",
                                                "link2",        "link3",     "link4",       "link5"};
  const std::int64_t offered = 0;

  const Case cases[] = {
      {"event",
       [](auto& l) {
         return l.SendAppEvent(
             ParseJsonText(R"({"type": "app_error", "code": 71182109, "text": "Fragment not found!"})"));
       },
       offered,
       {},
       "POST /api/app/event"},
      {"login",
       [](auto& l) { return l.LogIn(88385, "pw"); },
       offered,
       {"token", "version_build", "version_text"},
       "POST /api/users/login"},
      {"logout",
       [](auto& l) {
         l.LogOut();
         return VxJson{{"status", 0}};
       },
       offered,
       {},
       "GET /api/users/logout"},
      {"register",
       [](auto& l) { return l.RegisterAccount("abd", "pw", "abd@example.org", "000000", "Abd", "bio", "avatar"); },
       VX_REF_CODE_WRONG,
       {},
       "POST /api/users/register"},
      {"articles",
       [](auto& l) { return l.FetchArticles(0, "EN"); },
       offered,
       {"articles"},
       "GET /api/services/articles"},
      {"profile", [](auto& l) { return l.FetchProfile(88385); }, offered, profileKeys, "GET /api/users/profile"},
      {"profile change",
       [](auto& l) { return l.UploadProfile(88385, "Name", "Bio"); },
       offered,
       {},
       "POST /api/users/profile"},
      {"challenge",
       [](auto& l) { return l.SetSecurityQuestion("q?", "a!"); },
       offered,
       {},
       "POST /api/users/challenge"},
      {"availability",
       [](auto& l) { return l.CheckNameAvailable("abc"); },
       offered,
       {"available"},
       "GET /api/users/availability"},
      {"verify e-mail",
       [](auto& l) { return l.RequestEmailVerification("abc", "new@example.org"); },
       offered,
       {},
       "POST /api/users/verify_email"},
      {"verify code",
       [&](auto& l) {
         verifyCode = VxRefMailedCode(mail, "new@example.org");
         return l.CheckVerificationCode("abc", "new@example.org", verifyCode);
       },
       offered,
       {},
       "POST /api/users/verify_code"},
      {"recover by name",
       [&](auto& l) {
         VxJson answer = l.RequestRecoveryCode("abc", "");
         masked = answer.value("email_address", "");
         recoveryCode = VxRefMailedCode(mail, "abc@example.org");
         return answer;
       },
       offered,
       {"username", "email_address"},
       "POST /api/users/verify_recover"},
      {"recovery code",
       [&](auto& l) { return l.CheckRecoveryCode("abc", masked, recoveryCode); },
       offered,
       {},
       "POST /api/users/verify_reccode"},
      {"password recovery",
       [&](auto& l) { return l.ResetPassword("abc", "pw2", masked, recoveryCode); },
       offered,
       {},
       "POST /api/users/pass_recover"},
      // The recovery ended every session: the client signs in again.
      {"password change",
       [](auto& l) {
         l.LogIn(88385, "pw2");
         return l.ChangePassword("abc", "pw2", "pw3");
       },
       offered,
       {},
       "POST /api/users/pass_change"},
      {"e-mail change",
       [&](auto& l) { return l.ChangeEmail("abc", "new@example.org", verifyCode); },
       offered,
       {},
       "POST /api/users/email_change"},
      {"tracks",
       [](auto& l) { return l.RequestTracks(ParseJsonText(R"(["12", 3])")); },
       offered,
       {"seeds"},
       "POST /api/services/tracks"},
      {"seeds",
       [](auto& l) { return l.RequestSeeds(ParseJsonText(R"(["12", 3, "7", 1])")); },
       offered,
       {"seeds"},
       "POST /api/services/seeds"},
      {"validate",
       [](auto& l) { return l.RequestValidation(-5, FullSong(), 99); },
       offered,
       {"validation"},
       "POST /api/services/validate"},
      {"render",
       [](auto& l) { return l.RequestRender(3, FullSong(), 0, "wav"); },
       offered,
       {"t", "render"},
       "POST /api/services/render"},
      {"midi",
       [](auto& l) { return l.RequestMidi(0, ShortSong()); },
       offered,
       {"t", "midi"},
       "POST /api/services/midi"},
      {"compose",
       [](auto& l) { return l.RequestComposition(123, VxJson::array(), ParseJsonText("[0, 1]"), VxJson::array()); },
       offered,
       {"fragments"},
       "POST /api/services/compose"},
      {"fragment without a library",
       [](auto& l) { return l.RequestPhraseNotes(ParseJsonText("[0, 0, 1, 0, 0, 10, -1, -1, -1, 1, 0]")); },
       VX_REF_SERVICE_FAILED,
       {},
       "POST /api/services/fragment"},
      // The community of a fresh server: no song 44, no member 7.
      {"check",
       [](auto& l) { return l.CheckCommunitySong(ParseJsonText(R"({"song_id": 17})")); },
       offered,
       {"exists", "listed", "upload_id"},
       "GET /api/community/check"},
      {"upload of a damaged song file",
       [](auto& l) {
         VxJson r = ParseJsonText(
             R"({"type": 1, "song_id": "17", "listed": 1, "origin": 0, "origin_id": 0, "artist": "A", "title": "T",
                                      "cover": "c", "description": "d", "genre": 5, "remix_level": 0})");
         r["blob"] = VxJson::binary({0x01, 0x00, 0xFF});
         return l.UploadCommunitySong(r);
       },
       VX_REF_BAD_SONG,
       {},
       "POST /api/community/upload"},
      {"edit",
       [](auto& l) {
         return l.EditCommunitySong(ParseJsonText(
             R"({"type": 1, "upload_id": 44, "artist": "A", "title": "T", "cover": "c", "description": "d", "genre": 5})"));
       },
       VX_REF_NO_SUCH_SONG,
       {},
       "POST /api/community/edit"},
      {"list",
       [](auto& l) {
         return l.FetchCommunityList(ParseJsonText(
             R"({"userID": 0, "listType": 1, "filterType": 2, "genre": -1, "songType": 0, "songUploadID": 0})"));
       },
       offered,
       {"result"},
       "GET /api/community/list"},
      {"song information",
       [](auto& l) { return l.FetchSongInfo(2, 44); },
       VX_REF_NO_SUCH_SONG,
       {},
       "GET /api/community/songinfo"},
      {"community event",
       [](auto& l) { return l.SendCommunityEvent(ParseJsonText(R"({"event": 1, "song_type": 2, "id": 44})")); },
       VX_REF_NO_SUCH_SONG,
       {},
       "POST /api/community/event"},
      {"activity", [](auto& l) { return l.FetchActivity(0); }, offered, {"result"}, "GET /api/community/activity"},
      {"notifications",
       [](auto& l) { return l.FetchNotifications(0); },
       offered,
       {"result"},
       "GET /api/community/notifications"},
      {"comment",
       [](auto& l) { return l.PostComment(1, 44, 7, "Nice"); },
       VX_REF_NO_SUCH_SONG,
       {},
       "POST /api/community/comment"},
      {"comments",
       [](auto& l) { return l.FetchComments(1, 44); },
       VX_REF_NO_SUCH_SONG,
       {},
       "GET /api/community/comments"},
      {"like",
       [](auto& l) { return l.SendLike(1, 44, 30, 500, 7); },
       VX_REF_NO_SUCH_SONG,
       {},
       "POST /api/community/like"},
      {"artists", [](auto& l) { return l.FetchArtists(3, 0); }, offered, {"result"}, "GET /api/community/artists"},
      {"follow", [](auto& l) { return l.FollowUser(7, 120); }, VX_REF_UNKNOWN_USER, {}, "POST /api/community/follow"},
      {"unfollow", [](auto& l) { return l.UnfollowUser(7); }, offered, {}, "POST /api/community/unfollow"},
      {"notifications clear",
       [](auto& l) { return l.ClearNotifications(); },
       offered,
       {},
       "POST /api/community/notifclear"},
  };
  std::set<std::string> endpoints;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endpoints.insert(c.endpoint);
    const VxJson answer = c.call(link);
    ASSERT_FALSE(answer.contains("error")) << JsonPayloadText(answer);
    EXPECT_EQ(VxServerLink::ResultCode(answer), c.status) << JsonPayloadText(answer);
    for (const char* key : c.keys) EXPECT_TRUE(answer.contains(key)) << key;
  }
  EXPECT_EQ(endpoints.size(), 38u);
}

TEST(RefServerEndpoints, ServiceAnswersHaveTheShapesTheCallersRead) {
  VxRefTestServer server;
  VxServerLink link(server.ClientConfig());
  // Without a session the services refuse.
  EXPECT_EQ(VxServerLink::ResultCode(link.RequestSeeds(ParseJsonText(R"(["12", 3])"))), VX_REF_NOT_SIGNED_IN);
  ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), "shaper", "shaper@example.org", "pw"), 0);

  // Seeds: one flat list per album, seed and key per song, the same for the same album.
  const VxJson seeds = link.RequestSeeds(ParseJsonText(R"(["12100", 3, "7200", 0, "12100", 2])"))["seeds"];
  ASSERT_EQ(seeds.size(), 3u);
  EXPECT_EQ(seeds[0].size(), 6u);
  EXPECT_EQ(seeds[1], VxJson::array());
  EXPECT_EQ(seeds[2], VxJson::array({seeds[0][0], seeds[0][1], seeds[0][2], seeds[0][3]}));
  for (std::size_t i = 0; i < seeds[0].size(); i += 2) {
    EXPECT_GE(seeds[0][i].get<std::int64_t>(), 0);
    EXPECT_LT(seeds[0][i].get<std::int64_t>(), std::int64_t{1} << 31);
    EXPECT_GE(seeds[0][i + 1].get<std::int64_t>(), 0);
    EXPECT_LT(seeds[0][i + 1].get<std::int64_t>(), 12);
  }
  EXPECT_NE(seeds[0][0], seeds[0][2]);
  EXPECT_EQ(VxServerLink::ResultCode(link.RequestSeeds(ParseJsonText(R"(["12100"])"))), VX_REF_BAD_FIELD);
  EXPECT_EQ(VxServerLink::ResultCode(link.RequestSeeds(ParseJsonText(R"([12100, 3])"))), VX_REF_BAD_FIELD);
  EXPECT_EQ(VxServerLink::ResultCode(link.RequestSeeds(ParseJsonText(R"(["12100", -1])"))), VX_REF_BAD_FIELD);

  // MIDI: "t" in track order, events per track sorted by tick.
  const VxJson midi = link.RequestMidi(0, ShortSong());
  EXPECT_EQ(midi["t"], ParseJsonText("[0, 1]"));
  EXPECT_EQ(midi["midi"][0],
            ParseJsonText("[[0, 1, 60, 100], [1000, 0, 60, 0], [4000, 1, 64, 90], [4500, 0, 64, 0], "
                          "[8000, 1, 60, 100], [9000, 0, 60, 0], [12000, 1, 64, 90], [12500, 0, 64, 0]]"));
  EXPECT_EQ(midi["midi"][1],
            ParseJsonText("[[4000, 1, 36, 110], [4100, 0, 36, 0], [12000, 1, 36, 110], [12100, 0, 36, 0]]"));
  // Render gives the same events for the full description; a short one is refused there.
  const VxJson render = link.RequestRender(0, FullSong(), 0, "flac");
  EXPECT_EQ(render["render"], midi["midi"]);
  EXPECT_EQ(VxServerLink::ResultCode(link.RequestRender(0, ShortSong(), 0, "wav")), VX_REF_BAD_FIELD);

  // Validation: a whole number, the same for the same song and key, another for another key.
  const VxJson first = link.RequestValidation(5, FullSong(), 3);
  ASSERT_TRUE(first["validation"].is_number_integer());
  EXPECT_EQ(link.RequestValidation(5, FullSong(), 3)["validation"], first["validation"]);
  EXPECT_NE(link.RequestValidation(5, FullSong(), 4)["validation"], first["validation"]);
}

TEST(RefServerEndpoints, NewsArticlesWithTheirPictures) {
  VxRefTestServer server;
  const VxJson articles = ParseJsonText(R"([
    {"art_type": 1, "time": 1700000000, "expiration": 0, "title": "Old", "content": "c1", "language": "EN",
     "link_text": "", "link_action": "", "image_name": "old.jpg"},
    {"art_type": 2, "time": 1700000500, "expiration": 0, "title": "New \u00e9", "content": "c2", "language": "EN",
     "link_text": "More", "link_action": "https://example.org/a", "image_name": "new.png"},
    {"art_type": 1, "time": 1700000600, "expiration": 0, "title": "Andere", "content": "c3", "language": "DE",
     "link_text": "", "link_action": "", "image_name": ""},
    {"art_type": 1, "time": 1700000700, "expiration": 1, "title": "Expired", "content": "c4", "language": "EN",
     "link_text": "", "link_action": "", "image_name": ""}])");
  std::string error;
  ASSERT_EQ(server.Server().AddArticles(articles, error), 4) << error;
  EXPECT_EQ(server.Server().AddArticles(ParseJsonText(R"([{"art_type": 1}])"), error), -1);
  EXPECT_EQ(server.Server().AddArticles(
                ParseJsonText(R"([{"art_type": 1, "time": 1, "expiration": 0, "title": "", "content": "",
    "language": "EN", "link_text": "", "link_action": "", "image_name": "../x.png"}])"),
                error),
            -1);
  fs::create_directories(fs::path(server.Server().PublicFolder()) / "articles");
  std::ofstream(fs::path(server.Server().PublicFolder()) / "articles" / "new.png", std::ios::binary) << "PNG";

  VxServerLink link(server.ClientConfig());
  const VxJson all = link.FetchArticles(0, "EN");
  ASSERT_EQ(VxServerLink::ResultCode(all), 0);
  const VxJson list = ParseJsonText(all["articles"].get<std::string>());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["title"], "Old");
  EXPECT_EQ(list[1]["title"], "New \u00e9");
  EXPECT_EQ(list[1]["link_action"], "https://example.org/a");
  EXPECT_EQ(ParseJsonText(link.FetchArticles(1700000000, "EN")["articles"].get<std::string>()).size(), 1u);
  EXPECT_EQ(ParseJsonText(link.FetchArticles(0, "DE")["articles"].get<std::string>()).size(), 1u);
  VxRefScratch cache;
  EXPECT_EQ(link.DownloadFile("articles/" + list[1]["image_name"].get<std::string>(), cache.Path()), 0);
  EXPECT_EQ(link.DownloadFile("articles/old.jpg", cache.Path()), VX_DOWNLOAD_FILE_STATUS);
}
