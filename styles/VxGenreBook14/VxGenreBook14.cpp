/*
 * Records the rule tables of two sibling styles that search each other's genre for phrases. Each
 * Build() runs its calls from top to bottom without branches: roles, variations, phrase models,
 * tracks with slots, sections with placements, arrangement lines and finally the song form. Later
 * rows refer to earlier ones by string id, so a renamed role, slot or section must be renamed in
 * each row that mentions it. The two methods do not call each other, and most of their rows are
 * equal, so a change meant for both has to be entered twice.
 */
#include "VxGenreBook14.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Drum & Bass: tempos 155-180, models searching [19, 41], a bass intro model by note length, three
// verses and two bridges.

VxBuildResult VxGenreBook14::Build() {
  // The explicit base call comes first. Without the qualifier the virtual call would come back to
  // this method and never finish.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_DRUM_AND_BASS);
  // Eight entries, with 165 and 170 listed twice. An even pick by position would give each of
  // those two in 2 cases of 8, and the other four in one case each.
  SetTempos({155, 160, 165, 165, 170, 170, 175, 180});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Both melody tracks name this role, so they share one instrument list. Orchestra Hit Tech is
  // the one entry given by its full name; the rest take a whole branch with \*.
  AddRoleInstruments("Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Synth\Bass & Lead\*)",
                              R"(Synth\Charang\*)", R"(Synth\Poly Synth\*)", R"(Synth\Synth Calliope\*)",
                              R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)",
                              R"(Wind\Calliope\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // The sine and triangle waves are listed for pads, whereas the lead list has saw and square, so
  // no wave branch is shared by the two roles.
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Synth\Wave\Sine\*)", R"(Synth\Wave\Triangle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  // The variation names in the slots below, "VelocityRamp" among them, are not declared by any
  // other call in this method.
  AddStandardVariationTypes();

  // The genre list holds the style's own genre first and its sibling second. The same pair is
  // repeated in all five models, so a change to the search has to be made five times.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_DRUM_AND_BASS, VX_GENRE_JUNGLE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_DRUM_AND_BASS, VX_GENRE_JUNGLE}, .note_density = {5, 11}});
  // The regular bass asks for the bass sound kind and exactly 8 measures, the same single length
  // as the pad.
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_DRUM_AND_BASS, VX_GENRE_JUNGLE}, .sound_kinds = {VX_SOUND_BASS}});
  // The intro bass sets no sound kind. It filters by an average note length of 2 to 40 and also
  // accepts 2, 4 and 6 measures, so it can match phrases that the "Bass" model excludes.
  AddPhraseModel(
      "BassIntro",
      {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_DRUM_AND_BASS, VX_GENRE_JUNGLE}, .note_avg_len = {2, 40}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_DRUM_AND_BASS, VX_GENRE_JUNGLE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  // In this style each variation in a slot's list is used by at least one placement, and no
  // placement asks for one outside the list. Only MelodyB2, Pad1, Bass1 and BassIntro hold a
  // second variation.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB3", "MelodyB", "Melody", "Melody B3", {"Original"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // Pad1 carries most of the pad work: the buildup, two verses and both bridges. Pad2 belongs to
  // Verse3 alone.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddSlot("Pad2", "Pad", "Pad", "Pad 2", {"Original"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // "BassIntro" is both the slot id and the model id, in first and third position. Placements
  // refer to the slot. It lies on the Bass track, so it uses the same role as Bass1 and Bass2, and
  // the same pair {36, 60}.
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // Intro1 and IntroRamp hold the same slot and differ only in its variation, "Original" against
  // "VelocityRamp". Both omit the fourth argument, which the buildup passes as true.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  // Verse1 and Verse2 swap their varied part: the first offsets the pad and keeps the bass, the
  // second keeps the pad and offsets the bass.
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Verse3", "Verse", VX_SECTION_VERSE);
  // Verse3 changes all its tonal material: its melody comes from the MelodyB track, and Pad2 and
  // Bass2 replace Pad1 and Bass1. Only the percussion is common to the three verses.
  Place("Verse3", "MelodyB3", "Original", true);
  Place("Verse3", "Pad2", "Original", true);
  Place("Verse3", "Bass2", "Original", true);
  Place("Verse3", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // Chorus1 layers two melody tracks, bringing back MelodyA1 from Verse1 under MelodyB1. Chorus2
  // has a single melody. Both go without a pad.
  Place("Chorus1", "MelodyA1", "Original", true);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // The bridges have no percussion. Each borrows its melody: Bridge1 offsets the one of Chorus2,
  // and Bridge2 repeats the one of Verse3, so edits to MelodyB2 or MelodyB3 reach a bridge as
  // well.
  AddSection("Bridge1", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge1", "MelodyB2", "RandomOffset", true);
  Place("Bridge1", "Pad1", "Original", true);
  Place("Bridge1", "Bass2", "Original", true);
  AddSection("Bridge2", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge2", "MelodyB3", "Original", true);
  Place("Bridge2", "Pad1", "Original", true);
  Place("Bridge2", "Bass1", "Original", true);
  // Outro1 keeps bass and percussion, Outro2 percussion alone, so playing them in sequence thins
  // the song out step by step.
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // The pad line is written as three cells, while the other tracks give just their id.
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The bar offers a choice inside one row: here the plain or the ramped bass intro. Since the two
  // sections share their slot, the choice affects only the variation.
  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // Taking the first row of each part gives 1+5+1+3+4+2 = 16 sections. In the first row of part 2
  // the doubled chorus stands before Verse3, in the second row after it.
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1 > Chorus1 > Verse3");
  AddSongFormOption(2, "Verse1 > Verse2 > Verse3 > Chorus1 > Chorus1");
  AddSongFormOption(3, "Bridge1");
  AddSongFormOption(3, "Verse1 > Bridge1");
  AddSongFormOption(3, "Verse2 > Bridge1");
  AddSongFormOption(3, "Verse3 > Bridge1");
  AddSongFormOption(4, "Verse1 > Chorus1 > Chorus2");
  AddSongFormOption(4, "Verse2 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(4, "Verse2 > Verse3 > Chorus1");
  // Part 5 is the only place where Bridge2 is used; part 3 ends in Bridge1 in each of its rows.
  // All three rows here close on Chorus2, which leads into the outros.
  AddSongFormOption(5, "Bridge2 > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Bridge2 > Verse2 > Verse3 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  // The code and text are read after the last call, so they show the state left by the whole run
  // and not that of a single row.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Jungle: the Drum & Bass tables with its own genre first, a longer lead and bass list and its own
// first options of song parts 2 and 4.

VxBuildResult VxJungleStyle::Build() {
  // The tracks, slots, sections, placements and arrangement lines below equal those of Drum & Bass
  // row for row. The differences lie in the role lists, the genre order and the song form.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_JUNGLE);
  SetTempos({155, 160, 165, 165, 170, 170, 175, 180});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Three paths are new against the Drum & Bass list: Koto 28, Strings\Piano\* and Synth\Flute\*,
  // which makes 14 instead of 11.
  AddRoleInstruments(
      "Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
               R"(Synth\Bass & Lead\*)", R"(Synth\Charang\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)",
               R"(Synth\Synth Calliope\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)",
               R"(Wind\Calliope\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Synth\Wave\Sine\*)", R"(Synth\Wave\Triangle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // The first two paths and the last are those of Drum & Bass. The fingered, fretless, picked and
  // slap branches are added by name beside Electric\Bass, as siblings of it and not folders below
  // it.
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Electric\Bass\*)",
                              R"(Strings\Guitar\Electric\Fingered Bass\*)",
                              R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
                              R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // Apart from the order of the two genres, the five models have the same filters as in Drum &
  // Bass. Both genres are searched in either style.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_JUNGLE, VX_GENRE_DRUM_AND_BASS},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_JUNGLE, VX_GENRE_DRUM_AND_BASS}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_JUNGLE, VX_GENRE_DRUM_AND_BASS}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "BassIntro",
      {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_JUNGLE, VX_GENRE_DRUM_AND_BASS}, .note_avg_len = {2, 40}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_JUNGLE, VX_GENRE_DRUM_AND_BASS},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB3", "MelodyB", "Melody", "Melody B3", {"Original"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // Verse1 needs "RandomOffset" on Pad1, Verse2 needs it on Bass1, and Bridge1 on MelodyB2.
  // Dropping it from one of these lists would leave a placement naming a variation that its slot
  // does not have.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddSlot("Pad2", "Pad", "Pad", "Pad 2", {"Original"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  // This is the only placement of "VelocityRamp" in the style, and the reason BassIntro lists it.
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Verse3", "Verse", VX_SECTION_VERSE);
  Place("Verse3", "MelodyB3", "Original", true);
  Place("Verse3", "Pad2", "Original", true);
  Place("Verse3", "Bass2", "Original", true);
  Place("Verse3", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyA1", "Original", true);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge1", "Bridge", VX_SECTION_BRIDGE);
  // The slot of Chorus2 returns here with an offset, over Bass2, which Chorus2 also uses. The pad
  // takes the place of the percussion.
  Place("Bridge1", "MelodyB2", "RandomOffset", true);
  Place("Bridge1", "Pad1", "Original", true);
  Place("Bridge1", "Bass2", "Original", true);
  AddSection("Bridge2", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge2", "MelodyB3", "Original", true);
  Place("Bridge2", "Pad1", "Original", true);
  Place("Bridge2", "Bass1", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // This row differs from Drum & Bass: the doubled chorus comes straight after Verse1, and a third
  // chorus closes the part. Both rows of part 2 therefore end in Chorus1.
  AddSongFormOption(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Verse3 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Verse3 > Chorus1 > Chorus1");
  AddSongFormOption(3, "Bridge1");
  AddSongFormOption(3, "Verse1 > Bridge1");
  AddSongFormOption(3, "Verse2 > Bridge1");
  AddSongFormOption(3, "Verse3 > Bridge1");
  // The first two rows of part 4 are this style's own. Chorus2 follows Verse1 directly, once or
  // twice, and the remaining two rows match Drum & Bass. First rows throughout give 1+6+1+2+4+2 =
  // 16 sections, the same total with one section moved from part 4 to part 2.
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(4, "Verse2 > Verse3 > Chorus1");
  AddSongFormOption(5, "Bridge2 > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Bridge2 > Verse2 > Verse3 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  // The outros can be played in sequence or singly. The sequence runs from bass with percussion to
  // percussion alone, so reversing it would bring the bass back at the end.
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}
