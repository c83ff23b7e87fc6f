// An engine for page tests: a player whose status and position the test sets, a current song the
// test gives, and records of the help topics, pictures, events and log-outs asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxScreenEngine.h"

class VxFakeScreenEngine : public VxScreenEngine {
 public:
  int PlayerStatus() override { return mPlayerStatus.load(); }
  std::int64_t PlayerTick() override { return mPlayerTick.load(); }
  bool HasCurrentSong() const override { return mSong != nullptr; }
  std::shared_ptr<VxTune> CurrentSong() const override { return mSong; }
  VxSongLength CurrentSongLength() override { return mLength; }
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  bool IsHelpPanelShown() const override { return mHelpPanelShown; }
  std::int64_t LoggedInUserId() const override { return mUserId.load(); }
  QImage CharacterPicture(std::string_view aNamePrefix) override;
  bool IsAlbumPackReady() const override { return mAlbumPackReady; }
  VxJson SendAppEvent(const VxJson& aEvent) override;
  int LogOut() override;

  // Events sent so far (any thread).
  std::vector<VxJson> SentEvents() const;
  int LogOutCount() const { return mLogOuts.load(); }

  std::atomic<int> mPlayerStatus{0};
  std::atomic<std::int64_t> mPlayerTick{0};
  std::shared_ptr<VxTune> mSong;
  VxSongLength mLength;
  bool mHelpPanelShown = true;
  std::atomic<std::int64_t> mUserId{0};
  bool mAlbumPackReady = false;
  // Help keys asked for and picture names asked for, in order (GUI thread).
  std::vector<std::string> mHelpKeys;
  std::vector<std::string> mPictureNames;
  // Where CharacterPicture takes its pictures from; a plain square when not set.
  std::function<QImage(std::string_view)> mPictureSource;
  // Called by SendAppEvent before it records the event (any thread); may block or throw.
  std::function<void(const VxJson&)> mOnSendEvent;

 private:
  mutable std::mutex mLock;
  std::vector<VxJson> mEvents;
  std::atomic<int> mLogOuts{0};
};
