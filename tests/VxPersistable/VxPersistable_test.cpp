/*
 * Checks that a graph of shared objects keeps its sharing when it is saved and loaded, in both the
 * map form and the direct text form. Saving needs a running pass: the first visit to an object in
 * it writes the object with a new "ID", a later visit writes only {"SID": n}. Loading resolves
 * those numbers through an object table. The pass number is state of the whole process, so the
 * tests compare it with an earlier reading and end one pass before they start the next. Saved
 * texts are compared character by character, so key order, spacing and number format count too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "VxDemoGraph.h"

namespace {

// Holds the pass until the text is made and ends it on return, also when an exception leaves, so
// calls can follow one another. Do not call it while the calling thread holds a VxSavePass: the
// nested pass would throw std::logic_error.
std::string Save(const std::shared_ptr<VxPersistable>& aRoot) {
  VxSavePass pass;
  return JsonSavedText(aRoot->SaveToMap());
}

// Numbers follow the order of writing: the song takes 1, part A 2, its lead note 3, its second
// note 4 and part B 5. The song's own note list comes last, so mNotes[0] already has its 3 from
// part A's lead.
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
  // A back-reference uses up no number, so the next one is still 6.
  EXPECT_EQ(NextSaveObjectNumber(), 6);
}

TEST(Persistable, DiamondReloadsAsOneInstance) {
  // The 7 is told apart from a default value: it must turn up in mJunction once the graph is
  // loaded.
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
  // With pass 0 the loaded objects count as unwritten in the new pass, so they come out in full
  // and get the same numbers by the order of writing, not by remembering them.
  EXPECT_EQ(Save(song), kDiamondText);
}

TEST(Persistable, EachPassRenumbersFromOne) {
  auto song = MakeDiamond();
  std::int64_t first;
  {
    // The block ends this pass before the second one starts; two at once on this thread would
    // throw.
    VxSavePass pass;
    first = pass.Number();
    song->SaveToMap();
  }
  // A new part in front: the objects written in the first pass get new numbers in the second.
  auto front = std::make_shared<DemoPart>();
  front->mName = "F";
  // The new part leads with the shared note, so that note is now written in full inside F and
  // keeps number 3. Part A moves from 2 to 4, its second note from 4 to 5 and part B from 5 to 6.
  // Numbers left over from the first pass would show up here as back-references or as wrong
  // numbers.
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
  // StartSavePass leaves nothing held when it returns: a second call on the same thread succeeds,
  // and so does the VxSavePass below.
  const std::int64_t a = StartSavePass();
  const std::int64_t b = StartSavePass();
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(CurrentSavePass(), b);
  EXPECT_EQ(NextSaveObjectNumber(), 1);

  VxSavePass pass;
  DemoNote note;
  // Saving gives the note its identity in this pass, number 1. The copy and the assignment that
  // follow both start from an object already written, which is the case they must handle.
  EXPECT_EQ(note.SaveToMap()["ID"], 1);
  // A copy has never been written; assignment keeps the target's own identity.
  DemoNote copy(note);
  EXPECT_EQ(copy.mSavePass, 0);
  // Had the copy taken over the pass and number of its source, it would be saved as {"SID": 1} and
  // its own data would be lost from the text.
  EXPECT_EQ(JsonSavedText(copy.SaveToMap()), R"({"ID": 2, "NN1": 60, "WW1": 0.1})");
  DemoNote assigned;
  assigned = note;
  EXPECT_EQ(assigned.mSavePass, 0);
  // The source keeps its identity after being copied and assigned from, so it is still a
  // back-reference to 1.
  EXPECT_EQ(JsonSavedText(note.SaveToMap()), R"({"SID": 1})");
}

TEST(Persistable, PassLockRefusesNestedPassOnOneThread) {
  {
    VxSavePass pass;
    // A second pass on the same thread is refused at once instead of waiting for a lock that only
    // this thread could release. The refusal must not advance the pass number either, or objects
    // already written would count as new.
    EXPECT_THROW(VxSavePass(), std::logic_error);
    EXPECT_THROW(StartSavePass(), std::logic_error);
    EXPECT_EQ(CurrentSavePass(), pass.Number());
  }
  // Starts without an exception only if the first pass was released at the end of its block and
  // the refused attempts left nothing locked.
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
  EXPECT_EQ(table.Find(4), second);  // a later "ID" replaces the earlier object
  // Size counts numbers, not registrations: two objects were registered under 4, and it is 1.
  EXPECT_EQ(table.Size(), 1u);

  // A map with both "ID" and "SID" is a back-reference; "ID" alone makes a new object.
  EXPECT_EQ(LoadChild<DemoNote>(1, table, ParseJsonText(R"({"ID": 9, "SID": 4})")), second);
  auto made = LoadChild<DemoNote>(1, table, ParseJsonText(R"({"ID": 5, "NN1": 2, "WW1": 0.0})"));
  EXPECT_EQ(table.Find(5), made);
  EXPECT_EQ(made->mPitch, 2);

  // Only objects that a shared_ptr owns can be registered.
  DemoNote onStack;
  EXPECT_THROW(static_cast<void>(onStack.LoadFromMap(1, table, ParseJsonText(R"({"ID": 6, "NN1": 2, "WW1": 0.0})"))),
               std::logic_error);
  // The refused load leaves no entry behind, so a later {"SID": 6} could not reach the object on
  // the stack.
  EXPECT_EQ(table.Find(6), nullptr);

  VxSavedMapWriter out;
  // A null child is refused rather than written as a null value.
  EXPECT_THROW(out.Child("LD1", std::shared_ptr<DemoNote>()), std::invalid_argument);
}

TEST(Persistable, ObjectTableKeepsAnyNumberCheaply) {
  // Numbers far apart, negative and huge go to the hash part; the vector part stays small.
  VxObjectTable table;
  std::vector<std::shared_ptr<DemoNote>> notes;
  // No number appears twice, so the size must equal the length of this list, 11. The 3 comes last
  // to check that a small number still finds its place after huge ones, and the two limits of the
  // type check that no index arithmetic goes astray.
  const std::vector<std::int64_t> numbers = {0,
                                             1,
                                             2,
                                             -1,
                                             std::numeric_limits<std::int64_t>::max(),
                                             std::numeric_limits<std::int64_t>::min(),
                                             1'000'000'000'000,
                                             4000,
                                             8000,
                                             12000,
                                             3};
  for (const auto number : numbers) {
    // Each number gets an object of its own, so an entry filed under the wrong number shows as a
    // wrong pointer.
    notes.push_back(std::make_shared<DemoNote>());
    table.Register(number, notes.back());
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(table.Find(numbers[i]), notes[i]) << numbers[i];
  EXPECT_EQ(table.Size(), numbers.size());
  EXPECT_EQ(table.Find(5), nullptr);
  EXPECT_EQ(table.Find(-2), nullptr);
  // A number first kept in the hash part and registered again once the vector covers it.
  for (std::int64_t n = 100; n < 5000; ++n) table.Register(n, notes[0]);
  // 4000 held notes[7] at first and notes[0] since the loop. An old entry surviving in the hash
  // part must not be found in place of the newest one.
  table.Register(4000, notes[1]);
  EXPECT_EQ(table.Find(4000), notes[1]);
  // The loop registers 100 to 4999, which is 4900 numbers, and 4000 was there before: 11 + 4900 -
  // 1 = 4910. An entry kept in both parts would be counted twice.
  EXPECT_EQ(table.Size(), numbers.size() + 4900 - 1);
}

TEST(Persistable, ObjectTableHandsOutObjectsOfABlockOwnedByTheBlockAndReplacesByNumber) {
  const std::vector<std::shared_ptr<DemoNote>> singles = {std::make_shared<DemoNote>(), std::make_shared<DemoNote>(),
                                                          std::make_shared<DemoNote>()};
  // A weak pointer does not own the block, so after the inner scope only the table can keep it
  // alive.
  std::weak_ptr<DemoNote[]> watched;
  VxObjectTable table;
  {
    const auto block = std::make_shared<DemoNote[]>(4);
    watched = block;
    table.Register(2, singles[0]);
    // RegisterInBlock gets a bare pointer without an owner, so the table must first learn the
    // block's address range and the shared_ptr that owns it.
    table.AddBlock(&block[0], 4 * sizeof(DemoNote), block);
    // 2 (a single object until now), 3 and 4 from the block, and a number far off in the hash part.
    const std::pair<std::int64_t, int> placed[] = {{2, 0}, {3, 1}, {4, 2}, {1'000'000, 3}};
    for (const auto& [number, index] : placed) table.RegisterInBlock(number, &block[static_cast<std::size_t>(index)]);
    // A later single replaces an object of the block.
    table.Register(4, singles[1]);
    table.Register(1'000'000, singles[2]);
  }
  // The local shared_ptr is gone here, so the block lives through the table alone, even though two
  // of its four objects have been replaced by singles.
  ASSERT_FALSE(watched.expired());
  const auto block = watched.lock();
  const auto two = table.Find(2);
  EXPECT_EQ(two.get(), &block[0]);
  EXPECT_EQ(table.Find(3).get(), &block[1]);
  EXPECT_EQ(table.Find(4), singles[1]);
  EXPECT_EQ(table.Find(1'000'000), singles[2]);
  EXPECT_EQ(table.Find(5), nullptr);
  // Seven registrations, but only the numbers 2, 3, 4 and 1,000,000.
  EXPECT_EQ(table.Size(), 4u);
  // An object of the block keeps the whole block alive, also once the table is gone.
  const long before = block.use_count();
  // Dropping the table takes away exactly one owner: it holds the block once, not once for each
  // object. The local block and two remain as owners, hence a count of at least 2.
  table = VxObjectTable();
  EXPECT_EQ(block.use_count(), before - 1);
  EXPECT_GE(two.use_count(), 2);
}

TEST(Persistable, BadInputGivesLoadErrorAndLeavesTargetUnchanged) {
  using K = VxLoadError::Kind;
  // A valid start of a song up to its lists, so that a case built on it has its defect in "PRT" or
  // "NTS" and nowhere earlier.
  const std::string head = R"({"ID": 1, "TT1": "Bad", "BB1": 120.0, )";
  struct Case {
    const char* name;
    std::string text;
    K kind;
    const char* key;
  };
  // The last field is the key the error must name, empty where the defect belongs to no key. In
  // "SID of another class", 2 is the number of the part itself, which cannot serve as a note. In
  // the UTF-8 case \xc3 announces a two-byte character, but \x28 is not a continuation byte. 1e999
  // is beyond the largest double, about 1.8e308.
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
      {"text where a number belongs", head + R"("PRT": [], "NTS": [{"ID": 2, "NN1": "60", "WW1": 0.1}]})", K::WrongType,
       "NN1"},
      {"real where a text belongs", R"({"ID": 1, "TT1": 2.5, "BB1": 1.0, "PRT": [], "NTS": []})", K::WrongType, "TT1"},
      {"missing nested key", head + R"("PRT": [], "NTS": [{"ID": 2, "NN1": 60}]})", K::MissingKey, "WW1"},
      {"ill-formed UTF-8", "{\"ID\": 1, \"TT1\": \"\xc3\x28\", \"BB1\": 1.0, \"PRT\": [], \"NTS\": []}", K::BadText,
       ""},
      {"real out of range", R"({"ID": 1, "TT1": "x", "BB1": 1e999, "PRT": [], "NTS": []})", K::BadText, ""},
      {"not JSON", R"({"ID": 1, )", K::BadText, ""},
  };
  auto held = MakeDiamond();
  // Copies the pointer, not the graph. Comparing it after each case shows that held was not
  // reassigned; saving held after the loop shows that the graph's content was not touched either.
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
  // JSON text has no notation for NaN, so the value is put into the parsed map directly.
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
  // The exception passes through Save, whose pass ends as the stack unwinds, so later tests can
  // start theirs.
  EXPECT_THROW(Save(song), VxJsonWriteError);
}

// A second graph of another shape: a chain of parts, each sharing the previous part's last note.
std::shared_ptr<DemoSong> MakeChain(int aParts) {
  // Part 0 holds note 0; part i holds notes i - 1 and i and leads with note i. For 40 parts that
  // makes 81 objects: the song, 40 parts and 40 notes. aParts must be at least 1, otherwise the
  // song's list gets a null note.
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
  // Made before the threads start, as the text each pass on the chain must reproduce.
  const std::string chainText = Save(chain);
  ASSERT_EQ(Save(diamond), kDiamondText);
  {
    const auto reloaded = LoadRoot<DemoSong>(1, ParseJsonText(chainText));
    EXPECT_EQ(reloaded->mParts[1]->mNotes[0], reloaded->mParts[0]->mLead);
    EXPECT_EQ(Save(reloaded), chainText);
  }

  constexpr int kPasses = 1000;
  auto run = [](const std::shared_ptr<DemoSong>& aRoot, const std::string& aExpected, int* aWrong) {
    for (int i = 0; i < kPasses; ++i) {
      std::string text;
      {
        // The pass covers the whole save and ends before the comparison, so the other thread can
        // take its turn. If two passes overlapped, objects would draw from the same row of numbers
        // and the texts would differ.
        VxSavePass pass;
        text = JsonSavedText(aRoot->SaveToMap());
      }
      // Each thread counts its errors in an int of its own, which the test reads only after join,
      // so the counters need no lock.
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
  // Both threads together start 2000 passes, each with its own number: a lost or doubled increment
  // would show here.
  EXPECT_EQ(CurrentSavePass(), passBefore + 2 * kPasses);
}

// ---- The saved text: written and read straight from and into the objects ----

// Loads a saved text through the text reader.
std::shared_ptr<DemoSong> LoadText(const std::string& aText, int aVersion = 1) {
  VxJsonReader json(aText, VxJsonLimits{});
  return LoadSavedText<DemoSong>(json, aVersion);
}

TEST(PersistableText, TextWriterWritesTheSavedMapsTextInParts) {
  const auto chain = MakeChain(300);
  const std::string expected = Save(chain);
  // Save has just written this chain, so SavedTextOf must work in a new pass; within the old one
  // the root would be no more than a back-reference.
  EXPECT_EQ(SavedTextOf(*chain), expected);
  EXPECT_EQ(SavedTextOf(*MakeDiamond()), kDiamondText);
  // Handed over in parts of about 100 bytes, each at the end of a map.
  std::string text;
  std::string joined;
  std::size_t parts = 0;
  std::vector<std::size_t> sizes;
  {
    VxSavePass pass;
    VxSavedTextWriter out(text);
    // The sink runs while the graph is still being written. It takes the bytes over and empties
    // the buffer, into which the writer goes on writing.
    out.SetSink(100, [&](std::string& aPart) {
      sizes.push_back(aPart.size());
      EXPECT_EQ(aPart.back(), '}');
      joined += aPart;
      aPart.clear();
      ++parts;
    });
    chain->WriteSaved(out);
    // Hands over the rest that never reached 100 bytes; without it the end of the text would be
    // missing from joined. That rest ends with '}' as well, since it closes the song's map.
    out.Flush();
  }
  // Every part but the last one (what Flush hands over) holds at least the part size.
  ASSERT_FALSE(sizes.empty());
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_GE(sizes[i], 100u) << "part " << i;
  EXPECT_EQ(joined, expected);
  EXPECT_GT(parts, 100u);
}

TEST(PersistableText, MapsOfWholeNumbersWrittenInARunGiveTheTextOfMapsWrittenOneByOne) {
  // Numbers of every digit count and both signs' limits; runs longer than the writer's own batch; keys
  // short enough for the quick form and a key too long for it; first in the list or after an item.
  const std::int64_t numbers[] = {0,        5,         9,         10, 99,  100,       999,       1000,
                                  99999999, 100000000, 123456789, -1, -10, 1LL << 40, INT64_MAX, INT64_MIN};
  struct Case {
    const char* name;
    std::vector<std::string_view> keys;
    bool itemBefore;
  };
  const Case cases[] = {
      {"short keys, first in the list", {"ID", "TY1", "TI1", "LL1", "NN1", "VV1"}, false},
      {"short keys, after an item", {"ID", "TY1", "TI1", "LL1", "NN1", "VV1"}, true},
      {"one key", {"SID"}, true},
      {"a long key", {"ID", "AVeryLongKeyName"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t maps = 150;
    std::vector<std::int64_t> values;
    // The values run on across the maps: with six keys, map 0 takes entries 0 to 5, map 1 takes 6
    // to 11 and map 2 takes 12 to 15, then 0 and 1. The lengths of the numbers thus shift from map
    // to map, and a run cannot rely on a fixed width.
    for (std::size_t i = 0; i < maps * c.keys.size(); ++i) values.push_back(numbers[i % std::size(numbers)]);
    const auto write = [&](bool aInOneRun) {
      std::string text;
      VxSavedTextWriter out(text);
      out.BeginList({});
      const std::int64_t before = 3;
      if (c.itemBefore) out.IntMap({}, std::span(c.keys).first(1), &before);
      if (aInOneRun) {
        out.IntMaps(c.keys, values.data(), maps);
      } else {
        for (std::size_t m = 0; m < maps; ++m) out.IntMap({}, c.keys, values.data() + m * c.keys.size());
      }
      // A run of no maps must add nothing, not even a separator. Both ways of writing make this
      // call, so comparing them would not reveal a stray character; parsing the list and checking
      // its size below does.
      out.IntMaps(c.keys, values.data(), 0);
      out.EndList();
      out.Flush();
      return text;
    };
    const std::string oneByOne = write(false);
    EXPECT_EQ(write(true), oneByOne);
    // Every number reads back as written.
    const VxJson list = ParseJsonText(oneByOne);
    ASSERT_EQ(list.size(), maps + (c.itemBefore ? 1 : 0));
    for (std::size_t m = 0; m < maps; ++m) {
      const VxJson& map = list[m + (c.itemBefore ? 1 : 0)];
      for (std::size_t k = 0; k < c.keys.size(); ++k) {
        EXPECT_EQ(map[std::string(c.keys[k])].get<std::int64_t>(), values[m * c.keys.size() + k]) << m << " " << k;
      }
    }
  }
}

TEST(PersistableText, TextReaderGivesWhatTheMapFormGives) {
  const auto song = LoadText(kDiamondText, 7);
  EXPECT_EQ(song->mJunction, 7);
  EXPECT_EQ(song->mParts[0]->mLead, song->mNotes[0]);
  EXPECT_EQ(song->mParts[1]->mLead, song->mNotes[0]);
  EXPECT_EQ(Save(song), kDiamondText);
  // Spacing, and keys in another order (read through the map form of their map).
  const std::string spaced =
      "\n{ \"ID\" :1,\"TT1\":\"Demo\",\t\"BB1\":120.0 , \"NTS\": [{\"SID\": 3}], \"PRT\": [{\"NT1\": [{\"SID\": 3}, "
      "{\"WW1\": 1e16, \"ID\": 4, \"NN1\": 64}], \"LD1\": {\"ID\": 3, \"NN1\": 60, \"WW1\": 0.1}, \"ID\": 2, \"NA1\": "
      "\"A\"}, "
      "{\"ID\": 5, \"NA1\": \"B\", \"LD1\": {\"SID\": 3}, \"NT1\": []}]} ";
  // "NTS" refers to 3 before the text defines it, and so does the part's "NT1" before its "LD1".
  // It loads because maps with reordered keys go through the map form, where the order in the text
  // does not matter. Saving then restores the usual order and numbers.
  EXPECT_EQ(Save(LoadText(spaced)), kDiamondText);
  const std::string inOrder = "\"TT1\": \"Demo\", \"BB1\": 120.0";
  std::string reordered = kDiamondText;
  reordered.replace(reordered.find(inOrder), inOrder.size(), "\"BB1\": 120.0, \"TT1\": \"Demo\"");
  EXPECT_EQ(Save(LoadText(reordered)), kDiamondText);
  // Unknown keys are skipped.
  std::string extra = kDiamondText;
  // Goes in just before the closing brace, so the unknown key is the last one of the song's map.
  // Its value is nested, so skipping must pass over a whole list with a map inside.
  extra.insert(extra.size() - 1, ", \"XX9\": [1, {\"a\": null}]");
  EXPECT_EQ(Save(LoadText(extra)), kDiamondText);
}

TEST(PersistableText, BadInputGivesTheMapFormsErrorOrARefusal) {
  using K = VxLoadError::Kind;
  const std::string head = R"({"ID": 1, "TT1": "Bad", "BB1": 120.0, )";
  struct Case {
    const char* name;
    std::string text;
    K kind;
    const char* key;
  };
  // The last three cases are refused as BadText although each value in them is well-formed. "LD1"
  // may be absent, so a part whose "NT1" follows "NA1" already reads as one without a lead, and a
  // late "LD1" is an error. The required keys "TT1" and "BB1" may change places, as the test
  // before this one shows.
  const std::vector<Case> cases = {
      {"root without ID", R"({"TT1": "x", "BB1": 1.0, "PRT": [], "NTS": []})", K::MissingKey, "ID"},
      {"root back-reference", R"({"SID": 3})", K::MissingKey, "ID"},
      {"root null", "null", K::WrongType, ""},
      {"ID as text", R"({"ID": "1", "TT1": "x", "BB1": 1.0, "PRT": [], "NTS": []})", K::WrongType, "ID"},
      {"nested without ID", head + R"("PRT": [{"NA1": "A", "NT1": []}], "NTS": []})", K::MissingKey, "ID"},
      {"dangling SID", head + R"("PRT": [{"ID": 2, "NA1": "A", "LD1": {"SID": 9}, "NT1": []}], "NTS": []})",
       K::BadReference, "SID"},
      {"SID of another class", head + R"("PRT": [{"ID": 2, "NA1": "A", "LD1": {"SID": 2}, "NT1": []}], "NTS": []})",
       K::BadReference, "SID"},
      {"SID not a number", head + R"("PRT": [], "NTS": [{"SID": "3"}]})", K::WrongType, "SID"},
      {"item not a map", head + R"("PRT": [], "NTS": [5]})", K::WrongType, ""},
      {"list is a map", head + R"("PRT": {}, "NTS": []})", K::WrongType, "PRT"},
      {"text where a number belongs", head + R"("PRT": [], "NTS": [{"ID": 2, "NN1": "60", "WW1": 0.1}]})", K::WrongType,
       "NN1"},
      {"missing nested key", head + R"("PRT": [], "NTS": [{"ID": 2, "NN1": 60}]})", K::MissingKey, "WW1"},
      {"missing last key", R"({"ID": 1, "TT1": "x", "BB1": 1.0, "PRT": []})", K::MissingKey, "NTS"},
      {"real out of range", R"({"ID": 1, "TT1": "x", "BB1": 1e999, "PRT": [], "NTS": []})", K::BadText, ""},
      {"text after the map", R"({"ID": 1, "TT1": "x", "BB1": 1.0, "PRT": [], "NTS": []} 5)", K::BadText, ""},
      // What this system never writes and the map form would take as it comes:
      {"ID and SID in one map", head + R"("PRT": [], "NTS": [], "SID": 4})", K::BadText, ""},
      {"a repeated key", head + R"("PRT": [], "NTS": [], "TT1": "again"})", K::BadText, ""},
      {"an optional key after what follows it",
       head + R"("PRT": [{"ID": 2, "NA1": "A", "NT1": [], )"
              R"("LD1": {"ID": 3, "NN1": 1, "WW1": 0.5}}], "NTS": []})",
       K::BadText, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      LoadText(c.text);
      ADD_FAILURE() << "loaded";
    } catch (const VxLoadError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_EQ(e.key(), c.key) << e.what();
    }
  }
}

// Part i leads with the last note of part i - 1 (every third part).
std::shared_ptr<DemoSong> MakeBigChain(int aParts, int aNotesPerPart) {
  auto song = std::make_shared<DemoSong>();
  std::shared_ptr<DemoNote> last;
  for (int i = 0; i < aParts; ++i) {
    auto part = std::make_shared<DemoPart>();
    part->mName = "part " + std::to_string(i);
    // Part 0 has no earlier note to lead with, so the first lead is that of part 3.
    if (last && i % 3 == 0) part->mLead = last;
    for (int n = 0; n < aNotesPerPart; ++n) {
      auto note = std::make_shared<DemoNote>();
      // Pitches are unique as long as a part has at most 1000 notes. With 40 parts of 200 notes
      // the last one is 39 * 1000 + 199 = 39199, which the test below looks for in the text.
      note->mPitch = i * 1000 + n;
      part->mNotes.push_back(note);
    }
    // Needs at least one note in each part, since back() on an empty vector is undefined.
    last = part->mNotes.back();
    song->mParts.push_back(part);
  }
  song->mNotes.push_back(last);
  return song;
}

TEST(PersistableText, ItemsReferringToObjectsOfEarlierItemsGiveTheSameGraph) {
  const auto song = MakeBigChain(40, 200);
  const std::string text = Save(song);
  const auto loaded = LoadText(text);
  EXPECT_EQ(Save(loaded), text);
  // Compares pointers, so an equal copy of the note would not pass: the lead must be the very
  // object that was loaded with the part before.
  for (std::size_t i = 3; i < loaded->mParts.size(); i += 3) {
    EXPECT_EQ(loaded->mParts[i]->mLead, loaded->mParts[i - 1]->mNotes.back()) << i;
  }
  EXPECT_EQ(loaded->mNotes[0], loaded->mParts.back()->mNotes.back());
  // A defect in a late part is reported with its key.
  std::string broken = text;
  broken.replace(broken.rfind("\"NN1\": 39199"), 13, "\"NN1\": \"x\"");
  try {
    LoadText(broken);
    ADD_FAILURE() << "loaded";
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.kind(), VxLoadError::Kind::WrongType);
    EXPECT_EQ(e.key(), "NN1");
  }
}

}  // namespace
