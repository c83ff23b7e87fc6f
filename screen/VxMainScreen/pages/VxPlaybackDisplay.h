// The playback display, owned by the transport: every tick it follows the player while the song or a
// preview plays.
#pragma once

#include <cstdint>
#include <string>

#include "VxPageSeams.h"

class VxScreenCore;
class VxPlaybackPort;

class VxPlaybackDisplay {
 public:
  // aPlayback is the transport's: the display writes the song and preview positions into it.
  VxPlaybackDisplay(VxScreenCore& aCore, VxPlaybackPort& aPlaybackPort, VxPlaybackState& aPlayback,
                    VxPlaybackEnds& aEnds);
  VxPlaybackDisplay(const VxPlaybackDisplay&) = delete;
  VxPlaybackDisplay& operator=(const VxPlaybackDisplay&) = delete;

  // The tick's playback step: the preview refresh and the piano roll's cursor while a preview plays,
  // then the song refresh and the grid's cursor while the song plays. A failure inside is reported
  // (VX_SITE_SCREEN_STEP_FAILED) and the next tick runs as usual.
  void RunPlaybackStep();
  // Song refresh: position field, slider, elapsed label; the end of the song.
  void RefreshSongPosition();
  // The grid's play cursor on the structure page: to aTick while the user holds the slider (nothing
  // for -1), else to the song position.
  void MoveGridPlayCursor(std::int64_t aTick = -1);
  // Preview refresh: preview position; the end of the preview.
  void RefreshPreviewPosition();
  // The piano roll's play cursor on the phrase page (redrawn whole while a recording runs).
  void MovePianoRollPlayCursor();
  // "mm:ss" (minutes at least two digits) of whole seconds.
  static std::string MinutesSecondsText(std::int64_t aSeconds);

 private:
  VxScreenCore& mCore;
  VxPlaybackPort& mPlaybackPort;
  VxPlaybackState& mPlayback;
  VxPlaybackEnds& mEnds;
};
