// The five styles of group 3: each builds once without error and records exactly its rule rows; Jazz and
// Blues share everything but genre, tempos and two roles' paths; the composer's factory gives each style
// for its genre.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook03.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Checks five styles by building each one and comparing its tables, printed as text rows, with
// rows written out in the tests. The table returned here ties each style type to its name and
// genre and drives the build, factory and digest tests, while the record tests build their styles
// by type. Rows are compared whole and in order, so a moved entry fails just as a changed value
// does. The order of this table matters too, because the digest test splits it by position: the
// first three entries go to one digest and the rest to the other.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook03>("VxGenreBook03", VX_GENRE_JAZZ), Case<VxRnBStyle>("VxRnBStyle", VX_GENRE_RNB),
      Case<VxBluesStyle>("VxBluesStyle", VX_GENRE_BLUES),  Case<VxFunkStyle>("VxFunkStyle", VX_GENRE_FUNK),
      Case<VxSoulStyle>("VxSoulStyle", VX_GENRE_SOUL),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook03, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // One set of flags covers the whole table, so a style added to Styles() must satisfy both or be
  // tested by a call of its own.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true, .mStandardTypes = true});
}

// The counts can be checked by hand against the record tests. Jazz's ten sections hold
// 1+1+3+4+4+4+3+3+2+1 = 26 placements, of which 21 are marked fill. The five without the mark are
// the two lone BassIntro placements and the three in the outros. A rule added to a style needs its
// count here changed together with its rows below.
TEST(VxGenreBook03, TableSizes) {
  //                     roles types models tracks slots sections placements filled lines options calls
  const Counts jazz{4, 6, 5, 5, 10, 10, 26, 21, 5, 16, 98};
  // R&B has one role and one model more than Jazz, for StringSection, yet the same five tracks,
  // since it has a single Lead track where Jazz has LeadA and LeadB.
  const Counts rnb{5, 6, 6, 5, 10, 10, 27, 22, 5, 16, 103};
  EXPECT_EQ(CountRows(*Built<VxGenreBook03>()), jazz);
  EXPECT_EQ(CountRows(*Built<VxRnBStyle>()), rnb);
  // Blues must match Jazz in every column: it changes values and paths, not the number of roles,
  // models or placements.
  EXPECT_EQ(CountRows(*Built<VxBluesStyle>()), jazz);
  // Funk adds a Pad role, model, track and slot to Jazz's set and two more intros. IntroPad and
  // IntroRampPad bring four placements, and Pad1 joins Verse1, Chorus2, Outro1 and Outro2, so 26 +
  // 8 = 34. All eight are marked fill, which takes that column from 21 to 29.
  EXPECT_EQ(CountRows(*Built<VxFunkStyle>()), (Counts{5, 6, 6, 6, 11, 12, 34, 29, 6, 16, 115}));
  EXPECT_EQ(CountRows(*Built<VxSoulStyle>()), rnb);
}

TEST(VxGenreBook03, JazzRecords) {
  auto jazz = Built<VxGenreBook03>();
  // Comparing the printed text also fixes the key order, genre before bpm. Repeated tempos are
  // kept as separate entries: 120, 122 and 125 stand three times each.
  EXPECT_EQ(jazz->GetSettings().dump(),
            R"({"genre":39,"bpm":[110,115,118,120,120,120,122,122,122,125,125,125,126,128,128,130]})");
  // A role row holds the name, a number in brackets and the paths in stored order. Raw strings
  // leave the backslashes as they are, and neighbouring literals join until a comma ends the row,
  // so the first five literals are the one Lead row. A comma lost between two roles would merge
  // them and shorten the expected list.
  EXPECT_EQ(
      RowsOf(*jazz, "role "),
      (Rows{
          R"(role Lead [1]: Strings\Piano\Flat Piano; Strings\Piano\FM Piano; Strings\Piano\WW Piano; )"
          R"(Strings\Piano\DX7 Piano 1; Strings\Piano\Jazz Piano; Strings\Piano\Piano 1; Strings\Piano\Electric\*; )"
          R"(Strings\Guitar\Electric\+; Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Muted Clean\*; )"
          R"(Strings\Guitar\Jazz\*; Strings\Mandolin\*; Percussion\Pitched\Rhodes Piano\*; Wind\Harmonica\+; )"
          R"(Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*; Wind\Saxophone\*; Wind\Trumpet\*)",
          R"(role Backing [1]: Strings\Pizzicato\*; Percussion\Pitched\Vibraphone\*)",
          R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*; )"
          R"(Strings\Guitar\Electric\Fingered Bass\*; Strings\Guitar\Electric\Fretless Bass\*; )"
          R"(Strings\Guitar\Electric\Picked Bass\*; Strings\Guitar\Electric\Slap Bass\*)",
          R"(role Percussion [2]: *)",
      }));
  // A model row is the name followed by its filters as JSON. One model can supply several slots:
  // Melody stands behind all four lead slots in the track rows. BassIntro filters by measures and
  // genre alone in this style, while the one in R&B and Soul also asks for instrument 3.
  EXPECT_EQ(RowsOf(*jazz, "model "),
            (Rows{
                R"(model Melody {"measures":[4,8,16],"genre":[39],"note_span":[3,127],"note_avg_len":[2,20]})",
                R"(model Backing {"measures":[8],"genre":[39],"note_density":[5,11]})",
                R"(model Bass {"measures":[8],"genre":[39],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[39]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[39],"instrument":[9],"note_includes":[36,36]})",
            }));
  // Each track row is followed by the rows of its slots. The bracketed list names the variants of
  // a slot, and the section rows use names from it: Verse1 places Backing1 as RandomOffset, which
  // Backing1 lists and Backing2 does not. Bass slots have the narrower keys 36..60, and the
  // percussion slot has none. The kind of a track is not the number in its role row: Bass has role
  // number 1 but track kind 2.
  EXPECT_EQ(TrackRows(*jazz),
            (Rows{
                R"(track LeadA "Lead A" kind 1 group 0 volume 90/0/100 role Lead)",
                R"(  slot LeadA/LeadA1 "Lead A1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot LeadA/LeadA2 "Lead A2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(track LeadB "Lead B" kind 1 group 0 volume 90/0/100 role Lead)",
                R"(  slot LeadB/LeadB1 "Lead B1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot LeadB/LeadB2 "Lead B2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(track Backing "Backing" kind 1 group 0 volume 60/0/70 role Backing)",
                R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
                R"(  slot Backing/Backing2 "Backing 2" from Backing [Original] keys 36..95)",
                R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  // Labels and numbers repeat between sections, so only the key tells them apart: Intro1 and
  // IntroRamp are both "Intro" 10 and both place BassIntro, one as Original and the other as
  // VelocityRamp. The order of placements is part of the check, as in Chorus1, where Bass2 stands
  // before Backing2.
  EXPECT_EQ(
      RowsOf(*jazz, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Backing1 Original fill; Bass1 Original fill; Percussion1 Original fill)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section Verse1 "Verse" 30: LeadA1 Original fill; Backing1 RandomOffset fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: LeadA2 Original fill; Backing1 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: LeadB1 Original fill; Bass2 Original fill; Backing2 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: LeadB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: LeadB2 RandomOffset fill; Backing1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
      }));
  // The first word after "line" is the track, and whatever follows is compared as printed. Only
  // Backing has such an addition here.
  EXPECT_EQ(RowsOf(*jazz, "line "),
            (Rows{"line LeadA", "line LeadB", "line Backing Backing X", "line Bass", "line Percussion"}));
  // The expected options come from the test kit, so a change there reaches all the tests that use
  // them. Jazz, R&B and Soul must match them unchanged, while Funk replaces two rows first.
  EXPECT_EQ(RowsOf(*jazz, "option "), StandardOptionRows());
}

// Blues takes Jazz's models (but the genre), tracks, slots, sections, lines and options.
TEST(VxGenreBook03, BluesIsJazzWithOwnGenreTemposAndPaths) {
  auto blues = Built<VxBluesStyle>();
  auto jazz = Built<VxGenreBook03>();
  // Order and repeats count in this comparison, so 75 must stand four times. The tempos need this
  // direct check because the full comparison below takes its settings from Blues itself.
  EXPECT_EQ(blues->mSettings["bpm"], VxJson::parse("[40, 45, 50, 55, 60, 60, 65, 65, 70, 70, 70, 75, 75, 75, 75, "
                                                   "80, 80, 80, 85, 85, 85, 90, 90, 95, 100, 105]"));
  // Only the first two roles are written out; Bass and Percussion are covered by the full
  // comparison with Jazz. The Lead paths differ from Jazz's in order as well as content: Rhodes
  // Piano moves up to follow Piano 1, and Saxophone and Trumpet are absent.
  EXPECT_EQ(RowsOf(*blues, "role ")[0],
            R"(role Lead [1]: Strings\Piano\Flat Piano; Strings\Piano\FM Piano; Strings\Piano\WW Piano; )"
            R"(Strings\Piano\DX7 Piano 1; Strings\Piano\Jazz Piano; Strings\Piano\Piano 1; )"
            R"(Percussion\Pitched\Rhodes Piano\*; Strings\Piano\Electric\*; Strings\Mandolin\*; Wind\Harmonica\+; )"
            R"(Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*; Strings\Guitar\Electric\+; )"
            R"(Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Muted Clean\*; Strings\Guitar\Jazz\*)");
  // Jazz's Backing role also lists Vibraphone; this one must end after Pizzicato.
  EXPECT_EQ(RowsOf(*blues, "role ")[1], R"(role Backing [1]: Strings\Pizzicato\*)");

  // Starts from all of Jazz's tables and replaces just the parts that may differ. Whatever is not
  // replaced, such as a slot, a section or an option, must be identical in both styles, so a
  // change made to one of them alone fails at the last line.
  VxJson expected = AllTables(*jazz);
  // The settings and the two roles are copied from Blues, so the final comparison cannot fail on
  // them. That is why their tempos and paths are checked against written values above.
  expected["settings"] = blues->mSettings;
  expected["roles"]["Lead"] = blues->mRoles["Lead"];
  expected["roles"]["Backing"] = blues->mRoles["Backing"];
  // The loop variable must be a reference, or the genre would be set in copies and the expected
  // models would keep Jazz's [39]. The value is the one-element list [5], because a bare 5 is not
  // equal to a list.
  for (auto& model : expected["models"]) model["filters"]["genre"] = VxJson::array({5});
  EXPECT_EQ(AllTables(*blues), expected);
}

TEST(VxGenreBook03, RnbRecords) {
  auto rnb = Built<VxRnBStyle>();
  EXPECT_EQ(rnb->mSettings["bpm"], VxJson::parse("[75, 80, 85, 90, 92, 95, 97, 100, 100, 102, 105, 105, 105, "
                                                 "110, 110, 112, 115, 115, 120, 125, 128]"));
  // Saxophone and Trumpet belong to Backing here, whereas Jazz puts them in Lead. Moving a path
  // from one role to another therefore changes two rows.
  EXPECT_EQ(
      RowsOf(*rnb, "role "),
      (Rows{
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Percussion\Pitched\Rhodes Piano\*; Strings\Guitar\Electric\Clean\*; )"
          R"(Strings\Guitar\Electric\Muted\*; Strings\Guitar\Jazz\*; Strings\Piano\*; Synth\Bass & Lead\*; )"
          R"(Synth\Synth Lead\*; Wind\Organ\+; Wind\Organ\Hammond\*; Wind\Organ\Percursive Organ\*)",
          R"(role Backing [1]: Wind\Saxophone\*; Wind\Trombone\*; Wind\Trumpet\*)",
          R"(role StringSection [1]: Strings\Cello\*; Strings\Slow Strings\*; Strings\String Section\*; )"
          R"(Strings\Tremolo Strings\*; Strings\Violin\*; Synth\Synth Strings\*)",
          R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*; )"
          R"(Strings\Guitar\Electric\Fretless Bass\*; Strings\Guitar\Electric\Picked Bass\*; )"
          R"(Strings\Guitar\Electric\Slap Bass\*)",
          R"(role Percussion [2]: *)",
      }));
  // The fixed positions count from zero in recorded order, with Melody at 0, so a model inserted
  // early shifts them. Backing and StringSection have equal filters but remain separate models,
  // each for the slots of its own track.
  EXPECT_EQ(RowsOf(*rnb, "model ")[1], R"(model Backing {"measures":[8],"genre":[57],"note_avg_len":[10,40]})");
  EXPECT_EQ(RowsOf(*rnb, "model ")[2], R"(model StringSection {"measures":[8],"genre":[57],"note_avg_len":[10,40]})");
  // Unlike the BassIntro of Jazz and Funk, this one also filters on instrument 3.
  EXPECT_EQ(RowsOf(*rnb, "model ")[4], R"(model BassIntro {"measures":[2,4,6,8],"genre":[57],"instrument":[3]})");
  // TrackRows mixes tracks and slots in one list, so two tracks and four slots stand before this
  // row. One more slot in Lead or Backing would move it to 7.
  EXPECT_EQ(TrackRows(*rnb)[6],
            R"(track StringSection "String Section" kind 1 group 0 volume 70/0/80 role StringSection)");
  EXPECT_EQ(TrackRows(*rnb)[7],
            R"(  slot StringSection/StringSection1 "String Section 1" from StringSection [Original] keys 36..95)");
  // This chorus places no lead; Backing2 and StringSection2 stand above the bass and percussion
  // instead.
  EXPECT_EQ(RowsOf(*rnb, "section ")[6],
            R"(section Chorus2 "Chorus" 40: Backing2 Original fill; StringSection2 Original fill; )"
            R"(Bass2 Original fill; Percussion1 Original fill)");
  // All five lines are bare here, Backing included, which has an addition in Jazz and Funk.
  EXPECT_EQ(RowsOf(*rnb, "line "),
            (Rows{"line Lead", "line Backing", "line StringSection", "line Bass", "line Percussion"}));
  EXPECT_EQ(RowsOf(*rnb, "option "), StandardOptionRows());
}

TEST(VxGenreBook03, FunkRecords) {
  auto funk = Built<VxFunkStyle>();
  EXPECT_EQ(funk->GetSettings().dump(), R"({"genre":27,"bpm":[90,95,100,100,105,105,110,110,115]})");
  // Two sounds that Jazz lists in Lead have other homes here: the Hammond organ opens Pad, and
  // Trumpet stands in Backing. Pad's paths are not sorted, Wind coming before Synth, and the test
  // holds them to that order.
  EXPECT_EQ(
      RowsOf(*funk, "role "),
      (Rows{
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(role Lead [1]: Strings\Piano\Flat Piano; Strings\Piano\FM Piano; Strings\Piano\WW Piano; )"
          R"(Strings\Piano\DX7 Piano 1; Strings\Piano\Jazz Piano; Strings\Piano\Piano 1; Strings\Piano\Electric\*; )"
          R"(Strings\Guitar\Electric\+; Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Muted Clean\*; )"
          R"(Strings\Guitar\Jazz\*; Percussion\Pitched\Rhodes Piano\*; Wind\Organ\Percursive Organ\*; Wind\Saxophone\*)",
          R"(role Pad [1]: Wind\Organ\Hammond\*; Synth\Atmosphere\*; Synth\Pad\*)",
          R"(role Backing [1]: Strings\Pizzicato\*; Wind\Trombone\*; Wind\Trumpet\*)",
          R"(role Bass [1]: Strings\Contrabass\*; Strings\Guitar\Acoustic Bass\*; Strings\Guitar\Electric\Bass\*; )"
          R"(Strings\Guitar\Electric\Fingered Bass\*; Strings\Guitar\Electric\Fretless Bass\*; )"
          R"(Strings\Guitar\Electric\Picked Bass\*; Strings\Guitar\Electric\Slap Bass\*)",
          R"(role Percussion [2]: *)",
      }));
  // Apart from the genre and the added Pad model, these filters equal Jazz's row for row.
  EXPECT_EQ(RowsOf(*funk, "model "),
            (Rows{
                R"(model Melody {"measures":[4,8,16],"genre":[27],"note_span":[3,127],"note_avg_len":[2,20]})",
                R"(model Pad {"measures":[4,8],"genre":[27],"note_avg_len":[35,45]})",
                R"(model Backing {"measures":[8],"genre":[27],"note_density":[5,11]})",
                R"(model Bass {"measures":[8],"genre":[27],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[27]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[27],"instrument":[9],"note_includes":[36,36]})",
            }));
  // The track order differs from Jazz only by Pad, which comes in before Backing. Both lead tracks
  // end their volume at 95 instead of 100, and Pad1, like the percussion slot, has no keys.
  EXPECT_EQ(TrackRows(*funk),
            (Rows{
                R"(track LeadA "Lead A" kind 1 group 0 volume 90/0/95 role Lead)",
                R"(  slot LeadA/LeadA1 "Lead A1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot LeadA/LeadA2 "Lead A2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(track LeadB "Lead B" kind 1 group 0 volume 90/0/95 role Lead)",
                R"(  slot LeadB/LeadB1 "Lead B1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot LeadB/LeadB2 "Lead B2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(track Pad "Pad" kind 1 group 0 volume 60/0/75 role Pad)",
                R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
                R"(track Backing "Backing" kind 1 group 0 volume 60/0/70 role Backing)",
                R"(  slot Backing/Backing1 "Backing 1" from Backing [Original, RandomOffset] keys 36..95)",
                R"(  slot Backing/Backing2 "Backing 2" from Backing [Original] keys 36..95)",
                R"(track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(track Percussion "Percussion" kind 3 group 1 volume 80/0/110 role Percussion)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  // The pad intros are twins of the plain ones: IntroPad is Intro1 with Pad1, and IntroRampPad is
  // IntroRamp with Pad1. The fill mark belongs to a placement and not to a section or slot.
  // BassIntro has it in the twins but not when it stands alone, and Outro1 marks Pad1 while
  // leaving Bass2 and Percussion1 without it.
  EXPECT_EQ(
      RowsOf(*funk, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroPad "Intro" 10: Pad1 Original fill; BassIntro Original fill)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroRampPad "Intro" 10: Pad1 Original fill; BassIntro VelocityRamp fill)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Backing1 Original fill; Bass1 Original fill; Percussion1 Original fill)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section Verse1 "Verse" 30: LeadA1 Original fill; Pad1 Original fill; Backing1 RandomOffset fill; )"
          R"(Bass1 Original fill; Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: LeadA2 Original fill; Backing1 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: LeadB1 Original fill; Backing2 Original fill; Bass2 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: LeadB2 Original fill; Pad1 RandomOffset fill; Bass2 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: LeadB2 RandomOffset fill; Backing1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Pad1 Original fill; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Pad1 Original fill; Percussion1 Original)",
      }));
  EXPECT_EQ(RowsOf(*funk, "line "), (Rows{"line LeadA", "line LeadB", "line Pad Pad X", "line Backing Backing X",
                                          "line Bass", "line Percussion"}));
  // A local copy, so the two replacements do not reach the shared rows. The other fourteen of the
  // sixteen options must still match the standard ones.
  Rows options = StandardOptionRows();
  options[0] = "option 1: Intro1 | IntroPad | IntroRamp | IntroRampPad";
  options[1] = "option 1: Intro1 | IntroPad | IntroRamp | IntroRampPad > IntroBuildup1";
  EXPECT_EQ(RowsOf(*funk, "option "), options);
  // Shows the stored form behind the second option row. A bar joins names inside one inner list
  // and ">" begins the next, so the four intros make the first list and IntroBuildup1 the second.
  // The part key "1" is a string, while the 1 after it is a position counted from zero.
  EXPECT_EQ(funk->mStructure["parts"]["1"][1]["sections"],
            VxJson::parse(R"([["Intro1", "IntroPad", "IntroRamp", "IntroRampPad"], ["IntroBuildup1"]])"));
}

TEST(VxGenreBook03, SoulRecords) {
  auto soul = Built<VxSoulStyle>();
  auto rnb = Built<VxRnBStyle>();
  EXPECT_EQ(soul->mSettings["bpm"], VxJson::parse("[70, 75, 80, 80, 85, 85, 90, 90, 95, 95, 95, 100, 100, 100, "
                                                  "105, 105, 105, 110, 110, 115, 115, 120, 125]"));
  // These fifteen paths are R&B's ten plus Banjo, 12 String, Nylon, Steel and Flute 10, each put
  // in at its sorted place.
  EXPECT_EQ(RowsOf(*soul, "role ")[0],
            R"(role Lead [1]: Percussion\Pitched\Rhodes Piano\*; Strings\Banjo\*; Strings\Guitar\12 String\*; )"
            R"(Strings\Guitar\Electric\Clean\*; Strings\Guitar\Electric\Muted\*; Strings\Guitar\Jazz\*; )"
            R"(Strings\Guitar\Nylon\*; Strings\Guitar\Steel\*; Strings\Piano\*; Synth\Bass & Lead\*; )"
            R"(Synth\Synth Lead\*; Wind\Flute\Flute 10; Wind\Organ\+; Wind\Organ\Hammond\*; )"
            R"(Wind\Organ\Percursive Organ\*)");
  // Every role's paths stand in ascending character order.
  for (const auto& [name, role] : soul->mRoles.items()) {
    // Reading the paths as strings makes the order one of character codes: the 1 of "12 String"
    // comes before the E of "Electric", and the + after Organ before the H of "Hammond". Jazz
    // would not pass this check, since its Lead goes from Strings paths to a Percussion path.
    const auto paths = role["filters"]["path"].get<std::vector<std::string>>();
    // Equal neighbours would pass, as is_sorted only rejects a step down. A failure prints the
    // role's name, and the loop goes on to the remaining roles.
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end())) << name;
  }
  // Backing and StringSection filter on an average note length of 10 to 40, where Jazz and Funk
  // filter Backing on note density.
  EXPECT_EQ(RowsOf(*soul, "model "),
            (Rows{
                R"(model Melody {"measures":[4,8,16],"genre":[61],"note_span":[3,127],"note_avg_len":[2,20]})",
                R"(model Backing {"measures":[8],"genre":[61],"note_avg_len":[10,40]})",
                R"(model StringSection {"measures":[8],"genre":[61],"note_avg_len":[10,40]})",
                R"(model Bass {"measures":[8],"genre":[61],"instrument":[3]})",
                R"(model BassIntro {"measures":[2,4,6,8],"genre":[61],"instrument":[3]})",
                R"(model Percussion {"measures":[2,4,8],"genre":[61],"instrument":[9],"note_includes":[36,36]})",
            }));
  // Row 3 comes after the Lead track and its two slots.
  EXPECT_EQ(TrackRows(*soul)[3], R"(track Backing "Backing" kind 1 group 0 volume 70/0/80 role Backing)");
  // The buildup places StringSection1 where Jazz and Funk place Backing1.
  EXPECT_EQ(RowsOf(*soul, "section ")[2], R"(section IntroBuildup1 "Intro Buildup" 20: StringSection1 Original fill; )"
                                          R"(Bass1 Original fill; Percussion1 Original fill)");
  // With no lead in the bridge, Backing2 takes the RandomOffset variant, which the Backing2 slots
  // of Jazz and Funk do not list.
  EXPECT_EQ(RowsOf(*soul, "section ")[7],
            R"(section Bridge "Bridge" 50: Backing2 RandomOffset fill; StringSection1 Original fill; )"
            R"(Bass2 Original fill)");
  EXPECT_EQ(RowsOf(*soul, "line "),
            (Rows{"line Lead", "line Backing", "line StringSection", "line Bass", "line Percussion"}));
  EXPECT_EQ(RowsOf(*soul, "option "), StandardOptionRows());
}

// The type and genre paired in each row of Styles() are what the factory's answer is held against,
// so a new style needs just its row there.
TEST(VxGenreBook03, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// Jazz, Blues and R&B stand in one digest, Funk and Soul in the next.
TEST(VxGenreBook03, AgreesWithTheStyleDigest) {
  // Held by reference so that the iterators below belong to the one static table; a range built
  // from two separate copies would be invalid.
  const auto& styles = Styles();
  // The end of a range is excluded, so begin + 3 takes entries 0, 1 and 2. A style put in front of
  // Funk would move Blues or Funk's neighbours across the border, and both ranges would need
  // adjusting.
  ExpectAgreeWithDigest("genre-books-01-03.json", {styles.begin(), styles.begin() + 3});
  ExpectAgreeWithDigest("genre-books-03-06.json", {styles.begin() + 3, styles.end()});
}
