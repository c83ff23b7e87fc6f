// Rock and Alternative Rock: each builds once without error, records exactly its tables, agrees with
// the style digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook20.h"
#include "../VxGenreBook16/VxGroupStyleChecks.h"

using namespace vxgroupstyle;

namespace {

const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook20>("VxGenreBook20", VX_MUSICTYPE_REGG),
      Case<VxSpectrumShine>("VxSpectrumShine", VX_MUSICTYPE_WORSHIP),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook20, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  for (const auto& style : Styles()) {
    ExpectBuildsOnce(style);
    auto kit = style.mMake();
    kit->Build();
    ExpectConsistent(*kit);
  }
}

TEST(VxGenreBook20, TableSizes) {
  const Counts rock{4, 6, 5, 5, 9, 10, 25, 20, 5, {3, 2, 3, 3, 2, 3}, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook20>()), rock);
  EXPECT_EQ(CountRows(*Built<VxSpectrumShine>()), rock);
}

TEST(VxGenreBook20, RockRecords) {
  auto rock = Built<VxGenreBook20>();
  EXPECT_EQ(rock->GetPan(), VxJson::parse(R"({"genre": 58,
      "bpm": [110, 114, 115, 115, 118, 120, 120, 120, 122, 125, 125, 125, 130, 130, 135, 140]})"));
  EXPECT_EQ(rock->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  EXPECT_EQ(rock->mGenreLoops, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\12 String\\*", "Strings\\Guitar\\Electric\\Clean\\*",
          "Strings\\Guitar\\Electric\\Distortion\\*", "Strings\\Guitar\\Electric\\Feedback\\*",
          "Strings\\Guitar\\Electric\\Muted\\*", "Strings\\Guitar\\Electric\\Overdriven\\*", "Strings\\Guitar\\Funk\\*",
          "Strings\\Guitar\\Jazz\\*", "Strings\\Guitar\\Nylon\\*", "Strings\\Guitar\\Steel\\*", "Strings\\Piano\\*",
          "Wind\\Organ\\+", "Wind\\Organ\\Hammond\\*", "Wind\\Organ\\Percursive Organ\\*"]}},
      "Pad": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Harmonics\\*", "Strings\\Slow Strings\\*", "Strings\\String Section\\*",
          "Strings\\Tremolo Strings\\*", "Synth\\Atmosphere\\*", "Synth\\Pad\\*", "Synth\\Synth Strings\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
          "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*",
          "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(rock->mBlankStrip.dump(),
            R"({"Original":{"type":0,"params":{},"source":""},)"
            R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
            R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
            R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
            R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
            R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})");
  // Only the filters a model gives are recorded: no empty lists.
  EXPECT_EQ(rock->mLocalSongs.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[58],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[58],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[58],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[58]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[58],"instrument":[9],"note_includes":[36,36]}}})");
  EXPECT_EQ(rock->mTrInstruments["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":80,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  EXPECT_EQ(SlotLines(*rock), (std::vector<std::string>{
      "MelodyA/MelodyA1 | Melody | Melody A1 | Original RandomOffset | 36 95",
      "MelodyA/MelodyA2 | Melody | Melody A2 | Original RandomOffset | 36 95",
      "MelodyB/MelodyB1 | Melody | Melody B1 | Original RandomOffset | 36 95",
      "MelodyB/MelodyB2 | Melody | Melody B2 | Original RandomOffset | 36 95",
      "Pad/Pad1 | Pad | Pad 1 | Original RandomOffset |",
      "Bass/Bass1 | Bass | Bass 1 | Original RandomOffset | 36 60",
      "Bass/Bass2 | Bass | Bass 2 | Original | 36 60",
      "Bass/BassIntro | BassIntro | Bass Intro | Original VelocityRamp | 36 60",
      "Percussion/Percussion1 | Percussion | Percussion | Original |"}));
  for (const char* track : {"MelodyA", "MelodyB", "Pad", "Bass"}) {
    EXPECT_EQ(rock->mTrInstruments[track]["group"], 0) << track;
  }
  EXPECT_EQ(rock->mTrInstruments["Pad"]["volume"], 60);
  EXPECT_EQ(rock->mTrInstruments["Pad"]["expression"], 70);
  EXPECT_EQ(SectionLines(*rock), (std::vector<std::string>{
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
  EXPECT_EQ(rock->mSyStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(OptionLines(*rock), (std::vector<std::string>{
      "1: Intro1 | IntroRamp", "1: Intro1 | IntroRamp > IntroBuildup1", "1: IntroBuildup1",
      "2: Verse1 > Chorus1 > Verse2 > Chorus1", "2: Verse1 > Verse2 > Chorus1",
      "3: Bridge", "3: Verse1 > Bridge", "3: Verse2 > Bridge",
      "4: Verse1 > Chorus2", "4: Verse1 > Chorus2 > Chorus2", "4: Verse1 > Verse2 > Chorus1",
      "5: Bridge > Verse1 > Verse2 > Chorus2", "5: Verse1 > Verse2 > Chorus2",
      "6: Outro1 > Outro2", "6: Outro1", "6: Outro2"}));
}

// The two styles record the same tables except the genre setting and the models' genre filter.
TEST(VxGenreBook20, AlternativeRockIsRockWithItsGenre) {
  EXPECT_EQ(AllTables(*Built<VxSpectrumShine>()), WithGenre(*Built<VxGenreBook20>(), 1, VxJson::array({1})));
}

TEST(VxGenreBook20, FactoryGivesTheStylesOfTheirGenres) {
  for (const auto& style : Styles()) ExpectFactoryGives(style);
}

TEST(VxGenreBook20, AgreesWithTheStyleDigest) {
  const auto digest = LoadDigest("styles-25-26.json");
  if (!digest) GTEST_SKIP() << "no style digest beside the repository";
  for (const auto& style : Styles()) ExpectAgreesWithDigest(*digest, style);
}
