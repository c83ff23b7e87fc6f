// Previews and the start of a recording on the fake widget host and the fake engine: the preview button
// with each thing the note view may show, the hand-over of the one player between the song and a
// preview, note previews, the tick that follows and ends a phrase preview, the record button's refusals,
// the count-in, and the recording that ends with its preview however that preview ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLogCapture.h"
#include "VxPhrasePage.h"
#include "VxPianoRollModel.h"
#include "VxPlaybackDisplay.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxSynthDriver.h"
#include "VxTransportPage.h"
#include "VxTuneTestKit.h"

namespace {

using Calls = std::vector<std::string>;

// The transport as the phrase page sees it: the real one, with the song-changed hook counted instead.
class CountingTransport : public VxSongTransport {
 public:
  // Both arguments are kept as references, so the page and the counter must outlive this object.
  // The fixture declares them before it for that reason.
  CountingTransport(VxTransportPage& aTransport, int& aSongChanges)
      : mTransport(aTransport), mSongChanges(aSongChanges) {}
  void Play() override { mTransport.Play(); }
  void StopSong(bool aAlsoWhenPaused) override { mTransport.StopSong(aAlsoWhenPaused); }
  // Counted and not forwarded, so a finished recording can be checked by the number of song
  // changes it reports. The other overrides pass straight through, and state read here or on the
  // real page is the same.
  void OnSongChanged() override { ++mSongChanges; }
  void ReloadSongIntoPlayer() override { mTransport.ReloadSongIntoPlayer(); }
  void StartPreview(const VxNoteSource& aSource) override { mTransport.StartPreview(aSource); }
  void StopPreview() override { mTransport.StopPreview(); }
  void RefreshLengthAndRewind() override { mTransport.RefreshLengthAndRewind(); }
  void RefreshSongPosition() override { mTransport.RefreshSongPosition(); }
  const VxPlaybackState& Playback() const override { return mTransport.Playback(); }
  void SetPreviewState(int aState) override { mTransport.SetPreviewState(aState); }
  void SetSongPlayerState(int aState) override { mTransport.SetSongPlayerState(aState); }
  void SetSongEditedSinceRender(bool aEdited) override { mTransport.SetSongEditedSinceRender(aEdited); }

 private:
  VxTransportPage& mTransport;
  // A reference to the fixture's own counter: a test that sets mSongChanges back to 0 between
  // cases restarts the count here too.
  int& mSongChanges;
};

// Wires the real transport page, edit service and phrase page to fake ports and a fake widget
// host. Time and the player stand still unless a test moves them: it sets the player's tick and
// status by hand and then calls Tick().
class PreviewAndRecording : public ::testing::Test {
 protected:
  // The initialisers follow the declaration order of the members, since each page takes references
  // to objects built before it. One fake object may fill two ports, as mHelp and mPhrase do here.
  PreviewAndRecording()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mTransport(mCore, mFakes.mCurrentSong, mFakes.mPlayback, mProjectSongs),
        mTransportSeenByPhrases(mTransport, mSongChanges),
        mEdits(mCore, VxSongEditPorts{mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mProject},
               mTransportSeenByPhrases),
        mPhrasePage(
            mCore,
            VxPhrasePagePorts{mFakes.mHelp, mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mPhrase},
            mTransportSeenByPhrases, mEdits) {
    // As the main screen hands them over.
    mTransport.AttachRecordingEnd(mPhrasePage);

    mSong = std::make_shared<VxTune>();
    AddTrack(*mSong, "Bass", 0);
    // The second track has index 1 and channel 6. The two numbers differ on purpose of the checks:
    // a recording on the phrase's track 1 must show channel 6, not 1.
    AddTrack(*mSong, "Lead", 6);
    mPhrase = std::make_shared<VxPhrase>();
    mPhrase->SetTrackNumber(1);
    mPhrase->SetModelNumber(1);
    mPhrase->AddNote(60, 0, 1000, 100);
    mPassage = AddPassage(*mSong, 1, 1, 1, {});
    // The passage has mPhrase as its source, yet the two are different things to show: both can be
    // previewed, while recording accepts the phrase and refuses the passage.
    mPassage->SetSourcePhrase(mPhrase);
    mFakes.mCurrentSong.mSong = mSong;
    // The length is 40000 ticks, or 0 minutes and 20 seconds. It is set before
    // RefreshLengthAndRewind() below, so the transport starts out with this song's length.
    mFakes.mCurrentSong.mLength = VxSongLength{40000, 0, 20};
    mHost.mPianoRoll.SetViewSize(1060, 924);
    mHost.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE);
    mTransport.RefreshLengthAndRewind();
  }

  void Show(const std::shared_ptr<VxNoteSource>& aShown) { mPhrasePage.ShowInNoteViewWithSelectors(aShown); }
  // The song plays (from the start), with the player's calls forgotten.
  void PlaySong() {
    // The status is set to playing by hand after the start, because later ticks read it. The calls
    // are cleared last, so a test compares just the calls made after the song began.
    mTransport.PlaySong();
    ASSERT_EQ(mTransport.Playback().mSongPlayerState, VX_SONG_PLAYER_PLAYING);
    mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
    mFakes.ClearPlayerCalls();
  }
  // One application tick: the playback display, then the count-in or the recording step.
  void Tick() {
    // The playback step goes first because it may end a preview and with it the recording. The
    // context is then no longer the recording one, and the held notes are not lengthened again in
    // that tick.
    mTransport.Display().RunPlaybackStep();
    if (mCore.CurrentContext() == VX_UI_CONTEXT_COUNT_IN) mTransport.CountInStep();
    // A second test of the context and not an else: the count-in step above may have just switched
    // to recording, and then the first recording step belongs to the same tick.
    if (mCore.CurrentContext() == VX_UI_CONTEXT_RECORDING) mPhrasePage.LengthenHeldNotes();
  }
  void Ticks(int aCount) {
    for (int i = 0; i < aCount; ++i) Tick();
  }
  // Record pressed on the shown phrase and the whole count-in ticked away: the recording runs.
  void RecordAfterCountIn() {
    mTransport.StartRecording();
    ASSERT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_COUNT_IN);
    // The preview starts inside the 30th tick, so 29 are run first and the player is then marked
    // as playing. A finished status left by an earlier case would make the tick after the start
    // end the new preview at once.
    Ticks(29);
    mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
    Tick();
    ASSERT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_RECORDING);
  }
  void Play(int aType, int aKey, int aVelocity, std::int64_t aTick) {
    // The player's position is set before the event is handed over, since it gives the note its
    // time: a key pressed at 500 and released at 1100 becomes a note at 500 of length 600.
    mFakes.mPlayback.mPlayerTick = aTick;
    VxMidiInputEvent event{aType, 0, aKey, aVelocity};
    EXPECT_TRUE(mPhrasePage.OnMidiInput(event));
  }
  int PreviewState() const { return mTransport.Playback().mPreviewState; }
  std::int64_t RollCursor() { return mHost.mCursors[std::string(VX_WIDGET_PIANO_ROLL)]; }
  // Gives the message of the newest popup. The result is empty both when there is no popup and
  // when the newest one is not a message box.
  std::string LastMessage() {
    if (mHost.mPopups.empty()) return {};
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.mPopups.back().mRequest.mContent);
    return box ? box->mMessage : std::string();
  }

  // Declaration order matters from here on: members are built from top to bottom and destroyed in
  // reverse, so the pages go away before the host, the fakes and the core they refer to.
  VxLogCapture mCapture;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore;
  VxFakeProjectSongRows mProjectSongs;
  int mSongChanges = 0;
  VxTransportPage mTransport;
  CountingTransport mTransportSeenByPhrases;
  VxSongEditService mEdits;
  VxPhrasePage mPhrasePage;
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxPhrase> mPhrase;
  std::shared_ptr<VxPassage> mPassage;
};

}  // namespace

TEST_F(PreviewAndRecording, ThePreviewButtonWithNothingShownLeavesAPlayingSongAlone) {
  PlaySong();
  mTransport.PreviewShownPhrase();
  // Not even a pause is sent: whether there is something to preview is settled before the player
  // is taken from the song.
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});
  EXPECT_EQ(mTransport.Playback().mSongPlayerState, VX_SONG_PLAYER_PLAYING);
  EXPECT_EQ(PreviewState(), VX_PREVIEW_NOTHING);
}

TEST_F(PreviewAndRecording, APreviewTakesThePlayerFromTheSongInEveryState) {
  // One starting state of the song, the thing shown, and the exact player calls expected. A pause
  // is expected just for the playing song; a paused or stopped one gives up the player without it.
  struct Case {
    const char* name;
    int songState;
    std::shared_ptr<VxNoteSource> shown;
    Calls calls;
  };
  const Case cases[] = {
      {"phrase over a playing song", VX_SONG_PLAYER_PLAYING, mPhrase, {"pause", "preview phrase"}},
      {"passage over a playing song", VX_SONG_PLAYER_PLAYING, mPassage, {"pause", "preview passage"}},
      {"phrase over a paused song", VX_SONG_PLAYER_PAUSED, mPhrase, {"preview phrase"}},
      {"phrase over a stopped song", VX_SONG_PLAYER_READY, mPhrase, {"preview phrase"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.shown);
    // The state is written directly, without running the player into it. The calls are cleared
    // after this and after Show(), so the list holds what the preview itself did.
    mTransport.Playback().mSongPlayerState = c.songState;
    mFakes.ClearPlayerCalls();
    mTransport.PreviewShownPhrase();
    EXPECT_EQ(mFakes.PlayerCalls(), c.calls);
    EXPECT_EQ(PreviewState(), VX_PREVIEW_PLAYING);
    // The next start of the song loads it into the player again.
    EXPECT_EQ(mTransport.Playback().mSongPlayerState, VX_SONG_PLAYER_ENDED);
    // Without this stop the preview would still run in the next case, and starting another over a
    // running one adds a rewind.
    mTransport.StopPreview();
  }
}

TEST_F(PreviewAndRecording, PlayingTheSongStopsThePreviewAndLoadsTheSongAgain) {
  Show(mPhrase);
  PlaySong();
  // This tick lets the transport take 4000 as the song's position. The preview later moves the
  // same player to 700, but the song's place must survive that, as the final seek shows.
  mFakes.mPlayback.mPlayerTick = 4000;
  Tick();
  mTransport.PreviewShownPhrase();
  mFakes.mPlayback.mPlayerTick = 700;
  Tick();
  EXPECT_EQ(mTransport.Playback().mPreviewPositionTicks, 700);
  EXPECT_EQ(RollCursor(), 700);
  mFakes.ClearPlayerCalls();

  mTransport.Play();
  EXPECT_EQ(PreviewState(), VX_PREVIEW_STOPPED);
  EXPECT_EQ(mTransport.Playback().mPreviewPositionTicks, -1);
  EXPECT_EQ(RollCursor(), -1);
  EXPECT_EQ(mTransport.Playback().mSongPlayerState, VX_SONG_PLAYER_PLAYING);
  // The song goes back to where it was once the new player has moved.
  mFakes.mPlayback.mPlayerTick = 200;
  Tick();
  // The rewind comes from stopping the preview, reload and play from starting the song. The seek
  // follows in the tick that sees the player at 200, so it is missing if no tick runs after
  // Play().
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"rewind", "reload", "play", "seek 4000"}));
}

TEST_F(PreviewAndRecording, ANewPreviewStopsTheRunningOneFirst) {
  Show(mPhrase);
  mTransport.PreviewShownPhrase();
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes.mPlayback.mPlayerTick = 1200;
  Tick();
  mFakes.ClearPlayerCalls();
  mTransport.PreviewNote(VxJson{{"track", 1}, {"note", 64}, {"length", 300}, {"velocity", 90}, {"index", 0}});
  // Each note reads pitch@start/length/velocity. The second is a silent note of 2 ticks, placed
  // 1000 ticks after the end of the first: 300 + 1000 = 1300.
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"rewind", "preview notes 64@0/300/90 64@1300/2/0"}));
  EXPECT_EQ(RollCursor(), -1);
  EXPECT_EQ(PreviewState(), VX_PREVIEW_SINGLE_NOTE);

  // A note run never moved the cursor, so its stop leaves the cursor where the phrase put it.
  mHost.SetPlayCursor(VX_WIDGET_PIANO_ROLL, 500);
  mFakes.ClearPlayerCalls();
  mTransport.PreviewShownPhrase();
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"rewind", "preview phrase"}));
  EXPECT_EQ(RollCursor(), 500);
  EXPECT_EQ(PreviewState(), VX_PREVIEW_PLAYING);
}

TEST_F(PreviewAndRecording, ANotePreviewIsNotFollowedByTheTick) {
  mTransport.PreviewNote(VxJson{{"track", 0}, {"note", 140}, {"length", 250}, {"velocity", -3}});
  // Pitch and velocity are held to the MIDI range, so 140 becomes 127 and -3 becomes 0. The silent
  // closing note starts at 250 + 1000 = 1250.
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"preview notes 127@0/250/0 127@1250/2/0"}));
  // A finished player would end a phrase preview at the next tick. A note preview has its own
  // state, which the tick passes over, so it stays until something stops or replaces it.
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_FINISHED;
  mFakes.ClearPlayerCalls();
  Ticks(3);
  EXPECT_EQ(PreviewState(), VX_PREVIEW_SINGLE_NOTE);
  EXPECT_EQ(mTransport.Playback().mPreviewPositionTicks, -1);
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});
}

TEST_F(PreviewAndRecording, ANoteRequestWithoutItsNumbersIsReportedAndPlaysNothing) {
  // Three ways to be unusable: the track is missing, the note is text and not a number, and the
  // request is not an object at all.
  const VxJson requests[] = {
      VxJson{{"note", 60}, {"length", 100}, {"velocity", 90}},
      VxJson{{"track", 0}, {"note", "C4"}, {"length", 100}, {"velocity", 90}},
      VxJson::array(),
  };
  for (const VxJson& request : requests) {
    SCOPED_TRACE(request.dump());
    // Cleared for each request, so that every one must log the error itself and cannot pass on the
    // message of the one before.
    mCapture.Clear();
    mTransport.PreviewNote(request);
    EXPECT_TRUE(mCapture.Contains("83401756"));
  }
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});
  EXPECT_EQ(PreviewState(), VX_PREVIEW_NOTHING);
}

TEST_F(PreviewAndRecording, TheTickEndsAPhrasePreviewWhenThePlayerStops) {
  Show(mPassage);
  mTransport.PreviewShownPhrase();
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  mFakes.mPlayback.mPlayerTick = 3000;
  Tick();
  EXPECT_EQ(RollCursor(), 3000);
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_FINISHED;
  mFakes.ClearPlayerCalls();
  // This one tick does the whole ending: it rewinds the player, marks the preview stopped and sets
  // both the preview position and the roll's cursor to -1.
  Tick();
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{"rewind"});
  EXPECT_EQ(PreviewState(), VX_PREVIEW_STOPPED);
  EXPECT_EQ(mTransport.Playback().mPreviewPositionTicks, -1);
  EXPECT_EQ(RollCursor(), -1);
  // Nothing left to stop.
  mFakes.ClearPlayerCalls();
  Tick();
  mTransport.StopPreview();
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});
}

TEST_F(PreviewAndRecording, StoppingWithoutAPreviewTouchesNeitherThePlayerNorARecording) {
  Show(mPhrase);
  // The recording context is pushed by hand with no preview running. StopPreview() ends a
  // recording along with a running preview, so with none it must leave the context and the status
  // message alone.
  mCore.PushContext(VX_UI_CONTEXT_RECORDING);
  mTransport.StopPreview();
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_RECORDING);
  EXPECT_EQ(mCore.TakeStatusMessage(), "");
}

// The button depends on whether anything is shown, not on its kind. The kind is checked when
// recording starts, as the next test shows.
TEST_F(PreviewAndRecording, RecordCanBePressedOnlyWhileTheViewShowsSomething) {
  const std::string record(VX_WIDGET_RECORD_BUTTON);
  Show(nullptr);
  EXPECT_FALSE(mHost.mEnabled[record]);
  Show(mPhrase);
  EXPECT_TRUE(mHost.mEnabled[record]);
  Show(nullptr);
  EXPECT_FALSE(mHost.mEnabled[record]);
  Show(mPassage);  // a passage says why it cannot be recorded into
  EXPECT_TRUE(mHost.mEnabled[record]);
}

TEST_F(PreviewAndRecording, RecordRefusesAPassageAndReportsAnEmptyView) {
  Show(mPassage);
  mTransport.StartRecording();
  EXPECT_EQ(LastMessage(), "Only notes for original fragments can be recorded!");
  EXPECT_EQ(mCore.ContextStack(), std::vector<int>{VX_UI_CONTEXT_NONE});
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), -1);

  // The box of the first refusal is still in the list, so the count is compared with this one. An
  // empty view is reported in the log and adds no box.
  const std::size_t boxes = mHost.mPopups.size();
  Show(nullptr);
  mTransport.StartRecording();
  EXPECT_TRUE(mCapture.Contains("Unknown object received!"));
  EXPECT_TRUE(mCapture.Contains("47748231"));
  EXPECT_EQ(mHost.mPopups.size(), boxes);
  EXPECT_EQ(mCore.ContextStack(), std::vector<int>{VX_UI_CONTEXT_NONE});
}

TEST_F(PreviewAndRecording, TheCountInRunsThirtyTicksThenThePreviewStartsAndRecords) {
  Show(mPhrase);
  PlaySong();
  mTransport.StartRecording();
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), 30);
  EXPECT_EQ(mHost.mPianoRoll.RecordingChannel(), 6);  // the phrase's track
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_COUNT_IN);
  Tick();
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), 29);
  // Record again during the count-in: nothing changes.
  mTransport.StartRecording();
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), 29);
  EXPECT_EQ(mCore.ContextStack(), (std::vector<int>{VX_UI_CONTEXT_NONE, VX_UI_CONTEXT_COUNT_IN}));
  // With the tick before, 28 ticks have passed and the count shows 30 - 28 = 2. The two ticks that
  // follow are run singly to look at the change to recording.
  Ticks(27);
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), 2);
  // The song plays on through the count-in.
  EXPECT_EQ(mTransport.Playback().mSongPlayerState, VX_SONG_PLAYER_PLAYING);
  VxMidiInputEvent early{VX_MIDI_NOTE_ON, 0, 50, 90};
  EXPECT_FALSE(mPhrasePage.OnMidiInput(early));  // not taken during the count-in
  EXPECT_EQ(mPhrase->GetNotes()->size(), 1u);
  // The song keeps the player for the whole count-in; its pause comes together with the start of
  // the preview.
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});

  Tick();
  mFakes.mPlayback.mPlayerTick = 40;
  Tick();  // the 30th tick: the preview starts, the recording context goes on top, the first step runs
  // The count stays at 0 while the recording runs and becomes -1 when it is over, so 0 and -1 are
  // not interchangeable. The recording context has replaced the count-in's on the stack and does
  // not sit above it.
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), 0);
  EXPECT_EQ(mCore.ContextStack(), (std::vector<int>{VX_UI_CONTEXT_NONE, VX_UI_CONTEXT_RECORDING}));
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"pause", "preview phrase"}));
  EXPECT_EQ(PreviewState(), VX_PREVIEW_PLAYING);
  EXPECT_EQ(mTransport.Playback().mSongPlayerState, VX_SONG_PLAYER_ENDED);
  // Record during the recording: ignored as well.
  mTransport.StartRecording();
  EXPECT_EQ(mCore.ContextStack(), (std::vector<int>{VX_UI_CONTEXT_NONE, VX_UI_CONTEXT_RECORDING}));
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), 0);
}

TEST_F(PreviewAndRecording, APreviewRunningWhenTheCountInEndsStopsWithoutFinishingARecording) {
  Show(mPhrase);
  mTransport.StartRecording();
  // The note preview runs during the count-in. It has to be stopped before the recording is under
  // way, or its stop would finish the recording just begun, with a message and a song change.
  mTransport.PreviewNote(VxJson{{"track", 1}, {"note", 64}, {"length", 300}, {"velocity", 90}});
  mFakes.ClearPlayerCalls();
  mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_PLAYING;
  Ticks(30);
  EXPECT_EQ(mFakes.PlayerCalls(), (Calls{"rewind", "preview phrase"}));
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_RECORDING);
  EXPECT_EQ(mCore.TakeStatusMessage(), "");
  EXPECT_EQ(mSongChanges, 0);
}

TEST_F(PreviewAndRecording, TheRecordingEndsWithItsPreviewHoweverThePreviewEnds) {
  // A way for the preview to end, as an action run in the middle of a recording. Each must leave
  // the same notes behind, whichever path it takes.
  struct Case {
    const char* name;
    std::function<void()> end;
    bool songPlays;  // the song is rebuilt with the recorded notes at once, and says so
  };
  const Case cases[] = {
      {"the phrase played to its end",
       [this] {
         // The playback step of this tick ends the preview and the recording, so the note still
         // held keeps the length it reached at 1800.
         mFakes.mPlayback.mPlayerStatus = VX_MIDI_PLAYER_FINISHED;
         Tick();
       },
       false},
      {"the song's play button", [this] { mTransport.Play(); }, true},
      {"a note picked for its preview",
       [this] {
         mTransport.PreviewNote(VxJson{{"track", 1}, {"note", 40}, {"length", 10}, {"velocity", 9}});
       },
       false},
      {"another phrase shown", [this] { Show(mPassage); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The phrase is shared by all cases, so its notes and origin are put back first. Otherwise the
    // notes and the recorded origin of the last case would already be there.
    mPhrase->ClearNotes();
    mPhrase->SetOrigin(VX_PHRASE_ORIGIN_PACK);
    Show(mPhrase);
    mSongChanges = 0;
    mFakes.mPlayback.mPlayerTick = 0;
    RecordAfterCountIn();
    mFakes.ClearPlayerCalls();
    Play(VX_MIDI_NOTE_ON, 70, 90, 500);
    Play(VX_MIDI_NOTE_ON, 72, 80, 600);
    Play(VX_MIDI_NOTE_OFF, 70, 0, 1100);
    mFakes.mPlayback.mPlayerTick = 1800;
    Tick();  // the held key grows with the player
    c.end();
    EXPECT_EQ(mCore.ContextStack(), std::vector<int>{VX_UI_CONTEXT_NONE});
    EXPECT_EQ(mHost.mPianoRoll.CountIn(), -1);
    std::vector<std::vector<std::int64_t>> notes;
    for (const auto& note : *mPhrase->GetNotes()) {
      notes.push_back({note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity()});
    }
    // Key 70 is released at 1100, which gives 1100 - 500 = 600. Key 72 is never released and ends
    // with the player's last position: 1800 - 600 = 1200.
    EXPECT_EQ(notes, (std::vector<std::vector<std::int64_t>>{{70, 500, 600, 90}, {72, 600, 1200, 80}}));
    EXPECT_EQ(mPhrase->GetOrigin(), VX_PHRASE_ORIGIN_RECORDED);
    EXPECT_EQ(mSongChanges, 1);
    if (c.songPlays) {
      // Ending the recording marks the song as edited, and starting the song then renders it anew
      // and clears the mark. The other endings leave the mark for a later start.
      const Calls calls = mFakes.PlayerCalls();
      EXPECT_NE(std::find(calls.begin(), calls.end(), "rerender"), calls.end());
      EXPECT_FALSE(mTransport.Playback().mSongEditedSinceRender);
      mCore.TakeStatusMessage();
    } else {
      EXPECT_EQ(mCore.TakeStatusMessage(), "MIDI recorded successfully.");
      EXPECT_TRUE(mTransport.Playback().mSongEditedSinceRender);
    }
    // Later input is not taken.
    VxMidiInputEvent late{VX_MIDI_NOTE_ON, 0, 75, 90};
    EXPECT_FALSE(mPhrasePage.OnMidiInput(late));
    // The picked note's preview may still be running here; it is stopped so the next case counts
    // in with no preview.
    mTransport.StopPreview();
  }
}

TEST_F(PreviewAndRecording, ShowingSomethingElseCallsTheCountInOff) {
  Show(mPhrase);
  mTransport.StartRecording();
  Ticks(5);
  Show(mPassage);
  EXPECT_EQ(mCore.ContextStack(), std::vector<int>{VX_UI_CONTEXT_NONE});
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), -1);
  // More ticks than the 25 that were left, so a count-in that went on unseen would start its
  // preview here and show up in the player's calls.
  Ticks(30);
  EXPECT_EQ(mFakes.PlayerCalls(), Calls{});
  EXPECT_EQ(PreviewState(), VX_PREVIEW_SHOWN);
}
