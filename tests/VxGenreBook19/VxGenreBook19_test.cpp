// EDM and Dance: each builds once without error, records exactly its rule rows, agrees with the style
// digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook19.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Checks the recorded tables of the EDM and Dance styles. The build, factory and digest tests
// share the list from Styles(), a function-local static that is filled on first use and not
// changed afterwards. EdmRecords holds EDM's expected rows as literals. Dance has no such listing:
// its test copies EDM's tables, overwrites what differs and compares the result with everything
// Dance records.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook19>("VxGenreBook19", VX_GENRE_EDM),
      Case<VxDanceStyle>("VxDanceStyle", VX_GENRE_DANCE),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook19, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // No velocity expectation is set here, because the two styles share this one argument but not
  // their range: EDM's minimum is 70 and Dance's is 60.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                  .mSkipAlternatives = false});
}

TEST(VxGenreBook19, TableSizes) {
  // The 9 slots split over the tracks as 2 for MelodyA, 2 for MelodyB, 1 for Pad, 3 for Bass and 1
  // for Percussion, as the slot rows in EdmRecords show.
  const Counts edm{4, 6, 5, 5, 9, 10, 25, 20, 5, {3, 2, 3, 3, 2, 3}, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook19>()), edm);
  EXPECT_EQ(CountRows(*Built<VxDanceStyle>()), edm);
}

TEST(VxGenreBook19, EdmRecords) {
  auto edm = Built<VxGenreBook19>();
  // The list has 7 tempos, with 128 three times. Order and repeats both count in the comparison.
  EXPECT_EQ(edm->GetSettings(), VxJson::parse(R"({"genre": 22, "bpm": [126, 128, 128, 128, 130, 130, 132]})"));
  EXPECT_EQ(edm->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 70})"));
  // EDM's Bass role has just 4 paths. The Dance test replaces this list, so an edit here does not
  // carry over to Dance, while an edit to Lead, Pad or Percussion does.
  EXPECT_EQ(edm->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Effects\\Music\\Orchestra Hit\\Orchestra Hit Tech", "Strings\\Koto\\Koto 28", "Strings\\Piano\\*",
          "Synth\\Bass & Lead\\*", "Synth\\Charang\\*", "Synth\\Flute\\*", "Synth\\Poly Synth\\*",
          "Synth\\Synth Calliope\\*", "Synth\\Synth Lead\\*", "Synth\\Wave\\Saw\\*", "Synth\\Wave\\Square\\*",
          "Wind\\Calliope\\*", "Wind\\Organ\\+", "Wind\\Organ\\Drawbar\\*", "Wind\\Organ\\Hammond\\*",
          "Wind\\Organ\\Percursive Organ\\*"]}},
      "Pad": {"filters": {"type": [1], "path": [
          "Strings\\Slow Strings\\*", "Strings\\String Section\\*", "Strings\\Tremolo Strings\\*",
          "Synth\\Atmosphere\\*", "Synth\\Ethereal\\Fantasia\\*", "Synth\\Ethereal\\Goblin\\Goblin 9",
          "Synth\\Pad\\*", "Synth\\Soundtrack\\*", "Synth\\Synth Strings\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(edm->mVariationTypes.dump(), StandardVariationTypes());
  EXPECT_EQ(edm->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[22],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[22],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[22],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[22]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[22],"instrument":[9],"note_includes":[36,36]}}})");
  // Bass1 and Bass2 draw on the same source and differ in their variations: Bass2 has Original
  // only. BassIntro belongs to this track too, but takes its phrases from the model of its own
  // name.
  EXPECT_EQ(edm->mTracks["Bass"].dump(),
            R"({"selected":false,"type":2,"label":"Bass","group":0,"volume":70,"modulation":0,"expression":100,)"
            R"("instrument":"Bass","fragments":{)"
            R"("Bass1":{"selected":false,"source":"Bass","label":"Bass 1","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[36,60]},)"
            R"("Bass2":{"selected":false,"source":"Bass","label":"Bass 2","variations":[)"
            R"({"name":"Original","selected":false,"number":0}],"transpose":[36,60]},)"
            R"("BassIntro":{"selected":false,"source":"BassIntro","label":"Bass Intro","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"VelocityRamp","selected":false,"number":0}],)"
            R"("transpose":[36,60]}}})");
  // RowsOf returns the rows that begin with the given text, so the two leading spaces are part of
  // the match.
  EXPECT_EQ(RowsOf(*edm, "  slot "),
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
  // A placement must use a variation that its slot offers. Verse2, for example, plays Bass1 with
  // RandomOffset, which the Bass1 slot row lists, whereas Bass2 is placed with Original
  // throughout.
  EXPECT_EQ(
      RowsOf(*edm, "section "),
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
  EXPECT_EQ(edm->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(RowsOf(*edm, "option "), StandardOptionRows());
}

// Dance differs from EDM only in its genre, tempo list, velocity minimum and Bass paths.
TEST(VxGenreBook19, DanceIsEdmWithItsGenreTemposVelocityAndBass) {
  // The tables come from a newly requested EDM style, and the edits below touch only this local
  // JSON value.
  VxJson expected = WithGenre(*Built<VxGenreBook19>(), 15, VxJson::array({15}));
  // Dance has 17 tempos from 110 to 150 against EDM's 7 from 126 to 132, so the list is replaced
  // rather than extended.
  expected["settings"]["bpm"] =
      VxJson::parse("[110, 115, 120, 120, 125, 125, 128, 128, 128, 130, 130, 132, 135, 135, 140, 145, 150]");
  // Only the minimum changes; the maximum of 210 is left as EDM recorded it.
  expected["options"]["VelocityNormalizationMin"] = 60;
  // Dance adds four electric basses, Fingered, Fretless, Picked and Slap, between Electric\Bass
  // and Synth Bass. Since order is compared, they could not simply be appended to EDM's 4 paths.
  expected["roles"]["Bass"]["filters"]["path"] = VxJson::parse(R"([
      "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
      "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
      "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*",
      "Synth\\Synth Bass\\*"])");
  // One comparison covers settings, options, roles and the remaining tables, so a difference in a
  // table not edited above also fails here.
  EXPECT_EQ(AllTables(*Built<VxDanceStyle>()), expected);
}

// Here the lookup starts from the genre constant, whereas the table tests name the class directly
// through Built.
TEST(VxGenreBook19, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

TEST(VxGenreBook19, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", Styles()); }
