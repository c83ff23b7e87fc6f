/*
 * Assembles the bundle of port references that a main screen takes from one set of fakes. One fake
 * can fill several slots: the user store of the session fake serves follows and likes, the stored
 * account and notice settings, so a change through one slot shows in the others. Substitutes from
 * aInstead are chosen first, and the rest comes from aFakes, which must not be null.
 */
#include "VxFakeScreenPorts.h"

VxScreenPorts VxFakeScreenPorts::Ports(const std::shared_ptr<VxFakeScreenPorts>& aFakes,
                                       const VxFakePortsInstead& aInstead) {
  VxFakeScreenPorts& fakes = *aFakes;
  VxPlaybackPort& playback = aInstead.mPlayback ? *aInstead.mPlayback : fakes.mPlayback;
  // Chosen before the bundle is built because two slots depend on it: mAccount and
  // mAccountRequests, which takes this account's mAccountServer. The user store slots still come
  // from the session fake, even with a substitute account.
  VxFakeAccountPort& account = aInstead.mAccount ? *aInstead.mAccount : fakes.mAccount;
  // The default mSelfUpdate is an aliasing shared_ptr: it points at the member but shares
  // ownership of the whole set, so it never deletes the member by itself. mOwner holds the same
  // ownership for the plain references.
  return VxScreenPorts{.mSession = fakes.mSession,
                       .mHelp = fakes.mHelp,
                       .mPlayback = playback,
                       .mSong = fakes.mCurrentSong,
                       .mStartup = fakes.mStartup,
                       .mLibrary = fakes.mLibrary,
                       .mCatalogue = fakes.mCatalogue,
                       .mProject = fakes.mProject,
                       .mNews = fakes.mNews,
                       .mExport = fakes.mExport,
                       .mPhrase = fakes.mPhrase,
                       .mAccount = account,
                       .mBrowse = fakes.mBrowse,
                       .mCommunitySong = fakes.mCommunitySong,
                       .mCommunityLists = *fakes.mBrowse.mHub,
                       .mFollowsAndLikes = *fakes.mSession.mUserStore,
                       .mStoredAccount = *fakes.mSession.mUserStore,
                       .mNoticeSettings = *fakes.mSession.mUserStore,
                       .mSoundfontFolder = fakes.mLibrary,
                       .mExportFolders = fakes.mExport,
                       .mMidiImportFolder = fakes.mPhrase,
                       .mProjectFolders = fakes.mProject,
                       .mHelpPanel = fakes.mHelp,
                       .mSettingsFile = fakes.mStartup,
                       .mAccountRequests = account.mAccountServer,
                       .mSelfUpdate = aInstead.mSelfUpdate
                                          ? aInstead.mSelfUpdate
                                          : std::shared_ptr<VxSelfUpdatePort>(aFakes, &fakes.mSelfUpdate),
                       .mOwner = aFakes};
}
