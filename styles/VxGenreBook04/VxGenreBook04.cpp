/*
 * Describes four genres to the rule kit as tables of rows, one Build method to a genre. Each Build
 * works in the same order: base step, genre, tempos, velocity bounds, roles, variation types,
 * phrase models, tracks with their slots, sections with their placements, arrangement lines,
 * song-form options. Rows point at one another by string: a track names a role, a slot names a
 * track and a phrase model, a placement names a section, a slot and one of that slot's variations.
 * The compiler checks none of these names, so a rename has to reach each row that uses the name.
 */
#include "VxGenreBook04.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Experimental. "Wind\Accordion\*" stands twice in the lead paths, and "Wind\Basson\*" is spelt so:
// both are matching data and stay as they are.

VxBuildResult VxGenreBook04::Build() {
  // The class name in front is needed: a plain Build() would call this override again without end.
  // The base step runs before the first row is added, and the status handed back comes from the
  // error members read in the last statement.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_EXPERIMENTAL);
  // Repeated values are separate entries, so the list gives weight as well as range. Of the 42
  // entries 95, 100, 105, 120 and 125 each hold three, while 50 and 170 hold one; sorting out the
  // duplicates would lose that balance. This is the widest range of the four styles, 50 to 170.
  SetTempos({50,  55,  60,  65,  70,  75,  80,  80,  85,  85,  90,  90,  95,  95,  95,  100, 100, 100, 105, 105, 105,
             110, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 135, 135, 140, 145, 150, 155, 160, 165, 170});
  // The larger bound comes first. The same pair stands in all four styles here.
  SetVelocityBounds(210, 60);

  // A role takes three calls tied together by its name: the role itself, its kind, and the
  // instrument paths it may use. Tracks refer to the role by that name in their last argument.
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The paths are raw strings, so each backslash is a real path separator and needs no doubling.
  // "Synth\Wave\+" ends differently from its neighbours and stands beside separate rows for Saw
  // and Square; Sine and Triangle are listed under Backing instead, which keeps the wave folders
  // divided between the two roles.
  AddRoleInstruments(
      "Lead",
      {R"(Percussion\Pitched\*)", R"(Strings\Banjo\*)",      R"(Strings\Clavinet\*)",    R"(Strings\Dulcimer\*)",
       R"(Strings\Guitar\*)",     R"(Strings\Harp\*)",       R"(Strings\Harpsichord\*)", R"(Strings\Koto\*)",
       R"(Strings\Mandolin\*)",   R"(Strings\Piano\*)",      R"(Strings\Shamisen\*)",    R"(Strings\Sitar\*)",
       R"(Synth\Bass & Lead\*)",  R"(Synth\Chiffer Lead\*)", R"(Synth\Synth Lead\*)",    R"(Synth\Wave\+)",
       R"(Synth\Wave\Saw\*)",     R"(Synth\Wave\Square\*)",  R"(Wind\Accordion\*)",      R"(Wind\Bagpipe\*)",
       R"(Wind\Basson\*)",        R"(Wind\Accordion\*)",     R"(Wind\Clarinet\*)",       R"(Wind\Harmonica\*)",
       R"(Wind\Horn\*)",          R"(Wind\Organ\*)",         R"(Wind\Shakuhachi\*)",     R"(Wind\Shehnai\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Strings\Pizzicato\*)", R"(Synth\Charang\*)",     R"(Synth\Soundtrack\*)",
                                 R"(Synth\Ethereal\*)",    R"(Synth\Synth Brass\*)", R"(Synth\Synth Calliope\*)",
                                 R"(Synth\Synth Flute\*)", R"(Synth\Wave\Sine\*)",   R"(Synth\Wave\Triangle\*)",
                                 R"(Wind\Bottle Blow\*)",  R"(Wind\Bottle Chiff\*)", R"(Wind\Brass\*)",
                                 R"(Wind\Calliope\*)",     R"(Wind\Flute\*)",        R"(Wind\Oboe\*)",
                                 R"(Wind\Ocarina\*)",      R"(Wind\Piccolo\*)",      R"(Wind\Recorder\*)",
                                 R"(Wind\Saxophone\*)",    R"(Wind\Trombone\*)",     R"(Wind\Trumpet\*)",
                                 R"(Wind\Tuba\*)",         R"(Wind\Voice\*)",        R"(Wind\Whistle\*)"});
  AddRole("StringSection");
  AddRoleKind("StringSection", VX_TYPE_MELODIC);
  // "Strings\Contrabass\*" is listed here and again under Bass. Roles are not exclusive: an
  // instrument path may serve more than one of them, so a change for one role leaves the other
  // list as it was.
  AddRoleInstruments("StringSection",
                     {R"(Synth\Atmosphere\*)", R"(Synth\Pad\*)", R"(Strings\Cello\*)", R"(Strings\Contrabass\*)",
                      R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Strings\Viola\*)", R"(Strings\Violin\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Effect");
  AddRoleKind("Effect", VX_TYPE_EFFECT);
  AddRoleInstruments("Effect", {R"(Effects\*)"});
  AddRole("Bass");
  // The role kind is melodic although the track that uses the role has the kind
  // VX_TRACK_KIND_BASS. Role kinds and track kinds are two separate sets of constants, and only
  // the track tells bass from melody.
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  // The bare star names no folder, unlike the paths of the other roles. Which phrases reach the
  // drums is narrowed by the "Percussion" phrase model instead, through its sound_kinds.
  AddRoleInstruments("Percussion", {"*"});

  // "Original", "RandomOffset" and "VelocityRamp" are not added by name anywhere in this method;
  // the slots and placements below take them from this standard set, so the call stands before
  // them.
  AddStandardVariationTypes();

  // The conditions are designated initializers, which C++ accepts only in the order the fields are
  // declared; a new condition has to be put in its proper place, not at the end. A field left out
  // keeps the default of the struct. Here each length from 2 to 16 measures is admitted, odd ones
  // too, where the other three styles take melodies of 4, 8 or 16.
  AddPhraseModel("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                            .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  // The average note lengths of the models overlap and grow from one to the next: Melody 2 to 20,
  // Backing 10 to 40, StringSection 20 to 80, Effect 30 to 160. An average of 25 fits Backing and
  // StringSection but neither Melody nor Effect; an average of 15 fits Melody and Backing. The
  // other conditions of each model still apply.
  AddPhraseModel("Backing", {.measures = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                             .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL},
                             .note_avg_len = {10, 40}});
  AddPhraseModel("StringSection",
                 {.measures = {8, 16}, .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL}, .note_avg_len = {20, 80}});
  AddPhraseModel("Effect", {.measures = {1, 2, 3, 4},
                            .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL},
                            .note_avg_len = {30, 160},
                            .note_density = {10, 20}});
  // Bass takes phrases of 8 measures alone, BassIntro any length from 1 to 8. A bass phrase of 3
  // measures can therefore serve an intro but not a verse or chorus, whose slots use the Bass
  // model.
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {1, 2, 3, 4, 5, 6, 7, 8},
                               .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL},
                               .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_NONE, VX_GENRE_EXPERIMENTAL}, .sound_kinds = {VX_SOUND_DRUMS}});

  // The first string is the id that slots and arrangement lines use, the second the display name;
  // "StringSection" and "String Section" below show the two apart. The last string is the role,
  // which happens to have the same name as the track in this style.
  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // The arguments run slot id, track id, phrase model, display name, variations. A placement may
  // use only what is listed here: "VelocityRamp" is on Lead1 because two of the intros ramp it,
  // and Lead2, which has no such placement, goes without.
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset", "VelocityRamp"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 80, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("StringSection", "String Section", VX_TRACK_KIND_MELODIC, 70, 0, 80, "StringSection");
  AddSlot("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  AddSlot("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddTrack("Effect", "Effect", VX_TRACK_KIND_EFFECT, 80, 0, 90, "Effect");
  AddSlot("Effect1", "Effect", "Effect", "Effect 1", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 75, 0, 100, "Bass");
  // The bass slots carry the pair {36, 60} where the melodic and effect slots have {36, 95}. Bass1
  // lists "RandomOffset" because Verse2 places it that way; Bass2 is placed only as "Original".
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // A grouped track needs the grouped form of the arrangement line further down; the two calls are
  // matched by the name "Percussion". Its slot gives no number pair, unlike the other slots of
  // this style.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // The first name is the id and must be unique; the second is a label that several sections may
  // share, as the four intros do. Placements and song-form options use the id.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  // The effect stays "Original" while the bass beside it ramps, since Effect1 lists no other
  // variation. Asking for a ramp here would first need "VelocityRamp" added to that slot.
  Place("IntroRamp", "Effect1", "Original", true);
  Place("IntroRamp", "BassIntro", "VelocityRamp", true);
  AddSection("IntroLead", "Intro", VX_SECTION_INTRO);
  Place("IntroLead", "Lead1", "VelocityRamp", true);
  Place("IntroLead", "BassIntro", "VelocityRamp", true);
  AddSection("IntroLeadRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroLeadRamp", "Lead1", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "StringSection1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  // The verses take different lead and backing slots but share Bass1 and Percussion1. The bass is
  // told apart by its variation alone: "Original" in Verse1, "RandomOffset" in Verse2.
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
  // The first two choruses have no lead and rest on backing and strings. Chorus3 is Chorus2 with
  // Lead2 added, so a change to the line-up of one usually concerns the other. All three share
  // Bass2 and Percussion1.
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
  AddSection("Chorus3", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus3", "Lead2", "Original", true);
  Place("Chorus3", "Backing2", "Original", true);
  Place("Chorus3", "StringSection2", "Original", true);
  Place("Chorus3", "Bass2", "Original", true);
  Place("Chorus3", "Percussion1", "Original", true);
  // The bridge is the one section that places Backing2 with "RandomOffset", and it has no
  // percussion. Its effect row leaves out the last argument that the other three rows give as
  // true; keep that difference when copying rows between sections.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "Effect1", "Original");
  Place("Bridge", "Backing2", "RandomOffset", true);
  Place("Bridge", "StringSection1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Effect1", "Original");
  Place("Outro2", "Percussion1", "Original");

  // Each call is one row of the line-up, with alternatives divided by bars. "X" is not the id of
  // any track added here, so it is the alternative without the track. A name is repeated to give
  // it more weight: two of the three alternatives name Backing, but only one of three names
  // Effect.
  AddArrangementLine("Lead");
  AddArrangementLine("Backing | Backing | X");
  AddArrangementLine("StringSection | StringSection | X");
  AddArrangementLine("Effect | X | X");
  // Four of the five alternatives name the bass, so the bass can be absent in this style, unlike
  // in the other three, where its line has no "X".
  AddArrangementLine("Bass | Bass | Bass | Bass | X");
  AddGroupedArrangementLine("Percussion");

  // The number orders the parts of the song, from the intros in 1 to the outros in 6; ">" puts
  // sections one after another. Options sharing a number are alternatives to each other. The names
  // are section ids, so "Intro1" is right here and the label "Intro" would not be.
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroLead | IntroLeadRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroLead | IntroLeadRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // Each option numbered 2 opens with Verse1 and ends on a chorus, and those numbered 3 end on the
  // bridge. A lead is heard in a chorus only where Chorus3 is named, as Chorus1 and Chorus2 place
  // none.
  AddSongFormOption(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus3");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1 > Chorus2");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus3");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  // These follow the bridge that closes part 3, so each starts again with Verse1 and ends on a
  // chorus. Bridge itself is named only in parts 3 and 5; adding an option here that begins with
  // it would put two bridges in a row.
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus3");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus3");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1 > Chorus2");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Bridge > Chorus1 > Chorus1");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus3");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  // The calls above are not checked one by one, and nothing in this method stops at a failed row.
  // The caller learns of an error only from these two inherited members.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Electronic. The drums are two ordinary tracks, each with a role of its own drum sounds, both drawing
// single-pitch phrases from the one model "Percussion"; no track is grouped and no line is split.

VxBuildResult VxElectronicStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_ELECTRONIC);
  // 100, 120 and 128 stand twice, so these three tempos hold 6 of the 20 entries. Values such as
  // 118 and 128 sit outside the steps of five on purpose of weight and range alike; treat the list
  // as data and not as a series.
  SetTempos({80, 85, 90, 95, 100, 100, 105, 110, 115, 118, 120, 120, 125, 128, 128, 130, 135, 140, 145, 150});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Lead", {R"(Synth\Bass & Lead\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)", R"(Synth\Synth Calliope\*)",
               R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)", R"(Wind\Calliope\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // "Goblin 9" ends without a wildcard and so names a single entry, while the paths around it end
  // in "\*" and take in what lies below them.
  AddRoleInstruments("Pad",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Brass\*)", R"(Synth\Synth Strings\*)",
                      R"(Synth\Synth Vox\*)", R"(Synth\Wave\Sine\*)", R"(Synth\Wave\Triangle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  // The drum sounds are divided between two roles: bass drums, toms, low timbale and synth drum
  // here, hi-hats, claps, bells and shakers in PercussionB. Both use one phrase model, so these
  // two path lists are what makes the two tracks sound different.
  AddRole("PercussionA");
  AddRoleKind("PercussionA", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("PercussionA",
                     {R"(Percussion\Unpitched\Electric Bass Drum\*)", R"(Percussion\Unpitched\Acoustic Bass Drum\*)",
                      R"(Percussion\Unpitched\Bass Drum\*)", R"(Percussion\Unpitched\Acoustic Tom\*)",
                      R"(Percussion\Unpitched\Low Floor Tom\*)", R"(Percussion\Unpitched\Low Timbale\*)",
                      R"(Percussion\Unpitched\Low Tom\*)", R"(Percussion\Unpitched\Synth Drum\*)"});
  AddRole("PercussionB");
  AddRoleKind("PercussionB", VX_TYPE_DRUM_KIT);
  AddRoleInstruments(
      "PercussionB",
      {R"(Percussion\Unpitched\Agogo\*)", R"(Percussion\Unpitched\Cabasa\*)", R"(Percussion\Unpitched\Claves\*)",
       R"(Percussion\Unpitched\Closed Hi-Hat\*)", R"(Percussion\Unpitched\Cowbell\*)",
       R"(Percussion\Unpitched\Drum Stick\*)", R"(Percussion\Unpitched\Filter Snap\*)",
       R"(Percussion\Unpitched\Hand Clap\*)", R"(Percussion\Unpitched\High Agogo\*)",
       R"(Percussion\Unpitched\High Bongo\*)", R"(Percussion\Unpitched\Kalimba\*)", R"(Percussion\Unpitched\Maracas\*)",
       R"(Percussion\Unpitched\Mute Triangle\*)", R"(Percussion\Unpitched\Open Triangle\*)",
       R"(Percussion\Unpitched\Pedal Hi-Hat\*)", R"(Percussion\Unpitched\Tambourine\*)"});

  AddStandardVariationTypes();

  // Melody, Pad, Bass and BassIntro search the electronic genre alone, without VX_GENRE_NONE, so
  // phrases of no genre cannot reach them. Percussion below is much wider.
  AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {VX_GENRE_ELECTRONIC}, .note_span = {3, 127}, .note_avg_len = {2, 40}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_ELECTRONIC}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_ELECTRONIC}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_ELECTRONIC}});
  // note_span {1, 1} admits phrases on one pitch only, the opposite of the melody's {3, 127},
  // which keeps such phrases out. That fits tracks whose instrument is one drum sound and not a
  // whole kit. note_range holds the pitch to the seven values from 57 to 63. The genre list adds
  // five related genres and phrases of no genre to the style's own.
  AddPhraseModel("Percussion", {.measures = {1, 2, 3, 4, 7, 8},
                                .genre = {VX_GENRE_NONE, VX_GENRE_ELECTRONIC, VX_GENRE_GAME, VX_GENRE_EDM,
                                          VX_GENRE_TRANCE, VX_GENRE_HOUSE, VX_GENRE_TECHNO},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_span = {1, 1},
                                .note_range = {57, 63},
                                .note_density = {10, 100}});

  // Both melody tracks use the role "Lead", so they choose from the same instrument paths. They
  // differ in where they play: MelodyA has the verses and the bridge, MelodyB the choruses.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 90, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddSlot("MelodyA3", "MelodyA", "Melody", "Melody A3", {"Original"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 90, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 70, 0, 70, "Pad");
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 90, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // These are plain tracks, so they go with plain arrangement lines below; the grouped calls of
  // the other styles have no place here. All four drum slots share the display name "Percussion",
  // and only their ids tell them apart.
  AddTrack("PercussionA", "Percussion A", VX_TRACK_KIND_PERCUSSION, 90, 0, 100, "PercussionA");
  AddSlot("PercussionA1", "PercussionA", "Percussion", "Percussion", {"Original"});
  AddSlot("PercussionA2", "PercussionA", "Percussion", "Percussion", {"Original"});
  AddTrack("PercussionB", "Percussion B", VX_TRACK_KIND_PERCUSSION, 80, 0, 100, "PercussionB");
  AddSlot("PercussionB1", "PercussionB", "Percussion", "Percussion", {"Original"});
  AddSlot("PercussionB2", "PercussionB", "Percussion", "Percussion", {"Original"});

  // Each intro pairs the bass intro with one of the two drum tracks: Intro1 with PercussionA1,
  // IntroRamp with PercussionB1. IntroBuildup1 is the first section to bring both together.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original", true);
  Place("Intro1", "PercussionA1", "Original", true);
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp", true);
  Place("IntroRamp", "PercussionB1", "Original", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "PercussionA1", "Original", true);
  Place("IntroBuildup1", "PercussionB1", "Original", true);
  // The verses cross their variations: Verse1 offsets the pad and keeps the bass, Verse2 offsets
  // the bass and keeps the pad. With one Pad slot and one Bass1 slot for both verses, this and the
  // melody slot are all that sets them apart.
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "PercussionA2", "Original", true);
  Place("Verse1", "PercussionB2", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "PercussionA2", "Original", true);
  Place("Verse2", "PercussionB2", "Original", true);
  // The choruses differ only in their melody slot. They move to the first drum slots and to Bass2,
  // where the verses use the second drum slots and Bass1, and they have no pad.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "PercussionA1", "Original", true);
  Place("Chorus1", "PercussionB1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "PercussionA1", "Original", true);
  Place("Chorus2", "PercussionB1", "Original", true);
  // MelodyA3 exists for this section alone. PercussionB1 plays without PercussionA, so the low
  // drums drop out while the light ones go on.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyA3", "Original", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  Place("Bridge", "PercussionB1", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "PercussionA2", "Original");
  Place("Outro1", "PercussionB2", "Original", true);
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "PercussionA1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // The pad is the one track of this style that may be left out. It is placed in the buildup, the
  // verses and the bridge, so the choruses and outros are the same with or without it.
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddArrangementLine("PercussionA");
  AddArrangementLine("PercussionB");

  // The standard options name sections by id, so the ids above have to match the ones the kit
  // expects. The Noise style makes the same call and declares the same ten ids; renaming or
  // dropping one of them here would leave an option pointing at nothing.
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Industrial. The effect model searches phrases of no genre (0) alone.

VxBuildResult VxIndustrialStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_INDUSTRIAL);
  // The fastest list of the four styles, from 140 to 180. Only 160 and 165 are doubled, which
  // gives them 4 of the 11 entries.
  SetTempos({140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The electric guitar is divided by playing style: distortion, feedback, overdrive and harmonics
  // lead, while the muted and clean ones are listed under Backing.
  AddRoleInstruments("Lead", {R"(Strings\Guitar\Electric\Distortion\*)", R"(Strings\Guitar\Electric\Feedback\*)",
                              R"(Strings\Guitar\Electric\Overdriven\*)", R"(Strings\Guitar\Electric\Harmonics\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Electric\Clean\*)",
                                 R"(Strings\Guitar\Funk\*)", R"(Strings\Guitar\Jazz\*)", R"(Strings\Guitar\Nylon\*)",
                                 R"(Strings\Guitar\Steel\*)", R"(Synth\+)", R"(Synth\Bass & Lead\*)",
                                 R"(Synth\Charang\*)", R"(Synth\Synth Brass\*)"});
  AddRole("Effect");
  AddRoleKind("Effect", VX_TYPE_EFFECT);
  AddRoleInstruments("Effect", {R"(Effects\Abstract\*)", R"(Effects\Music\Scratch\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Contrabass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fingered Bass\*)",
                              R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
                              R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {VX_GENRE_INDUSTRIAL}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_INDUSTRIAL}, .note_density = {5, 11}});
  // This model has neither the style's genre nor a sound_kinds condition, so pitch, length and
  // density do the narrowing: range 55 to 65, average length 5 to 40, density 1 to 10. Loosening
  // one of them widens the choice across everything without a genre.
  AddPhraseModel("Effect", {.measures = {2, 4, 8},
                            .genre = {VX_GENRE_NONE},
                            .note_range = {55, 65},
                            .note_avg_len = {5, 40},
                            .note_density = {1, 10}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_INDUSTRIAL}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_INDUSTRIAL}});
  // note_includes gives the same value at both ends, so it asks for the single note 36. A drum
  // phrase of the right genre and length is still passed over without it; the percussion models of
  // the other styles have no such condition.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_INDUSTRIAL},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // MelodyA1 is the only melody slot here with "VelocityRamp", and IntroRamp2 is the section that
  // needs it. Effect1 below lists "RandomOffset" for the bridge in the same way.
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "VelocityRamp"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Effect", "Effect", VX_TRACK_KIND_EFFECT, 70, 0, 100, "Effect");
  AddSlot("Effect1", "Effect", "Effect", "Effect 1", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroBacking", "Intro", VX_SECTION_INTRO);
  Place("IntroBacking", "BassIntro", "Original", true);
  Place("IntroBacking", "Backing1", "Original", true);
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  // IntroRamp2 is IntroRamp with MelodyA1 added, both slots ramping. It brings in the melody of
  // Verse1 early, since that verse places the same slot as "Original".
  AddSection("IntroRamp2", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp2", "MelodyA1", "VelocityRamp", true);
  Place("IntroRamp2", "BassIntro", "VelocityRamp", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  // Chorus1 has the effect and Chorus2 does not; apart from the melody slot that is their only
  // difference. When the effect line falls on "X", the two choruses have the same line-up.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Effect1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // The bridge takes its melody from MelodyB2, the slot of Chorus2, and offsets the effect that
  // Chorus1 places as "Original". It has no percussion.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyB2", "Original", true);
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Effect1", "RandomOffset", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddArrangementLine("Backing | Backing | X");
  // One of two alternatives names the effect, so it has less weight than the backing with two of
  // three. It reaches only Chorus1 and the bridge.
  AddArrangementLine("Effect | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // IntroBacking and IntroRamp2 are named in this option and the next and nowhere else, so
  // dropping them from these two rows would leave both sections out of all songs.
  AddSongFormOption(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2");
  AddSongFormOption(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1 > Chorus2");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  // Taking one option of each number in order gives a whole song. For example IntroBuildup1, then
  // "Verse1 > Chorus1 > Verse2 > Chorus1", "Bridge", "Verse1 > Chorus2", "Verse1 > Verse2 >
  // Chorus2" and "Outro1" make 1 + 4 + 1 + 2 + 3 + 1 = 12 sections.
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Noise

VxBuildResult VxNoiseStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_NOISE);
  // The narrowest range of the four, 100 to 130. 120 stands four times in 16 entries, a quarter of
  // the list, and 125 three times.
  SetTempos({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The raw strings matter most for "Strings\Guitar\12 String\*": in an ordinary literal "\12" is
  // an octal escape for a line feed, and the path would match nothing. Paths such as "Clavinet 28"
  // or "Flute 10" name one entry and do not take in the rest of their folder. "Wind\Organ\+"
  // stands beside separate rows for two organ folders, as "\+" does with its neighbours in the
  // styles above.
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

  // All five models of this style search its own genre together with phrases of no genre, where
  // Electronic and Industrial keep their melodies and basses to their own genre.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_NOISE, VX_GENRE_NONE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_NOISE, VX_GENRE_NONE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_NOISE, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_BASS}});
  // Only even lengths up to 8 measures are taken, and there is no sound_kinds condition as in Bass
  // above. An intro phrase is thus not held to the bass kind by the model; the slot's track still
  // gives it a bass instrument.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_NOISE, VX_GENRE_NONE}});
  AddPhraseModel("Percussion",
                 {.measures = {2, 4, 8}, .genre = {VX_GENRE_NOISE, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // All four melody slots may use "RandomOffset", yet only MelodyB2 is placed with it, in the
  // bridge. Listing a variation makes it available and does not by itself apply it.
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // The two intros hold the same single slot and differ in its variation alone. Pad and drums
  // first come in with IntroBuildup1.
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
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  // The choruses leave out the pad and differ only in the melody slot, so the pad line's "X" has
  // no effect on them.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // The bridge reuses the melody slot of Chorus2 with an offset, so it needs no slot of its own.
  // Drums are left out here and return with the next section that places Percussion1.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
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
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The standard options fit because the sections above carry the same ten ids as the Electronic
  // style. An added section would stay out of the songs until an option names it, as Industrial
  // does with its own list.
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
