// The current song: what every view shows, and what edits and the project do with it (GUI thread
// unless marked). The pages read the song; only the song-edit service holds the port that hands it out
// for writing (VxSongEditingPort), and the few writes of its other data are commands of a port.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class VxTune;

// An operation on the current song (a preview, an export, an edit) without a current song.
inline constexpr int VX_ENGINE_NO_CURRENT_SONG = 64908955;

// The length of the current song's last rendering.
struct VxSongLength {
  std::int64_t mTicks = 0;
  std::int64_t mMinutes = 0;
  std::int64_t mSeconds = 0;
};

class VxCurrentSongPort {
 public:
  virtual ~VxCurrentSongPort() = default;
  virtual bool HasCurrentSong() const = 0;
  // The current song, or null (any thread).
  virtual std::shared_ptr<const VxTune> GetCurrentSong() const = 0;
  // Length of the current song's last rendering; zeros without a current song.
  virtual VxSongLength GetSongLength() = 0;
  // The current song's id, nothing without a current song.
  virtual std::optional<std::int64_t> CurrentSongId() const = 0;
  // Marks the current song as changed (and the project unsaved when it holds the song).
  virtual void MarkCurrentSongChanged() = 0;
  // Records when the current song was last changed, in seconds since 1970 (nothing without one).
  virtual void SetCurrentSongChangeTime(std::int64_t aSeconds) = 0;
  // Adds the current song (and its copy) to the project: VX_STATUS_ALLOK or VX_SONG_ALREADY_IN_ALBUM;
  // nothing without a current song.
  virtual std::optional<int> AddCurrentSongToProject() = 0;
  // Forgets the current song and its copy.
  virtual void DropCurrentSong() = 0;
  // The copy of the current song taken when it became current (null without one; any thread).
  virtual std::shared_ptr<const VxTune> GetCurrentSongCopy() const = 0;
  // How far the current song has moved from its copy, 0 to 100 (worker).
  virtual int MeasureSongChange() const = 0;
};

// The current song as the song-edit service changes it: the one holder of a writable song.
class VxSongEditingPort : public VxCurrentSongPort {
 public:
  // The current song for an edit, or null.
  virtual std::shared_ptr<VxTune> GetSongForEdit() = 0;
};
