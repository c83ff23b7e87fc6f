// TuvoraStudio: the start script of the application. The launcher starts it in the version folder (the
// program folder) of the installation folder, which is the data folder.
//
//   1. the data folder: the parent of the working folder (VxDataFolderFor); one program at a time
//      uses it (it holds "tuvora_music.lock" there): a second start says that one is running and ends
//      with kExitAlreadyRunning
//   2. the window geometry of the last run, from "tuvora_music.ini" in the data folder
//   3. the application object, which builds the window from the layout rules of the program folder;
//      a missing or damaged layout ends the program with one message and VX_EXIT_LAYOUT_FAILED
//   4. the main loop (the tick drives start-up, playback, background tasks and the status line)
//   5. after it: the window geometry into "tuvora_music.ini", the user settings, the session log
//
// SIGTERM, SIGHUP, SIGINT and the end of the desktop session ask the window to close, as its close
// button does: with unsaved project changes the question "Project was not saved! Do you want to save?"
// keeps the window open; otherwise the main loop ends and step 5 runs.
//
// Hidden switches for the program's own scripts (they change nothing else):
//   TUVORA_READY_FILE=<path>       the line "ready <milliseconds since exec>" is written there once the
//                                  main window is set up and usable (the start-up benchmark)
//   TUVORA_SCREENSHOTS=<folder>    once the main window is usable, every page is shown in turn and
//                                  written as a PNG into the folder, then the program ends
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "VxAppShell.h"
#include "VxConstants.h"
#include "VxLog.h"
#include "VxScreenStack.h"
#include "VxScreenshots.h"

namespace {

using Clock = std::chrono::steady_clock;

// Another program uses the data folder: this start ends at once.
constexpr int kExitAlreadyRunning = 3;
constexpr const char* kDataFolderLockFile = "tuvora_music.lock";

// Takes the data folder for this program: an exclusive lock on its lock file, held until the process
// ends (the system drops it with the process, a crash included). False only when another program holds
// it; a folder where the lock cannot be taken at all leaves the start to report its own problems.
bool TakeDataFolder(const std::string& aDataFolder) {
  const std::string path = aDataFolder + "/" + kDataFolderLockFile;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open while the program runs
  const bool heldByAnother = errno == EWOULDBLOCK;
  ::close(fd);
  return !heldByAnother;
}

// The run log gets the GUI toolkit's warnings and errors; its debug and information lines go to the
// console only.
void ToolkitMessage(QtMsgType aType, const QMessageLogContext&, const QString& aMessage) {
  const std::string text = aMessage.toStdString();
  std::fprintf(stderr, "%s\n", text.c_str());
  if (aType == QtWarningMsg) WriteRunLog("warning", text);
  if (aType == QtCriticalMsg || aType == QtFatalMsg) WriteRunLog("stderr", text);
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Shows a failure that ends the start: on the console, and in a message box when there is a screen
// to show it on (not on the offscreen platform, where nobody could close it).
void ShowStartFailure(const std::string& aText) {
  std::fprintf(stderr, "Tuvora Music cannot start: %s\n", aText.c_str());
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
    QMessageBox::critical(nullptr, VX_WINDOW_TITLE, QString::fromStdString("Tuvora Music cannot start.\n\n" + aText));
  }
}

void ReportReadyWhenRunning(VxAppShell& aApp, Clock::time_point aStart) {
  const char* file = std::getenv("TUVORA_READY_FILE");
  if (!file || !*file) return;
  auto* poll = new QTimer(&aApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [&aApp, aStart, poll, path = std::string(file)] {
    if (aApp.MainScreen()->Startup().Phase() != VX_STARTUP_RUNNING) return;
    poll->stop();
    // The setup's own widget changes are drawn before the window counts as usable.
    QCoreApplication::processEvents();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - aStart).count();
    std::ofstream out(path, std::ios::trunc);
    out << "ready " << elapsed << "\n";
  });
  poll->start();
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  if (!HasDisplay()) {
    std::fprintf(stderr, "Tuvora Music needs a graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n");
    return VX_EXIT_NO_DISPLAY;
  }

  // 1-2: the data folder, and the window geometry of the last run.
  const std::string programFolder = std::filesystem::current_path().string();
  const std::string dataFolder = VxDataFolderFor(programFolder);
  const std::string iniPath = dataFolder + "/" + VX_GUI_SETTINGS_FILE;
  print_("Loading config from " + iniPath, "APP");
  const std::optional<VxWindowGeometry> kept = ReadKeptGeometry(iniPath);
  if (!TakeDataFolder(dataFolder)) {
    // Before the run log starts: the running program's run log is no crash of the last run.
    const std::string text = "Tuvora Music is already running.";
    std::fprintf(stderr, "%s\n", text.c_str());
    QApplication application(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
      QMessageBox::information(nullptr, VX_WINDOW_TITLE, QString::fromStdString(text));
    }
    return kExitAlreadyRunning;
  }

  // The run log of this run, which the next run's crash report reads.
  StartRunLog(dataFolder + "/logs/runs");
  qInstallMessageHandler(ToolkitMessage);
  QGuiApplication::setDesktopFileName("tuvora-music");
  QApplication application(argc, argv);
  QApplication::setApplicationName(VX_WINDOW_TITLE);
  QApplication::setApplicationVersion(QString::fromUtf8(VX_VERSION_TEXT.data(), VX_VERSION_TEXT.size()));

  // 3: the application object and its window.
  print_("Starting up...");
  VxAppShell app;
  app.SetDataFolder(dataFolder);
  print_("Entering main loop");
  if (!app.BuildWindow()) {
    ShowStartFailure(app.BuildFailure());
    LeaveRunLog();
    return VX_EXIT_LAYOUT_FAILED;
  }
  VxScreenStack& window = *app.Screens();
  if (!app.IsFirstRun()) {
    app.PlaceWindow(kept.value_or(VxWindowGeometry{VX_FIRST_RUN_LEFT, VX_FIRST_RUN_TOP, 1280, 800}));
  }
  window.show();
  // Once shown, the frame around the window is known: the window is kept whole on its screen with it.
  QCoreApplication::processEvents();
  app.PlaceWindow(VxWindowGeometry{window.x(), window.y(), window.width(), window.height()});
  app.CloseOnEndRequests();
  app.Start();
  ReportReadyWhenRunning(app, start);
  StartScreenshotsWhenRunning(app);

  // 4: the main loop.
  const int code = QApplication::exec();

  // 5: shut-down; the geometry first, while the window still exists.
  print_("Shutting down...");
  WriteKeptGeometry(iniPath, VxWindowGeometry{window.x(), window.y(), window.width(), window.height()});
  app.ShutDown();
  print_("End");
  LeaveRunLog();
  if (!app.StopBackgroundWork(std::chrono::seconds(5))) {
    // A worker still runs and uses the engine: the process ends without tearing the engine down.
    std::fflush(nullptr);
    std::quick_exit(code);
  }
  return code;
}
