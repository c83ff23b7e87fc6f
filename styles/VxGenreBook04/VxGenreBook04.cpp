#include "VxGenreBook04.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Experimental. "Wind\Accordion\*" stands twice in the lead paths, and "Wind\Basson\*" is spelt so:
// both are matching data and stay as they are.

VxBuildResult VxGenreBook04::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_EDM);
  DefineGenreStyleTempo({50, 55, 60, 65, 70, 75, 80, 80, 85, 85, 90, 90, 95, 95, 95, 100, 100, 100, 105, 105, 105,
                         110, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 135, 135, 140, 145, 150, 155,
                         160, 165, 170});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\*)",
                               R"(Strings\Banjo\*)",
                               R"(Strings\Clavinet\*)",
                               R"(Strings\Dulcimer\*)",
                               R"(Strings\Guitar\*)",
                               R"(Strings\Harp\*)",
                               R"(Strings\Harpsichord\*)",
                               R"(Strings\Koto\*)",
                               R"(Strings\Mandolin\*)",
                               R"(Strings\Piano\*)",
                               R"(Strings\Shamisen\*)",
                               R"(Strings\Sitar\*)",
                               R"(Synth\Bass & Lead\*)",
                               R"(Synth\Chiffer Lead\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\+)",
                               R"(Synth\Wave\Saw\*)",
                               R"(Synth\Wave\Square\*)",
                               R"(Wind\Accordion\*)",
                               R"(Wind\Bagpipe\*)",
                               R"(Wind\Basson\*)",
                               R"(Wind\Accordion\*)",
                               R"(Wind\Clarinet\*)",
                               R"(Wind\Harmonica\*)",
                               R"(Wind\Horn\*)",
                               R"(Wind\Organ\*)",
                               R"(Wind\Shakuhachi\*)",
                               R"(Wind\Shehnai\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Strings\Pizzicato\*)",
                                  R"(Synth\Charang\*)",
                                  R"(Synth\Soundtrack\*)",
                                  R"(Synth\Ethereal\*)",
                                  R"(Synth\Synth Brass\*)",
                                  R"(Synth\Synth Calliope\*)",
                                  R"(Synth\Synth Flute\*)",
                                  R"(Synth\Wave\Sine\*)",
                                  R"(Synth\Wave\Triangle\*)",
                                  R"(Wind\Bottle Blow\*)",
                                  R"(Wind\Bottle Chiff\*)",
                                  R"(Wind\Brass\*)",
                                  R"(Wind\Calliope\*)",
                                  R"(Wind\Flute\*)",
                                  R"(Wind\Oboe\*)",
                                  R"(Wind\Ocarina\*)",
                                  R"(Wind\Piccolo\*)",
                                  R"(Wind\Recorder\*)",
                                  R"(Wind\Saxophone\*)",
                                  R"(Wind\Trombone\*)",
                                  R"(Wind\Trumpet\*)",
                                  R"(Wind\Tuba\*)",
                                  R"(Wind\Voice\*)",
                                  R"(Wind\Whistle\*)"});
  CompletePhase3("StringSection");
  ReplayScene5("StringSection", VX_TYPE_STRAIGHT);
  RegenerateSequence4("StringSection", {R"(Synth\Atmosphere\*)",
                                        R"(Synth\Pad\*)",
                                        R"(Strings\Cello\*)",
                                        R"(Strings\Contrabass\*)",
                                        R"(Strings\Slow Strings\*)",
                                        R"(Strings\String Section\*)",
                                        R"(Strings\Tremolo Strings\*)",
                                        R"(Strings\Viola\*)",
                                        R"(Strings\Violin\*)",
                                        R"(Synth\Synth Strings\*)"});
  CompletePhase3("Effect");
  ReplayScene5("Effect", VX_TYPE_TRIPLEEFFECT);
  RegenerateSequence4("Effect", {R"(Effects\*)"});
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

  AddEventSequence("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                              .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                               .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM}, .note_avg_len = {10, 40}});
  AddEventSequence("StringSection", {.measures = {8, 16}, .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM},
                                     .note_avg_len = {20, 80}});
  AddEventSequence("Effect", {.measures = {1, 2, 3, 4}, .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM},
                              .note_avg_len = {30, 160}, .note_density = {10, 20}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {1, 2, 3, 4, 5, 6, 7, 8}, .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_EDM},
                                  .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset", "VelocityRamp"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 80, 0, 80, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("StringSection", "String Section", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "StringSection");
  ModelTraceFollow("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  ModelTraceFollow("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddSingleChannel("Effect", "Effect", VX_EFFECT_TYPE_TRACK, 80, 0, 90, "Effect");
  ModelTraceFollow("Effect1", "Effect", "Effect", "Effect 1", {"Original"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 75, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "Effect1", "Original", true);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp", true);
  AppendVariationTips("IntroLead", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroLead", "Lead1", "VelocityRamp", true);
  RepeatSequence6("IntroLead", "BassIntro", "VelocityRamp", true);
  AppendVariationTips("IntroLeadRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroLeadRamp", "Lead1", "VelocityRamp");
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
  AppendVariationTips("Chorus3", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus3", "Lead2", "Original", true);
  RepeatSequence6("Chorus3", "Backing2", "Original", true);
  RepeatSequence6("Chorus3", "StringSection2", "Original", true);
  RepeatSequence6("Chorus3", "Bass2", "Original", true);
  RepeatSequence6("Chorus3", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "Effect1", "Original");
  RepeatSequence6("Bridge", "Backing2", "RandomOffset", true);
  RepeatSequence6("Bridge", "StringSection1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Effect1", "Original");
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("Lead");
  AddListingFilter1("Backing | Backing | X");
  AddListingFilter1("StringSection | StringSection | X");
  AddListingFilter1("Effect | X | X");
  AddListingFilter1("Bass | Bass | Bass | Bass | X");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroLead | IntroLeadRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroLead | IntroLeadRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus3");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1 > Chorus2");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus3");
  AmplifyPlacement4(3, "Bridge");
  AmplifyPlacement4(3, "Verse1 > Bridge");
  AmplifyPlacement4(3, "Verse2 > Bridge");
  AmplifyPlacement4(4, "Verse1 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Chorus3");
  AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus3");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1 > Chorus2");
  AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Bridge > Chorus1 > Chorus1");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus3");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Electronic. The drums are two ordinary tracks, each with a role of its own drum sounds, both drawing
// single-pitch phrases from the one model "Percussion"; no track is grouped and no line is split.

VxBuildResult VxTestBenchUserMode::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_HOUSE);
  DefineGenreStyleTempo({80, 85, 90, 95, 100, 100, 105, 110, 115, 118, 120, 120, 125, 128, 128, 130, 135, 140, 145,
                         150});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Synth\Bass & Lead\*)",
                               R"(Synth\Flute\*)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Calliope\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\*)",
                               R"(Synth\Wave\Square\*)",
                               R"(Wind\Calliope\*)"});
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
                              R"(Synth\Synth Brass\*)",
                              R"(Synth\Synth Strings\*)",
                              R"(Synth\Synth Vox\*)",
                              R"(Synth\Wave\Sine\*)",
                              R"(Synth\Wave\Triangle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Guitar\Electric\Bass\*)",
                               R"(Synth\Synth Bass\*)"});
  CompletePhase3("PercussionA");
  ReplayScene5("PercussionA", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("PercussionA", {R"(Percussion\Unpitched\Electric Bass Drum\*)",
                                      R"(Percussion\Unpitched\Acoustic Bass Drum\*)",
                                      R"(Percussion\Unpitched\Bass Drum\*)",
                                      R"(Percussion\Unpitched\Acoustic Tom\*)",
                                      R"(Percussion\Unpitched\Low Floor Tom\*)",
                                      R"(Percussion\Unpitched\Low Timbale\*)",
                                      R"(Percussion\Unpitched\Low Tom\*)",
                                      R"(Percussion\Unpitched\Synth Drum\*)"});
  CompletePhase3("PercussionB");
  ReplayScene5("PercussionB", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("PercussionB", {R"(Percussion\Unpitched\Agogo\*)",
                                      R"(Percussion\Unpitched\Cabasa\*)",
                                      R"(Percussion\Unpitched\Claves\*)",
                                      R"(Percussion\Unpitched\Closed Hi-Hat\*)",
                                      R"(Percussion\Unpitched\Cowbell\*)",
                                      R"(Percussion\Unpitched\Drum Stick\*)",
                                      R"(Percussion\Unpitched\Filter Snap\*)",
                                      R"(Percussion\Unpitched\Hand Clap\*)",
                                      R"(Percussion\Unpitched\High Agogo\*)",
                                      R"(Percussion\Unpitched\High Bongo\*)",
                                      R"(Percussion\Unpitched\Kalimba\*)",
                                      R"(Percussion\Unpitched\Maracas\*)",
                                      R"(Percussion\Unpitched\Mute Triangle\*)",
                                      R"(Percussion\Unpitched\Open Triangle\*)",
                                      R"(Percussion\Unpitched\Pedal Hi-Hat\*)",
                                      R"(Percussion\Unpitched\Tambourine\*)"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_HOUSE},
                              .note_span = {3, 127}, .note_avg_len = {2, 40}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_HOUSE}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_HOUSE}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_HOUSE}});
  AddEventSequence("Percussion", {.measures = {1, 2, 3, 4, 7, 8},
                                  .genre = {VX_MUSICTYPE_RANDOM, VX_MUSICTYPE_HOUSE, VX_MUSICTYPE_FUSION,
                                            VX_MUSICTYPE_DUB, VX_MUSICTYPE_TRAP, VX_MUSICTYPE_HARDDANCE,
                                            VX_MUSICTYPE_WAVE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_span = {1, 1}, .note_range = {57, 63},
                                  .note_density = {10, 100}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 90, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyA3", "MelodyA", "Melody", "Melody A3", {"Original"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 90, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 70, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 90, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddSingleChannel("PercussionA", "Percussion A", VX_CHANNEL_PARAM_BANK, 90, 0, 100, "PercussionA");
  ModelTraceFollow("PercussionA1", "PercussionA", "Percussion", "Percussion", {"Original"});
  ModelTraceFollow("PercussionA2", "PercussionA", "Percussion", "Percussion", {"Original"});
  AddSingleChannel("PercussionB", "Percussion B", VX_CHANNEL_PARAM_BANK, 80, 0, 100, "PercussionB");
  ModelTraceFollow("PercussionB1", "PercussionB", "Percussion", "Percussion", {"Original"});
  ModelTraceFollow("PercussionB2", "PercussionB", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original", true);
  RepeatSequence6("Intro1", "PercussionA1", "Original", true);
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp", true);
  RepeatSequence6("IntroRamp", "PercussionB1", "Original", true);
  AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  RepeatSequence6("IntroBuildup1", "PercussionA1", "Original", true);
  RepeatSequence6("IntroBuildup1", "PercussionB1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass1", "Original", true);
  RepeatSequence6("Verse1", "PercussionA2", "Original", true);
  RepeatSequence6("Verse1", "PercussionB2", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Pad1", "Original", true);
  RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  RepeatSequence6("Verse2", "PercussionA2", "Original", true);
  RepeatSequence6("Verse2", "PercussionB2", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "PercussionA1", "Original", true);
  RepeatSequence6("Chorus1", "PercussionB1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "PercussionA1", "Original", true);
  RepeatSequence6("Chorus2", "PercussionB1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "MelodyA3", "Original", true);
  RepeatSequence6("Bridge", "Pad1", "Original", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  RepeatSequence6("Bridge", "PercussionB1", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "PercussionA2", "Original");
  RepeatSequence6("Outro1", "PercussionB2", "Original", true);
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "PercussionA1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Pad | Pad | X");
  AddListingFilter1("Bass");
  AddListingFilter1("PercussionA");
  AddListingFilter1("PercussionB");

  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Industrial. The effect model searches phrases of no genre (0) alone.

VxBuildResult VxTrackViewHolder::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_HHOP);
  DefineGenreStyleTempo({140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Strings\Guitar\Electric\Distortion\*)",
                               R"(Strings\Guitar\Electric\Feedback\*)",
                               R"(Strings\Guitar\Electric\Overdriven\*)",
                               R"(Strings\Guitar\Electric\Harmonics\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Strings\Guitar\Electric\Muted\*)",
                                  R"(Strings\Guitar\Electric\Clean\*)",
                                  R"(Strings\Guitar\Funk\*)",
                                  R"(Strings\Guitar\Jazz\*)",
                                  R"(Strings\Guitar\Nylon\*)",
                                  R"(Strings\Guitar\Steel\*)",
                                  R"(Synth\+)",
                                  R"(Synth\Bass & Lead\*)",
                                  R"(Synth\Charang\*)",
                                  R"(Synth\Synth Brass\*)"});
  CompletePhase3("Effect");
  ReplayScene5("Effect", VX_TYPE_TRIPLEEFFECT);
  RegenerateSequence4("Effect", {R"(Effects\Abstract\*)",
                                 R"(Effects\Music\Scratch\*)"});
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_HHOP},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_HHOP}, .note_density = {5, 11}});
  AddEventSequence("Effect", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_RANDOM},
                              .note_range = {55, 65}, .note_avg_len = {5, 40}, .note_density = {1, 10}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_HHOP}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_HHOP}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_HHOP},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "VelocityRamp"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 60, 0, 80, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Effect", "Effect", VX_EFFECT_TYPE_TRACK, 70, 0, 100, "Effect");
  ModelTraceFollow("Effect1", "Effect", "Effect", "Effect 1", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroBacking", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroBacking", "BassIntro", "Original", true);
  RepeatSequence6("IntroBacking", "Backing1", "Original", true);
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  AppendVariationTips("IntroRamp2", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp2", "MelodyA1", "VelocityRamp", true);
  RepeatSequence6("IntroRamp2", "BassIntro", "VelocityRamp", true);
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
  RepeatSequence6("Chorus1", "Effect1", "Original", true);
  RepeatSequence6("Chorus1", "Bass2", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "MelodyB2", "Original", true);
  RepeatSequence6("Bridge", "Backing1", "Original", true);
  RepeatSequence6("Bridge", "Effect1", "RandomOffset", true);
  RepeatSequence6("Bridge", "Bass2", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Bass2", "Original");
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Backing | Backing | X");
  AddListingFilter1("Effect | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2");
  AmplifyPlacement4(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1 > Chorus2");
  AmplifyPlacement4(3, "Bridge");
  AmplifyPlacement4(3, "Verse1 > Bridge");
  AmplifyPlacement4(3, "Verse2 > Bridge");
  AmplifyPlacement4(4, "Verse1 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Noise

VxBuildResult VxBlueModeTheme::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_NOISY);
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_NOISY, VX_MUSICTYPE_RANDOM},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_NOISY, VX_MUSICTYPE_RANDOM},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_NOISY, VX_MUSICTYPE_RANDOM},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_NOISY, VX_MUSICTYPE_RANDOM}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_NOISY, VX_MUSICTYPE_RANDOM},
                                  .cMarker = {VX_SOUND_HIHAT}});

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

  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}
