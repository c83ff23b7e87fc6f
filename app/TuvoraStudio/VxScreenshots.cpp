// The screenshot run.
#include "VxScreenshots.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "VxAppShell.h"
#include "VxArrangeGridModel.h"
#include "VxFileDialogs.h"
#include "VxLibraryPage.h"
#include "VxLog.h"
#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxRowList.h"
#include "VxScreenSetup.h"
#include "VxScreenStack.h"
#include "VxSf2File.h"

namespace {

struct Shot {
  const char* mName;
  std::string_view mPanel;  // tab panel to switch (empty: none)
  std::string_view mTab;
};

// The community pages in the order of their tabs; a sub-tab is shown with its page.
const std::vector<std::vector<Shot>> kCommunityShots = {
    {{"community-activity", VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE},
     {"", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ACTIVITY_TAB}},
    {{"community-discoveries", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB}},
    {{"community-remixes", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_REMIXES_TAB}},
    {{"community-charts", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_CHARTS_TAB}},
    {{"community-artists", VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB}},
};

// A small SoundFont with texts as long as some real ones carry: a licence of 40 lines in its comments
// and a bank name far wider than its place, for the picture of the SoundFont page with such a file.
bool WriteLongTextSoundfont(const std::string& aPath) {
  static const char* const kClauses[] = {
      "Permission is granted to use these sounds in songs of any kind, sold or free.",
      "The samples may be changed, cut and layered with other sounds.",
      "A copy of this file that is passed on keeps this text with it.",
      "The sounds come as they are, without a promise that they fit a purpose.",
      "The makers answer for no damage that the use of the sounds may cause.",
  };
  VxSf2Data data;
  data.mInfoChunk.mBankName =
      "The Grand Orchestral and Electronic Collection of Warm Pads, Glass Bells, Soft "
      "Strings and Every Other Instrument a Long Winter of Recording Sessions Produced";
  data.mInfoChunk.mDesigners = "The Tuvora Music sound team";
  data.mInfoChunk.mCopyright = "Free to use: see the comments";
  data.mInfoChunk.mCreationDate = "2026-12-01";
  for (int line = 1; line <= 40; ++line) {
    data.mInfoChunk.mComments += std::to_string(line) + ". " + kClauses[(line - 1) % 5] + "\n";
  }
  data.mSampleData.assign(441 + VX_SF2_SAMPLE_GAP, 0);
  for (int point = 0; point < 441; ++point) {
    data.mSampleData[static_cast<std::size_t>(point)] =
        static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * point / 441.0 * 4.0));
  }
  VxSf2Sample sample;
  sample.mName = "Tone";
  sample.mEnd = 441;
  sample.mEndLoop = 441;
  data.mSamples.push_back(sample);
  const char* const presets[] = {"Warm Pad", "Glass Bell", "Soft Strings"};
  for (int number = 0; number < 3; ++number) {
    VxSf2Instrument instrument;
    instrument.mName = presets[number];
    instrument.mZones.push_back(VxSf2Zone{{{VX_SF2_GEN_SAMPLE_ID, 0}}, {}});
    data.mInstruments.push_back(instrument);
    VxSf2Preset preset;
    preset.mName = presets[number];
    preset.mPreset = static_cast<std::uint16_t>(number);
    preset.mZones.push_back(VxSf2Zone{{{VX_SF2_GEN_INSTRUMENT, static_cast<std::uint16_t>(number)}}, {}});
    data.mPresets.push_back(preset);
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!WriteSf2Bytes(data, bytes, error)) return false;
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

template <typename T>
T* FindNamed(QWidget* aRoot, std::string_view aName) {
  if (!aRoot) return nullptr;
  const QString name = QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size()));
  if (aRoot->objectName() == name) {
    if (T* self = qobject_cast<T*>(aRoot)) return self;
  }
  return aRoot->findChild<T*>(name);
}

// A left click at a point of a widget, as the mouse gives it.
void ClickAt(QWidget* aWidget, QPoint aAt) {
  const QPointF local(aAt);
  const QPointF global(aWidget->mapToGlobal(aAt));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(aWidget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(aWidget, &release);
  QCoreApplication::processEvents();
}

class ScreenshotRun : public QObject {
 public:
  ScreenshotRun(VxAppShell& aApp, QString aFolder) : QObject(&aApp), mApp(aApp), mFolder(std::move(aFolder)) {
    QDir().mkpath(mFolder);
    const QScreen* screen = mApp.Screens()->screen();
    mScale = static_cast<int>(std::lround((screen ? screen->devicePixelRatio() : 1.0) * 100.0));
    // The account the run logs in with (scripts/screenshots.sh seeds its server with it).
    if (const char* name = std::getenv("TUVORA_SCREENSHOTS_ACCOUNT")) mAccountName = name;
    if (const char* password = std::getenv("TUVORA_SCREENSHOTS_PASSWORD")) mPassword = password;
    mPoll.setInterval(20);
    connect(&mPoll, &QTimer::timeout, this, [this] { Poll(); });
    mPoll.start();
  }

 private:
  void Write(const QString& aName) {
    QCoreApplication::processEvents();
    // A status message being typed or taken away is drawn whole or not at all.
    QElapsedTimer waited;
    waited.start();
    while (!mApp.StatusLine().IsIdle() && !mApp.StatusLine().IsHolding() && waited.elapsed() < 4000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    const QString path = mFolder + "/" + aName + "-" + QString::number(mScale) + ".png";
    if (!mApp.Screens()->grab().save(path)) ReportError("Cannot write the screenshot " + path.toStdString(), 0, "APP");
  }

  // Lets the background work a page started end (its results handled by the tick).
  void WaitForTasks(VxMainScreen& aScreen, int aMilliseconds = 20000) {
    const VxTaskScheduler& tasks = aScreen.Core().Tasks();
    QElapsedTimer waited;
    waited.start();
    while ((tasks.HasPendingTasks() || tasks.HasRunningTask() || tasks.HasFinishedTask()) &&
           waited.elapsed() < aMilliseconds) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    QCoreApplication::processEvents();
  }

  // Lets a page's background work end, then closes what it left open (a help topic, a message), so
  // that the pictures show the pages themselves.
  void SettlePage(VxMainScreen& aScreen) {
    WaitForTasks(aScreen);
    CloseAllPopups(aScreen);
  }

  static void CloseAllPopups(VxMainScreen& aScreen) {
    while (aScreen.Core().IsPopupOpen()) aScreen.Core().CloseTopPopup();
  }

  static bool ClickButton(QWidget* aRoot, std::string_view aName) {
    auto* button = FindNamed<QAbstractButton>(aRoot, aName);
    if (!button || !button->isEnabled()) return false;
    button->click();
    QCoreApplication::processEvents();
    return true;
  }

  // Logs in through the log-in dialog as a user does: name, password, the log-in button, then the
  // greeting's button. False (reported) when the server refused.
  bool LogIn(VxMainScreen& aScreen) {
    QWidget* dialog = aScreen.TopPopupContent();
    auto* name = FindNamed<QLineEdit>(dialog, VX_LOG_IN_NAME_INPUT);
    auto* password = FindNamed<QLineEdit>(dialog, VX_LOG_IN_PASSWORD_INPUT);
    if (!name || !password) {
      ReportError("The screenshot run finds no log-in dialog", 0, "APP");
      return false;
    }
    name->setText(QString::fromStdString(mAccountName));
    password->setText(QString::fromStdString(mPassword));
    Write("log-in");
    ClickButton(dialog, VX_LOG_IN_OK_BUTTON);
    // The request runs in the background behind a wait box; its handler brings the greeting.
    WaitForTasks(aScreen);
    if (aScreen.Session().GetAccountName() != mAccountName || !aScreen.Core().IsPopupOpen()) {
      ReportError("The screenshot run could not log in as " + mAccountName, 0, "APP");
      return false;
    }
    Write("logged-in");
    ClickButton(aScreen.TopPopupContent(), "boxOkButton");
    SettlePage(aScreen);
    return true;
  }

  // Composes the first song of the shown catalogue album by a click on its row and adds it to the
  // project with the page's button.
  void ComposeCatalogueSong(VxMainScreen& aScreen) {
    VxQtWidgetHost& host = aScreen.Host();
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_CATALOGUE_PAGE);
    SettlePage(aScreen);
    auto* songs = dynamic_cast<VxSelectableList*>(host.Widget(VX_WIDGET_CATALOGUE_SONG_LIST));
    if (!songs || songs->RowCount() == 0) {
      ReportError("The screenshot run finds no catalogue song to compose", 0, "APP");
      return;
    }
    ClickAt(songs->viewport(), songs->RowRect(0).center());
    SettlePage(aScreen);
    ClickButton(host.Widget(VX_WIDGET_CATALOGUE_PAGE), VX_WIDGET_ADD_TO_PROJECT_BUTTON);
    SettlePage(aScreen);
  }

  // Selects a placed phrase of the song in the arrangement grid by a click on it: one on the second
  // track when there is one (the first holds the drums in most songs).
  bool SelectPlacedPhrase(VxMainScreen& aScreen) {
    QWidget* grid = aScreen.Host().Widget(VX_WIDGET_ARRANGEMENT_GRID);
    VxArrangeGridModel* model = aScreen.Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID);
    if (!grid || !model || !model->Song()) return false;
    std::optional<QPoint> found;
    std::int64_t foundTrack = -1;
    const int right = std::min(grid->width(), static_cast<int>(model->PixelsPerMeasure()) * 8);
    for (int y = 0; y < grid->height() && foundTrack != 1; y += 4) {
      for (int x = 4; x < right; x += 8) {
        // The model's rows count upwards from the widget's lower edge.
        const VxGridHit hit = model->HitTest(x, grid->height() - 1 - y);
        if (hit.kind != VX_HIT_GRID_PASSAGE || !hit.track) continue;
        if (!found || *hit.track == 1) {
          found = QPoint(x, y);
          foundTrack = *hit.track;
        }
        break;
      }
    }
    model->ClearSelection();
    if (!found) return false;
    ClickAt(grid, *found);
    return model->SelectedPlacement() != nullptr;
  }

  // The community pages beyond their first views: a song page filled from the latest discoveries,
  // an artist's page with their songs, and the share popup of the composed song.
  void DrawCommunityDetails(VxMainScreen& aScreen) {
    VxQtWidgetHost& host = aScreen.Host();
    QWidget* community = host.Widget(VX_WIDGET_COMMUNITY_PAGE);
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE);
    host.SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB);
    SettlePage(aScreen);
    ClickButton(community, VX_WIDGET_LATEST_DISCOVERIES_BUTTON);
    SettlePage(aScreen);
    if (auto* songs = dynamic_cast<VxSelectableList*>(host.Widget(VX_WIDGET_DISCOVERIES_LIST));
        songs && songs->RowCount() > 1) {
      ClickAt(songs->viewport(), songs->RowRect(1).center());
      SettlePage(aScreen);
      // The comments of the song, downloaded by a click on the list's first row.
      if (auto* comments = dynamic_cast<VxSelectableList*>(host.Widget(VX_WIDGET_DISCOVERY_COMMENT_LIST));
          comments && comments->RowCount() > 0) {
        ClickAt(comments->viewport(), comments->RowRect(0).center());
        SettlePage(aScreen);
      }
    }
    Write("community-song-page");
    host.SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_REMIXES_TAB);
    SettlePage(aScreen);
    Write("community-remix-page");
    host.SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB);
    SettlePage(aScreen);
    if (auto* artists = dynamic_cast<VxSelectableList*>(host.Widget(VX_WIDGET_ARTISTS_LIST));
        artists && artists->RowCount() > 1) {
      ClickAt(artists->viewport(), artists->RowRect(1).center());
      SettlePage(aScreen);
    }
    Write("community-artist-page");
    // The share popup of the composed catalogue song, as the share button opens it.
    if (ClickButton(host.Widget(VX_WIDGET_MAIN_PAGES)->window(), VX_WIDGET_SHARE_SONG_BUTTON)) {
      WaitForTasks(aScreen);
      Write("community-share-popup");
      CloseAllPopups(aScreen);
    }
  }

  void Poll() {
    VxMainScreen& screen = *mApp.MainScreen();
    if (!mSplashDone && mApp.Screens()->ShownScreen() == QLatin1String(VX_SPLASH_SCREEN)) {
      mSplashDone = true;
      Write("splash");
    }
    if (screen.Startup().Phase() != VX_STARTUP_RUNNING) return;
    mPoll.stop();
    VxQtWidgetHost& host = screen.Host();
    // The start ends in the account popups: the account creation without a stored user name, else the
    // log-in dialog. Then the log-in dialog on its own, filled in and sent when the run has an account.
    Write("start-account");
    CloseAllPopups(screen);
    bool loggedIn = false;
    {
      screen.Account().OpenLogInDialog();
      if (!mAccountName.empty()) {
        loggedIn = LogIn(screen);
      } else {
        Write("log-in");
      }
      CloseAllPopups(screen);
    }
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_HOME_PAGE);
    SettlePage(screen);
    Write("home");

    // The catalogue with a composed song, then the community, the project and the song's pages.
    if (loggedIn) ComposeCatalogueSong(screen);
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_CATALOGUE_PAGE);
    SettlePage(screen);
    Write("catalogue");
    for (const std::vector<Shot>& steps : kCommunityShots) {
      for (const Shot& step : steps) host.SetCurrentTab(step.mPanel, step.mTab);
      SettlePage(screen);
      Write(steps.front().mName);
    }
    if (loggedIn) DrawCommunityDetails(screen);
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PROJECT_PAGE);
    SettlePage(screen);
    Write("project");
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_STRUCTURE_PAGE);
    SettlePage(screen);
    const bool selected = SelectPlacedPhrase(screen);
    QCoreApplication::processEvents();
    Write("structure");
    // The transport while the song plays: the position, the slider and the playhead move on.
    if (ClickButton(host.Widget(VX_WIDGET_MAIN_PAGES)->window(), VX_WIDGET_PLAY_BUTTON)) {
      QElapsedTimer playing;
      playing.start();
      while (playing.elapsed() < 2500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
      }
      Write("transport-playing");
      ClickButton(host.Widget(VX_WIDGET_MAIN_PAGES)->window(), VX_WIDGET_STOP_BUTTON);
      SettlePage(screen);
    }
    // The phrase editor on the selected phrase, as the structure page's edit button opens it.
    if (selected) ClickButton(host.Widget(VX_WIDGET_STRUCTURE_PAGE), VX_WIDGET_EDIT_BUTTON);
    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE);
    SettlePage(screen);
    Write("phrase");

    host.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_LIBRARY_PAGE);
    host.SetCurrentTab(VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SYSTEM_LIBRARY_TAB);
    SettlePage(screen);
    Write("library-packs");
    host.SetCurrentTab(VX_WIDGET_LIBRARY_LISTS, VX_WIDGET_SOUNDFONTS_TAB);
    SettlePage(screen);
    Write("library-soundfonts");
    // The SoundFont page with a file added, picked and one of its presets picked.
    screen.Library().OpenAddSoundfontDialog();
    Write("soundfont-add-dialog");
    screen.Library().AddSoundfontFile("/usr/share/sounds/sf2", "TimGM6mb.sf2");
    Write("soundfont-added");
    screen.Core().CloseTopPopup();
    screen.Library().OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
    screen.Library().OnSoundfontPresetPick(0, "GeneratedMIDIFilePresets");
    Write("library-soundfonts-picked");
    screen.Library().RemoveSelectedSoundfont();
    // A file with long texts: they wrap and scroll in their places, and the window keeps its size. It
    // lies where a user keeps SoundFonts, in the home folder (the script gives the run a home of its own).
    const QString soundfonts = QDir::homePath() + "/Music/SoundFonts";
    const std::string longTexts = (soundfonts + "/long-texts.sf2").toStdString();
    if (QDir().mkpath(soundfonts) && WriteLongTextSoundfont(longTexts)) {
      screen.Library().AddSoundfontFile(soundfonts.toStdString(), "long-texts.sf2");
      CloseAllPopups(screen);
      screen.Library().OnSoundfontFilePick(0, "GeneratedMIDIFileFolder");
      screen.Library().OnSoundfontPresetPick(1, "GeneratedMIDIFilePresets");
      Write("library-soundfonts-long-texts");
      screen.Library().RemoveSelectedSoundfont();
      QFile::remove(QString::fromStdString(longTexts));
    } else {
      ReportError("Cannot write the SoundFont " + longTexts, 0, "APP");
    }
    // The audio export dialog as the export button opens it.
    screen.Core().OpenPopup(VxPopupRequest{
        "Save Song as Audio",
        VxWidgetContent{"Save Song as Audio",
                        [&screen](QWidget* aParent) -> QWidget* {
                          return new VxSaveFilePane(QDir::homePath().toStdString(), VxAudioFileTypes(), {"*.wav"}, {},
                                                    screen.Core().CloseTopPopupAction(), VxFilePlaces(), aParent);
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
    screen.Core().ShowMessageBox(VX_MESSAGE_INFORMATION, "The project was saved successfully",
                                 screen.Core().CloseTopPopupAction());
    Write("message-box");
    screen.Core().CloseTopPopup();
    // The song stays unsaved in this run's data folder: no question about it at the end.
    QCoreApplication::exit(0);
  }

  VxAppShell& mApp;
  QString mFolder;
  std::string mAccountName;
  std::string mPassword;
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
