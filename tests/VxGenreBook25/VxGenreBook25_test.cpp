// Game: builds once without error, records exactly its rule rows, agrees with the style digest, and the
// composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook25.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// The single case is made at the first call and shared by reference among the build, factory and
// digest tests.
const StyleCase& Style() {
  static const StyleCase style = Case<VxGameStyle>("VxGameStyle", VX_GENRE_GAME);
  return style;
}

}  // namespace

TEST(VxGenreBook25, BuildsConsistentlyAndOnlyOnce) {
  // Game departs from a fully linked style in two places, and both are named as expected: no
  // section plays the slot Bass2, and no line of the structure lists the track Bass. If the tables
  // change so that either one is used, these lists must change with them.
  ExpectBuildsOnlyOnce(Style(), {.mStandardVelocity = true,
                                 .mStandardTypes = true,
                                 .mGroupedPercussion = true,
                                 .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                 .mSkipAlternatives = false,
                                 .mUnplacedSlots = {"Bass2"},
                                 .mUnlinedTracks = {"Bass"}});
}

TEST(VxGenreBook25, TableSizes) {
  // The nine sections in GameRecords hold 1+2+2+3+3+3+3+3+1 = 21 parts. Three carry no fill mark,
  // namely both BassIntro parts and the one in Outro1, which leaves 18. Bass2 still counts among
  // the 8 slots although no section plays it, and the 3 track lines stand against 4 tracks.
  EXPECT_EQ(CountRows(*Built<VxGameStyle>()), (Counts{3, 6, 4, 4, 8, 9, 21, 18, 3, {3, 2, 3, 3, 2, 1}, 81}));
}

TEST(VxGenreBook25, GameRecords) {
  auto game = Built<VxGameStyle>();
  // Nine tempos from 110 to 150 in steps of 5, each recorded once.
  EXPECT_EQ(game->GetSettings(),
            VxJson::parse(R"({"genre": 29, "bpm": [110, 115, 120, 125, 130, 135, 140, 145, 150]})"));
  EXPECT_EQ(game->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  // One lead path ends in a full name instead of a star. As in any raw string, the doubled
  // backslashes are left for the JSON parser to turn into single ones.
  EXPECT_EQ(game->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Percussion\\Unpitched\\Synth Triangle\\VL-1 Synth Triangle", "Synth\\Poly Synth\\*",
          "Synth\\Synth Lead\\*", "Synth\\Wave\\*"]}},
      "Bass": {"filters": {"type": [1], "path": ["Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  // The variation types are compared with the kit's shared text, so a change to one of Game's
  // types alone fails at this line.
  EXPECT_EQ(game->mVariationTypes.dump(), StandardVariationTypes());
  // The Percussion model has no "note_includes" filter, and Melody and Bass carry a "note_density"
  // range instead, from 60 and from 40 up to 255. The text comparison would also notice an added
  // filter.
  EXPECT_EQ(game->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[2,3,4,5,6,7,8,10,12,16],"genre":[29],"note_span":[3,127],)"
            R"("note_density":[60,255]}},)"
            R"("Bass":{"filters":{"measures":[4,8],"genre":[29],"instrument":[3],"note_density":[40,255]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6],"genre":[29]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8,16],"genre":[29],"instrument":[9]}}})");
  // Bass remains a recorded track with three slots even though the track lines further down leave
  // it out.
  EXPECT_EQ(Keys(game->mTracks), (std::vector<std::string>{"MelodyA", "MelodyB", "Bass", "Percussion"}));
  // Bass2 is listed with its source and key range like the others, because slots are recorded
  // whether or not a section plays them. Percussion1 has an empty transpose list and therefore
  // shows no keys.
  EXPECT_EQ(RowsOf(*game, "  slot "),
            (Rows{
                R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  EXPECT_EQ(game->mTracks["Bass"]["type"], VX_TRACK_KIND_BASS);
  // The whole track is compared as text, which fixes its mix values, its group and its only slot
  // together. The empty "transpose" is the reason for the missing key range in the slot row.
  EXPECT_EQ(game->mTracks["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":70,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  // IntroRamp mixes both kinds of part: the ramped bass intro has no fill mark, the percussion
  // beside it has one. Each chorus pairs a slot of MelodyA with one of MelodyB and has no bass,
  // and the Bridge is the only section to use RandomOffset.
  EXPECT_EQ(
      RowsOf(*game, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp; Percussion1 Original fill)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Bass1 Original fill; Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Bass1 Original fill; Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Bass1 Original fill; Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyA1 Original fill; MelodyB1 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyA2 Original fill; MelodyB2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyA1 Original fill; MelodyB2 RandomOffset fill; Bass1 Original fill)",
          R"(section Outro1 "Outro" 60: Percussion1 Original)",
      }));
  // No line names the bass track.
  EXPECT_EQ(game->mStructure["tracks"], VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Percussion"]])"));
  // The order of the rows counts as well as their text. The 14 rows split into 3, 2, 3, 3, 2 and 1
  // by their number, the same list TableSizes expects. Number 6 has a single row because Outro1 is
  // the only outro section.
  EXPECT_EQ(RowsOf(*game, "option "), (Rows{
                                          R"(option 1: Intro1 | IntroRamp > IntroBuildup1)",
                                          R"(option 1: Intro1 | IntroRamp)",
                                          R"(option 1: IntroBuildup1)",
                                          R"(option 2: Verse1 > Chorus1 > Verse2 > Chorus1)",
                                          R"(option 2: Verse1 > Verse2 > Chorus1)",
                                          R"(option 3: Bridge)",
                                          R"(option 3: Verse1 > Bridge)",
                                          R"(option 3: Verse2 > Bridge)",
                                          R"(option 4: Verse1 > Chorus2)",
                                          R"(option 4: Verse1 > Chorus2 > Chorus2)",
                                          R"(option 4: Verse1 > Verse2 > Chorus1)",
                                          R"(option 5: Bridge > Verse1 > Verse2 > Chorus2)",
                                          R"(option 5: Verse1 > Verse2 > Chorus2)",
                                          R"(option 6: Outro1)",
                                      }));
}

TEST(VxGenreBook25, FactoryGivesTheStyleOfItsGenre) { ExpectFactoryGives(Style()); }

// The digest check takes a list of styles, so the braces wrap the single case into a list of one.
TEST(VxGenreBook25, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", {Style()}); }
