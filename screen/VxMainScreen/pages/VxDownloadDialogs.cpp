/*
 * Runs the library download and gives its queue what it needs from the screen. OpenLibraryDownload
 * creates a queue with this object as its owner and holds it in mQueue; the owner overrides supply
 * a popup with a display to write to, and a way to post work to the GUI thread.
 */
#include "VxDownloadDialogs.h"

#include <QApplication>

#include "VxAccountPanes.h"
#include "VxConstantsApp.h"
#include "VxScreenCore.h"

namespace {

// What the queue writes while no dialog shows it (a host that builds no widgets).
class VxUnshownDownload : public VxDownloadDisplay {
 public:
  void ShowItemText(const std::string&) override {}
  void ShowStatusText(const std::string&) override {}
  void ShowListProgress(double) override {}
  void ShowItemProgress(double) override {}
  void EnableControls(bool, bool, bool) override {}
};

}  // namespace

VxDownloadDialogs::VxDownloadDialogs(VxScreenCore& aCore) : mCore(aCore) {}

void VxDownloadDialogs::OpenLibraryDownload(const VxJson& aRecords, const std::string& aFolder,
                                            std::function<void(int, const std::string&)> aFinished) {
  mQueue = VxFetchQueue::Create(*this, std::string(VX_LIBRARY_DOWNLOAD_TITLE), std::move(aFinished));
  // The records are copied into shared ownership, so the queue does not depend on the caller's
  // reference.
  mQueue->SetItems(std::make_shared<VxJson>(aRecords));
  mQueue->SetDestinationFolder(aFolder);
  mQueue->OpenPopup(VX_DOWNLOAD_LIBRARY_PACK);
}

std::shared_ptr<VxDownloadDisplay> VxDownloadDialogs::OpenDownloadPopup(const std::string& aTitle,
                                                                        VxDownloadPopupActions aActions) {
  // A shared slot, because the builder below is stored and copied: every copy fills the same slot,
  // which is read after OpenPopup. It is still null if no pane was built by then.
  auto display = std::make_shared<std::shared_ptr<VxDownloadDisplay>>();
  mCore.OpenPopup({aTitle,
                   VxWidgetContent{"downloadPopup",
                                   [display, aActions](QWidget* aParent) {
                                     auto* pane = new VxDownloadPane(aActions, aParent);
                                     *display = pane->Display();
                                     return pane;
                                   }},
                   {false, VX_DOWNLOAD_POPUP_WIDTH, VX_DOWNLOAD_POPUP_HEIGHT},
                   mCore.PopupOverlayColour()});
  if (*display) return *display;
  return std::make_shared<VxUnshownDownload>();
}

VxGuiPoster VxDownloadDialogs::GuiPoster() {
  // Queued even when called on the GUI thread: the task runs later from the application's event
  // loop, not inside the post.
  return [](std::function<void()> aTask) { QMetaObject::invokeMethod(qApp, std::move(aTask), Qt::QueuedConnection); };
}
