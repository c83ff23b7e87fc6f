// The three styles of VxGenreBook13 (Downtempo, Chillout, Ambient): each builds once without error and records
// exactly its rule rows; the composer's factory gives each for its genre; the built tables agree with the
// style digest.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook13.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Feeds the build, factory and digest tests. Downtempo stands first and is also the base from
// which the Chillout and Ambient tests derive their expected tables.
const std::vector<StyleCase>& Styles() {
  // Initialised at the first call and kept until the program ends, so the returned reference stays
  // valid in every test.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook13>("VxGenreBook13", VX_GENRE_DOWNTEMPO),
      Case<VxChilloutStyle>("VxChilloutStyle", VX_GENRE_CHILLOUT),
      Case<VxAmbientStyle>("VxAmbientStyle", VX_GENRE_AMBIENT),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook13, EveryStyleBuildsOnceAndConsistently) {
  // The variation list is not the set each style uses: Downtempo's slots offer only Original and
  // RandomOffset, and neither derived test below adds a slot with VelocityRamp, although the type
  // itself is recorded.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"}});
}

// Downtempo has no bass, hence three roles and four tracks. Its eight sections hold
// 1+2+3+3+2+2+2+1 = 16 placements, and only the one in Outro1 is not filled.
TEST(VxGenreBook13, TableSizes) {
  // roles, types, models, tracks, slots, sections, placements (filled), lines, options, builder calls
  EXPECT_EQ(CountRows(*Built<VxGenreBook13>()), (Counts{3, 6, 3, 4, 6, 8, 16, 15, 4, 14, 73}));
  EXPECT_EQ(CountRows(*Built<VxChilloutStyle>()), (Counts{3, 6, 3, 4, 6, 8, 16, 15, 4, 14, 73}));
  // Ambient has four placements more than Downtempo, one each in IntroBuildup1 and Bridge and two
  // in Outro2. None of them is filled, so the filled count stays at 15. The options stay at 14
  // because the last song part is replaced by another single option.
  EXPECT_EQ(CountRows(*Built<VxAmbientStyle>()), (Counts{4, 6, 4, 5, 7, 9, 20, 15, 5, 14, 85}));
}

TEST(VxGenreBook13, DowntempoRecordsItsTables) {
  // The other two styles are checked as differences from these tables, so the rows carry the
  // weight for the whole book. Order within a row counts as well: the Ambient test relies on the
  // place of single pad paths. Unlike the styles with a bass, the intro here is a filled Pad1, and
  // the only placement without "fill" is the percussion of Outro1.
  ExpectRows(
      *Built<VxGenreBook13>(),
      {
          R"(genre 20)",
          R"(tempos 68 70 72 74 76 76 78 78 80 80 80 82 82 84 84 85 85 85 88 88 90 90 92 94 96 100 105)",
          R"(velocity 210 60)",
          R"(role Lead [1]: Combinations\Strings & Horns; Strings\Cello\*; Strings\Piano\Electric\*;)"
          R"( Strings\Violin\*; Synth\Charang\*; Synth\Chiffer Lead\*; Synth\Ethereal\Crystal\*;)"
          R"( Synth\Ethereal\Ice Rain\*; Synth\Ethereal\Star Theme\*; Synth\Flute\Space Flute; Synth\Poly Synth\*;)"
          R"( Synth\Synth Calliope\*; Synth\Synth Lead\*; Synth\Wave\Saw\*; Synth\Wave\Sine\*;)"
          R"( Synth\Wave\Triangle\*; Wind\Bottle Blow\*; Wind\Bottle Chiff\*; Wind\Brass\Synth\*; Wind\Calliope\*;)"
          R"( Wind\Ocarina\*; Wind\Organ\Percursive Organ\Percussive Organ 7; Wind\Voice\Solo Vox\*;)"
          R"( Wind\Voice\Space Voice\*; Wind\Voice\Wah-Wah\Guitar Wah)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Pad [1]: Strings\Slow Strings\*; Strings\String Section\*; Strings\Tremolo Strings\*;)"
          R"( Synth\Atmosphere\*; Synth\Ethereal\Fantasia\*; Synth\Ethereal\Goblin\Goblin 9; Synth\Pad\*;)"
          R"( Synth\Soundtrack\*; Synth\Synth Strings\*; Wind\Voice\Echo Drops\*; Wind\Voice\Choir\*;)"
          R"( Synth\Synth Vox\*; Wind\Voice\Voice Oohs\*; Wind\Voice\Whistle\*)",
          R"(role Percussion [2]: *)",
          R"(type Original 0 {})",
          R"(type OctaveChange 1 {"Offset":-1} from Original)",
          R"(type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original)",
          R"(type DoubleVoice 3 {"Offset":12} from Original)",
          R"(type TripleVoice 4 {"Offset":12,"Offset2":6} from Original)",
          R"(type VelocityRamp 5 {"StartVel":40,"EndVel":127} from Original)",
          R"(model Melody {"measures":[2,3,4,5,6,7,8,10,12,16],"genre":[20],"note_span":[3,127],"note_avg_len":[20,200]})",
          R"(model Pad {"measures":[4,8,16],"genre":[20],"note_density":[3,8]})",
          R"(model Percussion {"measures":[2,4,8,16],"genre":[20],"instrument":[9],"note_includes":[38,38]})",
          R"(track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track MelodyB "Melody B" kind 1 group 0 volume 90/0/100 role Lead)",
          R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
          R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
          R"(track Pad "Pad" kind 1 group 0 volume 90/0/70 role Pad)",
          R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
          R"(track Percussion "Percussion" kind 3 group 1 volume 70/0/110 role Percussion)",
          R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
          R"(section Intro1 "Intro" 10: Pad1 Original fill)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Pad1 Original fill; Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill)",
          R"(section Outro1 "Outro" 60: Percussion1 Original)",
          R"(line MelodyA)",
          R"(line MelodyB)",
          R"(line Pad)",
          R"(line Percussion)",
          R"(option 1: Intro1)",
          R"(option 1: Intro1 > IntroBuildup1)",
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
          R"(option 6: Outro1)",
      });
}

// Chillout makes the Downtempo calls with its own genre and tempos, four lead paths fewer, shorter
// melody notes and percussion on note 36.
TEST(VxGenreBook13, ChilloutIsDowntempoWithItsDifferences) {
  // Changes a built Downtempo into what Chillout should be; the real Chillout is only read.
  auto expected = Built<VxGenreBook13>();
  auto chillout = Built<VxChilloutStyle>();
  // Chillout searches its own genre alone. VxJson::array keeps the single number a list, the form
  // that the model filters have in the rows above.
  SetGenre(*expected, VX_GENRE_CHILLOUT, VxJson::array({VX_GENRE_CHILLOUT}));
  // The two literals join into one JSON text before parsing, so the comma at the end of the first
  // is needed.
  expected->mSettings["bpm"] = VxJson::parse(
      "[88, 90, 92, 94, 96, 98, 100, 100, 102, 102, 104, 104, 104, 106, 106, 108, 108, 110, 112, 114, 116, 118, "
      "120, 122]");
  VxJson& lead = expected->mRoles["Lead"]["filters"]["path"];
  // The variable lead is a reference, so assigning the shortened list writes it back into
  // expected. The remaining paths must stand in Downtempo's order for the final comparison to
  // hold.
  lead = Without(lead,
                 {R"(Synth\Poly Synth\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Triangle\*)"});
  // Downtempo has [20, 200] here, so both ends of the pair change; the other melody filters stay
  // as they are.
  expected->mPhraseModels["Melody"]["filters"]["note_avg_len"] = VxJson::array({10, 40});
  // Both numbers of the pair move together, from [38, 38] to [36, 36].
  expected->mPhraseModels["Percussion"]["filters"]["note_includes"] = VxJson::array({36, 36});
  EXPECT_EQ(AllTables(*expected), AllTables(*chillout));
}

// Ambient differs from Downtempo only where it says: genre, tempos, velocity maximum 170, the place of
// "Synth\Synth Vox\*" among the pad paths, the nature effect (role, model, track and slot, two
// placements, line), percussion on note 41 at expression 100, the section "Outro2" and the last song part.
TEST(VxGenreBook13, AmbientIsDowntempoWithItsDifferences) {
  // The edits follow the order of the tables: settings, roles, models, tracks, sections and song
  // structure. Each new entry has to match the real style in its place as well as its content.
  auto expected = Built<VxGenreBook13>();
  auto ambient = Built<VxAmbientStyle>();
  // Runs before the nature model is added, because that model has no genre filter, unlike the
  // three from Downtempo.
  SetGenre(*expected, VX_GENRE_AMBIENT, VxJson::array({VX_GENRE_AMBIENT}));
  expected->mSettings["bpm"] = VxJson::parse(
      "[50, 52, 54, 56, 56, 58, 58, 60, 60, 62, 62, 64, 64, 64, 66, 66, 66, 68, 68, 70, 70, 72, 72, 74, 74, 76, 76, "
      "78, 78, 80, 82, 84, 86]");
  // Only the maximum drops, from 210 to 170; the other velocity value, 60, stays.
  expected->mOptions["VelocityNormalizationMax"] = 170;
  VxJson& pad = expected->mRoles["Pad"]["filters"]["path"];
  // Moving the path takes a removal and an insertion. It stood at index 11, behind the entries for
  // Echo Drops and Choir, and goes to index 9, directly behind Synth Strings.
  pad = Without(pad, {R"(Synth\Synth Vox\*)"});
  // Makes sure that index 9 is the intended place before the insertion; the removal at index 11
  // did not shift the entries in front of it.
  ASSERT_EQ(pad[8], R"(Synth\Synth Strings\*)");
  pad.insert(pad.begin() + 9, R"(Synth\Synth Vox\*)");
  // The backslashes are doubled because this raw literal is parsed as JSON, which turns each pair
  // into one. The path literals above are not parsed and therefore have single ones.
  InsertBefore(expected->mRoles, "Percussion", "NatureEffect",
               VxJson::parse(R"({"filters": {"type": [3], "path": ["Effects\\Nature\\*"]}})"));
  InsertBefore(expected->mPhraseModels, "Percussion", "NatureFrag",
               VxJson::parse(R"({"filters": {"measures": [2, 3, 4], "note_avg_len": [30, 160],
                                             "note_density": [10, 20]}})"));
  // Changes the pair from Downtempo's [38, 38].
  expected->mPhraseModels["Percussion"]["filters"]["note_includes"] = VxJson::array({41, 41});
  // The names tie the new entries together: "instrument" is the key of the role added above and
  // "source" is the key of the model. Renaming one of them means changing it in both places.
  InsertBefore(expected->mTracks, "Percussion", "Nature", VxJson::parse(R"({
      "selected": false, "type": 4, "label": "Nature", "group": 0, "volume": 80, "modulation": 0, "expression": 90,
      "instrument": "NatureEffect", "fragments": {"Nature1": {"selected": false, "source": "NatureFrag",
      "label": "Nature 1", "variations": [{"name": "Original", "selected": false, "number": 0}],
      "transpose": []}}})"));
  expected->mTracks["Percussion"]["expression"] = 100;
  // One placement object is used for both sections, so the two are identical. Its "fill" is false,
  // which is why Ambient's filled count equals Downtempo's.
  const VxJson nature =
      VxJson::parse(R"({"selected": false, "name": "Nature1", "variation": "Original", "fill": false})");
  VxJson& buildUp = expected->mSections["IntroBuildup1"]["fragments"];
  // Puts the effect between Pad1 and Percussion1. The reference buildUp is finished with before a
  // new section is added below, since adding an entry can move those already stored.
  buildUp.insert(buildUp.begin() + 1, nature);
  // Here the effect goes last, after MelodyB2 and Pad1.
  expected->mSections["Bridge"]["fragments"].push_back(nature);
  // Downtempo has no section of this name, so the assignment creates it after the existing ones.
  expected->mSections["Outro2"] = VxJson::parse(R"({"selected": false, "label": "Outro", "type": 60, "model": 0,
      "fragments": [{"selected": false, "name": "Percussion1", "variation": "Original", "fill": false},
                    {"selected": false, "name": "Nature1", "variation": "Original", "fill": false}]})");
  VxJson& lines = expected->mStructure["tracks"];
  // Index 3 lies between the Pad and Percussion lines, the same place the track has among the
  // tracks. With two "X" beside it, the effect is one alternative in three.
  lines.insert(lines.begin() + 3, VxJson::parse(R"(["Nature", "X", "X"])"));
  // One option with one step and two alternatives, so either outro can end the song; ["Outro1"],
  // ["Outro2"] would be two steps played in turn.
  expected->mStructure["parts"]["6"] = VxJson::parse(R"([{"selected": false, "sections": [["Outro1", "Outro2"]]}])");
  // Each edit above has to be right for this to pass, and so does each table that was left alone.
  EXPECT_EQ(AllTables(*expected), AllTables(*ambient));
}

// Looks up the styles by the genres in the list, so a change of genre in a style must be made
// there too.
TEST(VxGenreBook13, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// Covers all three styles directly, Chillout and Ambient included, without going through the
// Downtempo tables.
TEST(VxGenreBook13, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-12-15.json", Styles()); }
