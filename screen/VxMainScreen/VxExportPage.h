// Exporting the current song as a MIDI file or as an audio file (through the server's services).
//
// Each handler is declared here with what it does; the page's source file defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <string>

#include "VxJsonText.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxScreenCore;
class VxServerTasks;

// The background task of the MIDI export (the audio export is VX_TASK_RENDER_AUDIO): data {"filename"},
// result the export's code.
inline constexpr int VX_TASK_EXPORT_MIDI = 31;

class VxExportPage {
 public:
  explicit VxExportPage(VxScreenCore& aCore);
  VxExportPage(const VxExportPage&) = delete;
  VxExportPage& operator=(const VxExportPage&) = delete;

  // Gives the scheduler the workers and result handlers of the two export tasks (once, when the main
  // screen is built).
  void RegisterExportTasks(VxServerTasks& aWorkers);

  // ---- Song export ----
  // The MIDI-export button: opens "Save Song as MIDI".
  void OpenMidiExportDialog();
  // The dialog's save: writes the current song as a MIDI file (".mid" added when missing) and says how it
  // went.
  void ExportMidiFile(const std::string& aFolder, const std::string& aFileName);
  // The audio-export button: opens "Save Song as Audio" with its file types.
  void OpenAudioExportDialog();
  // The dialog's save: renders the current song to an audio file of the chosen type behind a wait box.
  void ExportAudioFile(const std::string& aFolder, const std::string& aFileName, const std::string& aFileType, const VxJson& aOptions);
  // Result handler of the audio export: closes the wait box and says how it went.
  void OnAudioExportFinished(const VxTaskRecord& aRecord);
  // Result handler of the MIDI export: closes the wait box and says how it went.
  void OnMidiExportFinished(const VxTaskRecord& aRecord);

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
  // Closes the wait box and shows the outcome of an export task.
  void ShowExportOutcome(const VxTaskRecord& aRecord, const std::string& aSuccess);

  VxScreenCore& mCore;
  VxPopupId mWaitBox = 0;  // the wait box of the running export, 0 none
};
