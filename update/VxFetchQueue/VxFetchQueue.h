// VxFetchQueue: the download queue. It fetches a list of 7z archives from the server one after the
// other, unpacks the one expected file of each into its folder, checks it and goes on with the next,
// showing its progress in a popup that its owner opens on the popup stack.
//
// Two kinds (VX_DOWNLOAD_LIBRARY_PACK, VX_DOWNLOAD_UPDATE_FILE):
//   kind  items                                   folder of an item                 address
//   LIB   library catalogue records: "file" (the  the destination folder           B/library/<file>.7z
//         file's name, also the archive's), "desc"
//         (shown while it downloads)
//   APP   update manifest entries: "archive",     destination/"subdir" with every   B/update/files/<archive>.7z
//         "name", "subdir", "crc", "sha256",      "%VERSION%" replaced by the
//         "size", "executable" (VxSelfUpdate.h)   version text
// B is the server's base address. An item may also carry "size", "crc" and "sha256" in the LIB kind;
// they are checked when present. In the APP kind "sha256" is required.
//
// How an item is fetched:
//   1. its folder is made when missing (with its parents); a name, archive or folder that is not
//      plain (VxPathRules.h) fails with VX_FETCH_ITEM_INVALID before anything is made
//   2. a transfer thread streams the archive into "temp_<archive>.7z" in that folder (the server
//      client's transport: TLS verified, plain HTTP only to loopback, a stall time-out, a least rate
//      over a minute, cut once it passes the item's size plus the archive's room, ArchiveBytesLimit)
//   3. the same thread unpacks the expected file into a private folder and checks it
//      (VxArchiveUnpack.h); the window keeps drawing meanwhile; an archive that fails this is
//      removed at once
//   4. on the GUI thread: the file is renamed over the item's file (the old file stays until then),
//      the private folder and the temporary archive are removed, the item gets "complete": true, and
//      the next item starts
// The first failure ends the run: the owner's callback gets its code and text; no temporary archive
// of a failed download or unpacking stays, and the item gets no "complete". A transfer below the least
// rate fails as the server's failure (VX_FETCH_SERVER_REFUSED); a full disk is named in the log.
//
// Controls of the popup: start (fetches the next item not complete; ignored while one downloads),
// pause (writes a log line), finish (reports (0, "OK") once every item is complete; ignored before).
//
// Threads: every operation runs on the GUI thread. The transfer thread touches no item and no
// widget; it hands its results to the GUI thread through the owner's poster, and it keeps the queue
// alive until it has done so. The owner keeps no reference to the queue: the popup's three actions
// hold it.
//
// Calling order of both owners: Create; SetItems; SetDestinationFolder; SetVersionText (APP only);
// OpenPopup(kind). The start-up's library download, for example:
//   auto queue = VxFetchQueue::Create(owner, VX_LIBRARY_DOWNLOAD_TITLE, onFinished);
//   queue->SetItems(records);                       // a list of CatalogueRecordMap(record)
//   queue->SetDestinationFolder(dataFolder + "/library");
//   queue->OpenPopup(VX_DOWNLOAD_LIBRARY_PACK);
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "VxArchiveUnpack.h"
#include "VxConstants.h"
#include "VxPersistable.h"

// ---- Result codes handed to the owner (besides those of VxArchiveUnpack.h) ----
inline constexpr int VX_FETCH_SERVER_REFUSED = 86722095;         // the server answered with an error status
inline constexpr int VX_FETCH_REQUEST_FAILED = 36514446;         // no usable answer (connection, time-out, write)
inline constexpr int VX_FETCH_FOLDER_NOT_CREATED = 97989764;     // an item's folder cannot be made
inline constexpr int VX_FETCH_OLD_FILE_NOT_REPLACED = 73425434;  // the file in place cannot be replaced
inline constexpr int VX_FETCH_ARCHIVE_NOT_DELETED = 22748753;    // the temporary archive cannot be removed
inline constexpr int VX_FETCH_ITEM_INVALID = 45870213;           // an item without usable names

// The least a download brings in a minute: below it the server counts as failing.
inline constexpr std::uint64_t VX_FETCH_LEAST_BYTES_PER_MINUTE = 64u << 10;
// Room an archive takes beyond the file it holds: its headers, and what compressing data that does
// not compress adds (1/64 of the size is far more than LZMA2 or storing adds).
inline constexpr std::uint64_t VX_FETCH_ARCHIVE_HEADROOM = 1u << 20;
inline constexpr std::uint64_t VX_FETCH_ARCHIVE_GROWTH_DIVISOR = 64;
// The most bytes an item's archive may bring: the size its item announces (else the largest file)
// plus the archive's own room; a transfer stops once it passes them.
std::uint64_t ArchiveBytesLimit(std::uint64_t aFileBytes);

// ---- Popup ----
inline constexpr std::string_view VX_LIBRARY_DOWNLOAD_TITLE = "Library Files Download";
inline constexpr std::string_view VX_UPDATE_DOWNLOAD_TITLE = "Download New Version Files";
inline constexpr double VX_DOWNLOAD_POPUP_WIDTH = 750;   // dp
inline constexpr double VX_DOWNLOAD_POPUP_HEIGHT = 510;  // dp

// What the download popup shows. The popup's content implements it (the widgets downloadItemLabel,
// downloadStatusLabel, downloadListProgress, downloadItemProgress and the three buttons). It must stay
// callable after its popup was closed (it then shows nothing), and it must not own the popup's actions
// (they own the queue, which owns the display).
class VxDownloadDisplay {
 public:
  virtual ~VxDownloadDisplay() = default;
  // The line naming the file being fetched (colour markup [color=#rrggbb]...[/color]).
  virtual void ShowItemText(const std::string& aText) = 0;
  // The status line (colour markup).
  virtual void ShowStatusText(const std::string& aText) = 0;
  // Share of the list fetched, in percent (not rounded).
  virtual void ShowListProgress(double aPercent) = 0;
  // Share of the running download received, in percent (0 while the length is unknown).
  virtual void ShowItemProgress(double aPercent) = 0;
  // Which of the three controls can be used.
  virtual void EnableControls(bool aStart, bool aTime, bool aFinish) = 0;
};

// The operations that the popup's controls call.
struct VxDownloadPopupActions {
  std::function<void()> mPause;
  std::function<void()> mStart;
  std::function<void()> mFinish;
};

// Runs a task later on the GUI thread (never inside the call). Called from transfer threads: it must
// stay safe to call for as long as a transfer may run, also after its owner is gone (then it drops
// the task). With Qt: QMetaObject::invokeMethod(qApp, std::move(aTask), Qt::QueuedConnection).
using VxGuiPoster = std::function<void(std::function<void()> aTask)>;

// The owner of a queue (the main screen).
class VxFetchQueueOwner {
 public:
  virtual ~VxFetchQueueOwner() = default;
  // Opens the download popup on the popup stack: the title, a fixed size of VX_DOWNLOAD_POPUP_WIDTH by
  // VX_DOWNLOAD_POPUP_HEIGHT, no closing by a click outside it, controls bound to aActions.
  virtual std::shared_ptr<VxDownloadDisplay> OpenDownloadPopup(const std::string& aTitle,
                                                               VxDownloadPopupActions aActions) = 0;
  virtual VxGuiPoster GuiPoster() = 0;
};

// Where and how the queue fetches.
struct VxFetchSettings {
  VxFetchSettings();
  std::string mBaseAddress;                 // the server's base address (default: the system's setting)
  std::string mCaFile;                      // certificate authorities for TLS; empty: the system's store
  std::chrono::milliseconds mStallTimeout;  // longest pause of a transfer (the client's time-out)
  std::chrono::milliseconds mWholeTransferLimit{std::chrono::hours(1)};
  // A transfer that brings fewer bytes than this in a span (a minute) fails as a server failure.
  std::uint64_t mLeastBytesPerSpan = VX_FETCH_LEAST_BYTES_PER_MINUTE;
  std::chrono::milliseconds mLeastBytesSpan{std::chrono::minutes(1)};
  // Largest file of an item that announces no size.
  std::uint64_t mMaxFileBytes = VX_FETCH_MAX_FILE_BYTES;
};

class VxFetchQueue : public VxPersistable {
  struct Passkey {};

 public:
  // (code, text): (0, "OK") after the finish control, or a failure's code and text.
  using VxFinishedCallback = std::function<void(int aCode, const std::string& aText)>;

  static std::shared_ptr<VxFetchQueue> Create(VxFetchQueueOwner& aOwner, std::string aTitle,
                                              VxFinishedCallback aOnFinished, VxFetchSettings aSettings = {});
  VxFetchQueue(Passkey, VxFetchQueueOwner& aOwner, std::string aTitle, VxFinishedCallback aOnFinished,
               VxFetchSettings aSettings);
  ~VxFetchQueue() override;

  // The list of items (a JSON list of dictionaries), kept and marked in place; std::invalid_argument
  // for anything but a list.
  void SetItems(std::shared_ptr<VxJson> aItems);
  void SetDestinationFolder(std::string aFolder);
  // The text that replaces "%VERSION%" in an item's "subdir".
  void SetVersionText(std::string aVersion);
  // Keeps the kind and opens the popup; no download starts yet. std::invalid_argument for another kind.
  void OpenPopup(int aKind);

  // ---- The popup's controls ----
  // Fetches the next item without "complete", or shows the end of the list.
  void StartNextDownload();
  void Pause();
  // Reports (0, "OK") to the owner once the end of the list was shown.
  void Finish();

  // ---- State ----
  int Kind() const { return mKind; }
  bool IsDownloading() const { return mDownloading; }
  bool IsDone() const { return mDone; }
  // The item whose download was started last (empty before the first).
  const VxJson& CurrentItem() const { return mCurrentItem; }
  const std::shared_ptr<VxJson>& Items() const { return mItems; }

 private:
  struct Job;
  struct Item;
  std::shared_ptr<VxFetchQueue> Self();
  // The names, folder and address of an item; nothing (and the reason) when it is not usable.
  bool DescribeItem(const VxJson& aItem, Item& aOut, std::string& aWhy) const;
  void ShowEndOfList();
  void Fail(int aCode, const std::string& aText);
  static void RunTransfer(std::shared_ptr<VxFetchQueue> aQueue, const std::shared_ptr<const Job>& aJob,
                          VxGuiPoster aPoster);

  // ---- Transfer results, on the GUI thread ----
  void OnProgress(std::uint64_t aReceived, std::uint64_t aTotal);
  void OnDownloaded();
  void OnUnpacked(const VxUnpackResult& aResult);
  void OnServerRefused(const std::string& aWhy);
  void OnRequestFailed(const std::string& aError);

  VxFetchQueueOwner& mOwner;
  std::string mTitle;
  VxFinishedCallback mOnFinished;
  VxFetchSettings mSettings;
  VxGuiPoster mPoster;

  int mKind = VX_DOWNLOAD_UPDATE_FILE;
  std::shared_ptr<VxJson> mItems = std::make_shared<VxJson>(VxJson::array());
  VxJson mCurrentItem = VxJson::object();
  std::string mDestinationFolder;
  std::string mVersionText;
  std::shared_ptr<VxDownloadDisplay> mDisplay;

  std::shared_ptr<const Job> mJob;  // the running item's job
  std::size_t mJobIndex = 0;        // its position in the list
  bool mDownloading = false;
  bool mDone = false;
  bool mReported = false;
};
