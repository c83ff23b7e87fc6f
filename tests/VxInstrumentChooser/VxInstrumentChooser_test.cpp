// The instrument chooser of the track settings: the tree of sources, what a source lists, what a pick
// stores and previews, opening on the current instrument, and the whole default instrument library with
// a user SoundFont, previewed through the synthesiser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <fluidsynth.h>

#include "../VxPersistable/VxLoadCost.h"
#include "VxConstants.h"
#include "VxInstrumentChooser.h"
#include "VxInstrumentRef.h"
#include "VxInstrumentTextList.h"
#include "VxLane.h"
#include "VxLog.h"
#include "VxPackKit.h"
#include "VxPackTestUtil.h"
#include "VxPayloadTree.h"
#include "VxSoundTestKit.h"
#include "VxSoundfontList.h"
#include "VxSynthDriver.h"
#include "VxVoiceBanks.h"
#include "VxWidgetTestKit.h"

namespace {

// Keeps the order and any duplicates of the nodes, so a comparison with a literal vector checks
// the sorting as well as the membership.
std::vector<std::string> Labels(const std::vector<VxInstrumentSourcePtr>& aNodes) {
  std::vector<std::string> labels;
  labels.reserve(aNodes.size());
  for (const VxInstrumentSourcePtr& node : aNodes) labels.push_back(node->mLabel);
  return labels;
}

// Reads the top level alone; whether a row is expanded makes no difference to the result.
std::vector<std::string> TopRows(const VxPayloadTree& aTree) {
  std::vector<std::string> texts;
  texts.reserve(aTree.topLevelItemCount());
  for (int i = 0; i < aTree.topLevelItemCount(); ++i) texts.push_back(aTree.topLevelItem(i)->text(0).toStdString());
  return texts;
}

// Takes the texts from the row records, not from painted cells, so rows scrolled out of sight are
// included, in list order.
std::vector<std::string> ListTexts(const VxInstrumentTextList& aList) {
  std::vector<std::string> texts;
  for (const VxRowRecord& row : aList.Rows())
    texts.push_back(row.Value(VX_INSTRUMENT_TEXT_KEY).toString().toStdString());
  return texts;
}

// Offset and size are left out, since the tree of sources is built from the names. All entries
// share one filename for the same reason.
VxJson Entry(const std::string& aName) { return VxJson{{"name", aName}, {"filename", "inst001_1.til"}}; }

// The bank name is set by hand, so the path need not lead to a real file. An empty bank name makes
// the source fall back to the file name of its path.
std::shared_ptr<VxSoundfontInfo> Soundfont(const std::string& aPath, const std::string& aBankName) {
  auto record = std::make_shared<VxSoundfontInfo>(aPath);
  record->SetBankName(aBankName);
  return record;
}

}  // namespace

// ---- The sources, without widgets ----

TEST(VxInstrumentSources, FoldersNestByPathComponentAndSortByCharacterCode) {
  // A\C\Y stands between the two entries of A\B on purpose: the folder B has to be found again for
  // the third entry, not made a second time because its neighbour differs.
  const VxJson instruments = VxJson::array(
      {Entry("A\\B\\X"), Entry("A\\C\\Y"), Entry("A\\B\\Z"), Entry("b\\Q"), Entry("Loose"), Entry("root\\R")});
  const VxInstrumentSources sources(instruments, {Soundfont("/sf/one.sf2", "Same"), Soundfont("/sf/two.sf2", "Same"),
                                                  Soundfont("/sf/nameless.sf2", "")});
  const VxInstrumentSource& root = *sources.Root();
  // Character codes put capitals first: A is 65, U is 85, b is 98 and r is 114. The SoundFont
  // group is sorted in among the pack folders instead of being kept first or last.
  EXPECT_EQ(Labels(root.mChildren), (std::vector<std::string>{"A", "User Soundfonts", "b", "root"}))
      << "a name without a backslash makes no folder; a folder may be called root";
  const VxInstrumentSource& a = *root.mChildren[0];
  EXPECT_EQ(a.mKind, VX_INSTRUMENT_SOURCE_PACK);
  EXPECT_EQ(Labels(a.mChildren), (std::vector<std::string>{"B", "C"}));
  // For a pack folder the path is the labels from below the root joined by backslashes, here A and
  // B. For a SoundFont further down it is the file's path, not its label.
  EXPECT_EQ(VxInstrumentSources::PathOf(*a.mChildren[0]), "A\\B");
  EXPECT_TRUE(a.mChildren[0]->mChildren.empty()) << "instruments are no nodes";

  const VxInstrumentSource& group = *sources.SoundfontGroup();
  EXPECT_EQ(group.mKind, VX_INSTRUMENT_SOURCE_NONE);
  // Two SoundFonts with one bank name stay two nodes, so a label cannot identify a source; the
  // path has to.
  EXPECT_EQ(Labels(group.mChildren), (std::vector<std::string>{"Same", "Same", "nameless.sf2"}));
  EXPECT_EQ(VxInstrumentSources::PathOf(*group.mChildren[1]), "/sf/two.sf2");
  EXPECT_EQ(group.mChildren[1]->mKind, VX_INSTRUMENT_SOURCE_SOUNDFONT);

  std::vector<VxInstrumentSourcePtr> ancestors;
  // The ancestors run from the outside in and leave out the found node: the root is at index 0 and
  // A at index 1.
  EXPECT_EQ(sources.Find("A\\B", &ancestors), a.mChildren[0]);
  ASSERT_EQ(ancestors.size(), 2u);
  EXPECT_EQ(ancestors[1].get(), &a);
  EXPECT_EQ(sources.Find("/sf/two.sf2"), group.mChildren[1]);
  // The vector still holds the two ancestors of the search before, so this also checks that a
  // failed search empties it.
  EXPECT_EQ(sources.Find("A\\D", &ancestors), nullptr);
  EXPECT_TRUE(ancestors.empty());
  EXPECT_EQ(sources.Find(""), nullptr) << "the root and the group are never found";
}

// Library indexes of deep, long and wide paths: each tree is built and searched within 1 s of
// processor time and 100 MB; a path of more folders than the bound is left out with a log line.
TEST(VxInstrumentSources, DeepLongAndWidePathsAreBuiltCheaplyOrLeftOut) {
  // aEntries entries whose paths have aFolders folders; each entry's folders are its own (aShared
  // false) or the same for all.
  const auto index = [](int aEntries, std::size_t aFolders, bool aShared) {
    // For example, index(2, 2, false) gives e0\e0\i0 and e1\e1\i1, four folders in all, while
    // index(2, 2, true) gives f\f\i0 and f\f\i1, which share two.
    VxJson instruments = VxJson::array();
    for (int e = 0; e < aEntries; ++e) {
      std::string name;
      for (std::size_t f = 0; f < aFolders; ++f) name += (aShared ? "f" : "e" + std::to_string(e)) + "\\";
      // The last component is the instrument's own name and does not count as a folder, so an
      // entry made with the bound has exactly as many folders as are allowed.
      instruments.push_back(Entry(name + "i" + std::to_string(e)));
    }
    return instruments;
  };
  struct Case {
    const char* mName;
    VxJson mInstruments;
    // An entry over the bound is left out whole, not cut short, so the cases with a single such
    // entry expect 0 and not the bound.
    int mFolders;  // folders in the tree
  };
  const std::size_t bound = VX_INSTRUMENT_PATH_FOLDERS_MAX;
  const Case cases[] = {
      {"one entry of 32,000 nested folders (64 KB)", index(1, 32000, true), 0},
      {"one entry of 20,000 nested folders", index(1, 20000, true), 0},
      {"folders at the bound", index(1, bound, true), static_cast<int>(bound)},
      {"one folder more", index(1, bound + 1, true), 0},
      {"10,000 entries sharing their folders", index(10000, bound, true), static_cast<int>(bound)},
      {"2,000 entries of their own folders at the bound", index(2000, bound, false), 2000 * static_cast<int>(bound)},
      {"20,000 top folders", index(20000, 1, false), 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    // The sources are local to the measured call, so taking the tree down again belongs to it as
    // much as building, walking and searching.
    const VxLoadCost cost = MeasureLoad([&] {
      const VxInstrumentSources sources(c.mInstruments, {});
      // Every node, and the deepest folder of the last entry found by its path.
      int folders = 0;
      // An explicit stack replaces recursion, so the walk itself needs no more call depth for a
      // deep tree. The raw pointers hold as long as the sources above live.
      std::vector<const VxInstrumentSource*> pending{sources.Root().get()};
      const VxInstrumentSource* deepest = nullptr;
      while (!pending.empty()) {
        const VxInstrumentSource* node = pending.back();
        pending.pop_back();
        for (const VxInstrumentSourcePtr& child : node->mChildren) {
          // The SoundFont group is a child of the root too, but its kind is not that of a pack;
          // counting it would make each total one too high.
          if (child->mKind != VX_INSTRUMENT_SOURCE_PACK) continue;
          ++folders;
          // The last leaf met stays here. Within one case all chains have the same length, so any
          // leaf is as deep as the others.
          if (child->mChildren.empty()) deepest = child.get();
          pending.push_back(child.get());
        }
      }
      // No case expects -1, so a failed search shows up as a wrong folder count below. Without
      // folders there is no leaf and the search is skipped.
      if (deepest && sources.Find(VxInstrumentSources::PathOf(*deepest)).get() != deepest) return -1;
      return folders;
    });
    ASSERT_TRUE(cost.mMeasured);
    std::printf("  %-48s %.3f s, %.1f MB\n", c.mName, cost.mSeconds, cost.mPeakGrowthMb);
    EXPECT_EQ(cost.mResult, c.mFolders);
    // The limits hold only where the build can measure them; the folder count is checked either
    // way.
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
  std::vector<std::string> lines;
  // The writer refers to the local vector, so it has to be taken out again before the vector goes.
  // The reset therefore comes before the first ASSERT, which could leave the test early.
  SetLogConsoleWriter([&](std::string_view aLine) { lines.emplace_back(aLine); });
  const VxInstrumentSources sources(index(1, bound + 1, true), {});
  ResetLogSeams();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("The instrument f\\f\\f\\"), std::string::npos) << lines[0];
  // The entry has the bound of 32 folders plus one; its instrument name i0 is not counted.
  EXPECT_NE(lines[0].find("is not shown: its path has 33 folders, more than 32"), std::string::npos) << lines[0];
  // The leading backslash gives the first entry an empty first component: its folders are the one
  // with the empty label and A within it. The second entry's A is another folder at the top. With
  // the SoundFont group, which is there even without SoundFonts, the root has three children.
  const VxInstrumentSources kept(VxJson::array({Entry("\\A\\x"), Entry("A\\y")}), {});
  ASSERT_EQ(kept.Root()->mChildren.size(), 3u) << "a folder may have an empty label";
  EXPECT_EQ(VxInstrumentSources::PathOf(*kept.Root()->mChildren[0]->mChildren[0]), "\\A");
  EXPECT_EQ(kept.Find("\\A"), kept.Root()->mChildren[0]->mChildren[0]);
  EXPECT_EQ(kept.Find("A"), kept.Root()->mChildren[1]);
}

// ---- The dialog on small packs ----

class ChooserTest : public ::testing::Test {
 protected:
  // The files are written once for the whole suite; SetUp then loads them anew for each test, so
  // no test sees the library or the SoundFont list of another.
  static void SetUpTestSuite() {
    sFolder = new VxTempFolder();
    std::string error;
    auto instrument = [](const std::string& aPath) {
      // The sound is named after the last component of the path: A\B\X gives X.
      return VxPackInstrument{aPath, 1, SineSoundFontBytes(aPath.substr(aPath.rfind('\\') + 1))};
    };
    // Slap Bass is written before Bass and ends with the same letters, so a search by the end of
    // the name would stop at the wrong one.
    ASSERT_TRUE(WriteVoicePack(sFolder->Path(), 1, "Small", 1, 2, 2025,
                               {instrument("A\\B\\X"), instrument("A\\C\\Y"), instrument("A\\B\\Z"),
                                instrument("A\\Only\\Deeper\\W"), instrument("Basses\\Slap Bass"),
                                instrument("Basses\\Bass"), instrument("b\\Q"), instrument("Internal\\Default")},
                               error))
        << error;
    // After the name come the bank and the preset number. Low and Drums both have preset 0 and
    // differ only by bank, 0 against 128.
    auto sines = SineSoundfontData({{"Low", 0, 0, 300}, {"High", 0, 1, 400}, {"Drums", 128, 0, 500}});
    sines.mInfoChunk.mBankName = "Sines";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(WriteSf2Bytes(sines, bytes, error)) << error;
    WriteFileBytes(sFolder->File("sines.sf2"), bytes);
    // The same bytes under a second name give two sources that agree in label and presets and
    // differ in path alone.
    WriteFileBytes(sFolder->File("copy.sf2"), bytes);
    sines.mInfoChunk.mBankName = "Zed";
    ASSERT_TRUE(WriteSf2Bytes(sines, bytes, error)) << error;
    WriteFileBytes(sFolder->File("zed.sf2"), bytes);
  }
  static void TearDownTestSuite() { delete sFolder; }

  void SetUp() override {
    auto library = std::make_shared<VxVoiceBanks>();
    library->SetFolder(sFolder->Path());
    const VxPackEntry plan[] = {VxPackEntry{1, {1, 1}, 2}};
    ASSERT_EQ(library->LoadPacks(plan), 0);
    // Loading needs a library that can be changed; from here on the fixture and the dialog hold it
    // as const and can only read it.
    mLibrary = library;
    auto soundfonts = std::make_shared<VxSoundfontList>();
    // The order differs from the sorted one the tree has to show, and gone.sf2 is never written,
    // which gives a record without a file.
    soundfonts->LoadFiles(
        {sFolder->File("sines.sf2"), sFolder->File("zed.sf2"), sFolder->File("copy.sf2"), sFolder->File("gone.sf2")});
    mSoundfonts = soundfonts;
  }

  std::unique_ptr<VxInstrumentChooser> Open(const VxInstrumentRef& aCurrent) {
    // The dialog stores picks in this object, so each opening gets a fresh copy and the caller's
    // reference keeps its values. The previews are not cleared here; a test that opens twice does
    // that itself.
    mInstrument = std::make_shared<VxInstrumentRef>();
    mInstrument->Copy(aCurrent);
    VxInstrumentChooserSetup setup;
    setup.mTrackName = "Lead";
    setup.mVolume = 100.0;
    setup.mModulation = 3.0;
    setup.mExpression = 127.0;
    setup.mInstrument = mInstrument;
    setup.mTrack = mTrack;
    setup.mLibrary = mLibrary;
    setup.mSoundfonts = mSoundfonts;
    setup.mPreview = [this](const std::shared_ptr<VxInstrumentRef>& aInstrument,
                            const std::shared_ptr<VxLane>& aTrack) {
      // These compare pointers, not contents: the dialog has to hand on the very objects it was
      // given, not copies. An earlier dialog that previewed after a new opening would fail here
      // too.
      EXPECT_EQ(aInstrument, mInstrument);
      EXPECT_EQ(aTrack, mTrack);
      // The name is copied at once, because the next pick overwrites the same instrument object.
      mPreviews.push_back(aInstrument->GetName());
    };
    auto chooser = std::make_unique<VxInstrumentChooser>(setup);
    // ClickSource takes its positions from the rows on screen, so the window needs its size and
    // has to be shown before a test goes on.
    chooser->resize(800, 600);
    chooser->show();
    VxSettle();
    return chooser;
  }

  // Clicks the tree row of a source, opening its ancestors first as a user would.
  void ClickSource(VxInstrumentChooser& aChooser, const std::string& aPath) {
    // Find never returns the group, so its label is handled here; other sources are named by their
    // path.
    VxInstrumentSourcePtr source =
        aPath == "User Soundfonts" ? aChooser.Sources().SoundfontGroup() : aChooser.Sources().Find(aPath);
    // A failed ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(source) << aPath;
    QTreeWidgetItem* row = aChooser.RowOf(*source);
    // A row below a collapsed parent has no rectangle to click, so the whole chain up to the top
    // level is opened first.
    for (QTreeWidgetItem* up = row->parent(); up; up = up->parent()) up->setExpanded(true);
    // Scrolling comes before the rectangle is read, since it moves the rows. The rectangle is in
    // coordinates of the viewport, which is why the click goes there and not to the tree.
    aChooser.Tree()->scrollToItem(row);
    QTest::mouseClick(aChooser.Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      aChooser.Tree()->visualItemRect(row).center());
  }

  static VxTempFolder* sFolder;
  std::shared_ptr<const VxVoiceBanks> mLibrary;
  std::shared_ptr<const VxSoundfontList> mSoundfonts;
  std::shared_ptr<VxInstrumentRef> mInstrument;
  std::shared_ptr<VxLane> mTrack = std::make_shared<VxLane>();
  std::vector<std::string> mPreviews;
};

VxTempFolder* ChooserTest::sFolder = nullptr;

TEST_F(ChooserTest, TheTreeShowsThePackFoldersAndTheUsersSoundfonts) {
  auto chooser = Open(VxInstrumentRef());
  EXPECT_EQ(TopRows(*chooser->Tree()), (std::vector<std::string>{"A", "Basses", "User Soundfonts", "b"}))
      << "instruments under Internal show nowhere";
  const VxInstrumentSource& group = *chooser->Sources().SoundfontGroup();
  EXPECT_EQ(Labels(group.mChildren), (std::vector<std::string>{"Sines", "Sines", "Zed", "gone.sf2"}))
      << "a file that is gone shows under its file name";
  EXPECT_EQ(chooser->SelectedSource(), nullptr);
  // An empty reference differs from one whose source cannot be found: the latter leaves the list
  // with 0 rows.
  EXPECT_EQ(chooser->List()->RowCount(), 1) << "without an instrument the list keeps its first row";
  EXPECT_TRUE(mPreviews.empty());
}

TEST_F(ChooserTest, AFolderListsTheInstrumentsDirectlyInIt) {
  auto chooser = Open(VxInstrumentRef());
  ClickSource(*chooser, "A\\B");
  EXPECT_EQ(ListTexts(*chooser->List()), (std::vector<std::string>{"X", "Z"}));
  ClickSource(*chooser, "A");
  EXPECT_TRUE(ListTexts(*chooser->List()).empty());
  ClickSource(*chooser, "A\\Only");
  EXPECT_TRUE(ListTexts(*chooser->List()).empty()) << "only sub-folders";

  // The folder picked again keeps its list and the picked instrument.
  ClickSource(*chooser, "Basses");
  // The list keeps the order of the pack, unlike the tree, which sorts its folders.
  EXPECT_EQ(ListTexts(*chooser->List()), (std::vector<std::string>{"Slap Bass", "Bass"}));
  VxClickRow(*chooser->List(), 1);
  // Listing the folder anew here would lose the selected row, and picking the row again would
  // preview it twice; the single preview below rules out the second.
  ClickSource(*chooser, "Basses");
  EXPECT_EQ(chooser->List()->SelectedRow(), 1);
  EXPECT_EQ(mPreviews, std::vector<std::string>{"Basses\\Bass"});

  // The group lists nothing, and a pick there stores nothing.
  ClickSource(*chooser, "User Soundfonts");
  EXPECT_TRUE(ListTexts(*chooser->List()).empty());
  // The slot is called directly because the empty list has no row to click. Row 0 then has no
  // instrument behind it, and the one preview from Basses has to remain the only one.
  chooser->OnInstrumentPicked(0, VX_INSTRUMENT_LIST_NAME);
  EXPECT_EQ(mPreviews.size(), 1u);
}

TEST_F(ChooserTest, APickStoresTheInstrumentAndPreviewsIt) {
  auto chooser = Open(VxInstrumentRef());
  ClickSource(*chooser, "A\\B");
  VxClickRow(*chooser->List(), 1);
  EXPECT_EQ(mInstrument->GetSourceKind(), VX_INSTRUMENT_SOURCE_PACK);
  EXPECT_EQ(mInstrument->GetName(), "A\\B\\Z");
  EXPECT_EQ(mInstrument->GetDataFilename(), "inst001_1.til");
  // The listed instruments run parallel to the rows, so index 1 is the entry of the clicked row.
  // Offset and size come from that entry.
  EXPECT_EQ(mInstrument->GetByteOffset(), chooser->ListedInstruments()[1]["offset"].get<std::int64_t>());
  EXPECT_EQ(mInstrument->GetByteSize(), chooser->ListedInstruments()[1]["size"].get<std::int64_t>());
  EXPECT_EQ(mInstrument->GetBank(), 0);
  EXPECT_EQ(mInstrument->GetPreset(), 0);

  // sines.sf2 has the same label and presets, so the file name checked below is what shows that
  // the right source was used.
  ClickSource(*chooser, sFolder->File("copy.sf2"));
  EXPECT_EQ(ListTexts(*chooser->List()), (std::vector<std::string>{"Low", "High", "Drums"}));
  VxClickRow(*chooser->List(), 2);
  EXPECT_EQ(mInstrument->GetSourceKind(), VX_INSTRUMENT_SOURCE_SOUNDFONT);
  EXPECT_EQ(mInstrument->GetName(), "Sines\\Drums");
  EXPECT_EQ(mInstrument->GetDataFilename(), sFolder->File("copy.sf2"));
  EXPECT_EQ(mInstrument->GetBank(), 128);
  EXPECT_EQ(mInstrument->GetPreset(), 0);
  // The instrument still held the offset and size of the pack pick before; a SoundFont pick has to
  // overwrite them with -1, or they would be left behind beside the new file name.
  EXPECT_EQ(mInstrument->GetByteOffset(), -1);
  EXPECT_EQ(mInstrument->GetByteSize(), -1);
  EXPECT_EQ(mPreviews, (std::vector<std::string>{"A\\B\\Z", "Sines\\Drums"}));

  // A SoundFont whose file is gone lists nothing; names of other trees and lists are ignored.
  ClickSource(*chooser, sFolder->File("gone.sf2"));
  EXPECT_TRUE(ListTexts(*chooser->List()).empty());
  // The source is a valid one with two instruments, so the list stays empty only because the
  // tree's name does not match.
  chooser->OnSourcePicked("OtherTree", chooser->Sources().Find("A\\B"));
  EXPECT_TRUE(ListTexts(*chooser->List()).empty());
  chooser->OnInstrumentPicked(0, "OtherList");
  EXPECT_EQ(mPreviews.size(), 2u);
}

TEST_F(ChooserTest, OpeningRevealsTheCurrentInstrumentItself) {
  VxInstrumentRef bass;
  // The entry is fetched from the library by its full name, so the reference carries the real
  // file, offset and size of the pack.
  VxJson entry = mLibrary->ListMatchingInstruments(VxJson{{"path", VxJson::array({"Basses\\Bass"})}});
  ASSERT_EQ(entry.size(), 1u);
  bass.SetFromPackEntry(entry[0]);
  auto chooser = Open(bass);
  ASSERT_NE(chooser->SelectedSource(), nullptr);
  EXPECT_EQ(VxInstrumentSources::PathOf(*chooser->SelectedSource()), "Basses");
  EXPECT_EQ(chooser->Tree()->currentItem(), chooser->RowOf(*chooser->SelectedSource()));
  EXPECT_EQ(chooser->List()->SelectedRow(), 1) << "Bass itself, not Slap Bass whose name ends the same";
  // Opening on an instrument previews it once without any click, which is why the previews are
  // cleared before each further opening.
  EXPECT_EQ(mPreviews, std::vector<std::string>{"Basses\\Bass"});
  EXPECT_EQ(mInstrument->GetName(), "Basses\\Bass");

  VxInstrumentRef drums;
  // Two things must not mislead the search: sines.sf2 has the same label, so the file decides the
  // source, and Low also has preset 0, so the bank decides the row, 2 and not 0.
  drums.SetSoundFontPreset("Sines\\Drums", sFolder->File("copy.sf2"), 128, 0);
  mPreviews.clear();
  chooser = Open(drums);
  ASSERT_NE(chooser->SelectedSource(), nullptr);
  EXPECT_EQ(VxInstrumentSources::PathOf(*chooser->SelectedSource()), sFolder->File("copy.sf2"));
  EXPECT_TRUE(chooser->RowOf(*chooser->Sources().SoundfontGroup())->isExpanded());
  EXPECT_EQ(chooser->List()->SelectedRow(), 2);
  EXPECT_EQ(mPreviews, std::vector<std::string>{"Sines\\Drums"});

  // A source that is not there: nothing is selected and nothing listed or previewed.
  for (const auto& [name, file] : {std::pair<std::string, std::string>{"Sines\\Low", sFolder->File("removed.sf2")},
                                   std::pair<std::string, std::string>{"Strings\\Violin", "inst009_1.til"}}) {
    SCOPED_TRACE(name);
    VxInstrumentRef missing;
    // With a start position of 0, rfind can match only at the beginning, so this is a test for a
    // prefix.
    if (name.rfind("Sines", 0) == 0) {
      missing.SetSoundFontPreset(name, file, 0, 0);
    } else {
      missing.SetFromPackEntry(VxJson{{"name", name}, {"filename", file}, {"offset", 0}, {"size", 10}});
    }
    mPreviews.clear();
    chooser = Open(missing);
    EXPECT_EQ(chooser->SelectedSource(), nullptr);
    EXPECT_EQ(chooser->List()->RowCount(), 0);
    EXPECT_TRUE(mPreviews.empty());
    EXPECT_EQ(mInstrument->GetName(), name) << "the reference stays as it was";
  }
}

TEST_F(ChooserTest, OkAndCancelHandTheValuesToTheirHandlers) {
  mInstrument = std::make_shared<VxInstrumentRef>();
  VxInstrumentChooserSetup setup;
  setup.mTrackName = "Lead";
  // The slider holds whole numbers, and the fraction shows how they are made: 100.7 comes back as
  // 100, cut off, where rounding would give 101.
  setup.mVolume = 100.7;
  setup.mModulation = 3.0;
  setup.mExpression = 127.0;
  setup.mInstrument = mInstrument;
  setup.mTrack = mTrack;
  setup.mLibrary = mLibrary;
  setup.mSoundfonts = mSoundfonts;
  int cancels = 0;
  std::vector<std::tuple<std::string, double, double, double>> applied;
  setup.mApply = [&](const std::shared_ptr<VxLane>& aTrack, const std::shared_ptr<VxInstrumentRef>& aInstrument,
                     const std::string& aName, double aVolume, double aModulation, double aExpression) {
    EXPECT_EQ(aTrack, mTrack);
    EXPECT_EQ(aInstrument, mInstrument);
    applied.emplace_back(aName, aVolume, aModulation, aExpression);
  };
  setup.mCancel = [&] { ++cancels; };
  VxInstrumentChooser chooser(setup);
  chooser.show();
  auto* name = chooser.findChild<QLineEdit*>("trackNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText("Lead 2");
  // Only the name and this slider are changed; volume and expression have to come back from the
  // setup through their own sliders.
  chooser.findChild<QSlider*>("modulationSlider")->setValue(64);
  QTest::mouseClick(chooser.findChild<QPushButton*>("okButton"), Qt::LeftButton);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], std::make_tuple(std::string("Lead 2"), 100.0, 64.0, 127.0));
  QTest::mouseClick(chooser.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);

  // A setup without a library is refused by the constructor itself, before there is a dialog to
  // show. Only the setup's share of the library is dropped.
  setup.mLibrary.reset();
  EXPECT_THROW(VxInstrumentChooser{setup}, std::invalid_argument);
}

// Each label of the form is tied to the control beside it: a screen reader names the control's label
// with it.
TEST_F(ChooserTest, EachLabelOfTheFormIsTiedToItsControl) {
  auto chooser = Open(VxInstrumentRef());
  const std::pair<const char*, const char*> rows[] = {{"Name:", "trackNameEdit"},
                                                      {"Volume:", "volumeSlider"},
                                                      {"Modulation:", "modulationSlider"},
                                                      {"Expression:", "expressionSlider"}};
  for (const auto& [labelText, controlName] : rows) {
    SCOPED_TRACE(labelText);
    auto* control = chooser->findChild<QWidget*>(controlName);
    ASSERT_NE(control, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    std::vector<std::string> labels;
    // The relation is asked of the control and yields the objects that label it, which is the
    // direction a screen reader follows.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
      if (auto* label = qobject_cast<QLabel*>(other->object())) labels.push_back(label->text().toStdString());
    }
    // Comparing the whole vector catches a control without a label as well as one with two.
    EXPECT_EQ(labels, std::vector<std::string>{labelText});
  }
}

// ---- The default instrument library and a user SoundFont, heard through the synthesiser ----

TEST(VxInstrumentChooserLibrary, EveryDefaultInstrumentAndEveryUserPresetCanBePickedAndHeard) {
  VxTempFolder folder;
  // The tool makes the packs from the same SoundFont that is loaded as the user's below, so both
  // kinds of source come from one file.
  const std::string command =
      std::string(VX_TVINSTR) + " --sf2 '" + VX_TEST_TIMGM + "' --out '" + folder.Path() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto library = std::make_shared<VxVoiceBanks>();
  library->SetFolder(folder.Path());
  ASSERT_EQ(library->LoadPacks(), 0);
  auto soundfonts = std::make_shared<VxSoundfontList>();
  soundfonts->LoadFiles({VX_TEST_TIMGM});
  ASSERT_EQ(soundfonts->GetRecords().front()->GetStatus(), VX_SOUNDFONT_OK);

  SetLogConsoleWriter([](std::string_view) {});  // the synthesiser logs every load
  // The null device takes the audio and drops it, so the test needs no sound card; what it can
  // check is what the synthesiser has loaded.
  VxSynthDriver synth("alsa:null");
  if (!synth.HasAudioOutput()) GTEST_SKIP() << "ALSA's null device is not available";

  // The preview of the track settings: the picked instrument on the preview channel, and a note there.
  auto instrument = std::make_shared<VxInstrumentRef>();
  int previews = 0;
  VxInstrumentChooserSetup setup;
  setup.mInstrument = instrument;
  setup.mLibrary = library;
  setup.mSoundfonts = soundfonts;
  setup.mPreview = [&](const std::shared_ptr<VxInstrumentRef>& aInstrument, const std::shared_ptr<VxLane>&) {
    int loaded = -1;
    // A pack instrument's sound has to be read from the library first. A SoundFont preset is given
    // no sound, since its reference already names the SoundFont file.
    if (aInstrument->GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
      loaded = synth.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, *aInstrument,
                                          library->ReadInstrumentSound(*aInstrument));
    } else {
      loaded = synth.SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, *aInstrument, nullptr);
    }
    // A failed ASSERT returns from this lambda alone: no note is played and the preview is not
    // counted, so the total at the end of the test fails as well.
    ASSERT_EQ(loaded, 0) << aInstrument->GetName();
    fluid_midi_event_t* note = new_fluid_midi_event();
    // 0x90 is the MIDI note-on status and key 60 is middle C. The event is owned here and freed
    // after it was played.
    fluid_midi_event_set_type(note, 0x90);
    fluid_midi_event_set_channel(note, VX_SYNTH_PREVIEW_CHANNEL);
    fluid_midi_event_set_key(note, 60);
    fluid_midi_event_set_velocity(note, 90);
    synth.PlayInputEvent(note);
    delete_fluid_midi_event(note);
    ++previews;
  };
  VxInstrumentChooser chooser(setup);
  chooser.resize(900, 700);
  chooser.show();

  // Asks the synthesiser's own table, not the dialog, so a name found here shows that the pick
  // really reached the preview channel. The result is null while nothing is loaded there.
  auto previewChannel = [&]() -> std::shared_ptr<VxInstrumentRef> {
    for (const VxSoundfontEntry& entry : synth.GetSoundfontTable()) {
      if (entry.mChannel == VX_SYNTH_PREVIEW_CHANNEL) return entry.mInstrument;
    }
    return nullptr;
  };

  // Every instrument of the packs is listed under its folder; instruments of the first, a middle and
  // the last folder are picked and heard.
  const VxJson every = library->ListMatchingInstruments(VxJson{{"path", VxJson::array({"*"})}});
  ASSERT_GT(every.size(), 100u);
  // The set drops the repeats that many instruments of one folder give, and its sorted order makes
  // the first, middle and last folder the same on each run.
  std::set<std::string> folders;
  for (const VxJson& entry : every) {
    const std::string name = entry["name"].get<std::string>();
    // Cuts off the instrument's own name: A\B\X leaves A\B.
    folders.insert(name.substr(0, name.rfind('\\')));
  }
  std::size_t listed = 0;
  std::size_t folderNumber = 0;
  int picked = 0;
  for (const std::string& path : folders) {
    SCOPED_TRACE(path);
    const VxInstrumentSourcePtr source = chooser.Sources().Find(path);
    ASSERT_TRUE(source);
    chooser.OnSourcePicked(VX_INSTRUMENT_TREE_NAME, source);
    const std::vector<std::string> texts = ListTexts(*chooser.List());
    listed += texts.size();
    ASSERT_FALSE(texts.empty());
    // With 21 folders these are numbers 0, 10 and 20. With very few folders two of the conditions
    // meet in one, so the picks are counted instead of taken to be three.
    if (folderNumber == 0 || folderNumber == folders.size() / 2 || folderNumber + 1 == folders.size()) {
      // Selecting the row is enough to store and preview its instrument; the last row is taken so
      // that its text is texts.back().
      chooser.List()->SelectRow(static_cast<int>(texts.size()) - 1);
      ++picked;
      ASSERT_TRUE(previewChannel());
      EXPECT_EQ(previewChannel()->GetName(), path + "\\" + texts.back());
    }
    ++folderNumber;
  }
  EXPECT_EQ(listed, every.size()) << "every instrument shows in exactly one folder";

  // Every preset of the user SoundFont is listed; the first and the last are picked and heard.
  const VxInstrumentSourcePtr user = chooser.Sources().Find(VX_TEST_TIMGM);
  ASSERT_TRUE(user);
  chooser.OnSourcePicked(VX_INSTRUMENT_TREE_NAME, user);
  const auto record = soundfonts->FindRecord(VX_TEST_TIMGM);
  ASSERT_EQ(chooser.List()->RowCount(), record->CountPresets());
  ASSERT_GT(record->CountPresets(), 100);
  // Rows and presets share their numbering, so the row serves as the index into the record. More
  // than 100 presets make sure that the two rows differ.
  for (const int row : {0, chooser.List()->RowCount() - 1}) {
    chooser.List()->SelectRow(row);
    const VxJson preset = record->GetPreset(row);
    ASSERT_TRUE(previewChannel());
    EXPECT_EQ(previewChannel()->GetName(), user->mLabel + "\\" + preset["name"].get<std::string>());
    EXPECT_EQ(previewChannel()->GetBank(), preset["bank"].get<std::int64_t>());
    EXPECT_EQ(previewChannel()->GetPreset(), preset["number"].get<std::int64_t>());
  }
  // The 2 stands for the two SoundFont rows. An equal count also shows that picking a source alone
  // previews nothing.
  EXPECT_EQ(previews, picked + 2);
  ResetLogSeams();
}
