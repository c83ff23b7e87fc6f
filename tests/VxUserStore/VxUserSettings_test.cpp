// The user settings file: layout, round trip, damaged files, failed saves and the password.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "VxLog.h"
#include "VxUserStoreTestKit.h"
#include "VxZstdFrames.h"
#include "../VxPersistable/VxLoadCost.h"

namespace fs = std::filesystem;

namespace {

// The settings text of a new store, exactly: every line that another member follows ends in ", ".
const std::string kNewStoreText =
    "{\n"
    "    \"UI1\": 0, \n"
    "    \"NN1\": \"\", \n"
    "    \"ED1\": \"\", \n"
    "    \"DD1\": \"\", \n"
    "    \"BB1\": \"\", \n"
    "    \"AV1\": \"\", \n"
    "    \"BA1\": \"\", \n"
    "    \"SS1\": 0, \n"
    "    \"UF1\": 0, \n"
    "    \"UDQ\": 0, \n"
    "    \"UDR\": 0, \n"
    "    \"SLK\": [], \n"
    "    \"LP1\": [\n"
    "        \"\", \n"
    "        \"\", \n"
    "        \"\", \n"
    "        \"\", \n"
    "        \"\"\n"
    "    ], \n"
    "    \"LL1\": 0, \n"
    "    \"LFP\": \"\", \n"
    "    \"LFF\": \"\", \n"
    "    \"LFS\": \"\", \n"
    "    \"LFM\": \"\", \n"
    "    \"LFA\": \"\", \n"
    "    \"SL1\": [], \n"
    "    \"CDL\": [], \n"
    "    \"CRL\": [], \n"
    "    \"FLU\": [], \n"
    "    \"LLT\": 0, \n"
    "    \"DSEA\": true, \n"
    "    \"SHSP\": true, \n"
    "    \"SCWM\": true\n"
    "}";

// The settings text of vxtest::Fill: raw UTF-8, JSON escapes, list items at eight spaces.
const std::string kFilledText =
    "{\n"
    "    \"UI1\": 9007199254740993, \n"
    "    \"NN1\": \"Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB\", \n"
    "    \"ED1\": \"zoe@example.org\", \n"
    "    \"DD1\": \"Zo\xC3\xAB\", \n"
    "    \"BB1\": \"Line one\\nsays \\\"hi\\\"\\tand C:\\\\back\\\\slash \\u0001\", \n"
    "    \"AV1\": \"{\\\"shape\\\": 3}\", \n"
    "    \"BA1\": \"gold,silver\", \n"
    "    \"SS1\": -42, \n"
    "    \"UF1\": 17, \n"
    "    \"UDQ\": 5, \n"
    "    \"UDR\": 1099511627776, \n"
    "    \"SLK\": [\n"
    "        \"https://a.example\", \n"
    "        \"\", \n"
    "        \"https://c.example\", \n"
    "        \"\", \n"
    "        \"https://e.example\"\n"
    "    ], \n"
    "    \"LP1\": [\n"
    "        \"/home/zoe/second album.tuvora\", \n"
    "        \"/home/zoe/first.tuvora\", \n"
    "        \"\", \n"
    "        \"\", \n"
    "        \"\"\n"
    "    ], \n"
    "    \"LL1\": 1700000000, \n"
    "    \"LFP\": \"/home/zoe/projects\", \n"
    "    \"LFF\": \"/home/zoe/midi in\", \n"
    "    \"LFS\": \"/usr/share/sounds/sf2\", \n"
    "    \"LFM\": \"/home/zoe/midi out\", \n"
    "    \"LFA\": \"/home/zoe/audio\", \n"
    "    \"SL1\": [\n"
    "        \"/usr/share/sounds/sf2/FluidR3_GM.sf2\", \n"
    "        \"/home/zoe/my.sf2\"\n"
    "    ], \n"
    "    \"CDL\": [\n"
    "        101, \n"
    "        -3\n"
    "    ], \n"
    "    \"CRL\": [\n"
    "        202\n"
    "    ], \n"
    "    \"FLU\": [\n"
    "        7, \n"
    "        4611686018427387904\n"
    "    ], \n"
    "    \"LLT\": 1700000123, \n"
    "    \"DSEA\": false, \n"
    "    \"SHSP\": false, \n"
    "    \"SCWM\": false\n"
    "}";

// Each test works in its own temporary folder with one in-memory secret store. That secret store
// is shared by the stores NewStore makes, so it plays the keyring that outlives a run: one
// VxUserStore saves, a second one loads, and the password can only travel between them through
// mSecrets.
class VxUserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes that run side by side out of each
    // other's files.
    mFolder = fs::temp_directory_path() / ("vx-user-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by an interrupted run is emptied first.
    // Tests that count the folder's entries or expect no settings file rely on this.
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    mPath = (mFolder / "settings.bin").string();
    mSecrets = std::make_shared<VxMemorySecretStore>();
  }
  void TearDown() override { fs::remove_all(mFolder); }

  // A store that talks to the in-process secret store and draws its padding from aFill.
  std::unique_ptr<VxUserStore> NewStore(std::uint8_t aFill = 0) {
    // The store gets the secret store that mSecrets holds at this moment. A test that puts a new
    // one into mSecrets must do so before it calls NewStore, or the two would look at different
    // entries.
    auto store = std::make_unique<VxUserStore>();
    store->SetSecretStore(mSecrets);
    // Padding byte i is aFill + i, cut to eight bits: with 0x40 the 53 bytes run from 0x40 to
    // 0x74. A known pattern lets a test check where the padding lies and that two saves are alike
    // outside it.
    store->SetRandomSource([aFill](std::uint8_t* aBytes, std::size_t aCount) {
      for (std::size_t i = 0; i < aCount; ++i) aBytes[i] = static_cast<std::uint8_t>(aFill + i);
    });
    return store;
  }

  // The password of the secret store's entry, whichever account it names.
  std::optional<std::string> StoredPassword() const {
    // Reads the entry directly, without a VxUserStore between. No entry gives nullopt, which
    // differs from an entry with an empty password.
    const std::optional<VxSecretEntry> entry = mSecrets->Entry();
    if (!entry) return std::nullopt;
    return entry->mPassword;
  }

  fs::path mFolder;
  // Names the settings file only: SetUp does not create it, so a test that neither saves nor
  // writes starts without one.
  std::string mPath;
  std::shared_ptr<VxMemorySecretStore> mSecrets;
};

// ---- Layout ----

TEST_F(VxUserSettingsTest, NewStoreFileHasTheExactLayout) {
  auto store = NewStore(0x40);
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string bytes = vxtest::ReadBytes(mPath);
  // The first 62 bytes are the 9-byte header and 53 bytes of padding. The data must begin after
  // them, or the substr and at calls below would have nothing to look at.
  ASSERT_GT(bytes.size(), 62u);
  // The nine bytes are the eight letters and one byte of value 1. The explicit length makes the
  // expected string exactly as long as the piece cut from the file.
  EXPECT_EQ(bytes.substr(0, 9), std::string("SETTINGS\x01", 9));
  for (std::size_t i = 0; i < 53; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[9 + i]), 0x40 + i) << "padding byte " << i;
  }
  EXPECT_EQ(vxtest::DecodeSettingsFile(bytes), kNewStoreText);
  // One frame at the library's default level, with the content checksum.
  const std::vector<std::uint8_t> frame = VxZstdCompress(kNewStoreText);
  // Scrambling is its own inverse, so scrambling the data again gives the plain frame. Comparing
  // it with a frame packed here pins the compressed bytes themselves, not just the text they
  // unpack to.
  EXPECT_EQ(vxtest::Scramble(bytes.substr(62)), std::string(frame.begin(), frame.end()));
  // Byte 4 follows the four-byte magic number and is the frame header descriptor of the Zstandard
  // format. Its bit 2 says that a content checksum ends the frame, which is what lets a load
  // notice changed data.
  EXPECT_EQ((frame.at(4) >> 2) & 1, 1);
}

TEST_F(VxUserSettingsTest, FilledStoreTextIsRawUtf8WithJsonEscapes) {
  auto store = NewStore();
  vxtest::Fill(*store);
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string text = vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath));
  EXPECT_EQ(text, kFilledText);
  // The exact comparison covers this as long as kFilledText has no such member. This line still
  // fails if a password member is ever added to both the writer and the expected text.
  EXPECT_EQ(text.find("PD1"), std::string::npos);
}

TEST_F(VxUserSettingsTest, TwoSavesDifferOnlyInThePadding) {
  // The first save pads with 0, 1, 2 and so on up to 52, the second with 0xEE throughout, so the
  // two paddings differ in each byte.
  auto store = NewStore(0x00);
  vxtest::Fill(*store);
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string first = vxtest::ReadBytes(mPath);
  // Only the random source changes between the saves. The store and its fields stay the same, so a
  // difference outside the padding would come from the writer itself.
  store->SetRandomSource([](std::uint8_t* aBytes, std::size_t aCount) {
    for (std::size_t i = 0; i < aCount; ++i) aBytes[i] = 0xEE;
  });
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string second = vxtest::ReadBytes(mPath);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(first.substr(0, 9), second.substr(0, 9));
  EXPECT_NE(first.substr(9, 53), second.substr(9, 53));
  // Equal data under different padding shows that neither the compression nor the scrambling key
  // depends on the padding.
  EXPECT_EQ(first.substr(62), second.substr(62));
}

TEST_F(VxUserSettingsTest, SystemRandomPaddingChangesFromSaveToSave) {
  // This store keeps its default random source, unlike those of NewStore. Two draws of 53 random
  // bytes are equal with a chance of 1 in 256 to the 53rd power, so the inequality below does not
  // fail by luck.
  VxUserStore store;
  store.SetSecretStore(mSecrets);
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string first = vxtest::ReadBytes(mPath);
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string second = vxtest::ReadBytes(mPath);
  EXPECT_NE(first.substr(9, 53), second.substr(9, 53));
  EXPECT_EQ(first.substr(62), second.substr(62));
}

TEST(VxSettingsScramble, KeyFollowsThePositionAndTwiceGivesTheDataBack) {
  // Scrambling zero bytes shows the key: start 90, step 37, above 200 minus 181.
  std::string zeros(12, '\0');
  // The step from 164 gives 201, which is above 200 and becomes 20; the step from 168 gives 205
  // and becomes 24. Twelve bytes are enough to pass the wrap twice, with a different remainder
  // each time.
  ScrambleSettingsBytes(zeros);
  const std::vector<int> keys = {90, 127, 164, 20, 57, 94, 131, 168, 24, 61, 98, 135};
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(static_cast<std::uint8_t>(zeros[i]), keys[i]) << i;

  // A fixed seed gives the same 5000 bytes in each run, so a failure can be repeated.
  std::mt19937 gen(7);
  std::string data(5000, '\0');
  for (auto& c : data) c = static_cast<char>(gen());
  std::string twice = data;
  ScrambleSettingsBytes(twice);
  // The store's scrambling must agree with the test kit's, because the damaged files below are
  // built with the kit's. If they differed, those files would be refused for the wrong reason.
  EXPECT_EQ(twice, vxtest::Scramble(data));
  ScrambleSettingsBytes(twice);
  EXPECT_EQ(twice, data);
}

// ---- Round trip ----

TEST_F(VxUserSettingsTest, SaveThenLoadRestoresEveryField) {
  auto saved = NewStore();
  vxtest::Fill(*saved);
  ASSERT_EQ(saved->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  // A second store, so that the values can only come from the file and, for the password, from the
  // shared secret store.
  auto loaded = NewStore();
  EXPECT_EQ(loaded->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(vxtest::Snapshot(*loaded), vxtest::Snapshot(*saved));
  // The new store's file loads back to the initial values, too (at start-up, into a new store).
  auto fresh = NewStore();
  ASSERT_EQ(fresh->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  auto next = NewStore();
  // The store is filled first so that the load has to put the initial values back. In a new store
  // they would be there already and a load that did nothing would pass.
  vxtest::Fill(*next);
  // The filled stores have left their password in the shared secret store. An empty password
  // removes that entry, so the load finds none to bring back.
  next->SetPassword("");
  EXPECT_EQ(next->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(vxtest::Snapshot(*next), vxtest::Snapshot(VxUserStore()));
}

TEST_F(VxUserSettingsTest, ForeignHeaderWithGoodDataLoads) {
  std::string bytes = vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}");
  // The replacement is nine bytes long as well, so the data still starts at byte 62. The load must
  // accept it: the header is written but not checked.
  bytes.replace(0, 9, "OTHERTXT\x07");
  vxtest::WriteBytes(mPath, bytes);
  auto store = NewStore();
  EXPECT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(store->GetAccountName(), "zoe");
}

// ---- Partial and hand-edited files ----

struct EditCase {
  const char* name;
  std::string text;                     // the settings text of the file
  std::function<void(VxJson&)> change;  // how the filled snapshot changes
};

// Each case loads into a filled store, not a new one. A value that is passed over must therefore
// leave Fill's value standing, and a load that reset such a field to its initial value would be
// noticed.
TEST_F(VxUserSettingsTest, HandEditedSettingsApplyOnlyValuesOfTheRightType) {
  // Types are matched strictly: 1.5 is no integer, 1 is no flag, and 18446744073709551615 does not
  // fit a signed 64-bit number. One wrong item rejects its whole list, as in ["a", 2], while the
  // other members still apply: -7 for "LLT" is taken in the same file.
  const std::vector<EditCase> cases = {
      {"only the user name", "{\"NN1\": \"just me\"}", [](VxJson& s) { s["user"] = "just me"; }},
      {"empty object", "{}", [](VxJson&) {}},
      {"unknown keys are passed over", "{\"XYZ\": 1, \"nn1\": \"x\", \"UI1\": 3}", [](VxJson& s) { s["id"] = 3; }},
      {"values of another type keep the field",
       "{\"UI1\": \"12\", \"NN1\": 5, \"SS1\": 1.5, \"UF1\": true, \"UDQ\": null, \"UDR\": 18446744073709551615,"
       " \"SLK\": [\"a\", 2], \"SL1\": \"x\", \"CDL\": [1, \"2\"], \"CRL\": [1.0], \"FLU\": {},"
       " \"DSEA\": 1, \"SHSP\": \"false\", \"SCWM\": null, \"LLT\": -7}",
       [](VxJson& s) { s["lastLike"] = -7; }},
      {"lists replace whole lists", "{\"CDL\": [], \"FLU\": [4, 4], \"SL1\": [\"/x.sf2\"]}",
       [](VxJson& s) {
         s["likedDiscoveries"] = VxJson::array();
         // Duplicates in a list are kept as they stand: [4, 4] stays two items.
         s["follows"] = {4, 4};
         s["soundFonts"] = {"/x.sf2"};
       }},
      {"a short recent list gets free places", "{\"LP1\": [\"/a\", \"/b\"]}",
       [](VxJson& s) {
         // The recent list has five places whatever the file holds: two paths are kept in order
         // and three empty ones are added behind them.
         s["recent"] = {"/a", "/b", "", "", ""};
       }},
      {"a long recent list keeps the five newest", "{\"LP1\": [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\"]}",
       [](VxJson& s) {
         // The list runs from newest to oldest, so the cut is made at its end: of seven paths "6"
         // and "7" are dropped.
         s["recent"] = {"1", "2", "3", "4", "5"};
       }},
      {"flags", "{\"DSEA\": true, \"SCWM\": false}", [](VxJson& s) { s["pleaseNote"] = true; }},
  };
  for (const auto& c : cases) {
    auto store = NewStore();
    vxtest::Fill(*store);
    // The expectation is taken from the store before the load and then edited, so a case names
    // only what changes and all other fields in the snapshot are checked to be unchanged.
    VxJson expected = vxtest::Snapshot(*store);
    c.change(expected);
    vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile(c.text));
    EXPECT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE) << c.name;
    EXPECT_EQ(vxtest::Snapshot(*store), expected) << c.name;
  }
}

TEST_F(VxUserSettingsTest, RecentListOfAHandEditedFileWorksAsFiveEntries) {
  auto store = NewStore();
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"LP1\": [\"/a\"]}"));
  ASSERT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  // Index 4 is the fifth place, which exists only because the load filled the one-item list up.
  // Removing it must leave "/a" at the front, where the next call pushes it to the second place.
  store->RemoveRecentProject(4);
  store->AddRecentProject("/b");
  EXPECT_EQ(store->GetRecentProjects(), (std::vector<std::string>{"/b", "/a", "", "", ""}));
}

// ---- Damaged and unreadable files ----

struct DamageCase {
  const char* name;
  // Puts the damaged file at aPath. aGood is a valid file's content to start from; a case may
  // ignore it.
  std::function<void(const std::string& aPath, const std::string& aGood)> make;
  int code;
};

// A valid start of a file, 9 + 53 = 62 bytes, for data that a test builds itself. The padding's
// value does not matter, as a load does not read it.
std::string Header() { return std::string("SETTINGS\x01", 9) + std::string(53, '\x22'); }

// Nested(2) gives {"SLK": [[]]}. The object around the lists is one more level, so the text is
// aDepth + 1 levels deep; the limit cases further down count on that.
std::string Nested(int aDepth) {
  return "{\"SLK\": " + std::string(static_cast<std::size_t>(aDepth), '[') +
         std::string(static_cast<std::size_t>(aDepth), ']') + "}";
}

TEST_F(VxUserSettingsTest, DamagedFilesGiveTheirCodeAndChangeNothing) {
  auto writer = NewStore();
  vxtest::Fill(*writer);
  ASSERT_EQ(writer->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string good = vxtest::ReadBytes(mPath);
  // The good file's frame before scrambling, so that cases can put it back unscrambled or
  // scrambled with other constants.
  const std::string goodPacked = vxtest::Scramble(good.substr(62));  // plain Zstandard frame

  // The returned function holds its own copy of the bytes, because it runs in the loop below, long
  // after the temporary string given here is gone.
  auto write = [](const std::string& aBytes) {
    return [aBytes](const std::string& aPath, const std::string&) { vxtest::WriteBytes(aPath, aBytes); };
  };
  // The outer layers of such a file are right (header, scrambling, compression), so the load gets
  // as far as the settings text and must refuse it there.
  auto encoded = [&](const std::string& aText) { return write(vxtest::EncodeSettingsFile(aText)); };
  std::mt19937 gen(11);
  std::string noise(4096, '\0');
  for (auto& c : noise) c = static_cast<char>(gen());

  // The cases go through the layers in the order a load meets them: opening the file, its length,
  // the scrambling and the frame, then the text and its JSON. Only a file that cannot be read
  // gives the read code; one that was read and is wrong gives the damaged code. The text beyond 4
  // MiB is over by one byte: two braces and 4,194,303 spaces make 4,194,305.
  const std::vector<DamageCase> cases = {
      {"missing file", [](const std::string&, const std::string&) {}, VX_SETTINGS_READ_FAILED},
      {"a folder", [](const std::string& aPath, const std::string&) { fs::create_directory(aPath); },
       VX_SETTINGS_READ_FAILED},
      {"empty file", write(""), VX_SETTINGS_DAMAGED},
      {"8 bytes", write("SETTINGS"), VX_SETTINGS_DAMAGED},
      {"9 bytes", write(good.substr(0, 9)), VX_SETTINGS_DAMAGED},
      {"61 bytes", write(good.substr(0, 61)), VX_SETTINGS_DAMAGED},
      {"62 bytes, no data", write(good.substr(0, 62)), VX_SETTINGS_DAMAGED},
      {"data cut short by one byte", write(good.substr(0, good.size() - 1)), VX_SETTINGS_DAMAGED},
      {"data cut in half", write(good.substr(0, 62 + (good.size() - 62) / 2)), VX_SETTINGS_DAMAGED},
      {"data not scrambled", write(Header() + goodPacked), VX_SETTINGS_DAMAGED},
      {"scrambled with other constants", write(Header() + vxtest::Scramble(goodPacked, 17, 29, 223, 211)),
       VX_SETTINGS_DAMAGED},
      {"bytes after the frame", write(good + "trailing"), VX_SETTINGS_DAMAGED},
      {"noise after the header", write(Header() + noise), VX_SETTINGS_DAMAGED},
      {"noise only", write(noise), VX_SETTINGS_DAMAGED},
      {"empty settings text", encoded(""), VX_SETTINGS_DAMAGED},
      {"not UTF-8", encoded("{\"NN1\": \"\xFF\xFE\"}"), VX_SETTINGS_DAMAGED},
      {"overlong UTF-8", encoded("{\"NN1\": \"\xC0\xAF\"}"), VX_SETTINGS_DAMAGED},
      {"not JSON", encoded("NN1 = zoe"), VX_SETTINGS_DAMAGED},
      {"JSON cut short", encoded("{\"NN1\": \"zoe\""), VX_SETTINGS_DAMAGED},
      {"JSON array", encoded("[\"NN1\", \"zoe\"]"), VX_SETTINGS_DAMAGED},
      {"JSON text", encoded("\"zoe\""), VX_SETTINGS_DAMAGED},
      {"JSON number", encoded("12"), VX_SETTINGS_DAMAGED},
      {"JSON null", encoded("null"), VX_SETTINGS_DAMAGED},
      {"lists nested too deeply", encoded(Nested(100000)), VX_SETTINGS_DAMAGED},
      {"text that unpacks beyond 4 MiB",
       write(Header() + vxtest::Scramble(vxtest::Compress("{" + std::string((4u << 20) - 1, ' ') + "}", 1))),
       VX_SETTINGS_DAMAGED},
      {"file beyond 4 MiB", write(good + std::string(4u << 20, '\0')), VX_SETTINGS_DAMAGED},
      {"a wrong checksum",
       [&good](const std::string& aPath, const std::string&) {
         // The frame ends in its checksum, so changing the last byte leaves the packed text whole.
         // Only a load that compares the checksum refuses this file.
         std::string bytes = good;
         bytes.back() = static_cast<char>(bytes.back() ^ 0x04);
         vxtest::WriteBytes(aPath, bytes);
       },
       VX_SETTINGS_DAMAGED},
  };

  for (const auto& c : cases) {
    // Clears what the case before left, which can be a folder as well as a file. The "missing
    // file" case creates nothing and depends on this.
    fs::remove_all(mPath);
    c.make(mPath, good);
    // A new store keeps its initial values, a filled one its own.
    auto fresh = NewStore();
    const VxJson initial = vxtest::Snapshot(*fresh);
    EXPECT_EQ(fresh->LoadUserSettings(mPath), c.code) << c.name;
    EXPECT_EQ(vxtest::Snapshot(*fresh), initial) << c.name;

    // The filled store shows what a new one cannot: a load that first cleared the fields and then
    // found the damage would leave a new store looking untouched.
    auto filled = NewStore();
    vxtest::Fill(*filled);
    filled->SetPassword("other");
    const VxJson before = vxtest::Snapshot(*filled);
    EXPECT_EQ(filled->LoadUserSettings(mPath), c.code) << c.name;
    EXPECT_EQ(vxtest::Snapshot(*filled), before) << c.name;
  }
}

TEST_F(VxUserSettingsTest, EveryBitFlipIsRefusedOrChangesNothing) {
  auto writer = NewStore();
  vxtest::Fill(*writer);
  ASSERT_EQ(writer->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string good = vxtest::ReadBytes(mPath);
  // The expectation comes from a store that loaded the good file, so it has gone the same way as
  // the stores in the loop that load a flipped one.
  auto reader = NewStore();
  ASSERT_EQ(reader->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  const VxJson expected = vxtest::Snapshot(*reader);
  auto fresh = NewStore();
  const VxJson initial = vxtest::Snapshot(*fresh);
  int refused = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = good;
      // One bit of one byte changes at a time, starting from the good bytes again, so flips do not
      // add up.
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      vxtest::WriteBytes(mPath, flipped);
      auto store = NewStore();
      const int result = store->LoadUserSettings(mPath);
      if (result == VX_SETTINGS_DONE) {
        // A flip may be accepted only if it has no effect. Settings that load but differ would
        // mean that damage got past the checksum.
        EXPECT_EQ(vxtest::Snapshot(*store), expected) << "a flip at " << i << ":" << bit << " changed the settings";
      } else {
        EXPECT_EQ(result, VX_SETTINGS_DAMAGED) << i << ":" << bit;
        EXPECT_EQ(vxtest::Snapshot(*store), initial) << i << ":" << bit;
        ++refused;
      }
      // The header carries nothing that is read.
      if (i < 62) {
        EXPECT_EQ(result, VX_SETTINGS_DONE) << i << ":" << bit;
      }
    }
  }
  // Guards against a load that accepts nearly everything. At least nine tenths of the flips in the
  // data must be refused: for 1000 data bytes that is more than 7200 of 8000. The rest leaves room
  // for bits of a frame that carry nothing.
  EXPECT_GT(refused, static_cast<int>(good.size() - 62) * 8 * 9 / 10);
}

TEST_F(VxUserSettingsTest, BombsJustUnderEveryLimitAreReadOrRefusedCheaply) {
  // How many values a settings text may hold, derived from the same constants as the load's limit,
  // so the cases move with them.
  const std::size_t kept = VX_SETTINGS_MAX_TEXT / VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE;
  // texts(3) gives {"SLK": ["","",""]}. The first item stands outside the loop so that commas come
  // only between items, which means aCount must be at least 1. The object and the list are two
  // more values beside the texts: texts(kept - 2) makes kept values in total and texts(kept) two
  // too many.
  const auto texts = [](std::size_t aCount) {
    std::string list = "\"\"";
    for (std::size_t i = 1; i < aCount; ++i) list += ",\"\"";
    return "{\"SLK\": [" + list + "]}";
  };
  // aCount keys, then the last of them again.
  const auto manyKeys = [](std::size_t aCount) {
    // manyKeys(2) gives {"k0": 0, "k1": 0, "k1": 1}. The repeated key closes the object after the
    // last comma and makes the reader deal with a duplicate at the far end of a large map. aCount
    // must be at least 1, as 0 - 1 would wrap around.
    std::string map = "{";
    for (std::size_t i = 0; i < aCount; ++i) map += "\"k" + std::to_string(i) + "\": 0, ";
    return map + "\"k" + std::to_string(aCount - 1) + "\": 1}";
  };
  struct Bomb {
    const char* name;
    std::string text;
    int code;
  };
  // The sizes stand right beside each limit. {"NN1": "zoe"} is 14 characters long, so with MAX -
  // 15 spaces the text is one character below the limit and with MAX - 13 one above it. Nested
  // adds the object's own level, so MAX_DEPTH - 1 lists just fit and MAX_DEPTH lists do not.
  const std::vector<Bomb> bombs = {
      {"text just under the limit", "{\"NN1\": \"zoe\"}" + std::string(VX_SETTINGS_MAX_TEXT - 15, ' '),
       VX_SETTINGS_DONE},
      {"text just over the limit", "{\"NN1\": \"zoe\"}" + std::string(VX_SETTINGS_MAX_TEXT - 13, ' '),
       VX_SETTINGS_DAMAGED},
      {"values just under the limit", texts(kept - 2), VX_SETTINGS_DONE},
      {"values just over the limit", texts(kept), VX_SETTINGS_DAMAGED},
      {"nesting just under the limit", Nested(static_cast<int>(VX_SETTINGS_MAX_DEPTH) - 1), VX_SETTINGS_DONE},
      {"nesting just over the limit", Nested(static_cast<int>(VX_SETTINGS_MAX_DEPTH)), VX_SETTINGS_DAMAGED},
      {"three texts just under the length limit",
       "{\"NN1\": \"" + std::string(VX_SAVED_TEXT_LENGTH_MAX - 1, 'a') + "\", \"ED1\": \"" +
           std::string(VX_SAVED_TEXT_LENGTH_MAX - 1, 'b') + "\", \"DD1\": \"" +
           std::string(VX_SAVED_TEXT_LENGTH_MAX - 1, 'c') + "\"}",
       VX_SETTINGS_DONE},
      {"a text just over the length limit", "{\"NN1\": \"" + std::string(VX_SAVED_TEXT_LENGTH_MAX + 1, 'a') + "\"}",
       VX_SETTINGS_DAMAGED},
      {"65,536 keys, the last one repeated", manyKeys(65536), VX_SETTINGS_DONE},
      {"keys just under the value limit", manyKeys(kept - 64), VX_SETTINGS_DONE},
  };
  for (const auto& bomb : bombs) {
    SCOPED_TRACE(bomb.name);
    // Long runs of the same characters pack into a small file, so the file's own size limit does
    // not step in and the limits on the unpacked text decide.
    vxtest::WriteBytes(mPath, Header() + vxtest::Scramble(vxtest::Compress(bomb.text, 1)));
    // The store is made inside the measured call, so its own cost counts towards the limits too.
    const VxLoadCost cost = MeasureLoad([&] { return NewStore()->LoadUserSettings(mPath); });
    ASSERT_TRUE(cost.mMeasured);
    EXPECT_EQ(cost.mResult, bomb.code);
    // The result code is checked everywhere, time and memory only in builds where the measurement
    // means something.
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
}

// ---- Failed saves ----

TEST_F(VxUserSettingsTest, SaveIntoAMissingFolderFailsAndCreatesNothing) {
  auto store = NewStore();
  const fs::path path = mFolder / "no such folder" / "settings.bin";
  EXPECT_EQ(store->SaveUserSettings(path.string()), VX_SETTINGS_SAVE_FAILED);
  // A save does not create folders: the missing parent must still be missing afterwards.
  EXPECT_FALSE(fs::exists(path.parent_path()));
}

TEST_F(VxUserSettingsTest, FailedSaveKeepsThePreviousFile) {
  auto store = NewStore();
  vxtest::Fill(*store);
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string before = vxtest::ReadBytes(mPath);

  // Make every write of this process beyond 64 bytes fail (EFBIG), as a full disk would.
  store->SetAccountName("someone else");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns an
  // error instead and the save can report it.
  auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards without special rights. With 62 bytes before the data, 64 lets a save begin
  // its file but not finish it.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The code is only kept here and checked after the limit and the signal handler are back. A
  // failed assertion in between would leave the test and keep the limit for the tests that follow.
  const int code = store->SaveUserSettings(mPath);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(code, VX_SETTINGS_SAVE_FAILED);
  EXPECT_EQ(vxtest::ReadBytes(mPath), before);
  // No temporary file is left behind.
  int entries = 0;
  // The one entry is the settings file itself, so whatever the failed save began to write has been
  // removed again.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFolder)) ++entries;
  EXPECT_EQ(entries, 1);
  auto loaded = NewStore();
  ASSERT_EQ(loaded->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  // Fill's name, not "someone else": the change existed only in memory and the file on disk is
  // still complete and readable.
  EXPECT_EQ(loaded->GetAccountName(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB");
}

// ---- The password ----

TEST_F(VxUserSettingsTest, PasswordRestsInTheSecretStoreOnly) {
  std::string logged;
  // Log text can leave by two ways, the console writer and the message callback. Both are
  // collected in one string, so a password on either is found.
  SetLogConsoleWriter([&](std::string_view aLine) { logged += aLine; });
  SetMessageCallback([&](const std::string&, const std::string& aText, std::int64_t, const std::string&,
                         const std::string&, std::int64_t) { logged += aText; });

  auto saved = NewStore();
  vxtest::Fill(*saved);
  ASSERT_EQ(saved->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string bytes = vxtest::ReadBytes(mPath);
  const std::string text = vxtest::DecodeSettingsFile(bytes);
  EXPECT_EQ(text.find("PD1"), std::string::npos);
  // The text is searched as well as the raw bytes, because in the scrambled and compressed file a
  // password would not show as plain characters.
  EXPECT_EQ(text.find("secret-7Qx"), std::string::npos);
  EXPECT_EQ(bytes.find("secret-7Qx"), std::string::npos);
  EXPECT_EQ(StoredPassword(), std::optional<std::string>(vxtest::kPassword));

  auto loaded = NewStore();
  ASSERT_EQ(loaded->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  // The file was just shown to hold no password, so this one can only come from the secret store's
  // entry.
  EXPECT_EQ(loaded->GetPassword(), vxtest::kPassword);
  // Damaged and missing files on the way do not leak it either.
  vxtest::WriteBytes(mPath, "SETTINGS");
  EXPECT_EQ(loaded->LoadUserSettings(mPath), VX_SETTINGS_DAMAGED);
  EXPECT_EQ(loaded->LoadUserSettings(mPath + ".missing"), VX_SETTINGS_READ_FAILED);
  // The recent list has five places, so index 9 is out of range and makes the store log a failed
  // assertion. The check below looks for that message; without it an empty log would also pass the
  // search for the password.
  loaded->RemoveRecentProject(9);

  // Both captures refer to the local string, so they are taken off before it goes out of scope.
  ResetLogSeams();
  SetMessageCallback(nullptr);
  EXPECT_NE(logged.find("ASSERT failed!"), std::string::npos);  // the capture works
  EXPECT_EQ(logged.find("secret-7Qx"), std::string::npos);
}

TEST_F(VxUserSettingsTest, WithoutASecretStoreThePasswordIsNotKept) {
  // Set before Fill, so the password cannot reach the secret store at any point of this run.
  mSecrets->SetReachable(false);
  auto saved = NewStore();
  vxtest::Fill(*saved);
  // A password that could not be kept does not make the save fail: the code speaks for the
  // settings file alone.
  ASSERT_EQ(saved->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(vxtest::ReadBytes(mPath).find("secret-7Qx"), std::string::npos);
  // The text is the same as with a working secret store, so the password is not put into the file
  // as a substitute.
  EXPECT_EQ(vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath)), kFilledText);

  auto loaded = NewStore();
  ASSERT_EQ(loaded->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(loaded->GetPassword(), "");
  EXPECT_EQ(loaded->GetAccountName(), saved->GetAccountName());

  // No secret store at all behaves the same.
  auto none = std::make_unique<VxUserStore>();
  // A null secret store is allowed and must be handled by both the save and the load.
  none->SetSecretStore(nullptr);
  vxtest::Fill(*none);
  ASSERT_EQ(none->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  auto reloaded = std::make_unique<VxUserStore>();
  reloaded->SetSecretStore(nullptr);
  ASSERT_EQ(reloaded->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(reloaded->GetPassword(), "");
}

TEST_F(VxUserSettingsTest, PasswordOfAnOldFileMovesToTheSecretStore) {
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\", \"PD1\": \"old-pass\"}"));
  // An entry for the same account with another password, to show which one wins: the password in
  // the file replaces it.
  mSecrets->StorePassword({"zoe", "stale"});
  auto store = NewStore();
  ASSERT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(store->GetPassword(), "old-pass");
  // Checked before the save: the load itself hands the password over. The save below can then drop
  // it from the file without losing it.
  EXPECT_EQ(mSecrets->Entry(), (std::optional<VxSecretEntry>{{"zoe", "old-pass"}}));
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  const std::string text = vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath));
  EXPECT_EQ(text.find("PD1"), std::string::npos);
  EXPECT_EQ(text.find("old-pass"), std::string::npos);

  // A "PD1" that is not a text is passed over: the secret store's entry counts.
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\", \"PD1\": 1234}"));
  auto other = NewStore();
  ASSERT_EQ(other->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  // The entry still holds the password moved above, and the number in "PD1" neither replaces it
  // nor makes the load fail.
  EXPECT_EQ(other->GetPassword(), "old-pass");
}

// What a run sends the secret store: only a password it was given (an empty one removes the entry).
// A run that could not read the entry, or read it and changed nothing, leaves it alone at its exit.
TEST_F(VxUserSettingsTest, SecretStoreGetsOnlyWhatTheRunWasGiven) {
  struct Case {
    const char* mName;
    bool mLoads;                              // the run loads the settings file at its start
    bool mReadable;                           // the secret store answers that look-up
    std::optional<std::string> mEntryBefore;  // the entry of an earlier run
    std::function<void(VxUserStore&)> mRun;   // what the member does during the run
    std::string mPasswordAfterRun;            // the store's field before the exit
    int mCallsOfTheRun;                       // calls that reach the secret store after the start
    std::optional<std::string> mEntryAfterExit;
  };
  const auto nothing = [](VxUserStore&) {};
  // A call is made only when the password differs from what the secret store is known to hold. In
  // "password changed twice" the entry goes from "remembered" to "second" (one call) and to
  // "third" (two calls), and the repeated "third" adds none. After a look-up that was not read
  // nothing is known, so "typed" is sent.
  const std::vector<Case> cases = {
      {"look-up not read, then exit", true, false, "remembered", nothing, "", 0, "remembered"},
      {"no settings file, then exit", false, true, "remembered", nothing, "", 0, "remembered"},
      {"entry read, then exit", true, true, "remembered", nothing, "remembered", 0, "remembered"},
      {"no entry, then exit", true, true, std::nullopt, nothing, "", 0, std::nullopt},
      {"log-in after a look-up not read", true, false, "remembered",
       [](VxUserStore& aStore) { aStore.SetPassword("typed"); }, "typed", 1, "typed"},
      {"log-in with the password read", true, true, "remembered",
       [](VxUserStore& aStore) { aStore.SetPassword("remembered"); }, "remembered", 0, "remembered"},
      {"password changed twice", true, true, "remembered",
       [](VxUserStore& aStore) {
         aStore.SetPassword("second");
         aStore.SetPassword("third");
         aStore.SetPassword("third");
       },
       "third", 2, "third"},
      {"password removed by the member", true, true, "remembered", [](VxUserStore& aStore) { aStore.SetPassword(""); },
       "", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
    // A new secret store for each case keeps entries and call counts apart. It must be in place
    // before NewStore, which hands it to the store.
    mSecrets = std::make_shared<VxMemorySecretStore>();
    // The entry names the same account as the file, since a load takes only an entry that fits the
    // file's user.
    if (c.mEntryBefore) mSecrets->StorePassword({"zoe", *c.mEntryBefore});
    auto store = NewStore();
    // Only the look-up during the load is made to fail. The secret store answers again before the
    // member acts, so the later calls are judged on their own.
    mSecrets->SetReachable(c.mReadable);
    if (c.mLoads) {
      ASSERT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
    }
    mSecrets->SetReachable(true);
    // Counted from after the load, so the look-up and the call that set up the entry are left out.
    const int atStart = mSecrets->Calls();
    c.mRun(*store);
    EXPECT_EQ(store->GetPassword(), c.mPasswordAfterRun);
    EXPECT_EQ(mSecrets->Calls() - atStart, c.mCallsOfTheRun);
    // A given password is handed over when it is set, not at the exit.
    EXPECT_EQ(StoredPassword(), c.mEntryAfterExit);
    ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
    // The same count as before the save: for these cases the exit sends nothing, not even the
    // password it already knows to be stored.
    EXPECT_EQ(mSecrets->Calls() - atStart, c.mCallsOfTheRun);
    EXPECT_EQ(StoredPassword(), c.mEntryAfterExit);
  }
}

// The entry names its account: a start takes it only for the settings file's user (or when it names
// none, as the entries of earlier runs), so that a run that logged in as another member and ended
// before its save never pairs the file's user with the other member's password.
TEST_F(VxUserSettingsTest, AStartTakesOnlyTheEntryOfTheFilesUser) {
  struct Case {
    const char* mName;
    VxSecretEntry mEntry;
    const char* mSettingsText;
    std::string mPassword;  // the password field after the start
  };
  // The entry's account is compared with the name in the file. An empty name in the entry fits
  // "alice", but an empty name in the file does not fit "bob": the rule does not work in both
  // directions.
  const std::vector<Case> cases = {
      {"the entry of the file's user", {"alice", "alice-pw"}, "{\"NN1\": \"alice\"}", "alice-pw"},
      {"another member's entry", {"bob", "bob-pw"}, "{\"NN1\": \"alice\"}", ""},
      {"an earlier run's entry, which names no account", {"", "earlier-pw"}, "{\"NN1\": \"alice\"}", "earlier-pw"},
      {"a file without a user and a member's entry", {"bob", "bob-pw"}, "{\"UI1\": 7}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mSecrets = std::make_shared<VxMemorySecretStore>();
    mSecrets->StorePassword(c.mEntry);
    vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile(c.mSettingsText));
    auto store = NewStore();
    ASSERT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(store->GetPassword(), c.mPassword);
    // The start changes no entry.
    EXPECT_EQ(mSecrets->Entry(), std::optional<VxSecretEntry>(c.mEntry));
  }
}

TEST_F(VxUserSettingsTest, ALogInAsAnotherMemberStoresThatMembersPair) {
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"alice\"}"));
  mSecrets->StorePassword({"alice", "shared-pw"});
  auto store = NewStore();
  ASSERT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  ASSERT_EQ(store->GetPassword(), "shared-pw");
  // The log-in sets the name first; the same password of another account is another entry.
  store->SetAccountName("bob");
  // The password is equal to the one that was read, so a store that compared passwords alone would
  // send nothing and leave the entry with alice. Name and password must be compared as a pair.
  store->SetPassword("shared-pw");
  EXPECT_EQ(mSecrets->Entry(), (std::optional<VxSecretEntry>{{"bob", "shared-pw"}}));
  // The run ends without its save: the next start reads the file's alice and takes no password.
  auto next = NewStore();
  // No save ran, so the file still names alice while the entry names bob. An empty password is the
  // right outcome: the other choice would pair alice with bob's password.
  ASSERT_EQ(next->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(next->GetAccountName(), "alice");
  EXPECT_EQ(next->GetPassword(), "");
}

// A store counts only once the secret store kept it: one that failed is handed over again at the next
// chance, a log-in with the same password or the exit.
TEST_F(VxUserSettingsTest, AStoreThatFailedIsHandedOverAgain) {
  struct Case {
    const char* mName;
    std::function<void(VxUserStore&)> mNextChance;
  };
  // Both cases go through the same save below. In the first, the repeated SetPassword comes before
  // it although the field already holds "changed"; in the second, the save is the only chance
  // left.
  const std::vector<Case> cases = {
      {"a log-in with that password", [](VxUserStore& aStore) { aStore.SetPassword("changed"); }},
      {"the exit", [](VxUserStore&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
    mSecrets = std::make_shared<VxMemorySecretStore>();
    mSecrets->StorePassword({"zoe", "old"});
    auto store = NewStore();
    ASSERT_EQ(store->LoadUserSettings(mPath), VX_SETTINGS_DONE);
    // The password changes while the secret store cannot be reached.
    mSecrets->SetReachable(false);
    // The field takes the new value although the hand-over fails, so the store has to remember
    // that the secret store does not have it yet.
    store->SetPassword("changed");
    mSecrets->SetReachable(true);
    // Being reachable again sends nothing by itself. This also makes sure that the first attempt
    // really failed, without which the rest would prove nothing.
    ASSERT_EQ(StoredPassword(), "old");
    c.mNextChance(*store);
    ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
    EXPECT_EQ(mSecrets->Entry(), (std::optional<VxSecretEntry>{{"zoe", "changed"}}));
    // Kept now: a later exit sends nothing.
    const int calls = mSecrets->Calls();
    ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
    // After the successful hand-over the pair counts as kept, so the retry happens once and not at
    // each save.
    EXPECT_EQ(mSecrets->Calls(), calls);
  }
}

// A session manager may end the program while the exit waits for the secret service: the settings
// file is written before that wait.
TEST_F(VxUserSettingsTest, TheExitWritesTheFileBeforeItWaitsForTheSecretStore) {
  // A secret store that reads the settings file at the moment the save starts to wait for it. What
  // it finds shows the order of the two steps, which the finished file could not.
  class FileReadingSecretStore : public VxMemorySecretStore {
   public:
    explicit FileReadingSecretStore(std::string aPath) : mPath(std::move(aPath)) {}
    bool FinishStoresSince(std::chrono::steady_clock::time_point aSince) override {
      mTextWhileWaiting = vxtest::DecodeSettingsFile(vxtest::ReadBytes(mPath));
      // The wait itself still goes to the base class, so the save sees its usual result.
      return VxMemorySecretStore::FinishStoresSince(aSince);
    }
    // Stays empty when the save never waits, so the comparison at the end fails in that case too.
    std::string mTextWhileWaiting;

   private:
    const std::string mPath;
  };
  auto secrets = std::make_shared<FileReadingSecretStore>(mPath);
  auto store = NewStore();
  // Replaces the secret store that NewStore set, and does so before Fill, so the password goes to
  // the one that is watched.
  store->SetSecretStore(secrets);
  vxtest::Fill(*store);
  ASSERT_EQ(store->SaveUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(secrets->mTextWhileWaiting, kFilledText);
}

TEST_F(VxUserSettingsTest, PasswordTypedBeforeAnEntryThatCannotBeReadIsKept) {
  mSecrets->StorePassword({"zoe", "remembered"});
  mSecrets->SetReachable(false);
  vxtest::WriteBytes(mPath, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
  auto loaded = NewStore();
  // Typed while the secret store cannot be reached, so it is in the field only and the entry still
  // says "remembered".
  loaded->SetPassword("typed this run");
  ASSERT_EQ(loaded->LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(loaded->GetPassword(), "typed this run");  // not read: the field keeps its value
}

TEST_F(VxUserSettingsTest, DesktopSecretStoreWithoutASessionBusFailsQuickly) {
  // A session bus address that leads nowhere: no secret service can answer. The address of before
  // comes back also when an assertion ends the test early.
  struct BusAddress {
    std::optional<std::string> mBefore;
    // An unset variable and an empty one are different things, so a variable that was not there
    // before is removed again and not set to an empty text.
    ~BusAddress() {
      if (mBefore) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", mBefore->c_str(), 1);
      } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
      }
    }
  } busAddress;
  // The value is copied into a string at once, because the memory that getenv points to may change
  // with the next setenv.
  if (const char* before = ::getenv("DBUS_SESSION_BUS_ADDRESS")) busAddress.mBefore = before;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (mFolder / "no-bus").string()).c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  VxDesktopSecretStore secrets;
  // The outcome must be "not read" and not "no entry": a store that took the failure for a missing
  // entry would treat the password as gone.
  EXPECT_EQ(secrets.LookupPassword("zoe").mOutcome, VxSecretLookupOutcome::NotRead);
  EXPECT_FALSE(secrets.LastError().empty());
  secrets.StorePassword({"zoe", "nowhere"});
  // The result of a store is asked for here, after the call that started it. The wait must end
  // with a failure and not go on for a service that cannot answer.
  EXPECT_FALSE(secrets.FinishStores());
  EXPECT_FALSE(secrets.LastError().empty());
  // Error texts may end up in a log, so they must not repeat the password that could not be
  // stored.
  EXPECT_EQ(secrets.LastError().find("nowhere"), std::string::npos);

  // The store with its default (desktop) secret store still saves and loads everything else.
  VxUserStore store;
  vxtest::Fill(store);
  ASSERT_EQ(store.SaveUserSettings(mPath), VX_SETTINGS_DONE);
  VxUserStore loaded;
  ASSERT_EQ(loaded.LoadUserSettings(mPath), VX_SETTINGS_DONE);
  EXPECT_EQ(loaded.GetAccountName(), store.GetAccountName());
  EXPECT_EQ(loaded.GetPassword(), "");
  // One limit for the whole test: the direct calls as well as the save and the load, which use the
  // desktop secret store themselves. A step that waited for an answer without an end of its own
  // would exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
