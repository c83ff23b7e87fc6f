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
#include "VxStyleChecks.h"

using namespace vxstylecheck;

namespace {

const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook07>("VxGenreBook07", "VxGenreBook07", VX_MUSICTYPE_ARAB),
      Case<VxReflexBass>("VxReflexBass", "VxGenreBook07", VX_MUSICTYPE_AMB),
      Case<VxBuilderDistorter>("VxBuilderDistorter", "VxGenreBook07", VX_MUSICTYPE_CELT),
      Case<VxHelpLibTreble>("VxHelpLibTreble", "VxGenreBook07", VX_MUSICTYPE_INDIA),
  };
  return styles;
}

// Asian, row by row as the standard material and layout give it.
constexpr const char* kAsian = R"L(
genre 4
tempos 100 105 110 110 114 115 115 120 120 120 120 122 125 125 125 130
velocity 210 60
role Lead [1]
  Strings\Banjo\*
  Strings\Clavinet\Clavinet 28
  Strings\Dulcimer\Dulcimer 7
  Strings\Guitar\12 String\*
  Strings\Guitar\Electric\Clean\*
  Strings\Guitar\Electric\Feedback\*
  Strings\Guitar\Electric\Muted\*
  Strings\Guitar\Jazz\*
  Strings\Guitar\Nylon\*
  Strings\Guitar\Steel\*
  Strings\Piano\*
  Synth\Bass & Lead\*
  Synth\Poly Synth\*
  Synth\Synth Lead\*
  Synth\Wave\Saw\Saw Wave 11
  Synth\Chiffer Lead\Chiffer Lead 25
  Wind\Flute\Flute 10
  Wind\Organ\+
  Wind\Organ\Hammond\*
  Wind\Organ\Percursive Organ\*
  Wind\Saxophone\*
role Pad [1]
  Strings\Cello\*
  Strings\Slow Strings\*
  Strings\String Section\*
  Strings\Tremolo Strings\*
  Strings\Violin\*
  Synth\Atmosphere\*
  Synth\Ethereal\Crystal\Crystal
  Synth\Ethereal\Fantasia\Fantasia 5
  Synth\Ethereal\Goblin\Goblin 9
  Synth\Pad\*
  Synth\Soundtrack\*
  Synth\Synth Strings\*
  Wind\Tuba\*
  Wind\Voice\Choir\*
  Wind\Voice\Solo Vox\*
  Synth\Synth Vox\*
  Wind\Whistle\*
role Bass [1]
  Strings\Contrabass\*
  Strings\Guitar\Acoustic Bass\*
  Strings\Guitar\Electric\Bass\*
  Strings\Guitar\Electric\Fretless Bass\*
  Strings\Guitar\Electric\Picked Bass\*
  Strings\Guitar\Electric\Slap Bass\*
  Synth\Synth Bass\*
role Percussion [2]
  *
type Original 0 {}
type OctaveChange 1 {"Offset":-1} < Original
type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} < Original
type DoubleVoice 3 {"Offset":12} < Original
type TripleVoice 4 {"Offset":12,"Offset2":6} < Original
type VelocityRamp 5 {"StartVel":40,"EndVel":127} < Original
model Melody {"measures":[4,8,16],"genre":[4,0],"note_span":[3,127],"note_avg_len":[2,20]}
model Pad {"measures":[8],"genre":[4,0],"note_density":[5,11]}
model Bass {"measures":[8],"genre":[4,0],"instrument":[3]}
model BassIntro {"measures":[2,4,6,8],"genre":[4,0]}
model Percussion {"measures":[2,4,8],"genre":[4,0],"instrument":[9]}
track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead
  slot MelodyA1 "Melody A1" from Melody: Original RandomOffset; keys 36-95
  slot MelodyA2 "Melody A2" from Melody: Original RandomOffset; keys 36-95
track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead
  slot MelodyB1 "Melody B1" from Melody: Original RandomOffset; keys 36-95
  slot MelodyB2 "Melody B2" from Melody: Original RandomOffset; keys 36-95
track Pad "Pad" kind 1 group 0 volume 60/0/70 role Pad
  slot Pad1 "Pad 1" from Pad: Original RandomOffset
track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass
  slot Bass1 "Bass 1" from Bass: Original RandomOffset; keys 36-60
  slot Bass2 "Bass 2" from Bass: Original; keys 36-60
  slot BassIntro "Bass Intro" from BassIntro: Original VelocityRamp; keys 36-60
track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion
  slot Percussion1 "Percussion" from Percussion: Original
section Intro1 "Intro" kind 10
  BassIntro Original
section IntroRamp "Intro" kind 10
  BassIntro VelocityRamp
section IntroBuildup1 "Intro Buildup" kind 20
  Pad1 Original fill
  Bass1 Original fill
  Percussion1 Original fill
section Verse1 "Verse" kind 30
  MelodyA1 Original fill
  Pad1 RandomOffset fill
  Bass1 Original fill
  Percussion1 Original fill
section Verse2 "Verse" kind 30
  MelodyA2 Original fill
  Pad1 Original fill
  Bass1 RandomOffset fill
  Percussion1 Original fill
section Chorus1 "Chorus" kind 40
  MelodyB1 Original fill
  Bass2 Original fill
  Percussion1 Original fill
section Chorus2 "Chorus" kind 40
  MelodyB2 Original fill
  Bass2 Original fill
  Percussion1 Original fill
section Bridge "Bridge" kind 50
  MelodyB2 RandomOffset fill
  Pad1 Original fill
  Bass2 Original fill
section Outro1 "Outro" kind 60
  Bass2 Original
  Percussion1 Original
section Outro2 "Outro" kind 60
  Percussion1 Original
line MelodyA
line MelodyB
line Pad Pad X
line Bass
line Percussion
option 1: Intro1 | IntroRamp
option 1: Intro1 | IntroRamp > IntroBuildup1
option 1: IntroBuildup1
option 2: Verse1 > Chorus1 > Verse2 > Chorus1
option 2: Verse1 > Verse2 > Chorus1
option 3: Bridge
option 3: Verse1 > Bridge
option 3: Verse2 > Bridge
option 4: Verse1 > Chorus2
option 4: Verse1 > Chorus2 > Chorus2
option 4: Verse1 > Verse2 > Chorus1
option 5: Bridge > Verse1 > Verse2 > Chorus2
option 5: Verse1 > Verse2 > Chorus2
option 6: Outro1 > Outro2
option 6: Outro1
option 6: Outro2
)L";

}  // namespace

TEST(VxGenreBook07, EveryStyleBuildsOnceWithoutError) {
  for (const auto& style : Styles()) ExpectBuildsOnlyOnce(style);
}

TEST(VxGenreBook07, TableSizes) {
  const Counts standard{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  for (const auto& style : Styles()) {
    auto kit = style.mMake();
    ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
    EXPECT_EQ(CountRows(*kit), standard) << style;
  }
}

TEST(VxGenreBook07, AsianRecordsTheStandardTables) { ExpectListing(*Built<VxGenreBook07>(), kAsian); }

// The four record Asian's tables but for the genre and the genre list of every model: the own genre
// and genre 0, or the own genre alone for Indian.
TEST(VxGenreBook07, MembersDifferOnlyInTheirGenre) {
  const VxJson asian = AllTables(*Built<VxGenreBook07>());
  const std::vector<std::pair<StyleCase, VxJson>> members = {
      {Styles()[0], VxJson::array({4, 0})},
      {Styles()[1], VxJson::array({3, 0})},
      {Styles()[2], VxJson::array({10, 0})},
      {Styles()[3], VxJson::array({37})},
  };
  for (const auto& [style, genres] : members) {
    VxJson expected = asian;
    expected["settings"]["genre"] = style.mGenre;
    for (auto& model : expected["models"]) model["filters"]["genre"] = genres;
    auto kit = style.mMake();
    ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
    EXPECT_EQ(AllTables(*kit), expected) << style;
  }
}

TEST(VxGenreBook07, FactoryGivesEachStyleForItsGenre) {
  for (const auto& style : Styles()) ExpectFactoryGives(style);
}

TEST(VxGenreBook07, AgreesWithTheStyleDigest) {
  const VxJson digest = ReadDigest("styles-22-23.json");
  if (digest.is_null()) GTEST_SKIP() << "no style digest beside the repository";
  for (const auto& style : Styles()) ExpectAgreesWithDigest(digest, style);
}
