// VxExportPage: saving the current song as a MIDI file or an audio file. Each export opens its save
// dialog, remembers the dialog's folder and settles the file name. The MIDI file is written at once
// (the server's MIDI service, then the file); the audio export runs behind a wait box as a background
// task, whose result handler closes the wait box. Both say how it went, naming the file and what is
// known of the reason when it was not written. The engine writes each file beside its place and moves
// it there only when it is complete, so a failed export leaves an existing file as it was.
#include "VxExportPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <QDir>

#include "VxFileDialogs.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxServerTasks.h"
#include "VxTune.h"
#include "VxHelpPort.h"
#include "VxCurrentSongPort.h"
#include "VxExportPort.h"
#include "VxUserSettingPorts.h"

namespace {

constexpr const char* kMidiDialogTitle = "Save Song as MIDI";
constexpr const char* kAudioDialogTitle = "Save Song as Audio";
constexpr const char* kMidiSaved = "The MIDI file was saved successfully";
constexpr const char* kAudioSaved = "The Audio file was saved successfully";
constexpr const char* kExportingAudio = "Exporting audio...";
constexpr const char* kCloseDuringExport =
    "An audio export is still running. Continue the export, or cancel it and close Tuvora Music?";
constexpr const char* kAnyExtension = "*.*";
constexpr const char* kWaveExtension = ".wav";
constexpr const char* kMidiExtension = ".mid";
constexpr const char* kMidiLongExtension = ".midi";

const std::vector<std::string>& MidiFilter() {
  static const std::vector<std::string> filter{"*.mid", "*.midi"};
  return filter;
}

bool EndsWith(const std::string& aText, const std::string& aEnd) {
  return aText.size() >= aEnd.size() && aText.compare(aText.size() - aEnd.size(), aEnd.size(), aEnd) == 0;
}

// folder + separator + name, as typed (a folder ending in a separator gives two).
std::string JoinPath(const std::string& aFolder, const std::string& aName) { return aFolder + "/" + aName; }

}  // namespace

VxExportPage::VxExportPage(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort,
                           VxExportPort& aExportPort, VxExportFoldersPort& aExportFolders)
    : mCore(aCore),
      mHelpPort(aHelpPort),
      mSongPort(aSongPort),
      mExportPort(aExportPort),
      mExportFolders(aExportFolders) {}

void VxExportPage::RegisterTasks(VxServerTasks& aWorkers) {
  mCore.Tasks().RegisterTask(VX_TASK_RENDER_AUDIO, aWorkers.WorkerOf(&VxServerTasks::ExportAudioWorker),
                             [this](const VxTaskRecord& aRecord) { OnAudioExportFinished(aRecord); });
}

// ---------------------------------------------------------------------------------------------------
// File names

std::string VxExportPage::NameWithExtension(const std::string& aName, const std::string& aExtension) {
  return EndsWith(aName, aExtension) ? aName : aName + aExtension;
}

std::string VxExportPage::AudioExtension(const std::string& aPattern) {
  if (aPattern.empty() || aPattern == kAnyExtension) return kWaveExtension;
  return aPattern.substr(1);
}

std::string VxExportPage::StartFolder(const std::string& aRemembered) {
  std::error_code error;
  if (!aRemembered.empty() && std::filesystem::is_directory(aRemembered, error)) return aRemembered;
  return QDir::homePath().toStdString();
}

// ---------------------------------------------------------------------------------------------------
// MIDI

void VxExportPage::OpenMidiExportDialog() {
  if (!mSongPort.GetCurrentSong() || !mSongPort.HasCurrentSong()) return;
  const std::string folder = StartFolder(mExportFolders.GetMidiExportFolder());
  auto save = [this](const std::string& aFolder, const std::string& aName, const std::vector<std::string>&,
                     const nlohmann::ordered_json&) {
    mCore.RunReportingFailures("MIDI export", [&] { ExportMidiFile(aFolder, aName); });
  };
  auto cancel = mCore.CloseTopPopupAction();
  VxWidgetContent content{kMidiDialogTitle, [folder, save, cancel](QWidget* aParent) -> QWidget* {
                            return new VxSaveFilePane(folder, VxMidiFileTypes(), MidiFilter(), save, cancel,
                                                      VxFilePlaces(), aParent);
                          }};
  mCore.OpenPopup(VxPopupRequest{kMidiDialogTitle, std::move(content),
                                 VxPopupSize{false, VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT},
                                 mCore.PopupOverlayColour()});
  mHelpPort.ShowHelpTopic(VX_HELP_MIDI_EXPORT);
}

void VxExportPage::ExportMidiFile(const std::string& aFolder, const std::string& aFileName) {
  mCore.CloseTopPopup();
  // Remembered whatever the export's outcome.
  mExportFolders.SetMidiExportFolder(aFolder);
  const std::string name =
      EndsWith(aFileName, kMidiLongExtension) ? aFileName : NameWithExtension(aFileName, kMidiExtension);
  const std::string path = JoinPath(aFolder, name);
  print_green("Filename is " + path, "EXPORT");
  // A MIDI file is small: it is written at once, without a wait box.
  ShowExportOutcome(mExportPort.ExportMidi(path), path, kMidiSaved);
}

// ---------------------------------------------------------------------------------------------------
// Audio

void VxExportPage::OpenAudioExportDialog() {
  if (!mSongPort.GetCurrentSong() || !mSongPort.HasCurrentSong()) return;
  const std::string folder = StartFolder(mExportFolders.GetAudioExportFolder());
  auto save = [this](const std::string& aFolder, const std::string& aName, const std::vector<std::string>& aFilter,
                     const nlohmann::ordered_json& aOptions) {
    mCore.RunReportingFailures("Audio export", [&] {
      ExportAudioFile(aFolder, aName, aFilter.empty() ? std::string() : aFilter.front(), aOptions);
    });
  };
  auto cancel = mCore.CloseTopPopupAction();
  VxWidgetContent content{kAudioDialogTitle, [folder, save, cancel](QWidget* aParent) -> QWidget* {
                            return new VxSaveFilePane(folder, VxAudioFileTypes(), {"*.wav"}, save, cancel,
                                                      VxFilePlaces(), aParent);
                          }};
  mCore.OpenPopup(VxPopupRequest{kAudioDialogTitle, std::move(content),
                                 VxPopupSize{false, VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT},
                                 mCore.PopupOverlayColour()});
  mHelpPort.ShowHelpTopic(VX_HELP_AUDIO_EXPORT);
}

void VxExportPage::ExportAudioFile(const std::string& aFolder, const std::string& aFileName,
                                   const std::string& aFileType, const VxJson& aOptions) {
  mCore.CloseTopPopup();
  mExportFolders.SetAudioExportFolder(aFolder);
  // Only the type's first pattern counts: "song.aif" with "*.aiff", "*.aif" becomes "song.aif.aiff".
  const std::string path = JoinPath(aFolder, NameWithExtension(aFileName, AudioExtension(aFileType)));
  print_green("Filename is " + path, "EXPORT");
  mWaitBox = mCore.ShowWaitBox(kExportingAudio);
  mExportCancelled = false;
  if (!mCore.Tasks().QueueTask(VX_TASK_RENDER_AUDIO, VxJson{{"filename", path}, {"options", aOptions}})) {
    mCore.ClosePopup(mWaitBox);
    mWaitBox = 0;
  }
}

void VxExportPage::AskBeforeClosingDuringExport(std::function<void()> aClose) {
  if (mCloseQuestion != 0) return;  // asked already
  mCloseQuestion = mCore.ShowConfirmation(
      VX_MESSAGE_WARNING, kCloseDuringExport, "Continue export", "Cancel export",
      [this] {
        mCloseQuestion = 0;
        mCore.CloseTopPopup();
      },
      [this, close = std::move(aClose)] {
        mCloseQuestion = 0;
        mCore.CloseTopPopup();
        if (!IsAudioExportRunning()) {
          // The export ended while the question was open: only the close is left.
          if (close) close();
          return;
        }
        mExportCancelled = true;
        mCore.Tasks().StopRunningTask();
        if (close) close();
      });
}

void VxExportPage::OnAudioExportFinished(const VxTaskRecord& aRecord) {
  // The question about the running export has no object any more.
  if (mCloseQuestion != 0) mCore.ClosePopup(mCloseQuestion);
  mCloseQuestion = 0;
  if (mWaitBox != 0) mCore.ClosePopup(mWaitBox);
  mWaitBox = 0;
  if (mExportCancelled) {
    // The user gave the export up: its stopped render left no file, and there is nothing to say.
    mExportCancelled = false;
    print_("The audio export was cancelled.", "EXPORT");
    return;
  }
  // A worker that raised an error instead of answering a code gives its failure's code.
  std::int64_t code = 0;
  if (const std::optional<VxTaskFailure> failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  } else if (const std::optional<std::int64_t> number = TaskNumberOf(aRecord.mResult)) {
    code = *number;
  } else {
    code = VX_TASK_WORKER_FAILED;
  }
  // The task's data names the file it was queued for.
  const auto* data = std::any_cast<VxJson>(&aRecord.mData);
  const std::string path = data && data->contains("filename") && (*data)["filename"].is_string()
                               ? (*data)["filename"].get<std::string>()
                               : std::string();
  ShowExportOutcome(code, path, kAudioSaved);
}

std::string VxExportPage::ExportFailureText(std::int64_t aCode, const std::string& aPath) {
  std::string text = "Operation failed. Error " + std::to_string(aCode) + ".";
  const std::filesystem::path file(aPath);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    text += " The folder " + folder.string() + " does not exist.";
  } else if (!std::filesystem::is_directory(folder, error)) {
    text += " " + folder.string() + " is not a folder.";
  } else if (::access(folder.c_str(), W_OK) != 0) {
    text += " " + folder.string() + " cannot be written: " + std::strerror(errno) + ".";
  } else if (aCode == VX_TUNE_EXPORT_WRITE_FAILED) {
    text += " The file " + aPath + " could not be written.";
  } else {
    text += " The file " + aPath + " was not written.";
  }
  return text;
}

void VxExportPage::ShowExportOutcome(std::int64_t aCode, const std::string& aPath, const std::string& aSuccess) {
  if (aCode == 0) {
    mCore.ShowMessageBox(VX_MESSAGE_DONE, aSuccess, mCore.CloseTopPopupAction());
  } else {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, VxRequestFailureText(aCode, ExportFailureText(aCode, aPath)),
                         mCore.CloseTopPopupAction());
  }
}

void VxExportPage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxExportPage>(aActions, *this,
                                    {
                                        {VX_ACTION_OPEN_MIDI_EXPORT_DIALOG, &VxExportPage::OpenMidiExportDialog},
                                        {VX_ACTION_OPEN_AUDIO_EXPORT_DIALOG, &VxExportPage::OpenAudioExportDialog},
                                    });
}
