// The database's readers beside its writer, and the suggested songs, which the server reads in two
// parts, against the order one plain statement gives on a community written straight into the
// database.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VxLog.h"
#include "VxRandom.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"
#include "VxRefSecrets.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"
#include "VxTune.h"

namespace {

std::int64_t ArticleCount(VxRefConnection& aConnection) {
  VxRefStatement count(aConnection, "SELECT COUNT(*) FROM articles");
  count.Step();
  return count.Int(0);
}

void AddArticle(VxRefDatabase& aDb) {
  aDb.Exec(
      "INSERT INTO articles (art_type, time, expiration, title, content, language, link_text, link_action, "
      "image_name) VALUES (1, 1, 0, 'News', 'Text', 'EN', '', '', '')");
}

class RefDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(mDb.Open(mData.Path() + "/" + VX_REF_DATABASE_FILE, error)) << error;
  }
  VxRefScratch mData;
  VxRefDatabase mDb;
};

TEST_F(RefDatabaseTest, ReadersReadBesideAnOpenWriteAndSeeOnlyWhatWasCommitted) {
  auto early = std::make_unique<VxRefReader>(mDb);
  EXPECT_EQ(ArticleCount(*early), 0);
  {
    auto lock = mDb.Lock();
    VxRefTransaction write(mDb);
    AddArticle(mDb);
    // Another thread reads while the writer's lock and transaction are held: it is not held up, and the
    // change is not there yet.
    auto read = std::async(std::launch::async, [this] {
      VxRefReader reader = mDb.Read();
      return ArticleCount(reader);
    });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(read.get(), 0);
    write.Commit();
  }
  // A reader keeps the state it began with; a reader taken after the commit sees the change.
  EXPECT_EQ(ArticleCount(*early), 0);
  early.reset();
  VxRefReader late = mDb.Read();
  EXPECT_EQ(ArticleCount(late), 1);
}

TEST_F(RefDatabaseTest, ReadersChangeNothing) {
  VxRefReader reader = mDb.Read();
  for (const char* change : {"DELETE FROM articles", "CREATE TABLE other (x)", "PRAGMA user_version = 1"}) {
    SCOPED_TRACE(change);
    EXPECT_THROW(reader.Exec(change), VxRefDatabaseError);
  }
  // A reader of one SELECT (on PostgreSQL outside a transaction) takes that and nothing else.
  VxRefReader oneSelect = mDb.ReadOneSelect();
  EXPECT_EQ(ArticleCount(oneSelect), 0);
  EXPECT_THROW(VxRefStatement(oneSelect, "DELETE FROM articles"), VxRefDatabaseError);
}

TEST_F(RefDatabaseTest, ManyReadersAtOnceAndAgainAfterTheyAreReturned) {
  // More readers than the pool keeps idle: the ones beyond are closed when returned.
  for (int round = 0; round < 3; ++round) {
    {
      auto lock = mDb.Lock();
      AddArticle(mDb);
    }
    std::vector<std::unique_ptr<VxRefReader>> readers;
    readers.reserve(40);
    for (int r = 0; r < 40; ++r) readers.push_back(std::make_unique<VxRefReader>(mDb));
    for (auto& reader : readers) EXPECT_EQ(ArticleCount(*reader), round + 1);
  }
}

// A reader keeps the file mapped between its reads: it still sees every change, as the checkpoints copy
// rows changed in place into the file and as the file grows past what was mapped.
TEST_F(RefDatabaseTest, AReaderSeesEveryChangeAsCheckpointsRewriteAndGrowTheFile) {
  mDb.KeepLogShort(4 << 20);
  const auto body = [](int aValue) { return "printf('%040000d', " + std::to_string(aValue) + ")"; };
  {
    auto lock = mDb.Lock();
    mDb.Exec("CREATE TABLE filler (n INTEGER PRIMARY KEY, body TEXT)");
  }
  std::map<int, std::int64_t> values;  // what each row holds
  for (int n = 1; n <= 300; ++n) {
    const int rewritten = (n + 1) / 2;
    {
      auto lock = mDb.Lock();
      mDb.Exec("INSERT INTO filler VALUES (" + std::to_string(n) + ", " + body(n) + ")");
      // An earlier row changes in place: its pages in the file are rewritten by a later checkpoint.
      mDb.Exec("UPDATE filler SET body = " + body(n * 1000) + " WHERE n = " + std::to_string(rewritten));
    }
    values[n] = n;
    values[rewritten] = static_cast<std::int64_t>(n) * 1000;
    std::int64_t expected = 0;
    for (const auto& [row, value] : values) expected += value;
    VxRefReader reader = mDb.Read();
    VxRefStatement rows(reader, "SELECT COUNT(*), SUM(CAST(body AS INTEGER)) FROM filler");
    ASSERT_TRUE(rows.Step());
    ASSERT_EQ(rows.Int(0), n);
    ASSERT_EQ(rows.Int(1), expected) << "after row " << n;
  }
  EXPECT_GT(std::filesystem::file_size(mData.Path() + "/" + VX_REF_DATABASE_FILE), 8u << 20);
}

TEST_F(RefDatabaseTest, KeptStatementsStartAfreshForEachUse) {
  auto lock = mDb.Lock();
  mDb.Exec("CREATE TABLE numbers (n INTEGER PRIMARY KEY)");
  mDb.Exec("INSERT INTO numbers (n) VALUES (1), (2), (3)");
  const char* kBelow = "SELECT n FROM numbers WHERE n < ?1 ORDER BY n";
  {
    // Left in the middle of its rows, with a parameter bound.
    VxRefStatement first(mDb, kBelow);
    first.Bind(1, 3);
    ASSERT_TRUE(first.Step());
    EXPECT_EQ(first.Int(0), 1);
  }
  {
    // The same text again: from its first row, its parameter unbound (NULL: no row is below it).
    VxRefStatement again(mDb, kBelow);
    EXPECT_FALSE(again.Step());
    again.Reset().Bind(1, 4);
    int rows = 0;
    while (again.Step()) ++rows;
    EXPECT_EQ(rows, 3);
    // The text in use twice at once: each has its own rows.
    VxRefStatement inner(mDb, kBelow);
    inner.Bind(1, 2);
    again.Reset();
    ASSERT_TRUE(again.Step());
    ASSERT_TRUE(inner.Step());
    EXPECT_FALSE(inner.Step());
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.Int(0), 2);
  }
  // A statement that failed is given back and works the next time.
  const char* kAdd = "INSERT INTO numbers (n) VALUES (?1)";
  EXPECT_THROW(VxRefStatement(mDb, kAdd).Bind(1, 2).Run(), VxRefDatabaseError);
  VxRefStatement(mDb, kAdd).Bind(1, 7).Run();
  VxRefStatement count(mDb, "SELECT COUNT(*) FROM numbers");
  ASSERT_TRUE(count.Step());
  EXPECT_EQ(count.Int(0), 4);
}

// Rows written by SQL of their own: a song of each type, an activity entry, and a notification removed
// again (its number stays given).
constexpr const char* kRowsWrittenBySql = R"sql(
INSERT INTO users (id, username, email, email_key, password_hash, password_salt, password_rounds, register_time)
  VALUES (5, 'five', 'five@example.org', 'five@example.org', X'00', X'00', 1, 1);
INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, origin_remix_id, artist,
                   title, cover, description, genre, remix_level, songfile, upload_time)
  VALUES (1, 7, 5, 0, 1, 0, 0, 0, 0, 'A', 'T', '', '', 0, 0, 'discovery_7', 1),
         (2, 3, 5, 0, 1, 1, 7, 7, 0, 'A', 'T', '', '', 0, 0, 'remix_3', 1);
INSERT INTO activity (id, user_id, time, song_type, song) VALUES (40, 5, 1, 1, 7);
INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, song_type, song) VALUES (90, 5, 5, 1, 1, 1, 7);
INSERT INTO comments (type, song, user_id, comment, time) VALUES (1, 7, 5, 'a', 1), (1, 7, 5, 'b', 1);
INSERT INTO app_events (time, body) VALUES (1, CAST(X'C3A462' AS TEXT));  -- two letters, three bytes
)sql";

std::map<VxRefNumbered, std::int64_t> NextNumbers(VxRefDatabase& aDb) {
  std::map<VxRefNumbered, std::int64_t> next;
  auto lock = aDb.Lock();
  VxRefTransaction transaction(aDb);
  for (const VxRefNumbered kind :
       {VxRefNumbered::Discoveries, VxRefNumbered::Remixes, VxRefNumbered::Activity, VxRefNumbered::Notifications}) {
    next[kind] = VxRefTakeNumber(aDb, kind);
  }
  transaction.Commit();
  return next;
}

const std::map<VxRefNumbered, std::int64_t> kNumbersAfterTheRows = {{VxRefNumbered::Discoveries, 8},
                                                                    {VxRefNumbered::Remixes, 4},
                                                                    {VxRefNumbered::Activity, 41},
                                                                    {VxRefNumbered::Notifications, 91}};

// The file as the schema before the number counters and the commenters' rows left it.
constexpr const char* kBackToTheSchemaBefore =
    "DROP TABLE id_counters; DROP TABLE commenters; CREATE INDEX comments_member ON comments(type, song, user_id); "
    "DROP INDEX users_name_folded; CREATE INDEX users_name_nocase ON users(username COLLATE NOCASE); "
    "ALTER TABLE app_events DROP COLUMN body_bytes; "
    "PRAGMA user_version = 6";

TEST_F(RefDatabaseTest, NewNumbersFollowEveryNumberGivenBeforeAndNoneIsGivenTwice) {
  std::string error;
  for (const bool fromTheSchemaBefore : {false, true}) {
    SCOPED_TRACE(fromTheSchemaBefore ? "an older file" : "rows written by SQL");
    VxRefScratch data;
    VxRefDatabase db;
    const std::string file = data.Path() + "/" + VX_REF_DATABASE_FILE;
    ASSERT_TRUE(db.Open(file, error)) << error;
    {
      auto lock = db.Lock();
      db.Exec(kRowsWrittenBySql);
      if (fromTheSchemaBefore) db.Exec(kBackToTheSchemaBefore);
    }
    // The notification goes after the file was opened once more (the older file: once on the schema
    // before): its number was given all the same.
    if (!fromTheSchemaBefore) {
      ASSERT_TRUE(db.Open(file, error)) << error;
    }
    {
      auto lock = db.Lock();
      db.Exec("DELETE FROM notifications");
    }
    ASSERT_TRUE(db.Open(file, error)) << error;
    EXPECT_EQ(NextNumbers(db), kNumbersAfterTheRows);
    // Numbers go on from the last taken, also after the newest rows went.
    {
      auto lock = db.Lock();
      db.Exec("DELETE FROM activity");
    }
    ASSERT_TRUE(db.Open(file, error)) << error;
    EXPECT_EQ(NextNumbers(db)[VxRefNumbered::Activity], 42);
    if (fromTheSchemaBefore) {
      // The member who commented twice before is one commenter of the song; an event's size is its
      // bytes, not its characters.
      VxRefReader reader = db.Read();
      VxRefStatement commenters(reader, "SELECT COUNT(*) FROM commenters WHERE type = 1 AND song = 7");
      ASSERT_TRUE(commenters.Step());
      EXPECT_EQ(commenters.Int(0), 1);
      VxRefStatement eventBytes(reader, "SELECT body_bytes FROM app_events");
      ASSERT_TRUE(eventBytes.Step());
      EXPECT_EQ(eventBytes.Int(0), 3);
    }
  }
}

TEST_F(RefDatabaseTest, UserNamesAreComparedByTheirLowerCaseAlongAnIndex) {
  VxRefReader reader = mDb.Read();
  VxRefStatement plan(reader, "EXPLAIN QUERY PLAN SELECT 1 FROM users WHERE lower(username) = lower(?1)");
  plan.Bind(1, "Alice");
  std::string steps;
  while (plan.Step()) steps += plan.Text(3) + "\n";
  EXPECT_NE(steps.find("USING INDEX users_name_folded"), std::string::npos) << steps;
}

// A member written straight into the database, with the password hash of the fill, and the statement
// that writes one.
constexpr const char* kAddMember =
    "INSERT INTO users (id, username, email, email_key, password_hash, password_salt, password_rounds, "
    "register_time) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, 1000)";
void AddMember(VxRefStatement& aAdd, const std::string& aName, std::int64_t aId, const VxRefSlowHash& aPassword) {
  aAdd.Bind(1, aId).Bind(2, aName).Bind(3, aName + "@example.org");
  aAdd.BindBlob(4, aPassword.mHash).BindBlob(5, aPassword.mSalt).Bind(6, aPassword.mRounds).Run();
  aAdd.Reset();
}

// ---- Suggested songs ----

constexpr int kMembers = 40;
constexpr int kDiscoveries = 2100;
constexpr int kRemixes = 900;

std::string MemberName(int aMember) { return "suggest_" + std::to_string(aMember); }
std::int64_t MemberId(int aMember) { return UserIdOfName(MemberName(aMember)); }

// Who follows whom: nobody; one artist of few songs; the busiest artist (more songs than a list holds)
// and others; many; everyone (more artists than the server reads in one statement).
constexpr int kFollowsEveryone = 12;
const std::vector<std::vector<int>> kFollows = [] {
  std::vector<std::vector<int>> follows = {
      {}, {11}, {0, 5, 9}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2}, {}, {0}, {}, {3}, {}, {}, {4, 6},
  };
  follows.emplace_back();
  for (int m = 0; m < kMembers; ++m) {
    if (m != kFollowsEveryone) follows.back().push_back(m);
  }
  follows.resize(kMembers);
  return follows;
}();

// Members, songs (uploaders skewed towards the first members; scores, times and genres with many ties),
// follows and likes.
void FillCommunity(const std::string& aFolder) {
  VxRefDatabase db;
  std::string error;
  ASSERT_TRUE(db.Open(VxRefTestDatabaseLocation(aFolder), error)) << error;
  VxPcg64 random(77);
  const VxRefSlowHash password = VxRefHashSecret("pw", 1000);
  auto lock = db.Lock();
  VxRefTransaction transaction(db);
  VxRefStatement member(db, kAddMember);
  for (int m = 0; m < kMembers; ++m) AddMember(member, MemberName(m), MemberId(m), password);
  VxRefStatement song(db,
                      "INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, "
                      "origin_remix_id, artist, title, cover, description, genre, remix_level, songfile, upload_time, "
                      "plays, likes) VALUES (?1, ?2, ?3, 0, ?4, 0, 0, 0, 0, 'A', 'T', '', '', ?5, 0, 'f', ?6, ?7, ?8)");
  for (int i = 0; i < kDiscoveries + kRemixes; ++i) {
    const bool discovery = i < kDiscoveries;
    const double r = random.Random();
    const int uploader = static_cast<int>(r * r * kMembers);
    song.Bind(1, discovery ? 1 : 2).Bind(2, discovery ? i + 1 : i - kDiscoveries + 1).Bind(3, MemberId(uploader));
    song.Bind(4, random.Integers(0, 10) ? 1 : 0).Bind(5, random.Integers(0, 3)).Bind(6, 5000 + i / 4);
    song.Bind(7, random.Integers(0, 6)).Bind(8, random.Integers(0, 3)).Run();
    song.Reset();
  }
  VxRefStatement follow(db, "INSERT INTO follows (follower_id, followed_id, time) VALUES (?1, ?2, 1)");
  for (int m = 0; m < kMembers; ++m) {
    for (const int followed : kFollows[static_cast<std::size_t>(m)]) {
      if (followed == m) continue;
      follow.Bind(1, MemberId(m)).Bind(2, MemberId(followed)).Run();
      follow.Reset();
    }
  }
  VxRefStatement like(db,
                      "INSERT INTO likes (user_id, type, song, time) VALUES (?1, ?2, ?3, 1) ON CONFLICT DO NOTHING");
  for (int l = 0; l < 2000; ++l) {
    const bool discovery = random.Integers(0, 2) == 0;
    like.Bind(1, MemberId(static_cast<int>(random.Integers(0, kMembers)))).Bind(2, discovery ? 1 : 2);
    like.Bind(3, 1 + random.Integers(0, discovery ? kDiscoveries : kRemixes)).Run();
    like.Reset();
  }
  transaction.Commit();
}

// The upload ids of the suggested songs as one statement orders them: the followed artists' first,
// then by score, newest, higher id.
std::vector<std::int64_t> ExpectedSuggestions(const std::string& aFolder, int aMember, int aType, int aGenre) {
  const std::string member = std::to_string(MemberId(aMember));
  const std::string sql =
      "SELECT s.id FROM songs s WHERE s.type = " + std::to_string(aType) + " AND s.listed = 1" +
      (aGenre >= 0 ? " AND s.genre = " + std::to_string(aGenre) : "") + " AND s.user_id <> " + member +
      " AND NOT EXISTS (SELECT 1 FROM likes l WHERE l.user_id = " + member +
      " AND l.type = s.type AND l.song = s.id) ORDER BY EXISTS (SELECT 1 FROM follows f WHERE f.follower_id = " +
      member + " AND f.followed_id = s.user_id) DESC, s.score DESC, s.upload_time DESC, s.id DESC LIMIT 200";
  std::vector<std::int64_t> ids;
  for (const std::string& id : VxRefQueryTexts(aFolder, sql)) ids.push_back(std::stoll(id));
  return ids;
}

TEST(RefSuggestedSongs, AreTheFollowedArtistsSongsFirstThenTheChartInOneOrder) {
  VxRefQuietLog();
  VxRefScratch data;
  FillCommunity(data.Path());
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  struct Case {
    int mType;
    int mGenre;
  };
  const Case cases[] = {{1, -1}, {2, -1}, {1, 2}, {2, 0}};
  for (int m = 0; m < kMembers; ++m) {
    VxServerLink link(server.ClientConfig());
    ASSERT_EQ(VxServerLink::ResultCode(link.LogIn(MemberId(m), "pw")), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE("member " + std::to_string(m) + ", type " + std::to_string(c.mType) + ", genre " +
                   std::to_string(c.mGenre));
      const VxJson answer = link.FetchCommunityList(VxJson{{"listType", c.mType},
                                                           {"filterType", 1},
                                                           {"genre", c.mGenre},
                                                           {"songType", 0},
                                                           {"songUploadID", 0},
                                                           {"userID", 0}});
      ASSERT_EQ(VxServerLink::ResultCode(answer), 0);
      std::vector<std::int64_t> ids;
      for (const VxJson& song : answer["result"]) ids.push_back(song["id"].get<std::int64_t>());
      EXPECT_EQ(ids, ExpectedSuggestions(data.Path(), m, c.mType, c.mGenre));
      // The records are those of the songs, field for field, as the song's own answer gives them
      // (checked for the member who follows everyone, whose list is the followed artists' songs).
      if (m != kFollowsEveryone) continue;
      for (const VxJson& song : answer["result"]) {
        const VxJson info = link.FetchSongInfo(c.mType, song["id"].get<std::int64_t>());
        ASSERT_EQ(VxServerLink::ResultCode(info), 0);
        EXPECT_EQ(song.dump(), info["result"][0].dump());
      }
    }
  }
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  ResetLogSeams();
}

// ---- The followers of a share ----

std::string FanName(int aFan) { return "fan_" + std::to_string(aFan); }

TEST(RefShareFollowers, EveryFollowerIsNotifiedOnceAlsoAfterAStopCutTheNotificationsShort) {
  VX_REF_SQLITE_ONLY();  // the community is written into the file directly
  VxRefQuietLog();
  VxRefScratch data;
  constexpr int kFollowers = 400;
  const std::int64_t sharer = UserIdOfName("sharer");
  std::vector<std::int64_t> fans;
  fans.reserve(kFollowers);
  for (int f = 0; f < kFollowers; ++f) fans.push_back(UserIdOfName(FanName(f)));
  std::sort(fans.begin(), fans.end());
  // The share of discovery 1 was under way when the server stopped: the followers up to the 150th in
  // their order were notified.
  const std::int64_t notifiedUpTo = fans[149];
  {
    VxRefDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(data.Path() + "/" + VX_REF_DATABASE_FILE, error)) << error;
    const VxRefSlowHash password = VxRefHashSecret("pw", 1000);
    auto lock = db.Lock();
    VxRefTransaction transaction(db);
    VxRefStatement member(db, kAddMember);
    VxRefStatement follow(db, "INSERT INTO follows (follower_id, followed_id, time) VALUES (?1, ?2, 1)");
    for (int f = -1; f < kFollowers; ++f) {
      const std::string name = f < 0 ? "sharer" : FanName(f);
      AddMember(member, name, UserIdOfName(name), password);
      if (f >= 0) follow.Bind(1, UserIdOfName(name)).Bind(2, sharer).Run();
      follow.Reset();
    }
    db.Exec(
        "INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, "
        "origin_remix_id, artist, title, cover, description, genre, remix_level, songfile, upload_time) VALUES (1, "
        "1, " +
        std::to_string(sharer) + ", 0, 1, 0, 0, 0, 0, 'A', 'T', '', '', 0, 0, 'discovery_1', 1000)");
    VxRefStatement pending(db,
                           "INSERT INTO share_followers (user_id, time, notif_type, song_type, song, after_follower) "
                           "VALUES (?1, 1000, 1, 1, 1, ?2)");
    pending.Bind(1, sharer).Bind(2, notifiedUpTo).Run();
    transaction.Commit();
  }
  const auto count = [&](const std::string& aSql) { return VxRefQueryNumber(data.Path(), aSql); };
  VxRefServerProcess server(data.Path());
  ASSERT_TRUE(server.Started()) << server.Output();
  // The server went on after the follower notified last.
  EXPECT_EQ(count("SELECT COUNT(*) FROM notifications WHERE song_type = 1 AND song = 1"), kFollowers - 150);
  EXPECT_EQ(count("SELECT COUNT(*) FROM notifications WHERE song = 1 AND user_id <= " + std::to_string(notifiedUpTo)),
            0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM share_followers"), 0);

  // A new share: every follower is notified once, and a follower's list shows it first.
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxServerLink::ResultCode(link.LogIn(sharer, "pw")), 0);
  const auto song = std::make_shared<VxTune>();
  song->SetTitle("For the fans");
  const std::vector<std::uint8_t> file = song->SaveBlob();
  const VxJson shared = link.UploadCommunitySong(VxRefDiscoveryShare(77, "For the fans", file));
  ASSERT_EQ(VxServerLink::ResultCode(shared), 0) << JsonPayloadText(shared);
  const std::int64_t id = shared["new_id"].get<std::int64_t>();
  const std::string ofTheShare = " FROM notifications WHERE song_type = 1 AND song = " + std::to_string(id);
  EXPECT_EQ(count("SELECT COUNT(*)" + ofTheShare), kFollowers);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT user_id)" + ofTheShare), kFollowers);
  VxServerLink fan(server.ClientConfig());
  ASSERT_EQ(VxServerLink::ResultCode(fan.LogIn(UserIdOfName(FanName(7)), "pw")), 0);
  const VxJson notes = fan.FetchNotifications(0);
  ASSERT_EQ(VxServerLink::ResultCode(notes), 0);
  ASSERT_FALSE(notes["result"].empty());
  EXPECT_EQ(notes["result"][0]["notif_type"], 1);
  EXPECT_EQ(notes["result"][0]["disc_ref_id"], id);
  EXPECT_EQ(notes["result"][0]["action_user_id"], sharer);
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  ResetLogSeams();
}

}  // namespace
