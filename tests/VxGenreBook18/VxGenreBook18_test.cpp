// Pop and Synthpop: each builds once without error, records exactly its rule rows, agrees with the style
// digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook18.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Checks the recorded tables of the Pop and Synthpop styles. Styles() ties each class to its genre
// constant, and the build, factory and digest tests run over that list, which is created once and
// then shared. Pop's tables are written out as literals in PopRecords. Synthpop's are made by
// taking Pop's tables and editing the few entries that differ, so the Synthpop test relies on
// PopRecords for the values the two styles share.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook18>("VxGenreBook18", VX_GENRE_POP),
      Case<VxSynthpopStyle>("VxSynthpopStyle", VX_GENRE_SYNTHPOP),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook18, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // VelocityRamp has to be in this list although a single slot uses it: BassIntro, which the
  // IntroRamp section plays.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true,
                                  .mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                  .mSkipAlternatives = false});
}

TEST(VxGenreBook18, TableSizes) {
  // 96 builder calls; the base Build makes the 97th call of the run.
  const Counts pop{4, 6, 5, 5, 9, 10, 25, 20, 5, {3, 2, 3, 3, 2, 3}, 96};
  // Path list lengths do not enter these totals: Pop has 21 Lead paths and Synthpop 9, yet both
  // match the same Counts.
  EXPECT_EQ(CountRows(*Built<VxGenreBook18>()), pop);
  EXPECT_EQ(CountRows(*Built<VxSynthpopStyle>()), pop);
}

TEST(VxGenreBook18, PopRecords) {
  auto pop = Built<VxGenreBook18>();
  // All 16 tempos are compared in order, so the four entries of 120 must all be there.
  EXPECT_EQ(pop->GetSettings(), VxJson::parse(R"({"genre": 50,
      "bpm": [100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130]})"));
  EXPECT_EQ(pop->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  // In a raw string the doubled backslash reaches the JSON parser, which turns it into a single
  // one. The ordinary literals further down get the same result from the C++ escape, so both
  // spellings describe the same path.
  EXPECT_EQ(pop->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Banjo\\*", "Strings\\Clavinet\\Clavinet 28", "Strings\\Dulcimer\\Dulcimer 7",
          "Strings\\Guitar\\12 String\\*", "Strings\\Guitar\\Electric\\Clean\\*",
          "Strings\\Guitar\\Electric\\Feedback\\*", "Strings\\Guitar\\Electric\\Muted\\*", "Strings\\Guitar\\Jazz\\*",
          "Strings\\Guitar\\Nylon\\*", "Strings\\Guitar\\Steel\\*", "Strings\\Piano\\*", "Synth\\Bass & Lead\\*",
          "Synth\\Chiffer Lead\\Chiffer Lead 25", "Synth\\Poly Synth\\*", "Synth\\Synth Lead\\*",
          "Synth\\Wave\\Saw\\Saw Wave 11", "Wind\\Flute\\Flute 10", "Wind\\Organ\\+", "Wind\\Organ\\Hammond\\*",
          "Wind\\Organ\\Percursive Organ\\*", "Wind\\Saxophone\\*"]}},
      "Pad": {"filters": {"type": [1], "path": [
          "Strings\\Cello\\*", "Strings\\Slow Strings\\*", "Strings\\String Section\\*",
          "Strings\\Tremolo Strings\\*", "Strings\\Violin\\*", "Synth\\Atmosphere\\*",
          "Synth\\Ethereal\\Crystal\\Crystal", "Synth\\Ethereal\\Fantasia\\Fantasia 5",
          "Synth\\Ethereal\\Goblin\\Goblin 9", "Synth\\Pad\\*", "Synth\\Soundtrack\\*", "Synth\\Synth Strings\\*",
          "Wind\\Tuba\\*", "Wind\\Voice\\Choir\\*", "Wind\\Voice\\Solo Vox\\*", "Synth\\Synth Vox\\*",
          "Wind\\Whistle\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Contrabass\\*", "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fretless Bass\\*", "Strings\\Guitar\\Electric\\Picked Bass\\*",
          "Strings\\Guitar\\Electric\\Slap Bass\\*", "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(pop->mVariationTypes.dump(), StandardVariationTypes());
  EXPECT_EQ(pop->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[50],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[50],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[50],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[50]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[50],"instrument":[9],"note_includes":[36,36]}}})");
  // The names inside a track point at other tables: instrument Lead is a key of mRoles, and source
  // Melody is a key of mPhraseModels. Renaming a role or a model therefore means changing the
  // tracks as well.
  EXPECT_EQ(pop->mTracks["MelodyA"].dump(),
            R"({"selected":false,"type":1,"label":"Melody A","group":0,"volume":90,"modulation":0,"expression":100,)"
            R"("instrument":"Lead","fragments":{)"
            R"("MelodyA1":{"selected":false,"source":"Melody","label":"Melody A1","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[36,95]},)"
            R"("MelodyA2":{"selected":false,"source":"Melody","label":"Melody A2","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[36,95]}}})");
  // These rows are a short form of the track tables. The transpose pair [36,95] of MelodyA1 shows
  // up as keys 36..95, and Pad 1 and Percussion have no key range at all.
  EXPECT_EQ(RowsOf(*pop, "  slot "),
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
  // The parentheses around Rows{...} are needed because the preprocessor would otherwise take the
  // commas between the braces as separators of macro arguments.
  EXPECT_EQ(
      RowsOf(*pop, "section "),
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
  // The Pad list holds Pad twice and then X, which is not the name of any of the five tracks. The
  // repeat and the order are part of the check.
  EXPECT_EQ(pop->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(RowsOf(*pop, "option "), StandardOptionRows());
}

// Synthpop differs from Pop only in its genre, its Lead paths and the seventh and eighth Pad paths.
TEST(VxGenreBook18, SynthpopIsPopWithItsGenreAndPaths) {
  auto synthpop = Built<VxSynthpopStyle>();
  // The number goes into the settings and the array into the models' genre filter. All other
  // tables are still Pop's at this point.
  VxJson expected = WithGenre(*Built<VxGenreBook18>(), 62, VxJson::array({62}));
  // The whole Lead list is replaced, since 9 paths stand in for Pop's 21 and the order is compared
  // too.
  expected["roles"]["Lead"]["filters"]["path"] = VxJson::parse(R"([
      "Synth\\Bass & Lead\\*", "Synth\\Ethereal\\Fantasia\\*", "Synth\\Poly Synth\\*", "Synth\\Synth Lead\\*",
      "Synth\\Wave\\Saw\\Saw Wave 11", "Synth\\Wave\\Sine\\*", "Synth\\Wave\\Square\\Square Wave 5",
      "Synth\\Wave\\Triangle\\*", "Wind\\Flute\\Flute 10"])");
  // This must be a reference: the two assignments below have to change expected itself, not a copy
  // of the list.
  VxJson& pad = expected["roles"]["Pad"]["filters"]["path"];
  // ASSERT rather than EXPECT ends the test here if Pop's paths have moved. Otherwise the edits
  // would overwrite the wrong entries and the final comparison would report a confusing
  // difference.
  ASSERT_EQ(pad[6], "Synth\\Ethereal\\Crystal\\Crystal");
  ASSERT_EQ(pad[7], "Synth\\Ethereal\\Fantasia\\Fantasia 5");
  // Crystal moves from index 6 to 7 and takes the place of Fantasia 5, while the new wildcard path
  // fills index 6. The list keeps its 17 entries.
  pad[6] = "Synth\\Ethereal\\+";
  pad[7] = "Synth\\Ethereal\\Crystal\\Crystal";
  EXPECT_EQ(AllTables(*synthpop), expected);
}

TEST(VxGenreBook18, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// Rule changes have to reach the digest as well as the literals above, or this test fails.
TEST(VxGenreBook18, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", Styles()); }
