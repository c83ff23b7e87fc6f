// VxTransportPage: the song transport (play, pause, stop, the position slider and the time labels),
// the song-changed hook with the song length display, and the hand-over of the player to a preview.
//
// The song player state (VxPlaybackState::mSongPlayerState) moves as follows:
//   STOPPED  no song in the player yet          -> start: load it, then play          -> PLAYING
//   READY    song loaded, stopped               -> start: play (seek to the position) -> PLAYING
//   PLAYING  playing                            -> pause toggle                       -> PAUSED
//   PAUSED   halted, keeps its position         -> start or pause toggle              -> PLAYING
//   ENDED    the run is over (end, preview)     -> start: reload the rendering, play  -> PLAYING
// The song-changed hook and a new current song put it to READY (STOPPED without a song).
//
// A preview shares the player with the song (VxPlaybackState::mPreviewState):
//   NOTHING / SHOWN / STOPPED  no preview runs
//   PLAYING       a passage or phrase plays alone; the tick follows it and ends it when the player stops
//   SINGLE_NOTE   a note run was started (it may have ended already); the tick does not follow it
// Starting a preview pauses a playing song and leaves it ENDED (the next start loads it again);
// starting the song stops a running preview first.
//
// A recording is the preview of the shown phrase with the recording context on top: the record
// button pushes the count-in context, each tick counts down, the last step starts the preview and
// pushes the recording context; whatever ends that preview finishes the recording (phrase page).
#include "VxTransportPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <chrono>
#include <string>

#include "VxCurrentSongPort.h"
#include "VxLane.h"
#include "VxLog.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPianoRollModel.h"
#include "VxPitchRun.h"
#include "VxPlaybackDisplay.h"
#include "VxPlaybackPort.h"
#include "VxScreenCore.h"
#include "VxTune.h"

namespace {

// Site codes of the consistency checks.
constexpr std::int64_t kSiteHookWithoutSong = 26384069;
constexpr std::int64_t kSiteSongAddedTwice = 68120398;
constexpr std::int64_t kSiteLengthWithoutSong = 12435465;
constexpr std::int64_t kSiteRecordNothingShown = 47748231;
constexpr std::int64_t kSiteRecordTrackMissing = 61930274;
constexpr std::int64_t kSiteNotePreviewRequest = 83401756;

// A single note preview lasts one beat and two ticks beyond the note: a silent note of the same pitch
// there keeps the player going while the note dies away.
constexpr std::int64_t kNotePreviewTail = 1000;
constexpr std::int64_t kNotePreviewTailLength = 2;

constexpr std::string_view kRecordPassageRefused = "Only notes for original fragments can be recorded!";

constexpr const char* kResetTime = "00:00";

}  // namespace

VxTransportPage::VxTransportPage(VxScreenCore& aCore, VxCurrentSongPort& aSongPort, VxPlaybackPort& aPlaybackPort,
                                 VxProjectSongRows& aProjectSongs)
    : mCore(aCore),
      mSongPort(aSongPort),
      mPlaybackPort(aPlaybackPort),
      mProjectSongs(aProjectSongs),
      mDisplay(std::make_unique<VxPlaybackDisplay>(aCore, aPlaybackPort, mPlayback, *this)) {}

VxTransportPage::~VxTransportPage() = default;

void VxTransportPage::AttachRecordingEnd(VxRecordingEnd& aRecordingEnd) { mRecordingEnd = &aRecordingEnd; }

void VxTransportPage::RefreshSongPosition() { mDisplay->RefreshSongPosition(); }

void VxTransportPage::EndRecordingWithPreview() {
  if (mCore.CurrentContext() != VX_UI_CONTEXT_RECORDING) return;
  ReportIfFalse(VX_SITE_RECORDING_END_MISSING, mRecordingEnd != nullptr);
  if (mRecordingEnd) mRecordingEnd->FinishRecording();
}

// ---------------------------------------------------------------------------------------------------
// Buttons and the position slider

void VxTransportPage::Play() {
  if (!mSongPort.HasCurrentSong()) return;
  if (mPlaybackPort.AudioOutputFailed()) {
    // The player only moves while an audio output pulls its sound: without one the song would sit at 0.
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, VX_TEXT_NO_AUDIO_OUTPUT, mCore.CloseTopPopupAction());
    return;
  }
  PlaySong();
}

void VxTransportPage::Pause() {
  if (mSongPort.HasCurrentSong()) TogglePause();
}

void VxTransportPage::Stop() {
  if (mSongPort.HasCurrentSong()) StopSong(true);
}

bool VxTransportPage::OnPositionSliderPressed() {
  mPlayback.mUserHoldsPositionSlider = true;
  return true;
}

bool VxTransportPage::OnPositionSliderMoved() {
  if (mPlayback.mUserHoldsPositionSlider) TakePositionFromSlider();
  return true;
}

bool VxTransportPage::OnPositionSliderReleased() {
  VxPlaybackState& state = mPlayback;
  if (!state.mUserHoldsPositionSlider) return true;
  TakePositionFromSlider();
  print_("CURRENT TICK IS " + std::to_string(state.mSongPositionTicks), "CONTROLLER");
  state.mUserHoldsPositionSlider = false;
  // A stopped or ended song keeps the position for its next start.
  if (state.mSongPlayerState == VX_SONG_PLAYER_PLAYING || state.mSongPlayerState == VX_SONG_PLAYER_PAUSED) {
    state.mPendingSeekTicks = -1;
    mPlaybackPort.Seek(state.mSongPositionTicks);
  }
  return true;
}

void VxTransportPage::TakePositionFromSlider() {
  VxPlaybackState& state = mPlayback;
  const double fraction = mCore.Host().SliderValue(VX_WIDGET_SONG_POSITION_SLIDER);
  state.mSongPositionTicks = static_cast<std::int64_t>(fraction * static_cast<double>(state.mSongLengthTicks));
  const auto seconds = static_cast<std::int64_t>(fraction * static_cast<double>(state.mSongLengthSeconds));
  mCore.Host().SetText(VX_WIDGET_SONG_POSITION_LABEL, VxPlaybackDisplay::MinutesSecondsText(seconds));
  mDisplay->MoveGridPlayCursor(state.mSongPositionTicks);
}

// ---------------------------------------------------------------------------------------------------
// Playing the song

void VxTransportPage::PlaySong() {
  VxPlaybackState& state = mPlayback;
  // The song and a preview share the player.
  if (state.mPreviewState == VX_PREVIEW_PLAYING || state.mPreviewState == VX_PREVIEW_SINGLE_NOTE) {
    StopPreview();
  }
  if (state.mSongPlayerState == VX_SONG_PLAYER_STOPPED) {
    // Loading renders the song anew, edits included.
    const int loaded = mPlaybackPort.HandCurrentSongToPlayer();
    if (loaded != 0) {
      mCore.TellPlayerFailure(VX_TEXT_SONG_NOT_LOADED, loaded);
      return;
    }
    state.mSongPlayerState = VX_SONG_PLAYER_READY;
  } else if (state.mSongEditedSinceRender) {
    // The player keeps the rendering from before the edit: playing it would hide the edit.
    const int rendered = mPlaybackPort.RerenderCurrentSong();
    if (rendered != 0) {
      mCore.TellPlayerFailure(VX_TEXT_SONG_NOT_LOADED, rendered);
      return;
    }
    OnSongChanged();
    state.mSongEditedSinceRender = false;
  }
  if (state.mSongPlayerState == VX_SONG_PLAYER_ENDED) {
    const int reloaded = mPlaybackPort.ReloadLastRendering();
    if (reloaded != 0) {
      mCore.TellPlayerFailure(VX_TEXT_SONG_NOT_LOADED, reloaded);
      return;
    }
    state.mSongPlayerState = VX_SONG_PLAYER_READY;
  }
  if (state.mSongPlayerState == VX_SONG_PLAYER_READY) {
    const int started = mPlaybackPort.Play();
    if (started != 0) {
      mCore.TellPlayerFailure(VX_TEXT_SONG_NOT_STARTED, started);
      return;
    }
    // A new player takes its first audio blocks before a seek reaches it: the playback step seeks once
    // the player has moved.
    state.mPendingSeekTicks = state.mSongPositionTicks > 0 ? state.mSongPositionTicks : -1;
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
  } else if (state.mSongPlayerState == VX_SONG_PLAYER_PAUSED) {
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
    mPlaybackPort.Resume();
  }
}

void VxTransportPage::TogglePause() {
  VxPlaybackState& state = mPlayback;
  if (state.mSongPlayerState == VX_SONG_PLAYER_PLAYING) {
    state.mSongPlayerState = VX_SONG_PLAYER_PAUSED;
    mPlaybackPort.Pause();
  } else if (state.mSongPlayerState == VX_SONG_PLAYER_PAUSED) {
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
    mPlaybackPort.Resume();
  }
}

void VxTransportPage::StopSong(bool aAlsoWhenPaused) {
  VxPlaybackState& state = mPlayback;
  const bool playing = state.mSongPlayerState == VX_SONG_PLAYER_PLAYING;
  const bool paused = state.mSongPlayerState == VX_SONG_PLAYER_PAUSED;
  if (!playing && !(paused && aAlsoWhenPaused)) return;
  // The state stays: a stopped playing song is noticed by the next tick (end of the song), a paused one
  // continues from the start.
  mPlaybackPort.StopAndRewind();
  mCore.Host().SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 0.0);
  state.mSongPositionTicks = 0;
  state.mPendingSeekTicks = -1;
  mCore.Host().SetText(VX_WIDGET_SONG_POSITION_LABEL, kResetTime);
  mDisplay->MoveGridPlayCursor(0);
}

void VxTransportPage::FinishSongPlayback() {
  StopSong(true);
  mPlayback.mSongPlayerState = VX_SONG_PLAYER_ENDED;
}

void VxTransportPage::ReleasePlayerToPreview() {
  if (mPlayback.mSongPlayerState == VX_SONG_PLAYER_PLAYING) TogglePause();
  // The position stays: the next start reloads the song and plays on from there.
  mPlayback.mSongPlayerState = VX_SONG_PLAYER_ENDED;
}

// ---------------------------------------------------------------------------------------------------
// The current song

void VxTransportPage::ReloadSongIntoPlayer() {
  const int loaded = mPlaybackPort.HandCurrentSongToPlayer();
  if (loaded != 0) mCore.TellPlayerFailure(VX_TEXT_SONG_NOT_LOADED, loaded);
}

void VxTransportPage::OnSongChanged() {
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  ReportIfFalse(kSiteHookWithoutSong, song != nullptr);
  if (!song) return;
  // Marks the song and, when it is one of the project's songs, the project: closing then asks before the
  // edit is lost.
  mSongPort.MarkCurrentSongChanged();
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  mSongPort.SetCurrentSongChangeTime(now.count());
  if (!song->IsInAlbum()) {
    const std::optional<int> added = mSongPort.AddCurrentSongToProject();
    ReportIfFalse(kSiteSongAddedTwice, added != std::optional<int>(VX_SONG_ALREADY_IN_ALBUM));
    mProjectSongs.RedrawProjectSongList();
    mCore.PostStatusMessage("You changed a " + song->GetOriginWord() +
                            " song. The song has been automatically added to the project.");
  } else {
    // The song's row shows its edited mark.
    mProjectSongs.RedrawProjectSongList();
  }
  RefreshSongLength();
}

void VxTransportPage::RefreshLengthAndRewind() {
  VxPlaybackState& state = mPlayback;
  if (mSongPort.HasCurrentSong()) {
    const VxSongLength length = mSongPort.GetSongLength();
    const std::int64_t seconds = length.mMinutes * 60 + length.mSeconds;
    mCore.Host().SetText(VX_WIDGET_SONG_LENGTH_LABEL, VxPlaybackDisplay::MinutesSecondsText(seconds));
    state.mSongLengthTicks = length.mTicks;
    state.mSongLengthSeconds = seconds;
    state.mSongPlayerState = VX_SONG_PLAYER_READY;
  } else {
    mCore.Host().SetText(VX_WIDGET_SONG_LENGTH_LABEL, kResetTime);
    state.mSongLengthTicks = 0;
    state.mSongLengthSeconds = 0;
    state.mSongPlayerState = VX_SONG_PLAYER_STOPPED;
  }
  mCore.Host().SetText(VX_WIDGET_SONG_POSITION_LABEL, kResetTime);
  mCore.Host().SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 0.0);
  state.mSongPositionTicks = 0;
  state.mPendingSeekTicks = -1;
}

void VxTransportPage::RefreshSongLength() {
  VxPlaybackState& state = mPlayback;
  ReportIfFalse(kSiteLengthWithoutSong, mSongPort.HasCurrentSong());
  if (!mSongPort.HasCurrentSong()) {
    // Nothing to measure: the transport rests at the start.
    RefreshLengthAndRewind();
    return;
  }
  const VxSongLength length = mSongPort.GetSongLength();
  const std::int64_t seconds = length.mMinutes * 60 + length.mSeconds;
  mCore.Host().SetText(VX_WIDGET_SONG_LENGTH_LABEL, VxPlaybackDisplay::MinutesSecondsText(seconds));
  // The position follows the slider, measured with the lengths from before the change.
  TakePositionFromSlider();
  state.mSongLengthTicks = length.mTicks;
  state.mSongLengthSeconds = seconds;
  state.mSongPlayerState = VX_SONG_PLAYER_READY;
}

// ---------------------------------------------------------------------------------------------------
// Phrase preview and recording

namespace {

// What the note view shows: a phrase, a passage, or nothing.
VxRollItem ShownInNoteView(VxScreenCore& aCore) {
  VxPianoRollModel* roll = aCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL);
  return roll ? roll->ShownItem() : VxRollItem{};
}

const VxNoteSource* SourceOf(const VxRollItem& aItem) {
  if (const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&aItem)) return phrase->get();
  if (const auto* passage = std::get_if<std::shared_ptr<VxPassage>>(&aItem)) return passage->get();
  return nullptr;
}

bool IsPreviewRunning(const VxPlaybackState& aState) {
  return aState.mPreviewState == VX_PREVIEW_PLAYING || aState.mPreviewState == VX_PREVIEW_SINGLE_NOTE;
}

}  // namespace

void VxTransportPage::PreviewShownPhrase() {
  // The item stays alive while it plays: the view holds it, and this copy until the start is done.
  const VxRollItem shown = ShownInNoteView(mCore);
  if (const VxNoteSource* source = SourceOf(shown)) StartPreview(*source);
}

void VxTransportPage::StartPreview(const VxNoteSource& aSource) {
  ReleasePlayerToPreview();
  if (IsPreviewRunning(mPlayback)) StopPreview();
  // A preview that does not start is ended by the next tick (the player does not play).
  mPlaybackPort.PlayPreview(aSource);
  if (dynamic_cast<const VxPassage*>(&aSource) || dynamic_cast<const VxPhrase*>(&aSource)) {
    mPlayback.mPreviewState = VX_PREVIEW_PLAYING;
  } else if (dynamic_cast<const VxPitchRun*>(&aSource)) {
    mPlayback.mPreviewState = VX_PREVIEW_SINGLE_NOTE;
  }
}

void VxTransportPage::PreviewNote(const VxJson& aNote) {
  for (const char* key : {"track", "note", "length", "velocity"}) {
    const auto it = aNote.find(key);
    if (it == aNote.end() || !it->is_number_integer()) {
      ReportError(std::string("Note preview without a whole number \"") + key + "\"", kSiteNotePreviewRequest,
                  "FRAGMENT");
      return;
    }
  }
  const auto value = [&aNote](const char* aKey) { return aNote[aKey].get<std::int64_t>(); };
  const std::int64_t pitch = value("note");
  const std::int64_t length = value("length");
  VxPitchRun run(value("track"));
  run.AddNote(pitch, 0, length, value("velocity"));
  run.AddNote(pitch, length + kNotePreviewTail, kNotePreviewTailLength, 0);
  StartPreview(run);
}

void VxTransportPage::FinishStoppedPreview() {
  VxPlaybackState& state = mPlayback;
  mPlaybackPort.StopAndRewind();
  state.mPreviewPositionTicks = -1;
  mCore.Host().SetPlayCursor(VX_WIDGET_PIANO_ROLL, -1);
  state.mPreviewState = VX_PREVIEW_STOPPED;
  // A recording lasts as long as its preview.
  EndRecordingWithPreview();
}

void VxTransportPage::StopPreview() {
  VxPlaybackState& state = mPlayback;
  if (!IsPreviewRunning(state)) return;
  mPlaybackPort.StopAndRewind();
  // A note run never moved the cursor.
  if (state.mPreviewState == VX_PREVIEW_PLAYING) {
    state.mPreviewPositionTicks = -1;
    mCore.Host().SetPlayCursor(VX_WIDGET_PIANO_ROLL, -1);
  }
  state.mPreviewState = VX_PREVIEW_STOPPED;
  EndRecordingWithPreview();
}

void VxTransportPage::StartRecording() {
  // One recording at a time: a second press during the count-in or the recording changes nothing.
  const int context = mCore.CurrentContext();
  if (context == VX_UI_CONTEXT_COUNT_IN || context == VX_UI_CONTEXT_RECORDING) return;
  VxPianoRollModel* roll = mCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL);
  const VxRollItem shown = roll ? roll->ShownItem() : VxRollItem{};
  if (std::holds_alternative<std::shared_ptr<VxPassage>>(shown)) {
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, std::string(kRecordPassageRefused), mCore.CloseTopPopupAction());
    return;
  }
  const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&shown);
  if (!phrase || !*phrase) {
    ReportError("Unknown object received!", kSiteRecordNothingShown, "FRAGMENT");
    return;
  }
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const std::shared_ptr<VxLane> track = song ? song->GetTrackByNumber((*phrase)->GetTrackNumber()) : nullptr;
  if (!track) {
    ReportError("Track of the recorded phrase not found!", kSiteRecordTrackMissing, "FRAGMENT");
    return;
  }
  // The note view scrolls its content itself and draws the count-in in its visible area's
  // coordinates: the visible corner is its origin.
  roll->StartRecording(track->GetChannel(), 0, 0);
  mCore.PushContext(VX_UI_CONTEXT_COUNT_IN);
}

void VxTransportPage::CountInStep() {
  VxPianoRollModel* roll = mCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL);
  if (!roll) return;
  const std::int64_t value = roll->CountIn() - 1;
  roll->SetCountIn(value);
  if (value != 0) return;
  mCore.PopContext();
  StartRecordingAfterCountIn();
}

void VxTransportPage::StartRecordingAfterCountIn() {
  // What the view shows now: the phrase page cancels a count-in when it shows something else.
  const VxRollItem shown = ShownInNoteView(mCore);
  const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&shown);
  if (!phrase || !*phrase) {
    if (VxPianoRollModel* roll = mCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL)) roll->SetCountIn(-1);
    return;
  }
  // The count-in context is gone and the recording one not yet on top: a preview stopped here
  // finishes no recording.
  StartPreview(**phrase);
  mCore.PushContext(VX_UI_CONTEXT_RECORDING);
}

void VxTransportPage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxTransportPage>(aActions, *this,
                                       {
                                           {VX_ACTION_PLAY, &VxTransportPage::Play},
                                           {VX_ACTION_PAUSE, &VxTransportPage::Pause},
                                           {VX_ACTION_STOP, &VxTransportPage::Stop},
                                           {VX_ACTION_PREVIEW_SHOWN_PHRASE, &VxTransportPage::PreviewShownPhrase},
                                           {VX_ACTION_START_RECORDING, &VxTransportPage::StartRecording},
                                       });
}
