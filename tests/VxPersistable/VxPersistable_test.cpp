#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "VxDemoGraph.h"

namespace {

std::string Save(const std::shared_ptr<VxPersistable>& aRoot) {
  VxSavePass pass;
  return JsonSavedText(aRoot->SaveToMap());
}

TEST(Persistable, DiamondSavesSharedChildOnce) {
  auto song = MakeDiamond();
  VxSavePass pass;
  EXPECT_EQ(JsonSavedText(song->SaveToMap()), kDiamondText);
  const auto& shared = song->mNotes[0];
  EXPECT_EQ(shared->mSaveNumber, 3);
  EXPECT_EQ(shared->mSavePass, pass.Number());
  EXPECT_EQ(NextSaveObjectNumber(), 6);
  // Reached again in the same pass: only the back-reference.
  EXPECT_EQ(JsonSavedText(song->mParts[1]->SaveToMap()), R"({"SID": 5})");
  EXPECT_EQ(NextSaveObjectNumber(), 6);
}

TEST(Persistable, DiamondReloadsAsOneInstance) {
  const auto song = LoadRoot<DemoSong>(7, ParseJsonText(kDiamondText));
  ASSERT_EQ(song->mParts.size(), 2u);
  const auto shared = song->mNotes.at(0);
  EXPECT_EQ(song->mParts[0]->mLead, shared);
  EXPECT_EQ(song->mParts[1]->mLead, shared);
  EXPECT_EQ(song->mParts[0]->mNotes.at(0), shared);
  EXPECT_NE(song->mParts[0]->mNotes.at(1), shared);
  EXPECT_EQ(song->mParts[0]->mNotes[1]->mWeight, 1e16);
  EXPECT_EQ(song->mJunction, 7);
  // Loading does not restore the save identity.
  EXPECT_EQ(shared->mSaveNumber, 0);
  EXPECT_EQ(shared->mSavePass, 0);
  EXPECT_EQ(Save(song), kDiamondText);
}

TEST(Persistable, EachPassRenumbersFromOne) {
  auto song = MakeDiamond();
  std::int64_t first;
  {
    VxSavePass pass;
    first = pass.Number();
    song->SaveToMap();
  }
  // A new part in front: the objects written in the first pass get new numbers in the second.
  auto front = std::make_shared<DemoPart>();
  front->mName = "F";
  front->mLead = song->mParts[1]->mLead;
  song->mParts.insert(song->mParts.begin(), front);
  VxSavePass pass;
  EXPECT_EQ(pass.Number(), first + 1);
  EXPECT_EQ(JsonSavedText(song->SaveToMap()),
            R"({"ID": 1, "TT1": "Demo", "BB1": 120.0, "PRT": [)"
            R"({"ID": 2, "NA1": "F", "LD1": {"ID": 3, "NN1": 60, "WW1": 0.1}, "NT1": []}, )"
            R"({"ID": 4, "NA1": "A", "LD1": {"SID": 3}, "NT1": [{"SID": 3}, {"ID": 5, "NN1": 64, "WW1": 1e+16}]}, )"
            R"({"ID": 6, "NA1": "B", "LD1": {"SID": 3}, "NT1": []}], "NTS": [{"SID": 3}]})");
}

TEST(Persistable, StartingPassesAndCopies) {
  const std::int64_t a = StartSavePass();
  const std::int64_t b = StartSavePass();
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(CurrentSavePass(), b);
  EXPECT_EQ(NextSaveObjectNumber(), 1);

  VxSavePass pass;
  DemoNote note;
  EXPECT_EQ(note.SaveToMap()["ID"], 1);
  // A copy has never been written; assignment keeps the target's own identity.
  DemoNote copy(note);
  EXPECT_EQ(copy.mSavePass, 0);
  EXPECT_EQ(JsonSavedText(copy.SaveToMap()), R"({"ID": 2, "NN1": 60, "WW1": 0.1})");
  DemoNote assigned;
  assigned = note;
  EXPECT_EQ(assigned.mSavePass, 0);
  EXPECT_EQ(JsonSavedText(note.SaveToMap()), R"({"SID": 1})");
}

TEST(Persistable, PassLockRefusesNestedPassOnOneThread) {
  {
    VxSavePass pass;
    EXPECT_THROW(VxSavePass(), std::logic_error);
    EXPECT_THROW(StartSavePass(), std::logic_error);
    EXPECT_EQ(CurrentSavePass(), pass.Number());
  }
  VxSavePass again;
  EXPECT_EQ(NextSaveObjectNumber(), 1);
}

TEST(Persistable, ObjectTableRules) {
  VxObjectTable table;
  auto first = std::make_shared<DemoNote>();
  auto second = std::make_shared<DemoNote>();
  const VxJson map = ParseJsonText(R"({"ID": 4, "NN1": 1, "WW1": 0.5})");
  EXPECT_EQ(first->LoadFromMap(1, table, map), 0);
  EXPECT_EQ(second->LoadFromMap(-99, table, map), 0);
  EXPECT_EQ(table.at(4), second);  // a later "ID" replaces the earlier object

  // A map with both "ID" and "SID" is a back-reference; "ID" alone makes a new object.
  EXPECT_EQ(LoadChild<DemoNote>(1, table, ParseJsonText(R"({"ID": 9, "SID": 4})")), second);
  int status = -1;
  auto made = LoadChild<DemoNote>(1, table, ParseJsonText(R"({"ID": 5, "NN1": 2, "WW1": 0.0})"), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(table.at(5), made);
  EXPECT_EQ(made->mPitch, 2);

  // Only objects that a shared_ptr owns can be registered.
  DemoNote onStack;
  EXPECT_THROW(onStack.LoadFromMap(1, table, ParseJsonText(R"({"ID": 6, "NN1": 2, "WW1": 0.0})")),
               std::logic_error);
  EXPECT_EQ(table.count(6), 0u);

  EXPECT_THROW(SaveChild(std::shared_ptr<DemoNote>()), std::invalid_argument);
}

TEST(Persistable, BadInputGivesLoadErrorAndLeavesTargetUnchanged) {
  using K = VxLoadError::Kind;
  const std::string head = R"({"ID": 1, "TT1": "Bad", "BB1": 120.0, )";
  struct Case {
    const char* name;
    std::string text;
    K kind;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"root without ID", R"({"TT1": "x", "BB1": 1.0, "PRT": [], "NTS": []})", K::MissingKey, "ID"},
      {"root back-reference", R"({"SID": 3})", K::MissingKey, "ID"},
      {"root null", "null", K::WrongType, ""},
      {"root list", "[]", K::WrongType, ""},
      {"ID as text", R"({"ID": "1", "TT1": "x", "BB1": 1.0, "PRT": [], "NTS": []})", K::WrongType, "ID"},
      {"nested without ID", head + R"("PRT": [{"NA1": "A", "NT1": []}], "NTS": []})", K::MissingKey, "ID"},
      {"dangling SID", head + R"("PRT": [{"ID": 2, "NA1": "A", "LD1": {"SID": 9}, "NT1": []}], "NTS": []})",
       K::BadReference, "SID"},
      {"SID of another class", head + R"("PRT": [{"ID": 2, "NA1": "A", "LD1": {"SID": 2}, "NT1": []}], "NTS": []})",
       K::BadReference, "SID"},
      {"SID not a number", head + R"("PRT": [], "NTS": [{"SID": "3"}]})", K::WrongType, "SID"},
      {"item not a map", head + R"("PRT": [], "NTS": [5]})", K::WrongType, ""},
      {"list is a map", head + R"("PRT": {}, "NTS": []})", K::WrongType, "PRT"},
      {"text where a number belongs", head + R"("PRT": [], "NTS": [{"ID": 2, "NN1": "60", "WW1": 0.1}]})",
       K::WrongType, "NN1"},
      {"real where a text belongs", R"({"ID": 1, "TT1": 2.5, "BB1": 1.0, "PRT": [], "NTS": []})", K::WrongType,
       "TT1"},
      {"missing nested key", head + R"("PRT": [], "NTS": [{"ID": 2, "NN1": 60}]})", K::MissingKey, "WW1"},
      {"ill-formed UTF-8", "{\"ID\": 1, \"TT1\": \"\xc3\x28\", \"BB1\": 1.0, \"PRT\": [], \"NTS\": []}", K::BadText,
       ""},
      {"real out of range", R"({"ID": 1, "TT1": "x", "BB1": 1e999, "PRT": [], "NTS": []})", K::BadText, ""},
      {"not JSON", R"({"ID": 1, )", K::BadText, ""},
  };
  auto held = MakeDiamond();
  const auto before = held;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      held = LoadRoot<DemoSong>(1, ParseJsonText(c.text));
      ADD_FAILURE() << "loaded";
    } catch (const VxLoadError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_EQ(e.key(), c.key) << e.what();
    }
    EXPECT_EQ(held, before);
  }
  EXPECT_EQ(Save(held), kDiamondText);

  // A non-finite real handed over in memory is refused when read.
  VxJson map = ParseJsonText(R"({"ID": 1, "TT1": "x", "BB1": 1.0, "PRT": [], "NTS": []})");
  map["BB1"] = std::numeric_limits<double>::quiet_NaN();
  try {
    LoadRoot<DemoSong>(1, map);
    ADD_FAILURE() << "loaded";
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.kind(), K::BadNumber);
  }
  // ...and never saved.
  auto song = std::make_shared<DemoSong>();
  song->mTempo = std::numeric_limits<double>::infinity();
  EXPECT_THROW(Save(song), VxJsonWriteError);
}

// A second graph of another shape: a chain of parts, each sharing the previous part's last note.
std::shared_ptr<DemoSong> MakeChain(int aParts) {
  auto song = std::make_shared<DemoSong>();
  song->mTitle = "Chain";
  std::shared_ptr<DemoNote> last;
  for (int i = 0; i < aParts; ++i) {
    auto part = std::make_shared<DemoPart>();
    part->mName = "P" + std::to_string(i);
    if (last) part->mNotes.push_back(last);
    last = std::make_shared<DemoNote>();
    last->mPitch = i;
    part->mNotes.push_back(last);
    part->mLead = last;
    song->mParts.push_back(part);
  }
  song->mNotes.push_back(last);
  return song;
}

TEST(Persistable, TwoThreadsSavingAtOnceNumberEveryPassCorrectly) {
  const auto diamond = MakeDiamond();
  const auto chain = MakeChain(40);
  const std::string chainText = Save(chain);
  ASSERT_EQ(Save(diamond), kDiamondText);
  {
    const auto reloaded = LoadRoot<DemoSong>(1, ParseJsonText(chainText));
    EXPECT_EQ(reloaded->mParts[1]->mNotes[0], reloaded->mParts[0]->mLead);
    EXPECT_EQ(Save(reloaded), chainText);
  }

  constexpr int kPasses = 1000;
  auto run = [](std::shared_ptr<DemoSong> aRoot, std::string aExpected, int* aWrong) {
    for (int i = 0; i < kPasses; ++i) {
      std::string text;
      {
        VxSavePass pass;
        text = JsonSavedText(aRoot->SaveToMap());
      }
      if (text != aExpected) ++*aWrong;
    }
  };
  int wrongDiamond = 0;
  int wrongChain = 0;
  const std::int64_t passBefore = CurrentSavePass();
  std::thread t1(run, diamond, kDiamondText, &wrongDiamond);
  std::thread t2(run, chain, chainText, &wrongChain);
  t1.join();
  t2.join();
  EXPECT_EQ(wrongDiamond, 0);
  EXPECT_EQ(wrongChain, 0);
  EXPECT_EQ(CurrentSavePass(), passBefore + 2 * kPasses);
}

}  // namespace
