// The song player and the previews that share it (transport, structure and phrase pages). The player
// reads run on the GUI thread, the play position also on the MIDI input thread.
#pragma once

#include <cstdint>

// An operation that needs what start-up makes (the player, the engine's random generator) before
// start-up made it.
inline constexpr int VX_ENGINE_NOT_STARTED = 42288320;

class VxInstrumentRef;
class VxNoteSource;

class VxPlaybackPort {
 public:
  virtual ~VxPlaybackPort() = default;
  // The player's status: VX_MIDI_PLAYER_PLAYING (1) while it plays; any other value once it ended or stopped.
  virtual int GetPlayerStatus() = 0;
  // The player's current position in song ticks (VX_RESOLUTION per beat).
  virtual std::int64_t GetPlayPosition() = 0;
  // True when the program asked for an audio output at start and none could be opened.
  virtual bool AudioOutputFailed() const = 0;
  // Renders the current song again and loads the rendering into the player: 0, or the code of the
  // failure (no song, no player, the rendering or the instruments refused); then the player keeps
  // what it had.
  virtual int RerenderCurrentSong() = 0;
  // Puts an instrument on the preview channel: a pack instrument from its sound in the packs, a
  // SoundFont preset from its file. 0 when it is loaded; the code of the failure otherwise (a
  // reference without a source, no sound, no player, the synthesiser's refusal).
  virtual int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) = 0;
  // Hands the current song to the player: renders it anew, loads its instruments, stops the new player
  // at tick 0. 0 or a code.
  virtual int HandCurrentSongToPlayer() = 0;
  // Loads the song's last rendering into a new player at tick 0 (instruments selected again). 0 or a code.
  virtual int ReloadLastRendering() = 0;
  // Starts the player from its tick / halts it keeping its tick / lets the halted player go on / moves
  // it to a tick / stops it and rewinds it to tick 0. The player's results.
  virtual int Play() = 0;
  virtual int Pause() = 0;
  virtual int Resume() = 0;
  virtual int Seek(std::int64_t aTick) = 0;
  virtual int StopAndRewind() = 0;
  // Plays a passage, phrase or note run of the current song alone: renders it, selects the instruments
  // again and starts a new player with it. 0, or a code above 0 (then nothing new plays).
  virtual int PlayPreview(const VxNoteSource& aSource) = 0;
  // Stops the player (a running preview ends; the song's state is the transport's); the player's result.
  virtual int EndPreview() = 0;
};
