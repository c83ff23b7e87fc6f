// Disco and Nudisco: each builds once without error, records exactly its rule rows, agrees with the style
// digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook17.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Checks the recorded tables of the Disco and Nudisco styles against literals, against each other
// and against a shared digest. The list from Styles() is built on the first call and handed out by
// reference, and the build, factory and digest tests all loop over it. The table tests ask Built
// for one class at a time instead. DiscoRecords spells Disco out, while the Nudisco test derives
// its expected tables from Disco's, so a change to a Disco row alone can fail both tests.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook17>("VxGenreBook17", VX_GENRE_DISCO),
      Case<VxNudiscoStyle>("VxNudiscoStyle", VX_GENRE_NUDISCO),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook17, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // One set of expectations serves both styles, so a flag belongs here only while both satisfy it.
  // The three variation names are the ones used by the slot rows in DiscoRecords, where
  // VelocityRamp appears on BassIntro alone.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true,
                                  .mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                  .mSkipAlternatives = false});
}

TEST(VxGenreBook17, TableSizes) {
  // The counts are positional and agree with the rows in DiscoRecords: 4 roles, 5 phrase models, 5
  // tracks, 9 slots and 10 sections. Those sections hold 25 placements, 20 of them marked fill, so
  // one more filled placement means new numbers here as well as a new row there.
  const Counts disco{4, 6, 5, 5, 9, 10, 25, 20, 5, {3, 2, 3, 3, 2, 3}, 96};
  EXPECT_EQ(CountRows(*Built<VxGenreBook17>()), disco);
  EXPECT_EQ(CountRows(*Built<VxNudiscoStyle>()), disco);
  auto nudisco = Built<VxNudiscoStyle>();
  // Both styles have equal Counts although Disco lists 16 Lead paths and Nudisco 21. The path
  // lists are therefore measured separately, in the order mRoles yields the roles: Lead, Pad,
  // Bass, Percussion.
  std::vector<std::size_t> paths;
  for (const auto& role : nudisco->mRoles) paths.push_back(role["filters"]["path"].size());
  EXPECT_EQ(paths, (std::vector<std::size_t>{21, 17, 7, 1}));
}

TEST(VxGenreBook17, DiscoRecords) {
  auto disco = Built<VxGenreBook17>();
  // The tempo list is compared entry by entry, repeats included: it has 13 values with 125 three
  // times, and dropping one of them would fail.
  EXPECT_EQ(
      disco->GetSettings(),
      VxJson::parse(R"({"genre": 18, "bpm": [110, 112, 115, 120, 120, 125, 125, 125, 128, 130, 130, 132, 135]})"));
  EXPECT_EQ(disco->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  EXPECT_EQ(disco->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Effects\\Music\\Orchestra Hit\\Orchestra Hit Tech", "Strings\\Koto\\Koto 28", "Strings\\Piano\\*",
          "Synth\\Bass & Lead\\*", "Synth\\Charang\\*", "Synth\\Flute\\*", "Synth\\Poly Synth\\*",
          "Synth\\Synth Calliope\\*", "Synth\\Synth Lead\\*", "Synth\\Wave\\Saw\\*", "Synth\\Wave\\Square\\*",
          "Wind\\Calliope\\*", "Wind\\Organ\\+", "Wind\\Organ\\Drawbar\\*", "Wind\\Organ\\Hammond\\*",
          "Wind\\Organ\\Percursive Organ\\*"]}},
      "Pad": {"filters": {"type": [1], "path": [
          "Strings\\Slow Strings\\*", "Strings\\String Section\\*", "Strings\\Tremolo Strings\\*",
          "Synth\\Atmosphere\\*", "Synth\\Ethereal\\Fantasia\\*", "Synth\\Ethereal\\Goblin\\Goblin 9",
          "Synth\\Pad\\*", "Synth\\Soundtrack\\*", "Synth\\Synth Strings\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
          "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*",
          "Synth\\Synth Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(disco->mVariationTypes.dump(), StandardVariationTypes());
  // Comparing the dump() text pins the key order too. Every model carries genre 18, the same
  // number as in the settings, and BassIntro filters on nothing but measures and genre.
  EXPECT_EQ(disco->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[18],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[18],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[18],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[18]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[18],"instrument":[9],"note_includes":[36,36]}}})");
  EXPECT_EQ(disco->mTracks["Pad"].dump(),
            R"({"selected":false,"type":1,"label":"Pad","group":0,"volume":60,"modulation":0,"expression":70,)"
            R"("instrument":"Pad","fragments":{"Pad1":{"selected":false,"source":"Pad","label":"Pad 1","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[]}}})");
  EXPECT_EQ(RowsOf(*disco, "  slot "),
            (Rows{
                R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..95)",
                R"(  slot Pad/Pad1 "Pad 1" from Pad [Original, RandomOffset])",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  EXPECT_EQ(disco->mTracks["Bass"]["type"], VX_TRACK_KIND_BASS);
  EXPECT_EQ(disco->mTracks["Percussion"]["type"], VX_TRACK_KIND_PERCUSSION);
  EXPECT_EQ(disco->mTracks["Percussion"]["expression"], 110);
  // A row gives the section's name, label and number, then its placements as fragment, variation
  // and an optional fill. Sections can share a number: Verse1 and Verse2 are both 30.
  EXPECT_EQ(
      RowsOf(*disco, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, split over two lines
          R"(section IntroBuildup1 "Intro Buildup" 20: Pad1 Original fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Pad1 RandomOffset fill; Bass1 Original fill; )"
          R"(Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Pad1 Original fill; Bass1 RandomOffset fill; )"
          R"(Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Bridge" 50: MelodyB2 RandomOffset fill; Pad1 Original fill; Bass2 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
      }));
  EXPECT_EQ(disco->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(RowsOf(*disco, "option "), StandardOptionRows());
}

// Nudisco differs from Disco in four places only: genre, tempo list, the Lead, Pad and Bass paths, and
// the models' genre filter [48, 0].
TEST(VxGenreBook17, NudiscoIsDiscoWithFourDifferences) {
  auto nudisco = Built<VxNudiscoStyle>();
  // Starting from Disco's own tables means that whatever is not overwritten below must be equal in
  // the two styles.
  VxJson expected = WithGenre(*Built<VxGenreBook17>(), 48, VxJson::array({48, 0}));
  expected["settings"]["bpm"] =
      VxJson::parse("[100, 105, 110, 110, 114, 115, 115, 120, 120, 120, 120, 122, 125, 125, 125, 130]");
  // These paths are copied from Nudisco itself, so the full comparison says nothing about them.
  // The checks on single paths after it and the path counts in TableSizes cover them instead.
  for (const char* role : {"Lead", "Pad", "Bass"}) {
    expected["roles"][role]["filters"]["path"] = nudisco->mRoles[role]["filters"]["path"];
  }
  EXPECT_EQ(AllTables(*nudisco), expected);

  // This is a reference into mRoles, so nudisco has to outlive the checks. The indexes count from
  // zero and pin the order: Saw Wave 11 comes before Chiffer Lead 25.
  const VxJson& lead = nudisco->mRoles["Lead"]["filters"]["path"];
  EXPECT_EQ(lead.front(), "Strings\\Banjo\\*");
  EXPECT_EQ(lead[14], "Synth\\Wave\\Saw\\Saw Wave 11");
  EXPECT_EQ(lead[15], "Synth\\Chiffer Lead\\Chiffer Lead 25");
  EXPECT_EQ(lead.back(), "Wind\\Saxophone\\*");
  const VxJson& pad = nudisco->mRoles["Pad"]["filters"]["path"];
  EXPECT_EQ(pad[6], "Synth\\Ethereal\\Crystal\\Crystal");
  EXPECT_EQ(pad[7], "Synth\\Ethereal\\Fantasia\\Fantasia 5");
  EXPECT_EQ(pad[15], "Synth\\Synth Vox\\*");
  // Bass is listed whole, with 7 paths. Disco has 8: it adds Fingered Bass and puts Acoustic Bass
  // ahead of Contrabass.
  EXPECT_EQ(nudisco->mRoles["Bass"]["filters"]["path"], VxJson::parse(R"([
      "Strings\\Contrabass\\*", "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
      "Strings\\Guitar\\Electric\\Fretless Bass\\*", "Strings\\Guitar\\Electric\\Picked Bass\\*",
      "Strings\\Guitar\\Electric\\Slap Bass\\*", "Synth\\Synth Bass\\*"])"));
}

TEST(VxGenreBook17, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

TEST(VxGenreBook17, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", Styles()); }
