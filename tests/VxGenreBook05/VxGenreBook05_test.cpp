// The four styles of VxGenreBook05: each builds once without error and records exactly its tables;
// Gospel and Christian are Worship with their stated differences; the factory gives each for its genre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook05.h"
#include "VxStyleChecks.h"

using namespace vxstylecheck;

namespace {

const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook05>("VxGenreBook05", "VxGenreBook05", VX_MUSICTYPE_TECHNO),
      Case<VxHaloNormalLists>("VxHaloNormalLists", "VxGenreBook05", VX_MUSICTYPE_GAMING),
      Case<VxHarmonizerGrav>("VxHarmonizerGrav", "VxGenreBook05", VX_MUSICTYPE_DANCE),
      Case<VxSongViewHolder>("VxSongViewHolder", "VxGenreBook05", VX_MUSICTYPE_LOFI),
  };
  return styles;
}

// Worship, row by row as its tables give it.
constexpr const char* kWorship = R"L(
genre 69
tempos 90 95 100 100 105 105 110 110 115 115 120 120 125 125 125 130 130 135 140
velocity 210 60
role Lead [1]
  Percussion\Pitched\Rhodes Piano\*
  Strings\Guitar\12 String\*
  Strings\Guitar\Acoustic Guitar\*
  Strings\Guitar\Nylon\*
  Strings\Guitar\Steel\*
  Strings\Piano\*
role Backing [1]
  Strings\Violin\*
  Wind\Voice\Choir\*
  Wind\Voice\Voice Oohs\*
  Wind\Flute\+
  Wind\Whistle\*
role Bass [1]
  Strings\Contrabass\*
  Strings\Guitar\Acoustic Bass\*
  Strings\Guitar\Electric\Bass\*
  Strings\Guitar\Electric\Fretless Bass\*
  Strings\Guitar\Electric\Picked Bass\*
  Strings\Guitar\Electric\Slap Bass\*
role Percussion [2]
  *
type Original 0 {}
type OctaveChange 1 {"Offset":-1} < Original
type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":4} < Original
type DoubleVoice 3 {"Offset":12} < Original
type TripleVoice 4 {"Offset":12,"Offset2":6} < Original
type VelocityRamp 5 {"StartVel":40,"EndVel":127} < Original
model Melody {"measures":[4,8,16],"genre":[69,11],"note_span":[3,127],"note_avg_len":[2,20]}
model Backing {"measures":[8],"genre":[69,11],"note_span":[3,127],"note_avg_len":[10,50]}
model Bass {"measures":[8],"genre":[69,11],"instrument":[3],"note_span":[2,12]}
model BassIntro {"measures":[2,4,6,8],"genre":[69,11]}
model Percussion {"measures":[2,4,8],"genre":[69,11],"instrument":[9],"note_includes":[47,47]}
track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead
  slot MelodyA1 "Melody A1" from Melody: Original RandomOffset; keys 36-95
  slot MelodyA2 "Melody A2" from Melody: Original RandomOffset; keys 36-95
track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead
  slot MelodyB1 "Melody B1" from Melody: Original RandomOffset; keys 36-95
  slot MelodyB2 "Melody B2" from Melody: Original RandomOffset; keys 36-95
track Backing "Backing" kind 1 group 0 volume 60/0/70 role Backing
  slot Backing1 "Backing 1" from Backing: Original RandomOffset; keys 36-95
  slot Backing2 "Backing 2" from Backing: Original; keys 36-95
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
  Backing1 Original fill
  Bass1 Original fill
  Percussion1 Original fill
section Verse1 "Verse" kind 30
  MelodyA1 Original fill
  Bass1 Original fill
  Percussion1 Original fill
section Verse2 "Verse" kind 30
  MelodyA2 Original fill
  Bass1 RandomOffset fill
  Percussion1 Original fill
section Chorus1 "Chorus" kind 40
  MelodyB1 Original fill
  Backing1 Original fill
  Bass2 Original fill
  Percussion1 Original fill
section Chorus2 "Chorus" kind 40
  MelodyB2 Original fill
  Backing2 Original fill
  Bass2 Original fill
  Percussion1 Original fill
section Bridge "Bridge" kind 50
  MelodyB2 RandomOffset fill
  Backing1 RandomOffset fill
  Bass2 Original fill
section Outro1 "Outro" kind 60
  Bass2 Original
  Percussion1 Original
section Outro2 "Outro" kind 60
  Percussion1 Original
line MelodyA
line MelodyB
line Backing Backing X
line Bass
line Percussion
option 1: Intro1 | IntroRamp
option 1: Intro1 | IntroRamp > IntroBuildup1
option 1: IntroBuildup1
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

// Jewish, row by row as its tables give it.
constexpr const char* kJewish = R"L(
genre 40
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
model Melody {"measures":[4,8,16],"genre":[40,0],"note_span":[3,127],"note_avg_len":[2,20]}
model Pad {"measures":[8],"genre":[40,0],"note_density":[5,11]}
model Bass {"measures":[8],"genre":[40,0],"instrument":[3]}
model BassIntro {"measures":[2,4,6,8],"genre":[40,0]}
model Percussion {"measures":[2,4,8],"genre":[40,0],"instrument":[9]}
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

// A copy of the ordered table aTable with aValue under aKey inserted right after the key aAfter.
VxJson InsertedAfter(const VxJson& aTable, const std::string& aAfter, const std::string& aKey, const VxJson& aValue) {
  VxJson result = VxJson::object();
  for (const auto& [key, value] : aTable.items()) {
    result[key] = value;
    if (key == aAfter) result[aKey] = aValue;
  }
  return result;
}

}  // namespace

TEST(VxGenreBook05, EveryStyleBuildsOnceWithoutError) {
  for (const auto& style : Styles()) ExpectBuildsOnlyOnce(style);
}

// The counts that each style's tables state, with the builder calls after the base build.
TEST(VxGenreBook05, TableSizes) {
  const Counts worship{4, 6, 5, 5, 10, 10, 25, 20, 5, 17, 98};
  const Counts gospel{4, 6, 5, 5, 10, 12, 29, 22, 5, 17, 104};
  const Counts jewish{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook05>()), worship);
  EXPECT_EQ(CountRows(*Built<VxHaloNormalLists>()), gospel);
  EXPECT_EQ(CountRows(*Built<VxHarmonizerGrav>()), worship);
  EXPECT_EQ(CountRows(*Built<VxSongViewHolder>()), jewish);
}

TEST(VxGenreBook05, WorshipRecordsItsTables) {
  auto worship = Built<VxGenreBook05>();
  ExpectListing(*worship, kWorship);
  // The repeated group-1 option is stored as a second option of its own.
  EXPECT_EQ(worship->mSyStructure["parts"]["1"][3], VxJson::parse(R"({"selected": false, "sections": [["IntroBuildup1"]]})"));
  EXPECT_EQ(worship->ClipSourceMedium("VelocityRamp"), "Original");
  EXPECT_EQ(worship->ClipSourceMedium("Original"), "");
}

TEST(VxGenreBook05, JewishRecordsItsTables) { ExpectListing(*Built<VxSongViewHolder>(), kJewish); }

// Christian's tables equal Worship's but for the genre and the order of the two genres of every model.
TEST(VxGenreBook05, ChristianIsWorshipUnderItsOwnGenre) {
  auto expected = Built<VxGenreBook05>();
  expected->mEditSection["genre"] = VX_MUSICTYPE_DANCE;
  for (auto& model : expected->mLocalSongs) model["filters"]["genre"] = VxJson::array({11, 69});
  EXPECT_EQ(AllTables(*Built<VxHarmonizerGrav>()), AllTables(*expected));
}

// Gospel's tables equal Worship's with exactly the stated differences.
TEST(VxGenreBook05, GospelIsWorshipWithItsDifferences) {
  auto gospel = Built<VxHaloNormalLists>();
  auto expected = Built<VxGenreBook05>();
  expected->mEditSection["genre"] = VX_MUSICTYPE_GAMING;
  expected->mGenreLoops["Lead"]["filters"]["path"] =
      VxJson::array({R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Piano\*)"});
  expected->mGenreLoops["Backing"]["filters"]["path"] = VxJson::array(
      {R"(Strings\Guitar\12 String\*)", R"(Strings\Guitar\Acoustic Guitar\*)", R"(Strings\Guitar\Nylon\*)",
       R"(Strings\Guitar\Steel\*)", R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Flute\+)",
       R"(Wind\Whistle\*)"});
  for (auto& model : expected->mLocalSongs) model["filters"]["genre"] = VxJson::array({32, 11, 69});
  VxJson& sections = expected->mSongEventsList;
  sections = InsertedAfter(sections, "Intro1", "IntroBacking", VxJson::parse(R"(
      {"selected": false, "label": "Intro", "type": 10, "model": 0, "fragments": [
        {"selected": false, "name": "Backing1", "variation": "Original", "fill": true},
        {"selected": false, "name": "BassIntro", "variation": "Original", "fill": true}]})"));
  sections = InsertedAfter(sections, "IntroRamp", "IntroBackingRamp", VxJson::parse(R"(
      {"selected": false, "label": "Intro", "type": 10, "model": 0, "fragments": [
        {"selected": false, "name": "Backing1", "variation": "Original", "fill": false},
        {"selected": false, "name": "BassIntro", "variation": "VelocityRamp", "fill": false}]})"));
  expected->mSyStructure["tracks"][2] = VxJson::array({"Backing"});
  expected->mSyStructure["parts"]["1"] = VxJson::parse(R"([
      {"selected": false, "sections": [["Intro1", "IntroRamp", "IntroBacking", "IntroBackingRamp"]]},
      {"selected": false, "sections": [["Intro1", "IntroRamp", "IntroBacking", "IntroBackingRamp"], ["IntroBuildup1"]]},
      {"selected": false, "sections": [["IntroBuildup1"]]},
      {"selected": false, "sections": [["IntroBuildup1"]]}])");
  EXPECT_EQ(AllTables(*gospel), AllTables(*expected));
  EXPECT_EQ(Keys(gospel->mSongEventsList),
            (std::vector<std::string>{"Intro1", "IntroBacking", "IntroRamp", "IntroBackingRamp", "IntroBuildup1",
                                      "Verse1", "Verse2", "Chorus1", "Chorus2", "Bridge", "Outro1", "Outro2"}));
}

TEST(VxGenreBook05, FactoryGivesEachStyleForItsGenre) {
  for (const auto& style : Styles()) ExpectFactoryGives(style);
}

TEST(VxGenreBook05, AgreesWithTheStyleDigest) {
  const VxJson digest = ReadDigest("styles-20-21.json");
  if (digest.is_null()) GTEST_SKIP() << "no style digest beside the repository";
  for (const auto& style : Styles()) ExpectAgreesWithDigest(digest, style);
}
