// One application tick of the main screen while a song plays.
//
// BM_TickWhilePlaying   the main screen's steps of one tick (playback display, scheduler step) with
//                       nothing queued, while a 5,000-note song plays: the player is the synthesiser
//                       driver without an audio device, rendered in real time by a thread of its own as
//                       an audio driver would; the widgets (offscreen) are the main tabbed panel
//                       showing the structure page, the position slider and the elapsed-time label,
//                       so the slider, the label and the grid's play cursor follow the player on
//                       every tick.
// BM_TickAndRepaintWhilePlaying   the same tick followed by the repaint of what it changed.
// Every benchmark runs its repetitions and reports the median (and mean, deviation). Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QApplication>
#include <QTabWidget>

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "VxFakeScreenPorts.h"
#include "VxMainScreen.h"
#include "VxSmfFile.h"
#include "VxSynthDriver.h"
#include "VxTransportPage.h"

namespace {

constexpr int kNotes = 5000;

// 5,000 notes on four channels at 120 beats per minute, one every eighth note on each channel:
// 625,000 ticks, 312.5 seconds.
constexpr std::uint32_t kStep = 500;
constexpr std::int64_t kSongTicks = static_cast<std::int64_t>(kNotes / 4) * kStep;

std::vector<std::uint8_t> FiveThousandNotes() {
  VxSmfWriter writer(1, 1000);
  writer.AddTrack().Tempo(0, VxSmfTempoFromBpm(120.0));
  for (int channel = 0; channel < 4; ++channel) {
    VxSmfTrackWriter& track = writer.AddTrack();
    for (int i = 0; i < kNotes / 4; ++i) {
      const int key = 48 + channel * 7 + i % 12;
      track.NoteOn(i == 0 ? 0 : kStep - 400, channel, key, 90);
      track.NoteOff(400, channel, key);
    }
  }
  return writer.Bytes();
}

// The playback port of the main screen with the real player (the other ports, the test kit's fakes, are
// not used by a tick): its status and tick are the real player's.
class PlayingPlayback : public VxFakePlaybackPort {
 public:
  PlayingPlayback(VxFakePlayerLog& aLog, std::shared_ptr<VxSynthDriver> aPlayer)
      : VxFakePlaybackPort(aLog), mPlayer(std::move(aPlayer)) {}
  int GetPlayerStatus() override { return mPlayer->GetPlayerStatus(); }
  std::int64_t GetPlayPosition() override { return mPlayer->GetCurrentTick(); }

 private:
  std::shared_ptr<VxSynthDriver> mPlayer;
};

// The widgets a tick writes to while the song plays: the main tabbed panel showing the structure
// page with the arrangement grid, the position slider and the elapsed-time label.
QWidget* BuildTransport(QWidget* aScreen) {
  auto* layout = new QVBoxLayout(aScreen);
  auto* pages = new QTabWidget();
  pages->setObjectName(QString::fromUtf8(VX_WIDGET_MAIN_PAGES.data()));
  auto* structure = new QWidget();
  structure->setObjectName(QString::fromUtf8(VX_WIDGET_STRUCTURE_PAGE.data()));
  auto* grid = new QWidget(structure);
  grid->setObjectName(QString::fromUtf8(VX_WIDGET_ARRANGEMENT_GRID.data()));
  grid->resize(1200, 600);
  pages->addTab(new QWidget(), "Home");
  pages->addTab(structure, "Structure");
  pages->setCurrentWidget(structure);
  layout->addWidget(pages, 1);
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QString::fromUtf8(VX_WIDGET_SONG_POSITION_SLIDER.data()));
  slider->setRange(0, 10000);
  layout->addWidget(slider);
  auto* label = new QLabel("00:00");
  label->setObjectName(QString::fromUtf8(VX_WIDGET_SONG_POSITION_LABEL.data()));
  layout->addWidget(label);
  return grid;
}

// The main screen on the playing song. Between two measured ticks the player is moved on by the
// music of 50 ms (100 ticks), so that every tick finds a new position to show, as the real 50 ms
// tick does.
class PlayingScreen {
 public:
  PlayingScreen() : mPlayer(std::make_shared<VxSynthDriver>("")) {
    mPlayer->LoadSong(FiveThousandNotes());
    mPlayer->Play();
    // The audio thread: 512 frames at 44.1 kHz every 11.6 ms.
    mAudio = std::thread([this] {
      std::vector<float> left(512), right(512);
      auto next = std::chrono::steady_clock::now();
      while (mRunning) {
        mPlayer->MixOutput(left.data(), right.data(), 512);
        next += std::chrono::microseconds(11610);
        std::this_thread::sleep_until(next);
      }
    });
    mPlayback = std::make_unique<PlayingPlayback>(mFakes->mPlayer, mPlayer);
    mScreen = std::make_unique<VxMainScreen>(VxFakeScreenPorts::Ports(mFakes, {.mPlayback = mPlayback.get()}));
    QWidget* grid = BuildTransport(mScreen.get());
    VxQtWidgetHost::CanvasOperations cursorOnly;
    cursorOnly.mSetPlayCursor = [this, grid](std::int64_t aTick) {
      if (aTick == mGridCursor) return;
      mGridCursor = aTick;
      grid->update(0, 0, 2, grid->height());  // the cursor layer only
    };
    mScreen->Host().RegisterCanvas(std::string(VX_WIDGET_ARRANGEMENT_GRID), cursorOnly);
    mScreen->resize(1280, 800);
    mScreen->show();
    QApplication::processEvents();
    VxPlaybackState& state = mScreen->Transport().Playback();
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
    state.mSongLengthTicks = kSongTicks;
    state.mSongLengthSeconds = 312;
  }
  ~PlayingScreen() {
    mRunning = false;
    mAudio.join();
  }
  bool Playing() {
    return mPlayer->GetPlayerStatus() == VX_MIDI_PLAYER_PLAYING && mScreen->Transport().Playback().IsSongPlaying();
  }
  void MoveOn() {
    mPosition = (mPosition + 100) % (kSongTicks - 1000);
    mPlayer->Seek(mPosition);
  }
  VxMainScreen& Screen() { return *mScreen; }

 private:
  std::shared_ptr<VxSynthDriver> mPlayer;
  std::atomic<bool> mRunning = true;
  std::thread mAudio;
  std::shared_ptr<VxFakeScreenPorts> mFakes = std::make_shared<VxFakeScreenPorts>();
  std::unique_ptr<PlayingPlayback> mPlayback;
  std::unique_ptr<VxMainScreen> mScreen;
  std::int64_t mGridCursor = -1;
  std::int64_t mPosition = 0;
};

void BM_TickWhilePlaying(benchmark::State& aState) {
  PlayingScreen playing;
  if (!playing.Playing()) aState.SkipWithError("the song does not play");
  for (auto _ : aState) {
    aState.PauseTiming();
    playing.MoveOn();
    aState.ResumeTiming();
    playing.Screen().RunPlaybackStep();
    playing.Screen().RunSchedulerStep();
  }
  if (!playing.Playing()) aState.SkipWithError("the song stopped during the benchmark");
}
BENCHMARK(BM_TickWhilePlaying)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same tick and the repaint of what it changed (slider, label, the grid's cursor strip).
void BM_TickAndRepaintWhilePlaying(benchmark::State& aState) {
  PlayingScreen playing;
  if (!playing.Playing()) aState.SkipWithError("the song does not play");
  for (auto _ : aState) {
    aState.PauseTiming();
    playing.MoveOn();
    aState.ResumeTiming();
    playing.Screen().RunPlaybackStep();
    playing.Screen().RunSchedulerStep();
    QApplication::processEvents();
  }
  if (!playing.Playing()) aState.SkipWithError("the song stopped during the benchmark");
}
BENCHMARK(BM_TickAndRepaintWhilePlaying)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
