// The phrase page: one phrase or passage of the current song in the note grid, picked with the track,
// part-model and version selectors; its variation operations and their parameter dialogs, notes from the
// composition service, note edits by pointer and keyboard, MIDI file import, MIDI input and recording.
//
// Each handler is declared here with what it does; the page's issue defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "VxPageTypes.h"
#include "VxJsonText.h"
#include "VxTaskScheduler.h"

class VxScreenCore;
class VxNoteSource;
class VxMidiReader;
struct VxMidiInputEvent;

class VxPhrasePage {
 public:
  explicit VxPhrasePage(VxScreenCore& aCore);
  VxPhrasePage(const VxPhrasePage&) = delete;
  VxPhrasePage& operator=(const VxPhrasePage&) = delete;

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
  void RefillTrackAndPhraseMenus();
  // Puts the page into its nothing-shown state (captions, buttons).
  void ShowNothing();
  // Enables the eight action buttons that fit what the note grid shows.
  void UpdateActionButtons();
  // The one way to change what the page shows: a phrase, a passage or nothing (null).
  void ShowInNoteView(const std::shared_ptr<VxNoteSource>& aShown);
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
  void ShowVariationCaption();
  // Gives the shown passage a new operation of a variation kind (1..5) with its default parameters.
  void ApplyNewVariation(int aKind);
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

  // ---- MIDI input and recording ----
  // Ends a recording: the recorded notes become the shown phrase's notes, a finished edit of the song.
  void FinishRecording();
  // The tick's recording step: brings the notes still held up to the current song tick.
  void LengthenHeldNotes();
  // The MIDI-input callback (MIDI thread): routes to the preview channel while the track settings are
  // open, records while a recording runs; true when the synthesiser should play the event.
  bool OnMidiInput(VxMidiInputEvent& aEvent);

 private:
  VxScreenCore& mCore;
};
