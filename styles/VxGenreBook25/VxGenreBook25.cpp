/*
 * Records the rule set of one style in a single method, from settings and roles through phrase
 * models, tracks and sections to the song form. Unlike the neighbouring styles it writes its song
 * form options itself instead of taking the standard ones, so the section names declared here and
 * those in the options have to be kept in step by hand. The rows collect in the VxRuleKit base,
 * whose error members are returned at the end.
 */
#include "VxGenreBook25.h"

#include "VxConstants.h"

// Game: tempos 110-150, dense melodies and bass lines, both melody tracks in the choruses.
VxBuildResult VxGameStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_GAME);
  // Nine distinct values in steps of 5, so no tempo is favoured by repetition.
  SetTempos({110, 115, 120, 125, 130, 135, 140, 145, 150});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The raw literal is required here: in an ordinary one, "\U" in "\Unpitched" would start a
  // universal character name and fail to compile.
  AddRoleInstruments("Lead", {R"(Percussion\Unpitched\Synth Triangle\VL-1 Synth Triangle)", R"(Synth\Poly Synth\*)",
                              R"(Synth\Synth Lead\*)", R"(Synth\Wave\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The density pair works as a floor: 60 is the least accepted, while 255 leaves the upper end
  // wide. No average note length is asked for, so that field keeps its default.
  AddPhraseModel("Melody", {.measures = {2, 3, 4, 5, 6, 7, 8, 10, 12, 16},
                            .genre = {VX_GENRE_GAME},
                            .note_span = {3, 127},
                            .note_density = {60, 255}});
  AddPhraseModel(
      "Bass",
      {.measures = {4, 8}, .genre = {VX_GENRE_GAME}, .sound_kinds = {VX_SOUND_BASS}, .note_density = {40, 255}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6}, .genre = {VX_GENRE_GAME}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8, 16}, .genre = {VX_GENRE_GAME}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 70, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  // The percussion row passes true while the BassIntro row above leaves that argument at its
  // default; the flag belongs to the placement, not to the section.
  Place("IntroRamp", "Percussion1", "Original", true);
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Bass1", "Original", true);
  Place("Verse2", "Percussion1", "Original", true);
  // The choruses pair slots by number: Chorus1 takes A1 with B1, and Chorus2 takes A2 with B2. The
  // A slots are those of the verses, so a chorus sets a new line against a melody already used
  // there.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyA1", "Original", true);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyA2", "Original", true);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyA1", "Original", true);
  // MelodyB2 is offset here against an unchanged MelodyA1, a pairing that neither chorus uses.
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Bass1", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddGroupedArrangementLine("Percussion");

  // The number is the song part, ">" puts sections in sequence and "|" separates alternatives.
  // Taking one option for each of the six parts gives at least 1+3+1+2+3+1 = 11 sections and at
  // most 2+4+2+3+4+1 = 16.
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  // Part 6 has this one option, and it names the only outro declared above; a second outro would
  // need both a section and an option.
  AddSongFormOption(6, "Outro1");
  return {mErrorCode, mErrorText};
}
