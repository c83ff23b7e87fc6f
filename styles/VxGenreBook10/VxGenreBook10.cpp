#include "VxGenreBook10.h"

#include "VxConstants.h"

// Each style of the module records all its tables in full; the styles share only the frame of Build()
// (the base Build() first, then the builder calls in table order, the error pair last).

// ---------------------------------------------------------------------------------------------
// Reggae: tempos 80-115, brass backing of short dense notes, an optional string section, percussion
// without a note filter.

VxBuildResult VxGenreBook10::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_PSY);
  DefineGenreStyleTempo({80, 85, 90, 90, 92, 95, 95, 97, 100, 100, 102, 105, 105, 105, 107, 110, 110, 112, 115});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)",
                               R"(Strings\Guitar\Electric\Clean\*)",
                               R"(Strings\Guitar\Electric\Muted\*)",
                               R"(Strings\Guitar\Jazz\*)",
                               R"(Wind\Organ\+)",
                               R"(Wind\Organ\Percursive Organ\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Synth\Synth Brass\*)",
                                  R"(Wind\Brass\*)",
                                  R"(Wind\Saxophone\*)",
                                  R"(Wind\Trombone\*)",
                                  R"(Wind\Trumpet\*)"});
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
                               R"(Strings\Guitar\Electric\Slap Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_PSY}, .note_span = {3, 127},
                              .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_PSY}, .note_avg_len = {1, 6},
                               .note_density = {30, 50}});
  AddEventSequence("StringSection", {.measures = {8}, .genre = {VX_MUSICTYPE_PSY}, .note_avg_len = {10, 40}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_PSY}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_PSY},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_PSY}, .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Backing");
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
  AddListingFilter1("StringSection | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Reggaeton: tempos 95-105, four tracks (no string section), models searching [56, 55] except the
// percussion [56].

VxBuildResult VxTechnoTranceStyleRules::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_ORCHESTRA);
  DefineGenreStyleTempo({95, 97, 98, 98, 100, 100, 100, 102, 102, 105});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Strings\Guitar\Jazz\*)",
                               R"(Wind\Organ\+)",
                               R"(Synth\Synth Brass\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Wind\Brass\*)",
                                  R"(Wind\Saxophone\*)",
                                  R"(Wind\Trombone\*)",
                                  R"(Wind\Trumpet\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                               R"(Strings\Guitar\Acoustic Bass\*)",
                               R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Strings\Guitar\Electric\Fretless Bass\*)",
                               R"(Strings\Guitar\Electric\Picked Bass\*)",
                               R"(Strings\Guitar\Electric\Slap Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_ORCHESTRA, VX_MUSICTYPE_PSY},
                              .note_avg_len = {1, 6}, .note_density = {30, 50}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_ORCHESTRA, VX_MUSICTYPE_PSY},
                               .note_avg_len = {1, 6}, .note_density = {30, 50}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_ORCHESTRA, VX_MUSICTYPE_PSY},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_ORCHESTRA, VX_MUSICTYPE_PSY},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_ORCHESTRA},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "Backing2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "Backing2", "RandomOffset", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("Lead");
  AddListingFilter1("Backing");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Dancehall: tempos 90-115, a third intro of backing and bass, an optional string section.

VxBuildResult VxFusedFilterExtra::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_CONTRY);
  DefineGenreStyleTempo({90, 92, 95, 97, 100, 100, 102, 102, 105, 105, 107, 110, 110, 112, 115});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)",
                               R"(Strings\Guitar\Electric\Clean\*)",
                               R"(Strings\Guitar\Electric\Muted\*)",
                               R"(Strings\Guitar\Jazz\*)",
                               R"(Wind\Organ\+)",
                               R"(Wind\Organ\Percursive Organ\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Strings\Cello\*)",
                                  R"(Strings\Violin\*)",
                                  R"(Synth\Synth Brass\*)",
                                  R"(Wind\Brass\*)",
                                  R"(Wind\Saxophone\*)",
                                  R"(Wind\Trombone\*)",
                                  R"(Wind\Trumpet\*)"});
  CompletePhase3("StringSection");
  ReplayScene5("StringSection", VX_TYPE_STRAIGHT);
  RegenerateSequence4("StringSection", {R"(Strings\Slow Strings\*)",
                                        R"(Strings\String Section\*)",
                                        R"(Strings\Tremolo Strings\*)",
                                        R"(Synth\Ethereal\Crystal\*)",
                                        R"(Synth\Synth Strings\*)",
                                        R"(Synth\Synth Vox\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                               R"(Strings\Guitar\Acoustic Bass\*)",
                               R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Strings\Guitar\Electric\Fretless Bass\*)",
                               R"(Strings\Guitar\Electric\Picked Bass\*)",
                               R"(Strings\Guitar\Electric\Slap Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_CONTRY}, .note_span = {3, 127},
                              .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_CONTRY}, .note_avg_len = {1, 6},
                               .note_density = {30, 50}});
  AddEventSequence("StringSection", {.measures = {8}, .genre = {VX_MUSICTYPE_CONTRY}, .note_avg_len = {10, 40}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_CONTRY}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_CONTRY},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_CONTRY}, .cMarker = {VX_SOUND_HIHAT},
                                  .note_includes = {36, 36}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Backing");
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
  AppendVariationTips("IntroBacking", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroBacking", "Backing1", "Original", true);
  RepeatSequence6("IntroBacking", "BassIntro", "Original", true);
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
  AddListingFilter1("StringSection | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking");
  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking > IntroBuildup1");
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
