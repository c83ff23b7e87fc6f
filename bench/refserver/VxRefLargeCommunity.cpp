/*
 * Builds a large community in a SQLite file and runs a server on a copy of it for the benchmarks.
 * The first call of VxBenchSharedCommunity takes the file kept in the build folder, or has
 * FillLargeCommunity write it, then copies it to a scratch folder and starts the server there;
 * later calls return the same object. Members are numbered by slots from 1 to VX_BENCH_MEMBERS,
 * and the name and id of a member both derive from the slot. Within the fill the order matters,
 * since later steps query the songs, follows and comments written before them. Failures travel as
 * text, with "" for success, and end in mError.
 */
#include "VxRefLargeCommunity.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "VxRandom.h"
#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefPostgres.h"
#include "VxRefSecrets.h"
#include "VxToolbox.h"

namespace {

// The readers' slots (the first seven share most; "reader_7" hardly any, "reader_8" follows the 300
// busiest) and the celebrity's.
constexpr int kReaderSlots[VX_BENCH_READERS] = {1, 2, 3, 4, 5, 6, 7, 9000, 9001};
// The last slot, so the loops over the members create the celebrity too. The skewed draws hardly
// reach it, which leaves its followers to the explicit insert in the fill.
constexpr int kCelebritySlot = VX_BENCH_MEMBERS;
constexpr int kBusiestFollowed = 300;

// Returns the reader's index, not the slot: slot 9000 gives 7, slot 8 gives -1.
int ReaderOfSlot(int aSlot) {
  for (int r = 0; r < VX_BENCH_READERS; ++r) {
    if (kReaderSlots[r] == aSlot) return r;
  }
  return -1;
}

}  // namespace

// The readers' ids are computed from these names, in the fill and again at sign-in. If the names
// change, raise kFillVersion, or a kept database still holds the old ids.
std::string VxBenchReaderName(int aReader) { return "reader_" + std::to_string(aReader); }

std::string VxBenchMemberName(int aSlot) {
  const int reader = ReaderOfSlot(aSlot);
  if (reader >= 0) return VxBenchReaderName(reader);
  return aSlot == kCelebritySlot ? "celebrity" : "member_" + std::to_string(aSlot);
}

// The readers and the celebrity have the ids of their names, as the program computes them; the other
// members are numbered by their slots.
std::int64_t VxBenchMemberId(int aSlot) {
  // Slot 5000 has the id 5000, while slot 1 has the id computed from "reader_0". Rows must
  // therefore take their ids from here, never from the bare slot.
  return ReaderOfSlot(aSlot) >= 0 || aSlot == kCelebritySlot ? UserIdOfName(VxBenchMemberName(aSlot))
                                                             : static_cast<std::int64_t>(aSlot);
}

std::int64_t VxBenchCelebrityId() { return VxBenchMemberId(kCelebritySlot); }

namespace {

// Writes the community into the data folder's database; "" or the reason it failed.
std::string FillLargeCommunity(const std::string& aFolder) {
  VxRefDatabase db;
  std::string error;
  if (!db.Open(aFolder + "/" + VX_REF_DATABASE_FILE, error)) return error;
  // The fixed seed makes the fills repeatable. All steps share this one generator, so a draw added
  // or removed shifts the values of everything after it and calls for a new kFillVersion.
  VxPcg64 random(5150);
  // Values in 0 .. aHigh - 1, most of them small (a few members share most songs, a few songs get
  // most plays).
  const auto skewed = [&](std::int64_t aHigh) {
    // Cubing pushes the draws down: with aHigh = 10000, r = 0.5 gives 1250 and r = 0.9 gives 7290.
    // The minimum keeps the result below aHigh, and callers add 1 where ids or slots start at 1.
    const double r = random.Random();
    return std::min<std::int64_t>(aHigh - 1, static_cast<std::int64_t>(r * r * r * static_cast<double>(aHigh)));
  };
  // Hashed once and stored for all members, since a slow hash for each of them would dominate the
  // fill. The rounds are stored in the same row as the hash and salt they belong to.
  const VxRefSlowHash password = VxRefHashSecret(VX_BENCH_PASSWORD, 1000);
  try {
    // Declared before the transaction, so the lock is released after the transaction has ended,
    // also when an exception leaves the block.
    auto lock = db.Lock();
    VxRefTransaction transaction(db);
    {
      VxRefStatement add(
          db,
          "INSERT INTO users (id, username, email, email_key, password_hash, password_salt, "
          "password_rounds, display_name, avatar, register_time) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, "
          "'1,DEF,1,10,20,30,Me', ?8)");
      for (int slot = 1; slot <= VX_BENCH_MEMBERS; ++slot) {
        const std::string name = VxBenchMemberName(slot);
        add.Bind(1, VxBenchMemberId(slot)).Bind(2, name).Bind(3, name + "@members.invalid");
        add.BindBlob(4, password.mHash).BindBlob(5, password.mSalt).Bind(6, password.mRounds);
        add.Bind(7, "Member " + std::to_string(slot)).Bind(8, 1'500'000'000 + slot * 3600).Run();
        // One prepared statement serves all rows; it is reset after each run before the next
        // values are bound.
        add.Reset();
      }
    }
    {
      VxRefStatement add(
          db,
          "INSERT INTO songs (type, id, user_id, song_id, listed, origin_type, origin_id, origin_disc_id, "
          "origin_remix_id, artist, title, cover, description, genre, remix_level, songfile, upload_time, "
          "plays, likes, comments, commenters, remixes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?9, ?10, "
          "'1,98,4,70,6,30,5,5,5,F,1,51,71,0,5,F,1,56,71,70', 'A song of the benchmark.', ?11, 20, ?12, "
          "?13, ?14, ?15, ?16, ?17, ?18)");
      for (int i = 0; i < VX_BENCH_DISCOVERIES + VX_BENCH_REMIXES; ++i) {
        const bool discovery = i < VX_BENCH_DISCOVERIES;
        // Ids start at 1 within each type, so a song is identified by type and id together. With D
        // discoveries, i = D - 1 is discovery D and i = D is remix 1.
        const int id = discovery ? i + 1 : i - VX_BENCH_DISCOVERIES + 1;
        // Discoveries are written first, so the origin drawn for a remix already exists.
        const std::int64_t origin = discovery ? 0 : 1 + skewed(VX_BENCH_DISCOVERIES);
        const std::int64_t comments = skewed(40);
        add.Bind(1, discovery ? 1 : 2)
            .Bind(2, id)
            .Bind(3, VxBenchMemberId(1 + static_cast<int>(skewed(VX_BENCH_MEMBERS))));
        // A draw of 0 leaves the song unlisted; such songs count neither for the busiest uploaders
        // nor in the members' counters. The song_id 100000 + i is what the share check looks up,
        // so discovery 1 has 100000.
        add.Bind(4, discovery ? 100000 + i : 0).Bind(5, random.Integers(0, 20) ? 1 : 0);
        add.Bind(6, discovery ? 0 : 1).Bind(7, origin).Bind(8, origin);
        add.Bind(9, "Artist " + std::to_string(i % 7000)).Bind(10, "Song " + std::to_string(i));
        add.Bind(11, random.Integers(0, 78, true));
        add.Bind(12, std::string(discovery ? "discovery_" : "remix_") + std::to_string(id));
        // Uploads are 300 seconds apart, which makes the remixes newer than all discoveries. The
        // sum is computed in int and fits a 32-bit one up to about 1.6 million songs.
        add.Bind(13, 1'650'000'000 + i * 300).Bind(14, skewed(5000)).Bind(15, skewed(400));
        // These counts are drawn, not taken from the likes and comments written below, so they
        // need not agree with those rows. The score is not bound here although the members'
        // counters sum it later: it comes from the database.
        add.Bind(16, comments).Bind(17, comments / 2).Bind(18, skewed(30)).Run();
        add.Reset();
      }
    }
    {
      // Each member follows a few artists and the celebrity; each reader follows 50 of the busiest, and
      // "reader_8" the 300 members who share the most.
      VxRefStatement add(db,
                         "INSERT OR IGNORE INTO follows (follower_id, followed_id, time) VALUES (?1, ?2, 1600000000)");
      for (int slot = 1; slot <= VX_BENCH_MEMBERS; ++slot) {
        const int reader = ReaderOfSlot(slot);
        // This is a number of draws, not of follows: the member's own slot is skipped and repeated
        // pairs are ignored, so fewer may remain. The follower of the busiest draws none here, as
        // its follows come from the query below.
        const int count = reader == VX_BENCH_READER_OF_THE_BUSIEST ? 0
                          : reader >= 0                            ? 50
                                                                   : static_cast<int>(random.Integers(0, 12));
        for (int f = 0; f < count; ++f) {
          const int followed = 1 + static_cast<int>(skewed(VX_BENCH_MEMBERS));
          if (followed == slot) continue;
          add.Bind(1, VxBenchMemberId(slot)).Bind(2, VxBenchMemberId(followed)).Run();
          add.Reset();
        }
        if (slot != kCelebritySlot) {
          add.Bind(1, VxBenchMemberId(slot)).Bind(2, VxBenchCelebrityId()).Run();
          add.Reset();
        }
      }
      // Needs the finished songs. The user id settles ties, so the same songs give the same 300
      // members.
      VxRefStatement busiest(db,
                             "SELECT user_id FROM songs WHERE listed = 1 GROUP BY user_id ORDER BY COUNT(*) DESC, "
                             "user_id LIMIT ?1");
      busiest.Bind(1, kBusiestFollowed);
      const std::int64_t follower = VxBenchMemberId(kReaderSlots[VX_BENCH_READER_OF_THE_BUSIEST]);
      while (busiest.Step()) {
        // Nobody follows themselves; if the follower is among the 300, it ends with 299 of them.
        if (busiest.Int(0) == follower) continue;
        add.Bind(1, follower).Bind(2, busiest.Int(0)).Run();
        add.Reset();
      }
    }
    {
      // 200,000 likes, most of them on the songs high in the charts; each reader liked 300 of those.
      VxRefStatement add(db, "INSERT OR IGNORE INTO likes (user_id, type, song, time) VALUES (?1, ?2, ?3, 1700000000)");
      for (int l = 0; l < 200000; ++l) {
        // The first 300 likes for each reader come in blocks: l = 650 gives index 2, slot 3.
        // Repeated likes are ignored, so the table may hold fewer rows than the loop has rounds.
        const int slot = l < VX_BENCH_READERS * 300 ? kReaderSlots[l / 300]
                                                    : 1 + static_cast<int>(random.Integers(0, VX_BENCH_MEMBERS));
        const bool discovery = random.Integers(0, 5) < 3;
        add.Bind(1, VxBenchMemberId(slot))
            .Bind(2, discovery ? 1 : 2)
            .Bind(3, 1 + skewed(discovery ? VX_BENCH_DISCOVERIES : VX_BENCH_REMIXES))
            .Run();
        add.Reset();
      }
    }
    {
      // 30,000 comments, 500 of them on one discovery.
      VxRefStatement add(db, "INSERT INTO comments (type, song, user_id, comment, time) VALUES (?1, ?2, ?3, ?4, ?5)");
      for (int c = 0; c < 30000; ++c) {
        // Every sixtieth comment goes to the one discovery, 30000 / 60 = 500; the others are
        // spread over the remixes.
        const bool discussed = c % 60 == 0;
        add.Bind(1, discussed ? 1 : 2).Bind(2, discussed ? VX_BENCH_DISCUSSED_DISCOVERY : 1 + skewed(VX_BENCH_REMIXES));
        add.Bind(3, VxBenchMemberId(1 + static_cast<int>(random.Integers(0, VX_BENCH_MEMBERS))));
        add.Bind(4, "A comment of the benchmark, number " + std::to_string(c)).Bind(5, 1'700'000'000 + c).Run();
        add.Reset();
      }
      // A member who comments on the same song several times counts once, hence the DISTINCT over
      // the finished comments.
      db.Exec("INSERT INTO commenters (type, song, user_id) SELECT DISTINCT type, song, user_id FROM comments");
    }
    {
      VxRefStatement add(
          db, "INSERT INTO activity (user_id, time, comment_id, song_type, song) VALUES (?1, ?2, NULL, 1, ?3)");
      for (int a = 0; a < 10000; ++a) {
        add.Bind(1, VxBenchMemberId(1 + static_cast<int>(skewed(VX_BENCH_MEMBERS))))
            .Bind(2, 1'700'000'000 + a)
            .Bind(3, 1 + skewed(VX_BENCH_DISCOVERIES))
            .Run();
        add.Reset();
      }
      VxRefStatement notify(
          db,
          "INSERT INTO notifications (user_id, action_user_id, time, notif_type, comment_id, song_type, "
          "song) VALUES (?1, ?2, ?3, 1, NULL, 1, ?4)");
      for (int n = 0; n < 50000; ++n) {
        // The first 500 go to slot 1, "reader_0", so that this reader has a long list to fetch.
        const int slot = n < 500 ? 1 : 1 + static_cast<int>(random.Integers(0, VX_BENCH_MEMBERS));
        notify.Bind(1, VxBenchMemberId(slot))
            .Bind(2, VxBenchMemberId(1 + static_cast<int>(random.Integers(0, VX_BENCH_MEMBERS))));
        notify.Bind(3, 1'700'000'000 + n).Bind(4, 1 + skewed(VX_BENCH_DISCOVERIES)).Run();
        notify.Reset();
      }
    }
    // The members' counters follow from their songs and follows, as the server keeps them.
    db.Exec(
        "CREATE TEMP TABLE member_songs AS SELECT user_id, SUM(score) AS score, SUM(type = 1) AS discoveries, "
        "SUM(type = 2) AS remixes FROM songs WHERE listed = 1 GROUP BY user_id");
    db.Exec(
        "CREATE TEMP TABLE member_followers AS SELECT followed_id, COUNT(*) AS followers FROM follows GROUP BY "
        "followed_id");
    // A member without listed songs or followers has no row in the temporary tables; COALESCE
    // turns the resulting NULL into 0. Grouping beforehand spares a pass over songs and follows
    // for each member.
    db.Exec(
        "UPDATE users SET score = COALESCE((SELECT score FROM member_songs WHERE user_id = users.id), 0), "
        "discoveries = COALESCE((SELECT discoveries FROM member_songs WHERE user_id = users.id), 0), "
        "remixes = COALESCE((SELECT remixes FROM member_songs WHERE user_id = users.id), 0), "
        "followers = COALESCE((SELECT followers FROM member_followers WHERE followed_id = users.id), 0)");
    db.Exec("DROP TABLE member_songs");
    db.Exec("DROP TABLE member_followers");
    transaction.Commit();
  } catch (const VxRefDatabaseError& e) {
    return e.what();
  }
  return "";
}

// What FillLargeCommunity writes: a kept database of another version is written anew.
constexpr int kFillVersion = 2;

// The community's database in the build folder, written when it is not there yet (for this schema and
// this version of the fill); "" or the reason it cannot be made.
std::string CachedCommunity(std::string& aPath, double& aFillSeconds) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(VX_BINARY_DIR) / "bench" / "data";
  aPath = (folder / ("large-community-schema" + std::to_string(VX_REF_SCHEMA_VERSION) + "-fill" +
                     std::to_string(kFillVersion) + ".sqlite"))
              .string();
  // The file's existence is the whole check, so its name must carry whatever makes it outdated. On
  // this path aFillSeconds keeps the caller's value.
  if (fs::exists(aPath)) return "";
  VxRefScratch fill("vxrefserver-large-community-fill");
  const auto start = std::chrono::steady_clock::now();
  if (std::string error = FillLargeCommunity(fill.Path()); !error.empty()) return error;
  aFillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Copied under a temporary name and renamed within the same folder, so an interrupted copy is
  // not taken for a finished database. If the folder could not be created, this copy fails and
  // reports it.
  fs::copy_file(fs::path(fill.Path()) / VX_REF_DATABASE_FILE, aPath + ".part", fs::copy_options::overwrite_existing,
                ec);
  if (!ec) fs::rename(aPath + ".part", aPath, ec);
  return ec ? "the community cannot be kept in " + aPath + ": " + ec.message() : "";
}

}  // namespace

std::string VxBenchCommunity::DatabasePath() const {
  // Empty until the scratch folder exists, so mData must be set before this path is used.
  return mData ? (std::filesystem::path(mData->Path()) / VX_REF_DATABASE_FILE).string() : std::string();
}

VxBenchCommunity& VxBenchSharedCommunity() {
  // Runs once per process, and a failure is kept rather than retried. Callers must check mError
  // before using mServer, which stays null on the early returns.
  static VxBenchCommunity community = [] {
    VxBenchCommunity c;
    c.mError = CachedCommunity(c.mKeptFile, c.mFillSeconds);
    if (!c.mError.empty()) return c;
    c.mData = std::make_unique<VxRefScratch>("vxrefserver-large-community");
    std::error_code ec;
    // The server works on this copy, so plays written by a benchmark do not change the kept file.
    std::filesystem::copy_file(c.mKeptFile, c.DatabasePath(), ec);
    if (ec) {
      c.mError = "the community cannot be copied: " + ec.message();
      return c;
    }
    if (VxRefTestsOnPostgres()) {
      // On PostgreSQL the server runs on a copy of the file in the data folder's database, with the
      // planner's statistics of the copied rows.
      const std::string database = VxRefTestDatabase(c.mData->Path());
      // Must precede the server's start. A negative result means failure, and the reason is left
      // in mError.
      if (VxRefCopyToPostgres(c.DatabasePath(), database, c.mError) < 0) return c;
      VxRefPgConnection(database).Exec("ANALYZE");
    }
    c.mServer = std::make_unique<VxRefServerProcess>(c.mData->Path());
    if (!c.mServer->Started()) c.mError = "the server does not start: " + c.mServer->Output();
    return c;
  }();
  return community;
}
