// Offline rendering of songs into audio files: format and length of the files, that they hold sound, the
// pitch of notes played with known sine instruments, the file types, the quality option and failures.
// The General MIDI tests use instrument packs built by tvinstr and Debian's SoundFonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sndfile.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "VxFluidBinding.h"
#include "VxSoundTestKit.h"
#include "VxSynthDriver.h"
#include "VxVoiceBanks.h"

namespace {

constexpr int kRate = 44100;

VxInstrumentRef PackRef(const std::string& aName) {
  VxInstrumentRef ref;
  ref.SetFromPackEntry({{"name", aName}, {"filename", "inst001_1.til"}, {"offset", 0}, {"size", 1}});
  return ref;
}

VxInstrumentRef FileRef(const std::string& aPath, int aBank, int aPreset) {
  VxInstrumentRef ref;
  ref.SetSoundFontPreset("preset", aPath, aBank, aPreset);
  return ref;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogConsoleWriter([this](std::string_view aLine) { mLog.emplace_back(aLine); });
  }
  void TearDown() override { ResetLogSeams(); }
  bool Logged(const std::string& aText) const {
    for (const auto& line : mLog) {
      if (line.find(aText) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(mDir.Path()))
      names.push_back(e.path().filename().string());
    return names;
  }

  VxSoundTempDir mDir;
  std::vector<std::string> mLog;
};

TEST_F(RenderTest, WavHasTheFormatTheLengthAndTheSoundOfTheSong) {
  VxSynthDriver driver;
  const auto sine = SineSoundfont(440);
  ASSERT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  // Four half-second notes: the song lasts 2 s.
  driver.LoadSong(TestSong({{0, 60, 0, 900}, {0, 64, 1000, 900}, {0, 67, 2000, 900}, {0, 72, 3000, 1000}}));
  const std::string path = mDir.File("song.wav");
  ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
  const VxAudioFile wav = ReadAudioFile(path);
  ASSERT_TRUE(wav.mOk);
  EXPECT_EQ(wav.mFormat, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(wav.mChannels, 2);
  EXPECT_EQ(wav.mRate, kRate);
  EXPECT_GE(wav.Seconds(), 2.0);
  EXPECT_LE(wav.Seconds(), 2.0 + VX_SYNTH_RENDER_TAIL_SECONDS + 0.01);
  EXPECT_GT(Rms(wav.Mono(kRate / 10, kRate * 19 / 10)), 0.02);
  EXPECT_TRUE(Logged("Saved " + std::to_string(wav.mFrames) + " samples."));
  // Only the target is left in the folder.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.wav"});
}

// An exported file is as loud as the player plays the same song (within 1 dB), with the player's
// default gain.
TEST_F(RenderTest, TheFileIsAsLoudAsThePlayer) {
  const auto sine = SineSoundfont(440);
  const auto song = TestSong({{0, 69, 0, 2000, 100}});
  VxSynthDriver exporter;
  ASSERT_EQ(exporter.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  exporter.LoadSong(song);
  ASSERT_EQ(exporter.RenderToFile(mDir.File("level.wav"), VxJson::object()), 0);
  const VxAudioFile wav = ReadAudioFile(mDir.File("level.wav"));
  ASSERT_TRUE(wav.mOk);
  const double fileLevel = Rms(wav.Mono(kRate / 5, kRate * 3 / 5));

  VxSynthDriver player;
  ASSERT_EQ(player.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  player.LoadSong(song);
  player.Play();
  std::vector<float> left(64), right(64), mono;
  for (int block = 0; block < kRate * 3 / 5 / 64; ++block) {
    ASSERT_TRUE(player.MixOutput(left.data(), right.data(), 64));
    for (int i = 0; i < 64; ++i) mono.push_back((left[i] + right[i]) / 2);
  }
  const double playerLevel = Rms(std::vector<float>(mono.begin() + kRate / 5, mono.end()));
  ASSERT_GT(playerLevel, 0.01);
  EXPECT_NEAR(20 * std::log10(fileLevel / playerLevel), 0.0, 1.0)
      << "file " << 20 * std::log10(fileLevel) << " dBFS, player " << 20 * std::log10(playerLevel) << " dBFS";
}

TEST_F(RenderTest, NewAudioFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
  VxSynthDriver driver;
  const auto sine = SineSoundfont(440);
  ASSERT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  driver.LoadSong(TestSong({{0, 60, 0, 200}}));
  const auto mode = [](const std::string& aPath) {
    return std::filesystem::status(aPath).permissions() & std::filesystem::perms::all;
  };
  const std::string path = mDir.File("song.wav");
  const mode_t before = ::umask(027);
  const int result = driver.RenderToFile(path, VxJson::object());
  ::umask(before);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(mode(path), std::filesystem::perms(0640));
  std::filesystem::permissions(path, std::filesystem::perms(0604));
  ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
  EXPECT_EQ(mode(path), std::filesystem::perms(0604));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"song.wav"});
}

TEST_F(RenderTest, NotesSoundAtThePitchOfTheirKeyAndInstrument) {
  VxSynthDriver driver;
  const std::string file = mDir.File("sines.sf2");
  WriteFileBytes(file, SineSoundfont({{"Low", 0, 0, 300}, {"High", 0, 1, 400}}));
  const auto pack = SineSoundfont(440);
  // Channel 0: preset 0:1 of the file (400 Hz at key 69); channel 1: the pack (440 Hz at key 69); the
  // drum channel 9: preset 0:0 of the file (300 Hz at key 69).
  ASSERT_EQ(driver.SetChannelInstrument(0, FileRef(file, 0, 1), nullptr), 0);
  ASSERT_EQ(driver.SetChannelInstrument(1, PackRef("Sine"), &pack), 0);
  ASSERT_EQ(driver.SetChannelInstrument(9, FileRef(file, 0, 0), nullptr), 0);
  driver.SetPlayerReverb("Preset 1");
  driver.LoadSong(TestSong({{0, 69, 0, 2000}, {1, 60, 2000, 2000}, {9, 81, 4000, 2000}}));
  const std::string path = mDir.File("pitch.wav");
  ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
  const VxAudioFile wav = ReadAudioFile(path);
  ASSERT_TRUE(wav.mOk);
  struct Window {
    double mFrom;
    double mExpected;
  };
  for (const Window& w : {Window{0.2, 400.0}, Window{1.2, KeyHz(60)}, Window{2.2, 600.0}}) {
    SCOPED_TRACE(w.mExpected);
    const auto from = static_cast<std::int64_t>(w.mFrom * kRate);
    const std::vector<float> mono = wav.Mono(from, from + kRate / 2);
    EXPECT_NEAR(DominantFrequency(mono, kRate, w.mExpected * 0.7, w.mExpected * 1.3), w.mExpected, 1.0);
  }
}

TEST_F(RenderTest, TheFileTypeFollowsTheExtension) {
  struct Case {
    const char* mName;
    int mMajor;
  };
  const Case cases[] = {{"a.wav", SF_FORMAT_WAV},   {"b.flac", SF_FORMAT_FLAC},     {"c.ogg", SF_FORMAT_OGG},
                        {"d.oga", SF_FORMAT_OGG},   {"e.aiff", SF_FORMAT_AIFF},     {"f.aif", SF_FORMAT_AIFF},
                        {"g.au", SF_FORMAT_AU},     {"h.caf", SF_FORMAT_CAF},       {"i.w64", SF_FORMAT_W64},
                        {"j.rf64", SF_FORMAT_RF64}, {"k.WAV", SF_FORMAT_WAV},       {"l.FLAC", SF_FORMAT_FLAC},
                        {"m.xyz", SF_FORMAT_WAV},   {"noextension", SF_FORMAT_WAV}, {"n.voc", SF_FORMAT_VOC}};
  const auto sine = SineSoundfont(440);
  const auto song = TestSong({{0, 69, 0, 500}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    VxSynthDriver driver;
    ASSERT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
    driver.LoadSong(song);
    const std::string path = mDir.File(c.mName);
    ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
    const VxAudioFile file = ReadAudioFile(path);
    ASSERT_TRUE(file.mOk);
    EXPECT_EQ(file.mFormat & SF_FORMAT_TYPEMASK, c.mMajor);
    EXPECT_EQ(file.mChannels, 2);
    EXPECT_NEAR(file.Seconds(), 0.25 + VX_SYNTH_RENDER_TAIL_SECONDS, 0.05);
    EXPECT_GT(Peak(file.Mono(0, kRate / 4)), 0.01);
  }
  EXPECT_TRUE(Logged("Unknown audio file extension of " + mDir.File("m.xyz") + ": writing WAV"));
}

// A song longer than a Creative Voice file's one block holds (about 95 s of stereo 16-bit samples at
// 44.1 kHz) in every type that the export offers: each reads back whole, or the render fails and
// leaves no file (Sound Designer II fails for every song, see AFileThatCannotBeWrittenFailsAndReplacesNothing).
TEST_F(RenderTest, ASongLongerThanNinetyFiveSecondsReadsBackWholeInEveryOfferedType) {
  const auto sine = SineSoundfont(440);
  // A note at the start and one at 100 s: the song lasts 100.5 s.
  const auto song = TestSong({{0, 69, 0, 500}, {0, 69, 200000, 1000}});
  constexpr double kSeconds = 100.5;
  const char* const readable[] = {"wav", "aiff", "aif", "au", "avr", "caf", "flac", "mat", "oga", "paf", "sf", "w64"};
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  for (const char* extension : readable) {
    SCOPED_TRACE(extension);
    driver.LoadSong(song);
    const std::string path = mDir.File(std::string("long.") + extension);
    ASSERT_EQ(driver.RenderToFile(path, VxJson::object()), 0);
    const VxAudioFile file = ReadAudioFile(path);
    ASSERT_TRUE(file.mOk);
    EXPECT_GE(file.Seconds(), kSeconds);
    EXPECT_LE(file.Seconds(), kSeconds + VX_SYNTH_RENDER_TAIL_SECONDS + 0.05);
    EXPECT_GT(Peak(file.Mono(static_cast<std::int64_t>(100.1 * kRate), static_cast<std::int64_t>(100.4 * kRate))), 0.01)
        << "the last note is in the file";
  }
  // A Creative Voice file cannot hold it: refused before the render goes past what it holds.
  driver.LoadSong(song);
  mLog.clear();
  EXPECT_EQ(driver.RenderToFile(mDir.File("long.voc"), VxJson::object()), VX_SYNTH_RENDER_FAILED);
  EXPECT_FALSE(std::filesystem::exists(mDir.File("long.voc")));
  EXPECT_TRUE(Logged("A Creative Voice file holds at most 95 s of the song's sound")) << ::testing::PrintToString(mLog);
  EXPECT_FALSE(Logged("Saved "));
  // 92.5 s and the tail of 2 s: just what it holds.
  driver.LoadSong(TestSong({{0, 69, 0, 500}, {0, 69, 184000, 1000}}));
  ASSERT_EQ(driver.RenderToFile(mDir.File("fits.voc"), VxJson::object()), 0);
  const VxAudioFile fits = ReadAudioFile(mDir.File("fits.voc"));
  ASSERT_TRUE(fits.mOk);
  EXPECT_NEAR(fits.Seconds(), 92.5 + VX_SYNTH_RENDER_TAIL_SECONDS, 0.05);
}

TEST_F(RenderTest, QualityOptionReachesTheEncoder) {
  const auto sine = SineSoundfont(440);
  std::vector<VxTestNote> notes;
  for (std::uint32_t i = 0; i < 8; ++i) notes.push_back({0, 57 + static_cast<int>(i), i * 250, 240});
  const auto song = TestSong(notes);
  auto size = [&](const std::string& aName, const VxJson& aOptions) {
    VxSynthDriver driver;
    EXPECT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
    driver.LoadSong(song);
    const std::string path = mDir.File(aName);
    EXPECT_EQ(driver.RenderToFile(path, aOptions), 0);
    return std::filesystem::file_size(path);
  };
  const auto low = size("low.ogg", {{"quality", 0}});
  const auto fallback = size("default.ogg", VxJson::object());
  const auto half = size("half.ogg", {{"quality", 0.5}});
  const auto text = size("text.ogg", {{"quality", "1"}});
  const auto high = size("high.ogg", {{"quality", 1}});
  const auto junk = size("junk.ogg", {{"quality", "very good"}});
  EXPECT_LT(low, half);
  EXPECT_LT(half, high);
  EXPECT_EQ(fallback, half);
  EXPECT_EQ(text, high);
  EXPECT_EQ(junk, half);
}

TEST_F(RenderTest, AFileThatCannotBeWrittenFailsAndReplacesNothing) {
  const auto sine = SineSoundfont(440);
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  driver.LoadSong(TestSong({{0, 69, 0, 500}}));
  mLog.clear();
  EXPECT_EQ(driver.RenderToFile(mDir.File("missing/folder/song.wav"), VxJson::object()), VX_SYNTH_RENDER_FAILED);
  // A type the renderer cannot write in stereo: the file that was there stays as it was.
  const std::string kept = mDir.File("kept.xi");
  WriteFileBytes(kept, {1, 2, 3});
  EXPECT_EQ(driver.RenderToFile(kept, VxJson::object()), VX_SYNTH_RENDER_FAILED);
  EXPECT_EQ(ReadFileBytes(kept), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(Logged("Saved "));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.xi"});
  // Sound Designer II comes out in two files here (the second one "._" beside it): refused, nothing written.
  const std::string sd2 = mDir.File("kept.sd2");
  WriteFileBytes(sd2, {4, 5});
  EXPECT_EQ(driver.RenderToFile(sd2, VxJson::object()), VX_SYNTH_RENDER_FAILED);
  EXPECT_EQ(ReadFileBytes(sd2), (std::vector<std::uint8_t>{4, 5}));
  std::vector<std::string> entries = FolderEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"kept.sd2", "kept.xi"}));
  // The driver goes on working.
  driver.LoadSong(TestSong({{0, 69, 0, 500}}));
  EXPECT_EQ(driver.RenderToFile(mDir.File("ok.wav"), VxJson::object()), 0);
}

TEST_F(RenderTest, AStoppedRenderLeavesNoFileAndReplacesNothing) {
  const auto sine = SineSoundfont(440);
  VxSynthDriver driver;
  ASSERT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
  const std::string kept = mDir.File("kept.wav");
  WriteFileBytes(kept, {7, 8, 9});

  // Asked to stop before it began: nothing is written.
  driver.LoadSong(TestSong({{0, 69, 0, 500}}));
  std::stop_source before;
  before.request_stop();
  EXPECT_EQ(driver.RenderToFile(kept, VxJson::object(), before.get_token()), VX_SYNTH_RENDER_STOPPED);
  EXPECT_EQ(ReadFileBytes(kept), (std::vector<std::uint8_t>{7, 8, 9}));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.wav"});

  // Asked to stop while it writes a long song: its unfinished temporary file goes too.
  std::vector<VxTestNote> notes;
  notes.reserve(400);
  for (int beat = 0; beat < 400; ++beat)
    notes.push_back({0, 60 + beat % 12, static_cast<std::uint32_t>(beat) * 1000, 900});
  driver.LoadSong(TestSong(notes));
  std::stop_source whileWriting;
  std::thread stopper([&] {
    // Once the temporary file beside the target has grown, the user gives up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      bool growing = false;
      for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
        std::error_code error;
        if (entry.path().filename() != "kept.wav" && std::filesystem::file_size(entry.path(), error) > 100000)
          growing = true;
      }
      if (growing) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    whileWriting.request_stop();
  });
  const int result = driver.RenderToFile(kept, VxJson::object(), whileWriting.get_token());
  stopper.join();
  EXPECT_EQ(result, VX_SYNTH_RENDER_STOPPED);
  EXPECT_EQ(ReadFileBytes(kept), (std::vector<std::uint8_t>{7, 8, 9}));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.wav"});
  EXPECT_TRUE(Logged("was stopped after"));
  // The driver goes on working.
  driver.LoadSong(TestSong({{0, 69, 0, 500}}));
  EXPECT_EQ(driver.RenderToFile(mDir.File("ok.wav"), VxJson::object()), 0);
}

// A small General MIDI song: piano, bass and drums over two bars.
std::vector<std::uint8_t> GmSong() {
  std::vector<VxTestNote> notes;
  for (std::uint32_t beat = 0; beat < 8; ++beat) {
    notes.push_back({0, 60 + static_cast<int>(beat % 4) * 2, beat * 1000, 900, 100});
    notes.push_back({1, 36 + static_cast<int>(beat % 2) * 7, beat * 1000, 900, 100});
    notes.push_back({9, beat % 2 ? 38 : 36, beat * 1000, 200, 110});
    notes.push_back({9, 42, beat * 1000 + 500, 200, 90});
  }
  return TestSong(notes);
}

void ExpectGmRender(const std::string& aPath) {
  const VxAudioFile wav = ReadAudioFile(aPath);
  ASSERT_TRUE(wav.mOk);
  EXPECT_EQ(wav.mFormat, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(wav.mChannels, 2);
  EXPECT_EQ(wav.mRate, kRate);
  EXPECT_GE(wav.Seconds(), 4.0);
  EXPECT_LE(wav.Seconds(), 4.0 + VX_SYNTH_RENDER_TAIL_SECONDS + 0.01);
  // Every half second of the song holds sound.
  for (int half = 0; half < 8; ++half) {
    EXPECT_GT(Rms(wav.Mono(half * kRate / 2, (half + 1) * kRate / 2)), 0.005) << "at " << half * 0.5 << " s";
  }
}

TEST_F(RenderTest, GeneralMidiSongWithTheGeneratedInstrumentPacks) {
  // The instrument packs as the library tool builds them (from the small TimGM6mb SoundFont).
  const std::string library = mDir.File("library");
  const std::string command =
      std::string(VX_TVINSTR) + " --sf2 " + VX_TEST_TIMGM + " --out " + library + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  VxVoiceBanks banks;
  banks.SetFolder(library);
  ASSERT_EQ(banks.LoadPacks(), 0);
  auto find = [&](const std::string& aPattern) {
    const VxJson found = banks.ListMatchingInstruments({{"path", VxJson::array({aPattern})}});
    EXPECT_FALSE(found.empty()) << aPattern;
    VxInstrumentRef ref;
    if (!found.empty()) ref.SetFromPackEntry(found[0]);
    return ref;
  };
  VxSynthDriver driver;
  const std::pair<int, VxInstrumentRef> tracks[] = {{0, find("Strings\\Piano\\*")},
                                                    {1, find("Strings\\Guitar\\Electric\\Fingered Bass\\*")},
                                                    {9, find("Percussion\\Kits\\Standard Kit")}};
  for (const auto& [channel, ref] : tracks) {
    const auto bytes = banks.ReadInstrumentSound(ref);
    ASSERT_TRUE(bytes.has_value()) << ref.GetName();
    ASSERT_EQ(driver.SetChannelInstrument(channel, ref, bytes), 0) << ref.GetName();
  }
  driver.LoadSong(GmSong());
  ASSERT_EQ(driver.RenderToFile(mDir.File("packs.wav"), VxJson::object()), 0);
  ExpectGmRender(mDir.File("packs.wav"));
}

TEST_F(RenderTest, GeneralMidiSongWithFluidR3AsTheUsersSoundFont) {
  VxSynthDriver driver;
  const auto start = std::chrono::steady_clock::now();
  // Piano, fingered bass and the standard drum kit; the file is loaded once and shared.
  ASSERT_EQ(driver.SetChannelInstrument(0, FileRef(VX_TEST_FLUIDR3, 0, 0), nullptr), 0);
  ASSERT_EQ(driver.SetChannelInstrument(1, FileRef(VX_TEST_FLUIDR3, 0, 33), nullptr), 0);
  ASSERT_EQ(driver.SetChannelInstrument(9, FileRef(VX_TEST_FLUIDR3, 128, 0), nullptr), 0);
  EXPECT_EQ(driver.CountLoadedSoundfonts(0), 1);
  const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("FluidR3LoadSeconds", std::to_string(loadSeconds));
  driver.LoadSong(GmSong());
  ASSERT_EQ(driver.RenderToFile(mDir.File("fluidr3.wav"), VxJson::object()), 0);
  ExpectGmRender(mDir.File("fluidr3.wav"));
}

// The process runs under the named locale (C library and C++ global locale) while the object lives.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* aName) {
    try {
      std::locale::global(std::locale(aName));
      mActive = true;
    } catch (const std::runtime_error&) {
      mActive = false;
    }
  }
  ~ScopedLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Active() const { return mActive; }

 private:
  bool mActive = false;
};

// The program runs under the user's locale. A Turkish one lower-cases "I" to "I" in the C library (so
// "AIFF" would be no known extension) and a German or Turkish one reads "0.5" as 0.
class RenderUnderLocale : public RenderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RenderUnderLocale, FileTypeAndQualityTextDoNotDependOnTheLocale) {
  const ScopedLocale locale(GetParam());
  if (!locale.Active()) {
    GTEST_SKIP() << "the locale " << GetParam() << " is not installed (Debian package locales-all)";
  }
  bool known = false;
  EXPECT_EQ(VxAudioFileType("song.AIFF", known), "aiff");
  EXPECT_TRUE(known);
  EXPECT_EQ(VxAudioFileType("/tmp/Take.IRCAM", known), "sf");
  EXPECT_TRUE(known);

  const auto sine = SineSoundfont(440);
  std::vector<VxTestNote> notes;
  for (std::uint32_t i = 0; i < 8; ++i) notes.push_back({0, 57 + static_cast<int>(i), i * 250, 240});
  const auto song = TestSong(notes);
  auto render = [&](const std::string& aName, const VxJson& aOptions) {
    VxSynthDriver driver;
    EXPECT_EQ(driver.SetChannelInstrument(0, PackRef("Sine"), &sine), 0);
    driver.LoadSong(song);
    std::string path = mDir.File(aName);
    EXPECT_EQ(driver.RenderToFile(path, aOptions), 0);
    return path;
  };
  const VxAudioFile aiff = ReadAudioFile(render("song.AIFF", VxJson::object()));
  ASSERT_TRUE(aiff.mOk);
  EXPECT_EQ(aiff.mFormat & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
  EXPECT_FALSE(Logged("Unknown audio file extension"));

  const auto text = std::filesystem::file_size(render("text.ogg", {{"quality", "0.5"}}));
  const auto number = std::filesystem::file_size(render("number.ogg", {{"quality", 0.5}}));
  const auto zero = std::filesystem::file_size(render("zero.ogg", {{"quality", 0}}));
  EXPECT_EQ(text, number);
  EXPECT_GT(text, zero);
}

INSTANTIATE_TEST_SUITE_P(Locales, RenderUnderLocale, ::testing::Values("tr_TR.UTF-8", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) {
                           return std::string(aInfo.param).substr(0, 5);
                         });

}  // namespace
