// The engine object without songs: construction and accessors, the data folder, the installation
// identifier, start-up on an empty and on the full default library, the catalogue operations and the
// news paging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"

namespace {

namespace fs = std::filesystem;

bool IsLowerHex(const std::string& aText) {
  for (const char c : aText) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

TEST(VxEngineObject, FreshEngineHoldsEmptyManagersAndNothingElse) {
  VxLogCapture log;
  VxEngine engine(VxQuietEngineSettings(VxDeadServerConfig()));
  EXPECT_EQ(engine.GetDataFolder(), "");
  EXPECT_EQ(engine.GetNewestBuild(), 0);
  EXPECT_EQ(engine.GetNewestVersionText(), "");
  EXPECT_EQ(engine.GetShownAlbumIndex(), 0);
  EXPECT_EQ(engine.GetCurrentSong(), nullptr);
  EXPECT_EQ(engine.GetCurrentSongCopy(), nullptr);
  EXPECT_EQ(engine.GetRandomGenerator(), nullptr);
  EXPECT_EQ(engine.GetPlayer(), nullptr);
  EXPECT_FALSE(engine.HasCurrentSong());
  EXPECT_EQ(engine.GetAlbumPath(), "");
  EXPECT_TRUE(engine.GetCurrentAlbum()->GetSongs().empty());
  EXPECT_FALSE(engine.GetCatalogueGenerator()->IsPrepared());
  EXPECT_EQ(engine.GetServerLink()->GetInstallationId(), "0000000000000000");
  // Every accessor hands out the engine's own object.
  EXPECT_EQ(engine.GetUserStore(), engine.GetUserStore());
  EXPECT_EQ(engine.GetPhrasePacks(), engine.GetPhrasePacks());
  EXPECT_EQ(engine.GetComposer(), engine.GetComposer());
  EXPECT_EQ(engine.GetCurrentAlbum(), engine.GetCurrentAlbum());
  EXPECT_TRUE(engine.GetHelpViewer() && engine.GetInstrumentPacks() && engine.GetSoundfontList() &&
              engine.GetCommunityHub() && engine.GetMediaShelf() && engine.GetAvatarMaker());
  // Without a player or a song the operations answer with codes, never touch anything.
  EXPECT_EQ(engine.Play(), VX_ENGINE_NOT_STARTED);
  EXPECT_EQ(engine.GetPlayPosition(), 0);
  EXPECT_EQ(engine.HandCurrentSongToPlayer(), VX_ENGINE_HAND_TO_PLAYER_NO_SONG);
  EXPECT_EQ(engine.ReloadLastRendering(), VX_ENGINE_RELOAD_NO_SONG);
  EXPECT_EQ(engine.RerenderCurrentSong(), VX_ENGINE_RERENDER_NO_SONG);
  const VxSongLength length = engine.GetSongLength();
  EXPECT_EQ(std::make_tuple(length.mTicks, length.mMinutes, length.mSeconds),
            std::make_tuple(std::int64_t{0}, std::int64_t{0}, std::int64_t{0}));
  EXPECT_FALSE(engine.AddCurrentSongToProject().has_value());
  EXPECT_EQ(engine.MeasureSongChange(), 0);
  engine.DropCurrentSong();
  EXPECT_EQ(engine.GetCurrentSong(), nullptr);
  // Before the catalogue generator is prepared there is no plan and no cover.
  EXPECT_EQ(engine.GetAlbumPlan(0), nullptr);
  EXPECT_TRUE(engine.GetCoverDescription(0).empty());
}

TEST(VxEngineObject, SettingTheDataFolderReadsAndMakesNothing) {
  VxEngineDataFolder data(false);
  VxEngine engine(VxQuietEngineSettings(VxDeadServerConfig()));
  engine.SetDataFolder(data.Path());
  EXPECT_EQ(engine.GetDataFolder(), data.Path());
  EXPECT_EQ(engine.GetPhrasePacks()->GetFolder(), data.Path() + "/library");
  EXPECT_EQ(engine.GetInstrumentPacks()->GetFolder(), data.Path() + "/library");
  EXPECT_EQ(engine.GetMediaShelf()->LibraryFolder(), data.Path() + "/library");
  EXPECT_TRUE(fs::is_empty(data.Path()));
}

TEST(VxEngineObject, PreparingTheDataFolderMakesLogsLibraryAndOneStamp) {
  VxEngineDataFolder data(false);
  VxEngine engine;
  ASSERT_EQ(engine.PrepareDataFolder(data.Path()), 0);
  EXPECT_TRUE(fs::is_directory(data.Path() + "/logs"));
  EXPECT_TRUE(fs::is_directory(data.Path() + "/library"));
  const std::string stamp = data.Path() + "/" + VX_ENGINE_INSTALL_STAMP;
  ASSERT_TRUE(fs::is_regular_file(stamp));
  // A second start keeps the stamp (its time is the installation's).
  fs::last_write_time(stamp, fs::file_time_type::clock::now() - std::chrono::hours(48));
  const auto before = fs::last_write_time(stamp);
  ASSERT_EQ(engine.PrepareDataFolder(data.Path()), 0);
  EXPECT_EQ(fs::last_write_time(stamp), before);

  // Temporary files that interrupted saves left in the data folder go at start-up; others stay.
  std::ofstream(data.Path() + "/.settings.bin.tmp-k3j4h5g6") << "cut short";
  std::ofstream(data.Path() + "/.notes.tmp") << "not ours";
  ASSERT_EQ(engine.PrepareDataFolder(data.Path()), 0);
  EXPECT_FALSE(fs::exists(data.Path() + "/.settings.bin.tmp-k3j4h5g6"));
  EXPECT_TRUE(fs::exists(data.Path() + "/.notes.tmp"));
  // So do the leftovers of interrupted downloads of the library and of a program update; the library
  // and the program stay.
  fs::create_directories(data.Path() + "/1.2.0/lib");
  std::ofstream(data.Path() + "/1.2.0/lib/temp_libVxTune.so.7z") << "cut short";
  std::ofstream(data.Path() + "/1.2.0/lib/libVxTune.so") << "kept";
  std::ofstream(data.Path() + "/library/temp_pack01.tfl.7z") << "cut short";
  fs::create_directory(data.Path() + "/library/.unpack-Q1w2E3");
  std::ofstream(data.Path() + "/library/.unpack-Q1w2E3/pack01.tfl") << "half";
  std::ofstream(data.Path() + "/library/pack01.tfl") << "kept";
  ASSERT_EQ(engine.PrepareDataFolder(data.Path()), 0);
  EXPECT_FALSE(fs::exists(data.Path() + "/library/temp_pack01.tfl.7z"));
  EXPECT_FALSE(fs::exists(data.Path() + "/library/.unpack-Q1w2E3"));
  EXPECT_TRUE(fs::exists(data.Path() + "/library/pack01.tfl"));
  EXPECT_FALSE(fs::exists(data.Path() + "/1.2.0/lib/temp_libVxTune.so.7z"));
  EXPECT_TRUE(fs::exists(data.Path() + "/1.2.0/lib/libVxTune.so"));

  // A data folder below a regular file cannot be prepared.
  std::ofstream(data.Path() + "/plain") << "x";
  VxLogCapture log;
  EXPECT_EQ(engine.PrepareDataFolder(data.Path() + "/plain/data"), VX_ENGINE_DATA_FOLDER_FAILED);
  ASSERT_EQ(log.Reports().size(), 1u);
  EXPECT_EQ(log.Reports()[0].mCode, VX_ENGINE_DATA_FOLDER_FAILED);
}

TEST(VxEngineObject, InstallationIdentifierVectors) {
  struct Case {
    std::int64_t stamp;
    const char* login;
    const char* folder;
    const char* id;
  };
  // Computed with Python's hashlib from the rule: md5("0x" + hex(t + 61372845) + login + salt)[:16] +
  // md5(folder + salt2)[:16].
  const Case cases[] = {
      {0, "alice", "/home/alice/.local/share/tuvora", "143382ebe217368296af8b9efcfeed37"},
      {1700000000, "bob", "/data", "2f35df64ba9ee6e51ccd16b3ef01c430"},
      {0, "zo\xc3\xab", "/d\xc3\xa4t\xc3\xa4/", "39e16dc38e372809c14c21a8d5e4a602"},
      {0, "", "/d", "6754ba2fba4e0ebe5c2cd5fdd67687b6"},
  };
  for (const Case& c : cases) EXPECT_EQ(VxInstallationId(c.stamp, c.login, c.folder), c.id);
}

TEST(VxEngineObject, InstallationIdentifierFollowsStampLoginAndFolder) {
  VxEngineDataFolder data(false);
  VxEngine engine(VxQuietEngineSettings(VxDeadServerConfig()));
  engine.SetDataFolder(data.Path());
  // No stamp: time 0, still 32 hexadecimal characters and stable.
  const std::string missing = engine.GetInstallationID();
  EXPECT_EQ(missing.size(), 32u);
  EXPECT_TRUE(IsLowerHex(missing));
  EXPECT_EQ(missing, engine.GetInstallationID());
  EXPECT_EQ(missing, VxInstallationId(0, VxLoginName(), data.Path()));
  // A folder of the stamp's name counts as no stamp.
  fs::create_directory(data.Path() + "/" + VX_ENGINE_INSTALL_STAMP);
  EXPECT_EQ(engine.GetInstallationID(), missing);
  fs::remove(data.Path() + "/" + VX_ENGINE_INSTALL_STAMP);
  // With the stamp the first half changes, the second (the folder's) does not.
  ASSERT_EQ(engine.PrepareDataFolder(data.Path()), 0);
  const std::string stamped = engine.GetInstallationID();
  EXPECT_NE(stamped.substr(0, 16), missing.substr(0, 16));
  EXPECT_EQ(stamped.substr(16), missing.substr(16));
  struct statx info {};
  ASSERT_EQ(statx(AT_FDCWD, (data.Path() + "/" + VX_ENGINE_INSTALL_STAMP).c_str(), 0, STATX_BTIME | STATX_MTIME, &info),
            0);
  const std::int64_t seconds = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
  EXPECT_EQ(stamped, VxInstallationId(seconds, VxLoginName(), data.Path()));
  // The folder is taken exactly as held: a final separator gives another second half.
  engine.SetDataFolder(data.Path() + "/");
  EXPECT_NE(engine.GetInstallationID().substr(16), stamped.substr(16));
}

TEST(VxEngineObject, ElapsedTimeAndExtensionTexts) {
  using std::chrono::microseconds;
  EXPECT_EQ(VxElapsedText(microseconds(4031250)), "0:00:04.031250");
  EXPECT_EQ(VxElapsedText(microseconds(0)), "0:00:00");
  EXPECT_EQ(VxElapsedText(microseconds(3723000000)), "1:02:03");
  EXPECT_EQ(VxElapsedText(microseconds(90000000000LL + 5)), "1 day, 1:00:00.000005");
  const std::pair<const char*, const char*> extensions[] = {
      {"/tmp/song.wav", ".wav"}, {"/tmp/song.final.wav", ".wav"}, {"/tmp/noext", ""},     {"/tmp/.hidden", ""},
      {"/tmp/..wav", ""},        {"/tmp/dir.x/noext", ""},        {"song.flac", ".flac"}, {"/tmp/.h.ogg", ".ogg"},
      {"/tmp/song.", "."},
  };
  for (const auto& [path, extension] : extensions) EXPECT_EQ(VxFileExtension(path), extension) << path;
}

TEST(VxEngineObject, StartUpOnAnEmptyFolderRunsEveryStepAndReturnsTheLastFailure) {
  VxEngineDataFolder data(false);
  VxLogCapture log;
  int result = 0;
  auto engine = VxStartEngine(data.Path(), VxDeadServerConfig(), &result);
  const auto reports = log.Reports();
  std::vector<std::string> messages;
  for (const auto& report : reports) {
    EXPECT_EQ(report.mTag, "SESSION");
    EXPECT_GT(report.mCode, 0);
    messages.push_back(report.mText);
  }
  const std::vector<std::string> expected = {
      "Instrument library failed to prepare", "Fragment library failed to prepare", "Media Manager failed to prepare",
      "Help Manager failed to prepare", "Tuvora music provider failed to prepare"};
  EXPECT_EQ(messages, expected);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(result, reports.back().mCode);
  // The later steps ran all the same.
  EXPECT_NE(engine->GetPlayer(), nullptr);
  EXPECT_FALSE(engine->GetPlayer()->HasAudioOutput());
  ASSERT_NE(engine->GetRandomGenerator(), nullptr);
  // A seed in the settings replaces the clock's.
  VxPcg64 probe = *engine->GetRandomGenerator();
  EXPECT_EQ(probe.Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE),
            VxPcg64(kEngineTestSeed).Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE));
  EXPECT_EQ(engine->GetServerLink()->GetInstallationId(), engine->GetInstallationID());
  EXPECT_FALSE(engine->GetCatalogueGenerator()->IsPrepared());
}

TEST(VxEngineObject, StartUpOnTheDefaultLibraryPreparesEverything) {
  VxEngineDataFolder data;
  VxLogCapture log;
  VxEngineSettings settings = VxQuietEngineSettings(VxDeadServerConfig());
  settings.mRandomSeed.reset();  // the program's own seed
  auto engine = std::make_unique<VxEngine>(settings);
  engine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  engine->GetUserStore()->SetSoundfontPaths({data.Path() + "/missing-b.sf2", data.Path() + "/missing-a.sf2"});
  ASSERT_EQ(engine->PrepareDataFolder(data.Path()), 0);
  engine->SetDataFolder(data.Path());
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_EQ(engine->PrepareManagers(), 0);
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_TRUE(log.Reports().empty());
  EXPECT_TRUE(engine->GetPhrasePacks()->IsLoaded());
  EXPECT_TRUE(engine->GetCatalogueGenerator()->IsPrepared());
  const auto& genres = engine->GetCatalogueGenerator()->AcceptedGenres();
  for (const int genre : VX_GROUP1_GENRES) EXPECT_NE(std::find(genres.begin(), genres.end(), genre), genres.end());
  EXPECT_EQ(std::find(genres.begin(), genres.end(), 0), genres.end());
  // The SoundFont list gets the stored paths in their order, missing files included.
  const auto paths = engine->GetSoundfontList()->GetPaths();
  EXPECT_EQ(paths, (std::vector<std::string>{data.Path() + "/missing-b.sf2", data.Path() + "/missing-a.sf2"}));
  // The engine's generator is seeded with the clock's whole seconds.
  VxPcg64 probe = *engine->GetRandomGenerator();
  const std::int64_t draw = probe.Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE);
  bool seeded = false;
  for (std::int64_t t = before; t <= after; ++t)
    seeded |= VxPcg64(t).Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE) == draw;
  EXPECT_TRUE(seeded);
  EXPECT_NE(engine->GetHelpViewer()->TopicNames().size(), 0u);
}

TEST(VxEngineObject, CatalogueDrawsAndIndexChecks) {
  VxEngineDataFolder data;
  VxLogCapture log;
  auto engine = VxStartEngine(data.Path(), VxDeadServerConfig());
  ASSERT_EQ(engine->DrawSeededCatalogue(4242), 0);
  EXPECT_EQ(engine->GetCatalogueSize(), VX_ENGINE_CATALOGUE_SIZE);
  // The same seed draws the same artists (the album of each artist comes from the general source).
  std::vector<std::int64_t> first;
  for (const auto& plan : engine->GetCatalogueGenerator()->GetCatalogue()) first.push_back(plan->GetArtistNumber());
  ASSERT_EQ(engine->DrawSeededCatalogue(4242), 0);
  std::vector<std::int64_t> second;
  for (const auto& plan : engine->GetCatalogueGenerator()->GetCatalogue()) second.push_back(plan->GetArtistNumber());
  EXPECT_EQ(first, second);

  const VxAlbumPlanPtr plan = engine->GetAlbumPlan(3);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetArtistNumber(), first[3]);
  const VxJson cover = engine->GetCoverDescription(3);
  EXPECT_EQ(cover["AL"], plan->GetTitle());
  EXPECT_EQ(cover["AR"], plan->GetArtistName());

  log.Clear();
  engine->SetShownAlbumIndex(99);
  EXPECT_TRUE(log.Reports().empty());
  EXPECT_EQ(engine->GetShownAlbumIndex(), 99);
  engine->SetShownAlbumIndex(100);
  ASSERT_EQ(log.Reports().size(), 1u);
  EXPECT_EQ(log.Reports()[0].mCode, VX_SITE_ENGINE_SHOWN_ALBUM);
  EXPECT_EQ(engine->GetShownAlbumIndex(), 100);

  // The artist draw: every album of the artist of album 3.
  ASSERT_EQ(engine->DrawArtistCatalogue(3), std::optional<int>(0));
  for (const auto& album : engine->GetCatalogueGenerator()->GetCatalogue()) {
    EXPECT_EQ(album->GetArtistNumber(), plan->GetArtistNumber());
  }
  // An index beyond the catalogue: reported, nothing drawn, no plan, no cover.
  const std::int64_t count = engine->GetCatalogueSize();
  log.Clear();
  EXPECT_FALSE(engine->DrawArtistCatalogue(count + 1).has_value());
  EXPECT_EQ(engine->GetAlbumPlan(count + 1), nullptr);
  EXPECT_TRUE(engine->GetCoverDescription(-1).empty());
  EXPECT_FALSE(log.Reports().empty());
  EXPECT_EQ(engine->GetCatalogueSize(), count);

  // A genre draw keeps to its genre.
  ASSERT_EQ(engine->DrawGenreCatalogue(VX_GENRE_DEEP_HOUSE, 10), 0);
  EXPECT_GT(engine->GetCatalogueSize(), 0);
  for (const auto& album : engine->GetCatalogueGenerator()->GetCatalogue()) {
    EXPECT_EQ(album->GetGenre(), VX_GENRE_DEEP_HOUSE);
  }
  EXPECT_EQ(engine->DrawGenreCatalogue(0, 10), VX_CATALOGUE_GENRE_NOT_ACCEPTED);
}

TEST(VxEngineObject, NewsPagesAndPictureFolder) {
  VxEngineDataFolder data(false);
  VxLogCapture log;
  auto engine = VxStartEngine(data.Path(), VxDeadServerConfig());
  EXPECT_EQ(engine->LoadNewsCache(), 0);
  EXPECT_EQ(engine->GetNewsCountAndLastPage(), std::make_pair(std::int64_t{0}, std::int64_t{0}));

  VxJson articles = VxJson::array();
  for (int i = 0; i < 5; ++i) {
    articles.push_back({{"art_type", 1},
                        {"time", 1000 + i},
                        {"expiration", 0},
                        {"title", "T" + std::to_string(i)},
                        {"content", "C"},
                        {"language", "EN"},
                        {"link_text", "more"},
                        {"link_action", "https://example.org/" + std::to_string(i)},
                        {"image_name", "p.png"},
                        {"image_exists", false}});
  }
  auto fresh = VxStartEngine(data.Path(), VxDeadServerConfig());
  std::ofstream(data.Path() + "/article_cache.json") << articles.dump();
  ASSERT_EQ(fresh->LoadNewsCache(), 0);
  EXPECT_EQ(fresh->GetNewsCountAndLastPage(), std::make_pair(std::int64_t{5}, std::int64_t{2}));
  const auto newest = fresh->GetArticlePage(2);
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(fresh->GetArticlePage(4).size(), 1u);
  EXPECT_TRUE(fresh->GetArticlePage(-1).empty());
  log.Clear();
  EXPECT_EQ(fresh->GetArticleLinkAction(4), "https://example.org/4");
  EXPECT_TRUE(log.Contains("Getting link action of article 4"));
  EXPECT_EQ(fresh->GetArticleLinkAction(7), "");

  // "image_cache" as a regular file: the picture folder cannot be made and nothing is asked.
  std::ofstream(data.Path() + "/image_cache") << "x";
  EXPECT_EQ(fresh->DownloadArticlePicture("articles/p.png"), VX_NEWS_PICTURE_FOLDER);
}

}  // namespace
