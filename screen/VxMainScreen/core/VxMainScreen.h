// VxMainScreen: the main window's screen ("MainWindow"), the widget every page of the program lives
// in, and the module of the same name (subsystems of the main screen: its core and its pages).
//
// ================================================================================================
// How the main screen is built
// ================================================================================================
//
//   VxMainScreen (QWidget)                      the screen; its layout is loaded into it; popups lie
//     |                                         over it as full-size layers
//     +-- VxScreenPorts    (VxScreenPorts.h)    SEAM 2: the engine ports, one narrow interface per
//     |                                         area (engine/VxEngine/Vx*Port.h), each page handed
//     |                                         only those it uses. The program: its own VxEngine,
//     |                                         which implements every port; tests: fakes
//     |                                         (tests/VxScreenTestKit)
//     +-- VxQtWidgetHost   (VxQtWidgetHost.h)   SEAM 1: widgets by object name (VxWidgetHost.h;
//     |                                         names in VxScreenWidgets.h); tests of page logic use
//     |                                         VxFakeWidgetHost
//     +-- VxScreenCore     (VxScreenCore.h)     plain C++: the UI context stack, the popup stack and
//     |     |                                   the notice boxes, the error report hook; it calls no
//     |     |                                   page, keeps no page's state and hands out no engine
//     |     +-- VxTaskScheduler (VxTaskScheduler.h)  plain C++: background tasks, one std::thread each
//     +-- the pages                             plain C++ over the core, each offering a small
//                                               interface to the others (VxPageSeams.h)
//
// Page logic is written as plain C++ over VxScreenCore (tasks, host) and the engine ports it is given,
// and tested with GoogleTest on the fakes; VxMainScreen's own methods for a page stay thin (connect widgets, call
// the logic). One source file per page or subsystem; no nested event loop anywhere (no exec()).
//
// The pages, built in this order, each taking references to what it needs of the pages built before
// it (a need nobody offers does not compile):
//   VxDownloadDialogs    download popups           VxProjectSongListDrawer the project song rows
//   VxRecentProjectList  the recent-project rows   VxTransportPage      transport, previews, the
//                                                                       playback display of the tick
//   VxPhrasePage         phrase and note editor, its drop-down menus (VxPhraseMenus)
//   VxCurrentSongDisplay every view of the current song
//   VxStructurePage      song form editor          VxLibraryPage        packs and SoundFonts
//   VxExportPage         MIDI and audio export     VxProjectPage        the project (album)
//   VxCataloguePage      catalogue albums          VxHomePage           news and recent projects
//   VxStartupPhases      start-up steps 1 and 2, the start-up phase, saving the user settings
//   VxServerTasks        the workers of the server tasks
//   VxNoticesPage        notices, update, About    VxAccountPage        account popups
//   VxCommunityBrowse    community lists, artists  VxCommunitySongPage  community song pages, sharing
//   VxTabNavigation      the tabbed panels         VxScreenSetup        the main-screen setup, the help
//                                                                       side panel, the window size
// Each page keeps its own state. What others read of it they read through its interface: the
// player's and the previews' state (VxPlaybackState, the transport's), the phrase editor's track and
// phrase menus (the note view), the news counters (the news panel); the start-up phase, the shown
// page and the update progress through the owning page's own accessors (the application tick).
// Two links point back and are handed over once, right after the later page is built: the phrase page
// to the transport (the end of a recording) and the community song pages to community browsing.
// The construction then has each page register its own handlers of the layout's actions
// (RegisterActions, into the screen as the action registry, VxActionRegistry.h; the control's "action"
// property names one of VxLayoutActions.h) and of its server tasks (RegisterTasks, with the workers of
// VxServerTasks); the screen itself is the composition root only. A test checks that every layout action
// is registered and every registered action is in a layout, and that every task has its handler.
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
//   ask another page              take its interface (VxPageSeams.h) in the constructor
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
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

class QKeyEvent;

#include "VxActionRegistry.h"
#include "VxQtWidgetHost.h"
#include "VxScreenCore.h"
#include "VxScreenPorts.h"
#include "VxStartupPhases.h"

class VxEngine;
class VxStructurePage;
class VxPhrasePage;
class VxLibraryPage;
class VxTransportPage;
class VxSongEditService;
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
class VxProjectSongListDrawer;
class VxRecentProjectList;
class VxCurrentSongDisplay;
class VxTabNavigation;

// How a main screen is built: its engine ports (none: those of an engine facade of its own), the
// program's working folder (empty: the process's), and the library check of start-up (empty: the
// library audit).
struct VxMainScreenOptions {
  std::optional<VxScreenPorts> mPorts;
  std::string mWorkingFolder;
  VxStartupPhases::LibraryCheck mLibraryCheck;
};

class VxMainScreen : public QWidget, public VxActionRegistry {
  Q_OBJECT

 public:
  // The program's main screen: a new engine facade (its managers are prepared later by start-up).
  explicit VxMainScreen(QWidget* aParent = nullptr);
  // A main screen on other engine ports (an engine of the caller's, or fakes).
  explicit VxMainScreen(VxScreenPorts aPorts, QWidget* aParent = nullptr);
  explicit VxMainScreen(VxMainScreenOptions aOptions, QWidget* aParent = nullptr);
  ~VxMainScreen() override;

  VxScreenCore& Core() { return *mCore; }
  VxQtWidgetHost& Host() { return *mHost; }
  // Who uses the program (the application object logs the user out through it when the window closes).
  VxSessionPort& Session() { return mPorts.mSession; }
  // The engine facade the screen made itself; null on ports given to it.
  const std::shared_ptr<VxEngine>& Facade() const { return mFacade; }

  // ---- The pages ----
  VxDownloadDialogs& Downloads() { return *mDownloads; }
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
  VxCurrentSongDisplay& CurrentSongViews() { return *mCurrentSong; }
  VxTabNavigation& Tabs() { return *mTabs; }

  // ---- The main screen's steps of the application tick (see above) ----
  bool RunExitStep() { return mCore->RunExitStep(); }
  void RunPlaybackStep();
  void RunSchedulerStep() { mCore->RunSchedulerStep(); }

  // Connects the loaded layout to the pages (call once, after the layout was loaded into the screen):
  // the tab panels, the layout actions (the recent-project rows among them), the window's keys and size.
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
  void RegisterAction(std::string_view aAction, std::function<void()> aRun) override;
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
  // Enter or Return on a focused button of the screen (no popup open) presses it; false for any other
  // key press, which goes on to the focused control.
  bool PressFocusedButton(const QKeyEvent& aKey, QWidget* aFocused);
  // The song lists of the catalogue, project and community song pages.
  void BindSongLists();
  // The transport's position slider and the library page's SoundFont file and preset lists.
  void BindTransportAndSoundfontLists();
  // The community lists' picks and the labels that show server text.
  void BindCommunityLists();
  // The help panel draws the topic the help port puts on display.
  void ConnectHelpPane();

  std::shared_ptr<VxEngine> mFacade;
  VxScreenPorts mPorts;
  std::unique_ptr<VxQtWidgetHost> mHost;
  std::unique_ptr<VxScreenCore> mCore;
  std::map<std::string, std::function<void()>, std::less<>> mActions;
  bool mConnected = false;

  // In the order of construction: every page outlives the pages that were built on it.
  std::unique_ptr<VxDownloadDialogs> mDownloads;
  std::unique_ptr<VxProjectSongListDrawer> mProjectSongList;
  std::unique_ptr<VxRecentProjectList> mRecentProjects;
  std::unique_ptr<VxTransportPage> mTransport;
  std::unique_ptr<VxSongEditService> mSongEdits;  // every edit of the song goes through it
  std::unique_ptr<VxPhrasePage> mPhrase;
  std::unique_ptr<VxCurrentSongDisplay> mCurrentSong;
  std::unique_ptr<VxStructurePage> mStructure;
  std::unique_ptr<VxLibraryPage> mLibrary;
  std::unique_ptr<VxExportPage> mExport;
  std::unique_ptr<VxProjectPage> mProject;
  std::unique_ptr<VxCataloguePage> mCatalogue;
  std::unique_ptr<VxHomePage> mHome;
  std::unique_ptr<VxStartupPhases> mStartup;
  std::unique_ptr<VxServerTasks> mServerTasks;
  std::unique_ptr<VxNoticesPage> mNotices;
  std::unique_ptr<VxAccountPage> mAccount;
  std::unique_ptr<VxCommunityBrowse> mCommunityBrowse;
  std::unique_ptr<VxCommunitySongPage> mCommunitySongs;
  std::unique_ptr<VxTabNavigation> mTabs;
  std::unique_ptr<VxScreenSetup> mSetup;
  std::unique_ptr<VxQtFeedLists> mFeedLists;  // the community lists of the loaded layout
};
