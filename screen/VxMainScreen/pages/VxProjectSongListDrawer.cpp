// The project's song list, drawn from the engine's rows of the project's songs.
#include "VxProjectSongListDrawer.h"

#include <string>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxScreenCore.h"
#include "VxSongListRows.h"
#include "VxProjectPort.h"

VxProjectSongListDrawer::VxProjectSongListDrawer(VxScreenCore& aCore, VxProjectPort& aProjectPort)
    : mCore(aCore), mProjectPort(aProjectPort) {}

void VxProjectSongListDrawer::RedrawProjectSongList() {
  std::vector<VxListRow> rows;
  for (VxProjectSongSummary& song : mProjectPort.ProjectSongs()) {
    VxListRow row;
    row.mPictures.emplace_back("cover", std::move(song.mCover));
    row.mTexts = {{"artist", song.mArtist},
                  {"title", song.mTitle},
                  {"genre", std::string(VxGenreName(static_cast<int>(song.mGenre)))},
                  {"length", VxSongLengthText(song.mMinutes, song.mSeconds)},
                  {"bpm", std::to_string(song.mTempo)},
                  {"status", "resources/" + song.mStatusPicture}};
    rows.push_back(std::move(row));
  }
  // The rows are handed over at once, only after every one of them was built.
  mCore.Host().SetListRows(VX_WIDGET_PROJECT_SONG_LIST, rows);
}
