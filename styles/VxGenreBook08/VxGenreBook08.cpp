#include "VxGenreBook08.h"

#include <string>
#include <vector>

#include "VxConstants.h"

namespace {

// The orchestral material: aGenre is the style's genre (alone in every model's genre list),
// aLeadPaths the style's lead paths.
void OrchestralMaterial(VxRuleKit& aRules, int aGenre, const std::vector<std::string>& aLeadPaths) {
  aRules.SetVelocityAverage(aGenre);
  aRules.DefineGenreStyleTempo({65, 70, 75, 75, 80, 80, 85, 85, 90, 90, 90, 95, 95, 100, 100, 100, 105, 105, 110,
                                110, 115, 120, 125, 130});
  aRules.SetCacheBlueprintMode(210, 60);

  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", aLeadPaths);
  aRules.CompletePhase3("Pad");
  aRules.ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Pad", {R"(Strings\Slow Strings\*)",
                                     R"(Strings\String Section\*)",
                                     R"(Strings\Tremolo Strings\*)",
                                     R"(Strings\Violin\*)",
                                     R"(Wind\Voice\Choir\*)",
                                     R"(Wind\Voice\Solo Vox\*)",
                                     R"(Synth\Synth Vox\*)",
                                     R"(Wind\Voice\Voice Oohs\*)",
                                     R"(Wind\Whistle\*)"});
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Bass", {R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Cello\*)",
                                      R"(Strings\Contrabass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});

  aRules.AddStandardVariationTypes();

  aRules.AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {aGenre}, .note_span = {3, 127},
                                     .note_avg_len = {2, 20}});
  aRules.AddEventSequence("Pad", {.measures = {8}, .genre = {aGenre}, .note_density = {5, 11}});
  aRules.AddEventSequence("Bass", {.measures = {8}, .genre = {aGenre}, .cMarker = {VX_SOUND_KEYSPIANO},
                                   .note_span = {3, 127}});
  aRules.AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {aGenre}, .cMarker = {VX_SOUND_KEYSPIANO}});
  aRules.AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {aGenre}, .cMarker = {VX_SOUND_HIHAT},
                                         .note_includes = {36, 36}});
}

// The standard song layout of the group (also recorded by the styles of VxGenreBook07); its one
// difference between the styles that record it is the expression of the percussion track.
void StandardLayout(VxRuleKit& aRules, int aPercussionExpression) {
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
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, aPercussionExpression,
                            "Percussion");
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Orchestral

VxBuildResult VxGenreBook08::Build() {
  VxRuleKit::Build();
  OrchestralMaterial(*this, VX_MUSICTYPE_MINIMALIST,
                     {R"(Combinations\Strings & Horns)",
                      R"(Strings\Banjo\*)",
                      R"(Strings\Cello\*)",
                      R"(Strings\Clavinet\*)",
                      R"(Strings\Dulcimer\*)",
                      R"(Strings\Guitar\+)",
                      R"(Strings\Guitar\12 String\*)",
                      R"(Strings\Guitar\Acoustic Guitar\*)",
                      R"(Strings\Guitar\Nylon\*)",
                      R"(Strings\Guitar\Steel\*)",
                      R"(Strings\Harp\*)",
                      R"(Strings\Harpsichord\*)",
                      R"(Strings\Koto\*)",
                      R"(Strings\Mandolin\*)",
                      R"(Strings\Piano\+)",
                      R"(Strings\Piano\Acoustic\*)",
                      R"(Strings\Piano\Bright\*)",
                      R"(Strings\Pizzicato\*)",
                      R"(Strings\Shamisen\*)",
                      R"(Strings\Sitar\*)",
                      R"(Strings\Viola\*)",
                      R"(Wind\Bassoon\*)",
                      R"(Wind\Brass\+)",
                      R"(Wind\Clarinet\*)",
                      R"(Wind\Flute\*)",
                      R"(Wind\Harmonica\*)",
                      R"(Wind\Horn\*)",
                      R"(Wind\Oboe\*)",
                      R"(Wind\Ocarina\*)",
                      R"(Wind\Piccolo\*)",
                      R"(Wind\Shakuhachi\*)",
                      R"(Wind\Shehnai\*)",
                      R"(Wind\Trombone\*)",
                      R"(Wind\Trumpet\*)",
                      R"(Wind\Tuba\*)"});
  StandardLayout(*this, 80);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Cinematic: the orchestral material with the organs among the lead paths.

VxBuildResult VxCompleteStripMake::Build() {
  VxRuleKit::Build();
  OrchestralMaterial(*this, VX_MUSICTYPE_CHUT,
                     {R"(Combinations\Strings & Horns)",
                      R"(Strings\Banjo\*)",
                      R"(Strings\Cello\*)",
                      R"(Strings\Clavinet\*)",
                      R"(Strings\Dulcimer\*)",
                      R"(Strings\Guitar\+)",
                      R"(Strings\Guitar\12 String\*)",
                      R"(Strings\Guitar\Acoustic Guitar\*)",
                      R"(Strings\Guitar\Nylon\*)",
                      R"(Strings\Guitar\Steel\*)",
                      R"(Strings\Harp\*)",
                      R"(Strings\Harpsichord\*)",
                      R"(Strings\Koto\*)",
                      R"(Strings\Mandolin\*)",
                      R"(Strings\Piano\+)",
                      R"(Strings\Piano\Acoustic\*)",
                      R"(Strings\Piano\Bright\*)",
                      R"(Strings\Pizzicato\*)",
                      R"(Strings\Shamisen\*)",
                      R"(Strings\Sitar\*)",
                      R"(Strings\Viola\*)",
                      R"(Wind\Bassoon\*)",
                      R"(Wind\Brass\+)",
                      R"(Wind\Clarinet\*)",
                      R"(Wind\Flute\*)",
                      R"(Wind\Harmonica\*)",
                      R"(Wind\Horn\*)",
                      R"(Wind\Oboe\*)",
                      R"(Wind\Ocarina\*)",
                      R"(Wind\Organ\*)",
                      R"(Wind\Piccolo\*)",
                      R"(Wind\Shakuhachi\*)",
                      R"(Wind\Shehnai\*)",
                      R"(Wind\Trombone\*)",
                      R"(Wind\Trumpet\*)",
                      R"(Wind\Tuba\*)"});
  StandardLayout(*this, 80);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Classical

VxBuildResult VxProductConfig::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_SOMBER);
  DefineGenreStyleTempo({65, 70, 75, 75, 80, 80, 85, 85, 90, 90, 90, 95, 95, 100, 100, 100, 105, 105, 110, 110, 115,
                         120, 125, 130});
  SetCacheBlueprintMode(210, 60);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Combinations\Strings & Horns)",
                               R"(Strings\Clavinet\*)",
                               R"(Strings\Guitar\Acoustic Guitar\*)",
                               R"(Strings\Guitar\Nylon\*)",
                               R"(Strings\Harp\*)",
                               R"(Strings\Harpsichord\*)",
                               R"(Strings\Mandolin\*)",
                               R"(Strings\Piano\+)",
                               R"(Strings\Piano\Acoustic\*)",
                               R"(Strings\Piano\Bright\*)",
                               R"(Strings\Pizzicato\*)",
                               R"(Percussion\Pitched\Glockenspiel\*)",
                               R"(Percussion\Pitched\Marimba\*)",
                               R"(Percussion\Pitched\Timpani\*)",
                               R"(Percussion\Pitched\Vibraphone\*)",
                               R"(Percussion\Pitched\Xylophone\*)",
                               R"(Wind\Organ\Organ 21)",
                               R"(Wind\Organ\Organ 15)",
                               R"(Wind\Organ\Organ 4)",
                               R"(Wind\Organ\Organ 7)",
                               R"(Wind\Organ\Organ 11)",
                               R"(Wind\Organ\Organ 6)",
                               R"(Wind\Organ\Organ 13)",
                               R"(Wind\Organ\Organ 16)",
                               R"(Wind\Organ\Organ 14)",
                               R"(Wind\Organ\Helmand Organ)",
                               R"(Wind\Organ\JX Organ)",
                               R"(Wind\Organ\Organ 8)",
                               R"(Wind\Organ\Rock Organ 6)",
                               R"(Wind\Organ\Mega Organ 1)",
                               R"(Wind\Organ\Organ 3)",
                               R"(Wind\Organ\Organ 10)",
                               R"(Wind\Organ\Dr. Stein Organ)",
                               R"(Wind\Organ\Church Organ\*)",
                               R"(Wind\Organ\Pipe Organ\*)",
                               R"(Wind\Organ\Reed Organ\*)"});
  CompletePhase3("Brass");
  ReplayScene5("Brass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Brass", {R"(Wind\Bassoon\*)",
                                R"(Wind\Brass\+)",
                                R"(Wind\Harmonica\*)",
                                R"(Wind\Horn\*)",
                                R"(Wind\Piccolo\*)",
                                R"(Wind\Trombone\*)",
                                R"(Wind\Trumpet\*)",
                                R"(Wind\Tuba\*)"});
  CompletePhase3("Wind");
  ReplayScene5("Wind", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Wind", {R"(Wind\Bassoon\*)",
                               R"(Wind\Clarinet\*)",
                               R"(Wind\Flute\+)",
                               R"(Wind\Harmonica\*)",
                               R"(Wind\Oboe\*)",
                               R"(Wind\Piccolo\*)",
                               R"(Wind\Recorder\*)"});
  CompletePhase3("Strings");
  ReplayScene5("Strings", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Strings", {R"(Strings\Slow Strings\*)",
                                  R"(Strings\String Section\*)",
                                  R"(Strings\Tremolo Strings\*)",
                                  R"(Strings\Viola\*)",
                                  R"(Strings\Violin\*)",
                                  R"(Wind\Whistle\*)"});
  CompletePhase3("Bass");
  ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Bass", {R"(Strings\Guitar\Acoustic Bass\*)",
                               R"(Strings\Cello\*)",
                               R"(Strings\Contrabass\*)"});
  // Single drum presets; the twentieth is the electric bass drum preset that the instrument packs hold
  // under the constant's path.
  CompletePhase3("Percussion");
  ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  RegenerateSequence4("Percussion",
                      {R"(Percussion\Unpitched\Low Woodblock\*)",
                       R"(Percussion\Unpitched\Open Triangle\*)",
                       R"(Percussion\Unpitched\Triangle\*)",
                       R"(Percussion\Unpitched\Claves\*)",
                       R"(Percussion\Unpitched\Bass Drum\TR-808 Bass Drum)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\Power Acoustic Bass Drum)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\CM-64 Acoustic Bass Drum)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\Orchestra Acoustic Bass Drum 4)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 2a)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 3a)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\Standard Acoustic Bass Drum)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\TR-909 Acoustic Bass Drum)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\TR-808 Acoustic Bass Drum 2)",
                       R"(Percussion\Unpitched\Acoustic Bass Drum\TR-101 Acoustic Bass Drum)",
                       R"(Percussion\Unpitched\Bass Drum\Concert Bass Drum)",
                       R"(Percussion\Unpitched\Bass Drum\TR-909 Bass Drum)",
                       R"(Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 2)",
                       R"(Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 4)",
                       R"(Percussion\Unpitched\Electric Bass Drum\TR-808 Electric Bass Drum 2)",
                       std::string(VX_CLASSICAL_EXTRA_BASS_DRUM_PATH),
                       R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum)",
                       R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 6)",
                       R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 2a)",
                       R"(Percussion\Unpitched\Electric Bass Drum\SC-55 Electric Bass Drum)",
                       R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 3a)",
                       R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 5)",
                       R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 4)"});

  AddStandardVariationTypes();

  AddEventSequence("Lead", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_SOMBER}, .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddEventSequence("Brass", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_SOMBER}, .note_span = {3, 127},
                             .note_avg_len = {2, 20}});
  AddEventSequence("Wind", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_SOMBER}, .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddEventSequence("Strings", {.measures = {8}, .genre = {VX_MUSICTYPE_SOMBER}, .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_SOMBER}, .cMarker = {VX_SOUND_KEYSPIANO},
                            .note_span = {3, 127}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_SOMBER},
                                 .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_SOMBER}, .cMarker = {VX_SOUND_HIHAT},
                                  .note_span = {1, 1}});

  AddSingleChannel("Lead", "Lead", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  ModelTraceFollow("LeadA1", "Lead", "Lead", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("LeadA2", "Lead", "Lead", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Brass", "Brass", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Brass");
  ModelTraceFollow("BrassB1", "Brass", "Brass", "Brass 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("BrassB2", "Brass", "Brass", "Brass 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Wind", "Wind", VX_CHANNEL_PARAM_VOL, 70, 0, 80, "Wind");
  ModelTraceFollow("Wind1", "Wind", "Wind", "Wind 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Wind2", "Wind", "Wind", "Wind 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Strings", "Strings", VX_CHANNEL_PARAM_VOL, 80, 0, 80, "Strings");
  ModelTraceFollow("Strings1", "Strings", "Strings", "Strings 1", {"Original", "RandomOffset"}, {36, 95});
  ModelTraceFollow("Strings2", "Strings", "Strings", "Strings 2", {"Original", "RandomOffset"}, {36, 95});
  AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 80, "Bass");
  ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddSingleChannel("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 90, 0, 90, "Percussion");
  ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion 1", {"Original"});
  ModelTraceFollow("Percussion2", "Percussion", "Percussion", "Percussion 2", {"Original"});

  AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("Intro1", "BassIntro", "Original");
  AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse1", "LeadA1", "Original", true);
  RepeatSequence6("Verse1", "Strings1", "RandomOffset", true);
  RepeatSequence6("Verse1", "Bass2", "Original", true);
  RepeatSequence6("Verse1", "Percussion1", "Original", true);
  AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse2", "LeadA2", "Original", true);
  RepeatSequence6("Verse2", "BrassB1", "Original", true);
  RepeatSequence6("Verse2", "Wind1", "Original", true);
  RepeatSequence6("Verse2", "Percussion2", "Original", true);
  AppendVariationTips("Verse3", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse3", "LeadA1", "Original", true);
  RepeatSequence6("Verse3", "BrassB2", "Original", true);
  RepeatSequence6("Verse3", "Strings2", "RandomOffset", true);
  RepeatSequence6("Verse3", "Bass1", "Original", true);
  AppendVariationTips("Verse4", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse4", "BrassB1", "Original", true);
  RepeatSequence6("Verse4", "Wind2", "Original", true);
  RepeatSequence6("Verse4", "Bass1", "Original", true);
  RepeatSequence6("Verse4", "Percussion1", "Original", true);
  AppendVariationTips("Verse5", "Verse", VX_FVARIATION_PERCEPTIVE);
  RepeatSequence6("Verse5", "LeadA2", "Original", true);
  RepeatSequence6("Verse5", "Strings2", "RandomOffset", true);
  AppendVariationTips("Chorus", "Chorus", VX_FVARIATION_OCTAVEDWN);
  RepeatSequence6("Chorus", "LeadA1", "Original", true);
  RepeatSequence6("Chorus", "BrassB1", "Original", true);
  RepeatSequence6("Chorus", "Wind1", "Original", true);
  RepeatSequence6("Chorus", "Strings1", "RandomOffset", true);
  RepeatSequence6("Chorus", "Bass1", "Original", true);
  RepeatSequence6("Chorus", "Percussion2", "Original", true);
  AppendVariationTips("Bridge1", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge1", "Wind1", "Original", true);
  RepeatSequence6("Bridge1", "Strings1", "RandomOffset", true);
  AppendVariationTips("Bridge2", "Bridge", VX_FVARIATION_OCTAVEUP);
  RepeatSequence6("Bridge2", "Wind2", "Original", true);
  RepeatSequence6("Bridge2", "Strings2", "RandomOffset", true);
  AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro1", "Percussion1", "Original", true);
  AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro2", "Wind2", "Original", true);
  AppendVariationTips("Outro3", "Outro", VX_FVARIATION_GAUSSIAN);
  RepeatSequence6("Outro3", "Strings2", "RandomOffset", true);

  AddListingFilter1("Lead");
  AddListingFilter1("Brass | Brass | Brass | X");
  AddListingFilter1("Wind | Wind | Wind | Wind | Wind | X");
  AddListingFilter1("Strings");
  AddListingFilter1("Bass");
  AddListingFilter1("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp | X");
  AmplifyPlacement4(2, "Verse1 > Verse3 > Verse2 > Chorus");
  AmplifyPlacement4(2, "Verse3 > Verse5 > Verse1 > Chorus");
  AmplifyPlacement4(2, "Verse2 > Verse4 > Verse1 > Verse5 > Chorus");
  AmplifyPlacement4(2, "Verse5 > Verse4 > Verse3 > Verse2 > Chorus");
  AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus");
  AmplifyPlacement4(2, "Verse3 > Verse2 > Chorus");
  AmplifyPlacement4(3, "Bridge1 | Bridge2");
  AmplifyPlacement4(3, "Verse1 > Bridge1");
  AmplifyPlacement4(3, "Verse2 > Bridge2");
  AmplifyPlacement4(3, "Verse5 > Verse3 > Bridge2");
  AmplifyPlacement4(3, "Verse4 > Bridge1");
  AmplifyPlacement4(4, "Verse1 > Chorus");
  AmplifyPlacement4(4, "Verse2 > Chorus");
  AmplifyPlacement4(4, "Verse3 > Chorus");
  AmplifyPlacement4(4, "Verse4 > Chorus");
  AmplifyPlacement4(4, "Verse5 > Chorus");
  AmplifyPlacement4(4, "Verse1 > Chorus > Chorus");
  AmplifyPlacement4(4, "Verse2 > Chorus > Chorus");
  AmplifyPlacement4(4, "Verse3 > Chorus > Chorus");
  AmplifyPlacement4(4, "Verse4 > Chorus > Chorus");
  AmplifyPlacement4(4, "Verse5 > Chorus > Chorus");
  AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus");
  AmplifyPlacement4(4, "Verse2 > Verse3 > Chorus");
  AmplifyPlacement4(4, "Verse3 > Verse4 > Chorus");
  AmplifyPlacement4(4, "Verse4 > Verse5 > Chorus");
  AmplifyPlacement4(5, "Bridge1 > Verse5 > Chorus");
  AmplifyPlacement4(5, "Bridge2 > Verse2 > Chorus");
  AmplifyPlacement4(5, "Bridge1 > Verse1 > Chorus");
  AmplifyPlacement4(5, "Bridge1 > Verse3");
  AmplifyPlacement4(5, "Bridge2 > Verse4");
  AmplifyPlacement4(6, "Outro1 | Outro2 | Outro3 | X");
  return {mAccurateLevel, mSyntheticWave};
}
