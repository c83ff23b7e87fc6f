// Saved maps of the model classes: exact texts, back-references, save -> load -> save identity,
// shared objects after a load, and the refusal of defective maps.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "VxModelTestKit.h"

namespace {

using Factory = std::function<std::shared_ptr<VxPersistable>()>;

// Wraps construction in a callable so a table row can name a class without making an object yet.
// Each call gives a new object in its default state, so a test that calls it twice gets two
// independent instances.
template <class T>
Factory Fresh() {
  return [] { return std::make_shared<T>(); };
}

// ---- Non-default objects of every class ----

std::shared_ptr<VxPitchEvent> RichNote() { return std::make_shared<VxPitchEvent>(60, 480, 240, 100); }

// Sets fields away from their defaults, so a field lost by saving or loading shows up as a
// difference. Each call builds a new phrase, so two callers share nothing unless they pass on the
// same pointer.
std::shared_ptr<VxPhrase> RichPhrase() {
  auto phrase = std::make_shared<VxPhrase>();
  phrase->SetTrackNumber(2);
  phrase->SetModelNumber(1);
  // The quote, the backslash, the tab and the non-ASCII letter need care in JSON text, so this
  // name also tests that escaping is undone exactly on load.
  phrase->SetName("Lead \"A\"\\\t é");
  phrase->SetCriteria({{"genre", {5, 7}}, {"measures", {2}}});
  phrase->SetFirstPackSource(3, 14);
  // The 0 here is a real index and differs from the default pair [-1, -1], so a loader that took 0
  // for "not set" would be noticed.
  phrase->SetSecondPackSource(4, 0);
  phrase->SetOrigin(VX_PHRASE_ORIGIN_SERVER);
  phrase->SetReplaced(true);
  phrase->SetEdited(true);
  phrase->AddNote(60, 0, 1000, 100);
  // The second note starts at tick 4000 and so reaches into a second measure. That is why a loaded
  // copy is expected to report a length of 2 measures.
  phrase->AddNote(64, 4000, 2000, 90);
  return phrase;
}

// The constructor arguments go, in this order, to the saved keys TT1, TR1, TM1, VA1 and VS1. The
// passage carries its own phrase and its own note, so its saved map holds a nested object as well
// as a note list.
std::shared_ptr<VxPassage> RichPassage() {
  auto passage = std::make_shared<VxPassage>(3, 2, 1, 2, 1);
  passage->SetSourcePhrase(RichPhrase());
  passage->SetGroup(4);
  passage->SetParameters({{"Type", VX_VARIATION_TRIPLE_VOICE}, {"Offset1", 5}, {"Offset2", -7}});
  passage->AddNote(62, 4000, 500, 90);
  // This value is deliberately one that does not reach the saved map: after a load the index is
  // expected to be 0 again, not 9.
  passage->SetRunTimeIndex(9);
  return passage;
}

// The filters hold a list inside a map, which the deep-copy test relies on: it changes the inner
// list of a copy and checks that this source keeps [1, 2].
std::shared_ptr<VxInstrumentRef> RichInstrument() {
  auto ref = std::make_shared<VxInstrumentRef>();
  ref->SetFilters({{"role", "bass"}, {"kinds", {1, 2}}});
  ref->SetSoundFontPreset("Piano\\Grand", "/home/u/sf/piano.sf2", 128, 5);
  return ref;
}

// Modulation 0 and expression 127 are edge values that must not be confused with the unset value
// -1. The audible and muted flags are both the opposite of what a new track saves, so neither can
// pass by staying at its default.
std::shared_ptr<VxLane> RichLane() {
  auto lane = std::make_shared<VxLane>();
  lane->SetGroup(2);
  lane->SetTrackNumber(1);
  lane->SetKeptNumber(1);
  lane->SetInstrumentRef(RichInstrument());
  lane->SetChannel(9);
  lane->SetVolume(100);
  lane->SetModulation(0);
  lane->SetExpression(127);
  lane->SetName("Drums");
  lane->SetTrackKind(VX_TRACK_KIND_PERCUSSION);
  lane->SetMarkedAudible(false);
  lane->SetMuted(true);
  return lane;
}

// The placement is built with true as second argument, yet a loaded copy is expected to answer
// false from IsFull(). Only the offset, the fill state and the passage come back from the map.
std::shared_ptr<VxPlacement> RichPlacement() {
  auto placement = std::make_shared<VxPlacement>(RichPassage(), true);
  placement->SetOffset(3);
  placement->SetFillState(VX_FILL_REPEAT);
  return placement;
}

// Holds two placements, so the saved list FII has more than one item. The rich one comes first
// because mutations made with Inside reach only item 0 of a list.
std::shared_ptr<VxPartModel> RichPart() {
  auto part = std::make_shared<VxPartModel>(2, 1, "Chorus");
  part->Place(RichPlacement());
  part->Place(std::make_shared<VxPlacement>(MakePassage(0, 2)));
  return part;
}

// The deepest of these graphs: slot, part, placement, passage, phrase and notes. Saving it runs
// through the nested maps of most of the other classes at once.
std::shared_ptr<VxFormSlot> RichSlot() {
  auto slot = std::make_shared<VxFormSlot>(2, 1);
  slot->SetOrderNumber(4);
  slot->SetPartModel(RichPart());
  return slot;
}

// ---- Exact texts ----

TEST(ModelSave, NewObjectsGiveTheirExactMaps) {
  struct Case {
    const char* name;
    Factory make;
    const char* text;
  };
  // The texts fix the order of the keys as well as their values, so a reordered field fails here.
  // A reference that is null leaves its key out altogether: a new track has no II1, a new
  // placement no FF1, a new slot no SS1 and a new passage no OR1.
  const Case cases[] = {
      {"note", Fresh<VxPitchEvent>(), R"({"ID": 1, "TY1": 1, "TI1": 0, "LL1": 0, "NN1": 0, "VV1": 0})"},
      {"phrase", Fresh<VxPhrase>(),
       R"({"ID": 1, "TR2": 0, "MM1": 0, "NN1": "", "CH0": false, "EVC": false, "FF1": {}, "SS1": [-1, -1], )"
       R"("SS2": [-1, -1], "OO1": 0, "LE1": 0, "EE2": []})"},
      {"passage", [] { return std::make_shared<VxPassage>(2, 3, 1, 1, 0); },
       R"({"ID": 1, "TT1": 2, "TR1": 3, "FG1": 0, "TM1": 1, "VA1": 1, "VS1": 0, "VI1": {"Type": 0}, "LE1": 0, )"
       R"("EE1": []})"},
      {"instrument", Fresh<VxInstrumentRef>(),
       R"({"ID": 1, "SR1": 0, "NN1": "", "FF1": "", "OO1": -1, "LL1": -1, "PR1": 0, "PR2": 0, "SS1": {}})"},
      {"track", Fresh<VxLane>(),
       R"({"ID": 1, "TG1": 0, "NN1": -1, "ON1": -1, "CC1": -1, "VV1": -1, "MM1": -1, "EE1": -1, "NA1": "", )"
       R"("TY1": 0, "TA1": -1, "VI1": true, "MM2": false})"},
      {"placement", Fresh<VxPlacement>(), R"({"ID": 1, "OF1": 0, "FS1": 0})"},
      {"part model", Fresh<VxPartModel>(), R"({"ID": 1, "TT1": 0, "MM1": 0, "NN1": "", "FII": []})"},
      {"form slot", Fresh<VxFormSlot>(), R"({"ID": 1, "OO1": -1, "TT1": 0, "MM1": 0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto object = c.make();
    // The pass remembers which objects were already written and hands out their numbers. It is
    // made anew for each case, so numbering restarts at 1. Saving the same object again within it
    // yields only the back-reference {"SID": 1}.
    VxSavePass pass;
    EXPECT_EQ(JsonSavedText(object->SaveToMap()), c.text);
    EXPECT_EQ(JsonSavedText(object->SaveToMap()), R"({"SID": 1})");
  }
}

// Two slots share one part, and both are saved inside one pass. The first writes the whole tree,
// the second must refer back to the part instead of repeating it.
TEST(ModelSave, NestedSlotWritesSharedObjectsOnce) {
  auto phrase = std::make_shared<VxPhrase>();
  phrase->SetTrackNumber(2);
  phrase->SetModelNumber(1);
  phrase->SetName("Lead");
  phrase->SetCriteria({{"genre", {5, 7}}});
  phrase->SetFirstPackSource(3, 14);
  phrase->SetOrigin(VX_PHRASE_ORIGIN_SERVER);
  phrase->AddNote(60, 0, 1000, 100);
  // Its own note at tick 4000 gives the passage LE1 2, while the phrase below it, with one note
  // from 0 to 1000, gets LE1 1. Each length comes from the object's own notes.
  auto passage = std::make_shared<VxPassage>(3, 2, 1, 1, 0);
  passage->SetSourcePhrase(phrase);
  passage->AddNote(62, 4000, 500, 90);
  auto part = std::make_shared<VxPartModel>(3, 1, "Chorus");
  part->Place(std::make_shared<VxPlacement>(passage));
  auto first = std::make_shared<VxFormSlot>(3, 1);
  first->SetOrderNumber(4);
  first->SetPartModel(part);
  auto second = std::make_shared<VxFormSlot>(3, 1);
  second->SetOrderNumber(5);
  second->SetPartModel(part);

  // Numbers are given on first visit, parents before children: slot 1, part 2, placement 3,
  // passage 4, phrase 5, the phrase's note 6, the passage's note 7. The phrase precedes the
  // passage's own notes because OR1 is written right after the ID. The second slot then gets 8 and
  // names the part as SID 2, so both saves must stay under this one pass.
  VxSavePass pass;
  EXPECT_EQ(JsonSavedText(first->SaveToMap()),
            R"({"ID": 1, "OO1": 4, "TT1": 3, "MM1": 1, "SS1": {"ID": 2, "TT1": 3, "MM1": 1, "NN1": "Chorus", )"
            R"("FII": [{"ID": 3, "OF1": 0, "FS1": 0, "FF1": {"ID": 4, "OR1": {"ID": 5, "TR2": 2, "MM1": 1, )"
            R"("NN1": "Lead", "CH0": false, "EVC": false, "FF1": {"genre": [5, 7]}, "SS1": [3, 14], )"
            R"("SS2": [-1, -1], "OO1": 1, "LE1": 1, "EE2": [{"ID": 6, "TY1": 1, "TI1": 0, "LL1": 1000, "NN1": 60, )"
            R"("VV1": 100}]}, "TT1": 3, "TR1": 2, "FG1": 0, "TM1": 1, "VA1": 1, "VS1": 0, "VI1": {"Type": 0}, )"
            R"("LE1": 2, "EE1": [{"ID": 7, "TY1": 1, "TI1": 4000, "LL1": 500, "NN1": 62, "VV1": 90}]}}]}})");
  EXPECT_EQ(JsonSavedText(second->SaveToMap()), R"({"ID": 8, "OO1": 5, "TT1": 3, "MM1": 1, "SS1": {"SID": 2}})");
}

// ---- Save -> load -> save ----

TEST(ModelSave, EveryClassSavesLoadsAndSavesTheSameText) {
  // The load member hides the class from the loop: LoadText needs it as a template argument, so
  // each row binds it in a lambda that returns the common base pointer.
  struct Case {
    const char* name;
    Factory make;
    std::function<std::shared_ptr<VxPersistable>(const std::string&)> load;
  };
  const Case cases[] = {
      {"note", [] { return RichNote(); }, [](const std::string& t) { return LoadText<VxPitchEvent>(t); }},
      {"phrase", [] { return RichPhrase(); }, [](const std::string& t) { return LoadText<VxPhrase>(t); }},
      {"passage", [] { return RichPassage(); }, [](const std::string& t) { return LoadText<VxPassage>(t); }},
      {"instrument", [] { return RichInstrument(); },
       [](const std::string& t) { return LoadText<VxInstrumentRef>(t); }},
      {"track", [] { return RichLane(); }, [](const std::string& t) { return LoadText<VxLane>(t); }},
      {"placement", [] { return RichPlacement(); }, [](const std::string& t) { return LoadText<VxPlacement>(t); }},
      {"part model", [] { return RichPart(); }, [](const std::string& t) { return LoadText<VxPartModel>(t); }},
      {"form slot", [] { return RichSlot(); }, [](const std::string& t) { return LoadText<VxFormSlot>(t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = SaveText(*c.make());
    const auto loaded = c.load(text);
    // The texts are compared whole, ID numbers included. The loaded graph must therefore be
    // visited in the same order and share the same objects as the one it came from.
    EXPECT_EQ(SaveText(*loaded), text);
  }
}

TEST(ModelSave, LoadedValuesAndWhatIsNotSaved) {
  // Loads from the rich phrase's text and checks the values themselves, since a field that was
  // neither saved nor loaded would still give two equal texts in the round-trip test.
  const auto phrase = LoadText<VxPhrase>(SaveText(*RichPhrase()));
  EXPECT_EQ(phrase->GetFirstPackSource(), VxPackSource(3, 14));
  EXPECT_EQ(phrase->GetSecondPackSource(), VxPackSource(4, 0));
  EXPECT_EQ(phrase->GetName(), "Lead \"A\"\\\t é");
  EXPECT_TRUE(phrase->IsReplaced());
  EXPECT_TRUE(phrase->IsEdited());
  EXPECT_EQ(phrase->GetLengthInMeasures(), 2);
  EXPECT_EQ(phrase->GetNotes()->size(), 2u);
  // The statistics are not saved: they stay at their start values whatever notes were loaded.
  EXPECT_EQ(JsonSavedText(phrase->GetNoteStats()),
            R"({"min_note": 127, "max_note": 0, "min_length": 64000, "max_length": 0})");
  // Loading brings back the numbers of the pack source, here 3 and 14, but does not resolve them
  // to a phrase. The pointer stays null after the load.
  EXPECT_EQ(phrase->mPackPhrase1, nullptr);

  const auto passage = LoadText<VxPassage>(SaveText(*RichPassage()));
  EXPECT_EQ(passage->GetRunTimeIndex(), 0);
  EXPECT_EQ(passage->GetGroup(), 4);
  ASSERT_NE(passage->GetSourcePhrase(), nullptr);
  EXPECT_EQ(passage->GetSourcePhrase()->GetModelNumber(), 1);

  const auto placement = LoadText<VxPlacement>(SaveText(*RichPlacement()));
  EXPECT_FALSE(placement->IsFull());
  EXPECT_EQ(placement->GetOffset(), 3);
  EXPECT_EQ(placement->GetFillState(), VX_FILL_REPEAT);

  // A left-out reference key is valid input and loads as a null pointer. The next checks confirm
  // the same for the part of a slot and the instrument of a track.
  const auto empty = LoadText<VxPlacement>(R"({"ID": 1, "OF1": 0, "FS1": 0})");
  EXPECT_EQ(empty->GetPassage(), nullptr);
  const auto slot = LoadText<VxFormSlot>(R"({"ID": 1, "OO1": -1, "TT1": 0, "MM1": 0})");
  EXPECT_EQ(slot->GetPartModel(), nullptr);
  const auto lane = LoadText<VxLane>(SaveText(*std::make_shared<VxLane>()));
  EXPECT_EQ(lane->GetInstrumentRef(), nullptr);

  // A parameter map changed through its getter is saved with the change.
  auto changed = RichPassage();
  // The getter hands out the live map, not a copy, so an edit through it must reach the next save.
  // Only Offset1 changes; Type 4 and Offset2 -7 keep their values and their places in the expected
  // text.
  changed->GetParameters()["Offset1"] = 6;
  EXPECT_NE(SaveText(*changed).find(R"("VI1": {"Type": 4, "Offset1": 6, "Offset2": -7})"), std::string::npos);
}

// One graph in the song's order, with every kind of sharing the model allows.
TEST(ModelSave, SharedObjectsComeBackAsOneInstance) {
  auto song = std::make_shared<TestSong>();
  auto instrument = RichInstrument();
  // Tracks 0 and 1 get the same instrument object and track 2 none, which gives one shared
  // reference and one null reference to check after the load.
  for (int i = 0; i < 3; ++i) {
    auto lane = std::make_shared<VxLane>();
    lane->SetTrackNumber(i);
    if (i < 2) lane->SetInstrumentRef(instrument);
    song->mTracks.push_back(lane);
  }
  auto phrase = RichPhrase();
  auto a = std::make_shared<VxPassage>(2, 0, 1, 1, 0);
  auto b = std::make_shared<VxPassage>(2, 0, 1, 2, 1);
  // This passage has no source phrase and is used by no placement, so it can be saved only through
  // the song's own passage list.
  auto unplaced = std::make_shared<VxPassage>(2, 2, 1, 1, 0);
  a->SetSourcePhrase(phrase);
  b->SetSourcePhrase(phrase);
  a->AddNote(50, 0, 4000, 80);
  // Pushing into the list directly adds the phrase's very note object, where AddNote would take
  // values for a note. After the load, entry 1 of this list and entry 0 of the phrase's list must
  // again be the same pointer.
  a->GetNotes()->push_back(phrase->GetNotes()->at(0));  // one note in two lists
  b->AddNote(52, 0, 8000, 80);
  auto chorus = std::make_shared<VxPartModel>(2, 1, "Chorus");
  auto verse = std::make_shared<VxPartModel>(5, 1, "Verse");
  chorus->Place(std::make_shared<VxPlacement>(a));
  chorus->Place(std::make_shared<VxPlacement>(a));  // one passage placed twice
  // Placing at 0 pushes the others back. The two placements of a, one measure each, stood at 0 and
  // 1; b has a note of 8000 ticks and takes two measures, so they move to 2 and 3.
  chorus->Place(std::make_shared<VxPlacement>(b), 0);
  // The list keeps the order in which placements were added, not the order of their offsets. The
  // one just added at offset 0 is therefore the last item.
  chorus->GetPlacements().back()->SetFillState(VX_FILL_FIRST);
  verse->Place(std::make_shared<VxPlacement>(b));
  // The chorus appears twice, so slots 0 and 2 must load with one and the same part. Order numbers
  // are read from the list size before the push and so run 0, 1, 2.
  for (const auto& part : {chorus, verse, chorus}) {
    auto slot = std::make_shared<VxFormSlot>(part->GetPartType(), part->GetModelNumber());
    slot->SetOrderNumber(static_cast<std::int64_t>(song->mSlots.size()));
    slot->SetPartModel(part);
    song->mSlots.push_back(slot);
  }
  // A slot without a part stands at the end, to check that a missing part next to shared ones
  // stays null and does not pick up a neighbour's.
  song->mSlots.push_back(std::make_shared<VxFormSlot>());
  song->mParts = {chorus, verse};
  song->mPassages = {a, b, unplaced};

  const std::string text = SaveText(*song);
  const auto loaded = LoadText<TestSong>(text);
  // Equal text shows that the loaded graph shares objects in the same way. The pointer comparisons
  // that follow say which link is wrong when it does not.
  EXPECT_EQ(SaveText(*loaded), text);

  ASSERT_EQ(loaded->mTracks.size(), 3u);
  ASSERT_NE(loaded->mTracks[0]->GetInstrumentRef(), nullptr);
  // Compares pointers, not contents: two equal copies of the instrument would fail here.
  EXPECT_EQ(loaded->mTracks[0]->GetInstrumentRef(), loaded->mTracks[1]->GetInstrumentRef());
  EXPECT_EQ(loaded->mTracks[2]->GetInstrumentRef(), nullptr);
  ASSERT_EQ(loaded->mSlots.size(), 4u);
  EXPECT_EQ(loaded->mSlots[0]->GetPartModel(), loaded->mParts[0]);
  EXPECT_EQ(loaded->mSlots[2]->GetPartModel(), loaded->mParts[0]);
  EXPECT_EQ(loaded->mSlots[1]->GetPartModel(), loaded->mParts[1]);
  EXPECT_EQ(loaded->mSlots[3]->GetPartModel(), nullptr);
  const auto& placements = loaded->mParts[0]->GetPlacements();
  ASSERT_EQ(placements.size(), 3u);
  EXPECT_EQ(placements[0]->GetPassage(), loaded->mPassages[0]);
  EXPECT_EQ(placements[1]->GetPassage(), loaded->mPassages[0]);
  EXPECT_EQ(placements[2]->GetPassage(), loaded->mPassages[1]);
  EXPECT_EQ(loaded->mParts[1]->GetPlacements()[0]->GetPassage(), loaded->mPassages[1]);
  EXPECT_EQ(loaded->mPassages[0]->GetSourcePhrase(), loaded->mPassages[1]->GetSourcePhrase());
  EXPECT_EQ(loaded->mPassages[0]->GetNotes()->at(1), loaded->mPassages[0]->GetSourcePhrase()->GetNotes()->at(0));
  EXPECT_EQ(loaded->mPassages[2]->GetSourcePhrase(), nullptr);
  // Offsets and list order survive: the pushed placements were laid out before saving.
  std::vector<std::int64_t> offsets;
  for (const auto& p : placements) offsets.push_back(p->GetOffset());
  EXPECT_EQ(offsets, (std::vector<std::int64_t>{2, 3, 0}));
  EXPECT_EQ(loaded->mParts[0]->GetRunTimeIndex(), 0);
}

// ---- Note lists read from the saved text ----

// A song whose note lists hold notes of their own, a note of the source phrase, a note of their own
// a second time and a note of an earlier passage.
std::shared_ptr<TestSong> MakeSharingSong() {
  // The lists come out as follows. The phrase holds 60 and 62; a holds its own 50, the phrase's
  // 62, its own 52 and its own 50 again; b holds its own 55 and a's 52. Indexes used by the tests
  // depend on this order.
  auto song = std::make_shared<TestSong>();
  auto phrase = std::make_shared<VxPhrase>();
  phrase->AddNote(60, 0, 240, 100);
  phrase->AddNote(62, 240, 240, 90);
  auto a = std::make_shared<VxPassage>(2, 0, 1, 1, 0);
  auto b = std::make_shared<VxPassage>(2, 1, 1, 2, 1);
  a->SetSourcePhrase(phrase);
  b->SetSourcePhrase(phrase);
  a->AddNote(50, 0, 4000, 80);
  a->GetNotes()->push_back(phrase->GetNotes()->at(1));
  // AddNote appends without sorting: this note at tick 100 lands at index 2, behind the phrase's
  // note at tick 240. The push into b further down relies on it being at that index.
  a->AddNote(52, 100, 200, 70);
  a->GetNotes()->push_back(a->GetNotes()->at(0));
  b->AddNote(55, 7, 3, 9);
  b->GetNotes()->push_back(a->GetNotes()->at(2));
  song->mPassages = {a, b};
  return song;
}

// Loads straight from the text through a reader, with default limits. The other route, used for
// comparison below, first parses the text into a JSON value and passes that to LoadRoot. Both must
// give the same graph and the same refusals.
std::shared_ptr<TestSong> LoadThroughText(const std::string& aText) {
  VxJsonReader json(aText, VxJsonLimits{});
  return LoadSavedText<TestSong>(json, 1);
}

TEST(ModelLoad, NoteListsReadFromTheTextKeepSharedNotesShared) {
  const std::string text = SaveText(*MakeSharingSong());
  auto loaded = LoadThroughText(text);
  EXPECT_EQ(SaveText(*loaded), text);
  const auto phrase = loaded->mPassages[0]->GetSourcePhrase();
  const auto a = loaded->mPassages[0]->GetNotes();
  const auto b = loaded->mPassages[1]->GetNotes();
  ASSERT_EQ(a->size(), 4u);
  ASSERT_EQ(b->size(), 2u);
  EXPECT_EQ(a->at(1), phrase->GetNotes()->at(1));
  EXPECT_EQ(a->at(3), a->at(0));
  EXPECT_EQ(b->at(1), a->at(2));
  // Every entry, also one reached through a back-reference, owns its note (none is a bare pointer).
  for (const auto& list : {phrase->GetNotes(), a, b}) {
    // A shared_ptr can point to an object without owning it, when it is made by aliasing an empty
    // one. Such a pointer is not null but has a use count of 0, so a null check alone would not
    // catch it.
    for (const auto& note : *list) EXPECT_GT(note.use_count(), 0) << note->GetPitch();
  }
  // A note list held alone keeps its notes, those of other lists included.
  const auto kept = b;  // NOLINT(performance-unnecessary-copy-initialization): the copy is what keeps the list
  loaded.reset();
  EXPECT_EQ(kept->at(0)->GetPitch(), 55);
  EXPECT_EQ(kept->at(1)->GetPitch(), 52);
  EXPECT_EQ(kept->at(1)->GetTick(), 100);
}

TEST(ModelLoad, LongNoteListsGoThroughTheTextAsThroughTheMapForm) {
  // Numbers of every digit count up to the limits, runs of new notes longer than the writer's and the
  // reader's batches, back-references and empty entries between them, and a long list.
  auto song = std::make_shared<TestSong>();
  auto a = std::make_shared<VxPassage>(2, 0, 1, 1, 0);
  auto b = std::make_shared<VxPassage>(2, 1, 1, 2, 1);
  std::vector<std::int64_t> numbers;
  // Collects the values around each power of ten: 9, 10, 11, then 99, 100, 101 and so on. These
  // are the places where the number of digits changes.
  for (std::int64_t power = 10; power <= VX_NOTE_TICK_LIMIT; power *= 10) {
    numbers.insert(numbers.end(), {power - 1, power, power + 1});
  }
  // With 0 in front and the limit at the back, the list starts at the smallest and ends at the
  // largest allowed value. The last check of this test counts on both ends.
  numbers.insert(numbers.begin(), 0);
  numbers.push_back(VX_NOTE_TICK_LIMIT);
  for (int i = 0; i < 300; ++i) {
    const std::int64_t number = numbers[static_cast<std::size_t>(i) % numbers.size()];
    // The tick walks the list forwards and the length walks it backwards, so small ticks meet
    // large lengths. For i = 0 the tick is 0 and the length is VX_NOTE_TICK_LIMIT. The remainders
    // by 128 keep pitch and velocity within 0 to 127.
    a->AddNote(number % 128, number, numbers[numbers.size() - 1 - static_cast<std::size_t>(i) % numbers.size()],
               (number + i) % 128);
    if (i == 150) a->GetNotes()->push_back(nullptr);
    // True for i = 69, 139, 209 and 279. At the first of these the list already holds 70 notes, so
    // the repeated note 5 becomes entry 70, which is compared after the load. The list ends with
    // 300 notes, one empty entry and four repeats, 305 in all, of which 304 are written.
    if (i % 70 == 69) a->GetNotes()->push_back(a->GetNotes()->at(5));
  }
  // Ticks, lengths and velocities follow from i, so single notes can be checked by calculation.
  // The last one, i = 29999, has tick 209993 and length 1099.
  for (int i = 0; i < 30000; ++i) b->AddNote(i % 128, 7 * i, 100 + i % 1000, 127 - i % 128);
  // The last entry of a is the new note made for i = 299, since the last repeat was added at i =
  // 279. This makes the long list end with a back-reference into an earlier passage.
  b->GetNotes()->push_back(a->GetNotes()->back());
  song->mPassages = {a, b};

  const std::string text = SaveText(*song);
  // The two save helpers must produce identical text. Only then can the loaded song be measured
  // with one of them against text made by the other.
  EXPECT_EQ(SavedTextOf(*song), text);
  auto loaded = LoadThroughText(text);
  EXPECT_EQ(SavedTextOf(*loaded), text);
  const auto loadedA = loaded->mPassages[0]->GetNotes();
  const auto loadedB = loaded->mPassages[1]->GetNotes();
  ASSERT_EQ(loadedA->size(), a->GetNotes()->size() - 1);  // the empty entry is not written
  ASSERT_EQ(loadedB->size(), 30001u);
  EXPECT_EQ(loadedA->at(70), loadedA->at(5));
  EXPECT_EQ(loadedB->back(), loadedA->back());
  // Notes outlive the song and the other notes made with them.
  const std::vector<std::shared_ptr<VxPitchEvent>> kept = {loadedB->at(0), loadedB->at(29999), loadedA->at(0)};
  loaded.reset();
  EXPECT_EQ(kept[0]->GetVelocity(), 127);
  EXPECT_EQ(kept[1]->GetTick(), 7 * 29999);
  EXPECT_EQ(kept[1]->GetLength(), 100 + 29999 % 1000);
  EXPECT_EQ(kept[2]->GetTick(), 0);
  EXPECT_EQ(kept[2]->GetLength(), VX_NOTE_TICK_LIMIT);
}

// Replaces one note map inside a valid song text by a variant and loads the result by both routes.
// The variants that load guard against a reader that accepts only the exact form the writer
// produces; the others must be refused in the same way by both.
TEST(ModelLoad, NoteMapsReadFromTheTextGiveWhatTheMapFormGives) {
  const std::string text = SaveText(*MakeSharingSong());
  // The last passage's own note, followed in its list by a back-reference.
  const std::string written = R"("TY1": 1, "TI1": 7, "LL1": 3, "NN1": 55, "VV1": 9})";
  const std::size_t found = text.find(written);
  ASSERT_NE(found, std::string::npos);
  const std::size_t end = found + written.size();
  // Searches backwards from the end of the note to the nearest opening of a full map, which is the
  // start of this very note. A back-reference opens with "SID" instead and cannot match.
  const std::size_t start = text.rfind("{\"ID\": ", end);
  ASSERT_NE(start, std::string::npos);
  // The note's number depends on how many objects were written before it, so it is read from the
  // text, not fixed here. Variants that reuse it do not clash with another object's number.
  const std::string id = std::to_string(ParseJsonText(text.substr(start, end - start))["ID"].get<std::int64_t>());
  struct Case {
    const char* name;
    std::string note;
    bool loads;
  };
  // Some borders are narrow. 1000000000000000000 has 19 digits and fits a signed 64-bit integer,
  // while 99999999999999999999 exceeds even the unsigned range. A tick of -0 equals 0 and loads,
  // -5 does not. 55.0 is refused although its value is whole, and 07 is not valid JSON.
  const Case cases[] = {
      {"as written", text.substr(start, end - start), true},
      {"without spaces", "{\"ID\":" + id + R"(,"TY1":1,"TI1":7,"LL1":3,"NN1":55,"VV1":9})", true},
      {"keys in another order", "{\"ID\": " + id + R"(, "TI1": 7, "TY1": 1, "LL1": 3, "NN1": 55, "VV1": 9})", true},
      {"an unknown key after the values",
       "{\"ID\": " + id + R"(, "TY1": 1, "TI1": 7, "LL1": 3, "NN1": 55, "VV1": 9, "XX1": [1]})", true},
      {"a 19-digit number", R"({"ID": 1000000000000000000, "TY1": 1, "TI1": 7, "LL1": 3, "NN1": 55, "VV1": 9})", true},
      {"a negative number", R"({"ID": -7, "TY1": 1, "TI1": -0, "LL1": 3, "NN1": 55, "VV1": 9})", true},
      {"a tick below 0", "{\"ID\": " + id + R"(, "TY1": 1, "TI1": -5, "LL1": 3, "NN1": 55, "VV1": 9})", false},
      {"a length beyond the limit",
       "{\"ID\": " + id + R"(, "TY1": 1, "TI1": 7, "LL1": )" + std::to_string(VX_NOTE_TICK_LIMIT + 1) +
           R"(, "NN1": 55, "VV1": 9})",
       false},
      {"a pitch of 128", "{\"ID\": " + id + R"(, "TY1": 1, "TI1": 7, "LL1": 3, "NN1": 128, "VV1": 9})", false},
      {"a plain event", "{\"ID\": " + id + R"(, "TY1": 0, "TI1": 7, "LL1": 3, "NN1": 55, "VV1": 9})", false},
      {"a leading zero", "{\"ID\": " + id + R"(, "TY1": 1, "TI1": 07, "LL1": 3, "NN1": 55, "VV1": 9})", false},
      {"a real", "{\"ID\": " + id + R"(, "TY1": 1, "TI1": 7, "LL1": 3, "NN1": 55.0, "VV1": 9})", false},
      {"a number too long for 64 bits",
       R"({"ID": 99999999999999999999, "TY1": 1, "TI1": 7, "LL1": 3, "NN1": 55, "VV1": 9})", false},
      {"a missing key", "{\"ID\": " + id + R"(, "TY1": 1, "TI1": 7, "LL1": 3, "NN1": 55})", false},
  };
  // The braces give kind a defined value, so two successful loads compare equal in all members
  // without a special case.
  struct Outcome {
    bool loaded = false;
    std::string text;
    VxLoadError::Kind kind{};
    std::string key;
  };
  // Turns a load into a comparable result. Only VxLoadError counts as a refusal; another exception
  // type leaves the lambda and fails the test. Text is set only on success, kind and key only on
  // refusal.
  const auto outcome = [](const std::function<std::shared_ptr<TestSong>()>& aLoad) {
    Outcome out;
    try {
      out.text = SaveText(*aLoad());
      out.loaded = true;
    } catch (const VxLoadError& e) {
      out.kind = e.kind();
      out.key = e.key();
    }
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string variant = text;
    // Works on a fresh copy of the text each time, because start and end are offsets into the
    // unchanged text and a replacement may alter its length.
    variant.replace(start, end - start, c.note);
    const Outcome fromText = outcome([&] { return LoadThroughText(variant); });
    // Parsing happens inside the lambda, so a syntax error such as the leading zero is recorded as
    // a refusal of this route too and can be compared with the reader's.
    const Outcome fromMap = outcome([&] { return LoadRoot<TestSong>(1, ParseJsonText(variant)); });
    EXPECT_EQ(fromText.loaded, c.loads);
    EXPECT_EQ(fromText.loaded, fromMap.loaded);
    EXPECT_EQ(fromText.text, fromMap.text);
    EXPECT_EQ(fromText.kind, fromMap.kind);
    EXPECT_EQ(fromText.key, fromMap.key);
  }
}

// ---- Defective maps ----

// A mutation of a valid saved map.
using Mutation = std::function<void(VxJson&)>;

// The lambda keeps only the pointer to the key, not a copy of its text. The key must outlive the
// mutation, which holds for the string literals used here.
Mutation Drop(const char* aKey) {
  return [aKey](VxJson& aMap) { aMap.erase(aKey); };
}
// Overwrites the key or adds it when absent. The value is captured by copy, so a temporary may be
// passed.
Mutation Put(const char* aKey, const VxJson& aValue) {
  return [aKey, aValue](VxJson& aMap) { aMap[aKey] = aValue; };
}
// Applies aInner to the map nested under aKey (a map, or the first item of a list).
Mutation Inside(const char* aKey, const Mutation& aInner) {
  // Works on references into the map, so the inner change lands in aMap itself. A list must have
  // at least one item, and mutations can be nested to go deeper.
  return [aKey, aInner](VxJson& aMap) {
    VxJson& nested = aMap[aKey];
    aInner(nested.is_array() ? nested[0] : nested);
  };
}

// For each case a valid map is first shown to load, then one defect is put in. The load must
// throw, name the expected key and leave the target as it was.
TEST(ModelLoad, DefectiveMapsAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    Factory fresh;
    Factory rich;
    Mutation mutate;
    const char* key;  // the key the error names
  };
  const Factory note = [] { return RichNote(); };
  const Factory phrase = [] { return RichPhrase(); };
  const Factory passage = [] { return RichPassage(); };
  const Factory instrument = [] { return RichInstrument(); };
  const Factory lane = [] { return RichLane(); };
  const Factory placement = [] { return RichPlacement(); };
  const Factory part = [] { return RichPart(); };
  const Factory slot = [] { return RichSlot(); };
  // One past the largest measure count, so the cases using it test the border itself and not just
  // some huge value.
  const std::int64_t tooLong = VX_MEASURE_LIMIT + 1;
  // The expected key tells which level reports the defect. A note with pitch 200 inside a phrase
  // names NN1, the note's own key, but an item of the wrong type names the list, EE2. An empty key
  // is expected where a nested object is not a map at all. In the values, {"a", 1} is a list of
  // two items, while {{"SID", 99}} is a map with one key.
  const Case cases[] = {
      {"note without ID", Fresh<VxPitchEvent>(), note, Drop("ID"), "ID"},
      {"note ID not whole", Fresh<VxPitchEvent>(), note, Put("ID", 1.5), "ID"},
      {"note without velocity", Fresh<VxPitchEvent>(), note, Drop("VV1"), "VV1"},
      {"note type as text", Fresh<VxPitchEvent>(), note, Put("TY1", "1"), "TY1"},
      {"note of unknown type", Fresh<VxPitchEvent>(), note, Put("TY1", 2), "TY1"},
      {"note pitch 128", Fresh<VxPitchEvent>(), note, Put("NN1", 128), "NN1"},
      {"note velocity -1", Fresh<VxPitchEvent>(), note, Put("VV1", -1), "VV1"},
      {"note negative length", Fresh<VxPitchEvent>(), note, Put("LL1", -5), "LL1"},
      {"note negative tick", Fresh<VxPitchEvent>(), note, Put("TI1", -1), "TI1"},
      {"note tick past the limit", Fresh<VxPitchEvent>(), note, Put("TI1", VX_NOTE_TICK_LIMIT + 1), "TI1"},
      {"note length beyond 64 bits", Fresh<VxPitchEvent>(), note, Put("LL1", UINT64_MAX), "LL1"},
      {"phrase without EVC", Fresh<VxPhrase>(), phrase, Drop("EVC"), "EVC"},
      {"phrase flag as number", Fresh<VxPhrase>(), phrase, Put("CH0", 1), "CH0"},
      {"phrase criteria not a map", Fresh<VxPhrase>(), phrase, Put("FF1", VxJson::array()), "FF1"},
      {"phrase source too short", Fresh<VxPhrase>(), phrase, Put("SS1", {1}), "SS1"},
      {"phrase source of texts", Fresh<VxPhrase>(), phrase, Put("SS2", {"a", 1}), "SS2"},
      {"phrase negative length", Fresh<VxPhrase>(), phrase, Put("LE1", -1), "LE1"},
      {"phrase length past the limit", Fresh<VxPhrase>(), phrase, Put("LE1", tooLong), "LE1"},
      {"phrase notes not a list", Fresh<VxPhrase>(), phrase, Put("EE2", 5), "EE2"},
      {"phrase note item not a map", Fresh<VxPhrase>(), phrase, Inside("EE2", [](VxJson& n) { n = 3; }), "EE2"},
      {"phrase item not a note", Fresh<VxPhrase>(), phrase, Inside("EE2", Put("TY1", 0)), "EE2"},
      {"phrase note pitch 200", Fresh<VxPhrase>(), phrase, Inside("EE2", Put("NN1", 200)), "NN1"},
      {"phrase note unknown back-reference", Fresh<VxPhrase>(), phrase,
       Inside("EE2",
              [](VxJson& n) {
                // Replaces the whole first note by a back-reference. Number 99 is in no table
                // here, so it must be refused as unknown.
                n = {{"SID", 99}};
              }),
       "SID"},
      {"phrase note back-reference to a track", Fresh<VxPhrase>(), phrase,
       Inside("EE2",
              [](VxJson& n) {
                // Number 42 does exist in the table but belongs to a track. The reference is found
                // and must still be refused, because the class does not fit.
                n = {{"SID", 42}};
              }),
       "SID"},
      {"passage without FG1", Fresh<VxPassage>(), passage, Drop("FG1"), "FG1"},
      {"passage parameters not a map", Fresh<VxPassage>(), passage, Put("VI1", VxJson::array()), "VI1"},
      {"passage negative length", Fresh<VxPassage>(), passage, Put("LE1", -3), "LE1"},
      {"passage phrase not a map", Fresh<VxPassage>(), passage, Put("OR1", "x"), ""},
      {"passage phrase unknown", Fresh<VxPassage>(), passage, Put("OR1", {{"SID", 99}}), "SID"},
      {"passage phrase is a track", Fresh<VxPassage>(), passage, Put("OR1", {{"SID", 42}}), "SID"},
      {"passage phrase without TR2", Fresh<VxPassage>(), passage, Inside("OR1", Drop("TR2")), "TR2"},
      {"passage item not a note", Fresh<VxPassage>(), passage, Inside("EE1", Put("TY1", 0)), "EE1"},
      {"instrument without PR2", Fresh<VxInstrumentRef>(), instrument, Drop("PR2"), "PR2"},
      {"instrument kind 3", Fresh<VxInstrumentRef>(), instrument, Put("SR1", 3), "SR1"},
      {"instrument offset -2", Fresh<VxInstrumentRef>(), instrument, Put("OO1", -2), "OO1"},
      {"instrument size as text", Fresh<VxInstrumentRef>(), instrument, Put("LL1", "big"), "LL1"},
      {"instrument preset 70000", Fresh<VxInstrumentRef>(), instrument, Put("PR2", 70000), "PR2"},
      {"instrument name as number", Fresh<VxInstrumentRef>(), instrument, Put("NN1", 5), "NN1"},
      {"track without TA1", Fresh<VxLane>(), lane, Drop("TA1"), "TA1"},
      {"track channel 256", Fresh<VxLane>(), lane, Put("CC1", 256), "CC1"},
      {"track channel -2", Fresh<VxLane>(), lane, Put("CC1", -2), "CC1"},
      {"track volume 128", Fresh<VxLane>(), lane, Put("VV1", 128), "VV1"},
      {"track expression -5", Fresh<VxLane>(), lane, Put("EE1", -5), "EE1"},
      {"track mute as text", Fresh<VxLane>(), lane, Put("MM2", "no"), "MM2"},
      {"track instrument not a map", Fresh<VxLane>(), lane, Put("II1", "x"), ""},
      {"track instrument unknown", Fresh<VxLane>(), lane, Put("II1", {{"SID", 99}}), "SID"},
      {"track instrument without SS1", Fresh<VxLane>(), lane, Inside("II1", Drop("SS1")), "SS1"},
      {"placement without OF1", Fresh<VxPlacement>(), placement, Drop("OF1"), "OF1"},
      {"placement negative offset", Fresh<VxPlacement>(), placement, Put("OF1", -1), "OF1"},
      {"placement offset past the limit", Fresh<VxPlacement>(), placement, Put("OF1", tooLong), "OF1"},
      {"placement fill state 3", Fresh<VxPlacement>(), placement, Put("FS1", 3), "FS1"},
      {"placement passage is a track", Fresh<VxPlacement>(), placement, Put("FF1", {{"SID", 42}}), "SID"},
      {"placement passage too long", Fresh<VxPlacement>(), placement, Inside("FF1", Put("LE1", tooLong)), "LE1"},
      {"part without FII", Fresh<VxPartModel>(), part, Drop("FII"), "FII"},
      {"part label as number", Fresh<VxPartModel>(), part, Put("NN1", 7), "NN1"},
      {"part placement not a map", Fresh<VxPartModel>(), part, Inside("FII", [](VxJson& p) { p = 5; }), ""},
      {"part placement fill state 9", Fresh<VxPartModel>(), part, Inside("FII", Put("FS1", 9)), "FS1"},
      {"slot without OO1", Fresh<VxFormSlot>(), slot, Drop("OO1"), "OO1"},
      {"slot part is a track", Fresh<VxFormSlot>(), slot, Put("SS1", {{"SID", 42}}), "SID"},
      {"slot part without FII", Fresh<VxFormSlot>(), slot, Inside("SS1", Drop("FII")), "FII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VxJson valid = ParseJsonText(SaveText(*c.rich()));
    {
      // The unchanged map must load first; otherwise a refusal further down could have some cause
      // other than the mutation. It uses a table of its own, so none of its objects are known to
      // the second load.
      VxObjectTable table;
      EXPECT_EQ(c.fresh()->LoadFromMap(1, table, valid), 0);
    }
    VxJson broken = valid;
    c.mutate(broken);
    const auto target = c.fresh();
    const std::string before = SaveText(*target);
    // Filled beforehand with one track under 42, the target of the wrong-class references. It
    // keeps that object alive during the load.
    VxObjectTable table{{42, std::make_shared<VxLane>()}};
    try {
      EXPECT_EQ(target->LoadFromMap(1, table, broken), 0);
      // Reached only when nothing was thrown. Without it a defective map that loads quietly would
      // pass, since the key check sits in the catch block.
      ADD_FAILURE() << "the defective map was loaded";
    } catch (const VxLoadError& e) {
      EXPECT_EQ(e.key(), c.key) << e.what();
    }
    // Compares the saved text before and after the refused load. Defects found late, such as in a
    // nested note, must therefore not leave earlier fields already overwritten.
    EXPECT_EQ(SaveText(*target), before);
  }
}

// LoadFromMap fills an object from its full map and does not follow references itself. After the
// refusal the table must still be empty, and the same note can then be loaded normally and is
// found under its saved number 1.
TEST(ModelLoad, BackReferenceIsNotAFullMap) {
  VxObjectTable table;
  auto note = std::make_shared<VxPitchEvent>();
  EXPECT_THROW(static_cast<void>(note->LoadFromMap(1, table, ParseJsonText(R"({"SID": 7})"))), VxLoadError);
  EXPECT_EQ(table.Size(), 0u);
  const VxJson saved = ParseJsonText(SaveText(*RichNote()));
  EXPECT_EQ(note->LoadFromMap(1, table, saved), 0);
  EXPECT_EQ(table.Find(1), note);
  EXPECT_EQ(note->GetPitch(), 60);
  EXPECT_EQ(note->GetTick(), 480);
}

// ---- Instrument references and tracks ----

TEST(InstrumentRef, FillingFromPacksAndSoundFonts) {
  VxInstrumentRef ref;
  ref.SetFilters({{"role", "lead"}});
  // The sound font comes first on purpose: it sets bank 128 and preset 5, so the pack entry
  // afterwards has something to reset to 0. The filters are set before both and must survive both.
  ref.SetSoundFontPreset("SF\\Piano", "/sf/a.sf2", 128, 5);
  EXPECT_EQ(ref.GetSourceKind(), VX_INSTRUMENT_SOURCE_SOUNDFONT);
  // A sound font preset has no place in a pack file, so offset and size are -1 while it is the
  // source.
  EXPECT_EQ(ref.GetByteOffset(), -1);
  EXPECT_EQ(ref.GetByteSize(), -1);
  EXPECT_EQ(ref.GetBank(), 128);
  EXPECT_EQ(ref.GetPreset(), 5);
  ref.SetFromPackEntry(
      {{"filename", "inst001_1.til"}, {"name", "Keys\\EP"}, {"offset", 1024}, {"size", 2048}, {"type", 1}});
  EXPECT_EQ(ref.GetSourceKind(), VX_INSTRUMENT_SOURCE_PACK);
  EXPECT_EQ(ref.GetName(), "Keys\\EP");
  EXPECT_EQ(ref.GetDataFilename(), "inst001_1.til");
  EXPECT_EQ(ref.GetByteOffset(), 1024);
  EXPECT_EQ(ref.GetByteSize(), 2048);
  EXPECT_EQ(ref.GetBank(), 0);
  EXPECT_EQ(ref.GetPreset(), 0);
  EXPECT_EQ(JsonSavedText(ref.GetFilters()), R"({"role": "lead"})");

  // A defective entry changes nothing.
  const std::string before = SaveText(ref);
  // This entry lacks size and type, although its first three keys are usable. The name must not be
  // taken over before the rest has been checked, which the comparison with the earlier text
  // proves.
  EXPECT_THROW(ref.SetFromPackEntry({{"filename", "x"}, {"name", "y"}, {"offset", 1}}), VxLoadError);
  EXPECT_THROW(ref.SetSoundFontPreset("n", "p", 70000, 0), std::out_of_range);
  EXPECT_EQ(SaveText(ref), before);
}

TEST(InstrumentRef, CopyIsDeep) {
  auto source = RichInstrument();
  VxInstrumentRef copy;
  copy.Copy(*source);
  EXPECT_EQ(SaveText(copy), SaveText(*source));
  // Changes a list nested inside the filters, not a top-level key, so a copy that shared inner
  // values with its source would be caught.
  copy.GetFilters()["kinds"].push_back(3);
  EXPECT_EQ(JsonSavedText(source->GetFilters()["kinds"]), "[1, 2]");
}

TEST(Lane, AccessorPairsAndRanges) {
  // A new track has -1 for its channel and controller values, meaning not set. The refused calls
  // below lie just outside the ranges: 256 for a channel, 128 and -2 for controllers. A refused
  // value leaves the old one in place.
  VxLane lane;
  lane.SetVolume(90);
  EXPECT_EQ(lane.GetVolume(), 90);
  EXPECT_EQ(lane.GetExpression(), -1);
  EXPECT_EQ(lane.GetModulation(), -1);
  EXPECT_TRUE(lane.IsMarkedAudible());
  EXPECT_FALSE(lane.IsMuted());
  EXPECT_THROW(lane.SetChannel(256), std::out_of_range);
  EXPECT_THROW(lane.SetExpression(128), std::out_of_range);
  EXPECT_THROW(lane.SetModulation(-2), std::out_of_range);
  EXPECT_EQ(lane.GetChannel(), -1);
  // The reserved value has no accessor but survives a round trip.
  auto loaded = LoadText<VxLane>(R"({"ID": 3, "TG1": 0, "NN1": -1, "ON1": -1, "CC1": 15, "VV1": -1, "MM1": -1, )"
                                 R"("EE1": -1, "NA1": "", "TY1": 0, "TA1": 77, "VI1": true, "MM2": false})");
  EXPECT_NE(SaveText(*loaded).find(R"("TA1": 77)"), std::string::npos);
}

// The setters refuse the same values that the loader refuses, offset -1 and fill state 3. If they
// accepted them, a placement could be saved to a map that no longer loads.
TEST(Placement, SettersKeepLoadableValues) {
  VxPlacement placement;
  EXPECT_THROW(placement.SetOffset(-1), std::out_of_range);
  EXPECT_THROW(placement.SetFillState(3), std::out_of_range);
  EXPECT_EQ(placement.GetOffset(), 0);
  EXPECT_EQ(placement.GetFillState(), VX_FILL_PLAIN);
}

TEST(FormSlot, CopiesTypeAndVariationWhenMade) {
  auto part = std::make_shared<VxPartModel>(4, 2, "Intro");
  VxFormSlot slot(part->GetPartType(), part->GetModelNumber());
  // The part attached here has type 1 and number 9, yet the slot keeps the 4 and 2 it was made
  // with. Attaching a part does not update these two fields, so code that swaps parts cannot read
  // the new type from the slot.
  slot.SetPartModel(std::make_shared<VxPartModel>(1, 9));
  EXPECT_EQ(slot.GetPartType(), 4);
  EXPECT_EQ(slot.GetModelNumber(), 2);
  EXPECT_EQ(slot.GetOrderNumber(), -1);
}

}  // namespace
