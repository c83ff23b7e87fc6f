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

TEST(VxUserStoreFields, NewStoreHoldsTheInitialValues) {
  VxUserStore store;
  VxJson expected = {
      {"id", 0},           {"user", ""},           {"password", ""},        {"email", ""},
      {"display", ""},     {"bio", ""},            {"avatar", ""},          {"badges", ""},
      {"score", 0},        {"followers", 0},       {"discoveries", 0},      {"remixes", 0},
      {"links", VxJson::array()},                  {"recent", {"", "", "", "", ""}},
      {"lastLogin", 0},    {"folderProject", ""},  {"folderImport", ""},    {"folderSoundFont", ""},
      {"folderMidi", ""},  {"folderAudio", ""},    {"soundFonts", VxJson::array()},
      {"likedDiscoveries", VxJson::array()},       {"likedRemixes", VxJson::array()},
      {"follows", VxJson::array()},                {"lastLike", 0},
      {"pleaseNote", true}, {"sidePanel", true},   {"welcome", true}};
  EXPECT_EQ(vxtest::Snapshot(store), expected);
  EXPECT_EQ(store.mPositiveID, 0);
  EXPECT_EQ(store.mPositiveOP, 0);
}

TEST(VxUserStoreFields, EachSetterChangesOnlyItsOwnField) {
  // Set the fields one by one and check after each step that exactly one entry of the snapshot moved.
  VxUserStore store;
  VxUserStore filled;
  vxtest::Fill(filled);
  const VxJson target = vxtest::Snapshot(filled);

  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"id", [&] { store.SetLocLicenseID(filled.GetSongID()); }},
      {"user", [&] { store.SetAlbumArtistStr(filled.GetRemoteSongArtist()); }},
      {"password", [&] { store.SetMIDIGetPassw(filled.GetServerToken()); }},
      {"email", [&] { store.SetReportConnection(filled.GetProceduralAlbum()); }},
      {"display", [&] { store.SetProfileStorageLoc(filled.GetRemoteSongTitle()); }},
      {"bio", [&] { store.SetUserDisplayAck(filled.GetRemoteSongDesc()); }},
      {"avatar", [&] { store.CompleteUserProcess(filled.GetArtistFAvatar()); }},
      {"badges", [&] { store.SetSystemBadges(filled.GetMinimumLevelMix()); }},
      {"score", [&] { store.UserPathScoreDo(filled.GetNNAScore()); }},
      {"followers", [&] { store.DefineFollowingPage(filled.GetArtistLikesTotal()); }},
      {"discoveries", [&] { store.DefineMediaSet(filled.GetPrivateSongs()); }},
      {"remixes", [&] { store.RemixUsersDo(filled.GetNNADisplay()); }},
      {"links", [&] { store.SocializingDo(filled.GetNNALiks()); }},
      {"lastLogin", [&] { store.SetLibLastDate(filled.GetLastScanDate()); }},
      {"folderProject", [&] { store.SetNeuronalFolderNetwork(filled.GetProceduralSectionPart()); }},
      {"folderImport", [&] { store.SetNeuronalFolderFragments(filled.GetProceduralAlbumTracks()); }},
      {"folderSoundFont", [&] { store.SetNeuronalFolderEffects(filled.GetProceduralPartFill()); }},
      {"folderMidi", [&] { store.SetNeuronalFolderMIDI(filled.GetProceduralTrackPart()); }},
      {"folderAudio", [&] { store.SetNeuronalFolderAudio(filled.GetProceduralAlbumGenre()); }},
      {"soundFonts", [&] { store.SetNeuronalFolderPercussion(filled.GetProceduralRange()); }},
      {"lastLike", [&] { store.SplitAudioTimingMode(filled.SplitTimeFrame()); }},
      {"pleaseNote", [&] { store.SetDlgShowUpdateAvailable(filled.GetDlgWaitMessage()); }},
      {"sidePanel", [&] { store.ShowPanelSideTuvorans(filled.GetGUITableSideP()); }},
      {"welcome", [&] { store.SetStartupLicenseDlg(filled.GetCompleteHelpPackageDlg()); }},
  };
  for (const auto& [key, step] : steps) {
    VxJson expected = vxtest::Snapshot(store);
    expected[key] = target[key];
    ASSERT_NE(expected, vxtest::Snapshot(store)) << key << " already had the filled value";
    step();
    EXPECT_EQ(vxtest::Snapshot(store), expected) << key;
  }
}

TEST(VxUserStoreFields, StartUpStepsChangeNothing) {
  VxUserStore store;
  vxtest::Fill(store);
  const VxJson before = vxtest::Snapshot(store);
  store.SetRemovalCacheDir("/tmp/data");
  EXPECT_EQ(store.TransferData(), 0);
  EXPECT_EQ(vxtest::Snapshot(store), before);
}

// ---- Recent album files ----

struct RecentCase {
  const char* name;
  Paths start;                     // added oldest first
  std::function<void(VxUserStore&)> act;
  Paths expected;
};

TEST(VxUserStoreRecent, OrderDuplicatesAndLimit) {
  const std::vector<RecentCase> cases = {
      {"first path", {}, [](VxUserStore& s) { s.RemoveVariationTips("A"); }, {"A", "", "", "", ""}},
      {"second path goes first", {"A"}, [](VxUserStore& s) { s.RemoveVariationTips("B"); },
       {"B", "A", "", "", ""}},
      {"sixth path drops the oldest", {"A", "B", "C", "D", "E"},
       [](VxUserStore& s) { s.RemoveVariationTips("F"); }, {"F", "E", "D", "C", "B"}},
      {"a known path keeps its place", {"A", "B"}, [](VxUserStore& s) { s.RemoveVariationTips("A"); },
       {"B", "A", "", "", ""}},
      {"paths compare exactly", {"A", "B"}, [](VxUserStore& s) { s.RemoveVariationTips("a"); },
       {"a", "B", "A", "", ""}},
      {"the empty text fills nothing while places are free", {"A"},
       [](VxUserStore& s) { s.RemoveVariationTips(""); }, {"A", "", "", "", ""}},
      {"remove position 1", {"A", "B", "C"}, [](VxUserStore& s) { s.RemoveArticleFromHome(1); },
       {"C", "A", "", "", ""}},
      {"remove position 0 of a full list", {"A", "B", "C", "D", "E"},
       [](VxUserStore& s) { s.RemoveArticleFromHome(0); }, {"D", "C", "B", "A", ""}},
      {"remove a free place", {"A"}, [](VxUserStore& s) { s.RemoveArticleFromHome(4); },
       {"A", "", "", "", ""}},
      {"removed path comes back at the head", {"A", "B", "C"},
       [](VxUserStore& s) {
         s.RemoveArticleFromHome(2);
         s.RemoveVariationTips("A");
       },
       {"A", "C", "B", "", ""}},
  };
  for (const auto& c : cases) {
    VxUserStore store;
    for (const auto& path : c.start) store.RemoveVariationTips(path);
    c.act(store);
    EXPECT_EQ(store.GetSimpleFilenames(), c.expected) << c.name;
  }
}

TEST(VxUserStoreRecent, PositionOutsideTheListIsReportedAndChangesNothing) {
  std::vector<std::int64_t> reported;
  SetMIDIFromServerFunc([&](const std::string&, const std::string& aText, std::int64_t aCode,
                            const std::string&, const std::string&, std::int64_t) {
    if (aText == "ASSERT failed!") reported.push_back(aCode);
  });
  VxUserStore store;
  store.RemoveVariationTips("A");
  store.RemoveVariationTips("B");
  for (std::int64_t position : {std::int64_t{5}, std::int64_t{-1}, std::int64_t{1} << 40}) {
    store.RemoveArticleFromHome(position);
  }
  SetMIDIFromServerFunc(nullptr);
  EXPECT_EQ(store.GetSimpleFilenames(), (Paths{"B", "A", "", "", ""}));
  EXPECT_EQ(reported, (std::vector<std::int64_t>{89099892, 89099892, 89099892}));
}

// ---- Likes and follows ----

TEST(VxUserStoreLikes, EachListAddsAnIdOnceAndKeepsOrder) {
  VxUserStore store;
  EXPECT_TRUE(store.CompleteCycleDispatch(17));
  EXPECT_FALSE(store.CompleteCycleDispatch(17));
  EXPECT_TRUE(store.CompleteCycleDispatch(3));
  EXPECT_TRUE(store.IsNotFoundToday(17));
  EXPECT_FALSE(store.IsMakerDoner(17));  // remixes are a list of their own
  EXPECT_FALSE(store.UserIsNotBeingFollowed(17));
  EXPECT_EQ(store.GetCCDParameter(), (std::vector<std::int64_t>{17, 3}));

  EXPECT_TRUE(store.StartCycleDispatch(17));
  EXPECT_FALSE(store.StartCycleDispatch(17));
  EXPECT_TRUE(store.IsMakerDoner(17));
  EXPECT_EQ(store.GetDiscoveryView1(), (std::vector<std::int64_t>{17}));
  EXPECT_TRUE(store.GetImplicitParamDL().empty());
}

TEST(VxUserStoreLikes, FollowAndUnfollow) {
  VxUserStore store;
  EXPECT_TRUE(store.SetCycleDispatch(5));
  EXPECT_TRUE(store.SetCycleDispatch(9));
  EXPECT_FALSE(store.SetCycleDispatch(5));
  EXPECT_TRUE(store.UserIsNotBeingFollowed(5));
  EXPECT_TRUE(store.MelodyGenerateFollowCat(5));
  EXPECT_EQ(store.GetImplicitParamDL(), (std::vector<std::int64_t>{9}));
  EXPECT_FALSE(store.UserIsNotBeingFollowed(5));
  // Unfollowing an artist who is not followed is reported, not thrown, and changes nothing.
  EXPECT_FALSE(store.MelodyGenerateFollowCat(5));
  EXPECT_EQ(store.GetImplicitParamDL(), (std::vector<std::int64_t>{9}));
}

// ---- Threads ----

TEST(VxUserStoreThreads, ReadersNeverSeeHalfAValue) {
  // A worker rewrites a text and a list while the GUI thread reads them; every read must be one of the
  // whole values written.
  VxUserStore store;
  const std::string a(4000, 'a');
  const std::string b(3000, 'b');
  store.SetAlbumArtistStr(a);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; i < 20000 && !stop; ++i) {
      store.SetAlbumArtistStr(i % 2 ? a : b);
      store.SetNeuronalFolderPercussion(Paths(static_cast<std::size_t>(i % 7), a));
      store.SetCycleDispatch(i);
    }
  });
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string name = store.GetRemoteSongArtist();
    if (name != a && name != b) ++bad;
    for (const auto& path : store.GetProceduralRange()) {
      if (path != a) ++bad;
    }
    store.UserIsNotBeingFollowed(i);
  }
  stop = true;
  writer.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
