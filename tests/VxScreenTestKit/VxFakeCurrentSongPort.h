// The current song for page tests: the song and its length the test gives; adding it to the project,
// dropping it ("add", "drop" in the player log) and marking it changed (the project too when it holds
// the song).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "VxCurrentSongPort.h"

class VxFakePlayerLog;
class VxFakeProjectPort;

class VxFakeCurrentSongPort : public VxSongEditingPort {
 public:
  VxFakeCurrentSongPort(VxFakePlayerLog& aPlayer, VxFakeProjectPort& aProject) : mPlayer(aPlayer), mProject(aProject) {}

  bool HasCurrentSong() const override { return mSong != nullptr; }
  std::shared_ptr<const VxTune> GetCurrentSong() const override { return mSong; }
  std::shared_ptr<VxTune> GetSongForEdit() override { return mSong; }
  VxSongLength GetSongLength() override { return mLength; }
  std::optional<std::int64_t> CurrentSongId() const override { return std::nullopt; }
  // Counted in mSongChangeMarks; the song and, when the project holds it, the project are marked.
  void MarkCurrentSongChanged() override;
  void SetCurrentSongChangeTime(std::int64_t aSeconds) override;
  // Without mAddResult the song is added (marked in the project) and VX_STATUS_ALLOK answered.
  std::optional<int> AddCurrentSongToProject() override;
  void DropCurrentSong() override;
  std::shared_ptr<const VxTune> GetCurrentSongCopy() const override { return mSongCopy; }
  int MeasureSongChange() const override { return mSongChange; }

  std::shared_ptr<VxTune> mSong;
  VxSongLength mLength;
  std::shared_ptr<VxTune> mSongCopy;
  int mSongChange = 0;
  std::optional<int> mAddResult;
  int mSongChangeMarks = 0;

 private:
  VxFakePlayerLog& mPlayer;
  VxFakeProjectPort& mProject;
};
