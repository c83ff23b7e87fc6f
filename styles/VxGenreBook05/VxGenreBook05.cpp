/*
 * Records the rule rows of four genre styles: each Build() fills the rule kit it inherits from
 * with roles, variation types, phrase models, tracks, slots, sections, arrangement lines and
 * song-form options, then returns the kit's error pair. Rows refer to each other by name: a slot
 * names its track and phrase model, a placement names a section, a slot and a variation. A name is
 * recorded before the rows that use it, and an edit has to keep that order. The free functions
 * hold rows that several styles share and write them through a reference to the kit, where all the
 * state lives.
 */
#include "VxGenreBook05.h"

#include "VxConstants.h"

namespace {

// ---- Blocks of the group frame, recorded by every style of the group ----

// The thirteen song-form options of the groups 2 to 6; they follow each style's own group-1 options.
void FrameSongFormGroups2To6(VxRuleKit& aRules) {
  // Taking one option from each of these five groups gives at least 3 + 1 + 2 + 3 + 1 = 10
  // sections and at most 4 + 2 + 3 + 4 + 2 = 15, to which group 1 adds the intro. The options name
  // sections by string, so a style that calls this function must record all seven sections named
  // here. VxGenreBook06 holds the same rows in a function of the same name, and the anonymous
  // namespaces keep the two from clashing at link time; a change to the group's frame belongs in
  // both.
  aRules.AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  // Each option of group 3 ends in the bridge and one of the two in group 5 opens with it, so a
  // song can hold the bridge twice.
  aRules.AddSongFormOption(3, "Bridge");
  aRules.AddSongFormOption(3, "Verse1 > Bridge");
  aRules.AddSongFormOption(3, "Verse2 > Bridge");
  aRules.AddSongFormOption(4, "Verse1 > Chorus2");
  aRules.AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  aRules.AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  aRules.AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  aRules.AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  // Group 6 consists of outros alone. "Outro1" places bass and percussion and "Outro2" percussion
  // only, so the first option thins the song out in two steps.
  aRules.AddSongFormOption(6, "Outro1 > Outro2");
  aRules.AddSongFormOption(6, "Outro1");
  aRules.AddSongFormOption(6, "Outro2");
}

// ---- Blocks of Worship that Gospel and Christian take unchanged ----

void BackingFamilySettings(VxRuleKit& aRules, int aGenre) {
  // This sets the style's own genre only. The phrase models carry their own genre lists, written
  // in each Build(), so a new member of the family has to set both.
  aRules.SetGenre(aGenre);
  // The repeats are part of the data: the list has 19 entries for 11 different tempos, with 125
  // three times and 90 once. Removing duplicates would change those proportions.
  aRules.SetTempos({90, 95, 100, 100, 105, 105, 110, 110, 115, 115, 120, 120, 125, 125, 125, 130, 130, 135, 140});
  aRules.SetVelocityBounds(210, 60);
}

// Kept apart from BackingFamilyRoles because Gospel writes its own "Lead" and "Backing" and then
// needs these two roles unchanged, still recorded as the last two.
void BackingFamilyBassAndPercussionRoles(VxRuleKit& aRules) {
  aRules.AddRole("Bass");
  aRules.AddRoleKind("Bass", VX_TYPE_MELODIC);
  // The patterns are raw strings, so each backslash reaches the kit as a path separator and needs
  // no doubling. The role kind is melodic although the track below is of the bass kind: the two
  // constants belong to different sets and are chosen separately.
  aRules.AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)"});
  aRules.AddRole("Percussion");
  aRules.AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  // The pattern names no folder, so within this role the drum-kit kind is what sets percussion
  // apart from the melodic roles.
  aRules.AddRoleInstruments("Percussion", {"*"});
}

// Worship's four roles (Christian's too).
void BackingFamilyRoles(VxRuleKit& aRules) {
  aRules.AddRole("Lead");
  aRules.AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Both melody tracks use this role. The raw string matters for the 12-string entry: in an
  // ordinary literal "\12" would be an octal escape for a newline and the path would be broken.
  aRules.AddRoleInstruments("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Guitar\12 String\*)",
                                     R"(Strings\Guitar\Acoustic Guitar\*)", R"(Strings\Guitar\Nylon\*)",
                                     R"(Strings\Guitar\Steel\*)", R"(Strings\Piano\*)"});
  aRules.AddRole("Backing");
  aRules.AddRoleKind("Backing", VX_TYPE_MELODIC);
  // No pattern here occurs in "Lead", which keeps the backing's instruments apart from those of
  // the melody tracks.
  aRules.AddRoleInstruments("Backing", {R"(Strings\Violin\*)", R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Voice Oohs\*)",
                                        R"(Wind\Flute\+)", R"(Wind\Whistle\*)"});
  BackingFamilyBassAndPercussionRoles(aRules);
}

// Ties the names together for the whole family: tracks name the roles, and slots name the track
// they sit on, their phrase model and the variations they offer. A caller therefore records its
// roles, variation types and five phrase models first, under exactly these names.
void BackingFamilyTracksAndSlots(VxRuleKit& aRules) {
  aRules.AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  // All four melody slots draw on the one "Melody" model, so a change to that model reaches
  // verses, choruses and bridge together.
  aRules.AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  aRules.AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  aRules.AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  // "Backing2" offers "Original" alone because its one placement, in "Chorus2", asks for nothing
  // else. A placement with "RandomOffset" would need that variation added here first, as
  // "Backing1" has it.
  aRules.AddSlot("Backing2", "Backing", "Backing", "Backing 2", {"Original"}, {36, 95});
  aRules.AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  aRules.AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // The intro bass is a slot of its own on the "Bass" track, with its own model. That lets the
  // intro use phrase lengths the 8-measure "Bass" model does not accept, and a velocity ramp that
  // the other bass slots do not offer.
  aRules.AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // Percussion uses the grouped form of the call here and again for its arrangement line; keep the
  // two in step.
  aRules.AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  aRules.AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});
}

// Worship's sections, in three blocks because Gospel places its own intro sections after "Intro1"
// and after "IntroRamp".
void BackingSectionIntro1(VxRuleKit& aRules) {
  aRules.AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  aRules.Place("Intro1", "BassIntro", "Original");
}

// Differs from "Intro1" only in the variation: the same bass slot enters with a velocity ramp. It
// is a separate block so that Gospel can record a section between the two.
void BackingSectionIntroRamp(VxRuleKit& aRules) {
  aRules.AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  aRules.Place("IntroRamp", "BassIntro", "VelocityRamp");
}

// Records the rest of the song from the buildup to the outros. No section places both melody
// tracks: the verses use "MelodyA", the choruses and the bridge "MelodyB", so the lead changes
// track whenever a verse leads into a chorus. Each placement must name a variation that its slot
// offers in BackingFamilyTracksAndSlots.
void BackingSectionsFromBuildup(VxRuleKit& aRules) {
  aRules.AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  aRules.Place("IntroBuildup1", "Backing1", "Original", true);
  aRules.Place("IntroBuildup1", "Bass1", "Original", true);
  aRules.Place("IntroBuildup1", "Percussion1", "Original", true);
  aRules.AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse1", "MelodyA1", "Original", true);
  aRules.Place("Verse1", "Bass1", "Original", true);
  aRules.Place("Verse1", "Percussion1", "Original", true);
  aRules.AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  aRules.Place("Verse2", "MelodyA2", "Original", true);
  // Both verses use the slot "Bass1", and only the variation tells their bass parts apart.
  // "Verse2" gets its new melody from the second slot instead.
  aRules.Place("Verse2", "Bass1", "RandomOffset", true);
  aRules.Place("Verse2", "Percussion1", "Original", true);
  aRules.AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus1", "MelodyB1", "Original", true);
  aRules.Place("Chorus1", "Backing1", "Original", true);
  aRules.Place("Chorus1", "Bass2", "Original", true);
  aRules.Place("Chorus1", "Percussion1", "Original", true);
  aRules.AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  aRules.Place("Chorus2", "MelodyB2", "Original", true);
  aRules.Place("Chorus2", "Backing2", "Original", true);
  aRules.Place("Chorus2", "Bass2", "Original", true);
  aRules.Place("Chorus2", "Percussion1", "Original", true);
  aRules.AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  // The bridge has no slot of its own: "MelodyB2" comes from "Chorus2" and "Backing1" from
  // "Chorus1", both with "RandomOffset" where the choruses take "Original". Leaving out the
  // percussion sets it apart further.
  aRules.Place("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.Place("Bridge", "Backing1", "RandomOffset", true);
  aRules.Place("Bridge", "Bass2", "Original", true);
  aRules.AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro1", "Bass2", "Original");
  aRules.Place("Outro1", "Percussion1", "Original");
  aRules.AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  aRules.Place("Outro2", "Percussion1", "Original");
}

// Worship's arrangement lines (Christian's too).
void BackingFamilyLines(VxRuleKit& aRules) {
  aRules.AddArrangementLine("MelodyA");
  aRules.AddArrangementLine("MelodyB");
  // "X" is the alternative without the track. The sections that place a backing slot also place
  // bass, so none of them is left empty in a song without the backing.
  aRules.AddArrangementLine("Backing | Backing | X");
  aRules.AddArrangementLine("Bass");
  aRules.AddGroupedArrangementLine("Percussion");
}

// Worship's group-1 options (Christian's too): "IntroBuildup1" twice, so twice as likely.
void BackingFamilyIntroOptions(VxRuleKit& aRules) {
  // With four options in the group, the doubled one accounts for two of four draws, so half of the
  // songs open directly with the buildup.
  aRules.AddSongFormOption(1, "Intro1 | IntroRamp");
  aRules.AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  aRules.AddSongFormOption(1, "IntroBuildup1");
  aRules.AddSongFormOption(1, "IntroBuildup1");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Worship

VxBuildResult VxGenreBook05::Build() {
  // The qualified name calls the base version; a bare Build() would resolve to this override and
  // recurse without end. It comes first, before any row is recorded.
  VxRuleKit::Build();
  BackingFamilySettings(*this, VX_GENRE_WORSHIP);
  BackingFamilyRoles(*this);
  // Must come before the slots, which refer to the variations by name. The argument replaces the
  // default that the pad family uses.
  AddStandardVariationTypes(4);
  // The initializers must name their fields in the order the struct declares them, and a field
  // left out keeps its default. Melody and backing overlap: among 8-measure phrases, an average
  // note length of 15 lies in both {2, 20} and {10, 50}, 5 only in the melody range and 30 only in
  // the backing range.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_WORSHIP, VX_GENRE_CHRISTIAN},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8},
                             .genre = {VX_GENRE_WORSHIP, VX_GENRE_CHRISTIAN},
                             .note_span = {3, 127},
                             .note_avg_len = {10, 50}});
  // Two conditions narrow this to bass lines: the sound kind, and a note span that ends at 12
  // where the melody's goes up to 127.
  AddPhraseModel("Bass", {.measures = {8},
                          .genre = {VX_GENRE_WORSHIP, VX_GENRE_CHRISTIAN},
                          .sound_kinds = {VX_SOUND_BASS},
                          .note_span = {2, 12}});
  // Names neither a sound kind nor a note span, so measures and genre are its only conditions and
  // it is wider than "Bass" in both respects.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_WORSHIP, VX_GENRE_CHRISTIAN}});
  // Both ends of the pair are equal, so the condition is for the single pitch 47 and not for a
  // range of pitches.
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_WORSHIP, VX_GENRE_CHRISTIAN},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {47, 47}});
  BackingFamilyTracksAndSlots(*this);
  BackingSectionIntro1(*this);
  BackingSectionIntroRamp(*this);
  BackingSectionsFromBuildup(*this);
  BackingFamilyLines(*this);
  BackingFamilyIntroOptions(*this);
  FrameSongFormGroups2To6(*this);
  // No call above is checked on its own; the pair is read once, after the last row, and carries
  // whatever error state the kit holds by then.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Gospel: Worship's tempos, tracks and slots; guitars, voices, flutes and whistles in the backing role
// and only piano in the lead; models searching [32, 11, 69]; two intro sections that place the backing
// beside the bass intro; a backing track in every song.

VxBuildResult VxGospelStyle::Build() {
  VxRuleKit::Build();
  BackingFamilySettings(*this, VX_GENRE_GOSPEL);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Two of Worship's six lead patterns remain. The four guitar patterns are in "Backing" below, so
  // the two roles again share no pattern.
  AddRoleInstruments("Lead", {R"(Percussion\Pitched\Rhodes Piano\*)", R"(Strings\Piano\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  // Worship's violin pattern is not carried over: the guitars take the place of the strings.
  AddRoleInstruments("Backing", {R"(Strings\Guitar\12 String\*)", R"(Strings\Guitar\Acoustic Guitar\*)",
                                 R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)", R"(Wind\Voice\Choir\*)",
                                 R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Flute\+)", R"(Wind\Whistle\*)"});
  BackingFamilyBassAndPercussionRoles(*this);

  AddStandardVariationTypes(4);
  // Gospel's own genre comes first and both relatives follow. The list is repeated in all five
  // models, so a further genre has to be added to each.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_GOSPEL, VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8},
                             .genre = {VX_GENRE_GOSPEL, VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                             .note_span = {3, 127},
                             .note_avg_len = {10, 50}});
  AddPhraseModel("Bass", {.measures = {8},
                          .genre = {VX_GENRE_GOSPEL, VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                          .sound_kinds = {VX_SOUND_BASS},
                          .note_span = {2, 12}});
  AddPhraseModel("BassIntro",
                 {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_GOSPEL, VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_GOSPEL, VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {47, 47}});
  BackingFamilyTracksAndSlots(*this);

  BackingSectionIntro1(*this);
  // The calls between the shared blocks fix the order in which sections are recorded: each backing
  // intro directly follows the bass intro it extends. It borrows "Backing1", the slot that the
  // buildup and "Chorus1" also use.
  AddSection("IntroBacking", "Intro", VX_SECTION_INTRO);
  Place("IntroBacking", "Backing1", "Original", true);
  Place("IntroBacking", "BassIntro", "Original", true);
  BackingSectionIntroRamp(*this);
  AddSection("IntroBackingRamp", "Intro", VX_SECTION_INTRO);
  // Only the bass ramps; the backing stays on "Original", since its slot offers no "VelocityRamp".
  // Both placements leave out the last argument, as "IntroRamp" does, while "IntroBacking" passes
  // true.
  Place("IntroBackingRamp", "Backing1", "Original");
  Place("IntroBackingRamp", "BassIntro", "VelocityRamp");
  BackingSectionsFromBuildup(*this);

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // Without an "X" alternative the track is always there, so the two backing intros never shrink
  // to the plain bass intro.
  AddArrangementLine("Backing");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // Gospel cannot use BackingFamilyIntroOptions, as its first two options also name the two added
  // intros. The buildup alone still stands twice.
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking | IntroBackingRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking | IntroBackingRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  FrameSongFormGroups2To6(*this);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Christian: Worship under genre 11, every model searching [11, 69].

VxBuildResult VxChristianStyle::Build() {
  VxRuleKit::Build();
  BackingFamilySettings(*this, VX_GENRE_CHRISTIAN);
  BackingFamilyRoles(*this);
  AddStandardVariationTypes(4);
  // These models differ from Worship's only in the genre list, which holds the same two genres
  // with Christian first. Other limits changed in one style have to be changed in the other if the
  // two are to stay alike.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8},
                             .genre = {VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                             .note_span = {3, 127},
                             .note_avg_len = {10, 50}});
  AddPhraseModel("Bass", {.measures = {8},
                          .genre = {VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                          .sound_kinds = {VX_SOUND_BASS},
                          .note_span = {2, 12}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8},
                                .genre = {VX_GENRE_CHRISTIAN, VX_GENRE_WORSHIP},
                                .sound_kinds = {VX_SOUND_DRUMS},
                                .note_includes = {47, 47}});
  BackingFamilyTracksAndSlots(*this);
  BackingSectionIntro1(*this);
  BackingSectionIntroRamp(*this);
  BackingSectionsFromBuildup(*this);
  BackingFamilyLines(*this);
  BackingFamilyIntroOptions(*this);
  FrameSongFormGroups2To6(*this);
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Jewish: the pad family, whose other members (VxGenreBook06) are this rule set with differences.

VxBuildResult VxJewishStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_JEWISH);
  // Sixteen entries for nine tempos, with 120 four times and 125 three times. Glitch Hop repeats
  // this list value for value.
  SetTempos({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // Entries ending in a name, such as "Clavinet 28", pick one instrument out of a folder, while
  // those ending in "*" are patterns.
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
  AddRoleInstruments(
      "Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)", R"(Strings\Guitar\Electric\Bass\*)",
               R"(Strings\Guitar\Electric\Fretless Bass\*)", R"(Strings\Guitar\Electric\Picked Bass\*)",
               R"(Strings\Guitar\Electric\Slap Bass\*)", R"(Synth\Synth Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  // Called without an argument, so the kit's default applies, unlike the 4 of the backing family.
  AddStandardVariationTypes();

  // Listing VX_GENRE_NONE beside the own genre lets phrases that carry no genre qualify too. All
  // five models do this.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_JEWISH, VX_GENRE_NONE},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 20}});
  // The pad is selected by note density, where the backing family's "Backing" model uses note span
  // and average note length.
  AddPhraseModel("Pad", {.measures = {8}, .genre = {VX_GENRE_JEWISH, VX_GENRE_NONE}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_JEWISH, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_JEWISH, VX_GENRE_NONE}});
  AddPhraseModel("Percussion",
                 {.measures = {2, 4, 8}, .genre = {VX_GENRE_JEWISH, VX_GENRE_NONE}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Pad", "Pad", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Pad");
  // One slot serves every pad placement; sections differ only in the variation they ask for.
  // Unlike the melody and bass slots it passes no pair of bounds.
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
  // The verses swap variations: here the pad is offset and the bass plain, in "Verse2" the pad is
  // plain and the bass offset.
  Place("Verse1", "Pad1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Pad1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  // Neither chorus places the pad, so it drops out after the verse and returns in the bridge.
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

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  AddArrangementLine("Pad | Pad | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  // Recorded once here, so the buildup alone is one option in three and not two in four.
  AddSongFormOption(1, "IntroBuildup1");
  FrameSongFormGroups2To6(*this);
  return {mErrorCode, mErrorText};
}
