// The community of the reference server through the real client: sharing songs with their files, the
// unsigned download of a song file, plays, likes, comments and remixes with the counters and scores
// they raise, information edits, follows, activity and notifications, song lists, charts and artist
// lists, and what a member may not do for another.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "VxLog.h"
#include "VxRefCommunity.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"
#include "VxTune.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kStart = 1'700'000'000;

// The keys of a song record, in the order the server writes them.
const std::vector<std::string> kSongKeys = {
    "type",        "id",      "cover",  "artist",          "title",    "avatar",  "user_id",   "display_name",
    "upload_time", "listed",  "plays",  "likes",           "comments", "remixes", "song_desc", "origin_disc_id",
    "dcover",      "dartist", "dtitle", "origin_remix_id", "rcover",   "rartist", "rtitle",    "songfile",
    "genre",       "score"};

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// The "try later" answer: its status, a wait of at most aMaxWait seconds and a message with aWords.
void ExpectTryLater(const VxJson& aAnswer, std::int64_t aMaxWait, const std::string& aWords) {
  EXPECT_EQ(StatusOf(aAnswer), VX_REF_TRY_LATER) << JsonPayloadText(aAnswer);
  EXPECT_GT(aAnswer.value("retry_after", std::int64_t{0}), 0);
  EXPECT_LE(aAnswer.value("retry_after", std::int64_t{0}), aMaxWait);
  EXPECT_NE(aAnswer.value("message", std::string()).find(aWords), std::string::npos) << JsonPayloadText(aAnswer);
}

std::vector<std::uint8_t> SongFile(const std::string& aTitle) {
  const auto song = std::make_shared<VxTune>();
  song->SetArtist("Song Artist");
  song->SetTitle(aTitle);
  return song->SaveBlob();
}

// An upload request as the share task builds it.
VxJson Upload(int aType, std::int64_t aSongId, const std::string& aTitle, int aGenre = 5, int aListed = 1,
              int aOrigin = 0, std::int64_t aOriginId = 0) {
  VxJson request = VxJson::object();
  request["type"] = aType;
  request["song_id"] = std::to_string(aSongId);
  request["listed"] = aListed;
  request["origin"] = aOrigin;
  request["origin_id"] = aOriginId;
  request["artist"] = "Song Artist";
  request["title"] = aTitle;
  request["cover"] = "1,2,3";
  request["description"] = aListed ? "about " + aTitle : "";
  request["genre"] = aGenre;
  request["remix_level"] = aType == 2 ? 40 : 0;
  const std::vector<std::uint8_t> file = SongFile(aTitle);
  request["blob"] = VxJson::binary(std::vector<std::uint8_t>(file.begin(), file.end()));
  return request;
}

VxJson ListKey(int aKind, int aFilter, int aGenre = -1, int aSongType = 0, std::int64_t aSongId = 0,
               std::int64_t aUser = 0) {
  return VxJson{{"listType", aKind},     {"filterType", aFilter},   {"genre", aGenre},
                {"songType", aSongType}, {"songUploadID", aSongId}, {"userID", aUser}};
}

// A server whose clock the test moves, and three members signed in on clients of their own.
class RefCommunityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxRefQuietLog();
    mServer = std::make_unique<VxRefTestServer>([this](VxRefServerConfig& aConfig) {
      aConfig.mClock = [this] { return mNow.load(); };
      aConfig.mMaxSongFile = 64 * 1024;
      aConfig.mOrphanSweepSeconds = 1;
      aConfig.mPlayLogTurn = std::chrono::milliseconds(100);
    });
    for (const char* name : {"ann", "bob", "cid"}) {
      auto link = std::make_unique<VxServerLink>(mServer->ClientConfig());
      ASSERT_EQ(VxRefRegisterAndSignIn(*link, mServer->Server().MailDropFolder(), name,
                                       std::string(name) + "@example.org", "pw"),
                0);
      mLinks.push_back(std::move(link));
      Tick();
    }
  }
  void TearDown() override { ResetLogSeams(); }

  VxServerLink& Ann() { return *mLinks[0]; }
  VxServerLink& Bob() { return *mLinks[1]; }
  VxServerLink& Cid() { return *mLinks[2]; }
  void Tick(std::int64_t aSeconds = 60) { mNow += aSeconds; }

  // Shares a song and answers its upload id.
  std::int64_t Share(VxServerLink& aLink, const VxJson& aRequest) {
    const VxJson answer = aLink.UploadCommunitySong(aRequest);
    EXPECT_EQ(StatusOf(answer), 0) << JsonPayloadText(answer);
    Tick();
    return answer.value("new_id", std::int64_t{0});
  }
  VxJson Song(VxServerLink& aLink, int aType, std::int64_t aId) {
    const VxJson answer = aLink.FetchSongInfo(aType, aId);
    EXPECT_EQ(StatusOf(answer), 0) << JsonPayloadText(answer);
    return answer.contains("result") && answer["result"].size() == 1 ? answer["result"][0] : VxJson::object();
  }
  VxJson Result(const VxJson& aAnswer) {
    EXPECT_EQ(StatusOf(aAnswer), 0) << JsonPayloadText(aAnswer);
    return aAnswer.value("result", VxJson::array());
  }
  std::vector<std::string> Titles(const VxJson& aList) {
    std::vector<std::string> titles;
    for (const VxJson& song : aList) titles.push_back(song["title"].get<std::string>());
    return titles;
  }
  VxJson Profile(VxServerLink& aLink) { return aLink.FetchProfile(aLink.GetUserId()); }
  std::int64_t Id(VxServerLink& aLink) { return aLink.GetUserId(); }

  std::atomic<std::int64_t> mNow{kStart};
  std::unique_ptr<VxRefTestServer> mServer;
  std::vector<std::unique_ptr<VxServerLink>> mLinks;
};

}  // namespace

TEST_F(RefCommunityTest, ASharedSongIsCheckedStoredAndServedByItsFile) {
  // Not shared yet: the check finds nothing.
  VxJson check = Ann().CheckCommunitySong(VxJson{{"song_id", 9001}});
  EXPECT_EQ(StatusOf(check), 0);
  EXPECT_EQ(check["exists"], false);

  const VxJson request = Upload(1, 9001, "First Light", 12);
  const std::int64_t id = Share(Ann(), request);
  EXPECT_EQ(id, 1);
  check = Ann().CheckCommunitySong(VxJson{{"song_id", 9001}});
  EXPECT_EQ(check["exists"], true);
  EXPECT_EQ(check["listed"], 1);
  EXPECT_EQ(check["upload_id"], id);

  // The record carries every key the song pages read, in the server's order.
  const VxJson song = Song(Bob(), 1, id);
  std::vector<std::string> keys;
  for (const auto& [key, value] : song.items()) keys.push_back(key);
  EXPECT_EQ(keys, kSongKeys);
  EXPECT_EQ(song["title"], "First Light");
  EXPECT_EQ(song["user_id"], Id(Ann()));
  EXPECT_EQ(song["display_name"], "ann Display");
  EXPECT_EQ(song["genre"], 12);
  EXPECT_EQ(song["song_desc"], "about First Light");
  EXPECT_EQ(song["upload_time"], kStart + 180);
  EXPECT_EQ(song["origin_disc_id"], 0);

  // The unsigned download serves exactly the bytes shared.
  const auto [code, bytes, retryAfter] = Bob().DownloadCommunitySong(1, song["songfile"].get<std::string>());
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(bytes.has_value());
  const std::vector<std::uint8_t>& shared = request["blob"].get_binary();
  EXPECT_EQ(*bytes, shared);
  // Discoveries and remixes are numbered apart.
  EXPECT_EQ(Share(Bob(), Upload(2, 9001, "First Remix", 12, 1, 1, id)), 1);
}

// The song information of a song the server does not hold is refused as no such song, the song (0, 0)
// that the program asks for on an activity entry of no song among them; the songs it holds stay served.
TEST_F(RefCommunityTest, SongInformationOfASongNotHeldIsRefusedAsNoSuchSong) {
  const std::int64_t discovery = Share(Ann(), Upload(1, 9010, "Held"));
  ASSERT_EQ(discovery, 1);
  const struct {
    const char* mWhat;
    int mType;
    std::int64_t mId;
  } cases[] = {
      {"no song", 0, 0},
      {"no type, the id of a held song", 0, discovery},
      {"a discovery not held", 1, discovery + 1},
      {"a remix of the held discovery's id", 2, discovery},
      {"a discovery of no id", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mWhat);
    const VxJson answer = Bob().FetchSongInfo(c.mType, c.mId);
    EXPECT_EQ(StatusOf(answer), VX_REF_NO_SUCH_SONG) << JsonPayloadText(answer);
    EXPECT_FALSE(answer.contains("result")) << JsonPayloadText(answer);
  }
  EXPECT_EQ(Song(Bob(), 1, discovery)["title"], "Held");
}

TEST_F(RefCommunityTest, SongFilesThatNoSongNamesAreSweptOnceOld) {
  const VxJson request = Upload(1, 9002, "Kept");
  const std::int64_t id = Share(Ann(), request);
  const fs::path stored = fs::path(mServer->DataFolder()) / "public" / "community" / "discoveries" / "stored";
  const auto aged = [](const fs::path& aPath, std::chrono::hours aAge) {
    fs::create_directories(aPath.parent_path());
    if (!fs::exists(aPath)) std::ofstream(aPath) << "left by a write that failed";
    fs::last_write_time(aPath, fs::file_time_type::clock::now() - aAge);
  };
  // The shared song's file, old now; an orphan as old; and one as young as a write under way.
  std::vector<fs::path> songFiles;
  for (const auto& entry : fs::recursive_directory_iterator(stored)) {
    if (entry.is_regular_file()) songFiles.push_back(entry.path());
  }
  ASSERT_EQ(songFiles.size(), 1u);
  aged(songFiles[0], std::chrono::hours(5));
  const fs::path orphan = stored / "0f" / "0f0000000000000000000000000000aa";
  const fs::path young = stored / "0f" / "0f0000000000000000000000000000bb";
  aged(orphan, std::chrono::hours(5));
  aged(young, std::chrono::hours(0));
  for (int i = 0; i < 300 && fs::exists(orphan); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_TRUE(fs::exists(young));
  const auto [code, bytes, retryAfter] =
      Bob().DownloadCommunitySong(1, Song(Bob(), 1, id)["songfile"].get<std::string>());
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(bytes.has_value());
  const std::vector<std::uint8_t>& shared = request["blob"].get_binary();
  EXPECT_EQ(*bytes, shared);
}

TEST_F(RefCommunityTest, SongFilesAndFieldsAreCheckedBeforeAnythingIsStored) {
  const std::int64_t id = Share(Ann(), Upload(1, 500, "Kept"));
  const auto refused = [&](const VxJson& aRequest, std::int64_t aStatus) {
    EXPECT_EQ(StatusOf(Bob().UploadCommunitySong(aRequest)), aStatus) << JsonPayloadText(aRequest);
  };
  VxJson damaged = Upload(1, 501, "Damaged");
  std::vector<std::uint8_t> bytes = damaged["blob"].get_binary();
  bytes.resize(bytes.size() / 2);
  damaged["blob"] = VxJson::binary(bytes);
  refused(damaged, VX_REF_BAD_SONG);
  VxJson flipped = Upload(1, 502, "Flipped");
  flipped["blob"].get_binary()[0] ^= 0xFF;
  refused(flipped, VX_REF_BAD_SONG);
  // Versions the server does not know: none before the first, none newer than its own.
  for (const int version : {0, VX_SONG_FORMAT_VERSION + 1}) {
    VxJson unknown = Upload(1, 502, "Unknown version");
    unknown["blob"].get_binary()[0] = static_cast<std::uint8_t>(version);
    refused(unknown, VX_REF_BAD_SONG);
  }
  VxJson oversized = Upload(1, 503, "Oversized");
  oversized["blob"] = VxJson::binary(std::vector<std::uint8_t>(64 * 1024 + 1, 1));
  refused(oversized, VX_REF_BAD_SONG);
  VxJson noFile = Upload(1, 504, "No file");
  noFile["blob"] = nullptr;
  refused(noFile, VX_REF_BAD_SONG);
  // A few kilobytes of song that read at once but ask the player for far more notes than a song holds.
  VxJson piledUp = Upload(1, 509, "Piled up");
  {
    const auto song = std::make_shared<VxTune>();
    song->AddTrack(std::make_shared<VxLane>(), true);
    const auto passage = song->CreatePassage(0, 0, 1, 1, 0);
    for (int i = 0; i < 1000; ++i) passage->AddNote(60, i, 1, 90);
    const auto part = song->CreatePartModel(1, 1, "P");
    for (int i = 0; i < 300; ++i) song->Place(part, passage)->SetOffset(0);
    for (int i = 0; i < 300; ++i) song->AppendFormSlot(song->MakeFormSlot(part));
    piledUp["blob"] = VxJson::binary(song->SaveBlob());
  }
  refused(piledUp, VX_REF_BAD_SONG);
  refused(Upload(1, 500, "Same song again"), VX_REF_ALREADY_SHARED);
  refused(Upload(2, 505, "Remix of nothing", 5, 1, 1, 77), VX_REF_NO_SUCH_SONG);
  refused(Upload(3, 506, "No such type"), VX_REF_BAD_FIELD);
  refused(Upload(1, 507, "No such genre", 79), VX_REF_BAD_FIELD);
  refused(Upload(1, 508, "Origin without type", 5, 1, 0, id), VX_REF_BAD_FIELD);

  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT COUNT(*) FROM songs"), 1);
  EXPECT_EQ(
      VxRefQueryNumber(mServer->DataFolder(), "SELECT discoveries FROM users WHERE id = " + std::to_string(Id(Bob()))),
      0);
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(mServer->DataFolder()) / "public" / "community")) {
    files += entry.is_regular_file();
  }
  EXPECT_EQ(files, 1u);
  // Without a session nothing is shared, listed or counted.
  VxServerLink stranger(mServer->ClientConfig());
  EXPECT_EQ(StatusOf(stranger.UploadCommunitySong(Upload(1, 600, "Anonymous"))), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(stranger.FetchCommunityList(ListKey(1, 2))), VX_REF_NOT_SIGNED_IN);
}

TEST_F(RefCommunityTest, PlaysLikesCommentsAndRemixesRaiseCountersAndScores) {
  const std::int64_t disc = Share(Ann(), Upload(1, 700, "Counted"));

  // Plays: one per member and song within the play window.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(StatusOf(Bob().SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", disc}})), 0);
  EXPECT_EQ(StatusOf(Cid().SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", disc}})), 0);
  Tick(1801);
  EXPECT_EQ(StatusOf(Bob().SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", disc}})), 0);
  EXPECT_EQ(StatusOf(Bob().SendCommunityEvent(VxJson{{"event", 9}, {"song_type", 1}, {"id", disc}})), VX_REF_BAD_FIELD);

  // Likes: once per member and song; the second changes nothing.
  EXPECT_EQ(StatusOf(Bob().SendLike(1, disc, 1700000000, 5, Id(Ann()))), 0);
  EXPECT_EQ(StatusOf(Bob().SendLike(1, disc, 30, 5, Id(Ann()))), VX_REF_ALREADY_LIKED);
  EXPECT_EQ(StatusOf(Ann().SendLike(1, disc, 30, 5, Id(Ann()))), 0);

  // Comments are stored as given, markup and all, newest first.
  EXPECT_EQ(StatusOf(Bob().PostComment(1, disc, Id(Ann()), "<b>x</b> & \"quoted\" é")), 0);
  Tick();
  EXPECT_EQ(StatusOf(Cid().PostComment(1, disc, 0, "second")), 0);
  EXPECT_EQ(StatusOf(Cid().PostComment(1, disc, 0, "")), VX_REF_BAD_FIELD);
  const VxJson comments = Result(Ann().FetchComments(1, disc));
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0]["comment"], "second");
  EXPECT_EQ(comments[1]["comment"], "<b>x</b> & \"quoted\" é");
  EXPECT_EQ(comments[1]["user_id"], Id(Bob()));
  EXPECT_EQ(comments[1]["display_name"], "bob Display");
  EXPECT_EQ(comments[1]["avatar"], "avatar:1");
  EXPECT_EQ(comments[1]["comment_time"], mNow.load() - 60);

  // A remix of the discovery, and a remix of that remix.
  const std::int64_t remix = Share(Bob(), Upload(2, 700, "Counted (Bob Remix)", 5, 1, 1, disc));
  const std::int64_t again = Share(Cid(), Upload(2, 700, "Counted (Cid Remix)", 5, 1, 2, remix));
  const VxJson second = Song(Ann(), 2, again);
  EXPECT_EQ(second["origin_disc_id"], disc);
  EXPECT_EQ(second["dtitle"], "Counted");
  EXPECT_EQ(second["origin_remix_id"], remix);
  EXPECT_EQ(second["rtitle"], "Counted (Bob Remix)");

  // Plays on PostgreSQL count once the play log is summed.
  mServer->Server().SumLoggedPlays();
  const VxJson song = Song(Ann(), 1, disc);
  EXPECT_EQ(song["plays"], 3);
  EXPECT_EQ(song["likes"], 2);
  EXPECT_EQ(song["comments"], 2);
  EXPECT_EQ(song["remixes"], 1);  // the remix of the remix counts on the remix
  EXPECT_EQ(song["score"], 3 * 1 + 2 * 3 + 2 * 4 + 1 * 8);
  EXPECT_EQ(Song(Ann(), 2, remix)["remixes"], 1);
  EXPECT_EQ(Song(Ann(), 2, remix)["score"], 8);

  // A member's score is the sum of the member's listed songs' scores.
  const VxJson ann = Profile(Ann());
  EXPECT_EQ(ann["score"], 25);
  EXPECT_EQ(ann["discoveries"], 1);
  EXPECT_EQ(Profile(Bob())["score"], 8);
  EXPECT_EQ(Profile(Bob())["remixes"], 1);
  // Unknown songs are refused with their own status.
  EXPECT_EQ(StatusOf(Bob().SendLike(2, 99, 0, 0, 0)), VX_REF_NO_SUCH_SONG);
  EXPECT_EQ(StatusOf(Bob().PostComment(1, 99, 0, "lost")), VX_REF_NO_SUCH_SONG);
}

// On PostgreSQL a counted play waits in the play log: the server's own turn sums it, and so does a stop.
// So does a member's score left in the score log by a process that stopped after the write's commit.
TEST_F(RefCommunityTest, LoggedPlaysAndScoresReachTheCountersByTheServersTurnAndAtItsStop) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "plays are counted in their own write on SQLite";
  const std::int64_t disc = Share(Ann(), Upload(1, 710, "Logged"));
  EXPECT_EQ(StatusOf(Bob().SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", disc}})), 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Song(Ann(), 1, disc)["plays"] != 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Song(Ann(), 1, disc)["plays"], 1);
  EXPECT_EQ(Profile(Ann())["score"], 1);

  const std::string ann = std::to_string(Id(Ann()));
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(),
                             "INSERT INTO score_log (user_id, points) VALUES (" + ann + ", 5) RETURNING 1"),
            1);
  EXPECT_EQ(StatusOf(Cid().SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", disc}})), 0);
  mServer->Server().Stop();
  const std::string ofSong = " WHERE type = 1 AND id = " + std::to_string(disc);
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT plays FROM songs" + ofSong), 2);
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT COUNT(*) FROM play_log"), 0);
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT score FROM users WHERE id = " + ann), 1 + 5 + 1);
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT COUNT(*) FROM score_log"), 0);
}

// The play log is summed a few songs at a time: a log of more songs than one part takes is summed
// whole, each song's plays once.
TEST_F(RefCommunityTest, APlayLogOfManySongsIsSummedWhole) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "plays are counted in their own write on SQLite";
  const std::int64_t disc = Share(Ann(), Upload(1, 720, "Played often"));
  // Three plays of the song among single plays of more songs than two parts take (songs that are not
  // there: their plays leave the log all the same).
  const std::int64_t others = 2 * VxRefCommunity::kPlayLogSongsAtOnce + 7;
  const std::string logged =
      "WITH added AS (INSERT INTO play_log (song_type, song) SELECT 1, 1000000 + n FROM "
      "generate_series(1, " +
      std::to_string(others) + ") AS n UNION ALL SELECT 1, " + std::to_string(disc) +
      " FROM generate_series(1, 3) RETURNING 1) SELECT COUNT(*) FROM added";
  ASSERT_EQ(VxRefQueryNumber(mServer->DataFolder(), logged), others + 3);
  // The server's own turn may take some parts first: the sum that follows it leaves the log empty.
  EXPECT_LE(mServer->Server().SumLoggedPlays(), others + 3);
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT COUNT(*) FROM play_log"), 0);
  EXPECT_EQ(Song(Ann(), 1, disc)["plays"], 3);
  EXPECT_EQ(Profile(Ann())["score"], 3);
}

TEST_F(RefCommunityTest, OnlyTheUploaderEditsASongsInformation) {
  const std::int64_t listed = Share(Ann(), Upload(1, 800, "Mine"));
  VxJson edit = VxJson{{"type", 1},    {"upload_id", listed},        {"artist", "Other"}, {"title", "Taken"},
                       {"cover", "9"}, {"description", "not yours"}, {"genre", 3}};
  EXPECT_EQ(StatusOf(Bob().EditCommunitySong(edit)), VX_REF_NOT_OWNER);
  EXPECT_EQ(Song(Ann(), 1, listed)["title"], "Mine");
  edit["title"] = "Renamed";
  const VxJson own = Ann().EditCommunitySong(edit);
  EXPECT_EQ(StatusOf(own), 0);
  EXPECT_FALSE(own.contains("new_id"));
  EXPECT_EQ(Song(Ann(), 1, listed)["title"], "Renamed");
  EXPECT_EQ(Song(Ann(), 1, listed)["genre"], 3);

  // An unlisted discovery (the origin of a remix) is not in the lists; its uploader lists it by an edit.
  const std::int64_t origin = Share(Bob(), Upload(1, 801, "Origin", 5, 0));
  Share(Bob(), Upload(2, 801, "Origin (Remix)", 5, 1, 1, origin));
  EXPECT_EQ(Titles(Result(Cid().FetchCommunityList(ListKey(1, 2)))), (std::vector<std::string>{"Renamed"}));
  EXPECT_EQ(Profile(Bob())["discoveries"], 0);
  // Another member who discovered the same catalogue song gets a listed discovery of their own.
  const VxJson check = Cid().CheckCommunitySong(VxJson{{"song_id", 801}});
  EXPECT_EQ(check["listed"], 0);
  EXPECT_EQ(check["upload_id"], origin);
  const VxJson copy = Cid().EditCommunitySong(VxJson{{"type", 1},
                                                     {"upload_id", origin},
                                                     {"artist", "Song Artist"},
                                                     {"title", "Origin"},
                                                     {"cover", "1"},
                                                     {"description", "found it"},
                                                     {"genre", 5}});
  ASSERT_EQ(StatusOf(copy), 0);
  ASSERT_TRUE(copy.contains("new_id"));
  const VxJson copied = Song(Cid(), 1, copy["new_id"].get<std::int64_t>());
  EXPECT_EQ(copied["user_id"], Id(Cid()));
  EXPECT_EQ(copied["listed"], 1);
  EXPECT_EQ(copied["songfile"], Song(Cid(), 1, origin)["songfile"]);
  EXPECT_EQ(Song(Cid(), 1, origin)["listed"], 0);
  EXPECT_EQ(Song(Cid(), 1, origin)["user_id"], Id(Bob()));
  // The uploader's own edit lists the unlisted song.
  EXPECT_EQ(StatusOf(Bob().EditCommunitySong(VxJson{{"type", 1},
                                                    {"upload_id", origin},
                                                    {"artist", "Song Artist"},
                                                    {"title", "Origin"},
                                                    {"cover", "1"},
                                                    {"description", "mine"},
                                                    {"genre", 5}})),
            0);
  EXPECT_EQ(Song(Bob(), 1, origin)["listed"], 1);
  EXPECT_EQ(Profile(Bob())["discoveries"], 1);
  // A remix of another member stays theirs.
  EXPECT_EQ(StatusOf(Ann().EditCommunitySong(VxJson{{"type", 2},
                                                    {"upload_id", 1},
                                                    {"artist", "A"},
                                                    {"title", "T"},
                                                    {"cover", "1"},
                                                    {"description", "d"},
                                                    {"genre", 5}})),
            VX_REF_NOT_OWNER);
}

TEST_F(RefCommunityTest, AnotherMembersUnlistedDiscoveryIsCopiedOncePerMember) {
  const std::int64_t origin = Share(Bob(), Upload(1, 900, "Origin", 5, 0));
  VxJson edit = VxJson{{"type", 1},    {"upload_id", origin},       {"artist", "Cid"}, {"title", ""},
                       {"cover", "1"}, {"description", "found it"}, {"genre", 5}};
  // Edit after edit changes the one copy.
  std::int64_t copy = 0;
  for (int i = 0; i < 5; ++i) {
    edit["title"] = "Take " + std::to_string(i);
    const VxJson answer = Cid().EditCommunitySong(edit);
    ASSERT_EQ(StatusOf(answer), 0) << JsonPayloadText(answer);
    ASSERT_TRUE(answer.contains("new_id"));
    if (i == 0) copy = answer["new_id"].get<std::int64_t>();
    EXPECT_EQ(answer["new_id"], copy);
  }
  EXPECT_EQ(VxRefQueryNumber(mServer->DataFolder(), "SELECT COUNT(*) FROM songs WHERE type = 1"), 2);
  EXPECT_EQ(Song(Cid(), 1, copy)["title"], "Take 4");
  EXPECT_EQ(Profile(Cid())["discoveries"], 1);
  EXPECT_EQ(Result(Ann().FetchActivity(0)).size(), 1u);
  // The song is shared, listed, now: a third member gets no copy of it.
  EXPECT_EQ(StatusOf(Ann().EditCommunitySong(edit)), VX_REF_ALREADY_SHARED);
  EXPECT_EQ(Profile(Ann())["discoveries"], 0);
}

TEST_F(RefCommunityTest, CommentFloodsAreLimitedAndEachMemberCountsOnceInTheScore) {
  std::vector<std::int64_t> songs;
  songs.reserve(6);
  for (int i = 0; i < 6; ++i) songs.push_back(Share(Ann(), Upload(1, 950 + i, "Talked about " + std::to_string(i))));
  const std::int64_t first = songs.front();
  // Ten comments of one member on one song in an hour; the score counts the member once.
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(StatusOf(Bob().PostComment(1, first, 0, "again " + std::to_string(i))), 0) << i;
  ExpectTryLater(Bob().PostComment(1, first, 0, "one more"), 3600, "too many comments");
  EXPECT_EQ(StatusOf(Cid().PostComment(1, first, 0, "mine")), 0);
  EXPECT_EQ(Result(Ann().FetchComments(1, first)).size(), 11u);
  EXPECT_EQ(Song(Ann(), 1, first)["comments"], 11);
  EXPECT_EQ(Song(Ann(), 1, first)["score"], 2 * 4);
  EXPECT_EQ(Profile(Ann())["score"], 2 * 4);
  // Sixty comments of one member in an hour, across songs.
  for (std::size_t s = 1; s < songs.size(); ++s) {
    for (int i = 0; i < 10; ++i) ASSERT_EQ(StatusOf(Bob().PostComment(1, songs[s], 0, "more")), 0) << s << " " << i;
  }
  ExpectTryLater(Bob().PostComment(1, songs[1], 0, "too much"), 3600, "too many comments");
  Tick(3601);
  EXPECT_EQ(StatusOf(Bob().PostComment(1, first, 0, "an hour later")), 0);
  EXPECT_EQ(Song(Ann(), 1, first)["comments"], 12);
  EXPECT_EQ(Song(Ann(), 1, first)["score"], 2 * 4);
}

TEST_F(RefCommunityTest, FollowsAndNotificationsAreEachMembersOwn) {
  VxJson followed = Ann().FollowUser(Id(Bob()), 999);
  EXPECT_EQ(StatusOf(followed), 0);
  EXPECT_EQ(followed["followed"], true);
  EXPECT_EQ(Ann().FollowUser(Id(Bob()), 0)["followed"], false);
  EXPECT_EQ(StatusOf(Ann().FollowUser(Id(Ann()), 0)), VX_REF_BAD_FIELD);
  EXPECT_EQ(StatusOf(Ann().FollowUser(424242, 0)), VX_REF_UNKNOWN_USER);
  EXPECT_EQ(Profile(Bob())["followers"], 1);

  // Bob shares: his follower Ann is told; a comment on Bob's song tells Bob.
  const std::int64_t disc = Share(Bob(), Upload(1, 900, "Told"));
  EXPECT_EQ(StatusOf(Cid().PostComment(1, disc, Id(Bob()), "hi")), 0);
  const VxJson annNotes = Result(Ann().FetchNotifications(0));
  ASSERT_EQ(annNotes.size(), 1u);
  EXPECT_EQ(annNotes[0]["notif_type"], 1);
  EXPECT_EQ(annNotes[0]["action_user_id"], Id(Bob()));
  EXPECT_EQ(annNotes[0]["disc_ref_id"], disc);
  EXPECT_EQ(annNotes[0]["dtitle"], "Told");
  EXPECT_TRUE(annNotes[0]["remix_ref_id"].is_null());
  const VxJson bobNotes = Result(Bob().FetchNotifications(0));
  ASSERT_EQ(bobNotes.size(), 2u);
  EXPECT_EQ(bobNotes[0]["notif_type"], 3);  // newest first
  EXPECT_EQ(bobNotes[0]["display_name"], "cid Display");
  EXPECT_FALSE(bobNotes[0]["dcomm_ref_id"].is_null());
  EXPECT_TRUE(bobNotes[0]["rcomm_ref_id"].is_null());
  EXPECT_EQ(bobNotes[1]["notif_type"], 5);
  EXPECT_EQ(bobNotes[1]["action_user_id"], Id(Ann()));
  // The activity shows the share and the comment, newest first.
  const VxJson activity = Result(Cid().FetchActivity(0));
  ASSERT_EQ(activity.size(), 2u);
  EXPECT_FALSE(activity[0]["comm_ref_id"].is_null());
  EXPECT_EQ(activity[0]["user_id"], Id(Cid()));
  EXPECT_TRUE(activity[1]["comm_ref_id"].is_null());
  EXPECT_EQ(activity[1]["disc_ref_id"], disc);
  EXPECT_EQ(activity[1]["activity_time"], kStart + 180);

  // A member cannot act as another: Cid's session does not change Ann's follows or Bob's notifications.
  VxServerLinkConfig config = mServer->ClientConfig();
  VxServerLink impostor(config);
  impostor.LogIn(UserIdOfName("cid"), "pw");
  ASSERT_EQ(impostor.GetUserId(), Id(Cid()));
  const std::string cidToken = impostor.GetSessionToken();
  // The user id is the one of the last log-in attempt: a failed log-in as Ann keeps Cid's token.
  impostor.LogIn(UserIdOfName("ann"), "wrong");
  ASSERT_EQ(impostor.GetUserId(), Id(Ann()));
  ASSERT_EQ(impostor.GetSessionToken(), cidToken);
  EXPECT_EQ(StatusOf(impostor.UnfollowUser(Id(Bob()))), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(impostor.FollowUser(Id(Cid()), 0)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(impostor.ClearNotifications()), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(impostor.FetchNotifications(0)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(Profile(Bob())["followers"], 1);
  EXPECT_EQ(Result(Ann().FetchNotifications(0)).size(), 1u);

  // Each clears and unfollows for themselves only.
  EXPECT_EQ(StatusOf(Bob().ClearNotifications()), 0);
  EXPECT_EQ(Result(Bob().FetchNotifications(0)).size(), 0u);
  EXPECT_EQ(Result(Ann().FetchNotifications(0)).size(), 1u);
  EXPECT_EQ(StatusOf(Ann().UnfollowUser(Id(Bob()))), 0);
  EXPECT_EQ(StatusOf(Ann().UnfollowUser(Id(Bob()))), 0);
  EXPECT_EQ(Profile(Bob())["followers"], 0);
}

TEST_F(RefCommunityTest, RemixesTellTheOriginsUploaderAndListUnderTheirOrigin) {
  const std::int64_t disc = Share(Ann(), Upload(1, 1000, "Root"));
  // The program's two uploads for a remix whose origin had no upload id: the origin unlisted, then the remix.
  const std::int64_t origin = Share(Bob(), Upload(1, 1001, "Plain", 5, 0));
  const std::int64_t fromPlain = Share(Bob(), Upload(2, 1001, "Plain (Remix)", 5, 1, 1, origin));
  const std::int64_t fromRoot = Share(Cid(), Upload(2, 1000, "Root (Remix)", 5, 1, 1, disc));
  const VxJson notes = Result(Ann().FetchNotifications(0));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["notif_type"], 2);
  EXPECT_EQ(notes[0]["remix_ref_id"], fromRoot);
  EXPECT_EQ(notes[0]["rtitle"], "Root (Remix)");
  // The remixes of a song, from each song page.
  for (int kind : {2, 4, 5, 6}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Titles(Result(Ann().FetchCommunityList(ListKey(kind, 6, -1, 1, disc)))),
              (std::vector<std::string>{"Root (Remix)"}));
  }
  EXPECT_EQ(Titles(Result(Ann().FetchCommunityList(ListKey(4, 6, -1, 1, origin)))),
            (std::vector<std::string>{"Plain (Remix)"}));
  // The unlisted origin opens as the one selected song.
  const VxJson selected = Result(Ann().FetchCommunityList(ListKey(1, 5, -1, 1, origin)));
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0]["listed"], 0);
  EXPECT_EQ(Result(Ann().FetchCommunityList(ListKey(2, 5, -1, 2, fromPlain)))[0]["title"], "Plain (Remix)");
  // Shares are in the activity; the unlisted upload is not.
  EXPECT_EQ(Result(Ann().FetchActivity(0)).size(), 3u);
}

TEST_F(RefCommunityTest, SongListsKeepTheirOrderAndFilters) {
  // Ann: two discoveries of genres 5 and 7; Bob: one of genre 5 and one unlisted; Cid: a remix.
  const std::int64_t a5 = Share(Ann(), Upload(1, 1100, "A5", 5));
  const std::int64_t a7 = Share(Ann(), Upload(1, 1101, "A7", 7));
  const std::int64_t b5 = Share(Bob(), Upload(1, 1102, "B5", 5));
  Share(Bob(), Upload(1, 1103, "Hidden", 5, 0));
  Share(Cid(), Upload(2, 1100, "C-remix", 7, 1, 1, a5));
  // Scores: A5 8 (its remix), A7 6 (two likes), B5 4 (a like and a play), the remix 0.
  Bob().SendLike(1, a7, 0, 0, 0);
  Cid().SendLike(1, a7, 0, 0, 0);
  Ann().SendLike(1, b5, 0, 0, 0);
  Ann().SendCommunityEvent(VxJson{{"event", 1}, {"song_type", 1}, {"id", b5}});
  mServer->Server().SumLoggedPlays();
  Cid().FollowUser(Id(Bob()), 0);

  struct Row {
    VxJson key;
    std::vector<std::string> titles;
  };
  const Row rows[] = {
      {ListKey(1, 2), {"B5", "A7", "A5"}},                 // latest
      {ListKey(1, 2, 5), {"B5", "A5"}},                    // latest of a genre
      {ListKey(1, 3), {"A7", "B5", "A5"}},                 // most liked
      {ListKey(1, 4, -1, 0, 0, Id(Ann())), {"A7", "A5"}},  // one member's
      {ListKey(8, 4, -1, 0, 0, Id(Bob())), {"B5"}},        // an artist's discoveries
      {ListKey(9, 4, -1, 0, 0, Id(Cid())), {"C-remix"}},   // an artist's remixes
      {ListKey(1, 5, -1, 1, a7), {"A7"}},                  // one song
      {ListKey(1, 5, -1, 2, a7), {}},                      // a song of another type
      {ListKey(2, 2), {"C-remix"}},
      {ListKey(1, 8), {"A5", "A7", "B5"}},  // discovery chart
      {ListKey(1, 7), {"A5", "A7", "B5"}},
      {ListKey(1, 8, 5), {"A5", "B5"}},
      {ListKey(2, 9), {"C-remix"}},  // remix chart
      {ListKey(1, 11), {}},          // Cid's own chart
      {ListKey(2, 12), {"C-remix"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(JsonPayloadText(row.key));
    EXPECT_EQ(Titles(Result(Cid().FetchCommunityList(row.key))), row.titles);
  }
  // Suggested: never the member's own nor liked songs; songs of followed members come first.
  EXPECT_EQ(Titles(Result(Cid().FetchCommunityList(ListKey(1, 1)))), (std::vector<std::string>{"B5", "A5"}));
  EXPECT_EQ(Titles(Result(Ann().FetchCommunityList(ListKey(1, 1)))), (std::vector<std::string>{}));

  // Chart rows carry their place in the global chart (discoveries and remixes merged by score).
  const VxJson chart = Result(Ann().FetchCommunityList(ListKey(1, 8, 5)));
  ASSERT_EQ(chart.size(), 2u);
  EXPECT_EQ(chart[0]["rank"], 1);
  EXPECT_EQ(chart[1]["rank"], 3);
  EXPECT_EQ(Result(Ann().FetchCommunityList(ListKey(2, 9)))[0]["rank"], 4);
  EXPECT_FALSE(Result(Ann().FetchCommunityList(ListKey(1, 2)))[0].contains("rank"));

  // Kinds and filters the program never combines are refused.
  for (const VxJson& key :
       {ListKey(3, 7), ListKey(1, 6), ListKey(4, 2), ListKey(8, 2), ListKey(1, 13), ListKey(1, 2, 79)}) {
    SCOPED_TRACE(JsonPayloadText(key));
    EXPECT_EQ(StatusOf(Ann().FetchCommunityList(key)), VX_REF_BAD_FIELD);
  }
}

TEST_F(RefCommunityTest, ArtistListsAreRankedByTheServersScores) {
  const std::int64_t a = Share(Ann(), Upload(1, 1200, "Ann's"));
  const std::int64_t b = Share(Bob(), Upload(1, 1201, "Bob's"));
  Bob().SendLike(1, a, 0, 0, 0);       // Ann 3
  Cid().SendLike(1, a, 0, 0, 0);       // Ann 6
  Ann().PostComment(1, b, 0, "nice");  // Bob 4
  Ann().FollowUser(Id(Cid()), 0);
  Bob().FollowUser(Id(Cid()), 0);
  Ann().FollowUser(Id(Bob()), 0);

  const auto ids = [](const VxJson& aList) {
    std::vector<std::int64_t> out;
    for (const VxJson& artist : aList) out.push_back(artist["id"].get<std::int64_t>());
    return out;
  };
  const VxJson top = Result(Cid().FetchArtists(3, 0));
  EXPECT_EQ(ids(top), (std::vector<std::int64_t>{Id(Ann()), Id(Bob()), Id(Cid())}));
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]["rank"], static_cast<std::int64_t>(i + 1));
  EXPECT_EQ(top[0]["score"], 6);
  EXPECT_EQ(top[0]["discoveries"], 1);
  EXPECT_EQ(top[0]["display_name"], "ann Display");
  EXPECT_EQ(top[0]["register_time"], kStart);
  EXPECT_EQ(top[2]["followers"], 2);

  const VxJson popular = Result(Cid().FetchArtists(4, 0));
  EXPECT_EQ(ids(popular), (std::vector<std::int64_t>{Id(Cid()), Id(Bob()), Id(Ann())}));
  EXPECT_EQ(popular[0]["rank"], 3);  // the rank of the Top Artists list
  EXPECT_EQ(ids(Result(Cid().FetchArtists(2, 0))), (std::vector<std::int64_t>{Id(Cid()), Id(Bob()), Id(Ann())}));
  const VxJson one = Result(Cid().FetchArtists(5, Id(Bob())));
  EXPECT_EQ(ids(one), (std::vector<std::int64_t>{Id(Bob())}));
  EXPECT_EQ(one[0]["rank"], 2);
  EXPECT_EQ(one[0]["bio"], "my bio");
  EXPECT_TRUE(Result(Cid().FetchArtists(5, 424242)).empty());
  // Suggested for Ann: members with songs she does not follow yet, never herself.
  EXPECT_TRUE(Result(Ann().FetchArtists(1, 0)).empty());
  EXPECT_EQ(ids(Result(Cid().FetchArtists(1, 0))), (std::vector<std::int64_t>{Id(Ann()), Id(Bob())}));
  EXPECT_EQ(StatusOf(Cid().FetchArtists(0, 0)), VX_REF_BAD_FIELD);
  EXPECT_EQ(StatusOf(Cid().FetchArtists(6, 0)), VX_REF_BAD_FIELD);
}

// With a read replica the community's lists are read there, and sessions, share checks and writes on
// the database itself. The "replica" here is a database of its own that nothing copies into, so that
// what was read where shows.
TEST(RefReadReplicaTest, TheListsAreReadOnTheReplicaAndSessionsChecksAndWritesOnTheDatabase) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "a read replica is a PostgreSQL database";
  VxRefQuietLog();
  VxRefScratch replicaFolder;
  const std::string replica = VxRefTestDatabase(replicaFolder.Path());
  VxRefTestServer server([&](VxRefServerConfig& aConfig) { aConfig.mReadReplica = replica; });
  VxServerLink ann(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(ann, server.Server().MailDropFolder(), "ann", "ann@example.org", "pw"), 0);
  const VxJson shared = ann.UploadCommunitySong(Upload(1, 9100, "Written"));
  ASSERT_EQ(StatusOf(shared), 0) << JsonPayloadText(shared);
  const std::int64_t id = shared.value("new_id", std::int64_t{0});
  EXPECT_EQ(ann.CheckCommunitySong(VxJson{{"song_id", 9100}})["exists"], true);

  const VxJson latest = ann.FetchCommunityList(ListKey(1, 2));
  EXPECT_EQ(StatusOf(latest), 0) << JsonPayloadText(latest);
  EXPECT_TRUE(latest.value("result", VxJson::array()).empty()) << JsonPayloadText(latest);
  EXPECT_TRUE(ann.FetchSongInfo(1, id).value("result", VxJson::array()).empty());
  EXPECT_EQ(VxRefQueryNumber(server.DataFolder(), "SELECT COUNT(*) FROM songs"), 1);
  EXPECT_EQ(VxRefQueryNumber(replicaFolder.Path(), "SELECT COUNT(*) FROM songs"), 0);
}
