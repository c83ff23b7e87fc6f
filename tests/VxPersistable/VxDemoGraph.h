// Small saved classes for the persistence tests: a song with parts and notes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VxPersistable.h"

class DemoNote : public VxPersistable {
 public:
  std::int64_t mPitch = 60;
  double mWeight = 0.1;

  VxJson SaveToMap() override {
    VxJson map = VxPersistable::SaveToMap();
    if (IsBackReference(map)) return map;
    map["NN1"] = mPitch;
    map["WW1"] = mWeight;
    return map;
  }
  int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) override {
    const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
    if (status > 0) return status;
    mPitch = ReadJsonInt(aMap, "NN1");
    mWeight = ReadJsonReal(aMap, "WW1");
    return 0;
  }
};

class DemoPart : public VxPersistable {
 public:
  std::string mName;
  std::shared_ptr<DemoNote> mLead;  // optional
  std::vector<std::shared_ptr<DemoNote>> mNotes;

  VxJson SaveToMap() override {
    VxJson map = VxPersistable::SaveToMap();
    if (IsBackReference(map)) return map;
    map["NA1"] = mName;
    if (mLead) map["LD1"] = SaveChild(mLead);
    map["NT1"] = SaveChildren(mNotes);
    return map;
  }
  int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) override {
    const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
    if (status > 0) return status;
    mName = ReadJsonText(aMap, "NA1");
    if (aMap.contains("LD1")) mLead = LoadChild<DemoNote>(aFormatVersion, aObjectTable, aMap["LD1"]);
    for (auto& note : LoadChildren<DemoNote>(aFormatVersion, aObjectTable, ReadJsonList(aMap, "NT1"))) {
      mNotes.push_back(note);
    }
    return 0;
  }
};

class DemoSong : public VxPersistable {
 public:
  std::string mTitle = "Demo";
  double mTempo = 120.0;
  int mJunction = -1;  // the format version the last load was given
  std::vector<std::shared_ptr<DemoPart>> mParts;
  std::vector<std::shared_ptr<DemoNote>> mNotes;

  VxJson SaveToMap() override {
    VxJson map = VxPersistable::SaveToMap();
    if (IsBackReference(map)) return map;
    map["TT1"] = mTitle;
    map["BB1"] = mTempo;
    map["PRT"] = SaveChildren(mParts);
    map["NTS"] = SaveChildren(mNotes);
    return map;
  }
  int LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) override {
    const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
    if (status > 0) return status;
    mJunction = aFormatVersion;
    mTitle = ReadJsonText(aMap, "TT1");
    mTempo = ReadJsonReal(aMap, "BB1");
    for (auto& part : LoadChildren<DemoPart>(aFormatVersion, aObjectTable, ReadJsonList(aMap, "PRT"))) {
      mParts.push_back(part);
    }
    for (auto& note : LoadChildren<DemoNote>(aFormatVersion, aObjectTable, ReadJsonList(aMap, "NTS"))) {
      mNotes.push_back(note);
    }
    return 0;
  }
};

// The diamond: one note is the lead of both parts, the first note of part A and the song's only note.
inline std::shared_ptr<DemoSong> MakeDiamond() {
  auto song = std::make_shared<DemoSong>();
  auto shared = std::make_shared<DemoNote>();
  auto other = std::make_shared<DemoNote>();
  other->mPitch = 64;
  other->mWeight = 1e16;
  auto a = std::make_shared<DemoPart>();
  a->mName = "A";
  a->mLead = shared;
  a->mNotes = {shared, other};
  auto b = std::make_shared<DemoPart>();
  b->mName = "B";
  b->mLead = shared;
  song->mParts = {a, b};
  song->mNotes = {shared};
  return song;
}

inline const std::string kDiamondText =
    R"({"ID": 1, "TT1": "Demo", "BB1": 120.0, "PRT": [)"
    R"({"ID": 2, "NA1": "A", "LD1": {"ID": 3, "NN1": 60, "WW1": 0.1}, "NT1": [{"SID": 3}, {"ID": 4, "NN1": 64, "WW1": 1e+16}]}, )"
    R"({"ID": 5, "NA1": "B", "LD1": {"SID": 3}, "NT1": []}], "NTS": [{"SID": 3}]})";
