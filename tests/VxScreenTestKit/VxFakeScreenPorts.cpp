#include "VxFakeScreenPorts.h"

VxScreenPorts VxFakeScreenPorts::Ports(const std::shared_ptr<VxFakeScreenPorts>& aFakes,
                                       const VxFakePortsInstead& aInstead) {
  VxFakeScreenPorts& fakes = *aFakes;
  VxPlaybackPort& playback = aInstead.mPlayback ? *aInstead.mPlayback : fakes.mPlayback;
  VxFakeAccountPort& account = aInstead.mAccount ? *aInstead.mAccount : fakes.mAccount;
  return VxScreenPorts{
      fakes.mSession,
      fakes.mHelp,
      playback,
      fakes.mCurrentSong,
      fakes.mStartup,
      fakes.mLibrary,
      fakes.mCatalogue,
      fakes.mProject,
      fakes.mNews,
      fakes.mExport,
      fakes.mPhrase,
      account,
      fakes.mBrowse,
      fakes.mCommunitySong,
      *fakes.mBrowse.mHub,
      *fakes.mSession.mUserStore,
      *fakes.mSession.mUserStore,
      *fakes.mSession.mUserStore,
      fakes.mLibrary,
      fakes.mExport,
      fakes.mPhrase,
      fakes.mProject,
      fakes.mHelp,
      fakes.mStartup,
      account.mAccountServer,
      aInstead.mSelfUpdate ? aInstead.mSelfUpdate : std::shared_ptr<VxSelfUpdatePort>(aFakes, &fakes.mSelfUpdate),
      aFakes};
}
