// Punk and Hardcore: each builds once without error, records exactly its rule rows, agrees with the style
// digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook16.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Feeds the build, factory and digest tests. The record tests do not use it: Punk is spelled out
// table by table and Hardcore is then derived from Punk, so a change to Punk's expected tables
// reaches both styles.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook16>("VxGenreBook16", VX_GENRE_PUNK),
      Case<VxHardcoreStyle>("VxHardcoreStyle", VX_GENRE_HARDCORE),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook16, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // VelocityRamp is offered by MelodyA1 and BassIntro, and RandomOffset by Backing1 and Bass1; the
  // remaining slots have Original alone. A slot that offers a further variation needs its name in
  // this list.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true,
                                  .mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                  .mSkipAlternatives = false});
}

TEST(VxGenreBook16, TableSizes) {
  // The inner list counts the options of song parts 1 to 6, 17 in total. The last number follows
  // from the rest: 3 + 3 * 4 roles + 6 + 5 + 5 + 9 + 12 + 29 + 5 + 17 = 103, where the 21 filled
  // placements are already among the 29.
  const Counts punk{4, 6, 5, 5, 9, 12, 29, 21, 5, {3, 3, 3, 3, 2, 3}, 103};
  EXPECT_EQ(CountRows(*Built<VxGenreBook16>()), punk);
  // The same totals hold for Hardcore because it differs from Punk in genre values only, never in
  // the number of rows.
  EXPECT_EQ(CountRows(*Built<VxHardcoreStyle>()), punk);
}

TEST(VxGenreBook16, PunkRecords) {
  auto punk = Built<VxGenreBook16>();
  // The whole object is compared, so an extra setting fails as well as a wrong one. The tempos 160
  // and 165 each appear twice, and dropping a repeat would fail.
  EXPECT_EQ(punk->GetSettings(),
            VxJson::parse(R"({"genre": 54, "bpm": [140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180]})"));
  EXPECT_EQ(punk->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  // The raw string leaves backslashes to the JSON parser, which turns each doubled one into a
  // single path separator.
  EXPECT_EQ(punk->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Distortion\\*", "Strings\\Guitar\\Electric\\Feedback\\*",
          "Strings\\Guitar\\Electric\\Overdriven\\*", "Strings\\Guitar\\Electric\\Harmonics\\*"]}},
      "Backing": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Muted\\*", "Strings\\Guitar\\Electric\\Clean\\*", "Strings\\Guitar\\Funk\\*",
          "Strings\\Guitar\\Jazz\\*", "Strings\\Guitar\\Nylon\\*", "Strings\\Guitar\\Steel\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
          "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*",
          "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(punk->mVariationTypes.dump(), StandardVariationTypes());
  // Comparing the dumped text pins the order of models and filters as well as their values. It
  // also shows which filters are absent: BassIntro has no "instrument", unlike Bass.
  EXPECT_EQ(punk->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[54],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Backing":{"filters":{"measures":[8],"genre":[54],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[54],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[54]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[54],"instrument":[9],"note_includes":[36,36]}}})");
  // One track with a slot is written out in full to pin the fields that the slot rows below leave
  // out, such as "selected", "number" and the three volume values. The "transpose" pair [36,95] is
  // what those rows print as "keys 36..95".
  EXPECT_EQ(punk->mTracks["Backing"].dump(),
            R"({"selected":false,"type":1,"label":"Backing","group":0,"volume":60,"modulation":0,"expression":70,)"
            R"("instrument":"Backing","fragments":{"Backing1":{"selected":false,"source":"Backing",)"
            R"("label":"Backing 1","variations":[{"name":"Original","selected":false,"number":0},)"
            R"({"name":"RandomOffset","selected":false,"number":0}],"transpose":[36,95]}}})");
  // Percussion is the contrasting case: it sits in group 1, and its empty "transpose" is why its
  // slot row ends without a key range.
  EXPECT_EQ(punk->mTracks["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":80,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  // The two leading spaces belong to the prefix, as slot rows are indented under their track. The
  // variations listed here limit what the sections below can place: IntroRamp2 relies on MelodyA1
  // offering VelocityRamp, and Verse1 on Backing1 offering RandomOffset.
  EXPECT_EQ(RowsOf(*punk, "  slot "),
            (Rows{
                R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, VelocityRamp] keys 36..95)",
                R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original] keys 36..95)",
                R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original] keys 36..95)",
                R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original] keys 36..95)",
                R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  // Slot rows do not show a track's group. Backing and Percussion were covered by their full
  // dumps, so these three complete the check that Percussion alone is grouped.
  for (const char* track : {"MelodyA", "MelodyB", "Bass"}) {
    EXPECT_EQ(punk->mTracks[track]["group"], 0) << track;
  }
  EXPECT_EQ(punk->mTracks["Bass"]["type"], VX_TRACK_KIND_BASS);
  // These rows account for the totals above: 1 + 2 + 1 + 2 + 3 + 4 + 4 + 3 + 3 + 3 + 2 + 1 = 29
  // placements, of which 21 are marked "fill". In IntroBacking only the backing is filled, while
  // the bass intro beside it is not.
  EXPECT_EQ(
      RowsOf(*punk, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroBacking "Intro" 10: BassIntro Original; Backing1 Original fill)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroRamp2 "Intro" 10: MelodyA1 VelocityRamp; BassIntro VelocityRamp)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section IntroBuildup1 "Intro Buildup" 20: Backing1 Original fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Backing1 RandomOffset fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Backing1 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyB2 Original fill; Backing1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
      }));
  // Each inner list is one arrangement line, in track order. "X" is an entry of the Backing line
  // but not the name of a track.
  EXPECT_EQ(punk->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Backing", "Backing", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(RowsOf(*punk, "option "), (Rows{
                                          R"(option 1: Intro1 | IntroBacking | IntroRamp | IntroRamp2)",
                                          R"(option 1: Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1)",
                                          R"(option 1: IntroBuildup1)",
                                          R"(option 2: Verse1 > Chorus1 > Verse2 > Chorus1)",
                                          R"(option 2: Verse1 > Verse2 > Chorus1)",
                                          R"(option 2: Verse1 > Verse2 > Chorus1 > Chorus2)",
                                          R"(option 3: Bridge)",
                                          R"(option 3: Verse1 > Bridge)",
                                          R"(option 3: Verse2 > Bridge)",
                                          R"(option 4: Verse1 > Chorus2)",
                                          R"(option 4: Verse1 > Chorus2 > Chorus2)",
                                          R"(option 4: Verse1 > Verse2 > Chorus1 > Chorus1)",
                                          R"(option 5: Bridge > Verse1 > Verse2 > Chorus2)",
                                          R"(option 5: Verse1 > Verse2 > Chorus2)",
                                          R"(option 6: Outro1 > Outro2)",
                                          R"(option 6: Outro1)",
                                          R"(option 6: Outro2)",
                                      }));
  // Checks the nesting that the row text stands for: one step holding four alternatives is a
  // single inner list of four names. Four steps in sequence would be four inner lists of one name
  // each.
  EXPECT_EQ(punk->mStructure["parts"]["1"][0]["sections"],
            VxJson::parse(R"([["Intro1", "IntroBacking", "IntroRamp", "IntroRamp2"]])"));
}

// Hardcore makes Punk's calls with its own genre in the settings and the five phrase models.
TEST(VxGenreBook16, HardcoreIsPunkWithItsGenre) {
  // All tables are compared at once, so any difference beyond the genre fails. The genre is a
  // plain number in the settings but a list in the phrase models, hence the two forms of 33.
  // Writing the number out also pins the value itself, not just the use of a constant.
  EXPECT_EQ(AllTables(*Built<VxHardcoreStyle>()), WithGenre(*Built<VxGenreBook16>(), 33, VxJson::array({33})));
}

TEST(VxGenreBook16, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// The expected data is again in a separate file, one that by its name covers books 16 to 25, so
// changes to it can concern the tests of other books too.
TEST(VxGenreBook16, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", Styles()); }
