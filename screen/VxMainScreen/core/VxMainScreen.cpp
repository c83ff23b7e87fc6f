// The main screen widget: its engine, its widget host, its core and its pages, and the connection of
// the loaded layout to them.
#include "VxMainScreen.h"

#include <filesystem>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTabWidget>

#include "VxAccountPage.h"
#include "VxArrangeGrid.h"
#include "VxCataloguePage.h"
#include "VxCurrentSongDisplay.h"
#include "VxCommunityBrowse.h"
#include "VxCommunitySongPage.h"
#include "VxDownloadDialogs.h"
#include "VxDropDownList.h"
#include "VxEngine.h"
#include "VxQtFeedLists.h"
#include "VxFeedLists.h"
#include "VxExportPage.h"
#include "VxHelpPane.h"
#include "VxHomePage.h"
#include "VxLibraryPage.h"
#include "VxLog.h"
#include "VxNoticesPage.h"
#include "VxPhrasePage.h"
#include "VxPianoRoll.h"
#include "VxPlaybackDisplay.h"
#include "VxProjectPage.h"
#include "VxProjectSongsView.h"
#include "VxQ.h"
#include "VxRowList.h"
#include "VxScreenSetup.h"
#include "VxServerTasks.h"
#include "VxSongListRows.h"
#include "VxSongEditService.h"
#include "VxStructurePage.h"
#include "VxTabNavigation.h"
#include "VxTrackHeaders.h"
#include "VxTransportPage.h"

// Builds the screen's ports, host, core and pages in the order they depend on each other, and lets
// the pages enter named actions in one map. Nothing in the layout is connected until
// ConnectLayout, which has to follow the loading of the widgets. From then on clicks, menu items,
// list picks, canvas presses, slider drags and keys run a page method through the core's
// RunReportingFailures. The destructor stops input and detaches borrowed listeners first, then
// ends the core before the host it works on.
VxMainScreen::VxMainScreen(QWidget* aParent) : VxMainScreen(VxMainScreenOptions{}, aParent) {}

// Leaves the working folder and the library check empty; the main constructor replaces an empty
// folder with the process's current directory.
VxMainScreen::VxMainScreen(VxScreenPorts aPorts, QWidget* aParent)
    : VxMainScreen(VxMainScreenOptions{std::move(aPorts), {}, {}}, aParent) {}

namespace {

// The ports the options give, or those of a new engine facade of the program's own.
VxScreenPorts PortsOf(std::optional<VxScreenPorts>& aGiven, std::shared_ptr<VxEngine>& aFacade) {
  // Given ports are moved out of the options and aFacade stays null, so no engine is created for
  // them.
  if (aGiven) return std::move(*aGiven);
  aFacade = std::make_shared<VxEngine>();
  return VxScreenPortsOf(aFacade);
}

}  // namespace

// PortsOf writes mFacade while mPorts is being initialised. mFacade must therefore be declared
// before mPorts in the class, or its own later initialisation would wipe out the engine just
// stored there.
VxMainScreen::VxMainScreen(VxMainScreenOptions aOptions, QWidget* aParent)
    : QWidget(aParent), mPorts(PortsOf(aOptions.mPorts, mFacade)) {
  setObjectName("MainWindow");
  setAutoFillBackground(true);
  // Read the ports from the member from here on: those in aOptions have been moved from, or were
  // never set.
  const VxScreenPorts& ports = mPorts;
  mHost = std::make_unique<VxQtWidgetHost>(this);
  // The core works on the host by reference, so the host is built first and is released last in
  // the destructor.
  mCore = std::make_unique<VxScreenCore>(*mHost, ports.mSession, ports.mHelp, ports.mHelpPanel);

  // The pages, each given the engine ports it uses and built after every page it needs (VxPageSeams.h).
  mDownloads = std::make_unique<VxDownloadDialogs>(*mCore);
  mProjectSongList = std::make_unique<VxProjectSongListDrawer>(*mCore, ports.mProject);
  mRecentProjects = std::make_unique<VxRecentProjectList>(*mCore, ports.mProjectFolders);
  mTransport = std::make_unique<VxTransportPage>(*mCore, ports.mSong, ports.mPlayback, *mProjectSongList);
  mSongEdits = std::make_unique<VxSongEditService>(
      *mCore, VxSongEditPorts{ports.mSong, ports.mPlayback, ports.mPhrase, ports.mProject}, *mTransport);
  mPhrase = std::make_unique<VxPhrasePage>(
      *mCore, VxPhrasePagePorts{ports.mHelp, ports.mSong, ports.mPlayback, ports.mPhrase, ports.mMidiImportFolder},
      *mTransport, *mSongEdits);
  // The phrase page needs the transport to be built, and the transport needs the phrase page when
  // a recording ends. The second half of that circle can only be closed here, once both exist.
  mTransport->AttachRecordingEnd(*mPhrase);
  mCurrentSong = std::make_unique<VxCurrentSongDisplay>(*mCore, ports.mSong, *mPhrase, *mTransport);
  mStructure = std::make_unique<VxStructurePage>(
      *mCore, VxStructurePagePorts{ports.mHelp, ports.mSong, ports.mLibrary, ports.mPlayback}, *mPhrase, *mTransport,
      *mSongEdits);
  mLibrary = std::make_unique<VxLibraryPage>(*mCore, ports.mLibrary, ports.mSoundfontFolder);
  mExport = std::make_unique<VxExportPage>(*mCore, ports.mHelp, ports.mSong, ports.mExport, ports.mExportFolders);
  mProject = std::make_unique<VxProjectPage>(*mCore, ports.mSong, *mSongEdits, ports.mProject, ports.mProjectFolders,
                                             *mTransport, *mProjectSongList, *mRecentProjects, *mCurrentSong);
  mCatalogue = std::make_unique<VxCataloguePage>(*mCore, ports.mHelp, ports.mSong, ports.mCatalogue, *mTransport,
                                                 *mProject, *mProjectSongList, *mCurrentSong);
  mHome = std::make_unique<VxHomePage>(*mCore, ports.mNews, ports.mProjectFolders, *mRecentProjects, *mProject);
  std::string workingFolder = std::move(aOptions.mWorkingFolder);
  // The folder is resolved once, at construction; a later change of the current directory does not
  // alter what the startup phases were given.
  if (workingFolder.empty()) workingFolder = std::filesystem::current_path().string();
  mStartup =
      std::make_unique<VxStartupPhases>(*mCore, ports.mStartup, ports.mSettingsFile, ports.mNews, mDownloads.get(),
                                        *mPhrase, *mHome, std::move(workingFolder), std::move(aOptions.mLibraryCheck));
  mServerTasks = std::make_unique<VxServerTasks>(
      *mCore,
      VxServerTaskPorts{ports.mSong, ports.mCatalogue, ports.mNews, ports.mExport, ports.mAccount, ports.mBrowse,
                        ports.mCommunitySong, ports.mCommunityLists},
      *mHome);
  // The self-update port is dereferenced here, so ports supplied by a caller must have it set.
  mNotices = std::make_unique<VxNoticesPage>(*mCore, ports.mHelp, ports.mStartup, ports.mAccount, ports.mNoticeSettings,
                                             *ports.mSelfUpdate);
  mAccount = std::make_unique<VxAccountPage>(
      *mCore,
      VxAccountPagePorts{ports.mSession, ports.mHelp, ports.mAccount, ports.mStoredAccount, ports.mAccountRequests},
      *mNotices, *mCatalogue, *mProject);
  mCommunityBrowse = std::make_unique<VxCommunityBrowse>(*mCore, ports.mSession, ports.mBrowse, ports.mCommunityLists,
                                                         ports.mFollowsAndLikes);
  mCommunitySongs = std::make_unique<VxCommunitySongPage>(
      *mCore,
      VxCommunitySongPagePorts{ports.mSession, ports.mHelp, ports.mSong, ports.mBrowse, ports.mCommunitySong,
                               ports.mCommunityLists, ports.mFollowsAndLikes},
      *mCommunityBrowse, *mTransport, *mProject, *mProjectSongList, *mCurrentSong);
  // Closes another circle: the song page takes the browse page in its constructor, so the browse
  // page learns of the song page afterwards.
  mCommunityBrowse->AttachSongPages(*mCommunitySongs);
  mTabs = std::make_unique<VxTabNavigation>(*mCore, ports.mHelp, ports.mSong, ports.mCatalogue, *mTransport,
                                            *mCatalogue, *mCommunityBrowse);
  mSetup = std::make_unique<VxScreenSetup>(*mCore, ports.mSession, ports.mHelp, ports.mHelpPanel, ports.mLibrary,
                                           *mPhrase, *mPhrase, *mAccount, *mRecentProjects, *mProject, *mCommunitySongs,
                                           *mLibrary, *mStartup);

  mNotices->SetDownloadOwner(*mDownloads);

  // Each page registers the handlers of its layout actions and of its server tasks.
  mAccount->RegisterActions(*this);
  // Server tasks are registered on mServerTasks, which therefore has to exist by now. The actions
  // must all be in the map before ConnectLayout runs, because it disables buttons and menu items
  // whose action is missing at that time.
  mAccount->RegisterTasks(*mServerTasks);
  mNotices->RegisterActions(*this);
  mNotices->RegisterTasks();
  mCommunityBrowse->RegisterActions(*this);
  mCommunityBrowse->RegisterTasks(*mServerTasks);
  mCommunitySongs->RegisterActions(*this);
  mCommunitySongs->RegisterTasks(*mServerTasks);
  mSetup->RegisterActions(*this);
  mTabs->RegisterActions(*this);
  mStructure->RegisterActions(*this);
  mCatalogue->RegisterActions(*this);
  mCatalogue->RegisterTasks(*mServerTasks);
  mProject->RegisterActions(*this);
  mHome->RegisterActions(*this);
  mHome->RegisterTasks(*mServerTasks);
  mTransport->RegisterActions(*this);
  mExport->RegisterActions(*this);
  mExport->RegisterTasks(*mServerTasks);
  mLibrary->RegisterActions(*this);
  mPhrase->RegisterActions(*this);
}

// The order of the body matters, since the members left over are destroyed only after it. By then
// the core and the host are gone, so the destructors of the remaining pages must not reach for
// either.
VxMainScreen::~VxMainScreen() {
  // No more MIDI input into the pages; then the core: it stops reporting into itself and ends the
  // background work that uses the engine (and the pages whose workers it runs).
  mStartup->CloseMidiInput();
  // Ports handed in by a caller can outlive this screen, so the listener set in ConnectHelpPane is
  // taken out of the help port.
  mPorts.mHelp.SetHelpTopicListener({});
  mDownloads.reset();
  // The browse page has only a raw pointer to mFeedLists; it is withdrawn before the objects
  // behind the lists start to go.
  mCommunityBrowse->SetFeedLists(nullptr);
  // The core goes while the host still exists, because its shutdown may still touch the host it
  // refers to.
  mCore.reset();
  mHost.reset();
}

// Goes straight to the transport's display, not through RunReportingFailures as the signal
// handlers do.
void VxMainScreen::RunPlaybackStep() { mTransport->Display().RunPlaybackStep(); }

void VxMainScreen::ConnectLayout() {
  // A second call must do nothing: connecting the same signals again would run a button's action
  // twice for one click.
  if (mConnected) return;
  mConnected = true;
  ConnectTabPanels();
  ConnectStructureCanvases();
  ConnectPhraseEditor();
  BindLayoutActions();
  BindSongLists();
  BindTransportAndSoundfontLists();
  BindCommunityLists();
  ConnectHelpPane();
  // Key handling is window-wide: whichever widget has the focus, the pages see every key.
  qApp->installEventFilter(this);
  if (QWidget* top = window(); top && top != this) top->installEventFilter(this);
}

void VxMainScreen::ConnectHelpPane() {
  auto* pane = qobject_cast<VxHelpPane*>(mHost->Widget(VX_WIDGET_HELP_PANE));
  // A layout without a help pane is accepted; the help port then simply gets no listener from
  // here.
  if (!pane) return;
  VxHelpPort& help = mPorts.mHelp;
  pane->SetHelp(&help);
  // The listener is stored in the port and may be called after the pane has been deleted. The
  // QPointer turns null in that case, where a plain pointer would dangle.
  help.SetHelpTopicListener([pane = QPointer<VxHelpPane>(pane)](const std::string& aTopic) {
    if (pane) pane->DrawTopic(aTopic);
  });
  // The topic that came on display before the layout was connected.
  const std::string shown = help.HelpTopicOnDisplay();
  if (!shown.empty()) pane->DrawTopic(shown);
}

void VxMainScreen::ConnectTabPanels() {
  const std::pair<std::string_view, std::string_view> panels[] = {
      {VX_WIDGET_MAIN_PAGES, VX_PANEL_MAIN},
      {VX_WIDGET_COMMUNITY_LISTS, VX_PANEL_COMMUNITY},
      {VX_WIDGET_LIBRARY_LISTS, VX_PANEL_LIBRARY},
  };
  for (const auto& [widget, panel] : panels) {
    auto* tabs = qobject_cast<QTabWidget*>(mHost->Widget(widget));
    // A layout may lack any of these tab widgets; the others are still connected.
    if (!tabs) continue;
    // The new index is dropped and only the panel's name is passed on, so OnTabChanged has to find
    // out for itself which tab is current. The name is copied into a string owned by the handler.
    connect(tabs, &QTabWidget::currentChanged, this, [this, name = std::string(panel)](int) {
      mCore->RunReportingFailures("Tab change", [this, &name] { mTabs->OnTabChanged(name); });
    });
  }
}

// Registering a name again replaces the earlier function, so the last registration wins.
void VxMainScreen::RegisterAction(std::string_view aAction, std::function<void()> aRun) {
  mActions[std::string(aAction)] = std::move(aRun);
}

// Looking up by string_view without building a string needs a map with transparent comparison;
// keep that if the type of mActions changes.
bool VxMainScreen::HasAction(std::string_view aAction) const { return mActions.find(aAction) != mActions.end(); }

std::vector<std::string> VxMainScreen::RegisteredActions() const {
  std::vector<std::string> names;
  names.reserve(mActions.size());
  for (const auto& [name, run] : mActions) names.push_back(name);
  return names;
}

// The result tells whether the action is registered, not whether it succeeded: a failure inside
// the action still gives true.
bool VxMainScreen::RunAction(std::string_view aAction) {
  const auto it = mActions.find(aAction);
  if (it == mActions.end()) return false;
  // Runs a copy, so an action that registers its own name anew while running does not destroy the
  // function being executed.
  const std::function<void()> run = it->second;
  mCore->RunReportingFailures(std::string("Action ") + std::string(aAction), run);
  return true;
}

void VxMainScreen::BindLayoutActions() {
  // Buttons and menu items name their action; one without a registered action cannot be used yet.
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    const QString action = button->property(VX_LAYOUT_ACTION_PROPERTY).toString();
    // No action property means the button is not driven by the action map. It is left as it is,
    // neither connected nor disabled.
    if (action.isEmpty()) continue;
    const std::string name = action.toStdString();
    if (!HasAction(name)) {
      button->setEnabled(false);
      continue;
    }
    // Only the name is bound and the function is looked up at each click, so replacing an action
    // later takes effect. A button disabled above, however, is not enabled by a later
    // registration.
    connect(button, &QAbstractButton::clicked, this, [this, name] { RunAction(name); });
  }
  // Menu items are QAction objects, not buttons, so they need their own pass with the same rules.
  for (QAction* item : findChildren<QAction*>()) {
    const QString action = item->property(VX_LAYOUT_ACTION_PROPERTY).toString();
    if (action.isEmpty()) continue;
    const std::string name = action.toStdString();
    if (!HasAction(name)) {
      item->setEnabled(false);
      continue;
    }
    connect(item, &QAction::triggered, this, [this, name] { RunAction(name); });
  }
}

// Returning true swallows the event. Apart from a button press by Enter, the screen only listens:
// the event goes on to the base class and then to its receiver, so text fields still get their
// keys.
bool VxMainScreen::eventFilter(QObject* aWatched, QEvent* aEvent) {
  switch (aEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // A key event reaches the application filter once for each widget it passes on its way up from
      // the focus widget; it counts once, at its first receiver, and only inside this screen's window.
      auto* widget = qobject_cast<QWidget*>(aWatched);
      // Dialogs and popups that are windows of their own are left out here.
      if (!widget || widget->window() != window()) break;
      QWidget* first = QApplication::focusWidget();
      // For example, a key typed in a text field inside a panel may pass the filter for the field
      // and then for the panel; only the field is the focus widget, so the key counts once. With
      // no focus widget the window itself is the first receiver.
      if (widget != (first ? first : window())) break;
      auto* key = static_cast<QKeyEvent*>(aEvent);
      const bool press = aEvent->type() == QEvent::KeyPress;
      // Enter and Return press the focused button of the window, as Space does (popups press their own
      // buttons).
      if (press && PressFocusedButton(*key, first)) return true;
      // Holding Ctrl or Shift repeats press-release pairs: a repeated release does not clear a flag.
      if (!press && key->isAutoRepeat()) break;
      // The key code depends on the keyboard layout while the native scan code stands for the
      // physical key, so the phrase page is given both.
      const int code = key->key();
      const int scan = static_cast<int>(key->nativeScanCode());
      const int modifiers = static_cast<int>(key->modifiers());
      // The locals are captured by reference, so RunReportingFailures has to run the function
      // before it returns. The same holds for the other handlers that capture this way.
      mCore->RunReportingFailures("Key", [&] {
        if (press) {
          mPhrase->OnKeyPress(code, scan, modifiers);
        } else {
          mPhrase->OnKeyRelease(code, scan, modifiers);
        }
      });
      break;
    }
    case QEvent::Resize:
      // The application filter sees the resizing of every widget; only that of the top-level
      // window concerns the setup. Its size is read from the widget, which already has the new
      // geometry when the event arrives.
      if (aWatched == window()) {
        const QWidget* top = window();
        mSetup->OnWindowResized(top->width(), top->height());
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

// True means the key is used up and must not reach the phrase page or the button itself. Only
// presses come here; the release of the same key still goes to the phrase page.
bool VxMainScreen::PressFocusedButton(const QKeyEvent& aKey, QWidget* aFocused) {
  if (aKey.key() != Qt::Key_Return && aKey.key() != Qt::Key_Enter) return false;
  // Enter with Ctrl, Alt or Meta is left to the pages. Shift and the keypad flag are not in the
  // mask, so Shift+Enter and the keypad's Enter press the button too.
  if ((aKey.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::NoModifier) return false;
  auto* button = qobject_cast<QAbstractButton*>(aFocused);
  // The cast gives null both for no focus and for a focus widget that is no button. While a popup
  // is open, a button of the screen behind it must not react.
  if (!button || !button->isEnabled() || !isVisible() || !isAncestorOf(button) || mCore->IsPopupOpen()) return false;
  // A held key presses once.
  if (!aKey.isAutoRepeat()) button->click();
  // Repeats return true as well: holding Enter clicks once, and the following repeats are
  // swallowed without a click.
  return true;
}

void VxMainScreen::ConnectStructureCanvases() {
  // The grid and the track headers show the current song; their presses go to the structure page with
  // the pointer's window position.
  auto pointerOf = [this](QWidget* aCanvas, qint64 aX, qint64 aY) {
    // The canvases count y upwards from their bottom edge, Qt downwards from the top, hence the
    // subtraction. In a canvas 400 pixels high, y 30 becomes 370 before it is mapped to the
    // window. The result carries both the window position and the untouched canvas coordinates.
    const QPoint atWindow =
        aCanvas->mapTo(window(), QPoint(static_cast<int>(aX), aCanvas->height() - static_cast<int>(aY)));
    return VxPointerAt{atWindow.x(), atWindow.y(), aX, aY};
  };
  auto buttonOf = [](Qt::MouseButton aButton) {
    // Buttons other than left and right, such as back and forward, count as the middle one.
    switch (aButton) {
      case Qt::LeftButton:
        return VxPointerButton::Left;
      case Qt::RightButton:
        return VxPointerButton::Right;
      default:
        return VxPointerButton::Middle;
    }
  };
  if (auto* grid = qobject_cast<VxArrangeGrid*>(mHost->Widget(VX_WIDGET_ARRANGEMENT_GRID))) {
    // The three callbacks move the playhead, redraw with the playhead at a tick, and change the
    // song. The host can thus drive different canvases without knowing their types.
    mHost->RegisterCanvas(std::string(VX_WIDGET_ARRANGEMENT_GRID),
                          {[grid](std::int64_t aTick) { grid->Model().MovePlayhead(aTick); },
                           [grid](std::int64_t aTick) {
                             grid->Model().Redraw();
                             grid->Model().MovePlayhead(aTick);
                           },
                           [grid](const std::shared_ptr<const VxTune>& aSong) { grid->Model().SetSong(aSong); }});
    // The two helper functions are locals of this method, so the handler takes copies of them;
    // references would dangle by the time a press arrives.
    connect(grid, &VxArrangeGrid::Pressed, this, [=, this](qint64 aX, qint64 aY, Qt::MouseButton aButton) {
      // The page is told only the button. The position is recorded first so that the host has this
      // press, not the previous one, while the page handles it.
      mHost->RecordPress(VX_WIDGET_ARRANGEMENT_GRID, pointerOf(grid, aX, aY));
      mCore->RunReportingFailures("Grid press", [&] { mStructure->OnGridPointerPress(buttonOf(aButton)); });
    });
  }
  if (auto* headers = qobject_cast<VxTrackHeaders*>(mHost->Widget(VX_WIDGET_TRACK_HEADERS))) {
    // The headers draw no playhead: the first callback is empty and the redraw ignores its tick.
    mHost->RegisterCanvas(std::string(VX_WIDGET_TRACK_HEADERS),
                          {[](std::int64_t) {}, [headers](std::int64_t) { headers->Model().Redraw(); },
                           [headers](const std::shared_ptr<const VxTune>& aSong) { headers->Model().SetSong(aSong); }});
    connect(headers, &VxTrackHeaders::Pressed, this, [=, this](qint64 aX, qint64 aY, Qt::MouseButton aButton) {
      mHost->RecordPress(VX_WIDGET_TRACK_HEADERS, pointerOf(headers, aX, aY));
      mCore->RunReportingFailures("Track header press",
                                  [&] { mStructure->OnTrackHeaderPointerPress(buttonOf(aButton)); });
    });
  }
}

void VxMainScreen::ConnectPhraseEditor() {
  // The drop-downs are bound before the piano roll is looked for, so they work in a layout without
  // one.
  for (VxDropDownList* list : findChildren<VxDropDownList*>()) {
    list->SetOwner([this](const std::string& aMenuId, int aPosition) { OnDropDownPick(aMenuId, aPosition); });
  }
  auto* roll = qobject_cast<VxPianoRoll*>(mHost->Widget(VX_WIDGET_PIANO_ROLL));
  if (!roll) return;
  mHost->RegisterCanvas(std::string(VX_WIDGET_PIANO_ROLL),
                        {[roll](std::int64_t aTick) {
                           // A negative tick stands for no position and hides the playhead instead
                           // of moving it.
                           if (aTick < 0) {
                             roll->Model().HidePlayhead();
                           } else {
                             roll->Model().MovePlayhead(aTick);
                           }
                         },
                         [roll](std::int64_t aTick) { roll->Model().MovePlayheadAndRedraw(aTick); },
                         [](const std::shared_ptr<const VxTune>&) {}});
  connect(roll, &VxPianoRoll::Pressed, this, [this, roll](qint64 aX, qint64 aY, Qt::MouseButton aButton) {
    // The same turn from bottom-up to top-down y as for the grid and the track headers.
    const QPoint atWindow = roll->mapTo(window(), QPoint(static_cast<int>(aX), roll->height() - static_cast<int>(aY)));
    mHost->RecordPress(VX_WIDGET_PIANO_ROLL, VxPointerAt{atWindow.x(), atWindow.y(), aX, aY});
    const VxPointerButton button = aButton == Qt::LeftButton    ? VxPointerButton::Left
                                   : aButton == Qt::RightButton ? VxPointerButton::Right
                                                                : VxPointerButton::Middle;
    mCore->RunReportingFailures("Note view press", [&] { mPhrase->OnNoteGridPointerPress(button); });
  });
}

// One handler serves all the drop-down lists; the menu id tells the phrase page's menus which one
// was used.
void VxMainScreen::OnDropDownPick(std::string_view aMenuId, int aPosition) {
  mCore->RunReportingFailures("Drop-down pick", [&] { mPhrase->Menus().OnDropDownPick(aMenuId, aPosition); });
}

// Null when no popup is open, so callers have to check the result.
QWidget* VxMainScreen::TopPopupContent() {
  const std::optional<VxPopupId> top = mCore->TopPopup();
  return top ? mHost->PopupContent(*top) : nullptr;
}

void VxMainScreen::BindSongLists() {
  // The comment and remix lists of the community song pages.
  const std::pair<std::string_view, bool> feedbackLists[] = {
      {VX_WIDGET_DISCOVERY_COMMENT_LIST, true}, {VX_WIDGET_REMIX_COMMENT_LIST, true},
      {VX_WIDGET_CHART_COMMENT_LIST, true},     {VX_WIDGET_DISCOVERY_REMIX_LIST, false},
      {VX_WIDGET_REMIX_REMIX_LIST, false},      {VX_WIDGET_CHART_REMIX_LIST, false}};
  // The flag beside each list chooses its handler: true for comments, false for remixes. The
  // list's name is passed along because three lists share each handler.
  for (const auto& [widget, comments] : feedbackLists) {
    VxSelectableList* list = VxRowListOf(mHost->Widget(widget));
    if (!list) continue;
    list->SetPickHandler([this, comments = comments](int aRow, const std::string& aList) {
      mCore->RunReportingFailures("Community song page list", [&] {
        if (comments) {
          mCommunitySongs->OnCommentListPick(aRow, aList);
        } else {
          mCommunitySongs->OnRemixListPick(aRow, aList);
        }
      });
    });
  }
  // There is a single list of this type, so its pick handler gets just the row and no list name.
  if (auto* list = qobject_cast<VxCatalogueSongList*>(mHost->Widget(VX_WIDGET_CATALOGUE_SONG_LIST))) {
    list->SetSongPickHandler([this](int aRow) {
      mCore->RunReportingFailures("Catalogue song", [this, aRow] { mCatalogue->ComposeCatalogueSong(aRow); });
    });
  }
  if (auto* list = qobject_cast<VxProjectSongList*>(mHost->Widget(VX_WIDGET_PROJECT_SONG_LIST))) {
    list->SetSongPickHandler([this](int aRow) {
      mCore->RunReportingFailures("Project song", [this, aRow] { mProject->OpenProjectSong(aRow); });
    });
  }
}

// Each widget is looked up and bound on its own, so a missing slider does not keep the SoundFont
// lists from working.
void VxMainScreen::BindTransportAndSoundfontLists() {
  // The position slider: one drag is a press, its moves and a release; a click beside the handle
  // steps the slider and counts as a whole drag to the new place.
  if (auto* slider = qobject_cast<QAbstractSlider*>(mHost->Widget(VX_WIDGET_SONG_POSITION_SLIDER))) {
    connect(slider, &QAbstractSlider::sliderPressed, this,
            [this] { mCore->RunReportingFailures("Slider press", [this] { mTransport->OnPositionSliderPressed(); }); });
    // The signal's value is ignored: the transport page is only told that the slider moved and has
    // to read the position itself.
    connect(slider, &QAbstractSlider::sliderMoved, this, [this](int) {
      mCore->RunReportingFailures("Slider move", [this] { mTransport->OnPositionSliderMoved(); });
    });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this] {
      mCore->RunReportingFailures("Slider release", [this] { mTransport->OnPositionSliderReleased(); });
    });
    connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider](int aAction) {
      // Moves of a held handle are already reported by the three signals above. Letting them
      // through here would turn one drag into many complete drags.
      if (slider->isSliderDown() || aAction == QAbstractSlider::SliderMove ||
          aAction == QAbstractSlider::SliderNoAction) {
        return;
      }
      // The slider takes its new value after this signal.
      QMetaObject::invokeMethod(
          this,
          [this] {
            // The call is queued, so it runs from the event loop once the slider has its new
            // value: stepping from 100 by 10, the signal comes at 100 and this code sees 110. Qt
            // drops the call if the screen is destroyed first.
            mCore->RunReportingFailures("Slider step", [this] {
              // The three calls keep the order of a real drag, so the transport needs no separate
              // path for steps.
              mTransport->OnPositionSliderPressed();
              mTransport->OnPositionSliderMoved();
              mTransport->OnPositionSliderReleased();
            });
          },
          Qt::QueuedConnection);
    });
  }
  if (auto* files = VxRowListOf(mHost->Widget(VX_WIDGET_SOUNDFONT_FILE_LIST))) {
    files->SetPickHandler([this](int aRow, const std::string& aList) {
      mCore->RunReportingFailures("SoundFont pick", [&] { mLibrary->OnSoundfontFilePick(aRow, aList); });
    });
  }
  if (auto* presets = VxRowListOf(mHost->Widget(VX_WIDGET_SOUNDFONT_PRESET_LIST))) {
    presets->SetPickHandler([this](int aRow, const std::string& aList) {
      mCore->RunReportingFailures("Preset pick", [&] { mLibrary->OnSoundfontPresetPick(aRow, aList); });
    });
  }
}

void VxMainScreen::BindCommunityLists() {
  mFeedLists = std::make_unique<VxQtFeedLists>(*this, mPorts.mBrowse);
  // The page borrows the pointer and mFeedLists stays the owner, which is why the destructor sets
  // it back to null.
  mCommunityBrowse->SetFeedLists(mFeedLists.get());
  auto bind = [this](std::string_view aList, std::function<void(int, const std::string&)> aPick) {
    // A list that the layout lacks is passed over silently here, whereas a later request to show
    // records in it is logged.
    if (auto* list = findChild<VxFeedList*>(VxQ(aList))) {
      list->SetPickHandler([this, pick = std::move(aPick)](int aRow, const std::string& aName) {
        mCore->RunReportingFailures("Community list pick", [&] { pick(aRow, aName); });
      });
    }
  };
  // The song lists show their picked song on the song page beside them.
  for (const std::string_view list : {VX_WIDGET_DISCOVERIES_LIST, VX_WIDGET_REMIXES_LIST, VX_WIDGET_CHARTS_LIST}) {
    // The three lists share one handler, and the list's name tells the song page which of them was
    // picked from.
    bind(list, [this](int aRow, const std::string& aName) { mCommunitySongs->FillSongPage(aRow, aName); });
  }
  for (const std::string_view list : {VX_WIDGET_ACTIVITY_LIST, VX_WIDGET_NOTIFICATIONS_LIST}) {
    bind(list, [this](int aRow, const std::string& aName) { mCommunityBrowse->OnActivityRowPick(aRow, aName); });
  }
  bind(VX_WIDGET_ARTISTS_LIST,
       [this](int aRow, const std::string& aName) { mCommunityBrowse->OnArtistRowPick(aRow, aName); });
  // These lists belong to a chosen artist, so their picks go to the browse page and not directly
  // to the song page as those of the main song lists do.
  for (const std::string_view list : {VX_WIDGET_ARTIST_DISCOVERIES_LIST, VX_WIDGET_ARTIST_REMIXES_LIST}) {
    bind(list, [this](int aRow, const std::string& aName) { mCommunityBrowse->OnArtistSongRowPick(aRow, aName); });
  }
  // Names and biographies are the members' own texts: shown as typed, never as rich text. The score
  // label shows the program's markup.
  for (const std::string_view name : {VX_WIDGET_ARTIST_NAME, VX_WIDGET_ARTIST_BIO}) {
    // QLabel's default format guesses whether a text is rich: a member named <b>Ann</b> would
    // appear in bold. As plain text the tags are shown as typed.
    if (auto* label = qobject_cast<QLabel*>(mHost->Widget(name))) label->setTextFormat(Qt::PlainText);
  }
  if (auto* label = qobject_cast<QLabel*>(mHost->Widget(VX_WIDGET_ARTIST_SCORE)))
    label->setProperty("vxMarkup", "markup");
}
