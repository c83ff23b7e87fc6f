/*
 * Two Build overrides record the tables of a style with lead, pad, bass and percussion. Tracks,
 * slots, sections and arrangement lines come from helpers that both share, while each Build writes
 * out its own roles and phrase models. The shared rows refer to these by name only, so both builds
 * must record the roles "Lead", "Pad", "Bass" and "Percussion" and the models "Melody", "Pad",
 * "Bass", "BassIntro" and "Percussion" before calling the helpers. Song forms come last, from the
 * kit's standard set, and the kit's error code and text are the result.
 */
#include "VxGenreBook17.h"

#include "VxConstants.h"

// The rows that Disco and Nudisco record alike, one block per table (tracks with their slots, sections
// with their placements), in recording order.
namespace {

// A track row ends with its role; a slot row gives its track second and its model third. "Pad" is
// therefore a role, a track and a model at once, three entries in three tables, and renaming one
// means changing only the arguments that refer to that table.
void DiscoTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  // RandomOffset has to be in this list because the bridge places MelodyB2 that way, which sets it
  // apart from Chorus2, where the same slot is placed as Original.
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // The pad and percussion slots pass no number pair, unlike the melody and bass slots, and leave
  // that setting to the kit.
  aRules.AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // The intro slot shares the bass track, and so its role, but has a model of its own that accepts
  // 2, 4, 6 or 8 measures where "Bass" accepts only 8.
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Slot and variation names must match those in DiscoTracksAndSlots. Verse1, for instance, takes
// Pad1 as RandomOffset and Bass1 as Original, and Verse2 takes them the other way round, so the
// verses differ in accompaniment as well as in melody slot.
void DiscoSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  // From the buildup to the bridge every row passes true as its last argument, while the intro and
  // outro rows leave it out; keep to the section's pattern when adding a row.
  aRules.Place("IntroBuildup1", "Pad1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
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
  // Neither chorus has a pad row, and both move from Bass1 to Bass2, so the pad is heard again
  // only when a verse or the bridge follows.
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Pad1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  // Outro1 keeps bass and percussion and Outro2 percussion alone, so the two played in order thin
  // the song out.
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

void DiscoArrangementLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  // The pad is named in two of three alternatives, and X is no track here; adding or removing a
  // repeat shifts the balance between them.
  aRules.AddArrangementLine("Pad | Pad | X");
  aRules.AddArrangementLine("Bass");
  // Percussion was added with AddGroupedTrack, so its line uses the grouped call as well.
  aRules.AddGroupedArrangementLine("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Disco

VxBuildResult VxGenreBook17::Build() {
  // The base class name is needed here: an unqualified call would be virtual and land in this same
  // function again.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_DISCO);
  // Thirteen entries cover nine tempos: 125 stands three times, 120 and 130 twice. An even pick
  // over the entries would give 125 in 3 cases of 13.
  SetTempos({110, 112, 115, 120, 120, 125, 125, 125, 128, 130, 130, 132, 135});
  SetVelocityBounds(210, 60);
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // A path ends in "\*", in "\+" or in a single named entry such as "Koto 28", so the list can mix
  // whole folders with chosen sounds. The organ folder appears once with "\+" and again through
  // three of its subfolders.
  AddRoleInstruments(
      "Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
               R"(Synth\Bass & Lead\*)", R"(Synth\Charang\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)",
               R"(Synth\Synth Calliope\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)",
               R"(Wind\Calliope\*)", R"(Wind\Organ\+)", R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)",
               R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)"});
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
  // The measures are separate accepted lengths and not a range: 8 is in the list, 12 is not. The
  // genre is repeated in every model because each one carries its own filter.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_DISCO}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_DISCO}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_DISCO}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_DISCO}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_DISCO}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});
  DiscoTracksAndSlots(*this);
  DiscoSectionsAndPlacements(*this);
  DiscoArrangementLines(*this);
  AddStandardSongFormOptions();
  // Nothing above inspects a result after a call, so an error can reach the caller only through
  // these two inherited members.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Nudisco: Disco with genre 48, tempos 100-130, its own Lead, Pad and Bass paths, and models that also
// accept phrases without a genre.

VxBuildResult VxNudiscoStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_NUDISCO);
  // Sixteen entries cover nine tempos; 120 fills four of them, a quarter of the list, while 100,
  // 105, 114, 122 and 130 stand once each.
  SetTempos({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  SetVelocityBounds(210, 60);
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The paths may differ from Disco's but the role name may not, since the shared tracks MelodyA
  // and MelodyB ask for "Lead". Here guitars, banjo and saxophone join the list, and a single saw
  // wave replaces Disco's whole folder.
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
  // These are Disco's bass paths without the Fingered Bass folder.
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});
  AddStandardVariationTypes();
  // Both genres are repeated in each of the five filters; a model added with VX_GENRE_NUDISCO
  // alone would pass over the phrases that have no genre.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_NUDISCO, VX_GENRE_NONE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_NUDISCO, VX_GENRE_NONE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_NUDISCO, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_NUDISCO, VX_GENRE_NONE}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_NUDISCO, VX_GENRE_NONE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  // The helpers hold nothing that depends on the genre, so from here on both styles get the same
  // rows and a change in a helper alters both.
  DiscoTracksAndSlots(*this);
  DiscoSectionsAndPlacements(*this);
  DiscoArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
