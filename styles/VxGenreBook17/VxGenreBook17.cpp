#include "VxGenreBook17.h"

#include "VxConstants.h"

// The rows that Disco and Nudisco record alike, one block per table (tracks with their slots, sections
// with their placements), in recording order.
namespace {

void DiscoTracksAndSlots(VxRuleKit& aRules) {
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

void DiscoSectionsAndPlacements(VxRuleKit& aRules) {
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

void DiscoArrangementLines(VxRuleKit& aRules) {
  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Pad | Pad | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Disco

VxBuildResult VxGenreBook17::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_DISCBT);
  DefineGenreStyleTempo({110, 112, 115, 120, 120, 125, 125, 125, 128, 130, 130, 132, 135});
  SetCacheBlueprintMode(210, 60);
  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)",
                               R"(Strings\Koto\Koto 28)",
                               R"(Strings\Piano\*)",
                               R"(Synth\Bass & Lead\*)",
                               R"(Synth\Charang\*)",
                               R"(Synth\Flute\*)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Calliope\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\*)",
                               R"(Synth\Wave\Square\*)",
                               R"(Wind\Calliope\*)",
                               R"(Wind\Organ\+)",
                               R"(Wind\Organ\Drawbar\*)",
                               R"(Wind\Organ\Hammond\*)",
                               R"(Wind\Organ\Percursive Organ\*)"});
  CompletePhase3("Pad");
  ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Pad", {R"(Strings\Slow Strings\*)",
                              R"(Strings\String Section\*)",
                              R"(Strings\Tremolo Strings\*)",
                              R"(Synth\Atmosphere\*)",
                              R"(Synth\Ethereal\Fantasia\*)",
                              R"(Synth\Ethereal\Goblin\Goblin 9)",
                              R"(Synth\Pad\*)",
                              R"(Synth\Soundtrack\*)",
                              R"(Synth\Synth Strings\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Guitar\Acoustic Bass\*)",
                               R"(Strings\Contrabass\*)",
                               R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Strings\Guitar\Electric\Fingered Bass\*)",
                               R"(Strings\Guitar\Electric\Fretless Bass\*)",
                               R"(Strings\Guitar\Electric\Picked Bass\*)",
                               R"(Strings\Guitar\Electric\Slap Bass\*)",
                               R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_DISCBT},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_DISCBT}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_DISCBT}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_DISCBT}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_DISCBT},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  DiscoTracksAndSlots(*this);
  DiscoSectionsAndPlacements(*this);
  DiscoArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Nudisco: Disco with genre 48, tempos 100-130, its own Lead, Pad and Bass paths, and models that also
// accept phrases without a genre.

VxBuildResult VxWhiteModeTheme::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_MER);
  DefineGenreStyleTempo({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  SetCacheBlueprintMode(210, 60);
  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
                               R"(Strings\Clavinet\Clavinet 28)",
                               R"(Strings\Dulcimer\Dulcimer 7)",
                               R"(Strings\Guitar\12 String\*)",
                               R"(Strings\Guitar\Electric\Clean\*)",
                               R"(Strings\Guitar\Electric\Feedback\*)",
                               R"(Strings\Guitar\Electric\Muted\*)",
                               R"(Strings\Guitar\Jazz\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Strings\Piano\*)",
                               R"(Synth\Bass & Lead\*)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\Saw Wave 11)",
                               R"(Synth\Chiffer Lead\Chiffer Lead 25)",
                               R"(Wind\Flute\Flute 10)",
                               R"(Wind\Organ\+)",
                               R"(Wind\Organ\Hammond\*)",
                               R"(Wind\Organ\Percursive Organ\*)",
                               R"(Wind\Saxophone\*)"});
  CompletePhase3("Pad");
  ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Pad", {R"(Strings\Cello\*)",
                              R"(Strings\Slow Strings\*)",
                              R"(Strings\String Section\*)",
                              R"(Strings\Tremolo Strings\*)",
                              R"(Strings\Violin\*)",
                              R"(Synth\Atmosphere\*)",
                              R"(Synth\Ethereal\Crystal\Crystal)",
                              R"(Synth\Ethereal\Fantasia\Fantasia 5)",
                              R"(Synth\Ethereal\Goblin\Goblin 9)",
                              R"(Synth\Pad\*)",
                              R"(Synth\Soundtrack\*)",
                              R"(Synth\Synth Strings\*)",
                              R"(Wind\Tuba\*)",
                              R"(Wind\Voice\Choir\*)",
                              R"(Wind\Voice\Solo Vox\*)",
                              R"(Synth\Synth Vox\*)",
                              R"(Wind\Whistle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                               R"(Strings\Guitar\Acoustic Bass\*)",
                               R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Strings\Guitar\Electric\Fretless Bass\*)",
                               R"(Strings\Guitar\Electric\Picked Bass\*)",
                               R"(Strings\Guitar\Electric\Slap Bass\*)",
                               R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_MER, VX_MUSICTYPE_RANDOM},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_MER, VX_MUSICTYPE_RANDOM},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_MER, VX_MUSICTYPE_RANDOM},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_MER, VX_MUSICTYPE_RANDOM}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_MER, VX_MUSICTYPE_RANDOM},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  DiscoTracksAndSlots(*this);
  DiscoSectionsAndPlacements(*this);
  DiscoArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}
