// Tab navigation: a tabbed panel ("main", "community", "library") changed its tab. It keeps which page
// the main panel shows; the grid's play cursor follows the transport's position when the structure
// page comes up.
#pragma once

#include <string_view>

#include "VxPageSeams.h"

class VxActionRegistry;
class VxScreenCore;
class VxHelpPort;
class VxCurrentSongPort;
class VxCataloguePort;

class VxTabNavigation {
 public:
  VxTabNavigation(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort,
                  VxCataloguePort& aCataloguePort, VxSongTransport& aTransport, VxCatalogueView& aCatalogue,
                  VxCommunityLists& aCommunity);
  VxTabNavigation(const VxTabNavigation&) = delete;
  VxTabNavigation& operator=(const VxTabNavigation&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

  // Records the page shown, asks the page to show its data and shows the page's contextual help.
  void OnTabChanged(std::string_view aPanel);
  // The page the main panel shows: VX_PAGE_NONE until the first tab change, then VX_PAGE_HOME ..
  // VX_PAGE_LIBRARY.
  int ShownPage() const { return mShownPage; }

 private:
  void ShowHelp(std::string_view aKey);
  void OnMainTabChanged();
  void OnCommunityTabChanged();
  void OnLibraryTabChanged();

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxCataloguePort& mCataloguePort;
  VxSongTransport& mTransport;
  VxCatalogueView& mCatalogue;
  VxCommunityLists& mCommunity;
  int mShownPage = VX_PAGE_NONE;
};
