// Checks shared by the tests of the style modules VxGenreBook16 to VxGenreBook25: whole-table snapshots,
// row counts, a reference lint, the build-once and error-state checks, the factory check, readable text
// forms of the section and song-form tables, and the comparison with the style digest (another reader's
// transcription of the same tables, kept beside the repository).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "VxGenreFactory.h"
#include "VxRuleKit.h"

namespace vxgroupstyle {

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
  return VxJson{{"settings", aKit.mEditSection},  {"roles", aKit.mGenreLoops},      {"types", aKit.mBlankStrip},
                {"models", aKit.mLocalSongs},     {"tracks", aKit.mTrInstruments},  {"sections", aKit.mSongEventsList},
                {"structure", aKit.mSyStructure}, {"options", aKit.mTrickQuestions}, {"group", aKit.mCompelGroup}};
}

inline std::vector<std::string> Keys(const VxJson& aTable) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : aTable.items()) keys.push_back(key);
  return keys;
}

// The number of rows of every table, the song-form options per part group, and the builder calls that
// recorded them (three per role in these styles).
struct Counts {
  std::size_t mRoles, mTypes, mModels, mTracks, mSlots, mSections, mPlacements, mFilled, mLines;
  std::vector<std::size_t> mOptionsPerPart;
  std::size_t mCalls;
  bool operator==(const Counts&) const = default;
};

inline std::ostream& operator<<(std::ostream& aOut, const Counts& c) {
  aOut << "roles " << c.mRoles << ", types " << c.mTypes << ", models " << c.mModels << ", tracks " << c.mTracks
       << ", slots " << c.mSlots << ", sections " << c.mSections << ", placements " << c.mPlacements << " ("
       << c.mFilled << " filled), lines " << c.mLines << ", options per part [";
  for (std::size_t n : c.mOptionsPerPart) aOut << " " << n;
  return aOut << " ], calls " << c.mCalls;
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
  std::size_t options = 0;
  for (const auto& part : aKit.mSyStructure["parts"]) {
    c.mOptionsPerPart.push_back(part.size());
    options += part.size();
  }
  c.mCalls = 3 + 3 * c.mRoles + c.mTypes + c.mModels + c.mTracks + c.mSlots + c.mSections + c.mPlacements +
             c.mLines + options;
  return c;
}

// Every reference of a rule set resolves, and every slot, track and section is used, except the names
// in aUnplacedSlots (slots no section places) and aUnlinedTracks (tracks no arrangement line names).
inline void ExpectConsistent(const VxRuleKit& aKit, const std::set<std::string>& aUnplacedSlots = {},
                             const std::set<std::string>& aUnlinedTracks = {}) {
  std::set<std::string> placedSlots, linedTracks, optionSections;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    for (const auto& placement : section["fragments"]) {
      EXPECT_TRUE(aKit.CheckIfCertificateExists(placement["name"], placement["variation"])) << name;
      placedSlots.insert(placement["name"].get<std::string>());
    }
  }
  for (const auto& line : aKit.mSyStructure["tracks"]) {
    for (const auto& track : line) {
      const std::string name = track.get<std::string>();
      EXPECT_TRUE(name == "X" || aKit.mTrInstruments.contains(name)) << name;
      linedTracks.insert(name);
    }
  }
  for (const auto& options : aKit.mSyStructure["parts"]) {
    for (const auto& option : options) {
      for (const auto& step : option["sections"]) {
        for (const auto& section : step) {
          EXPECT_TRUE(aKit.mSongEventsList.contains(section.get<std::string>())) << section;
          optionSections.insert(section.get<std::string>());
        }
      }
    }
  }
  for (const auto& [name, track] : aKit.mTrInstruments.items()) {
    EXPECT_TRUE(aKit.mGenreLoops.contains(track["instrument"].get<std::string>())) << name;
    EXPECT_EQ(linedTracks.count(name) == 0, aUnlinedTracks.count(name) == 1) << name;
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      EXPECT_TRUE(aKit.mLocalSongs.contains(slot["source"].get<std::string>())) << slotName;
      EXPECT_EQ(placedSlots.count(slotName) == 0, aUnplacedSlots.count(slotName) == 1) << slotName;
    }
  }
  for (const auto& [name, section] : aKit.mSongEventsList.items()) EXPECT_TRUE(optionSections.count(name)) << name;
}

// A new object builds without error; a second build stops at the first role, already declared, and
// changes nothing (the settings are rewritten with the same values); an error recorded before the build
// is returned unchanged and nothing is recorded.
inline void ExpectBuildsOnce(const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  auto kit = aStyle.mMake();
  EXPECT_EQ(AllTables(*kit), AllTables(VxRuleKit()));
  EXPECT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(kit->mEditSection["genre"], aStyle.mGenre);
  EXPECT_EQ(kit->mTrInstruments["Percussion"]["group"], 1);
  EXPECT_EQ(kit->mCompelGroup, 1);
  const VxJson first = AllTables(*kit);
  EXPECT_EQ(kit->Build(), VxBuildResult(55136280, "Lead: ID already exists"));
  EXPECT_EQ(AllTables(*kit), first);

  auto failed = aStyle.mMake();
  failed->BuildError(12345678, "Earlier: failure");
  EXPECT_EQ(failed->Build(), VxBuildResult(12345678, "Earlier: failure"));
  EXPECT_EQ(AllTables(*failed), AllTables(VxRuleKit()));
}

// The composer's genre factory gives a new, unbuilt object of the style's class for its genre id.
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
  EXPECT_EQ(AllTables(*second), AllTables(VxRuleKit()));
}

// The sections with their placements, one line a section as the tables write it:
//   "Verse1 | Verse | 30 | MelodyA1/Original/true; Pad1/RandomOffset/true"
// where the third part of a placement is its fill flag ("-" when not filled).
inline std::vector<std::string> SectionLines(const VxRuleKit& aKit) {
  std::vector<std::string> lines;
  for (const auto& [name, section] : aKit.mSongEventsList.items()) {
    std::string line = name + " | " + section["label"].get<std::string>() + " | " +
                       std::to_string(section["type"].get<int>()) + " |";
    bool first = true;
    for (const auto& placement : section["fragments"]) {
      line += first ? " " : "; ";
      first = false;
      line += placement["name"].get<std::string>() + "/" + placement["variation"].get<std::string>() + "/" +
              (placement["fill"].get<bool>() ? "true" : "-");
    }
    lines.push_back(line);
  }
  return lines;
}

// The song-form options, one line an option: "<part>: <sections of the steps>", steps joined by " > "
// and the alternatives of a step by " | ".
inline std::vector<std::string> OptionLines(const VxRuleKit& aKit) {
  std::vector<std::string> lines;
  for (const auto& [part, options] : aKit.mSyStructure["parts"].items()) {
    for (const auto& option : options) {
      std::string line = part + ":";
      bool firstStep = true;
      for (const auto& step : option["sections"]) {
        line += firstStep ? " " : " > ";
        firstStep = false;
        bool firstName = true;
        for (const auto& name : step) {
          line += (firstName ? "" : " | ") + name.get<std::string>();
          firstName = false;
        }
      }
      lines.push_back(line);
    }
  }
  return lines;
}

// The slots of every track, one line a slot: "MelodyA/MelodyA1 | Melody | Melody A1 | Original RandomOffset | 36 95"
// (the last part empty when the slot has no key range).
inline std::vector<std::string> SlotLines(const VxRuleKit& aKit) {
  std::vector<std::string> lines;
  for (const auto& [trackName, track] : aKit.mTrInstruments.items()) {
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      std::string line = trackName + "/" + slotName + " | " + slot["source"].get<std::string>() + " | " +
                         slot["label"].get<std::string>() + " |";
      for (const auto& entry : slot["variations"]) line += " " + entry["name"].get<std::string>();
      line += " |";
      for (const auto& key : slot["transpose"]) line += " " + std::to_string(key.get<int>());
      lines.push_back(line);
    }
  }
  return lines;
}

// The digest file beside the repository (or under $TUVORA_SHARED_DIR), when it is there.
inline std::optional<VxJson> LoadDigest(const std::string& aFile) {
  std::filesystem::path path =
      std::filesystem::path(VX_SOURCE_DIR) / ".." / "shared" / "design" / "style-digest" / aFile;
  if (const char* shared = std::getenv("TUVORA_SHARED_DIR")) {
    path = std::filesystem::path(shared) / "design" / "style-digest" / aFile;
  }
  std::ifstream in(path);
  if (!in) return std::nullopt;
  return VxJson::parse(in);
}

// The built tables of aStyle against its digest entry: genre, tempos, velocity bounds, role paths and
// kinds, phrase models, tracks with their slots and the number of builder calls.
inline void ExpectAgreesWithDigest(const VxJson& aDigest, const StyleCase& aStyle) {
  SCOPED_TRACE(aStyle.mClass);
  ASSERT_TRUE(aDigest.contains(aStyle.mClass));
  const VxJson& d = aDigest[aStyle.mClass];
  auto kit = aStyle.mMake();
  ASSERT_EQ(kit->Build(), VxBuildResult(0, ""));
  EXPECT_EQ(d["genre_id"], aStyle.mGenre);
  EXPECT_EQ(d["tempos"], kit->mEditSection["bpm"]);
  EXPECT_EQ(d["velocity_bounds"], VxJson::array({kit->mTrickQuestions["VelocityNormalizationMax"],
                                                  kit->mTrickQuestions["VelocityNormalizationMin"]}));
  VxJson paths = VxJson::object(), kinds = VxJson::object();
  for (const auto& [role, record] : kit->mGenreLoops.items()) {
    paths[role] = record["filters"]["path"];
    kinds[role] = record["filters"]["type"];
  }
  EXPECT_EQ(d["roles"], paths);
  EXPECT_EQ(d["role_kinds"], kinds);
  VxJson models = VxJson::object();
  for (const auto& [name, record] : kit->mLocalSongs.items()) models[name] = record["filters"];
  EXPECT_EQ(d["phrase_models"], models);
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
  EXPECT_EQ(d["tracks"], tracks);
  EXPECT_EQ(d["builder_calls"], CountRows(*kit).mCalls);
}

// aKit's tables with the genre replaced: the genre setting and the genre filter of every phrase model.
inline VxJson WithGenre(const VxRuleKit& aKit, int aGenre, const VxJson& aModelGenres) {
  VxJson tables = AllTables(aKit);
  tables["settings"]["genre"] = aGenre;
  for (auto& model : tables["models"]) model["filters"]["genre"] = aModelGenres;
  return tables;
}

}  // namespace vxgroupstyle
