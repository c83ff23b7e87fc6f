// The plans PostgreSQL takes for the community's reads on a database large enough that the planner's
// choice matters: every list goes along an index in its order and stops at its limit, so that none
// reads a whole table (a sequential scan of the songs, comments, notifications or activity) or sorts
// more rows than a page of it. The statements are prepared as the server prepares them (every value a
// 64-bit integer), and planned both as a generic plan and with their values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VxJsonText.h"
#include "VxRefCommunity.h"
#include "VxRefCommunityStore.h"
#include "VxRefPostgres.h"
#include "VxRefServerKit.h"

namespace {

// Members of the data: the reader follows the 300 busiest uploaders, liked 200 songs and has many
// notifications; the light one follows two members.
constexpr std::int64_t kReader = 2;
constexpr std::int64_t kLight = 3;
constexpr std::int64_t kBusiestUploader = 1;
constexpr std::int64_t kDiscussedSong = 1;

// Rows written by SQL: 5,000 members, 20,000 discoveries and 20,000 remixes (each tenth song by one of
// the 300 busiest uploaders, one in twenty unlisted), likes, follows, comments (a fifth of them on one
// song), notifications (a fifth of them the reader's) and activity, then the planner's statistics.
constexpr const char* kCommunityRows = R"sql(
INSERT INTO users (id, username, email, email_key, password_hash, password_salt, password_rounds,
                   display_name, register_time, score, followers, discoveries, remixes)
  SELECT g, 'member' || g, 'member' || g || '@example.org', 'member' || g || '@example.org',
         decode('00', 'hex'), decode('00', 'hex'), 1, 'Member ' || g, 1600000000 + g, (g * 7919) % 1000,
         (g * 104729) % 500, 4, 4
  FROM generate_series(1, 5000) g;
INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, origin_remix_id,
                   artist, title, cover, description, genre, remix_level, songfile, upload_time,
                   plays, likes, comments, remixes)
  SELECT t, g, CASE WHEN g % 10 = 0 THEN 1 + g % 300 ELSE 1 + (g * 7) % 5000 END, 100000 + g,
         CASE WHEN g % 20 = 0 THEN 0 ELSE 1 END, CASE WHEN t = 2 THEN 1 ELSE 0 END,
         CASE WHEN t = 2 THEN 1 + g % 2000 ELSE 0 END, CASE WHEN t = 2 THEN 1 + g % 2000 ELSE 0 END, 0,
         'Artist ' || g, 'Title ' || g, '1,2,3', '', g % 79, 0, 'song' || t || '_' || g,
         1600000000 + g * 60 + t, (g * 31) % 1000, (g * 17) % 200, (g * 13) % 50, CASE WHEN t = 1 THEN g % 7 ELSE 0 END
  FROM generate_series(1, 20000) g, generate_series(1, 2) t;
INSERT INTO likes (user_id, type, song, time)
  SELECT 1 + g % 5000, 1 + g % 2, 1 + (g * 7) % 20000, 1600000000 + g FROM generate_series(1, 30000) g
  ON CONFLICT DO NOTHING;
INSERT INTO likes (user_id, type, song, time)
  SELECT 2, 1, g * 50, 1600000000 + g FROM generate_series(1, 200) g ON CONFLICT DO NOTHING;
INSERT INTO follows (follower_id, followed_id, time)
  SELECT 2, g, 1600000000 + g FROM generate_series(1, 300) g WHERE g <> 2;
INSERT INTO follows (follower_id, followed_id, time) VALUES (3, 10, 1600000000), (3, 11, 1600000000);
INSERT INTO follows (follower_id, followed_id, time)
  SELECT 4 + g % 4996, 1 + (g * 13) % 5000, 1600000000 + g FROM generate_series(1, 20000) g
  ON CONFLICT DO NOTHING;
INSERT INTO comments (type, song, user_id, comment, time)
  SELECT 1, CASE WHEN g % 5 = 0 THEN 1 ELSE 1 + g % 20000 END, 1 + g % 5000, 'comment ' || g, 1600000000 + g
  FROM generate_series(1, 30000) g;
INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, comment_id, song_type, song)
  SELECT g, CASE WHEN g % 5 = 0 THEN 2 ELSE 1 + g % 5000 END, 1 + (g * 3) % 5000, 1600000000 + g, 1, NULL, 1,
         1 + g % 20000
  FROM generate_series(1, 30000) g;
INSERT INTO activity (id, user_id, time, comment_id, song_type, song)
  SELECT g, 1 + g % 5000, 1600000000 + g, NULL, 1 + g % 2, 1 + g % 20000 FROM generate_series(1, 30000) g;
ANALYZE;
)sql";

// A song list as the server reads it: ?1 type, ?2 genre, ?3 member, ?4 song type, ?5 song id, ?6 rows.
std::string SongList(const std::string& aWhere, const char* aOrder, bool aListedOnly = true) {
  return std::string("SELECT ") + VX_REF_SONG_COLUMNS + " FROM songs s" + VX_REF_SONG_JOINS + "WHERE s.type = ?1" +
         (aListedOnly ? " AND s.listed = 1" : "") + aWhere + aOrder + "LIMIT ?6";
}

struct Read {
  const char* mName;
  std::string mSql;
  std::vector<std::int64_t> mValues;  // ?1, ?2, ...
  double mMostSorted = 2.0 * VX_REF_SONG_LIST_ROWS;
  const char* mStopsAt = nullptr;  // a condition that an index scan of the plan stops at
};

// The followed artists' songs down to the bound: each artist's scan stops at the bound, and the rows
// above it, a few of each artist, are merged by a sort (the reader follows 300 artists).
constexpr double kFollowedRowsSorted = 3.0 * 300;
constexpr const char* kTheBound = "(ROW(score, upload_time, id) >= ROW(";

std::vector<Read> Reads() {
  constexpr std::int64_t all = -1;  // no genre
  constexpr std::int64_t rows = VX_REF_SONG_LIST_ROWS;
  const std::vector<std::int64_t> browse = {1, all, 0, 0, 0, rows};
  const std::vector<std::int64_t> genre = {1, 12, 0, 0, 0, rows};
  const std::string byGenre = " AND s.genre = ?2";
  const std::string followed = std::string(VX_REF_SUGGESTED_WHERE) + VX_REF_NOT_FOLLOWED_WHERE;
  return {
      {"latest", SongList("", VX_REF_LATEST_ORDER), browse},
      {"latest of a genre", SongList(byGenre, VX_REF_LATEST_ORDER), genre},
      {"most liked", SongList("", VX_REF_MOST_LIKED_ORDER), browse},
      {"most liked of a genre", SongList(byGenre, VX_REF_MOST_LIKED_ORDER), genre},
      {"chart", SongList("", VX_REF_CHART_ORDER), browse},
      {"chart of a genre", SongList(byGenre, VX_REF_CHART_ORDER), genre},
      {"a member's songs",
       SongList(" AND s.user_id = ?3", VX_REF_LATEST_ORDER),
       {1, all, kBusiestUploader, 0, 0, rows}},
      {"own chart", SongList(" AND s.user_id = ?3", VX_REF_CHART_ORDER), {1, all, kBusiestUploader, 0, 0, rows}},
      {"own chart of a genre",
       SongList(byGenre + " AND s.user_id = ?3", VX_REF_CHART_ORDER),
       {1, 12, kBusiestUploader, 0, 0, rows}},
      {"the selected song",
       SongList(" AND ?4 = s.type AND s.id = ?5", VX_REF_LATEST_ORDER, false),
       {1, all, 0, 1, 4242, rows}},
      {"a song's remixes",
       SongList(" AND s.origin_type = ?4 AND s.origin_id = ?5", VX_REF_LATEST_ORDER),
       {2, all, 0, 1, 1, rows}},
      {"suggested beyond the followed", SongList(followed, VX_REF_CHART_ORDER), {1, all, kReader, 0, 0, rows}},
      {"suggested beyond the followed of a genre",
       SongList(byGenre + followed, VX_REF_CHART_ORDER),
       {1, 12, kReader, 0, 0, rows}},
      {"suggested of a light member", SongList(followed, VX_REF_CHART_ORDER), {1, all, kLight, 0, 0, rows}},
      {"a followed artist's first songs",
       VxRefFollowedArtistSongsText(false, false),
       {kBusiestUploader, 1, 0, kReader, 0, 0, 0, 1}},
      {"a followed artist's next songs",
       VxRefFollowedArtistSongsText(false, true),
       {kBusiestUploader, 1, 0, kReader, 5000, 1700000000, 100000, 16}},
      {"a followed artist's songs of a genre",
       VxRefFollowedArtistSongsText(true, true),
       {kBusiestUploader, 1, 12, kReader, 5000, 1700000000, 100000, 16}},
      {"the followed artists", "SELECT followed_id FROM follows WHERE follower_id = ?1", {kReader}},
      {"the bound of the followed artists' songs", VxRefFollowedArtistsBoundText(false), {1, all, kReader, 0, 0, rows}},
      {"the bound of the followed artists' songs of a genre",
       VxRefFollowedArtistsBoundText(true),
       {1, 12, kReader, 0, 0, rows}},
      {"the followed artists' songs down to the bound",
       VxRefFollowedArtistsPageText(false, true),
       {1, all, kReader, 0, 0, rows, 500, 1600600000, 10000},
       kFollowedRowsSorted,
       kTheBound},
      {"the followed artists' songs of a genre down to the bound",
       VxRefFollowedArtistsPageText(true, true),
       {1, 12, kReader, 0, 0, rows, 500, 1600600000, 10000},
       kFollowedRowsSorted,
       kTheBound},
      {"the followed artists' songs of a light member",
       VxRefFollowedArtistsPageText(false, false),
       {1, all, kLight, 0, 0, rows}},
      {"a song's record",
       std::string("SELECT ") + VX_REF_SONG_COLUMNS + " FROM songs s" + VX_REF_SONG_JOINS +
           "WHERE s.type = ?1 AND s.id = ?2",
       {1, 4242}},
      {"a chart half",
       std::string("SELECT s.id, s.score FROM songs s WHERE s.type = ?1 AND s.listed = 1") + VX_REF_CHART_ORDER +
           "LIMIT ?2",
       {2, rows}},
      {"the share check",
       "SELECT id, listed FROM songs WHERE song_id = ?1 AND type = 1 ORDER BY listed DESC, id LIMIT 1",
       {104242}},
      {"activity",
       "SELECT a.id, u.avatar, a.user_id, u.display_name, a.time, a.comment_id, a.song_type, a.song, "
       "s.cover, s.artist, s.title FROM activity a JOIN users u ON u.id = a.user_id "
       "LEFT JOIN songs s ON s.type = a.song_type AND s.id = a.song "
       "WHERE a.id > ?1 ORDER BY a.id DESC LIMIT ?2",
       {0, VX_REF_ACTIVITY_ROWS}},
      {"notifications",
       "SELECT n.id, u.avatar, n.action_user_id, u.display_name, n.time, n.notif_type, n.comment_id, "
       "n.song_type, n.song, s.cover, s.artist, s.title FROM notifications n "
       "JOIN users u ON u.id = n.action_user_id "
       "LEFT JOIN songs s ON s.type = n.song_type AND s.id = n.song "
       "WHERE n.user_id = ?1 AND n.id > ?2 ORDER BY n.id DESC LIMIT ?3",
       {kReader, 0, VX_REF_ACTIVITY_ROWS}},
      {"notifications of a light member",
       "SELECT n.id, u.avatar, n.action_user_id, u.display_name, n.time, n.notif_type, n.comment_id, "
       "n.song_type, n.song, s.cover, s.artist, s.title FROM notifications n "
       "JOIN users u ON u.id = n.action_user_id "
       "LEFT JOIN songs s ON s.type = n.song_type AND s.id = n.song "
       "WHERE n.user_id = ?1 AND n.id > ?2 ORDER BY n.id DESC LIMIT ?3",
       {kLight, 0, VX_REF_ACTIVITY_ROWS}},
      {"comments",
       "SELECT u.avatar, c.user_id, u.display_name, c.comment, c.time FROM comments c "
       "JOIN users u ON u.id = c.user_id WHERE c.type = ?1 AND c.song = ?2 ORDER BY c.id DESC LIMIT ?3",
       {1, kDiscussedSong, VX_REF_COMMENT_ROWS}},
      {"suggested artists",
       std::string("SELECT ") + VX_REF_ARTIST_COLUMNS + " FROM users" + VX_REF_SUGGESTED_ARTISTS_WHERE +
           VX_REF_TOP_ARTIST_ORDER + "LIMIT ?3",
       {kReader, 0, VX_REF_ARTIST_LIST_ROWS}},
      {"newest artists",
       std::string("SELECT ") + VX_REF_ARTIST_COLUMNS + " FROM users ORDER BY register_time DESC, id DESC LIMIT ?3",
       {kReader, 0, VX_REF_ARTIST_LIST_ROWS}},
      {"top artists",
       std::string("SELECT ") + VX_REF_ARTIST_COLUMNS + " FROM users" + VX_REF_TOP_ARTIST_ORDER + "LIMIT ?3",
       {kReader, 0, VX_REF_ARTIST_LIST_ROWS}},
      {"popular artists",
       std::string("SELECT ") + VX_REF_ARTIST_COLUMNS + " FROM users ORDER BY followers DESC, score DESC, id LIMIT ?3",
       {kReader, 0, VX_REF_ARTIST_LIST_ROWS}},
  };
}

// What is wrong with a plan (the JSON of EXPLAIN): a sequential scan of a table that grows with the
// community (the members are read whole where a list of few songs makes that the cheaper way), a join
// of every row with every row, or a sort of more rows than aMostSorted.
void FindFaults(const VxJson& aNode, double aMostSorted, std::vector<std::string>& aFaults) {
  const std::string type = aNode.value("Node Type", "");
  const std::string relation = aNode.value("Relation Name", "");
  const bool large =
      relation == "songs" || relation == "comments" || relation == "notifications" || relation == "activity";
  if (type == "Seq Scan" && large) aFaults.push_back("a sequential scan of " + relation);
  // A nested loop that filters the pairs it makes compares each row of one side with every row of the
  // other (an anti-join with the member's likes or follows read whole for every song).
  if (type == "Nested Loop" && aNode.contains("Join Filter")) {
    aFaults.push_back("a nested loop filtering its pairs: " + aNode["Join Filter"].get<std::string>());
  }
  if (type == "Sort" && aNode.value("Plan Rows", 0.0) > aMostSorted) {
    aFaults.push_back("a sort of " + std::to_string(aNode.value("Plan Rows", 0.0)) + " rows");
  }
  if (aNode.contains("Plans")) {
    for (const VxJson& child : aNode["Plans"]) FindFaults(child, aMostSorted, aFaults);
  }
}

// True when an index scan of the plan has aCondition among its index conditions.
bool ScanStopsAt(const VxJson& aNode, const std::string& aCondition) {
  if (aNode.value("Index Cond", "").find(aCondition) != std::string::npos) return true;
  if (aNode.contains("Plans")) {
    for (const VxJson& child : aNode["Plans"]) {
      if (ScanStopsAt(child, aCondition)) return true;
    }
  }
  return false;
}

}  // namespace

TEST(RefListPlansTest, EveryListReadsAlongAnIndexAndStopsAtItsLimit) {
  if (!VxRefTestsOnPostgres()) GTEST_SKIP() << "the plans of PostgreSQL";
  VxRefQuietLog();
  VxRefScratch data;
  VxRefPgConnection db(VxRefTestDatabase(data.Path()));
  db.Exec(kCommunityRows);
  int prepared = 0;
  for (const Read& read : Reads()) {
    SCOPED_TRACE(read.mName);
    const std::string name = "list_read_" + std::to_string(++prepared);
    std::string types;
    std::string values;
    for (const std::int64_t value : read.mValues) {
      types += std::string(types.empty() ? "" : ", ") + "bigint";
      values += (values.empty() ? "" : ", ") + std::to_string(value);
    }
    db.Exec("PREPARE " + name + " (" + types + ") AS " + read.mSql);
    for (const char* mode : {"force_generic_plan", "force_custom_plan"}) {
      db.Exec(std::string("SET plan_cache_mode = ") + mode);
      VxRefPgStatement explain(db, "EXPLAIN (FORMAT JSON) EXECUTE " + name + " (" + values + ")");
      ASSERT_TRUE(explain.Step());
      const VxJson plan = ParseJsonText(explain.Text(0)).at(0).at("Plan");
      std::vector<std::string> faults;
      FindFaults(plan, read.mMostSorted, faults);
      EXPECT_EQ(faults, std::vector<std::string>{}) << mode << "\n" << plan.dump(1);
      if (read.mStopsAt) {
        EXPECT_TRUE(ScanStopsAt(plan, read.mStopsAt)) << mode << "\n" << plan.dump(1);
      }
    }
  }
}
