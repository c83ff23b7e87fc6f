// The one way the pages change the current song: each edit is a small command that changes the song
// (in the model, or through an engine port) and then runs what every edit needs, once:
//   - the audio: a playing song stops and the song is rendered again into the player (or, for note
//     edits that a note preview follows, rendered at the next Play); a rendering that fails is told as a
//     failed Play is, and the player keeps what it had;
//   - the views that show what changed, with the selection the edit leaves;
//   - the song-changed hook of the transport: the song and the project marked changed, the project's
//     song list and the song length refreshed;
//   - the position display of a song that still plays.
// A command whose edit changes nothing (a move that would overlap, a refused record) runs none of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "VxJsonText.h"
#include "VxPageTypes.h"

class VxScreenCore;
class VxSongEditingPort;
class VxPhrasePort;
class VxPlaybackPort;
class VxProjectPort;
class VxSongTransport;
class VxFormSlot;
class VxInstrumentRef;
class VxLane;
class VxPartModel;
class VxPassage;
class VxPhrase;
class VxPlacement;
class VxTune;
struct VxSelectedNote;

// The vertical distance of the note view per semitone (the selected note's bar follows a pitch step).
inline constexpr std::int64_t VX_NOTE_VIEW_ROW_STEP = 7;
// Status message of an edit that dropped the song parts it left empty.
inline constexpr std::string_view VX_TEXT_EMPTY_PARTS_REMOVED = "Empty Parts were removed from the song.";

// The engine ports the song edits use.
struct VxSongEditPorts {
  VxSongEditingPort& mSong;
  VxPlaybackPort& mPlayback;
  VxPhrasePort& mPhrase;
  VxProjectPort& mProject;
};

// What the track settings popup gives a track: its name, its values (cut to whole numbers) and, when
// one was picked, its instrument.
struct VxTrackSettings {
  std::string mName;
  double mVolume = 0;
  double mModulation = 0;
  double mExpression = 0;
  std::shared_ptr<VxInstrumentRef> mInstrument;
};

class VxSongEditService {
 public:
  VxSongEditService(VxScreenCore& aCore, const VxSongEditPorts& aPorts, VxSongTransport& aTransport);
  VxSongEditService(const VxSongEditService&) = delete;
  VxSongEditService& operator=(const VxSongEditService&) = delete;

  // ---- Placed phrases (the selections of the grid and the track headers are dropped) ----
  // Places a passage at the end of its track in a song part / right after a placement / in place of a
  // placement's passage.
  void PlacePassage(const std::shared_ptr<VxPartModel>& aPart, const std::shared_ptr<VxPassage>& aPassage);
  void PlacePassageAfter(const std::shared_ptr<VxPartModel>& aPart, const std::shared_ptr<VxPlacement>& aPlacement,
                         const std::shared_ptr<VxPassage>& aPassage);
  void ReplacePlacedPassage(const std::shared_ptr<VxPartModel>& aPart, const std::shared_ptr<VxPlacement>& aPlacement,
                            const std::shared_ptr<VxPassage>& aPassage);
  // Removes a placement; the song parts it leaves empty go too (with a status message).
  void RemovePlacement(const std::shared_ptr<VxPartModel>& aPart, const std::shared_ptr<VxPlacement>& aPlacement);
  // Places a copy of a placement right after it, pushing later placements of its track back.
  void DuplicatePlacement(const std::shared_ptr<VxPartModel>& aPart, const std::shared_ptr<VxPlacement>& aPlacement);
  // Moves a placement by whole measures (the grid keeps its selection); false, and nothing changed,
  // when it would start before the part or overlap its track.
  bool MovePlacement(const std::shared_ptr<VxPartModel>& aPart, const std::shared_ptr<VxPlacement>& aPlacement,
                     int aMeasures);

  // ---- The song form and the tracks ----
  // Removes a song part from the form (both views drop their selections) / moves it one place earlier or
  // later / inserts a copy right after it / inserts a part model before it (the grid keeps its
  // selection). 0, or the song's code, and then nothing changed.
  int RemoveSongPart(const std::shared_ptr<VxFormSlot>& aSlot);
  int MoveSongPart(const std::shared_ptr<VxFormSlot>& aSlot, VxMoveDirection aDirection);
  int DuplicateSongPart(const std::shared_ptr<VxFormSlot>& aSlot);
  void InsertSongPart(const std::shared_ptr<VxFormSlot>& aSlot, const std::shared_ptr<VxPartModel>& aPart);
  // Deletes a track of the song and renumbers the others; the song parts it leaves empty go too.
  void DeleteTrack(const std::shared_ptr<VxLane>& aTrack);
  // Mutes or unmutes a track / unmutes every track / mutes every track but one (both views keep their
  // selections).
  void SetTrackMuted(const std::shared_ptr<VxLane>& aTrack, bool aMuted);
  void UnmuteAllTracks();
  void SoloTrack(std::int64_t aTrackNumber);
  // Gives a track the settings of its popup; the song goes to the player anew (new instruments).
  void ApplyTrackSettings(const std::shared_ptr<VxLane>& aTrack, const VxTrackSettings& aSettings);

  // ---- Passages and phrases (the note view drops its note selection) ----
  // Puts a passage back to "As Original" / gives it a variation operation; what derives from it follows.
  void ResetPassageToOriginal(const std::shared_ptr<VxPassage>& aPassage);
  void SetPassageVariation(const std::shared_ptr<VxPassage>& aPassage, const VxJson& aParameters);
  // Replaces a phrase's notes with those of the composition service's record: 0, or the composer's code
  // of a refused record (the phrase keeps its notes).
  int ApplyServiceNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord);
  // The song counts as changed although nothing was edited (a variation dialog whose values were refused).
  void CountAsChanged();

  // ---- Notes (rendered at the next Play: a note preview may follow the edit) ----
  // Edits of the note selected in the note view, which shows aPhrase. Removes it (the selection goes;
  // false when the phrase holds no such note) / moves its pitch / its velocity, as
  // VxPhrase::ShiftNotePitch and VxPhrase::ChangeNoteVelocity answer: the song and the selection change,
  // and the note plays alone as the preview, only for an answer of 0 or more.
  bool DeleteSelectedNote(const std::shared_ptr<VxPhrase>& aPhrase, VxSelectedNote& aNote);
  std::optional<std::int64_t> ShiftSelectedNotePitch(const std::shared_ptr<VxPhrase>& aPhrase, VxSelectedNote& aNote,
                                                     int aSemitones);
  std::int64_t ChangeSelectedNoteVelocity(const std::shared_ptr<VxPhrase>& aPhrase, VxSelectedNote& aNote, int aStep);
  // Replaces a phrase's notes by the notes of another phrase and records where they came from.
  void ReplacePhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxPhrase& aNotes, std::int64_t aOrigin);
  // A recording wrote its notes into a phrase (null: the phrase went meanwhile): it records their origin.
  void FinishRecordedPhrase(const std::shared_ptr<VxPhrase>& aPhrase);

  // ---- The project's songs ----
  // Sets artist, title and tempo of a project song (as VxProjectPort::SetProjectSongProperties); a new
  // tempo is an edit of the song.
  void SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist, const std::string& aTitle,
                                std::optional<std::int64_t> aTempo);

 private:
  // How the edit reaches the player.
  enum class Rendering {
    Now,         // a playing song stops, the song is rendered again into the player
    NewPlayer,   // a playing song stops, the song goes to a new player (its instruments loaded again)
    AtNextPlay,  // the next Play renders it
  };
  // What a structure edit leaves of the selections of the grid and the track headers: dropped (the
  // track headers redrawn), or kept (both views redrawn).
  enum class Selections { Cleared, Kept };
  // A structure edit of the current song: aEdit changes it and answers 0, or a code when nothing
  // changed (then nothing follows and the code is answered); then the selections and FinishEdit.
  // VX_ENGINE_NO_CURRENT_SONG without a current song.
  int EditStructure(Selections aSelections, const std::function<int(VxTune&)>& aEdit);
  // The status message of an edit that dropped the song parts it left empty.
  void TellOfRemovedParts(bool aRemoved);
  // What every edit needs after the change, once.
  void FinishEdit(Rendering aRendering);
  // The audio part of it; a failure is told as a failed Play is.
  void RenderIntoPlayer(Rendering aRendering);
  // The grid and the track headers drop their selections / redraw keeping them.
  void ClearStructureSelections();
  void RedrawStructureViews();
  // The note view drops its note selection and redraws.
  void ClearNoteSelection();
  void RedrawNoteView();
  // The selected note played alone (a pitch or velocity step lets the user hear it).
  void PreviewNote(const VxSelectedNote& aNote);
  // The passages derived from an edited passage or phrase follow it.
  void DeriveFrom(const std::shared_ptr<VxPassage>& aPassage);
  void DeriveFrom(const std::shared_ptr<VxPhrase>& aPhrase);

  VxScreenCore& mCore;
  VxSongEditingPort& mSongPort;
  VxPlaybackPort& mPlaybackPort;
  VxPhrasePort& mPhrasePort;
  VxProjectPort& mProjectPort;
  VxSongTransport& mTransport;
};
