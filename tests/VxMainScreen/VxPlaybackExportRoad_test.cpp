// The transport and the exports end to end, offscreen: the reference server on a free loopback port,
// an engine on the default library whose player plays on ALSA's null device, and a main screen over it
// with the transport's slider and labels. A catalogue song is composed, played (the position, the
// slider and the time text follow), paused, sought and stopped; it is exported as a MIDI file (read
// back by midicsv: the song's notes) and as an audio file of every type of the dialog (readable by
// libsndfile and not silent, or the failure box and no file at all). A phrase is previewed alone to its
// end, and a recording after its count-in takes notes played on the MIDI input into a phrase.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include <QAbstractSlider>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "VxComposerTestKit.h"
#include "VxCurrentSongDisplay.h"
#include "VxEngineTestKit.h"
#include "VxExportPage.h"
#include "VxFileDialogs.h"
#include "VxLibraryPage.h"
#include "VxMainScreen.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPhrasePage.h"
#include "VxPianoRoll.h"
#include "VxPianoRollModel.h"
#include "VxPlaybackDisplay.h"
#include "VxRefServerKit.h"
#include "VxRoadKit.h"
#include "VxShareLists.h"
#include "VxTransportPage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kUser = "road_tester";
constexpr const char* kPassword = "correct horse 9";

// The texts of the labels in a popup's content (the message of a box).
std::string PopupTexts(QWidget* aContent) {
  std::string texts;
  if (!aContent) return texts;
  for (const QLabel* label : aContent->findChildren<QLabel*>()) texts += label->text().toStdString() + "\n";
  return texts;
}

class PlaybackExportRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = VxStartServerWithAccount(kUser, "road@example.org", kPassword).release();
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }

  void SetUp() override {
    VxEngineSettings settings = VxQuietEngineSettings(sServer->ClientConfig());
    settings.mAudioDriver = "alsa:null";
    mEngine = std::make_shared<VxEngine>(settings);
    VxSeedCatalogueDraws(*mEngine);
    mEngine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
    ASSERT_EQ(mEngine->PrepareDataFolder(mData.Path()), 0);
    mEngine->SetDataFolder(mData.Path());
    // The MIDI input reaches the pages as the start-up hands it to them.
    ASSERT_EQ(mEngine->PrepareManagers([this](VxMidiInputEvent& aEvent) {
      VxMainScreen* screen = mMidiScreen.load();
      return screen && screen->Phrase().OnMidiInput(aEvent);
    }),
              0);
    ASSERT_EQ(mEngine->LogIn(kUser, kPassword), VX_STATUS_ALLOK);
    ASSERT_EQ(mEngine->DrawGenreCatalogue(VX_GROUP1_GENRES[0], 10), 0);
    ASSERT_EQ(VxFetchCatalogueSeeds(*mEngine), 0);
    ASSERT_EQ(mEngine->ComposeCatalogueSong(0, 0), 0);

    mScreen = std::make_unique<VxMainScreen>(VxScreenPortsOf(mEngine));
    mScreen->resize(900, 600);
    mSlider = new QSlider(Qt::Horizontal, mScreen.get());
    mSlider->setObjectName(
        QString::fromUtf8(VX_WIDGET_SONG_POSITION_SLIDER.data(), VX_WIDGET_SONG_POSITION_SLIDER.size()));
    mSlider->setRange(0, 10000);
    for (std::string_view name :
         {VX_WIDGET_SONG_POSITION_LABEL, VX_WIDGET_SONG_LENGTH_LABEL, VX_WIDGET_CURRENT_SONG_LABEL}) {
      auto* label = new QLabel(mScreen.get());
      label->setObjectName(QString::fromUtf8(name.data(), name.size()));
    }
    mFiles = new VxSoundfontFileList(mScreen.get());
    mFiles->setObjectName(
        QString::fromUtf8(VX_WIDGET_SOUNDFONT_FILE_LIST.data(), VX_WIDGET_SOUNDFONT_FILE_LIST.size()));
    mFiles->SetListName(VX_LIST_SOUNDFONT_FILES);
    mPresets = new VxSoundfontPresetList(mScreen.get());
    mPresets->setObjectName(
        QString::fromUtf8(VX_WIDGET_SOUNDFONT_PRESET_LIST.data(), VX_WIDGET_SOUNDFONT_PRESET_LIST.size()));
    mPresets->SetListName(VX_LIST_SOUNDFONT_PRESETS);
    auto* path = new QLabel(mScreen.get());
    path->setObjectName(QString::fromUtf8(VX_WIDGET_SOUNDFONT_PATH.data(), VX_WIDGET_SOUNDFONT_PATH.size()));
    mRoll = new VxPianoRoll(mScreen.get());
    mRoll->setObjectName(QString::fromUtf8(VX_WIDGET_PIANO_ROLL.data(), VX_WIDGET_PIANO_ROLL.size()));
    mRoll->setGeometry(0, 100, 800, 400);
    for (const auto& [button, action] : {std::pair{&mPreviewButton, VX_ACTION_PREVIEW_SHOWN_PHRASE},
                                         std::pair{&mRecordButton, VX_ACTION_START_RECORDING}}) {
      *button = new QToolButton(mScreen.get());
      (*button)->setProperty(VX_LAYOUT_ACTION_PROPERTY, QString::fromUtf8(action.data(), action.size()));
    }
    mScreen->ConnectLayout();
    mMidiScreen = mScreen.get();
    mScreen->show();
    mScreen->CurrentSongViews().RefreshForCurrentSong();
    mFolder = mData.Path() + "/exports";
    fs::create_directories(mFolder);
  }
  void TearDown() override {
    mMidiScreen = nullptr;
    mScreen.reset();
    mEngine.reset();
  }

  std::string Label(std::string_view aName) { return mScreen->Host().Text(aName); }
  // Runs the scheduler until the export's outcome box is on top; the box's texts.
  std::string RunExport() {
    const auto start = std::chrono::steady_clock::now();
    VxTaskScheduler& tasks = mScreen->Core().Tasks();
    while ((tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) &&
           std::chrono::steady_clock::now() - start < 120s) {
      mScreen->RunSchedulerStep();
      QApplication::processEvents();
      std::this_thread::sleep_for(5ms);
    }
    std::string texts = PopupTexts(mScreen->TopPopupContent());
    if (mScreen->Core().IsPopupOpen()) mScreen->Core().CloseTopPopup();
    return texts;
  }

  static VxRefTestServer* sServer;
  VxEngineDataFolder mData;
  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxMainScreen> mScreen;
  QSlider* mSlider = nullptr;
  VxSoundfontFileList* mFiles = nullptr;
  VxSoundfontPresetList* mPresets = nullptr;
  VxPianoRoll* mRoll = nullptr;
  QToolButton* mPreviewButton = nullptr;
  QToolButton* mRecordButton = nullptr;
  std::atomic<VxMainScreen*> mMidiScreen{nullptr};
  std::string mFolder;
};

VxRefTestServer* PlaybackExportRoad::sServer = nullptr;

}  // namespace

TEST_F(PlaybackExportRoad, PlayPauseSeekAndStopOnTheNullDevice) {
  if (!mEngine->GetPlayer()->HasAudioOutput()) GTEST_SKIP() << "ALSA's null device is not available";
  const VxPlaybackState& state = mScreen->Transport().Playback();
  const auto [ticks, minutes, seconds] = mEngine->GetSongLength();
  ASSERT_GT(ticks, 0);
  EXPECT_EQ(Label(VX_WIDGET_SONG_LENGTH_LABEL), VxPlaybackDisplay::MinutesSecondsText(minutes * 60 + seconds));
  EXPECT_EQ(state.mSongPlayerState, VX_SONG_PLAYER_READY);

  ASSERT_TRUE(mScreen->RunAction(VX_ACTION_PLAY));
  EXPECT_EQ(state.mSongPlayerState, VX_SONG_PLAYER_PLAYING);
  const auto start = std::chrono::steady_clock::now();
  while (state.mSongPositionTicks < 2000 && std::chrono::steady_clock::now() - start < 10s) {
    std::this_thread::sleep_for(50ms);
    mScreen->RunPlaybackStep();
  }
  ASSERT_GT(state.mSongPositionTicks, 0);
  const double fraction = static_cast<double>(state.mSongPositionTicks) / static_cast<double>(ticks);
  EXPECT_NEAR(mScreen->Host().SliderValue(VX_WIDGET_SONG_POSITION_SLIDER), fraction, 0.001);
  EXPECT_EQ(Label(VX_WIDGET_SONG_POSITION_LABEL),
            VxPlaybackDisplay::MinutesSecondsText(static_cast<std::int64_t>(fraction * (minutes * 60 + seconds))));

  // Paused, the position holds.
  ASSERT_TRUE(mScreen->RunAction(VX_ACTION_PAUSE));
  EXPECT_EQ(state.mSongPlayerState, VX_SONG_PLAYER_PAUSED);
  const std::int64_t held = mEngine->GetPlayPosition();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(mEngine->GetPlayPosition(), held);

  // A drag of the slider to the middle seeks the paused player there.
  mSlider->setSliderDown(true);
  mSlider->setSliderPosition(5000);
  mSlider->setSliderDown(false);
  QApplication::processEvents();
  const std::int64_t middle = ticks / 2;  // the slider's middle, in whole ticks
  EXPECT_EQ(state.mSongPositionTicks, middle);
  EXPECT_NEAR(static_cast<double>(mEngine->GetPlayPosition()), static_cast<double>(middle), 2.0);

  // Stop rewinds everything.
  ASSERT_TRUE(mScreen->RunAction(VX_ACTION_STOP));
  EXPECT_EQ(Label(VX_WIDGET_SONG_POSITION_LABEL), "00:00");
  EXPECT_DOUBLE_EQ(mScreen->Host().SliderValue(VX_WIDGET_SONG_POSITION_SLIDER), 0.0);
  EXPECT_EQ(mEngine->GetPlayPosition(), 0);
}

TEST_F(PlaybackExportRoad, TheMidiExportHasTheSongsNotes) {
  mScreen->Export().OpenMidiExportDialog();
  ASSERT_NE(dynamic_cast<VxSaveFilePane*>(mScreen->TopPopupContent()), nullptr);
  mScreen->Export().ExportMidiFile(mFolder, "song");
  EXPECT_NE(RunExport().find("The MIDI file was saved successfully"), std::string::npos);
  const std::string path = mFolder + "/song.mid";
  ASSERT_TRUE(fs::exists(path));
  int status = -1;
  const std::string csv = VxRunCommand("midicsv '" + path + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
  std::size_t notes = 0;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) notes += line.find("Note_on_c") != std::string::npos;
  EXPECT_GT(notes, 10u);
  EXPECT_EQ(mEngine->GetUserStore()->GetMidiExportFolder(), mFolder);
}

TEST_F(PlaybackExportRoad, EveryAudioTypeIsWrittenWholeOrReportedWithoutAFile) {
  const auto [ticks, minutes, seconds] = mEngine->GetSongLength();
  const double songSeconds = static_cast<double>(minutes * 60 + seconds);
  int written = 0;
  for (const VxFileType& type : VxAudioFileTypes()) {
    SCOPED_TRACE(type.mLabel);
    const std::string pattern = type.mPatterns.front();
    const std::string path = mFolder + "/song" + VxExportPage::AudioExtension(pattern);
    // A file of that name exists already: it stays as it was unless the new one is complete.
    std::ofstream(path) << "old";
    mScreen->Export().OpenAudioExportDialog();
    mScreen->Export().ExportAudioFile(mFolder, "song", pattern, VxJson::object());
    const std::string box = RunExport();
    if (box.find("The Audio file was saved successfully") != std::string::npos) {
      ++written;
      SF_INFO info{};
      SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
      EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
      if (!file) continue;
      sf_close(file);
      const VxAudioFacts audio = VxReadAudio(path);
      EXPECT_GT(audio.mPeak, 0.01);
      const double length = static_cast<double>(audio.mFrames) / audio.mRate;
      // The song up to its last note (whole seconds shown), then the tail of the ringing notes.
      EXPECT_NEAR(length, songSeconds + VX_SYNTH_RENDER_TAIL_SECONDS, 1.0);
    } else {
      EXPECT_NE(box.find("Operation failed. Error 74198263."), std::string::npos) << box;
      std::ifstream old(path);
      std::string text;
      old >> text;
      EXPECT_EQ(text, "old");
    }
    // No half-written file is left beside it.
    for (const auto& entry : fs::directory_iterator(mFolder)) {
      EXPECT_EQ(entry.path().filename().string().rfind("song.", 0), 0u) << entry.path();
      EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
    }
  }
  EXPECT_GE(written, 12);
  for (const char* needed : {"/song.wav", "/song.flac", "/song.oga"})
    EXPECT_GT(VxReadAudio(mFolder + needed).mFrames, 0);
}

TEST_F(PlaybackExportRoad, TheSoundfontListsShowTheirRowsAndReportPicks) {
  mScreen->Library().AddSoundfontFile("/usr/share/sounds/sf2", "TimGM6mb.sf2");
  mScreen->Core().CloseTopPopup();
  ASSERT_EQ(mFiles->RowCount(), 1);
  EXPECT_EQ(mFiles->Rows()[0].Value("filename").toString(), "TimGM6mb.sf2");
  mFiles->SelectRow(0);  // as a click picks it
  EXPECT_EQ(mScreen->Library().SelectedSoundfont(), 0);
  EXPECT_EQ(mScreen->Host().Text(VX_WIDGET_SOUNDFONT_PATH), "/usr/share/sounds/sf2/TimGM6mb.sf2");
  EXPECT_GT(mPresets->RowCount(), 100);
  EXPECT_EQ(mPresets->Rows()[0].Value("preset").toString(), "000:000");
  EXPECT_EQ(mEngine->GetUserStore()->GetSoundfontPaths(),
            (std::vector<std::string>{"/usr/share/sounds/sf2/TimGM6mb.sf2"}));
}

namespace {

// One note message of the MIDI input, handed to the player's driver as FluidSynth's MIDI input does.
void PlayOnMidiInput(VxSynthDriver& aPlayer, int aType, int aKey, int aVelocity) {
  fluid_midi_event_t* event = new_fluid_midi_event();
  fluid_midi_event_set_type(event, aType);
  fluid_midi_event_set_channel(event, 0);
  fluid_midi_event_set_key(event, aKey);
  fluid_midi_event_set_velocity(event, aVelocity);
  aPlayer.HandleMidiInput(event);
  delete_fluid_midi_event(event);
}

}  // namespace

TEST_F(PlaybackExportRoad, APhrasePreviewPlaysToItsEndAndARecordingTakesTheMidiInput) {
  if (!mEngine->GetPlayer()->HasAudioOutput()) GTEST_SKIP() << "ALSA's null device is not available";
  VxScreenCore& core = mScreen->Core();
  const VxPlaybackState& state = mScreen->Transport().Playback();
  const std::shared_ptr<const VxTune> song = mEngine->GetCurrentSong();
  ASSERT_FALSE(song->GetPassages().empty());
  const std::shared_ptr<VxPhrase> recorded = song->GetPassages().front()->GetSourcePhrase();
  ASSERT_NE(recorded, nullptr);
  auto untilOrTimeout = [this](const std::function<bool()>& aDone, std::chrono::seconds aLimit) {
    const auto start = std::chrono::steady_clock::now();
    while (!aDone() && std::chrono::steady_clock::now() - start < aLimit) {
      std::this_thread::sleep_for(50ms);
      mScreen->RunPlaybackStep();
      QApplication::processEvents();
    }
    return aDone();
  };

  // The song plays; the preview of a one-measure phrase of its first track pauses it and plays alone.
  ASSERT_TRUE(mScreen->RunAction(VX_ACTION_PLAY));
  ASSERT_TRUE(untilOrTimeout([&] { return state.mSongPositionTicks > 500; }, 10s));
  const std::int64_t ticksOfSong = mEngine->GetPlayer()->GetTotalTicks();
  auto shortPhrase = std::make_shared<VxPhrase>();
  shortPhrase->SetTrackNumber(recorded->GetTrackNumber());
  shortPhrase->AddNote(60, 0, 500, 100);
  mScreen->Phrase().ShowInNoteViewWithSelectors(shortPhrase);
  mPreviewButton->click();
  EXPECT_EQ(state.mSongPlayerState, VX_SONG_PLAYER_ENDED);
  EXPECT_EQ(state.mPreviewState, VX_PREVIEW_PLAYING);
  EXPECT_NE(mEngine->GetPlayer()->GetTotalTicks(), ticksOfSong);
  // It ends by itself (the null device takes the samples faster than real time): the player rewound,
  // no position, no cursor.
  ASSERT_TRUE(untilOrTimeout([&] { return state.mPreviewState == VX_PREVIEW_STOPPED; }, 10s));
  EXPECT_EQ(state.mPreviewPositionTicks, -1);
  EXPECT_EQ(mEngine->GetPlayPosition(), 0);
  EXPECT_EQ(mRoll->Model().PlayheadTick(), -1);

  // Record into a phrase of the song: the count-in takes 30 ticks, then its preview is the clock.
  mScreen->Phrase().ShowInNoteViewWithSelectors(recorded);
  const std::size_t notesBefore = recorded->GetNotes()->size();
  mRecordButton->click();
  ASSERT_EQ(core.CurrentContext(), VX_UI_CONTEXT_COUNT_IN);
  for (int tick = 0; tick < 30; ++tick) {
    EXPECT_EQ(mRoll->Model().CountIn(), 30 - tick);
    mScreen->Transport().CountInStep();
  }
  ASSERT_EQ(core.CurrentContext(), VX_UI_CONTEXT_RECORDING);
  // The player holds the phrase's preview, the recording's clock.
  const std::int64_t previewTicks = mEngine->GetPlayer()->GetTotalTicks();
  EXPECT_GE(previewTicks, recorded->GetLengthInMeasures() * VX_TICKS_PER_MEASURE);
  // A key pressed and released on the MIDI input thread. The preview may have played to its end
  // already (the null device is fast), but until a tick notices that, the recording goes on.
  std::thread keyboard([&] {
    PlayOnMidiInput(*mEngine->GetPlayer(), 0x90, 77, 100);
    std::this_thread::sleep_for(20ms);
    PlayOnMidiInput(*mEngine->GetPlayer(), 0x80, 77, 0);
  });
  keyboard.join();
  mScreen->Phrase().LengthenHeldNotes();

  // The song's play button ends the preview and with it the recording.
  ASSERT_TRUE(mScreen->RunAction(VX_ACTION_PLAY));
  EXPECT_EQ(core.CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_EQ(state.mSongPlayerState, VX_SONG_PLAYER_PLAYING);
  ASSERT_EQ(recorded->GetNotes()->size(), notesBefore + 1);
  const auto& note = recorded->GetNotes()->back();
  EXPECT_EQ(note->GetPitch(), 77);
  EXPECT_EQ(note->GetVelocity(), 100);
  EXPECT_GE(note->GetTick(), 0);
  EXPECT_LE(note->GetTick() + note->GetLength(), previewTicks);
  EXPECT_EQ(recorded->GetOrigin(), VX_PHRASE_ORIGIN_RECORDED);
  EXPECT_EQ(core.TakeStatusMessage(), "MIDI recorded successfully.");
  ASSERT_TRUE(mScreen->RunAction(VX_ACTION_STOP));
}
