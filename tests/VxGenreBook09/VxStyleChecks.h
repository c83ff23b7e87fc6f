// Checks shared by the tests of the style modules VxGenreBook09 to VxGenreBook15: a readable row form of
// every recorded table, row counts, the reference check, the build-once and factory checks and the
// comparison with the style digest (another reader's transcription of the same tables, kept in the
// shared design folder beside the repository).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "VxGenreFactory.h"
#include "VxRuleKit.h"

namespace vxstylechecks {

struct StyleCase {
  const char* mClass;
  int mGenre;
  std::function<std::shared_ptr<VxRuleKit>()> mMake;
};

template <class TStyle>
StyleCase Case(const char* aClass, int aGenre) {
  return {aClass, aGenre, [] { return std::make_shared<TStyle>(); }};
}

template <class TStyle>
std::shared_ptr<TStyle> Built() {
  auto style = std::make_shared<TStyle>();
  EXPECT_EQ(style->Build(), VxBuildResult(0, ""));
  return style;
}

inline std::shared_ptr<VxRuleKit> Built(const StyleCase& aStyle) {
  auto style = aStyle.mMake();
  EXPECT_EQ(style->Build(), VxBuildResult(0, "")) << aStyle.mClass;
  return style;
}

inline VxJson AllTables(const VxRuleKit& aKit) {
  return VxJson{{"settings", aKit.mEditSection},     {"roles", aKit.mGenreLoops},
                {"types", aKit.mBlankStrip},         {"models", aKit.mLocalSongs},
                {"tracks", aKit.mTrInstruments},     {"sections", aKit.mSongEventsList},
                {"structure", aKit.mSyStructure},    {"options", aKit.mTrickQuestions},
                {"group", aKit.mCompelGroup}};
}

inline std::vector<std::string> Keys(const VxJson& aTable) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : aTable.items()) keys.push_back(key);
  return keys;
}

// ---- Row counts ----

// The rows of every table and the builder calls that recorded them (three per role in these styles).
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
  if (aKit.mSyStructure.contains("tracks")) c.mLines = aKit.mSyStructure["tracks"].size();
  if (aKit.mSyStructure.contains("parts")) {
    for (const auto& options : aKit.mSyStructure["parts"]) c.mOptions += options.size();
  }
  c.mCalls = 3 + 3 * c.mRoles + c.mTypes + c.mModels + c.mTracks + c.mSlots + c.mSections + c.mPlacements +
             c.mLines + c.mOptions;
  return c;
}

// ---- References ----

// Every reference of a rule set resolves, every role, model, slot, track and section is used, and a
// derived variation type is listed by a slot only after its base.
inline void ExpectConsistent(const VxRuleKit& aKit) {
  std::set<std::string> usedRoles, usedModels, placedSlots, linedTracks, optionSections;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    for (const auto& placement : section["fragments"]) {
      EXPECT_TRUE(aKit.CheckIfCertificateExists(placement["name"], placement["variation"])) << name;
      placedSlots.insert(placement["name"].get<std::string>());
    }
  }
  for (const auto& line : aKit.mSyStructure["tracks"]) {
    for (const auto& track : line) {
      EXPECT_TRUE(track == "X" || aKit.mTrInstruments.contains(track.get<std::string>())) << track;
      linedTracks.insert(track.get<std::string>());
    }
  }
  for (const auto& options : aKit.mSyStructure["parts"]) {
    for (const auto& option : options) {
      for (const auto& step : option["sections"]) {
        EXPECT_FALSE(step.empty());
        for (const auto& section : step) {
          EXPECT_TRUE(section == "X" || aKit.mSongEventsList.contains(section.get<std::string>())) << section;
          optionSections.insert(section.get<std::string>());
        }
      }
    }
  }
  for (const auto& [name, track] : aKit.mTrInstruments.items()) {
    EXPECT_TRUE(aKit.mGenreLoops.contains(track["instrument"].get<std::string>())) << name;
    usedRoles.insert(track["instrument"].get<std::string>());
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
  for (const auto& [name, role] : aKit.mGenreLoops.items()) EXPECT_TRUE(usedRoles.count(name)) << name;
  for (const auto& [name, model] : aKit.mLocalSongs.items()) EXPECT_TRUE(usedModels.count(name)) << name;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) EXPECT_TRUE(optionSections.count(name)) << name;
}

// ---- Row form: one readable text per recorded row, in recording order ----
//
//   genre 30
//   tempos 128 130 130 132 135
//   velocity 210 60
//   role Lead [1]: Strings\Piano\*; Synth\Flute\*
//   type RandomOffset 2 {"Seed":"RND 0 999999999999","MaxDelta":6} from Original
//   model Melody {"measures":[4,8,16],"genre":[30,6],"note_span":[3,127],"note_avg_len":[2,30]}
//   track Bass "Bass" kind 2 group 0 volume 70/0/100 role Bass
//     slot Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36..60
//   section Verse2 "Verse" 30: MelodyA2 Original fill; Bass1 RandomOffset fill
//   line Pad Pad X
//   option 1: Intro1 | IntroRamp > IntroBuildup1
inline std::vector<std::string> Rows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  const auto join = [](const VxJson& aList, const std::string& aSeparator) {
    std::string text;
    for (const auto& item : aList) {
      if (!text.empty()) text += aSeparator;
      text += item.is_string() ? item.get<std::string>() : item.dump();
    }
    return text;
  };
  rows.push_back("genre " + aKit.mEditSection["genre"].dump());
  rows.push_back("tempos " + join(aKit.mEditSection["bpm"], " "));
  rows.push_back("velocity " + aKit.mTrickQuestions["VelocityNormalizationMax"].dump() + " " +
                 aKit.mTrickQuestions["VelocityNormalizationMin"].dump());
  for (const auto& [name, role] : aKit.mGenreLoops.items()) {
    rows.push_back("role " + name + " " + role["filters"]["type"].dump() + ": " +
                   join(role["filters"]["path"], "; "));
  }
  for (const auto& [name, type] : aKit.mBlankStrip.items()) {
    std::string row = "type " + name + " " + type["type"].dump() + " " + type["params"].dump();
    if (!type["source"].get<std::string>().empty()) row += " from " + type["source"].get<std::string>();
    rows.push_back(row);
  }
  for (const auto& [name, model] : aKit.mLocalSongs.items()) {
    rows.push_back("model " + name + " " + model["filters"].dump());
  }
  for (const auto& [name, track] : aKit.mTrInstruments.items()) {
    rows.push_back("track " + name + " \"" + track["label"].get<std::string>() + "\" kind " + track["type"].dump() +
                   " group " + track["group"].dump() + " volume " + track["volume"].dump() + "/" +
                   track["modulation"].dump() + "/" + track["expression"].dump() + " role " +
                   track["instrument"].get<std::string>());
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      VxJson names = VxJson::array();
      for (const auto& entry : slot["variations"]) names.push_back(entry["name"]);
      std::string row = "  slot " + slotName + " \"" + slot["label"].get<std::string>() + "\" from " +
                        slot["source"].get<std::string>() + " [" + join(names, ", ") + "]";
      if (!slot["transpose"].empty()) row += " keys " + join(slot["transpose"], "..");
      rows.push_back(row);
    }
  }
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    std::string row = "section " + name + " \"" + section["label"].get<std::string>() + "\" " +
                      section["type"].dump() + ":";
    for (const auto& placement : section["fragments"]) {
      row += " " + placement["name"].get<std::string>() + " " + placement["variation"].get<std::string>() +
             (placement["fill"].get<bool>() ? " fill" : "") + ";";
    }
    row.pop_back();
    rows.push_back(row);
  }
  for (const auto& line : aKit.mSyStructure["tracks"]) rows.push_back("line " + join(line, " "));
  for (const auto& [group, options] : aKit.mSyStructure["parts"].items()) {
    for (const auto& option : options) {
      VxJson steps = VxJson::array();
      for (const auto& step : option["sections"]) steps.push_back(join(step, " | "));
      rows.push_back("option " + group + ": " + join(steps, " > "));
    }
  }
  return rows;
}

// The rows of the built style equal aExpected, row by row.
inline void ExpectRows(const VxRuleKit& aKit, const std::vector<std::string>& aExpected) {
  const std::vector<std::string> rows = Rows(aKit);
  for (std::size_t i = 0; i < std::max(rows.size(), aExpected.size()); ++i) {
    EXPECT_EQ(i < rows.size() ? rows[i] : "(none)", i < aExpected.size() ? aExpected[i] : "(none)") << "row " << i;
  }
}

// The rows that begin with aPrefix ("model ", "section Intro", "option 2:", ...).
inline std::vector<std::string> RowsOf(const VxRuleKit& aKit, const std::string& aPrefix) {
  std::vector<std::string> rows;
  for (const auto& row : Rows(aKit)) {
    if (row.starts_with(aPrefix)) rows.push_back(row);
  }
  return rows;
}

// ---- Editing built tables, to state how one style differs from another ----

// aList without the texts of aDropped, the others in their order.
inline VxJson Without(const VxJson& aList, const std::set<std::string>& aDropped) {
  VxJson kept = VxJson::array();
  for (const auto& item : aList) {
    if (!aDropped.count(item.get<std::string>())) kept.push_back(item);
  }
  return kept;
}

// aObject with the entry aKey: aValue inserted right before the entry aBefore.
inline void InsertBefore(VxJson& aObject, const std::string& aBefore, const std::string& aKey, const VxJson& aValue) {
  ASSERT_TRUE(aObject.contains(aBefore)) << aBefore;
  VxJson out = VxJson::object();
  for (const auto& [key, value] : aObject.items()) {
    if (key == aBefore) out[aKey] = aValue;
    out[key] = value;
  }
  aObject = out;
}

// The genre setting and the genre filter of every model that has one set to aGenres (first = setting).
inline void SetGenres(VxRuleKit& aKit, const VxJson& aGenres) {
  aKit.mEditSection["genre"] = aGenres[0];
  for (auto& model : aKit.mLocalSongs) {
    if (model["filters"].contains("genre")) model["filters"]["genre"] = aGenres;
  }
}

// The six variation types that every style of these groups records (a derived type records its base).
inline const char* StandardVariationTypes() {
  return R"({"Original":{"type":0,"params":{},"source":""},)"
         R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
         R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
         R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
         R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
         R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})";
}

// A fresh object has empty tables; it builds without error, records its genre, the six standard
// variation types and consistent references, offers only "Original", "RandomOffset" and "VelocityRamp"
// in its slots; a second build stops at the first role, already declared, and changes nothing.
inline void ExpectBuildsOnlyOnce(const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  auto kit = aStyle.mMake();
  EXPECT_EQ(AllTables(*kit), AllTables(VxRuleKit()));
  EXPECT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(kit->mEditSection["genre"], aStyle.mGenre);
  EXPECT_EQ(kit->mBlankStrip.dump(), StandardVariationTypes());
  EXPECT_EQ(kit->mCompelGroup, 1);
  ExpectConsistent(*kit);
  for (const auto& track : kit->mTrInstruments) {
    for (const auto& slot : track["fragments"]) {
      for (const auto& entry : slot["variations"]) {
        EXPECT_TRUE(entry["name"] == "Original" || entry["name"] == "RandomOffset" || entry["name"] == "VelocityRamp")
            << entry["name"];
      }
    }
  }
  const VxJson first = AllTables(*kit);
  EXPECT_EQ(kit->Build(), VxBuildResult(55136280, "Lead: ID already exists"));
  EXPECT_EQ(AllTables(*kit), first);
}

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

// ---- The style digest ----

// The digest file aFile of the shared design folder beside the repository (or below
// $TUVORA_SHARED_DIR); null when it is not there.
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

// The built style in the digest's form: every key that either digest writes, with the values the
// tables recorded. The builder of a track or line is not recorded; a grouped track is the one made by
// GroupTrackChannel1, and the percussion line, last, the one made by SplitSequence3.
inline VxJson DigestForm(const VxRuleKit& aKit) {
  VxJson d = VxJson::object();
  d["genre_id"] = aKit.mEditSection["genre"];
  d["tempos"] = aKit.mEditSection["bpm"];
  d["velocity_bounds"] = VxJson::array({aKit.mTrickQuestions["VelocityNormalizationMax"],
                                        aKit.mTrickQuestions["VelocityNormalizationMin"]});
  d["roles"] = VxJson::object();
  d["role_kinds"] = VxJson::object();
  for (const auto& [role, record] : aKit.mGenreLoops.items()) {
    d["roles"][role] = record["filters"]["path"];
    d["role_kinds"][role] = record["filters"]["type"];
  }
  d["variation_types"] = VxJson::object();
  for (const auto& [name, type] : aKit.mBlankStrip.items()) {
    const std::string base = type["source"];
    const VxJson source = base.empty() ? VxJson::array({"ORIGINAL"}) : VxJson::array({"VARIATION", base});
    d["variation_types"][name] = {
        {"kind", type["type"]}, {"params", type["params"]}, {"source", source}, {"base", base}};
  }
  d["phrase_models"] = VxJson::object();
  for (const auto& [name, record] : aKit.mLocalSongs.items()) d["phrase_models"][name] = record["filters"];
  d["tracks"] = VxJson::array();
  for (const auto& [name, record] : aKit.mTrInstruments.items()) {
    VxJson slots = VxJson::array();
    for (const auto& [slotName, slot] : record["fragments"].items()) {
      VxJson names = VxJson::array();
      for (const auto& entry : slot["variations"]) names.push_back(entry["name"]);
      slots.push_back({{"name", slotName}, {"model", slot["source"]}, {"label", slot["label"]},
                       {"variations", names}, {"transpose", slot["transpose"]}});
    }
    d["tracks"].push_back({{"name", name}, {"kind", record["type"]}, {"role", record["instrument"]},
                           {"slots", slots}, {"label", record["label"]}, {"group", record["group"]},
                           {"volume", record["volume"]}, {"modulation", record["modulation"]},
                           {"expression", record["expression"]},
                           {"builder", record["group"] == 0 ? "AddSingleChannel" : "GroupTrackChannel1"}});
  }
  d["sections"] = VxJson::array();
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    VxJson placements = VxJson::array();
    for (const auto& placement : section["fragments"]) {
      placements.push_back(
          {{"slot", placement["name"]}, {"variation", placement["variation"]}, {"fill", placement["fill"]}});
    }
    d["sections"].push_back(
        {{"name", name}, {"label", section["label"]}, {"kind", section["type"]}, {"placements", placements}});
  }
  d["arrangement_lines"] = VxJson::array();
  const VxJson& lines = aKit.mSyStructure["tracks"];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    for (const auto& track : lines[i]) text += (text.empty() ? "" : " | ") + track.get<std::string>();
    d["arrangement_lines"].push_back({{"builder", i + 1 == lines.size() ? "SplitSequence3" : "AddListingFilter1"},
                                      {"tracks", text},
                                      {"alternatives", lines[i]}});
  }
  d["song_form_options"] = VxJson::array();
  for (const auto& [group, options] : aKit.mSyStructure["parts"].items()) {
    for (const auto& option : options) {
      std::string text;
      for (const auto& step : option["sections"]) {
        if (!text.empty()) text += " > ";
        std::string alternatives;
        for (const auto& section : step) {
          alternatives += (alternatives.empty() ? "" : " | ") + section.get<std::string>();
        }
        text += alternatives;
      }
      d["song_form_options"].push_back(
          {{"group", std::stoi(group)}, {"sequence", text}, {"steps", option["sections"]}});
    }
  }
  d["builder_calls"] = CountRows(aKit).mCalls;
  return d;
}

// aMine holds every key of aTheirs (recursively through objects and arrays) with equal values: a
// digest that writes fewer keys is compared on what it writes; a difference names its JSON pointer.
inline void ExpectHolds(const VxJson& aMine, const VxJson& aTheirs, const std::string& aPointer) {
  if (aTheirs.is_object() && aMine.is_object()) {
    for (const auto& [key, value] : aTheirs.items()) {
      if (!aMine.contains(key)) {
        ADD_FAILURE() << aPointer << "/" << key << " is not recorded";
        continue;
      }
      ExpectHolds(aMine[key], value, aPointer + "/" + key);
    }
  } else if (aTheirs.is_array() && aMine.is_array() && aTheirs.size() == aMine.size()) {
    for (std::size_t i = 0; i < aTheirs.size(); ++i) {
      ExpectHolds(aMine[i], aTheirs[i], aPointer + "/" + std::to_string(i));
    }
  } else {
    EXPECT_EQ(aMine, aTheirs) << aPointer;
  }
}

// The digest entry of the style, with the corrections aFixes (JSON pointer -> the value the tables
// rightly hold, for a value that the digest got wrong), agrees with the built tables on every key the
// digest writes that the tables can show ("module", "display", "part" and the like are not compared).
inline void ExpectAgreesWithDigest(const VxJson& aDigest, const StyleCase& aStyle,
                                   const std::map<std::string, VxJson>& aFixes = {}) {
  SCOPED_TRACE(aStyle.mClass);
  ASSERT_TRUE(aDigest.contains(aStyle.mClass));
  VxJson theirs = aDigest[aStyle.mClass];
  for (const auto& [pointer, value] : aFixes) {
    ASSERT_TRUE(theirs.contains(VxJson::json_pointer(pointer))) << pointer;
    EXPECT_NE(theirs[VxJson::json_pointer(pointer)], value) << pointer << " is no longer wrong in the digest";
    theirs[VxJson::json_pointer(pointer)] = value;
  }
  auto kit = Built(aStyle);
  const VxJson mine = DigestForm(*kit);
  for (const char* key : {"module", "genre_const", "display", "part", "layout_part"}) theirs.erase(key);
  ExpectHolds(mine, theirs, "");
  EXPECT_TRUE(theirs.contains("tracks") && theirs.contains("phrase_models") && theirs.contains("roles"));
}

}  // namespace vxstylechecks
