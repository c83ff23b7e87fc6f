// The transport bar and the player: play, pause, stop and the position slider of the current song, the
// song-changed hook and the song length display, the previews of a phrase or a single note, and the
// count-in and start of a recording.
//
// It offers the other pages VxSongTransport, owns what the player and the previews are doing
// (VxPlaybackState, which the other pages read through VxSongTransport::Playback) and the playback
// display of the tick, which moves its positions; it needs the project's song list (VxProjectSongRows)
// and, handed over once after the phrase page is built, the end of a recording (VxRecordingEnd).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "VxPageSeams.h"

#include "VxJsonText.h"

// Play pressed while the audio output asked for at start could not be opened.
inline const std::string VX_TEXT_NO_AUDIO_OUTPUT =
    "No audio output could be opened, so the song cannot be heard. Check that a sound server or a sound card is "
    "available, then start Tuvora Music again.";

// Site code: a recording ended before the phrase page was handed to the transport.
inline constexpr std::int64_t VX_SITE_RECORDING_END_MISSING = 30952717;

class VxActionRegistry;
class VxScreenCore;
class VxCurrentSongPort;
class VxPlaybackPort;
class VxNoteSource;
class VxPlaybackDisplay;

class VxTransportPage : public VxSongTransport, public VxPlaybackEnds {
 public:
  VxTransportPage(VxScreenCore& aCore, VxCurrentSongPort& aSongPort, VxPlaybackPort& aPlaybackPort,
                  VxProjectSongRows& aProjectSongs);
  ~VxTransportPage() override;
  VxTransportPage(const VxTransportPage&) = delete;
  VxTransportPage& operator=(const VxTransportPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // The phrase page, which ends a recording (set once, right after it is built).
  void AttachRecordingEnd(VxRecordingEnd& aRecordingEnd);
  bool HasRecordingEnd() const { return mRecordingEnd != nullptr; }
  // The tick's playback display.
  VxPlaybackDisplay& Display() { return *mDisplay; }

  // ---- What the player and the previews are doing ----
  const VxPlaybackState& Playback() const override { return mPlayback; }
  // Writable for the transport's owner (tests and benches put the player into a state directly).
  VxPlaybackState& Playback() { return mPlayback; }
  void SetPreviewState(int aState) override { mPlayback.mPreviewState = aState; }
  void SetSongPlayerState(int aState) override { mPlayback.mSongPlayerState = aState; }
  void SetSongEditedSinceRender(bool aEdited) override { mPlayback.mSongEditedSinceRender = aEdited; }

  // ---- Buttons and the position slider ----
  // The play button: plays the current song (nothing without one).
  void Play() override;
  // The pause button: pauses or continues the current song.
  void Pause();
  // The stop button: stops the current song, also when paused, and rewinds it.
  void Stop();
  // The position slider is pressed: the display stops following the player; true.
  bool OnPositionSliderPressed();
  // The position slider moves: the position label and the grid cursor follow it; true.
  bool OnPositionSliderMoved();
  // The position slider is released: seeks a playing song there; true.
  bool OnPositionSliderReleased();
  // Takes the play position from the slider: the position field, the label and the grid cursor.
  void TakePositionFromSlider();

  // ---- Playing the song ----
  // Starts the current song, or continues it when paused (reloading it into the player when needed).
  void PlaySong();
  // Pauses a playing song, continues a paused one.
  void TogglePause();
  // Stops and rewinds the song: a playing one, and a paused one too when asked.
  void StopSong(bool aAlsoWhenPaused = false) override;
  // The end of the song (the tick noticed it): the slider and label back to the start.
  void FinishSongPlayback() override;
  // Hands the player to a phrase preview: a playing song pauses and must be loaded again.
  void ReleasePlayerToPreview();

  // ---- The current song ----
  // Hands the current song to the player again (after a track's instrument changed); a failure is told
  // as a failed Play is.
  void ReloadSongIntoPlayer() override;
  // The song-changed hook of every edit: marks the song changed, adds it to the project when needed,
  // refreshes lengths and lists.
  void OnSongChanged() override;
  // Refreshes the song length and puts the position back to the start after the current song changed.
  void RefreshLengthAndRewind() override;
  // Refreshes the song length display and fields from the current song.
  void RefreshSongLength();
  // The position display from the player (the playback display's song refresh).
  void RefreshSongPosition() override;

  // ---- Phrase preview and recording ----
  // The phrase page's preview button: plays what the note grid shows alone.
  void PreviewShownPhrase();
  // Starts a preview of a passage, phrase or note run, stopping a running preview first.
  void StartPreview(const VxNoteSource& aSource) override;
  // Plays one note ("track", "note", "length", "velocity"; other keys are ignored) alone, one beat
  // beyond its end.
  void PreviewNote(const VxJson& aNote);
  // Ends a preview whose playback has stopped (the tick noticed it), and a recording with it.
  void FinishStoppedPreview() override;
  // Stops a running preview at once.
  void StopPreview() override;
  // The record button: prepares the note grid for a recording of the shown phrase and starts the count-in.
  void StartRecording();
  // One count-in step of the tick; the last one starts the recording.
  void CountInStep();
  // Starts the preview of the shown phrase and the recording context.
  void StartRecordingAfterCountIn();

 private:
  // A preview ended or stopped while the recording context is on top: the recording ends with it.
  void EndRecordingWithPreview();

  VxScreenCore& mCore;
  VxCurrentSongPort& mSongPort;
  VxPlaybackPort& mPlaybackPort;
  VxProjectSongRows& mProjectSongs;
  VxPlaybackState mPlayback;
  std::unique_ptr<VxPlaybackDisplay> mDisplay;  // moves mPlayback's positions every tick
  VxRecordingEnd* mRecordingEnd = nullptr;      // null until AttachRecordingEnd
};
