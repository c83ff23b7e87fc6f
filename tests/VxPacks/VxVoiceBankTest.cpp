// Instrument packs: path-pattern search, sound bytes, loading through the plan, bad files.
#include <gtest/gtest.h>

#include <algorithm>

#include "VxConstants.h"
#include "VxFluidRender.h"
#include "VxPackKit.h"
#include "VxPackTestUtil.h"
#include "VxVoiceBanks.h"

namespace {

VxPackEntry Entry(int aPack) { return VxPackEntry{aPack, {1, 1}, 2}; }

// The SoundFont is named after the last part of the path. Without a backslash rfind gives npos,
// and npos + 1 wraps to 0, so the whole path becomes the name. As the name is part of the bytes,
// two instruments with different last parts have different sounds even at the same pitch.
VxPackInstrument Instrument(const std::string& aPath, uint8_t aKind, double aHz = 440.0) {
  return {aPath, aKind, SineSoundFontBytes(aPath.substr(aPath.rfind('\\') + 1), aHz)};
}

const char* const kHiHats = "Percussion\\Unpitched\\Open Hi-Hat\\";

// An ASSERT in a helper returns from the helper only, so a caller goes on after a failure here and
// fails again when it loads the packs. The order of the instruments matters: tests rely on the
// first and last entry of each pack.
void WriteFixture(const std::string& aFolder) {
  std::string error;
  const std::string hats = kHiHats;
  ASSERT_TRUE(WriteVoicePack(aFolder, 1, "First", 2, 4, 2025,
                             {
                                 Instrument(hats + "Standard Open Hi-Hat", 2, 500),
                                 Instrument(hats + "FM Open Hi-Hat", 2),
                                 Instrument(hats + "FM Open Hi-Hat 2", 2),
                                 Instrument(hats + "FM Open Hi-Hat 3", 2),
                                 Instrument(hats + std::string(VX_PERCUSSION_KEY46_BAND_PRESET), 2),
                                 Instrument("Percussion\\Unpitched\\Tom\\Deep\\Deep Tom", 2),
                                 Instrument("Synth\\Pad\\Warm Pad", 1, 330),
                                 Instrument("Synth\\Pads Extra\\Glass Pad", 1),
                                 Instrument("Effects\\Nature\\Seashore", 3),
                                 Instrument("Internal\\Default", 1),
                             },
                             error))
      << error;
  ASSERT_TRUE(WriteVoicePack(aFolder, 2, "Second", 2, 4, 2025,
                             {
                                 Instrument("Synth\\Pad\\Choir Pad", 1, 220),
                                 Instrument("Percussion\\Unpitched\\Tom\\Melodic Tom", 2),
                                 Instrument("Wind\\Voice", 1),
                             },
                             error))
      << error;
}

// Keeps the order of the search result and reduces each path to its last part, so a test can
// compare order and content at once.
std::vector<std::string> Names(const VxJson& aEntries) {
  std::vector<std::string> names;
  for (const VxJson& e : aEntries) {
    const std::string path = e["name"].get<std::string>();
    names.push_back(path.substr(path.rfind('\\') + 1));
  }
  return names;
}

// Both packs are loaded in plan order, so results from pack 1 come before those from pack 2
// throughout.
class VoiceBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixture(mFolder.Path());
    mBanks.SetFolder(mFolder.Path());
    const VxPackEntry plan[] = {Entry(1), Entry(2)};
    ASSERT_EQ(mBanks.LoadPacks(plan), 0);
    ASSERT_EQ(mBanks.GetPacks().size(), 2u);
  }
  VxTempFolder mFolder;
  VxVoiceBanks mBanks;
};

struct PatternCase {
  // Patterns apply in order, and the last one that fits an instrument decides. A leading minus
  // takes instruments out, so "-Synth\Pad\Warm Pad" has an effect after "Synth\Pad\+" but none
  // before it, and a later plain path can bring back what was excluded.
  const char* criteria;
  std::vector<std::string> expected;
  // Limits the packs searched, not the instruments found: with 1 the drum search still gives all
  // six hits of the first pack. 0 means no limit.
  int64_t packLimit = 0;
};

// "+" at the end takes only instruments directly in that folder, so "Tom\+" leaves out
// "Tom\Deep\Deep Tom". "*" takes every level below. It compares the text before the last backslash
// as a plain prefix, so "Synth\Pad\*" reaches "Synth\Pads Extra\Glass Pad" too. A path without
// either must name an instrument; the folder "Synth\Pad" alone finds nothing.
TEST_F(VoiceBankTest, PatternTable) {
  // Built from the patterns the program itself uses for percussion key 46, so a change to those
  // shows up here.
  VxJson key46 = VxJson::object();
  key46["type"] = VxJson::array({VX_TYPE_DRUM_KIT});
  key46["path"] = VxJson::array();
  for (std::string_view p : VxPercussionCriteriaFor(46)->Paths()) {
    key46["path"].push_back(std::string(p));
  }
  // The fixture writes 10 + 3 instruments and this list has 12: "Internal\Default" does not turn
  // up in any search, not even under its exact path.
  const std::vector<std::string> all = {"Standard Open Hi-Hat",
                                        "FM Open Hi-Hat",
                                        "FM Open Hi-Hat 2",
                                        "FM Open Hi-Hat 3",
                                        std::string(VX_PERCUSSION_KEY46_BAND_PRESET),
                                        "Deep Tom",
                                        "Warm Pad",
                                        "Glass Pad",
                                        "Seashore",
                                        "Choir Pad",
                                        "Melodic Tom",
                                        "Voice"};
  // A type list that is missing or empty allows every type. A path that is missing, empty or not
  // an array finds nothing, so a type alone is no search.
  const PatternCase cases[] = {
      {R"({"path": ["*"]})", all},
      {R"({"path": ["*"], "type": []})", all},
      {R"({"path": ["*"], "type": [3]})", {"Seashore"}},
      {R"({"path": ["*"], "type": [1, 3]})", {"Warm Pad", "Glass Pad", "Seashore", "Choir Pad", "Voice"}},
      {R"({"path": ["Synth\\Pad\\+"]})", {"Warm Pad", "Choir Pad"}},
      {R"({"path": ["Synth\\Pad\\*"]})", {"Warm Pad", "Glass Pad", "Choir Pad"}},
      {R"({"path": ["Synth\\Pad\\Warm Pad"]})", {"Warm Pad"}},
      {R"({"path": ["Synth\\Pad"]})", {}},
      {R"({"path": ["Wind\\Voice"]})", {"Voice"}},
      {R"({"path": ["Wind\\+"]})", {"Voice"}},
      {R"({"path": ["Percussion\\Unpitched\\Tom\\+"]})", {"Melodic Tom"}},
      {R"({"path": ["Percussion\\Unpitched\\Tom\\*"]})", {"Deep Tom", "Melodic Tom"}},
      {R"({"path": ["-Synth\\Pad\\Warm Pad", "Synth\\Pad\\+"]})", {"Warm Pad", "Choir Pad"}},
      {R"({"path": ["Synth\\Pad\\+", "-Synth\\Pad\\Warm Pad"]})", {"Choir Pad"}},
      {R"({"path": ["Synth\\Pad\\+", "-Synth\\*", "Synth\\Pad\\Choir Pad"]})", {"Choir Pad"}},
      {R"({"path": ["-*"]})", {}},
      {R"({"path": ["Internal\\Default"]})", {}},
      {R"({"path": ["Internal\\*", "Internal\\+"]})", {}},
      {R"({"type": [1]})", {}},
      {R"({})", {}},
      {R"({"path": []})", {}},
      {R"({"path": "*"})", {}},
      {R"({"path": ["Synth\\Pad\\+"]})", {"Warm Pad"}, 1},
      {R"({"path": ["*"], "type": [2]})",
       {"Standard Open Hi-Hat", "FM Open Hi-Hat", "FM Open Hi-Hat 2", "FM Open Hi-Hat 3",
        std::string(VX_PERCUSSION_KEY46_BAND_PRESET), "Deep Tom"},
       1},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(Names(mBanks.ListMatchingInstruments(VxJson::parse(c.criteria), c.packLimit)), c.expected) << c.criteria;
  }
  // Of the five open hi-hats in the fixture only the standard one may remain: the key 46 patterns
  // exclude the three FM sounds and the band preset.
  EXPECT_EQ(Names(mBanks.ListMatchingInstruments(key46)), (std::vector<std::string>{"Standard Open Hi-Hat"}));
}

TEST_F(VoiceBankTest, EntriesAndHeader) {
  const VxJson found = mBanks.ListMatchingInstruments(VxJson::parse(R"({"path": ["Synth\\Pad\\Choir Pad"]})"));
  ASSERT_EQ(found.size(), 1u);
  const VxJson& e = found[0];
  std::vector<std::string> keys;
  for (auto it = e.begin(); it != e.end(); ++it) {
    keys.push_back(it.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"filename", "name", "offset", "size", "type"}));
  EXPECT_EQ(e["filename"], "inst002_1.til");
  // Choir Pad is the first sound of pack 2, directly behind the 5 bytes at the head of the data
  // file.
  EXPECT_EQ(e["offset"], 5);
  EXPECT_EQ(e["type"], 1);

  const auto& pack = *mBanks.GetPacks()[0];
  EXPECT_EQ(pack.GetName(), "First");
  EXPECT_EQ(pack.GetVersion(), 1);
  EXPECT_EQ(pack.GetDate(), (std::vector<int>{2, 4, 25}));
  // The count includes "Internal\Default", which searches leave out.
  EXPECT_EQ(pack.CountInstruments(), 10);
  EXPECT_EQ(pack.GetDataFilename(), "inst001_1.til");
  // The first instrument is the first one written; entries are not sorted by path.
  const auto first = pack.GetFirstInstrument();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetName(), std::string(kHiHats) + "Standard Open Hi-Hat");
  EXPECT_EQ(first->GetSourceKind(), VX_INSTRUMENT_SOURCE_PACK);
}

TEST(VoicePackWriter, StoresEqualSoundsOnce) {
  VxTempFolder folder;
  const std::vector<uint8_t> sound = SineSoundFontBytes("Same");
  std::string error;
  // The first and third instrument share the same bytes under different paths. The second differs
  // from them only in the name inside the SoundFont, which is enough to be stored separately.
  ASSERT_TRUE(WriteVoicePack(folder.Path(), 1, "Dup", 1, 1, 2025,
                             {{"A\\One", 1, sound}, {"A\\Two", 1, SineSoundFontBytes("Other")}, {"A\\Three", 1, sound}},
                             error));
  VxVoiceBankFile pack(folder.Path(), 1, 1, 1);
  ASSERT_EQ(pack.Load(), 0);
  const auto& entries = pack.GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mOffset, entries[2].mOffset);
  EXPECT_EQ(entries[0].mSize, entries[2].mSize);
  EXPECT_NE(entries[0].mOffset, entries[1].mOffset);
  // Two sounds behind the 5-byte head; the third entry adds nothing to the file.
  EXPECT_EQ(std::filesystem::file_size(folder.File("inst001_1.til")), 5 + entries[0].mSize + entries[1].mSize);
  // An instrument without sound bytes and one without a path are both refused.
  EXPECT_FALSE(WriteVoicePack(folder.Path(), 2, "Bad", 1, 1, 2025, {{"A\\Empty", 1, {}}}, error));
  EXPECT_FALSE(WriteVoicePack(folder.Path(), 2, "Bad", 1, 1, 2025, {{"", 1, sound}}, error));
}

TEST_F(VoiceBankTest, SoundBytesPlay) {
  const VxJson found = mBanks.ListMatchingInstruments(VxJson::parse(R"({"path": ["Synth\\Pad\\+"]})"));
  ASSERT_EQ(found.size(), 2u);
  for (const VxJson& entry : found) {
    VxInstrumentRef ref;
    // The reference is made from the search entry alone, as its file name, offset and size are
    // enough to find the sound.
    ref.SetFromPackEntry(entry);
    EXPECT_EQ(mBanks.CheckInstrumentPresent(ref), 0);
    const auto bytes = mBanks.ReadInstrumentSound(ref);
    ASSERT_TRUE(bytes.has_value());
    // The checks below read the first 12 bytes, so the length has to be known first.
    ASSERT_GT(bytes->size(), 12u);
    // The sounds are stored scrambled, so a readable RIFF head shows that reading undid it.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes->begin() + 8, bytes->begin() + 12), "sfbk");
    EXPECT_GT(RenderPeak(*bytes), 0.01) << entry["name"];
  }
}

TEST_F(VoiceBankTest, UnknownInstruments) {
  VxJson entry = mBanks.ListMatchingInstruments(VxJson::parse(R"({"path": ["Synth\\Pad\\Warm Pad"]})"))[0];
  // Another name in the same file: the reference's offset and size still find the sound.
  VxJson renamed = entry;
  renamed["name"] = "Synth\\Pad\\Renamed";
  VxInstrumentRef ref;
  ref.SetFromPackEntry(renamed);
  EXPECT_TRUE(mBanks.ReadInstrumentSound(ref).has_value());
  // The presence check also wants the name to match, so it fails on a reference whose sound can
  // still be read.
  EXPECT_EQ(mBanks.CheckInstrumentPresent(ref), 95776431);
  // Now neither the name nor the offset belongs to an entry, and the sound cannot be found either
  // way.
  renamed["offset"] = 7;
  ref.SetFromPackEntry(renamed);
  EXPECT_FALSE(mBanks.ReadInstrumentSound(ref).has_value());
  // A file that no loaded pack has.
  VxJson other = entry;
  other["filename"] = "inst044_1.til";
  ref.SetFromPackEntry(other);
  EXPECT_FALSE(mBanks.ReadInstrumentSound(ref).has_value());
  EXPECT_EQ(mBanks.CheckInstrumentPresent(ref), 95776431);
}

// Damaged contents lead to the next pack, while a missing file ends the loading with an error
// code. Damage to the data file counts for a pack just as damage to its index does.
TEST(VoiceBanks, LoadingStopsAtAMissingFileAndSkipsBadHeaders) {
  VxTempFolder folder;
  WriteFixture(folder.Path());
  std::string error;
  ASSERT_TRUE(WriteVoicePack(folder.Path(), 3, "Third", 1, 1, 2025, {Instrument("Wind\\Flute\\Flute", 1)}, error));
  VxVoiceBanks banks;
  banks.SetFolder(folder.Path());

  std::vector<uint8_t> index = ReadBytes(folder.File("inst001_1.tid"));
  std::vector<uint8_t> data = ReadBytes(folder.File("inst002_1.til"));
  index[4] = 2;   // pack 1: unknown index version
  data[0] = 'Y';  // pack 2: damaged data file id
  WriteBytes(folder.File("inst001_1.tid"), index);
  WriteBytes(folder.File("inst002_1.til"), data);
  const VxPackEntry plan[] = {Entry(1), Entry(2), Entry(3)};
  EXPECT_EQ(banks.LoadPacks(plan), 0);
  ASSERT_EQ(banks.GetPacks().size(), 1u);
  EXPECT_EQ(banks.GetPacks()[0]->GetName(), "Third");

  // Packs 1 and 2 are still damaged and passed over, so the walk gets as far as pack 3 and stops
  // at its missing data file.
  std::filesystem::remove(folder.File("inst003_1.til"));
  EXPECT_EQ(banks.LoadPacks(plan), 74520915);
  const VxPackEntry missingIndex[] = {Entry(4)};
  // A missing index gives the same code as a missing data file.
  EXPECT_EQ(banks.LoadPacks(missingIndex), 74520915);
}

TEST(VoiceBanks, EntriesOutsideTheDataFileAreLeftOut) {
  VxTempFolder folder;
  WriteFixture(folder.Path());
  // Cut the data file of pack 2 inside its last sound: that entry goes, the others stay.
  std::vector<uint8_t> data = ReadBytes(folder.File("inst002_1.til"));
  // One byte is enough: the index still states the full size, so the range of the last entry ends
  // one byte behind the file.
  data.resize(data.size() - 1);
  WriteBytes(folder.File("inst002_1.til"), data);
  VxVoiceBanks banks;
  banks.SetFolder(folder.Path());
  const VxPackEntry plan[] = {Entry(2)};
  ASSERT_EQ(banks.LoadPacks(plan), 0);
  EXPECT_EQ(Names(banks.ListMatchingInstruments(VxJson::parse(R"({"path": ["*"]})"))),
            (std::vector<std::string>{"Choir Pad", "Melodic Tom"}));
}

TEST(VoiceBanks, DamagedSoundsAreNotHandedOut) {
  VxTempFolder folder;
  WriteFixture(folder.Path());
  VxVoiceBanks banks;
  banks.SetFolder(folder.Path());
  const VxPackEntry plan[] = {Entry(2)};
  ASSERT_EQ(banks.LoadPacks(plan), 0);
  const VxJson entry = banks.ListMatchingInstruments(VxJson::parse(R"({"path": ["Synth\\Pad\\Choir Pad"]})"))[0];
  VxInstrumentRef ref;
  ref.SetFromPackEntry(entry);
  // The sound reads well before the damage, so the later refusal is due to the changed byte alone.
  // The bank stays loaded, which shows that the check happens on each read.
  ASSERT_TRUE(banks.ReadInstrumentSound(ref).has_value());
  // Damage the scrambled bytes of its RIFF size.
  std::vector<uint8_t> data = ReadBytes(folder.File("inst002_1.til"));
  // The sound starts at byte 5 of the file and its RIFF size is in its bytes 4 to 7, so 5 + 5 is
  // the second size byte. Scrambling is an exclusive or, so flipping a stored bit flips the same
  // plain bit, and the size is off by 0x4000 = 16384.
  data[5 + 5] ^= 0x40;
  WriteBytes(folder.File("inst002_1.til"), data);
  EXPECT_FALSE(banks.ReadInstrumentSound(ref).has_value());
}

TEST(VoiceBankFile, EveryCutOfTheIndexIsRefused) {
  VxTempFolder folder;
  WriteFixture(folder.Path());
  const std::vector<uint8_t> index = ReadBytes(folder.File("inst002_1.tid"));
  // The size of the data file is passed in, so entries can be checked against it without opening
  // the file.
  const uint64_t dataSize = std::filesystem::file_size(folder.File("inst002_1.til"));
  VxVoiceBankFile pack(folder.Path(), 2, 1, 1);
  std::string error;
  // The whole index has to load first, otherwise the refusals below would prove nothing.
  ASSERT_TRUE(pack.LoadBytes(index.data(), index.size(), dataSize, error)) << error;
  for (std::size_t size = 0; size < index.size(); ++size) {
    EXPECT_FALSE(pack.LoadBytes(index.data(), size, dataSize, error)) << size;
  }
  std::vector<uint8_t> huge = index;
  // More entries than the remaining bytes can hold must be refused, not read past the end.
  huge[40] = 0x10;  // entry count
  EXPECT_FALSE(pack.LoadBytes(huge.data(), huge.size(), dataSize, error));
}

TEST(PackScramble, IsItsOwnInverseAndDependsOnPositionOnly) {
  std::vector<uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(i * 7);
  }
  std::vector<uint8_t> scrambled = bytes;
  ScramblePackBytes(scrambled.data(), scrambled.size());
  EXPECT_NE(scrambled, bytes);
  // Scrambling zeros leaves the bare key, as x ^ 0 = x. If the key depended on the data and not on
  // the position alone, the comparison below would fail.
  std::vector<uint8_t> zeros(1000, 0);
  ScramblePackBytes(zeros.data(), zeros.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(scrambled[i], bytes[i] ^ zeros[i]);
  }
  EXPECT_EQ(zeros[0], VX_PACK_SCRAMBLE_START);
  // The same call scrambles and restores, because a ^ k ^ k = a.
  ScramblePackBytes(scrambled.data(), scrambled.size());
  EXPECT_EQ(scrambled, bytes);
}

// The running key of the pack scramble, one byte at a time, as the format describes it.
std::vector<uint8_t> UnscrambledByteByByte(const uint8_t* aData, std::size_t aSize) {
  std::vector<uint8_t> out(aData, aData + aSize);
  // An int, not a byte, so that the sum can pass the limit and be compared before the wrap is
  // taken off.
  int key = VX_PACK_SCRAMBLE_START;
  for (uint8_t& b : out) {
    b = static_cast<uint8_t>(b ^ key);
    key += VX_PACK_SCRAMBLE_STEP;
    if (key > VX_PACK_SCRAMBLE_LIMIT) key -= VX_PACK_SCRAMBLE_WRAP;
  }
  return out;
}

TEST(PackScramble, AWordAtATimeEqualsTheRunningKeyByteByByte) {
  // Lengths around a word and around the key's cycle of 8 x 227 bytes; starts off a word boundary.
  const std::size_t sizes[] = {0, 1, 7, 8, 9, 227, 1815, 1816, 1817, 3640, 10007};
  // With start 3 the data begin off a word boundary. The key still begins anew at the pointer
  // passed in, not at the start of the buffer.
  for (std::size_t start : {0, 3}) {
    // The full cycle is 8 x 227 = 1816 bytes, so 1815 and 1817 fall just short of it and just past
    // it, and 3640 is two cycles and one more word.
    for (std::size_t size : sizes) {
      SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(size));
      std::vector<uint8_t> buffer(start + size);
      for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 131 + 17);
      // Taken before the next call, which changes the buffer in place.
      const std::vector<uint8_t> expected = UnscrambledByteByByte(buffer.data() + start, size);
      ScramblePackBytes(buffer.data() + start, size);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin() + static_cast<std::ptrdiff_t>(start)));
    }
  }
}

// Every sound of a pack reads as the bytes the running key gives on the data file, through either
// reader; a buffer reused for a smaller sound holds exactly that sound.
TEST_F(VoiceBankTest, SoundsReadAsTheDataFileUnscrambledByteByByte) {
  const std::vector<uint8_t> file = ReadBytes(mFolder.File("inst001_1.til"));
  const VxVoiceBankFile& pack = *mBanks.GetPacks()[0];
  // A copy, because the sorting below must not change the order inside the pack.
  std::vector<VxVoiceBankEntry> entries = pack.GetEntries();
  ASSERT_GE(entries.size(), 3u);
  // Largest first, so that the reused buffer shrinks.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.mSize > b.mSize; });
  // Kept outside the loop so that one buffer serves all sounds. If it held on to its old length, a
  // smaller sound would be followed by the rest of a larger one.
  VxSoundBuffer buffer;
  for (const VxVoiceBankEntry& entry : entries) {
    SCOPED_TRACE(entry.mPath);
    // Checked before the pointer into the file is formed, as the expected bytes are read straight
    // from it.
    ASSERT_LE(entry.mOffset + entry.mSize, file.size());
    const std::vector<uint8_t> expected = UnscrambledByteByByte(file.data() + entry.mOffset, entry.mSize);
    std::string error;
    // This reader returns a new vector, the next one fills the given buffer; both must give the
    // same bytes.
    const auto whole = pack.ReadSoundData(entry, error);
    ASSERT_TRUE(whole.has_value()) << error;
    EXPECT_EQ(*whole, expected);
    ASSERT_TRUE(pack.ReadSoundInto(entry, buffer, error)) << error;
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), expected);
    VxInstrumentRef ref;
    // Goes through the JSON form a search returns, so the third way tests finding the pack and
    // entry as well as reading it.
    ref.SetFromPackEntry(pack.EntryToJson(entry));
    VxSoundBuffer throughBanks;
    ASSERT_TRUE(mBanks.ReadInstrumentSoundInto(ref, throughBanks));
    EXPECT_EQ(std::vector<uint8_t>(throughBanks.begin(), throughBanks.end()), expected);
  }
}

}  // namespace
