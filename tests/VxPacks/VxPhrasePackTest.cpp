// Phrase packs: search criteria, descriptors, header fields, loading through the plan, bad files.
#include <gtest/gtest.h>

#include <algorithm>

#include "VxPackKit.h"
#include "VxPackTestUtil.h"
#include "VxPhrasePacks.h"

namespace {

// Notes of equal length and step, cycling over the given pitches.
std::vector<VxPackNote> Notes(int aCount, uint32_t aStep, uint32_t aLength, std::vector<uint8_t> aPitches) {
  std::vector<VxPackNote> notes;
  notes.reserve(aCount);
  for (int i = 0; i < aCount; ++i) {
    // Note i starts at i x aStep: with a step of 4000 the eighth note starts at 28000. The pitches
    // repeat from the front when they run out, so aPitches must hold at least one. Every note has
    // velocity 90.
    notes.push_back(
        {static_cast<uint32_t>(i) * aStep, aLength, aPitches[static_cast<std::size_t>(i) % aPitches.size()], 90});
  }
  return notes;
}

// The first three parameters have the same type, so swapped lists still compile; the order is
// genres, sound kinds, part types.
VxPackPhrase Phrase(std::vector<uint8_t> aGenres, std::vector<uint8_t> aKinds, std::vector<uint8_t> aParts,
                    uint8_t aMeasures, uint16_t aTempo, std::vector<VxPackNote> aNotes) {
  VxPackPhrase p;
  p.genres = std::move(aGenres);
  p.soundKinds = std::move(aKinds);
  p.partTypes = std::move(aParts);
  p.measures = aMeasures;
  p.tempo = aTempo;
  p.notes = std::move(aNotes);
  return p;
}

// The five phrases of the fixture pack (genres / sound kinds / part types, measures, tempo, notes):
//  0 melody  36 / 15 / 5      4 measures 120 bpm  60..72  16 notes  density 10   average 5
//  1 bass    36, 23 / 3 / 2   8 measures 128 bpm  36..48   8 notes  density 2.5  average 20
//  2 drums   17 / 9 / 0       2 measures 125 bpm  36..42  16 notes  density 20   average 1
//  3 pad     63, 62 / 17 / 4  8 measures 100 bpm  60..72   4 notes  density 1.25 average 80
//  4 single  0 / - / -        1 measure   90 bpm  50       1 note   density 2.5  average 10
std::vector<VxPackPhrase> FixturePhrases() {
  // The six pitches span 60 to 72. In the table above each density equals 2.5 x notes / measures,
  // here 2.5 x 16 / 4 = 10, and each average equals the note length / 100, here 500 / 100 = 5. A
  // change to a phrase therefore changes the expected results of the search table as well.
  std::vector<VxPackNote> melody = Notes(16, 1000, 500, {60, 64, 67, 72, 62, 65});
  std::reverse(melody.begin(), melody.end());  // the writer sorts by tick
  return {
      Phrase({36}, {15}, {5}, 4, 120, melody),
      Phrase({36, 23}, {3}, {2}, 8, 128, Notes(8, 4000, 2000, {36, 43, 48, 41})),
      Phrase({17}, {9}, {0}, 2, 125, Notes(16, 500, 100, {36, 42, 38, 42})),
      Phrase({63, 62}, {17}, {4}, 8, 100, Notes(4, 8000, 8000, {60, 64, 67, 72})),
      Phrase({0}, {}, {}, 1, 90, Notes(1, 0, 1000, {50})),
  };
}

VxPackEntry Entry(int aPack) { return VxPackEntry{aPack, {1, 1}, 2}; }

// Each test gets its own folder with the five fixture phrases written as pack 1 and loaded through
// a plan, so a test may change the files without disturbing another.
class PhrasePackTest : public ::testing::Test {
 protected:
  // The pack has to be on disk before LoadPacks looks for it. A failed ASSERT here ends the
  // set-up, and GoogleTest then skips the test body, so no test runs with an empty mPack.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WritePhrasePack(mFolder.Path(), 1, "Test pack", 17, 3, 2025, FixturePhrases(), error)) << error;
    mPacks.SetFolder(mFolder.Path());
    const VxPackEntry plan[] = {Entry(1)};
    ASSERT_EQ(mPacks.LoadPacks(plan), 0);
    ASSERT_EQ(mPacks.GetPackCount(), 1);
    mPack = mPacks.GetPack(0);
  }

  // Members are destroyed in reverse order, so the packs go before the folder they were loaded
  // from.
  VxTempFolder mFolder;
  VxPhrasePacks mPacks;
  std::shared_ptr<VxPhrasePackFile> mPack;
};

struct SearchCase {
  // For list criteria such as genre, one shared value is enough; several criteria must all hold.
  // Unknown names and empty lists do not restrict the search. A list with only unusable values
  // does: -1, 300, "36" and 36.0 match no phrase, not even those of genre 36.
  const char* criteria;
  // Record indices in ascending order, not genre or pack numbers.
  std::vector<int> expected;
};

// Two-number criteria are ranges with both ends included, so tempo 120 to 128 takes in phrases at
// exactly 120 and 128. A range that is not an array of two numbers is ignored: [120], "fast" and
// [1, 2, 3] all leave the five records matching.
TEST_F(PhrasePackTest, SearchTable) {
  // note_range wants all notes of the phrase inside the range, while note_includes wants the range
  // inside the phrase's own: 42 to 48 fits the bass (36..48) but not the drums (36..42). note_span
  // is highest - lowest + 1, so 60..72 gives 13 and a single pitch gives 1.
  const SearchCase cases[] = {
      {R"({})", {0, 1, 2, 3, 4}},
      {R"({"unknown": [1], "genres": [99]})", {0, 1, 2, 3, 4}},
      {R"({"genre": [36]})", {0, 1}},
      {R"({"genre": [23, 17]})", {1, 2}},
      {R"({"genre": []})", {0, 1, 2, 3, 4}},
      {R"({"genre": [99]})", {}},
      {R"({"genre": [-1, 300, "36", 36.0]})", {}},
      {R"({"instrument": [3]})", {1}},
      {R"({"instrument": []})", {0, 1, 2, 3, 4}},
      {R"({"structure": [4, 2]})", {1, 3}},
      {R"({"measures": [8]})", {1, 3}},
      {R"({"measures": [2, 4]})", {0, 2}},
      {R"({"tempo": [120, 128]})", {0, 1, 2}},
      {R"({"tempo": [121, 127]})", {2}},
      {R"({"note_count": [8, 16]})", {0, 1, 2}},
      {R"({"note_count": [0, 0]})", {}},
      {R"({"note_density": [10, 20]})", {0, 2}},
      {R"({"note_density": [2.5, 2.5]})", {1, 4}},
      {R"({"note_avg_len": [1, 5]})", {0, 2}},
      {R"({"note_avg_len": [60, 200]})", {3}},
      {R"({"note_range": [36, 48]})", {1, 2}},
      {R"({"note_range": [60, 72]})", {0, 3}},
      {R"({"note_range": [61, 72]})", {}},
      {R"({"note_includes": [36, 36]})", {1, 2}},
      {R"({"note_includes": [42, 48]})", {1}},
      {R"({"note_includes": [50, 50]})", {4}},
      {R"({"note_span": [1, 1]})", {4}},
      {R"({"note_span": [13, 13]})", {0, 1, 3}},
      {R"({"note_span": [7, 7]})", {2}},
      {R"({"tempo": [120]})", {0, 1, 2, 3, 4}},
      {R"({"tempo": "fast", "note_span": [1, 2, 3]})", {0, 1, 2, 3, 4}},
      {R"({"genre": [36], "measures": [4, 8], "note_avg_len": [2, 20]})", {0, 1}},
      {R"({"genre": [36], "instrument": [3], "tempo": [100, 127]})", {}},
      {R"({"genre": [17], "instrument": [9], "note_includes": [36, 36], "measures": [2, 4, 8]})", {2}},
  };
  for (const SearchCase& c : cases) {
    const VxJson criteria = VxJson::parse(c.criteria);
    EXPECT_EQ(mPack->ListMatches(criteria), c.expected) << c.criteria;
    // The count is of packs, not records. With one pack loaded it is 1 however many records match,
    // and 0 when none does.
    const int64_t expectedPacks = c.expected.empty() ? 0 : 1;
    EXPECT_EQ(mPacks.CountPacksWithMatch(criteria), expectedPacks) << c.criteria;
  }
}

TEST_F(PhrasePackTest, HeaderAndDescriptors) {
  EXPECT_EQ(mPack->GetName(), "Test pack");
  EXPECT_EQ(mPack->GetVersion(), 1);
  // The year 2025 comes back as its last two digits.
  EXPECT_EQ(mPack->GetDate(), (std::vector<int>{17, 3, 25}));
  EXPECT_EQ(mPack->CountRecords(), 5);
  EXPECT_EQ(mPack->GetDataFilename(), "frag001_1.tfl");
  const auto& counts = mPack->GetGenreCounts();
  // The counts are indexed by genre number. Genre 36 stands in records 0 and 1, which gives 2.
  EXPECT_EQ(counts[36], 2);
  EXPECT_EQ(counts[23], 1);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[99], 0);

  // The header takes 556 bytes and the first descriptor follows at once. Index 5 is one past the
  // last record.
  EXPECT_EQ(mPack->GetDescriptorPosition(0), 556);
  EXPECT_EQ(mPack->GetDescriptorPosition(5), -1);
  EXPECT_EQ(mPack->GetDescriptorPosition(-1), -1);
  const VxJson d = mPacks.GetDescriptor(0, 1);
  // The offset is 5 bytes at the head of the data file plus the 16 notes of record 0 at 10 bytes
  // each, 5 + 160 = 165; the size is 8 x 10 = 80. Comparing the dumped text also tells 20.0 from
  // 20.
  EXPECT_EQ(d.dump(), VxJson::parse(R"({"offset": 165, "size": 80, "genres": [36, 23], "instruments": [3],
      "structure": [2], "length": 8, "tempo": 128, "range": [36, 48], "count": 8, "density": 2.5,
      "average": 20.0})")
                          .dump());
  EXPECT_EQ(mPacks.GetDescriptor(0, 3)["density"].get<double>(), 1.25);
  EXPECT_TRUE(mPacks.GetDescriptor(0, 5).empty());
  // Byte 557 lies inside the first descriptor, and only the position where a descriptor starts is
  // accepted.
  EXPECT_TRUE(mPack->GetDescriptor(557).empty());
  EXPECT_EQ(mPacks.GetNoteDataLocation(0, 1), (std::pair<int64_t, int64_t>(165, 80)));
  // A record index and a pack index out of range give the same pair.
  EXPECT_EQ(mPacks.GetNoteDataLocation(0, 9), (std::pair<int64_t, int64_t>(-1, -1)));
  EXPECT_EQ(mPacks.GetNoteDataLocation(1, 0), (std::pair<int64_t, int64_t>(-1, -1)));
  EXPECT_EQ(mPacks.GetPack(1), nullptr);
  EXPECT_EQ(mPacks.GetPack(-1), nullptr);

  // The notes come back sorted by tick, with what was written.
  std::vector<VxStoredNote> notes;
  std::string error;
  // Record 0 was handed to the writer in reverse order, so tick 0 in front shows the sorting. The
  // last of 16 notes starts at 15 x 1000.
  ASSERT_TRUE(mPack->ReadPhraseNotes(0, notes, error)) << error;
  ASSERT_EQ(notes.size(), 16u);
  EXPECT_EQ(notes[0].mTick, 0u);
  EXPECT_EQ(notes[0].mPitch, 60);
  EXPECT_EQ(notes[15].mTick, 15000u);
  EXPECT_EQ(notes[15].mLength, 500u);
  EXPECT_EQ(notes[15].mVelocity, 90);
  // Five records end at index 4.
  EXPECT_FALSE(mPack->ReadPhraseNotes(5, notes, error));
}

// The two packs are laid out so that genre 40 reaches 60 + 40 = 100 phrases and genre 41 stops at
// 60 + 39 = 99. The totals run over all loaded packs, and no single pack reaches either number.
TEST(PhrasePacks, GenreListNeedsTheLeastCount) {
  VxTempFolder folder;
  std::vector<VxPackPhrase> first, second;
  for (int i = 0; i < 60; ++i) {
    first.push_back(Phrase({40, 41}, {15}, {0}, 1, 120, Notes(2, 1000, 500, {60, 62})));
  }
  for (int i = 0; i < 40; ++i) {
    second.push_back(Phrase({40}, {15}, {0}, 1, 120, Notes(2, 1000, 500, {60, 62})));
  }
  for (int i = 0; i < 39; ++i) {
    // If both mentions counted, the total for genre 41 would be 60 + 78 = 138.
    second.push_back(Phrase({41, 41}, {15}, {0}, 1, 120, Notes(2, 1000, 500, {60, 62})));
  }
  std::string error;
  ASSERT_TRUE(WritePhrasePack(folder.Path(), 1, "A", 1, 1, 2025, first, error)) << error;
  ASSERT_TRUE(WritePhrasePack(folder.Path(), 2, "B", 1, 1, 2025, second, error)) << error;
  VxPhrasePacks packs;
  // A least count of 0 would let every genre through, so the empty list comes from the state of
  // the manager, not from the counts.
  EXPECT_TRUE(packs.ListGenresWithPhrases(0).empty());  // not loaded yet
  packs.SetFolder(folder.Path());
  const VxPackEntry plan[] = {Entry(1), Entry(2)};
  ASSERT_EQ(packs.LoadPacks(plan), 0);
  EXPECT_EQ(packs.GetGenreTotals()[40], 100);
  EXPECT_EQ(packs.GetGenreTotals()[41], 99);  // a genre listed twice in one phrase counts once
  // The least count is inclusive: 100 phrases satisfy 100, and 99 do not.
  EXPECT_EQ(packs.ListGenresWithPhrases(100), (std::vector<int>{40}));
  EXPECT_EQ(packs.ListGenresWithPhrases(99), (std::vector<int>{40, 41}));
}

// A pack with a damaged directory file is passed over and loading still returns 0, while a pack
// whose file does not exist ends the walk with an error code.
TEST(PhrasePacks, LoadingStopsAtAMissingPackAndSkipsBadOnes) {
  VxTempFolder folder;
  std::string error;
  for (int pack : {1, 2, 3}) {
    ASSERT_TRUE(WritePhrasePack(folder.Path(), pack, "P" + std::to_string(pack), 1, 1, 2025, FixturePhrases(), error));
  }
  // Pack 2 has a damaged id: passed over, so pack 3 takes index 1.
  std::vector<uint8_t> bytes = ReadBytes(folder.File("frag002_1.tfd"));
  bytes[0] = 'X';
  WriteBytes(folder.File("frag002_1.tfd"), bytes);
  VxPhrasePacks packs;
  packs.SetFolder(folder.Path());
  const VxPackEntry plan[] = {Entry(1), Entry(2), Entry(3)};
  ASSERT_EQ(packs.LoadPacks(plan), 0);
  EXPECT_TRUE(packs.IsLoaded());
  ASSERT_EQ(packs.GetPackCount(), 2);
  // An index counts the loaded packs, so it need not follow the pack numbers: index 1 is pack 3
  // here.
  EXPECT_EQ(packs.GetPack(1)->GetName(), "P3");
  // Two phrases of genre 36 in each of the two loaded packs; the pack passed over adds nothing.
  EXPECT_EQ(packs.GetGenreTotals()[36], 4);
  const VxJson bass = VxJson::parse(R"({"genre": [23]})");
  // The outer list has one element for each loaded pack, the inner ones hold record indices within
  // that pack. Genre 23 occurs only in record 1.
  EXPECT_EQ(packs.ListMatchesPerPack(bass), (std::vector<std::vector<int>>{{1}, {1}}));
  EXPECT_EQ(packs.CountPacksWithMatch(VxJson::parse(R"({"genre": [99]})")), 0);

  // A missing pack stops the walk with the load code; the manager then is not loaded.
  const VxPackEntry missing[] = {Entry(1), Entry(4), Entry(3)};
  // The new call drops the two packs loaded before, takes pack 1 and stops at pack 4, so pack 3 is
  // not reached although its file is there. The count below is therefore 1.
  EXPECT_EQ(packs.LoadPacks(missing), 41429783);
  EXPECT_FALSE(packs.IsLoaded());
  EXPECT_EQ(packs.GetPackCount(), 1);
  EXPECT_TRUE(packs.ListGenresWithPhrases(0).empty());

  // The note data file is not needed to load the directory.
  std::filesystem::remove(folder.File("frag001_1.tfl"));
  const VxPackEntry one[] = {Entry(1)};
  EXPECT_EQ(packs.LoadPacks(one), 0);
  std::vector<VxStoredNote> notes;
  EXPECT_FALSE(packs.GetPack(0)->ReadPhraseNotes(0, notes, error));
}

// These tests take the directory file of a good pack as bytes, change a few and hand them to the
// parser, so each refusal can be traced to one change.
class PhrasePackBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WritePhrasePack(mFolder.Path(), 1, "Bytes", 1, 1, 2025, FixturePhrases(), error)) << error;
    mBytes = ReadBytes(mFolder.File("frag001_1.tfd"));
    // The tests below write to positions behind the 556 header bytes, so there must be some.
    ASSERT_GT(mBytes.size(), 556u);
  }
  bool Load(const std::vector<uint8_t>& aBytes, std::string& aError) {
    // A new object for each call keeps a failed load from affecting the next one. The folder can
    // stay empty because the bytes are passed in directly.
    VxPhrasePackFile pack("", 1, 1, 1);
    return pack.LoadBytes(aBytes.data(), aBytes.size(), aError);
  }
  VxTempFolder mFolder;
  std::vector<uint8_t> mBytes;
};

TEST_F(PhrasePackBytesTest, HeaderChecks) {
  std::string error;
  EXPECT_TRUE(Load(mBytes, error)) << error;

  // A header alone is refused for its length: the limit is more than 556 bytes, not at least 556.
  std::vector<uint8_t> header(mBytes.begin(), mBytes.begin() + 556);
  EXPECT_FALSE(Load(header, error));
  EXPECT_EQ(error, "file too short");
  header.push_back(0);  // 557 bytes pass the length test, then fail on their descriptors
  EXPECT_FALSE(Load(header, error));
  // The message has to differ, or the longer input could have failed on the same length test.
  EXPECT_NE(error, "file too short");

  struct Damage {
    std::size_t at;
    uint8_t value;
  };
  // Bytes 0 and 3 belong to the id and byte 4 is the version, where both 0 and 2 are refused.
  // Bytes 552 to 555 hold the record count of 5 with the high byte first, so 0x7F makes it huge,
  // and 6 and 4 miss the real number by one either way.
  for (const Damage& d : {Damage{0, 'X'}, Damage{3, 'd'}, Damage{4, 2}, Damage{4, 0}, Damage{552, 0x7F}, Damage{555, 6},
                          Damage{555, 4}}) {
    std::vector<uint8_t> bytes = mBytes;
    bytes[d.at] = d.value;
    EXPECT_FALSE(Load(bytes, error)) << "byte " << d.at;
  }
  std::vector<uint8_t> longer = mBytes;
  // The last descriptor must end exactly at the end of the file, so one byte too many is an error
  // as well.
  longer.push_back(0);
  EXPECT_FALSE(Load(longer, error));
}

// This includes the empty input and cuts that fall exactly between two descriptors. There the
// remaining descriptors are whole, but fewer than the header's count announces.
TEST_F(PhrasePackBytesTest, EveryCutIsRefused) {
  std::string error;
  for (std::size_t size = 0; size < mBytes.size(); ++size) {
    std::vector<uint8_t> cut(mBytes.begin(), mBytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(Load(cut, error)) << size;
  }
}

TEST_F(PhrasePackBytesTest, ListCountsThatRunPastTheEndAreRefused) {
  // The genre list count of the first descriptor (byte 556 + 8) set beyond the file.
  std::vector<uint8_t> bytes = mBytes;
  // The five descriptors take 144 bytes together, so 255 list entries cannot fit behind this
  // count.
  bytes[564] = 0xFF;
  std::string error;
  EXPECT_FALSE(Load(bytes, error));
}

// A record with impossible numbers does not fail the whole pack. It keeps its index, so the
// records behind it are still found under their own numbers, but searching and reading pass it by.
TEST_F(PhrasePackBytesTest, InconsistentRecordsStayInPlaceButNeverMatch) {
  // Record 0's size no longer equals 10 x its count; record 1's data would start inside the header.
  std::vector<uint8_t> bytes = mBytes;
  // This is the low byte of the size: 16 notes x 10 = 160, or 0xA0, becomes 17.
  bytes[556 + 7] = 0x11;
  // Descriptor 0 takes 8 + 2 + 2 + 2 + 15 = 29 bytes, so the second starts at 585. Each list is a
  // count byte followed by its entries, so another genre in phrase 0 would move this position.
  const std::size_t second = 556 + 8 + 2 + 2 + 2 + 15;  // descriptor 0 has one genre, kind and part
  // The four offset bytes, high byte first, now read 2 instead of 165, which is before the 5 bytes
  // at the head of the data file end.
  bytes[second + 0] = bytes[second + 1] = bytes[second + 2] = 0;
  bytes[second + 3] = 2;
  VxPhrasePackFile pack(mFolder.Path(), 1, 1, 1);
  std::string error;
  ASSERT_TRUE(pack.LoadBytes(bytes.data(), bytes.size(), error)) << error;
  EXPECT_EQ(pack.CountRecords(), 5);
  // An empty criteria object matches every usable record, so the gaps at 0 and 1 come from the
  // damage alone.
  EXPECT_EQ(pack.ListMatches(VxJson::object()), (std::vector<int>{2, 3, 4}));
  std::vector<VxStoredNote> notes;
  EXPECT_FALSE(pack.ReadPhraseNotes(0, notes, error));
}

TEST_F(PhrasePackBytesTest, NoteDataOutsideTheDataFileIsNotRead) {
  VxPhrasePackFile pack(mFolder.Path(), 1, 1, 1);
  // The pack is loaded while the data file is still whole, so the cut below can only be noticed
  // when notes are read.
  ASSERT_EQ(pack.Load(), 0);
  std::vector<uint8_t> data = ReadBytes(mFolder.File("frag001_1.tfl"));
  // Record 4 is one note in the last 10 bytes, 445 to 454, and the file now ends at 450. Record 3
  // ends at 445 and stays readable.
  data.resize(data.size() - 5);  // the last phrase loses half a note
  WriteBytes(mFolder.File("frag001_1.tfl"), data);
  std::vector<VxStoredNote> notes;
  std::string error;
  EXPECT_TRUE(pack.ReadPhraseNotes(3, notes, error)) << error;
  EXPECT_FALSE(pack.ReadPhraseNotes(4, notes, error));
  EXPECT_EQ(error, "note data lie outside the file");
  data[0] = 'X';
  WriteBytes(mFolder.File("frag001_1.tfl"), data);
  // Record 3 could be read a moment ago, so the id of the data file is checked on every read, not
  // once per pack.
  EXPECT_FALSE(pack.ReadPhraseNotes(3, notes, error));
}

// Each call differs from a valid one in a single point, so the refusal must come from that point:
// the pack number, the name length, the month, the empty phrase list, a phrase without notes, a
// velocity above 127 or a measure count of 0.
TEST(PhrasePackWriter, RefusesWhatTheFormatCannotHold) {
  VxTempFolder folder;
  std::string error;
  const auto good = FixturePhrases();
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 0, "x", 1, 1, 2025, good, error));
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 1, std::string(33, 'x'), 1, 1, 2025, good, error));
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 1, "x", 1, 13, 2025, good, error));
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 1, "x", 1, 1, 2025, {}, error));
  auto empty = good;
  empty[2].notes.clear();
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 1, "x", 1, 1, 2025, empty, error));
  auto loud = good;
  loud[0].notes[0].velocity = 128;
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 1, "x", 1, 1, 2025, loud, error));
  auto zero = good;
  zero[1].measures = 0;
  EXPECT_FALSE(WritePhrasePack(folder.Path(), 1, "x", 1, 1, 2025, zero, error));
  // A refused pack leaves no directory file in the folder.
  EXPECT_FALSE(std::filesystem::exists(folder.File("frag001_1.tfd")));
}

}  // namespace
