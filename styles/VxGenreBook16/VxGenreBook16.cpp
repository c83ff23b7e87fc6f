#include "VxGenreBook16.h"

#include "VxConstants.h"

// The rows that Punk and Hardcore record alike, one block per table (tracks with their slots, sections
// with their placements), in recording order.
namespace {

void PunkRoles(VxRuleKit& aRules) {
  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Strings\Guitar\Electric\Distortion\*)",
                                      R"(Strings\Guitar\Electric\Feedback\*)",
                                      R"(Strings\Guitar\Electric\Overdriven\*)",
                                      R"(Strings\Guitar\Electric\Harmonics\*)"});
  aRules.CompletePhase3("Backing");
  aRules.ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Backing", {R"(Strings\Guitar\Electric\Muted\*)",
                                         R"(Strings\Guitar\Electric\Clean\*)",
                                         R"(Strings\Guitar\Funk\*)",
                                         R"(Strings\Guitar\Jazz\*)",
                                         R"(Strings\Guitar\Nylon\*)",
                                         R"(Strings\Guitar\Steel\*)"});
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

void PunkTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "VelocityRamp"}, {36, 95});
  aRules.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  aRules.AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  aRules.ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original"}, {36, 95});
  aRules.AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Backing");
  aRules.ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  aRules.ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  aRules.ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

void PunkSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("Intro1", "BassIntro", "Original");
  aRules.AppendVariationTips("IntroBacking", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroBacking", "BassIntro", "Original");
  aRules.RepeatSequence6("IntroBacking", "Backing1", "Original", true);
  aRules.AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AppendVariationTips("IntroRamp2", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp2", "MelodyA1", "VelocityRamp");
  aRules.RepeatSequence6("IntroRamp2", "BassIntro", "VelocityRamp");
  aRules.AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  aRules.RepeatSequence6("IntroBuildup1", "Backing1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Backing1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse1", "Bass1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  aRules.RepeatSequence6("Verse2", "Backing1", "Original", true);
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
  aRules.RepeatSequence6("Bridge", "MelodyB2", "Original", true);
  aRules.RepeatSequence6("Bridge", "Backing1", "Original", true);
  aRules.RepeatSequence6("Bridge", "Bass2", "Original", true);
  aRules.AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro1", "Bass2", "Original");
  aRules.RepeatSequence6("Outro1", "Percussion1", "Original");
  aRules.AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro2", "Percussion1", "Original");
}

void PunkArrangementLines(VxRuleKit& aRules) {
  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Backing | Backing | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");
}

void PunkSongFormOptions(VxRuleKit& aRules) {
  aRules.AmplifyPlacement4(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2");
  aRules.AmplifyPlacement4(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1");
  aRules.AmplifyPlacement4(1, "IntroBuildup1");
  aRules.AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  aRules.AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1");
  aRules.AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1 > Chorus2");
  aRules.AmplifyPlacement4(3, "Bridge");
  aRules.AmplifyPlacement4(3, "Verse1 > Bridge");
  aRules.AmplifyPlacement4(3, "Verse2 > Bridge");
  aRules.AmplifyPlacement4(4, "Verse1 > Chorus2");
  aRules.AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  aRules.AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1 > Chorus1");
  aRules.AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  aRules.AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2");
  aRules.AmplifyPlacement4(6, "Outro1 > Outro2");
  aRules.AmplifyPlacement4(6, "Outro1");
  aRules.AmplifyPlacement4(6, "Outro2");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Punk

VxBuildResult VxGenreBook16::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_TRANCE);
  DefineGenreStyleTempo({140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180});
  SetCacheBlueprintMode(210, 60);
  PunkRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_TRANCE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_TRANCE}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_TRANCE}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_TRANCE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_TRANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  PunkTracksAndSlots(*this);
  PunkSectionsAndPlacements(*this);
  PunkArrangementLines(*this);
  PunkSongFormOptions(*this);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Hardcore: Punk with genre 33.

VxBuildResult VxBlobTechAudio::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_FUNKY);
  DefineGenreStyleTempo({140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180});
  SetCacheBlueprintMode(210, 60);
  PunkRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_FUNKY},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_FUNKY}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_FUNKY}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_FUNKY}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_FUNKY},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  PunkTracksAndSlots(*this);
  PunkSectionsAndPlacements(*this);
  PunkArrangementLines(*this);
  PunkSongFormOptions(*this);
  return {mAccurateLevel, mSyntheticWave};
}
