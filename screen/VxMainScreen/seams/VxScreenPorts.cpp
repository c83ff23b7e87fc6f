// The ports of the program's engine facade.
#include "VxScreenPorts.h"

#include "VxAccountForms.h"
#include "VxEngine.h"
#include "VxSelfUpdate.h"

// Builds the bundle by binding one engine object to fourteen port references and its user store to
// nine more, so pages that hold different ports still work on the same state. aEngine must not be
// null and must already have its user store, community hub and server link, since each is
// dereferenced here.
VxScreenPorts VxScreenPortsOf(const std::shared_ptr<VxEngine>& aEngine) {
  VxEngine& engine = *aEngine;
  // The wizards' requests hold the server client through the engine, which the ports keep alive.
  VxUserStore& store = *engine.GetUserStore();
  // The initialisers must keep the declaration order of VxScreenPorts. A forgotten reference
  // member does not compile, but a forgotten shared_ptr such as mOwner would just be null, and the
  // bundle would then no longer hold the engine its references point into.
  return VxScreenPorts{.mSession = engine,
                       .mHelp = engine,
                       .mPlayback = engine,
                       .mSong = engine,
                       .mStartup = engine,
                       .mLibrary = engine,
                       .mCatalogue = engine,
                       .mProject = engine,
                       .mNews = engine,
                       .mExport = engine,
                       .mPhrase = engine,
                       .mAccount = engine,
                       .mBrowse = engine,
                       .mCommunitySong = engine,
                       .mCommunityLists = *engine.GetCommunityHub(),
                       .mFollowsAndLikes = store,
                       .mStoredAccount = store,
                       .mNoticeSettings = store,
                       .mSoundfontFolder = store,
                       .mExportFolders = store,
                       .mMidiImportFolder = store,
                       .mProjectFolders = store,
                       .mHelpPanel = store,
                       .mSettingsFile = store,
                       .mAccountRequests = VxAccountServerOf(*engine.GetServerLink()),
                       .mSelfUpdate = std::make_shared<VxSelfUpdate>(),
                       .mOwner = aEngine};
}
