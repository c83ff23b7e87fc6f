// The current song through the engine, against a scripted server that answers like the composition,
// MIDI and render services (or refuses, or fails): composing a catalogue song, failures that keep the
// user's song, opening album and community songs, playback and previews, album files, the exports and
// their checks of the server's track indexes, and the change measure.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxTuneTestKit.h"

namespace {

namespace fs = std::filesystem;

// How the scripted composition service answers.
enum class ComposeMode { Good, Status3, Neither, NoFragments, BadFragments, Http500, Negative };

// Gives a test its own data folder, scripted server and engine, with a catalogue drawn from a
// fixed seed, so it starts with planned songs but no current one. The compose route reads mMode
// when a request arrives: a test chooses the next answer by setting mMode before it calls the
// engine.
class VxEngineSongs : public ::testing::Test {
 protected:
  // The route is registered before the engine starts, but its handler reads mEngine, which is set
  // only once VxStartEngine has returned; a compose request during the start would meet a null
  // pointer. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    VxQuietLog();
    mServer.OnPost("/api/services/compose", [this](const VxJson& aData) { return Compose(aData); });
    mEngine = VxStartEngine(mData.Path(), mServer.ClientConfig(), &mStartResult);
    ASSERT_EQ(mStartResult, 0);
    ASSERT_EQ(mEngine->DrawSeededCatalogue(77), 0);
    // A freshly drawn catalogue refuses to compose with VX_ENGINE_PLAN_NOT_READY until its seeds
    // are stored, so this has to follow the draw.
    VxFillCatalogueSeeds(*mEngine);
  }
  void TearDown() override { ResetLogSeams(); }

  // Runs on the server's side and returns plain JSON: the kit turns the "http" key into a bare
  // HTTP status and wraps the other answers into a service answer body. Good builds its fragments
  // from the seeds in the request and the engine's own phrase packs.
  VxJson Compose(const VxJson& aData) {
    switch (mMode) {
      case ComposeMode::Good:
        return VxFakeComposeAnswer(*mEngine->GetPhrasePacks(), aData["seeds"]);
      case ComposeMode::Status3:
        return VxJson{{"status", 3}};
      case ComposeMode::Neither:
        return VxJson{{"other", 1}};
      case ComposeMode::NoFragments:
        return VxJson{{"status", 0}};
      case ComposeMode::BadFragments:
        return VxJson{{"status", 0}, {"fragments", VxJson::array({VxJson{{"t", 0}, {"m", 1}, {"e", "notes"}}})}};
      case ComposeMode::Http500:
        return VxJson{{"http", 500}};
      case ComposeMode::Negative:
        return VxJson{{"status", -4}};
    }
    return VxJson::object();
  }

  // Composes planned song aSong of catalogue album aAlbum; the song on success.
  std::shared_ptr<VxTune> ComposeSong(std::int64_t aAlbum = 0, std::int64_t aSong = 0) {
    // Sets the mode again, because a test may have left a failing one. EXPECT does not stop the
    // test, so a failure comes back as null and callers assert on the pointer before using it.
    mMode = ComposeMode::Good;
    const int result = mEngine->ComposeCatalogueSong(aAlbum, aSong);
    EXPECT_EQ(result, 0);
    return result == 0 ? mEngine->GetSongForEdit() : nullptr;
  }

  std::string Temp(const std::string& aName) const { return mData.Path() + "/" + aName; }

  // Members are destroyed in reverse order, so mEngine, declared last, goes first, while its
  // server and data folder still exist. Keep it below both when adding members.
  VxEngineDataFolder mData;
  VxScriptServer mServer;
  ComposeMode mMode = ComposeMode::Good;
  int mStartResult = -1;
  std::unique_ptr<VxEngine> mEngine;
};

TEST_F(VxEngineSongs, ComposingMakesANamedSongCurrentAndLoadsIt) {
  VxLogCapture log;
  const VxAlbumPlanPtr plan = mEngine->GetAlbumPlan(0);
  ASSERT_NE(plan, nullptr);
  const VxPlannedTrack planned = plan->GetPlannedTracks().at(2);
  const std::int64_t songId = plan->GetId() + planned.seed;
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  ASSERT_EQ(mEngine->ComposeCatalogueSong(0, 1), 0);
  const auto song = mEngine->GetCurrentSong();
  ASSERT_NE(song, nullptr);

  EXPECT_TRUE(log.Contains("Selected Tuvora song: " + std::to_string(songId)));
  EXPECT_TRUE(log.Contains("Compose time: 0:00:"));
  EXPECT_TRUE(log.Contains("Total time: 0:00:"));
  EXPECT_EQ(mServer.LastData("/api/services/compose")["song_id"], std::to_string(songId));

  EXPECT_EQ(song->GetArtist(), plan->GetArtistName());
  EXPECT_EQ(song->GetTitle(), planned.title);
  EXPECT_EQ(song->GetSongId(), songId);
  EXPECT_EQ(song->GetKey(), *planned.key);
  EXPECT_EQ(song->GetOrigin(), VX_SONG_ORIGIN_CATALOGUE);
  EXPECT_EQ(song->GetUsageRights(), VX_RIGHTS_CC_BY);
  EXPECT_EQ(song->GetComposerBuild(), VX_BUILD_NUMBER);
  EXPECT_GE(song->GetCreationTime(), before);
  EXPECT_LE(song->GetCreationTime(), static_cast<std::int64_t>(std::time(nullptr)));
  // The cover is the album's, with the song's title as album text.
  VxJson cover = mEngine->GetCoverDescription(0);
  cover["AL"] = planned.title;
  EXPECT_EQ(song->GetCover(), cover);

  // The copy is a separate object equal to the song.
  const auto copy = mEngine->GetCurrentSongCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, song);
  EXPECT_EQ(VxSongSavedText(*copy), VxSongSavedText(*song));
  // Equal saved texts alone would also fit a copy that shares its tracks with the song; an edit
  // that stays out of the copy rules that out.
  song->GetTracks()[0]->SetVolume(3);
  EXPECT_NE(copy->GetTracks()[0]->GetVolume(), 3);

  // In the player: one instrument per track, the rendering loaded at tick 0; the composer edits it.
  const auto player = mEngine->GetPlayer();
  EXPECT_EQ(player->GetSoundfontTable().size(), song->GetTracks().size());
  EXPECT_GE(player->GetTotalTicks(), song->GetRenderedLengthTicks());
  EXPECT_EQ(mEngine->GetPlayPosition(), 0);
  EXPECT_EQ(mEngine->GetComposer()->GetSong(), song);

  // Once the song is in the album, choosing it again opens it from there: no request.
  ASSERT_EQ(mEngine->AddCurrentSongToProject(), std::optional<int>(VX_STATUS_ALLOK));
  EXPECT_EQ(mEngine->AddCurrentSongToProject(), std::optional<int>(VX_SONG_ALREADY_IN_ALBUM));
  const int requests = mServer.Count("/api/services/compose");
  log.Clear();
  // -1 is the result for a song that is already current, distinct from the 0 of a new composition.
  // The request count is compared with its earlier value to show that the server was not asked.
  EXPECT_EQ(mEngine->ComposeCatalogueSong(0, 1), -1);
  EXPECT_EQ(mServer.Count("/api/services/compose"), requests);
  EXPECT_FALSE(log.Contains("Compose time"));
}

TEST_F(VxEngineSongs, FailedCompositionsKeepTheUsersSong) {
  const auto song = ComposeSong(0, 0);
  ASSERT_NE(song, nullptr);
  // Song, copy and player length form the state that failures must keep. The pointers are
  // compared, so an equal but newly made song would fail too.
  const auto copy = mEngine->GetCurrentSongCopy();
  const auto player = mEngine->GetPlayer();
  const std::int64_t ticks = player->GetTotalTicks();
  struct Case {
    ComposeMode mode;
    int code;
  };
  // A positive status and an HTTP error come through as the result itself, here 3 and 500. A
  // negative status such as -4 gives the same code as an answer without a status, so it cannot be
  // mistaken for the engine's own -1.
  const Case cases[] = {
      {ComposeMode::Status3, 3},
      {ComposeMode::Neither, VX_SERVER_NO_RESULT},
      {ComposeMode::NoFragments, VX_ENGINE_NO_FRAGMENTS},
      {ComposeMode::BadFragments, VX_COMPOSER_ANSWER_MALFORMED},
      {ComposeMode::Http500, 500},
      {ComposeMode::Negative, VX_SERVER_NO_RESULT},
  };
  for (const Case& c : cases) {
    mMode = c.mode;
    EXPECT_EQ(mEngine->ComposeCatalogueSong(0, 1), c.code) << static_cast<int>(c.mode);
    EXPECT_EQ(mEngine->GetCurrentSong(), song);
    EXPECT_EQ(mEngine->GetCurrentSongCopy(), copy);
    EXPECT_EQ(player->GetTotalTicks(), ticks);
    EXPECT_EQ(mEngine->GetComposer()->GetSong(), song);
  }
  // A good answer afterwards composes as usual.
  mMode = ComposeMode::Good;
  EXPECT_EQ(mEngine->ComposeCatalogueSong(0, 1), 0);
  EXPECT_NE(mEngine->GetCurrentSong(), song);
}

TEST_F(VxEngineSongs, RefusedPreconditionsSendNothing) {
  VxLogCapture log;
  const std::int64_t songs = static_cast<std::int64_t>(mEngine->GetAlbumPlan(0)->GetPlannedTracks().size());
  // A refusal has two codes: the one returned to the caller and the one reported through the log.
  // They agree in the first three rows; in the last, a missing plan is returned while the report
  // names the catalogue index.
  struct Case {
    std::int64_t album, song;
    int code;
    std::int64_t reported;
  };
  const Case cases[] = {
      {-1, 0, VX_SITE_ENGINE_ALBUM_INDEX, VX_SITE_ENGINE_ALBUM_INDEX},
      {0, -1, VX_SITE_ENGINE_SONG_INDEX, VX_SITE_ENGINE_SONG_INDEX},
      {0, songs, VX_SITE_ENGINE_SONG_COUNT, VX_SITE_ENGINE_SONG_COUNT},
      {VX_ENGINE_CATALOGUE_SIZE, 0, VX_ENGINE_PLAN_MISSING, VX_SITE_CATALOGUE_INDEX},
  };
  for (const Case& c : cases) {
    // Without the clear, Reports()[0] would still be the report of an earlier row; the ASSERT
    // below guards that index against an empty list.
    log.Clear();
    EXPECT_EQ(mEngine->ComposeCatalogueSong(c.album, c.song), c.code);
    ASSERT_FALSE(log.Reports().empty());
    EXPECT_EQ(log.Reports()[0].mCode, c.reported);
  }
  // A new draw has no seeds and keys until the server sent them.
  ASSERT_EQ(mEngine->DrawSeededCatalogue(78), 0);
  EXPECT_EQ(mEngine->ComposeCatalogueSong(0, 0), VX_ENGINE_PLAN_NOT_READY);
  // The count covers the whole test, as SetUp composes nothing, so none of the refusals above
  // reached the compose route.
  EXPECT_EQ(mServer.Count("/api/services/compose"), 0);
  EXPECT_EQ(mEngine->GetCurrentSong(), nullptr);
}

TEST_F(VxEngineSongs, SongsThatCannotBeLoadedLeaveTheCurrentSong) {
  const auto song = ComposeSong();
  ASSERT_NE(song, nullptr);
  const auto copy = mEngine->GetCurrentSongCopy();
  const auto player = mEngine->GetPlayer();
  const std::size_t instruments = player->GetSoundfontTable().size();
  // Counted besides the table rows, to catch a SoundFont that is gone from the table but still
  // loaded in the synthesiser.
  const int soundfonts = player->CountLoadedSoundfonts(0);
  const std::int64_t ticks = player->GetTotalTicks();
  auto expectUnchanged = [&] {
    EXPECT_EQ(mEngine->GetCurrentSong(), song);
    EXPECT_EQ(mEngine->GetCurrentSongCopy(), copy);
    EXPECT_EQ(player->GetSoundfontTable().size(), instruments);
    // Nothing that the failed song loaded stays behind.
    EXPECT_EQ(player->CountLoadedSoundfonts(0), soundfonts);
    EXPECT_EQ(player->GetTotalTicks(), ticks);
  };

  // An album song whose pack instrument is in no loaded pack: the hand-over fails on its second track.
  auto broken = VxMakeHandSong(*mEngine->GetInstrumentPacks(), 3, 2);
  VxJson missing = VxFirstPackInstrument(*mEngine->GetInstrumentPacks(), 0);
  // The entry otherwise describes a real pack instrument, so the reference looks complete and the
  // lack shows only when the instrument's data are wanted.
  missing["filename"] = "inst999_1.til";
  broken->GetTracks()[1]->GetInstrumentRef()->SetFromPackEntry(missing);
  {
    VxLogCapture log;
    // The album accepts the song without looking for instrument data; the failure appears at
    // opening. Index 0 is right because the composed song was not added to the album.
    ASSERT_EQ(mEngine->GetCurrentAlbum()->AddSong(broken, broken->DeepCopy()), 0);
    EXPECT_EQ(mEngine->OpenProjectSong(0), VxEngineOutcome(VX_ENGINE_INSTRUMENT_NO_DATA, VX_ENGINE_MSG_CANNOT_LOAD));
  }
  expectUnchanged();

  // Downloaded songs: an unreadable blob, information without "songInfo", a blob of the broken song.
  const VxJson info = {{"songInfo", {{"id", 77}, {"song_desc", "from the community"}}}};
  EXPECT_EQ(mEngine->OpenCommunitySong({1, 2, 3}, info),
            VxEngineOutcome(VX_TUNE_BLOB_MALFORMED, VX_ENGINE_MSG_BAD_DOWNLOAD));
  expectUnchanged();
  const std::vector<std::uint8_t> blob = song->SaveBlob();
  EXPECT_EQ(mEngine->OpenCommunitySong(blob, VxJson{{"id", 77}}),
            VxEngineOutcome(VX_ENGINE_BAD_SONG_INFO, VX_ENGINE_MSG_BAD_DOWNLOAD));
  // An id given as text is refused, although "77" reads as a number. Only the code is compared
  // here.
  EXPECT_EQ(mEngine->OpenCommunitySong(blob, VxJson{{"songInfo", {{"id", "77"}, {"song_desc", ""}}}}).first,
            VX_ENGINE_BAD_SONG_INFO);
  expectUnchanged();
  {
    VxLogCapture log;
    EXPECT_EQ(mEngine->OpenCommunitySong(broken->SaveBlob(), info),
              VxEngineOutcome(VX_ENGINE_INSTRUMENT_NO_DATA, VX_ENGINE_MSG_CANNOT_LOAD));
  }
  expectUnchanged();

  // A readable download becomes current with the community's id and description and its own copy.
  song->SetInAlbum(true);
  // The flag was set on the source before its blob was saved, so the IsInAlbum check below would
  // expose a download that still carries it.
  ASSERT_EQ(mEngine->OpenCommunitySong(song->SaveBlob(), info), VxEngineOutcome(0, ""));
  const auto downloaded = mEngine->GetCurrentSong();
  ASSERT_NE(downloaded, song);
  EXPECT_EQ(downloaded->GetCommunityId(), 77);
  EXPECT_EQ(downloaded->GetDescription(), "from the community");
  EXPECT_FALSE(downloaded->IsInAlbum());
  ASSERT_NE(mEngine->GetCurrentSongCopy(), nullptr);
  // A download comes without a copy, so the engine has to make one: a separate object with the
  // same saved text.
  EXPECT_NE(mEngine->GetCurrentSongCopy(), downloaded);
  EXPECT_EQ(VxSongSavedText(*mEngine->GetCurrentSongCopy()), VxSongSavedText(*downloaded));
}

TEST_F(VxEngineSongs, AlbumSongsOpenWithTheAlbumsCopy) {
  const auto& banks = *mEngine->GetInstrumentPacks();
  auto first = VxMakeHandSong(banks, 2, 2);
  auto second = VxMakeHandSong(banks, 3, 1);
  const auto album = mEngine->GetCurrentAlbum();
  ASSERT_EQ(album->AddSong(first, first->DeepCopy()), 0);
  ASSERT_EQ(album->AddSong(second, second->DeepCopy()), 0);
  EXPECT_EQ(mEngine->OpenProjectSong(0), VxEngineOutcome(0, ""));
  EXPECT_EQ(mEngine->GetCurrentSong(), first);
  // This is the album's own copy, not a fresh one. A fresh copy would take over edits already made
  // to the song and hide them from the change measure.
  EXPECT_EQ(mEngine->GetCurrentSongCopy(), album->GetSongCopy(0));
  // Opening the song that is already current gives -1 with no message, which callers must keep
  // apart from a failure.
  EXPECT_EQ(mEngine->OpenProjectSong(0), VxEngineOutcome(-1, ""));
  EXPECT_EQ(mEngine->OpenProjectSong(1), VxEngineOutcome(0, ""));
  EXPECT_EQ(mEngine->GetPlayer()->GetSoundfontTable().size(), 3u);
  EXPECT_EQ(mEngine->OpenProjectSong(0), VxEngineOutcome(0, ""));
  EXPECT_EQ(mEngine->GetCurrentSongCopy(), album->GetSongCopy(0));
  {
    VxLogCapture log;
    EXPECT_EQ(mEngine->OpenProjectSong(5), VxEngineOutcome(VX_ENGINE_NO_ALBUM_SONG, VX_ENGINE_MSG_CANNOT_LOAD));
  }
  EXPECT_EQ(mEngine->GetCurrentSong(), first);
  // A new album does not touch the current song.
  mEngine->NewProject();
  EXPECT_TRUE(mEngine->GetCurrentAlbum()->GetSongs().empty());
  EXPECT_EQ(mEngine->GetCurrentSong(), first);
  mEngine->DropCurrentSong();
  EXPECT_FALSE(mEngine->HasCurrentSong());
  EXPECT_EQ(mEngine->GetCurrentSongCopy(), nullptr);
}

TEST_F(VxEngineSongs, AnotherSongKeepsTheInstrumentsBothPlay) {
  const auto& banks = *mEngine->GetInstrumentPacks();
  // Track t plays the t-th pack instrument on channel t.
  auto two = VxMakeHandSong(banks, 2, 1);
  auto three = VxMakeHandSong(banks, 3, 1);
  const auto album = mEngine->GetCurrentAlbum();
  ASSERT_EQ(album->AddSong(two, two->DeepCopy()), 0);
  ASSERT_EQ(album->AddSong(three, three->DeepCopy()), 0);
  const auto player = mEngine->GetPlayer();
  // Maps channel to SoundFont id. A hand song uses a separate channel for each track, so no row
  // overwrites another and the map's size equals the track count.
  auto ids = [&] {
    std::map<std::int64_t, int> byChannel;
    for (const VxSoundfontEntry& e : player->GetSoundfontTable()) byChannel[e.mChannel] = e.mSfid;
    return byChannel;
  };
  ASSERT_EQ(mEngine->OpenProjectSong(0), VxEngineOutcome(0, ""));
  const auto first = ids();
  ASSERT_EQ(first.size(), 2u);

  // The third instrument is loaded; the two the songs share keep their SoundFonts.
  ASSERT_EQ(mEngine->OpenProjectSong(1), VxEngineOutcome(0, ""));
  auto now = ids();
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0], first.at(0));
  EXPECT_EQ(now[1], first.at(1));
  // Two shared SoundFonts and one new one make 3; loading the shared ones again beside the old
  // would make 5.
  EXPECT_EQ(player->CountLoadedSoundfonts(0), 3);

  // Back to the first song: the instrument nobody plays any more leaves the channels but stays loaded,
  // and the second song takes that same SoundFont again.
  ASSERT_EQ(mEngine->OpenProjectSong(0), VxEngineOutcome(0, ""));
  EXPECT_EQ(ids(), first);
  EXPECT_EQ(player->CountLoadedSoundfonts(0), 3);
  ASSERT_EQ(player->GetKeptInstruments().size(), 1u);
  EXPECT_EQ(player->GetKeptInstruments()[0]->GetName(), three->GetTracks()[2]->GetInstrumentRef()->GetName());
  ASSERT_EQ(mEngine->OpenProjectSong(1), VxEngineOutcome(0, ""));
  EXPECT_EQ(ids(), now);
  EXPECT_TRUE(player->GetKeptInstruments().empty());
  EXPECT_EQ(player->CountLoadedSoundfonts(0), 3);
}

TEST_F(VxEngineSongs, AlbumFilesSaveLoadAndMarkMissingInstruments) {
  const auto& banks = *mEngine->GetInstrumentPacks();
  const auto song = ComposeSong();
  ASSERT_NE(song, nullptr);
  ASSERT_EQ(mEngine->AddCurrentSongToProject(), std::optional<int>(0));
  auto packMissing = VxMakeHandSong(banks, 2, 1);
  VxJson entry = VxFirstPackInstrument(banks, 0);
  // Only the name differs from a real pack entry, and that is enough for the instrument to be
  // marked missing and logged under this name.
  entry["name"] = "Nowhere Instrument";
  packMissing->GetTracks()[0]->GetInstrumentRef()->SetFromPackEntry(entry);
  auto fontMissing = VxMakeHandSong(banks, 2, 1);
  fontMissing->GetTracks()[1]->GetInstrumentRef()->SetSoundFontPreset("Piano", Temp("gone.sf2"), 0, 0);
  auto both = VxMakeHandSong(banks, 2, 1);
  both->GetTracks()[0]->GetInstrumentRef()->SetFromPackEntry(entry);
  both->GetTracks()[1]->GetInstrumentRef()->SetSoundFontPreset("Piano", Temp("gone.sf2"), 0, 0);
  const auto album = mEngine->GetCurrentAlbum();
  // AddSong accepts a song without a copy. With the composed song the album now has four, in the
  // order the status checks below rely on.
  for (const auto& hand : {packMissing, fontMissing, both}) ASSERT_EQ(album->AddSong(hand, nullptr), 0);

  EXPECT_EQ(mEngine->GetAlbumPath(), "");
  const std::string path = Temp("project.tuvora");
  ASSERT_EQ(mEngine->SaveProject(path), 0);
  EXPECT_EQ(mEngine->GetAlbumPath(), path);
  const std::string saved = VxAlbumSavedText(*album);

  VxLogCapture log;
  EXPECT_EQ(mEngine->LoadProject(Temp("absent.tuvora")), VX_ALBUM_READ_FAILED);
  EXPECT_EQ(mEngine->GetCurrentAlbum(), album);
  // -1 does not mean that loading failed: the album is replaced, and the value tells that some
  // song has a missing instrument. An album with complete songs gives 0, as at the end of the
  // test.
  EXPECT_EQ(mEngine->LoadProject(path), -1);
  const auto loaded = mEngine->GetCurrentAlbum();
  ASSERT_NE(loaded, album);
  EXPECT_EQ(mEngine->GetCurrentSong(), song);
  EXPECT_EQ(VxAlbumSavedText(*loaded), saved);
  ASSERT_EQ(loaded->GetSongs().size(), 4u);
  EXPECT_EQ(loaded->GetSongs()[0]->GetLoadStatus(), VX_SONG_CHECK_OK);
  EXPECT_EQ(loaded->GetSongs()[1]->GetLoadStatus(), VX_SONG_CHECK_PACK_INSTRUMENT_MISSING);
  EXPECT_EQ(loaded->GetSongs()[2]->GetLoadStatus(), VX_SONG_CHECK_SOUNDFONT_MISSING);
  // This song lacks both kinds of instrument. It has a single status, not a combination, and the
  // SoundFont status wins over the pack status.
  EXPECT_EQ(loaded->GetSongs()[3]->GetLoadStatus(), VX_SONG_CHECK_SOUNDFONT_MISSING);
  EXPECT_TRUE(log.Contains("ERROR: Instrument not found: Nowhere Instrument"));
  EXPECT_EQ(mEngine->RemoveProjectSong(1), 0);
  EXPECT_EQ(loaded->GetSongs().size(), 3u);

  // An album whose songs are all complete loads with 0.
  mEngine->NewProject();
  ASSERT_EQ(mEngine->AddCurrentSongToProject(), std::optional<int>(0));
  ASSERT_EQ(mEngine->SaveProject(Temp("good.tuvora")), 0);
  EXPECT_EQ(mEngine->LoadProject(Temp("good.tuvora")), 0);
}

TEST_F(VxEngineSongs, PlaybackCommandsAndPreviews) {
  const auto song = ComposeSong();
  ASSERT_NE(song, nullptr);
  const auto player = mEngine->GetPlayer();
  std::vector<float> left(4410), right(4410);
  auto run = [&](int aBlocks) {
    // The test pulls the sound itself instead of waiting in real time, so the position moves with
    // the number of blocks mixed and stays put while paused.
    for (int i = 0; i < aBlocks; ++i) player->MixOutput(left.data(), right.data(), 4410);
  };
  EXPECT_EQ(mEngine->Play(), FLUID_OK);
  run(5);
  EXPECT_EQ(mEngine->GetPlayerStatus(), VX_PLAYER_PLAYING);
  const std::int64_t playing = mEngine->GetPlayPosition();
  EXPECT_GT(playing, 0);
  EXPECT_EQ(mEngine->Pause(), FLUID_OK);
  const std::int64_t paused = mEngine->GetPlayPosition();
  run(5);
  EXPECT_EQ(mEngine->GetPlayPosition(), paused);
  EXPECT_EQ(mEngine->Resume(), FLUID_OK);
  run(5);
  EXPECT_GT(mEngine->GetPlayPosition(), paused);
  EXPECT_EQ(mEngine->Seek(4000), FLUID_OK);
  EXPECT_EQ(mEngine->GetPlayPosition(), 4000);
  EXPECT_EQ(mEngine->StopAndRewind(), FLUID_OK);
  EXPECT_EQ(mEngine->GetPlayPosition(), 0);
  EXPECT_NE(mEngine->GetPlayerStatus(), VX_PLAYER_PLAYING);

  const std::int64_t playerTicks = player->GetTotalTicks();
  const auto [ticks, minutes, seconds] = mEngine->GetSongLength();
  EXPECT_EQ(ticks, song->GetRenderedLengthTicks());
  // A beat has 1000 ticks: at a tempo of 120 there are 120 / 60 x 1000 = 2000 ticks a second, so
  // 9000 ticks last 4.5 seconds. The tolerance leaves room for a length in whole seconds.
  const double exact = static_cast<double>(ticks) / (song->GetTempo() / 60.0 * 1000.0);
  EXPECT_NEAR(static_cast<double>(minutes * 60 + seconds), exact, 1.0);
  EXPECT_LT(seconds, 60);

  // A preview of one passage replaces the player's song and plays at once; the song comes back with
  // a new hand-over.
  const auto passage = song->GetPassages().front();
  EXPECT_EQ(mEngine->PlayPreview(*passage), 0);
  EXPECT_EQ(mEngine->GetPlayerStatus(), VX_PLAYER_PLAYING);
  EXPECT_GT(player->GetTotalTicks(), 0);
  EXPECT_LT(player->GetTotalTicks(), playerTicks);
  EXPECT_EQ(mEngine->EndPreview(), FLUID_OK);
  EXPECT_EQ(mEngine->ReloadLastRendering(), 0);
  EXPECT_EQ(player->GetTotalTicks(), playerTicks);
  EXPECT_EQ(mEngine->RerenderCurrentSong(), 0);
  EXPECT_EQ(player->GetTotalTicks(), playerTicks);
  mEngine->DropCurrentSong();
  // The passage itself is still valid, held by its shared pointer, but a preview needs a current
  // song.
  EXPECT_EQ(mEngine->PlayPreview(*passage), VX_ENGINE_NO_CURRENT_SONG);
}

// The notes [tick, kind, note, velocity] of one channel in the scripted answers.
VxJson ChannelNotes(std::int64_t aChannel) {
  // The pitch names the list: channel 0 plays 40, channel 1 plays 41, so a note found in an
  // exported file tells which list it came from. It lasts from tick 0 to tick 1500.
  return VxJson::array({VxJson::array({0, 1, 40 + aChannel, 100}), VxJson::array({1500, 0, 40 + aChannel, 0})});
}

// The pitches of the note-ons of each MIDI track of a file, read by midicsv.
std::map<int, std::vector<int>> NoteOnsByTrack(const std::string& aPath, int* aStatus) {
  const std::string csv = VxRunCommand("midicsv '" + aPath + "' 2>/dev/null", aStatus);
  std::map<int, std::vector<int>> notes;
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    int track = 0, tick = 0, channel = 0, note = 0, velocity = 0;
    // sscanf returns 5 only for a note-on row with its five numbers; other rows stop matching
    // early and are skipped. In MIDI a note-on with velocity 0 ends a note, so it is left out.
    if (std::sscanf(line.c_str(), "%d, %d, Note_on_c, %d, %d, %d", &track, &tick, &channel, &note, &velocity) == 5 &&
        velocity > 0) {
      notes[track].push_back(note);
    }
  }
  return notes;
}

TEST_F(VxEngineSongs, MidiExportPutsEveryTracksNotesWhereTheServerSays) {
  const auto song = ComposeSong();
  ASSERT_NE(song, nullptr);
  const std::int64_t tracks = static_cast<std::int64_t>(song->GetTracks().size());
  ASSERT_GE(tracks, 2);
  VxJson order = VxJson::array();
  VxJson midi = VxJson::array();
  for (std::int64_t i = 0; i < tracks; ++i) {
    // Reversed, so that an export ignoring "t" cannot pass. With 3 tracks t is [2, 1, 0], and the
    // first MIDI track must hold channel 2's pitch, 42.
    order.push_back(tracks - 1 - i);
    midi.push_back(ChannelNotes(i));
  }
  VxJson answer = {{"status", 0}, {"t", order}, {"midi", midi}};
  // The handler refers to answer and reads it when a request arrives, so the assignments below
  // change the server's reply without registering it again.
  mServer.OnPost("/api/services/midi", [&answer](const VxJson&) { return answer; });

  const std::string path = Temp("song.mid");
  ASSERT_EQ(mEngine->ExportMidi(path), 0);
  EXPECT_EQ(mServer.LastData("/api/services/midi")["song_id"], std::to_string(song->GetSongId()));
  int status = -1;
  const auto notes = NoteOnsByTrack(path, &status);
  EXPECT_EQ(status, 0);
  for (std::int64_t i = 0; i < tracks; ++i) {
    // midicsv counts the tracks from 1; track i holds the notes of channel t[i].
    EXPECT_EQ(notes.at(static_cast<int>(i) + 1), std::vector<int>{40 + static_cast<int>(tracks - 1 - i)});
  }

  // Track indexes that the song or the answer cannot hold are refused; nothing is written.
  VxLogCapture log;
  VxJson outside = order;
  outside[0] = tracks;
  VxJson negative = order;
  negative[1] = -1;
  VxJson shorter = order;
  shorter.erase(shorter.size() - 1);
  VxJson text = order;
  text[0] = "0";
  for (const VxJson& bad : {outside, negative, shorter, text}) {
    // The four lists hold an index one past the last track, a negative one, one index too few, and
    // text in place of a number. The notes stay good, so the indexes alone cause the refusal.
    answer = {{"status", 0}, {"t", bad}, {"midi", midi}};
    EXPECT_EQ(mEngine->ExportMidi(Temp("bad.mid")), VX_ENGINE_BAD_EXPORT_ANSWER) << bad.dump();
  }
  answer = {{"status", 0}, {"t", order}};
  EXPECT_EQ(mEngine->ExportMidi(Temp("bad.mid")), VX_ENGINE_BAD_EXPORT_ANSWER);
  answer = {{"http", 503}};
  EXPECT_EQ(mEngine->ExportMidi(Temp("bad.mid")), 503);
  answer = {{"status", 12}};
  EXPECT_EQ(mEngine->ExportMidi(Temp("bad.mid")), 12);
  answer = {{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};
  EXPECT_EQ(mEngine->ExportMidi(Temp("bad.mid")), VX_SERVER_BUSY);
  // The refused exports share one file name, so a single check after the last of them covers them
  // together.
  EXPECT_FALSE(fs::exists(Temp("bad.mid")));
}

TEST_F(VxEngineSongs, AudioExportRendersWithItsOwnSynthesiser) {
  const auto song = ComposeSong();
  ASSERT_NE(song, nullptr);
  const std::int64_t tracks = static_cast<std::int64_t>(song->GetTracks().size());
  VxJson order = VxJson::array();
  VxJson render = VxJson::array();
  for (std::int64_t i = 0; i < tracks; ++i) {
    order.push_back(i);
    render.push_back(ChannelNotes(i));
  }
  VxJson answer = {{"status", 0}, {"t", order}, {"render", render}};
  mServer.OnPost("/api/services/render", [&answer](const VxJson&) { return answer; });
  const auto player = mEngine->GetPlayer();
  const std::int64_t ticks = player->GetTotalTicks();

  // The name has two dots: the format sent is "wav", the part after the last one.
  const std::string path = Temp("song.final.wav");
  ASSERT_EQ(mEngine->ExportAudio(path, VxJson::object()), 0);
  const VxJson sent = mServer.LastData("/api/services/render");
  EXPECT_EQ(sent["format"], "wav");
  EXPECT_EQ(sent["song_id"], std::to_string(song->GetSongId()));
  const VxAudioFacts facts = VxReadAudio(path);
  // A silent file would have the right rate and channels too; the peak is what shows that notes
  // were played.
  EXPECT_GT(facts.mPeak, 0.01);
  EXPECT_EQ(facts.mChannels, 2);
  EXPECT_EQ(facts.mRate, 44100);
  // The interactive player is not touched.
  EXPECT_EQ(player->GetTotalTicks(), ticks);
  EXPECT_EQ(mEngine->GetCurrentSong(), song);

  ASSERT_EQ(mEngine->ExportAudio(Temp("noext"), VxJson{{"quality", 1.0}}), 0);
  EXPECT_EQ(mServer.LastData("/api/services/render")["format"], "");

  VxLogCapture log;
  VxJson outside = order;
  outside[0] = static_cast<std::int64_t>(render.size());
  answer = {{"status", 0}, {"t", outside}, {"render", render}};
  EXPECT_EQ(mEngine->ExportAudio(Temp("bad.wav"), VxJson::object()), VX_ENGINE_BAD_EXPORT_ANSWER);
  answer = {{"error", 10003}};
  EXPECT_EQ(mEngine->ExportAudio(Temp("bad.wav"), VxJson::object()), VX_SERVER_TIMED_OUT);
  // Options must be a JSON object. The server is still set to the timeout error, so this code
  // shows that the options are refused before a server answer can count.
  EXPECT_EQ(mEngine->ExportAudio(Temp("bad.wav"), VxJson::array()), VX_ENGINE_BAD_OPTIONS);
  EXPECT_FALSE(fs::exists(Temp("bad.wav")));
}

TEST_F(VxEngineSongs, SoundFontInstrumentsExportOnlyAsMidi) {
  const auto& banks = *mEngine->GetInstrumentPacks();
  auto song = VxMakeHandSong(banks, 2, 1);
  song->GetTracks()[1]->GetInstrumentRef()->SetSoundFontPreset("Piano", "/usr/share/sounds/sf2/TimGM6mb.sf2", 0, 0);
  ASSERT_EQ(VxOpenWithCopy(*mEngine, song, song->DeepCopy()), 0);
  // Both handlers hold a reference to this, so it has to live through the exports. In their
  // answers {0, 1} becomes the JSON array [0, 1]: track i takes list i.
  const VxJson lists = VxJson::array({ChannelNotes(0), ChannelNotes(1)});
  mServer.OnPost("/api/services/render", [&lists](const VxJson&) {
    return VxJson{{"status", 0}, {"t", {0, 1}}, {"render", lists}};
  });
  mServer.OnPost("/api/services/midi", [&lists](const VxJson&) {
    return VxJson{{"status", 0}, {"t", {0, 1}}, {"midi", lists}};
  });
  {
    VxLogCapture log;
    // The server's answer is good, so the refusal comes from the engine: the second track has a
    // SoundFont preset in place of pack data. The MIDI export below needs notes but no sound.
    EXPECT_EQ(mEngine->ExportAudio(Temp("font.wav"), VxJson::object()), VX_ENGINE_EXPORT_NO_DATA);
  }
  EXPECT_FALSE(fs::exists(Temp("font.wav")));
  EXPECT_EQ(mEngine->ExportMidi(Temp("font.mid")), 0);

  // Without a current song both refuse.
  mEngine->DropCurrentSong();
  VxLogCapture log;
  EXPECT_EQ(mEngine->ExportMidi(Temp("none.mid")), VX_ENGINE_NO_CURRENT_SONG);
  EXPECT_EQ(mEngine->ExportAudio(Temp("none.wav"), VxJson::object()), VX_ENGINE_NO_CURRENT_SONG);
  ASSERT_EQ(log.Reports().size(), 2u);
  EXPECT_EQ(log.Reports()[0].mCode, VX_SITE_ENGINE_MIDI_EXPORT);
  EXPECT_EQ(log.Reports()[1].mCode, VX_SITE_ENGINE_AUDIO_EXPORT);
}

// ---------------------------------------------------------------------------------------------------
// Change measure on hand-made songs: a song with its copy opened from the album, then edited.

class VxChangeMeasure : public VxEngineSongs {
 protected:
  // Opens a hand-made song with its deep copy and returns the song (the current one).
  std::shared_ptr<VxTune> Open(int aTracks, int aSlots) {
    // The copy is made before the test edits anything, and the returned song is the object the
    // engine holds, so edits through it show against the copy. A further Open adds another song to
    // the same album and makes that one current.
    auto song = VxMakeHandSong(*mEngine->GetInstrumentPacks(), aTracks, aSlots);
    EXPECT_EQ(VxOpenWithCopy(*mEngine, song, song->DeepCopy()), 0);
    return song;
  }
  // The measure and the lines it logged.
  int Measure(std::vector<std::string>* aLines = nullptr) {
    VxLogCapture log;
    const int result = mEngine->MeasureSongChange();
    if (aLines) {
      aLines->clear();
      for (const std::string& line : log.Lines()) {
        const std::size_t at = line.find("SONG");
        // Cuts off the head of the log line: the search starts 5 characters after the start of
        // "SONG", and the text begins behind the next space. A line shaped "SONG 12 Part Items: 3"
        // would give "Part Items: 3".
        std::string text = line.substr(line.find(' ', at + 5) + 1);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        aLines->push_back(text);
      }
    }
    return result;
  }
};

TEST_F(VxChangeMeasure, IdenticalSongsMeasureZero) {
  // Two tracks give 2 x 8 = 16 track items, three form slots 3 part items, and two placed passages
  // 2 x 2 = 4 fragment items. The other tests rely on the line order: counts at 0 to 2, shares at
  // 3 to 5, the total last.
  Open(2, 3);
  std::vector<std::string> lines;
  EXPECT_EQ(Measure(&lines), 0);
  const std::vector<std::string> expected = {"Track Items: 16; Track changes: 0",
                                             "Part Items: 3; Part changes: 0",
                                             "Fragment Items: 4; Fragment changes: 0",
                                             "Track Percentage: 0.0",
                                             "Part Percentage: 0.0",
                                             "Fragment Percentage: 0.0",
                                             "GLOBAL Percentage: 0"};
  EXPECT_EQ(lines, expected);
}

TEST_F(VxChangeMeasure, TrackEdits) {
  {
    auto song = Open(2, 1);
    // Track 1 already plays pack entry 1, so entry 5 is a different instrument. The change counts
    // 5 of that track's 8 items; the other track adds 8 unchanged ones.
    auto other = std::make_shared<VxInstrumentRef>();
    other->SetFromPackEntry(VxFirstPackInstrument(*mEngine->GetInstrumentPacks(), 5));
    song->GetTracks()[1]->SetInstrumentRef(other);
    std::vector<std::string> lines;
    EXPECT_EQ(Measure(&lines), 5);  // 16 items, 5 changes: 0.15 x 0.3125 x 100 = 4.6875
    EXPECT_EQ(lines[0], "Track Items: 16; Track changes: 5");
    EXPECT_EQ(lines[3], "Track Percentage: 0.3125");
  }
  {
    // A muted track no longer matches its copy track: 8 of 8 as if removed.
    auto song = Open(2, 1);
    song->GetTracks()[0]->SetMuted(true);
    std::vector<std::string> lines;
    EXPECT_EQ(Measure(&lines), 8);  // 0.15 x 0.5 x 100 = 7.5, to the even neighbour
    EXPECT_EQ(lines[0], "Track Items: 16; Track changes: 8");
  }
  {
    // Volume, modulation and expression count one each; a track added later counts 8 of 8.
    auto song = Open(2, 1);
    song->GetTracks()[0]->SetVolume(50);
    song->GetTracks()[0]->SetModulation(20);
    song->GetTracks()[1]->SetExpression(10);
    AddTrack(*song, "New", 5);
    // With the kept number -1 the new track counts as unmatched. Three single edits and its 8
    // items make 11, and the items grow to 3 x 8 = 24.
    song->GetTracks().back()->SetKeptNumber(-1);
    std::vector<std::string> lines;
    Measure(&lines);
    EXPECT_EQ(lines[0], "Track Items: 24; Track changes: 11");
  }
}

TEST_F(VxChangeMeasure, FormEdits) {
  struct Case {
    std::function<void(VxTune&)> edit;
    std::string partLine;
    int result;
  };
  // The part share is weighted with 0.15. Moving the last of three slots up changes two positions:
  // 0.15 x 2/3 x 100 = 10. Appending a slot gives 1 of 4, 3.75, rounded to 4. A cleared form still
  // counts the copy's 3 slots, but as one change: 0.15 x 1/3 x 100 = 5.
  const std::vector<Case> cases = {
      {[](VxTune& s) { s.MoveFormSlotEarlier(s.GetForm()[2]); }, "Part Items: 3; Part changes: 2", 10},
      {[](VxTune& s) { s.AppendFormSlot(s.MakeFormSlot(s.GetPartModels()[0])); }, "Part Items: 4; Part changes: 1", 4},
      {[](VxTune& s) { s.GetForm().clear(); }, "Part Items: 3; Part changes: 1", 5},
  };
  for (const Case& c : cases) {
    auto song = Open(2, 3);
    c.edit(*song);
    std::vector<std::string> lines;
    EXPECT_EQ(Measure(&lines), c.result) << c.partLine;
    EXPECT_EQ(lines[1], c.partLine);
  }
}

TEST_F(VxChangeMeasure, FragmentEdits) {
  {
    // One of four placed passages with edited notes: 1 of 8, 12.5 to the even neighbour.
    auto song = Open(4, 1);
    // A placed passage has 2 items, and edited notes count 1 of them. The fragment share enters
    // the total unweighted, unlike the track and part shares.
    song->GetPassages()[2]->GetSourcePhrase()->SetEdited(true);
    std::vector<std::string> lines;
    EXPECT_EQ(Measure(&lines), 12);
    EXPECT_EQ(lines[2], "Fragment Items: 8; Fragment changes: 1");
    EXPECT_EQ(lines[5], "Fragment Percentage: 0.125");
  }
  {
    // Replaced phrases count 2 whatever the edit flag; 6 of 8 above 0.7 gives the weight 0.125.
    auto song = Open(4, 3);
    // Three replaced phrases count 3 x 2 = 6, and the edit flag adds nothing. The slot moved below
    // supplies a part share of 2/3, without which the weight would not show in the total.
    for (int i = 0; i < 3; ++i) {
      song->GetPassages()[static_cast<std::size_t>(i)]->GetSourcePhrase()->SetReplaced(true);
      song->GetPassages()[static_cast<std::size_t>(i)]->GetSourcePhrase()->SetEdited(true);
    }
    song->MoveFormSlotEarlier(song->GetForm()[2]);
    EXPECT_EQ(Measure(), 83);  // (0.125 x 2/3 + 0.75) x 100 = 83.33
  }
  {
    // Exactly 0.7 keeps the weight 0.15: 7 of 10.
    auto song = Open(5, 3);
    for (int i = 0; i < 3; ++i) song->GetPassages()[static_cast<std::size_t>(i)]->GetSourcePhrase()->SetReplaced(true);
    // Three replaced phrases and one edited give 3 x 2 + 1 = 7 of 5 x 2 = 10 items. The total is
    // 0.1 + 0.7 = 0.8; with the weight 0.125 it would round to 78 instead.
    song->GetPassages()[3]->GetSourcePhrase()->SetEdited(true);
    song->MoveFormSlotEarlier(song->GetForm()[2]);
    EXPECT_EQ(Measure(), 80);  // (0.15 x 2/3 + 0.7) x 100
  }
  {
    // A renamed part model: all its placements count 2 of 2, and so does a changed variation.
    auto song = Open(2, 1);
    song->GetPartModels()[0]->SetName("B");
    std::vector<std::string> lines;
    EXPECT_EQ(Measure(&lines), 100);
    EXPECT_EQ(lines[2], "Fragment Items: 4; Fragment changes: 4");
  }
  {
    auto song = Open(2, 1);
    // This passage gets another variation but keeps its phrase, while the second keeps its
    // variation but has a replaced phrase. Either counts 2, together 4 of 4.
    song->GetPassages()[0]->SetParameters(VxJson{{"Type", VX_VARIATION_DOUBLE_VOICE}, {"Offset", 5}});
    song->GetPassages()[1]->GetSourcePhrase()->SetReplaced(true);
    song->GetPassages()[1]->GetSourcePhrase()->SetEdited(true);
    std::vector<std::string> lines;
    Measure(&lines);
    EXPECT_EQ(lines[2], "Fragment Items: 4; Fragment changes: 4");
  }
}

TEST_F(VxChangeMeasure, StagesWithoutItemsCountAsUnchanged) {
  // No form and no placement: part and fragment items are 0; the track stage alone decides.
  auto song = VxMakeHandSong(*mEngine->GetInstrumentPacks(), 1, 0);
  // Cleared before the deep copy is made, so song and copy both lack placements. With 0 slots as
  // well, two stages have no items to divide by, and their share must come out as 0.0.
  song->GetPartModels()[0]->GetPlacements().clear();
  ASSERT_EQ(VxOpenWithCopy(*mEngine, song, song->DeepCopy()), 0);
  std::vector<std::string> lines;
  EXPECT_EQ(Measure(&lines), 0);
  EXPECT_EQ(lines[1], "Part Items: 0; Part changes: 0");
  EXPECT_EQ(lines[2], "Fragment Items: 0; Fragment changes: 0");
  EXPECT_EQ(lines[4], "Part Percentage: 0.0");
  // Muted after the opening, so the copy keeps the old state. With a single track, 8 of 8 items
  // change and the share is 1.
  song->GetTracks()[0]->SetMuted(true);
  EXPECT_EQ(Measure(&lines), 15);  // 0.15 x 1.0 x 100
}

}  // namespace
