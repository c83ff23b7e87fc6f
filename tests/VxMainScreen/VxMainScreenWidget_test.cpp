// The main screen as a widget (offscreen): popups that dim and block the screen beneath until their
// task's handler closes them, the boxes' titles, sizes and buttons, the playback display and tab
// navigation on real widgets, and pictures of the screen with a wait box and a confirmation over it
// (written to $VX_SCREEN_SAMPLE_DIR when it is set).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "VxCurrentSongDisplay.h"
#include "VxEngine.h"
#include "VxFakeScreenPorts.h"
#include "VxLogCapture.h"
#include "VxMainScreen.h"
#include "VxMediaShelf.h"
#include "VxPlaybackDisplay.h"
#include "VxProjectPage.h"
#include "VxScreenFixture.h"
#include "VxTabNavigation.h"
#include "VxTransportPage.h"
#include "VxTune.h"

namespace {

using namespace std::chrono_literals;

// Fixture for the tests that run on fake ports. The fakes are shared between test and screen, so a
// test sets state in mFakes and the screen reads it, and what the screen sends out is read back
// from mFakes, mCanvases and mLog.
class MainScreenWidget : public ::testing::Test {
 protected:
  // The fixture widgets must exist before the canvases are registered on the host. Showing the
  // screen and running the events applies the layout, so each test starts with real geometry; the
  // size 1280 x 800 is the base of the sizes that the popup tests expect.
  MainScreenWidget() : mFakes(std::make_shared<VxFakeScreenPorts>()) {
    mScreen = std::make_unique<VxMainScreen>(VxFakeScreenPorts::Ports(mFakes));
    BuildScreenFixture(mScreen.get());
    RegisterFixtureCanvases(mScreen->Host(), mCanvases);
    mScreen->resize(1280, 800);
    mScreen->show();
    QApplication::processEvents();
  }
  // The screen goes first, while the fakes, the canvas recorder and the log capture that it may
  // still reach are alive.
  ~MainScreenWidget() override { mScreen.reset(); }

  VxScreenCore& Core() { return mScreen->Core(); }
  template <typename W>
  W* Find(const char* aName) {
    // The search goes through all descendants by object name and type. A wrong type also gives
    // null; the failure is then recorded, but the test runs on, because an ASSERT cannot be used
    // in a function that returns a value.
    W* widget = mScreen->findChild<W*>(aName);
    EXPECT_NE(widget, nullptr) << aName;
    return widget;
  }
  // Lets deleted popups go.
  static void Settle() {
    // The order matters: the first call runs pending events, which may themselves schedule
    // deletions, and the second carries the deletions out. processEvents alone leaves deferred
    // deletes pending when no event loop is running.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Runs ticks (scheduler steps and events) until the predicate holds.
  void TickUntil(const std::function<bool()>& aDone) {
    // The deadline turns a task that does not finish into a failed test instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!aDone() && std::chrono::steady_clock::now() < deadline) {
      mScreen->RunPlaybackStep();
      mScreen->RunSchedulerStep();
      QApplication::processEvents();
      std::this_thread::sleep_for(1ms);
    }
    // The predicate is asked once more, so it must bear repeated calls. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(aDone());
  }
  // A button on the home page, above everything of the page.
  QPushButton* ButtonBeneath(int& aClicks) {
    // The page owns the button. The caller's counter is held by reference and must outlive the
    // last click.
    auto* button = new QPushButton("Beneath", Find<QWidget>("homePage"));
    button->setGeometry(20, 20, 120, 32);
    button->show();
    button->raise();
    QObject::connect(button, &QPushButton::clicked, [&aClicks] { ++aClicks; });
    return button;
  }

  VxLogCapture mLog;
  VxCanvasRecorder mCanvases;
  std::shared_ptr<VxFakeScreenPorts> mFakes;
  std::unique_ptr<VxMainScreen> mScreen;
};

// Renders the widget together with its children, so a popup layer over the screen is part of the
// picture. The point is in image pixels, which match widget coordinates at a device pixel ratio of
// 1.
QRgb Pixel(QWidget* aWidget, QPoint aAt) { return aWidget->grab().toImage().pixel(aAt); }

}  // namespace

// Uses no fixture and no fakes: the default constructor makes the facade. The getters must give
// harmless answers before anything is prepared, since the screen can ask them that early.
TEST(MainScreenOnTheEngineFacade, ThePortsOfAnUnpreparedEngine) {
  // The program's main screen: its own engine facade, whose managers start-up prepares later.
  VxMainScreen screen;
  ASSERT_NE(screen.Facade(), nullptr);
  EXPECT_EQ(screen.objectName(), "MainWindow");
  // Every port of the screen is the facade itself.
  VxEngine& engine = *screen.Facade();
  // The cast gives the address of the base part inside the engine, which need not be the address
  // of the engine object itself; the two pointers are compared as the same type.
  EXPECT_EQ(&screen.Session(), static_cast<VxSessionPort*>(&engine));
  EXPECT_FALSE(engine.HasCurrentSong());
  EXPECT_EQ(engine.GetCurrentSong(), nullptr);
  EXPECT_NE(engine.GetPlayerStatus(), VX_MIDI_PLAYER_PLAYING);
  EXPECT_EQ(engine.GetPlayPosition(), 0);
  EXPECT_EQ(engine.GetSongLength().mTicks, 0);
  EXPECT_TRUE(engine.GetUserStore()->IsHelpPanelOpen());
  EXPECT_EQ(engine.GetUserId(), 0);
  EXPECT_FALSE(engine.IsCatalogueReady());
  EXPECT_EQ(engine.ShowHelpTopic("home"), std::nullopt) << "no help text yet";
  const QImage picture = engine.GetCharacterPicture("question");
  EXPECT_EQ(picture.size(), QSize(256, 256)) << "transparent until the media library is prepared";
  // Popups work without a prepared engine, and the first one gets id 1, so 0 is free to mean "no
  // popup yet".
  EXPECT_EQ(screen.Core().ShowWaitBox("Preparing..."), 1u);
}

// Follows one task from queueing to its handler. While the box is open, input meant for the
// widgets beneath must have no effect; after the handler has closed it, the same input must work
// again.
TEST_F(MainScreenWidget, AWaitBoxBlocksTheScreenUntilItsTaskHandlerClosesIt) {
  int clicks = 0;
  QPushButton* beneath = ButtonBeneath(clicks);
  // A control click: it shows that the button can be reached, so a count that stays at 1 later is
  // due to the popup.
  QTest::mouseClick(beneath, Qt::LeftButton);
  ASSERT_EQ(clicks, 1);

  std::thread::id handlerThread;
  // Declared before the task is registered because the handler captures it by reference. It gets
  // its real value before the task is queued; otherwise the handler could try to close id 0.
  VxPopupId wait = 0;
  Core().Tasks().RegisterTask(
      VX_TASK_DOWNLOAD_SONG_LIST,
      [](const VxTaskValue& aData, std::stop_token) -> VxTaskValue {
        std::this_thread::sleep_for(20ms);
        // The cast throws std::bad_any_cast unless the payload is exactly a VxJson, so the task
        // has to be queued with one.
        return VxJson{{"songs", VxJson::array()}, {"request", std::any_cast<const VxJson&>(aData)}};
      },
      [&](const VxTaskRecord&) {
        handlerThread = std::this_thread::get_id();
        Core().ClosePopup(wait);
      });
  wait = Core().ShowWaitBox("Downloading list...");
  Core().Tasks().QueueTask(VX_TASK_DOWNLOAD_SONG_LIST, VxJson{{"listType", 1}});

  VxPopupOverlay* layer = mScreen->Host().PopupLayer(wait);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_EQ(layer->geometry(), mScreen->rect());
  EXPECT_EQ(layer->Frame()->size(), QSize(780, 180));
  EXPECT_EQ(mScreen->TopPopupContent(), layer->Content());
  EXPECT_EQ(layer->Content()->findChild<QLabel*>("boxMessage")->text(), "Downloading list...");
  EXPECT_EQ(layer->findChild<QLabel*>("popupTitle"), nullptr);

  QTest::mouseClick(beneath, Qt::LeftButton);
  QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));  // beside the box
  auto* slider = Find<QSlider>("songPositionSlider");
  // End would take the slider to its maximum, as the last check of this test shows, so a value of
  // 0 means that the key did not arrive.
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(clicks, 1) << "the button beneath got no click";
  EXPECT_EQ(slider->value(), 0) << "the slider beneath got no key";
  EXPECT_TRUE(Core().IsPopupOpen()) << "a click beside the box does not close it";

  TickUntil([&] { return !Core().IsPopupOpen(); });
  // The handler ran on the thread that ticks the scheduler, which is why it may touch widgets.
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  // The layer is looked up again only after pending deletions have run.
  Settle();
  EXPECT_EQ(mScreen->Host().PopupLayer(wait), nullptr);
  QTest::mouseClick(beneath, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(slider->value(), slider->maximum());
}

// Stacks a message box on a question and answers them from the top down. It also shows that a
// button only runs its action: closing the popup is the action's own job.
TEST_F(MainScreenWidget, ConfirmationAndMessageBoxes) {
  int cancels = 0;
  int oks = 0;
  const VxPopupId question = Core().ShowConfirmation(
      VX_MESSAGE_WARNING, "The current project has not been saved! Proceed?", "No", "Yes",
      [&] {
        // This action closes the popup, while the one for OK below only counts. That difference is
        // why the question is still open after "Yes" and gone after "No".
        ++cancels;
        Core().CloseTopPopup();
      },
      [&] { ++oks; });
  VxPopupOverlay* layer = mScreen->Host().PopupLayer(question);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->findChild<QLabel*>("popupTitle")->text(), "Please Confirm:");
  EXPECT_EQ(layer->Frame()->size(), QSize(780, 280));
  auto* ok = layer->findChild<QPushButton*>("boxOkButton");
  auto* cancel = layer->findChild<QPushButton*>("boxCancelButton");
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->text(), "Yes");
  EXPECT_EQ(cancel->text(), "No");
  EXPECT_FALSE(layer->findChild<QLabel*>("boxPicture")->pixmap().isNull());

  // A message box over the question: only the top box takes clicks.
  const VxPopupId message =
      Core().ShowMessageBox(VX_MESSAGE_DONE, "The Audio file was saved successfully", Core().CloseTopPopupAction());
  // The click goes to the OK button of the covered question, which still exists but must not
  // react.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(oks, 0);
  VxPopupOverlay* messageLayer = mScreen->Host().PopupLayer(message);
  EXPECT_EQ(messageLayer->Frame()->size(), QSize(780, 280));
  EXPECT_EQ(messageLayer->findChild<QLabel*>("popupTitle"), nullptr);
  QTest::mouseClick(messageLayer->findChild<QPushButton*>("boxOkButton"), Qt::LeftButton);
  Settle();
  // Closing the message box removed the top entry alone, leaving the question at the top and able
  // to take clicks again.
  EXPECT_EQ(Core().PopupStack(), std::vector<VxPopupId>{question});

  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(Core().IsPopupOpen());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(Core().IsPopupOpen());
}

TEST_F(MainScreenWidget, EnterAndEscapeAnswerEveryPopupAndTheFocusStartsOnTheSafeAnswer) {
  // What the buttons of the popup ran; each answer closes the popup, as the pages' answers do.
  std::vector<std::string> ran;
  // Makes a button action that records a name and closes the top popup. The name is kept as a
  // pointer, so it must outlive the action; string literals do.
  auto answer = [&](const char* aName) {
    return [&ran, this, aName] {
      ran.push_back(aName);
      Core().CloseTopPopup();
    };
  };
  // A dialog whose text field has the focus, with an "OK" and a "Cancel" button.
  auto dialog = [&] {
    return Core().OpenPopup({"Rename",
                             VxWidgetContent{"rename",
                                             [&](QWidget* aParent) -> QWidget* {
                                               auto* pane = new QWidget(aParent);
                                               auto* layout = new QVBoxLayout(pane);
                                               auto* field = new QLineEdit(pane);
                                               field->setObjectName("nameField");
                                               layout->addWidget(field);
                                               // Cancel is added first, so Enter running okButton
                                               // from the text field cannot come from simply taking
                                               // the first button.
                                               for (const char* name : {"cancelButton", "okButton"}) {
                                                 auto* button = new QPushButton(name, pane);
                                                 button->setObjectName(name);
                                                 QObject::connect(button, &QPushButton::clicked, answer(name));
                                                 layout->addWidget(button);
                                               }
                                               // Passes focus given to the pane on to the text
                                               // field, so the dialog opens ready for typing.
                                               pane->setFocusProxy(field);
                                               return pane;
                                             }},
                             {false, 300, 200},
                             Core().PopupOverlayColour()});
  };
  struct Case {
    const char* mName;
    std::function<VxPopupId()> mOpen;
    // Empty means that the name is not checked; some widget must have the focus even then.
    std::string mFocused;  // the object name of the control that has the focus once the popup is open
    std::string mEnter;    // what Enter ran ("" nothing: the popup stays)
    std::string mEscape;   // what Escape ran
  };
  // Enter and Escape both give the safe answer of a question. By default that is the cancel
  // button; with the final argument true it is the OK button, so Escape then runs "ok" and not
  // "cancel". A message box has one button for both keys, and a wait box ignores them.
  const Case cases[] = {
      {"message box", [&] { return Core().ShowMessageBox(VX_MESSAGE_DONE, "Done", answer("dismiss")); }, "boxOkButton",
       "dismiss", "dismiss"},
      {"a question whose refusal is safe",
       [&] {
         return Core().ShowConfirmation(VX_MESSAGE_QUESTION, "Delete selected song?", "Cancel", "OK", answer("cancel"),
                                        answer("ok"));
       },
       "boxCancelButton", "cancel", "cancel"},
      {"a question whose acceptance keeps the work",
       [&] {
         return Core().ShowConfirmation(VX_MESSAGE_WARNING, "Project was not saved! Do you want to save?", "No", "Yes",
                                        answer("cancel"), answer("ok"), true);
       },
       "boxOkButton", "ok", "ok"},
      {"a dialog with a text field", dialog, "nameField", "okButton", "cancelButton"},
      {"a wait box", [&] { return Core().ShowWaitBox("Downloading list..."); }, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      SCOPED_TRACE(key);
      ran.clear();
      // Opened afresh for each key, because an answer closes the popup.
      const VxPopupId popup = c.mOpen();
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      if (!c.mFocused.empty()) {
        EXPECT_EQ(focused->objectName().toStdString(), c.mFocused);
      }
      QTest::keyClick(focused, key);
      Settle();
      // For the save question and Escape, for example, ran must be exactly {"ok"} and the popup
      // closed. For the wait box the expected name is empty, so ran must stay empty and the popup
      // open.
      const std::string& expected = key == Qt::Key_Escape ? c.mEscape : c.mEnter;
      EXPECT_EQ(ran, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
      EXPECT_EQ(Core().IsPopupOpen(), expected.empty());
      // A popup that ignored the key is closed by its id, or the next round would open on top of
      // it.
      if (Core().IsPopupOpen()) Core().ClosePopup(popup);
      Settle();
    }
  }
  // A focused button is what Enter presses, whichever button is the default.
  ran.clear();
  const VxPopupId question = Core().ShowConfirmation(VX_MESSAGE_QUESTION, "Delete selected song?", "Cancel", "OK",
                                                     answer("cancel"), answer("ok"));
  auto* ok = mScreen->Host().PopupLayer(question)->findChild<QPushButton*>("boxOkButton");
  // The focus starts on Cancel here, so Enter would run "cancel"; moving the focus to OK must
  // change the answer to "ok".
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  Settle();
  EXPECT_EQ(ran, std::vector<std::string>{"ok"});
}

// Space presses whatever has the focus, while Enter and Escape are answered by the popup. All
// three must lead to "Yes", so a hasty key press does not discard the project.
TEST_F(MainScreenWidget, TheUnsavedProjectQuestionKeepsTheWorkOnSpaceEnterAndEscape) {
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    // Set for each key, because the answer of the round before may have changed the project's
    // state.
    mFakes->mProject.mProjectUnsaved = true;
    mScreen->Project().AskSaveBeforeClose();
    // Null both when nothing has the focus and when the focus is not on a push button; the ASSERT
    // covers both.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(), "Yes");
    QTest::keyClick(focused, key);
    Settle();
    EXPECT_FALSE(Core().IsExitRequested()) << "the work was thrown away";
    while (Core().IsPopupOpen()) Core().CloseTopPopup();
    Settle();
  }
}

// First checks the keys that a focused button accepts, then that common shortcut keys do nothing
// when a list has the focus.
TEST_F(MainScreenWidget, AFocusedButtonTakesEnterAndSpaceAndNoOtherKeyActsOnTheWholeWindow) {
  mScreen->ConnectLayout();
  // A push button and a tool button (the transport's kind) of the screen.
  int pushes = 0;
  QPushButton* push = ButtonBeneath(pushes);
  auto* tool = new QToolButton(Find<QWidget>("homePage"));
  tool->setGeometry(160, 20, 40, 32);
  tool->setFocusPolicy(Qt::StrongFocus);
  tool->show();
  int tools = 0;
  QObject::connect(tool, &QToolButton::clicked, [&tools] { ++tools; });
  struct Case {
    const char* mName;
    QAbstractButton* mButton;
    int* mClicks;
    Qt::Key mKey;
  };
  const Case cases[] = {
      {"Return on a push button", push, &pushes, Qt::Key_Return},
      {"keypad Enter on a push button", push, &pushes, Qt::Key_Enter},
      {"Space on a push button", push, &pushes, Qt::Key_Space},
      {"Return on a tool button", tool, &tools, Qt::Key_Return},
      {"Space on a tool button", tool, &tools, Qt::Key_Space},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    c.mButton->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c.mButton);
    // The clicks are compared with the count before the key, since the rows share counters: pushes
    // runs from 0 to 3 and tools from 0 to 2.
    const int before = *c.mClicks;
    QTest::keyClick(c.mButton, c.mKey);
    Settle();
    EXPECT_EQ(*c.mClicks, before + 1);
  }
  // A disabled button takes nothing, and under a popup the popup has the keys.
  tool->setFocus();
  tool->setEnabled(false);
  // Disabling the focused button can move the focus, so the key goes to whichever widget holds it
  // now. The count stays at the 2 clicks from the table's tool button rows.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(tools, 2);
  tool->setEnabled(true);

  // Space, Ctrl+S and Ctrl+O are no commands of the window: with a list focused, nothing plays, nothing
  // is saved or asked, and the page stays.
  auto* pages = Find<QTabWidget>("mainPages");
  pages->setCurrentIndex(0);
  // Gives a stray command something to act on: a song to play and an unsaved project with a path.
  // Without them, an unchanged screen would prove little.
  mFakes->mCurrentSong.mSong = std::make_shared<VxTune>();
  mFakes->mProject.mProjectUnsaved = true;
  mFakes->mProject.mProjectPath = "/tmp/album.tuvora";
  mScreen->Transport().Playback().mSongPlayerState = VX_SONG_PLAYER_STOPPED;
  auto* news = Find<QWidget>("homePage")->findChild<QListWidget*>();
  ASSERT_NE(news, nullptr);
  news->setFocus();
  // The modifiers are wrapped explicitly because the pairs of a braced list must all have one
  // type; a bare Qt::ControlModifier would give a different one.
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Space, Qt::KeyboardModifiers()},
                                       std::pair{Qt::Key_S, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                       std::pair{Qt::Key_O, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
    SCOPED_TRACE(key);
    QTest::keyClick(news, key, modifiers);
    Settle();
    EXPECT_EQ(mScreen->Transport().Playback().mSongPlayerState, VX_SONG_PLAYER_STOPPED);
    EXPECT_TRUE(mFakes->mProject.mSavedProjects.empty());
    EXPECT_FALSE(Core().IsPopupOpen());
    EXPECT_EQ(pages->currentIndex(), 0);
  }
}

// A size marked true is a fraction of the screen: 0.6 of 1280 is 768 and 0.8 of 800 is 640.
TEST_F(MainScreenWidget, PopupSizesFitTheScreen) {
  const VxPopupId relative = Core().OpenPopup(
      {"Track Settings",
       VxWidgetContent{"track settings", [](QWidget* aParent) { return new QLabel("settings", aParent); }},
       {true, 0.6, 0.8},
       Core().PopupOverlayColour()});
  EXPECT_EQ(mScreen->Host().PopupLayer(relative)->Frame()->size(), QSize(768, 640));
  EXPECT_EQ(mScreen->PopupContent(relative)->property("text").toString(), "settings");
  mScreen->resize(600, 400);
  QApplication::processEvents();
  // The layer follows the resized window, so the screen stays covered completely.
  EXPECT_EQ(mScreen->Host().PopupLayer(relative)->geometry(), mScreen->rect());
  const VxPopupId message = Core().ShowMessageBox(VX_MESSAGE_INFORMATION, "Small window", Core().CloseTopPopupAction());
  // The box is normally 780 wide; in a window of 600 it shrinks to 568, which leaves 32 pixels.
  // The height of 280 fits into 400 and stays.
  EXPECT_EQ(mScreen->Host().PopupLayer(message)->Frame()->size(), QSize(568, 280)) << "never wider than the screen";
}

// One playback step at tick 7400 of 18500, which is 0.4 of the song. The slider goes to 4000, the
// label shows 0.4 of 185 seconds, that is 74 seconds or 01:14, and the canvas gets the tick
// itself.
TEST_F(MainScreenWidget, ThePlaybackDisplayOnRealWidgets) {
  auto* slider = Find<QSlider>("songPositionSlider");
  int emitted = 0;
  QObject::connect(slider, &QSlider::valueChanged, [&] { ++emitted; });
  // The arrangement grid gets the cursor while its page is shown, so the page is chosen before the
  // step.
  Find<QTabWidget>("mainPages")->setCurrentWidget(Find<QWidget>("structurePage"));
  VxPlaybackState& state = mScreen->Transport().Playback();
  state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
  state.mSongLengthTicks = 18500;
  state.mSongLengthSeconds = 185;
  mFakes->mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes->mPlayback.mPlayerTick = 7400;
  // Drops calls recorded during set-up and the page change, so the comparison below sees just
  // those of the one step.
  mCanvases.mCalls.clear();
  mScreen->RunPlaybackStep();
  EXPECT_EQ(slider->value(), 4000);
  EXPECT_EQ(Find<QLabel>("songPositionLabel")->text(), "01:14");
  EXPECT_EQ(emitted, 0) << "a value set by the display is no move of the user";
  EXPECT_EQ(mCanvases.mCalls, (decltype(mCanvases.mCalls){{"arrangementGrid", "cursor", 7400}}));
}

// Tab changes are followed only from the connection on, so it comes before the first change. Each
// change must update the help, and a change of the main page must also update the shown page.
TEST_F(MainScreenWidget, TabPanelsReportTheirChanges) {
  mScreen->ConnectTabPanels();
  // An unusual position, so the cursor call that follows the page change can be recognised as
  // coming from this state.
  mScreen->Transport().Playback().mSongPositionTicks = 321;
  Find<QTabWidget>("mainPages")->setCurrentWidget(Find<QWidget>("structurePage"));
  EXPECT_EQ(mScreen->Tabs().ShownPage(), VX_PAGE_STRUCTURE);
  EXPECT_EQ(mFakes->mHelp.mHelpKeys.back(), "structure-empty!");
  EXPECT_EQ(mCanvases.mCalls.back(),
            (std::tuple<std::string, std::string, std::int64_t>{"arrangementGrid", "cursor", 321}));
  // A change made by code through the host is reported the same way.
  Core().Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_CHARTS_TAB);
  EXPECT_EQ(mFakes->mHelp.mHelpKeys.back(), "community-charts");
  EXPECT_EQ(mScreen->Tabs().ShownPage(), VX_PAGE_STRUCTURE);
  Core().Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_LIBRARY_PAGE);
  EXPECT_EQ(mScreen->Tabs().ShownPage(), VX_PAGE_LIBRARY);
  EXPECT_EQ(mFakes->mHelp.mHelpKeys.back(), "library-system");
}

TEST_F(MainScreenWidget, TheCurrentSongRefreshScrollsTheViews) {
  auto* grid = Find<QAbstractScrollArea>("arrangementScroll");
  auto* roll = Find<QAbstractScrollArea>("pianoRollScroll");
  // The page with the piano roll is shown and laid out first, so that its scroll bar has a real
  // range; the check of the maximum below depends on it.
  Find<QTabWidget>("mainPages")->setCurrentWidget(Find<QWidget>("phrasePage"));
  QApplication::processEvents();
  // Both views start away from where the refresh should put them: the grid at its far end, the
  // roll at the top. The grid must return to its start and the roll to its middle.
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  roll->verticalScrollBar()->setValue(0);
  mScreen->CurrentSongViews().RefreshForCurrentSong();
  EXPECT_EQ(Find<QLabel>("currentSongLabel")->text(), "(No song)");
  EXPECT_EQ(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());
  const QScrollBar* bar = roll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // The tolerance allows for whole-number positions: with a maximum of 401 the middle is 200.5,
  // and both 200 and 201 pass.
  EXPECT_NEAR(bar->value(), bar->maximum() / 2.0, 1.0);
}

// Two calls with the same unknown name give a single log entry, so a repeated update does not
// flood the log. A widget that exists but cannot show a text gets its own message under the same
// error number.
TEST_F(MainScreenWidget, AMissingWidgetIsReportedOnce) {
  Core().Host().SetText("noSuchWidget", "x");
  Core().Host().SetText("noSuchWidget", "y");
  EXPECT_EQ(mLog.Matching("ERROR 93660145 : Widget \"noSuchWidget\"").size(), 1u);
  Core().Host().SetText("homePage", "x");
  EXPECT_EQ(mLog.Matching("ERROR 93660145 : Widget \"homePage\": does not show a text").size(), 1u);
}

TEST_F(MainScreenWidget, PicturesWithAWaitBoxAndAConfirmation) {
  // The character pictures of the media set that the media builder makes for the tests.
  auto shelf = std::make_shared<VxMediaShelf>();
  shelf->SetFolder(VX_MEDIA_SET);
  ASSERT_EQ(shelf->OpenLibraries(), 0);
  // The lambda holds its own share of the shelf, so the pictures stay available for as long as the
  // fakes keep the function.
  mFakes->mHelp.mPictureSource = [shelf](std::string_view aName) { return shelf->GetCharacterPicture(aName); };
  const QPoint besideTheBoxes(40, 700);
  // Measured before any popup is open, as the reference for both dimmed pictures.
  const QColor plain = QColor::fromRgb(Pixel(mScreen.get(), besideTheBoxes));

  const VxPopupId wait = Core().ShowWaitBox("Composing Tuvora song...");
  QApplication::processEvents();
  const QImage waiting = mScreen->grab().toImage();
  const QColor dimmed = QColor::fromRgb(waiting.pixel(besideTheBoxes));
  // A dark overlay of opacity a leaves 1 - a of the lightness: at an opacity of 0.5, for instance,
  // 0.8 would become 0.4. The margin of 0.03 absorbs the rounding of 8-bit colours.
  EXPECT_NEAR(dimmed.lightnessF(), plain.lightnessF() * (1.0 - VX_OVERLAY_ALPHA_HELP_SHOWN), 0.03);
  // Closed before the second picture, or the dimming of two layers would add up.
  Core().ClosePopup(wait);
  Settle();

  // Set before the confirmation opens, because the strength of the overlay depends on whether the
  // help panel is shown.
  mFakes->mHelp.mHelpPanelShown = false;
  Core().ShowConfirmation(VX_MESSAGE_WARNING, "The current project has not been saved! Proceed?", "No", "Yes",
                          Core().CloseTopPopupAction(), Core().CloseTopPopupAction());
  QApplication::processEvents();
  const QImage confirming = mScreen->grab().toImage();
  EXPECT_NEAR(QColor::fromRgb(confirming.pixel(besideTheBoxes)).lightnessF(),
              plain.lightnessF() * (1.0 - VX_OVERLAY_ALPHA_HELP_HIDDEN), 0.03);

  // The checks above run either way; only the files depend on the variable. The folder must
  // already exist, since QImage::save does not create it and returns false, which fails the test.
  if (const char* folder = std::getenv("VX_SCREEN_SAMPLE_DIR")) {
    EXPECT_TRUE(waiting.save(QString(folder) + "/main-screen-wait-box.png"));
    EXPECT_TRUE(confirming.save(QString(folder) + "/main-screen-confirmation.png"));
  }
}
