// The three styles of VxGenreBook09 (Garage, Dubstep, Future Bass): each builds once without error and
// records exactly its rule rows; the composer's factory gives each for its genre; the built tables agree
// with the style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook09.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// One list, built on the first call, serves the build, factory and digest tests. The tests of
// sizes and rows name their classes directly, so a new style has to be added to them by hand.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook09>("VxGenreBook09", VX_GENRE_GARAGE),
      Case<VxDubstepStyle>("VxDubstepStyle", VX_GENRE_DUBSTEP),
      Case<VxFutureBassStyle>("VxFutureBassStyle", VX_GENRE_FUTURE_BASS),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook09, EveryStyleBuildsOnceAndConsistently) {
  // The three names in mVariations are the types that slots use: in Garage's rows a slot lists
  // Original alone or with RandomOffset or VelocityRamp. OctaveChange, DoubleVoice and TripleVoice
  // are recorded as types, but no slot there lists them. Designated initialisers must follow the
  // order in which the members are declared.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// Garage has two sections, four placements and one option more than the standard layout in
// VxGenreBook07, through IntroPad, IntroMelody and the additional intro option. These seven
// additions match the rise in builder calls from 96 to 103. The parentheses around Counts{...} are
// needed because the macro would otherwise split its arguments at the commas.
TEST(VxGenreBook09, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook09>()), (Counts{4, 6, 5, 5, 9, 12, 29, 24, 5, 17, 103}));
  // The fifth role and the sixth model, compared with Garage, are the ones named Backing.
  EXPECT_EQ(CountRows(*Built<VxDubstepStyle>()), (Counts{5, 6, 6, 5, 10, 10, 27, 22, 5, 16, 103}));
  // The numbers equal Dubstep's although the models differ, so the sizes alone would not notice if
  // the two styles were mixed up.
  EXPECT_EQ(CountRows(*Built<VxFutureBassStyle>()), (Counts{5, 6, 6, 5, 10, 10, 27, 22, 5, 16, 103}));
}

TEST(VxGenreBook09, GarageRecordsItsTables) {
  // Neighbouring literals without a comma between them form one row, and the continuation begins
  // with the space that follows the semicolon. A comma added there splits the row in two; one lost
  // at the end of a row glues it to the next. Either way the comparison fails.
  ExpectRows(
      *Built<VxGenreBook09>(),
      {
          R"(genre 30)",
          R"(tempos 128 130 130 132 135)",
          R"(velocity 210 60)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Effects\Music\Orchestra Hit\Orchestra Hit Tech; Strings\Koto\Koto 28; Strings\Piano\*;)"
          R"( Synth\Bass & Lead\*; Synth\Charang\*; Synth\Flute\*; Synth\Poly Synth\*; Synth\Synth Calliope\*;)"
          R"( Synth\Synth Lead\*; Synth\Wave\Saw\*; Synth\Wave\Square\*; Wind\Calliope\*; Wind\Organ\+;)"
          R"( Wind\Organ\Drawbar\*; Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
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
          R"(model Melody {"measures":[4,8,16],"genre":[30,6],"note_span":[3,127],"note_avg_len":[2,30]})",
          R"(model Pad {"measures":[8],"genre":[30,6],"note_density":[5,11]})",
          R"(model Bass {"measures":[8],"genre":[30,6],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[30,6]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[30,6],"instrument":[9],"note_includes":[36,36]})",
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
      });
}

// The sections that place a slot of the track aTrack.
std::vector<std::string> SectionsPlacing(const VxRuleKit& aKit, const std::string& aTrack) {
  // Names are collected in the order in which mSections holds them, and the expected lists below
  // rely on that order. A track that no section places gives an empty list.
  std::vector<std::string> sections;
  for (const auto& [name, section] : aKit.mSections.items()) {
    // "fragments" has two shapes: in a section it is a list of placements, each with a "name"; in
    // a track it is an object keyed by slot name.
    for (const auto& placement : section["fragments"]) {
      // A placement names only its slot, so the track is found by looking the name up among the
      // track's slots. In Garage, for example, Verse1 places MelodyA1, Pad1, Bass1 and
      // Percussion1; for the track Bass the third name is the first match. aTrack must be an
      // existing track, since aKit is const and the lookup cannot add a missing one.
      if (aKit.mTracks[aTrack]["fragments"].contains(placement["name"].get<std::string>())) {
        sections.push_back(name);
        // One match is enough; without leaving the inner loop, a section that places two slots of
        // the track would be listed twice.
        break;
      }
    }
  }
  return sections;
}

// Dubstep and Future Bass search their percussion in each other's genre, their bass (and Future Bass
// its arpeggio backing) in any genre, and play the lead in the verses only.
TEST(VxGenreBook09, DubstepAndFutureBassModels) {
  auto dubstep = Built<VxDubstepStyle>();
  // The full list of model rows is compared, so an added, missing or reordered model fails too.
  // The Bass row has no "genre" entry, and that absence is what leaves its search open to other
  // genres.
  EXPECT_EQ(
      RowsOf(*dubstep, "model"),
      (std::vector<std::string>{
          R"(model Melody {"measures":[3,4,5,6,7,8,9,10,16],"genre":[21],"note_span":[2,60],"note_avg_len":[20,140]})",
          R"(model Backing {"measures":[3,4,5,6,7,8,9,10,16],"genre":[21],"note_span":[2,60],"note_avg_len":[20,140]})",
          R"(model Pad {"measures":[8,16],"genre":[21],"note_avg_len":[10,40]})",
          R"(model Bass {"measures":[2,4,8],"note_avg_len":[18,42]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[21],"instrument":[3]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[21,28],"instrument":[9],"note_includes":[36,36]})"}));
  // The model rows above say nothing about slots, so this one is checked directly. An empty list
  // is not the same as null, which a missing key would yield, so the key has to be present.
  EXPECT_EQ(dubstep->mTracks["Pad"]["fragments"]["Pad2"]["transpose"], VxJson::array());
  EXPECT_EQ(SectionsPlacing(*dubstep, "Lead"), (std::vector<std::string>{"Verse1", "Verse2"}));

  auto future = Built<VxFutureBassStyle>();
  // The dumped text is compared, so the order of the keys counts as well, and a further filter
  // such as "genre" would make it differ.
  EXPECT_EQ(future->mPhraseModels["Backing"].dump(), R"({"filters":{"measures":[8],"instrument":[2]}})");
  // The average note length starts at 38 here and at 18 in Dubstep; both ranges end at 42.
  EXPECT_EQ(future->mPhraseModels["Bass"].dump(), R"({"filters":{"measures":[2,4,8],"note_avg_len":[38,42]}})");
  // The mirror image of Dubstep's [21, 28]: the style's own genre comes first, and the comparison
  // depends on that order.
  EXPECT_EQ(future->mPhraseModels["Percussion"]["filters"]["genre"], VxJson::parse("[28, 21]"));
  // dump() escapes backslashes, so the doubled ones in this raw string stand for the single path
  // Synth\Wave\*. The rows elsewhere show paths with single backslashes.
  EXPECT_EQ(future->mRoles["Backing"].dump(), R"({"filters":{"type":[1],"path":["Synth\\Wave\\*"]}})");
  const VxJson& lead = future->mRoles["Lead"]["filters"]["path"];
  // Stops the test on a wrong size; with an empty list the loop below would pass without checking
  // anything.
  ASSERT_EQ(lead.size(), 15u);
  for (const auto& path : lead) {
    const std::string text = path;
    // A path must end in the wildcard \* unless it is one of the two named exceptions, a single
    // flute and the organ entry ending in \+. The failing path is printed because the loop does
    // not say which one it was.
    EXPECT_TRUE(text == R"(Wind\Flute\Flute 10)" || text.ends_with(R"(\*)") || text == R"(Wind\Organ\+)") << text;
  }
  EXPECT_EQ(SectionsPlacing(*future, "Lead"), (std::vector<std::string>{"Verse1", "Verse2"}));
  // Seven of the ten sections place percussion, including both outros; the remaining three must
  // stay without it.
  EXPECT_EQ(SectionsPlacing(*future, "Percussion"),
            (std::vector<std::string>{"IntroBuildup1", "Verse1", "Verse2", "Chorus1", "Chorus2", "Outro1", "Outro2"}));
}

TEST(VxGenreBook09, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// Dubstep and Future Bass are spelled out above only in part, so the digest adds a check of them
// beyond their models, counts and selected fields.
TEST(VxGenreBook09, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-07-11.json", Styles()); }
