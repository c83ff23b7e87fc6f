// The song's settings, lookups and labels, track removal, song-form edits, passages in parts, solo and
// mute: tables of cases that check the references stay consistent after every edit.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "VxTuneTestKit.h"

namespace {

// ---- Settings ----

TEST(VxTuneSettings, NewSong) {
  // A new song starts with the real tempo 120.0, which does not count as whole until SetTempo is
  // called, yet it already gives 120 / 60 * 1000 = 2000 ticks per second. Code that needs a tempo
  // must not take IsTempoWhole() == false to mean that there is none.
  VxTune song;
  EXPECT_EQ(song.GetTitle(), "(no title)");
  EXPECT_EQ(song.GetArtist(), "(no artist)");
  EXPECT_EQ(song.GetTempo(), 120.0);
  EXPECT_FALSE(song.IsTempoWhole());
  EXPECT_EQ(song.GetTicksPerSecond(), 2000);
  // Before the first rendering the buffer is present but empty. A failed rendering gives a null
  // pointer instead, so callers can tell "not rendered yet" from "could not be rendered".
  ASSERT_NE(song.GetRenderedMidi(), nullptr);
  EXPECT_TRUE(song.GetRenderedMidi()->empty());
  EXPECT_EQ(song.GetRenderedLastTick(), 0);
  EXPECT_FALSE(song.IsInAlbum());
  EXPECT_FALSE(song.HasUnsavedChanges());
  EXPECT_EQ(song.GetUsageRightsLabel(), std::nullopt);
  EXPECT_EQ(song.GetOriginWord(), "regular");
  EXPECT_FALSE(song.HasNonPackInstrument());
}

TEST(VxTuneSettings, TicksPerSecondTruncatesAfterDividing) {
  // The division by 60 comes first, then the multiplication by 1000, then truncation toward zero.
  // 97 gives 1616.67 and so 1616. 969 shows the order: 969 / 60 = 16.15 has no exact binary value,
  // so times 1000 it falls just short of 16150 and is cut to 16149, while multiplying first would
  // give 16150. Zero and negative tempos are stored and converted like the others.
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {{120, 2000},  {90, 1500}, {97, 1616},  {60, 1000},
                                                                    {969, 16149}, {0, 0},     {-60, -1000}};
  for (const auto& [tempo, ticks] : cases) {
    VxTune song;
    song.SetTempo(tempo);
    EXPECT_TRUE(song.IsTempoWhole());
    EXPECT_EQ(song.GetTempo(), static_cast<double>(tempo));
    EXPECT_EQ(song.GetTicksPerSecond(), ticks) << tempo;
  }
}

TEST(VxTuneSettings, LabelsAndOriginWords) {
  VxTune song;
  // Only codes 1 and 2 have a text. The unknown code 3 is set right after 2 on the same song, so a
  // label left over from the previous code would show up here.
  const std::vector<std::pair<int, std::optional<std::string>>> labels = {
      {0, std::nullopt}, {1, "CC BY 4.0"}, {2, "Copyrighted"}, {3, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [label, text] : labels) {
    song.SetUsageRights(label);
    EXPECT_EQ(song.GetUsageRightsLabel(), text) << label;
  }
  // Each row is community kind, origin, expected word. A kind other than 0 wins over the origin:
  // {2, 4} is "community", although origin 4 alone is "private". With kind 0 an origin without a
  // word of its own, such as 9, falls back to "regular".
  const std::vector<std::tuple<int, int, std::string>> origins = {
      {1, 0, "community"}, {2, 4, "community"},    {0, 1, "Tuvora"},  {0, 2, "custom"},
      {0, 4, "private"},   {0, 3, "user-defined"}, {0, 0, "regular"}, {0, 9, "regular"}};
  for (const auto& [kind, origin, word] : origins) {
    song.SetCommunityKind(kind);
    song.SetOrigin(origin);
    EXPECT_EQ(song.GetOriginWord(), word) << kind << "/" << origin;
  }
  EXPECT_THROW(song.SetCover(VxJson::array()), std::invalid_argument);
}

TEST(VxTuneSettings, CustomInstrumentCheck) {
  VxTune song;
  // One track without a pack instrument is enough to make the answer true, whereas a song without
  // tracks answers false.
  auto track = AddTrack(song, "A", 0);
  EXPECT_TRUE(song.HasNonPackInstrument()) << "no instrument reference";
  auto ref = std::make_shared<VxInstrumentRef>();
  track->SetInstrumentRef(ref);
  EXPECT_TRUE(song.HasNonPackInstrument()) << "new reference";
  // The track keeps the shared reference, so editing it through ref changes the song's answer
  // without a new SetInstrumentRef call. The later SoundFont preset replaces the pack entry on the
  // same object and turns the answer back to true.
  ref->SetFromPackEntry({{"name", "P"}, {"filename", "f.til"}, {"offset", 0}, {"size", 1}});
  EXPECT_FALSE(song.HasNonPackInstrument());
  ref->SetSoundFontPreset("P", "/x.sf2", 0, 1);
  EXPECT_TRUE(song.HasNonPackInstrument()) << "SoundFont preset";
}

// ---- Lookups and labels ----

TEST(VxTuneLookups, NumbersNamesAndLabels) {
  VxTune song;
  EXPECT_EQ(AddTrack(song, "Bass", 0)->GetTrackNumber(), 0);
  auto second = std::make_shared<VxLane>();
  second->SetName("Bass");
  // With false the track gets its list position 1 as track number but no kept number, which reads
  // -1. FindTrackByKeptNumber(-1) then finds this very track, so -1 is matched like any other
  // value and does not mean "no track".
  EXPECT_EQ(song.AddTrack(second, false), 1);
  EXPECT_EQ(second->GetKeptNumber(), -1);
  AddTrack(song, "Lead", 2);
  EXPECT_EQ(song.GetTrackNames(), (std::vector<std::string>{"Bass", "Bass", "Lead"}));
  EXPECT_EQ(song.FindTrackByNumber(2)->GetName(), "Lead");
  EXPECT_EQ(song.FindTrackByNumber(7), nullptr);
  EXPECT_EQ(song.FindTrackByKeptNumber(2), song.GetTracks()[2]);
  EXPECT_EQ(song.FindTrackByKeptNumber(-1), second);
  EXPECT_EQ(song.GetTrackName(5), "") << "reported, never read outside the list";

  // The numbers after the song are track, model number and variation. A passage's label joins the
  // track name and the model number, so p1 and p10 share the label "Bass 2" and differ only in
  // their variation.
  auto p1 = AddPassage(song, 0, 2, 1, {});
  auto p10 = AddPassage(song, 0, 2, 10, {});
  AddPassage(song, 0, 2, 2, {});
  AddPassage(song, 0, 10, 1, {});
  auto onSecond = AddPassage(song, 1, 2, 3, {});
  AddPassage(song, 2, 1, 1, {});
  EXPECT_EQ(song.GetPassageLabel(p1), "Bass 2");
  // Equal labels are listed once and sorted as text, which puts "Bass 10" before "Bass 2". With -1
  // the passages of all tracks are gathered, and the two tracks named "Bass" merge into the same
  // labels. An unknown track gives an empty list.
  EXPECT_EQ(song.GetPassageLabels(0), (std::vector<std::string>{"Bass 10", "Bass 2"}));
  EXPECT_EQ(song.GetPassageLabels(-1), (std::vector<std::string>{"Bass 10", "Bass 2", "Lead 1"}));
  EXPECT_TRUE(song.GetPassageLabels(9).empty());
  // The lookup goes by label, not by track, so variation 3 of the second "Bass" track is listed
  // too, although FindLabelledPassage cannot reach it below. "Original" heads the list even when
  // no passage has the label.
  EXPECT_EQ(song.GetVariationLabels("Bass 2"),
            (std::vector<std::string>{"Original", "Variation 1", "Variation 10", "Variation 2", "Variation 3"}));
  EXPECT_EQ(song.GetVariationLabels("Nope 1"), (std::vector<std::string>{"Original"}));
  // Two tracks named "Bass": only passages of the first can be found.
  EXPECT_EQ(song.FindLabelledPassage("Bass", "Bass 2", 10), p10);
  EXPECT_EQ(song.FindLabelledPassage("Bass", "Bass 2", 3), nullptr) << onSecond.get();
  EXPECT_EQ(song.FindLabelledPassage("Drums", "Bass 2", 1), nullptr);
  EXPECT_EQ(song.FindLabelledSourcePhrase("Bass", "Bass 2"), p1->GetSourcePhrase());
  EXPECT_EQ(song.FindPassage(0, 2, 10), p10);
  EXPECT_EQ(song.FindPassage(0, 2, 11), nullptr);
}

TEST(VxTuneLookups, FormLengthCountsEverySlot) {
  VxTune song;
  AddTrack(song, "A", 0);
  // Lengths count in whole measures of 4000 ticks, rounded up: 15900 ticks make 4 measures. The
  // passage below ends exactly at 8000 and stays at 2, so a note-off on the bar line does not open
  // another measure.
  auto four = AddPassage(song, 0, 1, 1, {{60, 0, 4 * 4000 - 100, 90}});
  auto two = AddPassage(song, 0, 2, 1, {{60, 0, 2 * 4000, 90}});
  auto a = AddPart(song, 1, 1, "A");
  auto b = AddPart(song, 2, 1, "B");
  song.Place(a, four);
  song.Place(b, two);
  // AddPart has already given A and B a slot each, so the form is now A B A and lasts 4 + 2 + 4 =
  // 10 measures. A part played twice counts twice.
  song.AppendFormSlot(song.MakeFormSlot(a));
  EXPECT_EQ(song.GetFormLength(), 10);
  EXPECT_EQ(VxTune().GetFormLength(), 0);
}

TEST(VxTuneLookups, PlayLengthRoundsHalvesToEven) {
  struct Case {
    std::int64_t tempo;  // 0 = the real 120.0 of a new song
    std::int64_t ticks;
    std::int64_t minutes, seconds;
  };
  // At 2000 ticks per second 125000 ticks are 62.5 s, rounded to the even 62, or 1:02, while
  // 127000 are 63.5 s, rounded to 64, or 1:04. The seconds are rounded before they are split into
  // minutes: at tempo 60, 59.999 s becomes 60 and shows as 1:00, never as 0:60.
  const std::vector<Case> cases = {{120, 125000, 1, 2}, {120, 127000, 1, 4}, {0, 125000, 1, 2},
                                   {97, 100000, 1, 2},  {120, 0, 0, 0},      {60, 59999, 1, 0}};
  for (const auto& c : cases) {
    VxTune song;
    if (c.tempo > 0) song.SetTempo(c.tempo);
    AddTrack(song, "A", 0);
    if (c.ticks > 0) {
      auto passage = AddPassage(song, 0, 1, 1, {{60, 0, c.ticks, 90}});
      song.Place(AddPart(song, 1, 1, "P"), passage);
    }
    // The order of these three checks matters. GetRenderedLengthTicks only reads the cache and
    // gives 0 on a song not yet rendered. GetPlayLength renders when needed, and after it the same
    // getter gives the real length.
    EXPECT_EQ(song.GetRenderedLengthTicks(), 0) << "never renders";
    EXPECT_EQ(song.GetPlayLength(), std::make_pair(c.minutes, c.seconds)) << c.tempo << " " << c.ticks;
    EXPECT_EQ(song.GetRenderedLengthTicks(), c.ticks);
  }
}

TEST(VxTuneLookups, PlayLengthOfAnUnrenderableSongIsZero) {
  // A song without tracks cannot be rendered. GetPlayLength tries, fails and answers 0:00 instead
  // of throwing, and the attempt leaves the null buffer behind.
  VxTune empty;
  EXPECT_EQ(empty.GetPlayLength(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
  EXPECT_EQ(empty.GetRenderedMidi(), nullptr) << "failed state";
  VxTune song;
  AddTrack(song, "A", 0);
  ASSERT_EQ(song.RenderSong(), 0);
  song.SetTempo(0);  // the cache stays ready; the tempo gives no ticks per second
  EXPECT_EQ(song.GetPlayLength(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
}

// ---- Track removal ----

struct RemovalCase {
  const char* name;
  int removed;                            // index of the track to remove
  bool emptySlotBefore;                   // the form already plays an empty part model
  std::vector<std::string> tracks;        // names left, in order (numbers must be 0, 1, ...)
  // The digit at the end is the track number after the removal: "c21" is passage c2, now on track
  // 1. Passages of later tracks move down by one, while those of the removed track disappear.
  std::string passages;                   // "<name><track>" of the passages left, in order
  std::string form;                       // part names of the slots left
  std::map<std::string, int> placements;  // placements left per part model
  // True when slots were dropped from the form. Emptying Y alone would not do it, because no slot
  // plays Y.
  bool result;
};

// Removing track B in the third case takes b out of X, Y and Z. Z then has no placement left, so
// both of its slots go and the form shrinks from XZZ to X, but the part models Y and Z stay with 0
// placements.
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
    std::vector<std::shared_ptr<VxLane>> tracks = {AddTrack(song, "A", 0), AddTrack(song, "B", 1),
                                                   AddTrack(song, "C", 2)};
    // Passages are identified by pointer, because their track numbers are just what the removal
    // changes.
    std::map<std::shared_ptr<VxPassage>, std::string> names;
    auto a = AddPassage(song, 0, 1, 1, {{60, 0, 100, 90}});
    auto b = AddPassage(song, 1, 1, 1, {{60, 0, 100, 90}});
    auto c1 = AddPassage(song, 2, 1, 1, {{60, 0, 100, 90}});
    auto c2 = AddPassage(song, 2, 2, 1, {});
    names = {{a, "a"}, {b, "b"}, {c1, "c"}, {c2, "c2"}};
    // AddPart makes a part model together with a slot in the form; CreatePartModel makes only the
    // model. That is how X is played once, Z twice through the appended slots, and Y not at all.
    auto x = AddPart(song, 1, 1, "X");
    auto y = song.CreatePartModel(2, 1, "Y");
    auto z = song.CreatePartModel(3, 1, "Z");
    song.AppendFormSlot(song.MakeFormSlot(z));
    song.AppendFormSlot(song.MakeFormSlot(z));
    for (const auto& p : {a, b, c1}) song.Place(x, p);
    song.Place(y, b);
    song.Place(z, b);
    // E has no placements from the start. Removing a track drops its slot as well and returns
    // true, even though the removal itself emptied no part: the form goes from XZZE to XZZ.
    if (c.emptySlotBefore) {
      auto empty = song.CreatePartModel(4, 1, "E");
      song.AppendFormSlot(song.MakeFormSlot(empty));
    }

    EXPECT_EQ(song.RemoveTrack(tracks[static_cast<std::size_t>(c.removed)]), c.result) << c.name;
    std::vector<std::string> left;
    for (std::size_t i = 0; i < song.GetTracks().size(); ++i) {
      left.push_back(song.GetTracks()[i]->GetName());
      EXPECT_EQ(song.GetTracks()[i]->GetTrackNumber(), static_cast<std::int64_t>(i)) << c.name;
    }
    EXPECT_EQ(left, c.tracks) << c.name;
    std::string passages;
    for (const auto& p : song.GetPassages()) {
      passages += (passages.empty() ? "" : " ") + names[p] + std::to_string(p->GetTrackNumber());
      // Every remaining passage names a track of the song, and the right one.
      EXPECT_EQ(song.GetTracks()[static_cast<std::size_t>(p->GetTrackNumber())]->GetName(),
                std::string(1, static_cast<char>(std::toupper(names[p][0]))))
          << c.name;
    }
    EXPECT_EQ(passages, c.passages) << c.name;
    std::string form;
    for (const auto& slot : song.GetForm()) form += slot->GetPartModel()->GetName();
    EXPECT_EQ(form, c.form) << c.name;
    for (const auto& [part, count] : c.placements) {
      EXPECT_EQ(static_cast<int>(song.FindPartModel(part)->GetPlacements().size()), count) << c.name << " " << part;
    }
    // Every placement places a passage still in the song.
    for (const auto& part : song.GetPartModels()) {
      for (const auto& placement : part->GetPlacements()) {
        EXPECT_NE(std::find(song.GetPassages().begin(), song.GetPassages().end(), placement->GetPassage()),
                  song.GetPassages().end())
            << c.name;
      }
    }
    EXPECT_EQ(song.GetPartModels().size(), c.emptySlotBefore ? 4u : 3u) << "part models stay";
  }
}

TEST(VxTuneRemoval, ForeignTrackChangesNothing) {
  VxTune song;
  AddTrack(song, "A", 0);
  // The saved text stands for the whole song in the comparison, so a renumbering or removal done
  // before the exception would show.
  const std::string before = SavedText(song);
  EXPECT_THROW(song.RemoveTrack(std::make_shared<VxLane>()), std::invalid_argument);
  EXPECT_EQ(SavedText(song), before);
}

// ---- Song-form edits ----

TEST(VxTuneForm, SlotEditsTable) {
  using Edit = std::function<int(VxTune&, std::vector<std::shared_ptr<VxFormSlot>>&, std::shared_ptr<VxPartModel>)>;
  // Moving the first slot earlier or the last one later changes nothing and still returns 0. A
  // slot that is not in the form is an error and leaves the form as it was, each operation having
  // its own code. InsertFormSlot gives the same code for a foreign slot and for a null part model.
  struct Case {
    const char* name;
    Edit edit;
    int result;
    std::string form;  // part names in play order after the edit (form before: ABC)
  };
  const auto foreign = std::make_shared<VxFormSlot>();
  const std::vector<Case> cases = {
      {"first earlier", [](auto& s, auto& slots, auto) { return s.MoveFormSlotEarlier(slots[0]); }, 0, "ABC"},
      {"second earlier", [](auto& s, auto& slots, auto) { return s.MoveFormSlotEarlier(slots[1]); }, 0, "BAC"},
      {"last later", [](auto& s, auto& slots, auto) { return s.MoveFormSlotLater(slots[2]); }, 0, "ABC"},
      {"second-to-last later", [](auto& s, auto& slots, auto) { return s.MoveFormSlotLater(slots[1]); }, 0, "ACB"},
      {"first later", [](auto& s, auto& slots, auto) { return s.MoveFormSlotLater(slots[0]); }, 0, "BAC"},
      {"remove middle", [](auto& s, auto& slots, auto) { return s.RemoveFormSlot(slots[1]); }, 0, "AC"},
      {"duplicate last", [](auto& s, auto& slots, auto) { return s.DuplicateFormSlot(slots[2]); }, 0, "ABCC"},
      {"duplicate first", [](auto& s, auto& slots, auto) { return s.DuplicateFormSlot(slots[0]); }, 0, "AABC"},
      {"insert before first", [](auto& s, auto& slots, auto d) { return s.InsertFormSlot(slots[0], d); }, 0, "DABC"},
      {"insert before last", [](auto& s, auto& slots, auto d) { return s.InsertFormSlot(slots[2], d); }, 0, "ABDC"},
      {"foreign earlier", [foreign](auto& s, auto&, auto) { return s.MoveFormSlotEarlier(foreign); }, 38810913, "ABC"},
      {"foreign later", [foreign](auto& s, auto&, auto) { return s.MoveFormSlotLater(foreign); }, 74761210, "ABC"},
      {"foreign remove", [foreign](auto& s, auto&, auto) { return s.RemoveFormSlot(foreign); }, 53207002, "ABC"},
      {"foreign duplicate", [foreign](auto& s, auto&, auto) { return s.DuplicateFormSlot(foreign); }, 53207003, "ABC"},
      {"foreign insert", [foreign](auto& s, auto&, auto d) { return s.InsertFormSlot(foreign, d); }, 40385654, "ABC"},
      {"null insert", [](auto& s, auto& slots, auto) { return s.InsertFormSlot(slots[0], nullptr); }, 40385654, "ABC"},
  };
  for (const auto& c : cases) {
    VxTune song;
    AddPart(song, 1, 1, "A");
    AddPart(song, 2, 1, "B");
    AddPart(song, 3, 1, "C");
    auto d = song.CreatePartModel(4, 2, "D");
    // This is a copy of the form as it was before the edit, so slots[0] to slots[2] keep naming A,
    // B and C while the edit reorders the song's own list.
    std::vector<std::shared_ptr<VxFormSlot>> slots = song.GetForm();
    EXPECT_EQ(c.edit(song, slots, d), c.result) << c.name;
    std::string form;
    for (const auto& slot : song.GetForm()) form += slot->GetPartModel()->GetName();
    EXPECT_EQ(form, c.form) << c.name;
    EXPECT_EQ(song.GetPartModels().size(), 4u) << c.name << ": part models are never added or removed";
  }
}

TEST(VxTuneForm, DuplicateTakesThePartModelsValuesAndSharesIt) {
  VxTune song;
  auto part = song.CreatePartModel(5, 3, "V");
  // The slot's numbers 1 and 9 disagree with the part model's 5 and 3 on purpose. The copy reads 5
  // and 3, which shows that it is built from the part model and not from the slot it duplicates.
  auto slot = std::make_shared<VxFormSlot>(1, 9);  // its own values differ from the part model's
  slot->SetPartModel(part);
  song.AppendFormSlot(slot);
  EXPECT_EQ(song.DuplicateFormSlot(slot), 0);
  ASSERT_EQ(song.GetForm().size(), 2u);
  const auto& copy = song.GetForm()[1];
  EXPECT_EQ(copy->GetPartModel(), part);
  EXPECT_EQ(copy->GetPartType(), 5);
  EXPECT_EQ(copy->GetModelNumber(), 3);
  EXPECT_EQ(copy->GetOrderNumber(), -1);
}

TEST(VxTuneForm, CreateUserTrackSharesTheFirstVariationOnesPhrase) {
  VxTune song;
  AddTrack(song, "A", 0);
  auto first = song.CreatePassage(0, 0, 1, 1, 0);
  ASSERT_NE(first->GetSourcePhrase(), nullptr);
  auto again = song.CreatePassage(0, 0, 1, 1, 0);
  EXPECT_NE(again->GetSourcePhrase(), first->GetSourcePhrase()) << "variation 1 always gets a new phrase";
  // Variation 2 takes its phrase from the first passage in the song with the same track and model
  // number and variation 1. Two passages qualify here, and first wins over again because it was
  // added earlier.
  auto second = song.CreatePassage(0, 0, 1, 2, 1);
  EXPECT_EQ(second->GetSourcePhrase(), first->GetSourcePhrase()) << "the first matching passage lends its phrase";
  // No variation 1 exists for model number 7, so there is no phrase to share. The passage is added
  // to the song all the same, and users of GetSourcePhrase must expect null.
  auto orphan = song.CreatePassage(0, 0, 7, 2, 1);
  EXPECT_EQ(orphan->GetSourcePhrase(), nullptr);
  EXPECT_EQ(song.GetPassages().size(), 4u);
  EXPECT_EQ(song.GetPassages().back(), orphan);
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
    // List order is not time order. New placements go to the end of the list wherever they start,
    // so {0, 3, 2} means A at 0, C at 3 and X at 2.
    std::vector<std::int64_t> offsets;  // offsets of the part's placements in list order after the op
  };
  // A placement put at an offset pushes those that start inside its range to its end and leaves
  // earlier ones alone. Three measures at 1 cover 1 to 4, so C moves from 2 to 4, while A stays at
  // 0 although it reaches into X. A passage of no length pushes nothing. Replacing A with a
  // shorter passage does not pull C forward. A move that would overlap a neighbour or go below 0
  // is refused and changes nothing.
  const std::vector<Case> cases = {
      {"append", 1, [](auto& s, auto p, auto, auto, auto x) { s.Place(p, x); }, {0, 2, 4}},
      {"at 2", 1, [](auto& s, auto p, auto, auto, auto x) { s.Place(p, x, false, 2); }, {0, 3, 2}},
      {"3 long at 1", 3, [](auto& s, auto p, auto, auto, auto x) { s.Place(p, x, false, 1); }, {0, 4, 1}},
      {"0 long at 1", 0, [](auto& s, auto p, auto, auto, auto x) { s.Place(p, x, false, 1); }, {0, 2, 1}},
      {"insert after A", 3, [](auto& s, auto p, auto a, auto, auto x) { s.PlaceAfter(p, a, x); }, {0, 5, 2}},
      {"insert after C", 3, [](auto& s, auto p, auto, auto c, auto x) { s.PlaceAfter(p, c, x); }, {0, 2, 4}},
      {"replace A longer", 3, [](auto& s, auto p, auto a, auto, auto x) { s.ReplacePlacement(p, a, x); }, {3, 0}},
      {"replace A shorter", 1, [](auto& s, auto p, auto a, auto, auto x) { s.ReplacePlacement(p, a, x); }, {2, 0}},
      {"duplicate A", 1, [](auto& s, auto p, auto a, auto, auto) { s.DuplicatePlacement(p, a); }, {0, 4, 2}},
      {"move C back", 1, [](auto& s, auto p, auto, auto c, auto) { EXPECT_FALSE(s.MovePlacement(p, c, -1)); }, {0, 2}},
      {"move C on", 1, [](auto& s, auto p, auto, auto c, auto) { EXPECT_TRUE(s.MovePlacement(p, c, 1)); }, {0, 3}},
      {"move C before 0",
       1,
       [](auto& s, auto p, auto, auto c, auto) { EXPECT_FALSE(s.MovePlacement(p, c, -3)); },
       {0, 2}},
  };
  for (const auto& c : cases) {
    VxTune song;
    AddTrack(song, "T", 0);
    auto a = AddPassage(song, 0, 1, 1, {{60, 0, 2 * 4000, 90}});
    auto cc = AddPassage(song, 0, 2, 1, {{60, 0, 2 * 4000, 90}});
    auto x =
        AddPassage(song, 0, 3, 1,
                   c.xMeasures > 0 ? std::vector<TestNote>{{60, 0, c.xMeasures * 4000, 90}} : std::vector<TestNote>{});
    auto part = AddPart(song, 1, 1, "P");
    // A is placed with true as its last argument, and C without an offset, so C goes to the end of
    // the part at measure 2. The check after the operation shows that a duplicate of A does not
    // take over the full mark.
    auto pa = song.Place(part, a, true);
    auto pc = song.Place(part, cc);
    c.op(song, part, pa, pc, x);
    std::vector<std::int64_t> offsets;
    for (const auto& placement : part->GetPlacements()) offsets.push_back(placement->GetOffset());
    EXPECT_EQ(offsets, c.offsets) << c.name;
    if (std::string(c.name) == "duplicate A") {
      EXPECT_FALSE(part->GetPlacements()[2]->IsFull());
    }
  }
}

TEST(VxTunePlacements, RemovingTheLastPlacementDropsEverySlotOfThePart) {
  VxTune song;
  AddTrack(song, "T", 0);
  auto passage = AddPassage(song, 0, 1, 1, {{60, 0, 100, 90}});
  auto part = AddPart(song, 1, 1, "P");
  // The part now has two slots, one from AddPart and this one, and both must go when its last
  // placement does. The first removal below tries a new placement of the same passage: it is
  // refused because the placement object itself has to be in the part.
  song.AppendFormSlot(song.MakeFormSlot(part));
  auto placement = song.Place(part, passage);
  EXPECT_FALSE(song.RemovePlacement(part, std::make_shared<VxPlacement>(passage))) << "not in the part";
  EXPECT_TRUE(song.RemovePlacement(part, placement));
  EXPECT_TRUE(song.GetForm().empty());
  EXPECT_EQ(song.GetPassages().size(), 1u) << "the passage stays in the song";
  EXPECT_EQ(song.GetPartModels().size(), 1u);
}

TEST(VxTunePlacements, ReplaceThatFailsPutsTheOldPlacementBack) {
  VxTune song;
  AddTrack(song, "T", 0);
  auto a = AddPassage(song, 0, 1, 1, {{60, 0, 100, 90}});
  auto part = AddPart(song, 1, 1, "P");
  auto pa = song.Place(part, a);
  pa->SetOffset(VX_MEASURE_LIMIT);  // any push past it is refused
  // The passage is one measure long, so it ends exactly at VX_MEASURE_LIMIT, where pa starts, and
  // pushes nothing. The three-measure replacement would end two measures past the limit and have
  // to push pa there, which throws. By then the old placement has to be back in the part.
  auto other = song.Place(part, a, false, VX_MEASURE_LIMIT - 1);
  auto longer = AddPassage(song, 0, 2, 1, {{60, 0, 3 * 4000, 90}});
  EXPECT_ANY_THROW(song.ReplacePlacement(part, other, longer));
  ASSERT_EQ(part->GetPlacements().size(), 2u);
  EXPECT_EQ(part->GetPlacements()[1], other);
}

TEST(VxTunePlacements, VariationsAndTheirComparison) {
  VxTune song;
  AddTrack(song, "T", 0);
  auto original = AddPassage(song, 0, 1, 1, {});
  // The last argument is the variation that the passage was made from: 0 for the source phrase, 2
  // for variation 2. The lists below follow that number within one track and model number, so
  // fromTwo is derived from fromOriginal and not from the phrase, and the passage with model
  // number 2 never appears.
  auto fromOriginal = AddPassage(song, 0, 1, 2, {}, 0);
  auto fromTwo = AddPassage(song, 0, 1, 3, {}, 2);
  AddPassage(song, 0, 2, 4, {}, 0);  // another part variation
  original->GetSourcePhrase()->SetTrackNumber(0);
  original->GetSourcePhrase()->SetModelNumber(1);
  EXPECT_EQ(song.ListPassagesFromPhrase(fromTwo), (VxPassageList{original, fromOriginal}));
  EXPECT_EQ(song.ListDerivedPassages(original->GetSourcePhrase()), (VxPassageList{original, fromOriginal}));
  EXPECT_EQ(song.ListDerivedPassages(fromOriginal), (VxPassageList{fromTwo}));

  // These passages belong to no song. VariationsDiffer therefore works on the passages' own values
  // alone.
  auto p = [](const VxJson& params, std::int64_t source) {
    auto passage = std::make_shared<VxPassage>(0, 0, 1, 2, source);
    passage->SetParameters(params);
    return passage;
  };
  // Two variations differ when their sources, their "Type" or the value of a key that both have
  // are different. A key found in only one of them does not count, whichever side has it. "Type"
  // itself is required: parameters without it throw.
  const std::vector<std::tuple<const char*, std::shared_ptr<VxPassage>, std::shared_ptr<VxPassage>, bool>> cases = {
      {"itself", fromTwo, fromTwo, false},
      {"sources differ", p({{"Type", 0}}, 0), p({{"Type", 0}}, 1), true},
      {"kinds differ", p({{"Type", 1}}, 0), p({{"Type", 2}}, 0), true},
      {"shared key differs", p({{"Type", 3}, {"Offset", 5}}, 0), p({{"Type", 3}, {"Offset", 7}}, 0), true},
      {"key in one only", p({{"Type", 3}, {"Offset", 5}}, 0), p({{"Type", 3}}, 0), false},
      {"key in second only", p({{"Type", 3}}, 0), p({{"Type", 3}, {"Offset", 5}}, 0), false},
  };
  for (const auto& [name, a, b, differ] : cases) EXPECT_EQ(song.VariationsDiffer(a, b), differ) << name;
  EXPECT_THROW(song.VariationsDiffer(p(VxJson::object(), 0), p({{"Type", 0}}, 0)), std::invalid_argument);
}

// ---- Solo, mute and selection ----

TEST(VxTuneSolo, SoloAndUnmute) {
  VxTune song;
  for (int i = 0; i < 4; ++i) AddTrack(song, "T" + std::to_string(i), i);
  song.SoloTrack(1);
  EXPECT_EQ(song.CountMutedTracks(), 3);
  EXPECT_EQ(song.GetTrackCount(), 4);
  EXPECT_FALSE(song.GetTracks()[1]->IsMuted());
  // No track has the number 7, so soloing it mutes all four tracks, including track 1, which was
  // audible until then.
  song.SoloTrack(7);
  EXPECT_EQ(song.CountMutedTracks(), 4);
  song.UnmuteAllTracks();
  EXPECT_EQ(song.CountMutedTracks(), 0);
  // Part names are matched with their case: "p" is not found before the part exists, nor after "P"
  // has been added.
  EXPECT_EQ(song.FindPartModel("p"), nullptr);
  auto part = song.CreatePartModel(1, 1, "P");
  EXPECT_EQ(song.FindPartModel("P"), part);
  EXPECT_EQ(song.FindPartModel("p"), nullptr);
}

TEST(VxTuneSolo, SelectionLabels) {
  VxTune song;
  AddTrack(song, "T", 0);
  AddTrack(song, "U", 1);
  auto original = AddPassage(song, 0, 0, 1, {});
  // Its source is variation 1, so the label names it before the kind: "M1;V1 >> Double Voice". The
  // next passage has source 0 and shows the kind alone. Negative model numbers are printed as they
  // are.
  auto derived = AddPassage(song, 0, 1, 2, {}, 1);
  derived->SetParameters({{"Type", VX_VARIATION_DOUBLE_VOICE}, {"Offset", 3}});
  auto negative = AddPassage(song, 0, -2, 5, {}, 0);
  negative->SetParameters({{"Type", VX_VARIATION_VELOCITY_RAMP}});
  AddPassage(song, 1, 0, 1, {});
  const auto choices = song.ListPassageChoices(0);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].label, "M0;V1 (As Original)");
  EXPECT_EQ(choices[0].fragment, original);
  EXPECT_EQ(choices[1].label, "M1;V2 (M1;V1 >> Double Voice)");
  EXPECT_EQ(choices[2].label, "M-2;V5 (Velocity Ramp)");
  EXPECT_TRUE(song.ListPassageChoices(5).empty());
  // There is no label for kind 9. One such passage makes the whole listing throw, rather than
  // being left out of it.
  derived->SetParameters({{"Type", 9}});
  EXPECT_THROW(song.ListPassageChoices(0), std::invalid_argument);
}

}  // namespace
