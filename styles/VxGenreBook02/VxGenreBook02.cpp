/*
 * Records the complete rule sets of six styles: Latin, Soca, Chutney, Calypso, Salsa and Merengue.
 * Each Build() first runs the base Build(), then issues builder calls that store rows in the
 * object itself, and finally returns the error state those calls left in mErrorCode and
 * mErrorText. Latin and Merengue spell out their calls, while the other four go through one of two
 * shared functions that differ per style only in the genre id passed in. Rows refer to each other
 * by name, so roles come before tracks, models and tracks before slots, and slots and sections
 * before placements.
 */
#include "VxGenreBook02.h"

#include "VxConstants.h"

// The two rule sets that two styles each take with their own genre.
namespace {

// Soca and Chutney: the one rule set of both, aOwnGenre standing in the genre setting and first in
// every model's genre list.
void SocaChutneyRules(VxRuleKit& aRules, int aOwnGenre) {
  // The parameter is used here and in the genre list of the five models below, nowhere else. With
  // VX_GENRE_CHUTNEY the style becomes Chutney and its Melody model asks for {VX_GENRE_CHUTNEY,
  // VX_GENRE_NONE}. Every other value is a literal, so an edit in this function changes Soca and
  // Chutney together.
  aRules.SetGenre(aOwnGenre);
  // Repeated values belong to the data: of these sixteen entries 120 stands four times and 125
  // three times. Removing duplicates or turning the list into a range would record a different
  // set.
  aRules.SetTempos({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  // The maximum comes first, so this means 60 to 210. Both arguments are plain numbers, and the
  // compiler would accept them swapped.
  aRules.SetVelocityBounds(210, 60);

  // The role name is the key that the next two calls and the AddTrack() calls further down use. It
  // has to be new in this object: a second Build() on the same object adds "Lead" again and ends
  // with the error that the ID already exists.
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The raw strings matter for more than looks. In an ordinary literal the \12 in the 12 String
  // path would be read as an octal escape and become one character of value 10, which breaks the
  // path without a compile error.
  aRules.AddRoleInstruments("Lead", {R"(Strings\Banjo\*)",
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
  aRules.AddRole("Pad");
  aRules.AddRoleKind("Pad", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Pad", {R"(Strings\Cello\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
                                    R"(Strings\Tremolo Strings\*)", R"(Strings\Violin\*)", R"(Synth\Atmosphere\*)",
                                    R"(Synth\Ethereal\Crystal\Crystal)", R"(Synth\Ethereal\Fantasia\Fantasia 5)",
                                    R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                                    R"(Synth\Synth Strings\*)", R"(Wind\Tuba\*)", R"(Wind\Voice\Choir\*)",
                                    R"(Wind\Voice\Solo Vox\*)", R"(Synth\Synth Vox\*)", R"(Wind\Whistle\*)"});
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  // The only role of the drum kit kind, and the only one whose instrument list is a bare star
  // instead of folder paths.
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  aRules.AddRoleInstruments("Percussion", {"*"});

  // Has to record the types Original, RandomOffset and VelocityRamp, because the slots below list
  // them by exactly these names. It therefore stands before the first AddSlot().
  aRules.AddStandardVariationTypes();

  // Filters left out of the braces keep their default in VxModelFilters, so a model constrains
  // only what it names. Melody limits span and average length but no sound kind, while Pad below
  // is held by its density {5, 11} instead.
  aRules.AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {aOwnGenre, VX_GENRE_NONE}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  aRules.AddPhraseModel("Pad", {.measures = {8}, .genre = {aOwnGenre, VX_GENRE_NONE}, .note_density = {5, 11}});
  aRules.AddPhraseModel("Bass", {.measures = {8}, .genre = {aOwnGenre, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_BASS}});
  // Accepts the short lengths 2, 4 and 6 besides 8, where Bass takes 8 only. In this rule set it
  // filters by measures and genre alone; the intro models of the other rule sets also ask for
  // VX_SOUND_BASS.
  aRules.AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {aOwnGenre, VX_GENRE_NONE}});
  aRules.AddPhraseModel("Percussion",
                        {.measures = {2, 4, 8}, .genre = {aOwnGenre, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_DRUMS}});

  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // The second argument names the track and the third the phrase model. MelodyA and MelodyB have
  // two slots each, and all four draw on the one model Melody, so a change to its filters reaches
  // both tracks. The last pair is the key range, low before high.
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // Pad is the name of a role, a track and a model at once, and only the argument position tells
  // which is meant: here first the track, then the model. Renaming one of the three must leave the
  // other two alone. No key range is passed for this slot.
  aRules.AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  // Bass2 lists Original only, so its placements in the choruses, the bridge and Outro1 all use
  // Original. A placement with RandomOffset would first need that variation added here, as Bass1
  // has it.
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // Placements find their section by the first argument, not by the label: Intro1 and IntroRamp
  // share label and kind and differ only in name. From IntroBuildup1 to Bridge each placement
  // passes true for fill; the two intros and the two outros leave it false.
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  // Uses the same slot as Intro1 but its VelocityRamp variation, which BassIntro is the only slot
  // to list. The two intros thus share their source and differ in the variation alone.
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Pad1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  // The two verses vary opposite parts. Verse1 gives RandomOffset to the pad and keeps the bass
  // Original; Verse2 keeps the pad Original and gives RandomOffset to Bass1. The melody changes by
  // slot instead, from MelodyA1 to MelodyA2.
  aRules.Place("Verse1", "Pad1", "RandomOffset", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  aRules.Place("Verse2", "Pad1", "Original", true);
  aRules.Place("Verse2", "Bass1", "RandomOffset", true);
  aRules.Place("Verse2", "Percussion1", "Original", true);
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // The choruses switch to the MelodyB track and to Bass2, and they place no pad. Chorus1 and
  // Chorus2 differ only in the melody slot, MelodyB1 against MelodyB2.
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // Takes up the melody slot of Chorus2 with RandomOffset in place of Original. The bridge brings
  // the pad back and is the one section after the buildup and before the outros without
  // percussion.
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Pad1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");

  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  // The only line here that is more than a bare track name. It has three fields, two naming Pad
  // and one X, and the repeated Pad is part of the recorded string, so shortening it to "Pad | X"
  // would change the proportion.
  aRules.AddArrangementLine("Pad | Pad | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");

  // Form option strings name sections, so a section renamed above has to be checked against this
  // shared set as well.
  aRules.AddStandardSongFormOptions();
}

// Calypso and Salsa: the one rule set of both, aOwnGenre standing in the genre setting and first in
// every model's genre list, Latin second.
void CalypsoSalsaRules(VxRuleKit& aRules, int aOwnGenre) {
  aRules.SetGenre(aOwnGenre);
  // Six entries, with 135 and 140 twice each and 130 and 145 once; the repeats are to be kept.
  aRules.SetTempos({130, 135, 135, 140, 140, 145});
  aRules.SetVelocityBounds(210, 60);

  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Wind\Trumpet\* stands in this list and again in that of Backing, so the two roles overlap in
  // that folder. The Latin style keeps trumpets in its lead role only.
  aRules.AddRoleInstruments(
      "Lead", {R"(Strings\Banjo\*)", R"(Strings\Piano\+)", R"(Strings\Piano\Acoustic\*)", R"(Strings\Piano\Bright\*)",
               R"(Strings\Piano\Electric\*)", R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)",
               R"(Synth\Synth Brass\*)", R"(Wind\Trumpet\*)"});
  aRules.AddRole("Backing");
  aRules.AddRoleKind("Backing", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Backing",
                            {R"(Wind\Brass\*)", R"(Wind\Trombone\*)", R"(Wind\Tuba\*)", R"(Wind\Trumpet\*)"});
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)"});
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  aRules.AddRoleInstruments("Percussion", {"*"});

  aRules.AddStandardVariationTypes();

  // For Salsa the list becomes {VX_GENRE_SALSA, VX_GENRE_LATIN}. All five models carry the same
  // pair, so a different second genre has to be entered five times.
  aRules.AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {aOwnGenre, VX_GENRE_LATIN}, .note_span = {3, 127}, .note_avg_len = {1, 15}});
  aRules.AddPhraseModel("Backing", {.measures = {8}, .genre = {aOwnGenre, VX_GENRE_LATIN}, .note_avg_len = {2, 30}});
  aRules.AddPhraseModel("Bass",
                        {.measures = {8}, .genre = {aOwnGenre, VX_GENRE_LATIN}, .sound_kinds = {VX_SOUND_BASS}});
  aRules.AddPhraseModel(
      "BassIntro", {.measures = {2, 4, 6, 8}, .genre = {aOwnGenre, VX_GENRE_LATIN}, .sound_kinds = {VX_SOUND_BASS}});
  aRules.AddPhraseModel("Percussion",
                        {.measures = {2, 4, 8}, .genre = {aOwnGenre, VX_GENRE_LATIN}, .sound_kinds = {VX_SOUND_DRUMS}});

  aRules.AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  // Volume 70 is specific to this rule set; the Backing tracks of Latin and Merengue have 80 with
  // otherwise equal values.
  aRules.AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 70, 0, 90, "Backing");
  aRules.AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // The sections and placements from here to Outro2 have the same rows as those of Latin and
  // Merengue, each written out separately. A change meant for the whole group has to be made in
  // all three places.
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "Lead1", "Original", true);
  aRules.Place("Verse1", "Backing1", "Original", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "Lead2", "Original", true);
  aRules.Place("Verse2", "Backing2", "Original", true);
  aRules.Place("Verse2", "Bass1", "RandomOffset", true);
  aRules.Place("Verse2", "Percussion1", "Original", true);
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // The choruses place no Lead slot: the backing carries them over Bass2 and percussion. The
  // verses are the sections that place all four tracks.
  aRules.Place("Chorus1", "Backing1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "Backing2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  aRules.Place("Bridge", "Backing2", "RandomOffset", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");

  aRules.AddArrangementLine("Lead");
  aRules.AddArrangementLine("Backing");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");

  aRules.AddStandardSongFormOptions();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Latin

VxBuildResult VxGenreBook02::Build() {
  // The qualified name calls the base version directly; a plain Build() would call this override
  // again without end. Latin does not go through CalypsoSalsaRules(): passing VX_GENRE_LATIN there
  // would put the same genre twice in each model list and record other tempos, other instruments
  // and a Backing volume of 70.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_LATIN);
  // The widest tempo list of the module, 24 entries from 70 to 130. The values 95, 100 and 105
  // stand three times each, and the edges once.
  SetTempos(
      {70, 75, 80, 80, 85, 85, 90, 90, 95, 95, 95, 100, 100, 100, 105, 105, 105, 110, 110, 115, 115, 120, 125, 130});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments("Lead", {R"(Strings\Banjo\*)", R"(Strings\Guitar\12 String\*)", R"(Strings\Guitar\Nylon\*)",
                              R"(Strings\Guitar\Steel\*)", R"(Synth\Synth Brass\*)", R"(Wind\Trumpet\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Wind\Brass\*)", R"(Wind\Trombone\*)", R"(Wind\Tuba\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // Latin is the only style here whose models name a single genre, with no second one to search.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_LATIN}, .note_span = {3, 127}, .note_avg_len = {1, 15}});
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_LATIN}, .note_avg_len = {2, 30}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_LATIN}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_LATIN}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8}, .genre = {VX_GENRE_LATIN}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 80, 0, 90, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
  // The results of the single builder calls are not looked at above. A failure, such as a
  // duplicate name, reaches the caller only through these two members, which is why they are read
  // last.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Soca and Chutney

VxBuildResult VxSocaStyle::Build() {
  VxRuleKit::Build();
  // The shared function returns nothing and works on this object through the reference, so any
  // error it causes is in the members read on the next line.
  SocaChutneyRules(*this, VX_GENRE_SOCA);
  return {mErrorCode, mErrorText};
}

VxBuildResult VxChutneyStyle::Build() {
  VxRuleKit::Build();
  // The genre constant is the sole difference from Soca. A rule meant for Chutney alone cannot go
  // into the shared function without reaching Soca too.
  SocaChutneyRules(*this, VX_GENRE_CHUTNEY);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Calypso and Salsa

VxBuildResult VxCalypsoStyle::Build() {
  VxRuleKit::Build();
  // The base Build() has to run before this call, since the shared function contains builder calls
  // only and does not run it itself.
  CalypsoSalsaRules(*this, VX_GENRE_CALYPSO);
  return {mErrorCode, mErrorText};
}

VxBuildResult VxSalsaStyle::Build() {
  VxRuleKit::Build();
  CalypsoSalsaRules(*this, VX_GENRE_SALSA);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Merengue

VxBuildResult VxMerengueStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_MERENGUE);
  // Fifteen entries with 140 three times; the range runs up to 160, above the top of 145 in
  // Calypso and Salsa.
  SetTempos({120, 125, 130, 130, 135, 135, 140, 140, 140, 145, 145, 150, 150, 155, 160});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Wind\Brass\* is listed here and in Backing, so both roles can draw on that folder.
  AddRoleInstruments("Lead",
                     {R"(Strings\Banjo\*)", R"(Strings\Guitar\12 String\*)", R"(Strings\Guitar\Nylon\*)",
                      R"(Strings\Guitar\Steel\*)", R"(Wind\Brass\*)", R"(Synth\Synth Brass\*)", R"(Wind\Trumpet\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Strings\Piano\*)", R"(Wind\Brass\*)", R"(Wind\Trombone\*)", R"(Wind\Tuba\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The second genre is Salsa, not Latin as in the Calypso and Salsa rules. Melody and Backing
  // also carry a note_range, which the other styles do not use. It filters phrases and is separate
  // from the slot key range: the model takes {50, 108}, while Lead1 and Lead2 record {36, 95}.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_MERENGUE, VX_GENRE_SALSA},
                            .note_span = {3, 127},
                            .note_range = {50, 108},
                            .note_avg_len = {1, 15}});
  // Differs from the Backing model of Latin in two filters: the note range starts at 55, and the
  // average length is {1, 20} instead of {2, 30}.
  AddPhraseModel("Backing", {.measures = {8},
                             .genre = {VX_GENRE_MERENGUE, VX_GENRE_SALSA},
                             .note_range = {55, 108},
                             .note_avg_len = {1, 20}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_MERENGUE, VX_GENRE_SALSA}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "BassIntro",
      {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_MERENGUE, VX_GENRE_SALSA}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_MERENGUE, VX_GENRE_SALSA}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Lead2", "Lead", "Melody", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 80, 0, 90, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original", "RandomOffset"}, {36, 95});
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
