// Helpers of the whole-program tests: the reference server in this process on a free loopback port
// (stopped and brought back on the same port and data), the program's window with its own layout over
// a real engine on a data folder, the log-in through the dialog, ticks until something is done (with a
// deadline), widgets by object name, clicks and typing as the user makes them, a second start on the
// same data folder, and the saved text of the current song.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPoint>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "VxAccountWidgetKit.h"
#include "VxAppShell.h"
#include "VxEngine.h"
#include "VxMainScreen.h"
#include "VxRefServerKit.h"
#include "VxScreenStack.h"

// The reference server in this process over a data folder that outlives a stop. With aSeedArgs the
// seeding tool first fills the data folder (its --data and --library are given; aSeedArgs add the rest,
// e.g. {"--members", "12", "--seed", "7"}; an account's password goes in TUVORA_SEED_PASSWORD), on
// PostgreSQL into the test's database; the constructor throws when the seeding or the start fails.
class VxAcceptanceServer {
 public:
  explicit VxAcceptanceServer(const std::string& aLibrary, const std::vector<std::string>& aSeedArgs = {});
  ~VxAcceptanceServer();
  VxAcceptanceServer(const VxAcceptanceServer&) = delete;
  VxAcceptanceServer& operator=(const VxAcceptanceServer&) = delete;

  // Ends the server as a crash or a pulled cable would look to the program: connections are refused.
  void Stop();
  // Starts it again on the same port and data; false when it does not start.
  bool Restart();
  bool IsRunning() const { return mServer != nullptr; }
  int Port() const { return mPort; }
  const std::string& DataFolder() const { return mData.Path(); }
  std::string MailDropFolder() const;
  VxRefServer& Server() { return *mServer; }
  // A client with the test texts and this server's address.
  VxServerLinkConfig ClientConfig() const;
  // Registers a member through the client (mailed code and all); true when the sign-in went well.
  bool AddMember(const std::string& aName, const std::string& aEmail, const std::string& aPassword);
  // While aBusy holds, every request that goes on to a unit of writing after its checks (a log-in, a
  // password or e-mail change, a profile, each write of the community) is answered as by a server too
  // busy for it: 1011, "the server is busy: try again in a moment" ("retry_after" 1), nothing stored.
  // AnswerBusy(false) also ends the busy answers of one request below.
  void AnswerBusy(bool aBusy);
  // The next aTimes requests of one name (VxRefServerConfig::mBeforeCheckedWrite's: "like", "play",
  // "comment", ...) are answered busy in the same way; with a negative aTimes every one of them is.
  void AnswerBusy(const std::string& aRequest, int aTimes);
  // How many requests of that name were answered busy since the server was made.
  int BusyAnswers(const std::string& aRequest) const;
  // The next aTimes song files asked for are answered as by a server whose database cannot be reached:
  // 503 with "Retry-After: 1" (negative: every one; AnswerBusy(false) ends it too).
  void AnswerSongFilesBusy(int aTimes);
  // The song files asked for since the server was made, in order, each with the time it came.
  std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> SongFilesAskedFor() const;
  // The requests answered busy (by their names) and the song files asked for ("song file"), in the
  // order they came since the server was made.
  std::vector<std::string> ArrivalOrder() const;

 private:
  // What is answered busy, and what was (the server's threads and the test's).
  struct BusyAnswering {
    mutable std::mutex mLock;
    bool mEveryRequest = false;
    std::map<std::string, int, std::less<>> mLeft;   // per request name; negative: every one
    std::map<std::string, int, std::less<>> mGiven;  // per request name
    int mSongFilesLeft = 0;                          // negative: every one
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> mSongFiles;
    std::vector<std::string> mArrivals;
  };

  VxRefScratch mData;
  std::shared_ptr<BusyAnswering> mBusy = std::make_shared<BusyAnswering>();
  VxRefServerConfig mConfig;
  std::unique_ptr<VxRefServer> mServer;
  int mPort = 0;
};

// One start of the program on a data folder: its engine (no audio device unless asked, no MIDI input,
// an in-process secret store) and its window built from the program's merged layout, offscreen.
class VxAcceptanceProgram {
 public:
  VxAcceptanceProgram(const std::string& aDataFolder, const VxServerLinkConfig& aServerConfig,
                      const std::function<void(VxEngineSettings&)>& aAdjust = {});
  ~VxAcceptanceProgram();
  VxAcceptanceProgram(const VxAcceptanceProgram&) = delete;
  VxAcceptanceProgram& operator=(const VxAcceptanceProgram&) = delete;

  // Builds and shows the window and runs the start until it is idle; with aCloseGreetings what the
  // start opened (greetings, the account wizard) is closed (gtest failures on the way).
  void Start(bool aCloseGreetings = true);
  // Logs in through the log-in dialog as a user types it; with aCloseGreetings what the log-in opened
  // (the greeting box and what follows it) is closed, otherwise the greeting box stays open.
  void LogIn(const std::string& aUser, const std::string& aPassword, bool aCloseGreetings = true);

  VxMainScreen& Screen() { return *mApp->MainScreen(); }
  VxScreenCore& Core() { return Screen().Core(); }
  VxEngine& Engine() { return *mEngine; }
  // The content of the top popup (null when none is open) and the text of its message box.
  QWidget* Top() { return Screen().TopPopupContent(); }
  QString BoxText();

  // A widget of the window by object name (null when there is none).
  template <typename W = QWidget>
  W* Widget(std::string_view aName) {
    return mApp->Screens()->findChild<W*>(QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())));
  }
  // A click on an enabled button of the window.
  void Press(std::string_view aButton);
  // A click on a page's tab.
  void ShowPage(std::string_view aPage);
  // A click on a row of one of the row lists.
  void ClickRow(std::string_view aList, int aRow);
  // A click (or two quick ones, a double click) at a point of a widget, e.g. a canvas; a scroll area that
  // holds the widget is scrolled first so that the point is in view, as the user would scroll to it.
  void ClickAt(std::string_view aWidget, QPoint aAt, Qt::MouseButton aButton = Qt::LeftButton, bool aDouble = false);
  int Rows(std::string_view aList);
  QString Label(std::string_view aName);

  // True when no task waits, runs, has an answer to hand over or waits to be queued again (a request
  // sent again after a busy answer's wait).
  bool IsIdle();
  // Runs the shell's tick until aDone answers true or aLimit passed; aDone's last answer.
  bool TickUntil(const std::function<bool()>& aDone, std::chrono::seconds aLimit = std::chrono::seconds(60));
  // Ticks until idle with no popup open; false (and the open box's text in the gtest output) otherwise.
  bool SettlesQuietly(std::chrono::seconds aLimit = std::chrono::seconds(60));
  // Closes what the start or the log-in left open (greetings, the account wizard).
  void DismissPopups();
  // A close request of the window: true when it closed.
  bool Close() { return mApp->Screens()->close(); }
  // The saved text of the current song ("" when there is none).
  std::string CurrentSongText();

  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxAppShell> mApp;
};

// The program's merged layout as the build wrote it.
std::string VxAcceptanceLayout();
