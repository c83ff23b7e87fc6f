// The album plan: artist number and album place read back exactly from ids up to 10^18, the planned
// tracks, their seeds and keys, and positions outside the plan.
#include <gtest/gtest.h>

#include <random>

#include "VxAlbumPlan.h"

namespace {

TEST(VxAlbumPlan, ArtistAndPlaceFromTheId) {
  struct Case {
    std::int64_t id, artist, place;
  };
  const std::vector<Case> cases = {
      {12345, 12, 3},
      {7250, 7, 2},
      {999, 0, 9},
      {1000, 1, 0},
      {0, 0, 0},
      // Ids past 2^53, where a double cannot hold every integer: floor(double(id) / 1000) is wrong here.
      {747204012662354900, 747204012662354, 9},
      {999999999999999999, 999999999999999, 9},
      {1000000000000000000, 1000000000000000, 0},
      {999999999999999900, 999999999999999, 9},
      {9007199254740993, 9007199254740, 9},
      {INT64_MAX, 9223372036854775, 8},
      // Below 0 the division floors.
      {-1, -1, 9},
      {-1000, -1, 0},
      {-1001, -2, 9},
      {INT64_MIN, -9223372036854776, 1},
  };
  for (const auto& c : cases) {
    const VxAlbumPlan plan(c.id);
    EXPECT_EQ(plan.GetId(), c.id);
    EXPECT_EQ(plan.GetArtistNumber(), c.artist) << c.id;
    EXPECT_EQ(plan.GetAlbumPlace(), c.place) << c.id;
  }
  // Every id the catalogue forms (1000 x artist + 100 x place, artists below 10^15) reads back exactly.
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const std::int64_t artist = static_cast<std::int64_t>(random() % 1000000000000000ULL);
    const std::int64_t place = static_cast<std::int64_t>(random() % 10);
    const std::int64_t id = 1000 * artist + 100 * place;
    ASSERT_EQ(VxPlanArtistNumber(id), artist) << id;
    ASSERT_EQ(VxPlanAlbumPlace(id), place) << id;
  }
}

TEST(VxAlbumPlan, NewPlanAndSetters) {
  VxAlbumPlan plan(5300);
  EXPECT_EQ(plan.GetGenre(), VX_GENRE_NONE);
  EXPECT_EQ(plan.GetBandMembers(), 0);
  EXPECT_EQ(plan.GetArtistAlbums(), 0);
  EXPECT_TRUE(plan.GetArtistName().empty());
  EXPECT_TRUE(plan.GetPlannedTracks().empty());
  // Out-of-range values are reported and stored all the same.
  for (const std::int64_t members : {1, 7, 0, 8}) {
    plan.SetBandMembers(members);
    EXPECT_EQ(plan.GetBandMembers(), members);
  }
  for (const std::int64_t albums : {10, 11}) {
    plan.SetArtistAlbums(albums);
    EXPECT_EQ(plan.GetArtistAlbums(), albums);
  }
  plan.SetArtistName("");
  plan.SetTitle("Night Drive");
  plan.SetGenre(12);
  EXPECT_EQ(plan.GetTitle(), "Night Drive");
  EXPECT_EQ(plan.GetGenre(), 12);
}

TEST(VxAlbumPlan, PlannedTracksSeedsAndKeys) {
  VxAlbumPlan plan(5300);
  // No planned track yet: every position is refused.
  EXPECT_THROW(plan.GetTrackSeed(1), std::out_of_range);
  EXPECT_THROW(plan.GetTrackKey(1), std::out_of_range);
  EXPECT_THROW(plan.SetTrackTitle(1, "x"), std::out_of_range);

  plan.AddPlannedTrack("One");
  plan.AddPlannedTrack("Two");
  plan.AddPlannedTrack("Three", 5);
  ASSERT_EQ(plan.GetPlannedTracks().size(), 3u);
  EXPECT_EQ(plan.GetPlannedTracks().begin()->first, 1);
  EXPECT_EQ(plan.GetPlannedTracks().at(3).seed, 5);
  plan.GetPlannedTracks().at(2).seed = 77;  // the catalogue writes seeds and keys into the live entries
  EXPECT_EQ(plan.GetTrackSeed(2), 5377);
  EXPECT_THROW(plan.GetTrackKey(2), std::out_of_range) << "no key yet";
  plan.GetPlannedTracks().at(2).key = 9;
  EXPECT_EQ(plan.GetTrackKey(2), 9);
  plan.SetTrackTitle(3, "");
  EXPECT_EQ(plan.GetPlannedTracks().at(3).title, "");
  for (const std::int64_t bad : {0, 4, -1}) {
    EXPECT_THROW(plan.GetTrackSeed(bad), std::out_of_range) << bad;
    EXPECT_THROW(plan.SetTrackTitle(bad, "x"), std::out_of_range) << bad;
  }
  EXPECT_EQ(plan.GetPlannedTracks().size(), 3u) << "a refused position adds nothing";

  // The seed of a large id plus its share stays exact, and an overflow is refused.
  VxAlbumPlan large(999999999999999900);
  large.AddPlannedTrack("Big", 99);
  EXPECT_EQ(large.GetTrackSeed(1), 999999999999999999);
  VxAlbumPlan edge(INT64_MAX);
  edge.AddPlannedTrack("Edge", 1);
  EXPECT_THROW(edge.GetTrackSeed(1), std::overflow_error);
}

}  // namespace
