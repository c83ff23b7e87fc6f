#include "VxGenreBook09.h"

#include "VxConstants.h"

// Each style of the module records all its tables in full; the styles share only the frame of Build()
// (the base Build() first, then the builder calls in table order, the error pair last).

// ---------------------------------------------------------------------------------------------
// Garage: tempos 128-135, models searching [30, 6], four intros (plain and ramped bass, pad, melody)
// and a four-option first song part.

VxBuildResult VxGenreBook09::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_BASS);
  DefineGenreStyleTempo({128, 130, 130, 132, 135});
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
  RegenerateSequence4("Pad", {R"(Synth\Atmosphere\*)",
                              R"(Synth\Ethereal\Fantasia\*)",
                              R"(Synth\Ethereal\Goblin\Goblin 9)",
                              R"(Synth\Pad\*)",
                              R"(Synth\Soundtrack\*)",
                              R"(Synth\Synth Strings\*)",
                              R"(Synth\Wave\Saw\*)",
                              R"(Synth\Wave\Square\*)",
                              R"(Synth\Wave\Sine\*)",
                              R"(Synth\Wave\Triangle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_BASS, VX_MUSICTYPE_REDBL},
                              .note_span = {3, 127}, .note_avg_len = {2, 30}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_BASS, VX_MUSICTYPE_REDBL},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_BASS, VX_MUSICTYPE_REDBL},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_BASS, VX_MUSICTYPE_REDBL}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_BASS, VX_MUSICTYPE_REDBL},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroPad", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroPad", "Pad1", "Original", true);
  RepeatSequence6("IntroPad", "BassIntro", "Original", true);
  AppendVariationTips("IntroMelody", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroMelody", "MelodyA1", "Original", true);
  RepeatSequence6("IntroMelody", "BassIntro", "Original", true);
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
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  RepeatSequence6("Bridge", "Pad1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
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

  AmplifyPlacement4(1, "Intro1 | IntroMelody");
  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroPad > IntroBuildup1");
  AmplifyPlacement4(1, "IntroPad | IntroMelody > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(3, "Bridge");
  AmplifyPlacement4(3, "Verse1 > Bridge");
  AmplifyPlacement4(3, "Verse2 > Bridge");
  AmplifyPlacement4(4, "Verse1 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Dubstep: tempos 130-150, lead and backing tracks with long-note models of 3 to 16 measures, two
// unranged pad slots, a bass model without genre, percussion searching [21, 28].

VxBuildResult VxStabilityAreaNuc::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_TV);
  DefineGenreStyleTempo({130, 132, 135, 135, 140, 140, 140, 142, 142, 145, 145, 148, 150});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Synth\Poly Synth\*)",
                               R"(Synth\Soundtrack\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Synth Vox\*)",
                               R"(Synth\Wave\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Synth\Poly Synth\*)",
                                  R"(Synth\Soundtrack\*)",
                                  R"(Synth\Synth Brass\*)",
                                  R"(Synth\Synth Lead\*)",
                                  R"(Synth\Synth Vox\*)",
                                  R"(Synth\Wave\*)"});
  CompletePhase3("Pad");
  ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Pad", {R"(Synth\Pad\*)",
                              R"(Synth\Synth Strings\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {3, 4, 5, 6, 7, 8, 9, 10, 16}, .genre = {VX_MUSICTYPE_TV},
                              .note_span = {2, 60}, .note_avg_len = {20, 140}});
  AddEventSequence("Backing", {.measures = {3, 4, 5, 6, 7, 8, 9, 10, 16}, .genre = {VX_MUSICTYPE_TV},
                               .note_span = {2, 60}, .note_avg_len = {20, 140}});
  AddEventSequence("Pad", {.measures = {8, 16}, .genre = {VX_MUSICTYPE_TV}, .note_avg_len = {10, 40}});
  AddEventSequence("Bass", {.measures = {2, 4, 8}, .note_avg_len = {18, 42}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_TV},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_TV, VX_MUSICTYPE_EXPERIMENT},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 70, 0, 90, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original"});
  ModelTraceFollow("Pad2", "Pad", "Pad", "Pad 2", {"Original"});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 90, 0, 100, "Bass");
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
  RepeatSequence6("Verse1", "Lead1", "Original", true);
  RepeatSequence6("Verse1", "Backing1", "Original", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "Lead2", "Original", true);
  RepeatSequence6("Verse2", "Backing2", "Original", true);
  RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "Backing1", "Original", true);
  RepeatSequence6("Chorus1", "Pad1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "Backing2", "Original", true);
  RepeatSequence6("Chorus2", "Pad2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "Backing2", "RandomOffset", true);
  RepeatSequence6("Bridge", "Pad1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("Lead");
  AddListingFilter1("Backing");
  AddListingFilter1("Pad");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Future Bass: tempos 130-150, a backing model of arpeggios of any genre, a bass model of any genre
// with a narrow note length, a string section, percussion searching [28, 21].

VxBuildResult VxNeonLightFilter::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_EXPERIMENT);
  DefineGenreStyleTempo({130, 132, 135, 135, 140, 140, 140, 142, 142, 145, 145, 148, 150});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)",
                               R"(Strings\Banjo\*)",
                               R"(Strings\Guitar\12 String\*)",
                               R"(Strings\Guitar\Electric\Clean\*)",
                               R"(Strings\Guitar\Electric\Muted\*)",
                               R"(Strings\Guitar\Jazz\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Strings\Piano\*)",
                               R"(Synth\Bass & Lead\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Wind\Flute\Flute 10)",
                               R"(Wind\Organ\+)",
                               R"(Wind\Organ\Hammond\*)",
                               R"(Wind\Organ\Percursive Organ\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Synth\Wave\*)"});
  CompletePhase3("StringSection");
  ReplayScene5("StringSection", VX_TYPE_STRAIGHT);
  RegenerateSequence4("StringSection", {R"(Strings\Cello\*)",
                                        R"(Strings\Slow Strings\*)",
                                        R"(Strings\String Section\*)",
                                        R"(Strings\Tremolo Strings\*)",
                                        R"(Strings\Violin\*)",
                                        R"(Synth\Synth Strings\*)"});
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_EXPERIMENT}, .note_span = {3, 127},
                              .note_avg_len = {10, 60}});
  AddEventSequence("Backing", {.measures = {8}, .cMarker = {VX_SOUND_PIPE}});
  AddEventSequence("StringSection", {.measures = {8}, .genre = {VX_MUSICTYPE_EXPERIMENT}, .note_avg_len = {10, 40}});
  AddEventSequence("Bass", {.measures = {2, 4, 8}, .note_avg_len = {38, 42}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_EXPERIMENT},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_EXPERIMENT, VX_MUSICTYPE_TV},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 70, 0, 90, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("StringSection", "String Section", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "StringSection");
  ModelTraceFollow("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  ModelTraceFollow("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 90, 0, 100, "Bass");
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
  RepeatSequence6("IntroBuildup1", "StringSection1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "Lead1", "Original", true);
  RepeatSequence6("Verse1", "Backing1", "Original", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "Lead2", "Original", true);
  RepeatSequence6("Verse2", "Backing2", "Original", true);
  RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "Backing1", "Original", true);
  RepeatSequence6("Chorus1", "StringSection1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "Backing2", "Original", true);
  RepeatSequence6("Chorus2", "StringSection2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "Backing2", "RandomOffset", true);
  RepeatSequence6("Bridge", "StringSection1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("Lead");
  AddListingFilter1("Backing");
  AddListingFilter1("StringSection");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}
