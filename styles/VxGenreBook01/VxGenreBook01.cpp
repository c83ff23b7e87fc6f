/*
 * Builds the rule sets of six electronic music styles as tables of names and numbers, recorded
 * through inherited rule-kit methods. Every Build follows one path: base build, genre, tempos and
 * velocity bounds, then roles, variation types, phrase models, tracks with slots, sections with
 * placements, arrangement lines and song forms. Later rows refer to earlier ones by string: a
 * track names its role, a slot its track and phrase model, a placement its section, slot and
 * variation. The compiler cannot check these links, so a renamed row must be renamed wherever it
 * is used. Styles call the House helpers where their rows agree and spell a table out in full
 * where they differ.
 */
#include "VxGenreBook01.h"

#include "VxConstants.h"

// The House tables that other styles of the group take unchanged. Each block is the rows of one table
// (tracks with their slots, sections with their placements) in recording order.
namespace {

// Callers pass *this, so the rows land in the style being built. As a free function it reaches
// only what VxRuleKit makes public. House, Electro, Deep and Progressive House take this table, so
// one edit changes four styles; Tech House and Synthwave keep role lists of their own.
void HouseRoles(VxRuleKit& aRules) {
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The paths are raw string literals, so each backslash is an ordinary character. In a normal
  // literal every one would have to be doubled, or the compiler would read it as the start of an
  // escape sequence.
  aRules.AddRoleInstruments(
      "Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Strings\Piano\*)",
               R"(Synth\Bass & Lead\*)", R"(Synth\Charang\*)", R"(Synth\Flute\*)", R"(Synth\Poly Synth\*)",
               R"(Synth\Synth Calliope\*)", R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)",
               R"(Wind\Calliope\*)", R"(Wind\Organ\+)", R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)",
               R"(Wind\Organ\Percursive Organ\*)"});
  aRules.AddRole("Pad");
  aRules.AddRoleKind("Pad", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments(
      "Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
              R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Ethereal\Goblin\Goblin 9)",
              R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)"});
  // The role kind is melodic, as for Lead and Pad. The distinction as a bass is made later, on the
  // track, with VX_TRACK_KIND_BASS.
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  aRules.AddRoleInstruments("Bass", {R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Contrabass\*)",
                                     R"(Strings\Guitar\Electric\Bass\*)", R"(Synth\Synth Bass\*)"});
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  aRules.AddRoleInstruments("Percussion", {"*"});
}

// Records five tracks and nine slots. The links run through names: slot MelodyA1 sits on track
// MelodyA, whose role is Lead, and draws on the phrase model Melody. Both melody tracks therefore
// share one role and one model, and a filter changed in that model affects all four melody slots.
void HouseTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // The first braces list the variations the slot offers and the last pair is its key range.
  // Placements pick from that list, so an entry can't be dropped freely: the Bridge section places
  // MelodyB2 with RandomOffset, for example.
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // Pad1 passes no key range and takes the default. Synthwave differs here and gives its pad {36,
  // 95}.
  aRules.AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  // The three bass slots share the range 36 to 60, which spans 24 semitones or two octaves,
  // against 59 semitones for the melody slots.
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  // Bass2 offers Original alone. A section that is to place it with another variation needs that
  // variation added to this list.
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // BassIntro is the name of both this slot and its phrase model. The separate model lets the
  // intro use phrases of 2, 4, 6 or 8 measures, while Bass1 and Bass2 draw on the Bass model,
  // which takes 8 only.
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // Percussion uses the grouped form of the track call here and the grouped form of the
  // arrangement line later; the two go together in every style. The 110 is the expression value,
  // the highest of the House tracks.
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Each section is added first and then filled by placements that refer to it by its first
// argument. That name is unique, while the label after it may repeat, as "Intro" does. House,
// Electro House, Progressive House and Synthwave call this, so all of them must have recorded the
// slots and variations named here.
void HouseSectionsAndPlacements(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
  // Differs from Intro1 by the variation alone: the same BassIntro slot is placed with
  // VelocityRamp in place of Original.
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Pad1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  // The verses trade the offset between parts: Verse1 gives RandomOffset to the pad and Verse2 to
  // the bass. Within this table Pad1 and Bass1 never both take it in the same section.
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
  // The choruses move the melody to the MelodyB track, switch from Bass1 to Bass2 and leave the
  // pad out. Chorus1 and Chorus2 differ only in their melody slot.
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  // The bridge has no melody slot of its own. It takes the one from Chorus2 with RandomOffset,
  // brings the pad back and places no percussion.
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Pad1", "Original", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  // The outros thin out in steps, from bass with percussion in Outro1 to percussion alone in
  // Outro2.
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

// Holds one line per track, each starting with the track's name, in the order in which the tracks
// were recorded. Five styles share it; Tech House has an additional track and so writes its own
// lines.
void HouseArrangementLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  aRules.AddArrangementLine("Pad | Pad | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// House

VxBuildResult VxGenreBook01::Build() {
  // The qualified name calls the base version directly. An unqualified Build() would call this
  // same method again and recurse without end.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_HOUSE);
  // Repeats in the list are part of the data: 128 fills three of the seven entries and 130 two.
  // Removing duplicates would change those proportions, not just tidy the list.
  SetTempos({126, 128, 128, 128, 130, 130, 132});
  SetVelocityBounds(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  // Fields that aren't named keep their defaults, so Melody sets no sound kind and no density. C++
  // requires designated fields to follow their declaration order; a new filter has to go in at its
  // proper place instead of at the end.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_HOUSE}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_HOUSE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_HOUSE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_HOUSE}});
  // The 36 in note_includes is a note value. It has nothing to do with the House genre number,
  // which is also 36, and must not be replaced by VX_GENRE_HOUSE.
  AddPhraseModel(
      "Percussion",
      {.measures = {2, 4, 8}, .genre = {VX_GENRE_HOUSE}, .sound_kinds = {VX_SOUND_DRUMS}, .note_includes = {36, 36}});
  // The shared slots name the models Melody, Pad, Bass, BassIntro and Percussion. Any style
  // calling this helper must have added all five under exactly these names.
  HouseTracksAndSlots(*this);
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  // Taken by the four styles whose sections come unchanged from HouseSectionsAndPlacements. Deep
  // House and Tech House have other sections and list their song forms themselves.
  AddStandardSongFormOptions();
  // No call above has its outcome examined and there is no early return, so every step runs. The
  // code and text the object holds after the last step are what the caller sees of an error.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Electro House: House with genre 23; every model searches [23, 36].

VxBuildResult VxElectroHouseStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_ELECTRO_HOUSE);
  // Equal to the House list value for value but written out separately, so a tempo change in one
  // style doesn't reach the other.
  SetTempos({126, 128, 128, 128, 130, 130, 132});
  SetVelocityBounds(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  // The style's own genre comes first and House second in each model, so the search isn't limited
  // to the style's own genre. Everything except the genre list repeats the House models, and a
  // filter changed there has to be changed here by hand if the two are to stay alike.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_ELECTRO_HOUSE, VX_GENRE_HOUSE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_ELECTRO_HOUSE, VX_GENRE_HOUSE}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_ELECTRO_HOUSE, VX_GENRE_HOUSE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_ELECTRO_HOUSE, VX_GENRE_HOUSE}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_ELECTRO_HOUSE, VX_GENRE_HOUSE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  HouseTracksAndSlots(*this);
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Deep House: tempos 110-125, models [17, 36] with a longer melody note length, the section
// "IntroMelody" and its option, the second options of groups 2 and 5 ending on their chorus twice.

VxBuildResult VxDeepHouseStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_DEEP_HOUSE);
  // Nine entries, with 118 and 120 twice each. The highest, 125, is still below the lowest House
  // tempo of 126, so the two styles never share a tempo.
  SetTempos({110, 112, 115, 118, 118, 120, 120, 122, 125});
  SetVelocityBounds(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  // The average note length runs from 10 to 30 here, against 2 to 20 in House. A melody averaging
  // 5 fits House but not this model; one averaging 25 fits only here.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_DEEP_HOUSE, VX_GENRE_HOUSE},
                            .note_span = {3, 127},
                            .note_avg_len = {10, 30}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_DEEP_HOUSE, VX_GENRE_HOUSE}, .note_density = {5, 11}});
  AddPhraseModel("Bass",
                 {.measures = {8}, .genre = {VX_GENRE_DEEP_HOUSE, VX_GENRE_HOUSE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_DEEP_HOUSE, VX_GENRE_HOUSE}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_DEEP_HOUSE, VX_GENRE_HOUSE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  HouseTracksAndSlots(*this);

  // The sections are written out because IntroMelody is recorded between Intro1 and IntroRamp,
  // while the helper adds its whole table in one go. All other rows repeat
  // HouseSectionsAndPlacements, so a change there that should also hold for Deep House must be
  // made here as well.
  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  // Pairs the melody slot of Verse1 with the ramped bass intro. Both placements carry the trailing
  // true, which BassIntro lacks in Intro1 and IntroRamp, where it stands alone.
  AddSection("IntroMelody", "Intro", VX_SECTION_INTRO);
  Place("IntroMelody", "MelodyA1", "Original", true);
  Place("IntroMelody", "BassIntro", "VelocityRamp", true);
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
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Pad1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  HouseArrangementLines(*this);

  // The number is the group, 1 to 6, and lines with the same number are that group's options. The
  // strings use section names, not labels: "IntroBuildup1", never "Intro Buildup".
  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  // The only option that names IntroMelody. Without it the section would still be recorded but
  // would appear in no song form.
  AddSongFormOption(1, "IntroMelody > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Progressive House: House with genre 51; every model searches [51, 36].

VxBuildResult VxProgressiveHouseStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_PROGRESSIVE_HOUSE);
  SetTempos({126, 128, 128, 128, 130, 130, 132});
  SetVelocityBounds(210, 60);
  HouseRoles(*this);
  AddStandardVariationTypes();
  // Apart from the genre list, these five models match those of Electro House field for field.
  // They are separate literals, so keeping the styles alike means editing both.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_PROGRESSIVE_HOUSE, VX_GENRE_HOUSE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Pad",
                 {.measures = {8}, .genre = {VX_GENRE_PROGRESSIVE_HOUSE, VX_GENRE_HOUSE}, .note_density = {5, 11}});
  AddPhraseModel(
      "Bass", {.measures = {8}, .genre = {VX_GENRE_PROGRESSIVE_HOUSE, VX_GENRE_HOUSE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_PROGRESSIVE_HOUSE, VX_GENRE_HOUSE}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_PROGRESSIVE_HOUSE, VX_GENRE_HOUSE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});
  // The helpers fit without changes because HouseRoles has supplied the four roles their tracks
  // name and the models above carry the five names their slots use.
  HouseTracksAndSlots(*this);
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Tech House: tempos 120-160, own role paths, the optional background effect (role, model, track,
// slot, line "Effect"), models [64, 65, 36], a louder pad, the first chorus split in "Chorus1a" and
// "Chorus1b", the bridge labelled "Breakdown".

VxBuildResult VxTechHouseStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_TECH_HOUSE);
  // Of the 21 entries, 128, 135 and 140 appear three times each and make up nine, so the list is
  // densest in the middle and thin at both ends.
  SetTempos({120, 122, 125, 125, 128, 128, 128, 130, 130, 135, 135, 135, 140, 140, 140, 145, 145, 150, 150, 155, 160});
  SetVelocityBounds(210, 60);

  // Besides the added Effect role, these lists depart from HouseRoles in several places: Lead
  // drops the Piano, Charang and Flute paths, Pad gains Flute and Sine, and Bass is narrowed to
  // Synth Bass.
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Lead", {R"(Effects\Music\Orchestra Hit\Orchestra Hit Tech)", R"(Strings\Koto\Koto 28)", R"(Synth\Bass & Lead\*)",
               R"(Synth\+)", R"(Synth\Poly Synth\*)", R"(Synth\Synth Calliope\*)", R"(Synth\Synth Lead\*)",
               R"(Synth\Wave\Saw\*)", R"(Synth\Wave\Square\*)", R"(Wind\Calliope\*)", R"(Wind\Organ\+)",
               R"(Wind\Organ\Drawbar\*)", R"(Wind\Organ\Hammond\*)", R"(Wind\Organ\Percursive Organ\*)"});
  AddRole("Effect");
  AddRoleKind("Effect", VX_TYPE_EFFECT);
  AddRoleInstruments("Effect", {R"(Effects\Abstract\*)", R"(Effects\Laser Gun\*)", R"(Effects\Music\Scratch\*)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\Fantasia\*)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Flute\*)", R"(Synth\Pad\*)",
                             R"(Synth\Soundtrack\*)", R"(Synth\Synth Strings\*)", R"(Synth\Wave\Sine\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_TECH_HOUSE, VX_GENRE_TECHNO, VX_GENRE_HOUSE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  // Selects long, sparse phrases: average note length 60 to 200 with density 1 to 5, where Melody
  // uses lengths of 2 to 20. It is the only model that accepts 5 or 7 measures.
  AddPhraseModel("Effect", {.measures = {4, 5, 6, 7, 8},
                            .genre = {VX_GENRE_TECH_HOUSE, VX_GENRE_TECHNO, VX_GENRE_HOUSE},
                            .note_avg_len = {60, 200},
                            .note_density = {1, 5}});
  AddPhraseModel(
      "Pad",
      {.measures = {8}, .genre = {VX_GENRE_TECH_HOUSE, VX_GENRE_TECHNO, VX_GENRE_HOUSE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8},
                          .genre = {VX_GENRE_TECH_HOUSE, VX_GENRE_TECHNO, VX_GENRE_HOUSE},
                          .sound_kinds = {VX_SOUND_BASS}});
  // Adds the bass sound kind, which the House version of BassIntro leaves unset. The intro bass is
  // thus filtered like the main bass and differs from it only in the allowed measures.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8},
                               .genre = {VX_GENRE_TECH_HOUSE, VX_GENRE_TECHNO, VX_GENRE_HOUSE},
                               .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_TECH_HOUSE, VX_GENRE_TECHNO, VX_GENRE_HOUSE},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  // The track kind is melodic although the role's kind is VX_TYPE_EFFECT; the two constants belong
  // to different calls and needn't agree.
  AddTrack("Effect", "Background Effect", VX_TRACK_KIND_MELODIC, 80, 0, 80, "Effect");
  AddSlot("Effect1", "Effect", "Effect", "Effect 1", {"Original"});
  // Both nonzero numbers are ten above the House pad, 70 and 80 against 60 and 70, which is why
  // the shared track table can't be used unchanged.
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 70, 0, 80, "Pad");
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  // BassIntro carries the trailing true here, unlike in the House intros, because it now shares
  // the section with Effect1. The effect, being optional, is placed without it here, in IntroRamp
  // and in Chorus1a.
  Place("Intro1", "BassIntro", "Original", true);
  Place("Intro1", "Effect1", "Original");
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp", true);
  Place("IntroRamp", "Effect1", "Original");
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
  // Chorus1a and Chorus1b place the same melody, bass and percussion slots with the same
  // variations. The only difference is Effect1, which Chorus1a has in addition.
  AddSection("Chorus1a", "Chorus 1a", VX_SECTION_CHORUS);
  Place("Chorus1a", "MelodyB1", "Original", true);
  Place("Chorus1a", "Effect1", "Original");
  Place("Chorus1a", "Bass2", "Original", true);
  Place("Chorus1a", "Percussion1", "Original", true);
  AddSection("Chorus1b", "Chorus 1b", VX_SECTION_CHORUS);
  Place("Chorus1b", "MelodyB1", "Original", true);
  Place("Chorus1b", "Bass2", "Original", true);
  Place("Chorus1b", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus 2", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // Only the label changes. The section's name stays "Bridge", and the placements and song forms
  // refer to that name.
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
  // Stands between MelodyB and Pad, the same position the Effect track has among the tracks.
  AddArrangementLine("Effect | X | X");
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // There is no section named "Chorus1" in this style, so every option has to say Chorus1a or
  // Chorus1b. In both options of this group 1a comes before 1b, which puts the effect in the
  // earlier chorus.
  AddSongFormOption(2, "Verse1 > Chorus1a > Verse2 > Chorus1b");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1a > Chorus1b");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1a");
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Synthwave: tempos 80-125, own role paths, models [63, 62] with own note filters, a louder pad with a
// key range, percussion at expression 100.

VxBuildResult VxSynthwaveStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_SYNTHWAVE);
  SetTempos({80, 85, 90, 90, 95, 95, 95, 98, 100, 100, 105, 105, 110, 110, 112, 115, 118, 120, 125});
  SetVelocityBounds(210, 60);

  // The instrument lists are this style's own, but the role names must remain Lead, Pad, Bass and
  // Percussion because the tracks below refer to them.
  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  AddRoleInstruments("Lead",
                     {R"(Synth\Bass & Lead\*)", R"(Synth\Ethereal\Fantasia\*)", R"(Synth\Poly Synth\*)",
                      R"(Synth\Synth Lead\*)", R"(Synth\Wave\Saw\Saw Wave 11)", R"(Synth\Wave\Sine\*)",
                      R"(Synth\Wave\Square\Square Wave 5)", R"(Synth\Wave\Triangle\*)", R"(Wind\Flute\Flute 10)"});
  AddRole("Pad");
  AddRoleKind("Pad", VX_TYPE_MELODIC);
  AddRoleInstruments("Pad", {R"(Strings\Slow Strings\*)", R"(Strings\String Section\*)", R"(Strings\Tremolo Strings\*)",
                             R"(Synth\Atmosphere\*)", R"(Synth\Ethereal\+)", R"(Synth\Ethereal\Crystal\Crystal)",
                             R"(Synth\Ethereal\Goblin\Goblin 9)", R"(Synth\Pad\*)", R"(Synth\Soundtrack\*)",
                             R"(Synth\Synth Strings\*)", R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Solo Vox\*)",
                             R"(Synth\Synth Vox\*)", R"(Wind\Whistle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The models search Synthwave and Synthpop and leave House out, although sections and
  // arrangement lines come from the House helpers. Melody has a density limit of 5 to 40 on top of
  // the length limit, so a phrase must meet both.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_SYNTHWAVE, VX_GENRE_SYNTHPOP},
                            .note_span = {3, 127},
                            .note_avg_len = {10, 30},
                            .note_density = {5, 40}});
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_SYNTHWAVE, VX_GENRE_SYNTHPOP}, .note_density = {5, 11}});
  // Bass and BassIntro use the same sound kind and the same average length of 5 to 20, and differ
  // only in measures. Changing one filter alone would let intro and main bass drift apart.
  AddPhraseModel("Bass", {.measures = {8},
                          .genre = {VX_GENRE_SYNTHWAVE, VX_GENRE_SYNTHPOP},
                          .sound_kinds = {VX_SOUND_BASS},
                          .note_avg_len = {5, 20}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8},
                               .genre = {VX_GENRE_SYNTHWAVE, VX_GENRE_SYNTHPOP},
                               .sound_kinds = {VX_SOUND_BASS},
                               .note_avg_len = {5, 20}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_SYNTHWAVE, VX_GENRE_SYNTHPOP},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {36, 36}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 75, 0, 100, "Pad");
  // The pad gets the same key range as the melody slots, 36 to 95, in place of the default used by
  // the other styles.
  AddSlot("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 100, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // The shared sections place nine slots by name, from MelodyA1 to Percussion1, and ask for
  // RandomOffset on Pad1, Bass1 and MelodyB2 and VelocityRamp on BassIntro. The track table above
  // is this style's own, so those names and variations must be kept when it is edited.
  HouseSectionsAndPlacements(*this);
  HouseArrangementLines(*this);
  AddStandardSongFormOptions();
  return {mErrorCode, mErrorText};
}
