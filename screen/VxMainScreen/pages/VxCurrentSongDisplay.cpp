// The refresh of every view that shows the current song when another song becomes current.
#include "VxCurrentSongDisplay.h"

#include <string>

#include "VxCurrentSongPort.h"
#include "VxScreenCore.h"
#include "VxTune.h"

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
  // Without a song the transport has nothing to play, pause, stop, export or share.
  for (const std::string_view button : VX_CURRENT_SONG_BUTTONS) mCore.Host().SetEnabled(button, song != nullptr);
  mCore.Host().ShowSong(VX_WIDGET_TRACK_HEADERS, song);
  mCore.Host().ShowSong(VX_WIDGET_ARRANGEMENT_GRID, song);
  mCore.Host().SetScrollPosition(VX_WIDGET_ARRANGEMENT_SCROLL, VxScrollAxis::Horizontal, 0.0);
  mCore.Host().SetScrollPosition(VX_WIDGET_PIANO_ROLL_SCROLL, VxScrollAxis::Vertical, 0.5);
  mNoteView.RefillTrackAndPhraseMenus();
  mTransport.RefreshLengthAndRewind();
  mNoteView.ShowInNoteViewWithSelectors(nullptr);
}
