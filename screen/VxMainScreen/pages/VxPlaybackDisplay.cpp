// The playback display: every tick polls the player while the song or a phrase preview plays and
// moves the position slider, the elapsed-time label and the play cursors (the transport owns it).
#include <algorithm>
#include <cmath>
#include <cinttypes>
#include <cstdio>

#include "VxLog.h"
#include "VxPlaybackDisplay.h"
#include "VxPlaybackPort.h"
#include "VxScreenCore.h"

VxPlaybackDisplay::VxPlaybackDisplay(VxScreenCore& aCore, VxPlaybackPort& aPlaybackPort, VxPlaybackState& aPlayback,
                                     VxPlaybackEnds& aEnds)
    : mCore(aCore), mPlaybackPort(aPlaybackPort), mPlayback(aPlayback), mEnds(aEnds) {}

void VxPlaybackDisplay::RunPlaybackStep() {
  mCore.RunReportingFailures("Playback display", [this] {
    if (mPlayback.IsPreviewPlaying()) {
      RefreshPreviewPosition();
      MovePianoRollPlayCursor();
    }
    if (mPlayback.IsSongPlaying()) {
      RefreshSongPosition();
      MoveGridPlayCursor();
    }
  });
}

std::string VxPlaybackDisplay::MinutesSecondsText(std::int64_t aSeconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, aSeconds / 60, aSeconds % 60);
  return text;
}

void VxPlaybackDisplay::RefreshSongPosition() {
  ReportIfFalse(VX_SITE_SONG_REFRESH_STATE, mPlayback.IsSongPlaying());
  if (mPlaybackPort.GetPlayerStatus() != VX_MIDI_PLAYER_PLAYING) {
    // The end of the song: the transport stops it; the display keeps its last values this tick.
    mEnds.FinishSongPlayback();
    return;
  }
  if (mPlayback.mPendingSeekTicks >= 0) {
    // A start from a stored position: the seek waits until the new player has taken its first blocks.
    if (mPlaybackPort.GetPlayPosition() <= 0) return;
    mPlaybackPort.Seek(mPlayback.mPendingSeekTicks);
    mPlayback.mPendingSeekTicks = -1;
    return;
  }
  if (mPlayback.mUserHoldsPositionSlider) return;
  mPlayback.mSongPositionTicks = mPlaybackPort.GetPlayPosition();
  // Without a length (nothing rendered) the display stays at the start; past the end (the player's
  // tail while the last notes die away) it stays at the end.
  double fraction = 0.0;
  if (mPlayback.mSongLengthTicks > 0) {
    fraction = static_cast<double>(mPlayback.mSongPositionTicks) / static_cast<double>(mPlayback.mSongLengthTicks);
    fraction = std::clamp(fraction, 0.0, 1.0);
  }
  mCore.Host().SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, fraction);
  const auto elapsed = static_cast<std::int64_t>(fraction * static_cast<double>(mPlayback.mSongLengthSeconds));
  mCore.Host().SetText(VX_WIDGET_SONG_POSITION_LABEL, MinutesSecondsText(elapsed));
}

void VxPlaybackDisplay::MoveGridPlayCursor(std::int64_t aTick) {
  if (mCore.Host().CurrentTab(VX_WIDGET_MAIN_PAGES) != VX_WIDGET_STRUCTURE_PAGE) return;
  if (mPlayback.mUserHoldsPositionSlider) {
    if (aTick >= 0) mCore.Host().SetPlayCursor(VX_WIDGET_ARRANGEMENT_GRID, aTick);
    return;
  }
  mCore.Host().SetPlayCursor(VX_WIDGET_ARRANGEMENT_GRID, mPlayback.mSongPositionTicks);
}

void VxPlaybackDisplay::RefreshPreviewPosition() {
  if (!mPlayback.IsPreviewPlaying()) return;
  if (mPlaybackPort.GetPlayerStatus() == VX_MIDI_PLAYER_PLAYING) {
    mPlayback.mPreviewPositionTicks = mPlaybackPort.GetPlayPosition();
  } else {
    mEnds.FinishStoppedPreview();
  }
}

void VxPlaybackDisplay::MovePianoRollPlayCursor() {
  if (mCore.Host().CurrentTab(VX_WIDGET_MAIN_PAGES) != VX_WIDGET_PHRASE_PAGE) return;
  if (mCore.CurrentContext() == VX_UI_CONTEXT_RECORDING) {
    mCore.Host().RedrawAtPlayCursor(VX_WIDGET_PIANO_ROLL, mPlayback.mPreviewPositionTicks);
  } else {
    mCore.Host().SetPlayCursor(VX_WIDGET_PIANO_ROLL, mPlayback.mPreviewPositionTicks);
  }
}
