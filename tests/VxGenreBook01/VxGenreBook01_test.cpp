// The six styles of group 1: each builds without error, records exactly its rule rows, and the composer's
// genre factory gives each of them (and nothing for the genres without a built style).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxGenreBook01.h"
#include "VxGenreFactory.h"
#include "VxStyleTestKit.h"

using namespace vxstyletest;

namespace {

// Builds the six styles of group 1 and compares their recorded rule tables with literal
// expectations. Styles() is the one list of class, genre and maker that the build, factory and
// digest checks share, while the record tests build single styles through Built. House serves as
// the reference: its tables are spelled out first, and the tests of the other five styles mostly
// state what differs and compare the rest with a freshly built House. A change to House's rules
// can therefore show up in several tests at once. The last tests look at the genre factory and the
// style digest.
const std::vector<StyleCase>& Styles() {
  // Made on the first call and kept until the program ends, so callers may hold the returned
  // reference. An entry carries a maker and not an object, since a style can be built once only
  // and a check needs a fresh one.
  static const std::vector<StyleCase> styles = {
      Case<VxGenreBook01>("VxGenreBook01", VX_GENRE_HOUSE),
      Case<VxElectroHouseStyle>("VxElectroHouseStyle", VX_GENRE_ELECTRO_HOUSE),
      Case<VxDeepHouseStyle>("VxDeepHouseStyle", VX_GENRE_DEEP_HOUSE),
      Case<VxProgressiveHouseStyle>("VxProgressiveHouseStyle", VX_GENRE_PROGRESSIVE_HOUSE),
      Case<VxTechHouseStyle>("VxTechHouseStyle", VX_GENRE_TECH_HOUSE),
      Case<VxSynthwaveStyle>("VxSynthwaveStyle", VX_GENRE_SYNTHWAVE),
  };
  return styles;
}

}  // namespace

// A second Build on the same object must fail: its first role, Lead, is already declared, so it
// stops there and leaves the recorded tables as they were. That makes Lead's place at the head of
// the roles part of what is checked.
TEST(VxGenreBook01, EveryStyleBuildsConsistentlyAndOnlyOnce) { ExpectBuildsOnlyOnce(Styles()); }

// The last number of a row follows from the others: 3 fixed calls, 3 per role, and one for every
// type, model, track, slot, section, placement, line and option. For House that is 3 + 12 + 6 + 5
// + 5 + 9 + 10 + 25 + 5 + 16 = 96. The 20 filled placements are already among the 25 and add no
// calls.
TEST(VxGenreBook01, TableSizes) {
  const Counts house{4, 6, 5, 5, 9, 10, 25, 20, 5, 16, 96};
  // Against House there is one more section with two filled placements and one more song-form
  // option, so the calls rise by 1 + 2 + 1 from 96 to 100.
  const Counts deep{4, 6, 5, 5, 9, 11, 27, 22, 5, 17, 100};
  // The extra role costs three calls, the extra model, track, slot, section and line one each, and
  // six more placements bring the rise to 14, from 96 to 110.
  const Counts tech{5, 6, 6, 6, 10, 11, 31, 25, 6, 16, 110};
  EXPECT_EQ(CountRows(*Built<VxGenreBook01>()), house);
  EXPECT_EQ(CountRows(*Built<VxElectroHouseStyle>()), house);
  EXPECT_EQ(CountRows(*Built<VxDeepHouseStyle>()), deep);
  EXPECT_EQ(CountRows(*Built<VxProgressiveHouseStyle>()), house);
  EXPECT_EQ(CountRows(*Built<VxTechHouseStyle>()), tech);
  EXPECT_EQ(CountRows(*Built<VxSynthwaveStyle>()), house);
}

// A comparison of dump() text also pins the order of the keys, because the tables keep the order
// in which their rows were recorded. Moving a rule row changes the expected text even when its
// content stays the same.
TEST(VxGenreBook01, HouseRecords) {
  auto house = Built<VxGenreBook01>();
  // Repeated tempos belong to the table: 128 stands three times and 130 twice among the seven
  // entries, so the list must keep its duplicates.
  EXPECT_EQ(house->GetSettings(), VxJson::parse(R"({"genre": 36, "bpm": [126, 128, 128, 128, 130, 130, 132]})"));
  EXPECT_EQ(house->GetOptions(), VxJson::parse(R"({"VelocityNormalizationMax": 210, "VelocityNormalizationMin": 60})"));
  EXPECT_EQ(Keys(house->mRoles), (std::vector<std::string>{"Lead", "Pad", "Bass", "Percussion"}));
  // Inside the raw string the doubled backslash is the JSON escape, in the ordinary literals
  // further down it is the C++ one. Both stand for a single backslash in the recorded path.
  EXPECT_EQ(house->mRoles["Bass"], VxJson::parse(R"({"filters": {"type": [1], "path": [
      "Strings\\Guitar\\Acoustic Bass\\*", "Strings\\Contrabass\\*", "Strings\\Guitar\\Electric\\Bass\\*",
      "Synth\\Synth Bass\\*"]}})"));
  EXPECT_EQ(house->mRoles["Lead"]["filters"]["path"].size(), 16u);
  EXPECT_EQ(house->mRoles["Lead"]["filters"]["path"][15], "Wind\\Organ\\Percursive Organ\\*");
  EXPECT_EQ(house->mRoles["Percussion"].dump(), R"({"filters":{"type":[2],"path":["*"]}})");
  EXPECT_EQ(house->mVariationTypes.dump(), StandardVariationTypes());
  // The 36 in the genre lists is House's genre id, the pair in note_includes is not: it stays
  // [36,36] in Synthwave, whose genre lists hold 63 and 62. A change of genre must touch the genre
  // lists alone and not every 36.
  EXPECT_EQ(house->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[36],"note_span":[3,127],"note_avg_len":[2,20]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[36],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[36],"instrument":[3]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[36]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[36],"instrument":[9],"note_includes":[36,36]}}})");
  EXPECT_EQ(Keys(house->mTracks), (std::vector<std::string>{"MelodyA", "MelodyB", "Pad", "Bass", "Percussion"}));
  // The variations listed in a slot are those that sections place: Verse2 uses Bass1 with
  // RandomOffset and IntroRamp uses BassIntro with VelocityRamp. Bass2 lists Original alone, so a
  // section that wants another variation of it needs a new entry here first.
  EXPECT_EQ(house->mTracks["Bass"].dump(),
            R"({"selected":false,"type":2,"label":"Bass","group":0,"volume":70,"modulation":0,"expression":100,)"
            R"("instrument":"Bass","fragments":{)"
            R"("Bass1":{"selected":false,"source":"Bass","label":"Bass 1","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[36,60]},)"
            R"("Bass2":{"selected":false,"source":"Bass","label":"Bass 2","variations":[)"
            R"({"name":"Original","selected":false,"number":0}],"transpose":[36,60]},)"
            R"("BassIntro":{"selected":false,"source":"BassIntro","label":"Bass Intro","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"VelocityRamp","selected":false,"number":0}],)"
            R"("transpose":[36,60]}}})");
  EXPECT_EQ(house->mTracks["Percussion"].dump(),
            R"({"selected":false,"type":3,"label":"Percussion","group":1,"volume":80,"modulation":0,"expression":110,)"
            R"("instrument":"Percussion","fragments":{"Percussion1":{"selected":false,"source":"Percussion",)"
            R"("label":"Percussion","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  // A slot without a key range records an empty array, which is not equal to null or to a missing
  // key. The bass slots carry [36,60] instead.
  EXPECT_EQ(house->mTracks["Pad"]["fragments"]["Pad1"]["transpose"], VxJson::array());
  EXPECT_EQ(Keys(house->mSections),
            (std::vector<std::string>{"Intro1", "IntroRamp", "IntroBuildup1", "Verse1", "Verse2", "Chorus1", "Chorus2",
                                      "Bridge", "Outro1", "Outro2"}));
  EXPECT_EQ(house->mSections["Verse2"].dump(),
            R"({"selected":false,"label":"Verse","type":30,"model":0,"fragments":[)"
            R"({"selected":false,"name":"MelodyA2","variation":"Original","fill":true},)"
            R"({"selected":false,"name":"Pad1","variation":"Original","fill":true},)"
            R"({"selected":false,"name":"Bass1","variation":"RandomOffset","fill":true},)"
            R"({"selected":false,"name":"Percussion1","variation":"Original","fill":true}]})");
  // This placement is one of the five in House that are not filled, the difference between its 25
  // placements and 20 filled ones.
  EXPECT_EQ(house->mSections["IntroRamp"].dump(),
            R"({"selected":false,"label":"Intro","type":10,"model":0,"fragments":[)"
            R"({"selected":false,"name":"BassIntro","variation":"VelocityRamp","fill":false}]})");
  // An inner list holds the alternatives of one arrangement line, and repeats in it are kept. X is
  // not a key of mTracks, so code that looks up these entries as tracks has to expect it.
  EXPECT_EQ(house->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Pad", "Pad", "X"], ["Bass"], ["Percussion"]])"));
  EXPECT_EQ(Keys(house->mStructure["parts"]), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  // The nesting has three levels: a group holds options, an option holds steps, and a step holds
  // alternative sections. The second option reads as Intro1 or IntroRamp first, then
  // IntroBuildup1.
  EXPECT_EQ(house->mStructure["parts"]["1"], VxJson::parse(R"([
      {"selected": false, "sections": [["Intro1", "IntroRamp"]]},
      {"selected": false, "sections": [["Intro1", "IntroRamp"], ["IntroBuildup1"]]},
      {"selected": false, "sections": [["IntroBuildup1"]]}])"));
  EXPECT_EQ(house->mStructure["parts"]["4"][1]["sections"], VxJson::parse(R"([["Verse1"], ["Chorus2"], ["Chorus2"]])"));
  EXPECT_EQ(house->mStructure["parts"]["5"][0]["sections"],
            VxJson::parse(R"([["Bridge"], ["Verse1"], ["Verse2"], ["Chorus2"]])"));
}

// Electro and Progressive house differ from House only in the genre and the models' genre lists.
TEST(VxGenreBook01, ElectroAndProgressiveAreHouseWithTheirGenre) {
  // House is built anew for each call, so the two expectations share no tables. The genre lists
  // become the style's own genre followed by House's 36, for example [23,36] for Electro House.
  const auto expect = [](int aGenre) {
    return WithGenre(*Built<VxGenreBook01>(), aGenre, VxJson::array({aGenre, 36}));
  };
  // All tables are compared in one go, so a difference in a place other than the genre and the
  // genre lists fails here too.
  EXPECT_EQ(AllTables(*Built<VxElectroHouseStyle>()), expect(23));
  EXPECT_EQ(AllTables(*Built<VxProgressiveHouseStyle>()), expect(51));
}

TEST(VxGenreBook01, DeepHouseRecords) {
  auto deep = Built<VxDeepHouseStyle>();
  auto house = Built<VxGenreBook01>();
  EXPECT_EQ(deep->GetSettings(),
            VxJson::parse(R"({"genre": 17, "bpm": [110, 112, 115, 118, 118, 120, 120, 122, 125]})"));
  // Only two filters depart from House's Melody model: the genre list starts with 17, and
  // note_avg_len is [10,30] where House has [2,20].
  EXPECT_EQ(deep->mPhraseModels["Melody"].dump(),
            R"({"filters":{"measures":[4,8,16],"genre":[17,36],"note_span":[3,127],"note_avg_len":[10,30]}})");
  EXPECT_EQ(deep->mPhraseModels["Percussion"]["filters"]["genre"], VxJson::parse("[17, 36]"));
  EXPECT_EQ(deep->mRoles, house->mRoles);
  EXPECT_EQ(deep->mVariationTypes, house->mVariationTypes);
  EXPECT_EQ(deep->mTracks, house->mTracks);
  EXPECT_EQ(deep->mStructure["tracks"], house->mStructure["tracks"]);
  // IntroMelody stands second, not at the end, so the later sections move back by one place.
  // Access by name is not affected by that, but the recorded order is.
  EXPECT_EQ(Keys(deep->mSections),
            (std::vector<std::string>{"Intro1", "IntroMelody", "IntroRamp", "IntroBuildup1", "Verse1", "Verse2",
                                      "Chorus1", "Chorus2", "Bridge", "Outro1", "Outro2"}));
  EXPECT_EQ(deep->mSections["IntroMelody"].dump(),
            R"({"selected":false,"label":"Intro","type":10,"model":0,"fragments":[)"
            R"({"selected":false,"name":"MelodyA1","variation":"Original","fill":true},)"
            R"({"selected":false,"name":"BassIntro","variation":"VelocityRamp","fill":true}]})");
  // Every other section equals House's.
  for (const auto& [name, section] : house->mSections.items()) EXPECT_EQ(deep->mSections[name], section);
  const VxJson& parts = deep->mStructure["parts"];
  // A wrong size ends the test here, before index 3 is read from an array that may be shorter.
  ASSERT_EQ(parts["1"].size(), 4u);
  // The new option takes index 2 and pushes House's third option to index 3, which is why the next
  // line compares different indexes.
  EXPECT_EQ(parts["1"][2]["sections"], VxJson::parse(R"([["IntroMelody"], ["IntroBuildup1"]])"));
  EXPECT_EQ(parts["1"][3], house->mStructure["parts"]["1"][2]);
  EXPECT_EQ(parts["2"][0], house->mStructure["parts"]["2"][0]);
  EXPECT_EQ(parts["2"][1]["sections"], VxJson::parse(R"([["Verse1"], ["Verse2"], ["Chorus1"], ["Chorus1"]])"));
  EXPECT_EQ(parts["5"][1]["sections"], VxJson::parse(R"([["Verse1"], ["Verse2"], ["Chorus2"], ["Chorus2"]])"));
  // The group is added to the message, as the failing expression alone would not tell which turn
  // of the loop it came from.
  for (const char* group : {"3", "4", "6"}) EXPECT_EQ(parts[group], house->mStructure["parts"][group]) << group;
}

TEST(VxGenreBook01, TechHouseRecords) {
  auto tech = Built<VxTechHouseStyle>();
  auto house = Built<VxGenreBook01>();
  EXPECT_EQ(tech->mSettings["bpm"].size(), 21u);
  EXPECT_EQ(tech->mSettings["bpm"].front(), 120);
  EXPECT_EQ(tech->mSettings["bpm"].back(), 160);
  // Effect is declared between Lead and Pad, and the models and tracks below keep it in the same
  // place, ahead of Pad.
  EXPECT_EQ(Keys(tech->mRoles), (std::vector<std::string>{"Lead", "Effect", "Pad", "Bass", "Percussion"}));
  EXPECT_EQ(tech->mRoles["Effect"], VxJson::parse(R"({"filters": {"type": [3], "path": [
      "Effects\\Abstract\\*", "Effects\\Laser Gun\\*", "Effects\\Music\\Scratch\\*"]}})"));
  const VxJson& lead = tech->mRoles["Lead"]["filters"]["path"];
  EXPECT_EQ(lead.size(), 14u);
  EXPECT_EQ(lead[2], "Synth\\Bass & Lead\\*");
  EXPECT_EQ(lead[3], "Synth\\+");
  const VxJson& pad = tech->mRoles["Pad"]["filters"]["path"];
  EXPECT_EQ(pad.size(), 11u);
  EXPECT_EQ(pad[6], "Synth\\Flute\\*");
  EXPECT_EQ(pad[10], "Synth\\Wave\\Sine\\*");
  // The synth basses are all that is left of House's four bass paths.
  EXPECT_EQ(tech->mRoles["Bass"]["filters"]["path"], VxJson::parse(R"(["Synth\\Synth Bass\\*"])"));
  EXPECT_EQ(tech->mVariationTypes, house->mVariationTypes);
  EXPECT_EQ(Keys(tech->mPhraseModels),
            (std::vector<std::string>{"Melody", "Effect", "Pad", "Bass", "BassIntro", "Percussion"}));
  EXPECT_EQ(tech->mPhraseModels["Effect"].dump(),
            R"({"filters":{"measures":[4,5,6,7,8],"genre":[64,65,36],"note_avg_len":[60,200],"note_density":[1,5]}})");
  // House's BassIntro model has no instrument filter; here it is limited to instrument 3 like the
  // Bass model.
  EXPECT_EQ(tech->mPhraseModels["BassIntro"].dump(),
            R"({"filters":{"measures":[2,4,6,8],"genre":[64,65,36],"instrument":[3]}})");
  EXPECT_EQ(Keys(tech->mTracks),
            (std::vector<std::string>{"MelodyA", "MelodyB", "Effect", "Pad", "Bass", "Percussion"}));
  EXPECT_EQ(tech->mTracks["Effect"].dump(),
            R"({"selected":false,"type":1,"label":"Background Effect","group":0,"volume":80,"modulation":0,)"
            R"("expression":80,"instrument":"Effect","fragments":{"Effect1":{"selected":false,"source":"Effect",)"
            R"("label":"Effect 1","variations":[{"name":"Original","selected":false,"number":0}],"transpose":[]}}})");
  EXPECT_EQ(tech->mTracks["Pad"]["volume"], 70);
  EXPECT_EQ(tech->mTracks["Pad"]["expression"], 80);
  EXPECT_EQ(tech->mTracks["Percussion"], house->mTracks["Percussion"]);
  // House's Chorus1 gives way to Chorus1a and Chorus1b, which makes eleven sections out of ten. No
  // section named Chorus1 remains, so song-form options have to use the new names.
  EXPECT_EQ(Keys(tech->mSections),
            (std::vector<std::string>{"Intro1", "IntroRamp", "IntroBuildup1", "Verse1", "Verse2", "Chorus1a",
                                      "Chorus1b", "Chorus2", "Bridge", "Outro1", "Outro2"}));
  // Effect1 is placed without fill, here and in Chorus1a, while the placements around it are
  // filled.
  EXPECT_EQ(tech->mSections["Intro1"].dump(),
            R"({"selected":false,"label":"Intro","type":10,"model":0,"fragments":[)"
            R"({"selected":false,"name":"BassIntro","variation":"Original","fill":true},)"
            R"({"selected":false,"name":"Effect1","variation":"Original","fill":false}]})");
  EXPECT_EQ(tech->mSections["Chorus1a"].dump(),
            R"({"selected":false,"label":"Chorus 1a","type":40,"model":0,"fragments":[)"
            R"({"selected":false,"name":"MelodyB1","variation":"Original","fill":true},)"
            R"({"selected":false,"name":"Effect1","variation":"Original","fill":false},)"
            R"({"selected":false,"name":"Bass2","variation":"Original","fill":true},)"
            R"({"selected":false,"name":"Percussion1","variation":"Original","fill":true}]})");
  EXPECT_EQ(tech->mSections["Chorus2"]["label"], "Chorus 2");
  // Only the label reads Breakdown. The key must stay Bridge, because option group 5 is taken over
  // from House unchanged and names the section by its key.
  EXPECT_EQ(tech->mSections["Bridge"]["label"], "Breakdown");
  EXPECT_EQ(tech->mSections["Bridge"]["fragments"], house->mSections["Bridge"]["fragments"]);
  // Effect gets an arrangement line of its own between MelodyB and Pad, which makes six lines. The
  // two X entries are stored separately, as repeats are in the Pad line.
  EXPECT_EQ(tech->mStructure["tracks"],
            VxJson::parse(R"([["MelodyA"], ["MelodyB"], ["Effect", "X", "X"], ["Pad", "Pad", "X"], ["Bass"],
                              ["Percussion"]])"));
  const VxJson& parts = tech->mStructure["parts"];
  // Groups 2 and 4 are the ones that name the split chorus. The first two options of group 2 hold
  // the same four sections and differ in their order alone.
  EXPECT_EQ(parts["2"][0]["sections"], VxJson::parse(R"([["Verse1"], ["Chorus1a"], ["Verse2"], ["Chorus1b"]])"));
  EXPECT_EQ(parts["2"][1]["sections"], VxJson::parse(R"([["Verse1"], ["Verse2"], ["Chorus1a"], ["Chorus1b"]])"));
  EXPECT_EQ(parts["4"][2]["sections"], VxJson::parse(R"([["Verse1"], ["Verse2"], ["Chorus1a"]])"));
  for (const char* group : {"1", "3", "5", "6"}) EXPECT_EQ(parts[group], house->mStructure["parts"][group]) << group;
}

TEST(VxGenreBook01, SynthwaveRecords) {
  auto synth = Built<VxSynthwaveStyle>();
  auto house = Built<VxGenreBook01>();
  EXPECT_EQ(synth->mSettings["genre"], 63);
  // Nineteen tempos in rising order, with repeats kept; House's list starts above the last of
  // them.
  EXPECT_EQ(synth->mSettings["bpm"],
            VxJson::parse("[80, 85, 90, 90, 95, 95, 95, 98, 100, 100, 105, 105, 110, 110, 112, 115, 118, 120, 125]"));
  // A path may name a single instrument, such as Saw Wave 11, instead of ending in a wildcard.
  EXPECT_EQ(synth->mRoles["Lead"]["filters"]["path"], VxJson::parse(R"([
      "Synth\\Bass & Lead\\*", "Synth\\Ethereal\\Fantasia\\*", "Synth\\Poly Synth\\*", "Synth\\Synth Lead\\*",
      "Synth\\Wave\\Saw\\Saw Wave 11", "Synth\\Wave\\Sine\\*", "Synth\\Wave\\Square\\Square Wave 5",
      "Synth\\Wave\\Triangle\\*", "Wind\\Flute\\Flute 10"])"));
  const VxJson& pad = synth->mRoles["Pad"]["filters"]["path"];
  EXPECT_EQ(pad.size(), 14u);
  EXPECT_EQ(pad[4], "Synth\\Ethereal\\+");
  EXPECT_EQ(pad[12], "Synth\\Synth Vox\\*");
  EXPECT_EQ(pad[13], "Wind\\Whistle\\*");
  // The genre lists hold 63 and 62 and leave out House's 36. Melody also gains a note_density
  // filter, and both bass models gain note_avg_len. The text pins the filter order as well: in
  // Melody, note_avg_len comes before note_density.
  EXPECT_EQ(synth->mPhraseModels.dump(),
            R"({"Melody":{"filters":{"measures":[4,8,16],"genre":[63,62],"note_span":[3,127],"note_avg_len":[10,30],)"
            R"("note_density":[5,40]}},)"
            R"("Pad":{"filters":{"measures":[8],"genre":[63,62],"note_density":[5,11]}},)"
            R"("Bass":{"filters":{"measures":[8],"genre":[63,62],"instrument":[3],"note_avg_len":[5,20]}},)"
            R"("BassIntro":{"filters":{"measures":[2,4,6,8],"genre":[63,62],"instrument":[3],"note_avg_len":[5,20]}},)"
            R"("Percussion":{"filters":{"measures":[2,4,8],"genre":[63,62],"instrument":[9],)"
            R"("note_includes":[36,36]}}})");
  // Unlike House's Pad1, this slot has a key range, [36,95].
  EXPECT_EQ(synth->mTracks["Pad"].dump(),
            R"({"selected":false,"type":1,"label":"Pad","group":0,"volume":75,"modulation":0,"expression":100,)"
            R"("instrument":"Pad","fragments":{"Pad1":{"selected":false,"source":"Pad","label":"Pad 1","variations":[)"
            R"({"name":"Original","selected":false,"number":0},{"name":"RandomOffset","selected":false,"number":0}],)"
            R"("transpose":[36,95]}}})");
  EXPECT_EQ(synth->mTracks["Percussion"]["expression"], 100);
  // With Pad and Percussion checked above, these three complete the five tracks. Percussion is
  // left out because its expression is 100 where House has 110.
  for (const char* track : {"MelodyA", "MelodyB", "Bass"}) {
    EXPECT_EQ(synth->mTracks[track], house->mTracks[track]) << track;
  }
  EXPECT_EQ(synth->mVariationTypes, house->mVariationTypes);
  EXPECT_EQ(synth->mSections, house->mSections);
  EXPECT_EQ(synth->mStructure, house->mStructure);
}

TEST(VxGenreBook01, FactoryGivesTheStylesOfTheirGenres) { ExpectFactoryGives(Styles()); }

// The range reaches past both ends of the ids 1 to 78: -3 to 0 and 79 to 82 must give null as
// well. Genres that have a style, in this group or another, are skipped.
TEST(VxGenreBook01, FactoryGivesNoStyleForOtherGenres) {
  std::set<int> built;
  for (const auto& style : Styles()) built.insert(style.mGenre);
  for (int genre = -3; genre <= 82; ++genre) {
    if (built.count(genre) || VxGenreHasStyle(genre)) continue;
    EXPECT_EQ(VxNewGenreStyle(genre), nullptr) << genre;
  }
  EXPECT_EQ(VxNewGenreStyle(VX_GENRE_ALL), nullptr);
  // A number far beyond the table must also end in null, so the factory may not use the genre as
  // an unchecked index.
  EXPECT_EQ(VxNewGenreStyle(1 << 30), nullptr);

  // One row per genre id 1..78, each with the genre's display name.
  std::set<int> ids;
  for (const auto& row : VxGenreStyleTable()) {
    ids.insert(row.mGenre);
    EXPECT_EQ(row.mShownName, VxGenreName(row.mGenre)) << row.mGenre;
  }
  // Taken together, 78 rows, 78 different ids, a smallest id of 1 and a largest of 78 leave no gap
  // and no repeat. If id 5 stood twice in place of 6, the table would still have 78 rows but the
  // set only 77 ids.
  EXPECT_EQ(VxGenreStyleTable().size(), 78u);
  EXPECT_EQ(ids.size(), 78u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 78);
}

// The test of group 2 reads the same digest file, so a change to that file affects both.
TEST(VxGenreBook01, AgreesWithTheStyleDigest) { ExpectAgreeWithDigest("genre-books-01-03.json", Styles()); }
