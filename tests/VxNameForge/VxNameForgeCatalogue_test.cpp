// Album plans, catalogue draws, the server's seeds and keys, and cover descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "VxAlbumPlan.h"
#include "VxNameForgeTestKit.h"
#include "VxRandom.h"

using vxtest::BuiltForge;
using vxtest::GenresWithStyle;

namespace {

// What a plan holds, in one comparable record.
struct PlanText {
  std::int64_t mId;
  std::string mArtist;
  int mMembers;
  int mAlbums;
  int mGenre;
  std::string mTitle;
  std::vector<std::string> mTracks;
  // Compares every member, the order of the tracks included, so one EXPECT_EQ covers a whole plan.
  bool operator==(const PlanText&) const = default;
};

PlanText TextOf(const VxAlbumPlan& aPlan) {
  PlanText text{aPlan.GetId(),
                aPlan.GetArtistName(),
                static_cast<int>(aPlan.GetBandMembers()),
                static_cast<int>(aPlan.GetArtistAlbums()),
                static_cast<int>(aPlan.GetGenre()),
                aPlan.GetTitle(),
                {}};
  for (const auto& [number, track] : aPlan.GetPlannedTracks()) text.mTracks.push_back(track.title);
  return text;
}

std::vector<std::int64_t> IdsOf(const std::vector<VxAlbumPlanPtr>& aPlans) {
  std::vector<std::int64_t> ids;
  ids.reserve(aPlans.size());
  for (const VxAlbumPlanPtr& plan : aPlans) ids.push_back(plan->GetId());
  return ids;
}

// A general random source that answers from a fixed cycle of values (kept inside the range).
VxNameForge::GeneralRandom Cycle(std::vector<std::int64_t> aValues) {
  // The position lives behind a shared pointer, so copies of the lambda go on through one cycle
  // and do not each start again.
  auto state = std::make_shared<std::pair<std::vector<std::int64_t>, std::size_t>>(std::move(aValues), 0);
  return [state](std::int64_t aLow, std::int64_t aHigh) {
    const std::int64_t value = state->first[state->second++ % state->first.size()];
    // The upper end is excluded: for a range from 0 to 5 the value 7 gives 7 % 5 = 2. Values must
    // not be negative, or the result could fall below the lower end.
    return aLow + value % (aHigh - aLow);
  };
}

}  // namespace

// ---- Album plans ----

TEST(VxNameForgePlans, PlansOfAlbumIdsArePinned) {
  auto forge = BuiltForge();
  // Golden plans: the same album id gives the same plan in every run and process. The values were
  // checked against an independent implementation of the same draws on numpy's generator.
  struct Golden {
    std::int64_t mId;
    std::string mArtist;
    int mMembers;
    int mAlbums;
    int mGenre;
    std::string mTitle;
    std::size_t mTrackCount;
    std::string mFirstTrack;
  };
  // An id is the artist number times 1000 plus the album's place times 100, so 5100 is artist 5,
  // place 1, and shares artist, members, album count and genre with 5000. The place is not held
  // against the album count: 123456700 has place 7 under an artist with one album and still gets a
  // plan.
  const std::vector<Golden> table = {
      {0, "Handsome Wish", 4, 9, 39, "Pale and Sacred", 10, "Where the Harbours Break"},
      {5000, "Kara Navarro Big Band", 5, 7, 1, "Jasper Says", 11, "Green Velvets"},
      {5100, "Kara Navarro Big Band", 5, 7, 1, "Colours of Mexico City", 16, "Turning with Meadows"},
      {7000, "Chiefs", 4, 10, 52, "Rise of the Modern Colours", 18, "Elegant Bows"},
      {123456700, "Nuziigu", 4, 1, 58, "Sound of Torches", 9, "Drifting with Girls"},
      {999999999999999900, "The Curious Spark", 5, 7, 50, "All the Stellar Thunders", 10, "Nadia Knows"},
      {314159265358979300, "Kai & the Empire", 2, 6, 36, "We Loved the Blizzard", 14, "Brilliant Love Again"},
      {42000, "The Swords of the north", 5, 1, 50, "Lights of the glacier", 12, "Dear Alex"},
  };
  for (const Golden& golden : table) {
    SCOPED_TRACE("album " + std::to_string(golden.mId));
    const VxAlbumPlanPtr plan = forge->PlanOfAlbum(golden.mId);
    ASSERT_NE(plan, nullptr);
    const PlanText text = TextOf(*plan);
    EXPECT_EQ(text.mArtist, golden.mArtist);
    EXPECT_EQ(text.mMembers, golden.mMembers);
    EXPECT_EQ(text.mAlbums, golden.mAlbums);
    EXPECT_EQ(text.mGenre, golden.mGenre);
    EXPECT_EQ(text.mTitle, golden.mTitle);
    EXPECT_EQ(text.mTracks.size(), golden.mTrackCount);
    EXPECT_EQ(text.mTracks.front(), golden.mFirstTrack);
  }
}

TEST(VxNameForgePlans, PlanProperties) {
  auto forge = BuiltForge();
  VxPcg64 ids(4242);
  for (int i = 0; i < 300; ++i) {
    const std::int64_t id = ids.Integers(0, VX_ARTIST_NUMBER_LIMIT) * 1000 + ids.Integers(0, 10) * 100;
    const VxAlbumPlanPtr plan = forge->PlanOfAlbum(id);
    ASSERT_NE(plan, nullptr);
    const PlanText text = TextOf(*plan);
    EXPECT_EQ(text, TextOf(*forge->PlanOfAlbum(id))) << "the same id gives the same plan";
    EXPECT_FALSE(text.mArtist.empty()) << id;
    EXPECT_FALSE(text.mTitle.empty()) << id;
    EXPECT_GE(text.mMembers, 1);
    EXPECT_LE(text.mMembers, 7);
    EXPECT_GE(text.mAlbums, 1);
    EXPECT_LE(text.mAlbums, 10);
    // The first entry of the genre map is left out of the search, so a plan whose genre is found
    // only there fails.
    EXPECT_NE(std::find(forge->GenreMap().begin() + 1, forge->GenreMap().end(), text.mGenre), forge->GenreMap().end());
    ASSERT_GE(text.mTracks.size(), 6u);
    ASSERT_LE(text.mTracks.size(), 20u);
    int number = 1;
    for (const auto& [key, track] : plan->GetPlannedTracks()) {
      EXPECT_EQ(key, number++);
      EXPECT_FALSE(track.title.empty());
      // A plan is made without seeds: 0 and an empty key mean that the server's values have not
      // arrived. StoreCatalogueSeeds puts them in later.
      EXPECT_EQ(track.seed, 0);
      EXPECT_FALSE(track.key.has_value());
    }
  }
}

TEST(VxNameForgePlans, AlbumsOfOneArtistShareTheArtist) {
  auto forge = BuiltForge();
  const PlanText first = TextOf(*forge->PlanOfAlbum(5000));
  const PlanText second = TextOf(*forge->PlanOfAlbum(5100));
  EXPECT_EQ(first.mArtist, second.mArtist);
  EXPECT_EQ(first.mMembers, second.mMembers);
  EXPECT_EQ(first.mAlbums, second.mAlbums);
  EXPECT_EQ(first.mGenre, second.mGenre);
  EXPECT_NE(first.mTracks, second.mTracks);

  // An id with tens and units: the artist from the thousands, the album stream from the whole id.
  const VxAlbumPlanPtr odd = forge->PlanOfAlbum(5042);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetId(), 5042);
  EXPECT_EQ(odd->GetArtistName(), first.mArtist);
  // A generator started from the whole id gives the title at once, so the title has to stay the
  // first draw of the album stream; a draw put before it would change the titles of existing ids.
  VxPcg64 album(5042);
  EXPECT_EQ(odd->GetTitle(), forge->DrawAlbumTitle(album));
}

TEST(VxNameForgePlans, ProbesAndIdsAgreeWithPlans) {
  auto forge = BuiltForge();
  forge->SetGeneralRandom(Cycle({3, 7, 1, 9, 4}));
  // Three generators with one seed let the three ways of drawing run side by side. They stay in
  // step for 50 rounds only if the probe and both kinds of id take the same draws from the stream;
  // the album's place comes from the general source instead.
  VxPcg64 a(99);
  VxPcg64 b(99);
  VxPcg64 c(99);
  for (int i = 0; i < 50; ++i) {
    const VxGenreProbe probe = forge->DrawGenreProbe(a, true);
    const std::int64_t id = forge->DrawAlbumId(b, false);
    EXPECT_EQ(id / 1000, probe.mArtist);
    EXPECT_EQ(id % 1000, 0);
    EXPECT_EQ(forge->DrawAlbumId(c, true) / 1000, probe.mArtist) << "same artist sequence";
    // The probe's genre and counts have to be those of the plan built from its id, or a search
    // that picks by probe would list albums of another genre.
    const VxAlbumPlanPtr plan = forge->PlanOfAlbum(probe.mId);
    EXPECT_EQ(plan->GetGenre(), probe.mGenre);
    EXPECT_EQ(plan->GetArtistAlbums(), probe.mAlbums);
    EXPECT_EQ(plan->GetBandMembers(), probe.mElements);
    EXPECT_LT(plan->GetAlbumPlace(), probe.mAlbums) << "album number below the album count";
  }
  const VxJson json = forge->DrawGenreProbe(a, false).ToJson();
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "artist", "albums", "elements", "genre"}));
}

TEST(VxNameForgePlans, SeededIndex) {
  EXPECT_EQ(VxNameForge::SeededIndex(12345, 1), 0);
  for (std::int64_t seed = 0; seed < 20; ++seed) {
    const std::int64_t index = VxNameForge::SeededIndex(seed, 7);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 7);
    EXPECT_EQ(VxNameForge::SeededIndex(seed, 7), index);
  }
}

// ---- Catalogue draws ----

TEST(VxNameForgeCatalogue, EmptyBeforeAnyDraw) {
  auto forge = BuiltForge();
  EXPECT_TRUE(forge->GetCatalogue().empty());
  EXPECT_FALSE(forge->IsCatalogueReady());
  EXPECT_EQ(forge->GetCatalogItem(0), nullptr);
  EXPECT_FALSE(forge->CoverAt(0).has_value());
}

TEST(VxNameForgeCatalogue, SeededCatalogue) {
  std::vector<int> accepted = {1, 2, 3, 5, 14, 15, 58};  // a few genres, one of them rare (3)
  auto forge = BuiltForge(accepted);
  forge->SetGeneralRandom(Cycle({5, 2, 8, 1}));
  ASSERT_EQ(forge->DrawSeededCatalogue(777, 100), 0);
  const std::vector<VxAlbumPlanPtr> first = forge->GetCatalogue();
  ASSERT_EQ(first.size(), 100u);
  for (const VxAlbumPlanPtr& plan : first) {
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), plan->GetGenre()), accepted.end());
    EXPECT_LT(plan->GetAlbumPlace(), plan->GetArtistAlbums());
  }

  // The same seed and the same general source give the same catalogue; another general source keeps
  // the artists and may change which of their albums is listed.
  auto again = BuiltForge(accepted);
  again->SetGeneralRandom(Cycle({5, 2, 8, 1}));
  ASSERT_EQ(again->DrawSeededCatalogue(777, 100), 0);
  EXPECT_EQ(IdsOf(again->GetCatalogue()), IdsOf(first));
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(TextOf(*again->GetCatalogItem(i)), TextOf(*first[i]));
  // A source that answers with the lower end gives place 0 for each album. The artists must still
  // come out in the same order, which shows that the general source has no part in choosing them.
  again->SetGeneralRandom([](std::int64_t aLow, std::int64_t) { return aLow; });
  ASSERT_EQ(again->DrawSeededCatalogue(777, 100), 0);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again->GetCatalogItem(i)->GetArtistNumber(), first[i]->GetArtistNumber());
    EXPECT_EQ(again->GetCatalogItem(i)->GetAlbumPlace(), 0);
  }

  // Building every candidate and dropping those of other genres gives the same catalogue.
  auto naive = BuiltForge(accepted);
  naive->SetGeneralRandom(Cycle({5, 2, 8, 1}));
  // The slow reference builds the full plan of each candidate and keeps the fitting ones. Both
  // sides start from seed 777 and the same cycle, so the lists agree only if the search takes the
  // same draws for a rejected candidate as for a listed one; leaving out the place draw of a
  // rejected one would shift the later places.
  VxPcg64 stream(777);
  std::vector<std::int64_t> naiveIds;
  while (naiveIds.size() < 100) {
    const std::int64_t id = naive->DrawAlbumId(stream, true);
    const VxAlbumPlanPtr plan = naive->PlanOfAlbum(id);
    if (std::find(accepted.begin(), accepted.end(), plan->GetGenre()) != accepted.end()) naiveIds.push_back(id);
  }
  EXPECT_EQ(naiveIds, IdsOf(first));

  // Zero plans asked: empty, not ready, nothing drawn.
  EXPECT_EQ(forge->DrawSeededCatalogue(777, 0), 0);
  EXPECT_TRUE(forge->GetCatalogue().empty());
}

TEST(VxNameForgeCatalogue, SeededCatalogueWithoutDrawableGenreEnds) {
  // None of the three lists holds a genre that can be drawn, so no candidate could ever fit. The
  // search has to notice this and answer with a code, leaving the catalogue empty.
  for (const std::vector<int>& accepted : {std::vector<int>{}, std::vector<int>{72, 75}, std::vector<int>{0}}) {
    auto forge = BuiltForge(accepted);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(forge->DrawSeededCatalogue(1, 100), VX_CATALOGUE_NO_DRAWABLE_GENRE);
    // It ends (a search that kept drawing would never return); generous for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(forge->GetCatalogue().empty());
  }
}

TEST(VxNameForgeCatalogue, AlbumsOfOneArtist) {
  auto forge = BuiltForge({1});
  ASSERT_EQ(forge->DrawArtistCatalogue(7), 0);
  const std::vector<VxAlbumPlanPtr> plans = forge->GetCatalogue();
  VxPcg64 artist(7);
  // The album count is the first draw of a generator started from the artist number, 1 to 10 with
  // both ends included. A count of 3 would list 7000, 7100 and 7200.
  const std::int64_t count = artist.Integers(1, 10, true);
  ASSERT_EQ(static_cast<std::int64_t>(plans.size()), count);
  for (std::int64_t i = 0; i < count; ++i) EXPECT_EQ(plans[static_cast<std::size_t>(i)]->GetId(), 7000 + 100 * i);
  // Every album is listed, whatever its genre.
  ASSERT_EQ(forge->DrawArtistCatalogue(7), 0);
  EXPECT_EQ(IdsOf(forge->GetCatalogue()), IdsOf(plans));
  EXPECT_EQ(forge->DrawArtistCatalogue(-1), VX_CATALOGUE_DRAW_FAILED);
}

TEST(VxNameForgeCatalogue, GenreSearch) {
  auto forge = BuiltForge();
  // The genre search depends on the clock, so the time is fixed here; without that, two searches
  // for one genre could give different albums.
  forge->SetClock([] { return std::int64_t{1700000000}; });

  // Not accepted: the catalogue stays.
  ASSERT_EQ(forge->DrawArtistCatalogue(7), 0);
  const auto before = IdsOf(forge->GetCatalogue());
  // Refused before the catalogue is touched, so the albums drawn earlier stay listed; a caller
  // that ignores the code would go on showing them.
  EXPECT_EQ(forge->DrawGenreCatalogue(72, 100), VX_CATALOGUE_GENRE_NOT_ACCEPTED);
  EXPECT_EQ(IdsOf(forge->GetCatalogue()), before);

  // Capped by the quantity, and the same clock gives the same albums.
  ASSERT_EQ(forge->DrawGenreCatalogue(58, 5), 0);
  const auto firstIds = IdsOf(forge->GetCatalogue());
  EXPECT_EQ(firstIds.size(), 5u);
  ASSERT_EQ(forge->DrawGenreCatalogue(58, 5), 0);
  EXPECT_EQ(IdsOf(forge->GetCatalogue()), firstIds);
  // Genre 1 (weight 7.8) lists 78 albums at most.
  ASSERT_EQ(forge->DrawGenreCatalogue(1, 100), 0);
  EXPECT_EQ(forge->GetCatalogue().size(), 78u);

  // Every genre with a style returns albums of that genre (a weight x 10 below 1 lists none).
  for (int genre : GenresWithStyle()) {
    SCOPED_TRACE("genre " + std::to_string(genre));
    ASSERT_EQ(forge->DrawGenreCatalogue(genre, 3), 0);
    const auto plans = forge->GetCatalogue();
    // The list is capped by the quantity and by ten times the genre's weight cut to a whole
    // number: a weight of 0.25 would give min(3, 2) = 2.
    const std::int64_t expected = std::min<std::int64_t>(3, static_cast<std::int64_t>(VxGenreWeight(genre) * 10.0));
    EXPECT_EQ(static_cast<std::int64_t>(plans.size()), expected);
    for (const VxAlbumPlanPtr& plan : plans) EXPECT_EQ(plan->GetGenre(), genre);
    EXPECT_FALSE(forge->IsCatalogueReady());
  }
}

TEST(VxNameForgeCatalogue, GenreSearchForGenresWithoutStyleNeverHangs) {
  std::vector<int> all;
  // Two numbers past the last genre are accepted as well, so the acceptance check does not end the
  // search, which has to find out for itself that such a genre cannot be drawn.
  for (int genre = 0; genre <= VX_GENRE_LAST + 2; ++genre) all.push_back(genre);
  auto forge = BuiltForge(all);
  for (int genre = 0; genre <= VX_GENRE_LAST + 2; ++genre) {
    if (VxGenreHasStyle(genre)) continue;
    SCOPED_TRACE("genre " + std::to_string(genre));
    const auto start = std::chrono::steady_clock::now();
    // Answers 0 with an empty catalogue, where the seeded draw reports
    // VX_CATALOGUE_NO_DRAWABLE_GENRE when nothing can be drawn. Callers must look at the catalogue
    // and not only at the code.
    EXPECT_EQ(forge->DrawGenreCatalogue(genre, 100), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(forge->GetCatalogue().empty());
  }
}

TEST(VxNameForgeCatalogue, SeedsAndKeysFromTheServer) {
  auto forge = BuiltForge();
  // Builds the server's reply for the catalogue as it stands at the call, so it has to be called
  // after the draw. Each plan has one flat entry of seed and key in turn: for plan 3000 it starts
  // 3001, 1, 3002, 2. A track 12 gets key 0, which is a real key and not a missing one.
  auto seedsFor = [&](int aShorten, int aExtraEntries) {
    VxJson seeds = VxJson::array();
    for (const VxAlbumPlanPtr& plan : forge->GetCatalogue()) {
      VxJson entry = VxJson::array();
      const std::int64_t tracks = static_cast<std::int64_t>(plan->GetPlannedTracks().size());
      for (std::int64_t t = 1; t <= tracks; ++t) {
        entry.push_back(plan->GetId() + t);
        entry.push_back(t % 12);
      }
      seeds.push_back(entry);
    }
    for (int i = 0; i < aShorten && !seeds.empty(); ++i) seeds.erase(seeds.size() - 1);
    for (int i = 0; i < aExtraEntries; ++i) seeds.push_back(VxJson::array({1, 2}));
    return seeds;
  };

  ASSERT_EQ(forge->DrawArtistCatalogue(3), 0);
  ASSERT_GE(forge->GetCatalogue().size(), 2u);
  // One entry fewer than plans: every plan but the last is filled, the catalogue stays not ready.
  EXPECT_EQ(forge->StoreCatalogueSeeds(seedsFor(1, 0)), VX_CATALOGUE_SEEDS_INCOMPLETE);
  EXPECT_FALSE(forge->IsCatalogueReady());
  const auto plans = forge->GetCatalogue();
  // The failure does not undo what was stored: the first plan keeps its seeds. The ready flag, not
  // the presence of seeds, tells whether the catalogue is complete.
  EXPECT_EQ(plans.front()->GetPlannedTracks().at(1).seed, plans.front()->GetId() + 1);
  EXPECT_FALSE(plans.back()->GetPlannedTracks().at(1).key.has_value());
  // One entry more: the extra entry is ignored and the catalogue is ready.
  EXPECT_EQ(forge->StoreCatalogueSeeds(seedsFor(0, 1)), 0);
  EXPECT_TRUE(forge->IsCatalogueReady());
  for (const VxAlbumPlanPtr& plan : forge->GetCatalogue()) {
    for (const auto& [number, track] : plan->GetPlannedTracks()) {
      EXPECT_EQ(track.seed, plan->GetId() + number);
      EXPECT_EQ(track.key, number % 12);
    }
  }
  // A draw clears the ready flag.
  ASSERT_EQ(forge->DrawArtistCatalogue(3), 0);
  EXPECT_FALSE(forge->IsCatalogueReady());

  // A short entry or a value that is no whole number fails; the catalogue stays not ready.
  VxJson shortEntry = seedsFor(0, 0);
  shortEntry[0].erase(shortEntry[0].size() - 1);
  EXPECT_EQ(forge->StoreCatalogueSeeds(shortEntry), VX_CATALOGUE_SEEDS_INCOMPLETE);
  VxJson badValue = seedsFor(0, 0);
  // A number written as text is not converted; it fails like a missing value.
  badValue[1][0] = "12";
  EXPECT_EQ(forge->StoreCatalogueSeeds(badValue), VX_CATALOGUE_SEEDS_INCOMPLETE);
  EXPECT_EQ(forge->StoreCatalogueSeeds(VxJson::object()), VX_CATALOGUE_SEEDS_INCOMPLETE);
  EXPECT_FALSE(forge->IsCatalogueReady());

  // Three tracks filled from one entry.
  ASSERT_EQ(forge->DrawArtistCatalogue(3), 0);
  VxJson exact = seedsFor(0, 0);
  // Holds the plan itself and not a copy, so seeds stored later show through this pointer.
  const auto first = forge->GetCatalogue().front();
  VxJson entry = VxJson::array();
  // Track t gets seed 11 * t and key t, at places 2 * (t - 1) and 2 * (t - 1) + 1 of the entry. A
  // reader off by one value would hand track 3 something other than 33.
  for (std::size_t t = 1; t <= first->GetPlannedTracks().size(); ++t) {
    entry.push_back(static_cast<std::int64_t>(11 * t));
    entry.push_back(static_cast<std::int64_t>(t));
  }
  exact[0] = entry;
  EXPECT_EQ(forge->StoreCatalogueSeeds(exact), 0);
  EXPECT_EQ(first->GetPlannedTracks().at(1).seed, 11);
  EXPECT_EQ(first->GetPlannedTracks().at(2).key, 2);
  EXPECT_EQ(first->GetPlannedTracks().at(3).seed, 33);
}

TEST(VxNameForgeCatalogue, CatalogueIndexOutsideGivesNothing) {
  auto forge = BuiltForge();
  ASSERT_EQ(forge->DrawArtistCatalogue(3), 0);
  // Valid places run from 0 to size - 1, so -1 and size are the nearest wrong ones, and size - 1
  // is the last that must work.
  const std::int64_t size = static_cast<std::int64_t>(forge->GetCatalogue().size());
  EXPECT_EQ(forge->GetCatalogItem(-1), nullptr);
  EXPECT_EQ(forge->GetCatalogItem(size), nullptr);
  EXPECT_NE(forge->GetCatalogItem(size - 1), nullptr);
  EXPECT_FALSE(forge->CoverAt(-1).has_value());
  EXPECT_FALSE(forge->CoverAt(size).has_value());
}

// ---- Cover descriptions ----

TEST(VxNameForgeCovers, DescriptionsArePinnedAndInRange) {
  auto forge = BuiltForge();
  ASSERT_EQ(forge->DrawArtistCatalogue(5), 0);
  const auto plans = forge->GetCatalogue();
  const std::vector<std::string> keys = {"IM1", "IM1T", "IM2",   "IM2T",  "MSK",  "MSKT", "OVL",
                                         "AR",  "AR_F", "AR_BR", "AR_SH", "AR_R", "AR_G", "AR_B",
                                         "AL",  "AL_F", "AL_BR", "AL_SH", "AL_R", "AL_G", "AL_B"};
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const std::optional<VxJson> cover = forge->CoverAt(static_cast<std::int64_t>(i));
    ASSERT_TRUE(cover.has_value());
    std::vector<std::string> order;
    for (const auto& item : cover->items()) order.push_back(item.key());
    // The order of the keys is part of the description; the pinned text below depends on it.
    EXPECT_EQ(order, keys);
    EXPECT_EQ((*cover)["AR"], plans[i]->GetArtistName());
    EXPECT_EQ((*cover)["AL"], plans[i]->GetTitle());
    for (const char* transform : {"IM1T", "IM2T", "MSKT"}) {
      EXPECT_GE((*cover)[transform].get<int>(), 1);
      EXPECT_LE((*cover)[transform].get<int>(), 6);
    }
    EXPECT_LT((*cover)["IM1"].get<int>(), forge->CoverPictureCount());
    EXPECT_LT((*cover)["MSK"].get<int>(), forge->CoverMaskCount());
    EXPECT_LT((*cover)["OVL"].get<int>(), vxtest::BuiltShelf()->CountTextLayouts());
    for (const std::string text : {"AR", "AL"}) {
      EXPECT_LT((*cover)[text + "_F"].get<int>(), 16);
      const int shadow = (*cover)[text + "_SH"].get<int>();
      EXPECT_TRUE(shadow == 1 || shadow == 4);
      // The light flag and the channels belong together: light text keeps each channel within 180
      // to 254, dark text within 0 to 94, so a channel never falls between the two.
      const bool light = (*cover)[text + "_BR"].get<bool>();
      for (const char* channel : {"_R", "_G", "_B"}) {
        const int value = (*cover)[text + channel].get<int>();
        EXPECT_GE(value, light ? 180 : 0);
        EXPECT_LE(value, light ? 254 : 94);
      }
    }
    // The same album gives the same cover, wherever it stands.
    EXPECT_EQ(*cover, *forge->CoverOfAlbum(plans[i]->GetId(), plans[i]->GetArtistName(), plans[i]->GetTitle()));
  }
  // Pinned: the description of album 5000 (with the built media set's 120 pictures, 48 masks,
  // 14 overlays and 16 fonts).
  EXPECT_EQ(
      JsonSavedText(*forge->CoverAt(0)),
      R"({"IM1": 53, "IM1T": 1, "IM2": 57, "IM2T": 3, "MSK": 28, "MSKT": 5, "OVL": 2, "AR": "Kara Navarro Big Band", "AR_F": 0, "AR_BR": true, "AR_SH": 1, "AR_R": 196, "AR_G": 217, "AR_B": 212, "AL": "Jasper Says", "AL_F": 11, "AL_BR": true, "AL_SH": 1, "AL_R": 239, "AL_G": 207, "AL_B": 238})");

  // The media library's cover text takes the description whole (version and 19 values).
  const std::string text = vxtest::BuiltShelf()->CoverText(*forge->CoverAt(0));
  // The leading 1 is the version. After it come 19 of the description's 21 values in key order,
  // without the artist and the title, and true is written as T.
  EXPECT_EQ(text, "1,53,1,57,3,28,5,2,0,T,1,196,217,212,11,T,1,239,207,238");
}

TEST(VxNameForgeCovers, CoverStreamsDrawNineteenValues) {
  auto forge = BuiltForge();
  const VxJson cover = *forge->CoverOfAlbum(123400, "A", "B");
  // The cover stream starts from the album id, and its first two draws are the picture and its
  // transform. The picture count is the upper end of the first draw, so adding pictures can change
  // the covers of existing albums.
  VxPcg64 reference(123400);
  EXPECT_EQ(cover["IM1"], reference.Integers(0, forge->CoverPictureCount()));
  EXPECT_EQ(cover["IM1T"], reference.Integers(1, 6, true));
  // An unprepared generator counts no pictures: no cover.
  auto none = std::make_unique<VxNameForge>();
  // With no pictures the range of the first draw is empty, so the answer is no value at all and
  // not a description filled with zeros.
  EXPECT_FALSE(none->CoverOfAlbum(123400, "A", "B").has_value());
}
