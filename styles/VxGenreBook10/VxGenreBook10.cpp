/*
 * Fills the rule tables of three related music styles, one Build() override per style. Each build
 * goes from general to specific: genre, tempos and velocity bounds, roles with instrument paths,
 * phrase models that filter the material, tracks with slots, sections that place those slots, then
 * arrangement lines and song forms. The tables are tied together only by name strings, which the
 * compiler cannot check, so a renamed role, track, slot or section has to be changed in each later
 * row that uses it. Everything collects in the inherited VxRuleKit object, whose error pair is
 * what the caller gets back.
 */
#include "VxGenreBook10.h"

#include "VxConstants.h"

// Each style of the module records all its tables in full; the styles share only the frame of Build()
// (the base Build() first, then the builder calls in table order, the error pair last).

// ---------------------------------------------------------------------------------------------
// Reggae: tempos 80-115, brass backing of short dense notes, an optional string section, percussion
// without a note filter.

VxBuildResult VxGenreBook10::Build() {
  // The qualified name calls the base version directly; a plain Build() here would call this
  // override again without end. The pair the base returns is not read, so a failure there reaches
  // the caller only through the members returned at the end.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_REGGAE);
  // The list holds 19 entries, and repeats are deliberate data rather than a set: 105 stands three
  // times and 90, 95, 100 and 110 twice. If one entry is drawn with equal chance, 105 comes up 3
  // times in 19 and 80 once in 19, so removing repeats would shift the weights.
  SetTempos({80, 85, 90, 90, 92, 95, 95, 97, 100, 100, 102, 105, 105, 105, 107, 110, 110, 112, 115});
  // The larger number comes first here, the reverse of the low-to-high pairs in the model and slot
  // rows below.
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Raw string literals keep the backslashes of the paths as they are; in a plain literal each one
  // would have to be doubled. The path endings \+ and \* are both in use and are not the same
  // text, so keep the ending when copying a row.
  AddRoleInstruments("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Guitar\Electric\Clean\*)",
                              R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)", R"(Wind\Organ\+)",
                              R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Synth\Synth Brass\*)", R"(Wind\Brass\*)", R"(Wind\Saxophone\*)",
                                 R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)"});
  AddRole("StringSection");
  AddRoleKind("StringSection", VX_TYPE_MELODIC);
  AddRoleInstruments("StringSection",
                     {R"(Strings\Cello\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
                      R"(Strings\Tremolo Strings\*)", R"(Strings\Violin\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  // Stands ahead of the slot rows, which name variations such as "Original", "RandomOffset" and
  // "VelocityRamp" as plain strings.
  AddStandardVariationTypes();

  // The filters are designated initializers, which C++ accepts only in the order the fields are
  // declared; a new filter put in the wrong place does not compile. A field left out keeps its
  // default, as note_density does here.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_REGGAE}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Backing",
                 {.measures = {8}, .genre = {VX_GENRE_REGGAE}, .note_avg_len = {1, 6}, .note_density = {30, 50}});
  // Asks for long notes, average length 10 to 40, where the backing model above asks for 1 to 6.
  // The two can sound together in the choruses and bridge without drawing on the same kind of
  // phrase.
  AddPhraseModel("StringSection", {.measures = {8}, .genre = {VX_GENRE_REGGAE}, .note_avg_len = {10, 40}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_REGGAE}, .sound_kinds = {VX_SOUND_BASS}});
  // A separate model from "Bass" because an intro may use phrases of 2, 4 or 6 measures, while the
  // main bass accepts only 8. The genre and sound kind filters are the same.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_REGGAE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8}, .genre = {VX_GENRE_REGGAE}, .sound_kinds = {VX_SOUND_DRUMS}});

  // The last argument names the role, which is how the track gets its instruments. In the slot
  // rows below, the second argument is the track and the third the phrase model. "Lead" and
  // "Melody" show the order clearly; in the Backing, StringSection and Bass rows both are spelled
  // alike, so a swap there would go unnoticed.
  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("StringSection", "String Section", VX_TRACK_KIND_MELODIC, 70, 0, 80, "StringSection");
  AddSlot("StringSection1", "StringSection", "StringSection", "String Section 1", {"Original"}, {36, 95});
  AddSlot("StringSection2", "StringSection", "StringSection", "String Section 2", {"Original"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 90, 0, 100, "Bass");
  // The closing pair is the note range. Bass slots stop at 60 where the melodic slots go up to 95,
  // which keeps the bass in the lower part. The variation list matters as well: a section may ask
  // only for a variation listed on the slot, so Bass2 and the percussion slot can be placed only
  // as "Original".
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // Percussion is added through the grouped call and needs the matching grouped arrangement line
  // further down. Its slot passes no note range, unlike the pitched slots.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // Intro1 and IntroRamp place the same slot and differ only in the variation, so a song gets the
  // intro bass either plain or ramped. Both leave out the fourth argument of Place(), as the
  // outros do; the sections from the buildup to the bridge pass true. Follow that split when
  // adding rows.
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
  // Changes the lead and backing slots against Verse1 but keeps Bass1, this time as
  // "RandomOffset", so the second verse differs without needing a third bass slot.
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "Lead2", "Original", true);
  Place("Verse2", "Backing2", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  // The choruses leave out the lead; backing and string section carry them instead. Bass2 takes
  // over from the verse bass.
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
  // Neither lead nor percussion is placed here. Backing2 is used as "RandomOffset" so that the
  // bridge does not repeat the "Original" form heard in Verse2 and Chorus2.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "Backing2", "RandomOffset", true);
  Place("Bridge", "StringSection1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  // The outros thin out step by step: Outro1 has bass and percussion, Outro2 percussion alone.
  // Played in that order, the bass drops out first.
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("Lead");
  AddArrangementLine("Backing");
  // The bar separates alternatives and X stands for no track, so strings are present in one of two
  // choices. Sections that place StringSection slots must therefore work without them:
  // IntroBuildup1 then has bass and percussion only, and the bridge backing and bass only.
  AddArrangementLine("StringSection | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The song form comes from the shared helper, not from rows in this method. Check the section
  // names it expects before renaming or removing a section above.
  AddStandardSongFormOptions();
  // Read last so that errors recorded by the calls above are included. No call's result is tested
  // on the way, so the rows after a failed one still run unless it throws.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Reggaeton: tempos 95-105, four tracks (no string section), models searching [56, 55] except the
// percussion [56].

VxBuildResult VxReggaetonStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_REGGAETON);
  // Ten entries in a narrow band, with 100 three times and 98 and 102 twice. With equal chances
  // per entry, 100 has 3 in 10.
  SetTempos({95, 97, 98, 98, 100, 100, 100, 102, 102, 105});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Synth brass belongs to the lead here, whereas Reggae lists it under the backing. The backing
  // role below keeps only the wind instruments.
  AddRoleInstruments("Lead", {R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)", R"(Strings\Guitar\Jazz\*)",
                              R"(Wind\Organ\+)", R"(Synth\Synth Brass\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Wind\Brass\*)", R"(Wind\Saxophone\*)", R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // Uses the same length and density filters as the backing model, so lead phrases are short and
  // dense too; only the permitted measures differ, 4, 8 or 16 against 8. Listing two genres widens
  // the search to Reggae material.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_REGGAETON, VX_GENRE_REGGAE},
                            .note_avg_len = {1, 6},
                            .note_density = {30, 50}});
  AddPhraseModel("Backing", {.measures = {8},
                             .genre = {VX_GENRE_REGGAETON, VX_GENRE_REGGAE},
                             .note_avg_len = {1, 6},
                             .note_density = {30, 50}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_REGGAETON, VX_GENRE_REGGAE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "BassIntro",
      {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_REGGAETON, VX_GENRE_REGGAE}, .sound_kinds = {VX_SOUND_BASS}});
  // Searches its own genre only, so the pool is smaller than for the other models of this style.
  // The note filter narrows it further, a condition Reggae does not set.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_REGGAETON},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
  // Without a string section the buildup is just bass and percussion, the same pair Reggae is left
  // with when its optional strings are absent.
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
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
  // With neither lead nor strings placed, the backing is the only melodic part besides the bass in
  // both choruses.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "Backing1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "Backing2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "Backing2", "RandomOffset", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("Lead");
  AddArrangementLine("Backing");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Dancehall: tempos 90-115, a third intro of backing and bass, an optional string section.

VxBuildResult VxDancehallStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_DANCEHALL);
  SetTempos({90, 92, 95, 97, 100, 100, 102, 102, 105, 105, 107, 110, 110, 112, 115});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Guitar\Electric\Clean\*)",
                              R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Jazz\*)", R"(Wind\Organ\+)",
                              R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // Cello and violin sit in the backing role here, while Reggae puts them in the string section.
  // Moving them back would change which phrase model they play: the backing model wants short
  // dense notes, the string model long ones.
  AddRoleInstruments("Backing", {R"(Strings\Cello\*)", R"(Strings\Violin\*)", R"(Synth\Synth Brass\*)",
                                 R"(Wind\Brass\*)", R"(Wind\Saxophone\*)", R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)"});
  AddRole("StringSection");
  AddRoleKind("StringSection", VX_TYPE_MELODIC);
  AddRoleInstruments("StringSection",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Synth\Ethereal\Crystal\*)", R"(Synth\Synth Strings\*)", R"(Synth\Synth Vox\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {VX_GENRE_DANCEHALL}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Backing",
                 {.measures = {8}, .genre = {VX_GENRE_DANCEHALL}, .note_avg_len = {1, 6}, .note_density = {30, 50}});
  AddPhraseModel("StringSection", {.measures = {8}, .genre = {VX_GENRE_DANCEHALL}, .note_avg_len = {10, 40}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_DANCEHALL}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro",
                 {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_DANCEHALL}, .sound_kinds = {VX_SOUND_BASS}});
  // Same note filter as in Reggaeton, here with the Dancehall genre alone.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_DANCEHALL},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
  // The extra intro sets the intro bass under the first backing slot. Unlike the two single-slot
  // intros around it, its rows pass true. The song form options at the end name this section, so
  // it has to be defined before them.
  AddSection("IntroBacking", "Intro", VX_SECTION_INTRO);
  Place("IntroBacking", "Backing1", "Original", true);
  Place("IntroBacking", "BassIntro", "Original", true);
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
  AddArrangementLine("StringSection | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The form is written out because part 1 includes IntroBacking, which the two styles above do
  // not define. The number is the song part, and rows with the same number are alternatives for
  // it. With one row taken per part there are 3 x 2 x 3 x 3 x 2 x 3 = 324 combinations, not
  // counting the choices between bars inside part 1.
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // Parts are joined end to end, so their edges matter. Both rows of part 2 end on a chorus, each
  // row of part 3 ends on the bridge and each row of part 4 starts with Verse1. A new row should
  // keep those edges, or sections may repeat across a join.
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  // Both rows end on Chorus2, which leads into the outro part. Taking the shortest row of each
  // part gives 1 + 3 + 1 + 2 + 3 + 1 = 11 sections, the longest 2 + 4 + 2 + 3 + 4 + 2 = 17.
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}
