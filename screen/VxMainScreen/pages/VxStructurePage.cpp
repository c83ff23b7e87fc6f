// VxStructurePage: the structure page's pointer handling, context menus, edits, track settings,
// song-part insertion, mute and solo.
#include <tuple>
#include "VxStructurePage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <QWidget>

#include "VxArrangeGridModel.h"
#include "VxInstrumentChooser.h"
#include "VxInstrumentRef.h"
#include "VxLog.h"
#include "VxPassage.h"
#include "VxPitchRun.h"
#include "VxPlainList.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxTrackHeadersModel.h"
#include "VxTune.h"
#include "VxCurrentSongPort.h"
#include "VxHelpPort.h"
#include "VxLibraryPort.h"
#include "VxPlaybackPort.h"

namespace {

// Passed with this page's error reports and log lines, so they all carry the same channel name.
constexpr std::string_view kChannel = "STRUCTURE";

// Milliseconds since the system clock's epoch, rounded to the nearest whole one: 1500.6 ms gives
// 1501, where an integer duration cast would give 1500. The value follows the system clock, so it
// can jump when that clock is set.
std::int64_t WallClockMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::llround(std::chrono::duration<double, std::milli>(now).count());
}

}  // namespace

// Stores references only, so the core, the ports, the note view, the transport and the edit
// service must outlive the page. The click clock starts as the wall clock and stays so until
// SetClock replaces it.
VxStructurePage::VxStructurePage(VxScreenCore& aCore, const VxStructurePagePorts& aPorts, VxNoteView& aNoteView,
                                 VxSongTransport& aTransport, VxSongEditService& aEdits)
    : mCore(aCore),
      mHelpPort(aPorts.mHelp),
      mSongPort(aPorts.mSong),
      mLibraryPort(aPorts.mLibrary),
      mPlaybackPort(aPorts.mPlayback),
      mNoteView(aNoteView),
      mTransport(aTransport),
      mEdits(aEdits),
      mClockMs(WallClockMs) {}

// ---------------------------------------------------------------------------------------------------
// Helpers

VxArrangeGridModel* VxStructurePage::Grid() { return mCore.Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID); }

// Like Grid(), asks the host anew on each call and keeps no pointer in the page. The result can be
// null, and callers test it before use.
VxTrackHeadersModel* VxStructurePage::Headers() { return mCore.Host().TrackHeadersModel(VX_WIDGET_TRACK_HEADERS); }

void VxStructurePage::ShowHelp(std::string_view aKey) { mHelpPort.ShowHelpTopic(aKey); }

// Compares the press with the remembered click by time, window position and view name, and changes
// nothing. Callers must ask before RememberClick, or the press would be compared with itself.
bool VxStructurePage::IsDoubleClick(VxPointerButton aButton, const VxPointerAt& aPointer,
                                    std::string_view aView) const {
  return aButton == VxPointerButton::Left &&
         mLastClick.IsDoubleClick(mClockMs(), {aPointer.mWindowX, aPointer.mWindowY}, aView);
}

// Stores window coordinates, the same kind IsDoubleClick compares. The canvas coordinates of the
// pointer serve the hit tests only.
void VxStructurePage::RememberClick(const VxPointerAt& aPointer, std::string_view aView) {
  mLastClick.Remember(mClockMs(), {aPointer.mWindowX, aPointer.mWindowY}, aView);
}

// Without a current song the list is empty, so the sub-menu filled from it has no items.
std::vector<VxPassageMenuEntry> VxStructurePage::PassageEntries(std::int64_t aTrack) const {
  std::vector<VxPassageMenuEntry> entries;
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!song) return entries;
  for (VxPassageChoice& choice : song->ListPassageChoices(aTrack)) {
    entries.push_back({std::move(choice.label), std::move(choice.fragment)});
  }
  return entries;
}

// A null passage is a valid argument: it empties the note view's choice and picks -1, meaning no
// track, in the track menu.
void VxStructurePage::FollowIntoPhraseEditor(const std::shared_ptr<VxPassage>& aPassage) {
  mNoteView.ShowInNoteViewWithSelectors(aPassage);
  mNoteView.PickTrackInMenu(aPassage ? static_cast<int>(aPassage->GetTrackNumber()) : -1);
}

void VxStructurePage::OpenPhrasePage() { mCore.Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE); }

// ---------------------------------------------------------------------------------------------------
// Pointer on the grid and the track headers

bool VxStructurePage::OnGridPointerPress(VxPointerButton aButton) {
  // Other buttons count as handled but do nothing: they neither change the selection nor become
  // the last click.
  if (aButton != VxPointerButton::Left && aButton != VxPointerButton::Right) return true;
  VxArrangeGridModel* grid = Grid();
  if (!grid) return true;
  const VxPointerAt pointer = mCore.Host().PointerAt(VX_WIDGET_ARRANGEMENT_GRID);
  // This local hit drives the whole press and is copied into the free-cell menu items. The edits
  // on a placed phrase read the grid's LastHit() instead, at the time they run.
  const VxGridHit hit = grid->HitTest(pointer.mCanvasX, pointer.mCanvasY);
  VxTrackHeadersModel* headers = Headers();

  if (hit.placement) {
    // UpdateEditButtons looks at the track headers before the grid. A track left selected there
    // would give the buttons a track's states although a phrase was clicked.
    if (headers) headers->ClearSelection();
    // Runs on a single click too, so the phrase editor already shows this passage when a double
    // click opens its page.
    FollowIntoPhraseEditor(hit.placement->GetPassage());
    if (IsDoubleClick(aButton, pointer, VX_CLICK_VIEW_GRID)) {
      OpenPhrasePage();
    } else {
      ShowHelp(VX_HELP_STRUCTURE_PHRASE);
    }
  } else if (hit.slot) {
    if (headers) headers->ClearSelection();
    ShowHelp(VX_HELP_STRUCTURE_PART);
  } else {
    if (headers) headers->ClearSelection();
    FollowIntoPhraseEditor(nullptr);
    ShowHelp(VX_HELP_STRUCTURE_FREE);
  }
  // Must stay behind the double-click test above, which needs the previous click.
  RememberClick(pointer, VX_CLICK_VIEW_GRID);

  // The menu depends on the kind of hit, apart from the branches above, which have already updated
  // the headers, the editor and the help. A hit without a kind opens no menu.
  if (hit.kind && aButton == VxPointerButton::Right) {
    VxWidgetHost& host = mCore.Host();
    if (*hit.kind == VX_HIT_GRID_EMPTY_CELL) {
      // The menu widget persists between clicks, so its old items go first; otherwise each right
      // click would add another set.
      host.ClearMenuItems(VX_WIDGET_ADD_PHRASE_MENU);
      // A hit without a track asks for the passages of track -1.
      for (const VxPassageMenuEntry& entry : PassageEntries(hit.track.value_or(-1))) {
        // The item is picked after this method has returned, so the entry and the hit are captured
        // by value. The entry's shared pointer also keeps the passage alive until then.
        host.AddMenuItem(VX_WIDGET_ADD_PHRASE_MENU, entry.mLabel, [this, entry, hit] {
          mCore.RunReportingFailures("Add phrase", [&] { AddPassageAtFreeCell(entry, hit); });
        });
      }
      host.ShowMenuAtPointer(VX_WIDGET_FREE_CELL_MENU);
    } else if (*hit.kind == VX_HIT_GRID_PASSAGE) {
      host.ClearMenuItems(VX_WIDGET_APPEND_PHRASE_MENU);
      for (const VxPassageMenuEntry& entry : PassageEntries(hit.track.value_or(-1))) {
        // Unlike the free-cell items, these capture no hit: the handler finds the clicked
        // placement through PlacementHit() when the item is picked. The replace items below work
        // the same way.
        host.AddMenuItem(VX_WIDGET_APPEND_PHRASE_MENU, entry.mLabel, [this, entry] {
          mCore.RunReportingFailures("Append phrase", [&] { AppendPassageAfterPlacement(entry); });
        });
      }
      host.ClearMenuItems(VX_WIDGET_REPLACE_PHRASE_MENU);
      for (const VxPassageMenuEntry& entry : PassageEntries(hit.track.value_or(-1))) {
        host.AddMenuItem(VX_WIDGET_REPLACE_PHRASE_MENU, entry.mLabel, [this, entry] {
          mCore.RunReportingFailures("Replace phrase", [&] { ReplacePlacedPassage(entry); });
        });
      }
      host.ShowMenuAtPointer(VX_WIDGET_PLACED_PHRASE_MENU);
    } else if (*hit.kind == VX_HIT_GRID_SONG_PART) {
      host.ShowMenuAtPointer(VX_WIDGET_SONG_PART_MENU);
    }
  }
  // Comes last because the branches above may have changed the selection that the button states
  // are read from.
  UpdateEditButtons();
  return true;
}

// No button is filtered out here: any press selects the track and is remembered as the last click,
// while the menu opens for the right button only.
bool VxStructurePage::OnTrackHeaderPointerPress(VxPointerButton aButton) {
  VxTrackHeadersModel* headers = Headers();
  if (!headers) return true;
  const VxPointerAt pointer = mCore.Host().PointerAt(VX_WIDGET_TRACK_HEADERS);
  const VxTrackHeaderHit hit = headers->HitTest(pointer.mCanvasX, pointer.mCanvasY);
  VxArrangeGridModel* grid = Grid();

  if (hit.track) {
    // The grid must learn the track as well: the menu code below and DeleteSelectedTrack both read
    // the grid's selected track, not the headers'.
    if (grid) grid->SelectTrack(hit.track);
    if (IsDoubleClick(aButton, pointer, VX_CLICK_VIEW_TRACKS)) {
      OpenTrackSettings(hit.track);
    } else {
      ShowHelp(VX_HELP_STRUCTURE_TRACK);
    }
  } else {
    // A press beside the headers empties the phrase editor, as a press on free grid space does.
    FollowIntoPhraseEditor(nullptr);
    ShowHelp(VX_HELP_STRUCTURE_FREE);
  }
  RememberClick(pointer, VX_CLICK_VIEW_TRACKS);

  if (hit.kind && aButton == VxPointerButton::Right && *hit.kind == VX_HIT_TRACK_HEADER) {
    const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
    // Without a grid, a selected track or a song, the mute item keeps its earlier text and state.
    const std::shared_ptr<VxLane> track = grid ? grid->SelectedTrack() : nullptr;
    // With no song the count is 0, which also disables the unmute-all item below.
    const std::int64_t muted = song ? song->CountMutedTracks() : 0;
    if (song && track) {
      // The last track that still sounds cannot be muted.
      const bool lastSounding = muted == song->GetTrackCount() - 1 && !track->IsMuted();
      // With four tracks and three muted, 3 == 4 - 1 holds: the one sounding track gets a disabled
      // "Mute", while a muted one gets an enabled "Unmute". In a song with a single unmuted track,
      // 0 == 1 - 1 disables the item too.
      mCore.Host().SetMenuItem(VX_WIDGET_MUTE_TRACK_ITEM, std::string(track->IsMuted() ? VX_TEXT_UNMUTE : VX_TEXT_MUTE),
                               !lastSounding);
    }
    mCore.Host().SetMenuItem(VX_WIDGET_UNMUTE_ALL_ITEM, "Unmute All Tracks", muted > 0);
    mCore.Host().ShowMenuAtPointer(VX_WIDGET_TRACK_HEADER_MENU);
  }
  UpdateEditButtons();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Context menus

void VxStructurePage::EmptyMenu(std::string_view aMenu) { mCore.Host().ClearMenuItems(aMenu); }

// The hit comes from the right click that built the menu, so a later change of the grid's last hit
// does not matter. A hit without a part, or a part without its model, places nothing. The hit's
// track is not passed on; it only decided which passages the menu offered.
void VxStructurePage::AddPassageAtFreeCell(const VxPassageMenuEntry& aEntry, const VxGridHit& aHit) {
  mCore.Host().HideMenu(VX_WIDGET_FREE_CELL_MENU);
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!song || !aHit.part || !aHit.part->GetPartModel() || !aEntry.mPassage) return;
  mEdits.PlacePassage(aHit.part->GetPartModel(), aEntry.mPassage);
}

// The menu is hidden before the checks, so it closes even when there is nothing to edit.
void VxStructurePage::AppendPassageAfterPlacement(const VxPassageMenuEntry& aEntry) {
  mCore.Host().HideMenu(VX_WIDGET_PLACED_PHRASE_MENU);
  const VxGridHit* hit = PlacementHit();
  if (!hit || !aEntry.mPassage) return;
  mEdits.PlacePassageAfter(hit->part->GetPartModel(), hit->placement, aEntry.mPassage);
}

// Takes its target from the grid's last hit, like the append handler, and does nothing unless that
// hit names a placement in a part with a model.
void VxStructurePage::ReplacePlacedPassage(const VxPassageMenuEntry& aEntry) {
  mCore.Host().HideMenu(VX_WIDGET_PLACED_PHRASE_MENU);
  const VxGridHit* hit = PlacementHit();
  if (!hit || !aEntry.mPassage) return;
  mEdits.ReplacePlacedPassage(hit->part->GetPartModel(), hit->placement, aEntry.mPassage);
}

// ---------------------------------------------------------------------------------------------------
// Edits

const VxGridHit* VxStructurePage::PlacementHit() {
  VxArrangeGridModel* grid = Grid();
  if (!grid || !mSongPort.GetCurrentSong()) return nullptr;
  // The last hit is used rather than the selection because an edit needs the part's model along
  // with the placement, and the hit holds both.
  const VxGridHit& hit = grid->LastHit();
  if (!hit.placement || !hit.part || !hit.part->GetPartModel()) return nullptr;
  // Points into the grid's own hit, so it is good only until the grid changes it. A caller that
  // needs the hit across an edit must copy it first.
  return &hit;
}

void VxStructurePage::RemoveSelectedPlacement() {
  const VxGridHit* found = PlacementHit();
  if (!found) return;
  const VxGridHit hit = *found;  // the edit clears the grid's selection and its last hit
  mEdits.RemovePlacement(hit.part->GetPartModel(), hit.placement);
  UpdateEditButtons();
}

void VxStructurePage::DuplicateSelectedPlacement() {
  const VxGridHit* found = PlacementHit();
  if (!found) return;
  const VxGridHit hit = *found;  // the edit clears the grid's selection and its last hit
  mEdits.DuplicatePlacement(hit.part->GetPartModel(), hit.placement);
  // The edit cleared the selection: the buttons that act on it follow.
  UpdateEditButtons();
}

// The service answers 0 for success. Any other code is reported, and the buttons stay as they are
// because the early return skips their update.
void VxStructurePage::RemoveSelectedSongPart() {
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!grid || !song || !grid->SelectedSlot()) return;
  const int code = mEdits.RemoveSongPart(grid->SelectedSlot());
  if (code != 0) {
    ReportError("Could not remove part", code, kChannel);
    return;
  }
  UpdateEditButtons();
}

void VxStructurePage::DeleteSelectedTrack() {
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!grid || !song || !grid->SelectedTrack()) return;
  // A copy of the shared pointer, so the track stays alive here even if the edit makes the grid
  // and the song drop it.
  const std::shared_ptr<VxLane> track = grid->SelectedTrack();
  const auto& tracks = song->GetTracks();
  // The grid may still hold a track that the current song no longer has. The search compares
  // pointers, so another track with equal contents does not count as a match.
  if (std::find(tracks.begin(), tracks.end(), track) == tracks.end()) {
    print_("Delete of a track that left the song", kChannel);
    return;
  }
  mEdits.DeleteTrack(track);
  UpdateEditButtons();
}

// Reads the selections afresh and sets all six buttons, so it can be called after any change. It
// must run after the selection has changed, not before. With nothing selected, all six are
// disabled.
void VxStructurePage::UpdateEditButtons() {
  VxArrangeGridModel* grid = Grid();
  VxTrackHeadersModel* headers = Headers();
  // Move left, move right, insert, remove, edit, duplicate.
  std::array<bool, 6> enabled{false, false, false, false, false, false};
  // The order decides when both views hold a selection: a track in the headers wins over a song
  // part, and a song part over a placed phrase.
  if (headers && headers->SelectedTrack()) {
    // A track can be removed, or edited through its settings, but not moved, duplicated or used as
    // an insert position.
    enabled = {false, false, false, true, true, false};
  } else if (grid && grid->SelectedSlot()) {
    // Edit is off because EditSelection has no action for a song part.
    enabled = {true, true, true, true, false, true};
  } else if (grid && grid->SelectedPlacement()) {
    // Insert is off because InsertSongPart needs a selected song part.
    enabled = {true, true, false, true, true, true};
  }
  VxWidgetHost& host = mCore.Host();
  host.SetEnabled(VX_WIDGET_MOVE_LEFT_BUTTON, enabled[0]);
  host.SetEnabled(VX_WIDGET_MOVE_RIGHT_BUTTON, enabled[1]);
  host.SetEnabled(VX_WIDGET_INSERT_PART_BUTTON, enabled[2]);
  host.SetEnabled(VX_WIDGET_REMOVE_BUTTON, enabled[3]);
  host.SetEnabled(VX_WIDGET_EDIT_BUTTON, enabled[4]);
  host.SetEnabled(VX_WIDGET_DUPLICATE_BUTTON, enabled[5]);
}

// ---------------------------------------------------------------------------------------------------
// Track settings popup

void VxStructurePage::OpenTrackSettings(const std::shared_ptr<VxLane>& aTrack) {
  if (!aTrack) return;
  // The chooser gets both lists, so the popup does not open if either is missing; the log line is
  // the only sign.
  if (!mLibraryPort.GetInstrumentPacks() || !mLibraryPort.SoundfontLibrary()) {
    print_("Track settings need the instrument packs and the SoundFont list", kChannel);
    return;
  }
  // The popup works on a copy of the track's instrument reference, so the track keeps its own
  // until the settings are applied. A track without a reference starts from a default one.
  auto instrument = std::make_shared<VxInstrumentRef>();
  if (aTrack->GetInstrumentRef()) instrument->Copy(*aTrack->GetInstrumentRef());
  VxInstrumentChooserSetup setup;
  setup.mTrackName = aTrack->GetName();
  setup.mVolume = static_cast<double>(aTrack->GetVolume());
  setup.mModulation = static_cast<double>(aTrack->GetModulation());
  setup.mExpression = static_cast<double>(aTrack->GetExpression());
  setup.mInstrument = instrument;
  setup.mTrack = aTrack;
  setup.mLibrary = mLibraryPort.GetInstrumentPacks();
  setup.mSoundfonts = mLibraryPort.SoundfontLibrary();
  // The three callbacks capture the page itself, so it must still exist while the popup can call
  // them. The argument order differs: the preview takes the instrument first, the apply callback
  // takes the track first.
  setup.mPreview = [this](const std::shared_ptr<VxInstrumentRef>& aPicked, const std::shared_ptr<VxLane>& aOf) {
    mCore.RunReportingFailures("Track preview", [&] { PreviewTrackInstrument(aPicked, aOf); });
  };
  setup.mApply = [this](const std::shared_ptr<VxLane>& aOf, const std::shared_ptr<VxInstrumentRef>& aPicked,
                        const std::string& aName, double aVolume, double aModulation, double aExpression) {
    mCore.RunReportingFailures("Track settings",
                               [&] { ApplyTrackSettings(aOf, aPicked, aName, aVolume, aModulation, aExpression); });
  };
  setup.mCancel = [this] { mCore.RunReportingFailures("Track settings", [this] { CancelTrackSettings(); }); };

  VxPopupRequest request;
  request.mTitle = std::string(VX_TEXT_TRACK_SETTINGS_TITLE);
  // The setup is captured by value because the builder may run after this method's locals are
  // gone. Its shared pointers keep the track and the instrument copy alive.
  request.mContent = VxWidgetContent{
      "trackSettings", [setup](QWidget* aParent) -> QWidget* { return new VxInstrumentChooser(setup, aParent); }};
  request.mSize = VX_TRACK_SETTINGS_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  mCore.OpenPopup(std::move(request));
  mHelpPort.ShowPassingHelpTopic(VX_HELP_TRACK_SETTINGS);
  // PreviewTrackInstrument refuses to play unless this context is current. ApplyTrackSettings and
  // CancelTrackSettings each pop it once, which keeps pushes and pops in balance.
  mCore.PushContext(VX_UI_CONTEXT_TRACK_SETTINGS);
}

void VxStructurePage::PreviewTrackInstrument(const std::shared_ptr<VxInstrumentRef>& aInstrument,
                                             const std::shared_ptr<VxLane>& aTrack) {
  // Keeps a late call from starting a note after the popup has closed, when no confirm or cancel
  // would follow to stop it.
  if (mCore.CurrentContext() != VX_UI_CONTEXT_TRACK_SETTINGS) {
    ReportError("Instrument preview while the track settings are closed", VX_SITE_PREVIEW_CONTEXT, kChannel);
    return;
  }
  if (!aInstrument || !aTrack) return;
  const std::int64_t kind = aInstrument->GetSourceKind();
  // Only pack and SoundFont instruments can be previewed; other kinds are passed over without a
  // report.
  if (kind != VX_INSTRUMENT_SOURCE_PACK && kind != VX_INSTRUMENT_SOURCE_SOUNDFONT) return;
  // Any result but 0 means the load failed, so no run is started for it.
  if (mPlaybackPort.LoadPreviewInstrument(*aInstrument) != 0) return;
  VxPitchRun run(aTrack->GetTrackNumber());
  run.AddNote(VX_TRACK_PREVIEW_PITCH, VX_TRACK_PREVIEW_TICK, 1, 1);
  mTransport.StartPreview(run);
  mTransport.SetPreviewState(VX_PREVIEW_SINGLE_NOTE);
}

void VxStructurePage::ApplyTrackSettings(const std::shared_ptr<VxLane>& aTrack,
                                         const std::shared_ptr<VxInstrumentRef>& aInstrument, const std::string& aName,
                                         double aVolume, double aModulation, double aExpression) {
  // Returns before the popup, the preview or the context is touched.
  if (!aTrack) {
    ReportError("Track settings applied without a track", VX_SITE_APPLY_NO_TRACK, kChannel);
    return;
  }
  mCore.CloseTopPopup();
  // The values go on as doubles; they are not cut to whole numbers here.
  mEdits.ApplyTrackSettings(aTrack, VxTrackSettings{aName, aVolume, aModulation, aExpression, aInstrument});
  // Must follow the edit, so that the menus pick up the new track name, and precede the code
  // below, which reads the refilled menus to set the button texts.
  mNoteView.RefillTrackAndPhraseMenus();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const int editorTrack = mNoteView.TrackMenu().mPicked;
  // The pick can be -1 for no track. In a song of three tracks, picks 0 to 2 update the button,
  // while -1 or 3 leaves its text alone.
  if (song && editorTrack >= 0 && editorTrack < song->GetTrackCount()) {
    mCore.Host().SetText(VX_WIDGET_TRACK_MENU_BUTTON, song->GetTrackName(editorTrack));
  }
  // The phrase names carry the track's name: the phrase button shows its pick's new name.
  const VxDropDownMenu& phrases = mNoteView.PhraseMenu();
  // The sign is tested before the cast: -1 as an unsigned size would become a huge number.
  if (phrases.mPicked >= 0 && static_cast<std::size_t>(phrases.mPicked) < phrases.mItems.size()) {
    mCore.Host().SetText(VX_WIDGET_PHRASE_MENU_BUTTON, phrases.mItems[phrases.mPicked]);
  }
  // The preview note keeps running until it is stopped, so both ways out of the popup stop it.
  mTransport.StopPreview();
  mCore.PopContext();
  ShowHelp(VX_HELP_RESTORE);
}

// Ends the popup in the same steps as applying, without the edit. Nothing has to be restored,
// because the popup was given a copy of the instrument reference.
void VxStructurePage::CancelTrackSettings() {
  mCore.CloseTopPopup();
  mTransport.StopPreview();
  mCore.PopContext();
  ShowHelp(VX_HELP_RESTORE);
}

// ---------------------------------------------------------------------------------------------------
// Edit buttons, moves and duplication

void VxStructurePage::MoveSelection(VxMoveDirection aDirection) {
  VxArrangeGridModel* grid = Grid();
  if (!grid) return;
  // A selected song part takes precedence over a selected placed phrase. RemoveSelection and
  // DuplicateSelection use the same order.
  if (grid->SelectedSlot()) {
    MoveSelectedSongPart(aDirection);
  } else if (grid->SelectedPlacement()) {
    // Earlier becomes -1 measure and Later becomes +1.
    MoveSelectedPlacement(aDirection == VxMoveDirection::Earlier ? -1 : 1);
  }
}

void VxStructurePage::MoveSelectedPlacement(int aMeasures) {
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!grid || !song) return;
  const VxGridHit& hit = grid->LastHit();
  // The edit takes its part and placement from the last hit, so that hit must be the selected
  // placement; otherwise another phrase would move than the one shown as selected. If both are
  // null, this test passes and the next one returns.
  if (grid->SelectedPlacement() != hit.placement) {
    ReportError("The grid's selection is not its last hit", VX_SITE_MOVE_CONTEXT, kChannel);
    return;
  }
  if (!hit.placement || !hit.part || !hit.part->GetPartModel()) return;
  mEdits.MovePlacement(hit.part->GetPartModel(), hit.placement, aMeasures);
}

void VxStructurePage::MoveSelectedSongPart(VxMoveDirection aDirection) {
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!grid || !song || !grid->SelectedSlot()) return;
  const int code = mEdits.MoveSongPart(grid->SelectedSlot(), aDirection);
  // A code other than 0 means the service did not make the move; it is only reported.
  if (code != 0) ReportError("Could not find part", code, kChannel);
}

// Dispatches on the grid's selections alone, and at most one removal runs. Each called method
// checks its own preconditions again, since it is also registered as an action of its own.
void VxStructurePage::RemoveSelection() {
  VxArrangeGridModel* grid = Grid();
  if (!grid) return;
  if (grid->SelectedSlot()) {
    RemoveSelectedSongPart();
  } else if (grid->SelectedPlacement()) {
    RemoveSelectedPlacement();
  } else if (grid->SelectedTrack()) {
    DeleteSelectedTrack();
  }
}

// Needs a current song and a selected song part. A nonzero code from the service is reported, and
// the method returns nothing to its caller.
void VxStructurePage::DuplicateSelectedSongPart() {
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!grid || !song || !grid->SelectedSlot()) return;
  const int code = mEdits.DuplicateSongPart(grid->SelectedSlot());
  if (code != 0) ReportError("Could not find part", code, kChannel);
}

// The two steps are independent, not alternatives: with a phrase selected in the grid and a track
// in the headers, the phrase page opens and then the track settings open too.
void VxStructurePage::EditSelection() {
  VxArrangeGridModel* grid = Grid();
  if (grid && grid->SelectedPlacement()) {
    FollowIntoPhraseEditor(grid->SelectedPlacement()->GetPassage());
    OpenPhrasePage();
  }
  VxTrackHeadersModel* headers = Headers();
  if (headers && headers->SelectedTrack()) OpenTrackSettings(headers->SelectedTrack());
}

// There is no branch for a track, which matches the disabled duplicate button when a track is
// selected.
void VxStructurePage::DuplicateSelection() {
  VxArrangeGridModel* grid = Grid();
  if (!grid) return;
  if (grid->SelectedSlot()) {
    DuplicateSelectedSongPart();
  } else if (grid->SelectedPlacement()) {
    DuplicateSelectedPlacement();
  }
}

// ---------------------------------------------------------------------------------------------------
// Insert song part, mute and solo

void VxStructurePage::InsertSongPart() {
  VxArrangeGridModel* grid = Grid();
  // Without a selected song part there is no position to insert at, so no popup opens.
  if (grid && grid->SelectedSlot()) OpenInsertSongPartPopup();
}

void VxStructurePage::OpenInsertSongPartPopup() {
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!grid || !song || !grid->SelectedSlot()) return;
  std::vector<std::string> names;
  // Only the names go into the popup, so the confirm step has to look the model up again by name.
  for (const auto& model : song->GetPartModels()) names.push_back(model->GetName());
  // By character codes, equal names in the song's order.
  std::stable_sort(names.begin(), names.end());
  VxPopupRequest request;
  request.mTitle = std::string(VX_TEXT_INSERT_PART_TITLE);
  // The names are captured by value because the pane may be built after this method has returned.
  // Cancelling closes the popup and does nothing else.
  request.mContent =
      VxWidgetContent{"insertSongPart", [this, names](QWidget* aParent) -> QWidget* {
                        return new VxSectionPickPane(
                            names,
                            [this](const std::optional<std::string>& aName) {
                              mCore.RunReportingFailures("Insert part", [&] {
                                // Without a pick the row is empty: the popup closes.
                                InsertChosenSongPart(aName ? VxJson{{VX_SECTION_NAME_KEY, *aName}} : VxJson::object());
                              });
                            },
                            [this] { mCore.CloseTopPopup(); }, aParent);
                      }};
  request.mSize = VX_INSERT_PART_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  // No context is pushed for this popup, unlike the track settings, so closing it pops none.
  mCore.OpenPopup(std::move(request));
}

// Closes the popup before any check, so it goes away even when nothing is inserted. The empty
// object sent for a missing pick ends at the next line.
void VxStructurePage::InsertChosenSongPart(const VxJson& aRow) {
  mCore.CloseTopPopup();
  if (!aRow.is_object() || aRow.empty()) return;
  VxArrangeGridModel* grid = Grid();
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  // Song and selection are read again, since they may have changed while the popup was open.
  if (!grid || !song || !grid->SelectedSlot()) return;
  const auto name = aRow.find(VX_SECTION_NAME_KEY);
  // A row without the name key, or with a value that is not a string, is ignored;
  // get<std::string>() below would throw on another type.
  if (name == aRow.end() || !name->is_string()) return;
  mEdits.InsertSongPart(grid->SelectedSlot(), song->FindPartModel(name->get<std::string>()));
}

// Acts on the track selected in the headers, whereas DeleteSelectedTrack reads the grid's selected
// track.
void VxStructurePage::ToggleSelectedTrackMute() {
  VxTrackHeadersModel* headers = Headers();
  if (!headers || !headers->SelectedTrack()) return;
  const std::shared_ptr<VxLane>& track = headers->SelectedTrack();
  mEdits.SetTrackMuted(track, !track->IsMuted());
}

void VxStructurePage::UnmuteAllTracks() { mEdits.UnmuteAllTracks(); }

// Hands over the track's number, not the track object as the mute toggle does.
void VxStructurePage::SoloSelectedTrack() {
  VxTrackHeadersModel* headers = Headers();
  if (!headers || !headers->SelectedTrack()) return;
  mEdits.SoloTrack(headers->SelectedTrack()->GetTrackNumber());
}

// The registered handlers call back into this page, so it must outlive their use by the registry.
// The "selection" actions choose by what is selected, while the "selected" ones go straight to one
// kind of object.
void VxStructurePage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxStructurePage>(
      aActions, *this,
      {
          {VX_ACTION_INSERT_SONG_PART, &VxStructurePage::InsertSongPart},
          {VX_ACTION_DUPLICATE_SELECTION, &VxStructurePage::DuplicateSelection},
          {VX_ACTION_EDIT_SELECTION, &VxStructurePage::EditSelection},
          {VX_ACTION_REMOVE_SELECTION, &VxStructurePage::RemoveSelection},
          {VX_ACTION_DUPLICATE_SELECTED_PLACEMENT, &VxStructurePage::DuplicateSelectedPlacement},
          {VX_ACTION_REMOVE_SELECTED_PLACEMENT, &VxStructurePage::RemoveSelectedPlacement},
          {VX_ACTION_DUPLICATE_SELECTED_SONG_PART, &VxStructurePage::DuplicateSelectedSongPart},
          {VX_ACTION_REMOVE_SELECTED_SONG_PART, &VxStructurePage::RemoveSelectedSongPart},
          {VX_ACTION_TOGGLE_SELECTED_TRACK_MUTE, &VxStructurePage::ToggleSelectedTrackMute},
          {VX_ACTION_SOLO_SELECTED_TRACK, &VxStructurePage::SoloSelectedTrack},
          {VX_ACTION_UNMUTE_ALL_TRACKS, &VxStructurePage::UnmuteAllTracks},
          {VX_ACTION_DELETE_SELECTED_TRACK, &VxStructurePage::DeleteSelectedTrack},
      });
  // The moves: one handler each, with the direction.
  const std::tuple<std::string_view, void (VxStructurePage::*)(VxMoveDirection), VxMoveDirection> moves[] = {
      {VX_ACTION_MOVE_SELECTION_LEFT, &VxStructurePage::MoveSelection, VxMoveDirection::Earlier},
      {VX_ACTION_MOVE_SELECTION_RIGHT, &VxStructurePage::MoveSelection, VxMoveDirection::Later},
      {VX_ACTION_MOVE_SELECTED_SONG_PART_EARLIER, &VxStructurePage::MoveSelectedSongPart, VxMoveDirection::Earlier},
      {VX_ACTION_MOVE_SELECTED_SONG_PART_LATER, &VxStructurePage::MoveSelectedSongPart, VxMoveDirection::Later},
  };
  for (const auto& [action, handler, direction] : moves) {
    // The handler and direction are copied into the lambda: the table is a local array and is gone
    // when the action runs. Naming them anew in the capture also avoids capturing structured
    // bindings directly, which C++17 does not allow.
    aActions.RegisterAction(action, [this, handler = handler, direction = direction] { (this->*handler)(direction); });
  }
}
