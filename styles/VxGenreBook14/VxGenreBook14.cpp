#include "VxGenreBook14.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Drum & Bass: tempos 155-180, models searching [19, 41], a bass intro model by note length, three
// verses and two bridges.

VxBuildResult VxGenreBook14::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_DRUMBASS);
  DefineGenreStyleTempo({155, 160, 165, 165, 170, 170, 175, 180});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)",
                               R"(Synth\Bass & Lead\*)",
                               R"(Synth\Charang\*)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Calliope\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\*)",
                               R"(Synth\Wave\Square\*)",
                               R"(Wind\Calliope\*)",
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
                              R"(Synth\Synth Strings\*)",
                              R"(Synth\Wave\Sine\*)",
                              R"(Synth\Wave\Triangle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                               R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_DRUMBASS, VX_MUSICTYPE_OLDHOUSE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_DRUMBASS, VX_MUSICTYPE_OLDHOUSE},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_DRUMBASS, VX_MUSICTYPE_OLDHOUSE},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_DRUMBASS, VX_MUSICTYPE_OLDHOUSE},
                                 .note_avg_len = {2, 40}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_DRUMBASS, VX_MUSICTYPE_OLDHOUSE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB3", "MelodyB", "Melody", "Melody B3", {"Original"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  ModelTraceFollow("Pad2", "Pad", "Pad", "Pad 2", {"Original"});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Pad1", "Original", true);
  RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Verse3", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse3", "MelodyB3", "Original", true);
  RepeatSequence6("Verse3", "Pad2", "Original", true);
  RepeatSequence6("Verse3", "Bass2", "Original", true);
  RepeatSequence6("Verse3", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyA1", "Original", true);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge1", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge1", "MelodyB2", "RandomOffset", true);
  RepeatSequence6("Bridge1", "Pad1", "Original", true);
  RepeatSequence6("Bridge1", "Bass2", "Original", true);
  AppendVariationTips("Bridge2", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge2", "MelodyB3", "Original", true);
  RepeatSequence6("Bridge2", "Pad1", "Original", true);
  RepeatSequence6("Bridge2", "Bass1", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Pad | Pad | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1 > Chorus1 > Verse3");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Verse3 > Chorus1 > Chorus1");
  AmplifyPlacement4(3, "Bridge1");
  AmplifyPlacement4(3, "Verse1 > Bridge1");
  AmplifyPlacement4(3, "Verse2 > Bridge1");
  AmplifyPlacement4(3, "Verse3 > Bridge1");
  AmplifyPlacement4(4, "Verse1 > Chorus1 > Chorus2");
  AmplifyPlacement4(4, "Verse2 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(4, "Verse2 > Verse3 > Chorus1");
  AmplifyPlacement4(5, "Bridge2 > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Bridge2 > Verse2 > Verse3 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Jungle: the Drum & Bass tables with its own genre first, a longer lead and bass list and its own
// first options of song parts 2 and 4.

VxBuildResult VxTestModeHandler::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_OLDHOUSE);
  DefineGenreStyleTempo({155, 160, 165, 165, 170, 170, 175, 180});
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
                              R"(Synth\Synth Strings\*)",
                              R"(Synth\Wave\Sine\*)",
                              R"(Synth\Wave\Triangle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_OLDHOUSE, VX_MUSICTYPE_DRUMBASS},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_OLDHOUSE, VX_MUSICTYPE_DRUMBASS},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_OLDHOUSE, VX_MUSICTYPE_DRUMBASS},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_OLDHOUSE, VX_MUSICTYPE_DRUMBASS},
                                 .note_avg_len = {2, 40}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_OLDHOUSE, VX_MUSICTYPE_DRUMBASS},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB3", "MelodyB", "Melody", "Melody B3", {"Original"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  ModelTraceFollow("Pad2", "Pad", "Pad", "Pad 2", {"Original"});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Pad1", "Original", true);
  RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Verse3", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse3", "MelodyB3", "Original", true);
  RepeatSequence6("Verse3", "Pad2", "Original", true);
  RepeatSequence6("Verse3", "Bass2", "Original", true);
  RepeatSequence6("Verse3", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyA1", "Original", true);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge1", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge1", "MelodyB2", "RandomOffset", true);
  RepeatSequence6("Bridge1", "Pad1", "Original", true);
  RepeatSequence6("Bridge1", "Bass2", "Original", true);
  AppendVariationTips("Bridge2", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge2", "MelodyB3", "Original", true);
  RepeatSequence6("Bridge2", "Pad1", "Original", true);
  RepeatSequence6("Bridge2", "Bass1", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Pad | Pad | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Verse3 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Verse3 > Chorus1 > Chorus1");
  AmplifyPlacement4(3, "Bridge1");
  AmplifyPlacement4(3, "Verse1 > Bridge1");
  AmplifyPlacement4(3, "Verse2 > Bridge1");
  AmplifyPlacement4(3, "Verse3 > Bridge1");
  AmplifyPlacement4(4, "Verse1 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(4, "Verse2 > Verse3 > Chorus1");
  AmplifyPlacement4(5, "Bridge2 > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Bridge2 > Verse2 > Verse3 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}
