// Game: builds once without error, records exactly its tables, agrees with the style digest, and the
// composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook25.h"
#include "../VxGenreBook16/VxGroupStyleChecks.h"

using namespace vxgroupstyle;

namespace {

const StyleCase& Style() {
  static const StyleCase style = Case<VxOxygenToolMod>("VxOxygenToolMod", VX_MUSICTYPE_FUSION);
  return style;
}

}  // namespace

TEST(VxGenreBook25, BuildsConsistentlyAndOnlyOnce) {
  ExpectBuildsOnce(Style());
  auto kit = Style().mMake();
  kit->Build();
  ExpectConsistent(*kit, {"Bass2"}, {"Bass"});
}

TEST(VxGenreBook25, TableSizes) {
  EXPECT_EQ(CountRows(*Built<VxOxygenToolMod>()), (Counts{3, 6, 4, 4, 8, 9, 21, 18, 3, {3, 2, 3, 3, 2, 1}, 81}));
}

TEST(VxGenreBook25, GameRecords) {
  auto game = Built<VxOxygenToolMod>();
  EXPECT_EQ(game->GetPan(), VxJson::parse(R"({"genre": 29, "bpm": [110, 115, 120, 125, 130, 135, 140, 145, 150]})"));
  EXPECT_EQ(game->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  EXPECT_EQ(game->mGenreLoops, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Percussion\\Unpitched\\Synth Triangle\\VL-1 Synth Triangle", "Synth\\Poly Synth\\*",
          "Synth\\Synth Lead\\*", "Synth\\Wave\\*"]}},
      "Bass": {"filters": {"type": [1], "path": ["Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(game->mBlankStrip.dump(),
            R"({"Original":{"type":0,"params":{},"source":""},)"
            R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
            R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
            R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
            R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
            R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})");
  EXPECT_EQ(game->mLocalSongs.dump(),
            R"({"Melody":{"filters":{"measures":[2,3,4,5,6,7,8,10,12,16],"genre":[29],"note_span":[3,127],)"
            R"("note_density":[60,255]}},)"
            R"("Bass":{"filters":{"measures":[4,8],"genre":[29],"instrument":[3],"note_density":[40,255]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6],"genre":[29]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8,16],"genre":[29],"instrument":[9]}}})");
  EXPECT_EQ(Keys(game->mTrInstruments), (std::vector<std::string>{"MelodyA", "MelodyB", "Bass", "Percussion"}));
  EXPECT_EQ(SlotLines(*game), (std::vector<std::string>{
      "MelodyA/MelodyA1 | Melody | Melody A1 | Original RandomOffset | 36 95",
      "MelodyA/MelodyA2 | Melody | Melody A2 | Original RandomOffset | 36 95",
      "MelodyB/MelodyB1 | Melody | Melody B1 | Original RandomOffset | 36 95",
      "MelodyB/MelodyB2 | Melody | Melody B2 | Original RandomOffset | 36 95",
      "Bass/Bass1 | Bass | Bass 1 | Original RandomOffset | 36 60",
      "Bass/Bass2 | Bass | Bass 2 | Original | 36 60",
      "Bass/BassIntro | BassIntro | Bass Intro | Original VelocityRamp | 36 60",
      "Percussion/Percussion1 | Percussion | Percussion | Original |"}));
  EXPECT_EQ(game->mTrInstruments["Bass"]["type"], VX_CHANNEL_PARAM_EXPRESS);
  EXPECT_EQ(game->mTrInstruments["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":70,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  EXPECT_EQ(SectionLines(*game), (std::vector<std::string>{
      "Intro1 | Intro | 10 | BassIntro/Original/-",
      "IntroRamp | Intro | 10 | BassIntro/VelocityRamp/-; Percussion1/Original/true",
      "IntroBuildup1 | Intro Buildup | 20 | Bass1/Original/true; Percussion1/Original/true",
      "Verse1 | Verse | 30 | MelodyA1/Original/true; Bass1/Original/true; Percussion1/Original/true",
      "Verse2 | Verse | 30 | MelodyA2/Original/true; Bass1/Original/true; Percussion1/Original/true",
      "Chorus1 | Chorus | 40 | MelodyA1/Original/true; MelodyB1/Original/true; Percussion1/Original/true",
      "Chorus2 | Chorus | 40 | MelodyA2/Original/true; MelodyB2/Original/true; Percussion1/Original/true",
      "Bridge | Bridge | 50 | MelodyA1/Original/true; MelodyB2/RandomOffset/true; Bass1/Original/true",
      "Outro1 | Outro | 60 | Percussion1/Original/-"}));
  // No line names the bass track.
  EXPECT_EQ(game->mSyStructure["tracks"], VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Percussion"]])"));
  EXPECT_EQ(OptionLines(*game), (std::vector<std::string>{
      "1: Intro1 | IntroRamp > IntroBuildup1", "1: Intro1 | IntroRamp", "1: IntroBuildup1",
      "2: Verse1 > Chorus1 > Verse2 > Chorus1", "2: Verse1 > Verse2 > Chorus1",
      "3: Bridge", "3: Verse1 > Bridge", "3: Verse2 > Bridge",
      "4: Verse1 > Chorus2", "4: Verse1 > Chorus2 > Chorus2", "4: Verse1 > Verse2 > Chorus1",
      "5: Bridge > Verse1 > Verse2 > Chorus2", "5: Verse1 > Verse2 > Chorus2",
      "6: Outro1"}));
}

TEST(VxGenreBook25, FactoryGivesTheStyleOfItsGenre) {
  ExpectFactoryGives(Style());
}

TEST(VxGenreBook25, AgreesWithTheStyleDigest) {
  const auto digest = LoadDigest("styles-25-26.json");
  if (!digest) GTEST_SKIP() << "no style digest beside the repository";
  ExpectAgreesWithDigest(*digest, Style());
}
