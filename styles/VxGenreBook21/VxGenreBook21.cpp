#include "VxGenreBook21.h"

#include "VxConstants.h"

// Metal and Heavy Metal record the same rule set and differ only in the genre id (the genre setting and
// the genre filter of the five phrase models): the blocks below are its rows, one block per table
// (tracks with their slots, sections with their placements), in recording order.
namespace {

void MetalRoles(VxRuleKit& aRules) {
  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Strings\Guitar\Electric\Distortion\*)",
                                      R"(Strings\Guitar\Electric\Feedback\*)",
                                      R"(Strings\Guitar\Electric\Overdriven\*)"});
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Bass", {R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Guitar\Electric\Bass\*)",
                                      R"(Strings\Guitar\Electric\Fingered Bass\*)",
                                      R"(Strings\Guitar\Electric\Fretless Bass\*)",
                                      R"(Strings\Guitar\Electric\Picked Bass\*)",
                                      R"(Strings\Guitar\Electric\Slap Bass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});
}

void MetalTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 83});
  aRules.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 83});
  aRules.ModelTraceFollow("MelodyA3", "MelodyA", "MelodySolo", "Melody A3", {"Original", "RandomOffset"}, {36, 83});
  aRules.AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 83});
  aRules.ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 83});
  aRules.AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  aRules.ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  aRules.ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

void MetalSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("Intro1", "BassIntro", "Original");
  aRules.AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  aRules.RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Bass1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse2", "MelodyA2", "Original", true);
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
  aRules.AppendVariationTips("Bridge", "Solo", VX_FVARIATION_OCTAVEUP);
  aRules.RepeatSequence6("Bridge", "MelodyA3", "Original", true);
  aRules.AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro1", "Bass2", "Original");
  aRules.RepeatSequence6("Outro1", "Percussion1", "Original");
  aRules.AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro2", "Percussion1", "Original");
}

void MetalArrangementLines(VxRuleKit& aRules) {
  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Metal

VxBuildResult VxGenreBook21::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_GARAGE);
  DefineGenreStyleTempo({100, 105, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 130, 135, 135, 140, 145,
                         150, 155});
  SetCacheBlueprintMode(210, 60);
  MetalRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {2, 4, 5, 7, 8, 12, 16}, .genre = {VX_MUSICTYPE_GARAGE},
                              .note_span = {4, 36}, .note_avg_len = {2, 40}});
  AddEventSequence("MelodySolo", {.measures = {2, 3, 4, 5, 7, 8, 12, 16}, .genre = {VX_MUSICTYPE_GARAGE},
                                  .note_span = {6, 36}, .note_avg_len = {2, 60}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_GARAGE}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 3, 4, 5}, .genre = {VX_MUSICTYPE_GARAGE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_GARAGE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  MetalTracksAndSlots(*this);
  MetalSectionsAndPlacements(*this);
  MetalArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Heavy Metal: Metal with genre 34.

VxBuildResult VxAurora51::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_HARDBEAT);
  DefineGenreStyleTempo({100, 105, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 130, 135, 135, 140, 145,
                         150, 155});
  SetCacheBlueprintMode(210, 60);
  MetalRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {2, 4, 5, 7, 8, 12, 16}, .genre = {VX_MUSICTYPE_HARDBEAT},
                              .note_span = {4, 36}, .note_avg_len = {2, 40}});
  AddEventSequence("MelodySolo", {.measures = {2, 3, 4, 5, 7, 8, 12, 16}, .genre = {VX_MUSICTYPE_HARDBEAT},
                                  .note_span = {6, 36}, .note_avg_len = {2, 60}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_HARDBEAT}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 3, 4, 5}, .genre = {VX_MUSICTYPE_HARDBEAT}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_HARDBEAT},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  MetalTracksAndSlots(*this);
  MetalSectionsAndPlacements(*this);
  MetalArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}
