// The three styles of VxGenreBook12 (Trance, Progressive Trance, Psytrance): each builds once without error and records
// exactly its rule rows; the composer's factory gives each for its genre; the built tables agree with the
// style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook12.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Three tests take their styles from here: the build check, the factory check and the digest
// check. The Progressive Trance and Psytrance comparisons further down build their styles by type
// and do not depend on the list.
const std::vector<StyleCase>& Styles() {
  // Built once on first use and then shared by reference, so the tests all read the same entries
  // and none can alter them.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook12>("VxGenreBook12", VX_GENRE_TRANCE),
      Case<VxProgressiveTranceStyle>("VxProgressiveTranceStyle", VX_GENRE_PROGRESSIVE_TRANCE),
      Case<VxPsytranceStyle>("VxPsytranceStyle", VX_GENRE_PSYTRANCE),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook12, EveryStyleBuildsOnceAndConsistently) {
  // The variation names agree with Trance's slots: the melody, Pad1 and Bass1 slots offer
  // RandomOffset, only BassIntro offers VelocityRamp, and each slot offers Original.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// Trance's 25 placements come from ten sections, 1+1+3+4+4+3+3+3+2+1. The five in Intro1,
// IntroRamp, Outro1 and Outro2 are not filled, which gives 20. Its 16 options are 3+2+3+3+2+3 over
// the six song parts.
TEST(VxGenreBook12, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook12>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96}));
  EXPECT_EQ(CountRows(*Built<VxProgressiveTranceStyle>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96}));
  // Psytrance has one option fewer than Trance and therefore one builder call fewer; the other
  // counts are equal.
  EXPECT_EQ(CountRows(*Built<VxPsytranceStyle>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, 15, 95}));
}

TEST(VxGenreBook12, TranceRecordsItsTables) {
  // This is the literal record on which the Progressive Trance test below builds, so an edit to a
  // Trance rule shows up here first. Repeated tempos are part of the record: 128 stands three
  // times among the seven values. The section keyed "Bridge" carries the label "Breakdown", and
  // the options refer to it by its key, so the label can change without touching the song form.
  ExpectRows(
      *Built<VxGenreBook12>(),
      {
          R"(genre 66)",
          R"(tempos 126 128 128 128 130 130 132)",
          R"(velocity 210 60)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Effects\Music\Orchestra Hit\Orchestra Hit Tech; Strings\Koto\Koto 28; Strings\Piano\*;)"
          R"( Synth\Bass & Lead\*; Synth\Flute\*; Synth\Poly Synth\*; Synth\Synth Calliope\*; Synth\Synth Lead\*;)"
          R"( Synth\Wave\Saw\*; Synth\Wave\Square\*; Wind\Calliope\*; Wind\Organ\+; Wind\Organ\Drawbar\*;)"
          R"( Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
          R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
          R"( Synth\Atmosphere\*; Synth\Ethereal\Fantasia\*; Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*;)"
          R"( Synth\Soundtrack\*; Synth\Synth Strings\*)",
          R"(role Bass [1]: Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*; Synth\Synth Bass\*)",
          R"(role Percussion [2]: *)",
          R"(type Original 0 {})",
          R"(type OctaveChange 1 {"Offset":-1} from Original)",
          R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
          R"(type DoubleVoice 3 {"Offset":12} from Original)",
          R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
          R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
          R"(model Melody {"measures":[4,8,16],"genre":[66],"note_span":[3,127],"note_avg_len":[2,20]})",
          R"(model Pad {"measures":[8],"genre":[66],"note_density":[5,11]})",
          R"(model Bass {"measures":[8],"genre":[66],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[66],"instrument":[3]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[66],"instrument":[9],"note_includes":[36,36]})",
          R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track Pad "Pad" kind 1 group 0 volume 60/0/70 role Pad)",
          R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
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
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Breakdown" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; Bass2 Original fill)",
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

// Progressive Trance records the Trance rules with its own genre (models searching [52, 66]), its own
// tempos and "Synth Lead" before "Synth Calliope" among the lead paths.
TEST(VxGenreBook12, ProgressiveTranceIsTranceWithItsGenreTemposAndLeadOrder) {
  // Starts from a freshly built Trance, changes it step by step and compares the result with the
  // real style. A change to a rule that both styles share passes here as long as it is made in
  // both.
  auto expected = Built<VxGenreBook12>();
  auto progressive = Built<VxProgressiveTranceStyle>();
  // The style's own genre comes first in the search list and Trance second; swapping them would
  // make the model filters differ in the final comparison.
  SetGenre(*expected, VX_GENRE_PROGRESSIVE_TRANCE, VxJson::array({VX_GENRE_PROGRESSIVE_TRANCE, VX_GENRE_TRANCE}));
  // Replaces the whole tempo list instead of adding to it, so none of Trance's seven values is
  // carried over unless it is repeated here, as 128, 130 and 132 are.
  expected->mSettings["bpm"] = VxJson::parse("[128, 130, 130, 132, 132, 135, 135, 135, 138, 138, 140, 140, 145, 150]");
  VxJson& lead = expected->mRoles["Lead"]["filters"]["path"];
  // Pins the two positions before the swap. If a path were added earlier in Trance's lead list,
  // the swap would exchange the wrong entries, and the only sign would be a mismatch between
  // complete tables.
  ASSERT_EQ(lead[6], R"(Synth\Synth Calliope\*)");
  ASSERT_EQ(lead[7], R"(Synth\Synth Lead\*)");
  // The variable lead refers into expected, so the swap changes the table that is compared below.
  std::swap(lead[6], lead[7]);
  // Compares complete tables, so a difference that is not applied above fails the test.
  EXPECT_EQ(AllTables(*expected), AllTables(*progressive));
}

// Psytrance plays a chorus twice in a row in five of its six song-form options that hold a chorus.
TEST(VxGenreBook12, PsytrancePlaysChorusesTwice) {
  auto psy = Built<VxPsytranceStyle>();
  // Both count options, not choruses: an option adds at most one to each, however many choruses it
  // holds.
  int withChorus = 0, twice = 0;
  // The outer loop runs over the song parts and the inner one over the options of each part.
  for (const auto& options : psy->mStructure["parts"]) {
    for (const auto& option : options) {
      // Reset for each option, so a chorus in one option cannot mark the next.
      bool chorus = false, repeated = false;
      const VxJson& steps = option["sections"];
      for (std::size_t i = 0; i < steps.size(); ++i) {
        // Only the first alternative of a step decides whether it counts as a chorus.
        const std::string section = steps[i][0];
        if (section.starts_with("Chorus")) chorus = true;
        // The check on i keeps steps[i - 1] inside the list. Whole steps are compared, so Chorus1
        // followed by Chorus2 is no repeat, and neither is Chorus1 > Verse2 > Chorus1, where a
        // verse stands between. Verse1 > Chorus2 > Chorus2 sets the flag at its third step.
        if (i > 0 && section.starts_with("Chorus") && steps[i] == steps[i - 1]) repeated = true;
      }
      // A bool adds 0 or 1 to the integer.
      withChorus += chorus;
      twice += repeated;
    }
  }
  // The two exact numbers together say that a single chorus option has no doubled chorus. For
  // comparison, Trance's rows would give 7 and 1, its one doubled chorus being in song part 4.
  EXPECT_EQ(withChorus, 6);
  EXPECT_EQ(twice, 5);
}

// Each Case pairs a class with the genre constant that must lead to it, so giving two styles each
// other's genre would be noticed here.
TEST(VxGenreBook12, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// The digest file spans several genre books, and other tests read it too, so an edit to it should
// stay within the entries of the style concerned.
TEST(VxGenreBook12, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-12-15.json", Styles()); }
