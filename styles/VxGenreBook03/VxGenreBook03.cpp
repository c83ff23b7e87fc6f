/*
 * Records the rule sets of five styles, Jazz, RnB, Blues, Funk and Soul, without composing any
 * music itself. Each Build() runs the base step and then adds its rules in one fixed sequence, so
 * that a name is declared before later calls refer to it. The parts are tied together by text ids
 * alone: a track names a role, a slot names a track and a model, a placement names a section, a
 * slot and a variation, and arrangement lines and song forms name tracks and sections. The
 * compiler cannot check these ids, so a rename must reach every string that repeats it.
 */
#include "VxGenreBook03.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Jazz

VxBuildResult VxGenreBook03::Build() {
  // The qualified name calls the base version directly. Build() is virtual, so an unqualified call
  // here would enter this same method again without end.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_JAZZ);
  // Repeated values carry weight: 120, 122 and 125 fill nine of the 16 places, so an even draw
  // from the list would give one of them nine times in 16. Removing the duplicates would flatten
  // that.
  SetTempos({110, 115, 118, 120, 120, 120, 122, 122, 122, 125, 125, 125, 126, 128, 128, 130});
  // The larger bound comes first, so the pair must not be swapped into the usual low-high order
  // that the other pairs in these rules follow.
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The raw literals keep each backslash as a path separator. In a plain literal every one would
  // have to be doubled, since a single backslash starts an escape sequence. The endings \* and \+
  // are different patterns and are not interchangeable.
  AddRoleInstruments(
      "Lead", {R"(Strings\Piano\Flat Piano)", R"(Strings\Piano\FM Piano)", R"(Strings\Piano\WW Piano)",
               R"(Strings\Piano\DX7 Piano 1)", R"(Strings\Piano\Jazz Piano)", R"(Strings\Piano\Piano 1)",
               R"(Strings\Piano\Electric\*)", R"(Strings\Guitar\Electric\+)", R"(Strings\Guitar\Electric\Clean\*)",
               R"(Strings\Guitar\Electric\Muted Clean\*)", R"(Strings\Guitar\Jazz\*)", R"(Strings\Mandolin\*)",
               R"(Percussion\Pitched\Rhodes Piano\*)", R"(Wind\Harmonica\+)", R"(Wind\Organ\Hammond\*)",
               R"(Wind\Organ\Percursive Organ\*)", R"(Wind\Saxophone\*)", R"(Wind\Trumpet\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // Nothing in this list also appears in the Lead list, so the two roles cannot name the same
  // instrument pattern.
  AddRoleInstruments("Backing", {R"(Strings\Pizzicato\*)", R"(Percussion\Pitched\Vibraphone\*)"});
  AddRole("Bass");
  // The role is melodic although the track that uses it has the kind VX_TRACK_KIND_BASS. Role
  // kinds and track kinds are separate sets of constants, and only the track tells bass from
  // melody.
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fingered Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
               R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  // A bare star has no folder in front of it, unlike the paths of the melodic roles, so the
  // drum-kit kind set just above is what sets this role apart.
  AddRoleInstruments("Percussion", {"*"});

  // Must supply the ids "Original", "RandomOffset" and "VelocityRamp", which the slots and
  // placements below refer to by text.
  AddStandardVariationTypes();

  // Designated initializers must follow the order in which the fields are declared, so a new
  // criterion has to be inserted at its proper place. Fields left out keep their defaults. All
  // four lead slots share this one model, so a change here reaches both lead tracks.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_JAZZ}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // Accepts one length only, 8 measures, and narrows by density where the melody model narrows by
  // span and average length.
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_JAZZ}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_JAZZ}, .sound_kinds = {VX_SOUND_BASS}});
  // Allows shorter lengths than the Bass model, and 6 measures, which no other model here offers.
  // It sets no sound_kinds, so unlike Bass it is not limited to bass sounds by that criterion.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_JAZZ}});
  // Two criteria work together here: the drum sound kind and the note pair, whose two ends are
  // both 36.
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_JAZZ}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  // Lead A and Lead B are separate tracks drawing on one role, so an edit to the Lead instruments
  // affects both. The first string is the id that slots refer to, the second the display name.
  AddTrack("LeadA", "Lead A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // The arguments are slot id, track id, model id, display name, the variations offered and a
  // low-high pair. A placement should name only a variation listed here; for example, the bridge
  // can use LeadB2 with "RandomOffset" because that slot lists it.
  AddSlot("LeadA1", "LeadA", "Melody", "Lead A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadA2", "LeadA", "Melody", "Lead A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("LeadB", "Lead B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("LeadB1", "LeadB", "Melody", "Lead B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadB2", "LeadB", "Melody", "Lead B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  // Bass slots keep the lower value 36 of the melodic slots but stop at 60 instead of 95, which
  // holds the bass to the bottom part of their range.
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // The sole slot of this style that offers "VelocityRamp", which the IntroRamp section depends
  // on. Its id equals its model's id, but the two are looked up in different roles: second a
  // track, third a model.
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // A grouped track is paired with AddGroupedArrangementLine() further down; the two calls have to
  // be changed together. Its slot passes no low-high pair, since it holds drums.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  // Several sections may share a display name and a kind, as both intros do here. Only the id has
  // to be unique, because placements and song forms use it.
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  // The build-up is the accompaniment of the verses without their lead: Backing1, Bass1 and
  // Percussion1. These placements pass true as the last argument, while the single-slot intros and
  // the outros leave it at its default.
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "LeadA1", "Original", true);
  // The verses share their backing and bass slots and differ by swapping the variation: Verse1
  // offsets Backing1 and keeps Bass1 original, Verse2 does the reverse. Only the lead slot itself
  // changes, from LeadA1 to LeadA2.
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "LeadA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // Choruses move to the second lead track and to Bass2, so they contrast with the verses in both
  // melody and bass.
  Place("Chorus1", "LeadB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Backing2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  // Has no backing placement, which makes this chorus thinner than Chorus1 even when the backing
  // track is present.
  Place("Chorus2", "LeadB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // Reuses the lead slot of Chorus2 in its offset variation. With no percussion placement, the
  // bridge is a break between sections that have drums.
  Place("Bridge", "LeadB2", "RandomOffset", true);
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  // The outros thin out step by step: bass and drums here, drums alone in Outro2. The order
  // Outro1, then Outro2 therefore fades the arrangement.
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("LeadA");
  AddArrangementLine("LeadB");
  // Backing stands in two of the three alternatives and X, which names no track, in the third.
  // With an even choice the backing would be present two times in three, so a section must still
  // hold up without it.
  AddArrangementLine("Backing | Backing | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // Takes no section names, so the shared options can only refer to fixed ids. Jazz, RnB, Blues
  // and Soul declare the same ten section ids for this reason; renaming one in a single style
  // would break the match.
  AddStandardSongFormOptions();
  // There is no early exit above: every step runs, and the error state is read from the members
  // once, after the last call.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// RnB

VxBuildResult VxRnBStyle::Build() {
  // RnB and Soul record the same structure and differ only in genre, tempos and lead instruments.
  // A structural change meant for both has to be made in both methods.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_RNB);
  // Covers a wide span, 75 to 128, with 105 the most frequent value at three of 21 places.
  SetTempos({75, 80, 85, 90, 92, 95, 97, 100, 100, 102, 105, 105, 105, 110, 110, 112, 115, 115, 120, 125, 128});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The whole piano folder is admitted here, where Jazz and Blues name single pianos. Synth leads
  // are admitted too.
  AddRoleInstruments("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Guitar\Electric\Clean\*)",
                              R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)", R"(Strings\Piano\*)",
                              R"(Synth\Bass & Lead\*)", R"(Synth\Synth Lead\*)", R"(Wind\Organ\+)",
                              R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // The backing is wind only. Saxophone and trumpet sit here and not in the lead list, so lead and
  // backing stay apart in sound.
  AddRoleInstruments("Backing", {R"(Wind\Saxophone\*)", R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)"});
  AddRole("StringSection");
  AddRoleKind("StringSection", VX_TYPE_MELODIC);
  // Synth Strings come from the Synth folder but belong to this role, so the section may be played
  // by acoustic or synthetic strings.
  AddRoleInstruments("StringSection",
                     {R"(Strings\Cello\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
                      R"(Strings\Tremolo Strings\*)", R"(Strings\Violin\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // Lists no Fingered Bass, unlike the bass role of Jazz, Blues and Funk.
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_RNB}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // Selects by average note length instead of density. The range 10 to 40 overlaps the melody's 2
  // to 20 between 10 and 20, so the backing leans to longer notes without excluding every melodic
  // length.
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_RNB}, .note_avg_len = {10, 40}});
  // Holds the same criteria as the Backing model under its own id, so either can be tuned without
  // moving the other.
  AddPhraseModel("StringSection", {.measures = {8}, .genre = {VX_GENRE_RNB}, .note_avg_len = {10, 40}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_RNB}, .sound_kinds = {VX_SOUND_BASS}});
  // Here the intro is limited to bass sounds, which the BassIntro model of Jazz, Blues and Funk
  // does not require.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_RNB}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_RNB}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  // One lead track serves this style. The contrast that Jazz gets from a second lead comes from
  // the string section instead.
  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  // Needs "RandomOffset" in its list because the bridge places this slot with it. The string slots
  // offer "Original" alone, so they can be placed in no other variation.
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("StringSection", "String Section", VX_TRACK_KIND_MELODIC, 70, 0, 80, "StringSection");
  AddSlot("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  AddSlot("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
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
  // The strings take the place that the backing has in the Jazz build-up, which keeps the winds
  // back until the first verse.
  Place("IntroBuildup1", "StringSection1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "Lead1", "Original", true);
  Place("Verse1", "Backing1", "Original", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  // Both lead and backing move to their second slots here, while the bass stays on Bass1 and
  // changes by variation only.
  Place("Verse2", "Lead2", "Original", true);
  Place("Verse2", "Backing2", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // No chorus places the lead: winds and strings carry it. Backing1 also serves Verse1, so
  // changing that slot alters a verse and a chorus at once.
  Place("Chorus1", "Backing1", "Original", true);
  Place("Chorus1", "StringSection1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "Backing2", "Original", true);
  Place("Chorus2", "StringSection2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // Offsets the slot that Verse2 and Chorus2 play unchanged, and leaves out both lead and
  // percussion.
  Place("Bridge", "Backing2", "RandomOffset", true);
  Place("Bridge", "StringSection1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  // Each line names a single track with no X alternative, so no track of this style is optional.
  AddArrangementLine("Lead");
  AddArrangementLine("Backing");
  AddArrangementLine("StringSection");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Blues

VxBuildResult VxBluesStyle::Build() {
  // Blues follows the Jazz structure call for call, from the models to the arrangement lines. The
  // differences are genre, tempos and the lead and backing instruments, so a structural change to
  // one usually belongs in the other.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_BLUES);
  // The slowest list here, from 40 to 105. The weight lies in the middle: 75 fills four of 26
  // places, and 70, 80 and 85 three each, so these four values hold half of the list.
  SetTempos({40, 45, 50, 55, 60, 60, 65, 65, 70, 70, 70, 75, 75, 75, 75, 80, 80, 80, 85, 85, 85, 90, 90, 95, 100, 105});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The Jazz lead list without saxophone and trumpet. The order of the entries differs, but the
  // patterns otherwise match.
  AddRoleInstruments("Lead",
                     {R"(Strings\Piano\Flat Piano)", R"(Strings\Piano\FM Piano)", R"(Strings\Piano\WW Piano)",
                      R"(Strings\Piano\DX7 Piano 1)", R"(Strings\Piano\Jazz Piano)", R"(Strings\Piano\Piano 1)",
                      R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Piano\Electric\*)", R"(Strings\Mandolin\*)",
                      R"(Wind\Harmonica\+)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)",
                      R"(Strings\Guitar\Electric\+)", R"(Strings\Guitar\Electric\Clean\*)",
                      R"(Strings\Guitar\Electric\Muted Clean\*)", R"(Strings\Guitar\Jazz\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // With one pattern in the list, every backing instrument of this style comes from the pizzicato
  // folder.
  AddRoleInstruments("Backing", {R"(Strings\Pizzicato\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fingered Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
               R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_BLUES}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // The density pair, not the note length, is what narrows the backing; RnB and Soul do it the
  // other way round.
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_BLUES}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_BLUES}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_BLUES}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_BLUES}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  AddTrack("LeadA", "Lead A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // The four lead slots differ in id and track only: model, variations and pair are equal, so any
  // contrast between them must come from what each slot is filled with.
  AddSlot("LeadA1", "LeadA", "Melody", "Lead A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadA2", "LeadA", "Melody", "Lead A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("LeadB", "Lead B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("LeadB1", "LeadB", "Melody", "Lead B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadB2", "LeadB", "Melody", "Lead B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // Both intros depend on this slot, Intro1 through "Original" and IntroRamp through
  // "VelocityRamp", so neither entry may be dropped from the list.
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "LeadA1", "Original", true);
  // Verse1 offsets the backing and Verse2 the bass, so at most one accompanying part moves away
  // from its original in either verse.
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "LeadA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "LeadB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Backing2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "LeadB2", "Original", true);
  // Bass2 serves both choruses, the bridge and Outro1, so a change to that slot reaches four
  // sections.
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "LeadB2", "RandomOffset", true);
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("LeadA");
  AddArrangementLine("LeadB");
  // When X is taken, the bridge is left with lead and bass, and the build-up with bass and drums.
  AddArrangementLine("Backing | Backing | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Funk

VxBuildResult VxFunkStyle::Build() {
  // Funk extends the Jazz frame with a pad role, model and track, two pad intros and its own list
  // of song forms.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_FUNK);
  // The shortest and narrowest list here: nine entries from 90 to 115, of which 100, 105 and 110
  // make up six.
  SetTempos({90, 95, 100, 100, 105, 105, 110, 110, 115});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Hammond organ and trumpet, which are lead instruments in Jazz, are absent here because the pad
  // and backing roles take them.
  AddRoleInstruments(
      "Lead", {R"(Strings\Piano\Flat Piano)", R"(Strings\Piano\FM Piano)", R"(Strings\Piano\WW Piano)",
               R"(Strings\Piano\DX7 Piano 1)", R"(Strings\Piano\Jazz Piano)", R"(Strings\Piano\Piano 1)",
               R"(Strings\Piano\Electric\*)", R"(Strings\Guitar\Electric\+)", R"(Strings\Guitar\Electric\Clean\*)",
               R"(Strings\Guitar\Electric\Muted Clean\*)", R"(Strings\Guitar\Jazz\*)",
               R"(Percussion\Pitched\Rhodes Piano\*)", R"(Wind\Organ\Percursive Organ\*)", R"(Wind\Saxophone\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Wind\Organ\Hammond\*)", R"(Synth\Atmosphere\*)", R"(Synth\Pad\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Strings\Pizzicato\*)", R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fingered Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
               R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_FUNK}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // The average length of 35 to 45 lies wholly above the melody's 2 to 20, so no phrase can meet
  // both models. That keeps the pad to long notes.
  AddPhraseModel("Pad", {.measures = {4, 8}, .genre = {VX_GENRE_FUNK}, .note_avg_len = {35, 45}});
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_FUNK}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_FUNK}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_FUNK}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_FUNK}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  // The last number before the role is 95 on both lead tracks, where the other styles use 100.
  // Keep the two tracks equal so that a change from Lead A to Lead B brings no jump.
  AddTrack("LeadA", "Lead A", VX_TRACK_KIND_MELODIC, 90, 0, 95, "Lead");
  AddSlot("LeadA1", "LeadA", "Melody", "Lead A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadA2", "LeadA", "Melody", "Lead A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("LeadB", "Lead B", VX_TRACK_KIND_MELODIC, 90, 0, 95, "Lead");
  AddSlot("LeadB1", "LeadB", "Melody", "Lead B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadB2", "LeadB", "Melody", "Lead B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 75, "Pad");
  // The only pad slot, so every section with a pad draws on it. It passes no low-high pair, unlike
  // the other melodic slots.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  // The pad intros repeat Intro1 and IntroRamp with Pad1 added. BassIntro is in all four, so an
  // intro still has a part when the arrangement leaves the pad out.
  AddSection("IntroPad", "Intro", VX_SECTION_INTRO);
  Place("IntroPad", "Pad1", "Original", true);
  Place("IntroPad", "BassIntro", "Original", true);
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroRampPad", "Intro", VX_SECTION_INTRO);
  Place("IntroRampPad", "Pad1", "Original", true);
  // Here the bass placement passes true, whereas the same slot and variation alone in IntroRamp
  // does not. The flag belongs to the placement and not to the slot.
  Place("IntroRampPad", "BassIntro", "VelocityRamp", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "LeadA1", "Original", true);
  // The fullest section of the style: lead, pad, backing, bass and drums. Verse2 drops the pad.
  Place("Verse1", "Pad1", "Original", true);
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "LeadA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "LeadB1", "Original", true);
  // The choruses divide the accompaniment: Chorus1 has the backing and no pad, Chorus2 the pad and
  // no backing. Either one may therefore lose its middle layer when its track is left out.
  Place("Chorus1", "Backing2", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "LeadB2", "Original", true);
  Place("Chorus2", "Pad1", "RandomOffset", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "LeadB2", "RandomOffset", true);
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  // The pad passes true while bass and drums around it keep the default, the same mix as in
  // Outro2.
  Place("Outro1", "Pad1", "Original", true);
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Pad1", "Original", true);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("LeadA");
  AddArrangementLine("LeadB");
  // Pad and backing each have their own X alternative. With even, independent choices both would
  // be present in four of nine cases and both absent in one of nine.
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Backing | Backing | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // Lists the options here instead of calling AddStandardSongFormOptions(), which lets IntroPad
  // and IntroRampPad take part. A change to the shared block does not reach Funk. The leading
  // number is the place in the song, and options with the same number are alternatives for it.
  AddSongFormOption(1, "Intro1 | IntroPad | IntroRamp | IntroRampPad");
  // The bar separates alternatives and the arrow successive sections, so this option leads from an
  // intro into the build-up.
  AddSongFormOption(1, "Intro1 | IntroPad | IntroRamp | IntroRampPad > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // Both options for place 2 start with Verse1 and end with Chorus1, so place 3 follows a chorus
  // whichever is taken.
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  // Every option of place 3 ends with the bridge, and every option of place 4 starts with Verse1,
  // so the drums return right after the break.
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  // Both options close on Chorus2, the section before the outro. The first one adds a second
  // bridge to the song.
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  // Taking one option for each number gives a song of 11 to 17 sections. The shortest is 1 + 3 + 1
  // + 2 + 3 + 1, the longest 2 + 4 + 2 + 3 + 4 + 2.
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Soul

VxBuildResult VxSoulStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_SOUL);
  // Of the 23 places, 95, 100 and 105 fill three each, so the weight sits in the middle of the
  // span from 70 to 125.
  SetTempos({70, 75, 80, 80, 85, 85, 90, 90, 95, 95, 95, 100, 100, 100, 105, 105, 105, 110, 110, 115, 115, 120, 125});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The RnB lead list plus banjo, three acoustic guitar folders and one flute. The flute entry
  // names a single instrument and not a folder, so it has no star.
  AddRoleInstruments(
      "Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Banjo\*)", R"(Strings\Guitar\12 String\*)",
               R"(Strings\Guitar\Electric\Clean\*)", R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)",
               R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)", R"(Strings\Piano\*)", R"(Synth\Bass & Lead\*)",
               R"(Synth\Synth Lead\*)", R"(Wind\Flute\Flute 10)", R"(Wind\Organ\+)", R"(Wind\Organ\Hammond\*)",
               R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Wind\Saxophone\*)", R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)"});
  AddRole("StringSection");
  AddRoleKind("StringSection", VX_TYPE_MELODIC);
  AddRoleInstruments("StringSection",
                     {R"(Strings\Cello\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
                      R"(Strings\Tremolo Strings\*)", R"(Strings\Violin\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // Matches the RnB bass list, Fingered Bass being absent here as well.
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_SOUL}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // Backing and strings search with equal criteria; what separates them is the role of their
  // tracks, winds against strings.
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_SOUL}, .note_avg_len = {10, 40}});
  AddPhraseModel("StringSection", {.measures = {8}, .genre = {VX_GENRE_SOUL}, .note_avg_len = {10, 40}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_SOUL}, .sound_kinds = {VX_SOUND_BASS}});
  // Repeats the bass sound kind of the Bass model, so intro and main bass differ in permitted
  // lengths only.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_SOUL}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_SOUL}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("StringSection", "String Section", VX_TRACK_KIND_MELODIC, 70, 0, 80, "StringSection");
  // Offers "Original" alone, so a section that wants the strings varied needs the list extended
  // first.
  AddSlot("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  AddSlot("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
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
  // The one part of Verse2 that reuses a melodic slot of Verse1; the offset keeps the bass from
  // repeating unchanged.
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "Backing1", "Original", true);
  Place("Chorus1", "StringSection1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  // Chorus2 changes both upper parts, to Backing2 and StringSection2, but keeps Bass2 and the
  // drums of Chorus1 as the common ground.
  Place("Chorus2", "Backing2", "Original", true);
  Place("Chorus2", "StringSection2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // Combines the offset winds of Chorus2 with the strings of Chorus1, so the bridge needs no slots
  // of its own.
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
  // The string section has its own line next to the backing, so both are present together in the
  // choruses and the bridge.
  AddArrangementLine("StringSection");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // Depends on the ten section ids above just as in the other styles that use the shared options;
  // an extra section added here would not appear in any of them by itself.
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
