// The community lists of a main screen's widgets; their pictures come from the community browsing port
// (covers from the hub's cache, avatars drawn once per description).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "VxFeedListHost.h"

class QWidget;
class VxCommunityBrowsePort;
class VxFeedPictures;

class VxQtFeedLists : public VxFeedListHost {
 public:
  VxQtFeedLists(QWidget& aWindow, VxCommunityBrowsePort& aPictures);
  ~VxQtFeedLists() override;
  int ShowRecords(std::string_view aList, const VxServerRecordList& aRecords) override;
  void ShowArtistSongMessage(std::string_view aList, const std::string& aMessage) override;
  bool RenewRows(std::string_view aList, const VxServerRecordList& aRecords) override;
  void SelectRecord(std::string_view aList, int aRecordIndex) override;
  void ClearSelection(std::string_view aList) override;
  std::pair<int, int> PointerPosition() const override;

 private:
  QWidget& mWindow;
  std::unique_ptr<VxFeedPictures> mPictures;
};
