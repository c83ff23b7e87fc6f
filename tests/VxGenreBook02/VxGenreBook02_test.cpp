// The six styles of group 2: each builds once without error and records exactly its rule rows; the rule
// sets that two styles share differ only where the own genre stands; the composer's factory gives each
// style for its genre.
#include <gtest/gtest.h>

#include <vector>

#include "VxConstants.h"
#include "VxGenreBook02.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Builds the six styles of group 2 and checks their rule tables, mostly as one line of text per
// row. Latin and Soca are written out, and the other styles are tied to them: Chutney must turn
// into Soca and Salsa into Calypso once the genre is swapped, Calypso must equal an edited copy of
// Latin's tables, and Merengue shares Latin's tracks, sections and structure. A rule changed in
// Latin therefore has to be followed in the styles that rest on it. Styles() feeds the checks that
// run over the whole group.
const std::vector<StyleCase>& Styles() {
  // The list is made once, on the first call, and lives until the program ends. Its makers hand
  // out new, unbuilt objects, so one test cannot pass recorded tables on to the next.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook02>("VxGenreBook02", VX_GENRE_LATIN),
      Case<VxSocaStyle>("VxSocaStyle", VX_GENRE_SOCA),
      Case<VxChutneyStyle>("VxChutneyStyle", VX_GENRE_CHUTNEY),
      Case<VxCalypsoStyle>("VxCalypsoStyle", VX_GENRE_CALYPSO),
      Case<VxSalsaStyle>("VxSalsaStyle", VX_GENRE_SALSA),
      Case<VxMerengueStyle>("VxMerengueStyle", VX_GENRE_MERENGUE),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook02, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // No test in this file spells out the velocity bounds or the variation types, so the two flags
  // ask the shared check to cover them for all six styles.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true, .mStandardTypes = true});
}

TEST(VxGenreBook02, TableSizes) {
  //                     roles types models tracks slots sections placements filled lines options calls
  const Counts latin{4, 6, 5, 4, 8, 10, 23, 18, 4, 16, 91};
  // Soca has one track, one slot, two placements and one line more than Latin, so its calls rise
  // by 5 from 91 to 96. Filled placements are counted among the placements and do not raise the
  // calls.
  const Counts soca{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook02>()), latin);
  EXPECT_EQ(CountRows(*Built<VxSocaStyle>()), soca);
  EXPECT_EQ(CountRows(*Built<VxChutneyStyle>()), soca);
  EXPECT_EQ(CountRows(*Built<VxCalypsoStyle>()), latin);
  EXPECT_EQ(CountRows(*Built<VxSalsaStyle>()), latin);
  EXPECT_EQ(CountRows(*Built<VxMerengueStyle>()), latin);
}

// Every style records the sixteen standard song-form options of the group.
TEST(VxGenreBook02, StandardSongFormOptions) {
  // A new object has empty tables, so Build has to run before the rows are read.
  for (const auto& style : Styles()) {
    auto kit = style.mMake();
    kit->Build();
    EXPECT_EQ(RowsOf(*kit, "option "), StandardOptionRows()) << style.mClass;
  }
  // One option is also compared in its nested form, independent of the row text: Intro1 or
  // IntroRamp as the first step, IntroBuildup1 as the second.
  auto latin = Built<VxGenreBook02>();
  EXPECT_EQ(latin->mStructure["parts"]["1"][1]["sections"],
            VxJson::parse(R"([["Intro1", "IntroRamp"], ["IntroBuildup1"]])"));
}

TEST(VxGenreBook02, LatinRecords) {
  auto latin = Built<VxGenreBook02>();
  EXPECT_EQ(latin->GetSettings().dump(), R"({"genre":42,"bpm":[70,75,80,80,85,85,90,90,95,95,95,100,100,100,105,105,)"
                                         R"(105,110,110,115,115,120,125,130]})");
  // These raw strings are plain row text and not JSON, so a path has single backslashes.
  // Neighbouring literals without a comma join into one row; a comma in the wrong place would
  // split a role in two.
  EXPECT_EQ(
      RowsOf(*latin, "role "),
      (Rows{
          R"(role Lead [1]: Strings\Banjo\*; Strings\Guitar\12 String\*; Strings\Guitar\Nylon\*; Strings\Guitar\Steel\*; )"
          R"(Synth\Synth Brass\*; Wind\Trumpet\*)",
          R"(role Backing [1]: Wind\Brass\*; Wind\Trombone\*; Wind\Tuba\*)",
          R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*; )"
          R"(Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*; )"
          R"(Strings\Guitar\Electric\Slap Bass\*)",
          R"(role Percussion [2]: *)",
      }));
  EXPECT_EQ(RowsOf(*latin, "model "),
            (Rows{
                R"(model Melody {"measures":[4,8,16],"genre":[42],"note_span":[3,127],"note_avg_len":[1,15]})",
                R"(model Backing {"measures":[8],"genre":[42],"note_avg_len":[2,30]})",
                R"(model Bass {"measures":[8],"genre":[42],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[42],"instrument":[3]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[42],"instrument":[9]})",
            }));
  // A track row is followed by the indented rows of its slots, here 4 tracks and 8 slots in 12
  // rows. The three numbers after volume are volume, modulation and expression. Percussion1 shows
  // no keys because its range is empty.
  EXPECT_EQ(TrackRows(*latin),
            (Rows{
                R"(track Lead "Lead" kind 1 group 0 volume 90/0/100 role Lead)",
                R"(  slot Lead/Lead1 "Lead 1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot Lead/Lead2 "Lead 2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(track Backing "Backing" kind 1 group 0 volume 80/0/90 role Backing)",
                R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
                R"(  slot Backing/Backing2 "Backing 2" from Backing [Original, RandomOffset] keys 36..95)",
                R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  // The word fill appears only where the flag is set. Intro1, IntroRamp, Outro1 and Outro2 hold
  // the five placements without it, which leaves 18 of 23. The variations placed here are ones
  // that the slots above list; Bass2, for instance, is placed as Original alone.
  EXPECT_EQ(
      RowsOf(*latin, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Bass1 Original fill; Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: Lead1 Original fill; Backing1 Original fill; Bass1 Original fill; Percussion1 Original fill)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section Verse2 "Verse" 30: Lead2 Original fill; Backing2 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: Backing1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: Backing2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: Backing2 RandomOffset fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
      }));
  EXPECT_EQ(RowsOf(*latin, "line "), (Rows{"line Lead", "line Backing", "line Bass", "line Percussion"}));
  // The value matches the highest group among the tracks: Percussion is in group 1, the other
  // three in group 0.
  EXPECT_EQ(latin->mGroupCounter, 1);
}

// Soca and Chutney record one rule set; only the genre and the first entry of every genre list differ.
TEST(VxGenreBook02, SocaAndChutneyDifferOnlyInTheirGenre) {
  auto soca = Built<VxSocaStyle>();
  auto chutney = Built<VxChutneyStyle>();
  EXPECT_EQ(soca->mSettings["genre"], 60);
  for (const auto& [name, model] : soca->mPhraseModels.items()) {
    EXPECT_EQ(model["filters"]["genre"], VxJson::parse("[60, 0]")) << name;
  }
  // Chutney's tables with Soca's genre and genre lists put in must equal Soca's completely. The
  // literal checks on Soca below therefore hold for Chutney too, apart from the genre.
  EXPECT_EQ(WithGenre(*chutney, 60, VxJson::parse("[60, 0]")), AllTables(*soca));

  EXPECT_EQ(soca->mSettings["bpm"],
            VxJson::parse("[100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130]"));
  const VxJson& lead = soca->mRoles["Lead"]["filters"]["path"];
  // A wrong size ends the test before the fixed indexes up to 20 are read.
  ASSERT_EQ(lead.size(), 21u);
  EXPECT_EQ(lead[14], "Synth\\Wave\\Saw\\Saw Wave 11");
  EXPECT_EQ(lead[15], "Synth\\Chiffer Lead\\Chiffer Lead 25");
  EXPECT_EQ(lead[20], "Wind\\Saxophone\\*");
  EXPECT_EQ(soca->mRoles["Pad"]["filters"]["path"].size(), 17u);
  EXPECT_EQ(soca->mRoles["Bass"]["filters"]["path"].back(), "Synth\\Synth Bass\\*");
  EXPECT_EQ(RowsOf(*soca, "model "),
            (Rows{
                R"(model Melody {"measures":[4,8,16],"genre":[60,0],"note_span":[3,127],"note_avg_len":[2,20]})",
                R"(model Pad {"measures":[8],"genre":[60,0],"note_density":[5,11]})",
                R"(model Bass {"measures":[8],"genre":[60,0],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[60,0]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[60,0],"instrument":[9]})",
            }));
  // The index counts track and slot rows together. Six rows come before Pad, the two melody tracks
  // and their four slots, so a slot added to a melody would shift both indexes.
  EXPECT_EQ(TrackRows(*soca)[6], R"(track Pad "Pad" kind 1 group 0 volume 60/0/70 role Pad)");
  EXPECT_EQ(TrackRows(*soca)[7], R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])");
  // Sections are picked by their recorded place: index 3 is the fourth row, Verse1, and index 7
  // below is Bridge.
  EXPECT_EQ(RowsOf(*soca, "section ")[3],
            R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; )"
            R"(Bass1 Original fill; Percussion1 Original fill)");
  EXPECT_EQ(RowsOf(*soca, "section ")[7],
            R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; )"
            R"(Bass2 Original fill)");
  EXPECT_EQ(RowsOf(*soca, "line "),
            (Rows{"line MelodyA", "line MelodyB", "line Pad Pad X", "line Bass", "line Percussion"}));
}

// Calypso and Salsa record one rule set, which differs from Latin's in six places and nowhere else.
TEST(VxGenreBook02, CalypsoAndSalsaAreLatinWithSixDifferences) {
  auto calypso = Built<VxCalypsoStyle>();
  auto salsa = Built<VxSalsaStyle>();
  // Salsa is brought to Calypso's genre first, so the comparison with Latin has to be made for
  // Calypso alone.
  EXPECT_EQ(WithGenre(*salsa, 7, VxJson::parse("[7, 42]")), AllTables(*calypso));
  EXPECT_EQ(salsa->mSettings["genre"], 59);
  EXPECT_EQ(salsa->mPhraseModels["Melody"]["filters"]["genre"], VxJson::parse("[59, 42]"));

  // This is a separate copy of the tables, so the edits below turn it into the expected Calypso
  // without touching a style object.
  VxJson latin = AllTables(*Built<VxGenreBook02>());
  // Genre and tempos are the first two of the six differences.
  latin["settings"] = VxJson::parse(R"({"genre": 7, "bpm": [130, 135, 135, 140, 140, 145]})");
  VxJson& lead = latin["roles"]["Lead"]["filters"]["path"];
  // The erase must come before the insert, as index 1 is the 12 String entry only until then. The
  // four piano paths then go in between Banjo and Nylon, and the list grows from 6 to 9 paths.
  lead.erase(1);  // "Strings\Guitar\12 String\*"
  lead.insert(lead.begin() + 1, {"Strings\\Piano\\+", "Strings\\Piano\\Acoustic\\*", "Strings\\Piano\\Bright\\*",
                                 "Strings\\Piano\\Electric\\*"});
  latin["roles"]["Backing"]["filters"]["path"].push_back("Wind\\Trumpet\\*");
  // The loop variable has to be a reference, or the new genre lists would go into copies and be
  // lost.
  for (auto& model : latin["models"]) model["filters"]["genre"] = VxJson::parse("[7, 42]");
  latin["tracks"]["Backing"]["volume"] = 70;
  // Comparing all tables proves the second half of the claim, that nothing else differs.
  EXPECT_EQ(latin, AllTables(*calypso));
}

// Merengue: Latin's tracks, slots, sections, lines and options with its own tempos, paths and models.
TEST(VxGenreBook02, MerengueRecords) {
  auto merengue = Built<VxMerengueStyle>();
  auto latin = Built<VxGenreBook02>();
  EXPECT_EQ(merengue->mSettings["bpm"],
            VxJson::parse("[120, 125, 130, 130, 135, 135, 140, 140, 140, 145, 145, 150, 150, 155, 160]"));
  // Compared with Latin's Lead, Wind\Brass\* is added ahead of Synth Brass; the order of the paths
  // counts in the row text.
  EXPECT_EQ(RowsOf(*merengue, "role ")[0],
            R"(role Lead [1]: Strings\Banjo\*; Strings\Guitar\12 String\*; Strings\Guitar\Nylon\*; )"
            R"(Strings\Guitar\Steel\*; Wind\Brass\*; Synth\Synth Brass\*; Wind\Trumpet\*)");
  EXPECT_EQ(RowsOf(*merengue, "role ")[1],
            R"(role Backing [1]: Strings\Piano\*; Wind\Brass\*; Wind\Trombone\*; Wind\Tuba\*)");
  EXPECT_EQ(merengue->mRoles["Bass"], latin->mRoles["Bass"]);
  // The second genre is 59, Salsa's, and not Latin's 42. Melody and Backing gain a note_range
  // filter, which stands before note_avg_len.
  EXPECT_EQ(RowsOf(*merengue, "model "),
            (Rows{
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
                R"(model Melody {"measures":[4,8,16],"genre":[44,59],"note_span":[3,127],"note_range":[50,108],)"
                R"("note_avg_len":[1,15]})",
                R"(model Backing {"measures":[8],"genre":[44,59],"note_range":[55,108],"note_avg_len":[1,20]})",
                R"(model Bass {"measures":[8],"genre":[44,59],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[44,59],"instrument":[3]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[44,59],"instrument":[9]})",
            }));
  EXPECT_EQ(merengue->mTracks, latin->mTracks);
  EXPECT_EQ(merengue->mSections, latin->mSections);
  EXPECT_EQ(merengue->mStructure, latin->mStructure);
}

TEST(VxGenreBook02, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// The digest file is the one that the test of group 1 reads as well.
TEST(VxGenreBook02, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-01-03.json", Styles()); }
