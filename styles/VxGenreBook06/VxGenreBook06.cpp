/*
 * Builds the rule rows of four more styles of the pad family. Each Build() writes its own genre,
 * tempos, roles and phrase models, then passes itself to the shared functions that add tracks,
 * slots, sections, arrangement lines and song-form options to the same kit. The shared rows find
 * the style's rows by name, so each style has to use the same role and model names and record them
 * first. Breakbeat alone departs from the common sequence: it slips two sections in between the
 * shared blocks and writes its own intro options.
 */
#include "VxGenreBook06.h"

#include "VxConstants.h"

namespace {

// ---- Blocks of the group frame, recorded by every style of the group ----

// The thirteen song-form options of the groups 2 to 6; they follow each style's own group-1 options.
void FrameSongFormGroups2To6(VxRuleKit& aRules) {
  // One possible song: "Intro1", then "Verse1 > Verse2 > Chorus1", "Bridge", "Verse1 > Chorus2",
  // "Verse1 > Verse2 > Chorus2" and "Outro1", which makes 1 + 3 + 1 + 2 + 3 + 1 = 11 sections. The
  // names must match those recorded by the section blocks below. VxGenreBook05 has the same
  // thirteen rows for its own styles, so an edit has to be made in both places.
  aRules.AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(3, "Bridge");
  aRules.AddSongFormOption(3, "Verse1 > Bridge");
  aRules.AddSongFormOption(3, "Verse2 > Bridge");
  aRules.AddSongFormOption(4, "Verse1 > Chorus2");
  aRules.AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  aRules.AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  aRules.AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  aRules.AddSongFormOption(6, "Outro1 > Outro2");
  aRules.AddSongFormOption(6, "Outro1");
  aRules.AddSongFormOption(6, "Outro2");
}

// ---- Blocks of the Jewish rule set that every style of this module takes unchanged ----

void PadFamilyTracksAndSlots(VxRuleKit& aRules) {
  // These rows equal the ones Jewish writes out in its own Build(), so a change meant for the
  // whole family has to be made there as well. They expect the roles "Lead", "Pad", "Bass" and
  // "Percussion" and the models "Melody", "Pad", "Bass", "BassIntro" and "Percussion" to be
  // recorded already.
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // The only pad slot. Both variations are needed: "Verse1" asks for "RandomOffset", the other pad
  // placements for "Original".
  aRules.AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  // The choruses, the bridge and "Outro1" use this slot as it stands, so it offers a single
  // variation; "Bass1" carries the buildup and the verses.
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // The one slot with "VelocityRamp", which "IntroRamp" needs. Its model accepts 2, 4, 6 or 8
  // measures, so an intro is not tied to the 8 measures of the other bass slots.
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// The sections, in two blocks because Breakbeat places its own intro sections after "Intro1".
void PadSectionIntro1(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
}

// Records everything after the first intro, starting with the ramped one. It must follow
// PadFamilyTracksAndSlots, because each placement names a slot and one of the variations that slot
// offers.
void PadSectionsFromIntroRamp(VxRuleKit& aRules) {
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Pad1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  // Pad and bass trade variations between the verses: offset pad over plain bass here, plain pad
  // over offset bass in "Verse2". The two verses thus differ in three parts although they share
  // the pad and bass slots.
  aRules.Place("Verse1", "Pad1", "RandomOffset", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  aRules.Place("Verse2", "Pad1", "Original", true);
  aRules.Place("Verse2", "Bass1", "RandomOffset", true);
  aRules.Place("Verse2", "Percussion1", "Original", true);
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // The choruses move the lead to the "MelodyB" track and leave out the pad, so a chorus has three
  // parts where a verse has up to four.
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // Takes the melody of "Chorus2" with an offset in place of a new phrase. With no percussion
  // placed, a song drawn without the pad has just melody and bass here.
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Pad1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

// Names the tracks, not the slots, so one line covers all the slots of its track. "X" is the
// alternative that leaves the pad out, one in three. Each section that places "Pad1" also places a
// bass slot, so it keeps at least one part.
void PadFamilyLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  aRules.AddArrangementLine("Pad | Pad | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");
}

// Jewish's song-form options: its three group-1 options, then the frame's groups 2 to 6.
void PadFamilySongForm(VxRuleKit& aRules) {
  // Three options of one or two sections each, with the buildup alone as one of the three. They
  // are kept out of FrameSongFormGroups2To6 because Breakbeat needs those groups with a different
  // group 1.
  aRules.AddSongFormOption(1, "Intro1 | IntroRamp");
  aRules.AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  aRules.AddSongFormOption(1, "IntroBuildup1");
  FrameSongFormGroups2To6(aRules);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hip Hop: tempos 85-120; "Lead" without banjo, 12-string and nylon guitars, chiffer lead, flute and
// saxophone; "Pad" without cello, violin, tuba and whistle; "Bass" without contrabass.

VxBuildResult VxGenreBook06::Build() {
  // Calls the base version by its qualified name, since Build() alone would call this override
  // again. The four styles of this module all begin this way.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_HIP_HOP);
  // Eighteen entries for thirteen tempos; 105 is the most frequent with three. The list holds its
  // proportions through the repeats, so add or remove entries with that in mind.
  SetTempos({85, 88, 90, 92, 95, 95, 100, 100, 105, 105, 105, 108, 110, 110, 112, 115, 118, 120});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Fifteen of Jewish's 21 lead patterns. Raw strings keep the backslashes of the paths as
  // written.
  AddRoleInstruments("Lead", {R"(Strings\Clavinet\Clavinet 28)", R"(Strings\Dulcimer\Dulcimer 7)",
                              R"(Strings\Guitar\Electric\Clean\*)", R"(Strings\Guitar\Electric\Feedback\*)",
                              R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)",
                              R"(Strings\Guitar\Steel\*)", R"(Strings\Piano\*)", R"(Synth\Bass & Lead\*)",
                              R"(Synth\Poly Synth\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\Saw Wave 11)",
                              R"(Wind\Organ\+)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // Thirteen of Jewish's 17 pad patterns: the string sections, synths and voices stay.
  AddRoleInstruments(
      "Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
              R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Crystal\Crystal)", R"(Synth\Ethereal\Fantasia\Fantasia 5)",
              R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
              R"(Synth\Synth Strings\*)", R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Solo Vox\*)", R"(Synth\Synth Vox\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // The synth bass pattern is in the same role as the guitar basses, so an electronic and a played
  // bass are equally valid choices for the "Bass" track.
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
                              R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
                              R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The genre list holds Hip Hop alone, without the VX_GENRE_NONE entry that Jewish has, so
  // phrases of no genre do not match. The same holds for the other four models of this style.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_HIP_HOP}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // The 8 measures and the density pair {5, 11} are the same in all pad models of the family; only
  // the genre list varies.
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_HIP_HOP}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_HIP_HOP}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_HIP_HOP}});
  // The equal ends of {36, 36} make this a condition on one pitch, which Jewish's percussion model
  // does not set.
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_HIP_HOP}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  // From here on nothing is specific to Hip Hop. The shared calls go from slots to sections to
  // options, each step naming rows of the one before.
  PadFamilyTracksAndSlots(*this);
  PadSectionIntro1(*this);
  PadSectionsFromIntroRamp(*this);
  PadFamilyLines(*this);
  PadFamilySongForm(*this);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Trap: tempos 135-144; "Lead" without banjo, clavinet, dulcimer, 12-string and nylon guitars, chiffer
// lead, flute and saxophone; "Pad" and "Bass" shortened as in Hip Hop.

VxBuildResult VxTrapStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_TRAP);
  // The narrowest range of the module: ten entries between 135 and 144, four of them 140.
  SetTempos({135, 138, 138, 140, 140, 140, 140, 142, 142, 144});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Thirteen patterns, two fewer than Hip Hop: the clavinet and the dulcimer go as well.
  AddRoleInstruments("Lead", {R"(Strings\Guitar\Electric\Clean\*)", R"(Strings\Guitar\Electric\Feedback\*)",
                              R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)",
                              R"(Strings\Guitar\Steel\*)", R"(Strings\Piano\*)", R"(Synth\Bass & Lead\*)",
                              R"(Synth\Poly Synth\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\Saw Wave 11)",
                              R"(Wind\Organ\+)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // Row for row the same as Hip Hop's pad role, and so is the bass role below. Each style writes
  // its roles itself, so a change in one does not carry over to the other.
  AddRoleInstruments(
      "Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
              R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Crystal\Crystal)", R"(Synth\Ethereal\Fantasia\Fantasia 5)",
              R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
              R"(Synth\Synth Strings\*)", R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Solo Vox\*)", R"(Synth\Synth Vox\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
                              R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
                              R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The limits equal Hip Hop's and only the genre differs. Again there is no fallback to phrases
  // without a genre.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_TRAP}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_TRAP}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_TRAP}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_TRAP}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_TRAP}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  PadFamilyTracksAndSlots(*this);
  PadSectionIntro1(*this);
  PadSectionsFromIntroRamp(*this);
  PadFamilyLines(*this);
  PadFamilySongForm(*this);
  // The error pair is read after the shared functions have run, so an error state left by one of
  // them is included; they return nothing themselves.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Glitch Hop: Jewish's tempos and roles, models searching [31, 0], percussion reaching pitch 36.

VxBuildResult VxGlitchHopStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_GLITCH_HOP);
  // The same sixteen entries as Jewish, written again here since the two styles share no function
  // for them.
  SetTempos({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // All 21 lead patterns of Jewish, including the wind instruments and plucked strings that Hip
  // Hop and Trap leave out. In an ordinary literal the "\12" of the 12-string path would become a
  // newline character.
  AddRoleInstruments("Lead", {R"(Strings\Banjo\*)",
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
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Strings\Cello\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
                             R"(Strings\Tremolo Strings\*)", R"(Strings\Violin\*)", R"(Synth\Atmosphere\*)",
                             R"(Synth\Ethereal\Crystal\Crystal)", R"(Synth\Ethereal\Fantasia\Fantasia 5)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Wind\Tuba\*)", R"(Wind\Voice\Choir\*)",
                             R"(Wind\Voice\Solo Vox\*)", R"(Synth\Synth Vox\*)", R"(Wind\Whistle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // Unlike Hip Hop and Trap, each model here also takes phrases of no genre through VX_GENRE_NONE.
  // Narrowing the search to the own genre means editing five lists.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_GLITCH_HOP, VX_GENRE_NONE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_GLITCH_HOP, VX_GENRE_NONE}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_GLITCH_HOP, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_GLITCH_HOP, VX_GENRE_NONE}});
  // Besides the genre, this pitch condition is the one point where Glitch Hop's models differ from
  // Jewish's: a drum phrase has to include pitch 36.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_GLITCH_HOP, VX_GENRE_NONE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  PadFamilyTracksAndSlots(*this);
  PadSectionIntro1(*this);
  PadSectionsFromIntroRamp(*this);
  PadFamilyLines(*this);
  PadFamilySongForm(*this);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Breakbeat: tempos 110-150; synth leads and pads, electric and synth bass; models searching [6, 30]
// with longer melody notes and percussion reaching pitch 36; "IntroPad" and "IntroMelody" after
// "Intro1", and four group-1 options that use them.

VxBuildResult VxBreakbeatStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_BREAKBEAT);
  // The widest range of the module, 110 to 150. Only 128, 130 and 132 are doubled, so the fifteen
  // entries lean towards the middle.
  SetTempos({110, 115, 120, 125, 128, 128, 130, 130, 132, 132, 135, 138, 140, 145, 150});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Takes whole folders of saw and square waves where the other styles name a single saw
  // instrument. Both folders are in "Pad" too, so melody and pad can come from the same folder.
  AddRoleInstruments(
      "Lead",
      {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
       R"(Synth\Bass & Lead\*)", R"(Synth\Charang\*)", R"(Synth\Synth Calliope\*)", R"(Synth\Poly Synth\*)",
       R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)", R"(Wind\Calliope\*)",
       R"(Wind\Organ\+)", R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // Sine and triangle waves occur in this role only. There are no acoustic strings or voices,
  // unlike the pad role of the three styles above.
  AddRoleInstruments("Pad",
                     {R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)", R"(Synth\Wave\Saw\*)",
                      R"(Synth\Wave\Square\*)", R"(Synth\Wave\Sine\*)", R"(Synth\Wave\Triangle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // Two patterns only, with the acoustic, fretless, picked and slap basses left out.
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The second genre is a related one and not VX_GENRE_NONE, so phrases without a genre do not
  // match. The upper bound of 30 admits melodies that the other styles reject: an average note
  // length of 25 passes here and fails against their {2, 20}.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_BREAKBEAT, VX_GENRE_GARAGE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 30}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_BREAKBEAT, VX_GENRE_GARAGE}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_BREAKBEAT, VX_GENRE_GARAGE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_BREAKBEAT, VX_GENRE_GARAGE}});
  // Drum phrases of either genre qualify, provided they include pitch 36.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_BREAKBEAT, VX_GENRE_GARAGE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  PadFamilyTracksAndSlots(*this);

  // Called on its own so that the two added sections come directly after "Intro1" and before
  // "IntroRamp" in the recorded order.
  PadSectionIntro1(*this);
  AddSection("IntroPad", "Intro", VX_SECTION_INTRO);
  // The pad joins the bass intro. The arrangement can leave the pad out, and then the bass intro
  // still fills the section.
  Place("IntroPad", "Pad1", "Original", true);
  Place("IntroPad", "BassIntro", "Original", true);
  AddSection("IntroMelody", "Intro", VX_SECTION_INTRO);
  // Uses the slot and variation of "Verse1", so the intro brings in the melody that the first
  // verse takes up. It needs no slot beyond those PadFamilyTracksAndSlots has recorded.
  Place("IntroMelody", "MelodyA1", "Original", true);
  Place("IntroMelody", "BassIntro", "Original", true);
  // Still needed in full: besides the verses, choruses and outros it records "IntroRamp" and
  // "IntroBuildup1", which the options below name.
  PadSectionsFromIntroRamp(*this);

  PadFamilyLines(*this);

  // Replaces Jewish's three group-1 options. Calling PadFamilySongForm here would add those to the
  // group as well and shift the odds between the intros.
  AddSongFormOption(1, "Intro1 | IntroMelody");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroPad > IntroBuildup1");
  AddSongFormOption(1, "IntroPad | IntroMelody > IntroBuildup1");
  // Stands once among four options, so the buildup alone opens a smaller share of songs than in
  // the other styles of the module, where it is one of three.
  AddSongFormOption(1, "IntroBuildup1");
  // Called directly, because PadFamilySongForm would bring its own group 1 along. Groups 2 to 6
  // name none of the added intros, so they fit Breakbeat unchanged.
  FrameSongFormGroups2To6(*this);
  return {mErrorCode, mErrorText};
}
