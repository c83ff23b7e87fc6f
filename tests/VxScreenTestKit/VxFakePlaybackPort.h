// The player for page tests: a status and position the test sets; every call is recorded in the player
// log ("load", "reload", "rerender", "play", "pause", "resume", "seek <tick>", "rewind", the previews) and
// answered with the value the test set.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "VxFakePlayerLog.h"
#include "VxPlaybackPort.h"

class VxFakePlaybackPort : public VxPlaybackPort {
 public:
  explicit VxFakePlaybackPort(VxFakePlayerLog& aPlayer) : mPlayer(aPlayer) {}

  int GetPlayerStatus() override { return mPlayerStatus.load(); }
  std::int64_t GetPlayPosition() override { return mPlayerTick.load(); }
  bool AudioOutputFailed() const override { return mAudioOutputFailed; }
  // Counted in mRerenders and recorded as "rerender".
  int RerenderCurrentSong() override {
    ++mRerenders;
    return mPlayer.Record("rerender", mRerenderResult);
  }
  // Records the instrument's name in mPreviewInstruments; answers mPreviewLoadResult.
  int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) override;
  int HandCurrentSongToPlayer() override { return mPlayer.Record("load", mLoadResult); }
  int ReloadLastRendering() override { return mPlayer.Record("reload", mReloadResult); }
  int Play() override { return mPlayer.Record("play", mStartResult); }
  int Pause() override { return mPlayer.Record("pause", 0); }
  int Resume() override { return mPlayer.Record("resume", 0); }
  int Seek(std::int64_t aTick) override { return mPlayer.Record("seek " + std::to_string(aTick), 0); }
  int StopAndRewind() override { return mPlayer.Record("rewind", 0); }
  // Records "preview phrase", "preview passage" or "preview notes <pitch>@<tick>/<length>/<velocity> ..."
  // (the note run's notes) and answers mPreviewResult.
  int PlayPreview(const VxNoteSource& aSource) override;
  // Counted in mPlayerStops.
  int EndPreview() override {
    ++mPlayerStops;
    return 0;
  }

  std::atomic<int> mPlayerStatus{0};
  std::atomic<std::int64_t> mPlayerTick{0};
  bool mAudioOutputFailed = false;
  int mRerenders = 0;
  int mRerenderResult = 0;
  int mLoadResult = 0;
  int mStartResult = 0;
  int mReloadResult = 0;
  int mPreviewResult = 0;
  std::vector<std::string> mPreviewInstruments;
  int mPreviewLoadResult = 0;
  int mPlayerStops = 0;

 private:
  VxFakePlayerLog& mPlayer;
};
