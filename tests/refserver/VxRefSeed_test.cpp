// The seeding tool: the same seed gives the same community (rows and songs), another seed another one,
// only a fresh server is filled, and the seeded server serves real composed songs through the client.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <sqlite3.h>

#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"
#include "VxTune.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTables[] = {"users",    "songs",   "likes",    "plays",
                                   "comments", "follows", "activity", "notifications"};
constexpr std::int64_t kNow = 1'750'000'000;

struct SeedRun {
  int mExit = -1;
  std::string mOutput;
};

SeedRun Seed(const std::string& aData, std::int64_t aSeed, const std::string& aMore = "") {
  const std::string output = aData + ".out";
  const std::string command = std::string(VX_TUVORA_SEED) + " --data '" + aData + "' --library '" + VX_SEED_LIBRARY +
                              "' --members 30 --discoveries 8 --remixes 5 --now " + std::to_string(kNow) + " --seed " +
                              std::to_string(aSeed) + " " + aMore + " > '" + output + "' 2>&1";
  const int status = std::system(command.c_str());
  SeedRun run;
  run.mExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!ReadWholeFile(output, run.mOutput)) ADD_FAILURE() << "the seeding tool wrote no output file";
  return run;
}

// Every row of every community table as text, in row order.
std::map<std::string, std::string> Rows(const std::string& aData) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  const std::string path = (fs::path(aData) / VX_REF_DATABASE_FILE).string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  for (const char* table : kTables) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) continue;
    std::string& text = rows[table];
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        text += value ? value : "NULL";
        text += '|';
      }
      text += '\n';
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// The saved text of every song file by its public name (their bytes differ by the random padding of
// the format, and the store's names of the files are random).
std::map<std::string, std::string> Songs(const std::string& aData) {
  std::map<std::string, std::string> songs;
  sqlite3* db = nullptr;
  const std::string path = (fs::path(aData) / VX_REF_DATABASE_FILE).string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return songs;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT songfile, stored FROM song_files", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const fs::path file = fs::path(aData) / "public" / reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      std::vector<std::uint8_t> bytes;
      const auto song = std::make_shared<VxTune>();
      if (!ReadWholeFile(file, bytes) || song->LoadBlob(bytes) != 0) {
        songs[name] = "unreadable";
        continue;
      }
      VxSavePass pass;
      songs[name] = JsonSavedText(song->SaveToMap());
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return songs;
}

class RefSeedTest : public ::testing::Test {
 protected:
  void SetUp() override { VxRefQuietLog(); }
  void TearDown() override { ResetLogSeams(); }
  VxRefScratch mFolder{"vxrefseed"};
  std::string Data(const char* aName) const { return (fs::path(mFolder.Path()) / aName).string(); }
};

}  // namespace

TEST_F(RefSeedTest, TheSameSeedGivesTheSameCommunity) {
  const SeedRun first = Seed(Data("first"), 11);
  ASSERT_EQ(first.mExit, 0) << first.mOutput;
  EXPECT_NE(first.mOutput.find("seeded 30 members, 8 discoveries, 5 remixes"), std::string::npos) << first.mOutput;
  ASSERT_EQ(Seed(Data("again"), 11).mExit, 0);
  ASSERT_EQ(Seed(Data("other"), 12).mExit, 0);

  const auto rows = Rows(Data("first"));
  ASSERT_EQ(rows.size(), std::size(kTables));
  EXPECT_EQ(rows, Rows(Data("again")));
  EXPECT_NE(rows.at("songs"), Rows(Data("other")).at("songs"));
  const auto songs = Songs(Data("first"));
  EXPECT_EQ(songs.size(), 13u);
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(Data("first")) / "public" / "community")) {
    files += entry.is_regular_file();
  }
  EXPECT_EQ(files, songs.size());
  for (const auto& [name, text] : songs) EXPECT_NE(text, "unreadable") << name;
  EXPECT_EQ(songs, Songs(Data("again")));

  // Only a fresh server is filled.
  const SeedRun refill = Seed(Data("first"), 11);
  EXPECT_EQ(refill.mExit, 1);
  EXPECT_NE(refill.mOutput.find("has members already"), std::string::npos) << refill.mOutput;
  EXPECT_EQ(Rows(Data("first")), rows);
  EXPECT_EQ(Seed(Data("bad"), 11, "--members lots").mExit, 2);
}

TEST_F(RefSeedTest, ASeededServerServesItsCommunityToTheProgram) {
  ASSERT_EQ(Seed(Data("served"), 5).mExit, 0);
  VxRefTestServer server([&](VxRefServerConfig& aConfig) { aConfig.mDataFolder = Data("served"); });
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), "visitor", "visitor@example.org", "pw"), 0);

  const VxJson latest = link.FetchCommunityList(
      VxJson{{"listType", 1}, {"filterType", 2}, {"genre", -1}, {"songType", 0}, {"songUploadID", 0}, {"userID", 0}});
  ASSERT_EQ(VxServerLink::ResultCode(latest), 0);
  ASSERT_EQ(latest["result"].size(), 8u);
  // The newest first; each song file loads as the song its record names.
  std::int64_t previous = INT64_MAX;
  for (const VxJson& song : latest["result"]) {
    EXPECT_LE(song["upload_time"].get<std::int64_t>(), previous);
    previous = song["upload_time"].get<std::int64_t>();
    EXPECT_LT(previous, kNow);
  }
  const VxJson& top = latest["result"][0];
  const auto [code, bytes, retryAfter] = link.DownloadCommunitySong(1, top["songfile"].get<std::string>());
  ASSERT_EQ(code, 0);
  const auto song = std::make_shared<VxTune>();
  ASSERT_EQ(song->LoadBlob(*bytes), 0);
  EXPECT_EQ(song->GetTitle(), top["title"]);
  EXPECT_EQ(song->GetArtist(), top["artist"]);
  EXPECT_FALSE(song->GetTracks().empty());

  const VxJson artists = link.FetchArtists(3, 0);
  ASSERT_EQ(VxServerLink::ResultCode(artists), 0);
  EXPECT_EQ(artists["result"].size(), 31u);
  EXPECT_GT(artists["result"][0]["score"].get<std::int64_t>(), 0);
  EXPECT_FALSE(link.FetchActivity(0)["result"].empty());
}

TEST_F(RefSeedTest, TheNamedAccountSignsInWithThePasswordFromTheEnvironment) {
  // Without a password the account is refused before anything is stored.
  unsetenv("TUVORA_SEED_PASSWORD");
  const SeedRun refused = Seed(Data("nopassword"), 3, "--account stage_user");
  EXPECT_EQ(refused.mExit, 2);
  EXPECT_NE(refused.mOutput.find("TUVORA_SEED_PASSWORD"), std::string::npos) << refused.mOutput;
  EXPECT_FALSE(fs::exists(fs::path(Data("nopassword")) / VX_REF_DATABASE_FILE));

  setenv("TUVORA_SEED_PASSWORD", "stage Passw0rd", 1);
  const SeedRun run = Seed(Data("account"), 3, "--account stage_user");
  unsetenv("TUVORA_SEED_PASSWORD");
  ASSERT_EQ(run.mExit, 0) << run.mOutput;
  EXPECT_EQ(run.mOutput.find("stage Passw0rd"), std::string::npos);
  VxRefTestServer server([&](VxRefServerConfig& aConfig) { aConfig.mDataFolder = Data("account"); });
  VxServerLink link(server.ClientConfig());
  EXPECT_EQ(VxServerLink::ResultCode(link.LogIn(UserIdOfName("stage_user"), "wrong")), VX_REF_WRONG_PASSWORD);
  EXPECT_EQ(VxServerLink::ResultCode(link.LogIn(UserIdOfName("stage_user"), "stage Passw0rd")), 0);
  // The other members still cannot sign in.
  EXPECT_EQ(VxServerLink::ResultCode(link.LogIn(UserIdOfName("member_2"), "stage Passw0rd")), VX_REF_WRONG_PASSWORD);
}
