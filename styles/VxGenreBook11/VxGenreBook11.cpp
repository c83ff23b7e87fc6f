/*
 * Fills the rule tables of three styles that share one layout: two melody tracks, an optional
 * backing, bass and percussion. The melody tracks use the same role and phrase model and are told
 * apart by where they are placed, one in the verses and the other in the choruses and bridge. Each
 * Build() adds roles and models first, then tracks and slots, then sections and song forms, since
 * later rows refer to earlier ones by name string. The styles differ mainly in genre search,
 * instrument lists, note length filters and the odds of hearing the backing. The inherited error
 * members are returned at the end.
 */
#include "VxGenreBook11.h"

#include "VxConstants.h"

// Each style of the module records all its tables in full; the styles share only the frame of Build()
// (the base Build() first, then the builder calls in table order, the error pair last).

// ---------------------------------------------------------------------------------------------
// Folk: nine tempos 95-135, two melody tracks and a backing weighted 3 in 4, a backing intro, the
// option "IntroBuildup1" twice in the first song part.

VxBuildResult VxGenreBook11::Build() {
  // Called with its class name because a bare Build() would resolve to this override and recurse.
  // It comes before the tables so that the base setup is done when the first row is added.
  VxRuleKit::Build();
  SetGenre(VX_GENRE_FOLK);
  // Evenly spaced in steps of 5 with no repeats, so no tempo is favoured by the list itself. To
  // favour one, an entry can be repeated, as the Reggae list does.
  SetTempos({95, 100, 105, 110, 115, 120, 125, 130, 135});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The raw literals are essential in this list: in a plain string the \12 of the "12 String" path
  // would be read as an octal escape, a line feed, and the path would be silently wrong. The list
  // serves both melody tracks, since both name this role.
  AddRoleInstruments("Lead", {R"(Percussion\Pitched\Marimba\*)",
                              R"(Percussion\Pitched\Timpani\*)",
                              R"(Strings\Banjo\*)",
                              R"(Strings\Guitar\12 String\*)",
                              R"(Strings\Guitar\Acoustic Guitar\*)",
                              R"(Strings\Guitar\Electric\Clean\*)",
                              R"(Strings\Guitar\Electric\Muted\*)",
                              R"(Strings\Guitar\Funk\*)",
                              R"(Strings\Guitar\Hawaiian Guitar\*)",
                              R"(Strings\Guitar\Nylon\*)",
                              R"(Strings\Guitar\Steel\*)",
                              R"(Strings\Koto\*)",
                              R"(Strings\Mandolin\*)",
                              R"(Strings\Shamisen\*)",
                              R"(Strings\Sitar\*)",
                              R"(Wind\Accordion\*)",
                              R"(Wind\Bagpipe\*)",
                              R"(Wind\Flute\Pan Flute\*)",
                              R"(Wind\Shakuhachi\*)",
                              R"(Wind\Shehnai\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Backing", {R"(Synth\Chiffer Lead\*)", R"(Synth\Synth Calliope\*)", R"(Wind\Bottle Blow\*)",
                  R"(Wind\Bottle Chiff\*)", R"(Wind\Calliope\*)", R"(Wind\Recorder\*)", R"(Wind\Voice\Breath Noise\*)",
                  R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Whistle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The average length may go up to 50, so sustained phrases are accepted along with quick ones.
  // Compare the World style, whose melody model stops at 20 with otherwise matching filters.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_FOLK}, .note_span = {3, 127}, .note_avg_len = {2, 50}});
  // Density is the filter here, and its range of 5 to 11 asks for sparse phrases. No length limit
  // is set, so long and short notes both pass as long as there are few of them.
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_FOLK}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_FOLK}, .sound_kinds = {VX_SOUND_BASS}});
  // Unlike the "Bass" model above, no sound kind is given, so the intro phrase is not limited to
  // bass sounds by this filter. The slot that uses it still belongs to the bass track and takes
  // its instruments and note range from there.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_FOLK}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8}, .genre = {VX_GENRE_FOLK}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  // Names the role "Lead" again, so both tracks draw on one instrument list, and their slots share
  // the "Melody" model. Editing that role or model therefore changes verses and choruses together.
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  // The only backing slot of the style. Sections that need a different backing have to use its
  // "RandomOffset" variation, as Verse1 does.
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  // The ramp has to be listed here for IntroRamp to place it; the other bass slots do not offer
  // it.
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  // The grouped track goes with the grouped arrangement line near the end; change both together if
  // percussion is ever added another way.
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  // Backing1 is optional in this style. When the arrangement leaves it out, this intro holds only
  // the plain intro bass and comes to the same content as Intro1.
  AddSection("IntroBacking", "Intro", VX_SECTION_INTRO);
  Place("IntroBacking", "Backing1", "Original", true);
  Place("IntroBacking", "BassIntro", "Original", true);
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  // The verses cross their variations: Verse1 takes the backing as "RandomOffset" and the bass as
  // "Original", Verse2 the other way round. With one backing slot and one verse bass slot, this is
  // what separates the two accompaniments.
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
  Place("Verse2", "Bass1", "RandomOffset", true);
  Place("Verse2", "Percussion1", "Original", true);
  // The melody passes from track A to track B here. No backing is placed in either chorus, so
  // leaving out the optional backing does not change them.
  AddSection("Chorus1", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus1", "MelodyB1", "Original", true);
  Place("Chorus1", "Bass2", "Original", true);
  Place("Chorus1", "Percussion1", "Original", true);
  AddSection("Chorus2", "Chorus", VX_SECTION_CHORUS);
  Place("Chorus2", "MelodyB2", "Original", true);
  Place("Chorus2", "Bass2", "Original", true);
  Place("Chorus2", "Percussion1", "Original", true);
  // Uses the melody of Chorus2 as "RandomOffset", so the bridge is related to that chorus without
  // copying it. Percussion is left out, which makes its return in the next section noticeable.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // Repeating a name is how a weight is written: three of the four choices bring the backing in
  // and X leaves it out, 75 percent with equal chances. Verses without it still have melody, bass
  // and percussion; the bridge keeps melody and bass.
  AddArrangementLine("Backing | Backing | Backing | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking > IntroBuildup1");
  // The repeated row is a weight as well. With equal chances among the four rows of part 1, the
  // buildup alone comes up 2 times in 4, and only the first row has no buildup at all. Removing
  // the apparent duplicate would lower that to 1 in 3.
  AddSongFormOption(1, "IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
  // Rows sharing a number are alternatives for one song part, and ">" puts sections in sequence.
  // Part 2 ends on Chorus1 in both rows, so a part 3 that begins with the bridge or a verse does
  // not repeat the section before it.
  AddSongFormOption(2, "Verse1 > Chorus1 > Verse2 > Chorus1");
  AddSongFormOption(2, "Verse1 > Verse2 > Chorus1");
  AddSongFormOption(3, "Bridge");
  AddSongFormOption(3, "Verse1 > Bridge");
  AddSongFormOption(3, "Verse2 > Bridge");
  AddSongFormOption(4, "Verse1 > Chorus2");
  AddSongFormOption(4, "Verse1 > Chorus2 > Chorus2");
  AddSongFormOption(4, "Verse1 > Verse2 > Chorus1");
  // The bridge in the first row cannot follow another bridge, because each row of part 4 ends on a
  // chorus. Keep that in mind when adding a row to part 4.
  AddSongFormOption(5, "Bridge > Verse1 > Verse2 > Chorus2");
  AddSongFormOption(5, "Verse1 > Verse2 > Chorus2");
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  // The pair is read after the last table call, so errors recorded while adding song forms are
  // part of the result too.
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// Celtic: the tempos of Folk, models searching [8, 26], a backing of long notes weighted 2 in 3.

VxBuildResult VxCelticStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_CELTIC);
  SetTempos({95, 100, 105, 110, 115, 120, 125, 130, 135});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // A shorter list than Folk's, with the harp added. Pan flute moves from the lead to the backing
  // role below, where it plays long notes instead of melodies.
  AddRoleInstruments("Lead", {R"(Strings\Banjo\*)", R"(Strings\Guitar\Nylon\*)", R"(Strings\Guitar\Steel\*)",
                              R"(Strings\Harp\*)", R"(Strings\Mandolin\*)", R"(Wind\Bagpipe\*)", R"(Wind\Shehnai\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments("Backing", {R"(Strings\Violin\*)", R"(Synth\Synth Calliope\*)", R"(Wind\Calliope\*)",
                                 R"(Synth\Chiffer Lead\*)", R"(Wind\Flute\Pan Flute\*)", R"(Wind\Voice\Breath Noise\*)",
                                 R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Whistle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  // Only two bass paths, without the electric basses of Folk and World, so the bass is acoustic in
  // this style.
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // Searching Folk as well as Celtic enlarges the pool, and the same pair stands in each model of
  // this style. A change to the search list has to be made in all five rows. The upper length
  // limit of 60 is the highest among the melody models of this module.
  AddPhraseModel("Melody", {.measures = {4, 8, 16},
                            .genre = {VX_GENRE_CELTIC, VX_GENRE_FOLK},
                            .note_span = {3, 127},
                            .note_avg_len = {2, 60}});
  // Filters by average length, 15 to 80, where Folk and World filter their backing by density.
  // Lead and backing ranges overlap between 15 and 60, so a slow melody may have notes as long as
  // the backing under it.
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_CELTIC, VX_GENRE_FOLK}, .note_avg_len = {15, 80}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_CELTIC, VX_GENRE_FOLK}, .sound_kinds = {VX_SOUND_BASS}});
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_CELTIC, VX_GENRE_FOLK}});
  // Percussion searches both genres too, unlike Reggaeton, which widens its pitched models but
  // keeps percussion to its own genre.
  AddPhraseModel("Percussion",
                 {.measures = {2, 4, 8}, .genre = {VX_GENRE_CELTIC, VX_GENRE_FOLK}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  // As in Folk, this intro reduces to the intro bass alone when the arrangement leaves out the
  // backing.
  AddSection("IntroBacking", "Intro", VX_SECTION_INTRO);
  Place("IntroBacking", "Backing1", "Original", true);
  Place("IntroBacking", "BassIntro", "Original", true);
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  // The placement follows the Folk pattern: melody A in the verses, melody B from the choruses on,
  // with the offset variation switching between backing and bass from one verse to the next.
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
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
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // Two of three choices bring the backing in, about 67 percent against Folk's 75, so the backing
  // is absent a little more often here.
  AddArrangementLine("Backing | Backing | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking");
  AddSongFormOption(1, "Intro1 | IntroRamp | IntroBacking > IntroBuildup1");
  // Doubled on purpose as in Folk; both rows count when part 1 is drawn. With one row taken per
  // part, the rows give 4 x 2 x 3 x 3 x 2 x 3 = 432 draws.
  AddSongFormOption(1, "IntroBuildup1");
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
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}

// ---------------------------------------------------------------------------------------------
// World: the tempos of Folk, no backing intro, a backing weighted 2 in 3.

VxBuildResult VxWorldStyle::Build() {
  VxRuleKit::Build();
  SetGenre(VX_GENRE_WORLD);
  SetTempos({95, 100, 105, 110, 115, 120, 125, 130, 135});
  SetVelocityBounds(210, 60);

  AddRole("Lead");
  AddRoleKind("Lead", VX_TYPE_MELODIC);
  // The instrument lists of the three pitched roles match those of Folk entry for entry, but
  // nothing is shared in code. A path changed in one style stays unchanged in the other.
  AddRoleInstruments("Lead", {R"(Percussion\Pitched\Marimba\*)",
                              R"(Percussion\Pitched\Timpani\*)",
                              R"(Strings\Banjo\*)",
                              R"(Strings\Guitar\12 String\*)",
                              R"(Strings\Guitar\Acoustic Guitar\*)",
                              R"(Strings\Guitar\Electric\Clean\*)",
                              R"(Strings\Guitar\Electric\Muted\*)",
                              R"(Strings\Guitar\Funk\*)",
                              R"(Strings\Guitar\Hawaiian Guitar\*)",
                              R"(Strings\Guitar\Nylon\*)",
                              R"(Strings\Guitar\Steel\*)",
                              R"(Strings\Koto\*)",
                              R"(Strings\Mandolin\*)",
                              R"(Strings\Shamisen\*)",
                              R"(Strings\Sitar\*)",
                              R"(Wind\Accordion\*)",
                              R"(Wind\Bagpipe\*)",
                              R"(Wind\Flute\Pan Flute\*)",
                              R"(Wind\Shakuhachi\*)",
                              R"(Wind\Shehnai\*)"});
  AddRole("Backing");
  AddRoleKind("Backing", VX_TYPE_MELODIC);
  AddRoleInstruments(
      "Backing", {R"(Synth\Chiffer Lead\*)", R"(Synth\Synth Calliope\*)", R"(Wind\Bottle Blow\*)",
                  R"(Wind\Bottle Chiff\*)", R"(Wind\Calliope\*)", R"(Wind\Recorder\*)", R"(Wind\Voice\Breath Noise\*)",
                  R"(Wind\Voice\Choir\*)", R"(Wind\Voice\Voice Oohs\*)", R"(Wind\Whistle\*)"});
  AddRole("Bass");
  AddRoleKind("Bass", VX_TYPE_MELODIC);
  AddRoleInstruments("Bass", {R"(Strings\Contrabass\*)", R"(Strings\Guitar\Acoustic Bass\*)",
                              R"(Strings\Guitar\Electric\Bass\*)", R"(Strings\Guitar\Electric\Fretless Bass\*)",
                              R"(Strings\Guitar\Electric\Picked Bass\*)", R"(Strings\Guitar\Electric\Slap Bass\*)"});
  AddRole("Percussion");
  AddRoleKind("Percussion", VX_TYPE_DRUM_KIT);
  AddRoleInstruments("Percussion", {"*"});

  AddStandardVariationTypes();

  // The tighter upper length of 20 is what separates this melody model from Folk's apart from the
  // genre. Phrases with an average length between 20 and 50 pass there and are turned down here.
  AddPhraseModel("Melody",
                 {.measures = {4, 8, 16}, .genre = {VX_GENRE_WORLD}, .note_span = {3, 127}, .note_avg_len = {2, 20}});
  AddPhraseModel("Backing", {.measures = {8}, .genre = {VX_GENRE_WORLD}, .note_density = {5, 11}});
  AddPhraseModel("Bass", {.measures = {8}, .genre = {VX_GENRE_WORLD}, .sound_kinds = {VX_SOUND_BASS}});
  // As in the other two styles of this module, the intro bass model sets no sound kind, so only
  // measures and genre restrict it.
  AddPhraseModel("BassIntro", {.measures = {2, 4, 6, 8}, .genre = {VX_GENRE_WORLD}});
  AddPhraseModel("Percussion", {.measures = {2, 4, 8}, .genre = {VX_GENRE_WORLD}, .sound_kinds = {VX_SOUND_DRUMS}});

  AddTrack("MelodyA", "Melody A", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyA1", "MelodyA", "Melody", "Melody A1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyA2", "MelodyA", "Melody", "Melody A2", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("MelodyB", "Melody B", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
  AddSlot("MelodyB1", "MelodyB", "Melody", "Melody B1", {"Original", "RandomOffset"}, {36, 95});
  AddSlot("MelodyB2", "MelodyB", "Melody", "Melody B2", {"Original", "RandomOffset"}, {36, 95});
  // The backing appears in the buildup, verses and bridge. Its numbers are lower than those of the
  // melody tracks, as in Folk and Celtic.
  AddTrack("Backing", "Backing", VX_TRACK_KIND_MELODIC, 60, 0, 70, "Backing");
  AddSlot("Backing1", "Backing", "Backing", "Backing 1", {"Original", "RandomOffset"}, {36, 95});
  AddTrack("Bass", "Bass", VX_TRACK_KIND_BASS, 70, 0, 100, "Bass");
  AddSlot("Bass1", "Bass", "Bass", "Bass 1", {"Original", "RandomOffset"}, {36, 60});
  AddSlot("Bass2", "Bass", "Bass", "Bass 2", {"Original"}, {36, 60});
  AddSlot("BassIntro", "Bass", "BassIntro", "Bass Intro", {"Original", "VelocityRamp"}, {36, 60});
  AddGroupedTrack("Percussion", "Percussion", VX_TRACK_KIND_PERCUSSION, 80, 0, 110, "Percussion");
  AddSlot("Percussion1", "Percussion", "Percussion", "Percussion", {"Original"});

  AddSection("Intro1", "Intro", VX_SECTION_INTRO);
  Place("Intro1", "BassIntro", "Original");
  // Only the two bass intros are defined. Any option that named IntroBacking would refer to a
  // section this style does not have, so add the section first if such an option is wanted.
  AddSection("IntroRamp", "Intro", VX_SECTION_INTRO);
  Place("IntroRamp", "BassIntro", "VelocityRamp");
  AddSection("IntroBuildup1", "Intro Buildup", VX_SECTION_INTRO_BUILDUP);
  Place("IntroBuildup1", "Backing1", "Original", true);
  Place("IntroBuildup1", "Bass1", "Original", true);
  Place("IntroBuildup1", "Percussion1", "Original", true);
  AddSection("Verse1", "Verse", VX_SECTION_VERSE);
  Place("Verse1", "MelodyA1", "Original", true);
  Place("Verse1", "Backing1", "RandomOffset", true);
  Place("Verse1", "Bass1", "Original", true);
  Place("Verse1", "Percussion1", "Original", true);
  // Keeps Backing1 in its "Original" form and offsets the bass, the reverse of Verse1, so that the
  // two verses differ even when the arrangement drops the backing.
  AddSection("Verse2", "Verse", VX_SECTION_VERSE);
  Place("Verse2", "MelodyA2", "Original", true);
  Place("Verse2", "Backing1", "Original", true);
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
  // Bass2 carries on from the choruses in the same form, so the change in the bridge comes from
  // the offset melody, the returning backing and the missing percussion.
  AddSection("Bridge", "Bridge", VX_SECTION_BRIDGE);
  Place("Bridge", "MelodyB2", "RandomOffset", true);
  Place("Bridge", "Backing1", "Original", true);
  Place("Bridge", "Bass2", "Original", true);
  AddSection("Outro1", "Outro", VX_SECTION_OUTRO);
  Place("Outro1", "Bass2", "Original");
  Place("Outro1", "Percussion1", "Original");
  AddSection("Outro2", "Outro", VX_SECTION_OUTRO);
  Place("Outro2", "Percussion1", "Original");

  AddArrangementLine("MelodyA");
  AddArrangementLine("MelodyB");
  // Same odds as Celtic: the backing is present in two of three choices. In the third,
  // IntroBuildup1 is left with bass and percussion, much like an Outro1 with the other bass slot.
  AddArrangementLine("Backing | Backing | X");
  AddArrangementLine("Bass");
  AddGroupedArrangementLine("Percussion");

  // The bar offers a choice between the plain and the ramped intro bass. Both rows that use it
  // list the two sections World defines, one ending there and the other going on to the buildup.
  AddSongFormOption(1, "Intro1 | IntroRamp");
  AddSongFormOption(1, "Intro1 | IntroRamp > IntroBuildup1");
  AddSongFormOption(1, "IntroBuildup1");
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
  // The last part closes the song in three ways: bass with percussion and then percussion alone,
  // or just one of the two steps. The outros place no melody or backing, so they sound the same
  // whichever arrangement was chosen for those tracks.
  AddSongFormOption(6, "Outro1 > Outro2");
  AddSongFormOption(6, "Outro1");
  AddSongFormOption(6, "Outro2");
  return {mErrorCode, mErrorText};
}
