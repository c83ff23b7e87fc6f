// Checks shared by the tests of the style modules VxGenreBook05 to VxGenreBook08: the build-once and
// reference checks, row counts, a line-per-row listing of a whole rule set (to compare a style with its
// tables as text), the factory check and the comparison with the style digest (another reader's
// transcription of the same tables, kept in the shared design folder beside the repository).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "VxGenreFactory.h"
#include "VxRuleKit.h"

namespace vxstylecheck {

struct StyleCase {
  const char* mClass;
  const char* mModule;
  int mGenre;
  std::function<std::shared_ptr<VxRuleKit>()> mMake;
};

template <class TStyle>
StyleCase Case(const char* aClass, const char* aModule, int aGenre) {
  return {aClass, aModule, aGenre, [] { return std::make_shared<TStyle>(); }};
}

inline std::ostream& operator<<(std::ostream& aOut, const StyleCase& aCase) { return aOut << aCase.mClass; }

template <class TStyle>
std::shared_ptr<TStyle> Built() {
  auto style = std::make_shared<TStyle>();
  EXPECT_EQ(style->Build(), VxBuildResult(0, ""));
  return style;
}

inline VxJson AllTables(const VxRuleKit& aKit) {
  return VxJson{{"settings", aKit.mEditSection},  {"roles", aKit.mGenreLoops},       {"types", aKit.mBlankStrip},
                {"models", aKit.mLocalSongs},     {"tracks", aKit.mTrInstruments},   {"sections", aKit.mSongEventsList},
                {"structure", aKit.mSyStructure}, {"options", aKit.mTrickQuestions}, {"group", aKit.mCompelGroup}};
}

inline std::vector<std::string> Keys(const VxJson& aTable) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : aTable.items()) keys.push_back(key);
  return keys;
}

// ---- Row counts ----

// The rows of every table and the builder calls that recorded them (three per role).
struct Counts {
  std::size_t mRoles, mTypes, mModels, mTracks, mSlots, mSections, mPlacements, mFilled, mLines, mOptions, mCalls;
  bool operator==(const Counts&) const = default;
};

inline std::ostream& operator<<(std::ostream& aOut, const Counts& c) {
  return aOut << "roles " << c.mRoles << ", types " << c.mTypes << ", models " << c.mModels << ", tracks "
              << c.mTracks << ", slots " << c.mSlots << ", sections " << c.mSections << ", placements "
              << c.mPlacements << " (" << c.mFilled << " filled), lines " << c.mLines << ", options " << c.mOptions
              << ", calls " << c.mCalls;
}

inline Counts CountRows(const VxRuleKit& aKit) {
  Counts c{};
  c.mRoles = aKit.mGenreLoops.size();
  c.mTypes = aKit.mBlankStrip.size();
  c.mModels = aKit.mLocalSongs.size();
  c.mTracks = aKit.mTrInstruments.size();
  for (const auto& track : aKit.mTrInstruments) c.mSlots += track["fragments"].size();
  c.mSections = aKit.mSongEventsList.size();
  for (const auto& section : aKit.mSongEventsList) {
    c.mPlacements += section["fragments"].size();
    for (const auto& placement : section["fragments"]) c.mFilled += placement["fill"].get<bool>() ? 1 : 0;
  }
  c.mLines = aKit.mSyStructure.value("tracks", VxJson::array()).size();
  for (const auto& options : aKit.mSyStructure.value("parts", VxJson::object())) c.mOptions += options.size();
  c.mCalls = 3 + 3 * c.mRoles + c.mTypes + c.mModels + c.mTracks + c.mSlots + c.mSections + c.mPlacements +
             c.mLines + c.mOptions;
  return c;
}

// ---- Reference checks ----

// Every reference of the rule set resolves; every model, slot, track and section is used; a derived
// variation type is listed only after its base.
inline void ExpectConsistent(const VxRuleKit& aKit) {
  std::set<std::string> usedModels, placedSlots, linedTracks, optionSections;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    for (const auto& placement : section["fragments"]) {
      EXPECT_TRUE(aKit.CheckIfCertificateExists(placement["name"], placement["variation"])) << name;
      placedSlots.insert(placement["name"].get<std::string>());
    }
  }
  for (const auto& line : aKit.mSyStructure["tracks"]) {
    for (const auto& track : line) linedTracks.insert(track.get<std::string>());
  }
  for (const auto& options : aKit.mSyStructure["parts"]) {
    for (const auto& option : options) {
      for (const auto& step : option["sections"]) {
        EXPECT_FALSE(step.empty());
        for (const auto& section : step) optionSections.insert(section.get<std::string>());
      }
    }
  }
  for (const auto& [name, track] : aKit.mTrInstruments.items()) {
    EXPECT_TRUE(aKit.mGenreLoops.contains(track["instrument"].get<std::string>())) << name;
    EXPECT_TRUE(linedTracks.count(name)) << name;
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      EXPECT_TRUE(aKit.mLocalSongs.contains(slot["source"].get<std::string>())) << slotName;
      EXPECT_TRUE(placedSlots.count(slotName)) << slotName;
      usedModels.insert(slot["source"].get<std::string>());
      std::set<std::string> listed;
      for (const auto& entry : slot["variations"]) {
        const std::string base = aKit.ClipSourceMedium(entry["name"]);
        EXPECT_TRUE(base.empty() || listed.count(base)) << slotName << " " << entry["name"];
        listed.insert(entry["name"].get<std::string>());
      }
    }
  }
  for (const auto& [name, model] : aKit.mLocalSongs.items()) EXPECT_TRUE(usedModels.count(name)) << name;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) EXPECT_TRUE(optionSections.count(name)) << name;
  for (const auto& token : linedTracks) EXPECT_TRUE(token == "X" || aKit.mTrInstruments.contains(token)) << token;
  for (const auto& token : optionSections) {
    EXPECT_TRUE(token == "X" || aKit.mSongEventsList.contains(token)) << token;
  }
}

// A new object has empty tables; Build gives (0, "") and records the genre and the velocity bounds
// 210/60 with a consistent rule set; a second Build stops at the first role, already declared, and
// leaves every table as the first Build left it.
inline void ExpectBuildsOnlyOnce(const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  auto kit = aStyle.mMake();
  EXPECT_EQ(AllTables(*kit), AllTables(VxRuleKit()));
  EXPECT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(kit->mEditSection["genre"], aStyle.mGenre);
  EXPECT_EQ(kit->mTrickQuestions.dump(), R"({"VelocityNormalizationMax":210,"VelocityNormalizationMin":60})");
  ExpectConsistent(*kit);
  const VxJson first = AllTables(*kit);
  EXPECT_EQ(kit->Build(), VxBuildResult(55136280, "Lead: ID already exists"));
  EXPECT_EQ(AllTables(*kit), first);
}

// ---- Listing: one text per row, in recording order ----
//
//   genre 69
//   tempos 90 95 100 ...
//   velocity 210 60
//   role Lead [1]                         then one path per line, indented by two blanks
//   type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":4} < Original
//   model Melody {"measures":[4,8,16],...}
//   track MelodyA "Melody A" kind 1 group 0 volume 90/0/100 role Lead
//     slot MelodyA1 "Melody A1" from Melody: Original RandomOffset; keys 36-95
//   section Verse2 "Verse" kind 30         then one placement per line: "  MelodyA2 Original fill"
//   line Backing Backing X
//   option 1: Intro1 | IntroRamp > IntroBuildup1

inline std::string Joined(const VxJson& aList, const char* aSeparator) {
  std::string text;
  for (const auto& item : aList) {
    if (!text.empty()) text += aSeparator;
    text += item.is_string() ? item.get<std::string>() : item.dump();
  }
  return text;
}

inline std::vector<std::string> Listing(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  rows.push_back("genre " + aKit.mEditSection["genre"].dump());
  rows.push_back("tempos " + Joined(aKit.mEditSection["bpm"], " "));
  rows.push_back("velocity " + aKit.mTrickQuestions["VelocityNormalizationMax"].dump() + " " +
                 aKit.mTrickQuestions["VelocityNormalizationMin"].dump());
  for (const auto& [name, role] : aKit.mGenreLoops.items()) {
    rows.push_back("role " + name + " " + role["filters"]["type"].dump());
    for (const auto& path : role["filters"]["path"]) rows.push_back("  " + path.get<std::string>());
  }
  for (const auto& [name, type] : aKit.mBlankStrip.items()) {
    const std::string base = type["source"];
    rows.push_back("type " + name + " " + type["type"].dump() + " " + type["params"].dump() +
                   (base.empty() ? "" : " < " + base));
  }
  for (const auto& [name, model] : aKit.mLocalSongs.items()) rows.push_back("model " + name + " " + model["filters"].dump());
  for (const auto& [name, track] : aKit.mTrInstruments.items()) {
    rows.push_back("track " + name + " \"" + track["label"].get<std::string>() + "\" kind " + track["type"].dump() +
                   " group " + track["group"].dump() + " volume " + track["volume"].dump() + "/" +
                   track["modulation"].dump() + "/" + track["expression"].dump() + " role " +
                   track["instrument"].get<std::string>());
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      std::string row = "  slot " + slotName + " \"" + slot["label"].get<std::string>() + "\" from " +
                        slot["source"].get<std::string>() + ":";
      for (const auto& entry : slot["variations"]) row += " " + entry["name"].get<std::string>();
      if (!slot["transpose"].empty()) row += "; keys " + slot["transpose"][0].dump() + "-" + slot["transpose"][1].dump();
      rows.push_back(row);
    }
  }
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    rows.push_back("section " + name + " \"" + section["label"].get<std::string>() + "\" kind " +
                   section["type"].dump());
    for (const auto& placement : section["fragments"]) {
      rows.push_back("  " + placement["name"].get<std::string>() + " " + placement["variation"].get<std::string>() +
                     (placement["fill"].get<bool>() ? " fill" : ""));
    }
  }
  for (const auto& line : aKit.mSyStructure["tracks"]) rows.push_back("line " + Joined(line, " "));
  for (const auto& [group, options] : aKit.mSyStructure["parts"].items()) {
    for (const auto& option : options) {
      std::string text;
      for (const auto& step : option["sections"]) text += (text.empty() ? "" : " > ") + Joined(step, " | ");
      rows.push_back("option " + group + ": " + text);
    }
  }
  return rows;
}

// The rows of a listing text (blank lines dropped).
inline std::vector<std::string> Rows(std::string_view aText) {
  std::vector<std::string> rows;
  std::istringstream in{std::string(aText)};
  for (std::string row; std::getline(in, row);) {
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// The style's listing equals aExpected row by row (the first few differing rows are reported).
inline void ExpectListing(const VxRuleKit& aKit, std::string_view aExpected) {
  const std::vector<std::string> actual = Listing(aKit);
  const std::vector<std::string> expected = Rows(aExpected);
  EXPECT_EQ(actual.size(), expected.size());
  int reported = 0;
  for (std::size_t i = 0; i < std::max(actual.size(), expected.size()) && reported < 5; ++i) {
    const std::string got = i < actual.size() ? actual[i] : "<none>";
    const std::string want = i < expected.size() ? expected[i] : "<none>";
    if (got != want) {
      ADD_FAILURE() << "row " << i + 1 << "\n  recorded: " << got << "\n  expected: " << want;
      ++reported;
    }
  }
}

// The rows of aListing from the first row that begins with aFrom up to (not including) the first
// later row that begins with aTo ("" = to the end).
inline std::vector<std::string> RowsBetween(const std::vector<std::string>& aListing, std::string_view aFrom,
                                            std::string_view aTo = "") {
  std::vector<std::string> rows;
  bool inside = false;
  for (const auto& row : aListing) {
    if (!inside && row.starts_with(aFrom)) inside = true;
    else if (inside && !aTo.empty() && row.starts_with(aTo)) break;
    if (inside) rows.push_back(row);
  }
  return rows;
}

// ---- Factory ----

// The composer's factory gives a new, unbuilt object of the style's class for its genre, every call.
inline void ExpectFactoryGives(const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  auto first = VxNewGenreStyle(aStyle.mGenre);
  auto second = VxNewGenreStyle(aStyle.mGenre);
  ASSERT_TRUE(first && second) << "no style registered for genre " << aStyle.mGenre;
  EXPECT_NE(first, second);
  EXPECT_EQ(typeid(*first), typeid(*aStyle.mMake()));
  EXPECT_EQ(AllTables(*first), AllTables(VxRuleKit()));
  EXPECT_EQ(first->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(first->mEditSection["genre"], aStyle.mGenre);
}

// ---- Style digest ----

// The digest file aFile of the shared design folder beside the repository (or below
// $TUVORA_SHARED_DIR); a null value when it is not there.
inline VxJson ReadDigest(const std::string& aFile) {
  std::filesystem::path path =
      std::filesystem::path(VX_SOURCE_DIR) / ".." / "shared" / "design" / "style-digest" / aFile;
  if (const char* shared = std::getenv("TUVORA_SHARED_DIR")) {
    path = std::filesystem::path(shared) / "design" / "style-digest" / aFile;
  }
  std::ifstream in(path);
  if (!in) return nullptr;
  return VxJson::parse(in);
}

// The built rule set in the digest's shape, with every key that a digest entry may hold.
inline VxJson DigestView(const VxRuleKit& aKit) {
  VxJson view = VxJson::object();
  view["genre_id"] = aKit.mEditSection["genre"];
  view["tempos"] = aKit.mEditSection["bpm"];
  view["velocity_bounds"] = VxJson::array({aKit.mTrickQuestions["VelocityNormalizationMax"],
                                          aKit.mTrickQuestions["VelocityNormalizationMin"]});
  VxJson roles = VxJson::object(), kinds = VxJson::object();
  for (const auto& [role, record] : aKit.mGenreLoops.items()) {
    roles[role] = record["filters"]["path"];
    kinds[role] = record["filters"]["type"];
  }
  view["roles"] = roles;
  view["role_kinds"] = kinds;
  VxJson types = VxJson::object();
  for (const auto& [name, type] : aKit.mBlankStrip.items()) {
    const std::string base = type["source"];
    types[name] = {{"kind", type["type"]},
                   {"params", type["params"]},
                   {"source", base.empty() ? VxJson::array({"ORIGINAL"}) : VxJson::array({"VARIATION", base})},
                   {"base", base}};
  }
  view["variation_types"] = types;
  VxJson models = VxJson::object();
  for (const auto& [name, record] : aKit.mLocalSongs.items()) models[name] = record["filters"];
  view["phrase_models"] = models;
  std::set<std::string> groupedTracks;
  VxJson tracks = VxJson::array();
  for (const auto& [name, record] : aKit.mTrInstruments.items()) {
    if (record["group"] != 0) groupedTracks.insert(name);
    VxJson slots = VxJson::array();
    for (const auto& [slotName, slot] : record["fragments"].items()) {
      VxJson names = VxJson::array();
      for (const auto& entry : slot["variations"]) names.push_back(entry["name"]);
      slots.push_back({{"name", slotName}, {"model", slot["source"]}, {"label", slot["label"]},
                       {"variations", names}, {"transpose", slot["transpose"]}});
    }
    tracks.push_back({{"name", name}, {"kind", record["type"]}, {"role", record["instrument"]},
                      {"label", record["label"]}, {"group", record["group"]}, {"volume", record["volume"]},
                      {"modulation", record["modulation"]}, {"expression", record["expression"]},
                      {"builder", record["group"] != 0 ? "GroupTrackChannel1" : "AddSingleChannel"},
                      {"slots", slots}});
  }
  view["tracks"] = tracks;
  VxJson sections = VxJson::array();
  for (const auto& [name, record] : aKit.mSongEventsList.items()) {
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
  // SplitSequence3.
  VxJson lines = VxJson::array();
  for (const auto& line : aKit.mSyStructure["tracks"]) {
    const bool split = line.size() == 1 && groupedTracks.count(line[0].get<std::string>());
    lines.push_back({{"builder", split ? "SplitSequence3" : "AddListingFilter1"},
                     {"tracks", Joined(line, " | ")},
                     {"alternatives", line}});
  }
  view["arrangement_lines"] = lines;
  VxJson options = VxJson::array();
  for (const auto& [group, list] : aKit.mSyStructure["parts"].items()) {
    for (const auto& option : list) {
      std::string sequence;
      for (const auto& step : option["sections"]) sequence += (sequence.empty() ? "" : " > ") + Joined(step, " | ");
      options.push_back({{"group", std::stoi(group)}, {"sequence", sequence}, {"steps", option["sections"]}});
    }
  }
  view["song_form_options"] = options;
  view["builder_calls"] = CountRows(aKit).mCalls;
  return view;
}

// A record of aMine reduced to the keys that the digest's record aTheirs holds (a key the digest holds
// and aMine lacks stays, as null, to show in the comparison); lists of records are reduced record by
// record. The digests differ in how much of a track and a slot they transcribe.
inline VxJson ShapedLike(const VxJson& aMine, const VxJson& aTheirs) {
  if (aMine.is_object() && aTheirs.is_object()) {
    VxJson shaped = VxJson::object();
    for (const auto& [key, value] : aTheirs.items()) {
      shaped[key] = aMine.contains(key) ? ShapedLike(aMine[key], value) : VxJson();
    }
    return shaped;
  }
  if (aMine.is_array() && aTheirs.is_array() && !aTheirs.empty() && aTheirs[0].is_object()) {
    VxJson shaped = VxJson::array();
    for (std::size_t i = 0; i < aMine.size(); ++i) {
      shaped.push_back(ShapedLike(aMine[i], i < aTheirs.size() ? aTheirs[i] : aTheirs[0]));
    }
    return shaped;
  }
  return aMine;
}

// The keys of a digest entry that describe the entry itself rather than its tables.
inline bool IsDigestMetadata(const std::string& aKey) {
  return aKey == "module" || aKey == "genre_const" || aKey == "display" || aKey == "part" || aKey == "layout_part";
}

// Every table that the digest entry of the style transcribes agrees with the built rule set; a
// disagreement names the digest key.
inline void ExpectAgreesWithDigest(const VxJson& aDigest, const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  ASSERT_TRUE(aDigest.contains(aStyle.mClass));
  const VxJson& entry = aDigest[aStyle.mClass];
  EXPECT_EQ(entry.value("module", ""), aStyle.mModule);
  auto kit = aStyle.mMake();
  ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
  const VxJson view = DigestView(*kit);
  for (const auto& [key, theirs] : entry.items()) {
    if (IsDigestMetadata(key)) continue;
    ASSERT_TRUE(view.contains(key)) << "unknown digest key " << key;
    // Tracks and slots are records of the digest's own choice of keys; every other table is compared whole.
    const VxJson mine = key == "tracks" ? ShapedLike(view[key], theirs) : view[key];
    if (mine.is_array() && theirs.is_array() && mine.size() == theirs.size()) {
      for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i], theirs[i]) << "digest key " << key << "[" << i << "]";
    } else {
      EXPECT_EQ(mine, theirs) << "digest key " << key;
    }
  }
}

}  // namespace vxstylecheck
