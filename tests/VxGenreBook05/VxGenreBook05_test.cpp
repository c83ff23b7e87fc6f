// The four styles of VxGenreBook05: each builds once without error and records exactly its rule rows;
// Gospel and Christian are Worship with their stated differences; the factory gives each for its genre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook05.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Gives the one list of cases that the build, factory and digest tests walk through, so a style
// added here enters all three at once. The row, count and difference tests do not read it: they
// name their styles by type, and a new style needs its own checks there. The first field of a case
// is the style's own name, while the last is the same for all four.
const std::vector<StyleCase>& Styles() {
  // A function-local static is filled on the first call and lives until the program ends, so the
  // reference handed back stays valid for every test and no test depends on the order in which
  // globals are set up.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook05>("VxGenreBook05", VX_GENRE_WORSHIP, "VxGenreBook05"),
      Case<VxGospelStyle>("VxGospelStyle", VX_GENRE_GOSPEL, "VxGenreBook05"),
      Case<VxChristianStyle>("VxChristianStyle", VX_GENRE_CHRISTIAN, "VxGenreBook05"),
      Case<VxJewishStyle>("VxJewishStyle", VX_GENRE_JEWISH, "VxGenreBook05"),
  };
  return styles;
}

// Worship, row by row as its Build() records it.
const Rows kWorship = {
    R"(genre 69)",
    R"(tempos 90 95 100 100 105 105 110 110 115 115 120 120 125 125 125 130 130 135 140)",
    R"(velocity 210 60)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Lead [1]: Percussion\Pitched\Rhodes Piano\*; Strings\Guitar\12 String\*;)"
    R"( Strings\Guitar\Acoustic Guitar\*; Strings\Guitar\Nylon\*; Strings\Guitar\Steel\*; Strings\Piano\*)",
    R"(role Backing [1]: Strings\Violin\*; Wind\Voice\Choir\*; Wind\Voice\Voice Oohs\*; Wind\Flute\+;)"
    R"( Wind\Whistle\*)",
    R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*;)"
    R"( Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*;)"
    R"( Strings\Guitar\Electric\Slap Bass\*)",
    R"(role Percussion [2]: *)",
    R"(type Original 0 {})",
    R"(type OctaveChange 1 {"Offset":-1} from Original)",
    R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":4} from Original)",
    R"(type DoubleVoice 3 {"Offset":12} from Original)",
    R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
    R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
    R"(model Melody {"measures":[4,8,16],"genre":[69,11],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Backing {"measures":[8],"genre":[69,11],"note_span":[3,127],"note_avg_len":[10,50]})",
    R"(model Bass {"measures":[8],"genre":[69,11],"instrument":[3],"note_span":[2,12]})",
    R"(model BassIntro {"measures":[2,4,6,8],"genre":[69,11]})",
    R"(model Percussion {"measures":[2,4,8],"genre":[69,11],"instrument":[9],"note_includes":[47,47]})",
    R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead)",
    R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
    R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
    R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead)",
    R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
    R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
    R"(track Backing "Backing" kind 1 group 0 volume 60/0/70 role Backing)",
    R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
    R"(  slot Backing/Backing2 "Backing 2" from Backing [Original] keys 36..95)",
    R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
    R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
    R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
    R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
    R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
    R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
    R"(section Intro1 "Intro" 10: BassIntro Original)",
    R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
    R"(section IntroBuildup1 "Intro Buildup" 20: Backing1 Original fill; Bass1 Original fill;)"
    R"( Percussion1 Original fill)",
    R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Bass1 Original fill; Percussion1 Original fill)",
    R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Bass1 RandomOffset fill; Percussion1 Original fill)",
    R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Backing1 Original fill; Bass2 Original fill;)"
    R"( Percussion1 Original fill)",
    R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Backing2 Original fill; Bass2 Original fill;)"
    R"( Percussion1 Original fill)",
    R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Backing1 RandomOffset fill;)"
    R"( Bass2 Original fill)",
    R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
    R"(section Outro2 "Outro" 60: Percussion1 Original)",
    R"(line MelodyA)",
    R"(line MelodyB)",
    R"(line Backing Backing X)",
    R"(line Bass)",
    R"(line Percussion)",
    R"(option 1: Intro1 | IntroRamp)",
    R"(option 1: Intro1 | IntroRamp > IntroBuildup1)",
    R"(option 1: IntroBuildup1)",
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

// Jewish, row by row as its Build() records it.
const Rows kJewish = {
    R"(genre 40)",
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
    R"(model Melody {"measures":[4,8,16],"genre":[40,0],"note_span":[3,127],"note_avg_len":[2,20]})",
    R"(model Pad {"measures":[8],"genre":[40,0],"note_density":[5,11]})",
    R"(model Bass {"measures":[8],"genre":[40,0],"instrument":[3]})",
    R"(model BassIntro {"measures":[2,4,6,8],"genre":[40,0]})",
    R"(model Percussion {"measures":[2,4,8],"genre":[40,0],"instrument":[9]})",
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

// The option is given once for the whole list, so it holds for all four cases. Both row tables
// agree on this point, each with the row "velocity 210 60"; a style with another velocity could
// not share this call.
TEST(VxGenreBook05, EveryStyleBuildsOnceWithoutError) { ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true}); }

// The counts that each style's tables state, with the builder calls after the base build.
TEST(VxGenreBook05, TableSizes) {
  // The numbers can be counted off the Worship rows: 4 roles, 6 types, 5 models, 5 tracks, 10
  // slots, 10 sections, 25 fragments in those sections, 20 of them marked fill, 5 lines and 17
  // options. The five fragments without fill are one in Intro1, one in IntroRamp, two in Outro1
  // and one in Outro2. The order of the values matters, since several of them are equal and a swap
  // could go unnoticed.
  const Counts worship{4, 6, 5, 5, 10, 10, 25, 20, 5, 17, 98};
  // Gospel adds two sections of two fragments each, so sections go from 10 to 12 and fragments
  // from 25 to 29. Only one of the two sections fills, which takes the fill count from 20 to 22.
  // Two sections and four fragments make six more calls, 98 + 6 = 104. Options stay at 17 because
  // the existing ones are widened, not added to.
  const Counts gospel{4, 6, 5, 5, 10, 12, 29, 22, 5, 17, 104};
  // Jewish has one Pad slot where Worship has two Backing slots, hence 9 slots, and it lists the
  // IntroBuildup1 option once instead of twice, hence 16 options; the two together give 98 - 2 =
  // 96 calls. Fragments still come to 25: each of the two verses gains a Pad1 fragment and each of
  // the two choruses has one fewer.
  const Counts jewish{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook05>()), worship);
  EXPECT_EQ(CountRows(*Built<VxGospelStyle>()), gospel);
  // Christian is held to Worship's own counts, because a change of genre numbers adds and removes
  // no entries.
  EXPECT_EQ(CountRows(*Built<VxChristianStyle>()), worship);
  EXPECT_EQ(CountRows(*Built<VxJewishStyle>()), jewish);
}

TEST(VxGenreBook05, WorshipRecordsItsTables) {
  // Kept in a variable because the checks below look into the same built style that the rows are
  // compared with.
  auto worship = Built<VxGenreBook05>();
  // Each element of the expected list is one row. Neighbouring string literals with no comma
  // between them join into a single element, so when editing the tables a comma lost at the end of
  // a row would merge it with the next one, and a comma put inside a split row would cut it in
  // two.
  ExpectRows(*worship, kWorship);
  // The repeated group-1 option is stored as a second option of its own.
  EXPECT_EQ(worship->mStructure["parts"]["1"][3],
            VxJson::parse(R"({"selected": false, "sections": [["IntroBuildup1"]]})"));
  // Ties the lookup by name to the "from" part of the type rows: VelocityRamp is recorded "from
  // Original", while the row of Original has no such part because it is the root that the other
  // five types start from.
  EXPECT_EQ(worship->GetBaseType("VelocityRamp"), "Original");
  EXPECT_EQ(worship->GetBaseType("Original"), "");
}

// Jewish is written out in full rather than as changes to Worship, since it differs throughout: a
// Pad role, model and track stand in place of Backing, the Lead and Bass filters are longer,
// RandomOffset has a MaxDelta of 6 instead of 4, and the verses carry Pad1.
TEST(VxGenreBook05, JewishRecordsItsTables) { ExpectRows(*Built<VxJewishStyle>(), kJewish); }

// Christian's tables equal Worship's but for the genre and the order of the two genres of every model.
TEST(VxGenreBook05, ChristianIsWorshipUnderItsOwnGenre) {
  // The expected side starts as a real Worship build and is then edited, so a change to Worship's
  // tables carries over to this test by itself. The edits need an object of their own; on a shared
  // one they would leak into other tests that build Worship.
  auto expected = Built<VxGenreBook05>();
  // Worship's models hold the pair as [69,11] and Christian's as [11,69]. JSON arrays compare
  // element by element, so the order given here is part of what is checked.
  SetGenre(*expected, VX_GENRE_CHRISTIAN, VxJson::array({11, 69}));
  EXPECT_EQ(AllTables(*Built<VxChristianStyle>()), AllTables(*expected));
}

// Gospel's tables equal Worship's with exactly the stated differences.
TEST(VxGenreBook05, GospelIsWorshipWithItsDifferences) {
  // The style under test is only read. All the edits below go to the Worship build next to it,
  // which is turned step by step into what Gospel should be.
  auto gospel = Built<VxGospelStyle>();
  auto expected = Built<VxGenreBook05>();
  // Gospel's models list three genres where Worship's list two, so the whole array is replaced,
  // not just reordered.
  SetGenre(*expected, VX_GENRE_GOSPEL, VxJson::array({32, 11, 69}));
  // The assignment replaces the complete filter list. Worship's Lead has six paths; Rhodes Piano
  // and Piano stay, and the four guitar paths leave this role.
  expected->mRoles["Lead"]["filters"]["path"] =
      VxJson::array({R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Piano\*)"});
  // The four guitar paths taken from Lead turn up here, ahead of the voices, flute and whistle
  // that Worship already had, and Violin is dropped: 5 - 1 + 4 = 8 paths.
  expected->mRoles["Backing"]["filters"]["path"] =
      VxJson::array({R"(Strings\Guitar\12 String\*)", R"(Strings\Guitar\Acoustic Guitar\*)",
                     R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)", R"(Wind\Voice\Choir\*)",
                     R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Flute\+)", R"(Wind\Whistle\*)"});
  // This must be a reference. With a copy, the two insertions below would change only the copy and
  // the comparison at the end would fail.
  VxJson& sections = expected->mSections;
  // Placed by key, not by number: before IntroRamp means directly after Intro1. Both fragments
  // fill, and they account for the two extra fills in Gospel's count.
  InsertBefore(sections, "IntroRamp", "IntroBacking", VxJson::parse(R"(
      {"selected": false, "label": "Intro", "type": 10, "model": 0, "fragments": [
        {"selected": false, "name": "Backing1", "variation": "Original", "fill": true},
        {"selected": false, "name": "BassIntro", "variation": "Original", "fill": true}]})"));
  // Goes between IntroRamp and IntroBuildup1. Only the bass takes VelocityRamp, as the Backing1
  // slot lists just Original and RandomOffset; in both row tables a fragment uses only variations
  // that its slot lists. Neither fragment fills, unlike those of IntroBacking.
  InsertBefore(sections, "IntroBuildup1", "IntroBackingRamp", VxJson::parse(R"(
      {"selected": false, "label": "Intro", "type": 10, "model": 0, "fragments": [
        {"selected": false, "name": "Backing1", "variation": "Original", "fill": false},
        {"selected": false, "name": "BassIntro", "variation": "VelocityRamp", "fill": false}]})"));
  // Index 2 is the third line, after MelodyA and MelodyB. Worship records it as "line Backing
  // Backing X"; for Gospel the array shrinks to the track name alone.
  expected->mStructure["tracks"][2] = VxJson::array({"Backing"});
  // Replaces all options of part 1. Names within one inner array are what the rows join with "|",
  // and successive inner arrays are what they join with ">". Worship's "Intro1 | IntroRamp >
  // IntroBuildup1" thus becomes a first step with four names followed by a second step with one.
  // The repeated IntroBuildup1 option has to stay, or the count would fall to 16.
  expected->mStructure["parts"]["1"] = VxJson::parse(R"([
      {"selected": false, "sections": [["Intro1", "IntroRamp", "IntroBacking", "IntroBackingRamp"]]},
      {"selected": false, "sections": [["Intro1", "IntroRamp", "IntroBacking", "IntroBackingRamp"], ["IntroBuildup1"]]},
      {"selected": false, "sections": [["IntroBuildup1"]]},
      {"selected": false, "sections": [["IntroBuildup1"]]}])");
  // One comparison over all tables at once, so a difference between the two styles that is not
  // among the edits above fails here too.
  EXPECT_EQ(AllTables(*gospel), AllTables(*expected));
  // Spells out the order of the section keys, which follows from the insertions: Intro1,
  // IntroRamp, IntroBuildup1 becomes Intro1, IntroBacking, IntroRamp, IntroBackingRamp,
  // IntroBuildup1. This list is written by hand, so it does not lean on the insertion helper
  // having put the keys in the right place. It holds 12 names, as the section count for Gospel
  // says.
  EXPECT_EQ(Keys(gospel->mSections),
            (std::vector<std::string>{"Intro1", "IntroBacking", "IntroRamp", "IntroBackingRamp", "IntroBuildup1",
                                      "Verse1", "Verse2", "Chorus1", "Chorus2", "Bridge", "Outro1", "Outro2"}));
}

// Works from the genre constant stored with each case, so the constant in the list must be the one
// the factory is asked for.
TEST(VxGenreBook05, FactoryGivesEachStyleForItsGenre) { ExpectFactoryGives(Styles()); }

// Here the expected values come from the named JSON file and not from the tables above, which
// gives all four styles, Gospel and Christian included, a check that does not go through a Worship
// build.
TEST(VxGenreBook05, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-03-06.json", Styles()); }
