// The two styles of VxGenreBook14 (Drum & Bass, Jungle): each builds once without error and records exactly its
// rule rows; the composer's factory gives each for its genre; the built tables agree with the style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook14.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// The book has two styles, and both go through the build, factory and digest tests by way of this
// list. The row and comparison tests below name their types themselves, so a new style would need
// its own entry here and its own tests there.
const std::vector<StyleCase>& Styles() {
  // Being static, the vector outlives the call, which makes it valid to return it by reference.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook14>("VxGenreBook14", VX_GENRE_DRUM_AND_BASS),
      Case<VxJungleStyle>("VxJungleStyle", VX_GENRE_JUNGLE),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook14, EveryStyleBuildsOnceAndConsistently) {
  // In the Drum & Bass rows, VelocityRamp is offered by BassIntro alone, and RandomOffset by
  // MelodyB2, Pad1 and Bass1, the slots whose sections call for it.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// The twelve sections hold 1+1+3+4+4+4+4+3+3+3+2+1 = 33 placements. Five are not filled, those of
// the two plain intros and the two outros, which leaves 28. The 19 options are 3+2+4+4+3+3 over
// the song parts.
TEST(VxGenreBook14, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook14>()), (Counts{4, 6, 5, 5, 11, 12, 33, 28, 5, 19, 111}));
  // The counts equal those of Drum & Bass because Jungle's differences lie in longer path lists
  // and replaced options, and neither adds a row.
  EXPECT_EQ(CountRows(*Built<VxJungleStyle>()), (Counts{4, 6, 5, 5, 11, 12, 33, 28, 5, 19, 111}));
}

TEST(VxGenreBook14, DrumAndBassRecordsItsTables) {
  // A few rows are easy to break by analogy with other styles. Chorus1 plays MelodyA1 together
  // with MelodyB1, so it has four placements where Chorus2 has three. Verse3 and Bridge2 share the
  // slot MelodyB3 from the second melody track. The sections Bridge1 and Bridge2 have one label
  // but separate keys, and options go by key: Bridge1 appears only in song part 3 and Bridge2 only
  // in song part 5.
  ExpectRows(
      *Built<VxGenreBook14>(),
      {
          R"(genre 19)",
          R"(tempos 155 160 165 165 170 170 175 180)",
          R"(velocity 210 60)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Effects\Music\Orchestra Hit\Orchestra Hit Tech; Synth\Bass & Lead\*; Synth\Charang\*;)"
          R"( Synth\Poly Synth\*; Synth\Synth Calliope\*; Synth\Synth Lead\*; Synth\Wave\Saw\*;)"
          R"( Synth\Wave\Square\*; Wind\Calliope\*; Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
          R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
          R"( Synth\Atmosphere\*; Synth\Ethereal\Fantasia\*; Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*;)"
          R"( Synth\Soundtrack\*; Synth\Synth Strings\*; Synth\Wave\Sine\*; Synth\Wave\Triangle\*)",
          R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Electric\Bass\*; Synth\Synth Bass\*)",
          R"(role Percussion [2]: *)",
          R"(type Original 0 {})",
          R"(type OctaveChange 1 {"Offset":-1} from Original)",
          R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
          R"(type DoubleVoice 3 {"Offset":12} from Original)",
          R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
          R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
          R"(model Melody {"measures":[4,8,16],"genre":[19,41],"note_span":[3,127],"note_avg_len":[2,20]})",
          R"(model Pad {"measures":[8],"genre":[19,41],"note_density":[5,11]})",
          R"(model Bass {"measures":[8],"genre":[19,41],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[19,41],"note_avg_len":[2,40]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[19,41],"instrument":[9],"note_includes":[36,36]})",
          R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original] keys 36..95)",
          R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original] keys 36..95)",
          R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original] keys 36..95)",
          R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyB/MelodyB3 "Melody B3" from Melody [Original] keys 36..95)",
          R"(track Pad "Pad" kind 1 group 0 volume 60/0/70 role Pad)",
          R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
          R"(  slot Pad/Pad2 "Pad 2" from Pad [Original])",
          R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
          R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
          R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
          R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
          R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
          R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Pad1 Original fill; Bass1 RandomOffset fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse3 "Verse" 30: MelodyB3 Original fill; Pad2 Original fill; Bass2 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyA1 Original fill; MelodyB1 Original fill; Bass2 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge1 "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; Bass2 Original fill)",
          R"(section Bridge2 "Bridge" 50: MelodyB3 Original fill; Pad1 Original fill; Bass1 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
          R"(line MelodyA)",
          R"(line MelodyB)",
          R"(line Pad Pad X)",
          R"(line Bass)",
          R"(line Percussion)",
          R"(option 1: Intro1 | IntroRamp)",
          R"(option 1: Intro1 | IntroRamp > IntroBuildup1)",
          R"(option 1: IntroBuildup1)",
          R"(option 2: Verse1 > Verse2 > Chorus1 > Chorus1 > Verse3)",
          R"(option 2: Verse1 > Verse2 > Verse3 > Chorus1 > Chorus1)",
          R"(option 3: Bridge1)",
          R"(option 3: Verse1 > Bridge1)",
          R"(option 3: Verse2 > Bridge1)",
          R"(option 3: Verse3 > Bridge1)",
          R"(option 4: Verse1 > Chorus1 > Chorus2)",
          R"(option 4: Verse2 > Chorus2 > Chorus2)",
          R"(option 4: Verse1 > Verse2 > Chorus1)",
          R"(option 4: Verse2 > Verse3 > Chorus1)",
          R"(option 5: Bridge2 > Verse1 > Verse2 > Chorus2)",
          R"(option 5: Bridge2 > Verse2 > Verse3 > Chorus2)",
          R"(option 5: Verse1 > Verse2 > Chorus2 > Chorus2)",
          R"(option 6: Outro1 > Outro2)",
          R"(option 6: Outro1)",
          R"(option 6: Outro2)",
      });
}

// Jungle records the Drum & Bass rules except its genre (listed first in the models), three more lead
// paths, four more bass paths, the first option of song part 2 and the first two of song part 4.
TEST(VxGenreBook14, JungleIsDrumAndBassWithItsDifferences) {
  // Expected begins as Drum & Bass and is turned into Jungle. Where Jungle differs, the difference
  // is checked first and Jungle's own value is then copied over, so that the last comparison can
  // cover the remaining tables.
  auto expected = Built<VxGenreBook14>();
  auto jungle = Built<VxJungleStyle>();
  // Both styles search the same two genres and differ in their order: Drum & Bass has its own 19
  // first, Jungle has it second.
  SetGenre(*expected, VX_GENRE_JUNGLE, VxJson::array({VX_GENRE_JUNGLE, VX_GENRE_DRUM_AND_BASS}));
  // The two references lead into expected, so the assignments further down change it. The two
  // const ones only read from Jungle.
  VxJson& lead = expected->mRoles["Lead"]["filters"]["path"];
  VxJson& bass = expected->mRoles["Bass"]["filters"]["path"];
  const VxJson& jungleLead = jungle->mRoles["Lead"]["filters"]["path"];
  const VxJson& jungleBass = jungle->mRoles["Bass"]["filters"]["path"];
  // Taking the three added paths out of Jungle's list must give the Drum & Bass list in the same
  // order. This proves that nothing else was added, dropped or moved.
  EXPECT_EQ(Without(jungleLead, {R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)", R"(Synth\Flute\*)"}), lead);
  // The same check for the bass, with four added guitar paths; the three paths of Drum & Bass must
  // remain in their order.
  EXPECT_EQ(
      Without(jungleBass, {R"(Strings\Guitar\Electric\Fingered Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                           R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"}),
      bass);
  // These copies have to come after the two checks, which compare against the unchanged Drum &
  // Bass lists. The places of the added paths are thereby taken from Jungle itself.
  lead = jungleLead;
  bass = jungleBass;
  VxJson& parts = expected->mStructure["parts"];
  const VxJson& jungleParts = jungle->mStructure["parts"];
  // Song part key and zero-based option index: the first option of part 2 and the first two of
  // part 4. The three pairs must have the same type for the braced list to work in a range-based
  // for.
  for (const auto& [group, index] : {std::pair{"2", 0}, std::pair{"4", 0}, std::pair{"4", 1}}) {
    // Requires a real difference before it is copied away. Without this line, an option that had
    // become the same in both styles would pass unnoticed, because the copy makes the two equal in
    // any case.
    EXPECT_NE(parts[group][index], jungleParts[group][index]) << group << " " << index;
    // Only these three options are taken over; the other sixteen must already agree when the
    // tables are compared.
    parts[group][index] = jungleParts[group][index];
  }
  // What was not copied or set above is compared here between the two styles as they were built.
  EXPECT_EQ(AllTables(*expected), AllTables(*jungle));
  // Spells out part 2, since the loop above only asks that its first option differ. Drum & Bass
  // has Verse1 > Verse2 > Chorus1 > Chorus1 > Verse3 there; Jungle brings the doubled chorus
  // forward and ends on another. The second row is the one both styles share.
  EXPECT_EQ(RowsOf(*jungle, "option 2"),
            (std::vector<std::string>{"option 2: Verse1 > Chorus1 > Chorus1 > Verse2 > Verse3 > Chorus1",
                                      "option 2: Verse1 > Verse2 > Verse3 > Chorus1 > Chorus1"}));
}

// Both genres are searched by both styles' models, but each must still lead to its own class.
TEST(VxGenreBook14, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// Checks Jungle's copied parts against a source outside the two classes, which the comparison
// above cannot do for the options it takes from Jungle itself.
TEST(VxGenreBook14, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-12-15.json", Styles()); }
