// Checks shared by the tests of the genre style modules: a readable row form of every recorded table,
// row counts, the reference check, the build-once and factory checks, and the comparison with the style
// digest (another reader's transcription of the same tables, kept in the shared design folder beside the
// repository). Each style test keeps its own style list, expected counts and records; the checks that
// are the same for every style module live here.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VxRuleKit.h"

namespace vxstyletest {

using Rows = std::vector<std::string>;

// One style class of a module, with the genre the composer's factory gives it for. A module name, where
// given, is compared with the digest entry's "module".
struct StyleCase {
  const char* mClass;
  int mGenre;
  std::function<std::shared_ptr<VxRuleKit>()> mMake;
  const char* mModule = nullptr;
};

template <class TStyle>
StyleCase Case(const char* aClass, int aGenre, const char* aModule = nullptr) {
  return {aClass, aGenre, [] { return std::make_shared<TStyle>(); }, aModule};
}

std::ostream& operator<<(std::ostream& aOut, const StyleCase& aCase);

// A new object of the style, built (the build must succeed).
template <class TStyle>
std::shared_ptr<TStyle> Built() {
  auto style = std::make_shared<TStyle>();
  EXPECT_EQ(style->Build(), VxBuildResult(0, ""));
  return style;
}

std::shared_ptr<VxRuleKit> Built(const StyleCase& aStyle);

// Every recorded table of a rule set, under one name each.
VxJson AllTables(const VxRuleKit& aKit);

// The keys of an ordered table, in their order.
std::vector<std::string> Keys(const VxJson& aTable);

// ---- Row counts ----

// The song-form options: their number, and where the test states them, their number per song part.
// Built from a number (the total) or from a list (per part; the total is their sum).
struct OptionCount {
  OptionCount(std::size_t aTotal) : mTotal(aTotal) {}
  OptionCount(std::initializer_list<std::size_t> aPerPart);
  std::size_t mTotal = 0;
  std::vector<std::size_t> mPerPart;  // empty: not stated
  // Equal totals, and equal lists where both state them.
  bool operator==(const OptionCount& aOther) const;
};

// The rows of every table and the builder calls that recorded them (three per role).
struct Counts {
  std::size_t mRoles, mTypes, mModels, mTracks, mSlots, mSections, mPlacements, mFilled, mLines;
  OptionCount mOptions;
  std::size_t mCalls;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& aOut, const Counts& aCounts);

Counts CountRows(const VxRuleKit& aKit);

// ---- What every style of a module records, beyond what every style records ----

struct StyleRules {
  bool mStandardVelocity = false;          // velocity bounds 210/60
  bool mStandardTypes = false;             // the six standard variation types (StandardVariationTypes)
  bool mGroupedPercussion = false;         // a grouped percussion track (mGroupCounter 1, "Percussion" in group 1)
  std::set<std::string> mVariations{};     // the only variation types the slots offer (empty: any)
  bool mSkipAlternatives = true;           // "X" may stand among the sections of a song-form step
  std::set<std::string> mUnplacedSlots{};  // slots that no section places
  std::set<std::string> mUnlinedTracks{};  // tracks that no arrangement line names
};

// The six variation types that most styles record, derived types with their base, as their dump.
const char* StandardVariationTypes();

// The sixteen song-form options that most styles record, as rows ("option 1: Intro1 | IntroRamp", ...).
const Rows& StandardOptionRows();

// ---- Reference checks ----

// Every reference of the rule set resolves: placements name a slot and one of its variation types, lines
// name tracks (or "X"), song-form steps are not empty and name sections (or "X" where aRules allow it),
// tracks name roles, slots name models. Every role, model and section is used, every track lined and
// every slot placed (but the ones aRules exempt); a slot lists a derived variation type only after its
// base.
void ExpectConsistent(const VxRuleKit& aKit, const StyleRules& aRules = {});

// ---- Build once, factory ----

// A new object has empty tables; Build gives (0, "") and records the style's genre, what aRules say and a
// consistent rule set; a second Build stops at the first role, already declared, and leaves every table
// as the first Build left it; an error recorded before the build is returned unchanged and nothing is
// recorded.
void ExpectBuildsOnlyOnce(const StyleCase& aStyle, const StyleRules& aRules = {});
void ExpectBuildsOnlyOnce(const std::vector<StyleCase>& aStyles, const StyleRules& aRules = {});

// The composer's factory gives a new, unbuilt object of the style's class for its genre, every call.
void ExpectFactoryGives(const StyleCase& aStyle);
void ExpectFactoryGives(const std::vector<StyleCase>& aStyles);

// ---- Rows: one readable text per recorded row, in recording order ----
//
//   genre 30
//   tempos 128 130 130 132 135
//   velocity 210 60
//   role Lead [1]: Strings\Piano\*; Synth\Flute\*
//   type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original
//   model Melody {"measures":[4,8,16],"genre":[30,6],"note_span":[3,127],"note_avg_len":[2,30]}
//   track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass
//     slot Bass/Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60
//   section Verse2 "Verse" 30: MelodyA2 Original fill; Bass1 RandomOffset fill
//   line Pad Pad X
//   option 1: Intro1 | IntroRamp > IntroBuildup1
Rows AllRows(const VxRuleKit& aKit);

// The rows that begin with aPrefix ("model ", "  slot ", "section Intro", "option 2:", ...).
Rows RowsOf(const VxRuleKit& aKit, std::string_view aPrefix);

// The track rows, each followed by the rows of its slots.
Rows TrackRows(const VxRuleKit& aKit);

// The rows of aRows from the first that begins with aFrom up to (not including) the first later one
// that begins with aTo ("" = to the end).
Rows RowsBetween(const Rows& aRows, std::string_view aFrom, std::string_view aTo = "");

// The rows of the built style equal aExpected, row by row (the first few differing rows are reported).
void ExpectRows(const VxRuleKit& aKit, const Rows& aExpected);

// ---- Editing built tables, to state how one style differs from another ----

// The genre setting set to aGenre and the genre filter of every model that has one to aModelGenres.
void SetGenre(VxRuleKit& aKit, int aGenre, const VxJson& aModelGenres);

// aKit's tables (AllTables) with the genre replaced as SetGenre replaces it.
VxJson WithGenre(const VxRuleKit& aKit, int aGenre, const VxJson& aModelGenres);

// aList without the texts of aDropped, the others in their order.
VxJson Without(const VxJson& aList, const std::set<std::string>& aDropped);

// aObject with the entry aKey: aValue inserted right before the entry aBefore.
void InsertBefore(VxJson& aObject, const std::string& aBefore, const std::string& aKey, const VxJson& aValue);

// ---- The style digest ----

// The digest file aFile of tests/VxStyleTestKit/style-digest (an independent transcription of every style's
// tables, kept apart from the style code), its former class and builder names (docs/renames.md) replaced by
// the present ones; null when it is not there.
VxJson ReadDigest(const std::string& aFile);

// The built rule set in the digest's shape, with every key that a digest entry may hold.
VxJson DigestView(const VxRuleKit& aKit);

// Every table that the digest entry of the style transcribes agrees with the built rule set (the genre,
// tempos, velocity bounds, roles with their kinds, phrase models, tracks with their slots and the builder
// calls at least; tracks and slots on the keys the digest writes); a disagreement names the digest key.
void ExpectAgreesWithDigest(const VxJson& aDigest, const StyleCase& aStyle);

// Every style of aStyles agrees with its entry of the digest file aFile, after aAmend (if any) has
// amended the digest; a missing digest file fails the test.
void ExpectAgreeWithDigest(const std::string& aFile, const std::vector<StyleCase>& aStyles,
                           const std::function<void(VxJson&)>& aAmend = {});

}  // namespace vxstyletest
