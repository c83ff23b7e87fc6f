// The genre rule vocabulary: every builder check with its code and text, the first error kept, the
// records the builders make, and the queries with which the composer reads and marks the tables.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRuleKit.h"

namespace {

// A small rule set on which every builder has something to refer to.
void DeclareBase(VxRuleKit& aKit) {
  aKit.SetVelocityAverage(VX_MUSICTYPE_HARDDANCE);
  aKit.DefineGenreStyleTempo({120, 120, 124});
  aKit.SetCacheBlueprintMode(210, 60);
  aKit.CompletePhase3("Lead");
  aKit.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aKit.RegenerateSequence4("Lead", {R"(Synth\Synth Lead\*)"});
  aKit.AppendObjectsGridLx("Original", VX_FRAGMENT_NOTNEEDED, {}, {"ORIGINAL"});
  aKit.AppendObjectsGridLx("RandomOffset", VX_FRAGMENT_FROM_RIFF, {{"Seed", "RND 0 999999999999"}, {"MaxDelta", 6}},
                           {"VARIATION", "Original"});
  aKit.AppendObjectsGridLx("VelocityRamp", VX_LICENSE_DUPLICATE, {{"StartVel", 40}, {"EndVel", 127}},
                           {"VARIATION", "Original"});
  aKit.AddEventSequence("Melody", {.measures = {4, 8}, .genre = {VX_MUSICTYPE_HARDDANCE}});
  aKit.AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aKit.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aKit.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aKit.RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  aKit.AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aKit.AddListingFilter1("MelodyA | X");
}

VxJson AllTables(const VxRuleKit& aKit) {
  return VxJson{{"settings", aKit.mEditSection}, {"roles", aKit.mGenreLoops},   {"types", aKit.mBlankStrip},
                {"models", aKit.mLocalSongs},    {"tracks", aKit.mTrInstruments}, {"sections", aKit.mSongEventsList},
                {"structure", aKit.mSyStructure}, {"options", aKit.mTrickQuestions}, {"group", aKit.mCompelGroup}};
}

struct BuilderCase {
  const char* mWhat;
  std::function<void(VxRuleKit&)> mCall;
  int mCode;
  std::string mText;
};

const std::vector<BuilderCase>& BuilderCases() {
  static const std::vector<BuilderCase> cases = {
      // Settings and options never fail.
      {"genre", [](VxRuleKit& k) { k.SetVelocityAverage(17); }, 0, ""},
      {"tempos", [](VxRuleKit& k) { k.DefineGenreStyleTempo({}); }, 0, ""},
      {"bounds not compared", [](VxRuleKit& k) { k.SetCacheBlueprintMode(10, 200); }, 0, ""},
      // Roles.
      {"new role", [](VxRuleKit& k) { k.CompletePhase3("Pad"); }, 0, ""},
      {"role twice", [](VxRuleKit& k) { k.CompletePhase3("Lead"); }, 55136280, "Lead: ID already exists"},
      {"kind of a role", [](VxRuleKit& k) { k.ReplayScene5("Lead", VX_TYPE_TRIPLEEFFECT); }, 0, ""},
      {"kind of no role", [](VxRuleKit& k) { k.ReplayScene5("Pad", 1); }, 58753027, "Pad: Instrument is unknown"},
      {"paths of a role", [](VxRuleKit& k) { k.RegenerateSequence4("Lead", {"*"}); }, 0, ""},
      {"paths of no role", [](VxRuleKit& k) { k.RegenerateSequence4("lead", {"*"}); }, 38534499,
       "lead: Instrument is unknown"},
      // Variation types.
      {"original type, any kind and params",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("Odd", 9, {{"Any", 1}}, {"ORIGINAL", "ignored"}); }, 0, ""},
      {"type twice", [](VxRuleKit& k) { k.AppendObjectsGridLx("Original", 0, {}, {"ORIGINAL"}); }, 90803612,
       "Original: ID already exists"},
      {"no source", [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 0, {}, {}); }, 45281002, "T: No source given"},
      {"unknown source", [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 0, {}, {"original"}); }, 90946421,
       "T: Unknown source type"},
      {"variation without base", [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 1, {{"Offset", 1}}, {"VARIATION"}); },
       84533086, "T: No source variation defined"},
      {"kind 0 with params",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 0, {{"Offset", 1}}, {"VARIATION", "Original"}); }, 57622019,
       "T: Incorrect parameters"},
      {"kind 0 without params", [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 0, {}, {"VARIATION", "Original"}); }, 0,
       ""},
      {"kind 1 without Offset",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 1, {{"Octaves", 1}}, {"VARIATION", "Original"}); }, 73073733,
       "T: Incorrect parameters"},
      {"kind 1 with Offset",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 1, {{"Offset", -1}}, {"VARIATION", "Original"}); }, 0, ""},
      {"kind 2 without Seed and MaxDelta",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 2, {}, {"VARIATION", "Original"}); }, 13424787,
       "T: Incorrect parameters"},
      {"kind 2 with MaxDelta only",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 2, {{"MaxDelta", 3}}, {"VARIATION", "Original"}); }, 0, ""},
      {"kind 3 without Offset",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 3, {{"Offset2", 3}}, {"VARIATION", "Original"}); }, 32396745,
       "T: Incorrect parameters"},
      {"kind 4 without Offset and Offset2",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 4, {{"Offset1", 3}}, {"VARIATION", "Original"}); }, 20322097,
       "T: Incorrect parameters"},
      {"kind 4 with Offset2 only",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 4, {{"Offset2", 3}}, {"VARIATION", "Original"}); }, 0, ""},
      {"kind 5 without StartVel and EndVel",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 5, {{"Seed", 1}}, {"VARIATION", "Original"}); }, 48942341,
       "T: Incorrect parameters"},
      {"kind 5 with EndVel only",
       [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 5, {{"EndVel", 100}}, {"VARIATION", "Original"}); }, 0, ""},
      {"other kind unchecked", [](VxRuleKit& k) { k.AppendObjectsGridLx("T", 7, {}, {"VARIATION", "Nothing"}); }, 0,
       ""},
      // Phrase models.
      {"model with a name only", [](VxRuleKit& k) { k.AddEventSequence("Any"); }, 0, ""},
      {"model twice", [](VxRuleKit& k) { k.AddEventSequence("Melody", {.measures = {8}}); }, 20987892,
       "Melody: ID already exists"},
      // Tracks.
      {"track", [](VxRuleKit& k) { k.AddSingleChannel("Pad", "Pad", 1, 60, 0, 70, "no such role"); }, 0, ""},
      {"track twice", [](VxRuleKit& k) { k.AddSingleChannel("MelodyA", "x", 1, 1, 1, 1, "Lead"); }, 39023611,
       "MelodyA: ID already exists"},
      {"grouped track twice", [](VxRuleKit& k) { k.GroupTrackChannel1("MelodyA", "x", 3, 1, 1, 1, "Lead"); },
       39023611, "MelodyA: ID already exists"},
      // Phrase slots.
      {"slot", [](VxRuleKit& k) { k.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "A2", {"Original"}); }, 0, ""},
      {"slot of no model", [](VxRuleKit& k) { k.ModelTraceFollow("MelodyA2", "MelodyA", "Lead", "A2", {}); }, 69027088,
       "Lead: Fragment type does not exist"},
      {"slot twice on a track", [](VxRuleKit& k) { k.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "x", {}); },
       36548645, "MelodyA1: Model ID already exists"},
      {"slot on no track", [](VxRuleKit& k) { k.ModelTraceFollow("B1", "MelodyB", "Melody", "B1", {"Original"}); },
       46702318, "MelodyB: Track does not exist"},
      {"unknown variation type",
       [](VxRuleKit& k) { k.ModelTraceFollow("A2", "MelodyA", "Melody", "A2", {"Original", "Octave"}); }, 48605308,
       "Octave: Unknown variation type"},
      {"derived type before its base",
       [](VxRuleKit& k) { k.ModelTraceFollow("A2", "MelodyA", "Melody", "A2", {"RandomOffset", "Original"}); },
       74412006, "RandomOffset: The source of this variation must also be included in the same fragment model"},
      {"type listed twice",
       [](VxRuleKit& k) { k.ModelTraceFollow("A2", "MelodyA", "Melody", "A2", {"Original", "Original"}); }, 11784340,
       "A2: variation already listed"},
      // Sections and placements.
      {"section", [](VxRuleKit& k) { k.AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP); }, 0, ""},
      {"section twice", [](VxRuleKit& k) { k.AppendVariationTips("Verse1", "Verse", 30); }, 52183965,
       "Verse1: ID already exists"},
      {"placement", [](VxRuleKit& k) { k.RepeatSequence6("Chorus1", "MelodyA1", "RandomOffset"); }, 0, ""},
      {"placement of an unlisted type", [](VxRuleKit& k) { k.RepeatSequence6("Chorus1", "MelodyA1", "VelocityRamp"); },
       27600992, "Chorus1: Model MelodyA1, Variation VelocityRamp not defined"},
      {"placement of no slot", [](VxRuleKit& k) { k.RepeatSequence6("Chorus1", "Melody", "Original"); }, 27600992,
       "Chorus1: Model Melody, Variation Original not defined"},
      {"slot placed twice in a section", [](VxRuleKit& k) { k.RepeatSequence6("Verse1", "MelodyA1", "RandomOffset"); },
       71375322, "Verse1: Model MelodyA1 already included in section"},
      {"placement in no section", [](VxRuleKit& k) { k.RepeatSequence6("Outro", "MelodyA1", "Original"); }, 15839274,
       "Outro: Section does not exist"},
      // Arrangement lines.
      {"line", [](VxRuleKit& k) { k.AddListingFilter1("MelodyA | MelodyA | X"); }, 0, ""},
      {"grouped line", [](VxRuleKit& k) { k.SplitSequence3("X"); }, 0, ""},
      {"line with no track", [](VxRuleKit& k) { k.AddListingFilter1("MelodyA | Pad"); }, 10028854,
       "Pad: track ID not defined"},
      {"line with a double blank", [](VxRuleKit& k) { k.SplitSequence3("MelodyA  X"); }, 10028854,
       ": track ID not defined"},
      // Song-form options.
      {"option", [](VxRuleKit& k) { k.AmplifyPlacement4(1, "Verse1 | X > Chorus1"); }, 0, ""},
      {"option with an unknown section", [](VxRuleKit& k) { k.AmplifyPlacement4(2, "Verse1 > Bridge"); }, 80058732,
       "Bridge: Unknown section"},
      {"option with an empty step", [](VxRuleKit& k) { k.AmplifyPlacement4(2, "> Verse1"); }, 41878109,
       "PART 2 > Verse1: No section options given"},
      {"option with an empty last step", [](VxRuleKit& k) { k.AmplifyPlacement4(3, "Verse1 >"); }, 37440673,
       "PART 3 Verse1 >: No section options given"},
      {"empty option", [](VxRuleKit& k) { k.AmplifyPlacement4(4, "|"); }, 37440673,
       "PART 4 |: No section options given"},
  };
  return cases;
}

}  // namespace

TEST(VxRuleKit, NewObjectIsEmptyAndBaseBuildChangesNothing) {
  VxRuleKit kit;
  for (const auto* table : {&kit.mEditSection, &kit.mGenreLoops, &kit.mBlankStrip, &kit.mLocalSongs,
                            &kit.mTrInstruments, &kit.mSongEventsList, &kit.mSyStructure, &kit.mTrickQuestions}) {
    EXPECT_TRUE(table->is_object());
    EXPECT_TRUE(table->empty());
  }
  EXPECT_EQ(kit.mAccurateLevel, 0);
  EXPECT_EQ(kit.mSyntheticWave, "");
  EXPECT_EQ(kit.mCompelGroup, 0);

  DeclareBase(kit);
  kit.BuildError(11111111, "x: earlier");
  const VxJson before = AllTables(kit);
  EXPECT_EQ(kit.Build(), VxBuildResult(0, ""));
  EXPECT_EQ(AllTables(kit), before);
  EXPECT_EQ(kit.mAccurateLevel, 11111111);
  EXPECT_EQ(kit.mSyntheticWave, "x: earlier");
}

TEST(VxRuleKit, EveryBuilderCheckRecordsItsCodeAndText) {
  for (const auto& c : BuilderCases()) {
    SCOPED_TRACE(c.mWhat);
    VxRuleKit kit;
    DeclareBase(kit);
    ASSERT_EQ(kit.mAccurateLevel, 0) << kit.mSyntheticWave;
    c.mCall(kit);
    EXPECT_EQ(kit.mAccurateLevel, c.mCode);
    EXPECT_EQ(kit.mSyntheticWave, c.mText);
  }
}

TEST(VxRuleKit, AfterTheFirstErrorNoBuilderChangesAnything) {
  for (const auto& failing : BuilderCases()) {
    if (failing.mCode == 0) continue;
    SCOPED_TRACE(failing.mWhat);
    VxRuleKit kit;
    DeclareBase(kit);
    failing.mCall(kit);
    const VxJson after = AllTables(kit);
    // Every other call of the table, failing or not, is now a no-op.
    for (const auto& later : BuilderCases()) later.mCall(kit);
    EXPECT_EQ(AllTables(kit), after);
    EXPECT_EQ(kit.mAccurateLevel, failing.mCode);
    EXPECT_EQ(kit.mSyntheticWave, failing.mText);
  }
}

TEST(VxRuleKit, BuildErrorOverwritesUnconditionally) {
  VxRuleKit kit;
  kit.CompletePhase3("A");
  kit.CompletePhase3("A");
  kit.BuildError(12345678, "y: z");
  EXPECT_EQ(kit.mAccurateLevel, 12345678);
  EXPECT_EQ(kit.mSyntheticWave, "y: z");
}

TEST(VxRuleKit, WithinOneCallTheLastFailureIsKept) {
  VxRuleKit kit;
  DeclareBase(kit);
  // Base missing (74412006), then a repeat (11784340), then an unknown type (48605308) ends the walk.
  kit.ModelTraceFollow("A2", "MelodyA", "Melody", "A2",
                       {"VelocityRamp", "Original", "Original", "RandomOffset", "Nope", "VelocityRamp"});
  EXPECT_EQ(kit.mAccurateLevel, 48605308);
  EXPECT_EQ(kit.mSyntheticWave, "Nope: Unknown variation type");
  const VxJson& entries = kit.mTrInstruments["MelodyA"]["fragments"]["A2"]["variations"];
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["name"], "Original");
  EXPECT_EQ(entries[1]["name"], "RandomOffset");

  VxRuleKit kit2;
  DeclareBase(kit2);
  kit2.AmplifyPlacement4(2, "> Nope > > Verse1 >");
  EXPECT_EQ(kit2.mAccurateLevel, 37440673);
  EXPECT_EQ(kit2.mSyntheticWave, "PART 2 > Nope > > Verse1 >: No section options given");
  EXPECT_EQ(kit2.mSyStructure["parts"]["2"][0]["sections"], VxJson::parse(R"([["Nope"], ["Verse1"]])"));
}

TEST(VxRuleKit, SettingsRolesAndOptionsRecords) {
  VxRuleKit kit;
  kit.SetVelocityAverage(36);
  kit.DefineGenreStyleTempo({130, 128, 128});
  kit.SetVelocityAverage(23);
  kit.SetCacheBlueprintMode(100, 120);
  EXPECT_EQ(kit.GetPan(), VxJson::parse(R"({"genre": 23, "bpm": [130, 128, 128]})"));
  EXPECT_EQ(kit.GetOptions().dump(), R"({"VelocityNormalizationMax":100,"VelocityNormalizationMin":120})");

  kit.CompletePhase3("Bare");
  kit.CompletePhase3("Lead");
  kit.RegenerateSequence4("Lead", {"A\\*"});
  kit.ReplayScene5("Lead", 1);
  kit.ReplayScene5("Lead", 2);
  kit.RegenerateSequence4("Lead", {"B\\+", "A\\*"});
  EXPECT_EQ(kit.SetNeuronalAIWeights().dump(),
            R"({"Bare":{"filters":{}},"Lead":{"filters":{"path":["A\\*","B\\+","A\\*"],"type":[1,2]}}})");
}

TEST(VxRuleKit, VariationTypeRecordsKeepTheirBase) {
  VxRuleKit kit;
  kit.AppendObjectsGridLx("Original", 0, {}, {"ORIGINAL"});
  kit.AppendObjectsGridLx("RandomOffset", 2, {{"Seed", "RND 0 999999999999"}, {"MaxDelta", 6}},
                          {"VARIATION", "Original"});
  EXPECT_EQ(kit.mBlankStrip.dump(),
            R"({"Original":{"type":0,"params":{},"source":""},)"
            R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"}})");
  EXPECT_EQ(kit.ClipSourceMedium("RandomOffset"), "Original");
  EXPECT_EQ(kit.ClipSourceMedium("Original"), "");
  EXPECT_EQ(kit.DuplicateLicenseRegistry("RandomOffset").dump(),
            R"({"Type":2,"Seed":"RND 0 999999999999","MaxDelta":6})");
  EXPECT_EQ(kit.DuplicateLicenseRegistry("Original").dump(), R"({"Type":0})");

  // A refused duplicate records nothing; a type refused by a later check stays recorded.
  VxRuleKit dup;
  dup.AppendObjectsGridLx("T", 1, {{"Offset", 1}}, {"VARIATION", "B"});
  dup.AppendObjectsGridLx("T", 3, {}, {"ORIGINAL"});
  EXPECT_EQ(dup.mBlankStrip["T"]["type"], 1);
  for (const auto& source : std::vector<std::vector<std::string>>{{}, {"X"}, {"VARIATION"}, {"VARIATION", "B"}}) {
    VxRuleKit kept;
    kept.AppendObjectsGridLx("T", 5, {}, source);
    EXPECT_NE(kept.mAccurateLevel, 0);
    EXPECT_EQ(kept.mBlankStrip.size(), 1u);
    EXPECT_EQ(kept.mBlankStrip["T"]["source"], source.size() == 2 ? "B" : "");
  }
}

TEST(VxRuleKit, ModelFiltersInFixedOrderNonEmptyOnly) {
  VxRuleKit kit;
  kit.AddEventSequence("M", {.measures = {8}, .cMarker = {3}, .pMarker = {}, .note_span = {3, 127},
                             .note_includes = {36, 36}, .tempo = {100}});
  kit.AddEventSequence("Bare");
  EXPECT_EQ(kit.GetEventsAsGroup().dump(),
            R"({"M":{"filters":{"measures":[8],"instrument":[3],"note_span":[3,127],"note_includes":[36,36],)"
            R"("tempo":[100]}},"Bare":{"filters":{}}})");
  VxJson copy = kit.CopyLicenseRemainingDays("M");
  copy["measures"].push_back(4);
  EXPECT_EQ(kit.mLocalSongs["M"]["filters"]["measures"].size(), 1u);
}

TEST(VxRuleKit, TrackSlotSectionPlacementRecords) {
  VxRuleKit kit;
  DeclareBase(kit);
  EXPECT_EQ(kit.GetNewTracksAsList().dump(),
            R"({"MelodyA":{"selected":false,"type":1,"label":"Melody A","group":0,"volume":90,"modulation":0,)"
            R"("expression":100,"instrument":"Lead","fragments":{"MelodyA1":{"selected":false,"source":"Melody",)"
            R"("label":"Melody A1","variations":[{"name":"Original","selected":false,"number":0},)"
            R"({"name":"RandomOffset","selected":false,"number":0}],"transpose":[36,95]}}}})");
  EXPECT_EQ(kit.GetModelListOrdered().dump(),
            R"({"Verse1":{"selected":false,"label":"Verse","type":30,"model":0,"fragments":[{"selected":false,)"
            R"("name":"MelodyA1","variation":"Original","fill":true}]},)"
            R"("Chorus1":{"selected":false,"label":"Chorus","type":40,"model":0,"fragments":[]}})");
  // A slot name is unique per track only; a slot without a key range records [].
  kit.AddSingleChannel("MelodyB", "Melody B", 1, 90, 0, 100, "Lead");
  kit.ModelTraceFollow("MelodyA1", "MelodyB", "Melody", "B", {"Original"});
  EXPECT_EQ(kit.mAccurateLevel, 0);
  EXPECT_EQ(kit.mTrInstruments["MelodyB"]["fragments"]["MelodyA1"]["transpose"], VxJson::array());
  kit.RepeatSequence6("Chorus1", "MelodyA1", "Original");
  EXPECT_EQ(kit.mSongEventsList["Chorus1"]["fragments"][0]["fill"], false);
}

TEST(VxRuleKit, GroupCounterCountsEveryGroupedCall) {
  VxRuleKit kit;
  kit.GroupTrackChannel1("P1", "P", 3, 80, 0, 110, "Percussion");
  kit.AddSingleChannel("M", "M", 1, 90, 0, 100, "Lead");
  kit.GroupTrackChannel1("P2", "P", 3, 80, 0, 110, "Percussion");
  kit.AddSingleChannel("G", "G", 1, 90, 0, 100, "Lead", 7);
  EXPECT_EQ(kit.mTrInstruments["P1"]["group"], 1);
  EXPECT_EQ(kit.mTrInstruments["M"]["group"], 0);
  EXPECT_EQ(kit.mTrInstruments["P2"]["group"], 2);
  EXPECT_EQ(kit.mTrInstruments["G"]["group"], 7);
  kit.GroupTrackChannel1("P1", "P", 3, 80, 0, 110, "Percussion");  // refused, counter still raised
  EXPECT_EQ(kit.mAccurateLevel, 39023611);
  EXPECT_EQ(kit.mCompelGroup, 3);
  kit.GroupTrackChannel1("P3", "P", 3, 80, 0, 110, "Percussion");  // no-op after the error
  EXPECT_EQ(kit.mCompelGroup, 3);
}

TEST(VxRuleKit, ArrangementLinesAndOptions) {
  VxRuleKit kit;
  kit.AddSingleChannel("Pad", "Pad", 1, 60, 0, 70, "Pad");
  kit.AddSingleChannel("Bass", "Bass", 2, 70, 0, 100, "Bass");
  kit.AppendVariationTips("Intro1", "Intro", 10);
  kit.AppendVariationTips("IntroRamp", "Intro", 10);
  kit.AppendVariationTips("IntroBuildup1", "Intro Buildup", 20);
  kit.AppendVariationTips("Verse1", "Verse", 30);
  kit.AppendVariationTips("Chorus2", "Chorus", 40);
  kit.AmplifyPlacement4(1, "Intro1");  // before any line: refused, nothing recorded
  EXPECT_EQ(kit.mAccurateLevel, 90471536);
  EXPECT_EQ(kit.mSyntheticWave, "PART 1 Intro1: No arrangement line given");
  EXPECT_TRUE(kit.mSyStructure.empty());
  kit.BuildError(0, "");

  kit.AddListingFilter1("Pad | Pad | X");
  kit.SplitSequence3("Bass");
  kit.AddListingFilter1("Pad | Pad | X");
  kit.AmplifyPlacement4(2, "Verse1 > Chorus2 > Chorus2");
  kit.AmplifyPlacement4(1, "Intro1 | IntroRamp");
  kit.AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  kit.AmplifyPlacement4(2, "Verse1 Verse1 | X");
  EXPECT_EQ(kit.mAccurateLevel, 0);
  EXPECT_EQ(kit.GetArchitecture(), VxJson::parse(R"({
    "tracks": [["Pad", "Pad", "X"], ["Bass"], ["Pad", "Pad", "X"]],
    "parts": {
      "2": [{"selected": false, "sections": [["Verse1"], ["Chorus2"], ["Chorus2"]]},
            {"selected": false, "sections": [["Verse1", "Verse1", "X"]]}],
      "1": [{"selected": false, "sections": [["Intro1", "IntroRamp"]]},
            {"selected": false, "sections": [["Intro1", "IntroRamp"], ["IntroBuildup1"]]}]}})"));
  // Keys keep their first-use order.
  EXPECT_EQ(kit.mSyStructure.begin().key(), "tracks");
  EXPECT_EQ(kit.mSyStructure["parts"].begin().key(), "2");

  // A failing line keeps the tokens read before the fault; a failing option is still appended.
  kit.AddListingFilter1("Bass | Lead | Pad");
  EXPECT_EQ(kit.mSyStructure["tracks"].back(), VxJson::parse(R"(["Bass"])"));
  kit.BuildError(0, "");
  kit.AmplifyPlacement4(3, "Outro1 > Verse1");
  EXPECT_EQ(kit.mAccurateLevel, 80058732);
  EXPECT_EQ(kit.mSyStructure["parts"]["3"][0]["sections"], VxJson::parse(R"([["Outro1"], ["Verse1"]])"));
}

TEST(VxRuleKit, TrackSelectionAndSectionMarking) {
  VxRuleKit kit;
  DeclareBase(kit);
  kit.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset", "VelocityRamp"});
  kit.AddSingleChannel("Bass", "Bass", 2, 70, 0, 100, "Lead");
  kit.ModelTraceFollow("Bass1", "Bass", "Melody", "Bass 1", {"Original", "RandomOffset"});
  kit.RepeatSequence6("Chorus1", "MelodyA2", "VelocityRamp");
  kit.RepeatSequence6("Chorus1", "Bass1", "RandomOffset");
  ASSERT_EQ(kit.mAccurateLevel, 0) << kit.mSyntheticWave;

  EXPECT_THROW(kit.DeleteNextTrack("Nope"), std::out_of_range);
  EXPECT_THROW(kit.SelectAlbumGenre("Nope"), std::out_of_range);
  kit.DeleteNextTrack("MelodyA");
  EXPECT_TRUE(kit.mTrInstruments["MelodyA"]["selected"].get<bool>());
  kit.SelectAlbumGenre("Chorus1");

  VxJson& chorus = kit.mSongEventsList["Chorus1"];
  EXPECT_TRUE(chorus["selected"].get<bool>());
  EXPECT_TRUE(chorus["fragments"][0]["selected"].get<bool>());
  EXPECT_FALSE(chorus["fragments"][1]["selected"].get<bool>());  // Bass is not selected
  VxJson& slot = kit.mTrInstruments["MelodyA"]["fragments"]["MelodyA2"];
  EXPECT_TRUE(slot["selected"].get<bool>());
  // The base entry and the placed entry; the unplaced derived "RandomOffset" stays unselected.
  EXPECT_TRUE(slot["variations"][0]["selected"].get<bool>());
  EXPECT_FALSE(slot["variations"][1]["selected"].get<bool>());
  EXPECT_TRUE(slot["variations"][2]["selected"].get<bool>());
  EXPECT_FALSE(kit.mTrInstruments["MelodyA"]["fragments"]["MelodyA1"]["selected"].get<bool>());
  EXPECT_FALSE(kit.mTrInstruments["Bass"]["fragments"]["Bass1"]["selected"].get<bool>());
}

TEST(VxRuleKit, SlotLookUpsOfTheComposer) {
  std::string console;
  SetLogConsoleWriter([&console](std::string_view aLine) { console += aLine; });
  VxRuleKit kit;
  DeclareBase(kit);
  kit.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"});
  kit.DeleteNextTrack("MelodyA");
  kit.SelectAlbumGenre("Verse1");
  EXPECT_TRUE(kit.CheckIfCertificateExists("MelodyA1", "RandomOffset"));
  EXPECT_FALSE(kit.CheckIfCertificateExists("MelodyA2", "RandomOffset"));
  EXPECT_FALSE(kit.CheckIfCertificateExists("Melody", "Original"));

  const VxJson& entry = kit.ClipTrackExcess("MelodyA", "MelodyA1", "RandomOffset");
  EXPECT_EQ(entry.dump(), R"({"name":"RandomOffset","selected":false,"number":0})");
  EXPECT_TRUE(kit.ClipTrackExcess("MelodyA", "MelodyA1", "VelocityRamp").empty());
  EXPECT_TRUE(kit.ClipTrackExcess("Nope", "MelodyA1", "Original").empty());

  // The composer numbers what it builds; the look-up finds the selected slot by the two numbers.
  kit.mTrInstruments["MelodyA"]["number"] = 0;
  kit.mTrInstruments["MelodyA"]["fragments"]["MelodyA1"]["number"] = 1;
  const VxJson& found = kit.CompleteTrackSequence(0, 1);
  EXPECT_EQ(&found, &kit.mTrInstruments["MelodyA"]["fragments"]["MelodyA1"]);
  EXPECT_TRUE(kit.CompleteTrackSequence(0, 2).empty());  // MelodyA2 is not selected
  EXPECT_TRUE(kit.CompleteTrackSequence(1, 1).empty());

  EXPECT_EQ(kit.CopyLicenseFeatures("Lead").dump(), R"({"type":[1],"path":["Synth\\Synth Lead\\*"]})");
  EXPECT_THROW(kit.CopyLicenseFeatures("Pad"), std::out_of_range);
  EXPECT_THROW(kit.CopyLicenseRemainingDays("Pad"), std::out_of_range);
  EXPECT_THROW(kit.DuplicateLicenseRegistry("Pad"), std::out_of_range);
  EXPECT_EQ(kit.ClipSourceMedium("Pad"), "");
  ResetLogSeams();
  // Each failed look-up reported its own site code.
  for (const char* code : {"84120695", "20668632", "29561873"}) {
    EXPECT_NE(console.find(code), std::string::npos) << code;
  }
}
