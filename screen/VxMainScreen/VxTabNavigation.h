// Tab navigation: a tabbed panel ("main", "community", "library") changed its tab.
#pragma once

#include <string_view>

#include "VxPageSeams.h"

class VxScreenCore;

class VxTabNavigation {
 public:
  VxTabNavigation(VxScreenCore& aCore, VxCatalogueView& aCatalogue, VxCommunityLists& aCommunity);
  VxTabNavigation(const VxTabNavigation&) = delete;
  VxTabNavigation& operator=(const VxTabNavigation&) = delete;

  // Records the page shown, asks the page to show its data and shows the page's contextual help.
  void OnTabChanged(std::string_view aPanel);

 private:
  void ShowHelp(std::string_view aKey);
  void OnMainTabChanged();
  void OnCommunityTabChanged();
  void OnLibraryTabChanged();

  VxScreenCore& mCore;
  VxCatalogueView& mCatalogue;
  VxCommunityLists& mCommunity;
};
