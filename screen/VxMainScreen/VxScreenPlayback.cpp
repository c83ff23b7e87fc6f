// The playback display: every tick polls the player while the song or a phrase preview plays and
// moves the position slider, the elapsed-time label and the play cursors; and the refresh of every
// view that shows the current song when another song becomes current.
#include <algorithm>
#include <cmath>
#include <cinttypes>
#include <cstdio>

#include "VxConstantsGenres.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxTune.h"

namespace {

// The line under the song's name: the song's genre and tempo, or where to find a song.
std::string SongHint(const VxTune* aSong) {
  if (!aSong) return std::string(VX_TEXT_PICK_A_SONG);
  std::string hint;
  if (aSong->GetGenre() != VX_GENRE_NONE && VxIsGenre(static_cast<int>(aSong->GetGenre()))) {
    hint = std::string(VxGenreName(static_cast<int>(aSong->GetGenre())));
  }
  const std::int64_t tempo = std::llround(aSong->GetTempo());
  if (tempo > 0) hint += (hint.empty() ? "" : " \u00b7 ") + std::to_string(tempo) + " BPM";
  return hint;
}

}  // namespace

std::string VxScreenCore::MinutesSecondsText(std::int64_t aSeconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, aSeconds / 60, aSeconds % 60);
  return text;
}

void VxScreenCore::RefreshSongPosition() {
  ReportIfFalse(VX_SITE_SONG_REFRESH_STATE, IsSongPlaying());
  if (mEngine.PlayerStatus() != VX_MIDI_PLAYER_PLAYING) {
    // The end of the song: the transport stops it; the display keeps its last values this tick.
    if (mPages.finishSongPlayback) mPages.finishSongPlayback();
    return;
  }
  if (mState.mPendingSeekTicks >= 0) {
    // A start from a stored position: the seek waits until the new player has taken its first blocks.
    if (mEngine.PlayerTick() <= 0) return;
    mEngine.SeekPlayer(mState.mPendingSeekTicks);
    mState.mPendingSeekTicks = -1;
    return;
  }
  if (mState.mUserHoldsPositionSlider) return;
  mState.mSongPositionTicks = mEngine.PlayerTick();
  // Without a length (nothing rendered) the display stays at the start; past the end (the player's
  // tail while the last notes die away) it stays at the end.
  double fraction = 0.0;
  if (mState.mSongLengthTicks > 0) {
    fraction = static_cast<double>(mState.mSongPositionTicks) / static_cast<double>(mState.mSongLengthTicks);
    fraction = std::clamp(fraction, 0.0, 1.0);
  }
  mHost.SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, fraction);
  const auto elapsed = static_cast<std::int64_t>(fraction * static_cast<double>(mState.mSongLengthSeconds));
  mHost.SetText(VX_WIDGET_SONG_POSITION_LABEL, MinutesSecondsText(elapsed));
}

void VxScreenCore::MoveGridPlayCursor(std::int64_t aTick) {
  if (mHost.CurrentTab(VX_WIDGET_MAIN_PAGES) != VX_WIDGET_STRUCTURE_PAGE) return;
  if (mState.mUserHoldsPositionSlider) {
    if (aTick >= 0) mHost.SetPlayCursor(VX_WIDGET_ARRANGEMENT_GRID, aTick);
    return;
  }
  mHost.SetPlayCursor(VX_WIDGET_ARRANGEMENT_GRID, mState.mSongPositionTicks);
}

void VxScreenCore::RefreshPreviewPosition() {
  if (!IsPreviewPlaying()) return;
  if (mEngine.PlayerStatus() == VX_MIDI_PLAYER_PLAYING) {
    mState.mPreviewPositionTicks = mEngine.PlayerTick();
  } else if (mPages.finishPreview) {
    mPages.finishPreview();
  }
}

void VxScreenCore::MovePianoRollPlayCursor() {
  if (mHost.CurrentTab(VX_WIDGET_MAIN_PAGES) != VX_WIDGET_PHRASE_PAGE) return;
  if (CurrentContext() == VX_UI_CONTEXT_RECORDING) {
    mHost.RedrawAtPlayCursor(VX_WIDGET_PIANO_ROLL, mState.mPreviewPositionTicks);
  } else {
    mHost.SetPlayCursor(VX_WIDGET_PIANO_ROLL, mState.mPreviewPositionTicks);
  }
}

void VxScreenCore::RefreshForCurrentSong() {
  std::string label(VX_TEXT_NO_SONG);
  std::shared_ptr<VxTune> song;
  if (mEngine.HasCurrentSong()) song = mEngine.CurrentSong();
  if (song) label = song->GetArtist() + " - " + song->GetTitle();
  mHost.SetText(VX_WIDGET_CURRENT_SONG_LABEL, label);
  mHost.SetText(VX_WIDGET_SONG_HINT_LABEL, SongHint(song.get()));
  mHost.ShowSong(VX_WIDGET_TRACK_HEADERS, song);
  mHost.ShowSong(VX_WIDGET_ARRANGEMENT_GRID, song);
  mHost.SetScrollPosition(VX_WIDGET_ARRANGEMENT_SCROLL, VxScrollAxis::Horizontal, 0.0);
  mHost.SetScrollPosition(VX_WIDGET_PIANO_ROLL_SCROLL, VxScrollAxis::Vertical, 0.5);
  if (mPages.refillPhraseMenus) mPages.refillPhraseMenus();
  if (mPages.refreshSongLength) mPages.refreshSongLength();
  if (mPages.showInNoteView) mPages.showInNoteView(nullptr);
}
