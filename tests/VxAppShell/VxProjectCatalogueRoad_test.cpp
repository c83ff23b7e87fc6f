// The project and catalogue pages end to end, offscreen: the program's window with its own layout over
// a real engine, the reference server on a free loopback port. The user logs in, pages through the
// catalogue, composes two songs from its rows, adds both to a project and saves it; an edit then makes
// the close ask, "No" ends the program without saving; a second start on the same data folder opens
// the project from the recent list with the same songs. Damaged and foreign files are refused and leave
// the open project as it was; a file of another format version opens (the version byte is passed on,
// not judged); a save into a folder that cannot be written keeps the old file.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QAction>
#include <QLabel>

#include "VxAcceptanceKit.h"
#include "VxCataloguePage.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxProjectPage.h"
#include "VxRecordSet.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "album_walker";
constexpr const char* kPassword = "quiet river 7";

std::string FileBytes(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& aPath, const std::string& aBytes) {
  std::ofstream(aPath, std::ios::binary | std::ios::trunc) << aBytes;
}

// The saved text of an album file as a fresh album reads it (empty when it does not load).
std::string SavedTextOfFile(const fs::path& aPath) {
  VxRecordSet album;
  if (album.LoadAlbumFile(aPath.string()) != 0) return {};
  return VxAlbumSavedText(album);
}

// One start of the program on a data folder, logged in as the walker.
class Program : public VxAcceptanceProgram {
 public:
  using VxAcceptanceProgram::VxAcceptanceProgram;
  void LogIn() { VxAcceptanceProgram::LogIn(kUser, kPassword); }
};

class ProjectCatalogueRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = new VxAcceptanceServer(VxEngineLibraryFolder());
    ASSERT_TRUE(sServer->AddMember(kUser, "walker@example.org", kPassword));
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }
  void SetUp() override {
    fs::create_directories(fs::path(mData.Path()) / "0.9.1");
    mProjects = fs::path(mData.Path()) / "projects";
    fs::create_directories(mProjects);
  }

  // Composes the song of a row of the shown album and adds it to the project.
  static void ComposeAndAdd(Program& aProgram, int aRow) {
    aProgram.ClickRow(VX_WIDGET_CATALOGUE_SONG_LIST, aRow);
    ASSERT_TRUE(aProgram.TickUntil([&] { return aProgram.IsIdle() && !aProgram.Core().IsPopupOpen(); }))
        << aProgram.BoxText().toStdString();
    ASSERT_NE(aProgram.mEngine->GetCurrentSong(), nullptr);
    aProgram.Press(VX_WIDGET_ADD_TO_PROJECT_BUTTON);
    EXPECT_FALSE(aProgram.Core().IsPopupOpen()) << aProgram.BoxText().toStdString();
  }

  static VxAcceptanceServer* sServer;
  VxEngineDataFolder mData;
  fs::path mProjects;
};

VxAcceptanceServer* ProjectCatalogueRoad::sServer = nullptr;

}  // namespace

TEST_F(ProjectCatalogueRoad, ComposeSaveDiscardAndReopenFromTheRecentList) {
  const fs::path file = mProjects / "road.tuvora";
  std::string saved;
  {
    Program first(mData.Path(), sServer->ClientConfig());
    first.Start();
    first.LogIn();
    if (HasFatalFailure()) return;

    // The catalogue: its tab asks for the seeds; the albums page forward and back.
    first.ShowPage(VX_WIDGET_CATALOGUE_PAGE);
    ASSERT_TRUE(first.TickUntil([&] { return first.IsIdle() && !first.Core().IsPopupOpen(); }));
    ASSERT_TRUE(first.mEngine->IsCatalogueReady());
    const std::string count = std::to_string(first.mEngine->GetCatalogueSize());
    EXPECT_EQ(first.Label(VX_WIDGET_ALBUM_COUNTER).toStdString(), "1 of " + count);
    first.Press(VX_WIDGET_NEXT_ALBUM_BUTTON);
    first.Press(VX_WIDGET_NEXT_ALBUM_BUTTON);
    EXPECT_EQ(first.Label(VX_WIDGET_ALBUM_COUNTER).toStdString(), "3 of " + count);
    first.Press(VX_WIDGET_PREVIOUS_ALBUM_BUTTON);
    EXPECT_EQ(first.Label(VX_WIDGET_ALBUM_COUNTER).toStdString(), "2 of " + count);
    const auto album = first.mEngine->CatalogueAlbum(1);
    ASSERT_TRUE(album);
    ASSERT_GE(album->mSongTitles.size(), 2u);
    EXPECT_EQ(first.Rows(VX_WIDGET_CATALOGUE_SONG_LIST), static_cast<int>(album->mSongTitles.size()));

    // Two songs of the album, composed from their rows, go into the project.
    ComposeAndAdd(first, 0);
    ComposeAndAdd(first, 1);
    if (HasFatalFailure()) return;
    first.ShowPage(VX_WIDGET_PROJECT_PAGE);
    ASSERT_EQ(first.Rows(VX_WIDGET_PROJECT_SONG_LIST), 2);
    EXPECT_TRUE(first.mEngine->IsProjectUnsaved());

    // Saved through the dialog into the projects folder.
    first.mEngine->GetUserStore()->SetProjectFolder(mProjects.string());
    first.Press(VX_WIDGET_SAVE_PROJECT_BUTTON);
    Type(first.Top(), "fileNameField", "road");
    Click(first.Top(), "okButton");
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(first.Core().IsPopupOpen()) << first.BoxText().toStdString();
    EXPECT_FALSE(first.mEngine->IsProjectUnsaved());
    saved = VxAlbumSavedText(*first.mEngine->GetCurrentAlbum());
    EXPECT_EQ(SavedTextOfFile(file), saved);

    // An edit (a song deleted) makes the close ask; "No" ends the program and writes nothing.
    first.ClickRow(VX_WIDGET_PROJECT_SONG_LIST, 0);
    first.Press(VX_WIDGET_DELETE_SONG_BUTTON);
    Click(first.Top(), "boxOkButton");
    ASSERT_EQ(first.Rows(VX_WIDGET_PROJECT_SONG_LIST), 1);
    EXPECT_FALSE(first.Close());
    ASSERT_EQ(first.BoxText(), "Project was not saved! Do you want to save?");
    Click(first.Top(), "boxCancelButton");  // "No"
    EXPECT_TRUE(first.Core().IsExitRequested());
    first.mApp->RunTick();
  }
  EXPECT_EQ(SavedTextOfFile(file), saved) << "the discarded edit did not reach the file";

  // A new start on the same data folder: the project opens from the recent list with the same songs.
  Program second(mData.Path(), sServer->ClientConfig());
  second.Start();
  second.LogIn();
  if (HasFatalFailure()) return;
  auto* recent = second.Widget<QLabel>(VX_WIDGET_RECENT_PROJECT_LABELS[0]);
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->text().contains("road.tuvora")) << recent->text().toStdString();
  second.Press(VX_WIDGET_RECENT_PROJECT_OPEN_BUTTONS[0]);
  EXPECT_FALSE(second.Core().IsPopupOpen()) << second.BoxText().toStdString();
  EXPECT_EQ(second.mEngine->GetCurrentAlbum()->GetPath(), file.string());
  EXPECT_EQ(VxAlbumSavedText(*second.mEngine->GetCurrentAlbum()), saved);
  EXPECT_EQ(second.Rows(VX_WIDGET_PROJECT_SONG_LIST), 2);

  // A change of the project's title makes the close ask; "Yes" saves, and then the close does not ask.
  second.Press(VX_WIDGET_PROJECT_SETTINGS_BUTTON);
  Type(second.Top(), "titleField", "Night Road");
  Click(second.Top(), "okButton");
  EXPECT_FALSE(second.Close());
  ASSERT_EQ(second.BoxText(), "Project was not saved! Do you want to save?");
  Click(second.Top(), "boxOkButton");  // "Yes"
  EXPECT_FALSE(second.Core().IsExitRequested());
  EXPECT_FALSE(second.Core().IsPopupOpen()) << second.BoxText().toStdString();
  VxRecordSet reread;
  ASSERT_EQ(reread.LoadAlbumFile(file.string()), 0);
  EXPECT_EQ(reread.GetTitle(), "Night Road");
  EXPECT_TRUE(second.Close()) << "nothing changed since the save";
}

TEST_F(ProjectCatalogueRoad, BadFilesAndAFolderThatCannotBeWrittenLeaveEverythingAsItWas) {
  Program program(mData.Path(), sServer->ClientConfig());
  program.Start();
  program.LogIn();
  if (HasFatalFailure()) return;
  program.ShowPage(VX_WIDGET_CATALOGUE_PAGE);
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle() && !program.Core().IsPopupOpen(); }));
  ComposeAndAdd(program, 0);
  if (HasFatalFailure()) return;
  program.ShowPage(VX_WIDGET_PROJECT_PAGE);
  const fs::path good = mProjects / "good.tuvora";
  ASSERT_EQ(program.mEngine->SaveProject(good.string()), 0);
  const std::string open = VxAlbumSavedText(*program.mEngine->GetCurrentAlbum());
  const std::vector<std::string> recent = program.mEngine->GetUserStore()->GetRecentProjects();

  // Files that are not albums this program can read.
  const std::string bytes = FileBytes(good);
  std::string damaged = bytes.substr(0, bytes.size() / 2);
  struct BadFile {
    const char* mName;
    std::string mBytes;
  };
  const BadFile bad[] = {{"damaged.tuvora", damaged}, {"letter.tuvora", "Dear diary,\n"}};
  for (const BadFile& file : bad) {
    SCOPED_TRACE(file.mName);
    WriteBytes(mProjects / file.mName, file.mBytes);
    program.mEngine->GetUserStore()->SetProjectFolder(mProjects.string());
    program.Press(VX_WIDGET_OPEN_PROJECT_BUTTON);
    Type(program.Top(), "fileNameField", file.mName);
    Click(program.Top(), "okButton");
    EXPECT_EQ(program.BoxText().toStdString(), "Operation failed. Error " + std::to_string(VX_ALBUM_DATA_DEFECT) + ".");
    Click(program.Top(), "boxOkButton");
    EXPECT_FALSE(program.Core().IsPopupOpen());
    EXPECT_EQ(VxAlbumSavedText(*program.mEngine->GetCurrentAlbum()), open);
    EXPECT_EQ(program.mEngine->GetCurrentAlbum()->GetPath(), good.string());
    EXPECT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 1);
    EXPECT_EQ(program.mEngine->GetUserStore()->GetRecentProjects(), recent);
  }

  // "Save As" onto a file in a folder that cannot be written: the failure box, the old file whole.
  const fs::path locked = mProjects / "locked";
  fs::create_directories(locked);
  WriteBytes(locked / "road.tuvora", "old album");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  program.mEngine->GetUserStore()->SetProjectFolder(locked.string());
  program.Press(VX_WIDGET_SAVE_PROJECT_AS_BUTTON);
  Type(program.Top(), "fileNameField", "road");
  Click(program.Top(), "okButton");
  ASSERT_EQ(program.BoxText(), "File already exists! Overwrite?");
  // The administrator writes into any folder: the save runs with an ordinary user's file rights.
  const bool administrator = ::geteuid() == 0;
  if (administrator) ::setfsuid(65534);
  Click(program.Top(), "boxOkButton");
  if (administrator) ::setfsuid(0);
  EXPECT_EQ(program.BoxText().toStdString(), "Operation failed. Error " + std::to_string(VX_ALBUM_WRITE_FAILED) + ".");
  Click(program.Top(), "boxOkButton");
  EXPECT_EQ(FileBytes(locked / "road.tuvora"), "old album");
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1) << "no temporary file left";
  EXPECT_EQ(program.mEngine->GetCurrentAlbum()->GetPath(), good.string());
  fs::permissions(locked, fs::perms::owner_all);

  // The same album under another version byte opens with the same songs.
  std::string newer = bytes;
  newer[VX_ALBUM_MAGIC.size()] = static_cast<char>(VX_SONG_FORMAT_VERSION + 1);
  WriteBytes(mProjects / "newer.tuvora", newer);
  program.mEngine->GetUserStore()->SetProjectFolder(mProjects.string());
  program.Press(VX_WIDGET_OPEN_PROJECT_BUTTON);
  Type(program.Top(), "fileNameField", "newer.tuvora");
  Click(program.Top(), "okButton");
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle() && !program.Core().IsPopupOpen(); }))
      << program.BoxText().toStdString();
  EXPECT_EQ(program.mEngine->GetCurrentAlbum()->GetPath(), (mProjects / "newer.tuvora").string());
  EXPECT_EQ(VxAlbumSavedText(*program.mEngine->GetCurrentAlbum()), open);
  EXPECT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 1);
}

TEST_F(ProjectCatalogueRoad, AnEditedCatalogueSongJoinsTheListAndNewProjectAsksBeforeDroppingIt) {
  Program program(mData.Path(), sServer->ClientConfig());
  program.Start();
  program.LogIn();
  if (HasFatalFailure()) return;
  program.ShowPage(VX_WIDGET_CATALOGUE_PAGE);
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle() && !program.Core().IsPopupOpen(); }));
  program.ClickRow(VX_WIDGET_CATALOGUE_SONG_LIST, 0);
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle() && !program.Core().IsPopupOpen(); }))
      << program.BoxText().toStdString();
  ASSERT_NE(program.mEngine->GetCurrentSong(), nullptr);
  program.ShowPage(VX_WIDGET_PROJECT_PAGE);
  ASSERT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 0);

  // An edit of the catalogue song adds it to the project: the project's list shows it at once.
  auto* unmuteAll = program.Widget<QAction>("unmuteAllTracksItem");
  ASSERT_NE(unmuteAll, nullptr);
  unmuteAll->trigger();
  EXPECT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 1);
  EXPECT_TRUE(program.mEngine->IsProjectUnsaved());

  // "New" over the unsaved project asks first; "No" keeps the project and its song.
  program.Press(VX_WIDGET_NEW_PROJECT_BUTTON);
  ASSERT_EQ(program.BoxText(), "The current project has not been saved! Proceed?");
  Click(program.Top(), "boxCancelButton");  // "No"
  EXPECT_FALSE(program.Core().IsPopupOpen());
  EXPECT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 1);
  EXPECT_TRUE(program.mEngine->IsProjectUnsaved());

  // "Yes" goes on to the new project's settings; their OK starts the empty project.
  program.Press(VX_WIDGET_NEW_PROJECT_BUTTON);
  Click(program.Top(), "boxOkButton");  // "Yes"
  ASSERT_TRUE(program.Core().IsPopupOpen());
  Click(program.Top(), "okButton");
  EXPECT_FALSE(program.Core().IsPopupOpen()) << program.BoxText().toStdString();
  EXPECT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 0);
  EXPECT_FALSE(program.mEngine->IsProjectUnsaved());
}
