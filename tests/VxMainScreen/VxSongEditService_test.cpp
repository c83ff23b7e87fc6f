// The song-edit service over the fakes of its ports and the real transport: an edit whose new rendering (or new
// player) fails is told as a failed Play is, the edit stays and counts as a change, and the next Play
// after a note edit does not play the song as it was before the edit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLane.h"
#include "VxLogCapture.h"
#include "VxPassage.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxTransportPage.h"
#include "VxTune.h"
#include "VxTuneTestKit.h"

namespace {

constexpr int kRenderFailure = 61728394;

// The project whose song takes a new tempo.
class RetimingProject : public VxFakeProjectPort {
 public:
  bool SetProjectSongProperties(std::int64_t, const std::string&, const std::string&,
                                std::optional<std::int64_t> aTempo) override {
    return aTempo.has_value();
  }
};

class SongEdits : public ::testing::Test {
 protected:
  SongEdits()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mTransport(mCore, mFakes.mCurrentSong, mFakes.mPlayback, mProjectSongs),
        mEdits(mCore, VxSongEditPorts{mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mRetimingProject},
               mTransport) {
    mSong = std::make_shared<VxTune>();
    mSong->SetInAlbum(true);
    mBass = AddTrack(*mSong, "Bass", 0);
    mLead = AddTrack(*mSong, "Lead", 1);
    mPassage = AddPassage(*mSong, 0, 1, 1, {{36, 0, 3000, 100}});
    mVerse = AddPart(*mSong, 1, 1, "Verse");
    mFakes.mCurrentSong.mSong = mSong;
    mFakes.mCurrentSong.mLength = VxSongLength{40000, 0, 20};
    mTransport.RefreshLengthAndRewind();
    mFakes.ClearPlayerCalls();
  }

  // The text of the message box open on top, "" when none is.
  std::string OpenMessage() const {
    if (mHost.mPopups.empty() || !mHost.mPopups.back().mOpen) return {};
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.mPopups.back().mRequest.mContent);
    return box ? box->mMessage : std::string();
  }

  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;  // the session, the help, the current song, the player and the phrases
  RetimingProject mRetimingProject;
  VxScreenCore mCore;
  VxFakeProjectSongRows mProjectSongs;
  VxTransportPage mTransport;
  VxSongEditService mEdits;
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxLane> mBass, mLead;
  std::shared_ptr<VxPassage> mPassage;
  std::shared_ptr<VxPartModel> mVerse;
};

}  // namespace

TEST_F(SongEdits, AnEditWhoseRenderingFailsIsToldAsAFailedPlayAndStillCounts) {
  struct Case {
    const char* mName;
    int* mResult;  // the engine's answer that fails
    std::function<void()> mEdit;
    std::string mPlayerCall;
  };
  const Case cases[] = {
      {"place a passage", &mFakes.mPlayback.mRerenderResult, [this] { mEdits.PlacePassage(mVerse, mPassage); },
       "rerender"},
      {"mute a track", &mFakes.mPlayback.mRerenderResult, [this] { mEdits.SetTrackMuted(mLead, true); }, "rerender"},
      {"solo a track", &mFakes.mPlayback.mRerenderResult, [this] { mEdits.SoloTrack(0); }, "rerender"},
      {"change a variation", &mFakes.mPlayback.mRerenderResult,
       [this] {
         mEdits.SetPassageVariation(mPassage, VxJson{{"Type", 1}, {"Octaves", 1}});
       },
       "rerender"},
      {"give a track new settings", &mFakes.mPlayback.mLoadResult,
       [this] {
         mEdits.ApplyTrackSettings(mBass, VxTrackSettings{"Low", 90, 0, 100, nullptr});
       },
       "load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const int changesBefore = mFakes.mCurrentSong.mSongChangeMarks;
    *c.mResult = kRenderFailure;
    c.mEdit();
    *c.mResult = 0;
    EXPECT_EQ(OpenMessage(), "The song could not be loaded into the player. Error 61728394.");
    EXPECT_TRUE(mLog.Contains("The song could not be loaded into the player. Error 61728394."));
    EXPECT_EQ(mFakes.PlayerCalls().back(), c.mPlayerCall);
    // The edit stays in the song and counts as a change of it.
    EXPECT_EQ(mFakes.mCurrentSong.mSongChangeMarks, changesBefore + 1);
    mHost.PressMessageButton(mHost.mPopups.back().mId);
    EXPECT_EQ(OpenMessage(), "");
  }
  EXPECT_EQ(mSong->CountMutedTracks(), 1);
  EXPECT_EQ(mBass->GetName(), "Low");
}

TEST_F(SongEdits, ANewTempoWhoseRenderingFailsIsToldAsAFailedPlay) {
  mFakes.mPlayback.mRerenderResult = kRenderFailure;
  mEdits.SetProjectSongProperties(0, "Ann", "Tune", 95);
  EXPECT_EQ(OpenMessage(), "The song could not be loaded into the player. Error 61728394.");

  // Artist and title alone need no new rendering.
  mHost.PressMessageButton(mHost.mPopups.back().mId);
  mFakes.ClearPlayerCalls();
  mEdits.SetProjectSongProperties(0, "Ann", "Tune", std::nullopt);
  EXPECT_TRUE(mFakes.PlayerCalls().empty());
  EXPECT_EQ(OpenMessage(), "");
}

TEST_F(SongEdits, PlayAfterANoteEditWhoseRenderingFailsPlaysNothingAndTriesAgain) {
  mTransport.SetSongEditedSinceRender(true);
  mFakes.mPlayback.mRerenderResult = kRenderFailure;
  mTransport.Play();
  EXPECT_EQ(mFakes.PlayerCalls(), std::vector<std::string>{"rerender"});
  EXPECT_EQ(OpenMessage(), "The song could not be loaded into the player. Error 61728394.");
  EXPECT_FALSE(mTransport.Playback().IsSongPlaying());
  EXPECT_TRUE(mTransport.Playback().mSongEditedSinceRender);

  mHost.PressMessageButton(mHost.mPopups.back().mId);
  mFakes.mPlayback.mRerenderResult = 0;
  mTransport.Play();
  EXPECT_TRUE(mTransport.Playback().IsSongPlaying());
  EXPECT_FALSE(mTransport.Playback().mSongEditedSinceRender);
  EXPECT_EQ(OpenMessage(), "");
}

TEST_F(SongEdits, AMoveThatChangesNothingRendersNothing) {
  const auto placement = mSong->Place(mVerse, mPassage);
  mFakes.ClearPlayerCalls();
  const int changesBefore = mFakes.mCurrentSong.mSongChangeMarks;
  EXPECT_FALSE(mEdits.MovePlacement(mVerse, placement, -1));  // it would start before the part
  EXPECT_TRUE(mFakes.PlayerCalls().empty());
  EXPECT_EQ(mFakes.mCurrentSong.mSongChangeMarks, changesBefore);
}
