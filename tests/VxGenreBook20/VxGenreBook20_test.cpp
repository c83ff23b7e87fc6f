// Rock and Alternative Rock: each builds once without error, records exactly its rule rows, agrees with
// the style digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook20.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Checks the recorded tables of the Rock and Alternative Rock styles. Styles() lists both classes
// with their genre constants for the build, factory and digest tests, and its unnamed namespace
// keeps the name local, so other test sources can define their own Styles(). RockRecords states
// Rock's rows as literals, and the Alternative Rock test then requires the same tables with
// nothing but the genre exchanged. A rule edited in one class alone therefore breaks that last
// comparison.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook20>("VxGenreBook20", VX_GENRE_ROCK),
      Case<VxAlternativeRockStyle>("VxAlternativeRockStyle", VX_GENRE_ALTERNATIVE_ROCK),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook20, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // C++ requires these designators to follow the order in which the struct declares its members,
  // so a new one has to go in its declared place.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true,
                                  .mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                  .mSkipAlternatives = false});
}

TEST(VxGenreBook20, TableSizes) {
  // The section rows in RockRecords add up to these figures: their placements number 1, 1, 3, 4,
  // 4, 3, 3, 3, 2 and 1, which makes 25. Leaving out the two intros and the two outros, which have
  // no fill, gives 20.
  const Counts rock{4, 6, 5, 5, 9, 10, 25, 20, 5, {3, 2, 3, 3, 2, 3}, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook20>()), rock);
  EXPECT_EQ(CountRows(*Built<VxAlternativeRockStyle>()), rock);
}

TEST(VxGenreBook20, RockRecords) {
  auto rock = Built<VxGenreBook20>();
  // The 16 tempos are compared with their repeats, among them 120 and 125 three times each.
  EXPECT_EQ(rock->GetSettings(), VxJson::parse(R"({"genre": 58,
      "bpm": [110, 114, 115, 115, 118, 120, 120, 120, 122, 125, 125, 125, 130, 130, 135, 140]})"));
  EXPECT_EQ(rock->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  // Parsed JSON is compared here, so the layout of the literal is free, but the order of the paths
  // inside each list is not.
  EXPECT_EQ(rock->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\12 String\\*", "Strings\\Guitar\\Electric\\Clean\\*",
          "Strings\\Guitar\\Electric\\Distortion\\*", "Strings\\Guitar\\Electric\\Feedback\\*",
          "Strings\\Guitar\\Electric\\Muted\\*", "Strings\\Guitar\\Electric\\Overdriven\\*", "Strings\\Guitar\\Funk\\*",
          "Strings\\Guitar\\Jazz\\*", "Strings\\Guitar\\Nylon\\*", "Strings\\Guitar\\Steel\\*", "Strings\\Piano\\*",
          "Wind\\Organ\\+", "Wind\\Organ\\Hammond\\*", "Wind\\Organ\\Percursive Organ\\*"]}},
      "Pad": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Harmonics\\*", "Strings\\Slow Strings\\*", "Strings\\String Section\\*",
          "Strings\\Tremolo Strings\\*", "Synth\\Atmosphere\\*", "Synth\\Pad\\*", "Synth\\Synth Strings\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
          "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*",
          "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(rock->mVariationTypes.dump(), StandardVariationTypes());
  // Only the filters a model gives are recorded: no empty lists.
  EXPECT_EQ(rock->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[58],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[58],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[58],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[58]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[58],"instrument":[9],"note_includes":[36,36]}}})");
  // Percussion is the one track with group 1. Its empty transpose list matches the slot row below,
  // which ends without a key range.
  EXPECT_EQ(rock->mTracks["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":80,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  EXPECT_EQ(RowsOf(*rock, "  slot "),
            (Rows{
                R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  // This completes the group check for the other four tracks. The streamed name tells which track
  // failed, since the message would otherwise look the same on each pass.
  for (const char* track : {"MelodyA", "MelodyB", "Pad", "Bass"}) {
    EXPECT_EQ(rock->mTracks[track]["group"], 0) << track;
  }
  EXPECT_EQ(rock->mTracks["Pad"]["volume"], 60);
  EXPECT_EQ(rock->mTracks["Pad"]["expression"], 70);
  // Neighbouring literals without a comma join into one string. The split rows rely on that, and a
  // comma lost elsewhere would merge two sections into one row.
  EXPECT_EQ(
      RowsOf(*rock, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Pad1 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
      }));
  // Each inner list is compared in full, so Pad's three entries must stay as they are, including
  // the second Pad.
  EXPECT_EQ(rock->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(RowsOf(*rock, "option "), StandardOptionRows());
}

// The two styles record the same tables except the genre setting and the models' genre filter.
TEST(VxGenreBook20, AlternativeRockIsRockWithItsGenre) {
  // The genre is passed twice because the setting is a single number while the models filter on a
  // list. Nothing is overwritten afterwards, so tempos, velocity range and paths have to be
  // identical in both styles.
  EXPECT_EQ(AllTables(*Built<VxAlternativeRockStyle>()), WithGenre(*Built<VxGenreBook20>(), 1, VxJson::array({1})));
}

// This test ties the constants in Styles() to the classes; the literal genre number 58 is checked
// in RockRecords.
TEST(VxGenreBook20, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// Both styles are looked up in the one digest file, so a shared rule change has to be entered
// there for each of them.
TEST(VxGenreBook20, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", Styles()); }
