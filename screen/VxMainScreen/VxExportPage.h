// Exporting the current song as a MIDI file or as an audio file (through the server's services).
//
// Each handler is declared here with what it does; the page's issue defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <string>

#include "VxJsonText.h"
#include "VxTaskScheduler.h"

class VxScreenCore;

class VxExportPage {
 public:
  explicit VxExportPage(VxScreenCore& aCore);
  VxExportPage(const VxExportPage&) = delete;
  VxExportPage& operator=(const VxExportPage&) = delete;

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

 private:
  VxScreenCore& mCore;
};
