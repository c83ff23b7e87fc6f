// The three styles of VxGenreBook10 (Reggae, Reggaeton, Dancehall): each builds once without error and records
// exactly its rule rows; the composer's factory gives each for its genre; the built tables agree with the
// style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook10.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Single list of class and genre pairs that the build-once, factory and digest tests all loop
// over. A style added here enters those three tests at once, while the size, row and model tests
// name their classes directly and need their own lines.
const std::vector<StyleCase>& Styles() {
  // A local static is built on the first call and kept until the program ends, so the returned
  // reference stays valid for every test, whichever runs first.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook10>("VxGenreBook10", VX_GENRE_REGGAE),
      Case<VxReggaetonStyle>("VxReggaetonStyle", VX_GENRE_REGGAETON),
      Case<VxDancehallStyle>("VxDancehallStyle", VX_GENRE_DANCEHALL),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook10, EveryStyleBuildsOnceAndConsistently) {
  // Designated initializers must follow the declaration order of the fields. Reggae's rows show
  // what the three settings describe: six types are recorded, the Percussion track alone sits in
  // group 1, and slots list no more than these three variations. OctaveChange, DoubleVoice and
  // TripleVoice are recorded as types there, but no slot offers them.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// The last number follows from the others: 3 fixed calls, 3 per role, and one for each type,
// model, track, slot, section, placement, line and option. For Reggae that is 3 + 15 + 6 + 6 + 5 +
// 10 + 10 + 27 + 5 + 16 = 103. The filled count is part of the placements and is not added again:
// 22 of the 27, since the five placements in Intro1, IntroRamp, Outro1 and Outro2 carry no fill.
TEST(VxGenreBook10, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook10>()), (Counts{5, 6, 6, 5, 10, 10, 27, 22, 5, 16, 103}));
  // Twelve calls fewer than Reggae: 3 for the missing role, 1 model, 1 track, 2 slots, 4
  // placements and 1 line.
  EXPECT_EQ(CountRows(*Built<VxReggaetonStyle>()), (Counts{4, 6, 5, 4, 8, 10, 23, 18, 4, 16, 91}));
  // Three calls more than Reggae: one further section and two further placements.
  EXPECT_EQ(CountRows(*Built<VxDancehallStyle>()), (Counts{5, 6, 6, 5, 10, 11, 29, 24, 5, 16, 106}));
}

// Pins the text and the order of Reggae's rows, so moving a row fails just as changing one does.
// In an option, "|" separates alternatives within a step and ">" leads to the next step: "Intro1 |
// IntroRamp > IntroBuildup1" is either intro, then the buildup. Repeated tempos are part of the
// record, such as 105 three times among the 19 values.
TEST(VxGenreBook10, ReggaeRecordsItsTables) {
  // Raw strings keep the backslashes and quotes of the rows literal. Neighbouring literals without
  // a comma between them join into one row, so a continuation begins with its own space, and a
  // comma added there would split the row in two.
  ExpectRows(
      *Built<VxGenreBook10>(),
      {
          R"(genre 55)",
          R"(tempos 80 85 90 90 92 95 95 97 100 100 102 105 105 105 107 110 110 112 115)",
          R"(velocity 210 60)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Percussion\Pitched\Rhodes Piano\*; Strings\Guitar\Electric\Clean\*;)"
          R"( Strings\Guitar\Electric\Muted\*; Strings\Guitar\Jazz\*; Wind\Organ\+; Wind\Organ\Percursive Organ\*)",
          R"(role Backing [1]: Synth\Synth Brass\*; Wind\Brass\*; Wind\Saxophone\*; Wind\Trombone\*;)"
          R"( Wind\Trumpet\*)",
          R"(role StringSection [1]: Strings\Cello\*; Strings\Slow Strings\*; Strings\String Section\*;)"
          R"( Strings\Tremolo Strings\*; Strings\Violin\*; Synth\Synth Strings\*)",
          R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*;)"
          R"( Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*;)"
          R"( Strings\Guitar\Electric\Slap Bass\*)",
          R"(role Percussion [2]: *)",
          R"(type Original 0 {})",
          R"(type OctaveChange 1 {"Offset":-1} from Original)",
          R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
          R"(type DoubleVoice 3 {"Offset":12} from Original)",
          R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
          R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
          R"(model Melody {"measures":[4,8,16],"genre":[55],"note_span":[3,127],"note_avg_len":[2,20]})",
          R"(model Backing {"measures":[8],"genre":[55],"note_avg_len":[1,6],"note_density":[30,50]})",
          R"(model StringSection {"measures":[8],"genre":[55],"note_avg_len":[10,40]})",
          R"(model Bass {"measures":[8],"genre":[55],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[55],"instrument":[3]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[55],"instrument":[9]})",
          R"(track Lead "Lead" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot Lead/Lead1 "Lead 1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot Lead/Lead2 "Lead 2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track Backing "Backing" kind 1 group 0 volume 70/0/80 role Backing)",
          R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
          R"(  slot Backing/Backing2 "Backing 2" from Backing [Original, RandomOffset] keys 36..95)",
          R"(track StringSection "String Section" kind 1 group 0 volume 70/0/80 role StringSection)",
          R"(  slot StringSection/StringSection1 "String Section 1" from StringSection [Original] keys 36..95)",
          R"(  slot StringSection/StringSection2 "String Section 2" from StringSection [Original] keys 36..95)",
          R"(track Bass "Bass" kind 2 group 0 volume 90/0/100 role Bass)",
          R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
          R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
          R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
          R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
          R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroBuildup1 "Intro Buildup" 20: StringSection1 Original fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: Lead1 Original fill; Backing1 Original fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: Lead2 Original fill; Backing2 Original fill; Bass1 RandomOffset fill;)"
          R"( Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: Backing1 Original fill; StringSection1 Original fill;)"
          R"( Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: Backing2 Original fill; StringSection2 Original fill;)"
          R"( Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: Backing2 RandomOffset fill; StringSection1 Original fill;)"
          R"( Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
          R"(line Lead)",
          R"(line Backing)",
          R"(line StringSection X)",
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

// Reggaeton's melody and backing differ only in their lengths and search Reggae as well, its percussion
// only its own genre; Reggae's percussion has no note filter; the string section of Reggae and Dancehall
// is left out of a song in one draw of two.
TEST(VxGenreBook10, ModelsAndOptionalStringSection) {
  auto reggae = Built<VxGenreBook10>();
  // Comparing the dumped text also catches an extra filter and a changed key order, not just a
  // changed value.
  EXPECT_EQ(reggae->mPhraseModels["Percussion"].dump(),
            R"({"filters":{"measures":[2,4,8],"genre":[55],"instrument":[9]}})");

  auto reggaeton = Built<VxReggaetonStyle>();
  // Taken by value because the measures are overwritten below; the built table must keep its own.
  VxJson melody = reggaeton->mPhraseModels["Melody"]["filters"];
  const VxJson backing = reggaeton->mPhraseModels["Backing"]["filters"];
  // Checked before the overwrite, which discards this value.
  EXPECT_EQ(melody["measures"], VxJson::parse("[4, 8, 16]"));
  // Replaces [4,8,16] with backing's [8], so the equality that follows holds only if every other
  // filter matches.
  melody["measures"] = backing["measures"];
  EXPECT_EQ(melody, backing);
  // Since melody now equals backing, this one text fixes the remaining filters of both models.
  EXPECT_EQ(backing.dump(), R"({"measures":[8],"genre":[56,55],"note_avg_len":[1,6],"note_density":[30,50]})");
  for (const auto& [name, model] : reggaeton->mPhraseModels.items()) {
    // Array comparison respects order: 56, Reggaeton's own genre, has to come before 55, Reggae's.
    const VxJson genres = name == "Percussion" ? VxJson::parse("[56]") : VxJson::parse("[56, 55]");
    EXPECT_EQ(model["filters"]["genre"], genres) << name;
  }
  // Four lines and no StringSection, in step with the four roles and tracks counted above.
  EXPECT_EQ(RowsOf(*reggaeton, "line"),
            (std::vector<std::string>{"line Lead", "line Backing", "line Bass", "line Percussion"}));

  auto dancehall = Built<VxDancehallStyle>();
  // The vector holds base class pointers so that two different style types can share one loop.
  for (const auto& kit : std::vector<std::shared_ptr<VxRuleKit>>{reggae, dancehall}) {
    // Index 2 is the third line, after Lead and Backing; "X" is the alternative that leaves the
    // track out.
    EXPECT_EQ(kit->mStructure["tracks"][2], VxJson::parse(R"(["StringSection", "X"])"));
  }
  // Groups are keyed by text and options counted from zero, so this is the second option of group
  // 1. Its first step offers IntroBacking as a third alternative, where Reggae's matching option
  // has two.
  EXPECT_EQ(dancehall->mStructure["parts"]["1"][1]["sections"],
            VxJson::parse(R"([["Intro1", "IntroRamp", "IntroBacking"], ["IntroBuildup1"]])"));
}

TEST(VxGenreBook10, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// A changed table value therefore has to agree with the digest as well as with the expectations
// written out above.
TEST(VxGenreBook10, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-07-11.json", Styles()); }
