// SoundFont 2 reader and writer, the one-preset extraction of the pack tool, and the SoundFont
// information record.
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include "VxConstants.h"
#include "VxFluidRender.h"
#include "VxPackTestUtil.h"
#include "VxSf2Extract.h"
#include "VxSoundfontInfo.h"

namespace {

const char* const kTimGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The file is read once, on the first call, and shared by the tests as a constant. If reading
// fails, the failure is recorded in the test that called first, and later callers get the same
// data without a new message.
const VxSf2Data& TimGm() {
  static const VxSf2Data data = [] {
    VxSf2Data d;
    VxSf2ReadOptions options;
    options.mSampleData = true;
    options.mStrict = true;
    std::string error;
    if (!ReadSf2File(kTimGm, d, options, error)) {
      // ADD_FAILURE rather than ASSERT, because an ASSERT returns without a value and this lambda
      // returns one.
      ADD_FAILURE() << error;
    }
    return d;
  }();
  return data;
}

// Number of presets FluidSynth sees in a SoundFont file.
int FluidPresetCount(const std::string& aPath) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = new_fluid_synth(settings);
  // -1 marks a file FluidSynth could not load, as opposed to 0 for a SoundFont without presets.
  int count = -1;
  const int id = fluid_synth_sfload(synth, aPath.c_str(), 0);
  if (id != FLUID_FAILED) {
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, id);
    count = 0;
    fluid_sfont_iteration_start(sfont);
    while (fluid_sfont_iteration_next(sfont)) {
      ++count;
    }
  }
  // The synth uses the settings, so it has to be deleted first. Deleting it also frees the loaded
  // SoundFont.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return count;
}

TEST(Sf2File, WriteThenReadGivesTheSameSoundFont) {
  VxSf2Data d = SineSoundFont("Sine");
  d.mInfoChunk.mComments = "odd";  // odd lengths need the pad byte
  d.mInfoChunk.mCopyright = "Free";
  // The helper makes no modulators, so one is added to have that record type written and read too.
  // Its amount, 960, is checked below.
  d.mInstruments[0].mZones[0].mModulators.push_back({0x0502, 48, 960, 0, 0});
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(WriteSf2Bytes(d, bytes, error)) << error;
  EXPECT_EQ(bytes.size() % 2, 0u);
  VxSf2Data back;
  VxSf2ReadOptions options;
  options.mSampleData = true;
  options.mStrict = true;
  ASSERT_TRUE(ReadSf2Bytes(bytes.data(), bytes.size(), back, options, error)) << error;
  EXPECT_EQ(back.mInfoChunk.mBankName, "Sine");
  EXPECT_EQ(back.mInfoChunk.mComments, "odd");
  EXPECT_EQ(back.mInfoChunk.mCopyright, "Free");
  // The gap of zeros behind the sample is compared as well.
  EXPECT_EQ(back.mSampleData, d.mSampleData);
  ASSERT_EQ(back.mPresets.size(), 1u);
  EXPECT_EQ(back.mPresets[0].mName, "Sine");
  ASSERT_EQ(back.mInstruments.size(), 1u);
  ASSERT_EQ(back.mInstruments[0].mZones.size(), 1u);
  // The sample mode and the sample id, in the one zone the helper makes.
  EXPECT_EQ(back.mInstruments[0].mZones[0].mGenerators.size(), 2u);
  ASSERT_EQ(back.mInstruments[0].mZones[0].mModulators.size(), 1u);
  EXPECT_EQ(back.mInstruments[0].mZones[0].mModulators[0].mAmount, 960);
  ASSERT_EQ(back.mSamples.size(), 1u);
  EXPECT_EQ(back.mSamples[0].mEndLoop, d.mSamples[0].mEndLoop);
  EXPECT_EQ(back.mSamples[0].mOriginalPitch, 69);
  // Written again, the bytes are the same.
  std::vector<uint8_t> again;
  ASSERT_TRUE(WriteSf2Bytes(back, again, error));
  EXPECT_EQ(again, bytes);
  // Key 69 is the sample's own pitch, so FluidSynth plays it untransposed.
  EXPECT_GT(RenderPeak(bytes, 69), 0.001);
}

TEST(Sf2File, ReadsAGeneralMidiSoundFont) {
  const VxSf2Data& d = TimGm();
  EXPECT_FALSE(d.mInfoChunk.mBankName.empty());
  // FluidSynth reads the same file on its own, so an error in this reader cannot hide in both
  // numbers.
  EXPECT_EQ(static_cast<int>(d.mPresets.size()), FluidPresetCount(kTimGm));
  EXPECT_EQ(d.mSampleData.size(), d.mSampleDataPoints);
  // The arguments are bank, then preset. General MIDI drum kits sit in bank 128 here, and a pair
  // that does not exist gives -1.
  EXPECT_GE(FindSf2Preset(d, 0, 0), 0);
  EXPECT_GE(FindSf2Preset(d, 128, 0), 0);
  EXPECT_EQ(FindSf2Preset(d, 3, 0), -1);
  // Without sample data the same presets, and no samples in memory.
  VxSf2Data light;
  std::string error;
  ASSERT_TRUE(ReadSf2File(kTimGm, light, VxSf2ReadOptions{}, error)) << error;
  EXPECT_EQ(light.mPresets.size(), d.mPresets.size());
  EXPECT_TRUE(light.mSampleData.empty());
  // The number of points is known even when the points themselves were not read.
  EXPECT_EQ(light.mSampleDataPoints, d.mSampleDataPoints);
}

TEST(Sf2File, DamagedFilesAreRefused) {
  std::vector<uint8_t> bytes = SineSoundFontBytes("Sine");
  VxSf2Data out;
  std::string error;
  VxSf2ReadOptions strict;
  strict.mStrict = true;
  // Every length short of the full one must fail, from the empty input to a single missing byte.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(ReadSf2Bytes(bytes.data(), size, out, strict, error)) << size;
  }
  // Returns true when the reader refuses the bytes. Each call changes one byte in a new copy, so
  // the damages do not add up.
  auto damaged = [&](std::size_t aAt, uint8_t aValue) {
    std::vector<uint8_t> copy = bytes;
    copy.at(aAt) = aValue;
    VxSf2Data d;
    return !ReadSf2Bytes(copy.data(), copy.size(), d, strict, error);
  };
  EXPECT_TRUE(damaged(0, 'X'));   // RIFF
  EXPECT_TRUE(damaged(8, 'X'));   // sfbk
  // Byte 7 is the high byte of the little-endian RIFF size, so 0x40 claims more than a gigabyte.
  EXPECT_TRUE(damaged(7, 0x40));  // RIFF size
  // The sample's end and the instrument's sample index, found from the end of the file: the terminal
  // sample record is the last 46 bytes, the real one the 46 before it.
  const std::size_t shdr = bytes.size() - 2 * 46;
  // In a sample record the name takes 20 bytes and the start 4, so the end is at 24 to 27. Byte 26
  // is its third byte, and 0x7F there puts the end above 8 million, where the sample has 2205
  // points.
  EXPECT_TRUE(damaged(shdr + 26, 0x7F));  // end far beyond the sample data
  const std::string missing = "/nonexistent/file.sf2";
  EXPECT_FALSE(ReadSf2File(missing, out, strict, error));
  // A path that exists but is a folder must fail as well.
  EXPECT_FALSE(ReadSf2File("/", out, strict, error));
}

TEST(Sf2Extract, OnePresetKeepsOnlyWhatItUses) {
  const VxSf2Data& src = TimGm();
  VxSf2Data piano;
  std::string error;
  ASSERT_TRUE(BuildSinglePresetSf2(src, {FindSf2Preset(src, 0, 0)}, "Piano", piano, error)) << error;
  ASSERT_EQ(piano.mPresets.size(), 1u);
  EXPECT_EQ(piano.mPresets[0].mBank, 0);
  EXPECT_EQ(piano.mPresets[0].mPreset, 0);
  EXPECT_LT(piano.mSamples.size(), src.mSamples.size());
  // The samples the preset does not use are dropped from the data, not just from the sample list.
  EXPECT_LT(piano.mSampleData.size(), src.mSampleData.size() / 4);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(WriteSf2Bytes(piano, bytes, error)) << error;
  VxSf2Data back;
  VxSf2ReadOptions strict;
  strict.mStrict = true;
  ASSERT_TRUE(ReadSf2Bytes(bytes.data(), bytes.size(), back, strict, error)) << error;
  // A low, a middle and a high key, as a preset may use different samples across the keyboard.
  for (int key : {36, 60, 96}) {
    EXPECT_GT(RenderPeak(bytes, key), 0.01) << key;
  }
  // Two presets layered in one.
  VxSf2Data layered;
  ASSERT_TRUE(
      BuildSinglePresetSf2(src, {FindSf2Preset(src, 0, 48), FindSf2Preset(src, 0, 61)}, "Both", layered, error));
  EXPECT_EQ(layered.mPresets.size(), 1u);
  EXPECT_GE(layered.mInstruments.size(), 2u);
  EXPECT_FALSE(BuildSinglePresetSf2(src, {}, "None", layered, error));
  // The list holds indices into mPresets, not preset numbers; an index out of range and an empty
  // list are both refused.
  EXPECT_FALSE(BuildSinglePresetSf2(src, {9999}, "None", layered, error));
}

TEST(Sf2Extract, ADrumKeySoundsAtKeySixtyAsInTheKit) {
  const VxSf2Data& src = TimGm();
  const int kit = FindSf2Preset(src, 128, 0);
  ASSERT_GE(kit, 0);
  VxSf2Data whole;
  std::string error;
  // The kit goes through the same extraction and writer as the single drums, so the peaks compared
  // below differ only in how the drum key was built.
  ASSERT_TRUE(BuildSinglePresetSf2(src, {kit}, "Kit", whole, error)) << error;
  std::vector<uint8_t> kitBytes;
  ASSERT_TRUE(WriteSf2Bytes(whole, kitBytes, error));
  for (int key : {36, 38, 42, 49, 75}) {
    VxSf2Data drum;
    ASSERT_TRUE(BuildDrumKeySf2(src, kit, key, "Drum", drum, error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteSf2Bytes(drum, bytes, error)) << error;
    const double inKit = RenderPeak(kitBytes, key);
    const double atSixty = RenderPeak(bytes, 60);
    ASSERT_GT(inKit, 0.01) << key;
    // The drum is moved from its own key to key 60 without being retuned, so its peak may differ
    // by at most a tenth.
    EXPECT_NEAR(atSixty, inKit, inKit * 0.1) << key;
    EXPECT_GT(RenderPeak(bytes, 30), 0.001) << key;  // every key sounds
  }
  VxSf2Data none;
  // The kit has no sound on key 127, so there is nothing to build.
  EXPECT_FALSE(BuildDrumKeySf2(src, kit, 127, "None", none, error));
}

TEST(SoundfontInfo, FieldsPresetsAndOrder) {
  // The record only stores what it is given: the path need not exist, the status starts as OK, and
  // the other fields are empty or 0.
  VxSoundfontInfo info("/sf/bank.sf2");
  EXPECT_EQ(info.GetPath(), "/sf/bank.sf2");
  EXPECT_EQ(info.GetStatus(), VX_SOUNDFONT_OK);
  EXPECT_EQ(info.GetBankName(), "");
  EXPECT_EQ(info.GetInstrumentCount(), 0);
  EXPECT_EQ(info.CountPresets(), 0);
  info.SetStatus(VX_SOUNDFONT_CORRUPT);
  info.SetBankName("Bank");
  info.SetComments("Comments");
  info.SetCopyright("Copyright");
  info.SetCreationDate("2024");
  info.SetDesigners("Designer");
  info.SetInstrumentCount(7);
  info.SetSampleCount(9);
  EXPECT_EQ(info.GetStatus(), VX_SOUNDFONT_CORRUPT);
  EXPECT_EQ(info.GetBankName(), "Bank");
  EXPECT_EQ(info.GetComments(), "Comments");
  EXPECT_EQ(info.GetCopyright(), "Copyright");
  EXPECT_EQ(info.GetCreationDate(), "2024");
  EXPECT_EQ(info.GetDesigners(), "Designer");
  EXPECT_EQ(info.GetInstrumentCount(), 7);
  EXPECT_EQ(info.GetSampleCount(), 9);

  // Added out of order on purpose: sorting goes by bank, then by number. The two pianos share bank
  // 0 and number 1 and keep the order they were added in, B before A, so names play no part.
  info.AddPreset("Drums", 128, 0, VxJson::array({"Kit"}));
  info.AddPreset("Piano B", 0, 1, VxJson::array({"Grand", "Soft"}));
  info.AddPreset("Piano A", 0, 1, VxJson::array());
  info.AddPreset("Organ", 0, 0, VxJson::array({"Drawbar"}));
  info.SortPresets();
  std::vector<std::string> order;
  for (const VxJson& p : info.GetPresets()) {
    order.push_back(p["name"]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Organ", "Piano B", "Piano A", "Drums"}));
  EXPECT_EQ(info.GetPreset(1)["instruments"], VxJson::array({"Grand", "Soft"}));
  // An index below 0 or past the last preset gives a JSON null instead of failing.
  EXPECT_TRUE(info.GetPreset(4).is_null());
  EXPECT_TRUE(info.GetPreset(-1).is_null());
  const VxJson presets = info.ListPresetSummaries();
  ASSERT_EQ(presets.size(), 4u);
  // A summary leaves out the instruments. The keys keep the order in which they were set, as they
  // are not alphabetical here.
  EXPECT_EQ(presets[3].dump(), R"({"name":"Drums","bank":128,"number":0})");
}

}  // namespace
