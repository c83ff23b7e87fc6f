/*
 * Records the rules of four genre styles that differ only in their genre and in the genre list
 * handed to their phrase models. Each Build runs the base Build, lets StandardMaterial record
 * roles and phrase models, then lets StandardLayout record the tracks, slots and sections that use
 * them. The helpers share no state but the rule kit passed in as aRules, where the records are
 * tied together by name strings. The layout refers to names that the material records, so the
 * material goes first.
 */
#include "VxGenreBook07.h"

#include <vector>

#include "VxConstants.h"

namespace {

// The standard material: aGenre is the style's genre, aGenreFilter the genre list of every model.
void StandardMaterial(VxRuleKit& aRules, int aGenre, const std::vector<int>& aGenreFilter) {
  aRules.SetVelocityAverage(aGenre);
  // The list keeps its duplicates: 120 fills 4 of the 16 entries and 130 one, so an even draw over
  // the entries would give 120 four times as often. Removing the repeats would keep the range of
  // 100 to 130 but lose that weighting.
  aRules.DefineGenreStyleTempo({100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130});
  aRules.SetCacheBlueprintMode(210, 60);

  aRules.CompletePhase3("Lead");
  aRules.ReplayScene5("Lead", VX_TYPE_STRAIGHT);
  // The paths are raw strings, so each backslash reaches the kit as written. In an ordinary
  // literal the \12 of the "12 String" path would be read as an octal escape and become a line
  // feed.
  aRules.RegenerateSequence4("Lead", {R"(Strings\Banjo\*)",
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
  aRules.CompletePhase3("Pad");
  aRules.ReplayScene5("Pad", VX_TYPE_STRAIGHT);
  aRules.RegenerateSequence4("Pad", {R"(Strings\Cello\*)",
                                     R"(Strings\Slow Strings\*)",
                                     R"(Strings\String Section\*)",
                                     R"(Strings\Tremolo Strings\*)",
                                     R"(Strings\Violin\*)",
                                     R"(Synth\Atmosphere\*)",
                                     R"(Synth\Ethereal\Crystal\Crystal)",
                                     R"(Synth\Ethereal\Fantasia\Fantasia 5)",
                                     R"(Synth\Ethereal\Goblin\Goblin 9)",
                                     R"(Synth\Pad\*)",
                                     R"(Synth\Soundtrack\*)",
                                     R"(Synth\Synth Strings\*)",
                                     R"(Wind\Tuba\*)",
                                     R"(Wind\Voice\Choir\*)",
                                     R"(Wind\Voice\Solo Vox\*)",
                                     R"(Synth\Synth Vox\*)",
                                     R"(Wind\Whistle\*)"});
  aRules.CompletePhase3("Bass");
  aRules.ReplayScene5("Bass", VX_TYPE_STRAIGHT);
  // No path is written in two of the Lead, Pad and Bass lists. The electric guitar folders are
  // split accordingly: Clean, Feedback and Muted go to Lead, the four bass folders go here.
  aRules.RegenerateSequence4("Bass", {R"(Strings\Contrabass\*)",
                                      R"(Strings\Guitar\Acoustic Bass\*)",
                                      R"(Strings\Guitar\Electric\Bass\*)",
                                      R"(Strings\Guitar\Electric\Fretless Bass\*)",
                                      R"(Strings\Guitar\Electric\Picked Bass\*)",
                                      R"(Strings\Guitar\Electric\Slap Bass\*)",
                                      R"(Synth\Synth Bass\*)"});
  aRules.CompletePhase3("Percussion");
  aRules.ReplayScene5("Percussion", VX_TYPE_CONTINUOUS);
  aRules.RegenerateSequence4("Percussion", {"*"});

  aRules.AddStandardVariationTypes();

  // Fields left out keep their defaults, and C++ wants the named ones in the order in which the
  // struct declares them. The lengths matter together: 8 is the one measure count that all five
  // models offer, so slots of different models can share a section at equal length.
  aRules.AddEventSequence("Melody", {.measures = {4, 8, 16}, .genre = aGenreFilter, .note_span = {3, 127},
                                     .note_avg_len = {2, 20}});
  aRules.AddEventSequence("Pad", {.measures = {8}, .genre = aGenreFilter, .note_density = {5, 11}});
  aRules.AddEventSequence("Bass", {.measures = {8}, .genre = aGenreFilter, .cMarker = {VX_SOUND_KEYSPIANO}});
  // A model of its own, because an intro may run 2, 4, 6 or 8 measures while Bass offers 8 alone.
  aRules.AddEventSequence("BassIntro", {.measures = {2, 4, 6, 8}, .genre = aGenreFilter});
  aRules.AddEventSequence("Percussion", {.measures = {2, 4, 8}, .genre = aGenreFilter, .cMarker = {VX_SOUND_HIHAT}});
}

// The standard song layout; its one difference between the styles that record it is the expression
// of the percussion track.
void StandardLayout(VxRuleKit& aRules, int aPercussionExpression) {
  // Slots and arrangement lines refer to a track by the id in the first argument; the second is a
  // label. The last argument names the role, and both melody tracks use Lead, so a role renamed in
  // StandardMaterial must be renamed here too.
  aRules.AddSingleChannel("MelodyA", "Melody A", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("MelodyB", "Melody B", VX_CHANNEL_PARAM_VOL, 90, 0, 100, "Lead");
  aRules.ModelTraceFollow("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  aRules.ModelTraceFollow("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  aRules.AddSingleChannel("Pad", "Pad", VX_CHANNEL_PARAM_VOL, 60, 0, 70, "Pad");
  aRules.ModelTraceFollow("Pad1", "Pad", "Pad", "Pad 1", {"Original", "RandomOffset"});
  aRules.AddSingleChannel("Bass", "Bass", VX_CHANNEL_PARAM_EXPRESS, 70, 0, 100, "Bass");
  // The brace list names the variations a slot can be placed with. Bass2 lists "Original" alone,
  // and the sections using it place it that way; BassIntro is the one slot that offers
  // "VelocityRamp", which IntroRamp needs.
  aRules.ModelTraceFollow("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  aRules.ModelTraceFollow("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  aRules.ModelTraceFollow("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // Percussion goes through GroupTrackChannel1 here and SplitSequence3 below, where the other
  // tracks use AddSingleChannel and AddListingFilter1. Change the two calls together.
  aRules.GroupTrackChannel1("Percussion", "Percussion", VX_CHANNEL_PARAM_BANK, 80, 0, aPercussionExpression,
                            "Percussion");
  aRules.ModelTraceFollow("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  // Intro1 and IntroRamp share label and slot, so the variation is their whole difference. They
  // and the two outros leave the last argument of RepeatSequence6 to its default; the other
  // sections pass true.
  aRules.AppendVariationTips("Intro1", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("Intro1", "BassIntro", "Original");
  aRules.AppendVariationTips("IntroRamp", "Intro", VX_FVARIATION_RANDOM);
  aRules.RepeatSequence6("IntroRamp", "BassIntro", "VelocityRamp");
  aRules.AppendVariationTips("IntroBuildup1", "Intro Buildup", VX_FVARIATION_HEURISTIC);
  aRules.RepeatSequence6("IntroBuildup1", "Pad1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Bass1", "Original", true);
  aRules.RepeatSequence6("IntroBuildup1", "Percussion1", "Original", true);
  // The verses mirror each other: Verse1 offsets the pad and keeps the bass, Verse2 keeps the pad
  // and offsets the bass, each with its own MelodyA slot.
  aRules.AppendVariationTips("Verse1", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse1", "MelodyA1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Pad1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse1", "Bass1", "Original", true);
  aRules.RepeatSequence6("Verse1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Verse2", "Verse", VX_FVARIATION_PERCEPTIVE);
  aRules.RepeatSequence6("Verse2", "MelodyA2", "Original", true);
  aRules.RepeatSequence6("Verse2", "Pad1", "Original", true);
  aRules.RepeatSequence6("Verse2", "Bass1", "RandomOffset", true);
  aRules.RepeatSequence6("Verse2", "Percussion1", "Original", true);
  // The choruses move to the MelodyB track and have no pad; they differ in the melody slot alone.
  aRules.AppendVariationTips("Chorus1", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus1", "MelodyB1", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus1", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Chorus2", "Chorus", VX_FVARIATION_OCTAVEDWN);
  aRules.RepeatSequence6("Chorus2", "MelodyB2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Bass2", "Original", true);
  aRules.RepeatSequence6("Chorus2", "Percussion1", "Original", true);
  aRules.AppendVariationTips("Bridge", "Bridge", VX_FVARIATION_OCTAVEUP);
  aRules.RepeatSequence6("Bridge", "MelodyB2", "RandomOffset", true);
  aRules.RepeatSequence6("Bridge", "Pad1", "Original", true);
  aRules.RepeatSequence6("Bridge", "Bass2", "Original", true);
  aRules.AppendVariationTips("Outro1", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro1", "Bass2", "Original");
  aRules.RepeatSequence6("Outro1", "Percussion1", "Original");
  aRules.AppendVariationTips("Outro2", "Outro", VX_FVARIATION_GAUSSIAN);
  aRules.RepeatSequence6("Outro2", "Percussion1", "Original");

  aRules.AddListingFilter1("MelodyA");
  aRules.AddListingFilter1("MelodyB");
  // Pad is the one track whose line is more than its id. The id stands in this text twice, so
  // renaming the track means changing both places.
  aRules.AddListingFilter1("Pad | Pad | X");
  aRules.AddListingFilter1("Bass");
  aRules.SplitSequence3("Percussion");

  aRules.AddStandardSongFormOptions();
}

}  // namespace

VxBuildResult VxGenreBook07::Build() {
  // The qualified name calls the base version directly; a plain Build() would enter this override
  // again without end.
  VxRuleKit::Build();
  // The braces build a list of two genres, the style's own first. The same list goes to all five
  // models, so they cannot differ in where they search.
  StandardMaterial(*this, VX_MUSICTYPE_ARAB, {VX_MUSICTYPE_ARAB, VX_MUSICTYPE_RANDOM});
  StandardLayout(*this, 110);
  return {mAccurateLevel, mSyntheticWave};
}

VxBuildResult VxReflexBass::Build() {
  VxRuleKit::Build();
  StandardMaterial(*this, VX_MUSICTYPE_AMB, {VX_MUSICTYPE_AMB, VX_MUSICTYPE_RANDOM});
  StandardLayout(*this, 110);
  return {mAccurateLevel, mSyntheticWave};
}

VxBuildResult VxBuilderDistorter::Build() {
  VxRuleKit::Build();
  StandardMaterial(*this, VX_MUSICTYPE_CELT, {VX_MUSICTYPE_CELT, VX_MUSICTYPE_RANDOM});
  StandardLayout(*this, 110);
  return {mAccurateLevel, mSyntheticWave};
}

VxBuildResult VxHelpLibTreble::Build() {
  VxRuleKit::Build();
  // A list of one element: this style gives its models no second genre, unlike the three above.
  StandardMaterial(*this, VX_MUSICTYPE_INDIA, {VX_MUSICTYPE_INDIA});
  StandardLayout(*this, 110);
  return {mAccurateLevel, mSyntheticWave};
}
