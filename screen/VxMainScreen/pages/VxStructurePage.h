// The structure page: the song form in the arrangement grid and the track headers beside it, their
// pointer handling and context menus, the six edit buttons, the track settings popup, inserting song
// parts, mute and solo. Every edit is a command of the song-edit service, which runs what follows it
// (views, playback stop, audio rebuild, song-changed hook, position display).
//
// It previews through the transport and shows passages in the phrase page's note view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxPageTypes.h"
#include "VxJsonText.h"
#include "VxPageSeams.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxSongEditService;
class VxCurrentSongPort;
class VxHelpPort;
class VxLibraryPort;
class VxPlaybackPort;
class VxLane;
class VxInstrumentRef;
class VxPassage;
class VxTune;

// One passage item of a structure context menu: its text ("M<pv>;V<v> (<kind>)") and the passage.
struct VxPassageMenuEntry {
  std::string mLabel;
  std::shared_ptr<VxPassage> mPassage;
};

// The structure views take a second left click in the same view as a double click by the click
// memory's rule (VxClickMemory::IsDoubleClick).
// The names the structure views write into the click memory.
inline constexpr std::string_view VX_CLICK_VIEW_GRID = "StructureView";
inline constexpr std::string_view VX_CLICK_VIEW_TRACKS = "StructureTracks";
// Help topics of the structure page.
inline constexpr std::string_view VX_HELP_STRUCTURE_PHRASE = "structure-fragment-selected!";
inline constexpr std::string_view VX_HELP_STRUCTURE_PART = "structure-part-selected!";
inline constexpr std::string_view VX_HELP_STRUCTURE_TRACK = "structure-track-selected!";
inline constexpr std::string_view VX_HELP_STRUCTURE_FREE = "structure-free-space!";
inline constexpr std::string_view VX_HELP_TRACK_SETTINGS = "track-settings";
inline constexpr std::string_view VX_HELP_RESTORE = "!restore";
// Messages, titles and report texts.
inline constexpr std::string_view VX_TEXT_TRACK_SETTINGS_TITLE = "Track Settings";
inline constexpr std::string_view VX_TEXT_INSERT_PART_TITLE = "Insert Song Part";
inline constexpr std::string_view VX_TEXT_MUTE = "Mute";
inline constexpr std::string_view VX_TEXT_UNMUTE = "Unmute";
// Site codes of the structure page's reports.
inline constexpr std::int64_t VX_SITE_MOVE_CONTEXT = 46387866;     // a move whose hit is not the selection
inline constexpr std::int64_t VX_SITE_PREVIEW_CONTEXT = 25709751;  // a preview with the settings closed
inline constexpr std::int64_t VX_SITE_APPLY_NO_TRACK = 89809078;   // apply without a track
// The track settings' preview run: one quiet note far behind the song, so that the player keeps the
// preview channel sounding what a MIDI keyboard plays meanwhile.
inline constexpr std::int64_t VX_TRACK_PREVIEW_PITCH = 60;
inline constexpr std::int64_t VX_TRACK_PREVIEW_TICK = 300000;
// Popup sizes: the track settings relative to the window, the insert list fixed (dp).
inline constexpr VxPopupSize VX_TRACK_SETTINGS_SIZE{true, 0.6, 0.8};
inline constexpr VxPopupSize VX_INSERT_PART_SIZE{false, 400, 460};

// The engine ports the structure page uses.
struct VxStructurePagePorts {
  VxHelpPort& mHelp;
  VxCurrentSongPort& mSong;
  VxLibraryPort& mLibrary;
  VxPlaybackPort& mPlayback;
};

class VxStructurePage {
 public:
  VxStructurePage(VxScreenCore& aCore, const VxStructurePagePorts& aPorts, VxNoteView& aNoteView,
                  VxSongTransport& aTransport, VxSongEditService& aEdits);
  VxStructurePage(const VxStructurePage&) = delete;
  VxStructurePage& operator=(const VxStructurePage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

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

  // ---- Edits ----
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
  void PreviewTrackInstrument(const std::shared_ptr<VxInstrumentRef>& aInstrument,
                              const std::shared_ptr<VxLane>& aTrack);
  // The popup's confirm: gives the track its new name, values (cut to whole numbers) and instrument, and
  // reloads the song.
  void ApplyTrackSettings(const std::shared_ptr<VxLane>& aTrack, const std::shared_ptr<VxInstrumentRef>& aInstrument,
                          const std::string& aName, double aVolume, double aModulation, double aExpression);
  // The popup's cancel: closes it, leaving the track as it was.
  void CancelTrackSettings();

  // ---- Edit buttons, moves and duplication ----
  // The move-left (Earlier) and move-right (Later) buttons: moves the selected song part one place
  // earlier or later, or the selected placed phrase one measure left or right.
  void MoveSelection(VxMoveDirection aDirection);
  // Moves the selected placed phrase by a number of measures unless it would start before the part or
  // overlap another placement of its track.
  void MoveSelectedPlacement(int aMeasures);
  // Moves the selected song part one place earlier or later in the song form.
  void MoveSelectedSongPart(VxMoveDirection aDirection);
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

  // ---- For the main screen and tests ----
  // The wall clock of the double-click rule in milliseconds (tests give their own).
  void SetClock(std::function<std::int64_t()> aClockMs) { mClockMs = std::move(aClockMs); }
  // The last click on the grid or the track headers.
  const VxClickMemory& LastClick() const { return mLastClick; }

 private:
  // The passage items of a track: label and passage, in the song's passage order.
  std::vector<VxPassageMenuEntry> PassageEntries(std::int64_t aTrack) const;
  // The double-click rule for a left click of a view at the pointer, against the last click.
  bool IsDoubleClick(VxPointerButton aButton, const VxPointerAt& aPointer, std::string_view aView) const;
  // Keeps a click as the last click.
  void RememberClick(const VxPointerAt& aPointer, std::string_view aView);
  void ShowHelp(std::string_view aKey);
  // Shows the passage in the phrase editor and makes its track the editor's track.
  void FollowIntoPhraseEditor(const std::shared_ptr<VxPassage>& aPassage);
  void OpenPhrasePage();
  VxArrangeGridModel* Grid();
  VxTrackHeadersModel* Headers();
  // The grid's last hit when it names a placement of a part that has its model and a song is current;
  // null otherwise.
  const VxGridHit* PlacementHit();

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxLibraryPort& mLibraryPort;
  VxPlaybackPort& mPlaybackPort;
  VxNoteView& mNoteView;
  VxSongTransport& mTransport;
  VxSongEditService& mEdits;
  std::function<std::int64_t()> mClockMs;
  VxClickMemory mLastClick;
};
