// The community's read endpoints on a server of 10,000 members and 100,000 songs, through the server
// client: every song list a member can ask for (the own chart, the suggested songs, the newest, the
// most liked, an artist's songs, the charts, a song's remixes), the share check, the artist lists,
// the activity, the notifications and the comments of a much-discussed song ("median_ms"; goal: every
// one below 20 ms), and the answer times of another client while one member pages through their own
// chart without pause ("p90_alone_ms", "p90_beside_pager_ms": the 90th percentile of that client's
// answers alone and beside the pager).
//
// The community is written straight into a database in one transaction (half a minute on a busy
// machine) and kept in the build folder for later runs, which copy it; every member has the same
// password (one hash, made once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRandom.h"
#include "VxRefDatabase.h"
#include "VxRefSecrets.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace {

constexpr int kMembers = 10000;
constexpr int kDiscoveries = 60000;
constexpr int kRemixes = 40000;
constexpr int kReaders = 8;  // members who sign in: "reader_0" .. "reader_7"
constexpr const char* kReaderPassword = "pw";
// The discovery whose comments are read: the most commented song of the community.
constexpr int kDiscussedDiscovery = 7;

std::string ReaderName(int aReader) { return "reader_" + std::to_string(aReader); }

// The member slots 1 .. kMembers as user ids: the readers take slots of their own, the others are
// numbered by slot. The uploaders are drawn skewed towards the first slots: "reader_0" (slot 1) shares
// the most songs, "reader_7" (slot 9000) hardly any.
constexpr int kReaderSlots[kReaders] = {1, 2, 3, 4, 5, 6, 7, 9000};
constexpr int kLightReader = 7;

int ReaderOfSlot(int aSlot) {
  for (int r = 0; r < kReaders; ++r) {
    if (kReaderSlots[r] == aSlot) return r;
  }
  return -1;
}

std::int64_t MemberId(int aSlot) {
  const int reader = ReaderOfSlot(aSlot);
  return reader >= 0 ? UserIdOfName(ReaderName(reader)) : static_cast<std::int64_t>(aSlot);
}

// Writes the community into the data folder's database; "" or the reason it failed.
std::string FillLargeCommunity(const std::string& aFolder) {
  VxRefDatabase db;
  std::string error;
  if (!db.Open(aFolder + "/" + VX_REF_DATABASE_FILE, error)) return error;
  VxPcg64 random(5150);
  // Values in 0 .. aHigh - 1, most of them small (a few members share most songs, a few songs get
  // most plays).
  const auto skewed = [&](std::int64_t aHigh) {
    const double r = random.Random();
    return std::min<std::int64_t>(aHigh - 1, static_cast<std::int64_t>(r * r * r * static_cast<double>(aHigh)));
  };
  const VxRefSlowHash password = VxRefHashSecret(kReaderPassword, 1000);
  try {
    auto lock = db.Lock();
    VxRefTransaction transaction(db);
    {
      VxRefStatement add(
          db,
          "INSERT INTO users (id, username, email, email_key, password_hash, password_salt, "
          "password_rounds, display_name, avatar, register_time) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, "
          "'1,DEF,1,10,20,30,Me', ?8)");
      for (int slot = 1; slot <= kMembers; ++slot) {
        const int reader = ReaderOfSlot(slot);
        const std::string name = reader >= 0 ? ReaderName(reader) : "member_" + std::to_string(slot);
        add.Bind(1, MemberId(slot)).Bind(2, name).Bind(3, name + "@members.invalid");
        add.BindBlob(4, password.mHash).BindBlob(5, password.mSalt).Bind(6, password.mRounds);
        add.Bind(7, "Member " + std::to_string(slot)).Bind(8, 1'500'000'000 + slot * 3600).Run();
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
      for (int i = 0; i < kDiscoveries + kRemixes; ++i) {
        const bool discovery = i < kDiscoveries;
        const int id = discovery ? i + 1 : i - kDiscoveries + 1;
        const std::int64_t origin = discovery ? 0 : 1 + skewed(kDiscoveries);
        const std::int64_t comments = skewed(40);
        add.Bind(1, discovery ? 1 : 2).Bind(2, id).Bind(3, MemberId(1 + static_cast<int>(skewed(kMembers))));
        add.Bind(4, discovery ? 100000 + i : 0).Bind(5, random.Integers(0, 20) ? 1 : 0);
        add.Bind(6, discovery ? 0 : 1).Bind(7, origin).Bind(8, origin);
        add.Bind(9, "Artist " + std::to_string(i % 7000)).Bind(10, "Song " + std::to_string(i));
        add.Bind(11, random.Integers(0, 78, true));
        add.Bind(12, std::string(discovery ? "discovery_" : "remix_") + std::to_string(id));
        add.Bind(13, 1'650'000'000 + i * 300).Bind(14, skewed(5000)).Bind(15, skewed(400));
        add.Bind(16, comments).Bind(17, comments / 2).Bind(18, skewed(30)).Run();
        add.Reset();
      }
    }
    {
      // Each member follows a few artists; each reader follows 50 of the busiest.
      VxRefStatement add(db,
                         "INSERT OR IGNORE INTO follows (follower_id, followed_id, time) VALUES (?1, ?2, 1600000000)");
      for (int slot = 1; slot <= kMembers; ++slot) {
        const int count = ReaderOfSlot(slot) >= 0 ? 50 : static_cast<int>(random.Integers(0, 12));
        for (int f = 0; f < count; ++f) {
          const int followed = 1 + static_cast<int>(skewed(kMembers));
          if (followed == slot) continue;
          add.Bind(1, MemberId(slot)).Bind(2, MemberId(followed)).Run();
          add.Reset();
        }
      }
    }
    {
      // 200,000 likes, most of them on the songs high in the charts; each reader liked 300 of those.
      VxRefStatement add(db, "INSERT OR IGNORE INTO likes (user_id, type, song, time) VALUES (?1, ?2, ?3, 1700000000)");
      for (int l = 0; l < 200000; ++l) {
        const int slot =
            l < kReaders * 300 ? kReaderSlots[l / 300] : 1 + static_cast<int>(random.Integers(0, kMembers));
        const bool discovery = random.Integers(0, 5) < 3;
        add.Bind(1, MemberId(slot))
            .Bind(2, discovery ? 1 : 2)
            .Bind(3, 1 + skewed(discovery ? kDiscoveries : kRemixes))
            .Run();
        add.Reset();
      }
    }
    {
      // 30,000 comments, 500 of them on one discovery.
      VxRefStatement add(db, "INSERT INTO comments (type, song, user_id, comment, time) VALUES (?1, ?2, ?3, ?4, ?5)");
      for (int c = 0; c < 30000; ++c) {
        const bool discussed = c % 60 == 0;
        add.Bind(1, discussed ? 1 : 2).Bind(2, discussed ? kDiscussedDiscovery : 1 + skewed(kRemixes));
        add.Bind(3, MemberId(1 + static_cast<int>(random.Integers(0, kMembers))));
        add.Bind(4, "A comment of the benchmark, number " + std::to_string(c)).Bind(5, 1'700'000'000 + c).Run();
        add.Reset();
      }
    }
    {
      VxRefStatement add(
          db, "INSERT INTO activity (user_id, time, comment_id, song_type, song) VALUES (?1, ?2, NULL, 1, ?3)");
      for (int a = 0; a < 10000; ++a) {
        add.Bind(1, MemberId(1 + static_cast<int>(skewed(kMembers))))
            .Bind(2, 1'700'000'000 + a)
            .Bind(3, 1 + skewed(kDiscoveries))
            .Run();
        add.Reset();
      }
      VxRefStatement notify(
          db,
          "INSERT INTO notifications (user_id, action_user_id, time, notif_type, comment_id, song_type, "
          "song) VALUES (?1, ?2, ?3, 1, NULL, 1, ?4)");
      for (int n = 0; n < 50000; ++n) {
        const int slot = n < 500 ? 1 : 1 + static_cast<int>(random.Integers(0, kMembers));
        notify.Bind(1, MemberId(slot)).Bind(2, MemberId(1 + static_cast<int>(random.Integers(0, kMembers))));
        notify.Bind(3, 1'700'000'000 + n).Bind(4, 1 + skewed(kDiscoveries)).Run();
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
constexpr int kFillVersion = 1;

// The community's database in the build folder, written when it is not there yet (for this schema and
// this version of the fill); "" or the reason it cannot be made.
std::string CachedCommunity(std::string& aPath, double& aFillSeconds) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(VX_BINARY_DIR) / "bench" / "data";
  aPath = (folder / ("large-community-schema" + std::to_string(VX_REF_SCHEMA_VERSION) + "-fill" +
                     std::to_string(kFillVersion) + ".sqlite"))
              .string();
  if (fs::exists(aPath)) return "";
  VxRefScratch fill("vxrefserver-large-community-fill");
  const auto start = std::chrono::steady_clock::now();
  if (std::string error = FillLargeCommunity(fill.Path()); !error.empty()) return error;
  aFillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::copy_file(fs::path(fill.Path()) / VX_REF_DATABASE_FILE, aPath + ".part", fs::copy_options::overwrite_existing,
                ec);
  if (!ec) fs::rename(aPath + ".part", aPath, ec);
  return ec ? "the community cannot be kept in " + aPath + ": " + ec.message() : "";
}

// One server process on a copy of the community, and a client signed in as each reader.
struct LargeCommunity {
  std::unique_ptr<VxRefScratch> mData;
  std::unique_ptr<VxRefServerProcess> mServer;
  std::vector<std::unique_ptr<VxServerLink>> mReaders;
  std::string mError;
  double mFillSeconds = 0;  // 0 when the community was kept from an earlier run
};

LargeCommunity& Community() {
  static LargeCommunity community = [] {
    LargeCommunity c;
    std::string cached;
    c.mError = CachedCommunity(cached, c.mFillSeconds);
    if (!c.mError.empty()) return c;
    c.mData = std::make_unique<VxRefScratch>("vxrefserver-large-community");
    std::error_code ec;
    std::filesystem::copy_file(cached, std::filesystem::path(c.mData->Path()) / VX_REF_DATABASE_FILE, ec);
    if (ec) {
      c.mError = "the community cannot be copied: " + ec.message();
      return c;
    }
    c.mServer = std::make_unique<VxRefServerProcess>(c.mData->Path());
    if (!c.mServer->Started()) {
      c.mError = "the server does not start: " + c.mServer->Output();
      return c;
    }
    for (int r = 0; r < kReaders; ++r) {
      c.mReaders.push_back(std::make_unique<VxServerLink>(c.mServer->ClientConfig()));
      if (VxServerLink::ResultCode(c.mReaders.back()->LogIn(UserIdOfName(ReaderName(r)), kReaderPassword)) != 0) {
        c.mError = "a reader cannot sign in";
      }
    }
    return c;
  }();
  return community;
}

double Percentile(std::vector<double> aValues, int aPercent) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[std::min(aValues.size() - 1, aValues.size() * static_cast<std::size_t>(aPercent) / 100)];
}

// Answer times of one request of a reader, repeated: the median in "median_ms", the rows of the answer
// in "rows".
void MeasureRequests(benchmark::State& aState, const std::function<VxJson(VxServerLink&)>& aRequest, int aReader = 0) {
  VxRefQuietLog();
  LargeCommunity& community = Community();
  if (!community.mError.empty()) {
    aState.SkipWithError(community.mError.c_str());
    return;
  }
  std::vector<double> times;
  std::size_t rows = 0;
  for (auto _ : aState) {
    const auto start = std::chrono::steady_clock::now();
    const VxJson answer = aRequest(*community.mReaders[static_cast<std::size_t>(aReader)]);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
    rows = answer.contains("result") ? answer["result"].size() : 0;
  }
  aState.counters["median_ms"] = Percentile(times, 50);
  aState.counters["rows"] = static_cast<double>(rows);
  aState.counters["fill_s"] = community.mFillSeconds;
}

VxJson ListKey(int aKind, int aFilter, int aGenre = VX_GENRE_ALL, int aSongType = 0, std::int64_t aSongId = 0,
               std::int64_t aUser = 0) {
  return VxJson{{"listType", aKind},     {"filterType", aFilter},   {"genre", aGenre},
                {"songType", aSongType}, {"songUploadID", aSongId}, {"userID", aUser}};
}

// The song lists, named by what the member sees.
struct ListCase {
  const char* mName;
  VxJson mKey;
  int mReader = 0;  // who asks
};

std::vector<ListCase> ListCases() {
  const std::int64_t heavyUploader = UserIdOfName(ReaderName(0));
  const std::int64_t otherArtist = UserIdOfName(ReaderName(3));
  return {
      {"OwnChartDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES)},
      {"OwnChartRemixes", ListKey(VX_LIST_REMIXES, VX_FILTER_CHART_OWN_REMIXES)},
      {"OwnChartGenre", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES, 12)},
      {"OwnChartOfLightMember", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES), kLightReader},
      {"OwnChartRemixesOfLightMember", ListKey(VX_LIST_REMIXES, VX_FILTER_CHART_OWN_REMIXES), kLightReader},
      {"SuggestedOfLightMember", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED), kLightReader},
      {"SuggestedDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED)},
      {"SuggestedRemixes", ListKey(VX_LIST_REMIXES, VX_FILTER_SUGGESTED)},
      {"SuggestedGenre", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED, 12)},
      {"LatestDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_LATEST)},
      {"LatestGenre", ListKey(VX_LIST_REMIXES, VX_FILTER_LATEST, 33)},
      {"MostLiked", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_MOST_LIKED)},
      {"MostLikedGenre", ListKey(VX_LIST_REMIXES, VX_FILTER_MOST_LIKED, 33)},
      {"UserSongs", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_USER_SONGS, VX_GENRE_ALL, 0, 0, heavyUploader)},
      {"ArtistDiscoveries", ListKey(VX_LIST_ARTIST_DISCOVERIES, VX_FILTER_USER_SONGS, VX_GENRE_ALL, 0, 0, otherArtist)},
      {"ArtistRemixes", ListKey(VX_LIST_ARTIST_REMIXES, VX_FILTER_USER_SONGS, VX_GENRE_ALL, 0, 0, heavyUploader)},
      {"SelectedSong", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_SELECTED_SONG, VX_GENRE_ALL, 1, 4242)},
      {"SongRemixes", ListKey(VX_LIST_DISCOVERY_REMIXES, VX_FILTER_SONG_REMIXES, VX_GENRE_ALL, 1, 1)},
      {"ChartDiscoveries", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_DISCOVERIES)},
      {"ChartRemixes", ListKey(VX_LIST_REMIXES, VX_FILTER_CHART_REMIXES)},
      {"ChartGenre", ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_DISCOVERIES, 12)},
  };
}

// The other reads, each by its name.
struct ReadCase {
  const char* mName;
  std::function<VxJson(VxServerLink&)> mRequest;
};

std::vector<ReadCase> ReadCases() {
  return {
      {"ShareCheckShared",
       [](VxServerLink& l) {
         return l.CheckCommunitySong(VxJson{{"song_id", 100000 + 4242}});
       }},
      {"ShareCheckNew",
       [](VxServerLink& l) {
         return l.CheckCommunitySong(VxJson{{"song_id", 999999}});
       }},
      {"ArtistsSuggested", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_SUGGESTED, 0); }},
      {"ArtistsNewest", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_NEWEST, 0); }},
      {"ArtistsTop", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_TOP, 0); }},
      {"ArtistsPopular", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_POPULAR, 0); }},
      {"ArtistOne", [](VxServerLink& l) { return l.FetchArtists(VX_ARTISTS_VIEW_ONE_ARTIST, MemberId(5000)); }},
      {"Activity", [](VxServerLink& l) { return l.FetchActivity(0); }},
      {"Notifications", [](VxServerLink& l) { return l.FetchNotifications(0); }},
      {"Comments", [](VxServerLink& l) { return l.FetchComments(1, kDiscussedDiscovery); }},
      {"SongInfo", [](VxServerLink& l) { return l.FetchSongInfo(1, 4242); }},
  };
}

// The cost of a write at this size: a play of a song the member has not played yet (the play, the
// song's counter and score with every index that holds them, the uploader's score), each iteration
// another song ("median_ms").
void BM_WritePlay(benchmark::State& aState) {
  static std::int64_t next = 1;
  MeasureRequests(aState, [](VxServerLink& l) {
    return l.SendCommunityEvent(VxJson{{"event", VX_COMMUNITY_EVENT_PLAYED}, {"song_type", 1}, {"id", next++}});
  });
}

// One iteration: 300 song-information requests of the second reader, alone and while a member of few
// songs fetches their own chart without pause.
void BM_AnswersBesideChartPager(benchmark::State& aState) {
  VxRefQuietLog();
  LargeCommunity& community = Community();
  if (!community.mError.empty()) {
    aState.SkipWithError(community.mError.c_str());
    return;
  }
  VxServerLink& pager = *community.mReaders[kLightReader];
  VxServerLink& other = *community.mReaders[1];
  const auto run = [&](std::vector<double>& aTimes) {
    for (int i = 0; i < 300; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const VxJson answer = other.FetchSongInfo(2, 1 + i);
      aTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (VxServerLink::ResultCode(answer) != 0) aState.SkipWithError("a request failed");
    }
  };
  std::vector<double> alone;
  std::vector<double> beside;
  int pages = 0;
  for (auto _ : aState) {
    run(alone);
    std::atomic<bool> stop{false};
    std::thread paging([&] {
      while (!stop) {
        pager.FetchCommunityList(ListKey(VX_LIST_DISCOVERIES, VX_FILTER_CHART_OWN_DISCOVERIES));
        ++pages;
      }
    });
    run(beside);
    stop = true;
    paging.join();
  }
  aState.counters["p90_alone_ms"] = Percentile(alone, 90);
  aState.counters["p90_beside_pager_ms"] = Percentile(beside, 90);
  aState.counters["pages"] = pages;
}

}  // namespace

int main(int argc, char** argv) {
  for (const ListCase& c : ListCases()) {
    benchmark::RegisterBenchmark((std::string("BM_List/") + c.mName).c_str(),
                                 [key = c.mKey, reader = c.mReader](benchmark::State& s) {
                                   MeasureRequests(
                                       s, [&key](VxServerLink& l) { return l.FetchCommunityList(key); }, reader);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
  }
  for (const ReadCase& c : ReadCases()) {
    benchmark::RegisterBenchmark((std::string("BM_Read/") + c.mName).c_str(),
                                 [request = c.mRequest](benchmark::State& s) { MeasureRequests(s, request); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
  }
  benchmark::RegisterBenchmark("BM_WritePlay", BM_WritePlay)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(100);
  benchmark::RegisterBenchmark("BM_AnswersBesideChartPager", BM_AnswersBesideChartPager)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
