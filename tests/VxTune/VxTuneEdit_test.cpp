// The song's settings, lookups and labels, track removal, song-form edits, passages in parts, solo and
// mute: tables of cases that check the references stay consistent after every edit.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "VxTuneTestKit.h"

namespace {

// ---- Settings ----

TEST(VxTuneSettings, NewSong) {
  VxTune song;
  EXPECT_EQ(song.GetLabelStr(), "(no title)");
  EXPECT_EQ(song.GetAlbumStr(), "(no artist)");
  EXPECT_EQ(song.GetLenSecs(), 120.0);
  EXPECT_FALSE(song.IsTempoWhole());
  EXPECT_EQ(song.GetTicksPerSecond(), 2000);
  ASSERT_NE(song.GetAudioBin(), nullptr);
  EXPECT_TRUE(song.GetAudioBin()->empty());
  EXPECT_EQ(song.GetAudioLastOffset(), 0);
  EXPECT_FALSE(song.IsDoneAndReady());
  EXPECT_FALSE(song.IsNotSaved());
  EXPECT_EQ(song.GetShopSelectionStr(), std::nullopt);
  EXPECT_EQ(song.GenreIntelReport(), "regular");
  EXPECT_FALSE(song.actualCombinedSync());
}

TEST(VxTuneSettings, TicksPerSecondTruncatesAfterDividing) {
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
      {120, 2000}, {90, 1500}, {97, 1616}, {60, 1000}, {969, 16149}, {0, 0}, {-60, -1000}};
  for (const auto& [tempo, ticks] : cases) {
    VxTune song;
    song.SetTPQVal(tempo);
    EXPECT_TRUE(song.IsTempoWhole());
    EXPECT_EQ(song.GetLenSecs(), static_cast<double>(tempo));
    EXPECT_EQ(song.GetTicksPerSecond(), ticks) << tempo;
  }
}

TEST(VxTuneSettings, LabelsAndOriginWords) {
  VxTune song;
  const std::vector<std::pair<int, std::optional<std::string>>> labels = {
      {0, std::nullopt}, {1, "CC BY 4.0"}, {2, "Copyrighted"}, {3, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [label, text] : labels) {
    song.SetSongInitLicense(label);
    EXPECT_EQ(song.GetShopSelectionStr(), text) << label;
  }
  const std::vector<std::tuple<int, int, std::string>> origins = {
      {1, 0, "community"}, {2, 4, "community"}, {0, 1, "Tuvora"},      {0, 2, "custom"},
      {0, 4, "private"},   {0, 3, "user-defined"}, {0, 0, "regular"}, {0, 9, "regular"}};
  for (const auto& [kind, origin, word] : origins) {
    song.UnsetGeneratorComply(kind);
    song.SetMIDISource(origin);
    EXPECT_EQ(song.GenreIntelReport(), word) << kind << "/" << origin;
  }
  EXPECT_THROW(song.UnsetMethodMix(VxJson::array()), std::invalid_argument);
}

TEST(VxTuneSettings, CustomInstrumentCheck) {
  VxTune song;
  auto track = AddTrack(song, "A", 0);
  EXPECT_TRUE(song.actualCombinedSync()) << "no instrument reference";
  auto ref = std::make_shared<VxInstrumentRef>();
  track->SetSynthSound(ref);
  EXPECT_TRUE(song.actualCombinedSync()) << "new reference";
  ref->SetUserProfileInformation({{"name", "P"}, {"filename", "f.til"}, {"offset", 0}, {"size", 1}});
  EXPECT_FALSE(song.actualCombinedSync());
  ref->SetInvocationInfo("P", "/x.sf2", 0, 1);
  EXPECT_TRUE(song.actualCombinedSync()) << "SoundFont preset";
}

// ---- Lookups and labels ----

TEST(VxTuneLookups, NumbersNamesAndLabels) {
  VxTune song;
  EXPECT_EQ(AddTrack(song, "Bass", 0)->GetTrackNumberLast(), 0);
  auto second = std::make_shared<VxLane>();
  second->SetSoloName("Bass");
  EXPECT_EQ(song.AddSingleChannel(second, false), 1);
  EXPECT_EQ(second->GetOriginalPasskey(), -1);
  AddTrack(song, "Lead", 2);
  EXPECT_EQ(song.GetDeletedTrackNames(), (std::vector<std::string>{"Bass", "Bass", "Lead"}));
  EXPECT_EQ(song.GetProceduralNumber(2)->GetTrackText(), "Lead");
  EXPECT_EQ(song.GetProceduralNumber(7), nullptr);
  EXPECT_EQ(song.keyboardControlTrack(2), song.GetNewTracksAsList()[2]);
  EXPECT_EQ(song.keyboardControlTrack(-1), second);
  EXPECT_EQ(song.GetDeletedName(5), "") << "reported, never read outside the list";

  auto p1 = AddPassage(song, 0, 2, 1, {});
  auto p10 = AddPassage(song, 0, 2, 10, {});
  AddPassage(song, 0, 2, 2, {});
  AddPassage(song, 0, 10, 1, {});
  auto onSecond = AddPassage(song, 1, 2, 3, {});
  AddPassage(song, 2, 1, 1, {});
  EXPECT_EQ(song.GetSegmentLibName(p1), "Bass 2");
  EXPECT_EQ(song.GetVariationListRef(0), (std::vector<std::string>{"Bass 10", "Bass 2"}));
  EXPECT_EQ(song.GetVariationListRef(-1), (std::vector<std::string>{"Bass 10", "Bass 2", "Lead 1"}));
  EXPECT_TRUE(song.GetVariationListRef(9).empty());
  EXPECT_EQ(song.GetTempoOptions("Bass 2"),
            (std::vector<std::string>{"Original", "Variation 1", "Variation 10", "Variation 2", "Variation 3"}));
  EXPECT_EQ(song.GetTempoOptions("Nope 1"), (std::vector<std::string>{"Original"}));
  // Two tracks named "Bass": only passages of the first can be found.
  EXPECT_EQ(song.GetNeuronalAIDivision("Bass", "Bass 2", 10), p10);
  EXPECT_EQ(song.GetNeuronalAIDivision("Bass", "Bass 2", 3), nullptr) << onSecond.get();
  EXPECT_EQ(song.GetNeuronalAIDivision("Drums", "Bass 2", 1), nullptr);
  EXPECT_EQ(song.GetNeuronalAIGroup("Bass", "Bass 2"), p1->GetClone());
  EXPECT_EQ(song.OrganizeFragments(0, 2, 10), p10);
  EXPECT_EQ(song.OrganizeFragments(0, 2, 11), nullptr);
}

TEST(VxTuneLookups, FormLengthCountsEverySlot) {
  VxTune song;
  AddTrack(song, "A", 0);
  auto four = AddPassage(song, 0, 1, 1, {{60, 0, 4 * 4000 - 100, 90}});
  auto two = AddPassage(song, 0, 2, 1, {{60, 0, 2 * 4000, 90}});
  auto a = AddPart(song, 1, 1, "A");
  auto b = AddPart(song, 2, 1, "B");
  song.AddRhythmSequence(a, four);
  song.AddRhythmSequence(b, two);
  song.SwapVariationTips(song.RemoveReverbComplete(a));
  EXPECT_EQ(song.JoinTimeFrame(), 10);
  EXPECT_EQ(VxTune().JoinTimeFrame(), 0);
}

TEST(VxTuneLookups, PlayLengthRoundsHalvesToEven) {
  struct Case {
    std::int64_t tempo;  // 0 = the real 120.0 of a new song
    std::int64_t ticks;
    std::int64_t minutes, seconds;
  };
  const std::vector<Case> cases = {{120, 125000, 1, 2}, {120, 127000, 1, 4}, {0, 125000, 1, 2},
                                   {97, 100000, 1, 2},  {120, 0, 0, 0},      {60, 59999, 1, 0}};
  for (const auto& c : cases) {
    VxTune song;
    if (c.tempo > 0) song.SetTPQVal(c.tempo);
    AddTrack(song, "A", 0);
    if (c.ticks > 0) {
      auto passage = AddPassage(song, 0, 1, 1, {{60, 0, c.ticks, 90}});
      song.AddRhythmSequence(AddPart(song, 1, 1, "P"), passage);
    }
    EXPECT_EQ(song.GetSizeOfFragment(), 0) << "never renders";
    EXPECT_EQ(song.GetEventCount(), std::make_pair(c.minutes, c.seconds)) << c.tempo << " " << c.ticks;
    EXPECT_EQ(song.GetSizeOfFragment(), c.ticks);
  }
}

TEST(VxTuneLookups, PlayLengthOfAnUnrenderableSongIsZero) {
  VxTune empty;
  EXPECT_EQ(empty.GetEventCount(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
  EXPECT_EQ(empty.GetAudioBin(), nullptr) << "failed state";
  VxTune song;
  AddTrack(song, "A", 0);
  ASSERT_EQ(song.PlayGeneratedAudio(), 0);
  song.SetTPQVal(0);  // the cache stays ready; the tempo gives no ticks per second
  EXPECT_EQ(song.GetEventCount(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
}

// ---- Track removal ----

struct RemovalCase {
  const char* name;
  int removed;                         // index of the track to remove
  bool emptySlotBefore;                // the form already plays an empty part model
  std::vector<std::string> tracks;     // names left, in order (numbers must be 0, 1, ...)
  std::string passages;                // "<name><track>" of the passages left, in order
  std::string form;                    // part names of the slots left
  std::map<std::string, int> placements;  // placements left per part model
  bool result;
};

TEST(VxTuneRemoval, TrackRemovalKeepsReferencesConsistent) {
  // Tracks A, B, C. Passages a(A) b(B) c(C) c2(C). Part X plays a, b, c; part Y (no slot) places b;
  // part Z places only b and is played by two slots. Form: X Z Z.
  const std::vector<RemovalCase> cases = {
      {"last track", 2, false, {"A", "B"}, "a0 b1", "XZZ", {{"X", 2}, {"Y", 1}, {"Z", 1}}, false},
      {"first track", 0, false, {"B", "C"}, "b0 c1 c21", "XZZ", {{"X", 2}, {"Y", 1}, {"Z", 1}}, false},
      {"empties a played part", 1, false, {"A", "C"}, "a0 c1 c21", "X", {{"X", 2}, {"Y", 0}, {"Z", 0}}, true},
      {"an empty slot already there", 2, true, {"A", "B"}, "a0 b1", "XZZ", {{"X", 2}, {"Y", 1}, {"Z", 1}}, true},
  };
  for (const auto& c : cases) {
    VxTune song;
    std::vector<std::shared_ptr<VxLane>> tracks = {AddTrack(song, "A", 0), AddTrack(song, "B", 1), AddTrack(song, "C", 2)};
    std::map<std::shared_ptr<VxPassage>, std::string> names;
    auto a = AddPassage(song, 0, 1, 1, {{60, 0, 100, 90}});
    auto b = AddPassage(song, 1, 1, 1, {{60, 0, 100, 90}});
    auto c1 = AddPassage(song, 2, 1, 1, {{60, 0, 100, 90}});
    auto c2 = AddPassage(song, 2, 2, 1, {});
    names = {{a, "a"}, {b, "b"}, {c1, "c"}, {c2, "c2"}};
    auto x = AddPart(song, 1, 1, "X");
    auto y = song.CreateSongPartEvents(2, 1, "Y");
    auto z = song.CreateSongPartEvents(3, 1, "Z");
    song.SwapVariationTips(song.RemoveReverbComplete(z));
    song.SwapVariationTips(song.RemoveReverbComplete(z));
    for (const auto& p : {a, b, c1}) song.AddRhythmSequence(x, p);
    song.AddRhythmSequence(y, b);
    song.AddRhythmSequence(z, b);
    if (c.emptySlotBefore) {
      auto empty = song.CreateSongPartEvents(4, 1, "E");
      song.SwapVariationTips(song.RemoveReverbComplete(empty));
    }

    EXPECT_EQ(song.RemoveOverflowNotes(tracks[static_cast<std::size_t>(c.removed)]), c.result) << c.name;
    std::vector<std::string> left;
    for (std::size_t i = 0; i < song.GetNewTracksAsList().size(); ++i) {
      left.push_back(song.GetNewTracksAsList()[i]->GetTrackText());
      EXPECT_EQ(song.GetNewTracksAsList()[i]->GetTrackNumberLast(), static_cast<std::int64_t>(i)) << c.name;
    }
    EXPECT_EQ(left, c.tracks) << c.name;
    std::string passages;
    for (const auto& p : song.GetEventsAsGroup()) {
      passages += (passages.empty() ? "" : " ") + names[p] + std::to_string(p->GetDeletedTrack());
      // Every remaining passage names a track of the song, and the right one.
      EXPECT_EQ(song.GetNewTracksAsList()[static_cast<std::size_t>(p->GetDeletedTrack())]->GetTrackText(),
                std::string(1, static_cast<char>(std::toupper(names[p][0]))))
          << c.name;
    }
    EXPECT_EQ(passages, c.passages) << c.name;
    std::string form;
    for (const auto& slot : song.GetArchitecture()) form += slot->GetThisModel()->GetTrackText();
    EXPECT_EQ(form, c.form) << c.name;
    for (const auto& [part, count] : c.placements) {
      EXPECT_EQ(static_cast<int>(song.FindEqualAvg(part)->GetAllSegments().size()), count) << c.name << " " << part;
    }
    // Every placement places a passage still in the song.
    for (const auto& part : song.GetModelListOrdered()) {
      for (const auto& placement : part->GetAllSegments()) {
        EXPECT_NE(std::find(song.GetEventsAsGroup().begin(), song.GetEventsAsGroup().end(), placement->GetOneSegment()),
                  song.GetEventsAsGroup().end())
            << c.name;
      }
    }
    EXPECT_EQ(song.GetModelListOrdered().size(), c.emptySlotBefore ? 4u : 3u) << "part models stay";
  }
}

TEST(VxTuneRemoval, ForeignTrackChangesNothing) {
  VxTune song;
  AddTrack(song, "A", 0);
  const std::string before = SavedText(song);
  EXPECT_THROW(song.RemoveOverflowNotes(std::make_shared<VxLane>()), std::invalid_argument);
  EXPECT_EQ(SavedText(song), before);
}

// ---- Song-form edits ----

TEST(VxTuneForm, SlotEditsTable) {
  using Edit = std::function<int(VxTune&, std::vector<std::shared_ptr<VxFormSlot>>&, std::shared_ptr<VxPartModel>)>;
  struct Case {
    const char* name;
    Edit edit;
    int result;
    std::string form;  // part names in play order after the edit (form before: ABC)
  };
  const auto foreign = std::make_shared<VxFormSlot>();
  const std::vector<Case> cases = {
      {"first earlier", [](auto& s, auto& slots, auto) { return s.MoveWaveRelease(slots[0]); }, 0, "ABC"},
      {"second earlier", [](auto& s, auto& slots, auto) { return s.MoveWaveRelease(slots[1]); }, 0, "BAC"},
      {"last later", [](auto& s, auto& slots, auto) { return s.MoveWaveAttack(slots[2]); }, 0, "ABC"},
      {"second-to-last later", [](auto& s, auto& slots, auto) { return s.MoveWaveAttack(slots[1]); }, 0, "ACB"},
      {"first later", [](auto& s, auto& slots, auto) { return s.MoveWaveAttack(slots[0]); }, 0, "BAC"},
      {"remove middle", [](auto& s, auto& slots, auto) { return s.RemoveOldSection(slots[1]); }, 0, "AC"},
      {"duplicate last", [](auto& s, auto& slots, auto) { return s.FillRemainingFragments(slots[2]); }, 0, "ABCC"},
      {"duplicate first", [](auto& s, auto& slots, auto) { return s.FillRemainingFragments(slots[0]); }, 0, "AABC"},
      {"insert before first", [](auto& s, auto& slots, auto d) { return s.proceduralGenPart(slots[0], d); }, 0, "DABC"},
      {"insert before last", [](auto& s, auto& slots, auto d) { return s.proceduralGenPart(slots[2], d); }, 0, "ABDC"},
      {"foreign earlier", [foreign](auto& s, auto&, auto) { return s.MoveWaveRelease(foreign); }, 38810913, "ABC"},
      {"foreign later", [foreign](auto& s, auto&, auto) { return s.MoveWaveAttack(foreign); }, 74761210, "ABC"},
      {"foreign remove", [foreign](auto& s, auto&, auto) { return s.RemoveOldSection(foreign); }, 53207002, "ABC"},
      {"foreign duplicate", [foreign](auto& s, auto&, auto) { return s.FillRemainingFragments(foreign); }, 53207003, "ABC"},
      {"foreign insert", [foreign](auto& s, auto&, auto d) { return s.proceduralGenPart(foreign, d); }, 40385654, "ABC"},
      {"null insert", [](auto& s, auto& slots, auto) { return s.proceduralGenPart(slots[0], nullptr); }, 40385654, "ABC"},
  };
  for (const auto& c : cases) {
    VxTune song;
    AddPart(song, 1, 1, "A");
    AddPart(song, 2, 1, "B");
    AddPart(song, 3, 1, "C");
    auto d = song.CreateSongPartEvents(4, 2, "D");
    std::vector<std::shared_ptr<VxFormSlot>> slots = song.GetArchitecture();
    EXPECT_EQ(c.edit(song, slots, d), c.result) << c.name;
    std::string form;
    for (const auto& slot : song.GetArchitecture()) form += slot->GetThisModel()->GetTrackText();
    EXPECT_EQ(form, c.form) << c.name;
    EXPECT_EQ(song.GetModelListOrdered().size(), 4u) << c.name << ": part models are never added or removed";
  }
}

TEST(VxTuneForm, DuplicateTakesThePartModelsValuesAndSharesIt) {
  VxTune song;
  auto part = song.CreateSongPartEvents(5, 3, "V");
  auto slot = std::make_shared<VxFormSlot>(1, 9);  // its own values differ from the part model's
  slot->SetSongPartRef(part);
  song.SwapVariationTips(slot);
  EXPECT_EQ(song.FillRemainingFragments(slot), 0);
  ASSERT_EQ(song.GetArchitecture().size(), 2u);
  const auto& copy = song.GetArchitecture()[1];
  EXPECT_EQ(copy->GetThisModel(), part);
  EXPECT_EQ(copy->GetNextInt(), 5);
  EXPECT_EQ(copy->GetVariationRef(), 3);
  EXPECT_EQ(copy->GetFirstOrderPasskey(), -1);
}

TEST(VxTuneForm, CreateUserTrackSharesTheFirstVariationOnesPhrase) {
  VxTune song;
  AddTrack(song, "A", 0);
  auto first = song.CreateUserTrack(0, 0, 1, 1, 0);
  ASSERT_NE(first->GetClone(), nullptr);
  auto again = song.CreateUserTrack(0, 0, 1, 1, 0);
  EXPECT_NE(again->GetClone(), first->GetClone()) << "variation 1 always gets a new phrase";
  auto second = song.CreateUserTrack(0, 0, 1, 2, 1);
  EXPECT_EQ(second->GetClone(), first->GetClone()) << "the first matching passage lends its phrase";
  auto orphan = song.CreateUserTrack(0, 0, 7, 2, 1);
  EXPECT_EQ(orphan->GetClone(), nullptr);
  EXPECT_EQ(song.GetEventsAsGroup().size(), 4u);
  EXPECT_EQ(song.GetEventsAsGroup().back(), orphan);
}

// ---- Passages in parts ----

TEST(VxTunePlacements, LayoutTable) {
  // Track 0: A at 0 (2 long), C at 2 (2 long). X is the passage being placed.
  using Op = std::function<void(VxTune&, std::shared_ptr<VxPartModel>, std::shared_ptr<VxPlacement>,
                                std::shared_ptr<VxPlacement>, std::shared_ptr<VxPassage>)>;
  struct Case {
    const char* name;
    std::int64_t xMeasures;
    Op op;
    std::vector<std::int64_t> offsets;  // offsets of the part's placements in list order after the op
  };
  const std::vector<Case> cases = {
      {"append", 1, [](auto& s, auto p, auto, auto, auto x) { s.AddRhythmSequence(p, x); }, {0, 2, 4}},
      {"at 2", 1, [](auto& s, auto p, auto, auto, auto x) { s.AddRhythmSequence(p, x, false, 2); }, {0, 3, 2}},
      {"3 long at 1", 3, [](auto& s, auto p, auto, auto, auto x) { s.AddRhythmSequence(p, x, false, 1); }, {0, 4, 1}},
      {"0 long at 1", 0, [](auto& s, auto p, auto, auto, auto x) { s.AddRhythmSequence(p, x, false, 1); }, {0, 2, 1}},
      {"insert after A", 3, [](auto& s, auto p, auto a, auto, auto x) { s.InvertVariationTips(p, a, x); }, {0, 5, 2}},
      {"insert after C", 3, [](auto& s, auto p, auto, auto c, auto x) { s.InvertVariationTips(p, c, x); }, {0, 2, 4}},
      {"replace A longer", 3, [](auto& s, auto p, auto a, auto, auto x) { s.NormalizeGeneratedNotes(p, a, x); }, {3, 0}},
      {"replace A shorter", 1, [](auto& s, auto p, auto a, auto, auto x) { s.NormalizeGeneratedNotes(p, a, x); }, {2, 0}},
      {"duplicate A", 1, [](auto& s, auto p, auto a, auto, auto) { s.CheckGenreLicensing(p, a); }, {0, 4, 2}},
      {"move C back", 1, [](auto& s, auto p, auto, auto c, auto) { EXPECT_FALSE(s.MoveWavePostpone(p, c, -1)); }, {0, 2}},
      {"move C on", 1, [](auto& s, auto p, auto, auto c, auto) { EXPECT_TRUE(s.MoveWavePostpone(p, c, 1)); }, {0, 3}},
      {"move C before 0", 1, [](auto& s, auto p, auto, auto c, auto) { EXPECT_FALSE(s.MoveWavePostpone(p, c, -3)); }, {0, 2}},
  };
  for (const auto& c : cases) {
    VxTune song;
    AddTrack(song, "T", 0);
    auto a = AddPassage(song, 0, 1, 1, {{60, 0, 2 * 4000, 90}});
    auto cc = AddPassage(song, 0, 2, 1, {{60, 0, 2 * 4000, 90}});
    auto x = AddPassage(song, 0, 3, 1, c.xMeasures > 0 ? std::vector<TestNote>{{60, 0, c.xMeasures * 4000, 90}}
                                                       : std::vector<TestNote>{});
    auto part = AddPart(song, 1, 1, "P");
    auto pa = song.AddRhythmSequence(part, a, true);
    auto pc = song.AddRhythmSequence(part, cc);
    c.op(song, part, pa, pc, x);
    std::vector<std::int64_t> offsets;
    for (const auto& placement : part->GetAllSegments()) offsets.push_back(placement->GetPositionInt());
    EXPECT_EQ(offsets, c.offsets) << c.name;
    if (std::string(c.name) == "duplicate A") {
      EXPECT_FALSE(part->GetAllSegments()[2]->GetMultiply());
    }
  }
}

TEST(VxTunePlacements, RemovingTheLastPlacementDropsEverySlotOfThePart) {
  VxTune song;
  AddTrack(song, "T", 0);
  auto passage = AddPassage(song, 0, 1, 1, {{60, 0, 100, 90}});
  auto part = AddPart(song, 1, 1, "P");
  song.SwapVariationTips(song.RemoveReverbComplete(part));
  auto placement = song.AddRhythmSequence(part, passage);
  EXPECT_FALSE(song.RemoveRVListObjects(part, std::make_shared<VxPlacement>(passage))) << "not in the part";
  EXPECT_TRUE(song.RemoveRVListObjects(part, placement));
  EXPECT_TRUE(song.GetArchitecture().empty());
  EXPECT_EQ(song.GetEventsAsGroup().size(), 1u) << "the passage stays in the song";
  EXPECT_EQ(song.GetModelListOrdered().size(), 1u);
}

TEST(VxTunePlacements, ReplaceThatFailsPutsTheOldPlacementBack) {
  VxTune song;
  AddTrack(song, "T", 0);
  auto a = AddPassage(song, 0, 1, 1, {{60, 0, 100, 90}});
  auto part = AddPart(song, 1, 1, "P");
  auto pa = song.AddRhythmSequence(part, a);
  pa->SetMIDIInitOffset(VX_MEASURE_LIMIT);  // any push past it is refused
  auto other = song.AddRhythmSequence(part, a, false, VX_MEASURE_LIMIT - 1);
  auto longer = AddPassage(song, 0, 2, 1, {{60, 0, 3 * 4000, 90}});
  EXPECT_ANY_THROW(song.NormalizeGeneratedNotes(part, other, longer));
  ASSERT_EQ(part->GetAllSegments().size(), 2u);
  EXPECT_EQ(part->GetAllSegments()[1], other);
}

TEST(VxTunePlacements, VariationsAndTheirComparison) {
  VxTune song;
  AddTrack(song, "T", 0);
  auto original = AddPassage(song, 0, 1, 1, {});
  auto fromOriginal = AddPassage(song, 0, 1, 2, {}, 0);
  auto fromTwo = AddPassage(song, 0, 1, 3, {}, 2);
  AddPassage(song, 0, 2, 4, {}, 0);  // another part variation
  original->GetClone()->SetTrackTemp(0);
  original->GetClone()->SetModelSkin(1);
  EXPECT_EQ(song.SelectOriginalMIDITracks(fromTwo), (VxPassageList{original, fromOriginal}));
  EXPECT_EQ(song.ListLicensingVariations(original->GetClone()), (VxPassageList{original, fromOriginal}));
  EXPECT_EQ(song.ListLicensingVariations(fromOriginal), (VxPassageList{fromTwo}));

  auto p = [](VxJson params, std::int64_t source) {
    auto passage = std::make_shared<VxPassage>(0, 0, 1, 2, source);
    passage->SetLocationInfo1(params);
    return passage;
  };
  const std::vector<std::tuple<const char*, std::shared_ptr<VxPassage>, std::shared_ptr<VxPassage>, bool>> cases = {
      {"itself", fromTwo, fromTwo, false},
      {"sources differ", p({{"Type", 0}}, 0), p({{"Type", 0}}, 1), true},
      {"kinds differ", p({{"Type", 1}}, 0), p({{"Type", 2}}, 0), true},
      {"shared key differs", p({{"Type", 3}, {"Offset", 5}}, 0), p({{"Type", 3}, {"Offset", 7}}, 0), true},
      {"key in one only", p({{"Type", 3}, {"Offset", 5}}, 0), p({{"Type", 3}}, 0), false},
      {"key in second only", p({{"Type", 3}}, 0), p({{"Type", 3}, {"Offset", 5}}, 0), false},
  };
  for (const auto& [name, a, b, differ] : cases) EXPECT_EQ(song.ModePageForDisplay(a, b), differ) << name;
  EXPECT_THROW(song.ModePageForDisplay(p(VxJson::object(), 0), p({{"Type", 0}}, 0)), std::invalid_argument);
}

// ---- Solo, mute and selection ----

TEST(VxTuneSolo, SoloAndUnmute) {
  VxTune song;
  for (int i = 0; i < 4; ++i) AddTrack(song, "T" + std::to_string(i), i);
  song.ChangeGenreCountry(1);
  EXPECT_EQ(song.GetPlayingTracks(), 3);
  EXPECT_EQ(song.CalculateTotalSongLM(), 4);
  EXPECT_FALSE(song.GetNewTracksAsList()[1]->GetVolumeOn());
  song.ChangeGenreCountry(7);
  EXPECT_EQ(song.GetPlayingTracks(), 4);
  song.RemoveAllTracksGo();
  EXPECT_EQ(song.GetPlayingTracks(), 0);
  EXPECT_EQ(song.FindEqualAvg("p"), nullptr);
  auto part = song.CreateSongPartEvents(1, 1, "P");
  EXPECT_EQ(song.FindEqualAvg("P"), part);
  EXPECT_EQ(song.FindEqualAvg("p"), nullptr);
}

TEST(VxTuneSolo, SelectionLabels) {
  VxTune song;
  AddTrack(song, "T", 0);
  AddTrack(song, "U", 1);
  auto original = AddPassage(song, 0, 0, 1, {});
  auto derived = AddPassage(song, 0, 1, 2, {}, 1);
  derived->SetLocationInfo1({{"Type", VX_FRAGMENT_FROM_MELODY}, {"Offset", 3}});
  auto negative = AddPassage(song, 0, -2, 5, {}, 0);
  negative->SetLocationInfo1({{"Type", VX_LICENSE_DUPLICATE}});
  AddPassage(song, 1, 0, 1, {});
  const auto choices = song.SelectTracksFromMIDI(0);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].label, "M0;V1 (As Original)");
  EXPECT_EQ(choices[0].fragment, original);
  EXPECT_EQ(choices[1].label, "M1;V2 (M1;V1 >> Double Voice)");
  EXPECT_EQ(choices[2].label, "M-2;V5 (Velocity Ramp)");
  EXPECT_TRUE(song.SelectTracksFromMIDI(5).empty());
  derived->SetLocationInfo1({{"Type", 9}});
  EXPECT_THROW(song.SelectTracksFromMIDI(0), std::invalid_argument);
}

}  // namespace
