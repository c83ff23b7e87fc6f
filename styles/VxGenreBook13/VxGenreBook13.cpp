/*
 * Fills the rule tables of three related styles, each through one Build() that is a straight run
 * of calls on the inherited kit, with no branch or loop. The tables are joined by text ids: a
 * track names a role, a slot names a track and a phrase model, a placement names a section, a slot
 * and one variation of that slot, and a song-form option names sections. Ids are recorded before
 * the rows that refer to them, so the order from roles down to song form matters to a reader and
 * should be kept. A misspelt id still compiles, because ids are plain strings.
 */
#include "VxGenreBook13.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Downtempo: tempos 68-105, no bass, a pad that fills the intro, melodies of long notes, percussion
// searching for note 38.

VxBuildResult VxGenreBook13::Build() {
  // The qualified name calls the base version directly. A plain Build() would dispatch to this
  // override again and recurse without end. Its return value is dropped here, since the result is
  // read from the members at the end.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_DOWNTEMPO);
  // Repeated values carry weight: 80 and 85 stand three times among the 27 entries, 68 only once.
  // Under an even pick by position 80 would come up 3 times in 27, so removing duplicates would
  // change the balance, not just the length.
  SetTempos(
      {68, 70, 72, 74, 76, 76, 78, 78, 80, 80, 80, 82, 82, 84, 84, 85, 85, 85, 88, 88, 90, 90, 92, 94, 96, 100, 105});
  SetVelocityBounds(210, 60);

  // A role takes three calls under one id: the name, the kind and the instrument paths. Both
  // melody tracks below name "Lead", so a change to this list reaches MelodyA and MelodyB
  // together.
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Raw string literals keep each backslash as written; in ordinary literals every one would have
  // to be doubled. Four entries end in a name instead of \*: Strings & Horns, Space Flute,
  // Percussive Organ 7 and Guitar Wah.
  AddRoleInstruments("Lead", {R"(Combinations\Strings & Horns)",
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
  // "Pad" is used as the id of a role, a phrase model and a track. Which one is meant depends on
  // the argument position, so renaming one of them means checking each call that mentions the
  // word.
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Wind\Voice\Echo Drops\*)", R"(Wind\Voice\Choir\*)",
                             R"(Synth\Synth Vox\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Voice\Whistle\*)"});
  // The path list is a lone "*", so the list itself narrows nothing and the drum kit kind is the
  // only restriction stated for this role.
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  // No other call in this method declares variations, so the names "Original" and "RandomOffset"
  // in the slots and placements below rest on this one.
  AddStandardVariationTypes();

  // Designated initializers must follow the order in which the struct declares its members, so a
  // new filter has to be inserted at its proper place. Members left out, such as the density here,
  // keep their defaults.
  AddPhraseModel("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16},
                            .genre = {VX_GENRE_DOWNTEMPO},
                            .note_span = {3, 127},
                            .note_avg_len = {20, 200}});
  // Pads are filtered by note density where melodies are filtered by span and average length. The
  // measure counts are 4, 8 and 16 only, while melodies also accept odd lengths such as 3, 5 and
  // 7.
  AddPhraseModel("Pad", {.measures = {4, 8, 16}, .genre = {VX_GENRE_DOWNTEMPO}, .note_density = {3, 8}});
  // Both numbers of the pair are 38, so one single note is asked for. The drum sound kind is a
  // further condition beside it.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8, 16},
                                .genre = {VX_GENRE_DOWNTEMPO},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {38, 38}});

  // The last argument is the role id that links the track to its instruments. MelodyA and MelodyB
  // have equal settings and differ in id and label, which lets verses and choruses use separate
  // melodic tracks.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // A1 and A2 are separate slots on one track, both fed by the "Melody" model, so Verse1 and
  // Verse2 can refer to different material. The list in braces holds the variations that
  // placements may name for this slot.
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 90, 0, 70, "Pad");
  // The single pad slot serves the intro, the buildup, both verses and the bridge, so a change to
  // it is felt in all of them. The number pair of the melody slots is left out here.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  // Percussion is recorded through the grouped call, and its arrangement line further down uses
  // the grouped form as well. Change the two together.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 70, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // The first argument is the id that placements and song-form options use; the second is a label.
  // Intro1 holds the pad alone, and the buildup repeats it with percussion added.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "Pad1", "Original", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  // Verse1 and Verse2 share Pad1 and percussion. They are told apart by their melody slot and by
  // the pad variation, which is "RandomOffset" here and "Original" in Verse2.
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Percussion1", "Original", true);
  // Both choruses leave the pad out and move to the MelodyB track. Chorus1 takes MelodyB1 and
  // Chorus2 takes MelodyB2, under the same label and section kind.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // The bridge reuses the melody slot of Chorus2 under another variation, so replacing MelodyB2
  // alters both sections. It is also the one section after the intro without percussion.
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  // The fourth argument is omitted here, while the other placements of this style pass true.
  Place("Outro1", "Percussion1", "Original");

  // One line per track, in the order the tracks were added. A new track needs its line here too.
  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddArrangementLine("Pad");
  AddGroupedArrangementLine("Percussion");

  // The number is the song part, and rows with the same number are alternatives for it. Taking the
  // first row of each part gives Intro1, then Verse1, Chorus1, Verse2, Chorus1, then Bridge, then
  // Verse1, Chorus2, then Bridge, Verse1, Verse2, Chorus2, then Outro1: 13 sections.
  AddSongFormOption(1, "Intro1");
  AddSongFormOption(1, "Intro1 > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  // Each row of part 4 opens with Verse1 and closes with a chorus. That keeps the bridge that ends
  // part 3 apart from the one that may open part 5.
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1");
  // The result is read once, after the last table call. No call above is checked on its own, so
  // the method runs to the end whatever the error members hold on the way.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Chillout: tempos 88-122, the Downtempo tables with a shorter lead list, shorter melody notes and
// percussion searching for note 36.

VxBuildResult VxChilloutStyle::Build() {
  // From the tracks down to the song form, the rows of this method equal those of Downtempo.
  // Nothing is shared in code, so a change meant for both styles has to be made twice.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_CHILLOUT);
  // The 24 entries thicken around the middle: 104 stands three times, while 100, 102, 106 and 108
  // stand twice. An even pick by position would give 104 in 3 cases of 24, and 88 in one.
  SetTempos({88,  90,  92,  94,  96,  98,  100, 100, 102, 102, 104, 104,
             104, 106, 106, 108, 108, 110, 112, 114, 116, 118, 120, 122});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Compared with the Downtempo list, four paths are absent: Poly Synth, Synth Lead, Wave\Saw and
  // Wave\Triangle. That leaves 21 of 25, in the same order.
  AddRoleInstruments("Lead", {R"(Combinations\Strings & Horns)",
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
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Wind\Voice\Echo Drops\*)", R"(Wind\Voice\Choir\*)",
                             R"(Synth\Synth Vox\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Voice\Whistle\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The average length range {10, 40} meets Downtempo's {20, 200} only between 20 and 40. The
  // measures and the span are the same, so length and genre are what separate the two melody
  // searches.
  AddPhraseModel("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16},
                            .genre = {VX_GENRE_CHILLOUT},
                            .note_span = {3, 127},
                            .note_avg_len = {10, 40}});
  AddPhraseModel("Pad", {.measures = {4, 8, 16}, .genre = {VX_GENRE_CHILLOUT}, .note_density = {3, 8}});
  // The genre list has one entry, so no neighbouring style widens the search. Adding a genre here
  // would affect percussion alone, as each model carries its own list.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8, 16},
                                .genre = {VX_GENRE_CHILLOUT},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 90, 0, 70, "Pad");
  // "RandomOffset" has to stay in this list because Verse1 places the pad with it; the other
  // sections that use the pad ask for "Original".
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 70, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "Pad1", "Original", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // MelodyB2 needs both of its variations: Chorus2 places "Original" and the bridge places
  // "RandomOffset".
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddArrangementLine("Pad");
  AddGroupedArrangementLine("Percussion");

  // With one row taken for each part, the shortest song has 1+3+1+2+3+1 = 11 sections and the
  // longest 2+4+2+3+4+1 = 16.
  AddSongFormOption(1, "Intro1");
  AddSongFormOption(1, "Intro1 > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1");
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Ambient: tempos 50-86, velocity bounds (170, 60), a nature effect track of any genre, percussion
// searching for note 41, one song-form option of two outros.

VxBuildResult VxAmbientStyle::Build() {
  // The longest of the three builders: it adds one more role, model and track, and with them an
  // extra outro, to the shape used by Downtempo and Chillout.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_AMBIENT);
  // All 33 values are even, and 64 and 66 stand three times each, so an even pick by position
  // would land on one of those two in 6 cases of 33.
  SetTempos({50, 52, 54, 56, 56, 58, 58, 60, 60, 62, 62, 64, 64, 64, 66, 66, 66,
             68, 68, 70, 70, 72, 72, 74, 74, 76, 76, 78, 78, 80, 82, 84, 86});
  // Only the first bound differs from the 210 of the other two styles; the second stays at 60.
  SetVelocityBounds(170, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments("Lead", {R"(Combinations\Strings & Horns)",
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
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // These are the same 14 paths as in Downtempo, but Synth Vox stands before the wind voices here
  // instead of among them.
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Synth\Synth Vox\*)", R"(Wind\Voice\Echo Drops\*)",
                             R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Voice\Whistle\*)"});
  // This role has its own effect kind, and just one path feeds it. The Nature track below is the
  // only one that names it.
  AddRole("NatureEffect");
  AddRoleKind("NatureEffect", VX_TYPE_EFFECT);
  AddRoleInstruments("NatureEffect", {R"(Effects\Nature\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16},
                            .genre = {VX_GENRE_AMBIENT},
                            .note_span = {3, 127},
                            .note_avg_len = {20, 200}});
  AddPhraseModel("Pad", {.measures = {4, 8, 16}, .genre = {VX_GENRE_AMBIENT}, .note_density = {3, 8}});
  // The genre member is left out, so this model sets no genre of its own, unlike the other three.
  // It is filtered by length and density instead, and limited to short phrases of 2 to 4 measures.
  AddPhraseModel("NatureFrag", {.measures = {2, 3, 4}, .note_avg_len = {30, 160}, .note_density = {10, 20}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8, 16},
                                .genre = {VX_GENRE_AMBIENT},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {41, 41}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 90, 0, 70, "Pad");
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  // The id chain runs from the track "Nature" to the role "NatureEffect", and from the slot
  // "Nature1" to the model "NatureFrag". The slot lists "Original" alone, which is what each of
  // its placements uses.
  AddTrack("Nature", "Nature", VX_TRACK_KIND_EFFECT, 80, 0, 90, "NatureEffect");
  AddSlot("Nature1", "Nature", "NatureFrag", "Nature 1", {"Original"});
  // The last number is 100 here, against 110 for percussion in the other two styles.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 70, 0, 100, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "Pad1", "Original", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  // Placements of Nature1 omit the fourth argument wherever they occur: in the buildup, the bridge
  // and Outro2. The pad and percussion beside it here pass true.
  Place("IntroBuildup1", "Nature1", "Original");
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Nature1", "Original");
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Percussion1", "Original");
  // Outro2 is Outro1 with the nature effect added. Both carry the same label and kind, so only the
  // id tells them apart in the song form.
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");
  Place("Outro2", "Nature1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddArrangementLine("Pad");
  // The text starts with the track id but has three cells split by bars, unlike the one-name lines
  // around it.
  AddArrangementLine("Nature | X | X");
  AddGroupedArrangementLine("Percussion");

  // The rows per part number 3, 2, 3, 3, 2 and 1, so choosing one for each part allows 3*2*3*3*2*1
  // = 108 combinations before the outro choice is counted.
  AddSongFormOption(1, "Intro1");
  AddSongFormOption(1, "Intro1 > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  // The bar offers two sections within one row, whereas ">" puts sections one after another.
  // Written with ">", this row would play both outros.
  AddSongFormOption(6, "Outro1 | Outro2");
  return {mErrorCode, mErrorText};
}
