// VxTransportPage: the song transport (play, pause, stop, the position slider and the time labels),
// the song-changed hook with the song length display, and the hand-over of the player to a preview.
//
// The song player state (State().mSongPlayerState) moves as follows:
//   STOPPED  no song in the player yet          -> start: load it, then play          -> PLAYING
//   READY    song loaded, stopped               -> start: play (seek to the position) -> PLAYING
//   PLAYING  playing                            -> pause toggle                       -> PAUSED
//   PAUSED   halted, keeps its position         -> start or pause toggle              -> PLAYING
//   ENDED    the run is over (end, preview)     -> start: reload the rendering, play  -> PLAYING
// The song-changed hook and a new current song put it to READY (STOPPED without a song).
// The preview phrase and note handlers and the recording start (declared in the header) belong to the
// phrase preview and stay to be defined with it.
#include "VxTransportPage.h"

#include <chrono>
#include <string>
#include <thread>

#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxTune.h"

namespace {

// Site codes of the consistency checks.
constexpr std::int64_t kSiteHookWithoutSong = 26384069;
constexpr std::int64_t kSiteSongAddedTwice = 68120398;
constexpr std::int64_t kSiteLengthWithoutSong = 12435465;

// The wait between starting the player and moving it to the stored position: the new player takes
// its first audio blocks before a seek reaches it.
constexpr std::chrono::milliseconds kSeekAfterStartWait{30};

constexpr const char* kResetTime = "00:00";

}  // namespace

VxTransportPage::VxTransportPage(VxScreenCore& aCore) : mCore(aCore) {}

// ---------------------------------------------------------------------------------------------------
// Buttons and the position slider

void VxTransportPage::OnPlayPressed() {
  if (mCore.Engine().HasCurrentSong()) PlaySong();
}

void VxTransportPage::OnPausePressed() {
  if (mCore.Engine().HasCurrentSong()) TogglePause();
}

void VxTransportPage::OnStopPressed() {
  if (mCore.Engine().HasCurrentSong()) StopSong(true);
}

bool VxTransportPage::OnPositionSliderPressed() {
  mCore.State().mUserHoldsPositionSlider = true;
  return true;
}

bool VxTransportPage::OnPositionSliderMoved() {
  if (mCore.State().mUserHoldsPositionSlider) TakePositionFromSlider();
  return true;
}

bool VxTransportPage::OnPositionSliderReleased() {
  VxScreenState& state = mCore.State();
  if (!state.mUserHoldsPositionSlider) return true;
  TakePositionFromSlider();
  print_("CURRENT TICK IS " + std::to_string(state.mSongPositionTicks), "CONTROLLER");
  state.mUserHoldsPositionSlider = false;
  // A stopped or ended song keeps the position for its next start.
  if (state.mSongPlayerState == VX_SONG_PLAYER_PLAYING || state.mSongPlayerState == VX_SONG_PLAYER_PAUSED) {
    mCore.Engine().SeekPlayer(state.mSongPositionTicks);
  }
  return true;
}

void VxTransportPage::TakePositionFromSlider() {
  VxScreenState& state = mCore.State();
  const double fraction = mCore.Host().SliderValue(VX_WIDGET_SONG_POSITION_SLIDER);
  state.mSongPositionTicks = static_cast<std::int64_t>(fraction * static_cast<double>(state.mSongLengthTicks));
  const auto seconds = static_cast<std::int64_t>(fraction * static_cast<double>(state.mSongLengthSeconds));
  mCore.Host().SetText(VX_WIDGET_SONG_POSITION_LABEL, VxScreenCore::MinutesSecondsText(seconds));
  mCore.MoveGridPlayCursor(state.mSongPositionTicks);
}

// ---------------------------------------------------------------------------------------------------
// Playing the song

void VxTransportPage::PlaySong() {
  VxScreenState& state = mCore.State();
  VxScreenEngine& engine = mCore.Engine();
  // The song and a preview share the player.
  if (state.mPreviewState == VX_PREVIEW_PLAYING || state.mPreviewState == VX_PREVIEW_SINGLE_NOTE) {
    if (mCore.Pages().stopPreview) mCore.Pages().stopPreview();
  }
  if (state.mSongPlayerState == VX_SONG_PLAYER_STOPPED) {
    // Loading renders the song anew, edits included.
    if (engine.LoadSongIntoPlayer() == 0) state.mSongPlayerState = VX_SONG_PLAYER_READY;
  } else if (state.mSongEditedSinceRender) {
    engine.RerenderSong();
    OnSongChanged();
    state.mSongEditedSinceRender = false;
  }
  if (state.mSongPlayerState == VX_SONG_PLAYER_ENDED) {
    if (engine.ReloadSongRendering() == 0) state.mSongPlayerState = VX_SONG_PLAYER_READY;
  }
  if (state.mSongPlayerState == VX_SONG_PLAYER_READY) {
    engine.StartPlayer();
    if (state.mSongPositionTicks > 0) {
      std::this_thread::sleep_for(kSeekAfterStartWait);
      engine.SeekPlayer(state.mSongPositionTicks);
    }
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
  } else if (state.mSongPlayerState == VX_SONG_PLAYER_PAUSED) {
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
    engine.ResumePlayer();
  }
}

void VxTransportPage::TogglePause() {
  VxScreenState& state = mCore.State();
  if (state.mSongPlayerState == VX_SONG_PLAYER_PLAYING) {
    state.mSongPlayerState = VX_SONG_PLAYER_PAUSED;
    mCore.Engine().PausePlayer();
  } else if (state.mSongPlayerState == VX_SONG_PLAYER_PAUSED) {
    state.mSongPlayerState = VX_SONG_PLAYER_PLAYING;
    mCore.Engine().ResumePlayer();
  }
}

void VxTransportPage::StopSong(bool aAlsoWhenPaused) {
  VxScreenState& state = mCore.State();
  const bool playing = state.mSongPlayerState == VX_SONG_PLAYER_PLAYING;
  const bool paused = state.mSongPlayerState == VX_SONG_PLAYER_PAUSED;
  if (!playing && !(paused && aAlsoWhenPaused)) return;
  // The state stays: a stopped playing song is noticed by the next tick (end of the song), a paused one
  // continues from the start.
  mCore.Engine().StopAndRewindPlayer();
  mCore.Host().SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 0.0);
  state.mSongPositionTicks = 0;
  mCore.Host().SetText(VX_WIDGET_SONG_POSITION_LABEL, kResetTime);
  mCore.MoveGridPlayCursor(0);
}

void VxTransportPage::FinishSongPlayback() {
  StopSong(true);
  mCore.State().mSongPlayerState = VX_SONG_PLAYER_ENDED;
}

void VxTransportPage::ReleasePlayerToPreview() {
  if (mCore.State().mSongPlayerState == VX_SONG_PLAYER_PLAYING) TogglePause();
  // The position stays: the next start reloads the song and plays on from there.
  mCore.State().mSongPlayerState = VX_SONG_PLAYER_ENDED;
}

// ---------------------------------------------------------------------------------------------------
// The current song

void VxTransportPage::ReloadSongIntoPlayer() { mCore.Engine().LoadSongIntoPlayer(); }

void VxTransportPage::DropCurrentSong() {
  mCore.Engine().DropCurrentSong();
  // Every view follows; the transport's share is RefreshLengthAndRewind (the refreshSongLength hook).
  mCore.RefreshForCurrentSong();
}

void VxTransportPage::OnSongChanged() {
  const std::shared_ptr<VxTune> song = mCore.Engine().CurrentSong();
  assert_(kSiteHookWithoutSong, song != nullptr);
  if (!song) return;
  song->SetUnsavedChanges(true);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  song->SetLastChangeTime(now.count());
  if (!song->IsInAlbum()) {
    const std::optional<int> added = mCore.Engine().AddCurrentSongToProject();
    assert_(kSiteSongAddedTwice, added != std::optional<int>(VX_SONG_ALREADY_IN_ALBUM));
    if (mCore.Pages().refillProjectSongList) mCore.Pages().refillProjectSongList();
    mCore.PostStatusMessage("You changed a " + song->GetOriginWord() +
                            " song. The song has been automatically added to the project.");
  } else if (mCore.Pages().refillProjectSongList) {
    mCore.Pages().refillProjectSongList();
  }
  RefreshSongLength();
}

void VxTransportPage::RefreshLengthAndRewind() {
  VxScreenState& state = mCore.State();
  VxScreenEngine& engine = mCore.Engine();
  if (engine.HasCurrentSong()) {
    const VxSongLength length = engine.CurrentSongLength();
    const std::int64_t seconds = length.mMinutes * 60 + length.mSeconds;
    mCore.Host().SetText(VX_WIDGET_SONG_LENGTH_LABEL, VxScreenCore::MinutesSecondsText(seconds));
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
}

void VxTransportPage::RefreshSongLength() {
  VxScreenState& state = mCore.State();
  assert_(kSiteLengthWithoutSong, mCore.Engine().HasCurrentSong());
  if (!mCore.Engine().HasCurrentSong()) {
    // Nothing to measure: the transport rests at the start.
    RefreshLengthAndRewind();
    return;
  }
  const VxSongLength length = mCore.Engine().CurrentSongLength();
  const std::int64_t seconds = length.mMinutes * 60 + length.mSeconds;
  mCore.Host().SetText(VX_WIDGET_SONG_LENGTH_LABEL, VxScreenCore::MinutesSecondsText(seconds));
  // The position follows the slider, measured with the lengths from before the change.
  TakePositionFromSlider();
  state.mSongLengthTicks = length.mTicks;
  state.mSongLengthSeconds = seconds;
  state.mSongPlayerState = VX_SONG_PLAYER_READY;
}
