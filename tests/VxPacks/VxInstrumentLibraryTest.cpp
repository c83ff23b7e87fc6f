// The instrument packs that tvinstr builds (from the small TimGM6mb SoundFont, or from the SoundFont that
// VX_TEST_SF2 names): every instrument role of every genre style and every percussion key finds
// instruments, every instrument sounds, and a library of all plan packs passes the library file check and
// loads through the plan.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "VxConstants.h"
#include "VxFluidRender.h"
#include "VxLibraryAudit.h"
#include "VxPackKit.h"
#include "VxPackTestUtil.h"
#include "VxPhrasePacks.h"
#include "VxVoiceBanks.h"

namespace {

std::string SoundFontPath() {
  const char* chosen = std::getenv("VX_TEST_SF2");
  return chosen ? chosen : "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

bool IsPackFile(const VxCatalogueRecord& aRecord) {
  const std::string file(aRecord.mFile);
  // The comparison is exact and case-sensitive, and a name of four characters or fewer counts as
  // having no extension.
  const std::string extension = file.size() > 4 ? file.substr(file.size() - 4) : "";
  return extension == ".tfd" || extension == ".tid" || extension == ".til";
}

int RunTool(const std::string& aOut) {
  const std::string command =
      std::string(VX_TVINSTR) + " --sf2 '" + SoundFontPath() + "' --out '" + aOut + "' > /dev/null";
  return std::system(command.c_str());
}

class InstrumentLibraryTest : public ::testing::Test {
 protected:
  // The tool runs once for the whole suite, and the tests share its folder and the loaded banks. A
  // test that changed the instrument packs there would affect the others.
  static void SetUpTestSuite() {
    sFolder = new VxTempFolder();
    ASSERT_EQ(RunTool(sFolder->Path()), 0);
    sBanks = new VxVoiceBanks();
    sBanks->SetFolder(sFolder->Path());
    ASSERT_EQ(sBanks->LoadPacks(), 0);
  }
  static void TearDownTestSuite() {
    // If the tool failed, sBanks is still null, and deleting a null pointer does nothing.
    delete sBanks;
    delete sFolder;
  }
  static VxTempFolder* sFolder;
  static VxVoiceBanks* sBanks;
};

VxTempFolder* InstrumentLibraryTest::sFolder = nullptr;
VxVoiceBanks* InstrumentLibraryTest::sBanks = nullptr;

TEST_F(InstrumentLibraryTest, AllPlanPacksLoad) {
  ASSERT_EQ(sBanks->GetPacks().size(), 43u);
  // Collected over all packs, so a path that occurs in two different packs is found as well as one
  // repeated within a pack.
  std::set<std::string> paths;
  for (const auto& pack : sBanks->GetPacks()) {
    EXPECT_GT(pack->CountInstruments(), 0) << pack->GetIndexFilename();
    EXPECT_FALSE(pack->GetName().empty());
    for (const auto& e : pack->GetEntries()) {
      EXPECT_TRUE(paths.insert(e.mPath).second) << "twice: " << e.mPath;
      EXPECT_TRUE(e.mKind >= 1 && e.mKind <= 3) << e.mPath;
    }
  }
}

TEST_F(InstrumentLibraryTest, EveryStyleRoleAndPatternFindsInstruments) {
  std::ifstream in(VX_STYLE_ROLES);
  ASSERT_TRUE(in) << VX_STYLE_ROLES;
  const VxJson roles = VxJson::parse(in);
  // Keeps the loop below from passing on an empty or shortened role file.
  ASSERT_GT(roles.size(), 200u);
  for (const VxJson& role : roles) {
    VxJson criteria = VxJson::object();
    criteria["path"] = role["path"];
    criteria["type"] = role["type"];
    EXPECT_FALSE(sBanks->ListMatchingInstruments(criteria).empty())
        << role["style"].get<std::string>() << " " << role["role"].get<std::string>();
    // Asks again with each pattern alone, so that a pattern without instruments is not hidden by
    // its neighbours in the same role.
    for (const VxJson& pattern : role["path"]) {
      VxJson one = VxJson::object();
      one["path"] = VxJson::array({pattern});
      one["type"] = role["type"];
      EXPECT_FALSE(sBanks->ListMatchingInstruments(one).empty())
          << role["style"].get<std::string>() << " " << role["role"].get<std::string>() << " "
          << pattern.get<std::string>();
    }
  }
}

TEST_F(InstrumentLibraryTest, EveryPercussionKeyFindsItsDrumWithoutFallback) {
  for (const VxPercussionCriteria& c : VX_PERCUSSION_MAP) {
    VxJson criteria = VxJson::object();
    criteria["type"] = VxJson::array({VX_TYPE_DRUM_KIT});
    // Created before the loop so that the criteria hold a path list even for a key without paths.
    criteria["path"] = VxJson::array();
    for (std::string_view p : c.Paths()) {
      criteria["path"].push_back(std::string(p));
    }
    EXPECT_FALSE(sBanks->ListMatchingInstruments(criteria).empty()) << c.mKey;
  }
}

TEST_F(InstrumentLibraryTest, EveryInstrumentSounds) {
  const VxJson all = sBanks->ListMatchingInstruments(VxJson::parse(R"({"path": ["*"]})"));
  ASSERT_GT(all.size(), 250u);
  for (const VxJson& entry : all) {
    VxInstrumentRef ref;
    ref.SetFromPackEntry(entry);
    const auto bytes = sBanks->ReadInstrumentSound(ref);
    ASSERT_TRUE(bytes.has_value()) << entry["name"];
    // Single drums must sound at key 60 (the percussion split plays them there); other instruments
    // somewhere in their range (a contrabass may stop below key 60).
    const std::string path = entry["name"];
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    const bool drum = path.rfind("Percussion\\Unpitched\\", 0) == 0 && entry["type"] == VX_TYPE_DRUM_KIT;
    // Starting at 0 also absorbs the -1 that RenderPeak returns for a sound it cannot load; such
    // an instrument ends at 0 and fails the check after the loop.
    double peak = 0;
    for (int key : {60, 48, 36, 72}) {
      peak = std::max(peak, RenderPeak(*bytes, key, 0.4));
      // A drum stops after key 60 whether it was heard or not. Another instrument that peaks at
      // 0.0004 there goes on to 48, 36 and 72 until one key exceeds 0.001.
      if (peak > 0.001 || drum) {
        break;
      }
    }
    EXPECT_GT(peak, 0.001) << path;
  }
}

TEST_F(InstrumentLibraryTest, SameSoundFontGivesTheSameBytes) {
  VxTempFolder again;
  // A second run into a folder of its own: nothing that varies between runs, such as the time or
  // the output path, may get into the packs.
  ASSERT_EQ(RunTool(again.Path()), 0);
  for (int pack = 1; pack <= 43; ++pack) {
    for (const std::string& name : {VoiceBankIndexName(pack, 1), VoiceBankDataName(pack, 1)}) {
      EXPECT_EQ(ReadBytes(again.File(name)), ReadBytes(sFolder->File(name))) << name;
    }
  }
}

TEST_F(InstrumentLibraryTest, FullLibraryPassesTheFileCheckAndLoads) {
  // Phrase packs for every plan entry beside the instrument packs.
  for (const VxPackEntry& entry : VxPlanPacks(VX_PACKS_FRAGMENTS)) {
    VxPackPhrase phrase;
    // Spreads the packs over the genres 1 to 70: pack 69 gets genre 70, and pack 70 starts again
    // at 1.
    phrase.genres = {static_cast<uint8_t>(1 + entry.mPack % 70)};
    phrase.soundKinds = {15};
    phrase.partTypes = {0};
    phrase.measures = 1;
    phrase.notes = {{0, 1000, 60, 100}, {1000, 1000, 64, 100}};
    std::string error;
    ASSERT_TRUE(WritePhrasePack(sFolder->Path(), entry.mPack, "Check", 1, 1, 2025, {phrase}, error)) << error;
  }
  // The library file check lists nothing of the packs (the media libraries are not built here).
  VxLibraryAudit audit;
  audit.Prepare(sFolder->Path());
  // Has to follow the writing of the phrase packs, as the check looks at what is in the folder.
  const VxLibraryCheck check = audit.FindFilesToFetch();
  EXPECT_EQ(check.first, 0);
  int packRecords = 0;
  for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
    packRecords += IsPackFile(record) ? 1 : 0;
  }
  // One record for each of the 269 phrase packs and two, index and data, for each of the 43
  // instrument packs: 355 in all. Without this count, the loop below could pass because IsPackFile
  // recognised nothing.
  EXPECT_EQ(packRecords, 269 + 43 * 2);
  for (const VxCatalogueRecord& record : check.second) {
    EXPECT_FALSE(IsPackFile(record)) << record.mFile;
  }
  VxPhrasePacks phrases;
  phrases.SetFolder(sFolder->Path());
  EXPECT_EQ(phrases.LoadPacks(), 0);
  EXPECT_EQ(phrases.GetPackCount(), 269);
}

}  // namespace
