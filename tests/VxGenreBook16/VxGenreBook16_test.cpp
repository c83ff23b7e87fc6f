// Punk and Hardcore: each builds once without error, records exactly its tables, agrees with the style
// digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook16.h"
#include "../VxGenreBook16/VxGroupStyleChecks.h"

using namespace vxgroupstyle;

namespace {

const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook16>("VxGenreBook16", VX_MUSICTYPE_TRANCE),
      Case<VxBlobTechAudio>("VxBlobTechAudio", VX_MUSICTYPE_FUNKY),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook16, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  for (const auto& style : Styles()) {
    ExpectBuildsOnce(style);
    auto kit = style.mMake();
    kit->Build();
    ExpectConsistent(*kit);
  }
}

TEST(VxGenreBook16, TableSizes) {
  const Counts punk{4, 6, 5, 5, 9, 12, 29, 21, 5, {3, 3, 3, 3, 2, 3}, 103};
  EXPECT_EQ(CountRows(*Built<VxGenreBook16>()), punk);
  EXPECT_EQ(CountRows(*Built<VxBlobTechAudio>()), punk);
}

TEST(VxGenreBook16, PunkRecords) {
  auto punk = Built<VxGenreBook16>();
  EXPECT_EQ(punk->GetPan(),
            VxJson::parse(R"({"genre": 54, "bpm": [140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180]})"));
  EXPECT_EQ(punk->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  EXPECT_EQ(punk->mGenreLoops, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Distortion\\*", "Strings\\Guitar\\Electric\\Feedback\\*",
          "Strings\\Guitar\\Electric\\Overdriven\\*", "Strings\\Guitar\\Electric\\Harmonics\\*"]}},
      "Backing": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Muted\\*", "Strings\\Guitar\\Electric\\Clean\\*", "Strings\\Guitar\\Funk\\*",
          "Strings\\Guitar\\Jazz\\*", "Strings\\Guitar\\Nylon\\*", "Strings\\Guitar\\Steel\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
          "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*",
          "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(punk->mBlankStrip.dump(),
            R"({"Original":{"type":0,"params":{},"source":""},)"
            R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
            R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
            R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
            R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
            R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})");
  EXPECT_EQ(punk->mLocalSongs.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[54],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Backing":{"filters":{"measures":[8],"genre":[54],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[54],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[54]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[54],"instrument":[9],"note_includes":[36,36]}}})");
  EXPECT_EQ(punk->mTrInstruments["Backing"].dump(),
            R"({"selected":false,"type":1,"label":"Backing","group":0,"volume":60,"modulation":0,"expression":70,)"
            R"("instrument":"Backing","fragments":{"Backing1":{"selected":false,"source":"Backing",)"
            R"("label":"Backing 1","variations":[{"name":"Original","selected":false,"number":0},)"
            R"({"name":"RandomOffset","selected":false,"number":0}],"transpose":[36,95]}}})");
  EXPECT_EQ(punk->mTrInstruments["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":80,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  EXPECT_EQ(SlotLines(*punk), (std::vector<std::string>{
      "MelodyA/MelodyA1 | Melody | Melody A1 | Original VelocityRamp | 36 95",
      "MelodyA/MelodyA2 | Melody | Melody A2 | Original | 36 95",
      "MelodyB/MelodyB1 | Melody | Melody B1 | Original | 36 95",
      "MelodyB/MelodyB2 | Melody | Melody B2 | Original | 36 95",
      "Backing/Backing1 | Backing | Backing 1 | Original RandomOffset | 36 95",
      "Bass/Bass1 | Bass | Bass 1 | Original RandomOffset | 36 60",
      "Bass/Bass2 | Bass | Bass 2 | Original | 36 60",
      "Bass/BassIntro | BassIntro | Bass Intro | Original VelocityRamp | 36 60",
      "Percussion/Percussion1 | Percussion | Percussion | Original |"}));
  for (const char* track : {"MelodyA", "MelodyB", "Bass"}) {
    EXPECT_EQ(punk->mTrInstruments[track]["group"], 0) << track;
  }
  EXPECT_EQ(punk->mTrInstruments["Bass"]["type"], VX_CHANNEL_PARAM_EXPRESS);
  EXPECT_EQ(SectionLines(*punk), (std::vector<std::string>{
      "Intro1 | Intro | 10 | BassIntro/Original/-",
      "IntroBacking | Intro | 10 | BassIntro/Original/-; Backing1/Original/true",
      "IntroRamp | Intro | 10 | BassIntro/VelocityRamp/-",
      "IntroRamp2 | Intro | 10 | MelodyA1/VelocityRamp/-; BassIntro/VelocityRamp/-",
      "IntroBuildup1 | Intro Buildup | 20 | Backing1/Original/true; Bass1/Original/true; Percussion1/Original/true",
      "Verse1 | Verse | 30 | MelodyA1/Original/true; Backing1/RandomOffset/true; Bass1/Original/true; "
      "Percussion1/Original/true",
      "Verse2 | Verse | 30 | MelodyA2/Original/true; Backing1/Original/true; Bass1/RandomOffset/true; "
      "Percussion1/Original/true",
      "Chorus1 | Chorus | 40 | MelodyB1/Original/true; Bass2/Original/true; Percussion1/Original/true",
      "Chorus2 | Chorus | 40 | MelodyB2/Original/true; Bass2/Original/true; Percussion1/Original/true",
      "Bridge | Bridge | 50 | MelodyB2/Original/true; Backing1/Original/true; Bass2/Original/true",
      "Outro1 | Outro | 60 | Bass2/Original/-; Percussion1/Original/-",
      "Outro2 | Outro | 60 | Percussion1/Original/-"}));
  EXPECT_EQ(punk->mSyStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Backing", "Backing", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(OptionLines(*punk), (std::vector<std::string>{
      "1: Intro1 | IntroBacking | IntroRamp | IntroRamp2",
      "1: Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1",
      "1: IntroBuildup1",
      "2: Verse1 > Chorus1 > Verse2 > Chorus1",
      "2: Verse1 > Verse2 > Chorus1",
      "2: Verse1 > Verse2 > Chorus1 > Chorus2",
      "3: Bridge",
      "3: Verse1 > Bridge",
      "3: Verse2 > Bridge",
      "4: Verse1 > Chorus2",
      "4: Verse1 > Chorus2 > Chorus2",
      "4: Verse1 > Verse2 > Chorus1 > Chorus1",
      "5: Bridge > Verse1 > Verse2 > Chorus2",
      "5: Verse1 > Verse2 > Chorus2",
      "6: Outro1 > Outro2",
      "6: Outro1",
      "6: Outro2"}));
  EXPECT_EQ(punk->mSyStructure["parts"]["1"][0]["sections"],
            VxJson::parse(R"([["Intro1", "IntroBacking", "IntroRamp", "IntroRamp2"]])"));
}

// Hardcore makes Punk's calls with its own genre in the settings and the five phrase models.
TEST(VxGenreBook16, HardcoreIsPunkWithItsGenre) {
  EXPECT_EQ(AllTables(*Built<VxBlobTechAudio>()), WithGenre(*Built<VxGenreBook16>(), 33, VxJson::array({33})));
}

TEST(VxGenreBook16, FactoryGivesTheStylesOfTheirGenres) {
  for (const auto& style : Styles()) ExpectFactoryGives(style);
}

TEST(VxGenreBook16, AgreesWithTheStyleDigest) {
  const auto digest = LoadDigest("styles-25-26.json");
  if (!digest) GTEST_SKIP() << "no style digest beside the repository";
  for (const auto& style : Styles()) ExpectAgreesWithDigest(*digest, style);
}
