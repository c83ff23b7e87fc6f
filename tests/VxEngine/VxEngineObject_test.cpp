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
  EXPECT_EQ(engine.GetAppDataDir(), "");
  EXPECT_EQ(engine.GetBuildDate(), 0);
  EXPECT_EQ(engine.GetBuildDateAsText(), "");
  EXPECT_EQ(engine.GetFreeAlbumTodayID(), 0);
  EXPECT_EQ(engine.GetThisProject(), nullptr);
  EXPECT_EQ(engine.GetMeasuresUsed(), nullptr);
  EXPECT_EQ(engine.GetNxCounter(), nullptr);
  EXPECT_EQ(engine.GetFluidSequencer(), nullptr);
  EXPECT_FALSE(engine.AllTracksReady());
  EXPECT_EQ(engine.GetAuthorNameStr(), "");
  EXPECT_TRUE(engine.GetSongInController()->GetAllPans().empty());
  EXPECT_FALSE(engine.GetComposerInterface()->CarriesCode());
  EXPECT_EQ(engine.GetSrChannel()->GetInstallationId(), "0000000000000000");
  // Every accessor hands out the engine's own object.
  EXPECT_EQ(engine.GetUpdaterMgr(), engine.GetUpdaterMgr());
  EXPECT_EQ(engine.GetKnowledgeLib(), engine.GetKnowledgeLib());
  EXPECT_EQ(engine.GetInstructor(), engine.GetInstructor());
  EXPECT_EQ(engine.GetSongInController(), engine.GetSongInController());
  EXPECT_TRUE(engine.GetLoFiHelp() && engine.GetUserDefinedInstr() && engine.NeuronalAIConfigInterleave() &&
              engine.GetEntityCompH() && engine.GetFragmentLibManager() && engine.GetPartialBJA());
  // Without a player or a song the operations answer with codes, never touch anything.
  EXPECT_EQ(engine.PlaySongFromTuvora(), VX_ENGINE_NOT_STARTED);
  EXPECT_EQ(engine.GetSongMeasureTickPos(), 0);
  EXPECT_EQ(engine.LoadInstrumentFromLib(), VX_ENGINE_LOAD_NO_SONG);
  EXPECT_EQ(engine.CancelCurrentOperation(), VX_ENGINE_RESELECT_NO_SONG);
  EXPECT_EQ(engine.RebuildAudioTrackSingle(), VX_ENGINE_REBUILD_NO_SONG);
  EXPECT_EQ(engine.GetProjectLenSongs(), std::make_tuple(std::int64_t{0}, std::int64_t{0}, std::int64_t{0}));
  EXPECT_FALSE(engine.AddTrackToCurrentSong().has_value());
  EXPECT_EQ(engine.ComputeDecibelScale(), 0);
  engine.SetCurrentSongAsFavorite();
  EXPECT_EQ(engine.GetThisProject(), nullptr);
  // Before the catalogue generator is prepared there is no plan and no cover.
  EXPECT_EQ(engine.GetInstrumentPack(0), nullptr);
  EXPECT_TRUE(engine.GetProjectCoverImg(0).empty());
}

TEST(VxEngineObject, SettingTheDataFolderReadsAndMakesNothing) {
  VxEngineDataFolder data(false);
  VxEngine engine(VxQuietEngineSettings(VxDeadServerConfig()));
  engine.SetRemovalCacheDir(data.Path());
  EXPECT_EQ(engine.GetAppDataDir(), data.Path());
  EXPECT_EQ(engine.GetKnowledgeLib()->GetPasteBin(), data.Path() + "/library");
  EXPECT_EQ(engine.GetUserDefinedInstr()->GetPasteBin(), data.Path() + "/library");
  EXPECT_EQ(engine.GetFragmentLibManager()->LibraryFolder(), data.Path() + "/library");
  EXPECT_TRUE(fs::is_empty(data.Path()));
}

TEST(VxEngineObject, PreparingTheDataFolderMakesLogsLibraryAndOneStamp) {
  VxEngineDataFolder data(false);
  ASSERT_EQ(VxEngine::PrepareDataFolder(data.Path()), 0);
  EXPECT_TRUE(fs::is_directory(data.Path() + "/logs"));
  EXPECT_TRUE(fs::is_directory(data.Path() + "/library"));
  const std::string stamp = data.Path() + "/" + VX_ENGINE_INSTALL_STAMP;
  ASSERT_TRUE(fs::is_regular_file(stamp));
  // A second start keeps the stamp (its time is the installation's).
  fs::last_write_time(stamp, fs::file_time_type::clock::now() - std::chrono::hours(48));
  const auto before = fs::last_write_time(stamp);
  ASSERT_EQ(VxEngine::PrepareDataFolder(data.Path()), 0);
  EXPECT_EQ(fs::last_write_time(stamp), before);

  // Temporary files that interrupted saves left in the data folder go at start-up; others stay.
  std::ofstream(data.Path() + "/.settings.bin.tmp-k3j4h5g6") << "cut short";
  std::ofstream(data.Path() + "/.notes.tmp") << "not ours";
  ASSERT_EQ(VxEngine::PrepareDataFolder(data.Path()), 0);
  EXPECT_FALSE(fs::exists(data.Path() + "/.settings.bin.tmp-k3j4h5g6"));
  EXPECT_TRUE(fs::exists(data.Path() + "/.notes.tmp"));

  // A data folder below a regular file cannot be prepared.
  std::ofstream(data.Path() + "/plain") << "x";
  VxLogCapture log;
  EXPECT_EQ(VxEngine::PrepareDataFolder(data.Path() + "/plain/data"), VX_ENGINE_DATA_FOLDER_FAILED);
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
  engine.SetRemovalCacheDir(data.Path());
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
  ASSERT_EQ(VxEngine::PrepareDataFolder(data.Path()), 0);
  const std::string stamped = engine.GetInstallationID();
  EXPECT_NE(stamped.substr(0, 16), missing.substr(0, 16));
  EXPECT_EQ(stamped.substr(16), missing.substr(16));
  struct statx info {};
  ASSERT_EQ(statx(AT_FDCWD, (data.Path() + "/" + VX_ENGINE_INSTALL_STAMP).c_str(), 0, STATX_BTIME | STATX_MTIME, &info), 0);
  const std::int64_t seconds = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
  EXPECT_EQ(stamped, VxInstallationId(seconds, VxLoginName(), data.Path()));
  // The folder is taken exactly as held: a final separator gives another second half.
  engine.SetRemovalCacheDir(data.Path() + "/");
  EXPECT_NE(engine.GetInstallationID().substr(16), stamped.substr(16));
}

TEST(VxEngineObject, ElapsedTimeAndExtensionTexts) {
  using std::chrono::microseconds;
  EXPECT_EQ(VxElapsedText(microseconds(4031250)), "0:00:04.031250");
  EXPECT_EQ(VxElapsedText(microseconds(0)), "0:00:00");
  EXPECT_EQ(VxElapsedText(microseconds(3723000000)), "1:02:03");
  EXPECT_EQ(VxElapsedText(microseconds(90000000000LL + 5)), "1 day, 1:00:00.000005");
  const std::pair<const char*, const char*> extensions[] = {
      {"/tmp/song.wav", ".wav"},    {"/tmp/song.final.wav", ".wav"}, {"/tmp/noext", ""},
      {"/tmp/.hidden", ""},         {"/tmp/..wav", ""},              {"/tmp/dir.x/noext", ""},
      {"song.flac", ".flac"},       {"/tmp/.h.ogg", ".ogg"},         {"/tmp/song.", "."},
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
  const std::vector<std::string> expected = {"Instrument library failed to prepare", "Fragment library failed to prepare",
                                             "Media Manager failed to prepare", "Help Manager failed to prepare",
                                             "Tuvora music provider failed to prepare"};
  EXPECT_EQ(messages, expected);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(result, reports.back().mCode);
  // The later steps ran all the same.
  EXPECT_NE(engine->GetFluidSequencer(), nullptr);
  EXPECT_FALSE(engine->GetFluidSequencer()->HasAudioOutput());
  EXPECT_NE(engine->GetNxCounter(), nullptr);
  EXPECT_EQ(engine->GetSrChannel()->GetInstallationId(), engine->GetInstallationID());
  EXPECT_FALSE(engine->GetComposerInterface()->CarriesCode());
}

TEST(VxEngineObject, StartUpOnTheDefaultLibraryPreparesEverything) {
  VxEngineDataFolder data;
  VxLogCapture log;
  auto engine = std::make_unique<VxEngine>(VxQuietEngineSettings(VxDeadServerConfig()));
  engine->GetUpdaterMgr()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  engine->GetUpdaterMgr()->SetNeuronalFolderPercussion({data.Path() + "/missing-b.sf2", data.Path() + "/missing-a.sf2"});
  ASSERT_EQ(VxEngine::PrepareDataFolder(data.Path()), 0);
  engine->SetRemovalCacheDir(data.Path());
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_EQ(engine->TransferData(), 0);
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_TRUE(log.Reports().empty());
  EXPECT_TRUE(engine->GetKnowledgeLib()->IsLoaded());
  EXPECT_TRUE(engine->GetComposerInterface()->CarriesCode());
  const auto& genres = engine->GetComposerInterface()->AcceptedGenres();
  for (const int genre : VX_GROUP1_GENRES) EXPECT_NE(std::find(genres.begin(), genres.end(), genre), genres.end());
  EXPECT_EQ(std::find(genres.begin(), genres.end(), 0), genres.end());
  // The SoundFont list gets the stored paths in their order, missing files included.
  const auto paths = engine->NeuronalAIConfigInterleave()->NeuronalAIConfigFuzziness();
  EXPECT_EQ(paths, (std::vector<std::string>{data.Path() + "/missing-b.sf2", data.Path() + "/missing-a.sf2"}));
  // The engine's generator is seeded with the clock's whole seconds.
  VxPcg64 probe = *engine->GetNxCounter();
  const std::int64_t draw = probe.Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE);
  bool seeded = false;
  for (std::int64_t t = before; t <= after; ++t) seeded |= VxPcg64(t).Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE) == draw;
  EXPECT_TRUE(seeded);
  EXPECT_NE(engine->GetLoFiHelp()->TopicNames().size(), 0u);
}

TEST(VxEngineObject, CatalogueDrawsAndIndexChecks) {
  VxEngineDataFolder data;
  VxLogCapture log;
  auto engine = VxStartEngine(data.Path(), VxDeadServerConfig());
  ASSERT_EQ(engine->PrepareRandomGenerator(4242), 0);
  EXPECT_EQ(engine->SetNeuronalAIPacking(), VX_ENGINE_CATALOGUE_SIZE);
  // The same seed draws the same artists (the album of each artist comes from the general source).
  std::vector<std::int64_t> first;
  for (const auto& plan : engine->GetComposerInterface()->GetFreeSongsPack()) first.push_back(plan->GetAlbumBandOrder());
  ASSERT_EQ(engine->PrepareRandomGenerator(4242), 0);
  std::vector<std::int64_t> second;
  for (const auto& plan : engine->GetComposerInterface()->GetFreeSongsPack()) second.push_back(plan->GetAlbumBandOrder());
  EXPECT_EQ(first, second);

  const VxAlbumPlanPtr plan = engine->GetInstrumentPack(3);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetAlbumBandOrder(), first[3]);
  const VxJson cover = engine->GetProjectCoverImg(3);
  EXPECT_EQ(cover["AL"], plan->GetLabelStr());
  EXPECT_EQ(cover["AR"], plan->GetTuvoraCubeName());

  log.Clear();
  engine->SetTodayFreeAlbum(99);
  EXPECT_TRUE(log.Reports().empty());
  EXPECT_EQ(engine->GetFreeAlbumTodayID(), 99);
  engine->SetTodayFreeAlbum(100);
  ASSERT_EQ(log.Reports().size(), 1u);
  EXPECT_EQ(log.Reports()[0].mCode, VX_SITE_ENGINE_TODAY_ALBUM);
  EXPECT_EQ(engine->GetFreeAlbumTodayID(), 100);

  // The artist draw: every album of the artist of album 3.
  ASSERT_EQ(engine->PrepareSwitchBalance(3), std::optional<int>(0));
  for (const auto& album : engine->GetComposerInterface()->GetFreeSongsPack()) {
    EXPECT_EQ(album->GetAlbumBandOrder(), plan->GetAlbumBandOrder());
  }
  // An index beyond the catalogue: reported, nothing drawn, no plan, no cover.
  const std::int64_t count = engine->SetNeuronalAIPacking();
  log.Clear();
  EXPECT_FALSE(engine->PrepareSwitchBalance(count + 1).has_value());
  EXPECT_EQ(engine->GetInstrumentPack(count + 1), nullptr);
  EXPECT_TRUE(engine->GetProjectCoverImg(-1).empty());
  EXPECT_FALSE(log.Reports().empty());
  EXPECT_EQ(engine->SetNeuronalAIPacking(), count);

  // A genre draw keeps to its genre.
  ASSERT_EQ(engine->PrepareSpectrumAnalyser(VX_MUSICTYPE_DEEP, 10), 0);
  EXPECT_GT(engine->SetNeuronalAIPacking(), 0);
  for (const auto& album : engine->GetComposerInterface()->GetFreeSongsPack()) {
    EXPECT_EQ(album->GetBandType(), VX_MUSICTYPE_DEEP);
  }
  EXPECT_EQ(engine->PrepareSpectrumAnalyser(0, 10), VX_CATALOGUE_GENRE_NOT_ACCEPTED);
}

TEST(VxEngineObject, NewsPagesAndPictureFolder) {
  VxEngineDataFolder data(false);
  VxLogCapture log;
  auto engine = VxStartEngine(data.Path(), VxDeadServerConfig());
  EXPECT_EQ(engine->LoadApplicationStngs(), 0);
  EXPECT_EQ(engine->GetServerCommandsAuto(), std::make_pair(std::int64_t{0}, std::int64_t{0}));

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
  ASSERT_EQ(fresh->LoadApplicationStngs(), 0);
  EXPECT_EQ(fresh->GetServerCommandsAuto(), std::make_pair(std::int64_t{5}, std::int64_t{2}));
  const auto newest = fresh->GetNewsFromLocalDiskInt(2);
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(fresh->GetNewsFromLocalDiskInt(4).size(), 1u);
  EXPECT_TRUE(fresh->GetNewsFromLocalDiskInt(-1).empty());
  log.Clear();
  EXPECT_EQ(fresh->GetNewsIDOnServer(4), "https://example.org/4");
  EXPECT_TRUE(log.Contains("Getting link action of article 4"));
  EXPECT_EQ(fresh->GetNewsIDOnServer(7), "");

  // "image_cache" as a regular file: the picture folder cannot be made and nothing is asked.
  std::ofstream(data.Path() + "/image_cache") << "x";
  EXPECT_EQ(fresh->ServerDownloadCertificate("articles/p.png"), VX_NEWS_PICTURE_FOLDER);
}

}  // namespace
