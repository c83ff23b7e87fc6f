// The user store's fields, the recent album files and the likes and follows.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxUserStoreTestKit.h"

namespace {

using Paths = std::vector<std::string>;

// The expected value names every key that Snapshot writes, so a field added to Snapshot needs its
// initial value here too. The recent list starts as five empty places rather than as an empty
// list, and the three start-up flags start as true, which is why Fill sets them to false.
TEST(VxUserStoreFields, NewStoreHoldsTheInitialValues) {
  VxUserStore store;
  VxJson expected = {{"id", 0},
                     {"user", ""},
                     {"password", ""},
                     {"email", ""},
                     {"display", ""},
                     {"bio", ""},
                     {"avatar", ""},
                     {"badges", ""},
                     {"score", 0},
                     {"followers", 0},
                     {"discoveries", 0},
                     {"remixes", 0},
                     {"links", VxJson::array()},
                     {"recent", {"", "", "", "", ""}},
                     {"lastLogin", 0},
                     {"folderProject", ""},
                     {"folderImport", ""},
                     {"folderSoundFont", ""},
                     {"folderMidi", ""},
                     {"folderAudio", ""},
                     {"soundFonts", VxJson::array()},
                     {"likedDiscoveries", VxJson::array()},
                     {"likedRemixes", VxJson::array()},
                     {"follows", VxJson::array()},
                     {"lastLike", 0},
                     {"pleaseNote", true},
                     {"sidePanel", true},
                     {"welcome", true}};
  EXPECT_EQ(vxtest::Snapshot(store), expected);
  // These two are not part of the snapshot, so they are checked on their own.
  EXPECT_EQ(store.mSaveNumber, 0);
  EXPECT_EQ(store.mSavePass, 0);
}

TEST(VxUserStoreFields, EachSetterChangesOnlyItsOwnField) {
  // Set the fields one by one and check after each step that exactly one entry of the snapshot moved.
  // (A password set is handed to the secret store: an in-process one here.)
  VxUserStore store;
  // The store that supplies the wanted values. Each of the two has a secret store of its own, so a
  // password set in one cannot turn up in the other through a shared one.
  VxUserStore filled;
  store.SetSecretStore(std::make_shared<VxMemorySecretStore>());
  filled.SetSecretStore(std::make_shared<VxMemorySecretStore>());
  vxtest::Fill(filled);
  const VxJson target = vxtest::Snapshot(filled);

  // One step for each snapshot entry that has a plain setter. The recent files, both lists of
  // likes and the follows have no step, as they change through Add and Remove calls and have tests
  // of their own. The steps hold references, so both stores must outlive this list.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"id", [&] { store.SetUserId(filled.GetUserId()); }},
      {"user", [&] { store.SetAccountName(filled.GetAccountName()); }},
      {"password", [&] { store.SetPassword(filled.GetPassword()); }},
      {"email", [&] { store.SetEmail(filled.GetEmail()); }},
      {"display", [&] { store.SetDisplayName(filled.GetDisplayName()); }},
      {"bio", [&] { store.SetBio(filled.GetBio()); }},
      {"avatar", [&] { store.SetAvatar(filled.GetAvatar()); }},
      {"badges", [&] { store.SetBadges(filled.GetBadges()); }},
      {"score", [&] { store.SetScore(filled.GetScore()); }},
      {"followers", [&] { store.SetFollowers(filled.GetFollowers()); }},
      {"discoveries", [&] { store.SetDiscoveries(filled.GetDiscoveries()); }},
      {"remixes", [&] { store.SetRemixes(filled.GetRemixes()); }},
      {"links", [&] { store.SetLinks(filled.GetLinks()); }},
      {"lastLogin", [&] { store.SetLastLogin(filled.GetLastLogin()); }},
      {"folderProject", [&] { store.SetProjectFolder(filled.GetProjectFolder()); }},
      {"folderImport", [&] { store.SetMidiImportFolder(filled.GetMidiImportFolder()); }},
      {"folderSoundFont", [&] { store.SetSoundfontFolder(filled.GetSoundfontFolder()); }},
      {"folderMidi", [&] { store.SetMidiExportFolder(filled.GetMidiExportFolder()); }},
      {"folderAudio", [&] { store.SetAudioExportFolder(filled.GetAudioExportFolder()); }},
      {"soundFonts", [&] { store.SetSoundfontPaths(filled.GetSoundfontPaths()); }},
      {"lastLike", [&] { store.SetLastLike(filled.GetLastLike()); }},
      {"pleaseNote", [&] { store.SetPleaseNoteShownAtLogIn(filled.IsPleaseNoteShownAtLogIn()); }},
      {"sidePanel", [&] { store.SetHelpPanelOpen(filled.IsHelpPanelOpen()); }},
      {"welcome", [&] { store.SetWelcomeShownAtLogIn(filled.IsWelcomeShownAtLogIn()); }},
  };
  // The expected value is the state just before the step with one entry replaced. For "score" that
  // is 0 becoming -42 with the rest as it was, so a setter that also writes a neighbouring field
  // fails here, as does one that writes nothing.
  for (const auto& [key, step] : steps) {
    VxJson expected = vxtest::Snapshot(store);
    expected[key] = target[key];
    // Guards the check below: if Fill gave a field its initial value, a setter that did nothing
    // would pass.
    ASSERT_NE(expected, vxtest::Snapshot(store)) << key << " already had the filled value";
    step();
    EXPECT_EQ(vxtest::Snapshot(store), expected) << key;
  }
}

// The store is filled before the folder is set and Prepare runs, so a start-up step that put any
// field back to its initial value would show as a difference.
TEST(VxUserStoreFields, StartUpStepsChangeNothing) {
  VxUserStore store;
  store.SetSecretStore(std::make_shared<VxMemorySecretStore>());
  vxtest::Fill(store);
  const VxJson before = vxtest::Snapshot(store);
  store.SetDataFolder("/tmp/data");
  EXPECT_EQ(store.Prepare(), 0);
  EXPECT_EQ(vxtest::Snapshot(store), before);
}

// ---- Recent album files ----

struct RecentCase {
  const char* name;
  Paths start;  // added oldest first
  // Runs once the start paths have been added.
  std::function<void(VxUserStore&)> act;
  // The whole list after the act, newest first, with free places as empty texts up to the five.
  Paths expected;
};

TEST(VxUserStoreRecent, OrderDuplicatesAndLimit) {
  // Start paths are added oldest first, so {"A", "B", "C"} stands as C, B, A before the act.
  // Removing position 1 then takes B and the rest closes up to C, A. Adding a path that is already
  // listed does not move it to the head: with B, A in the list, adding A leaves B, A.
  const std::vector<RecentCase> cases = {
      {"first path", {}, [](VxUserStore& s) { s.AddRecentProject("A"); }, {"A", "", "", "", ""}},
      {"second path goes first", {"A"}, [](VxUserStore& s) { s.AddRecentProject("B"); }, {"B", "A", "", "", ""}},
      {"sixth path drops the oldest",
       {"A", "B", "C", "D", "E"},
       [](VxUserStore& s) { s.AddRecentProject("F"); },
       {"F", "E", "D", "C", "B"}},
      {"a known path keeps its place",
       {"A", "B"},
       [](VxUserStore& s) { s.AddRecentProject("A"); },
       {"B", "A", "", "", ""}},
      {"paths compare exactly", {"A", "B"}, [](VxUserStore& s) { s.AddRecentProject("a"); }, {"a", "B", "A", "", ""}},
      {"the empty text fills nothing while places are free",
       {"A"},
       [](VxUserStore& s) { s.AddRecentProject(""); },
       {"A", "", "", "", ""}},
      {"remove position 1", {"A", "B", "C"}, [](VxUserStore& s) { s.RemoveRecentProject(1); }, {"C", "A", "", "", ""}},
      {"remove position 0 of a full list",
       {"A", "B", "C", "D", "E"},
       [](VxUserStore& s) { s.RemoveRecentProject(0); },
       {"D", "C", "B", "A", ""}},
      {"remove a free place", {"A"}, [](VxUserStore& s) { s.RemoveRecentProject(4); }, {"A", "", "", "", ""}},
      {"removed path comes back at the head",
       {"A", "B", "C"},
       [](VxUserStore& s) {
         // The list is C, B, A, so position 2 is A. Once removed, A counts as a new path and goes
         // to the head, where a path still listed would have kept its place.
         s.RemoveRecentProject(2);
         s.AddRecentProject("A");
       },
       {"A", "C", "B", "", ""}},
  };
  for (const auto& c : cases) {
    // A new store for each case, so no path is carried over from the case before.
    VxUserStore store;
    for (const auto& path : c.start) store.AddRecentProject(path);
    c.act(store);
    EXPECT_EQ(store.GetRecentProjects(), c.expected) << c.name;
  }
}

TEST(VxUserStoreRecent, PositionOutsideTheListIsReportedAndChangesNothing) {
  std::vector<std::int64_t> reported;
  // Messages with another text are passed over, so the count below covers the reports of the bad
  // positions alone.
  SetMessageCallback([&](const std::string&, const std::string& aText, std::int64_t aCode, const std::string&,
                         const std::string&, std::int64_t) {
    if (aText == "ASSERT failed!") reported.push_back(aCode);
  });
  VxUserStore store;
  store.AddRecentProject("A");
  store.AddRecentProject("B");
  // 5 is the first position past the five places. 1 << 40 has only zeros in its low 32 bits, so if
  // the position were narrowed to 32 bits it would become 0 and B would be removed.
  for (std::int64_t position : {std::int64_t{5}, std::int64_t{-1}, std::int64_t{1} << 40}) {
    store.RemoveRecentProject(position);
  }
  // The callback refers to the local vector, so it is taken out before the test returns.
  SetMessageCallback(nullptr);
  EXPECT_EQ(store.GetRecentProjects(), (Paths{"B", "A", "", "", ""}));
  EXPECT_EQ(reported, (std::vector<std::int64_t>{89099892, 89099892, 89099892}));
}

// ---- Likes and follows ----

TEST(VxUserStoreLikes, EachListAddsAnIdOnceAndKeepsOrder) {
  // The same id 17 goes through the different lists, so a list shared between them would show up
  // as a like or follow nobody made.
  VxUserStore store;
  EXPECT_TRUE(store.AddLikedDiscovery(17));
  EXPECT_FALSE(store.AddLikedDiscovery(17));
  EXPECT_TRUE(store.AddLikedDiscovery(3));
  EXPECT_TRUE(store.IsDiscoveryLiked(17));
  EXPECT_FALSE(store.IsRemixLiked(17));  // remixes are a list of their own
  EXPECT_FALSE(store.IsArtistFollowed(17));
  // 3 stands after 17: the order is that of adding, not of size, and the refused second 17 left no
  // trace.
  EXPECT_EQ(store.GetLikedDiscoveries(), (std::vector<std::int64_t>{17, 3}));

  EXPECT_TRUE(store.AddLikedRemix(17));
  EXPECT_FALSE(store.AddLikedRemix(17));
  EXPECT_TRUE(store.IsRemixLiked(17));
  EXPECT_EQ(store.GetLikedRemixes(), (std::vector<std::int64_t>{17}));
  EXPECT_TRUE(store.GetFollowedArtists().empty());
}

TEST(VxUserStoreLikes, FollowAndUnfollow) {
  VxUserStore store;
  EXPECT_TRUE(store.AddFollowedArtist(5));
  EXPECT_TRUE(store.AddFollowedArtist(9));
  EXPECT_FALSE(store.AddFollowedArtist(5));
  EXPECT_TRUE(store.IsArtistFollowed(5));
  // The result tells whether the artist was in the list, so the same call further down gives
  // false.
  EXPECT_TRUE(store.RemoveFollowedArtist(5));
  EXPECT_EQ(store.GetFollowedArtists(), (std::vector<std::int64_t>{9}));
  EXPECT_FALSE(store.IsArtistFollowed(5));
  // Unfollowing an artist who is not followed is reported, not thrown, and changes nothing.
  EXPECT_FALSE(store.RemoveFollowedArtist(5));
  EXPECT_EQ(store.GetFollowedArtists(), (std::vector<std::int64_t>{9}));
}

// ---- Threads ----

TEST(VxUserStoreThreads, ReadersNeverSeeHalfAValue) {
  // A worker rewrites a text and a list while the GUI thread reads them; every read must be one of the
  // whole values written.
  VxUserStore store;
  // The two texts differ in both letter and length, so a mix of the two, or one with the length of
  // the other, equals neither.
  const std::string a(4000, 'a');
  const std::string b(3000, 'b');
  // Set before the writer starts; otherwise the first reads could find the initial empty name and
  // count it as bad.
  store.SetAccountName(a);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // Even rounds write b and odd rounds a, and the path list runs through lengths 0 to 6, so the
    // list keeps growing and shrinking under the reader. The stop flag ends the loop early when
    // the reader is done first.
    for (int i = 0; i < 20000 && !stop; ++i) {
      store.SetAccountName(i % 2 ? a : b);
      store.SetSoundfontPaths(Paths(static_cast<std::size_t>(i % 7), a));
      store.AddFollowedArtist(i);
    }
  });
  // Counted rather than expected inside the loop, so a failure gives one report instead of
  // thousands. Only the reading thread touches it, so it needs no atomic.
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    // Read once into a copy and compared twice. Two separate reads could return a and then b, both
    // whole, and be taken for an error.
    const std::string name = store.GetAccountName();
    if (name != a && name != b) ++bad;
    for (const auto& path : store.GetSoundfontPaths()) {
      if (path != a) ++bad;
    }
    // Searches the list of follows while the writer adds to it. The answer is not checked, as it
    // depends on how far the writer has come.
    store.IsArtistFollowed(i);
  }
  stop = true;
  // The writer uses the store and both texts by reference, so it must end before they go. A
  // std::thread destroyed while still joinable ends the program, so nothing between its start and
  // this line may return early.
  writer.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
