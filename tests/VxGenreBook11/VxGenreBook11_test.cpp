// The three styles of VxGenreBook11 (Folk, Celtic, World): each builds once without error and records exactly its
// rule rows; the composer's factory gives each for its genre; the built tables agree with the style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook11.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// The build, first-song-part, factory and digest tests all loop over this list, so a style missing
// from it is skipped by those four without a failure. The size and row tests name their style
// types directly instead. Internal linkage from the unnamed namespace lets other test sources
// define their own Styles() in the same program.
const std::vector<StyleCase>& Styles() {
  // A function-local static is built on the first call, not at program start, so the list does not
  // depend on the order in which globals of other source files are initialised.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook11>("VxGenreBook11", VX_GENRE_FOLK),
      Case<VxCelticStyle>("VxCelticStyle", VX_GENRE_CELTIC),
      Case<VxWorldStyle>("VxWorldStyle", VX_GENRE_WORLD),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook11, EveryStyleBuildsOnceAndConsistently) {
  // Designated initialisers must follow the order in which the fields are declared. The three
  // names are the variations that Folk's slots offer; OctaveChange, DoubleVoice and TripleVoice
  // are recorded as types as well, but no Folk slot offers them.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// Folk's 27 placements are 1+2+1+3+4+4+3+3+3+2+1 over its eleven sections. Five of them lack
// "fill" (one each in Intro1 and IntroRamp, three in the outros), which leaves 22. The row counts
// without the filled subset add up to 89, below the 100 builder calls, so the last number has to
// be updated on its own when a rule is added.
TEST(VxGenreBook11, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook11>()), (Counts{4, 6, 5, 5, 9, 11, 27, 22, 5, 17, 100}));
  EXPECT_EQ(CountRows(*Built<VxCelticStyle>()), (Counts{4, 6, 5, 5, 9, 11, 27, 22, 5, 17, 100}));
  // World has one section, two filled placements and three builder calls fewer than Folk, which is
  // exactly the weight of the section IntroBacking with its two filled placements.
  EXPECT_EQ(CountRows(*Built<VxWorldStyle>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, 17, 97}));
}

TEST(VxGenreBook11, FolkRecordsItsTables) {
  // Raw literals keep the backslashes of the instrument paths as they are, and neighbouring
  // literals without a comma join into one row. In an option row, "|" parts the alternatives of
  // one step and ">" parts the steps. A placement names a variation that its slot offers: Bass1
  // can stand as RandomOffset in Verse2, while Bass2 offers only Original.
  ExpectRows(
      *Built<VxGenreBook11>(),
      {
          R"(genre 26)",
          R"(tempos 95 100 105 110 115 120 125 130 135)",
          R"(velocity 210 60)",
          R"(role Lead [1]: Percussion\Pitched\Marimba\*; Percussion\Pitched\Timpani\*; Strings\Banjo\*;)"
          R"( Strings\Guitar\12 String\*; Strings\Guitar\Acoustic Guitar\*; Strings\Guitar\Electric\Clean\*;)"
          R"( Strings\Guitar\Electric\Muted\*; Strings\Guitar\Funk\*; Strings\Guitar\Hawaiian Guitar\*;)"
          R"( Strings\Guitar\Nylon\*; Strings\Guitar\Steel\*; Strings\Koto\*; Strings\Mandolin\*;)"
          R"( Strings\Shamisen\*; Strings\Sitar\*; Wind\Accordion\*; Wind\Bagpipe\*; Wind\Flute\Pan Flute\*;)"
          R"( Wind\Shakuhachi\*; Wind\Shehnai\*)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Backing [1]: Synth\Chiffer Lead\*; Synth\Synth Calliope\*; Wind\Bottle Blow\*;)"
          R"( Wind\Bottle Chiff\*; Wind\Calliope\*; Wind\Recorder\*; Wind\Voice\Breath Noise\*;)"
          R"( Wind\Voice\Choir\*; Wind\Voice\Voice Oohs\*; Wind\Whistle\*)",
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
          R"(model Melody {"measures":[4,8,16],"genre":[26],"note_span":[3,127],"note_avg_len":[2,50]})",
          R"(model Backing {"measures":[8],"genre":[26],"note_density":[5,11]})",
          R"(model Bass {"measures":[8],"genre":[26],"instrument":[3]})",
          R"(model BassIntro {"measures":[2,4,6,8],"genre":[26]})",
          R"(model Percussion {"measures":[2,4,8],"genre":[26],"instrument":[9]})",
          R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track Backing "Backing" kind 1 group 0 volume 60/0/70 role Backing)",
          R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
          R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
          R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
          R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
          R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
          R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
          R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroBacking "Intro" 10: Backing1 Original fill; BassIntro Original fill)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Backing1 Original fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Backing1 RandomOffset fill; Bass1 Original fill;)"
          R"( Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Backing1 Original fill; Bass1 RandomOffset fill;)"
          R"( Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Backing1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
          R"(line MelodyA)",
          R"(line MelodyB)",
          R"(line Backing Backing Backing X)",
          R"(line Bass)",
          R"(line Percussion)",
          R"(option 1: Intro1 | IntroRamp | IntroBacking)",
          R"(option 1: Intro1 | IntroRamp | IntroBacking > IntroBuildup1)",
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
      });
}

// Every style of the module offers the build-up alone twice in its first song part (double weight);
// Folk draws its backing in three of four alternatives, Celtic and World in two of three; only World has
// no backing intro.
TEST(VxGenreBook11, FirstSongPartAndBackingLine) {
  // The comparison covers the whole option object, so the "selected" flag counts too. The double
  // brackets are needed because "sections" is a list of steps and each step is itself a list of
  // alternatives.
  const VxJson buildUp = VxJson::parse(R"({"selected": false, "sections": [["IntroBuildup1"]]})");
  for (const auto& style : Styles()) {
    // Names the style class in failure messages, since the same checks run for three styles.
    SCOPED_TRACE(style.mClass);
    auto kit = Built(style);
    const VxJson& first = kit->mStructure["parts"]["1"];
    // ASSERT leaves the test here when the size is wrong, so that the indexes 2 and 3 below never
    // reach past the end of the list.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[2], buildUp);
    EXPECT_EQ(first[3], buildUp);
    // The expected value changes with the genre: true for Folk and Celtic, false for World.
    EXPECT_EQ(kit->mSections.contains("IntroBacking"), style.mGenre != VX_GENRE_WORLD);
  }
  // Index 2 is the third line, after the two melody lines. The repeated entries are the weights
  // and "X" is the alternative without backing, so their number matters as much as their names.
  EXPECT_EQ(Built<VxGenreBook11>()->mStructure["tracks"][2],
            VxJson::parse(R"(["Backing", "Backing", "Backing", "X"])"));
  EXPECT_EQ(Built<VxCelticStyle>()->mStructure["tracks"][2], VxJson::parse(R"(["Backing", "Backing", "X"])"));
  EXPECT_EQ(Built<VxWorldStyle>()->mStructure["tracks"][2], VxJson::parse(R"(["Backing", "Backing", "X"])"));
  // Held in a named variable so that the result of Built lasts through the loop. Before C++23, a
  // temporary inside the range expression is destroyed before the first pass.
  auto celtic = Built<VxCelticStyle>();
  for (const auto& [name, model] : celtic->mPhraseModels.items()) {
    // 26 is the number Folk records as its own genre, so Celtic models also search Folk phrases.
    // The order within the list is part of the comparison, and the model name is printed because
    // the loop runs over all of them.
    EXPECT_EQ(model["filters"]["genre"], VxJson::parse("[8, 26]")) << name;
  }
}

// The genre given to each Case above is the one expected to lead to that style, so adding a style
// takes an entry in the list as well as one in the factory.
TEST(VxGenreBook11, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// A deliberate rule change has to reach the digest too, even when the counts and rows above have
// been brought up to date.
TEST(VxGenreBook11, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-07-11.json", Styles()); }
