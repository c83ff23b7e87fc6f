#include "VxGenreBook02.h"

#include "VxConstants.h"

// The two rule sets that two styles each take with their own genre.
namespace {

// Soca and Chutney: the one rule set of both, aOwnGenre standing in the genre setting and first in
// every model's genre list.
void SocaChutneyRules(VxRuleKit& aRules, int aOwnGenre) {
  aRules.SetVelocityAverage(aOwnGenre);
  aRules.DefineGenreStyleTempo({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  aRules.SetCacheBlueprintMode(210, 60);

  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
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
  aRules.CompletePhase3("Pad");
  aRules.ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Pad", {R"(Strings\Cello\*)",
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
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                                      R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Guitar\Electric\Bass\*)",
                                      R"(Strings\Guitar\Electric\Fretless Bass\*)",
                                      R"(Strings\Guitar\Electric\Picked Bass\*)",
                                      R"(Strings\Guitar\Electric\Slap Bass\*)",
                                      R"(Synth\Synth Bass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});

  aRules.AddStandardVariationTypes();

  aRules.AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {aOwnGenre, VX_MUSICTYPE_RANDOM},
                                     .note_span = {3, 127}, .note_avg_len = {2, 20}});
  aRules.AddEventSequence("Pad", {.measures = {8}, .genre = {aOwnGenre, VX_MUSICTYPE_RANDOM},
                                  .note_density = {5, 11}});
  aRules.AddEventSequence("Bass", {.measures = {8}, .genre = {aOwnGenre, VX_MUSICTYPE_RANDOM},
                                   .cMarker = {VX_SOUND_KEYSPIANO}});
  aRules.AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {aOwnGenre, VX_MUSICTYPE_RANDOM}});
  aRules.AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {aOwnGenre, VX_MUSICTYPE_RANDOM},
                                         .cMarker = {VX_SOUND_HIHAT}});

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

  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Pad | Pad | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");

  aRules.AddStandardSongFormOptions();
}

// Calypso and Salsa: the one rule set of both, aOwnGenre standing in the genre setting and first in
// every model's genre list, Latin second.
void CalypsoSalsaRules(VxRuleKit& aRules, int aOwnGenre) {
  aRules.SetVelocityAverage(aOwnGenre);
  aRules.DefineGenreStyleTempo({130, 135, 135, 140, 140, 145});
  aRules.SetCacheBlueprintMode(210, 60);

  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
                                      R"(Strings\Piano\+)",
                                      R"(Strings\Piano\Acoustic\*)",
                                      R"(Strings\Piano\Bright\*)",
                                      R"(Strings\Piano\Electric\*)",
                                      R"(Strings\Guitar\Nylon\*)",
                                      R"(Strings\Guitar\Steel\*)",
                                      R"(Synth\Synth Brass\*)",
                                      R"(Wind\Trumpet\*)"});
  aRules.CompletePhase3("Backing");
  aRules.ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Backing", {R"(Wind\Brass\*)",
                                         R"(Wind\Trombone\*)",
                                         R"(Wind\Tuba\*)",
                                         R"(Wind\Trumpet\*)"});
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                                      R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Guitar\Electric\Bass\*)",
                                      R"(Strings\Guitar\Electric\Fretless Bass\*)",
                                      R"(Strings\Guitar\Electric\Picked Bass\*)",
                                      R"(Strings\Guitar\Electric\Slap Bass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});

  aRules.AddStandardVariationTypes();

  aRules.AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {aOwnGenre, VX_MUSICTYPE_TRIPHOUSE},
                                     .note_span = {3, 127}, .note_avg_len = {1, 15}});
  aRules.AddEventSequence("Backing", {.measures = {8}, .genre = {aOwnGenre, VX_MUSICTYPE_TRIPHOUSE},
                                      .note_avg_len = {2, 30}});
  aRules.AddEventSequence("Bass", {.measures = {8}, .genre = {aOwnGenre, VX_MUSICTYPE_TRIPHOUSE},
                                   .cMarker = {VX_SOUND_KEYSPIANO}});
  aRules.AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {aOwnGenre, VX_MUSICTYPE_TRIPHOUSE},
                                        .cMarker = {VX_SOUND_KEYSPIANO}});
  aRules.AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {aOwnGenre, VX_MUSICTYPE_TRIPHOUSE},
                                         .cMarker = {VX_SOUND_HIHAT}});

  aRules.AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 70, 0, 90, "Backing");
  aRules.ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  aRules.ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  aRules.ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  aRules.AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("Intro1", "BassIntro", "Original");
  aRules.AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  aRules.RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse1", "Lead1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Backing1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Bass1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse2", "Lead2", "Original", true);
  aRules.RepeatSequence6("Verse2", "Backing2", "Original", true);
  aRules.RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus1", "Backing1", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus2", "Backing2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  aRules.RepeatSequence6("Bridge", "Backing2", "RandomOffset", true);
  aRules.RepeatSequence6("Bridge", "Bass2", "Original", true);
  aRules.AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro1", "Bass2", "Original");
  aRules.RepeatSequence6("Outro1", "Percussion1", "Original");
  aRules.AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro2", "Percussion1", "Original");

  aRules.AddListingFilter1("Lead");
  aRules.AddListingFilter1("Backing");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");

  aRules.AddStandardSongFormOptions();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Latin

VxBuildResult VxGenreBook02::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_TRIPHOUSE);
  DefineGenreStyleTempo({70, 75, 80, 80, 85, 85, 90, 90, 95, 95, 95, 100, 100, 100, 105, 105, 105, 110, 110, 115,
                         115, 120, 125, 130});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
                               R"(Strings\Guitar\12 String\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Synth\Synth Brass\*)",
                               R"(Wind\Trumpet\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Wind\Brass\*)",
                                  R"(Wind\Trombone\*)",
                                  R"(Wind\Tuba\*)"});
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_TRIPHOUSE},
                              .note_span = {3, 127}, .note_avg_len = {1, 15}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_TRIPHOUSE}, .note_avg_len = {2, 30}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_TRIPHOUSE}, .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_TRIPHOUSE},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_TRIPHOUSE},
                                  .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 80, 0, 90, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
// Soca and Chutney

VxBuildResult VxGarageGenresHelper::Build() {
  VxRuleKit::Build();
  SocaChutneyRules(*this, VX_MUSICTYPE_SALSA);
  return {mAccurateLevel, mSyntheticWave};
}

VxBuildResult VxSlowFastMed::Build() {
  VxRuleKit::Build();
  SocaChutneyRules(*this, VX_MUSICTYPE_DHALL);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Calypso and Salsa

VxBuildResult VxS4FrequencyMod::Build() {
  VxRuleKit::Build();
  CalypsoSalsaRules(*this, VX_MUSICTYPE_CALPS);
  return {mAccurateLevel, mSyntheticWave};
}

VxBuildResult VxSocaRhythmsHelper::Build() {
  VxRuleKit::Build();
  CalypsoSalsaRules(*this, VX_MUSICTYPE_RHYTHMBLUES);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Merengue

VxBuildResult VxSpatialAudioDef::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_GLITCH);
  DefineGenreStyleTempo({120, 125, 130, 130, 135, 135, 140, 140, 140, 145, 145, 150, 150, 155, 160});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
                               R"(Strings\Guitar\12 String\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Guitar\Steel\*)",
                               R"(Wind\Brass\*)",
                               R"(Synth\Synth Brass\*)",
                               R"(Wind\Trumpet\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Strings\Piano\*)",
                                  R"(Wind\Brass\*)",
                                  R"(Wind\Trombone\*)",
                                  R"(Wind\Tuba\*)"});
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_GLITCH, VX_MUSICTYPE_RHYTHMBLUES},
                              .note_span = {3, 127}, .note_range = {50, 108}, .note_avg_len = {1, 15}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_GLITCH, VX_MUSICTYPE_RHYTHMBLUES},
                               .note_range = {55, 108}, .note_avg_len = {1, 20}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_GLITCH, VX_MUSICTYPE_RHYTHMBLUES},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_GLITCH, VX_MUSICTYPE_RHYTHMBLUES},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_GLITCH, VX_MUSICTYPE_RHYTHMBLUES},
                                  .cMarker = {VX_SOUND_HIHAT}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 80, 0, 90, "Backing");
  ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
