#include "VxGenreBook05.h"

#include "VxConstants.h"

namespace {

// ---- Blocks of the group frame, recorded by every style of the group ----

// The thirteen song-form options of the groups 2 to 6; they follow each style's own group-1 options.
void FrameSongFormGroups2To6(VxRuleKit& aRules) {
  aRules.AmplifyPlacement4(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  aRules.AmplifyPlacement4(2, "Verse1 > Verse2 > Chorus1");
  aRules.AmplifyPlacement4(3, "Bridge");
  aRules.AmplifyPlacement4(3, "Verse1 > Bridge");
  aRules.AmplifyPlacement4(3, "Verse2 > Bridge");
  aRules.AmplifyPlacement4(4, "Verse1 > Chorus2");
  aRules.AmplifyPlacement4(4, "Verse1 > Chorus2 > Chorus2");
  aRules.AmplifyPlacement4(4, "Verse1 > Verse2 > Chorus1");
  aRules.AmplifyPlacement4(5, "Bridge > Verse1 > Verse2 > Chorus2");
  aRules.AmplifyPlacement4(5, "Verse1 > Verse2 > Chorus2");
  aRules.AmplifyPlacement4(6, "Outro1 > Outro2");
  aRules.AmplifyPlacement4(6, "Outro1");
  aRules.AmplifyPlacement4(6, "Outro2");
}

// ---- Blocks of Worship that Gospel and Christian take unchanged ----

void BackingFamilySettings(VxRuleKit& aRules, int aGenre) {
  aRules.SetVelocityAverage(aGenre);
  aRules.DefineGenreStyleTempo({90, 95, 100, 100, 105, 105, 110, 110, 115, 115, 120, 120, 125, 125, 125, 130, 130,
                                135, 140});
  aRules.SetCacheBlueprintMode(210, 60);
}

void BackingFamilyBassAndPercussionRoles(VxRuleKit& aRules) {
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
}

// Worship's four roles (Christian's too).
void BackingFamilyRoles(VxRuleKit& aRules) {
  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)",
                                      R"(Strings\Guitar\12 String\*)",
                                      R"(Strings\Guitar\Acoustic Guitar\*)",
                                      R"(Strings\Guitar\Nylon\*)",
                                      R"(Strings\Guitar\Steel\*)",
                                      R"(Strings\Piano\*)"});
  aRules.CompletePhase3("Backing");
  aRules.ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Backing", {R"(Strings\Violin\*)",
                                         R"(Wind\Voice\Choir\*)",
                                         R"(Wind\Voice\Voice Oohs\*)",
                                         R"(Wind\Flute\+)",
                                         R"(Wind\Whistle\*)"});
  BackingFamilyBassAndPercussionRoles(aRules);
}

void BackingFamilyTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("Backing", "Backing", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Backing");
  aRules.ModelTraceFollow("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("Backing2", "Backing", "Backing", "Backing 2", {"Original"}, {36, 95});
  aRules.AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  aRules.ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, 110, "Percussion");
  aRules.ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Worship's sections, in three blocks because Gospel places its own intro sections after "Intro1"
// and after "IntroRamp".
void BackingSectionIntro1(VxRuleKit& aRules) {
  aRules.AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("Intro1", "BassIntro", "Original");
}

void BackingSectionIntroRamp(VxRuleKit& aRules) {
  aRules.AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
}

void BackingSectionsFromBuildup(VxRuleKit& aRules) {
  aRules.AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  aRules.RepeatSequence6("IntroBuildup1", "Backing1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Bass1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  aRules.RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Backing1", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Backing2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  aRules.RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.RepeatSequence6("Bridge", "Backing1", "RandomOffset", true);
  aRules.RepeatSequence6("Bridge", "Bass2", "Original", true);
  aRules.AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro1", "Bass2", "Original");
  aRules.RepeatSequence6("Outro1", "Percussion1", "Original");
  aRules.AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro2", "Percussion1", "Original");
}

// Worship's arrangement lines (Christian's too).
void BackingFamilyLines(VxRuleKit& aRules) {
  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  aRules.AddListingFilter1("Backing | Backing | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");
}

// Worship's group-1 options (Christian's too): "IntroBuildup1" twice, so twice as likely.
void BackingFamilyIntroOptions(VxRuleKit& aRules) {
  aRules.AmplifyPlacement4(1, "Intro1 | IntroRamp");
  aRules.AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  aRules.AmplifyPlacement4(1, "IntroBuildup1");
  aRules.AmplifyPlacement4(1, "IntroBuildup1");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Worship

VxBuildResult VxGenreBook05::Build() {
  VxRuleKit::Build();
  BackingFamilySettings(*this, VX_MUSICTYPE_TECHNO);
  BackingFamilyRoles(*this);
  AddStandardVariationTypes(4);
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_TECHNO, VX_MUSICTYPE_DANCE},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_TECHNO, VX_MUSICTYPE_DANCE},
                               .note_span = {3, 127}, .note_avg_len = {10, 50}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_TECHNO, VX_MUSICTYPE_DANCE},
                            .cMarker = {VX_SOUND_KEYSPIANO}, .note_span = {2, 12}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_TECHNO, VX_MUSICTYPE_DANCE}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_TECHNO, VX_MUSICTYPE_DANCE},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {47, 47}});
  BackingFamilyTracksAndSlots(*this);
  BackingSectionIntro1(*this);
  BackingSectionIntroRamp(*this);
  BackingSectionsFromBuildup(*this);
  BackingFamilyLines(*this);
  BackingFamilyIntroOptions(*this);
  FrameSongFormGroups2To6(*this);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Gospel: Worship's tempos, tracks and slots; guitars, voices, flutes and whistles in the backing role
// and only piano in the lead; models searching [32, 11, 69]; two intro sections that place the backing
// beside the bass intro; a backing track in every song.

VxBuildResult VxHaloNormalLists::Build() {
  VxRuleKit::Build();
  BackingFamilySettings(*this, VX_MUSICTYPE_GAMING);

  CompletePhase3("Lead");
  ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)",
                               R"(Strings\Piano\*)"});
  CompletePhase3("Backing");
  ReplayScene5("Backing", VX_TYPE_STRAIGHT);
  RegenerateSequence4("Backing", {R"(Strings\Guitar\12 String\*)",
                                  R"(Strings\Guitar\Acoustic Guitar\*)",
                                  R"(Strings\Guitar\Nylon\*)",
                                  R"(Strings\Guitar\Steel\*)",
                                  R"(Wind\Voice\Choir\*)",
                                  R"(Wind\Voice\Voice Oohs\*)",
                                  R"(Wind\Flute\+)",
                                  R"(Wind\Whistle\*)"});
  BackingFamilyBassAndPercussionRoles(*this);

  AddStandardVariationTypes(4);
  AddEventSequence("Melody", {.measures = {4, 8, 16},
                              .genre = {VX_MUSICTYPE_GAMING, VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8},
                               .genre = {VX_MUSICTYPE_GAMING, VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                               .note_span = {3, 127}, .note_avg_len = {10, 50}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_GAMING, VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                            .cMarker = {VX_SOUND_KEYSPIANO}, .note_span = {2, 12}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8},
                                 .genre = {VX_MUSICTYPE_GAMING, VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8},
                                  .genre = {VX_MUSICTYPE_GAMING, VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {47, 47}});
  BackingFamilyTracksAndSlots(*this);

  BackingSectionIntro1(*this);
  AppendVariationTips("IntroBacking", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroBacking", "Backing1", "Original", true);
  RepeatSequence6("IntroBacking", "BassIntro", "Original", true);
  BackingSectionIntroRamp(*this);
  AppendVariationTips("IntroBackingRamp", "Intro", VX_FVARIATION_RANDOM);
  RepeatSequence6("IntroBackingRamp", "Backing1", "Original");
  RepeatSequence6("IntroBackingRamp", "BassIntro", "VelocityRamp");
  BackingSectionsFromBuildup(*this);

  AddListingFilter1("MelodyA");
  AddListingFilter1("MelodyB");
  AddListingFilter1("Backing");
  AddListingFilter1("Bass");
  SplitSequence3("Percussion");

  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking | IntroBackingRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp | IntroBacking | IntroBackingRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  FrameSongFormGroups2To6(*this);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Christian: Worship under genre 11, every model searching [11, 69].

VxBuildResult VxHarmonizerGrav::Build() {
  VxRuleKit::Build();
  BackingFamilySettings(*this, VX_MUSICTYPE_DANCE);
  BackingFamilyRoles(*this);
  AddStandardVariationTypes(4);
  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Backing", {.measures = {8}, .genre = {VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                               .note_span = {3, 127}, .note_avg_len = {10, 50}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                            .cMarker = {VX_SOUND_KEYSPIANO}, .note_span = {2, 12}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_DANCE, VX_MUSICTYPE_TECHNO},
                                  .cMarker = {VX_SOUND_HIHAT}, .note_includes = {47, 47}});
  BackingFamilyTracksAndSlots(*this);
  BackingSectionIntro1(*this);
  BackingSectionIntroRamp(*this);
  BackingSectionsFromBuildup(*this);
  BackingFamilyLines(*this);
  BackingFamilyIntroOptions(*this);
  FrameSongFormGroups2To6(*this);
  return {mAccurateLevel, mSyntheticWave};
}

// ---------------------------------------------------------------------------------------------
// Jewish: the pad family, whose other members (VxGenreBook06) are this rule set with differences.

VxBuildResult VxSongViewHolder::Build() {
  VxRuleKit::Build();
  SetVelocityAverage(VX_MUSICTYPE_LOFI);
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

  AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = {VX_MUSICTYPE_LOFI, VX_MUSICTYPE_RANDOM},
                              .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddEventSequence("Pad", {.measures = {8}, .genre = {VX_MUSICTYPE_LOFI, VX_MUSICTYPE_RANDOM},
                           .note_density = {5, 11}});
  AddEventSequence("Bass", {.measures = {8}, .genre = {VX_MUSICTYPE_LOFI, VX_MUSICTYPE_RANDOM},
                            .cMarker = {VX_SOUND_KEYSPIANO}});
  AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_MUSICTYPE_LOFI, VX_MUSICTYPE_RANDOM}});
  AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = {VX_MUSICTYPE_LOFI, VX_MUSICTYPE_RANDOM},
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

  AmplifyPlacement4(1, "Intro1 | IntroRamp");
  AmplifyPlacement4(1, "Intro1 | IntroRamp > IntroBuildup1");
  AmplifyPlacement4(1, "IntroBuildup1");
  FrameSongFormGroups2To6(*this);
  return {mAccurateLevel, mSyntheticWave};
}
