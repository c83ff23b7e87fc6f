/*
 * Records the rule set of a single style in one method, without helpers, because no second style
 * shares its rows. The calls go from general settings to roles, variation types, phrase models,
 * tracks with slots, sections with placements, arrangement lines and song form, so that names are
 * recorded before later rows use them. Everything is stored in the VxRuleKit base, and its error
 * members form the result.
 */
#include "VxGenreBook22.h"

#include "VxConstants.h"

// Ragtime: the common rule set of its group with its own tempos and paths; the phrase models also
// accept phrases without a genre, and the percussion model asks for no particular note.
VxBuildResult VxGenreBook22::Build() {
  // This calls the base class version directly; without the qualifier the method would call
  // itself.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_RAGTIME);
  // Four of the 16 entries are 120 and three are 125, with 110 and 115 twice each; the repeats
  // carry weight in the list and are not leftovers to be merged.
  SetTempos({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Entries ending in "\*" cover a folder, while others such as "Clavinet 28" or "Flute 10" name
  // one instrument, so a single sound can be admitted without its neighbours. The literals must
  // stay raw: "\12" in "12 String" would otherwise become a newline character.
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

  // The slots below name "Original", "RandomOffset" and "VelocityRamp", which no row of this
  // method declares; this is the only step that deals with variation types.
  AddStandardVariationTypes();

  // VX_GENRE_NONE is repeated in all five models because each has its own filter; dropping it from
  // one would narrow that model only. Designated initializers must follow the declaration order of
  // the fields, and a field left out, such as note_density here, keeps its default.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_RAGTIME, VX_GENRE_NONE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_RAGTIME, VX_GENRE_NONE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_RAGTIME, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_RAGTIME, VX_GENRE_NONE}});
  AddPhraseModel("Percussion",
                 {.measures = {2, 4, 8}, .genre = {VX_GENRE_RAGTIME, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_DRUMS}});

  // From here to the arrangement lines the rows equal those of the Rock style, but they are a
  // separate copy, since Rock's helpers are local to their own file. A change there does not
  // arrive here.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // Pad1 ends after its variations, without the number pair that the melody and bass slots pass;
  // Percussion1 does the same.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // "BassIntro" appears twice in this call, first as the slot's own name and then as the phrase
  // model it uses.
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // The intros give the bass alone, the buildup adds pad and percussion, and the verses bring in
  // the first melody track. The outros reduce the band again, from bass and percussion to
  // percussion only.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  // Pad1 is offset here and plain in Verse2, where Bass1 is offset instead, so the verses differ
  // in accompaniment as well as in melody slot.
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // The melody of Chorus2 returns here with an offset, and the section places no percussion.
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // The X among the alternatives lets the pad drop out; sections such as the bridge, which place
  // Pad1, must still work without it.
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
