// The log-in, the account requests and the news through the engine, against a scripted server (exact
// answers, refusals and malformed answers) and against a server that does not listen.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxToolbox.h"

namespace {

namespace fs = std::filesystem;

// A complete profile answer: status 0 and a value of the right type for every key the profile test
// checks. That test spoils one value at a time, so an incomplete base here would make its failure
// cases pass for the wrong reason.
VxJson Profile() {
  return VxJson{{"status", 0},
                {"display_name", "Dee"},
                {"bio", "Plays bass"},
                {"email", "d@example.org"},
                {"avatar", "1,DEF,0,1,2,3,De"},
                {"badges", "b1"},
                {"score", 12},
                {"followers", 3},
                {"discoveries", 4},
                {"remixes", 5},
                {"link1", "l1"},
                {"link2", "l2"},
                {"link3", "l3"},
                {"link4", "l4"},
                {"link5", "l5"}};
}

// An article entry in which only the time and the picture name vary; the news test gives its two
// articles different times and pictures.
VxJson Article(std::int64_t aTime, const std::string& aPicture) {
  return VxJson{{"art_type", 1},          {"time", aTime},        {"expiration", 0},     {"title", "News"},
                {"content", "Text"},      {"language", "EN"},     {"link_text", "more"}, {"link_action", "open"},
                {"image_name", aPicture}, {"image_exists", false}};
}

// Runs aRequest and answers whether the words it left (aWords, read after it) are the program's words
// for aAnswer's limit as told when the answer came: at some moment while aRequest ran ("" for an answer
// that no limit refused).
template <typename Request, typename Words>
bool LeavesLimitWordsOf(const VxJson& aAnswer, VxAccountWait aWait, Request&& aRequest, Words&& aWords) {
  // The words depend on the moment handed to VxAccountLimitText, and the engine picks its own
  // moment somewhere inside aRequest. Taking the clock on both sides lets the check hold when the
  // text changes between the two readings, for example when a remaining time steps down by one
  // unit.
  const auto before = std::chrono::system_clock::now();
  aRequest();
  const auto after = std::chrono::system_clock::now();
  const std::string words = aWords();
  // An answer that no limit refused gives no text, which counts as "" here. The check then demands
  // that aWords is empty too, so words left over from an earlier request fail it.
  return words == VxAccountLimitText(aAnswer, aWait, before).value_or(std::string()) ||
         words == VxAccountLimitText(aAnswer, aWait, after).value_or(std::string());
}

// Gives each test its own data folder, scripted server and engine, so no account, news or
// catalogue carries over from one test to the next.
class VxEngineServer : public ::testing::Test {
 protected:
  void SetUp() override {
    VxQuietLog();
    mEngine = VxStartEngine(mData.Path(), mServer.ClientConfig(), &mStartResult);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use mEngine
    // without checking it.
    ASSERT_EQ(mStartResult, 0);
  }
  void TearDown() override { ResetLogSeams(); }

  // Members are destroyed in reverse order of declaration: the engine goes first, while the server
  // it talks to and the folder it was started on still exist. Keep mEngine last.
  VxEngineDataFolder mData;
  VxScriptServer mServer;
  // Starts at -1 so that a start which never writes its result fails the check in SetUp instead of
  // passing as 0.
  int mStartResult = -1;
  std::unique_ptr<VxEngine> mEngine;
};

TEST_F(VxEngineServer, LogInStoresTheAccountAndDrawsACatalogue) {
  VxJson answer = {{"status", 0}, {"token", "t0k"}, {"version_build", 7}, {"version_text", "7.0 beta"}};
  // The handler holds answer by reference, so it is registered once and each later assignment to
  // answer scripts the next reply. The other tests here use the same pattern.
  mServer.OnPost("/api/users/login", [&answer](const VxJson&) { return answer; });
  const auto store = mEngine->GetUserStore();
  // A copy of the engine's generator: drawing from it foretells the seeds of the next two log-ins
  // without moving the engine's own generator. It has to be taken before the first log-in, and it
  // fits only if a log-in makes this one draw and no other.
  VxPcg64 probe = *mEngine->GetRandomGenerator();
  const std::int64_t firstSeed = probe.Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE);
  const std::int64_t secondSeed = probe.Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE);

  VxLogCapture log;
  const std::string name = " Dee Bass";  // used exactly as typed
  // Whole seconds, read before the request, so a log-in within the same second still satisfies the
  // "not earlier than" check below.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  ASSERT_EQ(mEngine->LogIn(name, "secret"), VX_STATUS_ALLOK);
  const VxJson sent = mServer.LastData("/api/users/login");
  EXPECT_EQ(sent["user"], UserIdOfName(name));
  EXPECT_EQ(sent["password"], "secret");
  EXPECT_EQ(sent["serial"], mEngine->GetInstallationID());
  EXPECT_EQ(sent["version_build"], VX_BUILD_NUMBER);
  EXPECT_EQ(store->GetAccountName(), name);
  EXPECT_EQ(store->GetUserId(), UserIdOfName(name));
  EXPECT_GE(store->GetLastLogin(), before);
  EXPECT_EQ(store->GetPassword(), "");  // the engine keeps no password
  EXPECT_EQ(mEngine->GetNewestBuild(), 7);
  EXPECT_EQ(mEngine->GetNewestVersionText(), "7.0 beta");
  EXPECT_EQ(mEngine->GetCatalogueSize(), VX_ENGINE_CATALOGUE_SIZE);
  EXPECT_TRUE(log.Contains("Starting pack's Seed : " + std::to_string(firstSeed)));
  // A second log-in takes the next draw and a new catalogue.
  ASSERT_EQ(mEngine->LogIn(name, "secret"), VX_STATUS_ALLOK);
  EXPECT_TRUE(log.Contains("Starting pack's Seed : " + std::to_string(secondSeed)));
  EXPECT_TRUE(log.Reports().empty());

  // Refusals and malformed answers change nothing.
  store->SetAccountName("kept");
  // The store now holds "kept" while the refused log-ins use "other", so a log-in that wrote the
  // name before checking the answer would show up at the end.
  answer = {{"status", 1001}};
  EXPECT_EQ(mEngine->LogIn("other", "wrong"), 1001);
  EXPECT_TRUE(log.Contains("Returned status code: 1001"));
  answer = {{"token", "x"}};
  EXPECT_EQ(mEngine->LogIn("other", "pw"), VX_ACCOUNT_NO_ANSWER);
  EXPECT_TRUE(log.Contains("Malformed server answer."));
  // The "http" key makes the scripted server fail at the HTTP level. The caller gets only
  // VX_ACCOUNT_NO_ANSWER, and the number 502 survives in the log alone.
  answer = {{"http", 502}};
  EXPECT_EQ(mEngine->LogIn("other", "pw"), VX_ACCOUNT_NO_ANSWER);
  EXPECT_TRUE(log.Contains("Could not connect to server. Error: 502"));
  // A server that took the request and gave no reply in time is told apart from one not reached.
  answer = {{"error", VX_SERVER_TIMED_OUT}};
  EXPECT_EQ(mEngine->LogIn("other", "pw"), VX_SERVER_TIMED_OUT);
  answer = {{"error", VX_SERVER_NO_CONNECTION}};
  EXPECT_EQ(mEngine->LogIn("other", "pw"), VX_ACCOUNT_NO_ANSWER);
  EXPECT_EQ(store->GetAccountName(), "kept");
  // Still the 7 from the successful log-ins: none of the failed answers reset it.
  EXPECT_EQ(mEngine->GetNewestBuild(), 7);
}

TEST_F(VxEngineServer, ALogInAskedToWaitKeepsTheProgramsWordsUntilTheNextAnswer) {
  VxJson answer;
  mServer.OnPost("/api/users/login", [&answer](const VxJson&) { return answer; });
  struct Case {
    const char* name;
    VxJson answer;
    int code;
    bool paused;  // the words of paused log-ins stay for the page, never the server's
  };
  // The order matters, since all cases run on one engine: "wrong password" follows a paused
  // account and so proves that the old words are dropped. Status 1011 alone means a pause, 1011
  // with the busy message becomes VX_SERVER_BUSY, and the busy message under 1009 changes nothing.
  const Case cases[] = {
      {"paused account",
       {{"status", 1011},
        {"retry_after", 900},
        {"message", "too many failed log-ins for this account: try again in 15 minutes"}},
       1011,
       true},
      {"wrong password", {{"status", 1001}, {"message", "not for the user"}}, 1001, false},
      {"wait without words", {{"status", 1011}, {"retry_after", 1}}, 1011, true},
      {"wait without its end", {{"status", 1011}, {"message", 15}}, 1011, true},
      // A server too busy for the request: the program says so in its own words.
      {"busy server",
       {{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}},
       VX_SERVER_BUSY,
       false},
      {"busy words of another status", {{"status", 1009}, {"message", "the server is busy"}}, 1009, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = c.answer;
    int code = 0;
    EXPECT_TRUE(LeavesLimitWordsOf(
        c.answer, VxAccountWait::LogInsPaused, [&] { code = mEngine->LogIn("dee", "pw"); },
        [&] { return mEngine->GetAccountLimitText(); }));
    EXPECT_EQ(code, c.code);
    // rfind with position 0 can match only at the very start, so this is a "begins with" test. It
    // pins the opening words themselves, which the comparison with VxAccountLimitText above cannot
    // do.
    EXPECT_EQ(mEngine->GetAccountLimitText().rfind("Too many wrong passwords: log-ins", 0) == 0, c.paused)
        << mEngine->GetAccountLimitText();
  }
}

TEST_F(VxEngineServer, AccountRequestsReturnTheServersWord) {
  VxJson answer = {{"status", 0}};
  // All four paths share one answer, so a single assignment scripts the replies to all four
  // requests.
  for (const char* path :
       {"/api/users/register", "/api/users/pass_recover", "/api/users/pass_change", "/api/users/email_change"}) {
    mServer.OnPost(path, [&answer](const VxJson&) { return answer; });
  }
  // Sends the four requests in the order written and collects their codes, so one comparison
  // covers them all.
  auto all = [this] {
    return std::vector<int>{mEngine->RegisterAccount("dee", "pw", "d@example.org", "123", "Dee", "bio", "av"),
                            mEngine->ResetPassword("dee", "new", "d@example.org", "456"),
                            mEngine->ChangePassword("dee", "old", "new"),
                            mEngine->ChangeEmail("dee", "e@example.org", "789")};
  };
  VxLogCapture log;
  // Round brackets give four elements of value 0; braces would give the two elements 4 and 0.
  EXPECT_EQ(all(), std::vector<int>(4, 0));
  answer = {{"status", 1003}};
  EXPECT_EQ(all(), std::vector<int>(4, 1003));
  // Unlike a log-in, these requests hand a refusal back without logging its status. The check has
  // to follow the 1003 round to mean anything.
  EXPECT_FALSE(log.Contains("Returned status code"));
  // The same status 1011 ends in two codes: with the busy message it becomes VX_SERVER_BUSY, with
  // any other wait, as in the next answer, it stays 1011.
  answer = {{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};
  EXPECT_EQ(all(), std::vector<int>(4, VX_SERVER_BUSY));
  answer = {{"status", 1011}, {"retry_after", 3600}, {"message", "too many wrong codes: try again in 1 hour"}};
  EXPECT_EQ(all(), std::vector<int>(4, 1011));
  answer = {{"other", 1}};
  EXPECT_EQ(all(), std::vector<int>(4, VX_ACCOUNT_NO_ANSWER));
  EXPECT_TRUE(log.Contains("Malformed server answer."));
  EXPECT_EQ(mServer.LastData("/api/users/register")["id"], UserIdOfName("dee"));
}

// An account request that a limit of the server refused keeps the program's words for it, for the page:
// codes held back or a code that no longer holds where the request uses a code, a pause where it
// checks the password. The next answer replaces them.
TEST_F(VxEngineServer, AccountRequestsKeepTheWordsOfTheLimitThatRefusedThem) {
  VxJson answer;
  for (const char* path :
       {"/api/users/register", "/api/users/pass_recover", "/api/users/pass_change", "/api/users/email_change"}) {
    mServer.OnPost(path, [&answer](const VxJson&) { return answer; });
  }
  // One account request to send, with the kind of wait whose words the engine is expected to
  // choose for it. The kind belongs to the request, not to the answer.
  struct Request {
    const char* mName;
    std::function<int()> mSend;
    VxAccountWait mWait;
  };
  const Request requests[] = {
      {"registration",
       [this] { return mEngine->RegisterAccount("dee", "pw", "d@example.org", "123", "Dee", "bio", "av"); },
       VxAccountWait::CodesHeld},
      {"recovery", [this] { return mEngine->ResetPassword("dee", "new", "d@example.org", "456"); },
       VxAccountWait::CodesHeld},
      {"password change", [this] { return mEngine->ChangePassword("dee", "old", "new"); },
       VxAccountWait::PasswordChangesPaused},
      {"e-mail change", [this] { return mEngine->ChangeEmail("dee", "e@example.org", "789"); },
       VxAccountWait::CodesHeld},
  };
  struct Answer {
    VxJson mAnswer;
    int mCode;
  };
  // Status 1004 comes with a voided code, an expired code and no state at all, so the words must
  // follow code_state and not the status alone. Status 0 stands last and shows that a success
  // leaves no words behind.
  const Answer answers[] = {
      {{{"status", 1011}, {"retry_after", 3600}, {"message", "too many wrong codes: try again in 60 minutes"}}, 1011},
      {{{"status", 1004}, {"code_state", "voided"}, {"message", "the code is void after 5 wrong tries"}}, 1004},
      {{{"status", 1004}, {"code_state", "expired"}}, 1004},
      {{{"status", 1004}}, 1004},
      {{{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}},
       VX_SERVER_BUSY},
      {{{"status", 0}}, 0},
  };
  // Each request meets every answer on the same engine, so the words of one round are still there
  // when the next begins and must be replaced by it.
  for (const Request& request : requests) {
    for (const Answer& a : answers) {
      // The dumped answer tells apart the rounds that share a status, such as the three with 1004.
      SCOPED_TRACE(std::string(request.mName) + " " + a.mAnswer.dump());
      answer = a.mAnswer;
      int code = -1;
      EXPECT_TRUE(LeavesLimitWordsOf(
          a.mAnswer, request.mWait, [&] { code = request.mSend(); }, [&] { return mEngine->GetAccountLimitText(); }))
          << mEngine->GetAccountLimitText();
      EXPECT_EQ(code, a.mCode);
    }
  }
}

TEST_F(VxEngineServer, OwnProfileGoesIntoTheUserStoreWhole) {
  VxJson answer = Profile();
  mServer.OnGet("/api/users/profile", [&answer](const VxJson&) { return answer; });
  // The upload posts to the same path that the fetch reads. The empty object has neither a status
  // nor an error, which is the failure the upload is checked for below.
  mServer.OnPost("/api/users/profile", [](const VxJson&) { return VxJson::object(); });
  const auto store = mEngine->GetUserStore();
  // Without a user id the fetch ends before anything is sent, which the request count of 0
  // confirms.
  EXPECT_EQ(mEngine->FetchOwnProfile(), VX_ENGINE_PROFILE_NO_USER);
  EXPECT_EQ(mServer.Count("/api/users/profile"), 0);

  store->SetUserId(4321);
  ASSERT_EQ(mEngine->FetchOwnProfile(), 0);
  // The fetch sends the id as text, "4321", while the upload further down sends it as the number
  // 4321.
  EXPECT_EQ(mServer.LastData("/api/users/profile")["items"][0], "4321");
  EXPECT_EQ(store->GetDisplayName(), "Dee");
  EXPECT_EQ(store->GetBio(), "Plays bass");
  EXPECT_EQ(store->GetEmail(), "d@example.org");
  EXPECT_EQ(store->GetAvatar(), "1,DEF,0,1,2,3,De");
  EXPECT_EQ(store->GetBadges(), "b1");
  EXPECT_EQ(store->GetScore(), 12);
  EXPECT_EQ(store->GetFollowers(), 3);
  EXPECT_EQ(store->GetDiscoveries(), 4);
  EXPECT_EQ(store->GetRemixes(), 5);
  EXPECT_EQ(store->GetLinks(), (std::vector<std::string>{"l1", "l2", "l3", "l4", "l5"}));

  // A profile with a value missing or mistyped changes nothing.
  answer = Profile();
  answer.erase("link3");
  // The changed name is the probe: link3 is missing, so if values were stored one by one as they
  // were read, "Other" could reach the store before the gap was noticed.
  answer["display_name"] = "Other";
  EXPECT_EQ(mEngine->FetchOwnProfile(), VX_SERVER_NO_RESULT);
  answer = Profile();
  // Text in place of a number: "12" is not converted, and the whole profile is refused.
  answer["score"] = "12";
  EXPECT_EQ(mEngine->FetchOwnProfile(), VX_SERVER_NO_RESULT);
  EXPECT_EQ(store->GetDisplayName(), "Dee");
  answer = {{"status", 1005}};
  EXPECT_EQ(mEngine->FetchOwnProfile(), 1005);

  // The upload sends the stored name and bio; an answer without status or error is a failure.
  EXPECT_EQ(mEngine->UploadProfile(), VX_SERVER_NO_RESULT);
  // Fetch and upload share the path, so this must be read before any further request to it; the
  // last one so far is the upload.
  const VxJson sent = mServer.LastData("/api/users/profile");
  EXPECT_EQ(sent["user_id"], 4321);
  EXPECT_EQ(sent["display_name"], "Dee");
  EXPECT_EQ(sent["bio"], "Plays bass");
  // A server too busy for the upload.
  mServer.OnPost("/api/users/profile", [](const VxJson&) {
    return VxJson{{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};
  });
  EXPECT_EQ(mEngine->UploadProfile(), VX_SERVER_BUSY);
}

TEST_F(VxEngineServer, NewsArrivesInTimeOrderAndPicturesLandInTheCache) {
  VxJson articles = VxJson::array({Article(300, "a.png"), Article(100, "b.png")});
  // The article list travels as a string holding JSON, not as a nested array, hence the dump; the
  // empty list below is likewise the text "[]".
  VxJson answer = {{"status", 0}, {"articles", articles.dump()}};
  mServer.OnGet("/api/services/articles", [&answer](const VxJson&) { return answer; });
  ASSERT_EQ(mEngine->LoadNewsCache(), 0);
  auto [added, saved] = mEngine->FetchNews();
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(mServer.LastData("/api/services/articles")["items"], VxJson::array({"0", "EN"}));
  EXPECT_TRUE(fs::exists(mData.Path() + "/article_cache.json"));
  // Two articles fit on one page, so the last page is page 0.
  EXPECT_EQ(mEngine->GetNewsCountAndLastPage(), std::make_pair(std::int64_t{2}, std::int64_t{0}));

  // An empty answer still rewrites the cache.
  answer = {{"status", 0}, {"articles", "[]"}};
  // The file from the first fetch is removed so that finding it again proves a new write.
  fs::remove(mData.Path() + "/article_cache.json");
  std::tie(added, saved) = mEngine->FetchNews();
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(fs::exists(mData.Path() + "/article_cache.json"));

  // Failures: the transport's code, or the refusal's status; nothing stored.
  VxLogCapture log;
  answer = {{"http", 500}};
  // The news hands on the HTTP status itself, where a log-in turns a 502 into
  // VX_ACCOUNT_NO_ANSWER.
  EXPECT_EQ(mEngine->FetchNews().second, 500);
  answer = {{"status", 5}};
  EXPECT_EQ(mEngine->FetchNews().second, 5);
  answer = {{"other", 5}};
  EXPECT_EQ(mEngine->FetchNews().second, VX_SERVER_NO_RESULT);
  // Still the two articles of the first fetch after three failed ones.
  EXPECT_EQ(mEngine->GetNewsCountAndLastPage().first, 2);

  // Pictures: the file lands in "image_cache" (made on first use) under the path's last part.
  mServer.OnFile("/articles/deep/a.png", "PNGDATA");
  // Only "a.png" names the cached file; the folder "deep" is dropped. The path is given without
  // the leading slash that the server's path has.
  EXPECT_EQ(mEngine->DownloadArticlePicture("articles/deep/a.png"), 0);
  std::ifstream in(mData.Path() + "/image_cache/a.png");
  std::string bytes;
  in >> bytes;
  EXPECT_EQ(bytes, "PNGDATA");
  EXPECT_EQ(mEngine->DownloadArticlePicture("articles/none.png"), VX_DOWNLOAD_FILE_STATUS);
  // A failed download must not leave an empty or partial file that could later pass for the
  // picture.
  EXPECT_FALSE(fs::exists(mData.Path() + "/image_cache/none.png"));
}

TEST(VxEngineServerDown, EveryRequestEndsWithTheTransportCode) {
  VxQuietLog();
  VxEngineDataFolder data;
  auto engine = VxStartEngine(data.Path(), VxDeadServerConfig());
  VxLogCapture log;
  EXPECT_EQ(engine->LogIn("dee", "pw"), VX_ACCOUNT_NO_ANSWER);
  // The log-in returns the general VX_ACCOUNT_NO_ANSWER, so the transport's own code is seen only
  // in the log; the requests below return it directly.
  EXPECT_TRUE(log.Contains("Could not connect to server. Error: 10002"));
  EXPECT_EQ(engine->GetNewestBuild(), 0);
  EXPECT_EQ(engine->GetUserStore()->GetUserId(), 0);
  // Without this the next log check would be met by the line the log-in has already written.
  log.Clear();
  EXPECT_EQ(engine->RegisterAccount("dee", "pw", "e", "c", "d", "b", "a"), VX_SERVER_NO_CONNECTION);
  EXPECT_TRUE(log.Contains("Could not connect to server. Error: 10002"));
  EXPECT_EQ(engine->ChangePassword("dee", "a", "b"), VX_SERVER_NO_CONNECTION);
  // Logging out succeeds even though the server cannot be reached.
  EXPECT_EQ(engine->LogOut(), VX_STATUS_ALLOK);
  // The user id is still 0 here, yet the upload gets as far as the connection; only the fetch of
  // the own profile stops at a missing id.
  EXPECT_EQ(engine->UploadProfile(), VX_SERVER_NO_CONNECTION);
  EXPECT_EQ(engine->FetchNews(), std::make_pair(VxArticleList{}, int{VX_SERVER_NO_CONNECTION}));
  EXPECT_EQ(engine->DownloadArticlePicture("articles/x.png"), VX_SERVER_NO_CONNECTION);

  // Composing with keys at hand fails at the request and leaves no song behind.
  ASSERT_EQ(engine->DrawSeededCatalogue(5), 0);
  // The keys are filled in so that composing reaches the request and fails there, not earlier for
  // want of a key.
  VxFillCatalogueSeeds(*engine);
  EXPECT_EQ(engine->ComposeCatalogueSong(0, 0), VX_SERVER_NO_CONNECTION);
  EXPECT_EQ(engine->GetCurrentSong(), nullptr);
  // This test does not use the fixture, so it has to do the fixture's log reset itself.
  ResetLogSeams();
}

}  // namespace
