/*
 * Records the rules of three genre styles, two through shared helpers and one written out in full.
 * For Orchestral and Cinematic, OrchestralMaterial records roles and phrase models and
 * StandardLayout builds tracks, slots and sections from them; the styles supply little more than
 * genre and lead paths. Classical makes the same kinds of records through the inherited calls,
 * with more roles, more verses and its own song form. Records refer to each other by name: a slot
 * names its track and model, a placement its section, slot and variation. Names are therefore
 * recorded before the lines that use them.
 */
#include "VxGenreBook08.h"

#include <string>
#include <vector>

#include "VxConstants.h"

namespace {

// The orchestral material: aGenre is the style's genre (alone in every model's genre list),
// aLeadPaths the style's lead paths.
void OrchestralMaterial(VxRuleKit& aRules, int aGenre, const std::vector<std::string>& aLeadPaths) {
  aRules.SetGenre(aGenre);
  // The 24 entries keep their duplicates: 90 and 100 stand three times each, so an even draw over
  // the entries would give each of them one time in eight, and 65 one time in 24. VxClassicalStyle
  // records the same values in its own call, so a change here does not reach it.
  aRules.SetTempos(
      {65, 70, 75, 75, 80, 80, 85, 85, 90, 90, 90, 95, 95, 100, 100, 100, 105, 105, 110, 110, 115, 120, 125, 130});
  // The larger bound comes first. Both arguments are plain numbers, so a swapped pair would still
  // compile.
  aRules.SetVelocityBounds(210, 60);

  // A role is a name with a kind and a set of instrument paths. The name is its link to the
  // layout: the tracks MelodyA and MelodyB both ask for "Lead", and a role renamed here must be
  // renamed there.
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Lead is the one role whose paths come from the caller. Both callers pass the Cello folder,
  // which the Bass role below lists as well, so the lead and the bass can draw on the same
  // instruments.
  aRules.AddRoleInstruments("Lead", aLeadPaths);
  aRules.AddRole("Pad");
  aRules.AddRoleKind("Pad", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments(
      "Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
              R"(Strings\Violin\*)", R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Solo Vox\*)", R"(Synth\Synth Vox\*)",
              R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Whistle\*)"});
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Bass",
                            {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Cello\*)", R"(Strings\Contrabass\*)"});
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  // The path list names no folder, so the kind is what sets this role apart from the melodic ones.
  aRules.AddRoleInstruments("Percussion", {"*"});

  // Slots pick variations by name, so "Original", "RandomOffset" and "VelocityRamp" have to be
  // among the types recorded by this call.
  aRules.AddStandardVariationTypes();

  // The fields are named initializers: those left out keep their defaults, and C++ wants the rest
  // in the order the struct declares them. Across the five models 8 is the one measure count they
  // all offer, so a section mixing melody, pad, bass and percussion can settle on a common length.
  aRules.AddPhraseModel("Melody",
                        {.measures = {4, 8, 16}, .genre = {aGenre}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // Pad is described by density, 5 to 11, where the melody model gives a span and an average
  // length.
  aRules.AddPhraseModel("Pad", {.measures = {8}, .genre = {aGenre}, .note_density = {5, 11}});
  aRules.AddPhraseModel("Bass",
                        {.measures = {8}, .genre = {aGenre}, .sound_kinds = {VX_SOUND_BASS}, .note_span = {3, 127}});
  // Separate from "Bass" so that an intro can be 2, 4 or 6 measures long; the Bass model offers 8
  // alone. It also sets no note_span, which Bass does.
  aRules.AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {aGenre}, .sound_kinds = {VX_SOUND_BASS}});
  // Both ends of note_includes are 36, so the pair covers that single value. VxClassicalStyle has
  // no such entry in its percussion model and narrows note_span instead.
  aRules.AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {aGenre}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});
}

// The standard song layout of the group (also recorded by the styles of VxGenreBook07); its one
// difference between the styles that record it is the expression of the percussion track.
void StandardLayout(VxRuleKit& aRules, int aPercussionExpression) {
  // The same ids, labels and numbers stand in the StandardLayout of VxGenreBook07.cpp, so a change
  // meant for all six styles goes into both functions. They also have the same name and
  // parameters; the unnamed namespace makes each local to its source file, and without it the two
  // definitions would clash at link time.
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // A slot ties a phrase model to a track: its own id, the track id, the model name, a label, the
  // variations it offers and a pair of bounds. Four slots use the one model "Melody"; separate ids
  // let the sections tell them apart.
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // Pad1 and Percussion1 give no bounds and take the default of AddSlot, while the melody slots
  // use 36 to 95 and the bass slots 36 to 60.
  aRules.AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  // Bass2 offers "Original" alone. To place it with an offset in a chorus or the bridge, add the
  // variation here first.
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // The grouped call has its counterpart in AddGroupedArrangementLine below; the other four tracks
  // use the plain forms of both. Keep the pair in step.
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, aPercussionExpression,
                         "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // Intro1 and IntroRamp hold the same single slot and differ in the variation alone. Their
  // placements, like those of the outros, leave the last argument of Place to its default, whereas
  // the sections between pass true.
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  // The buildup brings in pad, bass and percussion but no melody, which first sounds in a verse, a
  // chorus or the bridge.
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Pad1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  // The offset changes sides between the verses: Verse1 gives "RandomOffset" to the pad, Verse2 to
  // the bass. Each has its own MelodyA slot, and the percussion is the same in both.
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  aRules.Place("Verse1", "Pad1", "RandomOffset", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  aRules.Place("Verse2", "Pad1", "Original", true);
  aRules.Place("Verse2", "Bass1", "RandomOffset", true);
  aRules.Place("Verse2", "Percussion1", "Original", true);
  // The choruses leave out the pad and switch to the MelodyB track and to Bass2. Chorus1 and
  // Chorus2 differ in the melody slot alone.
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  // The bridge reuses MelodyB2 from Chorus2 but with "RandomOffset", brings the pad back and drops
  // the percussion.
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Pad1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  // The outros thin out: Outro1 keeps bass and percussion, Outro2 percussion alone.
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");

  // Lines are written with track ids, "MelodyA" and not the label "Melody A". Pad is the exception
  // in form: its id stands twice beside an X, so two of the three parts name the track.
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  aRules.AddArrangementLine("Pad | Pad | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");

  // Song-form options name sections by id, as the written-out ones in VxClassicalStyle show, so
  // this call stands after the sections.
  aRules.AddStandardSongFormOptions();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Orchestral

VxBuildResult VxGenreBook08::Build() {
  // The qualified call reaches the base version; an unqualified Build() would call this override
  // again without end.
  VxRuleKit::Build();
  // Raw strings keep the backslashes as typed; in an ordinary literal the \12 of "12 String" would
  // turn into a line feed. Guitar, Piano and Brass also have an entry ending in \+ instead of \*,
  // and Guitar and Piano list subfolders of their own beside it.
  OrchestralMaterial(*this, VX_GENRE_ORCHESTRAL,
                     {R"(Combinations\Strings & Horns)",
                      R"(Strings\Banjo\*)",
                      R"(Strings\Cello\*)",
                      R"(Strings\Clavinet\*)",
                      R"(Strings\Dulcimer\*)",
                      R"(Strings\Guitar\+)",
                      R"(Strings\Guitar\12 String\*)",
                      R"(Strings\Guitar\Acoustic Guitar\*)",
                      R"(Strings\Guitar\Nylon\*)",
                      R"(Strings\Guitar\Steel\*)",
                      R"(Strings\Harp\*)",
                      R"(Strings\Harpsichord\*)",
                      R"(Strings\Koto\*)",
                      R"(Strings\Mandolin\*)",
                      R"(Strings\Piano\+)",
                      R"(Strings\Piano\Acoustic\*)",
                      R"(Strings\Piano\Bright\*)",
                      R"(Strings\Pizzicato\*)",
                      R"(Strings\Shamisen\*)",
                      R"(Strings\Sitar\*)",
                      R"(Strings\Viola\*)",
                      R"(Wind\Bassoon\*)",
                      R"(Wind\Brass\+)",
                      R"(Wind\Clarinet\*)",
                      R"(Wind\Flute\*)",
                      R"(Wind\Harmonica\*)",
                      R"(Wind\Horn\*)",
                      R"(Wind\Oboe\*)",
                      R"(Wind\Ocarina\*)",
                      R"(Wind\Piccolo\*)",
                      R"(Wind\Shakuhachi\*)",
                      R"(Wind\Shehnai\*)",
                      R"(Wind\Trombone\*)",
                      R"(Wind\Trumpet\*)",
                      R"(Wind\Tuba\*)"});
  // The percussion expression is 80 here and for Cinematic, against 110 in the four styles of
  // VxGenreBook07.
  StandardLayout(*this, 80);
  // No recording call above has its return value tested. The outcome is read from these two base
  // members, so the return has to follow the last record.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Cinematic: the orchestral material with the organs among the lead paths.

VxBuildResult VxCinematicStyle::Build() {
  VxRuleKit::Build();
  // The list has 36 paths against the 35 of Orchestral; the organ folder between Ocarina and
  // Piccolo is the extra one. The others are repeated in the same order, so a path meant for both
  // styles must be added twice.
  OrchestralMaterial(*this, VX_GENRE_CINEMATIC,
                     {R"(Combinations\Strings & Horns)",
                      R"(Strings\Banjo\*)",
                      R"(Strings\Cello\*)",
                      R"(Strings\Clavinet\*)",
                      R"(Strings\Dulcimer\*)",
                      R"(Strings\Guitar\+)",
                      R"(Strings\Guitar\12 String\*)",
                      R"(Strings\Guitar\Acoustic Guitar\*)",
                      R"(Strings\Guitar\Nylon\*)",
                      R"(Strings\Guitar\Steel\*)",
                      R"(Strings\Harp\*)",
                      R"(Strings\Harpsichord\*)",
                      R"(Strings\Koto\*)",
                      R"(Strings\Mandolin\*)",
                      R"(Strings\Piano\+)",
                      R"(Strings\Piano\Acoustic\*)",
                      R"(Strings\Piano\Bright\*)",
                      R"(Strings\Pizzicato\*)",
                      R"(Strings\Shamisen\*)",
                      R"(Strings\Sitar\*)",
                      R"(Strings\Viola\*)",
                      R"(Wind\Bassoon\*)",
                      R"(Wind\Brass\+)",
                      R"(Wind\Clarinet\*)",
                      R"(Wind\Flute\*)",
                      R"(Wind\Harmonica\*)",
                      R"(Wind\Horn\*)",
                      R"(Wind\Oboe\*)",
                      R"(Wind\Ocarina\*)",
                      R"(Wind\Organ\*)",
                      R"(Wind\Piccolo\*)",
                      R"(Wind\Shakuhachi\*)",
                      R"(Wind\Shehnai\*)",
                      R"(Wind\Trombone\*)",
                      R"(Wind\Trumpet\*)",
                      R"(Wind\Tuba\*)"});
  StandardLayout(*this, 80);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Classical

VxBuildResult VxClassicalStyle::Build() {
  VxRuleKit::Build();
  // Classical uses neither helper, so edits to OrchestralMaterial or StandardLayout do not reach
  // it. Genre, tempos and velocity bounds are set here directly.
  SetGenre(VX_GENRE_CLASSICAL);
  SetTempos(
      {65, 70, 75, 75, 80, 80, 85, 85, 90, 90, 90, 95, 95, 100, 100, 100, 105, 105, 110, 110, 115, 120, 125, 130});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Single organs are named one by one beside the Church, Pipe and Reed Organ folders, whereas
  // Cinematic takes the whole organ folder. Another single organ has to be named here to be
  // available. Pitched percussion such as marimba and timpani counts as a lead instrument in this
  // style.
  AddRoleInstruments("Lead", {R"(Combinations\Strings & Horns)",
                              R"(Strings\Clavinet\*)",
                              R"(Strings\Guitar\Acoustic Guitar\*)",
                              R"(Strings\Guitar\Nylon\*)",
                              R"(Strings\Harp\*)",
                              R"(Strings\Harpsichord\*)",
                              R"(Strings\Mandolin\*)",
                              R"(Strings\Piano\+)",
                              R"(Strings\Piano\Acoustic\*)",
                              R"(Strings\Piano\Bright\*)",
                              R"(Strings\Pizzicato\*)",
                              R"(Percussion\Pitched\Glockenspiel\*)",
                              R"(Percussion\Pitched\Marimba\*)",
                              R"(Percussion\Pitched\Timpani\*)",
                              R"(Percussion\Pitched\Vibraphone\*)",
                              R"(Percussion\Pitched\Xylophone\*)",
                              R"(Wind\Organ\Organ 21)",
                              R"(Wind\Organ\Organ 15)",
                              R"(Wind\Organ\Organ 4)",
                              R"(Wind\Organ\Organ 7)",
                              R"(Wind\Organ\Organ 11)",
                              R"(Wind\Organ\Organ 6)",
                              R"(Wind\Organ\Organ 13)",
                              R"(Wind\Organ\Organ 16)",
                              R"(Wind\Organ\Organ 14)",
                              R"(Wind\Organ\Helmand Organ)",
                              R"(Wind\Organ\JX Organ)",
                              R"(Wind\Organ\Organ 8)",
                              R"(Wind\Organ\Rock Organ 6)",
                              R"(Wind\Organ\Mega Organ 1)",
                              R"(Wind\Organ\Organ 3)",
                              R"(Wind\Organ\Organ 10)",
                              R"(Wind\Organ\Dr. Stein Organ)",
                              R"(Wind\Organ\Church Organ\*)",
                              R"(Wind\Organ\Pipe Organ\*)",
                              R"(Wind\Organ\Reed Organ\*)"});
  AddRole("Brass");
  AddRoleKind("Brass", VX_TYPE_MELODIC);
  AddRoleInstruments("Brass", {R"(Wind\Bassoon\*)", R"(Wind\Brass\+)", R"(Wind\Harmonica\*)", R"(Wind\Horn\*)",
                               R"(Wind\Piccolo\*)", R"(Wind\Trombone\*)", R"(Wind\Trumpet\*)", R"(Wind\Tuba\*)"});
  AddRole("Wind");
  AddRoleKind("Wind", VX_TYPE_MELODIC);
  // Bassoon, Harmonica and Piccolo stand in both the Brass and the Wind list, so a section holding
  // both tracks, such as Verse2, can draw the two from the same folder.
  AddRoleInstruments("Wind", {R"(Wind\Bassoon\*)", R"(Wind\Clarinet\*)", R"(Wind\Flute\+)", R"(Wind\Harmonica\*)",
                              R"(Wind\Oboe\*)", R"(Wind\Piccolo\*)", R"(Wind\Recorder\*)"});
  AddRole("Strings");
  AddRoleKind("Strings", VX_TYPE_MELODIC);
  AddRoleInstruments("Strings",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Strings\Viola\*)", R"(Strings\Violin\*)", R"(Wind\Whistle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // The same three paths as the Bass role of OrchestralMaterial, kept as a separate copy.
  AddRoleInstruments("Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Cello\*)", R"(Strings\Contrabass\*)"});
  // Single drum presets; the twentieth is the electric bass drum preset that the instrument packs hold
  // under the constant's path.
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  // The explicit std::string makes the constant an element of the same type as the ones built from
  // literals, even where its own type does not convert by itself. The comment above counts
  // positions, so inserting an entry before the constant makes that count wrong.
  AddRoleInstruments("Percussion", {R"(Percussion\Unpitched\Low Woodblock\*)",
                                    R"(Percussion\Unpitched\Open Triangle\*)",
                                    R"(Percussion\Unpitched\Triangle\*)",
                                    R"(Percussion\Unpitched\Claves\*)",
                                    R"(Percussion\Unpitched\Bass Drum\TR-808 Bass Drum)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\Power Acoustic Bass Drum)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\CM-64 Acoustic Bass Drum)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\Orchestra Acoustic Bass Drum 4)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 2a)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\Acoustic Bass Drum 3a)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\Standard Acoustic Bass Drum)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\TR-909 Acoustic Bass Drum)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\TR-808 Acoustic Bass Drum 2)",
                                    R"(Percussion\Unpitched\Acoustic Bass Drum\TR-101 Acoustic Bass Drum)",
                                    R"(Percussion\Unpitched\Bass Drum\Concert Bass Drum)",
                                    R"(Percussion\Unpitched\Bass Drum\TR-909 Bass Drum)",
                                    R"(Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 2)",
                                    R"(Percussion\Unpitched\Bass Drum\TR-808 Bass Drum 4)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\TR-808 Electric Bass Drum 2)",
                                    std::string(VX_CLASSICAL_EXTRA_BASS_DRUM_PATH),
                                    R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 6)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 2a)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\SC-55 Electric Bass Drum)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 3a)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 5)",
                                    R"(Percussion\Unpitched\Electric Bass Drum\Orchestra Electric Bass Drum 4)"});

  AddStandardVariationTypes();

  // Lead, Brass and Wind have models with equal values but separate names, so one of them can be
  // tuned without touching the other two.
  AddPhraseModel(
      "Lead", {.measures = {4, 8, 16}, .genre = {VX_GENRE_CLASSICAL}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel(
      "Brass", {.measures = {4, 8, 16}, .genre = {VX_GENRE_CLASSICAL}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel(
      "Wind", {.measures = {4, 8, 16}, .genre = {VX_GENRE_CLASSICAL}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  // Strings takes the place of the pad in this style: 8 measures and a density of 5 to 11, the
  // values of the Pad model in OrchestralMaterial.
  AddPhraseModel("Strings", {.measures = {8}, .genre = {VX_GENRE_CLASSICAL}, .note_density = {5, 11}});
  AddPhraseModel(
      "Bass", {.measures = {8}, .genre = {VX_GENRE_CLASSICAL}, .sound_kinds = {VX_SOUND_BASS}, .note_span = {3, 127}});
  AddPhraseModel("BassIntro",
                 {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_CLASSICAL}, .sound_kinds = {VX_SOUND_BASS}});
  // A note_span of {1, 1} has equal ends and admits the value 1 alone, which goes with a role made
  // of single drum presets rather than whole kits.
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_CLASSICAL}, .sound_kinds = {VX_SOUND_DRUMS}, .note_span = {1, 1}});

  // The number before the role name is the expression: Lead has 100, Percussion 90 and the other
  // four 80. Here track, role and main model share one name, so "Lead" in an AddSlot call appears
  // once as the track and once as the model.
  AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // Ids and labels part ways here: the slot labelled "Lead 1" has the id LeadA1, and "Brass 1" is
  // BrassB1. Placements need the id.
  AddSlot("LeadA1", "Lead", "Lead", "Lead 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("LeadA2", "Lead", "Lead", "Lead 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Brass", "Brass", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Brass");
  AddSlot("BrassB1", "Brass", "Brass", "Brass 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("BrassB2", "Brass", "Brass", "Brass 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Wind", "Wind", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Wind");
  AddSlot("Wind1", "Wind", "Wind", "Wind 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Wind2", "Wind", "Wind", "Wind 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Strings", "Strings", VX_TRACK_KIND_MELODIC, 80, 0, 80, "Strings");
  // Unlike the Pad slot of StandardLayout, the string slots carry bounds, the same 36 to 95 as
  // lead, brass and wind.
  AddSlot("Strings1", "Strings", "Strings", "Strings 1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("Strings2", "Strings", "Strings", "Strings 2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 80, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // Recorded as a plain track, with a plain arrangement line further down; the grouped calls of
  // StandardLayout are not used in this style.
  AddTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 90, 0, 90, "Percussion");
  // Two slots on one model let sections have different percussion: Percussion1 serves Verse1,
  // Verse4 and Outro1, Percussion2 serves Verse2 and the chorus.
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion 1", {"Original"});
  AddSlot("Percussion2", "Percussion", "Percussion", "Percussion 2", {"Original"});

  // As in StandardLayout, the two intros differ in the variation of one bass slot and leave the
  // last argument of Place to its default. All later sections of this style pass true, the outros
  // included.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  // The five verses are told apart by which tracks are silent. Verse1 leaves out brass and wind.
  // The string slots are placed with "RandomOffset" wherever they occur in this style.
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "LeadA1", "Original", true);
  Place("Verse1", "Strings1", "RandomOffset", true);
  Place("Verse1", "Bass2", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  // Verse2 has neither strings nor bass; lead, brass and wind play over the percussion.
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "LeadA2", "Original", true);
  Place("Verse2", "BrassB1", "Original", true);
  Place("Verse2", "Wind1", "Original", true);
  Place("Verse2", "Percussion2", "Original", true);
  // Verse3 goes without wind and percussion and takes the lead slot of Verse1 again.
  AddSection("Verse3", "Verse", VX_SECTION_VERSE);
  Place("Verse3", "LeadA1", "Original", true);
  Place("Verse3", "BrassB2", "Original", true);
  Place("Verse3", "Strings2", "RandomOffset", true);
  Place("Verse3", "Bass1", "Original", true);
  // Verse4 is the one verse without the lead, so brass and wind carry it.
  AddSection("Verse4", "Verse", VX_SECTION_VERSE);
  Place("Verse4", "BrassB1", "Original", true);
  Place("Verse4", "Wind2", "Original", true);
  Place("Verse4", "Bass1", "Original", true);
  Place("Verse4", "Percussion1", "Original", true);
  // Verse5 is the thinnest verse, lead and strings alone. The options below can put it straight
  // before the chorus, as in "Verse3 > Verse5 > Verse1 > Chorus" they put it between verses.
  AddSection("Verse5", "Verse", VX_SECTION_VERSE);
  Place("Verse5", "LeadA2", "Original", true);
  Place("Verse5", "Strings2", "RandomOffset", true);
  // The chorus is the one section that uses all six tracks. It reuses slots of the verses, LeadA1
  // from Verse1 and BrassB1 from Verse2 among them, so changing such a slot changes both places.
  AddSection("Chorus", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus", "LeadA1", "Original", true);
  Place("Chorus", "BrassB1", "Original", true);
  Place("Chorus", "Wind1", "Original", true);
  Place("Chorus", "Strings1", "RandomOffset", true);
  Place("Chorus", "Bass1", "Original", true);
  Place("Chorus", "Percussion2", "Original", true);
  // Both bridges are wind over strings; Bridge1 takes the first slot of each track, Bridge2 the
  // second.
  AddSection("Bridge1", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge1", "Wind1", "Original", true);
  Place("Bridge1", "Strings1", "RandomOffset", true);
  AddSection("Bridge2", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge2", "Wind2", "Original", true);
  Place("Bridge2", "Strings2", "RandomOffset", true);
  // Each outro holds a single slot: percussion, wind or strings.
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Percussion1", "Original", true);
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Wind2", "Original", true);
  AddSection("Outro3", "Outro", VX_SECTION_OUTRO);
  Place("Outro3", "Strings2", "RandomOffset", true);

  AddArrangementLine("Lead");
  // Three of the four parts name the track and one is X. If the parts weigh alike, that is 75
  // percent for the brass.
  AddArrangementLine("Brass | Brass | Brass | X");
  // Five parts of six name the track, so by the same reckoning the wind comes to about 83 percent.
  AddArrangementLine("Wind | Wind | Wind | Wind | Wind | X");
  AddArrangementLine("Strings");
  AddArrangementLine("Bass");
  AddArrangementLine("Percussion");

  // Options refer to sections by id, so a renamed section must be renamed in these texts as well.
  // X is not the id of a section recorded above. The first argument is the group: group 1 holds
  // the intros, group 6 the outros.
  AddSongFormOption(1, "Intro1 | IntroRamp | X");
  // The sign > strings sections together in order, where | separates choices. All six options of
  // group 2 lead through two to four verses into the chorus.
  AddSongFormOption(2, "Verse1 > Verse3 > Verse2 > Chorus");
  AddSongFormOption(2, "Verse3 > Verse5 > Verse1 > Chorus");
  AddSongFormOption(2, "Verse2 > Verse4 > Verse1 > Verse5 > Chorus");
  AddSongFormOption(2, "Verse5 > Verse4 > Verse3 > Verse2 > Chorus");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus");
  AddSongFormOption(2, "Verse3 > Verse2 > Chorus");
  // All options of group 3 end in a bridge, and four of the five reach it through one or two
  // verses.
  AddSongFormOption(3, "Bridge1 | Bridge2");
  AddSongFormOption(3, "Verse1 > Bridge1");
  AddSongFormOption(3, "Verse2 > Bridge2");
  AddSongFormOption(3, "Verse5 > Verse3 > Bridge2");
  AddSongFormOption(3, "Verse4 > Bridge1");
  // Group 4 is built systematically: each of the five verses before one chorus, each before a
  // double chorus, and the four pairs of neighbouring verses before a chorus, 14 options in all.
  // Following the pattern, a sixth verse would need three more lines.
  AddSongFormOption(4, "Verse1 > Chorus");
  AddSongFormOption(4, "Verse2 > Chorus");
  AddSongFormOption(4, "Verse3 > Chorus");
  AddSongFormOption(4, "Verse4 > Chorus");
  AddSongFormOption(4, "Verse5 > Chorus");
  AddSongFormOption(4, "Verse1 > Chorus > Chorus");
  AddSongFormOption(4, "Verse2 > Chorus > Chorus");
  AddSongFormOption(4, "Verse3 > Chorus > Chorus");
  AddSongFormOption(4, "Verse4 > Chorus > Chorus");
  AddSongFormOption(4, "Verse5 > Chorus > Chorus");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus");
  AddSongFormOption(4, "Verse2 > Verse3 > Chorus");
  AddSongFormOption(4, "Verse3 > Verse4 > Chorus");
  AddSongFormOption(4, "Verse4 > Verse5 > Chorus");
  // Group 5 starts from a bridge each time. Three options go on through a verse to the chorus; the
  // last two stop at the verse.
  AddSongFormOption(5, "Bridge1 > Verse5 > Chorus");
  AddSongFormOption(5, "Bridge2 > Verse2 > Chorus");
  AddSongFormOption(5, "Bridge1 > Verse1 > Chorus");
  AddSongFormOption(5, "Bridge1 > Verse3");
  AddSongFormOption(5, "Bridge2 > Verse4");
  // The three outros and X stand side by side as four parts, so one even draw would give each
  // outro one time in four.
  AddSongFormOption(6, "Outro1 | Outro2 | Outro3 | X");
  return {mErrorCode, mErrorText};
}
