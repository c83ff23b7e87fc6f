// The three styles of VxGenreBook08: each builds once without error and records exactly its rule rows;
// Orchestral and Cinematic record the orchestral material and the standard layout of the group;
// the factory gives each for its genre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook07.h"
#include "VxGenreBook08.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Built on the first call and returned by reference afterwards. The tests below hand the list on
// whole and never index it, so its order decides only the order of the checks. A style added here
// is covered by the build, factory and digest tests, but needs its own line in TableSizes and its
// own check of the contents.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook08>("VxGenreBook08", VX_GENRE_ORCHESTRAL, "VxGenreBook08"),
      Case<VxCinematicStyle>("VxCinematicStyle", VX_GENRE_CINEMATIC, "VxGenreBook08"),
      Case<VxClassicalStyle>("VxClassicalStyle", VX_GENRE_CLASSICAL, "VxGenreBook08"),
  };
  return styles;
}

// Orchestral from its first row to its first track (the layout is checked against the standard one).
const Rows kOrchestralMaterial = {
    R"(genre 49)",
    R"(tempos 65 70 75 75 80 80 85 85 90 90 90 95 95 100 100 100 105 105 110 110 115 120 125 130)",
    R"(velocity 210 60)",
    R"(role Lead [1]: Combinations\Strings & Horns; Strings\Banjo\*; Strings\Cello\*; Strings\Clavinet\*;)"
    R"( Strings\Dulcimer\*; Strings\Guitar\+; Strings\Guitar\12 String\*; Strings\Guitar\Acoustic Guitar\*;)"
    R"( Strings\Guitar\Nylon\*; Strings\Guitar\Steel\*; Strings\Harp\*; Strings\Harpsichord\*;)"
    R"( Strings\Koto\*; Strings\Mandolin\*; Strings\Piano\+; Strings\Piano\Acoustic\*;)"
    R"( Strings\Piano\Bright\*; Strings\Pizzicato\*; Strings\Shamisen\*; Strings\Sitar\*; Strings\Viola\*;)"
    R"( Wind\Bassoon\*; Wind\Brass\+; Wind\Clarinet\*; Wind\Flute\*; Wind\Harmonica\*; Wind\Horn\*;)"
    R"( Wind\Oboe\*; Wind\Ocarina\*; Wind\Piccolo\*; Wind\Shakuhachi\*; Wind\Shehnai\*; Wind\Trombone\*;)"
    R"( Wind\Trumpet\*; Wind\Tuba\*)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
    R"( Strings\Violin\*; Wind\Voice\Choir\*; Wind\Voice\Solo Vox\*; Synth\Synth Vox\*;)"
    R"( Wind\Voice\Voice Oohs\*; Wind\Whistle\*)",
    R"(role Bass [1]: Strings\Guitar\Acoustic Bass\*; Strings\Cello\*; Strings\Contrabass\*)",
    R"(role Percussion [2]: *)",
    R"(type Original 0 {})",
    R"(type OctaveChange 1 {"Offset":-1} from Original)",
    R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
    R"(type DoubleVoice 3 {"Offset":12} from Original)",
    R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
    R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
    R"(model Melody {"measures":[4,8,16],"genre":[49],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Pad {"measures":[8],"genre":[49],"note_density":[5,11]})",
    R"(model Bass {"measures":[8],"genre":[49],"instrument":[3],"note_span":[3,127]})",
    R"(model BassIntro {"measures":[2,4,6,8],"genre":[49],"instrument":[3]})",
    R"(model Percussion {"measures":[2,4,8],"genre":[49],"instrument":[9],"note_includes":[36,36]})",
};

// Classical, row by row as its Build() records it; the twentieth percussion path is the constant's.
const Rows kClassical = {
    R"(genre 70)",
    R"(tempos 65 70 75 75 80 80 85 85 90 90 90 95 95 100 100 100 105 105 110 110 115 120 125 130)",
    R"(velocity 210 60)",
    R"(role Lead [1]: Combinations\Strings & Horns; Strings\Clavinet\*; Strings\Guitar\Acoustic Guitar\*;)"
    R"( Strings\Guitar\Nylon\*; Strings\Harp\*; Strings\Harpsichord\*; Strings\Mandolin\*; Strings\Piano\+;)"
    R"( Strings\Piano\Acoustic\*; Strings\Piano\Bright\*; Strings\Pizzicato\*;)"
    R"( Percussion\Pitched\Glockenspiel\*; Percussion\Pitched\Marimba\*; Percussion\Pitched\Timpani\*;)"
    R"( Percussion\Pitched\Vibraphone\*; Percussion\Pitched\Xylophone\*; Wind\Organ\Organ 21;)"
    R"( Wind\Organ\Organ 15; Wind\Organ\Organ 4; Wind\Organ\Organ 7; Wind\Organ\Organ 11; Wind\Organ\Organ 6;)"
    R"( Wind\Organ\Organ 13; Wind\Organ\Organ 16; Wind\Organ\Organ 14; Wind\Organ\Helmand Organ;)"
    R"( Wind\Organ\JX Organ; Wind\Organ\Organ 8; Wind\Organ\Rock Organ 6; Wind\Organ\Mega Organ 1;)"
    R"( Wind\Organ\Organ 3; Wind\Organ\Organ 10; Wind\Organ\Dr. Stein Organ; Wind\Organ\Church Organ\*;)"
    R"( Wind\Organ\Pipe Organ\*; Wind\Organ\Reed Organ\*)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Brass [1]: Wind\Bassoon\*; Wind\Brass\+; Wind\Harmonica\*; Wind\Horn\*; Wind\Piccolo\*;)"
    R"( Wind\Trombone\*; Wind\Trumpet\*; Wind\Tuba\*)",
    R"(role Wind [1]: Wind\Bassoon\*; Wind\Clarinet\*; Wind\Flute\+; Wind\Harmonica\*; Wind\Oboe\*;)"
    R"( Wind\Piccolo\*; Wind\Recorder\*)",
    R"(role Strings [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
    R"( Strings\Viola\*; Strings\Violin\*; Wind\Whistle\*)",
    R"(role Bass [1]: Strings\Guitar\Acoustic Bass\*; Strings\Cello\*; Strings\Contrabass\*)",
    R"(role Percussion [2]: Percussion\Unpitched\Low Woodblock\*; Percussion\Unpitched\Open Triangle\*;)"
    R"( Percussion\Unpitched\Triangle\*; Percussion\Unpitched\Claves\*;)"
    R"( Percussion\Unpitched\Bass Drum\TR-808 Bass Drum;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\Power Acoustic Bass Drum;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\CM-64 Acoustic Bass Drum;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\Orchestra Acoustic Bass Drum 4;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 2a;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 3a;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\Standard Acoustic Bass Drum;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\TR-909 Acoustic Bass Drum;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\TR-808 Acoustic Bass Drum 2;)"
    R"( Percussion\Unpitched\Acoustic Bass Drum\TR-101 Acoustic Bass Drum;)"
    R"( Percussion\Unpitched\Bass Drum\Concert Bass Drum; Percussion\Unpitched\Bass Drum\TR-909 Bass Drum;)"
    R"( Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 2; Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 4;)"
    R"( Percussion\Unpitched\Electric Bass Drum\TR-808 Electric Bass Drum 2;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Studio Electric Bass Drum;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 6;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 2a;)"
    R"( Percussion\Unpitched\Electric Bass Drum\SC-55 Electric Bass Drum;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 3a;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 5;)"
    R"( Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 4)",
    R"(type Original 0 {})",
    R"(type OctaveChange 1 {"Offset":-1} from Original)",
    R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
    R"(type DoubleVoice 3 {"Offset":12} from Original)",
    R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
    R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
    R"(model Lead {"measures":[4,8,16],"genre":[70],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Brass {"measures":[4,8,16],"genre":[70],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Wind {"measures":[4,8,16],"genre":[70],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Strings {"measures":[8],"genre":[70],"note_density":[5,11]})",
    R"(model Bass {"measures":[8],"genre":[70],"instrument":[3],"note_span":[3,127]})",
    R"(model BassIntro {"measures":[2,4,6,8],"genre":[70],"instrument":[3]})",
    R"(model Percussion {"measures":[2,4,8],"genre":[70],"instrument":[9],"note_span":[1,1]})",
    R"(track Lead "Lead" kind 1 group 0 volume 90/0/100 role Lead)",
    R"(  slot Lead/LeadA1 "Lead 1" from Lead [Original, RandomOffset] keys 36..95)",
    R"(  slot Lead/LeadA2 "Lead 2" from Lead [Original, RandomOffset] keys 36..95)",
    R"(track Brass "Brass" kind 1 group 0 volume 70/0/80 role Brass)",
    R"(  slot Brass/BrassB1 "Brass 1" from Brass [Original, RandomOffset] keys 36..95)",
    R"(  slot Brass/BrassB2 "Brass 2" from Brass [Original, RandomOffset] keys 36..95)",
    R"(track Wind "Wind" kind 1 group 0 volume 70/0/80 role Wind)",
    R"(  slot Wind/Wind1 "Wind 1" from Wind [Original, RandomOffset] keys 36..95)",
    R"(  slot Wind/Wind2 "Wind 2" from Wind [Original, RandomOffset] keys 36..95)",
    R"(track Strings "Strings" kind 1 group 0 volume 80/0/80 role Strings)",
    R"(  slot Strings/Strings1 "Strings 1" from Strings [Original, RandomOffset] keys 36..95)",
    R"(  slot Strings/Strings2 "Strings 2" from Strings [Original, RandomOffset] keys 36..95)",
    R"(track Bass "Bass" kind 2 group 0 volume 70/0/80 role Bass)",
    R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
    R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
    R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
    R"(track Percussion "Percussion" kind 3 group 0 volume 90/0/90 role Percussion)",
    R"(  slot Percussion/Percussion1 "Percussion 1" from Percussion [Original])",
    R"(  slot Percussion/Percussion2 "Percussion 2" from Percussion [Original])",
    R"(section Intro1 "Intro" 10: BassIntro Original)",
    R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
    R"(section Verse1 "Verse" 30: LeadA1 Original fill; Strings1 RandomOffset fill; Bass2 Original fill;)"
    R"( Percussion1 Original fill)",
    R"(section Verse2 "Verse" 30: LeadA2 Original fill; BrassB1 Original fill; Wind1 Original fill;)"
    R"( Percussion2 Original fill)",
    R"(section Verse3 "Verse" 30: LeadA1 Original fill; BrassB2 Original fill; Strings2 RandomOffset fill;)"
    R"( Bass1 Original fill)",
    R"(section Verse4 "Verse" 30: BrassB1 Original fill; Wind2 Original fill; Bass1 Original fill;)"
    R"( Percussion1 Original fill)",
    R"(section Verse5 "Verse" 30: LeadA2 Original fill; Strings2 RandomOffset fill)",
    R"(section Chorus "Chorus" 40: LeadA1 Original fill; BrassB1 Original fill; Wind1 Original fill;)"
    R"( Strings1 RandomOffset fill; Bass1 Original fill; Percussion2 Original fill)",
    R"(section Bridge1 "Bridge" 50: Wind1 Original fill; Strings1 RandomOffset fill)",
    R"(section Bridge2 "Bridge" 50: Wind2 Original fill; Strings2 RandomOffset fill)",
    R"(section Outro1 "Outro" 60: Percussion1 Original fill)",
    R"(section Outro2 "Outro" 60: Wind2 Original fill)",
    R"(section Outro3 "Outro" 60: Strings2 RandomOffset fill)",
    R"(line Lead)",
    R"(line Brass Brass Brass X)",
    R"(line Wind Wind Wind Wind Wind X)",
    R"(line Strings)",
    R"(line Bass)",
    R"(line Percussion)",
    R"(option 1: Intro1 | IntroRamp | X)",
    R"(option 2: Verse1 > Verse3 > Verse2 > Chorus)",
    R"(option 2: Verse3 > Verse5 > Verse1 > Chorus)",
    R"(option 2: Verse2 > Verse4 > Verse1 > Verse5 > Chorus)",
    R"(option 2: Verse5 > Verse4 > Verse3 > Verse2 > Chorus)",
    R"(option 2: Verse1 > Verse2 > Chorus)",
    R"(option 2: Verse3 > Verse2 > Chorus)",
    R"(option 3: Bridge1 | Bridge2)",
    R"(option 3: Verse1 > Bridge1)",
    R"(option 3: Verse2 > Bridge2)",
    R"(option 3: Verse5 > Verse3 > Bridge2)",
    R"(option 3: Verse4 > Bridge1)",
    R"(option 4: Verse1 > Chorus)",
    R"(option 4: Verse2 > Chorus)",
    R"(option 4: Verse3 > Chorus)",
    R"(option 4: Verse4 > Chorus)",
    R"(option 4: Verse5 > Chorus)",
    R"(option 4: Verse1 > Chorus > Chorus)",
    R"(option 4: Verse2 > Chorus > Chorus)",
    R"(option 4: Verse3 > Chorus > Chorus)",
    R"(option 4: Verse4 > Chorus > Chorus)",
    R"(option 4: Verse5 > Chorus > Chorus)",
    R"(option 4: Verse1 > Verse2 > Chorus)",
    R"(option 4: Verse2 > Verse3 > Chorus)",
    R"(option 4: Verse3 > Verse4 > Chorus)",
    R"(option 4: Verse4 > Verse5 > Chorus)",
    R"(option 5: Bridge1 > Verse5 > Chorus)",
    R"(option 5: Bridge2 > Verse2 > Chorus)",
    R"(option 5: Bridge1 > Verse1 > Chorus)",
    R"(option 5: Bridge1 > Verse3)",
    R"(option 5: Bridge2 > Verse4)",
    R"(option 6: Outro1 | Outro2 | Outro3 | X)",
};

}  // namespace

// Both sets of expected rows below carry "velocity 210 60", and Cinematic takes its pair from
// Orchestral's tables, so one option fits all three styles.
TEST(VxGenreBook08, EveryStyleBuildsOnceWithoutError) { ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true}); }

// The sizes are written out per style because Classical has a layout of its own, while Orchestral
// and Cinematic share one.
TEST(VxGenreBook08, TableSizes) {
  // The same numbers as for the styles of VxGenreBook07, because the layout is the same and the
  // material has as many roles, types and models. The longer list of lead paths does not show
  // here: a role counts as one row however many paths it holds.
  const Counts orchestral{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  // Recounted from kClassical: the 13 slots are 2 + 2 + 2 + 2 + 3 + 2 over the six tracks. The 13
  // sections hold 33 placements, of which 31 carry "fill"; the two without it are the BassIntro
  // placements of Intro1 and IntroRamp. The 32 options are 1 + 6 + 5 + 14 + 5 + 1 over the
  // positions 1 to 6.
  const Counts classical{6, 6, 7, 6, 13, 13, 33, 31, 6, 32, 137};
  EXPECT_EQ(CountRows(*Built<VxGenreBook08>()), orchestral);
  // Cinematic has one lead path more than Orchestral, yet its counts are equal, so this line
  // cannot tell the two apart. CinematicIsOrchestralWithTheOrgans does that.
  EXPECT_EQ(CountRows(*Built<VxCinematicStyle>()), orchestral);
  EXPECT_EQ(CountRows(*Built<VxClassicalStyle>()), classical);
}

// Orchestral records the orchestral material and then the standard layout of the group (as Asian of
// VxGenreBook07 records it) with the percussion track at expression 80.
TEST(VxGenreBook08, OrchestralRecordsItsMaterialAndTheStandardLayout) {
  // The test works in two halves: the material is compared with rows written out above, the layout
  // with a second kit built from another class. Between them they cover the tables without
  // repeating the layout rows of kAsian.
  auto orchestral = Built<VxGenreBook08>();
  // The cut starts with the genre row and stops before the first track row. That leaves 18 rows:
  // genre, tempos, velocity, four roles, six types and five models. A row added to the material on
  // either side of the types or models changes this range and has to be added to
  // kOrchestralMaterial.
  EXPECT_EQ(RowsBetween(AllRows(*orchestral), "genre ", "track "), kOrchestralMaterial);
  // The reference is Asian's kit, so a change to the layout in VxGenreBook07 reaches this test as
  // well and fails here if Orchestral does not follow it.
  auto standard = Built<VxGenreBook07>();
  // The one intended difference is written into the reference before the comparison. Without this
  // line the track tables would differ in the percussion track, although the layout is otherwise
  // the same.
  standard->mTracks["Percussion"]["expression"] = 80;
  // The tables are compared directly, not as rows. The track rows in kAsian print kind, group,
  // volume and role but no expression, so a comparison of such rows could miss the value set
  // above.
  EXPECT_EQ(orchestral->mTracks, standard->mTracks);
  // Sections name their slots, so this equality holds only while both styles use the same slot
  // names, such as MelodyA1 and Bass2.
  EXPECT_EQ(orchestral->mSections, standard->mSections);
  EXPECT_EQ(orchestral->mStructure, standard->mStructure);
  // The counter is not part of the three tables compared above and is checked by itself. Its value
  // fits the layout: the percussion track is in group 1 and the other four tracks are in group 0.
  EXPECT_EQ(orchestral->mGroupCounter, 1);
}

// Cinematic's tables equal Orchestral's but for the genre and the organ path among the lead paths,
// between the ocarina and the piccolo.
TEST(VxGenreBook08, CinematicIsOrchestralWithTheOrgans) {
  // The expected value starts as a complete Orchestral kit and is turned into Cinematic step by
  // step, so the steps below are the full list of differences between the two styles.
  auto expected = Built<VxGenreBook08>();
  // The models get a list with one genre, [13], just as Orchestral's have only [49]; genre 0 is
  // not added, unlike in most styles of VxGenreBook07.
  SetGenre(*expected, VX_GENRE_CINEMATIC, VxJson::array({13}));
  // This has to be a reference: the insertion below must change the kit's own table. With a copy,
  // the expected tables would stay without the organ path and the comparison would fail.
  VxJson& lead = expected->mRoles["Lead"]["filters"]["path"];
  // Guards the fixed index. Counting from 0 in kOrchestralMaterial, Combinations\Strings & Horns
  // is path 0 and the ocarina is path 28. If a path is added or removed before it, the test stops
  // here with a clear message instead of inserting at the wrong place.
  ASSERT_EQ(lead[28], R"(Wind\Ocarina\*)");
  // The new path takes index 29 and moves the piccolo from 29 to 30. The position matters because
  // the paths form an array, and arrays are equal only if their elements agree in order.
  lead.insert(lead.begin() + 29, R"(Wind\Organ\*)");
  // All tables are compared at once, so a further difference between the two styles, wherever it
  // is, fails the test.
  EXPECT_EQ(AllTables(*Built<VxCinematicStyle>()), AllTables(*expected));
}

// Classical shares neither the roles nor the layout of the other two styles, so its rows are
// written out in full, from the genre to the last option.
TEST(VxGenreBook08, ClassicalRecordsItsTables) {
  auto classical = Built<VxClassicalStyle>();
  // This already fixes the text and order of all 27 percussion paths, among them the one that the
  // last check of this test looks at again.
  ExpectRows(*classical, kClassical);
  // No grouped track: the composer keeps the single-pitch percussion on one track.
  EXPECT_EQ(classical->mGroupCounter, 0);
  // Index 19 is the twentieth path. In kClassical, counted from the low woodblock at 0, it is
  // Percussion\Unpitched\Electric Bass Drum\Studio Electric Bass Drum. Together with the row
  // comparison above, this ties the constant to that text: if the constant changes, the row in
  // kClassical has to change with it.
  EXPECT_EQ(classical->mRoles["Percussion"]["filters"]["path"][19], VX_CLASSICAL_EXTRA_BASS_DRUM_PATH);
}

// Asks for the styles by genre, so it fails if a style builds correctly but is not registered
// under the genre given in Styles().
TEST(VxGenreBook08, FactoryGivesEachStyleForItsGenre) { ExpectFactoryGives(Styles()); }

// The digest leaves Classical's twentieth percussion path open (null): the comparison takes the
// constant's path there.
TEST(VxGenreBook08, AgreesWithTheStyleDigest) {
  // The callback receives the digest by mutable reference and adapts it before it is compared. It
  // touches only Classical's entry; Orchestral and Cinematic are compared with the digest as it
  // stands.
  ExpectAgreeWithDigest("genre-books-07-11.json", Styles(), [](VxJson& aDigest) {
    // The digest lists a role's paths directly under its name, whereas a kit keeps them under
    // "filters" and "path". That is why the same index 19 is reached here by a shorter way than in
    // ClassicalRecordsItsTables. The reference is needed so that the assignment below reaches the
    // digest and not a copy.
    VxJson& path = aDigest["VxClassicalStyle"]["roles"]["Percussion"][19];
    // Only an open entry is filled in. If the digest gives a path at this place, that path is kept
    // and compared, so the constant cannot hide a disagreement.
    if (path.is_null()) path = VX_CLASSICAL_EXTRA_BASS_DRUM_PATH;
  });
}
