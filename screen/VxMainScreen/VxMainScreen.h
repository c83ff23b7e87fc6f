// VxMainScreen: the main window's screen ("MainWindow"), the widget every page of the program lives
// in, and the module of the same name (subsystems of the main screen: its core and its pages).
//
// ================================================================================================
// How the main screen is built
// ================================================================================================
//
//   VxMainScreen (QWidget)                      the screen; its layout is loaded into it; popups lie
//     |                                         over it as full-size layers
//     +-- VxScreenEngine   (VxScreenEngine.h)   SEAM 2: the engine as the pages see it. The program:
//     |                                         VxEngineBridge over its own VxEngine; tests:
//     |                                         VxFakeScreenEngine (tests/VxScreenTestKit)
//     +-- VxQtWidgetHost   (VxQtWidgetHost.h)   SEAM 1: widgets by object name (VxWidgetHost.h;
//     |                                         names in VxScreenWidgets.h); tests of page logic use
//     |                                         VxFakeWidgetHost
//     +-- VxScreenCore     (VxScreenCore.h)     plain C++: the state, the UI context stack, the popup
//           |                                   stack and the notice boxes, the error report hook,
//           |                                   tab navigation, the phrase editor's drop-down menus,
//           |                                   the playback display; VxPageHooks for what it asks of
//           |                                   other pages
//           +-- VxTaskScheduler (VxTaskScheduler.h)  plain C++: background tasks, one std::thread each
//
// Page logic is written as plain C++ over VxScreenCore (state, tasks, host, engine) and tested with
// GoogleTest on the two fakes; VxMainScreen's own methods for a page stay thin (connect widgets, call
// the logic). One source file per page or subsystem; no nested event loop anywhere (no exec()).
//
// The pages, each a plain C++ class over the core that the main screen owns (header = its handlers):
//   VxStartupPhases      start-up steps 1 and 2, saving the user settings at shut-down
//   VxScreenSetup        the main-screen setup, the help side panel, the window size
//   VxStructurePage      song form editor          VxPhrasePage         phrase and note editor
//   VxTransportPage      transport, previews       VxExportPage         MIDI and audio export
//   VxLibraryPage        packs and SoundFonts      VxCataloguePage      catalogue albums
//   VxProjectPage        the project (album)       VxHomePage           news and recent projects
//   VxAccountPage        account popups            VxNoticesPage        notices, update, About
//   VxCommunityBrowse    community lists, artists  VxCommunitySongPage  community song pages, sharing
//   VxServerTasks        the workers of the server tasks
// The main screen's construction registers the pages' handlers as the layout's actions (RegisterAction;
// the control's "action" property names one of VxLayoutActions.h) and binds the page operations that
// the core and the other pages call (VxPageHooks); a test checks that every layout action is
// registered and every hook bound.
//
// ================================================================================================
// The application tick: VxAppShell.h describes its steps in order (the application object owns the
// timer and runs them); the main screen's share is RunExitStep, RunPlaybackStep and RunSchedulerStep.
// Tests drive the steps directly instead of a timer.
//
// ================================================================================================
// For the pages: how to ...
// ================================================================================================
//   run work in the background    Core().ShowWaitBox(text) (keep the id), Core().Tasks().QueueTask(
//                                 code, copies of the inputs); register the task once with
//                                 Core().Tasks().RegisterTask(code, worker, handler); the handler
//                                 closes the wait box (Core().ClosePopup(id) or CloseTopPopup()),
//                                 then checks TaskFailureOf(result) and shows the outcome
//   tell or ask the user          Core().ShowMessageBox / ShowConfirmation (the callbacks close the box,
//                                 as a rule with Core().CloseTopPopupAction() first)
//   open a dialog                 Core().OpenPopup({title, VxWidgetContent{name, build}, size,
//                                 Core().PopupOverlayColour()}); its buttons call CloseTopPopup
//   report an error               ReportError(text, site code, tag): logged and sent to the server
//   react to the core             bind the page's VxPageHooks in the main screen's construction
//   show a canvas                 Host().RegisterCanvas(name, {set cursor, redraw, show song})
//   reach the dialog on top       TopPopupContent() (the download dialog updates its progress so)
//
// The core's operations by area:
//   context stack  PushContext PopContext CurrentContext; exit: RequestExit RunExitStep
//   popups         OpenPopup CloseTopPopup ClosePopup CloseTopPopupAndRestoreHelp TopPopup IsPopupOpen
//                  PopupOverlayColour; boxes ShowMessageBox ShowConfirmation ShowWaitBox
//   reports        ReportEvent (the log's message callback)
//   tasks          QueueTask HasPendingTasks HasRunningTask HasFinishedTask StartNextTask
//                  FinishNextTask Step
//   navigation     OnTabChanged (panels "main", "community", "library"), OnDropDownPick
//   playback       IsSongPlaying IsPreviewPlaying RefreshSongPosition MoveGridPlayCursor
//                  RefreshPreviewPosition MovePianoRollPlayCursor RefreshForCurrentSong
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QWidget>

class QKeyEvent;

#include "VxQtWidgetHost.h"
#include "VxScreenCore.h"
#include "VxScreenEngine.h"
#include "VxStartupPhases.h"

class VxEngine;
class VxStructurePage;
class VxPhrasePage;
class VxLibraryPage;
class VxTransportPage;
class VxExportPage;
class VxCataloguePage;
class VxProjectPage;
class VxServerTasks;
class VxHomePage;
class VxAccountPage;
class VxNoticesPage;
class VxCommunityBrowse;
class VxQtFeedLists;
class VxCommunitySongPage;
class VxScreenSetup;
class VxDownloadDialogs;

// How a main screen is built: its engine (null: the program's own engine facade), the program's
// working folder (empty: the process's), and the library check of start-up (empty: the library audit).
struct VxMainScreenOptions {
  std::shared_ptr<VxScreenEngine> mEngine;
  std::string mWorkingFolder;
  VxStartupPhases::LibraryCheck mLibraryCheck;
};

class VxMainScreen : public QWidget {
  Q_OBJECT

 public:
  // The program's main screen: a new engine facade (its managers are prepared later by start-up).
  explicit VxMainScreen(QWidget* aParent = nullptr);
  // A main screen on another engine (tests, benchmarks).
  explicit VxMainScreen(std::shared_ptr<VxScreenEngine> aEngine, QWidget* aParent = nullptr);
  explicit VxMainScreen(VxMainScreenOptions aOptions, QWidget* aParent = nullptr);
  ~VxMainScreen() override;

  VxScreenCore& Core() { return *mCore; }
  VxQtWidgetHost& Host() { return *mHost; }
  VxScreenEngine& Engine() { return *mEngine; }
  // The engine facade itself; null on another engine.
  const std::shared_ptr<VxEngine>& Facade() const { return mFacade; }

  // ---- The pages ----
  VxStartupPhases& Startup() { return *mStartup; }
  VxScreenSetup& Setup() { return *mSetup; }
  VxStructurePage& Structure() { return *mStructure; }
  VxPhrasePage& Phrase() { return *mPhrase; }
  VxLibraryPage& Library() { return *mLibrary; }
  VxTransportPage& Transport() { return *mTransport; }
  VxExportPage& Export() { return *mExport; }
  VxCataloguePage& Catalogue() { return *mCatalogue; }
  VxProjectPage& Project() { return *mProject; }
  VxServerTasks& ServerTasks() { return *mServerTasks; }
  VxHomePage& Home() { return *mHome; }
  VxAccountPage& Account() { return *mAccount; }
  VxNoticesPage& Notices() { return *mNotices; }
  VxCommunityBrowse& CommunityBrowse() { return *mCommunityBrowse; }
  VxCommunitySongPage& CommunitySongs() { return *mCommunitySongs; }

  // ---- The main screen's steps of the application tick (see above) ----
  bool RunExitStep() { return mCore->RunExitStep(); }
  void RunPlaybackStep() { mCore->RunPlaybackStep(); }
  void RunSchedulerStep() { mCore->RunSchedulerStep(); }

  // Connects the loaded layout to the pages (call once, after the layout was loaded into the screen):
  // the tab panels, the layout actions, the recent-project links, the window's keys and size.
  void ConnectLayout();
  // Reports every change of the current tab of the main, community and library panels of the loaded
  // layout to the tab navigation (ConnectLayout does it; changes made while it is built are not
  // reported).
  void ConnectTabPanels();
  // Shows the current song in the structure page's grid and track headers (canvas operations) and hands
  // their presses to the structure page (ConnectLayout does it).
  void ConnectStructureCanvases();
  // The phrase page's piano roll (presses, play cursor) and its drop-down lists (picks).
  void ConnectPhraseEditor();
  // A pick in one of the phrase editor's drop-down menus (the menu widgets call it).
  void OnDropDownPick(std::string_view aMenuId, int aPosition);

  // ---- Layout actions ----
  // Registers what a layout action does (replacing an earlier registration); controls that name it are
  // enabled and run it when pressed.
  void RegisterAction(std::string_view aAction, std::function<void()> aRun);
  bool HasAction(std::string_view aAction) const;
  // The names of every registered action, in name order.
  std::vector<std::string> RegisteredActions() const;
  // Runs a registered action (reporting what it raises); false when nobody registered it.
  bool RunAction(std::string_view aAction);

  // The content widget of an open popup / of the popup on top (null when none).
  QWidget* PopupContent(VxPopupId aPopup) const { return mHost->PopupContent(aPopup); }
  QWidget* TopPopupContent();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void BindLayoutActions();
  // Carries out the window shortcut of a key press (VxKeyboardShortcuts.h); false when it is none.
  bool RunShortcut(const QKeyEvent& aKey, const QWidget* aFocused);
  void BindRecentProjectLinks();
  // The tasks, hooks and actions of the catalogue, project, news and account pages / their song lists.
  void BindCatalogueAndProjectPages();
  void BindSongLists();
  // The transport's position slider and the library page's SoundFont file and preset lists.
  void BindTransportAndSoundfontLists();
  // Community browsing: the tasks, hooks and actions (construction) / the community lists' picks and
  // the labels that show server text (ConnectLayout).
  void BindCommunityBrowsing();
  void BindCommunityLists();
  // The help panel draws the topic the engine's help viewer puts on display.
  void ConnectHelpPane();

  std::shared_ptr<VxEngine> mFacade;
  std::shared_ptr<VxScreenEngine> mEngine;
  std::unique_ptr<VxQtWidgetHost> mHost;
  std::unique_ptr<VxScreenCore> mCore;
  std::map<std::string, std::function<void()>, std::less<>> mActions;
  bool mConnected = false;

  std::unique_ptr<VxStartupPhases> mStartup;
  std::unique_ptr<VxStructurePage> mStructure;
  std::unique_ptr<VxPhrasePage> mPhrase;
  std::unique_ptr<VxLibraryPage> mLibrary;
  std::unique_ptr<VxTransportPage> mTransport;
  std::unique_ptr<VxExportPage> mExport;
  std::unique_ptr<VxCataloguePage> mCatalogue;
  std::unique_ptr<VxProjectPage> mProject;
  std::unique_ptr<VxServerTasks> mServerTasks;
  std::unique_ptr<VxHomePage> mHome;
  std::unique_ptr<VxAccountPage> mAccount;
  std::unique_ptr<VxNoticesPage> mNotices;
  std::unique_ptr<VxCommunityBrowse> mCommunityBrowse;
  std::unique_ptr<VxCommunitySongPage> mCommunitySongs;
  std::unique_ptr<VxScreenSetup> mSetup;
  std::unique_ptr<VxDownloadDialogs> mDownloads;
  std::unique_ptr<VxQtFeedLists> mFeedLists;  // the community lists of the loaded layout
};
