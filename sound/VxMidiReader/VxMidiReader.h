// Import of a standard MIDI file that the user picked: an overview (tracks, channels), the tracks with
// their names, the channels of one track, and the notes of one track and one channel added to a phrase
// in the system's 1000 ticks per beat. The file is read and parsed whole by the system's one MIDI file
// reader (VxSmfFile.h) when it is opened; nothing is written and nothing is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxPersistable.h"
#include "VxPhrase.h"
#include "VxSmfFile.h"

// Result of OpenFile for a file that cannot be opened or read as a MIDI file.
inline constexpr int VX_MIDI_OPEN_FAILED = 86271993;
// Site code of the check that a file is open.
inline constexpr std::int64_t VX_SITE_MIDI_NOT_OPEN = 45343878;
// Largest MIDI file that is opened, in bytes.
inline constexpr std::uintmax_t VX_MIDI_FILE_MAX = 32u * 1024u * 1024u;

class VxMidiReader : public VxPersistable {
 public:
  VxMidiReader();

  // Does nothing; returns 0.
  int Prepare() { return 0; }

  // Parses the file and, when that succeeds, keeps it with its path aPath. Returns 0, or
  // VX_MIDI_OPEN_FAILED when the path names no regular file, the file is larger than VX_MIDI_FILE_MAX,
  // cannot be read, is no well-formed MIDI file or does not count its time in ticks per beat (SMPTE or
  // 0 division); a failed open keeps the file and the path opened before.
  [[nodiscard]] int OpenFile(const std::string& aPath);

  // {"tracks": track count, "channels": number of distinct channels of the channel messages of all
  // tracks}. Without an open file the check (site code 45343878) is reported and the result is null.
  VxJson GetOverview() const;
  // [{"number": 0, "name": ...}, ...], one per track in file order; the name is the track's first
  // Sequence/Track Name (ill-formed UTF-8 replaced), empty without one. Null without an open file.
  VxJson ListTracks() const;
  // The distinct channels (0..15) of the channel messages of track aTrackNumber, ascending; nothing
  // without an open file or for a track number that names no track.
  std::optional<std::vector<int>> GetTrackChannels(std::int64_t aTrackNumber) const;
  // Adds to aPhrase every note of track aTrackNumber on channel aChannel, converted to
  // VX_RESOLUTION ticks per beat: an event's time is its absolute file tick x VX_RESOLUTION / the
  // file's ticks per beat, rounded to the nearest tick (a half up), so that rounding errors never add
  // up over a track however many short delta times it holds. Overlapping notes
  // of one pitch merge into one note from the first note-on to the note-off that closes the last of
  // them, with the first velocity; notes that never end are dropped. Notes arrive in the order of
  // their ends. Returns (0, 2 x notes added); nothing (and the phrase unchanged) without an open file or
  // for a track number that names no track.
  std::optional<std::pair<int, std::int64_t>> ImportNotes(VxPhrase& aPhrase, std::int64_t aTrackNumber,
                                                          std::int64_t aChannel) const;

  // The path of the open file (empty before the first successful open) and the parsed file.
  const std::string& GetPath() const { return mPath; }
  const std::optional<VxSmfFile>& GetFile() const { return mFile; }

 private:
  std::string mPath;
  std::optional<VxSmfFile> mFile;
};
