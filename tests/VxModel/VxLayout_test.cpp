// Part models: length, notes test and the layout operations that keep a track's passages apart.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <vector>

#include "VxModelTestKit.h"

namespace {

// Builds part models from short tables of spots, runs one layout operation on each and compares
// the offsets in list order, which shows what moved and how far. PartOf fills the list directly,
// bypassing the placing rules under test, so overlapping layouts can be set up too. Placing and
// duplicating may push placements of the same track, while moving is refused when the new place is
// taken. Length, track ends and the notes check are tested first.
struct Spot {
  std::int64_t track, offset, length;
};

// A passage on aTrack of aMeasures measures; lengths beyond what notes can reach are loaded, as a file
// could hold them.
std::shared_ptr<VxPassage> PassageOfLength(std::int64_t aTrack, std::int64_t aMeasures) {
  // Longer passages are loaded with the length in LE1 and an empty EE1 list, so even
  // VX_MEASURE_LIMIT measures need no notes in memory.
  if (aMeasures <= 1000) return MakePassage(aTrack, aMeasures);
  const VxJson saved = {{"ID", 1},  {"TT1", 0}, {"TR1", aTrack},        {"FG1", 0},         {"TM1", 0},
                        {"VA1", 0}, {"VS1", 0}, {"VI1", {{"Type", 0}}}, {"LE1", aMeasures}, {"EE1", VxJson::array()}};
  return LoadRoot<VxPassage>(1, saved);
}

// A part model whose list holds one placement per spot, in the given order (set directly, so any
// starting layout can be built).
std::shared_ptr<VxPartModel> PartOf(const std::vector<Spot>& aSpots) {
  auto part = std::make_shared<VxPartModel>();
  for (const auto& s : aSpots) {
    auto placement = std::make_shared<VxPlacement>(PassageOfLength(s.track, s.length));
    placement->SetOffset(s.offset);
    part->GetPlacements().push_back(placement);
  }
  return part;
}

std::vector<std::int64_t> Offsets(const VxPartModel& aPart) {
  std::vector<std::int64_t> out;
  for (const auto& p : aPart.GetPlacements()) out.push_back(p->GetOffset());
  return out;
}

TEST(PartModel, NewPartModel) {
  const VxPartModel part;
  EXPECT_EQ(part.GetPartType(), 0);
  EXPECT_EQ(part.GetModelNumber(), 0);
  EXPECT_EQ(part.GetName(), "");
  EXPECT_TRUE(part.GetPlacements().empty());
  EXPECT_EQ(part.GetRunTimeIndex(), 0);
  EXPECT_EQ(part.GetLengthInMeasures(), 0);
  // True for an empty part, as no placement is without notes.
  EXPECT_TRUE(part.HasNotes());
}

TEST(PartModel, LengthAndTrackEnds) {
  struct Case {
    const char* name;
    std::vector<Spot> spots;
    std::int64_t length, endOfTrack0, endOfTrack1;
  };
  // An end is offset plus length, and the part's length is the largest end of its tracks. In the
  // second case the ends are 4 and 2 + 1 = 3, so the later start does not decide. A track without
  // placements ends at 0.
  const Case cases[] = {
      {"empty", {}, 0, 0, 0},
      {"largest end wins", {{0, 0, 4}, {0, 2, 1}}, 4, 4, 0},
      {"one more behind", {{0, 0, 4}, {0, 2, 1}, {0, 4, 4}}, 8, 8, 0},
      {"every track counts", {{0, 0, 2}, {1, 3, 4}}, 7, 2, 7},
      {"list order is not offset order", {{1, 10, 1}, {1, 0, 3}}, 11, 0, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto part = PartOf(c.spots);
    EXPECT_EQ(part->GetLengthInMeasures(), c.length);
    EXPECT_EQ(part->GetTrackEnd(0), c.endOfTrack0);
    EXPECT_EQ(part->GetTrackEnd(1), c.endOfTrack1);
  }
}

TEST(PartModel, CarriesCodeNeedsNotesInEveryPassage) {
  auto part = PartOf({{0, 0, 2}, {1, 0, 1}});
  EXPECT_TRUE(part->HasNotes());
  part->GetPlacements().push_back(std::make_shared<VxPlacement>(std::make_shared<VxPassage>()));
  EXPECT_FALSE(part->HasNotes());
  auto noPassage = PartOf({{0, 0, 2}});
  // A placement without a passage counts as one without notes.
  noPassage->GetPlacements().push_back(std::make_shared<VxPlacement>());
  EXPECT_FALSE(noPassage->HasNotes());
}

// Placing a passage of track 0 (the last spot of `expected` is the new placement, appended last).
TEST(PartModelLayout, AddingPlacements) {
  struct Case {
    const char* name;
    std::vector<Spot> before;
    std::int64_t newLength, wanted;
    std::vector<std::int64_t> expected;
  };
  // The first placement of the track that starts inside the new range sets the push: its overlap
  // with the range's end. For "push keeps the gaps" the new range is 4 to 8 and the first start is
  // 6, so 6 and 12 both move by 2, to 8 and 14. A placement that starts before the range is no
  // hit, even if it reaches into it.
  const Case cases[] = {
      {"default on an empty track", {{1, 0, 8}}, 2, -1, {0, 0}},
      {"default goes behind the track", {{0, 0, 4}, {1, 9, 9}, {0, 4, 2}}, 3, -1, {0, 9, 4, 6}},
      {"any negative offset is the default", {{0, 0, 4}}, 1, -7, {0, 4}},
      {"at 0 pushes the whole track", {{0, 0, 4}, {0, 4, 2}, {1, 0, 4}}, 3, 0, {3, 7, 0, 0}},
      {"push by the overlap with the first hit", {{0, 0, 4}, {0, 4, 4}, {0, 8, 4}}, 4, 4, {0, 8, 12, 4}},
      {"push keeps the gaps", {{0, 6, 2}, {0, 12, 4}}, 4, 4, {8, 14, 4}},
      {"nothing starts inside: overlap kept", {{0, 0, 4}, {0, 8, 4}}, 2, 2, {0, 8, 2}},
      {"start exactly at the end is not a hit", {{0, 6, 1}}, 2, 4, {6, 4}},
      {"length 0 pushes nothing", {{0, 0, 4}, {0, 4, 4}}, 0, 0, {0, 4, 0}},
      {"other tracks never move", {{1, 4, 4}, {0, 5, 1}}, 4, 4, {4, 8, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto part = PartOf(c.before);
    auto added = std::make_shared<VxPlacement>(MakePassage(0, c.newLength));
    part->Place(added, c.wanted);
    EXPECT_EQ(Offsets(*part), c.expected);
    EXPECT_EQ(part->GetPlacements().back(), added);
  }
}

TEST(PartModelLayout, AddingRefusesWithoutChanges) {
  // The second placement starts 2 below the limit, so a push by 4 would take it to
  // VX_MEASURE_LIMIT + 2. The first could still move, so the unchanged offsets show that the check
  // precedes every change.
  auto part = PartOf({{0, 0, 4}, {0, VX_MEASURE_LIMIT - 2, 2}});
  const auto before = Offsets(*part);
  // A placement without a passage has no track to go on.
  EXPECT_THROW(part->Place(std::make_shared<VxPlacement>(), 0), std::invalid_argument);
  EXPECT_THROW(part->Place(nullptr), std::invalid_argument);
  // Pushing the last placement past the largest offset is refused before anything moves.
  EXPECT_THROW(part->Place(std::make_shared<VxPlacement>(MakePassage(0, 4)), 0), std::out_of_range);
  EXPECT_THROW(part->Place(std::make_shared<VxPlacement>(MakePassage(0, 1)), VX_MEASURE_LIMIT + 1), std::out_of_range);
  EXPECT_EQ(Offsets(*part), before);
  EXPECT_EQ(part->GetPlacements().size(), 2u);
}

TEST(PartModelLayout, Duplicating) {
  // B at 4 (length 4), C at 8, D at 20, E on another track at 10, A at 0 (length 4).
  auto part = PartOf({{0, 0, 4}, {0, 4, 4}, {0, 8, 2}, {0, 20, 1}, {1, 10, 4}});
  auto b = part->GetPlacements()[1];
  b->SetFull(true);
  b->SetFillState(VX_FILL_FIRST);
  // The copy goes to the end of B, 4 + 4 = 8, and the later starts on its track move by B's
  // length: 8 to 12 and 20 to 24.
  part->DuplicatePlacement(b);
  EXPECT_EQ(Offsets(*part), (std::vector<std::int64_t>{0, 4, 12, 24, 10, 8}));
  const auto copy = part->GetPlacements().back();
  // The copy shares the passage object, but its full flag and fill state start fresh.
  EXPECT_EQ(copy->GetPassage(), b->GetPassage());
  EXPECT_FALSE(copy->IsFull());
  EXPECT_EQ(copy->GetFillState(), VX_FILL_PLAIN);
  // A placement at exactly the duplicated offset stays.
  auto same = PartOf({{0, 3, 2}, {0, 3, 1}});
  same->DuplicatePlacement(same->GetPlacements()[0]);
  EXPECT_EQ(Offsets(*same), (std::vector<std::int64_t>{3, 3, 5}));
  EXPECT_THROW(same->DuplicatePlacement(std::make_shared<VxPlacement>()), std::invalid_argument);
}

TEST(PartModelLayout, Moving) {
  struct Case {
    const char* name;
    std::vector<Spot> spots;  // the first one is moved
    std::int64_t by;
    bool moved;
    std::int64_t offsetAfter;
  };
  // Only the landing range counts, not the way there: moving 0 to 4 by 6 passes the placement at 4
  // to 6 and lands at 6 to 10. Ranges may touch but not overlap, so by 4 ends at 8 and fits, while
  // by 5 ends at 9 and is refused.
  const Case cases[] = {
      {"before the start", {{0, 1, 4}}, -2, false, 1},
      {"to exactly 0", {{0, 1, 4}}, -1, true, 0},
      {"ending where the next starts", {{0, 0, 4}, {0, 8, 4}}, 4, true, 4},
      {"one measure more overlaps", {{0, 0, 4}, {0, 8, 4}}, 5, false, 0},
      {"over the next to a free place", {{0, 0, 4}, {0, 4, 2}}, 6, true, 6},
      {"landing inside a longer one", {{0, 0, 1}, {0, 4, 10}}, 9, false, 0},
      {"by 0 while overlapping", {{0, 0, 4}, {0, 2, 4}}, 0, false, 0},
      {"by 0 while free", {{0, 0, 4}, {0, 4, 4}}, 0, true, 0},
      {"other tracks never block", {{0, 0, 4}, {1, 4, 4}}, 4, true, 4},
      {"a passage of length 0 is never blocked", {{0, 0, 0}, {0, 4, 4}}, 5, true, 5},
      {"a passage of length 0 never blocks", {{0, 0, 4}, {0, 5, 0}}, 4, true, 4},
      {"past the largest offset", {{0, 0, 4}}, VX_MEASURE_LIMIT + 1, false, 0},
      {"overflowing distance", {{0, 5, 4}}, INT64_MAX, false, 5},
      {"huge lengths are one interval test",
       {{0, 0, VX_MEASURE_LIMIT}, {0, VX_MEASURE_LIMIT, VX_MEASURE_LIMIT}},
       1,
       false,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto part = PartOf(c.spots);
    // Moving must neither push the others nor reorder the list, so all offsets but the first are
    // kept for comparison.
    auto others = Offsets(*part);
    others.erase(others.begin());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(part->MovePlacement(part->GetPlacements()[0], c.by), c.moved);
    // The time limit would catch an overlap test that walks measure by measure through the huge
    // lengths.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    auto after = Offsets(*part);
    EXPECT_EQ(after[0], c.offsetAfter);
    after.erase(after.begin());
    EXPECT_EQ(after, others);
  }
  // A placement of another part model is moved all the same when the place is free.
  auto part = PartOf({{0, 0, 4}});
  auto stranger = std::make_shared<VxPlacement>(MakePassage(0, 2));
  EXPECT_TRUE(part->MovePlacement(stranger, 4));
  EXPECT_EQ(stranger->GetOffset(), 4);
  // Going back by 2 would cover 2 to 4, inside the part's placement at 0 to 4.
  EXPECT_FALSE(part->MovePlacement(stranger, -2));
}

TEST(PartModelLayout, Removing) {
  auto part = PartOf({{0, 0, 4}, {0, 4, 4}, {1, 0, 2}});
  const auto shared = part->GetPlacements()[0]->GetPassage();
  auto again = std::make_shared<VxPlacement>(shared);
  part->Place(again, 12);
  ASSERT_EQ(Offsets(*part), (std::vector<std::int64_t>{0, 4, 0, 12}));
  // Both placements of the shared passage go, at 0 and 12. The one at 4 stays there, so removal
  // closes no gap.
  part->RemovePassagePlacements(shared);
  EXPECT_EQ(Offsets(*part), (std::vector<std::int64_t>{4, 0}));
  part->RemovePassagePlacements(MakePassage(0, 1));  // not placed here
  EXPECT_EQ(part->GetPlacements().size(), 2u);

  const auto first = part->GetPlacements()[0];
  part->GetPlacements().push_back(first);  // one placement standing twice
  // Only the first occurrence goes: the list of 4, 0, 4 becomes 0, 4, with the same object now
  // last.
  part->RemovePlacement(first);
  ASSERT_EQ(part->GetPlacements().size(), 2u);
  EXPECT_EQ(part->GetPlacements()[1], first);
  part->RemovePlacement(std::make_shared<VxPlacement>());
  EXPECT_EQ(Offsets(*part), (std::vector<std::int64_t>{0, 4}));
}

// The song builds parts by placing passages one after another with the default offset.
TEST(PartModelLayout, ComposedPassagesFollowEachOther) {
  VxPartModel part(2, 1, "Chorus");
  // Each default offset is the track's end so far: 0, then 2, then 2 + 4 = 6, which leaves the end
  // at 7. Track 5 starts at 0 again, and its 8 measures set the part's length.
  for (const std::int64_t length : {2, 4, 1}) part.Place(std::make_shared<VxPlacement>(MakePassage(3, length)));
  part.Place(std::make_shared<VxPlacement>(MakePassage(5, 8)));
  EXPECT_EQ(Offsets(part), (std::vector<std::int64_t>{0, 2, 6, 0}));
  EXPECT_EQ(part.GetTrackEnd(3), 7);
  EXPECT_EQ(part.GetLengthInMeasures(), 8);
}

}  // namespace
