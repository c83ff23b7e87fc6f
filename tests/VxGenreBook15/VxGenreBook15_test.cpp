// The two styles of VxGenreBook15 (Techno, Minimal): each builds once without error and records exactly its
// rule rows; the composer's factory gives each for its genre; the built tables agree with the style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook15.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// One list of cases serves the build, factory and digest tests, so a style added here gets all
// three. The table tests name their classes directly and need their own entry for a new style.
const std::vector<StyleCase>& Styles() {
  // Being a function-local static, the list is built on the first call and lives until the program
  // ends, so the returned reference stays valid for each test that uses it.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook15>("VxGenreBook15", VX_GENRE_TECHNO),
      Case<VxMinimalStyle>("VxMinimalStyle", VX_GENRE_MINIMAL),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook15, EveryStyleBuildsOnceAndConsistently) {
  // The three names are the variations that slots list. The type table also declares OctaveChange,
  // DoubleVoice and TripleVoice, but no slot offers them, so a slot that starts to use one needs
  // its name added here. Grouped percussion shows in the rows below as group 1 on the Percussion
  // track and group 0 on the others.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// Totals catch a row added or lost anywhere in a style, and the last number ties them together.
// For Techno it is 3 + 3 * 5 roles + 6 types + 6 models + 6 tracks + 10 slots + 10 sections + 27
// placements + 6 lines + 16 options = 105. The filled placements are part of the 27 and are not
// added again.
TEST(VxGenreBook15, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook15>()), (Counts{5, 6, 6, 6, 10, 10, 27, 22, 6, 16, 105}));
  // Minimal has no Effect, which takes away one role, model, track, slot and line, and its two
  // first intros each lose one filled placement. The calls drop by 3 for the role, 4 for the other
  // rows and 2 for the placements: 105 - 9 = 96.
  EXPECT_EQ(CountRows(*Built<VxMinimalStyle>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96}));
}

// Pins the whole rule set as text, one row for each table entry, so a changed value shows up as a
// readable line. Rows follow the order of the tables, and repeated tempos such as the three 128s
// belong to the expected data.
TEST(VxGenreBook15, TechnoRecordsItsTables) {
  // A long row is written as adjacent literals that the compiler joins without a separator, so the
  // continuation carries its own leading space. In a track row the three volume numbers are
  // volume, modulation and expression; a slot without "keys" has no key range. In an option row
  // ">" separates steps and "|" the alternatives within one step.
  ExpectRows(
      *Built<VxGenreBook15>(),
      {
          R"(genre 65)",
          R"(tempos 120 122 125 125 128 128 128 130 130 135 135 135 140 140 140 145 145 150 150 155 160)",
          R"(velocity 210 60)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Effects\Music\Orchestra Hit\Orchestra Hit Tech; Strings\Koto\Koto 28; Strings\Piano\*;)"
          R"( Synth\Bass & Lead\*; Synth\+; Synth\Poly Synth\*; Synth\Synth Lead\*; Synth\Synth Calliope\*;)"
          R"( Synth\Wave\Saw\*; Synth\Wave\Square\*; Wind\Calliope\*; Wind\Organ\+; Wind\Organ\Drawbar\*;)"
          R"( Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
          R"(role Effect [3]: Effects\Abstract\*; Effects\Laser Gun\*; Effects\Music\Scratch\*)",
          R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
          R"( Synth\Atmosphere\*; Synth\Ethereal\Fantasia\*; Synth\Ethereal\Goblin\Goblin 9; Synth\Flute\*;)"
          R"( Synth\Pad\*; Synth\Soundtrack\*; Synth\Synth Strings\*; Synth\Wave\Sine\*)",
          R"(role Bass [1]: Strings\Guitar\Electric\Bass\*; Synth\Synth Bass\*)",
          R"(role Percussion [2]: *)",
          R"(type Original 0 {})",
          R"(type OctaveChange 1 {"Offset":-1} from Original)",
          R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
          R"(type DoubleVoice 3 {"Offset":12} from Original)",
          R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
          R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
          R"(model Melody {"measures":[4,8,16],"genre":[65],"note_span":[3,127],"note_avg_len":[2,20]})",
          R"(model Effect {"measures":[8],"genre":[65],"note_avg_len":[60,200],"note_density":[1,5]})",
          R"(model Pad {"measures":[8],"genre":[65],"note_density":[5,11]})",
          R"(model Bass {"measures":[8],"genre":[65],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[65],"instrument":[3]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[65],"instrument":[9],"note_includes":[36,36]})",
          R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track Effect "Effect" kind 1 group 0 volume 80/0/80 role Effect)",
          R"(  slot Effect/Effect1 "Effect 1" from Effect [Original])",
          R"(track Pad "Pad" kind 1 group 0 volume 60/0/70 role Pad)",
          R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
          R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
          R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
          R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
          R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
          R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
          R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
          R"(section Intro1 "Intro" 10: BassIntro Original fill; Effect1 Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp fill; Effect1 Original)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Pad1 Original fill; Bass1 RandomOffset fill;)"
          R"( Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Breakdown" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
          R"(line MelodyA)",
          R"(line MelodyB)",
          R"(line Effect X X)",
          R"(line Pad Pad X)",
          R"(line Bass)",
          R"(line Percussion)",
          R"(option 1: Intro1 | IntroRamp)",
          R"(option 1: Intro1 | IntroRamp > IntroBuildup1)",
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
          R"(option 6: Outro1 > Outro2)",
          R"(option 6: Outro1)",
          R"(option 6: Outro2)",
      });
}

// Minimal records what Techno records in velocity bounds, variation types, the models Melody, Pad, Bass
// and Percussion (apart from their genre), the tracks without Effect, the placements from
// "IntroBuildup1" to "Outro2" and the song-form options; its bass intro model asks for no sound kind,
// and its intros place the bass intro alone and unfilled.
TEST(VxGenreBook15, MinimalSharesWhatItSaysWithTechno) {
  auto techno = Built<VxGenreBook15>();
  auto minimal = Built<VxMinimalStyle>();
  // This changes the Techno object in place and must come before the comparisons: its models carry
  // genre 65 while Minimal's carry a list of two, so without it each model comparison below would
  // fail on the genre alone.
  SetGenre(*techno, VX_GENRE_MINIMAL, VxJson::array({VX_GENRE_MINIMAL, VX_GENRE_NONE}));
  EXPECT_EQ(techno->mOptions, minimal->mOptions);
  EXPECT_EQ(techno->mVariationTypes, minimal->mVariationTypes);
  // BassIntro is left out because its filters differ by more than the genre; it is pinned
  // separately below. Effect is left out because Minimal has no such model.
  for (const char* model : {"Melody", "Pad", "Bass", "Percussion"}) {
    EXPECT_EQ(techno->mPhraseModels[model], minimal->mPhraseModels[model]) << model;
  }
  // The exact list proves that Effect is absent, and it also keeps the loop below from passing
  // without a single comparison if the table were empty.
  EXPECT_EQ(Keys(minimal->mTracks), (std::vector<std::string>{"MelodyA", "MelodyB", "Pad", "Bass", "Percussion"}));
  // Walking Minimal's tracks rather than Techno's keeps Effect out of the comparison. A name that
  // Techno lacked would read as a null value and fail the check.
  for (const auto& [name, track] : minimal->mTracks.items()) {
    EXPECT_EQ(techno->mTracks[name], track) << name;
  }
  const std::vector<std::string> sections = Keys(minimal->mSections);
  // Stops the test on a mismatch, because the loop below uses one list of names for both styles
  // and skips entries by position, which has meaning only if names and order agree.
  ASSERT_EQ(sections, Keys(techno->mSections));
  // Index 2 is IntroBuildup1. The two entries before it, Intro1 and IntroRamp, differ on purpose:
  // Techno fills the bass intro and adds Effect1. Only the placements are compared, since the
  // label of Bridge differs between the styles.
  for (std::size_t i = 2; i < sections.size(); ++i) {
    EXPECT_EQ(techno->mSections[sections[i]]["fragments"], minimal->mSections[sections[i]]["fragments"]) << sections[i];
  }
  // Only the song-form options are compared, not the whole structure: Techno's arrangement lines
  // include one for Effect, which Minimal does not have.
  EXPECT_EQ(techno->mStructure["parts"], minimal->mStructure["parts"]);

  // Comparing the full text also proves that no "instrument" filter is present, which a check of
  // single fields would miss.
  EXPECT_EQ(minimal->mPhraseModels["BassIntro"].dump(), R"({"filters":{"measures":[2,4,6,8],"genre":[46,0]}})");
  EXPECT_EQ(techno->mPhraseModels["BassIntro"]["filters"]["instrument"], VxJson::parse("[3]"));
  // The prefix takes in all three sections whose names start with Intro, so the two differing
  // intros are pinned in full, together with the shared buildup. Neither of the first two has a
  // "fill" mark or a second placement.
  EXPECT_EQ(
      RowsOf(*minimal, "section Intro"),
      (std::vector<std::string>{R"(section Intro1 "Intro" 10: BassIntro Original)",
                                R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
                                R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Bass1 Original fill;)"
                                R"( Percussion1 Original fill)"}));
  EXPECT_EQ(RowsOf(*techno, "section Intro").front(),
            R"(section Intro1 "Intro" 10: BassIntro Original fill; Effect1 Original)");
  // The loop over sections leaves labels out, so this pair pins the one label that is meant to
  // differ.
  EXPECT_EQ(techno->mSections["Bridge"]["label"], "Breakdown");
  EXPECT_EQ(minimal->mSections["Bridge"]["label"], "Bridge");
}

TEST(VxGenreBook15, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// The expected values come from a data file here, not from literals in this test, so an intended
// change to a style's tables can need an update there as well as in the rows and totals above.
TEST(VxGenreBook15, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-12-15.json", Styles()); }
