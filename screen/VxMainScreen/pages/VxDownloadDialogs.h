// The download dialogs of the main screen: the download queue's popup on the popup stack, and the
// start-up's download of missing library files into the data folder's library.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "VxFetchQueue.h"
#include "VxJsonText.h"
#include "VxPageSeams.h"

class VxScreenCore;

class VxDownloadDialogs : public VxFetchQueueOwner, public VxLibraryDownload {
 public:
  explicit VxDownloadDialogs(VxScreenCore& aCore);
  VxDownloadDialogs(const VxDownloadDialogs&) = delete;
  VxDownloadDialogs& operator=(const VxDownloadDialogs&) = delete;

  // Opens the library download for the records of the library check (CatalogueRecordMap records) into
  // aFolder; aFinished gets (0, "OK") once the user finished it, or the failure's code and text.
  void OpenLibraryDownload(const VxJson& aRecords, const std::string& aFolder,
                           std::function<void(int, const std::string&)> aFinished) override;

  std::shared_ptr<VxDownloadDisplay> OpenDownloadPopup(const std::string& aTitle,
                                                       VxDownloadPopupActions aActions) override;
  VxGuiPoster GuiPoster() override;

 private:
  VxScreenCore& mCore;
  std::shared_ptr<VxFetchQueue> mQueue;
};
