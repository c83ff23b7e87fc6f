/*
 * Builds music style kits and checks the tables they record: the references between them, a second
 * build, the genre factory, and a digest of expected values stored as JSON. A StyleCase supplies
 * the maker, class name and genre; each check makes its own kit from it, so checks share no built
 * state. From a built kit, AllTables takes a raw snapshot, AllRows writes readable text rows,
 * CountRows totals the rows and DigestView recasts the tables in the digest's shape. Build has to
 * run before the row, digest and reference functions, since they read keys of the recorded tables.
 * The digest passes through a table of former names as it is read, so that its names match the
 * present ones.
 */
#include "VxStyleTestKit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <typeinfo>

#include "VxGenreFactory.h"

namespace vxstyletest {

namespace {

// The items of a list as texts (strings as they are, other values as JSON) joined by aSeparator.
std::string Joined(const VxJson& aList, std::string_view aSeparator) {
  // The separator goes in only once there is text, so empty strings at the head of the list leave
  // no trace: "", "a", "b" joined by "; " gives "a; b".
  std::string text;
  for (const auto& item : aList) {
    if (!text.empty()) text += aSeparator;
    text += item.is_string() ? item.get<std::string>() : item.dump();
  }
  return text;
}

// A song-form option as text: steps joined by " > ", the alternatives of a step by " | ".
std::string OptionText(const VxJson& aOption) {
  std::string text;
  // Sections [["Intro1","IntroRamp"],["IntroBuildup1"]] give "Intro1 | IntroRamp > IntroBuildup1".
  for (const auto& step : aOption["sections"]) text += (text.empty() ? "" : " > ") + Joined(step, " | ");
  return text;
}

// The genre replaced in a settings table and a models table.
void ReplaceGenre(VxJson& aSettings, VxJson& aModels, int aGenre, const VxJson& aModelGenres) {
  aSettings["genre"] = aGenre;
  for (auto& model : aModels) {
    // A model without a genre filter stays without one; adding the key would change which filters
    // the model carries.
    if (model["filters"].contains("genre")) model["filters"]["genre"] = aModelGenres;
  }
}

// A record of aMine reduced to the keys that the digest's record aTheirs holds (a key the digest holds
// and aMine lacks stays, as null, to show in the comparison); lists of records are reduced record by
// record. The digests differ in how much of a track and a slot they transcribe.
VxJson ShapedLike(const VxJson& aMine, const VxJson& aTheirs) {
  if (aMine.is_object() && aTheirs.is_object()) {
    VxJson shaped = VxJson::object();
    for (const auto& [key, value] : aTheirs.items()) {
      // A key missing from aMine becomes null instead of being dropped, so the later comparison
      // fails on it. Keys that aMine alone holds vanish, and the result takes the key order of
      // aTheirs.
      shaped[key] = aMine.contains(key) ? ShapedLike(aMine[key], value) : VxJson();
    }
    return shaped;
  }
  // The first record of aTheirs decides whether this is a list of records. An empty list gives no
  // shape to follow, so aMine then goes back whole.
  if (aMine.is_array() && aTheirs.is_array() && !aTheirs.empty() && aTheirs[0].is_object()) {
    VxJson shaped = VxJson::array();
    // The length of aMine is kept, so a differing number of records still shows in the comparison.
    // With three records against two, the third is shaped like the digest's first.
    for (std::size_t i = 0; i < aMine.size(); ++i) {
      shaped.push_back(ShapedLike(aMine[i], i < aTheirs.size() ? aTheirs[i] : aTheirs[0]));
    }
    return shaped;
  }
  // Plain values, lists of plain values and pairs of unlike kinds are left whole for the
  // comparison to judge.
  return aMine;
}

// The keys of a digest entry that describe the entry itself rather than its tables.
bool IsDigestMetadata(const std::string& aKey) {
  // These keys have no counterpart in DigestView, so the comparison loop must pass over them
  // before it looks a key up there.
  return aKey == "module" || aKey == "genre_const" || aKey == "display" || aKey == "part" || aKey == "layout_part";
}

}  // namespace

// GoogleTest prints a case through this operator, so a failure shows the class name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& aOut, const StyleCase& aCase) { return aOut << aCase.mClass; }

// The expectation does not stop the test: after a failed build the caller still receives the kit,
// with whatever the build had recorded.
std::shared_ptr<VxRuleKit> Built(const StyleCase& aStyle) {
  auto style = aStyle.mMake();
  EXPECT_EQ(style->Build(), VxBuildResult(0, "")) << aStyle.mClass;
  return style;
}

// The tables are copied into one value, so a snapshot taken before a call can be compared
// afterwards with a single ==. The kit's error state is not part of it.
VxJson AllTables(const VxRuleKit& aKit) {
  return VxJson{{"settings", aKit.mSettings},   {"roles", aKit.mRoles},     {"types", aKit.mVariationTypes},
                {"models", aKit.mPhraseModels}, {"tracks", aKit.mTracks},   {"sections", aKit.mSections},
                {"structure", aKit.mStructure}, {"options", aKit.mOptions}, {"group", aKit.mGroupCounter}};
}

// The names come in the table's own order, so comparing the result with a list also checks the
// order of insertion.
std::vector<std::string> Keys(const VxJson& aTable) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : aTable.items()) keys.push_back(key);
  return keys;
}

// ---- Row counts ----

OptionCount::OptionCount(std::initializer_list<std::size_t> aPerPart)
    : mTotal(std::accumulate(aPerPart.begin(), aPerPart.end(), std::size_t{0})), mPerPart(aPerPart) {}

// The parts are compared when both sides have them; otherwise the totals decide. Parts {1, 3} and
// {2, 2} each equal a bare total of 4 but not each other, so this equality is not transitive.
bool OptionCount::operator==(const OptionCount& aOther) const {
  return mTotal == aOther.mTotal && (mPerPart.empty() || aOther.mPerPart.empty() || mPerPart == aOther.mPerPart);
}

std::ostream& operator<<(std::ostream& aOut, const Counts& aCounts) {
  aOut << "roles " << aCounts.mRoles << ", types " << aCounts.mTypes << ", models " << aCounts.mModels << ", tracks "
       << aCounts.mTracks << ", slots " << aCounts.mSlots << ", sections " << aCounts.mSections << ", placements "
       << aCounts.mPlacements << " (" << aCounts.mFilled << " filled), lines " << aCounts.mLines << ", options "
       << aCounts.mOptions.mTotal << " [";
  for (std::size_t n : aCounts.mOptions.mPerPart) aOut << " " << n;
  return aOut << " ], calls " << aCounts.mCalls;
}

Counts CountRows(const VxRuleKit& aKit) {
  Counts c{0, 0, 0, 0, 0, 0, 0, 0, 0, OptionCount(0), 0};
  c.mRoles = aKit.mRoles.size();
  c.mTypes = aKit.mVariationTypes.size();
  c.mModels = aKit.mPhraseModels.size();
  c.mTracks = aKit.mTracks.size();
  // A slot belongs to its track, so the slots are summed over the tracks: tracks with 2, 1 and 3
  // slots give 6.
  for (const auto& track : aKit.mTracks) c.mSlots += track["fragments"].size();
  c.mSections = aKit.mSections.size();
  for (const auto& section : aKit.mSections) {
    c.mPlacements += section["fragments"].size();
    // A filled placement is counted in mPlacements as well, so mFilled is a part of that number
    // and not an addition to it.
    for (const auto& placement : section["fragments"]) c.mFilled += placement["fill"].get<bool>() ? 1 : 0;
  }
  // The kit is const, so indexing cannot create a missing key; the test lets a kit with no lines
  // or options count as zero.
  if (aKit.mStructure.contains("tracks")) c.mLines = aKit.mStructure["tracks"].size();
  if (aKit.mStructure.contains("parts")) {
    for (const auto& part : aKit.mStructure["parts"]) {
      c.mOptions.mPerPart.push_back(part.size());
      c.mOptions.mTotal += part.size();
    }
  }
  // The number of calls is derived from the rows, not counted while building, and mFilled stays
  // out because its placements are already in. With 2 roles, 6 types, 4 models, 3 tracks, 5 slots,
  // 4 sections, 10 placements, 3 lines and 16 options it is 3 + 6 + 6 + 4 + 3 + 5 + 4 + 10 + 3 +
  // 16 = 60.
  c.mCalls = 3 + 3 * c.mRoles + c.mTypes + c.mModels + c.mTracks + c.mSlots + c.mSections + c.mPlacements + c.mLines +
             c.mOptions.mTotal;
  return c;
}

// ---- Standard tables ----

const char* StandardVariationTypes() {
  // This is compared with the text of dump(), so the order of the entries, the order of keys
  // within them and the absence of spaces all count.
  return R"({"Original":{"type":0,"params":{},"source":""},)"
         R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
         R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
         R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
         R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
         R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})";
}

// The rows are spelled exactly as AllRows writes them, so RowsOf with the prefix "option " can be
// compared with this list directly. Changing the row format there means changing these texts too.
const Rows& StandardOptionRows() {
  static const Rows options = {
      "option 1: Intro1 | IntroRamp",
      "option 1: Intro1 | IntroRamp > IntroBuildup1",
      "option 1: IntroBuildup1",
      "option 2: Verse1 > Chorus1 > Verse2 > Chorus1",
      "option 2: Verse1 > Verse2 > Chorus1",
      "option 3: Bridge",
      "option 3: Verse1 > Bridge",
      "option 3: Verse2 > Bridge",
      "option 4: Verse1 > Chorus2",
      "option 4: Verse1 > Chorus2 > Chorus2",
      "option 4: Verse1 > Verse2 > Chorus1",
      "option 5: Bridge > Verse1 > Verse2 > Chorus2",
      "option 5: Verse1 > Verse2 > Chorus2",
      "option 6: Outro1 > Outro2",
      "option 6: Outro1",
      "option 6: Outro2",
  };
  return options;
}

// ---- Reference checks ----

void ExpectConsistent(const VxRuleKit& aKit, const StyleRules& aRules) {
  // These sets gather what the tables refer to. Sections, lines and options are walked first
  // because the track loop needs complete sets of placed slots and lined tracks; the track loop in
  // turn fills the used roles and models for the last checks.
  std::set<std::string> usedRoles, usedModels, placedSlots, linedTracks, optionSections;
  for (const auto& [name, section] : aKit.mSections.items()) {
    for (const auto& placement : section["fragments"]) {
      EXPECT_TRUE(aKit.SlotListsType(placement["name"], placement["variation"])) << name;
      placedSlots.insert(placement["name"].get<std::string>());
    }
  }
  for (const auto& line : aKit.mStructure["tracks"]) {
    for (const auto& track : line) {
      const std::string name = track.get<std::string>();
      // A line may hold "X" in place of a track under any rules, while a song-form step may do so
      // only when the rules allow it.
      EXPECT_TRUE(name == "X" || aKit.mTracks.contains(name)) << name;
      linedTracks.insert(name);
    }
  }
  for (const auto& options : aKit.mStructure["parts"]) {
    for (const auto& option : options) {
      for (const auto& step : option["sections"]) {
        // A step without alternatives would leave the loop below nothing to check and would pass
        // unnoticed.
        EXPECT_FALSE(step.empty());
        for (const auto& section : step) {
          const std::string name = section.get<std::string>();
          EXPECT_TRUE((aRules.mSkipAlternatives && name == "X") || aKit.mSections.contains(name)) << name;
          optionSections.insert(name);
        }
      }
    }
  }
  for (const auto& [name, track] : aKit.mTracks.items()) {
    EXPECT_TRUE(aKit.mRoles.contains(track["instrument"].get<std::string>())) << name;
    usedRoles.insert(track["instrument"].get<std::string>());
    // Two truths are compared, so the exception list is checked both ways: a track outside every
    // line must be listed as unlined, and a listed track that does stand in a line fails as well.
    EXPECT_EQ(linedTracks.count(name) == 0, aRules.mUnlinedTracks.count(name) == 1) << name;
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      EXPECT_TRUE(aKit.mPhraseModels.contains(slot["source"].get<std::string>())) << slotName;
      // The same two-way rule holds for slots: one that no section places must be listed, and a
      // listed one must really be unplaced.
      EXPECT_EQ(placedSlots.count(slotName) == 0, aRules.mUnplacedSlots.count(slotName) == 1) << slotName;
      usedModels.insert(slot["source"].get<std::string>());
      // The set starts afresh for each slot, because a variation has to find its base within its
      // own slot.
      std::set<std::string> listed;
      for (const auto& entry : slot["variations"]) {
        const std::string base = aKit.GetBaseType(entry["name"]);
        // The order matters: a variation's base must already have been listed. With Original as
        // the base of OctaveChange, the list Original, OctaveChange passes and the reverse fails.
        EXPECT_TRUE(base.empty() || listed.count(base)) << slotName << " " << entry["name"];
        listed.insert(entry["name"].get<std::string>());
      }
    }
  }
  // The checks above prove that references lead to existing entries; these three prove the
  // opposite direction, that no role, model or section is left without a use.
  for (const auto& [name, role] : aKit.mRoles.items()) EXPECT_TRUE(usedRoles.count(name)) << name;
  for (const auto& [name, model] : aKit.mPhraseModels.items()) EXPECT_TRUE(usedModels.count(name)) << name;
  for (const auto& [name, section] : aKit.mSections.items()) EXPECT_TRUE(optionSections.count(name)) << name;
}

// ---- Build once, factory ----

void ExpectBuildsOnlyOnce(const StyleCase& aStyle, const StyleRules& aRules) {
  SCOPED_TRACE(aStyle.mClass);
  auto kit = aStyle.mMake();
  // Making a style must record nothing: before Build its tables equal those of a plain rule kit.
  EXPECT_EQ(AllTables(*kit), AllTables(VxRuleKit()));
  EXPECT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(kit->mSettings["genre"], aStyle.mGenre);
  if (aRules.mStandardVelocity) {
    // Comparing the dumped text, not the values, also fixes the order in which the two bounds were
    // set.
    EXPECT_EQ(kit->mOptions.dump(), R"({"VelocityNormalizationMax":210,"VelocityNormalizationMin":60})");
  }
  if (aRules.mStandardTypes) {
    EXPECT_EQ(kit->mVariationTypes.dump(), StandardVariationTypes());
  }
  if (aRules.mGroupedPercussion) {
    EXPECT_EQ(kit->mGroupCounter, 1);
    EXPECT_EQ(kit->mTracks["Percussion"]["group"], 1);
  }
  // An empty set of allowed variations means no restriction, not that none is allowed.
  if (!aRules.mVariations.empty()) {
    for (const auto& track : kit->mTracks) {
      for (const auto& slot : track["fragments"]) {
        for (const auto& entry : slot["variations"]) {
          EXPECT_TRUE(aRules.mVariations.count(entry["name"].get<std::string>())) << entry["name"];
        }
      }
    }
  }
  ExpectConsistent(*kit, aRules);
  // The snapshot must be taken before the second Build, which is expected to refuse the duplicate
  // "Lead" and leave the tables as they were.
  const VxJson first = AllTables(*kit);
  EXPECT_EQ(kit->Build(), VxBuildResult(55136280, "Lead: ID already exists"));
  EXPECT_EQ(AllTables(*kit), first);

  // A fresh kit is needed here, as the first is already filled. An error recorded before Build has
  // to come back from it unchanged, with nothing written to the tables.
  auto failed = aStyle.mMake();
  failed->BuildError(12345678, "Earlier: failure");
  EXPECT_EQ(failed->Build(), VxBuildResult(12345678, "Earlier: failure"));
  EXPECT_EQ(AllTables(*failed), AllTables(VxRuleKit()));
}

// The same rules apply to each style in the list, so styles with different exceptions need
// separate calls.
void ExpectBuildsOnlyOnce(const std::vector<StyleCase>& aStyles, const StyleRules& aRules) {
  for (const auto& style : aStyles) ExpectBuildsOnlyOnce(style, aRules);
}

void ExpectFactoryGives(const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  auto first = VxNewGenreStyle(aStyle.mGenre);
  auto second = VxNewGenreStyle(aStyle.mGenre);
  // The assertion leaves this function at once, which keeps the lines below from dereferencing a
  // null pointer.
  ASSERT_TRUE(first && second) << "no style registered for genre " << aStyle.mGenre;
  // Each request must give a new object: a shared one would already be filled for the second user,
  // whose Build would then meet duplicate ids.
  EXPECT_NE(first, second);
  const std::shared_ptr<VxRuleKit> made = aStyle.mMake();
  const VxRuleKit& firstKit = *first;
  const VxRuleKit& madeKit = *made;
  // For a polymorphic class, typeid on a reference gives the type of the object itself, so this
  // compares the concrete style classes and not the common base.
  EXPECT_EQ(typeid(firstKit), typeid(madeKit));
  EXPECT_EQ(AllTables(*first), AllTables(VxRuleKit()));
  EXPECT_EQ(AllTables(*second), AllTables(VxRuleKit()));
  EXPECT_EQ(first->mErrorCode, 0);
  EXPECT_EQ(first->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(first->mSettings["genre"], aStyle.mGenre);
}

void ExpectFactoryGives(const std::vector<StyleCase>& aStyles) {
  // An assertion that fails for one style ends that call alone, and the loop goes on with the next
  // style.
  for (const auto& style : aStyles) ExpectFactoryGives(style);
}

// ---- Rows ----

Rows AllRows(const VxRuleKit& aKit) {
  // The row order is fixed: genre, tempos, velocity, roles, types, models, tracks each followed by
  // their slots, sections, lines, options. ExpectRows compares by position, so moving a block here
  // breaks the recorded lists.
  Rows rows;
  rows.push_back("genre " + aKit.mSettings["genre"].dump());
  // Numbers go through dump(), so the list [90, 100] becomes "tempos 90 100".
  rows.push_back("tempos " + Joined(aKit.mSettings["bpm"], " "));
  rows.push_back("velocity " + aKit.mOptions["VelocityNormalizationMax"].dump() + " " +
                 aKit.mOptions["VelocityNormalizationMin"].dump());
  for (const auto& [name, role] : aKit.mRoles.items()) {
    rows.push_back("role " + name + " " + role["filters"]["type"].dump() + ": " +
                   Joined(role["filters"]["path"], "; "));
  }
  for (const auto& [name, type] : aKit.mVariationTypes.items()) {
    // An empty source marks a type that derives from no other, and its row then ends without the
    // "from" part.
    const std::string base = type["source"];
    rows.push_back("type " + name + " " + type["type"].dump() + " " + type["params"].dump() +
                   (base.empty() ? "" : " from " + base));
  }
  for (const auto& [name, model] : aKit.mPhraseModels.items())
    rows.push_back("model " + name + " " + model["filters"].dump());
  for (const auto& [name, track] : aKit.mTracks.items()) {
    rows.push_back("track " + name + " \"" + track["label"].get<std::string>() + "\" kind " + track["type"].dump() +
                   " group " + track["group"].dump() + " volume " + track["volume"].dump() + "/" +
                   track["modulation"].dump() + "/" + track["expression"].dump() + " role " +
                   track["instrument"].get<std::string>());
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      VxJson variations = VxJson::array();
      for (const auto& entry : slot["variations"]) variations.push_back(entry["name"]);
      // A slot row starts with two spaces, which sets it under its track and keeps it out of a
      // search for "track ". An example is: slot Lead/A "First" from M [Original, OctaveChange].
      std::string row = "  slot " + name + "/" + slotName + " \"" + slot["label"].get<std::string>() + "\" from " +
                        slot["source"].get<std::string>() + " [" + Joined(variations, ", ") + "]";
      // A slot without a transpose range gets no "keys" part; the range [-3, 3] is written as
      // "keys -3..3".
      if (!slot["transpose"].empty()) row += " keys " + Joined(slot["transpose"], "..");
      rows.push_back(row);
    }
  }
  for (const auto& [name, section] : aKit.mSections.items()) {
    std::string row =
        "section " + name + " \"" + section["label"].get<std::string>() + "\" " + section["type"].dump() + ":";
    // The first placement follows the colon after a space and the later ones after a semicolon, as
    // in "section Verse1 "Verse" 2: A Original; B Original fill".
    std::string separator = " ";
    for (const auto& placement : section["fragments"]) {
      row += separator + placement["name"].get<std::string>() + " " + placement["variation"].get<std::string>() +
             (placement["fill"].get<bool>() ? " fill" : "");
      separator = "; ";
    }
    rows.push_back(row);
  }
  for (const auto& line : aKit.mStructure["tracks"]) rows.push_back("line " + Joined(line, " "));
  for (const auto& [group, options] : aKit.mStructure["parts"].items()) {
    for (const auto& option : options) rows.push_back("option " + group + ": " + OptionText(option));
  }
  return rows;
}

Rows RowsOf(const VxRuleKit& aKit, std::string_view aPrefix) {
  Rows rows;
  for (const auto& row : AllRows(aKit)) {
    // The prefix should end in its delimiter: "track Lead" would also match a track named Lead2,
    // while "track Lead " does not.
    if (row.starts_with(aPrefix)) rows.push_back(row);
  }
  return rows;
}

Rows TrackRows(const VxRuleKit& aKit) {
  Rows rows;
  // One pass over the rows keeps each slot beneath its track; joining two RowsOf results would
  // separate them.
  for (const auto& row : AllRows(aKit)) {
    if (row.starts_with("track ") || row.starts_with("  slot ")) rows.push_back(row);
  }
  return rows;
}

Rows RowsBetween(const Rows& aRows, std::string_view aFrom, std::string_view aTo) {
  Rows rows;
  bool inside = false;
  for (const auto& row : aRows) {
    // The row that opens the range is not tested against aTo, so both texts may be alike: "track "
    // for both gives the first track with its slots. The opening row is included and the closing
    // one is not. An empty aTo runs to the end, and without an opening row the result is empty.
    if (!inside && row.starts_with(aFrom))
      inside = true;
    else if (inside && !aTo.empty() && row.starts_with(aTo))
      break;
    if (inside) rows.push_back(row);
  }
  return rows;
}

void ExpectRows(const VxRuleKit& aKit, const Rows& aExpected) {
  const Rows actual = AllRows(aKit);
  EXPECT_EQ(actual.size(), aExpected.size());
  // One missing row shifts the rest and makes nearly every later row differ, so reporting stops
  // after five differences.
  int reported = 0;
  for (std::size_t i = 0; i < std::max(actual.size(), aExpected.size()) && reported < 5; ++i) {
    const std::string got = i < actual.size() ? actual[i] : "<none>";
    const std::string want = i < aExpected.size() ? aExpected[i] : "<none>";
    if (got != want) {
      ADD_FAILURE() << "row " << i + 1 << "\n  recorded: " << got << "\n  expected: " << want;
      ++reported;
    }
  }
}

// ---- Editing built tables ----

void SetGenre(VxRuleKit& aKit, int aGenre, const VxJson& aModelGenres) {
  // This changes the kit itself, whereas WithGenre leaves it alone and returns altered copies.
  ReplaceGenre(aKit.mSettings, aKit.mPhraseModels, aGenre, aModelGenres);
}

VxJson WithGenre(const VxRuleKit& aKit, int aGenre, const VxJson& aModelGenres) {
  // The copy keeps the layout of AllTables, so the result can be compared with AllTables of
  // another kit.
  VxJson tables = AllTables(aKit);
  ReplaceGenre(tables["settings"], tables["models"], aGenre, aModelGenres);
  return tables;
}

VxJson Without(const VxJson& aList, const std::set<std::string>& aDropped) {
  VxJson kept = VxJson::array();
  for (const auto& item : aList) {
    // Items must be strings, since get throws on other kinds. Each occurrence of a dropped name
    // goes, and the others keep their order.
    if (!aDropped.count(item.get<std::string>())) kept.push_back(item);
  }
  return kept;
}

void InsertBefore(VxJson& aObject, const std::string& aBefore, const std::string& aKey, const VxJson& aValue) {
  // If aBefore is missing, the assertion returns to the caller with aObject unchanged, and the
  // caller carries on.
  ASSERT_TRUE(aObject.contains(aBefore)) << aBefore;
  // A new key would be appended at the end, so the object is rebuilt to place it in the middle.
  // aKey should be new: if it already stands after aBefore, its old value overwrites aValue as the
  // loop reaches it.
  VxJson out = VxJson::object();
  for (const auto& [key, value] : aObject.items()) {
    if (key == aBefore) out[aKey] = aValue;
    out[key] = value;
  }
  aObject = out;
}

// ---- The style digest ----

namespace {

// Former names of docs/renames.md that stand for one new name each: the digest was written before the
// style classes and the rule kit's builders got their present names, and keeps the former ones.
const std::map<std::string, std::string>& FormerNames() {
  // The file is read once, on the first call, and the map is kept for the rest of the run. If the
  // file cannot be opened the map is empty and names pass through unchanged.
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> pairs;
    std::set<std::string> ambiguous;
    std::ifstream in(std::filesystem::path(VX_SOURCE_DIR) / "docs" / "renames.md");
    std::string line;
    while (std::getline(in, line)) {
      // table rows: "| former | new | kind |"
      if (line.rfind("| ", 0) != 0) continue;
      std::vector<std::string> cells;
      // Starting at 1 skips the leading bar. The row "| A | B | class |" then yields the cells
      // "A", "B" and "class", each closed by the bar after it.
      std::size_t start = 1;
      for (std::size_t bar = line.find('|', start); bar != std::string::npos; bar = line.find('|', start)) {
        std::string cell = line.substr(start, bar - start);
        // A blank cell is handled too: no non-space is found, so the whole text is erased, and the
        // next line then erases from position 0 of an empty string.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
        start = bar + 1;
      }
      if (cells.size() < 2 || cells[0] == "former" || cells[0].rfind("---", 0) == 0) continue;
      const auto [it, added] = pairs.emplace(cells[0], cells[1]);
      // A row that repeats the same pair is harmless; only a different new name makes the former
      // one ambiguous.
      if (!added && it->second != cells[1]) ambiguous.insert(cells[0]);
    }
    // Ambiguous names are removed after the whole file is read. Removing one at once would let a
    // later row add it again.
    for (const auto& name : ambiguous) pairs.erase(name);
    return pairs;
  }();
  return names;
}

// Keys and texts of the digest that are former names take their new names.
void TranslateFormerNames(VxJson& aValue) {
  const auto& names = FormerNames();
  if (aValue.is_string()) {
    // The whole string must equal a former name; a name inside a longer text is not replaced.
    const auto found = names.find(aValue.get<std::string>());
    if (found != names.end()) aValue = found->second;
  } else if (aValue.is_array()) {
    for (auto& item : aValue) TranslateFormerNames(item);
  } else if (aValue.is_object()) {
    // A key cannot be renamed in place, so the object is rebuilt in its order. Should two keys
    // come to the same name, the later value replaces the earlier.
    VxJson out = VxJson::object();
    for (auto& [key, item] : aValue.items()) {
      const auto found = names.find(key);
      TranslateFormerNames(item);
      out[found != names.end() ? found->second : key] = item;
    }
    aValue = out;
  }
}

}  // namespace

VxJson ReadDigest(const std::string& aFile) {
  const std::filesystem::path path =
      std::filesystem::path(VX_SOURCE_DIR) / "tests" / "VxStyleTestKit" / "style-digest" / aFile;
  std::ifstream in(path);
  // A file that cannot be opened gives JSON null, which ExpectAgreeWithDigest tests for; malformed
  // content makes parse throw instead.
  if (!in) return nullptr;
  VxJson digest = VxJson::parse(in);
  TranslateFormerNames(digest);
  return digest;
}

VxJson DigestView(const VxRuleKit& aKit) {
  VxJson view = VxJson::object();
  view["genre_id"] = aKit.mSettings["genre"];
  view["tempos"] = aKit.mSettings["bpm"];
  view["velocity_bounds"] =
      VxJson::array({aKit.mOptions["VelocityNormalizationMax"], aKit.mOptions["VelocityNormalizationMin"]});
  VxJson roles = VxJson::object(), kinds = VxJson::object();
  for (const auto& [role, record] : aKit.mRoles.items()) {
    roles[role] = record["filters"]["path"];
    kinds[role] = record["filters"]["type"];
  }
  view["roles"] = roles;
  view["role_kinds"] = kinds;
  VxJson types = VxJson::object();
  for (const auto& [name, type] : aKit.mVariationTypes.items()) {
    const std::string base = type["source"];
    // A type's source is written as a tagged list: DoubleVoice gives ["VARIATION", "Original"],
    // and a type with an empty source gives ["ORIGINAL"].
    types[name] = {{"kind", type["type"]},
                   {"params", type["params"]},
                   {"source", base.empty() ? VxJson::array({"ORIGINAL"}) : VxJson::array({"VARIATION", base})},
                   {"base", base}};
  }
  view["variation_types"] = types;
  VxJson models = VxJson::object();
  for (const auto& [name, record] : aKit.mPhraseModels.items()) models[name] = record["filters"];
  view["phrase_models"] = models;
  std::set<std::string> groupedTracks;
  VxJson tracks = VxJson::array();
  for (const auto& [name, record] : aKit.mTracks.items()) {
    // Group 0 means ungrouped. The names are gathered here because the arrangement lines further
    // down need them to tell which builder made a line.
    if (record["group"] != 0) groupedTracks.insert(name);
    VxJson slots = VxJson::array();
    for (const auto& [slotName, slot] : record["fragments"].items()) {
      VxJson names = VxJson::array();
      for (const auto& entry : slot["variations"]) names.push_back(entry["name"]);
      slots.push_back({{"name", slotName},
                       {"model", slot["source"]},
                       {"label", slot["label"]},
                       {"variations", names},
                       {"transpose", slot["transpose"]}});
    }
    tracks.push_back({{"name", name},
                      {"kind", record["type"]},
                      {"role", record["instrument"]},
                      {"label", record["label"]},
                      {"group", record["group"]},
                      {"volume", record["volume"]},
                      {"modulation", record["modulation"]},
                      {"expression", record["expression"]},
                      {"builder", record["group"] != 0 ? "AddGroupedTrack" : "AddTrack"},
                      {"slots", slots}});
  }
  view["tracks"] = tracks;
  VxJson sections = VxJson::array();
  for (const auto& [name, record] : aKit.mSections.items()) {
    VxJson placements = VxJson::array();
    for (const auto& placement : record["fragments"]) {
      placements.push_back(
          {{"slot", placement["name"]}, {"variation", placement["variation"]}, {"fill", placement["fill"]}});
    }
    sections.push_back(
        {{"name", name}, {"label", record["label"]}, {"kind", record["type"]}, {"placements", placements}});
  }
  view["sections"] = sections;
  // Nothing in a recorded line marks it as grouped: a line of a grouped track alone came from
  // AddGroupedArrangementLine.
  VxJson lines = VxJson::array();
  for (const auto& line : aKit.mStructure["tracks"]) {
    // A line with two or more alternatives counts as an ordinary one even when a grouped track is
    // among them.
    const bool split = line.size() == 1 && groupedTracks.count(line[0].get<std::string>());
    lines.push_back({{"builder", split ? "AddGroupedArrangementLine" : "AddArrangementLine"},
                     {"tracks", Joined(line, " | ")},
                     {"alternatives", line}});
  }
  view["arrangement_lines"] = lines;
  VxJson options = VxJson::array();
  for (const auto& [group, list] : aKit.mStructure["parts"].items()) {
    for (const auto& option : list) {
      // The table's keys are texts while the digest holds numbers, so "2" becomes 2; a key that
      // does not begin with a number would make stoi throw.
      options.push_back({{"group", std::stoi(group)}, {"sequence", OptionText(option)}, {"steps", option["sections"]}});
    }
  }
  view["song_form_options"] = options;
  view["builder_calls"] = CountRows(aKit).mCalls;
  return view;
}

void ExpectAgreesWithDigest(const VxJson& aDigest, const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  // The entry is looked up in a const object, so its presence has to be settled before the next
  // line indexes it.
  ASSERT_TRUE(aDigest.contains(aStyle.mClass));
  const VxJson& entry = aDigest[aStyle.mClass];
  // A case may leave its module null, and the digest's module is then not compared.
  if (aStyle.mModule) {
    EXPECT_EQ(entry.value("module", ""), aStyle.mModule);
  }
  // The comparison loop walks the keys the entry has, so a table missing from the digest would
  // pass unseen. This list names the ones that must be there.
  for (const char* key :
       {"genre_id", "tempos", "velocity_bounds", "roles", "role_kinds", "phrase_models", "tracks", "builder_calls"}) {
    EXPECT_TRUE(entry.contains(key)) << "the digest entry has no " << key;
  }
  EXPECT_EQ(entry.value("genre_id", VxJson()), aStyle.mGenre);
  auto kit = aStyle.mMake();
  ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
  const VxJson view = DigestView(*kit);
  for (const auto& [key, theirs] : entry.items()) {
    if (IsDigestMetadata(key)) continue;
    // A digest key that the view does not know, such as a misspelt one, ends the comparison of
    // this style instead of being skipped.
    ASSERT_TRUE(view.contains(key)) << "unknown digest key " << key;
    // Tracks and slots are records of the digest's own choice of keys; every other table is compared whole.
    const VxJson mine = key == "tracks" ? ShapedLike(view[key], theirs) : view[key];
    // Lists of equal length are compared item by item, so a failure names the index and prints one
    // record. With unequal lengths the indexes need not correspond, and the whole values are
    // compared.
    if (mine.is_array() && theirs.is_array() && mine.size() == theirs.size()) {
      for (std::size_t i = 0; i < mine.size(); ++i)
        EXPECT_EQ(mine[i], theirs[i]) << "digest key " << key << "[" << i << "]";
    } else {
      EXPECT_EQ(mine, theirs) << "digest key " << key;
    }
  }
}

void ExpectAgreeWithDigest(const std::string& aFile, const std::vector<StyleCase>& aStyles,
                           const std::function<void(VxJson&)>& aAmend) {
  VxJson digest = ReadDigest(aFile);
  ASSERT_FALSE(digest.is_null()) << "no style digest " << aFile << " in tests/VxStyleTestKit/style-digest";
  // The digest is read anew on each call, so an amendment lasts for this list of styles and does
  // not reach other calls. An empty function means no amendment.
  if (aAmend) aAmend(digest);
  for (const auto& style : aStyles) ExpectAgreesWithDigest(digest, style);
}

}  // namespace vxstyletest
