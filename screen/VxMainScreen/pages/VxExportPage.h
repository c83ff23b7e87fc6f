// Exporting the current song as a MIDI file or as an audio file (through the server's services).
//
// It needs no other page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "VxJsonText.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxHelpPort;
class VxCurrentSongPort;
class VxExportPort;
class VxExportFoldersPort;
class VxServerTasks;

// The help topics of the two export dialogs, shown when they open.
inline constexpr std::string_view VX_HELP_MIDI_EXPORT = "global-export-midi-pro!";
inline constexpr std::string_view VX_HELP_AUDIO_EXPORT = "global-export-audio-pro!";

class VxExportPage {
 public:
  VxExportPage(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort, VxExportPort& aExportPort,
               VxExportFoldersPort& aExportFolders);
  VxExportPage(const VxExportPage&) = delete;
  VxExportPage& operator=(const VxExportPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

  // Gives the scheduler the worker and result handler of the audio export task (once, when the main
  // screen is built).
  void RegisterTasks(VxServerTasks& aWorkers);

  // ---- Song export ----
  // The MIDI-export button: opens "Save Song as MIDI" and shows its help topic.
  void OpenMidiExportDialog();
  // The dialog's save: writes the current song as a MIDI file (".mid" added when missing) at once, on
  // this thread, and says how it went.
  void ExportMidiFile(const std::string& aFolder, const std::string& aFileName);
  // The audio-export button: opens "Save Song as Audio" with its file types and shows its help topic.
  void OpenAudioExportDialog();
  // The dialog's save: renders the current song to an audio file of the chosen type behind a wait box.
  void ExportAudioFile(const std::string& aFolder, const std::string& aFileName, const std::string& aFileType,
                       const VxJson& aOptions);
  // Result handler of the audio export: closes the wait box and says how it went (nothing when the user
  // cancelled the export).
  void OnAudioExportFinished(const VxTaskRecord& aRecord);
  // True while an audio export runs and the user has not cancelled it.
  bool IsAudioExportRunning() const { return mWaitBox != 0 && !mExportCancelled; }
  // The window is to close while an audio export runs: asks whether to continue or cancel the export.
  // "Continue export" (the safe answer) keeps the window and the export; "Cancel export" stops the
  // export, whose unfinished file goes with it, and closes the window through aClose. The question goes
  // when the export ends before it is answered, and is not asked twice.
  void AskBeforeClosingDuringExport(std::function<void()> aClose);
  // The message of a failed export: the code, then what is known of why the file was not written (the
  // folder is missing, is no folder or cannot be written; the file could not be written).
  static std::string ExportFailureText(std::int64_t aCode, const std::string& aPath);

  // The file name an export writes: aName, with aExtension appended unless it already ends with it
  // (letter case counts).
  static std::string NameWithExtension(const std::string& aName, const std::string& aExtension);
  // The extension of the audio file type whose first pattern is aPattern: ".wav" for "*.*" (and for no
  // pattern), else the pattern without its "*".
  static std::string AudioExtension(const std::string& aPattern);

 private:
  // The folder a save dialog starts in: the remembered one when it names an existing folder, else the
  // user's home folder.
  static std::string StartFolder(const std::string& aRemembered);
  // Shows the outcome of an export of a file (a busy server's in the program's own words).
  void ShowExportOutcome(std::int64_t aCode, const std::string& aPath, const std::string& aSuccess);

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxExportPort& mExportPort;
  VxExportFoldersPort& mExportFolders;
  VxPopupId mWaitBox = 0;         // the wait box of the running audio export, 0 none
  VxPopupId mCloseQuestion = 0;   // the question asked when the window was closed during it, 0 none
  bool mExportCancelled = false;  // the user cancelled the running audio export
};
