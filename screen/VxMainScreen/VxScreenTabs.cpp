// Tab navigation: a change of the current tab of the main, community or library panel records the
// page shown, asks the page to show its data and shows the page's contextual help.
#include "VxScreenCore.h"

namespace {

// Page hooks are optional: one that was not set is skipped, and the tab handler goes on to its
// help topic.
template <typename Hook, typename... Args>
void CallHook(const Hook& aHook, Args&&... aArgs) {
  if (aHook) aHook(std::forward<Args>(aArgs)...);
}

}  // namespace

// The topic returned is dropped, so a key that names none passes without a report.
void VxScreenCore::ShowHelp(std::string_view aKey) { mEngine.ShowHelpTopic(aKey); }

// The argument says only which panel changed. The handlers ask the host for the current tab, so
// the host must have switched before this call.
void VxScreenCore::OnTabChanged(std::string_view aPanel) {
  if (aPanel == VX_PANEL_MAIN) {
    OnMainTabChanged();
  } else if (aPanel == VX_PANEL_COMMUNITY) {
    OnCommunityTabChanged();
  } else if (aPanel == VX_PANEL_LIBRARY) {
    OnLibraryTabChanged();
  }
}

// A tab that matches no page leaves mPageId at the page recorded before.
void VxScreenCore::OnMainTabChanged() {
  // Within each page: the page id first, then the page's data, the help topic last.
  const std::string tab = mHost.CurrentTab(VX_WIDGET_MAIN_PAGES);
  if (tab == VX_WIDGET_HOME_PAGE) {
    mState.mPageId = VX_PAGE_HOME;
    ShowHelp("home");
  } else if (tab == VX_WIDGET_COMMUNITY_PAGE) {
    mState.mPageId = VX_PAGE_COMMUNITY;
    // The inner panel's own tab need not change when its page is opened, so its handler is called
    // directly to fill the list and pick the help topic.
    OnCommunityTabChanged();
  } else if (tab == VX_WIDGET_CATALOGUE_PAGE) {
    mState.mPageId = VX_PAGE_CATALOGUE;
    // Asked again on each visit until the engine holds a pack.
    if (!mEngine.IsAlbumPackReady()) CallHook(mPages.requestAlbumPack);
    ShowHelp("songs");
  } else if (tab == VX_WIDGET_PROJECT_PAGE) {
    mState.mPageId = VX_PAGE_PROJECT;
    ShowHelp("project");
  } else if (tab == VX_WIDGET_STRUCTURE_PAGE) {
    mState.mPageId = VX_PAGE_STRUCTURE;
    // MoveGridPlayCursor does nothing while another page is current, so the cursor is brought up
    // to the last known position here.
    mHost.SetPlayCursor(VX_WIDGET_ARRANGEMENT_GRID, mState.mSongPositionTicks);
    ShowHelp(mEngine.CurrentSong() ? "structure" : "structure-empty!");
  } else if (tab == VX_WIDGET_PHRASE_PAGE) {
    mState.mPageId = VX_PAGE_PHRASES;
    ShowHelp(mEngine.CurrentSong() ? "fragments" : "fragments-empty!");
  } else if (tab == VX_WIDGET_LIBRARY_PAGE) {
    mState.mPageId = VX_PAGE_LIBRARY;
    OnLibraryTabChanged();
  }
}

// Runs for a change of the inner tab and also when the main panel opens the community page;
// mPageId is set only by the latter.
void VxScreenCore::OnCommunityTabChanged() {
  const std::string tab = mHost.CurrentTab(VX_WIDGET_COMMUNITY_LISTS);
  if (tab == VX_WIDGET_ACTIVITY_TAB) {
    CallHook(mPages.showActivityLists);
    ShowHelp("community-activity");
  } else if (tab == VX_WIDGET_DISCOVERIES_TAB) {
    CallHook(mPages.showSongList, VX_LIST_DISCOVERIES);
    ShowHelp("community-discoveries");
  } else if (tab == VX_WIDGET_REMIXES_TAB) {
    CallHook(mPages.showSongList, VX_LIST_REMIXES);
    ShowHelp("community-remixes");
  } else if (tab == VX_WIDGET_CHARTS_TAB) {
    CallHook(mPages.showSongList, VX_LIST_CHARTS);
    ShowHelp("community-charts");
  } else if (tab == VX_WIDGET_ARTISTS_TAB) {
    CallHook(mPages.showArtistList);
    ShowHelp("community-artists");
  }
}

// These tabs have no data hook; showing one changes only the help topic.
void VxScreenCore::OnLibraryTabChanged() {
  const std::string tab = mHost.CurrentTab(VX_WIDGET_LIBRARY_LISTS);
  if (tab == VX_WIDGET_SYSTEM_LIBRARY_TAB) {
    ShowHelp("library-system");
  } else if (tab == VX_WIDGET_SOUNDFONTS_TAB) {
    ShowHelp("library-soundfonts");
  }
}
