// Checks shared by the tests of the genre style modules: table dumps in a compact, readable text form,
// row counts, the reference lint, the build-once and factory checks and the comparison with the style
// digest (another reader's transcription of the same tables, kept beside the repository).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "VxGenreFactory.h"
#include "VxRuleKit.h"

namespace vxstyletest {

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

inline VxJson AllTables(const VxRuleKit& aKit) {
  return VxJson{{"settings", aKit.mEditSection},   {"roles", aKit.mGenreLoops},      {"types", aKit.mBlankStrip},
                {"models", aKit.mLocalSongs},      {"tracks", aKit.mTrInstruments},  {"sections", aKit.mSongEventsList},
                {"structure", aKit.mSyStructure},  {"options", aKit.mTrickQuestions}, {"group", aKit.mCompelGroup}};
}

inline std::vector<std::string> Keys(const VxJson& aTable) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : aTable.items()) keys.push_back(key);
  return keys;
}

// The number of rows of every table, and the builder calls that recorded them (three per role).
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
  c.mLines = aKit.mSyStructure["tracks"].size();
  for (const auto& options : aKit.mSyStructure["parts"]) c.mOptions += options.size();
  c.mCalls = 3 + 3 * c.mRoles + c.mTypes + c.mModels + c.mTracks + c.mSlots + c.mSections + c.mPlacements +
             c.mLines + c.mOptions;
  return c;
}

// Every reference of a rule set resolves, and every model, slot, track and section is used.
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
      // A derived type is listed only after its base.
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
}

// ---- Compact text forms of the tables, one text per row ----

// Role: `Lead [1]: Strings\Banjo\*, ...`.
inline std::vector<std::string> RoleRows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  for (const auto& [name, role] : aKit.mGenreLoops.items()) {
    std::string row = name + " " + role["filters"]["type"].dump() + ":";
    for (const auto& path : role["filters"]["path"]) row += " " + path.get<std::string>() + ",";
    row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// Model: `Melody {"measures":[4,8,16],"genre":[42],...}` (the recorded filters in their order).
inline std::vector<std::string> ModelRows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  for (const auto& [name, model] : aKit.mLocalSongs.items()) rows.push_back(name + " " + model["filters"].dump());
  return rows;
}

// Track: `Bass "Bass" type 2 group 0 volume 70/0/100 role Bass`, then its slots indented:
// `  Bass1 "Bass 1" from Bass [Original, RandomOffset] keys 36-60` (no keys: the phrase's own pitches).
inline std::vector<std::string> TrackRows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  for (const auto& [name, track] : aKit.mTrInstruments.items()) {
    rows.push_back(name + " \"" + track["label"].get<std::string>() + "\" type " + track["type"].dump() + " group " +
                   track["group"].dump() + " volume " + track["volume"].dump() + "/" + track["modulation"].dump() +
                   "/" + track["expression"].dump() + " role " + track["instrument"].get<std::string>());
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      std::string row = "  " + slotName + " \"" + slot["label"].get<std::string>() + "\" from " +
                        slot["source"].get<std::string>() + " [";
      for (const auto& entry : slot["variations"]) row += entry["name"].get<std::string>() + ", ";
      row.resize(row.size() - 2);
      row += "]";
      if (!slot["transpose"].empty()) row += " keys " + slot["transpose"][0].dump() + "-" + slot["transpose"][1].dump();
      rows.push_back(row);
    }
  }
  return rows;
}

// Section: `Verse2 "Verse" 30: MelodyA2 Original fill; Bass1 RandomOffset fill; ...`.
inline std::vector<std::string> SectionRows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    std::string row = name + " \"" + section["label"].get<std::string>() + "\" " + section["type"].dump() + ":";
    for (const auto& placement : section["fragments"]) {
      row += " " + placement["name"].get<std::string>() + " " + placement["variation"].get<std::string>() +
             (placement["fill"].get<bool>() ? " fill" : "") + ";";
    }
    row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// Arrangement line: its alternatives parted by single blanks, `Pad Pad X`.
inline std::vector<std::string> LineRows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  for (const auto& line : aKit.mSyStructure["tracks"]) {
    std::string row;
    for (const auto& track : line) row += track.get<std::string>() + " ";
    row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// Song-form option: `1: Intro1 | IntroRamp > IntroBuildup1`, written back from the recorded steps.
inline std::vector<std::string> OptionRows(const VxRuleKit& aKit) {
  std::vector<std::string> rows;
  for (const auto& [group, options] : aKit.mSyStructure["parts"].items()) {
    for (const auto& option : options) {
      std::string row = group + ":";
      for (const auto& step : option["sections"]) {
        for (const auto& section : step) row += " " + section.get<std::string>() + " |";
        row.back() = '>';
      }
      row.resize(row.size() - 2);
      rows.push_back(row);
    }
  }
  return rows;
}

// The six variation types that every style of these groups records, derived types with their base.
inline const char* StandardVariationTypesDump() {
  return R"({"Original":{"type":0,"params":{},"source":""},)"
         R"("OctaveChange":{"type":1,"params":{"Offset":-1},"source":"Original"},)"
         R"("RandomOffset":{"type":2,"params":{"Seed":"RND 0 999999999999","MaxDelta":6},"source":"Original"},)"
         R"("DoubleVoice":{"type":3,"params":{"Offset":12},"source":"Original"},)"
         R"("TripleVoice":{"type":4,"params":{"Offset":12,"Offset2":6},"source":"Original"},)"
         R"("VelocityRamp":{"type":5,"params":{"StartVel":40,"EndVel":127},"source":"Original"}})";
}

// A fresh object has empty tables; it builds without error, recording its genre, the standard
// velocity bounds and variation types, consistent references; a second build stops at the first role,
// already declared, and changes nothing that the first build recorded.
inline void ExpectBuildsOnlyOnce(const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  auto kit = aStyle.mMake();
  EXPECT_EQ(AllTables(*kit), AllTables(VxRuleKit()));
  EXPECT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(kit->mEditSection["genre"], aStyle.mGenre);
  EXPECT_EQ(kit->mTrickQuestions.dump(), R"({"VelocityNormalizationMax":210,"VelocityNormalizationMin":60})");
  EXPECT_EQ(kit->mBlankStrip.dump(), StandardVariationTypesDump());
  ExpectConsistent(*kit);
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

// The digest's entry for the style agrees with the built tables: tempos, velocity bounds, roles with
// their kinds, model filters, tracks with their slots and the number of builder calls.
inline void ExpectAgreesWithDigest(const VxJson& aDigest, const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  ASSERT_TRUE(aDigest.contains(aStyle.mClass));
  const VxJson& d = aDigest[aStyle.mClass];
  auto kit = aStyle.mMake();
  ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(d.at("genre_id"), aStyle.mGenre);
  EXPECT_EQ(d.at("tempos"), kit->mEditSection["bpm"]);
  EXPECT_EQ(d.at("velocity_bounds"), VxJson::array({kit->mTrickQuestions["VelocityNormalizationMax"],
                                                  kit->mTrickQuestions["VelocityNormalizationMin"]}));
  VxJson paths = VxJson::object(), kinds = VxJson::object();
  for (const auto& [role, record] : kit->mGenreLoops.items()) {
    paths[role] = record["filters"]["path"];
    kinds[role] = record["filters"]["type"];
  }
  EXPECT_EQ(d.at("roles"), paths);
  EXPECT_EQ(d.at("role_kinds"), kinds);
  VxJson models = VxJson::object();
  for (const auto& [name, record] : kit->mLocalSongs.items()) models[name] = record["filters"];
  EXPECT_EQ(d.at("phrase_models"), models);
  VxJson tracks = VxJson::array();
  for (const auto& [name, record] : kit->mTrInstruments.items()) {
    VxJson slots = VxJson::array();
    for (const auto& [slotName, slot] : record["fragments"].items()) {
      VxJson names = VxJson::array();
      for (const auto& entry : slot["variations"]) names.push_back(entry["name"]);
      slots.push_back({{"name", slotName}, {"model", slot["source"]}, {"variations", names},
                       {"transpose", slot["transpose"]}});
    }
    tracks.push_back({{"name", name}, {"kind", record["type"]}, {"role", record["instrument"]},
                      {"group", record["group"]}, {"slots", slots}});
  }
  EXPECT_EQ(d.at("tracks"), tracks);
  EXPECT_EQ(d.at("builder_calls"), CountRows(*kit).mCalls);
}

}  // namespace vxstyletest
