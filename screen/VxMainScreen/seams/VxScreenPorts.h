// Every engine port the main screen builds its core and pages on, as the composition root
// (VxMainScreen) hands them out: each page is given only the ports it uses. The program's ports are
// its one engine facade's (VxScreenPortsOf); tests hand fakes, one per port (tests/VxScreenTestKit).
// The account wizards' requests are the dialogs' own interface, made over the engine's server client;
// the self-update is its own service.
#pragma once

#include <memory>

#include "VxAccountPort.h"
#include "VxCataloguePort.h"
#include "VxCommunityBrowsePort.h"
#include "VxCommunityListsPort.h"
#include "VxCommunitySongPort.h"
#include "VxCurrentSongPort.h"
#include "VxExportPort.h"
#include "VxFollowsAndLikesPort.h"
#include "VxHelpPort.h"
#include "VxLibraryPort.h"
#include "VxNewsPort.h"
#include "VxPhrasePort.h"
#include "VxPlaybackPort.h"
#include "VxProjectPort.h"
#include "VxSessionPort.h"
#include "VxStartupPort.h"
#include "VxStoredAccountPorts.h"
#include "VxUserSettingPorts.h"

class VxAccountServer;
class VxSelfUpdatePort;
class VxEngine;

struct VxScreenPorts {
  VxSessionPort& mSession;
  VxHelpPort& mHelp;
  VxPlaybackPort& mPlayback;
  VxSongEditingPort& mSong;  // the pages are handed it as the read-only VxCurrentSongPort
  VxStartupPort& mStartup;
  VxLibraryPort& mLibrary;
  VxCataloguePort& mCatalogue;
  VxProjectPort& mProject;
  VxNewsPort& mNews;
  VxExportPort& mExport;
  VxPhrasePort& mPhrase;
  VxAccountPort& mAccount;
  VxCommunityBrowsePort& mBrowse;
  VxCommunitySongPort& mCommunitySong;
  // The community data hub's cached lists and the user store's follows and likes (their owners' ports).
  VxCommunityListsPort& mCommunityLists;
  VxFollowsAndLikesPort& mFollowsAndLikes;
  // The user store's stored account and its choices of the notices after the log-in.
  VxStoredAccountPort& mStoredAccount;
  VxLogInNoticeSettingsPort& mNoticeSettings;
  // The user store's settings that pages show: the folders of the file dialogs, the recent projects,
  // the help panel, and its settings file.
  VxSoundfontFolderPort& mSoundfontFolder;
  VxExportFoldersPort& mExportFolders;
  VxMidiImportFolderPort& mMidiImportFolder;
  VxProjectFoldersPort& mProjectFolders;
  VxHelpPanelSettingPort& mHelpPanel;
  VxUserSettingsFilePort& mSettingsFile;
  // The account wizards' requests (the name check, the codes mailed and checked).
  std::shared_ptr<VxAccountServer> mAccountRequests;
  // The self-update of the installation (the program's own, beside the engine).
  std::shared_ptr<VxSelfUpdatePort> mSelfUpdate;
  // Whatever implements the ports, kept alive as long as the ports are used.
  std::shared_ptr<const void> mOwner;
};

// The ports of the program: the engine's own, and those of the objects that own their data (the
// community data hub, the user store, the self-update); the ports keep them alive.
VxScreenPorts VxScreenPortsOf(const std::shared_ptr<VxEngine>& aEngine);
