// Accessibility of the window with the program's own layout (offscreen, fake engine): every button and
// input of the main window and of its popups has a name a screen reader announces; Tab reaches, page by
// page, every control of the window that takes the focus, each under a name, and Tab goes round every
// popup's controls in the same way; the theme draws a frame around the control with the keyboard
// focus; Tab and Shift+Tab go through the log-in form in reading order and stay inside the popup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "VxAccessibleNames.h"
#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxAppShell.h"
#include "VxCommunityBrowse.h"
#include "VxDownloadDialogs.h"
#include "VxEditPopups.h"
#include "VxExportPage.h"
#include "VxFakeScreenPorts.h"
#include "VxFeedPopups.h"
#include "VxLane.h"
#include "VxLibraryPage.h"
#include "VxNoticesPage.h"
#include "VxPackedLayout.h"
#include "VxPhrasePage.h"
#include "VxPlainList.h"
#include "VxProjectPage.h"
#include "VxRecoverWizard.h"
#include "VxRowButton.h"
#include "VxScreenStack.h"
#include "VxSignupWizard.h"
#include "VxSongListRows.h"
#include "VxSoundfontList.h"
#include "VxStructurePage.h"
#include "VxTextView.h"
#include "VxTune.h"
#include "VxVoiceBanks.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

class Accessibility : public ::testing::Test {
 protected:
  Accessibility() : mFakes(std::make_shared<VxFakeScreenPorts>()), mFolder(fs::temp_directory_path() / Name()) {
    fs::remove_all(mFolder);
    fs::create_directories(mFolder / "0.9.1");
    VxAppShellOptions options;
    options.mProgramFolder = (mFolder / "0.9.1").string();
    options.mPorts.emplace(VxFakeScreenPorts::Ports(mFakes));
    options.mLibraryCheck = [](const std::string&) { return VxLibraryCheck{0, {}}; };
    const VxLayoutText layout = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui");
    EXPECT_EQ(layout.mCode, 0) << layout.mProblem;
    options.mLayoutText = layout.mText;
    mApp = std::make_unique<VxAppShell>(options);
    mApp->SetDataFolder(mFolder.string());
  }
  ~Accessibility() override {
    mApp.reset();
    fs::remove_all(mFolder);
  }
  static std::string Name() {
    return "vx-access-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // Builds and shows the window and ticks it to the running main window; the account popup the start
  // opens is left open.
  void StartToTheMainWindow() {
    ASSERT_TRUE(mApp->BuildWindow()) << mApp->BuildFailure();
    mApp->Screens()->resize(1280, 800);
    mApp->Screens()->show();
    mApp->Screens()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mApp->Screens()));
    mApp->Start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Screen().Startup().Phase() != VX_STARTUP_RUNNING && std::chrono::steady_clock::now() < deadline) {
      mApp->RunTick();
      QTest::qWait(5);
    }
    ASSERT_EQ(Screen().Startup().Phase(), VX_STARTUP_RUNNING);
  }
  VxMainScreen& Screen() { return *mApp->MainScreen(); }
  void CloseAllPopups() {
    while (Screen().Core().IsPopupOpen()) Screen().Core().CloseTopPopup();
    QApplication::processEvents();
  }
  QWidget* TopPopup() {
    const auto& popups = Screen().Core().PopupStack();
    return popups.empty() ? nullptr : Screen().Host().PopupLayer(popups.back());
  }

  // A popup of the window, opened as the window opens it (empty: the popup the start opened). Where the
  // page needs what this fake engine lacks (a community song, a selected project song, a song part),
  // the popup is built of the same content as the page builds it. A wizard names its stack of pages.
  struct PopupOpening {
    std::string mPopup;
    std::function<void()> mOpen;
    std::string_view mPages = {};
  };
  std::vector<PopupOpening> PopupsOfTheWindow() {
    VxScreenCore& core = Screen().Core();
    auto build = [&core](const std::string& aTitle, VxPopupSize aSize, std::function<QWidget*(QWidget*)> aBuild) {
      core.OpenPopup(
          VxPopupRequest{aTitle, VxWidgetContent{aTitle, std::move(aBuild)}, aSize, core.PopupOverlayColour()});
    };
    const VxPopupSong song{QImage(), "Ann", "Tune", 3};
    std::vector<PopupOpening> openings = {
        {"account creation at the start", {}, VX_SIGNUP_PAGES},
        {"log-in", [this] { Screen().Account().OpenLogInDialog(); }},
        {"account recovery", [this] { Screen().Account().OpenAccountRecovery(); }, VX_RECOVERY_PAGES},
        {"account creation", [this] { Screen().Account().OpenAccountCreation(); }, VX_SIGNUP_PAGES},
        {"settings", [this] { Screen().Account().OpenSettings(); }},
        {"password change", [this] { Screen().Account().OpenPasswordChange(); }},
        {"email change", [this] { Screen().Account().OpenEmailChange(); }},
        {"profile", [this] { Screen().Account().OpenProfileEditor(); }},
        {"notice after the log-in", [this] { Screen().Notices().AfterLogInGreeting(); }},
        {"welcome", [this] { Screen().Notices().ShowWelcome(); }},
        {"update offer", [this] { Screen().Notices().OfferUpdate(); }},
        {"about", [this] { Screen().Notices().OpenAbout(); }},
        {"add a SoundFont", [this] { Screen().Library().OpenAddSoundfontDialog(); }},
        {"open a project", [this] { Screen().Project().OpenLoadProjectDialog(); }},
        {"save the project", [this] { Screen().Project().SaveProject(true); }},
        {"new project settings", [this] { Screen().Project().OpenNewProjectSettings(); }},
        {"project settings", [this] { Screen().Project().OpenProjectSettings(); }},
        {"song properties",
         [build] {
           build("Song Properties", VX_SONG_PROPERTIES_SIZE, [](QWidget* aParent) -> QWidget* {
             return new VxSongPropertiesPane("Ann", "Tune", "120", false, {}, {}, {}, aParent);
           });
         }},
        {"track settings",
         [this] {
           mFakes->mLibrary.mInstrumentLibrary = std::make_shared<VxVoiceBanks>();
           auto soundfonts = std::make_shared<VxSoundfontList>();
           soundfonts->LoadFiles({(mFolder / "Strings.sf2").string()});
           mFakes->mLibrary.mSoundfontLibrary = soundfonts;
           auto track = std::make_shared<VxLane>();
           track->SetName("Lead");
           Screen().Structure().OpenTrackSettings(track);
         }},
        {"insert a song part",
         [build] {
           build(std::string(VX_TEXT_INSERT_PART_TITLE), VX_INSERT_PART_SIZE, [](QWidget* aParent) -> QWidget* {
             return new VxSectionPickPane({"Chorus", "Verse"}, {}, {}, aParent);
           });
         }},
        {"MIDI export",
         [this] {
           mFakes->mCurrentSong.mSong = std::make_shared<VxTune>();
           Screen().Export().OpenMidiExportDialog();
         }},
        {"audio export",
         [this] {
           mFakes->mCurrentSong.mSong = std::make_shared<VxTune>();
           Screen().Export().OpenAudioExportDialog();
         }},
        {"download", [this] { Screen().Downloads().OpenDownloadPopup("Downloading", {}); }},
        {"genre filter", [this] { Screen().CommunityBrowse().OpenDiscoveriesGenreFilter(); }},
        {"comment",
         [build, song] {
           build(VX_COMMENT_POPUP_TITLE, {false, 500, 480},
                 [song](QWidget* aParent) -> QWidget* { return new VxCommentPane(song, 1, 1, {}, {}, aParent); });
         }},
        {"share",
         [build, song] {
           build(VX_SHARE_POPUP_TITLE, {false, 500, 480},
                 [song](QWidget* aParent) -> QWidget* { return new VxSharePane(song, 1, false, {}, {}, aParent); });
         }},
        {"message box", [&core] { core.ShowMessageBox(VX_MESSAGE_INFORMATION, "Saved", core.CloseTopPopupAction()); }},
        {"confirmation",
         [&core] { core.ShowConfirmation(VX_MESSAGE_INFORMATION, "Remove the song?", "No", "Yes", {}, {}); }},
        {"wait box", [&core] { core.ShowWaitBox("Exporting audio..."); }},
    };
    for (const int kind : {VX_VARIATION_OCTAVE_CHANGE, VX_VARIATION_RANDOM_OFFSET, VX_VARIATION_DOUBLE_VOICE,
                           VX_VARIATION_TRIPLE_VOICE, VX_VARIATION_VELOCITY_RAMP}) {
      openings.push_back({VxVariationPopupFor(kind)->mTitle, [this, kind] {
                            Screen().Phrase().OpenVariationDialog(VxJson{{"Type", kind}});
                          }});
    }
    return openings;
  }
  // Closes every popup and opens one; its layer.
  QWidget* OpenOnly(const PopupOpening& aOpening) {
    if (aOpening.mOpen) {
      CloseAllPopups();
      aOpening.mOpen();
      QApplication::processEvents();
    }
    return TopPopup();
  }

  std::shared_ptr<VxFakeScreenPorts> mFakes;
  fs::path mFolder;
  std::unique_ptr<VxAppShell> mApp;
};

TEST_F(Accessibility, EveryControlOfTheMainWindowHasAName) {
  StartToTheMainWindow();
  CloseAllPopups();
  const QStringList unnamed = VxAccessibleNames::UnnamedControls(mApp->Screens());
  EXPECT_TRUE(unnamed.isEmpty()) << "controls without an accessible name:\n  " << unnamed.join("\n  ").toStdString();
}

TEST_F(Accessibility, EveryControlOfThePopupsHasAName) {
  StartToTheMainWindow();
  for (const PopupOpening& opening : PopupsOfTheWindow()) {
    SCOPED_TRACE(opening.mPopup);
    QWidget* popup = OpenOnly(opening);
    ASSERT_TRUE(popup);
    const QStringList unnamed = VxAccessibleNames::UnnamedControls(popup);
    EXPECT_TRUE(unnamed.isEmpty()) << "controls without an accessible name:\n  " << unnamed.join("\n  ").toStdString();
  }
}

// The names come from what the user sees: the tool tip of an icon-only button, the label in front of
// an input, else its placeholder; a name given by code stays; a caption is Qt's own name.
TEST(AccessibleNames, FilledFromWhatTheUserSees) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* icon = new QToolButton(&form);
  icon->setToolTip("<b>Play</b> the song");
  layout->addWidget(icon);
  layout->addWidget(new QLabel("Username:", &form));
  auto* name = new QLineEdit(&form);
  layout->addWidget(name);
  auto* search = new QLineEdit(&form);
  search->setPlaceholderText("Search artists");
  layout->addWidget(search);
  auto* given = new QToolButton(&form);
  given->setToolTip("Delete");
  given->setAccessibleName("Remove the song");
  layout->addWidget(given);
  auto* caption = new QPushButton("Log In", &form);
  caption->setToolTip("Logs you in");
  layout->addWidget(caption);
  auto* bare = new QToolButton(&form);
  bare->setObjectName("bareButton");
  layout->addWidget(bare);

  EXPECT_EQ(VxAccessibleNames::UnnamedControls(&form).size(), 4);
  VxAccessibleNames::FillTree(&form);
  EXPECT_EQ(VxAccessibleNames::SpokenName(icon), "Play the song");
  EXPECT_EQ(VxAccessibleNames::SpokenName(name), "Username");
  EXPECT_EQ(VxAccessibleNames::SpokenName(search), "Search artists");
  EXPECT_EQ(VxAccessibleNames::SpokenName(given), "Remove the song");
  EXPECT_EQ(VxAccessibleNames::SpokenName(caption), "Log In");
  EXPECT_TRUE(caption->accessibleName().isEmpty()) << "a caption that changes later is still announced";
  EXPECT_EQ(VxAccessibleNames::UnnamedControls(&form), QStringList{"QToolButton bareButton"});
}

// The theme draws the keyboard focus: a control looks different with the focus than without it, and
// the difference is the focus colour.
TEST_F(Accessibility, TheThemeDrawsAFocusFrame) {
  ASSERT_TRUE(mApp->BuildWindow()) << mApp->BuildFailure();  // applies the theme
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  struct Case {
    const char* mKind;
    QWidget* mWidget;
    QColor mFocus = QColor(0x3d, 0xdc, 0x97);  // the theme's accent
  };
  auto styled = [](QWidget* aWidget, const char* aStyle) {
    aWidget->setProperty("vxStyle", aStyle);
    return aWidget;
  };
  auto* combo = new QComboBox();
  combo->addItems({"Rock", "Jazz"});
  auto* list = new QListView();
  list->setFixedHeight(60);
  // A text of a file looks like a label until it has the focus.
  auto* textView = new VxTextView();
  textView->setPlainText("A line of the licence.");
  // The account popups have a look of their own.
  auto* accountPane = new QWidget();
  VxApplyAccountLook(accountPane);
  auto* accountLayout = new QVBoxLayout(accountPane);
  auto* accountButton = new QPushButton("Log In", accountPane);
  auto* accountCheck = new QCheckBox("Do not show this again", accountPane);
  accountLayout->addWidget(accountButton);
  accountLayout->addWidget(accountCheck);
  layout->addWidget(accountPane);
  const QColor accountFocus(0x7c, 0xb7, 0xff);
  // A row that opens what it shows holds the row's text.
  auto* rowButton = styled(new VxRowButton(), "row");
  (new QHBoxLayout(rowButton))->addWidget(new QLabel("a.tuvora  /songs"));
  const std::vector<Case> cases = {
      {"push button", new QPushButton("Save")},
      {"link button", styled(new QPushButton("Forgot Password?"), "link")},
      {"row button", rowButton},
      {"tool button", new QToolButton()},
      {"header button", styled(new QToolButton(), "header")},
      {"transport button", styled(new QToolButton(), "transport")},
      {"text box", new QLineEdit("text")},
      {"check box", new QCheckBox("Do not show this again")},
      {"drop-down list", combo},
      {"list", list},
      {"slider", new QSlider(Qt::Horizontal)},
      {"text view", textView},
      {"account pane button", accountButton, accountFocus},
      {"account pane check box", accountCheck, accountFocus},
  };
  for (const Case& c : cases) {
    c.mWidget->setFocusPolicy(Qt::StrongFocus);
    if (!c.mWidget->parentWidget()) layout->addWidget(c.mWidget);
  }
  auto* elsewhere = new QPushButton("Elsewhere");
  layout->addWidget(elsewhere);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto countColour = [](const QImage& aImage, const QColor& aColour) {
    int count = 0;
    for (int y = 0; y < aImage.height(); ++y) {
      for (int x = 0; x < aImage.width(); ++x) count += QColor(aImage.pixel(x, y)) == aColour;
    }
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mKind);
    elsewhere->setFocus();
    QApplication::processEvents();
    const QImage without = c.mWidget->grab().toImage();
    c.mWidget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(c.mWidget->hasFocus());
    const QImage with = c.mWidget->grab().toImage();
    EXPECT_NE(with, without) << "the focus is not shown";
    EXPECT_GT(countColour(with, c.mFocus), countColour(without, c.mFocus)) << "the focus colour is not drawn";
  }
}

// Tab goes through the log-in form in reading order and wraps inside the popup; Shift+Tab goes back.
TEST_F(Accessibility, APopupTakesTheFocusToItsControlAndGivesItBackWhenItCloses) {
  StartToTheMainWindow();
  // The catalogue page is shown; the popups of the start and of the page's first visit (and those their
  // background tasks open a little later) are closed first.
  Screen().Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_CATALOGUE_PAGE);
  for (int tick = 0; tick < 40; ++tick) {
    mApp->RunTick();
    QTest::qWait(5);
    CloseAllPopups();
  }
  ASSERT_TRUE(Screen().Core().PopupStack().empty());
  auto* list = mApp->Screens()->findChild<QListView*>(QString::fromUtf8(VX_WIDGET_CATALOGUE_SONG_LIST.data()));
  ASSERT_TRUE(list);
  list->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), list);
  // A wait box has no control: its layer holds the focus, under the popup's name.
  Screen().Core().ShowWaitBox("Retrieving song...");
  QApplication::processEvents();
  QWidget* wait = TopPopup();
  ASSERT_TRUE(wait);
  EXPECT_EQ(QApplication::focusWidget(), wait);
  // A popup without a title is named by its message.
  EXPECT_EQ(wait->accessibleName(), "Retrieving song...");
  // A message box above it: its button has the focus, so Enter or Space answers it.
  Screen().Core().ShowMessageBox(VX_MESSAGE_INFORMATION, "Saved", Screen().Core().CloseTopPopupAction());
  QApplication::processEvents();
  QWidget* box = TopPopup();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->accessibleName(), "Saved");
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused);
  EXPECT_TRUE(box->isAncestorOf(focused)) << focused->objectName().toStdString();
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(focused)) << focused->objectName().toStdString();
  // Closing gives the focus back, step by step, to what had it before.
  Screen().Core().CloseTopPopup();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), wait);
  ASSERT_EQ(Screen().Core().PopupStack().size(), 1u);
  Screen().Core().CloseTopPopup();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), list)
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "(none)");
}

// A popup with a field to type into opens with the focus in that field: what the user types goes there,
// and the first Space is a character, not a press of OK.
TEST_F(Accessibility, APopupWithAFieldOpensWithTheFocusInIt) {
  StartToTheMainWindow();
  CloseAllPopups();
  int confirmed = 0;
  VxScreenCore& core = Screen().Core();
  const VxPopupSong song{QImage(), "Ann", "Tune", 3};
  struct Case {
    const char* mName;
    std::function<void()> mOpen;
    const char* mField;
  };
  const Case cases[] = {
      {"the comment popup",
       [&] {
         core.OpenPopup({VX_COMMENT_POPUP_TITLE,
                         VxWidgetContent{"comment",
                                         [&](QWidget* aParent) -> QWidget* {
                                           return new VxCommentPane(
                                               song, 1, 1, [&](std::int64_t, const std::string&) { ++confirmed; }, {},
                                               aParent);
                                         }},
                         {false, 500, 480},
                         core.PopupOverlayColour()});
       },
       "commentField"},
      {"the share popup",
       [&] {
         core.OpenPopup({VX_SHARE_POPUP_TITLE,
                         VxWidgetContent{"share",
                                         [&](QWidget* aParent) -> QWidget* {
                                           return new VxSharePane(
                                               song, 1, false,
                                               [&](const std::string&, std::int64_t, bool) { ++confirmed; }, {},
                                               aParent);
                                         }},
                         {false, 500, 480},
                         core.PopupOverlayColour()});
       },
       "descriptionField"},
      {"the project save dialog", [&] { Screen().Project().SaveProject(true); }, "fileNameField"},
      {"the project open dialog", [&] { Screen().Project().OpenLoadProjectDialog(); }, "fileNameField"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    c.mOpen();
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName().toStdString(), c.mField);
    QTest::keyClicks(focused, "so good");
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_EQ(focused->property(qobject_cast<QLineEdit*>(focused) ? "text" : "plainText").toString(), "so good ");
    EXPECT_EQ(confirmed, 0);
    CloseAllPopups();
  }

  // Tab in the profile's text about oneself moves on to the next control instead of typing a tab.
  Screen().Account().OpenProfileEditor();
  QApplication::processEvents();
  auto* bio = TopPopup()->findChild<QPlainTextEdit*>(QString::fromUtf8(VX_PROFILE_BIO_INPUT.data()));
  ASSERT_NE(bio, nullptr);
  bio->setFocus();
  QTest::keyClick(bio, Qt::Key_Tab);
  EXPECT_FALSE(bio->toPlainText().contains(QLatin1Char('\t')));
  EXPECT_NE(QApplication::focusWidget(), bio);
}

// "class objectName" of a widget, for messages.
std::string Described(const QWidget* aWidget) {
  if (!aWidget) return "(none)";
  return std::string(aWidget->metaObject()->className()) + " " + aWidget->objectName().toStdString();
}

// The tab walk of a part of the window (the whole window, or a popup's layer) from the control that has
// the focus: Tab goes round and comes back to it, and never leaves the part. Every control of the part
// shown that takes the focus in any way (a click included) is one of the stops, so the keyboard reaches
// all that the mouse reaches, and a screen reader announces every stop by a name; aLeftOut: the object
// names of widgets that take a click's focus but are no stop. The count of the controls.
std::size_t ExpectTabGoesRound(QWidget* aPart, const std::vector<std::string_view>& aLeftOut = {}) {
  std::vector<QWidget*> focusable;
  for (QWidget* widget : aPart->findChildren<QWidget*>()) {
    const bool leftOut =
        std::find(aLeftOut.begin(), aLeftOut.end(), widget->objectName().toStdString()) != aLeftOut.end();
    if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy() &&
        !leftOut) {
      focusable.push_back(widget);
    }
  }
  QWidget* first = QApplication::focusWidget();
  EXPECT_TRUE(first && (first == aPart || aPart->isAncestorOf(first))) << "the focus is not here: " << Described(first);
  if (!first) return focusable.size();
  std::vector<QWidget*> stops = {first};
  for (std::size_t step = 0; step < focusable.size() + 10; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    EXPECT_TRUE(now) << "after Tab number " << step + 1;
    if (!now || now == first) break;
    stops.push_back(now);
  }
  std::string walk;
  for (QWidget* stop : stops) walk += "\n  " + Described(stop);
  EXPECT_EQ(QApplication::focusWidget(), first) << "Tab does not come round to where it started:" << walk;
  auto isStop = [&](QWidget* aWidget) { return std::find(stops.begin(), stops.end(), aWidget) != stops.end(); };
  for (QWidget* widget : focusable) {
    EXPECT_TRUE(isStop(widget)) << "Tab never reaches " << Described(widget) << "; the walk:" << walk;
  }
  // The texts of files and of the server among them: Tab stops at every one shown that holds a text.
  for (VxTextView* text : aPart->findChildren<VxTextView*>()) {
    if (text->isVisible() && !text->document()->isEmpty()) {
      EXPECT_TRUE(isStop(text)) << "Tab never reaches " << Described(text);
    }
  }
  for (QWidget* stop : stops) {
    EXPECT_TRUE(stop == aPart || aPart->isAncestorOf(stop))
        << "Tab leaves to " << Described(stop) << "; the walk:" << walk;
    EXPECT_FALSE(VxAccessibleNames::SpokenName(stop).isEmpty()) << "a stop without a name: " << Described(stop);
  }
  return focusable.size();
}

// The tab walk of the window, page by page: from the page tabs, Tab goes round the window and comes back.
TEST_F(Accessibility, TheTabWalkOfEveryPageReachesEveryFocusableControlAndNamesEachStop) {
  StartToTheMainWindow();
  struct Page {
    std::string_view mPage;
    std::string_view mPanel;  // a tabbed panel inside the page, and its tab (empty: none)
    std::string_view mTab;
  };
  const Page pages[] = {
      {VX_WIDGET_HOME_PAGE, {}, {}},
      {VX_WIDGET_COMMUNITY_PAGE, VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ACTIVITY_TAB},
      {VX_WIDGET_COMMUNITY_PAGE, VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB},
      {VX_WIDGET_COMMUNITY_PAGE, VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_REMIXES_TAB},
      {VX_WIDGET_COMMUNITY_PAGE, VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_CHARTS_TAB},
      {VX_WIDGET_COMMUNITY_PAGE, VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB},
      {VX_WIDGET_CATALOGUE_PAGE, {}, {}},
      {VX_WIDGET_PROJECT_PAGE, {}, {}},
      {VX_WIDGET_STRUCTURE_PAGE, {}, {}},
      {VX_WIDGET_PHRASE_PAGE, {}, {}},
      {VX_WIDGET_LIBRARY_PAGE, VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SYSTEM_LIBRARY_TAB},
      {VX_WIDGET_LIBRARY_PAGE, VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SOUNDFONTS_TAB},
  };
  QWidget* window = mApp->Screens();
  for (const Page& page : pages) {
    SCOPED_TRACE(std::string(page.mPage) + " " + std::string(page.mTab));
    Screen().Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, page.mPage);
    if (!page.mPanel.empty()) Screen().Host().SetCurrentTab(page.mPanel, page.mTab);
    // The popups of the start and of the page's first visit (and those their tasks open) are closed.
    for (int tick = 0; tick < 20; ++tick) {
      mApp->RunTick();
      QTest::qWait(5);
      CloseAllPopups();
    }
    ASSERT_TRUE(Screen().Core().PopupStack().empty());
    // The walk starts in the page tabs (the tabbed panel hands the focus to its tab bar).
    QWidget* pageTabs = Screen().Host().Widget(VX_WIDGET_MAIN_PAGES);
    ASSERT_TRUE(pageTabs);
    pageTabs->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() && pageTabs->isAncestorOf(QApplication::focusWidget()));
    EXPECT_GT(ExpectTabGoesRound(window), 0u);
  }
}

// The tab walk of every popup of the window: from the control the popup opens with, Tab goes round the
// popup's controls, reaches each one and comes back, and every stop has a name. A wizard is walked page
// by page, each from its first control.
TEST_F(Accessibility, TheTabWalkOfEveryPopupStaysInItReachesEveryFocusableControlAndNamesEachStop) {
  StartToTheMainWindow();
  // The message of a message box, a question or a wait box can be selected with the mouse (a click gives
  // it the focus), not with the keyboard: it is read, and Tab passes it by.
  const std::vector<std::string_view> leftOut = {"boxMessage"};
  for (const PopupOpening& opening : PopupsOfTheWindow()) {
    SCOPED_TRACE(opening.mPopup);
    QWidget* popup = OpenOnly(opening);
    ASSERT_TRUE(popup);
    if (opening.mPages.empty()) {
      ExpectTabGoesRound(popup, leftOut);
      continue;
    }
    auto* pages = popup->findChild<QStackedWidget*>(QString::fromUtf8(opening.mPages.data()));
    ASSERT_TRUE(pages);
    for (int page = 0; page < pages->count(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      pages->setCurrentIndex(page);
      // From the popup's layer, Tab goes to the page's first control.
      popup->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(popup, Qt::Key_Tab);
      EXPECT_GT(ExpectTabGoesRound(popup, leftOut), 0u);
    }
  }
}

TEST_F(Accessibility, TabGoesThroughTheLogInFormInReadingOrder) {
  StartToTheMainWindow();
  CloseAllPopups();
  Screen().Account().OpenLogInDialog();
  QApplication::processEvents();
  QWidget* popup = TopPopup();
  ASSERT_TRUE(popup);
  const std::vector<std::string_view> order = {VX_LOG_IN_NAME_INPUT, VX_LOG_IN_PASSWORD_INPUT, VX_LOG_IN_OK_BUTTON,
                                               VX_LOG_IN_RECOVER_BUTTON, VX_LOG_IN_CANCEL_BUTTON};
  auto focused = [] {
    QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName().toStdString() : std::string("(none)");
  };
  ASSERT_EQ(focused(), VX_LOG_IN_NAME_INPUT) << "the form starts in the user name (none is stored)";
  for (std::size_t step = 1; step <= order.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), order[step % order.size()]) << "after Tab number " << step;
  }
  for (std::size_t step = 1; step <= order.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), order[(order.size() * 2 - step) % order.size()]) << "after Shift+Tab number " << step;
  }
  // Typing and Enter log in from the keyboard alone.
  QTest::keyClicks(QApplication::focusWidget(), "ada");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "secret");
  EXPECT_EQ(popup->findChild<QLineEdit*>(QString::fromUtf8(VX_LOG_IN_NAME_INPUT.data()))->text(), "ada");
  EXPECT_EQ(popup->findChild<QLineEdit*>(QString::fromUtf8(VX_LOG_IN_PASSWORD_INPUT.data()))->text(), "secret");
}

// The artist page's follow button is announced as what it shows, from the keyboard: Space follows,
// Space and Enter on "Yes" stop following; its tool tip says the same.
TEST_F(Accessibility, TheFollowButtonIsAnnouncedAsItShows) {
  mFakes->mBrowse.mCommunityServer = [](const std::string& aCall, const VxJson&) -> VxJson {
    const VxJson artist = {{"id", 42},     {"display_name", "Ann"}, {"avatar", "DEF"},
                           {"bio", "bio"}, {"register_time", 1},    {"followers", 1},
                           {"score", 40},  {"discoveries", 0},      {"remixes", 0}};
    if (aCall == "artists") return {{"status", 0}, {"result", VxJson::array({artist})}};
    if (aCall == "follow") return {{"status", 0}, {"followed", true}};
    return {{"status", 0}};
  };
  StartToTheMainWindow();
  CloseAllPopups();
  auto tickUntil = [this](const std::function<bool()>& aDone) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!aDone() && std::chrono::steady_clock::now() < deadline) {
      mApp->RunTick();
      QTest::qWait(5);
    }
    return aDone();
  };
  auto* button = Screen().findChild<QToolButton*>(QString::fromUtf8(VX_WIDGET_FOLLOW_ARTIST_BUTTON.data()));
  ASSERT_TRUE(button);
  auto heard = [button] {
    return std::vector<std::string>{button->text().toStdString(), VxAccessibleNames::SpokenName(button).toStdString(),
                                    button->toolTip().toStdString()};
  };
  auto boxShowing = [this](const char* aButton) {
    QWidget* top = TopPopup();
    return top && top->findChild<QPushButton*>(aButton) && top->findChild<QPushButton*>(aButton)->isVisible();
  };
  Screen().Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE);
  Screen().Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB);
  Screen().CommunityBrowse().ShowArtistList();
  ASSERT_TRUE(tickUntil([&] { return !Screen().Core().IsPopupOpen() && button->isEnabled() && button->isVisible(); }));
  EXPECT_EQ(heard(), (std::vector<std::string>{"Follow", "Follow the artist", "Follow the artist"}));

  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_TRUE(tickUntil([&] { return boxShowing("boxOkButton") && !boxShowing("boxCancelButton"); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // "You are now following Ann!"
  ASSERT_TRUE(tickUntil([&] { return !Screen().Core().IsPopupOpen(); }));
  EXPECT_EQ(heard(), (std::vector<std::string>{"Following", "Following the artist", "Following the artist"}));

  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_TRUE(tickUntil([&] { return boxShowing("boxCancelButton"); }));  // "Stop following this artist?"
  QWidget* yes = TopPopup()->findChild<QPushButton*>("boxOkButton");
  yes->setFocus(Qt::TabFocusReason);
  QTest::keyClick(yes, Qt::Key_Return);
  ASSERT_TRUE(tickUntil([&] { return !Screen().Core().IsPopupOpen() && button->text() == "Follow"; }));
  EXPECT_EQ(heard(), (std::vector<std::string>{"Follow", "Follow the artist", "Follow the artist"}));
}

}  // namespace
