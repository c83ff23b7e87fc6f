// The three styles of VxGenreBook08: each builds once without error and records exactly its tables;
// Orchestral and Cinematic record the orchestral material and the standard layout of the group;
// the factory gives each for its genre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook07.h"
#include "VxGenreBook08.h"
#include "VxStyleChecks.h"

using namespace vxstylecheck;

namespace {

const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook08>("VxGenreBook08", "VxGenreBook08", VX_MUSICTYPE_MINIMALIST),
      Case<VxCompleteStripMake>("VxCompleteStripMake", "VxGenreBook08", VX_MUSICTYPE_CHUT),
      Case<VxProductConfig>("VxProductConfig", "VxGenreBook08", VX_MUSICTYPE_SOMBER),
  };
  return styles;
}

// Orchestral from its first row to its first track (the layout is checked against the standard one).
constexpr const char* kOrchestralMaterial = R"L(
genre 49
tempos 65 70 75 75 80 80 85 85 90 90 90 95 95 100 100 100 105 105 110 110 115 120 125 130
velocity 210 60
role Lead [1]
  Combinations\Strings & Horns
  Strings\Banjo\*
  Strings\Cello\*
  Strings\Clavinet\*
  Strings\Dulcimer\*
  Strings\Guitar\+
  Strings\Guitar\12 String\*
  Strings\Guitar\Acoustic Guitar\*
  Strings\Guitar\Nylon\*
  Strings\Guitar\Steel\*
  Strings\Harp\*
  Strings\Harpsichord\*
  Strings\Koto\*
  Strings\Mandolin\*
  Strings\Piano\+
  Strings\Piano\Acoustic\*
  Strings\Piano\Bright\*
  Strings\Pizzicato\*
  Strings\Shamisen\*
  Strings\Sitar\*
  Strings\Viola\*
  Wind\Bassoon\*
  Wind\Brass\+
  Wind\Clarinet\*
  Wind\Flute\*
  Wind\Harmonica\*
  Wind\Horn\*
  Wind\Oboe\*
  Wind\Ocarina\*
  Wind\Piccolo\*
  Wind\Shakuhachi\*
  Wind\Shehnai\*
  Wind\Trombone\*
  Wind\Trumpet\*
  Wind\Tuba\*
role Pad [1]
  Strings\Slow Strings\*
  Strings\String Section\*
  Strings\Tremolo Strings\*
  Strings\Violin\*
  Wind\Voice\Choir\*
  Wind\Voice\Solo Vox\*
  Synth\Synth Vox\*
  Wind\Voice\Voice Oohs\*
  Wind\Whistle\*
role Bass [1]
  Strings\Guitar\Acoustic Bass\*
  Strings\Cello\*
  Strings\Contrabass\*
role Percussion [2]
  *
type Original 0 {}
type OctaveChange 1 {"Offset":-1} < Original
type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} < Original
type DoubleVoice 3 {"Offset":12} < Original
type TripleVoice 4 {"Offset":12,"Offset2":6} < Original
type VelocityRamp 5 {"StartVel":40,"EndVel":127} < Original
model Melody {"measures":[4,8,16],"genre":[49],"note_span":[3,127],"note_avg_len":[2,20]}
model Pad {"measures":[8],"genre":[49],"note_density":[5,11]}
model Bass {"measures":[8],"genre":[49],"instrument":[3],"note_span":[3,127]}
model BassIntro {"measures":[2,4,6,8],"genre":[49],"instrument":[3]}
model Percussion {"measures":[2,4,8],"genre":[49],"instrument":[9],"note_includes":[36,36]}
)L";

// Classical, row by row as its tables give it; the twentieth percussion path is the constant's.
constexpr const char* kClassical = R"L(
genre 70
tempos 65 70 75 75 80 80 85 85 90 90 90 95 95 100 100 100 105 105 110 110 115 120 125 130
velocity 210 60
role Lead [1]
  Combinations\Strings & Horns
  Strings\Clavinet\*
  Strings\Guitar\Acoustic Guitar\*
  Strings\Guitar\Nylon\*
  Strings\Harp\*
  Strings\Harpsichord\*
  Strings\Mandolin\*
  Strings\Piano\+
  Strings\Piano\Acoustic\*
  Strings\Piano\Bright\*
  Strings\Pizzicato\*
  Percussion\Pitched\Glockenspiel\*
  Percussion\Pitched\Marimba\*
  Percussion\Pitched\Timpani\*
  Percussion\Pitched\Vibraphone\*
  Percussion\Pitched\Xylophone\*
  Wind\Organ\Organ 21
  Wind\Organ\Organ 15
  Wind\Organ\Organ 4
  Wind\Organ\Organ 7
  Wind\Organ\Organ 11
  Wind\Organ\Organ 6
  Wind\Organ\Organ 13
  Wind\Organ\Organ 16
  Wind\Organ\Organ 14
  Wind\Organ\Helmand Organ
  Wind\Organ\JX Organ
  Wind\Organ\Organ 8
  Wind\Organ\Rock Organ 6
  Wind\Organ\Mega Organ 1
  Wind\Organ\Organ 3
  Wind\Organ\Organ 10
  Wind\Organ\Dr. Stein Organ
  Wind\Organ\Church Organ\*
  Wind\Organ\Pipe Organ\*
  Wind\Organ\Reed Organ\*
role Brass [1]
  Wind\Bassoon\*
  Wind\Brass\+
  Wind\Harmonica\*
  Wind\Horn\*
  Wind\Piccolo\*
  Wind\Trombone\*
  Wind\Trumpet\*
  Wind\Tuba\*
role Wind [1]
  Wind\Bassoon\*
  Wind\Clarinet\*
  Wind\Flute\+
  Wind\Harmonica\*
  Wind\Oboe\*
  Wind\Piccolo\*
  Wind\Recorder\*
role Strings [1]
  Strings\Slow Strings\*
  Strings\String Section\*
  Strings\Tremolo Strings\*
  Strings\Viola\*
  Strings\Violin\*
  Wind\Whistle\*
role Bass [1]
  Strings\Guitar\Acoustic Bass\*
  Strings\Cello\*
  Strings\Contrabass\*
role Percussion [2]
  Percussion\Unpitched\Low Woodblock\*
  Percussion\Unpitched\Open Triangle\*
  Percussion\Unpitched\Triangle\*
  Percussion\Unpitched\Claves\*
  Percussion\Unpitched\Bass Drum\TR-808 Bass Drum
  Percussion\Unpitched\Acoustic Bass Drum\Power Acoustic Bass Drum
  Percussion\Unpitched\Acoustic Bass Drum\CM-64 Acoustic Bass Drum
  Percussion\Unpitched\Acoustic Bass Drum\Orchestra Acoustic Bass Drum 4
  Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 2a
  Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 3a
  Percussion\Unpitched\Acoustic Bass Drum\Standard Acoustic Bass Drum
  Percussion\Unpitched\Acoustic Bass Drum\TR-909 Acoustic Bass Drum
  Percussion\Unpitched\Acoustic Bass Drum\TR-808 Acoustic Bass Drum 2
  Percussion\Unpitched\Acoustic Bass Drum\TR-101 Acoustic Bass Drum
  Percussion\Unpitched\Bass Drum\Concert Bass Drum
  Percussion\Unpitched\Bass Drum\TR-909 Bass Drum
  Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 2
  Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 4
  Percussion\Unpitched\Electric Bass Drum\TR-808 Electric Bass Drum 2
  Percussion\Unpitched\Electric Bass Drum\Studio Electric Bass Drum
  Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum
  Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 6
  Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 2a
  Percussion\Unpitched\Electric Bass Drum\SC-55 Electric Bass Drum
  Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 3a
  Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 5
  Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 4
type Original 0 {}
type OctaveChange 1 {"Offset":-1} < Original
type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} < Original
type DoubleVoice 3 {"Offset":12} < Original
type TripleVoice 4 {"Offset":12,"Offset2":6} < Original
type VelocityRamp 5 {"StartVel":40,"EndVel":127} < Original
model Lead {"measures":[4,8,16],"genre":[70],"note_span":[3,127],"note_avg_len":[2,20]}
model Brass {"measures":[4,8,16],"genre":[70],"note_span":[3,127],"note_avg_len":[2,20]}
model Wind {"measures":[4,8,16],"genre":[70],"note_span":[3,127],"note_avg_len":[2,20]}
model Strings {"measures":[8],"genre":[70],"note_density":[5,11]}
model Bass {"measures":[8],"genre":[70],"instrument":[3],"note_span":[3,127]}
model BassIntro {"measures":[2,4,6,8],"genre":[70],"instrument":[3]}
model Percussion {"measures":[2,4,8],"genre":[70],"instrument":[9],"note_span":[1,1]}
track Lead "Lead" kind 1 group 0 volume 90/0/100 role Lead
  slot LeadA1 "Lead 1" from Lead: Original RandomOffset; keys 36-95
  slot LeadA2 "Lead 2" from Lead: Original RandomOffset; keys 36-95
track Brass "Brass" kind 1 group 0 volume 70/0/80 role Brass
  slot BrassB1 "Brass 1" from Brass: Original RandomOffset; keys 36-95
  slot BrassB2 "Brass 2" from Brass: Original RandomOffset; keys 36-95
track Wind "Wind" kind 1 group 0 volume 70/0/80 role Wind
  slot Wind1 "Wind 1" from Wind: Original RandomOffset; keys 36-95
  slot Wind2 "Wind 2" from Wind: Original RandomOffset; keys 36-95
track Strings "Strings" kind 1 group 0 volume 80/0/80 role Strings
  slot Strings1 "Strings 1" from Strings: Original RandomOffset; keys 36-95
  slot Strings2 "Strings 2" from Strings: Original RandomOffset; keys 36-95
track Bass "Bass" kind 2 group 0 volume 70/0/80 role Bass
  slot Bass1 "Bass 1" from Bass: Original RandomOffset; keys 36-60
  slot Bass2 "Bass 2" from Bass: Original; keys 36-60
  slot BassIntro "Bass Intro" from BassIntro: Original VelocityRamp; keys 36-60
track Percussion "Percussion" kind 3 group 0 volume 90/0/90 role Percussion
  slot Percussion1 "Percussion 1" from Percussion: Original
  slot Percussion2 "Percussion 2" from Percussion: Original
section Intro1 "Intro" kind 10
  BassIntro Original
section IntroRamp "Intro" kind 10
  BassIntro VelocityRamp
section Verse1 "Verse" kind 30
  LeadA1 Original fill
  Strings1 RandomOffset fill
  Bass2 Original fill
  Percussion1 Original fill
section Verse2 "Verse" kind 30
  LeadA2 Original fill
  BrassB1 Original fill
  Wind1 Original fill
  Percussion2 Original fill
section Verse3 "Verse" kind 30
  LeadA1 Original fill
  BrassB2 Original fill
  Strings2 RandomOffset fill
  Bass1 Original fill
section Verse4 "Verse" kind 30
  BrassB1 Original fill
  Wind2 Original fill
  Bass1 Original fill
  Percussion1 Original fill
section Verse5 "Verse" kind 30
  LeadA2 Original fill
  Strings2 RandomOffset fill
section Chorus "Chorus" kind 40
  LeadA1 Original fill
  BrassB1 Original fill
  Wind1 Original fill
  Strings1 RandomOffset fill
  Bass1 Original fill
  Percussion2 Original fill
section Bridge1 "Bridge" kind 50
  Wind1 Original fill
  Strings1 RandomOffset fill
section Bridge2 "Bridge" kind 50
  Wind2 Original fill
  Strings2 RandomOffset fill
section Outro1 "Outro" kind 60
  Percussion1 Original fill
section Outro2 "Outro" kind 60
  Wind2 Original fill
section Outro3 "Outro" kind 60
  Strings2 RandomOffset fill
line Lead
line Brass Brass Brass X
line Wind Wind Wind Wind Wind X
line Strings
line Bass
line Percussion
option 1: Intro1 | IntroRamp | X
option 2: Verse1 > Verse3 > Verse2 > Chorus
option 2: Verse3 > Verse5 > Verse1 > Chorus
option 2: Verse2 > Verse4 > Verse1 > Verse5 > Chorus
option 2: Verse5 > Verse4 > Verse3 > Verse2 > Chorus
option 2: Verse1 > Verse2 > Chorus
option 2: Verse3 > Verse2 > Chorus
option 3: Bridge1 | Bridge2
option 3: Verse1 > Bridge1
option 3: Verse2 > Bridge2
option 3: Verse5 > Verse3 > Bridge2
option 3: Verse4 > Bridge1
option 4: Verse1 > Chorus
option 4: Verse2 > Chorus
option 4: Verse3 > Chorus
option 4: Verse4 > Chorus
option 4: Verse5 > Chorus
option 4: Verse1 > Chorus > Chorus
option 4: Verse2 > Chorus > Chorus
option 4: Verse3 > Chorus > Chorus
option 4: Verse4 > Chorus > Chorus
option 4: Verse5 > Chorus > Chorus
option 4: Verse1 > Verse2 > Chorus
option 4: Verse2 > Verse3 > Chorus
option 4: Verse3 > Verse4 > Chorus
option 4: Verse4 > Verse5 > Chorus
option 5: Bridge1 > Verse5 > Chorus
option 5: Bridge2 > Verse2 > Chorus
option 5: Bridge1 > Verse1 > Chorus
option 5: Bridge1 > Verse3
option 5: Bridge2 > Verse4
option 6: Outro1 | Outro2 | Outro3 | X
)L";

}  // namespace

TEST(VxGenreBook08, EveryStyleBuildsOnceWithoutError) {
  for (const auto& style : Styles()) ExpectBuildsOnlyOnce(style);
}

TEST(VxGenreBook08, TableSizes) {
  const Counts orchestral{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  const Counts classical{6, 6, 7, 6, 13, 13, 33, 31, 6, 32, 137};
  EXPECT_EQ(CountRows(*Built<VxGenreBook08>()), orchestral);
  EXPECT_EQ(CountRows(*Built<VxCompleteStripMake>()), orchestral);
  EXPECT_EQ(CountRows(*Built<VxProductConfig>()), classical);
}

// Orchestral records the orchestral material and then the standard layout of the group (as Asian of
// VxGenreBook07 records it) with the percussion track at expression 80.
TEST(VxGenreBook08, OrchestralRecordsItsMaterialAndTheStandardLayout) {
  auto orchestral = Built<VxGenreBook08>();
  const std::vector<std::string> rows = Listing(*orchestral);
  EXPECT_EQ(RowsBetween(rows, "genre ", "track "), Rows(kOrchestralMaterial));
  auto standard = Built<VxGenreBook07>();
  standard->mTrInstruments["Percussion"]["expression"] = 80;
  EXPECT_EQ(orchestral->mTrInstruments, standard->mTrInstruments);
  EXPECT_EQ(orchestral->mSongEventsList, standard->mSongEventsList);
  EXPECT_EQ(orchestral->mSyStructure, standard->mSyStructure);
  EXPECT_EQ(orchestral->mCompelGroup, 1);
}

// Cinematic's tables equal Orchestral's but for the genre and the organ path among the lead paths,
// between the ocarina and the piccolo.
TEST(VxGenreBook08, CinematicIsOrchestralWithTheOrgans) {
  auto expected = Built<VxGenreBook08>();
  expected->mEditSection["genre"] = VX_MUSICTYPE_CHUT;
  for (auto& model : expected->mLocalSongs) model["filters"]["genre"] = VxJson::array({13});
  VxJson& lead = expected->mGenreLoops["Lead"]["filters"]["path"];
  ASSERT_EQ(lead[28], R"(Wind\Ocarina\*)");
  lead.insert(lead.begin() + 29, R"(Wind\Organ\*)");
  EXPECT_EQ(AllTables(*Built<VxCompleteStripMake>()), AllTables(*expected));
}

TEST(VxGenreBook08, ClassicalRecordsItsTables) {
  auto classical = Built<VxProductConfig>();
  ExpectListing(*classical, kClassical);
  // No grouped track: the composer keeps the single-pitch percussion on one track.
  EXPECT_EQ(classical->mCompelGroup, 0);
  EXPECT_EQ(classical->mGenreLoops["Percussion"]["filters"]["path"][19], VX_CLASSICAL_EXTRA_BASS_DRUM_PATH);
}

TEST(VxGenreBook08, FactoryGivesEachStyleForItsGenre) {
  for (const auto& style : Styles()) ExpectFactoryGives(style);
}

// The digest leaves Classical's twentieth percussion path open (null): the comparison takes the
// constant's path there.
TEST(VxGenreBook08, AgreesWithTheStyleDigest) {
  VxJson digest = ReadDigest("styles-22-23.json");
  if (digest.is_null()) GTEST_SKIP() << "no style digest beside the repository";
  VxJson& path = digest["VxProductConfig"]["roles"]["Percussion"][19];
  if (path.is_null()) path = VX_CLASSICAL_EXTRA_BASS_DRUM_PATH;
  for (const auto& style : Styles()) ExpectAgreesWithDigest(digest, style);
}
