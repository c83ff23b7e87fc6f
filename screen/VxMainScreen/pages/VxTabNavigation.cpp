// Tab navigation: a change of the current tab of the main, community or library panel records the
// page shown, asks the page to show its data and shows the page's contextual help.
#include "VxTabNavigation.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include "VxScreenCore.h"
#include "VxHelpPort.h"
#include "VxCurrentSongPort.h"
#include "VxCataloguePort.h"

// Keeps references only, so the screen core, the ports and the other pages must all outlive this
// object.
VxTabNavigation::VxTabNavigation(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort,
                                 VxCataloguePort& aCataloguePort, VxSongTransport& aTransport,
                                 VxCatalogueView& aCatalogue, VxCommunityLists& aCommunity)
    : mCore(aCore),
      mHelpPort(aHelpPort),
      mSongPort(aSongPort),
      mCataloguePort(aCataloguePort),
      mTransport(aTransport),
      mCatalogue(aCatalogue),
      mCommunity(aCommunity) {}

void VxTabNavigation::ShowHelp(std::string_view aKey) { mHelpPort.ShowHelpTopic(aKey); }

// The caller names only the panel; the handler reads the new tab from the host, so the host must
// already have switched when this runs. An unknown panel name is ignored.
void VxTabNavigation::OnTabChanged(std::string_view aPanel) {
  if (aPanel == VX_PANEL_MAIN) {
    OnMainTabChanged();
  } else if (aPanel == VX_PANEL_COMMUNITY) {
    OnCommunityTabChanged();
  } else if (aPanel == VX_PANEL_LIBRARY) {
    OnLibraryTabChanged();
  }
}

// A tab that matches no branch leaves mShownPage at the previous page and shows no help.
void VxTabNavigation::OnMainTabChanged() {
  // Within each page: the page id first, then the page's data, the help topic last.
  const std::string tab = mCore.Host().CurrentTab(VX_WIDGET_MAIN_PAGES);
  if (tab == VX_WIDGET_HOME_PAGE) {
    mShownPage = VX_PAGE_HOME;
    ShowHelp("home");
  } else if (tab == VX_WIDGET_COMMUNITY_PAGE) {
    mShownPage = VX_PAGE_COMMUNITY;
    // The inner tab picks the list and the help topic, so entering the page refreshes its list
    // even when that inner tab has not changed.
    OnCommunityTabChanged();
  } else if (tab == VX_WIDGET_CATALOGUE_PAGE) {
    mShownPage = VX_PAGE_CATALOGUE;
    // Asked again on each visit until the port reports the catalogue ready; the help below is
    // shown either way.
    if (!mCataloguePort.IsCatalogueReady()) mCatalogue.RequestAlbumPack();
    ShowHelp("songs");
  } else if (tab == VX_WIDGET_PROJECT_PAGE) {
    mShownPage = VX_PAGE_PROJECT;
    ShowHelp("project");
  } else if (tab == VX_WIDGET_STRUCTURE_PAGE) {
    mShownPage = VX_PAGE_STRUCTURE;
    // Puts the cursor at the transport's position in ticks, so a song paused at tick 960 shows it
    // at 960 at once.
    mCore.Host().SetPlayCursor(VX_WIDGET_ARRANGEMENT_GRID, mTransport.Playback().mSongPositionTicks);
    // Without a current song the pointer is null and the "-empty!" key is used; the exclamation
    // mark is part of the key.
    ShowHelp(mSongPort.GetCurrentSong() ? "structure" : "structure-empty!");
  } else if (tab == VX_WIDGET_PHRASE_PAGE) {
    mShownPage = VX_PAGE_PHRASES;
    ShowHelp(mSongPort.GetCurrentSong() ? "fragments" : "fragments-empty!");
  } else if (tab == VX_WIDGET_LIBRARY_PAGE) {
    mShownPage = VX_PAGE_LIBRARY;
    OnLibraryTabChanged();
  }
}

// Also reached from the main panel's change. It leaves mShownPage alone, since the inner tabs have
// no page id of their own.
void VxTabNavigation::OnCommunityTabChanged() {
  const std::string tab = mCore.Host().CurrentTab(VX_WIDGET_COMMUNITY_LISTS);
  if (tab == VX_WIDGET_ACTIVITY_TAB) {
    mCommunity.ShowActivityLists();
    ShowHelp("community-activity");
  } else if (tab == VX_WIDGET_DISCOVERIES_TAB) {
    mCommunity.ShowSongList(VX_LIST_DISCOVERIES, false);
    ShowHelp("community-discoveries");
  } else if (tab == VX_WIDGET_REMIXES_TAB) {
    mCommunity.ShowSongList(VX_LIST_REMIXES, false);
    ShowHelp("community-remixes");
  } else if (tab == VX_WIDGET_CHARTS_TAB) {
    mCommunity.ShowSongList(VX_LIST_CHARTS, false);
    ShowHelp("community-charts");
  } else if (tab == VX_WIDGET_ARTISTS_TAB) {
    mCommunity.ShowArtistList();
    ShowHelp("community-artists");
  }
}

// Only the help depends on the tab here; no list is asked to refresh.
void VxTabNavigation::OnLibraryTabChanged() {
  const std::string tab = mCore.Host().CurrentTab(VX_WIDGET_LIBRARY_LISTS);
  if (tab == VX_WIDGET_SYSTEM_LIBRARY_TAB) {
    ShowHelp("library-system");
  } else if (tab == VX_WIDGET_SOUNDFONTS_TAB) {
    ShowHelp("library-soundfonts");
  }
}

// The handler captures this, so the object must live as long as the registry can run the action.
// It only switches the host's tab; mShownPage changes once OnTabChanged runs for the main panel.
void VxTabNavigation::RegisterActions(VxActionRegistry& aActions) {
  // The project page's button that shows the structure page's tab.
  aActions.RegisterAction(VX_ACTION_SHOW_STRUCTURE_PAGE,
                          [this] { mCore.Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_STRUCTURE_PAGE); });
}
