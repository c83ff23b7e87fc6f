// The file dialogs: places, the folder label cut in the middle, the file list and its filters, what a
// selection does, folders that cannot be read, and the save dialog's file types and format options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeView>

#include "VxDropDownList.h"
#include "VxFileDialogs.h"
#include "VxWidgetTestKit.h"

namespace fs = std::filesystem;

namespace {

// root/home/Music/{a.tuvora, b.sf2, c.SF2, notes.txt, Sub/}, root/media/usb/x.sf2, root/locked/
class FileTree {
 public:
  FileTree() {
    // The random name keeps trees of tests running at the same time apart.
    std::random_device seed;
    mRoot = fs::temp_directory_path() / ("vxfiles-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(Music() + "/Sub");
    fs::create_directories(Usb());
    fs::create_directories(Locked());
    for (const char* name : {"a.tuvora", "b.sf2", "c.SF2", "notes.txt"}) std::ofstream(Music() + "/" + name) << "x";
    std::ofstream(Usb() + "/x.sf2") << "x";
    // This comes last and leaves the folder without any rights, for the test of an unreadable
    // folder.
    fs::permissions(Locked(), fs::perms::none);
  }
  ~FileTree() {
    std::error_code ignored;
    // Without its rights the folder could not be listed, and remove_all would leave it and the
    // root behind. Errors are ignored because a destructor must not throw.
    fs::permissions(Locked(), fs::perms::owner_all, ignored);
    fs::remove_all(mRoot, ignored);
  }
  std::string Root() const { return mRoot.string(); }
  std::string Home() const { return (mRoot / "home").string(); }
  std::string Music() const { return (mRoot / "home" / "Music").string(); }
  std::string Usb() const { return (mRoot / "media" / "usb").string(); }
  std::string Locked() const { return (mRoot / "locked").string(); }
  // The order matters to the tests: place buttons count from 1, so Home is 1, Root 2 and USB stick
  // 3. Root is the root of this tree, not of the file system.
  std::vector<VxFilePlace> Places() const { return {{"Home", Home()}, {"Root", Root()}, {"USB stick", Usb()}}; }

 private:
  fs::path mRoot;
};

// The names the file list shows for its current folder, once the model has read it.
std::set<std::string> ShownNames(VxFilePaneBase& aPane) {
  QFileSystemModel* model = aPane.FileModel();
  const QModelIndex folder = aPane.FileList()->rootIndex();
  // QFileSystemModel reads folders in the background, so its rows arrive later. The condition asks
  // for at least one row and therefore never holds for an empty folder; use this helper only where
  // the folder has entries.
  VxWaitFor([&] { return !model->canFetchMore(folder) && model->rowCount(folder) > 0; });
  VxSettle();
  std::set<std::string> names;
  for (int row = 0; row < model->rowCount(folder); ++row) {
    const QModelIndex index = model->index(row, 0, folder);
    // The model may still count rows that the view hides, so the view is asked too. Collecting
    // into a set makes the result independent of the sort order.
    if (!aPane.FileList()->isRowHidden(row, folder)) names.insert(model->fileName(index).toStdString());
  }
  return names;
}

}  // namespace

// ---- Places and the folder label ----

TEST(VxFilePlaces, TheFolderLiesInThePlaceWithTheLongestPath) {
  // The places differ in form on purpose: one has a trailing slash, and "/" contains every
  // absolute path, so it wins only when no longer place fits.
  const std::vector<VxFilePlace> places{{"Home", "/home/ann"}, {"Root", "/"}, {"USB", "/media/ann/USB/"}};
  struct Case {
    const char* mFolder;
    int mPlace;
  };
  // Whole components must match: "/home/anna" begins with the text "/home/ann" but is not below
  // it, so it falls to "/" at index 1. "/media/ann/USB" matches its place despite the missing
  // slash, and a relative folder lies in no place, which gives -1. These indices count from 0,
  // unlike the pane's button numbers.
  for (const Case& c : {Case{"/home/ann/Music", 0}, Case{"/home/ann", 0}, Case{"/home/anna", 1}, Case{"/", 1},
                        Case{"/media/ann/USB/songs", 2}, Case{"/media/ann/USB", 2}, Case{"relative/folder", -1}}) {
    SCOPED_TRACE(c.mFolder);
    EXPECT_EQ(VxPlaceOfFolder(places, c.mFolder), c.mPlace);
  }
  // Only the caption of the first place is compared, because the home path depends on the user.
  // The upper bound holds since every place needs a button.
  const std::vector<VxFilePlace> system = VxFilePlaces();
  ASSERT_GE(system.size(), 2u);
  EXPECT_EQ(system[0].mCaption, "Home");
  EXPECT_EQ(system[1], (VxFilePlace{"Root", "/"}));
  EXPECT_LE(system.size(), static_cast<std::size_t>(VX_FILE_PLACE_BUTTONS));
}

TEST(VxFilePlaces, AFolderTooWideLosesCharactersAfterItsFirstComponent) {
  // Counting characters stands in for measuring pixels, so the limits below are text lengths and
  // do not depend on a font.
  const auto characters = [](const QString& aText) { return static_cast<int>(aText.size()); };
  struct Case {
    const char* mFolder;
    int mLimit;
    const char* mShown;
  };
  // The first path has 19 characters and fits a limit of 19. At 18 the four characters "\Use" give
  // way to three dots, which makes exactly 18, and each smaller limit drops one more. The first
  // component and the last character stay whatever the limit: at 2 the result "/home...s" still
  // has 9 characters.
  for (const Case& c :
       {Case{"C:\\Users\\Name\\Music", 19, "C:\\Users\\Name\\Music"},
        Case{"C:\\Users\\Name\\Music", 18, "C:...rs\\Name\\Music"},
        Case{"C:\\Users\\Name\\Music", 17, "C:...s\\Name\\Music"},
        Case{"/home/user/Music/Songs", 22, "/home/user/Music/Songs"},
        Case{"/home/user/Music/Songs", 21, "/home...r/Music/Songs"}, Case{"/home/user/Music/Songs", 12, "/home...ongs"},
        Case{"/home/user/Music/Songs", 2, "/home...s"}}) {
    SCOPED_TRACE(std::string(c.mFolder) + " " + std::to_string(c.mLimit));
    EXPECT_EQ(VxMiddleCutFolderText(c.mFolder, characters, c.mLimit).toStdString(), c.mShown);
  }
}

// ---- The open-file content ----

TEST(VxOpenFilePane, PlacesSelectionsAndTheFileList) {
  FileTree tree;
  // The callbacks below write to these variables by reference, so they are declared before the
  // pane and outlive it.
  std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> loads;
  int cancels = 0;
  VxOpenFilePane pane(
      tree.Music(), {"*.sf2"},
      [&](const std::string& aFolder, const std::vector<std::string>& aSelection, const std::string& aName) {
        loads.emplace_back(aFolder, aSelection, aName);
      },
      [&] { ++cancels; }, tree.Places());
  pane.resize(VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT);
  pane.show();

  // Three places, the first highlighted; the other buttons are hidden and disabled.
  EXPECT_EQ(pane.PlaceButton(3)->text(), "USB stick");
  EXPECT_FALSE(pane.PlaceButton(4)->isVisible());
  EXPECT_FALSE(pane.PlaceButton(16)->isEnabled());
  // The Music folder lies below both Home and Root; the longer path decides, so Home is
  // highlighted.
  EXPECT_EQ(pane.HighlightedPlace(), 1);
  // The highlight is recognised by a style sheet on the button; a button that is not highlighted
  // has an empty one, as checked again after the change of place.
  EXPECT_FALSE(pane.PlaceButton(1)->styleSheet().isEmpty());
  EXPECT_EQ(pane.LastUsedFolder(), tree.Music());
  EXPECT_EQ(pane.findChild<QLabel*>("lastUsedFolder")->toolTip().toStdString(), tree.Music());

  // The filter (letter case ignored), and every folder.
  EXPECT_EQ(ShownNames(pane), (std::set<std::string>{"Sub", "b.sf2", "c.SF2"}));

  // Selections.
  pane.ChoosePaths({tree.Music() + "/b.sf2"});
  // A chosen file is split into its name and its folder, while a chosen folder clears the name and
  // becomes the last used folder itself.
  EXPECT_EQ(pane.FileName(), "b.sf2");
  EXPECT_EQ(pane.LastUsedFolder(), tree.Music());
  pane.ChoosePaths({tree.Music() + "/Sub"});
  EXPECT_EQ(pane.FileName(), "");
  EXPECT_EQ(pane.LastUsedFolder(), tree.Music() + "/Sub");
  // Choosing a real file first fills in the name and moves the last used folder back to Music, so
  // the missing file that follows has a name to clear.
  pane.ChoosePaths({tree.Music() + "/b.sf2"});
  pane.ChoosePaths({tree.Music() + "/gone.sf2"});
  EXPECT_EQ(pane.FileName(), "");
  EXPECT_EQ(pane.LastUsedFolder(), tree.Music());
  pane.ChoosePaths({});
  EXPECT_EQ(pane.FileName(), "");

  // A click on a file in the list.
  const QModelIndex file = pane.FileModel()->index(QString::fromStdString(tree.Music() + "/c.SF2"));
  // The click goes to the viewport because visualRect gives viewport coordinates and an item view
  // receives its mouse events there.
  QTest::mouseClick(pane.FileList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    pane.FileList()->visualRect(file).center());
  EXPECT_EQ(pane.FileName(), "c.SF2");

  // A place button shows its folder and keeps the name typed.
  pane.findChild<QLineEdit*>("fileNameField")->setText("typed.sf2");
  QTest::mouseClick(pane.PlaceButton(3), Qt::LeftButton);
  EXPECT_EQ(pane.CurrentFolder(), tree.Usb());
  EXPECT_EQ(pane.LastUsedFolder(), tree.Usb());
  EXPECT_EQ(pane.HighlightedPlace(), 3);
  EXPECT_TRUE(pane.PlaceButton(1)->styleSheet().isEmpty());
  EXPECT_EQ(pane.FileName(), "typed.sf2");
  // The filter given to the constructor still applies after the change of folder.
  EXPECT_EQ(ShownNames(pane), std::set<std::string>{"x.sf2"});

  // Up opens the parent; the load button hands over folder, selection and name.
  QTest::mouseClick(pane.findChild<QPushButton*>("parentFolderButton"), Qt::LeftButton);
  // Comparing as paths rather than as text tolerates differences such as doubled separators.
  EXPECT_EQ(fs::path(pane.CurrentFolder()), fs::path(tree.Root()) / "media");
  QTest::mouseClick(pane.findChild<QPushButton*>("okButton"), Qt::LeftButton);
  // An assertion that stops the test is needed here, since the next line reads the first element.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(std::get<2>(loads[0]), "typed.sf2");
  QTest::mouseClick(pane.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
}

TEST(VxOpenFilePane, AFolderThatCannotBeReadSaysSo) {
  FileTree tree;
  // Both callbacks are empty, which is enough because this test presses neither the load nor the
  // cancel button.
  VxOpenFilePane pane(tree.Root() + "/nowhere", {"*.tuvora"}, {}, {}, tree.Places());
  pane.show();
  EXPECT_EQ(pane.FolderProblem(), "This folder does not exist:\n" + tree.Root() + "/nowhere");
  EXPECT_FALSE(pane.FileList()->isVisible());
  EXPECT_TRUE(pane.findChild<QLabel*>("folderProblem")->isVisible());
  // The folder need not exist to be matched with a place: its path lies below Root but not below
  // Home, which gives button 2.
  EXPECT_EQ(pane.HighlightedPlace(), 2);

  pane.OpenFolder(tree.Music() + "/notes.txt");
  EXPECT_EQ(pane.FolderProblem(), "This is not a folder:\n" + tree.Music() + "/notes.txt");
  // Opening a readable folder must undo the failed state completely: the message is emptied and
  // the list comes back.
  pane.OpenFolder(tree.Music());
  EXPECT_EQ(pane.FolderProblem(), "");
  EXPECT_TRUE(pane.FileList()->isVisible());
  EXPECT_EQ(ShownNames(pane), (std::set<std::string>{"Sub", "a.tuvora"}));

  // Permissions do not keep root out, so the message could not appear. The skip leaves the test at
  // once, which is why this case stands last.
  if (geteuid() == 0) GTEST_SKIP() << "the administrator may read every folder";
  pane.OpenFolder(tree.Locked());
  EXPECT_EQ(pane.FolderProblem(), "You may not read this folder:\n" + tree.Locked());
  EXPECT_FALSE(pane.FileList()->isVisible());
}

// ---- The save-file content ----

TEST(VxSaveFilePane, FileTypesAndFormatOptions) {
  FileTree tree;
  // Each save is kept as name, filter and options. The options are stored as JSON text so that
  // they compare exactly, and the folder is not recorded.
  std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> saves;
  VxSaveFilePane pane(
      tree.Music(), VxAudioFileTypes(), {"*.wav"},
      [&](const std::string&, const std::string& aName, const std::vector<std::string>& aFilter,
          const nlohmann::ordered_json& aOptions) { saves.emplace_back(aName, aFilter, aOptions.dump()); },
      {}, tree.Places());
  pane.resize(VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT);
  pane.show();
  ASSERT_EQ(VxAudioFileTypes().size(), 14u);
  EXPECT_EQ(pane.TypeMenu()->Entries().size(), 14u);
  EXPECT_EQ(pane.TypeButton()->text(), "Microsoft Wave files (*.wav)");
  EXPECT_FALSE(pane.OptionsButton()->isEnabled());
  // The starting filter selects the type shown on the button but does not count as a pick, so the
  // number stays at -1 until the menu is used.
  EXPECT_EQ(pane.PickedType(), -1);
  pane.findChild<QLineEdit*>("fileNameField")->setText("song");
  QTest::mouseClick(pane.findChild<QPushButton*>("okButton"), Qt::LeftButton);
  ASSERT_EQ(saves.size(), 1u);
  // The callback receives the name as typed, without an extension; adding one is the job of
  // VxNameWithExtension, tested below. With no format options the JSON is an empty object.
  EXPECT_EQ(saves[0], std::make_tuple(std::string("song"), std::vector<std::string>{"*.wav"}, std::string("{}")));

  // FLAC through the drop-down: its options start at 0.5 and the options popup names them.
  QTest::mouseClick(pane.TypeButton(), Qt::LeftButton);
  // The test stops here if the menu did not open, because the next click needs a visible entry.
  ASSERT_TRUE(pane.TypeMenu()->isVisible());
  QTest::mouseClick(pane.TypeMenu()->EntryButton(6), Qt::LeftButton);
  EXPECT_FALSE(pane.TypeMenu()->isVisible());
  EXPECT_EQ(pane.PickedType(), 6);
  EXPECT_EQ(pane.TypeButton()->text(), "Free Lossless Audio Codec files (*.flac)");
  EXPECT_EQ(pane.CurrentFilter(), std::vector<std::string>{"*.flac"});
  EXPECT_EQ(pane.FormatOptions().dump(), R"({"quality":0.5})");
  ASSERT_TRUE(pane.OptionsButton()->isEnabled());
  QTest::mouseClick(pane.OptionsButton(), Qt::LeftButton);
  // The layer is null while no options popup is open, so it is checked before it is used.
  ASSERT_NE(pane.OptionsLayer(), nullptr);
  EXPECT_EQ(pane.OptionsLayer()->geometry(), pane.rect()) << "the layer covers the dialog";
  EXPECT_EQ(pane.OptionsLayer()->findChild<QLabel*>("optionCaption")->text(), "Compression Speed:");
  pane.OptionsLayer()->findChild<QSlider*>("qualitySlider")->setValue(80);
  QTest::mouseClick(pane.OptionsLayer()->findChild<QPushButton*>("okButton"), Qt::LeftButton);
  VxSettle();
  EXPECT_EQ(pane.OptionsLayer(), nullptr);
  // The slider counts in hundredths: 80 becomes a quality of 0.8 once OK is pressed.
  EXPECT_EQ(pane.FormatOptions().dump(), R"({"quality":0.8})");

  // Ogg resets the options; WAV keeps the confirmed ones and disables the button.
  pane.OnTypePicked(VX_FILE_TYPE_MENU_ID, 8);
  // The 0.8 confirmed for FLAC is not carried over to a newly picked type that has options of its
  // own.
  EXPECT_EQ(pane.FormatOptions().dump(), R"({"quality":0.5})");
  pane.OpenFormatOptions();
  // The caption follows the picked type: the same quality value was called compression speed for
  // FLAC.
  EXPECT_EQ(pane.OptionsLayer()->findChild<QLabel*>("optionCaption")->text(), "Quality:");
  // A value other than the default 0.5 is set so that the next check can tell keeping the options
  // from resetting them.
  pane.SetFormatOptions({{"quality", 0.3}});
  pane.OnTypePicked(VX_FILE_TYPE_MENU_ID, 1);
  EXPECT_FALSE(pane.OptionsButton()->isEnabled());
  EXPECT_EQ(pane.FormatOptions().dump(), R"({"quality":0.3})");
  // The first argument names the menu that was used. With the pane's own menu id the number 6
  // would switch to FLAC; with a foreign id the filter must stay at WAV.
  pane.OnTypePicked("FragmentTrack", 6);
  EXPECT_EQ(pane.CurrentFilter(), std::vector<std::string>{"*.wav"}) << "another menu's pick changes nothing";
  QTest::mouseClick(pane.findChild<QPushButton*>("okButton"), Qt::LeftButton);
  // The kept options are handed over even though WAV offers none to edit, unlike the first save,
  // which passed an empty object.
  EXPECT_EQ(saves.back(),
            std::make_tuple(std::string("song"), std::vector<std::string>{"*.wav"}, std::string(R"({"quality":0.3})")));

  // A filter whose type has no options gives a question mark instead of a caption.
  EXPECT_EQ(VxFormatOptionCaption({"*.wav"}), "?");
  struct Case {
    const char* mName;
    std::vector<std::string> mFilter;
    const char* mSaved;
  };
  // A name that already ends in one of the type's extensions is left alone, so "song.midi" stays;
  // otherwise the first pattern supplies the extension, so "song" becomes "song.mid". The pattern
  // "*.*" names no extension and falls back to WAV. A foreign extension is not replaced but
  // extended, which turns "take.wav" into "take.wav.flac".
  for (const Case& c :
       {Case{"song", {"*.mid", "*.midi"}, "song.mid"}, Case{"song.midi", {"*.mid", "*.midi"}, "song.midi"},
        Case{"album", {"*.tuvora"}, "album.tuvora"}, Case{"album.tuvora", {"*.tuvora"}, "album.tuvora"},
        Case{"take", {"*.*"}, "take.wav"}, Case{"take.wav", {"*.*"}, "take.wav"},
        Case{"take.wav", {"*.flac"}, "take.wav.flac"}}) {
    SCOPED_TRACE(c.mName);
    EXPECT_EQ(VxNameWithExtension(c.mName, c.mFilter), c.mSaved);
  }
  // The filter is back at WAV and the Music folder holds no such file, so only the subfolder
  // remains, as folders are not filtered.
  EXPECT_EQ(ShownNames(pane), std::set<std::string>{"Sub"});
}

TEST(VxSaveFilePane, TheProjectSaveOffersOneTypeAndBadTypesAreRefused) {
  FileTree tree;
  // The starting filter has to be given even when there is just one type to choose from.
  VxSaveFilePane pane(tree.Music(), VxProjectFileTypes(), {"*.tuvora"}, {}, {}, tree.Places());
  EXPECT_EQ(pane.TypeButton()->text(), "Project files (*.tuvora)");
  EXPECT_EQ(pane.TypeMenu()->Entries(), std::vector<std::string>{"Project files (*.tuvora)"});
  // The order of the patterns matters, because the first one provides the extension added to a
  // bare name.
  EXPECT_EQ(VxMidiFileTypes()[0].mPatterns, (std::vector<std::string>{"*.mid", "*.midi"}));
  // Two different inputs are refused on construction: here the starting filter is empty although
  // the types are valid, and in the next case the filter is filled but a type has no patterns.
  EXPECT_THROW(VxSaveFilePane(tree.Music(), VxProjectFileTypes(), {}, {}, {}, tree.Places()), std::invalid_argument);
  EXPECT_THROW(VxSaveFilePane(tree.Music(), {{"No patterns", {}}}, {"*.x"}, {}, {}, tree.Places()),
               std::invalid_argument);
}
