// The structure page: the song form in the arrangement grid and the track headers beside it, their
// pointer handling and context menus, the six edit buttons, the track settings popup, inserting song
// parts, mute and solo. Every edit ends with the after-edit refresh (views, playback stop, audio
// rebuild, song-changed hook, position display).
//
// Each handler is declared here with what it does; the page's issue defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "VxPageTypes.h"
#include "VxJsonText.h"

class VxScreenCore;
class VxLane;
class VxInstrumentRef;

class VxStructurePage {
 public:
  explicit VxStructurePage(VxScreenCore& aCore);
  VxStructurePage(const VxStructurePage&) = delete;
  VxStructurePage& operator=(const VxStructurePage&) = delete;

  // ---- Pointer on the grid and the track headers ----
  // A press on the arrangement grid at the window's pointer: selects what lies there, follows it into the
  // track headers, the phrase editor and the help pane, opens the phrase page on a double click on a
  // placed phrase and the fitting context menu on a right click; always true (handled).
  bool OnGridPointerPress(VxPointerButton aButton);
  // A press on the track headers: selects the track in both views, opens its settings on a double click
  // and the track menu on a right click; always true.
  bool OnTrackHeaderPointerPress(VxPointerButton aButton);

  // ---- Context menus ----
  // Removes every menu item of a context menu or sub-menu (other children stay).
  void EmptyMenu(std::string_view aMenu);
  // A passage item of the free-cell menu: places the passage at the end of the hit track in the hit song
  // part.
  void AddPassageAtFreeCell(const VxPassageMenuEntry& aEntry, const VxGridHit& aHit);
  // An item of the append sub-menu: places the passage right after the clicked placement, pushing later
  // placements of its track back.
  void AppendPassageAfterPlacement(const VxPassageMenuEntry& aEntry);
  // An item of the replace sub-menu: puts the passage in place of the clicked placement's passage.
  void ReplacePlacedPassage(const VxPassageMenuEntry& aEntry);

  // ---- Edits and the after-edit refresh ----
  // Removes the selected placed phrase (and the song parts left empty by it, with a status message).
  void RemoveSelectedPlacement();
  // Places a copy of the selected placed phrase right after it, pushing later placements of its track
  // back.
  void DuplicateSelectedPlacement();
  // Removes the selected song part from the song form.
  void RemoveSelectedSongPart();
  // Deletes the track selected in the grid and renumbers the others.
  void DeleteSelectedTrack();
  // Enables the six edit buttons that fit the current selection of the grid and the track headers.
  void UpdateEditButtons();

  // ---- Track settings popup ----
  // Opens the "Track Settings" popup for a track (instrument chooser, name, volume, modulation,
  // expression).
  void OpenTrackSettings(const std::shared_ptr<VxLane>& aTrack);
  // After each pick in the chooser: loads the picked instrument on the preview channel and plays it.
  void PreviewTrackInstrument(const std::shared_ptr<VxInstrumentRef>& aInstrument, const std::shared_ptr<VxLane>& aTrack);
  // The popup's confirm: gives the track its new name, values (cut to whole numbers) and instrument, and
  // reloads the song.
  void ApplyTrackSettings(const std::shared_ptr<VxLane>& aTrack, const std::shared_ptr<VxInstrumentRef>& aInstrument, const std::string& aName, double aVolume, double aModulation, double aExpression);
  // The popup's cancel: closes it, leaving the track as it was.
  void CancelTrackSettings();

  // ---- Edit buttons, moves and duplication ----
  // The move-left button: moves the selected song part one place earlier, or the selected placed phrase
  // one measure left.
  void MoveSelectionLeft();
  // The move-right button: moves the selected song part one place later, or the selected placed phrase one
  // measure right.
  void MoveSelectionRight();
  // Moves the selected placed phrase by a number of measures unless it would start before the part or
  // overlap another placement of its track.
  void MoveSelectedPlacement(int aMeasures);
  // Moves the selected song part one place earlier in the song form.
  void MoveSelectedSongPartEarlier();
  // Moves the selected song part one place later in the song form.
  void MoveSelectedSongPartLater();
  // The remove button: removes the selected song part, placed phrase or track.
  void RemoveSelection();
  // Inserts a copy of the selected song part right after it (playing the same part model).
  void DuplicateSelectedSongPart();
  // The edit button: opens the selected placed phrase on the phrase page, then the settings of the track
  // selected in the track headers.
  void EditSelection();
  // The duplicate button: duplicates the selected song part or placed phrase.
  void DuplicateSelection();

  // ---- Insert song part, mute and solo ----
  // The insert button: opens the "Insert Song Part" popup when a song part is selected.
  void InsertSongPart();
  // Builds and opens the "Insert Song Part" popup with the song's part models sorted by name.
  void OpenInsertSongPartPopup();
  // The popup's confirm: closes it and inserts the chosen part model before the selected song part.
  void InsertChosenSongPart(const VxJson& aRow);
  // Mutes or unmutes the selected track (the last sounding track cannot be muted).
  void ToggleSelectedTrackMute();
  // Unmutes every track of the current song.
  void UnmuteAllTracks();
  // Mutes every track but the selected one.
  void SoloSelectedTrack();

 private:
  VxScreenCore& mCore;
};
