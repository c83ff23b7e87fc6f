/*
 * Two Build overrides fill the rule kit they inherit from with the tables of a guitar-band style,
 * sharing helpers for roles, tracks, sections, arrangement and song forms. The rows are tied
 * together by name alone: a placement names a slot and one of its variations, the slot names its
 * track and phrase model, and the track names its role. Roles and models are recorded before the
 * tracks and slots that name them. No call is checked on the way; the kit's error code and text
 * are returned at the end.
 */
#include "VxGenreBook16.h"

#include "VxConstants.h"

// The rows that Punk and Hardcore record alike, one block per table (tracks with their slots, sections
// with their placements), in recording order.
namespace {

// As free functions taking the kit by reference, the helpers reach only its public builder methods
// and add rows to the caller's own tables. The four role names here are what the track rows end
// with, so rename both together.
void PunkRoles(VxRuleKit& aRules) {
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Raw strings keep the backslashes literal; in an ordinary string each one would have to be
  // doubled.
  aRules.AddRoleInstruments("Lead",
                            {R"(Strings\Guitar\Electric\Distortion\*)", R"(Strings\Guitar\Electric\Feedback\*)",
                             R"(Strings\Guitar\Electric\Overdriven\*)", R"(Strings\Guitar\Electric\Harmonics\*)"});
  aRules.AddRole("Backing");
  aRules.AddRoleKind("Backing", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Backing", {R"(Strings\Guitar\Electric\Muted\*)", R"(Strings\Guitar\Electric\Clean\*)",
                                        R"(Strings\Guitar\Funk\*)", R"(Strings\Guitar\Jazz\*)",
                                        R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)"});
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

// A slot row gives its track second and its phrase model third, so the four melody slots share the
// model "Melody" yet can be placed independently. The names in braces are the variations the slot
// offers, and each placement below uses one from its slot's list.
void PunkTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "VelocityRamp"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original"}, {36, 95});
  aRules.AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  aRules.AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  // Bass1 serves the buildup and the verses, Bass2 the choruses, the bridge and Outro1, though
  // both use the model "Bass".
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Each section is added first and then filled by rows that repeat its name. Following one row:
// Verse1 places Backing1 as RandomOffset; Backing1 sits on the track Backing, which takes the role
// "Backing", and draws on the model "Backing" (8 measures, density 5 to 11).
void PunkSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  aRules.AddSection("IntroBacking", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroBacking", "BassIntro", "Original");
  aRules.Place("IntroBacking", "Backing1", "Original", true);
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroRamp2", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp2", "MelodyA1", "VelocityRamp");
  aRules.Place("IntroRamp2", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Backing1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  // The verses swap variations: here the backing has RandomOffset and the bass Original, in Verse2
  // the reverse, so they differ in more than the melody slot.
  aRules.Place("Verse1", "Backing1", "RandomOffset", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  aRules.Place("Verse2", "Backing1", "Original", true);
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
  // The bridge brings back the backing that the choruses leave out, and has no percussion.
  // Percussion returns with Verse1, which opens each option of song part 4.
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  aRules.Place("Bridge", "MelodyB2", "Original", true);
  aRules.Place("Bridge", "Backing1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

void PunkArrangementLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  // Two of the three alternatives name the track and the third is X, which is no track here;
  // repeating a name gives it more weight in the line.
  aRules.AddArrangementLine("Backing | Backing | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");
}

// The number is the song part and the text one option for it, with ">" putting sections in
// sequence and "|" separating alternatives. Taking one option per part and one alternative at each
// "|", the shortest song has 1 + 3 + 1 + 2 + 3 + 1 = 11 sections and the longest 2 + 4 + 2 + 4 + 4
// + 2 = 18.
void PunkSongFormOptions(VxRuleKit& aRules) {
  aRules.AddSongFormOption(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2");
  aRules.AddSongFormOption(1, "Intro1 | IntroBacking | IntroRamp | IntroRamp2 > IntroBuildup1");
  aRules.AddSongFormOption(1, "IntroBuildup1");
  aRules.AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(2, "Verse1 > Verse2 > Chorus1 > Chorus2");
  aRules.AddSongFormOption(3, "Bridge");
  aRules.AddSongFormOption(3, "Verse1 > Bridge");
  aRules.AddSongFormOption(3, "Verse2 > Bridge");
  aRules.AddSongFormOption(4, "Verse1 > Chorus2");
  aRules.AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  aRules.AddSongFormOption(4, "Verse1 > Verse2 > Chorus1 > Chorus1");
  aRules.AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  aRules.AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  aRules.AddSongFormOption(6, "Outro1 > Outro2");
  aRules.AddSongFormOption(6, "Outro1");
  aRules.AddSongFormOption(6, "Outro2");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Punk

VxBuildResult VxGenreBook16::Build() {
  // The qualified name calls the base version directly; a plain Build() would dispatch back to
  // this override and recurse without end.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_PUNK);
  // 160 and 165 are entered twice, giving eleven entries for nine tempos; dropping a duplicate
  // would change their share of the list but not its range.
  SetTempos({140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180});
  SetVelocityBounds(210, 60);
  PunkRoles(*this);
  AddStandardVariationTypes();
  // The slots refer to these five models by name. Designated fields must keep the order in which
  // the struct declares them, and a field left out keeps its default, so BassIntro filters by
  // measures and genre alone.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_PUNK}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_PUNK}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_PUNK}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_PUNK}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_PUNK}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});
  PunkTracksAndSlots(*this);
  PunkSectionsAndPlacements(*this);
  PunkArrangementLines(*this);
  PunkSongFormOptions(*this);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Hardcore: Punk with genre 33.

VxBuildResult VxHardcoreStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_HARDCORE);
  SetTempos({140, 145, 150, 155, 160, 160, 165, 165, 170, 175, 180});
  SetVelocityBounds(210, 60);
  PunkRoles(*this);
  AddStandardVariationTypes();
  // The models are written out again because the genre filter sits inside each one; the helpers
  // carry no genre and can be shared.
  AddPhraseModel(
      "Melody", {.measures = {4, 8, 16}, .genre = {VX_GENRE_HARDCORE}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_HARDCORE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_HARDCORE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_HARDCORE}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_HARDCORE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  // The shared slots expect the same five model names in both builds, so a model renamed in one
  // build would leave them pointing at a name it does not record.
  PunkTracksAndSlots(*this);
  PunkSectionsAndPlacements(*this);
  PunkArrangementLines(*this);
  PunkSongFormOptions(*this);
  return {mErrorCode, mErrorText};
}
