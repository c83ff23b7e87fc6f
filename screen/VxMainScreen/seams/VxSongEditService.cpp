// VxSongEditService: the song edits of the structure, phrase and project pages and what follows each.
#include "VxSongEditService.h"

#include <cmath>
#include <functional>

#include "VxArrangeGridModel.h"
#include "VxCurrentSongPort.h"
#include "VxInstrumentRef.h"
#include "VxLane.h"
#include "VxLog.h"
#include "VxPageSeams.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPhrasePort.h"
#include "VxPianoRollModel.h"
#include "VxPitchEvent.h"
#include "VxPitchRun.h"
#include "VxPlaybackPort.h"
#include "VxProjectPort.h"
#include "VxScreenCore.h"
#include "VxTrackHeadersModel.h"
#include "VxTune.h"

// Applies the user's edits to the current song and then brings views, derived notes and audio into
// line. Structure edits hand a callback to EditStructure, which fetches the song, runs the
// callback and goes on only when it answers 0. Edits of passages, phrases and track settings
// change the object directly, recompute what derives from its notes where needed and redraw the
// view themselves. Both paths end in FinishEdit, which renders or defers the audio and then
// reports the change to the transport. Project song properties take a path of their own that skips
// that report.
VxSongEditService::VxSongEditService(VxScreenCore& aCore, const VxSongEditPorts& aPorts, VxSongTransport& aTransport)
    : mCore(aCore),
      mSongPort(aPorts.mSong),
      mPlaybackPort(aPorts.mPlayback),
      mPhrasePort(aPorts.mPhrase),
      mProjectPort(aPorts.mProject),
      mTransport(aTransport) {}

// ---------------------------------------------------------------------------------------------------
// What follows every edit

void VxSongEditService::FinishEdit(Rendering aRendering) {
  // Rendering comes first, so the position check below sees the playback state left after any
  // stop. AtNextPlay is left out of that check because it does not touch playback.
  RenderIntoPlayer(aRendering);
  mTransport.OnSongChanged();
  // A stopped song's display went back to the start with the stop; a paused one keeps its place.
  if (aRendering != Rendering::AtNextPlay && mTransport.Playback().IsSongPlaying()) mTransport.RefreshSongPosition();
}

void VxSongEditService::RenderIntoPlayer(Rendering aRendering) {
  // Now stops and renders the same player again, NewPlayer stops and reloads the song, and
  // AtNextPlay only sets a flag, so a playing song goes on with its earlier audio.
  switch (aRendering) {
    case Rendering::Now: {
      mTransport.StopSong(false);
      // The next Play would otherwise play the song as it was before the edit, without a word.
      const int rendered = mPlaybackPort.RerenderCurrentSong();
      // A failed render is shown to the user but not passed back: the edit stays in the song and
      // FinishEdit still reports the change.
      if (rendered != 0) mCore.TellPlayerFailure(VX_TEXT_SONG_NOT_LOADED, rendered);
      break;
    }
    case Rendering::NewPlayer:
      mTransport.StopSong(false);
      mTransport.ReloadSongIntoPlayer();
      break;
    case Rendering::AtNextPlay:
      mTransport.SetSongEditedSinceRender(true);
      break;
  }
}

void VxSongEditService::ClearStructureSelections() {
  // A view that the host does not find is skipped, here and in the other view helpers, so an edit
  // does not depend on its page being there.
  if (VxArrangeGridModel* grid = mCore.Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID)) grid->ClearSelection();
  if (VxTrackHeadersModel* headers = mCore.Host().TrackHeadersModel(VX_WIDGET_TRACK_HEADERS)) {
    headers->ClearSelection();
    headers->Redraw();
  }
}

void VxSongEditService::RedrawStructureViews() {
  if (VxTrackHeadersModel* headers = mCore.Host().TrackHeadersModel(VX_WIDGET_TRACK_HEADERS)) headers->Redraw();
  if (VxArrangeGridModel* grid = mCore.Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID)) grid->Redraw();
}

void VxSongEditService::ClearNoteSelection() {
  if (VxPianoRollModel* roll = mCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL)) roll->ClearNoteSelection();
}

void VxSongEditService::RedrawNoteView() {
  if (VxPianoRollModel* roll = mCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL)) roll->Redraw();
}

void VxSongEditService::PreviewNote(const VxSelectedNote& aNote) {
  VxPitchRun run(aNote.track);
  // The note is put at tick 0 instead of its own tick, so a note from tick 1920 sounds without the
  // silence before it.
  run.AddNote(aNote.pitch, 0, aNote.length, aNote.velocity);
  mTransport.StartPreview(run);
  mTransport.SetPreviewState(VX_PREVIEW_SINGLE_NOTE);
}

void VxSongEditService::DeriveFrom(const std::shared_ptr<VxPassage>& aPassage) {
  // Call this after the notes or parameters have changed and before FinishEdit, since
  // Rendering::Now renders at once and would otherwise use the older derived notes.
  mPhrasePort.RecomputeDerivedNotes(aPassage);
}

void VxSongEditService::DeriveFrom(const std::shared_ptr<VxPhrase>& aPhrase) {
  mPhrasePort.RecomputeDerivedNotes(aPhrase);
}

// Returns 0 once the edit is made and followed up, else the code that stopped it. The void callers
// drop this code, so without a current song their edits do nothing and say nothing.
int VxSongEditService::EditStructure(Selections aSelections, const std::function<int(VxTune&)>& aEdit) {
  const std::shared_ptr<VxTune> song = mSongPort.GetSongForEdit();
  if (!song) return VX_ENGINE_NO_CURRENT_SONG;
  const int code = aEdit(*song);
  // A refused edit ends here: selection, views, playback and the song's changed state stay as they
  // were.
  if (code != 0) return code;
  // Cleared goes with edits that add, replace or remove placements or take away song parts or
  // tracks, where a selection could point at something gone. Moves, mutes and song part inserts
  // keep it.
  if (aSelections == Selections::Cleared) {
    ClearStructureSelections();
  } else {
    RedrawStructureViews();
  }
  FinishEdit(Rendering::Now);
  return 0;
}

void VxSongEditService::TellOfRemovedParts(bool aRemoved) {
  if (aRemoved) mCore.PostStatusMessage(std::string(VX_TEXT_EMPTY_PARTS_REMOVED));
}

// ---------------------------------------------------------------------------------------------------
// Placed phrases

void VxSongEditService::PlacePassage(const std::shared_ptr<VxPartModel>& aPart,
                                     const std::shared_ptr<VxPassage>& aPassage) {
  // The callback answers 0 in any case, so views and audio follow whenever there is a current
  // song.
  EditStructure(Selections::Cleared, [&](VxTune& aSong) {
    aSong.Place(aPart, aPassage);
    return 0;
  });
}

void VxSongEditService::PlacePassageAfter(const std::shared_ptr<VxPartModel>& aPart,
                                          const std::shared_ptr<VxPlacement>& aPlacement,
                                          const std::shared_ptr<VxPassage>& aPassage) {
  EditStructure(Selections::Cleared, [&](VxTune& aSong) {
    aSong.PlaceAfter(aPart, aPlacement, aPassage);
    return 0;
  });
}

void VxSongEditService::ReplacePlacedPassage(const std::shared_ptr<VxPartModel>& aPart,
                                             const std::shared_ptr<VxPlacement>& aPlacement,
                                             const std::shared_ptr<VxPassage>& aPassage) {
  EditStructure(Selections::Cleared, [&](VxTune& aSong) {
    aSong.ReplacePlacement(aPart, aPlacement, aPassage);
    return 0;
  });
}

void VxSongEditService::RemovePlacement(const std::shared_ptr<VxPartModel>& aPart,
                                        const std::shared_ptr<VxPlacement>& aPlacement) {
  EditStructure(Selections::Cleared, [&](VxTune& aSong) {
    // The returned flag tells whether emptied parts went too, not whether the removal worked. It
    // therefore only decides on the message and never becomes the edit's code.
    TellOfRemovedParts(aSong.RemovePlacement(aPart, aPlacement));
    return 0;
  });
}

void VxSongEditService::DuplicatePlacement(const std::shared_ptr<VxPartModel>& aPart,
                                           const std::shared_ptr<VxPlacement>& aPlacement) {
  EditStructure(Selections::Cleared, [&](VxTune& aSong) {
    aSong.DuplicatePlacement(aPart, aPlacement);
    return 0;
  });
}

bool VxSongEditService::MovePlacement(const std::shared_ptr<VxPartModel>& aPart,
                                      const std::shared_ptr<VxPlacement>& aPlacement, int aMeasures) {
  // Any code but 0 says "not moved" to EditStructure.
  constexpr int kNotMoved = 1;
  return EditStructure(Selections::Kept, [&](VxTune& aSong) {
           // Turns the song's yes or no into a code and back: true becomes 0, the follow-up runs
           // and the caller gets true; false becomes 1, EditStructure returns early and the caller
           // gets false while playback goes on.
           return aSong.MovePlacement(aPart, aPlacement, aMeasures) ? 0 : kNotMoved;
         }) == 0;
}

// ---------------------------------------------------------------------------------------------------
// The song form and the tracks

int VxSongEditService::RemoveSongPart(const std::shared_ptr<VxFormSlot>& aSlot) {
  return EditStructure(Selections::Cleared, [&](VxTune& aSong) { return aSong.RemoveFormSlot(aSlot); });
}

int VxSongEditService::MoveSongPart(const std::shared_ptr<VxFormSlot>& aSlot, VxMoveDirection aDirection) {
  return EditStructure(Selections::Kept, [&](VxTune& aSong) {
    // Any direction other than Earlier moves the part later.
    return aDirection == VxMoveDirection::Earlier ? aSong.MoveFormSlotEarlier(aSlot) : aSong.MoveFormSlotLater(aSlot);
  });
}

int VxSongEditService::DuplicateSongPart(const std::shared_ptr<VxFormSlot>& aSlot) {
  return EditStructure(Selections::Kept, [&](VxTune& aSong) { return aSong.DuplicateFormSlot(aSlot); });
}

void VxSongEditService::InsertSongPart(const std::shared_ptr<VxFormSlot>& aSlot,
                                       const std::shared_ptr<VxPartModel>& aPart) {
  // The song form's answer is not looked at: the views and the audio follow in any case.
  EditStructure(Selections::Kept, [&](VxTune& aSong) {
    aSong.InsertFormSlot(aSlot, aPart);
    return 0;
  });
}

void VxSongEditService::DeleteTrack(const std::shared_ptr<VxLane>& aTrack) {
  EditStructure(Selections::Cleared, [&](VxTune& aSong) {
    TellOfRemovedParts(aSong.RemoveTrack(aTrack));
    return 0;
  });
}

void VxSongEditService::SetTrackMuted(const std::shared_ptr<VxLane>& aTrack, bool aMuted) {
  if (!aTrack) return;
  EditStructure(Selections::Kept, [&](VxTune&) {
    // The flag is set on the track itself, not through the song. Running inside EditStructure
    // still ties it to a current song and gives it the redraw and the new render.
    aTrack->SetMuted(aMuted);
    return 0;
  });
}

void VxSongEditService::UnmuteAllTracks() {
  EditStructure(Selections::Kept, [](VxTune& aSong) {
    aSong.UnmuteAllTracks();
    return 0;
  });
}

void VxSongEditService::SoloTrack(std::int64_t aTrackNumber) {
  EditStructure(Selections::Kept, [&](VxTune& aSong) {
    aSong.SoloTrack(aTrackNumber);
    return 0;
  });
}

void VxSongEditService::ApplyTrackSettings(const std::shared_ptr<VxLane>& aTrack, const VxTrackSettings& aSettings) {
  if (!aTrack) return;
  aTrack->SetName(aSettings.mName);
  // Fractions are cut toward zero, not rounded: 99.7 becomes 99.
  aTrack->SetVolume(static_cast<std::int64_t>(std::trunc(aSettings.mVolume)));
  aTrack->SetModulation(static_cast<std::int64_t>(std::trunc(aSettings.mModulation)));
  aTrack->SetExpression(static_cast<std::int64_t>(std::trunc(aSettings.mExpression)));
  print_("Setting instrument " + (aSettings.mInstrument ? aSettings.mInstrument->GetName() : std::string()), "TRACK");
  // Without an instrument in the settings the track keeps the one it has; the other settings are
  // applied all the same.
  if (aSettings.mInstrument) aTrack->SetInstrumentRef(aSettings.mInstrument);
  if (VxTrackHeadersModel* headers = mCore.Host().TrackHeadersModel(VX_WIDGET_TRACK_HEADERS)) headers->Redraw();
  // The song is reloaded into the player even if only the name changed, as the settings are not
  // compared with the earlier ones.
  FinishEdit(Rendering::NewPlayer);
}

// ---------------------------------------------------------------------------------------------------
// Passages and phrases

void VxSongEditService::ResetPassageToOriginal(const std::shared_ptr<VxPassage>& aPassage) {
  if (!aPassage) return;
  aPassage->ResetToOriginal();
  // The derived notes are recomputed from the restored passage, so this has to follow the reset
  // and precede the render in FinishEdit.
  DeriveFrom(aPassage);
  ClearNoteSelection();
  RedrawNoteView();
  FinishEdit(Rendering::Now);
}

void VxSongEditService::SetPassageVariation(const std::shared_ptr<VxPassage>& aPassage, const VxJson& aParameters) {
  if (!aPassage) return;
  // The selection describes a note of the variation shown so far, so it is dropped before new
  // parameters change the notes.
  ClearNoteSelection();
  aPassage->SetParameters(aParameters);
  DeriveFrom(aPassage);
  RedrawNoteView();
  FinishEdit(Rendering::Now);
}

int VxSongEditService::ApplyServiceNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  const int code = mPhrasePort.ApplyPhraseNotes(aPhrase, aRecord);
  // On a failure the note view is not redrawn and playback is not stopped; the caller gets the
  // port's code.
  if (code != 0) return code;
  RedrawNoteView();
  FinishEdit(Rendering::Now);
  return 0;
}

// Reports a change without rendering, redrawing or stopping anything.
void VxSongEditService::CountAsChanged() { mTransport.OnSongChanged(); }

// ---------------------------------------------------------------------------------------------------
// Notes

namespace {

// The record of the selected note that the phrase's note edits look for.
VxJson NoteRecord(const VxSelectedNote& aNote) {
  // Built from the selection's current values, so it must be made before an edit writes new ones
  // into the selection. The edits below keep the selection up to date, which lets the next step
  // find the same note again.
  return VxJson{{"index", aNote.index},   {"note", aNote.pitch},        {"tick", aNote.tick},
                {"length", aNote.length}, {"velocity", aNote.velocity}, {"track", aNote.track}};
}

}  // namespace

bool VxSongEditService::DeleteSelectedNote(const std::shared_ptr<VxPhrase>& aPhrase, VxSelectedNote& aNote) {
  // A missing phrase and a note that is not found both give false, with nothing redrawn or marked.
  if (!aPhrase || !aPhrase->RemoveNote(NoteRecord(aNote))) return false;
  DeriveFrom(aPhrase);
  ClearNoteSelection();
  RedrawNoteView();
  // Note edits wait for the next Play, so a playing song is not interrupted at each step.
  FinishEdit(Rendering::AtNextPlay);
  return true;
}

std::optional<std::int64_t> VxSongEditService::ShiftSelectedNotePitch(const std::shared_ptr<VxPhrase>& aPhrase,
                                                                      VxSelectedNote& aNote, int aSemitones) {
  if (!aPhrase) return std::nullopt;
  const std::int64_t before = aNote.pitch;
  const std::optional<std::int64_t> after = aPhrase->ShiftNotePitch(NoteRecord(aNote), aSemitones);
  // Passes on both kinds of refusal, no value and a negative code. Pitch 0 is a valid result and
  // goes on.
  if (!after || *after < 0) return after;
  DeriveFrom(aPhrase);
  aNote.pitch = *after;
  // Uses the distance really moved, not aSemitones: from 60 to 62 the bar shifts by 2 *
  // VX_NOTE_VIEW_ROW_STEP. The old pitch was saved above because aNote.pitch is already
  // overwritten here.
  aNote.barRow += (*after - before) * VX_NOTE_VIEW_ROW_STEP;
  // Follows the update of aNote, so the new pitch is heard.
  PreviewNote(aNote);
  RedrawNoteView();
  FinishEdit(Rendering::AtNextPlay);
  return after;
}

std::int64_t VxSongEditService::ChangeSelectedNoteVelocity(const std::shared_ptr<VxPhrase>& aPhrase,
                                                           VxSelectedNote& aNote, int aStep) {
  if (!aPhrase) return -2;
  const std::int64_t after = aPhrase->ChangeNoteVelocity(NoteRecord(aNote), aStep);
  // Negative values are codes, like the -2 for a missing phrase; a velocity of 0 counts as
  // success.
  if (after < 0) return after;
  DeriveFrom(aPhrase);
  aNote.velocity = after;
  PreviewNote(aNote);
  RedrawNoteView();
  FinishEdit(Rendering::AtNextPlay);
  return after;
}

void VxSongEditService::ReplacePhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxPhrase& aNotes,
                                           std::int64_t aOrigin) {
  if (!aPhrase) return;
  // aNotes is read only after this, so it must not be the same phrase as aPhrase, whose notes are
  // gone by then.
  aPhrase->ClearNotes();
  for (const auto& note : *aNotes.GetNotes()) {
    // Only note events are taken over; empty entries and other kinds of events are left behind.
    if (note && note->GetEventKind() == VX_EVENT_NOTE) {
      aPhrase->AddNote(note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity());
    }
  }
  aPhrase->SetOrigin(aOrigin);
  DeriveFrom(aPhrase);
  RedrawNoteView();
  if (VxArrangeGridModel* grid = mCore.Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID)) grid->Redraw();
  FinishEdit(Rendering::AtNextPlay);
}

void VxSongEditService::FinishRecordedPhrase(const std::shared_ptr<VxPhrase>& aPhrase) {
  // Without a phrase only the origin and the derived notes are skipped; views, render flag and
  // change report still follow.
  if (aPhrase) {
    aPhrase->SetOrigin(VX_PHRASE_ORIGIN_RECORDED);
    DeriveFrom(aPhrase);
  }
  RedrawNoteView();
  if (VxArrangeGridModel* grid = mCore.Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID)) grid->Redraw();
  FinishEdit(Rendering::AtNextPlay);
}

// ---------------------------------------------------------------------------------------------------
// The project's songs

void VxSongEditService::SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist,
                                                 const std::string& aTitle, std::optional<std::int64_t> aTempo) {
  // If the port refuses the properties, playback is not stopped and the song is not marked.
  if (!mProjectPort.SetProjectSongProperties(aIndex, aArtist, aTitle, aTempo)) return;
  // The project page's song: its row shows the change, the song is marked changed without the hook.
  RenderIntoPlayer(Rendering::Now);
  mSongPort.MarkCurrentSongChanged();
  // Needed here because FinishEdit, which otherwise refreshes the position, is not used; unlike
  // there, it happens whether or not a song is playing.
  mTransport.RefreshSongPosition();
}
