// The application object: building the window, the tick, closing and shut-down.
#include "VxAppShell.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>

#include "VxAccessibleNames.h"
#include "VxAccountPage.h"
#include "VxArrangeGrid.h"
#include "VxExportPage.h"
#include "VxLayoutLoader.h"
#include "VxLog.h"
#include "VxNoticesPage.h"
#include "VxPhrasePage.h"
#include "VxPianoRoll.h"
#include "VxQ.h"
#include "VxPackedLayout.h"
#include "VxProjectPage.h"
#include "VxScreenSetup.h"
#include "VxScreenStack.h"
#include "VxScreenStubs.h"
#include "VxStartupPhases.h"
#include "VxTrackHeaders.h"
#include "VxTransportPage.h"

namespace {

// The theme: Qt's Fusion style with the dark palette of the style sheet, so that what the style sheet
// does not reach (views, popups, widgets of other modules) matches it.
void ApplyTheme() {
  // QApplication takes ownership of the style object. create returns null when Qt has no Fusion
  // style, and the platform's style then stays.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QPalette palette;
  const QColor surface(0x23, 0x27, 0x31);
  const QColor text(0xe3, 0xe7, 0xef);
  const QColor muted(0x5e, 0x66, 0x77);
  palette.setColor(QPalette::Window, surface);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, QColor(0x1f, 0x23, 0x2b));
  palette.setColor(QPalette::AlternateBase, surface);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, QColor(0x2b, 0x30, 0x3c));
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0x57));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(0x2b, 0x30, 0x3c));
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, QColor(0x97, 0xa0, 0xb3));
  palette.setColor(QPalette::Link, QColor(0x63, 0xb4, 0xff));
  palette.setColor(QPalette::Light, QColor(0x3a, 0x41, 0x50));
  palette.setColor(QPalette::Midlight, QColor(0x33, 0x39, 0x47));
  palette.setColor(QPalette::Mid, QColor(0x2b, 0x30, 0x3c));
  palette.setColor(QPalette::Dark, QColor(0x15, 0x18, 0x1e));
  palette.setColor(QPalette::Shadow, Qt::black);
  // The setColor calls above name no colour group and so fill the disabled group too. This loop
  // has to follow them, or the muted text colour would be overwritten.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, muted);
  }
  QApplication::setPalette(palette);
  // A style sheet that cannot be opened is passed over without a message: the widgets then show
  // the palette alone.
  QFile sheet(VX_THEME_STYLE_SHEET);
  if (sheet.open(QIODevice::ReadOnly)) qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

// The end signals reach the main loop through this socket pair: the handler writes a byte to the first
// end, the main loop watches the second. One pair serves the process.
int gEndSignalSocket[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write are allowed: no Qt
// call, no allocation, no logging. The signal's number is dropped, as the main loop treats all of
// them alike.
extern "C" void OnEndSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gEndSignalSocket[0], &byte, 1);
}

}  // namespace

// Only prepares the tick. It does not run before Start, so BuildWindow can fail without a step
// ever reaching a half-built window.
VxAppShell::VxAppShell(VxAppShellOptions aOptions) : mOptions(std::move(aOptions)) {
  if (mOptions.mProgramFolder.empty()) mOptions.mProgramFolder = std::filesystem::current_path().string();
  mTick.setTimerType(Qt::PreciseTimer);
  mTick.setInterval(VX_TICK_MILLISECONDS);
  connect(&mTick, &QTimer::timeout, this, [this] { RunTick(); });
}

// The tick stops before the widgets go, since RunTick works on them. The screen stack was loaded
// without a parent, so it is deleted here; after a failed build the pointer is null and the delete
// does nothing.
VxAppShell::~VxAppShell() {
  mTick.stop();
  delete mScreens;
}

// Call it after SetDataFolder, because the first-run test at its end needs the folder. On false,
// mBuildFailure holds a sentence for the user, and the screen pointers are null, which the other
// methods test for.
bool VxAppShell::BuildWindow() {
  std::string text = mOptions.mLayoutText;
  if (text.empty()) {
    const VxLayoutText layout = ReadProgramLayout(mOptions.mProgramFolder);
    if (layout.mCode != 0) {
      mBuildFailure = "The layout file " + layout.mPath + " cannot be used: " + layout.mProblem + ".";
      return false;
    }
    text = layout.mText;
  }

  // The widgets are made under the theme they are shown with.
  ApplyTheme();
  VxAccessibleNames::InstallForApplication();
  // The loader makes widgets from class names in the layout text, so a class of the program's own
  // needs its factory here before Load. The one for the main screen captures this to hand over the
  // options; the loader does not outlive this call.
  VxLayoutLoader loader;
  loader.SetFactory("VxScreenStack", [](QWidget* aParent) { return new VxScreenStack(aParent); });
  loader.SetFactory("VxSplashScreen", [](QWidget* aParent) { return new VxSplashScreen(aParent); });
  loader.SetFactory("VxPlainScreen", [](QWidget* aParent) { return new VxPlainScreen(aParent); });
  loader.SetFactory("VxArrangeGrid", [](QWidget* aParent) { return new VxArrangeGrid(aParent); });
  loader.SetFactory("VxPianoRoll", [](QWidget* aParent) { return new VxPianoRoll(aParent); });
  loader.SetFactory("VxTrackHeaders", [](QWidget* aParent) { return new VxTrackHeaders(aParent); });
  loader.SetFactory("VxMainScreen", [this](QWidget* aParent) {
    return new VxMainScreen(VxMainScreenOptions{mOptions.mPorts, mOptions.mProgramFolder, mOptions.mLibraryCheck},
                            aParent);
  });
  std::string error;
  QWidget* root = loader.Load(text, nullptr, error);
  if (!root) {
    mBuildFailure = "The layout rules cannot be used: " + error + ".";
    return false;
  }
  // The cast gives null for a root of another class. Nothing else owns that root yet, so it is
  // deleted here.
  mScreens = qobject_cast<VxScreenStack*>(root);
  if (!mScreens) {
    delete root;
    mBuildFailure = "The layout rules cannot be used: their root is not the screen stack.";
    return false;
  }
  mMainScreen = qobject_cast<VxMainScreen*>(mScreens->Screen(VX_MAIN_SCREEN));
  if (!mMainScreen || !mScreens->Screen(VX_SPLASH_SCREEN)) {
    // Both pointers are cleared after the delete: the destructor would otherwise delete the stack
    // a second time, and mMainScreen would point to a screen that went with it.
    delete mScreens;
    mScreens = nullptr;
    mMainScreen = nullptr;
    mBuildFailure = "The layout rules cannot be used: they lack the screen \"Splash\" or \"MainWindow\".";
    return false;
  }

  if (QLabel* version = mScreens->findChild<QLabel*>(
          QString::fromUtf8(VX_WIDGET_SPLASH_VERSION.data(), VX_WIDGET_SPLASH_VERSION.size()))) {
    version->setText(
        QStringLiteral("Version %1").arg(QString::fromUtf8(VX_VERSION_TEXT.data(), VX_VERSION_TEXT.size())));
  }
  mScreens->setWindowTitle(VX_WINDOW_TITLE);
  mScreens->setWindowIcon(QIcon(VX_WINDOW_ICON));
  mScreens->setCurrentIndex(0);
  mMainScreen->ConnectLayout();
  mScreens->SetCloseHandler([this] { return OnCloseRequest(); });

  std::error_code exists;
  // An empty data folder never counts as a first run. The error_code overload does not throw; a
  // check that fails gives false, which counts as a missing settings file.
  mFirstRun = !mDataFolder.empty() && !std::filesystem::exists(mDataFolder + "/" + VX_USER_SETTINGS_FILE, exists);
  if (mFirstRun) PlaceForFirstRun();
  return true;
}

void VxAppShell::PlaceForFirstRun() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Qt gives the screen's size in device-independent units, so the ratio turns it into physical
  // pixels: 1280 x 720 at 1.5 becomes 1920 x 1080.
  const double density = screen->devicePixelRatio();
  const int widthPixels = static_cast<int>(screen->geometry().width() * density);
  const int heightPixels = static_cast<int>(screen->geometry().height() * density);
  VxWindowGeometry geometry = FirstRunGeometry(widthPixels, heightPixels, density);
  std::printf("Pre-Scaled Window Size X = %d\nPre-Scaled Window Size Y = %d\n", geometry.mWidth, geometry.mHeight);
  std::fflush(stdout);
  // The size comes from the whole screen: the panels and the frame may still push it off the area that
  // windows may take, and a screen too small for any size left after the margins still gets a usable
  // window on it.
  PlaceWindow(geometry);
}

// Used before the window shows and again by main right after, when the frame can be measured. A
// hidden window is placed with the default margins.
void VxAppShell::PlaceWindow(VxWindowGeometry aGeometry) {
  if (!mScreens) return;
  VxFrameMargins frame;
  if (mScreens->isVisible()) {
    const QRect outer = mScreens->frameGeometry();
    const QRect inner = mScreens->geometry();
    // Left, top, right, bottom. With the outer edge at 100 and the inner at 104, the left margin
    // is 4. QRect's right() and bottom() lie one short of the true edge in both rectangles, so the
    // difference is still exact.
    frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
             outer.bottom() - inner.bottom()};
  }
  const VxWindowGeometry placed = ClampOntoScreens(aGeometry, AvailableScreenAreas(), frame);
  const QSize smallest = mScreens->minimumSizeHint();
  // An explicit minimum size takes the place of the hint, which lets the window shrink to a small
  // screen. A hint of 1100 x 700 with a placed size of 1000 x 800 gives a minimum of 1000 x 700.
  // It must come before resize, which is bounded by the minimum.
  if (smallest.width() > placed.mWidth || smallest.height() > placed.mHeight) {
    mScreens->setMinimumSize(std::min(smallest.width(), placed.mWidth), std::min(smallest.height(), placed.mHeight));
  }
  mScreens->resize(placed.mWidth, placed.mHeight);
  // For a window, move and x()/y() include the frame, while resize and width()/height() leave it
  // out. Main reads and saves the geometry the same way, so a window does not creep by its title
  // bar from run to run.
  mScreens->move(placed.mLeft, placed.mTop);
}

// Needs a successful BuildWindow. The phase is set first, so that the first tick finds the splash
// screen to show.
void VxAppShell::Start() {
  mMainScreen->Startup().SetPhase(VX_STARTUP_SPLASH);
  mTick.start();
}

void VxAppShell::RunTick() {
  if (!mMainScreen) return;
  VxMainScreen& screen = *mMainScreen;
  VxScreenCore& core = screen.Core();
  VxStartupPhases& startup = screen.Startup();

  // exit only asks the main loop to end; the rest of this tick still runs.
  if (screen.RunExitStep()) QCoreApplication::exit(VX_EXIT_OK);

  if (startup.Phase() != VX_STARTUP_RUNNING) {
    if (startup.Phase() == VX_STARTUP_SPLASH) {
      mScreens->ShowScreen(VX_SPLASH_SCREEN);
      // Each start-up branch sets the idle phase before its work, so that it runs once and a phase
      // set by that work is not overwritten. The phase is read afresh by each test, so a later
      // branch can take it up in the same tick.
      startup.SetPhase(VX_STARTUP_IDLE);
      QTimer::singleShot(VX_STARTUP_DELAY_MILLISECONDS, this, [this] {
        if (mMainScreen) mMainScreen->Startup().QueueLibraryCheck();
      });
    }
    if (startup.Phase() == VX_STARTUP_PREPARE) {
      startup.SetPhase(VX_STARTUP_IDLE);
      screen.Startup().QueueEnginePreparation();
    }
    if (startup.Phase() == VX_STARTUP_MAINWINDOW) {
      startup.SetPhase(VX_STARTUP_IDLE);
      mScreens->ShowScreen(VX_MAIN_SCREEN);
      core.RunReportingFailures("Main-screen setup", [&screen] { screen.Setup().SetUpMainScreen(); });
    }
  }

  // These steps run in every start-up phase, because the start itself relies on queued background
  // work.
  screen.RunPlaybackStep();
  screen.RunSchedulerStep();
  core.RunReportingFailures("Log-in password", [&screen] { screen.Account().FillLatePassword(); });

  if (screen.Notices().UpdateProgress() == VX_UPDATE_POPUP_REFRESH) {
    core.RunReportingFailures("Update progress", [&screen] { screen.Notices().RefreshUpdateProgress(); });
  }
  if (core.CurrentContext() == VX_UI_CONTEXT_COUNT_IN) {
    core.RunReportingFailures("Count-in", [&screen] { screen.Transport().CountInStep(); });
  }
  // The context is read again here: if the count-in step has just switched to recording, held
  // notes are handled in this same tick.
  if (core.CurrentContext() == VX_UI_CONTEXT_RECORDING) {
    core.RunReportingFailures("Recording", [&screen] { screen.Phrase().LengthenHeldNotes(); });
  }

  // Comes last, so that a status message posted by a step above is taken up in the same tick.
  RunStatusLineStep();
}

// One step of the status line. The screenshot run also calls it directly to move the typing on
// without waiting for ticks.
void VxAppShell::RunStatusLineStep() {
  if (!mMainScreen) return;
  VxScreenCore& core = mMainScreen->Core();
  // Read before Step, which may change it; the comparison below then sees both the start and the
  // end of holding.
  const bool wasHolding = mStatusLine.IsHolding();
  const std::optional<std::string> markup = mStatusLine.Step(core.TakeStatusMessage(), VX_STATUS_TEXT_SIZE);
  // No markup means that the shown text is unchanged, so the label is left alone.
  if (markup) core.Host().SetText(VX_WIDGET_STATUS_LINE, VxStatusLine::MarkupToRichText(*markup));
  // Assistive tools get the whole message while it stands on the line (the typed-in parts would be
  // read as fragments): as the line's description, whose change they are told of.
  if (mStatusLine.IsHolding() != wasHolding) {
    if (auto* line = mMainScreen->findChild<QLabel*>(VxQ(VX_WIDGET_STATUS_LINE))) {
      line->setAccessibleDescription(mStatusLine.IsHolding() ? QString::fromStdString(mStatusLine.ShownPart())
                                                             : QString());
    }
  }
}

// True keeps the window open, false lets it close. At most one question is asked for each request:
// a running export comes before unsaved changes, which are asked about when the window is closed
// again.
bool VxAppShell::OnCloseRequest() {
  if (!mMainScreen) return false;
  VxScreenCore& core = mMainScreen->Core();
  bool keepOpen = false;
  core.RunReportingFailures("Close request", [this, &keepOpen] {
    // An audio export first: asked to continue or cancel it; a cancel closes the window again, which
    // then goes on as below.
    VxExportPage& exporter = mMainScreen->Export();
    if (exporter.IsAudioExportRunning()) {
      // The answer may come after the window has gone, hence the QPointer. The timer of 0 ms
      // closes the window from the event loop, after the handler of the answer has returned.
      exporter.AskBeforeClosingDuringExport([screens = QPointer<VxScreenStack>(mScreens)] {
        if (screens) QTimer::singleShot(0, screens, [screens] { screens->close(); });
      });
      keepOpen = true;
      return;
    }
    VxProjectPage& project = mMainScreen->Project();
    if (project.HasUnsavedChanges()) {
      project.AskSaveBeforeClose();
      keepOpen = true;
      return;
    }
    // The log-out waits for the server (bounded by its time-out): the window goes first.
    mScreens->hide();
    mMainScreen->Core().EndSessionForExit();
  });
  return keepOpen;
}

// True means that nothing holds the program open, also when no window was built. False means that
// a question now stands on the screen and the main loop goes on.
bool VxAppShell::RequestClose() {
  if (!mScreens) return true;
  if (!mScreens->close()) return false;
  // The window closed: the main loop ends even when another window of the program is still open.
  QCoreApplication::exit(VX_EXIT_OK);
  return true;
}

void VxAppShell::CloseOnEndRequests() {
  // A second call keeps the existing pair. The pair must exist before the handlers are installed,
  // since they write to it; if it cannot be made, the signals keep their present action.
  if (gEndSignalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gEndSignalSocket) != 0) {
    print_red("The end signals cannot reach the main loop: no socket pair (" + std::string(std::strerror(errno)) + ")",
              "APP");
    return;
  }
  auto* notifier = new QSocketNotifier(gEndSignalSocket[1], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    // Takes one byte for each activation. Bytes of further signals leave the socket readable, so
    // the notifier fires again for them.
    [[maybe_unused]] const ssize_t read = ::read(gEndSignalSocket[1], &byte, 1);
    print_("End signal: asking the window to close", "APP");
    RequestClose();
  });
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // System calls that a signal interrupts are restarted where the system can do so, instead of
  // failing with EINTR in code that does not expect it.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
  // The session manager waits for the answer of this handler: a question left open cancels the end of
  // the session, so that the user can answer it (and log out again).
  connect(
      qApp, &QGuiApplication::commitDataRequest, this,
      [this](QSessionManager& aManager) {
        // Without interaction nobody could answer a question, so none is raised. The connection is
        // direct because the manager must have its answer before the signal returns.
        if (!aManager.allowsInteraction()) return;
        if (!RequestClose()) aManager.cancel();
      },
      Qt::DirectConnection);
}

// Main calls this after the main loop has ended and before the run log is left. The session log
// closes after the settings are saved, so it is still open during that step.
void VxAppShell::ShutDown() {
  if (!mMainScreen) return;
  VxScreenCore& core = mMainScreen->Core();
  mTick.stop();
  core.RunReportingFailures("Saving the user settings", [this] { mMainScreen->Startup().SaveUserSettings(); });
  if (VX_BUILD_STANDALONE) CloseSessionLog();
}

// False means that a worker was still running after aWait. The caller must then not destroy the
// engine under it, and main leaves by quick_exit, which runs no destructors.
bool VxAppShell::StopBackgroundWork(std::chrono::milliseconds aWait) {
  if (!mMainScreen) return true;
  mMainScreen->Startup().CloseMidiInput();
  return mMainScreen->Core().Tasks().Shutdown(aWait);
}
