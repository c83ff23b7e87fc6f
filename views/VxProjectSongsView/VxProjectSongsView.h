// The song list of the catalogue page: one row per planned song of the album on display (row key
// "song", the song's title, shown as typed). A pick reports the row's position to the pick handler,
// which composes that song (position 0 is the album's first planned song). The list keeps no picked
// position; the main screen clears its selection (Deselect) when another album or song comes up.
//
// A new list holds one row {"text": "Default item"}, which shows nothing (its key is not "song"), until
// the main screen shows an album. The module loads no other module of the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VxRowList.h"

class VxCatalogueSongList : public VxSelectableList {
  Q_OBJECT

 public:
  using SongPickHandler = std::function<void(int aPosition)>;

  Q_INVOKABLE explicit VxCatalogueSongList(QWidget* aParent = nullptr);

  // One row per title, in the album plan's order.
  void SetSongTitles(const std::vector<std::string>& aTitles);
  // The handler of a pick: the picked row's position.
  void SetSongPickHandler(SongPickHandler aHandler);
};
