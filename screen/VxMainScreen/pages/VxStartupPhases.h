// The start-up steps of the main screen between the splash screen and the usable main window, driven
// by the start-up phase (Phase(), owned here) that the application tick looks at and moves on:
//
//   phase            the tick                                     then
//   SPLASH (1)       shows "Splash", IDLE, QueueLibraryCheck        task 1 -> OnLibraryChecked: PREPARE,
//                    20 ms later                                    or the download dialog first
//   PREPARE (2)      IDLE, QueueEnginePreparation                   task 2 -> OnEnginePrepared: MAINWINDOW
//   MAINWINDOW (3)   IDLE, shows "MainWindow", the main-screen      RUNNING (4)
//                    setup (VxScreenSetup)
//
// Task 1 (worker): fixes the data folder and the user settings path, makes "logs" and "library" when
// they are missing, opens the session log, hands the data folder to the engine, reads the user settings
// and checks the library files. Task 2 (worker): prepares the engine's managers and the player (with
// the MIDI-input callback) and loads the cached news. A failed step shows its message box; closing it
// ends the program (the exit request). Nothing of a failed start is half-shown: the main window appears
// only after both steps succeeded.
//
// The user settings file is saved at shut-down (SaveUserSettings), to the path that task 1 fixed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "VxLibraryAudit.h"
#include "VxPageSeams.h"
#include "VxTaskScheduler.h"

class VxScreenCore;
class VxStartupPort;
class VxUserSettingsFilePort;
class VxNewsPort;

// ---- Site codes of the start-up reports (channel "STARTUP" unless noted) ----
inline constexpr int VX_STARTUP_NO_DATA_FOLDER = 46240791;     // "Cannot access local data folder"
inline constexpr int VX_STARTUP_NO_LIBRARY_FOLDER = 87993243;  // "Cannot access local library folder"
inline constexpr int VX_STARTUP_NO_SESSION_LOG = 69153820;     // the session log could not be opened
inline constexpr int VX_STARTUP_STEP_FAILED = 31507726;        // a start-up worker raised an error

// ---- Texts ----
inline constexpr const char* VX_STARTUP_ERROR_TEXT = "There was a problem starting Tuvora Music. Error ";
inline constexpr const char* VX_LIBRARY_DOWNLOAD_TITLE_TEXT = "Library Files Download";
inline constexpr const char* VX_MISSING_LIBRARY_TEXT =
    "These library files are missing or out of date and cannot be downloaded here:";
inline constexpr const char* VX_MISSING_LIBRARY_ADVICE =
    "Install Tuvora Music again to restore them. The program ends when you close this message.";
// Names of the data folder's files and folders that start-up uses.
inline constexpr const char* VX_USER_SETTINGS_FILE = "settings.bin";
inline constexpr const char* VX_LOGS_FOLDER = "logs";
inline constexpr const char* VX_LIBRARY_FOLDER = "library";
// The per-user folder of the program's data when it does not run beside its data (standalone off).
inline constexpr const char* VX_PER_USER_DATA_FOLDER = "Tuvora Music";

// The data folder of a program started in a working folder: with VX_BUILD_STANDALONE the parent of the
// working folder (the installation folder that holds the version folders), otherwise the per-user
// data folder ($XDG_DATA_HOME, else ~/.local/share) and "Tuvora Music". The start script and start-up
// task 1 both use it.
std::string VxDataFolderFor(const std::string& aWorkingFolder);

// What start-up task 1 hands to its result handler.
struct VxLibraryStepResult {
  // {"status": 0} all files present; {"status": 1, "files": [catalogue records]} files to fetch; an
  // empty object when the check itself failed.
  VxJson mStatus = VxJson::object();
  std::string mSettingsPath;  // the user settings file in the data folder
  std::string mDataFolder;
};

class VxStartupPhases {
 public:
  // Checks the library folder against the library catalogue: (status, records to fetch).
  using LibraryCheck = std::function<VxLibraryCheck(const std::string& aLibraryFolder)>;

  // Registers the two start-up tasks with the core's scheduler. Missing library files are fetched
  // through aLibraryDownload (null: none can be fetched; start-up names them and ends), the player's
  // MIDI input goes to aMidiInput, the prepared news to aNewsPanel. aWorkingFolder is the program's working folder (the version folder); aCheck replaces
  // the library audit (tests).
  VxStartupPhases(VxScreenCore& aCore, VxStartupPort& aStartupPort, VxUserSettingsFilePort& aSettingsFile,
                  VxNewsPort& aNewsPort, VxLibraryDownload* aLibraryDownload, VxMidiInputSink& aMidiInput,
                  VxNewsPanel& aNewsPanel, std::string aWorkingFolder, LibraryCheck aCheck = {});
  VxStartupPhases(const VxStartupPhases&) = delete;
  VxStartupPhases& operator=(const VxStartupPhases&) = delete;

  // ---- Step 1: data folder, session log, user settings, library check ----
  // Queues start-up task 1 (the tick calls it 20 ms after it showed the splash screen).
  void QueueLibraryCheck();
  // The worker of task 1 (its own thread).
  VxLibraryStepResult CheckLibraryInBackground();
  // Result handler of task 1: opens the download of missing library files, or moves on to step 2.
  void OnLibraryChecked(const VxTaskRecord& aRecord);
  // The library download ended: (0, "OK") moves on to step 2; a failure is reported and shown, and
  // closing its box ends the program.
  void OnLibraryDownloadFinished(int aCode, const std::string& aMessage);

  // ---- Step 2: engine preparation and cached news ----
  // Queues start-up task 2 (the tick, when it saw PREPARE).
  void QueueEnginePreparation();
  // The worker of task 2 (its own thread): 0 or below for success, else the failing step's code.
  std::int64_t PrepareEngineInBackground();
  // Result handler of task 2: shows the start-up error, or redraws the news panel and moves on to the
  // main window.
  void OnEnginePrepared(const VxTaskRecord& aRecord);
  // Dismiss of a start-up error box: closes it and asks for the end of the program.
  void CloseStartupErrorAndExit();

  // ---- Shut-down ----
  // Writes the user settings file (nothing when task 1 never fixed its path).
  void SaveUserSettings();
  // Stops handing the synthesiser's MIDI input to the pages (before the core goes away: the MIDI
  // thread may be inside the callback; this waits for it).
  void CloseMidiInput();
  // ---- The start-up phase: VX_STARTUP_IDLE .. VX_STARTUP_RUNNING ----
  int Phase() const { return mPhase; }
  // The tick takes a requested phase (IDLE while its step runs); the main-screen setup ends the
  // start-up (RUNNING).
  void SetPhase(int aPhase) { mPhase = aPhase; }

  // The user settings file found by step 1 ("" before).
  const std::string& SettingsFilePath() const { return mSettingsFilePath; }

 private:
  // What the MIDI-input callback reaches the phrase page through, so that it outlives the page harmlessly.
  struct MidiGate {
    std::mutex mLock;
    VxMidiInputSink* mSink = nullptr;
  };

  // Shows the start-up error box for a code; closing it ends the program.
  void ShowStartupError(std::int64_t aCode);

  VxScreenCore& mCore;
  VxStartupPort& mStartupPort;
  VxUserSettingsFilePort& mSettingsFile;
  VxNewsPort& mNewsPort;
  int mPhase = VX_STARTUP_IDLE;
  VxLibraryDownload* mLibraryDownload;  // null: missing files cannot be fetched
  VxNewsPanel& mNewsPanel;
  std::string mWorkingFolder;
  std::string mSettingsFilePath;  // the user settings file (set from step 1's result)
  LibraryCheck mCheck;
  std::shared_ptr<MidiGate> mMidiGate;
};
