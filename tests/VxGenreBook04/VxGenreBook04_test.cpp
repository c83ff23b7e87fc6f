// The four styles of group 4: each builds once without error and records exactly its rule rows; the
// composer's factory gives each style for its genre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook04.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Builds four styles and compares what they recorded with expected rows, counts and single values,
// so that a changed, missing or moved rule shows as a failed test. The build, factory and digest
// tests walk the table returned here, which ties each type to its name and genre; the record tests
// build one style each by type. Where a full list would be long, a test reads fixed positions
// instead, and these shift when something is inserted before them. All four styles are compared
// with the same digest, so the table is passed on whole.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook04>("VxGenreBook04", VX_GENRE_EXPERIMENTAL),
      Case<VxElectronicStyle>("VxElectronicStyle", VX_GENRE_ELECTRONIC),
      Case<VxIndustrialStyle>("VxIndustrialStyle", VX_GENRE_INDUSTRIAL),
      Case<VxNoiseStyle>("VxNoiseStyle", VX_GENRE_NOISE),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook04, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // Both flags hold for all four styles, even for those with their own intros and options. The six
  // types that each style has in TableSizes go with the second flag.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true, .mStandardTypes = true});
}

// Experimental shows how the numbers add up. Its thirteen sections hold 1+2+2+1+3+4+4+4+4+5+4+2+2
// = 38 placements, and 31 are marked fill. The other seven are the lone placements of Intro1 and
// IntroLeadRamp, Effect1 in the bridge and the four in the outros.
TEST(VxGenreBook04, TableSizes) {
  //                                            roles types models tracks slots sections placements filled lines
  //                                            options calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook04>()), (Counts{6, 6, 7, 6, 11, 13, 38, 31, 6, 27, 135}));
  // Six tracks need only five models, because both percussion tracks draw on one Percussion model.
  // The slots add up to 3+2+1+3+2+2 = 13 in track order.
  EXPECT_EQ(CountRows(*Built<VxElectronicStyle>()), (Counts{5, 6, 5, 6, 13, 10, 34, 31, 6, 16, 114}));
  // IntroBacking and IntroRamp2 raise the sections to twelve. The options number 17, one more than
  // in the styles that use the standard rows, so IndustrialRecords writes them out.
  EXPECT_EQ(CountRows(*Built<VxIndustrialStyle>()), (Counts{5, 6, 6, 6, 10, 12, 31, 26, 6, 17, 112}));
  // The sixteen options are the standard set, which NoiseRecords confirms row by row.
  EXPECT_EQ(CountRows(*Built<VxNoiseStyle>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96}));
}

TEST(VxGenreBook04, ExperimentalRecords) {
  auto experimental = Built<VxGenreBook04>();
  // The tempos run from 50 to 170 in ascending order, and repeats count as entries: 95 must stand
  // three times, 135 twice.
  EXPECT_EQ(experimental->mSettings["bpm"],
            VxJson::parse("[50, 55, 60, 65, 70, 75, 80, 80, 85, 85, 90, 90, 95, 95, 95, 100, 100, 100, 105, 105, 105, "
                          "110, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 135, 135, 140, 145, 150, 155, "
                          "160, 165, 170]"));
  // Keys gives the names in stored order, so this fixes the set of roles and also the positions
  // used with RowsOf below: StringSection is 2 and Effect is 3.
  EXPECT_EQ(Keys(experimental->mRoles), (Rows{"Lead", "Backing", "StringSection", "Effect", "Bass", "Percussion"}));
  // A reference into the style's own table and not a copy, so it is valid only while the style
  // lives and the role is left unchanged.
  const VxJson& lead = experimental->mRoles["Lead"]["filters"]["path"];
  // ASSERT ends the test at once when the size is wrong. The reads below go up to index 27, which
  // exists only if there are 28 paths.
  ASSERT_EQ(lead.size(), 28u);
  // Plain literals double each backslash, so this is the path Synth\Wave\+ as a raw string would
  // show it.
  EXPECT_EQ(lead[15], "Synth\\Wave\\+");
  EXPECT_EQ(lead[18], "Wind\\Accordion\\*");
  EXPECT_EQ(lead[20], "Wind\\Basson\\*");
  // Accordion stands at 18 and again at 21, as the list keeps repeated paths. Dropping the repeat
  // would change the size and move all later positions down by one.
  EXPECT_EQ(lead[21], "Wind\\Accordion\\*");
  EXPECT_EQ(lead[27], "Wind\\Shehnai\\*");
  EXPECT_EQ(experimental->mRoles["Backing"]["filters"]["path"].size(), 24u);
  EXPECT_EQ(RowsOf(*experimental, "role ")[2],
            R"(role StringSection [1]: Synth\Atmosphere\*; Synth\Pad\*; Strings\Cello\*; Strings\Contrabass\*; )"
            R"(Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*; Strings\Viola\*; )"
            R"(Strings\Violin\*; Synth\Synth Strings\*)");
  // This role takes all paths under Effects. Its number 3 is not the kind of its track, which is 4
  // in the track row below.
  EXPECT_EQ(RowsOf(*experimental, "role ")[3], R"(role Effect [3]: Effects\*)");
  // Every model filters on genres 0 and 25, in that order. Melody and Backing accept each length
  // from 2 to 16 measures, odd ones included, while StringSection takes only 8 or 16. Percussion
  // has no note_includes filter, unlike Industrial's.
  EXPECT_EQ(
      RowsOf(*experimental, "model "),
      (Rows{
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(model Melody {"measures":[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"genre":[0,25],"note_span":[3,127],)"
          R"("note_avg_len":[2,20]})",
          R"(model Backing {"measures":[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"genre":[0,25],"note_avg_len":[10,40]})",
          R"(model StringSection {"measures":[8,16],"genre":[0,25],"note_avg_len":[20,80]})",
          R"(model Effect {"measures":[1,2,3,4],"genre":[0,25],"note_avg_len":[30,160],"note_density":[10,20]})",
          R"(model Bass {"measures":[8],"genre":[0,25],"instrument":[3]})",
          R"(model BassIntro {"measures":[1,2,3,4,5,6,7,8],"genre":[0,25],"instrument":[3]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[0,25],"instrument":[9]})",
      }));
  // Tracks and slots share one index. Lead, Backing and StringSection with their six slots fill
  // rows 0 to 8, so the Effect track is row 9, its single slot row 10 and the Bass track row 11.
  const Rows tracks = TrackRows(*experimental);
  // Lead1 lists VelocityRamp because IntroLead and IntroLeadRamp place it in that variant.
  EXPECT_EQ(tracks[1], R"(  slot Lead/Lead1 "Lead 1" from Melody [Original, RandomOffset, VelocityRamp] keys 36..95)");
  EXPECT_EQ(tracks[9], R"(track Effect "Effect" kind 4 group 0 volume 80/0/90 role Effect)");
  EXPECT_EQ(tracks[10], R"(  slot Effect/Effect1 "Effect 1" from Effect [Original] keys 36..95)");
  EXPECT_EQ(tracks[11], R"(track Bass "Bass" kind 2 group 0 volume 75/0/100 role Bass)");
  // A part that plays alone in an intro has no fill mark, but gets one in company: BassIntro is
  // bare in Intro1 and marked in IntroRamp and IntroLead. The bridge mixes both, with Effect1 bare
  // and its three companions marked. Chorus3 is Chorus2 with Lead2 placed in front, which makes it
  // the fullest section with five placements.
  EXPECT_EQ(
      RowsOf(*experimental, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: Effect1 Original fill; BassIntro VelocityRamp fill)",
          R"(section IntroLead "Intro" 10: Lead1 VelocityRamp fill; BassIntro VelocityRamp fill)",
          R"(section IntroLeadRamp "Intro" 10: Lead1 VelocityRamp)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section IntroBuildup1 "Intro Buildup" 20: StringSection1 Original fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: Lead1 Original fill; Backing1 Original fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: Lead2 Original fill; Backing2 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: Backing1 Original fill; StringSection1 Original fill; Bass2 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: Backing2 Original fill; StringSection2 Original fill; Bass2 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus3 "Chorus" 40: Lead2 Original fill; Backing2 Original fill; StringSection2 Original fill; )"
          R"(Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: Effect1 Original; Backing2 RandomOffset fill; StringSection1 Original fill; )"
          R"(Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Effect1 Original; Percussion1 Original)",
      }));
  // The number of words after the track name is part of the check: Bass has four, Effect two and
  // Percussion none.
  EXPECT_EQ(RowsOf(*experimental, "line "),
            (Rows{"line Lead", "line Backing Backing X", "line StringSection StringSection X", "line Effect X X",
                  "line Bass Bass Bass Bass X", "line Percussion"}));
  // This style has options of its own, so all 27 are written out, 3+7+3+7+4+3 over parts 1 to 6.
  // In a row, ">" separates the steps and a bar separates the sections listed for one step. A
  // section may follow itself, as Chorus1 does in part 2. Chorus3 occurs in parts 2, 4 and 5, so
  // renaming it means changing rows in all three.
  EXPECT_EQ(RowsOf(*experimental, "option "),
            (Rows{
                "option 1: Intro1 | IntroRamp | IntroLead | IntroLeadRamp",
                "option 1: Intro1 | IntroRamp | IntroLead | IntroLeadRamp > IntroBuildup1",
                "option 1: IntroBuildup1",
                "option 2: Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus1",
                "option 2: Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus3",
                "option 2: Verse1 > Chorus1 > Verse2 > Chorus1",
                "option 2: Verse1 > Chorus1 > Verse2 > Chorus1 > Chorus2",
                "option 2: Verse1 > Verse2 > Chorus1 > Chorus1",
                "option 2: Verse1 > Verse2 > Chorus1",
                "option 2: Verse1 > Verse2 > Chorus3",
                "option 3: Bridge",
                "option 3: Verse1 > Bridge",
                "option 3: Verse2 > Bridge",
                "option 4: Verse1 > Chorus2",
                "option 4: Verse1 > Chorus3",
                "option 4: Verse1 > Chorus2 > Chorus2",
                "option 4: Verse1 > Verse2 > Chorus1",
                "option 4: Verse1 > Verse2 > Chorus2",
                "option 4: Verse1 > Verse2 > Chorus3",
                "option 4: Verse1 > Verse2 > Chorus1 > Chorus2",
                "option 5: Bridge > Verse1 > Verse2 > Chorus2",
                "option 5: Bridge > Chorus1 > Chorus1",
                "option 5: Verse1 > Verse2 > Chorus2",
                "option 5: Verse1 > Verse2 > Chorus3",
                "option 6: Outro1 > Outro2",
                "option 6: Outro1",
                "option 6: Outro2",
            }));
}

TEST(VxGenreBook04, ElectronicRecords) {
  auto electronic = Built<VxElectronicStyle>();
  // The two literals join inside the tempo list, after the comma behind 125. The printed JSON has
  // no spaces, so one added at the join would fail the comparison.
  EXPECT_EQ(electronic->GetSettings().dump(), R"({"genre":24,"bpm":[80,85,90,95,100,100,105,110,115,118,120,120,125,)"
                                              R"(128,128,130,135,140,145,150]})");
  // Percussion is divided between two roles by path. PercussionA has the bass drums, toms, low
  // timbale and synth drum, and PercussionB has hi-hats, claps, triangles and other small
  // instruments. No path stands in both, so the two tracks draw on separate sounds. Both roles
  // still carry the same number, 2.
  EXPECT_EQ(
      RowsOf(*electronic, "role "),
      (Rows{
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Synth\Bass & Lead\*; Synth\Flute\*; Synth\Poly Synth\*; Synth\Synth Calliope\*; )"
          R"(Synth\Synth Lead\*; Synth\Wave\Saw\*; Synth\Wave\Square\*; Wind\Calliope\*)",
          R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*; Synth\Atmosphere\*; )"
          R"(Synth\Ethereal\Fantasia\*; Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*; Synth\Soundtrack\*; )"
          R"(Synth\Synth Brass\*; Synth\Synth Strings\*; Synth\Synth Vox\*; Synth\Wave\Sine\*; Synth\Wave\Triangle\*)",
          R"(role Bass [1]: Strings\Guitar\Electric\Bass\*; Synth\Synth Bass\*)",
          R"(role PercussionA [2]: Percussion\Unpitched\Electric Bass Drum\*; Percussion\Unpitched\Acoustic Bass Drum\*; )"
          R"(Percussion\Unpitched\Bass Drum\*; Percussion\Unpitched\Acoustic Tom\*; Percussion\Unpitched\Low Floor Tom\*; )"
          R"(Percussion\Unpitched\Low Timbale\*; Percussion\Unpitched\Low Tom\*; Percussion\Unpitched\Synth Drum\*)",
          R"(role PercussionB [2]: Percussion\Unpitched\Agogo\*; Percussion\Unpitched\Cabasa\*; Percussion\Unpitched\Claves\*; )"
          R"(Percussion\Unpitched\Closed Hi-Hat\*; Percussion\Unpitched\Cowbell\*; Percussion\Unpitched\Drum Stick\*; )"
          R"(Percussion\Unpitched\Filter Snap\*; Percussion\Unpitched\Hand Clap\*; Percussion\Unpitched\High Agogo\*; )"
          R"(Percussion\Unpitched\High Bongo\*; Percussion\Unpitched\Kalimba\*; Percussion\Unpitched\Maracas\*; )"
          R"(Percussion\Unpitched\Mute Triangle\*; Percussion\Unpitched\Open Triangle\*; )"
          R"(Percussion\Unpitched\Pedal Hi-Hat\*; Percussion\Unpitched\Tambourine\*)",
      }));
  // The percussion model's filters stand in the recorded key order, not in the order of the call.
  EXPECT_EQ(
      RowsOf(*electronic, "model "),
      (Rows{
          R"(model Melody {"measures":[4,8,16],"genre":[24],"note_span":[3,127],"note_avg_len":[2,40]})",
          R"(model Pad {"measures":[8],"genre":[24],"note_density":[5,11]})",
          R"(model Bass {"measures":[8],"genre":[24],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[24]})",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(model Percussion {"measures":[1,2,3,4,7,8],"genre":[0,24,29,22,66,36,65],"instrument":[9],"note_span":[1,1],)"
          R"("note_range":[57,63],"note_density":[10,100]})",
      }));
  // The two percussion tracks share a model and differ in role and volume. Their four slots all
  // have the label "Percussion", so only the keys tell them apart. MelodyA has a third slot, which
  // the bridge uses, and the melody slots list Original alone, so a section cannot draw a
  // RandomOffset variant from them as it can from Pad1 and Bass1.
  EXPECT_EQ(TrackRows(*electronic),
            (Rows{
                R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/90 role Lead)",
                R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original] keys 36..95)",
                R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original] keys 36..95)",
                R"(  slot MelodyA/MelodyA3 "Melody A3" from Melody [Original] keys 36..95)",
                R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/90 role Lead)",
                R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original] keys 36..95)",
                R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original] keys 36..95)",
                R"(track Pad "Pad" kind 1 group 0 volume 70/0/70 role Pad)",
                R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
                R"(track Bass "Bass" kind 2 group 0 volume 70/0/90 role Bass)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(track PercussionA "Percussion A" kind 3 group 0 volume 90/0/100 role PercussionA)",
                R"(  slot PercussionA/PercussionA1 "Percussion" from Percussion [Original])",
                R"(  slot PercussionA/PercussionA2 "Percussion" from Percussion [Original])",
                R"(track PercussionB "Percussion B" kind 3 group 0 volume 80/0/100 role PercussionB)",
                R"(  slot PercussionB/PercussionB1 "Percussion" from Percussion [Original])",
                R"(  slot PercussionB/PercussionB2 "Percussion" from Percussion [Original])",
            }));
  // Percussion slots go in pairs: both verses use A2 with B2, while the buildup and both choruses
  // use A1 with B1. The intros split the first pair, with A1 in Intro1 and B1 in IntroRamp, and
  // the bridge keeps only B1. In Outro1 just PercussionB2 is marked fill, so the mark has to be
  // checked for each placement.
  EXPECT_EQ(
      RowsOf(*electronic, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original fill; PercussionA1 Original fill)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp fill; PercussionB1 Original fill)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Bass1 Original fill; PercussionA1 Original fill; )"
          R"(PercussionB1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; Bass1 Original fill; )"
          R"(PercussionA2 Original fill; PercussionB2 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Pad1 Original fill; Bass1 RandomOffset fill; )"
          R"(PercussionA2 Original fill; PercussionB2 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; PercussionA1 Original fill; )"
          R"(PercussionB1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; PercussionA1 Original fill; )"
          R"(PercussionB1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyA3 Original fill; Pad1 Original fill; Bass2 Original fill; )"
          R"(PercussionB1 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; PercussionA2 Original; PercussionB2 Original fill)",
          R"(section Outro2 "Outro" 60: PercussionA1 Original)",
      }));
  EXPECT_EQ(RowsOf(*electronic, "line "), (Rows{"line MelodyA", "line MelodyB", "line Pad Pad X", "line Bass",
                                                "line PercussionA", "line PercussionB"}));
  EXPECT_EQ(RowsOf(*electronic, "option "), StandardOptionRows());
  // Agrees with the track rows above, which all show group 0, the percussion tracks included.
  EXPECT_EQ(electronic->mGroupCounter, 0);
}

TEST(VxGenreBook04, IndustrialRecords) {
  auto industrial = Built<VxIndustrialStyle>();
  EXPECT_EQ(industrial->GetSettings().dump(), R"({"genre":38,"bpm":[140,145,150,155,160,160,165,165,170,175,180]})");
  // The order is not alphabetical: Harmonics comes last, after Overdriven, and must stay there for
  // the row to match.
  EXPECT_EQ(RowsOf(*industrial, "role ")[0],
            R"(role Lead [1]: Strings\Guitar\Electric\Distortion\*; Strings\Guitar\Electric\Feedback\*; )"
            R"(Strings\Guitar\Electric\Overdriven\*; Strings\Guitar\Electric\Harmonics\*)");
  // Positions count from zero, so this is the seventh path of the role, and anything inserted
  // before it breaks the check.
  EXPECT_EQ(industrial->mRoles["Backing"]["filters"]["path"][6], "Synth\\+");
  // Narrower than Experimental's effect role, which takes everything under Effects.
  EXPECT_EQ(RowsOf(*industrial, "role ")[2], R"(role Effect [3]: Effects\Abstract\*; Effects\Music\Scratch\*)");
  EXPECT_EQ(RowsOf(*industrial, "role ")[3],
            R"(role Bass [1]: Strings\Guitar\Acoustic Bass\*; Strings\Contrabass\*; Strings\Guitar\Electric\Bass\*; )"
            R"(Strings\Guitar\Electric\Fingered Bass\*; Strings\Guitar\Electric\Fretless Bass\*; )"
            R"(Strings\Guitar\Electric\Picked Bass\*; Strings\Guitar\Electric\Slap Bass\*; Synth\Synth Bass\*)");
  // The effect model searches phrases of no genre alone.
  EXPECT_EQ(RowsOf(*industrial, "model ")[2],
            R"(model Effect {"measures":[2,4,8],"genre":[0],"note_range":[55,65],"note_avg_len":[5,40],)"
            R"("note_density":[1,10]})");
  // Unlike the percussion models of Experimental and Noise, this one also has a note_includes
  // filter, given as the pair [36,36].
  EXPECT_EQ(RowsOf(*industrial, "model ")[5],
            R"(model Percussion {"measures":[2,4,8],"genre":[38],"instrument":[9],"note_includes":[36,36]})");
  // Three tracks and five slots come before Effect, which puts its track at row 8 and its slot at
  // row 9.
  const Rows tracks = TrackRows(*industrial);
  // MelodyA1 lists VelocityRamp because IntroRamp2 places it in that variant.
  EXPECT_EQ(tracks[1], R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, VelocityRamp] keys 36..95)");
  EXPECT_EQ(tracks[8], R"(track Effect "Effect" kind 4 group 0 volume 70/0/100 role Effect)");
  EXPECT_EQ(tracks[9], R"(  slot Effect/Effect1 "Effect 1" from Effect [Original, RandomOffset] keys 36..95)");
  // The whole key list is checked first, which explains the positions used below: IntroRamp2 is 3
  // and Bridge is 9. A further intro would push the bridge to 10.
  EXPECT_EQ(Keys(industrial->mSections),
            (Rows{"Intro1", "IntroBacking", "IntroRamp", "IntroRamp2", "IntroBuildup1", "Verse1", "Verse2", "Chorus1",
                  "Chorus2", "Bridge", "Outro1", "Outro2"}));
  // Differs from an intro with BassIntro alone in that the melody ramps together with the bass,
  // and both placements are marked fill.
  EXPECT_EQ(RowsOf(*industrial, "section ")[3], R"(section IntroRamp2 "Intro" 10: MelodyA1 VelocityRamp fill; )"
                                                R"(BassIntro VelocityRamp fill)");
  // Effect1 may stand here as RandomOffset because its slot row above lists that variant beside
  // Original.
  EXPECT_EQ(RowsOf(*industrial, "section ")[9],
            R"(section Bridge "Bridge" 50: MelodyB2 Original fill; Backing1 Original fill; )"
            R"(Effect1 RandomOffset fill; Bass2 Original fill)");
  // Effect has a single X after its name here, where Experimental has two.
  EXPECT_EQ(RowsOf(*industrial, "line "), (Rows{"line MelodyA", "line MelodyB", "line Backing Backing X",
                                                "line Effect X", "line Bass", "line Percussion"}));
  // The seventeen rows divide into 3+3+3+3+2+3 over the six parts. The four intros appear together
  // in the first two rows, once alone and once followed by IntroBuildup1, so a new intro has to be
  // added to both. The third row starts straight with the buildup.
  EXPECT_EQ(RowsOf(*industrial, "option "),
            (Rows{
                "option 1: Intro1 | IntroBacking | IntroRamp | IntroRamp2",
                "option 1: Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1",
                "option 1: IntroBuildup1",
                "option 2: Verse1 > Chorus1 > Verse2 > Chorus1",
                "option 2: Verse1 > Verse2 > Chorus1",
                "option 2: Verse1 > Verse2 > Chorus1 > Chorus2",
                "option 3: Bridge",
                "option 3: Verse1 > Bridge",
                "option 3: Verse2 > Bridge",
                "option 4: Verse1 > Chorus2",
                "option 4: Verse1 > Chorus2 > Chorus2",
                "option 4: Verse1 > Verse2 > Chorus1 > Chorus1",
                "option 5: Bridge > Verse1 > Verse2 > Chorus2",
                "option 5: Verse1 > Verse2 > Chorus2",
                "option 6: Outro1 > Outro2",
                "option 6: Outro1",
                "option 6: Outro2",
            }));
}

TEST(VxGenreBook04, NoiseRecords) {
  auto noise = Built<VxNoiseStyle>();
  // The printed form keeps each repeated tempo: 120 stands four times and 125 three times, and
  // losing one would fail the comparison.
  EXPECT_EQ(noise->GetSettings().dump(),
            R"({"genre":47,"bpm":[100,105,110,110,114,115,115,120,120,120,120,122,125,125,125,130]})");
  const VxJson& lead = noise->mRoles["Lead"]["filters"]["path"];
  // Stops the test before the fixed positions are read, the highest of which is 17, if the list
  // does not have its 21 paths.
  ASSERT_EQ(lead.size(), 21u);
  // This entry and the next end in one named instrument instead of the * that closes most paths in
  // these tests, so they are checked by position and full name.
  EXPECT_EQ(lead[14], "Synth\\Wave\\Saw\\Saw Wave 11");
  EXPECT_EQ(lead[15], "Synth\\Chiffer Lead\\Chiffer Lead 25");
  EXPECT_EQ(lead[17], "Wind\\Organ\\+");
  const VxJson& pad = noise->mRoles["Pad"]["filters"]["path"];
  // As with Lead, the size comes first, so that positions 14 and 15 are read only from a list of
  // the expected length.
  ASSERT_EQ(pad.size(), 17u);
  EXPECT_EQ(pad[14], "Wind\\Voice\\Solo Vox\\*");
  EXPECT_EQ(pad[15], "Synth\\Synth Vox\\*");
  // For Bass only the number of paths is checked here, not their names.
  EXPECT_EQ(noise->mRoles["Bass"]["filters"]["path"].size(), 7u);
  // Every model filters on two genres, with the style's own 47 before 0. Lists are compared in
  // order, so [0,47] would fail, although Experimental puts its 0 first. BassIntro has no
  // instrument filter, while Bass asks for instrument 3.
  EXPECT_EQ(RowsOf(*noise, "model "),
            (Rows{
                R"(model Melody {"measures":[4,8,16],"genre":[47,0],"note_span":[3,127],"note_avg_len":[2,20]})",
                R"(model Pad {"measures":[8],"genre":[47,0],"note_density":[5,11]})",
                R"(model Bass {"measures":[8],"genre":[47,0],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[47,0]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[47,0],"instrument":[9]})",
            }));
  // Two melody tracks and their four slots fill rows 0 to 5, so Pad is row 6 and its only slot row
  // 7.
  EXPECT_EQ(TrackRows(*noise)[6], R"(track Pad "Pad" kind 1 group 0 volume 60/0/70 role Pad)");
  EXPECT_EQ(TrackRows(*noise)[7], R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])");
  // MelodyB2 varies by RandomOffset while pad and bass stay Original, and no percussion is placed.
  EXPECT_EQ(RowsOf(*noise, "section ")[7],
            R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; )"
            R"(Bass2 Original fill)");
  // Only Pad has an addition after its name; the other four lines are bare.
  EXPECT_EQ(RowsOf(*noise, "line "),
            (Rows{"line MelodyA", "line MelodyB", "line Pad Pad X", "line Bass", "line Percussion"}));
  EXPECT_EQ(RowsOf(*noise, "option "), StandardOptionRows());
}

// Uses the genre named in each row of Styles() to say which style the factory must give, so the
// row must hold the genre that belongs to its type.
TEST(VxGenreBook04, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// The whole table goes to one digest, the same one that Funk and Soul of group 3 are compared
// with, so a change to that digest concerns both test programs.
TEST(VxGenreBook04, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-03-06.json", Styles()); }
