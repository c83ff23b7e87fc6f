// What each page of the main screen offers to the others: one small interface per area. A page takes,
// in its constructor, references to the interfaces it needs; VxMainScreen builds the pages in an order
// where every need is built before the page that has it, so a need that nobody offers does not compile.
// Tests hand a page small fakes of what it needs (tests/VxScreenTestKit/VxFakePageSeams.h).
//
// A page keeps its own state. What another page reads of it, it reads through the owner's interface
// (VxPlaybackState through VxSongTransport, the phrase editor's menus through VxNoteView); what another
// page changes, it changes through a named operation of the owner (SetPreviewState, PickTrackInMenu,
// SetNewsPageStart, ...).
//
// Two needs point back to a page built later, and are handed over once, right after construction:
//   - the transport ends a recording through the phrase page (VxRecordingEnd, AttachRecordingEnd);
//   - community browsing tells the community song pages about remix lists and emptied pages
//     (VxCommunitySongPages, AttachSongPages).
// Until then those pages report the missing link (a check at start shows none is left).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxConstantsApp.h"
#include "VxJsonText.h"

class VxNoteSource;
struct VxMidiInputEvent;

// ---- Phrase page ----
// One drop-down menu of the phrase editor: the item texts it offers and the position picked last.
struct VxDropDownMenu {
  std::vector<std::string> mItems;
  int mPicked = -1;  // -1 until the user picks an item
};

// The note view and its selectors, as other pages and the phrase editor's drop-down menus use them.
class VxNoteView {
 public:
  virtual ~VxNoteView() = default;
  // Shows a phrase or passage in the note view (null: nothing) and sets the selectors for it,
  // stopping the player first unless the song plays.
  virtual void ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) = 0;
  // Writes the variation caption of what the note view shows.
  virtual void ShowVariationCaption() = 0;
  // Gives the shown passage a new operation of a variation kind (1..5): its dialog with its defaults.
  virtual void ApplyNewVariation(int aKind) = 0;
  // Fills the track and phrase menus again from the current song.
  virtual void RefillTrackAndPhraseMenus() = 0;
  // The track menu (a position is a track number) and the phrase menu of the picked track.
  virtual const VxDropDownMenu& TrackMenu() const = 0;
  virtual const VxDropDownMenu& PhraseMenu() const = 0;
  // Marks a track (-1: none) as the track menu's pick (the structure page followed a passage into the
  // phrase editor).
  virtual void PickTrackInMenu(int aTrack) = 0;
};

// The end of a recording: the preview it runs with ended or was stopped while the recording context
// is on top, and the recorded notes become a finished edit of the song.
class VxRecordingEnd {
 public:
  virtual ~VxRecordingEnd() = default;
  virtual void FinishRecording() = 0;
};

// The MIDI input of the player (the synthesiser's MIDI thread; true: play the event on its channel).
class VxMidiInputSink {
 public:
  virtual ~VxMidiInputSink() = default;
  virtual bool OnMidiInput(VxMidiInputEvent& aEvent) = 0;
};

// ---- Transport ----
// What the song player and the previews are doing. The transport owns it (its playback display moves
// the positions every tick); the other pages read it through VxSongTransport::Playback().
struct VxPlaybackState {
  int mSongPlayerState = VX_SONG_PLAYER_STOPPED;  // VX_SONG_PLAYER_STOPPED .. VX_SONG_PLAYER_ENDED
  int mPreviewState = VX_PREVIEW_NOTHING;         // VX_PREVIEW_NOTHING .. VX_PREVIEW_STOPPED
  bool mSongEditedSinceRender = false;            // the song changed since its audio was built
  std::int64_t mSongLengthTicks = 0;              // length of the current song in ticks
  std::int64_t mSongLengthSeconds = 0;            // its length in whole seconds
  std::int64_t mSongPositionTicks = 0;            // play position as last read from the player
  std::int64_t mPendingSeekTicks = -1;            // where a just started player goes once it moved, -1 none
  bool mUserHoldsPositionSlider = false;          // the refresh leaves the slider alone meanwhile
  std::int64_t mPreviewPositionTicks = -1;        // position of the phrase preview or recording, -1 none

  bool IsSongPlaying() const { return mSongPlayerState == VX_SONG_PLAYER_PLAYING; }
  bool IsPreviewPlaying() const { return mPreviewState == VX_PREVIEW_PLAYING; }
};

// The song player and the previews, as the pages that edit, open or replace the song use them.
class VxSongTransport {
 public:
  virtual ~VxSongTransport() = default;
  // What the player and the previews are doing.
  virtual const VxPlaybackState& Playback() const = 0;
  // Plays the current song as the play button does (a failure is told the user, the song stays).
  virtual void Play() = 0;
  // A page that previews a single note, shows or empties the note view marks the preview state so.
  virtual void SetPreviewState(int aState) = 0;
  // A page that hands a song to the engine's player itself marks the player state so.
  virtual void SetSongPlayerState(int aState) = 0;
  // An edit that changes the song's notes marks it (true); a song just opened is unchanged (false).
  virtual void SetSongEditedSinceRender(bool aEdited) = 0;
  // Stops and rewinds a playing song (a paused one too when asked).
  virtual void StopSong(bool aAlsoWhenPaused) = 0;
  // Every edit of the song: marks it changed and the project unsaved, adds a song that is not in the
  // project to it, refreshes the length.
  virtual void OnSongChanged() = 0;
  // Hands the current song to the player again (after a track's instrument changed); a failure is told
  // as a failed Play is.
  virtual void ReloadSongIntoPlayer() = 0;
  // Plays a note run alone as the preview (a running preview stops first) / stops it at once (a
  // recording that runs with it ends too).
  virtual void StartPreview(const VxNoteSource& aSource) = 0;
  virtual void StopPreview() = 0;
  // The song length display and fields from the current song, the position back at the start.
  virtual void RefreshLengthAndRewind() = 0;
  // The position field, slider and elapsed label from the player (the song plays).
  virtual void RefreshSongPosition() = 0;
};

// What the playback display asks of the transport when the player stopped by itself.
class VxPlaybackEnds {
 public:
  virtual ~VxPlaybackEnds() = default;
  // The song reached its end: stop playback, state VX_SONG_PLAYER_ENDED.
  virtual void FinishSongPlayback() = 0;
  // The preview (or the recording with it) reached its end.
  virtual void FinishStoppedPreview() = 0;
};

// ---- The current song's views ----
class VxCurrentSongViews {
 public:
  virtual ~VxCurrentSongViews() = default;
  // Another song became current (or none): every view that shows it follows.
  virtual void RefreshForCurrentSong() = 0;
};

// ---- Project ----
// The project's song list (drawn from the engine alone).
class VxProjectSongRows {
 public:
  virtual ~VxProjectSongRows() = default;
  // Rebuilds every row of the project's song list (after every change of the project's songs).
  virtual void RedrawProjectSongList() = 0;
};

// The project page as the catalogue, the community song pages, the home page and the setup use it.
class VxProjectFiles {
 public:
  virtual ~VxProjectFiles() = default;
  // Clears the song list's selection (another song became current).
  virtual void ClearProjectSongSelection() = 0;
  // Opens a project file by its full path (asking first when the project has unsaved changes).
  virtual void OpenProjectFile(const std::string& aPath) = 0;
  // Saves the project: to its file, or through the "Save Project" dialog when it has none.
  virtual void SaveProject() = 0;
  // Ends the program; with unsaved project changes it asks first whether to save them ("Yes" saves
  // and then ends, "No" ends without saving).
  virtual void EndProgramAfterSaveQuestion() = 0;
  // Shows the project file's folder and name.
  virtual void RedrawProjectPath() = 0;
};

// The five recent project files of the home page (drawn from the engine alone).
class VxRecentProjectRows {
 public:
  virtual ~VxRecentProjectRows() = default;
  // Records a project file just opened or saved ("" none) and redraws the rows.
  virtual void RedrawRecentProjects(const std::string& aOpenedPath) = 0;
};

// ---- Home ----
class VxNewsPanel {
 public:
  virtual ~VxNewsPanel() = default;
  // The number of news articles available and the first of the three the panel shows (-1: none).
  // Any thread: the news workers set them.
  virtual void SetNewsPageStart(std::int64_t aCount, std::int64_t aFirstShown) = 0;
  // Redraws the three articles of the news panel.
  virtual void RedrawNewsPanel() = 0;
};

// ---- Catalogue ----
class VxCatalogueView {
 public:
  virtual ~VxCatalogueView() = default;
  // Fetches an album pack from the server (wait box and task).
  virtual void RequestAlbumPack() = 0;
  // Shows the catalogue album at an index.
  virtual void ShowAlbum(std::int64_t aIndex) = 0;
};

// ---- Library ----
class VxSoundfontRows {
 public:
  virtual ~VxSoundfontRows() = default;
  // Redraws the user SoundFont list.
  virtual void RedrawSoundfontList() = 0;
};

// Start-up's download of the library records still missing, into a folder; the dialog calls back with
// (0, "OK") or (code, message).
class VxLibraryDownload {
 public:
  virtual ~VxLibraryDownload() = default;
  virtual void OpenLibraryDownload(const VxJson& aRecords, const std::string& aFolder,
                                   std::function<void(int, const std::string&)> aFinished) = 0;
};

// ---- Account and notices ----
class VxAccountEntry {
 public:
  virtual ~VxAccountEntry() = default;
  // Opens the log-in dialog / the account creation.
  virtual void OpenLogInDialog() = 0;
  virtual void OpenAccountCreation() = 0;
};

class VxLogInNotices {
 public:
  virtual ~VxLogInNotices() = default;
  // The log-in greeting was dismissed: the start-up notices follow.
  virtual void AfterLogInGreeting() = 0;
};

// ---- Community browsing ----
class VxCommunityLists {
 public:
  virtual ~VxCommunityLists() = default;
  // Shows the activity and notification lists / a song list kind (again even when it is on display,
  // when aRedraw: a like changed its counters) / the artists list.
  virtual void ShowActivityLists() = 0;
  virtual void ShowSongList(int aKind, bool aRedraw) = 0;
  virtual void ShowArtistList() = 0;
  // Opens a community song inside the list of its kind.
  virtual void OpenSongInItsList(const VxJson& aSong) = 0;
  // Shows or blanks the remixes' genre label.
  virtual void ShowRemixesGenreLabel(bool aShow) = 0;
  // Queues one of the browsing download tasks (song lists, song information) for another community
  // page behind a wait box with the text given; the task's result handler closes that box.
  virtual void QueueDownloadWithWait(int aTask, VxJson aRequest, const std::string& aWaitText) = 0;
  // The window's pointer position in pixels, which the lists' double-click rule reads ({-1, -1}
  // unknown).
  virtual std::pair<int, int> PointerPosition() const = 0;
};

// ---- Community song pages ----
class VxCommunitySongPages {
 public:
  virtual ~VxCommunitySongPages() = default;
  // Every song page and the artist page / the page of one list kind (the artist page's is
  // VX_LIST_ARTIST_SONGS) back to its empty state.
  virtual void ResetSongPages() = 0;
  virtual void ResetSongPage(int aKind) = 0;
  // A row of the discoveries, remixes or chart list became selected (the row's record position and
  // the list's name).
  virtual void FillSongPage(int aRow, std::string_view aList) = 0;
  // The remixes of a page's song (list kinds 4 to 6) were downloaded and stored under the list key.
  virtual void OnRemixListArrived(const VxJson& aListKey) = 0;
};
