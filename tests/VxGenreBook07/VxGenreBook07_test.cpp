// The four styles of VxGenreBook07: each builds once without error and records exactly the standard
// material and layout, differing only in the genre and the models' genre list; the factory gives each
// for its genre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook07.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// The list is a function-local static: the first call builds it and later calls return the same
// vector by reference. Its order is part of the contract, because MembersDifferOnlyInTheirGenre
// picks the styles by index and pairs each with a genre list. A new style belongs at the end, or
// those indices have to move with it.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook07>("VxGenreBook07", VX_GENRE_ASIAN, "VxGenreBook07"),
      Case<VxArabicStyle>("VxArabicStyle", VX_GENRE_ARABIC, "VxGenreBook07"),
      Case<VxChineseStyle>("VxChineseStyle", VX_GENRE_CHINESE, "VxGenreBook07"),
      Case<VxIndianStyle>("VxIndianStyle", VX_GENRE_INDIAN, "VxGenreBook07"),
  };
  return styles;
}

// Asian, row by row as the standard material and layout give it.
const Rows kAsian = {
    R"(genre 4)",
    R"(tempos 100 105 110 110 114 115 115 120 120 120 120 122 125 125 125 130)",
    R"(velocity 210 60)",
    R"(role Lead [1]: Strings\Banjo\*; Strings\Clavinet\Clavinet 28; Strings\Dulcimer\Dulcimer 7;)"
    R"( Strings\Guitar\12 String\*; Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Feedback\*;)"
    R"( Strings\Guitar\Electric\Muted\*; Strings\Guitar\Jazz\*; Strings\Guitar\Nylon\*;)"
    R"( Strings\Guitar\Steel\*; Strings\Piano\*; Synth\Bass & Lead\*; Synth\Poly Synth\*; Synth\Synth Lead\*;)"
    R"( Synth\Wave\Saw\Saw Wave 11; Synth\Chiffer Lead\Chiffer Lead 25; Wind\Flute\Flute 10; Wind\Organ\+;)"
    R"( Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*; Wind\Saxophone\*)",
    R"(role Pad [1]: Strings\Cello\*; Strings\Slow Strings\*; Strings\String Section\*;)"
    R"( Strings\Tremolo Strings\*; Strings\Violin\*; Synth\Atmosphere\*; Synth\Ethereal\Crystal\Crystal;)"
    R"( Synth\Ethereal\Fantasia\Fantasia 5; Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*; Synth\Soundtrack\*;)"
    R"( Synth\Synth Strings\*; Wind\Tuba\*; Wind\Voice\Choir\*; Wind\Voice\Solo Vox\*; Synth\Synth Vox\*;)"
    R"( Wind\Whistle\*)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*;)"
    R"( Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*;)"
    R"( Strings\Guitar\Electric\Slap Bass\*; Synth\Synth Bass\*)",
    R"(role Percussion [2]: *)",
    R"(type Original 0 {})",
    R"(type OctaveChange 1 {"Offset":-1} from Original)",
    R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
    R"(type DoubleVoice 3 {"Offset":12} from Original)",
    R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
    R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
    R"(model Melody {"measures":[4,8,16],"genre":[4,0],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Pad {"measures":[8],"genre":[4,0],"note_density":[5,11]})",
    R"(model Bass {"measures":[8],"genre":[4,0],"instrument":[3]})",
    R"(model BassIntro {"measures":[2,4,6,8],"genre":[4,0]})",
    R"(model Percussion {"measures":[2,4,8],"genre":[4,0],"instrument":[9]})",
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
    R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; Bass2 Original fill)",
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
};

}  // namespace

// The designated initialiser sets just mStandardVelocity; the other options keep their defaults.
// The pair this style records is the row "velocity 210 60" in kAsian.
TEST(VxGenreBook07, EveryStyleBuildsOnceWithoutError) { ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true}); }

// Compares sizes only, so a failure here tells quickly which table grew or shrank, while the row
// and table comparisons below cover the contents.
TEST(VxGenreBook07, TableSizes) {
  // The numbers can be recounted from kAsian. The nine slots are 2 + 2 + 1 + 3 + 1 over the five
  // tracks. The ten sections hold 1 + 1 + 3 + 4 + 4 + 3 + 3 + 3 + 2 + 1 = 25 placements, and 20 of
  // them carry "fill", since the two intros and two outros account for the five that do not. The
  // 16 options are 3 + 2 + 3 + 3 + 2 + 3 over the positions 1 to 6.
  const Counts standard{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  for (const auto& style : Styles()) {
    // A kit can be built only once, so the loop makes a new one for each style instead of sharing
    // one.
    auto kit = style.mMake();
    // Code 0 with an empty text is the result of a build without error. ASSERT ends the test at
    // the first failing style, as counting a half-built kit would only add misleading failures.
    ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
    // EXPECT lets the loop go on to the next style after a mismatch, so the message has to name
    // the style it belongs to.
    EXPECT_EQ(CountRows(*kit), standard) << style;
  }
}

// Asian is the one style here that is spelled out row by row; the other three are checked against
// it in the next test. A deliberate change to the shared material or layout therefore has to be
// made in kAsian, and in the counts above if a table changes its size.
TEST(VxGenreBook07, AsianRecordsTheStandardTables) { ExpectRows(*Built<VxGenreBook07>(), kAsian); }

// The four record Asian's tables but for the genre and the genre list of every model: the own genre
// and genre 0, or the own genre alone for Indian.
TEST(VxGenreBook07, MembersDifferOnlyInTheirGenre) {
  // This build is the base from which all four expected tables are derived.
  auto asian = Built<VxGenreBook07>();
  // The lists stand for the "genre" filter of the models. Entry 0 is Asian itself with [4, 0], the
  // list kAsian already shows, so it also checks that WithGenre reproduces the base when nothing
  // should differ. VxJson::array keeps Indian's single value a list, [37], instead of a plain
  // number.
  const std::vector<std::pair<StyleCase, VxJson>> members = {
      {Styles()[0], VxJson::array({4, 0})},
      {Styles()[1], VxJson::array({3, 0})},
      {Styles()[2], VxJson::array({10, 0})},
      {Styles()[3], VxJson::array({37})},
  };
  for (const auto& [style, genres] : members) {
    // Only the genre and the genre lists are replaced, so everything else in the expected value is
    // still Asian's.
    const VxJson expected = WithGenre(*asian, style.mGenre, genres);
    auto kit = style.mMake();
    ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
    // The whole tables are compared, not their printed rows, so a style that strays in a single
    // field fails even if its counts agree.
    EXPECT_EQ(AllTables(*kit), expected) << style;
  }
}

// Covers the other way to get a style: by its genre through the factory instead of by its class,
// with the same list as the build test.
TEST(VxGenreBook07, FactoryGivesEachStyleForItsGenre) { ExpectFactoryGives(Styles()); }

// The digest is a second statement of the styles, kept outside the code. The tests of
// VxGenreBook08 and VxGenreBook09 read the same file, so an edit to it can affect them too.
TEST(VxGenreBook07, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-07-11.json", Styles()); }
