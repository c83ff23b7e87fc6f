// The start-up steps of the main screen: the library step, the engine step, their result handlers, and
// the saving of the user settings at shut-down.
#include "VxStartupPhases.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxStartupPort.h"
#include "VxUserSettingPorts.h"
#include "VxNewsPort.h"

namespace fs = std::filesystem;

namespace {

bool FolderExists(const std::string& aPath) {
  std::error_code error;
  return fs::is_directory(aPath, error);
}

bool IsFile(const std::string& aPath) {
  std::error_code error;
  return fs::is_regular_file(aPath, error);
}

// The real check of the library files against the library catalogue.
VxLibraryCheck AuditLibrary(const std::string& aLibraryFolder) {
  VxLibraryAudit audit;
  const int prepared = audit.Prepare(aLibraryFolder);
  if (prepared > 0) ReportError("Library manager failed to prepare", prepared, "STARTUP");
  return audit.FindFilesToFetch();
}

}  // namespace

std::string VxDataFolderFor(const std::string& aWorkingFolder) {
  if (VX_BUILD_STANDALONE) {
    fs::path working(aWorkingFolder);
    // "/opt/tuvora/1.0/" and "/opt/tuvora/1.0" name the same version folder.
    if (!working.has_filename()) working = working.parent_path();
    return working.parent_path().string();
  }
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (dataHome && *dataHome) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home ? home : "") / ".local" / "share";
  }
  return (base / VX_PER_USER_DATA_FOLDER).string();
}

VxStartupPhases::VxStartupPhases(VxScreenCore& aCore, VxStartupPort& aStartupPort,
                                 VxUserSettingsFilePort& aSettingsFile, VxNewsPort& aNewsPort,
                                 VxLibraryDownload* aLibraryDownload, VxMidiInputSink& aMidiInput,
                                 VxNewsPanel& aNewsPanel, std::string aWorkingFolder, LibraryCheck aCheck)
    : mCore(aCore),
      mStartupPort(aStartupPort),
      mSettingsFile(aSettingsFile),
      mNewsPort(aNewsPort),
      mLibraryDownload(aLibraryDownload),
      mNewsPanel(aNewsPanel),
      mWorkingFolder(std::move(aWorkingFolder)),
      mCheck(std::move(aCheck)),
      mMidiGate(std::make_shared<MidiGate>()) {
  if (!mCheck) mCheck = AuditLibrary;
  mMidiGate->mSink = &aMidiInput;
  mCore.Tasks().RegisterTask(
      VX_TASK_PREPARE_LIBRARY,
      [this](const VxTaskValue&, std::stop_token) -> VxTaskValue { return CheckLibraryInBackground(); },
      [this](const VxTaskRecord& aRecord) { OnLibraryChecked(aRecord); });
  mCore.Tasks().RegisterTask(
      VX_TASK_PREPARE_ENGINE,
      [this](const VxTaskValue&, std::stop_token) -> VxTaskValue { return PrepareEngineInBackground(); },
      [this](const VxTaskRecord& aRecord) { OnEnginePrepared(aRecord); });
}

// ---------------------------------------------------------------------------------------------------
// Step 1

void VxStartupPhases::QueueLibraryCheck() { mCore.Tasks().QueueTask(VX_TASK_PREPARE_LIBRARY); }

VxLibraryStepResult VxStartupPhases::CheckLibraryInBackground() {
  VxLibraryStepResult result;
  const std::string dataFolder = VxDataFolderFor(mWorkingFolder);
  result.mDataFolder = dataFolder;
  result.mSettingsPath = dataFolder + "/" + VX_USER_SETTINGS_FILE;
  const std::string libraryFolder = dataFolder + "/" + VX_LIBRARY_FOLDER;

  // The data folder with its "logs" and "library" is made when missing (a first start, or folders the
  // user removed), so that neither the session log nor the library check meets a missing folder.
  mStartupPort.PrepareDataFolder(dataFolder);
  if (VX_BUILD_STANDALONE && !OpenSessionLog(dataFolder + "/" + VX_LOGS_FOLDER)) {
    ReportError("Cannot open the session log in " + dataFolder + "/" + VX_LOGS_FOLDER, VX_STARTUP_NO_SESSION_LOG,
                "STARTUP");
  }
  if (FolderExists(dataFolder)) {
    mStartupPort.SetDataFolder(dataFolder);
    if (IsFile(result.mSettingsPath)) mSettingsFile.LoadUserSettings(result.mSettingsPath);
    if (!FolderExists(libraryFolder)) {
      ReportError("Cannot access local library folder", VX_STARTUP_NO_LIBRARY_FOLDER, "STARTUP");
    }
  } else {
    ReportError("Cannot access local data folder", VX_STARTUP_NO_DATA_FOLDER, "STARTUP");
  }

  const auto [status, records] = mCheck(libraryFolder);
  if (status > 0) {
    ReportError("Error checking library files", status, "STARTUP");
  } else if (!records.empty()) {
    VxJson files = VxJson::array();
    for (const VxCatalogueRecord& record : records) files.push_back(CatalogueRecordMap(record));
    result.mStatus["status"] = VX_LIBRARY_CHECK_FILES_TO_FETCH;
    result.mStatus["files"] = std::move(files);
  } else {
    result.mStatus["status"] = VX_LIBRARY_CHECK_NOTHING_TO_FETCH;
  }
  return result;
}

void VxStartupPhases::OnLibraryChecked(const VxTaskRecord& aRecord) {
  if (const auto failure = TaskFailureOf(aRecord.mResult)) {
    ShowStartupError(failure->mCode);
    return;
  }
  const auto& result = std::any_cast<const VxLibraryStepResult&>(aRecord.mResult);
  mSettingsFilePath = result.mSettingsPath;
  const VxJson& status = result.mStatus;
  // A check that failed itself left no status: its error is reported, and the start goes on as if
  // nothing had to be fetched (the check only advises; the engine reports packs it cannot read).
  if (!status.contains("status") || status["status"] != VX_LIBRARY_CHECK_FILES_TO_FETCH) {
    mPhase = VX_STARTUP_PREPARE;
    return;
  }
  print_("Files must be downloaded:", "DOWNLOAD");
  std::string names;
  for (const VxJson& record : status["files"]) {
    const std::string file = record.value("file", std::string());
    print_("  - " + file, "DOWNLOAD");
    names += "\n  " + file;
  }
  const std::string folder = result.mDataFolder + "/" + VX_LIBRARY_FOLDER;
  if (mLibraryDownload) {
    // The phase stays IDLE while the download dialog is open; its end moves on or ends the program.
    mLibraryDownload->OpenLibraryDownload(status["files"], folder, [this](int aCode, const std::string& aMessage) {
      OnLibraryDownloadFinished(aCode, aMessage);
    });
    return;
  }
  // Without the download dialog the program cannot fetch the files: it names them and ends.
  mCore.ShowMessageBox(VX_MESSAGE_WARNING,
                       std::string(VX_MISSING_LIBRARY_TEXT) + names + "\n\n" + VX_MISSING_LIBRARY_ADVICE,
                       [this] { CloseStartupErrorAndExit(); });
}

void VxStartupPhases::OnLibraryDownloadFinished(int aCode, const std::string& aMessage) {
  mCore.CloseTopPopup();
  if (aCode == 0) {
    mPhase = VX_STARTUP_PREPARE;
    return;
  }
  ReportError(aMessage, aCode, "LIBRARY");
  mCore.ShowMessageBox(VX_MESSAGE_WARNING, aMessage, [this] { CloseStartupErrorAndExit(); });
}

// ---------------------------------------------------------------------------------------------------
// Step 2

void VxStartupPhases::QueueEnginePreparation() { mCore.Tasks().QueueTask(VX_TASK_PREPARE_ENGINE); }

std::int64_t VxStartupPhases::PrepareEngineInBackground() {
  // The synthesiser's MIDI thread calls this for every incoming event; the phrase page's handler
  // decides (no handler yet, or the screen is going away: the event is not taken).
  int result = mStartupPort.PrepareManagers([gate = mMidiGate](VxMidiInputEvent& aEvent) {
    std::lock_guard<std::mutex> guard(gate->mLock);
    return gate->mSink ? gate->mSink->OnMidiInput(aEvent) : false;
  });
  if (result > 0) {
    ReportError("Session failed to prepare", result, "STARTUP");
    return result;
  }
  result = mStartupPort.LoadNewsCache();
  if (result > 0) {
    ReportError("Error loading articles from cache", result, "ARTICLES");
    return result;
  }
  const auto [count, first] = mNewsPort.GetNewsCountAndLastPage();
  mNewsPanel.SetNewsPageStart(count, first);
  return result;
}

void VxStartupPhases::OnEnginePrepared(const VxTaskRecord& aRecord) {
  std::int64_t code = 0;
  if (const auto failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  } else if (const auto number = TaskNumberOf(aRecord.mResult)) {
    code = *number;
  }
  if (code > 0) {
    ShowStartupError(code);
    return;
  }
  mNewsPanel.RedrawNewsPanel();
  mPhase = VX_STARTUP_MAINWINDOW;
}

void VxStartupPhases::ShowStartupError(std::int64_t aCode) {
  mCore.ShowMessageBox(VX_MESSAGE_FAILURE, VX_STARTUP_ERROR_TEXT + std::to_string(aCode),
                       [this] { CloseStartupErrorAndExit(); });
}

void VxStartupPhases::CloseStartupErrorAndExit() {
  mCore.CloseTopPopup();
  mCore.RequestExit();
}

// ---------------------------------------------------------------------------------------------------
// Shut-down

void VxStartupPhases::SaveUserSettings() {
  const std::string& path = mSettingsFilePath;
  if (path.empty()) return;
  mSettingsFile.SaveUserSettings(path);
}

void VxStartupPhases::CloseMidiInput() {
  std::lock_guard<std::mutex> guard(mMidiGate->mLock);
  mMidiGate->mSink = nullptr;
}
