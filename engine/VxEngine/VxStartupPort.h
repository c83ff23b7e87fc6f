// The start-up phases of the main screen (the marked calls run on the start-up workers).
#pragma once

#include <functional>
#include <string>

struct VxMidiInputEvent;

// The MIDI-input callback handed to the player at start-up (called on the synthesiser's MIDI thread;
// true: play the event on the channel the callback left in it).
using VxScreenMidiInput = std::function<bool(VxMidiInputEvent&)>;

class VxStartupPort {
 public:
  virtual ~VxStartupPort() = default;
  // Makes "logs", "library" and the installation stamp in the data folder when they are missing and
  // removes what interrupted saves and downloads left there (worker): 0 or the failure's code
  // (reported).
  virtual int PrepareDataFolder(const std::string& aFolder) = 0;
  // Hands the data folder to the managers that keep files there (worker, before PrepareManagers).
  virtual void SetDataFolder(const std::string& aFolder) = 0;
  // The data folder handed over, "" before.
  virtual std::string GetDataFolder() const = 0;
  // Prepares every manager and the player, which calls aMidiInput for each incoming MIDI event
  // (worker): 0, or the code of the last preparation that failed.
  virtual int PrepareManagers(VxScreenMidiInput aMidiInput) = 0;
  // Loads the cached news articles and reads the pictures earlier runs downloaded (worker): 0 or a
  // code above 0.
  virtual int LoadNewsCache() = 0;
};
