/*
 * Records the rule sets of two styles through four shared helpers and two parallel Build methods.
 * Each Build sets the genre, tempos and velocity bounds, has the roles recorded, adds the phrase
 * models with its own genre, and then has the helpers add tracks, sections and arrangement lines.
 * All of this collects in the VxRuleKit base of the object being built; the helpers keep nothing
 * themselves. Names link the tables, so a change to a role, model, slot or variation name must be
 * made wherever it is used.
 */
#include "VxGenreBook21.h"

#include "VxConstants.h"

// Metal and Heavy Metal record the same rule set and differ only in the genre id (the genre setting and
// the genre filter of the five phrase models): the blocks below are its rows, one block per table
// (tracks with their slots, sections with their placements), in recording order.
namespace {

// There is no "Pad" role here, and accordingly no pad track, model, slot, placement or arrangement
// line; adding a pad means adding a row to each of those tables.
void MetalRoles(VxRuleKit& aRules) {
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Lead", {R"(Strings\Guitar\Electric\Distortion\*)", R"(Strings\Guitar\Electric\Feedback\*)",
                                     R"(Strings\Guitar\Electric\Overdriven\*)"});
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Bass",
                            {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
                             R"(Strings\Guitar\Electric\Fingered Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                             R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  // The path "*" names no folder, so the drum kit kind recorded above is the only narrowing this
  // role has.
  aRules.AddRoleInstruments("Percussion", {"*"});
}

void MetalTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 83});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 83});
  // This is the one slot that uses the model "MelodySolo"; the other four melody slots share
  // "Melody". It sits on the track MelodyA and so plays with the same "Lead" role as the verse
  // melodies.
  aRules.AddSlot("MelodyA3", "MelodyA", "MelodySolo", "Melody A3", {"Original", "RandomOffset"}, {36, 83});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 83});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 83});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  // Bass2 lists "Original" alone, and its placements in both choruses and the first outro ask for
  // nothing else; another variation would have to be added here first.
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Verses use Bass1 and choruses Bass2, whereas every section with percussion places the same slot
// Percussion1. Changing that one slot therefore affects the buildup, verses, choruses and outros
// together.
void MetalSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  // Both intros place the same slot and differ only in the variation, so "VelocityRamp" must
  // remain in the list of BassIntro.
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  aRules.Place("Verse2", "Bass1", "RandomOffset", true);
  aRules.Place("Verse2", "Percussion1", "Original", true);
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  // Only the label is "Solo"; the placement below finds the section by the id "Bridge", and its
  // kind is the bridge constant too.
  aRules.AddSection("Bridge", "Solo", VX_SECTION_BRIDGE);
  aRules.Place("Bridge", "MelodyA3", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

// Each of the four tracks gets one line without alternatives, so none is optional; percussion uses
// the grouped call here just as it does when its track is added.
void MetalArrangementLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Metal

VxBuildResult VxGenreBook21::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_METAL);
  // Of the 20 entries, 120, 125 and 130 stand three times each and 115 and 135 twice, so the list
  // is weighted towards its middle although it spans 100 to 155.
  SetTempos({100, 105, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 130, 135, 135, 140, 145, 150, 155});
  // The upper bound comes first and the lower second.
  SetVelocityBounds(210, 60);
  MetalRoles(*this);
  AddStandardVariationTypes();
  AddPhraseModel(
      "Melody",
      {.measures = {2, 4, 5, 7, 8, 12, 16}, .genre = {VX_GENRE_METAL}, .note_span = {4, 36}, .note_avg_len = {2, 40}});
  // Compared with "Melody", the solo model also accepts 3 measures, starts its note span at 6
  // instead of 4 and lets the average length reach 60 instead of 40.
  AddPhraseModel("MelodySolo", {.measures = {2, 3, 4, 5, 7, 8, 12, 16},
                                .genre = {VX_GENRE_METAL},
                                .note_span = {6, 36},
                                .note_avg_len = {2, 60}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_METAL}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 3, 4, 5}, .genre = {VX_GENRE_METAL}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_METAL}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});
  MetalTracksAndSlots(*this);
  MetalSectionsAndPlacements(*this);
  MetalArrangementLines(*this);
  AddStandardSongFormOptions();
  // No step's result is looked at on the way; the outcome is read from two inherited members at
  // the end, so a new step belongs before this return.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Heavy Metal: Metal with genre 34.

VxBuildResult VxHeavyMetalStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_HEAVY_METAL);
  // This is a second copy of the tempo list, not a shared one: a change meant for both styles has
  // to be made in both Build methods, as with the velocity bounds and phrase models.
  SetTempos({100, 105, 110, 115, 115, 120, 120, 120, 125, 125, 125, 130, 130, 130, 135, 135, 140, 145, 150, 155});
  SetVelocityBounds(210, 60);
  MetalRoles(*this);
  AddStandardVariationTypes();
  AddPhraseModel("Melody", {.measures = {2, 4, 5, 7, 8, 12, 16},
                            .genre = {VX_GENRE_HEAVY_METAL},
                            .note_span = {4, 36},
                            .note_avg_len = {2, 40}});
  AddPhraseModel("MelodySolo", {.measures = {2, 3, 4, 5, 7, 8, 12, 16},
                                .genre = {VX_GENRE_HEAVY_METAL},
                                .note_span = {6, 36},
                                .note_avg_len = {2, 60}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_HEAVY_METAL}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 3, 4, 5}, .genre = {VX_GENRE_HEAVY_METAL}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_HEAVY_METAL},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  MetalTracksAndSlots(*this);
  MetalSectionsAndPlacements(*this);
  MetalArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
