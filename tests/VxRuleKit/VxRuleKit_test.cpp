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
  // The order matters from here on: a role comes before its kinds and paths, a track, a model and
  // the variation types before the slot that names them, a slot and a section before the
  // placement. A call moved ahead of what it refers to sets an error, and every builder after it
  // then does nothing.
  aKit.SetGenre(VX_GENRE_HOUSE);
  aKit.SetTempos({120, 120, 124});
  aKit.SetVelocityBounds(210, 60);
  aKit.AddRole("Lead");
  aKit.AddRoleKind("Lead", VX_TYPE_MELODIC);
  aKit.AddRoleInstruments("Lead", {R"(Synth\Synth Lead\*)"});
  aKit.AddVariationType("Original", VX_VARIATION_AS_ORIGINAL, {}, {"ORIGINAL"});
  // The base "Original" is not looked up when a type is declared; a slot that lists the type is
  // where the base has to be present.
  aKit.AddVariationType("RandomOffset", VX_VARIATION_RANDOM_OFFSET, {{"Seed", "RND 0 999999999999"}, {"MaxDelta", 6}},
                        {"VARIATION", "Original"});
  aKit.AddVariationType("VelocityRamp", VX_VARIATION_VELOCITY_RAMP, {{"StartVel", 40}, {"EndVel", 127}},
                        {"VARIATION", "Original"});
  aKit.AddPhraseModel("Melody", {.measures = {4, 8}, .genre = {VX_GENRE_HOUSE}});
  aKit.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // VelocityRamp is left out of this slot on purpose of the table below: the case "placement of an
  // unlisted type" needs a type that is declared but not listed here.
  aKit.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aKit.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aKit.Place("Verse1", "MelodyA1", "Original", true);
  // Chorus1 gets no placement, so that cases can place MelodyA1 there; in Verse1 the same slot
  // would be refused as already included.
  aKit.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // Song-form options are refused with 90471536 until one arrangement line exists, so the option
  // cases depend on this line.
  aKit.AddArrangementLine("MelodyA | X");
}

// Gathers the eight tables and the group counter into one value, so that a single comparison shows
// whether a call changed anything. The error code and text are not in it; the tests compare those
// separately. A table added to the kit has to be added here too, or changes to it go unnoticed.
VxJson AllTables(const VxRuleKit& aKit) {
  return VxJson{{"settings", aKit.mSettings},   {"roles", aKit.mRoles},     {"types", aKit.mVariationTypes},
                {"models", aKit.mPhraseModels}, {"tracks", aKit.mTracks},   {"sections", aKit.mSections},
                {"structure", aKit.mStructure}, {"options", aKit.mOptions}, {"group", aKit.mGroupCounter}};
}

// One row: a label for the failure trace, a call to make on a kit that DeclareBase has filled, and
// the error expected afterwards. Code 0 with an empty text means that the call is accepted.
struct BuilderCase {
  const char* mWhat;
  std::function<void(VxRuleKit&)> mCall;
  int mCode;
  std::string mText;
};

// The table is built once and shared by two tests. The calls capture nothing and get their kit as
// an argument, so a row can run on any kit and more than once. Each expected result assumes the
// state left by DeclareBase and no earlier row, so a new name in the base can turn a row for an
// unknown name into an accepted call.
const std::vector<BuilderCase>& BuilderCases() {
  static const std::vector<BuilderCase> cases = {
      // Settings and options never fail.
      {"genre", [](VxRuleKit& k) { k.SetGenre(17); }, 0, ""},
      {"tempos", [](VxRuleKit& k) { k.SetTempos({}); }, 0, ""},
      {"bounds not compared", [](VxRuleKit& k) { k.SetVelocityBounds(10, 200); }, 0, ""},
      // Roles.
      {"new role", [](VxRuleKit& k) { k.AddRole("Pad"); }, 0, ""},
      {"role twice", [](VxRuleKit& k) { k.AddRole("Lead"); }, 55136280, "Lead: ID already exists"},
      {"kind of a role", [](VxRuleKit& k) { k.AddRoleKind("Lead", VX_TYPE_EFFECT); }, 0, ""},
      {"kind of no role", [](VxRuleKit& k) { k.AddRoleKind("Pad", 1); }, 58753027, "Pad: Instrument is unknown"},
      {"paths of a role", [](VxRuleKit& k) { k.AddRoleInstruments("Lead", {"*"}); }, 0, ""},
      {"paths of no role", [](VxRuleKit& k) { k.AddRoleInstruments("lead", {"*"}); }, 38534499,
       "lead: Instrument is unknown"},
      // Variation types.
      {"original type, any kind and params",
       [](VxRuleKit& k) {
         // For the source ORIGINAL neither the kind, the parameters nor a further list entry is
         // checked.
         k.AddVariationType("Odd", 9, {{"Any", 1}}, {"ORIGINAL", "ignored"});
       },
       0, ""},
      {"type twice", [](VxRuleKit& k) { k.AddVariationType("Original", 0, {}, {"ORIGINAL"}); }, 90803612,
       "Original: ID already exists"},
      {"no source", [](VxRuleKit& k) { k.AddVariationType("T", 0, {}, {}); }, 45281002, "T: No source given"},
      {"unknown source", [](VxRuleKit& k) { k.AddVariationType("T", 0, {}, {"original"}); }, 90946421,
       "T: Unknown source type"},
      {"variation without base",
       [](VxRuleKit& k) {
         // Offset is given, so kind 1 has what it needs and the missing second entry of the source
         // list is the one fault left.
         k.AddVariationType("T", 1, {{"Offset", 1}}, {"VARIATION"});
       },
       84533086, "T: No source variation defined"},
      {"kind 0 with params",
       [](VxRuleKit& k) {
         // Kind 0 takes no parameters at all, so even a name that is valid for kind 1 is refused.
         k.AddVariationType("T", 0, {{"Offset", 1}}, {"VARIATION", "Original"});
       },
       57622019, "T: Incorrect parameters"},
      {"kind 0 without params",
       [](VxRuleKit& k) {
         k.AddVariationType("T", 0, {}, {"VARIATION", "Original"});
       },
       0, ""},
      {"kind 1 without Offset",
       [](VxRuleKit& k) {
         // The check goes by the parameter's exact name: a different one does not count as Offset.
         k.AddVariationType("T", 1, {{"Octaves", 1}}, {"VARIATION", "Original"});
       },
       73073733, "T: Incorrect parameters"},
      {"kind 1 with Offset",
       [](VxRuleKit& k) {
         // Presence is what counts, not the value: a negative offset passes.
         k.AddVariationType("T", 1, {{"Offset", -1}}, {"VARIATION", "Original"});
       },
       0, ""},
      {"kind 2 without Seed and MaxDelta",
       [](VxRuleKit& k) {
         k.AddVariationType("T", 2, {}, {"VARIATION", "Original"});
       },
       13424787, "T: Incorrect parameters"},
      {"kind 2 with MaxDelta only",
       [](VxRuleKit& k) {
         // Kind 2 is refused when both names are missing; one of them is enough to pass. Kinds 4
         // and 5 treat their pairs in the same way.
         k.AddVariationType("T", 2, {{"MaxDelta", 3}}, {"VARIATION", "Original"});
       },
       0, ""},
      {"kind 3 without Offset",
       [](VxRuleKit& k) {
         // Offset2 counts for kind 4 but not here, although it begins with the name that kind 3
         // needs.
         k.AddVariationType("T", 3, {{"Offset2", 3}}, {"VARIATION", "Original"});
       },
       32396745, "T: Incorrect parameters"},
      {"kind 4 without Offset and Offset2",
       [](VxRuleKit& k) {
         k.AddVariationType("T", 4, {{"Offset1", 3}}, {"VARIATION", "Original"});
       },
       20322097, "T: Incorrect parameters"},
      {"kind 4 with Offset2 only",
       [](VxRuleKit& k) {
         k.AddVariationType("T", 4, {{"Offset2", 3}}, {"VARIATION", "Original"});
       },
       0, ""},
      {"kind 5 without StartVel and EndVel",
       [](VxRuleKit& k) {
         // Seed belongs to kind 2 and does not help kind 5, which looks for StartVel or EndVel.
         k.AddVariationType("T", 5, {{"Seed", 1}}, {"VARIATION", "Original"});
       },
       48942341, "T: Incorrect parameters"},
      {"kind 5 with EndVel only",
       [](VxRuleKit& k) {
         k.AddVariationType("T", 5, {{"EndVel", 100}}, {"VARIATION", "Original"});
       },
       0, ""},
      {"other kind unchecked",
       [](VxRuleKit& k) {
         // Kind 7 has no parameter rule, and the base "Nothing" is declared nowhere: a base's name
         // is taken as given at this point.
         k.AddVariationType("T", 7, {}, {"VARIATION", "Nothing"});
       },
       0, ""},
      // Phrase models.
      {"model with a name only", [](VxRuleKit& k) { k.AddPhraseModel("Any"); }, 0, ""},
      {"model twice", [](VxRuleKit& k) { k.AddPhraseModel("Melody", {.measures = {8}}); }, 20987892,
       "Melody: ID already exists"},
      // Tracks.
      {"track", [](VxRuleKit& k) { k.AddTrack("Pad", "Pad", 1, 60, 0, 70, "no such role"); }, 0, ""},
      {"track twice", [](VxRuleKit& k) { k.AddTrack("MelodyA", "x", 1, 1, 1, 1, "Lead"); }, 39023611,
       "MelodyA: ID already exists"},
      {"grouped track twice", [](VxRuleKit& k) { k.AddGroupedTrack("MelodyA", "x", 3, 1, 1, 1, "Lead"); }, 39023611,
       "MelodyA: ID already exists"},
      // Phrase slots.
      {"slot", [](VxRuleKit& k) { k.AddSlot("MelodyA2", "MelodyA", "Melody", "A2", {"Original"}); }, 0, ""},
      {"slot of no model", [](VxRuleKit& k) { k.AddSlot("MelodyA2", "MelodyA", "Lead", "A2", {}); }, 69027088,
       "Lead: Fragment type does not exist"},
      {"slot twice on a track", [](VxRuleKit& k) { k.AddSlot("MelodyA1", "MelodyA", "Melody", "x", {}); }, 36548645,
       "MelodyA1: Model ID already exists"},
      {"slot on no track", [](VxRuleKit& k) { k.AddSlot("B1", "MelodyB", "Melody", "B1", {"Original"}); }, 46702318,
       "MelodyB: Track does not exist"},
      {"unknown variation type",
       [](VxRuleKit& k) {
         // "Original" passes first, so the walk does reach "Octave". The error text begins with
         // the type's name, not with the slot's.
         k.AddSlot("A2", "MelodyA", "Melody", "A2", {"Original", "Octave"});
       },
       48605308, "Octave: Unknown variation type"},
      {"derived type before its base",
       [](VxRuleKit& k) {
         // The list is read from left to right and a base has to stand before the types derived
         // from it. The same two names in the opposite order are accepted for MelodyA1 in the
         // base.
         k.AddSlot("A2", "MelodyA", "Melody", "A2", {"RandomOffset", "Original"});
       },
       74412006, "RandomOffset: The source of this variation must also be included in the same fragment model"},
      {"type listed twice",
       [](VxRuleKit& k) {
         // Here the text begins with the slot's name, unlike the two errors above.
         k.AddSlot("A2", "MelodyA", "Melody", "A2", {"Original", "Original"});
       },
       11784340, "A2: variation already listed"},
      // Sections and placements.
      {"section", [](VxRuleKit& k) { k.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE); }, 0, ""},
      {"section twice", [](VxRuleKit& k) { k.AddSection("Verse1", "Verse", 30); }, 52183965,
       "Verse1: ID already exists"},
      {"placement", [](VxRuleKit& k) { k.Place("Chorus1", "MelodyA1", "RandomOffset"); }, 0, ""},
      {"placement of an unlisted type", [](VxRuleKit& k) { k.Place("Chorus1", "MelodyA1", "VelocityRamp"); }, 27600992,
       "Chorus1: Model MelodyA1, Variation VelocityRamp not defined"},
      {"placement of no slot", [](VxRuleKit& k) { k.Place("Chorus1", "Melody", "Original"); }, 27600992,
       "Chorus1: Model Melody, Variation Original not defined"},
      {"slot placed twice in a section", [](VxRuleKit& k) { k.Place("Verse1", "MelodyA1", "RandomOffset"); }, 71375322,
       "Verse1: Model MelodyA1 already included in section"},
      {"placement in no section", [](VxRuleKit& k) { k.Place("Outro", "MelodyA1", "Original"); }, 15839274,
       "Outro: Section does not exist"},
      // Arrangement lines.
      {"line", [](VxRuleKit& k) { k.AddArrangementLine("MelodyA | MelodyA | X"); }, 0, ""},
      {"grouped line", [](VxRuleKit& k) { k.AddGroupedArrangementLine("X"); }, 0, ""},
      {"line with no track", [](VxRuleKit& k) { k.AddArrangementLine("MelodyA | Pad"); }, 10028854,
       "Pad: track ID not defined"},
      {"line with a double blank", [](VxRuleKit& k) { k.AddGroupedArrangementLine("MelodyA  X"); }, 10028854,
       ": track ID not defined"},
      // Song-form options.
      {"option", [](VxRuleKit& k) { k.AddSongFormOption(1, "Verse1 | X > Chorus1"); }, 0, ""},
      {"option with an unknown section", [](VxRuleKit& k) { k.AddSongFormOption(2, "Verse1 > Bridge"); }, 80058732,
       "Bridge: Unknown section"},
      {"option with an empty step", [](VxRuleKit& k) { k.AddSongFormOption(2, "> Verse1"); }, 41878109,
       "PART 2 > Verse1: No section options given"},
      {"option with an empty last step", [](VxRuleKit& k) { k.AddSongFormOption(3, "Verse1 >"); }, 37440673,
       "PART 3 Verse1 >: No section options given"},
      {"empty option", [](VxRuleKit& k) { k.AddSongFormOption(4, "|"); }, 37440673,
       "PART 4 |: No section options given"},
  };
  return cases;
}

}  // namespace

TEST(VxRuleKit, NewObjectIsEmptyAndBaseBuildChangesNothing) {
  VxRuleKit kit;
  // A null value would also count as empty, so the tables are checked to be objects as well.
  for (const auto* table : {&kit.mSettings, &kit.mRoles, &kit.mVariationTypes, &kit.mPhraseModels, &kit.mTracks,
                            &kit.mSections, &kit.mStructure, &kit.mOptions}) {
    EXPECT_TRUE(table->is_object());
    EXPECT_TRUE(table->empty());
  }
  EXPECT_EQ(kit.mErrorCode, 0);
  EXPECT_EQ(kit.mErrorText, "");
  EXPECT_EQ(kit.mGroupCounter, 0);

  DeclareBase(kit);
  // An error is planted by hand after a faultless base, to show that Build neither reports an
  // error already held nor clears it.
  kit.BuildError(11111111, "x: earlier");
  const VxJson before = AllTables(kit);
  // The result is success although the kit holds 11111111, so a caller has to look at mErrorCode
  // to learn of a builder's error.
  EXPECT_EQ(kit.Build(), VxBuildResult(0, ""));
  EXPECT_EQ(AllTables(kit), before);
  EXPECT_EQ(kit.mErrorCode, 11111111);
  EXPECT_EQ(kit.mErrorText, "x: earlier");
}

TEST(VxRuleKit, EveryBuilderCheckRecordsItsCodeAndText) {
  for (const auto& c : BuilderCases()) {
    SCOPED_TRACE(c.mWhat);
    // Each row needs its own kit: an error left by one row would turn the calls of the next into
    // no-ops.
    VxRuleKit kit;
    DeclareBase(kit);
    // If the base itself failed, the call under test would do nothing and the row would show the
    // base's error instead, so the test stops here.
    ASSERT_EQ(kit.mErrorCode, 0) << kit.mErrorText;
    c.mCall(kit);
    EXPECT_EQ(kit.mErrorCode, c.mCode);
    EXPECT_EQ(kit.mErrorText, c.mText);
  }
}

TEST(VxRuleKit, AfterTheFirstErrorNoBuilderChangesAnything) {
  for (const auto& failing : BuilderCases()) {
    // An accepted call leaves no error, so there would be nothing to block the later calls.
    if (failing.mCode == 0) continue;
    SCOPED_TRACE(failing.mWhat);
    VxRuleKit kit;
    DeclareBase(kit);
    failing.mCall(kit);
    // Taken after the failing call, not before it, because such a call may leave a partial record
    // of its own, for example a variation type refused for its parameters.
    const VxJson after = AllTables(kit);
    // Every other call of the table, failing or not, is now a no-op.
    for (const auto& later : BuilderCases()) later.mCall(kit);
    // The snapshot includes the group counter, so this also shows that a grouped track call no
    // longer raises it.
    EXPECT_EQ(AllTables(kit), after);
    EXPECT_EQ(kit.mErrorCode, failing.mCode);
    EXPECT_EQ(kit.mErrorText, failing.mText);
  }
}

// The second AddRole leaves 55136280, and the direct call replaces it. Keeping the first error is
// therefore the work of the builders, which do nothing while an error is held, and not of
// BuildError. Other tests use this to clear an error with code 0.
TEST(VxRuleKit, BuildErrorOverwritesUnconditionally) {
  VxRuleKit kit;
  kit.AddRole("A");
  kit.AddRole("A");
  kit.BuildError(12345678, "y: z");
  EXPECT_EQ(kit.mErrorCode, 12345678);
  EXPECT_EQ(kit.mErrorText, "y: z");
}

TEST(VxRuleKit, WithinOneCallTheLastFailureIsKept) {
  VxRuleKit kit;
  DeclareBase(kit);
  // Base missing (74412006), then a repeat (11784340), then an unknown type (48605308) ends the walk.
  kit.AddSlot("A2", "MelodyA", "Melody", "A2",
              {"VelocityRamp", "Original", "Original", "RandomOffset", "Nope", "VelocityRamp"});
  EXPECT_EQ(kit.mErrorCode, 48605308);
  EXPECT_EQ(kit.mErrorText, "Nope: Unknown variation type");
  // The two bad entries before "Nope" are skipped and the walk goes on, so Original and
  // RandomOffset are recorded. The last VelocityRamp would be accepted if it were read, as its
  // base is listed by then; two entries instead of three show that the walk has ended at "Nope".
  const VxJson& entries = kit.mTracks["MelodyA"]["fragments"]["A2"]["variations"];
  // The size has to stop the test when it is wrong, since the lines below index into the list.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["name"], "Original");
  EXPECT_EQ(entries[1]["name"], "RandomOffset");

  VxRuleKit kit2;
  DeclareBase(kit2);
  // The marks cut this into five steps: empty, Nope, empty, Verse1, empty. All but Verse1 are
  // faults, and the walk goes on after each, so the code left is that of the empty last step,
  // 37440673.
  kit2.AddSongFormOption(2, "> Nope > > Verse1 >");
  EXPECT_EQ(kit2.mErrorCode, 37440673);
  EXPECT_EQ(kit2.mErrorText, "PART 2 > Nope > > Verse1 >: No section options given");
  // Empty steps add no list, while the unknown section is recorded like a known one.
  EXPECT_EQ(kit2.mStructure["parts"]["2"][0]["sections"], VxJson::parse(R"([["Nope"], ["Verse1"]])"));
}

TEST(VxRuleKit, SettingsRolesAndOptionsRecords) {
  VxRuleKit kit;
  kit.SetGenre(36);
  kit.SetTempos({130, 128, 128});
  // A second call replaces the genre: 23 remains, not 36.
  kit.SetGenre(23);
  // The bounds end up in the options, not in the settings: the first argument as the maximum, the
  // second as the minimum. They are stored as given, even with 100 as the maximum below 120 as the
  // minimum.
  kit.SetVelocityBounds(100, 120);
  EXPECT_EQ(kit.GetSettings(), VxJson::parse(R"({"genre": 23, "bpm": [130, 128, 128]})"));
  EXPECT_EQ(kit.GetOptions().dump(), R"({"VelocityNormalizationMax":100,"VelocityNormalizationMin":120})");

  // A role without kinds or paths has an empty filters object; the "path" and "type" lists appear
  // with the first call that fills them.
  kit.AddRole("Bare");
  kit.AddRole("Lead");
  kit.AddRoleInstruments("Lead", {"A\\*"});
  kit.AddRoleKind("Lead", 1);
  kit.AddRoleKind("Lead", 2);
  // Later calls append and drop no duplicates, so "A\\*" is in the list twice. "path" precedes
  // "type" in the text because paths were added to Lead first.
  kit.AddRoleInstruments("Lead", {"B\\+", "A\\*"});
  EXPECT_EQ(kit.GetRoles().dump(),
            R"({"Bare":{"filters":{}},"Lead":{"filters":{"path":["A\\*","B\\+","A\\*"],"type":[1,2]}}})");
}

TEST(VxRuleKit, VariationTypeRecordsKeepTheirBase) {
  VxRuleKit kit;
  kit.AddVariationType("Original", 0, {}, {"ORIGINAL"});
  // The seed's text is recorded as it is given; no number is drawn when the type is declared.
  kit.AddVariationType("RandomOffset", 2, {{"Seed", "RND 0 999999999999"}, {"MaxDelta", 6}}, {"VARIATION", "Original"});
  EXPECT_EQ(kit.mVariationTypes.dump(),
            R"({"Original":{"type":0,"params":{},"source":""},)"
            R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"}})");
  // The record's "source" holds the name of the base and not the word ORIGINAL or VARIATION, so it
  // is empty for a type that has no base.
  EXPECT_EQ(kit.GetBaseType("RandomOffset"), "Original");
  EXPECT_EQ(kit.GetBaseType("Original"), "");
  // The kind comes first under the key "Type", followed by the parameters in the order of their
  // declaration.
  EXPECT_EQ(kit.CopyTypeParameters("RandomOffset").dump(), R"({"Type":2,"Seed":"RND 0 999999999999","MaxDelta":6})");
  EXPECT_EQ(kit.CopyTypeParameters("Original").dump(), R"({"Type":0})");

  // A refused duplicate records nothing; a type refused by a later check stays recorded.
  VxRuleKit dup;
  dup.AddVariationType("T", 1, {{"Offset", 1}}, {"VARIATION", "B"});
  dup.AddVariationType("T", 3, {}, {"ORIGINAL"});
  // Kind 1 of the first call is still there; the refused call with kind 3 did not overwrite it.
  EXPECT_EQ(dup.mVariationTypes["T"]["type"], 1);
  // Each list fails at a different check: no source, an unknown source, no base, and last a valid
  // source for which kind 5 lacks StartVel and EndVel. The type is recorded in all four, with a
  // base in the last one alone, because only there does the list name one.
  for (const auto& source : std::vector<std::vector<std::string>>{{}, {"X"}, {"VARIATION"}, {"VARIATION", "B"}}) {
    VxRuleKit kept;
    kept.AddVariationType("T", 5, {}, source);
    EXPECT_NE(kept.mErrorCode, 0);
    EXPECT_EQ(kept.mVariationTypes.size(), 1u);
    EXPECT_EQ(kept.mVariationTypes["T"]["source"], source.size() == 2 ? "B" : "");
  }
}

TEST(VxRuleKit, ModelFiltersInFixedOrderNonEmptyOnly) {
  VxRuleKit kit;
  // The field sound_kinds is recorded under the key "instrument". The empty part_types gets no
  // key, and neither does any field left out here. The repeated 36 in note_includes is kept.
  kit.AddPhraseModel("M", {.measures = {8},
                           .sound_kinds = {3},
                           .part_types = {},
                           .note_span = {3, 127},
                           .note_includes = {36, 36},
                           .tempo = {100}});
  kit.AddPhraseModel("Bare");
  EXPECT_EQ(kit.GetPhraseModels().dump(),
            R"({"M":{"filters":{"measures":[8],"instrument":[3],"note_span":[3,127],"note_includes":[36,36],)"
            R"("tempo":[100]}},"Bare":{"filters":{}}})");
  VxJson copy = kit.CopyModelFilters("M");
  // The copy now has two measures, and the table must still have one: callers may change the
  // filters they get without altering the model.
  copy["measures"].push_back(4);
  EXPECT_EQ(kit.mPhraseModels["M"]["filters"]["measures"].size(), 1u);
}

TEST(VxRuleKit, TrackSlotSectionPlacementRecords) {
  VxRuleKit kit;
  DeclareBase(kit);
  // The records are compared as text, so the order of the keys counts as much as their values. A
  // key added, renamed or moved in a builder shows up here.
  EXPECT_EQ(kit.GetTracks().dump(),
            R"({"MelodyA":{"selected":false,"type":1,"label":"Melody A","group":0,"volume":90,"modulation":0,)"
            R"("expression":100,"instrument":"Lead","fragments":{"MelodyA1":{"selected":false,"source":"Melody",)"
            R"("label":"Melody A1","variations":[{"name":"Original","selected":false,"number":0},)"
            R"({"name":"RandomOffset","selected":false,"number":0}],"transpose":[36,95]}}}})");
  EXPECT_EQ(kit.GetSections().dump(),
            R"({"Verse1":{"selected":false,"label":"Verse","type":30,"model":0,"fragments":[{"selected":false,)"
            R"("name":"MelodyA1","variation":"Original","fill":true}]},)"
            R"("Chorus1":{"selected":false,"label":"Chorus","type":40,"model":0,"fragments":[]}})");
  // A slot name is unique per track only; a slot without a key range records [].
  kit.AddTrack("MelodyB", "Melody B", 1, 90, 0, 100, "Lead");
  // MelodyA1 exists on MelodyA already; only a repeat on the same track would be an error.
  kit.AddSlot("MelodyA1", "MelodyB", "Melody", "B", {"Original"});
  EXPECT_EQ(kit.mErrorCode, 0);
  EXPECT_EQ(kit.mTracks["MelodyB"]["fragments"]["MelodyA1"]["transpose"], VxJson::array());
  // A placement names a slot without its track, and it is accepted although two tracks now have a
  // MelodyA1. The fill argument is left out and is recorded as false.
  kit.Place("Chorus1", "MelodyA1", "Original");
  EXPECT_EQ(kit.mSections["Chorus1"]["fragments"][0]["fill"], false);
}

TEST(VxRuleKit, GroupCounterCountsEveryGroupedCall) {
  VxRuleKit kit;
  kit.AddGroupedTrack("P1", "P", 3, 80, 0, 110, "Percussion");
  kit.AddTrack("M", "M", 1, 90, 0, 100, "Lead");
  kit.AddGroupedTrack("P2", "P", 3, 80, 0, 110, "Percussion");
  // A group given by hand is stored as it is and does not move the counter: the next grouped call
  // raises it from 2 to 3.
  kit.AddTrack("G", "G", 1, 90, 0, 100, "Lead", 7);
  EXPECT_EQ(kit.mTracks["P1"]["group"], 1);
  EXPECT_EQ(kit.mTracks["M"]["group"], 0);
  EXPECT_EQ(kit.mTracks["P2"]["group"], 2);
  EXPECT_EQ(kit.mTracks["G"]["group"], 7);
  kit.AddGroupedTrack("P1", "P", 3, 80, 0, 110, "Percussion");  // refused, counter still raised
  EXPECT_EQ(kit.mErrorCode, 39023611);
  // The counter goes up before the repeated name is refused, so the number 3 is used up without a
  // track that has it. Group numbers can have gaps.
  EXPECT_EQ(kit.mGroupCounter, 3);
  kit.AddGroupedTrack("P3", "P", 3, 80, 0, 110, "Percussion");  // no-op after the error
  EXPECT_EQ(kit.mGroupCounter, 3);
}

TEST(VxRuleKit, ArrangementLinesAndOptions) {
  VxRuleKit kit;
  kit.AddTrack("Pad", "Pad", 1, 60, 0, 70, "Pad");
  kit.AddTrack("Bass", "Bass", 2, 70, 0, 100, "Bass");
  kit.AddSection("Intro1", "Intro", 10);
  kit.AddSection("IntroRamp", "Intro", 10);
  kit.AddSection("IntroBuildup1", "Intro Buildup", 20);
  kit.AddSection("Verse1", "Verse", 30);
  kit.AddSection("Chorus2", "Chorus", 40);
  kit.AddSongFormOption(1, "Intro1");  // before any line: refused, nothing recorded
  EXPECT_EQ(kit.mErrorCode, 90471536);
  EXPECT_EQ(kit.mErrorText, "PART 1 Intro1: No arrangement line given");
  // Not even an empty "parts" object is left behind by the refused option.
  EXPECT_TRUE(kit.mStructure.empty());
  // Clears the error by hand; without this the builders below would all do nothing.
  kit.BuildError(0, "");

  // A repeated track stays repeated in its line, and the same line given again below is stored a
  // second time. "X" is accepted although no track has that name.
  kit.AddArrangementLine("Pad | Pad | X");
  kit.AddGroupedArrangementLine("Bass");
  kit.AddArrangementLine("Pad | Pad | X");
  // Part 2 is given before part 1 on purpose, to show that the parts are kept in the order of
  // first use and not sorted.
  kit.AddSongFormOption(2, "Verse1 > Chorus2 > Chorus2");
  kit.AddSongFormOption(1, "Intro1 | IntroRamp");
  kit.AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  // A single blank separates names just as the bar does, so this is one step with three entries,
  // whereas ">" begins a new step.
  kit.AddSongFormOption(2, "Verse1 Verse1 | X");
  EXPECT_EQ(kit.mErrorCode, 0);
  EXPECT_EQ(kit.GetStructure(), VxJson::parse(R"({
    "tracks": [["Pad", "Pad", "X"], ["Bass"], ["Pad", "Pad", "X"]],
    "parts": {
      "2": [{"selected": false, "sections": [["Verse1"], ["Chorus2"], ["Chorus2"]]},
            {"selected": false, "sections": [["Verse1", "Verse1", "X"]]}],
      "1": [{"selected": false, "sections": [["Intro1", "IntroRamp"]]},
            {"selected": false, "sections": [["Intro1", "IntroRamp"], ["IntroBuildup1"]]}]}})"));
  // Keys keep their first-use order.
  EXPECT_EQ(kit.mStructure.begin().key(), "tracks");
  EXPECT_EQ(kit.mStructure["parts"].begin().key(), "2");

  // A failing line keeps the tokens read before the fault; a failing option is still appended.
  kit.AddArrangementLine("Bass | Lead | Pad");
  // The walk ends at Lead, which is no track here: Pad is not read, although it is declared.
  EXPECT_EQ(kit.mStructure["tracks"].back(), VxJson::parse(R"(["Bass"])"));
  kit.BuildError(0, "");
  kit.AddSongFormOption(3, "Outro1 > Verse1");
  EXPECT_EQ(kit.mErrorCode, 80058732);
  // Unlike a line, an option is read to its end after an unknown name, so Outro1 and Verse1 are
  // both recorded.
  EXPECT_EQ(kit.mStructure["parts"]["3"][0]["sections"], VxJson::parse(R"([["Outro1"], ["Verse1"]])"));
}

TEST(VxRuleKit, TrackSelectionAndSectionMarking) {
  VxRuleKit kit;
  DeclareBase(kit);
  kit.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset", "VelocityRamp"});
  kit.AddTrack("Bass", "Bass", 2, 70, 0, 100, "Lead");
  kit.AddSlot("Bass1", "Bass", "Melody", "Bass 1", {"Original", "RandomOffset"});
  // Both placements go to Chorus1, but just one of the two tracks gets selected below; the
  // section's marks have to tell them apart.
  kit.Place("Chorus1", "MelodyA2", "VelocityRamp");
  kit.Place("Chorus1", "Bass1", "RandomOffset");
  ASSERT_EQ(kit.mErrorCode, 0) << kit.mErrorText;

  // An unknown name throws here, whereas the builders record an error code instead.
  EXPECT_THROW(kit.SelectTrack("Nope"), std::out_of_range);
  EXPECT_THROW(kit.SelectSection("Nope"), std::out_of_range);
  // The track has to be selected before the section, because SelectSection marks only placements
  // whose slot lies on a selected track.
  kit.SelectTrack("MelodyA");
  EXPECT_TRUE(kit.mTracks["MelodyA"]["selected"].get<bool>());
  kit.SelectSection("Chorus1");

  VxJson& chorus = kit.mSections["Chorus1"];
  EXPECT_TRUE(chorus["selected"].get<bool>());
  EXPECT_TRUE(chorus["fragments"][0]["selected"].get<bool>());
  EXPECT_FALSE(chorus["fragments"][1]["selected"].get<bool>());  // Bass is not selected
  VxJson& slot = kit.mTracks["MelodyA"]["fragments"]["MelodyA2"];
  EXPECT_TRUE(slot["selected"].get<bool>());
  // The base entry and the placed entry; the unplaced derived "RandomOffset" stays unselected.
  EXPECT_TRUE(slot["variations"][0]["selected"].get<bool>());
  EXPECT_FALSE(slot["variations"][1]["selected"].get<bool>());
  EXPECT_TRUE(slot["variations"][2]["selected"].get<bool>());
  // Its track is selected, but the slot is placed in Verse1 and not in Chorus1, so it stays
  // unmarked.
  EXPECT_FALSE(kit.mTracks["MelodyA"]["fragments"]["MelodyA1"]["selected"].get<bool>());
  // The opposite case: the slot is placed in Chorus1, but its track is not selected.
  EXPECT_FALSE(kit.mTracks["Bass"]["fragments"]["Bass1"]["selected"].get<bool>());
}

TEST(VxRuleKit, SlotLookUpsOfTheComposer) {
  std::string console;
  // The writer holds a reference to the local string, so it has to be removed before the test
  // returns. The checks up to ResetLogSeams are therefore EXPECTs: a failing ASSERT would leave
  // the test early with the writer still in place.
  SetLogConsoleWriter([&console](std::string_view aLine) { console += aLine; });
  VxRuleKit kit;
  DeclareBase(kit);
  kit.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"});
  kit.SelectTrack("MelodyA");
  kit.SelectSection("Verse1");
  EXPECT_TRUE(kit.SlotListsType("MelodyA1", "RandomOffset"));
  EXPECT_FALSE(kit.SlotListsType("MelodyA2", "RandomOffset"));
  // "Melody" is the name of a phrase model and not of a slot, so the answer is false and nothing
  // is thrown.
  EXPECT_FALSE(kit.SlotListsType("Melody", "Original"));

  const VxJson& entry = kit.FindVariationEntry("MelodyA", "MelodyA1", "RandomOffset");
  EXPECT_EQ(entry.dump(), R"({"name":"RandomOffset","selected":false,"number":0})");
  // A missing type, and below a missing track, give an empty value instead of an exception, so
  // callers have to test for empty.
  EXPECT_TRUE(kit.FindVariationEntry("MelodyA", "MelodyA1", "VelocityRamp").empty());
  EXPECT_TRUE(kit.FindVariationEntry("Nope", "MelodyA1", "Original").empty());

  // The composer numbers what it builds; the look-up finds the selected slot by the two numbers.
  kit.mTracks["MelodyA"]["number"] = 0;
  kit.mTracks["MelodyA"]["fragments"]["MelodyA1"]["number"] = 1;
  const VxJson& found = kit.FindSelectedSlot(0, 1);
  // The addresses are compared to show that the look-up returns the record in the table itself and
  // not a copy.
  EXPECT_EQ(&found, &kit.mTracks["MelodyA"]["fragments"]["MelodyA1"]);
  EXPECT_TRUE(kit.FindSelectedSlot(0, 2).empty());  // MelodyA2 is not selected
  // No track has the number 1, so the slot's matching number does not help.
  EXPECT_TRUE(kit.FindSelectedSlot(1, 1).empty());

  // "type" comes before "path" here because DeclareBase adds the kind before the paths.
  EXPECT_EQ(kit.CopyRoleFilters("Lead").dump(), R"({"type":[1],"path":["Synth\\Synth Lead\\*"]})");
  EXPECT_THROW(kit.CopyRoleFilters("Pad"), std::out_of_range);
  EXPECT_THROW(kit.CopyModelFilters("Pad"), std::out_of_range);
  EXPECT_THROW(kit.CopyTypeParameters("Pad"), std::out_of_range);
  // An unknown type gives the same empty text as a type without a base, so the result cannot tell
  // the two apart.
  EXPECT_EQ(kit.GetBaseType("Pad"), "");
  ResetLogSeams();
  // Each failed look-up reported its own site code.
  for (const char* code : {"84120695", "20668632", "29561873"}) {
    EXPECT_NE(console.find(code), std::string::npos) << code;
  }
}
