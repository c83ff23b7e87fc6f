// The screenshot run.
#include "VxScreenshots.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "VxAppShell.h"
#include "VxFileDialogs.h"
#include "VxLibraryPage.h"
#include "VxLog.h"
#include "VxScreenSetup.h"
#include "VxScreenStack.h"

namespace {

struct Shot {
  const char* mName;
  std::string_view mPanel;  // tab panel to switch (empty: none)
  std::string_view mTab;
};

// The pages in the order a user meets them; a sub-tab is shown with its page.
const std::vector<std::vector<Shot>> kShots = {
    {{"home", VX_WIDGET_MAIN_PAGES, VX_WIDGET_HOME_PAGE}},
    {{"community-activity", VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE},
     {"", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ACTIVITY_TAB}},
    {{"community-discoveries", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB}},
    {{"community-remixes", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_REMIXES_TAB}},
    {{"community-charts", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_CHARTS_TAB}},
    {{"community-artists", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB}},
    {{"catalogue", VX_WIDGET_MAIN_PAGES, VX_WIDGET_CATALOGUE_PAGE}},
    {{"project", VX_WIDGET_MAIN_PAGES, VX_WIDGET_PROJECT_PAGE}},
    {{"structure", VX_WIDGET_MAIN_PAGES, VX_WIDGET_STRUCTURE_PAGE}},
    {{"phrase", VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE}},
    {{"library-packs", VX_WIDGET_MAIN_PAGES, VX_WIDGET_LIBRARY_PAGE},
     {"", VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SYSTEM_LIBRARY_TAB}},
    {{"library-soundfonts", VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SOUNDFONTS_TAB}},
};

class ScreenshotRun : public QObject {
 public:
  ScreenshotRun(VxAppShell& aApp, QString aFolder) : QObject(&aApp), mApp(aApp), mFolder(std::move(aFolder)) {
    QDir().mkpath(mFolder);
    const QScreen* screen = mApp.Screens()->screen();
    mScale = static_cast<int>(std::lround((screen ? screen->devicePixelRatio() : 1.0) * 100.0));
    mPoll.setInterval(20);
    connect(&mPoll, &QTimer::timeout, this, [this] { Poll(); });
    mPoll.start();
  }

 private:
  void Write(const QString& aName) {
    QCoreApplication::processEvents();
    const QString path = mFolder + "/" + aName + "-" + QString::number(mScale) + ".png";
    if (!mApp.Screens()->grab().save(path)) ReportError("Cannot write the screenshot " + path.toStdString(), 0, "APP");
  }

  // Lets the background work a page started end (its results handled by the tick), then closes what it
  // left open: this run has no logged-in user, so a page's server request ends in a message box, and
  // the pictures show the pages themselves.
  void SettlePage(VxMainScreen& aScreen) {
    const VxTaskScheduler& tasks = aScreen.Core().Tasks();
    QElapsedTimer waited;
    waited.start();
    while ((tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) && waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    while (aScreen.Core().IsPopupOpen()) aScreen.Core().CloseTopPopup();
  }

  void Poll() {
    VxMainScreen& screen = *mApp.MainScreen();
    if (!mSplashDone && mApp.Screens()->ShownScreen() == QLatin1String(VX_SPLASH_SCREEN)) {
      mSplashDone = true;
      Write("splash");
    }
    if (screen.Core().State().mStartupPhase != VX_STARTUP_RUNNING) return;
    mPoll.stop();
    VxQtWidgetHost& host = screen.Host();
    // The start ends in the account popups: the account creation without a stored user name, else the
    // log-in dialog. Then the log-in dialog on its own; the pages are shown without them.
    Write("start-account");
    while (screen.Core().IsPopupOpen()) screen.Core().CloseTopPopup();
    if (screen.Core().Pages().openLogIn) {
      screen.Core().Pages().openLogIn();
      Write("log-in");
      while (screen.Core().IsPopupOpen()) screen.Core().CloseTopPopup();
    }
    for (const std::vector<Shot>& steps : kShots) {
      for (const Shot& step : steps) host.SetCurrentTab(step.mPanel, step.mTab);
      SettlePage(screen);
      Write(steps.front().mName);
    }
    // The SoundFont page with a file added, picked and one of its presets picked.
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_LIBRARY_PAGE);
    host.SetCurrentTab(VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SOUNDFONTS_TAB);
    screen.Library().OpenAddSoundfontDialog();
    Write("soundfont-add-dialog");
    screen.Library().AddSoundfontFile("/usr/share/sounds/sf2", "TimGM6mb.sf2");
    Write("soundfont-added");
    screen.Core().CloseTopPopup();
    screen.Library().OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
    screen.Library().OnSoundfontPresetPick(0, "GeneratedMIDIFilePresets");
    Write("library-soundfonts-picked");
    screen.Library().RemoveSelectedSoundfont();
    // The audio export dialog as the export button opens it (this run has no song to export).
    screen.Core().OpenPopup(VxPopupRequest{
        "Save Song as Audio",
        VxWidgetContent{"Save Song as Audio",
                        [&screen](QWidget* aParent) -> QWidget* {
                          return new VxSaveFilePane(QDir::homePath().toStdString(), VxAudioFileTypes(), {"*.wav"},
                                                    {}, screen.Core().CloseTopPopupAction(), VxFilePlaces(), aParent);
                        }},
        VxPopupSize{false, VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT}, screen.Core().PopupOverlayColour()});
    Write("export-audio-dialog");
    screen.Core().CloseTopPopup();
    screen.Core().ShowWaitBox("Exporting audio...");
    Write("export-wait-box");
    screen.Core().CloseTopPopup();
    // The home page with the help panel folded away, and a message box over it.
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_HOME_PAGE);
    screen.Setup().ToggleHelpPanel();
    Write("home-help-hidden");
    screen.Setup().ToggleHelpPanel();
    screen.Core().PostStatusMessage("Welcome to Tuvora Music!");
    for (int tick = 0; tick < 8; ++tick) mApp.RunStatusLineStep();
    screen.Core().ShowMessageBox(VX_MESSAGE_INFORMATION, "The project was saved successfully", screen.Core().CloseTopPopupAction());
    Write("message-box");
    screen.Core().CloseTopPopup();
    QCoreApplication::exit(0);
  }

  VxAppShell& mApp;
  QString mFolder;
  int mScale = 100;
  bool mSplashDone = false;
  QTimer mPoll;
};

}  // namespace

void StartScreenshotsWhenRunning(VxAppShell& aApp) {
  const char* folder = std::getenv("TUVORA_SCREENSHOTS");
  if (!folder || !*folder) return;
  new ScreenshotRun(aApp, QString::fromLocal8Bit(folder));
}
