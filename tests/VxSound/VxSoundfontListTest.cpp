// The SoundFont list: information fields, presets and their order, the load status of missing and
// damaged files, the list operations, and Debian's SoundFonts compared with what FluidSynth reads.
#include <gtest/gtest.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>

#include "VxLog.h"
#include "VxSoundTestKit.h"
#include "VxSoundfontList.h"
#include "../VxPersistable/VxLoadCost.h"

namespace {

using PresetKey = std::tuple<int, int, std::string>;  // bank, number, name

// Appends a raw sub-chunk to the INFO list of a SoundFont (sizes of the list and the file follow).
std::vector<std::uint8_t> WithInfoChunk(std::vector<std::uint8_t> aBytes, const char* aId,
                                        const std::vector<std::uint8_t>& aPayload) {
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(aBytes[at] | (aBytes[at + 1] << 8) | (aBytes[at + 2] << 16) |
                                      (static_cast<std::uint32_t>(aBytes[at + 3]) << 24));
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) aBytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // RIFF(8) sfbk(4) LIST(4) size(4) INFO(4): the INFO list's data ends at 20 + its size.
  const std::uint32_t infoSize = le32(16);
  std::vector<std::uint8_t> chunk(aId, aId + 4);
  for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(aPayload.size() >> (8 * i)));
  chunk.insert(chunk.end(), aPayload.begin(), aPayload.end());
  if (chunk.size() % 2) chunk.push_back(0);
  aBytes.insert(aBytes.begin() + 20 + infoSize, chunk.begin(), chunk.end());
  put32(16, infoSize + static_cast<std::uint32_t>(chunk.size()));
  put32(4, le32(4) + static_cast<std::uint32_t>(chunk.size()));
  return aBytes;
}

std::uint32_t ChunkAt(const std::vector<std::uint8_t>& aBytes, const char* aId) {
  return static_cast<std::uint32_t>(std::search(aBytes.begin(), aBytes.end(), aId, aId + 4) - aBytes.begin());
}

// The shape of a SoundFont that its writer compressed: the version aMajor in "ifil", and a sample chunk of
// an odd size (one byte longer) that, like the sdta list around it, has no pad byte after it.
std::vector<std::uint8_t> CompressedShape(std::vector<std::uint8_t> aBytes, std::uint16_t aMajor) {
  auto add32 = [&](std::size_t at, std::uint32_t aDelta) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(aBytes[at + i]) << (8 * i);
    v += aDelta;
    for (int i = 0; i < 4; ++i) aBytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const std::uint32_t ifil = ChunkAt(aBytes, "ifil");
  aBytes[ifil + 8] = static_cast<std::uint8_t>(aMajor);
  aBytes[ifil + 9] = static_cast<std::uint8_t>(aMajor >> 8);
  const std::uint32_t smpl = ChunkAt(aBytes, "smpl");
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= static_cast<std::uint32_t>(aBytes[smpl + 4 + i]) << (8 * i);
  aBytes.insert(aBytes.begin() + smpl + 8 + size, 0x4F);
  add32(smpl + 4, 1);
  add32(ChunkAt(aBytes, "sdta") - 4, 1);  // the size of the LIST that holds "sdta"
  add32(4, 1);                            // RIFF
  return aBytes;
}

std::vector<PresetKey> Keys(const VxSoundfontInfo& aInfo) {
  std::vector<PresetKey> keys;
  for (const VxJson& p : aInfo.GetPresets()) {
    keys.emplace_back(p["bank"].get<int>(), p["number"].get<int>(), p["name"].get<std::string>());
  }
  return keys;
}

// The presets as FluidSynth itself reads them, in the list's order.
std::vector<PresetKey> FluidPresets(const std::string& aPath) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<PresetKey> keys;
  const int id = fluid_synth_sfload(synth, aPath.c_str(), 0);
  if (id >= 0) {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(font);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
      keys.emplace_back(fluid_preset_get_banknum(preset), fluid_preset_get_num(preset), fluid_preset_get_name(preset));
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  std::stable_sort(keys.begin(), keys.end(), [](const PresetKey& a, const PresetKey& b) {
    return std::get<0>(a) * 1000 + std::get<1>(a) < std::get<0>(b) * 1000 + std::get<1>(b);
  });
  return keys;
}

class SoundfontListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogConsoleWriter([this](std::string_view aLine) { mLog.emplace_back(aLine); });
  }
  void TearDown() override { ResetLogSeams(); }
  std::string Write(const std::string& aName, const std::vector<std::uint8_t>& aBytes) {
    std::string path = mDir.File(aName);
    WriteFileBytes(path, aBytes);
    return path;
  }
  bool Logged(const std::string& aText) const {
    return std::any_of(mLog.begin(), mLog.end(),
                       [&](const std::string& l) { return l.find(aText) != std::string::npos; });
  }

  VxSoundTempDir mDir;
  std::vector<std::string> mLog;
};

TEST_F(SoundfontListTest, InformationFieldsCountsAndPresets) {
  VxSf2Data d = SineSoundfontData({{"Bank1", 1, 0, 300},
                                   {"Last", 0, 127, 300},
                                   {"EOP", 0, 5, 300},
                                   {"Drums", 128, 0, 300},
                                   {"First A", 0, 3, 300},
                                   {"First B", 0, 3, 300},
                                   {"Empty", 0, 10, 300}});
  d.mInfoChunk.mBankName = "Test Bank";
  d.mInfoChunk.mComments = "Some comments";
  d.mInfoChunk.mCopyright = "(c) nobody";
  d.mInfoChunk.mCreationDate = "Jan 1. 2025";
  d.mInfoChunk.mDesigners = "A. Designer";
  // "First A": a global zone without an instrument, then two zones of one instrument.
  VxSf2Preset& twice = d.mPresets[4];
  VxSf2Zone global;
  global.mGenerators.push_back({VX_SF2_GEN_KEY_RANGE, 0x7F00});
  VxSf2Zone second = twice.mZones[0];
  twice.mZones.insert(twice.mZones.begin(), global);
  twice.mZones.push_back(second);
  // "Empty": no instrument generator at all.
  d.mPresets[6].mZones.clear();
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(WriteSf2Bytes(d, bytes, error)) << error;
  const auto record = VxSoundfontList::ReadRecord(Write("full.sf2", bytes));
  EXPECT_EQ(record->GetStatus(), VX_SOUNDFONT_OK);
  EXPECT_EQ(record->GetBankName(), "Test Bank");
  EXPECT_EQ(record->GetComments(), "Some comments");
  EXPECT_EQ(record->GetCopyright(), "(c) nobody");
  EXPECT_EQ(record->GetCreationDate(), "Jan 1. 2025");
  EXPECT_EQ(record->GetDesigners(), "A. Designer");
  EXPECT_EQ(record->GetInstrumentCount(), 7);
  EXPECT_EQ(record->GetSampleCount(), 7);
  // Sorted by bank x 1000 + number, equal keys in file order, "EOP" left out.
  const std::vector<PresetKey> expected = {{0, 3, "First A"}, {0, 3, "First B"}, {0, 10, "Empty"},
                                           {0, 127, "Last"},  {1, 0, "Bank1"},   {128, 0, "Drums"}};
  EXPECT_EQ(Keys(*record), expected);
  const VxJson& presets = record->GetPresets();
  EXPECT_EQ(presets[0]["instruments"], VxJson::array({"First A", "First A"}));
  EXPECT_EQ(presets[2]["instruments"], VxJson::array());
  EXPECT_EQ(presets[5]["instruments"], VxJson::array({"Drums"}));
}

TEST_F(SoundfontListTest, AbsentAndEmptyTextsStayEmpty) {
  VxSf2Data d = SineSoundfontData({{"One", 0, 0, 300}});
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(WriteSf2Bytes(d, bytes, error));
  const auto absent = VxSoundfontList::ReadRecord(Write("absent.sf2", bytes));
  EXPECT_EQ(absent->GetStatus(), VX_SOUNDFONT_OK);
  EXPECT_EQ(absent->GetCopyright(), "");
  EXPECT_EQ(absent->GetComments(), "");
  const auto empty = VxSoundfontList::ReadRecord(Write("empty.sf2", WithInfoChunk(bytes, "ICOP", {0, 0})));
  EXPECT_EQ(empty->GetStatus(), VX_SOUNDFONT_OK);
  EXPECT_EQ(empty->GetCopyright(), "");
  const auto odd = VxSoundfontList::ReadRecord(Write("odd.sf2", WithInfoChunk(bytes, "ICMT", {'a', 'b', 'c'})));
  EXPECT_EQ(odd->GetStatus(), VX_SOUNDFONT_OK);
  EXPECT_EQ(odd->GetComments(), "abc");
}

TEST_F(SoundfontListTest, MissingAndDamagedFiles) {
  VxSf2Data d = SineSoundfontData({{"One", 0, 0, 300}, {"Two", 0, 1, 300}});
  std::vector<std::uint8_t> good;
  std::string error;
  ASSERT_TRUE(WriteSf2Bytes(d, good, error));
  auto patched = [&](std::size_t aAt, std::vector<std::uint8_t> aBytes) {
    std::vector<std::uint8_t> b = good;
    std::copy(aBytes.begin(), aBytes.end(), b.begin() + static_cast<std::ptrdiff_t>(aAt));
    return b;
  };
  // The offset of the pdta list's "phdr" chunk, to make its size lie.
  const auto phdr = std::search(good.begin(), good.end(), std::begin("phdr"), std::begin("phdr") + 4) - good.begin();
  VxSf2Data badIndex = d;
  badIndex.mPresets[1].mZones[0].mGenerators[0].mAmount = 1;  // still valid
  std::vector<std::uint8_t> outOfRange;
  ASSERT_TRUE(WriteSf2Bytes(badIndex, outOfRange, error));
  {
    // Instrument index 1 -> 7: no such instrument.
    const auto pgen = std::search(outOfRange.begin(), outOfRange.end(), std::begin("pgen"), std::begin("pgen") + 4) -
                      outOfRange.begin();
    outOfRange[static_cast<std::size_t>(pgen) + 8 + 4 + 2] = 7;
  }
  struct Case {
    const char* mName;
    std::vector<std::uint8_t> mBytes;
  };
  const std::vector<Case> cases = {
      {"empty file", {}},
      {"shorter than a header", std::vector<std::uint8_t>(good.begin(), good.begin() + 11)},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
      {"truncated in the middle",
       std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"last byte missing", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
      {"a WAV file", patched(8, {'W', 'A', 'V', 'E'})},
      {"RIFF size too large", patched(4, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"phdr size lies", patched(static_cast<std::size_t>(phdr) + 4, {0xF0, 0xFF, 0x00, 0x00})},
      {"phdr size not whole records", patched(static_cast<std::size_t>(phdr) + 4, {39, 0, 0, 0})},
      {"instrument index out of range", outOfRange},
      {"text file", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const std::string path = Write("bad.sf2", c.mBytes);
    const auto record = VxSoundfontList::ReadRecord(path);
    EXPECT_EQ(record->GetStatus(), VX_SOUNDFONT_CORRUPT);
    EXPECT_EQ(record->GetPath(), path);
    EXPECT_EQ(record->GetBankName(), "");
    EXPECT_EQ(record->CountPresets(), 0);
    VxSoundfontList list;
    EXPECT_EQ(list.AddFile(path), VX_SOUNDFONT_CORRUPT);
    EXPECT_TRUE(list.GetRecords().empty());
  }
  // A folder and a path to nothing are missing files, with the new record's values.
  for (const std::string& path : {mDir.Path(), mDir.File("nothing.sf2"), std::string()}) {
    SCOPED_TRACE(path);
    const auto record = VxSoundfontList::ReadRecord(path);
    EXPECT_EQ(record->GetStatus(), VX_SOUNDFONT_MISSING);
    EXPECT_EQ(record->GetInstrumentCount(), 0);
    EXPECT_EQ(record->GetSampleCount(), 0);
    EXPECT_EQ(record->CountPresets(), 0);
    VxSoundfontList list;
    EXPECT_EQ(list.AddFile(path), VX_SOUNDFONT_MISSING);
    EXPECT_TRUE(list.GetRecords().empty());
  }
}

TEST_F(SoundfontListTest, CompressedSoundFontsAndLatin1TextsAreRead) {
  VxSf2Data d = SineSoundfontData({{"Two", 1, 2, 400}, {"One", 0, 0, 300}});
  d.mInfoChunk.mBankName = "Kl\u00e4nge";  // UTF-8 stays as it is
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(WriteSf2Bytes(d, bytes, error)) << error;
  // An older editor's copyright: "(c) Yamaha" with the sign as the Latin-1 byte 0xA9.
  bytes = WithInfoChunk(bytes, "ICOP", {0xA9, ' ', 'Y', 'a', 'm', 'a', 'h', 'a', 0});
  for (const std::uint16_t version : {2, 3}) {
    SCOPED_TRACE(version);
    const std::vector<std::uint8_t> shaped = CompressedShape(bytes, version);
    ASSERT_EQ(shaped.size() % 2, 1u) << "the pdta list follows the odd sdta list without a pad byte";
    const auto record = VxSoundfontList::ReadRecord(Write("compressed.sf3", shaped));
    ASSERT_EQ(record->GetStatus(), VX_SOUNDFONT_OK);
    EXPECT_EQ(record->GetBankName(), "Kl\u00e4nge");
    EXPECT_EQ(record->GetCopyright(), "\u00a9 Yamaha");
    EXPECT_EQ(Keys(*record), (std::vector<PresetKey>{{0, 0, "One"}, {1, 2, "Two"}}));
    EXPECT_EQ(record->GetInstrumentCount(), 2);
    VxSoundfontList list;
    EXPECT_EQ(list.AddFile(record->GetPath()), VX_SOUNDFONT_OK);
  }
  // Compressed samples cannot be read as sample points; other versions are no SoundFont of ours.
  const std::vector<std::uint8_t> three = CompressedShape(bytes, 3);
  VxSf2Data samples;
  VxSf2ReadOptions withSamples;
  withSamples.mSampleData = true;
  EXPECT_FALSE(ReadSf2Bytes(three.data(), three.size(), samples, withSamples, error));
  EXPECT_EQ(error, "the samples of a version 3 SoundFont are compressed");
  EXPECT_EQ(VxSoundfontList::ReadRecord(Write("four.sf2", CompressedShape(bytes, 4)))->GetStatus(),
            VX_SOUNDFONT_CORRUPT);
}

TEST_F(SoundfontListTest, AFileThatCannotBeOpenedIsDamaged) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root reads files whatever their permissions";
  }
  const std::string path = Write("locked.sf2", SineSoundfont(300));
  chmod(path.c_str(), 0);
  EXPECT_EQ(VxSoundfontList::ReadRecord(path)->GetStatus(), VX_SOUNDFONT_CORRUPT);
}

TEST_F(SoundfontListTest, DamagedBytesNeverCrashTheReader) {
  std::vector<std::uint8_t> good;
  std::string error;
  ASSERT_TRUE(WriteSf2Bytes(SineSoundfontData({{"One", 0, 0, 300}, {"Two", 1, 2, 400}}), good, error));
  // Drop the sample data, which the reader skips anyway, to keep every damage inside the structure.
  std::mt19937 random(12345);
  const std::string path = mDir.File("fuzz.sf2");
  int read = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> bytes = good;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    }
    if (round % 3 == 0) bytes.resize(random() % bytes.size());
    WriteFileBytes(path, bytes);
    const auto record = VxSoundfontList::ReadRecord(path);
    ASSERT_TRUE(record->GetStatus() == VX_SOUNDFONT_OK || record->GetStatus() == VX_SOUNDFONT_CORRUPT);
    read += record->GetStatus() == VX_SOUNDFONT_OK;
  }
  EXPECT_GT(read, 0);
}

TEST_F(SoundfontListTest, ListOperations) {
  const std::string a = Write("a.sf2", SineSoundfont(300));
  const std::string b = Write("b.sf2", SineSoundfont(400));
  const std::string missing = mDir.File("missing.sf2");
  VxSoundfontList list;
  EXPECT_EQ(list.LoadFiles({}), 0);
  EXPECT_TRUE(list.GetRecords().empty());
  EXPECT_FALSE(Logged("ASSERT failed!"));

  VxSoundfontList fresh;
  EXPECT_EQ(fresh.LoadFiles({a, missing, b}), 0);
  // Missing files stay listed so that the user sees them.
  EXPECT_EQ(fresh.GetPaths(), (std::vector<std::string>{a, missing, b}));
  EXPECT_EQ(fresh.RecordAt(1)->GetStatus(), VX_SOUNDFONT_MISSING);
  // The list handed out is the list itself.
  auto& shared = fresh.GetRecords();
  const std::string c = Write("c.sf2", SineSoundfont(500));
  EXPECT_EQ(fresh.AddFile(c), VX_SOUNDFONT_OK);
  EXPECT_EQ(shared.size(), 4u);
  EXPECT_EQ(shared.back()->GetPath(), c);
  EXPECT_EQ(fresh.FindRecord(c), shared.back());

  // Exact path equality.
  EXPECT_TRUE(fresh.IsListed(a));
  std::string upper = a;
  upper.back() = '2';
  upper[upper.size() - 3] = 'S';
  EXPECT_FALSE(fresh.IsListed(upper));
  std::string doubled = a;
  doubled.insert(doubled.rfind('/'), "/");
  EXPECT_FALSE(fresh.IsListed(doubled));
  EXPECT_EQ(fresh.FindRecord(doubled), nullptr);

  // Index checks.
  mLog.clear();
  EXPECT_EQ(fresh.RecordAt(-1), nullptr);
  EXPECT_TRUE(Logged("77801293"));
  EXPECT_EQ(fresh.RecordAt(4), nullptr);
  fresh.RemoveAt(4);
  EXPECT_TRUE(Logged("99972811"));
  EXPECT_EQ(shared.size(), 4u);
  fresh.RemoveAt(0);
  EXPECT_EQ(fresh.GetPaths(), (std::vector<std::string>{missing, b, c}));

  // A second start-up fill is reported and appends after the records there.
  mLog.clear();
  EXPECT_EQ(fresh.LoadFiles({a}), 0);
  EXPECT_TRUE(Logged("10901098"));
  EXPECT_EQ(fresh.GetPaths(), (std::vector<std::string>{missing, b, c, a}));
}

TEST_F(SoundfontListTest, AHandMadePathListReadsEachFileOnceAndListsEveryPathOnce) {
  if (::access(VX_TEST_TIMGM, R_OK) != 0) GTEST_SKIP() << VX_TEST_TIMGM << " is not installed";
  // A link to a full General MIDI SoundFont in a folder of its own, reached by 300 path texts ("./"
  // repeated) again and again, between repeats of one path and of one missing path: 80,502 paths in
  // all, as a settings file of a few hundred bytes can list them.
  const std::string folder = mDir.File("fonts");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(VX_TEST_TIMGM, (folder + "/gm.sf2").c_str()), 0);
  const std::string small = Write("small.sf2", SineSoundfont(300));
  const std::string missing = mDir.File("missing.sf2");
  std::vector<std::string> paths;
  std::string dots;
  for (int i = 0; paths.size() < 80502; ++i) {
    paths.push_back(folder + "/" + dots + "gm.sf2");
    paths.push_back(small);
    paths.push_back(missing);
    dots = i % 300 == 299 ? "" : dots + "./";
  }
  const VxLoadCost cost = MeasureLoad([&] {
    VxSoundfontList list;
    return list.LoadFiles(paths);
  });
  ASSERT_TRUE(cost.mMeasured);
  std::printf("  %zu paths: %.3f s, %.1f MB\n", paths.size(), cost.mSeconds, cost.mPeakGrowthMb);
  EXPECT_EQ(cost.mResult, 0);
  EXPECT_LT(cost.mSeconds, 1.0);
  EXPECT_LT(cost.mPeakGrowthMb, 100.0);

  VxSoundfontList list;
  ASSERT_EQ(list.LoadFiles(paths), 0);
  const auto& records = list.GetRecords();
  // Every path text once: the 300 to the General MIDI file, the small one and the missing one.
  ASSERT_EQ(records.size(), 302u);
  // Each path once, in the order given; every path to the General MIDI file holds its record.
  EXPECT_EQ(records[0]->GetPath(), paths[0]);
  EXPECT_EQ(records[1]->GetPath(), small);
  EXPECT_EQ(records[2]->GetPath(), missing);
  EXPECT_EQ(records[2]->GetStatus(), VX_SOUNDFONT_MISSING);
  const auto first = records[0];
  ASSERT_EQ(first->GetStatus(), VX_SOUNDFONT_OK);
  for (std::size_t i = 3; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i]->GetPath(), paths[3 * (i - 2)]);
    EXPECT_EQ(records[i]->GetBankName(), first->GetBankName());
    EXPECT_EQ(records[i]->GetInstrumentCount(), first->GetInstrumentCount());
    EXPECT_EQ(records[i]->GetSampleCount(), first->GetSampleCount());
    EXPECT_EQ(records[i]->GetPresets(), first->GetPresets());
  }
  VxSoundfontList alone;
  alone.LoadFiles({folder + "/././gm.sf2"});
  EXPECT_EQ(alone.RecordAt(0)->GetPresets(), first->GetPresets()) << "the copy equals a reading";
}

TEST_F(SoundfontListTest, TimGM6mbAsFluidSynthReadsIt) {
  VxSoundfontList list;
  ASSERT_EQ(list.AddFile(VX_TEST_TIMGM), VX_SOUNDFONT_OK);
  const auto& record = *list.RecordAt(0);
  EXPECT_EQ(record.GetBankName(), "TimGM6mb1.sf2");
  EXPECT_EQ(record.GetCopyright(), "");
  EXPECT_GT(record.GetInstrumentCount(), 100);
  EXPECT_GT(record.GetSampleCount(), 100);
  const auto ours = Keys(record);
  EXPECT_EQ(ours, FluidPresets(VX_TEST_TIMGM));
  EXPECT_EQ(ours.size(), 136u);
  for (const VxJson& preset : record.GetPresets()) {
    EXPECT_FALSE(preset["instruments"].empty()) << preset["name"];
  }
}

TEST_F(SoundfontListTest, FluidR3AsFluidSynthReadsIt) {
  const auto record = VxSoundfontList::ReadRecord(VX_TEST_FLUIDR3);
  ASSERT_EQ(record->GetStatus(), VX_SOUNDFONT_OK);
  EXPECT_EQ(record->GetBankName(), "Fluid R3 GM");
  EXPECT_EQ(record->GetCreationDate(), "Feb 24. 2008");
  EXPECT_EQ(record->GetDesigners(), "Frank Wen");
  EXPECT_EQ(record->GetCopyright(), "Frank Wen 2000-2002, 2008; Toby Smithe 2008");
  EXPECT_EQ(record->GetComments(), "Licensed under the MIT License.");
  EXPECT_EQ(Keys(*record), FluidPresets(VX_TEST_FLUIDR3));
}

}  // namespace
