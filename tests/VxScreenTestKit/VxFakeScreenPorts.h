// One fake of each engine port, wired as the engine's ports share their state (the current song, the
// player's log, the user store, the community hub), for tests of the whole main screen and of pages
// that are handed several ports. A page under test is handed the fakes of exactly the ports it takes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VxFakeAccountPort.h"
#include "VxFakeCataloguePort.h"
#include "VxFakeCommunityBrowsePort.h"
#include "VxFakeCommunitySongPort.h"
#include "VxFakeCurrentSongPort.h"
#include "VxFakeExportPort.h"
#include "VxFakeHelpPort.h"
#include "VxFakeLibraryPort.h"
#include "VxFakeNewsPort.h"
#include "VxFakePhrasePort.h"
#include "VxFakePlaybackPort.h"
#include "VxFakePlayerLog.h"
#include "VxFakeProjectPort.h"
#include "VxFakeSelfUpdatePort.h"
#include "VxFakeSessionPort.h"
#include "VxFakeStartupPort.h"
#include "VxScreenPorts.h"

// A test's own port in place of one of the fakes (null: the fake's); the test keeps it alive.
struct VxFakePortsInstead {
  VxPlaybackPort* mPlayback = nullptr;
  VxFakeAccountPort* mAccount = nullptr;  // its account requests too
  std::shared_ptr<VxSelfUpdatePort> mSelfUpdate = nullptr;
};

struct VxFakeScreenPorts {
  // The ports of these fakes for a main screen, which keep them alive.
  static VxScreenPorts Ports(const std::shared_ptr<VxFakeScreenPorts>& aFakes, const VxFakePortsInstead& aInstead = {});

  // The calls of the playback, the current song and the exports, in order (any thread).
  std::vector<std::string> PlayerCalls() const { return mPlayer.Calls(); }
  void ClearPlayerCalls() { mPlayer.Clear(); }

  VxFakePlayerLog mPlayer;
  VxFakeSessionPort mSession;
  VxFakeHelpPort mHelp;
  VxFakeProjectPort mProject;
  VxFakeCurrentSongPort mCurrentSong{mPlayer, mProject};
  VxFakePlaybackPort mPlayback{mPlayer};
  VxFakeStartupPort mStartup;
  VxFakeLibraryPort mLibrary;
  VxFakeCataloguePort mCatalogue;
  VxFakeNewsPort mNews;
  VxFakeExportPort mExport{mPlayer};
  VxFakePhrasePort mPhrase{mCurrentSong};
  VxFakeAccountPort mAccount{mSession};
  VxFakeCommunityBrowsePort mBrowse{mSession.mUserStore};
  VxFakeCommunitySongPort mCommunitySong{mCurrentSong, mBrowse.mHub, mSession.mUserStore};
  VxFakeSelfUpdatePort mSelfUpdate;
};
