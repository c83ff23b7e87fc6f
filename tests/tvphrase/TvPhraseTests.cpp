// The phrase pack builder: reproducible output, harmony and drum-map rules of the generated phrases, and
// the verify report on a small library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "Harmony.h"
#include "LibraryBuilder.h"
#include "LibraryVerify.h"
#include "StyleCatalog.h"
#include "Targets.h"
#include "VxPackKit.h"
#include "VxPhrasePackFile.h"

namespace fs = std::filesystem;

namespace {
// Later tests depend on this being 12: the coverage test counts on 3 and 2 packs lying on either
// side of its thresholds, and two expected report texts contain "pack 12" and "2/12 packs".
constexpr int kSmallPacks = 12;

// Returns an existing, empty folder. The process id in the name keeps test processes running side
// by side apart, and what an earlier process with the same id left behind is removed first. The
// caller removes the folder when done.
fs::path TempFolder(const std::string& aName) {
  fs::path p = fs::temp_directory_path() / ("tvphrase-test-" + std::to_string(::getpid()) + "-" + aName);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a caller comparing two files must first make sure that one of them is
// not empty.
std::string FileBytes(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One phrase with its own copies of the code lists and notes, so that it outlives the pack object
// it was read from. The pack number serves the failure messages.
struct StoredPhrase {
  int mPack;
  VxPhraseRecord mRecord;
  std::vector<uint8_t> mGenres, mSoundKinds;
  std::vector<VxStoredNote> mNotes;
};

// Builds one library of twelve packs for the whole suite and keeps every phrase of it in memory.
// The members are static because GoogleTest makes a new fixture object for each test. The tests
// share the folder and the phrases, so they must only read them; a test that needs a changed
// library works on a copy in a folder of its own.
class SmallLibrary : public ::testing::Test {
 protected:
  // Builds with seed 7 and the default thread setting, then reads each pack back through the pack
  // reader, so the tests judge what was stored and not what the generator held in memory. A failed
  // ASSERT ends only this function.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(StyleCatalog::FromEmbedded(sCatalog, error)) << error;
    sHarmony.Build(sCatalog);
    sFolder = TempFolder("small");
    BuildOptions options;
    options.mFolder = sFolder.string();
    options.mPacks = kSmallPacks;
    options.mSeed = 7;
    BuildSummary summary;
    ASSERT_TRUE(BuildLibrary(options, sCatalog, summary, error)) << error;
    for (int p = 1; p <= kSmallPacks; ++p) {
      VxPhrasePackFile pack(sFolder.string(), p, 1, 1);
      ASSERT_EQ(pack.Load(), 0);
      ASSERT_TRUE(pack.IsUsable());
      for (std::size_t i = 0; i < pack.GetRecords().size(); ++i) {
        StoredPhrase s;
        s.mPack = p;
        s.mRecord = pack.GetRecords()[i];
        auto g = pack.Genres(s.mRecord);
        auto k = pack.SoundKinds(s.mRecord);
        s.mGenres.assign(g.begin(), g.end());
        s.mSoundKinds.assign(k.begin(), k.end());
        // The phrase index counts from 0 within its pack, while pack numbers start at 1.
        ASSERT_TRUE(pack.ReadPhraseNotes(static_cast<int64_t>(i), s.mNotes, error)) << error;
        sPhrases.push_back(std::move(s));
      }
    }
  }
  static void TearDownTestSuite() { fs::remove_all(sFolder); }

  // Sound kind 9 anywhere in the list makes a phrase a drum phrase, even when other kinds stand
  // beside it.
  static bool IsDrum(const StoredPhrase& aPhrase) {
    return std::find(aPhrase.mSoundKinds.begin(), aPhrase.mSoundKinds.end(), 9) != aPhrase.mSoundKinds.end();
  }
  // Rebuilds the facts a filter looks at from the stored record and tries every model of every
  // style that names no genre. One match is enough: such a filter can pick the phrase whatever its
  // genres are, so the phrase has to fit every harmonic family.
  static bool TakenByGenrelessFilter(const StoredPhrase& aPhrase) {
    PhraseFacts facts;
    facts.mMeasures = aPhrase.mRecord.mLength;
    facts.mGenres = aPhrase.mGenres;
    facts.mSoundKinds = aPhrase.mSoundKinds;
    facts.mLowest = aPhrase.mRecord.mLowest;
    facts.mHighest = aPhrase.mRecord.mHighest;
    facts.mCount = aPhrase.mRecord.mCount;
    facts.mDensity = aPhrase.mRecord.mDensity;
    facts.mAverage = aPhrase.mRecord.mAverage;
    for (const StyleInfo& style : sCatalog.mStyles)
      for (const StyleModel& model : style.mModels)
        if (!model.mFilter.HasGenre() && FilterMatches(model.mFilter, facts, -1e-3)) return true;
    return false;
  }
  // Compares pitch classes (pitch modulo 12), so the octave does not matter. One note outside the
  // tonic and the fifth is enough to refuse the phrase.
  static bool IsNeutral(const StoredPhrase& aPhrase) {
    for (const VxStoredNote& n : aPhrase.mNotes)
      if (n.mPitch % 12 != VX_PHRASE_TONIC_PC && n.mPitch % 12 != VX_PHRASE_FIFTH_PC) return false;
    return true;
  }

  static StyleCatalog sCatalog;
  static HarmonyTable sHarmony;
  static fs::path sFolder;
  static std::vector<StoredPhrase> sPhrases;
};

StyleCatalog SmallLibrary::sCatalog;
HarmonyTable SmallLibrary::sHarmony;
fs::path SmallLibrary::sFolder;
std::vector<StoredPhrase> SmallLibrary::sPhrases;
}  // namespace

// The fixture's library was built with seed 7 and the default thread setting; this test builds
// seed 7 again with three threads, then seed 8. The first pair must agree byte for byte in the
// index and data files of each pack, the second pair must differ in all of them.
TEST_F(SmallLibrary, SameSeedGivesTheSameFilesWhateverTheThreadCount) {
  const fs::path again = TempFolder("again");
  const fs::path other = TempFolder("other");
  BuildOptions options;
  options.mPacks = kSmallPacks;
  options.mSeed = 7;
  options.mThreads = 3;
  options.mFolder = again.string();
  BuildSummary summary;
  std::string error;
  ASSERT_TRUE(BuildLibrary(options, sCatalog, summary, error)) << error;
  // Only the seed and the folder change here; the thread count stays at three.
  options.mSeed = 8;
  options.mFolder = other.string();
  ASSERT_TRUE(BuildLibrary(options, sCatalog, summary, error)) << error;
  int differing = 0;
  for (int p = 1; p <= kSmallPacks; ++p)
    for (const std::string& name : {PhrasePackIndexName(p, 1), PhrasePackDataName(p, 1)}) {
      const std::string first = FileBytes(sFolder / name);
      // Two unreadable files would both come back empty and compare as equal, so the file must be
      // shown to have content before the comparison means anything.
      ASSERT_FALSE(first.empty()) << name;
      EXPECT_EQ(first, FileBytes(again / name)) << name;
      // Counts files, not packs: twelve packs of two files each must give 24 differences, so a
      // single index or data file that ignores the seed fails the test.
      differing += first != FileBytes(other / name) ? 1 : 0;
    }
  EXPECT_EQ(differing, 2 * kSmallPacks) << "another seed must give other packs";
  fs::remove_all(again);
  fs::remove_all(other);
}

TEST_F(SmallLibrary, DrumPhrasesUseOnlyTheGeneralMidiPercussionKeys) {
  int drums = 0;
  for (const StoredPhrase& s : sPhrases) {
    if (!IsDrum(s)) continue;
    ++drums;
    // Collects the distinct keys of this phrase; striking the same key many times counts once.
    std::set<int> keys;
    for (const VxStoredNote& n : s.mNotes) {
      // General MIDI assigns percussion sounds to keys 35 to 81, both included.
      EXPECT_GE(n.mPitch, 35) << "pack " << s.mPack;
      EXPECT_LE(n.mPitch, 81) << "pack " << s.mPack;
      EXPECT_LT(n.mLength, 100u) << "drum hits stay short";
      keys.insert(n.mPitch);
    }
    EXPECT_LE(keys.size(), 6u) << "a grouped split would add one track per key";
    // Several keys: acceptable for a grouped percussion track (from key 35, three keys wide).
    if (keys.size() > 1) {
      // The outer keys must lie at least two apart: a phrase on keys 36 and 38 passes, one on 36
      // and 37 does not. Phrases with a single key are exempt.
      EXPECT_GE(s.mRecord.mHighest, s.mRecord.mLowest + 2);
    }
  }
  // More than 720 drum phrases over twelve packs. The lower bound also keeps the test from passing
  // when the loop found nothing to check.
  EXPECT_GT(drums, kSmallPacks * 60);
}

// Each pitched phrase goes through three steps: its notes must lie inside its length, its range
// must suit its slot, and its pitches must be either neutral or those of one harmonic family.
TEST_F(SmallLibrary, PitchedPhrasesUseTheirFamilyScaleAndChordTones) {
  int checked = 0, neutral = 0;
  for (const StoredPhrase& s : sPhrases) {
    if (IsDrum(s)) continue;
    const std::string where = "pack " + std::to_string(s.mPack) + " genre " + std::to_string(s.mGenres.front());
    // The phrase length in ticks. A note must start before this tick and may end exactly on it.
    const int length = s.mRecord.mLength * VX_PHRASE_MEASURE;
    for (const VxStoredNote& n : s.mNotes) {
      EXPECT_LT(n.mTick, static_cast<uint32_t>(length)) << where;
      EXPECT_LE(n.mTick + n.mLength, static_cast<uint32_t>(length)) << where;
    }
    // Bass lines lie in the bass slot range; everything else peaks on the tonic within two octaves,
    // so that the composer's move into a slot range is zero or whole octaves.
    const bool bass = std::find(s.mSoundKinds.begin(), s.mSoundKinds.end(), 3) != s.mSoundKinds.end();
    // Sound kind 3 marks a bass line. Its limits are absolute pitches, while other phrases are
    // bound only by the pitch class of their highest note and by their span.
    if (bass) {
      EXPECT_GE(s.mRecord.mLowest, VX_BASS_LOW) << where;
      EXPECT_LE(s.mRecord.mHighest, VX_BASS_HIGH) << where;
    } else {
      EXPECT_EQ(s.mRecord.mHighest % 12, VX_PHRASE_TONIC_PC) << where;
      EXPECT_LE(s.mRecord.mHighest - s.mRecord.mLowest, VX_PEAK_SPAN) << where;
    }
    // Neutral by design: genre 0, or taken by a filter without a genre (Dubstep and Future Bass bass
    // lines, Future Bass arpeggios, Ambient's nature effects take phrases of any family). Those use the
    // tonic and its fifth only.
    if (s.mGenres.front() == 0 || TakenByGenrelessFilter(s)) {
      EXPECT_TRUE(IsNeutral(s)) << where;
      ++neutral;
      // Has to leave before the family lookup: genre 0 belongs to no family, so the assertion
      // below would fail for a phrase that is correct.
      continue;
    }
    // Any other: one family for all its genres, mode tones only, chord tones on every downbeat.
    const HarmonicFamily* family = sHarmony.FamilyOf(s.mGenres.front());
    ASSERT_NE(family, nullptr) << where;
    // Families are compared by address, so genres of one family must lead to the same object in
    // the table, not to equal copies.
    for (uint8_t g : s.mGenres) EXPECT_EQ(sHarmony.FamilyOf(g), family) << where;
    for (const VxStoredNote& n : s.mNotes) {
      EXPECT_TRUE(family->InMode(n.mPitch)) << where << " pitch " << int(n.mPitch);
      // The tick divided by the measure length gives the measure, counted from 0, and with it the
      // chord to test against: a note at twice the measure length is held to the chord of measure
      // 2. Notes that start elsewhere in a measure need only belong to the mode.
      if (n.mTick % VX_PHRASE_MEASURE == 0) {
        EXPECT_TRUE(family->IsChordTone(n.mPitch, static_cast<int>(n.mTick / VX_PHRASE_MEASURE)))
            << where << " pitch " << int(n.mPitch) << " at " << n.mTick;
      }
    }
    ++checked;
  }
  // More than 600 phrases must have reached the family checks; neutral ones are not counted here.
  EXPECT_GT(checked, kSmallPacks * 50);
  EXPECT_GT(neutral, 0) << "genre 0 and the genre-less filters need neutral phrases";
}

TEST_F(SmallLibrary, GenreZeroIsRareAndGenresWithoutStyleAreUnused) {
  int genreZero = 0;
  for (const StoredPhrase& s : sPhrases)
    for (uint8_t g : s.mGenres) {
      // The genres 71 to 77 may not appear in any phrase's list, not even beside a genre that has
      // a style.
      EXPECT_FALSE(g >= 71 && g <= 77) << "genre " << int(g) << " has no style";
      if (g == 0) {
        ++genreZero;
        EXPECT_TRUE(IsNeutral(s)) << "genre-0 phrases fit every family";
        // Genre 0 stands alone in its list. This also makes the counter, which counts list
        // entries, a count of phrases.
        EXPECT_EQ(s.mGenres.size(), 1u);
      }
    }
  EXPECT_GT(genreZero, 0) << "Industrial's effect filter asks for genre 0";
  EXPECT_LT(genreZero, 100);
}

TEST_F(SmallLibrary, NoPhraseStrikesAPitchAgainWhileItSounds) {
  // Every writer: drums (swung offbeats close to the next step), bass, melodies and arpeggios, chords
  // and pads (voices held over into the next strike), effects (overlapping swells).
  std::set<std::string> roles;
  for (const StoredPhrase& s : sPhrases) {
    // The stored notes are copied field by field into the form that the restrike search takes:
    // tick, length, pitch, velocity.
    PhraseNotes notes;
    for (const VxStoredNote& n : s.mNotes) notes.push_back({n.mTick, n.mLength, n.mPitch, n.mVelocity});
    const auto restrike = FindPitchRestrike(notes);
    // The optional is dereferenced only in the failure message. GoogleTest evaluates the streamed
    // operands only when the expectation fails, and it fails exactly when there is a value.
    EXPECT_FALSE(restrike.has_value()) << "pack " << s.mPack << " genre " << int(s.mGenres.front()) << ": "
                                       << DescribeRestrike(*restrike);
    // Takes only the first sound kind of each phrase. At least six different ones must turn up,
    // which shows that the search ran over more than one sort of phrase.
    if (!s.mSoundKinds.empty()) roles.insert(std::to_string(s.mSoundKinds.front()));
  }
  EXPECT_GT(roles.size(), 5u) << "phrases of many sound kinds were checked";
}

TEST(TvPhraseRestrike, FindsTheFirstNoteStruckWhileItsPitchSounds) {
  struct Case {
    const char* name;
    PhraseNotes notes;
    std::optional<std::pair<uint32_t, uint32_t>> restrike;  // ticks of the earlier and the later note
  };
  // Notes read tick, length, pitch, velocity. The end of a note is exclusive: {0, 1000} ends at
  // tick 1000 and leaves that tick free, while {0, 1250} still sounds there. In the last case the
  // clash lies two notes apart in the list, so comparing neighbours alone would miss it.
  const std::vector<Case> cases = {
      {"a note ends where its pitch starts again", {{0, 1000, 60, 90}, {1000, 1000, 60, 90}}, std::nullopt},
      {"other pitches overlap", {{0, 2000, 60, 90}, {1000, 1000, 64, 90}}, std::nullopt},
      {"held past the next strike", {{0, 1250, 60, 90}, {1000, 1000, 60, 90}}, std::make_pair(0u, 1000u)},
      {"in any order", {{1000, 1000, 60, 90}, {0, 1250, 60, 90}}, std::make_pair(0u, 1000u)},
      {"twice at one tick", {{500, 100, 60, 90}, {500, 100, 60, 90}}, std::make_pair(500u, 500u)},
      {"a long note outlasts notes of another pitch",
       {{0, 4000, 60, 90}, {500, 100, 62, 90}, {1000, 100, 62, 90}, {2000, 100, 60, 90}},
       std::make_pair(0u, 2000u)},
  };
  for (const Case& c : cases) {
    const auto found = FindPitchRestrike(c.notes);
    // An ASSERT and not an EXPECT, because the expected pair is dereferenced below whenever a
    // restrike was found.
    ASSERT_EQ(found.has_value(), c.restrike.has_value()) << c.name;
    if (found) {
      EXPECT_EQ(found->mEarlier.tick, c.restrike->first) << c.name;
      EXPECT_EQ(found->mLater.tick, c.restrike->second) << c.name;
    }
  }
  // The limits of the length fitting end every note before its pitch's next strike.
  const PhraseNotes chord = {{0, 4250, 60, 90}, {0, 4250, 64, 90}, {4000, 4000, 60, 90}, {4000, 4000, 65, 90}};
  std::vector<uint32_t> minimum(chord.size(), 4100), maximum(chord.size(), 4250);
  // Changes both limit lists in place. Pitch 60 is struck at 0 and again at 4000, so the first
  // note's maximum drops from 4250 to 4000 and its minimum from 4100 to 4000. Pitch 64 sounds
  // across the second chord but is not struck again, and the last two notes have no later strike,
  // so their limits stay.
  LimitToRestrike(chord, minimum, maximum);
  EXPECT_EQ(maximum, (std::vector<uint32_t>{4000, 4250, 4250, 4250}));
  EXPECT_EQ(minimum, (std::vector<uint32_t>{4000, 4100, 4100, 4100}));
}

TEST_F(SmallLibrary, VerifyPassesOnTheSmallLibrary) {
  std::ostringstream out;
  EXPECT_EQ(VerifyLibrary(sFolder.string(), sCatalog, false, out), VX_VERIFY_PASSED) << out.str();
  EXPECT_NE(out.str().find("passed"), std::string::npos);
}

TEST_F(SmallLibrary, VerifyFailsWhenAPackLacksDrumPhrases) {
  const fs::path copy = TempFolder("nodrums");
  // Stops before the last pack: packs 1 to 11 are copied as they are, and pack 12 is written by
  // hand below.
  for (int p = 1; p < kSmallPacks; ++p)
    for (const std::string& name : {PhrasePackIndexName(p, 1), PhrasePackDataName(p, 1)})
      fs::copy_file(sFolder / name, copy / name);
  // The last pack holds one melody only.
  VxPackPhrase melody;
  melody.genres = {36};
  melody.soundKinds = {16};
  melody.partTypes = {5};
  melody.measures = 4;
  // The pitches run 60 to 64 and start over at the sixth note. Each note lasts 800 of the 1000
  // ticks to the next, so the melody has no restrike that could give the verify report another
  // reason to complain.
  for (uint32_t i = 0; i < 16; ++i) melody.notes.push_back({i * 1000, 800, static_cast<uint8_t>(60 + (i % 5)), 90});
  std::string error;
  ASSERT_TRUE(WritePhrasePack(copy.string(), kSmallPacks, "no drums", 1, 1, 2025, {melody}, error)) << error;
  std::ostringstream out;
  EXPECT_EQ(VerifyLibrary(copy.string(), sCatalog, false, out), VX_VERIFY_FAILED);
  // The pack number in the text is kSmallPacks, the one pack that was replaced.
  EXPECT_NE(out.str().find("without an acceptable drum phrase (first: pack 12)"), std::string::npos) << out.str();
  fs::remove_all(copy);
}

TEST(TvPhraseDigest, FiltersFromADigestFolderAreCheckedAndUnmatchedOnesFail) {
  const fs::path digest = TempFolder("digest");
  // One style whose melody filter nothing in a one-pack library matches (genre 99).
  std::ofstream(digest / "styles-test.json")
      << R"({"VxTestStyle": {"module": "VxGenreBook01", "genre_id": 99, "display": "Test", "tempos": [120],
             "phrase_models": {"Melody": {"measures": [4], "genre": [99], "note_span": [3, 127]},
                               "Drums": {"measures": [4], "genre": [98], "instrument": [9]}},
             "tracks": [{"name": "M", "kind": 1, "group": 0, "slots": [{"model": "Melody", "transpose": [36, 95]}]},
                        {"name": "D", "kind": 3, "group": 1, "slots": [{"model": "Drums", "transpose": []}]}]}})";
  // The temporary stream that wrote the digest is closed at the end of its statement, so the file
  // is complete on disk before the catalog reads the folder.
  StyleCatalog catalog;
  std::string error;
  ASSERT_TRUE(StyleCatalog::FromDigestFolder(digest.string(), catalog, error)) << error;
  ASSERT_EQ(catalog.mStyles.size(), 1u);
  // Two tracks with one slot each give two slots. The first takes its upper limit from the second
  // number of the melody's transpose pair.
  EXPECT_EQ(catalog.mStyles[0].mSlots.size(), 2u);
  EXPECT_EQ(catalog.mStyles[0].mSlots[0].mHigh, 95);

  const fs::path library = TempFolder("digest-lib");
  VxPackPhrase drums;
  drums.genres = {98};
  drums.soundKinds = {9};
  drums.partTypes = {5};
  drums.measures = 4;
  // Alternates keys 36 and 38 in hits of 80 ticks, which keeps to the rules that the drum test
  // above sets for generated phrases.
  for (uint32_t i = 0; i < 16; ++i) drums.notes.push_back({i * 1000, 80, static_cast<uint8_t>(i % 2 ? 38 : 36), 100});
  ASSERT_TRUE(WritePhrasePack(library.string(), 1, "one", 1, 1, 2025, {drums}, error)) << error;
  std::ostringstream out;
  EXPECT_EQ(VerifyLibrary(library.string(), catalog, false, out), VX_VERIFY_FAILED);
  EXPECT_NE(out.str().find("Melody"), std::string::npos);
  EXPECT_NE(out.str().find("no pack holds a match"), std::string::npos) << out.str();
  // The drum filter itself is met: its line carries no failure.
  EXPECT_EQ(out.str().find("Test   Drums"), std::string::npos) << out.str();

  fs::remove_all(digest);
  fs::remove_all(library);
  // With the folder gone, loading must report failure and not succeed with an empty catalog.
  EXPECT_FALSE(StyleCatalog::FromDigestFolder(digest.string(), catalog, error));
}

TEST(TvPhraseDigest, APhraseThatStrikesAPitchAgainWhileItSoundsFailsTheLibrary) {
  StyleCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.AddDigestText(R"({
    "Fair": {"module": "VxGenreBook02", "genre_id": 60, "display": "Fair", "phrase_models": {"Melody": {"measures": [1], "genre": [60]}}}})",
                                    error))
      << error;
  // The first note starts at tick 0, so its length is also the tick where it ends. With 1000 it
  // stops just as pitch 62 is struck again; with 1250 it sounds 250 ticks into that second note.
  auto melody = [](uint32_t aHeldUntil) {
    VxPackPhrase p;
    p.genres = {60};
    p.soundKinds = {16};
    p.partTypes = {5};
    p.measures = 1;
    p.notes = {{0, aHeldUntil, 62, 90}, {1000, 1000, 62, 90}, {2000, 2000, 64, 90}};
    return p;
  };
  const fs::path library = TempFolder("restrike");
  // Writes pack 1 anew on each call, replacing the previous one. Record 0 always holds the correct
  // melody and record 1 the one under test, so the report must name record 1.
  auto verify = [&](uint32_t aHeldUntil, std::string& aText) {
    EXPECT_TRUE(WritePhrasePack(library.string(), 1, "pack", 1, 1, 2025, {melody(1000), melody(aHeldUntil)}, error))
        << error;
    std::ostringstream out;
    const int result = VerifyLibrary(library.string(), catalog, false, out);
    aText = out.str();
    return result;
  };
  std::string text;
  EXPECT_EQ(verify(1250, text), VX_VERIFY_FAILED);
  EXPECT_NE(text.find("FAIL: 1 phrase(s) strike a pitch again while it sounds (first: pack 1, record 1: pitch 62 is "
                      "struck again at tick 1000 while its note from tick 0 sounds until tick 1250)"),
            std::string::npos)
      << text;
  // Nothing but the held length differs from the failing call, so the restrike alone caused that
  // failure.
  EXPECT_EQ(verify(1000, text), VX_VERIFY_PASSED) << text;
  fs::remove_all(library);
}

TEST(TvPhraseHarmony, FamiliesJoinGenresMixedInPitchedFiltersOnly) {
  StyleCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.AddDigestText(R"({
    "A": {"genre_id": 10, "phrase_models": {"Melody": {"genre": [10, 11, 0]}, "Drums": {"genre": [10, 12], "instrument": [9]}}},
    "B": {"genre_id": 11, "phrase_models": {"Pad": {"genre": [11]}, "Bass": {"genre": [13, 11], "instrument": [3]}}},
    "C": {"genre_id": 12, "phrase_models": {"Melody": {"genre": [12]}}}})",
                                    error))
      << error;
  HarmonyTable harmony;
  // Style A's melody filter joins 10 and 11, and style B's bass filter joins 13 and 11, so 10 and
  // 13 share a family though no filter names both. Genre 12 meets 10 only in a filter for
  // instrument 9, which does not count. That leaves two families: 10, 11, 13 and 12 alone.
  harmony.Build(catalog);
  ASSERT_NE(harmony.FamilyOf(10), nullptr);
  EXPECT_EQ(harmony.FamilyOf(10), harmony.FamilyOf(11));
  EXPECT_EQ(harmony.FamilyOf(10), harmony.FamilyOf(13)) << "joined through style B's filters";
  EXPECT_NE(harmony.FamilyOf(10), harmony.FamilyOf(12)) << "drum filters join nothing";
  EXPECT_EQ(harmony.FamilyOf(0), nullptr);
  EXPECT_EQ(harmony.Families().size(), 2u);
  // Every family's chord cycle starts on its tonic chord and uses mode tones only.
  for (const HarmonicFamily& f : harmony.Families())
    for (int m = 0; m < VX_PHRASE_CYCLE_MEASURES; ++m)
      for (int pc : f.ChordTones(m)) EXPECT_TRUE(f.InMode(pc));
}

TEST(TvPhraseDigest, CoverageThresholdsDependOnTheStyleGroup) {
  // Three pitched filters over twelve packs: a first-group one matched in 3 packs (a quarter) fails, a
  // later-group one matched in 3 packs only warns, one matched in 2 packs (a sixth) fails.
  StyleCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.AddDigestText(R"({
    "First": {"module": "VxGenreBook01", "genre_id": 36, "display": "First", "phrase_models": {"Melody": {"measures": [4], "genre": [36]}}},
    "Fair": {"module": "VxGenreBook02", "genre_id": 60, "display": "Fair", "phrase_models": {"Melody": {"measures": [4], "genre": [60]}}},
    "Rare": {"module": "VxGenreBook02", "genre_id": 42, "display": "Rare", "phrase_models": {"Melody": {"measures": [4], "genre": [42]}}}})",
                                    error))
      << error;
  ASSERT_EQ(catalog.mStyles.size(), 3u);
  // The checks by index need the styles in the order of the text; sorted by name, Fair would come
  // first.
  EXPECT_TRUE(catalog.mStyles[0].IsFirstGroup());
  EXPECT_FALSE(catalog.mStyles[1].IsFirstGroup());
  EXPECT_EQ(catalog.mStyles[2].mGroup, 2);

  const fs::path library = TempFolder("thresholds");
  auto phrase = [](uint8_t aGenre) {
    VxPackPhrase p;
    p.genres = {aGenre};
    p.soundKinds = {16};
    p.partTypes = {5};
    p.measures = 4;
    for (uint32_t i = 0; i < 16; ++i) p.notes.push_back({i * 1000, 800, static_cast<uint8_t>(60 + (i % 5)), 90});
    return p;
  };
  for (int p = 1; p <= kSmallPacks; ++p) {
    // Genre 1 is asked for by no filter. It fills the packs from the fourth on, because the pack
    // writer refuses an empty phrase list.
    std::vector<VxPackPhrase> phrases = {phrase(1)};
    if (p <= 3) {
      phrases.push_back(phrase(36));
      phrases.push_back(phrase(60));
    }
    if (p <= 2) phrases.push_back(phrase(42));
    ASSERT_TRUE(WritePhrasePack(library.string(), p, "pack", 1, 1, 2025, phrases, error)) << error;
  }
  std::ostringstream out;
  EXPECT_EQ(VerifyLibrary(library.string(), catalog, false, out), VX_VERIFY_FAILED);
  const std::string text = out.str();
  // Cuts out the report line from the style's name to the line end. A missing line gives an empty
  // string, in which no message is found, so the expectation fails and prints the whole report.
  auto lineOf = [&](const std::string& aStyle) {
    const std::size_t at = text.find(aStyle + "   Melody");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  // Of twelve packs a third is 4 and a fifth is 2.4. Three packs fall short of the third only,
  // which fails the first group and merely warns for a later one; two packs fall short of the
  // fifth as well.
  EXPECT_NE(lineOf("First").find("FAIL: matched in fewer than a third of the packs"), std::string::npos) << text;
  EXPECT_NE(lineOf("Fair").find("warning: matched in fewer than a third of the packs"), std::string::npos) << text;
  EXPECT_NE(lineOf("Rare").find("FAIL: matched in fewer than a fifth of the packs"), std::string::npos) << text;
  EXPECT_NE(text.find("group 2: Rare/Melody 2/12 packs"), std::string::npos) << text;
  fs::remove_all(library);
}
