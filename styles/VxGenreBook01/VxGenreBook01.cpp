#include "VxGenreBook01.h"

#include "VxConstants.h"

// The House tables that other styles of the group take unchanged. Each block is the rows of one table
// (tracks with their slots, sections with their placements) in recording order.
namespace {

void HouseRoles(VxRuleKit& aRules) {
  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)",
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
  aRules.CompletePhase3("Pad");
  aRules.ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Pad", {R"(Strings\Slow Strings\*)",
                                     R"(Strings\String Section\*)",
                                     R"(Strings\Tremolo Strings\*)",
                                     R"(Synth\Atmosphere\*)",
                                     R"(Synth\Ethereal\Fantasia\*)",
                                     R"(Synth\Ethereal\Goblin\Goblin 9)",
                                     R"(Synth\Pad\*)",
                                     R"(Synth\Soundtrack\*)",
                                     R"(Synth\Synth Strings\*)"});
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Bass", {R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Contrabass\*)",
                                      R"(Strings\Guitar\Electric\Bass\*)",
                                      R"(Synth\Synth Bass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});
}

void HouseTracksAndSlots(VxRuleKit& aRules) {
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

void HouseSectionsAndPlacements(VxRuleKit& aRules) {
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

void HouseArrangementLines(VxRuleKit& aRules) {
  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Pad | Pad | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// House

VxBuildResult VxGenreBook01::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_HARDDANCE);
  DefineGenreStyleTempo({126, 128, 128, 128, 130, 130, 132});
  SetCacheBlueprintMode(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_HARDDANCE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_HARDDANCE}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_HARDDANCE}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_HARDDANCE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_HARDDANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  HouseTracksAndSlots(*this);
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Electro House: House with genre 23; every model searches [23, 36].

VxBuildResult VxCraftSequence::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_ELECTRONIC);
  DefineGenreStyleTempo({126, 128, 128, 128, 130, 130, 132});
  SetCacheBlueprintMode(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_ELECTRONIC, VX_MUSICTYPE_HARDDANCE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_ELECTRONIC, VX_MUSICTYPE_HARDDANCE},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_ELECTRONIC, VX_MUSICTYPE_HARDDANCE},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_ELECTRONIC, VX_MUSICTYPE_HARDDANCE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_ELECTRONIC, VX_MUSICTYPE_HARDDANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  HouseTracksAndSlots(*this);
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Deep House: tempos 110-125, models [17, 36] with a longer melody note length, the section
// "IntroMelody" and its option, the second options of groups 2 and 5 ending on their chorus twice.

VxBuildResult VxReactorCorePower::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_DEEP);
  DefineGenreStyleTempo({110, 112, 115, 118, 118, 120, 120, 122, 125});
  SetCacheBlueprintMode(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_DEEP, VX_MUSICTYPE_HARDDANCE},
                              .note_span = {3, 127}, .note_avg_len = {10, 30}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_DEEP, VX_MUSICTYPE_HARDDANCE},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_DEEP, VX_MUSICTYPE_HARDDANCE},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_DEEP, VX_MUSICTYPE_HARDDANCE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_DEEP, VX_MUSICTYPE_HARDDANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  HouseTracksAndSlots(*this);

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroMelody", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroMelody", "MelodyA1", "Original", true);
  RepeatSequence6("IntroMelody", "BassIntro", "VelocityRamp", true);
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

  HouseArrangementLines(*this);

  AmplifyPlacement4(1, "Intro1 | IntroRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroMelody > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AmplifyPlacement4(3, "Bridge");
  AmplifyPlacement4(3, "Verse1 > Bridge");
  AmplifyPlacement4(3, "Verse2 > Bridge");
  AmplifyPlacement4(4, "Verse1 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1");
  AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Progressive House: House with genre 51; every model searches [51, 36].

VxBuildResult VxProgressiveComposer::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_POPPY);
  DefineGenreStyleTempo({126, 128, 128, 128, 130, 130, 132});
  SetCacheBlueprintMode(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_POPPY, VX_MUSICTYPE_HARDDANCE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_POPPY, VX_MUSICTYPE_HARDDANCE},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_POPPY, VX_MUSICTYPE_HARDDANCE},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_POPPY, VX_MUSICTYPE_HARDDANCE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_POPPY, VX_MUSICTYPE_HARDDANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});
  HouseTracksAndSlots(*this);
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Tech House: tempos 120-160, own role paths, the optional background effect (role, model, track,
// slot, line "Effect"), models [64, 65, 36], a louder pad, the first chorus split in "Chorus1a" and
// "Chorus1b", the bridge labelled "Breakdown".

VxBuildResult VxRoundRoomSimul::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_SYNTHROCK);
  DefineGenreStyleTempo({120, 122, 125, 125, 128, 128, 128, 130, 130, 135, 135, 135, 140, 140, 140, 145, 145, 150,
                         150, 155, 160});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)",
                               R"(Strings\Koto\Koto 28)",
                               R"(Synth\Bass & Lead\*)",
                               R"(Synth\+)",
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
  CompletePhase3("Effect");
  ReplayScene5("Effect", VX_TYPE_TRIPLEEFFECT);
  RegenerateSequence4("Effect", {R"(Effects\Abstract\*)",
                                 R"(Effects\Laser Gun\*)",
                                 R"(Effects\Music\Scratch\*)"});
  CompletePhase3("Pad");
  ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Pad", {R"(Strings\Slow Strings\*)",
                              R"(Strings\String Section\*)",
                              R"(Strings\Tremolo Strings\*)",
                              R"(Synth\Atmosphere\*)",
                              R"(Synth\Ethereal\Fantasia\*)",
                              R"(Synth\Ethereal\Goblin\Goblin 9)",
                              R"(Synth\Flute\*)",
                              R"(Synth\Pad\*)",
                              R"(Synth\Soundtrack\*)",
                              R"(Synth\Synth Strings\*)",
                              R"(Synth\Wave\Sine\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16},
                              .genre = {VX_MUSICTYPE_SYNTHROCK, VX_MUSICTYPE_WAVE, VX_MUSICTYPE_HARDDANCE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Effect", {.measures = {4, 5, 6, 7, 8},
                              .genre = {VX_MUSICTYPE_SYNTHROCK, VX_MUSICTYPE_WAVE, VX_MUSICTYPE_HARDDANCE},
                              .note_avg_len = {60, 200}, .note_density = {1, 5}});
  AddEventSequence("Pad", {.measures = {8},
                           .genre = {VX_MUSICTYPE_SYNTHROCK, VX_MUSICTYPE_WAVE, VX_MUSICTYPE_HARDDANCE},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8},
                            .genre = {VX_MUSICTYPE_SYNTHROCK, VX_MUSICTYPE_WAVE, VX_MUSICTYPE_HARDDANCE},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8},
                                 .genre = {VX_MUSICTYPE_SYNTHROCK, VX_MUSICTYPE_WAVE, VX_MUSICTYPE_HARDDANCE},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8},
                                  .genre = {VX_MUSICTYPE_SYNTHROCK, VX_MUSICTYPE_WAVE, VX_MUSICTYPE_HARDDANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Effect", "Background Effect", VX_CHANNEL_PARAM_VOL, 80, 0, 80, "Effect");
  ModelTraceFollow("Effect1", "Effect", "Effect", "Effect 1", {"Original"});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original", true);
  RepeatSequence6("Intro1", "Effect1", "Original");
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp", true);
  RepeatSequence6("IntroRamp", "Effect1", "Original");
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
  AppendVariationTips("Chorus1a", "Chorus 1a", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1a", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1a", "Effect1", "Original");
  RepeatSequence6("Chorus1a", "Bass2", "Original", true);
  RepeatSequence6("Chorus1a", "Percussion1", "Original", true);
  AppendVariationTips("Chorus1b", "Chorus 1b", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus1b", "MelodyB1", "Original", true);
  RepeatSequence6("Chorus1b", "Bass2", "Original", true);
  RepeatSequence6("Chorus1b", "Percussion1", "Original", true);
  AppendVariationTips("Chorus2", "Chorus 2", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  RepeatSequence6("Chorus2", "Bass2", "Original", true);
  RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  AppendVariationTips("Bridge", "Breakdown", VX_FVARIATION_OCTAVEUP);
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
  AddListingFilter1("Effect | X | X");
  AddListingFilter1("Pad | Pad | X");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(2, "Verse1 > Chorus1a > Verse2 > Chorus1b");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1a > Chorus1b");
  AmplifyPlacement4(3, "Bridge");
  AmplifyPlacement4(3, "Verse1 > Bridge");
  AmplifyPlacement4(3, "Verse2 > Bridge");
  AmplifyPlacement4(4, "Verse1 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1a");
  AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2");
  AmplifyPlacement4(6, "Outro1 > Outro2");
  AmplifyPlacement4(6, "Outro1");
  AmplifyPlacement4(6, "Outro2");
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Synthwave: tempos 80-125, own role paths, models [63, 62] with own note filters, a louder pad with a
// key range, percussion at expression 100.

VxBuildResult VxSpecialModesRegenerator::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_SYNTHP);
  DefineGenreStyleTempo({80, 85, 90, 90, 95, 95, 95, 98, 100, 100, 105, 105, 110, 110, 112, 115, 118, 120, 125});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Synth\Bass & Lead\*)",
                               R"(Synth\Ethereal\Fantasia\*)",
                               R"(Synth\Poly Synth\*)",
                               R"(Synth\Synth Lead\*)",
                               R"(Synth\Wave\Saw\Saw Wave 11)",
                               R"(Synth\Wave\Sine\*)",
                               R"(Synth\Wave\Square\Square Wave 5)",
                               R"(Synth\Wave\Triangle\*)",
                               R"(Wind\Flute\Flute 10)"});
  CompletePhase3("Pad");
  ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Pad", {R"(Strings\Slow Strings\*)",
                              R"(Strings\String Section\*)",
                              R"(Strings\Tremolo Strings\*)",
                              R"(Synth\Atmosphere\*)",
                              R"(Synth\Ethereal\+)",
                              R"(Synth\Ethereal\Crystal\Crystal)",
                              R"(Synth\Ethereal\Goblin\Goblin 9)",
                              R"(Synth\Pad\*)",
                              R"(Synth\Soundtrack\*)",
                              R"(Synth\Synth Strings\*)",
                              R"(Wind\Voice\Choir\*)",
                              R"(Wind\Voice\Solo Vox\*)",
                              R"(Synth\Synth Vox\*)",
                              R"(Wind\Whistle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Synth\Synth Bass\*)"});
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion", {"*"});

  AddStandardVariationTypes();

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_SYNTHP, VX_MUSICTYPE_OLDROCK},
                              .note_span = {3, 127}, .note_avg_len = {10, 30}, .note_density = {5, 40}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_SYNTHP, VX_MUSICTYPE_OLDROCK},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_SYNTHP, VX_MUSICTYPE_OLDROCK},
                            .cMarker = {VX_SOUND_KEYSPIANO}, .note_avg_len = {5, 20}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_SYNTHP, VX_MUSICTYPE_OLDROCK},
                                 .cMarker = {VX_SOUND_KEYSPIANO}, .note_avg_len = {5, 20}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_SYNTHP, VX_MUSICTYPE_OLDROCK},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {36, 36}});

  AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 75, 0, 100, "Pad");
  ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 100, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mAccurateLevel, mSyntheticWave};
}
