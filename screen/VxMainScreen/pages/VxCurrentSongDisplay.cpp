// The refresh of every view that shows the current song when another song becomes current.
#include "VxCurrentSongDisplay.h"

#include <cmath>
#include <string>

#include "VxConstantsGenres.h"
#include "VxCurrentSongPort.h"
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

VxCurrentSongDisplay::VxCurrentSongDisplay(VxScreenCore& aCore, VxCurrentSongPort& aSongPort, VxNoteView& aNoteView,
                                           VxSongTransport& aTransport)
    : mCore(aCore), mSongPort(aSongPort), mNoteView(aNoteView), mTransport(aTransport) {}

void VxCurrentSongDisplay::DropCurrentSong() {
  mSongPort.DropCurrentSong();
  RefreshForCurrentSong();
}

void VxCurrentSongDisplay::RefreshForCurrentSong() {
  std::string label(VX_TEXT_NO_SONG);
  std::shared_ptr<const VxTune> song;
  if (mSongPort.HasCurrentSong()) song = mSongPort.GetCurrentSong();
  if (song) label = song->GetArtist() + " - " + song->GetTitle();
  mCore.Host().SetText(VX_WIDGET_CURRENT_SONG_LABEL, label);
  mCore.Host().SetText(VX_WIDGET_SONG_HINT_LABEL, SongHint(song.get()));
  // Without a song the transport has nothing to play, pause or stop.
  for (const std::string_view button : {VX_WIDGET_PLAY_BUTTON, VX_WIDGET_PAUSE_BUTTON, VX_WIDGET_STOP_BUTTON}) {
    mCore.Host().SetEnabled(button, song != nullptr);
  }
  mCore.Host().ShowSong(VX_WIDGET_TRACK_HEADERS, song);
  mCore.Host().ShowSong(VX_WIDGET_ARRANGEMENT_GRID, song);
  mCore.Host().SetScrollPosition(VX_WIDGET_ARRANGEMENT_SCROLL, VxScrollAxis::Horizontal, 0.0);
  mCore.Host().SetScrollPosition(VX_WIDGET_PIANO_ROLL_SCROLL, VxScrollAxis::Vertical, 0.5);
  mNoteView.RefillTrackAndPhraseMenus();
  mTransport.RefreshLengthAndRewind();
  mNoteView.ShowInNoteViewWithSelectors(nullptr);
}
