// The synthesiser and player: FluidSynth synthesisers with their audio output and MIDI input, the table
// of the SoundFonts loaded per MIDI channel, and the MIDI player of the current song with its offline
// rendering to audio files.
//
// Two synthesisers share one audio output. The song synthesiser has the 16 MIDI channels of a song and
// carries FluidSynth's MIDI player (the field mSongSynth); the preview synthesiser has 256 channels
// and serves every channel from 16 up, among them the instrument preview channel 254. FluidSynth's
// player must stay on a 16-channel synthesiser: with more channels its stop and seek write past its own
// memory. One audio driver renders both through our own callback, which mixes them, keeps their reverb
// and chorus, and holds the sum within full scale. Replacing the player and rendering the song
// synthesiser exclude each other (the callback skips the song for a block rather than wait).
//
// Without a usable audio device the driver runs silent: it logs that once, and MIDI input reaches the
// callback but no synthesiser. Without a MIDI device there is no MIDI input; both are not failures.
// MixOutput renders the mixed output on request when no audio driver runs (tests, own outputs).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "VxConstants.h"
#include "VxInstrumentRef.h"
#include "VxLog.h"
#include "VxPersistable.h"

// Results of SetChannelInstrument and ReselectInstruments.
inline constexpr int VX_SYNTH_LOAD_FAILED = 90123712;       // loading the SoundFont failed
inline constexpr int VX_SYNTH_SELECT_REFUSED = 26401023;    // the program select was refused
inline constexpr int VX_SYNTH_NO_SOUNDFONT_ID = 79892770;   // no SoundFont id to select
inline constexpr int VX_SYNTH_RESELECT_REFUSED = 70908124;  // a program select of ReselectInstruments was refused
// Result of RenderToFile when the audio file cannot be created or written.
inline constexpr int VX_SYNTH_RENDER_FAILED = 74198263;
// Result of RenderToFile when no song was loaded.
inline constexpr int VX_SYNTH_NO_SONG = 61843027;
// Result of RenderToFile when it was asked to stop before it was complete.
inline constexpr int VX_SYNTH_RENDER_STOPPED = 52907316;
// Site code of the check that a load never follows a taken-over SoundFont id.
inline constexpr std::int64_t VX_SITE_SYNTH_REUSED_ID = 60192573;

// SoundFont data of pack instruments that the engine's player keeps loaded when songs stop playing them.
inline constexpr std::uint64_t VX_SYNTH_KEPT_SOUNDFONT_BYTES = 96ull << 20;

// Channels 0..15 belong to the song synthesiser, every other channel to the preview synthesiser.
inline constexpr int VX_SYNTH_SONG_CHANNELS = 16;
inline constexpr int VX_SYNTH_PREVIEW_CHANNELS = 256;
// The instrument preview channel of the track settings.
inline constexpr int VX_SYNTH_PREVIEW_CHANNEL = 254;
// The player's audio output on a Linux desktop: PulseAudio, falling back to ALSA where no PulseAudio
// server runs. Settings written before this name held "dsound" for the same output; it is read as this.
inline constexpr const char* VX_SYNTH_DESKTOP_AUDIO_DRIVER = "pulseaudio";
// Reverb setting of every new player.
inline constexpr const char* VX_SYNTH_PLAYER_REVERB = "Preset 3";
// Audio rendered after the song's last event when a song is rendered to a file, in seconds.
inline constexpr double VX_SYNTH_RENDER_TAIL_SECONDS = 2.0;
// Longest audio a render writes, in seconds (a guard against streams that never end).
inline constexpr double VX_SYNTH_RENDER_MAX_SECONDS = 4.0 * 3600.0;
// Encoding quality of a render without the option "quality".
inline constexpr double VX_SYNTH_DEFAULT_QUALITY = 0.5;
// FluidSynth's player status values.
inline constexpr int VX_PLAYER_READY = FLUID_PLAYER_READY;
inline constexpr int VX_PLAYER_PLAYING = FLUID_PLAYER_PLAYING;
inline constexpr int VX_PLAYER_DONE = FLUID_PLAYER_DONE;

// One incoming MIDI event as the MIDI-input callback sees it. The callback may change mChannel; when it
// returns true the event is played on that channel.
struct VxMidiInputEvent {
  int mType = 0;     // status without channel: 0x80 note off, 0x90 note on, 0xB0 controller, ...
  int mChannel = 0;  // 0..15 as received
  int mKey = 0;      // note, controller or program number
  int mValue = 0;    // velocity, controller value or pitch bend (0..16383)
};
using VxMidiInputCallback = std::function<bool(VxMidiInputEvent&)>;

// One channel's instrument of a song being handed to the synthesiser.
struct VxChannelInstrument {
  std::int64_t mChannel = 0;
  const VxInstrumentRef* mInstrument = nullptr;
};
// The SoundFont bytes of a pack instrument: 0 with aBytes pointing at them (they must stay valid until
// the source is asked again or the hand-over ends), or the error code that ends the hand-over.
using VxSoundBytesSource =
    std::function<int(const VxInstrumentRef& aInstrument, std::span<const std::uint8_t>& aBytes)>;

// One entry of the loaded-SoundFont table.
struct VxSoundfontEntry {
  int mSfid = -1;                                // the FluidSynth SoundFont id the channel plays
  std::int64_t mChannel = 0;                     // the MIDI channel
  std::shared_ptr<VxInstrumentRef> mInstrument;  // a copy of the instrument put on the channel
};

class VxSynthDriver : public VxPersistable {
 public:
  // aInput: the audio driver. "" means no audio driver (offline rendering only);
  // VX_SYNTH_DESKTOP_AUDIO_DRIVER ("pulseaudio"), "default" and the former "dsound" mean the desktop's
  // output (PulseAudio, then ALSA); any other text names a FluidSynth driver, optionally followed by
  // ":" and a device ("alsa:null"). aMidiInput opens the MIDI input
  // (ALSA sequencer, connected to every source); aMidiCallback receives its events.
  explicit VxSynthDriver(const std::string& aInput = "", bool aMidiInput = false,
                         VxMidiInputCallback aMidiCallback = {});
  ~VxSynthDriver() override;
  VxSynthDriver(const VxSynthDriver&) = delete;
  VxSynthDriver& operator=(const VxSynthDriver&) = delete;

  // ---- Channel instruments ----

  // Puts aInstrumentRef onto channel aChannel: a pack instrument from its SoundFont bytes
  // (aSoundfontBytes), a user SoundFont preset from its file. Loads, shares and unloads SoundFonts as the
  // table needs; a SoundFont that no channel uses any more is unloaded. Returns 0 or one of
  // VX_SYNTH_LOAD_FAILED, VX_SYNTH_SELECT_REFUSED, VX_SYNTH_NO_SOUNDFONT_ID. A pack instrument without
  // bytes fails to load.
  int SetChannelInstrument(std::int64_t aChannel, const VxInstrumentRef& aInstrumentRef,
                           const std::vector<std::uint8_t>* aSoundfontBytes = nullptr);
  int SetChannelInstrument(std::int64_t aChannel, const VxInstrumentRef& aInstrumentRef,
                           const std::optional<std::vector<std::uint8_t>>& aSoundfontBytes);
  // Puts the instruments of a new song onto their channels in one step (a channel named twice takes
  // its last instrument). A SoundFont that the table already holds stays loaded and is shared: a pack
  // instrument by its pack file, name, offset and size, a SoundFont file by its path. Only SoundFonts
  // the table lacks are loaded (pack bytes from aBytes, at most once per instrument), every channel
  // selects its preset again, and then the channels the song does not use lose their entry. A SoundFont
  // that no entry uses any more is unloaded, except pack SoundFonts of the song synthesiser, which stay
  // loaded within the bound of SetKeptSoundfontBytes (a later song takes a kept one without reading it
  // again). The table lists the song's channels in the order given. Returns 0, or at the first channel
  // that cannot get its instrument the code of aBytes,
  // VX_SYNTH_LOAD_FAILED (no pack or file instrument, or FluidSynth refuses the SoundFont) or
  // VX_SYNTH_SELECT_REFUSED (no such channel or preset); then the SoundFonts loaded for the song are
  // unloaded again and the table and the channels stay as they were.
  int HandOverInstruments(const std::vector<VxChannelInstrument>& aChannels, const VxSoundBytesSource& aBytes);
  // Program select of every table entry again, in table order; 0, or VX_SYNTH_RESELECT_REFUSED at the
  // first refusal.
  int ReselectInstruments();
  // Unloads every SoundFont of the table (each id once) and every kept one, and empties the table.
  void UnloadAllSoundfonts();
  // Pack instruments of the song synthesiser that hand-overs drop stay loaded, up to aBytes of SoundFont
  // data (their pack entries' sizes) in all; beyond that the ones whose song played longest ago are
  // unloaded first. 0, the default, keeps none. A smaller bound unloads at once what no longer fits.
  void SetKeptSoundfontBytes(std::uint64_t aBytes);
  std::uint64_t GetKeptSoundfontBytes() const { return mKeptBytesBound; }
  // The kept instruments, the one played longest ago first.
  std::vector<std::shared_ptr<const VxInstrumentRef>> GetKeptInstruments() const;
  // The table, in the order in which the channels last got their instrument.
  const std::vector<VxSoundfontEntry>& GetSoundfontTable() const { return mSoundfontTable; }
  // Number of SoundFonts loaded into the synthesiser that serves aChannel.
  int CountLoadedSoundfonts(std::int64_t aChannel) const;

  // ---- Song player ----

  // Replaces the player with a new one for the MIDI file aMidiData (copied), with gain
  // VX_MIDI_PLAYER_GAIN and the reverb VX_SYNTH_PLAYER_REVERB, stopped at tick 0 with its total ticks
  // known. A stream that is not a MIDI file gives a player with nothing to play.
  void LoadSong(const std::vector<std::uint8_t>& aMidiData);
  // Without a loaded song each of these does nothing and returns 0; otherwise FLUID_OK or FLUID_FAILED.
  // Plays (from the start when the song has ended) and clears the pause flag.
  int Play();
  // Pauses where the song stands and sets the pause flag; with the flag set it does nothing.
  int Pause();
  // Resumes a song paused by Pause (the flag set); otherwise does nothing.
  int Resume();
  // Moves to tick aTick (0..total ticks, else FLUID_FAILED); playing or not, it stays so.
  int Seek(std::int64_t aTick);
  // Stops, rewinds to tick 0 and clears the pause flag.
  int StopAndRewind();
  // Total ticks of the loaded song (0 without one).
  std::int64_t GetTotalTicks();
  // Current tick: the tick last sought to until the player has moved there, never past the end.
  std::int64_t GetCurrentTick();
  // Player status: VX_PLAYER_PLAYING while the song plays; once it has passed its last event and its
  // sound has died away VX_PLAYER_DONE; another value when stopped or paused; VX_PLAYER_READY without
  // a song.
  int GetPlayerStatus();
  // Renders the loaded song from where it stands into aPath; the type follows the extension
  // (unknown: WAV), aOptions["quality"] the encoding quality (0..1, default 0.5). Writes a
  // temporary file beside the target and renames it when complete, so a failed render leaves no file
  // and replaces nothing. A stop asked through aStop ends the render between two blocks and removes the
  // temporary file. A song longer than its type holds fails (VX_SYNTH_RENDER_FAILED) instead of coming
  // out cut short: a Creative Voice file (".voc") holds about 95 s, Sound Designer II cannot be written
  // here at all. Returns 0, VX_SYNTH_RENDER_FAILED, VX_SYNTH_RENDER_STOPPED or VX_SYNTH_NO_SONG.
  int RenderToFile(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop = {});

  // Gain factor of the song (1.0 = FluidSynth's default loudness).
  void SetPlayerGain(double aFactor);
  // Reverb of the song by name ("Preset 1" to "Preset 4"); false for an unknown name.
  bool SetPlayerReverb(const std::string& aName);

  bool HasSong() const;
  bool IsPaused() const;                   // mPaused
  std::int64_t GetSongTotalTicks() const;  // mTotalTicks

  // ---- Output ----

  bool HasAudioOutput() const { return mAudioDriver != nullptr; }
  // True when an audio output was asked for and none of the candidates opened: songs cannot be heard.
  bool AudioOutputFailed() const { return mAudioAsked && mAudioDriver == nullptr; }
  bool HasMidiInput() const { return mMidiDriver != nullptr; }
  // Renders the next aFrames of the mixed output into two buffers, as the audio driver does. Does
  // nothing and returns false while an audio driver runs.
  bool MixOutput(float* aLeft, float* aRight, int aFrames);
  // One event of the MIDI input: hands it to the MIDI-input callback as a VxMidiInputEvent and, when the
  // callback returns true, plays it on the channel the callback left in the record.
  void HandleMidiInput(fluid_midi_event_t* aEvent);
  // Plays one MIDI event on the synthesiser of its channel, when an audio output runs.
  void PlayInputEvent(fluid_midi_event_t* aEvent);

 private:
  friend struct VxSynthDriverCallbacks;

  fluid_synth_t* SynthFor(std::int64_t aChannel) const;
  bool IsIdUsed(fluid_synth_t* aSynth, int aSfid) const;
  void UnloadIfUnused(fluid_synth_t* aSynth, int aSfid);
  // Unloads kept SoundFonts, the one played longest ago first, until the rest fit the bound; returns how
  // many went.
  int TrimKeptSoundfonts();
  void StartAudio(const std::string& aInput);
  void StartMidiInput();
  // Renders both synthesisers into out[0], out[1] (len frames), mixed and clamped.
  void Mix(int aLen, float* aLeft, float* aRight);
  // Deletes the player and silences what it left sounding (callers hold both locks).
  void DropPlayer();
  // Replaces the player with a new one for the loaded song that starts at aTick (callers hold both
  // locks). FluidSynth's player loses the notes at the target of a backward seek; a new player that
  // seeks forward does not.
  void FreshPlayerLocked(std::int64_t aTick);
  // Starts the player between two blocks of the audio thread (callers hold both locks).
  int StartLocked();
  // Stops a started player between two blocks of the audio thread, keeping a seek that the stop would
  // overwrite (callers hold mPlayerMutex).
  int StopLocked();
  // The song's total ticks, read from a player that runs one silent block on a synthesiser of its own.
  std::int64_t MeasureTotalTicks(const std::vector<std::uint8_t>& aData);
  std::int64_t TotalLocked() const;
  // The player's position and end, read with mPlayerMutex held.
  std::int64_t PositionLocked() const;
  bool EndedLocked() const;

  // Settings and synthesisers.
  fluid_settings_t* mSongSettings = nullptr;
  fluid_settings_t* mPreviewSettings = nullptr;
  fluid_synth_t* mSongSynth = nullptr;  // the song synthesiser
  fluid_synth_t* mPreviewSynth = nullptr;
  fluid_audio_driver_t* mAudioDriver = nullptr;
  bool mAudioAsked = false;
  fluid_midi_driver_t* mMidiDriver = nullptr;
  VxMidiInputCallback mMidiCallback;

  // The player of the current song and its state.
  fluid_player_t* mPlayer = nullptr;
  std::vector<std::uint8_t> mSongData;  // the loaded MIDI file, for new players of the same song
  bool mPlayerStarted = false;          // the current player has been told to play
  fluid_settings_t* mMeasureSettings = nullptr;
  fluid_synth_t* mMeasureSynth = nullptr;
  std::vector<VxSoundfontEntry> mSoundfontTable;
  // Pack SoundFonts of the song synthesiser that no entry uses, kept loaded for later songs.
  struct KeptSoundfont {
    int mSfid = -1;
    std::shared_ptr<const VxInstrumentRef> mInstrument;
    std::uint64_t mBytes = 0;
    std::uint64_t mLastPlayed = 0;  // the hand-over that dropped it
  };
  std::vector<KeptSoundfont> mKeptSoundfonts;
  std::uint64_t mKeptBytesBound = 0;
  std::uint64_t mHandOverCount = 0;
  bool mPaused = false;
  std::int64_t mTotalTicks = 0;
  double mGainFactor = VX_MIDI_PLAYER_GAIN;

  // mPlayerMutex guards the player's life against the caller threads (GUI, tasks, MIDI input);
  // mRenderMutex guards it against the audio thread, which only tries it. Order: player, then render.
  mutable std::mutex mPlayerMutex;
  std::mutex mRenderMutex;
  // The tick of a seek the player has not carried out yet, or -1.
  std::atomic<std::int64_t> mPendingTick{-1};
};
