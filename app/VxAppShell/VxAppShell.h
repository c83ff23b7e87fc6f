// The application object: it loads the layout rules of the program folder, which build the window (the
// screen stack with the screens "Splash" and "MainWindow", the main screen), places the window, runs the
// application tick every 50 ms on the GUI thread, answers the window's close requests and does the
// shut-down work after the main loop.
//
// The tick, in this order; every step is a test of its own and none returns early:
//   1. exit request: the user is logged out (once) and the application stops (the rest still runs)
//   2. start-up phases: SPLASH shows "Splash" and 20 ms later queues start-up step 1; PREPARE queues
//      step 2; MAINWINDOW shows "MainWindow" and runs the main-screen setup (each sets IDLE first, so
//      at most one runs per tick; none once RUNNING)
//   3. phrase preview refresh, 4. song playback refresh (the transport's playback display)
//   5. task scheduler: at most one task start or one result handler
//   6. log-in dialog: a password that reached the stored account after the dialog opened (a keyring
//      unlocked late) fills its password field, unless the member typed there
//   7. update progress: the notices page refreshes it while a self-update step posted one
//   8. recording: a count-in step of the transport, then (seeing the context the count-in left) a
//      recording step of the phrase page
//   9. status line: one step of its animation
// A step that raises is reported and the next tick runs as usual.
//
// Closing the window: during an audio export the close is refused and the export page asks whether to
// continue or cancel the export (a cancel stops it and closes the window again); with unsaved project
// changes the close is refused and the project page asks whether to save; otherwise the user is logged
// out and the window closes. The end signals and the end of the desktop session close it the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QTimer>

#include "VxMainScreen.h"
#include "VxStatusLine.h"
#include "VxWindowPlacement.h"

class VxScreenStack;

// Program exit codes.
inline constexpr int VX_EXIT_OK = 0;
inline constexpr int VX_EXIT_NO_DISPLAY = 1;     // no display to open the window on
inline constexpr int VX_EXIT_LAYOUT_FAILED = 2;  // the layout rules are missing or damaged

inline constexpr const char* VX_WINDOW_TITLE = "Tuvora Music";
inline constexpr const char* VX_WINDOW_ICON = ":/icons/tuvora_logo.svg";
inline constexpr const char* VX_THEME_STYLE_SHEET = ":/theme/tuvora_dark.qss";
inline constexpr const char* VX_SPLASH_SCREEN = "Splash";
inline constexpr const char* VX_MAIN_SCREEN = "MainWindow";
inline constexpr int VX_TICK_MILLISECONDS = 50;
inline constexpr int VX_STARTUP_DELAY_MILLISECONDS = 20;
// The status line's text size in density-independent pixels (Qt's logical pixels).
inline constexpr int VX_STATUS_TEXT_SIZE = VX_STATUS_FONT_SIZE;

// How the application object builds its window.
struct VxAppShellOptions {
  std::string mProgramFolder;                   // "": the working folder
  std::optional<VxScreenPorts> mPorts;          // none: the program's engine facade
  VxStartupPhases::LibraryCheck mLibraryCheck;  // empty: the library audit
  std::string mLayoutText;                      // not empty: this layout instead of the program's
};

class VxAppShell : public QObject {
 public:
  explicit VxAppShell(VxAppShellOptions aOptions = {});
  ~VxAppShell() override;
  VxAppShell(const VxAppShell&) = delete;
  VxAppShell& operator=(const VxAppShell&) = delete;

  // The data folder (start script, before the window is built): the first-run test looks there.
  void SetDataFolder(std::string aFolder) { mDataFolder = std::move(aFolder); }
  const std::string& DataFolder() const { return mDataFolder; }

  // Loads the layout rules and builds the window (not shown yet): the screen stack, the main screen,
  // the close handler, the theme; places the window on a first run. False when the layout is missing
  // or damaged or lacks a screen: BuildFailure() then says what the user must be told.
  bool BuildWindow();
  const std::string& BuildFailure() const { return mBuildFailure; }
  // The window's first-run placement happened (no user settings file in the data folder).
  bool IsFirstRun() const { return mFirstRun; }
  // Puts the window at a geometry (a kept one, or the first run's), moved and shrunk so that the window
  // with its frame (known once it is shown) lies wholly on the available area of a screen. When the
  // pages' smallest size is larger than that area, the window's smallest size gives way to it.
  void PlaceWindow(VxWindowGeometry aGeometry);

  // Start step: the first start-up phase and the tick timer (the first tick 50 ms later).
  void Start();
  // One application tick (the timer calls it; tests call it directly).
  void RunTick();
  // The status line's step of the tick: takes the main screen's posted message.
  void RunStatusLineStep();
  // A close request of the window: true keeps the window open.
  bool OnCloseRequest();
  // A request to end from outside the window goes through the window's close request, as its close
  // button does: with unsaved project changes the question is asked and the window stays open;
  // otherwise the window closes and the main loop ends. True when the window closed.
  bool RequestClose();
  // From now on SIGTERM, SIGHUP (the terminal went away) and SIGINT make such a request (the signal
  // handler only writes to a socket that the main loop watches), and so does the desktop session
  // manager's request to save before the session ends (a question asked then cancels the log-out).
  void CloseOnEndRequests();
  // Shut-down after the main loop: saves the user settings and closes the session log.
  void ShutDown();
  // Ends the background work: true when no worker is left running (else the process must end
  // without destroying the engine, which the worker still uses).
  bool StopBackgroundWork(std::chrono::milliseconds aWait);

  VxScreenStack* Screens() const { return mScreens; }
  VxMainScreen* MainScreen() const { return mMainScreen; }
  const VxStatusLine& StatusLine() const { return mStatusLine; }

 private:
  // The first-run placement: the screen's size less the margins, at (10, 30).
  void PlaceForFirstRun();

  VxAppShellOptions mOptions;
  std::string mDataFolder;
  std::string mBuildFailure;
  bool mFirstRun = false;
  VxScreenStack* mScreens = nullptr;    // the window (owned by this object)
  VxMainScreen* mMainScreen = nullptr;  // its screen "MainWindow"
  VxStatusLine mStatusLine;
  QTimer mTick{this};
};
