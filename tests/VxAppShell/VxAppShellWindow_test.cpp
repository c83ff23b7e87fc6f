// The application shell with the program's own merged layout on the offscreen platform and a fake
// engine: every widget name the pages use is in the layout; a start runs through the phases by ticks
// to the main window; tabs, the help panel toggle and its kept flag, the status line, closing with and
// without unsaved changes, the layout loader's stand-ins and its refusals.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "VxAccessibleNames.h"
#include "VxAccountPage.h"
#include "VxAppShell.h"
#include "VxCommunityHub.h"
#include "VxCurrentSongDisplay.h"
#include "VxCommunitySongPage.h"
#include "VxCommunityBrowse.h"
#include "VxFakeScreenPorts.h"
#include "VxHomePage.h"
#include "VxLayoutLoader.h"
#include "VxLibraryPage.h"
#include "VxLogCapture.h"
#include "../VxPersistable/VxLoadCost.h"
#include "VxPackedLayout.h"
#include "VxScreenSetup.h"
#include "VxScreenStack.h"
#include "VxSf2File.h"
#include "VxTabNavigation.h"
#include "VxTransportPage.h"
#include "VxTune.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Reads the merged layout from the build tree's bin folder, so that folder must hold the built
// layout before these tests run. The file is read anew on each call. A failed read is reported
// with EXPECT because a function that returns a value cannot use ASSERT; the test then goes on
// with whatever text came back, and the reader's own message stands in the output.
std::string ProgramLayout() {
  const VxLayoutText layout = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui");
  EXPECT_EQ(layout.mCode, 0) << layout.mProblem;
  return layout.mText;
}

// Every name of VxScreenWidgets.h that the layout must hold.
const std::vector<std::string_view> kWidgetNames = {VX_WIDGET_HEADER_BAR,
                                                    VX_WIDGET_PROFILE_BUTTON,
                                                    VX_WIDGET_SETTINGS_BUTTON,
                                                    VX_WIDGET_ABOUT_BUTTON,
                                                    VX_WIDGET_HELP_PANEL,
                                                    VX_WIDGET_HELP_PANEL_TOGGLE,
                                                    VX_WIDGET_HELP_PANE,
                                                    VX_WIDGET_STATUS_LINE,
                                                    VX_WIDGET_MAIN_PAGES,
                                                    VX_WIDGET_HOME_PAGE,
                                                    VX_WIDGET_COMMUNITY_PAGE,
                                                    VX_WIDGET_CATALOGUE_PAGE,
                                                    VX_WIDGET_PROJECT_PAGE,
                                                    VX_WIDGET_STRUCTURE_PAGE,
                                                    VX_WIDGET_PHRASE_PAGE,
                                                    VX_WIDGET_LIBRARY_PAGE,
                                                    VX_WIDGET_COMMUNITY_LISTS,
                                                    VX_WIDGET_ACTIVITY_TAB,
                                                    VX_WIDGET_DISCOVERIES_TAB,
                                                    VX_WIDGET_REMIXES_TAB,
                                                    VX_WIDGET_CHARTS_TAB,
                                                    VX_WIDGET_ARTISTS_TAB,
                                                    VX_WIDGET_LIBRARY_LISTS,
                                                    VX_WIDGET_SYSTEM_LIBRARY_TAB,
                                                    VX_WIDGET_SOUNDFONTS_TAB,
                                                    VX_WIDGET_CURRENT_SONG_LABEL,
                                                    VX_WIDGET_PLAY_BUTTON,
                                                    VX_WIDGET_PAUSE_BUTTON,
                                                    VX_WIDGET_STOP_BUTTON,
                                                    VX_WIDGET_SONG_POSITION_SLIDER,
                                                    VX_WIDGET_SONG_POSITION_LABEL,
                                                    VX_WIDGET_SONG_LENGTH_LABEL,
                                                    VX_WIDGET_EXPORT_MIDI_BUTTON,
                                                    VX_WIDGET_EXPORT_AUDIO_BUTTON,
                                                    VX_WIDGET_SHARE_SONG_BUTTON,
                                                    VX_WIDGET_SPLASH_VERSION,
                                                    VX_WIDGET_ACCOUNT_USER_NAME,
                                                    VX_WIDGET_ACCOUNT_DISPLAY_NAME,
                                                    VX_WIDGET_ACCOUNT_BIO,
                                                    VX_WIDGET_ACCOUNT_AVATAR,
                                                    VX_WIDGET_NEWS_DATES[0],
                                                    VX_WIDGET_NEWS_TITLES[0],
                                                    VX_WIDGET_NEWS_CONTENTS[0],
                                                    VX_WIDGET_NEWS_LINK_BUTTONS[0],
                                                    VX_WIDGET_NEWS_PICTURES[0],
                                                    VX_WIDGET_NEWS_DATES[1],
                                                    VX_WIDGET_NEWS_TITLES[1],
                                                    VX_WIDGET_NEWS_CONTENTS[1],
                                                    VX_WIDGET_NEWS_LINK_BUTTONS[1],
                                                    VX_WIDGET_NEWS_PICTURES[1],
                                                    VX_WIDGET_NEWS_DATES[2],
                                                    VX_WIDGET_NEWS_TITLES[2],
                                                    VX_WIDGET_NEWS_CONTENTS[2],
                                                    VX_WIDGET_NEWS_LINK_BUTTONS[2],
                                                    VX_WIDGET_NEWS_PICTURES[2],
                                                    VX_WIDGET_NEWS_POSITION,
                                                    VX_WIDGET_OLDER_NEWS_BUTTON,
                                                    VX_WIDGET_NEWER_NEWS_BUTTON,
                                                    VX_WIDGET_RECENT_PROJECT_LABELS[0],
                                                    VX_WIDGET_RECENT_PROJECT_LABELS[4],
                                                    VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[0],
                                                    VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[4],
                                                    VX_WIDGET_ALBUM_ARTIST_TITLE,
                                                    VX_WIDGET_ALBUM_GENRE,
                                                    VX_WIDGET_ALBUM_COVER,
                                                    VX_WIDGET_ALBUM_COUNTER,
                                                    VX_WIDGET_CATALOGUE_SONG_LIST,
                                                    VX_WIDGET_PREVIOUS_ALBUM_BUTTON,
                                                    VX_WIDGET_NEXT_ALBUM_BUTTON,
                                                    VX_WIDGET_ADD_TO_PROJECT_BUTTON,
                                                    VX_WIDGET_RANDOM_PACK_BUTTON,
                                                    VX_WIDGET_ARTIST_PACK_BUTTON,
                                                    VX_WIDGET_GENRE_PACK_BUTTON,
                                                    VX_WIDGET_PROJECT_TITLE,
                                                    VX_WIDGET_PROJECT_PATH,
                                                    VX_WIDGET_PROJECT_SONG_LIST,
                                                    VX_WIDGET_NEW_PROJECT_BUTTON,
                                                    VX_WIDGET_OPEN_PROJECT_BUTTON,
                                                    VX_WIDGET_SAVE_PROJECT_BUTTON,
                                                    VX_WIDGET_SAVE_PROJECT_AS_BUTTON,
                                                    VX_WIDGET_PROJECT_SETTINGS_BUTTON,
                                                    VX_WIDGET_EDIT_SELECTED_SONG_BUTTON,
                                                    VX_WIDGET_SONG_PROPERTIES_BUTTON,
                                                    VX_WIDGET_DELETE_SONG_BUTTON,
                                                    VX_WIDGET_ARRANGEMENT_GRID,
                                                    VX_WIDGET_ARRANGEMENT_SCROLL,
                                                    VX_WIDGET_TRACK_HEADERS,
                                                    VX_WIDGET_TRACK_HEADERS_SCROLL,
                                                    VX_WIDGET_MOVE_LEFT_BUTTON,
                                                    VX_WIDGET_MOVE_RIGHT_BUTTON,
                                                    VX_WIDGET_INSERT_PART_BUTTON,
                                                    VX_WIDGET_REMOVE_BUTTON,
                                                    VX_WIDGET_EDIT_BUTTON,
                                                    VX_WIDGET_DUPLICATE_BUTTON,
                                                    VX_WIDGET_PIANO_ROLL,
                                                    VX_WIDGET_PIANO_ROLL_SCROLL,
                                                    VX_WIDGET_TRACK_MENU_BUTTON,
                                                    VX_WIDGET_PHRASE_MENU_BUTTON,
                                                    VX_WIDGET_VERSION_MENU_BUTTON,
                                                    VX_WIDGET_VARIATION_CAPTION,
                                                    VX_WIDGET_REPLACE_BOTH_BUTTON,
                                                    VX_WIDGET_REPLACE_FIRST_BUTTON,
                                                    VX_WIDGET_REPLACE_SECOND_BUTTON,
                                                    VX_WIDGET_RESET_TO_ORIGINAL_BUTTON,
                                                    VX_WIDGET_NEW_VARIATION_BUTTON,
                                                    VX_WIDGET_EDIT_VARIATION_BUTTON,
                                                    VX_WIDGET_OCTAVE_UP_BUTTON,
                                                    VX_WIDGET_OCTAVE_DOWN_BUTTON,
                                                    VX_WIDGET_PREVIEW_PHRASE_BUTTON,
                                                    VX_WIDGET_RECORD_BUTTON,
                                                    VX_WIDGET_IMPORT_MIDI_BUTTON,
                                                    VX_WIDGET_TRACK_MENU,
                                                    VX_WIDGET_PHRASE_MENU,
                                                    VX_WIDGET_VERSION_MENU,
                                                    VX_WIDGET_OPERATION_MENU,
                                                    VX_WIDGET_INSTRUMENT_PACK_LIST,
                                                    VX_WIDGET_PHRASE_PACK_LIST,
                                                    VX_WIDGET_SOUNDFONT_FILE_LIST,
                                                    VX_WIDGET_ADD_SOUNDFONT_BUTTON,
                                                    VX_WIDGET_REMOVE_SOUNDFONT_BUTTON,
                                                    VX_WIDGET_SOUNDFONT_PATH,
                                                    VX_WIDGET_SOUNDFONT_BANK_NAME,
                                                    VX_WIDGET_SOUNDFONT_INSTRUMENT_COUNT,
                                                    VX_WIDGET_SOUNDFONT_SAMPLE_COUNT,
                                                    VX_WIDGET_SOUNDFONT_DATE,
                                                    VX_WIDGET_SOUNDFONT_COPYRIGHT,
                                                    VX_WIDGET_SOUNDFONT_AUTHOR,
                                                    VX_WIDGET_SOUNDFONT_COMMENTS,
                                                    VX_WIDGET_SOUNDFONT_PRESET_LIST,
                                                    VX_WIDGET_PRESET_BANK,
                                                    VX_WIDGET_PRESET_NUMBER,
                                                    VX_WIDGET_PRESET_NAME,
                                                    VX_WIDGET_PRESET_INSTRUMENTS,
                                                    VX_WIDGET_ACTIVITY_LIST,
                                                    VX_WIDGET_NOTIFICATIONS_LIST,
                                                    VX_WIDGET_REFRESH_ACTIVITY_BUTTON,
                                                    VX_WIDGET_CLEAR_NOTIFICATIONS_BUTTON,
                                                    VX_WIDGET_DISCOVERIES_TITLE,
                                                    VX_WIDGET_DISCOVERIES_LIST,
                                                    VX_WIDGET_SUGGESTED_DISCOVERIES_BUTTON,
                                                    VX_WIDGET_LATEST_DISCOVERIES_BUTTON,
                                                    VX_WIDGET_MOST_LIKED_DISCOVERIES_BUTTON,
                                                    VX_WIDGET_OWN_DISCOVERIES_BUTTON,
                                                    VX_WIDGET_DISCOVERIES_GENRE_BUTTON,
                                                    VX_WIDGET_DISCOVERIES_GENRE_LABEL,
                                                    VX_WIDGET_REMIXES_TITLE,
                                                    VX_WIDGET_REMIXES_LIST,
                                                    VX_WIDGET_SUGGESTED_REMIXES_BUTTON,
                                                    VX_WIDGET_LATEST_REMIXES_BUTTON,
                                                    VX_WIDGET_MOST_LIKED_REMIXES_BUTTON,
                                                    VX_WIDGET_OWN_REMIXES_BUTTON,
                                                    VX_WIDGET_REMIXES_GENRE_BUTTON,
                                                    VX_WIDGET_REMIXES_GENRE_LABEL,
                                                    VX_WIDGET_CHARTS_TITLE,
                                                    VX_WIDGET_CHARTS_LIST,
                                                    VX_WIDGET_DISCOVERY_CHART_BUTTON,
                                                    VX_WIDGET_REMIX_CHART_BUTTON,
                                                    VX_WIDGET_GLOBAL_CHART_BUTTON,
                                                    VX_WIDGET_OWN_CHART_BUTTON,
                                                    VX_WIDGET_CHARTS_GENRE_BUTTON,
                                                    VX_WIDGET_DISCOVERY_ARTIST,
                                                    VX_WIDGET_DISCOVERY_TITLE,
                                                    VX_WIDGET_DISCOVERY_UPLOADER,
                                                    VX_WIDGET_DISCOVERY_UPLOAD_DATE,
                                                    VX_WIDGET_DISCOVERY_PLAYS,
                                                    VX_WIDGET_DISCOVERY_LIKES,
                                                    VX_WIDGET_DISCOVERY_DESCRIPTION,
                                                    VX_WIDGET_DISCOVERY_COVER,
                                                    VX_WIDGET_DISCOVERY_UPLOADER_AVATAR,
                                                    VX_WIDGET_DISCOVERY_COMMENTS_LABEL,
                                                    VX_WIDGET_DISCOVERY_COMMENT_LIST,
                                                    VX_WIDGET_DISCOVERY_REMIXES_LABEL,
                                                    VX_WIDGET_DISCOVERY_REMIX_LIST,
                                                    VX_WIDGET_DISCOVERY_LIKE_BUTTON,
                                                    VX_WIDGET_DISCOVERY_ADD_COMMENT_BUTTON,
                                                    VX_WIDGET_DISCOVERY_FIRST_ACTION,
                                                    VX_WIDGET_DISCOVERY_SECOND_ACTION,
                                                    VX_WIDGET_REMIX_ARTIST,
                                                    VX_WIDGET_REMIX_TITLE,
                                                    VX_WIDGET_REMIX_UPLOADER,
                                                    VX_WIDGET_REMIX_UPLOAD_DATE,
                                                    VX_WIDGET_REMIX_PLAYS,
                                                    VX_WIDGET_REMIX_LIKES,
                                                    VX_WIDGET_REMIX_DESCRIPTION,
                                                    VX_WIDGET_REMIX_COVER,
                                                    VX_WIDGET_REMIX_UPLOADER_AVATAR,
                                                    VX_WIDGET_REMIX_ORIGIN_HEADING,
                                                    VX_WIDGET_REMIX_ORIGIN_COVER,
                                                    VX_WIDGET_REMIX_ORIGIN_ARTIST,
                                                    VX_WIDGET_REMIX_ORIGIN_TITLE,
                                                    VX_WIDGET_REMIX_COMMENTS_LABEL,
                                                    VX_WIDGET_REMIX_COMMENT_LIST,
                                                    VX_WIDGET_REMIX_REMIXES_LABEL,
                                                    VX_WIDGET_REMIX_REMIX_LIST,
                                                    VX_WIDGET_REMIX_LIKE_BUTTON,
                                                    VX_WIDGET_REMIX_ADD_COMMENT_BUTTON,
                                                    VX_WIDGET_REMIX_FIRST_ACTION,
                                                    VX_WIDGET_REMIX_SECOND_ACTION,
                                                    VX_WIDGET_REMIX_THIRD_ACTION,
                                                    VX_WIDGET_CHART_ARTIST,
                                                    VX_WIDGET_CHART_TITLE,
                                                    VX_WIDGET_CHART_UPLOADER,
                                                    VX_WIDGET_CHART_UPLOAD_DATE,
                                                    VX_WIDGET_CHART_PLAYS,
                                                    VX_WIDGET_CHART_LIKES,
                                                    VX_WIDGET_CHART_DESCRIPTION,
                                                    VX_WIDGET_CHART_COVER,
                                                    VX_WIDGET_CHART_UPLOADER_AVATAR,
                                                    VX_WIDGET_CHART_ORIGIN_HEADING,
                                                    VX_WIDGET_CHART_ORIGIN_COVER,
                                                    VX_WIDGET_CHART_ORIGIN_ARTIST,
                                                    VX_WIDGET_CHART_ORIGIN_TITLE,
                                                    VX_WIDGET_CHART_COMMENTS_LABEL,
                                                    VX_WIDGET_CHART_COMMENT_LIST,
                                                    VX_WIDGET_CHART_REMIXES_LABEL,
                                                    VX_WIDGET_CHART_REMIX_LIST,
                                                    VX_WIDGET_CHART_LIKE_BUTTON,
                                                    VX_WIDGET_CHART_ADD_COMMENT_BUTTON,
                                                    VX_WIDGET_CHART_FIRST_ACTION,
                                                    VX_WIDGET_CHART_SECOND_ACTION,
                                                    VX_WIDGET_CHART_ORIGIN_BUTTON,
                                                    VX_WIDGET_ARTISTS_TITLE,
                                                    VX_WIDGET_ARTISTS_LIST,
                                                    VX_WIDGET_SUGGESTED_ARTISTS_BUTTON,
                                                    VX_WIDGET_NEWEST_ARTISTS_BUTTON,
                                                    VX_WIDGET_TOP_ARTISTS_BUTTON,
                                                    VX_WIDGET_POPULAR_ARTISTS_BUTTON,
                                                    VX_WIDGET_OWN_ARTIST_BUTTON,
                                                    VX_WIDGET_ARTIST_AVATAR,
                                                    VX_WIDGET_ARTIST_NAME,
                                                    VX_WIDGET_ARTIST_BIO,
                                                    VX_WIDGET_ARTIST_JOINED,
                                                    VX_WIDGET_ARTIST_SCORE,
                                                    VX_WIDGET_ARTIST_FOLLOWERS,
                                                    VX_WIDGET_FOLLOW_ARTIST_BUTTON,
                                                    VX_WIDGET_ARTIST_MESSAGE_BUTTON,
                                                    VX_WIDGET_ARTIST_DISCOVERIES_LABEL,
                                                    VX_WIDGET_ARTIST_DISCOVERIES_LIST,
                                                    VX_WIDGET_ARTIST_REMIXES_LABEL,
                                                    VX_WIDGET_ARTIST_REMIXES_LIST};

// GoogleTest makes a new object of this fixture for each test, so no fake, folder or shell is
// shared between two tests. The tests set results on mFakes, drive the shell through Build, Start
// and RunTick, and then read from the fakes what the shell did.
class AppShellWindow : public ::testing::Test {
 protected:
  // Anything an earlier run left under the same name is removed first, since a settings file found
  // there would turn a first run into a later one. The program folder is a sub-folder of the data
  // folder.
  AppShellWindow() : mFakes(std::make_shared<VxFakeScreenPorts>()), mFolder(fs::temp_directory_path() / Name()) {
    fs::remove_all(mFolder);
    fs::create_directories(mFolder / "0.9.1");
    VxAppShellOptions options;
    options.mProgramFolder = (mFolder / "0.9.1").string();
    // The ports are made from the shared fakes, so a test can still change a result, or read a
    // record, after the shell was built.
    options.mPorts.emplace(VxFakeScreenPorts::Ports(mFakes));
    // The check reads mCheck at the moment it is called, not when the shell is built, so a test
    // may change the answer before it starts the program. Capturing this holds because the
    // destructor ends the shell while the fixture still exists.
    options.mLibraryCheck = [this](const std::string&) { return mCheck; };
    options.mLayoutText = ProgramLayout();
    mApp = std::make_unique<VxAppShell>(options);
    // The data folder is set before any test builds the window, because the settings file in it
    // decides whether the run counts as the first one.
    mApp->SetDataFolder(mFolder.string());
  }
  // The shell goes first and its folder second, so that the shell never outlives the folder it was
  // given.
  ~AppShellWindow() override {
    mApp.reset();
    fs::remove_all(mFolder);
  }
  // The process id keeps apart test programs that run at the same time, and the test's name keeps
  // apart the tests within one of them. The function is static because the constructor calls it
  // while the members are still being set up.
  static std::string Name() {
    return "vx-window-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // Builds and shows the window; Start is left to the test.
  void Build() {
    // ASSERT needs a void function and returns from that function alone, so the failure text of
    // the shell is printed here, where the reason is known.
    ASSERT_TRUE(mApp->BuildWindow()) << mApp->BuildFailure();
    // The size is set before the window is shown, so the first layout already runs at 1280 x 800.
    // Tests that compare sizes later start from this one.
    mApp->Screens()->resize(1280, 800);
    mApp->Screens()->show();
    // Showing a window only queues part of the work; running the events here lets the layouts
    // place the widgets before a test measures or clicks them.
    QApplication::processEvents();
  }
  // Dereferences the shell's main screen, which stands only after a successful Build; the tests
  // therefore build first.
  VxMainScreen& Screen() { return *mApp->MainScreen(); }
  // Looks through all descendants of the screen stack by object name. The result is null when no
  // widget has that name and also when the one that has it is not a W, so asking for a button
  // checks its class too. The length is handed over with the characters, so the name needs no
  // terminating zero.
  template <typename W = QWidget>
  W* Find(std::string_view aName) {
    return mApp->Screens()->findChild<W*>(QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())));
  }
  // Ticks (and lets events and single-shot timers run) until the predicate holds or 10 s passed.
  bool TickUntil(const std::function<bool()>& aDone) {
    // The steady clock does not jump when the system time is changed, so the limit stays ten
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!aDone() && std::chrono::steady_clock::now() < deadline) {
      // Each round ticks once and then runs the event loop for 5 ms, so queued events and timers
      // get their turn between ticks. Ten seconds leave room for at most some 2,000 rounds.
      mApp->RunTick();
      QTest::qWait(5);
    }
    // The condition is asked once more after the loop, so one that came true in the last round
    // still counts. After a timeout this returns false, which the callers turn into a test
    // failure.
    return aDone();
  }
  // Builds, starts and ticks until the start-up reports that it is running, then clears the
  // popups. Results that the start itself reads, such as the help panel's flag or the recent
  // projects, must be set on the fakes before this call.
  void StartToTheMainWindow() {
    Build();
    mApp->Start();
    ASSERT_TRUE(TickUntil([this] { return Screen().Startup().Phase() == VX_STARTUP_RUNNING; }));
    // The start ends in the account creation (no user name is stored); these tests use the window
    // beneath it.
    while (Screen().Core().IsPopupOpen()) Screen().Core().CloseTopPopup();
    // Runs what the closing of the popups queued, so the test begins with the window in its
    // resting state.
    QApplication::processEvents();
  }

  std::shared_ptr<VxFakeScreenPorts> mFakes;
  fs::path mFolder;
  // The answer the library check gives: code 0 with an empty second part, which lets the start run
  // through.
  VxLibraryCheck mCheck{0, {}};
  // Declared last, so even without the reset in the destructor it would be destroyed before the
  // fakes and the check that it uses.
  std::unique_ptr<VxAppShell> mApp;
};

// The window is built but not started: the widgets come from the layout alone. The names are
// checked with EXPECT, so one run lists every missing name and not just the first.
TEST_F(AppShellWindow, TheLayoutHoldsEveryWidgetThePagesUse) {
  Build();
  for (std::string_view name : kWidgetNames) EXPECT_TRUE(Find(name)) << name;
  EXPECT_TRUE(mApp->Screens()->Screen("Splash"));
  // Compares addresses: the screen the stack knows by this name must be the very object the shell
  // hands out, not a second one.
  EXPECT_EQ(mApp->Screens()->Screen("MainWindow"), &Screen());
  EXPECT_EQ(mApp->Screens()->windowTitle(), "Tuvora Music");
  // The structure page's context menus with their sub-menus and the two items the page sets.
  auto* placed = Find<QMenu>(VX_WIDGET_PLACED_PHRASE_MENU);
  // An ASSERT, because the pointer is used in the next loop; the checks that need no pointer
  // afterwards are left to EXPECT.
  ASSERT_TRUE(placed);
  QStringList submenus;
  for (QAction* action : placed->actions()) {
    // Only an entry that opens a sub-menu has a menu of its own, so plain items and separators are
    // passed over.
    if (action->menu()) submenus << action->menu()->objectName();
  }
  // The comparison includes the order: appending stands before replacing, and a third sub-menu
  // would fail it as well.
  EXPECT_EQ(submenus, (QStringList{"appendPhraseMenu", "replacePhraseMenu"}));
  auto* mute = Screen().findChild<QAction*>(QString::fromUtf8(VX_WIDGET_MUTE_TRACK_ITEM.data()));
  ASSERT_TRUE(mute);
  // The item was looked up anywhere under the main screen; this ties it to the menu of the track
  // headers, where the user meets it.
  EXPECT_TRUE(Find<QMenu>(VX_WIDGET_TRACK_HEADER_MENU)->actions().contains(mute));
  EXPECT_TRUE(Screen().findChild<QAction*>(QString::fromUtf8(VX_WIDGET_UNMUTE_ALL_ITEM.data())));
  // The canvases sit in their scroll areas.
  EXPECT_EQ(Find<QScrollArea>(VX_WIDGET_ARRANGEMENT_SCROLL)->widget(), Find(VX_WIDGET_ARRANGEMENT_GRID));
  // Asking the scroll area for its widget says more than that both names exist: the canvas must be
  // the content that this area scrolls.
  EXPECT_EQ(Find<QScrollArea>(VX_WIDGET_PIANO_ROLL_SCROLL)->widget(), Find(VX_WIDGET_PIANO_ROLL));
}

// Works in two parts. The first looks at controls of the program's own layout. The second makes a
// bare screen with two buttons of its own, one with a registered action and one without, and so
// shows the rule by which a control is enabled.
TEST_F(AppShellWindow, ControlsWhoseActionNoPageRegistersAreDisabled) {
  Build();
  EXPECT_TRUE(Find<QAbstractButton>(VX_WIDGET_HELP_PANEL_TOGGLE)->isEnabled());
  EXPECT_TRUE(Screen().findChild<QAction*>(QString::fromUtf8(VX_WIDGET_MUTE_TRACK_ITEM.data()))->isEnabled());
  // The export and share buttons wait for a song; with one they can be pressed, for their actions are
  // carried out (by the export page and the song pages).
  mFakes->mCurrentSong.mSong = std::make_shared<VxTune>();
  // The song was put straight into the fake, which tells nobody, so the views have to be refreshed
  // by hand before their buttons are looked at.
  Screen().CurrentSongViews().RefreshForCurrentSong();
  EXPECT_TRUE(Find<QAbstractButton>(VX_WIDGET_EXPORT_MIDI_BUTTON)->isEnabled());
  EXPECT_TRUE(Find<QAbstractButton>(VX_WIDGET_SHARE_SONG_BUTTON)->isEnabled());
  // A page that carries an action out later registers it before the layout is connected.
  VxMainScreen screen(VxFakeScreenPorts::Ports(mFakes));
  int plays = 0;
  // The action is registered before ConnectLayout, which decides by the registered names which
  // buttons stay enabled.
  screen.RegisterAction("play", [&] { ++plays; });
  auto* play = new QPushButton(&screen);
  // This property is all that links a button to its action: ConnectLayout reads the name from it
  // and looks for a handler of that name.
  play->setProperty(VX_LAYOUT_ACTION_PROPERTY, "play");
  auto* unknown = new QPushButton(&screen);
  unknown->setProperty(VX_LAYOUT_ACTION_PROPERTY, "anActionNobodyCarriesOut");
  // Both buttons must exist and carry their property by now, for this call goes over the controls
  // that are there.
  screen.ConnectLayout();
  EXPECT_TRUE(play->isEnabled());
  EXPECT_FALSE(unknown->isEnabled());
  play->click();
  // Exactly one call for one click; a button that was connected twice would count 2.
  EXPECT_EQ(plays, 1);
}

// The action names of every control of the program's layout, in name order, once each.
std::vector<std::string> LayoutActions() {
  const QString layout = QString::fromStdString(ProgramLayout());
  // Matches the property as the layout file stores it, with the line break and indent allowed
  // between the two tags. The name ends at the next angle bracket, so a property that holds play
  // in its string element gives the captured text play.
  const QRegularExpression action(R"(<property name="action" stdset="0">\s*<string>([^<]*)</string>)");
  std::set<std::string> names;
  // The set sorts the names and drops repeats, so two controls with the action play give one
  // entry. That form can be compared directly with the list of registered actions.
  for (auto match = action.globalMatch(layout); match.hasNext();) names.insert(match.next().captured(1).toStdString());
  return {names.begin(), names.end()};
}

// One equality of two sorted lists covers both directions: an action in the layout without a
// handler and a handler that no control uses would each make the lists differ.
TEST_F(AppShellWindow, EveryLayoutActionIsRegisteredAndEveryRegisteredActionIsInTheLayout) {
  const std::vector<std::string> layout = LayoutActions();
  // Guards the pattern in LayoutActions. If the layout were written in another form, the pattern
  // would find few names or none, and the comparisons below would say little about the pages.
  ASSERT_GT(layout.size(), 90u);
  // Over the fake engine, with the layout connected.
  Build();
  EXPECT_EQ(Screen().RegisteredActions(), layout);
  // Over the real engine facade (not prepared): the same actions. Every page got what it needs when it
  // was built; the two links handed over after construction are in place.
  VxMainScreen real;
  // This screen was never given a layout, so the equal list shows that the pages register their
  // actions while the screen is constructed.
  EXPECT_EQ(real.RegisteredActions(), layout);
  // Both screens go through the same checks, the one over the engine facade and the one over the
  // fakes.
  for (VxMainScreen* screen : {&real, &Screen()}) {
    EXPECT_TRUE(screen->Transport().HasRecordingEnd());
    EXPECT_TRUE(screen->CommunityBrowse().HasSongPages());
    // Every background task a page queues has its worker and handler (each page registers its own).
    for (int code = VX_TASK_PREPARE_LIBRARY; code <= VX_TASK_LOG_IN; ++code) {
      if (code == 12 || code == VX_TASK_UNUSED_25) continue;  // no such task
      // The end of the message tells the two screens apart, since the same task number is checked
      // once for each.
      EXPECT_TRUE(screen->Core().Tasks().IsRegistered(code)) << "task " << code << (screen == &real ? " (engine)" : "");
    }
  }
}

TEST_F(AppShellWindow, AStartRunsThePhasesToTheMainWindow) {
  // Four news items meet the three news places of the layout; the last check of this test expects
  // the page to begin at item 1.
  mFakes->mNews.mNewsCount = 4;
  // One pack is enough to tell a filled list from an empty one: the row count checked at the end
  // must be 1.
  mFakes->mLibrary.mPhrasePacks = {{"frag001_1", 322, 1, 1, 6, 25}};
  Build();
  EXPECT_TRUE(mApp->IsFirstRun());
  // Start only begins the start-up. Everything after it happens in ticks, which is why the phase
  // can be watched step by step.
  mApp->Start();
  // The test ticks alone, so that it sees the phase after every tick.
  for (QTimer* timer : mApp->findChildren<QTimer*>()) timer->stop();
  // No tick has run yet, so this is the phase that Start itself sets.
  EXPECT_EQ(Screen().Startup().Phase(), VX_STARTUP_SPLASH);
  // The list begins with the current phase, so the predicate below can read its last entry and the
  // opening phase is not lost.
  std::vector<int> phases{Screen().Startup().Phase()};
  ASSERT_TRUE(TickUntil([&] {
    // TickUntil asks the predicate between any two ticks, so even a phase that lasts a single tick
    // is seen. Only a change is stored: ten ticks in one phase give one entry, and asking twice
    // without a tick in between adds nothing.
    if (phases.back() != Screen().Startup().Phase()) phases.push_back(Screen().Startup().Phase());
    return Screen().Startup().Phase() == VX_STARTUP_RUNNING;
  }));
  // The idle phase stands twice in the list, once between the splash and the preparation and once
  // between the preparation and the main window. The order is part of what is checked, not just
  // that each phase was reached.
  EXPECT_EQ(phases, (std::vector<int>{VX_STARTUP_SPLASH, VX_STARTUP_IDLE, VX_STARTUP_PREPARE, VX_STARTUP_IDLE,
                                      VX_STARTUP_MAINWINDOW, VX_STARTUP_RUNNING}));
  EXPECT_EQ(mApp->Screens()->ShownScreen(), "MainWindow");
  // This is a first run, so the home page asks for its welcome text. The test of the tab changes
  // comes back to the home page later and expects the plain key home there.
  EXPECT_EQ(mFakes->mHelp.mHelpKeys.back(), "home-welcome");
  EXPECT_EQ(Find<QListView>(VX_WIDGET_PHRASE_PACK_LIST)->model()->rowCount(), 1);
  EXPECT_EQ(Screen().Home().FirstNewsShown(), 1);
}

// Clicks through the main pages and compares, after each click, the page number that was recorded
// and the last help key that was asked for.
TEST_F(AppShellWindow, TabChangesRecordThePageAndShowItsHelp) {
  StartToTheMainWindow();
  auto* pages = Find<QTabWidget>(VX_WIDGET_MAIN_PAGES);
  auto* library = Find<QTabWidget>(VX_WIDGET_LIBRARY_LISTS);
  struct Case {
    std::string_view mTab;
    int mPage;
    std::string mHelp;
  };
  // The round leaves out the home page at first, because it is already in front and a click on its
  // tab would change nothing. It comes last, so that the home page is the one recorded when the
  // library's inner tabs are tried. The start has no current song, and the structure and phrase
  // pages ask for their keys ending in "-empty!" in that state.
  const Case cases[] = {{VX_WIDGET_STRUCTURE_PAGE, VX_PAGE_STRUCTURE, "structure-empty!"},
                        {VX_WIDGET_PHRASE_PAGE, VX_PAGE_PHRASES, "fragments-empty!"},
                        {VX_WIDGET_PROJECT_PAGE, VX_PAGE_PROJECT, "project"},
                        {VX_WIDGET_LIBRARY_PAGE, VX_PAGE_LIBRARY, "library-system"},
                        {VX_WIDGET_HOME_PAGE, VX_PAGE_HOME, "home"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mTab);
    // The click goes to the middle of the tab, as a user's would, and so passes through the tab
    // bar. The tab is found through the page widget, so its position in the layout does not
    // matter.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(pages->indexOf(Find(c.mTab))).center());
    EXPECT_EQ(Screen().Tabs().ShownPage(), c.mPage);
    EXPECT_EQ(mFakes->mHelp.mHelpKeys.back(), c.mHelp);
  }
  // The inner tabs are switched while the home page is in front. The help text follows the switch,
  // but the recorded main page has to stay as it was.
  library->setCurrentWidget(Find(VX_WIDGET_SOUNDFONTS_TAB));
  EXPECT_EQ(mFakes->mHelp.mHelpKeys.back(), "library-soundfonts");
  EXPECT_EQ(Screen().Tabs().ShownPage(), VX_PAGE_HOME) << "the library's own tabs do not change the page";
}

// The toggle is clicked three times: closed, open and closed again. The third click leaves the
// flag changed when the program shuts down.
TEST_F(AppShellWindow, TheHelpToggleFoldsThePanelAndKeepsTheChoiceForTheNextStart) {
  StartToTheMainWindow();
  auto* toggle = Find<QAbstractButton>(VX_WIDGET_HELP_PANEL_TOGGLE);
  auto* panel = Find(VX_WIDGET_HELP_PANEL);
  // The meaning of each later click depends on this starting state, so the test stops here if the
  // panel is not open.
  ASSERT_TRUE(mFakes->mHelp.IsHelpPanelOpen());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->width(), VX_HELP_PANEL_WIDTH);

  QTest::mouseClick(toggle, Qt::LeftButton);
  // Hiding the panel makes the layout share out the row again in a queued event, which has to run
  // before any width is read.
  QApplication::processEvents();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(mFakes->mHelp.IsHelpPanelOpen()) << "the flag the user settings keep";
  EXPECT_TRUE(toggle->styleSheet().isEmpty()) << "the toggle has its themed colour back";
  // The width of the pages with the panel folded, kept for the comparison after the panel is
  // opened again.
  const int pagesWidthWithout = Find(VX_WIDGET_MAIN_PAGES)->width();

  QTest::mouseClick(toggle, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->width(), VX_HELP_PANEL_WIDTH);
  EXPECT_TRUE(mFakes->mHelp.IsHelpPanelOpen());
  EXPECT_TRUE(toggle->styleSheet().contains("background-color: rgba(128, 255, 128, 255)"))
      << toggle->styleSheet().toStdString();
  // The pages give up exactly the width of the panel and get it back when it folds, so nothing
  // else in the row takes or loses room.
  EXPECT_EQ(Find(VX_WIDGET_MAIN_PAGES)->width(), pagesWidthWithout - VX_HELP_PANEL_WIDTH);

  // The flag is written with the user settings at shut-down, to the data folder's settings file.
  QTest::mouseClick(toggle, Qt::LeftButton);
  // Shutting down is called by hand, so that the save can be checked while the test still runs;
  // the fixture destroys the shell afterwards.
  mApp->ShutDown();
  // The list holds one path, so the settings are saved once. The file lies in the data folder
  // itself, not in the program's sub-folder, and it is the one whose presence marks a later run.
  EXPECT_EQ(mFakes->mStartup.SavedSettings(), std::vector<std::string>{(mFolder / "settings.bin").string()});
}

TEST_F(AppShellWindow, ANextStartShowsThePanelAsItWasLeft) {
  // Set before the window is built, because the start takes the state of the panel from this flag.
  mFakes->mHelp.mHelpPanelShown = false;
  StartToTheMainWindow();
  EXPECT_FALSE(Find(VX_WIDGET_HELP_PANEL)->isVisible());
}

TEST_F(AppShellWindow, TheStatusLineTypesAPostedMessage) {
  StartToTheMainWindow();
  Screen().Core().PostStatusMessage("Song added to the current project.");
  // The ticks run one after the other with no event loop between them, so the shell's own timers
  // cannot add a fourth.
  for (int tick = 0; tick < 3; ++tick) mApp->RunTick();
  const QString text = Find<QLabel>(VX_WIDGET_STATUS_LINE)->text();
  // Three ticks have typed "Song added t", which is 12 characters with the spaces, or four for
  // each tick. A change of the typing speed or of the markup has to be followed here.
  EXPECT_EQ(text, "<span style=\"font-size:16px; color:#ddff55\">Song added t</span>");
  // Assistive tools read the whole message while it stands on the line, and nothing once it is gone.
  auto* line = Find<QLabel>(VX_WIDGET_STATUS_LINE);
  // The name stays the same, while the message itself goes into the description.
  EXPECT_EQ(line->accessibleName(), "Status");
  // The message has 34 characters, so at four a tick it is complete after nine ticks, six more
  // than have run. The limit of 20 leaves room and still ends the loop if the line never comes to
  // rest.
  for (int tick = 0; tick < 20 && !mApp->StatusLine().IsHolding(); ++tick) mApp->RunTick();
  ASSERT_TRUE(mApp->StatusLine().IsHolding());
  EXPECT_EQ(line->accessibleDescription(), "Song added to the current project.");
  // The same pattern for the rest of the message's life: stop as soon as the line is idle, and
  // give up after 200 ticks.
  for (int tick = 0; tick < 200 && !mApp->StatusLine().IsIdle(); ++tick) mApp->RunTick();
  EXPECT_TRUE(mApp->StatusLine().IsIdle());
  EXPECT_TRUE(line->accessibleDescription().isEmpty());
}

// Closes the window twice over an unsaved project and answers "Yes" first and "No" second, for the
// two answers end differently: one keeps the program running, the other ends it.
TEST_F(AppShellWindow, ClosingWithUnsavedChangesAsksAndKeepsTheWindow) {
  StartToTheMainWindow();
  // A project with its own file: "Yes" saves it there.
  mFakes->mProject.mProjectPath = (mFolder / "album.tuvora").string();
  // The result 0 makes the fake report a save that worked.
  mFakes->mProject.mSaveProjectResult = 0;
  mFakes->mProject.mProjectUnsaved = true;

  // Qt's close returns false when the window does not accept the close event, so this shows the
  // refusal itself and not only that the window is still visible.
  EXPECT_FALSE(mApp->Screens()->close()) << "the close is refused";
  EXPECT_TRUE(mApp->Screens()->isVisible());
  // A reference to the live stack, not a copy. It is read again after the second close and then
  // shows the popup that stands at that moment.
  const auto& popups = Screen().Core().PopupStack();
  // Checked with ASSERT because the last entry is taken next, and an empty stack has none.
  ASSERT_EQ(popups.size(), 1u);
  QWidget* content = Screen().PopupContent(popups.back());
  QList<QAbstractButton*> buttons = content->findChildren<QAbstractButton*>();
  QStringList captions;
  for (auto* button : buttons) captions << button->text();
  // Only these two captions are required, whatever other buttons the popup may have, and their
  // order is left open.
  EXPECT_TRUE(captions.contains("No") && captions.contains("Yes")) << captions.join(",").toStdString();
  QStringList texts;
  for (auto* label : content->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Project was not saved! Do you want to save?"));

  // "Yes": the project is saved and the program keeps running.
  for (auto* button : buttons) {
    if (button->text() == "Yes") button->click();
  }
  // Runs what the click queued, so the popup is gone before its stack is looked at.
  QApplication::processEvents();
  // One save, to the project's own path, without asking for a file name.
  EXPECT_EQ(mFakes->mProject.mSavedProjects, std::vector<std::string>{mFakes->mProject.mProjectPath});
  EXPECT_TRUE(Screen().Core().PopupStack().empty());
  EXPECT_TRUE(mApp->Screens()->isVisible());
  // Saving answers the question but does not take up the close again: no exit is requested and
  // nobody is logged out. The user has to close the window a second time.
  EXPECT_FALSE(Screen().Core().IsExitRequested());
  EXPECT_EQ(mFakes->mSession.LogOutCount(), 0);

  // Again, and "No": the changes are dropped and the next tick logs out and ends the program.
  EXPECT_FALSE(mApp->Screens()->close());
  for (auto* button : Screen().PopupContent(popups.back())->findChildren<QAbstractButton*>()) {
    if (button->text() == "No") button->click();
  }
  // Choosing "No" clears the unsaved mark; otherwise the next close would ask the same question
  // again.
  EXPECT_FALSE(mFakes->mProject.IsProjectUnsaved());
  EXPECT_TRUE(Screen().Core().IsExitRequested());
  // The button only records the request to exit. The logging out happens in the tick that finds
  // the request, so the count is read after it.
  mApp->RunTick();
  EXPECT_EQ(mFakes->mSession.LogOutCount(), 1);
}

// With nothing to save, close succeeds at once and logs out by itself: no popup opens and no tick
// is needed, unlike the way through the "No" button.
TEST_F(AppShellWindow, ClosingWithoutUnsavedChangesLogsOutAndCloses) {
  StartToTheMainWindow();
  EXPECT_TRUE(mApp->Screens()->close());
  EXPECT_EQ(mFakes->mSession.LogOutCount(), 1);
  EXPECT_TRUE(Screen().Core().PopupStack().empty());
}

TEST_F(AppShellWindow, EndSignalsAskTheCloseQuestionOverUnsavedChangesAndCloseOtherwise) {
  StartToTheMainWindow();
  // Has to come before the first signal. Without it the default action of these three signals
  // would end the test program itself.
  mApp->CloseOnEndRequests();
  mFakes->mProject.mProjectPath = (mFolder / "album.tuvora").string();
  mFakes->mProject.mSaveProjectResult = 0;
  // A reference again, so each round of the loop sees the stack as it is at that time.
  const auto& popups = Screen().Core().PopupStack();
  // SIGHUP: the terminal that started the program went away; SIGTERM: the system or the desktop asks
  // the program to end; SIGINT: Ctrl+C on that terminal.
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // Set anew in each round, so that every signal meets an unsaved project whatever the round
    // before left behind.
    mFakes->mProject.mProjectUnsaved = true;
    // raise returns once the signal has been handled, but the question is opened later from the
    // event loop. That is why the next line ticks and waits instead of looking at once.
    ASSERT_EQ(::raise(signal), 0);
    ASSERT_TRUE(TickUntil([&] { return !popups.empty(); })) << "the question is asked";
    EXPECT_TRUE(mApp->Screens()->isVisible());
    QWidget* content = Screen().PopupContent(popups.back());
    QStringList texts;
    for (auto* label : content->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Project was not saved! Do you want to save?"));
    // Another signal while the question waits asks nothing more.
    ASSERT_EQ(::raise(signal), 0);
    // That nothing happens cannot be waited for with a condition, so the loop simply runs for 30
    // ms, in which a second question would have time to appear.
    QTest::qWait(30);
    // Still one popup. A second would put the same question on top of the first.
    EXPECT_EQ(popups.size(), 1u);
    // "Yes" saves, and the program keeps running.
    for (auto* button : content->findChildren<QAbstractButton*>()) {
      if (button->text() == "Yes") button->click();
    }
    QApplication::processEvents();
    // The last entry is compared because the list grows by one in each round.
    EXPECT_EQ(mFakes->mProject.mSavedProjects.back(), mFakes->mProject.mProjectPath);
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(mApp->Screens()->isVisible());
    EXPECT_FALSE(Screen().Core().IsExitRequested());
    EXPECT_EQ(mFakes->mSession.LogOutCount(), 0);
  }
  // Three signals give three saves, so the repeated signal in each round caused none of its own.
  EXPECT_EQ(mFakes->mProject.mSavedProjects.size(), 3u);
  // With nothing left unsaved, the next signal closes the window as its close button does.
  mFakes->mProject.mProjectUnsaved = false;
  ASSERT_EQ(::raise(SIGTERM), 0);
  // A close from a signal also arrives through the event loop, so the test waits for the window to
  // disappear before it counts the log-outs.
  EXPECT_TRUE(TickUntil([&] { return !mApp->Screens()->isVisible(); }));
  EXPECT_EQ(mFakes->mSession.LogOutCount(), 1);
}

// Compares pictures of the button pixel by pixel, because being disabled and looking disabled are
// two things: the first song shown must give the same picture as the second.
TEST_F(AppShellWindow, ALikeButtonThatCannotBeUsedLooksDisabledFromTheFirstSongShown) {
  StartToTheMainWindow();
  // Builds the record of one song in which only the id varies. Everything that is shown is the
  // same for both songs, so a difference between two pictures can only come from the state of the
  // button.
  auto song = [](std::int64_t aId) {
    return VxJson{{"type", VX_SONG_KIND_DISCOVERY},
                  {"id", aId},
                  {"cover", ""},
                  {"artist", "Ann"},
                  {"title", "Tune"},
                  {"avatar", ""},
                  {"user_id", 9},
                  {"display_name", "ann"},
                  {"upload_time", 0},
                  {"listed", 1},
                  {"plays", 0},
                  {"likes", 0},
                  {"comments", 0},
                  {"remixes", 0},
                  {"song_desc", ""},
                  {"origin_disc_id", 0},
                  {"origin_remix_id", 0}};
  };
  VxCommunityHub& hub = *mFakes->mBrowse.mHub;
  // The list is asked for with the hub's own filter and genre, so it is the one that belongs to
  // the current choice on the page.
  auto list = hub.ObtainSongList(VX_LIST_DISCOVERIES, hub.GetDiscoveriesFilter(), hub.GetDiscoveriesGenre());
  list->StoreList(VxMakeRecordList(VxJson::array({song(7), song(8)})));
  // Marking the list as displayed is what lets the page find it: FillSongPage below is given only
  // a row and the name of the list, not the songs.
  hub.MarkSongListDisplayed(list);
  auto* like = Find<QAbstractButton>(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
  ASSERT_NE(like, nullptr);

  // Neither song is the current one: the button is shown but cannot be pressed, and it looks so on the
  // first song shown as on the next.
  Screen().CommunitySongs().FillSongPage(0, "DiscoveriesList");
  // Stops here if the button can be pressed, because the pictures below would then compare the
  // wrong state.
  ASSERT_FALSE(like->isEnabled());
  const QImage first = like->grab().toImage();
  Screen().CommunitySongs().FillSongPage(1, "DiscoveriesList");
  ASSERT_FALSE(like->isEnabled());
  EXPECT_EQ(first, like->grab().toImage());
  // Enables the button directly, past the page. This is the counter-check: if the two states
  // looked alike, the equality above would prove nothing.
  like->setEnabled(true);
  EXPECT_NE(first, like->grab().toImage()) << "the disabled look differs from the usable one";

  // A liked song keeps its green, and disabled its text is dimmed all the same.
  Screen().Host().SetBackgroundColour(VX_WIDGET_DISCOVERY_LIKE_BUTTON, {0.5, 1.0, 0.5, 1.0});
  // The coloured button is drawn while it is still enabled and once more after it was disabled, so
  // the colour is the same in both and only the state differs.
  const QImage usable = like->grab().toImage();
  like->setEnabled(false);
  const QImage disabled = like->grab().toImage();
  EXPECT_NE(usable, disabled);
  // The pixel two columns from the left edge at half height shows the background beside the
  // caption. Its green must not change, while the pictures as a whole differ, so what changed lies
  // elsewhere, in the text.
  EXPECT_EQ(disabled.pixelColor(2, disabled.height() / 2).green(), usable.pixelColor(2, usable.height() / 2).green());
}

TEST_F(AppShellWindow, AFailedStartEndsThroughTheExitRequest) {
  // Any result but 0 fails this step of the start. The 7 has no other meaning here; it is picked
  // so that it can be found again in the message below.
  mFakes->mStartup.mManagersResult = 7;
  Build();
  mApp->Start();
  // The wait is for the popup and not for the running phase, which a failed start does not reach.
  ASSERT_TRUE(TickUntil([this] { return !Screen().Core().PopupStack().empty(); }));
  EXPECT_EQ(mApp->Screens()->ShownScreen(), "Splash") << "the main window never shows";
  QWidget* content = Screen().PopupContent(Screen().Core().PopupStack().back());
  QStringList texts;
  for (auto* label : content->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("There was a problem starting Tuvora Music. Error 7"));
  // Pressing the popup's button acknowledges the error, and that is what requests the exit.
  content->findChild<QAbstractButton*>()->click();
  QApplication::processEvents();
  // As with an ordinary exit, the logging out is done by the next tick, also when the main window
  // never appeared.
  mApp->RunTick();
  EXPECT_EQ(mFakes->mSession.LogOutCount(), 1);
}

TEST_F(AppShellWindow, AFirstRunIsPlacedOnTheScreenAndALaterOneIsNot) {
  Build();
  EXPECT_TRUE(mApp->IsFirstRun());
  // Without kept settings the window goes to this fixed place, left of and above which 10 and 30
  // pixels of the screen remain.
  EXPECT_EQ(mApp->Screens()->pos(), QPoint(10, 30));
  // The stream is a temporary object and closes at the end of the statement, so the file is
  // complete before the second shell looks for it. Its presence is what matters here, since its
  // text is no more than one word.
  std::ofstream(mFolder / "settings.bin") << "kept";
  VxAppShellOptions options;
  options.mPorts.emplace(VxFakeScreenPorts::Ports(mFakes));
  options.mLayoutText = ProgramLayout();
  // A second shell over the same data folder and the same fakes stands for the next start of the
  // program. It is only built and not started, so it is given no program folder and no library
  // check.
  VxAppShell later(options);
  later.SetDataFolder(mFolder.string());
  ASSERT_TRUE(later.BuildWindow());
  EXPECT_FALSE(later.IsFirstRun());
}

TEST_F(AppShellWindow, TheWindowFitsAFullHdScreenAtTwiceTheScale) {
  Build();
  // 1920 x 1080 pixels at 200 % leave 960 x 540 logical pixels.
  const QSize minimum = mApp->Screens()->minimumSizeHint();
  // The minimum size hint is the least the layouts accept. If it were larger than the logical
  // screen, the window could not be made small enough to fit, however the user drags it.
  EXPECT_LE(minimum.width(), 960);
  EXPECT_LE(minimum.height(), 540);
  // The transport bar is the widest row: with room to spare for a window frame, its buttons keep their
  // whole captions.
  mApp->Screens()->ShowScreen(VX_MAIN_SCREEN);
  // 940 is 20 less than the 960 that such a screen has, which is the room left for the frame.
  mApp->Screens()->resize(940, 540);
  QApplication::processEvents();
  for (const std::string_view name :
       {VX_WIDGET_EXPORT_MIDI_BUTTON, VX_WIDGET_EXPORT_AUDIO_BUTTON, VX_WIDGET_SHARE_SONG_BUTTON}) {
    QWidget* button = Find(name);
    ASSERT_NE(button, nullptr) << name;
    // Below its size hint a button still works but cuts off its caption, which a check of the
    // window's size alone would not notice.
    EXPECT_GE(button->width(), button->sizeHint().width()) << name << " is squeezed";
  }
}

TEST_F(AppShellWindow, TheTransportBarsButtonsAreUnavailableWithoutACurrentSong) {
  StartToTheMainWindow();
  // The whole test depends on this, so it is checked after the start and not taken for granted.
  ASSERT_FALSE(mFakes->mCurrentSong.HasCurrentSong());
  // Goes over the shared list of buttons, so a button added to that list is covered without a
  // change here.
  for (const std::string_view name : VX_CURRENT_SONG_BUTTONS) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->isEnabled()) << name;
    // A screen reader hears the same.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
    // The query gives null for a widget without an accessible interface, so this has to hold
    // before its state is read.
    ASSERT_NE(spoken, nullptr) << name;
    EXPECT_TRUE(spoken->state().disabled) << name;
  }
}

// A text of 40 lines, as long as the licence that some SoundFonts carry in their comments.
std::string FortyLines() {
  // Each line carries its number and ends with a line break, the last one too. A comparison with
  // the whole text therefore notices a lost line, a changed order or a trimmed end. The text comes
  // to 40 x 67 characters plus 71 for the digits, 2,751 in all.
  std::string text;
  for (int line = 1; line <= 40; ++line) {
    text += "Line " + std::to_string(line) + " of the licence: permission is granted to use and share this.\n";
  }
  return text;
}

// Lets every layout run: a change of a widget's size reaches the window one layout at a time.
void SettleLayouts() {
  // The number of rounds is fixed and does not wait for quiet, so layouts that keep asking for
  // each other cannot hang the test. Each round first delivers the waiting layout requests and
  // then everything these caused.
  for (int round = 0; round < 8; ++round) {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
  }
}

// The window neither grew nor asks to grow: its layout wants no more room than the window has.
void ExpectTheWindowAsItWas(QWidget* aWindow, QSize aSize, QSize aSmallest) {
  // Without this the sizes below could still be the old ones, and the check would pass before the
  // text had its effect.
  SettleLayouts();
  EXPECT_EQ(aWindow->size(), aSize);
  EXPECT_EQ(aWindow->minimumSizeHint(), aSmallest);
  // The window keeps its size as long as nobody resizes it, so an unchanged size is not enough.
  // The size hint shows whether the new text makes the layout want more room than it has.
  const QSize wanted = aWindow->sizeHint();
  EXPECT_LE(wanted.width(), aSize.width());
  EXPECT_LE(wanted.height(), aSize.height());
}

// Brings the page that holds the widget to the front, in every tabbed or stacked panel around it.
void ShowThePageOf(QWidget* aWidget) {
  // Climbs from the widget to the window in pairs of a widget and its parent, and ends at the
  // window, which has no parent. A null widget ends the loop before it begins.
  for (QWidget* page = aWidget; page && page->parentWidget(); page = page->parentWidget()) {
    QWidget* holder = page->parentWidget();
    // A QTabWidget keeps its pages in a stacked widget of its own, so the tab widget is the
    // parent's parent. This case is asked first because that inner stack would also match the
    // second one, and the page should be chosen through the tab widget. A child that is no page
    // has the index -1 and is passed over.
    if (auto* tabs = qobject_cast<QTabWidget*>(holder->parentWidget()); tabs && tabs->indexOf(page) >= 0) {
      tabs->setCurrentWidget(page);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(holder); stack && stack->indexOf(page) >= 0) {
      // A plain stack has no tab bar and holds its pages directly, so here the parent itself is
      // asked to change.
      stack->setCurrentWidget(page);
    }
  }
}

// A SoundFont with one preset whose texts are the given ones.
void WriteSoundfont(const fs::path& aPath, const std::string& aBankName, const std::string& aComments) {
  // Builds the smallest chain that a SoundFont needs to be playable: the preset refers to an
  // instrument, the instrument to a sample and the sample to a stretch of the sample data. Every
  // reference is by position, and each list has one entry, so they are all 0.
  VxSf2Data data;
  data.mInfoChunk.mBankName = aBankName;
  data.mInfoChunk.mComments = aComments;
  // The long name goes into two text fields at once, so one file tries both places on the page.
  data.mInfoChunk.mDesigners = aBankName;
  // 100 silent sample points followed by the gap. The sample ends at 100, so the gap lies behind
  // it and is not part of it.
  data.mSampleData.assign(100 + VX_SF2_SAMPLE_GAP, 0);
  VxSf2Sample sample;
  sample.mName = "Hum";
  sample.mEnd = 100;
  sample.mEndLoop = 100;
  data.mSamples.push_back(sample);
  VxSf2Instrument instrument;
  instrument.mName = "Hum";
  // The zone's only generator names sample 0, the one added just above.
  instrument.mZones.push_back(VxSf2Zone{{{VX_SF2_GEN_SAMPLE_ID, 0}}, {}});
  data.mInstruments.push_back(instrument);
  VxSf2Preset preset;
  preset.mName = "Hum";
  // The same step one level up: the zone of the preset names instrument 0.
  preset.mZones.push_back(VxSf2Zone{{{VX_SF2_GEN_INSTRUMENT, 0}}, {}});
  data.mPresets.push_back(preset);
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The data is turned into bytes before the file is opened, so a refusal leaves no half-written
  // file behind.
  ASSERT_TRUE(WriteSf2Bytes(data, bytes, error)) << error;
  // Binary mode keeps the bytes as they are, and the temporary stream closes with the statement,
  // so the file can be read as soon as this function returns.
  std::ofstream(aPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A used recent-project row opens its project wherever the row is clicked, on its text as in its blank
// middle, and from the keyboard: Tab stops once in the row, under a name that says which file it opens,
// and Space or Enter opens it. The row's remove control removes the row and opens nothing.
TEST_F(AppShellWindow, ARecentProjectRowOpensWhereverItIsClickedAndFromTheKeyboard) {
  // A short folder, so that the row's text leaves most of the row blank.
  const fs::path folder = fs::temp_directory_path() / ("vx-r" + std::to_string(::getpid()));
  const fs::path project = folder / "a.tuvora";
  fs::create_directories(folder);
  // Removes the folder whichever way the test ends, also when an ASSERT returns early. The folder
  // lies beside the fixture's own and not in it, so the fixture's destructor would leave it
  // behind.
  const struct RemovedAtTheEnd {
    fs::path mFolder;
    ~RemovedAtTheEnd() { fs::remove_all(mFolder); }
  } removed{folder};
  // The content is no real project and need not be: the fake answers the load with the result set
  // below.
  std::ofstream(project) << "album";
  // Five places, of which only the first is used. The paths are set before the start, so the home
  // page shows the row from the beginning.
  mFakes->mProject.mRecentProjects = {project.string(), "", "", "", ""};
  mFakes->mProject.mLoadProjectResult = 0;
  StartToTheMainWindow();
  // An open shows the project page: back to the home page before the next.
  auto showHome = [this] {
    Screen().Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_HOME_PAGE);
    // The row has to be in its final place again before the next click, because the points to
    // click are worked out once and reused.
    SettleLayouts();
  };
  showHome();
  QWidget* window = mApp->Screens();
  auto* label = Find<QLabel>(VX_WIDGET_RECENT_PROJECT_LABELS[0]);
  auto* remove = Find<QAbstractButton>(VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[0]);
  ASSERT_TRUE(label && remove);
  ASSERT_TRUE(label->isVisible() && remove->isVisible());
  // A reference, so the counts taken later include the loads made in between.
  const std::vector<std::string>& loaded = mFakes->mProject.mLoadedProjects;
  // A click as the window dispatches it: to the widget under the point.
  auto clickAt = [window](QPoint aAt) {
    // Gives the innermost visible child at the point, which is where a real click would land.
    // Clicking the label directly would pass even if another widget covered it.
    QWidget* hit = window->childAt(aAt);
    ASSERT_NE(hit, nullptr);
    // The click position is wanted in the coordinates of the widget that was hit, so the point is
    // converted from those of the window.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, aAt));
    QApplication::processEvents();
  };

  // The row runs from its text to the remove control; the text takes only its start.
  const QPoint rowStart = label->mapTo(window, QPoint(0, label->height() / 2));
  const QPoint removeAt = remove->mapTo(window, QPoint(remove->width() / 2, remove->height() / 2));
  // Works out where the text ends by measuring it in the label's own font: the file name, two
  // spaces and the folder. The label's width would not do, since the label may be wider than its
  // text.
  const int textEnd =
      rowStart.x() + label->fontMetrics().horizontalAdvance(QString::fromStdString("a.tuvora  " + folder.string()));
  // The middle between the end of the text and the left edge of the remove control. With the text
  // ending at 300, the control's centre at 700 and its width 40, this gives (300 + 700 - 20) / 2 =
  // 490, halfway between 300 and 680.
  const QPoint blank((textEnd + removeAt.x() - remove->width() / 2) / 2, rowStart.y());
  // At least 20 pixels of distance are required, or the click meant for the blank part would only
  // try the text a second time.
  ASSERT_GT(blank.x(), textEnd + 20) << "no blank middle in the row";
  const struct {
    const char* mWhere;
    QPoint mAt;
  } places[] = {{"its blank middle", blank}, {"its text", rowStart + QPoint(5, 0)}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.mWhere);
    // Counting before and after shows that one click opens the project exactly once, even where
    // the label and the row could both react to it.
    const std::size_t before = loaded.size();
    clickAt(place.mAt);
    ASSERT_EQ(loaded.size(), before + 1);
    EXPECT_EQ(loaded.back(), project.string());
    showHome();
  }

  // From the remove control, Shift+Tab goes back to the row's one other stop.
  remove->setFocus(Qt::TabFocusReason);
  // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so the key alone would not be
  // the same input.
  QTest::keyClick(remove, Qt::Key_Backtab, Qt::ShiftModifier);
  QWidget* row = QApplication::focusWidget();
  ASSERT_NE(row, nullptr);
  // The spoken name gives the file first and then its folder, so two projects with the same file
  // name can be told apart.
  EXPECT_EQ(VxAccessibleNames::SpokenName(row).toStdString(), "Open a.tuvora in " + folder.string());
  // Forward again: if one Tab leads straight back to the remove control, there is no further stop
  // between the two.
  QTest::keyClick(row, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), remove) << "one stop in the row before its remove control";
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    const std::size_t before = loaded.size();
    // The focus is set again in each round, because opening the project went to another page in
    // between.
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, key);
    QApplication::processEvents();
    EXPECT_EQ(loaded.size(), before + 1) << "key " << key;
    showHome();
  }

  // The remove control removes the row and opens nothing.
  const std::size_t before = loaded.size();
  // Clicks through the window once more, so the control has to win over the row that lies around
  // it.
  clickAt(removeAt);
  EXPECT_EQ(loaded.size(), before);
  // The list keeps its five places and the first is emptied; it does not become shorter.
  EXPECT_EQ(mFakes->mProject.mRecentProjects, std::vector<std::string>(5));
  SettleLayouts();
  // An emptied place hides both the text and its remove control, so no blank row stays behind that
  // could be clicked.
  EXPECT_FALSE(label->isVisible());
  EXPECT_FALSE(remove->isVisible());
}

TEST_F(AppShellWindow, ASoundfontWithLongTextsLeavesTheWindowAsItWas) {
  StartToTheMainWindow();
  // Both sizes are taken before the file is added and are the measure for the check afterwards.
  const QSize before = mApp->Screens()->size();
  const QSize smallest = mApp->Screens()->minimumSizeHint();
  // 2,000 characters without a single space: wrapping between words cannot shorten such a name, so
  // a label that only does that would push the window wider.
  const std::string longName(2000, 'N');
  WriteSoundfont(mFolder / "licensed.sf2", longName, FortyLines());
  // Goes through the library page as a user's choice of a file does, with the folder and the name
  // handed over separately. The loop after it closes any popup that this opened.
  Screen().Library().AddSoundfontFile(mFolder.string(), "licensed.sf2");
  while (Screen().Core().IsPopupOpen()) Screen().Core().CloseTopPopup();
  // Both levels of tabs are switched, the main page first and then the list within it, because a
  // page that is not in front is not visible and the check of the comments' visibility needs it
  // shown.
  Screen().Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_LIBRARY_PAGE);
  Screen().Host().SetCurrentTab(VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SOUNDFONTS_TAB);
  // Picks row 0, the file that was just added, and so fills the text fields of the page.
  Screen().Library().OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
  ExpectTheWindowAsItWas(mApp->Screens(), before, smallest);
  // The texts are whole: they wrap and scroll within their places.
  EXPECT_EQ(Screen().Host().Text(VX_WIDGET_SOUNDFONT_BANK_NAME), longName);
  // Compares with the text of all forty lines, so neither the loading nor the field has cut or
  // trimmed it.
  EXPECT_EQ(Screen().Host().Text(VX_WIDGET_SOUNDFONT_COMMENTS), FortyLines());
  QWidget* comments = Find(VX_WIDGET_SOUNDFONT_COMMENTS);
  ASSERT_NE(comments, nullptr);
  EXPECT_TRUE(comments->isVisible());
  // For a window 800 high, the third is 266, so the field must stay below that height. Forty lines
  // need more, and the rest has to be reached by scrolling.
  EXPECT_LT(comments->height(), before.height() / 3);
  // So are the buttons of the transport bar and the status line.
  for (const std::string_view name : {VX_WIDGET_SHARE_SONG_BUTTON, VX_WIDGET_STATUS_LINE}) {
    QWidget* widget = Find(name);
    ASSERT_NE(widget, nullptr) << name;
    // The position is converted to the window's coordinates, so the widget's whole rectangle can
    // be compared with the window's. A page that grew too tall would push these two over the lower
    // edge.
    const QRect shown(widget->mapTo(mApp->Screens(), QPoint(0, 0)), widget->size());
    EXPECT_TRUE(mApp->Screens()->rect().contains(shown)) << name;
  }
}

// Every field that shows a text of a file or of the server keeps to its place, however long the text.
TEST_F(AppShellWindow, LongTextsOfFilesAndTheServerLeaveTheWindowAsItWas) {
  StartToTheMainWindow();
  const QSize before = mApp->Screens()->size();
  // The fields are spread over many pages, which is why the loop below brings the page of each one
  // to the front before it measures.
  const std::string_view fields[] = {
      VX_WIDGET_SOUNDFONT_PATH,       VX_WIDGET_SOUNDFONT_BANK_NAME,   VX_WIDGET_SOUNDFONT_DATE,
      VX_WIDGET_SOUNDFONT_COPYRIGHT,  VX_WIDGET_SOUNDFONT_AUTHOR,      VX_WIDGET_SOUNDFONT_COMMENTS,
      VX_WIDGET_PRESET_NAME,          VX_WIDGET_PRESET_INSTRUMENTS,    VX_WIDGET_ACCOUNT_USER_NAME,
      VX_WIDGET_ACCOUNT_DISPLAY_NAME, VX_WIDGET_ACCOUNT_BIO,           VX_WIDGET_NEWS_TITLES[0],
      VX_WIDGET_NEWS_CONTENTS[0],     VX_WIDGET_NEWS_DATES[0],         VX_WIDGET_RECENT_PROJECT_LABELS[0],
      VX_WIDGET_ALBUM_ARTIST_TITLE,   VX_WIDGET_ALBUM_GENRE,           VX_WIDGET_PROJECT_TITLE,
      VX_WIDGET_PROJECT_PATH,         VX_WIDGET_DISCOVERY_ARTIST,      VX_WIDGET_DISCOVERY_TITLE,
      VX_WIDGET_DISCOVERY_UPLOADER,   VX_WIDGET_DISCOVERY_DESCRIPTION, VX_WIDGET_REMIX_ARTIST,
      VX_WIDGET_REMIX_TITLE,          VX_WIDGET_REMIX_UPLOADER,        VX_WIDGET_REMIX_DESCRIPTION,
      VX_WIDGET_REMIX_ORIGIN_ARTIST,  VX_WIDGET_REMIX_ORIGIN_TITLE,    VX_WIDGET_CHART_ARTIST,
      VX_WIDGET_CHART_TITLE,          VX_WIDGET_CHART_UPLOADER,        VX_WIDGET_CHART_DESCRIPTION,
      VX_WIDGET_CHART_ORIGIN_ARTIST,  VX_WIDGET_CHART_ORIGIN_TITLE,    VX_WIDGET_ARTIST_NAME,
      VX_WIDGET_ARTIST_BIO,           VX_WIDGET_CURRENT_SONG_LABEL,    VX_WIDGET_STATUS_LINE,
  };
  // The two texts press in different directions: the many lines make a field taller, and the long
  // name without a space makes it wider.
  const std::string texts[] = {FortyLines(), std::string(2000, 'N')};
  for (const std::string_view field : fields) {
    for (const std::string& text : texts) {
      // The length tells the texts apart for the message: the name has exactly 2,000 characters,
      // the forty lines have 2,751.
      SCOPED_TRACE(std::string(field) + (text.size() == 2000 ? ", a long name" : ", forty lines"));
      ShowThePageOf(Find(field));
      SettleLayouts();
      // Measured anew for each text, after the page was changed, because the smallest size may
      // depend on the page in front. The window's size must stay the same throughout and is
      // therefore taken once.
      const QSize smallest = mApp->Screens()->minimumSizeHint();
      Screen().Host().SetText(field, text);
      ExpectTheWindowAsItWas(mApp->Screens(), before, smallest);
      // Clears the field and puts the window back to its size, so a field that did make it grow is
      // reported once and does not spoil the checks of the fields after it.
      Screen().Host().SetText(field, "");
      SettleLayouts();
      mApp->Screens()->resize(before);
      SettleLayouts();
    }
  }
}

// Needs only the built window: icons, captions and tooltips are there before the start.
TEST_F(AppShellWindow, EveryButtonThatShowsOnlyAnIconHasATooltip) {
  Build();
  // The names are collected and checked once after the loop, so a failure lists all the buttons
  // concerned in one message.
  QStringList bare;
  for (QAbstractButton* button : mApp->Screens()->findChildren<QAbstractButton*>()) {
    // A button counts only if it has an icon, no caption and no tooltip. One with neither caption
    // nor icon is passed over, since it does not show only an icon.
    if (button->text().isEmpty() && !button->icon().isNull() && button->toolTip().isEmpty()) {
      bare << button->objectName();
    }
  }
  EXPECT_TRUE(bare.isEmpty()) << bare.join(", ").toStdString();
  // The octave and transport buttons among them, named as their tooltips say.
  for (const char* name : {"octaveDownButton", "octaveUpButton", "playButton", "pauseButton", "stopButton"}) {
    // These five are also looked up by name, so the test would notice if one were missing, which
    // the search above cannot tell.
    QWidget* button = Find(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->toolTip().isEmpty()) << name;
  }
}

TEST_F(AppShellWindow, AKeptGeometryOfAnyScaleReopensWholeOnTheScreen) {
  Build();
  // The available area leaves out what the desktop keeps for itself, such as a panel, so the
  // window has to fit in what is really free.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* mName;
    VxWindowGeometry mKept;
  };
  // One case is too large for the screen, one lies beyond its upper left corner and one is too
  // small to use. All are placed in the same window in turn, so each also begins from where the
  // one before left it.
  const Case cases[] = {
      {"kept at 200 % on a larger screen", {10, 30, 1910, 1030}},
      {"kept above and left of the screen", {-300, -400, 700, 500}},
      {"kept smaller than the pages need", {20, 20, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mApp->PlaceWindow(c.mKept);
    QApplication::processEvents();
    // The frame is included, because a title bar outside the screen could not be reached even if
    // the content were fully visible.
    const QRect placed = mApp->Screens()->frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height() << " on " << area.width() << "x" << area.height();
    // The smaller of the two numbers counts: on a screen narrower than the smallest window,
    // fitting on the screen comes before the smallest width.
    EXPECT_GE(placed.width(), std::min(VX_MIN_WINDOW_WIDTH, area.width()));
    EXPECT_GE(placed.height(), std::min(VX_MIN_WINDOW_HEIGHT, area.height()));
  }
}

// ---------------------------------------------------------------------------------------------------
// The loader

TEST(LayoutLoader, UnknownClassesBecomeStandInsAndBrokenLayoutsAreRefused) {
  // Made before the load, so that a message written during it is caught.
  VxLogCapture log;
  VxLayoutLoader loader;
  std::string error;
  const std::string layout = R"(<ui version="4.0"><widget class="QWidget" name="root"><layout class="QVBoxLayout">
    <item><widget class="VxFutureList" name="songs"/></item>
    <item><widget class="VxNothingKnown" name="pane"/></item></layout></widget>
    <customwidgets><customwidget><class>VxFutureList</class><extends>QListView</extends></customwidget></customwidgets></ui>)";
  // No parent is given, so the caller owns the root, and the pointer deletes it with all its
  // children.
  std::unique_ptr<QWidget> root(loader.Load(layout, nullptr, error));
  ASSERT_TRUE(root) << error;
  EXPECT_TRUE(root->findChild<QListView*>("songs")) << "the declared base class stands in";
  QWidget* pane = root->findChild<QWidget*>("pane");
  ASSERT_TRUE(pane);
  // The class name has to match exactly. The cast to QWidget above would accept any widget, but
  // without a declared base nothing more than a plain one may stand in.
  EXPECT_STREQ(pane->metaObject()->className(), "QWidget");
  // Each entry gives the class and, in brackets, the object name. The one that was replaced by its
  // declared base is listed as well.
  EXPECT_EQ(loader.StandIns(), (QStringList{"VxFutureList (songs)", "VxNothingKnown (pane)"}));
  EXPECT_TRUE(log.Contains("VxNothingKnown"));

  // Three ways to be broken: XML that stops before its end, text that is no XML, and complete XML
  // with the wrong root element.
  for (const std::string& broken :
       {std::string("<ui><widget class=\"QWidget\" name=\"a\">"), std::string("plain text"), std::string("<other/>")}) {
    SCOPED_TRACE(broken);
    // Emptied in each round, or the message of the round before would satisfy the check below.
    error.clear();
    EXPECT_EQ(loader.Load(broken, nullptr, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(LayoutLoader, LayoutsWithinTheBoundsLoadAndBeyondAreRefusedCheaply) {
  // A root widget with aTips tool tips, aNested widgets nested in each other and aSiblings more widgets.
  const auto layout = [](int aNested, int aSiblings, int aTips) {
    std::string text = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"root\">";
    for (int i = 0; i < aTips; ++i) text += "<property name=\"toolTip\"><string>t</string></property>";
    // All the nested widgets are opened first and closed in the next loop, so each lies inside the
    // one before it. The siblings follow after that and lie directly in the root.
    for (int i = 0; i < aNested; ++i) text += "<widget class=\"QWidget\" name=\"n" + std::to_string(i) + "\">";
    for (int i = 0; i < aNested; ++i) text += "</widget>";
    for (int i = 0; i < aSiblings; ++i) text += "<widget class=\"QWidget\" name=\"s" + std::to_string(i) + "\"/>";
    return text + "</widget></ui>";
  };
  // A root with a grid layout of the given items (their attributes) and a label in each.
  const auto grid = [](const std::vector<std::string>& aPlaces) {
    std::string text = R"(<ui version="4.0"><widget class="QWidget" name="root"><layout class="QGridLayout" name="g">)";
    for (const std::string& place : aPlaces) text += "<item " + place + R"(><widget class="QLabel" name="l"/></item>)";
    return text + "</layout></widget></ui>";
  };
  // A root with aGrids widgets in a column, each with a grid of one label at (aRow, aColumn).
  const auto grids = [](int aGrids, int aRow, int aColumn) {
    std::string text = R"(<ui version="4.0"><widget class="QWidget" name="root"><layout class="QVBoxLayout" name="v">)";
    // One label at a high position makes the whole grid up to it: row 31 and column 31 stand for
    // 32 x 32 cells, as counting begins at 0.
    const std::string place = "row=\"" + std::to_string(aRow) + "\" column=\"" + std::to_string(aColumn) + "\"";
    for (int i = 0; i < aGrids; ++i) {
      text += R"(<item><widget class="QWidget" name="w"><layout class="QGridLayout" name="g"><item )" + place +
              R"(><widget class="QLabel" name="l"/></item></layout></widget></item>)";
    }
    return text + "</layout></widget></ui>";
  };
  // A root whose style sheet of aCharacters characters applies to aLabels labels.
  const auto styled = [](int aCharacters, int aLabels) {
    std::string sheet;
    for (int rule = 0;; ++rule) {
      // Each rule names a label by its own number, so the rules cannot be shared and the sheet is
      // real work for every label it applies to.
      const std::string next = "QLabel#l" + std::to_string(rule) + " { color: #123456; }\n";
      // Stops before the rule that would not fit, so no rule is cut in the middle.
      if (sheet.size() + next.size() > static_cast<std::size_t>(aCharacters)) break;
      sheet += next;
    }
    // Fills the rest with spaces, which mean nothing in a style sheet, so the text has exactly the
    // length asked for and can stand right at the bound.
    sheet.resize(static_cast<std::size_t>(aCharacters), ' ');
    std::string text = R"(<ui version="4.0"><widget class="QWidget" name="root"><property name="styleSheet"><string>)" +
                       sheet + R"(</string></property><layout class="QVBoxLayout" name="v">)";
    for (int i = 0; i < aLabels; ++i) {
      text += R"(<item><widget class="QLabel" name="l)" + std::to_string(i) + R"("/></item>)";
    }
    return text + "</layout></widget></ui>";
  };
  // A root widget with aCount attributes: its class, its name and namespace declarations (which the
  // builder passes over), or attributes of other names (which it refuses, once the XML reader has
  // compared each with all before it).
  const auto attributes = [](int aCount, bool aDeclarations) {
    std::string text = R"(<ui version="4.0"><widget class="QWidget" name="root")";
    // Counting begins at 2 because class and name are already two attributes: a count of 4 adds a2
    // and a3. The numbers keep the names different, as XML allows no attribute twice.
    for (int i = 2; i < aCount; ++i) text += (aDeclarations ? " xmlns:a" : " a") + std::to_string(i) + "=\"x\"";
    return text + "/></ui>";
  };
  // <ui> and the root stand at levels 1 and 2; each tool tip is two elements.
  const int levelsAtBound = VX_LAYOUT_DEPTH_MAX - 2;
  // With a bound of 10 this gives (10 - 2) / 2 = 4 tool tips and 2 + 8 = 10 elements. One tip more
  // makes 12.
  const int tipsAtBound = (VX_LAYOUT_ELEMENTS_MAX - 2) / 2;
  // A grid of 128 x 256 cells has as many cells as the bound.
  static_assert(128 * 256 == VX_LAYOUT_GRID_CELLS_MAX);
  struct Case {
    const char* name;
    std::string text;
    bool loads;
  };
  // Most limits are tried in pairs, at the bound and just beyond it, so a limit that moves by one
  // shows. The root counts as a widget, so the bound less one sibling still loads. Row 127 and
  // column 255 make 128 x 256 = 32,768 cells, row 128 makes 33,024. Cells add up over all grids of
  // a layout: 32 x 1,024 reach the bound, 33 x 1,024 pass it. A span of -1 means up to the last
  // row or column and is accepted, while a negative position is refused.
  const std::vector<Case> cases = {
      {"nesting at the bound", layout(levelsAtBound, 0, 0), true},
      {"one level more", layout(levelsAtBound + 1, 0, 0), false},
      {"1,000 levels", layout(1000, 0, 0), false},
      {"widgets at the bound", layout(0, VX_LAYOUT_WIDGETS_MAX - 1, 0), true},
      {"one widget more", layout(0, VX_LAYOUT_WIDGETS_MAX, 0), false},
      {"elements at the bound", layout(0, 0, tipsAtBound), true},
      {"two elements more", layout(0, 0, tipsAtBound + 1), false},
      {"a document type", "<!DOCTYPE ui [<!ENTITY t \"tip\">]>" + layout(0, 0, 1), false},
      {"a grid item over 2,000,000,000 rows and columns",
       grid({R"(row="0" column="0" rowspan="2000000000" colspan="2000000000")"}), false},
      {"a grid item at row and column 100,000,000", grid({R"(row="100000000" column="100000000")"}), false},
      {"a grid item at row -1", grid({R"(row="-1" column="0")"}), false},
      {"a grid item at column -3", grid({R"(row="0" column="-3")"}), false},
      {"a form row of 100,000,000",
       R"(<ui version="4.0"><widget class="QWidget" name="root"><layout class="QFormLayout" name="f">)"
       R"(<item row="100000000" column="0"><widget class="QLabel" name="l"/></item></layout></widget></ui>)",
       false},
      {"spans to the last row and column",
       grid({R"(row="0" column="0")", R"(row="1" column="1" rowspan="-1" colspan="-1")"}), true},
      {"grid cells at the bound", grid({R"(row="127" column="255")"}), true},
      {"one grid row more", grid({R"(row="128" column="255")"}), false},
      {"32 grids of 32 x 32 cells", grids(32, 31, 31), true},
      {"33 grids of 32 x 32 cells", grids(33, 31, 31), false},
      {"attributes at the bound", attributes(VX_LAYOUT_ATTRIBUTES_MAX, true), true},
      {"one attribute more", attributes(VX_LAYOUT_ATTRIBUTES_MAX + 1, true), false},
      {"60,000 attributes", attributes(60000, false), false},
      {"style sheets at the bound over 3,000 labels", styled(VX_LAYOUT_STYLE_SHEETS_MAX, 3000), true},
      {"a style sheet of 3.6 MiB over 3,000 labels", styled(3600 << 10, 3000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Making the loader, loading, showing and deleting the widgets all lie inside the measured
    // function, so the cost of each counts.
    const VxLoadCost cost = MeasureLoad([&] {
      VxLayoutLoader loader;
      std::string error;
      std::unique_ptr<QWidget> root(loader.Load(c.text, nullptr, error));
      // Qt's layouts do their work when the window is shown.
      if (root) root->show();
      QApplication::processEvents();
      // The outcome comes back as one number: 1 for loaded, 0 for refused with a message, -1 for
      // refused without one. The check below expects 0 for a refusal, so a silent one fails.
      return root ? 1 : error.empty() ? -1 : 0;
    });
    ASSERT_TRUE(cost.mMeasured);
    // The figures are printed for every case, so a slow rise can be seen before it reaches the
    // limits.
    std::printf("  %-48s %7zu bytes: %.3f s, %.1f MB\n", c.name, c.text.size(), cost.mSeconds, cost.mPeakGrowthMb);
    EXPECT_EQ(cost.mResult, c.loads ? 1 : 0);
    // Time and memory are held to their limits only in builds where the figures mean something;
    // whether a layout loads is checked in all of them. The limits apply to refused and accepted
    // layouts alike: a refusal has to come before the costly work, and a layout at the bound has
    // to stay affordable.
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
}

// Tries two layouts that are valid XML but not a program window: a stack that lacks the main
// screen, and a root that is no stack at all.
TEST(LayoutLoader, ALayoutWithoutTheScreensIsRefused) {
  VxAppShellOptions options;
  options.mPorts.emplace(VxFakeScreenPorts::Ports(std::make_shared<VxFakeScreenPorts>()));
  options.mLayoutText = R"(<ui version="4.0"><widget class="VxScreenStack" name="screens">
    <widget class="VxSplashScreen" name="Splash"/></widget></ui>)";
  VxAppShell app(options);
  // The window is refused as a whole: having the splash screen alone is not enough to begin with.
  EXPECT_FALSE(app.BuildWindow());
  // The text names the missing screen, so whoever edits the layout learns what to add.
  EXPECT_NE(app.BuildFailure().find("MainWindow"), std::string::npos);
  // Only the layout is replaced; the second shell is built from the same options otherwise.
  options.mLayoutText = R"(<ui version="4.0"><widget class="QWidget" name="screens"/></ui>)";
  VxAppShell other(options);
  EXPECT_FALSE(other.BuildWindow());
  // A different reason from the first, so the two faults can be told apart by their text.
  EXPECT_NE(other.BuildFailure().find("screen stack"), std::string::npos);
}

}  // namespace
