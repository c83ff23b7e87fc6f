// The song transport on a fake widget host and a fake engine: the player states through play, pause,
// stop and the end of the song, seeking with the slider, the time texts, the song-changed hook and the
// length refresh when the current song changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLogCapture.h"
#include "VxCurrentSongDisplay.h"
#include "VxPlaybackDisplay.h"
#include "VxScreenCore.h"
#include "VxTransportPage.h"
#include "VxTune.h"

namespace {

using Calls = std::vector<std::string>;

// Drives a real transport page against fake ports and checks the player state, the widgets and the
// list of calls that reached the fake player. Button presses and slider calls may change the state
// and send calls at once, while following the player, ending a run and sending a waiting seek
// happen in Tick. A test therefore sets the fake player's status and tick first and calls Tick
// afterwards. The fixture starts with a song in the ready state and an empty call list; tests that
// need another state write it straight into Playback().
class Transport : public ::testing::Test {
 protected:
  // The song is put into the fake port after the page exists, so the page learns of it through
  // RefreshLengthAndRewind, which shows the length and makes the state ready. ClearPlayerCalls
  // then drops whatever this setup sent, so a test compares a list of its own calls.
  Transport() {
    mCore = std::make_unique<VxScreenCore>(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp);
    mPage = std::make_unique<VxTransportPage>(*mCore, mFakes.mCurrentSong, mFakes.mPlayback, mProjectSongs);
    // A song of 3 minutes 5 seconds, 370000 ticks long.
    mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
    // 370000 ticks over 185 seconds are 2000 ticks a second, which the expected values below build
    // on: tick 185000 is at 92.5 s.
    mFakes.mCurrentSong.mLength = VxSongLength{370000, 3, 5};
    mPage->RefreshLengthAndRewind();
    mFakes.ClearPlayerCalls();
  }

  int State() const { return mPage->Playback().mSongPlayerState; }
  std::string Position() const { return mHost.Text(VX_WIDGET_SONG_POSITION_LABEL); }
  double Slider() const { return mHost.SliderValue(VX_WIDGET_SONG_POSITION_SLIDER); }
  // A tick of the playback display.
  void Tick() { mPage->Display().RunPlaybackStep(); }
  // The text of the message box open on top, "" when none is.
  std::string OpenMessage() const {
    // Looks at the newest popup alone: if that one is closed, or is no message box, the result is
    // "" even when an older box is still open.
    if (mHost.mPopups.empty() || !mHost.mPopups.back().mOpen) return {};
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.mPopups.back().mRequest.mContent);
    return box ? box->mMessage : std::string();
  }
  // The player moved past its first blocks: the next tick follows it.
  void PlayerRunsAt(std::int64_t aTick) {
    // Changes the fake alone; the page notices nothing until the next Tick.
    mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
    mFakes.mPlayback.mPlayerTick = aTick;
  }
  // The press has to come first, because moves and releases without one are ignored. The slider
  // value is set before the move is reported, since the handler gets no value of its own.
  // aFraction runs from 0 to 1 over the whole song.
  void Drag(double aFraction) {
    mPage->OnPositionSliderPressed();
    mHost.SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, aFraction);
    mPage->OnPositionSliderMoved();
    mPage->OnPositionSliderReleased();
  }

  // Members are destroyed in reverse order, so the page goes before the core, the ports and the
  // song rows it was built with, and the log capture outlives them. Keep mPage last and mLog
  // first.
  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  std::unique_ptr<VxScreenCore> mCore;
  VxFakeProjectSongRows mProjectSongs;
  std::unique_ptr<VxTransportPage> mPage;
};

}  // namespace

TEST_F(Transport, TheLengthOfANewSongIsShownAndThePositionRewound) {
  EXPECT_EQ(mHost.Text(VX_WIDGET_SONG_LENGTH_LABEL), "03:05");
  // 3 * 60 + 5 = 185.
  EXPECT_EQ(mPage->Playback().mSongLengthSeconds, 185);
  EXPECT_EQ(mPage->Playback().mSongLengthTicks, 370000);
  EXPECT_EQ(Position(), "00:00");
  EXPECT_EQ(State(), VX_SONG_PLAYER_READY);

  // Without a song the same refresh ends in the stopped state instead of ready, with both lengths
  // at zero.
  mFakes.mCurrentSong.mSong.reset();
  mPage->RefreshLengthAndRewind();
  EXPECT_EQ(mHost.Text(VX_WIDGET_SONG_LENGTH_LABEL), "00:00");
  EXPECT_EQ(mPage->Playback().mSongLengthSeconds, 0);
  EXPECT_EQ(State(), VX_SONG_PLAYER_STOPPED);
  EXPECT_DOUBLE_EQ(Slider(), 0.0);
}

TEST_F(Transport, TimeTextsAreMinutesAndSeconds) {
  // Minutes are not carried into hours, so 6000 s gives 100 minutes and a third digit; 187 s is 3
  // * 60 + 7.
  const std::pair<std::int64_t, const char*> cases[] = {{0, "00:00"}, {187, "03:07"}, {6000, "100:00"}, {59, "00:59"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(VxPlaybackDisplay::MinutesSecondsText(seconds), text);
}

TEST_F(Transport, ButtonsDoNothingWithoutASong) {
  mFakes.mCurrentSong.mSong.reset();
  mPage->RefreshLengthAndRewind();
  // Cleared after the refresh, so an entry in the list could come from the three buttons alone.
  mFakes.ClearPlayerCalls();
  mPage->Play();
  mPage->Pause();
  mPage->Stop();
  EXPECT_TRUE(mFakes.PlayerCalls().empty());
  EXPECT_EQ(State(), VX_SONG_PLAYER_STOPPED);
}

TEST_F(Transport, PlayFromStoppedLoadsAndStartsInOnePress) {
  // The fixture leaves the state ready, where Play sends just "play". From stopped the song has to
  // be loaded first, hence the two calls.
  mPage->Playback().mSongPlayerState = VX_SONG_PLAYER_STOPPED;
  mPage->Play();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"load", "play"}));
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
}

TEST_F(Transport, AFailedLoadStartsNothingSaysWhyAndPlayRetries) {
  mPage->Playback().mSongPlayerState = VX_SONG_PLAYER_STOPPED;
  // A result other than 0 is a failure, and its number is repeated in the message box. The load
  // was tried, so "load" is recorded, but "play" must not follow it.
  mFakes.mPlayback.mLoadResult = 90123712;
  mPage->Play();
  EXPECT_EQ(State(), VX_SONG_PLAYER_STOPPED);
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"load"}));
  EXPECT_EQ(OpenMessage(), "The song could not be loaded into the player. Error 90123712.");
  // The box has to be closed here, or the last check could not tell an old message from a new one.
  mHost.PressMessageButton(mHost.mPopups.back().mId);
  mFakes.mPlayback.mLoadResult = 0;
  mPage->Play();
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
  EXPECT_EQ(OpenMessage(), "");
}

TEST_F(Transport, APlayerThatCannotStartOrReloadLeavesTheSongStoppedAndSaysWhy) {
  struct Case {
    const char* name;
    int songState;
    // Points at the result field in the fake that makes this step fail, so one loop can set the
    // code and put it back to 0.
    int* result;
    int code;
    const char* message;
    Calls calls;
  };
  const Case cases[] = {
      {"start refused",
       VX_SONG_PLAYER_READY,
       &mFakes.mPlayback.mStartResult,
       41230077,
       "The player could not start the song. Error 41230077.",
       {"play"}},
      {"reload refused",
       VX_SONG_PLAYER_ENDED,
       &mFakes.mPlayback.mReloadResult,
       41230078,
       "The song could not be loaded into the player. Error 41230078.",
       {"reload"}},
  };
  // The cases share one page, so each round sets its own state, empties the call list, and at the
  // end closes its box and clears its error code. Otherwise the first failure would leak into the
  // second case.
  for (const Case& c : cases) {
    mPage->Playback().mSongPlayerState = c.songState;
    *c.result = c.code;
    mFakes.ClearPlayerCalls();
    mPage->Play();
    // A refused start leaves the state as it was before the press, ready or ended, so another
    // press goes through the same step again.
    EXPECT_EQ(State(), c.songState) << c.name;
    EXPECT_EQ(mFakes.PlayerCalls(), c.calls) << c.name;
    EXPECT_EQ(OpenMessage(), c.message) << c.name;
    EXPECT_TRUE(mLog.Contains(c.message)) << c.name;
    mHost.PressMessageButton(mHost.mPopups.back().mId);
    *c.result = 0;
  }
}

TEST_F(Transport, PauseToggleAndStopWhilePaused) {
  mPage->Play();
  mPage->Pause();
  EXPECT_EQ(State(), VX_SONG_PLAYER_PAUSED);
  mPage->Pause();
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
  mPage->Pause();
  // Another page's stop leaves a paused song alone; the stop button does not.
  mPage->StopSong();
  EXPECT_EQ(State(), VX_SONG_PLAYER_PAUSED);
  // Stop on a paused song rewinds the player but keeps the state paused, which is why the next
  // Play sends "resume" and not "play".
  mPage->Stop();
  EXPECT_EQ(State(), VX_SONG_PLAYER_PAUSED);
  // The single "rewind" belongs to Stop; StopSong on the paused song sent nothing.
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play", "pause", "resume", "pause", "rewind"}));
  mPage->Play();
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
  EXPECT_EQ(mFakes.PlayerCalls().back(), "resume");
  EXPECT_EQ(Position(), "00:00");
}

TEST_F(Transport, TheDisplayFollowsThePlayerAndTheEndRewinds) {
  mPage->Play();
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes.mPlayback.mPlayerTick = 185000;  // half the song
  Tick();
  EXPECT_DOUBLE_EQ(Slider(), 0.5);
  // Half of 185 s is 92.5 s; the half second is dropped, which gives 01:32.
  EXPECT_EQ(Position(), "01:32");
  EXPECT_EQ(mPage->Playback().mSongPositionTicks, 185000);

  // The player stops by itself: the next tick ends the song.
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_FINISHED;
  Tick();
  EXPECT_EQ(State(), VX_SONG_PLAYER_ENDED);
  EXPECT_DOUBLE_EQ(Slider(), 0.0);
  EXPECT_EQ(Position(), "00:00");
  EXPECT_EQ(mPage->Playback().mSongPositionTicks, 0);

  // The next start reloads the rendering and plays from the beginning (no seek).
  mFakes.ClearPlayerCalls();
  mPage->Play();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"reload", "play"}));
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
}

TEST_F(Transport, StopWhilePlayingRewindsAndTheTickEndsTheRun) {
  mPage->Play();
  // Moves the slider off zero so that the rewind can be seen.
  mHost.SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 0.3);
  mPage->Stop();
  // Stop rewinds but does not change the state itself. The run ends on the tick that finds the
  // player finished.
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
  EXPECT_DOUBLE_EQ(Slider(), 0.0);
  EXPECT_EQ(Position(), "00:00");
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_FINISHED;
  Tick();
  EXPECT_EQ(State(), VX_SONG_PLAYER_ENDED);
}

TEST_F(Transport, ADragWhileStoppedIsUsedByTheNextStart) {
  Drag(0.5);
  // 0.5 * 370000 = 185000.
  EXPECT_EQ(mPage->Playback().mSongPositionTicks, 185000);
  EXPECT_EQ(Position(), "01:32");
  EXPECT_TRUE(mFakes.PlayerCalls().empty());  // nothing sent to the player
  EXPECT_TRUE(mLog.Contains("CURRENT TICK IS 185000"));
  mPage->Play();
  // The new player is moved there once it has taken its first blocks, on a later tick.
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play"}));
  // At player tick 0 the seek is held back, and the text keeps the dragged position instead of
  // jumping to the player's.
  PlayerRunsAt(0);
  Tick();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play"}));
  EXPECT_EQ(Position(), "01:32");
  // Tick 512 lets the seek go. The text still shows the target on this tick; following the player
  // would give 00:00, as 512 ticks are about a quarter of a second.
  PlayerRunsAt(512);
  Tick();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play", "seek 185000"}));
  EXPECT_EQ(Position(), "01:32");
  // The seek is sent once. From here the position follows the player again.
  PlayerRunsAt(185100);
  Tick();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play", "seek 185000"}));
  EXPECT_EQ(mPage->Playback().mSongPositionTicks, 185100);
}

TEST_F(Transport, AStopBeforeThePlayerMovedDropsTheWaitingSeek) {
  Drag(0.5);
  mPage->Play();
  mPage->Stop();
  // With the seek dropped, this tick simply follows the player to 800. A seek still waiting would
  // have added "seek 185000" to the list.
  PlayerRunsAt(800);
  Tick();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play", "rewind"}));
  EXPECT_EQ(mPage->Playback().mSongPositionTicks, 800);
}

TEST_F(Transport, ADragWhilePlayingSeeksAndTheTickLeavesTheSliderAloneMeanwhile) {
  mPage->Play();
  mFakes.ClearPlayerCalls();
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  // If the tick moved the slider during the drag, it would fall from 1.0 to about 0.003 (1000 /
  // 370000).
  mFakes.mPlayback.mPlayerTick = 1000;
  mPage->OnPositionSliderPressed();
  mHost.SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 1.0);
  mPage->OnPositionSliderMoved();
  Tick();
  EXPECT_DOUBLE_EQ(Slider(), 1.0);
  EXPECT_EQ(Position(), "03:05");
  mPage->OnPositionSliderReleased();
  // The move sent nothing; the one seek comes from the release.
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"seek 370000"}));
  EXPECT_FALSE(mPage->Playback().mUserHoldsPositionSlider);
}

TEST_F(Transport, MovesAndReleasesWithoutAPressChangeNothing) {
  // If the calls were accepted, the position would become 0.7 * 370000 = 259000 ticks. Both
  // handlers return true even though they ignore the call.
  mHost.SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 0.7);
  EXPECT_TRUE(mPage->OnPositionSliderMoved());
  EXPECT_TRUE(mPage->OnPositionSliderReleased());
  EXPECT_EQ(mPage->Playback().mSongPositionTicks, 0);
  EXPECT_EQ(Position(), "00:00");
  EXPECT_FALSE(mLog.Contains("CURRENT TICK IS"));
}

TEST_F(Transport, TheHandOverToAPreviewPausesAndMarksTheSongForReloading) {
  mPage->Play();
  mPage->Playback().mSongPositionTicks = 5000;
  mPage->ReleasePlayerToPreview();
  // Ended and not paused, because Play from paused would resume, while from ended it reloads the
  // song. Unlike the natural end, the hand-over keeps the position, so the later start seeks back
  // to 5000.
  EXPECT_EQ(State(), VX_SONG_PLAYER_ENDED);
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"play", "pause"}));
  mFakes.ClearPlayerCalls();
  mPage->Play();
  PlayerRunsAt(300);
  Tick();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"reload", "play", "seek 5000"}));
}

TEST_F(Transport, PlayStopsARunningPreviewFirst) {
  // Stopping a preview shows up in the fake as "rewind", so counting that word counts the stops.
  const auto stops = [this] {
    const Calls calls = mFakes.PlayerCalls();
    return std::count(calls.begin(), calls.end(), "rewind");
  };
  mPage->Playback().mPreviewState = VX_PREVIEW_PLAYING;
  mPage->Play();
  EXPECT_EQ(stops(), 1);
  EXPECT_EQ(mFakes.PlayerCalls().front(), "rewind") << "the preview stops before the song loads";
  EXPECT_EQ(mPage->Playback().mPreviewState, VX_PREVIEW_STOPPED);
  // The list is not cleared in between, so the count staying at 1 means that a preview which is
  // merely shown is not stopped.
  mPage->Pause();
  mPage->Playback().mPreviewState = VX_PREVIEW_SHOWN;
  mPage->Play();
  EXPECT_EQ(stops(), 1);
}

TEST_F(Transport, AnEditedSongIsRebuiltAndStampedBeforeItPlaysAgain) {
  mPage->Play();
  mPage->Playback().mSongPositionTicks = 2000;
  // Slider and stored position disagree on purpose. The expected 37000 is 0.1 * 370000; the stored
  // position would give 2000 and the new length 40000.
  mHost.SetSliderValue(VX_WIDGET_SONG_POSITION_SLIDER, 0.1);
  mPage->Playback().mSongEditedSinceRender = true;
  // A song already in the album is not added again, so no "add" appears among the calls.
  mFakes.mCurrentSong.mSong->SetInAlbum(true);
  mFakes.mCurrentSong.mLength = VxSongLength{400000, 3, 20};
  mFakes.ClearPlayerCalls();
  // Play is pressed while the state is playing; the edited flag makes it render anew instead of
  // loading or reloading.
  mPage->Play();
  PlayerRunsAt(300);
  Tick();
  // The hook took the position from the slider with the old lengths, then the new lengths.
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"rerender", "play", "seek 37000"}));
  EXPECT_FALSE(mPage->Playback().mSongEditedSinceRender);
  EXPECT_EQ(mHost.Text(VX_WIDGET_SONG_LENGTH_LABEL), "03:20");
  EXPECT_EQ(mPage->Playback().mSongLengthTicks, 400000);
  EXPECT_EQ(State(), VX_SONG_PLAYER_PLAYING);
  EXPECT_TRUE(mFakes.mCurrentSong.mSong->HasUnsavedChanges());
}

TEST_F(Transport, TheFirstChangeOfASongOutsideTheProjectAddsItAndSaysSo) {
  mFakes.mCurrentSong.mSong->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  // Paused, so that the return to ready after the change is visible.
  mPage->Playback().mSongPlayerState = VX_SONG_PLAYER_PAUSED;
  // Cut to whole seconds, so a stamp taken within the same second still passes the comparison
  // below.
  const auto before =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  mPage->OnSongChanged();
  EXPECT_TRUE(mFakes.mCurrentSong.mSong->IsInAlbum());
  EXPECT_TRUE(mFakes.mCurrentSong.mSong->HasUnsavedChanges());
  EXPECT_GE(mFakes.mCurrentSong.mSong->GetLastChangeTime(), before);
  EXPECT_EQ(mProjectSongs.mRedraws, 1);
  EXPECT_EQ(mCore->TakeStatusMessage(),
            "You changed a community song. The song has been automatically added to the project.");
  EXPECT_EQ(State(), VX_SONG_PLAYER_READY);

  // The song is now in the album: the rows are redrawn once more, but nothing is added or
  // announced a second time.
  mPage->OnSongChanged();
  EXPECT_EQ(mProjectSongs.mRedraws, 2);
  EXPECT_EQ(mCore->TakeStatusMessage(), "");
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"add"}));
}

TEST_F(Transport, TheHookWithoutASongIsReportedAndLeavesTheTransportAtRest) {
  mFakes.mCurrentSong.mSong.reset();
  // No refresh runs after the song is removed, so the page still holds the old length and the
  // ready state when the hook is called.
  mPage->OnSongChanged();
  mPage->RefreshSongLength();
  EXPECT_TRUE(mLog.Contains("26384069"));
  EXPECT_TRUE(mLog.Contains("12435465"));
  EXPECT_EQ(State(), VX_SONG_PLAYER_STOPPED);
  EXPECT_EQ(mHost.Text(VX_WIDGET_SONG_LENGTH_LABEL), "00:00");
}

TEST_F(Transport, DroppingTheSongRestsTheTransport) {
  mPage->Play();
  // Declared before the display that is built with it, so it is also destroyed after it.
  VxFakeNoteView noteView;
  VxCurrentSongDisplay views(*mCore, mFakes.mCurrentSong, noteView, *mPage);
  views.DropCurrentSong();
  EXPECT_FALSE(mFakes.mCurrentSong.HasCurrentSong());
  EXPECT_EQ(State(), VX_SONG_PLAYER_STOPPED);
  EXPECT_EQ(mHost.Text(VX_WIDGET_SONG_LENGTH_LABEL), "00:00");
  EXPECT_EQ(mHost.Text(VX_WIDGET_CURRENT_SONG_LABEL), "(No song)");
}

TEST_F(Transport, PlayWithoutTheAudioOutputSaysWhyAndStartsNothing) {
  mPage->Playback().mSongPlayerState = VX_SONG_PLAYER_STOPPED;
  mFakes.mPlayback.mAudioOutputFailed = true;
  mPage->Play();
  EXPECT_EQ(State(), VX_SONG_PLAYER_STOPPED);
  // Not even "load" is recorded: the missing audio output stops Play before it touches the player.
  EXPECT_TRUE(mFakes.PlayerCalls().empty());
  const std::vector<VxPopupId> open = mHost.OpenPopups();
  // An assertion, because the lines below take the first open popup and need one to exist.
  ASSERT_EQ(open.size(), 1u);
  const auto* box = std::get_if<VxMessageBoxContent>(&mHost.FindPopup(open.front())->mRequest.mContent);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->mMessage, VX_TEXT_NO_AUDIO_OUTPUT);
  mHost.PressMessageButton(open.front());
  EXPECT_TRUE(mHost.OpenPopups().empty());
}

TEST_F(Transport, AnEditOfAProjectSongAfterASaveMarksTheProjectUnsavedAgain) {
  mFakes.mCurrentSong.mSong->SetInAlbum(true);
  // Stands for the state after a save, so the hook alone can set the flag again.
  mFakes.mProject.mProjectUnsaved = false;
  mPage->OnSongChanged();
  EXPECT_TRUE(mFakes.mCurrentSong.mSong->HasUnsavedChanges());
  EXPECT_TRUE(mFakes.mProject.IsProjectUnsaved());
}
