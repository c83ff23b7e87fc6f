#include "VxGenreBook20.h"

#include "VxConstants.h"

// Rock and Alternative Rock record the same rule set and differ only in the genre id (the genre setting
// and the genre filter of the five phrase models): the blocks below are its rows, one block per table
// (tracks with their slots, sections with their placements), in recording order.
namespace {

void RockRoles(VxRuleKit& aRules) {
  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Strings\Guitar\12 String\*)",
                                      R"(Strings\Guitar\Electric\Clean\*)",
                                      R"(Strings\Guitar\Electric\Distortion\*)",
                                      R"(Strings\Guitar\Electric\Feedback\*)",
                                      R"(Strings\Guitar\Electric\Muted\*)",
                                      R"(Strings\Guitar\Electric\Overdriven\*)",
                                      R"(Strings\Guitar\Funk\*)",
                                      R"(Strings\Guitar\Jazz\*)",
                                      R"(Strings\Guitar\Nylon\*)",
                                      R"(Strings\Guitar\Steel\*)",
                                      R"(Strings\Piano\*)",
                                      R"(Wind\Organ\+)",
                                      R"(Wind\Organ\Hammond\*)",
                                      R"(Wind\Organ\Percursive Organ\*)"});
  aRules.CompletePhase3("Pad");
  aRules.ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Pad", {R"(Strings\Guitar\Electric\Harmonics\*)",
                                     R"(Strings\Slow Strings\*)",
                                     R"(Strings\String Section\*)",
                                     R"(Strings\Tremolo Strings\*)",
                                     R"(Synth\Atmosphere\*)",
                                     R"(Synth\Pad\*)",
                                     R"(Synth\Synth Strings\*)"});
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Bass", {R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Contrabass\*)",
                                      R"(Strings\Guitar\Electric\Bass\*)",
                                      R"(Strings\Guitar\Electric\Fingered Bass\*)",
                                      R"(Strings\Guitar\Electric\Fretless Bass\*)",
                                      R"(Strings\Guitar\Electric\Picked Bass\*)",
                                      R"(Strings\Guitar\Electric\Slap Bass\*)",
                                      R"(Synth\Synth Bass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});
}

void RockTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Pad");
  aRules.ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  aRules.ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  aRules.ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

void RockSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("Intro1", "BassIntro", "Original");
  aRules.AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  aRules.RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse1", "Bass1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  aRules.RepeatSequence6("Verse2", "Pad1", "Original", true);
  aRules.RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  aRules.RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.RepeatSequence6("Bridge", "Pad1", "Original", true);
  aRules.RepeatSequence6("Bridge", "Bass2", "Original", true);
  aRules.AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro1", "Bass2", "Original");
  aRules.RepeatSequence6("Outro1", "Percussion1", "Original");
  aRules.AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro2", "Percussion1", "Original");
}

void RockArrangementLines(VxRuleKit& aRules) {
  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Pad | Pad | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rock

VxBuildResult VxGenreBook20::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_REGG);
  DefineGenreStyleTempo({110, 114, 115, 115, 118, 120, 120, 120, 122, 125, 125, 125, 130, 130, 135, 140});
  SetCacheBlueprintMode(210, 60);
  RockRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_REGG},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_REGG}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_REGG}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_REGG}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_REGG},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  RockTracksAndSlots(*this);
  RockSectionsAndPlacements(*this);
  RockArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Alternative Rock: Rock with genre 1.

VxBuildResult VxSpectrumShine::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_WORSHIP);
  DefineGenreStyleTempo({110, 114, 115, 115, 118, 120, 120, 120, 122, 125, 125, 125, 130, 130, 135, 140});
  SetCacheBlueprintMode(210, 60);
  RockRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_WORSHIP},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_WORSHIP}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_WORSHIP}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_WORSHIP}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_WORSHIP},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  RockTracksAndSlots(*this);
  RockSectionsAndPlacements(*this);
  RockArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}
