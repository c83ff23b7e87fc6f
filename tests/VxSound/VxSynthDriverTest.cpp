// The channel instruments of the synthesiser driver: which SoundFonts get loaded, shared and unloaded,
// what the table holds, what is logged, and the results of failed loads and selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VxSoundTestKit.h"
#include "VxSynthDriver.h"

namespace {

class SynthTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogConsoleWriter([this](std::string_view aLine) { mLog.emplace_back(aLine); });
    // File F: three presets; file G: one.
    mFileF = mDir.File("f.sf2");
    mFileG = mDir.File("g.sf2");
    WriteFileBytes(mFileF, SineSoundfont({{"F00", 0, 0, 300}, {"F01", 0, 1, 400}, {"F10", 1, 0, 500}}));
    WriteFileBytes(mFileG, SineSoundfont({{"G00", 0, 0, 600}}));
    mPackA = SineSoundfont(440);
    mPackB = SineSoundfont(550);
  }
  void TearDown() override { ResetLogSeams(); }

  static VxInstrumentRef Pack(const std::string& aName, const std::string& aFile = "inst001_1.til") {
    VxInstrumentRef ref;
    VxJson entry = VxJson::object();
    entry["name"] = aName;
    entry["filename"] = aFile;
    entry["offset"] = 0;
    entry["size"] = 100;
    ref.SetFromPackEntry(entry);
    return ref;
  }
  static VxInstrumentRef File(const std::string& aPath, int aBank = 0, int aPreset = 0) {
    VxInstrumentRef ref;
    ref.SetSoundFontPreset("Preset " + std::to_string(aBank) + ":" + std::to_string(aPreset), aPath, aBank, aPreset);
    return ref;
  }
  bool Logged(const std::string& aText) const {
    return std::any_of(mLog.begin(), mLog.end(),
                       [&](const std::string& l) { return l.find(aText) != std::string::npos; });
  }
  int Count(const std::string& aText) const {
    return static_cast<int>(std::count_if(mLog.begin(), mLog.end(),
                                          [&](const std::string& l) { return l.find(aText) != std::string::npos; }));
  }
  const VxSoundfontEntry* EntryOf(const VxSynthDriver& aDriver, std::int64_t aChannel) const {
    for (const auto& e : aDriver.GetSoundfontTable()) {
      if (e.mChannel == aChannel) return &e;
    }
    return nullptr;
  }
  std::vector<std::int64_t> Channels(const VxSynthDriver& aDriver) const {
    std::vector<std::int64_t> channels;
    for (const auto& e : aDriver.GetSoundfontTable()) channels.push_back(e.mChannel);
    return channels;
  }

  VxSoundTempDir mDir;
  std::string mFileF;
  std::string mFileG;
  std::vector<std::uint8_t> mPackA;
  std::vector<std::uint8_t> mPackB;
  std::vector<std::string> mLog;
};

// One row of the outcome table: what channel 3 (and channel 5 as "another channel") hold before, what
// channel 3 receives, and what must follow.
struct OutcomeCase {
  const char* mName;
  int mBefore;     // 0 none; 1 pack A; 2 file F 0:0; 3 file F 0:0 and F 0:1 on channel 5; 4 pack A and file G
                   // on 5; 5 nothing, file G on 5
  int mReceive;    // 0 pack A; 1 pack B; 2 file F 0:0; 3 file F 0:1; 4 file G
  int mLoadDelta;  // change of the number of loaded SoundFonts
  bool mSelected;  // a new entry was made (program select)
  int mSameIdAs;   // after: channel 3's id equals the id channel 5 holds (1), the id it held before (2), none (0)
  const char* mLogText;
};

void PrintTo(const OutcomeCase& aCase, std::ostream* aOut) { *aOut << aCase.mName; }

class SynthOutcomeTest : public SynthTableTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SynthOutcomeTest, FollowsTheOutcomeTable) {
  const OutcomeCase& c = GetParam();
  VxSynthDriver driver;
  switch (c.mBefore) {
    case 1:
      ASSERT_EQ(driver.SetChannelInstrument(3, Pack("A"), &mPackA), 0);
      break;
    case 2:
      ASSERT_EQ(driver.SetChannelInstrument(3, File(mFileF)), 0);
      break;
    case 3:
      ASSERT_EQ(driver.SetChannelInstrument(3, File(mFileF)), 0);
      ASSERT_EQ(driver.SetChannelInstrument(5, File(mFileF, 0, 1)), 0);
      break;
    case 4:
      ASSERT_EQ(driver.SetChannelInstrument(3, Pack("A"), &mPackA), 0);
      ASSERT_EQ(driver.SetChannelInstrument(5, File(mFileG)), 0);
      break;
    case 5:
      ASSERT_EQ(driver.SetChannelInstrument(5, File(mFileG)), 0);
      break;
    default:
      break;
  }
  const int loadedBefore = driver.CountLoadedSoundfonts(3);
  const VxSoundfontEntry* before = EntryOf(driver, 3);
  const int idBefore = before ? before->mSfid : -1;
  const std::size_t sizeBefore = driver.GetSoundfontTable().size();
  mLog.clear();

  int result = -1;
  switch (c.mReceive) {
    case 0:
      result = driver.SetChannelInstrument(3, Pack("A"), &mPackA);
      break;
    case 1:
      result = driver.SetChannelInstrument(3, Pack("B"), &mPackB);
      break;
    case 2:
      result = driver.SetChannelInstrument(3, File(mFileF));
      break;
    case 3:
      result = driver.SetChannelInstrument(3, File(mFileF, 0, 1));
      break;
    case 4:
      result = driver.SetChannelInstrument(3, File(mFileG));
      break;
    default:
      break;
  }
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(Logged("LOADING INSTRUMENT FOR CHANNEL 3"));
  EXPECT_TRUE(Logged(c.mLogText)) << c.mLogText;
  EXPECT_EQ(driver.CountLoadedSoundfonts(3) - loadedBefore, c.mLoadDelta);
  EXPECT_EQ(Logged("Program selection on channel 3"), c.mSelected);
  const VxSoundfontEntry* after = EntryOf(driver, 3);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(std::count_if(driver.GetSoundfontTable().begin(), driver.GetSoundfontTable().end(),
                          [](const VxSoundfontEntry& e) { return e.mChannel == 3; }),
            1);
  if (c.mSelected) {
    // A replaced entry moves to the end of the table.
    EXPECT_EQ(driver.GetSoundfontTable().back().mChannel, 3);
  } else {
    EXPECT_EQ(driver.GetSoundfontTable().size(), sizeBefore);
  }
  const VxSoundfontEntry* other = EntryOf(driver, 5);
  if (c.mSameIdAs == 1) {
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(after->mSfid, other->mSfid);
  } else if (c.mSameIdAs == 2) {
    EXPECT_EQ(after->mSfid, idBefore);
  } else {
    EXPECT_NE(after->mSfid, idBefore);
    if (other) {
      EXPECT_NE(after->mSfid, other->mSfid);
    }
  }
  // Whatever happened, UnloadAllSoundfonts leaves nothing loaded.
  driver.UnloadAllSoundfonts();
  EXPECT_TRUE(driver.GetSoundfontTable().empty());
  EXPECT_EQ(driver.CountLoadedSoundfonts(3), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SynthOutcomeTest,
    ::testing::Values(
        OutcomeCase{"PackSameName", 1, 0, 0, false, 2, "Internal instrument already set on channel 3. Do nothing."},
        OutcomeCase{"FileSamePreset", 2, 2, 0, false, 2,
                    "New external instrument uses SF file already loaded on channel 3. No need to unload."},
        OutcomeCase{"FileOtherPreset", 2, 3, 0, true, 2, "instrument name is 'Preset 0:1', data reused"},
        OutcomeCase{"FileStillOnOtherChannel", 3, 0, 1, true, 0,
                    "Soundfont still in use on channel 5. No need to unload."},
        OutcomeCase{"FileOnNoOtherChannel", 2, 0, 0, true, 0, "Previous soundfont unloaded in channel 3"},
        OutcomeCase{"PackToFileOnOtherChannel", 4, 4, -1, true, 1,
                    "Soundfont already in use on channel 5. No need to load."},
        OutcomeCase{"PackToOtherPack", 1, 1, 0, true, 0, "Current entry removed on channel 3"},
        OutcomeCase{"NoneToFileOnSomeChannel", 5, 4, 0, true, 1,
                    "Soundfont already in use on channel 5. No need to load."},
        OutcomeCase{"NoneToPack", 0, 0, 1, true, 0, "New entry created for channel 3"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& aInfo) { return std::string(aInfo.param.mName); });

TEST_F(SynthTableTest, EmptyChannelReusesAFileAnotherChannelPlays) {
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(2, File(mFileF)), 0);
  ASSERT_EQ(driver.SetChannelInstrument(7, File(mFileF, 1, 0)), 0);
  EXPECT_TRUE(Logged("Soundfont already in use on channel 2. No need to load."));
  EXPECT_EQ(driver.CountLoadedSoundfonts(2), 1);
  ASSERT_EQ(driver.GetSoundfontTable().size(), 2u);
  EXPECT_EQ(driver.GetSoundfontTable()[0].mSfid, driver.GetSoundfontTable()[1].mSfid);
  const int shared = driver.GetSoundfontTable()[0].mSfid;
  mLog.clear();
  driver.UnloadAllSoundfonts();
  // One log line per entry; the shared id goes once (a second unload would be refused).
  EXPECT_EQ(Count("Unloading soundfont " + std::to_string(shared)), 2);
  EXPECT_FALSE(Logged("FluidSynth:"));
  EXPECT_EQ(driver.CountLoadedSoundfonts(2), 0);
}

TEST_F(SynthTableTest, OtherPresetOfTheSameFileMovesTheEntryToTheEnd) {
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(1, File(mFileF)), 0);
  ASSERT_EQ(driver.SetChannelInstrument(2, Pack("A"), &mPackA), 0);
  ASSERT_EQ(driver.SetChannelInstrument(1, File(mFileF, 1, 0)), 0);
  EXPECT_EQ(Channels(driver), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(EntryOf(driver, 1)->mInstrument->GetBank(), 1);
  EXPECT_TRUE(Logged("Program selection on channel 1, Bank 1, Preset 0"));
}

TEST_F(SynthTableTest, FailedLoadsLeaveTheChannelWithoutEntryAndNothingLoaded) {
  struct Case {
    const char* mName;
    VxInstrumentRef mRef;
    std::vector<std::uint8_t> mBytes;
    bool mWithBytes;
  };
  const std::vector<std::uint8_t> sine = SineSoundfont(440);
  std::vector<std::uint8_t> truncated(sine.begin(), sine.begin() + static_cast<std::ptrdiff_t>(sine.size() / 2));
  std::vector<std::uint8_t> notRiff = sine;
  notRiff[0] = 'X';
  std::vector<std::uint8_t> lyingSize = sine;
  lyingSize[4] = 0xFF;  // RIFF size far beyond the data
  lyingSize[5] = 0xFF;
  lyingSize[6] = 0xFF;
  std::vector<std::uint8_t> lyingChunk = sine;
  // The first sub-chunk of the INFO list ("ifil") claims 64 KiB.
  lyingChunk[24] = 0x00;
  lyingChunk[25] = 0x00;
  lyingChunk[26] = 0x01;
  const std::vector<Case> cases = {
      {"truncated pack", Pack("T"), truncated, true},
      {"pack not RIFF", Pack("N"), notRiff, true},
      {"pack RIFF size lies", Pack("L"), lyingSize, true},
      {"pack chunk size lies", Pack("C"), lyingChunk, true},
      {"empty pack", Pack("E"), {}, true},
      {"pack without bytes", Pack("W"), {}, false},
      {"missing file", File(mDir.File("missing.sf2")), {}, false},
      {"file not a SoundFont", File(mDir.File("junk.sf2")), {}, false},
      {"no source", VxInstrumentRef(), {}, false},
  };
  WriteFileBytes(mDir.File("junk.sf2"), std::vector<std::uint8_t>(100, 0x41));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    VxSynthDriver driver;
    ASSERT_EQ(driver.SetChannelInstrument(4, Pack("A"), &mPackA), 0);
    mLog.clear();
    EXPECT_EQ(driver.SetChannelInstrument(4, c.mRef, c.mWithBytes ? &c.mBytes : nullptr), VX_SYNTH_LOAD_FAILED);
    EXPECT_TRUE(Logged("ERROR: Instrument load failed!"));
    EXPECT_TRUE(Logged("Previous soundfont unloaded in channel 4"));
    EXPECT_EQ(EntryOf(driver, 4), nullptr);
    EXPECT_EQ(driver.CountLoadedSoundfonts(4), 0);
  }
}

TEST_F(SynthTableTest, NoSourceOnAnEmptyChannelFails) {
  VxSynthDriver driver;
  EXPECT_EQ(driver.SetChannelInstrument(0, VxInstrumentRef()), VX_SYNTH_LOAD_FAILED);
  EXPECT_TRUE(driver.GetSoundfontTable().empty());
}

TEST_F(SynthTableTest, RefusedSelectUnloadsWhatNoChannelUses) {
  VxSynthDriver driver;
  // A preset the file does not have.
  EXPECT_EQ(driver.SetChannelInstrument(6, File(mFileF, 5, 99)), VX_SYNTH_SELECT_REFUSED);
  EXPECT_TRUE(Logged("ERROR: Program Select failed!"));
  EXPECT_EQ(EntryOf(driver, 6), nullptr);
  EXPECT_EQ(driver.CountLoadedSoundfonts(6), 0);
  // Another channel keeps the file it shares.
  ASSERT_EQ(driver.SetChannelInstrument(1, File(mFileF)), 0);
  ASSERT_EQ(driver.SetChannelInstrument(2, File(mFileF, 0, 1)), 0);
  EXPECT_EQ(driver.SetChannelInstrument(2, File(mFileF, 7, 7)), VX_SYNTH_SELECT_REFUSED);
  EXPECT_EQ(driver.CountLoadedSoundfonts(1), 1);
  EXPECT_NE(EntryOf(driver, 1), nullptr);
  // A channel outside every synthesiser: the select is refused and the pack goes again.
  EXPECT_EQ(driver.SetChannelInstrument(300, Pack("A"), &mPackA), VX_SYNTH_SELECT_REFUSED);
  EXPECT_EQ(driver.CountLoadedSoundfonts(300), 0);
}

TEST_F(SynthTableTest, PreviewChannelHasItsOwnSynthesiser) {
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(0, File(mFileF)), 0);
  // The same file on the preview channel is loaded there: ids of one synthesiser mean nothing on the other.
  ASSERT_EQ(driver.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, File(mFileF, 0, 1)), 0);
  EXPECT_FALSE(Logged("Soundfont already in use"));
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 1);
  EXPECT_EQ(driver.CountLoadedSoundfonts(VX_SYNTH_PREVIEW_CHANNEL), 1);
  ASSERT_EQ(driver.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, Pack("A"), &mPackA), 0);
  EXPECT_EQ(driver.CountLoadedSoundfonts(VX_SYNTH_PREVIEW_CHANNEL), 1);
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 1);
  EXPECT_EQ(driver.ReselectInstruments(), 0);
  driver.UnloadAllSoundfonts();
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 0);
  EXPECT_EQ(driver.CountLoadedSoundfonts(VX_SYNTH_PREVIEW_CHANNEL), 0);
}

TEST_F(SynthTableTest, UpdateAndTransferOnAnEmptyTable) {
  VxSynthDriver driver;
  EXPECT_EQ(driver.ReselectInstruments(), 0);
  mLog.clear();
  driver.UnloadAllSoundfonts();
  EXPECT_TRUE(mLog.empty());
  EXPECT_TRUE(driver.GetSoundfontTable().empty());
}

TEST_F(SynthTableTest, UpdateSelectsEveryEntryAgain) {
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(0, Pack("A"), &mPackA), 0);
  ASSERT_EQ(driver.SetChannelInstrument(1, File(mFileF, 1, 0)), 0);
  EXPECT_EQ(driver.ReselectInstruments(), 0);
  EXPECT_EQ(driver.GetSoundfontTable().size(), 2u);
}

TEST_F(SynthTableTest, TheTableKeepsItsOwnCopyOfTheInstrument) {
  VxSynthDriver driver;
  VxInstrumentRef ref = File(mFileF, 0, 1);
  ASSERT_EQ(driver.SetChannelInstrument(2, ref), 0);
  ref.SetSoundFontPreset("changed", mFileG, 0, 0);
  EXPECT_EQ(EntryOf(driver, 2)->mInstrument->GetDataFilename(), mFileF);
  EXPECT_EQ(EntryOf(driver, 2)->mInstrument->GetPreset(), 1);
}

TEST_F(SynthTableTest, NoAudioDeviceRunsSilently) {
  // No sound hardware or server here: the platform output is missing, which is logged and not a failure.
  VxSynthDriver driver(VX_SYNTH_DESKTOP_AUDIO_DRIVER, true, [](VxMidiInputEvent&) { return true; });
  if (driver.HasAudioOutput()) {
    GTEST_SKIP() << "this machine has an audio output";
  }
  EXPECT_TRUE(Logged("No audio output could be opened (pulseaudio, alsa): playing silently"));
  EXPECT_EQ(driver.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, Pack("A"), &mPackA), 0);
  // Input events reach no synthesiser nobody renders.
  fluid_midi_event_t* event = new_fluid_midi_event();
  fluid_midi_event_set_type(event, 0x90);
  fluid_midi_event_set_channel(event, VX_SYNTH_PREVIEW_CHANNEL);
  fluid_midi_event_set_key(event, 60);
  fluid_midi_event_set_velocity(event, 100);
  driver.PlayInputEvent(event);
  delete_fluid_midi_event(event);
}

TEST_F(SynthTableTest, EveryNameOfTheDesktopOutputTriesPulseAudioThenAlsa) {
  // The default, the generic name and the name older settings hold all open the same output.
  for (const char* name : {VX_SYNTH_DESKTOP_AUDIO_DRIVER, "default", "dsound"}) {
    mLog.clear();
    VxSynthDriver driver(name, false, [](VxMidiInputEvent&) { return true; });
    if (driver.HasAudioOutput()) {
      GTEST_SKIP() << "this machine has an audio output";
    }
    EXPECT_TRUE(Logged("No audio output could be opened (pulseaudio, alsa): playing silently")) << name;
    EXPECT_TRUE(driver.AudioOutputFailed()) << name;
  }
}

TEST_F(SynthTableTest, OnlyAnOutputAskedForAndNotOpenedCountsAsFailed) {
  // No output asked for (the tests' silent engine) is not a failure; a driver that does not exist is.
  VxSynthDriver silent("", false, [](VxMidiInputEvent&) { return true; });
  EXPECT_FALSE(silent.HasAudioOutput());
  EXPECT_FALSE(silent.AudioOutputFailed());
  VxSynthDriver missing("no-such-driver", false, [](VxMidiInputEvent&) { return true; });
  EXPECT_FALSE(missing.HasAudioOutput());
  EXPECT_TRUE(missing.AudioOutputFailed());
}

// ---- Handing a whole song's instruments over ----

// The pack bytes of the hand-over tests: each instrument's bytes by name, with the names fetched.
struct PackShelf {
  std::map<std::string, std::vector<std::uint8_t>> mBytes;
  std::vector<std::string> mFetched;
  int mFailure = 0;  // returned for every instrument not on the shelf
  VxSoundBytesSource Source() {
    return [this](const VxInstrumentRef& aInstrument, std::span<const std::uint8_t>& aBytes) {
      mFetched.push_back(aInstrument.GetName());
      const auto found = mBytes.find(aInstrument.GetName());
      if (found == mBytes.end()) return mFailure;
      aBytes = found->second;
      return 0;
    };
  }
};

class SynthHandOverTest : public SynthTableTest {
 protected:
  void SetUp() override {
    SynthTableTest::SetUp();
    mShelf.mBytes = {{"A", mPackA}, {"B", mPackB}, {"C", SineSoundfont(660)}, {"Junk", {1, 2, 3, 4}}};
    mShelf.mFailure = 4711;
  }
  // The channels and instruments of a song; the instruments live as long as the test.
  std::vector<VxChannelInstrument> Song(const std::vector<std::pair<std::int64_t, VxInstrumentRef>>& aTracks) {
    std::vector<VxChannelInstrument> channels;
    for (const auto& [channel, instrument] : aTracks) {
      mInstruments.push_back(std::make_unique<VxInstrumentRef>());
      mInstruments.back()->Copy(instrument);
      channels.push_back({channel, mInstruments.back().get()});
    }
    return channels;
  }
  int IdOf(const VxSynthDriver& aDriver, std::int64_t aChannel) const {
    const VxSoundfontEntry* entry = EntryOf(aDriver, aChannel);
    return entry ? entry->mSfid : -1;
  }

  PackShelf mShelf;
  std::vector<std::unique_ptr<VxInstrumentRef>> mInstruments;
};

TEST_F(SynthHandOverTest, KeepsWhatIsLoadedLoadsWhatIsNewAndDropsWhatNobodyPlays) {
  VxSynthDriver driver;
  // A SoundFont on the preview channel belongs to no song: the hand-over drops it.
  ASSERT_EQ(driver.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, Pack("A"), &mPackA), 0);
  // Pack A on two channels and two presets of file F load once each.
  ASSERT_EQ(driver.HandOverInstruments(
                Song({{0, Pack("A")}, {1, Pack("B")}, {2, File(mFileF)}, {3, File(mFileF, 0, 1)}, {9, Pack("A")}}),
                mShelf.Source()),
            0);
  EXPECT_EQ(mShelf.mFetched, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Channels(driver), (std::vector<std::int64_t>{0, 1, 2, 3, 9}));
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 3);
  EXPECT_EQ(driver.CountLoadedSoundfonts(VX_SYNTH_PREVIEW_CHANNEL), 0);
  EXPECT_EQ(IdOf(driver, 9), IdOf(driver, 0));
  EXPECT_EQ(IdOf(driver, 3), IdOf(driver, 2));
  const int packA = IdOf(driver, 0);
  const int packB = IdOf(driver, 1);

  // The next song moves B and A to other channels, adds file G, and no longer plays file F.
  mShelf.mFetched.clear();
  mLog.clear();
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("B")}, {1, File(mFileG)}, {4, Pack("A")}}), mShelf.Source()), 0);
  EXPECT_TRUE(mShelf.mFetched.empty());
  EXPECT_EQ(Channels(driver), (std::vector<std::int64_t>{0, 1, 4}));
  EXPECT_EQ(IdOf(driver, 0), packB);
  EXPECT_EQ(IdOf(driver, 4), packA);
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 3);  // A, B and G
  EXPECT_TRUE(Logged("Instruments handed over to 3 channels: SoundFonts loaded 1, unloaded 1"));
  EXPECT_EQ(EntryOf(driver, 1)->mInstrument->GetDataFilename(), mFileG);

  // The channels play what the second song gave them.
  driver.LoadSong(TestSong({{0, 69, 0, 2000}, {1, 69, 2000, 2000}, {4, 69, 4000, 2000}}));
  const std::string path = mDir.File("handed.wav");
  ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
  const VxAudioFile wav = ReadAudioFile(path);
  ASSERT_TRUE(wav.mOk);
  for (const auto& [from, expected] : {std::pair{0.2, 550.0}, std::pair{1.2, 600.0}, std::pair{2.2, 440.0}}) {
    SCOPED_TRACE(expected);
    const auto first = static_cast<std::int64_t>(from * wav.mRate);
    EXPECT_NEAR(DominantFrequency(wav.Mono(first, first + wav.mRate / 2), wav.mRate, expected * 0.7, expected * 1.3),
                expected, 1.0);
  }

  // A song without tracks leaves nothing loaded.
  ASSERT_EQ(driver.HandOverInstruments({}, mShelf.Source()), 0);
  EXPECT_TRUE(driver.GetSoundfontTable().empty());
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 0);
}

TEST_F(SynthHandOverTest, AChannelNamedTwiceTakesItsLastInstrument) {
  VxSynthDriver driver;
  ASSERT_EQ(driver.HandOverInstruments(Song({{5, Pack("A")}, {6, Pack("C")}, {5, Pack("B")}}), mShelf.Source()), 0);
  EXPECT_EQ(Channels(driver), (std::vector<std::int64_t>{6, 5}));
  EXPECT_EQ(EntryOf(driver, 5)->mInstrument->GetName(), "B");
  EXPECT_EQ(driver.CountLoadedSoundfonts(5), 2);  // A went again
}

TEST_F(SynthHandOverTest, AFailedHandOverLeavesTheTableAndUnloadsWhatItLoaded) {
  struct Case {
    const char* mName;
    VxInstrumentRef mInstrument;
    std::int64_t mChannel;
    int mResult;
  };
  const Case cases[] = {
      {"no pack bytes", Pack("Missing"), 2, 4711},
      {"not a SoundFont", Pack("Junk"), 2, VX_SYNTH_LOAD_FAILED},
      {"no source", VxInstrumentRef(), 2, VX_SYNTH_LOAD_FAILED},
      {"missing file", File(mDir.File("missing.sf2")), 2, VX_SYNTH_LOAD_FAILED},
      {"no such preset", File(mFileG, 3, 7), 2, VX_SYNTH_SELECT_REFUSED},
      {"no such channel", Pack("B"), VX_SYNTH_PREVIEW_CHANNELS, VX_SYNTH_SELECT_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    VxSynthDriver driver;
    ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("A")}, {1, File(mFileF)}}), mShelf.Source()), 0);
    const int packA = IdOf(driver, 0);
    const int fileF = IdOf(driver, 1);
    // The failing track comes after one that needs a new SoundFont (C) and one that keeps A.
    EXPECT_EQ(driver.HandOverInstruments(Song({{0, Pack("C")}, {1, Pack("A")}, {c.mChannel, c.mInstrument}}),
                                         mShelf.Source()),
              c.mResult);
    EXPECT_EQ(Channels(driver), (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(IdOf(driver, 0), packA);
    EXPECT_EQ(IdOf(driver, 1), fileF);
    EXPECT_EQ(driver.CountLoadedSoundfonts(0), 2);
    EXPECT_EQ(driver.CountLoadedSoundfonts(VX_SYNTH_PREVIEW_CHANNEL), 0);
  }
}

// Pack instruments that songs stop playing stay loaded within the bound and go by when they last played.
TEST_F(SynthHandOverTest, KeptInstrumentsAreTakenAgainAndTheLongestUnplayedGoFirst) {
  mShelf.mBytes["D"] = SineSoundfont(770);
  VxSynthDriver driver;
  driver.SetKeptSoundfontBytes(250);  // every Pack() counts 100 bytes: two fit
  auto keptNames = [&] {
    std::vector<std::string> names;
    for (const auto& instrument : driver.GetKeptInstruments()) names.push_back(instrument->GetName());
    return names;
  };
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("A")}, {1, Pack("B")}}), mShelf.Source()), 0);
  const int packA = IdOf(driver, 0);

  // The next song plays neither: both stay loaded beside its own.
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("C")}}), mShelf.Source()), 0);
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 3);
  EXPECT_TRUE(Logged("SoundFonts loaded 1, unloaded 0, taken from the kept 0, kept 2"));

  // A comes back without being read again, as the same SoundFont, and still sounds as A.
  mShelf.mFetched.clear();
  ASSERT_EQ(driver.HandOverInstruments(Song({{3, Pack("A")}}), mShelf.Source()), 0);
  EXPECT_TRUE(mShelf.mFetched.empty());
  EXPECT_EQ(IdOf(driver, 3), packA);
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"B", "C"}));
  driver.LoadSong(TestSong({{3, 69, 0, 2000}}));
  const std::string path = mDir.File("kept.wav");
  ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
  const VxAudioFile wav = ReadAudioFile(path);
  ASSERT_TRUE(wav.mOk);
  const auto from = static_cast<std::int64_t>(0.2 * wav.mRate);
  EXPECT_NEAR(DominantFrequency(wav.Mono(from, from + wav.mRate / 2), wav.mRate, 300, 600), 440.0, 1.0);

  // A third one dropped goes over the bound: B, unplayed longest, is unloaded and must be read again.
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("D")}}), mShelf.Source()), 0);
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 3);
  mShelf.mFetched.clear();
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("B")}, {1, Pack("C")}}), mShelf.Source()), 0);
  EXPECT_EQ(mShelf.mFetched, (std::vector<std::string>{"B"}));
  EXPECT_EQ(keptNames(), (std::vector<std::string>{"A", "D"}));

  // SoundFont files and the preview synthesiser's instruments are never kept.
  ASSERT_EQ(
      driver.HandOverInstruments(Song({{0, File(mFileF)}, {VX_SYNTH_PREVIEW_CHANNEL, Pack("A")}}), mShelf.Source()), 0);
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("B")}}), mShelf.Source()), 0);
  EXPECT_EQ(driver.CountLoadedSoundfonts(VX_SYNTH_PREVIEW_CHANNEL), 0);
  for (const auto& instrument : driver.GetKeptInstruments()) {
    EXPECT_EQ(instrument->GetSourceKind(), VX_INSTRUMENT_SOURCE_PACK);
  }
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 1 + static_cast<int>(driver.GetKeptInstruments().size()));

  // A smaller bound unloads at once; no bound keeps nothing; unloading everything takes the kept too.
  driver.SetKeptSoundfontBytes(100);
  EXPECT_EQ(driver.GetKeptInstruments().size(), 1u);
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 2);
  driver.SetKeptSoundfontBytes(0);
  EXPECT_TRUE(driver.GetKeptInstruments().empty());
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 1);
  driver.SetKeptSoundfontBytes(250);
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("C")}}), mShelf.Source()), 0);
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 2);
  driver.UnloadAllSoundfonts();
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 0);
  EXPECT_TRUE(driver.GetKeptInstruments().empty());
}

// A failed hand-over leaves the kept instruments as they were, also those it would have taken again.
TEST_F(SynthHandOverTest, AFailedHandOverLeavesTheKeptInstruments) {
  VxSynthDriver driver;
  driver.SetKeptSoundfontBytes(1000);
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("A")}, {1, Pack("B")}}), mShelf.Source()), 0);
  ASSERT_EQ(driver.HandOverInstruments(Song({{0, Pack("C")}}), mShelf.Source()), 0);
  EXPECT_EQ(driver.HandOverInstruments(Song({{0, Pack("A")}, {1, Pack("Missing")}}), mShelf.Source()), 4711);
  EXPECT_EQ(driver.GetKeptInstruments().size(), 2u);
  EXPECT_EQ(Channels(driver), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(EntryOf(driver, 0)->mInstrument->GetName(), "C");
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 3);
}

}  // namespace
