// Country: builds once without error, records exactly its tables, agrees with the style digest, and the
// composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook24.h"
#include "../VxGenreBook16/VxGroupStyleChecks.h"

using namespace vxgroupstyle;

namespace {

// The case is made once, at the first call, and every test that needs the style as a case gets the
// same object by reference.
const StyleCase& Style() {
  static const StyleCase style = Case<VxGenreBook24>("VxGenreBook24", VX_MUSICTYPE_CINEMA);
  return style;
}

}  // namespace

TEST(VxGenreBook24, BuildsConsistentlyAndOnlyOnce) {
  // The build-once check receives only the case, so the consistency check needs an instance of its
  // own. That one comes from mMake and must be built before ExpectConsistent, which looks at the
  // tables Build fills.
  ExpectBuildsOnce(Style());
  auto kit = Style().mMake();
  kit->Build();
  ExpectConsistent(*kit);
}

TEST(VxGenreBook24, TableSizes) {
  // The numbers can be traced in CountryRecords: the ten sections hold 1+1+3+4+4+3+3+3+2+1 = 25
  // parts, 20 of them marked true, and the inner list 3, 2, 3, 3, 2, 3 gives the option lines
  // numbered 1 to 6. A change to those tables has to be made in both tests.
  EXPECT_EQ(CountRows(*Built<VxGenreBook24>()), (Counts{4, 6, 5, 5, 9, 10, 25, 20, 5, {3, 2, 3, 3, 2, 3}, 96}));
}

TEST(VxGenreBook24, CountryRecords) {
  auto country = Built<VxGenreBook24>();
  // GetPan returns the genre number and the tempo list. The list has 13 entries, with 110, 115 and
  // 120 standing twice, and the duplicates count in the comparison.
  EXPECT_EQ(country->GetPan(), VxJson::parse(
      R"({"genre": 14, "bpm": [100, 105, 110, 110, 114, 115, 115, 120, 120, 122, 124, 125, 130]})"));
  EXPECT_EQ(country->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  // mGenreLoops holds the instrument filters by role. Each doubled backslash reaches the parser as
  // written and becomes a single one. The path Strings\Violin\* stands under both Lead and Pad, so
  // one path may serve two roles, and the endings + and * are distinct data that must be kept as
  // they are.
  EXPECT_EQ(country->mGenreLoops, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Banjo\\*", "Strings\\Guitar\\12 String\\*", "Strings\\Guitar\\Electric\\Clean\\*",
          "Strings\\Guitar\\Electric\\Feedback\\*", "Strings\\Guitar\\Electric\\Muted\\*", "Strings\\Guitar\\Jazz\\*",
          "Strings\\Guitar\\Nylon\\*", "Strings\\Guitar\\Steel\\*", "Strings\\Piano\\*", "Strings\\Violin\\*",
          "Wind\\Organ\\+", "Wind\\Organ\\Hammond\\*", "Wind\\Organ\\Percursive Organ\\*"]}},
      "Pad": {"filters": {"type": [1], "path": [
          "Strings\\Cello\\*", "Strings\\Slow Strings\\*", "Strings\\String Section\\*", "Strings\\Violin\\*",
          "Wind\\Harmonica\\+", "Wind\\Voice\\Choir\\*", "Wind\\Whistle\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Contrabass\\*", "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fretless Bass\\*", "Strings\\Guitar\\Electric\\Picked Bass\\*",
          "Strings\\Guitar\\Electric\\Slap Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  // mBlankStrip holds the variation types. Original has an empty source, and the other five name
  // Original as theirs. The Seed is recorded as the text "RND 0 999999999999" and not as a drawn
  // number, which is why a fixed string can be compared.
  EXPECT_EQ(country->mBlankStrip.dump(),
            R"({"Original":{"type":0,"params":{},"source":""},)"
            R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
            R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
            R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
            R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
            R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})");
  // mLocalSongs holds the phrase filters that the slots name as their source. All five carry the
  // genre as the list [14], while GetPan gives it as a plain number.
  EXPECT_EQ(country->mLocalSongs.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[14],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[14],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[14],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[14]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[14],"instrument":[9],"note_includes":[36,36]}}})");
  // The fields are track and slot, source, label, variations and key range. Pad1 and Percussion1
  // have an empty transpose list, so their lines end right after the last bar, without a blank.
  EXPECT_EQ(SlotLines(*country), (std::vector<std::string>{
      "MelodyA/MelodyA1 | Melody | Melody A1 | Original RandomOffset | 36 95",
      "MelodyA/MelodyA2 | Melody | Melody A2 | Original RandomOffset | 36 95",
      "MelodyB/MelodyB1 | Melody | Melody B1 | Original RandomOffset | 36 95",
      "MelodyB/MelodyB2 | Melody | Melody B2 | Original RandomOffset | 36 95",
      "Pad/Pad1 | Pad | Pad 1 | Original RandomOffset |",
      "Bass/Bass1 | Bass | Bass 1 | Original RandomOffset | 36 60",
      "Bass/Bass2 | Bass | Bass 2 | Original | 36 60",
      "Bass/BassIntro | BassIntro | Bass Intro | Original VelocityRamp | 36 60",
      "Percussion/Percussion1 | Percussion | Percussion | Original |"}));
  // mTrInstruments holds the tracks, each with its slots under "fragments". Comparing the whole
  // dump also fixes the key order and shows that no further key is present.
  EXPECT_EQ(country->mTrInstruments["Pad"].dump(),
            R"({"selected":false,"type":1,"label":"Pad","group":0,"volume":60,"modulation":0,"expression":70,)"
            R"("instrument":"Pad","fragments":{"Pad1":{"selected":false,"source":"Pad","label":"Pad 1","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[]}}})");
  EXPECT_EQ(country->mTrInstruments["Bass"]["type"], VX_CHANNEL_PARAM_EXPRESS);
  EXPECT_EQ(country->mTrInstruments["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":80,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  // Each part reads slot/variation/fill, with "-" where no fill is recorded, as in the intro and
  // outro sections. The verses mirror each other: Verse1 varies the pad and keeps the bass, Verse2
  // does the reverse. Their texts are two literals joined by the compiler, so a comma between the
  // halves would make two entries of one.
  EXPECT_EQ(SectionLines(*country), (std::vector<std::string>{
      "Intro1 | Intro | 10 | BassIntro/Original/-",
      "IntroRamp | Intro | 10 | BassIntro/VelocityRamp/-",
      "IntroBuildup1 | Intro Buildup | 20 | Pad1/Original/true; Bass1/Original/true; Percussion1/Original/true",
      "Verse1 | Verse | 30 | MelodyA1/Original/true; Pad1/RandomOffset/true; Bass1/Original/true; "
      "Percussion1/Original/true",
      "Verse2 | Verse | 30 | MelodyA2/Original/true; Pad1/Original/true; Bass1/RandomOffset/true; "
      "Percussion1/Original/true",
      "Chorus1 | Chorus | 40 | MelodyB1/Original/true; Bass2/Original/true; Percussion1/Original/true",
      "Chorus2 | Chorus | 40 | MelodyB2/Original/true; Bass2/Original/true; Percussion1/Original/true",
      "Bridge | Bridge | 50 | MelodyB2/RandomOffset/true; Pad1/Original/true; Bass2/Original/true",
      "Outro1 | Outro | 60 | Bass2/Original/-; Percussion1/Original/-",
      "Outro2 | Outro | 60 | Percussion1/Original/-"}));
  // The bass track is optional: one in three songs has none.
  EXPECT_EQ(country->mSyStructure["tracks"], VxJson::parse(
      R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass", "Bass", "X"], ["Percussion"]])"));
  // These lines name all ten sections above and no others, so renaming a section means changing
  // both lists. Repeats are kept: "Chorus1 > Chorus1" stands for two entries in a row.
  EXPECT_EQ(OptionLines(*country), (std::vector<std::string>{
      "1: Intro1 | IntroRamp", "1: Intro1 | IntroRamp > IntroBuildup1", "1: IntroBuildup1",
      "2: Verse1 > Chorus1 > Verse2 > Chorus1 > Chorus1", "2: Verse1 > Verse2 > Chorus1 > Chorus1",
      "3: Bridge", "3: Verse1 > Bridge", "3: Verse2 > Bridge",
      "4: Verse1 > Chorus2", "4: Verse1 > Chorus2 > Chorus2", "4: Verse1 > Verse2 > Chorus1",
      "5: Bridge > Verse1 > Verse2 > Chorus2 > Chorus2", "5: Verse1 > Verse2 > Chorus2 > Chorus2",
      "6: Outro1 > Outro2", "6: Outro1", "6: Outro2"}));
}

TEST(VxGenreBook24, FactoryGivesTheStyleOfItsGenre) {
  ExpectFactoryGives(Style());
}

TEST(VxGenreBook24, AgreesWithTheStyleDigest) {
  const auto digest = LoadDigest("styles-25-26.json");
  // The skip returns from the test at once, so the dereference below is reached only with a loaded
  // digest. Without the digest file the test counts as skipped, not as failed.
  if (!digest) GTEST_SKIP() << "no style digest beside the repository";
  ExpectAgreesWithDigest(*digest, Style());
}
