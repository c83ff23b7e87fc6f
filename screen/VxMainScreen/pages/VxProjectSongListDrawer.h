// The project's song list: one row per song of the project, drawn from the engine alone. Built before
// the transport, which redraws it after every change of the project's songs.
#pragma once

#include "VxPageSeams.h"

class VxScreenCore;
class VxProjectPort;

class VxProjectSongListDrawer : public VxProjectSongRows {
 public:
  VxProjectSongListDrawer(VxScreenCore& aCore, VxProjectPort& aProjectPort);
  void RedrawProjectSongList() override;

 private:
  VxScreenCore& mCore;
  VxProjectPort& mProjectPort;
};
