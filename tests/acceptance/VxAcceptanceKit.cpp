/*
 * Runs the reference server and the whole program inside one test process and steers both. The
 * server is steered through two hooks in its configuration: they look into a record shared under a
 * lock, and an exception thrown there makes the busy answer. One configuration serves each start
 * of the server, which keeps the port, the data and the hooks across Stop and Restart. On the
 * program's side Start comes first, then LogIn and the clicks. A click only delivers the mouse
 * event, so work it sets going needs TickUntil before its result is checked.
 */
#include "VxAcceptanceKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <QScrollArea>
#include <QTextEdit>

#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxLayoutLoader.h"
#include "VxLoopbackPorts.h"
#include "VxPackedLayout.h"
#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefFields.h"
#include "VxScreenStack.h"
#include "VxSecretStore.h"
#include "VxToolbox.h"

using namespace std::chrono_literals;

namespace {

// Between single quotes the shell takes each character as it stands, so only the quote itself
// needs care: close, escaped quote, open again. it's becomes 'it'\''s', and an empty text becomes
// '', which still counts as an argument.
std::string Quoted(const std::string& aText) {
  std::string quoted = "'";
  for (const char c : aText) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string VxAcceptanceLayout() {
  // A failed read is noted as a gtest failure, but the text is still returned: gtest's ASSERT
  // macros need a void function.
  const VxLayoutText layout = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui");
  EXPECT_EQ(layout.mCode, 0) << layout.mProblem;
  return layout.mText;
}

// ---- The server ----

VxAcceptanceServer::VxAcceptanceServer(const std::string& aLibrary, const std::vector<std::string>& aSeedArgs)
    : mData("vxacceptance-server"), mConfig(VxRefTestConfig(mData.Path())) {
  mConfig.mLibraryFolder = aLibrary;
  // The hook holds the shared record and not this object, so the record lives as long as any copy
  // of the hook does.
  mConfig.mBeforeCheckedWrite = [busy = mBusy](std::string_view aRequest) {
    {
      std::lock_guard<std::mutex> lock(busy->mLock);
      const auto left = busy->mLeft.find(aRequest);
      // A count that reached 0 stays in the map and means no more busy answers; a negative one is
      // never counted down. After AnswerBusy("like", 2) two requests take it from 2 to 1 to 0, and
      // the third goes through.
      const bool named = left != busy->mLeft.end() && left->second != 0;
      if (!busy->mEveryRequest && !named) return;
      if (named && left->second > 0) --left->second;
      ++busy->mGiven[std::string(aRequest)];
      busy->mArrivals.emplace_back(aRequest);
    }
    throw VxRefTryLater("the server is busy: try again in a moment", 1);
  };
  mConfig.mBeforeFileServed = [busy = mBusy](std::string_view aPath) {
    if (!aPath.starts_with("/community/")) return;
    std::lock_guard<std::mutex> lock(busy->mLock);
    // Noted before the decision below, so served and refused song files both appear in the lists,
    // while the hook above notes refused requests only.
    busy->mSongFiles.emplace_back(std::string(aPath), std::chrono::steady_clock::now());
    busy->mArrivals.emplace_back("song file");
    if (busy->mSongFilesLeft == 0) return;
    if (busy->mSongFilesLeft > 0) --busy->mSongFilesLeft;
    throw VxRefDatabaseUnreachable("the database is away for the test");
  };
  if (!aSeedArgs.empty()) {
    std::string command =
        std::string(VX_TUVORA_SEED) + " --data " + Quoted(mData.Path()) + " --library " + Quoted(aLibrary);
    for (const std::string& arg : aSeedArgs) command += " " + Quoted(arg);
    command += " > /dev/null 2>&1";
    // The tool's output is thrown away, so the exception carries the whole command for a run by
    // hand.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the seeding failed: " + command);
    // On PostgreSQL the server runs on a copy of the seeded file, as an operator moves one there.
    std::string error;
    if (!mConfig.mDatabase.empty() &&
        VxRefCopyToPostgres(mData.Path() + "/" + VX_REF_DATABASE_FILE, mConfig.mDatabase, error) < 0) {
      throw std::runtime_error("the seeded data do not reach PostgreSQL: " + error);
    }
  }
  // Every start takes the same port: one below the range the system hands out, which no server started
  // on port 0 and no client's end of a connection takes while this server is stopped between starts.
  std::string error;
  // A port found free can be taken before the server binds it, hence up to five tries, each with a
  // new port and a new server. The loop ends at the first success, so mConfig.mPort keeps the port
  // that worked, which Restart relies on.
  for (int attempt = 0; attempt < 5 && !mServer; ++attempt) {
    mConfig.mPort = VxFreeLoopbackPort();
    auto server = std::make_unique<VxRefServer>(mConfig);
    if (server->Start(error)) mServer = std::move(server);
  }
  if (!mServer) throw std::runtime_error("the server does not start: " + error);
  // Kept apart from the server so that Port and ClientConfig still answer while it is stopped.
  mPort = mServer->Port();
}

VxAcceptanceServer::~VxAcceptanceServer() { Stop(); }

// A second call does nothing. Server() must not be used from here until Restart succeeds, since it
// dereferences the pointer cleared here.
void VxAcceptanceServer::Stop() {
  if (!mServer) return;
  mServer->Stop();
  mServer.reset();
}

bool VxAcceptanceServer::Restart() {
  if (mServer) return true;
  // The port may still linger a moment after the stop.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Tries at least once and builds a new server for each try, with 50 ms between them.
  do {
    auto server = std::make_unique<VxRefServer>(mConfig);
    std::string error;
    if (server->Start(error)) {
      mServer = std::move(server);
      return true;
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Switching on leaves the counts per name and the song files alone. Switching off clears both
// kinds of count, but what was already recorded stays readable.
void VxAcceptanceServer::AnswerBusy(bool aBusy) {
  std::lock_guard<std::mutex> lock(mBusy->mLock);
  mBusy->mEveryRequest = aBusy;
  if (!aBusy) {
    mBusy->mLeft.clear();
    mBusy->mSongFilesLeft = 0;
  }
}

void VxAcceptanceServer::AnswerSongFilesBusy(int aTimes) {
  std::lock_guard<std::mutex> lock(mBusy->mLock);
  mBusy->mSongFilesLeft = aTimes;
}

// Returns a copy made under the lock, as the server's threads may add to the list meanwhile.
std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> VxAcceptanceServer::SongFilesAskedFor()
    const {
  std::lock_guard<std::mutex> lock(mBusy->mLock);
  return mBusy->mSongFiles;
}

std::vector<std::string> VxAcceptanceServer::ArrivalOrder() const {
  std::lock_guard<std::mutex> lock(mBusy->mLock);
  return mBusy->mArrivals;
}

void VxAcceptanceServer::AnswerBusy(const std::string& aRequest, int aTimes) {
  std::lock_guard<std::mutex> lock(mBusy->mLock);
  // Sets the count and does not add to it: 3 followed by 1 leaves one busy answer, and 0 ends them
  // for this name unless every request is answered busy.
  mBusy->mLeft[aRequest] = aTimes;
}

int VxAcceptanceServer::BusyAnswers(const std::string& aRequest) const {
  std::lock_guard<std::mutex> lock(mBusy->mLock);
  const auto given = mBusy->mGiven.find(aRequest);
  return given == mBusy->mGiven.end() ? 0 : given->second;
}

// Empty while the server is stopped, so AddMember needs it running.
std::string VxAcceptanceServer::MailDropFolder() const { return mServer ? mServer->MailDropFolder() : std::string(); }

VxServerLinkConfig VxAcceptanceServer::ClientConfig() const {
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(mPort);
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mTimeout = 10s;
  return config;
}

bool VxAcceptanceServer::AddMember(const std::string& aName, const std::string& aEmail, const std::string& aPassword) {
  VxServerLink link(ClientConfig());
  return VxRefRegisterAndSignIn(link, MailDropFolder(), aName, aEmail, aPassword) == 0;
}

// ---- The program ----

VxAcceptanceProgram::VxAcceptanceProgram(const std::string& aDataFolder, const VxServerLinkConfig& aServerConfig,
                                         const std::function<void(VxEngineSettings&)>& aAdjust) {
  VxEngineSettings settings = VxQuietEngineSettings(aServerConfig);
  // Runs before the engine is made, because the engine is built from these settings.
  if (aAdjust) aAdjust(settings);
  mEngine = std::make_shared<VxEngine>(settings);
  VxSeedCatalogueDraws(*mEngine);
  mEngine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
  VxAppShellOptions options;
  options.mProgramFolder = aDataFolder + "/0.9.1";
  options.mPorts.emplace(VxScreenPortsOf(mEngine));
  // Answers code 0 for any folder, so the outcome does not depend on a library being there.
  options.mLibraryCheck = [](const std::string&) { return VxLibraryCheck{0, {}}; };
  options.mLayoutText = VxAcceptanceLayout();
  mApp = std::make_unique<VxAppShell>(options);
  mApp->SetDataFolder(aDataFolder);
}

// Background work gets up to 30 seconds to end while the shell and the engine both still exist;
// afterwards the shell is destroyed before the engine, the reverse of their declaration.
VxAcceptanceProgram::~VxAcceptanceProgram() {
  mApp->ShutDown();
  mApp->StopBackgroundWork(30s);
}

// A failed ASSERT leaves only this function, not the test that called it; the caller has to check
// for a fatal failure if it must not go on. The same holds for LogIn and the click helpers.
void VxAcceptanceProgram::Start(bool aCloseGreetings) {
  ASSERT_TRUE(mApp->BuildWindow()) << mApp->BuildFailure();
  mApp->Screens()->resize(1280, 800);
  mApp->Screens()->show();
  mApp->Start();
  ASSERT_TRUE(TickUntil([this] { return Screen().Startup().Phase() == VX_STARTUP_RUNNING; }));
  // Being idle alone would not do, as the tasks can be idle before the start-up reaches its
  // running phase; so the phase is awaited first.
  ASSERT_TRUE(TickUntil([this] { return IsIdle(); }));
  if (aCloseGreetings) DismissPopups();
}

void VxAcceptanceProgram::LogIn(const std::string& aUser, const std::string& aPassword, bool aCloseGreetings) {
  mEngine->GetUserStore()->SetPleaseNoteShownAtLogIn(false);
  mEngine->GetUserStore()->SetWelcomeShownAtLogIn(false);
  Screen().Account().OpenLogInDialog();  // the menu entry's handler: the window has no button of its own
  ASSERT_NE(Top(), nullptr);
  // Makes sure that the popup on top is the log-in dialog before anything is typed into it.
  ASSERT_NE(Top()->findChild<QLineEdit*>(Q(VX_LOG_IN_NAME_INPUT)), nullptr);
  Type(Top(), VX_LOG_IN_NAME_INPUT, QString::fromStdString(aUser));
  Type(Top(), VX_LOG_IN_PASSWORD_INPUT, QString::fromStdString(aPassword));
  Click(Top(), VX_LOG_IN_OK_BUTTON);
  // The names are compared exactly, so aUser must be spelled as the store reports the account, or
  // the wait runs out after 30 seconds.
  ASSERT_TRUE(TickUntil([&] { return mEngine->GetUserStore()->GetAccountName() == aUser; }, 30s));
  ASSERT_TRUE(TickUntil([this] { return IsIdle(); }));
  if (aCloseGreetings) DismissPopups();
}

// Empty both without a popup and for a popup without a message label, so an empty answer does not
// prove that nothing is open.
QString VxAcceptanceProgram::BoxText() {
  QWidget* top = Top();
  if (!top) return {};
  auto* label = top->findChild<QLabel*>(QStringLiteral("boxMessage"));
  return label ? label->text() : QString();
}

void VxAcceptanceProgram::Press(std::string_view aButton) {
  auto* button = Widget<QAbstractButton>(aButton);
  ASSERT_NE(button, nullptr) << aButton;
  // Qt drops mouse clicks on a disabled widget, and the test would go on as if the button had been
  // pressed.
  ASSERT_TRUE(button->isEnabled()) << aButton;
  QTest::mouseClick(button, Qt::LeftButton);
}

void VxAcceptanceProgram::ShowPage(std::string_view aPage) {
  auto* pages = Widget<QTabWidget>(VX_WIDGET_MAIN_PAGES);
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(Widget(aPage), nullptr) << aPage;
  // aPage must name a page itself: for a widget deeper inside one, indexOf gives -1, which has no
  // tab.
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                    pages->tabBar()->tabRect(pages->indexOf(Widget(aPage))).center());
}

void VxAcceptanceProgram::ClickRow(std::string_view aList, int aRow) {
  auto* list = Widget<QListView>(aList);
  ASSERT_NE(list, nullptr) << aList;
  ASSERT_LT(aRow, list->model()->rowCount());
  const QModelIndex index = list->model()->index(aRow, 0);
  // visualRect counts from the viewport's corner, so a row out of view would put the click outside
  // the viewport.
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

void VxAcceptanceProgram::ClickAt(std::string_view aWidget, QPoint aAt, Qt::MouseButton aButton, bool aDouble) {
  auto* widget = Widget(aWidget);
  ASSERT_NE(widget, nullptr) << aWidget;
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(parent);
    if (!area || !area->widget()) continue;
    // ensureVisible expects coordinates of the scrolled content. For a canvas at (0, 400) in it,
    // the point (10, 20) becomes (10, 420), kept 60 and 30 pixels from the edges where possible.
    // Only the innermost area with a content widget is scrolled.
    const QPoint inArea = widget->mapTo(area->widget(), aAt);
    area->ensureVisible(inArea.x(), inArea.y(), 60, 30);
    break;
  }
  QTest::mouseClick(widget, aButton, {}, aAt);
  if (aDouble) QTest::mouseClick(widget, aButton, {}, aAt);
}

int VxAcceptanceProgram::Rows(std::string_view aList) {
  auto* list = Widget<QListView>(aList);
  // -1 tells a missing list from an empty one, which gives 0.
  return list ? list->model()->rowCount() : -1;
}

QString VxAcceptanceProgram::Label(std::string_view aName) {
  if (auto* label = Widget<QLabel>(aName)) return label->text();
  // Texts of files and of the server stand in read-only text views.
  if (auto* view = Widget<QTextEdit>(aName)) return view->toPlainText();
  return {};
}

bool VxAcceptanceProgram::IsIdle() { return Core().Tasks().IsIdle(); }

bool VxAcceptanceProgram::TickUntil(const std::function<bool()>& aDone, std::chrono::seconds aLimit) {
  const auto deadline = std::chrono::steady_clock::now() + aLimit;
  // The condition is asked before the first tick, so nothing runs when it already holds. It is
  // asked once more after the loop, so aDone should bear repeated calls, and a state reached in
  // the last tick still counts.
  while (!aDone() && std::chrono::steady_clock::now() < deadline) {
    mApp->RunTick();
    QTest::qWait(5);
  }
  return aDone();
}

bool VxAcceptanceProgram::SettlesQuietly(std::chrono::seconds aLimit) {
  const bool settled = TickUntil([this] { return IsIdle() && !Core().IsPopupOpen(); }, aLimit);
  // An empty box text here can mean that tasks were still busy with no popup open.
  EXPECT_TRUE(settled) << "open box: " << BoxText().toStdString();
  return settled;
}

void VxAcceptanceProgram::DismissPopups() {
  // Closing one popup can bring up the next, so each round ticks until idle before looking again;
  // the limit of 20 ends the loop if popups keep coming. A message box is closed by its button, so
  // that the button's handler runs.
  for (int i = 0; i < 20 && Core().IsPopupOpen(); ++i) {
    if (Top() && Top()->findChild<QPushButton*>(QStringLiteral("boxOkButton"))) {
      Click(Top(), "boxOkButton");
    } else {
      Core().CloseTopPopup();
    }
    TickUntil([this] { return IsIdle(); }, 10s);
  }
}

std::string VxAcceptanceProgram::CurrentSongText() {
  const auto song = mEngine->GetCurrentSong();
  return song ? VxSongSavedText(*song) : std::string();
}
