#include "VxGenreBook13.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Downtempo: tempos 68-105, no bass, a pad that fills the intro, melodies of long notes, percussion
// searching for note 38.

VxBuildResult VxGenreBook13::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_SERIES);
  DefineGenreStyleTempo({68, 70, 72, 74, 76, 76, 78, 78, 80, 80, 80, 82, 82, 84, 84, 85, 85, 85, 88, 88, 90, 90, 92,
                         94, 96, 100, 105});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Combinations\Strings & Horns)",
                               R"(Strings\Cello\*)",
                               R"(Strings\Piano\Electric\*)",
                               R"(Strings\Violin\*)",
                               R"(Synth\Charang\*)",
                               R"(Synth\Chiffer Lead\*)",
                               R"(Synth\Ethereal\Crystal\*)",
                               R"(Synth\Ethereal\Ice Rain\*)",
                               R"(Synth\Ethereal\Star Theme\*)",
                               R"(Synth\Flute\Space Flute)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Calliope\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\*)",
                               R"(Synth\Wave\Sine\*)",
                               R"(Synth\Wave\Triangle\*)",
                               R"(Wind\Bottle Blow\*)",
                               R"(Wind\Bottle Chiff\*)",
                               R"(Wind\Brass\Synth\*)",
                               R"(Wind\Calliope\*)",
                               R"(Wind\Ocarina\*)",
                               R"(Wind\Organ\Percursive Organ\Percussive Organ 7)",
                               R"(Wind\Voice\Solo Vox\*)",
                               R"(Wind\Voice\Space Voice\*)",
                               R"(Wind\Voice\Wah-Wah\Guitar Wah)"});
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
                              R"(Wind\Voice\Echo Drops\*)",
                              R"(Wind\Voice\Choir\*)",
                              R"(Synth\Synth Vox\*)",
                              R"(Wind\Voice\Voice Oohs\*)",
                              R"(Wind\Voice\Whistle\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16}, .genre = {VX_MUSICTYPE_SERIES},
                              .note_span = {3, 127}, .note_avg_len = {20, 200}});
  AddEventSequence("Pad", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_SERIES}, .note_density = {3, 8}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8, 16}, .genre = {VX_MUSICTYPE_SERIES},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {38, 38}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 90, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 70, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "Pad1", "Original", true);
  AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Pad1", "Original", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  RepeatSequence6("Bridge", "Pad1", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Pad");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1");
  AmplifyPlacement4(1, "Intro1 > IntroBuildup1");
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
  AmplifyPlacement4(6, "Outro1");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Chillout: tempos 88-122, the Downtempo tables with a shorter lead list, shorter melody notes and
// percussion searching for note 36.

VxBuildResult VxPointLineBlock::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_CHINA);
  DefineGenreStyleTempo({88, 90, 92, 94, 96, 98, 100, 100, 102, 102, 104, 104, 104, 106, 106, 108, 108, 110, 112, 114,
                         116, 118, 120, 122});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Combinations\Strings & Horns)",
                               R"(Strings\Cello\*)",
                               R"(Strings\Piano\Electric\*)",
                               R"(Strings\Violin\*)",
                               R"(Synth\Charang\*)",
                               R"(Synth\Chiffer Lead\*)",
                               R"(Synth\Ethereal\Crystal\*)",
                               R"(Synth\Ethereal\Ice Rain\*)",
                               R"(Synth\Ethereal\Star Theme\*)",
                               R"(Synth\Flute\Space Flute)",
                               R"(Synth\Synth Calliope\*)",
                               R"(Synth\Wave\Sine\*)",
                               R"(Wind\Bottle Blow\*)",
                               R"(Wind\Bottle Chiff\*)",
                               R"(Wind\Brass\Synth\*)",
                               R"(Wind\Calliope\*)",
                               R"(Wind\Ocarina\*)",
                               R"(Wind\Organ\Percursive Organ\Percussive Organ 7)",
                               R"(Wind\Voice\Solo Vox\*)",
                               R"(Wind\Voice\Space Voice\*)",
                               R"(Wind\Voice\Wah-Wah\Guitar Wah)"});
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
                              R"(Wind\Voice\Echo Drops\*)",
                              R"(Wind\Voice\Choir\*)",
                              R"(Synth\Synth Vox\*)",
                              R"(Wind\Voice\Voice Oohs\*)",
                              R"(Wind\Voice\Whistle\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16}, .genre = {VX_MUSICTYPE_CHINA},
                              .note_span = {3, 127}, .note_avg_len = {10, 40}});
  AddEventSequence("Pad", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_CHINA}, .note_density = {3, 8}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8, 16}, .genre = {VX_MUSICTYPE_CHINA},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 90, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 70, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "Pad1", "Original", true);
  AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Pad1", "Original", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  RepeatSequence6("Bridge", "Pad1", "Original", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Percussion1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Pad");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1");
  AmplifyPlacement4(1, "Intro1 > IntroBuildup1");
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
  AmplifyPlacement4(6, "Outro1");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Ambient: tempos 50-86, velocity bounds (170, 60), a nature effect track of any genre, percussion
// searching for note 41, one song-form option of two outros.

VxBuildResult VxReflectMethod::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_ALTROCK);
  DefineGenreStyleTempo({50, 52, 54, 56, 56, 58, 58, 60, 60, 62, 62, 64, 64, 64, 66, 66, 66, 68, 68, 70, 70, 72, 72,
                         74, 74, 76, 76, 78, 78, 80, 82, 84, 86});
  SetCacheBlueprintMode(170, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Combinations\Strings & Horns)",
                               R"(Strings\Cello\*)",
                               R"(Strings\Piano\Electric\*)",
                               R"(Strings\Violin\*)",
                               R"(Synth\Charang\*)",
                               R"(Synth\Chiffer Lead\*)",
                               R"(Synth\Ethereal\Crystal\*)",
                               R"(Synth\Ethereal\Ice Rain\*)",
                               R"(Synth\Ethereal\Star Theme\*)",
                               R"(Synth\Flute\Space Flute)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Calliope\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\*)",
                               R"(Synth\Wave\Sine\*)",
                               R"(Synth\Wave\Triangle\*)",
                               R"(Wind\Bottle Blow\*)",
                               R"(Wind\Bottle Chiff\*)",
                               R"(Wind\Brass\Synth\*)",
                               R"(Wind\Calliope\*)",
                               R"(Wind\Ocarina\*)",
                               R"(Wind\Organ\Percursive Organ\Percussive Organ 7)",
                               R"(Wind\Voice\Solo Vox\*)",
                               R"(Wind\Voice\Space Voice\*)",
                               R"(Wind\Voice\Wah-Wah\Guitar Wah)"});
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
                              R"(Synth\Synth Vox\*)",
                              R"(Wind\Voice\Echo Drops\*)",
                              R"(Wind\Voice\Choir\*)",
                              R"(Wind\Voice\Voice Oohs\*)",
                              R"(Wind\Voice\Whistle\*)"});
  CompletePhase3("NatureEffect");
  ReplayScene5("NatureEffect", VX_TYPE_TRIPLEEFFECT);
  RegenerateSequence4("NatureEffect", {R"(Effects\Nature\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16}, .genre = {VX_MUSICTYPE_ALTROCK},
                              .note_span = {3, 127}, .note_avg_len = {20, 200}});
  AddEventSequence("Pad", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_ALTROCK}, .note_density = {3, 8}});
  AddEventSequence("NatureFrag", {.measures = {2, 3, 4}, .note_avg_len = {30, 160}, .note_density = {10, 20}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8, 16}, .genre = {VX_MUSICTYPE_ALTROCK},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {41, 41}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 90, 0, 70, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddSingleChannel("Nature", "Nature", VX_EFFECT_TYPE_TRACK, 80, 0, 90, "NatureEffect");
  ModelTraceFollow("Nature1", "Nature", "NatureFrag", "Nature 1", {"Original"});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 70, 0, 100, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "Pad1", "Original", true);
  AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  RepeatSequence6("IntroBuildup1", "Nature1", "Original");
  RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  RepeatSequence6("Verse2", "Pad1", "Original", true);
  RepeatSequence6("Verse2", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  RepeatSequence6("Bridge", "Pad1", "Original", true);
  RepeatSequence6("Bridge", "Nature1", "Original");
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Percussion1", "Original");
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Percussion1", "Original");
  RepeatSequence6("Outro2", "Nature1", "Original");

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Pad");
  AddListingFilter1("Nature | X | X");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1");
  AmplifyPlacement4(1, "Intro1 > IntroBuildup1");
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
  AmplifyPlacement4(6, "Outro1 | Outro2");
  return {mAccurateLevel, mSyntheticWave};
}
