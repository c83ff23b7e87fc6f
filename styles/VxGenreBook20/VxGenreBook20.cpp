/*
 * Records the rule sets of two styles as rows in the base class VxRuleKit. The rows are tied
 * together by name: a track names its role, a slot its track, phrase model and variations, and a
 * placement a section, a slot and one variation. Both Build methods go through roles, variation
 * types, phrase models, tracks, sections, arrangement lines and song form in that order, so rows
 * refer to names recorded earlier. The helpers write into the object passed to them; the phrase
 * models stay in the Build methods because they carry the genre.
 */
#include "VxGenreBook20.h"

#include "VxConstants.h"

// Rock and Alternative Rock record the same rule set and differ only in the genre id (the genre setting
// and the genre filter of the five phrase models): the blocks below are its rows, one block per table
// (tracks with their slots, sections with their placements), in recording order.
namespace {

// Three calls describe a role, and only the repeated name string joins them, so a misspelled name
// still compiles.
void RockRoles(VxRuleKit& aRules) {
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Raw literals keep each backslash as it is; in an ordinary literal the "\12" of "12 String"
  // would turn into a newline. The electric guitar folders are listed singly, since an entry for
  // all of them would also take in the harmonics and bass folders, which belong to "Pad" and
  // "Bass".
  aRules.AddRoleInstruments("Lead", {R"(Strings\Guitar\12 String\*)", R"(Strings\Guitar\Electric\Clean\*)",
                                     R"(Strings\Guitar\Electric\Distortion\*)", R"(Strings\Guitar\Electric\Feedback\*)",
                                     R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Electric\Overdriven\*)",
                                     R"(Strings\Guitar\Funk\*)", R"(Strings\Guitar\Jazz\*)",
                                     R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)", R"(Strings\Piano\*)",
                                     R"(Wind\Organ\+)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  aRules.AddRole("Pad");
  aRules.AddRoleKind("Pad", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments(
      "Pad", {R"(Strings\Guitar\Electric\Harmonics\*)", R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)",
              R"(Strings\Tremolo Strings\*)", R"(Synth\Atmosphere\*)", R"(Synth\Pad\*)", R"(Synth\Synth Strings\*)"});
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments(
      "Bass",
      {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Contrabass\*)", R"(Strings\Guitar\Electric\Bass\*)",
       R"(Strings\Guitar\Electric\Fingered Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
       R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  aRules.AddRoleInstruments("Percussion", {"*"});
}

// In AddSlot the first name is the slot's own, the second its track and the third its phrase
// model. The four melody slots thus share the model "Melody", and "Bass" is a role, a track and a
// model at once, told apart only by argument position.
void RockTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  aRules.AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Placements find a section by its first name, which has to be unique; label and kind may repeat,
// as Verse1 and Verse2 show. The placements from the buildup to the bridge pass true as fourth
// argument, while intros and outros leave it at its default.
void RockSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Pad1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  // The verses share Pad1 and Bass1 and swap the varied part: Verse1 offsets the pad and keeps the
  // bass, Verse2 does the reverse.
  aRules.Place("Verse1", "Pad1", "RandomOffset", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  aRules.Place("Verse2", "Pad1", "Original", true);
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
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // The bridge has no melody slot of its own: it takes MelodyB2 from Chorus2 with "RandomOffset",
  // so that variation has to stay in the slot's list.
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Pad1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

void RockArrangementLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  // Bars separate alternatives: two of the three name the pad and one is X, which makes the pad
  // optional. The other lines name one track each.
  aRules.AddArrangementLine("Pad | Pad | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rock

VxBuildResult VxGenreBook20::Build() {
  // The qualified name runs the base class version; a plain Build() would dispatch back to this
  // method and recurse without end.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_ROCK);
  // The repeats are part of the data: of 16 entries, 120 and 125 take three each, 115 and 130 two
  // each. Reducing the list to distinct values would lose that.
  SetTempos({110, 114, 115, 115, 118, 120, 120, 120, 122, 125, 125, 125, 130, 130, 135, 140});
  SetVelocityBounds(210, 60);
  RockRoles(*this);
  AddStandardVariationTypes();
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_ROCK}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_ROCK}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_ROCK}, .sound_kinds = {VX_SOUND_BASS}});
  // Unlike "Bass", this model filters by length and genre alone, so an intro phrase need not be of
  // the bass sound kind; the slot's track still gives it a bass instrument.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_ROCK}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_ROCK}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});
  RockTracksAndSlots(*this);
  RockSectionsAndPlacements(*this);
  RockArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Alternative Rock: Rock with genre 1.

VxBuildResult VxAlternativeRockStyle::Build() {
  VxRuleKit::Build();
  // The genre constant stands six times in this method, here and in the five phrase models. A
  // model left on another constant would search that genre's phrases.
  SetGenre(VX_GENRE_ALTERNATIVE_ROCK);
  SetTempos({110, 114, 115, 115, 118, 120, 120, 120, 122, 125, 125, 125, 130, 130, 135, 140});
  SetVelocityBounds(210, 60);
  RockRoles(*this);
  AddStandardVariationTypes();
  AddPhraseModel(
      "Melody",
      {.measures = {4, 8, 16}, .genre = {VX_GENRE_ALTERNATIVE_ROCK}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_ALTERNATIVE_ROCK}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_ALTERNATIVE_ROCK}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_ALTERNATIVE_ROCK}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_ALTERNATIVE_ROCK},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  RockTracksAndSlots(*this);
  RockSectionsAndPlacements(*this);
  RockArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
