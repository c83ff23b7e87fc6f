#include "VxGenreBook11.h"

#include "VxConstants.h"

// Each style of the module records all its tables in full; the styles share only the frame of Build()
// (the base Build() first, then the builder calls in table order, the error pair last).

// ---------------------------------------------------------------------------------------------
// Folk: nine tempos 95-135, two melody tracks and a backing weighted 3 in 4, a backing intro, the
// option "IntroBuildup1" twice in the first song part.

VxBuildResult VxGenreBook11::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_IRISH);
  DefineGenreStyleTempo({95, 100, 105, 110, 115, 120, 125, 130, 135});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\Marimba\*)",
                               R"(Percussion\Pitched\Timpani\*)",
                               R"(Strings\Banjo\*)",
                               R"(Strings\Guitar\12 String\*)",
                               R"(Strings\Guitar\Acoustic Guitar\*)",
                               R"(Strings\Guitar\Electric\Clean\*)",
                               R"(Strings\Guitar\Electric\Muted\*)",
                               R"(Strings\Guitar\Funk\*)",
                               R"(Strings\Guitar\Hawaiian Guitar\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Strings\Koto\*)",
                               R"(Strings\Mandolin\*)",
                               R"(Strings\Shamisen\*)",
                               R"(Strings\Sitar\*)",
                               R"(Wind\Accordion\*)",
                               R"(Wind\Bagpipe\*)",
                               R"(Wind\Flute\Pan Flute\*)",
                               R"(Wind\Shakuhachi\*)",
                               R"(Wind\Shehnai\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Synth\Chiffer Lead\*)",
                                  R"(Synth\Synth Calliope\*)",
                                  R"(Wind\Bottle Blow\*)",
                                  R"(Wind\Bottle Chiff\*)",
                                  R"(Wind\Calliope\*)",
                                  R"(Wind\Recorder\*)",
                                  R"(Wind\Voice\Breath Noise\*)",
                                  R"(Wind\Voice\Choir\*)",
                                  R"(Wind\Voice\Voice Oohs\*)",
                                  R"(Wind\Whistle\*)"});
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_IRISH}, .note_span = {3, 127},
                              .note_avg_len = {2, 50}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_IRISH}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_IRISH}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_IRISH}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_IRISH}, .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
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
  RepeatSequence6("IntroBuildup1", "Backing1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Backing1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Backing1", "Original", true);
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
  RepeatSequence6("Bridge", "Backing1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Backing | Backing | Backing | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking");
  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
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
// Celtic: the tempos of Folk, models searching [8, 26], a backing of long notes weighted 2 in 3.

VxBuildResult VxJointStereoMod::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_BRKBT);
  DefineGenreStyleTempo({95, 100, 105, 110, 115, 120, 125, 130, 135});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Strings\Harp\*)",
                               R"(Strings\Mandolin\*)",
                               R"(Wind\Bagpipe\*)",
                               R"(Wind\Shehnai\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Strings\Violin\*)",
                                  R"(Synth\Synth Calliope\*)",
                                  R"(Wind\Calliope\*)",
                                  R"(Synth\Chiffer Lead\*)",
                                  R"(Wind\Flute\Pan Flute\*)",
                                  R"(Wind\Voice\Breath Noise\*)",
                                  R"(Wind\Voice\Choir\*)",
                                  R"(Wind\Voice\Voice Oohs\*)",
                                  R"(Wind\Whistle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                               R"(Strings\Guitar\Acoustic Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_BRKBT, VX_MUSICTYPE_IRISH},
                              .note_span = {3, 127}, .note_avg_len = {2, 60}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_BRKBT, VX_MUSICTYPE_IRISH},
                               .note_avg_len = {15, 80}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_BRKBT, VX_MUSICTYPE_IRISH},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_BRKBT, VX_MUSICTYPE_IRISH}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_BRKBT, VX_MUSICTYPE_IRISH},
                                  .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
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
  RepeatSequence6("IntroBuildup1", "Backing1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Backing1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Backing1", "Original", true);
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
  RepeatSequence6("Bridge", "Backing1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Backing | Backing | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking");
  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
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
// World: the tempos of Folk, no backing intro, a backing weighted 2 in 3.

VxBuildResult VxArchitectTracks::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_WORLD);
  DefineGenreStyleTempo({95, 100, 105, 110, 115, 120, 125, 130, 135});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\Marimba\*)",
                               R"(Percussion\Pitched\Timpani\*)",
                               R"(Strings\Banjo\*)",
                               R"(Strings\Guitar\12 String\*)",
                               R"(Strings\Guitar\Acoustic Guitar\*)",
                               R"(Strings\Guitar\Electric\Clean\*)",
                               R"(Strings\Guitar\Electric\Muted\*)",
                               R"(Strings\Guitar\Funk\*)",
                               R"(Strings\Guitar\Hawaiian Guitar\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Strings\Koto\*)",
                               R"(Strings\Mandolin\*)",
                               R"(Strings\Shamisen\*)",
                               R"(Strings\Sitar\*)",
                               R"(Wind\Accordion\*)",
                               R"(Wind\Bagpipe\*)",
                               R"(Wind\Flute\Pan Flute\*)",
                               R"(Wind\Shakuhachi\*)",
                               R"(Wind\Shehnai\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Synth\Chiffer Lead\*)",
                                  R"(Synth\Synth Calliope\*)",
                                  R"(Wind\Bottle Blow\*)",
                                  R"(Wind\Bottle Chiff\*)",
                                  R"(Wind\Calliope\*)",
                                  R"(Wind\Recorder\*)",
                                  R"(Wind\Voice\Breath Noise\*)",
                                  R"(Wind\Voice\Choir\*)",
                                  R"(Wind\Voice\Voice Oohs\*)",
                                  R"(Wind\Whistle\*)"});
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_WORLD}, .note_span = {3, 127},
                              .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_WORLD}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_WORLD}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_WORLD}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_WORLD}, .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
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
  RepeatSequence6("IntroBuildup1", "Backing1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Backing1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Backing1", "Original", true);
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
  RepeatSequence6("Bridge", "Backing1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Backing | Backing | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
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
