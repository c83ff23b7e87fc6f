// Recording on the real player, offscreen: an engine on the default library whose player plays on
// ALSA's null device, started with the main screen's MIDI-input callback, a catalogue song composed
// against the reference server on a free loopback port, and the phrase page's note view. While the
// player plays, note-on and note-off events arrive through the synthesiser's MIDI
// input (on a thread of their own, as the MIDI driver delivers them); the recorded notes land in the
// phrase at the player's ticks, a note still held when the recording ends runs to the last tick.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <fluidsynth.h>

#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxMainScreen.h"
#include "VxPhrasePage.h"
#include "VxPianoRoll.h"
#include "VxRefServerKit.h"
#include "VxRoadKit.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "recording_tester";
constexpr const char* kPassword = "correct horse 7";

// One MIDI event through the synthesiser's MIDI input, as the MIDI driver hands it over; the player's
// ticks just before and just after it.
struct Delivered {
  std::int64_t mBefore = 0;
  std::int64_t mAfter = 0;
};

Delivered Deliver(VxEngine& aEngine, int aType, int aKey, int aVelocity) {
  fluid_midi_event_t* event = new_fluid_midi_event();
  fluid_midi_event_set_type(event, aType);
  fluid_midi_event_set_channel(event, 0);
  fluid_midi_event_set_key(event, aKey);
  fluid_midi_event_set_velocity(event, aVelocity);
  Delivered delivered;
  delivered.mBefore = aEngine.GetPlayPosition();
  aEngine.GetPlayer()->HandleMidiInput(event);
  delivered.mAfter = aEngine.GetPlayPosition();
  delete_fluid_midi_event(event);
  return delivered;
}

struct Note {
  std::int64_t mPitch, mTick, mLength, mVelocity;
};

std::vector<Note> Notes(const VxPhrase& aPhrase) {
  std::vector<Note> notes;
  for (const auto& note : *aPhrase.GetNotes()) {
    notes.push_back({note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity()});
  }
  return notes;
}

// The program engine's current song, counting the song-changed marks of the transport.
class CountingSongPort : public VxSongEditingPort {
 public:
  explicit CountingSongPort(VxEngine& aEngine) : mEngine(aEngine) {}
  bool HasCurrentSong() const override { return mEngine.HasCurrentSong(); }
  std::shared_ptr<const VxTune> GetCurrentSong() const override { return mEngine.GetCurrentSong(); }
  std::shared_ptr<VxTune> GetSongForEdit() override { return mEngine.GetSongForEdit(); }
  VxSongLength GetSongLength() override { return mEngine.GetSongLength(); }
  std::optional<std::int64_t> CurrentSongId() const override { return mEngine.CurrentSongId(); }
  void MarkCurrentSongChanged() override {
    ++mSongChanges;
    mEngine.MarkCurrentSongChanged();
  }
  void SetCurrentSongChangeTime(std::int64_t aSeconds) override { mEngine.SetCurrentSongChangeTime(aSeconds); }
  std::optional<int> AddCurrentSongToProject() override { return mEngine.AddCurrentSongToProject(); }
  void DropCurrentSong() override { mEngine.DropCurrentSong(); }
  std::shared_ptr<const VxTune> GetCurrentSongCopy() const override { return mEngine.GetCurrentSongCopy(); }
  int MeasureSongChange() const override { return mEngine.MeasureSongChange(); }
  int mSongChanges = 0;

 private:
  VxEngine& mEngine;
};

class RecordingRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = VxStartServerWithAccount(kUser, "rec@example.org", kPassword).release();
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }

  void SetUp() override {
    VxEngineSettings settings = VxQuietEngineSettings(sServer->ClientConfig());
    settings.mAudioDriver = "alsa:null";
    settings.mMidiInput = false;  // no MIDI device here: the events come through the input's handler
    mEngine = std::make_shared<VxEngine>(settings);
    VxSeedCatalogueDraws(*mEngine);
    mEngine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
    ASSERT_EQ(mEngine->PrepareDataFolder(mData.Path()), 0);
    mEngine->SetDataFolder(mData.Path());
    // The player calls the screen's MIDI-input hook, as the program's start-up binds it.
    mSongs = std::make_unique<CountingSongPort>(*mEngine);
    ASSERT_EQ(mEngine->PrepareManagers([this](VxMidiInputEvent& aEvent) {
      VxMainScreen* screen = mMidiScreen.load();
      return screen && screen->Phrase().OnMidiInput(aEvent);
    }),
              0);
    ASSERT_EQ(mEngine->LogIn(kUser, kPassword), VX_STATUS_ALLOK);
    ASSERT_EQ(mEngine->DrawGenreCatalogue(VX_GROUP1_GENRES[0], 10), 0);
    ASSERT_EQ(VxFetchCatalogueSeeds(*mEngine), 0);
    ASSERT_EQ(mEngine->ComposeCatalogueSong(0, 0), 0);
    // A song of the project: the recording's song-changed hook only marks it.
    ASSERT_EQ(mEngine->AddCurrentSongToProject(), std::optional<int>(VX_STATUS_ALLOK));

    const VxScreenPorts engine = VxScreenPortsOf(mEngine);
    mScreen = std::make_unique<VxMainScreen>(VxScreenPorts{engine.mSession,
                                                           engine.mHelp,
                                                           engine.mPlayback,
                                                           *mSongs,
                                                           engine.mStartup,
                                                           engine.mLibrary,
                                                           engine.mCatalogue,
                                                           engine.mProject,
                                                           engine.mNews,
                                                           engine.mExport,
                                                           engine.mPhrase,
                                                           engine.mAccount,
                                                           engine.mBrowse,
                                                           engine.mCommunitySong,
                                                           engine.mCommunityLists,
                                                           engine.mFollowsAndLikes,
                                                           engine.mStoredAccount,
                                                           engine.mNoticeSettings,
                                                           engine.mSoundfontFolder,
                                                           engine.mExportFolders,
                                                           engine.mMidiImportFolder,
                                                           engine.mProjectFolders,
                                                           engine.mHelpPanel,
                                                           engine.mSettingsFile,
                                                           engine.mAccountRequests,
                                                           engine.mSelfUpdate,
                                                           engine.mOwner});
    mScreen->resize(900, 600);
    mRoll = new VxPianoRoll(mScreen.get());
    mRoll->setObjectName(QString::fromUtf8(VX_WIDGET_PIANO_ROLL.data(), static_cast<int>(VX_WIDGET_PIANO_ROLL.size())));
    mRoll->resize(800, 500);
    mScreen->ConnectLayout();
    mScreen->show();
    mMidiScreen.store(mScreen.get());
  }
  void TearDown() override {
    mMidiScreen.store(nullptr);
    if (mEngine) {
      EXPECT_EQ(mEngine->StopAndRewind(), 0);
    }
    mScreen.reset();
    mSongs.reset();
    mEngine.reset();
  }

  static VxRefTestServer* sServer;
  VxEngineDataFolder mData;
  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxMainScreen> mScreen;
  std::atomic<VxMainScreen*> mMidiScreen{nullptr};
  VxPianoRoll* mRoll = nullptr;
  std::unique_ptr<CountingSongPort> mSongs;
};

VxRefTestServer* RecordingRoad::sServer = nullptr;

}  // namespace

TEST_F(RecordingRoad, NotesFromTheMidiInputLandInThePhraseAtThePlayersTicks) {
  if (!mEngine->GetPlayer()->HasAudioOutput()) GTEST_SKIP() << "ALSA's null device is not available";
  // The longest melodic phrase of the song (not on the drums' channel), to record into.
  const std::shared_ptr<const VxTune> song = mEngine->GetCurrentSong();
  ASSERT_NE(song, nullptr);
  std::shared_ptr<VxPhrase> phrase;
  std::int64_t channel = -1;
  for (const auto& passage : song->GetPassages()) {
    const auto& source = passage->GetSourcePhrase();
    if (!source || source->GetNotes()->empty()) continue;
    if (phrase && source->GetLengthInMeasures() <= phrase->GetLengthInMeasures()) continue;
    for (const auto& track : song->GetTracks()) {
      if (track->GetTrackNumber() == passage->GetTrackNumber() && track->GetChannel() != 9) {
        phrase = source;
        channel = track->GetChannel();
      }
    }
  }
  ASSERT_NE(phrase, nullptr);
  VxScreenCore& core = mScreen->Core();
  mScreen->Phrase().ShowInNoteViewWithSelectors(phrase);
  const std::vector<Note> before = Notes(*phrase);

  // The phrase page's recording entry: the note view records on the track's channel, the recording
  // context is on, and the player plays the song (ALSA's null device plays faster than real time: a
  // phrase alone can end before the events arrive on a busy machine).
  VxPianoRollModel& roll = mRoll->Model();
  roll.StartRecording(channel, 0, 0);
  roll.SetCountIn(0);
  core.PushContext(VX_UI_CONTEXT_RECORDING);
  ASSERT_EQ(mEngine->Play(), 0);
  const auto start = std::chrono::steady_clock::now();
  while (mEngine->GetPlayPosition() < 100 && std::chrono::steady_clock::now() - start < 5s)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(mEngine->GetPlayerStatus(), VX_PLAYER_PLAYING);

  // Two notes played and released, one still held when the recording ends; a controller is ignored.
  Delivered firstOn, firstOff, secondOn, secondOff, heldOn;
  std::atomic<int> statusAfterEvents{0};
  // Each event waits until the player has moved on from the previous one (not a fixed pause: a busy
  // machine may not run the player's thread for a while), so the notes land at distinct ticks.
  const auto afterPlayerPassed = [&](std::int64_t aTick) {
    const auto since = std::chrono::steady_clock::now();
    while (mEngine->GetPlayPosition() <= aTick && std::chrono::steady_clock::now() - since < 5s) {
      std::this_thread::sleep_for(1ms);
    }
  };
  std::thread midi([&] {
    firstOn = Deliver(*mEngine, 0x90, 64, 100);
    afterPlayerPassed(firstOn.mAfter);
    secondOn = Deliver(*mEngine, 0x90, 67, 80);
    afterPlayerPassed(secondOn.mAfter);
    firstOff = Deliver(*mEngine, 0x80, 64, 0);
    afterPlayerPassed(firstOff.mAfter);
    secondOff = Deliver(*mEngine, 0x90, 67, 0);  // a note-on without velocity ends the note as well
    Deliver(*mEngine, 0xB0, 7, 90);
    heldOn = Deliver(*mEngine, 0x90, 72, 60);
    std::this_thread::sleep_for(5ms);
    statusAfterEvents = mEngine->GetPlayerStatus();
  });
  // The GUI thread's ticks bring the held notes up to the player's tick meanwhile.
  while (heldOn.mAfter == 0 && std::chrono::steady_clock::now() - start < 10s) {
    mScreen->Phrase().LengthenHeldNotes();
    std::this_thread::sleep_for(20ms);
  }
  midi.join();
  mScreen->Phrase().LengthenHeldNotes();
  const std::int64_t lastTick = mEngine->GetPlayPosition();
  mScreen->Phrase().FinishRecording();

  // The player really ran: the ticks grew between the events, and it still played after them.
  EXPECT_EQ(statusAfterEvents.load(), VX_PLAYER_PLAYING);
  EXPECT_GT(firstOn.mBefore, 0);
  EXPECT_GT(secondOn.mBefore, firstOn.mAfter);
  EXPECT_GT(secondOff.mBefore, secondOn.mAfter);
  EXPECT_GE(heldOn.mBefore, secondOff.mAfter);
  EXPECT_LE(lastTick, song->GetRenderedLengthTicks() + 1);

  const std::vector<Note> after = Notes(*phrase);
  ASSERT_EQ(after.size(), before.size() + 3);
  const auto recorded = [&](std::int64_t aPitch, std::int64_t aVelocity) -> const Note* {
    for (std::size_t i = before.size(); i < after.size(); ++i) {
      if (after[i].mPitch == aPitch && after[i].mVelocity == aVelocity) return &after[i];
    }
    return nullptr;
  };
  struct Expected {
    std::int64_t mPitch, mVelocity;
    Delivered mOn, mOff;
  };
  for (const Expected& expected : {Expected{64, 100, firstOn, firstOff}, Expected{67, 80, secondOn, secondOff}}) {
    SCOPED_TRACE(expected.mPitch);
    const Note* note = recorded(expected.mPitch, expected.mVelocity);
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->mTick, expected.mOn.mBefore);
    EXPECT_LE(note->mTick, expected.mOn.mAfter);
    EXPECT_GE(note->mLength, expected.mOff.mBefore - expected.mOn.mAfter);
    EXPECT_LE(note->mLength, expected.mOff.mAfter - expected.mOn.mBefore);
  }
  const Note* held = recorded(72, 60);
  ASSERT_NE(held, nullptr);
  EXPECT_GE(held->mTick, heldOn.mBefore);
  EXPECT_LE(held->mTick, heldOn.mAfter);
  EXPECT_GE(held->mTick + held->mLength, heldOn.mAfter);
  EXPECT_LE(held->mTick + held->mLength, lastTick);

  // The recording is a finished edit of the song.
  EXPECT_EQ(phrase->GetOrigin(), VX_PHRASE_ORIGIN_RECORDED);
  EXPECT_EQ(core.CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_EQ(roll.CountIn(), -1);
  EXPECT_EQ(core.TakeStatusMessage(), "MIDI recorded successfully.");
  EXPECT_EQ(mSongs->mSongChanges, 1);

  // Without a recording the input changes nothing.
  Deliver(*mEngine, 0x90, 50, 100);
  EXPECT_EQ(Notes(*phrase).size(), after.size());
}
