/*
 * Fills the rule tables of three related styles, each in its own Build() that overrides the kit's.
 * The tables form a chain of string IDs: roles hold instrument paths, tracks name a role, slots
 * name a track and a phrase model, sections place slots in one of their variations, and
 * arrangement lines and song forms name tracks and sections. Each Build() starts with the base
 * Build(), then adds a table before the tables that refer to it, and ends by returning the error
 * members it shares with the kit. From tracks to arrangement lines the three styles are identical,
 * so a change to that common layout has to be repeated in each.
 */
#include "VxGenreBook12.h"

#include "VxConstants.h"

// ---------------------------------------------------------------------------------------------
// Trance: tempos 126-132, models of the own genre alone, the bridge labelled "Breakdown".

VxBuildResult VxGenreBook12::Build() {
  // The class name in front makes this a direct call to the base version. A plain Build() would be
  // dispatched back to this override and recurse without end. It runs before any table is added,
  // and its own result is dropped because the final return reads the error members instead.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_TRANCE);
  // Repeats are deliberate entries of the list: 128 takes three of the seven places and 130 two,
  // so an even draw over the list gives 128 in 3 of 7 cases. Removing the repeats would flatten
  // that weighting.
  SetTempos({126, 128, 128, 128, 130, 130, 132});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The paths are raw string literals so that each backslash stays a plain character. In an
  // ordinary literal every one of them would have to be doubled.
  AddRoleInstruments(
      "Lead",
      {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
       R"(Synth\Bass & Lead\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)", R"(Synth\Synth Calliope\*)",
       R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)", R"(Wind\Calliope\*)",
       R"(Wind\Organ\+)", R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  // The role ID "Pad" is also used further down for a phrase model and for a track. Each call
  // takes its IDs by position, so when one of the three is renamed, check which argument refers to
  // which table.
  AddRoleInstruments("Pad",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  // This Build() adds no variation types itself, so the names used by the slots and placements
  // below, such as "RandomOffset" and "VelocityRamp", are not declared in it. The call stays ahead
  // of the slots that list those names.
  AddStandardVariationTypes();

  // One model serves all four melody slots, so narrowing it here affects verses, choruses and the
  // bridge together. The fields are designated initializers, which C++ requires in the order of
  // their declaration; a field left out takes its default.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_TRANCE}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_TRANCE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_TRANCE}, .sound_kinds = {VX_SOUND_BASS}});
  // The intro bass has its own model because it allows 2, 4 and 6 measures besides 8, while "Bass"
  // allows 8 alone. A length of 6 does not divide evenly into 8 or 16, but the slot using this
  // model stands alone in its sections, so it never has to line up with another part.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_TRANCE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_TRANCE}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});

  // The last argument is the role that supplies the instruments. Both melody tracks name "Lead",
  // so they draw on the same list of paths while remaining separate tracks with their own slots.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // The arguments after the slot's own ID are the track, the phrase model and the label. The
  // braced names are the variations this slot offers, and the placements below keep to that list.
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // No range is passed here, unlike for the melody and bass slots, so the pad takes the default of
  // that parameter. The percussion slot does the same.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  // This slot offers "Original" alone. Placing it with "RandomOffset", as is done with Bass1 in
  // Verse2, would first need that name added here.
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // The one slot that offers "VelocityRamp". Intro1 and IntroRamp are both built from it and
  // differ just in the variation they place.
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // The grouped form is paired with AddGroupedArrangementLine below; the other tracks use the
  // plain form in both places.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  // The buildup, verses, choruses and bridge pass true as the last argument, while the intros and
  // outros leave it at its default. Keep that split when adding a placement.
  Place("IntroBuildup1", "Pad1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  // The two verses share Pad1 and Bass1 but swap their variations: here the pad is offset and the
  // bass original, in Verse2 the pad is original and the bass offset. With different melody slots
  // on top, the verses differ without needing more pad or bass slots.
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // Choruses move to the MelodyB track and to Bass2, and place no pad. The pad is therefore heard
  // in the buildup, the verses and the bridge.
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Breakdown", VX_SECTION_BRIDGE);
  // Reuses the slot of Chorus2 with another variation, so a change to MelodyB2 reaches both
  // sections. The bridge also has the pad back and places no percussion.
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  // Outro1 keeps bass and percussion and Outro2 percussion alone, so playing them in that order
  // thins the song out step by step.
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // The bars separate alternatives, and the repeat acts as a weight: "Pad" fills two of the three
  // places. "X" is not the ID of any track added in this Build().
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddStandardSongFormOptions();
  // Read after the last table call, so it reports the state the kit has reached by then. No call
  // above is checked on its own, and an error recorded midway does not make this function return
  // early.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Progressive Trance: tempos 128-150, models searching [52, 66], "Synth Lead" before "Synth Calliope"
// in the lead paths.

VxBuildResult VxProgressiveTranceStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_PROGRESSIVE_TRANCE);
  // Fourteen entries with 135 three times, so an even draw gives it in 3 of 14 cases; 128, 145 and
  // 150 stand once each.
  SetTempos({128, 130, 130, 132, 132, 135, 135, 135, 138, 138, 140, 140, 145, 150});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Lead",
      {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
       R"(Synth\Bass & Lead\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)", R"(Synth\Synth Lead\*)",
       R"(Synth\Synth Calliope\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)", R"(Wind\Calliope\*)",
       R"(Wind\Organ\+)", R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // Every model of this style lists its own genre together with Trance, which widens the search
  // beyond the single genre used in the first style. A new model should name both to stay
  // consistent with the rest.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_PROGRESSIVE_TRANCE, VX_GENRE_TRANCE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad",
                 {.measures = {8}, .genre = {VX_GENRE_PROGRESSIVE_TRANCE, VX_GENRE_TRANCE}, .note_density = {5, 11}});
  AddPhraseModel(
      "Bass",
      {.measures = {8}, .genre = {VX_GENRE_PROGRESSIVE_TRANCE, VX_GENRE_TRANCE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8},
                               .genre = {VX_GENRE_PROGRESSIVE_TRANCE, VX_GENRE_TRANCE},
                               .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_PROGRESSIVE_TRANCE, VX_GENRE_TRANCE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  // The slots below depend on the track IDs, and the placements on the slot IDs. These IDs repeat
  // those of the Trance style, but each Build() fills the tables of its own object.
  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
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
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Breakdown", VX_SECTION_BRIDGE);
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

  // The song forms come from the kit, so the section IDs added above must keep matching the names
  // the kit uses.
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Psytrance: tempos 135-160, models searching [53, 66], a lead without pianos, choruses played twice in
// a row, fifteen song-form options.

VxBuildResult VxPsytranceStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_PSYTRANCE);
  // Fifteen entries with 145 three times, which makes it 3 in 15, or one in five, under an even
  // draw.
  SetTempos({135, 138, 140, 140, 142, 145, 145, 145, 148, 148, 150, 150, 155, 158, 160});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Synth\Bass & Lead\*)",
               R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)", R"(Synth\Synth Calliope\*)", R"(Synth\Synth Lead\*)",
               R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)", R"(Wind\Calliope\*)", R"(Wind\Organ\+)",
               R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad",
                     {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                      R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
                      R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The other limits equal those of the two styles above; just the genre list differs, with
  // Psytrance beside Trance.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_PSYTRANCE, VX_GENRE_TRANCE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_PSYTRANCE, VX_GENRE_TRANCE}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_PSYTRANCE, VX_GENRE_TRANCE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel(
      "BassIntro",
      {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_PSYTRANCE, VX_GENRE_TRANCE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_PSYTRANCE, VX_GENRE_TRANCE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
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
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  AddSection("Bridge", "Breakdown", VX_SECTION_BRIDGE);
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

  // The number is the song part, and options sharing a number are alternatives for it. The sign >
  // puts sections in playing order. The options must name section IDs added above.
  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // Taking "IntroBuildup1" for part 1 and the first option of each later part gives 1 + 5 + 1 + 3
  // + 4 + 2 = 16 sections. This option contributes five, with Chorus1 doubled in the middle and
  // single at the end.
  AddSongFormOption(2, "Verse1 > Chorus1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1 > Chorus1");
  // Each option of this part ends in the bridge, and both options of part 4 begin with Verse1.
  // That keeps this bridge apart from the one that can open part 5.
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  // Chorus2 first appears in this part, and both options of part 5 use it as well, so the later
  // choruses can bring the MelodyB2 phrase instead of MelodyB1.
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  // The full ending steps from bass with percussion to percussion alone; the two options after it
  // use just one of those steps.
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}
