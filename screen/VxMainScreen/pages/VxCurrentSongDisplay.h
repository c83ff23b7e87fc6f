// Every view of the current song, refreshed when another song (or none) becomes current: the song's
// name, the transport bar's buttons, the structure page's canvases, the phrase menus, the song length
// and the note view. Built once the phrase page and the transport are there.
#pragma once

#include "VxPageSeams.h"

class VxScreenCore;
class VxCurrentSongPort;

class VxCurrentSongDisplay : public VxCurrentSongViews {
 public:
  VxCurrentSongDisplay(VxScreenCore& aCore, VxCurrentSongPort& aSongPort, VxNoteView& aNoteView,
                       VxSongTransport& aTransport);
  VxCurrentSongDisplay(const VxCurrentSongDisplay&) = delete;
  VxCurrentSongDisplay& operator=(const VxCurrentSongDisplay&) = delete;

  // The song name, the buttons that act on the song, the structure page's canvases and scroll
  // positions, the phrase menus, the song length and the note view (empty).
  void RefreshForCurrentSong() override;
  // Leaves no current song (the project page removed it); every view follows.
  void DropCurrentSong();

 private:
  VxScreenCore& mCore;
  VxCurrentSongPort& mSongPort;
  VxNoteView& mNoteView;
  VxSongTransport& mTransport;
};
