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
// ================================================================================================
// The application tick (every 50 ms on the GUI thread; the application object owns the QTimer)
// ================================================================================================
//   1. RunExitStep()       true once an exit was requested (the user is logged out once): stop the
//                          application (the rest of the tick still runs)
//   2. the start-up phase steps (application shell)
//   3. RunPlaybackStep()   preview refresh and note-view cursor, song refresh and grid cursor
//   4. RunSchedulerStep()  at most one task start or one result handler
//   5. the update progress refresh (State().mUpdateProgress), 6. recording steps (CurrentContext()),
//   7. the status line (Core().TakeStatusMessage()) - application shell and pages
// No step throws: a failure is reported and the next tick runs as usual. Tests drive the steps
// directly instead of a timer.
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

#include <memory>
#include <string>
#include <string_view>

#include <QWidget>

#include "VxQtWidgetHost.h"
#include "VxScreenCore.h"
#include "VxScreenEngine.h"

class VxEngine;

class VxMainScreen : public QWidget {
  Q_OBJECT

 public:
  // The program's main screen: a new engine facade (its managers are prepared later by start-up).
  explicit VxMainScreen(QWidget* aParent = nullptr);
  // A main screen on another engine (tests, benchmarks).
  explicit VxMainScreen(std::shared_ptr<VxScreenEngine> aEngine, QWidget* aParent = nullptr);
  ~VxMainScreen() override;

  VxScreenCore& Core() { return *mCore; }
  VxQtWidgetHost& Host() { return *mHost; }
  VxScreenEngine& Engine() { return *mEngine; }
  // The engine facade itself; null on another engine.
  const std::shared_ptr<VxEngine>& Facade() const { return mFacade; }

  // ---- The main screen's steps of the application tick (see above) ----
  bool RunExitStep() { return mCore->RunExitStep(); }
  void RunPlaybackStep() { mCore->RunPlaybackStep(); }
  void RunSchedulerStep() { mCore->RunSchedulerStep(); }

  // Reports every change of the current tab of the main, community and library panels of the loaded
  // layout to the tab navigation (call once, after the layout is loaded: changes made while it is
  // built are not reported).
  void ConnectTabPanels();
  // A pick in one of the phrase editor's drop-down menus (the menu widgets call it).
  void OnDropDownPick(std::string_view aMenuId, int aPosition);

  // The content widget of an open popup / of the popup on top (null when none).
  QWidget* PopupContent(VxPopupId aPopup) const { return mHost->PopupContent(aPopup); }
  QWidget* TopPopupContent();

 private:
  std::shared_ptr<VxEngine> mFacade;
  std::shared_ptr<VxScreenEngine> mEngine;
  std::unique_ptr<VxQtWidgetHost> mHost;
  std::unique_ptr<VxScreenCore> mCore;
};
