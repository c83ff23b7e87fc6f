// The user's SoundFont files on the library page, on a fake widget host and a fake engine with a real
// SoundFont list: the rows and their status texts, adding (listed twice, missing, damaged), the file and
// preset panes, and removing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLibraryPage.h"
#include "VxLogCapture.h"
#include "VxScreenCore.h"

namespace {

namespace fs = std::filesystem;

// The fixture only links to this file, and creating a symlink succeeds even when its target is
// absent. On a machine without the SoundFont the set-up therefore still passes, and the first sign
// is an add that does not report success.
constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The core takes the fake host and ports by reference and the page takes the core, so a test
// drives the page through its public calls and reads the outcome from the fakes: popups, texts and
// rows from mHost, stored paths and folder from mFakes.mLibrary.
class Library : public ::testing::Test {
 protected:
  Library() {
    mCore = std::make_unique<VxScreenCore>(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp);
    mPage = std::make_unique<VxLibraryPage>(*mCore, mFakes.mLibrary, mFakes.mLibrary);
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process get the same name again, so the destructor has to remove the folder: a gm.sf2 left
    // behind would make create_symlink throw in the next set-up.
    mFolder = fs::temp_directory_path() / ("vxlibrarypage-" + std::to_string(::getpid()));
    fs::create_directories(mFolder);
    fs::create_symlink(kSoundfont, mFolder / "gm.sf2");
    // The extension fits but the content does not, which leads to the "damaged" answer instead of
    // the "missing" one. The temporary stream closes at the end of this statement, so the text is
    // on disk before a test reads it.
    std::ofstream(mFolder / "notes.sf2") << "this is a text file, not a SoundFont\n";
  }
  ~Library() override {
    // With an error code, remove_all reports file errors instead of throwing, and an exception
    // leaving a destructor would end the whole test run. It deletes the links themselves, not the
    // SoundFont they point to.
    std::error_code error;
    fs::remove_all(mFolder, error);
  }

  std::string Folder() const { return mFolder.string(); }
  // Takes the last id in the list as the top popup. The two texts in brackets stand in for a
  // missing or different popup, so a failed comparison prints what was there instead of reading a
  // null pointer.
  std::string Message() {
    const std::vector<VxPopupId> open = mHost.OpenPopups();
    if (open.empty()) return "(none)";
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.FindPopup(open.back())->mRequest.mContent);
    return box ? box->mMessage : "(not a message box)";
  }
  // Adds a file as the dialog does and closes the message box; the message.
  std::string Add(const std::string& aFolder, const std::string& aName) {
    // The message has to be read before the close, because Message() looks at open popups only.
    // One close is enough: the page takes the add dialog away itself, as the test of refused files
    // checks with the same steps.
    mPage->OpenAddSoundfontDialog();
    mPage->AddSoundfontFile(aFolder, aName);
    std::string message = Message();
    mCore->CloseTopPopup();
    return message;
  }
  // Hands out the fake host's own rows, not a copy; a caller that needs them as they were before a
  // redraw has to copy them.
  const std::vector<VxTextRecord>& Rows(std::string_view aList) { return mHost.mRecords[std::string(aList)]; }
  // The first pair with the key wins. A missing key gives a text such as "(no name)", which tells
  // it apart from a key whose text is empty.
  static std::string Field(const VxTextRecord& aRow, const std::string& aKey) {
    for (const auto& [key, text] : aRow) {
      if (key == aKey) return text;
    }
    return "(no " + aKey + ")";
  }

  // Members are destroyed in reverse order, so the page goes before the core it refers to, and the
  // core before the fakes and the host. Moving the two pointers above them would break that.
  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  std::unique_ptr<VxScreenCore> mCore;
  std::unique_ptr<VxLibraryPage> mPage;
  fs::path mFolder;
};

}  // namespace

TEST_F(Library, TheAddDialogOpensInTheRememberedOrHomeFolder) {
  mPage->OpenAddSoundfontDialog();
  const auto* popup = mHost.FindPopup(mHost.OpenPopups().back());
  EXPECT_EQ(popup->mRequest.mTitle, "Add Soundfont File");
  EXPECT_EQ(popup->mRequest.mSize, (VxPopupSize{false, 680, 660}));
  // The body is a widget, so Message() would answer "(not a message box)" while this dialog is on
  // top.
  EXPECT_TRUE(std::holds_alternative<VxWidgetContent>(popup->mRequest.mContent));
}

TEST_F(Library, AddingAFileListsItAndStoresItsPath) {
  EXPECT_EQ(Add(Folder(), "gm.sf2"), "The soundfont file was successfully added.");
  const std::string path = Folder() + "/gm.sf2";
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths, (std::vector<std::string>{path}));
  EXPECT_EQ(mFakes.mLibrary.mSoundfontFolder, Folder());
  EXPECT_TRUE(mLog.Contains("Filename is " + path));
  ASSERT_EQ(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).size(), 1u);
  const VxTextRecord& row = Rows(VX_WIDGET_SOUNDFONT_FILE_LIST)[0];
  EXPECT_EQ(Field(row, "filename"), "gm.sf2");
  // The bank name and the number of instruments come from the installed SoundFont, so they are
  // checked loosely instead of against fixed values.
  EXPECT_NE(Field(row, "name"), "");
  EXPECT_GT(std::stoi(Field(row, "instruments")), 100);

  // The same path again is refused; the same file by another spelling of its path is a new entry.
  EXPECT_EQ(Add(Folder(), "gm.sf2"), "This file is already on the list.");
  EXPECT_EQ(mFakes.mLibrary.SoundfontList().GetRecords().size(), 1u);
  // Paths are compared as text. The folder with its extra slash is joined with another one, giving
  // "//gm.sf2", which differs from the stored "/gm.sf2" although both open the same file.
  EXPECT_EQ(Add(Folder() + "/", "gm.sf2"), "The soundfont file was successfully added.");
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths, (std::vector<std::string>{path, Folder() + "//gm.sf2"}));
}

TEST_F(Library, ANameTypedAsAFullPathIsTakenAsItIs) {
  const std::string elsewhere = (mFolder / "elsewhere").string();
  fs::create_directories(elsewhere);
  const std::string path = Folder() + "/gm.sf2";
  EXPECT_EQ(Add(elsewhere, path), "The soundfont file was successfully added.");
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths, (std::vector<std::string>{path}));
  EXPECT_EQ(mFakes.mLibrary.mSoundfontFolder, elsewhere) << "the dialog's folder is remembered";
  // A relative name still joins the folder.
  EXPECT_EQ(Add(elsewhere, "../gm.sf2"), "The soundfont file was successfully added.");
  // The joined path is kept as written, with its "..", and so counts as a new entry although it
  // leads to the file already listed.
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths.back(), elsewhere + "/../gm.sf2");
}

TEST_F(Library, EveryRememberedFileSurvivesAnAddAndARemove) {
  // 300 remembered files (gone since), as the start-up fill lists them from the user settings.
  std::vector<std::string> remembered;
  remembered.reserve(300);
  for (int i = 0; i < 300; ++i) remembered.push_back(Folder() + "/gone-" + std::to_string(i) + ".sf2");
  // This fills the list behind the page's back, so the page has to be told to redraw before the
  // rows can be counted.
  mFakes.mLibrary.SoundfontList().LoadFiles(remembered);
  mPage->RedrawSoundfontList();
  ASSERT_EQ(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).size(), 300u);

  EXPECT_EQ(Add(Folder(), "gm.sf2"), "The soundfont file was successfully added.");
  std::vector<std::string> expected = remembered;
  expected.push_back(Folder() + "/gm.sf2");
  // An add stores the paths of the whole list, not just the new one: 300 missing files in their
  // old order, then gm.sf2 as number 301.
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths, expected);

  mPage->OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
  mPage->RemoveSelectedSoundfont();
  // Row 0 is gone-0.sf2, so the first expected path goes and 301 entries become 300.
  expected.erase(expected.begin());
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths, expected);
  EXPECT_EQ(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).size(), 300u);
}

TEST_F(Library, RefusedFilesLeaveTheListButTheFolderIsRemembered) {
  struct Case {
    std::string name;
    std::string message;
    int kind;
  };
  const Case cases[] = {
      {"notes.sf2", "The file is either damaged or is not a soundfont file!", VX_MESSAGE_FAILURE},
      {"gone.sf2", "The soundfont file is missing or cannot be accessed!", VX_MESSAGE_WARNING},
  };
  for (const Case& c : cases) {
    mPage->OpenAddSoundfontDialog();
    mPage->AddSoundfontFile(Folder(), c.name);
    EXPECT_EQ(Message(), c.message);
    mCore->CloseTopPopup();
    EXPECT_TRUE(mFakes.mLibrary.SoundfontList().GetRecords().empty()) << c.name;
    EXPECT_TRUE(mFakes.mLibrary.mSoundfontPaths.empty()) << c.name;
    // The folder is stored even though the file was refused, so the next dialog can start there.
    EXPECT_EQ(mFakes.mLibrary.mSoundfontFolder, Folder());
    EXPECT_TRUE(mHost.OpenPopups().empty());
  }
  EXPECT_TRUE(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).empty());
}

TEST_F(Library, FilesThatWentMissingOrBadAreListedWithTheirStatus) {
  // The same two files that an add refuses are kept when they come from the remembered paths;
  // their state then takes the place of the bank name in the row.
  mFakes.mLibrary.SoundfontList().LoadFiles({Folder() + "/gone.sf2", Folder() + "/notes.sf2"});
  mPage->RedrawSoundfontList();
  const auto& rows = Rows(VX_WIDGET_SOUNDFONT_FILE_LIST);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Field(rows[0], "name"), "!! File is missing !!");
  EXPECT_EQ(Field(rows[0], "instruments"), "0");
  EXPECT_EQ(Field(rows[1], "name"), "!! File is corrupted !!");

  // Picking one shows its path, "(not set)" and zero counts, and enables the remove button.
  mPage->OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_PATH), Folder() + "/gone.sf2");
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_BANK_NAME), "(not set)");
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_COMMENTS), "(not set)");
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_INSTRUMENT_COUNT), "0");
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_SAMPLE_COUNT), "0");
  EXPECT_TRUE(Rows(VX_WIDGET_SOUNDFONT_PRESET_LIST).empty());
  EXPECT_TRUE(mHost.mEnabled[std::string(VX_WIDGET_REMOVE_SOUNDFONT_BUTTON)]);

  // Removing it takes it off the list and the stored paths.
  mPage->RemoveSelectedSoundfont();
  EXPECT_EQ(mFakes.mLibrary.mSoundfontPaths, (std::vector<std::string>{Folder() + "/notes.sf2"}));
  EXPECT_EQ(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).size(), 1u);
}

TEST_F(Library, PickingAFileAndAPresetFillsThePanes) {
  Add(Folder(), "gm.sf2");
  mPage->OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
  EXPECT_EQ(mPage->SelectedSoundfont(), 0);
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_PATH), Folder() + "/gm.sf2");
  EXPECT_GT(std::stoi(mHost.Text(VX_WIDGET_SOUNDFONT_SAMPLE_COUNT)), 0);
  const auto& presets = Rows(VX_WIDGET_SOUNDFONT_PRESET_LIST);
  ASSERT_FALSE(presets.empty());
  EXPECT_EQ(Field(presets[0], "preset"), "000:000");
  // Picking a file fills the preset list but selects no preset, so the preset pane still reads
  // "(none)".
  for (std::string_view field : {VX_WIDGET_PRESET_BANK, VX_WIDGET_PRESET_NAME}) EXPECT_EQ(mHost.Text(field), "(none)");

  const VxJson first = mFakes.mLibrary.SoundfontList().RecordAt(0)->GetPreset(0);
  mPage->OnSoundfontPresetPick(0, "GeneratedMIDIFilePresets");
  // The pane shows bank and number plainly, while the row in the list pads both to three digits:
  // "0" and "0" here against "000:000" there.
  EXPECT_EQ(mHost.Text(VX_WIDGET_PRESET_BANK), "0");
  EXPECT_EQ(mHost.Text(VX_WIDGET_PRESET_NUMBER), "0");
  EXPECT_EQ(mHost.Text(VX_WIDGET_PRESET_NAME), first["name"].get<std::string>());
  EXPECT_NE(mHost.Text(VX_WIDGET_PRESET_INSTRUMENTS), "(none)");

  // A drum kit of bank 128 reads 128:000.
  bool drums = false;
  // The position of the drum kit depends on the SoundFont, so every row is searched.
  for (const VxTextRecord& row : presets) drums = drums || Field(row, "preset") == "128:000";
  EXPECT_TRUE(drums);

  // A preset outside the list changes nothing.
  mPage->OnSoundfontPresetPick(100000, "GeneratedMIDIFilePresets");
  EXPECT_EQ(mHost.Text(VX_WIDGET_PRESET_NAME), first["name"].get<std::string>());
}

TEST_F(Library, RemovingTheOnlyFileClearsEverything) {
  Add(Folder(), "gm.sf2");
  mPage->OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
  mPage->OnSoundfontPresetPick(0, "GeneratedMIDIFilePresets");
  mPage->RemoveSelectedSoundfont();
  EXPECT_TRUE(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).empty());
  EXPECT_TRUE(Rows(VX_WIDGET_SOUNDFONT_PRESET_LIST).empty());
  EXPECT_TRUE(mFakes.mLibrary.mSoundfontPaths.empty());
  // "(none)" means that nothing is selected, unlike "(not set)", which a selected file shows for a
  // text it lacks.
  for (std::string_view field :
       {VX_WIDGET_SOUNDFONT_PATH, VX_WIDGET_SOUNDFONT_BANK_NAME, VX_WIDGET_SOUNDFONT_INSTRUMENT_COUNT,
        VX_WIDGET_SOUNDFONT_SAMPLE_COUNT, VX_WIDGET_SOUNDFONT_DATE, VX_WIDGET_SOUNDFONT_COPYRIGHT,
        VX_WIDGET_SOUNDFONT_AUTHOR, VX_WIDGET_SOUNDFONT_COMMENTS, VX_WIDGET_PRESET_BANK, VX_WIDGET_PRESET_NUMBER,
        VX_WIDGET_PRESET_NAME, VX_WIDGET_PRESET_INSTRUMENTS}) {
    EXPECT_EQ(mHost.Text(field), "(none)") << field;
  }
  EXPECT_FALSE(mHost.mEnabled[std::string(VX_WIDGET_REMOVE_SOUNDFONT_BUTTON)]);
  EXPECT_TRUE(fs::exists(mFolder / "gm.sf2"));  // the file itself stays
}

TEST_F(Library, AddingKeepsTheSelectionAndPicksWithoutAFileChangeNothing) {
  // A preset pick before any file pick and a removal without a selection are reported and ignored.
  mPage->OnSoundfontPresetPick(0, "GeneratedMIDIFilePresets");
  mPage->RemoveSelectedSoundfont();
  EXPECT_TRUE(mLog.Contains("78903452"));
  EXPECT_TRUE(mLog.Contains("62830483"));

  Add(Folder(), "gm.sf2");
  mPage->OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
  // A copy, so that the later comparison is against the text from before the second add.
  const std::string shown = mHost.Text(VX_WIDGET_SOUNDFONT_PATH);
  // A second link to the same SoundFont: its path differs, so it is accepted. It goes to the end
  // of the list, which is why index 0 still means gm.sf2 after the add.
  fs::create_symlink(kSoundfont, mFolder / "second.sf2");
  Add(Folder(), "second.sf2");
  EXPECT_EQ(mPage->SelectedSoundfont(), 0);
  EXPECT_EQ(mHost.Text(VX_WIDGET_SOUNDFONT_PATH), shown);
  EXPECT_EQ(Field(Rows(VX_WIDGET_SOUNDFONT_FILE_LIST).back(), "filename"), "second.sf2");
}
