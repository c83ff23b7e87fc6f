// The song exports and their folders.
#pragma once

#include <stop_token>
#include <string>

#include "VxJsonText.h"

class VxExportPort {
 public:
  virtual ~VxExportPort() = default;
  // Writes the current song as a MIDI file (GUI thread): 0 or a code.
  virtual int ExportMidi(const std::string& aPath) = 0;
  // Renders the current song to an audio file whose type the extension names (background worker; the
  // options' "quality" for compressed types): 0 or a code. A stop asked through aStop (the task's stop
  // token) ends it early and leaves no file, not even its unfinished one.
  virtual int ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) = 0;
};
