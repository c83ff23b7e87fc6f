// The phrase page: one phrase or passage of the current song in the note grid, picked with the track,
// part-model and version selectors; its variation operations and their parameter dialogs, notes from the
// composition service, note edits by pointer and keyboard, MIDI file import, MIDI input and recording.
//
// It offers the note view (VxNoteView), the end of a recording (VxRecordingEnd) and the MIDI input
// (VxMidiInputSink); it owns the drop-down menus (VxPhraseMenus) and plays through the transport.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "VxPageTypes.h"
#include "VxJsonText.h"
#include "VxPageSeams.h"
#include "VxPhraseMenus.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxSongEditService;
struct VxSelectedNote;
class VxCurrentSongPort;
class VxHelpPort;
class VxPhrasePort;
class VxMidiImportFolderPort;
class VxPlaybackPort;
class VxNoteSource;
class VxMidiReader;
class VxPassage;
class VxPhrase;
class VxPianoRollModel;
struct VxMidiInputEvent;

// The name of the note view in the page's click memory.
inline constexpr std::string_view VX_CLICK_VIEW_NOTES = "NoteView";
// Help topics of the phrase page.
inline constexpr std::string_view VX_HELP_NOTE_OF_PASSAGE = "fragments-note-selected-variation!";
inline constexpr std::string_view VX_HELP_NOTE_OF_PHRASE = "fragments-note-selected-original!";
inline constexpr std::string_view VX_HELP_MIDI_IMPORT = "fragments-import";
// Captions of the nothing-shown state.
inline constexpr std::string_view VX_TEXT_NOTHING_SELECTED = "(No selection)";
inline constexpr std::string_view VX_TEXT_NO_VERSION = "(None)";
inline constexpr std::string_view VX_TEXT_AS_ORIGINAL = "As Original";
// Messages of the phrase page.
inline constexpr std::string_view VX_TEXT_ONLY_ORIGINAL_DELETE = "Only notes in original fragments can be deleted!";
inline constexpr std::string_view VX_TEXT_ONLY_ORIGINAL_CHANGE = "Only notes in original fragments can be changed!";
inline constexpr std::string_view VX_TEXT_ONLY_ORIGINAL_IMPORT = "Only notes in original fragments can be imported!";
inline constexpr std::string_view VX_TEXT_IMPORT_NO_NAME = "Cannot import fragment: No filename was given.";
inline constexpr std::string_view VX_TEXT_IMPORT_NO_FILE = "Error: The given file does not exist or is not accessible.";
inline constexpr std::string_view VX_TEXT_IMPORT_UNREADABLE = "Error: The given file could not be loaded.";
inline constexpr std::string_view VX_TEXT_IMPORT_SHAPE = "Can only import single-track, single-channel files.";
inline constexpr std::string_view VX_TEXT_IMPORT_FAILED = "An error occurred during import.";
inline constexpr std::string_view VX_TEXT_IMPORT_DONE = "MIDI fragment imported successfully.";
inline constexpr std::string_view VX_TEXT_RECORDING_DONE = "MIDI recorded successfully.";
inline constexpr std::string_view VX_TEXT_IMPORT_TITLE = "Import Fragment";
inline constexpr std::string_view VX_TEXT_DOWNLOADING_PHRASE = "Downloading a new fragment...";
inline constexpr std::string_view VX_TEXT_REPLACEMENT_FAILED = "Could not replace fragment!";
// Popup sizes (dp): the parameter dialogs and the import dialog.
inline constexpr VxPopupSize VX_VARIATION_DIALOG_SIZE{false, 360, 360};
inline constexpr VxPopupSize VX_MIDI_IMPORT_DIALOG_SIZE{false, 680, 660};
// The bound (excluded) of a new Random Offset seed.
inline constexpr std::int64_t VX_RANDOM_OFFSET_SEED_BOUND = 999999999999;
// The preview channel of the track settings (MIDI input goes there while they are open).
inline constexpr int VX_MIDI_PREVIEW_CHANNEL = 254;
// Native scan codes (X11 key codes: the evdev code plus 8) of the main keyboard's keys that carry "+"
// and "-" on the layouts whose velocity keys they are: the key right of P (keyboard usage 47, evdev 26)
// and the key left of the right Shift (usage 56, evdev 53).
inline constexpr int VX_SCAN_KEY_RIGHT_OF_P = 34;
inline constexpr int VX_SCAN_KEY_LEFT_OF_RIGHT_SHIFT = 61;
// Site codes of the phrase page's checks and reports.
inline constexpr std::int64_t VX_SITE_UNKNOWN_OPERATION_CHECK = 13274236;
inline constexpr std::int64_t VX_SITE_UNKNOWN_OPERATION = 38991090;
inline constexpr std::int64_t VX_SITE_UNKNOWN_VARIATION_TYPE = 23501007;
inline constexpr std::int64_t VX_SITE_VARIATION_ANSWER = 98075644;
inline constexpr std::int64_t VX_SITE_DELETE_PAGE = 90262434;
inline constexpr std::int64_t VX_SITE_DELETE_SHOWN = 26322983;
inline constexpr std::int64_t VX_SITE_DELETE_NOT_FOUND = 79832313;
inline constexpr std::int64_t VX_SITE_PITCH_PAGE = 95776783;
inline constexpr std::int64_t VX_SITE_PITCH_SHOWN = 45332877;
inline constexpr std::int64_t VX_SITE_PITCH_NOT_FOUND = 36281898;
inline constexpr std::int64_t VX_SITE_VELOCITY_PAGE = 77872235;
inline constexpr std::int64_t VX_SITE_VELOCITY_SHOWN = 90908978;
inline constexpr std::int64_t VX_SITE_VELOCITY_NOT_FOUND = 17384539;
inline constexpr std::int64_t VX_SITE_IMPORT_SHOWN = 39605783;
inline constexpr std::int64_t VX_SITE_IMPORT_TARGET = 45634523;
inline constexpr std::int64_t VX_SITE_REPLACE_FIRST = 12387609;
inline constexpr std::int64_t VX_SITE_REPLACE_SECOND = 67823470;
inline constexpr std::int64_t VX_SITE_REPLACE_BOTH = 87632401;
inline constexpr std::int64_t VX_SITE_REPLACEMENT_FAILED = 52491088;

// What an edit of the selected note checks first: the site codes of its checks that the page is on
// display and that something is shown, its message for a passage, and whether an open popup stops it.
struct VxNoteEditChecks {
  std::int64_t mPageSite;
  std::int64_t mShownSite;
  std::string_view mRefusal;
  bool mBlockedByPopup;
};

// The engine ports the phrase page uses.
struct VxPhrasePagePorts {
  VxHelpPort& mHelp;
  VxCurrentSongPort& mSong;
  VxPlaybackPort& mPlayback;
  VxPhrasePort& mPhrase;
  VxMidiImportFolderPort& mMidiImportFolder;
};

class VxPhrasePage : public VxNoteView, public VxRecordingEnd, public VxMidiInputSink {
 public:
  VxPhrasePage(VxScreenCore& aCore, const VxPhrasePagePorts& aPorts, VxSongTransport& aTransport,
               VxSongEditService& aEdits);
  VxPhrasePage(const VxPhrasePage&) = delete;
  VxPhrasePage& operator=(const VxPhrasePage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

  // ---- Selectors, shown phrase and button states ----
  // A press on the note grid: finds the note under the pointer, plays it, shows its help topic and records
  // the click; always true.
  bool OnNoteGridPointerPress(VxPointerButton aButton);
  // Opens the track drop-down under a selector button.
  void OpenTrackMenu(std::string_view aButton);
  // Opens the part-model drop-down under a selector button.
  void OpenPhraseMenu(std::string_view aButton);
  // Opens the original-or-variation drop-down under a selector button.
  void OpenVersionMenu(std::string_view aButton);
  // Opens the variation-operation drop-down under a button.
  void OpenOperationMenu(std::string_view aButton);
  // Refills the track and part-model drop-downs from the current song.
  void RefillTrackAndPhraseMenus() override;
  const VxDropDownMenu& TrackMenu() const override { return mMenus.TrackMenu(); }
  const VxDropDownMenu& PhraseMenu() const override { return mMenus.PhraseMenu(); }
  void PickTrackInMenu(int aTrack) override { mMenus.TrackMenu().mPicked = aTrack; }
  // The four drop-down menus.
  VxPhraseMenus& Menus() { return mMenus; }
  // Puts the page into its nothing-shown state (captions, buttons).
  void ShowNothing();
  // Enables the eight action buttons that fit what the note grid shows.
  void UpdateActionButtons();
  // The one way to change what the page shows: a phrase, a passage or nothing (null).
  void ShowInNoteView(const std::shared_ptr<VxNoteSource>& aShown);
  // As ShowInNoteView, and the selectors follow what is shown (another page opened it here).
  void ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) override;
  // Resets the shown passage to "As Original" and re-derives everything that depends on it.
  void ResetToOriginal();

  // ---- Notes from the composition service ----
  // Asks the composition service for new notes of the shown original phrase from its first source.
  void ReplaceNotesFromFirstSource();
  // Asks the composition service for new notes of the shown original phrase from its second source.
  void ReplaceNotesFromSecondSource();
  // Asks the composition service for new notes of the shown original phrase from both sources.
  void ReplaceNotesFromBothSources();
  // Result handler of the note request: replaces the phrase's notes, or tells the user why not.
  void OnReplacementNotesArrived(const VxTaskRecord& aRecord);
  // Sets the three selector captions for a phrase or passage that another page opened here.
  void SetSelectorsFor(const std::shared_ptr<VxNoteSource>& aShown);

  // ---- Variation operations and their dialogs ----
  // Moves the shown passage up by an octave (its operation and caption follow).
  void OctaveUp();
  // Moves the shown passage down by an octave.
  void OctaveDown();
  // Chooses one of the note grid's display modes (0, 1 or 2).
  void SetNoteDisplayMode(int aMode);
  // Writes the caption of the shown passage's variation operation.
  void ShowVariationCaption() override;
  // Gives the shown passage a new operation of a variation kind (1..5) with its default parameters
  // (opens its dialog; the passage changes when the dialog is confirmed).
  void ApplyNewVariation(int aKind) override;
  // Opens the parameter dialog of the shown passage's operation with its own parameters.
  void EditVariationParameters();
  // Opens the parameter dialog of an operation with the given parameters.
  void OpenVariationDialog(const VxJson& aParameters);
  // The dialog's confirm: checks the fields, applies the operation and re-derives the passage.
  void ApplyVariationDialog(const VxJson& aAnswer);
  // Fills the variation-operation drop-down with the five operations.
  void FillOperationMenu();

  // ---- Note edits, import and keyboard ----
  // Deletes the selected note of the shown original phrase.
  void DeleteSelectedNote();
  // Moves the selected note's pitch by a step (kept within 0..127).
  void StepSelectedNotePitch(int aSemitones);
  // Moves the selected note's velocity by a step (kept within 1..127).
  void StepSelectedNoteVelocity(int aStep);
  // Opens the "Import Fragment" file dialog.
  void OpenMidiImportDialog();
  // The dialog's load: opens the MIDI file and imports it when it has one track and one channel.
  void OnMidiImportFileChosen(const std::string& aFolder, const std::string& aFileName);
  // Replaces the shown phrase's notes by the notes of one track and channel of an opened MIDI file.
  void ImportMidiTrack(const VxMidiReader& aFile, int aTrack, int aChannel);
  // The window's key presses: note edits on the phrase page, the Ctrl and Shift flags everywhere.
  void OnKeyPress(int aKey, int aScanCode, int aModifiers);
  // The window's key releases: clears the Ctrl and Shift flags.
  void OnKeyRelease(int aKey, int aScanCode, int aModifiers);
  // Ctrl / Shift is held (pitch steps by an octave, velocity steps by ten).
  bool IsCtrlHeld() const { return mCtrlHeld; }
  bool IsShiftHeld() const { return mShiftHeld; }

  // ---- MIDI input and recording ----
  // Ends a recording: the recorded notes become the shown phrase's notes, a finished edit of the song.
  void FinishRecording() override;
  // The tick's recording step: brings the notes still held up to the current song tick.
  void LengthenHeldNotes();
  // The MIDI-input callback (MIDI thread): routes to the preview channel while the track settings are
  // open, records while a recording runs; true when the synthesiser should play the event.
  bool OnMidiInput(VxMidiInputEvent& aEvent) override;

  // The last press on the note view.
  const VxClickMemory& LastClick() const { return mLastClick; }
  // ---- For tests: the wall clock of the click memory (milliseconds since the epoch) ----
  void SetClock(std::function<std::int64_t()> aClockMs) { mClockMs = std::move(aClockMs); }

 private:
  VxPianoRollModel* Roll();
  std::shared_ptr<VxPhrase> ShownPhrase();
  std::shared_ptr<VxPassage> ShownPassage();
  bool IsShowingSomething();
  // The main panel shows the phrase page.
  bool IsPhrasePageShown() const;
  void ShowHelp(std::string_view aKey);
  void ShowInformation(std::string_view aText);
  void ShowBox(int aKind, std::string_view aText);
  // Gives the passage an operation (the song-edit service's edit), then its caption and the buttons.
  void SetVariation(const std::shared_ptr<VxPassage>& aPassage, const VxJson& aParameters);
  // The selected note of the note view and the shown original phrase it belongs to.
  struct NoteToEdit {
    VxSelectedNote* mNote;
    std::shared_ptr<VxPhrase> mPhrase;
  };
  // The start of an edit of the selected note: the page is on display (checked), no popup is open
  // (when the edit asks), a note is selected, something is shown (checked), and it is an original
  // phrase (a passage is refused with the edit's message). Nothing when the edit cannot go on.
  std::optional<NoteToEdit> SelectedNoteToEdit(const VxNoteEditChecks& aChecks);
  void RequestReplacement(int aWhich, std::int64_t aSite);
  void RegisterReplacementTask();

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxPlaybackPort& mPlaybackPort;
  VxPhrasePort& mPhrasePort;
  VxMidiImportFolderPort& mMidiImportFolder;
  VxSongTransport& mTransport;
  VxSongEditService& mEdits;
  VxPhraseMenus mMenus;
  bool mCtrlHeld = false;
  bool mShiftHeld = false;
  std::function<std::int64_t()> mClockMs;
  VxClickMemory mLastClick;
  // The note view's model as last reached on the GUI thread, for the MIDI-input thread.
  std::atomic<VxPianoRollModel*> mRecordingRoll{nullptr};
};
