// The four styles of VxGenreBook06: each builds once without error and records exactly its rule rows,
// which are those of Jewish (VxJewishStyle) with the stated differences; the factory gives each for
// its genre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook05.h"
#include "VxGenreBook06.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// This list drives the build-once, factory and digest tests, so a style added here is covered by
// all three. TableSizes and the Jewish comparisons name their styles themselves and need their own
// lines.
const std::vector<StyleCase>& Styles() {
  // Function-local static: the cases are made at the first call and shared by later ones, so the
  // returned reference stays valid until the program ends.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook06>("VxGenreBook06", VX_GENRE_HIP_HOP, "VxGenreBook06"),
      Case<VxTrapStyle>("VxTrapStyle", VX_GENRE_TRAP, "VxGenreBook06"),
      Case<VxGlitchHopStyle>("VxGlitchHopStyle", VX_GENRE_GLITCH_HOP, "VxGenreBook06"),
      Case<VxBreakbeatStyle>("VxBreakbeatStyle", VX_GENRE_BREAKBEAT, "VxGenreBook06"),
  };
  return styles;
}

// Breakbeat, row by row as its Build() records it (Jewish's tracks, lines and groups 2 to 6 included).
const Rows kBreakbeat = {
    R"(genre 6)",
    R"(tempos 110 115 120 125 128 128 130 130 132 132 135 138 140 145 150)",
    R"(velocity 210 60)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Lead [1]: Effects\Music\Orchestra Hit\Orchestra Hit Tech; Strings\Koto\Koto 28; Strings\Piano\*;)"
    R"( Synth\Bass & Lead\*; Synth\Charang\*; Synth\Synth Calliope\*; Synth\Poly Synth\*; Synth\Synth Lead\*;)"
    R"( Synth\Wave\Saw\*; Synth\Wave\Square\*; Wind\Calliope\*; Wind\Organ\+; Wind\Organ\Drawbar\*;)"
    R"( Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
    R"(role Pad [1]: Synth\Atmosphere\*; Synth\Ethereal\Fantasia\*; Synth\Ethereal\Goblin\Goblin 9;)"
    R"( Synth\Pad\*; Synth\Soundtrack\*; Synth\Synth Strings\*; Synth\Wave\Saw\*; Synth\Wave\Square\*;)"
    R"( Synth\Wave\Sine\*; Synth\Wave\Triangle\*)",
    R"(role Bass [1]: Strings\Guitar\Electric\Bass\*; Synth\Synth Bass\*)",
    R"(role Percussion [2]: *)",
    R"(type Original 0 {})",
    R"(type OctaveChange 1 {"Offset":-1} from Original)",
    R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
    R"(type DoubleVoice 3 {"Offset":12} from Original)",
    R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
    R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
    R"(model Melody {"measures":[4,8,16],"genre":[6,30],"note_span":[3,127],"note_avg_len":[2,30]})",
    R"(model Pad {"measures":[8],"genre":[6,30],"note_density":[5,11]})",
    R"(model Bass {"measures":[8],"genre":[6,30],"instrument":[3]})",
    R"(model BassIntro {"measures":[2,4,6,8],"genre":[6,30]})",
    R"(model Percussion {"measures":[2,4,8],"genre":[6,30],"instrument":[9],"note_includes":[36,36]})",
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
    R"(section IntroPad "Intro" 10: Pad1 Original fill; BassIntro Original fill)",
    R"(section IntroMelody "Intro" 10: MelodyA1 Original fill; BassIntro Original fill)",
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
    R"(option 1: Intro1 | IntroMelody)",
    R"(option 1: Intro1 | IntroRamp | IntroPad > IntroBuildup1)",
    R"(option 1: IntroPad | IntroMelody > IntroBuildup1)",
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

// Hip Hop from its first row to its first variation type.
const Rows kHipHopMaterial = {
    R"(genre 35)",
    R"(tempos 85 88 90 92 95 95 100 100 105 105 105 108 110 110 112 115 118 120)",
    R"(velocity 210 60)",
    R"(role Lead [1]: Strings\Clavinet\Clavinet 28; Strings\Dulcimer\Dulcimer 7;)"
    R"( Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Feedback\*; Strings\Guitar\Electric\Muted\*;)"
    R"( Strings\Guitar\Jazz\*; Strings\Guitar\Steel\*; Strings\Piano\*; Synth\Bass & Lead\*;)"
    R"( Synth\Poly Synth\*; Synth\Synth Lead\*; Synth\Wave\Saw\Saw Wave 11; Wind\Organ\+;)"
    R"( Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
    R"( Synth\Atmosphere\*; Synth\Ethereal\Crystal\Crystal; Synth\Ethereal\Fantasia\Fantasia 5;)"
    R"( Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*; Synth\Soundtrack\*; Synth\Synth Strings\*;)"
    R"( Wind\Voice\Choir\*; Wind\Voice\Solo Vox\*; Synth\Synth Vox\*)",
    R"(role Bass [1]: Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*;)"
    R"( Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*;)"
    R"( Strings\Guitar\Electric\Slap Bass\*; Synth\Synth Bass\*)",
    R"(role Percussion [2]: *)",
};

// Trap from its first row to its first variation type.
const Rows kTrapMaterial = {
    R"(genre 67)",
    R"(tempos 135 138 138 140 140 140 140 142 142 144)",
    R"(velocity 210 60)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
    R"(role Lead [1]: Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Feedback\*;)"
    R"( Strings\Guitar\Electric\Muted\*; Strings\Guitar\Jazz\*; Strings\Guitar\Steel\*; Strings\Piano\*;)"
    R"( Synth\Bass & Lead\*; Synth\Poly Synth\*; Synth\Synth Lead\*; Synth\Wave\Saw\Saw Wave 11;)"
    R"( Wind\Organ\+; Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
    R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
    R"( Synth\Atmosphere\*; Synth\Ethereal\Crystal\Crystal; Synth\Ethereal\Fantasia\Fantasia 5;)"
    R"( Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*; Synth\Soundtrack\*; Synth\Synth Strings\*;)"
    R"( Wind\Voice\Choir\*; Wind\Voice\Solo Vox\*; Synth\Synth Vox\*)",
    R"(role Bass [1]: Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*;)"
    R"( Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*;)"
    R"( Strings\Guitar\Electric\Slap Bass\*; Synth\Synth Bass\*)",
    R"(role Percussion [2]: *)",
};

// Jewish's models under another genre list, the percussion phrases reaching pitch 36.
VxJson PadModels(const VxJson& aGenres) {
  // The genre lists are left empty here and filled in below, so one template serves several
  // styles. Breakbeat cannot use it: its Melody model allows a note_avg_len up to 30 where this
  // one stops at 20, which is why its models are checked as rows of kBreakbeat.
  VxJson models = VxJson::parse(R"({
      "Melody": {"filters": {"measures": [4, 8, 16], "genre": [], "note_span": [3, 127], "note_avg_len": [2, 20]}},
      "Pad": {"filters": {"measures": [8], "genre": [], "note_density": [5, 11]}},
      "Bass": {"filters": {"measures": [8], "genre": [], "instrument": [3]}},
      "BassIntro": {"filters": {"measures": [2, 4, 6, 8], "genre": []}},
      "Percussion": {"filters": {"measures": [2, 4, 8], "genre": [], "instrument": [9], "note_includes": [36, 36]}}})");
  // The loop variable must be a reference, or the genres would go into copies. Because the key
  // already stands in the template, assigning replaces its value and keeps it in second place.
  // With [31, 0], Pad becomes {"measures":[8],"genre":[31,0],"note_density":[5,11]}.
  for (auto& model : models) model["filters"]["genre"] = aGenres;
  return models;
}

}  // namespace

// One flag set holds for all four styles, so a style with other velocity bounds would need a call
// of its own. The row lists above state the bounds 210 and 60 as well.
TEST(VxGenreBook06, EveryStyleBuildsOnceWithoutError) { ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true}); }

// The counts that each style's tables state, with the builder calls after the base build.
TEST(VxGenreBook06, TableSizes) {
  // The values are positional: roles, types, models, tracks, slots, sections, placements, filled
  // placements, lines, options, calls. The last follows from the others, with three fixed calls
  // and three per role: 3 + 12 + 6 + 5 + 5 + 9 + 10 + 25 + 5 + 16 = 96. Filled placements are
  // already among the 25 and are not added again.
  const Counts pad{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  // Breakbeat has two more sections, IntroPad and IntroMelody, with two filled placements each,
  // and one more option in group 1. That is 2 + 4 + 1 = 7 more calls, hence 103. A row added to or
  // taken from a style's tables changes its own count and the call total together.
  const Counts breakbeat{4, 6, 5, 5, 9, 12, 29, 24, 5, 17, 103};
  // Equal counts do not mean equal tables: paths inside a role, tempos and model filters are not
  // counted, so the comparisons further down have to tell these three styles apart.
  EXPECT_EQ(CountRows(*Built<VxGenreBook06>()), pad);
  EXPECT_EQ(CountRows(*Built<VxTrapStyle>()), pad);
  EXPECT_EQ(CountRows(*Built<VxGlitchHopStyle>()), pad);
  EXPECT_EQ(CountRows(*Built<VxBreakbeatStyle>()), breakbeat);
}

TEST(VxGenreBook06, BreakbeatRecordsItsTables) {
  auto breakbeat = Built<VxBreakbeatStyle>();
  // The rows are compared in recording order, so moving a builder call in Breakbeat's Build()
  // means moving its row in kBreakbeat too.
  ExpectRows(*breakbeat, kBreakbeat);
  // Groups are keyed by text and options by position from 0, so this is the second option of group
  // 1. Its row joins everything into one line; the nested form shows that the outer list holds
  // steps in playing order and each inner list the alternatives for one step.
  EXPECT_EQ(breakbeat->mStructure["parts"]["1"][1]["sections"],
            VxJson::parse(R"([["Intro1", "IntroRamp", "IntroPad"], ["IntroBuildup1"]])"));
}

// Hip Hop and Trap: their own tempos, shorter path lists and models searching the own genre alone;
// variation types, tracks, sections, lines and options are Jewish's.
TEST(VxGenreBook06, HipHopAndTrapAreJewishWithTheirMaterial) {
  auto jewish = Built<VxJewishStyle>();
  // With no end prefix the slice runs to the last row, so it holds types, models, tracks with
  // their slots, sections, lines and options, but none of the genre, tempo, velocity or role rows.
  const Rows jewishLayout = RowsBetween(AllRows(*jewish), "type ");
  struct Row {
    // Held through the base class so that two different style classes fit in one list; the pointer
    // keeps each built kit alive for the whole loop.
    std::shared_ptr<VxRuleKit> mKit;
    // A reference is enough because the material lists are constants at namespace scope and
    // outlive the test.
    const Rows& mMaterial;
    int mGenre;
  };
  // Both kits are built before the first pass, so a build failure of either is reported without
  // the genre trace set below.
  for (const Row& row : {Row{Built<VxGenreBook06>(), kHipHopMaterial, VX_GENRE_HIP_HOP},
                         Row{Built<VxTrapStyle>(), kTrapMaterial, VX_GENRE_TRAP}}) {
    SCOPED_TRACE(row.mGenre);
    const Rows rows = AllRows(*row.mKit);
    // The end row is not included: the slice is the genre, tempos and velocity rows and the four
    // role rows, seven in all.
    EXPECT_EQ(RowsBetween(rows, "genre ", "type "), row.mMaterial);
    // Models are compared as whole tables, because their genre list and the percussion
    // note_includes differ from Jewish's and their rows cannot be matched with its layout.
    EXPECT_EQ(row.mKit->mPhraseModels, PadModels(VxJson::array({row.mGenre})));
    // Everything from the variation types on but the models is Jewish's.
    auto withoutModels = [](Rows aRows) {
      // Works on its own copy of the rows, so the shared jewishLayout is still complete for the
      // second pass; the order of the remaining rows is kept.
      std::erase_if(aRows, [](const std::string& aRow) { return aRow.starts_with("model "); });
      return aRows;
    };
    // The model rows must go from both sides; leaving them on either one would make the comparison
    // fail on the genre lists alone.
    EXPECT_EQ(withoutModels(RowsBetween(rows, "type ")), withoutModels(jewishLayout));
  }
}

// Glitch Hop's tables equal Jewish's but for the genre, the first genre of every model and the
// percussion model's note_includes.
TEST(VxGenreBook06, GlitchHopIsJewishUnderItsOwnGenre) {
  // A freshly built Jewish is turned into the expected result. The edits must come after the
  // build, which is what fills the tables, and they touch only this object.
  auto expected = Built<VxJewishStyle>();
  // Only the genre key is replaced, so the tempos beside it in the settings remain Jewish's and
  // are compared as such.
  expected->mSettings["genre"] = VX_GENRE_GLITCH_HOP;
  expected->mPhraseModels = PadModels(VxJson::array({31, 0}));
  // Comparing all tables at once also covers role paths, tempos and options, so any further
  // difference given to Glitch Hop must be added to the expected kit above.
  EXPECT_EQ(AllTables(*Built<VxGlitchHopStyle>()), AllTables(*expected));
}

// Breakbeat against Jewish: the tracks and slots, the arrangement lines, the ten sections of Jewish and
// the options of the groups 2 to 6 are unchanged.
TEST(VxGenreBook06, BreakbeatKeepsJewishLayout) {
  auto jewish = Built<VxJewishStyle>();
  auto breakbeat = Built<VxBreakbeatStyle>();
  // Slots are stored inside their track, so this one comparison covers their labels, models,
  // variations and key ranges too.
  EXPECT_EQ(breakbeat->mTracks, jewish->mTracks);
  EXPECT_EQ(breakbeat->mVariationTypes, jewish->mVariationTypes);
  EXPECT_EQ(breakbeat->mStructure["tracks"], jewish->mStructure["tracks"]);
  // The loop runs over Jewish's sections, so Breakbeat's two additional ones do not fail here;
  // TableSizes and kBreakbeat hold those.
  for (const auto& [name, section] : jewish->mSections.items()) {
    // A section that Breakbeat lacked would read as null and show up as a mismatch under its name.
    EXPECT_EQ(breakbeat->mSections[name], section) << name;
  }
  // Group 1 is left out because Breakbeat has its own intro options there, four against Jewish's
  // three; BreakbeatRecordsItsTables checks them.
  for (const char* group : {"2", "3", "4", "5", "6"}) {
    EXPECT_EQ(breakbeat->mStructure["parts"][group], jewish->mStructure["parts"][group]) << group;
  }
}

TEST(VxGenreBook06, FactoryGivesEachStyleForItsGenre) { ExpectFactoryGives(Styles()); }

// The expected tables come from a JSON file rather than from the rows above, so a deliberate
// change to a style's tables has to be made in both places.
TEST(VxGenreBook06, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-03-06.json", Styles()); }
