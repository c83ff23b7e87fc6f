/*
 * Builds the rule tables of three dance genres as chains of string ids. A role lists instruments,
 * a track names a role, and a slot names a track and a phrase model. A section then places a slot
 * in one of the variations that slot lists, and arrangement lines name tracks. Garage also spells
 * out its song form in section ids, while the other two take the shared options. The compiler
 * checks none of these strings, so a renamed id must be changed in every later call that quotes
 * it. Everything accumulates in the object itself, and only the error pair is returned.
 */
#include "VxGenreBook09.h"

#include "VxConstants.h"

// Each style of the module records all its tables in full; the styles share only the frame of Build()
// (the base Build() first, then the builder calls in table order, the error pair last).

// ---------------------------------------------------------------------------------------------
// Garage: tempos 128-135, models searching [30, 6], four intros (plain and ramped bass, pad, melody)
// and a four-option first song part.

VxBuildResult VxGenreBook09::Build() {
  // The qualified name makes this a direct call to the base method. A bare Build() would dispatch
  // virtually to this same override and recurse without end. It comes first so that the base work
  // is done before any table is filled.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_GARAGE);
  // 130 stands twice among the five entries, so this is a list and not a set. Sorting out the
  // repeat would change the share of 130 from two entries in five to one in four.
  SetTempos({128, 130, 130, 132, 135});
  // The larger number goes first here, the opposite of the slot ranges further down, which put the
  // low end first, as in {36, 95}.
  SetVelocityBounds(210, 60);

  // A role takes three calls tied together only by the repeated name: the role, its kind and its
  // instruments. The name returns as the last argument of the track that uses the role.
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Raw string literals keep the backslashes of the instrument paths as they are. In an ordinary
  // literal each one would have to be doubled, or it would start an escape sequence. The lead and
  // pad lists overlap in the Saw and Square wave paths.
  AddRoleInstruments(
      "Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
               R"(Synth\Bass & Lead\*)", R"(Synth\Charang\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)",
               R"(Synth\Synth Calliope\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)",
               R"(Wind\Calliope\*)", R"(Wind\Organ\+)", R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)",
               R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad",
                     {R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)", R"(Synth\Wave\Saw\*)",
                      R"(Synth\Wave\Square\*)", R"(Synth\Wave\Sine\*)", R"(Synth\Wave\Triangle\*)"});
  AddRole("Bass");
  // The role kind and the track kind come from separate sets of constants. The bass role is
  // melodic like the lead and the pad, and only its track further down carries the bass kind.
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  // The slots below use three variation names, Original, RandomOffset and VelocityRamp, and
  // nothing else in this method introduces them. Keep this call ahead of the slots.
  AddStandardVariationTypes();

  // Designated initialisers must follow the order in which the fields are declared, so a new
  // filter has to go in at its proper place. A field left out keeps its default. This one model
  // serves all four melody slots, so a change here reaches verses and choruses alike.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_GARAGE, VX_GENRE_BREAKBEAT},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 30}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_GARAGE, VX_GENRE_BREAKBEAT}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_GARAGE, VX_GENRE_BREAKBEAT}, .sound_kinds = {VX_SOUND_BASS}});
  // Looser than the Bass model in two ways: it sets no sound kind, and it accepts 2, 4 and 6
  // measures besides 8. Only the BassIntro slot draws on it.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_GARAGE, VX_GENRE_BREAKBEAT}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_GARAGE, VX_GENRE_BREAKBEAT},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  // The melody rows show the argument order best, because their ids differ. MelodyA1 is the slot,
  // MelodyA its track, Melody its phrase model and "Melody A1" its label. For the pad and bass,
  // the track, the role and the model share one name although they are separate entries.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  // The three bass slots divide the song between them. Bass1 carries the buildup and the verses,
  // Bass2 the choruses, the bridge and the first outro, and BassIntro the intros. A section may
  // ask only for a variation its slot lists, so Bass2 can be placed only as Original.
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // Percussion is the one track added through the grouped call, and its arrangement line below
  // uses the grouped form as well. Change the two together.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // Several sections may share a label and a kind, as the four intros do, so the first argument is
  // what tells them apart. The last argument of Place is left out in Intro1, IntroRamp and both
  // outros, and is true in all other sections.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroPad", "Intro", VX_SECTION_INTRO);
  Place("IntroPad", "Pad1", "Original", true);
  Place("IntroPad", "BassIntro", "Original", true);
  AddSection("IntroMelody", "Intro", VX_SECTION_INTRO);
  Place("IntroMelody", "MelodyA1", "Original", true);
  Place("IntroMelody", "BassIntro", "Original", true);
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  // Both verses use the same pad, bass and percussion slots. They differ in the melody slot and in
  // which part is offset: the pad in Verse1, the bass in Verse2.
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
  // The choruses switch to the MelodyB track and to Bass2 and place no pad. Chorus1 and Chorus2
  // differ in their melody slot alone.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // The bridge takes the melody slot of Chorus2 in its offset variation, brings the pad back and
  // places no percussion.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  // The outros thin out step by step: bass and percussion first, then percussion alone. An option
  // that runs Outro1 into Outro2 therefore loses the bass halfway.
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // The only arrangement line here that is more than a track id. Two of its three entries name the
  // pad track, and the third, X, is not a track of this style.
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The number is the song part, and rows with the same number are alternatives for it. Parts 1 to
  // 6 have 4, 2, 3, 3, 2 and 3 rows. Taking one row for each part gives 4 x 2 x 3 x 3 x 2 x 3 =
  // 432 combinations, before counting the choices inside a row. Each name must be a section id
  // declared above.
  AddSongFormOption(1, "Intro1 | IntroMelody");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroPad > IntroBuildup1");
  AddSongFormOption(1, "IntroPad | IntroMelody > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // A section may occur more than once in a row, as Chorus1 does here. Chorus2 is held back until
  // parts 4 and 5.
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  // The same text also stands under part 2. The leading number keeps the two rows apart, so this
  // is not a stray duplicate.
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  // No builder call is checked on its own, and the method has no early exit. Whatever the two
  // members hold at this point is the result of the whole build.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Dubstep: tempos 130-150, lead and backing tracks with long-note models of 3 to 16 measures, two
// unranged pad slots, a bass model without genre, percussion searching [21, 28].

VxBuildResult VxDubstepStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_DUBSTEP);
  // Thirteen entries with the weight in the middle: 140 appears three times, 135, 142 and 145
  // twice, and the other four once. Keep the repeats when editing.
  SetTempos({130, 132, 135, 135, 140, 140, 140, 142, 142, 145, 145, 148, 150});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments("Lead", {R"(Synth\Poly Synth\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Lead\*)",
                              R"(Synth\Synth Vox\*)", R"(Synth\Wave\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // The five paths of the lead plus Synth Brass. The two lists are written out separately, so a
  // path meant for both has to be added twice.
  AddRoleInstruments("Backing", {R"(Synth\Poly Synth\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Brass\*)",
                                 R"(Synth\Synth Lead\*)", R"(Synth\Synth Vox\*)", R"(Synth\Wave\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Synth\Pad\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody", {.measures = {3, 4, 5, 6, 7, 8, 9, 10, 16},
                            .genre = {VX_GENRE_DUBSTEP},
                            .note_span = {2, 60},
                            .note_avg_len = {20, 140}});
  // The filters equal those of the Melody model, but this is a model of its own. The backing can
  // thus be tuned without touching the lead, and a change meant for both must be made in both.
  AddPhraseModel("Backing", {.measures = {3, 4, 5, 6, 7, 8, 9, 10, 16},
                             .genre = {VX_GENRE_DUBSTEP},
                             .note_span = {2, 60},
                             .note_avg_len = {20, 140}});
  AddPhraseModel("Pad", {.measures = {8, 16}, .genre = {VX_GENRE_DUBSTEP}, .note_avg_len = {10, 40}});
  // With genre left out, the field keeps its default, and length and average note length are the
  // only filters set. The intro model below does name the genre and the bass sound kind.
  AddPhraseModel("Bass", {.measures = {2, 4, 8}, .note_avg_len = {18, 42}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_DUBSTEP}, .sound_kinds = {VX_SOUND_BASS}});
  // The style's own genre comes first and the neighbouring one second. Future Bass lists the same
  // pair the other way round.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_DUBSTEP, VX_GENRE_FUTURE_BASS},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 90, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Pad");
  // Both pad slots list Original alone, so a section that wanted an offset pad would need the
  // variation added here first.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original"});
  AddSlot("Pad2", "Pad", "Pad", "Pad 2", {"Original"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 90, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  // The lead plays in the verses only, one slot for each verse, with the backing beside it and no
  // pad.
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "Lead1", "Original", true);
  Place("Verse1", "Backing1", "Original", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "Lead2", "Original", true);
  Place("Verse2", "Backing2", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  // In the choruses the pad replaces the lead, while the backing slot of the matching verse
  // carries on: Backing1 in Verse1 and Chorus1, Backing2 in Verse2 and Chorus2.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "Backing1", "Original", true);
  Place("Chorus1", "Pad1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "Backing2", "Original", true);
  Place("Chorus2", "Pad2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "Backing2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("Lead");
  AddArrangementLine("Backing");
  AddArrangementLine("Pad");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The call takes no arguments, so a section renamed or dropped above cannot be passed on to it.
  // The two styles that use it declare the same ten section ids. Garage, with two more intros,
  // writes its own options instead.
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Future Bass: tempos 130-150, a backing model of arpeggios of any genre, a bass model of any genre
// with a narrow note length, a string section, percussion searching [28, 21].

VxBuildResult VxFutureBassStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_FUTURE_BASS);
  // The same thirteen values as in Dubstep, held as a separate copy, so an edit to one style
  // leaves the other as it is.
  SetTempos({130, 132, 135, 135, 140, 140, 140, 142, 142, 145, 145, 148, 150});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Banjo\*)", R"(Strings\Guitar\12 String\*)",
               R"(Strings\Guitar\Electric\Clean\*)", R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)",
               R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)", R"(Strings\Piano\*)", R"(Synth\Bass & Lead\*)",
               R"(Synth\Synth Lead\*)", R"(Wind\Flute\Flute 10)", R"(Wind\Organ\+)", R"(Wind\Organ\Hammond\*)",
               R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // Unlike in Dubstep, lead and backing share no path: the backing is limited to the wave folder,
  // which the lead list does not contain.
  AddRoleInstruments("Backing", {R"(Synth\Wave\*)"});
  AddRole("StringSection");
  AddRoleKind("StringSection", VX_TYPE_MELODIC);
  AddRoleInstruments("StringSection",
                     {R"(Strings\Cello\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
                      R"(Strings\Tremolo Strings\*)", R"(Strings\Violin\*)", R"(Synth\Synth Strings\*)"});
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

  AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {VX_GENRE_FUTURE_BASS}, .note_span = {3, 127}, .note_avg_len = {10, 60}});
  // The sound kind does the selecting here, and leaving out the genre is deliberate to the rule:
  // adding one would narrow the search to that genre's arpeggios.
  AddPhraseModel("Backing", {.measures = {8}, .sound_kinds = {VX_SOUND_ARPEGGIO}});
  AddPhraseModel("StringSection", {.measures = {8}, .genre = {VX_GENRE_FUTURE_BASS}, .note_avg_len = {10, 40}});
  // The upper bound is the same 42 as in the Dubstep bass, but the lower one is 38 instead of 18,
  // so the window shrinks from 24 to 4. An average of 30 would pass there and fail here.
  AddPhraseModel("Bass", {.measures = {2, 4, 8}, .note_avg_len = {38, 42}});
  AddPhraseModel("BassIntro",
                 {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_FUTURE_BASS}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_FUTURE_BASS, VX_GENRE_DUBSTEP},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 90, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  // Fills the place of the Dubstep pad, with the same three track numbers and the same positions
  // in the sections. The difference is that its slots carry a range.
  AddTrack("StringSection", "String Section", VX_TRACK_KIND_MELODIC, 70, 0, 80, "StringSection");
  AddSlot("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  AddSlot("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 90, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  // From here the sections match those of Dubstep one for one, with StringSection1 and
  // StringSection2 standing where Pad1 and Pad2 do. A change to the common layout has to be made
  // in both methods.
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "StringSection1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "Lead1", "Original", true);
  Place("Verse1", "Backing1", "Original", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "Lead2", "Original", true);
  Place("Verse2", "Backing2", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "Backing1", "Original", true);
  Place("Chorus1", "StringSection1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "Backing2", "Original", true);
  Place("Chorus2", "StringSection2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // Backing2 is offset here, which is the reason its slot must list RandomOffset. As in the other
  // styles, the bridge has no percussion.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "Backing2", "RandomOffset", true);
  Place("Bridge", "StringSection1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("Lead");
  AddArrangementLine("Backing");
  AddArrangementLine("StringSection");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The shared options rely on the section ids above, so keep their spelling the same as in
  // Dubstep.
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
