// The song player without an audio device: the test renders the output itself (MixOutput, as the audio
// driver would) and reads positions and statuses at each step. At 120 beats per minute and 1000 ticks per
// beat the player moves 2000 ticks per second.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "VxSoundTestKit.h"
#include "VxSynthDriver.h"

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kTicksPerSecond = 2000;
constexpr std::int64_t kTolerance = 40;

// Eight quarter notes on channel 0: the song ends at tick 8000 (4 s).
std::vector<std::uint8_t> EightBeats() {
  std::vector<VxTestNote> notes;
  for (std::uint32_t beat = 0; beat < 8; ++beat) {
    notes.push_back({0, 60 + static_cast<int>(beat), beat * 1000, 500, 100});
  }
  return TestSong(notes, 120.0, 8000);
}

class SongPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogConsoleWriter([this](std::string_view aLine) { mLog.emplace_back(aLine); });
    mPack = SineSoundfont(440);
    ASSERT_EQ(mDriver.SetChannelInstrument(0, Pack(), &mPack), 0);
  }
  void TearDown() override { ResetLogSeams(); }

  static VxInstrumentRef Pack() {
    VxInstrumentRef ref;
    VxJson entry = {{"name", "Sine"}, {"filename", "inst001_1.til"}, {"offset", 0}, {"size", 1}};
    ref.SetFromPackEntry(entry);
    return ref;
  }
  // Renders aSeconds of output as the audio driver would, in blocks of 64 frames; returns the output.
  std::vector<float> Advance(double aSeconds) {
    std::vector<float> left(64), right(64), all;
    const int blocks = static_cast<int>(aSeconds * kRate / 64);
    for (int i = 0; i < blocks; ++i) {
      EXPECT_TRUE(mDriver.MixOutput(left.data(), right.data(), 64));
      all.insert(all.end(), left.begin(), left.end());
    }
    return all;
  }
  void ExpectNear(std::int64_t aTick) {
    EXPECT_NEAR(static_cast<double>(mDriver.GetCurrentTick()), static_cast<double>(aTick), kTolerance);
  }
  bool Playing() { return mDriver.GetPlayerStatus() == VX_MIDI_PLAYER_PLAYING; }

  VxSynthDriver mDriver;
  std::vector<std::uint8_t> mPack;
  std::vector<std::string> mLog;
};

TEST_F(SongPlayerTest, WithoutASongNothingHappens) {
  EXPECT_FALSE(mDriver.HasSong());
  EXPECT_EQ(mDriver.Play(), 0);
  EXPECT_EQ(mDriver.Pause(), 0);
  EXPECT_EQ(mDriver.Resume(), 0);
  EXPECT_EQ(mDriver.Seek(500), 0);
  EXPECT_EQ(mDriver.StopAndRewind(), 0);
  EXPECT_FALSE(mDriver.IsPaused());
  EXPECT_EQ(mDriver.GetTotalTicks(), 0);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_EQ(mDriver.GetPlayerStatus(), VX_PLAYER_READY);
  VxSoundTempDir dir;
  EXPECT_EQ(mDriver.RenderToFile(dir.File("x.wav"), VxJson::object()), VX_SYNTH_NO_SONG);
}

TEST_F(SongPlayerTest, LoadedSongWaitsAtItsStartAndKnowsItsLength) {
  mDriver.LoadSong(EightBeats());
  // FluidSynth's own player reads 0 total ticks until it has played: the driver knows them at once.
  EXPECT_EQ(mDriver.GetSongTotalTicks(), 8000);
  EXPECT_EQ(mDriver.GetTotalTicks(), 8000);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_FALSE(Playing());
  Advance(0.5);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_FALSE(mDriver.IsPaused());
}

TEST_F(SongPlayerTest, PlayPauseResumeSeekAndStop) {
  mDriver.LoadSong(EightBeats());
  EXPECT_EQ(mDriver.Play(), FLUID_OK);
  EXPECT_TRUE(Playing());
  Advance(1.0);
  ExpectNear(2000);

  // Pause: stopped where it is; a second pause does nothing.
  EXPECT_EQ(mDriver.Pause(), FLUID_OK);
  EXPECT_TRUE(mDriver.IsPaused());
  EXPECT_FALSE(Playing());
  const std::int64_t paused = mDriver.GetCurrentTick();
  Advance(0.5);
  EXPECT_EQ(mDriver.GetCurrentTick(), paused);
  EXPECT_EQ(mDriver.Pause(), 0);
  EXPECT_TRUE(mDriver.IsPaused());

  // Resume goes on from there; resuming again does nothing.
  EXPECT_EQ(mDriver.Resume(), FLUID_OK);
  EXPECT_FALSE(mDriver.IsPaused());
  EXPECT_TRUE(Playing());
  Advance(0.5);
  ExpectNear(paused + kTicksPerSecond / 2);
  EXPECT_EQ(mDriver.Resume(), 0);

  // Seek while playing: the new position shows at once and playback goes on from it.
  EXPECT_EQ(mDriver.Seek(6000), FLUID_OK);
  EXPECT_EQ(mDriver.GetCurrentTick(), 6000);
  Advance(0.25);
  ExpectNear(6500);

  // Stop rewinds; resume does nothing after it; pause stops once more.
  EXPECT_EQ(mDriver.StopAndRewind(), FLUID_OK);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(mDriver.IsPaused());
  EXPECT_EQ(mDriver.Resume(), 0);
  Advance(0.25);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(mDriver.Pause(), FLUID_OK);
  EXPECT_TRUE(mDriver.IsPaused());

  // Play starts from the beginning.
  EXPECT_EQ(mDriver.Play(), FLUID_OK);
  EXPECT_FALSE(mDriver.IsPaused());
  Advance(0.25);
  ExpectNear(500);
}

TEST_F(SongPlayerTest, SeekBeforeTheFirstPlayAndWhilePaused) {
  mDriver.LoadSong(EightBeats());
  EXPECT_EQ(mDriver.Seek(3000), FLUID_OK);
  EXPECT_EQ(mDriver.GetCurrentTick(), 3000);
  EXPECT_EQ(mDriver.Play(), FLUID_OK);
  Advance(0.25);
  ExpectNear(3500);
  EXPECT_EQ(mDriver.Pause(), FLUID_OK);
  EXPECT_EQ(mDriver.Seek(1000), FLUID_OK);
  EXPECT_EQ(mDriver.GetCurrentTick(), 1000);
  Advance(0.3);
  EXPECT_EQ(mDriver.GetCurrentTick(), 1000);
  EXPECT_EQ(mDriver.Resume(), FLUID_OK);
  Advance(0.25);
  ExpectNear(1500);
  // Past the end is refused and changes nothing.
  EXPECT_EQ(mDriver.Seek(9000), FLUID_FAILED);
  EXPECT_EQ(mDriver.Seek(-1), FLUID_FAILED);
  ExpectNear(1500);
}

TEST_F(SongPlayerTest, TheEndIsReportedWhenTheSoundHasDiedAndPlayStartsAgain) {
  mDriver.LoadSong(EightBeats());
  ASSERT_EQ(mDriver.Play(), FLUID_OK);
  double seconds = 0;
  std::int64_t highest = 0;
  while (Playing() && seconds < 12.0) {
    Advance(0.05);
    seconds += 0.05;
    highest = std::max(highest, mDriver.GetCurrentTick());
  }
  // FluidSynth's player would keep playing for two seconds more; the sine voices end with their notes.
  EXPECT_GE(seconds, 4.0);
  EXPECT_LE(seconds, 4.6);
  EXPECT_EQ(highest, 8000);
  EXPECT_EQ(mDriver.GetCurrentTick(), 8000);
  EXPECT_EQ(mDriver.Play(), FLUID_OK);
  Advance(0.25);
  EXPECT_TRUE(Playing());
  ExpectNear(500);
}

TEST_F(SongPlayerTest, NotesAtTheTargetOfARewindOrABackwardSeekSound) {
  // Two notes, at 0 and at 2000; FluidSynth's own backward seek would drop the note at its target.
  mDriver.LoadSong(TestSong({{0, 69, 0, 1000}, {0, 69, 2000, 1000}}, 120.0, 4000));
  auto sounding = [&] { return Rms(Advance(0.2)) > 0.01; };
  ASSERT_EQ(mDriver.Play(), FLUID_OK);
  EXPECT_TRUE(sounding());
  Advance(0.3);
  EXPECT_EQ(mDriver.StopAndRewind(), FLUID_OK);
  EXPECT_FALSE(sounding());
  ASSERT_EQ(mDriver.Play(), FLUID_OK);
  EXPECT_TRUE(sounding());
  Advance(1.1);  // past the second note's start
  ExpectNear(2600);
  EXPECT_EQ(mDriver.Seek(2000), FLUID_OK);
  EXPECT_EQ(mDriver.GetCurrentTick(), 2000);
  EXPECT_TRUE(sounding());
  ExpectNear(2400);
  // The same while paused, and back to the very start.
  EXPECT_EQ(mDriver.Pause(), FLUID_OK);
  EXPECT_EQ(mDriver.Seek(0), FLUID_OK);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(mDriver.Resume(), FLUID_OK);
  EXPECT_TRUE(sounding());
  ExpectNear(400);
}

TEST_F(SongPlayerTest, ASecondSongReplacesTheFirst) {
  mDriver.LoadSong(EightBeats());
  ASSERT_EQ(mDriver.Play(), FLUID_OK);
  Advance(0.5);
  mDriver.LoadSong(TestSong({{0, 64, 0, 3000, 90}}));
  EXPECT_EQ(mDriver.GetTotalTicks(), 3000);
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
  EXPECT_FALSE(Playing());
  // Nothing of the first song sounds any more.
  const std::vector<float> out = Advance(0.3);
  EXPECT_LT(Peak(out), 1e-4);
}

TEST_F(SongPlayerTest, DataThatIsNoMidiFileGivesAPlayerWithNothingToPlay) {
  for (const std::vector<std::uint8_t>& data :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(200, 0x55),
        std::vector<std::uint8_t>{'M', 'T', 'h',  'd', 0,   0,   0,   6,    0, 1, 0,
                                  9,   1,   0xE0, 'M', 'T', 'r', 'k', 0x7F, 0, 0, 0}}) {
    mDriver.LoadSong(data);
    EXPECT_TRUE(mDriver.HasSong());
    EXPECT_EQ(mDriver.GetTotalTicks(), 0);
    mDriver.Play();
    Advance(0.1);
    EXPECT_FALSE(Playing());
  }
}

TEST_F(SongPlayerTest, NothingMovesWhenNothingRenders) {
  // Without an audio device and without MixOutput the player is never driven: it stays where it is.
  mDriver.LoadSong(EightBeats());
  ASSERT_EQ(mDriver.Play(), FLUID_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Playing());
  EXPECT_EQ(mDriver.GetCurrentTick(), 0);
}

TEST_F(SongPlayerTest, GainScalesTheSongAndReverbNamesAreChecked) {
  const auto song = TestSong({{0, 69, 0, 2000, 100}});
  auto level = [&](double aGain) {
    mDriver.LoadSong(song);
    mDriver.SetPlayerGain(aGain);
    mDriver.Play();
    const std::vector<float> out = Advance(0.6);
    return Rms(std::vector<float>(out.begin() + kRate / 5, out.end()));
  };
  const double full = level(1.0);
  const double half = level(0.5);
  EXPECT_GT(full, 0.01);
  EXPECT_NEAR(half / full, 0.5, 0.05);
  EXPECT_TRUE(mDriver.SetPlayerReverb("Preset 3"));
  EXPECT_TRUE(mDriver.SetPlayerReverb("Preset 1"));
  EXPECT_FALSE(mDriver.SetPlayerReverb("Preset 9"));
  EXPECT_FALSE(mDriver.SetPlayerReverb("preset 3"));
}

TEST_F(SongPlayerTest, MidiInputReachesTheCallbackWhichMayMoveItsChannel) {
  std::vector<VxMidiInputEvent> seen;
  bool accept = true;
  VxSynthDriver driver("", false, [&](VxMidiInputEvent& aEvent) {
    seen.push_back(aEvent);
    aEvent.mChannel = VX_SYNTH_PREVIEW_CHANNEL;
    return accept;
  });
  fluid_midi_event_t* event = new_fluid_midi_event();
  fluid_midi_event_set_type(event, 0x90);
  fluid_midi_event_set_channel(event, 2);
  fluid_midi_event_set_key(event, 61);
  fluid_midi_event_set_velocity(event, 99);
  driver.HandleMidiInput(event);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].mType, 0x90);
  EXPECT_EQ(seen[0].mChannel, 2);
  EXPECT_EQ(seen[0].mKey, 61);
  EXPECT_EQ(seen[0].mValue, 99);
  EXPECT_EQ(fluid_midi_event_get_channel(event), VX_SYNTH_PREVIEW_CHANNEL);
  accept = false;
  fluid_midi_event_set_channel(event, 3);
  driver.HandleMidiInput(event);
  EXPECT_EQ(fluid_midi_event_get_channel(event), 3);
  // A handler that throws loses its event and nothing else.
  VxSynthDriver throwing("", false, [](VxMidiInputEvent&) -> bool { throw std::runtime_error("handler"); });
  throwing.HandleMidiInput(event);
  delete_fluid_midi_event(event);
}

// The real-time path with ALSA's null device: FluidSynth's audio thread drives the mixing callback.
TEST(SongPlayerRealTime, PlaysThroughAnAudioDriverWhileTheCallerChangesSongsAndInstruments) {
  VxSynthDriver driver("alsa:null");
  if (!driver.HasAudioOutput()) {
    GTEST_SKIP() << "ALSA's null device is not available";
  }
  float left[64], right[64];
  EXPECT_FALSE(driver.MixOutput(left, right, 64));
  const auto sineA = SineSoundfont(440);
  const auto sineB = SineSoundfont(660);
  VxInstrumentRef a, b;
  a.SetFromPackEntry({{"name", "A"}, {"filename", "inst001_1.til"}, {"offset", 0}, {"size", 1}});
  b.SetFromPackEntry({{"name", "B"}, {"filename", "inst001_1.til"}, {"offset", 0}, {"size", 1}});
  ASSERT_EQ(driver.SetChannelInstrument(0, a, &sineA), 0);
  std::vector<VxTestNote> notes;
  for (std::uint32_t i = 0; i < 40; ++i) notes.push_back({0, 60 + static_cast<int>(i % 12), i * 250, 200, 100});
  const auto song = TestSong(notes);
  driver.LoadSong(song);
  ASSERT_EQ(driver.Play(), FLUID_OK);
  // A generous deadline for the first block: the audio thread may wait long for a core on a busy machine.
  const auto start = std::chrono::steady_clock::now();
  while (driver.GetCurrentTick() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(driver.GetCurrentTick(), 0);
  // Songs replaced, sought, stopped and instruments changed while the audio thread renders.
  for (int i = 0; i < 30; ++i) {
    driver.LoadSong(song);
    driver.Play();
    driver.Seek(1000 + i * 100);
    EXPECT_EQ(driver.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, i % 2 ? a : b, i % 2 ? &sineA : &sineB), 0);
    EXPECT_EQ(driver.SetChannelInstrument(0, i % 2 ? b : a, i % 2 ? &sineB : &sineA), 0);
    EXPECT_LE(driver.GetCurrentTick(), driver.GetTotalTicks());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    driver.StopAndRewind();
  }
  EXPECT_EQ(driver.GetCurrentTick(), 0);
}

// A press of Play while another thread renders (as the audio thread does) starts the song at its
// beginning every time. The renderer and the presses share one processor, so that each press finds the
// renderer stopped at some point of its work: a start that reset the player's clock inside a block put
// the song ahead of its clock (the position went below 0 and the player ended at once). The song lasts
// far longer than the test, so that a player that ended can only have ended wrongly.
TEST(SongPlayerRealTime, EveryPressOfPlayStartsTheSongAtItsBeginning) {
  VxSynthDriver driver;
  const auto sine = SineSoundfont(440);
  VxInstrumentRef a;
  a.SetFromPackEntry({{"name", "A"}, {"filename", "inst001_1.til"}, {"offset", 0}, {"size", 1}});
  ASSERT_EQ(driver.SetChannelInstrument(0, a, &sine), 0);
  const auto song = TestSong({{0, 60, 0, 500, 100}, {0, 64, 1000, 500, 100}}, 120.0, 2'000'000);
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  std::atomic<bool> stop{false};
  std::thread renderer([&] {
    sched_setaffinity(0, sizeof one, &one);
    float left[64], right[64];
    while (!stop.load()) driver.MixOutput(left, right, 64);
  });
  // Many presses, for at most a few seconds: each wake-up of this thread stops the renderer where it is.
  int wrongStarts = 0;
  std::int64_t lowest = 0;
  int presses = 0;
  const auto began = std::chrono::steady_clock::now();
  for (; presses < 20000 && std::chrono::steady_clock::now() - began < std::chrono::seconds(8); ++presses) {
    driver.LoadSong(song);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    driver.Play();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    const std::int64_t tick = driver.GetCurrentTick();
    if (tick < 0 || driver.GetPlayerStatus() != VX_PLAYER_PLAYING) {
      ++wrongStarts;
      lowest = std::min(lowest, tick);
    }
  }
  stop = true;
  renderer.join();
  sched_setaffinity(0, sizeof before, &before);
  EXPECT_EQ(wrongStarts, 0) << "of " << presses << " presses; the lowest position " << lowest;
}

}  // namespace
