// Metal and Heavy Metal: each builds once without error, records exactly its rule rows, agrees with the
// style digest, and the composer's genre factory gives it for its genre.
#include <gtest/gtest.h>

#include "VxConstants.h"
#include "VxGenreBook21.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// The list is built at the first call and returned by reference from then on. The build-once,
// factory and digest tests all take their styles from it, so a style added to it enters those
// three, while TableSizes and MetalRecords name their classes themselves.
const std::vector<StyleCase>& Styles() {
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook21>("VxGenreBook21", VX_GENRE_METAL),
      Case<VxHeavyMetalStyle>("VxHeavyMetalStyle", VX_GENRE_HEAVY_METAL),
  };
  return styles;
}

}  // namespace

TEST(VxGenreBook21, EveryStyleBuildsConsistentlyAndOnlyOnce) {
  // The variation names are those the slots use: of the six types Metal records, OctaveChange,
  // DoubleVoice and TripleVoice appear in no slot. Designated initializers must keep the order in
  // which the fields are declared, and a field not named keeps its default.
  ExpectBuildsOnlyOnce(Styles(), {.mStandardVelocity = true,
                                  .mStandardTypes = true,
                                  .mGroupedPercussion = true,
                                  .mVariations = {"Original", "RandomOffset", "VelocityRamp"},
                                  .mSkipAlternatives = false});
}

TEST(VxGenreBook21, TableSizes) {
  // Two of the numbers can be traced in MetalRecords: its ten sections hold 1+1+2+3+3+3+3+1+2+1 =
  // 20 parts, and 15 of these carry the fill mark. One value serves both styles, so a row added to
  // only one of them fails.
  const Counts metal{3, 6, 5, 4, 9, 10, 20, 15, 4, {3, 2, 3, 3, 2, 3}, 86};
  EXPECT_EQ(CountRows(*Built<VxGenreBook21>()), metal);
  EXPECT_EQ(CountRows(*Built<VxHeavyMetalStyle>()), metal);
}

TEST(VxGenreBook21, MetalRecords) {
  auto metal = Built<VxGenreBook21>();
  // Repeated tempos belong to the record: 120, 125 and 130 stand three times each, and an array
  // without the duplicates would not be equal. The line break inside the raw string is plain JSON
  // whitespace.
  EXPECT_EQ(metal->GetSettings(), VxJson::parse(R"({"genre": 45, "bpm": [100, 105, 110, 115, 115, 120, 120, 120, 125,
      125, 125, 130, 130, 130, 135, 135, 140, 145, 150, 155]})"));
  EXPECT_EQ(metal->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  // The raw string hands both backslashes to the JSON parser, which reads each pair as one, so the
  // first path is Strings\Guitar\Electric\Distortion\*.
  EXPECT_EQ(metal->mRoles, VxJson::parse(R"({
      "Lead": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Electric\\Distortion\\*", "Strings\\Guitar\\Electric\\Feedback\\*",
          "Strings\\Guitar\\Electric\\Overdriven\\*"]}},
      "Bass": {"filters": {"type": [1], "path": [
          "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
          "Strings\\Guitar\\Electric\\Fingered Bass\\*", "Strings\\Guitar\\Electric\\Fretless Bass\\*",
          "Strings\\Guitar\\Electric\\Picked Bass\\*", "Strings\\Guitar\\Electric\\Slap Bass\\*"]}},
      "Percussion": {"filters": {"type": [2], "path": ["*"]}}})"));
  EXPECT_EQ(Keys(metal->mVariationTypes), (std::vector<std::string>{"Original", "OctaveChange", "RandomOffset",
                                                                    "DoubleVoice", "TripleVoice", "VelocityRamp"}));
  EXPECT_EQ(metal->mVariationTypes["TripleVoice"].dump(),
            R"({"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"})");
  // The pieces join into one string with nothing between them, and comparing the dumped text pins
  // key order as well as values. MelodySolo differs from Melody by the extra measure 3, a lowest
  // span of 6 and an average length up to 60.
  EXPECT_EQ(metal->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[2,4,5,7,8,12,16],"genre":[45],"note_span":[4,36],)"
            R"("note_avg_len":[2,40]}},)"
            R"("MelodySolo":{"filters":{"measures":[2,3,4,5,7,8,12,16],"genre":[45],"note_span":[6,36],)"
            R"("note_avg_len":[2,60]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[45],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,3,4,5],"genre":[45]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[45],"instrument":[9],"note_includes":[36,36]}}})");
  EXPECT_EQ(Keys(metal->mTracks), (std::vector<std::string>{"MelodyA", "MelodyB", "Bass", "Percussion"}));
  // MelodyA3 is the one slot drawn from MelodySolo. Its transpose pair [36,83] is what the slot
  // rows below print as "keys 36..83".
  EXPECT_EQ(metal->mTracks["MelodyA"]["fragments"]["MelodyA3"].dump(),
            R"({"selected":false,"source":"MelodySolo","label":"Melody A3","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[36,83]})");
  // The two leading blanks belong to the prefix as they do to the rows. Percussion1 has no key
  // range, so its row ends after the variations.
  EXPECT_EQ(RowsOf(*metal, "  slot "),
            (Rows{
                R"(  slot MelodyA/MelodyA1 "Melody A1" from Melody [Original, RandomOffset] keys 36..83)",
                R"(  slot MelodyA/MelodyA2 "Melody A2" from Melody [Original, RandomOffset] keys 36..83)",
                R"(  slot MelodyA/MelodyA3 "Melody A3" from MelodySolo [Original, RandomOffset] keys 36..83)",
                R"(  slot MelodyB/MelodyB1 "Melody B1" from Melody [Original, RandomOffset] keys 36..83)",
                R"(  slot MelodyB/MelodyB2 "Melody B2" from Melody [Original, RandomOffset] keys 36..83)",
                R"(  slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60)",
                R"(  slot Bass/Bass2 "Bass 2" from Bass [Original] keys 36..60)",
                R"(  slot Bass/BassIntro "Bass Intro" from BassIntro [Original, VelocityRamp] keys 36..60)",
                R"(  slot Percussion/Percussion1 "Percussion" from Percussion [Original])",
            }));
  EXPECT_EQ(metal->mTracks["Bass"]["type"], VX_TRACK_KIND_BASS);
  EXPECT_EQ(metal->mTracks["Percussion"]["group"], 1);
  // Part entries name a slot and a variation that slot must offer: Verse2 can ask for Bass1
  // RandomOffset, but Bass2 offers Original alone. The section with the id Bridge is labelled
  // "Solo" and is the only one to use MelodyA3.
  EXPECT_EQ(
      RowsOf(*metal, "section "),
      (Rows{
          R"(section Intro1 "Intro" 10: BassIntro Original)",
          R"(section IntroRamp "Intro" 10: BassIntro VelocityRamp)",
          R"(section IntroBuildup1 "Intro Buildup" 20: Bass1 Original fill; Percussion1 Original fill)",
          R"(section Verse1 "Verse" 30: MelodyA1 Original fill; Bass1 Original fill; Percussion1 Original fill)",
          R"(section Verse2 "Verse" 30: MelodyA2 Original fill; Bass1 RandomOffset fill; Percussion1 Original fill)",
          R"(section Chorus1 "Chorus" 40: MelodyB1 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Chorus2 "Chorus" 40: MelodyB2 Original fill; Bass2 Original fill; Percussion1 Original fill)",
          R"(section Bridge "Solo" 50: MelodyA3 Original fill)",
          R"(section Outro1 "Outro" 60: Bass2 Original; Percussion1 Original)",
          R"(section Outro2 "Outro" 60: Percussion1 Original)",
      }));
  EXPECT_EQ(metal->mStructure["tracks"], VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(RowsOf(*metal, "option "), StandardOptionRows());
}

// The two styles record the same tables except the genre setting and the models' genre filter.
TEST(VxGenreBook21, HeavyMetalIsMetalWithItsGenre) {
  // The genre is given twice because the setting holds a plain number and the model filters hold a
  // list. This comparison lets the detailed rows be written out for Metal alone.
  EXPECT_EQ(AllTables(*Built<VxHeavyMetalStyle>()), WithGenre(*Built<VxGenreBook21>(), 34, VxJson::array({34})));
}

TEST(VxGenreBook21, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

TEST(VxGenreBook21, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-16-25.json", Styles()); }
