// The engine end to end on one machine, without a display or an audio device: the reference server on
// a free loopback port and engines on the generated default library. Start-up, log-in with a
// registered account, a catalogue song of every genre of the first group composed through the
// server's composition service, played, rendered to audio and exported as MIDI, the album saved and
// loaded by a fresh engine; the server lost in the middle of a composition; news and account requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxRefServerKit.h"
#include "VxRoadKit.h"
#include "VxToolbox.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "acceptance_tester";
constexpr const char* kPassword = "correct horse 7";

// Plays the loaded song for a moment through the player's own mixing (no audio device).
void PlayAWhile(VxEngine& aEngine) {
  std::vector<float> left(4410), right(4410);
  for (int i = 0; i < 20; ++i) aEngine.GetPlayer()->MixOutput(left.data(), right.data(), 4410);
}

class VxEngineAcceptance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = VxStartServerWithAccount(kUser, "tester@example.org", kPassword).release();
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
    ResetLogSeams();
  }
  void SetUp() override { VxQuietLog(); }

  static VxRefTestServer* sServer;
};

VxRefTestServer* VxEngineAcceptance::sServer = nullptr;

TEST_F(VxEngineAcceptance, ComposePlayRenderExportSaveAndLoad) {
  VxEngineDataFolder data;
  int started = -1;
  // How long the start takes is measured by the engine benchmark (BM_EngineStartUp), not here.
  auto engine = VxStartEngine(data.Path(), sServer->ClientConfig(), &started);
  ASSERT_EQ(started, 0);
  ASSERT_EQ(engine->LogIn(kUser, kPassword), VX_STATUS_ALLOK);
  EXPECT_EQ(engine->GetNewestBuild(), VX_BUILD_NUMBER);
  EXPECT_EQ(engine->GetUserStore()->GetUserId(), UserIdOfName(kUser));

  for (const int genre : VX_GROUP1_GENRES) {
    SCOPED_TRACE("genre " + std::to_string(genre));
    ASSERT_EQ(engine->DrawGenreCatalogue(genre, 10), 0);
    ASSERT_EQ(VxFetchCatalogueSeeds(*engine), 0);
    ASSERT_EQ(engine->ComposeCatalogueSong(0, 0), 0);
    const auto song = engine->GetCurrentSong();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->GetGenre(), genre);
    EXPECT_EQ(song->GetSongId(), engine->GetAlbumPlan(0)->GetTrackSeed(1));

    // It plays.
    ASSERT_EQ(engine->Play(), FLUID_OK);
    PlayAWhile(*engine);
    EXPECT_EQ(engine->GetPlayerStatus(), VX_PLAYER_PLAYING);
    EXPECT_GT(engine->GetPlayPosition(), 0);
    EXPECT_EQ(engine->StopAndRewind(), FLUID_OK);

    // It renders to audio that is not silent.
    const std::string wav = data.Path() + "/song" + std::to_string(genre) + ".wav";
    ASSERT_EQ(engine->ExportAudio(wav, VxJson::object()), 0);
    const VxAudioFacts audio = VxReadAudio(wav);
    EXPECT_GT(audio.mPeak, 0.01);
    EXPECT_GT(audio.mFrames, 44100);

    // It exports a MIDI file that midicsv reads, with the song's notes.
    const std::string mid = data.Path() + "/song" + std::to_string(genre) + ".mid";
    ASSERT_EQ(engine->ExportMidi(mid), 0);
    int status = -1;
    const std::string csv = VxRunCommand("midicsv '" + mid + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(csv.find("Note_on_c"), std::string::npos);

    ASSERT_EQ(engine->AddCurrentSongToProject(), std::optional<int>(VX_STATUS_ALLOK));
  }

  const std::string album = data.Path() + "/group1.tuvora";
  ASSERT_EQ(engine->SaveProject(album), 0);
  const std::string saved = VxAlbumSavedText(*engine->GetCurrentAlbum());

  VxEngineDataFolder otherData;
  int otherStarted = -1;
  auto fresh = VxStartEngine(otherData.Path(), sServer->ClientConfig(), &otherStarted);
  ASSERT_EQ(otherStarted, 0);
  ASSERT_EQ(fresh->LoadProject(album), 0);
  EXPECT_EQ(VxAlbumSavedText(*fresh->GetCurrentAlbum()), saved);
  EXPECT_EQ(fresh->GetCurrentAlbum()->GetSongs().size(), VX_GROUP1_GENRES.size());
  // The loaded songs open and play in the fresh engine.
  EXPECT_EQ(fresh->OpenProjectSong(2), VxEngineOutcome(0, ""));
  EXPECT_EQ(fresh->MeasureSongChange(), 0);
}

TEST_F(VxEngineAcceptance, NewsPicturesAndAccountThroughTheServer) {
  VxEngineDataFolder data;
  auto engine = VxStartEngine(data.Path(), sServer->ClientConfig());
  ASSERT_EQ(engine->LogIn(kUser, kPassword), VX_STATUS_ALLOK);
  EXPECT_EQ(engine->LogIn(kUser, "wrong"), VX_REF_WRONG_PASSWORD);
  engine->GetUserStore()->SetDisplayName("Tester");
  engine->GetUserStore()->SetBio("A new bio");
  EXPECT_EQ(engine->UploadProfile(), 0);
  EXPECT_EQ(engine->FetchOwnProfile(), 0);  // the profile comes back with the server's types
  EXPECT_EQ(engine->ChangePassword(kUser, kPassword, "another pass 8"), 0);
  EXPECT_EQ(engine->LogIn(kUser, "another pass 8"), VX_STATUS_ALLOK);
  EXPECT_EQ(engine->ChangePassword(kUser, "another pass 8", kPassword), 0);

  std::string error;
  const VxJson articles = VxJson::array({VxJson{{"art_type", 1},
                                                {"time", 1700000000},
                                                {"expiration", 0},
                                                {"title", "Hello"},
                                                {"content", "First"},
                                                {"language", "EN"},
                                                {"link_text", "Read"},
                                                {"link_action", "https://example.org/1"},
                                                {"image_name", "hello.png"}},
                                         VxJson{{"art_type", 1},
                                                {"time", 1700000100},
                                                {"expiration", 0},
                                                {"title", "Again"},
                                                {"content", "Second"},
                                                {"language", "EN"},
                                                {"link_text", "Read"},
                                                {"link_action", "https://example.org/2"},
                                                {"image_name", "again.png"}}});
  ASSERT_EQ(sServer->Server().AddArticles(articles, error), 2) << error;
  ASSERT_EQ(engine->LoadNewsCache(), 0);
  const auto [added, saved] = engine->FetchNews();
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(added.size(), 2u);
  EXPECT_EQ(engine->GetArticleLinkAction(1), "https://example.org/2");
  // The next run asks only for what is newer than its cache.
  auto next = VxStartEngine(data.Path(), sServer->ClientConfig());
  ASSERT_EQ(next->LoadNewsCache(), 0);
  EXPECT_TRUE(next->FetchNews().first.empty());
  EXPECT_EQ(next->GetNewsCountAndLastPage().first, 2);

  fs::create_directories(sServer->Server().PublicFolder() + "/articles");
  std::ofstream(sServer->Server().PublicFolder() + "/articles/hello.png") << "picture bytes";
  EXPECT_EQ(engine->DownloadArticlePicture("articles/hello.png"), 0);
  EXPECT_TRUE(fs::is_regular_file(data.Path() + "/image_cache/hello.png"));
  EXPECT_EQ(engine->DownloadArticlePicture("articles/missing.png"), VX_DOWNLOAD_FILE_STATUS);
  EXPECT_EQ(engine->LogOut(), VX_STATUS_ALLOK);
}

TEST(VxEngineServerLost, ComposingWithoutTheServerKeepsTheSong) {
  VxQuietLog();
  auto server = VxStartServerWithAccount(kUser, "tester@example.org", kPassword);
  VxEngineDataFolder data;
  auto engine = VxStartEngine(data.Path(), server->ClientConfig());
  ASSERT_EQ(engine->LogIn(kUser, kPassword), VX_STATUS_ALLOK);
  ASSERT_EQ(VxFetchCatalogueSeeds(*engine), 0);
  ASSERT_EQ(engine->ComposeCatalogueSong(0, 0), 0);
  const auto song = engine->GetCurrentSong();
  const auto copy = engine->GetCurrentSongCopy();
  const std::int64_t ticks = engine->GetPlayer()->GetTotalTicks();

  server.reset();  // the server goes away
  VxLogCapture log;
  EXPECT_EQ(engine->ComposeCatalogueSong(0, 1), VX_SERVER_NO_CONNECTION);
  EXPECT_EQ(engine->GetCurrentSong(), song);
  EXPECT_EQ(engine->GetCurrentSongCopy(), copy);
  EXPECT_EQ(engine->GetPlayer()->GetTotalTicks(), ticks);
  EXPECT_EQ(engine->GetComposer()->GetSong(), song);
  // The song still plays and exports offline what needs no server.
  EXPECT_EQ(engine->Play(), FLUID_OK);
  PlayAWhile(*engine);
  EXPECT_GT(engine->GetPlayPosition(), 0);
  EXPECT_EQ(engine->ExportMidi(data.Path() + "/lost.mid"), VX_SERVER_NO_CONNECTION);
  ResetLogSeams();
}

}  // namespace
